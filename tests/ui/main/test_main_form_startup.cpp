// The main window's start-up and its message router: the command line's
// file, the last file, an accepted recovery copy, this run's recovery name,
// the registration switches; keys, drops and the start screens.

#include "QuietStart.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "app/AppStart.h"
#include "ui/main/MainForm.h"
#include "ui/main/SplashForm.h"
#include "base/IniFile.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "core/ListedPersons.h"
#include "core/RecordHelpers.h"
#include "core/TagNames.h"
#include "fileio/FileTypes.h"
#include "fileio/RecoveryCopy.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TempFiles.h"
#include "ui/widgets/FormSupport.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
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
        // The recent files other tests left: these start with none.
        IniFile settings(GetSettingsIniPath(true), IniEncoding::Utf8OrAnsi);
        settings.EraseSection(QStringLiteral("Historie"));
        settings.UpdateFile();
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

// Shift held at the start keeps the last file closed; a file named on the
// command line still opens.
TEST_F(MainFormStartup, ShiftAtTheStartKeepsTheLastFileClosed)
{
    const QString other = m_dir.filePath(QStringLiteral("other.ged"));
    ASSERT_TRUE(QFile::copy(m_family, other));
    Options().OpenLastUsed = true;
    Options().LastFileName = m_family;
    const struct {
        const char* name;
        bool shift;
        QStringList arguments;
        QString opened;
    } cases[] = {
        {"last file", false, {}, m_family},
        {"shift", true, {}, QString()},
        {"shift and a file", true, {other}, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get(), 30000));
        // Through the window system, as the desktop reports a held key.
        if (c.shift) {
            QTest::keyPress(m_form->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
            ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
        }
        m_form->FormShow(c.arguments);
        if (c.shift)
            QTest::keyRelease(m_form->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        EXPECT_EQ(GetDataFilePath(), c.opened);
        EXPECT_EQ(CountAllPersons(), c.opened.isEmpty() ? 0 : 15);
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
    MainFormHooks().OfferRecoveryCopy = [&offers, copy](const std::function<void()>&) {
        ++offers;
        return copy;
    };
    Start({}, false);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(CountAllPersons(), 0);
    // The second instance has a recovery name of its own.
    EXPECT_TRUE(IsOwnTempFileName(m_form->RecoveryFileName)) << m_form->RecoveryFileName.toStdString();
    EXPECT_NE(m_form->RecoveryFileName, QStringLiteral("~temp987654.wzk"));
    EXPECT_TRUE(Registered(m_form->RecoveryFileName));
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

// The program started with both switches, in any letter case, registers
// both file types for the user and ends at once with 0: no window waits.
TEST_F(MainFormStartup, TheProgramWithBothSwitchesRegistersAndEndsWithoutAWindow)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/wurzelkorb");
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QProcess run;
    run.setProgram(program);
    run.setArguments({m_family, QStringLiteral("/WzkLink"), QStringLiteral("/GEDLINK")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    run.setProcessEnvironment(env);
    run.start();
    // Only against a hang: a window would keep the program running.
    ASSERT_TRUE(run.waitForFinished(60000)) << "still running";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    const QString entry = ReadTextFile(m_dir.filePath(QStringLiteral("data/applications/wurzelkorb.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-wurzelkorb;application/x-gedcom;")) ||
                entry.contains(QStringLiteral("MimeType=application/x-gedcom;application/x-wurzelkorb;")))
        << entry.toStdString();
    for (const char* type : {"application-x-wurzelkorb", "application-x-gedcom"})
        EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("data/mime/packages/wurzelkorb-%1.xml").arg(QString::fromLatin1(type)))))
            << type;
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

// The splash stays on top: it lasts until its timer unless a question or
// the first file's reading comes first, and goes before them.
TEST_F(MainFormStartup, TheSplashGoesBeforeTheFirstQuestionOrFile)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.ged"));
    struct Case {
        const char* name;
        bool copy;  // a recovery copy of an earlier run is registered
        QStringList arguments;
        const char* message;  // asked at start, or null
        bool splashLasts;
    };
    const Case cases[] = {
        {"nothing to open", false, {}, nullptr, true},
        {"recovery copy", true, {}, "SafetyFileFound", false},
        {"missing file", false, {missing}, "CouldNotFindFile", false},
        {"family file", false, {m_family}, nullptr, false},
    };
    WriteShowSplashSetting(true);
    ASSERT_TRUE(ReadShowSplashSetting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.copy) {
            QFile copy(GetUserDataPath(QStringLiteral("~temp987655.wzk")));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write("0 HEAD\n0 TRLR\n");
            copy.close();
            ASSERT_TRUE(RegisterTempFile(QStringLiteral("~temp987655.wzk")));
        }
        // The program's own offer finds the copy and asks; without a copy
        // nothing is found.
        if (c.copy)
            MainFormHooks().OfferRecoveryCopy = [](const std::function<void()>& closeSplash) {
                return FindRecoveryCopyAtStart(true, closeSplash);
            };
        else
            MainFormHooks().OfferRecoveryCopy = [](const std::function<void()>&) { return QString(); };
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("SafetyFileFound"), IDNO);
        QStringList splashAtMessage;
        TestUi().onMessage = [this, &splashAtMessage](const UiMessage& m) {
            if (m_form->Splash())
                splashAtMessage << m.key;
        };
        m_form = std::make_unique<TMainForm>();
        m_form->ShowSplashWhileStarting();
        ASSERT_NE(m_form->Splash(), nullptr);
        EXPECT_TRUE(m_form->Splash()->isVisible());
        m_form->show();
        m_form->FormShow(c.arguments);
        EXPECT_EQ(TestUi().Keys(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        EXPECT_EQ(splashAtMessage, QStringList());
        EXPECT_EQ(m_form->Splash() != nullptr, c.splashLasts);
        auto* timer = m_form->findChild<QTimer*>(QStringLiteral("SplashTimer"));
        EXPECT_EQ(timer->isActive(), c.splashLasts);
        EXPECT_EQ(timer->interval(), 1500);
        if (c.splashLasts) {
            // A click only hides it; the timer frees it.
            QTest::mouseClick(m_form->Splash(), Qt::LeftButton);
            EXPECT_FALSE(m_form->Splash()->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(m_form->Splash() == nullptr, 30000);
        }
        m_form.reset();
        ClearAllData();
        CurrentFileName.clear();
        RemoveTempFile(QStringLiteral("~temp987655.wzk"));
    }
    TestUi().Reset();
    WriteShowSplashSetting(false);
    ASSERT_FALSE(ReadShowSplashSetting());
    m_form = std::make_unique<TMainForm>();
    m_form->ShowSplashWhileStarting();
    EXPECT_EQ(m_form->Splash(), nullptr);
    m_form->show();
    m_form->FormShow();
    EXPECT_FALSE(m_form->findChild<QTimer*>(QStringLiteral("SplashTimer"))->isActive());
}

// A question of the start-up stands in the middle of the screen; once the
// window is shown, dialogs stand over it.
TEST_F(MainFormStartup, StartUpQuestionsStandInTheMiddleOfTheScreen)
{
    QPoint atQuestion;
    MainFormHooks().OfferRecoveryCopy = [&atQuestion](const std::function<void()>&) {
        atQuestion = QPoint(GetCenteredLeft(100), GetCenteredTop(100));
        return QString();
    };
    m_form = std::make_unique<TMainForm>();
    m_form->setGeometry(10, 20, 400, 300);
    m_form->show();
    m_form->FormShow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_NE(screen.center(), m_form->frameGeometry().center());
    EXPECT_EQ(atQuestion, QPoint(screen.left() + (screen.width() - 100) / 2, screen.top() + (screen.height() - 100) / 2));
    const QRect r = m_form->frameGeometry();
    EXPECT_EQ(QPoint(GetCenteredLeft(100), GetCenteredTop(100)),
              QPoint(r.left() + r.width() / 2 - 50, r.top() + r.height() / 2 - 50));
}

// The splash names the version and the build's word size, and stands over
// the place the main window takes.
TEST_F(MainFormStartup, TheSplashShowsTheVersionOverTheMainWindow)
{
    WriteShowSplashSetting(true);
    ASSERT_TRUE(ReadShowSplashSetting());
    for (const auto& [language, slogan] : {std::pair{"English", "The program for your family research"},
                                           std::pair{"German", "Das Programm für Ihre Familienforschung"}}) {
        SCOPED_TRACE(language);
        SetUiLangName(QString::fromLatin1(language));
        TMainForm main;
        main.setGeometry(101, 77, 800, 601);
        main.ShowSplashWhileStarting();
        TSplashForm* splash = main.Splash();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->VersionLabel()->text(), QStringLiteral("Version 4.34 (%1-bit)").arg(QT_POINTER_SIZE * 8));
        EXPECT_TRUE(splash->findChild<QLabel*>(QStringLiteral("Label2"))->text().startsWith(QString::fromUtf8(slogan)));
        const QRect r = main.frameGeometry();
        EXPECT_EQ(splash->pos(), QPoint(r.left() + r.width() / 2 - 456 / 2, r.top() + r.height() / 2 - 168 / 2));
        EXPECT_EQ(splash->size(), QSize(456, 168));
        // The badge of a portable copy only there.
        EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("USBImage"))->isVisible(), IsPortableMode());
        SaveScreenshot(splash, QStringLiteral("splash-") + QString::fromLatin1(language));
        EXPECT_EQ(ClippedTexts(splash), QStringList());
        main.FreeSplash();
    }
    SetUiLangName(QString());
    WriteShowSplashSetting(false);
    ReadShowSplashSetting();
}

// The start timer: the quiet update check, then the welcome window.
TEST_F(MainFormStartup, TheStartTimerChecksForUpdatesBeforeTheWelcome)
{
    QStringList steps;
    MainFormHooks().ShowWelcomeWindow = [&steps] { steps << QStringLiteral("welcome"); };
    MainFormHooks().StartupUpdateCheck = [&steps] { steps << QStringLiteral("update"); };
    MainFormHooks().RenewFileAssociations = [&steps] { steps << QStringLiteral("associations"); };
    Options().ShowWelcomePage = true;
    Start();
    EXPECT_EQ(m_form->findChild<QTimer*>(QStringLiteral("TippTimer"))->interval(), 500);
    QTRY_VERIFY_WITH_TIMEOUT(m_form->StartupDone, 30000);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("associations"), QStringLiteral("update"), QStringLiteral("welcome")}));
    Options().ShowWelcomePage = false;
}

// The hints of the whole program: below a control the pointer would cover
// too much of, else beside the pointer from the control's left edge; the
// trees, views and the tag cloud place their own.
TEST_F(MainFormStartup, HintsStandBelowOrBesideTheirControl)
{
    Start();
    // The pointer's half height: 16 pixels at 96 dpi.
    qputenv("XCURSOR_SIZE", "32");
    QWidget window;
    window.setGeometry(200, 150, 400, 300);
    struct Case {
        const char* name;
        int height;
        bool placed;  // placed by the main window
        bool below;   // under the control, else beside the pointer
    };
    const Case cases[] = {
        {"TallButton", 40, true, true},
        {"FlatButton", 12, true, false},
        {"PersonTreeButton", 40, false, false},
        {"ListViewButton", 40, false, false},
        {"TagCloudButton", 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = new QPushButton(&window);
        control->setObjectName(QString::fromLatin1(c.name));
        control->setToolTip(QStringLiteral("Hint"));
        control->setGeometry(30, 50, 120, c.height);
        window.show();
        const QPoint pointer = control->mapToGlobal(QPoint(5, c.height / 2));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, c.height / 2), pointer);
        QApplication::sendEvent(control, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
                tip = w;
        ASSERT_NE(tip, nullptr);
        const QPoint left = control->mapToGlobal(QPoint(0, 0));
        if (!c.placed) {
            EXPECT_GT(tip->x(), left.x());  // at the pointer, where the platform puts it
        } else if (c.below) {
            EXPECT_EQ(tip->pos(), control->mapToGlobal(QPoint(0, c.height + 2)));
        } else {
            EXPECT_EQ(tip->x(), left.x());
            EXPECT_GE(tip->y(), left.y() + c.height / 2 + 16);
        }
        QToolTip::hideText();
        delete control;
    }
    qunsetenv("XCURSOR_SIZE");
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
    // Without a partner button there is no next partner to go to.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("_Person2"), QStringLiteral("_Kind4"), QStringLiteral("_Kind9")}));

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
