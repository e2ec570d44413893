// The list dialogs: the list dialog and its menu, the ancestor-list
// options, the HTML options, the style-sheet choice and the print dialog;
// and the way through the main window: a list onto the preview, saved from
// the preview as HTML.  With WZK_SCREENSHOT_DIR set the dialogs and the
// preview are saved as pictures in English and German.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "PersonChoiceStep.h"
#include "Screenshots.h"

#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PlaceIndex.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "lists/PersonPages.h"
#include "platform/SettingsFile.h"
#include "settings/Optionen.h"
#include "fileio/FileTypes.h"
#include "fileio/SaveDispatcher.h"
#include "render/PagePrinter.h"
#include "ui/lists/ALOptionenForm.h"
#include "ui/lists/CSSSelectForm.h"
#include "ui/lists/FamAuswahlForm.h"
#include "ui/lists/FilterSelectForm.h"
#include "ui/lists/HTMLOptionenForm.h"
#include "ui/lists/ListCommands.h"
#include "ui/lists/ListDruckForm.h"
#include "ui/lists/PrintDialogForm.h"
#include "ui/main/MainPreview.h"
#include "ui/options/OptionenForm.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace wzk::test {
namespace {

// Adds the list commands to the main window fixture. The command table, the run hooks and the page
// printer are program-wide, so TearDown clears them again before the base fixture goes; otherwise
// the next test would start with this one's settings.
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
        // Tests point this at the page printer inside the main window's preview, so it is cleared
        // while that window is still there.
        ListPagePrinter = nullptr;
        MainCommandsTest::TearDown();
    }
};

// Covers both guards on the number fields: letters are dropped while typing, and empty or zero
// entries are replaced when OK stores them.
TEST_F(ListDialogsTest, AncestorOptionsTakeDigitsOnly)
{
    TALOptionenForm& form = ALOptionenForm();
    Options().GenArt = 0;
    form.FormShow();
    form.GenMax->clear();
    // Real key events are sent because setText would go past any filtering of keys. The "a" is
    // dropped, leaving "12", and Backspace must still get through and leave "1".
    QTest::keyClicks(form.GenMax, QStringLiteral("1a2"));
    EXPECT_EQ(form.GenMax->text(), QStringLiteral("12"));
    QTest::keyClick(form.GenMax, Qt::Key_Backspace);
    EXPECT_EQ(form.GenMax->text(), QStringLiteral("1"));
    // What OK makes of the texts: an empty generation field is stored as 0, while a start number
    // that is empty or "0" becomes 1. The last row shows that ordinary numbers pass unchanged.
    const struct {
        const char* genMax;
        const char* start;
        int storedGenMax;
        int storedStart;
    } cases[] = {{"", "0", 0, 1}, {"7", "", 7, 1}, {"3", "12", 3, 12}};
    for (const auto& c : cases) {
        form.FormShow();
        // Chosen after FormShow, which sets the form up from the options. The two buttons are what
        // the expected 1 in GenArt and in ALStartNoMode comes from.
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
    // 99 is no page of the dialog, so it opens at page 0 instead.
    form.FormShow();
    EXPECT_EQ(form.ActivePage(), 0);
    // A group node leaves the page.
    form.Tree()->setCurrentItem(form.NodeAt(7));
    // Called by hand after the current item is set, in place of a mouse click. Node 7 is a group
    // without a page, so page 0 stays and the mark in the tree goes back to node 1, the node of
    // that page.
    form.TabTreeViewClick();
    EXPECT_EQ(form.ActivePage(), 0);
    EXPECT_EQ(form.Tree()->currentItem(), form.NodeAt(1));
    // Node numbers are not page numbers, because group nodes are counted too: node 8 leads to page
    // 9.
    form.Tree()->setCurrentItem(form.NodeAt(8));
    form.TabTreeViewClick();
    EXPECT_EQ(form.ActivePage(), 9);
    // Staemme2 and Staemme stand for one choice on two pages, so a click on one must check the
    // other. After OK the choice is found in ALSortierung as 1.
    form.findChild<QRadioButton*>(QStringLiteral("Staemme2"))->click();
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("Staemme"))->isChecked());
    // Kept to prove below that the 4 entered on this page does not spill into the ancestor list's
    // own setting.
    const int ancestorListGenerations = Options().GenLetzt;
    form.findChild<QSpinBox*>(QStringLiteral("GenLast"))->setValue(4);
    form.OKClick();
    EXPECT_EQ(Options().Liste, 9);
    EXPECT_EQ(Options().ALSortierung, 1);
    // the field is the top-ancestor list's, not the ancestor list's setting
    EXPECT_EQ(form.LastGenerations(), 4);
    EXPECT_EQ(Options().GenLetzt, ancestorListGenerations);
    // The event list refuses no chosen event while the group is on.
    form.FormShow();
    form.SetActivePage(3);
    form.findChild<QCheckBox*>(QStringLiteral("cbGeburtstage"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("cbHochzeitstage"))->setChecked(false);
    form.findChild<QCheckBox*>(QStringLiteral("cbTodestage"))->setChecked(false);
    form.OKClick();
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("NoEventSelected")));
    // The menu lists the lists that can be made (the sheets among them),
    // each caption with "...".
    QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Erstellen1"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    // Collected in menu order, so the comparison below fixes the order of the lists as well as
    // their wording. That order is not the order of the page numbers.
    for (QAction* a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ancestor list..."), QStringLiteral("Descendant list..."),
                                     QStringLiteral("Family list..."), QStringLiteral("Personal sheets..."),
                                     QStringLiteral("Family sheets..."), QStringLiteral("Top ancestors..."),
                                     QStringLiteral("Paternal main line..."), QStringLiteral("Maternal main line..."),
                                     QStringLiteral("Family facts..."), QStringLiteral("Ancestor completeness..."),
                                     QStringLiteral("Descendant summary..."), QStringLiteral("Event list..."),
                                     QStringLiteral("Task list..."), QStringLiteral("Change history..."),
                                     QStringLiteral("Names list..."), QStringLiteral("Places list..."),
                                     QStringLiteral("Addresses..."), QStringLiteral("Sources..."),
                                     QStringLiteral("Religions..."), QStringLiteral("Godparents..."),
                                     QStringLiteral("Marriage witnesses..."), QStringLiteral("Causes of death...")}));
    // The pages that say what their list holds, in bold navy.
    const struct {
        int page;
        const char* label;
        const char* text;
    } infos[] = {{7, "FFInfo", "Summarising facts of the family."},
                 {13, "TPInfo", "Makes a list of all baptisms and the godparents taking part."},
                 {14, "TZInfo", "Makes a list of marriages with their witnesses."}};
    for (const auto& info : infos) {
        form.SetActivePage(info.page);
        auto* label = form.findChild<QLabel*>(QString::fromLatin1(info.label));
        ASSERT_NE(label, nullptr) << info.label;
        // Asks whether the label would be seen if the dialog were, so the check holds without
        // opening the dialog on screen.
        EXPECT_TRUE(label->isVisibleTo(&form));
        EXPECT_EQ(label->text(), QString::fromLatin1(info.text));
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    form.SetActivePage(12);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("VAMaxAnzGenLabel"))->text(), QStringLiteral("Maximum:"));
}

// The dialog appears only if the target's folder holds a style sheet. The test walks through no
// sheet, one sheet chosen, and the sheet declined.
TEST_F(ListDialogsTest, StyleSheetChoice)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("list.htm"));
    int shown = 0;
    int choose = 1;
    // Run is the step that normally shows the form modally. The replacement makes the choice
    // directly and counts the showings; it reads choose by reference, so changing the variable
    // later changes the next answer.
    TCSSSelectForm::Run = [&](TCSSSelectForm& form) {
        ++shown;
        // The first entry is not a file name but the choice of no style sheet, marked by its
        // leading "<".
        EXPECT_EQ(form.CssFile->itemText(0).front(), u'<');
        form.CssFile->setCurrentIndex(choose);
    };
    // With no style sheet beside the target there is nothing to choose: the result is empty and
    // the count stays at 0.
    EXPECT_EQ(CSSSelectForm().SelectCssFile(target), QString());
    EXPECT_EQ(shown, 0);
    WriteBytes(dir.filePath(QStringLiteral("green.css")), "body { color: green; }");
    // The result is the bare file name, not a path, since the sheet lies in the same folder as the
    // list.
    EXPECT_EQ(CSSSelectForm().SelectCssFile(target), QStringLiteral("green.css"));
    choose = 0;
    // Also empty, but this time because the first entry was chosen. The count of 2 below tells
    // this from the case without any sheet.
    EXPECT_EQ(CSSSelectForm().SelectCssFile(target), QString());
    EXPECT_EQ(shown, 2);
    // Run is static and outlives the test, while the replacement refers to local variables; the
    // modal showing must be back before they go.
    TCSSSelectForm::Run = [](TCSSSelectForm& form) { form.exec(); };
}

TEST_F(ListDialogsTest, PrintDialogRangeAndCopies)
{
    TPrintDialogForm& form = PrintDialogForm();
    // No printer name, five pages: the range opens as 1 to 5 with "all" chosen, and 5 is also the
    // upper limit.
    form.FormShow(QString(), 5, false);
    EXPECT_EQ(form.PrintFrom->value(), 1);
    EXPECT_EQ(form.PrintTo->value(), 5);
    EXPECT_EQ(form.PrintTo->maximum(), 5);
    EXPECT_TRUE(form.PrintAll->isChecked());
    EXPECT_FALSE(form.PrintCollate->isEnabled());
    // Changing the range is enough to move the choice from all pages to a page range; the user
    // need not click the button first.
    form.PrintTo->setValue(3);
    EXPECT_TRUE(form.PrintPages->isChecked());
    // Collating makes sense from two copies on, so the box that was disabled at opening becomes
    // available here.
    form.PrintCopies->setValue(2);
    EXPECT_TRUE(form.PrintCollate->isEnabled());
    form.FormShow(QString(), 3, true);
    EXPECT_EQ(form.PrintTo->value(), 3);
    // isHidden asks for the box's own state, so it also works on a dialog that is not on the
    // screen.
    EXPECT_TRUE(form.PrintCollate->isHidden());
    // The empty printer name is shown as the translated "NoPrinter" text and not as a blank label.
    EXPECT_EQ(form.PrinterName->text(), TranslateKey(QStringLiteral("NoPrinter")));
}

// Colours picked in the dialog live in WorkingColours until OK. The test picks the same colour
// twice, cancelling once and confirming once, and looks at the options after each.
TEST_F(ListDialogsTest, HtmlOptionsCancelKeepsTheColours)
{
    THTMLOptionenForm& form = HTMLOptionenForm();
    Options().HTMLColor2 = 0xEE0000;
    form.FormShow();
    // Takes the place of the colour dialog: it writes the picked colour through the reference, and
    // true means the user confirmed.
    form.ChooseColour = [](int& colour) {
        colour = 0x00FF00;
        return true;
    };
    form.ColourClick(2);
    EXPECT_EQ(form.WorkingColours[2], 0x00FF00);
    form.reject();
    EXPECT_EQ(Options().HTMLColor2, 0xEE0000);
    // Opening again starts from the options, not from the cancelled pick, so the colour has to be
    // picked a second time before OK.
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
        // Making the list opens two dialogs one after the other, the list dialog and the choice of
        // the person. Both answers are laid down before the call because it does not return until
        // they are closed.
        ModalScript script({{QStringLiteral("ListDruckForm"),
                             [](QWidget* w) {
                                 SaveScreenshot(w, QStringLiteral("list-dialog-en"));
                                 static_cast<TListDruckForm*>(w)->OKClick();
                             }},
                            ChoosePersonStep(CurrentPerson)});
        EXPECT_TRUE(ListeDruckenClick(-1));
    }
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    // The list must have arrived on the main window's preview, with at least one page, before
    // there is anything to save.
    EXPECT_GE(preview->PagePrinter().PageCount(), 1u);
    m_form->resize(1000, 760);
    SaveScreenshot(m_form.get(), QStringLiteral("list-preview-en"));
    QToolButton* save = preview->Button(QStringLiteral("TBPPExport"));
    ASSERT_NE(save->menu(), nullptr);
    const QString path = m_dir.filePath(QStringLiteral("list.htm"));
    // Saving as HTML needs two answers: this one for the file dialog and the script below for the
    // HTML options.
    TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveList, lfHtml)};
    {
        ModalScript script({{QStringLiteral("HTMLOptionenForm"), [](QWidget* w) {
                                 SaveScreenshot(w, QStringLiteral("html-options-en"));
                                 auto* form = static_cast<THTMLOptionenForm*>(w);
                                 // The angle brackets are deliberate: they must reach the page's
                                 // title escaped as &lt; and &gt;, behind the program's own
                                 // prefix.
                                 form->Title->setText(QStringLiteral("My <list>"));
                                 form->OKClick();
                             }}});
        save->menu()->findChild<QAction*>(QStringLiteral("FileFormat4"))->trigger();
    }
    const QByteArray html = ReadBytes(path);
    EXPECT_TRUE(html.contains("<title>Wurzelkorb - My &lt;list&gt;</title>")) << html.left(800).constData();
    // Making and saving a list must not mark the family data as changed.
    EXPECT_FALSE(DataModified);
}

TEST_F(ListDialogsTest, FamilySelectionSortsChecksAndRefusesNone)
{
    TFamAuswahlForm& form = FamAuswahlForm();
    // Fails when there is no family to show, so the rest of the test relies on at least one row.
    ASSERT_TRUE(form.FillAllFamilies());
    QTableWidget* table = form.Tree();
    const int rows = table->rowCount();
    ASSERT_GT(rows, 0);
    EXPECT_TRUE(form.FamiliesLabel()->text().startsWith(QString::number(rows) + u' '));
    // Sorted by "Mann": husband names ascending, then the wives.
    for (int r = 1; r < rows; ++r) {
        const int c = CompareLocaleNoCase(table->item(r - 1, 1)->text(), table->item(r, 1)->text());
        EXPECT_LE(c, 0) << r;
        // Wives are compared just where two neighbouring rows have the same husband name; between
        // different husbands their order is free.
        if (c == 0) {
            EXPECT_LE(CompareLocaleNoCase(table->item(r - 1, 3)->text(), table->item(r, 3)->text()), 0) << r;
        }
    }
    // A click on "Kinder" sorts numerically; a second click reverses.
    form.TreeHeaderClick(5);
    // Compared as numbers, because as text "10" would come before "2".
    for (int r = 1; r < rows; ++r)
        EXPECT_LE(table->item(r - 1, 5)->text().toInt(), table->item(r, 5)->text().toInt());
    form.TreeHeaderClick(5);
    for (int r = 1; r < rows; ++r)
        EXPECT_GE(table->item(r - 1, 5)->text().toInt(), table->item(r, 5)->text().toInt());
    // None checked: OK keeps the dialog open with the message.
    form.findChild<QToolButton*>(QStringLiteral("FamiliesNoneButton"))->click();
    EXPECT_TRUE(form.CheckedFamilies().isEmpty());
    // The messages are cleared so that the one expected next can only come from this OK.
    TestUi().Reset();
    form.OKClick();
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("MinOneMustChoosen")));
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.findChild<QToolButton*>(QStringLiteral("FamiliesAllButton"))->click();
    EXPECT_EQ(form.CheckedFamilies().size(), rows);
    // One family alone; the partners' dates are their years.
    TMyData* first = form.CheckedFamilies().first();
    TPerson* husband = GetHusband(first);
    ASSERT_NE(husband, nullptr);
    // A full date is given to the husband so that the shortened form can be checked: "3 APR 1921"
    // must end the date column as " - 1921".
    husband->Data->AddChildByPath(u"DEAT.DATE", QStringLiteral("3 APR 1921"));
    // Refills the same table with one row, already checked, so OK could follow at once.
    EXPECT_TRUE(form.FillOneFamily(first));
    EXPECT_EQ(form.CheckedFamilies(), QList<TMyData*>{first});
    EXPECT_TRUE(table->item(0, 2)->text().endsWith(QStringLiteral(" - 1921"))) << qPrintable(table->item(0, 2)->text());
    // Without a family there is nothing to fill, and the call says so by its result.
    EXPECT_FALSE(form.FillOneFamily(nullptr));
}

// Every column of the partnership choice is read whole, the last one
// ("Children") too, in both languages, also in a window narrower than it
// opens.
TEST_F(ListDialogsTest, FamilySelectionShowsEveryColumnWhole)
{
    TFamAuswahlForm& form = FamAuswahlForm();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ShippedLanguage shipped(QString::fromLatin1(language));
        // The form is shared and may still carry the captions of another language, and the caption
        // widths are what is measured here.
        TranslateForm(&form);
        ASSERT_TRUE(form.FillAllFamilies());
        // Narrower than the form opens, so the columns have to share out less room than they were
        // given at first.
        form.resize(600, form.height());
        form.show();
        // The layout and the column widths settle while events are handled; measured earlier they
        // would still be the old ones.
        QApplication::processEvents();
        QTableWidget* table = form.Tree();
        QHeaderView* header = table->horizontalHeader();
        // The columns together fit into the visible part, so no sideways scrolling is needed to
        // reach the last one.
        EXPECT_LE(header->length(), table->viewport()->width());
        for (int c = 1; c < table->columnCount(); ++c) {
            const QString text = table->model()->headerData(c, Qt::Horizontal).toString();
            // Measured with the header's own font, so the test follows the system's font and needs
            // no fixed pixel widths.
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
        form.hide();
    }
}

// Follows the choices from the controls into ListRunChoices and back into a newly shown dialog,
// and then the surname filter through its own choice dialog.
TEST_F(ListDialogsTest, ListDialogKeepsTheRunChoices)
{
    TListDruckForm& form = ListDruckForm();
    form.FormShow();
    form.SetActivePage(3);
    // Unchecking this group means no selection by event, which OK keeps as AllEvents being true.
    form.findChild<QCheckBox*>(QStringLiteral("cgbGLEreignisse"))->setChecked(false);
    form.findChild<QRadioButton*>(QStringLiteral("rbGLYears"))->setChecked(true);
    form.findChild<QComboBox*>(QStringLiteral("cbGLPersonenGruppe"))->setCurrentIndex(2);
    form.findChild<QGroupBox*>(QStringLiteral("FilterGroupBox"))->setChecked(true);
    // The search fields belong to the task page, while page 3 is in front; OK must take over the
    // pages that are not showing as well.
    form.findChild<QCheckBox*>(QStringLiteral("TLSearch"))->setChecked(true);
    form.findChild<QLineEdit*>(QStringLiteral("TLSearchEdit"))->setText(QStringLiteral("Kirche"));
    form.findChild<QRadioButton*>(QStringLiteral("TLRBSearchTask"))->setChecked(true);
    form.OKClick();
    const TListRunChoices& c = ListRunChoices();
    EXPECT_TRUE(c.AllEvents);
    // The "years" button is kept as 0, and the search within the task below as SearchInPerson
    // being false.
    EXPECT_EQ(c.EventGrouping, 0);
    EXPECT_EQ(c.PersonGroup, 2);
    EXPECT_TRUE(c.FamilyFilter);
    EXPECT_TRUE(c.TaskSearch);
    EXPECT_FALSE(c.SearchInPerson);
    EXPECT_EQ(c.TaskSearchText, QStringLiteral("Kirche"));
    // Shown again as the run keeps them.
    form.FormShow();
    // Both were changed from outside their defaults above, so finding them again shows that
    // FormShow reads the kept choices.
    EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("rbGLYears"))->isChecked());
    EXPECT_FALSE(form.findChild<QCheckBox*>(QStringLiteral("cgbGLEreignisse"))->isChecked());
    // The surname filter through the choice dialog: one name checked.
    SetListFilterText(lfpSurnames, QString());
    {
        ModalScript script({{QStringLiteral("PersonenAuswahlForm2"), [](QWidget* w) {
                                 // shown as for persons: OK has the focus
                                 ASSERT_NE(w->focusWidget(), nullptr);
                                 EXPECT_EQ(w->focusWidget()->objectName(), QStringLiteral("OK"));
                                 auto* list = w->findChild<QListWidget*>();
                                 // Starts at 1, so the first name stays checked and all the others
                                 // are cleared.
                                 if (list)
                                     for (int i = 1; i < list->count(); ++i)
                                         list->item(i)->setCheckState(Qt::Unchecked);
                                 static_cast<QDialog*>(w)->accept();
                             }}});
        form.ChooseSurnamesClick();
    }
    // One name left checked (every name checked sets no filter).
    const bool several = SurnameLookupList.Count() > 1;
    // If the family has one surname in all, leaving it checked means every name is checked and the
    // filter text stays empty. With two or more names, the one left must give a text.
    EXPECT_EQ(ListFilterText(lfpSurnames).isEmpty(), !several);
    EXPECT_FALSE(ListFilterText(lfpSurnames).contains(u'\t'));
    EXPECT_FALSE(form.findChild<QToolButton*>(QStringLiteral("SurnamesInfo"))->toolTip().isEmpty());
    // The choices and the filter text are program-wide and would otherwise narrow the lists of
    // later tests.
    ListRunChoices() = TListRunChoices{};
    SetListFilterText(lfpSurnames, QString());
}

// The options of the family, task and descendant pages, set in the dialog
// and confirmed, change the list the main window makes.
TEST_F(ListDialogsTest, TheDialogsOptionsActOnTheirLists)
{
    // A copy in the test's folder: the recent-files list keeps no path after the test.
    const QString family = m_dir.filePath(QStringLiteral("lists-family.ged"));
    ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/lists/family.ged"), family));
    TestUi().fileAnswers << FileDialogAnswer{family, FileTypeIndexOfCode(fdOpenData, 2)};
    Trigger("GEDCOMDatei1");
    // Confirms that the fixture family was loaded, since the names looked for below exist nowhere
    // else in the test.
    ASSERT_EQ(CountAllPersons(), 12);
    TOptions& o = Options();
    // Given fixed values so that the lists do not depend on what an earlier test left in the
    // options.
    o.DSLebende = true;
    o.DSLRB = 3;
    o.DSLAnmerkungen = o.DSLQuellen = o.DSLBilder = 1;
    // The lists are made for this person; he is looked up by his record id because his place in
    // the list of persons is not certain.
    TPerson* heinrich = nullptr;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == u"@I1@")
            heinrich = p;
    ASSERT_NE(heinrich, nullptr);
    const auto button = [](const char* name) {
        return ListDruckForm().findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    const auto combo = [](const char* name) { return ListDruckForm().findChild<QComboBox*>(QString::fromLatin1(name)); };
    const auto filter = [] { return ListDruckForm().findChild<QGroupBox*>(QStringLiteral("FilterGroupBox")); };
    // Ticks the search box along with setting the text. This lets a case search for an empty text
    // with the box on, which must leave all tasks in the list.
    const auto search = [](const char* text) {
        ListDruckForm().findChild<QCheckBox*>(QStringLiteral("TLSearch"))->setChecked(true);
        ListDruckForm().findChild<QLineEdit*>(QStringLiteral("TLSearchEdit"))->setText(QString::fromUtf8(text));
    };
    // One setting and its effect: the page to open, the step that sets the controls, the texts
    // that must be in the saved list and the texts that must be missing from it.
    struct Case {
        const char* name;
        int page;
        std::function<void()> set;
        QStringList shown, left;
    };
    // Cases come in pairs where possible. The filter text "Becker" is the same in the first two,
    // and only the ticked group decides whether "Meyer, Heinrich" is left out. "Related by
    // marriage:" likewise appears with partners as an appendix and is gone when they are left out.
    const Case cases[] = {
        {"family list, filter on", 2,
         [&] {
             SetListFilterText(lfpSurnames, QStringLiteral("Becker"));
             filter()->setChecked(true);
         },
         {"Becker, Hans", "Becker, Paul"}, {"Meyer, Heinrich"}},
        {"family list, the same filter text unchecked", 2,
         [&] {
             SetListFilterText(lfpSurnames, QStringLiteral("Becker"));
             filter()->setChecked(false);
         },
         {"Becker, Hans", "Meyer, Heinrich"}, {}},
        {"family list, places and events", 2,
         [&] {
             SetListFilterText(lfpSurnames, QString());
             SetListFilterText(lfpEvents, QStringLiteral("BIRT"));
             SetListFilterText(lfpPlaces, QStringLiteral("Aachen"));
             filter()->setChecked(true);
         },
         {"Becker, Hans", "Weber, Luise"}, {"Meyer, Heinrich"}},
        {"task list, in progress only", 8,
         [&] {
             button("TLCBStatusOpen")->setChecked(false);
             button("TLCBStatusDone")->setChecked(false);
         },
         {"Taufeintrag suchen"}, {"Foto beschaffen", "Auswanderung prüfen"}},
        {"task list, searched within the task", 8,
         [&] {
             search("Bremen");
             button("TLRBSearchTask")->setChecked(true);
         },
         {"Auswanderung prüfen"}, {"Foto beschaffen", "Taufeintrag suchen"}},
        // The father of Fritz names him among his children.
        {"task list, searched within the person by its own name", 8,
         [&] {
             search("Fritz");
             button("TLRBSearchPerson")->setChecked(true);
         },
         {"Foto beschaffen", "Auswanderung prüfen"}, {"Taufeintrag suchen"}},
        {"task list, an empty search is no search", 8, [&] { search(""); },
         {"Taufeintrag suchen", "Foto beschaffen", "Auswanderung prüfen"}, {}},
        {"descendant list, partners as appendix", 1, [&] { button("alsAnhang")->setChecked(true); },
         {"Related by marriage:", "Weber, Luise"}, {}},
        {"descendant list, partners left out", 1, [&] { button("weglassen")->setChecked(true); },
         {"Meyer, Karl"}, {"Related by marriage:", "Weber, Luise"}},
        {"descendant list, same name only", 1,
         [&] {
             button("weglassen")->setChecked(true);
             combo("ZuDruckendeNF")->setCurrentIndex(1);
         },
         {"Meyer, Fritz"}, {"Meyer-Lüdenscheid"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state: no run choices, no filter texts, all task states
        // and the same name setting. This has to come before FormShow, which sets up the controls,
        // or a case would inherit the one before it.
        ListRunChoices() = TListRunChoices{};
        for (TListFilterPart part : {lfpSurnames, lfpPlaces, lfpEvents})
            SetListFilterText(part, QString());
        o.TLStatus = 7;
        WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2);
        TListDruckForm& form = ListDruckForm();
        o.Liste = c.page;
        form.FormShow();
        ASSERT_EQ(form.ActivePage(), c.page);
        // The controls are set after FormShow, which would overwrite them, and before OKClick,
        // which stores them.
        c.set();
        TestUi().Reset();
        form.OKClick();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        // A file of its own for each case, so that a list that failed to be written cannot be
        // mistaken for the previous one.
        const QString path = m_dir.filePath(QStringLiteral("acting-%1.txt").arg(++n));
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveList, lfText)};
        ListEngine().OutputFormat = lfText;  // as the preview's save menu sets it
        // The page number comes from the options, where OK has just stored it, so the way from the
        // dialog to the list is tested as a whole. If it fails, the messages shown are printed.
        ASSERT_TRUE(BuildList(Options().Liste, heinrich, ltFile)) << TestUi().Keys().join(u' ').toStdString();
        const QString text = QString::fromUtf8(ReadBytes(path));
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.left)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    ListRunChoices() = TListRunChoices{};
    for (TListFilterPart part : {lfpSurnames, lfpPlaces, lfpEvents})
        SetListFilterText(part, QString());
}

// The search options button of the task page opens the options at their
// search page; the creator buttons open the file properties at the
// originator's page, wherever they were left.
TEST_F(ListDialogsTest, TheListDialogsButtonsOpenTheirPages)
{
    TListDruckForm& form = ListDruckForm();
    // 8 is the task page, which holds the search options button.
    Options().Liste = 8;
    form.FormShow();
    // No page has this number, so the check below fails if the options never opened.
    int shownPage = -1;
    {
        ModalScript script({{QStringLiteral("OptionenForm"), [&](QWidget* w) {
                                 shownPage = static_cast<TOptionenForm*>(w)->CurrentPage();
                                 static_cast<QDialog*>(w)->reject();
                             }}});
        form.findChild<QToolButton*>(QStringLiteral("TLSearchOptions"))->click();
    }
    EXPECT_EQ(shownPage, int(opSuche));
    // The same button exists in two dialogs under slightly different names, and both must lead to
    // the same page.
    for (const auto& [dialog, name] : {std::pair<QWidget*, const char*>{&form, "_ErstellerButton"},
                                       std::pair<QWidget*, const char*>{&HTMLOptionenForm(), "ErstellerButton"}}) {
        SCOPED_TRACE(name);
        QToolButton* creator = dialog->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(creator, nullptr);
        // The first opening leaves the file properties on tab 3, the second just looks. shownPage
        // then holds where the second one opened, and it must be 0 again and not the 3 left
        // behind.
        for (int leftAt : {3, -1}) {
            ModalScript script({{QStringLiteral("EigenschaftenForm"), [&](QWidget* w) {
                                     auto* pages = w->findChild<QTabWidget*>();
                                     shownPage = pages->currentIndex();
                                     if (leftAt >= 0)
                                         pages->setCurrentIndex(leftAt);
                                     static_cast<QDialog*>(w)->reject();
                                 }}});
            creator->click();
        }
        EXPECT_EQ(shownPage, 0);
    }
}

TEST_F(ListDialogsTest, EveryNewListOntoThePreview)
{
    CurrentPerson = FirstPerson(PersonListAnchor);
    // BuildList is called directly here, without the command that normally leads to the preview,
    // so the printer for the pages has to be named first.
    ListPagePrinter = &MainPagePreview()->PagePrinter();
    // The family file of the main window has no sources, godparents,
    // witnesses, addresses, change dates, causes or religions: those lists
    // say so.
    const QHash<int, QString> nothingFound{{17, QStringLiteral("NoSourcesInFamily")},
                                           {13, QStringLiteral("NoGodparentsFound")},
                                           {14, QStringLiteral("NoWitnessesFound")},
                                           {15, QStringLiteral("NoDeathCausesFound")},
                                           {16, QStringLiteral("NoAddressesFound")},
                                           {18, QStringLiteral("NoChangeDatesFound")},
                                           {20, QStringLiteral("NoReligionsFound")}};
    for (int page : {1, 2, 3, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        SCOPED_TRACE(page);
        // Cleared for each page, or a message from an earlier list could excuse this one.
        TestUi().Reset();
        const bool made = BuildList(page, CurrentPerson, ltPrinter);
        // For these pages either outcome will do: the list is made, or the message that belongs to
        // it was shown. For page 13 that is NoGodparentsFound. The other pages, such as 1 or 12,
        // must be made.
        if (nothingFound.contains(page))
            EXPECT_TRUE(made || TestUi().Keys().contains(nothingFound.value(page))) << TestUi().Keys().join(u' ').toStdString();
        else
            EXPECT_TRUE(made);
    }
    ListPagePrinter = nullptr;
}

// Goes the user's whole way for three lists: menu entry, list dialog, person choice where needed,
// preview, and saving as text from the preview's menu. Each file is recognised by a word of its
// own.
TEST_F(ListDialogsTest, TheMenuStartsTheTablesAndTheirFilesAreSaved)
{
    CurrentPerson = FirstPerson(PersonListAnchor);
    ASSERT_NE(CurrentPerson, nullptr);
    QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Erstellen1"));
    ASSERT_NE(menu, nullptr);
    for (const auto& [page, heading] : {std::pair{12, "Generation"}, std::pair{19, "Years of birth"},
                                        std::pair{7, "Persons: "}}) {
        SCOPED_TRACE(page);
        QAction* action = nullptr;
        // A menu entry carries its page number plus one, so page 12 is found under 13. An entry
        // without a number reads as 0 and therefore cannot be taken for page 0.
        for (QAction* a : menu->actions())
            if (a->data().toInt() == page + 1)
                action = a;
        ASSERT_NE(action, nullptr);
        {
            QList<ModalScript::Step> steps{{QStringLiteral("ListDruckForm"), [page](QWidget* w) {
                                                auto* form = static_cast<TListDruckForm*>(w);
                                                // The entry must open the dialog at its own list,
                                                // not at the one used last.
                                                EXPECT_EQ(form->ActivePage(), page);
                                                form->OKClick();
                                            }}};
            // the tables of one person ask for it
            if (page != 7)
                steps << ChoosePersonStep(CurrentPerson);
            // Ready before the trigger, which returns after the dialogs are closed, and gone again
            // before the file is saved.
            ModalScript script(steps);
            action->trigger();
        }
        TPagePreviewForm* preview = MainPagePreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_GE(preview->PagePrinter().PageCount(), 1u);
        const QString path = m_dir.filePath(QStringLiteral("table-%1.txt").arg(page));
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveList, lfText)};
        preview->Button(QStringLiteral("TBPPExport"))->menu()->findChild<QAction*>(QStringLiteral("FileFormat3"))->trigger();
        EXPECT_TRUE(QString::fromUtf8(ReadBytes(path)).contains(QString::fromUtf8(heading))) << path.toStdString();
    }
}

TEST_F(ListDialogsTest, FilterSelectionCountsMatchesAndTakesAClickedItem)
{
    // Sort surnames: two differing in letter case only, one elsewhere; the
    // last person of the list counts too.
    std::vector<TPerson*> persons;
    // Collected into a vector so that the last person can be reached through back(); an off-by-one
    // in the counting would miss exactly that one.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.push_back(p);
    // Four names are written below, and with fewer persons two of them would land on the same one.
    ASSERT_GE(persons.size(), 4u);
    persons[0]->Data->SetValueByPath(u"_OFB.SORT", QStringLiteral("Meyer"));
    persons[1]->Data->SetValueByPath(u"_OFB.SORT", QStringLiteral("meyer"));
    persons[2]->Data->SetValueByPath(u"_OFB.SORT", QStringLiteral("Schulz"));
    persons.back()->Data->SetValueByPath(u"_OFB.SORT", QStringLiteral("Zander"));
    TFilterSelectForm& form = FilterSelectForm();
    // The form is shared, so a filter text or mode left from before would hide entries.
    form.FilterEdit->clear();
    form.rbOpt1->setChecked(true);
    form.FillSurnames();
    QTreeWidget* tree = form.FilterTree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Sorted by count, most first.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Meyer"));
    // "Meyer" and "meyer" are counted together under one entry, in the spelling met first.
    EXPECT_EQ(tree->topLevelItem(0)->text(1), QStringLiteral("2"));
    // This counts the entries shown, three names, and not the persons behind them.
    EXPECT_EQ(form.Count->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.Treffer->text().endsWith(u':'));

    struct Case {
        const char* filter;
        QRadioButton* mode;
        int visible;
    };
    // Read against the names Meyer, Schulz and Zander, the modes differ like this: rbOpt1 wants
    // the whole name with its case, so "meyer" finds none; rbOpt2 wants the beginning in any case,
    // so "mey" finds one and "EY" none; rbOpt3 finds "EY" anywhere. An empty filter shows all
    // three.
    for (const Case& c : {Case{"meyer", form.rbOpt1, 0}, Case{"Meyer", form.rbOpt1, 1}, Case{"mey", form.rbOpt2, 1},
                          Case{"EY", form.rbOpt2, 0}, Case{"EY", form.rbOpt3, 1}, Case{"", form.rbOpt1, 3}}) {
        c.mode->setChecked(true);
        form.FilterEdit->setText(QString::fromLatin1(c.filter));
        form.FilterEditChange();
        EXPECT_EQ(form.VisibleCount(), c.visible) << c.filter;
        EXPECT_EQ(form.Count->text(), QString::number(c.visible)) << c.filter;
    }
    // A click on an item: its text, "komplett", one entry.
    form.rbOpt3->setChecked(true);
    // Started from rbOpt3 so that the change to rbOpt1 can be seen. With the whole name as the
    // filter, just the clicked entry is left.
    form.FilterTreeFocusChanged(tree->topLevelItem(2));
    EXPECT_TRUE(form.rbOpt1->isChecked());
    EXPECT_EQ(form.FilterEdit->text(), tree->topLevelItem(form.FilterTree->indexOfTopLevelItem(tree->topLevelItem(2))) ->text(0));
    EXPECT_EQ(form.Count->text(), QStringLiteral("1"));
    // The header: a second click on the count column reverses the order.
    form.FilterClearClick();
    form.FilterTreeHeaderClick(1);
    // Meyer has the highest count and stood first; with the order reversed it is the last of the
    // three.
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("Meyer"));
    form.FilterTreeHeaderClick(0);
    EXPECT_EQ(tree->sortColumn(), 0);

    form.FillPlaces();
    // The same tree is filled anew, with one entry for each place and none of the surnames left.
    // No filter is set, so all of them are visible.
    EXPECT_EQ(tree->topLevelItemCount(), PlaceLookupList.Count());
    EXPECT_EQ(form.VisibleCount(), PlaceLookupList.Count());

    if (!qEnvironmentVariableIsEmpty("WZK_SCREENSHOT_DIR")) {
        for (const char* language : {"English", "German"}) {
            // The language holds for one pass of the loop. The form already exists, so its
            // captions have to be translated again before the picture.
            ShippedLanguage shipped(QString::fromLatin1(language));
            TranslateForm(&form);
            form.FillSurnames();
            form.show();
            SaveScreenshot(&form, QStringLiteral("filter-selection-") + (language[0] == 'E' ? "en" : "de"));
            form.hide();
        }
    }
}

TEST_F(ListDialogsTest, SaveMenuWritesTheWebSiteAfterTheHtmlOptions)
{
    const QString folder = m_dir.filePath(QStringLiteral("web"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/family.htm");
    // Assigned and not appended, so this is the one answer waiting for the file dialog.
    TestUi().fileAnswers = {FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveData, dfWebSite)}};
    {
        ModalScript script({{QStringLiteral("HTMLOptionenForm"), [](QWidget* w) {
                                 auto* form = static_cast<THTMLOptionenForm*>(w);
                                 // For a web site the privacy choice is offered, unlike for a
                                 // list, where the control is hidden.
                                 EXPECT_TRUE(form->Privacy->isVisibleTo(form));
                                 form->Title->setText(QStringLiteral("Our family"));
                                 // Presses the real button, so its connection to the form is
                                 // tested along with what OK does.
                                 form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        EXPECT_TRUE(SaveDataFileAsType(dfWebSite));
    }
    // The title typed in the options must be kept for the person pages and also appear as the
    // heading of the start page.
    EXPECT_EQ(PersonPagesTitle(), QStringLiteral("Our family"));
    QFile start(path);
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    EXPECT_TRUE(start.readAll().contains("<h1>Our family</h1>"));
    // The person pages go into a folder named after the start page without its ending: family.htm
    // gets the folder family beside it.
    EXPECT_FALSE(QDir(folder + QStringLiteral("/family")).entryList({QStringLiteral("zq_*.htm")}).isEmpty());
}

TEST_F(ListDialogsTest, ScreenshotsInEnglishAndGerman)
{
    // Cleared so that the check further down notices if the child's record is not found; a person
    // left from another test would hide that.
    CurrentPerson = nullptr;
    if (qEnvironmentVariableIsEmpty("WZK_SCREENSHOT_DIR"))
        GTEST_SKIP() << "pictures only when asked for";
    // A child with its parents, the list options at their defaults.
    TPerson *mother = nullptr, *father = nullptr;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        // The chain chooses which variable receives p: one of the three persons wanted, or p
        // itself when the id is none of them, which changes nothing.
        const QString id = p->GetXrefId();
        (id == u"@I1@" ? mother : id == u"@I2@" ? father : id == u"@I3@" ? CurrentPerson : p) = p;
    }
    ASSERT_TRUE(mother && father && CurrentPerson);
    // The link is made only when the child has no father yet, so an existing family is not joined
    // a second time.
    if (!CurrentPerson->GetFather())
        AllData->SetParents(father, mother, CurrentPerson);
    TOptions& o = Options();
    // Options are program-wide, so those that shape the pictures are set here; the pictures then
    // do not vary with the tests run before.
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
        // These forms are made once and shared, so they keep their captions until they are
        // translated for each language.
        for (QWidget* form : std::initializer_list<QWidget*>{&ListDruckForm(), &ALOptionenForm(), &HTMLOptionenForm(),
                                                             &PrintDialogForm(), m_form.get()})
            TranslateForm(form);
        // Hiding the form again keeps it from covering or taking the focus from the next one.
        const auto shoot = [&](QWidget* form, const char* name) {
            form->show();
            SaveScreenshot(form, QString::fromLatin1(name) + suffix);
            form->hide();
        };
        ListDruckForm().FormShow();
        shoot(&ListDruckForm(), "list-dialog");
        for (const auto& [page, name] : {std::pair{1, "list-dialog-descendants"}, std::pair{2, "list-dialog-family"},
                                         std::pair{3, "list-dialog-events"}, std::pair{5, "list-dialog-places"},
                                         std::pair{6, "list-dialog-names"}, std::pair{8, "list-dialog-tasks"},
                                         std::pair{17, "list-dialog-sources"}, std::pair{12, "list-dialog-completeness"},
                                         std::pair{7, "list-dialog-family-facts"}, std::pair{14, "list-dialog-witnesses"},
                                         std::pair{16, "list-dialog-addresses"}}) {
            ListDruckForm().SetActivePage(page);
            shoot(&ListDruckForm(), name);
        }
        TranslateForm(&FamAuswahlForm());
        FamAuswahlForm().FillAllFamilies();
        shoot(&FamAuswahlForm(), "family-selection");
        ALOptionenForm().FormShow();
        shoot(&ALOptionenForm(), "ancestor-options");
        HTMLOptionenForm().FormShow();
        shoot(&HTMLOptionenForm(), "html-options");
        PrintDialogForm().FormShow(QString(), 4, false);
        shoot(&PrintDialogForm(), "print-dialog");
        TranslateForm(&CSSSelectForm());
        // The choice dialog is skipped when the folder has no style sheet, so one is written to
        // have something to show.
        WriteBytes(m_dir.filePath(QStringLiteral("wurzelkorb-list.css")), "body { color: #333; }");
        // Takes the picture in place of the modal showing, which would wait for a user. The usual
        // showing is put back right after, before the helper it refers to is gone.
        TCSSSelectForm::Run = [&](TCSSSelectForm& form) { shoot(&form, "css-select"); };
        CSSSelectForm().SelectCssFile(m_dir.filePath(QStringLiteral("list.htm")));
        TCSSSelectForm::Run = [](TCSSSelectForm& form) { form.exec(); };
        ListPagePrinter = &MainPagePreview()->PagePrinter();
        for (const auto& [page, name] : {std::pair{0, "list-preview"}, std::pair{1, "list-preview-descendants"},
                                         std::pair{3, "list-preview-events"}, std::pair{6, "list-preview-names"},
                                         std::pair{7, "list-preview-family-facts"},
                                         std::pair{12, "list-preview-completeness"},
                                         std::pair{19, "list-preview-descendant-summary"}}) {
            ListPagePrinter = &MainPagePreview()->PagePrinter();
            ASSERT_TRUE(BuildList(page, CurrentPerson, ltPrinter));
            m_form->resize(1000, 760);
            // BuildList just fills the page printer; this brings the pages into view under the
            // list's title so that the picture shows them.
            ShowMainPagePreview(ListEngine().Title, nullptr);
            QTest::qWait(100);  // the panel takes its size first
            MainPagePreview()->PPView3Click();  // the page at the window's width
            SaveScreenshot(m_form.get(), QString::fromLatin1(name) + suffix);
        }
    }
}

}  // namespace
}  // namespace wzk::test
