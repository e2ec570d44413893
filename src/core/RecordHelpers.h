#pragma once
// Small operations on persons and records that many parts share: xref
// prefixes for added files, sex and quality codes and their texts, counts
// and tests over the person list, the default start person, the person
// with the most generations, the lineage colours, the look-alike test of
// two family records, couple and address texts, the repair pass after every
// read, and a person's name with its life span.
//
// The unique ids ("_UID": NewGuidHex, AddUidChecksum) and the sex codes
// (SexCodeFromGedcom, SexCodeToGedcom) live with the person identity in
// core/ListItems.h; IsXref is coretext::IsXref (core/CoreGlobals.h).

#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// ---- ids and codes --------------------------------------------------------------------
// An xref with a run of "X" of the given length (default: the open data's
// IdPadding) inserted after its first "@"; any other text unchanged.
QString PrefixXref(const QString& text, int padding);
QString PrefixXref(const QString& text);
// The translated "Gedcom-SEX-M/F/U" text of a SEX value; empty for none.
QString GetSexDisplayText(const QString& value);
// The translated "Gedcom-QUAY-0".."3" text; any other value unchanged.
QString GetQualityDisplayText(const QString& value);
// 3 for no person, else its sex code (0..3).
int GetSexCodeOf(const TPerson* person);
// 1 when the first is female and the second male, else 0.
int IsFemaleMalePair(const TPerson* first, const TPerson* second);
// Runs of blanks collapsed to one.
QString CollapseDoubleSpaces(const QString& text);

// ---- the person list ----------------------------------------------------------------------
// All persons (value < 0) or those whose WorkNumber equals the value.
int CountPersons(qint64 value);
int CountAllPersons();
int CountMarkedPersons();  // WorkNumber not 0
bool IsPersonInData(const TPerson* person);
bool AnyPersonHasMedia(TPerson* anchor);
// Neighbours in the list that the duplicate test judges the same person.
bool HasAdjacentDuplicates();
// A value of some person's tree (or of a record it links) needs Unicode.
bool DataNeedsUnicode();

// The partner with the most known ancestors over all families with
// children (stops at 30); without one the first person of the list.
TPerson* FindStartPerson(TPerson* anchor);
// The person with the most generations of ancestors (kind 1) or of
// descendants (kind 2): with a start person and useGroup, searched among the
// start person's connected relatives by generation (namesakes of the start
// person preferred); otherwise over everybody by pedigree positions.  Uses
// the persons' work fields.
TPerson* FindPersonWithMostGenerations(TPerson* start, int kind, bool useGroup);
// Places in the person's pedigree (descendant tree); a common ancestor
// counts once per path.  The cache is each person's Index: the caller sets
// every Index to -1 first.
int CountAncestorPositions(TPerson* person);
int CountDescendantPositions(TPerson* person);

// Every person without lineage colour; ColorRootPerson none.
void ClearLineColors();
// Clears the colours, then colours the person's descendants and its
// ancestors by line, and makes it ColorRootPerson.
void ColorLinesFromPerson(TPerson* person);

// ---- records ----------------------------------------------------------------------------------
// Two family records describing the same partnership (marriage data that
// agree, the same partners, or one partner shared and the children of one
// all in the other).
bool FamilyRecordsLookAlike(const TMyData* a, const TMyData* b);
// "husband / wife" by the navigator's name options; a missing partner as
// "[unknown]" in the interface language.
QString GetCoupleNamesText(const TMyData* family);
// The address of a fact with postal code, town, state and country; else
// its place; else its own value unless "Y".
QString GetFactAddressText(const TMyData* fact);

// The pass after every read, over all persons and families: surplus
// top-level RIN lines (the first stays) and CHAN lines (the last stays)
// go, addresses become residences, godparent and witness links are entered
// with the persons they name, a person without id gets a free one.  True
// when a person changed (the caller marks the data modified).
bool RepairFamily();

// Ordering for chart frames by the persons they show: a missing person
// last; equal WorkNumbers of two persons by birth (else christening) date,
// undated last; otherwise by the low 32 bits of the WorkNumbers.
int CompareChartPersonsByNumber(TPerson* a, TPerson* b);

// ---- name and life span --------------------------------------------------------------------
// The name (as recorded, or surname first) and the life span, on two lines,
// every blank a no-break space; empty for no person.
QString BuildPersonNameAndLifeSpan(TPerson* person, bool nameAsRecorded, TMyData* family);
QString GetPersonNameAndLifeSpan(TPerson* person);
QString GetPersonNameAndLifeSpanEx(TPerson* person, bool nameAsRecorded);

// The duplicate grade of the data quality tools (1 same person, -1
// possibly, 0 not), installed at start; without it no two persons count as
// the same.
struct TRecordHelperHooks {
    int (*MatchPersonPair)(TPerson* a, TPerson* b) = nullptr;
};
extern TRecordHelperHooks RecordHelperHooks;
// The installed duplicate grade; 0 while none is installed.
int PersonPairGrade(TPerson* a, TPerson* b);

}  // namespace wzk
