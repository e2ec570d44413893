/*
 * Checks the date keyword tables, which hold the words a language uses for GEDCOM date keywords. A
 * table is built either from language texts through a lookup function or from the built-in words
 * of a language id. The tests fix how a text is split into variants, that display words differ
 * within a language, and that both ways of building agree for English and German.
 */
#include "dates/DateKeywords.h"

#include <QFile>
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
    // The lookup returns the key itself when a text is missing. Commas split a text and blanks
    // around a part go, but an empty part stays, so "ca., circa ,,um" gives four variants. Of
    // "BET=zw., zwischen" the part up to the equals sign is dropped.
    const auto table = DateKeywordTable::FromLanguageTexts([&](const QString& key) { return texts.value(key, key); });
    EXPECT_EQ(table.Variants(DateKeyword::Abt), (QStringList{"ca.", "circa", "", "um"}));
    EXPECT_EQ(table.Variants(DateKeyword::Bet), (QStringList{"zw.", "zwischen"}));
    // A key without translation has the key itself as its only variant.
    EXPECT_EQ(table.Variants(DateKeyword::Int), QStringList{"GEDCOM.INT"});
    // The key is found in either case and gives its first variant.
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
            // From2 may repeat a word already seen; its own word is still inserted, so a later key
            // cannot reuse it.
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

TEST(DateKeywordTable, BuiltInTablesHoldTheWordsOfTheShippedLanguageFiles)
{
    for (const auto& [file, langId] : {std::pair{"English.lng", 1033}, std::pair{"German.lng", 1031}}) {
        QFile lng(QStringLiteral(WZK_SOURCE_DIR "/resources/") + QString::fromLatin1(file));
        ASSERT_TRUE(lng.open(QIODevice::ReadOnly)) << file;
        QHash<QString, QString> texts;
        for (const QString& line : QString::fromUtf8(lng.readAll()).split(u'\n')) {
            // The first equals sign ends the key, so a value that starts with "BET=" keeps its
            // own.
            const qsizetype eq = line.indexOf(u'=');
            if (line.startsWith(QStringLiteral("GEDCOM.")) && eq > 0)
                texts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        const auto fromFile =
            DateKeywordTable::FromLanguageTexts([&](const QString& key) { return texts.value(key, key); });
        const auto builtIn = DateKeywordTable::BuiltIn(langId);
        for (int i = 0; i < kDateKeywordCount; ++i)
            EXPECT_EQ(fromFile.Variants(DateKeyword(i)), builtIn.Variants(DateKeyword(i)))
                << file << " " << DateKeywordKeys().at(i).toStdString();
    }
}
