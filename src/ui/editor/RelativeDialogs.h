#pragma once
// The small dialogs of linking relatives: the new-person question, the
// candidate list (proposals and all persons), the choice of both parents and
// the choice of children.  TWidgetRelativeDialogs answers the linking
// operations (core/RelativeLinks.h) through them.

#include "core/RelativeLinks.h"

#include <QAbstractListModel>
#include <QDialog>

#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace wzk {

class TLookupEdit;

// Asks for birth name, given names and sex of a new person: a relative the
// editor adds, or a person of the main window's new-person command.
class TPersSuche1Form : public QDialog {
    Q_OBJECT
public:
    explicit TPersSuche1Form(QWidget* parent = nullptr);
    // Prefills from NewPersonSurname/NewPersonGivenNames (while the birth
    // name is proposed), presets the sex, picks the caption.
    void Setup(const TNewPersonQuestion& question);
    // 1, 2, 3, or -1 when no sex is chosen.
    int Sex() const;
    void accept() override;

    TLookupEdit* SurnameEdit() const { return m_surname; }
    QLineEdit* GivenEdit() const { return m_given; }
    QComboBox* SexBox() const { return m_sex; }
    QMenu* OptionsMenu() const { return m_options; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The names proposed while the switch is on, empty boxes while it is off.
    void FillNames();

    TLookupEdit* m_surname = nullptr;
    QLineEdit* m_given = nullptr;
    QComboBox* m_sex = nullptr;
    QMenu* m_options = nullptr;
    QAction* m_propose = nullptr;
};

// All persons in list order, texts made only for the rows shown: a list of
// 200,000 persons opens at once.  One row at most carries a check mark.
class TAllPersonsModel : public QAbstractListModel {
public:
    void Reload();
    void Clear();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    TPerson* PersonAt(int row) const;
    // The first row from `from` on whose list name begins with the text
    // (letter case ignored); -1 when none.
    int FindPrefix(const QString& text, int from) const;
    // The checked row (-1 none); checking a row unchecks the one before.
    int CheckedRow() const { return m_checked; }
    void SetCheckedRow(int row);

private:
    std::vector<TPerson*> m_persons;
    int m_checked = -1;
};

// The candidates for a relative: the proposals the caller made and, on a
// second page, every person.  Check marks keep the choice, one per list, as
// radio buttons do.  OK (1) with the checked person of the page shown, new
// person (5), cancel (2).
class TPersonenAuswahlForm : public QDialog {
    Q_OBJECT
public:
    explicit TPersonenAuswahlForm(QWidget* parent = nullptr);
    ~TPersonenAuswahlForm() override;
    void Setup(const TCandidateChoice& choice);
    // The checked person of the page shown; null when none is checked.
    TPerson* Chosen() const;
    void accept() override;
    // The list of all persons is made anew at its next showing.
    void ResetList();

    // Set by OK, null until then.
    TPerson* ChosenPerson = nullptr;

    QListWidget* Proposals() const { return m_proposals; }
    QLineEdit* SearchEdit() const { return m_search; }
    QListView* AllPersons() const { return m_all; }
    const TAllPersonsModel& AllPersonsModel() const { return m_model; }
    QTabWidget* Tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CheckProposal(int row);
    void FillAllPersons();
    QLabel* m_label = nullptr;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_proposals = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_all = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_newPerson = nullptr;
    TAllPersonsModel m_model;
    int m_checkedProposal = -1;
    bool m_refill = true;
    quint64 m_filledAt = 0;  // the data change stamp when the list was made
    int m_observer = -1;
};

// Chooses the father and the mother of a child.
class TElternForm : public QDialog {
    Q_OBJECT
public:
    explicit TElternForm(QWidget* parent = nullptr);
    void Setup(const TParentsChoice& choice);
    // The selections written back.
    void Read(TParentsChoice& choice) const;
    void accept() override;

private:
    TParentsChoice m_choice;
    QLabel* m_kind = nullptr;
    QComboBox* m_father = nullptr;
    QComboBox* m_mother = nullptr;
};

// Chooses which children take part.
class TKinderForm : public QDialog {
    Q_OBJECT
public:
    explicit TKinderForm(QWidget* parent = nullptr);
    void Setup(const TChildrenChoice& choice);
    void Read(TChildrenChoice& choice) const;

private:
    QListWidget* m_list = nullptr;
    QWidget* m_common = nullptr;
    QWidget* m_single = nullptr;
    QLabel *m_labelFather = nullptr, *m_labelMother = nullptr, *m_labelName = nullptr;
};

class TWidgetRelativeDialogs final : public IRelativeDialogs {
public:
    bool AskNewPerson(const TNewPersonQuestion& question, int& sex) override;
    int ChooseCandidate(const TCandidateChoice& choice, TPerson*& chosen) override;
    bool ChooseParents(TParentsChoice& choice) override;
    bool ChooseChildren(TChildrenChoice& choice) override;
};

// Installs the dialogs above for the linking operations (once).
void InstallRelativeDialogs();

}  // namespace wzk
