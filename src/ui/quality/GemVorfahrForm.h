#pragma once
// The common ancestor: the choice of two persons (TGVAuswahlForm: typed by
// list name with completion, or picked in the person choice dialog; it
// proposes the pair confirmed last, else the current and the start person)
// and the window (TGemVorfahrForm) with the nearest common ancestor at the
// top and the two lines of descent to the persons below it, at most eight
// boxes a line.  The ancestor is the core's FindNearestCommonAncestor, the
// one the common-ancestor chart draws.

#include "core/KinshipWalks.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLineEdit;
class QPushButton;

namespace wzk {

class TPerson;

class TGVAuswahlForm : public QDialog {
    Q_OBJECT
public:
    explicit TGVAuswahlForm(QWidget* parent = nullptr);

    // Shows the dialog with the caption; preset: proposes persons.
    // QDialog::Accepted when both persons resolved.
    int AskTwoPersons(const QString& caption, int helpTopic, bool preset);
    // OK: resolves both typed names (messages for an empty or unknown one).
    void OKClick();

    TPerson* ChosenPerson1 = nullptr;
    TPerson* ChosenPerson2 = nullptr;
    QLineEdit* Person1() const { return m_edit1; }
    QLineEdit* Person2() const { return m_edit2; }
    // The person choice behind the "..." buttons; tests replace it.
    std::function<TPerson*(const QString& caption, const QString& groupCaption)> PickPerson;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pick(int which);
    TPerson* Lookup(const QString& name) const;

    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QHash<QString, TPerson*> m_names;  // case-folded list name -> first person of it
    bool m_preset = true;
    bool m_filling = false;
};

// The two persons of the last confirmed choice (kept in the core's
// remembered slots: cleared or moved when their person leaves).
TPerson*& RememberedPerson1();
TPerson*& RememberedPerson2();

class TGemVorfahrForm : public QDialog {
    Q_OBJECT
public:
    explicit TGemVorfahrForm(QWidget* parent = nullptr);

    enum { ResultChart = 3 };
    // Fills the window from the search and shows it; ResultChart for
    // "Tafel...", QDialog::Accepted after a click on a person (the new
    // current person), else QDialog::Rejected.
    int ShowAncestry(TPerson* first, TPerson* second, const TCommonAncestry& ancestry);
    void Fill(TPerson* first, TPerson* second, const TCommonAncestry& ancestry);

    // The box of the ancestor, and line box i (0..7 left, 8..15 right,
    // each from the top); the person each holds (null for none).
    QPushButton* AncestorBox() const { return m_ancestor; }
    QPushButton* LineBox(int i) const { return m_boxes[i]; }
    TPerson* LineBoxPerson(int i) const { return m_persons[i]; }
    TPerson* ClickedPerson = nullptr;

private:
    void FillLine(int first, const QList<TPerson*>& line);
    void ShowBox(QPushButton* box, TPerson* person, const QString& text);
    void BoxClick(TPerson* person);

    QPushButton* m_ancestor = nullptr;
    QPushButton* m_boxes[16] = {};
    TPerson* m_persons[16] = {};
    TPerson* m_ancestorPerson = nullptr;
};

TGVAuswahlForm& GVAuswahlForm();
TGemVorfahrForm& GemVorfahrForm();

// The main window's "Gemeinsamer Vorfahr..." command.
void CommonAncestorCommand();

}  // namespace wzk
