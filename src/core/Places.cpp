#include "core/Places.h"

#include "base/ParallelJobs.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/LinkCheck.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "services/UiService.h"

#include <QHash>
#include <QSet>

#include <sys/mman.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace wzk {

namespace {

// Set while TAllData::RebuildPlaceLinks runs: place records are then looked
// up in TAllData::PlaceIndex.
bool g_inPlacePass = false;
// Exact place names to the first record of the name (ExactPlaceNameScope).
QHash<QString, QString>* g_exactNames = nullptr;
int g_exactDepth = 0;

const QString kLoc = QStringLiteral("_LOC");

// The fewest records of one chunk of the place pass.
int g_placePassChunkMinimum = 256;

// During the load pass, per person of the record being collected: the first
// "_LOC" of each place name in its records, from one walk (see
// TPerson::FindPlaceLocId).  Forgotten whenever the pass ties a line.
struct LocMemo {
    const TPerson* person = nullptr;
    quint64 generation = 0;
    QHash<QString, QString> firstLoc;
};
LocMemo g_memo[2];
int g_memoNext = 0;
quint64 g_memoGeneration = 1;
// False while the load pass knows that no person or family line has a
// "_LOC" yet: every memo would be empty, so none is made.
bool g_placeLinksPossible = true;

// Notes of the read just ended (KeepPlacePassNotes), with the data and the
// clearing they belong to; armed: the next load pass takes them.
struct KeptPassNotes {
    std::unique_ptr<TPlacePassNotes> Notes;
    const TAllData* Data = nullptr;
    quint64 Clears = 0;
    bool Armed = false;
};
KeptPassNotes g_passNotes;

// The number of the last place record the load pass made.  The pass makes
// its records under the ids TAllData::CreateRecord would give (the smallest
// free number above the count), but goes on from the last one it made
// instead of probing again over every number taken before: in data with
// sparse ids that probing would grow with each record made.
qint64 g_lastPlaceNumber = 0;

TMyData* NewPlaceRecord()
{
    if (!g_inPlacePass)
        return AllData->CreateRecord(kLoc);
    const TRecordList* list = AllData->GetRecordList(kLoc);
    qint64 n = std::max<qint64>(list ? list->Count() : 0, g_lastPlaceNumber);
    QString id;
    do {
        ++n;
        id = QStringLiteral("@L") + QString::number(n) + u'@';
    } while (AllData->GetRecord(kLoc, id));
    g_lastPlaceNumber = n;
    return AllData->NewRecord(kLoc, id);
}

enum class PlaceWalk { Into, Skip, Stop };

// Pre-order over the node and its subtree with an explicit stack, so that a
// deeply nested tree cannot exhaust the call stack.  Children added while a
// node's children are walked are visited too.  True when the visitor stopped.
// stack: room for the walk that a caller walking many trees keeps.
using TWalkStack = std::vector<std::pair<const TMyData*, int>>;
template <typename F> bool WalkTree(const TMyData* root, F&& visit, TWalkStack& stack)
{
    if (!root)
        return false;
    switch (visit(const_cast<TMyData*>(root))) {
    case PlaceWalk::Stop: return true;
    case PlaceWalk::Skip: return false;
    case PlaceWalk::Into: break;
    }
    stack.clear();
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
        const TMyData* node = stack.back().first;
        const int i = stack.back().second;
        if (i >= node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        TMyData* child = node->GetChild(i);
        if (!child)
            continue;
        const PlaceWalk w = visit(child);
        if (w == PlaceWalk::Stop)
            return true;
        if (w == PlaceWalk::Into)
            stack.emplace_back(child, 0);
    }
    return false;
}

template <typename F> bool WalkTree(const TMyData* root, F&& visit)
{
    TWalkStack stack;
    return WalkTree(root, visit, stack);
}

// The family records of a person's "FAMS" lines that exist.
std::vector<TMyData*> FamiliesOf(const TPerson* p)
{
    std::vector<TMyData*> out;
    const int n = p->FamilyCount();
    for (int i = 0; i < n; ++i)
        if (TMyData* f = p->FindFamily(i))
            out.push_back(f);
    return out;
}

}  // namespace

bool TreeUsesPlace(const TMyData* root, const QString& value)
{
    return WalkTree(root, [&](TMyData* n) {
        return n->GetTag() == u"PLAC" && n->GetValue() == value ? PlaceWalk::Stop : PlaceWalk::Into;
    });
}

namespace {

// A "PLAC" line with exactly the value somewhere in the person's data or its
// families' data.
bool PersonUsesPlace(const TPerson* p, const QString& value)
{
    if (TreeUsesPlace(p->Data, value))
        return true;
    for (TMyData* f : FamiliesOf(p))
        if (TreeUsesPlace(f, value))
            return true;
    return false;
}

// The person a line belongs to, or else the partners of its family record.
void OwnersOfLine(TMyData* line, TPerson*& person, TPerson*& husband, TPerson*& wife)
{
    person = line->GetOwnerPerson();
    husband = wife = nullptr;
    if (person)
        return;
    const TMyData* root = line->GetRoot();
    if (root && root->GetTag() == u"FAM")
        GetPartners(root, husband, wife);
}

bool SameIgnoringCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- the place record of a name ---------------------------------------------------------------

ExactPlaceNameScope::ExactPlaceNameScope()
{
    if (g_exactDepth++ > 0 || !AllData)
        return;
    g_exactNames = new QHash<QString, QString>;
    if (TRecordList* locs = AllData->GetRecordList(kLoc))
        for (int i = 0; i < locs->Count(); ++i) {
            const QString name = locs->RecordAt(i)->GetValueByPath(u"NAME");
            if (!g_exactNames->contains(name))
                g_exactNames->insert(name, locs->IdAt(i));
        }
}

ExactPlaceNameScope::~ExactPlaceNameScope()
{
    if (--g_exactDepth > 0)
        return;
    delete g_exactNames;
    g_exactNames = nullptr;
}

QString TAllData::FindLocationId(const QString& name) const
{
    if (name.isEmpty())
        return {};
    if (g_inPlacePass || PlaceIndex.Count() > 0) {
        const int i = PlaceIndex.IndexOf(name);
        const auto* record = i >= 0 ? PlaceIndex.ObjectAs<TMyData>(i) : nullptr;
        return record ? record->GetXrefId() : QString();
    }
    if (g_exactNames)
        return g_exactNames->value(name);
    if (TRecordList* locs = GetRecordList(kLoc))
        for (int i = 0; i < locs->Count(); ++i)
            if (locs->RecordAt(i)->GetValueByPath(u"NAME") == name)
                return locs->IdAt(i);
    return {};
}

// ---- notes of a read for the load pass ----------------------------------------------------------

namespace {

const QString kPlac = QStringLiteral("PLAC"), kReli = QStringLiteral("RELI"), kOccu = QStringLiteral("OCCU"),
              kSurn = QStringLiteral("SURN"), kMarnm = QStringLiteral("_MARNM");

// What the load pass does with a line of this tag: a "_LOC" line shows
// that place records may be named; the others' values go to the place
// index or a lookup list.
enum class PassTag { Other, Loc, Place, Religion, Occupation, Surname };

// The tags are compared as texts of known length, and only when the length
// fits: this runs on every line after a read.
inline PassTag PassTagOf(const QString& tag)
{
    if (tag.size() == 4) {
        switch (tag.front().unicode()) {
        case u'_': return tag == kLoc ? PassTag::Loc : PassTag::Other;
        case u'P': return tag == kPlac ? PassTag::Place : PassTag::Other;
        case u'R': return tag == kReli ? PassTag::Religion : PassTag::Other;
        case u'O': return tag == kOccu ? PassTag::Occupation : PassTag::Other;
        case u'S': return tag == kSurn ? PassTag::Surname : PassTag::Other;
        default: return PassTag::Other;
        }
    }
    return tag.size() == 6 && tag == kMarnm ? PassTag::Surname : PassTag::Other;
}

// A noted line is one word: the address of its value with what the line is
// in the low bits, so that the pass reads neither the line nor, for a value
// it has met before, the value.  (Nor does the reader: the value's string
// is not at hand there.)  A place line with lines below it, which the pass
// may tie to a place record, is noted as the line itself.
enum NotedKind : std::uintptr_t {
    kNotedPlace,
    kNotedReligion,
    kNotedOccupation,
    kNotedSurname,
    kNotedLine = 7
};
constexpr std::uintptr_t kNotedKindBits = 7;
static_assert(alignof(QString) > kNotedKindBits && alignof(TMyData) > kNotedKindBits);

inline std::uintptr_t NotedLineOf(PassTag kind, const TMyData* line)
{
    const auto address = reinterpret_cast<std::uintptr_t>(&line->GetValue());
    switch (kind) {
    case PassTag::Place:
        if (line->ChildCount() > 0)
            return reinterpret_cast<std::uintptr_t>(line) | kNotedLine;
        return address | kNotedPlace;
    case PassTag::Religion: return address | kNotedReligion;
    case PassTag::Occupation: return address | kNotedOccupation;
    default: return address | kNotedSurname;
    }
}

inline NotedKind NotedKindOf(std::uintptr_t word) { return NotedKind(word & kNotedKindBits); }
template <typename T> inline const T* NotedAddress(std::uintptr_t word)
{
    return reinterpret_cast<const T*>(word & ~kNotedKindBits);
}

}  // namespace

TPlacePassNotes::TPlacePassNotes() = default;

TPlacePassNotes::~TPlacePassNotes()
{
    for (const Room& room : m_rooms)
        munmap(room.Base, room.Size);
}

void* TPlacePassNotes::TakeBlock(std::size_t bytes)
{
    // Address space only: what no block uses is never made present.
    constexpr std::size_t kRoomBytes = std::size_t(64) << 20;
    if (m_rooms.empty() || m_rooms.back().Size - m_rooms.back().Used < bytes) {
        const std::size_t size = std::max(kRoomBytes, bytes);
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return nullptr;
        m_rooms.push_back({static_cast<char*>(p), size, 0});
    }
    Room& room = m_rooms.back();
    void* block = room.Base + room.Used;
    room.Used += bytes;
    return block;
}

TPlacePassNotes::Writer& TPlacePassNotes::NewWriter()
{
    std::lock_guard<std::mutex> lock(m_blockLock);
    m_writers.push_back(std::make_unique<Writer>());
    m_writers.back()->m_notes = this;
    return *m_writers.back();
}

std::uintptr_t* TPlacePassNotes::NewBlock(std::uint32_t* first)
{
    std::lock_guard<std::mutex> lock(m_blockLock);
    if (m_blocks.size() >= (std::size_t(1) << (32 - kBlockBits)) - 1)
        return nullptr;
    auto* block = static_cast<std::uintptr_t*>(TakeBlock(kBlockSize * sizeof(std::uintptr_t)));
    if (!block)
        return nullptr;
    *first = std::uint32_t(m_blocks.size()) << kBlockBits;
    m_blocks.push_back(block);
    return block;
}

TPlacePassNotes::Ref TPlacePassNotes::Writer::Note(const TMyData* root)
{
    Ref ref;
    m_record.clear();
    if (!root)
        return ref;
    // Pre-order, as the pass walks.
    thread_local TWalkStack stack;
    WalkTree(
        root,
        [&](const TMyData* node) {
            const PassTag kind = PassTagOf(node->GetTag());
            if (kind == PassTag::Loc)
                ref.HasLoc = 1;
            else if (kind != PassTag::Other)
                m_record.push_back(NotedLineOf(kind, node));
            return PlaceWalk::Into;
        },
        stack);
    const auto n = std::uint32_t(m_record.size());
    if (n > kBlockSize) {
        ref.First = Ref::kNotNoted;
        return ref;
    }
    if (!m_block || m_used + n > kBlockSize) {
        m_block = m_notes->NewBlock(&m_first);
        m_used = 0;
        if (!m_block) {
            ref.First = Ref::kNotNoted;
            return ref;
        }
    }
    std::copy(m_record.begin(), m_record.end(), m_block + m_used);
    ref.First = m_first + m_used;
    ref.Count = n;
    m_used += n;
    return ref;
}

void TPlacePassNotes::Enter(std::size_t person, const TMyData* root, const Ref& ref)
{
    EnterAt(m_persons, person, root, ref);
}

void TPlacePassNotes::EnterFamily(std::size_t family, const TMyData* root, const Ref& ref)
{
    EnterAt(m_families, family, root, ref);
}

void TPlacePassNotes::EnterAt(NotesTable& table, std::size_t place, const TMyData* root, const Ref& ref)
{
    if (ref.First == Ref::kNotNoted)
        return;
    const std::size_t b = place >> kBlockBits;
    if (b >= table.size())
        table.resize(b + 1, nullptr);
    if (!table[b]) {
        // Fresh room reads as zero: nothing entered.
        std::lock_guard<std::mutex> lock(m_blockLock);
        table[b] = static_cast<RecordNotes*>(TakeBlock(kBlockSize * sizeof(RecordNotes)));
        if (!table[b])
            return;
    }
    table[b][place & (kBlockSize - 1)] = {root, ref};
}

const TPlacePassNotes::Ref* TPlacePassNotes::Find(const TPerson* person) const
{
    if (!person || person->Index < 0)
        return nullptr;
    const RecordNotes* at = At(m_persons, std::size_t(person->Index));
    // The person's place may have been used for other counting since.
    return at && at->first && at->first == person->Data ? &at->second : nullptr;
}

const TPlacePassNotes::Ref* TPlacePassNotes::FindFamily(std::size_t place, const TMyData* family) const
{
    const RecordNotes* at = At(m_families, place);
    return at && at->first && at->first == family ? &at->second : nullptr;
}

void TPlacePassNotes::PrefetchFind(const TPerson* person) const
{
    if (person && person->Index >= 0)
        if (const RecordNotes* at = At(m_persons, std::size_t(person->Index)))
            __builtin_prefetch(at);
}

void TPlacePassNotes::PrefetchFindFamily(std::size_t place) const
{
    if (const RecordNotes* at = At(m_families, place))
        __builtin_prefetch(at);
}

const TPlacePassNotes::RecordNotes* TPlacePassNotes::At(const NotesTable& table, std::size_t place)
{
    const std::size_t b = place >> kBlockBits;
    if (b >= table.size() || !table[b])
        return nullptr;
    return &table[b][place & (kBlockSize - 1)];
}

void KeepPlacePassNotes(std::unique_ptr<TPlacePassNotes> notes)
{
    g_passNotes = {std::move(notes), AllData, DataClearCount, false};
}

void UsePlacePassNotes(bool use)
{
    // Armed once: any later call gives them up.
    const bool same = g_passNotes.Data == AllData && g_passNotes.Clears == DataClearCount;
    g_passNotes.Armed = use && same && !g_passNotes.Armed && g_passNotes.Notes;
    if (!g_passNotes.Armed)
        g_passNotes.Notes.reset();
}

// ---- the load pass ------------------------------------------------------------------------------

namespace {

// The load pass first walks the person and family records on worker
// threads, a chunk of records each, and notes the lines it needs; then it
// enters them on this thread in record order, as one walk would.  The
// workers only read: a place line is tied to its record (which changes the
// data) when it is entered.

// A record whose lines are entered with these persons.
struct PassOwner {
    TPerson* Person[2]{};
};

// Eight bytes: a big file has millions of place lines, all held at once.
struct PassPlaceLine {
    std::uint32_t Owner : 31;  // in the chunk's owners
    std::uint32_t MayTie : 1;  // has sub-lines: SyncPlaceRecord may tie it (the chunk's next TieNodes node)
    int Name;                  // in the chunk's names; -1 for an empty value
};
static_assert(sizeof(PassPlaceLine) == 8);

enum PassList { kReligion, kOccupation, kSurname, kPassListCount };

struct PassChunk {
    int ListIndex = 0;  // the record type, and the records [First, End) of its list
    int First = 0;
    int End = 0;
    bool Families = false;
    bool HasLocLine = false;  // a "_LOC" line anywhere in the chunk's records
    std::vector<PassOwner> Owners;
    std::vector<QString> Names;  // the place names, each once, as first met
    // The owners' ids of each name's lines, name after name, in one block:
    // the index reads them when its fill ends and they are freed with it.
    std::vector<TKeyedPlaceId> Ids;
    std::vector<std::uint32_t> IdsStart;  // per name, where its ids start in Ids; the end last
    bool MayTie = false;  // one of the place lines may be tied
    std::vector<PassPlaceLine> Places;
    std::vector<TMyData*> TieNodes;  // the nodes of the place lines that may be tied, in order
    std::vector<QString> Values[kPassListCount];  // each once per list, as first met
};

TStringList& PassListOf(int list)
{
    switch (list) {
    case kReligion: return ReligionLookupList;
    case kOccupation: return OccupationLookupList;
    default: return SurnameLookupList;
    }
}

// Fetches the parts of a node the pass reads, its child list and tag, which
// may lie on two cache lines.
inline void PrefetchNode(const TMyData* node)
{
    if (!node)
        return;
    __builtin_prefetch(&node->Children());
    __builtin_prefetch(reinterpret_cast<const char*>(&node->GetTag()) + sizeof(QString) - 1);
}

// The lookup list of a noted line's value.
inline int ListOfNoted(NotedKind kind)
{
    return kind == kNotedReligion ? kReligion : kind == kNotedOccupation ? kOccupation : kSurname;
}

// Fetches what the pass reads of a noted line: its tag, value and child count.
inline void PrefetchNoted(const TMyData* line)
{
    __builtin_prefetch(line);
    __builtin_prefetch(reinterpret_cast<const char*>(line) + sizeof(TMyData) - 1);
}

void CollectChunk(PassChunk& chunk, const TRecordList& list, const TPlacePassNotes* notes)
{
    QHash<QString, int> names;
    std::vector<std::uint32_t> idCounts;  // per name
    // Per owner its ids: a name's ids are laid out once the chunk is walked.
    struct OwnerIds {
        TKeyedPlaceId Id[2];
        int Count = 0;
    };
    std::vector<OwnerIds> ownerIds;
    // Values read from a file share their text: a name met again is mostly
    // found by where its text lies, without hashing it (the records are not
    // changed while the walk lasts, so no text moves).
    struct Seen {
        const QChar* text = nullptr;
        qsizetype size = 0;
        int name = -1;
    };
    std::vector<Seen> seen(8192);
    auto nameOf = [&](const QString& value) {
        Seen& s = seen[(quintptr(value.constData()) >> 4) & (seen.size() - 1)];
        if (s.text == value.constData() && s.size == value.size())
            return s.name;
        auto it = names.constFind(value);
        if (it == names.cend()) {
            it = names.insert(value, int(chunk.Names.size()));
            chunk.Names.push_back(value);
            idCounts.push_back(0);
        }
        s = {value.constData(), value.size(), it.value()};
        return it.value();
    };
    QSet<QString> held[kPassListCount];
    std::vector<Seen> seenValues(1024);  // name: the list
    auto addValue = [&](int which, const QString& value) {
        Seen& s = seenValues[((quintptr(value.constData()) >> 4) + quintptr(which)) & (seenValues.size() - 1)];
        if (s.text == value.constData() && s.size == value.size() && s.name == which && !value.isNull())
            return;
        if (!held[which].contains(value)) {
            held[which].insert(value);
            chunk.Values[which].push_back(value);
        }
        s = {value.constData(), value.size(), which};
    };
    // A noted line gives where its value's string lies, which a value shared
    // by many lines has once: met again there, the value is not read at all.
    struct SeenAt {
        const QString* value = nullptr;
        int name = -1;
    };
    std::vector<SeenAt> seenAt(8192);
    const auto seenSlot = [&](const QString* value) -> SeenAt& {
        return seenAt[(quintptr(value) >> 4) & (seenAt.size() - 1)];
    };
    auto nameAt = [&](const QString* value) {  // -1 for an empty value
        SeenAt& s = seenSlot(value);
        if (s.value != value)
            s = {value, value->isEmpty() ? -1 : nameOf(*value)};
        return s.name;
    };
    std::vector<SeenAt> seenValuesAt(1024);  // name: the list
    const auto seenValueSlot = [&](int which, const QString* value) -> SeenAt& {
        return seenValuesAt[((quintptr(value) >> 4) + quintptr(which)) & (seenValuesAt.size() - 1)];
    };
    auto addValueAt = [&](int which, const QString* value) {
        SeenAt& s = seenValueSlot(which, value);
        if (s.value == value && s.name == which)
            return;
        addValue(which, *value);
        s = {value, which};
    };
    // Asks for what the noted lines read: the line itself where it is
    // noted, and a value not met before.
    const auto prefetchNotedLines = [&](const TPlacePassNotes::Ref* noted) {
        if (!noted)
            return;
        for (std::uint32_t at = noted->First, end = at + noted->Count; at < end; ++at) {
            const std::uintptr_t word = notes->Line(at);
            const auto* value = NotedAddress<QString>(word);
            switch (NotedKindOf(word)) {
            case kNotedLine: PrefetchNoted(NotedAddress<TMyData>(word)); break;
            case kNotedPlace:
                if (seenSlot(value).value != value)
                    __builtin_prefetch(value);
                break;
            default:
                if (seenValueSlot(ListOfNoted(NotedKindOf(word)), value).value != value)
                    __builtin_prefetch(value);
                break;
            }
        }
    };
    const auto prefetchNotedWords = [&](const TPlacePassNotes::Ref* noted) {
        if (noted && noted->Count > 0)
            __builtin_prefetch(notes->LineAddress(noted->First));
    };
    std::vector<std::pair<const TMyData*, int>> stack;
    // One record lies far from the next in memory (a file lists persons by
    // name, the list orders them by id): what a record's walk reads first
    // is asked for some records ahead, a step further along each time, so
    // that the walk does not wait for every record in turn.
    std::vector<TPerson*> persons;
    std::vector<TMyData*> records;
    for (int j = chunk.First; j < chunk.End; ++j) {
        if (chunk.Families)
            records.push_back(list.RecordAt(j));
        else
            persons.push_back(list.PersonAt(j));
    }
    const auto rootAt = [&](std::size_t k) -> const TMyData* {
        if (chunk.Families)
            return records[k];
        return persons[k] ? persons[k]->Data : nullptr;
    };
    const std::size_t count = std::size_t(chunk.End - chunk.First);
    // At most one owner a record: grown instead, they would be copied over
    // and over.
    ownerIds.reserve(count);
    chunk.Owners.reserve(count);
    for (int j = chunk.First; j < chunk.End; ++j) {
        const std::size_t k = std::size_t(j - chunk.First);
        if (k + 12 < count && !chunk.Families && persons[k + 12]) {
            __builtin_prefetch(&persons[k + 12]->Data);
            __builtin_prefetch(&persons[k + 12]->XrefId);
        }
        if (notes && chunk.Families) {
            // The family's noted lines as a person's below; its partners are
            // found from its first lines (GetPartners): the record's child
            // list, the partner lines and the partners are asked for in turn.
            if (k + 8 < count) {
                notes->PrefetchFindFamily(std::size_t(j) + 8);
                PrefetchNode(records[k + 8]);
            }
            if (k + 6 < count && records[k + 6] && records[k + 6]->ChildCount() > 0)
                __builtin_prefetch(records[k + 6]->Children().data());
            if (k + 4 < count && records[k + 4]) {
                const TMyData* ahead = records[k + 4];
                for (std::size_t c = 0, n = std::min<std::size_t>(ahead->Children().size(), 2); c < n; ++c)
                    PrefetchNode(ahead->Children()[c].Node.get());
                prefetchNotedWords(notes->FindFamily(std::size_t(j) + 4, ahead));
            }
            if (k + 2 < count && records[k + 2]) {
                const TMyData* ahead = records[k + 2];
                for (std::size_t c = 0, n = std::min<std::size_t>(ahead->Children().size(), 2); c < n; ++c)
                    if (const TMyData* line = ahead->Children()[c].Node.get())
                        if (const TPerson* partner = line->GetLinkedCache())
                            __builtin_prefetch(&partner->XrefId);
                prefetchNotedLines(notes->FindFamily(std::size_t(j) + 2, ahead));
            }
        } else if (notes) {
            // Only the lines noted while the file was read are read here:
            // they, their values and the person's id are asked for a few
            // persons ahead.
            if (k + 8 < count && persons[k + 8])
                notes->PrefetchFind(persons[k + 8]);
            if (k + 6 < count && persons[k + 6])
                __builtin_prefetch(persons[k + 6]->XrefId.constData());
            if (k + 4 < count)
                prefetchNotedWords(notes->Find(persons[k + 4]));
            if (k + 2 < count)
                prefetchNotedLines(notes->Find(persons[k + 2]));
        } else {
            if (k + 8 < count)
                PrefetchNode(rootAt(k + 8));
            if (k + 4 < count)
                if (const TMyData* ahead = rootAt(k + 4); ahead && ahead->ChildCount() > 0) {
                    const char* lines = reinterpret_cast<const char*>(ahead->Children().data());
                    for (int at = 0; at < ahead->ChildCount() * int(sizeof(TMyData::Entry)); at += 64)
                        __builtin_prefetch(lines + at);
                }
            if (k + 2 < count)
                if (const TMyData* ahead = rootAt(k + 2))
                    for (const TMyData::Entry& e : ahead->Children())
                        PrefetchNode(e.Node.get());
        }
        TMyData* root = nullptr;
        PassOwner owner{{nullptr, nullptr}};
        bool collect = false;
        if (!chunk.Families) {
            TPerson* p = persons[k];
            root = p ? p->Data : list.RecordAt(j);
            owner.Person[0] = p;
            collect = p != nullptr;
        } else {
            root = records[k];
            if (root && !root->GetXrefId().isEmpty()) {
                GetPartners(root, owner.Person[0], owner.Person[1]);
                collect = true;
            }
        }
        if (!root)
            continue;
        const int ownerIndex = int(chunk.Owners.size());
        int idCount = 0;
        if (collect) {
            OwnerIds& ids = ownerIds.emplace_back();
            for (TPerson* p : owner.Person)
                if (p && !p->XrefId.isEmpty())
                    ids.Id[ids.Count++] = {TPlaceIdKey::Of(p->XrefId), &p->XrefId};
            // A family without partners (siblings of unknown parents) uses its
            // places itself: without its id they would count as unused.
            if (chunk.Families && ids.Count == 0)
                ids.Id[ids.Count++] = {TPlaceIdKey::Of(root->GetXrefId()), &root->GetXrefId()};
            idCount = ids.Count;
            chunk.Owners.push_back(owner);
        }
        // A place line with its name (-1: none), and the line when it may
        // be tied to a place record.
        auto takePlace = [&](int name, const TMyData* tie) {
            if (name >= 0)
                idCounts[size_t(name)] += std::uint32_t(idCount);
            chunk.MayTie = chunk.MayTie || tie;
            chunk.Places.push_back({std::uint32_t(ownerIndex), tie ? 1u : 0u, name});
            if (tie)
                chunk.TieNodes.push_back(const_cast<TMyData*>(tie));
        };
        // A line the pass reads (PassTagOf).
        auto visit = [&](const TMyData* node) {
            const PassTag kind = PassTagOf(node->GetTag());
            if (kind == PassTag::Loc) {
                chunk.HasLocLine = true;
            } else if (!collect || kind == PassTag::Other) {
            } else if (kind == PassTag::Place) {
                const QString& value = node->GetValue();
                takePlace(value.isEmpty() ? -1 : nameOf(value), node->ChildCount() > 0 ? node : nullptr);
            } else {
                addValue(kind == PassTag::Religion ? kReligion : kind == PassTag::Occupation ? kOccupation : kSurname,
                         node->GetValue());
            }
        };
        const TPlacePassNotes::Ref* noted = nullptr;
        if (notes)
            noted = chunk.Families ? notes->FindFamily(std::size_t(j), root) : notes->Find(owner.Person[0]);
        if (noted) {
            if (noted->HasLoc)
                chunk.HasLocLine = true;
            for (std::uint32_t at = noted->First, end = at + noted->Count; collect && at < end; ++at) {
                const std::uintptr_t word = notes->Line(at);
                switch (const NotedKind kind = NotedKindOf(word)) {
                case kNotedLine: visit(NotedAddress<TMyData>(word)); break;
                case kNotedPlace: takePlace(nameAt(NotedAddress<QString>(word)), nullptr); break;
                default: addValueAt(ListOfNoted(kind), NotedAddress<QString>(word)); break;
                }
            }
            continue;
        }
        // Pre-order, as CollectRecordValues walks.
        stack.clear();
        stack.emplace_back(root, -1);
        while (!stack.empty()) {
            auto& [node, i] = stack.back();
            const TMyData::ChildList& children = node->Children();
            if (i < 0) {
                i = 0;
                // The children are far apart in memory: all are fetched at
                // once, the parts the walk reads (child list, tag) each.
                for (size_t c = 0, n = std::min<size_t>(children.size(), 16); c < n; ++c)
                    PrefetchNode(children[c].Node.get());
                visit(node);
                continue;
            }
            if (size_t(i) >= children.size()) {
                stack.pop_back();
                continue;
            }
            const TMyData* child = children[size_t(i++)].Node.get();
            // The next sibling's child list comes in while this child is walked.
            if (size_t(i) < children.size())
                if (const TMyData* next = children[size_t(i)].Node.get(); next && next->ChildCount() > 0)
                    __builtin_prefetch(next->Children().data());
            if (child)
                stack.emplace_back(child, -1);
        }
    }
    // Each name's ids in the order of its lines, as they were met.
    chunk.IdsStart.resize(idCounts.size() + 1);
    std::uint32_t start = 0;
    for (size_t name = 0; name < idCounts.size(); ++name) {
        chunk.IdsStart[name] = start;
        const std::uint32_t count = idCounts[name];
        idCounts[name] = start;  // from here on: where the name's next id goes
        start += count;
    }
    chunk.IdsStart.back() = start;
    chunk.Ids.resize(start);
    for (const PassPlaceLine& line : chunk.Places)
        if (line.Name >= 0) {
            const OwnerIds& ids = ownerIds[line.Owner];
            std::copy(ids.Id, ids.Id + ids.Count, chunk.Ids.begin() + idCounts[size_t(line.Name)]);
            idCounts[size_t(line.Name)] += std::uint32_t(ids.Count);
        }
    // Every chunk's lines are held until the last chunk is entered: room left
    // by growing would add up over millions of place lines.
    chunk.Places.shrink_to_fit();
    chunk.TieNodes.shrink_to_fit();
}

}  // namespace

int SetPlacePassChunkMinimum(int records)
{
    return std::exchange(g_placePassChunkMinimum, std::max(1, records));
}

void TAllData::RebuildPlaceLinks(bool showProgress)
{
    // Notes are good for one pass only, right after their read.
    std::unique_ptr<TPlacePassNotes> notes;
    if (std::exchange(g_passNotes.Armed, false))
        notes = std::move(g_passNotes.Notes);
    PlaceIndexBulkScope bulk;
    qint64 total = 0;
    for (int t = 0; t < RecordTypeCount(); ++t)
        total += RecordListAt(t)->Count();
    if (showProgress)
        Ui().ProgressSetTotal(total);

    // The index of place records by name, letter case ignored; among equal
    // names the first in id order is found.
    PlaceIndex.Clear();
    PlaceIndex.SetSorted(false);
    PlaceIndex.SetDuplicates(dupAccept);
    if (TRecordList* locs = GetRecordList(kLoc))
        for (int i = 0; i < locs->Count(); ++i)
            PlaceIndex.AddObject(locs->RecordAt(i)->GetValueByPath(u"NAME"), locs->RecordAt(i));
    PlaceIndex.SetSorted(true);

    struct PassGuard {
        TStringList& index;
        ~PassGuard()
        {
            g_inPlacePass = false;
            g_placeLinksPossible = true;
            index.Clear();
            index.SetSorted(false);
            index.SetDuplicates(dupIgnore);
        }
    } guard{PlaceIndex};
    g_inPlacePass = true;
    g_lastPlaceNumber = 0;
    ++g_memoGeneration;

    // The person and family lists in their order, cut into chunks.  The
    // first look at each list puts it in order, so that the workers only read.
    std::vector<PassChunk> chunks;
    qint64 records = 0;
    for (int t = 0; t < RecordTypeCount(); ++t) {
        const QString& type = RecordTypeAt(t);
        if (type == u"INDI" || type == u"FAM")
            records += RecordListAt(t)->Count();
    }
    const int chunkSize =
        int(std::max<qint64>(g_placePassChunkMinimum, records / (qint64(JobThreadCount()) * 4) + 1));
    for (int t = 0; t < RecordTypeCount(); ++t) {
        const QString& type = RecordTypeAt(t);
        if (type != u"INDI" && type != u"FAM")
            continue;
        const TRecordList* list = RecordListAt(t);
        const int n = list->Count();
        if (n > 0)
            (void)list->RecordAt(n - 1);
        for (int first = 0; first < n; first += chunkSize) {
            PassChunk chunk;
            chunk.ListIndex = t;
            chunk.First = first;
            chunk.End = std::min(n, first + chunkSize);
            chunk.Families = type == u"FAM";
            chunks.push_back(std::move(chunk));
        }
    }
    // A family also looks up its partners: the heavier family chunks go
    // first, so that no thread is left with one at the end while the others
    // wait.
    std::vector<size_t> order(chunks.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_partition(order.begin(), order.end(), [&](size_t c) { return chunks[c].Families; });
    RunJobs(int(chunks.size()), [&](int i) {
        PassChunk& chunk = chunks[order[size_t(i)]];
        CollectChunk(chunk, *RecordListAt(chunk.ListIndex), notes.get());
    });
    notes.reset();  // its room serves what follows

    // Files of other programs have no "_LOC" lines: no person's lines then
    // need a look for the place record of a name.
    g_placeLinksPossible = std::any_of(chunks.begin(), chunks.end(), [](const PassChunk& c) { return c.HasLocLine; });

    for (PassChunk& chunk : chunks) {
        // As AddPlaceReferencePair for each line.  An entry's ids are only
        // read when the fill ends: each name's ids go in when it is first met.
        std::vector<TOrteBackList*> entries(chunk.Names.size(), nullptr);
        // The fill holds the ids before any entry points at them, so that
        // they outlive it also when entering stops half-way.
        const std::span<const TKeyedPlaceId> ids(chunk.Ids);
        KeepPlaceIdsForBulkFill(std::move(chunk.Ids));
        auto enter = [&](int name) {
            bool created = false;
            TOrteBackList* entry = EnsurePlaceEntry(chunk.Names[size_t(name)], &created);
            entry->AddIds(ids.subspan(
                chunk.IdsStart[size_t(name)], chunk.IdsStart[size_t(name) + 1] - chunk.IdsStart[size_t(name)]));
            entries[size_t(name)] = entry;
            return created;
        };
        if (!chunk.MayTie && !g_placeLinksPossible) {
            // Nothing here changes the data and no person's lines name a
            // place record: a name's entry only takes the record of its name,
            // when it is made.
            for (int name = 0; name < int(chunk.Names.size()); ++name)
                if (enter(name)) {
                    const QString loc = FindLocationId(chunk.Names[size_t(name)]);
                    if (!loc.isEmpty())
                        entries[size_t(name)]->LocId = loc;
                }
        } else {
            size_t tie = 0;
            for (const PassPlaceLine& line : chunk.Places) {
                if (line.Name >= 0) {
                    const QString& name = chunk.Names[size_t(line.Name)];
                    QString loc;
                    if (!entries[size_t(line.Name)] && enter(line.Name))
                        loc = FindLocationId(name);
                    for (TPerson* p : chunk.Owners[size_t(line.Owner)].Person)
                        if (p && loc.isEmpty())
                            loc = p->FindPlaceLocId(name);
                    if (!loc.isEmpty())
                        entries[size_t(line.Name)]->LocId = loc;
                }
                if (line.MayTie)
                    SyncPlaceRecord(chunk.TieNodes[tie++]);
            }
        }
        for (int l = 0; l < kPassListCount; ++l)
            for (const QString& value : chunk.Values[l])
                AddLookupValue(PassListOf(l), value);
        if (showProgress)
            Ui().ProgressStepBy(chunk.End - chunk.First);
        chunk = PassChunk();
    }
}

void CollectRecordValues(TMyData* node, TPerson* first, TPerson* second)
{
    WalkTree(node, [&](TMyData* n) {
        switch (PassTagOf(n->GetTag())) {
        case PassTag::Place:
            AddPlaceReferencePair(n->GetValue(), first, second);
            SyncPlaceRecord(n);
            break;
        case PassTag::Religion: AddLookupValue(ReligionLookupList, n->GetValue()); break;
        case PassTag::Occupation: AddLookupValue(OccupationLookupList, n->GetValue()); break;
        case PassTag::Surname: AddLookupValue(SurnameLookupList, n->GetValue()); break;
        default: break;
        }
        return PlaceWalk::Into;
    });
}

void SyncPlaceRecord(TMyData* line)
{
    if (!line || !AllData || line->ChildCount() == 0 || line->HasPathThroughLinks(kLoc))
        return;
    const QString note = line->GetValueByPath(u"NOTE");
    const QString latitude = line->GetValueByPath(u"MAP.LATI");
    const QString longitude = line->GetValueByPath(u"MAP.LONG");
    // A place without a name gets no record: there would be one per line.
    if ((note.isEmpty() && latitude.isEmpty() && longitude.isEmpty()) || line->GetValue().isEmpty())
        return;
    const QString& name = line->GetValue();
    QString id = AllData->FindLocationId(name);
    TMyData* record = nullptr;
    if (id.isEmpty()) {
        record = NewPlaceRecord();
        if (!record)
            return;
        id = record->GetXrefId();
        record->SetValueByPath(u"NAME", name);
        // Later lines of the name find this record instead of making another.
        if (g_inPlacePass)
            AllData->PlaceIndex.AddObject(name, record);
        if (g_exactNames && !g_exactNames->contains(name))
            g_exactNames->insert(name, id);
    } else {
        record = AllData->GetRecord(kLoc, id);
    }
    line->AddChildByPath(kLoc, id);
    ++g_memoGeneration;
    g_placeLinksPossible = true;
    if (!record)
        return;
    if (!note.isEmpty() && record->GetValueByPath(u"NOTE").isEmpty())
        record->SetValueByPath(u"NOTE", note);
    if ((!latitude.isEmpty() || !longitude.isEmpty()) && !record->HasPathThroughLinks(u"MAP.LATI")
        && !record->HasPathThroughLinks(u"MAP.LONG")) {
        record->SetValueByPath(u"MAP.LATI", latitude);
        record->SetValueByPath(u"MAP.LONG", longitude);
    }
}

// ---- a changed place value ------------------------------------------------------------------------

void PlaceValueChanged(TMyData* line, const QString& oldValue, const QString& newValue)
{
    if (PlaceSyncSuspended || !line)
        return;
    if (TMyData* parent = line->GetParent(); parent && parent->GetTag() == u"RESI" && !parent->GetValue().isEmpty())
        parent->SetValue(QString());

    TPerson* person = nullptr;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    OwnersOfLine(line, person, husband, wife);
    // A family without partners is entered under its own id.
    const TMyData* family = nullptr;
    if (!person && !husband && !wife)
        if (const TMyData* root = line->GetRoot(); root && root->GetTag() == u"FAM" && !root->GetXrefId().isEmpty())
            family = root;

    if (!oldValue.isEmpty()) {
        if (TOrteBackList* entry = FindPlaceEntry(oldValue)) {
            for (TPerson* p : {person, husband, wife})
                if (p && !PersonUsesPlace(p, oldValue))
                    entry->RemoveId(p->XrefId);
            if (family && !TreeUsesPlace(family, oldValue))
                entry->RemoveId(family->GetXrefId());
            if (entry->IsEmpty() && entry->LocId.isEmpty())
                DeletePlaceEntry(entry);
        } else if (const int i = IndexOfPlaceEntry(oldValue); i >= 0) {
            PlaceLookupList.Delete(i);  // an entry without its list
        }
    }

    // A change of letter case only names the same place: the line keeps its
    // own link and coordinates.
    const bool caseOnly = oldValue != newValue && SameIgnoringCase(oldValue, newValue);
    if (oldValue != newValue && !caseOnly) {
        line->DeleteByPath(kLoc);
        line->DeleteByPath(u"MAP");
    }

    if (newValue.isEmpty())
        return;
    TOrteBackList* entry = EnsurePlaceEntry(newValue);
    for (TPerson* p : {person, husband, wife})
        if (p)
            entry->AddId(p->XrefId);
    if (family)
        entry->AddId(family->GetXrefId());
    if (entry->LocId.isEmpty() || (caseOnly && line->GetValueByPath(kLoc) == entry->LocId))
        return;
    line->SetValueByPath(kLoc, entry->LocId);
    line->DeleteByPath(u"MAP");
    if (const TMyData* record = AllData ? AllData->GetRecord(kLoc, entry->LocId) : nullptr) {
        if (record->HasPathThroughLinks(u"MAP.LATI"))
            line->SetValueByPath(u"MAP.LATI", record->GetValueByPath(u"MAP.LATI"));
        if (record->HasPathThroughLinks(u"MAP.LONG"))
            line->SetValueByPath(u"MAP.LONG", record->GetValueByPath(u"MAP.LONG"));
    }
}

// ---- walks on place lines and links -------------------------------------------------------------------

namespace {

// Visits the "PLAC" lines of the subtree in pre-order; a "FAMS" line's
// family record is visited where the line stands, before the lines below and
// after it, each family once (a record that names itself cannot loop).
// Stops when the visitor returns true.  Frames: (node, -1) visits the node
// itself, (node, i) its i-th child next.
template <typename F> void VisitPlaceLinesWithFamilies(const TMyData* node, F&& visit)
{
    QSet<const TMyData*> families;
    std::vector<std::pair<const TMyData*, int>> stack;
    if (node)
        stack.emplace_back(node, -1);
    while (!stack.empty()) {
        const auto [n, i] = stack.back();
        if (i < 0) {
            stack.back().second = 0;
            const QString& tag = n->GetTag();
            if (tag == u"PLAC") {
                if (visit(n))
                    return;
            } else if (tag == u"FAMS" && AllData) {
                const TMyData* f = AllData->GetRecord(QStringLiteral("FAM"), n->GetValue());
                if (f && !families.contains(f)) {
                    families.insert(f);
                    stack.emplace_back(f, -1);
                }
            }
            continue;
        }
        if (i >= n->ChildCount()) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        if (const TMyData* child = n->GetChild(i))
            stack.emplace_back(child, -1);
    }
}

// FindPlaceLocId for a person during the load pass, from its memo.

QString MemoFindPlaceLocId(const TPerson* p, const QString& name)
{
    if (!g_placeLinksPossible)
        return {};
    for (const LocMemo& m : g_memo)
        if (m.person == p && m.generation == g_memoGeneration)
            return m.firstLoc.value(name);
    LocMemo& m = g_memo[g_memoNext];
    g_memoNext ^= 1;
    m.person = p;
    m.generation = g_memoGeneration;
    m.firstLoc.clear();
    VisitPlaceLinesWithFamilies(p->Data, [&](const TMyData* plac) {
        const QString loc = plac->GetValueByPath(kLoc);
        if (!loc.isEmpty() && !m.firstLoc.contains(plac->GetValue()))
            m.firstLoc.insert(plac->GetValue(), loc);
        return false;
    });
    return m.firstLoc.value(name);
}

}  // namespace

QString FindPlaceLocId(const TMyData* node, const QString& name)
{
    QString found;
    VisitPlaceLinesWithFamilies(node, [&](const TMyData* plac) {
        if (plac->GetValue() != name)
            return false;
        found = plac->GetValueByPath(kLoc);
        return !found.isEmpty();
    });
    return found;
}

bool HasNoPlace(const TMyData* node)
{
    return !WalkTree(node, [](TMyData* n) {
        return n->GetTag() == u"PLAC" && !n->GetValue().isEmpty() ? PlaceWalk::Stop : PlaceWalk::Into;
    });
}

bool HasPlaceMatchingFilter(const TMyData* node)
{
    const auto matches = PlaceIndexHooks.MatchesFilterText;
    if (!matches)
        return false;
    return WalkTree(node, [&](TMyData* n) {
        return n->GetTag() == u"PLAC" && matches(n->GetValue()) ? PlaceWalk::Stop : PlaceWalk::Into;
    });
}

void RemovePlaceReferences(const TMyData* node, const QString& id)
{
    WalkTree(node, [&](TMyData* n) {
        if (n->GetTag() == u"PLAC")
            RemovePlaceReference(n->GetValue(), id);
        return PlaceWalk::Into;
    });
}

void DeleteLinksToIds(TMyData* node, const TStringList& ids)
{
    if (!node || ids.IsEmpty())
        return;
    QSet<QString> folded;
    folded.reserve(ids.Count());
    for (int i = 0; i < ids.Count(); ++i)
        folded.insert(coretext::FoldedKey(ids.Get(i)));
    if (node->GetParent() && coretext::IsXref(node->GetValue())
        && folded.contains(coretext::FoldedKey(node->GetValue()))) {
        delete node;
        return;
    }
    wzk::DeleteLinksToIds(node, folded);
}

// ---- notes of place records ------------------------------------------------------------------------------

void TAllData::MergeLinkedPlaceNotes()
{
    TRecordList* locs = GetRecordList(kLoc);
    if (!locs)
        return;
    // How many "NOTE" lines of all records hold each xref as their value;
    // counted once, on first need, and kept in step with the changes below.
    QHash<QString, int>* refs = nullptr;
    auto countRefs = [&] {
        refs = new QHash<QString, int>;
        for (int t = 0; t < RecordTypeCount(); ++t) {
            TRecordList* list = RecordListAt(t);
            for (int j = 0; j < list->Count(); ++j)
                WalkTree(list->RecordAt(j), [&](TMyData* n) {
                    if (n->GetTag() == u"NOTE" && coretext::IsXref(n->GetValue()))
                        ++(*refs)[n->GetValue()];
                    return PlaceWalk::Into;
                });
        }
    };
    auto setNote = [&](TMyData* line, const QString& text) {
        if (refs) {
            if (coretext::IsXref(line->GetValue()))
                --(*refs)[line->GetValue()];
            if (coretext::IsXref(text))
                ++(*refs)[text];
        }
        line->SetValue(text);
    };

    std::vector<TMyData*> records;
    for (int i = 0; i < locs->Count(); ++i)
        records.push_back(locs->RecordAt(i));
    for (TMyData* record : records)
        for (int c = record->ChildCount() - 1; c >= 0; --c) {
            TMyData* line = record->GetChild(c);
            if (!line || line->GetTag() != u"NOTE")
                continue;
            QString text = line->GetValue();
            for (int k = CountLines(text); k >= 1; --k) {
                const QString xref = GetLine(text, k);
                if (!coretext::IsXref(xref))
                    continue;
                TMyData* note = GetRecord(QStringLiteral("NOTE"), xref);
                if (!note)
                    continue;
                if (!refs)
                    countRefs();
                text = ReplaceAllText(text, xref, note->GetValue());
                setNote(line, text);
                if (refs->value(xref) <= 0 && note != record) {
                    WalkTree(note, [&](TMyData* n) {
                        if (n->GetTag() == u"NOTE" && coretext::IsXref(n->GetValue()))
                            --(*refs)[n->GetValue()];
                        return PlaceWalk::Into;
                    });
                    delete note;
                }
            }
            setNote(line, text);
        }
    delete refs;
}

// ---- the person's forms ------------------------------------------------------------------------------------

QString TPerson::FindPlaceLocId(const QString& name) const
{
    return g_inPlacePass ? MemoFindPlaceLocId(this, name) : wzk::FindPlaceLocId(Data, name);
}

bool TPerson::HasNoPlace() const
{
    if (!wzk::HasNoPlace(Data))
        return false;
    for (TMyData* f : FamiliesOf(this))
        if (!wzk::HasNoPlace(f))
            return false;
    return true;
}

bool TPerson::HasPlaceMatchingFilter() const
{
    if (wzk::HasPlaceMatchingFilter(Data))
        return true;
    for (TMyData* f : FamiliesOf(this))
        if (wzk::HasPlaceMatchingFilter(f))
            return true;
    return false;
}

// ---- hooks -----------------------------------------------------------------------------------------------------

void InstallPlaceHooks()
{
    CoreHooks.PlaceValueChanged = &PlaceValueChanged;
    PersonHooks.AddPlaceReference = [](const QString& place, TPerson* person) {
        if (!PlaceSyncSuspended)
            AddPlaceReference(place, person);
    };
    PersonHooks.FindPlaceLocationId = [](const QString& place, QString& locationId) {
        if (PlaceSyncSuspended)
            return false;
        const TOrteBackList* entry = FindPlaceEntry(place);
        if (!entry)
            return false;
        locationId = entry->LocId;
        return true;
    };
    PersonHooks.RemovePlaceReferences = [](TMyData* root, TPerson* person) {
        if (person)
            RemovePlaceReferences(root, person->XrefId);
    };
}

namespace {
const bool kPlaceHooksInstalled = (InstallPlaceHooks(), true);
}

}  // namespace wzk
