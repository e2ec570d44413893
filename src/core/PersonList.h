#pragma once
// The person list: all persons of the open data in one doubly linked list in
// name order (the list name's sort form without regard to letter case by the
// user's locale, then the birth date, else the christening date).  Every
// walk over all persons is FirstPerson(PersonListAnchor) followed by
// TPerson::GetNext until null; an empty list means that no data is loaded.
//
// Also here: the scratch selection of persons, the modified state of the
// data, closing all data, and the one notification that keeps non-owning
// person pointers of the whole program in step when a person is removed or
// replaced and when all data is cleared.

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// Person list (PersonList.h): PersonListAnchor, FirstPerson/GetNext walks
// (FirstPerson remembers the head it found for the anchor while no person is
// freed, no list operation here relinks and the head is still linked to its
// neighbour: after the sort the anchor is the last person, and the sort leaves
// its head remembered; a head is its own first person and leaves the
// remembered one alone), NumberPersons (the list of PersonListAnchor numbered
// on threads over ListedPersons(); another list walked), PersonsInAddressOrder
// (work that reads every person's lines visits them so: records lie in memory
// about in the file's order), InsertPersonSorted (halving an index of the list
// order: the sort's order kept, each insertion put in, a person leaving the
// list or freed taken out by UnlinkFromPersonList; gathered anew after 64 such
// removals, after ForgetPersonListIndex or when the neighbours found are no
// longer neighbours; 0.1 ms in a list of 200,000), SortPersonListEx (stable;
// takes the persons from ListedPersons() and hands the new order back by
// TakeListedOrder, as the native reader does with the chain it links; on one
// thread per core for large lists: the threads take blocks of persons in
// address order in turn and number the distinct sort-form list names and date
// keys of theirs, one QCollatorSortKey and one GetDateSortKey per distinct
// text; the threads' sorted values are merged into ranks and the persons
// sorted by two ranks, unless one look at each pair of neighbours finds the
// list in order already (then nothing is relinked); the texts are read in
// place, without copies, so the sort relies on the sort-form list name
// depending only on the first NAME line's GIVN and SURN unless FamilyNameMode
// is 1 or 2; a TPersonDateKeys passed in keeps the birth date keys read, for
// the child sort that follows), the selection (PersonSelection, nodes from
// SafeMalloc), SetDataModified, ClearAllData. Program-wide person pointers
// kept here until their windows exist: CurrentPerson, WatchList,
// StartPerson/StartPersonKind, ColorRootPerson, HistoryBack/HistoryForward.
// Every holder of non-owning person pointers registers a TPersonObserver
// (AddPersonObserver); NotifyPersonRemovedOrReplaced(old, replacement) (called
// by person deletion and replacement) updates the pointers above and tells the
// observers; ClearAllData empties them all, the selection included, and calls
// NotifyDataCleared. PersonListHooks are the window refreshes the list
// operations call (caption, dialogs).
//
// The index registers a person observer: a removed person's id leaves every
// entry (also those with a place record; an entry left without ids and
// location goes), a replaced one names its replacement; ClearAllData empties
// the four lists. So the open dispatcher clears the old data first and calls
// FillLookupLists(true) after reading the new.

namespace wzk {

class TPerson;
class TMyData;
struct TEntryMark;
struct TPersonDateKeys;

// ---- program-wide values -------------------------------------------------------
extern TPerson* PersonListAnchor;        // any person of the list; null without data
extern bool DataModified;                // changes not yet saved
extern bool ChangedSinceRecovery;        // changes since the last recovery copy
extern qint32 DeletedSinceSave;          // persons deleted since the last read or save
extern TPerson* CurrentPerson;           // the person the main window shows
extern QList<TPerson*> WatchList;        // the watch list (persons not owned)

// Program-wide person pointers of the windows, kept in step by the
// notification below.
extern TPerson* StartPerson;             // the data's start person
extern int StartPersonKind;              // how the start person is chosen; 1 after its person was removed
extern TPerson* ColorRootPerson;         // reference person of the lineage colouring
struct THistoryEntry {
    QString Text;
    TPerson* Person = nullptr;
};
extern QList<THistoryEntry> HistoryBack;     // the navigator's back history
extern QList<THistoryEntry> HistoryForward;  // and its forward history

// ---- walking and numbering ----------------------------------------------------------
TPerson* FirstPerson(TPerson* anchor);
TPerson* LastPerson(TPerson* anchor);
int CountListedPersons(TPerson* anchor);
// Numbers the persons 0, 1, 2 ... in WorkNumber; returns their count.
int NumberPersons(TPerson* anchor);
TPerson* PersonByNumber(TPerson* anchor, int n);
void SetPersonNumbers(int value);
void ResetPersonNumbers();
void ResetPersonWorkFields();
// The same for these persons (the list as ListedPersons gave it).
void ResetWorkFields(const std::vector<TPerson*>& persons);

// Takes the person out of the list, the anchor moving to a neighbour; a
// person in no list is left as it is.
void UnlinkFromPersonList(TPerson* person);

// The positions of the persons in the order of their addresses.  Records
// read from a file lie in memory about in the file's order: visited so, their
// lines are found with fewer waits than in the order of the list.
std::vector<quint32> PersonsInAddressOrder(const std::vector<TPerson*>& persons);

// ---- order ----------------------------------------------------------------------------
// -1, 0 or 1 by the names (locale, case ignored), then the birth or
// christening date.
int ComparePersonsByNameAndDate(const QString& name1, TPerson* p1, const QString& name2, TPerson* p2);
// Links a new person into the list at its place and marks the data modified.
// The place is found by halving an index of the list order, kept from the
// sort and the insertions; whoever relinks listed persons by hand without
// freeing one calls ForgetPersonListIndex (a changed neighbour found at the
// place also makes the index anew).
void InsertPersonSorted(TPerson* person);
void ForgetPersonListIndex();
// Re-sorts the whole list (stable; one collation key per distinct name, on
// worker threads for large lists); returns false, and does not mark the
// data modified.
// With dateKeys, the birth (else christening) date keys the sort read are
// kept there for work that follows while the data stays unchanged.
bool SortPersonListEx(bool showProgress, int passes, TPersonDateKeys* dateKeys = nullptr);
bool SortPersonList(bool showProgress);
// The date keys (GetDateSortKey, empty for no date) of the persons' birth,
// else christening dates, as a person sort read them.
struct TPersonDateKeys {
    // The key of a person of the list as the sort found it, by the person's
    // WorkNumber as the sort numbered it (progress shown); null for any other.
    const QString* Find(const TPerson* person) const;

    std::vector<TPerson*> Persons;               // the list before the sort
    std::vector<const QString*> Keys;            // Keys[i]: the key of Persons[i]
    std::vector<std::vector<QString>> Distinct;  // the keys pointed to
};
bool SortPersonListSilently();

// ---- selection --------------------------------------------------------------------------
// A node of the scratch selection list; the selection owns no person.
struct TSelectionNode {
    TPerson* Person = nullptr;
    TSelectionNode* Next = nullptr;
    TSelectionNode* Prev = nullptr;
};
extern TSelectionNode* PersonSelection;
TSelectionNode* AddToPersonSelection(TSelectionNode* node, TPerson* person, bool allowDuplicates);
// Appends after the last node (null: starts the selection) without looking
// for duplicates, so a selection of n persons is built in n steps; returns
// the new last node, null when out of memory.
TSelectionNode* AppendToPersonSelection(TSelectionNode* last, TPerson* person);
void ClearPersonSelection();
int CountPersonSelection();

// ---- modification state ---------------------------------------------------------------
bool SetDataModified(bool b);
void ClearDataModified();
bool MarkSelectionWindowsStale(bool b);
// Grows with every marking of a change (SetDataModified(true)): windows that
// keep lists built from the data compare it with the stamp of their build.
extern quint64 DataChangeStamp;
// Lower-cased, with the first character and every character after one below
// "A" (blank, dot, hyphen, apostrophe, digit...) upper-cased: "o'brien-smith"
// gives "O'Brien-Smith".  Marks the open data modified when that changed the
// text.
QString CapitalizeWords(const QString& text);

// ---- closing the data --------------------------------------------------------------------
void ClearAllData();
// The end of the run: stops what works on the data and leaves the records
// to the end of the process instead of freeing them.
void LeaveAllDataAtExit();
// How often ClearAllData ran: a reader's caller tells by it whether the data
// open before the read is gone.
extern quint64 DataClearCount;

// Frees every record and person the store took in after the mark, the
// person list and the program-wide person pointers losing them first: what
// the reading of an added file entered before it failed.  Nothing of the data
// there was before links to them.
void FreeDataEnteredSince(const TEntryMark& mark);

// A file read to replace the open data is read beside it: the open data is
// set aside whole (store, person list, program-wide person pointers,
// modified state) and the program sees empty data.  Commit closes the data
// set aside and keeps what was read; without Commit the read data is freed
// and the open data comes back untouched, also when an exception unwinds.
class TSetAsideData {
public:
    TSetAsideData();
    ~TSetAsideData();
    TSetAsideData(const TSetAsideData&) = delete;
    TSetAsideData& operator=(const TSetAsideData&) = delete;
    void Commit();

private:
    struct State;
    static void Take(State& into);
    static void Put(State& from);
    State* m_saved = nullptr;
};

// ---- keeping non-owning person pointers in step --------------------------------------------
// Every holder of person pointers that it does not own (windows, histories,
// hit lists, caches) registers here once.  PersonRemovedOrReplaced runs
// before a person leaves, with the replacement or null; DataCleared runs when
// all data is freed.
struct TPersonObserver {
    std::function<void(TPerson* removed, TPerson* replacement)> PersonRemovedOrReplaced;
    std::function<void()> DataCleared;
};
int AddPersonObserver(TPersonObserver observer);
void RemovePersonObserver(int id);
void NotifyPersonRemovedOrReplaced(TPerson* removed, TPerson* replacement);
void NotifyDataCleared();

// Services of the windows that the list operations call; each may be null
// (the windows install them when they exist).  What a window shows of the
// data it lets go when the data is closed through its person observer's
// DataCleared, not through a hook here.
struct TPersonListHooks {
    void (*UpdateCaption)() = nullptr;                   // main window: caption and save state
    void (*StopInternetSearch)() = nullptr;              // background record matching
    void (*ListedPersonInserted)(TPerson* person) = nullptr;  // go-to dialog
    void (*ListedPersonStored)(TPerson* person) = nullptr;    // go-to dialog: the editor stored a change
    void (*ResetPersonSelectionList)() = nullptr;        // person selection dialog: a load or save ended
};
extern TPersonListHooks PersonListHooks;
// The needs-refresh flags of the person selection, person choice and
// history windows.
extern bool SelectionWindowsStale;

}  // namespace wzk
