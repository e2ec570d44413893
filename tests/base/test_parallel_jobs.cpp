// Work shared out to threads: every job once, and a failure on any thread
// reaches the caller after all have ended.

#include "base/ParallelJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <new>
#include <vector>

namespace wzk::test {
namespace {

TEST(ParallelJobs, EveryJobRunsOnce)
{
    std::vector<std::atomic<int>> runs(1000);
    RunJobs(int(runs.size()), [&](int i) { ++runs[size_t(i)]; });
    for (const auto& r : runs)
        EXPECT_EQ(r.load(), 1);
}

TEST(ParallelJobs, FailureOnAnyThreadReachesTheCaller)
{
    for (int failing : {0, 1}) {
        std::atomic<int> ran{0};
        EXPECT_THROW(RunOnThreads(2, [&](int k) {
                         ++ran;
                         if (k == failing)
                             throw std::bad_alloc();
                     }),
                     std::bad_alloc);
        EXPECT_EQ(ran.load(), 2);
    }
}

TEST(ParallelJobs, FailingProducerLeavesNoWorkerWaiting)
{
    std::atomic<size_t> worked{0};
    EXPECT_THROW(RunInChunks(
                     100000, 64,
                     [](auto ready) {
                         ready(64);
                         throw std::bad_alloc();
                     },
                     [&](size_t begin, size_t end) { worked += end - begin; }),
                 std::bad_alloc);
    EXPECT_LE(worked.load(), 64u);  // only what was ready; and the call ended
}

// Sizes around the pieces' bounds: below one thread's share, an odd
// number of pieces, and many ties broken by the position, as a stable sort
// orders them.
TEST(ParallelJobs, ParallelSortOrdersAsTheStableSort)
{
    std::mt19937 random(7);
    for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(1000), std::size_t(16384 * 3 + 5),
                          std::size_t(200001)}) {
        std::vector<std::pair<int, std::size_t>> items(n);
        for (std::size_t i = 0; i < n; ++i)
            items[i] = {int(random() % 500), i};
        std::vector<std::pair<int, std::size_t>> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ParallelSort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        EXPECT_EQ(items, expected) << n;
    }
}

}  // namespace
}  // namespace wzk::test
