/*
 * Answers the program's requests for messages, progress, status text, file choice and a busy
 * cursor with Qt windows. InstallWidgetUserInterface registers one static object that takes these
 * requests. Widgets may be touched only on the GUI thread, so calls that open or change a window
 * check the thread first and elsewhere do nothing or return a default. Progress and busy state
 * nest, by a stack of captions and a counter, so their begin and end calls must come in pairs.
 */
#include "ui/widgets/WidgetUi.h"

#include "ui/files/FileDialogForm.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/MsgBoxForm.h"
#include "ui/widgets/ProgressForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QStandardPaths>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTranslator>

namespace wzk {

namespace {

// Needs an existing application object, as instance() is null before that.
bool OnGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonRow {
    QMessageBox::StandardButton button;
    int result;
};

// The order of the rows matters: ShowInPlatformBox uses the default-button flag as an index into
// them. Unlisted button flags give a single OK.
QList<ButtonRow> ButtonsOf(int flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

// The program's own box covers notices, Yes/No and OK/Cancel questions.
bool FitsOwnBox(int flags)
{
    const int buttons = flags & MB_BUTTONMASK;
    return buttons == MB_OK || buttons == MB_YESNO || buttons == MB_OKCANCEL;
}

int ShowInOwnBox(const UiMessage& msg, bool* dontShowAgain)
{
    TMsgBoxForm& box = MsgBoxForm();
    const int buttons = msg.flags & MB_BUTTONMASK;
    // Only the second button is told apart; every other default flag counts as the first.
    const bool secondDefault = (msg.flags & MB_DEFMASK) == MB_DEFBUTTON2;
    if (buttons == MB_YESNO) {
        box.SetupQuestionDefault(true, msg.text, secondDefault ? TMsgBoxForm::StandardDefault : TMsgBoxForm::YesDefault);
    } else if (buttons == MB_OKCANCEL) {
        box.SetupEx(true, TMsgBoxForm::Question, msg.text, true);
        box.SetDefaultChoice(secondDefault ? TMsgBoxForm::CancelDefault : TMsgBoxForm::StandardDefault);
    } else {
        box.SetupInfo(true, msg.text);
    }
    // The box keeps its own caption.
    const int result = box.exec();
    // The box asks whether to go on showing the message, the caller whether to stop, hence the
    // negation. The pointer may be null, as ShowMessage also comes here when just the message's
    // key is set.
    if (dontShowAgain)
        *dontShowAgain = !box.GetShowAlways();
    return result;
}

int ShowInPlatformBox(const UiMessage& msg, bool* dontShowAgain)
{
    QMessageBox box(IconOf(msg.flags), msg.caption.isEmpty() ? QStringLiteral("Wurzelkorb") : msg.caption, msg.text,
                    QMessageBox::NoButton, FindMainWindow());
    const QList<ButtonRow> rows = ButtonsOf(msg.flags);
    for (const ButtonRow& row : rows)
        box.addButton(row.button);
    // The default flag counts in steps of 0x100, so the shift turns 0x100 into row 1. The bound
    // keeps it inside the list: 0x200 with Yes/No gives 2, cut to 1, which is No.
    const int def = qBound(0, (msg.flags & MB_DEFMASK) >> 8, int(rows.size()) - 1);
    box.setDefaultButton(rows[def].button);
    QCheckBox* check = nullptr;
    if (dontShowAgain) {
        // The check box belongs to the message box and goes with it, so its state is read before
        // this function returns.
        check = new QCheckBox(TranslateKey(QStringLiteral("DontShowAgain")), &box);
        box.setCheckBox(check);
    }
    box.exec();
    const auto* clicked = box.clickedButton();
    int result = DefaultAnswer(msg.flags);
    for (const ButtonRow& row : rows) {
        if (clicked == box.button(row.button))
            result = row.result;
    }
    // Closed without a button: a box with a choice answers IDCANCEL, even if it has no Cancel
    // button, while a plain notice keeps its default answer.
    if (!clicked && rows.size() > 1)
        result = IDCANCEL;
    if (dontShowAgain)
        *dontShowAgain = check->isChecked();
    return result;
}

}  // namespace

int WidgetUserInterface::ShowMessage(const UiMessage& msg, bool* dontShowAgain)
{
    if (!OnGuiThread()) {
        // Worker threads never show a window: they get the default answer.
        if (dontShowAgain)
            *dontShowAgain = false;
        return DefaultAnswer(msg.flags);
    }
    // The program's own box is used only when the user may switch the message off and its buttons
    // fit; other messages go to the platform's box.
    const bool offerChoice = dontShowAgain || !msg.dontShowAgainKey.isEmpty();
    if (offerChoice && FitsOwnBox(msg.flags))
        return ShowInOwnBox(msg, dontShowAgain);
    return ShowInPlatformBox(msg, dontShowAgain);
}

void WidgetUserInterface::ProgressBegin(const QString& caption)
{
    if (!OnGuiThread())
        return;
    TProgressForm& form = ProgressForm();
    // Saves the title to return to, empty for the outermost task. Begin("A") pushes "", Begin("B")
    // pushes "A"; the first end puts "A" back, the second empties the stack and closes the form.
    m_captions << (m_captions.isEmpty() ? QString() : form.windowTitle());
    form.setWindowTitle(caption);
    // Each begin starts at pass 1 of 1, so ProgressSetPass has to come after ProgressBegin.
    m_pass = m_passes = 1;
    if (!form.isVisible())
        form.show();
}

void WidgetUserInterface::ProgressSetTotal(qint64 total)
{
    if (OnGuiThread())
        ProgressForm().SetTotal(total);
}

void WidgetUserInterface::ProgressStepBy(qint64 steps)
{
    if (OnGuiThread())
        ProgressForm().StepBy(steps);
}

void WidgetUserInterface::ProgressSetPosition(qint64 position)
{
    if (OnGuiThread())
        ProgressForm().SetProgress(position, m_pass, m_passes);
}

void WidgetUserInterface::ProgressSetPass(int pass, int passes)
{
    // Only stored; the form learns of it with the next ProgressSetPosition.
    m_pass = pass;
    m_passes = passes;
}

// A worker thread gets false even if the user has asked to cancel.
bool WidgetUserInterface::ProgressCancelled() { return OnGuiThread() && ProgressForm().CancelRequested; }

void WidgetUserInterface::ProgressEnd()
{
    // An end without a begin is ignored, as takeLast() must not be called on an empty list.
    if (!OnGuiThread() || m_captions.isEmpty())
        return;
    const QString outer = m_captions.takeLast();
    TProgressForm& form = ProgressForm();
    if (m_captions.isEmpty())
        form.close();
    else
        form.setWindowTitle(outer);
}

// Judged by the open tasks, not by whether the form is on the screen.
bool WidgetUserInterface::ProgressVisible() { return OnGuiThread() && !m_captions.isEmpty(); }

// ShowStatusMessage is looked up by name through the meta-object, so the main window's class need
// not be known here; it must be a slot or invokable with exactly this signature.
void WidgetUserInterface::SetStatusText(const QString& text)
{
    if (!OnGuiThread())
        return;
    // The status text clears itself after 20 seconds.
    auto* main = qobject_cast<QMainWindow*>(FindMainWindow());
    if (!main)
        return;
    // The program's main window has a panel of its own for short messages.
    if (main->metaObject()->indexOfMethod("ShowStatusMessage(QString)") >= 0)
        QMetaObject::invokeMethod(main, "ShowStatusMessage", Q_ARG(QString, text));
    else
        main->statusBar()->showMessage(text, 20000);
}

bool WidgetUserInterface::ChooseFile(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    // Worker threads never get a window.
    if (!OnGuiThread())
        return false;
    return RunFileDialog(request, answer);
}

void WidgetUserInterface::SetBusy(bool busy)
{
    if (!OnGuiThread())
        return;
    // Qt stacks override cursors, so only the first request sets one and only the last release
    // removes it: true, true, false, false counts 1, 2, 1, 0. A surplus false at 0 is ignored and
    // cannot take away a cursor set elsewhere.
    if (busy) {
        if (m_busy++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void InstallWidgetUserInterface()
{
    // Static, so that the registered pointer stays valid after this function returns.
    static WidgetUserInterface ui;
    SetUserInterface(&ui);
}

void UseProgramIconTheme()
{
    // Platforms without a desktop theme of their own (the offscreen one, a
    // bare window manager) search only the resources: add the system's icon folders.
    QStringList paths = QIcon::themeSearchPaths();
    // Added behind the paths already there, which keep their precedence; the test avoids doubles.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // Without a theme name no theme is searched at all, the fallback neither.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

void LoadQtTranslations()
{
    static QTranslator* translator = nullptr;
    // The old translator goes first, before the return for English below, so that a change from
    // German to English brings back Qt's built-in English texts.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    const QString iso = GetUiLanguageIsoCode();
    if (iso.isEmpty() || iso == QLatin1String("en"))
        return;
    auto* t = new QTranslator;
    // Loads "qtbase_de" for "de", for instance. Installing doesn't pass ownership to Qt, so the
    // static pointer keeps the translator for the next call; one that fails to load is deleted and
    // Qt's texts stay English.
    if (t->load(QStringLiteral("qtbase_") + iso, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        translator = t;
    } else {
        delete t;
    }
}

}  // namespace wzk
