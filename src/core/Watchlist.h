#pragma once
// The watch list (WatchList of PersonList.h): persons of the open data in
// the order they were added, each once.  The native file keeps it as a mark
// in each listed person's record.  Every change, adding as well as removing,
// marks the data modified, so that it is saved.

#include <QString>

namespace wzk {

class TPerson;

// Appends the person when it is not listed; true when it was added.  With
// report the outcome ("PersonAddedToWatchlist" or "PersonAlreadyOnWatchlist"
// with the list name) goes to the status line.  Nothing for a null person.
bool AddToWatchlistEx(TPerson* person, bool report);
bool AddToWatchlist(TPerson* person);
// Removes a listed person; true when it was listed.  Reports
// "PersonDeletedToWatchlist" or "PersonNotOnWatchlist".
bool RemoveFromWatchlistEx(TPerson* person, bool report);
bool RemoveFromWatchlist(TPerson* person);
// Empties the list; true when it held anyone.
bool ClearWatchlist();

}  // namespace wzk
