#include "core/PlaceIndex.h"

#include "base/Clock.h"
#include "base/ParallelJobs.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Places.h"
#include "dates/DateValues.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QVarLengthArray>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace wzk {

namespace {

// An id's key in the person-to-entries table: a hash of its units with
// ASCII letter case ignored, made without a copy.  Ids of one key are told
// apart by asking the entries found.
quint64 IdKey(const QString& id)
{
    quint64 h = 1469598103934665603ull;
    for (const QChar ch : id) {
        char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        h = (h ^ c) * 1099511628211ull;
    }
    return h ^ (h >> 29);
}

// Which entries hold a person's id.  Begun when a person first leaves the
// data and filled a slice of ids at each later leaving, so that no single
// deletion pays for indexing every id; kept in step by every change of an
// indexed entry's ids; dropped when the index is emptied or rebuilt.  A
// plain pointer, so that it outlives every entry freed at program end.
//
// An entry is indexed when its mark is the table's generation.  The one
// entry being indexed has its ids below UpTo in the table (natural id
// order); every other entry is indexed wholly or not at all.  Entries not
// (wholly) indexed are still asked one by one.
struct IdOwners {
    QHash<quint64, std::vector<TOrteBackList*>> byId;  // an entry once for each id of the key it holds
    quint32 generation = 0;
    qint64 unindexed = 0;  // entries not wholly indexed
    int cursor = 0;        // where the next slice starts in PlaceLookupList
    TOrteBackList* partial = nullptr;
    QString upTo;  // of the partial entry: ids below it are indexed
};
IdOwners* g_owners = nullptr;
quint32 g_ownersGeneration = 0;

// Ids entered into the table at one leaving of a person: a slice costs a
// few milliseconds.
constexpr qint64 kOwnerSlice = 4096;

// The list no longer holds the id: it leaves the id's owners.
void DropOwner(const QString& id, const TOrteBackList* list)
{
    if (!g_owners)
        return;
    auto it = g_owners->byId.find(IdKey(id));
    if (it == g_owners->byId.end())
        return;
    auto& v = it.value();
    if (const auto at = std::find(v.begin(), v.end(), list); at != v.end())
        v.erase(at);
    if (v.empty())
        g_owners->byId.erase(it);
}

void DropOwners()
{
    delete g_owners;
    g_owners = nullptr;
}

// The state of a bulk fill (see PlaceIndexBulkScope).
struct Bulk {
    int depth = 0;
    QHash<QString, TOrteBackList*> byName;              // every entry, exact name
    std::vector<std::pair<QString, TOrteBackList*>> fresh;  // not yet in PlaceLookupList
    QHash<TStringList*, QSet<QString>> values;          // sister lists: values held
    QHash<TStringList*, QStringList> freshValues;       // ... and values to add
    std::deque<QString> texts;  // ids added one by one, until their entries take them
    // ... and their keys, in blocks that never move: the ids a list is
    // given one after the other make one run of its pending ids.
    static constexpr size_t kKeyedBlock = 4096;
    std::vector<std::unique_ptr<TKeyedPlaceId[]>> keyedBlocks;
    size_t keyedUsed = kKeyedBlock;  // of the last block
    // Room for the next key; follows: right after the last one, in its block.
    TKeyedPlaceId* NextKeyed(bool& follows)
    {
        follows = keyedUsed < kKeyedBlock;
        if (keyedUsed == kKeyedBlock) {
            keyedBlocks.push_back(std::make_unique<TKeyedPlaceId[]>(kKeyedBlock));
            keyedUsed = 0;
        }
        return &keyedBlocks.back()[keyedUsed++];
    }
    std::vector<std::vector<TKeyedPlaceId>> kept;  // KeepPlaceIdsForBulkFill

    // Values read from a file share their text, so a name met again is
    // mostly found by the address of its text, without hashing it.  The
    // kept copy holds the text, so its address cannot come back with
    // another text.
    struct SeenName {
        QString name;
        TOrteBackList* entry = nullptr;
    };
    std::vector<SeenName> seen = std::vector<SeenName>(4096);
    SeenName* SeenSlot(const QString& name)
    {
        if (name.isEmpty() || !name.data_ptr().isMutable())
            return nullptr;  // only texts that own their characters
        return &seen[(quintptr(name.constData()) >> 4) & (seen.size() - 1)];
    }
    // The same for the values of the sister lists (values are only added
    // while the fill lasts, so a value seen once stays held).
    struct SeenValue {
        QString value;
        const TStringList* list = nullptr;
    };
    std::vector<SeenValue> seenValues = std::vector<SeenValue>(4096);
    SeenValue* SeenValueSlot(const TStringList* list, const QString& value)
    {
        if (value.isEmpty() || !value.data_ptr().isMutable())
            return nullptr;
        return &seenValues[((quintptr(value.constData()) >> 4) ^ (quintptr(list) >> 6)) & (seenValues.size() - 1)];
    }
};
Bulk* g_bulk = nullptr;

}  // namespace

// The index's own access to the name an entry was entered under.
struct PlaceIndexInternals {
    static void SetName(TOrteBackList* b, const QString& name) { b->name_ = name; }
    static const QString& Name(const TOrteBackList* b) { return b->name_; }
    static void Flush(TOrteBackList* b) { b->FlushPending(); }
    static quint32 Generation(const TOrteBackList* b) { return b->ownersGeneration_; }
    static void SetGeneration(TOrteBackList* b, quint32 g) { b->ownersGeneration_ = g; }
    static const TOrteBackList::IdRuns& Runs(const TOrteBackList* b) { return b->ids_; }
    static size_t PendingCount(const TOrteBackList* b)
    {
        size_t n = 0;
        for (const auto& block : b->pending_)
            n += block.size();
        return n;
    }
    static void MergeInto(TOrteBackList* target, TOrteBackList* source)
    {
        for (const QString& id : source->Ids())
            target->AddId(id);
        if (target->LocId.isEmpty())
            target->LocId = source->LocId;
    }
};

// ---- TOrteBackList ------------------------------------------------------------------

bool TOrteBackList::IdLess::operator()(const QString& a, const QString& b) const
{
    if (a.size() != b.size())
        return a.size() < b.size();
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        char16_t cx = x[i], cy = y[i];
        if (cx >= u'A' && cx <= u'Z')
            cx = char16_t(cx + 32);
        if (cy >= u'A' && cy <= u'Z')
            cy = char16_t(cy + 32);
        if (cx != cy)
            return cx < cy;
    }
    return false;
}

// ---- TOrteBackList::IdRuns --------------------------------------------------------------

namespace {

// Runs are split when they grow past twice this.
constexpr size_t kIdRun = 256;

bool SamePlaceId(const QString& a, const QString& b)
{
    const TOrteBackList::IdLess less;
    return !less(a, b) && !less(b, a);
}

}  // namespace

size_t TOrteBackList::IdRuns::RunFor(const QString& id) const
{
    const IdLess less;
    const auto it = std::lower_bound(runs_.begin(), runs_.end(), id,
                                     [&](const std::vector<QString>& run, const QString& v) { return less(run.back(), v); });
    return it == runs_.end() ? runs_.size() - 1 : size_t(it - runs_.begin());
}

bool TOrteBackList::IdRuns::Contains(const QString& id) const
{
    if (runs_.empty())
        return false;
    const std::vector<QString>& run = runs_[RunFor(id)];
    const auto it = std::lower_bound(run.begin(), run.end(), id, IdLess());
    return it != run.end() && SamePlaceId(*it, id);
}

TOrteBackList::IdRuns::const_iterator TOrteBackList::IdRuns::LowerBound(const QString& id) const
{
    if (runs_.empty())
        return end();
    const size_t r = RunFor(id);
    const std::vector<QString>& run = runs_[r];
    const size_t pos = size_t(std::lower_bound(run.begin(), run.end(), id, IdLess()) - run.begin());
    return pos == run.size() ? const_iterator(&runs_, r + 1) : const_iterator(&runs_, r, pos);
}

bool TOrteBackList::IdRuns::Insert(const QString& id)
{
    if (runs_.empty()) {
        runs_.emplace_back(1, id);
        count_ = 1;
        return true;
    }
    const size_t r = RunFor(id);
    std::vector<QString>& run = runs_[r];
    const auto it = std::lower_bound(run.begin(), run.end(), id, IdLess());
    if (it != run.end() && SamePlaceId(*it, id))
        return false;
    run.insert(it, id);
    ++count_;
    if (run.size() > 2 * kIdRun) {
        std::vector<QString> upper(std::make_move_iterator(run.begin() + kIdRun), std::make_move_iterator(run.end()));
        run.resize(kIdRun);
        runs_.insert(runs_.begin() + qsizetype(r) + 1, std::move(upper));
    }
    return true;
}

bool TOrteBackList::IdRuns::Erase(const QString& id)
{
    if (runs_.empty())
        return false;
    const size_t r = RunFor(id);
    std::vector<QString>& run = runs_[r];
    const auto it = std::lower_bound(run.begin(), run.end(), id, IdLess());
    if (it == run.end() || !SamePlaceId(*it, id))
        return false;
    run.erase(it);
    --count_;
    if (run.empty())
        runs_.erase(runs_.begin() + qsizetype(r));
    return true;
}

std::vector<QString> TOrteBackList::IdRuns::TakeAll()
{
    std::vector<QString> all;
    all.reserve(size_t(count_));
    for (std::vector<QString>& run : runs_)
        for (QString& id : run)
            all.push_back(std::move(id));
    runs_.clear();
    count_ = 0;
    return all;
}

void TOrteBackList::IdRuns::Assign(std::vector<QString>&& sortedUnique)
{
    runs_.clear();
    count_ = int(sortedUnique.size());
    if (sortedUnique.size() <= 2 * kIdRun) {
        if (!sortedUnique.empty())
            runs_.push_back(std::move(sortedUnique));
        return;
    }
    runs_.reserve(sortedUnique.size() / kIdRun + 1);
    for (size_t i = 0; i < sortedUnique.size(); i += kIdRun) {
        const size_t end = std::min(sortedUnique.size(), i + kIdRun);
        runs_.emplace_back(std::make_move_iterator(sortedUnique.begin() + qsizetype(i)),
                           std::make_move_iterator(sortedUnique.begin() + qsizetype(end)));
    }
}

// ---- TOrteBackList ------------------------------------------------------------------

TPlaceIdKey TPlaceIdKey::Of(const QString& id)
{
    // The length and the first 14 units (ASCII case folded, larger units
    // clamped, so the key order never contradicts IdLess).
    const qsizetype n = id.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(id.constData());
    bool whole = n <= 14;
    quint64 high = quint64(std::min<qsizetype>(n, 255)) << 56;
    quint64 low = 0;
    for (qsizetype i = 0; i < 14; ++i) {
        char16_t c = i < n ? units[i] : 0;
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        if (c >= 255) {
            c = 255;
            whole = false;
        }
        if (i < 7)
            high |= quint64(c) << (48 - 8 * i);
        else
            low |= quint64(c) << (56 - 8 * (i - 7));
    }
    return {high, low | (whole ? 1 : 0)};
}

void TOrteBackList::FlushPending()
{
    if (pending_.empty())
        return;
    // Sorted by the keys, the full comparison only where keys tie and do not
    // hold the whole id; among equal ids the one added first comes first and
    // is the one kept, as when the ids are added one by one.
    const IdLess less;
    auto keyLess = [&](const TKeyedPlaceId& a, const TKeyedPlaceId& b) {
        if (a.Key.High != b.Key.High)
            return a.Key.High < b.Key.High;
        if ((a.Key.Low >> 8) != (b.Key.Low >> 8))
            return (a.Key.Low >> 8) < (b.Key.Low >> 8);
        return !(a.Key.Low & b.Key.Low & 1) && less(*a.Id, *b.Id);
    };
    std::vector<TKeyedPlaceId> keyed;
    size_t total = 0;
    for (const auto& block : pending_)
        total += block.size();
    keyed.reserve(total);
    for (const auto& block : pending_)
        keyed.insert(keyed.end(), block.begin(), block.end());
    pending_.clear();
    pending_.shrink_to_fit();
    std::stable_sort(keyed.begin(), keyed.end(), keyLess);
    std::vector<QString> added;
    added.reserve(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyLess(keyed[i - 1], keyed[i]))
            added.push_back(*keyed[i].Id);
    keyed = {};
    if (ids_.Count() == 0) {
        ids_.Assign(std::move(added));
        return;
    }
    // Merged with the ids held before, which stay where an equal one comes.
    std::vector<QString> held = ids_.TakeAll();
    std::vector<QString> all;
    all.reserve(held.size() + added.size());
    size_t i = 0, j = 0;
    while (i < held.size() || j < added.size()) {
        if (j == added.size() || (i < held.size() && !less(added[j], held[i]))) {
            if (j < added.size() && !less(held[i], added[j]))
                ++j;
            all.push_back(std::move(held[i++]));
        } else {
            all.push_back(std::move(added[j++]));
        }
    }
    ids_.Assign(std::move(all));
}

namespace {

bool OwnersHold(const TOrteBackList* list, quint32 mark, const QString& id)
{
    return g_owners && (mark == g_owners->generation ||
                        (g_owners->partial == list && TOrteBackList::IdLess()(id, g_owners->upTo)));
}

}  // namespace

// A list made while the table exists starts empty, so it is indexed.
TOrteBackList::TOrteBackList() : ownersGeneration_(g_owners ? g_owners->generation : 0) {}

TOrteBackList::~TOrteBackList()
{
    if (!g_owners)
        return;
    const bool whole = ownersGeneration_ == g_owners->generation;
    if (whole || g_owners->partial == this)
        for (const QString& id : ids_)
            if (OwnersHold(this, ownersGeneration_, id))
                DropOwner(id, this);
    if (!whole)
        --g_owners->unindexed;
    if (g_owners->partial == this)
        g_owners->partial = nullptr;
}

QStringList TOrteBackList::Ids() const
{
    QStringList out;
    out.reserve(qsizetype(ids_.Count()));
    for (const QString& id : ids_)
        out << id;
    return out;
}

bool TOrteBackList::AddId(const QString& id)
{
    if (id.isEmpty())
        return false;
    if (g_bulk) {
        g_bulk->texts.push_back(id);
        bool follows = false;
        TKeyedPlaceId* keyed = g_bulk->NextKeyed(follows);
        *keyed = {TPlaceIdKey::Of(id), &g_bulk->texts.back()};
        if (follows && !pending_.empty() && pending_.back().data() + pending_.back().size() == keyed)
            pending_.back() = {pending_.back().data(), pending_.back().size() + 1};
        else
            pending_.emplace_back(keyed, 1);
        return true;
    }
    if (!ids_.Insert(id))
        return false;
    if (OwnersHold(this, ownersGeneration_, id))
        g_owners->byId[IdKey(id)].push_back(this);
    return true;
}

void TOrteBackList::AddIds(std::span<const TKeyedPlaceId> ids)
{
    if (!g_bulk) {
        for (const TKeyedPlaceId& id : ids)
            AddId(*id.Id);
    } else if (!ids.empty()) {
        pending_.push_back(ids);
    }
}

void KeepPlaceIdsForBulkFill(std::vector<TKeyedPlaceId> ids)
{
    if (g_bulk)
        g_bulk->kept.push_back(std::move(ids));
}

bool TOrteBackList::RemoveId(const QString& id)
{
    FlushPending();
    if (!ids_.Erase(id))
        return false;
    if (OwnersHold(this, ownersGeneration_, id))
        DropOwner(id, this);
    return true;
}

// ---- the lists --------------------------------------------------------------------------

TStringList PlaceLookupList(true, dupIgnore, true);
TStringList SurnameLookupList(true, dupIgnore, true);
TStringList OccupationLookupList(true, dupIgnore, true);
TStringList ReligionLookupList(true, dupIgnore, true);
bool PlaceSyncSuspended = false;
TPlaceIndexHooks PlaceIndexHooks;

namespace {

const bool kPlaceListOwnsEntries = (PlaceLookupList.SetOwnsObjectsOf<TOrteBackList>(), true);

// Enters up to about kOwnerSlice ids of entries not yet indexed, the one
// begun last first.
void IndexOwnersSlice()
{
    IdOwners& o = *g_owners;
    qint64 budget = kOwnerSlice;
    bool wrapped = false;
    while (o.unindexed > 0 && budget > 0) {
        if (!o.partial) {
            if (o.cursor >= PlaceLookupList.Count()) {
                // Entries deleted before the cursor moved later ones back.
                if (wrapped) {
                    o.unindexed = 0;
                    break;
                }
                wrapped = true;
                o.cursor = 0;
            }
            auto* b = PlaceLookupList.ObjectAs<TOrteBackList>(o.cursor++);
            if (!b || PlaceIndexInternals::Generation(b) == o.generation)
                continue;
            o.partial = b;
            o.upTo.clear();
        }
        TOrteBackList* b = o.partial;
        const TOrteBackList::IdRuns& ids = PlaceIndexInternals::Runs(b);
        auto it = o.upTo.isEmpty() ? ids.begin() : ids.LowerBound(o.upTo);
        for (; it != ids.end() && budget > 0; ++it, --budget)
            o.byId[IdKey(*it)].push_back(b);
        if (it != ids.end()) {
            o.upTo = *it;
            break;
        }
        PlaceIndexInternals::SetGeneration(b, o.generation);
        o.partial = nullptr;
        o.upTo.clear();
        --o.unindexed;
        --budget;
    }
}

void BeginOwners()
{
    g_owners = new IdOwners;
    g_owners->generation = ++g_ownersGeneration;
    // Nearly every key is a person's: grown key by key, the table would be
    // copied whole at some leavings.
    if (AllData)
        g_owners->byId.reserve(AllData->PersonCount() + AllData->PersonCount() / 8);
    for (int i = 0; i < PlaceLookupList.Count(); ++i)
        if (PlaceLookupList.ObjectAs<TOrteBackList>(i))
            ++g_owners->unindexed;
}

void ClearAllLookupLists()
{
    DropOwners();
    PlaceLookupList.Clear();
    OccupationLookupList.Clear();
    SurnameLookupList.Clear();
    ReligionLookupList.Clear();
}

// A person leaves the data: its id leaves every entry (those with a place
// record too), or names the replacement.
void OnPersonRemovedOrReplaced(TPerson* removed, TPerson* replacement)
{
    if (!removed || removed->XrefId.isEmpty() || PlaceLookupList.IsEmpty() || g_bulk)
        return;
    if (!g_owners)
        BeginOwners();
    IndexOwnersSlice();
    const QString& id = removed->XrefId;
    std::vector<TOrteBackList*> holders;
    if (const auto it = g_owners->byId.constFind(IdKey(id)); it != g_owners->byId.cend())
        for (TOrteBackList* b : it.value())
            if (b->Contains(id))
                holders.push_back(b);
    // Another id of the same key held by one entry lists it again.
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    if (g_owners->unindexed > 0) {
        // The entries not indexed yet are asked one by one.
        const TOrteBackList::IdLess less;
        for (int i = 0; i < PlaceLookupList.Count(); ++i) {
            auto* b = PlaceLookupList.ObjectAs<TOrteBackList>(i);
            if (!b || PlaceIndexInternals::Generation(b) == g_owners->generation)
                continue;
            if (b == g_owners->partial && less(id, g_owners->upTo))
                continue;
            if (b->Contains(id))
                holders.push_back(b);
        }
    }
    const QString newId = replacement ? replacement->XrefId : QString();
    for (TOrteBackList* b : holders) {
        b->RemoveId(id);
        if (!newId.isEmpty())
            b->AddId(newId);
        else if (b->IsEmpty() && b->LocId.isEmpty())
            DeletePlaceEntry(b);
    }
}

const int kPlaceIndexObserver = AddPersonObserver(
    TPersonObserver{&OnPersonRemovedOrReplaced, [] { ClearAllLookupLists(); }});

}  // namespace

// ---- bulk filling -------------------------------------------------------------------------

PlaceIndexBulkScope::PlaceIndexBulkScope()
{
    if (g_bulk) {
        ++g_bulk->depth;
        return;
    }
    DropOwners();
    g_bulk = new Bulk;
    g_bulk->depth = 1;
    g_bulk->byName.reserve(PlaceLookupList.Count());
    for (int i = 0; i < PlaceLookupList.Count(); ++i) {
        auto* b = PlaceLookupList.ObjectAs<TOrteBackList>(i);
        if (!b) {
            b = new TOrteBackList;
            PlaceLookupList.PutObject(i, b);
        }
        PlaceIndexInternals::SetName(b, PlaceLookupList.Get(i));
        g_bulk->byName.insert(PlaceLookupList.Get(i), b);
    }
}

namespace {

// Adds the values in one go: unsorted, then one sort, then entries the
// list's comparison calls equal merged (as adding them one by one would).
void AddSortedInBulk(TStringList& list, const QStringList& values,
                     const std::vector<TOrteBackList*>* objects)
{
    if (values.isEmpty())
        return;
    list.SetSorted(false);
    for (qsizetype i = 0; i < values.size(); ++i)
        list.AddObject(values.at(i), objects ? (*objects)[size_t(i)] : nullptr);
    list.SetSorted(true);
    for (int i = list.Count() - 1; i > 0; --i)
        if (list.CompareStrings(list.Get(i - 1), list.Get(i)) == 0) {
            auto* keep = list.ObjectAs<TOrteBackList>(i - 1);
            auto* gone = list.ObjectAs<TOrteBackList>(i);
            if (keep && gone)
                PlaceIndexInternals::MergeInto(keep, gone);
            else if (!keep && gone) {
                list.PutObject(i - 1, gone);
                list.PutObject(i, nullptr);
            }
            list.Delete(i);
        }
}

}  // namespace

PlaceIndexBulkScope::~PlaceIndexBulkScope()
{
    if (!g_bulk || --g_bulk->depth > 0)
        return;
    Bulk* bulk = g_bulk;
    g_bulk = nullptr;
    // Each entry sorts its own ids: with many, the entries are shared out to
    // workers, the largest first.
    std::vector<std::pair<size_t, TOrteBackList*>> entries;
    entries.reserve(size_t(bulk->byName.size()));
    size_t total = 0;
    for (TOrteBackList* b : std::as_const(bulk->byName))
        if (const size_t n = PlaceIndexInternals::PendingCount(b)) {
            entries.emplace_back(n, b);
            total += n;
        }
    if (total < 50000) {
        for (const auto& e : entries)
            PlaceIndexInternals::Flush(e.second);
    } else {
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        RunJobs(int(entries.size()), [&](int i) { PlaceIndexInternals::Flush(entries[size_t(i)].second); });
    }
    QStringList names;
    std::vector<TOrteBackList*> objects;
    names.reserve(qsizetype(bulk->fresh.size()));
    objects.reserve(bulk->fresh.size());
    for (auto& [name, b] : bulk->fresh) {
        names << name;
        objects.push_back(b);
    }
    AddSortedInBulk(PlaceLookupList, names, &objects);
    for (auto it = bulk->freshValues.cbegin(); it != bulk->freshValues.cend(); ++it)
        AddSortedInBulk(*it.key(), it.value(), nullptr);
    delete bulk;
}

// ---- looking up ------------------------------------------------------------------------------

int IndexOfPlaceEntry(const QString& name) { return IndexOfExact(PlaceLookupList, name); }

TOrteBackList* PlaceEntryAt(int index)
{
    if (index < 0 || index >= PlaceLookupList.Count())
        return nullptr;
    return PlaceLookupList.ObjectAs<TOrteBackList>(index);
}

TOrteBackList* FindPlaceEntry(const QString& name)
{
    if (g_bulk)
        return g_bulk->byName.value(name, nullptr);
    return PlaceEntryAt(IndexOfPlaceEntry(name));
}

TOrteBackList* EnsurePlaceEntry(const QString& name, bool* created)
{
    if (created)
        *created = false;
    if (g_bulk) {
        Bulk::SeenName* seen = g_bulk->SeenSlot(name);
        if (seen && seen->entry && seen->name.constData() == name.constData() && seen->name.size() == name.size())
            return seen->entry;
        TOrteBackList*& slot = g_bulk->byName[name];
        if (!slot) {
            slot = new TOrteBackList;
            PlaceIndexInternals::SetName(slot, name);
            g_bulk->fresh.emplace_back(name, slot);
            if (created)
                *created = true;
        }
        if (seen) {
            seen->name = name;
            seen->entry = slot;
        }
        return slot;
    }
    const int i = PlaceLookupList.Add(name);
    auto* b = PlaceLookupList.ObjectAs<TOrteBackList>(i);
    if (!b) {
        b = new TOrteBackList;
        PlaceIndexInternals::SetName(b, PlaceLookupList.Get(i));
        PlaceLookupList.PutObject(i, b);
        if (created)
            *created = true;
    }
    return b;
}

void DeletePlaceEntry(TOrteBackList* entry)
{
    if (!entry)
        return;
    if (g_bulk) {
        const QString name = PlaceIndexInternals::Name(entry);
        auto& fresh = g_bulk->fresh;
        const auto f = std::find_if(fresh.begin(), fresh.end(), [&](const auto& e) { return e.second == entry; });
        g_bulk->byName.remove(name);
        for (Bulk::SeenName& s : g_bulk->seen)
            if (s.entry == entry)
                s = Bulk::SeenName{};
        if (f != fresh.end()) {
            fresh.erase(f);
            delete entry;
            return;
        }
    }
    int i = IndexOfPlaceEntry(PlaceIndexInternals::Name(entry));
    if (i < 0 || PlaceLookupList.Objects(i) != entry)
        i = PlaceLookupList.IndexOfObject(entry);  // renamed since it was entered
    if (i >= 0)
        PlaceLookupList.Delete(i);
}

// ---- keeping the index in step ----------------------------------------------------------------

void AddPlaceEntry(const QString& name, TPerson* first, TPerson* second, const QString& link)
{
    if (name.isEmpty())
        return;
    bool created = false;
    TOrteBackList* b = EnsurePlaceEntry(name, &created);
    QString loc = link;
    if (created)
        loc = AllData ? AllData->FindLocationId(name) : QString();
    for (TPerson* p : {first, second}) {
        if (!p)
            continue;
        b->AddId(p->XrefId);
        if (loc.isEmpty())
            loc = p->FindPlaceLocId(name);
    }
    if (!loc.isEmpty())
        b->LocId = loc;
}

void AddPlaceReference(const QString& name, TPerson* person) { AddPlaceEntry(name, person, nullptr, QString()); }

void AddPlaceReferencePair(const QString& name, TPerson* first, TPerson* second)
{
    AddPlaceEntry(name, first, second, QString());
}

void AddPlaceLocation(const QString& name, const QString& locationId)
{
    AddPlaceEntry(name, nullptr, nullptr, locationId);
}

void RemovePlaceReference(const QString& name, const QString& id)
{
    if (id.isEmpty() || name.isEmpty())
        return;
    TOrteBackList* b = FindPlaceEntry(name);
    if (!b || !b->LocId.isEmpty())
        return;
    b->RemoveId(id);
    if (b->IsEmpty())
        DeletePlaceEntry(b);
}

void AddLookupValue(TStringList& list, const QString& value)
{
    if (g_bulk) {
        Bulk::SeenValue* seen = g_bulk->SeenValueSlot(&list, value);
        if (seen && seen->list == &list && seen->value.constData() == value.constData() &&
            seen->value.size() == value.size())
            return;
        if (seen) {
            seen->value = value;
            seen->list = &list;
        }
        auto it = g_bulk->values.find(&list);
        if (it == g_bulk->values.end()) {
            QSet<QString> held;
            held.reserve(list.Count());
            for (int i = 0; i < list.Count(); ++i)
                held.insert(list.Get(i));
            it = g_bulk->values.insert(&list, held);
        }
        if (!it->contains(value)) {
            it->insert(value);
            g_bulk->freshValues[&list] << value;
        }
        return;
    }
    list.Add(value);
}

// ---- rebuilding ------------------------------------------------------------------------------

void FillLookupLists(bool clear)
{
    BusyScope busy;
    if (clear) {
        ClearAllLookupLists();
        PlaceSyncSuspended = false;
    }
    PlaceIndexBulkScope bulk;
    if (!AllData)
        return;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FillList")));
    AllData->RebuildPlaceLinks(true);
    Ui().ProgressEnd();
    // Every place record's name gets an entry; a later record of a name wins.
    ExactPlaceNameScope exactNames;
    if (TRecordList* locs = AllData->GetRecordList(QStringLiteral("_LOC")))
        for (int i = 0; i < locs->Count(); ++i) {
            const QString& id = locs->IdAt(i);
            const QString name = locs->RecordAt(i)->GetValueByPath(u"NAME");
            if (!id.isEmpty() && !name.isEmpty())
                AddPlaceLocation(name, id);
        }
}

void MergeDuplicatePlaces()
{
    if (AllData && PlaceIndexHooks.MergeRecords)
        if (TRecordList* locs = AllData->GetRecordList(QStringLiteral("_LOC"))) {
            struct Item {
                QString name;
                QString id;
            };
            TStringList sorted(false, dupAccept, false);
            std::vector<Item> items;
            for (int i = 0; i < locs->Count(); ++i) {
                const QString name = locs->RecordAt(i)->GetValueByPath(u"NAME");
                if (!locs->IdAt(i).isEmpty() && !name.isEmpty())
                    items.push_back({name, locs->IdAt(i)});
            }
            for (size_t i = 0; i < items.size(); ++i)
                sorted.AddObject(items[i].name, &items[i]);
            sorted.Sort();
            for (int i = sorted.Count() - 1; i >= 1; --i) {
                const Item* item = sorted.ObjectAs<Item>(i);
                const Item* before = sorted.ObjectAs<Item>(i - 1);
                if (item->name != before->name || item->id == before->id)
                    continue;
                TMyData* source = AllData->GetRecord(QStringLiteral("_LOC"), item->id);
                TMyData* target = AllData->GetRecord(QStringLiteral("_LOC"), before->id);
                if (source && target && source != target && PlaceIndexHooks.MergeRecords(target, source))
                    delete source;
            }
        }
    FillLookupLists(true);
    if (AllData && PlaceIndexHooks.ApplyPlaceDetails)
        for (int i = 0; i < PlaceLookupList.Count(); ++i) {
            const TOrteBackList* b = PlaceEntryAt(i);
            if (!b || b->LocId.isEmpty())
                continue;
            if (TMyData* record = AllData->GetRecord(QStringLiteral("_LOC"), b->LocId))
                PlaceIndexHooks.ApplyPlaceDetails(PlaceLookupList.Get(i), record);
        }
}

// ---- search and replace -------------------------------------------------------------------------

namespace {

// The change stamp of a record: today in GEDCOM form and the time of day.
void StampRecordChange(TMyData* record)
{
    const QDateTime now = Now();
    record->SetValueByPath(u"CHAN.DATE", GedcomDateOf(now.date()));
    record->SetValueByPath(u"CHAN.DATE.TIME", now.time().toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace

int ReplaceInPlaceRecords(const std::function<int(TMyData* record)>& replaceInTree)
{
    if (!AllData || !replaceInTree)
        return 0;
    TRecordList* locs = AllData->GetRecordList(QStringLiteral("_LOC"));
    if (!locs)
        return 0;
    int total = 0;
    std::vector<TMyData*> records;
    for (int i = 0; i < locs->Count(); ++i)
        records.push_back(locs->RecordAt(i));
    for (TMyData* record : records) {
        const int n = replaceInTree(record);
        if (n <= 0)
            continue;
        total += n;
        StampRecordChange(record);
        SetDataModified(true);
    }
    return total;
}

void ReplaceInPlaceNames(const QString& searched, const QString& replacement)
{
    if (searched.isEmpty() || PlaceLookupList.IsEmpty())
        return;
    // Take the entries out, rename, and enter them again: names that become
    // equal share one entry.
    std::vector<std::pair<QString, TOrteBackList*>> entries;
    bool changed = false;
    for (int i = 0; i < PlaceLookupList.Count(); ++i) {
        const QString name = PlaceLookupList.Get(i);
        const QString renamed = ReplaceAllText(name, searched, replacement);
        changed = changed || renamed != name;
        entries.emplace_back(renamed, PlaceLookupList.ObjectAs<TOrteBackList>(i));
    }
    if (!changed)
        return;
    for (int i = 0; i < PlaceLookupList.Count(); ++i)
        PlaceLookupList.PutObject(i, nullptr);
    PlaceLookupList.Clear();
    QHash<QString, TOrteBackList*> seen;
    QStringList names;
    std::vector<TOrteBackList*> objects;
    for (auto& [name, b] : entries) {
        if (name.isEmpty()) {
            delete b;
            continue;
        }
        if (TOrteBackList* first = seen.value(name, nullptr)) {
            if (b)
                PlaceIndexInternals::MergeInto(first, b);
            delete b;
            continue;
        }
        if (!b)
            b = new TOrteBackList;
        PlaceIndexInternals::SetName(b, name);
        seen.insert(name, b);
        names << name;
        objects.push_back(b);
    }
    AddSortedInBulk(PlaceLookupList, names, &objects);
}

// ---- place names ----------------------------------------------------------------------------------

QString GetPlaceAbbreviation(const QString& name)
{
    const TOrteBackList* b = FindPlaceEntry(name);
    if (b && !b->LocId.isEmpty() && AllData)
        if (const TMyData* record = AllData->GetRecord(QStringLiteral("_LOC"), b->LocId)) {
            const QString abbr = record->GetValueByPath(u"ABBR");
            if (!abbr.isEmpty())
                return abbr;
        }
    return name;
}

namespace {

bool IsEnclosed(const QString& name, QChar open, QChar close)
{
    return name.size() >= 2 && name.front() == open && name.back() == close;
}

// A place name shortened at its cutting characters: a name in brackets
// gives nothing; else the part before the first cutting character, or, when
// that part is empty, the shortened rest (its abbreviation when it has one).
QString CutPlaceName(const QString& name, QStringView cutters, bool abbreviate, int depth)
{
    if (name.isEmpty())
        return {};
    if (IsEnclosed(name, u'(', u')') || IsEnclosed(name, u'[', u']'))
        return {};
    qsizetype cut = -1;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (cutters.contains(name.at(i))) {
            cut = i;
            break;
        }
    const QString result = coretext::TrimControl(cut < 0 ? name : name.left(cut));
    if (result.isEmpty() && cut >= 0 && depth < 1000) {
        const QString rest = name.mid(cut + 1);
        if (abbreviate) {
            const QString abbr = GetPlaceAbbreviation(rest);
            if (!rest.isEmpty() && !abbr.isEmpty() && abbr != rest)
                return abbr;
        }
        return CutPlaceName(rest, cutters, abbreviate, depth + 1);
    }
    return result;
}

constexpr QStringView kPlaceCutters = u",;:(/\\[{";

}  // namespace

QString ShortenPlaceName(const QString& name, bool useAbbreviation)
{
    if (name.isEmpty())
        return {};
    if (useAbbreviation) {
        const QString abbr = GetPlaceAbbreviation(name);
        if (!abbr.isEmpty() && abbr != name)
            return abbr;
    }
    // The part after a leading cutter is shortened with the abbreviation
    // allowed, whatever the caller asked for.
    return CutPlaceName(name, kPlaceCutters, true, 0);
}

QString GetShortPlaceName(const QString& name) { return ShortenPlaceName(name, true); }

QString GetShortPlaceNameIf(const QString& name, bool shorten) { return shorten ? GetShortPlaceName(name) : name; }

QString GetFirstPlacePart(const QString& name) { return CutPlaceName(name, u",", false, 0); }

QString RemoveSeparatedPart(const QString& text, int index, QChar separator)
{
    // Start of the part with the index: after the index-th separator.
    qsizetype start = 0;
    for (int k = 0; k < index; ++k) {
        const qsizetype s = text.indexOf(separator, start);
        if (s < 0)
            return text;
        start = s + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    QString joined = text.left(start) + (end < 0 ? QString() : text.mid(end + 1));
    qsizetype a = 0;
    while (a < joined.size() && joined.at(a).unicode() <= 32)
        ++a;
    return joined.mid(a);
}

namespace {

// Some part is empty or the same as the next one.  Looked at without
// copies: nearly every place of a list has nothing to remove.
bool HasPartToRemove(QStringView t)
{
    // One pass over the characters: every list line with a place asks.
    const char16_t* p = t.utf16();
    const qsizetype n = t.size();
    QStringView previous;
    bool first = true;
    qsizetype from = 0;
    for (qsizetype i = 0;; ++i) {
        if (i < n && p[i] != u',')
            continue;
        const QStringView part = coretext::TrimControlView(t.sliced(from, i - from));
        if (part.isEmpty() || (!first && part == previous))
            return true;
        if (i == n)
            return false;
        previous = part;
        first = false;
        from = i + 1;
    }
}

}  // namespace

bool IsCleanPlace(QStringView text)
{
    if (text.isEmpty())
        return true;
    const char16_t first = text.front().unicode();
    const char16_t last = text.back().unicode();
    if (first < 33 || last < 33 || first == u',' || last == u',')
        return false;
    return !HasPartToRemove(text);
}

QString CleanPlaceParts(const QString& text)
{
    // Nearly every place of a list line is clean already: taken as it is.
    if (IsCleanPlace(text))
        return text;
    QStringView t = coretext::TrimControlView(text);
    while (t.startsWith(u','))
        t = coretext::TrimControlView(t.sliced(1));
    while (t.endsWith(u','))
        t = coretext::TrimControlView(t.chopped(1));
    if (!t.contains(u','))
        return t.toString();
    // Removing one empty part, or the first of two equal neighbours, until
    // none is left keeps every part that is not empty and not followed by
    // its equal once the empty ones are gone: found in one pass, so that a
    // place of thousands of parts is not split again for each one.
    QVarLengthArray<QStringView, 16> kept;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i < t.size() && t[i] != u',')
            continue;
        const QStringView part = t.sliced(from, i - from);
        from = i + 1;
        const QStringView trimmed = coretext::TrimControlView(part);
        if (trimmed.isEmpty())
            continue;
        if (!kept.isEmpty() && coretext::TrimControlView(kept.back()) == trimmed)
            kept.back() = part;  // the later of the two stays, with its own blanks
        else
            kept.push_back(part);
    }
    QString result;
    result.reserve(t.size());
    for (const QStringView part : kept) {
        if (!result.isEmpty())
            result += u',';
        result += part;
    }
    // Only the first part kept may begin with blanks (it was not the first).
    return coretext::TrimControl(result);
}

// ---- trimming --------------------------------------------------------------------------------------

QString TrimTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

QString TrimLeadingBlanks(const QString& text)
{
    qsizetype a = 0;
    while (a < text.size() && text.at(a) == u' ')
        ++a;
    return text.mid(a);
}

QString StripPrefixRepeated(const QString& text, const QString& prefix)
{
    if (prefix.isEmpty())
        return text;
    qsizetype a = 0;
    while (text.size() - a >= prefix.size() && QStringView(text).mid(a).startsWith(prefix))
        a += prefix.size();
    return text.mid(a);
}

QString StripSuffixRepeated(const QString& text, const QString& suffix)
{
    if (suffix.isEmpty())
        return text;
    qsizetype n = text.size();
    while (n >= suffix.size() && QStringView(text).left(n).endsWith(suffix))
        n -= suffix.size();
    return text.left(n);
}

QString TrimLineBreaksAtEnds(const QString& text)
{
    // Most values have no line break at either end: no copies then.
    if (text.isEmpty() || (text.front() != u'\r' && text.front() != u'\n' && text.back() != u'\n'))
        return text;
    const QString crlf = QStringLiteral("\r\n");
    const QString lf = QStringLiteral("\n");
    QString t = StripSuffixRepeated(text, crlf);
    t = StripPrefixRepeated(t, crlf);
    t = StripSuffixRepeated(t, lf);
    return StripPrefixRepeated(t, lf);
}

}  // namespace wzk
