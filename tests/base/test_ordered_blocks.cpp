// Blocks encoded on several threads are written in block order; a block
// that asks for the calling thread is encoded there, in order; a failure or
// an exception stops the writing.

#include "base/OrderedBlocks.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <atomic>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

// The semicolon keeps neighbours apart: without it blocks 1 and 2 would give the same bytes as
// block 12.
QByteArray BlockBytes(std::size_t b) { return QByteArray::number(qulonglong(b)) + ';'; }

TEST(OrderedBlocks, WritesEveryBlockOnceInOrder)
{
    // Zero blocks count as success with nothing written, and 500 give the threads enough work to
    // finish out of order.
    for (const std::size_t blocks : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(500)}) {
        QByteArray expected;
        for (std::size_t b = 0; b < blocks; ++b)
            expected += BlockBytes(b);
        QByteArray written;
        const std::thread::id caller = std::this_thread::get_id();
        bool writtenOnCaller = true;
        // The first function encodes a block into bytes and may run on several threads; the second
        // writes the finished bytes.
        const bool ok = WriteOrderedBlocks(
            blocks,
            [&](int, std::size_t b, bool, QByteArray& bytes) {
                bytes = BlockBytes(b);
                return TBlockResult::Done;
            },
            [&](std::size_t, const QByteArray& bytes) {
                writtenOnCaller = writtenOnCaller && std::this_thread::get_id() == caller;
                written += bytes;
                return true;
            });
        EXPECT_TRUE(ok) << blocks;
        EXPECT_EQ(written, expected) << blocks;
        EXPECT_TRUE(writtenOnCaller);
    }
}

TEST(OrderedBlocks, BlocksThatChangeDataRunOnTheCallingThreadInOrder)
{
    const std::size_t blocks = 300;
    // The set includes the first and the last block, where nothing comes before or after.
    const std::set<std::size_t> changing{0, 7, 150, 299};
    const std::thread::id caller = std::this_thread::get_id();
    // Atomic because the encoder that sets it can run on several threads.
    std::atomic<bool> wrong{false};
    // A plain variable is enough: the encoder reads it only after it has found itself on the
    // calling thread, the one that also writes.
    std::size_t lastWritten = 0;
    QByteArray written;
    const bool ok = WriteOrderedBlocks(
        blocks,
        [&](int slot, std::size_t b, bool inOrder, QByteArray& bytes) {
            // A block refused here is offered again with inOrder set, once the blocks before it
            // are written. Encoding it at the first offer would change data at a moment that
            // depends on the threads.
            if (changing.count(b)) {
                if (!inOrder)
                    return TBlockResult::CallingThread;
                // In order: on the calling thread, every block before it written.
                if (slot != 0 || std::this_thread::get_id() != caller || (b > 0 && lastWritten != b - 1))
                    wrong = true;
            }
            bytes = BlockBytes(b);
            return TBlockResult::Done;
        },
        [&](std::size_t b, const QByteArray& bytes) {
            lastWritten = b;
            written += bytes;
            return true;
        });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(wrong);
    QByteArray expected;
    for (std::size_t b = 0; b < blocks; ++b)
        expected += BlockBytes(b);
    EXPECT_EQ(written, expected);
}

TEST(OrderedBlocks, NothingAfterAFailedBlockIsWritten)
{
    struct Case {
        std::size_t FailingBlock;
        bool InWrite;
    };
    // The failures are the very first block, a block in the middle while encoding, and the same
    // block while writing.
    for (const Case c : {Case{0, false}, Case{40, false}, Case{40, true}}) {
        std::vector<std::size_t> written;
        const bool ok = WriteOrderedBlocks(
            100,
            [&](int, std::size_t b, bool, QByteArray& bytes) {
                bytes = BlockBytes(b);
                return !c.InWrite && b == c.FailingBlock ? TBlockResult::Failed : TBlockResult::Done;
            },
            [&](std::size_t b, const QByteArray&) {
                // The block is noted before the failure is returned, so a failed write of block 40
                // leaves 41 entries, 0 to 40.
                written.push_back(b);
                return !(c.InWrite && b == c.FailingBlock);
            });
        EXPECT_FALSE(ok);
        // Blocks before the failed one may be left out too: the output is
        // given up as a whole.
        const std::size_t count = c.InWrite ? c.FailingBlock + 1 : c.FailingBlock;
        ASSERT_LE(written.size(), count);
        // A write can fail at block 40 only after blocks 0 to 39 were written, so here the count
        // is exact. A failed encoder may stop the work earlier.
        if (c.InWrite) {
            EXPECT_EQ(written.size(), count);
        }
        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i], i);
    }
}

TEST(OrderedBlocks, ExceptionOfAnEncoderReachesTheCaller)
{
    EXPECT_THROW(WriteOrderedBlocks(
                     200,
                     [&](int, std::size_t b, bool, QByteArray& bytes) {
                         // The exception must arrive with its own type and not as a false result,
                         // whichever thread met block 120.
                         if (b == 120)
                             throw std::bad_alloc();
                         bytes = BlockBytes(b);
                         return TBlockResult::Done;
                     },
                     [&](std::size_t, const QByteArray&) { return true; }),
                 std::bad_alloc);
}

}  // namespace
}  // namespace wzk::test
