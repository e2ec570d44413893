// Linking relatives: after every operation of a sequence both halves of
// every link are present, and families disappear exactly where the rules
// say (a family left with both partners or one partner stays; one left with
// a lone partner after a parent was taken away goes).

#include "PersonFixture.h"

#include <functional>

namespace wzk::test {
namespace {

class FamilyLinks : public PersonTest {};

TEST_F(FamilyLinks, EveryLinkingOperationKeepsBothHalvesOfEveryLink)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TPerson* c = Make("C");
    TPerson* p = Make("P", 1);
    TPerson* q = Make("Q", 2);
    TPerson* k = Make("K");
    int spouseIndex = -1;

    struct Row {
        const char* what;
        std::function<bool()> act;  // its result, where the operation has one
        bool result;
        QStringList families;
    };
    const std::vector<Row> rows = {
        {"parents of C", [&] { return AllData->SetParents(h, w, c) != nullptr; }, true, {"H+W:C"}},
        {"SetFather P: H and W keep their family",
         [&] { c->SetFather(p); return c->GetFather() == p && c->GetMother() == w; }, true,
         {"H+W:", "P+W:C"}},
        {"SetMother null: C joins P's family without partner",
         [&] { c->SetMother(nullptr); return c->GetFather() == p && !c->GetMother(); }, true,
         {"H+W:", "P+-:C", "P+W:"}},
        {"SetMother Q: P's lone family keeps its partner",
         [&] { c->SetMother(q); return c->GetMother() == q; }, true,
         {"H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"RemoveFather: C moves to Q's family without partner",
         [&] { c->RemoveFather(); return !c->GetFather() && c->GetMother() == q && !p->ChildList.contains(c); },
         true, {"-+Q:C", "H+W:", "P+-:", "P+Q:", "P+W:"}},
        {"LinkChild by P: Q's lone family is left empty and goes",
         [&] { return p->LinkChild(c) && c->GetFather() == p && c->GetMother() == q; }, true,
         {"H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"LinkChild by P again is refused", [&] { return p->LinkChild(c); }, false,
         {"H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"RemoveChildAt on a CHIL naming nobody",
         [&] {
             p->GetFamily(0)->AddChildByPath(u"CHIL", "@I99@");  // P's first family is P+W
             p->RemoveChildAt(0);
             return p->ChildCount() == 1;
         },
         true, {"H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"SetSpouse with a new partner",
         [&] {
             spouseIndex = h->FamilyCount();
             return h->SetSpouse(spouseIndex, q);
         },
         true, {"H+Q:", "H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"SetSpouse replacing the partner leaves Q no FAMS line",
         [&] { return h->SetSpouse(spouseIndex, w) && q->FamilyCount() == 1; }, true,
         {"H+W:", "H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"SetSpouse with null deletes the family and reports it", [&] { return h->SetSpouse(spouseIndex, nullptr); },
         true, {"H+W:", "P+-:", "P+Q:C", "P+W:"}},
        {"DeleteFamily", [&] { return w->DeleteFamily(0); }, true, {"P+-:", "P+Q:C", "P+W:"}},
        {"SetParents of a new child", [&] { return AllData->SetParents(h, w, k) != nullptr; }, true,
         {"H+W:K", "P+-:", "P+Q:C", "P+W:"}},
        {"SetParents moves C; Q's interim family goes again",
         [&] { return AllData->SetParents(h, w, c) != nullptr && c->ParentFamilyCount() == 1; }, true,
         {"H+W:K,C", "P+-:", "P+Q:", "P+W:"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.act(), row.result);
        EXPECT_EQ(LinkProblems(), QStringList());
        EXPECT_EQ(Families(), row.families);
    }
}

TEST_F(FamilyLinks, RemovingAParentDeletesTheFamilyOnlyWhenAsked)
{
    for (bool deleteEmpty : {true, false}) {
        SCOPED_TRACE(deleteEmpty);
        TPerson* father = Make("F", 1);
        TPerson* child = Make("C");
        AllData->SetParents(father, nullptr, child);
        child->RemoveFather(deleteEmpty);
        EXPECT_EQ(child->ParentFamilyCount(), 0);
        EXPECT_EQ(Families(), deleteEmpty ? QStringList() : QStringList({"F+-:"}));
        EXPECT_EQ(LinkProblems(), QStringList());
        // The former father's cached children follow, so he can link the child again.
        EXPECT_TRUE(father->LinkChild(child));
        EXPECT_EQ(child->GetFather(), father);
        ClearAllData();
    }
}

TEST_F(FamilyLinks, LinkChildTakesTheRoleTheSexGives)
{
    struct Case {
        const char* what;
        int sex;
        bool childHasFather;
        const char* expected;
    };
    const Case cases[] = {
        {"a man beside the mother", 1, true, "X+M:C"},
        {"a woman beside the father", 2, true, "F+X:C"},
        {"unknown sex, child without father", 3, false, "X+M:C"},
        {"unknown sex, child with father", 3, true, "F+X:C"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        TPerson* f = t.childHasFather ? Make("F", 1) : nullptr;
        TPerson* m = Make("M", 2);
        TPerson* c = Make("C");
        TPerson* x = Make("X", t.sex);
        AllData->SetParents(f, m, c);
        EXPECT_TRUE(x->LinkChild(c));
        EXPECT_TRUE(Families().contains(QString::fromUtf8(t.expected))) << Families().join(u' ').toStdString();
        EXPECT_EQ(LinkProblems(), QStringList());
        ClearAllData();
    }
}

TEST_F(FamilyLinks, ChildrenRemovedFromAFamilyCanBeLinkedAgain)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TPerson* c = Make("C");
    TMyData* family = AllData->SetParents(h, w, c);
    EXPECT_TRUE(h->RemoveChildFromFamily(family, c));
    EXPECT_EQ(Families(), QStringList({"H+W:"}));  // the family stays
    EXPECT_EQ(c->ParentFamilyCount(), 0);
    EXPECT_FALSE(w->ChildList.contains(c));
    // Linked again, the child keeps its other parent: none is left.
    EXPECT_TRUE(h->LinkChild(c));
    EXPECT_EQ(Families(), QStringList({"H+-:C", "H+W:"}));
    EXPECT_EQ(LinkProblems(), QStringList());

    // A step-child (listed in H's family, but its parent family proper is
    // another) is left alone.
    TPerson* step = Make("S");
    TPerson* other = Make("O", 1);
    AllData->SetParents(other, w, step);
    family->AddChildByPath(u"CHIL", step->XrefId);
    step->AddChildByPath(u"FAMC", family->GetXrefId());
    const QStringList before = Families();
    ASSERT_GE(h->ChildIndex(step), 0);
    h->RemoveChildAt(h->ChildIndex(step));
    EXPECT_EQ(Families(), before);
    EXPECT_EQ(LinkProblems(), QStringList());
}

// Children made the children of two persons one by one: the parents'
// cached children are what a rebuild from the families gives after every
// step, whether the new child's family is a person's last one (its line is
// appended), an earlier one (the list is made again), a family without
// partner, or the child came from other parents.
TEST_F(FamilyLinks, ChildrenAddedOneByOneKeepTheCachedChildrenInFamilyOrder)
{
    TPerson* f = Make("F", 1);
    TPerson* m1 = Make("M1", 2);
    TPerson* m2 = Make("M2", 2);
    const QList<TPerson*> parents{f, m1, m2};
    const auto cacheIsRebuilt = [&] {
        for (TPerson* p : parents) {
            const QList<TPerson*> kept = p->ChildList;
            p->RebuildChildList();
            if (kept != p->ChildList)
                return false;
        }
        return true;
    };
    TPerson* moved = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList families;
    };
    const std::vector<Step> steps = {
        {"F and M1", [&] { AllData->SetParents(f, m1, Make("A")); }, {"F+M1:A"}},
        {"F and M2, F's last family", [&] { AllData->SetParents(f, m2, Make("B")); }, {"F+M1:A", "F+M2:B"}},
        {"F and M2 again", [&] { AllData->SetParents(f, m2, moved = Make("C")); }, {"F+M1:A", "F+M2:B,C"}},
        // F's first family: its children come before M2's in F's list
        {"F and M1, an earlier family", [&] { AllData->SetParents(f, m1, Make("D")); }, {"F+M1:A,D", "F+M2:B,C"}},
        {"F alone", [&] { AllData->SetParents(f, nullptr, Make("E")); }, {"F+-:E", "F+M1:A,D", "F+M2:B,C"}},
        {"M1 alone", [&] { AllData->SetParents(nullptr, m1, Make("G")); },
         {"-+M1:G", "F+-:E", "F+M1:A,D", "F+M2:B,C"}},
        {"a child of F and M2 moved to F and M1", [&] { AllData->SetParents(f, m1, moved); },
         {"-+M1:G", "F+-:E", "F+M1:A,D,C", "F+M2:B"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Families(), step.families);
        EXPECT_TRUE(cacheIsRebuilt());
        EXPECT_EQ(LinkProblems(), QStringList());
    }
    EXPECT_EQ(f->ChildList.size(), 5);  // A, D and C; B; E
}

TEST_F(FamilyLinks, MarriageDataKeepsTheYRule)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    ASSERT_TRUE(h->SetSpouse(0, w));
    TMyData* family = h->GetFamily(0);
    h->SetMarriageDate(0, QString());  // nothing to set: no MARR line made
    EXPECT_EQ(family->FindChild(u"MARR"), nullptr);
    family->SetValueByPath(u"MARR", "Y");
    h->SetMarriagePlace(0, "Berlin");
    EXPECT_EQ(family->GetValueByPath(u"MARR"), "");
    EXPECT_EQ(h->GetMarriagePlace(0), "Berlin");
    delete family->FindChild(u"MARR")->FindChild(u"PLAC");
    h->SetMarriageDate(0, QString());
    EXPECT_EQ(family->GetValueByPath(u"MARR"), "Y");
    EXPECT_TRUE(h->IsFamilyMarriage(0));
    EXPECT_TRUE(h->IsMarriedTo(w));
    EXPECT_EQ(h->MarriageCount(), 1);

    EXPECT_FALSE(h->IsFamilyDivorced(0));
    family->ForcePath(u"DIV");
    EXPECT_FALSE(h->IsFamilyDivorced(0));  // no value, no content
    family->FindChild(u"DIV")->SetValue("Y");
    EXPECT_TRUE(h->IsFamilyDivorced(0));
    EXPECT_TRUE(h->IsDivorcedFrom(w));
    // "N" says the couple is not divorced, in any case; every other value
    // or a dated line is a divorce.
    for (const auto& [value, divorced] : {std::pair{"N", false}, std::pair{"n", false}, std::pair{"No", true},
                                          std::pair{"Y", true}, std::pair{"1930", true}}) {
        family->FindChild(u"DIV")->SetValue(QString::fromLatin1(value));
        EXPECT_EQ(h->IsFamilyDivorced(0), divorced) << value;
        EXPECT_EQ(h->IsDivorcedFrom(w), divorced) << value;
    }
    family->FindChild(u"DIV")->SetValue(QString());
    family->SetValueByPath(u"DIV.DATE", "1930");
    EXPECT_TRUE(h->IsFamilyDivorced(0));
}

TEST_F(FamilyLinks, FamilySortDateFallsBackToTheFirstDatedChild)
{
    TPerson* h = Make("H", 1);
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    AllData->SetParents(h, nullptr, a);
    AllData->SetParents(h, nullptr, b);
    b->SetBirthDate("1850");
    EXPECT_EQ(h->GetFamilySortDate(0), "1850");
    h->GetFamily(0)->SetValueByPath(u"DIV.DATE", "1849");
    EXPECT_EQ(h->GetFamilySortDate(0), "1849");
    h->SetMarriageDate(0, "1840");
    EXPECT_EQ(h->GetFamilySortDate(0), "1840");
}

TEST_F(FamilyLinks, NameLineFollowsTheFatherUnlessTheChildCarriesTheMothersName)
{
    struct Case {
        const char* child;
        const char* mother;
        bool married;
        bool fatherLine;
    };
    const Case cases[] = {
        {"Berg", "Stein", true, true},
        {"Stein", "Stein", true, false},   // the mother's surname, not the father's
        {"Holm", "Stein", false, false},   // parents not married
        {"Holm", "Stein", true, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.child);
        TPerson* f = Make("F", 1, "Berg");
        TPerson* m = Make("M", 2, QString::fromUtf8(t.mother));
        TPerson* c = Make("C", 0, QString::fromUtf8(t.child));
        AllData->SetParents(f, m, c);
        if (t.married)
            f->SetMarriageDate(0, "1850");
        EXPECT_EQ(f->IsNameLineParentOf(c), t.fatherLine);
        EXPECT_EQ(m->IsNameLineParentOf(c), !t.fatherLine);
        ClearAllData();
    }
}

}  // namespace
}  // namespace wzk::test
