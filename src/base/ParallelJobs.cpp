#include "base/ParallelJobs.h"

#include <system_error>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace wzk {

int CoreCount()
{
    // The cores this process may run on: a process pinned to a few cores
    // that started a thread per core of the machine would have its threads
    // (the writer among them) take turns on the few.
    static const int cores = [] {
        int n = int(std::thread::hardware_concurrency());
#ifdef __linux__
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
            n = n > 0 ? std::min(n, CPU_COUNT(&set)) : CPU_COUNT(&set);
#endif
        return std::max(1, n);
    }();
    return cores;
}

int JobThreadCount()
{
    return std::min(CoreCount(), 8);
}

int ThreadsFor(std::size_t count, std::size_t minPerThread)
{
    const std::size_t wanted = count / std::max<std::size_t>(minPerThread, 1);
    return int(std::clamp<std::size_t>(wanted, 1, std::size_t(CoreCount())));
}

void RunOnThreads(int count, const std::function<void(int)>& work)
{
    // The first failure (out of memory) is passed on once every thread has
    // ended; an exception may not leave a thread of its own.
    std::exception_ptr failure;
    std::mutex failureLock;
    auto guarded = [&](int k) {
        try {
            work(k);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count > 1 ? count - 1 : 0));
    int k = 1;
    try {
        for (; k < count; ++k)
            threads.emplace_back(guarded, k);
    } catch (const std::system_error&) {
    }
    if (count > 0)
        guarded(0);
    // After k = 0: a producer there may be what the others wait for.
    for (int rest = k; rest < count; ++rest)
        guarded(rest);
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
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
