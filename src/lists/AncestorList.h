#pragma once
// One person as an entry of a list (number, then the person's list text, or
// a short reference to the number it was listed under first), and the
// ancestor lists built from it: the ancestor list and the top ancestors
// (by Kekule numbers, generation by generation, or by surname stems) and the
// paternal and maternal main lines.
//
// Kekule numbers: the proband has the start number n, the father of n has
// 2n, the mother 2n+1.  A person's WorkNumber holds the first number it got
// in a run (0 not yet, -1 beyond the 64-bit range).  An ancestor reached
// again (pedigree collapse) is written as a reference and its ancestors
// follow again as references; a person found among its own ancestors (a
// cyclic file) gets its reference but is not followed again, so every run
// ends.  Printing never changes the data.

#include <QString>

namespace wzk {

class TListFile;
class TPerson;
struct TReadyListEntry;

// The sibling letter of the next start-number entry ('a' at the start of
// an ancestor list) and the number of siblings that are probands too.
extern char ListSiblingLetter;
extern int ListSiblingCount;

// The list text of a person (its summary as the privacy options allow);
// empty for a private person while private records are left out of print.
// Reads only, apart from done marks: runs on job threads with a mark bit of
// their own, inside a TListNumbersScope.
QString ListEntryText(TPerson* person, bool codes, bool withNotes, bool withSources, bool partners);

// Writes the entry; number 0 takes the person's WorkNumber, -1 writes no
// number and continues the current line.  ready: the person's list text made
// beforehand (MakeReadyListPersonEntry).  True only when the page printer
// failed after a reference entry.
bool WriteListPersonEntry(qint64 number, TPerson* person, bool withNotes, bool withSources, bool partnersInText,
                          int target, TListFile* file, const TReadyListEntry* ready = nullptr);

// The list text of a person and, for an output that takes ready lines, the
// bytes of the entry's line under the number it is expected to get: what
// WriteListPersonEntry writes from it is what it writes without it.  On job
// threads as ListEntryText.
TReadyListEntry MakeReadyListPersonEntry(TPerson* person, qint64 number, bool codes, bool withNotes,
                                         bool withSources, bool partners, bool readyLines);

// Binary digits of a positive number; 0 for 0 and negative numbers.
int GetBitLength(qint64 n);
// Male with a child still to be printed (Visited set) in the stem phase.
bool IsMaleWithPendingChild(TPerson* person);

// kind 1 by numbers, 2 by stems; line kind and options from Druck (Linie,
// GenArt, GenMax, GenLetzt, Geschwister, ALStartNoMode/ALStartNo, ListNotes,
// ListSources).  True when the list was made.
bool WriteAncestorList(TPerson* proband, int target, int kind);

// The title of the ancestor list as the list run sets it (the list name,
// the proband's names, the creator line).
QString AncestorListTitle(TPerson* proband);

}  // namespace wzk
