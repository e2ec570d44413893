#pragma once
// The book options dialog "Erstellen eines Buches": a tree of book kinds
// (ancestor, descendant, family book) on the left, one page of options per
// kind (tabs hidden: the tree switches them), and pages shared by every
// kind: cover, data, presentation, indexes.  Each show copies the options
// into the controls; OK copies them back (the settings file is written
// later, at shutdown or by another dialog's save); Cancel copies nothing.
// The same tree builds the main window's book menu.  One instance
// (BuchDruckForm()), made at first use.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TCheckGroupBox;
class TLookupEdit;

class TBuchDruckForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNodeCount = 5;
    // The book-kind page of a tree node (absolute index); -1 for none.
    static int PageOfNode(int node);

    explicit TBuchDruckForm(QWidget* parent = nullptr);

    // Fills the controls from the options (and runs the handlers that follow
    // from them); the show does this, so do the tests.
    void TransferIn();
    // The controls back into the options.
    void TransferOut();
    void FormShow();
    void OKClick();
    int exec() override;

    // Handlers.
    void TabTreeViewClick();
    void PageControl1Change();
    void TypicalOnlyClick();
    void GenerationsClick();
    void IndexClick();
    void SelectBookUserPictureClick();
    void FilterEditChange();
    void FBPlaceButtonClick();
    void FBNameButtonClick();
    void Optionen2Click();
    void DatenschutzButtonClick();
    void ErstellerButtonClick();
    void NotizButtonClick();

    // Fills the menu with one entry per book kind the tree offers: the
    // page's caption and "...", its data the page index + 1, triggered()
    // running onBook(page).
    void BuildBookMenu(QMenu* menu, const std::function<void(int page)>& onBook);

    int ActivePage() const;
    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* NodeAt(int absoluteIndex) const;
    QTabWidget* BookPages() const { return m_pages; }

private:
    void FilterSelect(bool places);
    void SetTabIcon(QTabWidget* tabs, QWidget* page, const char* theme);

    QTreeWidget* m_tree = nullptr;
    QLabel* m_header = nullptr;
    QTabWidget* m_pages = nullptr;
    QTabWidget* m_shared = nullptr;
    QTabWidget* m_fbPages = nullptr;
    QWidget* m_filterTab = nullptr;
};

TBuchDruckForm& BuchDruckForm();

}  // namespace wzk
