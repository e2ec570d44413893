#include "quality/PersonGroups.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/DeletePerson.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "base/TextCompare.h"
#include "search/PersonMarks.h"
#include "search/WordSearch.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace wzk {

int GroupCriterion(int flags)
{
    for (int bit : {glEverybody, glSearchWords, glLiving, glDirectAncestors, glDirectDescendants, glCompleteAncestors,
                    glCompleteDescendants})
        if (flags & bit)
            return bit;
    return glRelatives;
}

bool CriterionNeedsStartPerson(int criterion)
{
    return criterion == glDirectAncestors || criterion == glDirectDescendants || criterion == glCompleteAncestors ||
           criterion == glCompleteDescendants || criterion == glRelatives;
}

namespace {

// The start person's parents' side: the walk may not step onto the start
// person or its full siblings, which are held marked while it runs.
void MarkCompleteAncestors(TPerson* start)
{
    TMyData* family = start->GetParentFamily();
    if (!family)
        return;
    QList<TPerson*> siblings;
    CollectFamilyChildren(family, siblings, nullptr);
    for (TPerson* c : siblings)
        if (c)
            c->WorkNumber = 1;
    start->WorkNumber = 1;
    MarkRelativesEx(GetHusband(family), 1, false, -1, -1, -1);
    MarkRelativesEx(GetWife(family), 1, false, -1, -1, -1);
    for (TPerson* c : siblings)
        if (c && c != start)
            c->WorkNumber = 0;
}

// The children's side: the start person's partners are held marked while
// the walk runs, so it reaches them only through the children's kin.
void MarkCompleteDescendants(TPerson* start)
{
    start->WorkNumber = 1;
    QList<TPerson*> partners;
    for (int i = 0; i < start->FamilyCount(); ++i)
        if (TPerson* partner = GetOtherPartner(start->FindFamily(i), start); partner && partner->WorkNumber == 0) {
            partner->WorkNumber = 1;
            partners.append(partner);
        }
    QList<TPerson*> children;
    start->CollectChildren(children);
    for (TPerson* c : children)
        if (c && c->WorkNumber == 0)
            MarkRelativesEx(c, 1, false, -1, -1, -1);
    for (TPerson* partner : partners)
        partner->WorkNumber = 0;
}

}  // namespace

QList<TPerson*> ChoosePersonGroup(int flags, TPerson* start, int depth)
{
    QList<TPerson*> chosen;
    const int criterion = GroupCriterion(flags);
    const bool keep = (flags & glKeep) != 0;
    ResetPersonNumbers();
    if (criterion == glEverybody) {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            chosen.append(p);
        return chosen;
    }
    if (criterion == glSearchWords || criterion == glLiving) {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            const bool hit = criterion == glSearchWords ? PersonMatchesSearch(p) : p->IsPresumedLiving();
            if (hit == keep)
                chosen.append(p);
        }
        return chosen;
    }
    if (start) {
        switch (criterion) {
        case glDirectAncestors:
            MarkAllAncestors(start);
            break;
        case glDirectDescendants:
            MarkDescendants(start);
            break;
        case glCompleteAncestors:
            MarkCompleteAncestors(start);
            break;
        case glCompleteDescendants:
            MarkCompleteDescendants(start);
            break;
        default:
            MarkRelativesWithin(start, std::clamp(depth, 0, 999), -1, -1);
            break;
        }
    }
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if ((p->WorkNumber != 0) == keep)
            chosen.append(p);
    return chosen;
}

namespace {

// Union-find with path halving and union by size.
struct TIslandSets {
    std::vector<int> Parent, Size;
    explicit TIslandSets(int n) : Parent(size_t(n)), Size(size_t(n), 1)
    {
        for (int i = 0; i < n; ++i)
            Parent[size_t(i)] = i;
    }
    int Find(int x)
    {
        while (Parent[size_t(x)] != x) {
            Parent[size_t(x)] = Parent[size_t(Parent[size_t(x)])];
            x = Parent[size_t(x)];
        }
        return x;
    }
    void Join(int a, int b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return;
        if (Size[size_t(a)] < Size[size_t(b)])
            std::swap(a, b);
        Parent[size_t(b)] = a;
        Size[size_t(a)] += Size[size_t(b)];
    }
};

}  // namespace

QList<TIsland> NumberIslands()
{
    QList<TIsland> islands;
    // Persons and families are the elements; a link joins a person and a
    // family whichever side names the other, so a one-sided link counts and
    // the result does not depend on the order of the walk.  One pass over
    // the persons' FAMS/FAMC lines and one over the families' member lines.
    int persons = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->Group = ++persons;  // its element, plus one, until numbered below
    const TRecordList* familyList = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr;
    const int families = familyList ? familyList->Count() : 0;
    // Families by id: the persons' lines are looked up without the store's
    // trimming lookup; a value that needs it falls back to the store.
    QHash<QString, int> familyById;
    familyById.reserve(families);
    for (int i = 0; i < families; ++i)
        if (const TMyData* f = familyList->RecordAt(i))
            familyById.insert(f->GetXrefId(), persons + i);
    auto familyOf = [&familyById](const QString& id) {
        const int f = familyById.value(id, -1);
        if (f >= 0 || id.isEmpty())
            return f;
        const TMyData* record = AllData->GetRecord(QStringLiteral("FAM"), id);
        return record ? familyById.value(record->GetXrefId(), -1) : -1;
    };
    TIslandSets sets(persons + families);
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        for (const auto& e : p->Data->Children())
            if (e.Node && (IsText(e.Node->GetTag(), u"FAMS") || IsText(e.Node->GetTag(), u"FAMC")))
                if (const int f = familyOf(e.Node->GetValue()); f >= 0)
                    sets.Join(p->Group - 1, f);
    for (int i = 0; i < families; ++i) {
        const TMyData* family = familyList->RecordAt(i);
        if (!family)
            continue;
        for (const auto& e : family->Children()) {
            if (!e.Node)
                continue;
            const QString& tag = e.Node->GetTag();
            if (!IsText(tag, u"HUSB") && !IsText(tag, u"WIFE") && !IsText(tag, u"CHIL"))
                continue;
            const TPerson* member = GetLinkedPerson(e.Node.get());
            if (member && member->Group > 0 && member->Group <= persons)
                sets.Join(member->Group - 1, persons + i);
        }
    }
    // Numbered in list order of each island's first person.
    std::vector<int> numberOfRoot(size_t(persons + families), 0);
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        int& number = numberOfRoot[size_t(sets.Find(p->Group - 1))];
        if (number == 0) {
            number = int(islands.size()) + 1;
            islands.append(TIsland{number, p, 0});
        }
        ++islands[number - 1].Count;
        p->Group = number;
    }
    return islands;
}

QList<TIsland> IslandsBySize(const QList<TIsland>& islands)
{
    QList<TIsland> sorted = islands;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TIsland& a, const TIsland& b) { return a.Count > b.Count; });
    return sorted;
}

QList<TPerson*> IslandPersons(int number)
{
    QList<TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->Group == number)
            persons.append(p);
    return persons;
}

int DeletePersonGroup(const QList<TPerson*>& persons)
{
    DeletePersons(persons);
    return int(persons.size());
}

}  // namespace wzk
