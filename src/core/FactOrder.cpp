#include "core/FactOrder.h"

#include "core/CoreGlobals.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

// The list is short (a few dozen tags) and read on every comparison of a
// sort, so it is searched in place rather than copied into a table.
int PositionIn(const QStringList& order, const QString& key)
{
    for (qsizetype i = 0, n = order.size(); i < n; ++i)
        if (order.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int FactPosition(const QStringList& order, const QString& key)
{
    const int at = PositionIn(order, key);
    return at >= 0 ? at : PositionIn(order, QStringLiteral("OTHER"));
}

}  // namespace

int CompareFactOrder(const QString& keyA, const QString& keyB)
{
    const QStringList& order = Options().FactOrder;
    const int a = FactPosition(order, keyA);
    const int b = FactPosition(order, keyB);
    if (a == b)
        return 0;
    return b < a ? 1 : -1;
}

void InstallFactOrder() { CoreHooks.CompareFactOrder = &CompareFactOrder; }

}  // namespace wzk
