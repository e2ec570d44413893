/*
 * Spreads numbered work over threads, the caller among them: RunOnThreads makes one call for each
 * number and joins before returning, while the calls made by RunJobs draw job numbers from one
 * shared counter.
 */
#include "common/ParallelJobs.h"

#include <system_error>
#include <thread>
#include <vector>

namespace wzk {

int CoreCount()
{
    // hardware_concurrency may give 0 when the number is unknown.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int JobThreadCount()
{
    return std::min(CoreCount(), 8);
}

int ThreadsFor(std::size_t count, std::size_t minPerThread)
{
    // 100 items with at least 30 per thread give 3 threads, if there are that many cores.
    const std::size_t wanted = count / std::max<std::size_t>(minPerThread, 1);
    return int(std::clamp<std::size_t>(wanted, 1, std::size_t(CoreCount())));
}

void RunOnThreads(int count, const std::function<void(int)>& work)
{
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count > 1 ? count - 1 : 0));
    int k = 1;
    // When a thread cannot be started, k stays at its number, and the caller runs that number and
    // those after it.
    try {
        for (; k < count; ++k)
            threads.emplace_back([&work, k] { work(k); });
    } catch (const std::system_error&) {
    }
    if (count > 0)
        work(0);
    // After k = 0: a producer there may be what the others wait for.
    for (int rest = k; rest < count; ++rest)
        work(rest);
    for (std::thread& t : threads)
        t.join();
}

void RunJobs(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    RunOnThreads(std::min(JobThreadCount(), count), [&](int) {
        for (int i = next++; i < count; i = next++)
            job(i);
    });
}

}  // namespace wzk
