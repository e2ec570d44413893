#pragma once
// A row of a watch-list tree: the list name and the "von" and "bis" dates
// (birth, else christening in parentheses; death, else burial in
// parentheses; "..." when empty), sorted by name (locale, case ignored) or
// by the dates' sort keys with empty dates first.  The name sits in column
// `first`, the dates in the two columns after it.

#include <QTreeWidgetItem>

namespace wzk {

class TPerson;

class TWatchListItem : public QTreeWidgetItem {
public:
    TWatchListItem(TPerson* person, int first);
    bool operator<(const QTreeWidgetItem& other) const override;

    TPerson* Person = nullptr;

private:
    int m_first;
    QString m_from, m_to;
};

}  // namespace wzk
