#include "core/PersonList.h"
#include "core/SelectionStart.h"

#include "dates/DateSortKey.h"
#include "base/ParallelJobs.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "dates/LenientDates.h"
#include "core/ListedPersons.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <numeric>
#include <tuple>
#include <utility>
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

int CompareSign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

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

namespace {

// The head found last from an anchor: after the sort the anchor is the last
// person, and every walk over all persons would first chase the whole list
// back.  Used again only while no person was freed, the anchor is the same
// and the head is still a head linked to its neighbour; a person leaving or
// entering the list here or a relinking sort drops it.
struct THeadCache {
    TPerson* Anchor = nullptr;
    TPerson* Head = nullptr;
    quint64 Freed = 0;
    quint64 Links = 0;
};
thread_local THeadCache HeadCache;
std::atomic<quint64> PersonListLinks{0};

void ForgetListHead() { PersonListLinks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

TPerson* FirstPerson(TPerson* anchor)
{
    // A head answers for itself and leaves the head of the list anchor kept.
    if (!anchor || !anchor->Prev)
        return anchor;
    THeadCache& c = HeadCache;
    const quint64 freed = PersonsFreed.load(std::memory_order_relaxed);
    const quint64 links = PersonListLinks.load(std::memory_order_relaxed);
    if (c.Anchor == anchor && c.Freed == freed && c.Links == links) {
        TPerson* head = c.Head;
        if (!head->Prev && (head == anchor || (head->Next && head->Next->Prev == head)))
            return head;
    }
    TPerson* head = anchor;
    while (head->Prev)
        head = head->Prev;
    c = THeadCache{anchor, head, freed, links};
    return head;
}

namespace {
void LeaveInsertIndex(TPerson* person);
}  // namespace

void UnlinkFromPersonList(TPerson* person)
{
    if (!person)
        return;
    ForgetListHead();
    LeaveInsertIndex(person);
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
    TPerson* const head = FirstPerson(anchor);
    // The list kept as a vector is numbered on threads: a walk waits for
    // each person in turn.
    if (head && PersonListAnchor && head == FirstPerson(PersonListAnchor)) {
        const std::vector<TPerson*> persons = ListedPersons();
        if (!persons.empty() && persons.front() == head) {
            ForRanges(persons.size(), [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    persons[i]->WorkNumber = qint64(i);
            });
            return int(persons.size());
        }
    }
    int n = 0;
    for (TPerson* p = head; p; p = p->Next)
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
    // On threads: a walk along the links waits for each person in turn.
    const std::vector<TPerson*> persons = ListedPersons();
    ForRanges(persons.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            persons[i]->WorkNumber = value;
    });
}

void ResetPersonNumbers() { SetPersonNumbers(0); }

void ResetPersonWorkFields() { ResetWorkFields(ListedPersons()); }

void ResetWorkFields(const std::vector<TPerson*>& persons)
{
    // On threads: a walk along the links waits for each person in turn.
    ForRanges(persons.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            TPerson* p = persons[i];
            p->WorkNumber = 0;
            p->Index = 0;
            p->Group = 0;
            p->Visited = 0;
            p->WorkText.clear();
        }
    });
}

// ---- order ----------------------------------------------------------------------------------

int ComparePersonsByNameAndDate(const QString& name1, TPerson* p1, const QString& name2, TPerson* p2)
{
    int r = CompareSign(CompareLocaleNoCase(name1, name2));
    if (r == 0 && p1 && p2) {
        const int s1 = DateSortNumber(p1->GetBirthOrChristeningDate());
        const int s2 = DateSortNumber(p2->GetBirthOrChristeningDate());
        r = s2 < s1 ? 1 : (s2 > s1 ? -1 : 0);
    }
    return r;
}

// The listed persons in list order, for the binary search of an insertion:
// taken from the sort or gathered by a walk, and kept in step by the
// insertions.  Used only while no person was freed since and while the
// neighbours found are still neighbours in the list; else gathered anew.
struct TInsertIndex {
    std::vector<TPerson*> Persons;
    quint64 Freed = 0;
    int Removals = 0;  // since the index was gathered
    bool Valid = false;
};

namespace {

TInsertIndex InsertIndex;

// Beyond this many single removals (each a scan of the index) the index is
// dropped: a group deletion must not take quadratic time.
constexpr int kMaxIndexRemovals = 64;
// How far past the first equal key a removal looks for its person.
constexpr int kMaxEqualKeys = 256;

// "a comes before the person" in the list's order (name, date, given names).
class TComesBefore {
public:
    explicit TComesBefore(TPerson* person)
        : m_person(person), m_name(ListKeyName(person)), m_given(person->GetGivenNames())
    {
    }
    bool operator()(TPerson* a) const
    {
        int r = ComparePersonsByNameAndDate(ListKeyName(a), a, m_name, m_person);
        if (r == 0)
            r = CompareLocaleNoCase(a->GetGivenNames(), m_given);
        return r < 0;
    }

private:
    TPerson* m_person = nullptr;
    QString m_name;
    QString m_given;
};

bool InsertIndexUsable()
{
    const TInsertIndex& x = InsertIndex;
    return x.Valid && x.Freed == PersonsFreed.load() && !x.Persons.empty() && !x.Persons.front()->Prev &&
           !x.Persons.back()->Next;
}

void SetInsertIndex(std::vector<TPerson*> persons)
{
    InsertIndex.Persons = std::move(persons);
    InsertIndex.Freed = PersonsFreed.load();
    InsertIndex.Removals = 0;
    InsertIndex.Valid = true;
}

// A person leaving the list (or being freed) leaves the index too, so that
// the index never holds a freed person.
void LeaveInsertIndex(TPerson* person)
{
    TInsertIndex& x = InsertIndex;
    if (!x.Valid)
        return;
    // The person is found by halving on its own sort key; only when its key
    // changed since it was placed does the removal scan the index.
    auto it = std::partition_point(x.Persons.begin(), x.Persons.end(), TComesBefore(person));
    for (int steps = 0; it != x.Persons.end() && *it != person && steps < kMaxEqualKeys; ++steps)
        ++it;
    if (it == x.Persons.end() || *it != person) {
        it = std::find(x.Persons.begin(), x.Persons.end(), person);
        if (it == x.Persons.end())
            return;
        if (++x.Removals > kMaxIndexRemovals) {
            ForgetPersonListIndex();
            return;
        }
    }
    x.Persons.erase(it);
    // A person being freed has been counted already.
    x.Freed = PersonsFreed.load();
}

// The person goes between the entries k - 1 and k of the index, when they
// are still neighbours in the list.
bool InsertAtIndex(TPerson* person, size_t k)
{
    std::vector<TPerson*>& persons = InsertIndex.Persons;
    TPerson* before = k > 0 ? persons[k - 1] : nullptr;
    TPerson* after = k < persons.size() ? persons[k] : nullptr;
    if ((before && before->Next != after) || (after && after->Prev != before))
        return false;
    person->Prev = before;
    person->Next = after;
    if (before)
        before->Next = person;
    if (after)
        after->Prev = person;
    // Where the walk of the list order used to stop.
    PersonListAnchor = after ? after : before;
    persons.insert(persons.begin() + qsizetype(k), person);
    return true;
}

}  // namespace

void ForgetPersonListIndex() { InsertIndex = TInsertIndex{}; }

void TakeListedOrder(std::vector<TPerson*> persons)
{
    SetInsertIndex(persons);
    KeepListedOrder(std::move(persons));
}

void InsertPersonSorted(TPerson* person)
{
    if (!person)
        return;
    ForgetListHead();
    if (!PersonListAnchor) {
        PersonListAnchor = person;
        person->Prev = nullptr;
        person->Next = nullptr;
        SetInsertIndex({person});
    } else {
        // The first person not before the new one, found by halving: the
        // list is in this order.
        const TComesBefore comesBefore(person);
        bool placed = false;
        for (int attempt = 0; attempt < 2 && !placed; ++attempt) {
            if (attempt > 0 || !InsertIndexUsable())
                SetInsertIndex(ListedPersons());
            const std::vector<TPerson*>& persons = InsertIndex.Persons;
            const size_t k = size_t(std::partition_point(persons.begin(), persons.end(), comesBefore) - persons.begin());
            placed = InsertAtIndex(person, k);
        }
        if (!placed) {
            // Links the index cannot follow (a ring): the walk of old.
            ForgetPersonListIndex();
            PersonListAnchor = FirstPerson(PersonListAnchor);
            for (;;) {
                TPerson* a = PersonListAnchor;
                if (comesBefore(a)) {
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
    }
    if (PersonListHooks.ListedPersonInserted)
        PersonListHooks.ListedPersonInserted(person);
    SetDataModified(true);
}

namespace {

// The sort spreads its work over threads: the list names and date keys of
// 200,000 persons take most of its time, and each person's are made from
// its own lines alone.
constexpr size_t kMinPersonsPerThread = 4096;

// Merges the sorted runs of items (run k is [bounds[k], bounds[k + 1]))
// into one sorted sequence, pairs of runs on threads at once.
template <typename T, typename Less>
void MergeRuns(std::vector<T>& items, std::vector<size_t> bounds, const Less& less)
{
    std::vector<T> merged(items.size());
    while (bounds.size() > 2) {
        const int pairs = int(bounds.size() - 1) / 2;
        RunOnThreads(pairs, [&](int k) {
            const size_t a = bounds[2 * k], m = bounds[2 * k + 1], b = bounds[2 * k + 2];
            std::merge(std::make_move_iterator(items.begin() + a), std::make_move_iterator(items.begin() + m),
                       std::make_move_iterator(items.begin() + m), std::make_move_iterator(items.begin() + b),
                       merged.begin() + a, less);
        });
        std::vector<size_t> next;
        for (size_t i = 0; i < bounds.size(); i += 2)
            next.push_back(bounds[i]);
        if (next.back() != bounds.back()) {  // an odd run left over
            std::move(items.begin() + next.back(), items.end(), merged.begin() + next.back());
            next.push_back(bounds.back());
        }
        items.swap(merged);
        bounds.swap(next);
    }
}

// A date key of up to ten characters packed into numbers that compare as
// the text does (character by character, then the shorter first): date
// keys are ten characters, and compared so, they need not be looked up.
struct PackedDateKey {
    quint64 High = 0, Middle = 0, Low = 0;
    static bool Fits(const QString& key) { return key.size() <= 10; }
    explicit PackedDateKey(const QString& key)
    {
        quint64 c[10] = {};
        for (qsizetype i = 0; i < key.size(); ++i)
            c[i] = key.at(i).unicode();
        High = c[0] << 48 | c[1] << 32 | c[2] << 16 | c[3];
        Middle = c[4] << 48 | c[5] << 32 | c[6] << 16 | c[7];
        Low = c[8] << 48 | c[9] << 32 | quint64(key.size());
    }
    friend bool operator<(const PackedDateKey& a, const PackedDateKey& b)
    {
        return std::tie(a.High, a.Middle, a.Low) < std::tie(b.High, b.Middle, b.Low);
    }
};

// One thread's share of the work: the distinct list names and date keys of
// the blocks of persons it took, each sorted, and their global ranks once
// all shares are merged; and the range of the list it sorts and links.
struct SortShare {
    size_t Begin = 0, End = 0;
    std::vector<QString> Names;
    std::vector<QCollatorSortKey> NameKeys;
    std::vector<quint32> NameOrder;
    std::vector<QString> DateKeys;
    std::vector<PackedDateKey> PackedDateKeys;  // when every key fits
    std::vector<quint32> DateOrder;
    std::vector<quint32> NameRank, DateRank;
};

// The given names and surname of the first NAME line, found as the list
// name finds them (core/PersonNames.cpp).  Unless the married-name modes
// are on, these two texts alone make the sort form of the list name, so
// persons alike in both share it without composing it again.
struct NameSource {
    QStringView Given, Surname;
    friend bool operator==(const NameSource& a, const NameSource& b)
    {
        return a.Given == b.Given && a.Surname == b.Surname;
    }
    friend size_t qHash(const NameSource& s, size_t seed) { return qHashMulti(seed, s.Given, s.Surname); }
};

bool TagIsNoCase(const QString& tag, QStringView wanted)
{
    return tag.size() == wanted.size() && SameLocaleNoCase(tag, wanted);
}

NameSource ReadNameSource(const TPerson* p)
{
    NameSource source;
    const TMyData* name = nullptr;
    for (const auto& e : p->Data->Children()) {
        if (e.Node && TagIsNoCase(e.Node->GetTag(), u"NAME")) {
            name = e.Node.get();
            break;
        }
    }
    if (!name)
        return source;
    bool given = false, surname = false;
    for (const auto& e : name->Children()) {
        const TMyData* line = e.Node.get();
        if (!line)
            continue;
        if (!given && TagIsNoCase(line->GetTag(), u"GIVN")) {
            given = true;
            source.Given = line->GetValue();
        } else if (!surname && TagIsNoCase(line->GetTag(), u"SURN")) {
            surname = true;
            source.Surname = line->GetValue();
        }
    }
    return source;
}

bool SameAddress(QStringView a, QStringView b) { return a.data() == b.data() && a.size() == b.size(); }
bool SameAddress(const NameSource& a, const NameSource& b)
{
    return SameAddress(a.Given, b.Given) && SameAddress(a.Surname, b.Surname);
}
size_t AddressHash(QStringView s) { return quintptr(s.data()) >> 4; }
size_t AddressHash(const NameSource& s) { return AddressHash(s.Given) * 31 + AddressHash(s.Surname); }

// Numbers texts of the record tree (or pairs of them).  They do not change
// while the persons sort, so they are kept as views, without copies; and
// values read from a file share their text, so one met again is mostly
// found by its address, without hashing it.
template <typename Texts>
class TextNumbers {
public:
    // The number of the text; make() gives it for a text not met before.
    template <typename Make>
    quint32 Find(const Texts& text, const Make& make)
    {
        Slot& slot = m_slots[AddressHash(text) & (m_slots.size() - 1)];
        if (slot.Used && SameAddress(slot.Text, text))
            return slot.Id;
        auto it = m_ids.constFind(text);
        if (it == m_ids.cend())
            it = m_ids.insert(text, make());
        slot = {text, *it, true};
        return *it;
    }

private:
    struct Slot {
        Texts Text;
        quint32 Id = 0;
        bool Used = false;
    };
    std::vector<Slot> m_slots = std::vector<Slot>(4096);
    QHash<Texts, quint32> m_ids;
};

// Persons are numbered in blocks that the threads take in turn: a thread
// held up (the machine is busy) takes fewer.
constexpr size_t kSortBlock = 1024;

// Numbers the distinct list names and date keys of the persons of the
// blocks (of visitOrder) the share takes (key = name number << 32 | date key
// number; owner notes the share of each person) and sorts the distinct ones.
void NumberShare(SortShare& share, quint32 self, const std::vector<TPerson*>& persons, bool namesFromSources,
                 const std::vector<quint32>& visitOrder, std::atomic<size_t>& nextBlock, std::vector<quint32>& owner,
                 std::vector<quint64>& keys)
{
    QHash<QString, quint32> nameIds;
    auto nameId = [&](const TPerson* p) {
        const QString name = ListKeyName(p);
        auto it = nameIds.constFind(name);
        if (it == nameIds.cend()) {
            it = nameIds.insert(name, quint32(share.Names.size()));
            share.Names.push_back(name);
        }
        return *it;
    };
    // Each distinct date text is keyed once; texts with the same key need
    // not share a number, as equal keys get one rank.
    auto dateKeyId = [&](const QString& key) {
        share.DateKeys.push_back(key);
        return quint32(share.DateKeys.size() - 1);
    };
    const quint32 noDate = dateKeyId(QString());
    TextNumbers<QStringView> dates;
    TextNumbers<NameSource> sources;
    for (size_t b; (b = nextBlock.fetch_add(kSortBlock, std::memory_order_relaxed)) < persons.size();) {
        const size_t end = std::min(persons.size(), b + kSortBlock);
        for (size_t v = b; v < end; ++v) {
            const size_t i = visitOrder[v];
            owner[i] = self;
            const TPerson* p = persons[i];
            const QString& date = p->BirthOrChristeningDateText();
            const quint32 dateId =
                date.isEmpty() ? noDate : dates.Find(date, [&] { return dateKeyId(GetDateSortKey(date)); });
            const quint32 name =
                namesFromSources ? sources.Find(ReadNameSource(p), [&] { return nameId(p); }) : nameId(p);
            keys[i] = quint64(name) << 32 | dateId;
        }
    }
    // A collator per thread: QCollator is not safe to share.
    const QCollator& collator = LocaleCollator(Qt::CaseInsensitive);
    share.NameKeys.reserve(share.Names.size());
    for (const QString& name : share.Names)
        share.NameKeys.push_back(collator.sortKey(name));
    share.NameOrder.resize(share.Names.size());
    std::iota(share.NameOrder.begin(), share.NameOrder.end(), 0u);
    std::sort(share.NameOrder.begin(), share.NameOrder.end(),
              [&](quint32 a, quint32 b) { return share.NameKeys[a].compare(share.NameKeys[b]) < 0; });
    share.DateOrder.resize(share.DateKeys.size());
    std::iota(share.DateOrder.begin(), share.DateOrder.end(), 0u);
    if (std::all_of(share.DateKeys.begin(), share.DateKeys.end(), PackedDateKey::Fits)) {
        share.PackedDateKeys.reserve(share.DateKeys.size());
        for (const QString& key : share.DateKeys)
            share.PackedDateKeys.emplace_back(key);
        std::sort(share.DateOrder.begin(), share.DateOrder.end(),
                  [&](quint32 a, quint32 b) { return share.PackedDateKeys[a] < share.PackedDateKeys[b]; });
    } else {
        std::sort(share.DateOrder.begin(), share.DateOrder.end(),
                  [&](quint32 a, quint32 b) { return share.DateKeys[a] < share.DateKeys[b]; });
    }
}

// Gives the distinct values of all shares one rank each in the order of
// less; values equal under it share a rank.  value(share, id) is the value.
template <typename Value, typename Less>
void RankAcrossShares(std::vector<SortShare>& shares, std::vector<quint32> SortShare::*order,
                      std::vector<quint32> SortShare::*rank, const Value& value, const Less& less)
{
    struct Ref {
        quint32 share, id;
    };
    std::vector<Ref> refs;
    std::vector<size_t> bounds{0};
    for (quint32 k = 0; k < shares.size(); ++k) {
        for (quint32 id : shares[k].*order)
            refs.push_back({k, id});
        bounds.push_back(refs.size());
        (shares[k].*rank).resize((shares[k].*order).size());
    }
    const auto lessRef = [&](const Ref& a, const Ref& b) {
        return less(value(shares[a.share], a.id), value(shares[b.share], b.id));
    };
    MergeRuns(refs, bounds, lessRef);
    quint32 r = 0;
    for (size_t i = 0; i < refs.size(); ++i) {
        if (i > 0 && lessRef(refs[i - 1], refs[i]))
            ++r;
        (shares[refs[i].share].*rank)[refs[i].id] = r;
    }
}

}  // namespace

std::vector<quint32> PersonsInAddressOrder(const std::vector<TPerson*>& persons)
{
    struct Item {
        quintptr Address;
        quint32 Index;
        bool operator<(const Item& o) const { return Address < o.Address; }
    };
    std::vector<Item> items(persons.size());
    ForRanges(persons.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            items[i] = {quintptr(persons[i]), quint32(i)};
    });
    ParallelSort(items.begin(), items.end(), std::less<Item>());
    std::vector<quint32> order(persons.size());
    ForRanges(persons.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            order[i] = items[i].Index;
    });
    return order;
}

bool SortPersonListEx(bool showProgress, int passes, TPersonDateKeys* dateKeys)
{
    if (showProgress)
        Ui().ProgressSetTotal(NumberPersons(PersonListAnchor));
    std::vector<TPerson*> persons = ListedPersons();
    const size_t n = persons.size();

    // Names and date keys repeat: each thread numbers the distinct ones of
    // its persons (a collation key per distinct name, made once) and sorts
    // them; merged, they give ranks, and the persons are then sorted by two
    // ranks each.
    const int threads = ThreadsFor(n, kMinPersonsPerThread);
    std::vector<SortShare> shares(static_cast<size_t>(threads));
    for (int k = 0; k < threads; ++k) {
        shares[k].Begin = n * size_t(k) / size_t(threads);
        shares[k].End = n * size_t(k + 1) / size_t(threads);
    }
    std::vector<quint64> keys(n);
    const bool namesFromSources = Options().FamilyNameMode != 1 && Options().FamilyNameMode != 2;
    const std::vector<quint32> visitOrder = PersonsInAddressOrder(persons);
    std::atomic<size_t> nextBlock{0};
    std::vector<quint32> owner(n);
    RunOnThreads(threads, [&](int k) {
        NumberShare(shares[k], quint32(k), persons, namesFromSources, visitOrder, nextBlock, owner, keys);
    });
    if (showProgress && n > 0) {
        Ui().ProgressSetPass(1, passes);
        Ui().ProgressSetPosition(qint64(n - 1));
    }
    // Names whose keys compare equal share a rank; date keys are ordered
    // exactly.
    RankAcrossShares(
        shares, &SortShare::NameOrder, &SortShare::NameRank,
        [](const SortShare& s, quint32 id) -> const QCollatorSortKey& { return s.NameKeys[id]; },
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    if (std::all_of(shares.begin(), shares.end(),
                    [](const SortShare& s) { return s.PackedDateKeys.size() == s.DateKeys.size(); })) {
        RankAcrossShares(
            shares, &SortShare::DateOrder, &SortShare::DateRank,
            [](const SortShare& s, quint32 id) -> const PackedDateKey& { return s.PackedDateKeys[id]; },
            std::less<PackedDateKey>());
    } else {
        RankAcrossShares(
            shares, &SortShare::DateOrder, &SortShare::DateRank,
            [](const SortShare& s, quint32 id) -> const QString& { return s.DateKeys[id]; }, std::less<QString>());
    }

    // Stable: persons equal in name and date keep their order, the list
    // position deciding last.
    struct Entry {
        quint64 key;
        quint32 index;
        bool operator<(const Entry& o) const { return key != o.key ? key < o.key : index < o.index; }
    };
    std::vector<Entry> entries(n);
    std::vector<size_t> bounds{0};
    for (const SortShare& share : shares)
        bounds.push_back(share.End);
    if (dateKeys) {
        dateKeys->Persons.clear();
        dateKeys->Keys.assign(n, nullptr);
    }
    const auto rankOf = [&](size_t i) {
        const SortShare& share = shares[owner[i]];
        return quint64(share.NameRank[keys[i] >> 32]) << 32 | share.DateRank[quint32(keys[i])];
    };
    // A list sorted before (every list sorts first) is found in order by one
    // look at each pair of neighbours, and is neither sorted nor relinked.
    std::atomic<bool> inOrder{true};
    RunOnThreads(threads, [&](int k) {
        const size_t begin = shares[k].Begin, end = shares[k].End;
        for (size_t i = begin; i < end; ++i) {
            entries[i] = {rankOf(i), quint32(i)};
            if (dateKeys)
                dateKeys->Keys[i] = &shares[owner[i]].DateKeys[quint32(keys[i])];
        }
        for (size_t i = std::max<size_t>(begin, 1); i < end; ++i)
            if (entries[i].key < (i == begin ? rankOf(i - 1) : entries[i - 1].key)) {
                inOrder.store(false, std::memory_order_relaxed);
                break;
            }
    });
    if (!inOrder.load()) {
        RunOnThreads(threads, [&](int k) {
            std::sort(entries.begin() + shares[k].Begin, entries.begin() + shares[k].End);
        });
        MergeRuns(entries, bounds, std::less<Entry>());
    }

    if (showProgress) {
        Ui().ProgressSetTotal(qint64(n));
        if (n > 0) {
            Ui().ProgressSetPass(2, passes);
            Ui().ProgressSetPosition(qint64(n - 1));
        }
    }
    std::vector<TPerson*> sorted;
    if (inOrder.load()) {
        sorted = persons;
    } else {
        sorted.resize(n);
        RunOnThreads(threads, [&](int k) {
            for (size_t i = shares[k].Begin; i < shares[k].End; ++i)
                sorted[i] = persons[entries[i].index];
        });
        RunOnThreads(threads, [&](int k) {
            for (size_t i = shares[k].Begin; i < shares[k].End; ++i) {
                sorted[i]->Prev = i > 0 ? sorted[i - 1] : nullptr;
                sorted[i]->Next = i + 1 < n ? sorted[i + 1] : nullptr;
            }
        });
    }
    ForgetListHead();
    PersonListAnchor = n > 0 ? sorted[n - 1] : nullptr;
    // The head is known: the walks after the sort need not chase the list
    // back to it.
    if (n > 0)
        HeadCache = THeadCache{PersonListAnchor, sorted[0], PersonsFreed.load(), PersonListLinks.load()};
    // The walks after the sort (the steps after reading) need not wait for
    // each person in turn.
    TakeListedOrder(std::move(sorted));
    if (dateKeys) {
        dateKeys->Persons = std::move(persons);
        dateKeys->Distinct.clear();
        for (SortShare& share : shares)
            dateKeys->Distinct.push_back(std::move(share.DateKeys));
    }
    return false;
}

const QString* TPersonDateKeys::Find(const TPerson* person) const
{
    const qint64 i = person ? person->WorkNumber : -1;
    if (i < 0 || quint64(i) >= Persons.size() || Persons[size_t(i)] != person)
        return nullptr;
    return Keys[size_t(i)];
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

TSelectionNode* AppendToPersonSelection(TSelectionNode* last, TPerson* person)
{
    TSelectionNode* node = NewSelectionNode(person, last);
    if (!node)
        return nullptr;
    if (last)
        last->Next = node;
    else
        PersonSelection = node;
    return node;
}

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

TSelectionNode* FirstSelectionNode() { return FirstNode(PersonSelection); }

int CountPersonSelection()
{
    int n = 0;
    for (TSelectionNode* node = FirstNode(PersonSelection); node; node = node->Next)
        if (node->Person)
            ++n;
    return n;
}

// ---- modification state ----------------------------------------------------------------------

QString CapitalizeWords(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QString lower = LocaleLowerCase(text);
    QString out = lower;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (i > 0 && lower.at(i - 1) >= u'A')
            continue;
        const QChar c = out.at(i);
        if (c.isSurrogate())
            continue;
        const char32_t up = QChar::toUpper(char32_t(c.unicode()));
        if (!QChar::requiresSurrogates(up))
            out[i] = QChar(char16_t(up));
    }
    SetDataModified(out != text);
    return out;
}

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

quint64 DataChangeStamp = 0;

bool MarkSelectionWindowsStale(bool b)
{
    if (b)
        ++DataChangeStamp;
    SelectionWindowsStale = SelectionWindowsStale || b;
    return b;
}

// ---- closing the data -------------------------------------------------------------------------

quint64 DataClearCount = 0;

void ClearAllData()
{
    ++DataClearCount;
    FreeingAll = true;
    ClearNaviCache();
    if (PersonListHooks.StopInternetSearch)
        PersonListHooks.StopInternetSearch();
    WatchList.clear();
    if (AllData) {
        AllData->FreeAll();
        FreeingAll = true;  // FreeAll ends its own freeing state
    }
    PersonListAnchor = nullptr;
    ForgetPersonListIndex();
    ClearDataModified();
    for (TPerson*& p : RememberedPersons)
        p = nullptr;
    CurrentPerson = nullptr;
    // No program-wide person pointer may outlive the persons.
    ClearPersonSelection();
    StartPerson = nullptr;
    ColorRootPerson = nullptr;
    HistoryBack.clear();
    HistoryForward.clear();
    // The windows empty their lists and forget their records, each through
    // its DataCleared; the list filters follow DataClearCount.
    NotifyDataCleared();
    FreeingAll = false;
}

void LeaveAllDataAtExit()
{
    // The system takes the memory back at once when the process ends; freeing
    // every record one by one would only keep the user waiting at the close.
    if (PersonListHooks.StopInternetSearch)
        PersonListHooks.StopInternetSearch();
    ClearDataModified();
}

void FreeDataEnteredSince(const TEntryMark& mark)
{
    if (!AllData)
        return;
    std::vector<TMyData*> records;
    std::vector<TPerson*> persons;
    AllData->TakeEntriesSince(mark, records, persons);
    if (records.empty() && persons.empty())
        return;
    const QSet<TPerson*> gone(persons.begin(), persons.end());
    for (TPerson* p : persons) {
        UnlinkFromPersonList(p);
        DropNaviCacheEntry(p);
        if (PersonHooks.RemovePlaceReferences)
            PersonHooks.RemovePlaceReferences(p->Data, p);
    }
    if (gone.contains(CurrentPerson))
        CurrentPerson = nullptr;
    if (gone.contains(StartPerson))
        StartPerson = nullptr;
    if (gone.contains(ColorRootPerson))
        ColorRootPerson = nullptr;
    for (TPerson*& p : RememberedPersons)
        if (gone.contains(p))
            p = nullptr;
    auto goneEntry = [&](const THistoryEntry& e) { return gone.contains(e.Person); };
    HistoryBack.removeIf(goneEntry);
    HistoryForward.removeIf(goneEntry);
    WatchList.removeIf([&](TPerson* p) { return gone.contains(p); });
    for (TSelectionNode* node = FirstNode(PersonSelection); node; node = node->Next)
        if (gone.contains(node->Person))
            node->Person = nullptr;
    // Out of the store and the list already: freed without unlinking, as
    // they link only among themselves.
    const bool wasFreeing = FreeingAll;
    FreeingAll = true;
    for (TPerson* p : persons)
        delete p;
    for (TMyData* r : records)
        delete r;
    FreeingAll = wasFreeing;
}

// ---- reading beside the open data ------------------------------------------------------------

struct TSetAsideData::State {
    std::unique_ptr<TAllData> Store = std::make_unique<TAllData>();
    TPerson* Anchor = nullptr;
    bool Modified = false;
    bool ChangedForRecovery = false;
    qint32 Deleted = 0;
    TPerson* Current = nullptr;
    QList<TPerson*> Watched;
    TPerson* Start = nullptr;
    int StartKind = 0;
    TPerson* ColorRoot = nullptr;
    QList<THistoryEntry> Back, Forward;
    TPerson* Remembered[RememberedPersonCount] = {};
    TInsertIndex Index;
};

// Moves the program's data state into `into`, leaving empty data behind.
void TSetAsideData::Take(State& into)
{
    into.Store->SwapContents(*AllData);
    into.Anchor = std::exchange(PersonListAnchor, nullptr);
    into.Modified = std::exchange(DataModified, false);
    into.ChangedForRecovery = std::exchange(ChangedSinceRecovery, false);
    into.Deleted = std::exchange(DeletedSinceSave, 0);
    into.Current = std::exchange(CurrentPerson, nullptr);
    into.Watched = std::exchange(WatchList, {});
    into.Start = std::exchange(StartPerson, nullptr);
    into.StartKind = std::exchange(StartPersonKind, 0);
    into.ColorRoot = std::exchange(ColorRootPerson, nullptr);
    into.Back = std::exchange(HistoryBack, {});
    into.Forward = std::exchange(HistoryForward, {});
    for (int i = 0; i < RememberedPersonCount; ++i)
        into.Remembered[i] = std::exchange(RememberedPersons[i], nullptr);
    into.Index = std::exchange(InsertIndex, TInsertIndex{});
}

// Makes `from` the program's data state again; the store held now goes to
// `from` in exchange.
void TSetAsideData::Put(State& from)
{
    from.Store->SwapContents(*AllData);
    PersonListAnchor = from.Anchor;
    DataModified = from.Modified;
    ChangedSinceRecovery = from.ChangedForRecovery;
    DeletedSinceSave = from.Deleted;
    CurrentPerson = from.Current;
    WatchList = from.Watched;
    StartPerson = from.Start;
    StartPersonKind = from.StartKind;
    ColorRootPerson = from.ColorRoot;
    HistoryBack = from.Back;
    HistoryForward = from.Forward;
    for (int i = 0; i < RememberedPersonCount; ++i)
        RememberedPersons[i] = from.Remembered[i];
    InsertIndex = from.Index;
    // The persons freed meanwhile were none of these.
    if (InsertIndex.Valid)
        InsertIndex.Freed = PersonsFreed.load();
}

TSetAsideData::TSetAsideData() : m_saved(nullptr)
{
    if (!AllData)
        AllData = new TAllData();
    auto saved = std::make_unique<State>();
    Take(*saved);
    m_saved = saved.release();
    if (PersonListHooks.UpdateCaption)
        PersonListHooks.UpdateCaption();
}

TSetAsideData::~TSetAsideData()
{
    if (!m_saved)
        return;
    // The read failed: what it entered goes, nothing of it stays pointed at.
    std::unique_ptr<State> saved(m_saved);
    State read;
    Take(read);
    read.Store->FreeAll();
    Put(*saved);
    if (PersonListHooks.UpdateCaption)
        PersonListHooks.UpdateCaption();
    if (PersonListHooks.ResetPersonSelectionList)
        PersonListHooks.ResetPersonSelectionList();
}

void TSetAsideData::Commit()
{
    if (!m_saved)
        return;
    std::unique_ptr<State> saved(m_saved);
    m_saved = nullptr;
    State read;
    Take(read);
    // The data set aside is closed as any data is, its windows told.
    Put(*saved);
    ClearAllData();
    Put(read);
    if (read.Modified) {
        DataModified = false;
        SetDataModified(true);
    }
    if (PersonListHooks.UpdateCaption)
        PersonListHooks.UpdateCaption();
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
    DropNaviCacheEntry(removed);
    ForgetNaviTexts(replacement);  // a merge changed it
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
