/*
 * Checks text comparison and case mapping against tables of expected results, covering exact,
 * locale-aware and ASCII-only rules. Equality, sort keys and the collator are also checked against
 * each other, so that a shortcut cannot drift from the full comparison. The default locale is
 * shared by the whole process: one test switches it to Swedish and leaves US English behind for
 * whatever runs next.
 */
#include "base/TextCompare.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

TEST(TextCompare, ThreeKindsKeptApart)
{
    // The comparisons must return exactly -1, 0 or 1, since EXPECT_EQ matches the value and not
    // just its sign.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int exact, localeNoCase, localeCase, asciiNoCase;
    };
    // Digits are compared one by one, not as numbers: "@I10@" comes before "@I2@" because "1"
    // sorts before "2".
    const Case cases[] = {
        {u"abc", u"abc", 0, 0, 0, 0},
        {u"INDI", u"indi", -1, 0, 1, 0},        // upper-case sorts after lower-case when case counts
        {u"Müller", u"MÜLLER", 1, 0, -1, 1},     // locale folds ü/Ü; ASCII folding does not
        {u"Muller", u"Müller", -1, -1, -1, -1},  // accents still count when case is ignored
        {u"@I10@", u"@I2@", -1, -1, -1, -1},
        {u"b", u"A", 1, 1, 1, 1},                // locale and ASCII folding: a < b
        {u"Zebra", u"apple", -1, 1, 1, 1},       // exact: "Z" < "a" by code unit
        {u"ab", u"abc", -1, -1, -1, -1},
        {u"", u"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(CompareExact(a, b), c.exact) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(CompareLocaleNoCase(a, b), c.localeNoCase) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(CompareLocaleCase(a, b), c.localeCase) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(CompareAsciiNoCase(a, b), c.asciiNoCase) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(CompareTexts(a, b, TextCompareKind::LocaleNoCase), c.localeNoCase);
        // Swapping the arguments must flip the sign, or sorting with this comparison would be
        // inconsistent.
        EXPECT_EQ(CompareLocaleNoCase(b, a), -c.localeNoCase);
    }
    EXPECT_TRUE(SameAsciiNoCase(u"photo.JPG"_s, u"PHOTO.jpg"_s));
    EXPECT_FALSE(SameAsciiNoCase(u"ä.jpg"_s, u"Ä.jpg"_s));
    EXPECT_TRUE(SameLocaleNoCase(u"ä.jpg"_s, u"Ä.jpg"_s));
}

TEST(TextCompare, PlainAsciiEqualityAgreesWithTheCollator)
{
    // The folded fast path must answer as the collator would.
    const QString texts[] = {u"INDI"_s, u"indi"_s, u"Indi "_s, u"@I1@"_s, u"@i1@"_s, u"a-b"_s, u"ab"_s,
                             u"a b"_s,  u"A.B"_s,  u"~x"_s,    u"_x"_s,   u""_s,    u"iNdI"_s};
    // All 169 ordered pairs are tried. The expected value comes from the collator itself, so its
    // treatment of punctuation and blanks need not be written down here.
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(SameLocaleNoCase(a, b), LocaleCollator(Qt::CaseInsensitive).compare(a, b) == 0)
                << a.toStdString() << " / " << b.toStdString();
    EXPECT_TRUE(SameLocaleNoCase(QStringView(u"Hamburg"), QStringView(u"HAMBURG")));
}

TEST(TextCompare, CollatorFollowsTheDefaultLocale)
{
    // Swedish sorts "ä" after "z"; English sorts it with "a".
    EXPECT_EQ(CompareLocaleNoCase(u"ä"_s, u"z"_s), -1);
    // The comparison above has already run under the old locale, so a collator kept from then
    // would still answer -1 below.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(CompareLocaleNoCase(u"ä"_s, u"z"_s), 1);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(CompareLocaleNoCase(u"ä"_s, u"z"_s), -1);
}

TEST(TextCompare, SortKeysOrderLikeTheCollator)
{
    const QString texts[] = {u"Zander"_s, u"äpfel"_s, u"apfel"_s, u"@I10@"_s, u"@I2@"_s, u"Bach"_s};
    for (const QString& a : texts)
        for (const QString& b : texts) {
            // Only the sign of a key comparison has meaning, so it is reduced to -1, 0 or 1 before
            // it is matched.
            const int byKey = LocaleSortKey(a).compare(LocaleSortKey(b));
            EXPECT_EQ((byKey > 0) - (byKey < 0), CompareLocaleNoCase(a, b)) << a.toStdString() << b.toStdString();
        }
}

TEST(TextCompare, CaseMappingKeepsLength)
{
    struct Case {
        const char16_t* in;
        const char16_t* upper;
        const char16_t* lower;
        const char16_t* asciiUpper;
    };
    // Lengths count UTF-16 units: "Straße" stays at 6, where "STRASSE" would have 7, and U+1D49C
    // takes two units that must pass through unchanged.
    const Case cases[] = {
        {u"Straße", u"STRAßE", u"straße", u"STRAßE"},  // no "SS": positions stay valid
        {u"Müller", u"MÜLLER", u"müller", u"MüLLER"},
        {u"\U0001D49C x", u"\U0001D49C X", u"\U0001D49C x", u"\U0001D49C X"},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(LocaleUpperCase(in), QString::fromUtf16(c.upper));
        EXPECT_EQ(LocaleLowerCase(in), QString::fromUtf16(c.lower));
        EXPECT_EQ(AsciiUpperCase(in), QString::fromUtf16(c.asciiUpper));
        EXPECT_EQ(LocaleUpperCase(in).size(), in.size());
    }
}
