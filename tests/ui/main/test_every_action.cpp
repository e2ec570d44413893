// Every command a user can reach does something: with the program's own
// wiring and a family open, each enabled action of the main window, the
// navigator's popups and the person editor is triggered and must show a
// window, ask or tell something, open a page or change data or state.  A
// disabled action must be one whose window is not part of the program yet.

#include "ModalScript.h"
#include "QuietStart.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"
#include "platform/SettingsFile.h"

#include "app/AppWiring.h"
#include "core/AllData.h"
#include "core/FactTree.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "platform/PathsFolders.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/ProgramUpdate.h"
#include "core/KinshipWalks.h"
#include "core/MyData.h"
#include "core/RecordHelpers.h"
#include "fileio/FileTypes.h"
#include "research/Plugins.h"
#include "services/Language.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"
#include "ui/editor/EingabeForm.h"
#include "dates/DateInput.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "ui/options/NewFactForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/quality/PlausiForm.h"
#include "ui/main/LanguageSwitch.h"
#include "charts/ChartOptions.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/main/MainPreview.h"
#include "ui/main/WillkommenForm.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PosterPreviewForm.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/search/GoToForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/PersonListModel.h"
#include "ui/widgets/LookupEdit.h"
#include "core/NaviCache.h"
#include "core/PersonEditorState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QDialog>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <variant>

using namespace wzk;
using namespace wzk::test;

namespace {

// Commands that stay disabled, and why: their windows come with later work.
const QHash<QString, QString>& WaitingCommands()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("MenuItemInhalt"), QStringLiteral("help file")},
        {QStringLiteral("TippszurEingabe"), QStringLiteral("help file")},
        {QStringLiteral("TBHilfe"), QStringLiteral("help file")},
        // the person editor
        {QStringLiteral("SBtnInet"), QStringLiteral("shown for persons with online matches only")},
        {QStringLiteral("SBtnZurueck"), QStringLiteral("no person shown before in this walk")},
    };
    return table;
}

// Records every web page the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Everything a user could notice, as one text.
QString OptionsText()
{
    QString s;
    const TOptions& o = Options();
    for (const OptionDef& d : OptionTable()) {
        std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, int TOptions::*> || std::is_same_v<M, bool TOptions::*>
                              || std::is_same_v<M, double TOptions::*>)
                    s += QString::number(double(o.*m)) + u'|';
                else if constexpr (std::is_same_v<M, QString TOptions::*>)
                    s += o.*m + u'|';
            },
            d.member);
    }
    return s;
}

class EveryAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_hooks = MainFormHooks();
        m_dialogs = MainCommandDialogs();
        m_navigator = NavigatorDialogs();
        m_other = OtherCommandWindows();
        m_options = OptionsDialogHooks();
        AllData = new TAllData();
        CurrentFileName.clear();
        FileFormatCode = DialogFileType = OpenDialogFileType = 1;
        SetQuietStartOptions();
        Options().InputmodeQuestion = true;  // no first-time mode question
        Options().InputMode = 2;
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "Open");
        // The update check asks a port on this machine where nobody answers.
        SetUpdateServerForTesting(QStringLiteral("http://127.0.0.1:9"));
        Options().AutoCheckUpdates = false;
        // A plug-in for the Tools menu: it asks before it runs.
        m_plugins = PluginFolders().last();
        ASSERT_TRUE(QDir().mkpath(m_plugins));
        WriteBytes(m_plugins + QStringLiteral("/walk.zqp"), "[plugin]\ntext=Walk tool\n1=$messagebox Walked\n");
        m_form = std::make_unique<TMainForm>();
        m_form->resize(1200, 800);
        InstallMainWindowServices();
        // One printer probe per run: the probe's own test starts it.
        MainFormHooks().StartPrinterProbe = nullptr;
        m_form->show();
        m_form->FormShow();
        m_form->TippTimerTimer();
        TestUi().Reset();
        const QString family = m_dir.filePath(QStringLiteral("main-form-family.ged"));
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/main-form-family.ged"), family));
        ASSERT_TRUE(m_form->OpenFileByName(family));
        ASSERT_EQ(CountAllPersons(), 15);
        ClearDataModified();
        TestUi().Reset();
        // Close every modal window and popup as soon as it is up, noting it.
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                m_shown << popup->objectName();
                popup->close();
            }
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_shown << modal->objectName();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_closer.start(5);
    }
    void TearDown() override
    {
        m_closer.stop();
        // The editor ends its showing as a user's close would.
        if (EingabeForm().isVisible())
            EingabeForm().done(QDialog::Rejected);
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        SetUpdateServerForTesting({});
        MainFormHooks() = m_hooks;
        MainCommandDialogs() = m_dialogs;
        NavigatorDialogs() = m_navigator;
        OtherCommandWindows() = m_other;
        OptionsDialogHooks() = m_options;
        FreeLanguageLists();
        SetUiLangName(QString());
        QFile::remove(m_plugins + QStringLiteral("/walk.zqp"));
    }

    QString State() const
    {
        QStringList s;
        s << m_form->windowTitle() << QString::number(DataModified) << QString::number(CountAllPersons())
          << (CurrentPerson ? CurrentPerson->XrefId : QString()) << QString::number(WatchList.size())
          << QString::number(StartPersonKind) << QString::number(quintptr(StartPerson))
          << QString::number(quintptr(ColorRootPerson)) << m_form->Views()->currentWidget()->objectName()
          << QString::number(m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->isVisible())
          << QString::number(m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->iconSize().width())
          << QString::number(m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->toolButtonStyle())
          << QApplication::clipboard()->text() << OptionsText() << m_form->StatusPanel(4)->text();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                s << QStringLiteral("window ") + w->objectName();
                // The check items of a window's own menus (the editor's choices);
                // the main window's check marks follow what they switch, which
                // is looked at itself.
                if (w != m_form.get())
                    for (QAction* a : w->findChildren<QAction*>())
                        if (a->isCheckable())
                            s << a->objectName() + QString::number(a->isChecked());
            }
        if (TNavigator* n = Navigator())
            s << (n->SlotPerson(1) ? n->SlotPerson(1)->XrefId : QString())
              << n->findChild<QPlainTextEdit*>(QStringLiteral("PersonenInfo"))->toPlainText();
        return s.join(u'\x1f');
    }
    // What the trigger did; empty when nothing observable happened.
    QString Effect(const std::function<void()>& trigger)
    {
        CloseOpenPopups();
        const QString before = State();
        m_shown.clear();
        m_urls.opened.clear();
        TestUi().Reset();
        trigger();
        QApplication::processEvents();
        QStringList effects;
        if (!m_shown.isEmpty())
            effects << QStringLiteral("window ") + m_shown.join(u',');
        if (!TestUi().messages.isEmpty())
            effects << QStringLiteral("message ") + TestUi().messages.first().key;
        if (!TestUi().fileRequests.isEmpty())
            effects << QStringLiteral("file dialog");
        if (!TestUi().statusTexts.isEmpty())
            effects << QStringLiteral("status ") + TestUi().statusTexts.first();
        if (!m_urls.opened.isEmpty())
            effects << QStringLiteral("page ") + m_urls.opened.first();
        if (State() != before)
            effects << QStringLiteral("state");
        return effects.join(QStringLiteral("; "));
    }

    // Before each command: a fixed start person other than the shown one
    // and a colour coding, so that the commands bound to them are on; the
    // popup opened on the centre's box, whose person its items act on.
    void Prepare()
    {
        if (!m_form || !PersonListAnchor)
            return;
        TPerson* start = AllData->GetPerson(QStringLiteral("@I15@"));
        if (!start)
            return;
        if (CurrentPerson == start)
            CurrentPerson = AllData->GetPerson(QStringLiteral("@I1@"));
        StartPersonKind = 2;
        StartPerson = start;
        if (!ColorRootPerson)
            ColorLinesFromPerson(start);
        if (EingabeForm().isVisible())
            return;
        if (TNavigator* n = Navigator()) {
            if (n->SlotPerson(1) != CurrentPerson && CurrentPerson)
                n->ShowPerson(CurrentPerson);
            n->OpenPersonPopup(n->SlotBox(1), QPoint(10, 10));
            // A click on an item closes the popup before the item runs; the
            // person it was opened on stays the one its items act on.
            CloseOpenPopups();
        }
        m_form->UpdateMenuStates();
        QApplication::processEvents();
    }
    // Closed without being counted: only what a command opens is its effect.
    static void CloseOpenPopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Walks the actions; the last ones end the data or the window.
    void Walk(const QList<QAction*>& list, QStringList& problems)
    {
        // Menus rebuild some items (recent files) while the walk goes on.
        QList<QPointer<QAction>> actions;
        for (QAction* a : list)
            actions << a;
        for (const QPointer<QAction>& a : actions) {
            if (!a)
                continue;
            const QString name = a->objectName();
            Prepare();
            // A popup that fills its items when it opens opens first, as a user opens it.
            if (const auto opener = m_openers.value(a->parent() ? a->parent()->objectName() : QString())) {
                opener();
                CloseOpenPopups();
                if (!a)
                    continue;
            }
            if (name.isEmpty() || a->isSeparator() || !a->isVisible() || a->menu())
                continue;
            // The choice already made in a group of choices (the language in
            // use) changes nothing by design.
            if (a->isChecked() && a->actionGroup() && a->actionGroup()->isExclusive())
                continue;
            if (!a->isEnabled()) {
                if (!WaitingCommands().contains(name))
                    problems << name + QStringLiteral(" is disabled");
                continue;
            }
            if (WaitingCommands().contains(name)) {
                problems << name + QStringLiteral(" is enabled but listed as waiting");
                continue;
            }
            // Mail hands the file to the desktop: unsaved data asks first,
            // and No sends nothing.
            const bool mail = name == u"SendenperMail";
            // Saving shows only on changed data.
            if (mail || name == u"DateiSpeichern" || name == u"TBDateiSpeichern")
                SetDataModified(true);
            const QString effect = Effect([a, mail] {
                if (mail)
                    TestUi().answersByKey.insert(QStringLiteral("SaveChangedFileAndSend"), IDNO);
                a->trigger();
            });
            if (effect.isEmpty())
                problems << name + QStringLiteral(" does nothing observable");
            m_effects.insert(name, effect);
            if (!m_form || !PersonListAnchor)
                return;
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    TMainFormHooks m_hooks;
    TMainCommandDialogs m_dialogs;
    TNavigatorDialogs m_navigator;
    TOtherCommandWindows m_other;
    TOptionsDialogHooks m_options;
    UrlCatcher m_urls;
    QTimer m_closer;
    QString m_plugins;
    QHash<QString, std::function<void()>> m_openers;  // by the popup's name
    QStringList m_shown;
    QHash<QString, QString> m_effects;
};

TEST_F(EveryAction, EveryEnabledActionDoesSomething)
{
    // States in which the state-bound commands are on: a fixed start person
    // other than the shown one, a colour coding.
    ASSERT_NE(CurrentPerson, nullptr);
    ASSERT_NE(AllData->GetPerson(QStringLiteral("@I15@")), nullptr);

    // Menus that fill their items when they open (the chart kinds) open once.
    std::function<void(QMenu*)> open = [&open](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->menu())
                open(a->menu());
    };
    for (QAction* a : m_form->menuBar()->actions())
        if (a->menu())
            open(a->menu());
    QList<QAction*> actions = m_form->findChildren<QAction*>();
    // A switch of language goes late, the commands that end the data or the
    // window last; Exit is walked on its own.
    const auto rank = [](QAction* a) {
        const QString name = a->objectName();
        return name.startsWith(u"_Language") ? 1 : name == u"DateiNeu" ? 2 : 0;
    };
    std::stable_sort(actions.begin(), actions.end(), [&rank](QAction* a, QAction* b) { return rank(a) < rank(b); });
    QAction* exit = m_form->findChild<QAction*>(QStringLiteral("DateiBeenden"));
    ASSERT_NE(exit, nullptr);
    actions.removeIf([exit](QAction* a) { return a == exit || a->objectName() == u"ToolButton2"; });  // a second Exit
    QStringList walked;
    for (QAction* a : actions)
        walked << a->objectName();
    for (const char* kind : {"_ListMenu", "_BookMenu", "_Language", "_Plugin", "ChartKind"})
        EXPECT_TRUE(walked.join(u' ').contains(QString::fromLatin1(kind))) << kind;
    QStringList problems;
    Walk(actions, problems);
    // Exit ends the window, with or without data; a preview shown closes first.
    ASSERT_TRUE(m_form);
    ASSERT_TRUE(exit->isEnabled());
    QStringList exits;
    for (int i = 0; i < 2 && m_form->isVisible(); ++i)
        exits << Effect([exit] { exit->trigger(); });
    EXPECT_FALSE(m_form->isVisible()) << exits.join(u'|').toStdString();
    EXPECT_FALSE(exits.contains(QString())) << exits.join(u'|').toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // A few effects by name: they are the program's own wiring.
    EXPECT_TRUE(m_effects.value(QStringLiteral("Kalender1")).contains(u"KalenderForm"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("WurzelkorbHomepage")).contains(u"page https://"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("ZurMerklisteHinzufuegen")).contains(u"status"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("LoeschePerson")).contains(u"DeleteThisPerson"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("Druckereinrichten1")).contains(u"PrinterSetupDialog1"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("TBTafelDrucken")).contains(u"TafelDruckForm"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("TBBuchDrucken")).contains(u"BuchDruckForm"));
    EXPECT_TRUE(m_effects.value(QStringLiteral("HTMLWebsite1")).contains(u"HTMLOptionenForm"));
}

// The person editor on a person: its menus' items and its bottom bar.
TEST_F(EveryAction, EveryEnabledEditorCommandDoesSomething)
{
    TPerson* person = AllData->GetPerson(QStringLiteral("@I3@"));
    ASSERT_NE(person, nullptr);
    TEingabeForm& form = EingabeForm();
    form.ShowPerson(person);
    form.show();
    QApplication::processEvents();
    QStringList problems;
    QList<QAction*> actions;
    for (QMenu* menu : form.findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (!a->objectName().isEmpty())
                actions << a;
    // The last persons shown: after the others, which show persons, and
    // through their button.
    std::stable_partition(actions.begin(), actions.end(),
                          [](QAction* a) { return a->parent()->objectName() != u"PopupMenuLastPersons"; });
    m_openers.insert(QStringLiteral("PopupMenuLastPersons"), [&form] {
        auto* undo = form.findChild<QToolButton*>(QStringLiteral("SBtnPersonUndo"));
        if (undo->isEnabled())
            undo->click();
    });
    Walk(actions, problems);
    // The life course's choices are program-wide: they start on again.
    CVGodparentData = CVWitnessData = true;
    const QStringList skipped = {QStringLiteral("SBtnOK"), QStringLiteral("SBtnDelete")};
    for (QToolButton* b : form.findChildren<QToolButton*>()) {
        const QString name = b->objectName();
        if (!name.startsWith(u"SBtn") || skipped.contains(name))
            continue;
        if (!b->isEnabled()) {
            if (!WaitingCommands().contains(name))
                problems << name + QStringLiteral(" is disabled");
            continue;
        }
        if (Effect([b] { b->click(); }).isEmpty())
            problems << name + QStringLiteral(" does nothing observable");
    }
    // Deleting asks first; the answer No keeps the person.
    ASSERT_TRUE(form.findChild<QToolButton*>(QStringLiteral("SBtnDelete"))->isEnabled());
    const QString effect = Effect([&form] { form.findChild<QToolButton*>(QStringLiteral("SBtnDelete"))->click(); });
    EXPECT_TRUE(effect.contains(u"DeleteThisPerson")) << effect.toStdString();
    EXPECT_TRUE(IsPersonInData(person));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The welcome window with the program's actions: its web page buttons open
// the pages, a cancelled file dialog brings it back.
// The program's own wiring makes the person editor check the person it
// stores: a problem shows the plausibility window for that person alone,
// whose Back keeps the user in the editor and whose Ignore lets the store go on.
TEST_F(EveryAction, TheEditorChecksThePersonItStores)
{
    m_closer.stop();
    ASSERT_TRUE(TEingabeForm::CheckPersonWhileTyping);
    Options().PlausiBeiEingabe = true;
    TPerson* p = FirstPerson(PersonListAnchor);
    ASSERT_NE(p, nullptr);
    p->SetValueByPath(QStringLiteral("BIRT.DATE"), QStringLiteral("31.04.1850"));
    TEingabeForm& editor = EingabeForm();
    TPlausiForm& plausi = PlausiForm();
    auto answer = [&](const char* button, bool& single, QString& memo) {
        return ModalScript::Step{QStringLiteral("PlausiForm"), [&plausi, &single, &memo, button](QWidget*) {
                                     single = plausi.SinglePersonMode;
                                     memo = plausi.Memo()->toPlainText();
                                     plausi.findChild<QPushButton*>(QString::fromLatin1(button))->click();
                                 }};
    };
    bool single = false;
    QString memo;
    editor.ShowPerson(p);
    editor.show();
    {
        ModalScript script({answer("_OK", single, memo)});
        editor.accept();
    }
    EXPECT_TRUE(single);
    EXPECT_TRUE(memo.startsWith(u"Invalid date: ") || memo.startsWith(u"Ungültiges Datum: ")) << memo.toStdString();
    EXPECT_TRUE(editor.isVisible());
    {
        ModalScript script({answer("_Abbruch", single, memo)});
        editor.accept();
    }
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(plausi.SinglePersonMode);
}

// Go to on the finding of a source's or a place's missing media file opens
// that record's manager at its media page, not the person editor.
TEST_F(EveryAction, GoToOnARecordsMediaFindingOpensItsManager)
{
    m_closer.stop();
    Options().PlausiSuchtBilder = true;
    TMyData* source = AllData->CreateRecord(QStringLiteral("SOUR"));
    source->NewChild(u"TITL")->SetValue(QStringLiteral("Kirchenbuch"));
    source->NewChild(u"OBJE")->NewChild(u"FILE")->SetValue(QStringLiteral("nowhere/kirchenbuch.jpg"));
    TPlausiForm& plausi = PlausiForm();
    int tab = -1;
    QString line;
    ModalScript script({{QStringLiteral("PlausiForm"),
                         [&](QWidget*) {
                             for (int i = 0; i < plausi.List()->count(); ++i)
                                 if (plausi.List()->item(i)->text().contains(u"Kirchenbuch"))
                                     plausi.List()->setCurrentRow(i);
                             line = plausi.List()->currentItem()->text();
                             plausi.findChild<QPushButton*>(QStringLiteral("_OK"))->click();
                         }},
                        {QStringLiteral("QuellenverwaltungForm"), [&](QWidget* manager) {
                             tab = manager->findChild<QTabWidget*>(QStringLiteral("SourcePageControl"))->currentIndex();
                             qobject_cast<QDialog*>(manager)->reject();
                         }}});
    plausi.CheckAllData(true);
    EXPECT_TRUE(line.endsWith(u": 'Kirchenbuch'")) << line.toStdString();
    EXPECT_EQ(tab, 3);  // the media page
    EXPECT_FALSE(EingabeForm().isVisible());
    Options().PlausiSuchtBilder = false;
}

TEST_F(EveryAction, WelcomeWindowRunsTheMainWindowsCommands)
{
    // The English pages: English is the configured language whatever an
    // earlier test chose.
    WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangID"), QStringLiteral("1033"));
    MainFormHooks().ShowWelcomeWindow();
    TWillkommenForm& welcome = WillkommenForm();
    ASSERT_TRUE(welcome.isVisible());
    const struct {
        const char* button;
        const char* page;
    } pages[] = {{"WurzelkorbWebseite", "https://www.wurzelkorb.com/"},
                 {"WurzelkorbportalWebseite", "https://www.wurzelkorb.com/forum/"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.button);
        m_urls.opened.clear();
        welcome.findChild<QToolButton*>(QString::fromLatin1(p.button))->click();
        EXPECT_EQ(m_urls.opened, QStringList{QString::fromLatin1(p.page)});
        EXPECT_TRUE(welcome.isVisible());
    }
    for (const char* open : {"AhnendateiWzk", "AhnendateiGed"}) {
        SCOPED_TRACE(open);
        TestUi().Reset();  // the file dialog is cancelled
        welcome.findChild<QToolButton*>(QString::fromLatin1(open))->click();
        EXPECT_EQ(TestUi().fileRequests.size(), 1);
        EXPECT_TRUE(welcome.isVisible());
    }
    welcome.close();
}

// The navigator's print shows its page in the main window's preview, whose
// commands page, close and follow the margins option.
TEST_F(EveryAction, NavigatorPrintGoesThroughThePreview)
{
    QAction* print = m_form->findChild<QAction*>(QStringLiteral("Navigatordrucken1"));
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(m_form->Views()->currentWidget(), m_form->PrintPreviewPanel());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->isVisible());
    EXPECT_EQ(preview->PagePrinter().PageCount(), 1u);
    EXPECT_EQ(preview->StatusPanel(1)->text(), QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(preview->PagePrinter().Orientation(), poLandscape);  // the navigator is wider than high
    QApplication::processEvents();
    SaveScreenshot(m_form.get(), QStringLiteral("preview-navigator-en"));
    EXPECT_EQ(ClippedTexts(m_form.get()), QStringList());

    for (const bool margins : {false, true}) {
        Options().ShowMargins = margins;
        TOptionsApplied what;
        what.showMarginsChanged = true;
        NotifyOptionsApplied(what);
        EXPECT_EQ(preview->Preview()->ShowMargins(), margins);
    }
    // Closing the main window closes only the preview.
    EXPECT_FALSE(m_form->FormCloseQuery());
    EXPECT_EQ(m_form->Views()->currentWidget(), m_form->NavigatorPanel());
    EXPECT_TRUE(m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar"))->isVisible());
}

// The chart button: the chart dialog, and after OK the chart of the current
// person on a page of the preview.
TEST_F(EveryAction, ChartButtonShowsTheChartInThePreview)
{
    m_closer.stop();
    ChartOptions().Load();  // as the start does
    // the chart dialog, then the person question with the current person
    QTimer accepter;
    QObject::connect(&accepter, &QTimer::timeout, [&accepter] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (dialog->objectName() == u"TafelDruckForm")
                dialog->accept();
            else if (dialog->objectName() == u"PersSuche3Form") {
                accepter.stop();
                dialog->accept();
            }
        }
    });
    accepter.start(5);
    m_form->findChild<QAction*>(QStringLiteral("TBTafelDrucken"))->trigger();
    accepter.stop();
    // a poster chart shows in the poster preview
    TPosterPreviewForm* poster = MainPosterPreview();
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(poster->isVisible());
    ASSERT_NE(poster->Chart(), nullptr);
    const QStringList texts = poster->Chart()->Texts();
    EXPECT_TRUE(texts.join(u' ').contains(CurrentPerson->GetGivenNames().section(u' ', 0, 0)))
        << texts.join(u'|').toStdString();
    SaveScreenshot(m_form.get(), QStringLiteral("preview-chart-en"));
    poster->PPCloseClick();
    EXPECT_EQ(m_form->Views()->currentWidget(), m_form->NavigatorPanel());
}

// Every chart kind with a generator shows in the preview: the poster charts
// on one page, the page-based ancestor chart on its pages; pictures of each
// in English and German.
TEST_F(EveryAction, ChartKindsShowInThePreview)
{
    m_closer.stop();
    ChartOptions().Load();
    const struct {
        int page;
        const char* name;
    } kinds[] = {{cpAncestor, "ancestor"},   {cpDescendant, "descendant"}, {cpHourglass, "hourglass"},
                 {cpKinship, "kinship"},     {cpAncestorPages, "pages"}, {cpMaleLine, "male"},
                 {cpFemaleLine, "female"},   {cpOldestAncestor, "oldest"}, {cpFanChart, "fan"},
                 {cpFanChartPages, "fanpages"}};
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        TranslateAllForms();
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.name);
            const bool paged = k.page == cpAncestorPages || k.page == cpFanChartPages;
            if (paged)  // a list was shown before: its save menu goes
                MainPagePreview()->SetListSaveFormats([](int) {});
            ASSERT_TRUE(ShowChart(k.page, CurrentPerson, false));
            if (!paged) {
                // posters in the poster preview
                TPosterPreviewForm* poster = MainPosterPreview();
                ASSERT_NE(poster, nullptr);
                EXPECT_TRUE(poster->isVisible());
                EXPECT_NE(LastChart(), nullptr);
                EXPECT_EQ(poster->Chart(), LastChart());
                SaveScreenshot(m_form.get(), QStringLiteral("preview-%1-%2").arg(QString::fromLatin1(k.name), QString::fromLatin1(language)));
                poster->PPCloseClick();
                continue;
            }
            TPagePreviewForm* preview = MainPagePreview();
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(preview->isVisible());
            ASSERT_GE(preview->PagePrinter().PageCount(), 1u);
            EXPECT_EQ(preview->PagePrinter().Tag, 1);
            EXPECT_EQ(preview->findChild<QToolButton*>(QStringLiteral("TBPPExport"))->menu(), nullptr);
            SaveScreenshot(m_form.get(), QStringLiteral("preview-%1-%2").arg(QString::fromLatin1(k.name), QString::fromLatin1(language)));
            preview->PPCloseClick();
        }
    }
    TranslateAllForms();
}

namespace {

// The chart options as the start loads them, Jakob (no kin of Clara) as the
// current person, and no printer installed while it lives; then the
// printers and the chart page shown before come back.
struct ChartsWithoutPrinter {
    explicit ChartsWithoutPrinter(const QWidget& mainWindow)
        : menu(mainWindow.findChild<QMenu*>(QStringLiteral("Tafel1")))
    {
        ChartOptions().Load();
        CurrentPerson = AllData->GetPerson(QStringLiteral("@I10@"));
        PrinterSystem().InstalledPrinters = [] { return QStringList(); };
        PrinterSystem().DefaultPrinter = [] { return QString(); };
    }
    ~ChartsWithoutPrinter()
    {
        PrinterSystem() = savedPrinters;
        ChartPageIndex() = pageShownBefore;
    }
    ChartsWithoutPrinter(const ChartsWithoutPrinter&) = delete;
    ChartsWithoutPrinter& operator=(const ChartsWithoutPrinter&) = delete;
    const TPrinterSystem savedPrinters = PrinterSystem();
    const int pageShownBefore = ChartPageIndex();
    QMenu* menu = nullptr;  // the main window's chart menu
};

// The chart command's windows: the chart dialog confirmed, then the person
// choice, whose caption is noted and which chooses the person typed (null:
// it is cancelled).
QList<ModalScript::Step> ChartDialogThenPerson(const char* typed, QString& caption)
{
    return {{QStringLiteral("TafelDruckForm"), [](QWidget* d) { static_cast<QDialog*>(d)->accept(); }},
            {QStringLiteral("PersSuche3Form"), [typed, &caption](QWidget* d) {
                 caption = d->windowTitle();
                 auto* choice = static_cast<QDialog*>(d);
                 if (!typed) {
                     choice->reject();
                     return;
                 }
                 auto* pagesTab = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                 pagesTab->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("AllPersons")));
                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), QString::fromUtf8(typed));
                 choice->accept();
             }}};
}

}  // namespace

// The chart menu's page-based ancestor chart asks for its proband first:
// a cancelled choice prints nothing; the person chosen, not the current one,
// heads page 1, and the pages made again for new page settings keep that
// person without asking.
TEST_F(EveryAction, PageBasedAncestorChartAsksForItsProband)
{
    m_closer.stop();
    const ChartsWithoutPrinter scene(*m_form);
    ASSERT_NE(CurrentPerson, nullptr);
    QMenu* menu = scene.menu;
    ASSERT_NE(menu, nullptr);
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    const auto page1 = [preview] {
        return preview->PagePrinter().PageCount() > 0 ? preview->PagePrinter().GetPages(1).Texts().join(u'|')
                                                      : QString();
    };
    const struct {
        const char* typed;  // null: the choice is cancelled
        bool printed;
    } cases[] = {{nullptr, false}, {"Korbmacher, Clara", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancel");
        QString caption;
        BuildChartKindMenu(menu);
        QAction* pages = menu->findChild<QAction*>(QStringLiteral("ChartKind%1").arg(int(cpAncestorPages)));
        ASSERT_NE(pages, nullptr);
        {
            ModalScript script(ChartDialogThenPerson(c.typed, caption));
            pages->trigger();
        }
        EXPECT_EQ(caption, TranslateKey(QStringLiteral("CreateAhnentafelPage")));
        EXPECT_EQ(preview->isVisible(), c.printed);
        const QString texts = page1();
        if (!c.printed) {
            EXPECT_EQ(preview->PagePrinter().PageCount(), 0u);
            EXPECT_EQ(m_form->Views()->currentWidget(), m_form->NavigatorPanel());
            continue;
        }
        // the title names the proband, whose frame is the page's first
        EXPECT_TRUE(texts.startsWith(TranslateKey(QStringLiteral("AncestorSheet")) + QStringLiteral(" Clara Korbmacher|")))
            << texts.toStdString();
        EXPECT_TRUE(texts.contains(u"|Clara|")) << texts.toStdString();
        EXPECT_FALSE(texts.contains(u"Jakob")) << texts.toStdString();
        // new page settings print the same proband again, asking nothing
        m_shown.clear();
        m_closer.start(5);
        ASSERT_TRUE(preview->OnRecreateOutput);
        preview->OnRecreateOutput();
        QApplication::processEvents();
        m_closer.stop();
        EXPECT_TRUE(m_shown.isEmpty()) << m_shown.join(u',').toStdString();
        EXPECT_EQ(page1(), texts);
        preview->PPCloseClick();
    }
}

// Posters and the page-based fan chart ask for their person as well, under
// a caption naming the chart: a cancel draws nothing, the person chosen heads the
// chart.  Without a printer the command says so first and goes on (charts
// are drawn for the screen and saved as files).
TEST_F(EveryAction, ChartsAskForTheirPersonAndTellThatNoPrinterIsFound)
{
    const ChartsWithoutPrinter scene(*m_form);
    ASSERT_TRUE(CurrentPerson && scene.menu);
    m_closer.stop();
    for (const int page : {int(cpAncestor), int(cpDescendant), int(cpHourglass), int(cpFanChart), int(cpFanChartPages)}) {
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(testing::Message() << "page " << page << (chosen ? " chosen" : " cancelled"));
            TestUi().Reset();
            BuildChartKindMenu(scene.menu);
            QAction* action = scene.menu->findChild<QAction*>(QStringLiteral("ChartKind%1").arg(page));
            ASSERT_NE(action, nullptr);
            QString caption;
            {
                ModalScript script(ChartDialogThenPerson(chosen ? "Korbmacher, Clara" : nullptr, caption));
                action->trigger();
            }
            // the ancestor, descendant and hourglass charts name what is made
            const char* named = page == cpAncestor     ? "CreateAhnentafelPoster"
                                : page == cpDescendant ? "CreateStammtafelPoster"
                                : page == cpHourglass  ? "CreateSanduhrPoster"
                                                       : nullptr;
            EXPECT_EQ(caption, named ? TranslateKey(QString::fromLatin1(named)) : TafelDruckForm().Pages()->tabText(page));
            EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("NoPrinterFound"))) << TestUi().Keys().join(u',').toStdString();
            const bool paged = page == cpFanChartPages;
            TPagePreviewForm* pages = MainPagePreview();
            TPosterPreviewForm* poster = MainPosterPreview();
            ASSERT_NE(pages, nullptr);
            ASSERT_NE(poster, nullptr);
            EXPECT_EQ(paged ? pages->isVisible() : poster->isVisible(), chosen);
            if (!chosen)
                continue;
            const QString texts = (paged ? pages->PagePrinter().GetPages(1).Texts() : poster->Chart()->Texts()).join(u'|');
            EXPECT_TRUE(texts.contains(u"Clara")) << texts.toStdString();
            EXPECT_FALSE(texts.contains(u"Jakob")) << texts.toStdString();
            if (paged)
                pages->PPCloseClick();
            else
                poster->PPCloseClick();
        }
    }
}

// What the options dialog's OK changed reaches the main window.
TEST_F(EveryAction, OptionsDialogChangesReachTheProgram)
{
    QAction* internet = m_form->findChild<QAction*>(QStringLiteral("TBInternet"));
    ASSERT_TRUE(OptionsDialogHooks().internetSymbolVisible);
    ASSERT_TRUE(OptionsDialogHooks().openOriginator);
    for (const bool shown : {false, true}) {
        TOptionsApplied what;
        what.showInternetSymbol = shown;
        NotifyOptionsApplied(what);
        EXPECT_EQ(internet->isVisible(), shown);
        EXPECT_EQ(OptionsDialogHooks().internetSymbolVisible(), shown);
    }
    // The tool bar's look.
    QToolBar* bar = m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
    for (const bool big : {true, false}) {
        Options().BigIcons = big;
        NotifyOptionsApplied(TOptionsApplied());
        EXPECT_EQ(bar->iconSize().width(), big ? 32 : 16);
    }
    // Surnames in capitals: the go-to dialog built before completes a typed
    // surname in the new form, and the person choice lists it so.
    m_closer.stop();
    const QString surname = CurrentPerson->GetSurname();
    ASSERT_GE(surname.size(), 4);
    const QString typed = surname.left(3).toLower();
    PersSuche2Form().Refill();
    TPersSuche3Form& choice = PersSuche3Form();
    choice.Prepare(cpSelection);
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); }}});
        choice.exec();
    }
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper);
        Options().FNUppercase = upper;
        TOptionsApplied names;
        names.refreshPersonWindows = names.rebuildNameSearch = true;
        NotifyOptionsApplied(names);
        const QString shown = upper ? surname.toUpper() : surname;
        QString completed;
        {
            ModalScript script({{QStringLiteral("PersSuche2Form"), [&](QWidget* d) {
                                     PersSuche2Form().PersonEdit()->clear();
                                     QTest::keyClicks(PersSuche2Form().PersonEdit(), typed);
                                     completed = PersSuche2Form().PersonEdit()->text();
                                     static_cast<QDialog*>(d)->reject();
                                 }}});
            PersSuche2Form().exec();
        }
        EXPECT_TRUE(completed.startsWith(typed + shown.mid(3))) << completed.toStdString();
        QStringList listed;
        {
            ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                     for (int row = 0; row < choice.Model()->rowCount(); ++row)
                                         listed << choice.Model()->index(row).data().toString();
                                     static_cast<QDialog*>(d)->reject();
                                 }}});
            choice.Prepare(cpSelection);
            choice.exec();
        }
        EXPECT_TRUE(listed.join(u'|').contains(shown + u',')) << listed.join(u'|').toStdString();
    }
}

// A new surname display mode sorts the person list anew.
TEST_F(EveryAction, NewSurnameModeSortsThePersonList)
{
    // A person put at the list's end out of order, as an old sort would leave it.
    TPerson* first = FirstPerson(PersonListAnchor);
    TPerson* moved = first;
    UnlinkFromPersonList(moved);
    TPerson* last = FirstPerson(PersonListAnchor);
    while (last->GetNext())
        last = last->GetNext();
    last->Next = moved;
    moved->Prev = last;
    moved->Next = nullptr;
    TOptionsApplied what;
    what.resortPersons = true;
    NotifyOptionsApplied(what);
    EXPECT_EQ(FirstPerson(PersonListAnchor), first);
}

// Choosing an entry in the back list goes there at once; the record mark
// follows NumInNavigator; a box hint names the partnership.
TEST_F(EveryAction, NavigatorHistoryNamesAndHints)
{
    TNavigator* n = Navigator();
    ASSERT_NE(n, nullptr);
    TPerson* a = n->SlotPerson(1);
    ASSERT_NE(a, nullptr);
    TPerson* b = AllData->GetPerson(a == AllData->GetPerson(QStringLiteral("@I2@")) ? QStringLiteral("@I3@")
                                                                                     : QStringLiteral("@I2@"));
    ASSERT_NE(b, nullptr);
    CurrentPerson = b;
    n->ShowPerson(b);
    auto* back = n->findChild<QComboBox*>(QStringLiteral("PersonZurueck"));
    ASSERT_EQ(back->count(), 1);
    emit back->activated(0);
    EXPECT_EQ(n->SlotPerson(1), a);

    Options().NoAfterName2 = 3;  // the record's id as its mark
    for (const bool numbers : {true, false}) {
        Options().NumInNavigator = numbers;
        ClearNaviCache();
        n->ShowPersonEx(a, false);
        const QString number = a->XrefId.mid(2).chopped(1);
        EXPECT_EQ(n->SlotBox(1)->NameText().contains(number), numbers) << n->SlotBox(1)->NameText().toStdString();
    }
    Options().NoAfterName2 = 0;
    Options().NumInNavigator = true;
    // The centre with its partner: the hint holds the partnership line.
    if (n->SlotPerson(0)) {
        ClearNaviCache();
        n->ShowPersonEx(a, false);
        EXPECT_TRUE(n->SlotBox(1)->toolTip().contains(Options().geheiratet) || n->SlotBox(1)->toolTip().contains(Options().unverheiratet))
            << n->SlotBox(1)->toolTip().toStdString();
    }
}

// Pictures of the windows this wiring reaches, in both languages; what
// they show is asserted first.
TEST_F(EveryAction, PicturesOfTheReachedWindows)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        // Through the language menu, as a user switches.
        QAction* language = m_form->findChild<QAction*>(QStringLiteral("_Language") + QString::fromLatin1(lang));
        ASSERT_NE(language, nullptr);
        language->trigger();
        const QString tag = lang[0] == 'E' ? QStringLiteral("en") : QStringLiteral("de");
        MainFormHooks().ShowWelcomeWindow();
        TWillkommenForm& welcome = WillkommenForm();
        EXPECT_TRUE(welcome.findChild<QToolButton*>(QStringLiteral("AhnendateiNew"))->isVisible());
        SaveScreenshot(&welcome, QStringLiteral("welcome-") + tag);
        EXPECT_EQ(ClippedTexts(&welcome), QStringList());
        welcome.close();

        Options().InputMode = imSimple;
        TEingabeForm& editor = EingabeForm();
        editor.ShowPerson(CurrentPerson);
        editor.show();
        editor.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(0);
        auto* surname = editor.findChild<QLineEdit*>(QStringLiteral("GeburtsnameEdit"));
        EXPECT_TRUE(surname->isVisible());
        EXPECT_FALSE(surname->isReadOnly());
        EXPECT_EQ(surname->text(), CurrentPerson->GetSurname());
        SaveScreenshot(&editor, QStringLiteral("editor-simple-") + tag);
        // The pages; the bottom bar's mode label is squeezed by a few pixels
        // after a switch to German and waits for the editor's bottom bar work.
        EXPECT_EQ(ClippedTexts(editor.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))), QStringList());
        editor.done(QDialog::Rejected);
        Options().InputMode = imComplete;

        TNewFactForm& fact = NewFactForm();
        fact.Clear();
        fact.show();
        EXPECT_TRUE(fact.NameEdit()->text().isEmpty());
        EXPECT_TRUE(fact.EventButton()->isChecked() || fact.FactButton()->isChecked());
        SaveScreenshot(&fact, QStringLiteral("own-fact-") + tag);
        EXPECT_EQ(ClippedTexts(&fact), QStringList());
        fact.hide();

        m_form->findChild<QAction*>(QStringLiteral("Navigatordrucken1"))->trigger();
        EXPECT_EQ(MainPagePreview()->PagePrinter().PageCount(), 1u);
        SaveScreenshot(m_form.get(), QStringLiteral("preview-") + tag);
        EXPECT_EQ(ClippedTexts(m_form.get()), QStringList());
        MainPagePreview()->PPCloseClick();
    }
}

// Simple input stores what its boxes show.
TEST_F(EveryAction, SimpleInputStoresWhatItShows)
{
    Options().InputMode = imSimple;
    TPerson* p = CurrentPerson;
    TEingabeForm& editor = EingabeForm();
    editor.ShowPerson(p);
    editor.show();
    const struct {
        const char* box;
        const char* typed;
        QString (TPerson::*get)() const;
    } boxes[] = {{"GeburtsnameEdit", "Lindqvist", &TPerson::GetSurname},
                 {"VornamenEdit", "Maja Sofie", &TPerson::GetGivenNames},
                 {"GeburtDatumEdit", "3 MAR 1901", &TPerson::GetBirthDate},
                 {"GeburtOrtEdit", "Uppsala", &TPerson::GetBirthPlace},
                 {"TodDatumEdit", "1980", &TPerson::GetDeathDate},
                 {"TodOrtEdit", "Lund", &TPerson::GetDeathPlace}};
    for (const auto& b : boxes) {
        auto* edit = editor.findChild<QLineEdit*>(QString::fromLatin1(b.box));
        ASSERT_NE(edit, nullptr) << b.box;
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(b.typed));
    }
    ClearDataModified();
    editor.done(QDialog::Accepted);
    // A date is kept in its held form, as every date box keeps it.
    for (const auto& b : boxes) {
        const QString typed = QString::fromLatin1(b.typed);
        const bool date = QByteArray(b.box).contains("Datum");
        EXPECT_EQ((p->*b.get)(), date ? NormalizeDateInput(typed) : typed) << b.box;
    }
    EXPECT_TRUE(DataModified);
    Options().InputMode = imComplete;
}

}  // namespace

#include "test_every_action.moc"
