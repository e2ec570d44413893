// The duplicate search and the merge run on read files: each merge keeps
// every link (the link checks find nothing) and survives a GEDCOM write and
// re-read unchanged; the search finds planted duplicates through its blocks.

#include "../core/PersonFixture.h"
#include "core/AllData.h"
#include "core/Godparents.h"
#include "core/LinkCheck.h"
#include "core/RecordHelpers.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "quality/DuplicateGrade.h"
#include "quality/DuplicateSearch.h"
#include "quality/RecordMerge.h"
#include "search/Phonem.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace wzk::test {
namespace {

// Read() puts this in front of the records and adds the "0 TRLR" line behind them, so the record
// text of a test starts at level 0 and holds neither header nor trailer.
const char* const kHead = "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

// The members are public because the lambdas in the merge table call them through a DuplicateMerge
// reference. C++ refuses protected members there, since the test body belongs to a class derived
// from this one. The static helpers can be called in those lambdas without an object, as the
// lambdas capture nothing.
class DuplicateMerge : public PersonTest {
public:
    void SetUp() override
    {
        PersonTest::SetUp();
        ImportReport().ClearReport();
        InstallRecordMergeHooks();
        InstallGodparentHooks();
        // The candidate list is shared and outlives a single test, so pairs left by an earlier one
        // are dropped before the search or a merge adds new ones.
        MergeCandidates().ClearPairs();
    }
    void TearDown() override
    {
        // The pairs hold pointers to persons, so the list is emptied while the base fixture is
        // still set up.
        MergeCandidates().ClearPairs();
        PersonTest::TearDown();
    }
    // Replaces the loaded data with the given records by way of a real file. A failed ASSERT
    // leaves just this function, so the calling test still goes on with whatever is loaded at that
    // point. Pointers got from P() or F() before the call must not be used after it.
    void Read(const QString& records)
    {
        ClearAllData();
        const QString path = m_dir.filePath(QStringLiteral("family.ged"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kHead) + records.toUtf8() + "0 TRLR\n");
        f.close();
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
        // The godparent test counts on this step: it expects a reference count of 1 on the
        // godparent directly after Read().
        RegisterAllGodparentAndWitnessRefs();
    }
    // The dump without the header and the change stamps.
    static QStringList Dump()
    {
        // Lines of the header record and change stamps are left out so that two dumps can be
        // compared across a merge or a write. With "1 CHAN", "2 DATE ...", "3 TIME ..." and "1
        // NOTE", the first sets stampLevel to 1, the next two are deeper and dropped, and "1 NOTE"
        // resets it to -1 and is kept.
        QStringList lines;
        bool skip = false;
        int stampLevel = -1;
        for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts)) {
            const int level = line.section(u' ', 0, 0).toInt();
            // The flag changes at level 0 alone, so it holds for the whole record down to the next
            // level 0 line.
            if (level == 0)
                skip = line.endsWith(u" HEAD") || line == u"0 HEAD";
            if (stampLevel >= 0 && level > stampLevel)
                continue;
            // Reached by lines that are not below a stamp, so a second CHAN directly after the
            // first one starts a new skipped block.
            stampLevel = line.section(u' ', 1, 1) == u"CHAN" ? level : -1;
            if (!skip && stampLevel < 0)
                lines << line;
        }
        return lines;
    }
    // The link checks, then a write and a re-read that must give the same data.
    void CheckLinksAndReread()
    {
        // Two separate checks must come back empty: the one of AllData and LinkProblems(). Their
        // findings are joined into the failure message.
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'|').toStdString();
        EXPECT_TRUE(LinkProblems().isEmpty()) << LinkProblems().join(u'|').toStdString();
        // Taken before the data is cleared, as the re-read below replaces the records it
        // describes.
        const QStringList before = Dump();
        const QString path = m_dir.filePath(QStringLiteral("written.ged"));
        ASSERT_TRUE(WriteGedcomFile(path, false, true));
        // Without this the second dump could show records that were still in memory and not read
        // from the written file.
        ClearAllData();
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
        const QStringList after = Dump();
        // Names the lost lines one by one. The lookup ignores position and repetition: a line that
        // stood twice and comes back once passes here, and it is the size comparison below that
        // notices it.
        for (const QString& l : before)
            if (!after.contains(l))
                ADD_FAILURE() << "lost in the re-read: " << l.toStdString();
        EXPECT_EQ(after.size(), before.size());
    }
    // Gives null for an id that is gone, which the tests use to show that a merged person was
    // removed. Look persons up again after a re-read, since the earlier pointers belong to cleared
    // data.
    static TPerson* P(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    static TMyData* F(const char* id) { return AllData->GetRecord(QStringLiteral("FAM"), QString::fromLatin1(id)); }
    // Collects one entry for each line of the first tag in the path. For "BIRT.DATE" it walks the
    // BIRT lines and takes the DATE of each, so two births give two entries and the list size also
    // tells how many births there are. The person must not be null.
    static QStringList Values(const TPerson* p, const QString& path)
    {
        QStringList out;
        // The loop has no bound of its own: it ends at the first index for which FindChildN gives
        // null.
        for (int i = 0;; ++i) {
            const TMyData* line = p->FindChildN(path.section(u'.', 0, 0), i);
            if (!line)
                break;
            // Holds everything behind the first dot, so it is empty for a plain "FAMC", where the
            // value of the line itself is taken.
            const QString rest = path.section(u'.', 1);
            out << (rest.isEmpty() ? line->GetValue() : line->GetValueByPath(rest));
        }
        return out;
    }
    // Merges the second person into the first through the merge run.
    void MergeByHand(const char* keep, const char* merge)
    {
        // RunMerge works through the whole list, so older pairs have to go for this merge to
        // concern just the two persons named.
        MergeCandidates().ClearPairs();
        ASSERT_TRUE(P(keep) && P(merge));
        // The order matters: the tests expect the first person's record to stay and the second
        // one's to disappear.
        MergeCandidates().AddPairByHand(P(keep), P(merge));
        RunMerge(MergeCandidates());
    }

    // Made anew with the fixture object of each test and deleted with it. The cases of one table
    // share it and overwrite each other's files.
    QTemporaryDir m_dir;
};

// Each case runs the same way: read the records, set the event option, merge and check, then the
// link checks with the re-read. A new case needs just a row in the table.
TEST_F(DuplicateMerge, TableOfMerges)
{
    struct Case {
        const char* label;
        const char* records;
        // True puts two differing events of one kind into a single line, false keeps them as
        // separate lines.
        bool mergeToOneEvent;
        // Gets the fixture as an argument, because MergeByHand() needs an object.
        std::function<void(DuplicateMerge&)> run;
    };
    const Case cases[] = {
        {"SEX M and F give U",
         "0 @I1@ INDI\n1 NAME Kim /Berg/\n1 SEX M\n0 @I2@ INDI\n1 NAME Kim /Berg/\n1 SEX F\n", false,
         [](DuplicateMerge& t) {
             t.MergeByHand("@I1@", "@I2@");
             // A failed ASSERT in a lambda ends just the lambda, so the link checks of this case
             // still run.
             ASSERT_TRUE(P("@I1@"));
             EXPECT_EQ(P("@I2@"), nullptr);
             EXPECT_EQ(P("@I1@")->GetValueByPath(u"SEX"), "U");
         }},
        {"QUAY 1 and 3 give 3",
         "0 @S1@ SOUR\n1 TITL Kirchenbuch\n"
         "0 @I1@ INDI\n1 NAME Kim /Berg/\n1 SOUR @S1@\n2 QUAY 1\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 SOUR @S1@\n2 QUAY 3\n",
         true,
         [](DuplicateMerge& t) {
             t.MergeByHand("@I1@", "@I2@");
             // The one-element list shows two things: the two citations of @S1@ became one SOUR
             // line, and the higher QUAY was taken.
             EXPECT_EQ(Values(P("@I1@"), QStringLiteral("SOUR.QUAY")), QStringList{"3"});
         }},
        {"conflicting dates, one event: both dates kept joined",
         "0 @I1@ INDI\n1 NAME Kim /Berg/\n1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Bonn\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 BIRT\n2 DATE ABT 1851\n",
         true,
         [](DuplicateMerge& t) {
             t.MergeByHand("@I1@", "@I2@");
             const QStringList dates = Values(P("@I1@"), QStringLiteral("BIRT.DATE"));
             // One entry means one BIRT line. The size is asserted first because the next line
             // reads entry 0.
             ASSERT_EQ(dates.size(), 1);
             EXPECT_TRUE(dates[0].contains(u" ; ")) << dates[0].toStdString();
             EXPECT_EQ(Values(P("@I1@"), QStringLiteral("BIRT.PLAC")), QStringList{"Bonn"});
         }},
        {"conflicting dates, events apart: two births",
         "0 @I1@ INDI\n1 NAME Kim /Berg/\n1 BIRT\n2 DATE 12 MAR 1850\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 BIRT\n2 DATE ABT 1851\n",
         false,
         [](DuplicateMerge& t) {
             t.MergeByHand("@I1@", "@I2@");
             // The same dates as in the case before, but with the option off, so neither birth is
             // changed to fit the other.
             EXPECT_EQ(Values(P("@I1@"), QStringLiteral("BIRT.DATE")).size(), 2);
         }},
        {"different parents: a child of both families",
         "0 @I1@ INDI\n1 NAME Kim /Berg/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 SEX M\n1 FAMC @F2@\n"
         "0 @I3@ INDI\n1 NAME Otto /Berg/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I4@ INDI\n1 NAME Karl /Stein/\n1 SEX M\n1 FAMS @F2@\n"
         "0 @I5@ INDI\n1 NAME Eva /Berg/\n1 SEX F\n1 FAMC @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n"
         "0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I2@\n1 CHIL @I5@\n",
         false,
         [](DuplicateMerge& t) {
             t.MergeByHand("@I1@", "@I2@");
             TPerson* kim = P("@I1@");
             EXPECT_EQ(Values(kim, QStringLiteral("FAMC")), (QStringList{"@F1@", "@F2@"}));
             // The link has to hold from both ends: the person names the family and the family
             // names the kept person in place of the merged one. The sibling @I5@ must stay beside
             // him.
             EXPECT_TRUE(F("@F2@")->FindChildWithValue(u"CHIL", kim->XrefId));
             EXPECT_TRUE(F("@F2@")->FindChildWithValue(u"CHIL", QStringLiteral("@I5@")));
             // Merging the child must not unite the two fathers, who are different men.
             EXPECT_TRUE(P("@I3@") && P("@I4@"));
         }},
        {"a second parent family of the merged person is kept",
         "0 @I1@ INDI\n1 NAME Kim /Berg/\n1 FAMC @F1@\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 FAMC @F1@\n1 FAMC @F2@\n"
         "0 @I3@ INDI\n1 NAME Otto /Berg/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I4@ INDI\n1 NAME Karl /Stein/\n1 SEX M\n1 FAMS @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n1 CHIL @I2@\n"
         "0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I2@\n2 PEDI adopted\n",
         false,
         [](DuplicateMerge& t) {
             t.MergeByHand("@I1@", "@I2@");
             TPerson* kim = P("@I1@");
             // Both persons were children of @F1@, so that link may stand just once, while @F2@
             // comes over from the merged person.
             EXPECT_EQ(Values(kim, QStringLiteral("FAMC")), (QStringList{"@F1@", "@F2@"}));
             // Index 1 is the second CHIL line. Before the merge it was @I2@; had it merely been
             // renamed, the family would list the same child twice.
             EXPECT_EQ(F("@F1@")->FindChildN(u"CHIL", 1), nullptr);
             EXPECT_TRUE(F("@F2@")->FindChildWithValue(u"CHIL", kim->XrefId));
         }},
        {"families with unmatched husbands: refused, nothing changed",
         "0 @I1@ INDI\n1 NAME Otto /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Karl /Stein/\n1 SEX M\n1 BIRT\n2 DATE 1860\n1 FAMS @F2@\n"
         "0 @I3@ INDI\n1 NAME Eva /Roth/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n2 DATE 1880\n"
         "0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 MARR\n2 DATE 1890\n",
         false,
         [](DuplicateMerge& t) {
             // The comparison rests on Dump(), which leaves out change stamps, so it speaks for
             // the data lines and not for the stamps.
             const QStringList before = Dump();
             TPersonPairList keep, dup, r1, r2;
             // The wife is the same person in both families, but Otto and Karl are not paired, so
             // the call returns false and queues no pair in the lists handed in.
             EXPECT_FALSE(MergeData(F("@F1@"), F("@F2@"), &keep, &dup, &r1, &r2));
             EXPECT_EQ(Dump(), before);
             EXPECT_TRUE(keep.isEmpty());
             // Without a merge queue, two different husbands are never united.
             EXPECT_FALSE(MergeData(F("@F1@"), F("@F2@")));
             EXPECT_EQ(Dump(), before);
         }},
        {"two persons, their wives and the children",
         "0 @I1@ INDI\n1 NAME Hans /Berg/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Hans /Berg/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n1 FAMS @F2@\n"
         "0 @I3@ INDI\n1 NAME Eva /Roth/\n1 SEX F\n1 BIRT\n2 DATE 1 MAY 1852\n1 FAMS @F1@\n"
         "0 @I4@ INDI\n1 NAME Eva /Roth/\n1 SEX F\n1 BIRT\n2 DATE 1 MAY 1852\n2 PLAC Ulm\n1 FAMS @F2@\n"
         "0 @I5@ INDI\n1 NAME Paul /Berg/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @I6@ INDI\n1 NAME Lena /Berg/\n1 SEX F\n1 FAMC @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I5@\n1 MARR\n2 DATE 3 JUN 1875\n"
         "0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I4@\n1 CHIL @I6@\n1 MARR\n2 DATE 3 JUN 1875\n2 PLAC Ulm\n",
         false,
         [](DuplicateMerge& t) {
             ASSERT_TRUE(FindDuplicateCandidates(MergeCandidates()));
             // The children Paul and Lena have different names and are not proposed.
             ASSERT_EQ(MergeCandidates().Count(), 2);  // the husbands and the wives
             RunMerge(MergeCandidates());
             // One family (which of the two is kept depends on the sort).
             const QStringList families = Families();
             ASSERT_EQ(families.size(), 1);
             // With husbands and wives united, the two families become one. Its children may come
             // in either order, depending on which family took in the other.
             EXPECT_TRUE(families[0] == u"Hans+Eva:Paul,Lena" || families[0] == u"Hans+Eva:Lena,Paul")
                 << families[0].toStdString();
             // Six persons less the two merged ones. The report splits these four into two that
             // took in a record and two that did not.
             EXPECT_EQ(CountAllPersons(), 4);
             const TMergeReport report = BuildMergeReport();
             EXPECT_EQ(report.Merged.size(), 2);
             EXPECT_EQ(report.NotMerged.size(), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Read(QString::fromUtf8(c.records));
        // Set for every case, so that none runs with the setting of the one before.
        Options().MergeToOneEvent = c.mergeToOneEvent;
        c.run(*this);
        CheckLinksAndReread();
    }
}

// Every line of every record as "record id|tag path=value".
QStringList MergedPathLines()
{
    // A DATE below the BIRT of @I1@ comes out as "@I1@|.BIRT.DATE=12 MAR 1850". Lines with the
    // same tags share a path, so a path can occur more than once. The value of the record's root
    // line is not listed.
    QStringList lines;
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; i < list->Count(); ++i) {
            const TMyData* root = list->RecordAt(i);
            // Records without an id are passed over, as their lines could not be told apart by
            // record.
            if (!root || list->IdAt(i).isEmpty())
                continue;
            std::vector<std::pair<const TMyData*, QString>> stack{{root, list->IdAt(i) + u'|'}};
            while (!stack.empty()) {
                // A copy and not a reference, because the entry is removed on the next line while
                // its node and path are still needed for the children.
                const auto [node, path] = stack.back();
                stack.pop_back();
                for (int c = node->ChildCount() - 1; c >= 0; --c)
                    if (const TMyData* line = node->GetChild(c)) {
                        const QString sub = path + u'.' + line->GetTag();
                        lines << sub + u'=' + line->GetValue();
                        stack.push_back({line, sub});
                    }
            }
        }
    }
    return lines;
}

// Merged files: every line of the input stands in the output, the merged
// person's id replaced by the kept one's (a value may have been joined with
// another); the links check out and survive a write and re-read.
TEST_F(DuplicateMerge, EveryInputLineIsFoundAfterTheMerge)
{
    const struct {
        const char* file;
        const char* keep;
        const char* merge;
    } cases[] = {
        {"fact-family-links.ged", "@I1@", "@I2@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ClearAllData();
        ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/merge/") + QString::fromLatin1(c.file), gimOpen, true));
        const int persons = CountAllPersons();
        const QString keep = QString::fromLatin1(c.keep);
        const QString merge = QString::fromLatin1(c.merge);
        QStringList before = MergedPathLines();
        // Renames the record id in front as well as link values: "@I2@|.NAME=..." becomes
        // "@I1@|.NAME=...". The closing @ belongs to the search text, so an id such as @I20@ is
        // left alone.
        before.replaceInStrings(merge, keep);
        MergeByHand(c.keep, c.merge);
        EXPECT_EQ(CountAllPersons(), persons - 1);
        const QStringList after = MergedPathLines();
        for (const QString& line : std::as_const(before)) {
            // The merged record's number and change stamp are its own.
            if (after.contains(line) || line.contains(QStringLiteral(".RIN=")) || line.contains(QStringLiteral(".CHAN")))
                continue;
            // The "=" stays in the path so that the prefix test does not match a longer path, such
            // as the lines below this one.
            const QString path = line.section(u'=', 0, 0) + u'=';
            // Takes everything behind the first "=", so a value that itself holds such a sign
            // stays whole.
            const QString value = line.section(u'=', 1);
            // Accepts a line whose value now stands inside a longer one, as "Bonn" does in "Bonn ;
            // Ulm". For an empty value it is enough that a line with this path exists.
            const bool joined = std::any_of(after.begin(), after.end(), [&](const QString& a) {
                return a.startsWith(path) && a.contains(value);
            });
            EXPECT_TRUE(joined) << "lost: " << line.toStdString();
        }
        CheckLinksAndReread();
    }
    // The adoption keeps its family, the birth its link, each family its child.
    TPerson* karl = P("@I1@");
    // Looked up after CheckLinksAndReread(), so the checks below are made on the data that was
    // written and read again.
    ASSERT_TRUE(karl);
    EXPECT_EQ(Values(karl, QStringLiteral("ADOP.FAMC")), QStringList{"@F7@"});
    EXPECT_EQ(karl->GetValueByPath(u"ADOP.FAMC.ADOP"), "BOTH");
    EXPECT_EQ(Values(karl, QStringLiteral("BIRT.FAMC")), QStringList{"@F1@"});
    EXPECT_TRUE(F("@F7@")->FindChildWithValue(u"CHIL", QStringLiteral("@I1@")));
    EXPECT_TRUE(F("@F1@")->FindChildWithValue(u"CHIL", QStringLiteral("@I1@")));
}

TEST_F(DuplicateMerge, GodparentsFollowTheMergedChristening)
{
    // Only the second christening names the godparent, so the link has to move with the line for
    // the kept person to have it.
    Read("0 @I1@ INDI\n1 NAME Kim /Berg/\n1 CHR\n2 DATE 12 MAR 1850\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 CHR\n2 DATE 12 MAR 1850\n2 PLAC Bonn\n2 ASSO @I3@\n3 RELA Godparent\n"
         "0 @I3@ INDI\n1 NAME Gert /Gast/\n");
    TPerson* godparent = P("@I3@");
    ASSERT_EQ(godparent->GodparentRefCount(), 1);
    MergeByHand("@I1@", "@I2@");
    ASSERT_EQ(godparent->GodparentRefCount(), 1);
    // The count alone would also be 1 if the reference still pointed into the merged record. Its
    // root shows that it now belongs to @I1@.
    EXPECT_EQ(godparent->GetGodparentRef(0)->GetRoot(), P("@I1@")->Data);
    CheckLinksAndReread();
}

TEST_F(DuplicateMerge, ADanglingMediaLinkKeepsItsValue)
{
    BarePerson a;
    BarePerson b;
    BuildTree(a.Data, "1 OBJE @M404@");
    BuildTree(b.Data, "1 OBJE @M405@");
    // Called directly on the two trees, without the candidate list. No media records were read
    // here, so the two links have no target and differ by value alone; both must remain.
    MergeData(a.Data, b.Data);
    EXPECT_EQ(a.Data->FindChildN(u"OBJE", 0)->GetValue(), "@M404@");
    EXPECT_EQ(a.Data->FindChildN(u"OBJE", 1)->GetValue(), "@M405@");
}

TEST_F(DuplicateMerge, SearchProposesSameNamesOnceAndByIdentifier)
{
    // The identifiers of @I4@ and @I5@ differ in letter case and in the two characters after the
    // 32 hex digits, and still have to match. @I4@ has the name of the first three but just a
    // birth year and no place, which is not enough for a pair.
    Read("0 @I1@ INDI\n1 NAME Hans /Berg/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n"
         "0 @I2@ INDI\n1 NAME Hans /Berg/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n"
         "0 @I3@ INDI\n1 NAME Hans /Berg/\n1 SEX M\n1 DEAT\n2 DATE 1 JAN 1900\n1 BIRT\n2 DATE 12 MAR 1850\n"
         "0 @I4@ INDI\n1 NAME Hans /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 _UID 0123456789abcdef0123456789abcdefXX\n"
         "0 @I5@ INDI\n1 NAME Jan /Nie/\n1 _UID 0123456789ABCDEF0123456789ABCDEFYY\n");
    ASSERT_TRUE(FindDuplicateCandidates(MergeCandidates()));
    // The three of one birth date pair by pair; the identifier pairs two
    // persons with nothing strong in common, unchecked.
    ASSERT_EQ(MergeCandidates().Count(), 4);
    int checked = 0;
    for (const TMergeCandidate& line : MergeCandidates().Lines())
        checked += line.Checked ? 1 : 0;
    EXPECT_EQ(checked, 3);
    EXPECT_TRUE(MergeCandidates().ContainsPair(P("@I5@"), P("@I4@")));
    // This pair is already in the list, so adding it again is refused.
    EXPECT_FALSE(MergeCandidates().AddPair(P("@I2@"), P("@I1@"), true));

    // All three checked lines leave one person.
    MergeCandidates().SetChecked(3, false);
    // The three lines cover the pairs among @I1@, @I2@ and @I3@. After two merges one person is
    // left, so the remaining line has nothing more to merge, and five persons become three.
    RunMerge(MergeCandidates());
    EXPECT_EQ(CountAllPersons(), 3);
    // Which of the three is kept is left open, so the test takes the one that still exists.
    TPerson* kept = P("@I1@") ? P("@I1@") : P("@I2@") ? P("@I2@") : P("@I3@");
    ASSERT_NE(kept, nullptr);
    // Two other records went into this person.
    EXPECT_EQ(kept->WorkNumber, 2);
    CheckLinksAndReread();
}

// A generated family file with planted duplicates: every planted pair is
// found, and nothing else is proposed.
TEST_F(DuplicateMerge, PlantedDuplicatesAreFound)
{
    static const char* const given[] = {"Anna", "Johann", "Maria", "Friedrich", "Elise", "Karl", "Kathrin", "Wilhelm"};
    static const char* const surname[] = {"Meyer", "Maier", "Schmidt", "Schmitt", "Becker", "Wolf", "Koch", "Roth"};
    QString text;
    QList<QPair<QString, QString>> planted;
    int id = 0;
    for (int i = 0; i < 400; ++i) {
        // Names repeat after 64 steps, and the year then shifts by -2 or +148. Anna Meyer is born
        // on 1 MAR 1800 at i = 0 and on 9 MAR 1948 at i = 64. Over the 400 steps no two of these
        // namesakes share a birth year, nor do Meyer and Maier or Schmidt and Schmitt, so they
        // form no unplanned pairs.
        const int year = 1800 + (i * 7) % 150;
        const QString date = QStringLiteral("%1 MAR %2").arg(1 + i % 28).arg(year);
        const QString name = QString::fromLatin1(given[i % 8]) + QStringLiteral(" /") +
                             QString::fromLatin1(surname[(i / 8) % 8]) + u'/';
        // The given names alternate between female and male, and i % 8 keeps the parity of i, so
        // the sex fits the name.
        const QString sex = i % 2 ? QStringLiteral("M") : QStringLiteral("F");
        const QString first = QStringLiteral("@I%1@").arg(++id);
        text += QStringLiteral("0 %1 INDI\n1 NAME %2\n1 SEX %3\n1 BIRT\n2 DATE %4\n").arg(first, name, sex, date);
        if (i % 10 == 0) {
            // The duplicate: the same birth date, or its year and the place.
            const QString second = QStringLiteral("@I%1@").arg(++id);
            // Of the 40 planted pairs, half share the exact date. In the others the duplicate has
            // just the year, and the first record gets a place added afterwards.
            const bool exact = i % 20 == 0;
            text += QStringLiteral("0 %1 INDI\n1 NAME %2\n1 SEX %3\n1 BIRT\n2 DATE %4\n2 PLAC Frankfurt am Main\n")
                        .arg(second, name, sex, exact ? date : QString::number(year));
            // The id in the pattern is unique, so exactly the record appended above is changed.
            // Its text must match that format string character for character.
            if (!exact)
                text.replace(QStringLiteral("0 %1 INDI\n1 NAME %2\n1 SEX %3\n1 BIRT\n2 DATE %4\n").arg(first, name, sex, date),
                             QStringLiteral("0 %1 INDI\n1 NAME %2\n1 SEX %3\n1 BIRT\n2 DATE %4\n2 PLAC Frankfurt\n")
                                 .arg(first, name, sex, date));
            planted.append({first, second});
        }
    }
    Read(text);
    ASSERT_TRUE(FindDuplicateCandidates(MergeCandidates()));
    int found = 0;
    for (const auto& [a, b] : planted)
        found += MergeCandidates().ContainsPair(AllData->GetPerson(a), AllData->GetPerson(b)) ? 1 : 0;
    EXPECT_EQ(found, planted.size());
    // Together with the line above this rules out extra pairs: the list is as long as the plan,
    // and the whole plan was found.
    EXPECT_EQ(MergeCandidates().Count(), planted.size());
}

// A file large enough that the persons are read on several threads: the
// pairs come in the search's order, those of one birth date by the list
// place of their name's first person, then those that share a wife by the
// list place of the first of the two.
TEST_F(DuplicateMerge, ManyPairsComeInListOrder)
{
    // Surnames of distinct phonetic keys, none the key of the given names.
    QSet<QString> keys{PhoneticNameKeys().KeyOf(QStringLiteral("Johann")),
                       PhoneticNameKeys().KeyOf(QStringLiteral("Maria"))};
    QStringList surnames;
    const char* const syllables[] = {"ba", "ke", "lo", "mu", "ri", "sa", "to", "we", "fi", "go", "ha", "pe", "du", "zi"};
    // A fixed number sequence that wraps at 32 bits, so each run gives the same surnames. For n =
    // 1 every shift yields 0 and the name is Bababababa. Names with an empty or already used key
    // are dropped until 900 are left.
    for (quint32 n = 1; surnames.size() < 900; n = n * 1103515245u + 12345u) {
        QString name;
        for (int k = 0; k < 5; ++k)
            name += QLatin1String(syllables[(n >> (4 * k + 3)) % 14]);
        name[0] = name[0].toUpper();
        const QString key = PhoneticNameKeys().KeyOf(name);
        if (!key.isEmpty() && !keys.contains(key)) {
            keys.insert(key);
            surnames << name;
        }
    }
    QString text;
    // Filled in both directions, because which of the two comes first in the person list is not
    // known here.
    QHash<QString, QString> other;  // each planted person: the other of its pair
    QSet<QString> byRelatives;
    int id = 0;
    // Each surname gives one pair, and every third one also a wife: 1800 + 300 = 2100 persons,
    // above the 2000 asserted below.
    for (int g = 0; g < surnames.size(); ++g) {
        const QString a = QStringLiteral("@I%1@").arg(++id);
        const QString b = QStringLiteral("@I%1@").arg(++id);
        other[a] = b;
        other[b] = a;
        if (g % 3 == 2) {
            // Two husbands of one name and one wife, without dates.
            const QString wife = QStringLiteral("@I%1@").arg(++id);
            // Family numbers 2g and 2g + 1 are not used by another surname; g = 2 gives @F4@ and
            // @F5@.
            text += QStringLiteral("0 %1 INDI\n1 NAME Maria /%2/\n1 SEX F\n1 FAMS @F%3@\n1 FAMS @F%4@\n")
                        .arg(wife, surnames[g]).arg(2 * g).arg(2 * g + 1);
            for (int k = 0; k < 2; ++k)
                text += QStringLiteral("0 %1 INDI\n1 NAME Johann /%2/\n1 SEX M\n1 FAMS @F%3@\n"
                                       "0 @F%3@ FAM\n1 HUSB %1\n1 WIFE %4\n")
                            .arg(k ? b : a, surnames[g])
                            .arg(2 * g + k)
                            .arg(wife);
            byRelatives << a << b;
        } else {
            // These pairs share given name and birth date with one another, so just the surname's
            // key keeps them apart.
            for (const QString& x : {a, b})
                text += QStringLiteral("0 %1 INDI\n1 NAME Johann /%2/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1850\n")
                            .arg(x, surnames[g]);
        }
    }
    Read(text);
    ASSERT_GT(CountAllPersons(), 2000);
    ASSERT_TRUE(FindDuplicateCandidates(MergeCandidates()));
    QStringList expected;
    // The first pass collects the pairs with a date, the second those that share a wife, which is
    // the order expected of the search.
    for (const bool relatives : {false, true}) {
        QSet<QString> seen;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            const QString& x = p->XrefId;
            // Wives are not in the table and drop out here. The second person of a pair is skipped
            // because its partner has been seen, so the pair is entered once, earlier person
            // first.
            if (other.contains(x) && byRelatives.contains(x) == relatives && !seen.contains(other[x])) {
                seen.insert(x);
                expected << x + u' ' + other[x];
            }
        }
    }
    QStringList lines;
    // An unchecked line gets " ?" appended. The expected lines have no such mark, so the
    // comparison also demands that all pairs are checked.
    for (const TMergeCandidate& line : MergeCandidates().Lines())
        lines << line.Pair.First->XrefId + u' ' + line.Pair.Second->XrefId + (line.Checked ? QString() : QStringLiteral(" ?"));
    EXPECT_EQ(lines, expected);
}

// wzk-out duplicates: one candidate a line with both ids and the grade.
// The fixture plants two pairs by date (one exact, one by year and place),
// one by a shared wife and one by identifier alone; a father and son of one
// name and day, two namesakes of other sex and two with BEF dates are no
// duplicates.
TEST_F(DuplicateMerge, CommandLineListsTheCandidates)
{
    // The program is expected in the same folder as the test binary.
    const QString driverPath = QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out");
    const QString fixture = QStringLiteral(WZK_FIXTURE_DIR "/gedcom/planted-duplicates.ged");
    const QString out = m_dir.filePath(QStringLiteral("pairs.txt"));
    QProcess driver;
    driver.start(driverPath, {QStringLiteral("duplicates"), fixture, out});
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Each pair in a fixed order of its ids, the lines sorted.
    for (QString& line : lines) {
        QStringList parts = line.split(u' ');
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        // Cuts "@I12@" down to 12 and compares as numbers; as text, @I10@ would come before @I9@.
        if (parts[0].mid(2).chopped(1).toInt() > parts[1].mid(2).chopped(1).toInt())
            std::swap(parts[0], parts[1]);
        line = parts.join(u' ');
    }
    lines.sort();
    // The lines are sorted as text, where "2" comes before "@", so the pair with @I12@ stands
    // ahead of the one with @I1@.
    EXPECT_EQ(lines, (QStringList{"@I12@ @I13@ 0", "@I1@ @I2@ 1", "@I3@ @I4@ 1", "@I5@ @I6@ 1"}));

    // An output that cannot be written fails.
    driver.start(driverPath, {QStringLiteral("duplicates"), fixture, m_dir.filePath(QStringLiteral("none/pairs.txt"))});
    // The folder "none" was not created in the temporary directory, so the output file cannot be
    // opened.
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 1);
}

TEST_F(DuplicateMerge, ReportListsMergedAndJoinedValues)
{
    Read("0 @I1@ INDI\n1 NAME Kim /Berg/\n1 BIRT\n2 PLAC Bonn\n"
         "0 @I2@ INDI\n1 NAME Kim /Berg/\n1 BIRT\n2 PLAC Ulm\n"
         "0 @I3@ INDI\n1 NAME Ida /Alt/\n");
    // Has to be set before the merge: with one event the two places are joined in one line, which
    // is what the report should list for checking.
    Options().MergeToOneEvent = true;
    MergeByHand("@I1@", "@I2@");
    // Built before the re-read, which replaces the persons that were merged.
    const TMergeReport report = BuildMergeReport();
    ASSERT_EQ(report.Merged.size(), 1);
    EXPECT_TRUE(report.Merged[0].Text.endsWith(u" [1]")) << report.Merged[0].Text.toStdString();
    EXPECT_EQ(report.NotMerged.size(), 1);
    EXPECT_EQ(report.PersonsToCheck, 1);
    // One person to check takes two entries: the person, then the joined value, which starts with
    // " - ".
    ASSERT_EQ(report.ToCheck.size(), 2);
    EXPECT_TRUE(report.ToCheck[1].Text.startsWith(u" - ")) << report.ToCheck[1].Text.toStdString();
    EXPECT_TRUE(report.ToCheck[1].Text.endsWith(u": Bonn ; Ulm")) << report.ToCheck[1].Text.toStdString();
    CheckLinksAndReread();
}

}  // namespace
}  // namespace wzk::test
