#pragma once
// The main window's book and sheet commands: the output dispatch's runners
// for books and sheets, and the commands of the tool button, the person
// menu and the navigator that start them.

#include <QHash>
#include <QString>

#include <functional>

namespace wzk {

void InstallBookOutputCommands(QHash<QString, std::function<void()>>& commands);

}  // namespace wzk
