#pragma once
// Name texts of persons: the display name in natural order (given names,
// then surname) and the list name with the surname first.  Both follow the
// name options and may carry a record number in square brackets.  With a
// control the name is shortened step by step until it fits its width.

#include "core/ValueTexts.h"

#include <QString>

// Name texts (src/core/PersonNames.h): BuildPersonListName (sort form = the
// person list's key), BuildPersonDisplayName and their entry points,
// IsMarriedFamily. They read Options() at every call; a withNumber argument
// suppresses the record number per call (never by changing the option: the
// record-matching thread builds names too). With a TextFitControl*
// (src/services/TextFit.h: width plus text measure; FontTextFitControl(font,
// width) for widgets) the name is shortened step by step until it fits
// (...ForNavigator, GetPersonDisplayNameEx).
//
// core/PersonNames.h also has the no-number, book, output and variant entry
// points and GetPersonNameByRecord(Ex|NoNumber),
// GetPersonNameSurnameFirst(Ex|NoNumber) on the name texts above.

namespace wzk {

class TMyData;
class TPerson;
class TextFitControl;

// The list name; the sort form (the key of the person list order) has no
// name prefix, suffix, surname prefix or record number and is empty rather
// than "..." for a person without name.  withNumber off takes the
// identifier option as 0 for this one call (the stored option is not
// touched: other threads build names at the same time).  Unless
// FamilyNameMode is 1 or 2, the sort form depends only on the first NAME
// line's GIVN and SURN (and the options): the person list sort relies on it.
QString BuildPersonListName(const TPerson* person, const TextFitControl* control, bool callNameOnly, bool sortForm,
                            bool withNumber = true);
// An empty given-names or surname text stands for the person's own part.
QString BuildPersonDisplayName(const TPerson* person, const QString& givenNames, const QString& surname,
                               const TextFitControl* control, bool callNameOnly, bool withTitle, bool forOutput,
                               bool withNumber = true);

QString GetPersonListName(const TPerson* person);
QString GetPersonListNameOpt(const TPerson* person, bool callNameOnly);
QString GetPersonDisplayName(const TPerson* person);
QString GetPersonDisplayNameOpt(const TPerson* person, bool callNameOnly);
QString GetPersonShortName(const TPerson* person);
QString GetPersonShortNameOpt(const TPerson* person, bool givenNamesOnly);

// Display-name entry points: without record number; for books (number only
// with NumInOutputs); call-name choice from RufnameOnly; with the caller's
// flags; from typed parts.
QString GetPersonDisplayNameNoNumber(const TPerson* person);
QString GetPersonDisplayNameNoNumberOpt(const TPerson* person, bool callNameOnly);
QString GetPersonDisplayNameForBook(const TPerson* person, bool callNameOnly);
QString GetPersonDisplayNameForOutput(const TPerson* person, bool forOutput);
QString GetPersonDisplayNameVariant(const TPerson* person, bool forOutput, bool callNameOnly);
QString GetPersonDisplayNameFromParts(const TPerson* person, const QString& givenNames, const QString& surname);
QString GetPersonListNameNoNumber(const TPerson* person);
QString GetPersonListNameForPrint(const TPerson* person, bool callNameOnly);

// With a control to fit into; the navigator forms drop the record number
// unless NumInNavigator.
QString GetPersonDisplayNameEx(const TPerson* person, const TextFitControl* control, bool callNameOnly,
                               bool withTitle, bool forOutput);
QString GetPersonDisplayNameForNavigator(const TPerson* person, const TextFitControl* control, bool callNameOnly);
QString GetPersonListNameForNavigator(const TPerson* person, const TextFitControl* control, bool callNameOnly);

// The name text of the first NAME line (natural order, or surname first),
// optionally with the output mark-up; empty without a NAME line.
QString GetPersonNameByRecordEx(const TPerson* person, bool markup);
QString GetPersonNameByRecord(const TPerson* person);
QString GetPersonNameByRecordNoNumber(const TPerson* person);
QString GetPersonNameSurnameFirstEx(const TPerson* person, bool markup);
QString GetPersonNameSurnameFirst(const TPerson* person);
QString GetPersonNameSurnameFirstNoNumber(const TPerson* person, bool markup);

// The call name of the first NAME line ("_RUFNAME", else "_GERN"), and that
// or else the first given name.
QString GetCallName(const TPerson* person);
QString GetCallNameOrFirstGiven(const TPerson* person);

// Whether a family (or a MARR line itself) counts as married; whether it
// counts as not married.  A family can be neither.
bool IsMarriedFamily(const TMyData* node);
// The person editor's form; the flag does not change the answer.
bool IsMarriedFamilyEx(const TMyData* node, bool editorFlag);
bool IsNotMarriedFamily(const TMyData* family);

}  // namespace wzk
