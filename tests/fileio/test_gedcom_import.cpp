// The GEDCOM import driver: real files of other programs, and small files
// that show one behaviour each.

#include "../core/CoreFixture.h"

#include "DialectReport.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "fileio/FileBusy.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"
#include "core/PersonNames.h"
#include "services/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// The import works on shared state: the open data in AllData, the report, the change count and the
// current file name. The fixture starts with an empty report and leaves no data behind; a test
// that sets one of the other globals puts it back itself.
class GedcomImportTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // Tests that import several files in a loop and compare report lines clear the report
        // again before each import.
        ImportReport().ClearReport();
    }
    void TearDown() override
    {
        // The data goes first, while what the base fixture set up is still there.
        ClearAllData();
        CoreTest::TearDown();
    }

    // The file is closed when f goes out of scope, so the import can open the returned path at
    // once. Writing the same name again replaces the old content, which loops rely on.
    QString Write(const QString& name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    // A file with a 5.5.1 header from the given source program.
    QString WriteGedcom(const QByteArray& records, const QByteArray& source = "TESTPROG", const char* name = "t.ged")
    {
        // The header names a version, so imports of these files raise no question about a missing
        // one. The source id decides which program's normaliser runs.
        return Write(QString::fromLatin1(name), "0 HEAD\n1 SOUR " + source + "\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n" +
                                                    records);
    }
    // Gives null for an unknown id, which tests use to show that a person is absent.
    TPerson* Person(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }

    QTemporaryDir m_dir;
};

// Record heads of a type, counted in the file itself.
int CountRecordHeads(const QByteArray& bytes, const char* type)
{
    // A head is level 0, an id between two @ signs and the type with nothing but blanks behind it.
    // Case is ignored because the import also makes persons of "indi".
    const QRegularExpression re(QStringLiteral("^\\s*0\\s+@[^@]+@\\s+%1\\s*$").arg(QString::fromLatin1(type)),
                                QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    // Every file here is ASCII-compatible in its record heads.
    QString text = QString::fromLatin1(bytes);
    // Some files may end their lines with a carriage return alone; as line feeds they give ^ and $
    // a line to match. A CR LF pair merely leaves an extra empty line.
    text.replace(u'\r', u'\n');
    int n = 0;
    for (auto it = re.globalMatch(text); it.hasNext(); it.next())
        ++n;
    return n;
}

// Compares the number of persons and families in the data with the record heads in the raw bytes,
// so a record lost or doubled on the way shows up without expected numbers being kept for each
// file.
TEST_F(GedcomImportTest, EveryFileOfOtherProgramsArrivesWhole)
{
    const QStringList files = RealGedcomFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const QString name = QFileInfo(path).fileName();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ImportReport().ClearReport();
        TestUi().Reset();
        // Files without a version are opened anyway.
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, false)) << TestUi().Keys().join(u',').toStdString();
        // The steps after reading are a separate call and not part of ImportGedcomFile. The person
        // list is checked behind them.
        RunAfterReadSteps(gimOpen);

        const TDataCounts counts = CountData(*AllData);
        EXPECT_EQ(counts.Persons, CountRecordHeads(bytes, "INDI"));
        EXPECT_EQ(counts.Families, CountRecordHeads(bytes, "FAM"));
        // The list and the record store are two views of the same persons and must not drift
        // apart.
        EXPECT_EQ(CountListedPersons(PersonListAnchor), counts.Persons);

        // The report names the file and the persons, and lists the changes.
        const TImportReport& report = ImportReport();
        EXPECT_TRUE(report.AllgemeinList.Lines.contains(TranslateKey(QStringLiteral("FileName")) + QStringLiteral(": ") + name));
        // The number of persons stands in the last general line and is written in the locale's
        // form, so the expected text is formatted the same way.
        EXPECT_TRUE(report.AllgemeinList.Lines.last().endsWith(QLocale().toString(counts.Persons)));
        // An import that changed nothing must not report "0 corrections"; the line is left out
        // instead.
        if (ImportChangeCount > 0)
            EXPECT_TRUE(report.ErsetztList.Lines.contains(TranslateKeyCount(QStringLiteral("CorrectionsMade"), ImportChangeCount)));
        else
            EXPECT_FALSE(report.ErsetztList.Lines.contains(TranslateKeyCount(QStringLiteral("CorrectionsMade"), 0)));
    }
}

TEST_F(GedcomImportTest, CorrectionLinesNameTheSourceProgram)
{
    struct Case {
        const char* source;
        const char* reportName;  // empty: general optimisations
    };
    // PAF has a normaliser of its own, whose name heads the corrections. For the other two ids the
    // general heading is expected.
    const Case cases[] = {{"PAF", "Personal Ancestral File"}, {"GRAMPS", ""}, {"HEREDIS 2024", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ImportReport().ClearReport();
        const QString path = WriteGedcom("0 @I1@ INDI\n1 NAME Riro Maria /Ridav/ jun.\n0 TRLR\n", c.source);
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, false));
        // The one NAME line counts as two changes; the next test shows the report entry that
        // carries this 2.
        EXPECT_EQ(ImportChangeCount, 2);
        const QString name = QString::fromLatin1(c.reportName);
        // CorrectionSummary picks out the heading and the total, so the entries for single records
        // do not disturb this comparison.
        EXPECT_EQ(CorrectionSummary(ImportReport().ErsetztList.Lines),
                  QStringList({name.isEmpty() ? TranslateKey(QStringLiteral("GeneralGedcomOptimizations"))
                                              : TranslateKeyText(QStringLiteral("OptimizedGedcomImport"), name),
                               TranslateKeyCount(QStringLiteral("CorrectionsMade"), 2)}));
    }
}

// The report lists each correction after the counts: the record, the line
// and what was done, in file order, so that the count can be checked.
TEST_F(GedcomImportTest, CorrectionsAreListedOneByOne)
{
    // Builds the start of an entry: the record's id and, where one line is meant, its tag or path,
    // as in "@I1@ DEAT.DATE: ".
    auto at = [](const char* where, const QString& what) { return QString::fromLatin1(where) + QStringLiteral(": ") + what; };
    auto count = [](const char* key, int n) { return TranslateKeyCount(QString::fromLatin1(key), n); };
    struct Case {
        const char* source;
        QByteArray records;
        QStringList listed;
    };
    // Name changes are listed with the original text and their number, while empty lines are
    // summed per record: the bare PLAC of @I1@ and the bare NOTE of @F1@ give one entry each. In
    // the PAF case the name already comes in parts, so the entry of rule 4 for the date word
    // stands alone.
    const Case cases[] = {
        {"GRAMPS",
         "0 @I1@ INDI\n1 NAME Riro Maria /Ridav/ jun.\n1 BIRT\n2 DATE 1900\n2 PLAC\n"
         "0 @I2@ INDI\n1 NAME Anna /Bauer/\n0 @F1@ FAM\n1 HUSB @I1@\n1 NOTE\n0 TRLR\n",
         {at("@I1@ NAME", TranslateKeyTextCount(QStringLiteral("ImportChangesName"), QStringLiteral("Riro Maria /Ridav/ jun."), 2)),
          at("@I1@", count("ImportChangesEmptyLines", 1)),
          at("@I2@ NAME", TranslateKeyTextCount(QStringLiteral("ImportChangesName"), QStringLiteral("Anna /Bauer/"), 1)),
          at("@F1@", count("ImportChangesEmptyLines", 1))}},
        // A rule of the program's own table: where it changed what.
        {"PAF",
         "0 @I1@ INDI\n1 NAME\n2 GIVN Riro\n2 SURN Ridav\n1 DEAT\n2 DATE DECEASED\n0 TRLR\n",
         {at("@I1@ DEAT.DATE", TranslateKeyIntIntText(QStringLiteral("RuleChanges"), 1, 4, QStringLiteral("DATE")))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ImportReport().ClearReport();
        ASSERT_TRUE(ImportGedcomFile(WriteGedcom(c.records, c.source), gimOpen, false));
        const QStringList lines = ImportReport().ErsetztList.Lines;
        // The whole list is compared, so a missing entry, an extra one or a different order fails.
        EXPECT_EQ(ListedCorrections(lines), c.listed) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(CorrectionSummary(lines).contains(count("CorrectionsMade", ImportChangeCount)));
    }
}

TEST_F(GedcomImportTest, GodparentXrefsBecomeNamesOnlyForPersons)
{
    // The godparent texts mix ids of persons, an id of a source and stray @ signs. The first text
    // names persons that come later in the file, so the names cannot be put in while the line is
    // being read.
    const QString path = WriteGedcom(
        "0 @I1@ INDI\n1 NAME Riro /Ridav/\n1 CHR\n2 _GODP @I2@ und @I3@\n"
        "0 @I2@ INDI\n1 NAME Maria /Kuzak/\n1 CHR\n2 _GODP @S1@ und @I1@@\n"
        "0 @I3@ INDI\n1 NAME Zaza /Ridav/\n1 CHR\n2 _GODP Pate @@\n"
        "0 TRLR\n");
    ASSERT_TRUE(ImportGedcomFile(path, gimOpen, false));
    const QString riro = GetPersonDisplayName(Person("@I1@"));
    EXPECT_EQ(Person("@I1@")->GetGodparents(),
              GetPersonDisplayName(Person("@I2@")) + QStringLiteral(" und ") + GetPersonDisplayName(Person("@I3@")));
    // A stretch naming no person stays; the walk goes on behind it.
    EXPECT_EQ(Person("@I2@")->GetGodparents(), QStringLiteral("@S1@ und ") + riro + QStringLiteral("@"));
    // Two @ signs with nothing between them name nobody and stay, the search moves on to "@I3@"
    // and replaces it, and the last sign has no partner and stays as well.
    EXPECT_EQ(ReplaceGodparentXrefs(QStringLiteral("@@@I3@@")), QStringLiteral("@@") + GetPersonDisplayName(Person("@I3@")) + u'@');
}

TEST_F(GedcomImportTest, PrematureEndAsksWhetherToKeepThePersons)
{
    // No TRLR line, which is what makes this an unfinished file.
    const QByteArray records = "0 @I1@ INDI\n1 NAME Riro /Ridav/\n0 @i2@ indi\n1 NAME Maria /Ridav/\n";
    struct Case {
        bool quiet;
        QList<int> answers;
        bool result;
        QStringList keys;
    };
    // The first message merely reports the early end; the second one decides. A quiet import
    // cannot ask, so it refuses without showing anything.
    const Case cases[] = {
        {false, {IDOK, IDNO}, false, {QStringLiteral("PrematureEOF"), QStringLiteral("SomePersonsLoadedUseThemAnyway")}},
        {false, {IDOK, IDYES}, true, {QStringLiteral("PrematureEOF"), QStringLiteral("SomePersonsLoadedUseThemAnyway")}},
        {true, {}, false, {}},
    };
    for (const Case& c : cases) {
        // Each case starts with one known person, @I9@, who shows afterwards whether the open data
        // was replaced or kept.
        ClearAllData();
        (void)new TPerson(QStringLiteral("@I9@"));
        TestUi().Reset();
        TestUi().answers = c.answers;
        ImportReport().ClearReport();
        EXPECT_EQ(ImportGedcomFile(WriteGedcom(records), gimOpen, c.quiet), c.result);
        EXPECT_EQ(TestUi().Keys(), c.keys);
        // The question comes before the open data is touched: no keeps it.
        // Lower-case record heads make persons too.
        EXPECT_EQ(AllData->PersonCount(), c.result ? 2 : 1);
        // The count alone would not tell whose persons are there; @I9@ must be gone exactly when
        // the import went through.
        EXPECT_EQ(Person("@I9@") == nullptr, c.result);
        // A file that was used in spite of its early end has this noted in the report, since the
        // message itself is gone by then.
        EXPECT_EQ(ImportReport().SonstigesList.Lines.contains(TranslateKey(QStringLiteral("PrematureEOF"))), c.result);
    }
    // The number asked about is that of the persons before the end.
    TestUi().Reset();
    TestUi().answers = {IDOK, IDNO};
    // The added third person breaks off inside its NAME line and still counts, so the question
    // names 3.
    EXPECT_FALSE(ImportGedcomFile(WriteGedcom(records + "0 @I3@ INDI\n1 NAME Zaza"), gimOpen, false));
    ASSERT_EQ(TestUi().messages.size(), 2);
    EXPECT_EQ(TestUi().messages[1].text, TranslateKeyCount(QStringLiteral("SomePersonsLoadedUseThemAnyway"), 3));
}

TEST_F(GedcomImportTest, UnusableLinesGoToTheIgnoredList)
{
    ASSERT_TRUE(ImportGedcomFile(WriteGedcom("0 @I1@ INDI\n1 %BAD line\n1 SEX M\n0 TRLR\n"), gimOpen, false));
    // The entry is made of the message, the line as it stood in the file and an empty line as a
    // divider. One bad line does not stop the import: the SEX line behind it still arrives, with M
    // stored as 1.
    EXPECT_EQ(ImportReport().IgnoriertList.Lines,
              QStringList({TranslateKeyInt(QStringLiteral("UncorrectLineFound"), 8), QStringLiteral("1 %BAD line"), QString()}));
    EXPECT_EQ(Person("@I1@")->GetSex(), 1);
}

TEST_F(GedcomImportTest, FileWithoutPersonsIsNoSuccess)
{
    (void)new TPerson(QStringLiteral("@I9@"));
    // Set by hand to show that neither failed import replaces the name of the open file. It is a
    // global and is cleared at the end of the test.
    CurrentFileName = QStringLiteral("/data/open.wzk");
    const QString path = WriteGedcom("0 @S1@ SOUR\n1 TITL Buch\n0 TRLR\n");
    // The file is complete and readable, but holds a source and nobody else; replacing the open
    // data with it would lose the persons there.
    EXPECT_FALSE(ImportGedcomFile(path, gimOpen, false));
    const QString missing = m_dir.filePath(QStringLiteral("missing.ged"));
    EXPECT_FALSE(ImportGedcomFile(missing, gimOpen, false));
    // The messages are not reset between the two imports, so both keys are expected in order.
    EXPECT_EQ(TestUi().Keys(), QStringList({QStringLiteral("GedcomFileWithoutPersons"), QStringLiteral("CouldNotOpenFile")}));
    // Each message names the file that was to be read.
    EXPECT_EQ(TestUi().messages[0].text, TranslateKeyText(QStringLiteral("GedcomFileWithoutPersons"), path));
    EXPECT_EQ(TestUi().messages[1].text, TranslateKeyText(QStringLiteral("CouldNotOpenFile"), missing));
    EXPECT_NE(Person("@I9@"), nullptr);
    EXPECT_EQ(CurrentFileName, QStringLiteral("/data/open.wzk"));
    CurrentFileName.clear();
}

// Place records written as level-0 _PLAC lines become _LOC records, and the PLAC lines of persons
// and families with the same name get a link to one. Upper and lower case do not matter: "bonn"
// finds "Bonn".
TEST_F(GedcomImportTest, PlaceRecordsFromPlacLinesLinkEveryMatchingPlace)
{
    const QString path = WriteGedcom("0 _PLAC Bonn\n1 MAP\n2 LATI N50.7\n2 LONG E7.1\n"
                                     "0 _PLAC Bonn\n"
                                     "0 @I1@ INDI\n1 BIRT\n2 PLAC bonn\n3 MAP\n4 LATI N1.0\n1 DEAT\n2 PLAC Köln\n"
                                     "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC Bonn\n"
                                     "0 TRLR\n");
    ASSERT_TRUE(ImportGedcomFile(path, gimOpen, false));
    TRecordList* locs = AllData->GetRecordList(QStringLiteral("_LOC"));
    ASSERT_NE(locs, nullptr);
    // Two records with the same name stay two; they are not merged.
    EXPECT_EQ(locs->Count(), 2);
    TMyData* birth = Person("@I1@")->Data->FindChild(u"BIRT")->FindChild(u"PLAC");
    const QString locId = birth->GetValueByPath(u"_LOC");
    TMyData* loc = AllData->GetRecord(QStringLiteral("_LOC"), locId);
    // The id in the link must lead to a real record before its name and coordinates can be
    // compared.
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->GetValueByPath(u"NAME"), QStringLiteral("Bonn"));
    // The birth place came with a latitude of its own, N1.0; after linking, place and record must
    // agree.
    EXPECT_EQ(birth->GetValueByPath(u"MAP.LATI"), loc->GetValueByPath(u"MAP.LATI"));
    // No record is named Köln, so that place gets no link, and none is made up for it.
    EXPECT_FALSE(Person("@I1@")->Data->FindChild(u"DEAT")->FindChild(u"PLAC")->HasChild(u"_LOC"));
    TMyData* fam = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    EXPECT_FALSE(fam->GetValueByPath(u"MARR.PLAC._LOC").isEmpty());
    EXPECT_TRUE(ImportReport().ErsetztList.Lines.contains(TranslateKeyInt(QStringLiteral("GedcomPlacLocConversion"), 2)));
}

// A source with neither title nor abbreviation gets "." as its ABBR. One that has a title is left
// without.
TEST_F(GedcomImportTest, SourcesWithoutTitleGetAnAbbreviation)
{
    ASSERT_TRUE(ImportGedcomFile(
        WriteGedcom("0 @I1@ INDI\n0 @S1@ SOUR\n1 TEXT Nur Text\n0 @S2@ SOUR\n1 TITL Buch\n0 TRLR\n"), gimOpen, false));
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"))->GetValueByPath(u"ABBR"), QStringLiteral("."));
    EXPECT_FALSE(AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S2@"))->HasChild(u"ABBR"));
}

// Both files use @I1@ and @F1@. The ids of the added file get an X, and the links inside its
// records change with them, so Maria's FAMS leads to @XF1@ and not to Riro's family.
TEST_F(GedcomImportTest, AddedFileKeepsBothSetsOfPersons)
{
    ASSERT_TRUE(ImportGedcomFile(WriteGedcom("0 @I1@ INDI\n1 NAME Riro /Ridav/\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n",
                                             "TESTPROG", "a.ged"),
                                 gimOpen, false));
    ASSERT_TRUE(ImportGedcomFile(WriteGedcom("0 @I1@ INDI\n1 NAME Maria /Kuzak/\n1 FAMS @F1@\n0 @F1@ FAM\n1 WIFE @I1@\n0 TRLR\n",
                                             "TESTPROG", "b.ged"),
                                 gimAdd, false));
    EXPECT_EQ(AllData->PersonCount(), 2);
    TPerson* added = Person("@XI1@");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetValueByPath(u"FAMS"), QStringLiteral("@XF1@"));
    EXPECT_NE(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@XF1@")), nullptr);
    EXPECT_EQ(CountListedPersons(PersonListAnchor), 2);
    // Adding does not change which file is open. The two files have different names so that this
    // can be seen.
    EXPECT_TRUE(CurrentFileName.endsWith(QStringLiteral("a.ged")));
}

TEST_F(GedcomImportTest, NoImportWhileAnotherFileOperationRuns)
{
    const QString path = WriteGedcom("0 @I1@ INDI\n0 TRLR\n");
    {
        // Stands for a save in progress. The guard holds the operation until the end of this
        // block, and a second guard made meanwhile does not get it.
        TFileOperationGuard save;
        ASSERT_TRUE(save.Acquired());
        EXPECT_FALSE(TFileOperationGuard().Acquired());
        EXPECT_FALSE(ImportGedcomFile(path, gimOpen, false));
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("StillSavingTryAgainLater")});
        // The refusal comes before any data is read, not just before it is shown.
        EXPECT_EQ(AllData->PersonCount(), 0);
    }
    // The same file imports once the guard is gone, so the refusal was due to the guard and not to
    // the file.
    EXPECT_TRUE(ImportGedcomFile(path, gimOpen, false));
}

TEST_F(GedcomImportTest, RefusedHeaderLeavesTheOpenDataAsItWas)
{
    struct Case {
        const char* file;
        QList<int> answers;
        bool result;
        const char* key;
        int persons;  // after the import
    };
    // All three cases end with two persons, whether the old ones or the new ones, so the ids
    // checked below have to tell them apart.
    const Case cases[] = {
        {"refuse-version7.ged", {}, false, "GedcomFileTooNewToOpen", 2},
        {"refuse-noversion.ged", {IDNO}, false, "GedcomFileWithoutVersion", 2},
        {"refuse-noversion.ged", {IDYES}, true, "GedcomFileWithoutVersion", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Opened anew for each case, since a case that is accepted replaces the data.
        ASSERT_TRUE(ImportGedcomFile(WriteGedcom("0 @I1@ INDI\n1 NAME Riro /Ridav/\n0 @I7@ INDI\n1 NAME Maria /Ridav/\n0 TRLR\n",
                                                 "TESTPROG", "open.ged"),
                                     gimOpen, false));
        // The data is marked as changed so that a refused import can be caught clearing the mark,
        // which would hide unsaved work.
        SetDataModified(true);
        const QString before = DataDumpText(*AllData);
        const QString openFile = CurrentFileName;
        const QString file = FixtureDir() + QStringLiteral("/gedcom/") + QString::fromLatin1(c.file);

        TestUi().Reset();
        TestUi().answers = c.answers;
        EXPECT_EQ(ImportGedcomFile(file, gimOpen, false), c.result);
        // Asked or told once, before anything else.
        const QStringList keys = TestUi().Keys();
        ASSERT_FALSE(keys.isEmpty());
        EXPECT_EQ(keys.first(), QString::fromLatin1(c.key));
        EXPECT_EQ(keys.count(QString::fromLatin1(c.key)), 1);
        EXPECT_EQ(AllData->PersonCount(), c.persons);
        if (c.result) {
            EXPECT_EQ(CurrentFileName, file);
            // @I2@ exists in the new file alone and @I7@ in the old data alone.
            EXPECT_NE(Person("@I2@"), nullptr);
            EXPECT_EQ(Person("@I7@"), nullptr);
            EXPECT_TRUE(ImportReport().SonstigesList.Lines.contains(TranslateKey(QStringLiteral("GedcomFileWithoutVersion"))));
        } else {
            // The full dump is compared, which also covers changes that leave the number of
            // persons the same.
            EXPECT_EQ(DataDumpText(*AllData), before);
            EXPECT_EQ(CurrentFileName, openFile);
            EXPECT_TRUE(DataModified);
            EXPECT_EQ(CountListedPersons(PersonListAnchor), 2);
        }
    }
}

TEST_F(GedcomImportTest, DumpIsCanonical)
{
    // The records come in mixed order on purpose, with @I10@ before @I2@ and a control character
    // in the note, to show what the dump puts in order and how it writes such characters.
    ASSERT_TRUE(ImportGedcomFile(WriteGedcom("0 @I10@ INDI\n1 _UID A\n0 @N1@ NOTE zwei\n1 CONT Zeilen\x01\n"
                                             "0 @F1@ FAM\n1 HUSB @I10@\n0 @I2@ INDI\n1 _UID B\n0 @A1@ _LOC\n0 TRLR\n"),
                                 gimOpen, false));
    const QString dump = DataDumpText(*AllData);
    const QStringList roots = dump.split(u'\n').filter(QRegularExpression(QStringLiteral("^0 ")));
    // Persons are sorted by the number in their id, so I2 stands before I10, where a comparison as
    // text would swap them. Line ends and the control character appear as escapes, which keeps
    // each value on one line.
    EXPECT_EQ(roots, QStringList({QStringLiteral("0 HEAD"), QStringLiteral("0 @I2@ INDI"), QStringLiteral("0 @I10@ INDI"),
                                  QStringLiteral("0 @F1@ FAM"), QStringLiteral("0 @N1@ NOTE zwei\\r\\nZeilen\\x01"),
                                  QStringLiteral("0 @A1@ _LOC")}));
    EXPECT_TRUE(dump.contains(QStringLiteral("0 @I2@ INDI\n1 RIN ZQ:I2\n1 _UID B\n")));
    const TDataCounts counts = CountData(*AllData);
    EXPECT_EQ(counts.Persons, 2);
    EXPECT_EQ(counts.Families, 1);
    // The header counts as a record: HEAD, two persons, a family, a note and a place make 6.
    EXPECT_EQ(counts.Records, 6);
}

// The data, report and change count of an import, with the _UID values the
// import makes up (they differ on every run) left out.
QString ImportedState(const QString& file)
{
    ImportReport().ClearReport();
    TestUi().Reset();
    TestUi().answers = {IDYES, IDYES};
    // Web files named in the data stay where they are: no test depends on
    // the network.
    TestUi().answersByKey[QStringLiteral("XInternetFilesDownloadNow")] = IDNO;
    if (!ImportGedcomFile(file, gimOpen, false))
        return QStringLiteral("not read");
    QString state = DataDumpText(*AllData);
    // The level and the tag stay and just the value goes, so a missing or extra _UID line still
    // makes two states differ.
    state.replace(QRegularExpression(QStringLiteral("(?m)^(\\d+ _UID ).*$")), QStringLiteral("\\1"));
    // Report and change count are part of the state: the workers must agree with the reading in
    // turn on what was corrected, not merely on the data.
    state += ImportReport().FileText() + QString::number(ImportChangeCount);
    return state;
}

TEST_F(GedcomImportTest, RecordsStoredOnWorkerThreadsMatchThoseStoredInTurn)
{
    // Enough lines for many batches, records under an id read before, and
    // the lines whose storing keeps state of their own.
    QByteArray records;
    // Five lines for each of 3000 persons, 15,000 in all.
    for (int i = 1; i <= 3000; ++i)
        records += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Anna /Berg" + QByteArray::number(i % 7) +
                   "/\n1 BIRT\n2 DATE 5 MAR 18" + QByteArray::number(i % 100) + "\n2 PLAC Ulm\n";
    // Lines whose result depends on those before them: a second @I7@ and @I8@, two _UID and two
    // CHAN lines in one record, and notes taken up again under the same id. These are the ones
    // that storing out of turn could get wrong.
    records += "0 @I7@ INDI\n1 _UID FIRST\n1 _UID SECOND\n1 RIN 77\n1 EMAIL a@@b.de\n1 CHAN\n2 DATE 1 JAN 2000\n"
               "1 CHAN\n2 DATE 2 JAN 2000\n"
               "0 @N1@ NOTE Anfang\n1 CONC  und\n1 CONT Ende\n0 @N1@ NOTE\n1 CONT mehr\n"
               "0 @N2@ NOTE eins\n1 CONT zwei\n0 @N2@ NOTE drei\n1 CONT vier\n"
               "0 @M1@ OBJE\n1 FILE https://example.org/a.jpg\n"
               "0 @I8@ INDI\n1 NAME Karl /Berg/\n0 TRLR\n";
    const QStringList real = RealGedcomFiles();
    ASSERT_FALSE(real.isEmpty());
    const QStringList files = QStringList{WriteGedcom("0 @S1@ SUBM\n" + records)} + real;

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // With 0 workers the records are stored in turn; this run gives the state that the others
        // must reach.
        GedcomImportWorkers = 0;
        const QString inTurn = ImportedState(file);
        for (int workers : {1, 3}) {
            GedcomImportWorkers = workers;
            EXPECT_EQ(ImportedState(file), inTurn) << workers << " workers";
        }
    }
    // The worker count is a global that other imports use too, so it goes back to -1 once the
    // comparison is done.
    GedcomImportWorkers = -1;

    // The second record under @I7@ is a person of its own under a new id,
    // its first _UID replacing the one it was made with, and one change
    // stamp; the first keeps its lines.
    GedcomImportWorkers = 3;
    ASSERT_TRUE(ImportGedcomFile(files.first(), gimOpen, true));
    GedcomImportWorkers = -1;
    // The 3000 persons of the loop and one more each for the repeated @I7@ and @I8@.
    EXPECT_EQ(AllData->PersonCount(), 3002);
    TPerson* first = Person("@I7@");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Data->HasChild(u"NAME"));
    EXPECT_TRUE(first->Data->HasChild(u"BIRT"));
    // The CHAN lines belong to the second record under this id and must not have leaked into the
    // first.
    EXPECT_FALSE(first->Data->HasChild(u"CHAN"));
    // The new id is not known in advance, so the person is found by the _UID that the file gave
    // it.
    TPerson* p = nullptr;
    for (TPerson* q = FirstPerson(PersonListAnchor); q; q = q->GetNext())
        if (q->GetValueByPath(QStringLiteral("_UID")) == u"FIRST")
            p = q;
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->XrefId, QStringLiteral("@I7@"));
    // The index counts from 0, so this is the second _UID line; FIRST took the place of the
    // made-up value instead of being added to it.
    EXPECT_EQ(p->Data->FindChildN(u"_UID", 1)->GetValue(), QStringLiteral("SECOND"));
    EXPECT_EQ(p->GetValueByPath(QStringLiteral("RIN")), QStringLiteral("77"));
    // A doubled @ in a GEDCOM value stands for a single one.
    EXPECT_EQ(p->GetValueByPath(QStringLiteral("EMAIL")), QStringLiteral("a@b.de"));
    EXPECT_EQ(p->CountTag(u"CHAN"), 1);
    EXPECT_FALSE(p->Data->HasChild(u"NAME"));
    const TMyData* note = AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    ASSERT_NE(note, nullptr);
    // Unlike persons, notes under one id are joined. CONC goes on directly, and the second of its
    // two blanks belongs to the text, giving "Anfang und"; each CONT starts a new line, including
    // the one from the second record.
    EXPECT_EQ(note->GetValue(), QStringLiteral("Anfang und\r\nEnde\r\nmehr"));
    // A record line with a text gives the continued note that text, after
    // the lines before it were joined.
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"))->GetValue(),
              QStringLiteral("drei\r\nvier"));
}

// Two INDI records under one id are two persons, and so are two FAM
// records: the second gets a free id, the report says so, and the links
// that named the id both records had lead each to its own record.
TEST_F(GedcomImportTest, RepeatedIdsKeepBothRecords)
{
    const QString file = FixtureDir() + QStringLiteral("/roundtrip/repeated-ids.ged");
    // Giving out a new id must not depend on how the records are stored, so reading in turn and
    // with three workers have to end the same.
    for (int workers : {0, 3}) {
        SCOPED_TRACE(workers);
        GedcomImportWorkers = workers;
        ImportReport().ClearReport();
        ASSERT_TRUE(ImportGedcomFile(file, gimOpen, true));
        GedcomImportWorkers = -1;
        RunAfterReadSteps(gimOpen);
        EXPECT_FALSE(DataModified);  // nothing left for the link repair
        const TDataCounts counts = CountData(*AllData);
        EXPECT_EQ(counts.Persons, 7);
        EXPECT_EQ(counts.Families, 3);

        // Finds persons by given name, since the ids of the repeated records are what is being
        // tested.
        auto byGiven = [](const char* given) -> TPerson* {
            for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
                if (p->GetValueByPath(QStringLiteral("NAME.GIVN")) == QString::fromLatin1(given))
                    return p;
            return nullptr;
        };
        TPerson* riro = byGiven("Riro");
        TPerson* anna = byGiven("Anna");
        TPerson* duzidi = byGiven("Duzidi");
        ASSERT_TRUE(riro && anna && duzidi);
        EXPECT_EQ(riro->XrefId, QStringLiteral("@I1@"));
        // The first record in the file keeps the id and the later one gives way; which new id it
        // gets is left open.
        EXPECT_NE(anna->XrefId, QStringLiteral("@I1@"));
        EXPECT_EQ(riro->GetSex(), 1);
        EXPECT_EQ(anna->GetSex(), 2);
        EXPECT_EQ(riro->GetValueByPath(QStringLiteral("FAMS")), QStringLiteral("@F1@"));
        // A single FAMS line: the link meant for the other record with this id has not ended up
        // here as well.
        EXPECT_EQ(riro->CountTag(u"FAMS"), 1);
        // The RIN follows the new id. mid(1) and chopped(1) strip the @ signs, so an id of @I1@
        // would give "ZQ:I1".
        EXPECT_EQ(anna->GetValueByPath(QStringLiteral("RIN")), QStringLiteral("ZQ:") + anna->XrefId.mid(1).chopped(1));

        // The first @F2@ has Zaza and Anna; the second, renumbered, Duzidi
        // and Roza, and their FAMS lines name it.
        const TMyData* f2 = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F2@"));
        ASSERT_NE(f2, nullptr);
        // The WIFE line in the file names the repeated id; it has been changed to Anna's new one.
        EXPECT_EQ(f2->GetValueByPath(u"WIFE"), anna->XrefId);
        EXPECT_EQ(f2->GetValueByPath(u"HUSB"), QStringLiteral("@I3@"));
        const QString second = duzidi->GetValueByPath(QStringLiteral("FAMS"));
        EXPECT_NE(second, QStringLiteral("@F2@"));
        const TMyData* f3 = AllData->GetRecord(QStringLiteral("FAM"), second);
        ASSERT_NE(f3, nullptr);
        EXPECT_EQ(f3->GetValueByPath(u"HUSB"), duzidi->XrefId);
        // The renumbered family has kept its own marriage and was not merged with the first @F2@.
        EXPECT_EQ(f3->GetValueByPath(u"MARR.DATE"), QStringLiteral("1950"));

        // The entries for new ids open the list of corrections, the person's before the family's,
        // each with the old id and the new one.
        EXPECT_EQ(ImportReport().ErsetztList.Lines.mid(0, 2),
                  QStringList({TranslateKeyText2(QStringLiteral("RepeatedRecordId"), QStringLiteral("@I1@"), anna->XrefId),
                               TranslateKeyText2(QStringLiteral("RepeatedRecordId"), QStringLiteral("@F2@"), second)}));
    }
}

// The header's texts are read in the character set the header names, also
// those that come before its CHAR line; without a CHAR line in the set the
// records get (ANSI).
TEST_F(GedcomImportTest, HeaderTextsBeforeCharAreDecodedWithIt)
{
    // Holds no CHAR line, so each case decides for itself whether one follows the texts.
    const QByteArray tail = "1 GEDC\n2 VERS 5.5.1\n";
    const QByteArray person = "0 @I1@ INDI\n1 NAME Anna /Berg/\n0 TRLR\n";
    // The same two texts in different bytes: "©" is C2 A9 in UTF-8 and A9 in ANSI. Some literals
    // are split before the "e" because it is a hex digit and would be drawn into the escape in
    // front of it.
    const struct {
        const char* name;
        QByteArray bytes;
        QString copyright;
        QString note;
    } cases[] = {
        {"ANSEL fixture", ReadBytes(FixtureDir() + QStringLiteral("/roundtrip/ansel-header.ged")),
         QStringLiteral("\u00A9 1997 Riro Ridav"), QStringLiteral("Gr\u00FC\u00DFe")},
        {"UTF-8 named after the texts", "0 HEAD\n1 COPR \xC2\xA9 1997\n1 NOTE Gr\xC3\xBC\xC3\x9F" "e\n" + tail +
             "1 CHAR UTF-8\n" + person,
         QStringLiteral("\u00A9 1997"), QStringLiteral("Gr\u00FC\u00DFe")},
        {"no CHAR line", "0 HEAD\n1 SOUR TESTPROG\n1 COPR \xA9 1997\n1 NOTE Gr\xFC\xDF" "e\n" + tail + person,
         QStringLiteral("\u00A9 1997"), QStringLiteral("Gr\u00FC\u00DFe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Catches a fixture that could not be read, which would otherwise look like a failed
        // import.
        ASSERT_FALSE(c.bytes.isEmpty());
        ImportReport().ClearReport();
        ASSERT_TRUE(ImportGedcomFile(Write(QStringLiteral("header.ged"), c.bytes), gimOpen, true));
        EXPECT_EQ(AllData->GetCopyright(), c.copyright);
        EXPECT_EQ(AllData->GetHeaderNote(), c.note);
        EXPECT_TRUE(ImportReport().AllgemeinList.Lines.contains(c.copyright));
    }
}

}  // namespace
}  // namespace wzk::test
