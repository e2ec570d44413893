#pragma once
// Short texts and tests of a record line for lists, books, the source
// manager, the task views and the fact pages: the title of the record that
// holds a line, a source's short title, name and address, notes and sources
// without comment lines ("//" at the start of a line: private remarks that
// never reach print), the stillborn text, known user-defined fact types and
// the status of a research task.

#include <QString>

// core/RecordTexts.h: the two-argument GetRecordTitle(line, variant) (title of
// the record holding a line), source short titles, notes and sources with and
// without "//" comment lines (also TPerson::GetNotesText ...
// GetSourcesWithoutComments), stillborn text, known user fact types, task
// status.

namespace wzk {

class TMyData;

// The title of the record that holds the node: a person's display name
// (call name only; variant = for formatted output), "husband / wife" of a
// family ("..." for a missing partner), "..." for other records.
QString GetRecordTitle(const TMyData* node, bool variant);
QString GetOwnerDisplayName(const TMyData* node);
bool IsInIndiRecord(const TMyData* node);

// "ABBR", else the first line of "TITL"; "..." when both are empty.
QString GetSourceShortTitle(const TMyData* source);
// The "NAME" value, and when there is an address, LF and the "ADDR" value.
QString GetNameAndAddressText(const TMyData* node);

QString GetNotesText(const TMyData* node);
QString GetSourcesText(const TMyData* node);
QString GetNotesTextNoComments(const TMyData* node);
QString GetSourcesTextNoComments(const TMyData* node);
// Lines that begin with "//" left out, the rest joined by CR LF.
QString WithoutCommentLines(const QString& text);

// The translated "STILLBORN" for a DEAT line whose AGE is exactly
// "STILLBORN"; empty otherwise.
QString GetStillbornText(const TMyData* node);

// An EVEN or FACT line whose TYPE names a user-defined fact type of the tag
// catalogue.  A family line of another tag counts as known.
bool HasKnownIndiFactType(const TMyData* node);
bool HasKnownFamFactType(const TMyData* node);

// -1 no status, 0 another status, 1 "pending", 2 "completed" (or "1").
int GetTaskStatus(const TMyData* task);
// A line outside every person's record with a direct "_DATE2" line.
bool HasOwnDate2(const TMyData* node);

}  // namespace wzk
