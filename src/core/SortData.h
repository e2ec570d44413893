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

namespace wzk {

class TAllData;
class TMyData;
class TPerson;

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
// lines, the person's FAMS lines.
std::vector<TMyData*> ChildLinesInSortedOrder(TMyData* family);
std::vector<TMyData*> FamilyLinesInSortedOrder(TPerson* person);

}  // namespace wzk
