// The person editor's media, copy and task edits on a small family file:
// every step is written as GEDCOM, read again and link-checked.

#include "GedcomRoundTrip.h"
#include "PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "TreeLines.h"

#include "base/Clock.h"
#include "base/StringList.h"
#include "core/CopyData.h"
#include "core/EditorTasks.h"
#include "core/FactSourceEdits.h"
#include "core/Media.h"
#include "core/MediaEdits.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace wzk::test {
namespace {

// Performs the person editor's media, citation, address and task edits on a temporary copy of a
// family file and checks them in memory and after writing and reading. SetUp fixes the clock,
// imports the copy and sets the options so that attached files are copied into the media folder
// without a question. TestUi supplies the answers to questions and records the keys of the
// messages shown, which the tests compare. In the step table persons are looked up by name in
// every step and check, so no pointer is carried across a round trip.
class EditorMediaTasksTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        // New tasks and completed ones are stamped with the current day, so a fixed clock makes
        // their dates comparable.
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        ASSERT_TRUE(dir.isValid());
        family = dir.filePath(QStringLiteral("family.ged"));
        // The tests write beside the family file and into its media folder, so they work on a copy
        // and leave the fixture folder unchanged.
        ASSERT_TRUE(QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), family));
        QDir().mkpath(dir.filePath(QStringLiteral("incoming")));
        for (const char* name : {"flower.png", "Grandma_and_Grandpa.jpg"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/") + QString::fromLatin1(name), Incoming(name)));
        // Queued before the import, so that a question asked while opening the file or in the
        // steps after reading finds its answer.
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(family, gimOpen, true));
        RunAfterReadSteps(gimOpen);
        // Files go into the media folder beside the family file, unasked.
        Options().AskCopyToMediaDir = false;
        Options().CopyToMediaDir = true;
        Options().RemovableDrivePicCopy = false;
        // Drops what the import left in the scripted UI, so that a test sees only the messages of
        // its own edits.
        TestUi().Reset();
    }
    void TearDown() override
    {
        // The fixed clock and the current file name are program-wide and would otherwise reach the
        // next test.
        ClearFixedNow();
        CurrentFileName.clear();
        PersonTest::TearDown();
    }
    QString Incoming(const char* name) const { return dir.filePath(QStringLiteral("incoming/") + QString::fromLatin1(name)); }
    // Finds the first person whose given names match exactly, in record order. The result is null
    // when nobody matches, and callers use it unchecked, so the name has to be in the family file.
    static TPerson* Named(const char* given)
    {
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; i < persons->Count(); ++i)
            if (persons->PersonAt(i)->GetGivenNames() == QString::fromUtf8(given))
                return persons->PersonAt(i);
        return nullptr;
    }
    // Written beside the family file and read again; the media folder stays
    // the family file's.  The writer spells a folder below the family file's
    // with "./" in front, the attach without: the same folder.
    void RoundTrip()
    {
        // A std::function, because the walk calls itself for every child and a plain lambda has no
        // name to call.
        std::function<void(TMyData*)> spell = [&](TMyData* n) {
            for (int i = 0; i < n->ChildCount(); ++i)
                if (TMyData* c = n->GetChild(i)) {
                    const QString v = c->GetValue();
                    // Turns "media" into "./media" but leaves an empty value, "./media",
                    // "../media" and "/media" as they are. Without this the comparison before and
                    // after writing would differ in spelling only.
                    if (c->GetTag() == u"_ALTPATH" && !v.isEmpty() && !v.startsWith(u'.') && !v.startsWith(u'/'))
                        c->SetValue(QStringLiteral("./") + v);
                    spell(c);
                }
        };
        for (const QString type : {"INDI", "FAM", "OBJE"})
            if (const TRecordList* list = AllData->GetRecordList(type))
                for (int i = 0; i < list->Count(); ++i)
                    spell(list->RecordAt(i));
        ExpectGedcomRoundTrip(&LinkProblems, dir.path());
        CurrentFileName = family;
    }
    QTemporaryDir dir;
    QString family;
};

// File names in line order without their folders, so that expectations do not depend on the
// temporary folder's path.
QStringList MediaFiles(const TMyData* node)
{
    QStringList files;
    for (int i = 0; i < MediaCount(node); ++i)
        files << QFileInfo(GetMediaFileNameAt(node, i)).fileName();
    return files;
}

// Counts the marks over all of the person's pictures, so that a second mark left behind is
// noticed, which PrimaryPictureIndex alone would not show.
int CountPrim(const TPerson* p)
{
    int n = 0;
    for (int i = 0; i < p->MediaCount(); ++i)
        n += IsMainPictureLine(p, i) ? 1 : 0;
    return n;
}

// Attach a picture to a person, to a fact and to a citation; make one the
// main picture; remove one; copy a fact's medium and a citation to two
// persons; add and delete a task.  Each step survives writing and reading.
TEST_F(EditorMediaTasksTest, EditorStepsSurviveGedcomAndTheLinkCheck)
{
    // The steps build on each other: each one starts from the data the previous one left after its
    // round trip, so their order and the picture indexes must be kept in line.
    const struct {
        const char* name;
        std::function<void()> step;
        std::function<void()> check;
    } steps[] = {
        {"a PNG and a JPEG attached to the person",
         [&] {
             TPerson* p = Named("Johann Friedrich");
             // The person already has one medium, so n is 1 and the callback is expected to report
             // the new entries as 1 and 2.
             const int n = p->MediaCount();
             QList<int> added;
             EXPECT_EQ(AttachMediaFileList({Incoming("flower.png"), Incoming("Grandma_and_Grandpa.jpg")}, nullptr, p,
                                           [&](int i) { added << i; }),
                       2);
             EXPECT_EQ(added, (QList<int>{n, n + 1}));
         },
         [&] {
             TPerson* p = Named("Johann Friedrich");
             // Skips the medium that was there before, at index 0.
             EXPECT_EQ(MediaFiles(p->Data).mid(1), (QStringList{"flower.png", "Grandma_and_Grandpa.jpg"}));
             EXPECT_TRUE(QFileInfo::exists(GetMediaFolder(family) + QStringLiteral("/flower.png")));
             EXPECT_EQ(GetMediaFileDetails(p->Data, 1).formatText, QStringLiteral("20 x 10"));
         }},
        {"a picture of the same name but other content attached to a fact gets a free name",
         [&] {
             QFile other(Incoming("other/flower.png"));
             // QFile::copy does not create folders, so "other" has to exist first.
             QDir().mkpath(QFileInfo(other).absolutePath());
             QFile::copy(Incoming("Grandma_and_Grandpa.jpg"), other.fileName());
             TMyData* birth = Named("Johann Friedrich")->Data->FindChild(u"BIRT");
             EXPECT_EQ(AttachMediaFileList({other.fileName()}, birth, nullptr, {}), 1);
         },
         [&] {
             TMyData* birth = Named("Johann Friedrich")->Data->FindChild(u"BIRT");
             // The media folder already holds a flower.png from the first step. This one has the
             // JPEG's content, so it must not overwrite or reuse that file and is stored under a
             // numbered name.
             EXPECT_EQ(MediaFiles(birth), QStringList{"flower(2).png"});
         }},
        {"a picture attached to the birth's citation, a missing file reported once",
         [&] {
             TMyData* citation = Named("Johann Friedrich")->Data->FindChild(u"BIRT")->FindChild(u"SOUR");
             TestUi().Reset();
             // Two files are given and one is attached: a file that cannot be found is reported
             // and does not stop the rest of the list.
             EXPECT_EQ(AttachMediaFileList({Incoming("missing.png"), Incoming("flower.png")}, citation, nullptr, {}), 1);
             EXPECT_EQ(TestUi().Keys(), QStringList{"CouldNotFindFile"});
         },
         [&] {
             TMyData* citation = Named("Johann Friedrich")->Data->FindChild(u"BIRT")->FindChild(u"SOUR");
             // The same picture as in the first step, so the file in the media folder is used
             // again and no further number is added to the name.
             EXPECT_EQ(MediaFiles(citation), QStringList{"flower.png"});
         }},
        {"the last picture made the main picture, then the first: one mark",
         [&] {
             TPerson* p = Named("Johann Friedrich");
             EXPECT_TRUE(SetMainPicture(p, 2, true));
             // The second call has to take the mark away from picture 2 as well as set it on
             // picture 1.
             EXPECT_TRUE(SetMainPicture(p, 1, true));
         },
         [&] {
             TPerson* p = Named("Johann Friedrich");
             EXPECT_EQ(CountPrim(p), 1);
             EXPECT_TRUE(IsMainPictureLine(p, 1));
             EXPECT_EQ(p->PrimaryPictureIndex(), 1);
         }},
        {"the two pictures exchange places; the mark goes with its picture",
         [&] { EXPECT_TRUE(SwapMediaEntries(Named("Johann Friedrich"), Named("Johann Friedrich")->Data, 1, 2)); },
         [&] {
             TPerson* p = Named("Johann Friedrich");
             EXPECT_EQ(MediaFiles(p->Data).mid(1), (QStringList{"Grandma_and_Grandpa.jpg", "flower.png"}));
             EXPECT_TRUE(IsMainPictureLine(p, 2));
         }},
        {"the linked medium removed: the record stays",
         [&] { EXPECT_TRUE(RemoveFactMedium(Named("Johann Friedrich"), Named("Johann Friedrich")->Data, 0, false)); },
         [&] {
             EXPECT_EQ(MediaFiles(Named("Johann Friedrich")->Data), (QStringList{"Grandma_and_Grandpa.jpg", "flower.png"}));
             EXPECT_NE(AllData->GetRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@")), nullptr);
         }},
        {"the birth's medium and its citation copied to two persons",
         [&] {
             TPerson* p = Named("Johann Friedrich");
             TMyData* birth = p->Data->FindChild(u"BIRT");
             // The three lists run in parallel, one entry per target, so they must have the same
             // length. A null family means that the person itself is the target.
             TCopyTargets t;
             t.persons = {Named("Georg"), Named("Elisabeth")};
             t.personTexts = {"Georg", "Elisabeth"};
             t.families = {nullptr, nullptr};
             TMyData* medium = GetMediaLinkLine(birth, 0);
             // Has to come before the copy: it gives the medium an id of its own, so that the
             // birth and both targets can name the same record.
             EXPECT_FALSE(MakeMediumShareable(p, medium).isEmpty());
             EXPECT_EQ(CopyToTargets(p, medium, t).copies, 2);
             EXPECT_EQ(CopyToTargets(p, birth->FindChild(u"SOUR"), t).copies, 2);
             // A second copy finds them there.
             TestUi().Reset();
             // Nothing is added the second time, and the message comes once for each of the two
             // targets.
             EXPECT_EQ(CopyToTargets(p, medium, t).copies, 0);
             EXPECT_EQ(TestUi().Keys(), (QStringList{"AlreadyExisting", "AlreadyExisting"}));
         },
         [&] {
             // The id is read from the birth after each round trip and not written into the test,
             // as it is assigned when the medium becomes shareable.
             const QString id = Named("Johann Friedrich")->Data->FindChild(u"BIRT")->FindChild(u"OBJE")->GetValue();
             EXPECT_TRUE(coretext::IsXref(id));
             for (const char* who : {"Georg", "Elisabeth"}) {
                 TPerson* q = Named(who);
                 EXPECT_EQ(q->Data->FindChildWithValue(u"OBJE", id) != nullptr, true) << who;
                 EXPECT_EQ(q->Data->FindChildWithValue(u"SOUR", QStringLiteral("@S1@")) != nullptr, true) << who;
                 EXPECT_FALSE(q->GetValueByPath(u"CHAN.DATE").isEmpty()) << who;
             }
         }},
        {"a task added: its date in GEDCOM form",
         [&] { AddTask(Named("Georg"), QStringLiteral("Taufbuch suchen"), QStringLiteral("Kirche Lindenau"), 0); },
         [&] {
             const TMyData* task = Named("Georg")->Data->FindChild(u"_TODO");
             // A failed ASSERT leaves only this lambda, before the null pointer would be used.
             ASSERT_NE(task, nullptr);
             // Held as GEDCOM; read back the reader's held form of the same day.
             EXPECT_EQ(HeldDateToGedcom(task->GetValueByPath(u"DATE")), QStringLiteral("14 DEC 2026"));
             EXPECT_EQ(task->GetValueByPath(u"PRTY"), QStringLiteral("1"));
             EXPECT_EQ(task->GetValueByPath(u"STAT"), QStringLiteral("open"));
             EXPECT_EQ(task->GetValueByPath(u"DESC"), QStringLiteral("Taufbuch suchen"));
             EXPECT_EQ(task->GetValueByPath(u"NOTE"), QStringLiteral("Kirche Lindenau"));
         }},
        {"the task completed, then deleted",
         [&] {
             TPerson* g = Named("Georg");
             TMyData* line = g->Data->FindChild(u"_TODO");
             // The 2 is the status entry for a completed task, the same number that
             // TaskStatusEntry gives for "STAT completed".
             TTaskInput in{QStringLiteral("Taufbuch suchen"), false, 0, 0, 2, 0, QString(), false};
             EXPECT_EQ(StoreTaskInput(g, line, in), TTaskStored::Stored);
             // Checked inside the step, because the line is deleted before the check runs. The
             // completion date comes from the fixed clock.
             EXPECT_EQ(HeldDateToGedcom(line->GetValueByPath(u"_CDATE")), QStringLiteral("14 DEC 2026"));
             EXPECT_EQ(LowestTaskStatus(g), 2);
             DeleteTaskLine(g, line);
         },
         [&] { EXPECT_EQ(Named("Georg")->Data->FindChild(u"_TODO"), nullptr); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        // Checked once on the edited data and again after reading, so a failure shows whether the
        // edit or the writing and reading lost something.
        s.check();
        RoundTrip();
        s.check();
    }
}

// A task left without name and note goes; one that is a record of its own
// goes with every line that names it.  A note without a name is refused.
// An address goes to the relatives' fact of the same kind: made where
// missing, reported where present, replaced only after Yes.
TEST_F(EditorMediaTasksTest, AnAddressIsCopiedToTheRelativesFacts)
{
    TPerson* p = Named("Johann Friedrich");
    TPerson* georg = Named("Georg");
    TPerson* elisabeth = Named("Elisabeth");
    // The residence has a place and an address, the event an address but no place. Elisabeth gets
    // a residence with another address and an event of another type, so both a conflict and a near
    // match are covered.
    BuildTree(p->Data, QStringLiteral("1 RESI\n2 PLAC Lindenau\n2 ADDR Hauptstr. 1\n3 CITY Lindenau\n"
                                      "1 EVEN\n2 TYPE Auswanderung\n2 ADDR Hafen 3"));
    BuildTree(elisabeth->Data, QStringLiteral("1 RESI\n2 ADDR Kirchweg 2\n1 EVEN\n2 TYPE Abschied\n2 PLAC Sarata"));
    TMyData* resi = p->Data->FindChild(u"RESI");
    TMyData* even = p->Data->FindChild(u"EVEN");
    auto to = [](std::initializer_list<TPerson*> persons) {
        TCopyTargets t;
        for (TPerson* q : persons) {
            t.persons << q;
            t.personTexts << q->GetGivenNames();
            t.families << nullptr;
        }
        return t;
    };
    // Gives "address|place" of the first fact with the tag and, if asked for, the type. A part
    // that is absent stays empty, as in "Hafen 3|", while a person without such a fact gives an
    // empty string without the bar.
    auto address = [](TPerson* q, const char16_t* tag, const QString& type = QString()) {
        for (int i = 0; i < q->Data->ChildCount(); ++i)
            if (const TMyData* c = q->Data->GetChild(i);
                c->GetTag() == QStringView(tag) && (type.isEmpty() || c->GetValueByPath(u"TYPE") == type))
                return c->GetValueByPath(u"ADDR") + u'|' + c->GetValueByPath(u"PLAC");
        return QString();
    };
    // The rows depend on their order. The second finds the address the first one made, and the
    // fourth can ask again only because No in the third kept Elisabeth's own address.
    const struct {
        const char* name;
        TMyData* fact;
        QList<TPerson*> persons;
        QList<int> answers;
        int copies;
        QStringList messages;
    } steps[] = {
        {"a residence to a person without one", resi, {georg}, {}, 1, {}},
        {"the same again", resi, {georg}, {}, 0, {"AlreadyExisting"}},
        {"another address kept on No", resi, {elisabeth}, {IDNO}, 0, {"DeleteAddress"}},
        {"another address replaced on Yes", resi, {elisabeth}, {IDYES}, 1, {"DeleteAddress"}},
        {"an event of its own type", even, {elisabeth}, {}, 1, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        TestUi().Reset();
        TestUi().answers = step.answers;
        TCopyTargets t;
        for (TPerson* q : step.persons)
            t = to({q});
        EXPECT_EQ(CopyAddressToTargets(p, step.fact, t, false).copies, step.copies);
        EXPECT_EQ(TestUi().Keys(), step.messages);
    }
    EXPECT_EQ(address(georg, u"RESI"), QStringLiteral("Hauptstr. 1|Lindenau"));
    // After Yes the place came along with the address: her residence had "Kirchweg 2" and no place
    // before.
    EXPECT_EQ(address(elisabeth, u"RESI"), QStringLiteral("Hauptstr. 1|Lindenau"));
    EXPECT_EQ(address(elisabeth, u"EVEN", QStringLiteral("Auswanderung")), QStringLiteral("Hafen 3|"));
    // Her event of another type was not taken for the same fact and still has no address.
    EXPECT_EQ(address(elisabeth, u"EVEN", QStringLiteral("Abschied")), QStringLiteral("|Sarata"));
    RoundTrip();
}

TEST_F(EditorMediaTasksTest, EmptyTasksGoAndTakeTheirLinksAlong)
{
    TPerson* g = Named("Georg");
    TPerson* e = Named("Elisabeth");
    // One task record named by lines of two persons, to show that removing it through one of them
    // also clears the other.
    TMyData* record = AllData->NewRecord(QStringLiteral("_TODO"), QStringLiteral("@T1@"));
    record->AddChildByPath(u"DESC", QStringLiteral("Alt"));
    record->AddChildByPath(u"_DATE2", QStringLiteral("1 JAN 2020"));
    TMyData* lineG = g->Data->AddChildByPath(u"_TODO", QStringLiteral("@T1@"));
    e->Data->AddChildByPath(u"_TODO", QStringLiteral("@T1@"));
    EXPECT_TRUE(IsOwnTaskRecord(ResolveTaskLine(lineG)));
    TTaskInput noted{QString(), true, 1, 1, 0, 0, QStringLiteral("a note"), true};
    // A note without a name is refused and nothing is removed, so the same line can be used for
    // the next call.
    EXPECT_EQ(StoreTaskInput(g, lineG, noted), TTaskStored::MissingName);
    TTaskInput empty{QString(), true, 1, 1, 0, 0, QString(), true};
    // Neither name nor note is left, so the record goes with both lines. lineG is gone from here
    // on, and the checks search the persons afresh.
    EXPECT_EQ(StoreTaskInput(g, lineG, empty), TTaskStored::Removed);
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("_TODO"), QStringLiteral("@T1@")), nullptr);
    EXPECT_EQ(g->Data->FindChild(u"_TODO"), nullptr);
    EXPECT_EQ(e->Data->FindChild(u"_TODO"), nullptr);
    RoundTrip();
}

// A medium stored by a Windows program: its name and folder are split at
// the backslashes, and a file that is not there says so.
TEST_F(EditorMediaTasksTest, DetailsOfAWindowsPath)
{
    TPerson* g = Named("Georg");
    TMyData* obje = g->Data->AddChildByPath(u"OBJE", QString());
    obje->AddChildByPath(u"FILE", QStringLiteral("C:\\Users\\Ahnen\\Bilder\\oma.jpg"));
    // The medium just added is the last one, whatever the person had before.
    const int i = g->MediaCount() - 1;
    const TMediaFileDetails d = GetMediaFileDetails(g->Data, i);
    EXPECT_EQ(d.fileName, QStringLiteral("oma.jpg"));
    // Compares only the beginning, so a separator at the end of the folder is allowed.
    EXPECT_TRUE(d.folder.startsWith(QStringLiteral("C:\\Users\\Ahnen\\Bilder")));
    // The file cannot be opened, so being a picture has to follow from its name.
    EXPECT_TRUE(d.picture);
    EXPECT_EQ(d.sizeText, TranslateKey(QStringLiteral("NotFound")));
    EXPECT_EQ(d.formatText, d.sizeText);
}

// Priority classes and status entries as the tasks page shows them.
TEST_F(EditorMediaTasksTest, TaskPriorityAndStatusClasses)
{
    // Without a PRTY line the class is 1, and _PRIORITY does not change that. Without a STAT line
    // the status is -1, while an unknown word counts as open, 0. "STAT 1" means completed and
    // gives 2, not 1.
    const struct {
        const char* lines;
        int priorityClass;
        int status;
    } cases[] = {
        {"PRTY 2", 0, -1}, {"PRTY 7", 2, -1}, {"STAT open", 1, 0}, {"STAT pending", 1, 1},
        {"STAT completed", 1, 2}, {"STAT 1", 1, 2}, {"STAT whatever", 1, 0}, {"_PRIORITY 4", 1, -1},
    };
    TPerson* g = Named("Georg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // Every case adds another task to the same person; the functions are given the task
        // itself, so the earlier ones do not matter.
        TMyData* task = g->Data->AddChildByPath(u"_TODO", QString());
        const QString l = QString::fromLatin1(c.lines);
        // Splits at the first space: "PRTY 2" becomes the tag PRTY with the value "2".
        task->AddChildByPath(l.section(u' ', 0, 0), l.section(u' ', 1));
        EXPECT_EQ(TaskPriorityClass(task), c.priorityClass);
        EXPECT_EQ(TaskStatusEntry(task), c.status);
    }
}

}  // namespace
}  // namespace wzk::test
