#pragma once
// The program-wide place index and its three sister lists.
//
// PlaceLookupList holds every place name the open data uses, each name once
// (letter case counts: "Berlin" and "berlin" are two entries), sorted by the
// user's locale.  The object of each entry is its TOrteBackList: the ids of
// the persons whose facts name the place (a family's place is credited to
// both partners) and LocId, the id of the "_LOC" place record of that name.
// SurnameLookupList, OccupationLookupList and ReligionLookupList hold the
// values of "SURN"/"_MARNM", "OCCU" and "RELI" lines.
//
// FillLookupLists rebuilds all four after a file was read; between rebuilds
// the place index is kept in step by the core's place handling (a changed
// "PLAC" value, a person's place setter, a deleted person).  No entry keeps
// the id of a person that has left the data: a removed person's id goes out
// of every entry, one replaced by another person names the replacement.

#include "base/StringList.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

// Place index (core/PlaceIndex.h, program-wide, main thread): PlaceLookupList
// (TStringList, sorted by the locale, letter case counts, owns one
// TOrteBackList per name), SurnameLookupList, OccupationLookupList,
// ReligionLookupList, the flag PlaceSyncSuspended. TOrteBackList holds person
// ids once each (ASCII case ignored) in natural id order (@I2@ before @I10@)
// plus LocId; change ids only through AddId/RemoveId and entries through the
// index functions (EnsurePlaceEntry, DeletePlaceEntry, AddPlaceEntry,
// RemovePlaceReference, ...), which keep the person-to-entries table used when
// a person leaves.
//
// Loading: set PlaceSyncSuspended before reading into emptied data; after
// reading (GEDCOM: AllData->MergeLinkedPlaceNotes() first) call
// FillLookupLists(true), which turns the flag off and runs
// TAllData::RebuildPlaceLinks(true) inside a PlaceIndexBulkScope (names
// hashed, ids collected and entered sorted, lists sorted once) with the
// progress "FillList". The pass walks chunks of person and family records on
// worker threads (read only: place values, lookup values, each name's keyed
// ids) and enters the chunks on the main thread in record order; tying a place
// line to its record happens there. Entry ids live in sorted runs of a few
// hundred (TOrteBackList::IdRuns); the bulk scope's end sorts each entry's ids
// on the workers (RunJobs). (The thread helpers are base/ParallelJobs.h, see
// base/README.md.) The sort's shares run on RunOnThreads, and so does
// RepairFamily: the calling thread walks the list and queues the runs
// ListedPersons(onRun) hands over (out of list order, valid only during the
// call, hence copied) for the others to check (TRepairQueue).
// MergeDuplicatePlaces after adding a file to open data. The GEDCOM reader's
// ImportHooks.ReplaceLocNoteLinks and ImportHooks.FillLookupLists(added) are
// these (MergeDuplicatePlaces when added, else FillLookupLists(true)); the
// open dispatcher installs them (tests/core/test_places_import.cpp shows the
// wiring on the real files). While suspended, changed "PLAC" values and the
// person's place setter touch neither the index nor "_LOC"/"MAP" lines.

namespace wzk {

class TMyData;
class TPerson;

// The sort key of a person id in a TOrteBackList, packed from its length and
// first units.  Made on any thread, so that many ids can be keyed ahead and
// entered at once during a bulk fill.
struct TPlaceIdKey {
    quint64 High = 0;
    quint64 Low = 0;  // lowest bit: the key holds the whole id
    static TPlaceIdKey Of(const QString& id);
};

// An id with its key, for a bulk fill: the text is copied when the fill
// ends, and must live until then.
struct TKeyedPlaceId {
    TPlaceIdKey Key;
    const QString* Id = nullptr;  // not empty
};

// The persons that use one place name (a family without partners under its
// own id), and the place record of the name.
// Ids are kept once each (letter case ignored) in natural id order (shorter
// ids first, so "@I2@" comes before "@I10@").
class TOrteBackList {
public:
    TOrteBackList();
    ~TOrteBackList();
    TOrteBackList(const TOrteBackList&) = delete;
    TOrteBackList& operator=(const TOrteBackList&) = delete;

    QString LocId;  // xref id of the place record; empty when none is known

    int Count() const { return ids_.Count(); }
    bool IsEmpty() const { return ids_.Count() == 0; }
    bool Contains(const QString& id) const { return ids_.Contains(id); }
    QStringList Ids() const;  // in natural id order

    // True when the id was not there before (an empty id is never added).
    bool AddId(const QString& id);
    // Adds ids keyed ahead, in their order.  During a bulk fill they are
    // only read when it ends: hand them to KeepPlaceIdsForBulkFill before
    // this, so that they live until then also when entering stops early.
    void AddIds(std::span<const TKeyedPlaceId> ids);
    // True when the id was there.
    bool RemoveId(const QString& id);

    struct IdLess {
        bool operator()(const QString& a, const QString& b) const;
    };
    // The ids in natural order, held in runs of a few hundred: a rebuild
    // fills them in one go, and adding or removing one id later moves only
    // the texts of its run.
    class IdRuns {
    public:
        int Count() const { return count_; }
        bool Contains(const QString& id) const;
        bool Insert(const QString& id);
        bool Erase(const QString& id);
        std::vector<QString> TakeAll();
        void Assign(std::vector<QString>&& sortedUnique);

        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = QString;
            using difference_type = std::ptrdiff_t;
            using pointer = const QString*;
            using reference = const QString&;
            const_iterator() = default;
            const_iterator(const std::vector<std::vector<QString>>* runs, size_t run, size_t pos = 0)
                : runs_(runs), run_(run), pos_(pos)
            {
            }
            reference operator*() const { return (*runs_)[run_][pos_]; }
            pointer operator->() const { return &(*runs_)[run_][pos_]; }
            const_iterator& operator++()
            {
                if (++pos_ == (*runs_)[run_].size()) {
                    ++run_;
                    pos_ = 0;
                }
                return *this;
            }
            const_iterator operator++(int)
            {
                const_iterator old = *this;
                ++*this;
                return old;
            }
            bool operator==(const const_iterator& o) const { return run_ == o.run_ && pos_ == o.pos_; }
            bool operator!=(const const_iterator& o) const { return !(*this == o); }

        private:
            const std::vector<std::vector<QString>>* runs_ = nullptr;
            size_t run_ = 0;
            size_t pos_ = 0;
        };
        const_iterator begin() const { return {&runs_, 0}; }
        const_iterator end() const { return {&runs_, runs_.size()}; }
        // The first id not below the given one.
        const_iterator LowerBound(const QString& id) const;

    private:
        // The run where the id is or would go (the last run for ids above all).
        size_t RunFor(const QString& id) const;
        std::vector<std::vector<QString>> runs_;  // none empty
        int count_ = 0;
    };
    using const_iterator = IdRuns::const_iterator;
    const_iterator begin() const { return ids_.begin(); }
    const_iterator end() const { return ids_.end(); }

private:
    friend struct PlaceIndexInternals;
    IdRuns ids_;
    // Ids added during a bulk fill, entered when it ends: blocks as they
    // were handed over, in their order.  They only point at the ids: a
    // fill's ids are made on many threads, and freeing them block by block
    // on others would have the threads wait on the heap's locks.
    std::vector<std::span<const TKeyedPlaceId>> pending_;
    void FlushPending();
    // The person-to-entries table took this entry's ids in the table's
    // generation (see PlaceIndex.cpp).
    quint32 ownersGeneration_ = 0;
    QString name_;  // the entry's name when it was entered (finds the entry again)
};

// ---- program-wide lists and flag ----------------------------------------------
// Sorted, duplicates ignored, letter case counts; PlaceLookupList owns its
// TOrteBackList objects.
extern TStringList PlaceLookupList;
extern TStringList SurnameLookupList;
extern TStringList OccupationLookupList;
extern TStringList ReligionLookupList;
// While set, a changed "PLAC" value and the person's place setter leave the
// place index, "_LOC" and "MAP" lines alone.  Set by the open dispatcher
// before a file is read into emptied data and by search and replace for its
// run; FillLookupLists with clearing turns it off.
extern bool PlaceSyncSuspended;

// ---- looking up --------------------------------------------------------------------
// The entry of exactly that name; null when there is none.
TOrteBackList* FindPlaceEntry(const QString& name);
int IndexOfPlaceEntry(const QString& name);  // -1 when there is none
TOrteBackList* PlaceEntryAt(int index);

// The entry of exactly that name, made (with an empty list) when missing.
TOrteBackList* EnsurePlaceEntry(const QString& name, bool* created = nullptr);
// Deletes the entry that owns the list (the list is freed).
void DeletePlaceEntry(TOrteBackList* entry);

// ---- keeping the index in step ----------------------------------------------------
// Enters the name (nothing for an empty name).  A new entry takes the location
// id of the place record of its name, whatever link was passed; each given
// person's id is added, and while the link is still empty it becomes the
// "_LOC" of a "PLAC" line of exactly that name in the person's records.  A
// non-empty link finally replaces the entry's LocId.
void AddPlaceEntry(const QString& name, TPerson* first, TPerson* second, const QString& link);
void AddPlaceReference(const QString& name, TPerson* person);
void AddPlaceReferencePair(const QString& name, TPerson* first, TPerson* second);
void AddPlaceLocation(const QString& name, const QString& locationId);
// Takes the id out of the name's entry unless the entry has a LocId; an entry
// left without ids goes.
void RemovePlaceReference(const QString& name, const QString& id);
// Adds a value to one of the sister lists (an empty value too).
void AddLookupValue(TStringList& list, const QString& value);

// While one of these lives, the place index and the sister lists are filled
// in bulk: names are found by hashing and the lists are sorted once when the
// outermost scope ends.  Scopes nest.  The rebuild uses one; nothing may
// delete entries or read the lists by index meanwhile.
class PlaceIndexBulkScope {
public:
    PlaceIndexBulkScope();
    ~PlaceIndexBulkScope();
    PlaceIndexBulkScope(const PlaceIndexBulkScope&) = delete;
    PlaceIndexBulkScope& operator=(const PlaceIndexBulkScope&) = delete;
};

// Keeps ids for TOrteBackList::AddIds until the bulk fill ends (they are
// freed with it, on the thread that ends it); outside a fill, drops them.
void KeepPlaceIdsForBulkFill(std::vector<TKeyedPlaceId> ids);

// ---- rebuilding ------------------------------------------------------------------------
// With clear: empties the four lists and turns PlaceSyncSuspended off.  Then
// walks all persons and families (progress "FillList") and enters every place
// record's name with its id (records in id order, so the last record of a
// name wins).
void FillLookupLists(bool clear);
// Merges place records of exactly the same name into the first of them, then
// rebuilds the lists and writes each linked record's details into the facts
// that use its place.  Merging and writing the details are services of later
// parts (PlaceIndexHooks); without them records are left as they are.
void MergeDuplicatePlaces();

// ---- search and replace ---------------------------------------------------------------
// Replaces inside every place record through the given replacer (which
// returns the number of values it changed in one record tree); a record it
// changed gets a change stamp and the data is marked modified.  Returns the
// number of changed values.
int ReplaceInPlaceRecords(const std::function<int(TMyData* record)>& replaceInTree);
// Replaces the text in the names of the index (ReplaceAllText).  Names that
// become equal are merged into one entry (ids joined, the first LocId kept).
void ReplaceInPlaceNames(const QString& searched, const QString& replacement);

// ---- place names ------------------------------------------------------------------------
// The "ABBR" of the name's place record; the name itself when there is none.
QString GetPlaceAbbreviation(const QString& name);
QString ShortenPlaceName(const QString& name, bool useAbbreviation);
QString GetShortPlaceName(const QString& name);
QString GetShortPlaceNameIf(const QString& name, bool shorten);
// The first non-empty, trimmed comma part.
QString GetFirstPlacePart(const QString& name);
// Empty and repeated comma parts removed ("Berlin,, Berlin, Germany" gives
// "Berlin, Germany").
QString CleanPlaceParts(const QString& text);
// True when CleanPlaceParts would give the text as it is.
bool IsCleanPlace(QStringView text);
QString RemoveSeparatedPart(const QString& text, int index, QChar separator);

// ---- trimming ----------------------------------------------------------------------------
QString TrimTrailingBlanks(const QString& text);
QString TrimLeadingBlanks(const QString& text);
QString StripPrefixRepeated(const QString& text, const QString& prefix);
QString StripSuffixRepeated(const QString& text, const QString& suffix);
QString TrimLineBreaksAtEnds(const QString& text);

// Services of later parts that the place index calls; each may be null.
struct TPlaceIndexHooks {
    // Merges the source record into the target; true when the source may go.
    bool (*MergeRecords)(TMyData* target, TMyData* source) = nullptr;
    // Writes the place record's details into every fact that uses the name.
    void (*ApplyPlaceDetails)(const QString& name, TMyData* record) = nullptr;
    // The family-book place filter's verdict on a place name.
    bool (*MatchesFilterText)(const QString& text) = nullptr;
};
extern TPlaceIndexHooks PlaceIndexHooks;

}  // namespace wzk
