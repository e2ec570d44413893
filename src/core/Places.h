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
// of its name, made when missing; a person's or a family's lines as the
// native reader noted them, TPlacePassNotes, when nothing changed them
// since).  Between loads a changed "PLAC" value goes through
// PlaceValueChanged (installed as CoreHooks.PlaceValueChanged) and the
// person's place setter through PersonHooks.
//
// Operations of a node take the node first; the person's forms are members
// of TPerson (FindPlaceLocId, HasNoPlace, HasPlaceMatchingFilter).

#include "core/PlaceIndex.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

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
// A "PLAC" line with exactly the value in the subtree (not following "FAMS").
bool TreeUsesPlace(const TMyData* root, const QString& value);
// A "PLAC" value of the subtree passes the family-book place filter
// (PlaceIndexHooks.MatchesFilterText; false while none is installed).
bool HasPlaceMatchingFilter(const TMyData* node);
// RemovePlaceReference(value, id) for every "PLAC" line of the subtree.
void RemovePlaceReferences(const TMyData* node, const QString& id);
// Deletes every line below the node (the node too when it has a parent)
// whose value is an xref found in the list; children last to first.
void DeleteLinksToIds(TMyData* node, const TStringList& ids);

// The lines of persons and family records that the load pass reads (place,
// religion, occupation, surname and "_LOC" lines), noted by a reader on the
// thread that made each record, while its lines are still in the cache.  The
// next TAllData::RebuildPlaceLinks, and only that one, takes a noted record's
// lines from here instead of walking all its lines again: handed over
// (UsePlacePassNotes) only for a pass that runs right after the read, with
// nothing changed in between.
class TPlacePassNotes {
public:
    // A record's notes.
    struct Ref {
        // A record whose lines do not fit one block of notes is walked instead.
        static constexpr std::uint32_t kNotNoted = ~std::uint32_t(0);
        std::uint32_t First = kNotNoted;  // the first of its lines, in Line
        std::uint32_t Count : 31 = 0;
        std::uint32_t HasLoc : 1 = 0;  // a "_LOC" line anywhere in the tree
    };
    // One thread's notes: each noting thread has one of its own.
    class Writer {
    public:
        // Notes the lines of the record under root that the pass reads,
        // in the order its walk meets them.
        Ref Note(const TMyData* root);

    private:
        friend class TPlacePassNotes;
        TPlacePassNotes* m_notes = nullptr;
        std::uintptr_t* m_block = nullptr;
        std::uint32_t m_first = 0;  // of m_block, in Line
        std::uint32_t m_used = 0;
        std::vector<std::uintptr_t> m_record;  // the record being noted
    };

    TPlacePassNotes();
    ~TPlacePassNotes();
    TPlacePassNotes(const TPlacePassNotes&) = delete;
    TPlacePassNotes& operator=(const TPlacePassNotes&) = delete;

    // A writer for one thread; it lives as long as the notes.
    Writer& NewWriter();
    // Enters the notes of the person read at that place among the file's
    // persons (its Index after the read), root its lines (one thread at a time).
    void Enter(std::size_t person, const TMyData* root, const Ref& ref);
    // The same for the family record read at that place among the file's
    // family records.
    void EnterFamily(std::size_t family, const TMyData* root, const Ref& ref);
    // The notes of the person, or null when none were entered for it.
    const Ref* Find(const TPerson* person) const;
    // The notes of the family record at that place of the family list, or
    // null unless it was entered at the same place (the list is in the order
    // a save writes the families, the file's order).
    const Ref* FindFamily(std::size_t place, const TMyData* family) const;
    // A noted line, one word: what the pass needs of it (Places.cpp).
    std::uintptr_t Line(std::uint32_t at) const { return m_blocks[at >> kBlockBits][at & (kBlockSize - 1)]; }
    const std::uintptr_t* LineAddress(std::uint32_t at) const { return &m_blocks[at >> kBlockBits][at & (kBlockSize - 1)]; }
    // Ask for what Find and FindFamily read.
    void PrefetchFind(const TPerson* person) const;
    void PrefetchFindFamily(std::size_t place) const;

private:
    static constexpr int kBlockBits = 14;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    using RecordNotes = std::pair<const TMyData*, Ref>;
    using NotesTable = std::vector<RecordNotes*>;  // blocks of kBlockSize
    std::uintptr_t* NewBlock(std::uint32_t* first);
    void EnterAt(NotesTable& table, std::size_t place, const TMyData* root, const Ref& ref);
    static const RecordNotes* At(const NotesTable& table, std::size_t place);

    // A block of fresh (zero) room; null when the system has none.
    void* TakeBlock(std::size_t bytes);

    std::mutex m_blockLock;  // writers take new blocks and room at once
    // Blocks from the system, given back whole with the notes: they live
    // from a read to the pass after it, and the heap would keep their room.
    // They are cut from a few large mappings: giving back a mapping stops
    // every core the program runs on, so one per block would hold up the
    // pass for as long as the walk itself takes.
    struct Room {
        char* Base = nullptr;
        std::size_t Size = 0;
        std::size_t Used = 0;
    };
    std::vector<Room> m_rooms;
    std::vector<std::uintptr_t*> m_blocks;
    std::vector<std::unique_ptr<Writer>> m_writers;
    // By the persons' and the family records' places in the file, with the
    // root each belongs to (none: not entered).
    NotesTable m_persons;
    NotesTable m_families;
};

// Keeps the notes of the read just ended for the pass after it.
void KeepPlacePassNotes(std::unique_ptr<TPlacePassNotes> notes);
// With use, hands the kept notes to the next TAllData::RebuildPlaceLinks,
// unless the data was cleared or replaced since they were kept; without,
// drops them.  The steps after a read use them when nothing changed the
// records before the pass.
void UsePlacePassNotes(bool use);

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
