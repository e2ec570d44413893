#pragma once
// Work shared out to threads.  Every helper that spreads work over threads
// asks here how many there may be and starts them through RunOnThreads, so
// that the machine's cores are counted in one place.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

namespace wzk {

// The machine's cores (>= 1).
int CoreCount();

// The number of threads numbered jobs run on, the calling thread included:
// the cores, at most 8 (>= 1).
int JobThreadCount();

// Threads worth using for count items, each thread getting at least
// minPerThread of them: 1 .. CoreCount().
int ThreadsFor(std::size_t count, std::size_t minPerThread);

// Runs work(k) for k = 0 .. count-1 at once, k = 0 on the calling thread;
// a k whose thread could not be started runs on the calling thread after
// k = 0.  Returns when all are done, then throws the first exception any
// of them threw.
void RunOnThreads(int count, const std::function<void(int)>& work);

// Calls job(i) for every i in [0, count), each once, on up to
// JobThreadCount() threads (the caller is one of them); returns when all
// are done.  Jobs are handed out in order of their numbers.
void RunJobs(int count, const std::function<void(int)>& job);

// Calls work(begin, end) for ranges that together cover [0, count) exactly
// once, on up to as many threads as there are cores (the calling thread is
// one); counts too small to pay for a thread stay on the calling thread.
// work may write only what belongs to its range.
template <typename Work>
void ForRanges(std::size_t count, Work&& work, std::size_t minPerThread = 8192)
{
    const int threads = ThreadsFor(count, minPerThread);
    if (threads <= 1) {
        if (count > 0)
            work(std::size_t(0), count);
        return;
    }
    // Small blocks even out threads that are slowed down by others.
    const std::size_t block = std::clamp<std::size_t>(count / (std::size_t(threads) * 8), 1, 2048);
    std::atomic<std::size_t> next{0};
    RunOnThreads(threads, [&](int) {
        for (std::size_t b; (b = next.fetch_add(block, std::memory_order_relaxed)) < count;)
            work(b, std::min(count, b + block));
    });
}

// Sorts [first, last) as std::sort does, on up to as many threads as there
// are cores: pieces sorted at once, then merged in pairs.  With a less that
// leaves no two items equal the order is std::sort's exactly.
template <typename It, typename Less>
void ParallelSort(It first, It last, Less less, std::size_t minPerThread = 16384)
{
    const std::size_t n = std::size_t(last - first);
    const std::size_t threads = std::size_t(ThreadsFor(n, minPerThread));
    if (threads <= 1) {
        std::sort(first, last, less);
        return;
    }
    std::vector<std::size_t> bounds(threads + 1);
    for (std::size_t k = 0; k <= threads; ++k)
        bounds[k] = n * k / threads;
    RunOnThreads(int(threads), [&](int k) { std::sort(first + bounds[size_t(k)], first + bounds[size_t(k) + 1], less); });
    for (std::size_t width = 1; width < threads; width *= 2) {
        std::vector<std::size_t> starts;
        for (std::size_t k = 0; k + width < threads; k += 2 * width)
            starts.push_back(k);
        RunOnThreads(int(starts.size()), [&](int m) {
            const std::size_t k = starts[size_t(m)];
            std::inplace_merge(first + bounds[k], first + bounds[k + width],
                               first + bounds[std::min(k + 2 * width, threads)], less);
        });
    }
}

// Runs work(begin, end) over the items [0, n) in chunks on up to one thread
// per core (about count items are expected) while the items become ready:
// the calling thread first runs produce(ready), which calls ready(k) once
// the first k items may be worked on; the workers start meanwhile.  Then it
// works on chunks too.
template <typename Produce, typename Work>
void RunInChunks(std::size_t count, std::size_t chunkSize, Produce produce, Work work)
{
    // The number of ready items, with the top bit set once it is final.
    constexpr std::size_t kFinal = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);
    std::atomic<std::size_t> ready{0};
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (;;) {
            const std::size_t begin = next.fetch_add(1) * chunkSize;
            std::size_t r = ready.load(std::memory_order_acquire);
            while ((r & ~kFinal) < begin + chunkSize && !(r & kFinal)) {
                ready.wait(r, std::memory_order_acquire);
                r = ready.load(std::memory_order_acquire);
            }
            const std::size_t end = std::min(begin + chunkSize, r & ~kFinal);
            if (begin >= end)
                return;
            work(begin, end);
        }
    };
    const std::size_t chunks = std::max<std::size_t>(1, (count + chunkSize - 1) / chunkSize);
    const int threads = int(std::min<std::size_t>(std::size_t(CoreCount()), chunks));
    RunOnThreads(threads, [&](int k) {
        if (k == 0) {
            std::size_t last = 0;
            // Final however produce ends, so that no worker waits for ever.
            auto finish = [&] {
                ready.store(last | kFinal, std::memory_order_release);
                ready.notify_all();
            };
            try {
                produce([&](std::size_t n) {
                    last = n;
                    ready.store(n, std::memory_order_release);
                    ready.notify_all();
                });
            } catch (...) {
                finish();
                throw;
            }
            finish();
        }
        run();
    });
}

}  // namespace wzk
