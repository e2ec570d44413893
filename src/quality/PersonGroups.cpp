#include "quality/PersonGroups.h"

#include "core/CoreGlobals.h"
#include "core/DeletePerson.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "search/PersonMarks.h"
#include "search/WordSearch.h"

#include <QHash>
#include <QSet>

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

QList<TIsland> NumberIslands()
{
    QList<TIsland> islands;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->Group = 0;
    // Breadth first through the families: a family's partners and children
    // enter the queue once, however many of its members lead to it, so the
    // pass is linear in persons and links (siblings cost no square).
    QSet<const TMyData*> seenFamilies;
    std::vector<TPerson*> queue;
    QList<TPerson*> members;
    auto enterFamily = [&](const TMyData* family, int number) {
        if (!family || seenFamilies.contains(family))
            return;
        seenFamilies.insert(family);
        members.clear();
        members.append(GetHusband(family));
        members.append(GetWife(family));
        CollectFamilyChildren(family, members, nullptr);
        for (TPerson* member : members)
            if (member && member->Group == 0) {
                member->Group = number;
                queue.push_back(member);
            }
    };
    for (TPerson* first = FirstPerson(PersonListAnchor); first; first = first->GetNext()) {
        if (first->Group != 0)
            continue;
        const int number = int(islands.size()) + 1;
        TIsland island{number, first, 0};
        first->Group = number;
        queue.assign(1, first);
        while (!queue.empty()) {
            TPerson* p = queue.back();
            queue.pop_back();
            ++island.Count;
            for (int i = 0; i < p->ParentFamilyCount(); ++i)
                enterFamily(p->GetParentFamilyN(i), number);
            for (int i = 0; i < p->FamilyCount(); ++i)
                enterFamily(p->FindFamily(i), number);
        }
        islands.append(island);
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
