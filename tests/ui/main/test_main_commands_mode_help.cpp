// Three small commands of the main window: the input-mode choice opens the
// person editor at the new mode's page, the help commands hand the help file
// to the desktop, and a language switch puts the genealogical signs back.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "OpenedUrls.h"
#include "PersonEditorFixture.h"

#include "app/AppWiring.h"
#include "ui/main/LanguageSwitch.h"
#include "core/InterfaceLanguage.h"
#include "ui/editor/EingabeForm.h"
#include "ui/files/ImportReportForm.h"
#include "ui/research/StatistikForm.h"

#include <QActionGroup>
#include <QMenu>
#include <QTabWidget>
#include <QUrl>
#include <QWhatsThis>

#include <functional>

using namespace wzk;
using namespace wzk::test;

namespace {

class InputModeCommand : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        PersonEditorFormTest::SetUp();
        m_savedAsk = TEingabeForm::AskInputMode;
        TEingabeForm::AskInputMode = [this](int current, bool forced) {
            asked << current;
            EXPECT_FALSE(forced);
            return answer;
        };
    }
    void TearDown() override
    {
        TEingabeForm::AskInputMode = m_savedAsk;
        EingabeForm().OpenAtPage = 0;
        PersonEditorFormTest::TearDown();
    }
    // The editor on the person as a command opens it; the page it shows.
    QString OpenEditor(TPerson* p)
    {
        TEingabeForm& form = EingabeForm();
        form.ShowPerson(p);
        form.show();
        const QString page = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->currentWidget()->objectName();
        form.accept();
        return page;
    }
    QList<int> asked;
    int answer = -1;

private:
    std::function<int(int, bool)> m_savedAsk;
};

TEST_F(InputModeCommand, TheEditorOpensAtTheNewModesPage)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    ASSERT_TRUE(p);
    // Complete mode, the editor left on the notes page.
    EingabeForm().OpenAtPage = 6;
    ASSERT_EQ(OpenEditor(p), QStringLiteral("TSAnmerkungen"));

    answer = imSimple;
    EXPECT_TRUE(ChooseInputMode());
    EXPECT_EQ(Options().InputMode, int(imSimple));
    EXPECT_EQ(OpenEditor(p), QStringLiteral("TSBasics"));

    // Complete leaves the page as it was.
    EingabeForm().OpenAtPage = 6;
    OpenEditor(p);
    answer = imComplete;
    EXPECT_TRUE(ChooseInputMode());
    EXPECT_EQ(OpenEditor(p), QStringLiteral("TSAnmerkungen"));

    answer = imReadOnly;
    EXPECT_TRUE(ChooseInputMode());
    EXPECT_EQ(OpenEditor(p), QStringLiteral("TSLebenslauf"));

    // Cancel changes nothing.
    answer = -1;
    EXPECT_FALSE(ChooseInputMode());
    EXPECT_EQ(Options().InputMode, int(imReadOnly));
    EXPECT_EQ(asked, (QList<int>{imComplete, imSimple, imComplete, imReadOnly}));
    EXPECT_FALSE(DataModified);
}


class HelpCommands : public MainCommandsTest {
protected:
    void TearDown() override
    {
        SetProgramFilePathForTesting(QString());
        MainCommandsTest::TearDown();
    }
};

TEST_F(HelpCommands, TipsAndContentsOpenTheHelpFile)
{
    SetProgramFilePathForTesting(m_dir.filePath(QStringLiteral("wurzelkorb")));
    m_form->UpdateMenuStates();
    EXPECT_FALSE(Action("TippszurEingabe")->isEnabled());  // no help file
    EXPECT_FALSE(Action("MenuItemInhalt")->isEnabled());

    const QString help = m_dir.filePath(QStringLiteral("Wurzelkorb4.chm"));
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_form->UpdateMenuStates();
    OpenedUrls catcher({QStringLiteral("file")});
    Trigger("TippszurEingabe");
    Trigger("MenuItemInhalt");
    const QUrl url = QUrl::fromLocalFile(QFileInfo(help).canonicalFilePath());
    EXPECT_EQ(catcher.opened, (QList<QUrl>{url, url}));
    EXPECT_TRUE(TestUi().Keys().isEmpty());
}

// The help button of a window's title bar opens the help file, never the
// desktop's "what's this" mode; without a help file nothing opens.
TEST_F(HelpCommands, TheTitleBarsHelpButtonOpensTheHelpFile)
{
    SetProgramFilePathForTesting(m_dir.filePath(QStringLiteral("wurzelkorb")));
    const QString help = m_dir.filePath(QStringLiteral("Wurzelkorb4.chm"));
    const struct {
        const char* window;
        std::function<void()> open;
    } windows[] = {
        {"EingabeForm",
         [] {
             EingabeForm().ShowPerson(Person("@I1@"));
             EingabeForm().exec();
         }},
        {"StatistikForm", [] { RunStatisticCommand(1); }},
        {"GedcomFehlerForm", [] { ImportReportForm().ShowReport(); }},
    };
    for (const bool helpFile : {false, true}) {
        if (helpFile) {
            QFile file(help);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.window) + (helpFile ? " with help" : " without help"));
            OpenedUrls catcher({QStringLiteral("file")});
            bool offered = false;
            {
                ModalScript script({{QString::fromLatin1(w.window), [&offered](QWidget* window) {
                                         offered = window->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
                                         // What the window manager's help button sends.
                                         QEvent click(QEvent::EnterWhatsThisMode);
                                         QApplication::sendEvent(qApp, &click);
                                         EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
                                         QWhatsThis::leaveWhatsThisMode();
                                         static_cast<QDialog*>(window)->reject();
                                     }}});
                w.open();
            }
            EXPECT_TRUE(offered);
            const QUrl url = QUrl::fromLocalFile(QFileInfo(help).canonicalFilePath());
            EXPECT_EQ(catcher.opened, helpFile ? QList<QUrl>{url} : QList<QUrl>{});
        }
    }
}

// The online manuals: the German ones for an interface in any German, the
// international ones otherwise.
TEST_F(HelpCommands, TheManualsFollowTheInterfacesPrimaryLanguage)
{
    const QString before = ReadIniString(QStringLiteral("Allgemein"), QStringLiteral("LangID"), QString());
    const struct {
        const char* id;
        const char* page;
    } rows[] = {
        {"1031", "https://www.wurzelkorb.de/handbuecher"},  // Germany
        {"2055", "https://www.wurzelkorb.de/handbuecher"},  // Switzerland
        {"3079", "https://www.wurzelkorb.de/handbuecher"},  // Austria
        {"1033", "https://www.wurzelkorb.com/manuals"},
        {"2057", "https://www.wurzelkorb.com/manuals"},
        {"1036", "https://www.wurzelkorb.com/manuals"},
    };
    for (const auto& r : rows) {
        WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangID"), QString::fromLatin1(r.id));
        OpenedUrls catcher({QStringLiteral("https")});
        Trigger("OnlineManuals");
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromLatin1(r.page))}) << r.id;
    }
    WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangID"), before);
}

// A switch to another language puts back the seven signs of the text
// modules and takes the new language's birth-name word; choosing the
// language already shown changes nothing.
TEST_F(HelpCommands, ALanguageSwitchResetsTheGenealogicalSigns)
{
    auto item = [this](const char* name) {
        for (QAction* a : m_form->LanguageMenu()->actions())
            if (a->data().toString() == QString::fromLatin1(name))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(item("English") && item("German"));
    if (!item("English")->isChecked())
        item("English")->trigger();
    TOptions& o = Options();
    auto setOwn = [&o] {
        o.geboren = o.getauft = o.geheiratet = o.unverheiratet = QStringLiteral("x");
        o.geschieden = o.gestorben = o.begraben = o.Geburtsname = QStringLiteral("y");
    };
    setOwn();
    item("English")->trigger();  // already shown
    EXPECT_EQ(o.geboren, QStringLiteral("x"));
    EXPECT_EQ(o.Geburtsname, QStringLiteral("y"));

    item("German")->trigger();
    EXPECT_EQ((QStringList{o.geboren, o.getauft, o.geheiratet, o.unverheiratet, o.geschieden, o.gestorben, o.begraben}),
              (QStringList{"*", "~", "oo", "o-o", "o|o", "+", "[]"}));
    EXPECT_EQ(o.Geburtsname, TranslateKey(QStringLiteral("BirthNameTag")));
    EXPECT_EQ(o.Geburtsname, QStringLiteral("geb."));

    setOwn();
    item("English")->trigger();
    EXPECT_EQ(o.gestorben, QStringLiteral("+"));
    EXPECT_EQ(o.Geburtsname, TranslateKey(QStringLiteral("BirthNameTag")));
    EXPECT_NE(o.Geburtsname, QStringLiteral("geb."));
}

}  // namespace

