// Phonetic keys: the built-in rules on ordinary surnames, the single scan of
// one rule, collapsing runs, rule files, and the kept keys of names.

#include "search/Phonem.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

TEST(Phonem, KeysOfSurnames)
{
    struct Row {
        const char* text;
        const char* key;
    };
    const Row rows[] = {
        {"Mayer", "MYR"},   {"Maier", "MYR"},     {"Meyer", "MYR"},   {"Meier", "MYR"},
        {"MAYER", "MYR"},   {"Schmidt", "SHMYD"}, {"Schmitt", "SHMYD"}, {"Müller", "MYLR"},
        {"Mueller", "MYLR"}, {"  müller\t", "MYLR"}, {"Strauß", "SDRAUS"}, {"Strauss", "SDRAUS"},
        {"Fischer", "VYSHR"}, {"Vischer", "VYSHR"}, {"Becker", "BRCR"},  {"Bäcker", "BECR"},
        {"Schulz", "SHULS"}, {"Schultz", "SHULDS"}, {"Hoffmann", "HOVMAM"}, {"Hofmann", "HOVMAM"},
        {"Weber", "VEBR"},   {"Wagner", "VACMR"},  {"Wagener", "VACMR"}, {"Jansen", "YAMSM"},
        {"Janssen", "YAMSM"}, {"Saint-Exupéry", "SD.EXUBRY"},
        {"Mu\xcc\x88ller", "MYLR"}, {"Ba\xcc\x88" "cker", "BECR"},  // decomposed umlauts
        {"", ""}, {"   ", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Phonem().Phonemize(QString::fromUtf8(r.text)), QString::fromUtf8(r.key));
    }
}

TEST(Phonem, OneRuleInOneScan)
{
    struct Row {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    const Row rows[] = {
        {"SCHSCH", "SCH", "SH", "SHSCH"},  // shorter: the scan skips the next character
        {"ABAB", "AB", "XY", "XYXY"},      // same length: replaced in place
        {"AAB", "AB", "X", "AAB"},         // the second A is not tried again as a start
        {"ABC", "B", "XYZ", "AXYZC"},
        {"ERER", "ER", "R", "RER"},
        {"-A-", "-", "", "A"},
    };
    TPhonem phonem;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        QString s = QString::fromUtf8(r.text);
        phonem.PhonemReplace(s, QString::fromUtf8(r.from), QString::fromUtf8(r.to));
        EXPECT_EQ(s, QString::fromUtf8(r.result));
    }
    QString s = QStringLiteral("X");
    EXPECT_THROW(phonem.PhonemReplace(s, QString(), QStringLiteral("Y")), TPhonemError);
}

TEST(Phonem, CollapsingRuns)
{
    TPhonem phonem;
    QString s = QStringLiteral("MUELLLER");
    phonem.RemoveDuplicates(s);
    EXPECT_EQ(s, QStringLiteral("MUELER"));
    phonem.SetInput(QStringLiteral("Meier"));
    EXPECT_EQ(phonem.Input(), QStringLiteral("Meier"));
    EXPECT_EQ(phonem.Phonem(), QStringLiteral("MYR"));
}

TEST(Phonem, RuleFiles)
{
    TPhonem phonem;
    ASSERT_TRUE(phonem.LoadFromBytes("# a comment\n; another\n\nno rule here\n  K = C \nA=O\n"));
    EXPECT_EQ(phonem.Rules(), (QStringList{"K = C", "A=O"}));
    // Blanks inside stay part of the rule.
    EXPECT_EQ(phonem.Phonemize(QStringLiteral("Kak kan")), QStringLiteral("KO CKON"));
    ASSERT_TRUE(phonem.LoadFromBytes("==X\nB=\n"));
    EXPECT_EQ(phonem.Phonemize(QStringLiteral("a=b")), QStringLiteral("AX"));
    // A rule beginning with one "=" has an empty left side.
    phonem.SetRules({QStringLiteral("=X")});
    EXPECT_THROW(phonem.Phonemize(QStringLiteral("A")), TPhonemError);
    EXPECT_FALSE(phonem.LoadFromFile(FixtureDir() + QStringLiteral("/no-such-rules.txt")));
}

}  // namespace
}  // namespace wzk::test
