#include "core/DeletePerson.h"
#include "settings/AppServices.h"
#include "services/UiService.h"
#include "services/Language.h"
#include "core/PersonNames.h"

#include "core/FamilyTags.h"
#include "core/Godparents.h"
#include "core/Person.h"
#include "core/PersonList.h"

#include <QSet>

namespace wzk {

namespace {

using namespace familytags;

// Moves the events that link p as godparent or witness to the replacement:
// a link to p goes when the event links the replacement already, else it
// names the replacement.
void MoveBackReferences(TPerson* p, TPerson* replacement)
{
    const QList<TMyData*> godparentEvents = p->GodparentRefs;
    for (qsizetype i = godparentEvents.size() - 1; i >= 0; --i) {
        TMyData* event = godparentEvents[i];
        if (!event || !p->HasGodparentRef(event))
            continue;  // destroyed by an earlier step
        if (TMyData* link = FindGodparentLink(event, p)) {
            if (FindGodparentLink(event, replacement))
                delete link;
            else
                link->SetValue(replacement->XrefId);
        }
        if (!replacement->HasGodparentRef(event))
            replacement->AddGodparentRef(event);
    }
    const QList<TMyData*> witnessEvents = p->WitnessRefs;
    for (qsizetype i = witnessEvents.size() - 1; i >= 0; --i) {
        TMyData* event = witnessEvents[i];
        if (!event || !p->HasWitnessRef(event))
            continue;
        if (TMyData* link = FindMarriageWitnessLink(event, p)) {
            if (FindMarriageWitnessLink(event, replacement))
                delete link;
            else
                link->SetValue(replacement->XrefId);
        }
        if (!replacement->HasWitnessRef(event))
            replacement->AddWitnessRef(event);
    }
}

// The relatives keep no cached pointer to p: parents' child lists, children's
// cached parents, and the person a family line remembers.  Only the families
// p names are looked at (found in the store, never through a cached person,
// which may already be gone in a group deletion).
void ForgetInRelatives(TPerson* p, TPerson* replacement)
{
    if (!AllData)
        return;
    for (const auto& e : p->Data->Children()) {
        if (!e.Node)
            continue;
        const QString& tag = e.Node->GetTag();
        if (tag != kFams && tag != kFamc)
            continue;
        TMyData* family = AllData->GetRecord(kFam, e.Node->GetValue());
        if (!family)
            continue;
        for (const auto& m : family->Children()) {
            TMyData* line = m.Node.get();
            if (!line)
                continue;
            if (line->GetLinkedCache() == p)
                line->SetLinkedCache(nullptr);
            const QString& role = line->GetTag();
            if (role != kHusb && role != kWife && role != kChil)
                continue;
            TPerson* member = AllData->GetPerson(line->GetValue());
            if (!member || member == p)
                continue;
            if (member->FatherCache == p)
                member->FatherCache = replacement;
            if (member->MotherCache == p)
                member->MotherCache = replacement;
            for (qsizetype i = member->ChildList.indexOf(p); i >= 0; i = member->ChildList.indexOf(p)) {
                if (replacement && !member->ChildList.contains(replacement))
                    member->ChildList[i] = replacement;
                else
                    member->ChildList.removeAt(i);
            }
        }
    }
}

}  // namespace

void RemoveOrReplacePerson(TPerson* p, bool /*option*/, TPerson* replacement, bool removeLinks)
{
    // A person replaced by itself would be deleted with every link naming it.
    if (!p || p == replacement)
        return;
    if (replacement)
        MoveBackReferences(p, replacement);

    // Out of the person list; p keeps its own neighbours until the anchor
    // has moved.
    if (!p->Prev && !p->Next && PersonListAnchor == p) {
        PersonListAnchor = nullptr;
    } else {
        if (p->Prev)
            p->Prev->Next = p->Next;
        if (p->Next)
            p->Next->Prev = p->Prev;
    }
    if (removeLinks && AllData)
        AllData->ReplacePersonLinks(p, replacement);
    if (PersonListAnchor == p)
        PersonListAnchor = p->Prev ? p->Prev : p->Next;
    p->Prev = nullptr;
    p->Next = nullptr;

    // Program-wide pointers, histories, watch list, selection and the
    // windows' lists (online search hits, the editor's recent persons,
    // navigator boxes, the go-to dialog) take the replacement or drop p.
    // Dropping p is the destructor's first step; told twice, the place
    // index would look through every entry twice.
    if (replacement)
        NotifyPersonRemovedOrReplaced(p, replacement);
    ForgetInRelatives(p, replacement);

    delete p;

    SetDataModified(true);
    ++DeletedSinceSave;
}

bool ConfirmDeletePerson(const TPerson* p)
{
    return ShowMessageBox(TranslateKeyText(QStringLiteral("DeleteThisPerson"), GetPersonDisplayName(p)),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("DeleteThisPerson"))
           == IDYES;
}

void DeletePerson(TPerson* p) { RemoveOrReplacePerson(p, false, nullptr, true); }

void DeletePersonWithOption(TPerson* p, bool option) { RemoveOrReplacePerson(p, option, nullptr, true); }

void ReplacePerson(TPerson* p, TPerson* replacement) { RemoveOrReplacePerson(p, false, replacement, true); }

void DeleteKeepingId(TPerson* p, QStringList& ids)
{
    if (!p)
        return;
    ids.append(p->XrefId);
    RemoveOrReplacePerson(p, false, nullptr, false);
}

void DeletePersons(const QList<TPerson*>& persons)
{
    QStringList ids;
    QSet<TPerson*> done;
    for (TPerson* p : persons)
        if (p && !done.contains(p)) {
            done.insert(p);
            DeleteKeepingId(p, ids);
        }
    ids.sort();
    if (AllData && !ids.isEmpty())
        AllData->RemoveLinksToIds(ids);
}

}  // namespace wzk
