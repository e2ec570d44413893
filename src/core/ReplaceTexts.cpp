/*
 * Replaces a text in the persons of the selection list and, when the search options take in
 * places, in the place records and place names too, then shows and returns the count.
 */
#include "core/ReplaceTexts.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonSearch.h"
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/FilterTexts.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

// Sets the suspend flag for one scope and clears it however the scope ends.
class PlaceSyncPause {
public:
    PlaceSyncPause() { PlaceSyncSuspended = true; }
    ~PlaceSyncPause() { PlaceSyncSuspended = false; }
    PlaceSyncPause(const PlaceSyncPause&) = delete;
    PlaceSyncPause& operator=(const PlaceSyncPause&) = delete;
};

}  // namespace

int ReplaceInFoundPersons(const QString& searchText, const QString& replacement)
{
    int total = 0;
    {
        // Both guards live in this inner block, so the busy state and the sync pause have ended
        // before the message below appears.
        BusyScope busy;
        PlaceSyncPause pause;
        TSelectionNode* node = PersonSelection;
        // PersonSelection may point into the middle of the list; without going back to the head,
        // the nodes before it would be missed. A null list skips both loops.
        while (node && node->Prev)
            node = node->Prev;
        for (; node; node = node->Next) {
            if (node->Person && node->Person->Data)
                total += node->Person->ReplaceSearchText(searchText, replacement);
        }
        const TOptions& o = Options();
        if (o.SearchPlaces || o.AllFields) {
            if (WordSearchHooks.ReplaceSearchText) {
                // Line by line: the tree walk passes by every "_" tag, the
                // record's own "_LOC" included.
                total += ReplaceInPlaceRecords([&](TMyData* record) {
                    int n = 0;
                    for (int i = 0; i < record->ChildCount(); ++i)
                        n += WordSearchHooks.ReplaceSearchText(record->GetChild(i), searchText, replacement);
                    return n;
                });
            }
            // Place names are handled after the records, still under the pause, and add nothing to
            // total.
            ReplaceInPlaceNames(searchText, replacement);
        }
    }
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("NumberOfReplacedTerms"), total));
    return total;
}

// Until this has run, the place index hook is not set to this matcher.
void InstallFilterTextHooks() { PlaceIndexHooks.MatchesFilterText = MatchesFilterText; }

}  // namespace wzk
