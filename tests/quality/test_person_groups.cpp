// Groups of persons: the criteria of the group choice, the islands of
// unconnected persons (a fixture with three known islands and a real file
// against an independent count), deleting an island (no dangling link, the
// other persons unchanged, the same after a write and a re-read), the
// command-line islands list, and a chain of 200,000 generations.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "core/AllData.h"
#include "core/Godparents.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/KinshipWalks.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "quality/PersonGroups.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace wzk::test {
namespace {

// A person's record as lines "level tag value", for comparing before and after.
QStringList GroupRecordLines(const TMyData* node, int level = 0)
{
    QStringList lines{QString::number(level) + u' ' + node->GetTag() + u' ' + node->GetValue()};
    for (const auto& e : node->Children())
        if (e.Node)
            lines += GroupRecordLines(e.Node.get(), level + 1);
    return lines;
}

class PersonGroups : public PersonTest {
public:
    void SetUp() override
    {
        PersonTest::SetUp();
        InstallGodparentHooks();
    }
    bool ReadFile(const QString& path)
    {
        ClearAllData();
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("GedcomFileWithoutVersion"), IDYES);
        if (!ImportGedcomFile(path, gimOpen, true))
            return false;
        RegisterAllGodparentAndWitnessRefs();
        return true;
    }
    bool ReadIslands() { return ReadFile(QStringLiteral(WZK_FIXTURE_DIR "/groups/three-islands.ged")); }
    TPerson* P(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    static QStringList Ids(const QList<TPerson*>& persons)
    {
        QStringList ids;
        for (TPerson* p : persons)
            ids << p->XrefId;
        ids.sort();
        return ids;
    }
    static QList<int> Sizes(const QList<TIsland>& islands)
    {
        QList<int> sizes;
        for (const TIsland& i : IslandsBySize(islands))
            sizes << i.Count;
        return sizes;
    }
    static std::map<QString, QStringList> PersonRecords()
    {
        std::map<QString, QStringList> records;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            records[p->XrefId] = GroupRecordLines(p->Data);
        return records;
    }
    QTemporaryDir m_dir;
};

TEST_F(PersonGroups, ThreeIslandsAreFoundWithTheirSizes)
{
    ASSERT_TRUE(ReadIslands());
    const QList<TIsland> islands = NumberIslands();
    EXPECT_EQ(Sizes(islands), (QList<int>{5, 3, 1}));
    // A godparent or a marriage witness joins no island.
    EXPECT_NE(P("@I9@")->Group, P("@I3@")->Group);
    EXPECT_NE(P("@I1@")->Group, P("@I7@")->Group);
    // Siblings of a family without parents are one island.
    EXPECT_EQ(P("@I6@")->Group, P("@I8@")->Group);
    EXPECT_EQ(Ids(IslandPersons(P("@I6@")->Group)), (QStringList{"@I6@", "@I7@", "@I8@"}));
    int total = 0;
    for (const TIsland& i : islands) {
        EXPECT_EQ(i.First->Group, i.Number);
        total += i.Count;
    }
    EXPECT_EQ(total, AllData->PersonCount());
}

// Counted independently: persons joined through every HUSB, WIFE and CHIL
// line of the file, union-find over the ids.
TEST_F(PersonGroups, RoyalFileIslandsMatchAnIndependentCount)
{
    ASSERT_TRUE(ReadFile(QStringLiteral(WZK_FIXTURE_DIR "/real-gedcom/royal92.ged")));
    QHash<QString, QString> parent;
    std::function<QString(const QString&)> root = [&](const QString& id) {
        QString r = id;
        while (parent.value(r, r) != r)
            r = parent.value(r);
        return r;
    };
    const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"));
    for (int i = 0; families && i < families->Count(); ++i) {
        const TMyData* fam = families->RecordAt(i);
        QString first;
        for (const auto& e : fam->Children()) {
            const QString tag = e.Node->GetTag();
            if (tag != u"HUSB" && tag != u"WIFE" && tag != u"CHIL")
                continue;
            if (first.isEmpty())
                first = root(e.Node->GetValue());
            else
                parent[root(e.Node->GetValue())] = first;
        }
    }
    QHash<QString, int> sizes;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        ++sizes[root(p->XrefId)];
    QList<int> expected = sizes.values();
    std::sort(expected.begin(), expected.end(), std::greater<int>());
    const QList<TIsland> islands = NumberIslands();
    EXPECT_EQ(Sizes(islands), expected);
    EXPECT_EQ(Sizes(islands), (QList<int>{2939, 68, 1, 1, 1}));
}

TEST_F(PersonGroups, DeletingAnIslandLeavesNoDanglingLinkAndTheOthersUnchanged)
{
    const struct {
        const char* member;
        QStringList gone;
        QList<int> sizesAfter;
        int families;
    } cases[] = {
        // The godparent alone: the baptism's link to her goes with her.
        {"@I9@", {"@I9@"}, {5, 3}, 4},
        // Siblings without parents and a couple witnessed by Adam.
        {"@I7@", {"@I6@", "@I7@", "@I8@"}, {5, 1}, 2},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ReadIslands());
        auto before = PersonRecords();
        NumberIslands();
        const QList<TPerson*> island = IslandPersons(P(c.member)->Group);
        EXPECT_EQ(DeletePersonGroup(island), int(c.gone.size())) << c.member;
        for (const QString& id : c.gone) {
            EXPECT_EQ(AllData->GetPerson(id), nullptr) << c.member;
            before.erase(id);
        }
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << c.member << ": " << broken.join(u'|').toStdString();
        EXPECT_TRUE(LinkProblems().isEmpty()) << c.member;
        EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), c.families) << c.member;
        // The others keep every line except a link to a deleted person.
        if (QString::fromLatin1(c.member) == u"@I9@")
            before[QStringLiteral("@I3@")].removeIf([](const QString& l) { return l.contains(u"@I9@") || l == u"3 RELA Godparent"; });
        EXPECT_EQ(PersonRecords(), before) << c.member;
        EXPECT_EQ(Sizes(NumberIslands()), c.sizesAfter) << c.member;
        if (QString::fromLatin1(c.member) == u"@I7@") {
            EXPECT_TRUE(P("@I1@")->WitnessRefs.isEmpty());
        }
        // Written and read again: the same persons, nothing dangling.
        const QString saved = m_dir.filePath(QStringLiteral("after.ged"));
        ASSERT_TRUE(WriteGedcomFile(saved, true, true));
        ASSERT_TRUE(ReadFile(saved));
        EXPECT_EQ(PersonRecords().size(), before.size()) << c.member;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << c.member;
        EXPECT_EQ(Sizes(NumberIslands()), c.sizesAfter) << c.member;
    }
}

TEST_F(PersonGroups, EachCriterionChoosesItsGroup)
{
    ASSERT_TRUE(ReadIslands());
    const struct {
        int flags;
        const char* start;
        int depth;
        QStringList chosen;  // empty with count set: by number
        int count;
    } cases[] = {
        {glDirectAncestors | glKeep, "@I3@", 0, {"@I1@", "@I2@", "@I3@"}, 3},
        {glDirectDescendants | glKeep, "@I1@", 0, {"@I1@", "@I3@", "@I4@"}, 3},
        {glRelatives | glKeep, "@I3@", 0, {"@I3@"}, 1},
        {glRelatives, "@I3@", 0, {}, 8},
        {glRelatives | glKeep, "@I3@", 1, {"@I1@", "@I2@", "@I3@", "@I4@"}, 4},
        // Parents' side without the full siblings and what only they reach.
        {glCompleteAncestors | glKeep, "@I4@", 0, {"@I1@", "@I2@", "@I4@"}, 3},
        // Without a parent family nobody; inverted everybody.
        {glCompleteAncestors | glKeep, "@I9@", 0, {}, 0},
        {glCompleteAncestors, "@I9@", 0, {}, 9},
        // A parent family naming no parents: the start person alone.
        {glCompleteAncestors | glKeep, "@I6@", 0, {"@I6@"}, 1},
        // The children's side with their partners, not the start's partner.
        {glCompleteDescendants | glKeep, "@I1@", 0, {"@I1@", "@I3@", "@I4@", "@I5@"}, 4},
        // Everybody ignores the inversion.
        {glEverybody, nullptr, 0, {}, 9},
        {glEverybody | glKeep | glRelatives, nullptr, 0, {}, 9},
    };
    for (const auto& c : cases) {
        const QList<TPerson*> chosen = ChoosePersonGroup(c.flags, c.start ? P(c.start) : nullptr, c.depth);
        EXPECT_EQ(chosen.size(), c.count) << c.flags << ' ' << (c.start ? c.start : "");
        if (!c.chosen.isEmpty()) {
            EXPECT_EQ(Ids(chosen), c.chosen) << c.flags << ' ' << c.start;
        }
    }
    // The list keeps the person-list order.
    const QList<TPerson*> all = ChoosePersonGroup(glEverybody, nullptr, 0);
    EXPECT_EQ(all.front(), FirstPerson(PersonListAnchor));
    EXPECT_EQ(GroupCriterion(glRelatives | glDirectDescendants | glSearchWords), glSearchWords);
    EXPECT_EQ(GroupCriterion(glKeep), glRelatives);
}

TEST_F(PersonGroups, CommonAncestorsOfCousinsInTheRoyalFile)
{
    ASSERT_TRUE(ReadFile(QStringLiteral(WZK_FIXTURE_DIR "/real-gedcom/royal92.ged")));
    // First cousins share a pair of grandparents; the father's side wins.
    auto grandparentOf = [](TPerson* p) { return p->GetFather() ? p->GetFather()->GetFather() : nullptr; };
    int pairs = 0;
    for (TPerson* a = FirstPerson(PersonListAnchor); a && pairs < 20; a = a->GetNext()) {
        TPerson* g = grandparentOf(a);
        if (!g)
            continue;
        // A child of another son of the same grandfather.
        QList<TPerson*> sons;
        g->CollectChildren(sons);
        for (TPerson* uncle : sons) {
            if (uncle == a->GetFather() || uncle->GetSex() != 1)
                continue;
            QList<TPerson*> cousins;
            uncle->CollectChildren(cousins);
            if (cousins.isEmpty() || cousins.front()->GetFather() != uncle)
                continue;
            const TCommonAncestry found = FindNearestCommonAncestor(a, cousins.front());
            ASSERT_NE(found.Ancestor, nullptr);
            // Under pedigree collapse a nearer one may exist; never a farther one.
            EXPECT_LE(found.Distance1 + found.Distance2, 4) << a->XrefId.toStdString();
            if (found.Distance1 + found.Distance2 == 4 && found.Ancestor != g) {
                EXPECT_EQ(found.Ancestor->GetFather(), nullptr) << "unexpected tie";
            }
            ++pairs;
            break;
        }
    }
    EXPECT_GE(pairs, 5);
    // Known first cousins: Queen Victoria (@I1@) and Prince Albert (@I2@),
    // grandchildren of Francis of Saxe-Coburg (her mother's, his father's father).
    const TCommonAncestry found = FindNearestCommonAncestor(P("@I1@"), P("@I2@"));
    ASSERT_NE(found.Ancestor, nullptr);
    EXPECT_EQ(found.Distance1, 2);
    EXPECT_EQ(found.Distance2, 2);
    EXPECT_TRUE(found.Ancestor->GetGivenNames().startsWith(u"Francis")) << found.Ancestor->GetGivenNames().toStdString();
    ASSERT_EQ(found.Line1.size(), 2);
    EXPECT_EQ(found.Line1.back(), P("@I1@"));
    EXPECT_EQ(found.Line2.back(), P("@I2@"));
    EXPECT_EQ(found.Line2.front(), P("@I2@")->GetFather());
}

// The nearest common ancestor of two persons in the shapes the window
// shows: siblings (the father's side wins the tie), one the ancestor or the
// parent of the other, one person twice, half-siblings, strangers.
TEST_F(PersonGroups, TheCommonAncestorOfTwoPersonsInEachShape)
{
    ASSERT_TRUE(ReadFile(QStringLiteral(WZK_FIXTURE_DIR "/groups/common-ancestors.ged")));
    const struct {
        const char* first;
        const char* second;
        const char* ancestor;  // null: none
        QStringList line1, line2;
    } cases[] = {
        {"@C1@", "@C2@", "@A@", {QStringLiteral("@C1@")}, {QStringLiteral("@C2@")}},
        {"@C1@", "@G@", "@G@", {QStringLiteral("@A@"), QStringLiteral("@C1@")}, {}},
        {"@A@", "@C1@", "@A@", {}, {QStringLiteral("@C1@")}},
        {"@C1@", "@C1@", "@C1@", {}, {}},
        {"@C1@", "@H@", "@A@", {QStringLiteral("@C1@")}, {QStringLiteral("@H@")}},
        {"@C2@", "@B@", "@G@", {QStringLiteral("@A@"), QStringLiteral("@C2@")}, {QStringLiteral("@B@")}},
        {"@C1@", "@S@", nullptr, {}, {}},
    };
    auto inOrder = [](const QList<TPerson*>& line) {
        QStringList ids;
        for (const TPerson* p : line)
            ids << p->XrefId;
        return ids;
    };
    for (const auto& c : cases) {
        const TCommonAncestry found = FindNearestCommonAncestor(P(c.first), P(c.second));
        EXPECT_EQ(found.Ancestor, c.ancestor ? P(c.ancestor) : nullptr) << c.first << ' ' << c.second;
        if (!c.ancestor)
            continue;
        EXPECT_EQ(inOrder(found.Line1), c.line1) << c.first << ' ' << c.second;
        EXPECT_EQ(inOrder(found.Line2), c.line2) << c.first << ' ' << c.second;
        EXPECT_EQ(found.Distance1, c.line1.size()) << c.first << ' ' << c.second;
        EXPECT_EQ(found.Distance2, c.line2.size()) << c.first << ' ' << c.second;
    }
}

TEST_F(PersonGroups, DeepChainsAreOneIslandWithoutDeepStack)
{
    constexpr int kDepth = 200000;
    std::vector<TPerson*> line;
    line.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) {
        auto* x = new TPerson(true);
        x->SetSex(1);
        line.push_back(x);
    }
    LinkInOrder(line, Anchor::First);
    for (int i = 0; i + 1 < kDepth; ++i) {
        TMyData* fam = AllData->CreateRecord("FAM");
        fam->AddChildByPath(u"HUSB", line[size_t(i)]->XrefId);
        line[size_t(i)]->AddChildByPath(u"FAMS", fam->GetXrefId());
        fam->AddChildByPath(u"CHIL", line[size_t(i) + 1]->XrefId);
        line[size_t(i) + 1]->AddChildByPath(u"FAMC", fam->GetXrefId());
    }
    EXPECT_EQ(Sizes(NumberIslands()), QList<int>{kDepth});
    EXPECT_EQ(ChoosePersonGroup(glCompleteDescendants | glKeep, line.front(), 0).size(), kDepth);
    EXPECT_EQ(ChoosePersonGroup(glCompleteAncestors | glKeep, line.back(), 0).size(), kDepth);
}

// wzk-out islands: one island a line, the largest first.
TEST_F(PersonGroups, CommandLineListsTheIslands)
{
    const QString out = m_dir.filePath(QStringLiteral("islands.txt"));
    const QString saved = m_dir.filePath(QStringLiteral("left.ged"));
    QProcess driver;
    driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                 {QStringLiteral("islands"), QStringLiteral(WZK_FIXTURE_DIR "/groups/three-islands.ged"), out});
    ASSERT_TRUE(driver.waitForFinished(60000));
    EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("5 @I1@\n3 @I6@\n1 @I9@\n"));
    f.close();
    // The person to delete by its id with or without the at signs, as the
    // other commands take it.
    for (const QString& id : {QStringLiteral("@I8@"), QStringLiteral("I8")}) {
        driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                     {QStringLiteral("islands"), QStringLiteral(WZK_FIXTURE_DIR "/groups/three-islands.ged"), out,
                      QStringLiteral("--delete"), id, QStringLiteral("--save"), saved});
        ASSERT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitCode(), 0) << id.toStdString() << driver.readAllStandardError().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("5 @I1@\n1 @I9@\n"));
        f.close();
        ASSERT_TRUE(ReadFile(saved));
        EXPECT_EQ(AllData->PersonCount(), 6);
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty());
    }
}

}  // namespace
}  // namespace wzk::test
