#pragma once
// Moving the person editor from person to person, without widgets: the
// targets of the move buttons in the person list or in the person
// selection, the letter-wise jumps, and the history of persons left last.

#include <QList>

namespace wzk {

class TPerson;
struct TSelectionNode;

enum class TMove { First, Previous, Next, Last, LetterBack, LetterForward };

// The person a move goes to from the current one: inside the selection
// when one is given (its node pointer moves along), else in the person list.
// The letter jumps always walk the person list.  The current person when
// there is nowhere to go.
TPerson* MoveTarget(TMove move, TPerson* current, TSelectionNode** selection);

// Walks from the person while the surname's first letter (letter case
// ignored; no surname counts as a letter of its own) stays the person's:
// back it stops on the last person of the preceding letter, forward on the
// first of the following one; at an end of the list on its first or last.
TPerson* LetterJumpTarget(TPerson* current, bool forward);

// The history of persons left, newest first; only the first five are offered.
constexpr int kOfferedHistoryEntries = 5;
// Puts the person in front unless it is the first entry already.
void PushHistory(QList<TPerson*>& history, TPerson* person);
// The entry chosen as menu item k (1..5) after the store of the person
// shown: lengthBefore is the history's length before that store.  Removes
// the chosen entry and the newer ones, then leading entries that repeat the
// next or the chosen person.  Null for an item without entry.
TPerson* TakeHistoryEntry(QList<TPerson*>& history, int lengthBefore, int k);
// The person shown after deleting one: the first history entry that is not
// it, else the next person of the list, else the previous one.
TPerson* PersonAfterDelete(const QList<TPerson*>& history, TPerson* deleted);

}  // namespace wzk
