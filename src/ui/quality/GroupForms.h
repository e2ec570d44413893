#pragma once
// Choosing a group of persons and confirming its deletion: the criteria
// dialog (TGLoeschenForm: search hits, direct or complete ancestors or
// descendants, relatives within a number of steps, the presumed living, a
// choice by hand; inverted or not) fills the person selection through the
// model's ChoosePersonGroup; the confirmation (TGruppenLoeschFrage) lists
// the group with check boxes and takes the unchecked persons out of the
// selection on "Ja".  The criteria word and the step limit are kept in the
// settings file (Allgemein: GLFlag, GLSuchtiefe).

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace wzk {

class TPerson;

class TGLoeschenForm : public QDialog {
    Q_OBJECT
public:
    explicit TGLoeschenForm(QWidget* parent = nullptr);

    // Empties the selection, asks for the criterion (and the search words
    // or the start person) and fills the selection in person-list order.
    // False when a dialog was cancelled or a message was shown.
    bool MarkPersonGroup(const QString& title);

    // The criteria word of the controls (as OK stores it).
    int CriteriaWord() const;
    // The start person chosen last (named by the confirmation's header).
    TPerson* StartPerson = nullptr;
    // The search dialog and the person choice; tests replace them.  The
    // search returns false when cancelled; the choice null when cancelled,
    // and sets `confirmed` when OK was pressed (a null person then means
    // none was chosen).
    std::function<bool()> AskSearchWords;
    std::function<TPerson*(const QString& caption, const QString& groupCaption, bool& confirmed)> AskStartPerson;

    QRadioButton* Criterion(int bit) const;
    QCheckBox* Invert() const { return m_invert; }
    QSpinBox* Depth() const { return m_depth; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CheckGLClick();
    void OKClick();

    QList<QPair<int, QRadioButton*>> m_criteria;
    QCheckBox* m_invert = nullptr;
    QSpinBox* m_depth = nullptr;
};

class TGruppenLoeschFrage : public QDialog {
    Q_OBJECT
public:
    explicit TGruppenLoeschFrage(QWidget* parent = nullptr);

    // Words the header from GLFlag and the start person, lists the selection.
    void Fill(TPerson* startPerson);
    // On "Ja": every unchecked entry's node loses its person.
    void ButtonJaClick();

    int CheckedCount = 0;
    QLabel* Header1() const { return m_line1; }
    QLabel* Header2() const { return m_line2; }
    QListWidget* Persons() const { return m_persons; }
    QLabel* CountLabel() const { return m_count; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowCount();

    QLabel* m_line1 = nullptr;
    QLabel* m_line2 = nullptr;
    QListWidget* m_persons = nullptr;
    QLabel* m_count = nullptr;
};

TGLoeschenForm& GLoeschenForm();
TGruppenLoeschFrage& GruppenLoeschFrage();

}  // namespace wzk
