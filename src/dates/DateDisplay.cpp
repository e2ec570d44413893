#include "dates/DateDisplay.h"

#include "dates/DateFormat.h"
#include "dates/DateValues.h"
#include "dates/DateWords.h"
#include "dates/DateKeywords.h"
#include "dates/DateTexts.h"

namespace wzk {

using namespace datewords;

namespace {

QString JoinSpace(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + u' ' + b;
}

struct KeywordRule {
    QStringView word;
    DateKeyword key;
};
// Tested in this order at the start of the text.
constexpr KeywordRule kRules[] = {{u"ABT", DateKeyword::Abt},   {u"BET", DateKeyword::Bet}, {u"EST", DateKeyword::Est},
                              {u"CAL", DateKeyword::Cal},   {u"BEF", DateKeyword::Bef}, {u"AFT", DateKeyword::Aft},
                              {u"FROM", DateKeyword::From}, {u"TO", DateKeyword::To},   {u"INT", DateKeyword::Int}};

qsizetype FindFirstOf(const QString& text, std::initializer_list<QStringView> separators, qsizetype* length)
{
    for (QStringView sep : separators) {
        const qsizetype pos = text.indexOf(sep);
        if (pos >= 0) {
            *length = sep.size();
            return pos;
        }
    }
    return -1;
}

QString Clean(const QString& value)
{
    QString t = QStringView(value).trimmed().toString();
    t.replace(u'\t', u' ');
    // Every run of blanks becomes one, so that a cleaned text stays as it is
    // when it is cleaned again (a held text read back from a phrase).
    if (t.contains(QStringLiteral("  "))) {
        QString out;
        out.reserve(t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i) == u' ' && i + 1 < t.size() && t.at(i + 1) == u' ')
                continue;
            out += t.at(i);
        }
        t = out;
    }
    return t;
}

// The escape at the start of text: its length and calendar; false for the
// Roman and Unknown calendars, whose dates stay as stored.
bool TakeLeadingEscape(QString& text, QString& escape, int& calendar, bool& stop)
{
    int cal = 0;
    const qsizetype n = CalendarEscapeAt(text, &cal);
    if (n == 0)
        return false;
    if (cal == kCalendarRoman || cal == kCalendarUnknown) {
        stop = true;
        return false;
    }
    calendar = cal;
    escape = text.left(n);
    text = text.mid(n).trimmed();
    return true;
}

QString ConvertCore(const QString& text, const DateKeywordTable& words)
{
    const QString& fallback = text;
    const QString status = DisplayStatusWord(text);
    if (!status.isEmpty())
        return status;

    QString t = text;
    QString prefix;
    int calendar = kCalendarGregorian;
    bool stop = false;
    QString escape;
    const bool escapeFirst = TakeLeadingEscape(t, escape, calendar, stop);
    if (stop)
        return fallback;
    prefix = escape;

    QString second;
    QString join;
    bool hasSecond = false;
    for (const KeywordRule& rule : kRules) {
        const QStringView word = rule.word;
        if (!QStringView(t).startsWith(word, Qt::CaseInsensitive))
            continue;
        prefix = JoinSpace(prefix, words.Word(rule.key));
        t = t.mid(word.size()).trimmed();
        if (!escapeFirst) {
            QString afterKeyword;
            if (TakeLeadingEscape(t, afterKeyword, calendar, stop))
                prefix = JoinSpace(prefix, afterKeyword);
            if (stop)
                return fallback;
        }
        qsizetype len = 0;
        if (rule.key == DateKeyword::Bet) {
            const qsizetype pos = FindFirstOf(t, {u" AND ", u" and ", u" And "}, &len);
            if (pos < 0)
                return fallback;
            join = words.Word(DateKeyword::And);
            second = t.mid(pos + len);
            hasSecond = true;
            t = t.left(pos);
        } else if (rule.key == DateKeyword::From) {
            const qsizetype pos = FindFirstOf(t, {u" TO ", u" to ", u" To "}, &len);
            if (pos >= 0) {
                join = words.Word(DateKeyword::To);
                second = t.mid(pos + len);
                hasSecond = true;
                t = t.left(pos);
            }
        } else if (rule.key == DateKeyword::Int) {
            const qsizetype pos = t.indexOf(QStringLiteral(" ("));
            if (pos < 0)
                return fallback;
            join = t.mid(pos + 1);
            t = t.left(pos);
        }
        break;
    }

    if (t.isEmpty())
        return fallback;
    const QString part = FormatGedcomDatePart(t, calendar);
    if (part.isEmpty())
        return fallback;
    QString result = JoinSpace(prefix, part);
    if (hasSecond) {
        // An escape before the keyword speaks for both dates; one after the
        // keyword only for the first, as in GEDCOM.
        int calendar2 = escapeFirst ? calendar : kCalendarGregorian;
        QString escape2;
        TakeLeadingEscape(second, escape2, calendar2, stop);
        if (stop || second.isEmpty())
            return fallback;
        const QString part2 = FormatGedcomDatePart(second, calendar2);
        if (part2.isEmpty())
            return fallback;
        result = JoinSpace(result, join);
        result = JoinSpace(result, JoinSpace(escape2, part2));
    } else {
        result = JoinSpace(result, join);
    }
    return result;
}

// A year with its alternative, as dual dates write it: three or more
// digits, a slash and digits ("1699/00", "1137/1138").
bool IsShownDualYear(QStringView word)
{
    const qsizetype slash = word.indexOf(u'/');
    if (slash < 3 || slash + 1 >= word.size() || word.indexOf(u'/', slash + 1) >= 0)
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (i != slash && !word.at(i).isDigit())
            return false;
    return true;
}

// A stored GEDCOM date with dual years stays as stored in memory (the held
// form takes no alternative years): shown in the program's date format, the
// alternative after each year ("8 MAR 1137/1138" as "08.03.1137/1138").
// Any other text comes back unchanged.
QString WithDualYearsShown(const QString& held)
{
    // Lists show every date through here: a look at the words before any copy.
    bool any = false;
    for (qsizetype start = 0; start < held.size() && !any;) {
        qsizetype end = held.indexOf(u' ', start);
        if (end < 0)
            end = held.size();
        any = IsShownDualYear(QStringView(held).mid(start, end - start));
        start = end + 1;
    }
    if (!any)
        return held;
    QStringList words = held.split(u' ');
    QList<QPair<QString, QString>> duals;  // the year alone, the year as written
    for (QString& w : words) {
        if (!IsShownDualYear(w))
            continue;
        const QString year = w.left(w.indexOf(u'/'));
        duals.append({year, w});
        w = year;
    }
    if (duals.isEmpty())
        return held;
    const QString plain = words.join(u' ');
    QString shown = ConvertGedcomDateToDisplay(plain);
    if (shown == plain || shown == Clean(plain))
        return held;  // no date the program shows in its own form
    // The years come out in their order, with four digits where the date
    // has a day.
    qsizetype from = 0;
    for (const auto& [year, written] : duals) {
        QString shownYear = QStringLiteral("%1").arg(year.toInt(), 4, 10, QChar(u'0'));
        qsizetype at = shown.indexOf(shownYear, from);
        if (at < 0) {
            shownYear = QString::number(year.toInt());
            at = shown.indexOf(shownYear, from);
        }
        if (at < 0)
            return held;
        const QString dual = shownYear + written.mid(written.indexOf(u'/'));
        shown.replace(at, shownYear.size(), dual);
        from = at + dual.size();
    }
    return shown;
}

}  // namespace

QString ShownDateText(const QString& heldText)
{
    const QString held = WithDualYearsShown(heldText);
    if (!held.contains(u"@#"))
        return held;
    QString text;
    int shown = kCalendarGregorian;
    for (qsizetype i = 0; i < held.size();) {
        int calendar = kCalendarGregorian;
        const qsizetype n = held.at(i) == u'@' ? CalendarEscapeAt(QStringView(held).mid(i), &calendar) : 0;
        if (n == 0) {
            text += held.at(i++);
            continue;
        }
        if (calendar == kCalendarRoman || calendar == kCalendarUnknown)
            return held;  // these dates stay as stored
        if (shown == kCalendarGregorian)
            shown = calendar;
        i += n;
    }
    text = text.simplified();
    QString name;
    if (shown == kCalendarJulian)
        name = DateText(QStringLiteral("CalendarJulian"));
    else if (shown == kCalendarHebrew)
        name = DateText(QStringLiteral("CalendarHebrew"));
    else if (shown == kCalendarFrench)
        name = DateText(QStringLiteral("CalendarFrench"));
    return name.isEmpty() ? text : text + QStringLiteral(" (") + name + u')';
}

QString GedcomDateToDisplay(const QString& value) { return ConvertGedcomDateToDisplay(value); }

QString ConvertGedcomDateToDisplay(const QString& value)
{
    const QString t = Clean(value);
    if (t.isEmpty())
        return t;
    if (IsPhrase(t)) {
        // A phrase is shown without its parentheses only where the writer
        // makes the same phrase of it again; "(5 MAR 1900)" stays a phrase,
        // "(28 Jan 1456-1457)" is held as "28 Jan 1456-1457".
        const QString shown = ConvertCore(t.mid(1, t.size() - 2), CurrentDateKeywords());
        return HeldDateToGedcom(shown) == t ? shown : t;
    }
    return ConvertCore(t, CurrentDateKeywords());
}

QString GedcomDateToDisplayIn(const QString& value, const DateKeywordTable& words)
{
    const QString t = Clean(value);
    if (t.isEmpty() || IsPhrase(t))
        return t;
    return ConvertCore(t, words);
}

QString FormatGedcomDatePart(const QString& part, int calendar)
{
    const qsizetype blank = part.indexOf(u' ');
    if (blank < 0)
        return IsNumber(part) ? part : QString();
    const QString first = part.left(blank);
    QString rest = part.mid(blank + 1);
    int day = 0;
    QString monthToken;
    QString yearText;
    if (IsNumber(first)) {
        bool ok = false;
        day = first.toInt(&ok);
        if (!ok || day < 1 || day > 31)
            return {};
        const qsizetype blank2 = rest.indexOf(u' ');
        if (blank2 < 0)
            return {};
        monthToken = rest.left(blank2);
        yearText = rest.mid(blank2 + 1);
    } else {
        monthToken = first;
        yearText = rest;
    }
    const int month = GetMonthNumber(monthToken, calendar);
    if (month == 0)
        return {};
    if (!IsNumber(yearText))
        return {};
    bool ok = false;
    const int year = yearText.toInt(&ok);
    // Year 0 has no place in the held form, nor a year of more than four
    // digits, which the way back (DateKeywordsToGedcom) would not read: such
    // a date stays as stored, and is written back as read.
    if (!ok || year < 1 || year > 9999)
        return {};
    return FormatDateParts(year, month, day);
}

}  // namespace wzk
