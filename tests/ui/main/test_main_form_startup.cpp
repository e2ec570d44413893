// The main window's start-up and its message router: the command line's
// file, the last file, an accepted recovery copy, this run's recovery name,
// the registration switches; keys, drops and the start screens.

#include "QuietStart.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "app/AppStart.h"
#include "ui/main/MainForm.h"
#include "base/IniFile.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "core/ListedPersons.h"
#include "core/RecordHelpers.h"
#include "core/TagNames.h"
#include "fileio/FileTypes.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TempFiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

class MainFormStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AllData = new TAllData();
        CurrentFileName.clear();
        FileFormatCode = DialogFileType = OpenDialogFileType = 1;
        SetQuietStartOptions();
        m_family = m_dir.filePath(QStringLiteral("main-form-family.ged"));
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/main-form-family.ged"), m_family));
    }
    void TearDown() override
    {
        m_form.reset();
        MainFormHooks() = TMainFormHooks();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        FreeLanguageLists();
        SetUiLangName(QString());
        Options().OpenLastUsed = false;
        Options().LastFileName.clear();
    }
    void Start(const QStringList& arguments = {}, bool firstInstance = true)
    {
        m_form = std::make_unique<TMainForm>();
        m_form->IsFirstInstance = firstInstance;
        m_form->show();
        m_form->FormShow(arguments);
    }
    static bool Registered(const QString& name)
    {
        const IniFile ini(GetUserDataPath(QStringLiteral("WzkTemp.ini")), IniEncoding::Utf8OrAnsi);
        return ini.ReadSectionValues(QStringLiteral("WzkTemp")).join(u'\n').contains(name);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    QString m_family;
};

TEST_F(MainFormStartup, CommandLineFileOpensAndTheRunsRecoveryNameIsRegistered)
{
    Start({m_family});
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Wurzelkorb 4.34 - [main-form-family.ged]"));
    EXPECT_EQ(m_form->StatusPanel(0)->text(), QStringLiteral("15 persons"));
    EXPECT_EQ(m_form->RecentFiles(), QStringList{m_family});
    EXPECT_TRUE(m_form->MainWindowShown);

    // Closing is refused until the start timer has run.
    EXPECT_FALSE(m_form->StartupDone);
    EXPECT_FALSE(m_form->FormCloseQuery());
    m_form->TippTimerTimer();
    EXPECT_TRUE(m_form->StartupDone);

    const QString recovery = m_form->RecoveryFileName;
    ASSERT_TRUE(IsOwnTempFileName(recovery)) << recovery.toStdString();
    EXPECT_TRUE(Registered(recovery));
    m_form->Shutdown();
    EXPECT_FALSE(Registered(recovery));
    EXPECT_EQ(CountAllPersons(), 0);
}

// The program's window leaves the records to the end of the process, but
// still ends the run's recovery copy and stops with nothing marked modified.
TEST_F(MainFormStartup, TheProgramsEndLeavesTheRecordsToTheProcess)
{
    Start({m_family});
    m_form->TippTimerTimer();
    m_form->FreeDataOnShutdown = false;
    const QString recovery = m_form->RecoveryFileName;
    SetDataModified(true);
    const quint64 freed = PersonsFreed.load();
    m_form->Shutdown();
    EXPECT_FALSE(Registered(recovery));
    EXPECT_FALSE(DataModified);
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_EQ(PersonsFreed.load(), freed);
    ClearAllData();
}

TEST_F(MainFormStartup, LastFileOpensWhenTheOptionsAskForIt)
{
    for (const bool openLast : {false, true}) {
        SCOPED_TRACE(openLast);
        Options().OpenLastUsed = openLast;
        Options().LastFileName = m_family;
        Start();
        EXPECT_EQ(CountAllPersons(), openLast ? 15 : 0);
        m_form.reset();
        ClearAllData();
        CurrentFileName.clear();
    }
}

// An accepted recovery copy opens as new, modified data and leaves the
// register; a second instance is never offered the first one's copy.
TEST_F(MainFormStartup, AcceptedRecoveryCopyOpensAsUnsavedData)
{
    // The copy: the family in the native format in the per-user data folder,
    // under a number far above the names other tests of this run leave
    // registered, so that this run's own new name cannot be the same.
    Start({m_family});
    const QString copy = GetUserDataPath(QStringLiteral("~temp987654.wzk"));
    TestUi().fileAnswers << FileDialogAnswer{copy, 1};
    ASSERT_TRUE(m_form->SaveAs(1));
    ASSERT_TRUE(RegisterTempFile(QStringLiteral("~temp987654.wzk")));
    m_form.reset();
    ClearAllData();
    CurrentFileName.clear();

    int offers = 0;
    MainFormHooks().OfferRecoveryCopy = [&offers, copy] {
        ++offers;
        return copy;
    };
    Start({}, false);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(CountAllPersons(), 0);
    m_form.reset();

    Start({m_family});
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_TRUE(CurrentFileName.isEmpty());
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Wurzelkorb 4.34 - [New family]"));
    EXPECT_FALSE(Registered(QStringLiteral("~temp987654.wzk")));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(MainFormStartup, RegistrationSwitchesEndTheRunBeforeAnyWindow)
{
    struct Case {
        QStringList arguments;
        bool handled, gedcom, native;
    };
    const QList<Case> cases = {
        {{QStringLiteral("/GedLink")}, true, true, false},
        {{QStringLiteral("x.ged"), QStringLiteral("/WZKLINK"), QStringLiteral("/gedlink")}, true, true, true},
        {{QStringLiteral("--wzklink")}, true, false, true},
        {{QStringLiteral("family.wzk")}, false, false, false},
        {{QStringLiteral("gedlink")}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        int calls = 0;
        bool gedcom = false, native = false;
        MainFormHooks().RegisterFileAssociations = [&](bool g, bool n) {
            ++calls;
            gedcom = g;
            native = n;
        };
        EXPECT_EQ(HandleRegistrationSwitches(c.arguments), c.handled);
        EXPECT_EQ(calls, c.handled ? 1 : 0);
        EXPECT_EQ(gedcom, c.gedcom);
        EXPECT_EQ(native, c.native);
    }
    FreeLanguageLists();
}

// The welcome window opens after the start timer when no data is loaded.
TEST_F(MainFormStartup, StartTimerShowsTheWelcomeWindowWithoutData)
{
    int shown = 0;
    MainFormHooks().ShowWelcomeWindow = [&shown] { ++shown; };
    Options().ShowWelcomePage = true;
    Start();
    m_form->TippTimerTimer();
    EXPECT_EQ(shown, 1);
    m_form.reset();
    Start({m_family});
    m_form->TippTimerTimer();
    EXPECT_EQ(shown, 1);
    Options().ShowWelcomePage = false;
}

TEST_F(MainFormStartup, RouterGivesNavigatorKeysToTheNavigator)
{
    Start({m_family});
    QApplication::setActiveWindow(m_form.get());
    ASSERT_EQ(QApplication::activeWindow(), m_form.get());
    QStringList ran;
    for (const QString& name : {QStringLiteral("_Person2"), QStringLiteral("_Kind4"), QStringLiteral("_Kind9"), QStringLiteral("Swap")})
        MainFormHooks().Commands.insert(name, [&ran, name] { ran << name; });
    auto press = [this](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_form->NavigatorPanel(), &event);
    };
    press(Qt::Key_Up, Qt::ControlModifier);
    press(Qt::Key_5, Qt::ControlModifier);
    press(Qt::Key_0, Qt::ControlModifier);
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("_Person2"), QStringLiteral("_Kind4"), QStringLiteral("_Kind9"), QStringLiteral("Swap")}));

    // The person editor routes its own keys.
    ran.clear();
    MainFormHooks().OwnRoutingWindowVisible = [] { return true; };
    press(Qt::Key_Up, Qt::ControlModifier);
    MainFormHooks().OwnRoutingWindowVisible = nullptr;
    m_form->SetNavigatorVisible(false);
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(MainFormStartup, DroppedFilesOpenOnlyTheFirst)
{
    Start();
    const QString second = m_dir.filePath(QStringLiteral("second.ged"));
    ASSERT_TRUE(QFile::copy(m_family, second));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(m_family), QUrl::fromLocalFile(second)});
    // The drop reaches the window that accepted the drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_EQ(GetDataFilePath(), m_family);
}

// A recent file chosen before the start has activated the language opens
// nothing; once the window is shown it opens.
TEST_F(MainFormStartup, ARecentFileOpensOnlyOnceTheLanguageIsActive)
{
    FreeTagNames();
    m_form = std::make_unique<TMainForm>();
    m_form->AddRecentFile(m_family);
    QAction* recent = m_form->findChild<QAction*>(QStringLiteral("_MRUItem0"));
    ASSERT_NE(recent, nullptr);
    TestUi().Reset();
    recent->trigger();
    EXPECT_EQ(CountAllPersons(), 0);
    EXPECT_TRUE(TestUi().messages.isEmpty());

    m_form->show();
    m_form->FormShow();
    recent = m_form->findChild<QAction*>(QStringLiteral("_MRUItem0"));
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_EQ(CurrentFileName, m_family);
}

}  // namespace
