#pragma once
// Deleting a person, or replacing it by another, through one operation that
// keeps every place pointing at persons in step: links in other records,
// godparent and witness back-references, the person list, the relatives'
// cached parents and children, and every program-wide pointer (current,
// start, colour and remembered persons, histories, watch list, selection
// and the windows' own lists through the person observers of PersonList.h).
// Each deletion or replacement counts in DeletedSinceSave and marks the data
// modified.
//
// Cost: with removeLinks the links to the person are found by one walk over
// all records (links may stand in any record).  Deleting many persons at once
// goes through DeleteKeepingId for each and one TAllData::RemoveLinksToIds
// with the collected ids afterwards (DeletePersons), which is linear in the
// data as a whole.

#include <QList>
#include <QStringList>

// DeletePerson.h: RemoveOrReplacePerson and its forms. Godparent and witness
// back-references move to a replacement, links go through
// TAllData::ReplacePersonLinks (the person's back-links only), the program-
// wide pointers through NotifyPersonRemovedOrReplaced, and the relatives'
// caches (FatherCache, MotherCache, ChildList, a family line's LinkedPerson)
// are cleared from the person's own families. Group deletion: DeleteKeepingId
// per person, then one TAllData::RemoveLinksToIds (DeletePersons does both;
// linear overall). A record list orders a long run of unordered entries before
// it removes one, so many removals from a list never walked by index stay n
// log n.

namespace wzk {

class TPerson;

// Deletes p, or replaces it by replacement (may be null).  With removeLinks
// every link to p is redirected to the replacement, or removed without one,
// and families left empty are deleted.  Nothing for a null p, nor when the
// replacement is p itself.  The option flag does not change the operation.
void RemoveOrReplacePerson(TPerson* p, bool option, TPerson* replacement, bool removeLinks);

// Asks "DeleteThisPerson" with the person's name (Yes/No, No the default);
// true for Yes.
bool ConfirmDeletePerson(const TPerson* p);
// Deletes the person and every link to it.
void DeletePerson(TPerson* p);
void DeletePersonWithOption(TPerson* p, bool option);
// Every link, reference and pointer to p names the replacement afterwards;
// p is deleted.
void ReplacePerson(TPerson* p, TPerson* replacement);
// Appends p's id to ids and deletes p without touching the links to it: the
// caller removes them for all collected ids in one pass
// (TAllData::RemoveLinksToIds).  Nothing for a null p.
void DeleteKeepingId(TPerson* p, QStringList& ids);
// A group of persons: DeleteKeepingId for each, then the links to all of
// them removed in one pass.
void DeletePersons(const QList<TPerson*>& persons);

}  // namespace wzk
