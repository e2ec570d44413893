#pragma once
// What the manager windows (places, sources, addresses) share: list rows
// that sort by their text in the user's locale without regard to letter
// case, a new row put straight into its place, rows painted alternately
// light blue and white, and edits entered with the caret at their end.

#include <QColor>
#include <QTreeWidgetItem>

class QTreeWidget;
class QWidget;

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

// Every one-line edit and memo of the form puts the caret after its last
// character, nothing selected, when it is entered (also by the Tab key).
void CaretToEndOnEntry(QWidget* form);

}  // namespace wzk
