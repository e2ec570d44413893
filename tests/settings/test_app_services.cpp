/*
 * Checks the message boxes, the consent question before an online search, the clipboard and the
 * offer to open a finished file, with a scripted interface in place of real dialogs. A test queues
 * answers, calls the service and then examines the recorded messages. That interface is shared, so
 * Reset parts one step from the next. The stored option, PATH and the choice of opener outlive a
 * test too and are put back at its end.
 */
#include "settings/AppServices.h"
#include "settings/OutputFiles.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Replaces the lookup of translations by the key in angle brackets, so the expected text shows
// which keys were asked for, whatever the language.
QString Texts(const QString& key) { return "<" + key + ">"; }

}  // namespace

TEST(AppServices, MessageBoxesCarryTheProductNameAndRetryOnce)
{
    auto& ui = test::TestUi();
    EXPECT_EQ(ShowInfoMessage(QString(), "Empty"), IDOK);
    // A fatal check, because the lines below index into the list and must not run when it is
    // empty.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].caption, "Wurzelkorb");
    EXPECT_EQ(ui.messages[0].flags, MB_OK);
    EXPECT_EQ(ui.messages[0].key, "Empty");

    ui.Reset();
    ui.answers = {IDNO};
    EXPECT_EQ(ShowMessageBox("Save?", 0x124, "ChangedFile"), IDNO);
    EXPECT_EQ(ui.messages.size(), 1);

    // A box that could not be shown (0) is shown once more as "Out of memory".
    ui.Reset();
    ui.answers = {0, IDYES};
    EXPECT_EQ(ShowMessageBoxCaption("Delete?", "Anna Müller", 0x24), IDYES);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0].caption, "Anna Müller");
    EXPECT_EQ(ui.messages[1].caption, "Out of memory");
    EXPECT_EQ(ui.messages[1].text, "Delete?");
    // Only the caption differs in the second box; the text and the flags are passed on unchanged.
    EXPECT_EQ(ui.messages[1].flags, 0x24);
}

TEST(AppServices, OnlineSearchConsent)
{
    struct Case {
        int consent;
        bool force, once, all;
        int answer;           // -1: no question expected
        bool uncheckShowAlways;
        bool result;
        int consentAfter;
        const char* key;
    };
    // Consent 2 allows and 0 refuses without a question, while 1 asks. Force makes a stored 0 ask
    // as well, but not the 5. When once and all are both set, once picks the key. The answer is
    // stored only if the box for showing the question again is unticked: Yes then turns 1 into 2
    // and No turns it into 0, whereas the Yes in the fourth row leaves the 0 alone.
    const Case cases[] = {
        {2, false, false, false, -1, false, true, 2, ""},
        {2, true, true, true, -1, false, true, 2, ""},
        {0, false, false, false, -1, false, false, 0, ""},
        {0, true, false, true, IDYES, false, true, 0, "InternetSearchInfoAll"},
        {1, false, false, false, IDNO, false, false, 1, "InternetSearchInfoBackground"},
        {1, true, true, true, IDYES, true, true, 2, "InternetSearchInfoOnce"},
        {1, false, false, true, IDNO, true, false, 0, "InternetSearchInfoAll"},
        {5, true, true, true, -1, false, false, 5, ""},
    };
    auto& ui = test::TestUi();
    for (const Case& c : cases) {
        ui.Reset();
        if (c.answer >= 0)
            ui.answers = {c.answer};
        ui.dontShowAgainAnswer = c.uncheckShowAlways;
        // The function changes the consent through its argument, so it gets a copy and the row
        // keeps the starting value for the failure messages.
        int consent = c.consent;
        EXPECT_EQ(ConfirmOnlineRecordSearch(consent, c.force, c.once, c.all, &Texts), c.result) << c.consent;
        EXPECT_EQ(consent, c.consentAfter) << c.consent;
        if (c.answer < 0) {
            EXPECT_TRUE(ui.messages.isEmpty()) << c.consent;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1);
        const UiMessage& m = ui.messages[0];
        EXPECT_EQ(m.key, QString(c.key));
        // The first two lines come from the lookup and carry brackets; the third is a fixed name
        // that is not looked up.
        EXPECT_EQ(m.text, "<" + QString(c.key) + ">\n<InternetSearchInfo>\nMyHeritage");
        EXPECT_EQ(m.flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_FALSE(m.dontShowAgainKey.isEmpty());
    }
    // Without an answer the default button, No, is taken.
    ui.Reset();
    int consent = 1;
    EXPECT_FALSE(ConfirmBackgroundRecordSearch(consent, &Texts));

    // The stored option and the language file's texts.
    const int saved = Options().InternetSearchVariant;
    // This overload takes no consent argument and works on the stored option, so the test sets it
    // to 1 to get a question and restores it below.
    Options().InternetSearchVariant = 1;
    ui.Reset();
    ui.answers = {IDYES};
    ui.dontShowAgainAnswer = true;
    EXPECT_TRUE(ConfirmOnlineRecordSearch(true, true, true));
    EXPECT_EQ(Options().InternetSearchVariant, 2);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(TranslateKey("InternetSearchInfoOnce") + "\n"));
    EXPECT_TRUE(ConfirmBackgroundRecordSearch());  // now allowed without a question
    // The count is still 1 from the question before, which proves that the second call went
    // through without asking.
    EXPECT_EQ(ui.messages.size(), 1);
    Options().InternetSearchVariant = saved;
}

TEST(AppServices, ClipboardGetsTheText)
{
    CopyTextToClipboard(QStringLiteral("Anna Müller\n1850"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Anna Müller\n1850"));
    // These calls leave nothing to compare; the test only shows that they return.
    WriteLog("ignored");
    WriteLogText("ignored");
    DoNothing();
}

TEST(AppServices, AskOpenOutputFileAsksOnceAndOnlyForAFile)
{
    auto& ui = test::TestUi();
    ui.Reset();
    AskOpenOutputFile(QString());
    EXPECT_TRUE(ui.messages.isEmpty());

    QTemporaryDir dir;
    const QString report = dir.filePath("Family - Import.txt");
    test::WriteBytes(report, "Imported\n");
    // Answering No keeps the test from starting a real program.
    ui.answers = {IDNO};
    AskOpenOutputFile(report);
    EXPECT_EQ(ui.Keys(), QStringList{"OpenOutputFileNow"});
    EXPECT_EQ(ui.messages.value(0).flags, MB_YESNO | MB_ICONQUESTION);
}

// The question comes only when the desktop has a program for the file's
// type, or for a type it belongs to (a CSV file is plain text); a file
// nothing opens is not offered, and nothing is reported.
struct OpenOutputCase {
    const char* file;
    const char* knownType;  // the one type the desktop has a program for
    bool asked;
};

TEST(AppServices, AskOpenOutputFileAsksOnlyWhenSomethingCanOpenTheFile)
{
    auto& ui = test::TestUi();
    QTemporaryDir dir;
    const QString savedPath = qEnvironmentVariable("PATH");
    // With Qt's opener off, the lookup uses the xdg-mime command found through PATH, which the
    // test can replace.
    UseQtUrlOpener(false);
    // A type with a program is not always enough: an unknown ending is not offered even if
    // application/octet-stream has one, nor is a shell script whose own type has one.
    const OpenOutputCase cases[] = {
        {"persons.csv", "text/csv", true},   {"persons.csv", "text/plain", true}, {"persons.csv", "image/png", false},
        {"chart.png", "image/png", true},    {"family.zzq", "text/csv", false},   {"family.zzq", "application/octet-stream", false},
        {"export.sh", "application/x-shellscript", false},
    };
    int n = 0;
    for (const OpenOutputCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.knownType);
        // Each row gets its own folder, bin1, bin2 and so on, and with it its own command.
        const QString bin = dir.filePath(QStringLiteral("bin%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(bin));
        // The third argument is the type, as in "xdg-mime query default text/csv". The script
        // names a viewer only for the known type and exits with 0 either way, so empty output is
        // what says that there is no program.
        test::WriteBytes(bin + "/xdg-mime", QStringLiteral("#!/bin/sh\n[ \"$3\" = \"%1\" ] && echo viewer.desktop\nexit 0\n")
                                          .arg(QString::fromLatin1(c.knownType)).toUtf8());
        // Without the right to execute, the search through PATH would pass over this file and
        // could find the system's own command.
        QFile::setPermissions(bin + "/xdg-mime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The new folder goes in front so that its command is found first. Building on the saved
        // value keeps folders of earlier rows out.
        qputenv("PATH", (bin + u':' + savedPath).toLocal8Bit());
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        test::WriteBytes(file, "Anna;1850\n");
        ui.Reset();
        ui.answers = {IDNO};
        AskOpenOutputFile(file);
        EXPECT_EQ(ui.Keys(), c.asked ? QStringList{"OpenOutputFileNow"} : QStringList{});
    }
    qputenv("PATH", savedPath.toLocal8Bit());
    UseQtUrlOpener(true);
}
