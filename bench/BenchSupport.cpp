#include "BenchSupport.h"

#include <cstdio>
#include <sys/resource.h>

namespace wzk::bench {

double PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void Report(QElapsedTimer& timer, const QString& label)
{
    std::printf("%-40s %10.1f ms   peak %8.1f MiB\n", qPrintable(label), timer.nsecsElapsed() / 1e6, PeakMemoryMiB());
    std::fflush(stdout);
    timer.restart();
}

}  // namespace wzk::bench
