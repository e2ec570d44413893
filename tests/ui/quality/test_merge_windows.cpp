// The windows of the duplicate search and the change history, driven from
// the main window's commands in both languages: the candidate list, the
// merge report and the change history, with their texts readable.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"

#include "core/Ages.h"
#include "core/PersonList.h"
#include "dates/DateInput.h"
#include "quality/ChangeHistory.h"
#include "quality/DuplicateSearch.h"
#include "quality/RecordMerge.h"
#include "ui/quality/HistorieForm.h"
#include "ui/quality/MergeWiring.h"
#include "ui/quality/VerschmelzerForm.h"
#include "core/DeletePerson.h"
#include "ui/quality/VerschmelzlisteForm.h"
#include "ui/widgets/FormSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace wzk::test {
namespace {

// Drives the candidate list, the merge report and the change history as a user would, and checks
// what they show, store and save. Some tests start a command with Trigger while a ModalScript
// holds one step per expected window; the step has to close its window so that Trigger can return.
// Others call the shared form objects directly. The fixture answers the question for two persons
// from m_first and m_second. Forms, options and the candidate list are shared state, so a test
// prepares them before it looks at them, and the fixture clears the pairs at the end.
class MergeWindows : public MainCommandsTest {
protected:
    // The hooks go in after the base set-up. AskTwoPersons is saved first and then replaced, so
    // that adding a pair by hand opens no selection window. The replacement reads m_first and
    // m_second at the moment of the call, so a test can change the ids between two clicks.
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallRecordMergeHooks();
        InstallMergeWindows();
        InstallMainCommands();
        m_ask = TVerschmelzlisteForm::AskTwoPersons;
        TVerschmelzlisteForm::AskTwoPersons = [this](const QString&, TPerson*& a, TPerson*& b) {
            a = Person(m_first);
            b = Person(m_second);
            return true;
        };
    }
    // The saved question goes back first, because the replacement captures this fixture and must
    // not be called once the fixture is gone. The pairs are cleared before the base tears down, so
    // that the shared list carries none into the next test.
    void TearDown() override
    {
        TVerschmelzlisteForm::AskTwoPersons = m_ask;
        MergeCandidates().ClearPairs();
        MainFormHooks().Commands.remove(QStringLiteral("Aenderungshistorie"));
        MainCommandsTest::TearDown();
    }
    // A person born on a day at a place; two of them are one person twice.
    static TPerson* Born(const char* given, const char* date, const char* place)
    {
        // The record gets its name, sex and birth before InsertPersonSorted, so it is complete
        // when its place in the list is chosen. The caller gets a plain pointer to a person who
        // now stands in the list; whoever wants him out again calls DeletePerson.
        auto* p = new TPerson(true);
        p->SetGivenNames(QString::fromUtf8(given));
        p->SetSurname(QStringLiteral("Korbmacher"));
        p->SetSex(1);
        p->SetBirthDate(NormalizeDateInput(QString::fromLatin1(date)));  // held in display form
        p->SetBirthPlace(QString::fromUtf8(place));
        InsertPersonSorted(p);
        return p;
    }
    // Builds the picture's name from language and window, so the two rounds do not overwrite each
    // other: "English" and "candidates" give "merge-English-candidates".
    static QString Shot(const char* language, const char* name)
    {
        return QStringLiteral("merge-%1-%2").arg(QString::fromLatin1(language), QString::fromLatin1(name));
    }
    // Holds the question as it was before SetUp, for TearDown to put back.
    std::function<bool(const QString&, TPerson*&, TPerson*&)> m_ask;
    const char* m_first = "@I13@";  // the pair added by hand
    const char* m_second = "@I14@";
};

// Runs the whole command once per language on the same family. Each round adds two twins and
// merges two pairs, the twins and the pair added by hand, so the number of persons ends where it
// began.
TEST_F(MergeWindows, CandidateListMergeAndReportInBothLanguages)
{
    struct Case {
        const char* language;
        const char* start;
        const char* mergedTab;
        const char* first;
        const char* second;
        const char* twin;
        // The count grows over the rounds: the first merge leaves two persons to check, the twin
        // and the one kept from the pair by hand, and the second adds two more, which gives 4. The
        // list of merged persons, in contrast, holds 2 in both rounds.
        int toCheck;  // the report counts every person with joined values
    };
    // The second round needs a pair and a twin name of its own, because the first has already
    // merged @I13@ with @I14@ and the two Pauls.
    const Case cases[] = {{"English", "&Start", "merged", "@I13@", "@I14@", "Paul", 2},
                          {"German", "&Start", "zusammengeführt", "@I12@", "@I15@", "Viktor", 4}};
    // Kept by hand instead of being counted anew, so that the check at the end of a round compares
    // with an expected number: plus 2 for the twins, minus 2 for the two merges.
    int persons = CountAllPersons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        m_first = c.first;
        m_second = c.second;
        // The forms are shared and were possibly built under another language, so their texts are
        // set again after the language has changed and before the command shows them.
        TranslateForm(&VerschmelzlisteForm());
        TranslateForm(&VerschmelzerForm());
        // One person entered twice, born at one day in two places: the
        // search proposes them; the merge joins the places for checking.
        Born(c.twin, "3 MAY 1890", "Kassel");
        Born(c.twin, "3 MAY 1890", "Fulda");
        persons += 2;
        // Joins the two births into one event, which is what brings both places into one value. It
        // is set in each round because OKClick writes the option back from the window's box.
        Options().MergeToOneEvent = true;
        // The script must stand before Trigger, which runs both windows and comes back after the
        // second is closed. The steps capture locals by reference; these live until the round
        // ends.
        ModalScript script({
            {QStringLiteral("VerschmelzlisteForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TVerschmelzlisteForm*>(w);
                 // One line is expected, the twins, already marked for merging. An ASSERT inside a
                 // step leaves just this lambda, not the whole test.
                 ASSERT_EQ(form->List()->count(), 1);
                 EXPECT_EQ(form->List()->item(0)->checkState(), Qt::Checked);
                 // Adds the round's pair through the replaced question. It is the second line
                 // beside the twins, and the title ends with the number of pairs in brackets.
                 form->HinzufuegenClick();
                 EXPECT_EQ(form->List()->count(), 2);
                 EXPECT_TRUE(form->windowTitle().endsWith(u"]")) << form->windowTitle().toStdString();
                 EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("OK"))->text(), QString::fromUtf8(c.start));
                 SaveScreenshot(form, Shot(c.language, "candidates"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 // Two pairs make seven lines for the file; the empty list has four, as
                 // CandidateListOptionAndEmptyList expects.
                 EXPECT_EQ(form->FileLines().size(), 7);
                 form->OKClick();
             }},
            {QStringLiteral("VerschmelzerForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TVerschmelzerForm*>(w);
                 EXPECT_EQ(form->Pages()->tabText(0), QString::fromUtf8(c.mergedTab));
                 EXPECT_EQ(form->MergedList()->count(), 2);
                 // The merge is already done when the report opens, so CountAllPersons is the
                 // reduced number. The two persons kept from the merges stand on the first tab,
                 // and all the others must be here.
                 EXPECT_EQ(form->NotMergedList()->count(), CountAllPersons() - 2);
                 // The persons with joined values, on the third tab: the
                 // twin's two places, and the names and years of the pair by hand.
                 QStringList check;
                 for (int i = 0; i < form->CheckList()->count(); ++i)
                     check << form->CheckList()->item(i)->text();
                 // Looks for an item that is exactly "Korbmacher, Paul" or "Korbmacher, Viktor";
                 // the line after it tells what was joined. If the name is absent the index is -1
                 // and the failure prints the whole list.
                 const qsizetype twin = check.indexOf(QStringLiteral("Korbmacher, ") + QString::fromLatin1(c.twin));
                 EXPECT_GE(twin, 0) << check.join(u'|').toStdString();
                 // Either order of the places is right, as the test does not fix which twin is
                 // kept. QStringList::value gives an empty text past the end, so a missing line
                 // fails the match instead of reading outside the list.
                 EXPECT_TRUE(QRegularExpression(QStringLiteral("^ - .*: (Kassel ; Fulda|Fulda ; Kassel)$"))
                                 .match(check.value(twin + 1))
                                 .hasMatch())
                     << check.join(u'|').toStdString();
                 EXPECT_EQ(form->CheckLabel()->text(),
                           TranslateKeyCount(QStringLiteral("xPersonen"), c.toCheck) + QStringLiteral(" ..."));
                 EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("Pruefen"))->isEnabled());
                 SaveScreenshot(form, Shot(c.language, "report"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 // The third tab is brought to the front for a picture of its own; the texts above
                 // were read without it being shown.
                 form->Pages()->setCurrentIndex(2);
                 SaveScreenshot(form, Shot(c.language, "report-check"));
                 // Ends the modal window, without which Trigger would not return and the count
                 // below would not be reached.
                 form->done(IDOK);
             }},
        });
        Trigger("Verschmelzen");
        // Each of the two merges turns two persons into one, so the running total loses 2.
        persons -= 2;
        EXPECT_EQ(CountAllPersons(), persons);
    }
}

// The pair is added before the cancel, so there is something to throw away: no person may be
// merged, and the candidate list must be empty again afterwards.
TEST_F(MergeWindows, ACancelledListChangesNothing)
{
    const int persons = CountAllPersons();
    ModalScript script({{QStringLiteral("VerschmelzlisteForm"), [](QWidget* w) {
                             auto* form = static_cast<TVerschmelzlisteForm*>(w);
                             form->HinzufuegenClick();
                             form->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                         }}});
    Trigger("Verschmelzen");
    EXPECT_EQ(CountAllPersons(), persons);
    EXPECT_EQ(MergeCandidates().Count(), 0);
}

// Calls SaveListTo directly, with no command and no modal window. The first path lies in a folder
// that does not exist, which must give false and a message; the second can be written.
TEST_F(MergeWindows, SavingTheListReportsAFailure)
{
    TVerschmelzlisteForm& form = VerschmelzlisteForm();
    MergeCandidates().ClearPairs();
    // The last argument sets the mark of the line, which the saved file shows as "[X] " further
    // down.
    MergeCandidates().AddPair(Person("@I13@"), Person("@I14@"), true);
    form.Fill(&MergeCandidates());
    TestUi().Reset();
    EXPECT_FALSE(form.SaveListTo(m_dir.filePath(QStringLiteral("no-such-folder/list.txt"))));
    EXPECT_FALSE(TestUi().Keys().isEmpty());
    TestUi().Reset();
    // A No is laid ready in case the successful save asks something, so the test does not hang on
    // an answer. Reset comes first, as it drops what the failed save left behind.
    TestUi().answers = {IDNO};
    const QString path = m_dir.filePath(QStringLiteral("list.txt"));
    EXPECT_TRUE(form.SaveListTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("[X] ")) << bytes.constData();
    // Lines end with CR LF and the last line is empty, hence two line ends in a row at the end of
    // the file.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
}

// Gives three persons change dates of different precision and expects them by date, newest first.
// The keys tested in ChangeDateKeys explain the order: 20210312 for Fritz, 20210305 for Emma, and
// 00202103 for Greta, who has no day.
TEST_F(MergeWindows, ChangeHistoryInBothLanguages)
{
    Person("@I5@")->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("5 MAR 2021"));
    Person("@I5@")->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("10:00:00"));
    Person("@I6@")->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("12 MAR 2021"));
    Person("@I7@")->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("MAR 2021"));
    SetDataModified(true);
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        const ShippedLanguage language(QString::fromLatin1(lang));
        TranslateForm(&HistorieForm());
        ModalScript script({{QStringLiteral("HistorieForm"), [&](QWidget* w) {
                                 auto* form = static_cast<THistorieForm*>(w);
                                 QTreeWidget* tree = form->Tree();
                                 // Further rows are allowed, so the first two are read from the
                                 // top and Greta from the end instead of from index 2.
                                 ASSERT_GE(tree->topLevelItemCount(), 3);
                                 // Newest first; month and year only sorts before every full date.
                                 EXPECT_TRUE(tree->topLevelItem(0)->text(1).contains(u"Fritz"));
                                 EXPECT_TRUE(tree->topLevelItem(1)->text(1).contains(u"Emma"));
                                 EXPECT_TRUE(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(1).contains(u"Greta"));
                                 SaveScreenshot(form, Shot(lang, "history"));
                                 EXPECT_EQ(ClippedTexts(form), QStringList());
                                 // The first choice limits the tree to ten rows at most, and the
                                 // tree must follow at once, while the window is open.
                                 form->Count()->setCurrentIndex(0);
                                 EXPECT_LE(tree->topLevelItemCount(), 10);
                                 // The index chosen last is kept although the window is left by
                                 // reject: MaxHistorie is expected to be 4 after the loop.
                                 form->Count()->setCurrentIndex(4);
                                 form->reject();
                             }}});
        Trigger("Aenderungshistorie");
    }
    EXPECT_EQ(Options().MaxHistorie, 4);
    // Choosing a row closes with the person, who becomes the current one.
    TPerson* chosen = nullptr;
    // A recorder stands in for the editor, so the test sees who would be opened without a further
    // window.
    MainCommandDialogs().OpenPersonEditor = [&](TPerson* p, bool) { chosen = p; };
    ModalScript script({{QStringLiteral("HistorieForm"), [](QWidget* w) {
                             auto* form = static_cast<THistorieForm*>(w);
                             // The signal is sent directly in place of a mouse click. Row 1 is the
                             // second newest, Emma with 5 MAR behind Fritz with 12 MAR, so @I5@
                             // must be both the person opened and the current one.
                             emit form->Tree()->itemClicked(form->Tree()->topLevelItem(1), 0);
                         }}});
    Trigger("Aenderungshistorie");
    EXPECT_EQ(chosen, Person("@I5@"));
    EXPECT_EQ(CurrentPerson, Person("@I5@"));
}

// The option for unequal events shows checked in the simple input mode;
// "&Start" stores it.  An empty list saves as its two captions.
TEST_F(MergeWindows, CandidateListOptionAndEmptyList)
{
    struct OptionCase {
        bool option;
        int inputMode;
        bool shown;
    };
    // The box is shown checked if the option is on or the input mode is 1. In the middle case the
    // option starts false, the box shows true, and "&Start" then turns the option to true.
    const OptionCase cases[] = {{false, 2, false}, {false, 1, true}, {true, 2, true}};
    TVerschmelzlisteForm& form = VerschmelzlisteForm();
    MergeCandidates().ClearPairs();
    form.Fill(&MergeCandidates());
    for (const OptionCase& c : cases) {
        // Both settings come before show, which is when the box takes its state from them.
        Options().MergeToOneEvent = c.option;
        Options().InputMode = c.inputMode;
        form.show();
        auto* box = form.findChild<QCheckBox*>(QStringLiteral("cbMergeToOneEvent"));
        EXPECT_EQ(box->isChecked(), c.shown) << c.inputMode;
        form.OKClick();
        EXPECT_EQ(Options().MergeToOneEvent, c.shown) << c.inputMode;
    }
    // The expected caption is put together from the same translation keys as the window's, so the
    // test holds in whichever language is active. With no pairs the number in the brackets is 0.
    const QString caption = TranslateKey(QStringLiteral("MeltTogether")) + QStringLiteral(" [") +
                            TranslateKeyInt(QStringLiteral("XPairs"), 0) + u']';
    EXPECT_EQ(form.windowTitle(), caption);
    const QString group = form.findChild<QGroupBox*>(QStringLiteral("Person"))->title();
    EXPECT_EQ(form.FileLines(), (QStringList{caption, QString(), group, QString()}));
}

// The candidate list's own buttons: a pair offered twice by the search
// stands once, by hand it may stand twice, the same person twice is
// refused; the marks and the copied text follow the lines in their order;
// go to needs a line and puts its two persons into the selection.
TEST_F(MergeWindows, CandidateListButtonsFollowTheLines)
{
    TVerschmelzlisteForm& form = VerschmelzlisteForm();
    // Clearing the list does not by itself refresh the form; Fill brings both to the same empty
    // state, whatever an earlier test left.
    MergeCandidates().ClearPairs();
    form.Fill(&MergeCandidates());
    // The last argument is the mark. The third call offers the pair of the second again with its
    // persons exchanged and must be refused, so the order within a pair does not make it a new
    // one.
    EXPECT_TRUE(form.AddPair(Person("@I5@"), Person("@I6@"), false));
    EXPECT_TRUE(form.AddPair(Person("@I3@"), Person("@I4@"), true));
    EXPECT_FALSE(form.AddPair(Person("@I4@"), Person("@I3@"), false));
    m_first = "@I3@";
    m_second = "@I4@";
    // By hand the same pair is accepted again, which makes three lines in all.
    form.HinzufuegenClick();
    // With one id for both persons nothing is added and the user gets one message. Reset
    // beforehand ensures that the key found belongs to this click.
    m_first = m_second = "@I7@";
    TestUi().Reset();
    form.HinzufuegenClick();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("SelectedSamePerson")});
    const QString clara = GetNameWithLifeSpan(Person("@I3@")) + QStringLiteral(" / ") + GetNameWithLifeSpan(Person("@I4@"));
    const QString emma = GetNameWithLifeSpan(Person("@I5@")) + QStringLiteral(" / ") + GetNameWithLifeSpan(Person("@I6@"));
    // The pair of @I3@ comes before that of @I5@ although it was added later, so the text follows
    // the order of the list and not that of adding. The unmarked line still shows "[ ] ".
    EXPECT_EQ(form.ClipboardText(), QStringLiteral("[X] ") + clara + QStringLiteral("\r\n[X] ") + clara +
                                        QStringLiteral("\r\n[ ] ") + emma + QStringLiteral("\r\n"));
    EXPECT_EQ(form.windowTitle(), TranslateKey(QStringLiteral("MeltTogether")) + QStringLiteral(" [") +
                                      TranslateKeyInt(QStringLiteral("XPairs"), 3) + u']');
    const struct {
        const char* button;
        const char* mark;
    } marks[] = {{"MarkNoneButton", "[ ] "}, {"MarkAllButton", "[X] "}};
    // Marks none first and then all. The start is mixed, so each button has at least one line to
    // change, and both the copied text and the stored Checked values must agree.
    for (const auto& m : marks) {
        form.findChild<QToolButton*>(QString::fromLatin1(m.button))->click();
        const QString mark = QString::fromLatin1(m.mark);
        EXPECT_EQ(form.ClipboardText(), mark + clara + QStringLiteral("\r\n") + mark + clara + QStringLiteral("\r\n") +
                                            mark + emma + QStringLiteral("\r\n"))
            << m.button;
        for (int i = 0; i < MergeCandidates().Count(); ++i)
            EXPECT_EQ(MergeCandidates().Lines().at(i).Checked, mark == u"[X] ") << m.button << i;
    }
    TPerson* edited = nullptr;
    // Saved here and put back right after the last click, because the recorder refers to the local
    // variable edited.
    const auto openEditor = TVerschmelzlisteForm::OpenPersonEditor;
    TVerschmelzlisteForm::OpenPersonEditor = [&](TPerson* p) { edited = p; };
    form.List()->clearSelection();
    TestUi().Reset();
    form.findChild<QToolButton*>(QStringLiteral("GotoPerson"))->click();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoLineMarked")});
    EXPECT_EQ(edited, nullptr);
    // Row 2 is the third line, @I5@ with @I6@. Its first person goes to the editor and becomes the
    // current one, while both form the selection.
    form.List()->setCurrentRow(2);
    form.findChild<QToolButton*>(QStringLiteral("GotoPerson"))->click();
    TVerschmelzlisteForm::OpenPersonEditor = openEditor;
    EXPECT_EQ(edited, Person("@I5@"));
    EXPECT_EQ(CurrentPerson, Person("@I5@"));
    QList<TPerson*> selected;
    // The selection is a linked list; walking it to the end also shows that no third person is in
    // it.
    for (TSelectionNode* n = PersonSelection; n; n = n->Next)
        selected << n->Person;
    EXPECT_EQ(selected, (QList<TPerson*>{Person("@I5@"), Person("@I6@")}));
    // Leaves the shared form empty too; TearDown clears the pairs but does not fill the form
    // again.
    MergeCandidates().ClearPairs();
    form.Fill(&MergeCandidates());
}

// A run that merged nothing: every person on the second tab, the counts with
// the plural text, nothing to check; the clipboard and the file hold the
// three sections in their own orders.
TEST_F(MergeWindows, ReportOfARunWithoutMerges)
{
    MergeCandidates().ClearPairs();
    // The merge is run even without pairs, so that the report is built from a run that did
    // nothing.
    RunMerge(MergeCandidates());
    TVerschmelzerForm& form = VerschmelzerForm();
    form.FillReport(BuildMergeReport());
    form.show();
    const int persons = CountAllPersons();
    EXPECT_EQ(form.MergedList()->count(), 0);
    EXPECT_EQ(form.NotMergedList()->count(), persons);
    EXPECT_EQ(form.MergedLabel()->text(), TranslateKeyCount(QStringLiteral("xPersonen"), 0) + QStringLiteral(" ..."));
    EXPECT_EQ(form.CheckLabel()->text(), TranslateKeyCount(QStringLiteral("xPersonen"), 0) + QStringLiteral(" ..."));
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("Pruefen"))->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("GoToButton"))->isEnabled());
    const QString merged = TranslateKey(QStringLiteral("BigMeltedTogether"));
    const QString notMerged = TranslateKey(QStringLiteral("BigNotMeltedTogether"));
    const QString check = TranslateKey(QStringLiteral("BigStillToProof"));
    const QString text = form.ClipboardText();
    EXPECT_TRUE(text.startsWith(merged + QStringLiteral(" (") + form.MergedLabel()->text() + QStringLiteral("):\r\n\r\n")));
    EXPECT_LT(text.indexOf(notMerged), text.indexOf(check));
    // Each person's line is indented by two blanks. The count equals the number of persons because
    // the two other sections have no entries.
    EXPECT_EQ(text.count(QStringLiteral("\r\n  ")), persons);
    const QStringList lines = form.FileLines();
    // Three headings with an empty line each make 6, then one line per person and one more at the
    // end: 20 persons would give 27 lines.
    EXPECT_EQ(lines.size(), 2 + 2 + 2 + persons + 1);
    // In the file the persons to check come before those not merged; the clipboard text above has
    // them the other way round.
    EXPECT_LT(lines.indexOf(check + QStringLiteral(" (") + form.CheckLabel()->text() + QStringLiteral("):")),
              lines.indexOf(notMerged + QStringLiteral(" (") + form.NotMergedLabel()->text() + QStringLiteral("):")));
    form.hide();
}

// Go to from the report opens the editor, where the person may be deleted
// or merged into another: a second go to on the line then takes the person
// that took its place, or nobody.
TEST_F(MergeWindows, TheReportFollowsPersonsDeletedOrMergedFromTheEditor)
{
    const struct {
        const char* change;
        bool replaced;
    } cases[] = {{"deleted", false}, {"merged into another", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TPerson* merged = Born("Emil", "4 JUN 1891", "Kassel");
        TPerson* other = Born("Otto", "5 JUL 1892", "Fulda");
        // The report is made by hand, with the same person in all three lists, so that his going
        // away concerns each of them.
        TMergeReport report;
        report.Merged.append({QStringLiteral("Korbmacher, Emil [1]"), merged});
        report.NotMerged.append({QStringLiteral("Korbmacher, Emil"), merged});
        report.ToCheck.append({QStringLiteral("Korbmacher, Emil"), merged});
        TVerschmelzerForm& form = VerschmelzerForm();
        form.FillReport(report);
        form.show();
        // Addresses are kept as numbers, because the first person no longer exists when they are
        // compared and must not be reached through a pointer.
        QList<quintptr> opened;
        const auto keep = TVerschmelzerForm::ShowAndEditPerson;
        TVerschmelzerForm::ShowAndEditPerson = [&](TPerson* p) {
            opened << quintptr(p);
            // what the user does in the editor
            if (opened.size() == 1) {
                if (c.replaced)
                    ReplacePerson(merged, other);
                else
                    DeletePerson(merged);
            }
        };
        const quintptr gone = quintptr(merged);
        form.MergedList()->setCurrentRow(0);
        form.VerschmolzenListDblClick();
        form.MergedList()->setCurrentRow(0);
        form.VerschmolzenListDblClick();
        // Put back before the ASSERT, which may leave the test early, and before the variables
        // captured by the recorder end.
        TVerschmelzerForm::ShowAndEditPerson = keep;
        ASSERT_GE(opened.size(), 1);
        EXPECT_EQ(opened[0], gone);
        // After the first opening nothing may follow for a deleted person, and exactly Otto for a
        // merged one.
        EXPECT_EQ(opened.mid(1), c.replaced ? QList<quintptr>{quintptr(other)} : QList<quintptr>{});
        EXPECT_EQ(form.MergedList()->count(), 1) << "the report keeps its line";
        form.hide();
        // Otto survives in both cases and has to go, so that the next round starts with the same
        // persons.
        DeletePerson(other);
    }
}

// A click on another column sorts by it in the same direction; a click on
// the sort column turns the direction.
TEST_F(MergeWindows, ChangeHistoryHeaderClicks)
{
    const char* const ids[] = {"@I5@", "@I6@", "@I7@"};
    const char* const dates[] = {"1 MAR 2021", "2 MAR 2021", "3 MAR 2021"};
    // The dates rise with the names, so both columns give the same order of initials; the sort
    // indicator is what tells the columns apart.
    for (int i = 0; i < 3; ++i)
        Person(ids[i])->SetValueByPath(QStringLiteral("CHAN.DATE"), QString::fromLatin1(dates[i]));
    SetDataModified(true);
    Options().MaxHistorie = 4;
    ModalScript script({{QStringLiteral("HistorieForm"), [](QWidget* w) {
                             auto* form = static_cast<THistorieForm*>(w);
                             QTreeWidget* tree = form->Tree();
                             QHeaderView* header = tree->header();
                             // Reads the rows from top to bottom and joins the initials of the
                             // three persons, passing over other rows: Greta, Fritz, Emma gives
                             // "GFE".
                             auto firstNames = [&] {
                                 QString names;
                                 for (int i = 0; i < tree->topLevelItemCount(); ++i)
                                     for (const char* given : {"Emma", "Fritz", "Greta"})
                                         if (tree->topLevelItem(i)->text(1).contains(QString::fromLatin1(given)))
                                             names += QChar::fromLatin1(given[0]);
                                 return names;
                             };
                             auto click = [&](int column) { emit header->sectionClicked(column); };
                             struct Step {
                                 int column;
                                 int sortColumn;
                                 Qt::SortOrder order;
                                 const char* names;
                             };
                             // Each step builds on the state left by the one before. Column -1
                             // means no click and checks how the window opens: by date, newest
                             // first. Going from column 1 back to 0 keeps the ascending order
                             // reached there.
                             const Step steps[] = {{-1, 0, Qt::DescendingOrder, "GFE"},
                                                   {1, 1, Qt::DescendingOrder, "GFE"},
                                                   {1, 1, Qt::AscendingOrder, "EFG"},
                                                   {0, 0, Qt::AscendingOrder, "EFG"},
                                                   {0, 0, Qt::DescendingOrder, "GFE"}};
                             for (const Step& s : steps) {
                                 if (s.column >= 0)
                                     click(s.column);
                                 EXPECT_EQ(header->sortIndicatorSection(), s.sortColumn) << s.column;
                                 EXPECT_EQ(header->sortIndicatorOrder(), s.order) << s.column;
                                 EXPECT_EQ(firstNames(), QString::fromLatin1(s.names)) << s.column;
                             }
                             form->reject();
                         }}});
    Trigger("Aenderungshistorie");
}

// Keys are eight characters long, so comparing them as text compares the dates. A full date
// becomes year, month, day, and numeric forms are read day first: 1.3.2021 is the first of March,
// 20210301. Without a day, two zeros stand in front, 00202103, which is below any full date of our
// era's four-digit years; an empty date is lowest of all.
TEST(ChangeDateKeys, GedcomAndNumericForms)
{
    struct Row {
        const char* date;
        const char* key;
    };
    const Row rows[] = {{"5 MAR 2021", "20210305"}, {"12 MAR 2021", "20210312"}, {"MAR 2021", "00202103"},
                        {"1.3.2021", "20210301"},   {"01/03/2021", "20210301"},  {"01-03-2021", "20210301"},
                        {"", "00000000"}};
    for (const Row& r : rows)
        EXPECT_EQ(ChangeDateKey(QString::fromLatin1(r.date)), QString::fromLatin1(r.key)) << r.date;
}

}  // namespace
}  // namespace wzk::test
