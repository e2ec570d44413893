#include "services/ProgressCounter.h"

namespace wzk {

namespace {
// Halves round up for the non-negative values that occur.
int RoundToInt(long double v) { return int(qint64(v + 0.5L)); }
}  // namespace

void ProgressCounter::SetTotal(qint64 steps)
{
    m_total = steps <= 0 ? 1 : steps;
    m_counter = 0;
}

std::optional<int> ProgressCounter::StepBy(qint64 steps, int max)
{
    if (m_total <= 0)
        return std::nullopt;
    m_counter += steps;
    return RoundToInt((long double)max * ((long double)m_counter / (long double)m_total));
}

std::optional<int> ProgressCounter::SetProgress(qint64 index, int pass, int passes, int max) const
{
    if (m_total <= 0)
        return std::nullopt;
    if (index < 0)
        index += m_total;
    if (passes < 1)  // callers pass 1 or more; never divide by zero
        passes = 1;
    return RoundToInt((long double)max / passes * ((pass - 1) + (long double)index / (long double)m_total));
}

}  // namespace wzk
