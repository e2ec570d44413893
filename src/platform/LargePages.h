#pragma once
// Large pages for the heap while a big file is read.  Reading a large file
// makes millions of small blocks; on 4 KiB pages every fresh page costs a
// fault and the tree walks that follow miss the address cache often.

#include <cstdint>

namespace wzk {

class TLargePageHeap {
public:
    TLargePageHeap();   // lets the heap grow in large steps from now on
    ~TLargePageHeap();  // back to the usual growth
    TLargePageHeap(const TLargePageHeap&) = delete;
    TLargePageHeap& operator=(const TLargePageHeap&) = delete;

    // Marks the heap grown since the last call for large pages; cheap, to be
    // called now and then while memory grows.
    void Advise();

private:
    std::uintptr_t m_start = 0;
    std::uintptr_t m_advisedEnd = 0;
};

}  // namespace wzk
