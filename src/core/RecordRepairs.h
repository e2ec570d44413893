#pragma once
// Checks and repairs of one record tree (a record, a person's INDI tree or
// any subtree): does a tree need Unicode, does a link point nowhere, and the
// repairs after reading and in the repair commands (dates, HTML mark-up,
// empty lines, broken links, overlong values, unknown tags, duplicate place
// links, padded links, replaced person links).  Each handles the node it is
// given and then its children; the walks over the whole database belong to
// the record store.
//
// Change lists get fixed German lines: path lines ("  > " and the translated
// tags from the record down, joined with " / ", then the change) and record
// change lines (the owner's name, ": ", the text, the tag and the shortened
// value in parentheses).  The lists are the caller's.

#include <QString>
#include <QStringList>

// RecordRepairs.h: NeedsUnicode(node) (follows links, each record once),
// NormalizeDates, RemoveHtmlFromTexts, ReformatDates, RemoveEmptyLines,
// RepairRecordTree (overlong values cut at a character, the rest kept in a
// NOTE; unknown tags appended to the first text NOTE; place links; broken
// links), TrimLinks, LogTreeChange. The German change lines are fixed texts.
// RepairServices takes the record merge and the duplicate-fact merge of the
// quality tools when they exist. The link tests themselves are
// core/LinkCheck.h.

namespace wzk {

class TMyData;
class TPerson;

// The node's value, a record it links to (followed once per record, so
// records that link to each other in a circle end the walk) or a child
// needs a Unicode encoding.
bool NeedsUnicode(const TMyData* node);

// Every DATE value (not in CHAN, not in "_" tags, linked records followed
// up to depth 20) in its normalised form; one path line per change.
bool NormalizeDates(TMyData* node, QStringList* list, int depth = 0);

// HTML mark-up removed from NOTE, SOUR, TITL, ABBR and TEXT texts that are
// no links; one line per changed text when a list is given.
bool RemoveHtmlFromTexts(TMyData* node, QStringList* list);

// Every DATE and _DATE value written with the from separator and format
// written anew with the to separator and format; the number changed.
int ReformatDates(TMyData* node, QChar fromSeparator, const QString& fromFormat, QChar toSeparator,
                  const QString& toFormat);

// Lines without content removed below the node (TMyData::RemoveEmptyNodes);
// a held reference naming a removed line is set to null.
int RemoveEmptyLines(TMyData* node, TMyData** held1 = nullptr, TMyData** held2 = nullptr);

// The repairs after reading (TMyData::CleanupAfterRead); the number of
// counted repairs.  The link tests (IsBrokenLink, DeleteBrokenLinkNodes,
// ReportBrokenLinks, ReplaceLinkValue) are those of core/LinkCheck.h.
//  1. A value longer than 60000 characters whose last blank lies before
//     UTF-8 byte 59500 is cut 10 bytes after that blank (at a character
//     boundary) and "..." appended; the cut-off rest is kept in a NOTE.
//  2. On a record root, unknown tags (not in the tag catalogue's person or
//     family table) go into the record's first NOTE (appended to its text,
//     or into a new NOTE when the first one links to a note record); a
//     person's "UID" becomes "_UID".
//  3. Duplicate place links ("_LOC") of a PLAC line are reduced to one;
//     place records of the same name are merged.
//  4. Broken links and lines with an empty tag are deleted.
int RepairRecordTree(TMyData* node, QStringList* list);
// True when RepairRecordTree would change the tree below the node, or a
// line of it is a broken link or has no tag (it only reads).
bool NeedsRecordRepair(const TMyData* node);

// Link values with blanks or control characters around them trimmed;
// returns count plus the number trimmed.
int TrimLinks(TMyData* node, int count);
// True when TrimLinks would trim a value of the tree (it only reads).
bool HasUntrimmedLinks(const TMyData* node);

// The record change line of a node: "<owner>: <text> (<tag> <value>)".
void LogTreeChange(const TMyData* node, QStringList* list, const QString& text);

// Services of later parts that the repairs use; each may be null, in which
// case a plain form stands in.
struct TRepairServices {
    // Merges the lines of the source record into the target record.
    int (*MergeRecords)(TMyData* target, TMyData* source) = nullptr;
    // Merges facts of a person that are equal or contained in one another.
    int (*MergeDuplicateFacts)(TPerson* person, QStringList* list) = nullptr;
};
extern TRepairServices RepairServices;

}  // namespace wzk
