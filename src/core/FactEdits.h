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

enum class TFactDeletion {
    Nothing,   // no line to delete, or the record itself
    Refused,   // the person's only NAME or SEX line ("CannotDeleteThisFact")
    Declined,  // the user answered No
    Deleted,
};

// Deletes a top-level line of the person with its subtree.  With ask the
// user confirms ("DeleteThisFact") and, for an empty line of a favourite
// kind, says whether the kind leaves the favourites ("RemoveFromFavorites");
// without ask both happen silently.  beforeDestroy runs after the answers,
// right before the line is destroyed (a list drops its row there).  An empty
// line of an unchanged person leaves the person unchanged.
TFactDeletion DeleteFact(TPerson* person, TMyData* fact, bool ask, const std::function<void()>& beforeDestroy = {});

}  // namespace wzk
