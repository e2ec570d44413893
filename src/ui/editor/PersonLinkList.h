#pragma once
// The linked godparents of a person event or the witnesses of a marriage:
// a list with add, remove, up and down buttons.  Every change goes to the
// record at once (core/EventLinks.h); the linked persons keep their
// back-references.  The editor's fact tabs, its partner page and the
// details dialog each hold one.

#include <QObject>

#include <functional>

class QListWidget;
class QToolButton;
class QWidget;

namespace wzk {

class TMyData;
class TPerson;

class TPersonLinkList : public QObject {
    Q_OBJECT
public:
    // Names: stem "Taufpate" gives "TaufpatenList", "TaufpateAdd", ...
    TPersonLinkList(QWidget* owner, const char* stem);

    // The person edited (its change flag, the own-person check).
    std::function<TPerson*()> Person;
    // The event's date as typed (not yet stored).
    std::function<QString()> TypedDate;
    // Goes to a linked person (the editor stores first); null: no jump.
    std::function<void(TPerson*)> JumpTo;
    // After every change: the tab pictures follow.
    std::function<void()> Changed;
    // The person chooser: caTake with the chosen person, anything else
    // cancels.  Tests put their own answer here.
    static std::function<int(bool witness, TPerson*& chosen)> ChoosePerson;

    // Shows the links of the event (null: none); witness: marriage witnesses.
    void Show(TMyData* event, bool witness);
    TMyData* Event() const { return m_event; }
    int Count() const;

    void AddClick();
    void DelClick();
    void MoveClick(bool up);
    // A jump to the selected person (double click or Enter on an entry).
    void JumpClick();

    QWidget* Widget = nullptr;
    QListWidget* List = nullptr;
    QToolButton *Add = nullptr, *Del = nullptr, *Up = nullptr, *Down = nullptr;

private:
    void Fill(int select);
    void UpdateButtons();
    TMyData* m_event = nullptr;
    bool m_witness = false;
};

}  // namespace wzk
