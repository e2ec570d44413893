#pragma once
// The product's name and version: the caption of every box, the settings
// file name.

#include <QString>

namespace wzk {

QString ProductName();         // "Wurzelkorb"
QString ProgramVersionText();  // "4.34"
int MajorVersion();            // 4

}  // namespace wzk
