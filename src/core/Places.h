#pragma once
// Places in the family data, kept in step three ways:
//  - the value of a "PLAC" line of a person's or a family's fact;
//  - a place record ("_LOC") whose "NAME" is the place name and which holds
//    the place's note and coordinates ("MAP.LATI", "MAP.LONG"); a "PLAC"
//    line tied to such a record has a sub-line "_LOC" with the record's id
//    and a copy of its coordinates under "MAP";
//  - the entry of the name in the program-wide place index
//    (core/PlaceIndex.h): the persons using it and the record's id.
//
// After loading, FillLookupLists runs TAllData::RebuildPlaceLinks (every
// place line entered with its person, or with both partners for a family;
// a place line carrying its own note or coordinates tied to the place record
// of its name, made when missing).  Between loads a changed "PLAC" value
// goes through PlaceValueChanged (installed as CoreHooks.PlaceValueChanged)
// and the person's place setter through PersonHooks.
//
// Operations of a node take the node first; the person's forms are members
// of TPerson (FindPlaceLocId, HasNoPlace, HasPlaceMatchingFilter).

#include "core/PlaceIndex.h"

#include <QString>

// core/Places.h: PlaceValueChanged (installed as CoreHooks.PlaceValueChanged),
// the person's place services in PersonHooks (InstallPlaceHooks(), run at
// start; fixtures that reset the hooks call it), CollectRecordValues,
// SyncPlaceRecord, FindPlaceLocId, HasNoPlace, HasPlaceMatchingFilter (the
// filter is PlaceIndexHooks.MatchesFilterText, installed by the search),
// RemovePlaceReferences, DeleteLinksToIds (list form; forwards to
// LinkCheck.h). In addition, a change of letter case only keeps the line's
// "_LOC" and "MAP"; a place line without a name makes no place record. Search
// and replace uses ReplaceInPlaceRecords(replacer) (a changed record gets a
// "CHAN" stamp and the data is marked modified) and ReplaceInPlaceNames (names
// that become equal share one entry). PlaceIndexHooks.MergeRecords /
// ApplyPlaceDetails are filled by the merge tools and the place manager.

namespace wzk {

class TMyData;
class TPerson;
class TStringList;

// The per-record step of the load pass, pre-order over the node's subtree:
// "PLAC" values go to the place index with the given persons (either may be
// null) and are tied to place records; "RELI", "OCCU", "SURN" and "_MARNM"
// values go to their lookup lists.
void CollectRecordValues(TMyData* node, TPerson* first, TPerson* second);
// The fewest person or family records in one piece of the load pass's
// parallel walk (tests set small pieces); returns the former minimum.
int SetPlacePassChunkMinimum(int records);
// Ties a place line that carries its own "NOTE" or coordinates but no
// "_LOC" to the place record of its name (made when there is none) and hands
// the line's note and coordinates to a record that lacks them.
void SyncPlaceRecord(TMyData* placeLine);
// Runs after a "PLAC" line's value changed from oldValue to newValue: moves
// the owner (a person, or a family's partners) from the old name's entry to
// the new one and ties the line to the new name's place record.  Nothing
// while PlaceSyncSuspended is set.  A change of letter case only keeps the
// line's own "_LOC" and coordinates.
void PlaceValueChanged(TMyData* placeLine, const QString& oldValue, const QString& newValue);
// The "_LOC" of the first "PLAC" line with exactly that name in the subtree,
// following "FAMS" lines into the family records; empty when none.
QString FindPlaceLocId(const TMyData* node, const QString& name);
// No "PLAC" line with a value in the subtree (the node included).
bool HasNoPlace(const TMyData* node);
// A "PLAC" value of the subtree passes the family-book place filter
// (PlaceIndexHooks.MatchesFilterText; false while none is installed).
bool HasPlaceMatchingFilter(const TMyData* node);
// RemovePlaceReference(value, id) for every "PLAC" line of the subtree.
void RemovePlaceReferences(const TMyData* node, const QString& id);
// Deletes every line below the node (the node too when it has a parent)
// whose value is an xref found in the list; children last to first.
void DeleteLinksToIds(TMyData* node, const TStringList& ids);

// Installs PlaceValueChanged and the person's place services.  Runs at
// start; fixtures that reset the hooks call it again.
void InstallPlaceHooks();

// While one lives, TAllData::FindLocationId outside the load pass answers
// from a table of the place records' exact names built once (the first record
// of a name in id order), instead of walking the place records for each name.
// Nothing may rename or add place records meanwhile.
class ExactPlaceNameScope {
public:
    ExactPlaceNameScope();
    ~ExactPlaceNameScope();
    ExactPlaceNameScope(const ExactPlaceNameScope&) = delete;
    ExactPlaceNameScope& operator=(const ExactPlaceNameScope&) = delete;
};

}  // namespace wzk
