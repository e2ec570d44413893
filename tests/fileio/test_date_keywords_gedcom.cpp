// Typed and held dates back to GEDCOM values.

#include "../dates/DateTestSupport.h"

#include "dates/DateKeywords.h"

#include <gtest/gtest.h>

using namespace wzk;

TEST(DateKeywordsToGedcom, TypedGermanDates)
{
    test::DateScope scope("dd.MM.yyyy", u'.', 1031);
    // Text that cannot be read in full goes into parentheses, as a GEDCOM date phrase. So "3.1900"
    // gives MAR 1900, but month 0, day 32 or the missing blank in "ca.1900" gives a phrase. A text
    // already in parentheses gets no second pair, and blanks alone give an empty value.
    const struct {
        const char* typed;
        const char* gedcom;
    } cases[] = {
        {"ca. 1900", "ABT 1900"},
        {"3.3.1900", "3 MAR 1900"},
        {"von 1900 bis 1910", "FROM 1900 TO 1910"},
        {"1900 bis 1910", "FROM 1900 TO 1910"},
        {"1900-1910", "FROM 1900 TO 1910"},
        {"1900 – 1910", "FROM 1900 TO 1910"},
        {"-1910", "TO 1910"},
        {"1900-", "FROM 1900"},
        {"zw. 1900 und 1910", "BET 1900 AND 1910"},
        {"@#DJULIAN@ 3.3.1700", "@#DJULIAN@ 3 MAR 1700"},
        // GEDCOM puts the escape after the keyword.
        {"ca. @#DJULIAN@ 1700", "ABT @#DJULIAN@ 1700"},
        {"irgendwann", "(irgendwann)"},
        {"1900-xyz", "(1900-xyz)"},
        {"   ", ""},
        {"ca.1900", "(ca.1900)"},
        {"3.1900", "MAR 1900"},
        {"3..1900", "(3..1900)"},
        {"3.0.1900", "(3.0.1900)"},
        {"1.1.10000", "(1.1.10000)"},
        {"10000", "10000"},
        {"(schon da)", "(schon da)"},
        {"ab 1900", "FROM 1900"},
        {"ca. 12 März 1850", "ABT 12 MAR 1850"},
        {"12 mar 1850", "12 MAR 1850"},
        {"ABT 12.03.1850", "ABT 12 MAR 1850"},
        {"vor 32.01.1850", "(vor 32.01.1850)"},
        {"bis 13.1850", "(bis 13.1850)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateKeywordsToGedcom(QString::fromUtf8(c.typed)), QString::fromUtf8(c.gedcom)) << c.typed;
    // With false as the second argument, the text that gives ABT 1900 above becomes a phrase.
    EXPECT_EQ(DateKeywordsToGedcomEx("ca. 1900", false), "(ca. 1900)");
}

TEST(DateKeywordsToGedcom, NumericDatesFollowThePattern)
{
    // The pattern decides which number is the month: 03/12/1850 is 12 March under MM/dd/yyyy. With
    // a hyphen as separator, 1850-03 is a month, while 1850 - 1860 with blanks is a range. The
    // calendar escape changes the limits: Hebrew month 13 takes day 30 but not 31.
    const struct {
        const char* pattern;
        char16_t separator;
        const char* held;
        const char* gedcom;
    } cases[] = {
        {"MM/dd/yyyy", u'/', "03/12/1850", "12 MAR 1850"},
        {"MM/dd/yyyy", u'/', "03/1850", "MAR 1850"},
        {"yyyy-MM-dd", u'-', "1850-03-12", "12 MAR 1850"},
        {"yyyy-MM-dd", u'-', "1850-03", "MAR 1850"},
        {"yyyy-MM-dd", u'-', "1850 - 1860", "FROM 1850 TO 1860"},
        {"yyyy.MM.dd.", u'.', "1850.03.12.", "12 MAR 1850"},
        {"d.M.yy", u'.', "12.3.1850", "12 MAR 1850"},
        {"dd.MM.yyyy", u'.', "12.03.", "(12.03.)"},
        {"dd.MM.yyyy", u'.', "@#DHEBREW@ 30.13.5600", "@#DHEBREW@ 30 ELL 5600"},
        {"dd.MM.yyyy", u'.', "@#DHEBREW@ 31.13.5600", "(@#DHEBREW@ 31.13.5600)"},
        {"dd.MM.yyyy", u'.', "@#DFRENCH R@ 13.0003", "@#DFRENCH R@ COMP 3"},
    };
    for (const auto& c : cases) {
        // The conversion is passed only the text, so the row's pattern and separator must be in
        // force before the call.
        test::DateScope scope(QString::fromLatin1(c.pattern), QChar(c.separator));
        EXPECT_EQ(DateKeywordsToGedcom(QString::fromUtf8(c.held)), QString::fromUtf8(c.gedcom))
            << c.pattern << ": " << c.held;
    }
}
