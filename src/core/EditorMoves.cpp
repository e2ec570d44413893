/*
 * Works out which person the editor shows next, without showing anyone itself. Moves walk either
 * the selection or the linked person list and stay put at an end. The history functions share one
 * list with the newest person in front: PushHistory fills it, and TakeHistoryEntry reads it back
 * after the shown person has been stored.
 */
#include "core/EditorMoves.h"

#include "core/Person.h"
#include "core/PersonList.h"

namespace wzk {

namespace {

// The first letter of the surname in one case; a null char for none.
QChar Initial(const TPerson* p)
{
    const QString surname = p->GetSurname();
    return surname.isEmpty() ? QChar() : surname.at(0).toCaseFolded();
}

}  // namespace

TPerson* LetterJumpTarget(TPerson* current, bool forward)
{
    if (!current)
        return nullptr;
    const QChar c = Initial(current);
    TPerson* p = current;
    while (TPerson* step = forward ? p->GetNext() : p->GetPrev()) {
        // The test looks at the person already reached, not at the step, so the walk ends one
        // person past the run. With surnames A, A, B, C a forward jump from the first A stops on
        // B.
        if (Initial(p) != c)
            break;
        p = step;
    }
    return p;
}

TPerson* MoveTarget(TMove move, TPerson* current, TSelectionNode** selection)
{
    if (move == TMove::LetterBack || move == TMove::LetterForward)
        return LetterJumpTarget(current, move == TMove::LetterForward);
    TSelectionNode* node = selection ? *selection : nullptr;
    // Without a selection node the move falls through to the person list below.
    if (node) {
        switch (move) {
        case TMove::First:
            while (node->Prev)
                node = node->Prev;
            break;
        case TMove::Last:
            while (node->Next)
                node = node->Next;
            break;
        case TMove::Previous:
            if (node->Prev)
                node = node->Prev;
            break;
        case TMove::Next:
            if (node->Next)
                node = node->Next;
            break;
        default:
            break;
        }
        *selection = node;
        return node->Person;
    }
    switch (move) {
    case TMove::First:
        return FirstPerson(PersonListAnchor);
    case TMove::Last:
        return LastPerson(PersonListAnchor);
    case TMove::Previous:
        return current && current->GetPrev() ? current->GetPrev() : current;
    case TMove::Next:
        return current && current->GetNext() ? current->GetNext() : current;
    default:
        return current;
    }
}

void PushHistory(QList<TPerson*>& history, TPerson* person)
{
    if (person && (history.isEmpty() || history.first() != person))
        history.prepend(person);
}

TPerson* TakeHistoryEntry(QList<TPerson*>& history, int lengthBefore, int k)
{
    if (k <= 0)
        return nullptr;
    // The store put the person left in front unless it was there already.
    const bool grew = history.size() > lengthBefore;
    // If the store added X, the list X, A, B, C has A at index 1 as item 1. If it added nothing,
    // item 1 is index 0.
    const int at = grew ? k : k - 1;
    if (at >= history.size())
        return nullptr;
    TPerson* chosen = history.at(at);
    // A newly stored person stays in front: choosing item 2 from X, A, B, C returns B and leaves
    // X, C. Without growth, item 2 of A, B, C returns B and leaves C.
    history.erase(history.begin() + (grew ? 1 : 0), history.begin() + at + 1);
    while (history.size() > 1 && (history.at(0) == history.at(1) || history.at(0) == chosen))
        history.removeFirst();
    return chosen;
}

TPerson* PersonAfterDelete(const QList<TPerson*>& history, TPerson* deleted)
{
    for (TPerson* p : history)
        if (p != deleted)
            return p;
    if (!deleted)
        return nullptr;
    // The neighbours are read from the person itself, so this has to run before the deletion
    // unlinks it.
    return deleted->GetNext() ? deleted->GetNext() : deleted->GetPrev();
}

}  // namespace wzk
