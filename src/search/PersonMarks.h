#pragma once
// Marking sets of persons by kinship in their work numbers (TPerson::
// WorkNumber, 0 = unmarked): the ancestors of a person, its descendants,
// the relatives reachable through parents, siblings, children and partners
// (with a link count and generation limits), the persons presumed living or
// not living.  The operations only write marks, never clear them: a caller
// resets the work numbers first (ResetPersonNumbers, ResetPersonWorkFields),
// marks, then walks the person list reading the numbers.
//
// Every walk keeps its own work stack instead of recursing, so a chain of
// hundreds of thousands of generations cannot exhaust the thread's stack;
// the order of visits is that of the depth-first walk the rules describe
// (a person reached again over a shorter path is walked again when counting),
// except where only the result counts: counting without generation limits
// walks breadth first and gives the same numbers in one visit per person.

#include <QtGlobal>

namespace wzk {

class TPerson;

// The person and its ancestors through the first parent family, the person
// counting as the first generation; -1 no limit, 0 marks nothing.  A person
// already holding 1 ends that branch; any other value is overwritten.
void MarkAncestors(TPerson* person, int generations);
void MarkAllAncestors(TPerson* person);
// The person and all its descendants over all its partnerships, with 1.
void MarkDescendants(TPerson* person);

// The general walk over parents (all parent families), siblings, children
// and partners.  Without counting every person gets `value` and a marked
// person ends the walk there; with counting each link followed adds one and
// a person is walked again when it is reached with a smaller value.  steps:
// links to follow (negative: no limit); generationsDown / generationsUp: how
// far below / above the start person's generation the walk may go, along
// the path taken (negative: no limit).
void MarkRelativesEx(TPerson* person, qint32 value, bool counting, int steps, int generationsDown, int generationsUp);
void MarkRelativesOf(TPerson* person, qint32 value, int steps);
void MarkRelativesByDistance(TPerson* person, int steps);
void MarkRelativesCounting(TPerson* person, qint32 startValue, int steps, int generationsDown, int generationsUp);
void MarkRelativesWithin(TPerson* person, int steps, int generationsDown, int generationsUp);

// Work number 1 for every person presumed living (not living); the others
// keep theirs.
void MarkLivingPersons();
void MarkNotLivingPersons();

}  // namespace wzk
