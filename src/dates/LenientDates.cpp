/*
 * Reads loosely typed numeric dates into day, month and year, or picks out the year as text.
 * ParseDateParts tries a bare year, then the program's date format, and last a scan from the end
 * of the text, in which runs of date characters and the characters between them decide the parts.
 * YearOfDateText takes a similar path but hands back runs as typed, placeholders included. Both
 * depend on the short date format and separator in force, so the same text can give other parts
 * once these change.
 */
#include "dates/LenientDates.h"

#include "dates/DateFormat.h"

#include <QDate>
#include <QStringList>

#include <cstdlib>

namespace wzk {

namespace {

// Only ASCII digits count, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool IsScanChar(QChar c, bool digitsOnly) { return digitsOnly ? IsDigit(c) : IsDateChar(c); }

// Start of the run of date characters that ends before position end.
qsizetype RunStart(QStringView s, qsizetype end, bool digitsOnly)
{
    qsizetype p = end;
    while (p > 0 && IsScanChar(s[p - 1], digitsOnly))
        --p;
    return p;
}

// A decimal text read as a number and cut to 16 bits; 0 when unreadable.
// True when the number written back equals the text exactly.
bool ReadsAsPlainNumber(QStringView t, int& value)
{
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // The cut makes numbers above 65535 fail the comparison below: 70000 becomes 4464. Leading
    // zeros fail as well, since "0850" is written back as "850".
    const int cut = ok ? int(quint16(quint64(n))) : 0;
    value = cut;
    return QString::number(cut) == t;
}

bool AllDigits(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!IsDigit(c))
            return false;
    return true;
}

// The fields of the short date format split at the date separator.
QStringList FormatFields()
{
    return ShortDateFormat().split(DateSeparator());
}

// The date as the program date format converts it.
bool ConvertWithFormat(QStringView text, int& y, int& m, int& d)
{
    return TryStrToDate(text.toString(), ShortDateFormat(), DateSeparator(), d, m, y);
}

}  // namespace

bool IsDateChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || u == '?' || u == 'x' || u == 'X' || u == '_';
}

int DateDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u == '?' || u == 'x' || u == 'X' || u == '_')
        return 0;
    return -1;
}

int ParseDateDigits(QStringView run)
{
    qint64 value = 0;
    bool uncertain = false;
    for (QChar c : run) {
        const int v = DateDigitValue(c);
        // Only a placeholder has the value 0 without being the character "0".
        if (!uncertain && v == 0 && c != u'0')
            uncertain = true;
        value = value * 10 + v;
        if (value > 999999999)  // a longer run is no date; keep the number in range
            value = 999999999;
    }
    // The sign carries the doubt, so "185?" gives -1850. A run of placeholders alone gives 0 and
    // looks like a part that was not given.
    return uncertain ? -int(value) : int(value);
}

QString TrimAnsi(QStringView text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && text[a].unicode() <= 32)
        ++a;
    while (b > a && text[b - 1].unicode() <= 32)
        --b;
    return text.mid(a, b - a).toString();
}

void ParseDate(const QString& text, int& day, int& month, int& year)
{
    ParseDateParts(text, day, month, year, false);
}

void ParseDateParts(QStringView s, int& day, int& month, int& year, bool digitsOnly)
{
    day = month = year = 0;
    if (s.isEmpty())
        return;
    const qsizetype L = s.size();
    const QChar sep = DateSeparator();

    // A plain year.
    QString t = TrimAnsi(s);
    if (AllDigits(t)) {
        int y = 0;
        // Digits that fail this test, such as "12031850", go on to the date format.
        if (ReadsAsPlainNumber(t, y)) {
            year = y;
            return;
        }
    }

    // The date as the program date format reads it.
    if (!digitsOnly && t.size() > ShortDateFormat().size()) {
        // Cuts off what follows the numeric date: with dd.mm.yyyy, "12.03.1850 (about)" becomes
        // "12.03.1850". The scan further down still works on the uncut text.
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (!IsDigit(t[i]) && t[i] != sep) {
                t.truncate(i);
                break;
            }
        }
    }
    {
        int y = 0, m = 0, d = 0;
        // The result counts only if its year stands in the text, so a year that the conversion
        // filled in or expanded is not taken over.
        if (ConvertWithFormat(t, y, m, d) && t.contains(QString::number(y))) {
            day = d;
            month = m;
            year = y;
            // A smaller year does not settle the date. The scan goes on and overwrites the parts
            // that it sets itself.
            if (y > 99)
                return;
        }
    }

    // Read from the end.
    const qsizetype p = RunStart(s, L, digitsOnly);
    // A text that ends in the separator has an empty last run, which reads as 0: "12.03." gets the
    // year 0.
    int last = ParseDateDigits(s.mid(p, L - p));
    // A question mark after four digits is doubt about the year, not a fifth digit: "1850?" first
    // reads as -18500 and is then read again as 1850.
    if (std::abs(last) > 9999 && p + 4 < L && s[p + 4] == u'?')
        last = ParseDateDigits(s.mid(p, L - p - 1));

    if (!(p > 0 && s[p - 1] == sep)) {
        // One number at the end.
        year = last;
        // A lone number below 100 is not taken as a year.
        if (std::abs(last) < 100)
            year = 0;
        if (p > 0) {
            qsizetype q = p;
            while (q > 0 && s[q - 1] == u' ')
                --q;
            bool earlier = false;
            // A range is represented by its start: with dd.mm.yyyy, "1850-1860" reads 1860 first,
            // then the part before the hyphen, and keeps 1850. A second hyphen rules this out.
            if (!digitsOnly && q > 0 && s[q - 1] == u'-' && t.count(u'-') == 1) {
                int d2 = 0, m2 = 0, y2 = 0;
                ParseDate(s.left(q - 1).toString(), d2, m2, y2);
                if (y2 != 0) {
                    day = d2;
                    month = m2;
                    year = y2;
                    earlier = true;
                }
            }
            // Other text before the number makes the year uncertain: "ca. 1850" gives -1850.
            if (!earlier)
                year = -std::abs(year);
        }
        return;
    }

    // Separated date.
    const qsizetype e = p - 1;
    const qsizetype m0 = RunStart(s, e, digitsOnly);
    int middle = ParseDateDigits(s.mid(m0, e - m0));
    // This is -1 when the middle run starts the text. The length test below then sees no third
    // part.
    const qsizetype f = m0 - 1;
    const qsizetype f0 = f >= 0 ? RunStart(s, f, digitsOnly) : f;

    if (f - f0 < 1) {
        // Two parts.
        if (f >= 0 && s[f] != sep)
            middle = -std::abs(middle);
        // The larger number is the year if it has more than two digits, so "03.1850" and "1850.03"
        // both give month 3 and year 1850.
        if (std::abs(middle) > 99 && std::abs(middle) > std::abs(last)) {
            year = middle;
            month = last;
        } else {
            year = last;
            month = middle;
        }
        return;
    }

    // Three parts, assigned by the letters of the format.
    int first = ParseDateDigits(s.mid(f0, f - f0));
    // Text before the first part marks only that part as uncertain.
    if (f0 > 0)
        first = -std::abs(first);
    const int partsInOrder[3] = {first, middle, last};
    const QStringList fields = FormatFields();
    for (int i = 0; i < 3 && i < fields.size(); ++i) {
        const QString& field = fields[i];
        if (field.isEmpty())
            continue;
        const int part = partsInOrder[i];
        // The first letter of each format field names the part; T and J serve German formats such
        // as TT.MM.JJJJ.
        switch (field[0].unicode()) {
        case 'D': case 'd': case 'T': case 't':
            // A value out of range is kept but marked uncertain, so 45 becomes -45.
            day = part > 31 ? -std::abs(part) : part;
            break;
        case 'M': case 'm':
            month = part > 12 ? -std::abs(part) : part;
            break;
        case 'J': case 'j': case 'Y': case 'y':
            year = part;
            break;
        default:
            break;
        }
    }
}

int DateSortNumber(const QString& text)
{
    int d = 0, m = 0, y = 0;
    ParseDate(text, d, m, y);
    // 32 leaves room for 31 days and 416 is 13 times 32, so months up to 12 stay below the next
    // year: 12.03.1850 gives 769600 + 96 + 12 = 769708.
    return std::abs(y) * 416 + std::abs(m) * 32 + std::abs(d);
}

QString LastFourDateChars(QStringView s)
{
    // 1-based n from length - 3 down to 1: characters n .. n + 3.
    for (qsizetype n = s.size() - 3; n >= 1; --n) {
        // A longer run gives its last four characters, so "18501" gives "8501".
        const qsizetype i = n - 1;
        if (IsDateChar(s[i]) && IsDateChar(s[i + 1]) && IsDateChar(s[i + 2]) && IsDateChar(s[i + 3]))
            return s.mid(i, 4).toString();
    }
    return QStringLiteral("?");
}

QString YearOfDateText(const QString& text)
{
    const QStringView s(text);
    if (s.isEmpty())
        return QString();
    const qsizetype L = s.size();
    qsizetype end = L;
    // Skips trailing text, so that the last run of date characters is found in front of it.
    while (end > 0 && !IsDateChar(s[end - 1]))
        --end;
    if (end == 0)
        return text;

    const QString t = TrimAnsi(s);
    {
        int y = 0;
        if (ReadsAsPlainNumber(t, y))
            return QString::number(y);
    }
    {
        int y = 0, m = 0, d = 0;
        if (ConvertWithFormat(s, y, m, d) && s.contains(QString::number(y)))
            return QString::number(y);
    }

    const qsizetype p = RunStart(s, end, false);
    const QString last = s.mid(p, end - p).toString();
    if (p == 0)
        return last;
    const QChar c = s[p - 1];
    // These separators count whatever the program format uses.
    if (c == DateSeparator() || c == u'.' || c == u'-' || c == u'/') {
        const qsizetype e = p - 1;
        const qsizetype m0 = RunStart(s, e, false);
        const QString middle = s.mid(m0, e - m0).toString();
        // A middle part of four or more characters is taken as the year, so "1850-1860" gives
        // "1850" here.
        if (middle.isEmpty() || middle.size() > 2)
            return middle.size() >= 4 ? middle : last;
        // Only the same separator on both sides makes a three-part date, whose year is then found
        // through the format.
        if (m0 > 0 && s[m0 - 1] == c) {
            const qsizetype f = m0 - 1;
            const qsizetype f0 = RunStart(s, f, false);
            const QString first = s.mid(f0, f - f0).toString();
            if (first.isEmpty())
                return middle.size() > last.size() ? middle : last;
            const QString parts[3] = {first, middle, last};
            const QStringList fields = FormatFields();
            for (int i = 0; i < 3 && i < fields.size(); ++i) {
                const QString& field = fields[i];
                if (field.isEmpty())
                    continue;
                const QChar l = field[0];
                if (l == u'J' || l == u'j' || l == u'Y' || l == u'y')
                    return parts[i];
            }
            return text;
        }
        // In "12.03." the separator at the end shows that the year was left out.
        if (s[L - 1] == c)
            return QString();
        return middle.size() > last.size() ? middle : last;
    }
    if (c == u' ')
        return last;
    return LastFourDateChars(s);
}

}  // namespace wzk
