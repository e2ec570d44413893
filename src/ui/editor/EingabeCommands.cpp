// The person editor's commands on the shown person as a whole, in its bottom
// bar: delete it, put it on the watch list or take it off, copy it as text.

#include "ui/editor/EingabeForm.h"

#include "lists/PersonClipboard.h"
#include "core/DeletePerson.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonSummary.h"
#include "core/RecordHelpers.h"
#include "core/Watchlist.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OptionMap.h"
#include "settings/Optionen.h"


#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace wzk {

namespace {

// Connects the bottom bar's buttons to their handlers, finding each button in the form by its
// object name, and keeps their icons and enabled states in step with the person shown. The click
// handlers read m_state.CurrentPerson anew and do nothing without one. Callers use the button
// found here without a null check, so the form must already hold a QToolButton of each name asked
// for. Deleting is the one command here that can move the editor to another person or close it.
QToolButton* CommandButton(QWidget* form, const char* name)
{
    return form->findChild<QToolButton*>(QString::fromLatin1(name));
}

}  // namespace

void TEingabeForm::BuildPersonCommands()
{
    BuildMoveCommands();
    connect(CommandButton(this, "SBtnDelete"), &QToolButton::clicked, this, [this] { SBtnDeleteClick(); });
    connect(CommandButton(this, "SBtnWatchlist"), &QToolButton::clicked, this, [this] { SBtnWatchlistClick(); });
    connect(CommandButton(this, "SBtnClipboard"), &QToolButton::clicked, this, [this] { SBtnClipboardClick(); });
    connect(CommandButton(this, "SBtnTask"), &QToolButton::clicked, this, [this] { SBtnTaskClick(); });
    // The options menu opens above its button.
    QToolButton* options = CommandButton(this, "SBtnOptions");
    options->setEnabled(true);
    connect(options, &QToolButton::clicked, this, [this, options] {
        // The entries are brought up to date before the size is asked for, because the menu's
        // height decides where it opens.
        UpdateOptionsMenu();
        const QSize size = m_optionsMenu->sizeHint();
        // A negative y puts the menu's top one menu height above the button: with a hint of 120
        // pixels it starts at -120 and ends at the button's upper edge.
        m_optionsMenu->popup(options->mapToGlobal(QPoint(0, -size.height())));
    });
    // Pictures by meaning from the desktop's icon theme, else the style's own.
    const struct {
        const char* name;
        const char* icon;
        QStyle::StandardPixmap fallback;
    } icons[] = {{"SBtnDelete", "edit-delete", QStyle::SP_TrashIcon},
                 {"SBtnOptions", "preferences-system", QStyle::SP_FileDialogDetailedView},
                 {"SBtnTask", "appointment-new", QStyle::SP_FileDialogNewFolder},
                 {"SBtnWatchlist", "list-add", QStyle::SP_DialogApplyButton},
                 {"SBtnClipboard", "edit-copy", QStyle::SP_FileDialogContentsView},
                 {"SBtnInet", "applications-internet", QStyle::SP_DriveNetIcon},
                 {"SBtnZZZurueck", "go-first", QStyle::SP_MediaSkipBackward},
                 {"SBtnZurueck", "go-previous", QStyle::SP_ArrowBack},
                 {"SBtnPersonUndo", "document-open-recent", QStyle::SP_BrowserReload},
                 {"SBtnVor", "go-next", QStyle::SP_ArrowForward},
                 {"SBtnVVVor", "go-last", QStyle::SP_MediaSkipForward}};
    for (const auto& i : icons) {
        QToolButton* b = CommandButton(this, i.name);
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(i.icon));
        // fromTheme gives a null icon when the theme lacks the name, as on a desktop without an
        // icon theme.
        b->setIcon(themed.isNull() ? style()->standardIcon(i.fallback) : themed);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setText(QString());
    }
}

void TEingabeForm::UpdatePersonCommands()
{
    TPerson* p = m_state.CurrentPerson;
    // Copying and the watch list need just a person, while the task button also needs an input
    // mode other than imReadOnly.
    const bool editable = p && m_state.InputMode != imReadOnly;
    CommandButton(this, "SBtnClipboard")->setEnabled(p != nullptr);
    CommandButton(this, "SBtnWatchlist")->setEnabled(p != nullptr);
    CommandButton(this, "SBtnTask")->setEnabled(editable);
    UpdateWatchlistButton(p && WatchList.contains(p));
    UpdateMoveButtons();
    UpdateInternetButton();
}

// The icon and hint show what the next click will do, not the present state: a listed person gets
// "list-remove" and the WatchlistDel text.
void TEingabeForm::UpdateWatchlistButton(bool listed)
{
    QToolButton* b = CommandButton(this, "SBtnWatchlist");
    const QIcon themed = QIcon::fromTheme(listed ? QStringLiteral("list-remove") : QStringLiteral("list-add"));
    b->setIcon(themed.isNull() ? style()->standardIcon(listed ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton)
                               : themed);
    b->setToolTip(TranslateKey(listed ? QStringLiteral("WatchlistDel") : QStringLiteral("WatchlistAdd")));
}

void TEingabeForm::SBtnWatchlistClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    if (!WatchList.contains(p)) {
        AddToWatchlist(p);
        UpdateWatchlistButton(true);
    } else {
        RemoveFromWatchlist(p);
        UpdateWatchlistButton(false);
    }
}

void TEingabeForm::SBtnClipboardClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    TOptions& o = Options();
    QString text;
    {
        // This object lives just as long as the text is being built; the block ends it before the
        // copying and the message box.
        const TFullPersonText whole;
        text = BuildPersonClipboardText(p);
    }
    // Non-breaking spaces (U+00A0) become ordinary blanks, so that the pasted text breaks and
    // searches normally.
    text.replace(QChar(0xA0), QLatin1Char(' '));
    CopyTextToClipboard(text);
    if (!o.ShowClipboardText)
        return;
    QString shown = TranslateKey(QStringLiteral("CopiedTextToClipboard")) + QStringLiteral("\n\n") + text;
    // The limit counts the heading too and applies to the message alone: 1200 characters are shown
    // as 1000 plus three dots, while the clipboard already holds the full text.
    if (shown.size() > 1000)
        shown = shown.left(1000) + QStringLiteral("...");
    UiMessage msg;
    msg.key = QStringLiteral("CopiedTextToClipboard");
    msg.text = shown;
    msg.flags = MB_OK | MB_ICONINFORMATION;
    msg.dontShowAgainKey = QStringLiteral("ShowClipboardText");
    bool dontShowAgain = false;
    Ui().ShowMessage(msg, &dontShowAgain);
    // The box's answer is the reverse of the option. Once ticked, the option is false and later
    // copies return before the message.
    o.ShowClipboardText = !dontShowAgain;
    WriteOptionNow(&TOptions::ShowClipboardText);
}

// The successor is picked while the person still exists, then the editor drops its pointers into
// the record, and the deletion comes after that. Changing this order would leave pointers to a
// deleted record in m_state.
void TEingabeForm::SBtnDeleteClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !ConfirmDeletePerson(p))
        return;
    // The person visited before comes next, else the list's next or previous one.
    TPerson* next = PersonAfterDelete(m_state.PersonHistory, p);
    // What the pages hold belongs to the person that goes.
    m_state.SelectedFact = nullptr;
    m_state.SelectedSpouseFact = nullptr;
    m_state.CurrentPerson = nullptr;
    DeletePerson(p);  // also takes it out of the history
    if (TSelectionNode* node = PersonSelection) {
        // Inside a selection the walk goes on with its neighbour.
        if (node->Prev)
            node->Prev->Next = node->Next;
        if (node->Next)
            node->Next->Prev = node->Prev;
        // The following node wins over the one before: deleting B in A, B, C goes on with C,
        // deleting C goes back to B. A single node leaves null, which ends in closing the dialog.
        PersonSelection = node->Next ? node->Next : node->Prev;
        delete node;
        next = PersonSelection ? PersonSelection->Person : nullptr;
    }
    // The successor can be null or no longer among the data, so it is checked again after the
    // deletion before it is shown.
    if (next && IsPersonInData(next)) {
        CurrentPerson = next;
        ShowPerson(next);
        return;
    }
    CurrentPerson = nullptr;
    accept();  // nobody left to show
}

}  // namespace wzk
