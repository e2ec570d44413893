#pragma once
// Adding and deleting a person's fact lines from the editor: the line for a
// chosen kind (an empty one of that kind is reused), and the deletion with
// its refusals and questions, asked through the user-interface service.

#include <QString>

#include <functional>

namespace wzk {

class TMyData;
class TPerson;

// The line for a kind key of the fact chooser: a tag, or "EVEN" / "FACT",
// "." and a type text.  An empty line of the kind is reused (for EVEN and
// FACT one whose only content is that TYPE); otherwise a new line goes to
// the end of the record, with a TYPE line when a type is given.  Null for an
// empty key or without a person.
TMyData* AddFactOfKind(TPerson* person, const QString& key);
// The same in any record (a partnership's family record).
TMyData* AddFactOfKind(TMyData* record, const QString& key);

enum class TFactDeletion {
    Nothing,   // no line to delete, or the record itself
    Refused,   // the person's only NAME or SEX line ("CannotDeleteThisFact")
    Declined,  // the user answered No
    Deleted,
};

// Deletes a top-level line of the person, or of one of the person's
// partnerships (favourites then are the family's), with its subtree.  With ask the
// user confirms ("DeleteThisFact") and, for an empty line of a favourite
// kind, says whether the kind leaves the favourites ("RemoveFromFavorites");
// without ask both happen silently.  beforeDestroy runs after the answers,
// right before the line is destroyed (a list drops its row there).  An empty
// line of an unchanged person leaves the person unchanged.
TFactDeletion DeleteFact(TPerson* person, TMyData* fact, bool ask, const std::function<void()>& beforeDestroy = {});

// ---- another kind for a fact -----------------------------------------------------------
enum class TFactReplacement {
    Nothing,       // no fact below a record, no key, or the kind it has already
    Incompatible,  // the kinds show different fields ("NotCompatibleFacts" was shown)
    Declined,      // the user answered No to "ReplaceThisFact"
    Replaced,
};

// Gives a top-level line of the person or of one of its partnerships the
// kind of key (a tag, or "EVEN"/"FACT" "." type) when the two kinds show
// the same fields (the person or the family table, by the fact's record).
// Every line of the fact stays; an old "EVEN"/"FACT" loses only its TYPE.
// The fact's own value stays too, also when it becomes an "EVEN" or
// "FACT": an event's description is never thrown away by a change of kind.
// With ask the user confirms ("ReplaceThisFact").
TFactReplacement ReplaceFactKind(TPerson* person, TMyData* fact, const QString& key, bool ask);

// ---- the person of an association ("ASSO") -----------------------------------------------
enum class TAssoChoice {
    Cancelled,  // nothing changed
    Cleared,    // no person chosen: the line names nobody now
    Self,       // the person itself was chosen ("PersonSelfNotChoosable"); nothing changed
    Linked,     // the line names the chosen person
};
// Lets the user choose the person the association line names, among all
// persons (the relatives' candidate dialog; its new-person answer chooses
// none), and writes its id into the line.
TAssoChoice ChooseAssociatedPerson(TPerson* person, TMyData* asso);
// The person dialog that chooses it, when one is installed: caTake with the
// person (null: none chosen) or caCancel.
extern int (*ChooseAssociationPersonHook)(TPerson*& chosen);
// The other person has an ASSO line naming the person already.
bool HasAssociationTo(const TPerson* other, const TPerson* person);

}  // namespace wzk
