// Version texts compare as decimal numbers, in every locale.

#include "base/VersionTexts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

TEST(VersionTexts, CompareAsDecimalNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        bool atLeast;  // a >= b
        bool newer;    // b > a
    } cases[] = {
        {"4.34", "4.4", false, true},    // 4.4 is newer than 4.34
        {"4.34", "4.100", true, false},  // 4.100 reads as 4.1
        {"4.34", "4.34", true, false},
        {"4.3", "4.3.2", true, false},   // 4.3.2 reads as 4.3
        {"6.2", "6.10", true, false},    // 6.10 reads as 6.1
        {"5.1", "6.2", false, true},
        {"4.34", "", true, false},       // empty second text
        {"", "4.34", false, false},      // empty first text
        {"4.34", "beta", false, false},  // no digit
        {"4.34", " 4.4", false, false},  // a leading blank cannot be read
        {"4.34", "4.4 beta", false, true},
        {"4.34", "5.", false, true},
    };
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            EXPECT_EQ(Version::IsVersionAtLeast(c.a, c.b), c.atLeast) << c.a << " / " << c.b;
            EXPECT_EQ(Version::IsVersionNewer(c.a, c.b), c.newer) << c.a << " / " << c.b;
        }
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(Version::IsNewerThanProgramVersion("4.4"));
    EXPECT_FALSE(Version::IsNewerThanProgramVersion("4.100"));
    EXPECT_EQ(Version::GetMajorVersion(), 4);
    EXPECT_EQ(Version::GetMajorVersion("x.1"), -1);
    EXPECT_EQ(Version::GetVersionNumberPart("4.3.2 beta"), "4.3.2");
    EXPECT_EQ(Version::GetLeadingDecimal(" 4.3.2 "), "4.3");
}

}  // namespace
}  // namespace wzk::test
