// The welcome window: its rows follow what there is to offer, the samples of
// the interface language are listed and open with one click, its choices
// reach the main window's commands, and closing remembers the start option.

#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "ui/main/WillkommenForm.h"
#include "base/IniFile.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "fileio/FileTypes.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace wzk {
namespace {

// A fresh window, data store and options for every test; the language as the case asks.
class WelcomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion leaves SetUp at once, and GoogleTest then skips the test body, so no
        // case runs without a usable family folder.
        ASSERT_TRUE(m_families.isValid());
        test::TestUi().Reset();
        // Files that a case writes into m_families are found by the window as content of the
        // family folder.
        Options().Familien = m_families.path();
        Options().UseWzkfileDir = false;
        Options().ShowWelcomePage = true;
        AllData = new TAllData();
    }
    void TearDown() override
    {
        // The window goes first, while AllData still points to a store; only then is the data
        // emptied, deleted and the global set to null.
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        // One case points this path into a temporary directory that is removed when its body ends,
        // so the setting must not outlast the test.
        SetProgramFilePathForTesting(QString());
        SetUiLangID(0);
        test::TestUi().Reset();
    }
    // Builds the window on the first call and returns the same one afterwards. A case can
    // therefore set language, paths and options first, and m_form.reset() makes the next call
    // build a new window.
    TWillkommenForm& Form()
    {
        if (!m_form)
            m_form = std::make_unique<TWillkommenForm>();
        return *m_form;
    }
    // Finds a widget by object name and type; a right name with another type also gives null.
    // EXPECT_NE logs the name but does not stop the test, so the null still reaches the caller.
    template <class T>
    T* Child(const char* name)
    {
        T* child = Form().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QComboBox* Samples() { return Child<QComboBox>("AhnenSamplesList"); }
    // Reads the expected text from the language file itself, so a reworded translation does not
    // need a change here.
    QString Texts(const QString& language, const QString& key)
    {
        const IniFile file(FixtureLanguageFile(language), IniEncoding::Utf8);
        return file.ReadString(QStringLiteral("WillkommenForm"), key);
    }
    static QString FixtureLanguageFile(const QString& language)
    {
        return GetAppFilePath(language + QStringLiteral(".lng"));
    }

    QTemporaryDir m_families;
    std::unique_ptr<TWillkommenForm> m_form;
};

// Nothing is put into Actions here, so clicking the sample button really loads the file; the
// person count and CurrentFileName prove it.
TEST_F(WelcomeTest, EachLanguageListsItsSamplesAndOneClickOpensTheSample)
{
    struct Case {
        const char* language;
        int langId;
        const char* sample;
        const char* caption;
    };
    const Case cases[] = {
        {"English", 1033, "Demo4.wzk", "Welcome"},
        {"German", 1031, "Beispiel4.wzk", "Willkommen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const test::ShippedLanguage language(QString::fromLatin1(c.language));
        SetUiLangID(c.langId);
        // Drops the window of the previous pass after the language is set. Without this, Form()
        // would hand back the window built under English for the German pass.
        m_form.reset();
        Form().show();
        EXPECT_EQ(Form().windowTitle(), QString::fromUtf8(c.caption));
        for (const char* name : {"AhnendateiNew", "AhnendateiGed", "AhnenSamples", "WurzelkorbWebseite"})
            EXPECT_EQ(Child<QToolButton>(name)->text(), Texts(QString::fromLatin1(c.language), QString::fromLatin1(name)));
        EXPECT_EQ(Samples()->currentText(), QString::fromLatin1(c.sample));
        // The family folder is empty in this case, so the single entry comes from the program
        // folder, as the path check after the click confirms.
        EXPECT_EQ(Samples()->count(), 1);
        EXPECT_TRUE(Child<QToolButton>("AhnenSamples")->isVisible());
        EXPECT_EQ(Form().focusWidget(), Child<QPushButton>("CloseButton"));
        test::SaveScreenshot(&Form(), QStringLiteral("welcome-%1").arg(QString::fromLatin1(c.language)));
        EXPECT_EQ(test::ClippedTexts(&Form()), QStringList());

        Child<QToolButton>("AhnenSamples")->click();
        EXPECT_FALSE(Form().isVisible());
        EXPECT_EQ(CountData(*AllData).Persons, 41);
        EXPECT_EQ(CurrentFileName, GetAppFilePath(QString::fromLatin1(c.sample)));
        // Empties the store so that the 41 persons counted in the second pass come from that
        // sample alone.
        ClearAllData();
    }
}

// Shows one window twice, first with nothing to offer and then with samples, recent files and
// help, so it also proves that the rows are worked out again on a later show.
TEST_F(WelcomeTest, RowsAppearOnlyWhenThereIsSomethingToOffer)
{
    // A program folder without samples, a family folder with two of them.
    QTemporaryDir program;
    SetProgramFilePathForTesting(program.filePath(QStringLiteral("wurzelkorb")));
    SetUiLangID(1033);
    Form().show();
    for (const char* name : {"AhnendateiLast", "AhnendateiLastList", "AhnenSamples", "AhnenSamplesList", "Hilfe",
                             "HilfeTippsZurEingabe", "Bevel2"})
        EXPECT_FALSE(Form().findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_TRUE(Child<QToolButton>("AhnendateiNew")->isVisible());
    Form().hide();

    // The content need not be a valid family file, because the listing goes by name and opening is
    // intercepted below. With language ID 1033 the two Demo files are listed and Beispiel4.wzk is
    // left out.
    for (const char* name : {"Demo3.wzk", "Demo4.wzk", "Beispiel4.wzk"})
        test::WriteBytes(m_families.filePath(QString::fromLatin1(name)), "x");
    QStringList opened;
    Form().Actions.RecentFiles = [] { return QStringList{u"/data/a/Meier.wzk"_s, u"/data/b/Huber.ged"_s}; };
    Form().Actions.HasHelpFile = [] { return true; };
    // Records the path and reports success, so no file is read.
    Form().Actions.OpenFileByName = [&](const QString& path) {
        opened << path;
        return true;
    };
    Form().show();
    // The last sample is preselected: of Demo3 and Demo4 it is Demo4, which is why index 0 is
    // chosen later to get a different one.
    EXPECT_EQ(Samples()->currentText(), u"Demo4.wzk"_s);
    EXPECT_EQ(Form().SampleNames(), (QStringList{u"Demo3.wzk"_s, u"Demo4.wzk"_s}));
    auto* recent = Child<QComboBox>("AhnendateiLastList");
    // The list shows bare file names, yet the click below must deliver the full path,
    // /data/b/Huber.ged for index 1.
    EXPECT_EQ(recent->currentText(), u"Meier.wzk"_s);
    EXPECT_EQ(recent->count(), 2);
    for (const char* name : {"AhnendateiLast", "AhnenSamples", "Hilfe", "HilfeTippsZurEingabe", "Bevel2"})
        EXPECT_TRUE(Form().findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;

    recent->setCurrentIndex(1);
    Child<QToolButton>("AhnendateiLast")->click();
    Form().show();
    // Chosen after show(), because showing the window refreshes the list.
    Samples()->setCurrentIndex(0);
    Child<QToolButton>("AhnenSamples")->click();
    EXPECT_EQ(opened, (QStringList{u"/data/b/Huber.ged"_s, m_families.filePath(u"Demo3.wzk"_s)}));
}

TEST_F(WelcomeTest, CommandsReachTheMainWindowAndACancelledOpenBringsTheWindowBack)
{
    QStringList calls;
    TWelcomeActions& a = Form().Actions;
    a.NewFamily = [&] { calls << u"new"_s; };
    a.InputTips = [&] { calls << u"tips"_s; };
    a.HelpContents = [&] { calls << u"help"_s; };
    a.HomePage = [&] { calls << u"home"_s; };
    a.SupportPage = [&] { calls << u"support"_s; };
    // The two help rows are hidden without a help file.
    a.HasHelpFile = [] { return true; };
    struct Case {
        const char* button;
        const char* call;
        // Help and web pages leave the window open, while starting a new family closes it.
        bool staysOpen;
    };
    const Case cases[] = {
        {"HilfeTippsZurEingabe", "tips", true}, {"Hilfe", "help", true},
        {"WurzelkorbWebseite", "home", true},   {"WurzelkorbportalWebseite", "support", true},
        {"AhnendateiNew", "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        calls.clear();
        Form().show();
        Child<QToolButton>(c.button)->click();
        // Comparing with a one-element list also catches a command that fires twice or a second
        // one that fires along with it.
        EXPECT_EQ(calls, QStringList{QString::fromLatin1(c.call)});
        EXPECT_EQ(Form().isVisible(), c.staysOpen);
    }

    // Without the main window's command, the open dispatcher asks for a file;
    // the dialog is cancelled and the window comes back.
    const std::pair<const char*, int> opens[] = {{"AhnendateiWzk", dfNative}, {"AhnendateiGed", dfGedcom}};
    for (const auto& [button, code] : opens) {
        SCOPED_TRACE(button);
        // Clears the recorded requests, so the count of 1 below belongs to this button alone.
        test::TestUi().Reset();
        Form().show();
        Child<QToolButton>(button)->click();
        // Must be fatal, since first() on an empty list is not allowed.
        ASSERT_EQ(test::TestUi().fileRequests.size(), 1);
        // The dialog has to start on the file type that matches the button, native or GEDCOM.
        EXPECT_EQ(test::TestUi().fileRequests.first().filterIndex, FileTypeIndexOfCode(fdOpenData, code));
        EXPECT_TRUE(Form().isVisible());
    }
}

TEST_F(WelcomeTest, ClosingRemembersWhetherTheWindowAppearsAtTheNextStart)
{
    struct Case {
        const char* how;
        bool checked;
    };
    const Case cases[] = {{"close button", false}, {"escape", false}, {"close button", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The option starts as the opposite of the expected result, so the last check passes only
        // if closing wrote the box's state. In the first pass it goes from true to false.
        Options().ShowWelcomePage = !c.checked;
        Form().show();
        auto* box = Child<QCheckBox>("ShowOnProgramStart");
        EXPECT_EQ(box->isChecked(), !c.checked);
        box->setChecked(c.checked);
        if (QLatin1String(c.how) == QLatin1String("escape"))
        {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&Form(), &press);
        }
        else
            Child<QPushButton>("CloseButton")->click();
        EXPECT_FALSE(Form().isVisible());
        EXPECT_EQ(Options().ShowWelcomePage, c.checked);
    }
}

}  // namespace
}  // namespace wzk
