/*
 * Checks text helpers for file names, number formatting, output cleaning and merging, mostly by
 * running tables of inputs against exact results. Each table row goes through the helpers
 * directly, and a mismatch prints its input so the failing row can be found. The calls are
 * independent apart from FormatIntGrouped, which follows the process-wide default locale.
 */
#include "base/FileNames.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

TEST(FileNames, ValidFileNames)
{
    struct Case {
        QString text, name, title, underscored;
    };
    // Forbidden characters go first, then the gap closes: "Meier / Müller" loses the slash and its
    // two spaces become one. The title form also drops full stops, and the underscored form turns
    // the remaining spaces into "_".
    const Case cases[] = {
        {u"Family: who? "_s, u"Family who"_s, u"Family who"_s, u"Family_who"_s},
        {u"?*/\\\"<>|:"_s, QString(), QString(), QString()},
        {u"The \"Old\" House"_s, u"The Old House"_s, u"The Old House"_s, u"The Old House"_s.replace(u' ', u'_')},
        {u"St. Marien u. Co."_s, u"St. Marien u. Co."_s, u"St Marien u Co"_s, u"St._Marien_u._Co."_s},
        {u"Meier / Müller"_s, u"Meier Müller"_s, u"Meier Müller"_s, u"Meier_Müller"_s},
        {u"\ta\x01" "b "_s, u"a\x01" "b"_s, u"a\x01" "b"_s, u"a\x01" "b"_s},  // other controls stay inside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeValidFileName(c.text), c.name) << c.text.toStdString();
        EXPECT_EQ(MakeValidFileTitle(c.text), c.title) << c.text.toStdString();
        EXPECT_EQ(MakeValidFileNameUnderscored(c.text), c.underscored) << c.text.toStdString();
    }
    EXPECT_EQ(MakeAsciiLowerName(u"Müller"_s), u"m_ller"_s);
    // The letter beyond U+FFFF is two UTF-16 units, so it yields two underscores, while U+007F
    // passes as ASCII.
    EXPECT_EQ(MakeAsciiLowerName(u"A\U0001D49C\x7F"_s), u"a__\x7F"_s);
}

TEST(FileNames, NumbersAsText)
{
    struct Roman {
        int n;
        QString text;
    };
    // Brackets scale the M: 40000 is four (M) of 10000, and 2500000 is two {M} of a million plus
    // five [M] of 100000. Zero and negatives give an empty text.
    for (const Roman& c : {Roman{1994, u"MCMXCIV"_s}, Roman{0, QString()}, Roman{-5, QString()}, Roman{4, u"IV"_s},
                           Roman{4000, u"MMMM"_s}, Roman{40000, u"(M)(M)(M)(M)"_s},
                           Roman{2500000, u"{M}{M}[M][M][M][M][M]"_s}})
        EXPECT_EQ(IntToRoman(c.n), c.text) << c.n;

    struct Large {
        qint64 n;
        QString text;
    };
    // Grouping starts at 10000, and negative numbers stay ungrouped.
    for (const Large& c : {Large{9999, u"9999"_s}, Large{10000, u"10 000"_s}, Large{1234567, u"1 234 567"_s},
                           Large{-12345, u"-12345"_s}, Large{0, u"0"_s}})
        EXPECT_EQ(FormatLargeNumber(c.n), c.text) << c.n;
    EXPECT_EQ(FormatNumberGrouped(123456, u'.'), u"123.456"_s);

    EXPECT_EQ(FormatIntGrouped(1234567), u"1,234,567"_s);
    // The comma result above must be checked before this switch, since the separator comes from
    // the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatIntGrouped(1234567), u"1.234.567"_s);
    EXPECT_EQ(FormatIntGrouped(-1234), u"-1.234"_s);
}

TEST(FileNames, CleaningForOutput)
{
    EXPECT_EQ(ControlCharsToSpaces(u"a\tb\nc\rd\x05" "e\x7F"_s), u"a\tb\nc\rd e "_s);
    EXPECT_EQ(RemoveMarkupControls(u"\x01Name\x02 \x05" "Call\x06\x07"_s), u"Name Call\x07"_s);
    EXPECT_EQ(DoubleBackslashes(u"a\\b"_s), u"a\\\\b"_s);
    EXPECT_EQ(StripLeadingZeros(u"007"_s), u"7"_s);
    EXPECT_EQ(StripLeadingZeros(u"000"_s), QString());
    EXPECT_EQ(StripXrefAts(u"@I12@"_s), u"I12"_s);
    EXPECT_EQ(StripXrefAts(u"@@"_s), u"@@"_s);
    EXPECT_EQ(StripXrefAts(u"@I1"_s), u"I1"_s);
}

TEST(FileNames, MergeRules)
{
    struct Case {
        QString first, second, expected;
    };
    // A known sex beats "u", while two different known ones give "U".
    for (const Case& c : {Case{u"m"_s, QString(), u"m"_s}, Case{QString(), u"f"_s, u"f"_s}, Case{u"u"_s, u"f"_s, u"F"_s},
                          Case{u"M"_s, u"F"_s, u"U"_s}, Case{u"male"_s, u"M"_s, u"M"_s}, Case{u"F"_s, u"u"_s, u"F"_s}})
        EXPECT_EQ(MergeSexCodes(c.first, c.second), c.expected) << c.first.toStdString() << c.second.toStdString();

    // Text that is no number counts as -1, so two such texts give "-1".
    for (const Case& c : {Case{u"x"_s, u"y"_s, u"-1"_s}, Case{u"3"_s, u"x"_s, u"3"_s}, Case{u"x"_s, u"4"_s, u"4"_s},
                          Case{u"3"_s, u"7"_s, u"7"_s}, Case{u"-1"_s, u"5"_s, u"5"_s}, Case{u"9"_s, u"2"_s, u"9"_s}})
        EXPECT_EQ(MaxNumberText(c.first, c.second), c.expected) << c.first.toStdString() << c.second.toStdString();
}
