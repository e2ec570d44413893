#pragma once
// A developer's check of every window: controls placed outside their window
// or their parent, and windows whose size does not fit their contents.  The
// findings go to the protocol window.

#include <QString>
#include <QStringList>

class QWidget;

namespace wzk {

// The findings for the controls below control; windowName names the window
// being checked in every line.
void CheckControlLayout(const QString& windowName, QWidget* control, QStringList& lines);
// Every window but the main window, the lines in the protocol window, shown
// modally.  Returns the lines.
QStringList RunLayoutCheck(bool show = true);

}  // namespace wzk
