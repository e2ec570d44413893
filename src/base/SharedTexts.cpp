#include "base/SharedTexts.h"

#include <QHashFunctions>

namespace wzk {

namespace {

// Never destroyed: nodes may be freed after static objects at exit.
SharedTextStore& TheSharedValueStore()
{
    static auto* store = new SharedTextStore;
    return *store;
}

}  // namespace

quint64 texthash::Seed()
{
    // qHash's seed: fixed when the environment asks for it (QT_HASH_SEED).
    static const quint64 seed = quint64(QHashSeed::globalSeed()) * 0x9E3779B97F4A7C15ULL;
    return seed;
}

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
