#pragma once
// The family facts list: a one-page summary of the open data (persons,
// living persons, partnerships, generations and islands, events, places,
// surnames, sources, addresses) with the five earliest events, the five
// most used places and the five largest surname groups; optional detail
// lines give the shares with pictures, notes, sources and so on.
//
// The persons and then the families are counted in blocks on the job
// threads while the calling thread walks the islands; the blocks' sums,
// places, surname runs and dated records are then joined in list order, so
// rankings and ties come out as in one pass.  Shares
// never exceed 100 %: a living person counts once with an address however
// many residences it has, and the places' shares relate to the larger of
// the place names and the place records.  The earliest events leave out
// the dates the privacy options hide.

namespace wzk {

// details 0 facts only, 1 with details, 2 with shares; graphic is kept for
// the dialog and not used.  True when the list was made.
bool WriteFamilyFactsList(int target, int details, bool graphic);

}  // namespace wzk
