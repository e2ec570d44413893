/*
 * Shows the findings of the plausibility check in a window and leads from a finding to the person
 * or record behind it. A full run starts in CheckAllData, which fills Findings, opens the window
 * modally and, after OK, follows ChosenIndex into the editor. The live check of one person sets
 * SinglePersonMode before it opens the same window, and done clears it again. A list row and its
 * finding share one index, so the list has to be refilled whenever Findings changes.
 */
#include "ui/quality/PlausiForm.h"
#include "ui/quality/QualityCommands.h"

#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/PathsFolders.h"
#include "quality/PlausiCheck.h"
#include "services/Language.h"
#include "services/ProtocolFile.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "settings/TextLines.h"
#include "ui/editor/EingabeForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TextListActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

std::function<void(TMyData* record)> TPlausiForm::OpenRecordMedia;

namespace {

// Asks for the keys held at this moment, not those of the last event handled, so it also gives the
// current state after a long run.
bool ModifierHeld(Qt::KeyboardModifier key) { return QGuiApplication::queryKeyboardModifiers() & key; }

// The hint is read as UTF-8 because the texts hold umlauts. Without focus of its own, a click on
// the button leaves the focus where it was, for instance in the list.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void Refresh()
{
    if (TMainForm* main = MainForm()) {
        main->UpdateCaptionAndCount();
        main->UpdateMenuStates();
    }
}

// The person editor at the person, on the page of the finding with its line.
void OpenEditorAtFinding(TPerson* person, TMyData* node, int page)
{
    // Set before either way into the editor. When no OpenEditorAtRecord hook is installed, Edit
    // takes only the person, so page and record must be put into the editor form's fields before
    // the call.
    CurrentPerson = person;
    if (OtherCommandWindows().OpenEditorAtRecord) {
        OtherCommandWindows().OpenEditorAtRecord(person, node, page);
    } else {
        EingabeForm().OpenAtPage = page;
        EingabeForm().OpenAtRecord = node;
        TEingabeForm::Edit(person);
    }
    Refresh();
}

}  // namespace

TPlausiForm::TPlausiForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PlausiForm"));
    // m_livePerson is a bare pointer. Once this callback has cleared it, OptionenClick falls back
    // to CurrentPerson.
    ForgetPersonsWithData(this, [this] { m_livePerson = nullptr; });
    setWindowTitle(QStringLiteral("Plausibilitätsprüfung"));
    setProperty("HelpContext", 426);
    auto* layout = new QVBoxLayout(this);

    m_group = new QGroupBox(QStringLiteral("Person(en)"), this);
    m_group->setObjectName(QStringLiteral("Person"));
    auto* groupLayout = new QVBoxLayout(m_group);
    auto* splitter = new QSplitter(Qt::Vertical, m_group);
    auto* top = new QWidget(splitter);
    top->setObjectName(QStringLiteral("PanelOben"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(top);
    m_list->setObjectName(QStringLiteral("LBPersonen"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    topLayout->addWidget(m_list);
    auto* bottom = new QWidget(splitter);
    bottom->setObjectName(QStringLiteral("PanelUnten"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(bottom);
    m_memo->setObjectName(QStringLiteral("PersonenMemo"));
    m_memo->setReadOnly(true);
    m_memo->setTabChangesFocus(true);
    m_memo->setFocusPolicy(Qt::ClickFocus);
    bottomLayout->addWidget(m_memo, 1);
    auto* buttons = new QVBoxLayout;
    m_copy = SpeedButton(bottom, "CopyText", "Fehlermeldung in Zwischenablage kopieren", "edit-copy");
    m_save = SpeedButton(bottom, "SaveAll", "Protokoll speichern", "document-save");
    m_tasks = SpeedButton(bottom, "AddTasks", "als Aufgaben bei Personen eintragen", "appointment-new");
    m_watch = SpeedButton(bottom, "AddMerkliste", "Personen zur Merkliste hinzufügen", "bookmark-new");
    for (QToolButton* b : {m_copy, m_save, m_tasks, m_watch})
        buttons->addWidget(b);
    buttons->addStretch();
    bottomLayout->addLayout(buttons);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    groupLayout->addWidget(splitter);
    layout->addWidget(m_group, 1);

    m_liveOption = new QCheckBox(QStringLiteral("während der Eingabe prüfen"), this);
    m_liveOption->setObjectName(QStringLiteral("PlausiOption"));
    layout->addWidget(m_liveOption);

    auto* row = new QHBoxLayout;
    auto* headerBox = new QGroupBox(this);
    headerBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* headerLayout = new QHBoxLayout(headerBox);
    m_header = new QLabel(QStringLiteral("5 Person(en) gefunden"), headerBox);
    m_header->setObjectName(QStringLiteral("_Header"));
    headerLayout->addWidget(m_header);
    row->addWidget(headerBox, 1);
    m_options = new QPushButton(QStringLiteral("Optionen..."), this);
    m_options->setObjectName(QStringLiteral("Optionen"));
    m_repair = new QPushButton(QStringLiteral("Reparatur"), this);
    m_repair->setObjectName(QStringLiteral("Reparatur"));
    // Hidden from the start; FormShow shows it in a full run when Ctrl is held, and done hides it
    // again.
    m_repair->hide();
    m_ok = new QPushButton(TranslateKey(QStringLiteral("OK")), this);
    m_ok->setObjectName(QStringLiteral("_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(TranslateKey(QStringLiteral("Cancel")), this);
    m_cancel->setObjectName(QStringLiteral("_Abbruch"));
    // With autoDefault off, a button that gets the focus does not take over the Enter key, which
    // stays with OK.
    for (QPushButton* b : {m_options, m_repair, m_ok, m_cancel}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    m_ok->setDefault(true);
    layout->addLayout(row);

    // Holds the protocol dialog's title and type in the window's language.
    m_saveDialog = MakeTextSaveDialog(this, QStringLiteral("ReportSaveDialog"), QStringLiteral("Bericht speichern"));

    connect(m_ok, &QPushButton::clicked, this, &TPlausiForm::OKClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TPlausiForm::OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &TPlausiForm::LBPersonenClick);
    connect(m_options, &QPushButton::clicked, this, &TPlausiForm::OptionenClick);
    connect(m_repair, &QPushButton::clicked, this, [] { RunRepairCommand(); });
    connect(m_save, &QToolButton::clicked, this, &TPlausiForm::SaveProtocolClick);
    connect(m_tasks, &QToolButton::clicked, this, &TPlausiForm::MakeTasksClick);
    connect(m_copy, &QToolButton::clicked, this, &TPlausiForm::CopyTextClick);
    connect(m_watch, &QToolButton::clicked, this, &TPlausiForm::AddMerklisteClick);
    ApplyFormFont(this);
    TranslateForm(this);
    resize(640, 480);
}

// Translation comes first, because FormShow then sets the captions of OK and Cancel for the kind
// of run. SinglePersonMode and Findings must be set before this call.
int TPlausiForm::exec()
{
    TranslateForm(this);
    FormShow();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    return QDialog::exec();
}

// In the live check, OK means back to the person and Cancel means ignore the findings, so the same
// accept and reject carry a different meaning for the caller.
void TPlausiForm::CaptionButtons()
{
    m_ok->setText(TranslateKey(QString::fromLatin1(SinglePersonMode ? "Back" : "OK")));
    m_cancel->setText(TranslateKey(QString::fromLatin1(SinglePersonMode ? "Ignore" : "Cancel")));
}

void TPlausiForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // m_ok is still null while the constructor has not reached it, and an event may arrive before
    // that.
    if (event->type() == QEvent::LanguageChange && m_ok)
        CaptionButtons();
}

void TPlausiForm::FormShow()
{
    // Forgets the choice of an earlier showing, so that only OKClick in this one can make
    // CheckAllData go to a finding.
    ChosenIndex = -1;
    m_liveOption->setChecked(Options().PlausiBeiEingabe);
    CaptionButtons();
    if (!SinglePersonMode && ModifierHeld(Qt::ControlModifier))
        m_repair->show();
    m_tasks->setVisible(!SinglePersonMode);
    m_watch->setVisible(!SinglePersonMode);
    m_liveOption->setVisible(SinglePersonMode);
    FillList();
    // Keeps the focus only when there are no findings; otherwise ShowFindingCount moves it on to
    // the list.
    m_ok->setFocus();
    ShowFindingCount();
}

// Adds the lines in the order of Findings, so that row i stands for finding i. The memo, OKClick
// and GoToChosen depend on this.
void TPlausiForm::FillList()
{
    m_list->clear();
    QStringList lines;
    lines.reserve(Findings.Count());
    for (int i = 0; i < Findings.Count(); ++i)
        lines << Findings.ListTextAt(i);
    m_list->addItems(lines);
}

void TPlausiForm::ClearFindings()
{
    Findings.Clear();
    m_list->clear();
    m_memo->clear();
    m_header->clear();
}

// Refills the list only when the counts differ. Findings replaced by the same number of others,
// say 4 old by 4 new, go unnoticed here, so a caller must run FillList first in that case.
void TPlausiForm::ShowFindingCount()
{
    m_header->setText(FindingsHeader(Findings.Count()));
    if (m_list->count() != Findings.Count())
        FillList();
    if (Findings.IsEmpty()) {
        m_list->setCurrentRow(-1);
        m_memo->clear();
        return;
    }
    m_list->setCurrentRow(0);
    // Called directly because setCurrentRow sends no signal when row 0 is already the current one,
    // and the memo would then keep its old text.
    LBPersonenClick();
    m_list->setFocus();
}

void TPlausiForm::LBPersonenClick() { m_memo->setPlainText(Findings.MemoText(m_list->currentRow())); }

// An empty list closes the window as if cancelled, since there is nothing to go to. With lines but
// none selected, the window stays open after a message.
void TPlausiForm::OKClick()
{
    if (m_list->count() == 0) {
        reject();
        return;
    }
    const int row = m_list->currentRow();
    if (row < 0) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonChoosen")), QStringLiteral("NoPersonChoosen"));
        return;
    }
    // The chosen line is kept here, not in the person's work number, which
    // holds the user's marks.
    ChosenIndex = row;
    // Must come before accept, because done may show CurrentPerson in the main window. A finding
    // without a person leaves CurrentPerson as it is.
    if (TPerson* person = Findings.PersonAt(row))
        CurrentPerson = person;
    accept();
}

// Gives page 0 when nothing was chosen or the index no longer fits: with 3 findings left, an index
// of 3 fails the test 3 < 3.
int TPlausiForm::ChosenPage() const
{
    return ChosenIndex >= 0 && ChosenIndex < Findings.Count() ? Findings.At(ChosenIndex).Page : 0;
}

TMyData* TPlausiForm::ChosenNode() const { return Findings.NodeAt(ChosenIndex); }

// Both accept and reject end here, so the mode is reset however the window is closed. The option
// is written only when the check box differs from it.
void TPlausiForm::done(int result)
{
    SinglePersonMode = false;
    if (Options().PlausiBeiEingabe != m_liveOption->isChecked()) {
        Options().PlausiBeiEingabe = m_liveOption->isChecked();
        WriteOptionNow(&TOptions::PlausiBeiEingabe);
    }
    // Has to be tested before the button is hidden and before QDialog::done hides the window, as
    // isVisible is false after either.
    if (m_repair->isVisible()) {
        if (MainFormHooks().ShowPerson && CurrentPerson)
            MainFormHooks().ShowPerson(CurrentPerson);
        QApplication::processEvents();
    }
    m_repair->hide();
    QDialog::done(result);
}

// Checks again with the new options. In the live check a result below 1 means no finding is left
// to show, so the window closes as if ignored and CheckPersonWhileTyping returns false.
void TPlausiForm::OptionenClick()
{
    if (ShowOptionsDialog(opPlausi) != QDialog::Accepted)
        return;
    if (SinglePersonMode) {
        // The person being stored, which need not be the current one.
        TPerson* person = m_livePerson ? m_livePerson : CurrentPerson;
        ClearFindings();
        if (CheckPersonFromEditor(person, Findings) < 1) {
            reject();
            return;
        }
    } else {
        CheckAllData(true);
    }
    // CheckAllData does not refresh an open window when the new run finds nothing; the old lines
    // would stay without this. FillList is called outright because an equal count would not
    // trigger it.
    if (isVisible()) {
        FillList();
        ShowFindingCount();
    }
}

void TPlausiForm::SaveProtocolClick()
{
    FileDialogRequest request;
    request.save = true;
    // m_saveDialog is never shown here; it only lends its title and filters to the request.
    request.title = m_saveDialog->windowTitle();
    request.folder = GetOutputFolder();
    request.fileName = ProposedReportFileName(CurrentFileName, TranslateKey(QStringLiteral("Problems")));
    request.filters = m_saveDialog->nameFilters();
    request.defaultExtension = QStringLiteral("txt");
    FileDialogAnswer answer;
    // An existing file is overwritten only when the user says so.
    if (!ChooseFileToWrite(request, answer))
        return;
    bool written;
    {
        // The busy state ends with this block, before an error message or the question about
        // opening the file appears.
        BusyScope busy;
        written = SavePlausiProtocol(answer.path, windowTitle(), m_header->text(), Findings);
    }
    // A protocol that could not be written is said so, not passed over.
    if (!written) {
        ShowSaveError(QDir::toNativeSeparators(answer.path));
        return;
    }
    AskOpenOutputFile(answer.path);
}

void TPlausiForm::MakeTasksClick()
{
    const TTaskCount count = AddTasksFromFindings(Findings);
    QString text = TranslateKey(QStringLiteral("NewTasks")) + QStringLiteral("\r\n")
                 + TranslateKeyCount(QStringLiteral("XInserted"), count.Added);
    // Whatever was not added is reported as already there: 5 findings with 3 tasks added give 2.
    const int existing = Findings.Count() - count.Added;
    if (existing > 0)
        text += QStringLiteral("\r\n") + TranslateKeyCount(QStringLiteral("XAlreadyExisting"), existing);
    ShowMessageBox(text, MB_ICONINFORMATION, QStringLiteral("NewTasks"));
    Refresh();
}

void TPlausiForm::CopyTextClick()
{
    // No current line gives a null item, and the copied text then comes from the memo alone.
    const QListWidgetItem* item = m_list->currentItem();
    CopyTextToClipboard(JoinNonEmpty(item ? item->text().trimmed() : QString(), m_memo->toPlainText().trimmed(),
                                     QStringLiteral("\r\n")));
}

void TPlausiForm::AddMerklisteClick()
{
    const int added = AddFindingPersonsToWatchlist(Findings);
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("XPersonsAddedToWatchlist"), added),
                    QStringLiteral("XPersonsAddedToWatchlist"));
    Refresh();
}

// Expects at least one finding, as it reads entry 0 unchecked. The progress display is ended
// before the message box waits for the user. Without a person the box has no caption and no editor
// opens.
void TPlausiForm::ShowFinding(const TPlausiFindings& one)
{
    ClearPersonSelection();
    Ui().ProgressEnd();
    TPerson* person = one.PersonAt(0);
    ShowMessageBoxCaption(one.At(0).Text, person ? GetPersonListName(person) : QString(), MB_ICONWARNING | MB_OK);
    if (person)
        OpenEditorAtFinding(person, one.NodeAt(0), one.At(0).Page);
}

// Needs a valid ChosenIndex; CheckAllData calls it only after an accepted window with an index of
// 0 or more.
void TPlausiForm::GoToChosen()
{
    const TPlausiFinding& f = Findings.At(ChosenIndex);
    TPerson* person = Findings.PersonAt(ChosenIndex);
    if (!person) {
        // A place or source finding: its manager, when there is one, at the
        // record's media.
        TMyData* record = Findings.NodeAt(ChosenIndex);
        if (record && OpenRecordMedia)
            OpenRecordMedia(record->GetRoot());
        Refresh();
        return;
    }
    OpenEditorAtFinding(person, Findings.NodeAt(ChosenIndex), f.Page);
}

void TPlausiForm::CheckAllData(bool collect)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return;
    }
    TPlausiRun run;
    run.Collect = collect;
    run.ShiftHeld = ModifierHeld(Qt::ShiftModifier);
    TPlausiFindings one;
    // Collecting writes straight into Findings. The run that stops at the first finding uses the
    // local object, so the findings of the window are left alone. A result of -1 means a finding
    // to show at once, -2 ends without any message.
    const int result = CheckAllPersons(collect ? Findings : one, run);
    if (result == -1) {
        ShowFinding(one);
        return;
    }
    if (result == -2)
        return;
    // Shift opens the window even when there is nothing to list.
    const bool needed = (collect && !Findings.IsEmpty()) || ModifierHeld(Qt::ShiftModifier);
    if (needed) {
        // A window already open is refreshed in place, since a second exec on it would start a
        // nested event loop.
        if (isVisible()) {
            FormShow();
        } else if (exec() == QDialog::Accepted && ChosenIndex >= 0) {
            GoToChosen();
        }
    } else if (!isVisible()) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoProblems")), MB_OK, QStringLiteral("NoProblems"));
    }
    // Clears the page request left by OpenEditorAtFinding, so that it does not apply to a later
    // opening of the editor.
    EingabeForm().OpenAtPage = 0;
}

bool TPlausiForm::CheckPersonWhileTyping(TPerson* person)
{
    ClearFindings();
    if (CheckPersonFromEditor(person, Findings) <= 0)
        return false;
    // Set only once there are findings to show, because done, which resets it, runs only when the
    // window was opened. The person is kept for OptionenClick while exec runs.
    SinglePersonMode = true;
    m_livePerson = person;
    const bool back = exec() == QDialog::Accepted;
    m_livePerson = nullptr;
    return back;
}

TPlausiForm& PlausiForm()
{
    // The window is created on first use and belongs to the main form. If it is deleted with that
    // form, the QPointer turns null and the next call builds a new one.
    static QPointer<TPlausiForm> form;
    if (!form)
        form = new TPlausiForm(MainForm());
    return *form;
}

}  // namespace wzk
