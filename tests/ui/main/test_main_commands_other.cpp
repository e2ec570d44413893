// The main window's commands that open the windows of other parts of the
// program, triggered through their actions with a family open; the windows
// are stood in for by the hooks of OtherCommandWindows().

#include "MainCommandsFixture.h"

#include "ui/main/MainCommandsOther.h"
#include "core/PlaceIndex.h"
#include "core/MyData.h"

using namespace wzk;
using namespace wzk::test;

namespace {

// Checks the commands by filling the table of window hooks with lambdas, installing the commands
// and then triggering actions by name. The lambdas return canned answers and count or record their
// calls, so a test can compare them with the message keys and with global state such as
// CurrentPerson, Options() and PersonSelection. Hooks have to be set before Install(), while
// variables captured by reference may still change between triggers. The hook table is global, so
// the fixture empties it before and after each test and puts in just the editor hook, which
// records the person, node and page instead of opening a window.
class OtherCommandsTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        OtherCommandWindows() = {};
        OtherCommandWindows().OpenEditorAtRecord = [this](TPerson* person, TMyData* node, int page) {
            edited << person;
            editedNode = node;
            editedPage = page;
        };
    }
    void TearDown() override
    {
        // The order matters: the table is emptied first, then the commands are installed again
        // without hooks. Otherwise lambdas holding references to the finished test's locals, or to
        // this fixture, would stay reachable.
        OtherCommandWindows() = {};
        InstallMainCommands();
        // ManagersPrintTheirListsOrEditThePerson puts this entry straight into the command table,
        // not through OtherCommandWindows(), so it is taken out by hand. Its lambda refers to a
        // counter that ends with the test body.
        MainFormHooks().Commands.remove(QStringLiteral("TBListeDrucken"));
        MainCommandsTest::TearDown();
    }
    // Installs the hooks set so far and refreshes the menus.
    void Install() { InstallMainCommands(); }

    // Grows by one entry per editor call, in call order, so comparing it with a one-element list
    // also proves that the editor was opened exactly once. The node and page below keep the last
    // call only.
    QList<TPerson*> edited;
    TMyData* editedNode = nullptr;
    int editedPage = -1;
};

// Without its window a command and its tool button stay disabled.
TEST_F(OtherCommandsTest, CommandsWithoutTheirWindowsAreDisabled)
{
    // Only the editor hook is set at this point, so all the names listed must come out disabled.
    Install();
    for (const char* name : {"Ortsverwaltung", "TBOrtsverwaltung", "Quellenverwaltung", "Aufgabenverwaltung", "Adressverwaltung",
                             "Datenangleichen", "TBAngleichen", "Verschmelzen", "Partnerstatus", "InselnZeigen", "SuchenErsetzen",
                             "Internetsuche", "TBInternet", "AutoAufgaben", "GedbasUpload", "inputmode", "AlleProfilbilderzeigen"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    // One hook serves a menu command and its tool button: PlaceManager turns on both
    // Ortsverwaltung and TBOrtsverwaltung. The states are read after a second Install(), which
    // takes in the new hooks.
    OtherCommandWindows().PlaceManager = [] { return TManagerResult{}; };
    OtherCommandWindows().InternetSearch = [] {};
    Install();
    for (const char* name : {"Ortsverwaltung", "TBOrtsverwaltung", "Internetsuche", "TBInternet"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
}

TEST_F(OtherCommandsTest, PlaceManagerOpensTheEditorAtThePlace)
{
    TPerson* chosen = Person("@I3@");
    int opened = 0;
    // Answers as if the user had picked a person in the manager. The command must then pass that
    // person to the editor hook and make it CurrentPerson.
    OtherCommandWindows().PlaceManager = [&] {
        ++opened;
        TManagerResult r;
        r.Person = chosen;
        r.PlaceName = QStringLiteral("Korbach");
        return r;
    };
    Install();
    // The command opens the manager only when the family has places, so one is added if the list
    // is empty; without it the first trigger would end in the message tested further down.
    if (PlaceLookupList.Count() == 0)
        AddPlaceReference(QStringLiteral("Korbach"), nullptr);
    Trigger("TBOrtsverwaltung");
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(edited, QList<TPerson*>{chosen});
    EXPECT_EQ(CurrentPerson, chosen);

    // A family without places: the manager is not opened.
    PlaceLookupList.Clear();
    TestUi().Reset();
    Trigger("Ortsverwaltung");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoPlacesInFamily")});
}

TEST_F(OtherCommandsTest, ManagersPrintTheirListsOrEditThePerson)
{
    int printed = 0;
    // Takes the place of the real print command, so a manager's request to print shows up as a
    // count.
    MainFormHooks().Commands.insert(QStringLiteral("TBListeDrucken"), [&] { ++printed; });
    // All three managers return this one variable by reference. Changing it between triggers
    // changes their answers without another Install().
    TManagerResult answer;
    OtherCommandWindows().TaskManager = [&] { return answer; };
    OtherCommandWindows().AddressManager = [&] { return answer; };
    OtherCommandWindows().FillSourceManager = [] { return 0; };
    OtherCommandWindows().SourceManager = [&] { return answer; };
    Install();

    // Each manager selects its own list before the shared print command runs: 8 for the tasks, 16
    // for the addresses. Two triggers therefore give two prints, and the editor stays closed.
    answer.Print = true;
    Trigger("Aufgabenverwaltung");
    EXPECT_EQ(Options().Liste, 8);
    Trigger("TBAdressverwaltung");
    EXPECT_EQ(Options().Liste, 16);
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(edited.isEmpty());

    // The task manager opens the editor on its tasks page.
    answer = {};
    answer.Person = Person("@I7@");
    Trigger("TBAufgabenverwaltung");
    EXPECT_EQ(edited, QList<TPerson*>{Person("@I7@")});
    EXPECT_EQ(editedPage, 9);
    EXPECT_EQ(CurrentPerson, Person("@I7@"));

    // No sources: a message, no window.
    TestUi().Reset();
    Trigger("Quellenverwaltung");
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoSourcesInFamily")});
    EXPECT_EQ(edited.size(), 1);
}

TEST_F(OtherCommandsTest, PartnerStatusAndMerge)
{
    // Both commands work in two steps: a hook looks for data and returns a bool, and only true
    // leads to the window or report. The flags are captured by reference, so flipping one is
    // enough to reach the other branch.
    bool anyPartnership = false;
    int shown = 0, reports = 0;
    OtherCommandWindows().FillPartnerStatus = [&] { return anyPartnership; };
    OtherCommandWindows().ShowPartnerStatus = [&] { ++shown; };
    bool duplicates = false;
    OtherCommandWindows().SearchDuplicatePersons = [&] { return duplicates; };
    OtherCommandWindows().ShowMergeReport = [&] { ++reports; };
    Install();
    Trigger("Partnerstatus");
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoFamiliesWithNoData")});
    EXPECT_EQ(shown, 0);
    anyPartnership = true;
    Trigger("Partnerstatus");
    EXPECT_EQ(shown, 1);
    Trigger("Verschmelzen");
    EXPECT_EQ(reports, 0);
    duplicates = true;
    Trigger("Verschmelzen");
    EXPECT_EQ(reports, 1);
}

// Daten korrigieren: the navigator's names are dropped only when birth
// names were changed (any choice but 1).
TEST_F(OtherCommandsTest, DataCorrectionDropsNamesOnlyForBirthNames)
{
    bool ok = false;
    int forgotten = 0;
    OtherCommandWindows().DataCorrection = [&] { return ok; };
    OtherCommandWindows().ForgetNavigatorNames = [&] { ++forgotten; };
    Install();
    // A choice of 3 would drop the names after OK, so a count of 0 here is due to the cancelled
    // dialog alone.
    Options().Geburtsnamen = 3;
    Trigger("Datenangleichen");  // cancelled
    EXPECT_EQ(forgotten, 0);
    ok = true;
    Options().Geburtsnamen = 1;
    Trigger("Datenangleichen");
    EXPECT_EQ(forgotten, 0);
    // Choices 2 and 3 each drop the names once, which brings the count from 0 to 2.
    for (int choice : {2, 3}) {
        Options().Geburtsnamen = choice;
        Trigger("Datenangleichen");
    }
    EXPECT_EQ(forgotten, 2);
    Options().Geburtsnamen = 0;
}

TEST_F(OtherCommandsTest, IslandsNumberRelativesAndLimitTheBrowsing)
{
    // A stranger without relatives is an island of its own.
    auto* stranger = new TPerson();
    stranger->SetSurname(QStringLiteral("Einsiedel"));
    InsertPersonSorted(stranger);
    QList<TIsland> seen;
    int chosenIsland = 0;
    // Plays the user's choice: it keeps the list for the checks below, skips the stranger's
    // island, writes the number of the first other one into the reference and returns the person
    // to go to.
    OtherCommandWindows().IslandsWindow = [&](const QList<TIsland>& islands, int& island) -> TPerson* {
        seen = islands;
        for (const TIsland& i : islands) {
            if (i.First == stranger)
                continue;
            island = chosenIsland = i.Number;
            return Person("@I1@");
        }
        return nullptr;
    };
    Install();
    // With this option on, the command also fills PersonSelection with the chosen island. Option
    // and selection are both global, so they are reset at the end.
    Options().InselnGeschlosseneSuchgruppe = true;
    Trigger("InselnZeigen");
    int total = 0;
    for (const TIsland& i : seen)
        total += i.Count;
    // The islands together hold 16 persons, the stranger included, so the one-person island leaves
    // 15 for the others.
    EXPECT_EQ(total, 16);
    ASSERT_GE(seen.size(), 2);
    bool strangerAlone = false;
    for (const TIsland& i : seen)
        strangerAlone |= i.First == stranger && i.Count == 1;
    EXPECT_TRUE(strangerAlone);
    EXPECT_EQ(edited, QList<TPerson*>{Person("@I1@")});
    // The selection holds the chosen island, its current entry the chosen person.
    ASSERT_NE(PersonSelection, nullptr);
    EXPECT_EQ(PersonSelection->Person, Person("@I1@"));
    // Island numbers count from 1 in list order, so number 1 is found at seen[0].
    const int islandSize = seen[chosenIsland - 1].Count;
    EXPECT_EQ(CountPersonSelection(), islandSize);
    Options().InselnGeschlosseneSuchgruppe = false;
    ClearPersonSelection();
}

TEST_F(OtherCommandsTest, PictureOverviewWithoutPictures)
{
    int viewer = 0;
    OtherCommandWindows().PictureViewer = [&](const QList<TPictureListEntry>&, int&) -> TPerson* {
        ++viewer;
        return nullptr;
    };
    Install();
    Trigger("AlleProfilbilderzeigen");
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FamilyHasNoPics")});
    EXPECT_EQ(viewer, 0);

    // Adds an OBJE node with a FILE below it. The test creates no such picture file, yet the
    // person must be listed. The list function is called directly here, not through the command.
    Person("@I2@")->Data->NewChild(QStringLiteral("OBJE"))->NewChild(QStringLiteral("FILE"))->SetValue(QStringLiteral("/pics/a.jpg"));
    const QList<TPictureListEntry> list = PicturePersonList(false);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().Person, Person("@I2@"));
    EXPECT_TRUE(list.first().Text.startsWith(QStringLiteral("[1] "))) << list.first().Text.toStdString();
}

// The photo album asks for a folder, writes nothing and says so.
TEST_F(OtherCommandsTest, PhotoAlbumOnlyAsksForAFolder)
{
    QStringList titles;
    // Returns the test's own folder, so anything the command wrote would show up in the comparison
    // of the listings before and after.
    OtherCommandWindows().ChooseFolder = [&](const QString& title) {
        titles << title;
        return m_dir.path();
    };
    Install();
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    TestUi().Reset();
    Trigger("HTML1");
    EXPECT_EQ(titles, QStringList{QStringLiteral("Where should the photo album be copied to?")});
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FotoAlbumNotWritten")});
}

// The commands' keys, and no key that two enabled commands share (Qt
// would then run neither).
TEST_F(OtherCommandsTest, KeysOfTheCommands)
{
    // AlleBilderzeigen and AlleProfilbilderzeigen carry the same key, Ctrl+M. The loop below
    // accepts this as long as at least one of them is hidden or disabled.
    const struct {
        const char* action;
        QKeySequence key;
    } rows[] = {
        {"Datenangleichen", QKeySequence(Qt::Key_F7)},
        {"SuchenErsetzen", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"GedbasUpload", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"inputmode", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"Merkliste", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"AlleBilderzeigen", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"AlleProfilbilderzeigen", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"Personentextkopieren", QKeySequence(Qt::CTRL | Qt::Key_C)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Action(r.action)->shortcut(), r.key) << r.action;
    // Maps each key to the first active action that has it, so a clash can be reported with both
    // names.
    QHash<QKeySequence, QString> owner;
    for (QAction* a : m_form->findChildren<QAction*>()) {
        if (a->shortcut().isEmpty() || !a->isVisible() || !a->isEnabled())
            continue;
        EXPECT_FALSE(owner.contains(a->shortcut()))
            << a->shortcut().toString().toStdString() << ": " << owner.value(a->shortcut()).toStdString() << " and "
            << a->objectName().toStdString();
        owner.insert(a->shortcut(), a->objectName());
    }
}

// Most commands close the welcome window first; help beside it, the watch
// list, the input mode and the photo album leave it open.
TEST_F(OtherCommandsTest, WhichCommandsCloseTheWelcomeWindow)
{
    SetProgramFilePathForTesting(m_dir.filePath(QStringLiteral("wurzelkorb")));
    QFile help(m_dir.filePath(QStringLiteral("Wurzelkorb4.chm")));  // so that the help commands are on
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    // The whole hook table is copied, because this test replaces commands by the dozen; assigning
    // the copy back at the end undoes them all.
    const TMainFormHooks saved = MainFormHooks();
    int closed = 0;
    MainFormHooks().WelcomeWindowVisible = [] { return true; };
    MainFormHooks().CloseWelcomeWindow = [&closed] { ++closed; };
    MainFormHooks().ShowWelcomeWindow = [] {};
    const struct {
        const char* action;
        bool closes;
    } rows[] = {
        {"TippszurEingabe", false}, {"OnlineManuals", false}, {"Merkliste", false}, {"TBMerkliste", false},
        {"inputmode", false},       {"HTML1", false},         {"Willkommen1", false},
        {"Datenangleichen", true},  {"TBOrtsverwaltung", true},   {"Eigenschaften", true}, {"DateiSuchen", true},
        {"Verschmelzen", true},     {"AutoAufgaben", true},   {"Ortsverwaltung", true}, {"InselnZeigen", true},
    };
    QStringList ran, expected;
    for (const auto& r : rows) {
        // The command itself stands in: only the closing is looked at here.
        QAction* action = Action(r.action);
        // An action with the wzkLike property runs the command of the object it points to, so the
        // replacement is stored under that object's name. Two rows may lead to the same command;
        // the later insert then puts in an equivalent lambda.
        ASSERT_NE(action, nullptr) << r.action;
        const QObject* like = action->property("wzkLike").value<QObject*>();
        const QString command = like ? like->objectName() : action->objectName();
        // Willkommen1 keeps its real command and relies on the empty ShowWelcomeWindow hook. It is
        // left out of the expected list but still triggered below.
        if (command == u"Willkommen1")
            continue;
        MainFormHooks().Commands.insert(command, [&ran, command] { ran << command; });
        expected << command;
    }
    m_form->UpdateMenuStates();
    for (const auto& r : rows) {
        closed = 0;
        Trigger(r.action);
        EXPECT_EQ(closed, r.closes ? 1 : 0) << r.action;
    }
    // Equal lists mean that every replaced command ran exactly once and in row order, so a count
    // of 0 closings cannot come from a command that never ran.
    EXPECT_EQ(ran, expected);
    MainFormHooks() = saved;
    SetProgramFilePathForTesting(QString());
}

}  // namespace
