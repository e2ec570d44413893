#pragma once
// Texts in the order of the interface language, whatever the process's
// locale says: what the user reads (a book's indexes, the order of its
// families) is sorted as the language the program speaks would sort it.
// The user's-locale comparisons of base/TextCompare.h follow the process
// instead, which under LANG=C compares code units.

#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>

namespace wzk {

// A new collator for the interface language (UiLangID), letter case as
// given.  Owned by the caller: keep one for a run of comparisons.
QCollator InterfaceCollator(Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// The interface language's comparison ignoring letter case (-1, 0, 1) and
// its sort key, with a collator kept per thread and renewed when the
// interface language changes.
int CompareInterfaceNoCase(QStringView a, QStringView b);
QCollatorSortKey InterfaceSortKey(const QString& text);

}  // namespace wzk
