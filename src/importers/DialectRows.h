#pragma once
// The walk and the conversion rows that several program normalisers share
// (PAF, Family Origins, Family Historian, GEDitCOM, Synium).  A normaliser is
// a table of rows tried in order on one node; a row that deletes the node
// only marks it, so that later rows still see it.

#include "core/MyData.h"

#include <QString>
#include <QStringView>

#include <span>

namespace wzk::dialect {

// One node while the rows run on it.
struct TVisit {
    TMyData* Node;
    int Level;        // 0 for the record root
    bool Del = false; // marked for deletion
};

// One row: the tag it applies to (null: any node), its condition and its
// change (which counts what it changes).
struct TRow {
    const char16_t* Tag;
    bool (*When)(const TVisit&);
    void (*Do)(TVisit&);
};

// Runs the rows on the node, then (unless marked) on its children from the
// last to the first, through the walk of every rule table (WalkRules,
// DialectRules.h), which tallies each row's changes for the import report.
// True when the caller must delete the node.  The last argument is not used
// any more (the walk no longer goes through the normaliser).
bool RunRows(TMyData* node, std::span<const TRow> rows, bool (TMyData::*self)() = nullptr);

// Conditions on the parent and the grandparent.
bool ParentIs(const TVisit& v, QStringView tag);
bool GrandparentIs(const TVisit& v, QStringView tag);
bool Always(const TVisit&);

// Marks the node and counts one change.
void Delete(TVisit& v);

// A text into the note of a line: a new NOTE when its first NOTE links a
// note record, else joined to that NOTE (made when missing) after a line break.
void AddToNote(TMyData* line, const QString& text);

// The shared rows.
bool HasValue(const TVisit& v);
void TrimValue(TVisit& v);                 // +1 when changed
bool IsDeadDate(const TVisit& v);          // DATE below DEAT, "DEAD"/"DECEASED"
void DeadDate(TVisit& v);
bool IsNotMarried(const TVisit& v);        // DATE below MARR, "NOT MARRIED"
void NotMarried(TVisit& v);
bool IsAgeWord(const TVisit& v);           // DATE "INFANT"/"CHILD"/"STILLBORN"
void AgeWord(TVisit& v);
bool IsAgeNote(const TVisit& v);           // AGE with a value and a parent
void AgeNote(TVisit& v);
bool IsEmptyDatedEvent(const TVisit& v);   // empty event of a dated kind
void EmptyEvent(TVisit& v);                // not counted
bool IsMediaFile(const TVisit& v);         // FILE below OBJE
void MediaFile(TVisit& v);                 // +1 per move
bool IsValuedEvent(const TVisit& v);       // event value where none is allowed
void EventValue(TVisit& v);

}  // namespace wzk::dialect
