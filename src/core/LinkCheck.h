#pragma once
// Links between records, and keeping them sound over the whole store.
//
// A link is a line whose value is an xref (@I12@).  A link names the record
// registered under its value in the list of the type its tag points at
// (FAMS and FAMC a family, HUSB, WIFE, CHIL and the association tags a
// person, ANCI, DESI and SUBM a submitter, any other tag the type of its own
// name); failing that a person, failing that a record of any type.  A link
// that names nothing points nowhere.
//
// The store-wide walks (CorrectLinks, CheckRecords, ... declared with
// TAllData) share one shape, WalkStore below; the record walks of
// RecordWalks.h use it too.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// LinkCheck.h: what a link names (ResolveLinkType: the list of the type its
// tag points at, FAMS/FAMC -> FAM, HUSB/WIFE/CHIL/ASSO/_ASSO/_WTN/ALIA/ _SHAR
// -> INDI, ANCI/DESI -> SUBM, else the tag's own type; then a person; then any
// list), IsBrokenLink, the tree operations (DeleteBrokenLinkNodes reports each
// deleted link with "BrokenLinkDeleted", ReplaceLinkValue compares ignoring
// case, NormalizeXrefCase trims and upper-cases links, DeleteLinksToIds with a
// folded id set), TIdChanges and WalkStore, the one shape of every store-wide
// walk. The walks themselves are TAllData members (CorrectLinks, CheckRecords,
// CleanupAllRecords, NormalizeAllXrefCase, ReportBrokenLinks,
// ReplacePersonLinks, RemoveLinksToIds, RenameRecordEntries: one pass, the
// list ordered again once). CorrectLinks redirects only lines that point at
// the renumbered type, at any depth; a list without an id to renumber (and
// without equal ids) is passed over unsorted. The full after-read repair of a
// tree (RepairRecordTree of the file formats) is installed in
// LinkCheckHooks.CleanupAfterRead; until then CleanupAfterRead deletes broken
// links and lines without tag. Report lists are QStringList* (may be null).

namespace wzk {

class TMyData;
class TPerson;
class TRecordList;

// ---- what a link names ---------------------------------------------------------------
// The record type a link tag points at.
QString LinkTypeOfTag(const QString& tag);
// The record type under which the link's value is registered (see above);
// empty when the value is no xref or names nothing.
QString ResolveLinkType(const TMyData* node);
// True when the value is an xref that names nothing.
bool IsBrokenLink(const TMyData* node);
// A line that names a person: value kind person link, or one of the
// association tags that programs use for persons ("_ASSO", "ALIA", "_SHAR").
bool IsPersonLinkLine(const TMyData* node);

// ---- operations on one tree (the node's descendants; the node itself only
// where said) -----------------------------------------------------------------------------
// Deletes every descendant that is a broken link, with its subtree; one
// report line per deleted link when a report list is given.  Returns how
// many were deleted.
int DeleteBrokenLinkNodes(TMyData* node, QStringList* report);
// One line (value " [" tag "]") per broken link of the tree, node included;
// returns how many.
int ReportBrokenLinks(const TMyData* node, QStringList* report);
// Person links in the tree equal to the old id (letter case ignored) get
// the new id, or are deleted when it is empty.  Returns how many changed.
int ReplaceLinkValue(TMyData* node, const QString& oldId, const QString& newId);
// Link values with blanks around them lose them, and links are written in
// upper case where that is still a link; returns count plus the changes.
int NormalizeXrefCase(TMyData* node, int count);
// Deletes every descendant whose value is a link to one of the ids (letter
// case ignored), with its subtree; returns how many.
int DeleteLinksToIds(TMyData* node, const QSet<QString>& foldedIds);
// A record read under an id that an earlier record holds was given a new
// one: the family lines (FAMS, FAMC) of a person, or the member lines (HUSB,
// WIFE, CHIL) of a family, name the old id both records had.  Each link
// between the renumbered record and the record it names, and the link back,
// are turned to the new id where the record still under the old id has no
// link back to that record; what stays unclear is left to the link repair.
void SettleRenumberedPersonLinks(TPerson* person, const QString& oldId);
void SettleRenumberedFamilyLinks(TMyData* family, const QString& oldId);
// The after-read repair of a record tree.  The file formats install the full
// repair; without it broken links and lines without tag are deleted.
int CleanupAfterRead(TMyData* node, QStringList* log);

struct TLinkCheckHooks {
    int (*CleanupAfterRead)(TMyData* node, QStringList* log) = nullptr;
};
extern TLinkCheckHooks LinkCheckHooks;

// ---- renumbering -------------------------------------------------------------------------------
// The new ids given to the records of one type, in the order given.  Old
// ids are found and new ids tested without regard to letter case.
class TIdChanges {
public:
    void Add(const QString& oldId, const QString& newId);
    int Count() const { return int(oldIds_.size()); }
    bool IsEmpty() const { return oldIds_.isEmpty(); }
    const QString& OldIdAt(int i) const { return oldIds_[i]; }
    const QString& NewIdAt(int i) const { return newIds_[i]; }
    bool HasNewId(const QString& id) const;
    // The new id of an old one; empty when it was not renumbered.
    QString NewIdFor(const QString& oldId) const;
    void Clear();

private:
    QStringList oldIds_;
    QStringList newIds_;
    QHash<QString, QString> byOld_;  // folded old id -> new id
    QSet<QString> newKeys_;          // folded new ids
};

// Ids longer than this are renumbered after reading.
constexpr int MaxXrefIdLength = 20;
// Whether a record's id is renumbered after reading: an id (it begins with
// "@") that is longer than MaxXrefIdLength, is no valid xref ("@@", "@I5")
// or holds a control code, which no file carries.  A text in the id's place
// ("0 _EVENT_DEFN Census") is the record's text and stays.
bool NeedsNewXrefId(const QString& id);

// ---- the shape of every store-wide walk --------------------------------------------------------
struct TStoreWalk {
    bool FromEnd = false;      // each list from its last entry: the walk may delete the current one
    bool PersonsFromFirst = false;  // with FromEnd: persons still from the first
    bool Progress = false;     // total = entries of all lists, one step per entry
    bool WithoutId = false;    // records without id too
};
// Visits the record lists in the order of the record types: each person of
// the "INDI" list goes to onPerson, every other record (with an id unless
// said) to onRecord with its type.  An operation returning false ends the
// walk.  Returns false when it was ended so.
bool WalkStore(const TStoreWalk& how, const std::function<bool(TPerson*)>& onPerson,
               const std::function<bool(TMyData*, const QString& type)>& onRecord);

}  // namespace wzk
