// The task manager, the automatic tasks, the statistics window and the
// plug-ins of the Tools menu on the main window's family.

#include "HeaderClicks.h"
#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "base/Encoding.h"
#include "base/IniFile.h"
#include "core/EditorTasks.h"
#include "core/MyData.h"
#include "core/PersonNames.h"
#include "fileio/RecoveryCopy.h"
#include "settings/Optionen.h"
#include "research/Plugins.h"
#include "search/Statistics.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/navigator/Navigator.h"
#include "ui/research/AutoTasksForm.h"
#include "ui/research/InternetSearchForm.h"
#include "ui/research/ResearchWiring.h"
#include "ui/research/StatistikForm.h"
#include "ui/research/TagCloud.h"
#include "ui/research/TasksForm.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTest>

#include <gif_lib.h>

namespace wzk::test {
namespace {

// Test fixture that adds the research windows to the main command fixture. The forms are reached
// through functions such as TasksForm() and StatistikForm() and not through the fixture, so what
// one test leaves in them (checked buttons, sort column, current page) is still there in the next.
// A test that changes such state puts it back or sets everything it relies on itself.
class ResearchWindowsTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because m_form is used below. The menu states are refreshed
        // after both installs, since CommandsAreLive reads the enabled state of the actions
        // without a refresh of its own.
        MainCommandsTest::SetUp();
        InstallResearchWindows();
        InstallMainCommands();
        m_form->UpdateMenuStates();
    }
    void TearDown() override
    {
        // Hidden here as well as in the tests, because a failed ASSERT leaves a test at once and
        // skips its own hide().
        TasksForm().hide();
        StatistikForm().hide();
        MainFormHooks().Commands.remove(QStringLiteral("Statistik"));
        // The statistics submenu has one command per kind, registered under the kind's item name.
        // The name is held as UTF-16, hence the conversion before it can serve as the key.
        for (int number : StatisticMenuOrder())
            MainFormHooks().Commands.remove(QString::fromUtf16(StatisticKind(number)->item));
        // These hooks do not belong to m_form, so they are emptied by hand before the base class
        // takes its own part down.
        MainFormHooks().LoadPlugins = nullptr;
        OtherCommandWindows().TaskManager = nullptr;
        OtherCommandWindows().AutoTasks = nullptr;
        MainCommandsTest::TearDown();
    }
    // Finds a person by the record id, so Person(3) is the one with "@I3@", wherever it stands in
    // the list. The result is nullptr when no such id exists, and the tests mostly use it
    // unchecked: they may only ask for numbers the fixture's tree has.
    static TPerson* Person(int n)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            if (p->GetXrefId() == QStringLiteral("@I%1@").arg(n))
                return p;
        return nullptr;
    }
};

TEST_F(ResearchWindowsTest, CommandsAreLive)
{
    for (const char* name : {"Aufgabenverwaltung", "AutoAufgaben", "Statistik", "TBAufgabenverwaltung"}) {
        QAction* a = Action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    // Before this call the command is a plain action; the submenu read below hangs on it only
    // afterwards.
    AttachStatisticsMenu();
    ASSERT_NE(Action("Statistik")->menu(), nullptr);
    QStringList items;
    for (QAction* a : Action("Statistik")->menu()->actions())
        items << a->objectName();
    // One entry per statistic. The number only happens to equal the 15 persons that other tests
    // count on.
    EXPECT_EQ(items.size(), 15);
    // Counted from 0, so this is the eighth entry. value() gives an empty string for a position
    // past the end, which makes a short menu fail here instead of crashing.
    EXPECT_EQ(items.value(7), u"Todesursachen1");
}

// The submenu comes after the main window got its texts, as at start: its
// captions are still the language file's, and follow a switch at run time.
TEST_F(ResearchWindowsTest, StatisticsMenuSpeaksTheInterfaceLanguage)
{
    // Goes through the hook that the main window uses, not through AttachStatisticsMenu directly,
    // so the test also covers that loading the plug-ins brings the statistics submenu along.
    MainFormHooks().LoadPlugins(m_form->findChild<QMenu*>(QStringLiteral("Tools")));
    QMenu* menu = Action("Statistik")->menu();
    ASSERT_NE(menu, nullptr);
    // Compares each caption with the language file itself: the action's object name is the key in
    // the section MainForm. An ASSERT in this lambda only leaves the lambda, so the test goes on
    // with the next language after a failure.
    auto expectLanguage = [menu](const QString& language) {
        SCOPED_TRACE(language.toStdString());
        const IniFile file(GetLanguageFilePath(language), IniEncoding::Utf8OrAnsi);
        ASSERT_EQ(menu->actions().size(), 15);
        for (QAction* a : menu->actions()) {
            const QString expected = UnescapeLanguageText(file.ReadString(QStringLiteral("MainForm"), a->objectName()));
            // A missing key would read as empty, and an empty caption would then match it. The
            // check makes a gap in the language file a failure.
            ASSERT_FALSE(expected.isEmpty()) << a->objectName().toStdString();
            EXPECT_EQ(a->text(), expected) << a->objectName().toStdString();
        }
    };
    expectLanguage(QStringLiteral("English"));
    // A fixed text beside the comparison with the file: it would still fail if the file and the
    // menu were wrong in the same way. The & marks the shortcut letter.
    EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("Geschlecht1"))->text(), QStringLiteral("&Sexes"));
    // Looks the language up by the action's data, not by its caption. The cast gives both return
    // statements the same type, which a lambda without a declared return type needs.
    auto languageItem = [this](const char* name) {
        for (QAction* item : m_form->LanguageMenu()->actions())
            if (item->data().toString() == QLatin1String(name))
                return item;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(languageItem("German"), nullptr);
    languageItem("German")->trigger();
    expectLanguage(QStringLiteral("German"));
    // Checks the way back and also leaves the interface in English.
    languageItem("English")->trigger();
    expectLanguage(QStringLiteral("English"));
}

TEST_F(ResearchWindowsTest, TaskManagerRefusesAnEmptyNameAndKeepsTheWindow)
{
    AddTask(Person(1), QStringLiteral("First"), QString(), 1);
    AddTask(Person(2), QStringLiteral("Second"), QStringLiteral("note"), 0);
    TTasksForm& form = TasksForm();
    ASSERT_TRUE(form.FillTasks());
    EXPECT_EQ(form.Tree->topLevelItemCount(), 2);
    EXPECT_EQ(form.VisibleCount(), 2);
    ASSERT_NE(form.CurrentTask, nullptr);
    form.show();
    form.TaskTitle->clear();
    // Forgets the messages so far, so that Keys() below can be compared with a list of exactly one
    // entry.
    TestUi().Reset();
    form.OKClick();
    EXPECT_TRUE(form.isVisible()) << "a refused store keeps the window";
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("MissingTaskName")});

    form.TaskTitle->setText(QStringLiteral("Renamed"));
    // QLineEdit sends textEdited only for input by the user, not for setText(). The signal is sent
    // by hand so that the form sees the new name as typed.
    form.TaskTitle->textEdited(form.TaskTitle->text());
    form.TaskStatus->setCurrentIndex(2);
    EXPECT_TRUE(form.StoreTask());
    // The stored record is read back, not the edit fields: the name stands under DESC, and the
    // third status is written as the word "completed", not as its index 2.
    EXPECT_EQ(form.CurrentTask->GetValueByPath(u"DESC"), u"Renamed");
    EXPECT_EQ(form.CurrentTask->GetValueByPath(u"STAT"), u"completed");
    form.SetStatusFilter(1);
    EXPECT_EQ(form.VisibleCount(), 1);
    form.SetStatusFilter(7);

    // The answer has to be in place before the click, because the question is asked and answered
    // inside TaskDelClick(). With "yes", one of the two tasks goes.
    TestUi().answersByKey.insert(QStringLiteral("DeleteThisTask"), IDYES);
    form.TaskDelClick();
    EXPECT_EQ(form.Tree->topLevelItemCount(), 1);
    form.hide();
}

// The task manager, the proposals and the online hits: a click on the sort
// column turns the direction, a click on another column sorts it in the
// direction in use.
TEST_F(ResearchWindowsTest, HeaderClicksKeepTheDirectionForAnotherColumn)
{
    // The names are chosen so that their order differs from the order of entry: descending gives
    // Will, Church book, Census 1900, as "Ch" comes after "Ce".
    AddTask(Person(1), QStringLiteral("Church book"), QString(), 0);
    AddTask(Person(2), QStringLiteral("Census 1900"), QString(), 1);
    AddTask(Person(3), QStringLiteral("Will"), QString(), 2);
    ASSERT_TRUE(TasksForm().FillTasks());
    AutoTasksForm().rbAllPersons->setChecked(true);
    AutoTasksForm().rbFixedText->setChecked(true);
    AutoTasksForm().FixedTextEdit->setText(QStringLiteral("Look"));
    // Fills the proposals window, the second case below, with one "Look" per person. Nothing is
    // inserted as a task, since that takes a CloseClick() there.
    AutoTasksForm().OKClick(false);
    // Gives three persons distinct values for the online hits window, the third case. They are set
    // before that window is shown and come back in its second column as 3, 2, 1 when sorted
    // descending.
    for (int n = 1; n <= 3; ++n)
        Person(n)->Data->ForcePath(u"_INET")->SetValueByPath(u"_MHRM", QString::number(n));
    const struct {
        const char* window;
        QDialog* form;
        QTreeWidget* tree;
        int sortColumn;   // at the start, ascending
        int otherColumn;  // its rows' texts in descending order below
        // Where this list is empty, only the header's sort mark is checked and not the order of
        // the rows.
        QStringList descending;
    } cases[] = {
        {"tasks", &TasksForm(), TasksForm().Tree, tcStatus, tcName, {"Will", "Church book", "Census 1900"}},
        {"proposals", &PersonResultsForm(), PersonResultsForm().PersonsDataTree, 0, 1, {}},
        {"online hits", &InternetSearchForm(), InternetSearchForm().HitDataTree, 0, 1, {"3", "2", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        c.form->show();
        QHeaderView* header = c.tree->header();
        // The steps below only make sense from this state. It is asserted because the windows are
        // shared and an earlier test could have left another sorting.
        ASSERT_EQ(header->sortIndicatorSection(), c.sortColumn);
        ASSERT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // The four clicks run as follows: the sort column turns to descending, the other column
        // takes over descending, the other column turns to ascending, and the sort column takes
        // over ascending. The last click thus restores both column and direction; dropping or
        // adding one would leave the window changed.
        ClickHeaderSection(c.tree, c.sortColumn);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        ClickHeaderSection(c.tree, c.otherColumn);
        EXPECT_EQ(header->sortIndicatorSection(), c.otherColumn);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Only the topmost rows are compared, as many as the case names, so further rows below
        // them do no harm.
        if (!c.descending.isEmpty())
            EXPECT_EQ(TreeColumnTexts(c.tree, c.otherColumn).mid(0, c.descending.size()), c.descending);
        ClickHeaderSection(c.tree, c.otherColumn);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // back as it was for the next test
        ClickHeaderSection(c.tree, c.sortColumn);
        c.form->hide();
    }
    // The task manager's priority column has no caption: 20 pixels, 20 more
    // for the sort mark while it is the sort column.
    TasksForm().show();
    EXPECT_EQ(TasksForm().Tree->columnWidth(tcPriority), 20);
    ClickHeaderSection(TasksForm().Tree, tcPriority);
    EXPECT_EQ(TasksForm().Tree->columnWidth(tcPriority), 40);
    ClickHeaderSection(TasksForm().Tree, tcStatus);
    ClickHeaderSection(TasksForm().Tree, tcStatus);
    EXPECT_EQ(TasksForm().Tree->columnWidth(tcPriority), 20);
    TasksForm().hide();
    // The window outlives the test, so the hits made from the three persons are taken out again.
    InternetSearchForm().ClearHits();
}

// Entering the task's name or note, by the Tab key too, puts the caret at
// the end and selects nothing.
TEST_F(ResearchWindowsTest, TheTaskNameAndNoteTakeTheCaretAtTheirEnd)
{
    AddTask(Person(1), QStringLiteral("Church book"), QStringLiteral("Parish of St. Mary"), 0);
    TTasksForm& form = TasksForm();
    ASSERT_TRUE(form.FillTasks());
    form.show();
    form.activateWindow();
    // A widget reports hasFocus() only while its window is the active one, so without this wait
    // the focus checks could fail at random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Focus starts elsewhere, so that the next line is a real change of focus. QLineEdit by itself
    // selects its whole text when entered with the Tab reason, which is the behaviour the form has
    // to override.
    form.Tree->setFocus();
    form.TaskTitle->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.TaskTitle->hasFocus());
    EXPECT_FALSE(form.TaskTitle->hasSelectedText());
    EXPECT_EQ(form.TaskTitle->cursorPosition(), int(form.TaskTitle->text().size()));
    // The note is on the second page, and a widget on a page that is not showing cannot take the
    // focus.
    form.TaskPages->setCurrentIndex(1);
    form.TaskDetails->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.TaskDetails->hasFocus());
    EXPECT_TRUE(form.TaskDetails->textCursor().atEnd());
    form.hide();
}

TEST_F(ResearchWindowsTest, AutomaticTasksTwiceInsertOnce)
{
    TAutoTasksForm& form = AutoTasksForm();
    form.rbAllPersons->setChecked(true);
    form.rbFixedText->setChecked(true);
    form.FixedTextEdit->setText(QStringLiteral("Check the church book"));
    // OKClick() only builds the proposals, one per person here, so 15 persons with one fixed text
    // give 15. The tasks are inserted by CloseClick(), which returns how many were new and how
    // many were there before.
    form.OKClick(false);
    TPersonResultsForm& results = PersonResultsForm();
    EXPECT_EQ(results.Proposals.size(), 15);
    EXPECT_EQ(results.PersonsDataTree->topLevelItemCount(), 15);
    EXPECT_EQ(results.CloseClick().inserted, 15);
    // The same settings again. CloseClick() recognises each of the 15 tasks, so the counts turn
    // from 15 inserted to 0 inserted and 15 existing.
    form.OKClick(false);
    const TTaskApplyCount again = results.CloseClick();
    EXPECT_EQ(again.inserted, 0);
    EXPECT_EQ(again.existing, 15);

    // A fixed text is required while its choice is checked. An empty one is refused with the same
    // message as an empty name in the task manager.
    form.FixedTextEdit->clear();
    TestUi().Reset();
    form.OKClick(false);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("MissingTaskName")});
}

// The automatic tasks open centred on the navigator's person with "Suchen"
// to press; the person button and the fixed text follow their choices; the
// ancestors of the person picked are the group.
TEST_F(ResearchWindowsTest, AutomaticTasksStartAtTheNavigatorsPerson)
{
    // Makes persons 1 and 2 the partners of family F1 and person 3 its child, in GEDCOM's terms
    // (FAMS and FAMC). That gives person 3 exactly two known ancestors.
    Person(1)->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person(2)->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person(3)->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    TNavigator* navigator = InstallNavigator();
    ASSERT_NE(navigator, nullptr);
    navigator->ShowPersonEx(Person(3), false);
    ASSERT_EQ(navigator->SlotPerson(1), Person(3));
    // Set by the script below. Its checks would be skipped without a sound if the window never
    // opened, so the flag is tested after the command.
    bool shown = false;
    // The script is set up before the command is triggered, because a modal window holds up
    // Trigger() until it is closed. The lambda runs while the window is open and has to close it
    // itself with reject().
    ModalScript script({{QStringLiteral("AutoTasksForm"), [&](QWidget* w) {
                             auto* form = static_cast<TAutoTasksForm*>(w);
                             shown = true;
                             EXPECT_EQ(form->PersonButton->text(), GetPersonDisplayName(Person(3)));
                             ASSERT_NE(form->focusWidget(), nullptr);
                             EXPECT_EQ(form->focusWidget()->objectName(), QStringLiteral("OK"));
                             // Each row tests two independent rules at once: the group decides
                             // whether the person button is enabled, the criterion whether the
                             // text field is. Ancestors with the question mark, for example, needs
                             // a person but no text.
                             const struct {
                                 QRadioButton* group;
                                 QRadioButton* criterion;
                                 bool person;
                                 bool text;
                             } states[] = {{form->rbAncestors, form->rbQuestionMark, true, false},
                                           {form->rbLivingPersons, form->rbFixedText, false, true},
                                           {form->rbAllPersons, form->rbNoSources, false, false}};
                             for (const auto& s : states) {
                                 s.group->setChecked(true);
                                 s.criterion->setChecked(true);
                                 EXPECT_EQ(form->PersonButton->isEnabled(), s.person) << s.group->objectName().toStdString();
                                 EXPECT_EQ(form->FixedTextEdit->isEnabled(), s.text) << s.criterion->objectName().toStdString();
                             }
                             // The ancestors of the navigator's person, each with the fixed text.
                             form->rbAncestors->setChecked(true);
                             form->rbFixedText->setChecked(true);
                             form->FixedTextEdit->setText(QStringLiteral("Look"));
                             // Builds the proposals and leaves the window open; reject() then
                             // closes it. The proposals stay in the results window, where they are
                             // read after the command has returned.
                             form->OKClick(false);
                             form->reject();
                         }}});
    Trigger("AutoAufgaben");
    EXPECT_TRUE(shown);
    QList<TPerson*> proposed;
    for (const TTaskProposal& p : PersonResultsForm().Proposals)
        proposed << p.person;
    // The group of ancestors includes the person it starts from: person 3 is proposed along with 1
    // and 2.
    EXPECT_EQ(proposed, (QList<TPerson*>{Person(1), Person(2), Person(3)}));
}

TEST_F(ResearchWindowsTest, StatisticsWindowFillsSavesAndFindsPersons)
{
    TStatistikForm& form = StatistikForm();
    const TStatisticResult sexes = ComputeStatistic(1);
    ASSERT_TRUE(form.Fill(1, QStringLiteral("Sexes"), QStringLiteral("Sex"), QStringLiteral("Sexes"), false, sexes));
    // One row per value. The column titles are not counted by rowCount(), whereas the CSV file
    // below has them as a line of its own, hence the + 1 there.
    EXPECT_EQ(form.StringGrid1->rowCount(), sexes.table.Count());
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    ASSERT_TRUE(form.SaveTo(csv, true));
    const QStringList lines = ReadTextFile(csv).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), sexes.table.Count() + 1);
    EXPECT_EQ(lines.value(0), u"\"Sex\";\"Count\"");
    // the chart in every picture format; the chosen format, not the name, decides
    for (const char* format : {"bmp", "gif", "jpg", "png", "tif"}) {
        // No image type goes with the ending .pic, so the reader has to recognise each file by its
        // content. Qt calls two of the formats by longer names, "jpeg" and "tiff", which the
        // comparison allows for.
        const QString file = dir.filePath(QStringLiteral("s-%1.pic").arg(QString::fromLatin1(format)));
        ASSERT_TRUE(form.SaveTo(file, false, QString::fromLatin1(format))) << format;
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray(format) == "jpg" ? QByteArray("jpeg") : QByteArray(format) == "tif" ? QByteArray("tiff") : QByteArray(format));
        EXPECT_GT(reader.read().width(), 0) << format;
    }
    // the whole cloud, every page of it
    form.PageControl1->setCurrentIndex(2);
    // Picture() gives the image of the page that is current, so the cloud's tab has to be chosen
    // first. With three pages the image would be three times as high as the panel.
    const QImage cloudPicture = form.Picture();
    EXPECT_EQ(cloudPicture.height(), form.TagCloud->height() * form.TagCloud->PageCount());
    // through the save dialog, which asks before replacing a file
    TestUi().Reset();
    // Answers "no" to opening the file, so that saving starts no outside program.
    TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
    // The number is the chosen filter, counted from 1: the table's entry is 1, then Bitmap 2, GIF
    // 3, JPEG 4, PNG 5, TIFF 6. The name has no ending, so the .png found below was added from the
    // filter.
    TestUi().fileAnswers << FileDialogAnswer{dir.filePath(QStringLiteral("cloud")), 5};
    form.SpeichernClick();
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("cloud.png"))).isNull());
    // the picture entries under their names, after the table's
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    QStringList pictureNames;
    // Skips the table's entry and keeps the part of each filter before the bar, which is the name
    // the user sees.
    for (const QString& filter : TestUi().fileRequests.first().filters.mid(1))
        pictureNames << filter.section(u'|', 0, 0);
    EXPECT_EQ(pictureNames, (QStringList{QStringLiteral("Bitmap"), QStringLiteral("GIF Image"),
                                         QStringLiteral("JPEG-Grafikdatei"), QStringLiteral("Portable Network Graphic"),
                                         QStringLiteral("TIFF-Grafikdatei")}));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("OpenOutputFileNow")});
    // the third entry: a GIF of 256 colours at most, as giflib reads it back
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
    TestUi().fileAnswers << FileDialogAnswer{dir.filePath(QStringLiteral("cloud.gif")), 3};
    form.SpeichernClick();
    const QSize cloud = form.Picture().size();
    int gifError = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(dir.filePath(QStringLiteral("cloud.gif"))).constData(), &gifError);
    ASSERT_TRUE(gif);
    // Opening reads only the screen size and colour table; the images, and with them ImageCount,
    // are there only after DGifSlurp().
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(QSize(gif->SWidth, gif->SHeight), cloud);
    ASSERT_EQ(gif->ImageCount, 1);
    EXPECT_LE(gif->SColorMap->ColorCount, 256);
    DGifCloseFile(gif, &gifError);
    form.PageControl1->setCurrentIndex(0);

    // The selection is emptied first, so that the count below covers only the persons picked by
    // the word.
    ClearPersonSelection();
    form.WordClicked(form.Entries.first().text);
    EXPECT_EQ(CountPersonSelection(), form.Entries.first().count);
    ClearPersonSelection();

    TestUi().Reset();
    // A result without entries is refused: Fill() returns false and reports that no person was
    // found.
    EXPECT_FALSE(form.Fill(2, QString(), QString(), QString(), true, TStatisticResult{}));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoPersonFound")});
}

// The word cloud comes in pages of its panel's height: the scroll bar above
// it shows one page after the other and is there only for more than one; a
// word on a later page is clicked there; the picture holds every page.
TEST_F(ResearchWindowsTest, TheWordCloudIsLeafedThroughPageByPage)
{
    TStatistikForm& form = StatistikForm();
    // Three words fit on one page, 300 need several, so both states of the scroll bar are covered.
    for (const int words : {3, 300}) {
        SCOPED_TRACE(words);
        TStatisticResult result;
        // Each Add() counts the word once more, so word i gets i % 7 + 1: word 0 counts 1, word 6
        // counts 7, word 7 counts 1 again. The words thus differ in weight. Word 0 is a real given
        // name, so that a click on it can find someone; the rest, "Wort 001" and on, belong to
        // nobody.
        for (int i = 0; i < words; ++i)
            for (int n = 0; n <= i % 7; ++n)
                result.table.Add(i == 0 ? Given(Person(1)) : QStringLiteral("Wort %1").arg(i, 3, 10, QLatin1Char('0')));
        result.counted = 15;
        result.allPersons = 15;
        ASSERT_TRUE(form.Fill(3, QStringLiteral("First names"), QStringLiteral("First name"), QStringLiteral("First names"),
                              true, result));
        // A fixed size, because the number of pages depends on the panel's height and the window
        // may come from an earlier test with another one.
        form.resize(500, 360);
        form.show();
        form.PageControl1->setCurrentIndex(2);
        TTagCloud* cloud = form.TagCloud;
        QScrollBar* bar = form.ScrollBar1;
        ASSERT_TRUE(cloud->isVisible());
        EXPECT_EQ(bar->isVisible(), words > 3);
        // The scroll bar counts pages from 1 and PageIndex() from 0: value 1 is index 0, and the
        // maximum, PageCount(), is index PageCount() - 1.
        EXPECT_EQ(bar->minimum(), 1);
        EXPECT_EQ(bar->maximum(), cloud->PageCount());
        EXPECT_EQ(bar->value(), 1);
        EXPECT_EQ(cloud->PageIndex(), 0);
        if (words > 3) {
            ASSERT_GT(cloud->PageCount(), 1);
            // Every word stands inside the cloud on its page.
            for (int i = 0; i < cloud->Items().size(); ++i)
                EXPECT_TRUE(cloud->rect().contains(cloud->ItemRect(i))) << i;
            SaveScreenshot(&form, QStringLiteral("cloud-first-page"));
            bar->setValue(bar->maximum());
            EXPECT_EQ(cloud->PageIndex(), cloud->PageCount() - 1);
            SaveScreenshot(&form, QStringLiteral("cloud-last-page"));
        }
        const QImage picture = form.Picture();
        EXPECT_EQ(picture.size(), QSize(cloud->width(), cloud->height() * cloud->PageCount()));
        // The last word is clicked on the page shown: its persons become
        // the selection and the window closes; the first word's too.
        const int last = int(cloud->Items().size()) - 1;
        // ItemRect() is a place within the word's own page, so a click there only hits the word
        // while that page is showing. For 300 words the bar was moved to the last page above; for
        // three there is just page 0.
        ASSERT_EQ(cloud->ItemPage(last), cloud->PageIndex());
        ClearPersonSelection();
        QTest::mouseClick(cloud, Qt::LeftButton, {}, cloud->ItemRect(last).center());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(CountPersonSelection(), 0);  // no person of that name
        // The click closed the window, so it has to be shown again, and on the first page, before
        // the next word can be clicked.
        form.show();
        bar->setValue(1);
        // The given name is searched by its caption, since its place among the items need not be
        // that of entry. The loop stops as soon as first is no longer -1.
        int first = -1;
        for (int i = 0; i < cloud->Items().size() && first < 0; ++i)
            first = cloud->Items()[i].caption == Given(Person(1)) ? i : -1;
        ASSERT_EQ(cloud->ItemPage(first), 0);
        QTest::mouseClick(cloud, Qt::LeftButton, {}, cloud->ItemRect(first).center());
        EXPECT_FALSE(form.isVisible());
        // At least one and not exactly one, because other persons may share the given name.
        EXPECT_GE(CountPersonSelection(), 1);
        ClearPersonSelection();
    }
}

// The legend's shares are written as the interface language writes
// numbers; the wheel over the table scrolls nothing.
struct StatisticsLegendCase {
    // The expected texts are only the ends of the labels: 8 / 15 = 0.5333 becomes 53.3 and 7 / 15
    // = 0.4667 becomes 46.7, with a point in English and a comma in German.
    const char* language;
    const char* women;  // 8 of 15
    const char* men;    // 7 of 15
};

TEST_F(ResearchWindowsTest, StatisticsLegendSpeaksTheLanguageAndTheTableIgnoresTheWheel)
{
    const StatisticsLegendCase cases[] = {{"English", "(53.3 %)", "(46.7 %)"}, {"German", "(53,3 %)", "(46,7 %)"}};
    for (const StatisticsLegendCase& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedLanguage shipped(QString::fromLatin1(c.language));
        TStatistikForm& form = StatistikForm();
        // The window already exists when the language changes, so its texts are translated again
        // before it is filled.
        TranslateForm(&form);
        ASSERT_TRUE(form.Fill(1, QStringLiteral("Sexes"), QStringLiteral("Sex"), QStringLiteral("Sexes"), false, ComputeStatistic(1)));
        QStringList labels;
        for (QLegendMarker* marker : form.PieChart->chart()->legend()->markers())
            labels << marker->label();
        // Asserted, because the two labels are then read by index. The women's share is expected
        // first.
        ASSERT_EQ(labels.size(), 2) << labels.join(u'|').toStdString();
        EXPECT_TRUE(labels[0].endsWith(QString::fromLatin1(c.women))) << labels[0].toStdString();
        EXPECT_TRUE(labels[1].endsWith(QString::fromLatin1(c.men))) << labels[1].toStdString();
    }
    // A long first-name table, scrolled by the wheel it would move.
    TStatistikForm& form = StatistikForm();
    // 200 rows are more than the table can show at once. The zero-padded numbers keep the names
    // the same length.
    TStatisticResult many;
    for (int i = 0; i < 200; ++i)
        many.table.Add(QStringLiteral("Name %1").arg(i, 3, 10, QLatin1Char('0')));
    many.counted = 200;
    many.allPersons = 200;
    ASSERT_TRUE(form.Fill(3, QStringLiteral("First names"), QStringLiteral("First name"), QStringLiteral("First names"), true, many));
    form.show();
    form.PageControl1->setCurrentIndex(1);
    QWidget* viewport = form.StringGrid1->viewport();
    // Without anything to scroll, the final check for position 0 would hold in any case and prove
    // nothing.
    ASSERT_GT(form.StringGrid1->verticalScrollBar()->maximum(), 0);
    // Three notches down, as one notch is 120 in Qt. The event goes to the viewport, because that
    // is where a scroll area gets its wheel events.
    QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(form.StringGrid1->verticalScrollBar()->value(), 0);
    form.hide();
}

TEST_F(ResearchWindowsTest, ToolsMenuShowsUsablePlugins)
{
    const QString folder = PluginFolders().last();
    // The folder need not exist yet. It is removed with all its files at the end.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Three plug-ins, of which two count as usable: needing an open file and naming a help file
    // that does not exist both leave the entry in the menu, while asking for version 9.0 keeps it
    // out. LoadPluginMenu() returns the number of entries added.
    WriteBytes(folder + QStringLiteral("/a.zqp"), "[plugin]\ntext=Export tool\nFileMustBeOpened=1\n1=/usr/bin/true\n");
    WriteBytes(folder + QStringLiteral("/b.zqp"), "[plugin]\ntext=Helped\nhelp=/no/help.html\n1=/usr/bin/true\n");
    WriteBytes(folder + QStringLiteral("/c.zqp"), "[plugin]\ntext=Too new\nversion=9.0\n1=/usr/bin/true\n");
    QMenu tools;
    EXPECT_EQ(LoadPluginMenu(&tools), 2);
    QStringList texts;
    for (QAction* a : tools.actions())
        texts << a->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Export tool")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Helped")));
    QDir(folder).removeRecursively();
}

// A tool chosen in the Tools menu runs after the recovery copy was brought
// up to date, and a save through the dialog renames the window's file.
TEST_F(ResearchWindowsTest, ToolsRunAfterTheRecoveryCopyAndRenewTheCaption)
{
    const QString folder = PluginFolders().last();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both tools use built-in $ commands in place of a program path, so their effect can be
    // followed within the test.
    WriteBytes(folder + QStringLiteral("/greet.zqp"), "[plugin]\ntext=Greet\n1=$messagebox(Hello)\n");
    WriteBytes(folder + QStringLiteral("/keep.zqp"), "[plugin]\ntext=Keep\n1=$saveas(wurzelkorb)\n");
    QMenu tools;
    ASSERT_EQ(LoadPluginMenu(&tools), 2);
    auto entry = [&tools](const char* text) {
        for (QAction* a : tools.actions())
            if (a->text() == QLatin1String(text))
                return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_TRUE(entry("Greet") && entry("Keep"));
    // A full copy, since Options() hands out the shared settings, which are changed on the next
    // line and restored from this copy at the end.
    const TOptions options = Options();
    Options().AutoSpeichern = true;
    StartRecoveryCopies();
    // Stands for an edit not yet in the recovery copy. Running the tool has to bring the copy up
    // to date, which shows in this flag going back to false.
    ChangedSinceRecovery = true;
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("ConfirmPlugin"), IDYES);
    entry("Greet")->trigger();
    EXPECT_TRUE(TestUi().Keys().contains(u"ConfirmPlugin"_qs));
    EXPECT_FALSE(ChangedSinceRecovery) << "no recovery copy before the tool";
    // The flag falls before the writing has to be finished, so the copy is waited for before the
    // second tool saves the tree under another name.
    RecoveryCopies().WaitForCopy();

    const QString renamed = QDir(folder).filePath(QStringLiteral("renamed-by-tool.wzk"));
    // Answers the file dialog that the $saveas command of the second tool opens. The new name then
    // has to show both on disk and in the window's title.
    TestUi().fileAnswers << FileDialogAnswer{renamed, 1, {}};
    entry("Keep")->trigger();
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_TRUE(m_form->windowTitle().contains(u"renamed-by-tool"_qs)) << m_form->windowTitle().toStdString();
    // The copies end as at a clean close: none is left for the next start to offer.
    RecoveryCopies().Finish();
    Options() = options;
    QDir(folder).removeRecursively();
}

// The task manager, the automatic tasks, the statistics and the Tools menu
// in English and German: each shows its entries and no text is cut (with
// WZK_SCREENSHOT_DIR set, pictures of each are saved).
TEST_F(ResearchWindowsTest, WindowsShowTheirEntriesUncutInEnglishAndGerman)
{
    AddTask(Person(1), QStringLiteral("Church book"), QStringLiteral("Parish of St. Mary"), 0);
    AddTask(Person(2), QStringLiteral("Census 1900"), QString(), 1);
    AddTask(Person(3), QStringLiteral("Will"), QString(), 2);
    const QString folder = PluginFolders().last();
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/a.zqp"), "[plugin]\ntext=Export to the family site\n1=/usr/bin/true\n");
    // Here the plug-ins go into the main window's own Tools menu, because that menu is opened and
    // photographed below.
    LoadPluginMenu(m_form->findChild<QMenu*>(QStringLiteral("Tools")));
    AttachStatisticsMenu();
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ShippedLanguage shipped(QString::fromLatin1(language));
        const QString suffix = language[0] == 'E' ? QStringLiteral("-en") : QStringLiteral("-de");
        // These windows were built before the language changed, so each is translated again in
        // every round.
        for (QWidget* w : std::initializer_list<QWidget*>{&TasksForm(), &AutoTasksForm(), &PersonResultsForm(),
                                                          &StatistikForm(), m_form.get()})
            TranslateForm(w);
        ASSERT_TRUE(TasksForm().FillTasks());
        TasksForm().show();
        QStringList tasks;
        // Collects the text of every cell, so that the check depends neither on the sorting nor on
        // which column holds the name.
        for (int i = 0; i < TasksForm().Tree->topLevelItemCount(); ++i)
            for (int column = 0; column < TasksForm().Tree->columnCount(); ++column)
                tasks << TasksForm().Tree->topLevelItem(i)->text(column);
        for (const char* title : {"Church book", "Census 1900", "Will"})
            EXPECT_TRUE(tasks.contains(QString::fromLatin1(title))) << tasks.join(u'|').toStdString();
        SaveScreenshot(&TasksForm(), QStringLiteral("task-manager") + suffix);
        // Measured while the window is showing. Comparing with an empty list, not just testing for
        // emptiness, makes a failure print the texts that are cut.
        EXPECT_EQ(ClippedTexts(&TasksForm()), QStringList());
        TasksForm().hide();

        AutoTasksForm().show();
        SaveScreenshot(&AutoTasksForm(), QStringLiteral("auto-tasks") + suffix);
        EXPECT_EQ(ClippedTexts(&AutoTasksForm()), QStringList());
        AutoTasksForm().hide();

        const TStatisticResult r = ComputeStatistic(3);
        // Fill() refuses an empty result, so this tells a lack of data apart from a fault in the
        // window.
        ASSERT_GT(r.table.Count(), 0);
        ASSERT_TRUE(StatistikForm().Fill(3, TranslateKey(QStringLiteral("FirstNames")), TranslateKey(QStringLiteral("FirstName")),
                                         TranslateKey(QStringLiteral("FirstNames")), true, r));
        StatistikForm().show();
        EXPECT_EQ(StatistikForm().StringGrid1->rowCount(), r.table.Count());
        // Only the current tab's contents are visible, so each tab gets its own picture and its
        // own check for cut texts.
        for (int tab = 0; tab < 3; ++tab) {
            SCOPED_TRACE(tab);
            StatistikForm().PageControl1->setCurrentIndex(tab);
            SaveScreenshot(&StatistikForm(), QStringLiteral("statistics-%1").arg(tab) + suffix);
            EXPECT_EQ(ClippedTexts(&StatistikForm()), QStringList());
        }
        StatistikForm().hide();

        QMenu* tools = m_form->findChild<QMenu*>(QStringLiteral("Tools"));
        ASSERT_NE(tools, nullptr);
        QStringList items;
        for (QAction* a : tools->actions())
            items << a->text();
        // The entry's text comes from the plug-in's file, so it is the same in both languages.
        EXPECT_TRUE(items.contains(QStringLiteral("Export to the family site"))) << items.join(u'|').toStdString();
        // popup() returns at once, unlike exec(), so the menu is still open for the picture and is
        // closed by hand.
        tools->popup(m_form->mapToGlobal(QPoint(200, 30)));
        SaveScreenshot(tools, QStringLiteral("tools-menu") + suffix);
        tools->hide();
    }
    QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace wzk::test
