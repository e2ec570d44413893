#pragma once
// Texts assembled from the lines of one node: names in their four forms
// (display, GEDCOM NAME value, surname first, the two name fields of the
// native file), call and married names, addresses, the values of several
// lines of one tag, the text behind a NOTE or SOUR link, places, the short
// title of a record and the flat content text of a subtree.
//
// A NAME line is read through its lines "NPFX", "GIVN", "NICK", "SPFX",
// "SURN", "NSFX", the call name "_RUFNAME" (older files "_GERN") and the
// married name "_MARNM" (older "_MARN", or "_HEIRATNAME" on the record).
// Like the family functions these take the node first and accept null.
//
// Name texts for formatted output carry control characters: 1 before and 2
// after a surname, 5 and 6 around the call name inside the given names.
// They read the name options of Options() at every call.

#include <QChar>
#include <QString>
#include <QStringView>

#include <span>

// core/Names.h: call name, married name, address, JoinChildValues,
// SetSingleChild, linked NOTE/SOUR texts, GetTypedTag, the name texts
// (BuildNameText and its four entry points, GetNameTextSurnameFirst, the
// native fields GetGivenNamesField/GetSurnameField), GetPlaceText, the one-
// argument GetRecordTitle (title of a record for tree views) and
// GetContentText (linked records followed once per path). Mark-up: 1/2 around
// a surname (kSurnameStart/End), 5/6 around the call name (kCallNameStart/End,
// core/CallNames.h). withNumber off drops the record number for one call
// ("identifier taken as 0"); the options are never changed for that. The
// GEDCOM form (GetNameTextGedcom) ignores the display options (family-name
// mode, capitals, numbers).

namespace wzk {

class TMyData;
class TTagMatch;

inline constexpr QChar kSurnameStart = QChar(1);
inline constexpr QChar kSurnameEnd = QChar(2);

// The first line of each tag as FindChild finds it, in one pass over the
// node's lines: found[i] for tags[i], null when there is none.
void FindFirstChildren(const TMyData* node, std::span<const TTagMatch> tags, std::span<TMyData*> found);

// ---- call name, married name, address ------------------------------------------
// "_RUFNAME" when the line exists, else "_GERN"; empty without either.
QString GetCallName(const TMyData* name);
// Writes "_RUFNAME" (nothing is made for an empty text) and drops a "_GERN";
// an equal text changes nothing.  True when anything changed.
bool SetCallName(TMyData* name, const QString& text);
// "ADDR.ADR1".."ADR3" joined by CR LF when any of them exists, else "ADDR".
QString GetAddress(const TMyData* node);
// Stores the text as the ADDR value and drops the ADR lines (and an ADDR
// line left empty); an equal text changes nothing.
bool SetAddress(TMyData* node, const QString& text);
// GetMarriedNameEx (core/Person.h) without the typed NAME line.
QString GetMarriedName(const TMyData* name);
// Writes "_MARNM" and drops "_MARN" and the record's "_HEIRATNAME".
bool SetMarriedName(TMyData* name, const QString& text);
// A NAME line of TYPE "sort" (letter case ignored): it orders the person
// and is shown nowhere, neither in summaries nor in books.
bool IsSortName(const TMyData* name);

// ---- lines of one tag -----------------------------------------------------------------
// The values of the direct children with exactly the tag, trimmed, empty
// ones left out, joined by LF.
QString JoinChildValues(const TMyData* node, QStringView tag);
// One child line with the tag: made when missing (not for an empty value),
// the first one set, the later ones (exact tag) deleted.
bool SetSingleChild(TMyData* node, const QString& tag, const QString& value);
// The text of a NOTE or SOUR line: its own value, or for a link the note
// record's value or the source's short title; empty for a missing record.
QString GetLinkedText(const TMyData* node);
// Writes the text where GetLinkedText reads it; an empty text on a linked
// NOTE line only unlinks the line (the note record keeps its text).
bool SetLinkedText(TMyData* node, const QString& text);
// The tag, or tag + ".TYPE." + the TYPE value when that differs from it
// (the key of user-defined fact names).
QString GetTypedTag(const TMyData* node);

// ---- name texts ---------------------------------------------------------------------------
// The name text of a NAME line (any other node: empty).  gedcomForm makes
// the NAME value of a GEDCOM file ("Riro Maria /Ridav/ jr."); showCallName
// marks the call name with "_" (or appends it in apostrophes); markup adds
// the control characters.  withNumber off leaves the record number out for
// this call whatever the options say.
QString BuildNameText(const TMyData* name, bool gedcomForm, bool showCallName, bool markup, bool withNumber = true);
QString GetNameTextGedcom(const TMyData* name);
QString GetNameText(const TMyData* name, bool showCallName);
QString GetNameTextMarked(const TMyData* name, bool showCallName, bool markup);
QString GetNameTextEx(const TMyData* name, bool gedcomForm, bool showCallName);
// Prefix, surname part, a comma, given names, nickname, suffix, number.
QString GetNameTextSurnameFirst(const TMyData* name, bool markup, bool withNumber = true);
// The two name fields of the native file.
QString GetGivenNamesField(const TMyData* name);
QString GetSurnameField(const TMyData* name);

// ---- places, titles, content -----------------------------------------------------------
// "PLAC", else "ADDR.CITY", else for a RESI line its own value unless "Y".
QString GetPlaceText(const TMyData* node);
// The same text where the data holds it, not copied: the job threads share
// many of these texts, and copying each costs them a shared counter.
const QString& PlaceTextRef(const TMyData* node);
QString GetChildPlaceText(const TMyData* node, QStringView tag);
// The short text of a record for tree views, chosen by the record's tag.
// (RecordTexts.h has the two-argument GetRecordTitle: the title of the
// record that holds a line.)
QString GetRecordTitle(const TMyData* record);
// The values of the subtree flattened with ", " (linked records followed
// once per path), continuing textSoFar.
QString GetContentText(const TMyData* node, const QString& textSoFar = QString());

}  // namespace wzk
