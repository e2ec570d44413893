#include "base/Clock.h"

#include <atomic>
#include <mutex>

namespace wzk {
namespace {
std::mutex g_mutex;
QDateTime g_fixed;
std::atomic<bool> g_isFixed{false};

// The local day and the UTC milliseconds it spans.  Asking the system for the
// local time reads its time-zone rules each time, and a check or a list asks
// for today once per person.
struct TDaySpan {
    QDate Date;
    qint64 From = 0, To = -1;
};
thread_local TDaySpan t_day;
}  // namespace

QDateTime Now()
{
    if (g_isFixed.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_mutex);
        return g_fixed;
    }
    return QDateTime::currentDateTime();
}

QDate Today()
{
    if (g_isFixed.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_mutex);
        return g_fixed.date();
    }
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms >= t_day.From && ms < t_day.To)
        return t_day.Date;
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
    t_day.Date = date;
    t_day.From = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
    t_day.To = QDateTime(date.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    return date;
}

void SetFixedNow(const QDateTime& now)
{
    std::lock_guard lock(g_mutex);
    g_fixed = now;
    g_isFixed.store(true, std::memory_order_release);
}

void ClearFixedNow()
{
    std::lock_guard lock(g_mutex);
    g_isFixed.store(false, std::memory_order_release);
}

}  // namespace wzk
