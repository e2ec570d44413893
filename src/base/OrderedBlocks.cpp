#include "base/OrderedBlocks.h"

#include "base/ParallelJobs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace wzk {

int OrderedBlockSlots(std::size_t blocks)
{
    // The calling thread writes and encodes too; one worker per job thread.
    return 1 + int(std::min<std::size_t>(std::size_t(JobThreadCount()), blocks > 0 ? blocks - 1 : 0));
}

bool WriteOrderedBlocks(std::size_t blocks,
                        const std::function<TBlockResult(int, std::size_t, bool, QByteArray&)>& encode,
                        const std::function<bool(std::size_t, const QByteArray&)>& write)
{
    if (blocks == 0)
        return true;
    const int threadSlots = OrderedBlockSlots(blocks);
    const std::size_t window = std::size_t(std::max(1, threadSlots - 1)) * 4;
    enum : char { kWaiting, kReady, kOnCaller };
    std::mutex lock;
    std::condition_variable changed;
    std::vector<QByteArray> done(blocks);
    std::vector<char> state(blocks, kWaiting);
    std::size_t nextToTake = 0;
    std::size_t nextToWrite = 0;
    bool stop = false;
    std::exception_ptr failure;

    // Encodes block b outside the lock; the lock is held again on return.
    auto run = [&](int slot, std::size_t b, bool inOrder, std::unique_lock<std::mutex>& held) {
        held.unlock();
        QByteArray bytes;
        const TBlockResult result = encode(slot, b, inOrder, bytes);
        held.lock();
        if (result == TBlockResult::Failed || (inOrder && result == TBlockResult::CallingThread))
            stop = true;
        done[b] = std::move(bytes);
        state[b] = result == TBlockResult::CallingThread ? kOnCaller : kReady;
        changed.notify_all();
    };
    auto work = [&](int slot) {
        std::unique_lock<std::mutex> held(lock);
        if (slot != 0) {
            for (;;) {
                changed.wait(held, [&] { return stop || nextToTake >= blocks || nextToTake < nextToWrite + window; });
                if (stop || nextToTake >= blocks)
                    return;
                run(slot, nextToTake++, false, held);
            }
        }
        // The calling thread writes in order; while the next block is not
        // ready it encodes one itself (so all gets done also when no other
        // thread could be started).
        while (nextToWrite < blocks && !stop) {
            const std::size_t b = nextToWrite;
            if (state[b] == kOnCaller) {
                run(0, b, true, held);
            } else if (state[b] == kReady) {
                const QByteArray bytes = std::move(done[b]);
                done[b] = QByteArray();
                ++nextToWrite;
                changed.notify_all();
                held.unlock();
                const bool ok = write(b, bytes);
                held.lock();
                stop = stop || !ok;
            } else if (nextToTake < blocks && nextToTake < nextToWrite + window) {
                const std::size_t mine = nextToTake++;
                run(0, mine, mine == nextToWrite, held);
            } else {
                changed.wait(held);
            }
        }
        stop = true;
        changed.notify_all();
    };
    // A thread that fails (out of memory) stops the others, which could
    // otherwise wait for its block for ever.
    RunOnThreads(threadSlots, [&](int slot) {
        try {
            work(slot);
        } catch (...) {
            const std::lock_guard<std::mutex> held(lock);
            if (!failure)
                failure = std::current_exception();
            stop = true;
            changed.notify_all();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
    return nextToWrite == blocks;
}

}  // namespace wzk
