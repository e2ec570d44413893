// Fact lists and fact trees of a person and its partnerships: the lines of
// the copy list, the entries of the fact trees and the life course.

#include "KinshipTestSupport.h"
#include "TagNamedLanguage.h"
#include "base/StringList.h"
#include "core/FactTree.h"
#include "core/Family.h"
#include "settings/Optionen.h"

namespace wzk::test {
namespace {

// Fixture for fact lists and trees. The two CV switches are globals that the life course test
// turns off, so they are set before and after each test.
class FactTree : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        CVGodparentData = true;
        CVWitnessData = true;
    }
    void TearDown() override
    {
        CVGodparentData = true;
        CVWitnessData = true;
        FamilyTest::TearDown();
    }

    // Each entry as "owner TAG date", "*" added for a Dummy entry; the owner
    // is the person's given names or the family's partners.
    static QStringList Entries(const TFactTree& tree)
    {
        QStringList out;
        for (int i = 0; i < tree.Count(); ++i) {
            const TFactTreeNode& n = tree.Node(i);
            // An entry may be the record itself or a line inside it; climbing to the topmost node
            // finds the record. If that has no owner it is taken as a family, whose missing
            // partner is written "-", as in "Gert+- MARR 1990*".
            const TMyData* root = n.Data;
            while (root->GetParent())
                root = root->GetParent();
            QString owner;
            if (root->GetOwner())
                owner = root->GetOwner()->GetGivenNames();
            else
                owner = Name(GetHusband(root)) + u'+' + Name(GetWife(root));
            QString line = owner + u' ' + n.Data->GetTag();
            const QString date = n.Data->GetValueByPath(u"DATE");
            // Without this check an undated entry would end in a blank and miss its expected text.
            if (!date.isEmpty())
                line += u' ' + date;
            if (n.Dummy)
                line += u'*';
            out << line;
        }
        return out;
    }
};

TEST_F(FactTree, ListLinesOfEveryKindOfFact)
{
    TagNamedLanguage english(QStringLiteral("English"), 1033);
    TPerson* friendP = Make("Karl", 1, "Berg");
    TPerson* p = Make("Anna", 2, "Alt");
    BuildTree(p->Data, QStringLiteral("1 BIRT Y\n2 DATE 1900\n2 PLAC Ulm\n"
                                      "1 CHR Y\n"
                                      "1 OCCU Baker\n2 DATE 1920\n"
                                      "1 RESI\n2 ADDR\n3 CITY Kiel\n"
                                      "1 ASSO %1\n2 RELA Friend\n2 DATE 1930\n"
                                      "1 ASSO @I999@\n2 RELA Neighbour\n2 PLAC Bonn\n"
                                      "1 EVEN\n2 TYPE Journey\n2 DATE 1935")
                          .arg(friendP->XrefId));
    // n counts from 0 among the lines with the same tag; familyLabel is put in parentheses behind
    // the label when it is not empty.
    struct Case {
        const char* tag;
        int n;
        const char* familyLabel;
        const char* line;
    };
    // The label of an ASSO line comes from RELA and that of an EVEN line from TYPE. An associated
    // person is written surname first, "Berg, Karl", while the NAME line reads "Anna Alt".
    const Case cases[] = {
        {"NAME", 0, "", "Name: Anna Alt"},
        {"BIRT", 0, "", "Birth: 1900, Ulm"},
        {"CHR", 0, "", "Christening"},              // only "Y": the label alone
        {"OCCU", 0, "", "Occupation: Baker, 1920"},
        {"RESI", 0, "", "Residence: Kiel"},        // place from ADDR.CITY
        {"ASSO", 0, "", "Friend: Berg, Karl, 1930"},
        {"ASSO", 1, "", "Neighbour: Bonn"},         // names no person: date and place only
        {"EVEN", 0, "", "Journey: 1935"},
        {"OCCU", 0, "Karl Berg", "Occupation (Karl Berg): Baker, 1920"},
    };
    for (const Case& c : cases) {
        const TMyData* fact = p->FindChildN(QString::fromLatin1(c.tag), c.n);
        // Stops the test here, because the next line would work on a null fact.
        ASSERT_NE(fact, nullptr) << c.tag;
        EXPECT_EQ(GetFactListLine(fact, QString::fromUtf8(c.familyLabel)), QString::fromUtf8(c.line)) << c.tag;
    }
}

TEST_F(FactTree, CopyListHoldsPersonAndFamilyFacts)
{
    TagNamedLanguage english(QStringLiteral("English"), 1033);
    TPerson* p = Make("Anna", 2, "Alt");
    TPerson* q = Make("Karl", 1, "Berg");
    // The order of the two calls matters: the family without a husband is her second, and its line
    // is labelled "Partner 2" for lack of a name.
    TMyData* withPartner = Family(q, p, {});
    TMyData* alone = Family(nullptr, p, {});
    BuildTree(p->Data, QStringLiteral("1 BIRT\n2 DATE 1900\n1 OCCU Baker\n1 NOTE not a fact"));
    BuildTree(withPartner, QStringLiteral("1 MARR\n2 DATE 1925\n2 PLAC Ulm\n1 DIV\n2 DATE 1930"));
    BuildTree(alone, QStringLiteral("1 MARR Y"));
    TStringList list;
    // The fact passed last is left out, which is why "Occupation: Baker" is missing from the
    // expected lines. The NOTE is missing because it is no fact.
    AddFactsToList(p, 1, list, p->FindChildN(u"OCCU", 0));
    EXPECT_EQ(list.ToStringList(), (QStringList{"Name: Anna Alt", "Sex: F", "Birth: 1900",
                                        "Marriage (Karl Berg): 1925, Ulm", "Divorce (Karl Berg): 1930",
                                        "Marriage (Partner 2)"}));
    EXPECT_EQ(list.Objects(3), withPartner->FindChildN(u"MARR", 0));
}

TEST_F(FactTree, FactTreesOfPersonAndFamily)
{
    TPerson* p = Make("Anna", 2, "Alt");
    TPerson* q = Make("Karl", 1, "Berg");
    TMyData* fam = Family(q, p, {});
    BuildTree(p->Data, QStringLiteral("1 BIRT\n1 NOTE n\n1 OCCU Baker\n2 DATE 1920\n1 DEAT\n2 DATE 1970"));
    BuildTree(fam, QStringLiteral("1 MARR\n2 DATE 1925\n1 NOTE n"));
    TFactTree tree;
    // The result counts the lines of the record, not the entries made: the NOTE is counted here
    // but gets no entry.
    EXPECT_EQ(AddFactsToTree(p, tree), p->Data->ChildCount());
    // The root first, then the event-like lines; a birth without date too.
    EXPECT_EQ(Entries(tree), (QStringList{"Anna INDI", "Anna NAME", "Anna SEX", "Anna BIRT", "Anna OCCU 1920",
                                          "Anna DEAT 1970"}));
    // The fill functions append, so the tree has to be emptied between two fills.
    tree.Clear();
    EXPECT_EQ(AddFamilyFactsToTree(p, tree, 0), fam->ChildCount());
    EXPECT_EQ(Entries(tree), (QStringList{"Karl+Anna FAM", "Karl+Anna MARR 1925"}));
    // Anna has one family, so index 1 is past the end: the result is 0 and the tree keeps its two
    // entries.
    EXPECT_EQ(AddFamilyFactsToTree(p, tree, 1), 0);
    EXPECT_EQ(tree.Count(), 2);
    // A note record gives no entry for itself.
    TMyData* note = AllData->CreateRecord("NOTE");
    note->NewChild(u"CONT");
    // The single line of the note is counted in the result although the tree does not grow.
    EXPECT_EQ(AddFactsToTree(note, tree, nullptr), 1);
    EXPECT_EQ(tree.Count(), 2);

    // Only the occupation of 1920 and the death of 1970 count: the birth has no date, and the
    // marriage of 1925 belongs to the family record. Indexes outside 0 and 1 give null.
    EXPECT_EQ(CountDatedEvents(p), 2);
    EXPECT_EQ(GetDatedEvent(p, 1), p->FindChildN(u"DEAT", 0));
    EXPECT_EQ(GetDatedEvent(p, 2), nullptr);
    EXPECT_EQ(GetDatedEvent(p, -1), nullptr);
}

TEST_F(FactTree, LifeCourseWithRelativesGodparentsAndWitnesses)
{
    Options().CVRelativesData = true;
    TPerson* father = Make("Otto", 1, "Alt");
    TPerson* mother = Make("Olga", 2, "Alt");
    TPerson* p = Make("Anna", 2, "Alt");
    TPerson* q = Make("Karl", 1, "Berg");
    TPerson* c1 = Make("Carl", 1, "Berg");
    TPerson* c2 = Make("Cora", 2, "Berg");
    TPerson* c3 = Make("Cleo", 2, "Berg");
    TPerson* c1wife = Make("Dora", 2, "Dorn");
    TPerson* godchild = Make("Gert", 1, "Gast");
    Family(father, mother, {p});
    TMyData* fam = Family(q, p, {c1, c2, c3});
    TMyData* c1fam = Family(c1, c1wife, {});
    // The godchild's family has no wife, which also tests how a missing partner is shown.
    TMyData* witnessed = Family(godchild, nullptr, {});
    // The occupation has no date and so must not appear in the life course; the same goes for the
    // divorce below.
    BuildTree(p->Data, QStringLiteral("1 BIRT\n2 DATE 1900\n1 OCCU Baker\n1 DEAT\n2 DATE 1970"));
    BuildTree(father->Data, QStringLiteral("1 DEAT\n2 DATE 1940"));
    BuildTree(mother->Data, QStringLiteral("1 DEAT\n2 DATE 1975"));
    BuildTree(q->Data, QStringLiteral("1 DEAT\n2 DATE 1960"));
    BuildTree(fam, QStringLiteral("1 MARR\n2 DATE 1925\n1 DIV"));
    BuildTree(c1->Data, QStringLiteral("1 BIRT\n2 DATE 1926\n1 CHR\n2 DATE 1926\n1 DEAT\n2 DATE 1980"));
    BuildTree(c1fam, QStringLiteral("1 MARR\n2 DATE 1950"));
    // Cora's birth has a place but no date, so her christening of 1930 has to stand in for it. Her
    // death falls in the same year as Anna's and is therefore left out.
    BuildTree(c2->Data, QStringLiteral("1 BIRT\n2 PLAC Ulm\n1 CHR\n2 DATE 1930\n1 DEAT\n2 DATE 1970"));
    BuildTree(godchild->Data, QStringLiteral("1 CHR\n2 DATE 1935\n1 BAPM"));
    BuildTree(witnessed, QStringLiteral("1 MARR\n2 DATE 1990"));
    p->AddGodparentRef(godchild->FindChildN(u"CHR", 0));
    p->AddGodparentRef(godchild->FindChildN(u"BAPM", 0));  // no date: left out
    p->AddWitnessRef(witnessed->FindChildN(u"MARR", 0));

    // Entries come in the order they are collected, not by date: first the person's own facts,
    // then those of her families, hence 1970 before 1925.
    const QStringList own{"Anna BIRT 1900", "Anna DEAT 1970", "Karl+Anna MARR 1925"};
    const QStringList relatives{"Karl DEAT 1960",      // partner, before her death
                                "Carl BIRT 1926",      // birth, not the christening
                                "Carl+Dora MARR 1950", // child's marriage
                                "Cora CHR 1930",       // christening without birth date
                                "Otto DEAT 1940"};     // father; a death on her death day and later ones are out
    // The limit set by her death does not apply to these: the marriage of 1990 is listed although
    // she died in 1970. Both are Dummy entries, shown by the star.
    const QStringList referenced{"Gert CHR 1935*", "Gert+- MARR 1990*"};

    TFactTree tree;
    FillLifeEventsTree(p, tree);
    EXPECT_EQ(Entries(tree), own + relatives + referenced);

    // Presumed living: every relative's date counts.
    p->Data->DeleteChildByTag(u"DEAT", 0);
    // With a limit of 200 years someone born in 1900 and without a death line still passes for
    // living. The cache is reset next, so that the answer is not one worked out while the death
    // line was there.
    Options().DSmaxAlter = 200;
    p->ResetLivingCache();
    tree.Clear();
    FillLifeEventsTree(p, tree);
    // The deaths of 1970, 1975 and 1980, left out before, now appear, each after the other entries
    // of the same relative.
    EXPECT_EQ(Entries(tree), (QStringList{"Anna BIRT 1900", "Karl+Anna MARR 1925", "Karl DEAT 1960",
                                          "Carl BIRT 1926", "Carl+Dora MARR 1950", "Carl DEAT 1980",
                                          "Cora CHR 1930", "Cora DEAT 1970", "Otto DEAT 1940", "Olga DEAT 1975"} +
                                  referenced));

    // With the three switches off only the dated facts of Anna and of her own family remain.
    Options().CVRelativesData = false;
    CVGodparentData = false;
    CVWitnessData = false;
    tree.Clear();
    FillLifeEventsTree(p, tree);
    EXPECT_EQ(Entries(tree), (QStringList{"Anna BIRT 1900", "Karl+Anna MARR 1925"}));
}

TEST_F(FactTree, TaskPriority)
{
    struct Priority {
        const char* lines;
        int result;
    };
    // PRTY goes before _PRIORITY and is taken as it stands, while a _PRIORITY of 3 comes out as 2.
    // A PRTY that is no number gives the default, even with a usable _PRIORITY beside it.
    const Priority priorities[] = {
        {"1 PRTY 2\n1 _PRIORITY 5", 2},
        {"1 _PRIORITY 3", 2},
        {"1 PRTY high\n1 _PRIORITY 3", 7},
        {"1 _PRIORITY x", 7},
        {"", 7},
    };
    for (const Priority& c : priorities) {
        TMyData task;
        task.SetTag(QStringLiteral("_TODO"));
        BuildTree(&task, QString::fromLatin1(c.lines));
        // The second argument is the default; 7 appears in none of the lines, so a result of 7 can
        // only come from there.
        EXPECT_EQ(GetTaskPriority(&task, 7), c.result) << c.lines;
    }
}

}  // namespace
}  // namespace wzk::test
