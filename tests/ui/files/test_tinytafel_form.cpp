// The sender dialog of the surname summary: it shows the researcher texts,
// refuses OK without a name or without any way to reach the researcher,
// stores what was typed on OK only, and is the dialog the summary asks with.

#include "TestEnv.h"
#include "../core/PersonFixture.h"
#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "ScriptedUi.h"

#include "fileio/FileTypes.h"
#include "fileio/TinyTafel.h"
#include "ui/files/TinyTafelForm.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace wzk::test {
namespace {

// Two pieces of program-wide state are guarded here: the researcher texts and the
// ShowTinyTafelForm hook. Both are put right before the base fixture is taken down, so a test may
// type, store and install freely.
class TinyTafelFormTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        ClearTinyTafelResearcher();
        m_saved = ShowTinyTafelForm;
    }
    void TearDown() override
    {
        ShowTinyTafelForm = m_saved;
        ClearTinyTafelResearcher();
        PersonTest::TearDown();
    }
    // Shows the dialog modally and runs the steps while it is open; the
    // result is the dialog's.
    static int Run(const std::function<void(TTinyTafelForm&)>& whileShown)
    {
        TTinyTafelForm& form = TinyTafelForm();
        // exec() blocks, so the steps are queued first and run once the dialog's event loop turns.
        // The captured references stay valid because exec() returns before this function does.
        QTimer::singleShot(0, &form, [&] {
            whileShown(form);
            // Steps that just read the fields, or whose OK was refused, leave the dialog open;
            // rejecting it here lets exec() return. If OKClick already closed it, the form is
            // hidden and its own result stands.
            if (form.isVisible())
                form.reject();
        });
        return form.exec();
    }
    static void Type(TTinyTafelForm& f, const char* name, const char* address, const char* phone, const char* mail)
    {
        f.NameEdit()->setText(QString::fromUtf8(name));
        f.AddressEdit()->setPlainText(QString::fromUtf8(address));
        f.PhoneEdit()->setText(QString::fromUtf8(phone));
        f.MailEdit()->setText(QString::fromUtf8(mail));
    }

    // Holds the hook as it was before the test, because InstallTinyTafelForm replaces it.
    bool (*m_saved)() = nullptr;
};

TEST_F(TinyTafelFormTest, ShowsTheResearcherTextsWithTheNameFocused)
{
    TinyTafelResearcherName = QStringLiteral("Ida Offen");
    TinyTafelResearcherAddress = QStringLiteral("Street 1\r\nTown");
    TinyTafelResearcherPhone = QStringLiteral("0123");
    TinyTafelResearcherMail = QStringLiteral("ida@example.org");
    QString name, address, phone, mail, focused;
    Run([&](TTinyTafelForm& f) {
        name = f.NameEdit()->text();
        address = f.AddressEdit()->toPlainText();
        phone = f.PhoneEdit()->text();
        mail = f.MailEdit()->text();
        // Read while the dialog is open, since the test is about where the focus stands when the
        // user first sees it.
        focused = f.focusWidget() ? f.focusWidget()->objectName() : QString();
    });
    EXPECT_EQ(name, QStringLiteral("Ida Offen"));
    // The address is stored with CR LF, but a plain text edit hands its lines back parted by a
    // single LF.
    EXPECT_EQ(address, QStringLiteral("Street 1\nTown"));
    EXPECT_EQ(phone, QStringLiteral("0123"));
    EXPECT_EQ(mail, QStringLiteral("ida@example.org"));
    EXPECT_EQ(focused, QStringLiteral("TTName"));
}

TEST_F(TinyTafelFormTest, OkNeedsANameAndAWayToReachTheResearcher)
{
    // One attempt to press OK: the four typed texts, and what must come of them. A null refusal
    // stands for a dialog that closes and stores.
    struct Case {
        const char* name;
        const char* address;
        const char* phone;
        const char* mail;
        const char* refusal;  // the message key, or null when OK closes the dialog
        const char* focused;  // the field that gets the focus on a refusal
    };
    // The first two rows are refused, for the name and for the missing way of contact. The others
    // show that one of address, phone or mail is enough, and that neither blanks nor an empty line
    // are trimmed away before the check.
    const Case cases[] = {
        {"", "Street 1", "0123", "a@b.org", "MustEnterName", "TTName"},
        {"Ida", "", "", "", "MustEnterAdressOrTelephone", "TTAdresse"},
        {"   ", "Street 1", "", "", nullptr, nullptr},  // blanks are a name
        {"Ida", "\n", "", "", nullptr, nullptr},        // one empty line is an address
        {"Ida", "", "", "a@b.org", nullptr, nullptr},
        {"Ida", "", "0123", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.address + "|" + c.phone + "|" + c.mail);
        // Messages and researcher texts of the previous row would otherwise count for this one:
        // Keys() is compared as a whole and front() has to be this row's message.
        TestUi().Reset();
        ClearTinyTafelResearcher();
        bool stayedOpen = false;
        QString focused;
        const int result = Run([&](TTinyTafelForm& f) {
            Type(f, c.name, c.address, c.phone, c.mail);
            f.OKClick();
            // Taken straight after OKClick, before Run rejects a dialog that is still open;
            // afterwards it would be hidden in either case.
            stayedOpen = f.isVisible();
            focused = f.focusWidget() ? f.focusWidget()->objectName() : QString();
        });
        if (c.refusal) {
            EXPECT_EQ(TestUi().Keys(), QStringList{QString::fromLatin1(c.refusal)});
            // The mask 0xF0 picks the icon bits out of the message box flags, so the buttons asked
            // for do not matter here.
            EXPECT_EQ(TestUi().messages.front().flags & 0xF0, int(MB_ICONWARNING));
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focused, QString::fromLatin1(c.focused));
            // OK was refused, so the dialog ended through the reject in Run.
            EXPECT_EQ(result, int(IDCANCEL));
            // A refusal must store nothing. In the first row "Street 1" was typed and the name is
            // missing, and the address has to stay empty all the same.
            EXPECT_TRUE(TinyTafelResearcherName.isEmpty() && TinyTafelResearcherAddress.isEmpty());
        } else {
            EXPECT_TRUE(TestUi().Keys().isEmpty());
            EXPECT_EQ(result, int(IDOK));
            // Stored exactly as typed: the row with three blanks as the name expects those three
            // blanks back.
            EXPECT_EQ(TinyTafelResearcherName, QString::fromUtf8(c.name));
            EXPECT_EQ(TinyTafelResearcherPhone, QString::fromUtf8(c.phone));
            EXPECT_EQ(TinyTafelResearcherMail, QString::fromUtf8(c.mail));
        }
    }
}

TEST_F(TinyTafelFormTest, CancelKeepsTheTextsAndTheNextShowingStartsFromThem)
{
    TinyTafelResearcherName = QStringLiteral("Ida");
    TinyTafelResearcherMail = QStringLiteral("ida@example.org");
    // The steps type but do not press OK, so Run ends the dialog with its reject.
    EXPECT_EQ(Run([](TTinyTafelForm& f) { Type(f, "Other", "Lane 2", "9", ""); }), int(IDCANCEL));
    EXPECT_EQ(TinyTafelResearcherName, QStringLiteral("Ida"));
    // "Lane 2" was typed into the address, which was empty since SetUp; it must not have reached
    // the stored text.
    EXPECT_EQ(TinyTafelResearcherAddress, QString());
    EXPECT_EQ(TinyTafelResearcherMail, QStringLiteral("ida@example.org"));
    QString shownName;
    // The form is the same object as before and its name field last held "Other", so "Ida" appears
    // only if each showing fills the fields from the stored texts again.
    Run([&](TTinyTafelForm& f) { shownName = f.NameEdit()->text(); });
    EXPECT_EQ(shownName, QStringLiteral("Ida"));
}

// The summary asks with this dialog once the program installed it; the
// address lines typed become the file's A lines.
TEST_F(TinyTafelFormTest, TheSummaryAsksWithThisDialog)
{
    InstallTinyTafelForm();
    // SetUp left the researcher empty, so the summary has to offer the submitter: the first line
    // becomes the name, the rest the address.
    AllData->SetSubmitter(QStringLiteral("Sub Name\nStreet 2"));
    TPerson* p = Make(QStringLiteral("A"), 1, QStringLiteral("Ridav"));
    p->SetBirthDate(QStringLiteral("1810"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.tt"));

    QString shownName, shownAddress;
    TTinyTafelForm& form = TinyTafelForm();
    // WriteTinyTafel opens the dialog itself and waits for it, so the answer must be queued before
    // the call.
    QTimer::singleShot(0, &form, [&] {
        shownName = form.NameEdit()->text();
        shownAddress = form.AddressEdit()->toPlainText();
        form.AddressEdit()->setPlainText(QStringLiteral("Street 2\nTown"));
        form.OKClick();
    });
    ASSERT_TRUE(WriteTinyTafel(path));
    EXPECT_EQ(shownName, QStringLiteral("Sub Name"));
    EXPECT_EQ(shownAddress, QStringLiteral("Street 2"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's lines end in CR LF. The two address lines typed above give two A lines after the
    // N line, which shows that the typed address is used and not the submitter's single line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 3), QStringList({"N Sub Name", "A Street 2", "A Town"}));

    // Cancelled: no file.
    QFile::remove(path);
    // The file from the first run was removed just before, so finding none afterwards proves that
    // cancelling wrote nothing.
    QTimer::singleShot(0, &form, [&] { form.reject(); });
    EXPECT_FALSE(WriteTinyTafel(path));
    EXPECT_FALSE(QFile::exists(path));
}

// Each pass builds a form of its own while that pass's language is in force, instead of taking the
// shared one, whose captions could come from an earlier language.
TEST(TinyTafelFormTexts, CaptionsComeFromTheLanguageFile)
{
    struct Case {
        const char* language;
        const char* caption;
        const char* address;
        const char* cancel;
    };
    const Case cases[] = {
        {"English", "TinyTafel - Researcher's address", "Address:", "&Cancel"},
        {"German", "TinyTafel - Ahnenforscheradresse", "Adresse:", "&Abbrechen"},
    };
    for (const Case& c : cases) {
        const ShippedLanguage language(QString::fromLatin1(c.language));
        TTinyTafelForm form;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("AdresseLabel"))->text(), QString::fromUtf8(c.address));
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("Abbruch"))->text(), QString::fromUtf8(c.cancel));
        // The refusal's text must be there too: the result may not merely repeat the key.
        EXPECT_FALSE(TranslateKey(QStringLiteral("MustEnterName")).contains(QLatin1String("MustEnterName")));
    }
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

// The researcher belongs to the data open: opening another file offers that
// file's submitter, new data starts with nothing.
class TinyTafelResearcherTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        // Saved before the install below; the other way round TearDown would put back the
        // installed dialog.
        m_savedShow = ShowTinyTafelForm;
        InstallTinyTafelForm();
    }
    void TearDown() override
    {
        ShowTinyTafelForm = m_savedShow;
        ClearTinyTafelResearcher();
        MainCommandsTest::TearDown();
    }
    // The summary through the save menu; the dialog is answered by act.
    void SaveSummary(const QString& path, const std::function<void(TTinyTafelForm&)>& act)
    {
        // Both answers stand ready before the command runs: the path and type for the file dialog,
        // then act for the form named TinyTafelForm. The script lives until Trigger returns.
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveData, dfTinyTafel)};
        ModalScript script({{QStringLiteral("TinyTafelForm"), [&](QWidget* w) { act(*static_cast<TTinyTafelForm*>(w)); }}});
        Trigger("TinyTafel1");
    }
    bool (*m_savedShow)() = nullptr;
};

TEST_F(TinyTafelResearcherTest, AnotherFileOffersItsSubmitterAndNewDataNobody)
{
    const QString first = m_dir.filePath(QStringLiteral("first.tt"));
    SaveSummary(first, [](TTinyTafelForm& f) {
        f.NameEdit()->setText(QStringLiteral("Ida Offen"));
        f.PhoneEdit()->setText(QStringLiteral("0123"));
        f.MailEdit()->setText(QStringLiteral("ida@example.org"));
        f.OKClick();
    });
    ASSERT_TRUE(ReadBytes(first).startsWith("N Ida Offen\r\n"));

    const QString other = m_dir.filePath(QStringLiteral("other.ged"));
    ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/tinytafel-submitter.ged"), other));
    TestUi().fileAnswers << FileDialogAnswer{other, FileTypeIndexOfCode(fdOpenData, 2)};
    Trigger("GEDCOMDatei1");
    // Makes sure the second file really replaced the data before its submitter is looked for.
    ASSERT_EQ(CountAllPersons(), 1);
    QString name, address, phone, mail;
    // The first save left a name, phone and mail stored. Opening the other file must drop all of
    // them, so phone and mail are expected empty and not as Ida's.
    SaveSummary(m_dir.filePath(QStringLiteral("other.tt")), [&](TTinyTafelForm& f) {
        name = f.NameEdit()->text();
        address = f.AddressEdit()->toPlainText();
        phone = f.PhoneEdit()->text();
        mail = f.MailEdit()->text();
        f.reject();
    });
    EXPECT_EQ(name, QStringLiteral("Bea Sender"));
    EXPECT_EQ(address, QStringLiteral("Street 2\n12345 Town"));
    EXPECT_EQ(phone, QString());
    EXPECT_EQ(mail, QString());

    // Filled again so that the empty texts after DateiNeu show a clearing and not just the state
    // the cancelled dialog left.
    TinyTafelResearcherName = QStringLiteral("Ida Offen");
    TinyTafelResearcherMail = QStringLiteral("ida@example.org");
    // With no unsaved change there is nothing for DateiNeu to ask about first.
    ClearDataModified();
    Trigger("DateiNeu");
    EXPECT_EQ(TinyTafelResearcherName, QString());
    EXPECT_EQ(TinyTafelResearcherAddress, QString());
    EXPECT_EQ(TinyTafelResearcherPhone, QString());
    EXPECT_EQ(TinyTafelResearcherMail, QString());
}

}  // namespace
}  // namespace wzk::test
