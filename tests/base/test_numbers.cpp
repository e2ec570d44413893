/*
 * Pins down how small text helpers treat odd input: number parsing that falls back to a given
 * value, digit and letter tests, and changes of letter case. Most cases are tables of input and
 * expected result run through one loop. Some results depend on state outside the call: the default
 * locale, the date settings with their separator, and the global DataModified flag, so the tests
 * set these before they check.
 */
#include "dates/DateFormat.h"
#include "base/Numbers.h"
#include "core/PersonList.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

// Comma and point both work as the decimal separator whatever the locale. Text with both, such as
// "1.234,5", is not read as a grouped number but gives the fallback 7, as do empty text and
// letters.
TEST(Numbers, LenientFloatUnderBothDecimalSeparators)
{
    struct Case {
        QString text;
        double expected;
    };
    const Case cases[] = {
        {u" 2.5 "_s, 2.5}, {u"2,5"_s, 2.5}, {u"-0.75"_s, -0.75}, {QString(), 7.0}, {u"1.234,5"_s, 7.0}, {u"x"_s, 7.0},
    };
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(StrToFloatLenient(c.text, 7), c.expected) << c.text.toStdString() << " " << locale.name().toStdString();
    }
}

TEST(Numbers, IntegersAndBits)
{
    // The second argument is both the lower limit and the result for text that is no number.
    EXPECT_EQ(StrToIntMin(u"3"_s, 5), 5);
    EXPECT_EQ(StrToIntMin(u" 7 "_s, 5), 7);
    EXPECT_EQ(StrToIntMin(u"a"_s, 5), 5);
    EXPECT_EQ(GetLeadingNumber(u"150%"_s), 150);
    EXPECT_EQ(GetLeadingNumber(u"%"_s), 0);
    EXPECT_EQ(GetLeadingNumber(QString()), 0);
    // A number too large for an int stops at INT_MAX instead of wrapping.
    EXPECT_EQ(GetLeadingNumber(u"99999999999"_s), INT_MAX);
    EXPECT_EQ(KeepDigits(u"RIN:42"_s), u"42"_s);
    EXPECT_EQ(KeepDigits(u"abc"_s), QString());

    struct Pow {
        int n;
        qint64 expected;
    };
    // Exponents below zero give 1. At 63 the single bit is the sign bit, hence the smallest
    // qint64, and from 64 on the bit is shifted out and the result is 0.
    for (const Pow& c : {Pow{0, 1}, Pow{-3, 1}, Pow{10, 1024}, Pow{62, 4611686018427387904LL},
                         Pow{63, std::numeric_limits<qint64>::min()}, Pow{64, 0}, Pow{70, 0}})
        EXPECT_EQ(PowerOfTwo(c.n), c.expected) << c.n;

    EXPECT_EQ(SwapRedBlue(0x00123456u), 0x00563412u);
    // The top byte is dropped, not carried over.
    EXPECT_EQ(SwapRedBlue(0xFF123456u), 0x00563412u);
}

TEST(Numbers, CharacterTests)
{
    struct Case {
        QString text;
        bool digitsOnly, allLetters;
    };
    // Empty text fails the digit test but passes the letter test. Both accept ASCII only, so the
    // superscript two and "ü" fail.
    const Case cases[] = {
        {QString(), false, true},  {u"1900"_s, true, false}, {u"19 00"_s, false, false},
        {u"2²"_s, false, false},   {u"Muller"_s, false, true}, {u"Müller"_s, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDigitsOnly(c.text), c.digitsOnly) << c.text.toStdString();
        EXPECT_EQ(IsAllLetters(c.text), c.allLetters) << c.text.toStdString();
    }
    {
        ScopedDateSettings dotted(u"dd.MM.yyyy"_s, u'.');
        EXPECT_TRUE(IsDigitsOrDateSeparators(QString()));
        EXPECT_TRUE(IsDigitsOrDateSeparators(u"12.05.1900"_s));
        EXPECT_FALSE(IsDigitsOrDateSeparators(u"12.05.1900 "_s));
    }
    {
        ScopedDateSettings slashed(u"MM/dd/yyyy"_s, u'/');
        EXPECT_FALSE(IsDigitsOrDateSeparators(u"12.05.1900"_s));
        EXPECT_TRUE(IsDigitsOrDateSeparators(u"12/05/1900"_s));
    }

    EXPECT_EQ(GetFirstLetterOr(u"_LOC"_s, u"X"_s), u"L"_s);
    EXPECT_EQ(GetFirstLetterOr(u"123"_s, u"X"_s), u"X"_s);
    EXPECT_EQ(CountLeadingXs(u"@XXI12@"_s), 2);
    EXPECT_EQ(CountLeadingXs(u"XX"_s), 2);
    EXPECT_EQ(CountLeadingXs(u"xx"_s), 0);
    EXPECT_EQ(CountLeadingXs(QString()), 0);
}

TEST(Numbers, CapitalizeWordsMarksDataOnlyWhenItChangesSomething)
{
    struct Case {
        QString text, expected;
        bool marks;
    };
    // A letter starts a word when the character before it sorts below "A", which covers spaces,
    // hyphens, apostrophes and digits: "2te" becomes "2Te".
    const Case cases[] = {
        {u"RIRO-MARIA"_s, u"Riro-Maria"_s, true},
        {u"Riro-Maria"_s, u"Riro-Maria"_s, false},
        {QString(), QString(), false},
        {u"o'brien-smith"_s, u"O'Brien-Smith"_s, true},
        {u"van der berg"_s, u"Van Der Berg"_s, true},
        {u"ÜBER_ALL [x]"_s, u"Über_all [x]"_s, true},  // "_" and "[" are not below "A"
        {u"2te ehe"_s, u"2Te Ehe"_s, true},
    };
    for (const auto& c : cases) {
        // The flag is global and would stay set from the case before, so the unchanged texts could
        // not be checked without this.
        ClearDataModified();
        EXPECT_EQ(CapitalizeWords(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(DataModified, c.marks) << c.text.toStdString();
    }
    ClearDataModified();
}

TEST(Numbers, LetterCase)
{
    EXPECT_EQ(CapitalizeFirst(u"ärger"_s), u"ärger"_s);
    EXPECT_EQ(CapitalizeFirst(u"hans"_s), u"Hans"_s);
    EXPECT_EQ(CapitalizeFirst(QString()), QString());
    EXPECT_EQ(LowerCaseReplaceSlash(u"DD/MM/YYYY"_s, u'.'), u"dd.mm.yyyy"_s);
}
