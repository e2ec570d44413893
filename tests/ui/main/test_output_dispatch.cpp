/*
 * Follows an output command on its road through the output dispatch to the product it makes. One
 * fixture puts recorders in place of the dispatch's runners, so a triggered command or a re-run
 * yields only a request whose fields are compared. The other leaves the real runners in, shows
 * lists in the page preview and saves one through the preview's export menu, reading each file
 * back. Dialogs and file names are answered by a ModalScript or by TestUi, which have to be set up
 * before the action is triggered. Both fixtures change tables reached through global functions, so
 * their TearDown clears entries before the base fixture goes.
 */
#include "MainCommandsFixture.h"
#include "ModalScript.h"

#include "fileio/FileTypes.h"
#include "lists/ListEngine.h"
#include "ui/lists/HTMLOptionenForm.h"
#include "ui/lists/ListDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"

#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include "render/OutputDispatch.h"
#include "ui/charts/ChartCommands.h"
#include "ui/lists/ListCommands.h"

#include <QMenu>

namespace wzk::test {

namespace {

// Triggers real menu and tool bar actions but stops at the dispatch: a request that arrives lands
// in reached and nothing is printed or shown.
class OutputDispatchTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallListCommands(MainFormHooks().Commands);
        InstallChartCommands(MainFormHooks().Commands);
        // The menu states are worked out while the real runners are still installed. The recorders
        // below replace only runners that exist, so what can run stays the same afterwards.
        m_form->UpdateMenuStates();
        // the products are not made here: each runner only records
        for (int k = 0; k < 5; ++k) {
            const auto kind = TOutputKind(k);
            // A kind without a runner is left without one. Giving it a recorder would make CanRun
            // answer differently and hide the disabled case that the first test looks for.
            m_saved[k] = OutputDispatch().Runner(kind);
            if (m_saved[k])
                OutputDispatch().Install(kind, [this](const TOutputRequest& r) {
                    reached.append(r);
                    return true;
                });
        }
    }
    void TearDown() override
    {
        // The recorders hold this fixture's address, so they must leave the dispatch before the
        // fixture is destroyed. Every kind is put back, including one whose saved runner is empty.
        for (int k = 0; k < 5; ++k)
            OutputDispatch().Install(TOutputKind(k), m_saved[k]);
        MainFormHooks().Commands.remove(QStringLiteral("TBListeDrucken"));
        MainFormHooks().Commands.remove(QStringLiteral("TBTafelDrucken"));
        MainCommandsTest::TearDown();
    }
    // The first item of a submenu of the output menu, built as when it opens.
    QAction* FirstItem(const QString& submenu)
    {
        QMenu* menu = m_form->findChild<QMenu*>(submenu);
        if (!menu)
            return nullptr;
        // The two submenus are filled by different builders; a submenu of another name is taken
        // with the items it already has. A missing menu and an empty one both give null, which the
        // caller tells apart from an error by whether the product is runnable.
        if (submenu == u"Tafel1")
            BuildChartKindMenu(menu);
        else if (submenu == u"Erstellen1")
            RebuildListMenu();
        return menu->actions().isEmpty() ? nullptr : menu->actions().first();
    }

    QList<TOutputRequest> reached;
    TOutputRunner m_saved[5];
};

TEST_F(OutputDispatchTest, EveryOutputCommandReachesTheDispatch)
{
    // command -> the product it starts; a product without its runner (the
    // books) leaves its command disabled
    for (const TOutputCommand& c : OutputCommands()) {
        // Cleared for each command, so that the size of 1 checked below means this command reached
        // the dispatch exactly once.
        reached.clear();
        const bool runnable = OutputDispatch().CanRun(c.Kind);
        // The command table mixes two sorts of name: those beginning with TB are actions
        // themselves, the others are submenus whose first item stands for the whole menu.
        QAction* action = c.Action.startsWith(u"TB") ? m_form->findChild<QAction*>(c.Action) : FirstItem(c.Action);
        if (!runnable) {
            // Only the books may lack a runner. Their action may also be missing altogether, but
            // if it exists it has to be disabled.
            EXPECT_EQ(c.Kind, TOutputKind::Book) << c.Action.toStdString();
            if (action) {
                EXPECT_FALSE(action->isEnabled()) << c.Action.toStdString();
            }
            continue;
        }
        ASSERT_NE(action, nullptr) << c.Action.toStdString();
        ASSERT_TRUE(action->isEnabled()) << c.Action.toStdString();
        action->trigger();
        ASSERT_EQ(reached.size(), 1) << c.Action.toStdString();
        EXPECT_EQ(reached[0].Kind, c.Kind) << c.Action.toStdString();
        // For a submenu item the request carries the name of the submenu, not that of the item,
        // because the table holds the submenu's name.
        EXPECT_EQ(reached[0].Command, c.Action) << c.Action.toStdString();
        EXPECT_EQ(reached[0].Target, TOutputTarget::Preview);
        EXPECT_FALSE(reached[0].Rerun);
        // a submenu item carries its page, a tool button the stored one
        EXPECT_EQ(reached[0].Page >= 0, !c.Action.startsWith(u"TB")) << c.Action.toStdString();
    }
}

TEST_F(OutputDispatchTest, ARerunMakesTheLastProductForTheNewTargetWithoutQuestions)
{
    // Run is called directly with list page 5 for the preview. Its record is then thrown away, so
    // the single request looked at below can only come from Rerun, which keeps kind and page but
    // changes the target.
    OutputDispatch().Run({TOutputKind::List, 5, TOutputTarget::Preview, false, QStringLiteral("Erstellen1")});
    reached.clear();
    EXPECT_TRUE(OutputDispatch().Rerun(TOutputTarget::File));
    ASSERT_EQ(reached.size(), 1);
    EXPECT_EQ(reached[0].Kind, TOutputKind::List);
    EXPECT_EQ(reached[0].Page, 5);
    // Compared as a number, so the value behind the enumerator is held to 119 and not just its
    // name.
    EXPECT_EQ(int(reached[0].Target), 119);
    EXPECT_TRUE(reached[0].Rerun);
    // the re-run does not replace what is re-run next time
    EXPECT_EQ(OutputDispatch().Last().Target, TOutputTarget::Preview);
}

// Works with the real runners: lists are truly made, shown in the page preview and written to
// files in the test's own folder.
class ListExportTest : public MainCommandsTest {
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
        ListPagePrinter = nullptr;
        MainCommandsTest::TearDown();
    }
};

// A list shown in the preview is saved in every list format (made again for
// the file on the dispatch's road) and as PDF from its pages; each file reads
// back with the list's names.
TEST_F(ListExportTest, AShownListIsSavedInEveryFormat)
{
    QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Erstellen1"));
    ASSERT_NE(menu, nullptr);
    QAction* families = nullptr;
    // An item's data is the list's number plus one: the family list is number 2, so its item
    // carries 3, and the dispatch reports page 2 for it below.
    for (QAction* a : menu->actions())
        if (a->data().toInt() == 2 + 1)  // the family list
            families = a;
    ASSERT_NE(families, nullptr);
    {
        // The script has to exist before the trigger, since the list's dialog opens inside that
        // call and must be confirmed there for the call to go on.
        ModalScript script({{QStringLiteral("ListDruckForm"),
                             [](QWidget* w) { static_cast<TListDruckForm*>(w)->OKClick(); }}});
        families->trigger();
    }
    EXPECT_EQ(OutputDispatch().Last().Kind, TOutputKind::List);
    EXPECT_EQ(OutputDispatch().Last().Page, 2);
    TPagePreviewForm* preview = MainPagePreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->PagePrinter().PageCount(), 1u);
    const QString surname = Person("@I1@")->GetSurname();
    // Every text contains the empty string, so an empty surname would let all the checks on the
    // files pass.
    ASSERT_FALSE(surname.isEmpty());
    // Each row ties a menu item to its format code and a file. The Word file is expected to hold
    // RTF, so it shares its mark with the RTF row.
    const struct {
        const char* item;
        int format;
        const char* file;
        const char* mark;  // what only this format writes
    } formats[] = {{"FileFormat3", lfText, "families.txt", ""},
                   {"FileFormat4", lfHtml, "families.htm", "<html"},
                   {"FileFormat6", lfLatex, "families.tex", "\\begin{document}"},
                   {"FileFormat8", lfRtf, "families.rtf", "{\\rtf"},
                   {"FileFormat7", lfWordDoc, "families.doc", "{\\rtf"}};
    QMenu* save = preview->Button(QStringLiteral("TBPPExport"))->menu();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->objectName(), QStringLiteral("SavePopupMenu"));
    for (const auto& f : formats) {
        SCOPED_TRACE(f.item);
        const QString path = m_dir.filePath(QString::fromLatin1(f.file));
        // The answer names the path and the file type chosen in the dialog. The type's index is
        // looked up from the format code, so the table above does not depend on the order of the
        // types.
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveList, f.format)};
        QAction* item = save->findChild<QAction*>(QString::fromLatin1(f.item));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        // Only the web page asks for options first, so only this format needs a script for a
        // second dialog.
        if (f.format == lfHtml) {
            ModalScript script({{QStringLiteral("HTMLOptionenForm"),
                                 [](QWidget* w) { static_cast<THTMLOptionenForm*>(w)->OKClick(); }}});
            item->trigger();
        } else {
            item->trigger();
        }
        const QString text = QString::fromUtf8(ReadBytes(path));
        EXPECT_TRUE(text.contains(surname)) << path.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(f.mark))) << path.toStdString();
    }
    // The PDF is read back by an external program. Where it is not installed the test ends here,
    // with the text formats already checked.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    // The pages as PDF, from the button and from the menu, each offered for
    // opening once written.
    for (const bool fromMenu : {false, true}) {
        const QString pdf = m_dir.filePath(fromMenu ? QStringLiteral("families-menu.pdf") : QStringLiteral("families.pdf"));
        TestUi().Reset();
        // The question is answered with no, so no viewer is started. The reset before it leaves
        // this question as the only message that the round may show.
        TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
        TestUi().fileAnswers << FileDialogAnswer{pdf, 1};
        if (fromMenu)
            save->findChild<QAction*>(QStringLiteral("PDFItem"))->trigger();
        else
            preview->TBPPExportClick();
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("OpenOutputFileNow")});
        QProcess text;
        // The dash as output file makes pdftotext write to standard output, where the process
        // object can read it.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(surname));
    }
    preview->PPCloseClick();
}

// The place list, the name list and the family facts are not saved as web
// pages; the other lists are.
TEST_F(ListExportTest, TheSaveMenuOffersAWebPageOnlyForListsThatHaveOne)
{
    // List 2 comes first and last: after three lists that hide the web page item, it must be
    // visible again, which shows that the menu follows the list shown and does not just lose the
    // item once.
    const struct {
        int list;
        bool html;
    } cases[] = {{2, true}, {5, false}, {6, false}, {7, false}, {2, true}};
    QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Erstellen1"));
    ASSERT_NE(menu, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        QAction* list = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toInt() == c.list + 1)
                list = a;
        ASSERT_NE(list, nullptr);
        {
            ModalScript script({{QStringLiteral("ListDruckForm"),
                                 [](QWidget* w) { static_cast<TListDruckForm*>(w)->OKClick(); }}});
            list->trigger();
        }
        // Makes sure the wanted list is the one shown before its menu is judged; a dialog that
        // made nothing would leave the previous list's page here.
        ASSERT_EQ(OutputDispatch().Last().Page, c.list);
        QMenu* save = MainPagePreview()->Button(QStringLiteral("TBPPExport"))->menu();
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->findChild<QAction*>(QStringLiteral("FileFormat4"))->isVisible(), c.html);
        // The other formats must stay visible for every list, so hiding the web page may not take
        // a neighbour with it.
        for (const char* always : {"PDFItem", "FileFormat7", "FileFormat8", "FileFormat6", "FileFormat3"})
            EXPECT_TRUE(save->findChild<QAction*>(QString::fromLatin1(always))->isVisible()) << always;
        MainPagePreview()->PPCloseClick();
    }
}

}  // namespace

}  // namespace wzk::test
