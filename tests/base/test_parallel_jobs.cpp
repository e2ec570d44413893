// Work shared out to threads: every job once, and a failure on any thread
// reaches the caller after all have ended.

#include "base/ParallelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace wzk::test
