// The record merge and its comparisons: lines united or kept beside each
// other, values joined, the confirmation mark, families with their
// partners and children.

#include "../core/PersonFixture.h"
#include "quality/RecordCompare.h"
#include "quality/RecordMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

class RecordMerge : public PersonTest {
protected:
    // Two person trees built from lines; the second merged into the first.
    QString Merged(const QString& own, const QString& other, bool* result = nullptr)
    {
        BarePerson a;
        BarePerson b;
        BuildTree(a.Data, own);
        BuildTree(b.Data, other);
        const bool merged = MergeData(a.Data, b.Data);
        if (result)
            *result = merged;
        return DumpTree(a.Data);
    }
};

TEST_F(RecordMerge, ValueRules)
{
    struct Row {
        const char* a;
        const char* b;
        const char* sex;
        const char* quality;
    };
    const Row rows[] = {
        {"M", "F", "U", "-1"}, {"M", "U", "M", "-1"}, {"u", "f", "F", "-1"},
        {"m", "", "m", "-1"},  {"1", "3", "U", "3"},  {"x", "2", "U", "2"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MergeSexValues(r.a, r.b), r.sex) << r.a << " " << r.b;
        EXPECT_EQ(MergeQualityValues(r.a, r.b), r.quality) << r.a << " " << r.b;
    }
    EXPECT_TRUE(IsJoinableTag(u"PLAC"));
    EXPECT_FALSE(IsJoinableTag(u"plac"));
    EXPECT_TRUE(IsRepeatableTag(u"OCCU"));
    EXPECT_FALSE(IsRepeatableTag(u"SEX"));
}

TEST_F(RecordMerge, ComparisonsOfLines)
{
    BarePerson p;
    BuildTree(p.Data,
              "1 BIRT Y\n2 DATE 1900\n1 BIRT\n2 DATE 1900\n"          // 0, 1: the mark is not compared
              "1 OCCU Bauer\n2 NOTE\n1 OCCU Bauer\n"                 // 2, 3: an empty sub-line
              "1 OCCU Bauer\n2 NOTE alt\n"                           // 4: a sub-line with a value
              "1 RESI\n2 PLAC Bonn\n1 RESI\n2 PLAC Bonn am Rhein\n"  // 5, 6: places overlap
              "1 RESI\n2 PLAC Bonn\n2 DATE 1901\n1 RESI\n2 PLAC Bonn\n2 DATE 1902\n"  // 7, 8
              "1 DEAT\n1 DEAT\n"                                     // 9, 10: nothing to agree on
              "1 NAME A\n2 _UID 1\n1 NAME A\n2 _UID 2");             // 11, 12
    auto line = [&](int i) { return p.Data->GetChild(i); };
    EXPECT_TRUE(SameContentAs(line(0), line(1)));
    EXPECT_TRUE(SameContentAs(line(2), line(3)));
    EXPECT_FALSE(SameContentAs(line(4), line(3)));
    EXPECT_TRUE(IsCompatibleWith(line(4), line(3)));
    EXPECT_FALSE(IsCompatibleWith(line(5), line(6)));
    EXPECT_TRUE(IsLooselyCompatibleWith(line(5), line(6)));
    EXPECT_TRUE(MatchesEventDetails(line(5), line(6)));
    EXPECT_FALSE(MatchesEventDetails(line(7), line(8)));
    EXPECT_FALSE(MatchesEventDetails(line(9), line(10)));
    EXPECT_TRUE(SameContentAs(line(11), line(12)));

    // Linked records are compared by their content; a missing one differs.
    AllData->NewRecord("SOUR", "@S1@")->SetValueByPath(u"TITL", "Buch");
    AllData->NewRecord("SOUR", "@S2@")->SetValueByPath(u"TITL", "Buch");
    BarePerson q;
    BuildTree(q.Data, "1 SOUR @S1@\n1 SOUR @S2@\n1 SOUR @S9@");
    EXPECT_TRUE(SameContentAs(q.Data->GetChild(0), q.Data->GetChild(1)));
    EXPECT_FALSE(SameContentAs(q.Data->GetChild(0), q.Data->GetChild(2)));
    // Records that name each other end the comparison.
    AllData->NewRecord("NOTE", "@N1@")->NewChild(u"NOTE")->SetValueRaw("@N2@");
    AllData->NewRecord("NOTE", "@N2@")->NewChild(u"NOTE")->SetValueRaw("@N1@");
    BuildTree(q.Data, "1 NOTE @N1@\n1 NOTE @N2@");
    EXPECT_FALSE(SameContentAs(q.Data->GetChild(3), q.Data->GetChild(4)));
}

TEST_F(RecordMerge, LinesOfTwoTrees)
{
    struct Row {
        bool oneEvent;
        const char* own;
        const char* other;
        const char* merged;
        bool result;
    };
    const Row rows[] = {
        // The bare mark and the dated line exchange places: the caller deletes
        // the bare one, so the own tree holds the dated line.
        {false, "1 BIRT Y", "1 BIRT\n2 DATE 1900", "1 BIRT\n2 DATE 1900", true},
        {false, "1 SEX M", "1 SEX F", "1 SEX U", true},
        {true, "1 _UID A", "1 _UID B", "1 _UID A\n1 _UID B", true},
        {false, "1 _UID A", "1 _UID A", "1 _UID A", true},
        // A user-defined line of other content is kept beside the own one.
        {false, "1 _UID A", "1 _UID B", "1 _UID A\n1 _UID B", true},
        {true, "1 OCCU Bauer", "1 OCCU Schmied", "1 OCCU Bauer ; Schmied", true},
        {false, "1 OCCU Bauer", "1 OCCU Schmied", "1 OCCU Bauer\n1 OCCU Schmied", true},
        {true, "1 BIRT\n2 DATE 1900", "1 BIRT\n2 DATE ABT 1900", "1 BIRT\n2 DATE ABT 1900", true},
        {true, "1 BIRT\n2 DATE 3 MAR 1900", "1 BIRT\n2 DATE ABT 1901",
         "1 BIRT\n2 DATE 3 MAR 1900 ; ABT 1901", true},
        {false, "1 BIRT\n2 DATE 3 MAR 1900", "1 BIRT\n2 DATE ABT 1901",
         "1 BIRT\n2 DATE 3 MAR 1900\n1 BIRT\n2 DATE ABT 1901", true},
        {false, "1 NAME Anna /Alt/", "1 NAME Anna", "1 NAME Anna /Alt/", true},
        {false, "1 NAME Anna", "1 NAME Anna /Alt/", "1 NAME Anna /Alt/", true},
        {false, "1 CHAN\n2 DATE 1 JAN 2020\n1 RIN 5", "1 CHAN\n2 DATE 2 JAN 2020\n1 RIN 6",
         "1 CHAN\n2 DATE 1 JAN 2020\n1 RIN 5", true},
        {false, "1 QUAY 1", "1 QUAY 3", "1 QUAY 3", true},
        // Two married names of one name: both stay.
        {true, "1 NAME Anna /Alt/\n2 _MARNM Berg", "1 NAME Anna /Alt/\n2 _MARNM Stein",
         "1 NAME Anna /Alt/\n2 _MARNM Berg\n2 _MARNM Stein", true},
        {false, "1 TYPE Reise", "1 TYPE Reise", "1 TYPE Reise", true},
        // Person links are not merged line by line: one that says what an
        // own link says goes, one that says more or other stays beside.
        {true, "1 MARR\n2 ASSO @I7@\n3 RELA Witness", "1 MARR\n2 ASSO @I7@\n3 RELA Witness",
         "1 MARR\n2 ASSO @I7@\n3 RELA Witness", true},
        {true, "1 ASSO @I7@\n2 RELA Godparent\n1 ASSO @I8@", "1 ASSO @I8@\n1 ASSO @I7@\n2 RELA Godparent",
         "1 ASSO @I7@\n2 RELA Godparent\n1 ASSO @I8@", true},
        {true, "1 MARR\n2 ASSO @I7@\n3 RELA Witness", "1 MARR\n2 ASSO @I7@\n3 RELA Godparent",
         "1 MARR\n2 ASSO @I7@\n3 RELA Witness\n2 ASSO @I7@\n3 RELA Godparent", true},
        {false, "1 ASSO @I7@", "1 ASSO @I8@", "1 ASSO @I7@\n1 ASSO @I8@", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.own);
        Options().MergeToOneEvent = r.oneEvent;
        bool result = false;
        EXPECT_EQ(Merged(r.own, r.other, &result), r.merged);
        EXPECT_EQ(result, r.result);
    }
}

TEST_F(RecordMerge, PlaceRecordsOfOneNameUniteTheirLines)
{
    // Two records of a program-defined type are merged line by line; their
    // empty values must not make them count as the same line.
    TMyData* own = AllData->NewRecord(QStringLiteral("_LOC"), QStringLiteral("@L1@"));
    TMyData* other = AllData->NewRecord(QStringLiteral("_LOC"), QStringLiteral("@L2@"));
    BuildTree(own, "1 NAME Bonn\n1 NOTE alte Notiz");
    BuildTree(other, "1 NAME Bonn\n1 MAP\n2 LATI N50.7");
    EXPECT_TRUE(MergeData(own, other));
    EXPECT_EQ(DumpTree(own), "1 NAME Bonn\n1 NOTE alte Notiz\n1 MAP\n2 LATI N50.7");
}

TEST_F(RecordMerge, ConflictingTypeBecomesANote)
{
    Options().MergeToOneEvent = true;
    BarePerson a;
    BarePerson b;
    BuildTree(a.Data, "1 EVEN\n2 TYPE Reise\n2 DATE 1900");
    BuildTree(b.Data, "1 EVEN\n2 TYPE Umzug\n2 DATE 1900");
    TMyData* own = a.Data->GetChild(0);
    EXPECT_TRUE(MergeData(own, b.Data->GetChild(0)));
    EXPECT_EQ(own->GetValueByPath(u"TYPE"), "Reise");
    EXPECT_TRUE(own->GetValueByPath(u"NOTE").endsWith(": Umzug")) << own->GetValueByPath(u"NOTE").toStdString();
}

TEST_F(RecordMerge, FamiliesWithTheirPartnersAndChildren)
{
    TPerson* hans = Make("Hans", 1, "Alt");
    TPerson* other = Make("Otto", 1, "Neu");
    TPerson* grete = Make("Grete", 2, "Alt");
    TPerson* kid = Make("Kind", 1, "Alt");
    TMyData* f1 = AllData->MakeFamily(hans, nullptr, true);
    TMyData* f2 = AllData->MakeFamily(other, grete, true);
    ASSERT_TRUE(f1 && f2);
    // Different husbands: nothing changes.
    const QString before = DumpTree(f1) + DumpTree(f2);
    EXPECT_FALSE(MergeData(f1, f2));
    EXPECT_EQ(DumpTree(f1) + DumpTree(f2), before);

    // A family without wife takes the other's wife and child.
    TMyData* f3 = AllData->MakeFamily(nullptr, grete, true);
    AllData->SetParents(nullptr, grete, kid);
    TMyData* f4 = kid->GetParentFamily();
    ASSERT_TRUE(f4);
    ASSERT_TRUE(MergeData(f1, f4 == f3 ? f3 : f4));
    EXPECT_EQ(GetWife(f1), grete);
    EXPECT_TRUE(grete->Data->FindChildWithValue(u"FAMS", f1->GetXrefId()));
    EXPECT_TRUE(f1->FindChildWithValue(u"CHIL", kid->XrefId));
    EXPECT_TRUE(kid->Data->FindChildWithValue(u"FAMC", f1->GetXrefId()));
    EXPECT_TRUE(hans->ChildList.contains(kid));
    EXPECT_EQ(kid->GetFather(), hans);
}

// Media lines: the same picture found under two folders, a picture missing
// on one side, and two lines whose files hold the same bytes.
TEST_F(RecordMerge, MediaLinesOfOneFile)
{
    QTemporaryDir dir;
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1600000000);
    auto picture = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
        return QDir::toNativeSeparators(dir.filePath(name));
    };
    const QString a = picture(QStringLiteral("a/hof.jpg"), "JPEG-1");
    const QString b = picture(QStringLiteral("b/hof.jpg"), "JPEG-1");
    const QString other = picture(QStringLiteral("b/stall.jpg"), "JPEG-22");
    const QString missing = dir.filePath(QStringLiteral("c/hof.jpg"));
    struct Row {
        const char* label;
        QString fileA;
        QString titleA;
        QString fileB;
        QString titleB;
        bool same;
        QString fileBAfter;
    };
    const Row rows[] = {
        {"found twice, equal size and time", a, "", b, "", true, a},
        {"missing on one side, equal titles", a, "Hof", missing, "Hof", true, a},
        {"missing on one side, other titles", a, "Hof", missing, "Stall", false, missing},
        {"missing on both sides", missing, "Hof", missing, "Hof", false, missing},
        {"other size", a, "", other, "", false, other},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        BarePerson p;
        TMyData* ma = p.Data->NewChild(u"OBJE");
        ma->SetValueByPath(u"FILE", r.fileA);
        if (!r.titleA.isEmpty())
            ma->SetValueByPath(u"TITL", r.titleA);
        TMyData* mb = p.Data->NewChild(u"OBJE");
        mb->SetValueByPath(u"FILE", r.fileB);
        if (!r.titleB.isEmpty())
            mb->SetValueByPath(u"TITL", r.titleB);
        EXPECT_EQ(IsSameMediaAs(ma, mb), r.same);
        EXPECT_EQ(mb->GetValueByPath(u"FILE"), r.fileBAfter);
    }

    // Two persons with one picture under two names: one media line stays;
    // a picture of other bytes stands beside it.
    Options().MergeToOneEvent = false;
    BarePerson x;
    BarePerson y;
    BuildTree(x.Data, QStringLiteral("1 OBJE\n2 FILE %1\n2 TITL Hof").arg(a));
    BuildTree(y.Data, QStringLiteral("1 OBJE\n2 FILE %1\n2 TITL Hof\n1 OBJE\n2 FILE %2").arg(b, other));
    EXPECT_TRUE(MergeData(x.Data, y.Data));
    EXPECT_EQ(DumpTree(x.Data), QStringLiteral("1 OBJE\n2 FILE %1\n2 TITL Hof\n1 OBJE\n2 FILE %2").arg(a, other));
}

}  // namespace
}  // namespace wzk::test
