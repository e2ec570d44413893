/*
 * Answers what a chart builder asks about persons and families: whom to show, who still lacks a
 * frame, and how to order siblings. The functions change no person and keep no state between
 * calls; AllPartnersShown and CompareFramesByNumberAndBirth depend on WorkNumber, which has to be
 * current when they are called.
 */
#include "charts/ChartPersons.h"

#include "charts/ChartFrame.h"
#include "core/Family.h"
#include "core/Person.h"
#include "dates/LenientDates.h"
#include "settings/Optionen.h"

#include <unordered_set>

namespace wzk {

bool ChildQualifies(TPerson* person, TPerson* child)
{
    if (!person || !child)
        return false;
    switch (Options().ZuDruckendeNF) {
    case 0:
        return child->GetFather() == person;
    case 1:
        // Two empty surnames compare equal, so a child without a surname qualifies under a person
        // without one.
        return child->GetSurnameWithPrefix().compare(person->GetSurnameWithPrefix(), Qt::CaseInsensitive) == 0;
    default:
        return true;
    }
}

bool ShowFamilyWith(TPerson* person, TPerson* partner)
{
    if (!person)
        return false;
    if (partner)
        return person->IsPartnerOf(partner) && partner->IsPartnerOf(person);
    for (TPerson* c : person->OwnChildrenWith(nullptr))
        if (ChildQualifies(person, c))
            return true;
    return false;
}

QList<TPerson*> WithoutRepeats(QList<TPerson*> persons)
{
    std::unordered_set<const TPerson*> seen;
    // insert reports false for a person already seen, which removes the repeat; null entries are
    // all kept.
    persons.removeIf([&](TPerson* p) { return p && !seen.insert(p).second; });
    return persons;
}

bool AllPartnersShown(TPerson* person, bool withChildren)
{
    if (!person)
        return true;
    const QList<int> lines = FirstFamilyLines(person);
    for (const int i : lines)
        if (TPerson* partner = person->GetSpouse(i); partner && partner->WorkNumber <= 0)
            return false;
    if (withChildren)
        for (const int i : lines)
            if (const TMyData* family = person->FindFamily(i))
                for (int j = 0, n = FamilyChildCount(family); j < n; ++j)
                    if (TPerson* child = GetFamilyChild(family, j); child && child->WorkNumber <= 0)
                        return false;
    return true;
}

int FullSiblingCount(TPerson* person)
{
    const TMyData* family = person ? person->GetParentFamily() : nullptr;
    // The person is one of the children counted, so five children give 4; the lower bound covers a
    // family without any.
    return family ? std::max(0, FamilyChildCount(family) - 1) : 0;
}

int CompareFramesByNumberAndBirth(const TRahmenData* a, const TRahmenData* b)
{
    const TPerson* pa = a ? a->Person : nullptr;
    const TPerson* pb = b ? b->Person : nullptr;
    if (!pa || !pb)
        return (pa ? 0 : 1) - (pb ? 0 : 1);
    if (pa != pb && pa->WorkNumber == pb->WorkNumber) {
        const int da = DateSortNumber(pa->GetBirthOrChristeningDate());
        const int db = DateSortNumber(pb->GetBirthOrChristeningDate());
        // A sort number of 0 is treated as undated: one such person goes last, two compare equal.
        if (da == 0 || db == 0)
            return (da == 0 ? 1 : 0) - (db == 0 ? 1 : 0);
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    // Numbers 0x100000005 and 5 share their low 32 bits and compare equal here. Comparing instead
    // of subtracting avoids overflow.
    const qint32 la = qint32(pa->WorkNumber & 0xffffffff), lb = qint32(pb->WorkNumber & 0xffffffff);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

}  // namespace wzk
