#pragma once
// Small changes to a person's records on behalf of the editors and the data
// tools: a new xref id, empty lines removed, recording that an edited text
// changed, sorting the facts by date, removing commas from names with a
// protocol, and listing where a text occurs.  (Making a family the person's
// parent family is TPerson::MoveToParentFamily.)

#include <QString>
#include <QStringList>

// PersonMaintenance.h: ChangeXrefId, RemoveEmptyLines(Ex) (the file formats'
// RemoveEmptyLines on the tree and own families), TrackTextChange,
// SortFactsByDate (and FactsOutOfDateOrder, its read-only check),
// RemoveCommasFromNames, CollectTextMatches (TPerson::MoveToParentFamily is in
// KinshipLinks.cpp).

namespace wzk {

class TDateKeyMemo;
class TMyData;
class TPerson;
class TStringList;

// Gives the person the id (trimmed) in its record and in the store.  When
// another person of the list still carries the old id, the store maps the
// old id to that person again.
void ChangeXrefId(TPerson* person, const QString& id);

// Removes the lines without content from the person's tree and, with
// withFamilies, from its own family records; a held pointer (may be null)
// naming a removed line is set to null.  Returns how many went.
int RemoveEmptyLinesEx(TPerson* person, TMyData** held1, TMyData** held2, bool withFamilies);
int RemoveEmptyLines(TPerson* person, TMyData** held1 = nullptr, TMyData** held2 = nullptr);

// Marks the person and the data modified when the texts differ (exactly);
// returns the new text.
QString TrackTextChange(TPerson* person, const QString& oldText, const QString& newText);

// Sorts the person's top-level lines and the lines of its own family
// records by date; true when any line moved.
bool SortFactsByDate(TPerson* person);
// The key by which the sort above orders a dated line (by its DATE).
QString FactDateSortKey(const QString& date);
// True when SortFactsByDate would move a line: it only reads, so that many
// persons can be checked at once on threads, each thread with its own memo
// of FactDateSortKey.
bool FactsOutOfDateOrder(TPerson* person, TDateKeyMemo& memo);

// Replaces ", " and "," by " " in the name fields of every "NAME" line (the
// word search's replacement with only the name fields switched on).  With a
// log: one line "  > old name => new name" per changed NAME line and a
// heading "- " + "RemovedCommas" above this person's lines.  True when
// anything was replaced.
bool RemoveCommasFromNames(TPerson* person, QStringList* log);

// Counts and lists the values of the person's records that hold the text
// (CountTextMatches of NodeUtils.h from the given depth); when any were
// found, the person's list name goes above the new entries as a heading.
// 0 without a list.
int CollectTextMatches(TPerson* person, const QString& text, TStringList* list, int depth);

}  // namespace wzk
