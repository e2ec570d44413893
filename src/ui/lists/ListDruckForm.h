#pragma once
// The list dialog: a tree of list kinds on the left, one page of options per
// kind (22 pages, tabs hidden: the tree switches them), and the options all
// lists share below.  The page index is the list kind, stored in
// Druck/Liste; after OK the main window starts the list of the page.  The
// same tree builds the main window's list menu.  Kinds whose list is not
// built yet have their tree node disabled.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TListDruckForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageCount = 22;
    // The page of a tree node (absolute index in tree order); -1 for groups.
    static int PageOfNode(int node);
    // Whether the list of the page can be made.
    static std::function<bool(int page)> PageAvailable;

    explicit TListDruckForm(QWidget* parent = nullptr);

    void FormShow();
    void OKClick();
    void PageControl1Change();
    void TabTreeViewClick();
    void SortierungClick();
    void Sortierung2Click();
    void OptionenClick();
    void Optionen2Click();
    void ErstellerButtonClick();
    void TLSearchOptionsClick();
    void ChooseSurnamesClick();
    void ChoosePlacesClick();
    void ChooseEventsClick();
    int exec() override;

    int ActivePage() const;
    void SetActivePage(int page);
    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* NodeAt(int absoluteIndex) const;
    // The first node of the page (its caption is the page's).
    QTreeWidgetItem* PageNode(int page) const;
    // The top-ancestor list's generations (the field "GenLast"): used for
    // that list's run only, the ancestor list keeps its own setting; 0 when
    // the field holds no number.
    int LastGenerations() const;

    // Rebuilds the menu from the enabled nodes: one entry per page, its data
    // the page index + 1, triggered() running onList(page).
    void BuildListMenu(QMenu* menu, const std::function<void(int page)>& onList);

protected:
    void changeEvent(QEvent* event) override;

private:
    void UpdateFilterHints();
    // The bold information labels: navy, or the window text colour under
    // high contrast.
    void ColourInfoLabels();
    QLabel* InfoLabel(QWidget* page, const char* name, const char* text);
    QWidget* NewPage(int index, const char* name, const char* caption);
    QRadioButton* Radio(QWidget* page, const char* name, const char* text);
    QCheckBox* Check(QWidget* page, const char* name, const char* text);
    QComboBox* Combo(QWidget* page, const char* name, const QStringList& items);

    QTreeWidget* m_tree = nullptr;
    QLabel* m_header = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QWidget*> m_pageList;
    QGroupBox* m_including = nullptr;
    QGroupBox* m_picOptions = nullptr;
    QList<QLabel*> m_infoLabels;
};

TListDruckForm& ListDruckForm();

}  // namespace wzk
