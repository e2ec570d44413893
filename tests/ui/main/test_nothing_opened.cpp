// The web-page commands, the properties' mail link and opening a medium on a
// desktop where no browser or viewer opens anything: the user is told so,
// in the interface language.

#include "MainCommandsFixture.h"

#include "ui/editor/MediaThumbs.h"
#include "ui/main/EigenschaftenForm.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace wzk::test {
namespace {

class NothingOpenedTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        // No program to hand a link or file to.
        m_path = qgetenv("PATH");
        ASSERT_TRUE(m_empty.isValid());
        qputenv("PATH", m_empty.path().toLocal8Bit());
        qunsetenv("BROWSER");
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        EigenschaftenForm().hide();
        MainCommandsTest::TearDown();
    }
    // The one message that the action gave, with the target in its text.
    void ExpectToldAbout(const QString& target)
    {
        ASSERT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NothingOpened")});
        EXPECT_TRUE(TestUi().messages.first().text.contains(target)) << TestUi().messages.first().text.toStdString();
        EXPECT_EQ(TestUi().messages.first().text, TranslateKeyText(QStringLiteral("NothingOpened"), target));
        TestUi().Reset();
    }

    QByteArray m_path;
    QTemporaryDir m_empty;
};

TEST_F(NothingOpenedTest, EachCommandSaysThatNothingOpened)
{
    struct Case {
        const char* command;
        const char* page;
    };
    for (const Case& c : {Case{"WurzelkorbHomepage", "https://www.wurzelkorb.com/"},
                          Case{"WurzelkorbSupportHomepage", "https://www.wurzelkorb.com/forum/"},
                          Case{"OnlineManuals", "https://www.wurzelkorb.com/manuals"}}) {
        SCOPED_TRACE(c.command);
        TestUi().Reset();
        const auto command = MainFormHooks().Commands.value(QString::fromLatin1(c.command));
        ASSERT_TRUE(command);
        command();
        ExpectToldAbout(QString::fromLatin1(c.page));
    }

    TEigenschaftenForm& properties = EigenschaftenForm();
    properties.findChild<QLineEdit*>(QStringLiteral("EMailzeile"))->setText(QStringLiteral("anna@example.org"));
    properties.findChild<QPushButton*>(QStringLiteral("MailLink"))->click();
    ExpectToldAbout(QStringLiteral("mailto:anna@example.org"));

    const QString medium = m_dir.filePath(QStringLiteral("portrait.jpg"));
    WriteBytes(medium, "not really a picture");
    OpenMediumChecked(medium);
    ExpectToldAbout(medium);
}

TEST_F(NothingOpenedTest, TheMessageSpeaksGerman)
{
    ShippedLanguage german(QStringLiteral("German"));
    Trigger("WurzelkorbHomepage");
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_TRUE(TestUi().messages.first().text.startsWith(QStringLiteral("Kein Programm hat"))) << TestUi().messages.first().text.toStdString();
    EXPECT_TRUE(TestUi().messages.first().text.contains(QStringLiteral("https://www.wurzelkorb.")));
}

}  // namespace
}  // namespace wzk::test
