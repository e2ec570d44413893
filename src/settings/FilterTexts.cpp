/*
 * Turns a tab-separated filter list into a short summary, one entry per line, and tests a text
 * against a filter by mode. The summary wrappers fix the translate flag; the two family-book tests
 * take the filter and its mode from the options at each call, so a changed option counts at once.
 */
#include "settings/FilterTexts.h"

#include "base/TextCompare.h"
#include "base/TextUtils.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QStringList>

namespace wzk {

TFilterTextHooks FilterTextHooks;

QString FormatFilterSummary(const QString& filterList) { return FormatFilterSummaryEx(filterList, false); }
QString FormatFilterSummaryTranslated(const QString& filterList) { return FormatFilterSummaryEx(filterList, true); }

QString FormatFilterSummaryEx(const QString& filterList, bool translate)
{
    if (filterList.isEmpty())
        return TranslateKey(QStringLiteral("all"));
    // An empty list has returned by now, so it leaves the dialog's choices as they are.
    if (FilterTextHooks.UncheckChoices)
        FilterTextHooks.UncheckChoices();
    const QStringList entries = filterList.split(u'\t');
    const qsizetype count = entries.size();
    // Ten entries show in full, since a "+1" line would take the tenth entry's place; 11 entries
    // show nine and "+2".
    const qsizetype shown = count == 10 ? 10 : std::min<qsizetype>(count, 9);
    QString result;
    for (qsizetype i = 0; i < shown; ++i) {
        const QString& entry = entries.at(i);
        const QString text = translate && !entry.isEmpty() ? LookupTranslation(entry, false) : entry;
        result = JoinNonEmpty(result, text, QStringLiteral("\n"));
    }
    if (count > 10)
        result = JoinNonEmpty(result, u'+' + QString::number(count - 9), QStringLiteral("\n"));
    return result;
}

bool MatchesTextFilter(const QString& text, const QString& filter, int mode)
{
    if (text.isEmpty() || filter.isEmpty())
        return false;
    switch (mode) {
    case 0: return SameAsciiNoCase(text, filter);
    case 1: return StartsWithText(text, filter);
    case 2: return LocaleUpperCase(text).contains(LocaleUpperCase(filter));
    default: return false;
    }
}

bool MatchesFilterText(const QString& text)
{
    return MatchesTextFilter(text, Options().FBPlace, Options().FBPlaceOption);
}

bool MatchesNameFilterText(const QString& text)
{
    return MatchesTextFilter(text, Options().FBName, Options().FBNameOption);
}

}  // namespace wzk
