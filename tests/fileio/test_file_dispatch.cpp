// Opening and saving family files through the dispatchers: the reader chosen
// by extension and by dialog type, files that cannot be read leaving the open
// data alone, numbered backups that move only after a complete save, a failed
// save, write-protected data, and the file-type tables of the dialogs.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "base/Encoding.h"
#include "core/MediaLocations.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "fileio/NativeReader.h"
#include "fileio/FileProperties.h"
#include "fileio/CsvWriter.h"
#include "fileio/DataDump.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "services/Language.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


#include <map>
#include <stdexcept>

using namespace wzk;
using namespace wzk::test;

namespace {

// Keeps one family of three as the bytes of a native, a GEDCOM and a CSV file, while other data of
// one person is open. Tests write those bytes under a name of their choice, so the name and the
// content of a file vary independently. The person counts tell what happened: 3 means the file
// replaced the open data, 4 that it was added, 1 that nothing was loaded.
class FileDispatch : public FileCommandTest {
protected:
    // The order matters: the three persons must exist before the writers run, the bytes are read
    // before the files go, and OpenDataOfOne then replaces the three persons. The reset of the
    // scripted interface comes last, so that messages from the preparation do not count in a test.
    void SetUp() override
    {
        FileCommandTest::SetUp();
        // The same three persons as a native and as a GEDCOM file.
        MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Neu/\n1 SEX F\n1 BIRT\n2 PLAC Bonn"));
        MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Bernd /Neu/\n1 SEX M"));
        MakePerson(QStringLiteral("@I3@"), QStringLiteral("1 NAME Clara /Neu/\n1 SEX F"));
        // The three writers report success differently: 0 for native, true for GEDCOM, 1 for CSV.
        // Each result is asserted here, because an incomplete sample would make later tests fail
        // for the wrong reason.
        ASSERT_EQ(WriteNativeFile(Path(u"source.wzk"), false), 0);
        ASSERT_TRUE(WriteGedcomFile(Path(u"source.ged"), true, true));
        ASSERT_EQ(WriteCsvFile(Path(u"source.csv"), true), 1);
        m_native = ReadBytes(Path(u"source.wzk"));
        m_gedcom = ReadBytes(Path(u"source.ged"));
        m_csv = ReadBytes(Path(u"source.csv"));
        // The test folder must be empty again: the failed-save test lists it and expects exactly
        // the two files it made itself.
        for (const char16_t* name : {u"source.wzk", u"source.ged", u"source.csv"})
            QFile::remove(Path(name));
        Options().LastFileName.clear();
        OpenDataOfOne();
        TestUi().Reset();
    }
    // The data open before each test: one person from "open.wzk".
    void OpenDataOfOne()
    {
        // Clearing first lets tests call this once for each table row without persons piling up;
        // the count is 1 after every call.
        ClearAllData();
        // In the form the readers leave a name.
        MakePerson(QStringLiteral("@I9@"), QStringLiteral("1 NAME\n2 GIVN Ida\n2 SURN Offen"));
        // Only the name is set. No open.wzk is written to disk, so a test that needs the file
        // there has to place it.
        CurrentFileName = Path(u"open.wzk");
        // Has to follow the building of the person, so that DataModified afterwards tells what the
        // tested command did.
        ClearDataModified();
    }
    // A quick check by count, file name and the place-sync flag, which a failing reader must not
    // leave set. It does not compare contents; tests that need this compare a DataDumpText taken
    // before and after.
    bool OpenDataKept() const
    {
        return CountAllPersons() == 1 && CurrentFileName == Path(u"open.wzk") && !PlaceSyncSuspended;
    }
    QString Place(QStringView name, QStringView content)
    {
        const QString path = Path(name);
        // Any content word other than "wzk", "ged" and "csv" gives the junk text. A misspelt word
        // therefore yields a file that no reader accepts, not an error.
        WriteBytes(path, content == u"wzk"   ? m_native
                         : content == u"ged" ? m_gedcom
                         : content == u"csv" ? m_csv
                                             : QByteArray("this is no family file\r\n"));
        return path;
    }

    // Filled once in SetUp and only read afterwards, so they also serve as the expected content
    // when a file must be unchanged.
    QByteArray m_native, m_gedcom, m_csv;
};

// One row of the open-by-name table: a file name, what is really in the file, and whether opening
// it succeeds.
struct OpenCase {
    const char16_t* name;
    const char16_t* content;  // "wzk", "ged", "csv" or "junk"
    bool loaded;
};

// ---- opening --------------------------------------------------------------------------------

TEST_F(FileDispatch, OpenByNameChoosesTheReaderByExtension)
{
    // Outside backups the extension alone picks the reader, in either letter case, and no other
    // reader is tried: GEDCOM content in family.wzk fails. A .txt file goes to the native reader,
    // so it loads with native content and fails with GEDCOM content. A .bak file says nothing
    // about its format, so native, GEDCOM and CSV content all load from it.
    const OpenCase cases[] = {
        {u"family.wzk", u"wzk", true},   {u"family.WZK", u"wzk", true},  {u"family.GED", u"ged", true},
        {u"family.gdf", u"ged", true},   {u"family.txt", u"wzk", true},  {u"family.txt", u"ged", false},
        {u"family.wzk", u"ged", false},  {u"family.ged", u"junk", false}, {u"family.bak", u"wzk", true},
        {u"family.bak", u"ged", true},   {u"family.BAK", u"junk", false}, {u"family.csv", u"csv", true},
        {u"family.CSV", u"junk", false}, {u"family.csv", u"ged", false}, {u"family.bak", u"csv", true},
    };
    for (const OpenCase& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE((name + u' ' + QString::fromUtf16(c.content)).toStdString());
        // Every row starts from the one open person and an empty message list, as a successful row
        // has replaced both the data and the current file name.
        OpenDataOfOne();
        TestUi().Reset();
        // In the open-by-name mode the dispatcher takes the path from PendingFileName, and no
        // dialog is involved; the second argument of the call stays empty.
        PendingFileName = Place(c.name, c.content);
        EXPECT_EQ(OpenDataFileEx(omOpenByName, QString()), c.loaded);
        const bool backup = name.endsWith(u".bak", Qt::CaseInsensitive);
        if (c.loaded) {
            // Three, not four: opening replaces the person that was open.
            EXPECT_EQ(CountAllPersons(), 3);
            EXPECT_EQ(CurrentFileName, PendingFileName);
            EXPECT_EQ(Options().LastFileName, PendingFileName);
            EXPECT_FALSE(PlaceSyncSuspended);
            EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("NoKnownFileFormat")));
            // For a backup the expected format cannot be derived from the name, because the
            // content decides which reader succeeds. The format code is therefore compared for the
            // other extensions only.
            if (!backup) {
                EXPECT_EQ(FileFormatCode, DataFormatOfExtension(name));
            }
        } else {
            EXPECT_TRUE(OpenDataKept());
            EXPECT_FALSE(TestUi().Keys().isEmpty()) << "a failure the user is not told of";
            // The whole key list is compared: several readers try the backup, yet the user must
            // see one message and none of the readers' own complaints.
            if (backup) {
                EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoKnownFileFormat")});
            }
        }
        // Names such as family.txt come back in a later row with other content, so each row
        // removes its file.
        QFile::remove(PendingFileName);
    }
}

// The file's properties name the program that wrote the file open now, not
// one read before it.
TEST_F(FileDispatch, AGedcomFileOpenedAfterANativeOneNamesItsOwnWriter)
{
    PendingFileName = Place(u"first.wzk", u"wzk");
    ASSERT_TRUE(OpenDataFileEx(omOpenByName, QString()));
    // The native reader has to fill this first; otherwise the later check that the GEDCOM file
    // empties it would prove nothing.
    EXPECT_FALSE(NativeWritingProgram.isEmpty());
    PendingFileName = Place(u"second.ged", u"ged");
    ASSERT_TRUE(OpenDataFileEx(omOpenByName, QString()));
    EXPECT_TRUE(NativeWritingProgram.isEmpty());
    // The two checks work together: the file facts name a program exactly when GedcomProductName
    // is set, and they do name one, so the name of the GEDCOM file's writer must have been taken
    // over.
    EXPECT_EQ(ReadFileFacts(GetDataFilePath()).Program.isEmpty(), GedcomProductName.isEmpty());
    EXPECT_FALSE(ReadFileFacts(GetDataFilePath()).Program.isEmpty());
}

// The same choice made through the dialog. Here the selected file type picks the reader and the
// extension matters only for backups, which need both the backup type and a name ending in .bak.
TEST_F(FileDispatch, OpenFromTheDialogChoosesTheReaderByType)
{
    struct DialogCase {
        const char16_t* name;
        const char16_t* content;
        int filterIndex;  // in the open table: native, GEDCOM, CSV, backup
        bool loaded;
        const char16_t* key;  // the message, or null
    };
    // For example, x.ged with native content loads under type 1, although by name it would go to
    // the GEDCOM reader. x.dat with the same content is refused under type 4, since the backup
    // type does not accept that name.
    const DialogCase cases[] = {
        {u"x.dat", u"ged", 2, true, nullptr},
        {u"x.dat", u"wzk", 1, true, nullptr},
        {u"x.ged", u"wzk", 1, true, nullptr},  // the type counts, not the extension
        {u"x.wzk", u"ged", 1, false, u"NoWurzelkorbFile"},
        {u"x.dat", u"wzk", 4, false, u"NoKnownFileFormat"},  // backup type without ".bak"
        {u"x.bak", u"ged", 4, true, nullptr},
        {u"x.dat", u"csv", 3, true, nullptr},
        {u"x.csv", u"wzk", 3, false, u"NoCsvFile"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.name) + u' ' + QString::number(c.filterIndex)).toStdString());
        OpenDataOfOne();
        TestUi().Reset();
        const QString path = Place(c.name, c.content);
        // An answer is a path and a type index. When no answer is left, the scripted dialog counts
        // as cancelled, which the end of this test uses.
        TestUi().fileAnswers = {{path, c.filterIndex}};
        EXPECT_EQ(OpenDataFile(omOpen), c.loaded);
        ASSERT_EQ(TestUi().fileRequests.size(), 1);
        const FileDialogRequest& request = TestUi().fileRequests.front();
        EXPECT_FALSE(request.save);
        EXPECT_EQ(request.filters.size(), 4);
        // Type indexes count from 1 and the table from 0. Index 2 is entry 1, GEDCOM, and index 4
        // is entry 3, the backup type. The format code follows the chosen type even when loading
        // then fails.
        EXPECT_EQ(FileFormatCode, FileTypeTable(fdOpenData)[size_t(c.filterIndex - 1)].Code);
        if (c.loaded) {
            EXPECT_EQ(CountAllPersons(), 3);
        } else {
            EXPECT_TRUE(OpenDataKept());
            EXPECT_TRUE(TestUi().Keys().contains(QString::fromUtf16(c.key))) << TestUi().Keys().join(u',').toStdString();
        }
        QFile::remove(path);
    }

    // Cancelled: nothing happens, nothing is said.
    OpenDataOfOne();
    // The reset removes the answers, so the next dialog is cancelled.
    TestUi().Reset();
    EXPECT_FALSE(OpenDataFile(omOpen));
    EXPECT_TRUE(OpenDataKept());
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    // The last row had chosen CSV. Cancelling puts the remembered type back to native.
    EXPECT_EQ(OpenDialogFileType, dfNative);
}

// Adding to loaded data offers just the native and GEDCOM types and marks the data as modified.
// With nobody loaded, the same command shows the four types of an ordinary open.
TEST_F(FileDispatch, AddingOffersTheAddTableOnlyWhenPersonsAreLoaded)
{
    const QString path = Place(u"more.wzk", u"wzk");
    TestUi().fileAnswers = {{path, 1}};
    ASSERT_TRUE(OpenDataFile(omAdd));
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(TestUi().fileRequests.front().filters.size(), 2);
    EXPECT_EQ(TestUi().fileRequests.front().title, QStringLiteral("AddWzkFile"));
    // The person who was open plus the three from the file. Their identifiers do not clash: @I9@
    // against @I1@ to @I3@.
    EXPECT_EQ(CountAllPersons(), 4);
    EXPECT_TRUE(DataModified);

    // Without persons there is nothing to add to, so the second half expects the full open table
    // and just the three persons of the file.
    ClearAllData();
    TestUi().Reset();
    TestUi().fileAnswers = {{path, 1}};
    ASSERT_TRUE(OpenDataFile(omAdd));
    EXPECT_EQ(TestUi().fileRequests.front().filters.size(), 4);
    EXPECT_EQ(CountAllPersons(), 3);
}

TEST_F(FileDispatch, AMissingFileIsReportedAndTheOpenDataStays)
{
    // Filled beforehand to show that the missing file empties the remembered name, so that it is
    // not merely empty from the start. The open data itself keeps its file name.
    Options().LastFileName = Path(u"open.wzk");
    PendingFileName = Path(u"gone.wzk");
    EXPECT_FALSE(OpenDataFileEx(omOpenByName, QString()));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("CouldNotFindFile")});
    EXPECT_TRUE(Options().LastFileName.isEmpty());
    EXPECT_TRUE(OpenDataKept());

    // A folder is no family file either.
    TestUi().Reset();
    // The path exists but cannot be read as a file, so the message differs from that for a missing
    // path.
    PendingFileName = m_dir.path();
    EXPECT_FALSE(OpenDataFileEx(omOpenByName, QString()));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("CouldNotOpenFile")});
    EXPECT_TRUE(OpenDataKept());
}

// The import meets each problem at a different point: a version it refuses outright, a header it
// asks about, and a file that ends inside a record after persons were read. All three must undo
// completely, because in add mode the open data is the target.
TEST_F(FileDispatch, AddingARefusedOrCutGedcomFileLeavesTheOpenDataAsItWas)
{
    struct Case {
        const char* file;
        QList<int> answers;
        const char* key;
    };
    // The answers are used in the order of the questions. In the last row OK acknowledges the
    // early end of the file, and No then declines the persons read up to there.
    const Case cases[] = {
        {"refuse-version7.ged", {}, "GedcomFileTooNewToOpen"},
        {"refuse-noversion.ged", {IDNO}, "GedcomFileWithoutVersion"},
        {"cut-in-record.ged", {IDOK, IDNO}, "PrematureEOF"},  // the persons read are not wanted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OpenDataOfOne();
        // A submitter and a header note are set because these belong to the data as a whole. An
        // import that took over the header before the refusal would change the dump, though the
        // person count stayed at 1.
        AllData->SetSubmitter(QStringLiteral("Ida Offen"));
        AllData->SetHeaderNote(QStringLiteral("Our family"));
        ClearDataModified();
        const QString before = DataDumpText(*AllData);
        TestUi().Reset();
        TestUi().fileAnswers = {{FixtureDir() + QStringLiteral("/gedcom/") + QString::fromLatin1(c.file), 2}};
        TestUi().answers = c.answers;
        EXPECT_FALSE(OpenDataFile(omAdd));
        EXPECT_TRUE(TestUi().Keys().contains(QString::fromLatin1(c.key))) << TestUi().Keys().join(u',').toStdString();
        EXPECT_EQ(DataDumpText(*AllData), before);
        // Persons are held both in AllData and in the list that starts at PersonListAnchor. A
        // half-undone import could leave them in one of the two, so the list is counted on its
        // own.
        EXPECT_EQ(CountListedPersons(PersonListAnchor), 1);
        EXPECT_TRUE(OpenDataKept());
        EXPECT_FALSE(DataModified);
    }
}

// Forwards everything to the test's interface, except that the message with
// the armed key throws instead of being answered.
class ThrowingUi final : public IUserInterface {
public:
    // An empty key means that nothing throws and every message passes through. The object is
    // installed with SetUserInterface for a single call, and the ordinary interface must be put
    // back while this one still exists.
    explicit ThrowingUi(const QString& key) : m_key(key) {}
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override
    {
        // The test for an empty key is needed because a message may come without a key. Such a
        // message would otherwise equal the unarmed key and throw.
        if (!m_key.isEmpty() && msg.key == m_key)
            throw std::runtime_error("no memory left");
        return TestUi().ShowMessage(msg, dontShowAgain);
    }
    void ProgressBegin(const QString& caption) override { TestUi().ProgressBegin(caption); }
    void ProgressSetTotal(qint64 total) override { TestUi().ProgressSetTotal(total); }
    void ProgressStepBy(qint64 steps) override { TestUi().ProgressStepBy(steps); }
    void ProgressSetPosition(qint64 position) override { TestUi().ProgressSetPosition(position); }
    void ProgressSetPass(int pass, int passes) override { TestUi().ProgressSetPass(pass, passes); }
    bool ProgressCancelled() override { return TestUi().ProgressCancelled(); }
    void ProgressEnd() override { TestUi().ProgressEnd(); }
    void SetStatusText(const QString& text) override { TestUi().SetStatusText(text); }
    void SetBusy(bool busy) override { TestUi().SetBusy(busy); }
    bool ChooseFile(const FileDialogRequest& request, FileDialogAnswer& answer) override
    {
        return TestUi().ChooseFile(request, answer);
    }

private:
    QString m_key;
};

TEST_F(FileDispatch, AReaderThatThrowsLeavesNoHalfReadDataOpen)
{
    // The GEDCOM import of the three persons fails at the second one, after
    // the file's records were stored.
    static int persons = 0;
    // The hook table is global, so the earlier hook is kept here and put back at the end; later
    // imports in the same process would otherwise run into the throwing one.
    const auto savedHook = ImportHooks.RemoveEmptyLines;
    // Called once for each imported person. The first call returns 0, the second makes the count 2
    // and throws, so one person is finished and the rest are not. The counter is static because
    // the lambda captures nothing.
    ImportHooks.RemoveEmptyLines = [](TMyData*) -> int {
        if (++persons == 2)
            throw std::runtime_error("no memory left");
        return 0;
    };
    const QString threePersons = Place(u"family.ged", u"ged");
    // This file's header makes the import ask a question; the answer throws.
    const QString noVersion = FixtureDir() + QStringLiteral("/gedcom/refuse-noversion.ged");
    // A row fails either through the hook, while persons are stored, or through the interface,
    // when a question is asked before anything is stored.
    struct Case {
        const char* name;
        int mode;
        QString file;
        const char* throwingQuestion;  // null: the failing hook throws
    };
    const Case cases[] = {
        // Read beside the open data, which stays open until the file is taken.
        {"open, while storing", omOpenByName, threePersons, nullptr},
        {"open, before the data is replaced", omOpenByName, noVersion, "GedcomFileWithoutVersion"},
        {"add, while storing", omAdd, threePersons, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDataOfOne();
        // The modified mark and a foreign source program are set so that a reader which resets
        // them before it succeeds is noticed. With the default values such a reset would not show.
        SetDataModified(true);
        GedcomSourceId = QStringLiteral("OTHERPROG");
        const QString before = DataDumpText(*AllData);
        persons = 0;
        TestUi().Reset();
        // Both sources of the file name are filled: the open rows read PendingFileName, the add
        // row takes the dialog's answer, where type 2 is GEDCOM in the add table as well.
        PendingFileName = c.file;
        TestUi().fileAnswers = {{c.file, 2}};
        ThrowingUi ui(QString::fromLatin1(c.throwingQuestion));
        // The throwing interface is in place only around the call under test, and the plain one
        // returns before the checks.
        SetUserInterface(&ui);
        const bool loaded = OpenDataFileEx(c.mode, QString());
        SetUserInterface(&TestUi());

        EXPECT_FALSE(loaded);
        // Shows that the failure happened where the row intends: 0 when the question threw before
        // any person was stored, 2 when the hook stopped at the second person.
        EXPECT_EQ(persons, c.throwingQuestion ? 0 : 2);
        // The dispatcher catches the exception and shows its text as one message. The question
        // that threw is not counted, because it did not reach the scripted interface.
        ASSERT_EQ(TestUi().messages.size(), 1);
        EXPECT_EQ(TestUi().messages.front().text, QStringLiteral("no memory left"));
        EXPECT_FALSE(PlaceSyncSuspended);
        EXPECT_EQ(DataDumpText(*AllData), before);
        EXPECT_EQ(CountListedPersons(PersonListAnchor), 1);
        // The lookup by identifier and the head of the person list must give the same object
        // again; equal dumps alone would also allow a rebuilt copy.
        EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I9@")), PersonListAnchor);
        EXPECT_EQ(CurrentFileName, Path(u"open.wzk"));
        EXPECT_EQ(GedcomSourceId, QStringLiteral("OTHERPROG"));
        EXPECT_TRUE(DataModified);
    }
    ImportHooks.RemoveEmptyLines = savedHook;
}

// A file that replaces the open data is read beside it: declined at the end,
// the open data is there as it was, down to the windows' person pointers;
// taken, the data before is closed and nothing points into it.
TEST_F(FileDispatch, ADeclinedGedcomFileKeepsTheOpenDataAndItsPointers)
{
    const QString cut = FixtureDir() + QStringLiteral("/gedcom/cut-in-record.ged");
    struct Case {
        QList<int> answers;
        bool loaded;
    };
    // The answers go to the message about the early end and then to the question whether to use
    // the persons read. The runs differ only in that second answer.
    for (const Case& c : {Case{{IDOK, IDNO}, false}, Case{{IDOK, IDYES}, true}}) {
        SCOPED_TRACE(c.loaded ? "taken" : "declined");
        OpenDataOfOne();
        // Kept as a bare address to prove identity. After the file is taken the pointer belongs to
        // closed data, so it may be compared but not followed.
        TPerson* ida = AllData->GetPerson(QStringLiteral("@I9@"));
        // Current person, start person, watch list and history all point straight at persons. A
        // reader that replaced the data and restored it from a copy would leave them pointing at
        // the wrong objects.
        CurrentPerson = StartPerson = ida;
        WatchList = {ida};
        HistoryBack = {THistoryEntry{QStringLiteral("Ida"), ida}};
        SetDataModified(true);
        const QString before = DataDumpText(*AllData);
        TestUi().Reset();
        TestUi().answers = c.answers;
        PendingFileName = cut;
        EXPECT_EQ(OpenDataFileEx(omOpenByName, QString()), c.loaded);
        EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("SomePersonsLoadedUseThemAnyway")));
        if (!c.loaded) {
            EXPECT_TRUE(OpenDataKept());
            EXPECT_EQ(DataDumpText(*AllData), before);
            EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I9@")), ida);
            EXPECT_EQ(CurrentPerson, ida);
            EXPECT_EQ(StartPerson, ida);
            EXPECT_EQ(WatchList, QList<TPerson*>{ida});
            ASSERT_EQ(HistoryBack.size(), 1);
            EXPECT_EQ(HistoryBack.front().Person, ida);
            EXPECT_TRUE(DataModified);
        } else {
            EXPECT_EQ(CurrentFileName, cut);
            EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I9@")), nullptr);
            EXPECT_GT(CountAllPersons(), 0);
            // The list and the lookup table must agree after the swap; a person left over from the
            // closed data would make the list longer.
            EXPECT_EQ(CountListedPersons(PersonListAnchor), CountAllPersons());
            EXPECT_NE(CurrentPerson, ida);
            EXPECT_TRUE(WatchList.isEmpty());
            EXPECT_TRUE(HistoryBack.isEmpty());
        }
    }
}

// A refused file, opened or added, changes nothing of the open data and says
// why in its own words.
TEST_F(FileDispatch, RefusedFilesLeaveTheOpenDataAndSayWhy)
{
    // The texts of the shipped English file, so that a key shown raw shows.
    const ShippedLanguage english(QStringLiteral("English"));

    // Copies a refused sample into the test folder under a name of its own. The same CSV bytes can
    // so be tried as .csv and as .bak.
    auto fixture = [&](QStringView fixtureName, QStringView name) {
        const QString path = Path(name);
        WriteBytes(path, ReadBytes(FixtureDir() + QStringLiteral("/refused/") + fixtureName.toString()));
        return path;
    };
    const QString unknownColumn = fixture(u"unknown-column.csv", u"unknown-column.csv");
    const QString unknownColumnBackup = fixture(u"unknown-column.csv", u"unknown-column.bak");
    const QString noPersons = fixture(u"no-persons.ged", u"no-persons.ged");
    const QString cutGedcom = fixture(u"cut.ged", u"cut.ged");
    const QString cutNative = Path(u"cut.wzk");
    // Half of a good native file: the start is recognised, but the data breaks off.
    WriteBytes(cutNative, m_native.left(m_native.size() / 2));
    const QString csvBackup = Path(u"table.bak");
    WriteBytes(csvBackup, "NAME;SEX\r\nAnna Neu;F\r\n");

    struct Case {
        QString path;
        int filterIndex;  // open table: native, GEDCOM, CSV, backup; add table: native, GEDCOM
        bool add;
        QList<int> answers;
        QStringList keys;
    };
    // The expected messages in exact order. For cut files the first is acknowledged with OK. The
    // second is a question answered with No: whether to use what was read, or, for the native
    // file, to open a backup instead.
    const QStringList cutGedcomKeys{QStringLiteral("PrematureEOF"), QStringLiteral("SomePersonsLoadedUseThemAnyway")};
    const QStringList cutNativeKeys{QStringLiteral("CorruptWzkFile"), QStringLiteral("OpenBackupFileInstead")};
    const Case cases[] = {
        {unknownColumn, 3, false, {}, {QStringLiteral("NoCorrectCsvFile")}},
        // Adding offers no CSV type; a backup file is tried quietly with every
        // reader, and a CSV file, which would replace the open data, not at all.
        {unknownColumnBackup, 1, true, {}, {QStringLiteral("NoKnownFileFormat")}},
        {csvBackup, 1, true, {}, {QStringLiteral("NoKnownFileFormat")}},
        {noPersons, 2, false, {}, {QStringLiteral("GedcomFileWithoutPersons")}},
        {noPersons, 2, true, {}, {QStringLiteral("GedcomFileWithoutPersons")}},
        {cutGedcom, 2, false, {IDOK, IDNO}, cutGedcomKeys},
        {cutGedcom, 2, true, {IDOK, IDNO}, cutGedcomKeys},
        {cutNative, 1, false, {IDOK, IDNO}, cutNativeKeys},
        {cutNative, 1, true, {IDOK, IDNO}, cutNativeKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QFileInfo(c.path).fileName() + (c.add ? QStringLiteral(" added") : QStringLiteral(" opened"))).toStdString());
        OpenDataOfOne();
        SetDataModified(true);
        // The remembered name is set to the open file for each row, so that a refused file which
        // overwrites or empties it is caught.
        Options().LastFileName = CurrentFileName;
        TestUi().Reset();
        TestUi().fileAnswers = {{c.path, c.filterIndex}};
        TestUi().answers = c.answers;
        EXPECT_FALSE(OpenDataFile(c.add ? omAdd : omOpen));
        EXPECT_TRUE(OpenDataKept());
        TPerson* open = AllData->GetPerson(QStringLiteral("@I9@"));
        ASSERT_NE(open, nullptr);
        // The person count cannot show whether a field was changed, so one value is read back from
        // the person's record.
        EXPECT_EQ(open->Data->GetValueByPath(u"NAME.GIVN"), QStringLiteral("Ida"));
        EXPECT_TRUE(DataModified);
        EXPECT_EQ(Options().LastFileName, Path(u"open.wzk"));
        EXPECT_EQ(TestUi().Keys(), c.keys);
        for (const UiMessage& m : TestUi().messages) {
            // A key without a translation would be shown as it is, so text and key must differ.
            // The text is compared up to the first percent sign only, since the placeholders
            // behind it have been filled in.
            EXPECT_NE(m.text, m.key);
            EXPECT_TRUE(m.text.startsWith(TranslateKey(m.key).section(u'%', 0, 0))) << m.text.toStdString();
        }
    }
}

// ---- saving --------------------------------------------------------------------------------

TEST_F(FileDispatch, BackupsMoveUpOnlyAfterTheNewFileIsComplete)
{
    // A save with some backups already present. Every old file holds its own label, so the
    // contents afterwards show where each one moved.
    struct BackupCase {
        bool kopie;
        int backupNum;
        std::vector<int> present;           // backups there before the save
        std::map<int, QByteArray> expected;  // backups after it: "file" for the old file, "bN" for backup N
    };
    // With backups 1 and 2 present, the old file becomes 1, b1 becomes 2 and b2 becomes 3. With
    // all five present the oldest, b5, drops out. With a count of 2, b2 drops out and backup 3
    // stays. If only 2 exists, the free place 1 takes the old file and nothing else moves. With
    // Kopie off or a count of 0 the old file is not kept.
    const BackupCase cases[] = {
        {true, 5, {1, 2}, {{1, "file"}, {2, "b1"}, {3, "b2"}}},
        {true, 5, {1, 2, 3, 4, 5}, {{1, "file"}, {2, "b1"}, {3, "b2"}, {4, "b3"}, {5, "b4"}}},
        {true, 2, {1, 2, 3}, {{1, "file"}, {2, "b1"}, {3, "b3"}}},  // beyond the count: untouched
        {true, 5, {2}, {{1, "file"}, {2, "b2"}}},                      // a gap ends the series
        {false, 5, {1}, {{1, "b1"}}},
        {true, 0, {1}, {{1, "b1"}}},
    };
    for (const BackupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Kopie " << c.kopie << " BackupNum " << c.backupNum << " present "
                                        << c.present.size());
        // A folder of its own for each row keeps the file count at the end exact.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f.wzk"));
        WriteBytes(file, "file");
        for (int n : c.present)
            WriteBytes(NumberedBackupName(file, n), "b" + QByteArray::number(n));
        Options().Kopie = c.kopie;
        Options().BackupNum = c.backupNum;
        CurrentFileName = file;
        TestUi().Reset();

        ASSERT_TRUE(SaveDataFile(false));
        EXPECT_TRUE(TestUi().Keys().isEmpty());
        // Native files begin with these two bytes, which the old content "file" does not have.
        EXPECT_EQ(ReadBytes(file).left(2), QByteArray("db"));  // the new native file
        std::map<int, QByteArray> after;
        // Looks past the largest count in the table, 5, so that a backup pushed beyond the limit
        // would be found.
        for (int n = 1; n <= 9; ++n)
            if (QFile::exists(NumberedBackupName(file, n)))
                after[n] = ReadBytes(NumberedBackupName(file, n));
        EXPECT_EQ(after, c.expected);
        // Nothing else is left in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), qsizetype(c.expected.size() + 1));
    }
    // The number has three digits with leading zeros and replaces the last extension of the file
    // name. Dots in folder names are left alone, and a name without an extension simply gets the
    // number added.
    EXPECT_EQ(NumberedBackupName(QStringLiteral("/a/b.c/name.ged"), 12), QStringLiteral("/a/b.c/name.012.bak"));
    EXPECT_EQ(NumberedBackupName(QStringLiteral("/a/b.c/name"), 1), QStringLiteral("/a/b.c/name.001.bak"));
}

TEST_F(FileDispatch, AFailedSaveLeavesTheFileAndItsBackupsAndSaysSo)
{
    const QString file = Path(u"f.wzk");
    WriteBytes(file, "file");
    WriteBytes(NumberedBackupName(file, 1), "b1");
    Options().Kopie = true;
    Options().BackupNum = 5;
    CurrentFileName = file;
    // The note of 200000 characters makes sure that the new file passes the 4 KiB limit, so the
    // save fails while writing, not at opening.
    BuildTree(PersonListAnchor->Data, QStringLiteral("1 NOTE ") + QString(200000, u'x'));

    // The file system refuses to grow a file beyond 4 KiB.
    bool ok = true;
    {
        const FileSizeLimit limit(4096);
        ok = SaveDataFile(false);
    }

    // The write fails before the old files are touched. The folder listing also proves that no
    // temporary file stays behind, and the two flags must be released, as a save flag left set
    // would block later saves.
    EXPECT_FALSE(ok);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ProblemWhileSaving")});
    EXPECT_EQ(ReadBytes(file), QByteArray("file"));
    EXPECT_EQ(ReadBytes(NumberedBackupName(file, 1)), QByteArray("b1"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("f.001.bak"), QStringLiteral("f.wzk")}));
    EXPECT_FALSE(SaveInProgress);
    EXPECT_FALSE(OnlineSearchPaused);
}

// Repeats the failed save for the two XML types, where an existing file is first confirmed for
// overwriting. That consent must not cost the user the old file when the writing then breaks off.
TEST_F(FileDispatch, AnXmlSaveThatFailsPartWayKeepsTheOldFile)
{
    Options().Kopie = true;
    Options().BackupNum = 5;
    struct Kind {
        const char* name;
        int code;
        int filterIndex;
    };
    const Kind kinds[] = {{"GedML", dfGedml, 6}, {"GEDCOM-XML", dfGedcomXml, 7}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        OpenDataOfOne();
        // Five hundred persons bring the XML above 4 KiB, which the successful save at the end
        // confirms by the size of its file.
        for (int i = 1; i <= 500; ++i)
            MakePerson(QStringLiteral("@P%1@").arg(i), QStringLiteral("1 NAME\n2 GIVN Jan\n2 SURN Lang%1").arg(i));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("family.xml"));
        WriteBytes(file, "<old/>");
        WriteBytes(NumberedBackupName(file, 1), "b1");
        TestUi().Reset();
        TestUi().fileAnswers = {{file, k.filterIndex}};
        TestUi().answers = {IDYES};  // overwrite

        // The file system refuses to grow a file beyond 4 KiB.
        bool ok = true;
        {
            const FileSizeLimit limit(4096);
            ok = SaveDataFileAsType(k.code);
        }

        EXPECT_FALSE(ok);
        EXPECT_EQ(TestUi().Keys(),
                  (QStringList{QStringLiteral("ThisFileAlreadyExists"), QStringLiteral("ProblemWhileSaving")}));
        EXPECT_EQ(ReadBytes(file), QByteArray("<old/>"));
        EXPECT_EQ(ReadBytes(NumberedBackupName(file, 1)), QByteArray("b1"));
        // Nothing half-written is left; the document type file may come beside it.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".dtd")); });
        EXPECT_EQ(left, (QStringList{QStringLiteral("family.001.bak"), QStringLiteral("family.xml")}));
        // The current file name may move to the new file only after a successful save.
        EXPECT_EQ(CurrentFileName, Path(u"open.wzk"));

        // The same save with room enough goes through.
        TestUi().Reset();
        TestUi().fileAnswers = {{file, k.filterIndex}};
        TestUi().answers = {IDYES};
        ASSERT_TRUE(SaveDataFileAsType(k.code));
        EXPECT_GT(ReadBytes(file).size(), 4096);
        // Now the old content has moved to backup 1, which shows that the limit alone stopped the
        // first attempt.
        EXPECT_EQ(ReadBytes(NumberedBackupName(file, 1)), QByteArray("<old/>"));
    }
}

// Protection blocks the file the data came from, not saving as such. The test first insists on the
// same name, then gives another one.
TEST_F(FileDispatch, WriteProtectedDataIsNotSavedOverItsOwnFile)
{
    const QString file = Place(u"open.wzk", u"junk");
    const QByteArray before = ReadBytes(file);
    Options().LastFileName = file;
    AllData->WriteProtected = true;

    // The plain save asks for a new name; the same name is refused, then the
    // user gives up.
    TestUi().fileAnswers = {{file, 1}};
    // One answer is scripted but two dialogs appear: the first returns the protected file and is
    // refused, the second has no answer left and counts as cancelled, so the save returns false.
    EXPECT_FALSE(SaveDataFile(false));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoSaveFileSameName")});
    EXPECT_EQ(TestUi().fileRequests.size(), 2);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(AllData->WriteProtected);

    // Another name is taken, and the copy is no longer protected.
    TestUi().Reset();
    const QString other = Path(u"copy.wzk");
    TestUi().fileAnswers = {{other, 1}};
    EXPECT_TRUE(SaveDataFile(false));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadBytes(other).left(2), QByteArray("db"));
    EXPECT_FALSE(AllData->WriteProtected);
    EXPECT_EQ(CurrentFileName, other);
}

// A plain save does not write the CSV file again. After a warning it switches to the native format
// under the same base name, and this native file becomes the current one.
TEST_F(FileDispatch, APlainSaveOfACsvFileWritesTheNativeFileBesideIt)
{
    const QString csv = Place(u"family.csv", u"junk");
    const QByteArray before = ReadBytes(csv);
    CurrentFileName = csv;

    TestUi().answers = {IDNO};
    EXPECT_FALSE(SaveDataFile(false));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("SaveCsvCouldCauseDataLost")});
    EXPECT_FALSE(QFile::exists(Path(u"family.wzk")));

    TestUi().Reset();
    TestUi().answers = {IDYES};
    EXPECT_TRUE(SaveDataFile(false));
    EXPECT_EQ(ReadBytes(csv), before);
    EXPECT_EQ(ReadBytes(Path(u"family.wzk")).left(2), QByteArray("db"));
    EXPECT_EQ(CurrentFileName, Path(u"family.wzk"));

    // Once family.wzk exists, No to overwriting it opens the dialog with the
    // native type.
    CurrentFileName = csv;
    TestUi().Reset();
    // Yes accepts the switch to the native format, No declines to overwrite the family.wzk of the
    // step before. The dialog that follows has no answer, so the save ends as cancelled.
    TestUi().answers = {IDYES, IDNO};
    EXPECT_FALSE(SaveDataFile(false));
    EXPECT_EQ(TestUi().Keys(),
              (QStringList{QStringLiteral("SaveCsvCouldCauseDataLost"), QStringLiteral("ThisFileAlreadyExists")}));
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(TestUi().fileRequests.front().filterIndex, 1);
}

TEST_F(FileDispatch, AnotherProgramsGedcomFileIsNotOverwrittenUnasked)
{
    const QString ged = Place(u"family.ged", u"ged");
    CurrentFileName = ged;
    Options().LastFileName = ged;
    // The source identifier decides whether the file counts as another program's. The same plain
    // save with the identifier WZK, at the end of the test, writes without a question.
    GedcomSourceId = QStringLiteral("OTHERPROG");
    TestUi().answers = {IDNO};
    EXPECT_FALSE(SaveDataFile(false));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("OverwriteWzkWithNoWzk")});
    EXPECT_EQ(ReadBytes(ged), m_gedcom);

    // Yes: the save dialog with the native type.
    TestUi().Reset();
    TestUi().answers = {IDYES};
    // Returns false because the offered dialog has no scripted answer. The test looks at what the
    // dialog proposed: the native type and the name with .ged changed to .wzk.
    EXPECT_FALSE(SaveDataFile(false));
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(TestUi().fileRequests.front().filterIndex, 1);
    EXPECT_EQ(TestUi().fileRequests.front().fileName, QStringLiteral("family.wzk"));

    // The program's own GEDCOM file is written again as GEDCOM.
    GedcomSourceId = QStringLiteral("WZK");
    TestUi().Reset();
    EXPECT_TRUE(SaveDataFile(false));
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    EXPECT_TRUE(ReadBytes(ged).contains("Ida"));
}

TEST_F(FileDispatch, TheCharacterSetOfTheFileReadDecidesTheAutomaticEncoding)
{
    // Plain ASCII data: only the character set of the imported file can ask for UTF-8.
    struct Row {
        const char* charset;
        bool utf8;
    };
    // Three spellings ask for UTF-8 and are matched without regard to case or hyphen; "ANSI" and
    // an empty text do not.
    const Row rows[] = {{"UTF-8", true}, {"utf8", true}, {"UNICODE", true}, {"ANSI", false}, {"", false}};
    const QString ged = Path(u"own.ged");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.charset);
        // All the state the plain save looks at is set again for each row, because a save may
        // change it and the rows must differ in the character set alone.
        CurrentFileName = ged;
        Options().LastFileName = ged;
        GedcomSourceId = QStringLiteral("WZK");
        GedcomCharsetText = QString::fromLatin1(r.charset);
        TestUi().Reset();
        EXPECT_TRUE(SaveDataFile(false));
        EXPECT_EQ(ReadBytes(ged).contains("1 CHAR UTF-8"), r.utf8);
    }
}

TEST_F(FileDispatch, LettersTheAnsiCodePageLacksSwitchEachFormatToUnicode)
{
    struct Format {
        const char* name;
        int code;
        // This is the position in the save table, counted from 1, not the format code: GedML
        // stands sixth though its code is 8, and CSV eighth though its code is 10.
        int filterIndex;  // in the save table
        const char16_t* file;
    };
    const Format formats[] = {{"GEDCOM", dfGedcom, 2, u"out.ged"},
                              {"GedML", dfGedml, 6, u"out-gedml.xml"},
                              {"GEDCOM-XML", dfGedcomXml, 7, u"out.xml"},
                              {"CSV", dfCsv, 8, u"out.csv"}};
    struct Letter {
        const char16_t* letter;
        bool unicode;
    };
    // "é" is in the ANSI code page: that file stays 8-bit.
    const Letter letters[] = {{u"Ł", true}, {u"Ж", true}, {u"漢", true}, {u"é", false}};
    for (const Format& f : formats) {
        for (const Letter& l : letters) {
            const QString surname = u'K' + QString::fromUtf16(l.letter);
            SCOPED_TRACE((QString::fromLatin1(f.name) + u' ' + surname).toStdString());
            OpenDataOfOne();
            MakePerson(QStringLiteral("@I8@"), QStringLiteral("1 NAME\n2 GIVN Jan\n2 SURN ") + surname);
            TestUi().Reset();
            const QString path = Path(f.file);
            TestUi().fileAnswers = {{path, f.filterIndex}};
            ASSERT_TRUE(SaveDataFileAsType(f.code));
            EXPECT_TRUE(TestUi().Keys().isEmpty()) << TestUi().Keys().join(u',').toStdString();

            const QByteArray bytes = ReadBytes(path);
            QString text;
            if (f.code == dfCsv) {
                EXPECT_EQ(bytes.startsWith("\xFF\xFE"), l.unicode);  // UTF-16LE
                // The two bytes of the byte-order mark are skipped, and the rest is halved because
                // a UTF-16 code unit takes two bytes.
                text = l.unicode ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                      (bytes.size() - 2) / 2)
                                 : FromAnsiBytes(bytes);
            } else if (f.code == dfGedcom) {
                EXPECT_EQ(bytes.contains("1 CHAR UTF-8"), l.unicode);
                EXPECT_EQ(bytes.contains("1 CHAR ANSI"), !l.unicode);
                text = l.unicode ? QString::fromUtf8(bytes) : FromAnsiBytes(bytes);
            } else {
                // XML is UTF-8 either way; the byte-order mark says the values are too.
                EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), l.unicode);
                text = QString::fromUtf8(bytes);
            }
            EXPECT_TRUE(text.contains(surname)) << "the letter did not arrive in the file";
            // Without this the next letter would find the file of the one before, and the
            // overwrite question would break the check that no message appears.
            QFile::remove(path);
        }
    }
}

TEST_F(FileDispatch, SaveAsTakesTheChosenTypesExtension)
{
    Options().LastFileName = Path(u"open.wzk");
    TestUi().fileAnswers = {{Path(u"export.txt"), 2}};
    EXPECT_TRUE(SaveDataFile(true));
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_TRUE(TestUi().fileRequests.front().save);
    EXPECT_EQ(TestUi().fileRequests.front().filters.size(), 8);
    // The typed extension gives way to that of the chosen type: export.txt with type 2 is written
    // as export.ged.
    EXPECT_EQ(PendingFileName, Path(u"export.ged"));
    EXPECT_EQ(FileFormatCode, dfGedcom);
    EXPECT_EQ(DialogFileType, dfGedcom);
    EXPECT_TRUE(ReadBytes(Path(u"export.ged")).startsWith("\xEF\xBB\xBF" "0 HEAD") ||
                ReadBytes(Path(u"export.ged")).startsWith("0 HEAD"));

    // Web pages cannot be written while the program has no web export: the
    // user is told, nothing is written.
    TestUi().Reset();
    TestUi().fileAnswers = {{Path(u"site.htm"), 3}};
    EXPECT_FALSE(SaveDataFile(true));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FileNotSaved")});
    EXPECT_FALSE(QFile::exists(Path(u"site.htm")));
}

TEST_F(FileDispatch, ACsvFileIsWrittenWithBackupsAndReadBack)
{
    const QString csv = Place(u"family.csv", u"junk");
    Options().Kopie = true;
    Options().BackupNum = 5;
    // Chosen before the dialog. The dialog knows one CSV type only, so the Unicode variant has to
    // survive its answer, which the format code after the save confirms.
    FileFormatCode = dfCsvUnicode;
    TestUi().fileAnswers = {{csv, 8}};
    TestUi().answers = {IDYES};  // overwrite
    ASSERT_TRUE(SaveDataFile(true));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ThisFileAlreadyExists")});
    EXPECT_EQ(FileFormatCode, dfCsvUnicode);
    EXPECT_TRUE(ReadBytes(csv).startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadBytes(NumberedBackupName(csv, 1)), QByteArray("this is no family file\r\n"));

    // The data is cleared so that the one person counted below can only come from the file.
    ClearAllData();
    PendingFileName = csv;
    ASSERT_TRUE(OpenDataFileEx(omOpenByName, QString()));
    EXPECT_EQ(CountAllPersons(), 1);
    EXPECT_FALSE(DataModified);
}

// The questions of a save that keep the user's data: a CSV file cannot
// hold the notes and sources, a GEDCOM file needs the name of its
// originator, and the pictures go along to a new place when the user says so.
TEST_F(FileDispatch, TheQuestionsOfASaveKeepTheData)
{
    MakeRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"), QStringLiteral("Eine Notiz"));
    const QString csv = Path(u"family.csv");
    const struct {
        int answer;
        bool written;
    } csvRows[] = {{IDNO, false}, {IDYES, true}};
    // The No row has to come first: it leaves no file, so the Yes row meets no overwrite question
    // and both rows expect the same single message.
    for (const auto& row : csvRows) {
        SCOPED_TRACE(row.answer == IDYES ? "CSV, yes" : "CSV, no");
        Options().ShowCsvWarning = true;
        FileFormatCode = dfCsv;  // the Save as menu's CSV command
        TestUi().Reset();
        TestUi().fileAnswers = {{csv, 8}};
        TestUi().answers = {row.answer};
        EXPECT_EQ(SaveDataFile(true), row.written);
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("TooMuchDetailsForCsv")});
        EXPECT_EQ(QFile::exists(csv), row.written);
    }

    // The file properties are asked for until the originator has a name.
    const QString ged = Path(u"family.ged");
    static int asked = 0;
    static bool named = false;
    // Stands in for the properties dialog. The static variable named decides whether it is
    // confirmed with a name or cancelled, and asked counts the calls; both are static so that the
    // lambda needs no capture.
    FileDispatchHooks.EditFileProperties = [] {
        ++asked;
        if (named)
            AllData->SetSubmitter(QStringLiteral("Karl Schreiber"));
        return named;
    };
    for (const bool name : {false, true}) {
        SCOPED_TRACE(name ? "GEDCOM, named" : "GEDCOM, cancelled");
        named = name;
        asked = 0;
        FileFormatCode = dfGedcom;
        TestUi().Reset();
        TestUi().fileAnswers = {{ged, 2}};
        EXPECT_EQ(SaveDataFile(true), name);
        // A cancelled dialog must end the save and a confirmed one must satisfy it, so in both
        // rows it appears exactly once.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(TestUi().Keys(), name ? QStringList{QStringLiteral("NameOfOriginatorNeeded")}
                                        : (QStringList{QStringLiteral("NameOfOriginatorNeeded"), QStringLiteral("FileNotSaved")}));
        EXPECT_EQ(QFile::exists(ged), name);
    }
    // The hook is global and has to be emptied again, so that later saves do not call it.
    FileDispatchHooks.EditFileProperties = nullptr;
    EXPECT_TRUE(ReadBytes(ged).contains("1 NAME Karl Schreiber"));

    // A picture goes along into the media folder of the new file.
    ASSERT_TRUE(QDir().mkpath(Path(u"pictures")));
    WriteBytes(Path(u"pictures/farm.jpg"), QByteArray("\xFF\xD8 not really a picture"));
    AllData->GetPerson(QStringLiteral("@I9@"))->Data->AddChildByPath(u"OBJE.FILE", Path(u"pictures/farm.jpg"));
    ASSERT_TRUE(QDir().mkpath(Path(u"elsewhere")));
    const QString moved = Path(u"elsewhere/family.wzk");
    Options().AskCopyToMediaDir = true;
    FileFormatCode = dfNative;
    TestUi().Reset();
    TestUi().fileAnswers = {{moved, 1}};
    TestUi().answers = {IDYES};
    ASSERT_TRUE(SaveDataFile(true));
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("ShouldCopyPictures"), QStringLiteral("XPicturesCopied")}));
    // The answer is remembered as an option, which a later save with the question switched off can
    // follow.
    EXPECT_TRUE(Options().CopyToMediaDir);
    EXPECT_EQ(ReadBytes(QDir(GetMediaFolder(moved)).filePath(QStringLiteral("farm.jpg"))),
              QByteArray("\xFF\xD8 not really a picture"));
}

// Pictures are offered to go along only when some are found on disk: a
// web address or a file that is gone gives no question, on a person or in a
// media record.
TEST_F(FileDispatch, OnlyPicturesOnDiskAreOfferedToGoAlong)
{
    ASSERT_TRUE(QDir().mkpath(Path(u"pictures")));
    WriteBytes(Path(u"pictures/farm.jpg"), QByteArray("\xFF\xD8 not really a picture"));
    const QString onDisk = Path(u"pictures/farm.jpg");
    const QString gone = Path(u"pictures/gone.jpg");
    struct MediaCase {
        const char* name;
        QString personFile;  // OBJE.FILE of the person, empty for none
        QString recordFile;  // FILE of a media record, empty for none
        bool linkRecord;     // the person links the media record
        bool asked;
    };
    // The fourth row shows that a media record counts even when no person links to it. The last
    // row shows that a link alone is not enough: the file behind it must exist.
    const MediaCase cases[] = {
        {"a person's picture on disk", onDisk, {}, false, true},
        {"a person's web address", QStringLiteral("http://example.org/farm.jpg"), {}, false, false},
        {"a person's picture that is gone", gone, {}, false, false},
        {"a media record's picture on disk", {}, onDisk, false, true},
        {"a media record whose picture is gone", {}, gone, false, false},
        {"a link to a media record whose picture is gone", {}, gone, true, false},
    };
    Options().AskCopyToMediaDir = true;
    int n = 0;
    for (const MediaCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDataOfOne();
        TPerson* p = AllData->GetPerson(QStringLiteral("@I9@"));
        if (!c.personFile.isEmpty())
            p->Data->AddChildByPath(u"OBJE.FILE", c.personFile);
        if (!c.recordFile.isEmpty()) {
            AllData->NewRecord(QStringLiteral("OBJE"), QStringLiteral("@O1@"))->SetValueByPath(u"FILE", c.recordFile);
            if (c.linkRecord)
                p->Data->AddChildByPath(u"OBJE", QStringLiteral("@O1@"));
        }
        ASSERT_TRUE(QDir().mkpath(Path(u"elsewhere")));
        // A new name for each row avoids the overwrite question, which would add a key and use up
        // the scripted answer.
        const QString target = Path(u"elsewhere/family") + QString::number(++n) + QStringLiteral(".wzk");
        FileFormatCode = dfNative;
        TestUi().Reset();
        TestUi().fileAnswers = {{target, 1}};
        // No declines the copying, not the save, so the target file is expected in every row. Rows
        // without the question leave the answer unused.
        TestUi().answers = {IDNO};
        ASSERT_TRUE(SaveDataFile(true));
        EXPECT_EQ(TestUi().Keys(), c.asked ? QStringList{QStringLiteral("ShouldCopyPictures")} : QStringList{});
        EXPECT_TRUE(QFile::exists(target));
    }
}

// Two pictures of one name that differ, or a picture whose name a
// different file in the media folder holds already: each copy keeps its own
// name there, and each person's saved reference names the copy of its own
// picture, in every format and on both roads of the copy.
TEST_F(FileDispatch, CopiedPicturesOfOneNameStayEachPersonsOwn)
{
    for (const char16_t* folder : {u"first", u"second", u"media-only"})
        ASSERT_TRUE(QDir().mkpath(Path(folder)));
    // The contents differ on purpose: the names are equal, so the bytes are what tells whose
    // picture a copy is.
    WriteBytes(Path(u"first/farm.jpg"), QByteArray("first farm"));
    WriteBytes(Path(u"second/farm.jpg"), QByteArray("second farm"));
    WriteBytes(Path(u"media-only/barn.jpg"), QByteArray("barn of the data"));
    struct CopyCase {
        const char* name;
        int code;
        bool dialog;  // save as with the question; else the script's road (no dialog)
        bool twoFarms;  // two persons with farm.jpg; else one person with barn.jpg
        bool barnWaiting;  // a different barn.jpg lies in the media folder already
    };
    const CopyCase cases[] = {
        {"native, two of one name", dfNative, true, true, false},
        {"GEDCOM, two of one name", dfGedcom, true, true, false},
        {"GedML, two of one name", dfGedml, true, true, false},
        {"GEDCOM, a different file of the name waits", dfGedcom, true, false, true},
        {"native by script, two of one name", dfNative, false, true, false},
        {"GEDCOM by script, two of one name", dfGedcom, false, true, false},
    };
    // The question is off and the copying on, so every case copies without asking and needs no
    // scripted answer.
    Options().AskCopyToMediaDir = false;
    Options().CopyToMediaDir = true;
    int n = 0;
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAllData();
        QStringList contents;  // each person's picture, in person order
        if (c.twoFarms) {
            MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Hof/\n1 OBJE\n2 FILE ") + Path(u"first/farm.jpg"));
            MakePerson(QStringLiteral("@I2@"), QStringLiteral("1 NAME Bert /Hof/\n1 OBJE\n2 FILE ") + Path(u"second/farm.jpg"));
            contents = {QStringLiteral("first farm"), QStringLiteral("second farm")};
        } else {
            MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 NAME Anna /Hof/\n1 OBJE\n2 FILE ") + Path(u"media-only/barn.jpg"));
            contents = {QStringLiteral("barn of the data")};
        }
        CurrentFileName = Path(u"open.wzk");
        // Each case saves into a fresh folder, so its media folder holds nothing from an earlier
        // case that could change the names of the copies.
        const QString dir = Path(u"out") + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString ext = c.code == dfNative ? QStringLiteral(".wzk") : c.code == dfGedml ? QStringLiteral(".xml")
                                                                                          : QStringLiteral(".ged");
        const QString target = dir + QStringLiteral("/family") + ext;
        const QString media = GetMediaFolder(target);
        // Has to be written before the save: the clash is with a file that is already there, not
        // with another picture of the same save.
        if (c.barnWaiting) {
            ASSERT_TRUE(QDir().mkpath(media));
            WriteBytes(QDir(media).filePath(QStringLiteral("barn.jpg")), QByteArray("barn of another file"));
        }
        TestUi().Reset();
        FileFormatCode = c.code;
        if (c.dialog) {
            TestUi().fileAnswers = {{target, FileTypeIndexOfCode(fdSaveData, c.code)}};
            ASSERT_TRUE(SaveDataFile(true));
        } else {
            // Without a dialog the target comes from CurrentFileName, so it is set to the new path
            // just before the call.
            CurrentFileName = target;
            ASSERT_TRUE(SaveDataFileAs(false, true, true, false));
        }
        // The references the saved file holds, in person order.
        QStringList files;
        const QString text = QString::fromUtf8(ReadBytes(target));
        // The open table has no type for GedML, so the references are taken from the text. The
        // search starts behind the header, so that a FILE element in the header is not counted as
        // a picture.
        if (c.code == dfGedml) {
            const QRegularExpression file(QStringLiteral("<FILE>([^\\r\\n<]*)"));
            for (auto it = file.globalMatch(text, text.indexOf(QStringLiteral("</HEAD>"))); it.hasNext();)
                files << it.next().captured(1);
        } else {
            PendingFileName = target;
            ASSERT_TRUE(OpenDataFileEx(omOpenByName, QString()));
            // In the barn case only @I1@ exists; the lookup of @I2@ gives null and is skipped,
            // which leaves one reference to match the one expected content.
            for (const char* id : {"@I1@", "@I2@"})
                if (const TPerson* p = AllData->GetPerson(QString::fromLatin1(id)))
                    files << p->GetMediaPath(0);
        }
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(files.size(), contents.size()) << text.toStdString();
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(files[i].startsWith(media)) << files[i].toStdString();
            // The decisive check: each reference is followed to its file. If both persons were
            // given the same farm.jpg, one of them would find the other's bytes here.
            EXPECT_EQ(QString::fromUtf8(ReadBytes(files[i])), contents[i]) << files[i].toStdString();
        }
        if (c.barnWaiting)
            EXPECT_EQ(ReadBytes(QDir(media).filePath(QStringLiteral("barn.jpg"))), QByteArray("barn of another file"));
    }
}

TEST_F(FileDispatch, CanSaveNowIsFalseWhileASaveRuns)
{
    EXPECT_TRUE(CanSaveNow());
    SaveInProgress = true;
    // A running save refuses without a message. A background copy that is still busy refuses as
    // well but tells the user, so the one key expected at the end comes from the hook's case.
    EXPECT_FALSE(CanSaveNow());
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    SaveInProgress = false;
    FileDispatchHooks.BackgroundCopyBusy = [] { return true; };
    EXPECT_FALSE(CanSaveNow());
    FileDispatchHooks.BackgroundCopyBusy = nullptr;
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("StillSavingTryAgainLater")});
}

// ---- the file-type tables --------------------------------------------------------------------

TEST(FileTypes, TheTwelveTablesAndTheirTitles)
{
    struct KindCase {
        int kind;
        const char16_t* title;
        const char16_t* entries;  // "code ext" pairs
    };
    // The order inside a table is part of the contract, since a dialog answer is a position in it.
    // In table 7 the PDF type is eighth, so index 8 means PDF there. Kinds outside 0 to 11 give an
    // empty table and the general output title, not an error.
    const KindCase cases[] = {
        {0, u"LoadWzkFile", u"1 .wzk,2 .ged,10 .csv,99 .bak"},
        {1, u"AddWzkFile", u"1 .wzk,2 .ged"},
        {2, u"SaveWzkFile", u"1 .wzk,2 .ged,4 .htm,5 .tt,6 .htm,8 .xml,9 .xml,10 .csv"},
        {3, u"LoadSearchWords", u"0 .sb,-1 .sb"},
        {4, u"SaveSearchWords", u"0 .sb"},
        {5, u"ChooseOutputFile", u"5 .doc,6 .rtf,3 .htm,4 .tex,2 .txt"},
        {6, u"Save", u"5 .doc,6 .rtf,3 .htm,4 .tex,2 .txt,17 .wzk"},
        {7, u"SaveGraphics", u"8 .emf,9 .wmf,10 .bmp,11 .gif,12 .jpg,13 .png,14 .tif,15 .pdf,17 .wzk"},
        {8, u"SavePages", u"15 .pdf"},
        {9, u"ChooseOutputFile", u"15 .pdf,19 .docx,2 .txt"},
        {10, u"SaveWzkFile", u"1 .wzk"},
        {11, u"ChooseOutputFile", u"15 .pdf,19 .docx,2 .txt,17 .wzk"},
        {12, u"ChooseOutputFile", u""},
        {-1, u"ChooseOutputFile", u""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList entries;
        for (const TFileTypeEntry& e : FileTypeTable(c.kind))
            entries << QString::number(e.Code) + u' ' + QString::fromUtf16(e.Extension);
        EXPECT_EQ(entries.join(u','), QString::fromUtf16(c.entries));
        EXPECT_EQ(FileDialogTitleKey(c.kind), QString::fromUtf16(c.title));
        EXPECT_EQ(IsOpenDialogKind(c.kind), c.kind == 0 || c.kind == 1 || c.kind == 3);
    }
}

// The remembered types are global variables, so they are set to native before each test and again
// afterwards; otherwise the choice of one test would preselect the type in the next.
class FileTypeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileFormatCode = DialogFileType = OpenDialogFileType = dfNative;
        Options().LastFileName.clear();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(FileTypeDialog, ThePreselectedTypeIsTheOneChosenLast)
{
    struct PreselectCase {
        int kind;
        int remembered;
        int index;
        const char16_t* proposed;
        const char16_t* fileName;
    };
    // The remembered code is looked up in the table of the dialog shown: ofPdf is first among the
    // page types but eighth among the graphics. The fallback to the first type proposes a bare
    // name. In the last row the dot in the folder a.b is not taken for an extension.
    const PreselectCase cases[] = {
        {fdSaveList, ofPdf, 1, u"/x/family.wzk", u"family"},  // no PDF there: first type, no extension
        {fdSavePages, ofPdf, 1, u"/x/family.wzk", u"family.pdf"},
        {fdSaveGraphics, ofPdf, 8, u"/x/family.wzk", u"family.pdf"},
        {fdSaveData, dfHtmlPages, 3, u"", u""},
        {fdSaveData, dfGedcomXml, 7, u"/x/a.b/family", u"family.xml"},
    };
    for (const PreselectCase& c : cases) {
        SCOPED_TRACE(c.kind);
        TestUi().Reset();
        DialogFileType = c.remembered;
        // No answer is scripted, so the call returns false; the test looks only at the request
        // that the dialog received.
        EXPECT_FALSE(ChooseOutputFile(c.kind, QStringLiteral("/x"), QString::fromUtf16(c.proposed)));
        ASSERT_EQ(TestUi().fileRequests.size(), 1);
        EXPECT_EQ(TestUi().fileRequests.front().filterIndex, c.index);
        EXPECT_EQ(TestUi().fileRequests.front().fileName, QString::fromUtf16(c.fileName));
        EXPECT_EQ(TestUi().fileRequests.front().folder, QStringLiteral("/x"));
    }

    // A cancelled open dialog leaves the native type for the next one.
    OpenDialogFileType = dfGedcom;
    TestUi().Reset();
    EXPECT_FALSE(OpenDataFileDialog(fdOpenData, QString()));
    // The remembered GEDCOM type is preselected once, as the second entry, before the cancelling
    // resets it.
    EXPECT_EQ(TestUi().fileRequests.front().filterIndex, 2);
    EXPECT_EQ(OpenDialogFileType, dfNative);
}

TEST_F(FileTypeDialog, TheChosenTypeGivesTheExtensionAndKeepsAnEncodingVariant)
{
    // PDF chosen, ".txt" typed: the path ends in ".pdf".
    TestUi().fileAnswers = {{QStringLiteral("/x/book.txt"), 1}};
    ASSERT_TRUE(ChooseOutputFile(fdSaveBook, QString(), QString()));
    EXPECT_EQ(PendingFileName, QStringLiteral("/x/book.pdf"));
    EXPECT_EQ(FileFormatCode, ofPdf);
    EXPECT_EQ(DialogFileType, ofPdf);

    // GEDCOM in UTF-8 chosen in the menu, GEDCOM chosen in the dialog: UTF-8 stays.
    for (const int variant : {int(dfGedcomUtf8), int(dfGedcomAnsi)}) {
        FileFormatCode = variant;
        TestUi().fileAnswers = {{QStringLiteral("/x/family"), 2}};
        ASSERT_TRUE(ChooseOutputFile(fdSaveData, QString(), QString()));
        EXPECT_EQ(PendingFileName, QStringLiteral("/x/family.ged"));
        // Two variables are kept apart: FileFormatCode holds the exact encoding variant for the
        // writer, DialogFileType the plain type that the next dialog can find in its table.
        EXPECT_EQ(FileFormatCode, variant);
        EXPECT_EQ(DialogFileType, dfGedcom);
    }
    FileFormatCode = dfCsvUnicode;
    TestUi().fileAnswers = {{QStringLiteral("/x/family.csv"), 8}};
    ASSERT_TRUE(ChooseOutputFile(fdSaveData, QString(), QString()));
    EXPECT_EQ(FileFormatCode, dfCsvUnicode);
    // The variant is kept only when the chosen type belongs to it. With the native type chosen,
    // the CSV variant from the menu has to give way.
    FileFormatCode = dfCsvUnicode;
    TestUi().fileAnswers = {{QStringLiteral("/x/family.wzk"), 1}};
    ASSERT_TRUE(ChooseOutputFile(fdSaveData, QString(), QString()));
    EXPECT_EQ(FileFormatCode, dfNative);
}

TEST_F(FileTypeDialog, AFilterTextWithoutPatternGivesTheUnknownType)
{
    QTemporaryDir dir;
    // One filter text has the pattern behind a bar and one has none. The language file has no text
    // at all for the .tt type, which gives a third case.
    WriteBytes(dir.filePath(QStringLiteral("Test.lng")),
               "\xEF\xBB\xBF[General]\r\nLangName=Test\r\nLangID=9999\r\n\r\n[$CONSTANTS]\r\n"
               "WzkFilter=Stammdateien|*.wzk\r\nGedFilter=GEDCOM ohne Muster\r\n");
    SetLanguageFolder(dir.path());
    // The old lists are freed and built again after the folder changes, because the language is
    // looked up by name in the lists of the new folder.
    FreeLanguageLists();
    CreateLanguageLists();
    LoadLanguageTexts(QStringLiteral("Test"));
    // Both lists are built while the test language is loaded. The language is then released and
    // the folder set back before anything is checked, so that other tests do not see it.
    const QStringList list = BuildFileTypeList(fdAddData);
    const QStringList tt = BuildFileTypeList(fdSaveData);
    FreeLanguageLists();
    SetLanguageFolder(QString());

    EXPECT_EQ(list, (QStringList{QStringLiteral("Stammdateien|*.wzk"),
                                 QStringLiteral("unknown filetype (*.ged)|*.ged")}));
    // Entry 3 is the fourth save type. Its missing text leads to the same fallback as a text
    // without a pattern: a general label with the extension from the table.
    EXPECT_EQ(tt.at(3), QStringLiteral("unknown filetype (*.tt)|*.tt"));
}

}  // namespace
