#include "core/MyData.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

#include "base/SharedTexts.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/LineCursors.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace wzk {

using coretext::IsXref;
using coretext::SameTextLocale;

// ---------------------------------------------------------------- tags

namespace {

using InternedTag = TInternedTag;
// TTagText::FoldCode reads the code beside the text it points at.
static_assert(std::is_standard_layout_v<InternedTag> && offsetof(InternedTag, Text) == 0);

bool IsFreePersonLinkTag(QStringView tag)
{
    return tag == u"ASSO" || tag == u"_ASSO" || tag == u"_WTN" || tag == u"ALIA" || tag == u"_SHAR";
}

// Every live line with a free person-link tag, by its value with letter
// case folded.  Made once and never freed: nodes may die after static
// objects at exit.
struct FreeLinkRegistry {
    std::mutex Lock;
    std::unordered_multimap<QString, TMyData*> ByValue;
};

FreeLinkRegistry& FreeLinks()
{
    static auto* registry = new FreeLinkRegistry;
    return *registry;
}

QString FreeLinkKey(const QString& value) { return value.toCaseFolded(); }

void EraseFreeLink(FreeLinkRegistry& r, const QString& value, TMyData* line)
{
    auto [it, end] = r.ByValue.equal_range(FreeLinkKey(value));
    for (; it != end; ++it)
        if (it->second == line) {
            r.ByValue.erase(it);
            return;
        }
}

int KindOf(QStringView tag)
{
    switch (tag.size()) {
    case 3:
        if (tag == u"SEX") return vkSex;
        if (tag == u"WWW") return vkWeb;
        if (tag == u"URL") return vkWeb;
        break;
    case 4:
        if (tag == u"FILE") return vkFile;
        if (tag == u"SURN") return vkSurname;
        if (tag == u"PLAC") return vkPlace;
        if (tag == u"RELI") return vkReligion;
        if (tag == u"OCCU") return vkOccupation;
        if (tag == u"QUAY") return vkQuality;
        if (tag == u"ASSO" || tag == u"_WTN" || tag == u"HUSB" || tag == u"WIFE" || tag == u"CHIL")
            return vkPersonLink;
        if (tag == u"SOUR" || tag == u"NOTE" || tag == u"REPO") return vkRecordLink;
        if (tag == u"OBJE") return vkMedia;
        break;
    case 5:
        if (tag == u"EMAIL") return vkEmail;
        break;
    default:
        break;
    }
    return vkText;
}

// The shared tag texts, one copy of each for the whole program: nodes and
// child entries point at them, on any thread, as long as the data lives.
// Never freed (nodes may die after static objects at exit); a file brings a
// few dozen tags.
struct SharedTagStore {
    std::mutex Lock;
    std::deque<InternedTag> Tags;
    std::unordered_map<std::u16string_view, const InternedTag*> ByText;
};

SharedTagStore& SharedTags()
{
    static auto* store = new SharedTagStore;
    return *store;
}

inline std::u16string_view ViewOf(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// The lookups of one thread, so that a line costs no lock: the views point
// into the shared texts, which never move.
struct TagTable {
    std::unordered_map<std::u16string_view, const InternedTag*> byText;
    // The tags found last, by a cheap hash: a file uses a few dozen tags over
    // and over, and a hit here spares the map's hashing and its chains.
    std::array<const InternedTag*, 256> recent{};
};

TagTable& Tags()
{
    thread_local TagTable table;
    return table;
}

const InternedTag& Intern(QStringView tag)
{
    TagTable& table = Tags();
    const char16_t* units = reinterpret_cast<const char16_t*>(tag.utf16());
    const size_t n = size_t(tag.size());
    size_t h = n;
    for (size_t i = 0; i < n; ++i)
        h = h * 31 + units[i];
    const InternedTag*& recent = table.recent[(h ^ (h >> 8)) & (table.recent.size() - 1)];
    if (recent && size_t(recent->Text.size()) == n &&
        (n == 0 || std::memcmp(recent->Text.utf16(), units, n * sizeof(char16_t)) == 0))
        return *recent;
    const std::u16string_view key(units, n);
    if (auto it = table.byText.find(key); it != table.byText.end()) {
        recent = it->second;
        return *it->second;
    }
    SharedTagStore& store = SharedTags();
    const InternedTag* stored = nullptr;
    {
        std::lock_guard<std::mutex> lock(store.Lock);
        if (auto it = store.ByText.find(key); it != store.ByText.end()) {
            stored = it->second;
        } else {
            store.Tags.push_back(InternedTag{tag.toString(), TagFoldCode(tag), KindOf(tag), IsFreePersonLinkTag(tag)});
            stored = &store.Tags.back();
            store.ByText.emplace(ViewOf(stored->Text), stored);
        }
    }
    table.byText.emplace(ViewOf(stored->Text), stored);
    recent = stored;
    return *stored;
}

const QString* EmptyTag()
{
    static const QString* const empty = &Intern(QStringView()).Text;
    return empty;
}

inline bool IsContinuation(QStringView step) { return step == u"CONC" || step == u"CONT"; }

// One step of a path: the text before the first "." and the text after it.
struct Step {
    QStringView Tag;
    QStringView Rest;
    bool HasDot = false;
};

inline Step SplitStep(QStringView path)
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0)
        return Step{path, QStringView(), false};
    return Step{path.first(dot), path.sliced(dot + 1), true};
}

// An occurrence number of a numbered path; false when the step is no integer.
bool ReadOccurrence(QStringView step, qint64* n)
{
    bool ok = false;
    const qint64 value = step.trimmed().toLongLong(&ok);
    if (ok)
        *n = value;
    return ok;
}

}  // namespace

int ValueKindForTag(QStringView tag) { return KindOf(tag); }

bool TTagMatch::matchesByLocale(const QString& text) const { return SameTextLocale(text, tag_); }

std::vector<TMyData*> FreePersonLinkLinesNaming(const QString& id)
{
    FreeLinkRegistry& r = FreeLinks();
    std::vector<TMyData*> lines;
    std::lock_guard<std::mutex> guard(r.Lock);
    auto [it, end] = r.ByValue.equal_range(FreeLinkKey(id));
    for (; it != end; ++it)
        lines.push_back(it->second);
    return lines;
}

void TMyData::setFreeLink(bool on)
{
    if (InFreeLinks == on)
        return;
    InFreeLinks = on;
    FreeLinkRegistry& r = FreeLinks();
    std::lock_guard<std::mutex> guard(r.Lock);
    if (on)
        r.ByValue.emplace(FreeLinkKey(GetValue()), this);
    else
        EraseFreeLink(r, GetValue(), this);
}

void TMyData::assignValue(const QString& value, const QString* shared)
{
    linecursor::DataChanged();  // a family line's value names its family
    if (!InFreeLinks) {
        setValueBits(value, shared);
        return;
    }
    FreeLinkRegistry& r = FreeLinks();
    std::lock_guard<std::mutex> guard(r.Lock);
    EraseFreeLink(r, GetValue(), this);
    setValueBits(value, shared);
    r.ByValue.emplace(FreeLinkKey(GetValue()), this);
}

QString InternTag(QStringView tag) { return Intern(tag).Text; }

const TInternedTag& SharedTag(QStringView tag) { return Intern(tag); }

void ClearInternedTags()
{
    // Only this thread's lookups: the texts stay for the nodes still alive.
    TagTable& table = Tags();
    table.recent.fill(nullptr);
    table.byText.clear();
}

TTagText::TTagText() : text_(EmptyTag()) {}

// ---------------------------------------------------------------- node pool

namespace {

constexpr std::size_t kBlockBytes = std::size_t(2) << 20;

// A block for nodes, on huge pages where the system offers them: a big file
// makes millions of nodes, and every fresh small page costs a fault.  With
// populate, the pages are made present now (the system clears each first).
void* MakeNodeBlock(bool populate)
{
    void* mem = std::aligned_alloc(std::size_t(2) << 20, kBlockBytes);
    if (!mem)
        return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(mem, kBlockBytes, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    if (populate)
        madvise(mem, kBlockBytes, MADV_POPULATE_WRITE);
#else
    (void)populate;
#endif
    return mem;
}

// Blocks made ready by a helper thread, a few ahead of need.
class BlockSource {
public:
    BlockSource() : m_worker([this] { Work(); }) {}
    ~BlockSource()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
        for (void* block : m_ready)
            std::free(block);
    }

    // A ready block, or null when none is ready yet.
    void* Take()
    {
        void* block = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_ready.empty()) {
                block = m_ready.back();
                m_ready.pop_back();
            }
        }
        m_wake.notify_one();
        return block;
    }

private:
    // Enough for several threads taking blocks at once.
    static constexpr std::size_t kAhead = 3;

    void Work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_ready.size() < kAhead; });
            if (m_stop)
                return;
            lock.unlock();
            void* block = MakeNodeBlock(true);
            lock.lock();
            if (!block)
                return;  // out of memory: the pool makes its own
            m_ready.push_back(block);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<void*> m_ready;
    bool m_stop = false;
    std::thread m_worker;
};

struct FreeNode {
    FreeNode* next = nullptr;
};

// Child lists in sizes of kListStep * (k + 1) bytes, k < kListClasses: a
// size for every short list, so that a list cut to its length keeps no
// room; lists grow by doubling through the sizes of 2^n entries.
constexpr std::size_t kListStep = 16;
constexpr int kListClasses = 32;
constexpr std::size_t ListBytes(int k) { return kListStep * std::size_t(k + 1); }
// Free lists: slot 0 nodes, slot 1 + k child lists of class k.
constexpr int kFreeKinds = 1 + kListClasses;

// Freed memory is kept in chunks of this many pieces, so that whole chunks
// pass between threads without walking them: the data of one file is
// freed on one thread and the next file's nodes are made on others.
constexpr std::size_t kChunkPieces = 4096;

// One kind of freed memory of a pool: the chunk being filled or used, and
// full chunks.  Each list ends with a null link.
struct FreeList {
    FreeNode* head = nullptr;
    std::size_t count = 0;
    std::vector<FreeNode*> chunks;

    void give(void* p)
    {
        auto* n = static_cast<FreeNode*>(p);
        n->next = head;
        head = n;
        if (++count == kChunkPieces) {
            chunks.push_back(head);
            head = nullptr;
            count = 0;
        }
    }
    void* take()
    {
        if (!head && !chunks.empty()) {
            head = chunks.back();
            chunks.pop_back();
            count = kChunkPieces;
        }
        if (!head)
            return nullptr;
        FreeNode* n = head;
        head = n->next;
        if (count > 0)
            --count;
        return n;
    }
};

// Full chunks that any thread may take up: those of pools whose threads
// have ended, and those a thread hands over before others make nodes for
// it.  Blocks are never handed back, so without this the memory freed on
// one thread would stay unused while others take fresh blocks.
struct SharedChunks {
    std::mutex mutex;
    std::vector<FreeNode*> chunks[kFreeKinds];
    // The chunks' counts, read without the lock: most looks find none.
    std::atomic<std::size_t> counts[kFreeKinds] = {};
    // Unused ends of the list blocks of ended threads, to be cut as needed:
    // cut into pieces of one size they would serve few lists.
    std::vector<std::pair<char*, std::size_t>> listRests;
};

// A list block's end worth keeping whole when its thread ends.
constexpr std::size_t kListRestMin = std::size_t(64) << 10;

SharedChunks& Shared()
{
    // Never destroyed: pools of threads that end late still reach it.
    static SharedChunks* shared = new SharedChunks;
    return *shared;
}

// A pool per thread over blocks that are never handed back, so a node may
// be freed on another thread than the one that made it.
struct NodePool {
    FreeList freed[kFreeKinds];
    char* block = nullptr;
    std::size_t left = 0;
    BlockSource* source = nullptr;

    static constexpr std::size_t kLargestList = ListBytes(kListClasses - 1);
    char* listBlock = nullptr;
    std::size_t listLeft = 0;  // bytes

    // The thread ends: everything it has left is for the others.
    ~NodePool()
    {
        for (; left > 0; --left, block += sizeof(TMyData))
            freed[0].give(block);
        if (listLeft >= kListRestMin) {
            SharedChunks& shared = Shared();
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.listRests.emplace_back(listBlock, listLeft);
            listLeft = 0;
        }
        giveListRest(kListClasses - 1);
        ShareChunks();
    }

    // Hands everything freed over to every thread, in chunks.  A chunk not
    // yet full goes too: with a size for every short list, most sizes never
    // fill one on the thread that frees the data.
    void ShareChunks()
    {
        for (FreeList& f : freed)
            if (f.head) {
                f.chunks.push_back(f.head);
                f.head = nullptr;
                f.count = 0;
            }
        SharedChunks& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        for (int i = 0; i < kFreeKinds; ++i) {
            shared.chunks[i].insert(shared.chunks[i].end(), freed[i].chunks.begin(), freed[i].chunks.end());
            shared.counts[i].store(shared.chunks[i].size(), std::memory_order_relaxed);
            freed[i].chunks.clear();
        }
    }

    // A piece of the kind from this pool's chunks or a shared one; null
    // when there is none.
    void* takeFreed(int kind)
    {
        if (void* p = freed[kind].take())
            return p;
        SharedChunks& shared = Shared();
        if (shared.counts[kind].load(std::memory_order_relaxed) == 0)
            return nullptr;
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.chunks[kind].empty())
            return nullptr;
        // Every chunk ends with a null link; its length only decides where
        // the next chunk starts, so it need not be counted here.
        FreeNode* n = shared.chunks[kind].back();
        shared.chunks[kind].pop_back();
        shared.counts[kind].store(shared.chunks[kind].size(), std::memory_order_relaxed);
        FreeList& f = freed[kind];
        f.head = n->next;
        f.count = 0;
        return n;
    }

    char* newBlock()
    {
        void* mem = source ? source->Take() : nullptr;
        if (!mem)
            mem = MakeNodeBlock(false);
        if (!mem)
            throw std::bad_alloc();
        return static_cast<char*>(mem);
    }

    void* take()
    {
        if (left == 0) {
            if (void* p = takeFreed(0))
                return p;
            block = newBlock();
            left = kBlockBytes / sizeof(TMyData);
        }
        if (void* p = freed[0].take())
            return p;
        void* p = block;
        block += sizeof(TMyData);
        --left;
        return p;
    }
    void give(void* p) { freed[0].give(p); }

    static int listClass(std::size_t bytes) { return int((bytes + kListStep - 1) / kListStep) - 1; }
    // The rest of the list block goes to the free lists of the classes up
    // to k, largest first.
    void giveListRest(int k)
    {
        for (; k >= 0 && listLeft > 0; --k)
            while (listLeft >= ListBytes(k)) {
                giveList(listBlock, k);
                listBlock += ListBytes(k);
                listLeft -= ListBytes(k);
            }
    }
    void* takeList(std::size_t bytes)
    {
        const int k = listClass(bytes);
        const std::size_t size = ListBytes(k);
        // Freed lists first, also those other threads handed over: with a
        // size for every short list, a block rarely runs out for one size.
        if (void* p = takeFreed(1 + k))
            return p;
        if (listLeft < size) {
            // The rest of a block is too small for this size: it goes to the
            // smaller sizes' lists.
            giveListRest(k - 1);
            if (!takeListRest()) {
                listBlock = newBlock();
                listLeft = kBlockBytes;
            }
        }
        void* p = listBlock;
        listBlock += size;
        listLeft -= size;
        return p;
    }
    void giveList(void* p, int k) { freed[1 + k].give(p); }
    bool takeListRest()
    {
        SharedChunks& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.listRests.empty())
            return false;
        listBlock = shared.listRests.back().first;
        listLeft = shared.listRests.back().second;
        shared.listRests.pop_back();
        return true;
    }
};

NodePool& Pool()
{
    thread_local NodePool pool;
    return pool;
}

}  // namespace

void* AllocateChildList(std::size_t bytes)
{
    if (bytes > NodePool::kLargestList)
        return ::operator new(bytes);
    return Pool().takeList(bytes);
}

void FreeChildList(void* p, std::size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes > NodePool::kLargestList) {
        ::operator delete(p);
        return;
    }
    Pool().giveList(p, NodePool::listClass(bytes));
}

TNodeBlockHelper::TNodeBlockHelper()
{
    NodePool& pool = Pool();
    // What this thread freed (the data of the last file) is for the threads
    // that make nodes for it now.
    pool.ShareChunks();
    if (!pool.source) {
        pool.source = new BlockSource;
        m_owner = true;
    }
    m_source = pool.source;
}

TNodeBlockHelper::TNodeBlockHelper(const TNodeBlockHelper* shareWith)
{
    NodePool& pool = Pool();
    if (!pool.source && shareWith && shareWith->m_source) {
        pool.source = static_cast<BlockSource*>(shareWith->m_source);
        m_borrowed = true;
    }
    m_source = pool.source;
}

TNodeBlockHelper::~TNodeBlockHelper()
{
    if (!m_owner && !m_borrowed)
        return;
    NodePool& pool = Pool();
    if (m_owner)
        delete pool.source;
    pool.source = nullptr;
}

static_assert(sizeof(TMyData) <= 56, "a node grew: there are millions of them");

void* TMyData::operator new(std::size_t size)
{
    if (size != sizeof(TMyData))
        return ::operator new(size);
    return Pool().take();
}

void TMyData::operator delete(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    if (size != sizeof(TMyData)) {
        ::operator delete(p);
        return;
    }
    Pool().give(p);
}

// ---------------------------------------------------------------- line cursors

namespace linecursor {

std::atomic<bool> g_live{false};
std::atomic<std::uint64_t> g_generation{1};

namespace {
thread_local TCursor t_cursors[4];
thread_local unsigned t_nextCursor = 0;
}  // namespace

TCursor* FindCursor(const void* list, int kind, QStringView tag, const void* extra)
{
    for (TCursor& c : t_cursors)
        if (c.list == list && c.kind == kind && c.extra == extra && c.tag == tag)
            return c.generation == g_generation.load(std::memory_order_seq_cst) ? &c : nullptr;
    return nullptr;
}

TCursor& NewCursor(const void* list, int kind, QStringView tag, const void* extra)
{
    TCursor* slot = nullptr;
    for (TCursor& c : t_cursors)
        if (c.list == list && c.kind == kind && c.extra == extra && c.tag == tag)
            slot = &c;
    if (!slot)
        slot = &t_cursors[t_nextCursor++ % std::size(t_cursors)];
    // The flag first: a change after it moves the generation on.
    g_live.store(true, std::memory_order_seq_cst);
    *slot = TCursor();
    slot->list = list;
    slot->kind = kind;
    slot->tag = tag.toString();
    slot->extra = extra;
    slot->generation = g_generation.load(std::memory_order_seq_cst);
    return *slot;
}

namespace {

// An index of one list and how often the list was asked for it unchanged.
struct TTagIndexSlot {
    const void* list = nullptr;
    std::uint64_t generation = 0;
    int asks = 0;
    std::shared_ptr<const TTagLines> lines;
};
thread_local TTagIndexSlot t_tagIndexes[4];
thread_local unsigned t_nextTagIndex = 0;

// Lookups a list takes unchanged before it is indexed: the index costs a
// few walks over the list.
constexpr int kAsksBeforeIndex = 4;

std::shared_ptr<const TTagLines> BuildTagLines(const TMyData* node)
{
    auto made = std::make_shared<TTagLines>();
    TTagLines& index = *made;
    const auto& children = node->Children();
    index.Tags.clear();
    index.Lines.assign(children.size(), 0);
    // Tags are shared texts: one per text, so their addresses tell them apart.
    std::unordered_map<const QString*, std::uint32_t> tagOf;
    std::vector<std::uint32_t> tagAt(children.size());
    const QString* lastText = nullptr;
    std::uint32_t lastTag = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const QString* text = &static_cast<const QString&>(children[i].Tag);
        if (text != lastText || index.Tags.empty()) {
            const auto [it, added] = tagOf.try_emplace(text, std::uint32_t(index.Tags.size()));
            if (added)
                index.Tags.push_back(TTagLines::Tag{children[i].Tag, 0, 0});
            lastText = text;
            lastTag = it->second;
        }
        tagAt[i] = lastTag;
        ++index.Tags[lastTag].End;
    }
    std::uint32_t begin = 0;
    for (TTagLines::Tag& tag : index.Tags) {
        const std::uint32_t count = tag.End;
        tag.Begin = tag.End = begin;
        begin += count;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        index.Lines[index.Tags[tagAt[i]].End++] = std::uint32_t(i);
    return made;
}

}  // namespace

std::shared_ptr<const TTagLines> TagLinesOf(const TMyData* node)
{
    if (!node || node->Children().size() < kMinIndexedLines)
        return nullptr;
    TTagIndexSlot* slot = nullptr;
    for (TTagIndexSlot& s : t_tagIndexes)
        if (s.list == node)
            slot = &s;
    if (slot && slot->generation == g_generation.load(std::memory_order_seq_cst)) {
        if (!slot->lines && ++slot->asks >= kAsksBeforeIndex)
            slot->lines = BuildTagLines(node);
        return slot->lines;
    }
    if (!slot)
        slot = &t_tagIndexes[t_nextTagIndex++ % std::size(t_tagIndexes)];
    // The flag first: a change after it moves the generation on.
    g_live.store(true, std::memory_order_seq_cst);
    slot->list = node;
    slot->generation = g_generation.load(std::memory_order_seq_cst);
    slot->asks = 1;
    slot->lines.reset();
    return nullptr;
}

}  // namespace linecursor

// ---------------------------------------------------------------- life cycle

struct TMyData::RootPart {
    TPerson* Owner = nullptr;  // set only on a person's INDI root
    QString XrefId;
    TPerson* Linked = nullptr;
};

constexpr std::uintptr_t kLinkedBit = 1;

TMyData::RootPart* TMyData::rootPart() const
{
    return (side_ & kLinkedBit) ? nullptr : reinterpret_cast<RootPart*>(side_);
}

TPerson* TMyData::GetLinkedCache() const
{
    const std::uintptr_t side = std::atomic_ref(const_cast<std::uintptr_t&>(side_)).load(std::memory_order_relaxed);
    if (side & kLinkedBit)
        return reinterpret_cast<TPerson*>(side & ~kLinkedBit);
    if (side)
        return std::atomic_ref(reinterpret_cast<RootPart*>(side)->Linked).load(std::memory_order_relaxed);
    return nullptr;
}

void TMyData::SetLinkedCache(TPerson* person)
{
    if (RootPart* r = rootPart()) {
        std::atomic_ref(r->Linked).store(person, std::memory_order_relaxed);
        return;
    }
    const std::uintptr_t side = person ? (reinterpret_cast<std::uintptr_t>(person) | kLinkedBit) : 0;
    std::atomic_ref(side_).store(side, std::memory_order_relaxed);
}

TMyData::TMyData() : tag_(EmptyTag()) {}

TMyData::TMyData(TMyData* parent) : tag_(EmptyTag()), parent_(parent) {}

TMyData::TMyData(TPerson* owner)
    : tag_(EmptyTag()), side_(owner ? reinterpret_cast<std::uintptr_t>(new RootPart{owner, {}, nullptr}) : 0)
{
}

TMyData::~TMyData()
{
    if (InFreeLinks)
        setFreeLink(false);
    if (!FreeingAll) {
        if (Registered && AllData)
            AllData->UnregisterRecord(this);
        if ((Level == 1 || InBackRefs) && CoreHooks.LineDestroying)
            CoreHooks.LineDestroying(this);
    }
    // Children go last to first; they must not look for this node's list.
    while (!children_.empty()) {
        TMyData* child = children_.back().Node.release();
        children_.pop_back();
        if (child) {
            child->parent_ = nullptr;
            delete child;
        }
    }
    if (parent_)
        parent_->removeEntryOf(this);
    delete rootPart();
    linecursor::DataChanged();
    // Owned strings come from the heap, beside their text: among the child
    // lists of the node blocks they would thin out what walks of the tree read.
    delete ownedValue();
}

namespace {

// Where a child was last found in a few long lists: a walk asks for one
// neighbour after another (also while it retags or deletes them), so the
// search starts there and widens.  Only pointers of the live list are
// compared, so a stale place is merely a poor start.
struct TChildPlace {
    const void* list = nullptr;
    size_t index = 0;
};
thread_local TChildPlace t_childPlaces[4];
thread_local unsigned t_nextChildPlace = 0;

}  // namespace

int TMyData::entryIndexOf(const TMyData* child) const
{
    const size_t n = children_.size();
    if (!child || n == 0)
        return -1;
    // A short list is searched at once; only long ones keep a place, so
    // that the many short lists a walk touches do not push them out.
    if (n <= 32) {
        for (size_t i = 0; i < n; ++i)
            if (children_[i].Node.get() == child)
                return int(i);
        return -1;
    }
    TChildPlace* place = nullptr;
    for (TChildPlace& p : t_childPlaces)
        if (p.list == this)
            place = &p;
    if (!place) {
        place = &t_childPlaces[t_nextChildPlace++ % std::size(t_childPlaces)];
        *place = {this, n - 1};
    }
    const size_t h = place->index < n ? place->index : n - 1;
    for (size_t d = 0; h + d < n || d <= h; ++d) {
        if (h + d < n && children_[h + d].Node.get() == child) {
            place->index = h + d;
            return int(h + d);
        }
        if (d > 0 && d <= h && children_[h - d].Node.get() == child) {
            place->index = h - d;
            return int(h - d);
        }
    }
    return -1;
}

void TMyData::removeEntryOf(TMyData* child)
{
    const int i = entryIndexOf(child);
    if (i < 0)
        return;
    (void)children_[size_t(i)].Node.release();
    children_.erase(children_.begin() + qsizetype(i));
    linecursor::DataChanged();
}

// ---------------------------------------------------------------- tag and value

void TMyData::SetTag(const QString& tag)
{
    const InternedTag& t = Intern(tag);
    tag_ = &t.Text;
    setFreeLink(t.FreeLink);
    if (parent_)
        if (const int i = parent_->entryIndexOf(this); i >= 0)
            parent_->children_[size_t(i)].Tag = TTagText(tag_);
    linecursor::DataChanged();
}

const QString TMyData::s_emptyValue;

constinit thread_local quint8 t_markBit = 1;

namespace {
// Bits 1-7 of the mark byte; bit 0 belongs to every thread without a scope.
std::atomic<quint8> g_privateMarkBits{0};
}  // namespace

TMarkBitScope::TMarkBitScope()
{
    if (t_markBit != 1)
        return;  // the thread holds a bit already
    quint8 taken = g_privateMarkBits.load();
    for (;;) {
        quint8 bit = 2;
        while (bit != 0 && (taken & bit) != 0)
            bit = quint8(bit << 1);
        if (bit == 0)
            return;
        if (g_privateMarkBits.compare_exchange_weak(taken, quint8(taken | bit))) {
            m_bit = bit;
            t_markBit = bit;
            return;
        }
    }
}

TMarkBitScope::~TMarkBitScope()
{
    if (m_bit == 0)
        return;
    t_markBit = 1;
    g_privateMarkBits.fetch_and(quint8(~m_bit));
}

void TMyData::setValueBits(const QString& value, const QString* shared)
{
    if (QString* own = ownedValue()) {
        *own = value;
        return;
    }
    // The store's copy is pointed at unread: a reader hands one over for
    // nearly every line, and it lies far away.  The null text is kept as none.
    static const QString* const null = SharedValue(QStringView());
    if (shared && shared != null) {
        value_ = reinterpret_cast<std::uintptr_t>(shared);
        return;
    }
    if (value.isEmpty()) {
        // The empty text that is not null stays so (a value may be either).
        value_ = value.isNull() ? 0 : reinterpret_cast<std::uintptr_t>(SharedValue(value, &value));
        return;
    }
    // A value that repeats (a given name a normaliser sets, a place the
    // user types) is shared wherever it comes from.
    if (IsRepeatingValue(tag(), value)) {
        value_ = reinterpret_cast<std::uintptr_t>(SharedValue(value, &value));
        return;
    }
    QString* own = new QString(value);
    value_ = reinterpret_cast<std::uintptr_t>(own) | kOwnedValue;
}

void TMyData::SetValue(const QString& value)
{
    const QString old = GetValue();
    assignValue(value);
    SetLinkedCache(nullptr);
    if (old != GetValue() && tag() == u"PLAC" && CoreHooks.PlaceValueChanged)
        CoreHooks.PlaceValueChanged(this, old, GetValue());
}

TPerson* TMyData::GetOwner() const
{
    const RootPart* r = rootPart();
    return r ? r->Owner : nullptr;
}

const QString& TMyData::GetXrefId() const
{
    static const QString none;
    const RootPart* r = rootPart();
    return r ? r->XrefId : none;
}

void TMyData::SetXrefId(const QString& id)
{
    RootPart* r = rootPart();
    if (!r) {
        if (!id.isEmpty())
            side_ = reinterpret_cast<std::uintptr_t>(new RootPart{nullptr, id, GetLinkedCache()});
        return;
    }
    r->XrefId = id;
    if (id.isEmpty() && !r->Owner) {
        TPerson* linked = r->Linked;
        delete r;
        side_ = 0;
        SetLinkedCache(linked);
    }
}

void TMyData::SetValueRaw(const QString& value)
{
    assignValue(value);
    SetLinkedCache(nullptr);
}

void TMyData::SetSharedValue(const QString* shared)
{
    assignValue(*shared, shared);
    SetLinkedCache(nullptr);
}

void TMyData::appendToValue(const QString& text, bool newLine)
{
    if (InFreeLinks) {
        assignValue(GetValue() + (newLine ? QStringLiteral("\r\n") : QString()) + text);
    } else {
        // A shared value is never changed: the node takes a copy of its own.
        QString* own = ownedValue();
        if (!own) {
            own = new QString(GetValue());
            value_ = reinterpret_cast<std::uintptr_t>(own) | kOwnedValue;
        }
        if (newLine)
            *own += QStringLiteral("\r\n");
        *own += text;
        linecursor::DataChanged();
    }
    SetLinkedCache(nullptr);
}

// ---------------------------------------------------------------- position

TMyData* TMyData::GetRoot() const
{
    TMyData* node = const_cast<TMyData*>(this);
    while (node->parent_)
        node = node->parent_;
    return node;
}

TMyData* TMyData::GetAncestorAtLevel(int level)
{
    for (TMyData* node = this; node; node = node->parent_)
        if (node->Level == level)
            return node;
    return nullptr;
}

TPerson* TMyData::GetOwnerPerson() { return GetRoot()->GetOwner(); }

// ---------------------------------------------------------------- child list by index

QString TMyData::ChildTag(int index) const
{
    if (index < 0 || index >= ChildCount())
        return QString();
    return children_[size_t(index)].Tag;
}

void TMyData::SetChildTag(int index, const QString& tag)
{
    if (index < 0 || index >= ChildCount())
        return;
    children_[size_t(index)].Tag = TTagText(&Intern(tag).Text);
    linecursor::DataChanged();
}

TMyData* TMyData::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[size_t(index)].Node.get();
}

void TMyData::SetChildObject(int index, TMyData* node)
{
    if (index < 0 || index >= ChildCount())
        return;
    (void)children_[size_t(index)].Node.release();
    children_[size_t(index)].Node.reset(node);
    linecursor::DataChanged();
}

int TMyData::IndexOfChild(const TMyData* node) const { return entryIndexOf(node); }

void TMyData::DeleteChildAt(int index)
{
    if (index < 0 || index >= ChildCount())
        return;
    if (TMyData* child = children_[size_t(index)].Node.get()) {
        // Its destructor takes the entry out, wherever it sits by then.
        delete child;
        return;
    }
    children_.erase(children_.begin() + index);
    linecursor::DataChanged();
}

// ---------------------------------------------------------------- making and moving

TMyData* TMyData::NewChild(QStringView tag) { return NewChild(Intern(tag)); }

TMyData* TMyData::NewChild(const TInternedTag& t)
{
    auto child = std::make_unique<TMyData>(this);
    child->tag_ = &t.Text;
    child->ValueKind = t.Kind;
    if (t.FreeLink)
        child->setFreeLink(true);
    child->Level = Level + 1;
    TMyData* raw = child.get();
    children_.push_back(Entry{TTagText(&t.Text), std::move(child)});
    linecursor::DataChanged();
    return raw;
}

TMyData* TMyData::AdoptChild(const QString& tag, std::unique_ptr<TMyData> node, int index)
{
    if (!node)
        return nullptr;
    TMyData* raw = node.get();
    raw->parent_ = this;
    raw->SetLevelsFrom(Level + 1);
    Entry entry{TTagText(&Intern(tag).Text), std::move(node)};
    if (index < 0 || index >= ChildCount())
        children_.push_back(std::move(entry));
    else
        children_.insert(children_.begin() + index, std::move(entry));
    linecursor::DataChanged();
    return raw;
}

std::unique_ptr<TMyData> TMyData::ReleaseChildAt(int index)
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    std::unique_ptr<TMyData> node = std::move(children_[size_t(index)].Node);
    children_.erase(children_.begin() + index);
    if (node)
        node->parent_ = nullptr;
    linecursor::DataChanged();
    return node;
}

void TMyData::SetLevelsFrom(int level)
{
    // Explicit stack: a subtree may be deep in a hostile file.
    std::vector<std::pair<TMyData*, int>> stack{{this, level}};
    while (!stack.empty()) {
        auto [node, lvl] = stack.back();
        stack.pop_back();
        node->Level = lvl;
        for (Entry& e : node->children_)
            if (e.Node)
                stack.emplace_back(e.Node.get(), lvl + 1);
    }
}

void TMyData::FitChildLists()
{
    // Explicit stack (a subtree may be deep), kept: this runs once a record.
    thread_local std::vector<TMyData*> stack;
    stack.assign(1, this);
    while (!stack.empty()) {
        TMyData* node = stack.back();
        stack.pop_back();
        node->children_.shrink_to_fit();
        for (Entry& e : node->children_)
            if (e.Node && e.Node->children_.capacity() != 0)
                stack.push_back(e.Node.get());
    }
}

// ---------------------------------------------------------------- lookups

TMyData* TMyData::FindChild(QStringView tag) const
{
    // Most lines have no children: no code to compute for them.
    if (children_.empty())
        return nullptr;
    return FindChild(TTagMatch(tag));
}

TMyData* TMyData::FindChild(const TTagMatch& match) const
{
    // A long list asked again and again: the first line of its first tag
    // that matches.
    if (children_.size() >= linecursor::kMinIndexedLines)
        if (const auto index = linecursor::TagLinesOf(this)) {
            for (const linecursor::TTagLines::Tag& tag : index->Tags)
                if (match.Matches(tag.Text))
                    return children_[index->Lines[tag.Begin]].Node.get();
            return nullptr;
        }
    for (const Entry& e : children_)
        if (match.Matches(e.Tag))
            return e.Node.get();
    return nullptr;
}

int TMyData::IndexOfChildTag(QStringView tag) const
{
    if (children_.empty())
        return -1;
    const TTagMatch match(tag);
    for (size_t i = 0; i < children_.size(); ++i)
        if (match.Matches(children_[i].Tag))
            return int(i);
    return -1;
}

TMyData* TMyData::FindChildN(QStringView tag, int n) const
{
    if (n < 0)
        return nullptr;
    const size_t size = children_.size();
    if (size < linecursor::kMinCursorLines) {
        for (const Entry& e : children_)
            if (e.Tag == tag && n-- == 0)
                return e.Node.get();
        return nullptr;
    }
    // A long list: asked one occurrence after another (forwards or
    // backwards), each search goes on from where the last one stopped.
    linecursor::TCursor* c = linecursor::FindCursor(this, linecursor::kEntryTagExact, tag);
    const std::ptrdiff_t pos = linecursor::NthEntry(c ? *c : linecursor::NewCursor(this, linecursor::kEntryTagExact, tag),
                                                    size, n, [&](size_t k) { return children_[k].Tag == tag; });
    return pos < 0 ? nullptr : children_[size_t(pos)].Node.get();
}

TMyData* TMyData::FindChildWithValue(QStringView tag, QStringView value) const
{
    for (const Entry& e : children_)
        if (e.Node && e.Node->tag() == tag && e.Node->GetValue() == value)
            return e.Node.get();
    return nullptr;
}

TMyData* TMyData::FindDescendantWithValue(QStringView tag, QStringView value) const
{
    for (const Entry& e : children_) {
        if (!e.Node)
            continue;
        if (e.Node->tag() == tag && e.Node->GetValue() == value)
            return e.Node.get();
        if (TMyData* found = e.Node->FindDescendantWithValue(tag, value))
            return found;
    }
    return nullptr;
}

TMyData* TMyData::FindLastDescendant(QStringView tag) const
{
    for (size_t i = children_.size(); i-- > 0;) {
        TMyData* child = children_[i].Node.get();
        if (!child)
            continue;
        if (child->tag() == tag)
            return child;
        if (TMyData* found = child->FindLastDescendant(tag))
            return found;
    }
    return nullptr;
}

int TMyData::IndexOfChildPerson(const TPerson* person) const
{
    if (!person)
        return -1;
    int position = 0;
    for (const Entry& e : children_) {
        if (!e.Node || e.Node->tag() != u"CHIL")
            continue;
        if (e.Node->GetValue() == person->GetXrefId())
            return position;
        ++position;
    }
    return -1;
}

int TMyData::CountFamilyMembers() const
{
    int count = 0;
    for (const Entry& e : children_) {
        const TMyData* c = e.Node.get();
        if (!c || c->GetValue().isEmpty())
            continue;
        if (c->tag() != u"HUSB" && c->tag() != u"WIFE" && c->tag() != u"CHIL")
            continue;
        if (AllData && AllData->GetPerson(c->GetValue()))
            ++count;
    }
    return count;
}

int TMyData::CountMarkedMembers() const
{
    int count = 0;
    for (const Entry& e : children_) {
        TMyData* c = e.Node.get();
        if (!c || (c->tag() != u"HUSB" && c->tag() != u"WIFE" && c->tag() != u"CHIL"))
            continue;
        if (const TPerson* p = GetLinkedPerson(c); p && p->WorkNumber != 0)
            ++count;
    }
    return count;
}

// ---------------------------------------------------------------- changing children

void TMyData::DeleteChildByTag(QStringView tag, int n)
{
    if (n < 0)
        return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].Tag == tag && n-- == 0) {
            DeleteChildAt(int(i));
            return;
        }
}

void TMyData::ClearChildContent(QStringView tag)
{
    TMyData* child = FindChild(tag);
    if (!child)
        return;
    child->SetValue(QString());
    for (int i = child->ChildCount() - 1; i >= 0; --i)
        child->DeleteChildAt(i);
}

void TMyData::RemoveChildAndPrune(TMyData* child)
{
    // A child that is not ours deletes nothing, but an empty node still goes.
    TMyData* node = this;
    TMyData* victim = child;
    while (node) {
        node->DeleteChildAt(victim ? node->IndexOfChild(victim) : -1);
        if (node->ChildCount() > 0 || !node->GetValue().isEmpty() || !node->parent_)
            return;
        victim = node;
        node = node->parent_;
    }
}

void TMyData::MoveChildrenToPlaces(const std::vector<int>& places, const std::vector<int>& from)
{
    if (places.size() != from.size())
        return;
    std::vector<Entry> moved;
    moved.reserve(from.size());
    for (int f : from)
        moved.push_back(std::move(children_[size_t(f)]));
    for (size_t k = 0; k < places.size(); ++k)
        children_[size_t(places[k])] = std::move(moved[k]);
    linecursor::DataChanged();
}

bool TMyData::SwapPositionWith(TMyData* other)
{
    if (!other || !parent_ || !other->parent_)
        return false;
    const int mine = parent_->IndexOfChild(this);
    const int theirs = other->parent_->IndexOfChild(other);
    if (mine < 0 || theirs < 0)
        return false;
    if (other == this)
        return true;
    Entry& a = parent_->children_[size_t(mine)];
    Entry& b = other->parent_->children_[size_t(theirs)];
    std::swap(a.Tag, b.Tag);
    std::swap(a.Node, b.Node);
    linecursor::DataChanged();
    std::swap(parent_, other->parent_);
    // The subtrees follow their roots, so every level stays its parent's + 1.
    const int myLevel = other->Level;
    other->SetLevelsFrom(Level);
    SetLevelsFrom(myLevel);
    return true;
}

// ---------------------------------------------------------------- date order

int TMyData::CompareByDate(TMyData* a, TMyData* b)
{
    const QString da = a->GetValueByPath(u"DATE");
    const QString db = b->GetValueByPath(u"DATE");
    if (da.isEmpty() && db.isEmpty())
        return 0;
    if (da.isEmpty())
        return -1;
    if (db.isEmpty())
        return 1;
    const QString ka = CoreHooks.DateSortKey ? CoreHooks.DateSortKey(da) : da;
    const QString kb = CoreHooks.DateSortKey ? CoreHooks.DateSortKey(db) : db;
    return coretext::CompareTextLocale(ka, kb);
}

bool TMyData::SortChildrenByDate()
{
    bool exchanged = false;
    const int n = ChildCount();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            TMyData* ci = GetChild(i);
            TMyData* cj = GetChild(j);
            if (ci && cj && CompareByDate(ci, cj) > 0) {
                ci->SwapPositionWith(cj);
                exchanged = true;
            }
        }
    return exchanged;
}

// ---------------------------------------------------------------- skipped lines

bool TMyData::IsSkippedTag(bool replacing) const
{
    // Asked for every line a text search or a fact list passes: comparisons in place.
    const QString& t = tag();
    if (ValueKind == vkPersonLink && !IsText(t, u"ASSO"))
        return true;
    if (t.isEmpty())
        return true;
    if (t.front() == u'_')
        return !(IsText(t, u"_TODO") || IsText(t, u"_GODP") || IsText(t, u"_WITN") || IsText(t, u"_RUFNAME") ||
                 IsText(t, u"_MARNM"));
    if (IsText(t, u"CHAN") || IsText(t, u"AFN") || IsText(t, u"RFN") || IsText(t, u"SEX") || IsText(t, u"FILE") ||
        IsText(t, u"FAMC") || IsText(t, u"NMR") || IsText(t, u"NCHI") || IsText(t, u"BLOB"))
        return true;
    if (IsText(t, u"RIN")) {
        return replacing || Options().NoAfterName2 != 1;
    }
    if (IsText(t, u"TYPE"))
        return !(parent_ && (IsText(parent_->tag(), u"FACT") || IsText(parent_->tag(), u"EVEN")));
    return false;
}

// ---------------------------------------------------------------- paths

QString TMyData::GetValueByPath(QStringView path) const
{
    const TMyData* node = this;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        node = node->FindChild(s.Tag);
        if (!node)
            return QString();
        path = s.Rest;
    }
    return node->GetValue();
}

bool TMyData::SetValueByPath(QStringView path, const QString& value)
{
    TMyData* node = this;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        if (s.Rest.isEmpty() && IsContinuation(s.Tag)) {
            node->appendToValue(value, s.Tag == u"CONT");
            return true;
        }
        TMyData* child = node->FindChild(s.Tag);
        if (!child) {
            if (value.isEmpty())
                return false;
            child = node->NewChild(s.Tag);
        }
        node = child;
        path = s.Rest;
    }
    const QString old = node->GetValue();
    const bool changed = old != value;
    node->assignValue(value);
    node->SetLinkedCache(nullptr);
    if (changed && node->tag() == u"PLAC" && CoreHooks.PlaceValueChanged)
        CoreHooks.PlaceValueChanged(node, old, value);
    return changed;
}

TMyData* TMyData::AddChildByPath(QStringView path, const QString& value)
{
    TMyData* node = this;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        if (s.Rest.isEmpty()) {
            if (IsContinuation(s.Tag)) {
                node->appendToValue(value, s.Tag == u"CONT");
                return node;
            }
            node = node->NewChild(s.Tag);
            break;
        }
        if (IsContinuation(s.Tag)) {
            path = s.Rest;
            continue;
        }
        TMyData* next = nullptr;
        for (size_t i = node->children_.size(); i-- > 0;)
            if (node->children_[i].Tag == s.Tag) {
                next = node->children_[i].Node.get();
                break;
            }
        node = next ? next : node->NewChild(s.Tag);
        path = s.Rest;
    }
    node->assignValue(value);
    node->SetLinkedCache(nullptr);
    return node;
}

TMyData* TMyData::ForcePath(QStringView path)
{
    TMyData* node = this;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        if (s.Rest.isEmpty()) {
            if (IsContinuation(s.Tag))
                return node;
            return node->NewChild(s.Tag);
        }
        TMyData* next = node->FindChild(s.Tag);
        node = next ? next : node->NewChild(s.Tag);
        path = s.Rest;
    }
    return node;
}

bool TMyData::DeleteByPath(QStringView path)
{
    TMyData* node = this;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        TMyData* found = nullptr;
        for (size_t i = node->children_.size(); i-- > 0;) {
            TMyData* c = node->children_[i].Node.get();
            if (c && c->tag() == s.Tag) {
                found = c;
                break;
            }
        }
        if (!found)
            return false;
        if (s.Rest.isEmpty()) {
            delete found;
            return true;
        }
        node = found;
        path = s.Rest;
    }
    return false;
}

bool TMyData::DeleteByPathAndValue(QStringView path, QStringView value)
{
    TMyData* node = this;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        TMyData* next = nullptr;
        for (size_t i = node->children_.size(); i-- > 0;) {
            TMyData* c = node->children_[i].Node.get();
            if (!c || c->tag() != s.Tag)
                continue;
            if (!s.Rest.isEmpty()) {
                next = c;
                break;
            }
            if (c->GetValue() == value) {
                delete c;
                return true;
            }
        }
        if (!next)
            return false;
        node = next;
        path = s.Rest;
    }
    return false;
}

bool TMyData::HasChild(QStringView tag) const { return FindChild(tag) != nullptr; }

bool TMyData::HasDescendant(QStringView tag) const
{
    if (HasChild(tag))
        return true;
    for (size_t i = children_.size(); i-- > 0;)
        if (children_[i].Node && children_[i].Node->HasDescendant(tag))
            return true;
    return false;
}

bool TMyData::HasPathThroughLinks(QStringView path) const
{
    const TMyData* node = this;
    // Following links may loop (a note that names itself); a path has few
    // steps, so a bound on the jumps ends any cycle.
    int jumps = 0;
    while (!path.isEmpty()) {
        const Step s = SplitStep(path);
        if (s.Rest.isEmpty() && IsContinuation(s.Tag))
            return true;
        if (const TMyData* child = node->FindChild(s.Tag)) {
            node = child;
            path = s.Rest;
            continue;
        }
        if (!IsXref(node->GetValue()) || !AllData || ++jumps > 64)
            return false;
        const TMyData* record = AllData->GetRecord(node->tag(), node->GetValue());
        if (!record || record == node)
            return false;
        node = record;
    }
    return true;
}

bool TMyData::HasPath(QStringView path) const
{
    if (path.isEmpty())
        return true;
    const Step s = SplitStep(path);
    if (s.Rest.isEmpty() && IsContinuation(s.Tag))
        return true;
    const TMyData* child = FindChild(s.Tag);
    return child && child->HasPathThroughLinks(s.Rest);
}

namespace {

// The steps of a numbered path as (tag, 0-based occurrence).  False when the
// path has an empty step or an occurrence outside 1..MaxPathOccurrence.
bool ParseNumberedPath(QStringView path, std::vector<std::pair<QStringView, int>>* steps)
{
    while (!path.isEmpty()) {
        Step s = SplitStep(path);
        // Empty steps and continuation steps are never made as lines.
        if (s.Tag.isEmpty() || IsContinuation(s.Tag))
            return false;
        int index = 0;
        if (!s.Rest.isEmpty()) {
            const Step number = SplitStep(s.Rest);
            qint64 n = 0;
            if (ReadOccurrence(number.Tag, &n)) {
                if (n < 1 || n > TMyData::MaxPathOccurrence)
                    return false;
                index = int(n - 1);
                s.Rest = number.Rest;
                if (number.HasDot && number.Rest.isEmpty())
                    return false;  // a trailing dot: an empty last step
            }
        } else if (s.HasDot) {
            return false;
        }
        steps->emplace_back(s.Tag, index);
        path = s.Rest;
    }
    return true;
}

}  // namespace

bool TMyData::NumberedPathSteps(QStringView path, std::vector<std::pair<QStringView, int>>* steps)
{
    return ParseNumberedPath(path, steps);
}

bool TMyData::SetValueByNumberedPath(QStringView path, const QString& value)
{
    TTagIndex none;
    return SetValueByNumberedPath(path, value, none, false);
}

bool TMyData::SetValueByNumberedPath(QStringView path, const QString& value, TTagIndex& index)
{
    return SetValueByNumberedPath(path, value, index, true);
}

bool TMyData::SetValueByNumberedPath(QStringView path, const QString& value, TTagIndex& index, bool indexed)
{
    std::vector<std::pair<QStringView, int>> steps;
    if (!ParseNumberedPath(path, &steps))
        return false;
    if (indexed && index.isEmpty())
        for (const Entry& e : children_)
            index[e.Tag].push_back(e.Node.get());
    TMyData* node = this;
    bool first = true;
    for (const auto& [tag, at] : steps) {
        TMyData* child = nullptr;
        if (first && indexed) {
            std::vector<TMyData*>& same = index[tag.toString()];
            // The missing occurrences up to the requested one are appended.
            while (int(same.size()) <= at)
                same.push_back(NewChild(tag));
            child = same[size_t(at)];
        } else {
            child = node->FindChildN(tag, at);
            if (!child) {
                int present = 0;
                for (const Entry& e : node->children_)
                    if (e.Tag == tag)
                        ++present;
                for (int k = present; k <= at; ++k)
                    child = node->NewChild(tag);
            }
        }
        first = false;
        node = child;
    }
    const bool changed = node->GetValue() != value;
    node->SetValue(value);
    return changed;
}

TMyData* TMyData::FindByNumberedPath(QStringView path) const
{
    // A finding path may end in one dot ("BIRT." is the first BIRT line);
    // only a path that makes lines must not.
    if (path.size() > 1 && path.endsWith(u'.') && path[path.size() - 2] != u'.')
        path.chop(1);
    std::vector<std::pair<QStringView, int>> steps;
    if (!ParseNumberedPath(path, &steps))
        return nullptr;
    const TMyData* node = this;
    for (const auto& [tag, index] : steps) {
        node = node->FindChildN(tag, index);
        if (!node)
            return nullptr;
    }
    return const_cast<TMyData*>(node);
}

bool TMyData::DeleteByNumberedPath(QStringView path)
{
    if (path.isEmpty())
        return false;
    TMyData* node = FindByNumberedPath(path);
    if (!node || node == this)
        return false;
    delete node;
    return true;
}

}  // namespace wzk
