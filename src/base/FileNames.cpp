/*
 * Cleans texts for file names and output, writes numbers as text, and settles two kinds of field
 * in a duplicate merge. No function changes its input or keeps state, so the order of calls is
 * free. The file-name variants share one base: MakeValidFileName swaps reserved characters for
 * blanks, and the title and underscore forms change its result further.
 */
#include "base/FileNames.h"

#include "base/TextCompare.h"

#include <QLocale>

namespace wzk {
namespace {

// Only blanks are merged; a tab inside the text stays, though the trimming drops it at the ends. A
// text of blanks alone gives an empty one.
QString CollapseBlanksAndTrim(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u' ' && !out.isEmpty() && out.back() == u' ')
            continue;
        out += c;
    }
    qsizetype b = 0;
    qsizetype e = out.size();
    while (b < e && out.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && out.at(e - 1).unicode() <= 0x20)
        --e;
    return out.mid(b, e - b);
}

}  // namespace

QString MakeValidFileName(const QString& text)
{
    QString t = text;
    for (QChar& c : t) {
        switch (c.unicode()) {
        case u'?': case u'*': case u'/': case u'\\': case u'"': case u'<': case u'>': case u'|': case u':':
            c = u' ';
            break;
        default: break;
        }
    }
    return CollapseBlanksAndTrim(t);
}

QString MakeValidFileTitle(const QString& text)
{
    QString t = MakeValidFileName(text);
    t.replace(u'.', u' ');
    // Replaced dots leave new blanks, hence the second pass: "Dr. No." comes out as "Dr No", with
    // one blank inside and none at the end.
    return CollapseBlanksAndTrim(t);
}

QString MakeValidFileNameUnderscored(const QString& text)
{
    QString t = MakeValidFileName(text);
    return t.replace(u' ', u'_');
}

QString MakeAsciiLowerName(const QString& text)
{
    QString t = LocaleLowerCase(text);
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7F)
            c = u'_';
    return t;
}

QString IntToRoman(int n)
{
    struct Symbol {
        int value;
        const char* text = nullptr;
    };
    // The falling order and the separate entries for 900, 400, 90 and the like make the greedy
    // loop right: 1994 gives M, CM, XC, IV. Above 1000 there are no such pairs, so 4000 is MMMM.
    static constexpr Symbol symbols[] = {
        {1000000, "{M}"}, {100000, "[M]"}, {10000, "(M)"}, {1000, "M"}, {900, "CM"}, {500, "D"},
        {400, "CD"},      {100, "C"},      {90, "XC"},      {50, "L"},   {40, "XL"},  {10, "X"},
        {9, "IX"},        {5, "V"},        {4, "IV"},       {1, "I"},
    };
    QString out;
    for (const Symbol& s : symbols) {
        while (n >= s.value) {
            out += QLatin1StringView(s.text);
            n -= s.value;
        }
    }
    return out;
}

QString FormatNumberGrouped(qint64 n, QChar separator)
{
    QString digits = QString::number(n);
    if (n > 9999) {
        // Going from right to left keeps the remaining positions valid: 1234567 becomes "1234 567"
        // and then "1 234 567". Stopping at 0 prevents a separator in front of 123456.
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, separator);
    }
    qsizetype b = 0;
    qsizetype e = digits.size();
    while (b < e && digits.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && digits.at(e - 1).unicode() <= 0x20)
        --e;
    return digits.mid(b, e - b);
}

QString FormatLargeNumber(qint64 n) { return FormatNumberGrouped(n, u' '); }

QString FormatIntGrouped(int n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(qlonglong(n));
}

QString ControlCharsToSpaces(const QString& text)
{
    QString t = text;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if ((u >= 1 && u <= 8) || u == 11 || u == 12 || (u >= 14 && u <= 31) || u == 127)
            c = u' ';
    }
    return t;
}

QString RemoveMarkupControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() < 1 || c.unicode() > 6)
            out += c;
    return out;
}

QString DoubleBackslashes(const QString& text)
{
    QString t = text;
    return t.replace(u'\\', QStringLiteral("\\\\"));
}

// Zeros alone give an empty text, not "0".
QString StripLeadingZeros(const QString& text)
{
    qsizetype b = 0;
    while (b < text.size() && text.at(b) == u'0')
        ++b;
    return text.mid(b);
}

QString StripXrefAts(const QString& text)
{
    if (text.size() <= 2)
        return text;
    QString t = text;
    if (t.startsWith(u'@'))
        t.remove(0, 1);
    if (t.endsWith(u'@'))
        t.chop(1);
    return t;
}

QString MergeSexCodes(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    // Only the first letter counts, in upper case: "male" and "f" compare as M and F and give "U".
    const QString a = AsciiUpperCase(first.left(1));
    const QString b = AsciiUpperCase(second.left(1));
    if (a == u"U")
        return b;
    if (b == u"U" || a == b)
        return a;
    return QStringLiteral("U");
}

QString MaxNumberText(const QString& first, const QString& second)
{
    bool ok = false;
    int a = first.trimmed().toInt(&ok);
    if (!ok)
        a = -1;
    int b = second.trimmed().toInt(&ok);
    if (!ok)
        b = -1;
    // Absence needs its own test, because the larger of -5 and the mark -1 would be the mark; "-5"
    // and an empty text give "-5".
    if (a != -1)
        b = (b == -1) ? a : std::max(a, b);
    return QString::number(b);
}

}  // namespace wzk
