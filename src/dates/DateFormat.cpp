/*
 * Keeps one process-wide set of date settings and turns day, month and year numbers into text and
 * back. Formatting and reading both take the field order from a pattern and a separator; the short
 * overloads fetch these from the settings, the long ones get them from the caller. A complete,
 * real date is written letter by letter from the pattern, while any other is put together field by
 * field. The settings carry no lock, and a change counts from the next call on.
 */
#include "dates/DateFormat.h"

#include "base/Clock.h"
#include "base/Numbers.h"

#include <QDate>
#include <QLocale>

namespace wzk {
namespace {

struct DateSettings {
    QString pattern = QStringLiteral("dd.MM.yyyy");
    QChar separator = QLatin1Char('.');
    int langId = 1033;
    QStringList monthNames;
};

DateSettings& Settings()
{
    static DateSettings settings;
    return settings;
}

// Two sets of letters are accepted, so "TT.MM.JJJJ" gives the same kinds as "dd.MM.yyyy". A small
// m counts as month, never as minute.
bool IsDayLetter(QChar c) { return c == u'd' || c == u'D' || c == u'T' || c == u't'; }
bool IsMonthLetter(QChar c) { return c == u'M' || c == u'm'; }
bool IsYearLetter(QChar c) { return c == u'y' || c == u'Y' || c == u'j' || c == u'J'; }

char KindOfLetter(QChar c)
{
    if (IsDayLetter(c))
        return 'd';
    if (IsMonthLetter(c))
        return 'm';
    if (IsYearLetter(c))
        return 'y';
    return 0;
}

QString Pad2(int value)
{
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

// The digits of value >= 0 with zeros in front up to width, straight into
// out: what QString::number and arg(value, width, 10, '0') write.  Every
// date of every list goes through here.
void AppendDigits(QString& out, int value, int width)
{
    // Twelve places hold the ten digits of the largest 32-bit value. Digits are gathered last to
    // first and written in reverse: 5 with width 2 leaves k at 1, so one zero goes out before it.
    char16_t digits[12];
    int k = 0;
    unsigned v = unsigned(value);
    do {
        digits[k++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = k; i < width; ++i)
        out += u'0';
    while (k > 0)
        out += QChar(digits[--k]);
}

}  // namespace

QString ShortDateFormat() { return Settings().pattern; }
QChar DateSeparator() { return Settings().separator; }

void SetProgramDateFormat(const QString& pattern, QChar separator)
{
    Settings().pattern = pattern;
    Settings().separator = separator;
}

QChar SystemDateSeparator()
{
    const QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (QChar c : pattern) {
        if (!c.isLetter() && c != u' ' && c != u'\'')
            return c;
    }
    return QLatin1Char('.');
}

QString SystemShortDateFormat()
{
    // The system's own separator is passed on, because the one-argument overload would join the
    // groups with the program's current one.
    return NormalizeDateFormatPattern(QLocale::system().dateFormat(QLocale::ShortFormat), SystemDateSeparator());
}

int DateLanguageId() { return Settings().langId; }
const QStringList& InterfaceMonthNames() { return Settings().monthNames; }

void SetDateLanguage(int langId, const QStringList& monthNames)
{
    Settings().langId = langId;
    Settings().monthNames = monthNames;
}

// The members copy the old values before the body changes anything. A langId below 0 leaves the
// language alone, yet the destructor puts it back all the same, so a change made inside the scope
// is undone too. Nested scopes must end in reverse order.
ScopedDateSettings::ScopedDateSettings(const QString& pattern, QChar separator, int langId,
                                       const QStringList& monthNames)
    : m_pattern(ShortDateFormat()), m_separator(DateSeparator()), m_langId(DateLanguageId()),
      m_monthNames(InterfaceMonthNames())
{
    SetProgramDateFormat(pattern, separator);
    if (langId >= 0)
        SetDateLanguage(langId, monthNames);
}

ScopedDateSettings::~ScopedDateSettings()
{
    SetProgramDateFormat(m_pattern, m_separator);
    SetDateLanguage(m_langId, m_monthNames);
}

int CountDelimitedParts(const QString& text, QChar separator)
{
    if (text.isEmpty())
        return 0;
    return int(text.count(separator)) + 1;
}

char DateFieldKind(QStringView field)
{
    for (QChar c : field) {
        if (c == u' ')
            continue;  // "yyyy. MM. dd.": the blank belongs to the separator
        return KindOfLetter(c);
    }
    return 0;
}

QString NormalizeDateFormatPattern(const QString& pattern) { return NormalizeDateFormatPattern(pattern, DateSeparator()); }

QString NormalizeDateFormatPattern(const QString& pattern, QChar separator)
{
    // The split character is looked for in the pattern itself, as it may differ from the separator
    // wanted in the result: "M/d/yyyy" with a full stop as separator is split at the slashes and
    // becomes "MM.dd.yyyy".
    QChar split = QLatin1Char('-');
    if (pattern.contains(separator))
        split = separator;
    else if (pattern.contains(u'/'))
        split = QLatin1Char('/');
    else if (pattern.contains(u'.'))
        split = QLatin1Char('.');

    QString result;
    bool seen[3] = {false, false, false};
    auto add = [&](const QString& group) {
        if (!result.isEmpty())
            result += separator;
        result += group;
    };
    const QStringList fields = pattern.split(split);
    for (const QString& field : fields) {
        if (field.isEmpty())
            continue;
        // Blanks after a separator ("yyyy. MM. dd.") are part of it; skipping
        // them keeps day and month where the pattern has them.
        const QString f = field.trimmed();
        if (f.isEmpty())
            continue;
        const QChar c = f.at(0);
        switch (KindOfLetter(c)) {
        case 'd': add(QString(2, c)); seen[0] = true; break;
        case 'm': add(QString(2, c)); seen[1] = true; break;
        case 'y': add(QString(4, c)); seen[2] = true; break;
        default: break;
        }
    }
    if (!seen[0])
        add(QStringLiteral("dd"));
    if (!seen[1])
        add(QStringLiteral("MM"));
    if (!seen[2])
        add(QStringLiteral("yyyy"));
    // The loop skips the empty field after a closing separator, so the separator is put back here:
    // "yyyy. MM. dd." becomes "yyyy.MM.dd.".
    if (!pattern.isEmpty() && pattern.back() == separator)
        result += separator;
    return result;
}

QString FormatDateByPattern(int year, int month, int day, const QString& pattern, QChar separator)
{
    QString out;
    const qsizetype n = pattern.size();
    out.reserve(n + 8);
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        const char kind = KindOfLetter(c);
        if (kind == 0) {
            out += (c == u'/') ? separator : c;
            ++i;
            continue;
        }
        // A run is one letter repeated, in either case; its length decides the padding of day and
        // month. For 5 March 1900 "d.M.yy" gives "5.3.1900" and "dd.MM.yy" gives "05.03.1900".
        qsizetype run = 1;
        while (i + run < n && KindOfLetter(pattern.at(i + run)) == kind && pattern.at(i + run).toLower() == c.toLower())
            ++run;
        i += run;
        const int value = kind == 'd' ? day : kind == 'm' ? month : year;
        // AppendDigits works on unsigned values, so a negative number has to go through Qt to keep
        // its sign.
        if (value < 0)
            out += kind == 'y' ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'))
                               : run == 1 ? QString::number(value) : Pad2(value);
        else
            AppendDigits(out, value, kind == 'y' ? 4 : run == 1 ? 1 : 2);
    }
    return out;
}

QString FormatDateParts(int year, int month, int day)
{
    const QString pattern = ShortDateFormat();
    const QChar sep = DateSeparator();
    // A date that fails this test, such as 31 February, is not refused: the field-by-field path
    // below writes its numbers unchecked.
    if (day > 0 && month > 0 && year > 0 && year <= 9999 && QDate::isValid(year, month, day))
        return FormatDateByPattern(year, month, day, pattern, sep);

    QString result;
    const QList<QStringView> fields = QStringView(pattern).split(sep);
    const qsizetype count = CountDelimitedParts(pattern, sep);
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView field = fields.at(i);
        if (field.isEmpty())
            continue;
        QString value;
        switch (DateFieldKind(field)) {
        case 'd': if (day > 0) value = Pad2(day); break;
        case 'm': if (month > 0) value = Pad2(month); break;
        // Not padded here: the year 800 alone stays "800", whereas a complete date gets "0800".
        case 'y': if (year > 0) value = QString::number(year); break;
        default: break;
        }
        if (value.isEmpty())
            continue;
        result += value;
        if (i != count - 1)
            result += sep;
    }
    // Under "yyyy-MM-dd" March 1900 is first built as "1900-03-", and the separator left by the
    // missing day is cut off. Without a year it stays, so day and month under "dd.MM.yyyy" give
    // "05.03."; a pattern that itself ends in a separator keeps it too.
    if (!result.isEmpty() && year > 0 && result.endsWith(sep) && !pattern.endsWith(sep))
        result.chop(1);
    return result;
}

bool TryStrToDate(const QString& text, const QString& pattern, QChar separator, int& day, int& month, int& year)
{
    // Order of the fields as the pattern gives them.
    QByteArray order;
    for (QStringView field : QStringView(pattern).split(separator)) {
        const char kind = DateFieldKind(field);
        if (kind && !order.contains(kind))
            order += kind;
    }
    // The code below indexes three entries, so a pattern with fewer kinds falls back to day,
    // month, year.
    if (order.size() != 3)
        order = "dmy";

    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i) == u' ')
            ++i;
    };
    while (count < 3) {
        skipBlanks();
        if (i >= n || !text.at(i).isDigit() || text.at(i).unicode() > 127)
            break;
        int value = 0;
        int len = 0;
        while (i < n && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
            // Digits after the ninth are passed over but not added, which keeps value within an
            // int.
            if (len < 9)
                value = value * 10 + (text.at(i).unicode() - '0');
            ++len;
            ++i;
        }
        numbers[count] = value;
        digits[count] = len;
        ++count;
        skipBlanks();
        // A separator is taken after the third number too, so "1900.03.05." is read; anything
        // further makes the test after the loop fail.
        if (i < n && text.at(i) == separator)
            ++i;
        else
            break;
    }
    skipBlanks();
    if (i != n || count < 2)
        return false;

    int d = 0, m = 0, y = 0, yDigits = 4;
    if (count == 2) {
        y = Today().year();
        // With the year left out, only the order of day and month counts: "5.3" is 5 March under
        // "dd.MM.yyyy" but 3 May under "MM.dd.yyyy".
        if (order.at(0) == 'd' || (order.at(0) == 'y' && order.at(1) == 'd')) {
            d = numbers[0];
            m = numbers[1];
        } else {
            m = numbers[0];
            d = numbers[1];
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            switch (order.at(k)) {
            case 'd': d = numbers[k]; break;
            case 'm': m = numbers[k]; break;
            default: y = numbers[k]; yDigits = digits[k]; break;
            }
        }
        // The number of digits typed counts, not the value: "0005" stays the year 5. With today in
        // 2024 the threshold is 1974, so 80 becomes 1980, while 30 first becomes 1930, lies below
        // the threshold and moves to 2030.
        if (yDigits <= 2) {
            const int threshold = Today().year() - 50;
            y += threshold / 100 * 100;
            if (y < threshold)
                y += 100;
        }
    }
    // The caller's variables are written only after this check, so they keep their values on
    // failure.
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        return false;
    day = d;
    month = m;
    year = y;
    return true;
}

bool TryStrToDate(const QString& text, int& day, int& month, int& year)
{
    return TryStrToDate(text, ShortDateFormat(), DateSeparator(), day, month, year);
}

bool IsDigitsOrDateSeparators(const QString& text) { return IsDigitsOrDateSeparators(text, DateSeparator()); }

}  // namespace wzk
