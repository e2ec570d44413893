// The editor's fact-tab rules without widgets: "more"/"less", the preferred
// name and occupation, and the other person of a life-course entry.

#include "KinshipTestSupport.h"
#include "TagNamedLanguage.h"
#include "core/FactDetailRules.h"
#include "core/FactLabels.h"
#include "core/FactTree.h"
#include "core/Family.h"
#include "core/PersonQueries.h"
#include "settings/Optionen.h"

namespace wzk::test {
namespace {

// Runs the rules behind the fact tab on persons and families built in memory, with no window
// involved. Small tables of cases cover the buttons, the header text and the life-course entries,
// while the preferred name and occupation are checked on the tree itself. Tests of a change clear
// the person's Modified flag first, so they can tell a real change from a call that had nothing to
// do. The header cases also depend on the shared Options(), which are set anew for each row.
class FactDetailRules : public FamilyTest {};

TEST_F(FactDetailRules, MoreAndLessButtons)
{
    // The four rows are all combinations of the two flags, and each row shows exactly one button.
    // Hidden text matters only while the tab is closed, where it turns "more" into "more plus";
    // once opened up, the answer is "less" either way.
    const struct {
        bool openedUp, hiddenText;
        bool more, morePlus, less;
    } cases[] = {
        {false, false, true, false, false},
        {false, true, false, true, false},
        {true, false, false, false, true},
        {true, true, false, false, true},
    };
    for (const auto& c : cases) {
        const TMoreLessButtons b = MoreLessButtons(c.openedUp, c.hiddenText);
        EXPECT_EQ(b.more, c.more) << c.openedUp << c.hiddenText;
        EXPECT_EQ(b.morePlus, c.morePlus) << c.openedUp << c.hiddenText;
        EXPECT_EQ(b.less, c.less) << c.openedUp << c.hiddenText;
    }
}

TEST_F(FactDetailRules, PreferredNameSwapsWithTheFirstName)
{
    TPerson* p = Make("Anna", 2, "Alt");
    // BIRT stands between the two added names so that a swap can be told from a move to the front:
    // after a swap, the former first name must come directly after BIRT.
    BuildTree(p->Data, QStringLiteral("1 NAME Anna /Berg/\n1 BIRT\n1 NAME Anne /Alt/\n2 TYPE aka"));
    TMyData* first = FindFact(p, u"NAME", 0);
    TMyData* third = FindFact(p, u"NAME", 2);
    ASSERT_TRUE(third);
    p->ClearModified();
    EXPECT_FALSE(MakePreferredName(p, first));  // the first one is preferred already
    EXPECT_FALSE(p->Modified);
    EXPECT_TRUE(MakePreferredName(p, third));
    EXPECT_TRUE(p->Modified);
    EXPECT_EQ(FindFact(p, u"NAME", 0), third);
    EXPECT_EQ(FindFact(p, u"NAME", 2), first);
    // The two lines changed places; everything else stays where it was.
    EXPECT_EQ(p->Data->IndexOfChild(third), p->Data->IndexOfChildTag(u"NAME"));
    EXPECT_EQ(p->Data->GetChild(p->Data->IndexOfChild(first) - 1)->GetTag(), u"BIRT");
}

TEST_F(FactDetailRules, PreferredOccupationMovesTheMark)
{
    TPerson* p = Make("Anna", 2, "Alt");
    // Two occupations count as preferred at the start, baker by _PRIM Y and smith by _PRI,
    // although smith also has _PRIM N. Moving the mark therefore has to clean more than one line.
    BuildTree(p->Data, QStringLiteral("1 OCCU Baker\n2 _PRIM Y\n1 OCCU Miller\n1 OCCU Smith\n2 _PRI\n2 _PRIM N"));
    TMyData* baker = FindFact(p, u"OCCU", 0);
    TMyData* miller = FindFact(p, u"OCCU", 1);
    TMyData* smith = FindFact(p, u"OCCU", 2);
    EXPECT_TRUE(IsPreferredOccupation(baker));
    EXPECT_FALSE(IsPreferredOccupation(miller));
    EXPECT_TRUE(IsPreferredOccupation(smith));  // the old mark counts too

    p->ClearModified();
    // The mark is taken from the others by deleting their tags, not by writing N, so even smith's
    // _PRIM N goes. Miller ends up with a single child, _PRIM Y.
    EXPECT_TRUE(MakePreferredOccupation(p, miller));
    EXPECT_TRUE(p->Modified);
    EXPECT_FALSE(baker->FindChild(u"_PRIM"));
    EXPECT_FALSE(smith->FindChild(u"_PRI"));
    EXPECT_FALSE(smith->FindChild(u"_PRIM"));
    EXPECT_EQ(miller->GetValueByPath(u"_PRIM"), u"Y");
    EXPECT_EQ(miller->ChildCount(), 1);

    // Marking the marked one again changes nothing.
    p->ClearModified();
    EXPECT_FALSE(MakePreferredOccupation(p, miller));
    EXPECT_FALSE(p->Modified);
}

TEST_F(FactDetailRules, HeaderWhileANameIsTyped)
{
    TPerson* p = Make("Anna", 2, "Alt");
    p->Data->SetValueByPath(u"RIN", QStringLiteral("MH:17"));
    p->Data->SetValueByPath(u"REFN", QStringLiteral("A-7"));
    // The blanks around the given names are deliberate: the header must trim them, or double
    // spaces would appear. The nickname is shown in single quotes.
    const TTypedName name{QStringLiteral("Dr."), QStringLiteral(" Anna Maria "), QStringLiteral("Anni"),
                          QStringLiteral("von"), QStringLiteral("Alt"), QStringLiteral("jr."), QStringLiteral("Berg")};
    // The same name without a married name. Modes 1 and 2 then fall back to the surname and leave
    // out "von", as in "Anni' Alt jr.".
    TTypedName unmarried = name;
    unmarried.marriedName.clear();
    Options().Geburtsname = QStringLiteral("geb.");
    // Mode 0 gives "von Alt", mode 1 the married name "Berg", and mode 2 "Berg" followed by the
    // birth name after "geb.". Upper case touches the surnames but not "von". Mark 1 appends the
    // RIN and mark 2 the REFN; the short form cuts "MH:17" to "17".
    const struct {
        int mode;
        bool upper;
        int mark;
        bool shortRin;
        const TTypedName* typed;
        const char* header;
    } cases[] = {
        {0, false, 0, false, &name, "Dr. Anna Maria 'Anni' von Alt jr."},
        {1, false, 0, false, &name, "Dr. Anna Maria 'Anni' Berg jr."},
        {1, true, 0, false, &unmarried, "Dr. Anna Maria 'Anni' ALT jr."},
        {2, true, 0, false, &name, "Dr. Anna Maria 'Anni' BERG jr. geb. von ALT"},
        {2, false, 0, false, &unmarried, "Dr. Anna Maria 'Anni' Alt jr."},
        {0, false, 1, false, &name, "Dr. Anna Maria 'Anni' von Alt jr. [MH:17]"},
        {0, false, 1, true, &name, "Dr. Anna Maria 'Anni' von Alt jr. [17]"},
        {0, false, 2, false, &name, "Dr. Anna Maria 'Anni' von Alt jr. [A-7]"},
    };
    for (const auto& c : cases) {
        // All four options are set for every row, so no row inherits a value from the one before.
        Options().FamilyNameMode = c.mode;
        Options().FNUppercase = c.upper;
        Options().NoAfterName2 = c.mark;
        Options().ShortenRINs = c.shortRin;
        EXPECT_EQ(TypedNameHeader(p, *c.typed), QString::fromUtf8(c.header)) << c.header;
    }
}

TEST_F(FactDetailRules, LifeCourseOtherPersonAndTexts)
{
    // The relation texts expected below, such as "Son" and "witness of marriage", are English, so
    // this object has to live until the end of the test.
    TagNamedLanguage english(QStringLiteral("English"), 1033);
    TPerson* father = Make("Otto", 1, "Alt");
    TPerson* p = Make("Anna", 2, "Alt");
    TPerson* husband = Make("Karl", 1, "Berg");
    TPerson* son = Make("Carl", 1, "Berg");
    TPerson* daughter = Make("Cora", 2, "Berg");
    TPerson* sonsWife = Make("Dora", 2, "Dorn");
    TPerson* stranger = Make("Gert", 1, "Gast");
    Family(father, nullptr, {p});
    // In this family Anna is the wife. The next two are the marriages of her children, one of them
    // without a husband; then follow a family she has no tie to and one where she has no partner.
    TMyData* own = Family(husband, p, {son, daughter});
    TMyData* sons = Family(son, sonsWife, {});
    TMyData* daughters = Family(nullptr, daughter, {});
    TMyData* foreign = Family(stranger, nullptr, {});
    TMyData* lonely = Family(nullptr, p, {});
    for (TMyData* fam : {own, sons, daughters, foreign, lonely})
        BuildTree(fam, QStringLiteral("1 MARR\n2 DATE 1950"));
    BuildTree(p->Data, QStringLiteral("1 BIRT\n2 DATE 1900"));
    BuildTree(father->Data, QStringLiteral("1 DEAT\n2 DATE 1940"));
    TMyData* ownBirth = p->FindChildN(u"BIRT", 0);
    TMyData* fatherDeath = father->FindChildN(u"DEAT", 0);
    auto marr = [](TMyData* fam) { return fam->FindChildN(u"MARR", 0); };

    // A null person has two meanings that only the text tells apart: her own event gives an empty
    // text, while a marriage with nobody to name gives "...".
    const struct {
        const char* label;
        TMyData* event;
        TPerson* other;
        QString text;
    } cases[] = {
        {"own event", ownBirth, nullptr, QString()},
        {"father's death", fatherDeath, father, NavigatorNameText(father)},
        {"own marriage, she is the wife", marr(own), husband, NavigatorNameText(husband)},
        {"son's marriage", marr(sons), son, NavigatorNameText(son)},
        {"daughter's marriage", marr(daughters), daughter, NavigatorNameText(daughter)},
        {"a stranger's marriage", marr(foreign), nullptr, QStringLiteral("...")},
        {"own marriage without partner", marr(lonely), nullptr, QStringLiteral("...")},
        {"no event", nullptr, nullptr, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LifeCourseOtherPersonText(p, c.event), c.text) << c.label;
        // The row without an event checks the text only; the person is asked for just when there
        // is an event.
        if (c.event) {
            EXPECT_EQ(LifeCourseOtherPerson(p, c.event), c.other) << c.label;
        }
    }
    // A person record whose id names nobody.
    TMyData* orphan = AllData->CreateRecord("INDI");
    BuildTree(orphan, QStringLiteral("1 BIRT\n2 DATE 1901"));
    EXPECT_EQ(LifeCourseOtherPersonText(p, orphan->FindChildN(u"BIRT", 0)), u"...");
    // A note record names nobody, and not "..." either.
    TMyData* note = AllData->CreateRecord("NOTE");
    EXPECT_EQ(LifeCourseOtherPersonText(p, note->NewChild(u"CONT")), QString());

    // The event column names the relation of a relative's event.
    EXPECT_EQ(LifeCourseEventText(p, marr(sons), 0), QStringLiteral("> Son (") + GetFactLabel(marr(sons), false) + u')');
    EXPECT_EQ(LifeCourseEventText(p, marr(daughters), 0), QStringLiteral("> Daughter (") + GetFactLabel(marr(daughters), false) + u')');
    EXPECT_EQ(LifeCourseEventText(p, fatherDeath, 0).left(2), u"> ");
    EXPECT_EQ(LifeCourseEventText(p, ownBirth, 0), GetFactLabel(ownBirth, false));
    EXPECT_EQ(LifeCourseEventText(p, marr(own), 0), GetFactLabel(marr(own), false));
    // A witness row names the role and, in the person column, the husband.
    EXPECT_EQ(LifeCourseEventText(p, marr(foreign), 1), u"- witness of marriage");
    EXPECT_EQ(LifeCoursePersonColumn(p, marr(foreign), 1), NavigatorNameText(stranger));
    // This marriage has no husband, so the person column names the wife instead.
    EXPECT_EQ(LifeCoursePersonColumn(p, marr(daughters), 1), NavigatorNameText(daughter));
}

}  // namespace
}  // namespace wzk::test
