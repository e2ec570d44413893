/*
 * Compares texts and makes sort keys by the rules of the interface language, with one
 * case-insensitive collator per thread, rebuilt on the first use after the language id changes.
 */
#include "services/InterfaceCollation.h"

#include "services/Language.h"

#include <QLocale>

namespace wzk {

namespace {

// QCollator may not be shared between threads: one per thread.
const QCollator& NoCaseCollator()
{
    thread_local int langId = -1;
    thread_local QCollator collator;
    if (langId != UiLangID()) {
        langId = UiLangID();
        collator = InterfaceCollator(Qt::CaseInsensitive);
    }
    return collator;
}

}  // namespace

QCollator InterfaceCollator(Qt::CaseSensitivity cs)
{
    QCollator collator(LocaleOfLanguageId(UiLangID()));
    collator.setCaseSensitivity(cs);
    return collator;
}

int CompareInterfaceNoCase(QStringView a, QStringView b)
{
    if (a == b)
        return 0;
    const int c = NoCaseCollator().compare(a, b);
    // Reduces the collator's result, of which only the sign counts, to -1, 0 or 1.
    return (c > 0) - (c < 0);
}

QCollatorSortKey InterfaceSortKey(const QString& text) { return NoCaseCollator().sortKey(text); }

}  // namespace wzk
