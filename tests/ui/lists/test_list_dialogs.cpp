// The list dialogs: the list dialog and its menu, the ancestor-list
// options, the HTML options, the style-sheet choice and the print dialog;
// and the way through the main window: a list onto the preview, saved from
// the preview as HTML.  With WZK_SCREENSHOT_DIR set the dialogs and the
// preview are saved as pictures in English and German.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"

#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "ui/lists/ALOptionenForm.h"
#include "ui/lists/CSSSelectForm.h"
#include "ui/lists/HTMLOptionenForm.h"
#include "ui/lists/ListCommands.h"
#include "ui/lists/ListDruckForm.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace wzk::test {
namespace {

class ListDialogsTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallListCommands(MainFormHooks().Commands);
        RebuildListMenu();
    }
    void TearDown() override
    {
        MainFormHooks().Commands.remove(QStringLiteral("TBListeDrucken"));
        ListRunHooks() = TListRunHooks{};
        ListPagePrinter = nullptr;
        MainCommandsTest::TearDown();
    }
};

TEST_F(ListDialogsTest, AncestorOptionsTakeDigitsOnly)
{
    TALOptionenForm& form = ALOptionenForm();
    Options().GenArt = 0;
    form.FormShow();
    form.GenMax->clear();
    QTest::keyClicks(form.GenMax, QStringLiteral("1a2"));
    EXPECT_EQ(form.GenMax->text(), QStringLiteral("12"));
    QTest::keyClick(form.GenMax, Qt::Key_Backspace);
    EXPECT_EQ(form.GenMax->text(), QStringLiteral("1"));
    const struct {
        const char* genMax;
        const char* start;
        int storedGenMax;
        int storedStart;
    } cases[] = {{"", "0", 0, 1}, {"7", "", 7, 1}, {"3", "12", 3, 12}};
    for (const auto& c : cases) {
        form.FormShow();
        form.UpToGeneration->setChecked(true);
        form.NumberOwn->setChecked(true);
        form.GenMax->setText(QString::fromLatin1(c.genMax));
        form.StartNumber->setText(QString::fromLatin1(c.start));
        form.OKClick();
        EXPECT_EQ(Options().GenArt, 1);
        EXPECT_EQ(Options().GenMax, c.storedGenMax) << c.genMax;
        EXPECT_EQ(Options().ALStartNoMode, 1);
        EXPECT_EQ(Options().ALStartNo, c.storedStart) << c.start;
    }
}

TEST_F(ListDialogsTest, ListDialogPagesTreeAndMenu)
{
    TListDruckForm& form = ListDruckForm();
    Options().Liste = 99;  // from a later version
    form.FormShow();
    EXPECT_EQ(form.ActivePage(), 0);
    // A group node leaves the page.
    form.Tree()->setCurrentItem(form.NodeAt(7));
    form.TabTreeViewClick();
    EXPECT_EQ(form.ActivePage(), 0);
    EXPECT_EQ(form.Tree()->currentItem(), form.NodeAt(1));
    form.Tree()->setCurrentItem(form.NodeAt(8));
    form.TabTreeViewClick();
    EXPECT_EQ(form.ActivePage(), 9);
    form.findChild<QRadioButton*>(QStringLiteral("Staemme2"))->click();
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("Staemme"))->isChecked());
    form.findChild<QSpinBox*>(QStringLiteral("GenLast"))->setValue(4);
    form.OKClick();
    EXPECT_EQ(Options().Liste, 9);
    EXPECT_EQ(Options().ALSortierung, 1);
    EXPECT_EQ(Options().GenLetzt, 4);
    // The event list refuses no chosen event while the group is on.
    form.FormShow();
    form.SetActivePage(3);
    form.findChild<QCheckBox*>(QStringLiteral("cbGeburtstage"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("cbHochzeitstage"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("cbTodestage"))->setChecked(false);
    form.OKClick();
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("NoEventSelected")));
    // The menu lists the lists that can be made, each caption with "...".
    QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Erstellen1"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ancestor list..."), QStringLiteral("Top ancestors..."),
                                     QStringLiteral("Paternal main line..."), QStringLiteral("Maternal main line...")}));
}

TEST_F(ListDialogsTest, StyleSheetChoice)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.htm"));
    int shown = 0;
    int choose = 1;
    TCSSSelectForm::Run = [&](TCSSSelectForm& form) {
        ++shown;
        EXPECT_EQ(form.CssFile->itemText(0).front(), u'<');
        form.CssFile->setCurrentIndex(choose);
    };
    EXPECT_EQ(CSSSelectForm().SelectCssFile(target), QString());
    EXPECT_EQ(shown, 0);
    WriteBytes(dir.filePath(QStringLiteral("green.css")), "body { color: green; }");
    EXPECT_EQ(CSSSelectForm().SelectCssFile(target), QStringLiteral("green.css"));
    choose = 0;
    EXPECT_EQ(CSSSelectForm().SelectCssFile(target), QString());
    EXPECT_EQ(shown, 2);
    TCSSSelectForm::Run = [](TCSSSelectForm& form) { form.exec(); };
}

TEST_F(ListDialogsTest, PrintDialogRangeAndCopies)
{
    TPrintDialogForm& form = PrintDialogForm();
    form.FormShow(QString(), 5, false);
    EXPECT_EQ(form.PrintFrom->value(), 1);
    EXPECT_EQ(form.PrintTo->value(), 5);
    EXPECT_EQ(form.PrintTo->maximum(), 5);
    EXPECT_TRUE(form.PrintAll->isChecked());
    EXPECT_FALSE(form.PrintCollate->isEnabled());
    form.PrintTo->setValue(3);
    EXPECT_TRUE(form.PrintPages->isChecked());
    form.PrintCopies->setValue(2);
    EXPECT_TRUE(form.PrintCollate->isEnabled());
    form.FormShow(QString(), 3, true);
    EXPECT_EQ(form.PrintTo->value(), 3);
    EXPECT_TRUE(form.PrintCollate->isHidden());
    EXPECT_EQ(form.PrinterName->text(), TranslateKey(QStringLiteral("NoPrinter")));
}

TEST_F(ListDialogsTest, HtmlOptionsCancelKeepsTheColours)
{
    THTMLOptionenForm& form = HTMLOptionenForm();
    Options().HTMLColor2 = 0xEE0000;
    form.FormShow();
    form.ChooseColour = [](int& colour) {
        colour = 0x00FF00;
        return true;
    };
    form.ColourClick(2);
    EXPECT_EQ(form.WorkingColours[2], 0x00FF00);
    form.reject();
    EXPECT_EQ(Options().HTMLColor2, 0xEE0000);
    form.FormShow();
    form.ColourClick(2);
    form.Font->setCurrentIndex(2);
    form.OKClick();
    EXPECT_EQ(Options().HTMLColor2, 0x00FF00);
    EXPECT_EQ(Options().HTMLFont, 2);
    // A list never asks the privacy question: the control is hidden.
    EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("HTMLPrivacyPolicyMessage")));
}

TEST_F(ListDialogsTest, ListOntoThePreviewAndSavedAsHtml)
{
    CurrentPerson = FirstPerson(PersonListAnchor);
    ASSERT_NE(CurrentPerson, nullptr);
    Options().Liste = 0;
    {
        ModalScript script({{QStringLiteral("ListDruckForm"), [](QWidget* w) {
                                 SaveScreenshot(w, QStringLiteral("list-dialog-en"));
                                 static_cast<TListDruckForm*>(w)->OKClick();
                             }}});
        EXPECT_TRUE(ListeDruckenClick(-1));
    }
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->PagePrinter().PageCount(), 1u);
    m_form->resize(1000, 760);
    SaveScreenshot(m_form.get(), QStringLiteral("list-preview-en"));
    QToolButton* save = preview->Button(QStringLiteral("TBPPExport"));
    ASSERT_NE(save->menu(), nullptr);
    const QString path = m_dir.filePath(QStringLiteral("list.htm"));
    TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveList, lfHtml)};
    {
        ModalScript script({{QStringLiteral("HTMLOptionenForm"), [](QWidget* w) {
                                 SaveScreenshot(w, QStringLiteral("html-options-en"));
                                 auto* form = static_cast<THTMLOptionenForm*>(w);
                                 form->Title->setText(QStringLiteral("My <list>"));
                                 form->OKClick();
                             }}});
        save->menu()->findChild<QAction*>(QStringLiteral("FileFormatHtml"))->trigger();
    }
    const QByteArray html = ReadBytes(path);
    EXPECT_TRUE(html.contains("<title>Wurzelkorb - My &lt;list&gt;</title>")) << html.left(800).constData();
    EXPECT_FALSE(DataModified);
}

TEST_F(ListDialogsTest, ScreenshotsInEnglishAndGerman)
{
    CurrentPerson = nullptr;
    if (qEnvironmentVariableIsEmpty("WZK_SCREENSHOT_DIR"))
        GTEST_SKIP() << "pictures only when asked for";
    // A child with its parents, the list options at their defaults.
    TPerson *mother = nullptr, *father = nullptr;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        const QString id = p->GetXrefId();
        (id == u"@I1@" ? mother : id == u"@I2@" ? father : id == u"@I3@" ? CurrentPerson : p) = p;
    }
    ASSERT_TRUE(mother && father && CurrentPerson);
    if (!CurrentPerson->GetFather())
        AllData->SetParents(father, mother, CurrentPerson);
    TOptions& o = Options();
    o.ALStartNoMode = 0;
    o.GenArt = 0;
    o.ALSortierung = 0;
    o.ListPageCount = true;
    o.PreviewLines = true;
    o.ListNotes = o.ListSources = true;
    o.HTMLColor = 0xFFFFFF;
    o.HTMLColor1 = 0x000000;
    o.HTMLColor2 = o.HTMLColor3 = 0xEE0000;
    o.HTMLColor4 = 0x8B1A55;
    o.HTMLColor5 = 0x0000CC;
    o.HTMLFont = 0;
    for (const char* language : {"English", "German"}) {
        ShippedLanguage shipped(QString::fromLatin1(language));
        const QString suffix = language[0] == 'E' ? QStringLiteral("-en") : QStringLiteral("-de");
        for (QWidget* form : std::initializer_list<QWidget*>{&ListDruckForm(), &ALOptionenForm(), &HTMLOptionenForm(),
                                                             &PrintDialogForm(), m_form.get()})
            TranslateForm(form);
        const auto shoot = [&](QWidget* form, const char* name) {
            form->show();
            SaveScreenshot(form, QString::fromLatin1(name) + suffix);
            form->hide();
        };
        ListDruckForm().FormShow();
        shoot(&ListDruckForm(), "list-dialog");
        ALOptionenForm().FormShow();
        shoot(&ALOptionenForm(), "ancestor-options");
        HTMLOptionenForm().FormShow();
        shoot(&HTMLOptionenForm(), "html-options");
        PrintDialogForm().FormShow(QString(), 4, false);
        shoot(&PrintDialogForm(), "print-dialog");
        ListPagePrinter = &MainPagePreview()->PagePrinter();
        ASSERT_TRUE(BuildList(0, CurrentPerson, ltPrinter));
        m_form->resize(1000, 760);
        ShowMainPagePreview(ListEngine().Title, nullptr);
        QTest::qWait(100);  // the panel takes its size first
        MainPagePreview()->PPView3Click();  // the page at the window's width
        SaveScreenshot(m_form.get(), QStringLiteral("list-preview") + suffix);
    }
}

}  // namespace
}  // namespace wzk::test
