#pragma once
// Two tables of one person, generation by generation, written with one
// table output (ruled and optionally coloured rows on the page printer and
// in HTML, tab-, "&"- or "\tab"-separated cells in the other formats):
//   the ancestor completeness table: possible, existing and double
//   ancestors and the completeness in per cent;
//   the descendant summary table: persons, years of birth, partnerships
//   and the average number of children.
//
// The ancestor walk counts every line to an ancestor (an ancestor reached
// on two lines counts twice, the second time as a double) but keeps one
// entry per person and generation with the number of lines, so heavy
// pedigree collapse costs no more than the persons it reaches.  A person
// who is their own ancestor (a cyclic file) has their parents followed
// only once, so the walk ends; sound data give the same table as a walk of
// every line.  Shares never exceed 100 %.

#include <QtGlobal>

namespace wzk {

class TPerson;

// summed: counts over the generations so far; doublesMode 0 never, 1 when
// any, 2 always shows the column of doubles.  The generation limit comes
// from Druck VAGenerationen / VAMaxAnzGen (199 without).
bool CreateCompletenessList(TPerson* person, int target, bool coloured, bool summed, int doublesMode);
// personData writes the person's entry before the table.
bool CreateDescendantSummaryList(TPerson* person, int target, bool coloured, bool personData);

// One generation row of the completeness table (for tests and tools).
struct TCompletenessRow {
    int Generation = 0;
    qint64 Possible = 0;  // 0 when beyond 64 bits
    qint64 Existing = 0;
    qint64 Doubles = 0;
};
// The rows of the walk (person counts per generation, separate counts).
QList<TCompletenessRow> CompletenessRows(TPerson* person, int generationLimit, bool summed);

}  // namespace wzk
