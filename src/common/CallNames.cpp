/*
 * Reads or strips the underscore marks in given names, working on the passed text alone.
 */
#include "common/CallNames.h"

namespace wzk {

QString GetMarkedCallName(const QString& givenNames)
{
    const qsizetype first = givenNames.indexOf(QLatin1Char('_'));
    const qsizetype last = givenNames.lastIndexOf(QLatin1Char('_'));
    if (first < 0 || last <= first)
        return {};
    const QString inner = givenNames.mid(first + 1, last - first - 1);
    // One other character is enough: "_A_B_" gives "A_B", while "___" gives an empty text.
    for (const QChar c : inner)
        if (c != QLatin1Char('_'))
            return inner;
    return {};
}

QString RemoveCallNameMarks(const QString& givenNames)
{
    QString text = givenNames;
    text.remove(QLatin1Char('_'));
    return text;
}

}  // namespace wzk
