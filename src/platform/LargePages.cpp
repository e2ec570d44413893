#include "platform/LargePages.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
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

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }
}  // namespace

TLargePageHeap::TLargePageHeap()
{
    mallopt(M_TOP_PAD, kTopPad);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    m_start = HeapEnd() & ~(kPage - 1);
    m_advisedEnd = m_start;
    Advise();
}

TLargePageHeap::~TLargePageHeap()
{
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kLaterMmapThreshold);
}

void TLargePageHeap::Advise()
{
    const std::uintptr_t end = (HeapEnd() + kPage - 1) & ~(kPage - 1);
    if (end <= m_advisedEnd)
        return;
    // From the start each time: the grown part is a mapping of its own until
    // it is marked like the rest.  A refusal only costs speed.
    (void)madvise(reinterpret_cast<void*>(m_start), end - m_start, MADV_HUGEPAGE);
    m_advisedEnd = end;
}
#else
TLargePageHeap::TLargePageHeap() = default;
TLargePageHeap::~TLargePageHeap() = default;
void TLargePageHeap::Advise() {}
#endif

}  // namespace wzk
