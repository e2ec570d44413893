/*
 * Picks a reader by the extension of the path, ignoring case, and turns its person count into a
 * kind and a number. A negative count leaves the result at None.
 */
#include "fileio/FamilyFileCount.h"

#include "fileio/GedcomHeader.h"
#include "fileio/NativeReader.h"

namespace wzk {

TFamilyFileCount ExamineFamilyFile(const QString& path, const TFamilyFileKinds& kinds, const std::atomic_bool* stop)
{
    TFamilyFileCount result;
    const auto is = [&](const char* suffix) { return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive); };
    if (is(".bak") && kinds.Bak) {
        // A backup of either kind: only a count above 0 tells which it is.
        if (const qint64 native = PeekNativePersonCount(path); native > 0)
            result = {TFamilyFileKind::Native, native};
        else if (const int gedcom = CountGedcomPersons(path, stop); gedcom > 0)
            result = {TFamilyFileKind::Gedcom, gedcom};
    } else if (is(".wzk") && kinds.Wzk) {
        // Zero is enough here, unlike for a backup: an empty family file is still listed.
        if (const qint64 native = PeekNativePersonCount(path); native >= 0)
            result = {TFamilyFileKind::Native, native};
    } else if (is(".ged") && kinds.Ged) {
        if (const int gedcom = CountGedcomPersons(path, stop); gedcom >= 0)
            result = {TFamilyFileKind::Gedcom, gedcom};
    }
    // A raised flag may have cut the GEDCOM count short, so the result is thrown away.
    if (stop && *stop)
        return {};
    return result;
}

}  // namespace wzk
