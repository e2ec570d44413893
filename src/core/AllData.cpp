#include "core/AllData.h"

#include "base/ParallelJobs.h"
#include "base/TextCompare.h"
#include "core/CoreGlobals.h"
#include "core/LineCursors.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

namespace wzk {

using coretext::CompareTextAscii;
using coretext::FoldedKey;
using coretext::TrimControl;

namespace {

inline char16_t FoldUnit(char16_t u)
{
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
    return QChar::toCaseFolded(u);
}

int RootKindFor(const QString& type) { return (type == u"INDI" || type == u"FAM") ? vkText : vkRecord; }

QString FirstAsciiLetterOf(const QString& text)
{
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return QString(c);
    return QStringLiteral("X");
}

// The number of upper-case X after one leading "@".
int LeadingXs(const QString& id)
{
    qsizetype i = id.startsWith(u'@') ? 1 : 0;
    int n = 0;
    while (i < id.size() && id[i] == u'X') {
        ++i;
        ++n;
    }
    return n;
}

}  // namespace

namespace {

size_t FoldedIdHash(QStringView id)
{
    size_t h = 0x9e3779b97f4a7c15ULL;
    for (QChar c : id)
        h = (h ^ FoldUnit(c.unicode())) * 0x100000001b3ULL;
    return h;
}

}  // namespace

TRecordList::Key::Key(const QString& id) : Owner(id), Id(Owner), Hash(FoldedIdHash(id)) {}

TRecordList::Key TRecordList::Key::View(QStringView id)
{
    Key k;
    k.Id = id;
    k.Hash = FoldedIdHash(id);
    return k;
}

bool operator==(const TRecordList::Key& a, const TRecordList::Key& b)
{
    if (a.Hash != b.Hash || a.Id.size() != b.Id.size())
        return false;
    const char16_t* x = a.Id.utf16();
    const char16_t* y = b.Id.utf16();
    if (x == y)
        return true;
    // Links are mostly written as the id was: fold only where units differ.
    for (qsizetype i = 0, n = a.Id.size(); i < n; ++i)
        if (x[i] != y[i] && FoldUnit(x[i]) != FoldUnit(y[i]))
            return false;
    return true;
}

size_t qHash(const TRecordList::Key& k, size_t seed)
{
    return k.Hash ^ (seed * 0x9e3779b97f4a7c15ULL);
}

QString RecordTypeOf(const QString& type)
{
    if (type == u"FAMS" || type == u"FAMC")
        return QStringLiteral("FAM");
    return type;
}

namespace {

// RecordTypeOf without a copy, for lookups.
QStringView RecordTypeView(const QString& type)
{
    if (IsText(type, u"FAMS") || IsText(type, u"FAMC"))
        return u"FAM";
    return type;
}

}  // namespace

int CompareIdNaturally(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return CompareTextAscii(a, b);
}

int CompareTextDescending(QStringView a, QStringView b) { return -CompareTextAscii(a, b); }

int CompareIdNaturally(const TStringList& list, int a, int b) { return CompareIdNaturally(list.Get(a), list.Get(b)); }

int CompareTextDescending(const TStringList& list, int a, int b) { return CompareTextDescending(list.Get(a), list.Get(b)); }

namespace {

// "EVEN" and "FACT" lines count with their TYPE, every other line by its tag.
QString EventFactKey(const TMyData* fact)
{
    if (!fact)
        return QString();
    if (fact->GetTag() == u"EVEN" || fact->GetTag() == u"FACT")
        return fact->GetTag() + u'.' + fact->GetValueByPath(u"TYPE");
    return fact->GetTag();
}

int FactOrder(const TStringList& list, int a, int b)
{
    if (!CoreHooks.CompareFactOrder)
        return 0;
    return CoreHooks.CompareFactOrder(EventFactKey(list.ObjectAs<TMyData>(a)), EventFactKey(list.ObjectAs<TMyData>(b)));
}

}  // namespace

int CompareFactsByKeyThenOrder(const TStringList& list, int a, int b)
{
    const QString& ka = list.Get(a);
    const QString& kb = list.Get(b);
    if (ka.isEmpty() != kb.isEmpty())
        return ka.isEmpty() ? -1 : 1;
    const int byKey = ka.isEmpty() ? 0 : CompareLocaleNoCase(ka, kb);
    return byKey != 0 ? byKey : FactOrder(list, a, b);
}

int CompareFactsByOrderThenTag(const TStringList& list, int a, int b)
{
    if (const int byOrder = FactOrder(list, a, b))
        return byOrder;
    const TMyData* fa = list.ObjectAs<TMyData>(a);
    const TMyData* fb = list.ObjectAs<TMyData>(b);
    if (fa && fb)
        if (const int byTag = CompareLocaleNoCase(fa->GetTag(), fb->GetTag()))
            return byTag;
    return CompareLocaleNoCase(list.Get(a), list.Get(b));
}

// ---------------------------------------------------------------- TRecordList

namespace {

const QCollator& IdCollator() { return LocaleCollator(Qt::CaseInsensitive); }

// Ids made of digits, "@" and letters, in the order the collation of the
// common locales gives them: digits before "@" before letters, letter case
// ignored.  Up to 30 such characters fit a key of three words.
struct PlainIdKey {
    // Left unset when made (MakePlainIdKey sets it): a big list's keys are
    // then first touched on the threads that fill them.
    quint64 Part[3];
    friend bool operator<(const PlainIdKey& a, const PlainIdKey& b)
    {
        return std::lexicographical_compare(a.Part, a.Part + 3, b.Part, b.Part + 3);
    }
    friend bool operator==(const PlainIdKey& a, const PlainIdKey& b)
    {
        return std::equal(a.Part, a.Part + 3, b.Part);
    }
};

bool MakePlainIdKey(const QString& id, PlainIdKey& key)
{
    key = PlainIdKey{};
    if (id.size() > 30)
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t c = id[i].unicode();
        quint64 w;
        if (c >= u'0' && c <= u'9')
            w = 1 + (c - u'0');
        else if (c == u'@')
            w = 11;
        else if (c >= u'a' && c <= u'z')
            w = 12 + (c - u'a');
        else if (c >= u'A' && c <= u'Z')
            w = 12 + (c - u'A');
        else
            return false;
        key.Part[i / 10] |= w << (54 - 6 * (i % 10));
    }
    return true;
}

}  // namespace

const TRecordList::Entry& TRecordList::at(int index) const
{
    ensureOrder();
    if (qsizetype(index) >= firstHole_)
        compact();
    return entries_[size_t(index)];
}

const QString& TRecordList::IdAt(int index) const { return at(index).Id; }

TMyData* TRecordList::rootOf(const Entry& e) { return e.Person ? e.Person->Data : e.Record; }

TMyData* TRecordList::RecordAt(int index) const { return rootOf(at(index)); }

TPerson* TRecordList::PersonAt(int index) const { return at(index).Person; }

int TRecordList::IndexOfId(QStringView id) const
{
    const QString text = id.toString();
    const Slot* slot = find(text);
    if (!slot)
        return -1;
    ensureOrder();
    compact();
    return int(locate(text, slot->Seq));
}

int TRecordList::IndexOfRecord(const TMyData* record) const
{
    if (!record)
        return -1;
    ensureOrder();
    compact();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Record == record || (entries_[i].Person && entries_[i].Person->Data == record))
            return int(i);
    return -1;
}

int TRecordList::IndexOfPerson(const TPerson* person) const
{
    if (!person)
        return -1;
    ensureOrder();
    compact();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Person == person)
            return int(i);
    return -1;
}

bool TRecordList::Contains(QStringView id) const { return index_.contains(Key::View(id)); }

const TRecordList::Slot* TRecordList::find(QStringView id) const
{
    // The newest of equal ids answers, as a sorted list finds the entry that
    // was inserted last in front of its equals.
    const Slot* best = nullptr;
    const auto range = index_.equal_range(Key::View(id));
    for (auto it = range.first; it != range.second; ++it)
        if (!best || it.value().Seq > best->Seq)
            best = &it.value();
    return best;
}

const TRecordList::Slot* TRecordList::findRecord(const TMyData* record, const QString& id) const
{
    const auto range = index_.equal_range(Key::View(id));
    for (auto it = range.first; it != range.second; ++it)
        if (it.value().Record == record)
            return &it.value();
    for (auto it = index_.constBegin(); it != index_.constEnd(); ++it)
        if (it.value().Record == record)
            return &it.value();
    return nullptr;
}

const TRecordList::Slot* TRecordList::findPerson(const TPerson* person, const QString& id) const
{
    const auto range = index_.equal_range(Key::View(id));
    for (auto it = range.first; it != range.second; ++it)
        if (it.value().Person == person)
            return &it.value();
    for (auto it = index_.constBegin(); it != index_.constEnd(); ++it)
        if (it.value().Person == person)
            return &it.value();
    return nullptr;
}

void TRecordList::append(const QString& id, TMyData* record, TPerson* person, quint64 seq)
{
    if (seq == 0)
        seq = nextSeq_++;
    const bool noHoles = firstHole_ >= qsizetype(entries_.size());
    entries_.push_back(Entry{id, record, person, seq, true});
    if (noHoles)
        firstHole_ = qsizetype(entries_.size());
    index_.insert(Key{id}, Slot{record, person, seq, id});
    ++live_;
    linecursor::DataChanged();  // a line's value may name the record now
}

void TRecordList::setRecord(quint64 seq, const QString& id, TMyData* record)
{
    const auto range = index_.equal_range(Key::View(id));
    for (auto it = range.first; it != range.second; ++it)
        if (it.value().Seq == seq)
            it.value().Record = record;
    linecursor::DataChanged();
    const qsizetype pos = locate(id, seq);
    if (pos >= 0)
        entries_[size_t(pos)].Record = record;
}

qsizetype TRecordList::locate(const QString& id, quint64 seq) const
{
    // The ordered part is searched by halves, the rest (entries added since
    // the list was last walked) one by one.
    const auto first = entries_.begin();
    const auto sortedEnd = entries_.begin() + sortedCount_;
    std::pair<std::vector<Entry>::iterator, std::vector<Entry>::iterator> range;
    if (natural_) {
        range = std::equal_range(first, sortedEnd, id, [](const auto& a, const auto& b) {
            auto text = [](const auto& x) -> QStringView {
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, Entry>)
                    return x.Id;
                else
                    return x;
            };
            return CompareIdNaturally(text(a), text(b)) < 0;
        });
    } else {
        const QCollator& collator = IdCollator();
        range.first = std::lower_bound(first, sortedEnd, id,
                                       [&](const Entry& e, const QString& v) { return collator.compare(e.Id, v) < 0; });
        range.second = std::upper_bound(range.first, sortedEnd, id,
                                        [&](const QString& v, const Entry& e) { return collator.compare(v, e.Id) < 0; });
    }
    // A re-registered entry keeps its number: only a live entry answers.
    for (auto it = range.first; it != range.second; ++it)
        if (it->Seq == seq && it->Live)
            return it - first;
    for (qsizetype i = sortedCount_; i < qsizetype(entries_.size()); ++i)
        if (entries_[size_t(i)].Seq == seq && entries_[size_t(i)].Live)
            return i;
    // Not where the order says (should not happen): look everywhere.
    for (qsizetype i = 0; i < sortedCount_; ++i)
        if (entries_[size_t(i)].Seq == seq && entries_[size_t(i)].Live)
            return i;
    return -1;
}

bool TRecordList::remove(const QString& id, quint64 seq)
{
    bool inIndex = false;
    const auto range = index_.equal_range(Key::View(id));
    for (auto it = range.first; it != range.second; ++it)
        if (it.value().Seq == seq) {
            index_.erase(it);
            inIndex = true;
            linecursor::DataChanged();
            break;
        }
    if (!inIndex)
        return false;
    // Entries not yet in order are searched one by one: a long run of them
    // is ordered once, so that removing many entries stays n log n.
    if (!natural_ && qsizetype(entries_.size()) - sortedCount_ > 64)
        ensureOrder();
    const qsizetype pos = locate(id, seq);
    if (pos < 0)
        return false;
    entries_[size_t(pos)].Live = false;
    entries_[size_t(pos)].Record = nullptr;
    entries_[size_t(pos)].Person = nullptr;
    firstHole_ = qMin(firstHole_, pos);
    --live_;
    ++removals_;
    return true;
}

void TRecordList::compact() const
{
    if (firstHole_ >= qsizetype(entries_.size()))
        return;
    qsizetype out = firstHole_;
    qsizetype sortedLive = qMin(firstHole_, sortedCount_);
    for (qsizetype i = firstHole_; i < qsizetype(entries_.size()); ++i) {
        if (!entries_[size_t(i)].Live)
            continue;
        if (i < sortedCount_)
            ++sortedLive;
        if (out != i)
            entries_[size_t(out)] = std::move(entries_[size_t(i)]);
        ++out;
    }
    entries_.resize(size_t(out));
    sortedCount_ = qMin(sortedLive, out);
    firstHole_ = out;
}

bool TRecordList::sortByPlainIds(bool strict) const
{
    // Sorting by plain keys is much cheaper than by collation keys; the
    // collator then confirms every pair of neighbours, and any doubt leaves
    // the list to the collation sort.
    struct KeyAt {
        PlainIdKey Key;
        size_t At;
    };
    const size_t n = entries_.size();
    const std::unique_ptr<KeyAt[]> keys = std::make_unique_for_overwrite<KeyAt[]>(n);
    std::atomic<bool> plain{true};
    // Ids of up to ten units, nearly all, have the whole key in its first word.
    std::atomic<bool> oneWord{true};
    ForRanges(n, [&](std::size_t begin, std::size_t end) {
        bool longKey = false;
        for (size_t i = begin; i < end && plain.load(std::memory_order_relaxed); ++i) {
            // The texts lie apart from the entries.
            if (i + 8 < end)
                __builtin_prefetch(entries_[i + 8].Id.constData());
            if (!MakePlainIdKey(entries_[i].Id, keys[i].Key))
                plain = false;
            longKey |= (keys[i].Key.Part[1] | keys[i].Key.Part[2]) != 0;
            keys[i].At = i;
        }
        if (longKey)
            oneWord = false;
    }, 16384);
    if (!plain)
        return false;
    // Entries have numbers of their own: no two keys are equal.
    const auto less = [&](const KeyAt& a, const KeyAt& b) {
        if (!(a.Key == b.Key))
            return a.Key < b.Key;
        return entries_[a.At].Seq > entries_[b.At].Seq;
    };
    // A list read from a file mostly comes in this order already.
    std::atomic<bool> inOrder{true};
    ForRanges(n > 0 ? n - 1 : 0, [&](std::size_t begin, std::size_t end) {
        for (size_t k = begin + 1; k <= end && inOrder.load(std::memory_order_relaxed); ++k)
            if (less(keys[k], keys[k - 1]))
                inOrder = false;
    }, 16384);
    if (!inOrder) {
        // Sorting the first word beside the entry's place, when it holds the
        // whole key, moves half the bytes and compares one word.
        if (oneWord) {
            struct WordAt {
                quint64 Word;
                size_t At;
            };
            const std::unique_ptr<WordAt[]> words = std::make_unique_for_overwrite<WordAt[]>(n);
            ForRanges(n, [&](std::size_t begin, std::size_t end) {
                for (size_t i = begin; i < end; ++i)
                    words[i] = {keys[i].Key.Part[0], keys[i].At};
            }, 16384);
            ParallelSort(words.get(), words.get() + n, [&](const WordAt& a, const WordAt& b) {
                if (a.Word != b.Word)
                    return a.Word < b.Word;
                return entries_[a.At].Seq > entries_[b.At].Seq;
            });
            // Only the places are read from here on.
            ForRanges(n, [&](std::size_t begin, std::size_t end) {
                for (size_t k = begin; k < end; ++k)
                    keys[k].At = words[k].At;
            }, 16384);
        } else {
            ParallelSort(keys.get(), keys.get() + n, less);
        }
    }
    // Out of order, the entries are gathered in the new order on threads,
    // into room apart from the list, which stays as it is until the order
    // is confirmed.  They are moved as bytes, as Qt's lists move them; the
    // room for one copy costs less than moving cycle by cycle on one
    // thread, with a cache miss for nearly every entry.
    static_assert(QTypeInfo<QString>::isRelocatable);
    static_assert(std::is_trivially_copyable_v<decltype(Entry::Record)> &&
                  std::is_trivially_copyable_v<decltype(Entry::Person)> &&
                  std::is_trivially_copyable_v<decltype(Entry::Seq)> &&
                  std::is_trivially_copyable_v<decltype(Entry::Live)>,
                  "an entry is moved as bytes: every field must allow it");
    Entry* const list = entries_.data();
    std::unique_ptr<std::byte[]> room;
    if (!inOrder) {
        room = std::make_unique_for_overwrite<std::byte[]>(n * sizeof(Entry));
        ForRanges(n, [&](std::size_t begin, std::size_t end) {
            for (size_t k = begin; k < end; ++k) {
                if (k + 8 < end)
                    __builtin_prefetch(list + keys[k + 8].At);
                std::memcpy(static_cast<void*>(room.get() + k * sizeof(Entry)),
                            static_cast<const void*>(list + keys[k].At), sizeof(Entry));
            }
        }, 16384);
    }
    const Entry* const ordered = inOrder ? list : reinterpret_cast<const Entry*>(room.get());
    // The neighbours are confirmed on threads, each with its own collator.
    std::atomic<bool> confirmed{true};
    ForRanges(n > 0 ? n - 1 : 0, [&](std::size_t begin, std::size_t end) {
        const QCollator& local = IdCollator();
        for (size_t k = begin + 1; k <= end && confirmed.load(std::memory_order_relaxed); ++k) {
            if (k + 8 <= end)
                __builtin_prefetch(ordered[k + 8].Id.constData());
            const Entry& a = ordered[k - 1];
            const Entry& b = ordered[k];
            const int c = local.compare(a.Id, b.Id);
            if (c > 0 || (c == 0 && (strict || a.Seq < b.Seq)))
                confirmed = false;
        }
    }, 16384);
    if (!confirmed)
        return false;  // the gathered copies are dropped as bytes: the list still owns the entries
    if (!inOrder)
        ForRanges(n, [&](std::size_t begin, std::size_t end) {
            std::memcpy(static_cast<void*>(list + begin), room.get() + begin * sizeof(Entry),
                        (end - begin) * sizeof(Entry));
        }, 16384);
    return true;
}

void TRecordList::ensureOrder() const
{
    // Between the natural sort and the restore the list is unsorted: new
    // entries stay at its end.
    if (natural_ || sortedCount_ >= qsizetype(entries_.size()))
        return;
    compact();
    if (sortedCount_ >= qsizetype(entries_.size()))
        return;
    const QCollator& collator = IdCollator();
    // Equal ids: the newer entry first.
    const auto before = [&](const Entry& a, const Entry& b) {
        const int c = collator.compare(a.Id, b.Id);
        return c < 0 || (c == 0 && a.Seq > b.Seq);
    };
    const qsizetype tail = qsizetype(entries_.size()) - sortedCount_;
    if (tail <= 16) {
        for (qsizetype i = sortedCount_; i < qsizetype(entries_.size()); ++i) {
            Entry e = std::move(entries_[size_t(i)]);
            auto pos = std::lower_bound(entries_.begin(), entries_.begin() + i, e, before);
            std::move_backward(pos, entries_.begin() + i, entries_.begin() + i + 1);
            *pos = std::move(e);
        }
    } else if (tail * 32 <= sortedCount_) {
        // A short run of new entries in a long list (persons added one by
        // one): each finds its place by halves and the list moves once,
        // where a sort would compare every neighbour anew.
        const auto sortedEnd = entries_.begin() + sortedCount_;
        std::sort(sortedEnd, entries_.end(), before);
        std::vector<qsizetype> places;
        places.reserve(size_t(tail));
        for (auto it = sortedEnd; it != entries_.end(); ++it)
            places.push_back(std::upper_bound(entries_.begin(), sortedEnd, *it, before) - entries_.begin());
        // Merged in place from the back: a fresh list of every entry would
        // cost more in new pages than the moves themselves.
        std::vector<Entry> fresh(std::make_move_iterator(sortedEnd), std::make_move_iterator(entries_.end()));
        auto dst = entries_.end();
        auto src = sortedEnd;
        for (qsizetype k = tail - 1; k >= 0; --k) {
            const auto at = entries_.begin() + places[size_t(k)];
            dst = std::move_backward(at, src, dst);
            src = at;
            *--dst = std::move(fresh[size_t(k)]);
        }
    } else if (!sortByPlainIds()) {
        std::vector<std::pair<QCollatorSortKey, size_t>> keys;
        keys.reserve(entries_.size());
        for (size_t i = 0; i < entries_.size(); ++i)
            keys.emplace_back(collator.sortKey(entries_[i].Id), i);
        std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            const int c = a.first.compare(b.first);
            return c < 0 || (c == 0 && entries_[a.second].Seq > entries_[b.second].Seq);
        });
        std::vector<Entry> sorted;
        sorted.reserve(entries_.size());
        for (const auto& k : keys)
            sorted.push_back(std::move(entries_[k.second]));
        entries_.swap(sorted);
    }
    sortedCount_ = qsizetype(entries_.size());
    firstHole_ = sortedCount_;
}

// ---------------------------------------------------------------- TAllData

TAllData::TAllData() = default;

TAllData::~TAllData() { FreeAll(); }

TRecordList* TAllData::findList(QStringView type) const
{
    // Types are made through this lookup, so no two are equal ignoring case:
    // an exact match is the only match, and most lookups find one (compared
    // in place: every record lookup passes here).
    const qsizetype n = type.size();
    for (const TypeEntry& t : types_)
        if (t.Type.size() == n && std::equal(t.Type.utf16(), t.Type.utf16() + n, type.utf16()))
            return t.List.get();
    for (const TypeEntry& t : types_)
        if (coretext::SameTextLocale(t.Type, type))
            return t.List.get();
    return nullptr;
}

TRecordList* TAllData::ensureList(const QString& type)
{
    if (TRecordList* list = findList(type))
        return list;
    types_.push_back(TypeEntry{type, std::make_unique<TRecordList>()});
    return types_.back().List.get();
}

void TAllData::FreeAll()
{
    // A progress window already shown (a load that replaces the data) keeps
    // its caption and total; otherwise freeing shows its own.
    const bool progress = !Ui().ProgressVisible();
    qint64 total = 0;
    if (progress)
        for (const TypeEntry& t : types_)
            total += t.List->Count();
    // Whatever is freed here unregisters and unlinks nothing.
    const bool wasFreeing = FreeingAll;
    FreeingAll = true;
    if (total > 0) {
        Ui().ProgressBegin(TranslateKey(QStringLiteral("FreeUpMemory")));
        Ui().ProgressSetTotal(total);
    }
    qint64 step = 0;
    std::vector<TPerson*> persons;
    std::vector<TMyData*> records;
    while (!types_.empty()) {
        std::unique_ptr<TRecordList> list = std::move(types_.back().List);
        types_.pop_back();
        persons.clear();
        records.clear();
        for (const TRecordList::Entry& e : list->entries_) {
            if (!e.Live)
                continue;
            if (e.Person)
                persons.push_back(e.Person);
            else if (e.Record)
                records.push_back(e.Record);
        }
        // In the order of their memory, which is the order they were made
        // in: a file read in another order than its ids (a native file
        // holds its persons by name) would else be freed with a cache miss
        // for nearly every line.
        std::sort(persons.begin(), persons.end(), std::less<>());
        std::sort(records.begin(), records.end(), std::less<>());
        for (TPerson* p : persons) {
            if (total > 0)
                Ui().ProgressSetPosition(step++);
            delete p;
        }
        for (TMyData* r : records) {
            if (total > 0)
                Ui().ProgressSetPosition(step++);
            delete r;
        }
    }
    if (total > 0)
        Ui().ProgressEnd();
    ClearInternedTags();
    FreeingAll = wasFreeing;
    WriteProtected = false;
}

// ---------------------------------------------------------------- persons

TEntryMark TAllData::MarkEntries() const
{
    TEntryMark mark;
    for (const TypeEntry& t : types_)
        mark.NextSeq.emplace_back(t.Type, t.List->nextSeq_);
    return mark;
}

void TAllData::TakeEntriesSince(const TEntryMark& mark, std::vector<TMyData*>& records, std::vector<TPerson*>& persons)
{
    // Entries are numbered in the order they were entered, per list.
    for (const TypeEntry& t : types_) {
        quint64 from = 0;  // a type met after the mark: all of it
        for (const auto& [type, next] : mark.NextSeq)
            if (type == t.Type) {
                from = next;
                break;
            }
        TRecordList& list = *t.List;
        std::vector<std::pair<QString, quint64>> taken;
        list.forEachLive([&](const TRecordList::Entry& e) {
            if (e.Seq < from)
                return;
            taken.emplace_back(e.Id, e.Seq);
            if (e.Person) {
                persons.push_back(e.Person);
            } else if (e.Record) {
                e.Record->Registered = false;
                records.push_back(e.Record);
            }
        });
        for (const auto& [id, seq] : taken)
            list.remove(id, seq);
    }
}

bool TAllData::AddPerson(const QString& id, TPerson* person)
{
    TRecordList* list = ensureList(QStringLiteral("INDI"));
    if (!person)
        return false;
    if (!list->acceptsDuplicates_ && list->find(id))
        return false;
    list->append(id, nullptr, person);
    return true;
}

bool TAllData::AddPersonUnique(const QString& id, TPerson* person)
{
    return !ensureList(QStringLiteral("INDI"))->acceptsDuplicates_ && AddPerson(id, person);
}

TPerson* TAllData::GetPerson(const QString& id) const
{
    const QStringView trimmed = coretext::TrimControlView(id);
    if (trimmed.isEmpty())
        return nullptr;
    TRecordList* list = findList(u"INDI");
    if (!list)
        return nullptr;
    const TRecordList::Slot* slot = list->find(trimmed);
    return slot ? slot->Person : nullptr;
}

void TAllData::RemovePerson(TPerson* person)
{
    if (!person)
        return;
    if (TRecordList* list = findList(u"INDI")) {
        if (const TRecordList::Slot* slot = list->findPerson(person, person->GetXrefId())) {
            const TRecordList::Slot found = *slot;
            list->remove(found.Id, found.Seq);
        }
    }
    for (TPerson*& p : RememberedPersons)
        if (p == person)
            p = nullptr;
}

QString TAllData::GetPersonId(TPerson* person) const
{
    if (!person)
        return QString();
    if (!person->GetXrefId().isEmpty())
        return person->GetXrefId();
    if (TRecordList* list = findList(u"INDI"))
        if (const TRecordList::Slot* slot = list->findPerson(person, QString()))
            return slot->Id;
    return QString();
}

bool TAllData::ChangePersonId(TPerson* person, const QString& newId)
{
    TRecordList* list = person ? findList(u"INDI") : nullptr;
    if (!list)
        return false;
    const TRecordList::Slot* slot = list->findPerson(person, person->GetXrefId());
    if (!slot)
        return false;
    const quint64 seq = slot->Seq;
    const QString oldId = slot->Id;
    list->remove(oldId, seq);
    list->append(newId, nullptr, person, seq);
    // The list is sorted again, also when it was in natural order.
    if (list->natural_) {
        list->natural_ = false;
        list->sortedCount_ = 0;
    }
    return true;
}

int TAllData::PersonCount() const
{
    TRecordList* list = findList(u"INDI");
    return list ? list->Count() : 0;
}

// ---------------------------------------------------------------- records

TMyData* TAllData::GetRecord(const QString& type, const QString& id) const
{
    const QStringView trimmed = coretext::TrimControlView(id);
    if (trimmed.isEmpty())
        return nullptr;
    TRecordList* list = findList(RecordTypeView(type));
    if (!list)
        return nullptr;
    const TRecordList::Slot* slot = list->find(trimmed);
    if (!slot)
        return nullptr;
    return slot->Person ? slot->Person->Data : slot->Record;
}

TMyData* TAllData::NewRecord(const QString& type, const QString& id)
{
    const QString recType = RecordTypeOf(type);
    TRecordList* list = ensureList(recType);
    const QString trimmed = TrimControl(id);
    if (trimmed.isEmpty())
        list->acceptsDuplicates_ = true;
    else if (!list->acceptsDuplicates_ && list->find(trimmed))
        return nullptr;
    auto* node = new TMyData();
    node->SetXrefId(trimmed);
    node->SetTag(recType);
    node->ValueKind = RootKindFor(recType);
    node->Registered = true;
    list->append(trimmed, node, nullptr);
    return node;
}

bool TAllData::AddRecordUnique(const QString& type, const QString& id, TMyData* node)
{
    if (!node)
        return false;
    const QString recType = RecordTypeOf(type);
    TRecordList* list = ensureList(recType);
    const TRecordList::Slot* slot = list->find(id);
    if (slot && (slot->Record || slot->Person))
        return false;
    enterRecord(*list, recType, id, node, slot);
    return true;
}

void TAllData::AddRecord(const QString& type, const QString& id, TMyData* node)
{
    if (!node)
        return;
    const QString recType = RecordTypeOf(type);
    TRecordList* list = ensureList(recType);
    enterRecord(*list, recType, id, node, list->find(id));
}

void TAllData::enterRecord(TRecordList& entries, const QString& recType, const QString& id, TMyData* node,
                           const TRecordList::Slot* slot)
{
    TRecordList* list = &entries;
    if (slot && !slot->Record && !slot->Person) {
        list->setRecord(slot->Seq, id, node);
        node->Registered = true;
        return;
    }
    if (slot) {
        // The record held so far is replaced and freed; outside of FreeingAll
        // its destruction takes its entry out (and unlinks a family).
        const quint64 seq = slot->Seq;
        TPerson* oldPerson = slot->Person;
        TMyData* oldRecord = slot->Record;
        if (FreeingAll)
            list->remove(id, seq);
        if (oldPerson)
            delete oldPerson;
        else
            delete oldRecord;
        if (const TRecordList::Slot* still = list->find(id); still && still->Seq == seq)
            list->remove(id, seq);
    }
    node->ValueKind = RootKindFor(recType);
    node->Registered = true;
    list->append(id, node, nullptr);
}

bool TAllData::DeleteRecord(const QString& type, const QString& id)
{
    const QString recType = RecordTypeOf(type);
    TRecordList* list = findList(recType);
    if (!list)
        return false;
    const TRecordList::Slot* slot = list->find(id);
    if (!slot)
        return false;
    const quint64 seq = slot->Seq;
    TMyData* record = slot->Record;
    if (recType == u"FAM" && record && CoreHooks.FamilyLeaving)
        CoreHooks.FamilyLeaving(record);
    // The hook may have changed the list; look the entry up again.
    list->remove(id, seq);
    if (record)
        record->Registered = false;
    return true;
}

bool TAllData::UnregisterRecord(TMyData* node)
{
    if (!node)
        return false;
    auto removeFrom = [&](TRecordList* list, const QString& type) {
        const TRecordList::Slot* slot = list->findRecord(node, node->GetXrefId());
        if (!slot)
            return false;
        const quint64 seq = slot->Seq;
        const QString id = slot->Id;
        if (type == u"FAM" && CoreHooks.FamilyLeaving)
            CoreHooks.FamilyLeaving(node);
        list->remove(id, seq);
        node->Registered = false;
        return true;
    };
    const QString type = RecordTypeOf(node->GetTag());
    if (TRecordList* list = findList(type); list && removeFrom(list, type))
        return true;
    for (const TypeEntry& t : types_)
        if (removeFrom(t.List.get(), t.Type))
            return true;
    return false;
}

TRecordList* TAllData::GetRecordList(const QString& type) const { return findList(type); }

TMyData* TAllData::CreateRecord(const QString& type)
{
    const QString id = CreateRecordId(type);
    TMyData* record = GetRecord(type, id);
    if (record)
        record->ValueKind = (type == u"FAM") ? vkText : vkRecord;
    return record;
}

QString TAllData::NewRecordId(const QString& type, bool create, const QStringList* extra)
{
    if (type.isEmpty())
        return QStringLiteral("@VOID@");
    TRecordList* list = ensureList(type);
    QSet<QString> extraKeys;
    if (extra)
        for (const QString& s : *extra)
            extraKeys.insert(FoldedKey(s));
    // The numbers are tried upward from the count; a run of numbers known to
    // be taken is jumped, so that many new ids in a row stay linear even
    // where the list holds a long run of numbers above its count.
    TRecordList::TakenIds& taken = list->takenIds_;
    const bool known = taken.Removals == list->removals_;
    const qint64 start = list->Count() + (extra ? extra->size() : 0) + 1;
    const QString prefix = QStringLiteral("@") + FirstAsciiLetterOf(type);
    QString candidate;
    qint64 n = start;
    for (;; ++n) {
        if (known && n >= taken.From && n < taken.To)
            n = taken.To;
        candidate = prefix + QString::number(n) + QLatin1Char('@');
        if (!list->find(candidate) && !extraKeys.contains(FoldedKey(candidate)))
            break;
    }
    // Numbers passed over for the extra ids only are not the list's.
    if (extraKeys.isEmpty()) {
        if (known && start <= taken.To && n >= taken.From)
            taken.From = qMin(taken.From, start);
        else
            taken.From = start;
        taken.To = n;
        taken.Removals = list->removals_;
    }
    if (create)
        NewRecord(type, candidate);
    return candidate;
}

QString TAllData::NewFreeRecordId(const QString& type) { return NewRecordId(type, false, nullptr); }

QStringList TAllData::NewFreeRecordIds(const QString& type, qsizetype count)
{
    QStringList ids;
    if (count <= 0)
        return ids;
    if (type.isEmpty()) {
        while (ids.size() < count)
            ids << QStringLiteral("@VOID@");
        return ids;
    }
    ids.reserve(count);
    // As NewRecordId, without an entry between one id and the next: the
    // numbers are tried upward once for all of them.
    ids << NewFreeRecordId(type);
    const TRecordList* list = ensureList(type);
    const QString prefix = QStringLiteral("@") + FirstAsciiLetterOf(type);
    for (qint64 n = ids.front().mid(prefix.size()).chopped(1).toLongLong() + 1; ids.size() < count; ++n) {
        const QString candidate = prefix + QString::number(n) + QLatin1Char('@');
        if (!list->find(candidate))
            ids << candidate;
    }
    return ids;
}

QString TAllData::CreateRecordId(const QString& type) { return NewRecordId(type, true, nullptr); }

int TAllData::ComputeIdPadding()
{
    int m = 0;
    for (const TypeEntry& t : types_)
        t.List->forEachLive([&](const TRecordList::Entry& e) { m = qMax(m, LeadingXs(e.Id)); });
    IdPadding = m + 1;
    return m;
}

namespace {

// An id's place in the natural order as plain numbers: its length and its
// first eight units folded as CompareTextAscii folds them.  Two keys that
// differ order their ids as CompareIdNaturally does; equal keys of longer
// ids leave the rest to it.
struct NaturalIdKey {
    qsizetype Size = 0;
    quint64 Head[2] = {0, 0};
    quint32 Index = 0;
};

NaturalIdKey MakeNaturalIdKey(QStringView id, quint32 index)
{
    NaturalIdKey k;
    k.Size = id.size();
    k.Index = index;
    for (qsizetype i = 0; i < qMin<qsizetype>(8, id.size()); ++i) {
        char16_t c = id[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        k.Head[i / 4] |= quint64(c) << (16 * (3 - i % 4));
    }
    return k;
}

}  // namespace

void TRecordList::sortNaturally()
{
    compact();
    natural_ = true;
    std::vector<NaturalIdKey> keys;
    keys.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        keys.push_back(MakeNaturalIdKey(entries_[i].Id, quint32(i)));
    std::vector<Entry>& entries = entries_;
    const auto compare = [&entries](const NaturalIdKey& a, const NaturalIdKey& b) {
        if (a.Size != b.Size)
            return a.Size < b.Size ? -1 : 1;
        if (a.Head[0] != b.Head[0])
            return a.Head[0] < b.Head[0] ? -1 : 1;
        if (a.Head[1] != b.Head[1])
            return a.Head[1] < b.Head[1] ? -1 : 1;
        return a.Size > 8 ? CompareIdNaturally(entries[a.Index].Id, entries[b.Index].Id) : 0;
    };
    const auto less = [&compare](const NaturalIdKey& a, const NaturalIdKey& b) { return compare(a, b) < 0; };
    // A file's records mostly come in this order already.
    if (!std::is_sorted(keys.begin(), keys.end(), less)) {
        // Equal ids keep their order, as a stable sort keeps it.
        ParallelSort(keys.begin(), keys.end(), [&compare](const NaturalIdKey& a, const NaturalIdKey& b) {
            const int c = compare(a, b);
            return c != 0 ? c < 0 : a.Index < b.Index;
        });
        std::vector<Entry> sorted;
        sorted.reserve(entries.size());
        for (const NaturalIdKey& k : keys)
            sorted.push_back(std::move(entries[k.Index]));
        entries = std::move(sorted);
    }
    sortedCount_ = qsizetype(entries.size());
}

void TAllData::SortRecordListsNaturally()
{
    for (const TypeEntry& t : types_)
        t.List->sortNaturally();
}

void TAllData::ReserveRecords(const QString& type, qsizetype count)
{
    TRecordList* list = findList(RecordTypeOf(type));
    if (!list || qsizetype(list->entries_.capacity()) >= count)
        return;
    list->entries_.reserve(size_t(count));
    list->index_.reserve(count);
}

void TAllData::SetSearchWordFlags(int flag)
{
    for (int i = 0; i < SearchWords.Count(); ++i)
        SearchWords.PutObjectInt(i, flag);
}

void TAllData::SwapContents(TAllData& other) noexcept
{
    std::swap(WriteMarkedOnly, other.WriteMarkedOnly);
    std::swap(WritePath, other.WritePath);
    std::swap(WriteProtected, other.WriteProtected);
    std::swap(RelativeMediaPaths, other.RelativeMediaPaths);
    ScratchPaths.Swap(other.ScratchPaths);
    ScratchFamilyPaths.Swap(other.ScratchFamilyPaths);
    PlaceIndex.Swap(other.PlaceIndex);
    // The search words belong to the run, not to the data: they stay.
    std::swap(IdPadding, other.IdPadding);
    std::swap(types_, other.types_);
}

bool TAllData::TakeAllFrom(TAllData& from)
{
    if (!types_.empty())
        return false;
    for (const TypeEntry& t : from.types_) {
        bool withoutId = false;
        t.List->forEachLive([&](const TRecordList::Entry& e) { withoutId = withoutId || e.Id.isEmpty(); });
        if (withoutId || t.List->acceptsDuplicates_)
            return false;
    }
    for (const TypeEntry& t : from.types_) {
        // Left as a new list filled by entering these entries in natural id
        // order would be: numbered anew, unsorted, entries holding nothing
        // dropped.
        TRecordList& list = *t.List;
        auto entered = [&list] {
            // Numbered 1, 2, ... in the order of the entries, none missing.
            if (list.index_.size() != qsizetype(list.entries_.size()))
                return false;
            for (size_t i = 0; i < list.entries_.size(); ++i) {
                const TRecordList::Entry& e = list.entries_[i];
                if (!e.Live || (!e.Person && !e.Record) || e.Seq != quint64(i) + 1)
                    return false;
            }
            return true;
        };
        // The list is walked in list order anyway: with plain ids that the
        // collator orders strictly it is put in that order at once, the
        // order its first walk would give it.  No two entries then compare
        // equal, so their numbers decide nothing and are kept.
        const bool ordered = entered() && list.sortByPlainIds(true);
        if (!ordered)
            list.sortNaturally();
        bool numbered = ordered || entered();
        if (numbered) {
            // Readers give persons their ids as they enter them: mostly
            // one look over the persons (on threads, they lie far apart)
            // finds nothing to set.
            std::atomic<bool> differs{false};
            ForRanges(list.entries_.size(), [&](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end && !differs.load(std::memory_order_relaxed); ++i) {
                    if (i + 8 < end && list.entries_[i + 8].Person)
                        __builtin_prefetch(&list.entries_[i + 8].Person->XrefId);
                    if (const TPerson* p = list.entries_[i].Person; p && p->XrefId != list.entries_[i].Id)
                        differs = true;
                }
            }, 16384);
            if (differs)
                for (TRecordList::Entry& e : list.entries_)
                    if (e.Person && e.Person->XrefId != e.Id)
                        e.Person->SetXrefId(e.Id);
        } else {
            std::vector<TRecordList::Entry> entries;
            entries.reserve(list.entries_.size());
            std::vector<quint64> newSeq(size_t(list.nextSeq_) + 1, 0);  // by old number; 0 dropped
            for (TRecordList::Entry& e : list.entries_) {
                if (!e.Live || (!e.Person && !e.Record) || e.Seq >= newSeq.size())
                    continue;
                if (e.Person && e.Person->XrefId != e.Id)
                    e.Person->SetXrefId(e.Id);
                e.Seq = newSeq[size_t(e.Seq)] = quint64(entries.size()) + 1;
                entries.push_back(std::move(e));
            }
            // The index keeps its slots, renumbered: no id is hashed again.
            for (auto it = list.index_.begin(); it != list.index_.end();) {
                const quint64 old = it.value().Seq;
                const quint64 seq = old < newSeq.size() ? newSeq[size_t(old)] : 0;
                if (seq == 0) {
                    it = list.index_.erase(it);
                    linecursor::DataChanged();
                } else {
                    it.value().Seq = seq;
                    ++it;
                }
            }
            list.entries_ = std::move(entries);
        }
        list.live_ = qsizetype(list.entries_.size());
        list.nextSeq_ = quint64(list.entries_.size()) + 1;
        list.removals_ = 0;
        list.takenIds_ = TRecordList::TakenIds{};
        list.natural_ = false;
        list.sortedCount_ = ordered ? qsizetype(list.entries_.size()) : 0;
        list.firstHole_ = qsizetype(list.entries_.size());
    }
    types_ = std::move(from.types_);
    from.types_.clear();
    return true;
}

void TAllData::RestoreRecordListOrder()
{
    for (const TypeEntry& t : types_) {
        t.List->natural_ = false;
        t.List->sortedCount_ = 0;
    }
}

}  // namespace wzk
