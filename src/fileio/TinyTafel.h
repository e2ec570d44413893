#pragma once
// The surname summary in the Tiny Tafel text format: lines about the
// researcher who sends it, then one line per surname of the person list
// with its Soundex code, the earliest and latest year and their places.

#include <QString>

// TinyTafel.h: WriteTinyTafel(path), the researcher texts
// TinyTafelResearcherName/Address/Phone/Mail, the dialog hook
// ShowTinyTafelForm (null: the texts are used as they are), SoundexCode,
// MinKnownYear/MaxKnownYear/YearNumberOfDate. ui/files/TinyTafelForm.h: the
// sender dialog (TTinyTafelForm, section "TinyTafelForm"; OK needs a name and
// an address, telephone or e-mail, else "MustEnterName" /
// "MustEnterAdressOrTelephone"; the address is kept with CR LF between its
// lines), installed by InstallTinyTafelForm() at start.

namespace wzk {

// The researcher texts at the head of the file: kept from one summary to
// the next, emptied when another family file is opened.  The address holds
// its lines separated by line breaks.
extern QString TinyTafelResearcherName;
extern QString TinyTafelResearcherAddress;
extern QString TinyTafelResearcherPhone;
extern QString TinyTafelResearcherMail;
void ClearTinyTafelResearcher();

// The researcher dialog: shows the four texts, lets the user change them
// and returns true for OK.  Installed by the widget layer; without it the
// texts are used as they are (tools, tests).
extern bool (*ShowTinyTafelForm)();

// Years; a negative year means "unknown".
int MinKnownYear(int a, int b);  // b when a is unknown, a when b is, else the smaller
int MaxKnownYear(int a, int b);  // b when a is unknown, a when b is, else the larger
// The year of a date text as a number; -1 when it has none.
int YearNumberOfDate(const QString& date);

// The four-character Soundex code of a name: its first character (a small
// ASCII letter in upper case), then the digits of the following ASCII
// letters; H and W keep the digit before them, vowels, Y and every other
// character separate equal digits; "0" fills up to four characters.
QString SoundexCode(const QString& name);

// Writes the summary of the open data to the file (replacing it).  Fills an
// empty researcher record from the submitter, shows the researcher dialog,
// and writes nothing when it is cancelled.  False when cancelled or when the
// file could not be written (the user was told); the old file then stays.
bool WriteTinyTafel(const QString& path);

}  // namespace wzk
