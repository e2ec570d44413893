#include "ui/widgets/ManagerWindows.h"

#include "base/TextCompare.h"
#include "ui/widgets/WindowHelpers.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace wzk {

bool TLocaleSortItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return CompareLocaleNoCase(text(column), other.text(column)) < 0;
}

void MoveToSortedPlace(QTreeWidget* list, QTreeWidgetItem* item)
{
    const int at = list->indexOfTopLevelItem(item);
    if (at < 0)
        return;
    const bool current = list->currentItem() == item;
    const QSignalBlocker block(list);
    list->takeTopLevelItem(at);
    int low = 0, high = list->topLevelItemCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (CompareLocaleNoCase(list->topLevelItem(middle)->text(0), item->text(0)) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    list->insertTopLevelItem(low, item);
    if (current)
        list->setCurrentItem(item);
}

namespace {

// Paints each row by its index among its siblings, hidden rows counted, so a
// row keeps its colour while a filter hides others; the empty part of the
// list stays white.
class TManagerRowDelegate : public QStyledItemDelegate {
public:
    TManagerRowDelegate(const QColor& even, QObject* parent) : QStyledItemDelegate(parent), even_(even) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = index.row() % 2 == 0 ? QBrush(even_) : QBrush(Qt::white);
    }

private:
    QColor even_;
};

// Lets the edit take the focus as it does (a Tab selects all), then moves
// the caret to the end.
class TCaretToEndFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        watched->event(event);
        CaretToEnd(static_cast<QWidget*>(watched));
        return true;
    }
};

}  // namespace

void PaintManagerRows(QTreeWidget* list, const QColor& even)
{
    list->setAlternatingRowColors(false);
    if (!IsHighContrast())
        list->setItemDelegate(new TManagerRowDelegate(even, list));
}

void CaretToEndOnEntry(QWidget* form)
{
    auto* filter = new TCaretToEndFilter(form);
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        e->installEventFilter(filter);
    for (QPlainTextEdit* e : form->findChildren<QPlainTextEdit*>())
        e->installEventFilter(filter);
}

}  // namespace wzk
