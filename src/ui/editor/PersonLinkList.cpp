/*
 * Lists the persons linked to one event, either its witnesses or its other linked persons,
 * depending on the flag given to Show. A row number is the index of the link in the event, and no
 * entry holds a pointer. Each command therefore changes the record by row number, rebuilds the
 * list with Fill and then calls Changed. The owner supplies the current person, the typed date and
 * the jump as callbacks; a missing one is skipped or replaced by null or an empty text.
 */
#include "ui/editor/PersonLinkList.h"
#include "ui/widgets/ExtendedListBox.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/search/PersonChoiceForm.h"

#include "core/EventLinks.h"
#include "core/PersonList.h"
#include "core/RelativeLinks.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

// Godparents and witnesses come from the person choice dialog with its new
// person button, as associated persons do.
std::function<int(bool witness, TPerson*& chosen)> TPersonLinkList::ChoosePerson = [](bool, TPerson*& chosen) {
    // The witness flag is not used: one dialog serves both kinds. The function can be replaced as
    // a whole, and AddClick does nothing while it is empty.
    return ChoosePersonOrNew(chosen);
};

TPersonLinkList::TPersonLinkList(QWidget* owner, const char* stem) : QObject(owner)
{
    const QString s = QString::fromLatin1(stem);
    Widget = new QWidget(owner);
    auto* l = new QVBoxLayout(Widget);
    l->setContentsMargins(0, 0, 0, 0);
    // Each entry carries a jump button to its person.
    auto* list = new TExtendedListBox;
    list->SetButtonOrientation(TButtonOrientation::Left);
    list->SetButtonWidth(28);
    list->SetButtonMargin(3);
    list->SetButtonText(QStringLiteral("..."));
    list->ButtonHint = TranslateKey(QStringLiteral("SmallGoto"));
    list->OnListGetHintText = [](TExtendedListBox*, int, const QVariant&) { return QString(); };
    connect(list, &TExtendedListBox::ButtonClicked, this, [this](int row) {
        // JumpClick works on the current row, and a press on an entry's button need not have
        // selected that entry.
        List->setCurrentRow(row);
        JumpClick();
    });
    List = list;
    // The list's name swaps the last letter of the stem for "en": a stem "Zeuge" gives
    // "ZeugenList", while its buttons keep the whole stem, as in "ZeugeAdd".
    List->setObjectName(s.left(s.size() - 1) + QStringLiteral("enList"));
    l->addWidget(List, 1);
    auto* row = new QHBoxLayout;
    auto button = [&](const char* suffix, const char* text, const char* hint) {
        return AddToolButton(row, s + QString::fromLatin1(suffix), QString::fromUtf8(text), QString::fromUtf8(hint));
    };
    Add = button("Add", "+", "Person hinzufügen");
    Del = button("Del", "✕", "ausgewählte Person entfernen");
    Up = button("Up", "▲", "ausgewählte Person hoch");
    Down = button("Down", "▼", "ausgewählte Person runter");
    row->addStretch();
    l->addLayout(row);
    connect(Add, &QToolButton::clicked, this, [this] { AddClick(); });
    connect(Del, &QToolButton::clicked, this, [this] { DelClick(); });
    // Moves act on the press, as the other move buttons of the editor do.
    connect(Up, &QToolButton::pressed, this, [this] { MoveClick(true); });
    connect(Down, &QToolButton::pressed, this, [this] { MoveClick(false); });
    connect(List, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(List, &QListWidget::itemActivated, this, [this] { JumpClick(); });
    UpdateButtons();
}

int TPersonLinkList::Count() const { return List->count(); }

// Has to be called again when a person selection begins or ends, since the jump buttons are set
// here.
void TPersonLinkList::Show(TMyData* event, bool witness)
{
    m_event = event;
    m_witness = witness;
    // The jump buttons sit on the left; inside a person selection there is
    // nowhere to jump to.
    static_cast<TExtendedListBox*>(List)->SetButtonOrientation(PersonSelection ? TButtonOrientation::None
                                                                               : TButtonOrientation::Left);
    Fill(0);
}

void TPersonLinkList::Fill(int select)
{
    List->clear();
    const int n = m_event ? CountPersonLinks(m_event, m_witness) : 0;
    for (int i = 0; i < n; ++i) {
        const TPerson* p = GetLinkedPersonAt(m_event, i, m_witness);
        // A link whose person is not found still gets an entry; leaving it out would shift the
        // rows against the link indexes used to delete, move and jump.
        List->addItem(p ? LinkedPersonText(p) : QStringLiteral("..."));
    }
    // The wanted row is clamped, so callers need not know the new count: after deleting row 2 of
    // three, 2 becomes 1.
    if (n > 0)
        List->setCurrentRow(qBound(0, select, n - 1));
    // Called directly as well, because an empty list or an unchanged row may bring no signal.
    UpdateButtons();
}

void TPersonLinkList::UpdateButtons()
{
    const int n = List->count();
    const int s = List->currentRow();
    Add->setEnabled(m_event != nullptr);
    Del->setVisible(n >= 1);
    Del->setEnabled(s >= 0);
    Up->setVisible(n >= 2);
    Down->setVisible(n >= 2);
    // With three links and row 0 current, Down is enabled and Up is not.
    Up->setEnabled(n >= 2 && s >= 1);
    Down->setEnabled(n >= 2 && s >= 0 && s < n - 1);
}

void TPersonLinkList::AddClick()
{
    if (!m_event || !ChoosePerson)
        return;
    TPerson* chosen = nullptr;
    if (ChoosePerson(m_witness, chosen) != caTake || !chosen)
        return;
    TPerson* current = Person ? Person() : nullptr;
    // Checked before anything is written, so a refused person leaves the event as it was.
    const TLinkRefusal refusal =
        CheckPersonLink(current, m_event, chosen, TypedDate ? TypedDate() : QString(), m_witness);
    if (refusal.Refused()) {
        // The refusal's key names the message, and its arguments fill it: two are passed when
        // there are at least two, otherwise the first, or an empty text if there is none.
        const QString text = refusal.Args.size() > 1
                                 ? TranslateKeyText2(refusal.Key, refusal.Args[0], refusal.Args[1])
                                 : TranslateKeyText(refusal.Key, refusal.Args.value(0));
        ShowMessageBox(text, MB_OK | MB_ICONWARNING, refusal.Key);
        return;
    }
    TMyData* line = AddPersonLink(current, m_event, chosen, m_witness);
    // The new link follows the fact's own links, before those its family
    // record holds: its entry is not always the list's last.
    Fill(PersonLinkIndex(m_event, line, m_witness));
    if (Changed)
        Changed();
}

void TPersonLinkList::DelClick()
{
    if (ShowMessageBox(TranslateKey(QStringLiteral("RemoveLink")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("RemoveLink")) != IDYES)
        return;
    const int i = List->currentRow();
    if (i < 0 || !m_event)
        return;
    RemovePersonLink(Person ? Person() : nullptr, m_event, i, m_witness);
    // The following link has moved into row i and becomes current; Fill steps back by one if the
    // last was removed.
    Fill(i);
    if (Changed)
        Changed();
}

void TPersonLinkList::MoveClick(bool up)
{
    const int i = List->currentRow();
    // The list is rebuilt only after the record has accepted the move.
    if (!m_event || !MovePersonLink(Person ? Person() : nullptr, m_event, i, up, m_witness))
        return;
    // The selection follows the moved person, so repeated presses carry the same one on: from row
    // 2 up to 1, then to 0.
    Fill(up ? i - 1 : i + 1);
    if (Changed)
        Changed();
}

// Reached from an entry's button and from activating an entry; during a person selection it does
// nothing.
void TPersonLinkList::JumpClick()
{
    const int i = List->currentRow();
    if (i < 0 || !m_event || !JumpTo || PersonSelection)
        return;
    if (TPerson* p = GetLinkedPersonAt(m_event, i, m_witness))
        JumpTo(p);
}

}  // namespace wzk
