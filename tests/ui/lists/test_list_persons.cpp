// The lists and charts of one person ask for it under their caption; the ancestor,
// descendant and family lists save their persons from the preview as a
// family file of their own, proposed under the list's title; the options a
// list sets for its run hold their values again afterwards.  Every output
// command closes the start windows, and the navigator's sheets wait for the
// printers like the others.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "PersonChoiceStep.h"

#include "core/Family.h"
#include "core/Person.h"
#include "fileio/FileTypes.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "charts/ChartOptions.h"
#include "settings/Optionen.h"
#include "ui/books/BookOutputCommands.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/lists/ListCommands.h"
#include "ui/lists/ListDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PagePreviewForm.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PrinterSelectForm.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <set>

namespace wzk::test {
namespace {

class ListPersonsTest : public WiredMainTest {
protected:
    void SetUp() override
    {
        WiredMainTest::SetUp();
        // The chart options as the start reads them: the chart dialog saves
        // them, and tests after these read them back.
        ChartOptions().Load();
        RebuildListMenu();
        OpenFamily();
    }
    // Three generations of one line and a person without relatives, shown
    // in the navigator: a list of it would be empty.
    void OpenFamily()
    {
        const QString path = m_dir.filePath(QStringLiteral("list-persons.ged"));
        if (!QFileInfo::exists(path))
            ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/list-persons.ged"), path));
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdOpenData, 2)};
        Trigger("GEDCOMDatei1");
        ASSERT_EQ(CountAllPersons(), 7);
        CurrentPerson = Person("@I7@");
        TestUi().Reset();
    }
    void TearDown() override
    {
        ListPagePrinter = nullptr;
        WiredMainTest::TearDown();
    }
    // The list of the page from the list menu, its dialog confirmed, then
    // the steps that follow.
    void RunListFromMenu(int page, QList<ModalScript::Step> after)
    {
        QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Erstellen1"));
        ASSERT_NE(menu, nullptr);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toInt() == page + 1)
                item = a;
        ASSERT_NE(item, nullptr) << page;
        after.prepend({QStringLiteral("ListDruckForm"), [](QWidget* w) { static_cast<TListDruckForm*>(w)->OKClick(); }});
        ModalScript script(after);
        item->trigger();
    }
    // The chart of the page from the chart menu, its dialog confirmed, then
    // the steps that follow.
    void RunChartFromMenu(int page, QList<ModalScript::Step> after)
    {
        QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("Tafel1"));
        ASSERT_NE(menu, nullptr);
        BuildChartKindMenu(menu);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toInt() == page + 1)
                item = a;
        ASSERT_NE(item, nullptr) << page;
        after.prepend({QStringLiteral("TafelDruckForm"), [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }});
        ModalScript script(after);
        item->trigger();
    }
    // A printer search that has not ended, in place while it lives.
    struct PrinterSearchRunning {
        PrinterSearchRunning() { PrinterConnectThread = &probe; }
        ~PrinterSearchRunning() { PrinterConnectThread = before; }
        PrinterSearchRunning(const PrinterSearchRunning&) = delete;
        PrinterSearchRunning& operator=(const PrinterSearchRunning&) = delete;
        TPrinterConnectThread* before = PrinterConnectThread;
        TPrinterConnectThread probe;
    };
    bool NavigatorShown() const { return m_form->Views()->currentWidget() == m_form->NavigatorPanel(); }
    bool PreviewShown() const { return m_form->Views()->currentWidget() == m_form->PrintPreviewPanel(); }
    QMenu* SaveMenu() const { return MainPagePreview()->Button(QStringLiteral("TBPPExport"))->menu(); }
};

// Each list of one person asks for its start person under its caption,
// proposing the youngest or the oldest person, and is made for the person
// chosen, not for the one the navigator shows.  Cancel makes nothing.
TEST_F(ListPersonsTest, TheListsOfOnePersonAskForTheirStartPerson)
{
    const struct {
        int page;
        const char* captionKey;  // null: the caption of the dialog's page
        int purpose;
    } cases[] = {{0, "CreateAncestorList", cpYoungestPerson}, {9, nullptr, cpYoungestPerson},
                 {10, nullptr, cpYoungestPerson},             {11, nullptr, cpYoungestPerson},
                 {12, nullptr, cpYoungestPerson},             {1, "CreatePedigreeList", cpOldestPerson},
                 {19, nullptr, cpOldestPerson}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TPerson* chosen = Person(c.purpose == cpYoungestPerson ? "@I5@" : "@I1@");
        TPersonChoiceSeen seen;
        RunListFromMenu(c.page, {ChoosePersonStep(chosen, &seen)});
        EXPECT_EQ(seen.shown, 1);
        const QString caption = c.captionKey ? TranslateKey(QString::fromLatin1(c.captionKey))
                                             : ListDruckForm().PageNode(c.page)->text(0);
        EXPECT_EQ(seen.caption, caption);
        EXPECT_FALSE(caption.isEmpty());
        if (c.captionKey) {
            EXPECT_NE(caption, QString::fromLatin1(c.captionKey));
        }
        EXPECT_EQ(seen.purpose, c.purpose);
        ASSERT_TRUE(PreviewShown());
        EXPECT_GE(MainPagePreview()->PagePrinter().PageCount(), 1u);
        // the list names the person chosen
        EXPECT_TRUE(ListEngine().Title.contains(chosen->GetGivenNames())) << ListEngine().Title.toStdString();
        EXPECT_EQ(CurrentPerson, Person("@I7@"));
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();

        // cancelled: no list
        const int pagesBefore = int(MainPagePreview()->PagePrinter().PageCount());
        RunListFromMenu(c.page, {ChoosePersonStep(nullptr)});
        EXPECT_FALSE(PreviewShown());
        EXPECT_EQ(int(MainPagePreview()->PagePrinter().PageCount()), pagesBefore);
    }
    // lists of the whole family ask nothing
    for (int page : {2, 5, 6}) {
        SCOPED_TRACE(page);
        RunListFromMenu(page, {});
        EXPECT_TRUE(PreviewShown());
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
    }
}

// Each chart of one person asks for it from the chart menu: the ancestor,
// descendant and hourglass charts under a caption naming what is made, the
// others under their page's caption, each proposing its own person.  The
// chart shows, and a cancel makes none.
TEST_F(ListPersonsTest, TheChartsOfOnePersonAskForTheirPersonUnderTheirCaption)
{
    // charts without data items are wanted here
    TestUi().answersByKey.insert(QStringLiteral("NoDataSelected"), IDYES);
    const struct {
        int page;
        const char* captionKey;  // null: the caption of the dialog's page
        int purpose;
        const char* chosen;
    } cases[] = {{cpAncestorPages, "CreateAhnentafelPage", cpYoungestPerson, "@I5@"},
                 {cpAncestor, "CreateAhnentafelPoster", cpYoungestPerson, "@I5@"},
                 {cpDescendant, "CreateStammtafelPoster", cpOldestPerson, "@I1@"},
                 {cpHourglass, "CreateSanduhrPoster", cpStartPerson, "@I3@"},
                 {cpMaleLine, nullptr, cpYoungestPerson, "@I5@"},
                 {cpFanChartPages, nullptr, cpYoungestPerson, "@I5@"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TPersonChoiceSeen seen;
        RunChartFromMenu(c.page, {ChoosePersonStep(Person(c.chosen), &seen)});
        EXPECT_EQ(seen.shown, 1);
        const QString caption = c.captionKey ? TranslateKey(QString::fromLatin1(c.captionKey))
                                             : TafelDruckForm().Pages()->tabText(c.page);
        EXPECT_FALSE(caption.isEmpty());
        if (c.captionKey) {
            EXPECT_NE(caption, QString::fromLatin1(c.captionKey));
        }
        EXPECT_EQ(seen.caption, caption);
        EXPECT_EQ(seen.purpose, c.purpose);
        EXPECT_FALSE(NavigatorShown());
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
        ASSERT_TRUE(NavigatorShown());

        // cancelled: no chart
        RunChartFromMenu(c.page, {ChoosePersonStep(nullptr)});
        EXPECT_TRUE(NavigatorShown());
    }
}

// While the printers are still being looked for, a list or a chart asks
// whether to try again, and No makes nothing; once the search has ended
// nothing is asked.
TEST_F(ListPersonsTest, OutputAsksWhileThePrintersAreNotReady)
{
    PrinterSearchRunning search;
    const QString key = QStringLiteral("PrinterNotConnected");
    for (const bool chart : {false, true}) {
        SCOPED_TRACE(chart);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("NoDataSelected"), IDYES);
        TestUi().answersByKey.insert(key, IDNO);
        if (chart)
            RunChartFromMenu(cpDescendant, {});
        else
            RunListFromMenu(2, {});
        EXPECT_TRUE(NavigatorShown());
        ASSERT_EQ(TestUi().Keys().count(key), 1);
        EXPECT_NE(TranslateKey(key), key);
        EXPECT_EQ(TestUi().messages.last().text, TranslateKey(key));
        EXPECT_EQ(TestUi().messages.last().flags, MB_YESNO | MB_ICONWARNING);
    }
    search.probe.Done = true;
    TestUi().Reset();
    RunListFromMenu(2, {});
    EXPECT_TRUE(PreviewShown());
    EXPECT_FALSE(TestUi().Keys().contains(key));
}

// The ancestor and the descendant list save the persons they list as a
// family file, proposed under the list's title; read back, the file holds
// exactly those persons and their links.  The save menu offers it for the
// ancestor, descendant and family lists only.
TEST_F(ListPersonsTest, ListedPersonsAreSavedAsAFamilyFile)
{
    const struct {
        int page;
        const char* chosen;
        std::set<QString> persons;  // given names
    } cases[] = {{0, "@I5@", {"Albert", "Berta", "Carl", "Dora", "Emil"}},
                 {1, "@I1@", {"Albert", "Berta", "Carl", "Dora", "Emil", "Frieda"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TPerson* chosen = Person(c.chosen);
        const QString chosenName = chosen->GetGivenNames();
        RunListFromMenu(c.page, {ChoosePersonStep(chosen)});
        ASSERT_TRUE(PreviewShown());
        // the main window's menu states leave the preview's menu alone
        m_form->UpdateMenuStates();
        for (const QAction* a : SaveMenu()->actions())
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        QAction* item = SaveMenu()->findChild<QAction*>(QStringLiteral("WzkItem"));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
        const QString path = m_dir.filePath(QStringLiteral("listed-%1.wzk").arg(c.page));
        TestUi().Reset();
        TestUi().fileAnswers << FileDialogAnswer{path, 1};
        item->trigger();
        ASSERT_FALSE(TestUi().fileRequests.isEmpty());
        const QString proposed = TestUi().fileRequests.last().fileName;
        EXPECT_TRUE(proposed.contains(chosenName)) << proposed.toStdString();
        EXPECT_TRUE(proposed.endsWith(QStringLiteral(".wzk"))) << proposed.toStdString();
        ASSERT_TRUE(QFileInfo::exists(path));
        // no offer to open a family file
        EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("OpenOutputFileNow")));
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();

        ASSERT_TRUE(m_form->OpenFileByName(path));
        std::set<QString> read;
        QHash<QString, TPerson*> byName;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            read.insert(p->GetGivenNames());
            byName.insert(p->GetGivenNames(), p);
        }
        EXPECT_EQ(read, c.persons);
        // every link among them as in the family
        const struct {
            const char* child;
            const char* father;
            const char* mother;
        } links[] = {{"Carl", "Albert", "Berta"}, {"Emil", "Carl", "Dora"}, {"Frieda", "Carl", "Dora"}};
        for (const auto& l : links) {
            TPerson* child = byName.value(QString::fromLatin1(l.child));
            if (!child)
                continue;
            ASSERT_NE(child->GetFather(), nullptr) << l.child;
            ASSERT_NE(child->GetMother(), nullptr) << l.child;
            EXPECT_EQ(child->GetFather(), byName.value(QString::fromLatin1(l.father))) << l.child;
            EXPECT_EQ(child->GetMother(), byName.value(QString::fromLatin1(l.mother))) << l.child;
        }
        EXPECT_EQ(byName.value(QStringLiteral("Carl"))->GetBirthPlace(), QStringLiteral("Bonn"));

        // the family again for the next list
        OpenFamily();
    }
    for (const auto& [page, offered] : {std::pair{2, true}, std::pair{5, false}, std::pair{6, false}}) {
        SCOPED_TRACE(page);
        RunListFromMenu(page, {});
        ASSERT_TRUE(PreviewShown());
        EXPECT_EQ(SaveMenu()->findChild<QAction*>(QStringLiteral("WzkItem"))->isVisible(), offered);
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
    }
}


// The top-ancestor list lists the ancestors whose surname line ends within
// the generations of its own field, for the preview and for the file saved
// from it; the ancestor list's own generations and the other options the
// list sets hold their earlier values afterwards.
TEST_F(ListPersonsTest, TheTopAncestorListTakesItsGenerationsForItsRunOnly)
{
    TOptions& o = Options();
    o.GenArt = 1;
    o.GenLetzt = 5;
    o.Geschwister = 1;
    o.Linie = 0;
    const struct {
        int generations;
        std::set<QString> listed;  // given names
        std::set<QString> left;
    } cases[] = {{1, {"Albert", "Berta", "Dora"}, {"Carl", "Frieda"}},
                 {2, {"Albert", "Berta", "Carl", "Dora"}, {"Frieda"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generations);
        ListDruckForm().findChild<QSpinBox*>(QStringLiteral("GenLast"))->setValue(c.generations);
        RunListFromMenu(9, {ChoosePersonStep(Person("@I5@"))});
        ASSERT_TRUE(PreviewShown());
        const QString path = m_dir.filePath(QStringLiteral("top-ancestors-%1.txt").arg(c.generations));
        TestUi().fileAnswers << FileDialogAnswer{path, FileTypeIndexOfCode(fdSaveList, lfText)};
        SaveMenu()->findChild<QAction*>(QStringLiteral("FileFormat3"))->trigger();
        const QString text = QString::fromUtf8(ReadBytes(path));
        for (const QString& name : c.listed)
            EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
        for (const QString& name : c.left)
            EXPECT_FALSE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
        EXPECT_EQ(o.GenArt, 1);
        EXPECT_EQ(o.GenLetzt, 5);
        EXPECT_EQ(o.Geschwister, 1);
        EXPECT_EQ(o.Linie, 0);
        // the field keeps what was typed for the next run
        ListDruckForm().FormShow();
        EXPECT_EQ(ListDruckForm().LastGenerations(), c.generations);
    }
}

// Every output command closes the welcome window before it asks anything:
// the items of the list, chart and book menus and the navigator's sheets.
TEST_F(ListPersonsTest, EveryOutputCommandClosesTheStartWindows)
{
    MainFormHooks().RebuildOutputMenus();
    bool welcome = false;
    MainFormHooks().WelcomeWindowVisible = [&welcome] { return welcome; };
    MainFormHooks().CloseWelcomeWindow = [&welcome] { welcome = false; };
    const auto firstItem = [this](const char* menuName) {
        QMenu* menu = m_form->findChild<QMenu*>(QString::fromLatin1(menuName));
        if (menu && QString::fromLatin1(menuName) == u"Tafel1")
            BuildChartKindMenu(menu);
        return menu && !menu->actions().isEmpty() ? menu->actions().first() : nullptr;
    };
    const struct {
        const char* menu;    // null: a navigator sheet
        const char* dialog;  // cancelled
        int sheet;           // the sheet list of a navigator command
    } cases[] = {{"Erstellen1", "ListDruckForm", 0}, {"Tafel1", "TafelDruckForm", 0},
                 {"Buch1", "BuchDruckForm", 0},      {nullptr, nullptr, 4},
                 {nullptr, nullptr, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu ? c.menu : "sheet");
        welcome = true;
        if (c.menu) {
            QAction* item = firstItem(c.menu);
            ASSERT_NE(item, nullptr);
            ModalScript script({{QString::fromLatin1(c.dialog), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }}});
            item->trigger();
            EXPECT_TRUE(NavigatorShown());
        } else if (c.sheet == 4) {
            EXPECT_TRUE(RunPersonalSheetOf(Person("@I3@")));
        } else {
            EXPECT_TRUE(RunFamilySheetsOf(Person("@I3@"), {}));
        }
        EXPECT_FALSE(welcome);
        if (!NavigatorShown())
            MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
    }
}

// The navigator's personal and family sheets ask while the printers are
// still being looked for, and No makes no sheet; once they are known the
// sheet is shown, and the list dialog then opens on the sheet list made.
TEST_F(ListPersonsTest, TheNavigatorSheetsWaitForThePrintersAndLeaveTheirList)
{
    PrinterSearchRunning search;
    const QString key = QStringLiteral("PrinterNotConnected");
    const struct {
        int page;
        bool (*run)(TPerson* person);
    } cases[] = {{4, [](TPerson* p) { return RunPersonalSheetOf(p); }},
                 {21, [](TPerson* p) { return RunFamilySheetsOf(p, {}); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Options().Liste = 0;
        search.probe.Done = false;
        TestUi().Reset();
        TestUi().answersByKey.insert(key, IDNO);
        EXPECT_FALSE(c.run(Person("@I3@")));
        EXPECT_TRUE(NavigatorShown());
        EXPECT_EQ(TestUi().Keys().count(key), 1);
        EXPECT_EQ(Options().Liste, 0);

        search.probe.Done = true;
        TestUi().Reset();
        EXPECT_TRUE(c.run(Person("@I3@")));
        EXPECT_EQ(m_form->Views()->currentWidget(), m_form->DocPreviewPanel());
        EXPECT_FALSE(TestUi().Keys().contains(key));
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
        ASSERT_TRUE(NavigatorShown());
        int opened = -1;
        {
            ModalScript script({{QStringLiteral("ListDruckForm"), [&opened](QWidget* w) {
                                     opened = static_cast<TListDruckForm*>(w)->ActivePage();
                                     static_cast<QDialog*>(w)->reject();
                                 }}});
            Trigger("TBListeDrucken");
        }
        EXPECT_EQ(opened, c.page);
    }
}

// While printers exist but none is the default, a list for the preview
// asks for one after its person question, and a cancelled choice makes no
// list; the place list needs none, and with a default nothing is asked.
TEST_F(ListPersonsTest, ListsAskForAPrinterWhenNoneIsTheDefault)
{
    struct Restore {
        TPrinterSystem printers = PrinterSystem();
        ~Restore() { PrinterSystem() = printers; }
    } restore;
    QString defaultPrinter;
    PrinterSystem().InstalledPrinters = [] { return QStringList{QStringLiteral("Office")}; };
    PrinterSystem().DefaultPrinter = [&defaultPrinter] { return defaultPrinter; };
    PrinterSystem().MakeDefault = [](const QString&) {};
    const struct {
        int page;
        const char* defaultName;
        bool asked;
    } cases[] = {{0, "", true}, {2, "", true}, {5, "", false}, {0, "Office", false}, {2, "Office", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.defaultName);
        defaultPrinter = QString::fromLatin1(c.defaultName);
        int asked = 0;
        QList<ModalScript::Step> steps;
        if (c.page == 0)
            steps << ChoosePersonStep(Person("@I5@"));
        if (c.asked)
            steps << ModalScript::Step{QStringLiteral("PrinterSelectForm"), [&asked](QWidget* d) {
                                           ++asked;
                                           d->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                                       }};
        RunListFromMenu(c.page, steps);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(PreviewShown(), !c.asked);
        if (PreviewShown())
            MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
    }
}
}  // namespace
}  // namespace wzk::test
