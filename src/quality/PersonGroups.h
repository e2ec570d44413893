#pragma once
// Groups of persons: the group criteria (search hits, ancestors, descendants,
// relatives within a number of steps, the presumed living, everybody) marked
// into the work numbers and handed on as a list in person-list order, and the
// islands: the sets of persons linked with each other by parent, sibling,
// child or partner links and with nobody outside.  Deleting a group goes
// through the core's DeletePersons (each person without its links, then the
// links to all of them in one pass).  The windows are ui/quality/GroupForms.h
// and ui/quality/InselnForm.h.
//
// Every walk keeps its own queue or stack (a chain of 200,000 generations is
// a test); islands are found in one pass over all persons.

#include <QList>
#include <QString>

namespace wzk {

class TPerson;

// The bits of the criteria word "GLFlag" (section Allgemein).
enum : int {
    glSearchWords = 1,
    glDirectAncestors = 2,
    glDirectDescendants = 4,
    glKeep = 8,  // clear: the complement is taken
    glRelatives = 16,
    glEverybody = 32,
    glCompleteAncestors = 64,
    glCompleteDescendants = 128,
    glLiving = 256,
};
constexpr int kGroupCriteriaDefault = glSearchWords | glKeep;
constexpr int kGroupDepthDefault = 4;

// The criterion a word stands for: the first bit set of 32, 1, 256, 2, 4,
// 64, 128; glRelatives when none of them is.
int GroupCriterion(int flags);
// True for the criteria that need a start person.
bool CriterionNeedsStartPerson(int criterion);

// Marks the group the criteria word chooses (work numbers: 0 unmarked) and
// returns the chosen persons in person-list order: the marked ones with
// glKeep, the unmarked ones without (glEverybody ignores glKeep).  The search
// criterion tests the current search words; start is the start person of
// the start-person criteria, depth the step limit of glRelatives (0 to 999).
QList<TPerson*> ChoosePersonGroup(int flags, TPerson* start, int depth);

// One island: its number (the persons' Group), its first person in list
// order and its size.
struct TIsland {
    int Number = 0;
    TPerson* First = nullptr;
    int Count = 0;
};
// Numbers the islands: every person's Group becomes the number (from 1, in
// list order of each island's first person) of its island.  Linear in
// persons and links.
QList<TIsland> NumberIslands();
// The islands by size, the largest first; equal sizes by number.
QList<TIsland> IslandsBySize(const QList<TIsland>& islands);
// The persons whose Group is the number, in list order.
QList<TPerson*> IslandPersons(int number);

// Deletes the persons (DeletePersons: links removed once for all of them)
// and returns how many were deleted.
int DeletePersonGroup(const QList<TPerson*>& persons);

}  // namespace wzk
