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
// 200,000 persons opens at once.
class TAllPersonsModel : public QAbstractListModel {
public:
    void Reload();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    TPerson* PersonAt(int row) const;
    // The first row from `from` on whose list name begins with the text
    // (letter case ignored); -1 when none.
    int FindPrefix(const QString& text, int from) const;

private:
    std::vector<TPerson*> m_persons;
};

// Offers the proposals and every person; OK (1), new person (5), cancel (2).
class TPersonenAuswahlForm : public QDialog {
    Q_OBJECT
public:
    explicit TPersonenAuswahlForm(QWidget* parent = nullptr);
    void Setup(const TCandidateChoice& choice);
    TPerson* Chosen() const;
    void accept() override;

    QListWidget* Proposals() const { return m_proposals; }
    QLineEdit* SearchEdit() const { return m_search; }
    QListView* AllPersons() const { return m_all; }
    QTabWidget* Tabs() const { return m_tabs; }

private:
    QLabel* m_label = nullptr;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_proposals = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_all = nullptr;
    TAllPersonsModel m_model;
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
