#pragma once
// What the family-file search lists about a file it found: its kind and its
// number of persons, read from the native header or counted over the GEDCOM
// records with readers of their own.  Nothing is loaded into the open data;
// safe on a worker thread.

#include <QString>

#include <atomic>

namespace wzk {

enum class TFamilyFileKind { None, Native, Gedcom };

// The file-name extensions the search looks for.
struct TFamilyFileKinds {
    bool Wzk = true, Ged = true, Bak = true;
};

struct TFamilyFileCount {
    TFamilyFileKind Kind = TFamilyFileKind::None;  // None: not listed
    qint64 Persons = 0;
};

// A ".wzk" file is listed when it is a native family file; a ".ged" file
// when it begins with a GEDCOM header (a binary one with 0 persons); a
// ".bak" file when it is a native or GEDCOM file with at least one person.
// Extensions not chosen in kinds, and a raised stop flag, give None.
TFamilyFileCount ExamineFamilyFile(const QString& path, const TFamilyFileKinds& kinds,
                                   const std::atomic_bool* stop = nullptr);

}  // namespace wzk
