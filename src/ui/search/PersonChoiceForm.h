#pragma once
// The person choice dialog: the one dialog with which the program asks for
// one person (start persons of charts and lists, godparents, witnesses and
// associated persons, the file's start person...).  Up to three tabs: the
// proposals of the caller's purpose, all persons (filtered as the user
// types), and the watch list.  It remembers the person chosen last for the
// three chart purposes and proposes it again.
//
// A caller may set the caption and the group box's caption, calls Prepare
// (or FillWithPartners), shows the dialog modally and reads ChosenPerson on
// OK (it may still be null: callers test it).

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace wzk {

class TPerson;
class TPersonListModel;
class TPersonLookup;

// Purposes of Prepare.
enum TChoicePurpose : int {
    cpSelection = 0,
    cpYoungestPerson = 1,  // start of ancestor charts and lists
    cpOldestPerson = 2,    // start of descendant charts and lists
    cpStartPerson = 3,     // hourglass chart
    cpSelectionWithNew = 4,
};

// The persons chosen last for the three chart purposes (kept in the core's
// remembered slots, cleared or redirected when their person leaves) and in
// this dialog at all.
TPerson*& RememberedYoungestPerson();
TPerson*& RememberedOldestPerson();
TPerson*& RememberedStartPerson();
extern TPerson* LastChosenPerson;
// The names of the person chosen or typed last in a person dialog: the same
// texts the new-person dialog proposes (NewPersonSurname, NewPersonGivenNames).
extern QString& ChosenSurname;
extern QString& ChosenGivenNames;

class TPersSuche3Form : public QDialog {
    Q_OBJECT
public:
    explicit TPersSuche3Form(QWidget* parent = nullptr);
    ~TPersSuche3Form() override;

    void Prepare(int purpose);
    void FillWithPartners(TPerson* person);
    void FillAllPersons();
    // Empties the all-persons list; it is filled again when next needed.
    void ResetList();
    // Adds a proposal (none for null or a person already proposed).
    void AddProposal(TPerson* person);

    int exec() override;
    void accept() override;

    int Purpose = cpSelection;
    TPerson* ChosenPerson = nullptr;

    QGroupBox* PersonGroupBox() const { return m_group; }
    QTabWidget* PageControl() const { return m_pages; }
    QListWidget* Proposals() const { return m_proposals; }
    QLineEdit* PersonEdit() const { return m_edit; }
    QListView* PersonList() const { return m_list; }
    QTreeWidget* WatchTree() const { return m_watch; }
    TPersonListModel* Model() const { return m_model; }

private:
    void FormShow();
    void FormClose();
    void CheckProposal(int row);
    int CheckedProposal() const;
    void FillWatchList();
    void PersonVorschlagenClick();
    void NeuePersonClick();
    void showEvent(QShowEvent* event) override;

    QWidget* m_focus = nullptr;  // what takes the focus when shown
    QGroupBox* m_group = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_proposalsPage = nullptr;
    QWidget* m_allPage = nullptr;
    QWidget* m_watchPage = nullptr;
    QListWidget* m_proposals = nullptr;
    QLineEdit* m_edit = nullptr;
    QListView* m_list = nullptr;
    QTreeWidget* m_watch = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_propose = nullptr;
    QPushButton* m_newPerson = nullptr;
    TPersonListModel* m_model = nullptr;
    QString m_savedGroupCaption;
    bool m_filled = false;      // the caller filled the list for this showing
    TPersonLookup* m_lookup = nullptr;
};

TPersSuche3Form& PersSuche3Form();

// Asks for one person with the dialog: purpose, an optional caption and
// group caption; null when cancelled or nothing was chosen.
TPerson* ChoosePerson(int purpose, const QString& caption = QString(), const QString& groupCaption = QString());

// ChoosePerson for a command that needs its person: OK without a person is
// told, a cancel ends quietly; null in both cases.
TPerson* ChoosePersonOrTell(int purpose, const QString& caption);

// A godparent, a witness or an associated person: the dialog with its new
// person button.  caTake with the person chosen or made (null only when the
// empty watch list was confirmed), caCancel when cancelled.
int ChoosePersonOrNew(TPerson*& chosen);

}  // namespace wzk
