#pragma once
// The replace step of search and replace, and the family-book place filter
// installed where the place test of record trees asks for it.

#include <QString>

namespace wzk {

// Replaces the search text by the replacement in the tree of every person
// of the person selection (the hits of the last search; a node without a
// person or a person without tree is skipped; a changed person gets its
// change date and the data is marked modified) and, when the search takes
// in places or all fields, in every place record and in the names of the
// place index (those not counted).  Shows the number of changed values in a
// notice and returns it; a value changed in several places counts once.
int ReplaceInFoundPersons(const QString& searchText, const QString& replacement);

// Puts the family-book place filter (settings/FilterTexts.h) into
// PlaceIndexHooks.MatchesFilterText; runs at start.
void InstallFilterTextHooks();

}  // namespace wzk
