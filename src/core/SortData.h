#pragma once
// Sorting the whole data: the person list by name and, as the options of
// section "Sort" ask, the children of every family by birth date, every
// person's partnerships by their date and every person's facts by date.
//
// Only a change of order marks the data modified: a sort over data that is
// already in order (the list generators sort before they print) leaves it
// unmodified, and the sorts never repair or create records on the way (a
// "FAMS" or "CHIL" line naming nothing counts as undated and stays put).

#include <vector>

// SortData.h: SortData(personsOnly, showInfo), SortChildren, SortPartnerships.
// Only a changed order marks the data modified: the child and partnership
// sorts compare the line order before and after, and family dates are read
// without repairing records; the child sort keys each distinct birth date text
// once per run. Every list sorts the data first, so mostly it is in order: the
// families' children, and the persons' partnerships and facts, are first
// checked read-only on threads (each thread with its own date memo; a sort
// moves something exactly when two dated neighbours are out of order), and
// only what is out of order is sorted, on the calling thread in the order of
// old. A family's child order reads only its own lines, a person's partnership
// order only its own; a fact sort also moves lines of the person's families,
// so the persons of those families (all persons after it, when it changed the
// person's birth date) are sorted without asking their answers. The child
// check takes the birth date keys the person sort has just read. The notice
// "SortFinished" writes Allgemein/EndOfSortInfo at once.

namespace wzk {

class TAllData;
class TMyData;
class TPerson;
struct TPersonDateKeys;

// personsOnly: the person list alone.  showInfo: without data the warning
// "NoFamilyAvailable"; after sorting the notice "SortFinished", whose check
// box is stored at once as Allgemein/EndOfSortInfo.
void SortData(bool personsOnly, bool showInfo);

// The "CHIL" lines of every family by the children's birth (else
// christening) dates; undated children keep their places.  With pass > 0 the
// progress shows the families as that pass of passes.  True when any family
// changed its order (the data is then marked modified).
bool SortChildren(TAllData* store, int pass, int passes);

// The person's "FAMS" lines by the families' sort dates (marriage, else
// divorce, else the first child's birth); undated families keep their
// places.  True when the order changed.
bool SortPartnerships(TPerson* person);

// The orders the two sorts above would give, read only (a printed list
// shows the sorted order without changing the file): the family's CHIL
// lines, the person's FAMS lines.  known: birth date keys a person sort
// has just read (may be null), as for the data sort.
std::vector<TMyData*> ChildLinesInSortedOrder(TMyData* family, const TPersonDateKeys* known = nullptr);
std::vector<TMyData*> FamilyLinesInSortedOrder(TPerson* person);

}  // namespace wzk
