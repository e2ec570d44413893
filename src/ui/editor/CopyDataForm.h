#pragma once
// "Kopieren": the dialog in which the user picks where a medium, citation or
// address of the person editor goes: relatives of the person and persons
// chosen by search, and other facts of the person and its partnerships.
// The copying itself is core/CopyData.h.

#include "core/CopyData.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace wzk {

class TMyData;
class TPerson;
class TStringList;

class TCopyDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyDataForm(QWidget* parent = nullptr);

    // Fills the lists for the person and the fact (null: the person's own
    // media), shows the dialog modally and returns its result.
    int Execute(TPerson* person, TMyData* fact, int kind);
    // Fills without showing (tests, the translation template).
    void Fill(TPerson* person, TMyData* fact, int kind);
    // The ticked targets, each person with the family that takes the data
    // instead of it (the partnership option), in list order.
    // withFamilies false: persons only, no partnership chosen for them.
    TCopyTargets Targets(bool withFamilies = true);
    // The partnership instead of the person (none without the option).
    TMyData* GetTargetFamily(TPerson* person);
    // What is copied, in words: the translated "ADDR", "SOUR" or "OBJE".
    static QString GetKindTitle(int kind);

    // "Weiteres Ereignis...": a new fact of the person from the editor
    // (null: none chosen) ...
    std::function<TMyData*()> NewFact;
    // ... and its entry for the fact list.
    std::function<void(TStringList& list)> AddCurrentFact;
    // "Weitere Person...": a person chosen by search (null: none).
    static std::function<TPerson*()> ChoosePerson;

    void NewFactButtonClick();
    void NewPersonButtonClick();
    void OKClick();

    QListWidget *FactsListBox = nullptr, *PersonsListBox = nullptr;
    QPushButton *NewFactButton = nullptr, *NewPersonButton = nullptr, *OK = nullptr, *Abbruch = nullptr;
    QRadioButton *AlwaysPerson = nullptr, *PartnershipIfPossible = nullptr;

protected:
    void done(int result) override;

private:
    void UpdateOK();
    TPerson* m_source = nullptr;
    int m_kind = ckMedium;
};

// The one copy dialog of the program.
TCopyDataForm& CopyDataForm();

}  // namespace wzk
