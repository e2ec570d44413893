// The settings file and the rules of the loader: older keys, computed
// defaults, clamps, the file's form, failures and the keyring.

#include "SettingsFixture.h"

#include "ScriptedUi.h"
#include "dates/DateFormat.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <functional>

namespace wzk::test {
namespace {

using StoreTest = SettingsTest;

// One row of a table-driven test: a label for the failure message, the complete text of a settings
// file, and a check that receives the options after loading.
struct LoadCase {
    const char* name;
    const char* file;  // the settings file's content
    std::function<void(const TOptions&)> expect;
};

// Read-only view of the global options for the checks; changes go through Options() itself.
const TOptions& O() { return Options(); }

// Each row is loaded on its own into fresh options, so rows may be added or moved freely. A key
// absent from a row's text therefore shows its computed default.
const LoadCase kLoadCases[] = {
    {"a renamed key is read under its older name", "[Textbausteine]\nNoAfterName=2\n",
     [](const TOptions& o) { EXPECT_EQ(o.NoAfterName2, 2); }},
    {"the newer key wins over the older", "[Textbausteine]\nNoAfterName=2\nNoAfterName2=1\n",
     [](const TOptions& o) { EXPECT_EQ(o.NoAfterName2, 1); }},
    {"one older age feeds both parents", "[Allgemein]\nPlausiMaxAlterGeburt=70\n",
     [](const TOptions& o) {
         EXPECT_EQ(o.PlausiMaxAlterGeburtM, 70);
         EXPECT_EQ(o.PlausiMaxAlterGeburtW, 70);
     }},
    {"parents' ages without any key", "",
     [](const TOptions& o) {
         // Without either key the two parents' limits differ, so one shared default would be
         // wrong, although one older key may set both.
         EXPECT_EQ(o.PlausiMaxAlterGeburtM, 85);
         EXPECT_EQ(o.PlausiMaxAlterGeburtW, 55);
     }},
    {"the older search section gives the search options",
     "[Suchen]\nName=0\nBeruf=0\nGeKi=0\nÜbereinstimmung=0\nWorte=1\nGrossKlein=1\n",
     [](const TOptions& o) {
         // GeKi is a single older switch for siblings and children, so its 0 turns off two
         // options. Dates and all fields have no key in this text and show their defaults, on and
         // off.
         EXPECT_FALSE(o.SearchName);
         EXPECT_FALSE(o.SearchOccu);
         EXPECT_FALSE(o.SearchSiblings);
         EXPECT_FALSE(o.SearchChildren);
         EXPECT_FALSE(o.MinOneTerm);
         EXPECT_TRUE(o.CompleteWords);
         EXPECT_TRUE(o.UpperLowerCase);
         EXPECT_TRUE(o.SearchDates);
         EXPECT_FALSE(o.AllFields);
     }},
    {"the newer search section wins", "[Suchen]\nGeKi=0\n[Search]\nSiblings=1\nplaces=0\n",
     [](const TOptions& o) {
         // The choice is made key by key, not by section: Siblings is found in the newer section
         // and wins, while the missing children key still falls back to GeKi=0. The lower-case
         // "places" is found as well.
         EXPECT_TRUE(o.SearchSiblings);
         EXPECT_FALSE(o.SearchChildren);
         EXPECT_FALSE(o.SearchPlaces);
     }},
    {"older book index keys", "[Druck]\nBookPlaceIndex=1\nBookOccuIndex=3\n",
     [](const TOptions& o) {
         EXPECT_EQ(o.BookPlaceIndex2, 1);
         EXPECT_EQ(o.BookOccuIndex2, 3);
     }},
    {"place list from places-only", "[Druck]\nOLNurOrte=1\n", [](const TOptions& o) { EXPECT_EQ(o.OLOption, 0); }},
    {"place list without family names", "[Druck]\nOLFamName=0\n", [](const TOptions& o) { EXPECT_EQ(o.OLOption, 2); }},
    {"place list stored", "[Druck]\nOLNurOrte=1\nOLOption=3\n", [](const TOptions& o) { EXPECT_EQ(o.OLOption, 3); }},
    {"ancestor style through every older key", "[Ahnenposter]\nATStil=4\n",
     [](const TOptions& o) { EXPECT_EQ(o.ATStil4, 7); }},
    {"ancestor style stored", "[AhnenPoster]\nATStil=4\nATStil4=2\n", [](const TOptions& o) { EXPECT_EQ(o.ATStil4, 2); }},
    {"descendant style through its older key", "[StammPoster]\nSTStil=3\n",
     [](const TOptions& o) { EXPECT_EQ(o.STStil2, 4); }},
    {"sections in any letter case", "[stammposter]\nZuDruckendeNF=0\nSTAllePersonen=1\n[TAFEL]\nlinienDICKE=3\n",
     [](const TOptions& o) {
         EXPECT_EQ(o.ZuDruckendeNF, 0);
         EXPECT_TRUE(o.STAllePersonen);
         EXPECT_EQ(o.LinienDicke, 3);
     }},
    {"margins that are no number of at least 0", "[Ränder]\nlinks=abc\nrechts=-1\noben=1,5\nunten=0\n",
     [](const TOptions& o) {
         // A refused margin becomes 2.54. An accepted one stays the text it was, so "1,5" keeps
         // its comma and code that calculates with it has to cope with that.
         EXPECT_EQ(o.MarginLeft, QStringLiteral("2.54"));
         EXPECT_EQ(o.MarginRight, QStringLiteral("2.54"));
         EXPECT_EQ(o.MarginTop, QStringLiteral("1,5"));
         EXPECT_EQ(o.MarginBottom, QStringLiteral("0"));
     }},
    {"font size held as text", "[Schrift]\nGröße=0x0c\nName=Liberation Serif\n",
     [](const TOptions& o) {
         // The hexadecimal text is converted, and the size is kept as the decimal text 12.
         EXPECT_EQ(o.PrintFontSize, QStringLiteral("12"));
         EXPECT_EQ(o.PrintFontName, QStringLiteral("Liberation Serif"));
     }},
    {"font size that is no number", "[Schrift]\nGröße=big\n",
     [](const TOptions& o) { EXPECT_EQ(o.PrintFontSize, QStringLiteral("10")); }},
    {"integers: decimal, hexadecimal, else the default", "[Druck]\nVAMaxAnzGen=zwölf\nTLStatus=0x3\nListStartPage=-4\n",
     [](const TOptions& o) {
         // The 12 is the default and not a reading of the German number word; that it means the
         // same is a coincidence. A negative number is kept where no lower limit applies, as the
         // start page shows.
         EXPECT_EQ(o.VAMaxAnzGen, 12);
         EXPECT_EQ(o.TLStatus, 3);
         EXPECT_EQ(o.ListStartPage, -4);
     }},
    {"flags: any number but 0 is on", "[Druck]\nListNotes=0\nPbDate=7\nPbAuthor=yes\n",
     [](const TOptions& o) {
         EXPECT_FALSE(o.ListNotes);
         EXPECT_TRUE(o.PbDate);
         // A word is no number, so "yes" does not switch the flag on; the default, off, applies.
         EXPECT_FALSE(o.PbAuthor);
     }},
    {"hundredths and colours", "[Tafel]\nGroesseUeberschrift=150\nBackgroundColor2=0xafefff\nLineColor=255\n",
     [](const TOptions& o) {
         // The file holds hundredths, 150 / 100 = 1.5. Colours may be written in hexadecimal or
         // decimal.
         EXPECT_DOUBLE_EQ(o.GroesseUeberschrift, 1.5);
         EXPECT_EQ(o.BackgroundColor2, 0xafefff);
         EXPECT_EQ(o.LineColor, 255);
     }},
    {"navigator depth above 7", "[Allgemein]\nNavigatorGenerations=9\n",
     [](const TOptions& o) { EXPECT_EQ(o.NavigatorGenerations, 7); }},
    {"navigator depth below 5", "[Allgemein]\nNavigatorGenerations=2\n",
     [](const TOptions& o) { EXPECT_EQ(o.NavigatorGenerations, 5); }},
    {"the older navigator colours give the new set",
     "[Allgemein]\nNavigatorColor=0xe1ffff\nNavigatorLineColor=0x808080\nNavigatorMaleColor=0xffc0c0\n"
     "NavigatorFemaleColor=0xc0c0ff\nNavigatorUnknownColor=0xff00000f\n",
     [](const TOptions& o) {
         // All five colours have to equal the older set before they are exchanged for the new one.
         // A file with just some of them is treated as the user's own choice, as a later row
         // shows.
         EXPECT_EQ(o.NavigatorColor, 0xDAF5FE);
         EXPECT_EQ(o.NavigatorLineColor, 0x5F5A5E);
         EXPECT_EQ(o.NavigatorMaleColor, 0xCEB49B);
         EXPECT_EQ(o.NavigatorFemaleColor, 0xA5B8F8);
         EXPECT_EQ(o.NavigatorUnknownColor, 0xC9C9C9);
     }},
    {"one colour for all boxes gives the new set",
     "[Allgemein]\nNavigatorColor=0x123456\nNavigatorLineColor=0x123456\nNavigatorMaleColor=0x123456\n"
     "NavigatorFemaleColor=0x123456\nNavigatorUnknownColor=0x000001\n",
     [](const TOptions& o) {
         // Four equal box and line colours together with this value for unknown persons are also
         // replaced, although the shared colour itself is arbitrary.
         EXPECT_EQ(o.NavigatorColor, 0xDAF5FE);
         EXPECT_EQ(o.NavigatorUnknownColor, 0xC9C9C9);
     }},
    {"own navigator colours stay", "[Allgemein]\nNavigatorColor=0x010203\nNavigatorUnknownColor=0xff00000f\n",
     [](const TOptions& o) {
         EXPECT_EQ(o.NavigatorColor, 0x010203);
         EXPECT_EQ(o.NavigatorLineColor, 0x5F5A5E);
         // The same value was replaced in the row with the complete older set; here one differing
         // colour protects it. It exceeds the positive range of int, so the option holds it as a
         // negative number and the cast is needed for the comparison.
         EXPECT_EQ(o.NavigatorUnknownColor, static_cast<int>(0xFF00000Fu));
     }},
    {"privacy switches are off after every start", "[Datenschutz]\nDSLebende=1\nDSVRB=1\nDSLRB=2\n",
     [](const TOptions& o) {
         // Two of the switches are cleared whatever the file says, but DSLRB keeps its 2, so the
         // reset must not be widened to the whole section.
         EXPECT_FALSE(o.DSLebende);
         EXPECT_EQ(o.DSVRB, 0);
         EXPECT_EQ(o.DSLRB, 2);
     }},
    {"the last file only when it is to be opened", "[Allgemein]\nOpenLastUsed=0\nLastFileName=/data/a.wzk\n",
     [](const TOptions& o) { EXPECT_TRUE(o.LastFileName.isEmpty()); }},
    {"the last file to be opened", "[Allgemein]\nOpenLastUsed=1\nLastFileName=/data/a.wzk\n",
     [](const TOptions& o) { EXPECT_EQ(o.LastFileName, QStringLiteral("/data/a.wzk")); }},
    {"backups switched on by their count", "[Dateien]\nBackupNum=3\nKopie=0\n", [](const TOptions& o) { EXPECT_TRUE(o.Kopie); }},
    {"no backups", "[Dateien]\nBackupNum=0\n", [](const TOptions& o) { EXPECT_FALSE(o.Kopie); }},
    {"values that must not be negative", "[Druck]\nGLmaxAlter=-5\n[Tafel]\nTafelbilder=-2\n",
     [](const TOptions& o) {
         // Both limits are raised to 0 on loading, so code using them need not expect a negative
         // number from the file.
         EXPECT_EQ(o.GLmaxAlter, 0);
         EXPECT_EQ(o.Tafelbilder, 0);
     }},
    {"the sibling depth follows its switch", "[Ahnenposter]\nATGwMaxAnzGen=3\nATGwNichtAlleGen=1\n",
     [](const TOptions& o) { EXPECT_EQ(o.ATGwMaxGen, 3); }},
    {"no sibling depth limit", "[Ahnenposter]\nATGwMaxAnzGen=3\n", [](const TOptions& o) { EXPECT_EQ(o.ATGwMaxGen, -1); }},
    {"window show state other than 1 or 3", "[Position]\nStatus=2\n",
     [](const TOptions& o) { EXPECT_EQ(o.PositionStatus, 3); }},
    {"window with two numbers", "[Position]\nStatus=1\nPos=10 20\n",
     [](const TOptions& o) {
         EXPECT_EQ(o.PositionStatus, 1);
         // The missing width and height become 600 and 400, not the 1720 x 880 of a file without
         // any position. In the next row tabs and blanks both separate the numbers, a y of -7 is
         // raised to 0 and a height of 9000 is cut to 1080.
         EXPECT_EQ(o.PositionPos, (TWindowBounds{10, 20, 600, 400}));
     }},
    {"window left of the desktop's right edge", "[Position]\nPos=5000\t-7 800 9000\n",
     [](const TOptions& o) { EXPECT_EQ(o.PositionPos, (TWindowBounds{1160, 0, 800, 1080})); }},
    {"window without a stored place", "", [](const TOptions& o) {
         EXPECT_EQ(o.PositionPos, (TWindowBounds{100, 100, 1720, 880}));
     }},
    {"signs from the sign lists", "[Textbausteine]\nGenSignMale=M\n",
     [](const TOptions& o) {
         // A sign without its own key takes the first entry of its sign list: "*,✱,⁎" gives "*". A
         // stored key such as the M for male goes before the list.
         EXPECT_EQ(o.GenSignBorn, QStringLiteral("*"));
         EXPECT_EQ(o.GenSignMarried, QStringLiteral("⚭"));
         EXPECT_EQ(o.GenSignDied, QStringLiteral("†"));
         EXPECT_EQ(o.GenSignMale, QStringLiteral("M"));
         EXPECT_EQ(o.TextModules[0], QStringLiteral("*,✱,⁎"));
     }},
};

TEST_F(StoreTest, LoadRules)
{
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(QString::fromUtf8(c.file));
        // Options from the row before would otherwise linger and could satisfy this row's check
        // even if the loader set nothing.
        Options() = TOptions();
        LoadSettings();
        c.expect(O());
    }
}

// Keys the chart dialog reads when it is created.
TEST_F(StoreTest, ChartDialogKeys)
{
    // Both older forms grow to twelve characters. From ten, a 0 goes in front and another after
    // the first four: 1111111111 becomes 0 1111 0 111111. The eight-character form matches the
    // same steps with "10" appended first: 1100101010 becomes 0 1100 0 101010. A stored newest
    // form is taken as it is, even when shorter.
    const LoadCase cases[] = {
        {"chart data from the eight-character form", "[Tafel]\nTafelDaten=11001010\n",
         [](const TOptions& o) { EXPECT_EQ(o.TafelDaten3, QStringLiteral("011000101010")); }},
        {"chart data from the ten-character form", "[Tafel]\nTafelDaten=00000000\nTafelDaten2=1111111111\n",
         [](const TOptions& o) { EXPECT_EQ(o.TafelDaten3, QStringLiteral("011110111111")); }},
        {"chart data stored", "[Tafel]\nTafelDaten=00000000\nTafelDaten3=1010\n",
         [](const TOptions& o) { EXPECT_EQ(o.TafelDaten3, QStringLiteral("1010")); }},
        {"chart texts from the page chart's keys", "[Ahnentafel]\nOrtstexteKuerzen=0\nNurJahreszahlen=1\n",
         [](const TOptions& o) {
             EXPECT_FALSE(o.OrtstexteKuerzen);
             EXPECT_TRUE(o.NurJahreszahlen);
             // This key is in neither section of the text, so the default, on, remains while its
             // neighbours come from the page chart.
             EXPECT_TRUE(o.NurErsterVorname);
         }},
        {"chart texts stored", "[Ahnentafel]\nOrtstexteKuerzen=0\n[Tafel]\nOrtstexteKuerzen=1\n",
         [](const TOptions& o) { EXPECT_TRUE(o.OrtstexteKuerzen); }},
        {"fan chart colours are decimal", "[FanChart]\nfcMColor1=255\nfcFColor1=0x10\n",
         [](const TOptions& o) {
             EXPECT_EQ(o.fcMColor1, 255);
             EXPECT_EQ(o.fcFColor1, 16);
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(QString::fromUtf8(c.file));
        Options() = TOptions();
        // The chart keys have a loader of their own, and it is run here without LoadSettings, so
        // it must not rely on anything that loader prepares.
        LoadChartSettings();
        c.expect(O());
    }
}

TEST_F(StoreTest, SingleValuesOfTheirOwners)
{
    WriteSettingsFile(QStringLiteral("[Allgemein]\nTBButtonVisibility5=0000000000000000000\nShowSplash=0\n"
                                     "[Textbausteine]\nGeburtsname=geb.\n"));
    // The older key's zeros return in their order with a 1 put in at two places, so the two
    // entries that the older form lacks start switched on.
    EXPECT_EQ(ReadOptionNow(&TOptions::TBButtonVisibility6), QStringLiteral("000001000000000100000"));
    EXPECT_EQ(ReadOptionNow(&TOptions::GedcomShortDateFormat), SystemShortDateFormat());
    // the language activation passes its language's text as the default
    const QString in = QStringLiteral("im");
    // The passed text is used only because the file has no such key; in the next line the stored
    // "geb." wins over the same default.
    EXPECT_EQ(ReadOptionNow(&TOptions::TextBeforePlace2, &in), in);
    EXPECT_EQ(ReadOptionNow(&TOptions::Geburtsname, &in), QStringLiteral("geb."));

    // written at once, before any saver runs
    Options().Info = false;
    WriteOptionNow(&TOptions::Info);
    Options().DruckZuDruckendeNF = 1;
    WriteOptionNow(&TOptions::DruckZuDruckendeNF);
    // The file is opened after both writes, so the checks see what was stored and not the options
    // in memory.
    const IniFile ini = SettingsFile();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dateien"), QStringLiteral("Info")), QStringLiteral("0"));
    // Two options share this key name and differ only by section: this one belongs to [Druck],
    // while another is read from the descendant poster's section.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF")), QStringLiteral("1"));
    // Reading an option through its older key does not rewrite or remove that key.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Allgemein"), QStringLiteral("TBButtonVisibility5")),
              QStringLiteral("0000000000000000000"));
}

TEST_F(StoreTest, DefaultsDependingOnTheScreen)
{
    // No settings file is written, so the values come from the screen alone, and it has to be set
    // before loading. The second load also shows that defaults are computed anew and overwrite
    // those of the first.
    SetSettingsScreen(TSettingsScreen{800, 600, 560, 800, 600, 96});
    LoadSettings();
    EXPECT_EQ(O().NavigatorGenerations, 5);
    EXPECT_FALSE(O().IconText);
    // The default window keeps 100 free on each side: 800 - 200 = 600 and 600 - 200 = 400.
    EXPECT_EQ(O().PositionPos, (TWindowBounds{100, 100, 600, 400}));
    // At 192 dots per inch the height needed doubles to 1550, so even this large screen gets the
    // smaller navigator depth. The icon texts are on nevertheless, so they follow a different
    // condition.
    SetSettingsScreen(TSettingsScreen{2560, 1600, 1500, 2560, 1600, 192});  // 1500 < 775 * 2
    LoadSettings();
    EXPECT_EQ(O().NavigatorGenerations, 5);
    EXPECT_TRUE(O().IconText);
}

TEST_F(StoreTest, FoldersAndPictures)
{
    QTemporaryDir tmp;
    const QString families = tmp.filePath(QStringLiteral("families/deep"));
    const QString blocked = tmp.filePath(QStringLiteral("file"));
    // An ordinary file stands where a folder would be needed, so creating "below" under it fails
    // regardless of the user's rights. The unnamed QFile closes at the end of the statement and
    // leaves an empty file.
    QFile(blocked).open(QIODevice::WriteOnly);
    QDir().mkpath(families + QStringLiteral("/TafelPics"));
    QFile(families + QStringLiteral("/TafelPics/Paper.jpg")).open(QIODevice::WriteOnly);
    WriteSettingsFile(QStringLiteral("[Dateien]\nFamilien=%1\nSuchbegriffe=\nAusgaben=%2/below\n"
                                     "[Tafel]\nBackgroundPictureName=Paper.jpg\nMaleProfileFile=missing.emf\n"
                                     "FemaleProfileFile=/elsewhere/woman.emf\n")
                          .arg(families, blocked));
    LoadSettings();
    const QString data = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .filePath(QStringLiteral("Wurzelkorb"));
    EXPECT_EQ(O().Familien, families);
    EXPECT_TRUE(QFileInfo(families).isDir());
    EXPECT_EQ(O().Suchbegriffe, data);  // empty
    EXPECT_EQ(O().Ausgaben, data);      // cannot be created
    EXPECT_TRUE(QFileInfo(data).isDir());
    // No key names this folder; it follows from the family folder, so moving that one moves the
    // pictures too.
    EXPECT_EQ(O().ChartPictureFolder, families + QStringLiteral("/TafelPics"));
    EXPECT_EQ(O().BackgroundPictureName, families + QStringLiteral("/TafelPics/Paper.jpg"));
    // A bare file name is looked up in the picture folder and dropped when it is not there. The
    // full path below is kept although nothing in this test creates that file.
    EXPECT_EQ(O().MaleProfileFile, QString());
    EXPECT_EQ(O().FemaleProfileFile, QStringLiteral("/elsewhere/woman.emf"));
}

TEST_F(StoreTest, FileIsUtf16AndKeepsWhatItDoesNotKnow)
{
    // an older version's file: UTF-8 without byte-order mark, older keys,
    // keys of other parts of the program
    QFile f(m_path);
    // The bytes are written directly, so that the encoding and the line ends of the older file are
    // exactly those given here.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Historie]\r\nFile0=/data/Müller.wzk\r\n[Suchen]\r\nGeKi=0\r\n[Allgemein]\r\nFutureOption=5\r\n"
            "LastKnownVersion=4.3\r\n[Common]\r\nNV=4.40\r\nNL=https://example.org\r\n");
    f.close();
    LoadSettings();
    EXPECT_EQ(O().LastKnownVersion, QStringLiteral("4.3"));
    EXPECT_FALSE(O().SearchChildren);
    // An empty NV makes the next save remove both keys, NV and the NL that belongs to it, although
    // the NL option itself still holds its text.
    Options().NV.clear();
    SaveGeneralSettings();

    const QByteArray bytes = SettingsFileBytes();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const IniFile ini = SettingsFile();
    EXPECT_EQ(ini.Encoding(), IniEncoding::Utf16LE);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Historie"), QStringLiteral("File0")), QStringLiteral("/data/Müller.wzk"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Allgemein"), QStringLiteral("FutureOption")), QStringLiteral("5"));
    // The older key stays in the file beside the newer one. This does no harm, because the newer
    // key wins at the next load.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Suchen"), QStringLiteral("GeKi")), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Search"), QStringLiteral("Children")), QStringLiteral("0"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Common"), QStringLiteral("NV")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Common"), QStringLiteral("NL")));

    Options().NV = QStringLiteral("4.41");
    SaveGeneralSettings();
    // The link is gone from the file by now, so it can only come from the option in memory;
    // clearing NV must therefore not clear NL.
    EXPECT_EQ(SettingsFile().ReadString(QStringLiteral("Common"), QStringLiteral("NL")), QStringLiteral("https://example.org"));
}

TEST_F(StoreTest, TextsSurviveAsTheyAre)
{
    LoadSettings();
    // No single 8-bit code page holds all these letters, so a save through a local encoding would
    // lose some of them.
    Options().MyHeritageEmail = QStringLiteral("jürgen.łuczak@例え.jp");
    Options().geheiratet = QStringLiteral("⚭");
    SaveGeneralSettings();
    // With the options emptied, the texts checked below can only come from the file.
    Options() = TOptions();
    LoadSettings();
    EXPECT_EQ(O().MyHeritageEmail, QStringLiteral("jürgen.łuczak@例え.jp"));
    EXPECT_EQ(O().geheiratet, QStringLiteral("⚭"));
}

TEST_F(StoreTest, UnwritableSettingsFileIsReportedOnce)
{
    QDir().mkpath(m_path);  // a folder where the file should be
    LoadSettings();
    // Four writes fail in a row but give one message, and the failed read before them has a
    // message of its own. The last write goes through the single-value path, which has to share
    // the same memory of having reported.
    SaveSessionSettings();
    SaveGeneralSettings();
    SavePrintSettings();
    Options().ShowCsvWarning = false;
    WriteOptionNow(&TOptions::ShowCsvWarning);
    // The folder is removed before the check, so it is gone whatever the check finds.
    QDir().rmdir(m_path);
    EXPECT_EQ(TestUi().Keys(), QStringList({QStringLiteral("SettingsNotRead"), QStringLiteral("SettingsNotSaved")}));
}

TEST_F(StoreTest, ApiKeyStaysOutOfTheSettingsFile)
{
    // an older file with the key in clear: it moves into the keyring
    WriteSettingsFile(QStringLiteral("[Gedbas]\nGedbasApiKey=k-123-secret\nGedbasDS=1\n"));
    // Loading alone copies the key into the keyring; the clear text leaves the file with the next
    // save. The other value of the same section has to survive that save.
    LoadSettings();
    EXPECT_EQ(GedbasApiKey(), QStringLiteral("k-123-secret"));
    EXPECT_EQ(m_secrets.values.value(QStringLiteral("GedbasApiKey")), QStringLiteral("k-123-secret"));
    SaveGeneralSettings();
    EXPECT_FALSE(FileText().contains(QStringLiteral("secret")));
    EXPECT_FALSE(SettingsFile().ValueExists(QStringLiteral("Gedbas"), QStringLiteral("GedbasApiKey")));
    EXPECT_EQ(SettingsFile().ReadString(QStringLiteral("Gedbas"), QStringLiteral("GedbasDS")), QStringLiteral("1"));

    // a new run reads it from the keyring
    ForgetSessionSecrets();
    // The session's copy is forgotten and the file no longer holds the key, so the keyring is the
    // only source left.
    EXPECT_EQ(GedbasApiKey(), QStringLiteral("k-123-secret"));
    SetGedbasApiKey(QStringLiteral("other"));
    EXPECT_EQ(m_secrets.values.value(QStringLiteral("GedbasApiKey")), QStringLiteral("other"));
}

TEST_F(StoreTest, WithoutKeyringTheApiKeyLastsOneSession)
{
    // The keyring has to be missing before anything is loaded or asked for, as on a system that
    // offers none.
    m_secrets.available = false;
    LoadSettings();
    EXPECT_EQ(GedbasApiKey(), QString());  // the caller asks the user
    SetGedbasApiKey(QStringLiteral("typed-in"));
    EXPECT_EQ(GedbasApiKey(), QStringLiteral("typed-in"));
    SaveEverything();
    // Even a save of everything must not fall back to the settings file when the keyring is
    // unavailable; losing the key at the end of the session is the accepted price.
    EXPECT_FALSE(FileText().contains(QStringLiteral("typed")));
    ForgetSessionSecrets();  // the next run
    EXPECT_EQ(GedbasApiKey(), QString());
}

TEST_F(StoreTest, BackgroundPictureSideFile)
{
    QTemporaryDir tmp;
    const QString side = tmp.filePath(QStringLiteral("Paper.ini"));
    QFile f(side);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Tafel]\nBackgroundPictureProportional=1\nBackgroundPictureCutOff=0\n");
    f.close();
    // The start values are the opposite of what the file holds for two of the flags, so a reader
    // that did nothing would be noticed. The third has no key and must keep the caller's value.
    bool proportional = false, behind = true, cutOff = true;
    ReadBackgroundPictureSettings(side, proportional, behind, cutOff);
    EXPECT_TRUE(proportional);
    EXPECT_TRUE(behind);  // not in the file
    EXPECT_FALSE(cutOff);
    ReadBackgroundPictureSettings(tmp.filePath(QStringLiteral("none.ini")), proportional, behind, cutOff);
    // A missing side file leaves the flag as it was and does not reset it to a default.
    EXPECT_TRUE(proportional);
}

TEST_F(StoreTest, ResetTextSettingsEmptiesTheTextOptions)
{
    // The registered function may still be called after this test has ended, so its counter is
    // static and not a local that would be gone by then.
    static int resets = 0;
    RegisterTextSettingsReset([] { ++resets; });
    LoadSettings();
    // The margin has to be filled first, or the check for emptiness after the reset would prove
    // nothing.
    EXPECT_FALSE(O().MarginLeft.isEmpty());
    ResetTextSettings();
    EXPECT_TRUE(O().MarginLeft.isEmpty());
    EXPECT_TRUE(O().PrintFontName.isEmpty());
    EXPECT_TRUE(O().PrintFontSize.isEmpty());
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace wzk::test
