#pragma once
// The duplicate test: whether two person records describe the same human
// being.  The grade is 1 (the same person), -1 (possibly the same) or 0
// (different persons).  A fixed chain of steps over the persons' own data
// and their closest relatives; each step may end it.
//
// The rejected-pair lists are two parallel person lists (entry i of both is
// one pair) owned by the merge candidate list; only LacksStrongLikeness
// appends to them, and a pair recorded there is graded 0 at once by every
// later test given the lists.  Either list may be null.

#include "quality/RecordMerge.h"

#include <QString>

namespace wzk {

class TMyData;
class TPerson;

int MatchPersons(TPerson* a, TPerson* b, TPersonPairList* listA, TPersonPairList* listB);
int MatchPersonPair(TPerson* a, TPerson* b);

// The parents of the two persons: -2 when a father is missing, 1 the same
// parents or names alike, -1 alike with a name part shorter than 4
// characters, 0 different.
int CompareNamesForMatch(TPerson* a, TPerson* b);
// The date of the grade's k-th event: 0 birth, 1 christening, 2
// confirmation, 3 death, 4 burial.
QString GradeEventDate(const TPerson* p, int k);
// Two date texts: -2 one missing, 0 different (or BEF/AFT), 1 the same
// plain date with day (only the first date's kind is looked at), -1
// possibly the same.
int CompareDatesForMatch(const QString& d1, const QString& d2);
// The same on the two dates' sort keys (BuildDateSortKey with an empty
// default; an empty or short key stands for a missing date).  Only the
// results 1 and -1 depend on the order of the two.
int CompareDateKeysForMatch(QStringView k1, QStringView k2);

// What rules a pair out before its grade is asked: the sex code and the
// birth date as the date comparison sees it.  Two persons whose blocks do
// not match are graded 0 by MatchPersons, so a search need not ask.
struct TDuplicateBlock {
    int Sex = 0;
    QString BirthYear;  // empty: no date to compare; "*": an open date; else the year
};
TDuplicateBlock DuplicateBlockOf(const TPerson* p);
bool DuplicateBlocksMayMatch(const TDuplicateBlock& a, const TDuplicateBlock& b);

// True when nothing in the persons' own data ties them strongly; with
// lists, a listed pair is true at once and a new true result is recorded.
bool LacksStrongLikeness(TPerson* a, TPerson* b, TPersonPairList* listA, TPersonPairList* listB);
bool PairLacksStrongLikeness(TPerson* a, TPerson* b);

// The pair stands at one index of the two lists, in either order; false
// when a list is null.
bool IsPairListed(TPerson* a, TPerson* b, const TPersonPairList* listA, const TPersonPairList* listB);

// Two family records are the same marriage: by famA's complete marriage
// date, else by a shared child.
bool MarriagesMatchForMerge(TMyData* famA, TMyData* famB);

// Puts the grade where the core asks for it (the adjacent-duplicates
// question after adding a file).
void InstallDuplicateGrade();

}  // namespace wzk
