#pragma once
// The record store: every record of the open family data, grouped by record
// type and kept per type in a list ordered by xref id.  Persons ("INDI") are
// held as TPerson objects, every other record as the root node of its tree.
// The store owns every list and every record in them.

#include "base/StringList.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// TAllData (AllData.h): the record store. Per record type (in order of first
// use) a TRecordList: entries (id, record or person) plus a hash from the
// case-folded id, so lookups are O(1) and loading is linear (a lookup hashes
// the caller's text in place, TRecordList::Key::View). The list order (user-
// locale collation, case ignored; natural order between
// SortRecordListsNaturally and RestoreRecordListOrder) is made lazily when a
// list is walked by index. AddPerson returns false and NewRecord returns null
// (making nothing) for an id the list already holds: the caller keeps the
// refused person, renumbers and reports it. FreeAll sets FreeingAll itself
// while it frees, so freeing all is a plain teardown; it frees each list's
// records in the order of their memory (the order they were made), not of
// their ids. Removing an entry only marks it; the marks are swept out when the
// list is next walked by index at or past the first mark, so walks that delete
// from the end and deletes by id stay linear. The scratch lists, PlaceIndex
// and SearchWords are TStringLists; CompareIdNaturally, CompareTextDescending,
// CompareFactsByKeyThenOrder and CompareFactsByOrderThenTag are sort
// procedures for TStringList::CustomSort.
//
// New record ids (TAllData::NewRecordId): the first number from the list size
// (plus the caller's extra ids) upward that no record holds; each list
// remembers the last run of numbers it found taken (takenIds_, dropped when an
// entry leaves the list) and jumps it, so many new ids in a row stay linear.

class QCollator;

namespace wzk {

class TMyData;
class TPerson;
class TIdChanges;
struct TNativeRecordSink;

// The records of one type.  Indexed access walks the list in its order: by
// the user locale's collation of the ids, letter case ignored, or in natural
// id order between TAllData::SortRecordListsNaturally and
// TAllData::RestoreRecordListOrder.  Lookup by id is a hash lookup whatever
// the order.  Only TAllData changes a list.
class TRecordList {
public:
    int Count() const { return int(live_); }
    const QString& IdAt(int index) const;       // the id as registered
    TMyData* RecordAt(int index) const;         // the root node (the person's root for INDI)
    TPerson* PersonAt(int index) const;         // null in lists other than INDI
    int IndexOfId(QStringView id) const;        // letter case ignored; -1 when absent
    int IndexOfRecord(const TMyData* record) const;
    int IndexOfPerson(const TPerson* person) const;
    bool Contains(QStringView id) const;        // letter case ignored
    bool AcceptsDuplicates() const { return acceptsDuplicates_; }
    bool IsNaturalOrder() const { return natural_; }
    // Every person of the list in no particular order, without ordering the
    // list first (INDI only).
    template <typename F> void ForEachPersonUnordered(F f) const
    {
        forEachLive([&](const Entry& e) { if (e.Person) f(e.Person); });
    }
    // Every record root of the list in no particular order, the same way.
    template <typename F> void ForEachRecordUnordered(F f) const
    {
        forEachLive([&](const Entry& e) { f(rootOf(e)); });
    }

    // An id compared and hashed with letter case folded, sharing the id's text.
    // The hash is kept, so that a probe meeting another id of the same length
    // need not read its text.
    // A key made from a view (View) is for lookups only: it holds no share of
    // the text, which costs nothing on lookups by the million.
    struct Key {
        Key() = default;
        Key(const QString& id);
        static Key View(QStringView id);
        QString Owner;  // keeps the text of a stored key
        QStringView Id;
        size_t Hash = 0;
        friend bool operator==(const Key& a, const Key& b);
        friend size_t qHash(const Key& k, size_t seed);
    };

private:
    friend class TAllData;
    struct Entry {
        QString Id;
        TMyData* Record = nullptr;
        TPerson* Person = nullptr;
        quint64 Seq = 0;  // order of entering; among equal ids the newest comes first
        bool Live = true;
    };
    struct Slot {
        TMyData* Record = nullptr;
        TPerson* Person = nullptr;
        quint64 Seq = 0;
        QString Id;  // as entered
    };

    const Slot* find(QStringView id) const;  // the newest entry under the id
    const Slot* findRecord(const TMyData* record, const QString& id) const;
    const Slot* findPerson(const TPerson* person, const QString& id) const;
    void append(const QString& id, TMyData* record, TPerson* person, quint64 seq = 0);
    void setRecord(quint64 seq, const QString& id, TMyData* record);
    bool remove(const QString& id, quint64 seq);
    qsizetype locate(const QString& id, quint64 seq) const;  // position in entries_, or -1
    const Entry& at(int index) const;
    void ensureOrder() const;
    // Puts the entries in list order by keys of their plain ids; false,
    // nothing changed, when an id is not plain or the collator doubts the
    // order.  strict: also when it finds two neighbours equal.
    bool sortByPlainIds(bool strict = false) const;
    void compact() const;
    // Puts the list in natural id order (TAllData::SortRecordListsNaturally).
    void sortNaturally();
    // The root node of an entry (the person's root for INDI); here, where
    // TPerson is complete.
    static TMyData* rootOf(const Entry& e);
    template <typename F> void forEachLive(F f) const
    {
        for (const Entry& e : entries_)
            if (e.Live)
                f(e);
    }

    // Entries in list order.  Removing an entry only marks it; the marks are
    // swept out when the list is next walked by an index at or past the
    // first of them, so a walk that deletes from the end stays linear.
    mutable std::vector<Entry> entries_;
    mutable qsizetype sortedCount_ = 0;  // entries before this position are in order
    mutable qsizetype firstHole_ = 0;    // first removed entry; entries_.size() when none
    qsizetype live_ = 0;
    QMultiHash<Key, Slot> index_;
    quint64 nextSeq_ = 1;
    quint64 removals_ = 0;  // entries removed so far
    // What TAllData::NewRecordId learnt: every number in [From, To) makes an
    // id the list holds, as long as no entry has left it since.
    struct TakenIds {
        quint64 Removals = ~quint64(0);
        qint64 From = 0;
        qint64 To = 0;
    };
    TakenIds takenIds_;
    bool acceptsDuplicates_ = false;
    bool natural_ = false;
};

// A point in the store's history of entries (TAllData::MarkEntries).
struct TEntryMark {
    std::vector<std::pair<QString, quint64>> NextSeq;  // per record type
};

class TAllData {
public:
    TAllData();
    ~TAllData();
    TAllData(const TAllData&) = delete;
    TAllData& operator=(const TAllData&) = delete;

    // Fields.
    bool WriteMarkedOnly = false;     // the next GEDCOM walk writes marked persons only
    QString WritePath;                // native file being written
    bool WriteProtected = false;
    bool RelativeMediaPaths = false;
    TStringList ScratchPaths;         // scratch list of the exports (person paths, record keys)
    TStringList ScratchFamilyPaths;   // family paths of the CSV export
    TStringList PlaceIndex;           // the place-name index, filled by the place handling
    TStringList SearchWords;          // words of the word search; object = found flag 0 or 1
    qint32 IdPadding = 0;             // "X" letters PrefixXref inserts

    // Life cycle.
    void FreeAll();
    // Takes every person and record of the other store whole, leaving it
    // empty, with the result of entering them one by one in natural id order;
    // only into a store that has held nothing since it was freed, and only
    // when the other holds no record without id.  False, nothing moved,
    // otherwise.
    bool TakeAllFrom(TAllData& from);

    // Trades everything held with the other store (the search words, which
    // belong to the run, stay); no entry is copied.
    void SwapContents(TAllData& other) noexcept;

    // What the store holds now.  TakeEntriesSince takes every record and
    // person entered after the mark out of the store and hands them over,
    // not freed: what the reading of an added file entered before it failed.
    TEntryMark MarkEntries() const;
    void TakeEntriesSince(const TEntryMark& mark, std::vector<TMyData*>& records, std::vector<TPerson*>& persons);

    // Persons.
    // Enters the person under the id (not trimmed).  True when the store took
    // the person; false when the id is already held (and duplicates are
    // refused) or the person is null: the person then stays with the caller,
    // who may renumber it and report it.
    bool AddPerson(const QString& id, TPerson* person);
    // As AddPerson, but also false (nothing entered) when the list keeps
    // duplicates: a reader checks and enters a fresh id with one lookup.
    bool AddPersonUnique(const QString& id, TPerson* person);
    TPerson* GetPerson(const QString& id) const;
    void RemovePerson(TPerson* person);
    QString GetPersonId(TPerson* person) const;
    bool ChangePersonId(TPerson* person, const QString& newId);
    int PersonCount() const;

    // Records.
    TMyData* GetRecord(const QString& type, const QString& id) const;
    // Makes and enters a new root node.  Returns null, making nothing, when
    // the id is already held and the list refuses duplicates: the caller
    // decides on another id and reports the clash.
    TMyData* NewRecord(const QString& type, const QString& id);
    // Enters a node made elsewhere; a record already held under the id is
    // freed and replaced.  The store owns the node afterwards.
    void AddRecord(const QString& type, const QString& id, TMyData* node);
    // As AddRecord, but only when no record is held under the id (one
    // lookup); false, nothing entered and the node still the caller's,
    // otherwise.
    bool AddRecordUnique(const QString& type, const QString& id, TMyData* node);
    // Removes the entry (the record is not freed); for a family the members
    // are unlinked first.
    bool DeleteRecord(const QString& type, const QString& id);
    // Removes the entry that holds this root node, whatever its id.
    bool UnregisterRecord(TMyData* node);
    TRecordList* GetRecordList(const QString& type) const;
    // Room for count entries in the list of the type, when it exists (a
    // reader that knows how many records come; the list's place among the
    // types stays where its first record put it).
    void ReserveRecords(const QString& type, qsizetype count);
    TMyData* CreateRecord(const QString& type);
    QString NewRecordId(const QString& type, bool create, const QStringList* extra);
    QString NewFreeRecordId(const QString& type);
    // count ids no record holds, all different, in the order NewFreeRecordId
    // would give them if each were entered before the next was asked for.
    QStringList NewFreeRecordIds(const QString& type, qsizetype count);
    QString CreateRecordId(const QString& type);
    int ComputeIdPadding();

    // The record types in the order they were met.
    int RecordTypeCount() const { return int(types_.size()); }
    const QString& RecordTypeAt(int index) const { return types_[size_t(index)].Type; }
    TRecordList* RecordListAt(int index) const { return types_[size_t(index)].List.get(); }

    // Families (core/FamilyLinks.cpp): the family of two partners, found or
    // made; making two persons the parents of a child.
    TMyData* FindOrCreateFamily(TPerson* husband, TPerson* wife);
    TMyData* MakeFamily(TPerson* husband, TPerson* wife, bool newFamily);
    // A reader that rebuilds every child list at its end passes false for
    // rebuildChildLists, so a family of many children stays linear.
    TMyData* SetParents(TPerson* father, TPerson* mother, TPerson* child, bool rebuildChildLists = true);

    // Places (core/Places.cpp): the place record of a name; the pass after
    // loading that ties place lines to place records and fills the lookup
    // lists (FillLookupLists runs it with its progress window); note records
    // named inside the notes of place records merged into them.
    QString FindLocationId(const QString& name) const;
    void RebuildPlaceLinks(bool showProgress = false);
    void MergeLinkedPlaceNotes();

    // Header and submitter (core/Header.cpp).  The submitter id names a
    // record that exists: the header's when its record is there, else the
    // first submitter record's; only without any submitter record is it the
    // id a new one is made under (the header's, else "@SUBM@").
    QString GetSubmitterId() const;
    TMyData* GetSubmitterRecord(bool create);
    void SetSubmitter(const QString& text);
    QString GetSubmitterText() const;
    QString GetSubmitterName() const;
    void SetSubmitterPhone(const QString& text);
    QString GetSubmitterPhone() const;
    void SetSubmitterEmail(const QString& text);
    QString GetSubmitterEmail() const;
    void SetCopyright(const QString& text);
    QString GetCopyright() const;
    void SetHeaderNote(const QString& text);
    QString GetHeaderNote() const;
    void MergeSubmitterRecords(const QString& previousSubmitterId);

    // Link check and repair (core/LinkCheck.cpp).  Report lists may be null.
    // After a read: ids longer than 20 characters, and ids no file carries
    // (NeedsNewXrefId), renumbered and every link to them redirected;
    // returns the number of link values changed.
    int CorrectLinks();
    int ChangeLinks(const QString& type, const TIdChanges& changes);
    QString ShortenXrefId(const QString& type, const QString& id, const TIdChanges& changes);
    bool IsXrefIdFree(const QString& id, const TIdChanges& changes) const;
    // Deletes every link that names nothing (each reported); returns how many.
    int CheckRecords(QStringList* report);
    int CleanupAllRecords(QStringList* report);
    int NormalizeAllXrefCase();
    void ReportBrokenLinks(QStringList* report);
    // Every link to the person names the replacement, or goes without one;
    // families left empty by it are deleted.
    void ReplacePersonLinks(TPerson* person, TPerson* replacement);
    void RemoveLinksToIds(const QStringList& ids);
    // Moves the list entries of a renumbering from their old ids to the new
    // ones (the records themselves are not changed); the list is ordered
    // again once, when it is next walked.
    void RenameRecordEntries(const QString& type, const TIdChanges& changes);
    TMyData* FindSourceByTitle(const QString& title) const;

    // Record walks (core/RecordWalks.cpp).  The record operations of the
    // media and writer walks are those of RecordWalkOps (RecordWalks.h).
    void RelinkAllMedia(const QString& targetFolder, bool copyFiles, int& changed, int& copied);
    int ResolveAllMediaFiles(const QString& folder, bool flag);
    bool HasLocalMediaFiles();
    int DownloadLinkedFiles(const QString& targetFolder, bool download, QStringList* report);
    int TrimAllValues(TStringList* report);
    void ReplaceValueWhere(const QString& tag, const QString& oldValue, const QString& newValue);
    int ReformatAllDates(const QString& fromSeparator, const QString& fromFormat, const QString& toSeparator,
                         const QString& toFormat);
    bool HasTagValue(const QString& tag, const QString& value);
    // The record part of the GEDCOM writer: every person (only the marked
    // ones while WriteMarkedOnly is set; the flag is cleared on every way
    // out) and every other record but the header, through writeRecord.
    void WriteGedcomRecords(const std::function<void(TMyData* record)>& writeRecord);
    // The record part of the native writer (see RecordWalks.h).
    void WriteNativeRecords(const QString& path, TNativeRecordSink& sink, bool filtered);

    // Orders.
    void SortRecordListsNaturally();
    void RestoreRecordListOrder();
    void SetWriteMarkedOnly() { WriteMarkedOnly = true; }
    void SetSearchWordFlags(int flag);

private:
    struct TypeEntry {
        QString Type;
        std::unique_ptr<TRecordList> List;
    };
    TRecordList* findList(QStringView type) const;
    TRecordList* ensureList(const QString& type);
    // Enters the node under the id in the list, in place of what slot (the
    // newest entry under the id, or null) holds.
    void enterRecord(TRecordList& list, const QString& recType, const QString& id, TMyData* node,
                     const TRecordList::Slot* slot);

    std::vector<TypeEntry> types_;
};

// Record types "FAMS" and "FAMC" (exactly these) mean "FAM".
QString RecordTypeOf(const QString& type);

// Shorter ids first; ids of equal length ordinal, ASCII letter case ignored.
int CompareIdNaturally(QStringView a, QStringView b);
// The reverse of the ordinal comparison that ignores ASCII letter case.
int CompareTextDescending(QStringView a, QStringView b);

// Sort procedures for string lists (TStringList::CustomSort).
// Entry texts compared naturally (CompareIdNaturally).
int CompareIdNaturally(const TStringList& list, int a, int b);
// Entry texts by CompareTextDescending.
int CompareTextDescending(const TStringList& list, int a, int b);
// Entry text = a sort key, object = a fact node: empty keys first; equal
// keys (and two empty ones) by the configured fact order of the nodes;
// otherwise by the keys in the user's collation, letter case ignored.
int CompareFactsByKeyThenOrder(const TStringList& list, int a, int b);
// Object = a fact node: by the configured fact order; ties by the nodes'
// tags, then by the entry texts, both in the user's collation ignoring case.
int CompareFactsByOrderThenTag(const TStringList& list, int a, int b);

}  // namespace wzk
