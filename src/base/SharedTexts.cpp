#include "base/SharedTexts.h"

namespace wzk {

const QString* SharedValue(QStringView value, const QString* text)
{
    // Never destroyed: nodes may be freed after static objects at exit.
    static auto* store = new SharedTextStore;
    if (value.isEmpty()) {
        // The empty texts are not kept: which one (null or not) stays as given.
        static const QString* const null = new QString();
        static const QString* const empty = new QString(QLatin1StringView(""));
        return (text ? text->isNull() : value.isNull()) ? null : empty;
    }
    return store->Find(value, text);
}

}  // namespace wzk
