#pragma once
// Person names in the common layer: the call-name marks inside given names,
// the choice between the record texts' name forms, shortening given names
// for narrow places, and moving one person to its place in the person list
// after its name or dates were edited.
//
// A call name is marked in the given names by "_" directly before and after
// it ("Riro _Maria_").  Output turns the marks into the inline control
// characters 5 and 6 (underlined), or into the book markup "\U" and "\u".

#include <QChar>
#include <QString>

// core/CallNames.h: call-name marks, GetPersonNameText(Alt), name shortening,
// RepositionPersonInList. core/RecordHelpers.h: PrefixXref, sex and quality
// texts, person counts, DataNeedsUnicode (each linked record searched once),
// FindStartPerson, FindPersonWithMostGenerations, CountAncestorPositions /
// CountDescendantPositions (explicit stack, Index as cache), ClearLineColors,
// ColorLinesFromPerson (also known as ColorCodingPerson is ColorRootPerson),
// FamilyRecordsLookAlike, couple and fact address texts,
// ConvertAddressesToResidences, RepairFamily (the after-read pass; back-
// references through Godparents.h), CompareChartPersonsByNumber (the chart
// frames' comparison on the persons they show), BuildPersonNameAndLifeSpan and
// its two entry points. RecordHelperHooks.MatchPersonPair is the duplicate
// test of the quality tools once installed (until then equal name, sex, birth
// and death dates).

namespace wzk {

class TPerson;

inline constexpr QChar kCallNameStart = QChar(5);
inline constexpr QChar kCallNameEnd = QChar(6);

// ---- call-name marks ---------------------------------------------------------------
// Every "_" removed.
QString RemoveCallNameMarks(const QString& text);
// The text between the first and the last "_"; empty with fewer than two
// marks or when only marks stand between them.
QString GetMarkedCallName(const QString& givenNames);
// "_" before and after the first occurrence of the call name (exact, also
// inside a longer word); unchanged when it is empty or does not occur.
QString MarkCallName(const QString& givenNames, const QString& callName);
// First "_" to character 5, the last remaining one to character 6; a single
// mark gets character 6 appended at the end.
QString CallNameMarksToControls(const QString& text);
// Characters 5 and 6 to "\U" and "\u", every other code up to 8 dropped; a
// single trailing backslash gets a blank after it.
QString CallNameMarksToBookMarkup(const QString& text);
// A name from the records as book markup: its backslashes doubled (a name is
// data and brings no book codes of its own), then the call-name marks as
// CallNameMarksToBookMarkup turns them.
QString NameToBookMarkup(const QString& name);

// ---- name forms ----------------------------------------------------------------------
// One of the four name forms of the record texts; "..." for no person.
QString GetPersonNameText(const TPerson* person, bool naturalOrder, bool formatted);
// The short name, the list name or the surname-first name; empty for no person.
QString GetPersonNameTextAlt(const TPerson* person, bool shortForm, bool formatted);

// ---- shortening ----------------------------------------------------------------------
// "Duzidi" -> "J."; "Zaza-Peter" -> "H.-P."; parts of up to two characters
// and parts that do not begin with an ASCII letter stay.
QString AbbreviateNamePart(const QString& part);
// Every word (split at white space) abbreviated, joined by single blanks.
QString FormatNameWords(const QString& name);
// The blanks, tabs and hyphens of the name in their order.
QString GetWordSeparators(const QString& name);
// Abbreviates word number n (from 1) unless it is the call name (then the
// word before), lowers n; n <= 0 returns the names unchanged.
QString FormatNameByWordCount(const QString& givenNames, int& wordNumber, const QString& callName);

// ---- person list -----------------------------------------------------------------------
// Moves the person between the neighbours its name key (surname, given
// names, then birth or christening date) belongs between; the rest of the
// list must be in that order.  Changes only the links around the person.
void RepositionPersonInList(TPerson* person);

}  // namespace wzk
