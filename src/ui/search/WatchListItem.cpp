/*
 * Builds one row of a watch-list tree and decides how two rows sort. The constructor fills three
 * neighbouring columns from the person and keeps the unformatted dates in m_from and m_to beside
 * the shown texts. The comparison operator, which the tree calls while sorting, uses those stored
 * dates for the date columns and the visible text for the name column.
 */
#include "ui/search/WatchListItem.h"
#include "dates/DateDisplay.h"

#include "core/Person.h"
#include "core/PersonNames.h"
#include "dates/DateSortKey.h"

namespace wzk {

namespace {

QString ValueOrDots(const QString& s) { return s.isEmpty() ? QStringLiteral("...") : s; }

// The date of a column: the first path, else the second in parentheses.
QString ItemDateText(TPerson* p, QStringView first, QStringView second, QString& sortDate)
{
    QString d = p->GetValueByPath(first);
    // A calendar escape shows as the calendar's name.
    QString shown = ShownDateText(d);
    if (d.isEmpty()) {
        d = p->GetValueByPath(second);
        shown = d.isEmpty() ? QString() : u'(' + ShownDateText(d) + u')';
    }
    // The sort value is the path's own text, without parentheses: a christening shown as "(1801)"
    // sorts as 1801, among the births.
    sortDate = d;
    return ValueOrDots(shown);
}

}  // namespace

TWatchListItem::TWatchListItem(TPerson* person, int first) : Person(person), m_first(first)
{
    if (!person) {
        setText(first, QStringLiteral("..."));
        return;
    }
    setText(first, ValueOrDots(GetPersonListName(person)));
    setText(first + 1, ItemDateText(person, u"BIRT.DATE", u"CHR.DATE", m_from));
    setText(first + 2, ItemDateText(person, u"DEAT.DATE", u"BURI.DATE", m_to));
    setToolTip(first, GetPersonDisplayNameOpt(person, false));
}

bool TWatchListItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* o = dynamic_cast<const TWatchListItem*>(&other);
    if (!o || !Person || !o->Person)
        return false;
    // A row that is not in a tree has no sort column and compares by name.
    const int column = treeWidget() ? treeWidget()->sortColumn() : m_first;
    if (column == m_first)
        return QString::localeAwareCompare(text(m_first).toLower(), o->text(m_first).toLower()) < 0;
    if (column == m_first + 1 || column == m_first + 2) {
        const QString& a = column == m_first + 1 ? m_from : m_to;
        const QString& b = column == m_first + 1 ? o->m_from : o->m_to;
        // An empty date comes before a filled one; two empty ones give false both ways, which the
        // sort takes as equal.
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() && !b.isEmpty();
        return QString::localeAwareCompare(GetDateSortKey(a).toLower(), GetDateSortKey(b).toLower()) < 0;
    }
    return false;
}

}  // namespace wzk
