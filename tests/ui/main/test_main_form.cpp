// The main window driven as a user would: a family file opened through the
// File menu shows in the title and the person count; the questions that
// protect unsaved work before New and Save; a failed save stops the command
// that asked for it; the recent-files list.

#include "QuietStart.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "ui/main/MainForm.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/DeletePerson.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "fileio/FileTypes.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AllData = new TAllData();
        CurrentFileName.clear();
        PendingFileName.clear();
        FileFormatCode = DialogFileType = OpenDialogFileType = 1;
        SetQuietStartOptions();
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        m_form->FormShow();
        m_form->TippTimerTimer();
        TestUi().Reset();
        m_family = m_dir.filePath(QStringLiteral("main-form-family.ged"));
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/main-form-family.ged"), m_family));
    }
    void TearDown() override
    {
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        FreeLanguageLists();
        SetUiLangName(QString());
    }
    void Trigger(const char* name)
    {
        auto* action = m_form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    // File > Open > GEDCOM file, the dialog answered with the file.
    void OpenThroughMenu(const QString& path)
    {
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdOpenData, 2)};
        Trigger("GEDCOMDatei1");
    }
    QString CountPanel() const { return m_form->StatusPanel(0)->text(); }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    QString m_family;
};

TEST_F(MainFormTest, OpenThroughTheFileMenuShowsFileAndCount)
{
    EXPECT_EQ(CountPanel(), QStringLiteral("0 persons"));
    EXPECT_FALSE(m_form->findChild<QAction*>(QStringLiteral("DateiSpeichern"))->isEnabled());
    OpenThroughMenu(m_family);
    EXPECT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Wurzelkorb 4.34 - [main-form-family.ged]"));
    EXPECT_EQ(CountPanel(), QStringLiteral("15 persons"));
    EXPECT_TRUE(m_form->findChild<QAction*>(QStringLiteral("DateiSpeichern"))->isEnabled());
    EXPECT_EQ(m_form->RecentFiles(), QStringList{m_family});
    SaveScreenshot(m_form.get(), QStringLiteral("main-form-open-") + UiLangName());

    // The first change shows in the title.
    SetDataModified(true);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Wurzelkorb 4.34 - [main-form-family.ged*]"));
}

// The status texts follow the language switch.
TEST_F(MainFormTest, OpenFamilyInGerman)
{
    QAction* german = nullptr;
    for (QAction* item : m_form->LanguageMenu()->actions()) {
        if (item->data().toString() == QStringLiteral("German"))
            german = item;
    }
    ASSERT_NE(german, nullptr);
    german->trigger();
    OpenThroughMenu(m_family);
    EXPECT_EQ(CountPanel(), QStringLiteral("15 Personen"));
    CurrentFileName.clear();
    m_form->UpdateCaption();
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Wurzelkorb 4.34 - [Neue Familie]"));
    CurrentFileName = m_family;
    m_form->UpdateCaption();
    SaveScreenshot(m_form.get(), QStringLiteral("main-form-open-German"));
    QMenu* file = m_form->findChild<QMenu*>(QStringLiteral("Datei"));
    file->popup(m_form->mapToGlobal(QPoint(0, 20)));
    SaveScreenshot(file, QStringLiteral("main-form-file-menu-German"));
    file->hide();
}

// File > New over modified data: Cancel keeps everything, Yes saves first,
// No discards.
TEST_F(MainFormTest, NewOverModifiedDataAsksChangedFile)
{
    struct Case {
        int answer;
        bool dataKept;
        bool fileWritten;
    };
    for (const Case c : {Case{IDCANCEL, true, false}, Case{IDYES, false, true}, Case{IDNO, false, false}}) {
        SCOPED_TRACE(c.answer);
        OpenThroughMenu(m_family);
        ASSERT_EQ(CountAllPersons(), 15);
        DeletePerson(FirstPerson(PersonListAnchor));
        const QByteArray before = ReadBytes(m_family);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("ChangedFile"), c.answer);

        Trigger("DateiNeu");

        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ChangedFile")});
        EXPECT_TRUE(TestUi().messages.value(0).text.contains(QStringLiteral("main-form-family.ged")));
        EXPECT_EQ(CountAllPersons(), c.dataKept ? 14 : 0);
        EXPECT_EQ(CurrentFileName.isEmpty(), !c.dataKept);
        EXPECT_EQ(DataModified, c.dataKept);
        EXPECT_EQ(ReadBytes(m_family) != before, c.fileWritten);
        if (c.fileWritten) {
            // The saved file holds the change.
            TestUi().Reset();
            ASSERT_TRUE(m_form->OpenFileByName(m_family));
            EXPECT_EQ(CountAllPersons(), 14);
        }
        QFile::remove(m_family);
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/main-form-family.ged"), m_family));
        ClearDataModified();
    }
}

// Yes to the question, and the save is cancelled in its dialog: New stops and
// the data stays.
TEST_F(MainFormTest, FailedSaveStopsNewAndOpen)
{
    TestUi().fileAnswers << FileDialogAnswer{m_family, FileTypeIndexOfCode(fdOpenData, 2)};
    Trigger("GEDCOMDatei1");
    ASSERT_EQ(CountAllPersons(), 15);
    // A new family without a file: Yes needs the save dialog, which is cancelled.
    CurrentFileName.clear();
    SetDataModified(true);
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("SaveNewFamily"), IDYES);
    Trigger("DateiNeu");
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("SaveNewFamily")});
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_TRUE(DataModified);

    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("SaveNewFamily"), IDYES);
    EXPECT_FALSE(m_form->OpenFileByName(m_family));
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_TRUE(DataModified);
    EXPECT_TRUE(TestUi().fileRequests.size() == 1 && TestUi().fileRequests[0].save);
}

// More than ten persons deleted since the last save: Save asks whether to
// save under a new name.
TEST_F(MainFormTest, SaveAsksTooMuchDeletedAboveTen)
{
    for (const int deleted : {10, 11}) {
        SCOPED_TRACE(deleted);
        // The family as a native file: saving keeps its format.
        const QString native = m_dir.filePath(QStringLiteral("family-%1.wzk").arg(deleted));
        ASSERT_TRUE(m_form->OpenFileByName(m_family));
        TestUi().fileAnswers << FileDialogAnswer{native, 1};
        ASSERT_TRUE(m_form->SaveAs(1));
        ASSERT_EQ(CurrentFileName, native);
        for (int i = 0; i < deleted; ++i)
            DeletePerson(FirstPerson(PersonListAnchor));
        ASSERT_EQ(DeletedSinceSave, deleted);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("TooMuchDeletedSaveNewName"), IDNO);

        Trigger("DateiSpeichern");

        EXPECT_EQ(TestUi().Keys().contains(QStringLiteral("TooMuchDeletedSaveNewName")), deleted == 11);
        // No (or no question): saved under the same name.
        EXPECT_FALSE(DataModified);
        EXPECT_EQ(DeletedSinceSave, 0);
        EXPECT_EQ(CurrentFileName, native);
        EXPECT_TRUE(TestUi().fileRequests.isEmpty());
    }
}

TEST_F(MainFormTest, CancelToTooMuchDeletedSavesNothing)
{
    const QString native = m_dir.filePath(QStringLiteral("family.wzk"));
    ASSERT_TRUE(m_form->OpenFileByName(m_family));
    TestUi().fileAnswers << FileDialogAnswer{native, 1};
    ASSERT_TRUE(m_form->SaveAs(1));
    const QByteArray saved = ReadBytes(native);
    for (int i = 0; i < 11; ++i)
        DeletePerson(FirstPerson(PersonListAnchor));
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("TooMuchDeletedSaveNewName"), IDCANCEL);
    Trigger("DateiSpeichern");
    EXPECT_EQ(ReadBytes(native), saved);
    EXPECT_TRUE(DataModified);

    // Opening another file now asks about the deleted persons.
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ManyPersonsDeleted"), IDCANCEL);
    EXPECT_FALSE(m_form->OpenFileByName(m_family));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ManyPersonsDeleted")});
    EXPECT_EQ(CountAllPersons(), 4);
}

// Closing: refused before the start-up finished; with modified data the
// question decides.
TEST_F(MainFormTest, CloseQueryProtectsModifiedData)
{
    ASSERT_TRUE(m_form->OpenFileByName(m_family));
    m_form->StartupDone = false;
    EXPECT_FALSE(m_form->FormCloseQuery());
    m_form->StartupDone = true;
    EXPECT_TRUE(m_form->FormCloseQuery());

    SetDataModified(true);
    for (const auto& [answer, closes] : {std::pair{IDCANCEL, false}, std::pair{IDNO, true}}) {
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("ChangedFile"), answer);
        EXPECT_EQ(m_form->FormCloseQuery(), closes);
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ChangedFile")});
    }
}

TEST_F(MainFormTest, RecentFilesKeepTheNewestTen)
{
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        files << m_dir.filePath(QStringLiteral("f%1.ged").arg(i));
        ASSERT_TRUE(QFile::copy(m_family, files.last()));
        m_form->AddRecentFile(files.last());
    }
    m_form->AddRecentFile(files[5]);
    const QStringList recent = m_form->RecentFiles();
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.first(), files[5]);
    EXPECT_EQ(recent[1], files[11]);
    EXPECT_FALSE(recent.contains(files[0]));

    // The list survives into the next run; a file that is gone is dropped.
    QFile::remove(files[11]);
    m_form.reset();
    TMainForm next;
    EXPECT_EQ(next.RecentFiles().first(), files[5]);
    EXPECT_FALSE(next.RecentFiles().contains(files[11]));
    EXPECT_EQ(next.RecentFiles().size(), 9);
}

// Every command either runs or is disabled: commands of windows that are not
// part of the program yet are off until their hook is installed.
TEST_F(MainFormTest, CommandsWithoutTheirWindowAreDisabled)
{
    auto* options = m_form->findChild<QAction*>(QStringLiteral("Optionen1"));
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isEnabled());
    int runs = 0;
    MainFormHooks().Commands.insert(QStringLiteral("Optionen1"), [&runs] { ++runs; });
    m_form->UpdateMenuStates();
    EXPECT_TRUE(options->isEnabled());
    options->trigger();
    EXPECT_EQ(runs, 1);
    MainFormHooks().Commands.remove(QStringLiteral("Optionen1"));
    m_form->UpdateMenuStates();
    EXPECT_FALSE(options->isEnabled());
}

}  // namespace
