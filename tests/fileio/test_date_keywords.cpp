#include "fileio/DateKeywords.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace wzk;

TEST(DateKeywordTable, VariantsFromLanguageTexts)
{
    const QHash<QString, QString> texts = {
        {QStringLiteral("GEDCOM.ABT"), QStringLiteral("ca., circa ,,um")},
        {QStringLiteral("GEDCOM.BET"), QStringLiteral("BET=zw., zwischen")},
    };
    const auto table = DateKeywordTable::FromLanguageTexts([&](const QString& key) { return texts.value(key, key); });
    EXPECT_EQ(table.Variants(DateKeyword::Abt), (QStringList{"ca.", "circa", "", "um"}));
    EXPECT_EQ(table.Variants(DateKeyword::Bet), (QStringList{"zw.", "zwischen"}));
    // A key without translation has the key itself as its only variant.
    EXPECT_EQ(table.Variants(DateKeyword::Int), QStringList{"GEDCOM.INT"});
    EXPECT_EQ(table.KeywordText("gedcom.abt"), "ca.");
    EXPECT_EQ(table.KeywordText("GEDCOM.XYZ"), "");
}

TEST(DateKeywordTable, BuiltInTablesGiveEveryKeyADistinctDisplayWord)
{
    for (int langId : {1031, 2055, 1033, 1036}) {
        const auto table = DateKeywordTable::BuiltIn(langId);
        QSet<QString> words;
        for (int i = 0; i < kDateKeywordCount; ++i) {
            const auto key = DateKeyword(i);
            ASSERT_FALSE(table.Word(key).isEmpty()) << langId << i;
            if (key != DateKeyword::From2) {
                EXPECT_FALSE(words.contains(table.Word(key).toLower())) << langId << i;
            }
            words.insert(table.Word(key).toLower());
        }
    }
    EXPECT_EQ(DateKeywordTable::BuiltIn(2055).Word(DateKeyword::Abt), "ca.");
    EXPECT_EQ(DateKeywordTable::BuiltIn(1033).Word(DateKeyword::Bet), "bet.");
    EXPECT_EQ(DateKeywordGedcomWord(DateKeyword::From2), "FROM");
    EXPECT_EQ(DateKeywordGedcomWord(DateKeyword::Int), "INT");
}
