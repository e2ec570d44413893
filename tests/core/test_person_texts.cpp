// Common messages and text functions: splitting names, words, prefixes,
// the warnings and the save error with a full drive.

#include "ScriptedUi.h"
#include "core/CoreMessages.h"

#include <QString>
#include <gtest/gtest.h>

namespace wzk {
namespace {

// Runs the name, word and prefix helpers over small inputs with fixed results, and the message
// helpers against a scripted user interface that records each message instead of showing it. The
// text helpers take their input as arguments. The warnings depend on shared state: the current
// file name, the FreeSpaceOfPath hook and the list of recorded messages. The last test therefore
// sets these before each step, and at its end puts the hook back and clears the file name.
TEST(NameTexts, SplitFullName)
{
    struct Case {
        const char* full;
        const char* given;
        const char* surname;
    };
    // A lower-case word starts the surname in "Hans van der Berg", but the all-lower-case "anna
    // maria müller" yields just its last word. Lower case alone therefore must not mark a surname
    // particle.
    const Case cases[] = {
        {"", "", ""},
        {"Berg", "", "Berg"},
        {"Anna Maria Berg", "Anna Maria", "Berg"},
        {"Given van Surname", "Given", "van Surname"},
        {"Hans van der Berg", "Hans", "van der Berg"},
        {"anna maria müller", "anna maria", "müller"},
        {"Anna  Berg", "Anna", "Berg"},      // two blanks in a row keep the surname
        {" Anna \t Berg ", "Anna", "Berg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        QString given, surname;
        SplitFullName(QString::fromUtf8(c.full), given, surname);
        EXPECT_EQ(given, QString::fromUtf8(c.given));
        EXPECT_EQ(surname, QString::fromUtf8(c.surname));
    }
}

TEST(NameTexts, SplitGedcomName)
{
    struct Case {
        const char* name;
        const char* given;
        const char* surname;
        const char* suffix;
    };
    // Text with slashes is cut into parts whose outer blanks go, and an unclosed slash lets the
    // surname run to the end. Without a slash the whole text is the given name and keeps its
    // blanks.
    const Case cases[] = {
        {"Given Names /Surname/ Suffix", "Given Names", "Surname", "Suffix"},
        {"Given /Surname", "Given", "Surname", ""},
        {" Given Only ", " Given Only ", "", ""},
        {"/Surname/", "", "Surname", ""},
        {"Karl/Berg/", "Karl", "Berg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString given, surname, suffix;
        SplitGedcomName(QString::fromUtf8(c.name), given, surname, suffix);
        EXPECT_EQ(given, QString::fromUtf8(c.given));
        EXPECT_EQ(surname, QString::fromUtf8(c.surname));
        EXPECT_EQ(suffix, QString::fromUtf8(c.suffix));
    }
}

TEST(NameTexts, WordsAndPrefixes)
{
    EXPECT_EQ(CountWords(u"Anna-Maria  Berg"), 2);
    // A hyphen separates name words but not plain words, so the same text gives 3 here and 2
    // above. The double blank adds no empty word to either count.
    EXPECT_EQ(CountNameWords(u"Anna-Maria  Berg"), 3);
    // Words are numbered from 1. Position 0 and positions past the last word give an empty text.
    EXPECT_EQ(CopyNthWord(u" a\tb  c", 3), "c");
    EXPECT_EQ(CopyNthWord(u"a b", 0), "");
    EXPECT_EQ(CopyNthWord(u"a b", 3), "");
    EXPECT_EQ(StripParentheses("()"), "");
    EXPECT_EQ(StripParentheses("("), "(");
    EXPECT_EQ(StripParentheses("(1850)"), "1850");
    EXPECT_TRUE(MatchesTextPrefix("", "x"));
    EXPECT_TRUE(MatchesTextPrefix("BERG", "Bergmann"));
    EXPECT_FALSE(MatchesTextPrefix("Bergmann", "Berg"));
    // Here the text comes first and the prefix second, the reverse of MatchesTextPrefix. Just the
    // leading part of the text counts, so "Bergmann" equals "BERG", while a text shorter than the
    // prefix sorts before it.
    EXPECT_EQ(ComparePrefixNoCase(u"Bergmann", u"BERG"), 0);
    EXPECT_LT(ComparePrefixNoCase(u"Ber", u"Berg"), 0);
    EXPECT_LT(ComparePrefixNoCase(u"", u"a"), 0);
    // An empty prefix is no match here, unlike in MatchesTextPrefix: the longer text is greater.
    EXPECT_GT(ComparePrefixNoCase(u"a", u""), 0);
    EXPECT_EQ(ComparePrefixNoCase(u"", u""), 0);
    QString t = QStringLiteral(" \t x y \t");
    TrimBlanksInPlace(t);
    EXPECT_EQ(t, "x y");
    EXPECT_EQ(CountChar("a.b.c", u'.'), 2);
    EXPECT_EQ(LastChar(""), QChar());
    EXPECT_EQ(WideTextLength(u"abc"), 3);
    EXPECT_EQ(WideTextLength(nullptr), 0);
}

TEST(NameTexts, MemoryBlocks)
{
    // An empty text gives null and not an empty block, so callers have to expect null even for
    // valid input.
    EXPECT_EQ(DupAnsiString(""), nullptr);
    EXPECT_EQ(DupWideString(nullptr), nullptr);
    char* copy = DupAnsiString("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    SafeFree(copy);
    char16_t* wide = DupWideString(u"xy");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(WideTextLength(wide), 2);
    SafeFree(wide);
    SafeFree(nullptr);
}

qint64 gFree = 1;

TEST(Warnings, KeysAndTheFullDrive)
{
    auto& ui = test::TestUi();
    CurrentFileName = QStringLiteral("/data/family.wzk");
    ShowCouldNotOpenFile();
    ShowNoFamilyAvailable();
    ShowPersonDoesNotExist();
    ShowPrinterNotReady();
    EXPECT_EQ(ui.Keys(), QStringList({"CouldNotOpenFile", "NoFamilyAvailable", "PersonDoesNotExist", "PrinterNotReady"}));
    EXPECT_EQ(ui.messages[0].flags, MB_OK | MB_ICONWARNING);

    const auto saved = FreeSpaceOfPath;
    // The lambda captures nothing and reads gFree when called, so each case can change the free
    // space without replacing the hook again.
    FreeSpaceOfPath = [](const QString&) { return gFree; };
    struct Case {
        const char* path;
        qint64 free;
        bool driveIsFull;
    };
    const Case cases[] = {
        {"C:\\data\\family.wzk", 0, true},
        {"C:\\data\\family.wzk", 100, false},
        {"/data/family.wzk", 0, true},
        {"\\\\server\\share\\family.wzk", 0, false},  // a network path names no drive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Drops the message of the case before, so that index 0 below belongs to this case.
        ui.Reset();
        gFree = c.free;
        ShowSaveError(QString::fromUtf8(c.path));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].key, "ProblemWhileSaving");
        // The hint about the full drive is appended to the same message after a blank line, so
        // there is one message with or without it.
        EXPECT_EQ(ui.messages[0].text.contains("\n\nDriveIsFull"), c.driveIsFull);
    }
    ui.Reset();
    gFree = 0;
    CurrentFileName = QStringLiteral("C:\\x.wzk");
    ShowProblemWhileSaving();
    EXPECT_TRUE(ui.messages[0].text.contains("\n\nDriveIsFull"));
    FreeSpaceOfPath = saved;
    CurrentFileName.clear();
}

}  // namespace
}  // namespace wzk
