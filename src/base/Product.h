#pragma once
// The product's name and version: the caption of every box, the settings
// file name.

#include <QString>

namespace wzk {

QString ProductName();         // "Wurzelkorb"
QString ProgramVersionText();  // "4.34"
// The version line of the splash window and the About box: the translated
// word "Version", the version and the build's own word size
// ("Version 4.34 (64-bit)").
QString ProgramVersionLine(const QString& versionWord);
int MajorVersion();            // 4
// The maker's web site: the German one for a German interface (language
// id 1031 and its variants), else the international one.
QString MakerWebSite(int langId);
// The range of the copyright years, a constant of the build ("2001–2026");
// the splash window and the About box show the same.
QString CopyrightYearsText();
// The same with a closing "/", for a German interface or not.
QString ProductWebAddress(bool german);

}  // namespace wzk
