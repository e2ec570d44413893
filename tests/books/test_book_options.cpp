// What books read of the options: the village-family-book rule, the codes
// of the place and occupation indexes, margins in points, the settings file
// of an older version, and the temporary changes of a build, which are
// undone also when the build fails halfway.

#include "TestEnv.h"
#include "base/IniFile.h"
#include "books/BookOptions.h"
#include "platform/SettingsFile.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <stdexcept>

namespace wzk::test {
namespace {

// Options() hands out one set of options shared by all tests, and LoadSettings reads a file on
// disk. SetUp therefore clears both before a test and TearDown clears them again, so that no value
// leaks into the next one.
class BookOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = GetSettingsIniPath(true);
        // A file left by an earlier run would otherwise feed its keys into tests that call
        // LoadSettings.
        QFile::remove(m_path);
        SetProgramSettingsPath(QStringLiteral(WZK_SOURCE_DIR "/resources/Settings.ini"));
        ResetOptionsToDefaults();
    }
    void TearDown() override
    {
        QFile::remove(m_path);
        SetProgramSettingsPath(std::nullopt);
        ResetOptionsToDefaults();
    }
    // Writes UTF-16LE with a byte order mark and CRLF line ends. A failed ASSERT here leaves only
    // this function; the calling test runs on.
    void WriteSettings(const QString& content) const
    {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QStringEncoder enc(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        // The replace below works in place, so it needs a copy of the const argument.
        QString text = content;
        f.write(enc.encode(text.replace(QLatin1Char('\n'), QLatin1String("\r\n"))));
    }
    QString m_path;
};

TEST_F(BookOptionsTest, VillageFamilyBookRuleTurnsOffWhatItNamesForTheFamilyBookOnly)
{
    const struct {
        bool typicalOnly;
        int bookType;
        bool ruled;
    } cases[] = {
        {true, bkFamilyBook, true},      {false, bkFamilyBook, false},   {true, bkAncestorBook, false},
        {true, bkDescendantBook, false}, {false, bkAncestorBook, false},
    };
    // Each round stores everything as on, so an "off" answer can only come from the rule. With
    // typicalOnly true and bkFamilyBook, BookShowPicsInEffect() gives 0 while the stored 4 stays.
    for (const auto& c : cases) {
        TOptions& o = Options();
        o.FBTypicalOnly = c.typicalOnly;
        o.BookType = c.bookType;
        o.BookFamilyTrees = o.BookSourceIndex = o.ListSources = true;
        o.BookShowPics = 4;
        SCOPED_TRACE(testing::Message() << "typical only " << c.typicalOnly << ", kind " << c.bookType);
        EXPECT_EQ(VillageBookRuleApplies(), c.ruled);
        EXPECT_EQ(BookFamilyTreesOn(), !c.ruled);
        EXPECT_EQ(BookShowPicsInEffect(), c.ruled ? 0 : 4);
        EXPECT_EQ(BookSourceIndexOn(), !c.ruled);
        EXPECT_EQ(BookListSourcesOn(), !c.ruled);
        // the stored values stay
        EXPECT_TRUE(o.BookFamilyTrees && o.BookSourceIndex && o.ListSources);
        EXPECT_EQ(o.BookShowPics, 4);
    }
    // options stored off stay off for every book
    Options().FBTypicalOnly = false;
    // The rule is out of play here, so the false answer can only come from the stored value.
    Options().BookFamilyTrees = false;
    EXPECT_FALSE(BookFamilyTreesOn());
}

TEST_F(BookOptionsTest, IndexKindsHaveCodesApartFromTheirListOrder)
{
    // Entries 1 and 2 do not follow "entry + 1": entry 1 has code 3 and entry 2 has code 2. Mixing
    // up entry and code would thus swap these two kinds without an error.
    const struct {
        int entry;
        int code;
    } kinds[] = {{0, 1}, {1, 3}, {2, 2}};
    for (const auto& k : kinds) {
        EXPECT_EQ(IndexCodeOfEntry(k.entry), k.code);
        EXPECT_EQ(IndexEntryOfCode(k.code), k.entry);
    }
    // codes of no kind: code - 1, at least 0
    EXPECT_EQ(IndexEntryOfCode(0), 0);
    EXPECT_EQ(IndexEntryOfCode(-4), 0);
    // There is no upper limit: code 5 gives entry 4, past the three entries above, while 0 and -4
    // would fall below zero and are lifted to 0.
    EXPECT_EQ(IndexEntryOfCode(5), 4);
    Options().BookPlaceIndex2 = 3;
    Options().BookOccuIndex2 = 0;
    EXPECT_EQ(BookPlaceIndex(), 3);
    EXPECT_EQ(BookOccuIndex(), 0);
}

TEST_F(BookOptionsTest, MarginsAreCentimetresTurnedIntoPoints)
{
    // 2.54 cm are one inch, which is 72 points, so 5.08 gives 144 and 1.27 gives 36. Comma and
    // point both separate decimals, outer blanks are ignored, and text that is no number counts as
    // 0.
    const struct {
        const char* text;
        double points;
    } cases[] = {{"2,54", 72}, {"2.54", 72}, {"1,27", 36}, {"0", 0}, {"", 0}, {"wide", 0}, {" 5,08 ", 144}};
    for (const auto& c : cases)
        EXPECT_NEAR(MarginTextToPoints(QString::fromUtf8(c.text)), c.points, 1e-9) << c.text;
    TOptions& o = Options();
    o.MarginLeft = QStringLiteral("2,54");
    o.MarginRight = QStringLiteral("1.27");
    o.MarginTop = QStringLiteral("0");
    o.MarginBottom = QStringLiteral("x");
    const TBookMargins m = BookMarginsInPoints();
    EXPECT_NEAR(m.Left, 72, 1e-9);
    EXPECT_NEAR(m.Right, 36, 1e-9);
    EXPECT_EQ(m.Top, 0);
    EXPECT_EQ(m.Bottom, 0);
    o.PrintFontSize = QStringLiteral("12");
    EXPECT_EQ(BookFontSize(), 12);
    o.PrintFontSize = QStringLiteral("big");
    // An unreadable font size falls back to 10, not to 0 as the margins do.
    EXPECT_EQ(BookFontSize(), 10);
}

TEST_F(BookOptionsTest, FileWithoutPrintKeysGivesTheDefaults)
{
    // The file exists and has a valid section, so this covers missing keys, not a missing file.
    WriteSettings(QStringLiteral("[Allgemein]\nShowWelcomePage=0\n"));
    LoadSettings();
    const TOptions& o = Options();
    EXPECT_TRUE(o.VFBKekule);
    EXPECT_EQ(o.BookShowPics, 3);
    EXPECT_FALSE(o.BookPicture);
    EXPECT_EQ(o.BookType, 0);
    EXPECT_TRUE(o.VFBAllGens);
    EXPECT_EQ(o.VFBMaxGens, 4);
    EXPECT_EQ(o.BookPicDpi, 1);
    EXPECT_EQ(BookPlaceIndex(), 2);
    EXPECT_EQ(BookOccuIndex(), 2);
    EXPECT_EQ(o.FBPlaceOption, 1);
    EXPECT_TRUE(o.FBTypicalOnly);
    EXPECT_EQ(o.PrintFontSize, QStringLiteral("10"));
}

TEST_F(BookOptionsTest, OlderIndexKeyIsReadAndTheNewOneWritten)
{
    // 1 differs from the default of 2, so reading it back proves that the old key was used.
    WriteSettings(QStringLiteral("[Druck]\nBookPlaceIndex=1\n"));
    LoadSettings();
    EXPECT_EQ(BookPlaceIndex(), 1);
    SavePrintSettings();
    // Reads the file itself, since the options in memory would show 1 even if nothing had been
    // saved.
    EXPECT_EQ(IniFile(m_path, IniEncoding::Utf8OrAnsi).ReadString(QStringLiteral("Druck"), QStringLiteral("BookPlaceIndex2")),
              QStringLiteral("1"));
    // a new start reads the new key
    ResetOptionsToDefaults();
    // The reset before it puts the index back to 2; without that, the old 1 in memory would hide a
    // load that reads nothing.
    LoadSettings();
    EXPECT_EQ(BookPlaceIndex(), 1);
}

TEST_F(BookOptionsTest, GuardRestoresEveryChangeEvenWhenTheBuildFails)
{
    TOptions& o = Options();
    o.BookType = bkFamilyBook;
    o.BookShowPics = 3;
    o.BookFamilyTrees = false;
    o.FbProfilePics = true;
    o.FamilyNameMode = 2;
    // The guard is local to the lambda, so the exception destroys it on the way out. The checks
    // after EXPECT_THROW therefore see the restored options.
    const auto failingBuild = [] {
        TBookOptionsGuard guard;
        // Both setters record in the same guard, so one object undoes the changes of both.
        SetPersonalSheetOptions(guard);
        SetFamilySheetOptions(guard);
        guard.Set(&TOptions::FamilyNameMode, 0);
        guard.Set(&TOptions::FamilyNameMode, 1);  // twice: back to the value before the first
        EXPECT_EQ(Options().BookType, bkAncestorBook);
        EXPECT_EQ(Options().BookShowPics, 1);
        EXPECT_TRUE(Options().BookFamilyTrees);
        EXPECT_EQ(Options().FamilyNameMode, 1);
        throw std::runtime_error("halfway");
    };
    EXPECT_THROW(failingBuild(), std::runtime_error);
    EXPECT_EQ(o.BookType, bkFamilyBook);
    EXPECT_EQ(o.BookShowPics, 3);
    EXPECT_FALSE(o.BookFamilyTrees);
    EXPECT_EQ(o.FamilyNameMode, 2);

    // family sheets without profile pictures show none
    o.FbProfilePics = false;
    {
        TBookOptionsGuard guard;
        SetFamilySheetOptions(guard);
        EXPECT_EQ(o.BookShowPics, 0);
        // Restoring early must also empty the guard. Otherwise its destructor at the end of the
        // block would write 3 over the 2 set below.
        guard.Restore();
        EXPECT_EQ(o.BookShowPics, 3);
        o.BookShowPics = 2;  // after Restore the guard holds nothing
    }
    EXPECT_EQ(o.BookShowPics, 2);
}

TEST_F(BookOptionsTest, RunOptionsPutBackWhatABuilderLeftChanged)
{
    TOptions& o = Options();
    o.BookType = bkDescendantBook;
    o.BookShowPics = 4;
    o.BookFamilyTrees = true;
    o.FamilyNameMode = 1;
    o.NoAfterName2 = 3;
    o.VFBKekule = true;
    const auto builderThatForgets = [&o] {
        // Takes no list of changes: it notes the values when constructed and puts them back when
        // destroyed. It must therefore stand before the first assignment.
        const TBookRunOptions run;
        // a builder that changed options and failed before its own restore
        o.BookType = 0;
        o.BookShowPics = 1;
        o.BookFamilyTrees = false;
        o.FamilyNameMode = 0;
        o.NoAfterName2 = 0;
        throw std::runtime_error("no printer");
    };
    EXPECT_THROW(builderThatForgets(), std::runtime_error);
    EXPECT_EQ(o.BookType, bkDescendantBook);
    EXPECT_EQ(o.BookShowPics, 4);
    EXPECT_TRUE(o.BookFamilyTrees);
    EXPECT_EQ(o.FamilyNameMode, 1);
    EXPECT_EQ(o.NoAfterName2, 3);
    // The builder never touched this one; the restore must leave it as it was.
    EXPECT_TRUE(o.VFBKekule);
}

}  // namespace
}  // namespace wzk::test
