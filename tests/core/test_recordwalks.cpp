// Record walks: the record part of the GEDCOM and native writers (marked
// persons only, every record once, records without id, the frame bytes),
// the download walk's report and cancelling, and the value walks.

#include "PersonFixture.h"
#include "ScriptedUi.h"
#include "core/LinkCheck.h"
#include "core/RecordWalks.h"

#include <stdexcept>

namespace wzk::test {
namespace {

class RecordWalks : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        RecordWalkOps = TRecordWalkOps{};
        TestUi().Reset();
    }
    void TearDown() override
    {
        RecordWalkOps = TRecordWalkOps{};
        PersonTest::TearDown();
    }

    TMyData* Record(const QString& type, const QString& id, const QString& lines = QString())
    {
        TMyData* r = AllData->NewRecord(type, id);
        BuildTree(r, lines);
        return r;
    }

    // What a writer saw: persons by given name, other records by type and id.
    static QString Name(TMyData* record)
    {
        if (record->GetOwner())
            return record->GetOwner()->GetGivenNames();
        return record->GetTag() + (record->GetXrefId().isEmpty() ? QStringLiteral("()") : record->GetXrefId());
    }
};

TEST_F(RecordWalks, GedcomWalkWritesMarkedPersonsOnceThenAllAgain)
{
    Record("HEAD", "HEAD");
    TPerson* a = Make("A");
    Make("B");
    Record("NOTE", "@N1@");
    Record("NOTE", "");  // a record without id is written too
    QStringList written;
    auto write = [&](TMyData* r) { written << Name(r); };

    a->WorkNumber = 1;
    AllData->SetWriteMarkedOnly();
    AllData->WriteGedcomRecords(write);
    EXPECT_EQ(written, QStringList{"A"} << "NOTE()" << "NOTE@N1@");
    EXPECT_FALSE(AllData->WriteMarkedOnly);
    written.clear();
    AllData->WriteGedcomRecords(write);
    EXPECT_EQ(written.size(), 4);
    EXPECT_FALSE(written.contains("HEAD"));
}

TEST_F(RecordWalks, MarkedOnlyFlagIsClearedWhicheverWayAWriteEnds)
{
    Make("A")->WorkNumber = 1;
    // The writer fails before it reaches the walk.
    try {
        TWriteMarkedOnlyScope scope(true);
        EXPECT_TRUE(AllData->WriteMarkedOnly);
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(AllData->WriteMarkedOnly);
    // The walk itself is left by an exception.
    AllData->SetWriteMarkedOnly();
    EXPECT_THROW(AllData->WriteGedcomRecords([](TMyData*) { throw std::runtime_error("write error"); }),
                 std::runtime_error);
    EXPECT_FALSE(AllData->WriteMarkedOnly);
}

// A sink that records the bytes and trees; a person's writer frames itself
// and, filtered, collects the records its links name as the native writer does.
struct NativeLog {
    QStringList Items;
    bool Error = false;
    TNativeRecordSink Sink()
    {
        TNativeRecordSink sink;
        sink.WritePerson = [this](TPerson* p, bool filtered) {
            if (filtered && p->WorkNumber == 0)
                return;
            Items << p->GetGivenNames();
            if (filtered)
                for (const auto& e : p->Data->Children())
                    if (e.Node->GetTag() == u"NOTE" || e.Node->GetTag() == u"SOUR")
                        AllData->ScratchPaths.AddObject(NativeRecordKey(e.Node->GetTag(), e.Node->GetValue()), nullptr);
        };
        sink.WriteRecordTree = [this](TMyData* r, bool filtered) {
            Items << r->GetTag() + r->GetXrefId();
            // A source names a note: its key is added while it is written.
            if (filtered && r->GetTag() == u"SOUR")
                AllData->ScratchPaths.AddObject(NativeRecordKey(QStringLiteral("NOTE"), r->GetValueByPath(u"NOTE")), nullptr);
        };
        sink.WriteByte = [this](quint8 b) { Items << QString::number(b); };
        sink.HasError = [this] { return Error; };
        return sink;
    }
};

TEST_F(RecordWalks, NativeWalkWritesEveryRecordAndInAFilteredExportEachLinkedOneOnce)
{
    // The persons are the last record type.
    Record("NOTE", "@N1@");
    Record("NOTE", "@N2@");
    Record("SOUR", "@S1@", "1 NOTE @N2@");
    Record("NOTE", "");
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    Make("C");
    BuildTree(a->Data, "1 NOTE @N1@\n1 SOUR @S1@");
    BuildTree(b->Data, "1 NOTE @N1@");

    NativeLog all;
    TNativeRecordSink sink = all.Sink();
    AllData->WriteNativeRecords(QStringLiteral("/tmp/x.wzk"), sink, false);
    EXPECT_EQ(all.Items.join(u' '), "4 NOTE 1 4 NOTE@N1@ 1 4 NOTE@N2@ 1 4 SOUR@S1@ 1 A B C");
    EXPECT_EQ(AllData->WritePath, "/tmp/x.wzk");

    a->WorkNumber = 1;
    b->WorkNumber = 2;
    NativeLog part;
    sink = part.Sink();
    AllData->WriteNativeRecords(QStringLiteral("/tmp/y.wzk"), sink, true);
    EXPECT_EQ(part.Items.join(u' '), "A B 4 NOTE@N1@ 1 4 SOUR@S1@ 1 4 NOTE@N2@ 1");
    EXPECT_EQ(AllData->ScratchPaths.Count(), 0);
    EXPECT_FALSE(AllData->ScratchPaths.Sorted());

    NativeLog failing;
    failing.Error = true;
    sink = failing.Sink();
    AllData->WriteNativeRecords(QStringLiteral("/tmp/z.wzk"), sink, false);
    EXPECT_FALSE(failing.Items.contains("4"));
    EXPECT_FALSE(failing.Items.contains("1"));
}

TEST_F(RecordWalks, DownloadWalkReportsAndStopsWhenCancelled)
{
    Make("A");
    Make("B");
    Record("OBJE", "@M1@");
    static int visits;
    static int cancelAt;
    visits = 0;
    cancelAt = 2;  // Escape pressed while the second record is handled
    RecordWalkOps.CleanupMediaNodes = [](TMyData*, const QString&, bool, QStringList* report, int count) {
        ++visits;
        if (report)
            report->append(QStringLiteral("file %1").arg(visits));
        TestUi().cancelProgress = visits == cancelAt;
        return count + 1;
    };
    QStringList report;
    EXPECT_EQ(AllData->DownloadLinkedFiles(QStringLiteral("/media"), true, &report), 2);
    EXPECT_EQ(report, QStringList{"DownloadFiles"} << "TargetDir: /media" << "file 1" << "file 2" << "UserCanceled");

    TestUi().cancelProgress = false;
    cancelAt = 0;
    QStringList more{QStringLiteral("earlier")};
    visits = 0;
    EXPECT_EQ(AllData->DownloadLinkedFiles(QStringLiteral("/media"), false, &more), 3);
    EXPECT_EQ(more.mid(0, 3), QStringList{"earlier"} << "" << "DownloadFiles");
    EXPECT_EQ(AllData->DownloadLinkedFiles(QStringLiteral("/media"), false, nullptr), 3);
}

TEST_F(RecordWalks, ValueWalks)
{
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    TMyData* family = AllData->MakeFamily(a, b, true);
    BuildTree(family, "1 MARR\n2 PLAC Bonn");
    BuildTree(a->Data, "1 BIRT\n2 PLAC Bonn\n1 RESI\n2 PLAC bonn");
    TMyData* noId = Record("_LOC", "", "1 NAME Bonn\n1 PLAC Bonn");

    EXPECT_TRUE(AllData->HasTagValue("PLAC", "Bonn"));
    EXPECT_FALSE(AllData->HasTagValue("PLAC", "BONN"));
    AllData->ReplaceValueWhere("PLAC", "Bonn", "Köln");
    EXPECT_EQ(a->GetValueByPath(u"BIRT.PLAC"), "Köln");
    EXPECT_EQ(a->GetValueByPath(u"RESI.PLAC"), "bonn");
    EXPECT_EQ(family->GetValueByPath(u"MARR.PLAC"), "Köln");
    EXPECT_EQ(DumpTree(noId), "1 NAME Bonn\n1 PLAC Köln");
    delete a->Data->FindChild(u"BIRT");
    delete noId;
    delete family->FindChild(u"MARR");
    EXPECT_FALSE(AllData->HasTagValue("PLAC", "Köln"));
    BuildTree(family, "1 MARR\n2 PLAC Köln");
    EXPECT_TRUE(AllData->HasTagValue("PLAC", "Köln"));  // reached through a FAMS line

    // The trimming counts a person once and stamps its change date.
    BuildTree(b->Data, "1 OCCU  Bauer\n1 RELI  rk");
    BuildTree(family, "1 NOTE  x");
    Record("NOTE", "", "1 TEXT  not visited: no id");
    TStringList report;
    EXPECT_EQ(AllData->TrimAllValues(&report), 2);
    ASSERT_EQ(report.Count(), 4);
    EXPECT_EQ(report[0], "- RemovedSpaces");  // above the person's own lines
    EXPECT_TRUE(report[1].startsWith("  > ")) << report[1].toStdString();
    EXPECT_EQ(b->GetValueByPath(u"OCCU"), "Bauer");
    EXPECT_EQ(family->GetValueByPath(u"NOTE"), "x");
    EXPECT_TRUE(b->HasTag(u"CHAN"));
    EXPECT_FALSE(a->HasTag(u"CHAN"));
    EXPECT_EQ(AllData->TrimAllValues(nullptr), 0);
}

}  // namespace
}  // namespace wzk::test
