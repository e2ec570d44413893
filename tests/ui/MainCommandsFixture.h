/*
 * Gives each test a shown main window on a loaded copy of a family file and takes down the
 * process-wide state afterwards. The data set, the dialog answers and the hooks are globals that
 * outlive a test, so whatever SetUp puts there TearDown has to clear. The base fixture opens the
 * family through the menu action itself, with the file dialog's answer queued beforehand. The
 * wired fixture then saves the hooks, installs the real services on top, and puts the saved hooks
 * back before the base destroys the window.
 */
#pragma once
// A main window with the commands installed and a small family of 15
// persons (@I1@ .. @I15@) open; the new-person and go-to dialogs answered by
// the test.

#include "QuietStart.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "app/AppWiring.h"
#include "core/FactTitles.h"
#include "core/MediaAttach.h"
#include "render/OutputDispatch.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "fileio/FileTypes.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QStackedWidget>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {

class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AllData = new TAllData();
        CurrentFileName.clear();
        PendingFileName.clear();
        FileFormatCode = DialogFileType = OpenDialogFileType = 1;
        SetQuietStartOptions();
        Options().NewPersonInfo = true;
        Options().EndOfSortInfo = true;
        Options().GeschlosseneSuchgruppe = false;
        MainCommandDialogs() = {};
        // The lambda holds this fixture's address while the hook is global, so TearDown must clear
        // it before the fixture is gone. With newPersonOk false the answer is false, though the
        // fields are filled in all the same.
        MainCommandDialogs().AskNewPerson = [this](QString& surname, QString& given, int& sex) {
            ++newPersonAsked;
            surname = QStringLiteral("Zander");
            given = QStringLiteral("Otto");
            sex = 1;
            return newPersonOk;
        };
        // goToText is read when the command asks, so a test sets it before triggering the command.
        MainCommandDialogs().AskGoToPerson = [this](bool& openEditor) {
            openEditor = false;
            return FindPersonForGoTo(goToText);
        };
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        m_form->FormShow();
        m_form->TippTimerTimer();
        InstallMainCommands();
        TestUi().Reset();
        // Tests work on a copy in the temporary folder, so saving the family leaves the fixture
        // file as it is.
        m_family = m_dir.filePath(QStringLiteral("main-form-family.ged"));
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/main-form-family.ged"), m_family));
        // Queued after the reset above, which would drop it, and before the action that asks for
        // it.
        TestUi().fileAnswers << FileDialogAnswer{m_family, FileTypeIndexOfCode(fdOpenData, 2)};
        Trigger("GEDCOMDatei1");
        // A failed ASSERT inside Trigger ends only Trigger and SetUp runs on; this count then
        // stops it, as no family was loaded.
        ASSERT_EQ(CountAllPersons(), 15);
        ClearDataModified();
        TestUi().Reset();
    }
    // GoogleTest calls this even after a failed ASSERT in SetUp, so m_form may still be null here;
    // reset() accepts that.
    void TearDown() override
    {
        for (const char* name : {"BearbeitenPersoneingeben", "BearbeitenGehezu", "BearbeitenGruppelschen", "SuchenSuchennach",
                                 "SuchenSuchenwiederholen", "BearbeitenFamiliesortieren", "WurzelkorbHomepage",
                                 "WurzelkorbSupportHomepage", "OnlineManuals", "Eigenschaften", "Merkliste", "SearchUpdate", "DateiSuchen",
                                 "TippszurEingabe", "MenuItemInhalt"})
            MainFormHooks().Commands.remove(QString::fromLatin1(name));
        MainCommandDialogs() = {};
        // The window goes before the data, so that nothing in it can reach records already freed.
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        FreeLanguageLists();
        SetUiLangName(QString());
    }
    QAction* Action(const char* name) { return m_form->findChild<QAction*>(QString::fromLatin1(name)); }
    void Trigger(const char* name)
    {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    static TPerson* Person(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    static QString Given(TPerson* p) { return p ? p->GetGivenNames() : QString(); }

    QTemporaryDir m_dir;
    QString m_family;
    std::unique_ptr<TMainForm> m_form;
    int newPersonAsked = 0;
    bool newPersonOk = true;
    QString goToText;
};

// The same with the program's own services installed, as the start-up
// wires them (the hooks are put back afterwards).
class WiredMainTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        // Saved after the base setup, so the copies include the commands installed there and the
        // base TearDown finds them to remove.
        m_mainHooks = MainFormHooks();
        m_titleHooks = OutputTitleHooks;
        m_mediaHooks = MediaAttachHooks;
        m_navigatorDialogs = NavigatorDialogs();
        for (int k = 0; k < 5; ++k)
            m_runners[k] = OutputDispatch().Runner(TOutputKind(k));
        InstallMainWindowServices();
        MainFormHooks().StartPrinterProbe = nullptr;
        m_form->UpdateMenuStates();
    }
    // PPClose is looked up in the installed hooks, so the preview closes before they are replaced,
    // and while the window still lives.
    void TearDown() override
    {
        // a preview still open closes first
        if (const auto close = MainFormHooks().Commands.value(QStringLiteral("PPClose"));
            close && m_form->Views()->currentWidget() != m_form->NavigatorPanel())
            close();
        MainFormHooks() = m_mainHooks;
        OutputTitleHooks = m_titleHooks;
        MediaAttachHooks = m_mediaHooks;
        NavigatorDialogs() = m_navigatorDialogs;  // else a later click on an empty slot asks for a person
        for (int k = 0; k < 5; ++k)
            OutputDispatch().Install(TOutputKind(k), m_runners[k]);
        MainCommandsTest::TearDown();
    }

private:
    TMainFormHooks m_mainHooks;
    TOutputTitleHooks m_titleHooks;
    TMediaAttachHooks m_mediaHooks;
    TNavigatorDialogs m_navigatorDialogs;
    // Indexed by output kind, 0 to 4; the loops in SetUp and TearDown count to this same length
    // and must change with it.
    TOutputRunner m_runners[5];
};

}  // namespace wzk::test
