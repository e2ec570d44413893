#pragma once
// A click on a tree's header section, as the user makes it, and the texts
// of one column in the tree's order.

#include <QHeaderView>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

namespace wzk::test {

inline void ClickHeaderSection(QTreeView* tree, int column)
{
    QHeaderView* header = tree->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline QStringList TreeColumnTexts(const QTreeWidget* tree, int column)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(column);
    return texts;
}

}  // namespace wzk::test
