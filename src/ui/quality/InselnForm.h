#pragma once
// The islands window: the islands of unconnected persons (model:
// quality/PersonGroups.h, the island numbers in the persons' Group) listed
// by size, the persons of the chosen island, adding them to the watch list,
// deleting the whole island, and a person picked for the person editor.

#include "quality/PersonGroups.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace wzk {

class TInselnForm : public QDialog {
    Q_OBJECT
public:
    explicit TInselnForm(QWidget* parent = nullptr);

    // Shows the islands (numbered by NumberIslands) modally; the person
    // picked, null when the window was closed otherwise; island: the
    // number of the island shown last.
    TPerson* ShowIslands(const QList<TIsland>& islands, int& island);

    // The island list's entry i shows the island; rows of its persons.
    void InselnListBoxClick();
    void AddMerklisteClick();
    // Asks "DeleteThisIsle"; on OK deletes every person of the island.
    void DelGroupClick();

    TPerson* ChosenPerson = nullptr;
    QListWidget* IslandList() const { return m_islands; }
    QTreeWidget* PersonsTree() const { return m_tree; }
    QLabel* IsleCount() const { return m_count; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QCheckBox* ClosedGroup() const { return m_closed; }
    // The island number of the entry shown in the tree (0 when none).
    int ShownIsland() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FillIslandList(const QList<TIsland>& islands);
    void UpdateButtons();

    QListWidget* m_islands = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_closed = nullptr;
    int m_shownIndex = -1;
};

TInselnForm& InselnForm();

}  // namespace wzk
