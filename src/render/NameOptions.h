#pragma once
// The options that shape name texts.  The settings store loads them at start
// and saves them at the end; name texts read them at every call.

#include <QString>

namespace wzk {

struct TNameOptions {
    int FamilyNameMode = 0;      // Textbausteine/FamilyNameMode: 0 surname, 1 married name, 2 married + birth name
    bool FNUppercase = false;    // Textbausteine/FNUppercase: surnames in capitals
    QString Geburtsname;         // Textbausteine/Geburtsname: the word before the birth surname
    int NoAfterName2 = 0;        // Textbausteine/NoAfterName2: record number 1 RIN, 2 REFN, 3 xref id
    bool ShortenRINs = false;    // Textbausteine/ShortenRINs
    bool NumInOutputs = true;    // Textbausteine/NumInOutputs
    bool NumInNavigator = true;  // Textbausteine/NumInNavigator
    bool RufnameOnly = false;    // Allgemein/RufnameOnly: call name only
    bool NoSurname3 = false;     // Allgemein/NoSurname3: short names without surname
};

extern TNameOptions NameOptions;

}  // namespace wzk
