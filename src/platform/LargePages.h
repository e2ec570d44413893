#pragma once
// Large pages for the heap while a big file is read.  Reading a large file
// makes millions of small blocks; on 4 KiB pages every fresh page costs a
// fault and the tree walks that follow miss the address cache often.

#include <cstdint>
#include <memory>

namespace wzk {

class TLargePageHeap {
public:
    TLargePageHeap();   // lets the heap grow in large steps from now on
    ~TLargePageHeap();  // back to the usual growth
    TLargePageHeap(const TLargePageHeap&) = delete;
    TLargePageHeap& operator=(const TLargePageHeap&) = delete;

    // Marks the heap grown since the last call for large pages; cheap, to be
    // called now and then while memory grows.  Now and then it also has a
    // helper thread make the pages just ahead of the heap's use present, so
    // that the reading thread does not wait for the system to clear them.
    void Advise();

    // The same for the heap of the calling thread's own arena (a thread
    // beyond the first allocates from heaps of its own), for threads that
    // make much of a read's memory; cheap, to be called now and then.
    static void AdviseThreadHeap();

private:
    struct Prefetcher;
    std::uintptr_t m_start = 0;
    std::uintptr_t m_advisedEnd = 0;
    unsigned m_calls = 0;
    std::unique_ptr<Prefetcher> m_prefetcher;
};

}  // namespace wzk
