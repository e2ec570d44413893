/*
 * Turns version texts into decimal numbers for comparison and asks the system locale for the first
 * weekday. Both comparisons go through VersionValue, which narrows the text in two steps and
 * converts what is left.
 */
#include "base/VersionTexts.h"

#include "base/Product.h"

#include <QLocale>

namespace wzk::Version {

QString GetVersionNumberPart(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && ((text[n] >= u'0' && text[n] <= u'9') || text[n] == u'.'))
        ++n;
    return text.left(n);
}

QString GetLeadingDecimal(const QString& text)
{
    const QString t = text.trimmed();
    QString out;
    bool point = false;
    for (QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            out += c;
        } else if (c == u'.' && !point) {
            point = true;
            out += c;
        } else {
            break;
        }
    }
    return out;
}

bool VersionValue(const QString& text, double& value)
{
    // The untrimmed cut comes first, so " 4.3" gives an empty text here; trimming alone would have
    // accepted it.
    const QString number = GetLeadingDecimal(GetVersionNumberPart(text));
    if (number.isEmpty() || number == QLatin1String("."))
        return false;
    bool ok = false;
    // "4." is completed to "4.0" before the conversion, which uses the C locale so that the point
    // is the decimal sign.
    value = QLocale::c().toDouble(number.endsWith(u'.') ? number + u'0' : number, &ok);
    return ok;
}

bool IsVersionAtLeast(const QString& a, const QString& b)
{
    if (b.isEmpty())
        return true;
    double x = 0, y = 0;
    return VersionValue(a, x) && VersionValue(b, y) && x >= y;
}

bool IsVersionNewer(const QString& a, const QString& b)
{
    if (b.isEmpty())
        return false;
    double x = 0, y = 0;
    return VersionValue(a, x) && VersionValue(b, y) && y > x;
}

bool IsNewerThanProgramVersion(const QString& version)
{
    return IsVersionNewer(ProgramVersionText(), version);
}

int GetMajorVersion()
{
    return GetMajorVersion(ProgramVersionText());
}

int GetMajorVersion(const QString& version)
{
    bool ok = false;
    // "4.34" gives 4, while "4b.1" or an empty text fails the conversion and gives -1.
    const int major = version.section(u'.', 0, 0).toInt(&ok);
    return ok ? major : -1;
}

int GetFirstDayOfWeek()
{
    const int day = QLocale::system().firstDayOfWeek();  // Monday 1 .. Sunday 7
    return day >= 1 && day <= 7 ? day - 1 : 0;
}

}  // namespace wzk::Version
