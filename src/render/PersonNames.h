#pragma once
// Name texts of persons: the display name in natural order (given names,
// then surname) and the list name with the surname first.  Both follow the
// name options and may carry a record number in square brackets.
//
// Only the forms without a window control are here; fitting a name into a
// control's width belongs to the callers that have one.

#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// The list name; the sort form (the key of the person list order) has no
// name prefix, suffix, surname prefix or record number and is empty rather
// than "..." for a person without name.
QString BuildPersonListName(const TPerson* person, bool callNameOnly, bool sortForm);
QString BuildPersonDisplayName(const TPerson* person, const QString& givenNames, const QString& surname,
                               bool callNameOnly, bool withTitle, bool forOutput);

QString GetPersonListName(const TPerson* person);
QString GetPersonListNameOpt(const TPerson* person, bool callNameOnly);
QString GetPersonDisplayName(const TPerson* person);
QString GetPersonDisplayNameOpt(const TPerson* person, bool callNameOnly);
QString GetPersonShortName(const TPerson* person);
QString GetPersonShortNameOpt(const TPerson* person, bool givenNamesOnly);

// The call name of the first NAME line ("_RUFNAME", else "_GERN"), and that
// or else the first given name.
QString GetCallName(const TPerson* person);
QString GetCallNameOrFirstGiven(const TPerson* person);

// The display text of a fact's TYPE value; empty without a TYPE line.
QString GetTypeDisplayText(const TMyData* node);

// Whether a family (or a MARR line itself) counts as married; whether it
// counts as not married.  A family can be neither.
bool IsMarriedFamily(const TMyData* node);
bool IsNotMarriedFamily(const TMyData* family);

}  // namespace wzk
