// The plausibility window from the main window's command, go to, the live
// check of the editor, and the partner status window; with
// WZK_SCREENSHOT_DIR set both windows are saved as pictures in English and
// German, and no text of theirs may be cut.

#include "QualityCommandsFixture.h"
#include "HeaderClicks.h"
#include "ModalScript.h"
#include "ui/widgets/ProtokollForm.h"
#include "Screenshots.h"

#include "core/Family.h"
#include "quality/PartnerStatus.h"
#include "quality/PlausiCheck.h"
#include "ui/quality/PartnerstatusForm.h"
#include "ui/quality/PlausiForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/quality/QualityCommands.h"
#include "ui/widgets/FormSupport.h"
#include "platform/SettingsFile.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTest>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace wzk::test {
namespace {

// Checks the plausibility window, its protocol, the list of dangling links and the partner status
// window against a small shared family. Most tests spoil one person's birth date, start a check
// through a command or a direct call, and answer the windows that open with a ModalScript, whose
// step must close its window before the check returns. The editor is replaced by a hook that
// records what would be opened. Forms and options are shared between the tests, so changed modes,
// hooks and links are put back where a later step would meet them.
class PlausiWindows : public QualityCommandsTest {
protected:
    // A birth date that cannot be, on the first person of the list.
    TPerson* SpoilOnePerson()
    {
        // Takes whoever stands first in the list, so tests compare with the returned pointer and
        // not with a fixed id. April has 30 days, which makes 31.04.1850 a date that cannot be.
        TPerson* p = FirstPerson(PersonListAnchor);
        p->SetValueByPath(QStringLiteral("BIRT.DATE"), QStringLiteral("31.04.1850"));
        return p;
    }
};

// Follows one finding from the command to the editor: the list must hold it, the memo must explain
// it, and the _OK button must pass on person, record and page.
TEST_F(PlausiWindows, TheCommandListsTheFindingsAndGoToOpensTheEditorThere)
{
    TPerson* spoilt = SpoilOnePerson();
    TPlausiForm& form = PlausiForm();
    bool openedAt = false;
    // True just when all three arguments fit: the spoilt person, the node of the first BIRT fact,
    // and page 1. Opening the right person at another record would fail.
    OtherCommandWindows().OpenEditorAtRecord = [&](TPerson* person, TMyData* node, int page) {
        openedAt = person == spoilt && node == spoilt->GetFact(u"BIRT", 0) && page == 1;
    };
    QString header, memo;
    ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                             header = form.findChild<QLabel*>(QStringLiteral("_Header"))->text();
                             // A finding's index is also its row in the list. If the person has
                             // several findings, the last one stays chosen, and the memo read next
                             // belongs to it.
                             for (int i = 0; i < form.Findings.Count(); ++i)
                                 if (form.Findings.At(i).PersonId == spoilt->GetXrefId())
                                     form.List()->setCurrentRow(i);
                             memo = form.Memo()->toPlainText();
                             form.findChild<QPushButton*>(QStringLiteral("_OK"))->click();
                         }}});
    Trigger("BearbeitenFehlendeVerbindungen");
    // The shared family may bring findings of its own, so the number is left open, and both the
    // singular and the plural text are accepted.
    EXPECT_TRUE((header.endsWith(u"problems found") || header == u"1 problem found")) << header.toStdString();
    EXPECT_TRUE(memo.startsWith(u"Invalid date: ")) << memo.toStdString();
    EXPECT_TRUE(openedAt);
    // The hook refers to local variables, so it is taken away before they end.
    OtherCommandWindows().OpenEditorAtRecord = nullptr;
}

// First the run without findings, which gives a message and no window, then the interactive
// command, which goes straight to the editor with the spoilt person. No ModalScript is needed, as
// neither path opens the window.
TEST_F(PlausiWindows, ACleanFileSaysSoAndTheInteractiveRunOpensTheEditor)
{
    // The search for double persons is switched off because the probe below checks persons one by
    // one; the command then has no further kind of finding that the probe would miss.
    Options().PlausiDoppeltePersonen = false;
    PlausiForm().Findings.Clear();
    TPlausiFindings probe;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        CheckPerson(p, probe, TPlausiRun{});
    // The test rests on a family without findings. If the data has some, it is skipped and not
    // failed, as that says nothing about the command.
    if (!probe.IsEmpty())
        GTEST_SKIP() << "the shared family has findings of its own";
    Trigger("BearbeitenFehlendeVerbindungen");
    EXPECT_TRUE(TestUi().Keys().contains(u"NoProblems"));
    TPerson* spoilt = SpoilOnePerson();
    TPerson* opened = nullptr;
    OtherCommandWindows().OpenEditorAtRecord = [&](TPerson* person, TMyData*, int) { opened = person; };
    Trigger("zumnchstenFehler1");
    EXPECT_EQ(opened, spoilt);
    OtherCommandWindows().OpenEditorAtRecord = nullptr;
}

// The result tells the caller whether to stay: _OK gives true and keeps the user on the person,
// _Abbruch gives false and lets the store go on.
TEST_F(PlausiWindows, TheLiveCheckKeepsTheUserOnThePersonWithBack)
{
    TPerson* spoilt = SpoilOnePerson();
    TPlausiForm& form = PlausiForm();
    bool tasksHidden = false;
    {
        // Each script has a block of its own, so the first has ended before the second waits for
        // the same window.
        ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                                 // Read inside the step, while the window is open; after closing,
                                 // the widget would count as not visible in either case.
                                 tasksHidden = !form.findChild<QWidget*>(QStringLiteral("AddTasks"))->isVisible();
                                 form.findChild<QPushButton*>(QStringLiteral("_OK"))->click();
                             }}});
        EXPECT_TRUE(CheckPersonWhileTyping(spoilt));
    }
    EXPECT_TRUE(tasksHidden);
    {
        ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                                 form.findChild<QPushButton*>(QStringLiteral("_Abbruch"))->click();
                             }}});
        EXPECT_FALSE(CheckPersonWhileTyping(spoilt));
    }
}

// The protocol's dialog speaks the window's language, an existing file is
// overwritten only when the user says so, and a failed write is reported.
TEST_F(PlausiWindows, TheProtocolIsSavedAfterAskingAndAFailedWriteIsReported)
{
    SpoilOnePerson();
    TPlausiForm& form = PlausiForm();
    const struct {
        const char* language;
        const char* title;
        const char* filter;
        const char* caption;
    } cases[] = {
        {"English", "Save report", "Text file (*.txt)", "Plausibility check"},
        {"German", "Bericht speichern", "Textdatei (*.txt)", "Plausibilitätsprüfung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedLanguage shipped(QString::fromLatin1(c.language));
        TranslateForm(&form);
        // Fills the form's own findings without opening the window; ShowFindingCount then brings
        // its header into line with them.
        CheckAllPersons(form.Findings, TPlausiRun{});
        form.ShowFindingCount();
        TestUi().Reset();
        // The answer No keeps a successful save from opening the written file in another program.
        TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
        // Each language has its own file name, so the German round does not meet the English file
        // and is not asked about overwriting at this point.
        const QString path = m_dir.filePath(QStringLiteral("protocol-%1.txt").arg(QString::fromLatin1(c.language)));
        TestUi().fileAnswers << FileDialogAnswer{path, 1, {}};
        form.SaveProtocolClick();
        // One request exactly, as Reset has emptied the list; the entry is read by index right
        // below, hence ASSERT.
        ASSERT_EQ(TestUi().fileRequests.size(), 1);
        EXPECT_EQ(TestUi().fileRequests[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(TestUi().fileRequests[0].filters, QStringList{QString::fromUtf8(c.filter)});
        EXPECT_TRUE(TestUi().fileRequests[0].fileName.endsWith(u".txt"));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // The file begins with the UTF-8 byte order mark, then the caption and an empty line. The
        // caption is compared as UTF-8 bytes, so the umlauts of the German one must be written as
        // two bytes each.
        EXPECT_TRUE(written.readAll().startsWith("\xEF\xBB\xBF" + QString::fromUtf8(c.caption).toUtf8() + "\r\n\r\n"));
        written.close();
        // Saved again on the same name: asked, and No keeps the old file.
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A short content that no protocol would have, so that even a partial overwrite shows.
        written.write("old");
        written.close();
        // Drops the answers and keys of the first save. The single key expected afterwards shows
        // that the No ends the save without any further message.
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("OverwriteFile"), IDNO);
        TestUi().fileAnswers << FileDialogAnswer{path, 1, {}};
        form.SaveProtocolClick();
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("OverwriteFile")});
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("old"));
        written.close();
        // A folder that does not exist: the user is told.
        TestUi().Reset();
        // The file does not exist, so nothing is asked about overwriting, and the one key expected
        // is that of the failed write.
        TestUi().fileAnswers << FileDialogAnswer{m_dir.filePath(QStringLiteral("missing/protocol.txt")), 1, {}};
        form.SaveProtocolClick();
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ProblemWhileSaving")});
    }
}

// The links that name no record, each once, sorted, under a title that
// counts them; clean data gives "0 ...".
TEST_F(PlausiWindows, DanglingLinksAreListedInTheProtocolWindow)
{
    const struct {
        const char* language;
        const char* clean;
        const char* spoilt;
    } cases[] = {{"English", "0 dangling links found...", "2 dangling links found..."},
                 {"German", "0 Verweise ins Leere gefunden...", "2 Verweise ins Leere gefunden..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedLanguage shipped(QString::fromLatin1(c.language));
        QString title;
        QStringList lines;
        // Each call makes a script for one opening. Title and lines are copied while the window is
        // open, then reject closes it so that ShowDanglingLinks returns.
        auto show = [&] {
            ModalScript script({{QStringLiteral("ProtokollForm"), [&](QWidget* w) {
                                     title = ProtokollForm().Title();
                                     lines = ProtokollForm().Lines();
                                     static_cast<QDialog*>(w)->reject();
                                 }}});
            ShowDanglingLinks();
        };
        show();
        EXPECT_EQ(title, QString::fromUtf8(c.clean));
        EXPECT_EQ(lines, QStringList());
        TPerson* anna = Person("@I1@");
        // Neither @I77@ nor @F99@ is a record of the family, so each adds one dangling link. The
        // node of the second is kept for removing it later.
        anna->Data->AddChildByPath(u"ASSO", QStringLiteral("@I77@"));
        TMyData* fams = Person("@I2@")->Data->AddChildByPath(u"FAMS", QStringLiteral("@F99@"));
        show();
        EXPECT_EQ(title, QString::fromUtf8(c.spoilt));
        // Each line gives the missing id and the tag that names it. @F99@ comes before @I77@
        // although it was added second.
        EXPECT_EQ(lines, (QStringList{"@F99@ [FAMS]", "@I77@ [ASSO]"}));
        // The window's own sorting is off, so the order checked above has to come with the lines.
        EXPECT_FALSE(ProtokollForm().Sorted());
        // Takes both links out again, because the next language starts by expecting 0. The FAMS
        // link is removed by the position of its node, so that another FAMS of the same person
        // would not be hit.
        anna->Data->DeleteChildByTag(u"ASSO", 0);
        Person("@I2@")->Data->DeleteChildAt(Person("@I2@")->Data->IndexOfChild(fams));
    }
}

// A modifier key held on the main window while the action runs, as the
// window asks the keyboard, and let go afterwards.
class PlausiWindowsKeyHeld {
public:
    // The key goes down in the constructor and up in the destructor, so the block around the
    // object sets how long it is held. The widget is not owned and must outlive it.
    PlausiWindowsKeyHeld(QWidget* on, Qt::Key key, Qt::KeyboardModifier modifier) : m_on(on), m_key(key), m_modifier(modifier)
    {
        QTest::keyPress(m_on, m_key, m_modifier);
    }
    // The release passes NoModifier, so that no Shift or Ctrl stays behind for the next window
    // that asks.
    ~PlausiWindowsKeyHeld() { QTest::keyRelease(m_on, m_key, Qt::NoModifier); }

private:
    QWidget* m_on;
    Qt::Key m_key;
    Qt::KeyboardModifier m_modifier;
};

// Go to without a line, Shift at the end of a run without findings, Ctrl
// for the repair button: what the window does with the keys of its run.
TEST_F(PlausiWindows, GoToAndTheModifierKeysOfTheRun)
{
    Options().PlausiDoppeltePersonen = false;
    TPlausiFindings probe;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        CheckPerson(p, probe, TPlausiRun{});
    // The first half needs a run without findings, so here the test stops if the family has any.
    ASSERT_TRUE(probe.IsEmpty()) << "the shared family has findings of its own";
    TPlausiForm& form = PlausiForm();
    auto button = [&form](const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); };

    // Shift held when a clean run ends: the empty window instead of
    // "NoProblems"; go to on its empty list ends it as closed.
    {
        QString header;
        // Starts at -1, so a step that never ran cannot pass for an empty list.
        int rows = -1;
        bool opened = false;
        OtherCommandWindows().OpenEditorAtRecord = [&](TPerson*, TMyData*, int) { opened = true; };
        TestUi().Reset();
        ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                                 header = form.findChild<QLabel*>(QStringLiteral("_Header"))->text();
                                 rows = form.List()->count();
                                 button("_OK")->click();
                             }}});
        // Pressed after the script is in place and just before the command. Being declared last it
        // is also released first, ahead of the script's end.
        PlausiWindowsKeyHeld shift(m_form.get(), Qt::Key_Shift, Qt::ShiftModifier);
        Trigger("BearbeitenFehlendeVerbindungen");
        EXPECT_EQ(header, QStringLiteral("0 problems found"));
        EXPECT_EQ(rows, 0);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(TestUi().Keys().contains(u"NoProblems")) << TestUi().Keys().join(u',').toStdString();
        OtherCommandWindows().OpenEditorAtRecord = nullptr;
    }

    // A finding, no line chosen: go to says so and the window stays; Ctrl
    // held while it opens shows the repair button, hidden again on close.
    SpoilOnePerson();
    {
        QStringList keysAtGoTo;
        bool stayed = false, repairShown = false;
        ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                                 repairShown = button("Reparatur")->isVisible();
                                 // Takes the choice away again, in case the window has chosen a
                                 // row on opening. Reset follows, so the key read after the click
                                 // is that of go to.
                                 form.List()->setCurrentRow(-1);
                                 TestUi().Reset();
                                 button("_OK")->click();
                                 keysAtGoTo = TestUi().Keys();
                                 // Read between the two buttons: go to without a line must leave
                                 // the window open, and only then does _Abbruch close it.
                                 stayed = form.isVisible();
                                 button("_Abbruch")->click();
                             }}});
        PlausiWindowsKeyHeld ctrl(m_form.get(), Qt::Key_Control, Qt::ControlModifier);
        // Called on the form directly, while Ctrl is held; it returns after the step has closed
        // the window.
        form.CheckAllData(true);
        EXPECT_EQ(keysAtGoTo, QStringList{QStringLiteral("NoPersonChoosen")});
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(repairShown);
        // isHidden asks for the button's own state. isVisible would be false already because the
        // window around it is closed, and so would prove nothing.
        EXPECT_TRUE(button("Reparatur")->isHidden());
    }
}

// The live check's box is the option and is written when the window closes;
// options changed so that the check finds nothing close the window and let
// the store go on.
TEST_F(PlausiWindows, TheLiveCheckWritesItsOptionAndClosesWhenTheOptionsClearIt)
{
    // The options dialog takes only values a user could have: the defaults.
    const TOptions kept = Options();
    ResetOptionsToDefaults();
    TPerson* spoilt = SpoilOnePerson();
    TPlausiForm& form = PlausiForm();
    Options().PlausiBeiEingabe = true;
    {
        ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                                 // The box is cleared and the window left by _Abbruch, so the
                                 // option must be stored even when the user closes without going
                                 // back.
                                 form.findChild<QCheckBox*>(QStringLiteral("PlausiOption"))->setChecked(false);
                                 form.findChild<QPushButton*>(QStringLiteral("_Abbruch"))->click();
                             }}});
        EXPECT_FALSE(CheckPersonWhileTyping(spoilt));
    }
    EXPECT_FALSE(Options().PlausiBeiEingabe);
    // The default of -1 tells a missing entry from a stored 0, so the check holds only if the
    // value was really written.
    EXPECT_EQ(ReadIniInteger(QStringLiteral("Allgemein"), QStringLiteral("PlausiBeiEingabe"), -1), 0);
    // The second half starts with the check switched on, both in memory and in the settings file.
    Options().PlausiBeiEingabe = true;
    WriteIniInteger(QStringLiteral("Allgemein"), QStringLiteral("PlausiBeiEingabe"), 1);

    // The date is mended while the options are open: the check again finds
    // nothing, the window closes as by its close button.  (The options
    // dialog opens from within a step: a script of its own answers it.)
    bool optionsShown = false, optionsTaken = false;
    {
        ModalScript script({{QStringLiteral("PlausiForm"), [&](QWidget*) {
                                 // The inner script must live across the click on Optionen, which
                                 // opens the dialog and returns once it is closed; the outer step
                                 // is still running meanwhile.
                                 ModalScript options({{QStringLiteral("OptionenForm"), [&](QWidget* w) {
                                                           optionsShown = true;
                                                           // The 30th of April exists, so the check made after
                                                           // the dialog finds nothing more for this person.
                                                           spoilt->SetValueByPath(QStringLiteral("BIRT.DATE"),
                                                                                  QStringLiteral("30.04.1850"));
                                                           w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                                                           // Right after the click the dialog must have taken
                                                           // the values and closed itself; staying open would
                                                           // mean it refused them.
                                                           optionsTaken = w->isHidden();
                                                       }}});
                                 form.findChild<QPushButton*>(QStringLiteral("Optionen"))->click();
                             }}});
        // The step presses no closing button of the plausibility window. That the call returns at
        // all, and with false, shows that the window closed itself.
        EXPECT_FALSE(CheckPersonWhileTyping(spoilt));
    }
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(optionsTaken);
    EXPECT_FALSE(form.isVisible());
    // The form is shared with the check of all persons, so the single person mode must be off
    // again after the window has closed.
    EXPECT_FALSE(form.SinglePersonMode);
    EXPECT_TRUE(Options().PlausiBeiEingabe);
    Options() = kept;
}

// Moves the couples up and down again and checks the lists as well as the family record, which
// must carry the status in its fields.
TEST_F(PlausiWindows, PartnerStatusMovesCouplesBetweenTheLists)
{
    TPerson* a = Person("@I1@");
    TPerson* b = Person("@I2@");
    ASSERT_TRUE(a && b);
    TMyData* family = AllData->MakeFamily(a, b, true);
    // Without MARR the couple counts as unmarried, so the lower list has at least this one.
    family->DeleteByPath(u"MARR");
    TPartnerstatusForm& form = PartnerstatusForm();
    ASSERT_TRUE(form.FillLists());
    EXPECT_GT(form.UnmarriedTree()->topLevelItemCount(), 0);
    EXPECT_EQ(GetPartnerStatus(family), TPartnerStatus::Unmarried);
    form.SetAllChecks(form.UnmarriedTree(), true);
    // Counted before the move, as the list is empty right after it.
    const int unmarried = form.UnmarriedTree()->topLevelItemCount();
    form.MoveUpClick();
    EXPECT_EQ(form.UnmarriedTree()->topLevelItemCount(), 0);
    EXPECT_EQ(GetPartnerStatus(family), TPartnerStatus::MarriedWithoutData);
    // In GEDCOM, MARR with the value Y says that the marriage took place although no date or place
    // is known, which fits the status MarriedWithoutData.
    EXPECT_EQ(family->GetValueByPath(u"MARR"), u"Y");
    EXPECT_TRUE(DataModified);
    form.SetAllChecks(form.MarriedTree(), true);
    form.MoveDownClick();
    // At least as many as before: couples that stood among the married from the start are marked
    // as well and may come down with the others.
    EXPECT_GE(form.UnmarriedTree()->topLevelItemCount(), unmarried);
    EXPECT_EQ(family->GetValueByPath(u"_STAT"), u"NOT MARRIED");
    EXPECT_EQ(family->GetValueByPath(u"_MARR"), u"N");
    const QLabel* label = form.findChild<QLabel*>(QStringLiteral("_UnmarriedLabel"));
    EXPECT_TRUE(label->text().endsWith(u"partnerships") || label->text().endsWith(u"partnership"));
}

// The couples sort by the clicked column: the sort column again turns the
// direction, another column keeps it.
TEST_F(PlausiWindows, PartnerStatusSortsByTheClickedColumn)
{
    // Two couples without MARR guarantee at least two rows in the unmarried list, without which a
    // sort order would show nothing.
    for (const auto& [h, w] : {std::pair{"@I1@", "@I2@"}, std::pair{"@I3@", "@I4@"}})
        AllData->MakeFamily(Person(h), Person(w), true)->DeleteByPath(u"MARR");
    TPartnerstatusForm& form = PartnerstatusForm();
    ASSERT_TRUE(form.FillLists());
    form.show();
    QTreeWidget* tree = form.UnmarriedTree();
    ASSERT_GE(tree->topLevelItemCount(), 2);
    auto click = [tree](int column) { ClickHeaderSection(tree, column); };
    auto column = [tree](int c) { return TreeColumnTexts(tree, c); };
    // Sorts a copy of the texts the tree shows, so the expected order needs no fixed names. Case
    // is folded before the locale's comparison. Equal texts give false in both directions, as
    // std::sort requires.
    auto sorted = [](QStringList texts, bool descending) {
        std::sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) {
            const int r = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
            return descending ? r > 0 : r < 0;
        });
        return texts;
    };
    // The list opens ascending by column 1. The first click on the same column therefore turns it,
    // and column 3 then takes over the descending order.
    EXPECT_EQ(column(1), sorted(column(1), false));
    click(1);
    EXPECT_EQ(tree->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(1), sorted(column(1), true));
    click(3);
    EXPECT_EQ(tree->header()->sortIndicatorSection(), 3);
    EXPECT_EQ(tree->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(3), sorted(column(3), true));
    click(3);
    EXPECT_EQ(column(3), sorted(column(3), false));
    // Leads the shared form back to its opening state: the second click on column 3 left the order
    // ascending, and changing to column 1 keeps it.
    click(1);
    form.hide();
}

TEST_F(PlausiWindows, ScreenshotsInEnglishAndGerman)
{
    // The thresholds a user starts with, not the bare structure's zeros.
    const TOptions kept = Options();
    // The defaults are fetched by resetting the live options, copying them and writing the test's
    // own back. Just the fields listed below are then taken over, so the other options stay as the
    // fixture set them.
    ResetOptionsToDefaults();
    const TOptions defaults = Options();
    Options() = kept;
    // Pointers to members let one loop copy the limits by field; the switches of type bool need a
    // second loop of their own.
    for (int TOptions::*limit : {&TOptions::PlausiMaxAlter, &TOptions::PlausiMinAlterGeburt,
                                 &TOptions::PlausiMaxAlterGeburtM, &TOptions::PlausiMaxAlterGeburtW,
                                 &TOptions::PlausiMinAlterEhe, &TOptions::PlausiMaxDiffPartner,
                                 &TOptions::PlausiMaxDiffGeschwister})
        Options().*limit = defaults.*limit;
    for (bool TOptions::*check : {&TOptions::PlausiUnterstriche, &TOptions::PlausiZukunftsdatum,
                                  &TOptions::PlausiDoppeltePersonen})
        Options().*check = defaults.*check;
    TPerson* spoilt = SpoilOnePerson();
    // The underscore gives the check for underscores something to find, beside the date that
    // cannot be.
    spoilt->SetValueByPath(QStringLiteral("NAME.GIVN"), QStringLiteral("Hans _Peter"));
    AllData->MakeFamily(Person("@I1@"), Person("@I2@"), true);
    // One couple in each list of the partner status.
    MarkFamilyMarried(AllData->MakeFamily(Person("@I3@"), Person("@I4@"), true));
    for (const char* language : {"English", "German"}) {
        ShippedLanguage shipped(QString::fromLatin1(language));
        const QString suffix = language[0] == 'E' ? QStringLiteral("-en") : QStringLiteral("-de");
        TPlausiForm& plausi = PlausiForm();
        TPlausiRun run;
        // Run anew in each round, after the language has been set and before the form is filled.
        CheckAllPersons(plausi.Findings, run);
        TranslateForm(&plausi);
        plausi.FormShow();
        plausi.show();
        EXPECT_EQ(ClippedTexts(&plausi), QStringList{}) << language;
        SaveScreenshot(&plausi, QStringLiteral("plausi") + suffix);
        plausi.hide();
        // The second picture shows the window of the live check. The mode is set before FormShow,
        // and cleared after the picture because the form is shared with the next round and later
        // tests.
        plausi.SinglePersonMode = true;
        plausi.FormShow();
        plausi.show();
        EXPECT_EQ(ClippedTexts(&plausi), QStringList{}) << language;
        SaveScreenshot(&plausi, QStringLiteral("plausi-live") + suffix);
        plausi.hide();
        plausi.SinglePersonMode = false;
        TPartnerstatusForm& status = PartnerstatusForm();
        status.FillLists();
        TranslateForm(&status);
        status.show();
        EXPECT_EQ(ClippedTexts(&status), QStringList{}) << language;
        SaveScreenshot(&status, QStringLiteral("partnerstatus") + suffix);
        status.hide();
    }
}

}  // namespace
}  // namespace wzk::test
