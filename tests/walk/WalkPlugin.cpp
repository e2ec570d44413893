// A scripted user for the real program: loaded into the built wurzelkorb as
// a Qt generic plug-in (QT_QPA_GENERIC_PLUGINS=wzkwalk), it waits for the
// main window and its file, then walks every command of the menus: output
// commands (lists, charts, books, the navigator print, statistics) are
// confirmed to their preview and the program is taken back to the
// navigator; every other command's windows are opened, their tabs shown
// and closed again.  Chart pages in the page preview list the items of the
// options button's chart popup (and must have it; other pages must not).
// Then the file commands a user runs every day: Save as a family file, Open
// it, Open another GEDCOM file, New, Open a recent file, each followed by
// the navigator, a list preview, a chart and the person editor on the new
// data; at the end the file saved last is opened again and must show what
// was shown before it was saved.  Then it quits through File > Exit.
//
// It only uses Qt: actions, windows and buttons are found by object name
// and class, as a person finds them on the screen; the titles the window
// manager shows are read from the X server.
//
// Besides the walk itself it checks what a person reads: every window's
// title names the program at most once; the tool bars of the previews show
// texts, never their keys; and the navigator's printed page, made again at
// the end after the other documents, carries nothing of them.
//
// Environment:
//   WZK_WALK_LOG      the log file (every command, message box and finding)
//   WZK_WALK_EXPECT   a file of expected message boxes: "Command<TAB>regex"
//   WZK_WALK_OUT      a folder for files a save dialog asks for
//   WZK_WALK_SHOTS    when set, a folder for a picture of each window
//   WZK_WALK_ONLY     when set, a regex: only commands whose name matches
//   WZK_WALK_SECOND   a second GEDCOM file for File > Open (the file
//                     commands are left out without it)

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QToolButton>
#include <QWindow>
#include <QCompleter>
#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

// Commands that leave the machine, start other programs, or end or replace
// the open data: the window walk never runs them (Exit comes last, on
// purpose; New and the recent files come in the file commands at the end).
const QSet<QString> kSkipped = {
    QStringLiteral("DateiNeu"), QStringLiteral("DateiBeenden"), QStringLiteral("ToolButton2"),
    QStringLiteral("DateiSpeichern"), QStringLiteral("TBDateiSpeichern"), QStringLiteral("SendenperMail"),
    QStringLiteral("GedbasUpload"), QStringLiteral("Internetsuche"), QStringLiteral("TBInternet"),
    QStringLiteral("OnlineManuals"), QStringLiteral("WurzelkorbHomepage"), QStringLiteral("SearchUpdate"),
    QStringLiteral("TBUpdateNotice"), QStringLiteral("MenuItemInhalt"), QStringLiteral("TBHilfe"),
    QStringLiteral("BearbeitenGruppelschen"), QStringLiteral("Verschmelzen"), QStringLiteral("Datenangleichen"),
    QStringLiteral("TBAngleichen"), QStringLiteral("BearbeitenFamiliesortieren"), QStringLiteral("TBSortieren"),
    QStringLiteral("Bildersuchen1"), QStringLiteral("HTML1"),
};
// Menus whose items change the language or run plug-ins mid-walk.
const QSet<QString> kSkippedMenus = {QStringLiteral("Sprache"), QStringLiteral("Tools")};
// Open and Save as replace or rename the open data: they are walked after
// the windows, as the file commands, each followed by the main windows.
const QSet<QString> kFileCommandMenus = {QStringLiteral("Dateiffnen1"), QStringLiteral("DateiSpeichernunter")};
bool LeftToItsOwnPart(const QString& menu) { return kSkippedMenus.contains(menu) || kFileCommandMenus.contains(menu); }
// Menus whose items make output: their dialogs are confirmed.
const QSet<QString> kOutputMenus = {QStringLiteral("Erstellen1"), QStringLiteral("Tafel1"), QStringLiteral("Buch1")};
const QSet<QString> kOutputCommands = {QStringLiteral("Navigatordrucken1"), QStringLiteral("Statistik")};

struct Command {
    QPointer<QAction> action;
    QPointer<QMenu> menu;
    QString name;
    QString text;
    bool output = false;
    // The file commands: run instead of an action (found when it runs, as
    // the menus are then), the file an open or save dialog is answered
    // with, names typed into a window's empty boxes, and what is checked
    // once the command has settled.
    std::function<void()> run;
    QString openAnswer, saveAnswer;
    bool typesNames = false;
    std::function<void()> settled;
};

class Walker : public QObject {
public:
    Walker()
    {
        m_log.setFileName(qEnvironmentVariable("WZK_WALK_LOG", QStringLiteral("/dev/stderr")));
        m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
        ReadExpected();
        m_only = QRegularExpression(qEnvironmentVariable("WZK_WALK_ONLY"));
        m_outFolder = qEnvironmentVariable("WZK_WALK_OUT", QDir::tempPath());
        m_shots = qEnvironmentVariable("WZK_WALK_SHOTS");
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(100);
        m_clock.start();
        Log(QStringLiteral("walk: started"));
    }

private:
    enum class Phase { WaitForFile, Run, Settle, Quit };

    void Log(const QString& line)
    {
        const QByteArray bytes = (QString::number(m_clock.elapsed() / 1000.0, 'f', 1) + u' ' + line + u'\n').toUtf8();
        m_log.write(bytes);
    }
    void Fail(const QString& what)
    {
        ++m_failures;
        Log(QStringLiteral("walk: FAIL ") + what);
    }

    void ReadExpected()
    {
        QFile f(qEnvironmentVariable("WZK_WALK_EXPECT"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList fields = line.split(u'\t');
            if (fields.size() >= 2)
                m_expected.append({QRegularExpression(fields[0]),
                                   QRegularExpression(fields[1], QRegularExpression::DotMatchesEverythingOption),
                                   fields.value(2).trimmed()});
        }
    }
    struct Expectation {
        QRegularExpression command, text;
        QString answer;  // the button to press; empty: the safe answer
    };
    const Expectation* Expected(const QString& text) const
    {
        const QString command = m_phase == Phase::WaitForFile ? QStringLiteral("(start)") : CurrentName();
        for (const Expectation& e : m_expected)
            if (e.command.match(command).hasMatch() && e.text.match(text).hasMatch())
                return &e;
        return nullptr;
    }
    QString CurrentName() const { return m_current < m_commands.size() ? m_commands[m_current].name : QStringLiteral("(start)"); }

    QMainWindow* Main() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MainForm") && w->isVisible())
                return qobject_cast<QMainWindow*>(w);
        return nullptr;
    }
    static bool IsProgress(const QWidget* w)
    {
        const QByteArray cls = w->metaObject()->className();
        return cls.contains("Progress") || cls.contains("PrnPrg") || w->objectName().contains(QLatin1String("Progress"));
    }
    static bool IsMessageBox(const QWidget* w)
    {
        return qobject_cast<const QMessageBox*>(w) || QByteArray(w->metaObject()->className()).contains("MsgBox");
    }
    static QString TextOf(const QWidget* w)
    {
        if (auto* box = qobject_cast<const QMessageBox*>(w))
            return box->text();
        QStringList parts;
        for (const QLabel* label : w->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                parts << label->text();
        return parts.join(u' ');
    }

    // The menus' commands, each submenu filled as it is when opened.
    void CollectFrom(QMenu* menu, bool output)
    {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (QMenu* sub = a->menu()) {
                const QString subName = sub->objectName();
                if (!LeftToItsOwnPart(subName))
                    CollectFrom(sub, output || kOutputMenus.contains(subName));
                continue;
            }
            const QString name = a->objectName();
            if (kSkipped.contains(name) || name.startsWith(QLatin1String("_MRUItem")) || a->isCheckable())
                continue;
            if (!m_only.pattern().isEmpty() && !m_only.match(name).hasMatch())
                continue;
            Command c;
            c.action = a;
            c.menu = menu;
            c.name = name.isEmpty() ? a->text() : name;
            c.text = a->text().remove(u'&');
            c.output = output || kOutputCommands.contains(name);
            m_commands.append(c);
        }
    }
    void Collect(QMainWindow* main)
    {
        for (QAction* a : main->menuBar()->actions())
            if (QMenu* m = a->menu(); m && !LeftToItsOwnPart(m->objectName()))
                CollectFrom(m, false);
        PrintNavigatorAgainAtTheEnd();
        Log(QStringLiteral("walk: %1 commands").arg(m_commands.size()));
        for (const Command& c : m_commands)
            Log(QStringLiteral("walk: will run %1 \"%2\"%3").arg(c.name, c.text, c.output ? QStringLiteral(" (output)") : QString()));
    }

    void Shot(QWidget* w, const QString& what)
    {
        if (m_shots.isEmpty() || !w)
            return;
        QDir().mkpath(m_shots);
        static int n = 0;
        const QString name = QStringLiteral("%1/%2-%3-%4.png")
                                 .arg(m_shots)
                                 .arg(++n, 3, 10, QChar(u'0'))
                                 .arg(m_current < m_commands.size() ? m_commands[m_current].name : QStringLiteral("start"), what);
        w->grab().save(name);
    }

    // A modal window is up: answer it as the walk's mode says.
    void HandleModal(QWidget* modal)
    {
        auto* dialog = qobject_cast<QDialog*>(modal);
        const bool isNew = modal != m_modal;
        if (isNew) {
            m_modal = modal;
            m_modalSince.start();
            m_tab = 0;
            m_closeTries = 0;
            m_confirmedShowing = false;
            m_shotTaken = false;
            m_modalTitleChecked = false;
            Log(QStringLiteral("  window %1 (%2) \"%3\"").arg(modal->objectName(), modal->metaObject()->className(), modal->windowTitle()));
        }
        if (!m_modalTitleChecked && m_modalSince.elapsed() >= 400) {
            m_modalTitleChecked = true;
            CheckTitle(modal);
        }
        if (IsProgress(modal))
            return;  // long work: wait
        if (m_lastActed == modal && m_actClock.elapsed() < 3000)
            return;  // what was pressed is still at work
        if (m_modalSince.elapsed() < 400)
            return;  // let it paint first, as a person would look
        if (IsMessageBox(modal)) {
            const QString text = TextOf(modal).simplified();
            const Expectation* expected = Expected(text);
            if (m_phase == Phase::Quit) {
                Log(QStringLiteral("  at exit: \"%1\"").arg(text));
            } else if (expected) {
                Log(QStringLiteral("  message (expected): \"%1\"").arg(text));
            } else {
                Fail(QStringLiteral("unexpected message in %1: \"%2\"").arg(CurrentName(), text));
            }
            Shot(modal, QStringLiteral("message"));
            Acted(modal);
            if (!(expected && PressNamed(modal, expected->answer)))
                PressAnswer(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            const Command* c = m_current < m_commands.size() ? &m_commands[m_current] : nullptr;
            if (files->acceptMode() == QFileDialog::AcceptSave) {
                QDir().mkpath(m_outFolder);
                QString name = QStringLiteral("%1/walk-%2").arg(m_outFolder).arg(m_saved++);
                const QString suffix = files->defaultSuffix();
                if (!suffix.isEmpty())
                    name += u'.' + suffix;
                if (c && !c->saveAnswer.isEmpty())
                    name = c->saveAnswer;
                Log(QStringLiteral("  saves to %1").arg(name));
                Acted(modal);
                TypeFileName(files, name);
                Accept(files);
            } else if (c && !c->openAnswer.isEmpty() && !m_answeredOpen) {
                m_answeredOpen = true;
                Log(QStringLiteral("  opens %1 (%2)").arg(c->openAnswer, files->selectedNameFilter()));
                Acted(modal);
                TypeFileName(files, c->openAnswer);
                Accept(files);
            } else {
                Reject(files);
            }
            return;
        }
        if (modal->inherits("QAbstractPrintDialog") || modal->inherits("QPageSetupDialog")) {
            Reject(dialog);  // nothing goes to a printer
            return;
        }
        // Show every page of a window with tabs.
        const QList<QTabWidget*> tabs = modal->findChildren<QTabWidget*>();
        if (!tabs.isEmpty() && m_tab >= 0 && m_modalSince.elapsed() > 400 + 250 * m_tab) {
            // The pages of every tab box in turn, the first page of each last.
            int at = m_tab;
            for (QTabWidget* pages : tabs) {
                if (at < pages->count()) {
                    if (!(Output() && m_accepts == 0)) {
                        const int page = (at + 1) % pages->count();
                        if (pages->isTabEnabled(page) && pages->isTabVisible(page))
                            pages->setCurrentIndex(page);
                        ++m_tab;
                        return;
                    }
                    break;
                }
                at -= pages->count();
            }
            m_tab = -1;
        }
        if (!tabs.isEmpty() && m_tab >= 0 && !(Output() && m_accepts == 0))
            return;
        if (!m_shotTaken) {
            m_shotTaken = true;
            Shot(modal, QStringLiteral("window"));
        }
        if (Output() && m_accepts < 4 && m_acceptedWindows.value(modal) < 2 && !m_confirmedShowing) {
            m_confirmedShowing = true;
            ++m_accepts;
            ++m_acceptedWindows[modal];
            ChooseFirstRows(modal);
            // The names go into the first window only (the new person's),
            // not into the editor that follows.
            if (m_current < m_commands.size() && m_commands[m_current].typesNames && m_accepts == 1)
                TypeNames(modal);
            Log(QStringLiteral("  confirms %1").arg(modal->objectName()));
            Acted(modal);
            if (!PressOk(modal) && dialog)
                Accept(dialog);
            return;
        }
        // A confirmed window still up is at work.
        if (m_confirmedShowing && m_modalSince.elapsed() < 60000)
            return;
        if (m_modalSince.elapsed() < 1500)
            return;
        if (++m_closeTries > 3) {
            // A window that asks for a choice before it closes: the first one.
            if (m_closeTries > 20) {
                Fail(QStringLiteral("%1 does not close").arg(modal->objectName()));
                m_modalSince.start();
                m_closeTries = 0;
                return;
            }
            for (QRadioButton* r : modal->findChildren<QRadioButton*>())
                if (r->isVisible() && r->isEnabled()) {
                    Click(r);
                    break;
                }
            Log(QStringLiteral("  chooses and confirms in %1").arg(modal->objectName()));
            Acted(modal);
            if (!PressOk(modal) && dialog)
                Accept(dialog);
            return;
        }
        Log(QStringLiteral("  closes %1").arg(modal->objectName()));
        Acted(modal);
        if (dialog)
            Reject(dialog);
        else
            Close(modal);
    }

    // Every press waits for the walk's own tick to end: what it starts may
    // run a long time in nested event loops, in which the walk goes on.
    static void Click(QAbstractButton* b) { QTimer::singleShot(0, b, &QAbstractButton::click); }
    static void Accept(QDialog* d) { QTimer::singleShot(0, d, [d] { d->accept(); }); }
    static void Reject(QDialog* d) { QTimer::singleShot(0, d, [d] { d->reject(); }); }
    static void Close(QWidget* w) { QTimer::singleShot(0, w, &QWidget::close); }
    void Acted(QWidget* w)
    {
        m_lastActed = w;
        m_actClock.start();
    }

    bool Output() const { return m_current < m_commands.size() && m_commands[m_current].output; }

    // A chooser with nothing chosen: its first entry, as a person would.
    static void ChooseFirstRows(QWidget* w)
    {
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0 || view->currentIndex().isValid())
                continue;
            if (view->inherits("QComboBoxListView"))
                continue;
            view->setCurrentIndex(view->model()->index(0, 0));
        }
        // An empty name box that suggests names: one of its suggestions.
        for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
            const QCompleter* completer = edit->completer();
            if (!edit->isVisible() || !edit->isEnabled() || !edit->text().isEmpty() || !completer || !completer->model())
                continue;
            const QAbstractItemModel* names = completer->model();
            if (names->rowCount() > 0)
                edit->setText(names->index(std::min(10, names->rowCount() - 1), 0).data().toString());
        }
    }

    // The file name typed into the dialog's name box, as a person does: the
    // dialog's own selectFile leaves a name box that has the focus alone.
    static void TypeFileName(QFileDialog* files, const QString& path)
    {
        files->selectFile(path);
        if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
    }

    // A new person: a surname and a given name in the first empty boxes.
    static void TypeNames(QWidget* w)
    {
        const QStringList names = {QStringLiteral("Walker"), QStringLiteral("Anna")};
        int n = 0;
        for (QLineEdit* edit : w->findChildren<QLineEdit*>()) {
            if (n >= names.size())
                break;
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && edit->text().isEmpty())
                edit->setText(names[n++]);
        }
        // A choice left empty (the sex): its first entry that says something.
        for (QComboBox* box : w->findChildren<QComboBox*>()) {
            if (!box->isVisible() || !box->isEnabled() || !box->currentText().isEmpty())
                continue;
            for (int i = 0; i < box->count(); ++i)
                if (!box->itemText(i).isEmpty()) {
                    box->setCurrentIndex(i);
                    break;
                }
        }
    }

    static bool PressOk(QWidget* w)
    {
        if (auto* box = w->findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok); ok && ok->isEnabled()) {
                Click(ok);
                return true;
            }
        }
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->isEnabled() && b->isDefault()) {
                Click(b);
                return true;
            }
        }
        static const QRegularExpression okName(QStringLiteral("^(OK|Ok|ok)|OK(Btn|Button)?$"));
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->isEnabled() && okName.match(b->objectName()).hasMatch()) {
                Click(b);
                return true;
            }
        }
        return false;
    }
    // The button whose text (English or German) names the answer.
    static bool PressNamed(QWidget* w, const QString& answer)
    {
        if (answer.isEmpty())
            return false;
        static const QHash<QString, QStringList> words = {
            {QStringLiteral("Yes"), {QStringLiteral("Yes"), QStringLiteral("Ja")}},
            {QStringLiteral("No"), {QStringLiteral("No"), QStringLiteral("Nein")}},
            {QStringLiteral("OK"), {QStringLiteral("OK")}},
            {QStringLiteral("Cancel"), {QStringLiteral("Cancel"), QStringLiteral("Abbrechen")}},
        };
        const QStringList names = words.value(answer, {answer});
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && names.contains(b->text().remove(u'&').trimmed(), Qt::CaseInsensitive)) {
                Click(b);
                return true;
            }
        return false;
    }
    void PressAnswer(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            // At the end nothing is saved; elsewhere the safe answer.
            for (QMessageBox::StandardButton b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
                if (m_phase != Phase::Quit && b == QMessageBox::No && box->button(QMessageBox::Cancel))
                    continue;
                if (QAbstractButton* button = box->button(b)) {
                    Click(button);
                    return;
                }
            }
            Reject(box);
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(w)) {
            if (m_phase == Phase::Quit) {
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (b->isVisible() && QRegularExpression(QStringLiteral("^(Nein|No)$")).match(b->text().remove(u'&')).hasMatch()) {
                        Click(b);
                        return;
                    }
            }
            Reject(d);
        }
    }

    // Chart pages in the page preview: the chart popup of the options
    // button, its items as they show when the button is pressed.  The
    // page-based ancestor and fan charts (chart kinds 3 and 11) must have it.
    void ListChartPopup(QMainWindow* main)
    {
        QWidget* preview = main->findChild<QWidget*>(QStringLiteral("PagePreviewForm"));
        if (!preview || !preview->isVisible())
            return;
        const QString command = CurrentName();
        const bool fanPages = command == QLatin1String("ChartKind11");
        const bool chartPages = fanPages || command == QLatin1String("ChartKind3");
        auto* button = preview->findChild<QToolButton*>(QStringLiteral("TBOptionen"));
        QMenu* popup = button ? button->menu() : nullptr;
        if (!popup || !chartPages) {
            if (chartPages)
                Fail(QStringLiteral("%1: the options button has no chart popup").arg(command));
            else if (popup)
                Fail(QStringLiteral("%1: the options button shows the chart popup").arg(command));
            return;
        }
        emit popup->aboutToShow();
        QStringList items;
        for (QAction* a : popup->actions())
            if (!a->isSeparator() && a->isVisible())
                items << a->objectName() + (a->isChecked() ? QStringLiteral(" (on)") : QString());
        Log(QStringLiteral("  chart popup %1: %2").arg(popup->objectName(), items.join(QStringLiteral(", "))));
        QStringList wanted{QStringLiteral("BackgroundPicture"), QStringLiteral("BackgroundColor"),
                           QStringLiteral("Landscape"), QStringLiteral("MoreOptions")};
        if (!fanPages)
            wanted << QStringLiteral("PersonsPictures") << QStringLiteral("StandardPictures");
        for (const QString& item : wanted)
            if (!items.contains(item) && !items.contains(item + QStringLiteral(" (on)")))
                Fail(QStringLiteral("%1: the chart popup lacks %2").arg(command, item));
    }

    // Non-modal windows a command left open, and the preview in the main
    // window: back to the navigator.
    void BackToNavigator(QMainWindow* main)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == main || !w->isVisible() || IsProgress(w) || w->inherits("QMenu") || w->windowType() == Qt::ToolTip)
                continue;
            Log(QStringLiteral("  closes window %1 (%2)").arg(w->objectName(), w->metaObject()->className()));
            CheckTitle(w);
            Shot(w, QStringLiteral("open"));
            Close(w);
        }
        ListChartPopup(main);
        auto* views = main->findChild<QStackedWidget*>(QStringLiteral("_Views"));
        if (views && views->currentWidget() && views->currentWidget()->objectName() != QLatin1String("NavigatorPanel")) {
            Log(QStringLiteral("  preview %1 shown, back to the navigator").arg(views->currentWidget()->objectName()));
            CheckPreviewToolBar(views->currentWidget());
            CheckPagePreviewTexts(views->currentWidget());
            Shot(main, QStringLiteral("preview"));
            if (QAction* nav = main->findChild<QAction*>(QStringLiteral("Navigator1")))
                QTimer::singleShot(0, nav, &QAction::trigger);
        }
    }

    void RunNext()
    {
        if (m_current >= m_commands.size() && !m_fileCommandsAdded && Main()) {
            m_fileCommandsAdded = true;
            AddFileCommands();
        }
        if (m_current >= m_commands.size()) {
            Log(QStringLiteral("walk: %1 commands walked, %2 failures").arg(m_commands.size()).arg(m_failures));
            m_phase = Phase::Quit;
            m_phaseClock.start();
            QAction* exit = Main() ? Main()->findChild<QAction*>(QStringLiteral("DateiBeenden")) : nullptr;
            if (!exit) {
                Fail(QStringLiteral("no File > Exit"));
                QApplication::exit(3);
                return;
            }
            Log(QStringLiteral("walk: File > Exit"));
            QTimer::singleShot(0, exit, &QAction::trigger);
            return;
        }
        CheckTitle(Main());
        Command& c = m_commands[m_current];
        m_accepts = 0;
        m_acceptedWindows.clear();
        m_modal = nullptr;
        // A menu made anew each time it opens: its item as it is now.
        if (c.menu && c.menu->property("wzkFillsWhenShown").toBool()) {
            emit c.menu->aboutToShow();
            c.action = nullptr;
            for (QAction* a : c.menu->actions())
                if (a->objectName() == c.name)
                    c.action = a;
        }
        if (!c.run && (!c.action || !c.action->isEnabled())) {
            Log(QStringLiteral("walk: %1 is %2").arg(c.name, c.action ? QStringLiteral("disabled") : QStringLiteral("gone")));
            ++m_current;
            RunNext();
            return;
        }
        Log(QStringLiteral("walk: runs %1 \"%2\"").arg(c.name, c.text));
        m_phase = Phase::Settle;
        m_phaseClock.start();
        m_waitReports = 0;
        m_quiet.invalidate();
        m_inCommand = true;
        m_answeredOpen = false;
        QPointer<QAction> action = c.action;
        std::function<void()> run = c.run;
        QTimer::singleShot(0, this, [this, action, run] {
            if (run)
                run();
            else if (action)
                action->trigger();
            m_inCommand = false;
        });
    }

    // ---- the file commands ----------------------------------------------------------------

    // An action of the main window by name, menus that are made when they
    // open made first.
    QAction* FindAction(const QString& name) const
    {
        QMainWindow* main = Main();
        if (!main)
            return nullptr;
        for (QMenu* menu : main->findChildren<QMenu*>())
            if (menu->property("wzkFillsWhenShown").toBool() || menu->objectName() == QLatin1String("Datei"))
                emit menu->aboutToShow();
        for (QAction* a : main->findChildren<QAction*>())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
    // A step that triggers the action of that name when it runs.
    Command Step(const QString& name, const QString& text)
    {
        Command c;
        c.name = name;
        c.text = text;
        c.run = [this, name] {
            QAction* a = FindAction(name);
            if (!a || !a->isEnabled()) {
                Fail(QStringLiteral("%1 is %2").arg(name, a ? QStringLiteral("disabled") : QStringLiteral("missing")));
                return;
            }
            a->trigger();
        };
        return c;
    }

    // What the main window shows of the data: the person count and the
    // navigator's centre person.
    QString Shown() const
    {
        QMainWindow* main = Main();
        if (!main)
            return QString();
        const QLabel* count = nullptr;
        for (const QLabel* label : main->findChildren<QLabel*>(QStringLiteral("_StatusPanel0")))
            if (label->isVisible())
                count = label;
        const QWidget* centre = main->findChild<QWidget*>(QStringLiteral("_Person1"));
        return main->windowTitle() + QStringLiteral(" / ") + (count ? count->text() : QString()) + QStringLiteral(" / ")
               + (centre && centre->isVisible() ? centre->accessibleName() : QString());
    }

    // The navigator shows a person of the data just opened.
    void CheckNavigator(const QString& after)
    {
        QMainWindow* main = Main();
        auto* views = main ? main->findChild<QStackedWidget*>(QStringLiteral("_Views")) : nullptr;
        const QWidget* centre = main ? main->findChild<QWidget*>(QStringLiteral("_Person1")) : nullptr;
        if (!views || !views->currentWidget() || views->currentWidget()->objectName() != QLatin1String("NavigatorPanel"))
            Fail(QStringLiteral("after %1 the navigator is not shown").arg(after));
        else if (!centre || !centre->isVisible() || centre->accessibleName().trimmed().isEmpty())
            Fail(QStringLiteral("after %1 the navigator shows no person").arg(after));
        else
            Log(QStringLiteral("  navigator after %1: %2").arg(after, Shown()));
        Shot(main, QStringLiteral("navigator"));
    }

    // The navigator, a list preview, a chart and the person editor on the
    // data a file command left.
    void AddFollowUps(const QString& after)
    {
        Command nav;
        nav.name = QStringLiteral("_CheckNavigator");
        nav.text = QStringLiteral("navigator after ") + after;
        nav.run = [this, after] { CheckNavigator(after); };
        m_commands.append(nav);
        Command list = Step(QStringLiteral("_ListMenu0"), QStringLiteral("a list preview after ") + after);
        list.output = true;
        m_commands.append(list);
        Command chart = Step(QStringLiteral("ChartKind0"), QStringLiteral("a chart after ") + after);
        chart.output = true;
        m_commands.append(chart);
        Command editor;
        editor.name = QStringLiteral("_EditPerson");
        editor.text = QStringLiteral("the person editor after ") + after;
        editor.run = [this, after] {
            QMainWindow* main = Main();
            auto* edit = main ? main->findChild<QToolButton*>(QStringLiteral("Edit")) : nullptr;
            if (!edit || !edit->isVisible() || !edit->isEnabled()) {
                Fail(QStringLiteral("after %1 the person editor cannot be opened").arg(after));
                return;
            }
            edit->click();
        };
        m_commands.append(editor);
    }

    void AddFileCommands()
    {
        const QString second = qEnvironmentVariable("WZK_WALK_SECOND");
        if (second.isEmpty())
            return;
        QDir().mkpath(m_outFolder);
        const QString saved = m_outFolder + QStringLiteral("/walk-file.wzk");
        const QString last = m_outFolder + QStringLiteral("/walk-last.wzk");
        Log(QStringLiteral("walk: the file commands"));

        Command saveAs = Step(QStringLiteral("Ahnendatei2"), QStringLiteral("File > Save as > family file"));
        saveAs.saveAnswer = saved;
        m_commands.append(saveAs);

        Command open = Step(QStringLiteral("Ahnendatei1"), QStringLiteral("File > Open > family file"));
        open.openAnswer = saved;
        m_commands.append(open);
        AddFollowUps(QStringLiteral("opening the saved family file"));

        Command gedcom = Step(QStringLiteral("GEDCOMDatei1"), QStringLiteral("File > Open > GEDCOM file"));
        gedcom.openAnswer = second;
        m_commands.append(gedcom);
        AddFollowUps(QStringLiteral("opening another GEDCOM file"));

        Command fresh = Step(QStringLiteral("DateiNeu"), QStringLiteral("File > New"));
        fresh.output = true;
        fresh.typesNames = true;
        m_commands.append(fresh);
        AddFollowUps(QStringLiteral("File > New"));

        Command recent;
        recent.name = QStringLiteral("_MRUItem");
        recent.text = QStringLiteral("File > the saved family file among the recent files");
        recent.run = [this, saved] {
            QAction* item = nullptr;
            for (int i = 0; i < 10 && !item; ++i)
                if (QAction* a = FindAction(QStringLiteral("_MRUItem%1").arg(i)); a && a->text().contains(QFileInfo(saved).fileName()))
                    item = a;
            if (!item) {
                Fail(QStringLiteral("the saved family file is not among the recent files"));
                return;
            }
            item->trigger();
        };
        m_commands.append(recent);
        AddFollowUps(QStringLiteral("opening a recent file"));

        // At the end the data is saved and read again: it shows as before.
        Command saveLast = Step(QStringLiteral("Ahnendatei2"), QStringLiteral("File > Save as > family file, last"));
        saveLast.saveAnswer = last;
        saveLast.settled = [this] { m_shownBeforeSave = Shown(); };
        m_commands.append(saveLast);
        Command reopen = Step(QStringLiteral("Ahnendatei1"), QStringLiteral("File > Open > the family file saved last"));
        reopen.openAnswer = last;
        reopen.settled = [this] {
            const QString now = Shown();
            if (now != m_shownBeforeSave)
                Fail(QStringLiteral("the file saved and opened again shows \"%1\", before it was saved \"%2\"").arg(now, m_shownBeforeSave));
            else
                Log(QStringLiteral("  read again as saved: %1").arg(now));
        };
        m_commands.append(reopen);
        AddFollowUps(QStringLiteral("opening the family file saved last"));
    }

    // The modal window on top.  Qt may not name it (a web view inside
    // makes a window of its own): then the visible modal window that is
    // active, or else the last one.
    static QWidget* ModalWindow()
    {
        if (QWidget* w = QApplication::activeModalWidget())
            return w;
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowModality() == Qt::NonModal)
                continue;
            if (w == QApplication::activeWindow())
                return w;
            found = w;
        }
        return found;
    }

    void Tick()
    {
        if (m_busy)
            return;
        m_busy = true;
        Step();
        m_busy = false;
    }

    void Step()
    {
        QMainWindow* main = Main();
        QWidget* modal = ModalWindow();
        if (modal && modal->isVisible()) {
            HandleModal(modal);
            m_quiet.invalidate();
            if (m_phase == Phase::Settle && m_phaseClock.elapsed() > 240000) {
                Fail(QStringLiteral("%1 did not end within 4 minutes").arg(m_commands[m_current].name));
                Close(modal);
            }
            return;
        }
        m_modal = nullptr;
        switch (m_phase) {
        case Phase::WaitForFile: {
            if (!main) {
                if (m_clock.elapsed() > 120000) {
                    Fail(QStringLiteral("no main window after 2 minutes"));
                    QApplication::exit(3);
                }
                return;
            }
            // The person count shows once the file is read.
            const QLabel* count = main->findChild<QLabel*>(QStringLiteral("_StatusPanel0"));
            static const QRegularExpression digits(QStringLiteral("[1-9]"));
            if (!count || !digits.match(count->text()).hasMatch() || main->windowTitle().contains(u'[') == false)
                return;
            if (!m_quiet.isValid()) {
                m_quiet.start();
                return;
            }
            if (m_quiet.elapsed() < 2000)
                return;
            Log(QStringLiteral("walk: file open: %1, %2").arg(main->windowTitle(), count->text()));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != main && w->isVisible() && !w->inherits("QMenu")) {
                    Log(QStringLiteral("  closes start window %1").arg(w->objectName()));
                    Close(w);
                }
            Shot(main, QStringLiteral("navigator"));
            Collect(main);
            m_current = 0;
            RunNext();
            return;
        }
        case Phase::Settle: {
            if (m_inCommand) {
                // A command that runs on without a window to answer.
                if (m_phaseClock.elapsed() > 20000 * (m_waitReports + 1)) {
                    ++m_waitReports;
                    QStringList shown;
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible())
                            shown << QStringLiteral("%1 (%2%3)").arg(w->objectName(), w->metaObject()->className(),
                                                                     w->isModal() ? QStringLiteral(", modal") : QString());
                    Log(QStringLiteral("  still running; modal: %1; shown: %2")
                            .arg(modal ? modal->objectName() + (modal->isVisible() ? QString() : QStringLiteral(" (hidden)")) : QStringLiteral("none"),
                                 shown.join(QStringLiteral(", "))));
                }
                if (m_phaseClock.elapsed() > 240000) {
                    Fail(QStringLiteral("%1 did not end within 4 minutes").arg(CurrentName()));
                    m_phaseClock.start();
                }
                return;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && IsProgress(w)) {
                    m_quiet.invalidate();
                    return;
                }
            if (!m_quiet.isValid()) {
                m_quiet.start();
                return;
            }
            if (m_quiet.elapsed() < 800)
                return;
            if (m_commands[m_current].settled)
                m_commands[m_current].settled();
            if (main)
                BackToNavigator(main);
            ++m_current;
            RunNext();
            return;
        }
        case Phase::Quit:
            if (m_phaseClock.elapsed() > 60000) {
                Fail(QStringLiteral("the program did not end after File > Exit"));
                QApplication::exit(3);
            }
            return;
        case Phase::Run:
            return;
        }
    }

    // ---- what a person reads ----------------------------------------------------

    // The title the window manager shows (_NET_WM_NAME), as read from the X
    // server; empty when it cannot be read.
    static QString ShownTitle(QWidget* w)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        QWindow* window = w->windowHandle();
        if (!x11 || !window)
            return {};
        xcb_connection_t* c = x11->connection();
        const auto atom = [c](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
            const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(r);
            return a;
        };
        static const xcb_atom_t netName = atom("_NET_WM_NAME");
        static const xcb_atom_t utf8 = atom("UTF8_STRING");
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, xcb_window_t(window->winId()), netName, utf8, 0, 1024), nullptr);
        QString title;
        if (r) {
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
            free(r);
        }
        return title;
    }
    // A title names the program once at most ("... [royal92.ged] — Wurzelkorb"
    // names it twice).
    void CheckTitle(QWidget* w)
    {
        if (!w || !w->isVisible())
            return;
        const QString shown = ShownTitle(w);
        const QString key = w->objectName() + u'\n' + shown;
        if (shown.isEmpty() || m_titlesSeen.contains(key))
            return;
        m_titlesSeen.insert(key);
        Log(QStringLiteral("  title \"%1\"").arg(shown));
        if (shown.count(QStringLiteral("Wurzelkorb")) > 1)
            Fail(QStringLiteral("the title of %1 names the program twice: \"%2\"").arg(w->objectName(), shown));
    }

    // A preview's tool bar shows words: no button whose text or hint is its
    // own name, the key the language file did not translate.
    void CheckPreviewToolBar(QWidget* view)
    {
        for (QToolButton* b : view->findChildren<QToolButton*>()) {
            const QString name = b->objectName();
            if (name.isEmpty() || !b->isVisibleTo(view))
                continue;
            const QString text = b->text().remove(u'&');
            if (text == name || b->toolTip() == name || b->toolTip() == name + QStringLiteral(".Hint"))
                Fail(QStringLiteral("%1 shows its key on the tool bar of %2: \"%3\" / \"%4\"")
                         .arg(name, view->objectName(), b->text(), b->toolTip()));
        }
    }

    // The navigator's printed page is a picture: the page preview reads no
    // text on it, above all not the title of the document shown before.
    void CheckPagePreviewTexts(QWidget* view)
    {
        auto* page = view->findChild<QAbstractScrollArea*>(QStringLiteral("PagePrinter"));
        if (!page || !page->isVisibleTo(view))
            return;
        const QString texts = page->accessibleDescription();
        if (CurrentName() == QLatin1String("Navigatordrucken1")) {
            if (!m_lastPageTitle.isEmpty())
                Log(QStringLiteral("  navigator page after \"%1\"").arg(m_lastPageTitle));
            if (!texts.isEmpty())
                Fail(QStringLiteral("the navigator's page carries texts: \"%1\"").arg(texts.left(200)));
        } else if (!texts.isEmpty()) {
            // For the log: the first line that is a word (the header, mostly).
            for (const QString& line : texts.split(u'\n'))
                if (line.trimmed().size() >= 3) {
                    m_lastPageTitle = line.trimmed();
                    break;
                }
        }
    }

    // The navigator is printed once more at the end, after every document.
    void PrintNavigatorAgainAtTheEnd()
    {
        for (const Command& c : std::as_const(m_commands))
            if (c.name == QLatin1String("Navigatordrucken1")) {
                m_commands.append(c);
                return;
            }
    }

    QSet<QString> m_titlesSeen;
    bool m_modalTitleChecked = false;
    QString m_lastPageTitle;

    QFile m_log;
    QTimer m_timer;
    QElapsedTimer m_clock, m_phaseClock, m_quiet, m_modalSince, m_actClock;
    QPointer<QWidget> m_lastActed;
    QList<Expectation> m_expected;
    QRegularExpression m_only;
    QString m_outFolder, m_shots;
    QList<Command> m_commands;
    qsizetype m_current = 0;
    Phase m_phase = Phase::WaitForFile;
    QPointer<QWidget> m_modal;
    QHash<QWidget*, int> m_acceptedWindows;
    int m_accepts = 0;
    int m_tab = 0;
    int m_closeTries = 0;
    int m_waitReports = 0;
    bool m_confirmedShowing = false;
    bool m_shotTaken = false;
    int m_saved = 0;
    int m_failures = 0;
    bool m_fileCommandsAdded = false;
    bool m_answeredOpen = false;
    QString m_shownBeforeSave;
    bool m_inCommand = false;
    bool m_busy = false;
};

}  // namespace

class WalkPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "walk.json")
public:
    QObject* create(const QString& name, const QString&) override
    {
        return name.compare(QLatin1String("wzkwalk"), Qt::CaseInsensitive) == 0 ? new Walker : nullptr;
    }
};

#include "WalkPlugin.moc"
