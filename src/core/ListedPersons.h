#pragma once
// The person list as a vector (first to last) for walks that visit every
// person, and a helper that spreads such walks over worker threads.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace wzk {

class TPerson;

// Persons destroyed so far (on any thread): a kept vector of persons may be
// read only while this has not moved.
extern std::atomic<quint64> PersonsFreed;

// The listed persons from the first to the last.  Walking the list waits for
// each person in turn; so the order gathered last is kept and, while no
// person has been freed since, confirmed link by link on worker threads.
std::vector<TPerson*> ListedPersons();
// The same; the persons are also handed to onRun (on the calling thread) in
// runs as they are found, not in list order, so that work on them can start
// while the list is still walked.  The pointer is valid during the call only.
std::vector<TPerson*> ListedPersons(const std::function<void(TPerson* const* persons, std::size_t count)>& onRun);
// Keeps persons as the order gathered last: whoever relinks the whole list
// (the sort) hands its new order over, so the next walk is a confirmation.
void KeepListedOrder(std::vector<TPerson*> persons);

// Calls work(begin, end) for ranges that together cover [0, count) exactly
// once, on up to as many threads as there are cores (the calling thread is
// one); counts too small to pay for a thread stay on the calling thread.
// work may write only what belongs to its range.
template <typename Work>
void ForRanges(std::size_t count, Work&& work, std::size_t minPerThread = 8192)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min(cores, count / std::max<std::size_t>(minPerThread, 1));
    if (threads <= 1) {
        if (count > 0)
            work(std::size_t(0), count);
        return;
    }
    const std::size_t block = std::clamp<std::size_t>(count / (threads * 8), 1, 2048);
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t b; (b = next.fetch_add(block, std::memory_order_relaxed)) < count;)
            work(b, std::min(count, b + block));
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

}  // namespace wzk
