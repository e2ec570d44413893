#pragma once
// The choice of partnerships for the family sheets: every family with at
// least one partner in a sortable table with a check box per row, all
// checked at first.  The caller reads the checked families in the order the
// table shows them.

#include <QDialog>
#include <QList>

class QLabel;
class QToolButton;
class QTableWidget;

namespace wzk {

class TMyData;

class TFamAuswahlForm : public QDialog {
    Q_OBJECT
public:
    explicit TFamAuswahlForm(QWidget* parent = nullptr);

    // Every family with a HUSB or WIFE line; true when there is one.
    bool FillAllFamilies();
    // Only this family (label and sort left as they are); true when added.
    bool FillOneFamily(TMyData* family);
    // Only these families, checked, in this order; true when one was added.
    bool FillFamilies(const QList<TMyData*>& families);
    void UpdateFamiliesLabel();
    void SetAllChecks(bool checked);
    // The checked families in display order.
    QList<TMyData*> CheckedFamilies() const;

    void TreeHeaderClick(int column);
    void OKClick();

    QTableWidget* Tree() const { return m_tree; }
    QLabel* FamiliesLabel() const { return m_label; }

private:
    void AddFamily(TMyData* family);
    void SortTree();
    void PaintRows();
    QTableWidget* m_tree = nullptr;
    QLabel* m_label = nullptr;
    QToolButton* m_all = nullptr;
    QToolButton* m_none = nullptr;
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

TFamAuswahlForm& FamAuswahlForm();

// The column texts of a family's row (columns 1 to 5).
QStringList FamilyRowTexts(TMyData* family);

}  // namespace wzk
