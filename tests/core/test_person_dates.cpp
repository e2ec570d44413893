// Date texts: lenient splitting of typed and stored dates into day, month
// and year, their sort numbers and the year part as text.

#include "dates/DateFormat.h"
#include "dates/LenientDates.h"

#include <QString>
#include <gtest/gtest.h>

namespace wzk {
namespace {

// Checks how date texts are split into day, month and year, and how sort numbers and year texts
// are taken from them. Each test sets the program's date format and separator first, because the
// same digits are read differently under another format. A part of 0 means that none was found,
// and a negative part marks a number that was found but not read cleanly.
TEST(DateTexts, SplittingIntoParts)
{
    ScopedDateSettings format(QStringLiteral("dd.MM.yyyy"), u'.');
    struct Case {
        const char* text;
        bool digitsOnly;
        int day, month, year;
    };
    const Case cases[] = {
        {"", false, 0, 0, 0},
        {"12.03.1850", false, 12, 3, 1850},
        {"12.03.1850", true, 12, 3, 1850},
        {"?.03.1850", false, 0, 3, 1850},
        {"03.1850", false, 0, 3, 1850},
        {"1850.03", false, 0, 3, 1850},
        {"ca. 1850", false, 0, 0, -1850},
        {"1850?", false, 0, 0, 1850},
        {"18??", false, 0, 0, -1800},
        {"45", false, 0, 0, 45},
        {"ca. 45", false, 0, 0, 0},
        {"01850", false, 0, 0, 1850},
        {"32.13.1850", false, -32, -13, 1850},
        {"1850-1860", false, 0, 0, 1850},
        {"1850-1860", true, 0, 0, -1860},
        {"12.03.1850 Berlin", false, 12, 3, 1850},
        {"x.12.1850", false, 0, 12, 1850},
        {"Mai 12.03.1850", false, -12, 3, 1850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at 9 shows that the parser writes zeros itself and does not leave the arguments
        // as they were.
        int d = 9, m = 9, y = 9;
        ParseDateParts(QString::fromUtf8(c.text), d, m, y, c.digitsOnly);
        EXPECT_EQ(d, c.day);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(y, c.year);
    }
}

TEST(DateTexts, SortNumbersAndYears)
{
    ScopedDateSettings format(QStringLiteral("dd.MM.yyyy"), u'.');
    struct Case {
        const char* text;
        int sortNumber;
        const char* year;
    };
    // The sort number is year times 416 plus month times 32 plus day: 1850 gives 769600, and 12
    // March adds 96 and 12 for 769708. A doubtful year sorts like a certain one, and a date
    // without a year still gets 108.
    const Case cases[] = {
        {"", 0, ""},
        {"1850", 769600, "1850"},
        {"12.03.1850", 769708, "1850"},
        {"ca. 1850", 769600, "1850"},
        {"18??", 748800, "18??"},
        {"ABT 1850", 769600, "1850"},
        {"1850/51", 0, "1850"},  // a slash is no separator here: "51" is too short for a year
        {"12.03.", 108, ""},
        {"Berlin", 0, "Berlin"},
        {"x", 0, "x"},
        {"about 18??", 748800, "18??"},
        {"Köln 1850", 769600, "1850"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateSortNumber(QString::fromUtf8(c.text)), c.sortNumber);
        EXPECT_EQ(YearOfDateText(QString::fromUtf8(c.text)), QString::fromUtf8(c.year));
    }
    EXPECT_EQ(LastFourDateChars(u"about 18??"), "18??");
    // A text with fewer than four characters gives a question mark.
    EXPECT_EQ(LastFourDateChars(u"no"), "?");
    EXPECT_EQ(TrimAnsi(u"\t 1850 \r\n"), "1850");
}

TEST(DateTexts, TheProgramDateFormatOrdersTheParts)
{
    ScopedDateSettings format(QStringLiteral("MM/dd/yyyy"), u'/');
    int d = 0, m = 0, y = 0;
    // Month comes first in this format, so 03 is the month and 12 the day.
    ParseDate(QStringLiteral("03/12/1850"), d, m, y);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 1850);
    ParseDate(QStringLiteral("?/12/1850"), d, m, y);  // read from the end, by the format's letters
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 12);
    EXPECT_EQ(YearOfDateText(QStringLiteral("03/12/1850")), "1850");
}

}  // namespace
}  // namespace wzk
