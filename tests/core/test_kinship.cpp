// Kinship navigation: the fixed orders of families, children and siblings,
// and the repair of a FAMS line that names a missing family.

#include "PersonFixture.h"

#include <functional>
#include <vector>

namespace wzk::test {
namespace {

// Writes family records by hand and asks persons for their relatives by position, by partner and
// by role. Family puts down both halves of each link, and since every call appends its FAMS and
// FAMC lines, the order of the calls is the order of a person's families and parent families, on
// which the expected positions rest. Names turns a result list into text for comparing. The last
// test makes a person with many families, changes the lines step by step and compares each answer
// with a plain walk over them.
class Kinship : public PersonTest {
protected:
    // A family record with the given lines (values are persons' ids or
    // "@I99@" for nobody); the partners get their FAMS lines, the children
    // their FAMC lines.
    TMyData* Family(TPerson* husband, TPerson* wife, const QList<TPerson*>& children)
    {
        // The record comes first because its id is the value of the FAMS and FAMC lines written
        // below.
        TMyData* fam = AllData->CreateRecord("FAM");
        const QString id = fam->GetXrefId();
        if (husband) {
            fam->AddChildByPath(u"HUSB", husband->XrefId);
            husband->AddChildByPath(u"FAMS", id);
        }
        if (wife) {
            fam->AddChildByPath(u"WIFE", wife->XrefId);
            wife->AddChildByPath(u"FAMS", id);
        }
        for (TPerson* c : children) {
            // A null child still gets a CHIL line and so keeps a position in the family; there is
            // just no person to carry the FAMC line.
            fam->AddChildByPath(u"CHIL", c ? c->XrefId : QStringLiteral("@I99@"));
            if (c)
                c->AddChildByPath(u"FAMC", id);
        }
        return fam;
    }
    static QStringList Names(const QList<TPerson*>& persons)
    {
        QStringList out;
        for (TPerson* p : persons)
            out << (p ? p->GetGivenNames() : QStringLiteral("-"));
        return out;
    }
};

TEST_F(Kinship, EveryChildLineHasAPosition)
{
    TPerson* h = Make("H", 1);
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    // The positions are A 0, nobody 1, B 2. Queries by position keep the gap and answer null
    // there, while collecting leaves it out.
    TMyData* fam = Family(h, nullptr, {a, nullptr, b});
    EXPECT_EQ(h->ChildCount(), 3);
    EXPECT_EQ(h->GetChild(1), nullptr);
    EXPECT_EQ(h->ChildIndex(b), 2);
    QList<TPerson*> children;
    h->CollectChildren(children);
    EXPECT_EQ(Names(children), QStringList({"A", "B"}));
    // A position that names nobody still belongs to a family.
    EXPECT_EQ(h->GetFamilyOfChild(1), fam);
    EXPECT_EQ(h->GetChild(-1), nullptr);
    EXPECT_EQ(h->GetChild(3), nullptr);
    EXPECT_TRUE(h->HasAtLeastChildren(3));
    EXPECT_FALSE(h->HasAtLeastChildren(4));
    EXPECT_EQ(h->ChildIndexExcept(b, nullptr, a), 1);  // A's line is not counted
}

TEST_F(Kinship, ChildrenAreCountedFamilyByFamily)
{
    TPerson* h = Make("H", 1);
    QList<TPerson*> kids;
    for (const char* n : {"A1", "A2", "B1", "B2", "B3"})
        kids << Make(n);
    TMyData* first = Family(h, Make("W1", 2), {kids[0], kids[1]});
    Family(h, Make("W2", 2), {kids[2], kids[3], kids[4]});
    EXPECT_EQ(h->GetChild(2), kids[2]);
    struct Case {
        int n;
        int family;
    };
    // Children 0 and 1 belong to the first family, 2 to 4 to the second. A number past the end,
    // here 9, gives the last family, but a negative one gives -1.
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(h->FamilyIndexOfChild(c.n), c.family);
    }
    EXPECT_EQ(h->ChildCountWith(h->GetSpouse(1)), 3);
    EXPECT_EQ(h->GetChildWith(0, h->GetSpouse(1)), kids[2]);
    // Position 1 among the children with W2 is B2, whose position among all children is 3, after
    // A1, A2 and B1.
    EXPECT_EQ(h->ChildIndexOfNthWith(1, h->GetSpouse(1)), 3);
    QList<TPerson*> except;
    // Leaving out the whole first family and B2 keeps B1 and B3.
    h->CollectChildrenExcept(except, first, kids[3]);
    EXPECT_EQ(Names(except), QStringList({"B1", "B3"}));
    EXPECT_EQ(h->IndexOfChildFamily(kids[3]), 1);
    // Exchanging the families renumbers the children too: B1 moves from position 2 to 0. An index
    // without a family is refused.
    EXPECT_TRUE(h->SwapFamilies(0, 1));
    EXPECT_EQ(h->GetChild(0), kids[2]);
    EXPECT_FALSE(h->SwapFamilies(0, 2));
}

TEST_F(Kinship, FatherAndMotherComeFromTheFirstParentFamily)
{
    // The child's first FAMC names the mother and a stepfather, its second the
    // mother and the natural father.
    TPerson* mother = Make("M", 2);
    // The order of the two Family calls below makes the stepfather's family the child's first one.
    TPerson* step = Make("S", 1);
    TPerson* natural = Make("N", 1);
    TPerson* child = Make("C");
    Family(step, mother, {child});
    Family(natural, mother, {child});
    EXPECT_EQ(child->GetFather(), step);
    EXPECT_EQ(child->FatherCache, step);
    // GetFather looks at the first parent family, GetFatherN counts the fathers through all of
    // them.
    EXPECT_EQ(child->GetFatherN(1), natural);
    EXPECT_EQ(child->FatherCount(), 2);
    EXPECT_EQ(child->ParentFamilyCount(), 2);
    // The child is listed in the natural father's family, but its first parent family is another,
    // so it counts among his children and not among his own.
    EXPECT_EQ(natural->ChildCount(), 1);
    EXPECT_EQ(natural->OwnChildCount(), 0);
    EXPECT_EQ(step->OwnChildCount(), 1);
    EXPECT_EQ(step->GetOwnChild(0), child);
    EXPECT_EQ(mother->OwnChildCountWith(step), 1);
    EXPECT_EQ(mother->OwnChildCountWith(natural), 0);

    // A first parent family with only a mother: GetFatherN(0) is the later father.
    TPerson* other = Make("O");
    // The first family has no father, so GetFather gives null without looking further, whereas
    // GetFatherN skips it and finds the later one as number 0. ParentCount stays 1 although the
    // two families name two parents.
    Family(nullptr, mother, {other});
    Family(natural, nullptr, {other});
    EXPECT_EQ(other->GetFather(), nullptr);
    EXPECT_EQ(other->GetFatherN(0), natural);
    EXPECT_EQ(other->ParentCount(), 1);
}

TEST_F(Kinship, SiblingsAreTheFathersChildrenThenTheMothersOthers)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TPerson* p = Make("P");
    TPerson* s1 = Make("S1");
    TPerson* s2 = Make("S2");
    TPerson* s3 = Make("S3");
    // This family must be made before the one with W: it puts S2 ahead of S1 in the father's
    // order.
    Family(h, Make("X", 2), {s2});  // the father's earlier family
    Family(h, w, {p, s1});
    Family(Make("Y", 1), w, {s3});  // the mother's later family
    QList<TPerson*> siblings;
    p->CollectSiblings(siblings);
    // The father's children are S2, P and S1; P is left out. The mother adds S3, as her other
    // children are listed already.
    EXPECT_EQ(Names(siblings), QStringList({"S2", "S1", "S3"}));
    EXPECT_EQ(p->SiblingIndex(s3), 2);
    EXPECT_EQ(p->SiblingCount(), 3);
    EXPECT_EQ(p->GetSibling(0), s2);
    EXPECT_EQ(p->SiblingIndex(p), -1);
    EXPECT_TRUE(p->HasSiblings());

    // Only a mother: all her other children; no parents: the family's others.
    TPerson* m = Make("M", 2);
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    TPerson* c = Make("C");
    Family(nullptr, m, {a, b});
    Family(Make("Z", 1), m, {c});
    siblings.clear();
    a->CollectSiblings(siblings);
    // Without a father the mother's children from all her families count: B from the same one and
    // C from the later one.
    EXPECT_EQ(Names(siblings), QStringList({"B", "C"}));
    TPerson* d = Make("D");
    TPerson* e = Make("E");
    Family(nullptr, nullptr, {d, e});
    siblings.clear();
    d->CollectSiblings(siblings);
    EXPECT_EQ(Names(siblings), QStringList({"E"}));
}

TEST_F(Kinship, PartnersAndFamiliesWithoutPartner)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    Family(h, w, {});
    Family(h, nullptr, {});
    // Null asks for the family without partner, which is the second one here.
    EXPECT_EQ(h->IndexOfSpouse(nullptr), 1);
    EXPECT_EQ(h->IndexOfSpouse(w), 0);
    // PartnerCount counts persons, while the spouse list keeps a place for each family, so it has
    // two entries with a null in the second.
    EXPECT_EQ(h->PartnerCount(), 1);
    EXPECT_EQ(Names(h->NewSpouseList()), QStringList({"W", "-"}));
    EXPECT_EQ(h->FamilyCountWith(w), 1);
    EXPECT_EQ(h->FamilyCountWith(nullptr), 1);
    EXPECT_TRUE(h->IsPartnerOf(w));
}

TEST_F(Kinship, AFamsLineNamingAMissingFamilyGetsItsRecord)
{
    TPerson* h = Make("H", 1);
    // Two kinds of broken line: one value has the form of an id but no record, the other is no id
    // at all.
    h->AddChildByPath(u"FAMS", "@F9@");
    h->AddChildByPath(u"FAMS", "lost");
    // Cleared so that the flag checked below can come from the repair alone. FindFamily has to be
    // asked before GetFamily, which makes the missing record.
    DataModified = false;
    EXPECT_EQ(h->FindFamily(0), nullptr);  // the non-creating lookup repairs nothing
    TMyData* f9 = h->GetFamily(0);
    ASSERT_NE(f9, nullptr);
    EXPECT_EQ(f9->GetXrefId(), "@F9@");
    EXPECT_EQ(f9->GetValueByPath(u"HUSB"), h->XrefId);
    EXPECT_TRUE(h->Modified);
    EXPECT_TRUE(DataModified);
    TMyData* other = h->GetFamily(1);
    ASSERT_NE(other, nullptr);
    // "lost" cannot serve as the new record's id, so the line is rewritten to the id the record
    // got; @F9@ above was kept.
    EXPECT_EQ(h->GetFamilyLine(1)->GetValue(), other->GetXrefId());
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(Kinship, GetOrCreateFamilyMakesTheMissingFamiliesUpToTheIndex)
{
    TPerson* w = Make("W", 2);
    TPerson* h = Make("H", 1);
    Family(h, w, {});
    // W has one family, so asking for index 2 makes two more, 1 and 2, and returns the last.
    TMyData* made = w->GetOrCreateFamily(2, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(w->FamilyCount(), 3);
    EXPECT_EQ(w->GetFamily(2), made);
    EXPECT_EQ(made->GetValueByPath(u"WIFE"), w->XrefId);
    // Without leave to create, a missing index gives null; a negative one does so even with it.
    EXPECT_EQ(w->GetOrCreateFamily(5, false), nullptr);
    EXPECT_EQ(w->GetOrCreateFamily(-1, true), nullptr);
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(Kinship, SexFromTheRoleInFamilies)
{
    struct Case {
        const char* what;
        QList<int> partnerSexes;
        int expected;
    };
    // The answer comes from the partners' sexes and uses another scale than Make: men as partners
    // give 1, women 0, and -1 means undecided. A partner of unknown sex does not disturb the
    // result, but a man and a woman together cancel out. P is put on the WIFE line in every row,
    // so that line alone does not decide.
    const Case cases[] = {
        {"two men and one unknown", {1, 1, 3}, 1},
        {"one woman", {2}, 0},
        {"a man and a woman", {1, 2}, -1},
        {"nobody", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPerson* p = Make("P", 3);
        for (int sex : c.partnerSexes)
            Family(Make("Q", sex), p, {});
        EXPECT_EQ(p->SexFromFamilyRole(), c.expected);
        ClearAllData();
    }
    // A child's parent role decides first.
    TPerson* p = Make("P", 3);
    TPerson* child = Make("C");
    Family(Make("Q", 1), p, {child});
    EXPECT_EQ(p->SexFromFamilyRole(), 1);
}

TEST_F(Kinship, ChildListCacheIsRebuiltFromTheLines)
{
    TPerson* h = Make("H", 1);
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    // A is listed twice on purpose: the cached list takes each person once, in the order of first
    // appearance.
    Family(h, nullptr, {a, b, a});
    h->RebuildChildList();
    EXPECT_EQ(Names(h->ChildList), QStringList({"A", "B"}));
    // Adding null or a child already listed leaves the list as it is.
    h->AddToChildList(nullptr);
    h->AddToChildList(a);
    EXPECT_EQ(h->ChildList.size(), 2);
}

// A person of many family lines is asked by position, forwards, backwards
// and at random, before and after every kind of change of its lines, its
// families and the record store: every answer is the one a walk over the
// lines as they are now gives (the searches go on from where the last one
// stopped, and no change may leave them standing on old lines).
TEST_F(Kinship, FamiliesAndChildrenByPositionFollowEveryChange)
{
    TPerson* h = Make("H", 1);
    std::vector<TMyData*> families;
    // Family i has i % 3 children, so families without any are mixed in, and 120 families give 40
    // * (0 + 1 + 2) = 120 children. Each tenth round adds an occupation between the family lines,
    // so that a line's place in the record differs from its family position.
    for (int i = 0; i < 120; ++i) {
        QList<TPerson*> children;
        for (int k = 0; k < i % 3; ++k)
            children << Make(QStringLiteral("C%1_%2").arg(i).arg(k));
        families.push_back(Family(h, i % 4 ? Make(QStringLiteral("W%1").arg(i), 2) : nullptr, children));
        if (i % 10 == 0)
            h->AddChildByPath(u"OCCU", QStringLiteral("Beruf %1").arg(i));
    }
    // Reads the person's lines afresh on each call, so the expected values hold no remembered
    // position.
    const auto familyLines = [&] {
        std::vector<TMyData*> lines;
        for (int i = 0; i < h->Data->ChildCount(); ++i)
            if (h->Data->GetChild(i)->GetTag() == u"FAMS")
                lines.push_back(h->Data->GetChild(i));
        return lines;
    };
    const auto childSequence = [&] {
        std::vector<TPerson*> children;
        // A line whose record does not exist adds no child, and a family named by two lines adds
        // its children twice.
        for (TMyData* line : familyLines())
            if (const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), line->GetValue()))
                for (int k = 0; k < family->ChildCount(); ++k)
                    if (family->GetChild(k)->GetTag() == u"CHIL")
                        children.push_back(GetLinkedPerson(family->GetChild(k)));
        return children;
    };
    // Every question, in the orders loops ask them.
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        const std::vector<TMyData*> lines = familyLines();
        const std::vector<TPerson*> children = childSequence();
        const int n = int(lines.size()), m = int(children.size());
        ASSERT_EQ(h->FamilyCount(), n);
        ASSERT_EQ(h->ChildCount(), m);
        std::vector<int> order;
        for (int i = 0; i < std::max(n, m); ++i)
            order.push_back(i);
        for (int i = std::max(n, m) - 1; i >= 0; --i)
            order.push_back(i);
        // Steps of 37 jump about the list, and the modulus lets the index pass the end by up to 2.
        // With 120 families and children it is 123, which shares no factor with 37, so 200 steps
        // reach every index from 0 to 122.
        for (int i = 0; i < 200; ++i)
            order.push_back((i * 37) % (std::max(n, m) + 3));
        for (int i : order) {
            EXPECT_EQ(h->GetFamilyLine(i), i < n ? lines[size_t(i)] : nullptr) << i;
            // FindFamily and not GetFamily, which would create a missing record and so change the
            // data under comparison.
            EXPECT_EQ(h->FindFamily(i),
                      i < n ? AllData->GetRecord(QStringLiteral("FAM"), lines[size_t(i)]->GetValue()) : nullptr) << i;
            EXPECT_EQ(h->GetChild(i), i < m ? children[size_t(i)] : nullptr) << i;
        }
    };
    // This first run leaves the searches standing somewhere in the lines before the first change
    // is made.
    check("nothing");
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The changes build on one another and are not undone, so each one meets the lines as the
    // earlier ones left them.
    const Change changes[] = {
        {"a family line deleted", [&] { h->Data->DeleteChildAt(h->Data->IndexOfChild(familyLines()[60])); }},
        {"a family line exchanged with an occupation",
         [&] { familyLines()[5]->SwapPositionWith(h->Data->FindChildWithValue(u"OCCU", u"Beruf 110")); }},
        {"a family line naming another family", [&] { familyLines()[30]->SetValue(families[1]->GetXrefId()); }},
        {"an occupation retagged as a family line",
         [&] {
             // This occupation stands between the lines of families 50 and 51, so retagging it
             // puts a new family line in the middle and shifts all later positions. The value must
             // follow before the next check, as "Beruf 50" names no family.
             TMyData* occu = h->Data->FindChildWithValue(u"OCCU", u"Beruf 50");
             occu->SetTag(QStringLiteral("FAMS"));
             occu->SetValue(families[2]->GetXrefId());
         }},
        {"a child added to an early family", [&] { families[3]->AddChildByPath(u"CHIL", Make("Neu")->XrefId); }},
        {"a family record deleted", [&] { AllData->DeleteRecord(QStringLiteral("FAM"), families[10]->GetXrefId()); }},
        {"a family line added", [&] { h->AddChildByPath(u"FAMS", families[7]->GetXrefId()); }},
        {"the lines moved",
         [&] { h->Data->MoveChildrenToPlaces({0, 1, 2}, {2, 0, 1}); }},
    };
    for (const Change& c : changes) {
        c.make();
        check(c.name);
    }
}

}  // namespace
}  // namespace wzk::test
