#include "base/SharedTexts.h"

namespace wzk {

namespace {

// Never destroyed: nodes may be freed after static objects at exit.
SharedTextStore& TheSharedValueStore()
{
    static auto* store = new SharedTextStore;
    return *store;
}

}  // namespace

void PrefetchSharedValue(size_t hash) { TheSharedValueStore().Prefetch(hash); }

const QString* SharedValueHashed(QStringView value, size_t hash, const QString* text)
{
    if (value.isEmpty())
        return SharedValue(value, text);
    return TheSharedValueStore().Find(value, text, hash);
}

const QString* SharedValue(QStringView value, const QString* text)
{
    if (value.isEmpty()) {
        // The empty texts are not kept: which one (null or not) stays as given.
        static const QString* const null = new QString();
        static const QString* const empty = new QString(QLatin1StringView(""));
        return (text ? text->isNull() : value.isNull()) ? null : empty;
    }
    return TheSharedValueStore().Find(value, text);
}

}  // namespace wzk
