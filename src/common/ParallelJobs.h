#pragma once
// Numbered jobs shared out to worker threads, as many as the machine has
// cores (at most 8).  With one core everything runs on the calling thread.

#include <functional>

namespace wzk {

// The number of threads jobs run on, the calling thread included (>= 1).
int JobThreadCount();

// Calls job(i) for every i in [0, count), each once, on up to
// JobThreadCount() threads (the caller is one of them); returns when all
// are done.  Jobs are handed out in order of their numbers.
void RunJobs(int count, const std::function<void(int)>& job);

}  // namespace wzk
