// The person list as a vector: it follows every relinking and freed person,
// the range helper covers every index once, and the repair after reading
// gives a list too long for one thread the same repairs, in list order.

#include "PersonFixture.h"

#include "base/ParallelJobs.h"
#include "core/RecordHelpers.h"
#include "core/Godparents.h"
#include "core/ListedPersons.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

namespace wzk::test {
namespace {

class ListedPersonsTest : public PersonTest {
protected:
    // Persons linked in the given order, the anchor on the last, as the
    // readers leave them.
    static std::vector<TPerson*> Link(const std::vector<TPerson*>& persons)
    {
        LinkInOrder(persons, Anchor::Last);
        return persons;
    }
};

TEST_F(ListedPersonsTest, FollowsTheListThroughRelinkingAndFreeing)
{
    TPerson* a = new TPerson(true);
    TPerson* b = new TPerson(true);
    TPerson* c = new TPerson(true);
    EXPECT_EQ(ListedPersons(), Link({a, b, c}));
    EXPECT_EQ(ListedPersons(), (std::vector<TPerson*>{a, b, c}));  // the kept order, confirmed
    EXPECT_EQ(ListedPersons(), Link({c, a, b}));
    PersonListAnchor = a;
    EXPECT_EQ(ListedPersons(), (std::vector<TPerson*>{c, a, b}));  // anchor anywhere in the list
    UnlinkFromPersonList(a);
    EXPECT_EQ(ListedPersons(), (std::vector<TPerson*>{c, b}));
    // An anchor outside the kept persons' list.
    PersonListAnchor = a;
    EXPECT_EQ(ListedPersons(), (std::vector<TPerson*>{a}));
    PersonListAnchor = b;
    delete c;
    EXPECT_EQ(ListedPersons(), (std::vector<TPerson*>{b}));
    delete a;
    PersonListAnchor = nullptr;
    EXPECT_TRUE(ListedPersons().empty());
    delete b;
}

TEST_F(ListedPersonsTest, RunsHandOverEveryPersonOnce)
{
    std::vector<TPerson*> persons;
    for (int i = 0; i < 5000; ++i)
        persons.push_back(new TPerson(true));
    Link(persons);
    PersonListAnchor = persons[3000];  // runs both ways from the anchor
    std::vector<TPerson*> sorted = persons;
    std::sort(sorted.begin(), sorted.end(), std::less<TPerson*>());
    for (int pass = 0; pass < 2; ++pass) {  // walked, then the kept order
        std::vector<TPerson*> handed;
        EXPECT_EQ(ListedPersons([&](TPerson* const* run, std::size_t count) { handed.insert(handed.end(), run, run + count); }),
                  persons);
        std::sort(handed.begin(), handed.end(), std::less<TPerson*>());
        EXPECT_EQ(handed, sorted);
    }
}

TEST_F(ListedPersonsTest, ALongListWalkedInPiecesGivesTheWalkedOrder)
{
    // Stored persons out of the list, and listed ones not stored, among many.
    std::vector<TPerson*> listed;
    std::vector<TPerson*> unlisted;
    for (int i = 0; i < 30000; ++i) {
        TPerson* p = new TPerson(i % 500 != 3);
        (i % 1000 == 7 ? unlisted : listed).push_back(p);
    }
    std::vector<TPerson*> order = listed;
    for (std::size_t i = 0; i < order.size(); ++i)  // a fixed shuffle
        std::swap(order[i], order[(i * 7919) % order.size()]);
    Link(order);
    for (TPerson* anchor : {order.back(), order[order.size() / 3]}) {
        PersonListAnchor = anchor;
        PersonsFreed.fetch_add(1);  // no kept order: walked again
        EXPECT_EQ(ListedPersons(), order);
    }
    for (TPerson* p : unlisted)
        delete p;
}

TEST_F(ListedPersonsTest, RangesCoverEveryIndexOnce)
{
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(5000), std::size_t(100001)}) {
        std::vector<std::atomic<int>> hits(count);
        ForRanges(count, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                hits[i].fetch_add(1);
        }, 1);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(hits[i].load(), 1) << count << " " << i;
    }
}

TEST_F(ListedPersonsTest, RepairOfAManyPersonListKeepsListOrder)
{
    InstallGodparentHooks();
    const int n = 40000;
    std::vector<TPerson*> persons;
    TPerson* godparent = new TPerson(true);
    persons.push_back(godparent);
    std::vector<TPerson*> unnamed;
    std::vector<TPerson*> baptised;
    for (int i = 1; i < n; ++i) {
        TPerson* p = new TPerson(i % 5000 != 17);
        if (p->XrefId.isEmpty())
            unnamed.push_back(p);
        if (i % 3001 == 0)
            BuildTree(p->Data, "1 RIN a\n1 RIN b\n1 CHAN\n2 DATE 1 JAN 2000\n1 CHAN\n2 DATE 2 JAN 2000\n1 ADDR Weg 1");
        if (i % 7001 == 0) {
            p->Data->AddChildByPath(u"CHR.ASSO", godparent->XrefId)->AddChildByPath(u"RELA", QStringLiteral("Godparent"));
            baptised.push_back(p);
        }
        persons.push_back(p);
    }
    // Reversed, so that list order is not the order of making.
    std::reverse(persons.begin() + 1, persons.end());
    Link(persons);

    EXPECT_TRUE(RepairFamily());
    for (TPerson* p : persons) {
        ASSERT_LE(p->CountTag(u"RIN"), 1);
        ASSERT_LE(p->CountTag(u"CHAN"), 1);
        ASSERT_FALSE(p->Data->HasChild(u"ADDR"));
    }
    // New ids go out in list order; godparent lines are entered in it too.
    int last = 0;
    for (TPerson* p : persons)
        if (std::find(unnamed.begin(), unnamed.end(), p) != unnamed.end()) {
            ASSERT_EQ(AllData->GetPerson(p->XrefId), p);
            const int number = p->XrefId.mid(2).chopped(1).toInt();
            EXPECT_GT(number, last);
            last = number;
        }
    ASSERT_EQ(godparent->GodparentRefCount(), int(baptised.size()));
    for (std::size_t i = 0; i < baptised.size(); ++i)
        EXPECT_EQ(godparent->GetGodparentRef(int(i))->GetOwnerPerson(), baptised[baptised.size() - 1 - i]);
    EXPECT_FALSE(RepairFamily());
}

}  // namespace
}  // namespace wzk::test
