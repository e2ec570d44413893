/*
 * Edits the links from an event to its godparents or marriage witnesses, and turns source
 * citations into source records. The witness flag picks the kind of link throughout. Such a link
 * is held twice, as a line under the event and as a back-reference at the linked person, and
 * adding or removing keeps both in step. CheckPersonLink belongs before AddPersonLink, which does
 * not repeat its tests. For sources, MakeSourceFromCitation comes first, followed by LinkCitation
 * to keep the result or UndoMakeSource to drop it.
 */
#include "core/EventLinks.h"

#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <memory>
#include <vector>

namespace wzk {

namespace {

TMyData* LinkLineAt(const TMyData* event, int i, bool witness)
{
    return witness ? GetMarriageWitnessLink(event, i) : GetGodparentLink(event, i);
}

bool NamesPerson(const TMyData* event, const TPerson* person, bool witness)
{
    return witness ? HasMarriageWitness(event, person) : HasGodparent(event, person);
}

// Moves the "TEXT", "NOTE" and "OBJE" lines, in their order, from one node
// to the end of the other.
void MoveCitationLines(TMyData* from, TMyData* to)
{
    // Collected first, because moving a child out while counting through the same list would shift
    // the indexes and skip lines.
    std::vector<TMyData*> moving;
    for (int k = 0; k < from->ChildCount(); ++k)
        if (TMyData* c = from->GetChild(k))
            if (c->GetTag() == u"TEXT" || c->GetTag() == u"NOTE" || c->GetTag() == u"OBJE")
                moving.push_back(c);
    for (TMyData* c : moving)
        AdoptChild(to, c);
}

}  // namespace

int CountPersonLinks(const TMyData* event, bool witness)
{
    return witness ? CountMarriageWitnesses(event) : CountGodparents(event);
}

// The index counts only links of the chosen kind, not all children of the event, and is the one
// that RemovePersonLink and MovePersonLink expect.
int PersonLinkIndex(const TMyData* event, const TMyData* line, bool witness)
{
    if (!event || !line)
        return -1;
    for (int i = 0, n = CountPersonLinks(event, witness); i < n; ++i)
        if (LinkLineAt(event, i, witness) == line)
            return i;
    return -1;
}

TPerson* GetLinkedPersonAt(const TMyData* event, int i, bool witness)
{
    return witness ? GetMarriageWitness(event, i) : GetGodparent(event, i);
}

QString LinkedPersonText(const TPerson* person)
{
    return GetPersonNameText(person, Options().VornamenZuerstImNavigator, Options().RufnameOnly);
}

// The first objection found is the one reported; without one the result keeps its initial state.
// The life span is tested only when a date was typed. Args fill the message in order: the name,
// with the life span in square brackets if there is one, then the typed date.
TLinkRefusal CheckPersonLink(TPerson* current, const TMyData* event, TPerson* chosen, const QString& typedDate,
                             bool witness)
{
    TLinkRefusal r;
    if (!chosen)
        return r;
    if (chosen == current) {
        r.Key = witness ? QStringLiteral("PersonNotOwnWitness") : QStringLiteral("PersonNotOwnGodparent");
        r.Args << GetPersonDisplayName(chosen);
    } else if (NamesPerson(event, chosen, witness)) {
        r.Key = witness ? QStringLiteral("PersonIsAlreadyWitness") : QStringLiteral("PersonIsAlreadyGodparent");
        r.Args << GetPersonDisplayName(chosen);
    } else if (!typedDate.isEmpty() && !chosen->CouldBeAliveAt(typedDate)) {
        r.Key = QStringLiteral("PersonNotLivingAtEvent");
        const QString span = GetLifeSpanTextWords(chosen, false, true, QString(), QString());
        r.Args << (span.isEmpty() ? GetPersonDisplayName(chosen)
                                  : GetPersonDisplayName(chosen) + QStringLiteral(" [") + span + u']')
               << typedDate;
    }
    return r;
}

TMyData* AddPersonLink(TPerson* current, TMyData* event, TPerson* chosen, bool witness)
{
    if (!event || !chosen)
        return nullptr;
    TMyData* line = event->AddChildByPath(u"_ASSO", chosen->XrefId);
    // The RELA value tells the two kinds of link apart, since both use the same _ASSO tag.
    line->AddChildByPath(u"RELA", witness ? QStringLiteral("Witness_of_Marriage") : QStringLiteral("Godparent"));
    if (witness)
        chosen->AddWitnessRef(event);
    else
        chosen->AddGodparentRef(event);
    if (current)
        current->SetModified(true);
    return line;
}

bool RemovePersonLink(TPerson* current, TMyData* event, int i, bool witness)
{
    TMyData* line = LinkLineAt(event, i, witness);
    if (!line || !line->GetParent())
        return false;
    // Looked up before the line is deleted; afterwards the same index would stand for the
    // following link.
    TPerson* linked = GetLinkedPersonAt(event, i, witness);
    TMyData* owner = line->GetParent();
    owner->DeleteChildAt(owner->IndexOfChild(line));
    // An event can name the same person twice. The back-reference stays as long as another link of
    // this kind still names the person.
    if (linked && !NamesPerson(event, linked, witness)) {
        if (witness)
            linked->RemoveWitnessRef(event);
        else
            linked->RemoveGodparentRef(event);
    }
    if (current)
        current->SetModified(true);
    return true;
}

bool MovePersonLink(TPerson* current, TMyData* event, int i, bool up, bool witness)
{
    // Up means towards index 0. With three links, moving index 2 down gives 3 and moving index 0
    // up gives -1, and both are refused.
    const int j = up ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= CountPersonLinks(event, witness))
        return false;
    TMyData* a = LinkLineAt(event, i, witness);
    TMyData* b = LinkLineAt(event, j, witness);
    // Only the order of the lines changes, so the back-references need no update.
    if (!a || !b || !a->SwapPositionWith(b))
        return false;
    if (current)
        current->SetModified(true);
    return true;
}

// The citation loses its text, note and object lines to the new record but does not point to it
// yet; LinkCitation does that. With no citation the record holds just the title.
TMyData* MakeSourceFromCitation(TMyData* citation, const QString& title)
{
    if (!AllData)
        return nullptr;
    TMyData* source = AllData->CreateRecord(QStringLiteral("SOUR"));
    if (!source)
        return nullptr;
    source->SetValueByPath(u"TITL", title);
    if (citation)
        MoveCitationLines(citation, source);
    return source;
}

void UndoMakeSource(TMyData* source, TMyData* citation)
{
    if (!source || !AllData)
        return;
    // The lines go back before the record is deleted, as they would otherwise be deleted with it.
    // They land at the end of the citation, behind whatever stayed there.
    if (citation)
        MoveCitationLines(source, citation);
    AllData->DeleteRecord(QStringLiteral("SOUR"), source->GetXrefId());
}

void LinkCitation(TPerson* person, TMyData* citation, const TMyData* source)
{
    if (!citation || !source)
        return;
    citation->SetValue(source->GetXrefId());
    if (person)
        person->SetModified(true);
}

TPlaceAddress AddressFromPlaceRecord(const QString& place)
{
    TPlaceAddress a;
    if (place.isEmpty() || !AllData)
        return a;
    const TOrteBackList* entry = FindPlaceEntry(place);
    if (!entry || entry->LocId.isEmpty())
        return a;
    const TMyData* record = AllData->GetRecord(QStringLiteral("_LOC"), entry->LocId);
    if (!record)
        return a;
    // Set as soon as the record exists, so a found address can still have empty fields.
    a.Found = true;
    // The presence of POST decides, not its content: an empty POST line still wins over _POST.
    a.Postcode = record->HasChild(u"POST") ? record->GetValueByPath(u"POST") : record->GetValueByPath(u"_POST");
    a.State = record->GetValueByPath(u"_STAE");
    a.Country = record->GetValueByPath(u"_CTRY");
    return a;
}

}  // namespace wzk
