#pragma once
// A file written from blocks encoded in parallel: worker threads encode the
// blocks into bytes of their own while the calling thread writes the
// finished ones in block order, so the output is exactly that of encoding
// one block after the other.  Only a window of blocks runs ahead of the
// writing, so little of the output waits in memory.

#include <QByteArray>

#include <cstddef>
#include <functional>

namespace wzk {

enum class TBlockResult {
    Done,
    Failed,         // stops everything; the blocks after it are not written
    CallingThread,  // the block must be encoded on the calling thread, in order
};

// Thread slots that encode may be called with: 0 is the calling thread.
int OrderedBlockSlots(std::size_t blocks);

// encode(slot, block, inOrder, bytes) fills bytes with block's output; slot
// tells the thread (0 .. OrderedBlockSlots(blocks) - 1) for state of its own.
// inOrder is true only on the calling thread for the next block to write,
// after every block before it was written (where changes to the data may be
// made); a block may return CallingThread otherwise.  write(block, bytes)
// runs on the calling thread in block order; false stops.  Returns true
// when every block was written; an exception of encode is passed on after
// all threads ended.
bool WriteOrderedBlocks(std::size_t blocks,
                        const std::function<TBlockResult(int slot, std::size_t block, bool inOrder, QByteArray& bytes)>& encode,
                        const std::function<bool(std::size_t block, const QByteArray& bytes)>& write);

}  // namespace wzk
