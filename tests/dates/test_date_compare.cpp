// Date triples: order, full years between dates, and age-value texts.

#include "DateTestSupport.h"

#include "core/Ages.h"
#include "dates/DateCompare.h"

#include <gtest/gtest.h>

using namespace wzk;

// Runs tables of day, month and year numbers through the ordering and year-count functions, and
// age values through their text form. A 0 stands for a part that is not given. The text
// comparisons set a DateScope first, because pattern and keywords are shared settings; the number
// cases run without one.
TEST(DateCompare, LaterOnMagnitudes)
{
    // Parts compare as absolute values from year down to day, and the first difference decides:
    // 0.4.1850 is later than 31.3.1850 by its month. Where a 0 meets a given part first, both
    // answers are false, as for 1.1.1850 against 0.0.1850.
    const struct {
        int d1, m1, y1, d2, m2, y2;
        bool later, laterOrEqual;
    } cases[] = {
        {0, 0, 1851, 31, 12, 1850, true, true},   {1, 1, 1850, 0, 0, 1850, false, false},
        {0, 0, 1850, 1, 1, 1850, false, false},   {0, 0, 0, 1, 1, 1850, false, false},
        {1, 1, 1850, 0, 0, 0, false, false},      {0, 0, 1850, 0, 0, 1850, false, true},
        {5, 3, 1850, 5, 3, 1850, false, true},    {-5, 3, -1850, 4, 3, 1850, true, true},
        {0, 4, 1850, 31, 3, 1850, true, true},    {0, 3, 1850, 31, 3, 1850, false, false},
        {12, 3, 1850, 11, 3, 1850, true, true},   {11, 3, 1850, 12, 3, 1850, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDateLater(c.d1, c.m1, c.y1, c.d2, c.m2, c.y2), c.later)
            << c.d1 << "." << c.m1 << "." << c.y1 << " / " << c.d2 << "." << c.m2 << "." << c.y2;
        EXPECT_EQ(IsDateLaterOrEqual(c.d1, c.m1, c.y1, c.d2, c.m2, c.y2), c.laterOrEqual)
            << c.d1 << "." << c.m1 << "." << c.y1 << " / " << c.d2 << "." << c.m2 << "." << c.y2;
    }
}

TEST(DateCompare, HeldDateTexts)
{
    test::DateScope scope("dd.MM.yyyy", u'.');
    EXPECT_TRUE(IsDateTextLater("1851", "12.03.1850"));
    EXPECT_TRUE(IsDateTextLater("ca. 1851", "1850"));
    EXPECT_FALSE(IsDateTextLater("1850", "12.03.1850"));
    EXPECT_FALSE(IsDateTextLater("12.03.1850", "1850"));
    EXPECT_TRUE(IsGedcomDateLater("13.03.1850", "12.03.1850"));
    EXPECT_FALSE(IsDateTextLater("", "1850"));
}

TEST(DateCompare, FullYearsBetween)
{
    // One year comes off while the anniversary is still ahead: 12.3.1850 to 11.3.1900 gives 49,
    // one day later 50. A missing day or month takes nothing off by itself.
    const struct {
        int d1, m1, y1, d2, m2, y2, years;
    } cases[] = {
        {12, 3, 1850, 11, 3, 1900, 49}, {12, 3, 1850, 12, 3, 1900, 50}, {0, 0, 1850, 1, 1, 1900, 50},
        {12, 3, 1850, 0, 0, 1900, 50},  {12, 3, -1850, 12, 3, 1900, -50}, {12, 3, 1900, 12, 3, 1850, -50},
        {12, 3, 1900, 11, 3, 1950, 49}, {12, 3, 1900, 12, 3, 1950, 50},   {0, 5, 1900, 0, 4, 1950, 49},
        {1, 1, 1900, 1, 1, -1950, -50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YearsBetween(c.d1, c.m1, c.y1, c.d2, c.m2, c.y2), c.years)
            << c.d1 << "." << c.m1 << "." << c.y1 << " / " << c.d2 << "." << c.m2 << "." << c.y2;

    // The expected values are constants, so the clock behind these calls has to stand at 15
    // January 2026, 10:30:00.
    int d = 0, m = 0, y = 0;
    GetTodayDMY(d, m, y);
    EXPECT_EQ(QList<int>({d, m, y}), QList<int>({15, 1, 2026}));
    GetNowHMS(d, m, y);
    EXPECT_EQ(QList<int>({d, m, y}), QList<int>({10, 30, 0}));
}

TEST(Ages, AgeValueTexts)
{
    // A number without a unit counts as years, and INFANT and child become upper limits of 1 and 8
    // years. Text that is not read as an age, such as -5, follows the label unchanged.
    const struct {
        const char* age;
        const char* text;
    } cases[] = {
        {"30y 6m", "AGE: 30 Years, 6 Months"}, {"> 45", "AGE: OlderThan 45 Years"},
        {"INFANT", "AGE: YoungerThan 1 Years"}, {"child", "AGE: YoungerThan 8 Years"},
        {"70-75", "AGE: 70-75 Years"},          {"12d", "AGE: 12 Days"},
        {"-5", "AGE: -5"},                      {"STILLBORN", "AGE: STILLBORN"},
        {"", "AGE: "},                          {" 3w ", "AGE: 3 Weeks"},
        {"< 2Y 3M", "AGE: YoungerThan 2 Years, 3 Months"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAgeText(QString::fromUtf8(c.age)), QString::fromUtf8(c.text)) << c.age;
}
