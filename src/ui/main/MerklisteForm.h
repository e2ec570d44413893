#pragma once
// The watch list window: the listed persons with their birth and death
// dates, check boxes to remove several at once, the person editor on the
// listed persons and a family file of the listed persons alone.  It holds no
// list of its own: every show and change refills the rows from WatchList.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TPerson;

class TMerklisteForm : public QDialog {
    Q_OBJECT
public:
    explicit TMerklisteForm(QWidget* parent = nullptr);

    void FormShow();
    int exec() override;
    void FillTree();
    void SetAllChecks(bool checked);
    void DelButtonClick();
    void ClearButtonClick();
    void AddButtonClick();
    void FormButtonClick();
    // The personal sheets of every person of the list (CloseAction 1).
    void PrintButtonClick();
    // Saves the listed persons as a family file; false when cancelled or failed.
    bool SaveButtonClick();

    // 0 nothing, 2 the person editor at ChosenPerson.
    int CloseAction = 0;
    TPerson* ChosenPerson = nullptr;

    QTreeWidget* Tree() const { return m_tree; }

private:
    void UpdateCountAndButtons();
    void RowClicked(QTreeWidgetItem* item, int column);

    QTreeWidget* m_tree = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_buttons[8] = {};
};

TMerklisteForm& MerklisteForm();

}  // namespace wzk
