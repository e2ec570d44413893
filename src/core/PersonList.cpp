#include "core/PersonList.h"

#include "common/DateSortKey.h"
#include "common/TextCompare.h"
#include "core/CoreMessages.h"
#include "core/DateTexts.h"
#include "core/Person.h"
#include "render/PersonNames.h"
#include "services/UiService.h"

#include <QCollatorSortKey>
#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace wzk {

TPerson* PersonListAnchor = nullptr;
bool DataModified = false;
bool ChangedSinceRecovery = false;
qint32 DeletedSinceSave = 0;
TPerson* CurrentPerson = nullptr;
QList<TPerson*> WatchList;
TPerson* StartPerson = nullptr;
int StartPersonKind = 0;
TPerson* ColorRootPerson = nullptr;
QList<THistoryEntry> HistoryBack;
QList<THistoryEntry> HistoryForward;
TSelectionNode* PersonSelection = nullptr;
TPersonListHooks PersonListHooks;
bool SelectionWindowsStale = false;

namespace {

int Sign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

QString ListKeyName(const TPerson* p) { return BuildPersonListName(p, nullptr, false, true); }

std::map<int, TPersonObserver>& Observers()
{
    static std::map<int, TPersonObserver> observers;
    return observers;
}

// Drops or redirects the entries of one history list.
void UpdateHistory(QList<THistoryEntry>& history, TPerson* removed, TPerson* replacement)
{
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        if (history[i].Person != removed)
            continue;
        if (replacement)
            history[i].Person = replacement;
        else
            history.removeAt(i);
    }
}

}  // namespace

// ---- walking and numbering ---------------------------------------------------------------

TPerson* FirstPerson(TPerson* anchor)
{
    if (!anchor)
        return nullptr;
    while (anchor->Prev)
        anchor = anchor->Prev;
    return anchor;
}

void UnlinkFromPersonList(TPerson* person)
{
    if (!person)
        return;
    if (PersonListAnchor == person)
        PersonListAnchor = person->Prev ? person->Prev : person->Next;
    if (person->Prev)
        person->Prev->Next = person->Next;
    if (person->Next)
        person->Next->Prev = person->Prev;
    person->Prev = nullptr;
    person->Next = nullptr;
}

TPerson* LastPerson(TPerson* anchor)
{
    if (!anchor)
        return nullptr;
    while (anchor->Next)
        anchor = anchor->Next;
    return anchor;
}

int CountListedPersons(TPerson* anchor)
{
    // Both ways from the anchor: one walk over the list instead of two.
    if (!anchor)
        return 0;
    int n = 1;
    for (TPerson* p = anchor->Prev; p; p = p->Prev)
        ++n;
    for (TPerson* p = anchor->Next; p; p = p->Next)
        ++n;
    return n;
}

int NumberPersons(TPerson* anchor)
{
    int n = 0;
    for (TPerson* p = FirstPerson(anchor); p; p = p->Next)
        p->WorkNumber = n++;
    return n;
}

TPerson* PersonByNumber(TPerson* anchor, int n)
{
    const qint64 wanted = n;
    for (TPerson* p = FirstPerson(anchor); p; p = p->Next)
        if (p->WorkNumber == wanted)
            return p;
    return nullptr;
}

void SetPersonNumbers(int value)
{
    PersonListAnchor = FirstPerson(PersonListAnchor);
    for (TPerson* p = PersonListAnchor; p; p = p->Next)
        p->WorkNumber = value;
}

void ResetPersonNumbers() { SetPersonNumbers(0); }

void ResetPersonWorkFields()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        p->WorkNumber = 0;
        p->Index = 0;
        p->Group = 0;
        p->Visited = 0;
        p->WorkText.clear();
    }
}

// ---- order ----------------------------------------------------------------------------------

int ComparePersonsByNameAndDate(const QString& name1, TPerson* p1, const QString& name2, TPerson* p2)
{
    int r = Sign(CompareLocaleNoCase(name1, name2));
    if (r == 0 && p1 && p2) {
        const int s1 = DateSortNumber(p1->GetBirthOrChristeningDate());
        const int s2 = DateSortNumber(p2->GetBirthOrChristeningDate());
        r = s2 < s1 ? 1 : (s2 > s1 ? -1 : 0);
    }
    return r;
}

void InsertPersonSorted(TPerson* person)
{
    if (!person)
        return;
    if (!PersonListAnchor) {
        PersonListAnchor = person;
        person->Prev = nullptr;
        person->Next = nullptr;
    } else {
        const QString name = ListKeyName(person);
        PersonListAnchor = FirstPerson(PersonListAnchor);
        for (;;) {
            TPerson* a = PersonListAnchor;
            int r = ComparePersonsByNameAndDate(ListKeyName(a), a, name, person);
            if (r == 0)
                r = CompareLocaleNoCase(a->GetGivenNames(), person->GetGivenNames());
            if (r < 0) {
                if (a->Next) {
                    PersonListAnchor = a->Next;
                    continue;
                }
                a->Next = person;
                person->Prev = a;
                person->Next = nullptr;
                break;
            }
            TPerson* b = a->Prev;
            if (b)
                b->Next = person;
            person->Prev = b;
            a->Prev = person;
            person->Next = a;
            break;
        }
    }
    if (PersonListHooks.ListedPersonInserted)
        PersonListHooks.ListedPersonInserted(person);
    SetDataModified(true);
}

bool SortPersonListEx(bool showProgress, int passes)
{
    if (showProgress)
        Ui().ProgressSetTotal(NumberPersons(PersonListAnchor));
    // Names and date keys repeat: each distinct one is numbered, the numbers
    // are turned into ranks by sorting the distinct ones (a collation key per
    // distinct name, made once), and the persons are then sorted by two
    // numbers each.
    struct Entry {
        quint32 name;
        quint32 date;
        TPerson* person;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(CountListedPersons(PersonListAnchor)));
    QHash<QString, quint32> nameIds;
    std::vector<QString> names;
    QHash<QString, quint32> dateKeyIds;
    std::vector<QString> dateKeyTexts;
    auto dateKeyId = [&](const QString& key) {
        auto it = dateKeyIds.constFind(key);
        if (it == dateKeyIds.cend()) {
            it = dateKeyIds.insert(key, quint32(dateKeyTexts.size()));
            dateKeyTexts.push_back(key);
        }
        return *it;
    };
    const quint32 noDate = dateKeyId(QString());
    // Many persons share a date: each distinct date is keyed once.  Dates
    // read from a file share their text, so a date met again is mostly found
    // by the address of its text, without hashing it; the kept copy holds
    // the text, so its address cannot come back with another text.
    QHash<QString, quint32> dateIds;
    struct SeenDate {
        QString date;
        quint32 id = 0;
    };
    std::vector<SeenDate> seen(4096);
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        const QString date = p->GetBirthOrChristeningDate();
        quint32 dateId = noDate;
        if (!date.isEmpty()) {
            // Only texts that own their characters are found by address.
            const bool owned = date.data_ptr().isMutable();
            SeenDate* slot = owned ? &seen[(quintptr(date.constData()) >> 4) & (seen.size() - 1)] : nullptr;
            if (slot && slot->date.constData() == date.constData() && slot->date.size() == date.size()) {
                dateId = slot->id;
            } else {
                auto it = dateIds.constFind(date);
                if (it == dateIds.cend())
                    it = dateIds.insert(date, dateKeyId(GetDateSortKey(date)));
                dateId = *it;
                if (slot)
                    *slot = {date, dateId};
            }
        }
        const QString name = ListKeyName(p);
        auto nameIt = nameIds.constFind(name);
        if (nameIt == nameIds.cend()) {
            nameIt = nameIds.insert(name, quint32(names.size()));
            names.push_back(name);
        }
        entries.push_back({*nameIt, dateId, p});
        if (showProgress) {
            Ui().ProgressSetPass(1, passes);
            Ui().ProgressSetPosition(p->WorkNumber);
        }
    }
    // Names whose keys compare equal share a rank.
    std::vector<quint32> nameRank(names.size());
    {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(names.size());
        for (const QString& name : names)
            keys.push_back(LocaleSortKey(name));
        std::vector<quint32> order(names.size());
        for (quint32 i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
        quint32 rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && keys[order[i - 1]].compare(keys[order[i]]) != 0)
                ++rank;
            nameRank[order[i]] = rank;
        }
    }
    // Date keys are distinct texts, ordered exactly.
    std::vector<quint32> dateRank(dateKeyTexts.size());
    {
        std::vector<quint32> order(dateKeyTexts.size());
        for (quint32 i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return dateKeyTexts[a] < dateKeyTexts[b]; });
        for (size_t i = 0; i < order.size(); ++i)
            dateRank[order[i]] = quint32(i);
    }
    for (Entry& e : entries) {
        e.name = nameRank[e.name];
        e.date = dateRank[e.date];
    }
    // Stable: persons equal in name and date keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.name != b.name ? a.name < b.name : a.date < b.date;
    });
    if (showProgress)
        Ui().ProgressSetTotal(qint64(entries.size()));
    TPerson* anchor = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        TPerson* p = entries[i].person;
        if (showProgress) {
            Ui().ProgressSetPass(2, passes);
            Ui().ProgressSetPosition(qint64(i));
        }
        if (!anchor) {
            p->Prev = nullptr;
        } else {
            anchor->Next = p;
            p->Prev = anchor;
        }
        anchor = p;
    }
    if (anchor)
        anchor->Next = nullptr;
    PersonListAnchor = anchor;
    return false;
}

bool SortPersonList(bool showProgress) { return SortPersonListEx(showProgress, 2); }

bool SortPersonListSilently() { return SortPersonList(false); }

// ---- selection ----------------------------------------------------------------------------

namespace {

TSelectionNode* NewSelectionNode(TPerson* person, TSelectionNode* prev)
{
    auto* node = static_cast<TSelectionNode*>(SafeMalloc(sizeof(TSelectionNode)));
    if (!node)
        return nullptr;
    node->Person = person;
    node->Next = nullptr;
    node->Prev = prev;
    return node;
}

TSelectionNode* FirstNode(TSelectionNode* node)
{
    while (node && node->Prev)
        node = node->Prev;
    return node;
}

}  // namespace

TSelectionNode* AddToPersonSelection(TSelectionNode* node, TPerson* person, bool allowDuplicates)
{
    if (!node)
        return NewSelectionNode(person, nullptr);
    node = FirstNode(node);
    while (node->Next && (node->Person != person || allowDuplicates))
        node = node->Next;
    if (node->Person == person && !allowDuplicates)
        return node;
    if (node->Person && node->Person->IsBlank()) {
        node->Person = person;
        return node;
    }
    TSelectionNode* added = NewSelectionNode(person, node);
    if (!added)
        return node;  // no memory: the selection stays as it was
    node->Next = added;
    return added;
}

void ClearPersonSelection()
{
    TSelectionNode* node = FirstNode(PersonSelection);
    while (node) {
        TSelectionNode* next = node->Next;
        SafeFree(node);
        node = next;
    }
    PersonSelection = nullptr;
}

int CountPersonSelection()
{
    int n = 0;
    for (TSelectionNode* node = FirstNode(PersonSelection); node; node = node->Next)
        if (node->Person)
            ++n;
    return n;
}

// ---- modification state ----------------------------------------------------------------------

bool SetDataModified(bool b)
{
    if (b && !DataModified) {
        DataModified = true;
        if (PersonListHooks.UpdateCaption)
            PersonListHooks.UpdateCaption();
    }
    if (b)
        ChangedSinceRecovery = true;
    MarkSelectionWindowsStale(b);
    return b;
}

void ClearDataModified()
{
    ChangedSinceRecovery = false;
    DataModified = false;
    DeletedSinceSave = 0;
    if (PersonListHooks.ResetPersonSelectionList)
        PersonListHooks.ResetPersonSelectionList();
}

bool MarkSelectionWindowsStale(bool b)
{
    SelectionWindowsStale = SelectionWindowsStale || b;
    return b;
}

// ---- closing the data -------------------------------------------------------------------------

void ClearAllData()
{
    FreeingAll = true;
    if (PersonListHooks.ClearNaviCache)
        PersonListHooks.ClearNaviCache();
    if (PersonListHooks.StopInternetSearch)
        PersonListHooks.StopInternetSearch();
    WatchList.clear();
    if (AllData) {
        AllData->FreeAll();
        FreeingAll = true;  // FreeAll ends its own freeing state
    }
    PersonListAnchor = nullptr;
    ClearDataModified();
    if (PersonListHooks.ResetSelectionLists)
        PersonListHooks.ResetSelectionLists();
    if (PersonListHooks.ClearSourceManagerRecord)
        PersonListHooks.ClearSourceManagerRecord();
    for (TPerson*& p : RememberedPersons)
        p = nullptr;
    CurrentPerson = nullptr;
    if (PersonListHooks.ClearInternetHits)
        PersonListHooks.ClearInternetHits();
    if (PersonListHooks.ClearHistoryWindow)
        PersonListHooks.ClearHistoryWindow();
    if (PersonListHooks.ClearListFilters)
        PersonListHooks.ClearListFilters();
    // No program-wide person pointer may outlive the persons.
    ClearPersonSelection();
    StartPerson = nullptr;
    ColorRootPerson = nullptr;
    HistoryBack.clear();
    HistoryForward.clear();
    NotifyDataCleared();
    FreeingAll = false;
}

// ---- keeping non-owning person pointers in step ------------------------------------------------

int AddPersonObserver(TPersonObserver observer)
{
    static int nextId = 1;
    const int id = nextId++;
    Observers().emplace(id, std::move(observer));
    return id;
}

void RemovePersonObserver(int id) { Observers().erase(id); }

void NotifyPersonRemovedOrReplaced(TPerson* removed, TPerson* replacement)
{
    if (!removed)
        return;
    if (CurrentPerson == removed)
        CurrentPerson = replacement;
    for (TPerson*& p : RememberedPersons)
        if (p == removed)
            p = replacement;
    if (StartPerson == removed) {
        StartPerson = replacement;
        if (!replacement)
            StartPersonKind = 1;
    }
    if (ColorRootPerson == removed)
        ColorRootPerson = replacement;
    UpdateHistory(HistoryBack, removed, replacement);
    UpdateHistory(HistoryForward, removed, replacement);
    for (qsizetype i = WatchList.size() - 1; i >= 0; --i) {
        if (WatchList[i] != removed)
            continue;
        if (replacement && !WatchList.contains(replacement))
            WatchList[i] = replacement;
        else
            WatchList.removeAt(i);
    }
    for (TSelectionNode* node = FirstNode(PersonSelection); node; node = node->Next)
        if (node->Person == removed)
            node->Person = replacement;
    // Observers may register or leave while they are told.
    std::vector<TPersonObserver> observers;
    for (const auto& [id, o] : Observers())
        observers.push_back(o);
    for (const TPersonObserver& o : observers)
        if (o.PersonRemovedOrReplaced)
            o.PersonRemovedOrReplaced(removed, replacement);
}

void NotifyDataCleared()
{
    std::vector<TPersonObserver> observers;
    for (const auto& [id, o] : Observers())
        observers.push_back(o);
    for (const TPersonObserver& o : observers)
        if (o.DataCleared)
            o.DataCleared();
}

}  // namespace wzk
