#pragma once
// Lines of several dialects: what the tag catalogue says of a line's kind,
// a value that names the place of an event, citations inside notes, and
// note records without text.

#include "core/MyData.h"
#include "importers/DialectRules.h"

namespace wzk::dialect {

// The catalogue table of the line's record: persons for an INDI record,
// families for a FAM record, none for other records or without a catalogue.
enum class TFactTable { None, Indi, Fam };
TFactTable FactTableOf(const TMyData* line);

// The catalogue flag at the position for the line's kind (tag and TYPE) in
// the person table for a line of an INDI record, the family table for a
// FAM record; false for other records or without a catalogue.
bool FactKindFlag(const TMyData* line, int position);

// The line's value as its place: a new PLAC when it has none; beside a PLAC
// that does not hold it, into the first ADDR (made when missing) unless
// that holds it.  The line keeps no value.  Counts nothing.
void ValueToPlaceOrAddress(TMyData* line);

// An event that holds nothing but its TYPE lines is dropped as empty when
// the file is read; one that a rule left so is marked as occurred ("Y"), so
// that the fact stays.  A later run sees the "Y" and changes nothing.
void KeepTypedEvent(TMyData* event);

// A source citation written inside a note: a copy goes up to the line that
// holds the note, and the citation goes.
TRuleResult CitationUpToFact(TMyData* sour);

// A note record without text and without content lines.
bool IsEmptyNoteRecord(const TMyData* note);

}  // namespace wzk::dialect
