#pragma once
// The lists of names, places and sources.
//   Names list: every surname with the number of its bearers and,
//   optionally, the earliest and latest birth (or christening) year and
//   place, in the person list's order.
//   Places list: every place of the place index with the number of persons
//   using it, optionally its details from the place manager and its
//   surnames, persons or events.
//   Sources list: the source records with their details, either after a
//   section that names per person the sources it cites (sorting 0) or each
//   followed by the persons citing it (sorting 1).
// Each collects first and sorts once.

#include <QList>

namespace wzk {

class TMyData;
class TPerson;

// True when the list was made.
bool WriteNamesList(int target);
bool WritePlacesList(int target);
bool WriteSourcesList(int target, int sorting);

// The source records the person cites: every "SOUR" line with a
// cross-reference in its tree and in the trees of its own families (a
// source cited twice comes twice; missing records are left out).  With
// privacyOn the person's tree counts only when its privacy mask shows
// sources, a family only when the masks of all its partners do.
QList<TMyData*> CollectCitedSources(TPerson* person, bool privacyOn);

}  // namespace wzk
