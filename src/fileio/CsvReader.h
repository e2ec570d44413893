#pragma once
// The CSV import: a person table (CsvFormat.h) becomes the open data, one
// person per data line.  Columns name tag paths of the person; relatives
// are linked by reference keys ("#REFN"/"REFN" columns) or, in a table
// without keys, by display names.  The file is read twice: the first pass
// makes every person (so links may point to later lines), the second
// stores facts and links.  What happened goes into the import report.

#include <QString>

// CsvReader.h: ImportCsvFile(fileName, quiet) (the open dispatcher passes
// PendingFileName; returns 1/0; closes the open data only once the header has
// a separator and a known column, so a refused file leaves it), two passes
// over the file, report in ImportReport(), shown through
// ImportHooks.ShowImportReport. The key column is the one named "#REFN" (or
// "REFN"); partnerships keep their numbers and facts also without a known
// partner; "FAM.K." columns keep the occurrence numbers of their path
// (FAM.1.MARR.2.DATE). Column names: besides the catalogue's person tags any
// upper-case tag of 3 to 31 letters, digits or "_" is a fact column, so a
// written table reads back with tags the catalogue lacks. Numbers in column
// names above TMyData::MaxPathOccurrence make nothing.
//
// The open and save dispatchers call both with PendingFileName. Tests:
// tests/fileio/test_csv.cpp, fixtures tests/fixtures/csv/. Benchmark:
// bench/bench_csv [--persons N] [--keep FOLDER].

namespace wzk {

class TPerson;

// Reads the file as the new open data.  1 when read, 0 when not: the file
// could not be opened ("CouldNotOpenFile"), its header has no separator
// ("NoCsvFile") or no column it knows ("NoCorrectCsvFile"); quiet shows none
// of these.  A refused file leaves the open data, its file name and its
// modified state as they were.  The open dispatcher passes PendingFileName.
int ImportCsvFile(const QString& fileName, bool quiet);

// The whole-name text of a "NAME" column applied to a person: the last word
// is the surname, the words before it the given names; parts the person
// has already are kept and a differing part is added in parentheses.
void AssignCsvNameText(TPerson* person, const QString& text);

}  // namespace wzk
