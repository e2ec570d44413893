// Entry of every test binary: a home of its own, an offscreen application, a
// pinned locale, the scripted user interface and a fixed clock, so results do
// not depend on the machine and the person's files stay untouched.

#include "ScriptedUi.h"
#include "TestHome.h"
#include "base/Clock.h"
#include "fileio/ImportWiring.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include "ui/widgets/WidgetUi.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class WzkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        wzk::SetUserInterface(&wzk::test::TestUi());
        wzk::SetFixedNow(QDateTime(QDate(2026, 1, 15), QTime(10, 30, 0)));
    }
};

// Every test starts with a fresh script, the fixed clock, the English
// interface's numbers, no language file loaded and the options as the binary started with them, so
// no test sees what an earlier one left behind, whatever their order.
class ResetListener : public ::testing::EmptyTestEventListener {
public:
    ResetListener() : m_options(wzk::Options()) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        wzk::test::TestUi().Reset();
        wzk::SetFixedNow(QDateTime(QDate(2026, 1, 15), QTime(10, 30, 0)));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    wzk::UseProgramIconTheme();  // as the program: windows show the pictures a user sees
        // No language file's texts stay loaded: windows show their own texts.
        wzk::FreeLanguageLists();
        wzk::SetUiLangName(QString());
        wzk::SetUiLangID(wzk::kDefaultLangId);
        wzk::Options() = m_options;
    }
    const wzk::TOptions m_options;
};

}  // namespace

int main(int argc, char** argv)
{
    wzk::test::MoveIntoOwnHome();  // before anything reads the environment
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    wzk::test::CheckOwnHome();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    wzk::InstallImportSteps();
    // What the program opens goes to the tests' URL handlers, never to a browser.
    wzk::UseQtUrlOpener(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WzkEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return RUN_ALL_TESTS();
}
