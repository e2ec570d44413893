#pragma once
// The lists of the manager windows (places, sources, addresses): rows that
// sort by their text in the user's locale without regard to letter case, a
// new row put straight into its place, and rows painted alternately light
// blue and white.

#include <QColor>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace wzk {

// A row compared by its text in the list's sort column, letter case
// ignored, in the user's locale.
class TLocaleSortItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};

// Puts the top-level row of an ascending list into its place among the
// others (binary search: a list of many rows is not sorted again).
void MoveToSortedPlace(QTreeWidget* list, QTreeWidgetItem* item);

// Even rows in the given colour, odd rows white (by the row's index among
// its siblings); the desktop's colours while it asks for high contrast.
void PaintManagerRows(QTreeWidget* list, const QColor& even = QColor(228, 244, 255));

}  // namespace wzk
