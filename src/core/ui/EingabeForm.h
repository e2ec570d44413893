#pragma once
// The person editor window: one person of the open data, its facts with the
// detail tabs, and the pages of relatives, notes, sources, media, tasks and
// life course.  Its state (person, selected fact, remembered kinds) is a
// TPersonEditorState; the window collects what the tabs hold and leaves the
// storing to it.

#include "core/PersonEditorState.h"
#include "core/ui/RelativeLists.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TPerson;
class TPersonFactModel;

class TEingabeForm : public QDialog {
    Q_OBJECT
public:
    explicit TEingabeForm(QWidget* parent = nullptr);

    TPersonEditorState& State() { return m_state; }

    // Fills every page from the person (null: an empty window).
    void ShowPerson(TPerson* person);
    // Stores the fact shown and the person; false keeps the user on it.
    bool StorePerson(bool withChecks, bool tidy);
    // Opens the window modally on the person; afterwards the person shown
    // last is the program's current person.
    static void Edit(TPerson* person);
    // Stores the person under the old mode and shows it under the new one;
    // false (nothing changed) when the store refuses or one already runs.
    bool ChangeInputMode(int mode);

    void Retranslate();

    void done(int result) override;

    // ---- the fact list ----
    // The fact kind chooser: a tag or "EVEN"/"FACT" "." type; empty when
    // cancelled.  A small list of the catalogue's kinds until set otherwise.
    std::function<QString(TPerson*)> ChooseFactKind;
    // Stores the fact shown, lets the user choose a kind and shows its line
    // (an empty one of the kind is reused).
    void FactAddClick();
    // Deletes the selected fact; without ask no question is asked.
    void FactDelClick(bool ask = true);
    TPersonFactModel* FactModel() const { return m_factModel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    void FillFactTree();
    void ShowFactDetails(TMyData* node);
    TFactInput CollectFactInput() const;
    bool StoreFact();
    void FactTreeSelectionChanged();
    void UpdateHeader();
    void FillReadOnlyPages();
    void ApplyInputMode();

    TPersonEditorState m_state;
    bool m_filling = false;

    QLabel* m_fullname = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_colorCoding = nullptr;
    QTabWidget* m_pages = nullptr;
    // the fact list
    QTreeView* m_factTree = nullptr;
    TPersonFactModel* m_factModel = nullptr;
    QToolButton *m_factAdd = nullptr, *m_factDel = nullptr;
    bool m_factSortApplied = false;
    QWidget* BuildFactList();
    void SelectFactRow(const TMyData* node);
    void UpdateFactButtons();
    QTabWidget* m_factTabs = nullptr;
    QWidget* m_factTab = nullptr;
    QWidget* m_nameTab = nullptr;
    QWidget* m_sexTab = nullptr;
    QWidget* m_assoTab = nullptr;
    QWidget* m_notesTab = nullptr;
    QLineEdit *m_value = nullptr, *m_type = nullptr, *m_date = nullptr, *m_place = nullptr, *m_religion = nullptr,
              *m_cause = nullptr;
    QCheckBox* m_noKnownData = nullptr;
    QLineEdit *m_surname = nullptr, *m_given = nullptr, *m_npfx = nullptr, *m_spfx = nullptr, *m_call = nullptr,
              *m_nick = nullptr, *m_nsfx = nullptr, *m_marnm = nullptr;
    QComboBox* m_nameType = nullptr;
    bool m_nameTypeTouched = false;
    QRadioButton *m_male = nullptr, *m_female = nullptr, *m_unknown = nullptr;
    QLineEdit *m_assoRela = nullptr, *m_assoPerson = nullptr;
    QPlainTextEdit* m_factNote = nullptr;
    bool m_factNoteTouched = false;
    QLabel* m_statusChange = nullptr;
    QLabel* m_statusMode = nullptr;
    // read-only pages
    QListWidget* m_media = nullptr;
    QPlainTextEdit *m_noteMemo = nullptr, *m_sourceMemo = nullptr;
    QTreeWidget *m_tasks = nullptr, *m_lifeCourse = nullptr;
    QLineEdit *m_basicName = nullptr, *m_basicBirth = nullptr, *m_basicDeath = nullptr;
    // relatives: parents and siblings, partners and children
    TRelativeHost m_relatives;
    TParentsPage* m_parentsPage = nullptr;
    TPartnersPage* m_partnersPage = nullptr;
    void BuildRelativePages(QWidget* parentsPage, QWidget* partnersPage);
};

// The one editor window of the program.
TEingabeForm& EingabeForm();

}  // namespace wzk
