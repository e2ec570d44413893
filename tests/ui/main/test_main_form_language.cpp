// The interface language on every window: Language > Deutsch and back puts
// the texts of the language files on the main window's menus and on every
// other window made so far, the status texts follow, and the next start keeps
// the choice.  Also the translation template written from the forms and the
// layout check of the windows.

#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "ui/main/LanguageSwitch.h"
#include "ui/main/LayoutCheck.h"
#include "ui/main/MainToolBarCommands.h"
#include "ui/main/MainForm.h"
#include "ui/main/SplashForm.h"
#include "base/IniFile.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/MsgBoxForm.h"
#include "ui/files/ImportReportForm.h"
#include "ui/files/TinyTafelForm.h"
#include "ui/widgets/ProtokollForm.h"
#include "ui/widgets/TranslationTemplate.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

QString ShippedText(const QString& language, const QString& section, const QString& key)
{
    const IniFile ini(GetLanguageFilePath(language), IniEncoding::Utf8OrAnsi);
    return UnescapeLanguageText(ini.ReadString(section, key));
}

class MainFormLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllData = new TAllData();
        Options().ShowWelcomePage = false;
        WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), QStringLiteral("English"));
    }
    void TearDown() override
    {
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        FreeLanguageLists();
        SetUiLangName(QString());
        WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), QString());
    }
    void Start()
    {
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        m_form->FormShow();
    }
    QAction* LanguageItem(const QString& name)
    {
        for (QAction* item : m_form->LanguageMenu()->actions()) {
            if (item->data().toString() == name)
                return item;
        }
        return nullptr;
    }
    // Every sampled text equals the language file's.
    void ExpectTexts(const QString& language)
    {
        SCOPED_TRACE(language.toStdString());
        struct Sample {
            QString section, key, shown;
        };
        auto action = [this](const char* name) { return m_form->findChild<QAction*>(QString::fromLatin1(name))->text(); };
        auto menu = [this](const char* name) { return m_form->findChild<QMenu*>(QString::fromLatin1(name))->title(); };
        TProtokollForm& protocol = ProtokollForm();
        TMsgBoxForm& box = MsgBoxForm();
        const QList<Sample> samples = {
            {QStringLiteral("MainForm"), QStringLiteral("Datei"), menu("Datei")},
            {QStringLiteral("MainForm"), QStringLiteral("Dateiffnen1"), menu("Dateiffnen1")},
            {QStringLiteral("MainForm"), QStringLiteral("DateiNeu"), action("DateiNeu")},
            {QStringLiteral("MainForm"), QStringLiteral("GEDCOMDatei2"), action("GEDCOMDatei2")},
            {QStringLiteral("MainForm"), QStringLiteral("Optionen1"), action("Optionen1")},
            {QStringLiteral("MainForm"), QStringLiteral("Sprache"), menu("Sprache")},
            {QStringLiteral("MainForm"), QStringLiteral("TBDateiSpeichern"), action("TBDateiSpeichern")},
            {QStringLiteral("ProtokollForm"), QStringLiteral("$CAPTION"), protocol.windowTitle()},
            {QStringLiteral("ProtokollForm"), QStringLiteral("OK"), protocol.findChild<QPushButton*>(QStringLiteral("OK"))->text()},
            {QStringLiteral("MsgBoxForm"), QStringLiteral("MsgOption"), box.findChild<QAbstractButton*>(QStringLiteral("MsgOption"))->text()},
            {QStringLiteral("SplashForm"), QStringLiteral("Label2"), m_splash->findChild<QLabel*>(QStringLiteral("Label2"))->text()},
        };
        for (const Sample& s : samples) {
            const QString expected = ShippedText(language, s.section, s.key);
            ASSERT_FALSE(expected.isEmpty()) << s.section.toStdString() << "/" << s.key.toStdString();
            EXPECT_EQ(s.shown, expected) << s.section.toStdString() << "/" << s.key.toStdString();
        }
        // Every window made so far carries its section's caption.
        int captions = 0;
        for (QWidget* form : ProgramForms()) {
            const QString expected = ShippedText(language, form->objectName(), QStringLiteral("$CAPTION"));
            if (expected.isEmpty())
                continue;
            ++captions;
            EXPECT_EQ(form->windowTitle(), expected) << form->objectName().toStdString();
        }
        EXPECT_GE(captions, 4);
        EXPECT_EQ(m_form->StatusPanel(0)->text(),
                  ShippedText(language, QStringLiteral("$CONSTANTS"), QStringLiteral("xPersonen")).replace(QStringLiteral("%d"), QStringLiteral("0")));
        EXPECT_EQ(TranslateKey(QStringLiteral("ChangedFile")), ShippedText(language, QStringLiteral("$CONSTANTS"), QStringLiteral("ChangedFile")));
    }

    std::unique_ptr<TMainForm> m_form;
    std::unique_ptr<TSplashForm> m_splash;
};

TEST_F(MainFormLanguage, SwitchRetranslatesEveryWindowAndTheNextStartKeepsIt)
{
    // Windows made before the main window is shown, as at start.
    m_splash = std::make_unique<TSplashForm>();
    ProtokollForm();
    MsgBoxForm();
    ImportReportForm();
    TinyTafelForm();
    Start();
    ASSERT_NE(LanguageItem(QStringLiteral("German")), nullptr);
    EXPECT_TRUE(LanguageItem(QStringLiteral("English"))->isChecked());
    EXPECT_EQ(LanguageItem(QStringLiteral("German"))->text(), QStringLiteral("Deutsch"));
    ExpectTexts(QStringLiteral("English"));
    SaveScreenshot(m_form.get(), QStringLiteral("main-form-empty-English"));

    LanguageItem(QStringLiteral("German"))->trigger();
    EXPECT_EQ(UiLangName(), QStringLiteral("German"));
    EXPECT_TRUE(LanguageItem(QStringLiteral("German"))->isChecked());
    ExpectTexts(QStringLiteral("German"));
    m_splash->FormShow();
    SaveScreenshot(m_splash.get(), QStringLiteral("splash-German"));
    SaveScreenshot(m_form.get(), QStringLiteral("main-form-empty-German"));

    LanguageItem(QStringLiteral("English"))->trigger();
    ExpectTexts(QStringLiteral("English"));
    m_splash->FormShow();
    SaveScreenshot(m_splash.get(), QStringLiteral("splash-English"));

    // The choice is kept: a new run with a fresh settings load starts in it.
    LanguageItem(QStringLiteral("German"))->trigger();
    m_form.reset();
    FreeLanguageLists();
    SetUiLangName(QString());
    ResetTextSettings();
    LoadSettings();
    Start();
    EXPECT_EQ(UiLangName(), QStringLiteral("German"));
    EXPECT_TRUE(LanguageItem(QStringLiteral("German"))->isChecked());
    ExpectTexts(QStringLiteral("German"));
    // The settings file keeps English again for the tests after this one.
    LanguageItem(QStringLiteral("English"))->trigger();
}

// After a switch at run time nothing of the main window is cut: the status
// bar's panels with a four-digit count and a chart's message, the tool bar
// with its icon texts.
TEST_F(MainFormLanguage, NothingIsCutAfterASwitch)
{
    Start();
    m_form->resize(1024, 700);
    const bool iconText = Options().IconText;
    Options().IconText = true;
    ApplyToolbarLook(m_form.get());
    // The message box is sized in the first language it shows in.
    TMsgBoxForm& box = MsgBoxForm();
    box.SetupInfo(true, QStringLiteral("Text"));
    box.show();
    box.hide();
    for (const char* language : {"German", "English"}) {
        SCOPED_TRACE(language);
        LanguageItem(QString::fromLatin1(language))->trigger();
        box.SetupInfo(true, QStringLiteral("Text"));
        box.show();
        EXPECT_EQ(ClippedTexts(&box), QStringList());
        box.hide();
        m_form->ShowStatusMessage(TranslateKeyCount(QStringLiteral("XPersonsInBoard"), 3010));
        const QString shown = m_form->StatusPanel(4)->text();
        EXPECT_TRUE(shown.contains(QStringLiteral("3,010")) || shown.contains(QStringLiteral("3.010"))) << shown.toStdString();
        SaveScreenshot(m_form.get(), QStringLiteral("main-form-status-") + QString::fromLatin1(language));
        EXPECT_EQ(ClippedTexts(m_form.get()), QStringList());
    }
    Options().IconText = iconText;
    ApplyToolbarLook(m_form.get());
}

// The rules of the form translation on list-like controls.
TEST_F(MainFormLanguage, FormTranslationRules)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteBytes(dir.filePath(QStringLiteral("Test.lng")),
               "[General]\nLangName=Test\nLangID=1033\n[RuleForm]\n$CAPTION=Rules\nKombi.2=Three\nListe.0=One\nListe.1=Two\n"
               "_Hidden=never\nHint.Hint=a \\~ b\nBaum.0=Root\nBaum.1=Child\nBaum.2=New top\n");
    SetLanguageFolder(dir.path());
    SetUiLangName(QStringLiteral("Test"));
    QWidget form;
    form.setObjectName(QStringLiteral("RuleForm"));
    form.setWindowTitle(QStringLiteral("Regeln"));
    auto* combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("Kombi"));
    combo->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("drei"), QStringLiteral("vier")});
    combo->setCurrentIndex(1);
    auto* hidden = new QLabel(QStringLiteral("bleibt"), &form);
    hidden->setObjectName(QStringLiteral("_Hidden"));
    auto* hinted = new QLabel(QStringLiteral("x"), &form);
    hinted->setObjectName(QStringLiteral("Hint"));
    auto* tree = new QTreeWidget(&form);
    tree->setObjectName(QStringLiteral("Baum"));
    auto* root = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Wurzel")});
    new QTreeWidgetItem(root, QStringList{QStringLiteral("Kind")});

    TranslateForm(&form);
    SetLanguageFolder(QString());

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rules"));
    // Digit items without a text stay; the third is replaced; the loop ends at
    // the fourth; the selection is kept.
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Three"));
    EXPECT_EQ(combo->itemText(3), QStringLiteral("vier"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(hidden->text(), QStringLiteral("bleibt"));
    EXPECT_EQ(hinted->toolTip(), QStringLiteral("a = b"));
    EXPECT_EQ(root->text(0), QStringLiteral("Root"));
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Child"));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("New top"));
}

// The template holds the forms' texts as they are, keyed as the translation
// reads them; a translator's own entry stays.
TEST_F(MainFormLanguage, TranslationTemplateFromTheForms)
{
    Start();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Template.lng"));
    WriteBytes(path, "[MainForm]\nByHand=kept\n");
    // The forms made now outlive this test's main window: none is its child.
    m_form->hide();
    ASSERT_TRUE(WriteTranslationTemplate(path));
    const IniFile ini(path, IniEncoding::Utf8);
    EXPECT_EQ(ini.ReadString(QStringLiteral("MainForm"), QStringLiteral("ByHand")), QStringLiteral("kept"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MainForm"), QStringLiteral("DateiNeu")),
              ShippedText(QStringLiteral("English"), QStringLiteral("MainForm"), QStringLiteral("DateiNeu")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MainForm"), QStringLiteral("ProgressBar.Hint")), QStringLiteral("Saving recovery information"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("MainForm"), QStringLiteral("_StatusPanel0")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ProtokollForm"), QStringLiteral("$CAPTION")),
              ShippedText(QStringLiteral("English"), QStringLiteral("ProtokollForm"), QStringLiteral("$CAPTION")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("Wurzelkorb")), QStringLiteral("4.34"));
    // Forms made only when first used are there too, and the message texts
    // come from the shipped "Constants.ini".
    for (const char* form : {"EingabeForm", "PrinterSelectForm", "TinyTafelForm", "OptionenForm", "KalenderForm"})
        EXPECT_TRUE(ini.SectionExists(QString::fromLatin1(form))) << form;
    EXPECT_EQ(ini.ReadString(QStringLiteral("$CONSTANTS"), QStringLiteral("PrinterMustBeInstalled")),
              ShippedText(QStringLiteral("German"), QStringLiteral("$CONSTANTS"), QStringLiteral("PrinterMustBeInstalled")));
    // Every form the shipped language file translates, also the dialogs
    // built each time they are shown; those are gone again afterwards.
    const IniFile shipped(GetLanguageFilePath(QStringLiteral("English")), IniEncoding::Utf8OrAnsi);
    for (const QString& section : shipped.ReadSections())
        EXPECT_TRUE(ini.SectionExists(section)) << qPrintable(section);
    for (QWidget* form : ProgramForms())
        EXPECT_NE(form->objectName(), QStringLiteral("FactSelectForm"));

    // Texts without a letter are not written; "=" and line ends are escaped.
    IniFile entries;
    WriteTemplateEntry(entries, QStringLiteral("F"), QStringLiteral("Digits"), QStringLiteral("1.2"));
    WriteTemplateEntry(entries, QStringLiteral("F"), QStringLiteral("Eq"), QStringLiteral("a=b\r\nc"));
    WriteTemplateEntry(entries, QStringLiteral("F"), QStringLiteral("_Hidden"), QStringLiteral("text"));
    EXPECT_EQ(entries.ReadSection(QStringLiteral("F")), QStringList{QStringLiteral("Eq")});
    EXPECT_EQ(entries.ReadString(QStringLiteral("F"), QStringLiteral("Eq")), QStringLiteral("a\\~b\\r\\nc"));
}

TEST_F(MainFormLanguage, LayoutCheckFindsMisplacedControls)
{
    QWidget form;
    form.setObjectName(QStringLiteral("CheckForm"));
    form.resize(200, 100);
    auto* panel = new QWidget(&form);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setGeometry(0, 0, 180, 100);
    auto* low = new QLabel(panel);
    low->setObjectName(QStringLiteral("Low"));
    low->setGeometry(10, 95, 50, 15);
    QStringList lines;
    CheckControlLayout(QStringLiteral("CheckForm"), &form, lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("+10: CheckForm: Low falsch positioniert auf Panel ( 95 + 15 > 100 )")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("!!!: CheckForm: Dialog zu breit (20)"))) << lines.join(u'\n').toStdString();
}

}  // namespace
