#pragma once
// The change history ("Änderungshistorie"): the persons in the order of
// their last change, newest first, limited to the last 10, 100, 500 or 1000
// changed persons or all.  Choosing a person closes the window with it
// (the caller opens the editor); "Liste erstellen..." asks for the same list
// as a printable list.  The sorted list itself is the model's
// (quality/ChangeHistory.h).  One instance, made at first use.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TPerson;

class THistorieForm : public QDialog {
    Q_OBJECT
public:
    explicit THistorieForm(QWidget* parent = nullptr);

    // Rebuilds the list when the data changed, and refills the tree.
    void BuildChangeList();
    void PersonenzahlChange();
    // A click on a column header: another column becomes the sort column
    // (direction kept), the sort column turns its direction.
    void HeaderClick(int column);

    TPerson* SelectedPerson = nullptr;
    bool PrintRequested = false;

    QTreeWidget* Tree() const { return m_tree; }
    QComboBox* Count() const { return m_count; }
    QLabel* CountLabel() const { return m_found; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void RowChosen(QTreeWidgetItem* item);

    QComboBox* m_count = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_found = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    bool m_filling = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};

THistorieForm& HistorieForm();

}  // namespace wzk
