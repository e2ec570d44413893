#include "base/Clock.h"

#include <atomic>
#include <mutex>

namespace wzk {
namespace {
std::mutex g_mutex;
QDateTime g_fixed;
std::atomic<bool> g_isFixed{false};
}  // namespace

QDateTime Now()
{
    if (g_isFixed.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_mutex);
        return g_fixed;
    }
    return QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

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
