#pragma once
// Ages and life-span texts of persons, and the display text of a GEDCOM AGE
// value.  Ages are full years; kUnknownAge (-99999) when the dates are missing.

#include <QString>

// Ages.h (life spans, age texts, EstimateAge), Privacy.h (privacy mask, years
// since death) read the Datenschutz options and geheiratet from Options().
// TPerson's ages, living test and relations (members of the core's person) are
// defined in src/core/Living.cpp.

namespace wzk {

class TMyData;
class TPerson;

// Life span: birth (else christening in brackets) " - " death (else burial in
// brackets), " (age)", the number of children and, for a married family
// record, the marriage text module and date.
QString BuildLifeSpanText(TPerson* person, bool withAge, bool withDates, TMyData* family, const QString& singular,
                          const QString& plural);
QString GetLifeSpanText(TPerson* person);
QString GetLifeSpanTextAge(TPerson* person, bool withAge);
QString GetLifeSpanTextOpt(TPerson* person, bool withAge, bool withDates);
QString GetLifeSpanTextEx(TPerson* person, bool withAge, bool withDates, TMyData* family);
QString GetLifeSpanTextWithFamily(TPerson* person, TMyData* family);
// Without children and marriage when the singular word is empty.
QString GetLifeSpanTextWords(TPerson* person, bool withAge, bool withDates, const QString& singular,
                             const QString& plural);

// "Name [life span]".
QString GetNameWithLifeSpan(TPerson* person);
// "45 Years", "~ 45 Years" for an approximate age, "" when unknown.
QString GetAgeText(TPerson* person);
// Estimated age in full years (0 when nothing can be estimated): from the
// birth or christening year, else a marriage plus 20, else the oldest child
// plus 20, down to five generations.
int EstimateAge(TPerson* person, int depth);
int EstimateAgeOfPerson(TPerson* person);

// "30y 6m" gives "AGE: 30 Years, 6 Months" (language texts "AGE", "Years",
// "Months", "Weeks", "Days", "OlderThan", "YoungerThan").
QString FormatAgeText(const QString& age);

}  // namespace wzk
