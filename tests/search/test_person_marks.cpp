// Marking sets of persons by kinship: ancestors, descendants, relatives with
// and without counting, the generation band, islands and the living.

#include "../core/KinshipTestSupport.h"
#include "search/PersonMarks.h"

#include <QRandomGenerator>

namespace wzk::test {
namespace {

// Tests the walks that write WorkNumber, the one number per person that serves as mark, distance
// or group number. SetUp builds a family of ten linked persons and one without links; a test
// clears the numbers with ResetPersonNumbers, runs a marking function and mostly compares the
// "name=number" list from Marked. The clearing has to come before each walk, since a number left
// over can stop it. The last two tests use larger data: one very long line, and a random tangle on
// which two ways of counting must agree.
class PersonMarks : public FamilyTest {
protected:
    // Grandparents gf+gm, their children father and aunt; father+mother
    // have p and sibling; p+partner have child, child has grandchild.
    void SetUp() override
    {
        FamilyTest::SetUp();
        gf = Make("gf", 1);
        gm = Make("gm", 2);
        father = Make("father", 1);
        aunt = Make("aunt", 2);
        mother = Make("mother", 2);
        p = Make("p", 1);
        sibling = Make("sibling", 2);
        partner = Make("partner", 2);
        child = Make("child", 1);
        grandchild = Make("grandchild", 2);
        stranger = Make("stranger", 1);
        // The aunt is tied to the others only through this family, so reaching her from p shows
        // that a walk goes up and down again. The last family has one parent, which covers a
        // missing partner.
        Family(gf, gm, {father, aunt});
        Family(father, mother, {p, sibling});
        Family(p, partner, {child});
        Family(child, nullptr, {grandchild});
    }
    // "name=number" of every marked person, in a fixed order.
    QStringList Marked() const
    {
        // Oldest generation first, not in the order of marking; expected lists have to follow it.
        QStringList out;
        for (TPerson* x : {gf, gm, father, aunt, mother, p, sibling, partner, child, grandchild, stranger})
            if (x->WorkNumber != 0)
                out << x->GetGivenNames() + u'=' + QString::number(x->WorkNumber);
        return out;
    }
    TPerson *gf, *gm, *father, *aunt, *mother, *p, *sibling, *partner, *child, *grandchild, *stranger;
};

TEST_F(PersonMarks, AncestorsAndDescendants)
{
    struct Row {
        const char* what;
        std::function<void()> mark;
        QStringList marked;
    };
    // The generation count includes the start: 0 marks nobody, 1 only p, 2 also the parents. A
    // start that already holds 1 counts as done and ends both walks, but for MarkDescendants any
    // other number, such as 5, is overwritten with 1 and the walk goes on.
    const Row rows[] = {
        {"0 generations", [&] { MarkAncestors(p, 0); }, {}},
        {"1 generation", [&] { MarkAncestors(p, 1); }, {"p=1"}},
        {"2 generations", [&] { MarkAncestors(p, 2); }, {"father=1", "mother=1", "p=1"}},
        {"all", [&] { MarkAllAncestors(p); }, {"gf=1", "gm=1", "father=1", "mother=1", "p=1"}},
        {"no parents", [&] { MarkAllAncestors(partner); }, {"partner=1"}},
        {"descendants", [&] { MarkDescendants(p); }, {"p=1", "child=1", "grandchild=1"}},
        {"start already 1", [&] { p->WorkNumber = 1; MarkAllAncestors(p); MarkDescendants(p); }, {"p=1"}},
        {"start holding 5", [&] { p->WorkNumber = 5; MarkDescendants(p); }, {"p=1", "child=1", "grandchild=1"}},
        {"null", [&] { MarkAncestors(nullptr, -1); MarkDescendants(nullptr); }, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Clears first and marks second, so a row can set a number of its own inside its function.
        ResetPersonNumbers();
        r.mark();
        EXPECT_EQ(Marked(), r.marked);
    }
}

TEST_F(PersonMarks, SiblingsStopAtSharedParents)
{
    // The second walk meets parents that hold 1 and goes no further: a
    // grandparent reset to 0 in between stays unmarked.
    ResetPersonNumbers();
    MarkAllAncestors(p);
    gf->WorkNumber = 0;
    MarkAllAncestors(sibling);
    EXPECT_EQ(gf->WorkNumber, 0);
    EXPECT_EQ(sibling->WorkNumber, 1);
}

TEST_F(PersonMarks, Relatives)
{
    struct Row {
        const char* what;
        std::function<void()> mark;
        QStringList marked;
    };
    // A limit of -1 means no limit. MarkRelativesOf gives everyone the same number and leaves a
    // start that already has one. Counting starts at 1 and adds one per link: p=1, father=2, gf=3.
    // Siblings and partners are one link away, hence also 2. With one generation up from child,
    // p=2 and p's sibling=3 are reached, but father is two generations up and stays out.
    const Row rows[] = {
        {"all relatives", [&] { MarkRelativesOf(p, 7, -1); },
         {"gf=7", "gm=7", "father=7", "aunt=7", "mother=7", "p=7", "sibling=7", "partner=7", "child=7",
          "grandchild=7"}},
        {"steps 0", [&] { MarkRelativesOf(p, 3, 0); }, {"p=3"}},
        {"already marked", [&] { p->WorkNumber = 2; MarkRelativesOf(p, 3, -1); }, {"p=2"}},
        {"distance 2", [&] { MarkRelativesByDistance(p, 2); },
         {"gf=3", "gm=3", "father=2", "aunt=3", "mother=2", "p=1", "sibling=2", "partner=2", "child=2",
          "grandchild=3"}},
        {"distance 1", [&] { MarkRelativesByDistance(p, 1); },
         {"father=2", "mother=2", "p=1", "sibling=2", "partner=2", "child=2"}},
        // Never below p's generation, but up and down again to the aunt.
        {"no generation down", [&] { MarkRelativesWithin(p, -1, 0, -1); },
         {"gf=3", "gm=3", "father=2", "aunt=3", "mother=2", "p=1", "sibling=2", "partner=2"}},
        {"one generation up", [&] { MarkRelativesWithin(child, -1, -1, 1); },
         {"p=2", "sibling=3", "partner=2", "child=1", "grandchild=2"}},
        {"counting from 10", [&] { MarkRelativesCounting(grandchild, 10, 1, -1, -1); }, {"child=11", "grandchild=10"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ResetPersonNumbers();
        r.mark();
        EXPECT_EQ(Marked(), r.marked);
    }
}

TEST_F(PersonMarks, ShorterPathWinsWhenCounting)
{
    // The sibling is reached over the father (two links) before it is taken
    // directly (one link); it ends with the smaller number.
    ResetPersonNumbers();
    MarkRelativesByDistance(p, -1);
    EXPECT_EQ(sibling->WorkNumber, 2);
    EXPECT_EQ(grandchild->WorkNumber, 3);
    // The father holds 2 and his sister is one link further, so 3; the way over the grandparents
    // would give 4.
    EXPECT_EQ(aunt->WorkNumber, 3);
}

TEST_F(PersonMarks, IslandsGetOneNumberEach)
{
    // This couple is an island of its own, next to the family of ten and the stranger, which makes
    // three groups.
    TPerson* a = Make("a", 1);
    TPerson* b = Make("b", 2);
    Family(a, b, {});
    ResetPersonNumbers();
    int group = 0;
    // Looks for a person still holding 0 and marks that whole island. The number is raised before
    // use, because an island marked 0 would be found again and the loop would not end.
    while (TPerson* first = PersonByNumber(PersonListAnchor, 0))
        MarkRelativesOf(first, ++group, -1);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(a->WorkNumber, b->WorkNumber);
    EXPECT_NE(a->WorkNumber, p->WorkNumber);
    EXPECT_NE(stranger->WorkNumber, p->WorkNumber);
    EXPECT_EQ(gf->WorkNumber, grandchild->WorkNumber);
}

TEST_F(PersonMarks, Living)
{
    Options().DSmaxAlter = 100;
    // Five persons get a death date and the other six only a birth date, so the two lists below
    // share nobody and together name all eleven.
    for (TPerson* x : {gf, gm, father, aunt, mother})
        x->SetDeathDate("1900");
    for (TPerson* x : {p, sibling, partner, child, grandchild, stranger})
        x->SetBirthDate("2000");
    ResetPersonNumbers();
    MarkLivingPersons();
    EXPECT_EQ(Marked(), (QStringList{"p=1", "sibling=1", "partner=1", "child=1", "grandchild=1", "stranger=1"}));
    ResetPersonNumbers();
    MarkNotLivingPersons();
    EXPECT_EQ(Marked(), (QStringList{"gf=1", "gm=1", "father=1", "aunt=1", "mother=1"}));
    // Nobody dead: nothing changes.
    for (TPerson* x : {gf, gm, father, aunt, mother}) {
        x->Data->DeleteByPath(u"DEAT");
        x->SetBirthDate("1990");
    }
    // The answer is cached per person. After the direct change to the data, the earlier results
    // have to be dropped, or the five would still count as dead.
    for (TPerson* x = FirstPerson(PersonListAnchor); x; x = x->GetNext())
        x->ResetLivingCache();
    ResetPersonNumbers();
    // A number other than 0 and 1 shows both that p is not marked and that the old number is not
    // cleared.
    p->WorkNumber = 4;
    MarkNotLivingPersons();
    EXPECT_EQ(Marked(), QStringList{"p=4"});
}

TEST_F(PersonMarks, DeepChainsNeedNoDeepStack)
{
    // A line of 200,000 generations, walked up, down and sideways.
    constexpr int kDepth = 200000;
    std::vector<TPerson*> line;
    line.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) {
        auto* x = new TPerson(true);
        x->SetSex(1);
        line.push_back(x);
    }
    LinkInOrder(line, Anchor::First);
    // Each link is stored on both sides, in the family and in the person, so the line can be
    // followed in either direction. The loop stops one short of the end: 200,000 persons need
    // 199,999 families.
    for (int i = 0; i + 1 < kDepth; ++i) {
        TMyData* fam = AllData->CreateRecord("FAM");
        fam->AddChildByPath(u"HUSB", line[size_t(i)]->XrefId);
        line[size_t(i)]->AddChildByPath(u"FAMS", fam->GetXrefId());
        fam->AddChildByPath(u"CHIL", line[size_t(i) + 1]->XrefId);
        line[size_t(i) + 1]->AddChildByPath(u"FAMC", fam->GetXrefId());
    }
    ResetPersonNumbers();
    // Looking at the far end is enough, since it is reached only through all the generations
    // between. A walk that called itself once per generation would need 200,000 nested calls.
    MarkAllAncestors(line.back());
    EXPECT_EQ(line.front()->WorkNumber, 1);
    ResetPersonNumbers();
    MarkDescendants(line.front());
    EXPECT_EQ(line.back()->WorkNumber, 1);
    ResetPersonNumbers();
    MarkRelativesByDistance(line.front(), -1);
    // The first person holds 1 and each of the 199,999 links adds one.
    EXPECT_EQ(line.back()->WorkNumber, kDepth);
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

TEST_F(PersonMarks, BreadthFirstCountingGivesTheDepthFirstNumbers)
{
    // A tangle of families: partners from anywhere, children of any couple.
    QRandomGenerator rng(5);
    std::vector<TPerson*> all = {gf, gm, father, aunt, mother, p, sibling, partner, child, grandchild, stranger};
    for (int i = 0; i < 300; ++i)
        all.push_back(Make(QStringLiteral("x%1").arg(i), 1 + i % 2));
    for (int i = 0; i < 120; ++i) {
        TPerson* h = all[rng.bounded(quint32(all.size()))];
        TPerson* w = all[rng.bounded(quint32(all.size()))];
        // Skipped draws are not replaced, so there may be fewer than 120 families.
        if (h == w)
            continue;
        QList<TPerson*> kids;
        for (int k = 0; k < 3; ++k) {
            TPerson* c = all[rng.bounded(quint32(all.size()))];
            // Keeps a child from being its own parent in this family, from being listed twice and
            // from having more than two parent families. Loops over several generations remain
            // possible, so the walks must also end on those.
            if (c != h && c != w && c->ParentFamilyCount() < 2 && !kids.contains(c))
                kids << c;
        }
        Family(h, w, kids);
    }
    for (int steps : {-1, 0, 1, 3, 6}) {
        SCOPED_TRACE(steps);
        ResetPersonNumbers();
        p->WorkNumber = 0;
        stranger->WorkNumber = 2;  // a mark set beforehand stops both walks alike
        MarkRelativesByDistance(p, steps);
        std::vector<qint64> breadth;
        for (TPerson* x : all)
            breadth.push_back(x->WorkNumber);
        ResetPersonNumbers();
        // The reset has wiped this mark. Without setting it again, only the first walk would stop
        // at the stranger and the numbers could differ.
        stranger->WorkNumber = 2;
        // Limits too far to matter keep the depth-first walk.
        MarkRelativesCounting(p, 1, steps, 1 << 30, 1 << 30);
        std::vector<qint64> depth;
        for (TPerson* x : all)
            depth.push_back(x->WorkNumber);
        // Both lists follow the order of all, so equal vectors mean the same number for each
        // single person.
        EXPECT_EQ(breadth, depth);
    }
}

}  // namespace
}  // namespace wzk::test
