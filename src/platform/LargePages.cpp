#include "platform/LargePages.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#define WZK_LARGE_PAGES 1
#endif

namespace wzk {

#ifdef WZK_LARGE_PAGES
namespace {
constexpr std::uintptr_t kPage = 4096;
// The heap grows by this much at a time (address space only), so nearly all
// of it is marked before it is first used: the pages touched before the mark
// keep their small pages.
constexpr int kTopPad = 256 << 20;
constexpr int kDefaultTopPad = 128 << 10;
// Large blocks (tables, long lists) from the heap as well, so that they get
// large pages too.
constexpr int kMmapThreshold = 256 << 20;
// Afterwards the bound the C library's own adjustment reaches once large
// blocks have been freed (setting it ends that adjustment).
constexpr int kLaterMmapThreshold = 32 << 20;
// How far ahead of the heap's use pages are made present: the most memory
// this costs beyond what the read needs.
constexpr std::uintptr_t kAhead = std::uintptr_t(32) << 20;
// How much is made present in one go.
constexpr std::uintptr_t kStep = std::uintptr_t(2) << 20;
// A block no free block of the heap is likely to hold: it is cut from the
// unused top, so its address shows how far the heap is in use.
constexpr std::size_t kProbeBytes = std::size_t(768) << 10;

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }
}  // namespace

struct TLargePageHeap::Prefetcher {
    std::mutex mutex;
    std::condition_variable wake;
    std::uintptr_t used = 0;      // highest use seen
    std::uintptr_t marked = 0;    // end of the part marked for large pages
    std::uintptr_t present = 0;   // made present up to here
    bool stop = false;
    std::thread worker;

    Prefetcher() : worker([this] { Work(); }) {}
    ~Prefetcher()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        worker.join();
    }

    void Update(std::uintptr_t use, std::uintptr_t end)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (use > used)
                used = use;
            marked = end;
        }
        wake.notify_one();
    }

    void Work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || Target() > present; });
            if (stop)
                return;
            const std::uintptr_t from = std::max(present, used & ~(kPage - 1));
            // One large page at a time: while pages are made present the
            // address space is locked for changes, and the threads that grow
            // their heaps meanwhile would wait for the whole stretch.
            const std::uintptr_t to = std::min(Target(), (from & ~(kStep - 1)) + kStep);
            present = std::max(present, to);
            lock.unlock();
            // Only makes pages present; their content (zero) is untouched.
            if (to > from)
                (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
            lock.lock();
        }
    }

    std::uintptr_t Target() const
    {
        if (used == 0)
            return 0;
        const std::uintptr_t ahead = ((used + kAhead) & ~(kPage - 1));
        return std::min(ahead, marked);
    }
};

TLargePageHeap::TLargePageHeap()
{
    mallopt(M_TOP_PAD, kTopPad);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    m_start = HeapEnd() & ~(kPage - 1);
    m_advisedEnd = m_start;
#ifdef MADV_POPULATE_WRITE
    m_prefetcher = std::make_unique<Prefetcher>();
#endif
    Advise();
}

TLargePageHeap::~TLargePageHeap()
{
    m_prefetcher.reset();
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kLaterMmapThreshold);
}

void TLargePageHeap::Advise()
{
    const std::uintptr_t end = HeapEnd() & ~(kPage - 1);
    if (end > m_advisedEnd) {
        // From the start each time: the grown part is a mapping of its own
        // until it is marked like the rest.  A refusal only costs speed.
        (void)madvise(reinterpret_cast<void*>(m_start), end - m_start, MADV_HUGEPAGE);
        m_advisedEnd = end;
    }
    if (m_prefetcher && (m_calls++ & 63) == 0) {
        void* probe = std::malloc(kProbeBytes);
        const auto use = reinterpret_cast<std::uintptr_t>(probe);
        std::free(probe);
        if (use >= m_start && use < m_advisedEnd)
            m_prefetcher->Update(use + kProbeBytes, m_advisedEnd);
    }
}

void TLargePageHeap::AdviseThreadHeap()
{
#if UINTPTR_MAX > 0xffffffffu
    // The C library's heaps of the other arenas: this size, aligned to it.
    constexpr std::uintptr_t kArenaHeap = std::uintptr_t(64) << 20;
    thread_local std::uintptr_t advised = 0;
    void* probe = std::malloc(64);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (!probe || at < HeapEnd())
        return;  // the main heap (Advise marks it)
    const std::uintptr_t heap = at & ~(kArenaHeap - 1);
    if (heap == advised)
        return;
    advised = heap;
    // Address space only, parts of it not yet usable: the mark holds for
    // what the arena makes usable later.  A refusal only costs speed.
    (void)madvise(reinterpret_cast<void*>(heap), kArenaHeap, MADV_HUGEPAGE);
#endif
}
#else
void TLargePageHeap::AdviseThreadHeap() {}
struct TLargePageHeap::Prefetcher {};
TLargePageHeap::TLargePageHeap() = default;
TLargePageHeap::~TLargePageHeap() = default;
void TLargePageHeap::Advise() {}
#endif

}  // namespace wzk
