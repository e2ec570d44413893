// Deleting and replacing persons: every line that names the person, the
// store, the person list, the relatives' caches, every program-wide pointer
// and the deletion count.

#include "KinshipTestSupport.h"

#include "core/DeletePerson.h"
#include "core/Godparents.h"

#include <utility>
#include <vector>

namespace wzk::test {
namespace {

// Runs person deletion and replacement on small hand-built families and checks what stays behind
// in the store, the person list, the caches and the program-wide pointers. The fixture's observer
// appends each pair it is told of to `told`, so a test can compare that with the state of the
// data. The event helpers write GEDCOM lines only; a test that needs the persons' reference counts
// registers them after its last event is built. Ids are copied before the deletion, because
// afterwards a removed person's pointer serves only for comparison.
class DeletePersonTest : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        InstallGodparentHooks();
        observer_ = AddPersonObserver({[this](TPerson* removed, TPerson* replacement) {
                                           told.emplace_back(removed, replacement);
                                       },
                                       nullptr});
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it has to be unregistered before the fixture is
        // destroyed.
        RemovePersonObserver(observer_);
        FamilyTest::TearDown();
    }
    // A christening of the person with godparent links to the given persons.
    static TMyData* Christening(TPerson* child, const QList<TPerson*>& godparents)
    {
        // Adds a new CHR line on each call, so one child can carry several christenings that are
        // checked separately.
        TMyData* chr = child->Data->NewChild(u"CHR");
        for (TPerson* g : godparents) {
            TMyData* link = chr->NewChild(u"_ASSO");
            link->SetValueRaw(g->XrefId);
            link->NewChild(u"RELA")->SetValueRaw(QStringLiteral("Godparent"));
        }
        return chr;
    }
    static TMyData* Marriage(TMyData* family, const QList<TPerson*>& witnesses)
    {
        TMyData* marr = family->NewChild(u"MARR");
        for (TPerson* w : witnesses) {
            TMyData* link = marr->NewChild(u"_ASSO");
            link->SetValueRaw(w->XrefId);
            link->NewChild(u"RELA")->SetValueRaw(QStringLiteral("Witness_of_Marriage"));
        }
        return marr;
    }
    // Every line of the store whose value is the id.
    static int LinesNaming(const QString& id)
    {
        // Compares whole values, so an id inside a longer text does not count. The explicit stack
        // visits lines in no particular order, which is enough for a sum.
        int n = 0;
        auto count = [&](const TMyData* root) {
            std::vector<const TMyData*> stack{root};
            while (!stack.empty()) {
                const TMyData* x = stack.back();
                stack.pop_back();
                // Leaves out the record's own top line: only references to the id are wanted.
                n += x != root && x->GetValue() == id;
                for (int i = 0; i < x->ChildCount(); ++i)
                    stack.push_back(x->GetChild(i));
            }
        };
        // Goes through every record type the store holds, so a reference left outside persons and
        // families is found too.
        for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
            const TRecordList* list = AllData->RecordListAt(t);
            for (int i = 0; i < list->Count(); ++i)
                count(list->RecordAt(i));
        }
        return n;
    }
    std::vector<std::pair<TPerson*, TPerson*>> told;

private:
    int observer_ = 0;
};

TEST_F(DeletePersonTest, EveryLineAndPointerNamingThePersonGoes)
{
    TPerson* g = Make("G", 1);
    TPerson* w = Make("W", 2);
    TPerson* k = Make("K", 1);
    TPerson* c = Make("C", 2);
    TPerson* h = Make("H", 1);
    TPerson* x = Make("X", 2);
    TPerson* z = Make("Z", 1);
    // G is tied in four ways: husband and father here, godparent of C, witness for H and X, and a
    // plain association at Z.
    Family(g, w, {k});
    TMyData* chr = Christening(c, {g});
    TMyData* marr = Marriage(Family(h, x, {}), {g});
    BuildTree(z->Data, "1 ASSO " + g->XrefId + "\n2 RELA Friend");
    RegisterAllGodparentAndWitnessRefs();
    // Without these counts beforehand, the zeros after the deletion would prove nothing.
    ASSERT_EQ(g->GodparentRefCount(), 1);
    ASSERT_EQ(g->WitnessRefCount(), 1);
    // Fills K's father cache and W's child list, so that the deletion has cached entries to deal
    // with.
    k->GetFather();
    w->RebuildChildList();
    CurrentPerson = g;
    RememberedPersons[2] = g;
    StartPerson = g;
    StartPersonKind = 3;
    ColorRootPerson = g;
    WatchList = {g, w};
    HistoryBack = {{QStringLiteral("g"), g}, {QStringLiteral("w"), w}};
    const QString id = g->XrefId;
    // Building the data may have set the flag; cleared here, it can only be set again by the
    // deletion.
    ClearDataModified();

    DeletePerson(g);

    EXPECT_EQ(LinesNaming(id), 0);
    EXPECT_EQ(CountGodparents(chr), 0);
    EXPECT_EQ(CountMarriageWitnesses(marr), 0);
    EXPECT_EQ(AllData->GetPerson(id), nullptr);
    EXPECT_EQ(ListOrder(), QStringList({"C", "H", "K", "W", "X", "Z"}));
    // W and K keep their family with the husband's place empty, shown as "-".
    EXPECT_EQ(Families(), QStringList({"-+W:K", "H+X:"}));
    EXPECT_TRUE(LinkProblems().isEmpty());
    // Reads the field before calling GetFather, which could otherwise refresh it and hide a stale
    // pointer.
    EXPECT_EQ(k->FatherCache, nullptr);
    EXPECT_EQ(k->GetFather(), nullptr);
    EXPECT_TRUE(w->ChildList.contains(k));
    EXPECT_EQ(CurrentPerson, nullptr);
    EXPECT_EQ(RememberedPersons[2], nullptr);
    EXPECT_EQ(StartPerson, nullptr);
    EXPECT_EQ(StartPersonKind, 1);
    EXPECT_EQ(ColorRootPerson, nullptr);
    EXPECT_EQ(WatchList, QList<TPerson*>({w}));
    ASSERT_EQ(HistoryBack.size(), 1);
    EXPECT_EQ(HistoryBack[0].Person, w);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), std::make_pair(g, static_cast<TPerson*>(nullptr)));
    EXPECT_EQ(DeletedSinceSave, 1);
    EXPECT_TRUE(DataModified);
}

TEST_F(DeletePersonTest, ReplacementTakesLinksReferencesAndPointers)
{
    TPerson* p = Make("P", 1);
    TPerson* r = Make("R", 1);
    TPerson* other = Make("O", 1);
    TPerson* c = Make("C", 2);
    TPerson* w = Make("W", 2);
    TMyData* fam = Family(p, w, {});
    // One christening names both persons and the next only P, so that merging a duplicate and
    // plainly moving a link are both covered.
    TMyData* both = Christening(c, {p, r});
    TMyData* onlyP = Christening(c, {p});
    TMyData* marr = Marriage(Family(other, Make("V", 2), {}), {r, p});
    RegisterAllGodparentAndWitnessRefs();
    // A slot holding somebody else, which the replacement must leave alone.
    RememberedPersons[0] = other;
    RememberedPersons[1] = p;
    CurrentPerson = p;
    const QString pid = p->XrefId;
    ClearDataModified();

    ReplacePerson(p, r);

    EXPECT_EQ(AllData->GetPerson(pid), nullptr);
    EXPECT_EQ(LinesNaming(pid), 0);
    // An event that named both keeps one link, and is listed once.
    EXPECT_EQ(CountGodparents(both), 1);
    EXPECT_EQ(GetGodparent(both, 0), r);
    EXPECT_EQ(GetGodparent(onlyP, 0), r);
    EXPECT_EQ(CountMarriageWitnesses(marr), 1);
    // R was already listed for the first christening and gains only the second: 1 + 1 = 2, not 3.
    EXPECT_EQ(r->GodparentRefCount(), 2);
    EXPECT_TRUE(r->HasGodparentRef(both));
    EXPECT_TRUE(r->HasWitnessRef(marr));
    EXPECT_EQ(fam->GetValueByPath(u"HUSB"), r->XrefId);
    EXPECT_EQ(RememberedPersons[0], other);
    EXPECT_EQ(RememberedPersons[1], r);
    EXPECT_EQ(CurrentPerson, r);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), std::make_pair(p, r));
    // A replacement counts as one deletion, since P is gone from the store.
    EXPECT_EQ(DeletedSinceSave, 1);
    EXPECT_TRUE(DataModified);
}

TEST_F(DeletePersonTest, TheListAnchorMoves)
{
    struct Case {
        int anchor;            // index into A, B, C of the anchor before
        int deleted;
        const char* expected;  // the anchor afterwards
    };
    // A deleted anchor passes to the person before it (B to A, C to B), or to the next one if it
    // was first (A to B). Deleting C while A is the anchor changes nothing.
    for (const Case& c : {Case{1, 1, "A"}, Case{0, 0, "B"}, Case{0, 2, "A"}, Case{2, 2, "B"}}) {
        SCOPED_TRACE(std::to_string(c.anchor) + "/" + std::to_string(c.deleted));
        ClearAllData();
        QList<TPerson*> abc{Make("A"), Make("B"), Make("C")};
        PersonListAnchor = abc[c.anchor];
        DeletePerson(abc[c.deleted]);
        EXPECT_EQ(Name(PersonListAnchor), QString(c.expected));
        EXPECT_EQ(CountListedPersons(PersonListAnchor), 2);
    }

    // The only person: the list is empty and its links are gone all the same
    // (its family, left without members, with them).
    ClearAllData();
    TPerson* solo = Make("Solo", 1);
    // The marriage lines show that a family without members goes even when it still holds an
    // event.
    BuildTree(Family(solo, nullptr, {}), "1 MARR\n2 DATE 1900");
    const QString id = solo->XrefId;
    DeletePerson(solo);
    EXPECT_EQ(PersonListAnchor, nullptr);
    EXPECT_EQ(LinesNaming(id), 0);
    EXPECT_EQ(AllData->GetRecordList("FAM")->Count(), 0);
}

TEST_F(DeletePersonTest, GroupsKeepTheirIdsUntilOnePass)
{
    TPerson* f = Make("F", 1);
    TPerson* m = Make("M", 2);
    TPerson* a = Make("A", 1);
    TPerson* b = Make("B", 2);
    TPerson* z = Make("Z", 1);
    Family(f, m, {a, b});
    BuildTree(z->Data, "1 ASSO " + a->XrefId);
    b->GetFather();
    m->RebuildChildList();
    ClearDataModified();

    QStringList ids;
    // A null person adds no id, counts no deletion and leaves the data unmodified.
    DeleteKeepingId(nullptr, ids);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(DeletedSinceSave, 0);
    EXPECT_FALSE(DataModified);

    const QString aid = a->XrefId;
    // F is given twice but counted once, hence two deletions. The family loses its father and one
    // child and stays for M and B.
    DeletePersons({f, a, f});
    EXPECT_EQ(LinesNaming(aid), 0);
    EXPECT_EQ(Families(), QStringList({"-+M:B"}));
    EXPECT_TRUE(LinkProblems().isEmpty());
    EXPECT_EQ(b->FatherCache, nullptr);
    EXPECT_EQ(m->ChildList, QList<TPerson*>({b}));
    EXPECT_EQ(DeletedSinceSave, 2);
    EXPECT_EQ(ListOrder(), QStringList({"B", "M", "Z"}));
}

TEST_F(DeletePersonTest, NothingForNoPersonOrItself)
{
    TPerson* p = Make("P");
    ClearDataModified();
    DeletePerson(nullptr);
    // Replacing a person by itself must not remove it, and the observer must not be told.
    RemoveOrReplacePerson(p, false, p, true);
    EXPECT_EQ(AllData->GetPerson(p->XrefId), p);
    EXPECT_EQ(DeletedSinceSave, 0);
    EXPECT_FALSE(DataModified);
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace wzk::test
