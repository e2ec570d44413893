/*
 * Lists the distinct surnames of one sort name by handing JoinSameNames a lookup that turns a
 * missing person or blank surname into "...".
 */
#include "core/BookNames.h"

#include "base/Markup.h"
#include "core/Person.h"

namespace wzk {

QString JoinSameSurnames(const QList<TPerson*>& persons, int start, const QString& name)
{
    return JoinSameNames(persons.size(), [&](qsizetype i) {
        const TPerson* person = persons.at(i);
        const QString surname = person ? person->GetSurname() : QString();
        return surname.trimmed().isEmpty() ? QStringLiteral("...") : surname;
    }, name, start, false);
}

}  // namespace wzk
