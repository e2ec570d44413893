// Small changes to a person's records: a new xref id, the parent family,
// tracked text changes, facts sorted by date and commas removed from names.

#include "KinshipTestSupport.h"

#include "base/StringList.h"
#include "core/PersonMaintenance.h"
#include "core/PersonNames.h"
#include "core/PersonSearch.h"

#include <vector>

namespace wzk::test {
namespace {

// Checks functions that change a person's record and must keep other state in step with it: the id
// lookup in AllData, the links between persons and families, the modified flags, the search
// options and the caller's log or list. Each test makes one change at a time and reads the result
// both from the record and from that other state. Later steps build on the ids and families that
// earlier ones left, so their order matters. The comma test works through a replacement hook that
// it installs itself and resets at its end.
class PersonMaintenance : public FamilyTest {};

TEST_F(PersonMaintenance, NewXrefId)
{
    TPerson* p = Make("Anna");
    const QString first = p->XrefId;
    const QString rin = p->GetValueByPath(u"RIN");

    // The blanks around the new id are dropped before it is used.
    ChangeXrefId(p, QStringLiteral(" @I50@ "));
    EXPECT_EQ(p->XrefId, QStringLiteral("@I50@"));
    // The id is held in the person, in its root line and in the lookup by id; all three must
    // change together, and the old id must stop finding the person.
    EXPECT_EQ(p->Data->GetXrefId(), QStringLiteral("@I50@"));
    EXPECT_EQ(AllData->GetPerson("@I50@"), p);
    EXPECT_EQ(AllData->GetPerson(first), nullptr);
    EXPECT_EQ(p->GetValueByPath(u"RIN"), rin);  // a record number stays

    // After trimming, the old and the new id are equal. Taking out the old entry must not leave
    // the person without one.
    ChangeXrefId(p, QStringLiteral("\t@I50@  "));  // its own id with blanks
    EXPECT_EQ(p->XrefId, QStringLiteral("@I50@"));
    EXPECT_EQ(AllData->GetPerson("@I50@"), p);
    EXPECT_EQ(AllData->PersonCount(), 1);

    p->Data->DeleteByPath(u"RIN");
    ChangeXrefId(p, QStringLiteral("@I77@"));
    // Without a RIN line the change writes one from the new id: @I77@ loses its at signs and gives
    // ZQ:I77.
    EXPECT_EQ(p->GetValueByPath(u"RIN"), QStringLiteral("ZQ:I77"));

    // A second person carrying the same id keeps the old id mapped.
    auto* twin = new TPerson(false);
    twin->SetXrefId(QStringLiteral("@I77@"));
    InsertPersonSorted(twin);
    ChangeXrefId(p, QStringLiteral("@I78@"));
    EXPECT_EQ(AllData->GetPerson("@I77@"), twin);
    EXPECT_EQ(AllData->GetPerson("@I78@"), p);
}

TEST_F(PersonMaintenance, ParentFamily)
{
    TPerson* f = Make("F", 1);
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    TMyData* both = Family(f, nullptr, {a, b});
    const QString bothId = both->GetXrefId();

    // The family it already names: the CHIL line moves to the end.
    a->MoveToParentFamily(bothId);
    // The text reads father F, no mother, then the children in the order of their CHIL lines.
    EXPECT_EQ(Families(), QStringList({"F+-:B,A"}));

    // Its only member, and the family it already names: kept.
    TPerson* lone = Make("L");
    TMyData* own = Family(nullptr, nullptr, {lone});
    // Taking the only child out first would leave this family empty for a moment; it must not be
    // removed on the way.
    lone->MoveToParentFamily(own->GetXrefId());
    EXPECT_EQ(AllData->GetRecord("FAM", own->GetXrefId()), own);

    // A former family holding nothing but the CHIL line goes.
    const QString ownId = own->GetXrefId();
    // The id was copied beforehand because the record behind own is gone after this move.
    lone->MoveToParentFamily(bothId);
    EXPECT_EQ(AllData->GetRecord("FAM", ownId), nullptr);
    EXPECT_EQ(lone->GetFather(), f);
    EXPECT_EQ(Families(), QStringList({"F+-:B,A,L"}));
    EXPECT_TRUE(LinkProblems().isEmpty());
}

TEST_F(PersonMaintenance, EmptyLinesOfThePersonAndItsFamilies)
{
    TPerson* h = Make("H", 1);
    TMyData* fam = Family(h, Make("W", 2), {});
    BuildTree(h->Data, "1 BIRT\n1 DEAT\n2 DATE 1900\n1 OCCU");
    BuildTree(fam, "1 MARR\n1 DIV");
    TMyData* held = h->GetFact(u"BIRT", 0);
    TMyData* kept = h->GetFact(u"DEAT", 0);
    // The empty BIRT and OCCU go, while DEAT stays because of its DATE. A pointer passed in is set
    // to null when its line is removed and keeps its value otherwise. The last argument, false
    // here, leaves the family's lines alone.
    EXPECT_EQ(RemoveEmptyLinesEx(h, &held, &kept, false), 2);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(kept, h->GetFact(u"DEAT", 0));
    EXPECT_EQ(fam->FindChild(u"MARR") != nullptr, true);
    // This form also covers the families: MARR and DIV make the 2, as the person's own empty lines
    // are gone already.
    EXPECT_EQ(RemoveEmptyLines(h), 2);
    EXPECT_EQ(fam->FindChild(u"MARR"), nullptr);
    EXPECT_EQ(RemoveEmptyLines(nullptr), 0);
}

TEST_F(PersonMaintenance, TrackedTextChanges)
{
    TPerson* p = Make("Anna");
    struct Case {
        const char* before;
        const char* after;
        bool marks;
    };
    // A change of letter case alone counts as a change.
    for (const Case& c : {Case{"Graz", "Graz", false}, Case{"Graz", "graz", true}, Case{"", "x", true}}) {
        // Both flags are cleared in each round, or the mark of one case would show up in the next.
        ClearDataModified();
        p->Modified = false;
        // The new text comes back whether or not anything was marked.
        EXPECT_EQ(TrackTextChange(p, c.before, c.after), QString(c.after));
        EXPECT_EQ(p->Modified, c.marks);
        EXPECT_EQ(DataModified, c.marks);
    }
}

TEST_F(PersonMaintenance, FactsAndFamilyFactsByDate)
{
    TPerson* h = Make("H", 1);
    TMyData* fam = Family(h, Make("W", 2), {});
    // With these lines in order already, the true result below can only come from the family's
    // lines.
    h->Data->SortChildrenByDate();  // the person's own lines in order
    BuildTree(fam, "1 MARR\n2 DATE 1900\n1 ENGA\n2 DATE 1890");
    EXPECT_TRUE(SortFactsByDate(h));
    // ENGA of 1890 moves before MARR of 1900, which ends up last.
    EXPECT_EQ(fam->GetChild(fam->ChildCount() - 1)->GetTag(), QStringLiteral("MARR"));
    // The result tells whether anything moved, so a second run gives false.
    EXPECT_FALSE(SortFactsByDate(h));
    EXPECT_FALSE(SortFactsByDate(nullptr));
}

// A stand-in for the word search's replacement: every value of the line and
// its sub-lines, while the names are the only field switched on.
int ReplaceInNames(TMyData* node, const QString& find, const QString& replacement)
{
    // Replaces nothing unless the caller has narrowed the search to names, so the test also checks
    // the options that are set during the call.
    const TOptions& o = Options();
    if (!o.SearchName || o.SearchSources || o.SearchNotes || o.AllFields)
        return 0;
    int n = 0;
    std::vector<TMyData*> stack{node};
    while (!stack.empty()) {
        TMyData* x = stack.back();
        stack.pop_back();
        if (x->GetValue().contains(find)) {
            x->SetValueRaw(QString(x->GetValue()).replace(find, replacement));
            // Counts changed values, not single replacements: a value with two commas adds 1.
            ++n;
        }
        for (int i = 0; i < x->ChildCount(); ++i)
            stack.push_back(x->GetChild(i));
    }
    return n;
}

TEST_F(PersonMaintenance, CommasInNames)
{
    WordSearchHooks = TWordSearchHooks{};
    WordSearchHooks.ReplaceSearchText = ReplaceInNames;
    // Switched on beforehand, this would block the replacement above, so the function has to turn
    // it off for the call and restore it afterwards.
    Options().SearchSources = true;
    TPerson* p = Make("Hans, Peter", 1, "Huber");
    p->AddChildByPath(u"NAME", QStringLiteral("Hansi,Pit /Huber/"));
    TPerson* plain = Make("Anna", 2, "Berg");

    QStringList log{QStringLiteral("earlier line")};
    // A name without a comma leaves the log untouched, with no heading either.
    EXPECT_FALSE(RemoveCommasFromNames(plain, &log));
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(RemoveCommasFromNames(p, &log));
    // The earlier line stays and three are added, the heading first.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[1], QStringLiteral("- RemovedCommas"));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("  > Hans, Peter")));
    EXPECT_TRUE(log[2].endsWith(QStringLiteral(" => Hans Peter Huber")));
    // A comma with no blank after it becomes a blank, while "Hans, Peter" does not end up with
    // two.
    EXPECT_EQ(p->Data->FindChildN(u"NAME", 1)->GetValue(), QStringLiteral("Hansi Pit /Huber/"));
    EXPECT_TRUE(Options().SearchSources);  // the options are put back
    // No comma is left after the first run, and a null log is accepted.
    EXPECT_FALSE(RemoveCommasFromNames(p, nullptr));
    // The hooks are global and would otherwise stay in force for later tests.
    WordSearchHooks = TWordSearchHooks{};
}

TEST_F(PersonMaintenance, TextOccurrencesUnderTheNameAsHeading)
{
    TPerson* p = Make("Anna", 2, "Berg");
    // Two values hold a question mark, one at level 2 and one at level 1.
    BuildTree(p->Data, "1 BIRT\n2 PLAC Gr?z\n1 OCCU ?");
    TStringList list;
    list.Add(QStringLiteral("earlier"));
    EXPECT_EQ(CollectTextMatches(p, QStringLiteral("?"), &list, 0), 2);
    // The earlier entry, the heading with the person's name and two hits make 4. The result above
    // counts only the hits.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1], GetPersonListName(p));
    EXPECT_TRUE(list[2].endsWith(QStringLiteral("Gr?z")));
    // Without a hit no heading is written, so the list keeps its 4 entries.
    EXPECT_EQ(CollectTextMatches(p, QStringLiteral("!"), &list, 0), 0);
    EXPECT_EQ(list.Count(), 4);
    // With no list to fill the result is 0, although the text does occur.
    EXPECT_EQ(CollectTextMatches(p, QStringLiteral("?"), nullptr, 0), 0);
}

}  // namespace
}  // namespace wzk::test
