// Linking relatives from the person editor: each operation on a small
// family, with the dialogs answered by a script; afterwards every link has
// its other half and the data comes back the same from a GEDCOM file.

#include "GedcomRoundTrip.h"
#include "PersonFixture.h"
#include "ScriptedUi.h"

#include "base/Clock.h"
#include "core/RelativeLinks.h"
#include "dates/DateKeywords.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "services/UiService.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {
namespace {

// The dialogs of the linking operations, answered from fields; each call
// is recorded.
class ScriptedDialogs final : public IRelativeDialogs {
public:
    // New person: the names and sex typed; cancelled when newSex is 0.
    QString surname, given;
    // Men are made with 1 and women with 2 in these tests, and one test below uses 3 for an
    // unknown sex. A row that adds a woman has to set this itself, as the default makes a man.
    int newSex = 1;
    // Candidates: take the entry with this index, or answer with `answer`.
    int take = -1;
    // With take at -1 this default declines the proposals and lets the operation make the person
    // typed. A row that wants an existing person sets take to the index of the proposal.
    int answer = caNewPerson;
    // Both callbacks get the choice by reference and run before it is recorded, so parentChoices
    // and childChoices hold the selection as the user left it. Without a callback that is the
    // preselection of the operation.
    std::function<void(TParentsChoice&)> parents;  // null: OK as preselected
    bool parentsOk = true;
    std::function<void(TChildrenChoice&)> children;
    bool childrenOk = true;

    QList<TNewPersonQuestion> questions;
    QStringList proposedSurnames;  // what the operation proposed
    QList<TCandidateChoice> candidates;
    QList<TParentsChoice> parentChoices;
    QList<TChildrenChoice> childChoices;

    // NewPersonSurname carries text both ways: on entry it holds the operation's proposal, on
    // return the typed name, so the proposal is copied before it is overwritten. A cancelled
    // question leaves the names and the sex as they were but still counts in questions.
    bool AskNewPerson(const TNewPersonQuestion& q, int& sex) override
    {
        questions << q;
        proposedSurnames << NewPersonSurname;
        if (newSex == 0)
            return false;
        NewPersonSurname = surname;
        NewPersonGivenNames = given;
        sex = newSex;
        return true;
    }
    // The choice is recorded first, so a test can check what was offered even when nothing is
    // taken. The chosen person is written only on the take path; otherwise the caller's value
    // stays.
    int ChooseCandidate(const TCandidateChoice& choice, TPerson*& chosen) override
    {
        candidates << choice;
        if (take >= 0) {
            chosen = choice.Proposals.value(take).Person;
            return caTake;
        }
        return answer;
    }
    bool ChooseParents(TParentsChoice& choice) override
    {
        if (parents)
            parents(choice);
        parentChoices << choice;
        return parentsOk;
    }
    bool ChooseChildren(TChildrenChoice& choice) override
    {
        if (children)
            children(choice);
        childChoices << choice;
        return childrenOk;
    }
};

class RelativeLinks : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        // With the clock held still, a time stamp taken while linking or writing has the same
        // value on every run.
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        SetRelativeDialogs(&dialogs);
    }
    void TearDown() override
    {
        // The address registered in SetUp is that of a member, which dies with the fixture, so it
        // is withdrawn here.
        SetRelativeDialogs(nullptr);
        ClearFixedNow();
        PersonTest::TearDown();
    }

    static QStringList Dump() { return DumpWithoutHeader(); }

    // Written as GEDCOM and read again, the data is what was held.
    void ExpectRoundTrip()
    {
        // The dump is taken first because the import replaces the data in memory; person and
        // family pointers from before it must not be used afterwards. A failing ASSERT leaves just
        // this helper, so the caller's loop goes on.
        const QStringList held = Dump();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("links.ged"));
        ASSERT_TRUE(WriteGedcomFile(path, true, true));
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
        RunAfterReadSteps(gimOpen);
        EXPECT_EQ(Dump(), held);
        EXPECT_EQ(LinkProblems(), QStringList());
    }

    // A missing family gives a text of its own, so a comparison fails with a readable message
    // instead of following a null pointer, and the case stays distinct from a family whose value
    // is empty.
    static QString Value(const TMyData* family, const char16_t* path)
    {
        return family ? family->GetValueByPath(QStringView(path)) : QStringLiteral("<no family>");
    }

    ScriptedDialogs dialogs;
    TRelativeLinker linker;
};

// The operations return the person that was linked, or the person they were started from when they
// are refused or cancelled. That is why a row tests for success by comparing the result with the
// starting person.
TEST_F(RelativeLinks, EachLinkingOperationKeepsEveryLinkAndSurvivesAFile)
{
    struct Row {
        const char* what;
        // Builds the family, answers the dialogs and runs the operation;
        // checks what the operation itself tells.
        std::function<void()> run;
        // Written as father+mother:children, with - for a missing partner and the children in the
        // order of the family. "-+Maria:Paul" is a mother alone with one child, "Hugo+-:" a man
        // alone without children. The whole list is compared, so a leftover family fails the row.
        QStringList families;
        QStringList messages;  // keys of the boxes shown
    };
    const std::vector<Row> rows = {
        {"a new father for a child whose mother has a family of her own: her family merges into the couple's",
         [&] {
             TPerson* m = Make("Maria", 2, "Weber");
             TPerson* p = Make("Paul", 1, "Weber");
             TPerson* q = Make("Quirin", 1, "Weber");
             TMyData* own = AllData->SetParents(nullptr, m, p);
             AllData->SetParents(nullptr, m, q);
             // This residence marks the mother's own family. Finding Ulm in Paul's parent family
             // at the end proves that the content was carried along when the father came in.
             own->AddChildByPath(u"RESI.PLAC", "Ulm");
             linker.Current = p;
             dialogs.surname = "Weber";
             dialogs.given = "Ernst";
             TestUi().answersByKey["AreTheyMarried"] = IDYES;
             TPerson* n = linker.AddParent(p, npmFather);
             ASSERT_NE(n, p);
             EXPECT_EQ(n->GetGivenNames(), "Ernst");
             EXPECT_EQ(n->GetSex(), 1);
             EXPECT_EQ(p->GetFather(), n);
             EXPECT_EQ(dialogs.questions.value(0).SexPreset, 1);
             EXPECT_TRUE(dialogs.candidates.isEmpty());  // no man of that name: made at once
             // Quirin could stay behind: he is offered, Paul is fixed.
             ASSERT_EQ(dialogs.childChoices.size(), 1);
             const auto& kids = dialogs.childChoices[0].Children;
             ASSERT_EQ(kids.size(), 2);
             EXPECT_FALSE(kids[0].Enabled);
             EXPECT_TRUE(kids[1].Enabled);
             EXPECT_EQ(Value(p->GetParentFamily(), u"RESI.PLAC"), "Ulm");
             EXPECT_EQ(Value(p->GetParentFamily(), u"MARR"), "Y");
             EXPECT_TRUE(p->Modified);
         },
         {"Ernst+Maria:Paul,Quirin"},
         {"AreTheyMarried"}},
        {"an existing man as father who has a family with the mother: the two families become one",
         [&] {
             TPerson* h = Make("Hans", 1, "Weber");
             TPerson* m = Make("Maria", 2, "Weber");
             TPerson* k = Make("Karl", 1, "Weber");
             TPerson* p = Make("Paul", 1, "Weber");
             Make("Hanna", 2, "Weber");  // a woman of the name is no candidate for a father
             AllData->SetParents(nullptr, m, p);
             TMyData* couple = AllData->SetParents(h, m, k);
             // The date marks the couple's family: Paul starts in a family with Maria alone and
             // must end up in the one dated 1900. The couple has a MARR already, and the row
             // expects no AreTheyMarried box.
             couple->AddChildByPath(u"MARR.DATE", "1900");
             linker.Current = p;
             // Beginnings are enough for a match, in either case of letters. Of the people named
             // Weber, Hans and Hanna begin with "ha", and the sex leaves Hans as the single
             // proposal, index 0.
             dialogs.surname = "web";
             dialogs.given = "ha";
             dialogs.take = 0;
             EXPECT_EQ(linker.AddParent(p, npmFather), h);
             ASSERT_EQ(dialogs.candidates.size(), 1);
             ASSERT_EQ(dialogs.candidates[0].Proposals.size(), 1);
             EXPECT_EQ(dialogs.candidates[0].Proposals[0].Person, h);
             EXPECT_EQ(dialogs.candidates[0].Label, "web, ha");
             // Karl is in the couple's family already: nothing to choose.
             EXPECT_TRUE(dialogs.childChoices.isEmpty());
             EXPECT_EQ(p->GetFather(), h);
             EXPECT_EQ(Value(p->GetParentFamily(), u"MARR.DATE"), "1900");
         },
         {"Hans+Maria:Paul,Karl"},
         {}},
        {"a second mother is refused without a question",
         [&] {
             TPerson* m = Make("Maria", 2);
             TPerson* p = Make("Paul", 1);
             AllData->SetParents(nullptr, m, p);
             linker.Current = p;
             EXPECT_EQ(linker.AddParent(p, npmMother), p);
             EXPECT_TRUE(dialogs.questions.isEmpty());
             EXPECT_EQ(p->GetMother(), m);
         },
         {"-+Maria:Paul"},
         {}},
        {"a woman with two children of her own gets a new husband: her family of the children is reused",
         [&] {
             TPerson* w = Make("Wilma", 2, "Roth");
             TPerson* a = Make("Anna", 2, "Roth");
             TPerson* b = Make("Bert", 1, "Roth");
             AllData->SetParents(nullptr, w, a);
             AllData->SetParents(nullptr, w, b);
             linker.Current = w;
             dialogs.surname = "Blau";
             dialogs.given = "Otto";
             TestUi().answersByKey["AreTheyMarried"] = IDYES;
             TPerson* n = linker.LinkPartnership(w, -1);
             ASSERT_NE(n, w);
             EXPECT_EQ(dialogs.questions.value(0).SexPreset, 1);
             ASSERT_EQ(dialogs.childChoices.size(), 1);
             EXPECT_TRUE(dialogs.childChoices[0].CommonChildrenMode);
             EXPECT_EQ(dialogs.childChoices[0].Children.size(), 2);
             // Still one family: Otto took the free partner place beside Wilma instead of getting
             // a second record, and so both children have him as their father.
             EXPECT_EQ(w->FamilyCount(), 1);
             EXPECT_EQ(a->GetFather(), n);
         },
         {"Otto+Wilma:Anna,Bert"},
         {"AreTheyMarried"}},
        {"a partner who already has children: his children become common children; \"AreTheyMarried\" No",
         [&] {
             TPerson* w = Make("Wilma", 2, "Roth");
             TPerson* h = Make("Hugo", 1, "Blau");
             TPerson* x = Make("Xaver", 1, "Blau");
             TPerson* z = Make("Zora", 2, "Grau");
             TPerson* y = Make("Yvo", 1, "Blau");
             // Xaver has no mother yet, so Wilma can become his. Yvo has Zora, and a second mother
             // cannot be linked, so his entry has to be both unticked and locked.
             AllData->SetParents(h, nullptr, x);
             AllData->SetParents(h, z, y);  // another mother: stays where it is
             linker.Current = w;
             dialogs.surname = "Blau";
             dialogs.given = "Hu";
             dialogs.take = 0;
             TestUi().answersByKey["AreTheyMarried"] = IDNO;
             EXPECT_EQ(linker.LinkPartnership(w, -1), h);
             ASSERT_EQ(dialogs.childChoices.size(), 1);
             const auto& kids = dialogs.childChoices[0].Children;
             ASSERT_EQ(kids.size(), 2);
             EXPECT_TRUE(kids[0].Enabled && kids[0].Checked);   // Xaver
             EXPECT_FALSE(kids[1].Enabled || kids[1].Checked);  // Yvo
             TMyData* f = w->GetFamily(0);
             // The answer No is kept in the family as these two values, and no MARR line is made.
             // The end of the row shows that a couple in this state is not asked again.
             EXPECT_EQ(Value(f, u"_STAT"), "NOT MARRIED");
             EXPECT_EQ(Value(f, u"_MARR"), "N");
             EXPECT_EQ(f->FindChild(u"MARR"), nullptr);
             EXPECT_EQ(x->GetMother(), w);
             EXPECT_EQ(y->GetMother(), z);
             // A later link of the same couple asks no more.
             TestUi().Reset();
             // The reset also drops the keys of the boxes shown so far. The message list of this
             // row is therefore empty although AreTheyMarried was answered above.
             dialogs.surname = "Blau";
             dialogs.given = "Neu";
             dialogs.take = -1;
             TPerson* c = linker.AddChild(w, h, 1);
             ASSERT_NE(c, w);
             EXPECT_EQ(c->GetParentFamily(), f);
             EXPECT_FALSE(TestUi().Keys().contains("AreTheyMarried"));
         },
         // His family of Xaver alone keeps him as its partner (a family with
         // one partner stays).
         {"Hugo+-:", "Hugo+Wilma:Xaver,Neu", "Hugo+Zora:Yvo"},
         {}},
        {"a child added to a partnership: the father's surname is proposed, the couple preselected",
         [&] {
             TPerson* h = Make("Hans", 1, "Weber");
             TPerson* w = Make("Wilma", 2, "Roth");
             ASSERT_TRUE(h->SetSpouse(0, w));
             TMyData* f = h->GetFamily(0);
             // Both lines are put in by hand so that linking a child has something to clear: a
             // count of 0 children would contradict the CHIL line that Dora brings.
             f->AddChildByPath(u"NCHI", "0");
             f->AddChildByPath(u"_NONE", "");
             linker.Current = h;
             dialogs.surname = "Weber";
             dialogs.given = "Dora";
             dialogs.newSex = 2;
             TPerson* c = linker.AddChild(h, w, 2);
             ASSERT_NE(c, h);
             ASSERT_EQ(dialogs.parentChoices.size(), 1);
             // Father and Mother are indexes into the entry lists. Reading them through value()
             // turns an index outside the list into a default entry, so a wrong preselection fails
             // the comparison instead of reading past the end.
             const TParentsChoice& pc = dialogs.parentChoices[0];
             EXPECT_EQ(pc.RequiredPerson, h);
             EXPECT_EQ(pc.Fathers.value(pc.Father).Person, h);
             EXPECT_EQ(pc.Mothers.value(pc.Mother).Person, w);
             EXPECT_EQ(NewPersonSurname, "Weber");
             EXPECT_EQ(f->FindChild(u"NCHI"), nullptr);
             EXPECT_EQ(f->FindChild(u"_NONE"), nullptr);
             EXPECT_EQ(c->GetSex(), 2);
         },
         {"Hans+Wilma:Dora"},
         {}},
        {"a sibling added to a person without parents: one family without partners holds both",
         [&] {
             TPerson* p = Make("Paul", 1, "Weber");
             linker.Current = p;
             TestUi().answersByKey["AddParentsBefore"] = IDYES;
             dialogs.surname = "Weber";
             dialogs.given = "Susi";
             dialogs.newSex = 2;
             TPerson* s = linker.AddSibling(p, 2);
             ASSERT_NE(s, p);
             ASSERT_EQ(dialogs.parentChoices.size(), 1);
             EXPECT_EQ(dialogs.parentChoices[0].Fathers.size(), 1);  // only "no father"
             // The sibling index does not count the person asked: Susi is the second child of the
             // family but sibling number 0 of Paul.
             EXPECT_EQ(p->SiblingIndex(s), 0);
         },
         {"-+-:Paul,Susi"},
         {"AddParentsBefore"}},
        {"a sibling whose parents the user leaves out links nothing and reports nothing",
         [&] {
             TPerson* h = Make("Hans", 1, "Weber");
             TPerson* p = Make("Paul", 1, "Weber");
             AllData->SetParents(h, nullptr, p);
             linker.Current = p;
             TestUi().answersByKey["AddParentsBefore"] = IDYES;
             dialogs.surname = "Weber";
             dialogs.given = "Susi";
             // The last entry of each list is the one for no parent, so size - 1 selects it; in a
             // list of two that is index 1. In the row above, leaving out both parents still made
             // a family, because Paul had none. Here he has a father, whom Susi would not share,
             // and the operation is undone.
             dialogs.parents = [](TParentsChoice& c) {
                 c.Father = int(c.Fathers.size()) - 1;
                 c.Mother = int(c.Mothers.size()) - 1;
             };
             EXPECT_EQ(linker.AddSibling(p, 2), p);
             EXPECT_EQ(AllData->PersonCount(), 2);  // the new sibling went again
         },
         {"Hans+-:Paul"},
         {"AddParentsBefore"}},
        {"an existing sibling with parents gives them to a person in a family without partners",
         [&] {
             TPerson* h = Make("Hans", 1, "Weber");
             TPerson* w = Make("Wilma", 2, "Weber");
             TPerson* s = Make("Susi", 2, "Weber");
             TPerson* p = Make("Paul", 1, "Weber");
             AllData->SetParents(h, w, s);
             // The family is built by hand with both halves of the link, CHIL in the family and
             // FAMC in the person, but with no partner line. It must be gone afterwards: the
             // expected list holds just the family of Hans and Wilma.
             TMyData* bare = AllData->CreateRecord("FAM");
             bare->AddChildByPath(u"CHIL", p->XrefId);
             p->AddChildByPath(u"FAMC", bare->GetXrefId());
             linker.Current = p;
             TestUi().answersByKey["AddParentsBefore"] = IDYES;
             dialogs.surname = "Weber";
             dialogs.given = "Su";
             dialogs.newSex = 2;
             dialogs.take = 0;
             EXPECT_EQ(linker.AddSibling(p, 2), s);
             EXPECT_EQ(p->GetFather(), h);
             EXPECT_EQ(p->GetMother(), w);
         },
         {"Hans+Wilma:Susi,Paul"},
         {"AddParentsBefore"}},
        {"a child link removed: the family stays with the other child",
         [&] {
             TPerson* h = Make("Hans", 1);
             TPerson* w = Make("Wilma", 2);
             TPerson* a = Make("Anna", 2);
             TPerson* b = Make("Bert", 1);
             AllData->SetParents(h, w, a);
             AllData->SetParents(h, w, b);
             linker.Current = h;
             TestUi().answersByKey["RemoveLink2"] = IDYES;
             // No person is passed, so the call works on linker.Current, which is Hans. The first
             // child goes, and the check on Anna's parent families shows that her half of the link
             // went too.
             EXPECT_TRUE(linker.RemoveChildLink(0, 0));
             EXPECT_EQ(a->ParentFamilyCount(), 0);
             EXPECT_EQ(h->ChildCount(), 1);
         },
         {"Hans+Wilma:Bert"},
         {"RemoveLink2"}},
        {"partner and child orders: moving swaps the lines, at the ends nothing moves",
         [&] {
             TPerson* h = Make("Hans", 1);
             TPerson* w1 = Make("Erna", 2);
             TPerson* w2 = Make("Frida", 2);
             TPerson* a = Make("Anna", 2);
             TPerson* b = Make("Bert", 1);
             AllData->SetParents(h, w1, a);
             AllData->SetParents(h, w1, b);
             ASSERT_TRUE(h->SetSpouse(1, w2));
             linker.Current = h;
             // Partner 0 cannot move up and partner 1 of two cannot move down; both calls return
             // false and leave the order alone, so the third call still finds Frida at index 1.
             EXPECT_FALSE(linker.MovePartner(h, 0, -1));
             EXPECT_FALSE(linker.MovePartner(h, 1, +1));
             EXPECT_TRUE(linker.MovePartner(h, 1, -1));
             EXPECT_EQ(h->GetSpouse(0), w2);
             EXPECT_EQ(w1->GetSpouse(0), h);  // the partner's own order is not touched
             // Frida is partner 0 after the swap, so index 1 is now Erna's family, the one with
             // the children. Moving its child 0 down puts Bert before Anna. Frida's family has no
             // children, which makes Bert the first child of Hans as a whole.
             TMyData* f = h->GetFamily(1);
             EXPECT_FALSE(linker.MoveChild(f, 1, +1));
             EXPECT_FALSE(linker.MoveChild(f, 0, -1));
             EXPECT_TRUE(linker.MoveChild(f, 0, +1));
             EXPECT_EQ(GetFamilyChild(f, 0), b);
             EXPECT_EQ(h->GetChild(0), b);
         },
         {"Hans+Erna:Bert,Anna", "Hans+Frida:"},
         {}},
        {"a partner link removed: a family with children stays when the user says No",
         [&] {
             TPerson* h = Make("Hans", 1);
             TPerson* w = Make("Wilma", 2);
             TPerson* a = Make("Anna", 2);
             TMyData* f = AllData->SetParents(h, w, a);
             // A MARR with a line below it counts as content, and the row expects the question
             // about the partner events. A bare MARR "Y" goes without that question, as a later
             // test shows.
             f->AddChildByPath(u"MARR.TYPE", "civil");
             f->AddChildByPath(u"_STAT", "NOT MARRIED");
             linker.Current = h;
             TestUi().answersByKey["RemoveLink2"] = IDYES;
             TestUi().answersByKey["DeleteAlsoExistingPartnerEvents"] = IDNO;
             EXPECT_TRUE(linker.RemovePartnerLink(0));
             EXPECT_EQ(h->GetSpouse(0), nullptr);
             EXPECT_EQ(f->FindChild(u"MARR"), nullptr);
             EXPECT_EQ(f->FindChild(u"_STAT"), nullptr);
             // Wilma keeps no reference to the family she was taken out of, while the family
             // itself stays with Hans and Anna.
             EXPECT_EQ(w->FamilyCount(), 0);
         },
         {"Hans+-:Anna"},
         {"RemoveLink2", "DeleteAlsoExistingPartnerEvents"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The assignment resets the fields in place, so the address given to SetRelativeDialogs in
        // SetUp stays valid. The linker is not reset: each row has to set linker.Current itself,
        // as the person of the row before is gone.
        dialogs = ScriptedDialogs();
        TestUi().Reset();
        row.run();
        // The keys are read before the round trip, whose import may show boxes of its own.
        const QStringList messages = TestUi().Keys();
        EXPECT_EQ(LinkProblems(), QStringList());
        EXPECT_EQ(Families(), row.families);
        EXPECT_EQ(messages, row.messages);
        ExpectRoundTrip();
        // The rows reuse names such as Hans and Weber, so people left from one row would turn up
        // as candidates or extra families in the next.
        ClearAllData();
    }
}

TEST_F(RelativeLinks, CancellingADialogAfterTheNewPersonWasMadeLeavesNothingBehind)
{
    TPerson* h = Make("Hans", 1, "Weber");
    linker.Current = h;
    TestUi().answersByKey["AddPartnerBefore"] = IDYES;
    dialogs.surname = "Weber";
    dialogs.given = "Kind";
    // The parents dialog comes after the new person has been made. Cancelling it has to take that
    // person out again, which the count of 1 below checks.
    dialogs.parentsOk = false;
    const QStringList before = Dump();
    EXPECT_EQ(linker.AddChild(h, nullptr, 1), h);
    EXPECT_EQ(AllData->PersonCount(), 1);
    EXPECT_EQ(Families(), QStringList());
    // Cancelling the first question changes nothing at all.
    dialogs.newSex = 0;
    // A newSex of 0 makes the script cancel the very first question, before a person exists, so
    // here there is nothing to undo.
    EXPECT_EQ(linker.AddParent(h, npmMother), h);
    EXPECT_EQ(AllData->PersonCount(), 1);
}

TEST_F(RelativeLinks, TheParentChoiceRefusesEqualParentsAndAMissingRequiredPerson)
{
    TPerson* a = Make("A", 1);
    TPerson* b = Make("B", 2);
    TParentsChoice c;
    // An entry with a null person means that this parent is left out. The man A is also listed
    // among the mothers, so that the same person can be selected on both sides.
    c.Fathers = {TPersonEntry{"A", a}, TPersonEntry{"[no father]", nullptr}};
    c.Mothers = {TPersonEntry{"A", a}, TPersonEntry{"B", b}, TPersonEntry{"[no mother]", nullptr}};
    c.Father = 0;
    c.Mother = 0;
    EXPECT_EQ(ParentsChoiceRefusal(c), "ParentsMustDiffer");
    c.Mother = 1;
    EXPECT_EQ(ParentsChoiceRefusal(c), "");
    // A is now required, but the father is the empty entry and the mother is B, so the choice is
    // refused. Selecting A as mother next satisfies it: the required person may stand on either
    // side, and an empty father is allowed.
    c.RequiredPerson = a;
    c.Father = 1;
    EXPECT_EQ(ParentsChoiceRefusal(c), "ThisPersonMustBeSelected");
    c.Mother = 0;
    EXPECT_EQ(ParentsChoiceRefusal(c), "");
}

TEST_F(RelativeLinks, CandidatesFollowTheListOrderAndLeaveOutRelatives)
{
    TPerson* cur = Make("Paul", 1, "Weber");
    TPerson* father = Make("Hans", 1, "Weber");
    TPerson* brother = Make("Hugo", 1, "Weber");
    TPerson* son = Make("Hubert", 1, "Weber");
    TPerson* grandson = Make("Heiko", 1, "Webster");
    TPerson* other = Make("Horst", 1, "Weber");
    TPerson* far = Make("Holger", 1, "Weberling");
    Make("Harald", 1, "Bauer");  // before the name: never reached
    Make("Hilde", 1, "Zweber");  // holds the name only later
    AllData->SetParents(father, nullptr, cur);
    AllData->SetParents(father, nullptr, brother);
    AllData->SetParents(cur, nullptr, son);
    AllData->SetParents(son, nullptr, grandson);
    // The search reads these shared variables, not arguments. "WEB" fits Weber, Webster and
    // Weberling at their beginning regardless of case, while Zweber holds it further in and does
    // not fit.
    NewPersonSurname = "WEB";
    NewPersonGivenNames = "h";
    TPerson* first = FindFirstNameMatch(1, cur);
    ASSERT_NE(first, nullptr);
    QStringList names;
    for (TPerson* p : CollectRelativeCandidates(first, cur, nullptr, false, 1))
        names << p->GetGivenNames();
    // Hans, Hugo, Hubert and Heiko drop out as father, brother, son and grandson of Paul. The
    // surname decides the order: Horst Weber comes before Holger Weberling, although Holger would
    // be first by given name.
    EXPECT_EQ(names, QStringList({"Horst", "Holger"}));
    names.clear();
    for (TPerson* p : CollectRelativeCandidates(first, cur, nullptr, true, -1))
        names << p->GetGivenNames();
    // The six are Hans, Hugo, Hubert and Horst Weber, Heiko Webster and Holger Weberling. The name
    // still limits the list, or Hilde Zweber would make seven.
    EXPECT_EQ(names.size(), 6);  // unfiltered: all but the current person
    EXPECT_FALSE(names.contains("Paul"));
    (void)other, (void)far;
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

TEST_F(RelativeLinks, TwoPartnersOfUnknownSexAreAskedAboutASameSexPartnershipEachTime)
{
    TPerson* a = Make("Alex", 3, "Roth");
    linker.Current = a;
    linker.CompleteInput = true;
    a->Data->FindChild(u"NAME")->AddChildByPath(u"_MARNM", "Blau");
    dialogs.surname = "Kim";
    dialogs.given = "Sam";
    dialogs.newSex = 3;
    Make("Ulla", 3, "Kim");  // given name does not fit: no candidate
    TestUi().answersByKey["SameSexPartnership"] = IDNO;
    TestUi().answersByKey["AreTheyMarried"] = IDYES;
    TPerson* n = linker.LinkPartnership(a, -1);
    ASSERT_NE(n, a);
    // The married name differs from the surname: it was proposed.
    EXPECT_EQ(dialogs.proposedSurnames.value(0), "Blau");
    // For a partner of unknown sex no sex can be derived, so the preset is 0, where the women in
    // the rows above get 1.
    EXPECT_EQ(dialogs.questions.value(0).SexPreset, 0);
    EXPECT_TRUE(TestUi().Keys().contains("SameSexPartnership"));
    TMyData* f = a->GetFamily(0);
    EXPECT_EQ(f->FindChild(u"_TYPE"), nullptr);
    EXPECT_EQ(f->GetValueByPath(u"MARR"), "Y");
    // The family's partner slot is asked again the next time.
    TestUi().Reset();
    // The second round is answered the other way. Together with the first it shows both results:
    // No leaves the family without a _TYPE line, Yes writes "same-sex".
    TestUi().answersByKey["RemoveLink2"] = IDYES;
    TestUi().answersByKey["SameSexPartnership"] = IDYES;
    // MARR "Y" without content goes; the family is empty then and goes
    // without a question.
    EXPECT_TRUE(linker.RemovePartnerLink(0));
    EXPECT_EQ(a->FamilyCount(), 0);
    EXPECT_FALSE(TestUi().Keys().contains("DeleteAlsoExistingPartnerEvents"));
    // Sam was only unlinked and is still among the persons. The names typed before are still set
    // in the script, so they now find him as proposal 0.
    dialogs.take = 0;
    EXPECT_EQ(linker.LinkPartnership(a, -1), n);  // the same person, taken from the proposals
    EXPECT_TRUE(TestUi().Keys().contains("SameSexPartnership"));
    EXPECT_EQ(a->GetFamily(0)->GetValueByPath(u"_TYPE"), "same-sex");
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(RelativeLinks, TheJumpQuestionOffReusesTheLastAnswer)
{
    Options().AskNewPersonChange = true;
    TestUi().answers = {IDYES};
    // Ticking the box together with Yes has to do two things: switch the option off and keep Yes
    // as the answer for later calls.
    TestUi().dontShowAgainAnswer = true;
    EXPECT_TRUE(linker.AskOpenNewRelative());
    EXPECT_FALSE(Options().AskNewPersonChange);
    // The reset removes the scripted answers, so the second true can come from nowhere but the
    // remembered one.
    TestUi().Reset();
    EXPECT_TRUE(linker.AskOpenNewRelative());
    EXPECT_TRUE(TestUi().messages.isEmpty());
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

// A child who has a mother is never offered to another woman: a second
// mother cannot be linked.  A child with only a father stays a candidate.
TEST_F(RelativeLinks, AWomanIsOfferedNoChildWhoHasAnotherMother)
{
    TPerson* w = Make("Wilma", 2, "Roth");
    TPerson* m = Make("Maria", 2, "Roth");
    TPerson* h = Make("Hans", 1, "Roth");
    TPerson* taken = Make("Tim", 1, "Roth");
    TPerson* free = Make("Tom", 1, "Roth");
    AllData->SetParents(nullptr, m, taken);
    AllData->SetParents(h, nullptr, free);
    linker.Current = w;
    TestUi().answersByKey["AddPartnerBefore"] = IDYES;
    dialogs.surname = "Roth";
    // "T" fits both Tim and Tom. Tim has Maria as mother and must be left out, so index 0 is Tom.
    dialogs.given = "T";
    dialogs.take = 0;
    EXPECT_EQ(linker.AddChild(w, nullptr, 1), free);
    ASSERT_EQ(dialogs.candidates.size(), 1);
    ASSERT_EQ(dialogs.candidates[0].Proposals.size(), 1);
    EXPECT_EQ(dialogs.candidates[0].Proposals[0].Person, free);
    // Her own entry is preselected as mother, his father as father.
    const TParentsChoice& pc = dialogs.parentChoices.value(0);
    EXPECT_EQ(pc.Mothers.value(pc.Mother).Person, w);
    // Hans is no partner of Wilma; he is preselected because the child taken already has him as
    // father. Accepting the preselection therefore adds Wilma without losing him.
    EXPECT_EQ(pc.Fathers.value(pc.Father).Person, h);
    EXPECT_EQ(free->GetMother(), w);
    EXPECT_EQ(free->GetFather(), h);
    EXPECT_EQ(taken->GetMother(), m);
    EXPECT_EQ(LinkProblems(), QStringList());
}

}  // namespace
}  // namespace wzk::test
