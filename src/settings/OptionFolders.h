#pragma once
// The output folder and the family-files folder as the options name them:
// Dateien/Ausgaben and Dateien/Familien, or the open family file's folder
// when Dateien/UseWzkfileDir is on and a file is open.

#include <QString>

namespace wzk {

QString GetOutputFolder();
QString GetFamilyFilesFolder();

}  // namespace wzk
