// Sorting the whole data: the person list, children, partnerships and
// facts by date, the progress passes, the closing notice, and the modified
// state that only a change of order sets.

#include "KinshipTestSupport.h"

#include "../support/ScriptedUi.h"
#include "platform/SettingsFile.h"
#include "core/SortData.h"

#include <functional>

namespace wzk::test {
namespace {

class SortDataTest : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        TestUi().Reset();
        Options().SortAllChildren = true;
        Options().SortAllPartners = true;
        // Sorting facts stays off unless a test turns it on, so the tests of children and
        // partnerships are not affected by facts changing places.
        Options().SortAllEvents = false;
    }
    void TearDown() override
    {
        TestUi().Reset();
        FamilyTest::TearDown();
    }
    // An empty date leaves the person without a birth date at all, which is what the undated cases
    // need.
    TPerson* Born(const QString& name, const QString& date)
    {
        TPerson* x = Make(name);
        if (!date.isEmpty())
            x->SetBirthDate(date);
        return x;
    }
    // This reads the CHIL lines as stored in the family, so it shows the real order in the record.
    // A line that names nobody is kept as "?" and its position can be checked too.
    static QStringList ChildOrder(const TMyData* family)
    {
        QStringList out;
        for (const auto& e : family->Children())
            if (e.Node && e.Node->GetTag() == u"CHIL") {
                TPerson* c = AllData->GetPerson(e.Node->GetValue());
                out << (c ? c->GetGivenNames() : QStringLiteral("?"));
            }
        return out;
    }
    static QStringList FamilyOrder(TPerson* x)
    {
        QStringList out;
        for (int i = 0; i < x->FamilyCount(); ++i)
            out << Name(GetOtherPartner(x->FindFamily(i), x));
        return out;
    }
};

TEST_F(SortDataTest, ChildrenMoveBeforeTheNearestLaterDatedSibling)
{
    struct Case {
        QStringList dates;     // birth dates of children c0, c1 ... ("" undated, "?" a line naming nobody)
        QStringList expected;  // children in their final order
        bool moved;
    };
    // In the first case c2 (1850) and c0 (1855) change places around the undated c1, which keeps
    // the middle. The third does the same around a line naming nobody. With one dated child there
    // is nothing to compare, and the equal dates of the last case keep their order.
    const Case cases[] = {
        {{"1855", "", "1850"}, {"c2", "c1", "c0"}, true},
        {{"1900", "1850", "1800"}, {"c2", "c1", "c0"}, true},
        {{"1850", "?", "1840"}, {"c2", "?", "c0"}, true},
        {{"", "1850", ""}, {"c0", "c1", "c2"}, false},
        {{"1800", "1850", "1850"}, {"c0", "c1", "c2"}, false},
    };
    // The data is not cleared between the cases, so the number keeps the fathers' names apart.
    // Families of earlier cases are in order by then and do not affect the result for the new one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates.join(u',').toStdString());
        QList<TPerson*> kids;
        for (int i = 0; i < c.dates.size(); ++i)
            kids << (c.dates[i] == u"?" ? nullptr : Born(QStringLiteral("c%1").arg(i), c.dates[i]));
        TMyData* fam = Family(Make(QStringLiteral("father%1").arg(n++), 1), nullptr, kids);
        // Building the family marks the data as modified, so the flag is cleared right before the
        // sort and afterwards tells of the sort alone.
        ClearDataModified();
        EXPECT_EQ(SortChildren(AllData, 0, 0), c.moved);
        EXPECT_EQ(ChildOrder(fam), c.expected);
        EXPECT_EQ(DataModified, c.moved);
        EXPECT_TRUE(LinkProblems().isEmpty());
    }
}

TEST_F(SortDataTest, PartnershipsByDateUndatedStayInPlace)
{
    TPerson* h = Make("H", 1);
    TPerson* a = Make("A", 2);
    TPerson* b = Make("B", 2);
    TPerson* c = Make("C", 2);
    TPerson* d = Make("D", 2);
    Family(h, a, {})->SetValueByPath(u"MARR.DATE", QStringLiteral("1880"));
    Family(h, b, {});
    Family(h, c, {})->SetValueByPath(u"DIV.DATE", QStringLiteral("1870"));
    Family(h, d, {Born("kid", "1860")});  // dated by its first child
    ClearDataModified();
    EXPECT_TRUE(SortPartnerships(h));
    // The families date from 1880 (A), nothing (B), 1870 by divorce (C) and 1860 by the child (D).
    // The dated ones fill places 0, 2 and 3 in ascending order, and B keeps place 1.
    EXPECT_EQ(FamilyOrder(h), QStringList({"D", "B", "C", "A"}));
    EXPECT_FALSE(SortPartnerships(h));
    EXPECT_TRUE(LinkProblems().isEmpty());
}

TEST_F(SortDataTest, PassesFollowTheOptions)
{
    Make("A");
    struct Case {
        bool personsOnly, children, partners, events;
        int passes;
    };
    // Two passes are the base. Sorting children, here with or without partnerships, adds one and
    // sorting events another, so all three give 2 + 1 + 1 = 4. With persons only the options do
    // not count and it stays at 2.
    for (const Case& c : {Case{true, true, true, true, 2}, Case{false, true, false, false, 3},
                          Case{false, true, true, true, 4}, Case{false, false, false, true, 3},
                          Case{false, false, false, false, 2}}) {
        Options().SortAllChildren = c.children;
        Options().SortAllPartners = c.partners;
        Options().SortAllEvents = c.events;
        TestUi().Reset();
        SortData(c.personsOnly, false);
        EXPECT_EQ(TestUi().progressPasses, c.passes);
        EXPECT_EQ(TestUi().progressCaptions, QStringList({"SortData"}));
        EXPECT_TRUE(TestUi().messages.isEmpty());
    }
}

TEST_F(SortDataTest, OnlyAChangeOfOrderMarksTheData)
{
    Options().SortAllEvents = true;
    TPerson* h = Make("Hans", 1);
    TPerson* w = Make("Wilma", 2);
    h->SetBirthDate("1850");
    TMyData* fam = Family(h, w, {Born("Anna", "1880"), Born("Bert", "1885"), nullptr});
    fam->SetValueByPath(u"MARR.DATE", QStringLiteral("1879"));
    // A partnership line naming no record is undated and must not be repaired.
    h->AddChildByPath(u"FAMS", QStringLiteral("@F999@"));
    SortData(false, false);  // brings everything into order once
    const QStringList order = ListOrder();
    // The count would grow if the sort made a record for the missing family.
    const int families = AllData->GetRecordList("FAM")->Count();
    ClearDataModified();
    // The person has a flag of its own beside DataModified, and both are cleared so that both can
    // be checked after each sort.
    h->Modified = false;

    for (bool personsOnly : {true, false}) {
        SortData(personsOnly, false);
        EXPECT_FALSE(DataModified);
        EXPECT_FALSE(h->Modified);
    }
    EXPECT_EQ(ListOrder(), order);
    EXPECT_EQ(AllData->GetRecordList("FAM")->Count(), families);
    EXPECT_EQ(h->GetFact(u"FAMS", 1)->GetValue(), QStringLiteral("@F999@"));

    // A person list out of order is sorted without marking the data.
    Make("Aaron")->SetGivenNames(QStringLiteral("Zora"));
    ClearDataModified();
    SortData(true, false);
    EXPECT_EQ(ListOrder().last(), QStringLiteral("Zora"));
    EXPECT_FALSE(DataModified);

    // A real change marks it.
    TPerson* early = Born("Early", "1870");
    // Early (1870) is appended behind Anna (1880) and Bert (1885), with both halves of the link
    // written by hand, so the next sort has to move a child.
    fam->AddChildByPath(u"CHIL", early->XrefId);
    early->AddChildByPath(u"FAMC", fam->GetXrefId());
    ClearDataModified();
    SortData(false, false);
    EXPECT_TRUE(DataModified);
}

TEST_F(SortDataTest, ASecondSortFindsWhatChangedAfterTheFirst)
{
    TPerson* h = Make("Hans", 1);
    TPerson* c2 = Born("c2", "1890");
    TMyData* withAnna = Family(h, Make("Anna", 2), {Born("c0", "1880"), Born("c1", "1885"), c2});
    withAnna->SetValueByPath(u"MARR.DATE", QStringLiteral("1879"));
    TMyData* withBerta = Family(h, Make("Berta", 2), {});
    withBerta->SetValueByPath(u"MARR.DATE", QStringLiteral("1900"));
    SortData(false, false);
    ASSERT_EQ(ChildOrder(withAnna), QStringList({"c0", "c1", "c2"}));
    ASSERT_EQ(FamilyOrder(h), QStringList({"Anna", "Berta"}));

    // Each step changes the data sorted before it.
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList children, families;
        bool modified;
    };
    // The steps build on each other, so each expectation includes the changes before it. With the
    // birth gone, c2 is dated by the christening: 1880, 1885, 1895 puts it last again. A sort
    // relying on dates kept from an earlier run would fail here.
    const Step steps[] = {
        {"nothing", [] {}, {"c0", "c1", "c2"}, {"Anna", "Berta"}, false},
        {"a child born earlier", [&] { c2->SetBirthDate(QStringLiteral("1870")); }, {"c2", "c0", "c1"},
         {"Anna", "Berta"}, true},
        {"a later marriage", [&] { withAnna->SetValueByPath(u"MARR.DATE", QStringLiteral("1910")); },
         {"c2", "c0", "c1"}, {"Berta", "Anna"}, true},
        {"a christening instead of a birth",
         [&] {
             c2->Data->DeleteChildByTag(u"BIRT", 0);
             c2->SetChristeningDate(QStringLiteral("1895"));
         },
         {"c0", "c1", "c2"}, {"Berta", "Anna"}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ClearDataModified();
        SortData(false, false);
        EXPECT_EQ(ChildOrder(withAnna), step.children);
        EXPECT_EQ(FamilyOrder(h), step.families);
        EXPECT_EQ(DataModified, step.modified);
    }
}

TEST_F(SortDataTest, AFactSortThatRedatesAFamilyReordersThePartnershipsOfPersonsAfterIt)
{
    Options().SortAllEvents = true;
    // A husband listed after his wife and child: his partnerships are in
    // order until the second sort sorts their facts.
    struct Case {
        const char* wife;
        const char* child;
        const char* husband;
        const char* other;
        const char* marriage;  // of the family with the wife; else dated by the child's birth
        bool secondMarriage;   // else a second birth of the child
    };
    // The names put wife and child before the husband in the list. In the second case the marriage
    // has no date, so the family is dated by the child's birth of 1900.
    const Case cases[] = {
        {"Aaron", "Abel", "Zacharias", "Berta", "1900", true},
        {"Adele", "Alwin", "Zeno", "Bettina", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.husband);
        TPerson* husband = Make(c.husband, 1);
        TPerson* child = Born(c.child, "1900");
        Family(husband, Make(c.other, 2), {})->SetValueByPath(u"MARR.DATE", QStringLiteral("1880"));
        TMyData* family = Family(husband, Make(c.wife, 2), {child});
        if (*c.marriage)
            family->SetValueByPath(u"MARR.DATE", QString::fromLatin1(c.marriage));
        SortData(false, false);
        // The other family dates from 1880 and the wife's from 1900. The 1850 added next becomes
        // the first MARR or BIRT once the facts are sorted, which dates the wife's family before
        // 1880 and has to turn the husband's order round within the same run.
        ASSERT_EQ(FamilyOrder(husband), QStringList({c.other, c.wife}));

        // Written after the first, an earlier date: the fact sort puts it first.
        TMyData* event = c.secondMarriage ? family->AddChildByPath(u"MARR", QString())
                                          : child->Data->AddChildByPath(u"BIRT", QString());
        event->AddChildByPath(u"DATE", QStringLiteral("1850"));
        SortData(false, false);
        EXPECT_EQ(FamilyOrder(husband), QStringList({c.wife, c.other}));
        EXPECT_TRUE(DataModified);
    }
}

TEST_F(SortDataTest, ClosingNoticeAndItsCheckBox)
{
    // Without any person there is nothing to sort, and the notice says so instead of reporting an
    // end. With the second argument false even this box is left out.
    SortData(false, true);
    EXPECT_EQ(TestUi().Keys(), QStringList({"NoFamilyAvailable"}));
    TestUi().Reset();
    SortData(false, false);
    EXPECT_TRUE(TestUi().messages.isEmpty());

    Make("A");
    Options().EndOfSortInfo = true;
    TestUi().dontShowAgainAnswer = true;  // the user unticks "show always"
    SortData(false, Options().EndOfSortInfo);
    EXPECT_EQ(TestUi().Keys(), QStringList({"SortFinished"}));
    EXPECT_FALSE(Options().EndOfSortInfo);
    // The choice must also reach the settings file. The default of -1 tells a missing entry from a
    // stored 0.
    EXPECT_EQ(ReadIniInteger(QStringLiteral("Allgemein"), QStringLiteral("EndOfSortInfo"), -1), 0);
    TestUi().Reset();
    SortData(false, Options().EndOfSortInfo);
    EXPECT_TRUE(TestUi().messages.isEmpty());
}

}  // namespace
}  // namespace wzk::test
