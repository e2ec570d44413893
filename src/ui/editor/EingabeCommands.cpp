// The person editor's commands on the shown person as a whole, in its bottom
// bar: delete it, put it on the watch list or take it off, copy it as text.

#include "ui/editor/EingabeForm.h"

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

#include "core/PlaceIndex.h"
#include "ui/widgets/LookupEdit.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace wzk {

namespace {

QToolButton* Button(QWidget* form, const char* name)
{
    return form->findChild<QToolButton*>(QString::fromLatin1(name));
}

template <typename W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void Show(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setModified(false);
}

}  // namespace

// ---- the basics page ------------------------------------------------------------------

void TEingabeForm::BuildBasicsPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    m_basicSurname = Named(new TLookupEdit, "GeburtsnameEdit");
    m_basicGiven = Named(new QLineEdit, "VornamenEdit");
    m_basicBirthDate = Named(new QLineEdit, "GeburtDatumEdit");
    m_basicBirthPlace = Named(new TLookupEdit, "GeburtOrtEdit");
    m_basicDeathDate = Named(new QLineEdit, "TodDatumEdit");
    m_basicDeathPlace = Named(new TLookupEdit, "TodOrtEdit");
    const struct {
        const char* label;
        const char* caption;
        QLineEdit* first;
        QLineEdit* second;
    } rows[] = {{"BasicNameLabel", "Name", m_basicSurname, m_basicGiven},
                {"BasicBirthLabel", "Geburt", m_basicBirthDate, m_basicBirthPlace},
                {"BasicDeathLabel", "Tod", m_basicDeathDate, m_basicDeathPlace}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(Named(new QLabel(QString::fromUtf8(r.caption)), r.label), row, 0);
        grid->addWidget(r.first, row, 1);
        grid->addWidget(r.second, row, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    grid->setRowStretch(row, 1);
    ApplyLookupLists();
}

void TEingabeForm::ApplyLookupLists()
{
    const bool on = Options().UseLookupLists;
    for (TLookupEdit* place : {m_basicBirthPlace, m_basicDeathPlace})
        place->SetStringList(on ? &PlaceLookupList : static_cast<const TStringList*>(nullptr));
    m_basicSurname->SetStringList(on ? &SurnameLookupList : static_cast<const TStringList*>(nullptr));
}

void TEingabeForm::ShowBasics()
{
    TPerson* p = m_state.CurrentPerson;
    ApplyLookupLists();
    Show(m_basicSurname, p ? p->GetSurname() : QString());
    Show(m_basicGiven, p ? p->GetGivenNames() : QString());
    Show(m_basicBirthDate, p ? p->GetBirthDate() : QString());
    Show(m_basicBirthPlace, p ? p->GetBirthPlace() : QString());
    Show(m_basicDeathDate, p ? p->GetDeathDate() : QString());
    Show(m_basicDeathPlace, p ? p->GetDeathPlace() : QString());
}

// What the basics page shows goes into the person; only what was typed.
bool TEingabeForm::StoreBasics()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || m_state.InputMode != imSimple)
        return true;
    const struct {
        QLineEdit* edit;
        void (TPerson::*set)(const QString&);
    } fields[] = {{m_basicSurname, &TPerson::SetSurname},       {m_basicGiven, &TPerson::SetGivenNames},
                  {m_basicBirthDate, &TPerson::SetBirthDate},   {m_basicBirthPlace, &TPerson::SetBirthPlace},
                  {m_basicDeathDate, &TPerson::SetDeathDate},   {m_basicDeathPlace, &TPerson::SetDeathPlace}};
    bool changed = false;
    for (const auto& f : fields) {
        if (!f.edit->isModified())
            continue;
        (p->*f.set)(f.edit->text().trimmed());
        f.edit->setModified(false);
        changed = true;
    }
    if (changed) {
        SetDataModified(true);
        UpdateHeader();
    }
    return true;
}

void TEingabeForm::BuildPersonCommands()
{
    connect(Button(this, "SBtnDelete"), &QToolButton::clicked, this, [this] { SBtnDeleteClick(); });
    connect(Button(this, "SBtnWatchlist"), &QToolButton::clicked, this, [this] { SBtnWatchlistClick(); });
    connect(Button(this, "SBtnClipboard"), &QToolButton::clicked, this, [this] { SBtnClipboardClick(); });
    // The options menu opens above its button.
    QToolButton* options = Button(this, "SBtnOptions");
    options->setEnabled(true);
    connect(options, &QToolButton::clicked, this, [this, options] {
        UpdateOptionsMenu();
        const QSize size = m_optionsMenu->sizeHint();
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
        QToolButton* b = Button(this, i.name);
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(i.icon));
        b->setIcon(themed.isNull() ? style()->standardIcon(i.fallback) : themed);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setText(QString());
    }
}

void TEingabeForm::UpdatePersonCommands()
{
    TPerson* p = m_state.CurrentPerson;
    const bool editable = p && m_state.InputMode != imReadOnly;
    Button(this, "SBtnDelete")->setEnabled(editable);
    Button(this, "SBtnClipboard")->setEnabled(p != nullptr);
    Button(this, "SBtnWatchlist")->setEnabled(p != nullptr);
    UpdateWatchlistButton(p && WatchList.contains(p));
}

void TEingabeForm::UpdateWatchlistButton(bool listed)
{
    QToolButton* b = Button(this, "SBtnWatchlist");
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
    const bool privacy = o.NoPrintPrivacy;
    o.NoPrintPrivacy = false;
    QString text = GetPersonSummaryEx(p->Data, nullptr, false, true, false, false, false, 3);
    o.NoPrintPrivacy = privacy;
    text.replace(QChar(0xA0), QLatin1Char(' '));
    CopyTextToClipboard(text);
    if (!o.ShowClipboardText)
        return;
    QString shown = TranslateKey(QStringLiteral("CopiedTextToClipboard")) + QStringLiteral("\n\n") + text;
    if (shown.size() > 1000)
        shown = shown.left(1000) + QStringLiteral("...");
    UiMessage msg;
    msg.key = QStringLiteral("CopiedTextToClipboard");
    msg.text = shown;
    msg.flags = MB_OK | MB_ICONINFORMATION;
    msg.dontShowAgainKey = QStringLiteral("ShowClipboardText");
    bool dontShowAgain = false;
    Ui().ShowMessage(msg, &dontShowAgain);
    o.ShowClipboardText = !dontShowAgain;
    WriteOptionNow(&TOptions::ShowClipboardText);
}

void TEingabeForm::SBtnDeleteClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    if (!ConfirmDeletePerson(p))
        return;
    // The next person of the list is shown next, else the previous one.
    TPerson* next = p->GetNext() ? p->GetNext() : p->GetPrev();
    if (next == p)
        next = nullptr;
    // What the pages hold belongs to the person that goes.
    m_state.SelectedFact = nullptr;
    m_state.CurrentPerson = nullptr;
    DeletePerson(p);
    if (next && IsPersonInData(next)) {
        CurrentPerson = next;
        ShowPerson(next);
        return;
    }
    CurrentPerson = nullptr;
    accept();  // nobody left to show
}

}  // namespace wzk
