/*
 * Turns a null person, a negative n or a missing line into empty text before asking for the
 * citation marks.
 */
#include "books/BookCitations.h"

#include "core/Person.h"

namespace wzk {

QString GetPersonTagSourceCitationsTextAt(const TPerson* person, QStringView tag, int n, TBookSourceList* sources)
{
    const TMyData* line = person && n >= 0 ? person->FindChildN(tag, n) : nullptr;
    return line ? GetSourceCitationsText(line, sources) : QString();
}

}  // namespace wzk
