// Moving the person editor from person to person: first, previous, next and
// last, the letter-wise jumps, the menu of the persons left last, opening at
// a record, the place manager's round trip, and the online record search.

#include "ui/editor/EingabeForm.h"

#include "core/CallNames.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace wzk {

std::function<TPerson*(const QString& place)> TEingabeForm::PlaceManagerAt;

// Without an online search of its own the search page of the matching
// service opens; nothing about the person is sent from here.
std::function<void(TPerson* person)> TEingabeForm::QueryOnlineMatches = [](TPerson*) {
    OpenUrlOrFile(QStringLiteral("https://www.myheritage.com/research"));
};

namespace {

QToolButton* MoveButton(QWidget* form, const char* name)
{
    return form->findChild<QToolButton*>(QString::fromLatin1(name));
}

// Previous and next act when a mouse button pressed on them is released,
// whichever button it is: the left one clicks, the others come here.
class TOtherButtonRelease : public QObject {
public:
    TOtherButtonRelease(QToolButton* button, std::function<void()> action)
        : QObject(button), m_button(button), m_action(std::move(action))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = m_button->isEnabled();
        } else if (m_pressed) {
            m_pressed = false;
            if (m_button->rect().contains(mouse->position().toPoint()))
                m_action();
        }
        return true;
    }

private:
    QToolButton* m_button = nullptr;
    std::function<void()> m_action;
    bool m_pressed = false;
};

}  // namespace

void TEingabeForm::BuildMoveCommands()
{
    connect(MoveButton(this, "SBtnZZZurueck"), &QToolButton::clicked, this, [this] { MovePerson(TMove::First); });
    connect(MoveButton(this, "SBtnVVVor"), &QToolButton::clicked, this, [this] { MovePerson(TMove::Last); });
    for (const auto& [name, move] : {std::pair{"SBtnZurueck", TMove::Previous}, std::pair{"SBtnVor", TMove::Next}}) {
        QToolButton* b = MoveButton(this, name);
        b->installEventFilter(new TOtherButtonRelease(b, [this, move = move] { MovePerson(move); }));
        connect(b, &QToolButton::clicked, this, [this, move = move] { MovePerson(move); });
    }
    QToolButton* undo = MoveButton(this, "SBtnPersonUndo");
    connect(undo, &QToolButton::clicked, this, [this] { SBtnPersonUndoClick(); });
    m_lastPersonsMenu = new QMenu(this);
    m_lastPersonsMenu->setObjectName(QStringLiteral("PopupMenuLastPersons"));
    // From _P5 at the top to _P1 next to the button.
    for (int k = kOfferedHistoryEntries; k >= 1; --k) {
        QAction* a = m_lastPersonsMenu->addAction(QString());
        a->setObjectName(QStringLiteral("_P%1").arg(k));
        a->setData(k);
        connect(a, &QAction::triggered, this, [this, k] { LastPersonClick(k); });
    }
    connect(MoveButton(this, "SBtnInet"), &QToolButton::clicked, this, [this] { SBtnInternetClick(); });
    // A person removed or merged leaves the history (or is replaced in it).
    const int observer = AddPersonObserver({[this](TPerson* removed, TPerson* replacement) {
                           for (qsizetype i = m_state.PersonHistory.size() - 1; i >= 0; --i)
                               if (m_state.PersonHistory[i] == removed) {
                                   if (replacement)
                                       m_state.PersonHistory[i] = replacement;
                                   else
                                       m_state.PersonHistory.removeAt(i);
                               }
                       },
                       [this] {
                           m_state.PersonHistory.clear();
                           m_state.CurrentPerson = nullptr;
                           // Its rows name persons of the data just freed.
                           if (m_relativesTree)
                               m_relativesTree->clear();
                       }});
    connect(this, &QObject::destroyed, [observer] { RemovePersonObserver(observer); });
}

void TEingabeForm::MovePerson(TMove move)
{
    if (m_state.Navigating)
        return;
    m_state.Navigating = true;
    if (StorePersonFully()) {
        TPerson* target = MoveTarget(move, m_state.CurrentPerson, PersonSelection ? &PersonSelection : nullptr);
        if (!target)
            target = m_state.CurrentPerson;
        CurrentPerson = target;
        ShowPerson(target);
    }
    m_state.Navigating = false;
}

void TEingabeForm::UpdateMoveButtons()
{
    TPerson* p = m_state.CurrentPerson;
    bool back = false, forward = false;
    if (PersonSelection) {
        back = PersonSelection->Prev != nullptr;
        forward = PersonSelection->Next != nullptr;
    } else if (p) {
        back = p->GetPrev() != nullptr;
        forward = p->GetNext() != nullptr;
    }
    // A button tells what it does only while it can do it.
    auto set = [](QToolButton* b, bool enabled) {
        if (!b->toolTip().isEmpty())
            b->setProperty("hint", b->toolTip());
        b->setEnabled(enabled);
        b->setToolTip(enabled ? b->property("hint").toString() : QString());
    };
    for (const char* name : {"SBtnZZZurueck", "SBtnZurueck"})
        set(MoveButton(this, name), back);
    for (const char* name : {"SBtnVor", "SBtnVVVor"})
        set(MoveButton(this, name), forward);
    set(MoveButton(this, "SBtnDelete"), p && m_state.InputMode != imReadOnly);
    MoveButton(this, "SBtnPersonUndo")->setEnabled(!m_state.PersonHistory.isEmpty());
}

void TEingabeForm::SBtnPersonUndoClick()
{
    const TOptions& o = Options();
    int shown = 0;
    for (QAction* a : m_lastPersonsMenu->actions()) {
        const int k = a->data().toInt();
        TPerson* p = m_state.PersonHistory.value(k - 1);
        a->setVisible(p != nullptr);
        if (!p)
            continue;
        a->setText(GetPersonNameText(p, o.VornamenZuerstImNavigator, o.RufnameOnly));
        ++shown;
    }
    if (shown == 0)
        return;
    // Above the button, the newest entry next to it.
    QToolButton* b = MoveButton(this, "SBtnPersonUndo");
    const int height = m_lastPersonsMenu->sizeHint().height();
    m_lastPersonsMenu->popup(b->mapToGlobal(QPoint(0, -height - 2)));
}

void TEingabeForm::LastPersonClick(int k)
{
    if (k <= 0 || m_state.Navigating)
        return;
    m_state.Navigating = true;
    const int before = int(m_state.PersonHistory.size());
    if (StorePersonFully()) {
        TPerson* chosen = TakeHistoryEntry(m_state.PersonHistory, before, k);
        if (chosen) {
            CurrentPerson = chosen;
            ShowPerson(chosen);
        }
    }
    m_state.Navigating = false;
    UpdateMoveButtons();
}

void TEingabeForm::ShowPersonAtRecord(TPerson* person, TMyData* node)
{
    TEingabeForm& form = EingabeForm();
    TMyData* root = node ? node->GetRoot() : nullptr;
    if (root && person && root->GetTag() != u"INDI" && root->GetTag() != u"FAM") {
        // A source, note, address or place record: the line of the person
        // (or of its families) that names it.
        const QString id = root->GetXrefId().isEmpty() ? root->GetValue() : root->GetXrefId();
        node = person->FindNodeWithValue(root->GetTag(), id);
        root = node ? node->GetRoot() : root;
    }
    const int mode = Options().InputMode;
    const bool facts = EditorPageInMode(epFacts, mode), basics = EditorPageInMode(epBasics, mode);
    form.OpenAtRecord = node;
    if (!node)
        form.OpenAtPage = 0;
    else if (root && root->GetTag() == u"INDI" && facts)
        form.OpenAtPage = 10;
    else if (root && root->GetTag() == u"FAM" && EditorPageInMode(epPartners, mode))
        form.OpenAtPage = 3;
    else {
        form.OpenAtPage = basics ? 1 : 11;
        form.OpenAtRecord = nullptr;
    }
    Edit(person);
}

void TEingabeForm::OpenPlaceManager(const QString& place)
{
    if (!PlaceManagerAt || !StorePerson(true, false))
        return;
    TPerson* chosen = PlaceManagerAt(place);
    BusyScope busy;
    // The place may have been changed there.
    ShowPerson(m_state.CurrentPerson);
    if (chosen && !PersonSelection && chosen != m_state.CurrentPerson && StorePersonFully()) {
        CurrentPerson = chosen;
        ShowPerson(chosen);
    }
}

void TEingabeForm::UpdateInternetButton()
{
    TPerson* p = m_state.CurrentPerson;
    const int option = Options().InternetPersonButton;
    const int count = p ? p->OnlineMatchCount() : -1;
    QToolButton* b = MoveButton(this, "SBtnInet");
    const bool visible = p && option != 0 && (option == 2 || count > 0);
    b->setVisible(visible);
    b->setEnabled(visible);
    if (visible)
        UpdateInternetIcon(count);
}

void TEingabeForm::UpdateInternetIcon(int count)
{
    QToolButton* b = MoveButton(this, "SBtnInet");
    // The count is part of the picture's name; the theme has none of them,
    // so the number stands beside the picture.
    const QString name = count < 0 ? QStringLiteral("inet unknown")
                                   : QStringLiteral("inet ") + QString::number(qMin(count, 10));
    b->setProperty("imageName", name);
    const QIcon themed = QIcon::fromTheme(QStringLiteral("applications-internet"));
    b->setIcon(themed.isNull() ? style()->standardIcon(QStyle::SP_DriveNetIcon) : themed);
    b->setText(count < 0 ? QStringLiteral("?") : count >= 10 ? QStringLiteral("10+") : QString::number(count));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TPerson* p = m_state.CurrentPerson;
    b->setToolTip(p ? p->GetOnlineMatchHint() : QString());
}

void TEingabeForm::SBtnInternetClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !StorePerson(true, false))
        return;
    // Nothing about the person leaves the machine without consent.
    if (!ConfirmOnlineRecordSearch(true, true, false))
        return;
    if (QueryOnlineMatches)
        QueryOnlineMatches(p);
    UpdateInternetIcon(p->OnlineMatchCount());
}

}  // namespace wzk
