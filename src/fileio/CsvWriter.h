#pragma once
// The CSV export: the whole family database as a person table (CsvFormat.h).
// Columns: the key ("#REFN" or "REFN" by CsvKeysAsHashRefn), "NAME", the
// parents of each parent family (name and key), every numbered tag path of
// the persons, and per partnership the partner (name and key) and every
// numbered tag path of the family records.  One line per person in
// person-list order.  Records other than persons and families are not
// written (the save dispatcher warns about them).
//
// The file is written through QSaveFile: a failed write leaves the old file
// and is reported.  The persons' work numbers are not touched.

#include <QString>

// CsvWriter.h: WriteCsvFile(fileName, unicode) (UTF-16LE + TAB, or 8-bit +
// list separator where a line the code page cannot hold is written as UTF-8),
// WriteCsvToDevice. QSaveFile, unbuffered, every write checked; work numbers
// untouched; one walk per record tree fills the row (no path search per
// column).

class QIODevice;

namespace wzk {

// unicode: UTF-16LE with byte-order mark and TAB; else 8-bit with the list
// separator.  1 when the file was written, 0 when not ("ProblemWhileSaving"
// shown).  The save dispatcher passes PendingFileName.
int WriteCsvFile(const QString& fileName, bool unicode);
// The same table on an open device, without progress and messages; false
// on a write error.
bool WriteCsvToDevice(QIODevice* device, bool unicode);

}  // namespace wzk
