/*
 * Adds and removes persons in the shared WatchList and marks the data modified only when the list
 * really changed. Both directions work alike: refuse null, change the list, then report the
 * outcome if asked. The short forms are the same calls with the report switched on.
 */
#include "core/Watchlist.h"

#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"

namespace wzk {

namespace {

void Report(const QString& key, TPerson* person)
{
    QString text = TranslateKeyText(key, GetPersonListName(person));
    // A translated message may span several lines; the status text is kept to one.
    text.replace(u'\n', u' ');
    Ui().SetStatusText(text);
}

}  // namespace

bool AddToWatchlistEx(TPerson* person, bool report)
{
    if (!person)
        return false;
    const bool added = !WatchList.contains(person);
    if (added) {
        WatchList.append(person);
        SetDataModified(true);
    }
    if (report)
        Report(added ? QStringLiteral("PersonAddedToWatchlist") : QStringLiteral("PersonAlreadyOnWatchlist"), person);
    return added;
}

bool AddToWatchlist(TPerson* person) { return AddToWatchlistEx(person, true); }

bool RemoveFromWatchlistEx(TPerson* person, bool report)
{
    if (!person)
        return false;
    // Removing one entry is enough because AddToWatchlistEx never appends a person twice.
    const bool removed = WatchList.removeOne(person);
    if (removed)
        SetDataModified(true);
    if (report)
        Report(removed ? QStringLiteral("PersonDeletedToWatchlist") : QStringLiteral("PersonNotOnWatchlist"), person);
    return removed;
}

bool RemoveFromWatchlist(TPerson* person) { return RemoveFromWatchlistEx(person, true); }

bool ClearWatchlist()
{
    // Leaving early keeps an already empty list from marking the data modified.
    if (WatchList.isEmpty())
        return false;
    WatchList.clear();
    SetDataModified(true);
    return true;
}

}  // namespace wzk
