#pragma once
// Helps to write a name or place filter: every sort surname (or place) of
// the data with how often it is used, the filter text with its match mode
// ("komplett", "Wortanfang", "Wortteil"), the entries that do not match
// hidden and the rest counted.  The caller sets the text and mode, fills the
// dialog, shows it and reads the two back on OK.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TFilterSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilterSelectForm(QWidget* parent = nullptr);

    // The sort surnames of all persons; names differing in letter case only
    // count as one, shown as met first.
    void FillSurnames();
    // Every place of the place index, with the number of its users.
    void FillPlaces();
    // Shows the matching entries and counts them.
    void FilterEditChange();
    void FilterClearClick();
    void FilterTreeHeaderClick(int column);
    void FilterTreeFocusChanged(QTreeWidgetItem* item);
    int VisibleCount() const { return m_visible; }

    QGroupBox* FilterGroupBox = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QToolButton* FilterClear = nullptr;
    QRadioButton *rbOpt1 = nullptr, *rbOpt2 = nullptr, *rbOpt3 = nullptr;
    QTreeWidget* FilterTree = nullptr;
    QLabel* Treffer = nullptr;
    QLabel* Count = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Begin(const QString& key);
    void AddItem(const QString& text, qint64 count);
    void Finish();
    void SortTree();
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_visible = 0;
};

TFilterSelectForm& FilterSelectForm();

}  // namespace wzk
