#pragma once
// Program-wide values of the family database core, and the hooks through
// which later parts of the program take part in node and record life cycles.

#include "base/TextCompare.h"

#include <QString>
#include <QStringView>

// Program-wide values (CoreGlobals.h): AllData (made at start by StartProgram;
// tests make one per test in tests/core/CoreFixture.h), FreeingAll,
// RememberedPersons[5]. CoreHooks holds the services of higher layers that
// nodes and the store call (place value changed, level-1 line freed, family
// leaving the store, date sort key, fact order); each is null until its owner
// installs it. coretext:: holds the core's comparisons as inline forwards to
// base/TextCompare.h (one implementation; its SameLocaleNoCase has the
// printable-ASCII fast path), plus FoldedKey, TrimControl, IsXref.

namespace wzk {

class TAllData;
class TMyData;
class TPerson;

// The open family database; made by the main window (or a test fixture).
extern TAllData* AllData;

// Set while the whole database is freed: destruction then unregisters and
// unlinks nothing.
extern bool FreeingAll;

// Persons the user remembered (navigator); cleared when their person leaves
// the store.
constexpr int RememberedPersonCount = 5;
extern TPerson* RememberedPersons[RememberedPersonCount];

// Services of later parts that nodes and the store call.  Each may be null;
// the part that provides the service installs it.
struct TCoreHooks {
    // A PLAC value changed (place index, "_LOC" link, coordinates).
    void (*PlaceValueChanged)(TMyData* node, const QString& oldValue, const QString& newValue) = nullptr;
    // A level-1 line, or any line a back-reference list holds, is about to
    // be freed outside of FreeingAll (godparent and witness back-references).
    void (*LineDestroying)(TMyData* line) = nullptr;
    // A family record is about to leave the store: unlink its members' FAMS
    // and FAMC lines.
    void (*FamilyLeaving)(TMyData* family) = nullptr;
    // The sortable key of a date text (10 characters, chronological as text).
    QString (*DateSortKey)(const QString& date) = nullptr;
    // Position of two fact keys in the configured fact order: 0 same place,
    // 1 when the second comes first, -1 otherwise.
    int (*CompareFactOrder)(const QString& keyA, const QString& keyB) = nullptr;
};
extern TCoreHooks CoreHooks;

// Text comparisons of the core.
namespace coretext {

// Equal ignoring letter case as the user's locale compares texts.
inline bool SameTextLocale(QStringView a, QStringView b) { return SameLocaleNoCase(a, b); }
// Locale collation ignoring letter case: -1, 0 or 1.
inline int CompareTextLocale(QStringView a, QStringView b) { return CompareLocaleNoCase(a, b); }
// Ordinal comparison ignoring only the case of ASCII letters.
inline int CompareTextAscii(QStringView a, QStringView b) { return CompareAsciiNoCase(a, b); }
// The key under which an id is hashed so that case-blind lookups find it.
QString FoldedKey(QStringView id);
// Characters below 33 removed at both ends.
QString TrimControl(const QString& text);
// The same without a copy.
QStringView TrimControlView(QStringView text);
// A GEDCOM cross-reference pointer (@X1@).
bool IsXref(QStringView text);

}  // namespace coretext

}  // namespace wzk
