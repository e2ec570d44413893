/*
 * Small stateless helpers that read numbers from loosely written text, test or pick characters,
 * and change letter case or colour byte order. Bad input gives a fallback value and not an error,
 * so callers can't tell the two apart.
 */
#include "base/Numbers.h"

#include "base/TextCompare.h"

#include <QLocale>

#include <climits>

namespace wzk {
namespace {

QString TrimAsciiWhite(const QString& text)
{
    // Control characters up to 0x20 go as well as blanks; a no-break space stays.
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

inline bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

double StrToFloatLenient(const QString& text, int defaultValue)
{
    const QString t = TrimAsciiWhite(text);
    QLocale locale;
    // The platform's conversion takes no thousands separators: "1.234,5" is no
    // number under any locale.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    const QString decimal = locale.decimalPoint();
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (ok)
        return v;
    // With a decimal comma, "1.5" fails here and succeeds in the next try as "1,5"; "1.234,5"
    // fails all three. Each try works on a fresh copy because replace changes its text in place.
    v = locale.toDouble(QString(t).replace(u',', decimal), &ok);
    if (ok)
        return v;
    v = locale.toDouble(QString(t).replace(u'.', decimal), &ok);
    if (ok)
        return v;
    return double(defaultValue);
}

int StrToIntMin(const QString& text, int minimum)
{
    bool ok = false;
    const int v = TrimAsciiWhite(text).toInt(&ok, 10);
    // A number too large for int fails too and gives the minimum, not INT_MAX.
    if (!ok)
        return minimum;
    return v < minimum ? minimum : v;
}

int GetLeadingNumber(const QString& text)
{
    qint64 v = 0;
    for (QChar c : text) {
        if (!IsDigit(c))
            break;
        v = v * 10 + (c.unicode() - u'0');
        // Checked after each digit, so v can't outgrow 64 bits however long the text is. No
        // trimming or sign: " 12" and "-5" give 0.
        if (v > INT_MAX)
            return INT_MAX;
    }
    return int(v);
}

QString KeepDigits(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (IsDigit(c))
            out += c;
    return out;
}

qint64 PowerOfTwo(int n)
{
    if (n <= 0)
        return 1;
    // Shifting by the full width or more is undefined in C++, hence the explicit 0. The unsigned
    // shift lets 63 reach the sign bit, which makes the result negative.
    if (n >= 64)
        return 0;
    return qint64(quint64(1) << n);
}

quint32 SwapRedBlue(quint32 colour)
{
    // 0x112233 becomes 0x332211; a second call restores it.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

bool IsDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool IsDigitsOrDateSeparators(const QString& text, QChar dateSeparator)
{
    // Only the characters are tested, not their order, so separators alone pass.
    for (QChar c : text)
        if (!IsDigit(c) && c != dateSeparator)
            return false;
    return true;
}

bool IsAllLetters(const QString& text)
{
    for (QChar c : text)
        if (!IsAsciiLetter(c))
            return false;
    return true;
}

QString GetFirstLetterOr(const QString& text, const QString& fallback)
{
    for (QChar c : text)
        if (IsAsciiLetter(c))
            return QString(c);
    return fallback;
}

int CountLeadingXs(const QString& text)
{
    // "@XXY" gives 2, "@@X" gives 0.
    qsizetype i = text.startsWith(u'@') ? 1 : 0;
    int n = 0;
    while (i < text.size() && text.at(i) == u'X') {
        ++n;
        ++i;
    }
    return n;
}

QString CapitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    const QChar c = out.at(0);
    if (c >= u'a' && c <= u'z')
        out[0] = QChar(char16_t(c.unicode() - 32));
    return out;
}

QString LowerCaseReplaceSlash(const QString& text, QChar replacement)
{
    // The slash is replaced after lower-casing, so an upper-case replacement keeps its case.
    return AsciiLowerCase(text).replace(u'/', replacement);
}

}  // namespace wzk
