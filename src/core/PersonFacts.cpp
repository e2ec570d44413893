/*
 * Works on the direct child lines of a person's root record, and for two of the functions on the
 * person's family records as well. Most functions only check that the person and its root exist
 * and then hand the root to the function that does the work on a record tree. The dated-event
 * collectors all run through CollectPersonEventsEx and differ only in the privacy flag and tag
 * filter they fix. Only the address move changes the tree.
 */
#include "core/PersonFacts.h"

#include "core/AllData.h"
#include "core/EventStats.h"
#include "core/FactTree.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "settings/Optionen.h"

namespace wzk {

bool MoveAddressesIntoResidence(TPerson* person)
{
    // Without a root record there is nothing to move, which reads the same to the caller as a
    // person with no ADDR line.
    if (!person || !person->Data)
        return false;
    TMyData* root = person->Data;
    bool moved = false;
    // Each pass moves one ADDR line away from the root: the loop ends.
    for (int i = root->IndexOfChildTag(u"ADDR"); i >= 0; i = root->IndexOfChildTag(u"ADDR")) {
        TMyData* addr = root->GetChild(i);
        TMyData* resi = root->AddChildByPath(u"RESI", QString());
        if (!addr || !resi)
            break;
        AdoptChild(resi, addr);
        // DATE and PLAC leave the root with the first ADDR. With two ADDR lines and one DATE, the
        // first RESI gets ADDR and DATE, the second only its ADDR.
        for (const QStringView tag : {QStringView(u"DATE"), QStringView(u"PLAC")})
            if (TMyData* line = root->FindChildN(tag, 0))
                AdoptChild(resi, line);
        moved = true;
    }
    return moved;
}

int CountEventsWithDetails(const TPerson* person, int& notes, int& sources, int& media)
{
    // Without a person or root the result is 0 and the three counters keep the values the caller
    // gave them.
    return person && person->Data ? CountEventsWithDetails(person->Data, notes, sources, media) : 0;
}

void CountEventPlaces(const TPerson* person, TStringList* list)
{
    if (person && person->Data)
        CountEventPlaces(person->Data, list);
}

int CollectPersonEventsEx(const TPerson* person, TStringList* list, bool skipPrivate, const QString& tagFilter,
                          int maxCount, bool ascending)
{
    return person && person->Data
               ? CollectDatedEvents(person->Data, list, skipPrivate, tagFilter, maxCount, ascending)
               : 0;
}

int CollectPersonEvents(const TPerson* person, TStringList* list, int maxCount, bool ascending)
{
    return CollectPersonEventsEx(person, list, false, QString(), maxCount, ascending);
}

int CollectPersonEventsForPrint(const TPerson* person, TStringList* list, int maxCount, bool ascending)
{
    return CollectPersonEventsEx(person, list, Options().NoPrintPrivacy, QString(), maxCount, ascending);
}

int CollectPersonEventsWithTag(const TPerson* person, TStringList* list, const QString& tag, int maxCount,
                               bool ascending)
{
    return CollectPersonEventsEx(person, list, false, tag, maxCount, ascending);
}

int CollectPlaceEvents(const TPerson* person, TStringList* list, const QString& place,
                       QSet<const TMyData*>* listed, TDateKeyMemo* dateKeys)
{
    if (!person || !person->Data)
        return 0;
    // The same listed set and date key memo go into this call and each family's, so both carry
    // over from one record to the next.
    int count = CollectPlaceEvents(person->Data, list, place, listed, dateKeys);
    for (int i = 0; i < person->FamilyCount(); ++i)
        if (const TMyData* family = person->FindFamily(i))
            count += CollectPlaceEvents(family, list, place, listed, dateKeys);
    return count;
}

bool MatchesTagPlaceFilter(const TPerson* person, const TStringList& tags, const TStringList& places)
{
    if (!person || !person->Data)
        return false;
    if (HasFactWithTagAndPlace(person->Data, tags, places))
        return true;
    const QString fam = QStringLiteral("FAM");
    for (const TMyData::Entry& e : person->Data->Children()) {
        if (!e.Node || e.Node->GetTag() != u"FAMS")
            continue;
        // Without a store the family is null and is still passed on, so HasFactWithTagAndPlace has
        // to accept null.
        const TMyData* family = AllData ? AllData->GetRecord(fam, e.Node->GetValue()) : nullptr;
        if (HasFactWithTagAndPlace(family, tags, places))
            return true;
    }
    return false;
}

int CollectDeathCauses(const TPerson* person, QList<TMyData*>* list)
{
    if (!person || !person->Data || !list)
        return 0;
    int count = 0;
    for (const TMyData::Entry& e : person->Data->Children()) {
        // The list receives plain pointers to lines the tree still owns, so they must not be used
        // once the line is deleted. Earlier entries of the list stay and are not counted.
        TMyData* line = e.Node.get();
        if (line && line->GetTag().compare(u"DEAT", Qt::CaseInsensitive) == 0 &&
            !line->GetValueByPath(u"CAUS").isEmpty()) {
            list->append(line);
            ++count;
        }
    }
    return count;
}

}  // namespace wzk
