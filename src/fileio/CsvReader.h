#pragma once
// The CSV import: a person table (CsvFormat.h) becomes the open data, one
// person per data line.  Columns name tag paths of the person; relatives
// are linked by reference keys ("#REFN"/"REFN" columns) or, in a table
// without keys, by display names.  The file is read twice: the first pass
// makes every person (so links may point to later lines), the second
// stores facts and links.  What happened goes into the import report.

#include <QString>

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
