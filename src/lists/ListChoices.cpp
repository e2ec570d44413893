/*
 * Keeps the list choices and the filter texts in function-local statics. The filter is read and
 * written through one accessor, which drops texts set before the data was last cleared.
 */
#include "lists/ListChoices.h"

#include "core/PersonList.h"

namespace wzk {

TListRunChoices& ListRunChoices()
{
    static TListRunChoices choices;
    return choices;
}

namespace {

struct FilterTexts {
    QString Texts[3];
    quint64 ClearCount = 0;  // DataClearCount when they were set
};

FilterTexts& Filter()
{
    static FilterTexts f;
    // Closing the data empties the filter.
    if (f.ClearCount != DataClearCount) {
        for (QString& t : f.Texts)
            t.clear();
        f.ClearCount = DataClearCount;
    }
    return f;
}

}  // namespace

QString ListFilterText(TListFilterPart part)
{
    return Filter().Texts[part];
}

void SetListFilterText(TListFilterPart part, const QString& text)
{
    // Filter() updates the clear count first; otherwise the next read would wipe the new text.
    Filter().Texts[part] = text;
}

QStringList ListFilterEntries(TListFilterPart part)
{
    return ListFilterText(part).split(u'\t', Qt::SkipEmptyParts);
}

}  // namespace wzk
