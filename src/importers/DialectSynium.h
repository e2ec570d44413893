#pragma once
// Rules that the normalisers of the English-speaking programs share (Synium,
// GEDitCOM, Family Historian, PAF, Family Origins): date words, ages, media links in the older
// layout, events written empty or with a value where none belongs, and the
// creation date, source address and contact tags of GEDitCOM and Family
// Historian.  Each is a condition and an action for a TDialectRule.

#include "importers/DialectRules.h"

namespace wzk::dialect {

// A DATE "DEAD" or "DECEASED" below DEAT: the death becomes "Y" unless it
// has a place; the DATE goes.
bool IsDeathWord(TMyData* node);
TRuleResult DeathWordToOccurred(TMyData* date);
// A DATE "NOT MARRIED" below a family's MARR: the MARR becomes _MARR.
bool IsNotMarriedWord(TMyData* node);
TRuleResult NotMarriedToTag(TMyData* date);
// A DATE "INFANT", "CHILD" or "STILLBORN" becomes an AGE of the word.
bool IsAgeWordDate(TMyData* node);
TRuleResult AgeWordToAge(TMyData* date);
// An AGE with a value below a line (for AgeToNote).
bool IsAgeWithValue(TMyData* node);
// AgeToNote for tables with the empty-event rule: an event whose date was
// only an age word then has neither date nor place and says "Y", as that
// rule would make it on the next run (not counted).
TRuleResult AgeNoteOfEvent(TMyData* age);
// An event of an INDI or FAM record (level 0 or 1) without a value, of a
// kind that carries a date and a place: empty DATE and PLAC lines go, and
// without either the event becomes "Y"; not counted.
bool IsEmptyDatedEvent(TMyData* node);
TRuleResult EmptyDatedEvent(TMyData* event);
// An event value where the kind takes none: into the record's note
// (AddToNote); a dated kind left without date and place says "Y", so that
// the fact stays.
bool IsValuedEvent(TMyData* node);
TRuleResult EventValueToNote(TMyData* event);
// A FILE of a media link takes the link's FORM; in a media record also its
// TITL; counts each move.
bool IsMediaFile(TMyData* node);
TRuleResult FileTakesLinkForm(TMyData* file);

// Trailing commas of a place go, with the blanks around them (+1 when
// changed).
TRuleResult PlaceWithoutTrailingCommas(TMyData* plac);
// A PLAC line that rule changes (trimmed too): the place index follows.
bool PlaceCommasToStrip(const TMyData* line);
// A DATE of a media link or record becomes its _DATE.
TRuleResult ToObjectDate(TMyData* date);

// GEDitCOM and Family Historian.
bool IsMediaFileTag(TMyData* node);             // _FILE below OBJE
TRuleResult ToFile(TMyData* node);
// A REFN of TYPE "Creation Date" holding a day and a time of day: the
// record's _CREA gets the day as a DATE and the time below it.
bool IsCreationReference(TMyData* node);
TRuleResult CreationReferenceToCrea(TMyData* refn);
bool IsSourceUrl(TMyData* node);                // _URL below SOUR
TRuleResult ValueToParentNote(TMyData* node);   // deletes the line
bool IsContactLine(TMyData* node);              // level 1 of SUBM or REPO
TRuleResult ToEmail(TMyData* node);
TRuleResult ToWww(TMyData* node);


// The line's own tag now names a kind of another table entry: the event
// rows run on it again, so that a second run finds nothing to change.
void EventRowsAgain(TMyData* node);

}  // namespace wzk::dialect
