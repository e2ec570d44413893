// The recovery copy: written from a snapshot on a worker thread, never
// destroying the last good copy, offered at the next start and restored.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "base/IniFile.h"
#include "core/DataEditScope.h"
#include "fileio/DataDump.h"
#include "fileio/FileBusy.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/RecoveryCopy.h"
#include "fileio/SaveDispatcher.h"
#include "platform/PathsFolders.h"
#include "settings/TempFiles.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

// The names come from disk at each call, so a test sees what the next program start would find.
// Only the first "=" of an entry separates key and name.
QStringList RegisteredCopies()
{
    const IniFile ini(GetUserDataPath(QStringLiteral("WzkTemp.ini")), IniEncoding::Utf8OrAnsi);
    QStringList names;
    for (const QString& line : ini.ReadSectionValues(QStringLiteral("WzkTemp")))
        names << line.section(u'=', 1);
    return names;
}

class RecoveryCopyTest : public FileCommandTest {
protected:
    // The options are set before the copies are started, because the timer takes its interval from
    // them. A copy is refused while ChangedSinceRecovery is false, so the flag is raised after the
    // file is opened and before any test asks for a copy.
    void SetUp() override
    {
        FileCommandTest::SetUp();
        TestUi().Reset();
        Options().AutoSpeichern = true;
        Options().AutoSpeichernMinuten = 15;
        Options().Familien = Path(u"families");
        PendingFileName = FixtureDir() + QStringLiteral("/gedcom/charset-utf8.ged");
        ASSERT_TRUE(OpenDataFileEx(omOpenByName, QString()));
        ChangedSinceRecovery = true;
        StartRecoveryCopies();
    }
    void TearDown() override
    {
        // Finish removes the copy and its register entry, so it has to run before the base fixture
        // takes its surroundings down.
        RecoveryCopies().Finish();
        TestUi().Reset();
        FileCommandTest::TearDown();
    }
    // One copy, waited for; true when it was written.
    static bool CopyNow()
    {
        // The slot writes to these locals by reference, so the connection must be cut before the
        // function returns. A refused start leaves "ended" false and so counts as no copy.
        bool ended = false;
        bool ok = false;
        const auto c = QObject::connect(&RecoveryCopies(), &TRecoveryCopies::CopyEnded, [&](bool s) {
            ended = true;
            ok = s;
        });
        const bool started = WriteRecoveryCopyNow();
        RecoveryCopies().WaitForCopy();
        QObject::disconnect(c);
        return started && ended && ok;
    }
    // Needs an open file with at least one person. The tests rely on an edit raising
    // ChangedSinceRecovery again.
    static void Edit(const QString& note)
    {
        FirstPerson(PersonListAnchor)->Data->AddChildByPath(u"NOTE", note);
        SetDataModified(true);
    }
};

TEST_F(RecoveryCopyTest, AFailedCopyKeepsTheLastGoodOneWhichTheNextStartRestores)
{
    ASSERT_TRUE(CopyNow());
    const QString goodName = RecoveryCopies().FileName();
    const QString goodPath = GetUserDataPath(goodName);
    const QByteArray good = ReadBytes(goodPath);
    ASSERT_GT(good.size(), 100);
    EXPECT_EQ(RegisteredCopies(), QStringList{goodName});
    EXPECT_FALSE(ChangedSinceRecovery);
    // Taken before the edit below: the restore must bring back this state, without the long note.
    const QString dumpOfCopy = DataDumpText(*AllData);

    // The next copy dies half-way through its file.
    Edit(QString(4000, u'x'));
    {
        // The limit is half the size of the good copy, and the data has grown by 4000 characters
        // since, so the write cannot finish. The block keeps the limit to this one attempt.
        FileSizeLimit limit(rlim_t(good.size() / 2));
        EXPECT_FALSE(CopyNow());
    }
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("ProblemWhileSaving"))) << TestUi().Keys().join(u',').toStdString();
    EXPECT_EQ(ReadBytes(goodPath), good);
    // A failed copy leaves the change pending, so another one stays due.
    EXPECT_TRUE(ChangedSinceRecovery);
    // The failed attempt went to a different file name, which is why the good copy kept its bytes.
    // The register must still point to the good one only.
    EXPECT_NE(RecoveryCopies().FileName(), goodName);
    EXPECT_EQ(RegisteredCopies(), QStringList{goodName});

    // The program ends without its clean end; the next start offers the copy.
    ClearAllData();
    ResetProgramState();
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("SafetyFileFound"), IDYES);
    const QString offered = FindRecoveryCopyAtStart(true);
    EXPECT_EQ(offered, goodPath);
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("SafetyFileFound")));
    // The start also leaves a backup in the families folder, named after the time the copy was
    // last written, to the minute, and not after the time of the start.
    const QString stamp = QFileInfo(goodPath).lastModified().toString(QStringLiteral("yyyy-MM-dd-hh-mm"));
    EXPECT_EQ(ReadBytes(Path(u"families/") + stamp + QStringLiteral("-backup.bak")), good);

    // The companion file has to survive until the restore and goes away with it.
    EXPECT_TRUE(QFileInfo::exists(goodPath + QStringLiteral(".origin")));
    ASSERT_TRUE(RestoreRecoveryCopy(offered));
    EXPECT_EQ(DataDumpText(*AllData), dumpOfCopy);
    // The copy comes back under the name of the file it was made from.
    EXPECT_EQ(CurrentFileName, FixtureDir() + QStringLiteral("/gedcom/charset-utf8.ged"));
    EXPECT_FALSE(QFileInfo::exists(goodPath + QStringLiteral(".origin")));
    // The restored data exists only in memory now, since the copy and its entry are gone. Both
    // flags must therefore be up, so that a save and a new copy are due.
    EXPECT_TRUE(DataModified);
    EXPECT_TRUE(ChangedSinceRecovery);
    EXPECT_FALSE(QFileInfo::exists(goodPath));
    EXPECT_FALSE(RegisteredCopies().contains(goodName));
}

TEST_F(RecoveryCopyTest, ACopyAfterAFailureReplacesTheOlderOne)
{
    ASSERT_TRUE(CopyNow());
    const QString first = RecoveryCopies().FileName();
    Edit(QString(4000, u'y'));
    {
        FileSizeLimit limit(rlim_t(ReadBytes(GetUserDataPath(first)).size() / 2));
        EXPECT_FALSE(CopyNow());
    }
    // Read after the failure, which has moved the service on to a new name; the next good copy
    // must land under exactly this name.
    const QString second = RecoveryCopies().FileName();
    ASSERT_TRUE(CopyNow());
    // Only the newest copy is left to offer.
    EXPECT_EQ(RegisteredCopies(), QStringList{second});
    EXPECT_FALSE(QFileInfo::exists(GetUserDataPath(first)));
    // A clean end leaves nothing behind for the next start to offer.
    RecoveryCopies().Finish();
    EXPECT_TRUE(RegisteredCopies().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(GetUserDataPath(second)));
}

TEST_F(RecoveryCopyTest, ACopyStartsOnlyWhenOneIsDueAndNothingElseRuns)
{
    // Each case arranges its state and returns what holds it while the copy is asked for.
    struct Case {
        const char* name;
        // The returned pointer keeps the blocking object alive, and dropping it ends the state.
        // Cases that only set a flag return an empty pointer.
        std::function<std::shared_ptr<void>()> arrange;
    };
    const Case cases[] = {
        {"no change since the last copy", [] { ChangedSinceRecovery = false; return nullptr; }},
        {"a save runs", [] { SaveInProgress = true; return nullptr; }},
        {"an edit runs", [] { return std::make_shared<TDataEditScope>(); }},
        {"the windows hold an edit", [] {
             RecoveryCopyHooks.MayTakeSnapshot = [] { return false; };
             // A shared_ptr built from nullptr with a deleter still runs that deleter, so the hook
             // is cleared as soon as "held" goes out of scope.
             return std::shared_ptr<void>(nullptr, [](void*) { RecoveryCopyHooks.MayTakeSnapshot = nullptr; });
         }},
        {"another file operation runs", [] { return std::make_shared<TFileOperationGuard>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised anew for each case, so that only the arranged state can be the reason for the
        // refusal.
        ChangedSinceRecovery = true;
        {
            const std::shared_ptr<void> held = c.arrange();
            EXPECT_FALSE(WriteRecoveryCopyNow());
        }
        // QFileInfo reports size 0 for a missing file too, so this holds whether or not an empty
        // file was created.
        EXPECT_EQ(QFileInfo(GetUserDataPath(RecoveryCopies().FileName())).size(), 0);
        // The running save has no holder that would end it, so its flag is taken back by hand.
        SaveInProgress = false;
    }
    // Nothing stopped it: the copy is written, and the timer runs at its
    // full interval again after the short waits for the edits.
    ChangedSinceRecovery = true;
    ASSERT_TRUE(WriteRecoveryCopyNow());
    RecoveryCopies().WaitForCopy();
    EXPECT_GT(QFileInfo(GetUserDataPath(RecoveryCopies().FileName())).size(), 0);
    // Minutes become milliseconds: 15 * 60000 = 900000, and further down 2 * 60000 = 120000.
    EXPECT_EQ(RecoveryCopies().Timer()->interval(), 15 * 60000);
    // Switched off, the timer stops; on again, it runs at the chosen interval.
    Options().AutoSpeichern = false;
    RecoveryCopies().ApplyOptions();
    EXPECT_FALSE(RecoveryCopies().Timer()->isActive());
    Options().AutoSpeichern = true;
    Options().AutoSpeichernMinuten = 2;
    RecoveryCopies().ApplyOptions();
    EXPECT_TRUE(RecoveryCopies().Timer()->isActive());
    EXPECT_EQ(RecoveryCopies().Timer()->interval(), 120000);
}

TEST_F(RecoveryCopyTest, WhileACopyIsWrittenFileCommandsWaitAndNoSecondCopyStarts)
{
    ChangedSinceRecovery = true;
    ASSERT_TRUE(WriteRecoveryCopyNow());
    EXPECT_TRUE(RecoveryCopies().Busy());
    EXPECT_FALSE(RecoveryCopies().Timer()->isActive());
    // An edit after the snapshot: the next copy must include it.
    Edit(QStringLiteral("later"));
    EXPECT_FALSE(WriteRecoveryCopyNow());
    EXPECT_FALSE(CanSaveNow());
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("StillSavingTryAgainLater")));
    RecoveryCopies().WaitForCopy();
    EXPECT_FALSE(RecoveryCopies().Busy());
    EXPECT_TRUE(CanSaveNow());
    // Without an edit in between, a good copy leaves this flag false. Here the edit came after the
    // snapshot, so the end of the writing must not clear it, or the note would miss the next copy.
    EXPECT_TRUE(ChangedSinceRecovery);
    EXPECT_TRUE(RecoveryCopies().Timer()->isActive());
}

TEST_F(RecoveryCopyTest, TheStartOffersOnlyAGoodCopyAndOnlyToTheFirstInstance)
{
    struct Case {
        const char* name;
        bool firstInstance;
        bool empty;
        int answer;
        bool asked;
        bool offered;
        bool kept;  // the copy still lies in the folder and register
    };
    // A second instance neither asks nor touches the copy. An empty copy is dropped without a
    // question, and a declined one is deleted with its entry. An accepted one stays, because only
    // the restore uses it up.
    const Case cases[] = {
        {"second instance", false, false, IDYES, false, false, true},
        {"empty copy", true, true, IDYES, false, false, false},
        {"declined", true, false, IDNO, true, false, false},
        {"accepted", true, false, IDYES, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = NewNativeTempFileName();
        const QString path = GetUserDataPath(name);
        // Skipped for the empty case, which leaves a registered name without content.
        if (!c.empty)
            WriteBytes(path, "WZ copy");
        ASSERT_TRUE(RegisterTempFile(name));
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("SafetyFileFound"), c.answer);
        const QString offered = FindRecoveryCopyAtStart(c.firstInstance);
        EXPECT_EQ(TestUi().Keys().contains(QStringLiteral("SafetyFileFound")), c.asked);
        EXPECT_EQ(offered, c.offered ? path : QString());
        EXPECT_EQ(QFileInfo::exists(path), c.kept);
        EXPECT_EQ(RegisteredCopies().contains(name), c.kept);
        // Cleans up after the cases that keep their copy, so that the next case cannot be offered
        // a leftover.
        RemoveTempFile(name);
    }
}

}  // namespace
