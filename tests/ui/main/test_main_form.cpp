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
#include "fileio/RecoveryCopy.h"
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

#include <functional>
#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

// A menu item or tool button of the one main window, triggered when enabled.
void MainFormTestTrigger(const char* name)
{
    auto* action = MainForm() ? MainForm()->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
}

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
    static void Trigger(const char* name) { MainFormTestTrigger(name); }
    // File > Open > GEDCOM file, the dialog answered with the file.
    void OpenThroughMenu(const QString& path)
    {
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdOpenData, 2)};
        Trigger("GEDCOMDatei1");
    }
    QString CountPanel() const { return m_form->StatusPanel(0)->text(); }
    // The family read from its GEDCOM file and saved in the program's own kind.
    QString FamilyAsNativeFile()
    {
        const QString native = m_dir.filePath(QStringLiteral("family.wzk"));
        EXPECT_TRUE(m_form->OpenFileByName(m_family));
        TestUi().fileAnswers << FileDialogAnswer{native, FileTypeIndexOfCode(fdSaveData, 1)};
        EXPECT_TRUE(m_form->SaveAs(1));
        return native;
    }
    // A table of persons beside the family.
    QString TableFile()
    {
        const QString csv = m_dir.filePath(QStringLiteral("table.csv"));
        EXPECT_TRUE(QFile::exists(csv) || QFile::copy(FixtureDir() + QStringLiteral("/csv/quoted.csv"), csv));
        return csv;
    }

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

    // Opening another file now asks about the deleted persons; Cancel leaves
    // the data, its title and the recent files as they were.
    const QString title = m_form->windowTitle();
    const QStringList recent = m_form->RecentFiles();
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ManyPersonsDeleted"), IDCANCEL);
    EXPECT_FALSE(m_form->OpenFileByName(m_family));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ManyPersonsDeleted")});
    EXPECT_EQ(CountAllPersons(), 4);
    EXPECT_EQ(m_form->windowTitle(), title);
    EXPECT_EQ(m_form->RecentFiles(), recent);
    EXPECT_EQ(CurrentFileName, native);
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

// Save keeps a family file in its own kind under its name; data read from a
// table or a backup, and a new family, go through the save dialog with the
// program's own kind, so nothing is written where it would not all fit.
TEST_F(MainFormTest, SaveWritesFamilyFilesInPlaceAndAsksForAFileOtherwise)
{
    const QString native = FamilyAsNativeFile();
    const QString backup = m_dir.filePath(QStringLiteral("family.001.bak"));
    ASSERT_TRUE(QFile::copy(native, backup));
    const QString csv = TableFile();
    struct Case {
        QString file;
        bool newFamily;
        bool dialog;
        QByteArray written;  // how the file saved in place begins
    };
    const Case cases[] = {
        {m_family, false, false, "0 HEAD"},
        {native, false, false, ReadBytes(native).left(4)},
        {csv, false, true, {}},
        {backup, false, true, {}},
        {m_family, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + (c.newFamily ? " as a new family" : ""));
        ASSERT_TRUE(m_form->OpenFileByName(c.file));
        if (c.newFamily)
            CurrentFileName.clear();
        FirstPerson(PersonListAnchor)->SetGivenNames(QStringLiteral("Typed"));
        SetDataModified(true);
        const QByteArray before = ReadBytes(c.file);
        TestUi().Reset();

        Trigger("DateiSpeichern");

        ASSERT_EQ(TestUi().fileRequests.size(), c.dialog ? 1 : 0);
        if (c.dialog) {
            // The dialog was cancelled: nothing written, the change still open.
            EXPECT_TRUE(TestUi().fileRequests[0].save);
            EXPECT_EQ(TestUi().fileRequests[0].filterIndex, FileTypeIndexOfCode(fdSaveData, 1));
            EXPECT_EQ(ReadBytes(c.file), before);
            EXPECT_TRUE(DataModified);
        } else {
            EXPECT_FALSE(DataModified);
            EXPECT_EQ(CurrentFileName, c.file);
            EXPECT_TRUE(ReadBytes(c.file).left(16).contains(c.written));
            EXPECT_NE(ReadBytes(c.file), before);
        }
        ClearDataModified();
    }
}

// Save as the program's own kind names the family after the written file, as
// GEDCOM does for a family without a file; GEDCOM written from a family with
// a file, and every other kind, is an export: the family keeps its file and
// title, and without a submitter its changes, so closing still asks for them.
TEST_F(MainFormTest, SaveAsNamesTheFamilyOnlyWhereTheFileBecomesItsFile)
{
    struct Case {
        int kind;
        const char* name;
        bool newFamily;
        bool named;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {1, "saved.wzk", false, true, false},
        {2, "exported.ged", false, false, true},
        {2, "first.ged", true, true, false},
        {10, "export.csv", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_form->OpenFileByName(m_family));
        if (c.newFamily)
            CurrentFileName.clear();
        FirstPerson(PersonListAnchor)->SetGivenNames(QStringLiteral("Typed"));
        SetDataModified(true);
        const QString target = m_dir.filePath(QString::fromLatin1(c.name));
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("TooMuchDetailsForCsv"), IDYES);
        TestUi().fileAnswers << FileDialogAnswer{target, FileTypeIndexOfCode(fdSaveData, c.kind)};

        ASSERT_TRUE(m_form->SaveAs(c.kind));

        EXPECT_TRUE(QFileInfo(target).size() > 0);
        const QString file = c.named ? target : m_family;
        EXPECT_EQ(CurrentFileName.toStdString(), file.toStdString());
        EXPECT_EQ(DataModified, c.modifiedAfter);
        EXPECT_EQ(m_form->windowTitle().toStdString(),
                  (QStringLiteral("Wurzelkorb 4.34 - [") + QFileInfo(file).fileName() +
                   (c.modifiedAfter ? QStringLiteral("*]") : QStringLiteral("]"))).toStdString());
        EXPECT_EQ(m_form->RecentFiles().value(0).toStdString(), file.toStdString());
        ClearDataModified();
    }
}

// File > Add puts the chosen file's persons into the open family, which keeps
// its file and shows the change; persons that look like one another offer
// the merge when the program has it.
TEST_F(MainFormTest, AddKeepsTheFamilyFileAndOffersTheMergeForDuplicates)
{
    const QString second = m_dir.filePath(QStringLiteral("second.ged"));
    ASSERT_TRUE(QFile::copy(m_family, second));
    struct Case {
        const char* name;
        bool mergeAvailable;
        int answer;
        int mergeRuns;
    };
    const Case cases[] = {
        {"merge taken", true, IDYES, 1},
        {"merge declined", true, IDNO, 0},
        {"no merge", false, IDYES, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        if (c.mergeAvailable)
            MainFormHooks().Commands.insert(QStringLiteral("Verschmelzen"), [&runs] { ++runs; });
        ASSERT_TRUE(m_form->OpenFileByName(m_family));
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("JoinDuplicatePersons"), c.answer);
        TestUi().fileAnswers << FileDialogAnswer{second, FileTypeIndexOfCode(fdAddData, 2)};

        Trigger("DateiHinzufgen");

        EXPECT_EQ(CountAllPersons(), 30);
        EXPECT_EQ(CurrentFileName, m_family);
        EXPECT_TRUE(DataModified);
        EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Wurzelkorb 4.34 - [main-form-family.ged*]"));
        EXPECT_EQ(CountPanel(), QStringLiteral("30 persons"));
        EXPECT_EQ(m_form->RecentFiles().value(0), m_family);
        EXPECT_EQ(TestUi().Keys().contains(QStringLiteral("JoinDuplicatePersons")), c.mergeAvailable);
        EXPECT_EQ(runs, c.mergeRuns);
        MainFormHooks().Commands.remove(QStringLiteral("Verschmelzen"));
        ClearDataModified();
    }
}

// The import report is offered for the data of an imported file only: a
// table or a GEDCOM file, not a family file read afterwards.
TEST_F(MainFormTest, ImportReportFollowsTheKindOfTheFileRead)
{
    const QString native = FamilyAsNativeFile();
    const QString csv = TableFile();
    QAction* report = m_form->findChild<QAction*>(QStringLiteral("GedcomImportReport"));
    for (const auto& [file, offered] : {std::pair{csv, true}, std::pair{native, false}, std::pair{m_family, true},
                                        std::pair{native, false}}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(m_form->OpenFileByName(file));
        EXPECT_EQ(report->isEnabled(), offered);
    }
}

// The question before open, close and new, by the state of the data; Cancel
// leaves the data, its file and its changes as they were.
TEST_F(MainFormTest, TheSaveQuestionNamesTheFileAndTheDeletedPersons)
{
    enum Command { Open, Close, New };
    struct Case {
        Command command;
        bool hasFile;
        int deleted;
        const char* question;
        QString text;
    };
    const QString changed = QStringLiteral("The family file main-form-family.ged has been changed.\nDo you want to save the changes?");
    const QString many = QStringLiteral("In the family file main-form-family.ged, 11 persons have been deleted.\nDo you want to save the changes?");
    const QString unsaved = QStringLiteral("The new family has not been saved yet.\nDo you want to save it?");
    const Case cases[] = {
        {Open, true, 10, "ChangedFile", changed},   {Open, true, 11, "ManyPersonsDeleted", many},
        {Open, false, 11, "SaveNewFamily", unsaved}, {Close, true, 10, "ChangedFile", changed},
        {Close, true, 11, "ManyPersonsDeleted", many}, {Close, false, 0, "SaveNewFamily", unsaved},
        {New, true, 11, "ChangedFile", changed},     {New, false, 11, "SaveNewFamily", unsaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << ' ' << c.hasFile << ' ' << c.deleted);
        ASSERT_TRUE(m_form->OpenFileByName(m_family));
        for (int i = 0; i < c.deleted; ++i)
            DeletePerson(FirstPerson(PersonListAnchor));
        SetDataModified(true);
        if (!c.hasFile)
            CurrentFileName.clear();
        const QString title = m_form->windowTitle();
        TestUi().Reset();
        TestUi().answersByKey.insert(QString::fromLatin1(c.question), IDCANCEL);

        switch (c.command) {
        case Open: EXPECT_FALSE(m_form->OpenFileByName(m_family)); break;
        case Close: EXPECT_FALSE(m_form->FormCloseQuery()); break;
        case New: Trigger("DateiNeu"); break;
        }

        ASSERT_EQ(TestUi().Keys(), QStringList{QString::fromLatin1(c.question)});
        EXPECT_EQ(TestUi().messages[0].text, c.text);
        EXPECT_EQ(CountAllPersons(), 15 - c.deleted);
        EXPECT_EQ(CurrentFileName, c.hasFile ? m_family : QString());
        EXPECT_TRUE(DataModified);
        EXPECT_EQ(m_form->windowTitle(), title);
        EXPECT_TRUE(TestUi().fileRequests.isEmpty());
        ClearDataModified();
    }
}

// Yes to the close question saves the way the data can hold all it has: its
// own file when that is a family file with at most ten persons deleted, else
// the save dialog for a family file; the window closes only once saved.
TEST_F(MainFormTest, CloseSavesWhereTheDataFitsAndStaysOpenUntilSaved)
{
    const QString csv = TableFile();
    const QString chosen = m_dir.filePath(QStringLiteral("chosen.wzk"));
    struct Case {
        const char* name;
        QString file;  // empty: a new family
        int deleted;
        const char* question;
        bool dialog;
        QString answer;  // the dialog's choice; empty cancels
        bool closes;
    };
    const Case cases[] = {
        {"own file", m_family, 0, "ChangedFile", false, {}, true},
        {"ten deleted", m_family, 10, "ChangedFile", false, {}, true},
        {"eleven deleted", m_family, 11, "ManyPersonsDeleted", true, chosen, true},
        {"table", csv, 0, "ChangedFile", true, {}, false},
        {"new family", m_family, 0, "SaveNewFamily", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_family);
        QFile::remove(chosen);
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/main-form-family.ged"), m_family));
        ASSERT_TRUE(m_form->OpenFileByName(c.file));
        if (QLatin1String(c.question) == QLatin1String("SaveNewFamily"))
            CurrentFileName.clear();
        for (int i = 0; i < c.deleted; ++i)
            DeletePerson(FirstPerson(PersonListAnchor));
        FirstPerson(PersonListAnchor)->SetGivenNames(QStringLiteral("Typed"));
        SetDataModified(true);
        const QByteArray before = ReadBytes(c.file);
        TestUi().Reset();
        TestUi().answersByKey.insert(QString::fromLatin1(c.question), IDYES);
        if (!c.answer.isEmpty())
            TestUi().fileAnswers << FileDialogAnswer{c.answer, FileTypeIndexOfCode(fdSaveData, 1)};

        EXPECT_EQ(m_form->FormCloseQuery(), c.closes);

        EXPECT_EQ(TestUi().Keys().value(0), QString::fromLatin1(c.question));
        ASSERT_EQ(TestUi().fileRequests.size(), c.dialog ? 1 : 0);
        if (c.dialog) {
            EXPECT_TRUE(TestUi().fileRequests[0].save);
            EXPECT_EQ(TestUi().fileRequests[0].filterIndex, FileTypeIndexOfCode(fdSaveData, 1));
        }
        EXPECT_EQ(DataModified, !c.closes);
        // What was typed is in the file written, or still in the open data.
        EXPECT_EQ(ReadBytes(c.file) != before, c.closes && !c.dialog);
        if (c.closes) {
            const QString saved = c.dialog ? c.answer : c.file;
            TestUi().Reset();
            ASSERT_TRUE(m_form->OpenFileByName(saved));
            EXPECT_EQ(CountAllPersons(), 15 - c.deleted);
            bool typed = false;
            for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
                typed = typed || p->GetGivenNames() == QLatin1String("Typed");
            EXPECT_TRUE(typed);
        } else {
            EXPECT_EQ(FirstPerson(PersonListAnchor)->GetGivenNames(), QStringLiteral("Typed"));
        }
        ClearDataModified();
    }
}

// While the recovery copy is being written, every command that reads,
// resets or writes the data says so once and leaves everything as it was.
TEST_F(MainFormTest, CommandsWaitWhileTheRecoveryCopyIsWritten)
{
    ASSERT_TRUE(m_form->OpenFileByName(m_family));
    StartRecoveryCopies();
    const QString other = m_dir.filePath(QStringLiteral("other.ged"));
    ASSERT_TRUE(QFile::copy(m_family, other));
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> command;
    };
    const Case cases[] = {
        {"open", [](TMainForm&) { MainFormTestTrigger("Ahnendatei1"); }},
        {"open tool button", [](TMainForm&) { MainFormTestTrigger("TBDateiOeffnen"); }},
        {"open by name", [&other](TMainForm& form) { form.OpenFileByName(other); }},
        {"add", [](TMainForm&) { MainFormTestTrigger("DateiHinzufgen"); }},
        {"new", [](TMainForm&) { MainFormTestTrigger("DateiNeu"); }},
        {"save", [](TMainForm&) { MainFormTestTrigger("DateiSpeichern"); }},
        {"save as", [](TMainForm&) { MainFormTestTrigger("GEDCOMDatei2"); }},
        {"close", [](TMainForm& form) { form.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstPerson(PersonListAnchor)->SetGivenNames(QStringLiteral("Typed"));
        SetDataModified(true);
        const QByteArray file = ReadBytes(m_family);
        ASSERT_TRUE(WriteRecoveryCopyNow());
        ASSERT_TRUE(RecoveryCopies().Busy());
        TestUi().Reset();

        c.command(*m_form);

        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("StillSavingTryAgainLater")});
        EXPECT_TRUE(TestUi().fileRequests.isEmpty());
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_EQ(CountAllPersons(), 15);
        EXPECT_EQ(FirstPerson(PersonListAnchor)->GetGivenNames(), QStringLiteral("Typed"));
        EXPECT_EQ(CurrentFileName, m_family);
        EXPECT_TRUE(DataModified);
        EXPECT_EQ(ReadBytes(m_family), file);
        ASSERT_TRUE(RecoveryCopies().WaitForCopy());
    }
    RecoveryCopies().Finish();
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
