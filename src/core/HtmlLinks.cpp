/*
 * Feeds the base HTML converter a callback that takes link targets from the caller's list, so the
 * list shrinks as links are made.
 */
#include "core/HtmlLinks.h"

#include "base/FileNames.h"
#include "base/HtmlText.h"
#include "core/Person.h"

namespace wzk {

QString ConvertTextToHtmlWithLinks(const QString& text, bool nonBreakingSpaces, QList<TPerson*>* links, int kind)
{
    // A null entry stays at the front, so later calls get no link either.
    auto next = [&]() -> QString {
        if (!links || links->isEmpty() || !links->front())
            return QString();
        const TPerson* person = links->takeFirst();
        if (kind == 6 || kind == 7)
            return QStringLiteral("zq_") + MakeValidFileNameUnderscored(person->GetValueByPath(u"_UID")) + QStringLiteral(".htm");
        // The low 32 bits are read as signed: work number 4294967295 gives "#-1".
        return u'#' + QString::number(qint32(quint32(quint64(person->WorkNumber) & 0xFFFFFFFFu)));
    };
    return ConvertTextToHtml(text, nonBreakingSpaces, next);
}

QString TextToHtmlWithLinks(const QString& text, QList<TPerson*>* links, int kind)
{
    return ConvertTextToHtmlWithLinks(text, false, links, kind);
}

}  // namespace wzk
