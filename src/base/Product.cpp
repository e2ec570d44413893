#include "base/Product.h"

namespace wzk {

QString ProductName() { return QStringLiteral("Wurzelkorb"); }
QString ProgramVersionText() { return QStringLiteral("4.34"); }

QString ProgramVersionLine(const QString& versionWord)
{
    return (versionWord + u' ' + ProgramVersionText()).trimmed() + QStringLiteral(" (%1-bit)").arg(QT_POINTER_SIZE * 8);
}

QString MakerWebSite(int langId)
{
    // The low ten bits of a language id are its primary language: 1031 and 2055 both give 7, 1033
    // gives 9.
    return (langId & 1023) == 7 ? QStringLiteral("https://www.wurzelkorb.de") : QStringLiteral("https://www.wurzelkorb.com");
}
int MajorVersion() { return 4; }
QString CopyrightYearsText() { return QStringLiteral("2001–2026"); }
QString ProductWebAddress(bool german) { return MakerWebSite(german ? 1031 : 1033) + u'/'; }

}  // namespace wzk
