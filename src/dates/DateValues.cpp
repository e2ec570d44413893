/*
 * Recognises the words of GEDCOM dates and checks whole date texts and day numbers against the
 * chosen calendar. A text is split into word views, and an index moves forward over them while
 * TakeEscape sets the calendar that decides which month and year words count from there on. The
 * views point into the text they were split from, so that text must outlive them. Form and
 * arithmetic are separate: IsValidGedcomDate accepts "31 FEB 1900", and only IsDayBeyondMonth
 * finds that the day does not exist.
 */
#include "dates/DateValues.h"

#include "dates/DateFormat.h"
#include "dates/DateWords.h"

#include <QStringList>

namespace wzk {

using namespace datewords;

namespace {

constexpr QStringView kGregorianMonths[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                            u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
// The position plus one is the month number, so ADR is 6 and ADS is 7. The Hebrew lengths in
// IsDayBeyondMonth follow the same order.
constexpr QStringView kHebrewMonths[] = {u"TSH", u"CSH", u"KSL", u"TVT", u"SHV", u"ADR", u"ADS",
                                         u"NSN", u"IYR", u"SVN", u"TMZ", u"AAV", u"ELL"};
constexpr QStringView kFrenchMonths[] = {u"VEND", u"BRUM", u"FRIM", u"NIVO", u"PLUV", u"VENT", u"GERM",
                                         u"FLOR", u"PRAI", u"MESS", u"THER", u"FRUC", u"COMP"};
constexpr QStringView kEnglishMonthNames[] = {u"January", u"February", u"March",     u"April",
                                              u"May",     u"June",     u"July",      u"August",
                                              u"September", u"October", u"November", u"December"};
constexpr QStringView kStatusWords[] = {u"CANCELLED", u"CHILD",     u"CLEARED",     u"COMPLETED",
                                        u"DECEASED",  u"DEAD",      u"INFANT",      u"NOT MARRIED",
                                        u"QUALIFIED", u"STILLBORN", u"UNCLEARED"};

struct Escape {
    QStringView word;
    int calendar;
};
// The French escape with a blank inside matches only where raw text is compared. Split breaks it
// into two words, which TakeEscape joins again.
constexpr Escape kEscapes[] = {{u"@#DGREGORIAN@", kCalendarGregorian}, {u"@#DJULIAN@", kCalendarJulian},
                           {u"@#DHEBREW@", kCalendarHebrew},       {u"@#DROMAN@", kCalendarRoman},
                           {u"@#DUNKNOWN@", kCalendarUnknown},     {u"@#DFRENCHR@", kCalendarFrench},
                           {u"@#DFRENCH R@", kCalendarFrench}};

bool IsCalendarYearWord(QStringView w, int calendar)
{
    return IsNumber(w) || ((calendar == kCalendarGregorian || calendar == kCalendarJulian) && IsDualYear(w));
}

bool IsMonth(QStringView w, int calendar) { return GetMonthNumber(w, calendar) >= 1; }

enum class Kind { Plain, Period, Range, Interpreted };

bool IsJoinWord(QStringView w, Kind kind)
{
    return (kind == Kind::Period && Same(w, u"TO")) || (kind == Kind::Range && Same(w, u"AND"));
}

// Past the last word the rest is empty, which is no phrase.
bool RestIsPhrase(const WordList& w, qsizetype i) { return IsPhrase(RestFrom(w, i)); }

// The date after "TO" or "AND".
bool IsValidSecondDate(const WordList& w, qsizetype i, int calendar)
{
    // The calendar comes in by value from the first date and holds unless the second has its own
    // escape: in "BET @#DJULIAN@ 1700 AND 1710" both years are Julian.
    if (TakeEscape(w, i, calendar) == Taken::Bad || i >= w.size())
        return false;
    const qsizetype n = w.size();
    // A leading number may be the year or the day. It is the year if nothing but the era follows,
    // otherwise a month must come next.
    if (IsNumber(w.at(i)) || (IsCalendarYearWord(w.at(i), calendar))) {
        const bool dual = !IsNumber(w.at(i));
        ++i;
        if (i == n)
            return true;
        if (i == n - 1 && Same(w.at(i), u"B.C."))
            return true;
        // "1699/00" can only be a year, so no month may follow it.
        if (dual)
            return false;
    }
    if (i >= n || !IsMonth(w.at(i), calendar))
        return false;
    ++i;
    // The year, and the era after it ("1 JAN 44 B.C.").
    return i < n && IsCalendarYearWord(w.at(i), calendar) && (i == n - 1 || (i == n - 2 && Same(w.at(n - 1), u"B.C.")));
}

}  // namespace

int CalendarOfEscape(QStringView escape)
{
    for (const Escape& e : kEscapes) {
        if (Same(escape, e.word))
            return e.calendar;
    }
    return -1;
}

qsizetype CalendarEscapeAt(QStringView text, int* calendar)
{
    if (!text.startsWith(u"@#"))
        return 0;
    for (const Escape& e : kEscapes) {
        // The raw text is compared here, so "@#DFRENCH R@" is found as one escape of length 12.
        const QStringView word = e.word;
        if (text.size() >= word.size() && Same(text.left(word.size()), word)
            && (text.size() == word.size() || text.at(word.size()).unicode() <= 0x20)) {
            if (calendar)
                *calendar = e.calendar;
            return word.size();
        }
    }
    return 0;
}

int CalendarOfDate(const QString& date)
{
    const WordList w = Split(date);
    qsizetype i = 0;
    int calendar = kCalendarGregorian;
    if (TakeEscape(w, i, calendar) == Taken::Escape)
        return calendar;
    // TakeEscape moves i only when it finds an escape, so this second try looks at word 1, the
    // place after a keyword. An escape further on, such as that of a second date, is not looked
    // for.
    if (w.size() > 1 && TakeEscape(w, ++i, calendar) == Taken::Escape)
        return calendar;
    return kCalendarGregorian;
}

int GetMonthNumber(QStringView token, int calendar)
{
    switch (calendar) {
    case kCalendarGregorian:
    case kCalendarJulian: {
        for (int m = 0; m < 12; ++m) {
            if (Same(token, kGregorianMonths[m]))
                return m + 1;
        }
        // German abbreviations that differ from the English tokens are accepted whatever the
        // interface language is.
        if (Same(token, u"MÄR"))
            return 3;
        if (Same(token, u"MAI"))
            return 5;
        if (Same(token, u"OKT"))
            return 10;
        if (Same(token, u"DEZ"))
            return 12;
        const QStringList& names = InterfaceMonthNames();
        // The limit of 12 keeps the index inside kEnglishMonthNames, which is read in the same
        // loop.
        const qsizetype count = std::min<qsizetype>(12, names.size());
        for (qsizetype m = 0; m < count; ++m) {
            const QString& name = names.at(m);
            // The first match wins, so an abbreviation shared by two months gives the earlier one:
            // with the names "juin" and "juillet", "JUI" gives 6.
            if (Same(token, name) || Same(token, QStringView(name).left(3)))
                return int(m + 1);
            const QStringView english = kEnglishMonthNames[m];
            if (Same(token, english) || Same(token, english.left(3)))
                return int(m + 1);
        }
        return 0;
    }
    case kCalendarHebrew:
        for (int m = 0; m < 13; ++m) {
            if (Same(token, kHebrewMonths[m]))
                return m + 1;
        }
        return 0;
    case kCalendarFrench:
        for (int m = 0; m < 13; ++m) {
            if (Same(token, kFrenchMonths[m]))
                return m + 1;
        }
        return 0;
    case kCalendarRoman:
    case kCalendarUnknown:
        // There is no month list for these calendars. As 99 is at least 1, IsMonth accepts any
        // word here.
        return 99;
    default:
        return 0;
    }
}

QString GedcomDateOf(const QDate& day)
{
    // The day must be valid: an invalid QDate has month 0, which would index before the start of
    // the table.
    return QStringLiteral("%1 %2 %3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(kGregorianMonths[day.month() - 1])
        .arg(day.year());
}

QString GedcomMonthToken(int month, int calendar)
{
    switch (calendar) {
    case kCalendarGregorian:
    case kCalendarJulian:
        return month >= 1 && month <= 12 ? kGregorianMonths[month - 1].toString() : QString();
    case kCalendarHebrew:
        return month >= 1 && month <= 13 ? kHebrewMonths[month - 1].toString() : QString();
    case kCalendarFrench:
        return month >= 1 && month <= 13 ? kFrenchMonths[month - 1].toString() : QString();
    default:
        return {};
    }
}

bool IsDateStatusWord(QStringView text)
{
    // The text is compared as a whole, so "NOT MARRIED" matches only with exactly one space
    // between its words.
    for (QStringView word : kStatusWords) {
        if (Same(text, word))
            return true;
    }
    return false;
}

bool IsDualYear(QStringView word)
{
    const qsizetype slash = word.indexOf(u'/');
    // The slash must stand three places before the end, which leaves exactly two digits after it:
    // in "1699/00" it is at 4 and the size is 7.
    return slash > 0 && slash == word.size() - 3 && IsNumber(word.left(slash)) && IsNumber(word.mid(slash + 1));
}

QString DropFirstWord(const QString& text)
{
    // Splitting and joining also evens out the blanks: "ABT  MAR   1850" gives "MAR 1850". A
    // single word gives an empty text.
    const WordList w = Split(text);
    QString result;
    for (qsizetype i = 1; i < w.size(); ++i) {
        if (i > 1)
            result += u' ';
        result += w.at(i);
    }
    return result;
}

bool IsValidGedcomDate(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return false;
    if (IsDateStatusWord(t))
        return true;

    const WordList w = Split(t);
    const qsizetype n = w.size();
    qsizetype i = 0;
    int calendar = kCalendarGregorian;
    Taken escape = TakeEscape(w, i, calendar);
    if (escape == Taken::Bad)
        return false;

    // The kind decides what may follow the first date: TO for a period, AND for a range, a phrase
    // in brackets for an interpreted date. The other keywords stay Plain and allow no second date.
    Kind kind = Kind::Plain;
    bool keyword = false;
    if (i < n) {
        const QStringView k = w.at(i);
        if (Same(k, u"TO") || Same(k, u"BEF") || Same(k, u"AFT") || Same(k, u"ABT") || Same(k, u"CAL")
            || Same(k, u"EST"))
            keyword = true;
        else if (Same(k, u"FROM"))
            keyword = true, kind = Kind::Period;
        else if (Same(k, u"BET"))
            keyword = true, kind = Kind::Range;
        else if (Same(k, u"INT"))
            keyword = true, kind = Kind::Interpreted;
        if (keyword)
            ++i;
    }
    // GEDCOM puts the escape after the keyword ("ABT @#DJULIAN@ 1700").
    if (keyword && escape == Taken::None && TakeEscape(w, i, calendar) == Taken::Bad)
        return false;
    if (i >= n)
        return false;

    if (IsCalendarYearWord(w.at(i), calendar)) {
        // The number is either a year or a day, as in IsValidSecondDate. The cases where it is the
        // year are tried first.
        const bool dual = !IsNumber(w.at(i));
        ++i;
        if (kind == Kind::Interpreted && RestIsPhrase(w, i))
            return true;
        if (i == n)
            return true;
        if (i == n - 1 && Same(w.at(i), u"B.C."))
            return true;
        // Steps over the era between the two dates, so that "BET 100 B.C. AND 50 B.C." reaches its
        // AND.
        if (Same(w.at(i), u"B.C.") && i + 1 < n && IsJoinWord(w.at(i + 1), kind))
            ++i;
        if (IsJoinWord(w.at(i), kind)) {
            ++i;
            // After a bare year the end of a period may stay open: "FROM 1850 TO" passes, "BET
            // 1850 AND" does not.
            if (i == n)
                return kind == Kind::Period;
            return IsValidSecondDate(w, i, calendar);
        }
        // From here the number is a day, so a month and a year have to follow.
        if (dual || !IsMonth(w.at(i), calendar))
            return false;
        ++i;
        if (i >= n || !IsCalendarYearWord(w.at(i), calendar))
            return false;
        ++i;
        if (i < n && Same(w.at(i), u"B.C."))
            ++i;
    } else {
        // Without a leading number the date has to start with its month, as in "MAR 1850".
        if (!IsMonth(w.at(i), calendar))
            return false;
        ++i;
        if (i >= n || !IsCalendarYearWord(w.at(i), calendar))
            return false;
        ++i;
        if (i < n && Same(w.at(i), u"B.C."))
            ++i;
    }

    if (kind == Kind::Interpreted && RestIsPhrase(w, i))
        return true;
    // After a date with a month, a range still needs its AND and an interpreted date its phrase,
    // while "FROM MAR 1850" is complete.
    if (i == n)
        return kind != Kind::Range && kind != Kind::Interpreted;
    // A plain date has no join word, so leftover words make it invalid here.
    if (!IsJoinWord(w.at(i), kind))
        return false;
    ++i;
    if (i == n)
        return false;
    return IsValidSecondDate(w, i, calendar);
}

bool IsLeapYear(int year)
{
    if (year % 4 != 0)
        return false;
    // Before 1582 the Julian rule applies and each fourth year is a leap year: 1500 is one, 1700
    // is not, 2000 is.
    if (year < 1582)
        return true;
    return year % 100 != 0 || year % 400 == 0;
}

bool IsDayBeyondMonth(int day, int month, int year, int calendar)
{
    // Negative parts are inexact ones; their size is judged like that of exact parts.
    day = std::abs(day);
    month = std::abs(month);
    static const int kGregorianLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Longest possible lengths: Cheshvan and Kislev vary, Adar I has 30 days.
    static const int kHebrewLengths[] = {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29};
    switch (calendar) {
    case kCalendarHebrew:
        if (month > 13)
            return true;
        // Month 0 is unknown and gives no length to compare with. The test also keeps the index
        // from becoming -1.
        return month != 0 && day > kHebrewLengths[month - 1];
    case kCalendarFrench:
        if (month > 13)
            return true;
        // Twelve months of 30 days and five or six complementary days.
        return month != 0 && day > (month == 13 ? 6 : 30);
    case kCalendarRoman:
    case kCalendarUnknown:
        return false;
    default:
        break;
    }
    if (month > 12)
        return true;
    if (month == 0)
        return false;
    // 29 February 1900 exists in the Julian calendar but not in the Gregorian one. An unknown year
    // 0 counts as a leap year, so 29 February without a year is accepted.
    const bool leap = calendar == kCalendarJulian ? year % 4 == 0 : IsLeapYear(year);
    if (month == 2 && leap)
        return day > 29;
    return day > kGregorianLengths[month - 1];
}

}  // namespace wzk
