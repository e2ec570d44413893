#pragma once
// The partner status window: couples without marriage details as married
// or not, in two check-box lists; ticked couples move from one list to the
// other and their family records are rewritten at once
// (quality/PartnerStatus.h).  Entries name their family by id.

#include <QDialog>
#include <QStringList>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TPartnerstatusForm : public QDialog {
    Q_OBJECT
public:
    explicit TPartnerstatusForm(QWidget* parent = nullptr);

    // Refills both lists from the data; true when any couple was listed.
    bool FillLists();
    void UpdateCountLabels();
    void SetAllChecks(QTreeWidget* tree, bool checked);
    void MoveUpClick();
    void MoveDownClick();
    int exec() override;

    QTreeWidget* MarriedTree() const { return m_married; }
    QTreeWidget* UnmarriedTree() const { return m_unmarried; }

private:
    void Move(QTreeWidget* from, QTreeWidget* to, bool married);
    QStringList CheckedIds(QTreeWidget* tree) const;
    void RestoreChecked(QTreeWidget* tree, const QStringList& ids);
    void OpenPartner(QTreeWidget* tree, QTreeWidgetItem* item, int column);

    QTreeWidget* m_married = nullptr;
    QTreeWidget* m_unmarried = nullptr;
    QLabel* m_marriedLabel = nullptr;
    QLabel* m_unmarriedLabel = nullptr;
    QToolButton* m_marriedAll = nullptr;
    QToolButton* m_marriedNone = nullptr;
    QToolButton* m_unmarriedAll = nullptr;
    QToolButton* m_unmarriedNone = nullptr;
};

TPartnerstatusForm& PartnerstatusForm();

}  // namespace wzk
