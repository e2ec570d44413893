// The main window's commands on persons, triggered through their actions with
// a family open: new person, go to, deleting a group or the popup's person,
// sort and search again.  Windows of other parts of the program are stood in
// for by the dialog hooks.

#include "MainCommandsFixture.h"
#include "Screenshots.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "fileio/FileTypes.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

TEST_F(MainCommandsTest, NewPersonAsksThenCreatesAndSelects)
{
    TestUi().answersByKey.insert(QStringLiteral("AlreadyPersonsEntered"), IDYES);
    Trigger("BearbeitenPersoneingeben");
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("AlreadyPersonsEntered")));
    ASSERT_EQ(CountAllPersons(), 16);
    ASSERT_NE(CurrentPerson, nullptr);
    EXPECT_EQ(CurrentPerson->GetSurname(), QStringLiteral("Zander"));
    EXPECT_EQ(CurrentPerson->GetGivenNames(), QStringLiteral("Otto"));
    EXPECT_EQ(CurrentPerson->GetSex(), 1);
    EXPECT_TRUE(DataModified);
    EXPECT_TRUE(Options().NewPersonInfo);  // the box stayed ticked
    EXPECT_EQ(m_form->StatusPanel(0)->text(), QStringLiteral("16 persons"));
    // Sorted in: after all the Korbmachers.
    EXPECT_EQ(LastPerson(PersonListAnchor), CurrentPerson);
}

// Unticking the check box switches the question off whatever the answer; a
// cancelled dialog leaves no half-made person.
TEST_F(MainCommandsTest, NewPersonQuestionAndCancel)
{
    TestUi().answersByKey.insert(QStringLiteral("AlreadyPersonsEntered"), IDNO);
    TestUi().dontShowAgainAnswer = true;
    Trigger("BearbeitenPersoneingeben");
    EXPECT_FALSE(Options().NewPersonInfo);
    EXPECT_EQ(newPersonAsked, 0);
    EXPECT_EQ(CountAllPersons(), 15);

    TestUi().Reset();
    newPersonOk = false;
    Trigger("BearbeitenPersoneingeben");
    EXPECT_TRUE(TestUi().messages.isEmpty());  // not asked again
    EXPECT_EQ(newPersonAsked, 1);
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_FALSE(DataModified);
}

TEST_F(MainCommandsTest, GoToFindsById)
{
    goToText = QStringLiteral("I12");
    Trigger("BearbeitenGehezu");
    ASSERT_NE(CurrentPerson, nullptr);
    EXPECT_EQ(CurrentPerson->GetXrefId(), QStringLiteral("@I12@"));
    // Cancelled (nothing found): the current person stays.
    goToText = QStringLiteral("Nobody");
    Trigger("BearbeitenGehezu");
    EXPECT_EQ(CurrentPerson->GetXrefId(), QStringLiteral("@I12@"));
    // The tool button runs the same command.
    goToText = QStringLiteral("@I3@");
    Trigger("TBGeheZu");
    EXPECT_EQ(CurrentPerson->GetXrefId(), QStringLiteral("@I3@"));
}

TEST_F(MainCommandsTest, GoToTexts)
{
    struct Case { const char* text; const char* id; };
    for (const Case& c : {Case{"I5", "@I5@"}, Case{"@I7@", "@I7@"}, Case{" i9 ", "@I9@"}, Case{"Emma", "@I5@"},
                          Case{"greta korb", "@I7@"}, Case{"", nullptr}, Case{"I99", nullptr}, Case{"Xaver", nullptr}}) {
        TPerson* p = FindPersonForGoTo(QString::fromUtf8(c.text));
        if (c.id) {
            ASSERT_NE(p, nullptr) << c.text;
            EXPECT_EQ(p->GetXrefId(), QString::fromLatin1(c.id)) << c.text;
        } else {
            EXPECT_EQ(p, nullptr) << c.text;
        }
    }
}

// Without its criteria dialog the group delete stays disabled; with it, the
// group goes after Yes, and an empty group says so and deletes nothing.
TEST_F(MainCommandsTest, DeleteGroup)
{
    EXPECT_FALSE(Action("BearbeitenGruppelschen")->isEnabled());
    QList<TPerson*> group;
    bool confirm = true;
    MainCommandDialogs().MarkPersonGroup = [&group] {
        TSelectionNode* node = nullptr;
        for (TPerson* p : group)
            node = AddToPersonSelection(node, p, false);
        if (node)
            PersonSelection = node;
        return true;
    };
    MainCommandDialogs().ConfirmGroupDelete = [&confirm] { return confirm; };
    InstallMainCommands();

    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoDelPersons")});
    EXPECT_EQ(CountAllPersons(), 15);

    group = {Person("@I1@"), Person("@I2@")};
    confirm = false;
    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_EQ(CountPersonSelection(), 0);

    confirm = true;
    TestUi().Reset();
    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(CountAllPersons(), 13);
    EXPECT_EQ(Person("@I1@"), nullptr);
    EXPECT_EQ(Person("@I2@"), nullptr);
    EXPECT_EQ(TestUi().progressTotal, 2);
    EXPECT_TRUE(DataModified);
    ASSERT_NE(CurrentPerson, nullptr);
    EXPECT_NE(CurrentPerson->GetXrefId(), QStringLiteral("@I1@"));
}

// The popup's delete asks first; the centre person gone, the shown partner
// comes next; nobody left to show: the start person.
TEST_F(MainCommandsTest, DeleteThePopupsPerson)
{
    TPerson* centre = Person("@I4@");
    TPerson* partner = Person("@I5@");
    TestUi().answersByKey.insert(QStringLiteral("DeleteThisPerson"), IDNO);
    DeleteContextPerson(centre, {partner, centre, nullptr, nullptr}, nullptr);
    EXPECT_EQ(CountAllPersons(), 15);

    TestUi().answersByKey.insert(QStringLiteral("DeleteThisPerson"), IDYES);
    DeleteContextPerson(centre, {partner, centre, nullptr, nullptr}, nullptr);
    EXPECT_EQ(CountAllPersons(), 14);
    EXPECT_EQ(Person("@I4@"), nullptr);
    EXPECT_EQ(CurrentPerson, partner);

    DeleteContextPerson(partner, {nullptr, partner}, nullptr);
    EXPECT_EQ(CountAllPersons(), 13);
    EXPECT_NE(CurrentPerson, nullptr);
    EXPECT_NE(CurrentPerson, partner);
}

// Sorting keeps every person and leaves the list in name order.
TEST_F(MainCommandsTest, SortKeepsDataAndOrder)
{
    Trigger("BearbeitenFamiliesortieren");
    EXPECT_EQ(CountAllPersons(), 15);
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("SortFinished")));
    QStringList names;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        names << p->GetGivenNames();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.first(), QStringLiteral("Anna"));
}

// Search again goes to the first match in list order wherever the current
// person stands; without search words it needs the search dialog.  With the
// closed search group the editor gets the hits, standing on the first.
TEST_F(MainCommandsTest, SearchAgainGoesToTheFirstMatch)
{
    bool searchDialog = false;
    MainCommandDialogs().RunSearchDialog = [&searchDialog] { searchDialog = true; };
    int inGroup = -1;
    TPerson* groupAt = nullptr;
    MainCommandDialogs().OpenPersonEditor = [&](TPerson*, bool) {
        inGroup = CountPersonSelection();
        groupAt = PersonSelection ? PersonSelection->Person : nullptr;
    };
    InstallMainCommands();
    Trigger("SuchenSuchenwiederholen");
    EXPECT_TRUE(searchDialog);

    Options().SearchName = true;  // the names are searched
    AllData->SearchWords.Add(QStringLiteral("Korbmacher"));
    for (TPerson* from : {Person("@I1@"), Person("@I3@"), LastPerson(PersonListAnchor)}) {
        CurrentPerson = from;
        Trigger("SuchenSuchenwiederholen");
        EXPECT_EQ(Given(CurrentPerson), QStringLiteral("Anna"));
        EXPECT_EQ(inGroup, 0);  // no closed search group
        EXPECT_EQ(CountPersonSelection(), 0);
    }

    Options().GeschlosseneSuchgruppe = true;
    CurrentPerson = LastPerson(PersonListAnchor);
    Trigger("SuchenSuchenwiederholen");
    EXPECT_EQ(Given(CurrentPerson), QStringLiteral("Anna"));
    EXPECT_GT(inGroup, 1);  // every hit
    ASSERT_NE(groupAt, nullptr);
    EXPECT_EQ(Given(groupAt), QStringLiteral("Anna"));
    EXPECT_EQ(CountPersonSelection(), 0);  // emptied after the editor

    AllData->SearchWords.Clear();
    AllData->SearchWords.Add(QStringLiteral("Nirgendwo"));
    TPerson* before = CurrentPerson;
    Trigger("SuchenSuchenwiederholen");
    EXPECT_EQ(CurrentPerson, before);
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("NoMatchFound")));
}

// Commands whose windows are missing stay disabled.
TEST_F(MainCommandsTest, CommandsWithoutTheirWindowsAreDisabled)
{
    EXPECT_FALSE(Action("SuchenSuchennach")->isEnabled());
    EXPECT_FALSE(Action("TBSuchenNach")->isEnabled());
    EXPECT_FALSE(Action("BearbeitenGruppelschen")->isEnabled());
    EXPECT_TRUE(Action("BearbeitenPersoneingeben")->isEnabled());
    EXPECT_TRUE(Action("BearbeitenFamiliesortieren")->isEnabled());
    EXPECT_TRUE(Action("TBPersonEingeben")->isEnabled());
}

}  // namespace
