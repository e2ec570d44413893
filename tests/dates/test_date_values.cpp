// GEDCOM date grammar, month tokens, calendar arithmetic, the display form
// and the date pattern helpers.

#include "DateTestSupport.h"

#include "dates/DateDisplay.h"
#include "dates/DateTexts.h"
#include "dates/DateFormat.h"
#include "dates/DateValues.h"
#include "dates/DateWords.h"

#include <gtest/gtest.h>

using namespace wzk;

// Tests the date building blocks from the inside out: which texts the grammar accepts, what number
// a month token has in a calendar, how long months are, and how dates are shown, formatted and
// parsed. Stored text passes through GedcomDateToDisplay to the held form, and ShownDateText makes
// the list form from that. Accepted month names and the look of a date follow the settings in
// force, so the cases that depend on them run inside a scope. The last test compares the word
// match with Qt's own.
TEST(DateValues, ValidityFollowsTheGrammar)
{
    test::DateScope scope("dd.MM.yyyy", u'.', 1031);
    // The grammar looks at form, not at size: 45 MAR 99999 is valid. German and English month
    // names both pass under the German setting. Runs of blanks are allowed inside a date but not
    // inside NOT MARRIED. A dual year needs two digits after the slash, so 1699/0 fails, and the
    // Hebrew calendar does not take one. INT needs its bracketed phrase.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"12 MAR 1850", true}, {"MAR 1850", true}, {"1850", true}, {"ABT 1850", true},
        {"EST 12 MAR 1850", true}, {"TO 1850", true}, {"FROM 1850 TO 1860", true}, {"FROM 1850", true},
        {"BET 12 MAR 1850 AND 1860", true}, {"INT 1850 (about 1850)", true}, {"@#DJULIAN@ 12 MAR 1700", true},
        {"@#DFRENCH R@ 1 VEND 12", true}, {"@#DHEBREW@ 1 ELL 5600", true}, {"44 B.C.", true},
        {"12 mar 1850", true}, {"12 Januar 1850", true}, {"12 January 1850", true}, {"FROM 1850 TO", true},
        {"BET 1850 AND", false}, {"BET MAR 1850", false}, {"INT 12 MAR 1850", false}, {"FROM MAR 1850 TO", false},
        {"(about 1850)", false}, {"1850-1860", false}, {"12.03.1850", false}, {"12 MAR", false},
        {"@#DFRENCH X@ 1850", false}, {"@#DROMAN@ 12 anything 1850", true}, {"  12   MAR  1850 ", true},
        {"NOT MARRIED", true}, {"NOT  MARRIED", false}, {"45 MAR 99999", true}, {"", false}, {"ABT", false},
        // GEDCOM's own order: the escape after the keyword and before each date.
        {"ABT @#DJULIAN@ 1700", true}, {"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", true},
        {"FROM @#DHEBREW@ TSH 5600 TO @#DHEBREW@ ELL 5600", true}, {"ABT @#DJULIAN@", false},
        // Dual years and B.C. in a range.
        {"1 JAN 1699/00", true}, {"MAR 1699/00", true}, {"1699/00", true}, {"BEF 1699/00", true},
        {"@#DHEBREW@ 1 TSH 5600/01", false}, {"1 JAN 1699/0", false}, {"1699/00 JAN 5", false},
        {"BET 44 B.C. AND 30 B.C.", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidGedcomDate(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(DateValues, MonthTokensPerCalendar)
{
    test::DateScope scope("dd.MM.yyyy", u'.', 1031);
    // A token counts in its own calendar: ELL is 13 under calendar 2 and 0, for unknown, under
    // calendar 0. Calendars 4 and 5 answer 99 for tokens such as xyz, which marks a month that is
    // there but has no number.
    const struct {
        const char* token;
        int calendar;
        int month;
    } cases[] = {
        {"ell", 2, 13}, {"ELL", 0, 0}, {"xyz", 5, 99}, {"MAR", 7, 0}, {"September", 0, 9}, {"Sep", 0, 9},
        {"MÄR", 1, 3}, {"Okt", 0, 10}, {"März", 0, 3}, {"Dezember", 1, 12}, {"COMP", 3, 13}, {"VEND", 2, 0},
        {"TSH", 2, 1}, {"anything", 4, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMonthNumber(QString::fromUtf8(c.token), c.calendar), c.month) << c.token << " " << c.calendar;
    // Without the interface language's month names no English name is read either.
    ScopedDateSettings none("dd.MM.yyyy", u'.', 1033, {});
    EXPECT_EQ(GetMonthNumber(u"September", 0), 0);
    // The GEDCOM token itself needs no month names, so SEP is still read while the full name above
    // is not.
    EXPECT_EQ(GetMonthNumber(u"SEP", 0), 9);
    // The way back from number to token depends on the calendar too: 13 is ELL in calendar 2,
    // while calendar 0 has no such month and gives an empty text.
    EXPECT_EQ(GedcomMonthToken(13, 2), "ELL");
    EXPECT_EQ(GedcomMonthToken(7, 3), "GERM");
    EXPECT_EQ(GedcomMonthToken(13, 0), "");
}

TEST(DateValues, WordsLeapYearsAndMonthLengths)
{
    // Besides dropping the first word, the function trims the ends and closes up the blanks
    // between the words that remain.
    EXPECT_EQ(DropFirstWord("  12   MAR  1850 "), "MAR 1850");
    EXPECT_EQ(DropFirstWord("1850"), "");
    EXPECT_EQ(DropFirstWord(""), "");

    // The century rule does not reach back before the Gregorian reform: 1500 is a leap year
    // although it is divisible by 100 and not by 400, while 1700 is none. Negative years go by
    // their absolute value, so -4 counts like 4.
    const struct {
        int year;
        bool leap;
    } leaps[] = {{1500, true}, {1700, false}, {1600, true}, {2000, true}, {2023, false}, {4, true}, {-4, true}};
    for (const auto& c : leaps)
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;

    // The limit depends on the calendar: 29.2.1700 exists in calendar 1, where each fourth year is
    // a leap year, but not in calendar 0. The sign of a day is ignored, so -30 February is too
    // long. Month 0 sets no limit, while a month past the last one is beyond even with day 0. The
    // 13th French month has 6 days in year 3. Calendar 4 lets even 40.13.753 pass.
    const struct {
        int day, month, year, calendar;
        bool beyond;
    } days[] = {
        {29, 2, 1900, 0, true},  {29, 2, 1500, 0, false}, {31, 4, 2000, 0, true},  {0, 13, 2000, 0, true},
        {31, 0, 2000, 0, false}, {-30, 2, 2000, 0, true}, {29, 2, 1700, 1, false}, {29, 2, 1700, 0, true},
        {30, 13, 5600, 2, true}, {29, 13, 5600, 2, false}, {30, 1, 5600, 2, false}, {1, 14, 5600, 2, true},
        {31, 1, 12, 3, true},    {30, 12, 12, 3, false},  {6, 13, 3, 3, false},    {7, 13, 3, 3, true},
        {40, 13, 753, 4, false},
    };
    for (const auto& c : days)
        EXPECT_EQ(IsDayBeyondMonth(c.day, c.month, c.year, c.calendar), c.beyond)
            << c.day << "." << c.month << "." << c.year << " calendar " << c.calendar;

    EXPECT_EQ(CalendarOfDate("@#DJULIAN@ 5 MAR 1700"), kCalendarJulian);
    // The escape is found behind a keyword as well, and a held text without one counts as
    // Gregorian.
    EXPECT_EQ(CalendarOfDate("abt. @#DHEBREW@ 01.13.5600"), kCalendarHebrew);
    EXPECT_EQ(CalendarOfDate("@#DFRENCH R@ 01.01.0012"), kCalendarFrench);
    EXPECT_EQ(CalendarOfDate("05.03.1700"), kCalendarGregorian);
}

TEST(DateDisplay, ShownFormOfStoredValues)
{
    // A value is converted as a whole or left alone: BET 1900 AND MAR stays as stored because its
    // second date has no year. ABT. with a dot is no GEDCOM keyword and stays too. The year is
    // padded to four places only beside a day, so MAR 0900 gives 03.900 and 5 MAR 0900 gives
    // 05.03.0900. The Roman date keeps its text, since its month has no number to show.
    const struct {
        const char* pattern;
        char16_t separator;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"dd.MM.yyyy", u'.', "", ""},
        {"dd.MM.yyyy", u'.', "   ", ""},
        {"dd.MM.yyyy", u'.', "5 MAR 1900", "05.03.1900"},
        {"d.M.yy", u'.', "5 MAR 1900", "5.3.1900"},  // the century stays
        {"d.M.yy", u'.', "30 FEB 1900", "30.02.1900"},
        {"dd.MM.yyyy", u'.', "MAR 1900", "03.1900"},
        {"yyyy.MM.dd", u'.', "MAR 1900", "1900.03"},
        {"yyyy.MM.dd.", u'.', "5 MAR 1900", "1900.03.05."},
        {"dd.MM.yyyy", u'.', "1900", "1900"},
        {"dd.MM.yyyy", u'.', "MAR 0900", "03.900"},
        {"dd.MM.yyyy", u'.', "5 MAR 0900", "05.03.0900"},
        {"MM/dd/yyyy", u'/', "5 MAR 1900", "03/05/1900"},
        {"dd.MM.yyyy", u'.', "Abt 1900", "abt. 1900"},
        {"dd.MM.yyyy", u'.', "ABT 1900", "abt. 1900"},
        {"dd.MM.yyyy", u'.', "ABT. 1900", "ABT. 1900"},
        {"dd.MM.yyyy", u'.', "BET 1900 AND 1910", "bet. 1900 and 1910"},
        {"dd.MM.yyyy", u'.', "BET 1900", "BET 1900"},
        {"dd.MM.yyyy", u'.', "BET 1900 AND MAR", "BET 1900 AND MAR"},
        {"dd.MM.yyyy", u'.', "FROM 1900", "from 1900"},
        {"dd.MM.yyyy", u'.', "FROM 1900 TO 1910", "from 1900 to 1910"},
        {"dd.MM.yyyy", u'.', "TO 1910", "to 1910"},
        {"dd.MM.yyyy", u'.', "INT 1900 (letter)", "int. 1900 (letter)"},
        {"dd.MM.yyyy", u'.', "INT 1900", "INT 1900"},
        {"dd.MM.yyyy", u'.', "@#DJULIAN@ 5 MAR 1700", "@#DJULIAN@ 05.03.1700"},
        {"dd.MM.yyyy", u'.', "@#DGREGORIAN@ 5 MAR 1700", "@#DGREGORIAN@ 05.03.1700"},
        {"dd.MM.yyyy", u'.', "@#DHEBREW@ 1 ELL 5760", "@#DHEBREW@ 01.13.5760"},
        {"dd.MM.yyyy", u'.', "@#DROMAN@ 5 X 1700", "@#DROMAN@ 5 X 1700"},
        {"dd.MM.yyyy", u'.', "CANCELLED", "Cancelled"},
        {"dd.MM.yyyy", u'.', "Cancelled", "Cancelled"},
        {"dd.MM.yyyy", u'.', "STILLBORN", "STILLBORN"},
        {"dd.MM.yyyy", u'.', "12   MAR 1850", "12.03.1850"},
        {"dd.MM.yyyy", u'.', "\t5 MAR\t1900 ", "05.03.1900"},
        {"dd.MM.yyyy", u'.', "(unknown)", "unknown"},
        {"dd.MM.yyyy", u'.', "(5 MAR 1900)", "(5 MAR 1900)"},
        {"dd.MM.yyyy", u'.', "1 JAN 1699/00", "1 JAN 1699/00"},
        {"dd.MM.yyyy", u'.', "44 B.C.", "44 B.C."},
        {"dd.MM.yyyy", u'.', "5 MAR 0", "5 MAR 0"},
    };
    for (const auto& c : cases) {
        // No language is given, so the scope takes 1033 and the keywords come out in English.
        test::DateScope scope(QString::fromLatin1(c.pattern), QChar(c.separator));
        EXPECT_EQ(GedcomDateToDisplay(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
            << c.pattern << ": " << c.stored;
    }
}

// Dual dates are held as stored (the held form has no alternative years);
// lists and choices show them in the program date format all the same.
TEST(DateDisplay, DualDatesShownInTheProgramFormat)
{
    // A slash alone does not make a dual year: 03/1900 under MM/yyyy is month and year and must
    // stay. With a slash pattern both meanings meet in one text, as in 03/08/1137/1138, where the
    // last slash belongs to the year. The calendar escape turns into a name behind the date.
    const struct {
        const char* pattern;
        char16_t separator;
        int langId;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"dd.MM.yyyy", u'.', 1033, "8 MAR 1137/1138", "08.03.1137/1138"},
        {"dd.MM.yyyy", u'.', 1033, "1 JAN 1699/00", "01.01.1699/00"},
        {"MM/dd/yyyy", u'/', 1033, "8 MAR 1137/1138", "03/08/1137/1138"},
        {"dd.MM.yyyy", u'.', 1033, "ABT    1103/1104", "abt. 1103/1104"},
        {"dd.MM.yyyy", u'.', 1031, "ABT 1103/1104", "ca. 1103/1104"},
        {"dd.MM.yyyy", u'.', 1033, "BET 1130/1131 AND 1140", "bet. 1130/1131 and 1140"},
        {"dd.MM.yyyy", u'.', 1033, "MAR 800/801", "03.800/801"},
        {"dd.MM.yyyy", u'.', 1033, "@#DJULIAN@ 1 JAN 1699/00", "01.01.1699/00 (Julian)"},
        // what is no dual date stays as it is
        {"dd.MM.yyyy", u'.', 1033, "05.03.1900", "05.03.1900"},
        {"MM/dd/yyyy", u'/', 1033, "03/05/1900", "03/05/1900"},
        {"MM/yyyy", u'/', 1033, "03/1900", "03/1900"},
        {"dd.MM.yyyy", u'.', 1033, "about 1137/1138 or so", "about 1137/1138 or so"},
        {"dd.MM.yyyy", u'.', 1033, "1137/1138", "1137/1138"},
    };
    for (const auto& c : cases) {
        test::DateScope scope(QString::fromLatin1(c.pattern), QChar(c.separator), c.langId);
        // ShownDateText works on the held form, so the stored text has to pass through
        // GedcomDateToDisplay first.
        const QString held = GedcomDateToDisplay(QString::fromUtf8(c.stored));
        QString shown = QString::fromUtf8(c.shown);
        // The calendar name is looked up through DateText, so the case holds whatever wording that
        // returns. Rows without the bracketed name are not touched.
        shown.replace(QStringLiteral("(Julian)"), u'(' + DateText(QStringLiteral("CalendarJulian")) + u')');
        EXPECT_EQ(ShownDateText(held), shown) << c.pattern << ": " << c.stored;
    }
}

TEST(DateFormat, PatternsAndParts)
{
    // Single letters are doubled, yy grows to yyyy and MMM shrinks to MM. In d MMM yyyy the blanks
    // become the given separator. A closing dot is kept, and TT.MM.JJJJ passes unchanged.
    const struct {
        const char* pattern;
        char16_t separator;
        const char* normalized;
    } patterns[] = {
        {"d/M/yy", u'/', "dd/MM/yyyy"},
        {"M/d/yyyy", u'/', "MM/dd/yyyy"},
        {"dd.MM.yy", u'.', "dd.MM.yyyy"},
        // Blanks after the separator are part of it: day and month keep their places.
        {"yyyy. MM. dd.", u'.', "yyyy.MM.dd."},
        {"TT.MM.JJJJ", u'.', "TT.MM.JJJJ"},
        {"d MMM yyyy", u'.', "dd.MM.yyyy"},
    };
    for (const auto& c : patterns)
        EXPECT_EQ(NormalizeDateFormatPattern(QString::fromLatin1(c.pattern), QChar(c.separator)), c.normalized)
            << c.pattern;

    // An empty text has no parts, but otherwise empty parts count: the closing dot in dd.MM.yyyy.
    // makes a fourth one, and a..b has three.
    EXPECT_EQ(CountDelimitedParts("", u'.'), 0);
    EXPECT_EQ(CountDelimitedParts("dd.MM.yyyy", u'.'), 3);
    EXPECT_EQ(CountDelimitedParts("dd.MM.yyyy.", u'.'), 4);
    EXPECT_EQ(CountDelimitedParts("a..b", u'.'), 3);

    // Formatting numbers needs pattern and separator but no keywords, so the plain settings scope
    // is enough here.
    ScopedDateSettings scope("dd.MM.yyyy", u'.');
    EXPECT_EQ(FormatDateParts(1900, 3, 5), "05.03.1900");
    // The arguments run year, month, day. A part that is 0 is left out, but the separator behind
    // the part before it stays: without a year the text ends in a dot.
    EXPECT_EQ(FormatDateParts(0, 3, 5), "05.03.");
    EXPECT_EQ(FormatDateParts(1900, 0, 5), "05.1900");
    EXPECT_EQ(FormatDateParts(1900, 0, 0), "1900");
    EXPECT_EQ(FormatDateParts(45, 3, 5), "05.03.0045");
    // Digits as Qt writes numbers: unpadded, two places, four-place years
    // (longer ones whole); a negative value keeps its sign in front.
    const struct {
        int year, month, day;
        const char* pattern;
        const char* text;
    } formats[] = {
        {1900, 3, 5, "d.M.yyyy", "5.3.1900"},      {2026, 12, 31, "dd/MM/yyyy", "31-12-2026"},
        {7, 10, 9, "yyyy-MM-dd", "0007-10-09"},    {12345, 1, 1, "dd.MM.yyyy", "01.01.12345"},
        {0, 0, 0, "dd.MM.yyyy", "00.00.0000"},     {-5, -3, -1, "d.MM.yyyy", "-1.0-3.-005"},
        {1850, 111, 100, "M d yy", "111 100 1850"},
    };
    // The separator passed in replaces a slash in the pattern, so dd/MM/yyyy gives 31-12-2026,
    // while dots and blanks stand for themselves. Unlike FormatDateParts, this function writes
    // zero parts out, as in 00.00.0000.
    for (const auto& f : formats)
        EXPECT_EQ(FormatDateByPattern(f.year, f.month, f.day, QString::fromLatin1(f.pattern), u'-'), f.text)
            << f.pattern;

    // A two-digit year is moved into a century near today: 80 becomes 1980 and 75 becomes 2075.
    // Written as 0075 it stays the year 75. Without a year the current one, 2026, is filled in. A
    // lone year, text behind the date and a day the month does not have are refused.
    const struct {
        const char* text;
        const char* pattern;
        bool ok;
        int day, month, year;
    } reads[] = {
        {"12.03.1850", "dd.MM.yyyy", true, 12, 3, 1850},
        {"3/12/1850", "M/d/yyyy", true, 12, 3, 1850},
        {"1850.03.12.", "yyyy.MM.dd.", true, 12, 3, 1850},
        {"12.3.80", "d.M.yy", true, 12, 3, 1980},
        {"12.3.75", "d.M.yy", true, 12, 3, 2075},
        {"12.3.0075", "d.M.yy", true, 12, 3, 75},
        {"12.3", "dd.MM.yyyy", true, 12, 3, 2026},
        {"30.02.1900", "dd.MM.yyyy", false, 0, 0, 0},
        {"12.03.1850 x", "dd.MM.yyyy", false, 0, 0, 0},
        {"1850", "dd.MM.yyyy", false, 0, 0, 0},
    };
    for (const auto& c : reads) {
        int d = 0, m = 0, y = 0;
        const QString pattern = QString::fromLatin1(c.pattern);
        // The separator is taken from the pattern; the patterns above use either a slash or a dot.
        const QChar sep = pattern.contains(u'/') ? QChar(u'/') : QChar(u'.');
        EXPECT_EQ(TryStrToDate(QString::fromLatin1(c.text), pattern, sep, d, m, y), c.ok) << c.text;
        // After a refused text the three parts are not looked at, so callers cannot rely on what
        // they hold then.
        if (c.ok) {
            EXPECT_EQ(QList<int>({d, m, y}), QList<int>({c.day, c.month, c.year})) << c.text;
        }
    }
}

TEST(DateValues, DateWordsCompareAsQtIgnoringCase)
{
    // The ASCII shortcut of the word compare gives Qt's own answer.
    const struct {
        // The pairs @ and `, [ and { lie 32 apart just like upper and lower case letters, so a
        // shortcut that merely ignores that bit would wrongly match them. The Kelvin sign and the
        // long s fold to the plain ASCII letters k and s, so one ASCII side does not settle the
        // answer. The ß is not expanded to SS, and the last row but one needs surrogate pairs.
        const char16_t* a;
        const char16_t* b;
        bool same;
    } cases[] = {
        {u"MAR", u"mar", true},   {u"MÄR", u"mär", true},    {u"MAR", u"MARS", false},  {u"@", u"`", false},
        {u"[", u"{", false},      {u"A1", u"a1", true},      {u"", u"", true},          {u"B.C.", u"b.c.", true},
        {u"k", u"\u212A", true},  {u"s", u"\u017F", true},   {u"ß", u"SS", false},      {u"JAN", u"JAM", false},
        {u"\U00010400", u"\U00010428", true},                {u"AB\u00C4", u"ab\u00E4", true},
    };
    for (const auto& c : cases) {
        const QStringView a(c.a), b(c.b);
        EXPECT_EQ(datewords::Same(a, b), c.same) << a.toString().toStdString() << " " << b.toString().toStdString();
        // The table fixes the expected answers, and this line ties them to Qt: Same must agree
        // with a case-insensitive compare for each pair.
        EXPECT_EQ(datewords::Same(a, b), a.compare(b, Qt::CaseInsensitive) == 0) << a.toString().toStdString();
    }
}
