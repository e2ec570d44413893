// The group windows from the main window's commands, in both languages:
// the group criteria and the delete confirmation, the islands window with
// an island deleted, and the common-ancestor choice and window; each with
// its texts readable.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "core/AllData.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/quality/GroupForms.h"
#include "ui/quality/GroupWiring.h"
#include "ui/quality/InselnForm.h"
#include "ui/quality/VerschmelzlisteForm.h"
#include "ui/places/OrtsverwaltungForm.h"
#include "platform/SettingsFile.h"
#include "quality/PersonGroups.h"
#include "ui/widgets/FormSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace wzk::test {
namespace {

// The commands are installed on the main window, and the question for a start person is answered
// by code instead of a window. TearDown undoes what would outlive the fixture object.
class GroupWindows : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallGroupWindows();
        InstallMainCommands();
        InstallOtherMainCommands();
        // The menus are refreshed after the commands are in place, so that they can take account
        // of the new entries.
        m_form->UpdateMenuStates();
        // The callback reads m_start when it is called, not now, so a test can still change the
        // start person before it triggers the command.
        GLoeschenForm().AskStartPerson = [this](const QString&, const QString&, bool& confirmed) {
            confirmed = true;
            return Person(m_start);
        };
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture object, while GLoeschenForm() lives on
        // after the test, so it must go before the object does.
        GLoeschenForm().AskStartPerson = nullptr;
        OtherCommandWindows().IslandsWindow = nullptr;
        MainFormHooks().Commands.remove(QStringLiteral("AnzeigenGemeinsamerVorfahr"));
        MainFormHooks().Commands.remove(QStringLiteral("InselnZeigen"));
        MainCommandsTest::TearDown();
    }
    static QString Shot(const char* language, const char* name)
    {
        return QStringLiteral("groups-%1-%2").arg(QString::fromLatin1(language), QString::fromLatin1(name));
    }
    const char* m_start = "@I1@";
};

TEST_F(GroupWindows, RelativesAtDepthZeroAreDeletedAfterTheConfirmation)
{
    // Each row starts at another person, since the first pass deletes its own from the same data.
    const struct {
        const char* language;
        const char* start;
        const char* header;
    } cases[] = {{"English", "@I5@", "Delete all persons who"}, {"German", "@I6@", "Alle Personen löschen, die"}};
    // Counted once and carried through both passes, each of which lowers it by one.
    int persons = CountAllPersons();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        // The forms are shared objects that outlast a pass, so their texts are set again for each
        // language.
        TranslateForm(&GLoeschenForm());
        TranslateForm(&GruppenLoeschFrage());
        m_start = c.start;
        // Read before the deletion; afterwards there is no person left to ask.
        const QString name = GetPersonListName(Person(c.start));
        // The command runs its dialogs before Trigger() returns, so what happens inside them is
        // laid down here first: one step for each form's object name, run when that form is up.
        ModalScript script({
            {QStringLiteral("GLoeschenForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGLoeschenForm*>(w);
                 form->Criterion(glRelatives)->setChecked(true);
                 EXPECT_TRUE(form->Depth()->isEnabled());
                 // Depth 0 reaches nobody beyond the start person, which is why the confirmation
                 // lists exactly one.
                 form->Depth()->setValue(0);
                 form->Invert()->setChecked(false);
                 SaveScreenshot(form, Shot(c.language, "criteria"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
             }},
            {QStringLiteral("GruppenLoeschFrage"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGruppenLoeschFrage*>(w);
                 EXPECT_EQ(form->Header1()->text(), QString::fromUtf8(c.header));
                 EXPECT_EQ(form->Persons()->count(), 1);
                 EXPECT_TRUE(form->Persons()->item(0)->text().startsWith(name));
                 EXPECT_EQ(form->CountLabel()->text(), QStringLiteral("1"));
                 SaveScreenshot(form, Shot(c.language, "confirm"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->findChild<QPushButton*>(QStringLiteral("ButtonJa"))->click();
             }},
        });
        Trigger("BearbeitenGruppelschen");
        EXPECT_EQ(CountAllPersons(), --persons);
        EXPECT_EQ(Person(c.start), nullptr);
        // A selection left behind would name a person who is gone.
        EXPECT_EQ(PersonSelection, nullptr);
    }
}

TEST_F(GroupWindows, AChoiceByHandStartsUncheckedAndDeletesOnlyWhatIsChecked)
{
    const int persons = CountAllPersons();
    ModalScript script({
        {QStringLiteral("GLoeschenForm"),
         [](QWidget* w) {
             auto* form = static_cast<TGLoeschenForm*>(w);
             form->Criterion(glEverybody)->setChecked(true);
             // A choice by hand has no opposite to switch to, so the box that inverts the choice
             // is disabled.
             EXPECT_FALSE(form->Invert()->isEnabled());
             form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
         }},
        {QStringLiteral("GruppenLoeschFrage"),
         [persons](QWidget* w) {
             auto* form = static_cast<TGruppenLoeschFrage*>(w);
             EXPECT_EQ(form->Persons()->count(), persons);
             // CheckedCount has to follow the two buttons as well as single check marks: from 0 to
             // all, back to none, then 2.
             EXPECT_EQ(form->CheckedCount, 0);
             form->findChild<QPushButton*>(QStringLiteral("MarkAlle"))->click();
             EXPECT_EQ(form->CheckedCount, persons);
             form->findChild<QPushButton*>(QStringLiteral("MarkKeine"))->click();
             form->Persons()->item(0)->setCheckState(Qt::Checked);
             form->Persons()->item(1)->setCheckState(Qt::Checked);
             EXPECT_EQ(form->CheckedCount, 2);
             form->findChild<QPushButton*>(QStringLiteral("ButtonJa"))->click();
         }},
    });
    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(CountAllPersons(), persons - 2);
    QStringList broken;
    // Whoever remains may not refer to the two deleted persons any more.
    AllData->ReportBrokenLinks(&broken);
    EXPECT_TRUE(broken.isEmpty());
}

TEST_F(GroupWindows, NoAtTheConfirmationDeletesNobody)
{
    const int persons = CountAllPersons();
    ModalScript script({
        {QStringLiteral("GLoeschenForm"),
         [](QWidget* w) {
             static_cast<TGLoeschenForm*>(w)->Criterion(glEverybody)->setChecked(true);
             w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
         }},
        {QStringLiteral("GruppenLoeschFrage"),
         [](QWidget* w) {
             // All are marked first, so that a No that failed to stop the deletion would show in
             // the count.
             static_cast<TGruppenLoeschFrage*>(w)->findChild<QPushButton*>(QStringLiteral("MarkAlle"))->click();
             w->findChild<QPushButton*>(QStringLiteral("ButtonNein"))->click();
         }},
    });
    Trigger("BearbeitenGruppelschen");
    EXPECT_EQ(CountAllPersons(), persons);
    EXPECT_EQ(PersonSelection, nullptr);
}

// The list before unused places or sources go: its parts by their names,
// the entries sorted, their count in words, in both languages.
// The criteria dialog shows the stored word: the first criterion of it in
// the marking's order, "Auswahl umkehren" as the opposite of the keep bit
// and off the hand choice, the depth only with the relatives; OK stores
// what it shows.
TEST_F(GroupWindows, TheCriteriaDialogShowsAndStoresTheCriteriaWord)
{
    // Rows give the stored word and depth, what the dialog shows, and the word written on OK. Of
    // several criteria the first in order wins: everybody with search words becomes everybody,
    // glKeep retained. A word without glKeep ticks the invert box, so search words plus two
    // ancestor bits show it ticked and are written back as glSearchWords. 0 holds no criterion and
    // falls back to the relatives, inverted, with the depth enabled.
    const struct {
        int stored;
        int depth;
        const char* checked;
        bool invert;
        bool invertEnabled;
        bool depthEnabled;
        int written;
    } cases[] = {
        {glSearchWords | glKeep, 4, "CheckGLSB", false, true, false, glSearchWords | glKeep},
        {glSearchWords | glDirectAncestors | glCompleteAncestors, 7, "CheckGLSB", true, true, false, glSearchWords},
        {glEverybody | glSearchWords | glKeep, 4, "CheckGLAlle", false, false, false, glEverybody | glKeep},
        {glLiving | glDirectAncestors, 2, "CheckGLLebende", true, true, false, glLiving},
        {glDirectAncestors | glDirectDescendants | glCompleteAncestors | glKeep, 4, "CheckGLAL", false, true, false,
         glDirectAncestors | glKeep},
        {glCompleteAncestors | glCompleteDescendants, 4, "CheckGLALalle", true, true, false, glCompleteAncestors},
        {glCompleteDescendants | glKeep, 4, "CheckGLSLalle", false, true, false, glCompleteDescendants | glKeep},
        {0, 0, "CheckGLVw", true, true, true, glRelatives},
        {glRelatives | glKeep, 999, "CheckGLVw", false, true, true, glRelatives | glKeep},
    };
    // Answers the question for search words with a cancel, so the rows with that criterion need no
    // further window; the criteria word must be stored all the same.
    GLoeschenForm().AskSearchWords = [] { return false; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIniInteger(QStringLiteral("Allgemein"), QStringLiteral("GLFlag"), c.stored);
        WriteIniInteger(QStringLiteral("Allgemein"), QStringLiteral("GLSuchtiefe"), c.depth);
        ModalScript script({{QStringLiteral("GLoeschenForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGLoeschenForm*>(w);
                                 // All checked radio buttons are collected, so two at once would
                                 // fail as well as none.
                                 QStringList checked;
                                 for (QRadioButton* radio : form->findChildren<QRadioButton*>())
                                     if (radio->isChecked())
                                         checked << radio->objectName();
                                 EXPECT_EQ(checked, QStringList{QString::fromLatin1(c.checked)});
                                 auto* invert = form->findChild<QCheckBox*>(QStringLiteral("CheckInvert"));
                                 EXPECT_EQ(invert->isChecked(), c.invert);
                                 EXPECT_EQ(invert->isEnabled(), c.invertEnabled);
                                 auto* depth = form->findChild<QSpinBox*>(QStringLiteral("GLVwSuchtiefe"));
                                 EXPECT_EQ(depth->value(), c.depth);
                                 EXPECT_EQ(depth->isEnabled(), c.depthEnabled);
                                 // The keyboard stands on OK, so Return accepts the criteria as
                                 // shown.
                                 ASSERT_NE(form->focusWidget(), nullptr);
                                 EXPECT_EQ(form->focusWidget()->objectName(), QStringLiteral("OK"));
                                 form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        GLoeschenForm().MarkPersonGroup(QStringLiteral("title"));
        EXPECT_EQ(ReadIniInteger(QStringLiteral("Allgemein"), QStringLiteral("GLFlag"), -1), c.written);
        // The depth is kept even in rows where its box is disabled: 7 stays 7 under the search
        // words.
        EXPECT_EQ(ReadIniInteger(QStringLiteral("Allgemein"), QStringLiteral("GLSuchtiefe"), -1), c.depth);
    }
    // TearDown clears AskStartPerson but not this callback, so the test does it itself.
    GLoeschenForm().AskSearchWords = nullptr;
}

// A search without words and a start person confirmed without a person say
// so and choose nothing; a cancelled choice says nothing.
TEST_F(GroupWindows, AGroupWithoutSearchWordsOrStartPersonChoosesNobody)
{
    const struct {
        int criterion;
        bool confirmed;
        QStringList keys;
    } cases[] = {
        {glSearchWords, true, {QStringLiteral("NoSearchItems")}},
        {glSearchWords, false, {}},
        {glRelatives, true, {QStringLiteral("PersonDoesNotExist")}},
        {glCompleteDescendants, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criterion);
        AllData->SearchWords.Clear();
        // Somebody is selected beforehand, so the count of 0 at the end shows that the old
        // selection was dropped and not merely that nothing was added.
        AppendToPersonSelection(nullptr, Person("@I2@"));
        GLoeschenForm().AskSearchWords = [&] { return c.confirmed; };
        // Null with confirmed true means OK without a person and brings the message; null with
        // false is a cancel and stays silent. This replaces the fixture's callback until TearDown.
        GLoeschenForm().AskStartPerson = [&](const QString&, const QString&, bool& confirmed) -> TPerson* {
            confirmed = c.confirmed;
            return nullptr;
        };
        TestUi().Reset();
        ModalScript script({{QStringLiteral("GLoeschenForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGLoeschenForm*>(w);
                                 form->Criterion(c.criterion)->setChecked(true);
                                 form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        EXPECT_FALSE(GLoeschenForm().MarkPersonGroup(QStringLiteral("title")));
        EXPECT_EQ(TestUi().Keys(), c.keys);
        EXPECT_EQ(CountPersonSelection(), 0);
    }
    GLoeschenForm().AskSearchWords = nullptr;
}

TEST_F(GroupWindows, TheDeletionListNamesItsEntriesAndTheirCount)
{
    const struct {
        const char* language;
        QStringList names;
        const char* count;
        const char* yes;
    } cases[] = {
        {"English", {"Olden"}, "1 entry", "Yes"},
        {"English", {"Wedel", "Aachen", "Olden"}, "3 entries", "Yes"},
        {"German", {"Olden"}, "1 Eintrag", "Ja"},
        {"German", {"Wedel", "Aachen", "Olden"}, "3 Einträge", "Ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.count);
        ShippedLanguage shipped(QString::fromLatin1(c.language));
        // The dialog has both a parent and this pointer. It is destroyed at the end of the pass,
        // before m_form, and a destroyed QObject leaves its parent's list of children, so it is
        // not deleted twice.
        std::unique_ptr<QDialog> dialog(MakeDelListForm(QStringLiteral("Remove"), c.names, m_form.get()));
        const auto* list = dialog->findChild<QListWidget*>(QStringLiteral("_List"));
        ASSERT_NE(list, nullptr);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        // Wedel, Aachen, Olden must appear as Aachen, Olden, Wedel.
        QStringList sorted = c.names;
        sorted.sort();
        EXPECT_EQ(shown, sorted);
        const auto* entries = dialog->findChild<QLabel*>(QStringLiteral("_Entries"));
        ASSERT_NE(entries, nullptr);
        EXPECT_EQ(entries->text(), QString::fromUtf8(c.count));
        EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("HeaderLabel")), nullptr);
        ASSERT_NE(dialog->findChild<QPushButton*>(QStringLiteral("ButtonYes")), nullptr);
        // The ampersand marks the shortcut letter and is taken out before the texts are compared.
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("ButtonYes"))->text().remove(u'&'), QString::fromUtf8(c.yes));
        // With No as the default button a hasty Return removes nothing.
        EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("ButtonNo"))->isDefault());
        // Shown before the texts are measured, because showing is what makes the layout give the
        // labels their sizes.
        dialog->show();
        EXPECT_EQ(ClippedTexts(dialog.get()), QStringList());
        if (c.names.size() > 1)
            SaveScreenshot(dialog.get(), QStringLiteral("deletion-list") + (c.language[0] == 'E' ? u"-en"_qs : u"-de"_qs));
    }
}

TEST_F(GroupWindows, IslandsAreListedAndOneIsDeleted)
{
    const struct {
        const char* language;
        const char* fourPersons;
    } cases[] = {{"English", "4 persons"}, {"German", "4 Personen"}};
    // One island of one person goes in each pass, so the second language starts with one person
    // and one island less.
    int persons = CountAllPersons();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        TranslateForm(&InselnForm());
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("DeleteThisIsle"), IDOK);
        ModalScript script({{QStringLiteral("InselnForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TInselnForm*>(w);
                                 // Taken while the list is still whole; the row numbers after the
                                 // deletion are worked out from it.
                                 const int islands = form->IslandList()->count();
                                 EXPECT_EQ(form->IsleCount()->text(), QString::number(islands));
                                 // The largest first: the family of four.
                                 EXPECT_EQ(form->IslandList()->item(0)->text(), QString::fromUtf8(c.fourPersons));
                                 EXPECT_EQ(form->PersonsTree()->topLevelItemCount(), 4);
                                 SaveScreenshot(form, Shot(c.language, "islands"));
                                 EXPECT_EQ(ClippedTexts(form), QStringList());
                                 // The last island (one person) goes; the one before is shown.
                                 form->IslandList()->setCurrentRow(islands - 1);
                                 EXPECT_EQ(form->PersonsTree()->topLevelItemCount(), 1);
                                 form->DelGroupClick();
                                 EXPECT_EQ(form->IslandList()->count(), islands - 1);
                                 // With 6 islands the last row is 5. Once it is deleted 5 islands
                                 // remain, and row 4, the new last one, is current.
                                 EXPECT_EQ(form->IslandList()->currentRow(), islands - 2);
                                 EXPECT_EQ(form->PersonsTree()->topLevelItemCount(), 1);
                                 form->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                             }}});
        Trigger("InselnZeigen");
        EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("DeleteThisIsle")));
        EXPECT_EQ(CountAllPersons(), --persons);
    }
}

// An island goes to the watch list once: the second time adds nobody and
// leaves the data unmodified.  A person clicked in the island opens in the
// editor; with the closed group its island's persons are the selection,
// standing at the chosen one, else the selection is empty.
TEST_F(GroupWindows, AnIslandJoinsTheWatchListOnceAndAChosenPersonOpensInIt)
{
    // The flag sets the closed-group box and the list is the selection expected afterwards; both
    // rows work on the same island of four.
    const struct {
        bool closed;
        QList<const char*> selection;
    } cases[] = {{true, {"@I1@", "@I2@", "@I3@", "@I4@"}}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed);
        // Emptied for each row, or the second row's first click would already find the four on the
        // list.
        WatchList.clear();
        ClearDataModified();
        TestUi().Reset();
        TPerson* edited = nullptr;
        // Takes the editor's place and notes which person it was asked to open.
        MainCommandDialogs().OpenPersonEditor = [&](TPerson* p, bool) { edited = p; };
        ModalScript script({{QStringLiteral("InselnForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TInselnForm*>(w);
                                 auto* add = form->findChild<QPushButton*>(QStringLiteral("AddMerkliste"));
                                 add->click();
                                 EXPECT_TRUE(DataModified);
                                 // Cleared between the two clicks, so the second one is judged on
                                 // its own.
                                 ClearDataModified();
                                 add->click();
                                 EXPECT_FALSE(DataModified);
                                 form->findChild<QCheckBox*>(QStringLiteral("GeschlosseneGruppe"))->setChecked(c.closed);
                                 QTreeWidget* tree = form->PersonsTree();
                                 // Emits the tree's signal directly, which runs the connected
                                 // handler as a mouse click would. The row is found by the start
                                 // of its text, as more may follow the name.
                                 for (int i = 0; i < tree->topLevelItemCount(); ++i)
                                     if (tree->topLevelItem(i)->text(0).startsWith(GetPersonListName(Person("@I3@"))))
                                         tree->itemClicked(tree->topLevelItem(i), 0);
                             }}});
        Trigger("InselnZeigen");
        // Key and text are joined, so the number in the message is checked too: 4 added by the
        // first click, 0 by the second.
        QStringList texts;
        for (const UiMessage& m : TestUi().messages)
            texts << m.key + u'=' + m.text;
        EXPECT_EQ(texts, (QStringList{
                             QStringLiteral("XPersonsAddedToWatchlist=") +
                                 TranslateKeyCount(QStringLiteral("XPersonsAddedToWatchlist"), 4),
                             QStringLiteral("XPersonsAddedToWatchlist=") +
                                 TranslateKeyCount(QStringLiteral("XPersonsAddedToWatchlist"), 0)}));
        EXPECT_EQ(WatchList, (QList<TPerson*>{Person("@I1@"), Person("@I2@"), Person("@I3@"), Person("@I4@")}));
        EXPECT_EQ(edited, Person("@I3@"));
        EXPECT_EQ(CurrentPerson, Person("@I3@"));
        EXPECT_EQ(Options().InselnGeschlosseneSuchgruppe, c.closed);
        QList<TPerson*> expected;
        for (const char* id : c.selection)
            expected << Person(id);
        QList<TPerson*> selected;
        // PersonSelection points at the chosen node, which may lie in the middle, so the list is
        // read from its head after walking back along Prev. An empty selection leaves first null
        // and the loop below does nothing.
        TSelectionNode* first = PersonSelection;
        while (first && first->Prev)
            first = first->Prev;
        for (TSelectionNode* n = first; n; n = n->Next)
            selected << n->Person;
        EXPECT_EQ(selected, expected);
        if (c.closed) {
            // I3 was clicked, so the pointer has to stand on the third of the four and not on the
            // head.
            EXPECT_EQ(PersonSelection ? PersonSelection->Person : nullptr, Person("@I3@"));
        }
    }
}

TEST_F(GroupWindows, CommonAncestorOfTwoSiblingsIsTheirFather)
{
    // The family's persons name it too, as the repair would leave them.
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    Person("@I4@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    const struct {
        const char* language;
        const char* chart;
    } cases[] = {{"English", "Chart..."}, {"German", "Tafel..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        TranslateForm(&GVAuswahlForm());
        TranslateForm(&GemVorfahrForm());
        ModalScript script({
            {QStringLiteral("GVAuswahlForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGVAuswahlForm*>(w);
                 // Typed in another letter case.
                 form->Person1()->setFocus();
                 form->Person1()->setText(GetPersonListName(Person("@I3@")).toUpper());
                 form->Person2()->setText(GetPersonListName(Person("@I4@")));
                 SaveScreenshot(form, Shot(c.language, "two-persons"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->OKClick();
             }},
            {QStringLiteral("GemVorfahrForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TGemVorfahrForm*>(w);
                 EXPECT_EQ(form->AncestorBox()->text(), GetPersonListName(Person("@I2@")));
                 // Boxes 0 to 7 belong to the first person's line and 8 to 15 to the second's.
                 // Each line here is one person long, so 0 and 8 are filled and 1 is empty.
                 EXPECT_EQ(form->LineBoxPerson(0), Person("@I3@"));
                 EXPECT_EQ(form->LineBoxPerson(8), Person("@I4@"));
                 EXPECT_EQ(form->LineBoxPerson(1), nullptr);
                 EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Tafel"))->text(), QString::fromUtf8(c.chart));
                 SaveScreenshot(form, Shot(c.language, "common-ancestor"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 // A click on a box makes its person the current one.
                 form->LineBox(8)->click();
             }},
        });
        Trigger("AnzeigenGemeinsamerVorfahr");
        EXPECT_EQ(CurrentPerson, Person("@I4@"));
        // The confirmed pair is kept in the order typed; later calls of the choice use it as their
        // proposal.
        EXPECT_EQ(RememberedPerson1(), Person("@I3@"));
        EXPECT_EQ(RememberedPerson2(), Person("@I4@"));
    }
}

// A line of eight persons fills its eight boxes; one of nine shows the
// three below the ancestor, one box for the two generations between, and
// the last four, the person it leads to at the bottom.
TEST_F(GroupWindows, ALongLineOfTheCommonAncestorShowsItsMiddleInOneBox)
{
    const ShippedLanguage german(QStringLiteral("German"));
    // The lines are put together by hand and repeat I1 to I4. They go straight into Fill(), so no
    // real kinship of nine generations is needed.
    QList<TPerson*> nine;
    for (int i = 0; i < 9; ++i)
        nine << Person(qPrintable(QStringLiteral("@I%1@").arg(1 + i % 4)));
    TCommonAncestry ancestry;
    ancestry.Ancestor = Person("@I2@");
    // Eight entries are the most that fit without a gap; the second line has one more.
    ancestry.Line1 = nine.mid(0, 8);
    ancestry.Line2 = nine;
    TGemVorfahrForm& form = GemVorfahrForm();
    form.Fill(nine.front(), nine.back(), ancestry);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(form.LineBoxPerson(j), nine[j]) << j;
        EXPECT_FALSE(form.LineBox(j)->text().startsWith(u"...")) << j;
    }
    // Index into nine for each box of the second line, with -1 for the box that covers several
    // persons. Boxes 8 to 10 take entries 0 to 2, boxes 12 to 15 take 5 to 8, and box 11 covers
    // entries 3 and 4.
    const int right[8] = {0, 1, 2, -1, 5, 6, 7, 8};
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(form.LineBoxPerson(8 + j), right[j] < 0 ? nullptr : nine[right[j]]) << j;
    // Box 11 is 8 + 3. Its number is the 9 persons less the 3 above and the 4 below.
    EXPECT_EQ(form.LineBox(11)->text(), QStringLiteral("... (2 Generationen)"));
}

// The boxes take the navigator's colours as the settings keep them: black
// is a colour of its own, not the default.
TEST_F(GroupWindows, CommonAncestorBoxesTakeTheNavigatorsColoursAsKept)
{
    TOptions& o = Options();
    // Kept so they can be put back at the end, since Options() is shared with later tests.
    const int male = o.NavigatorMaleColor, female = o.NavigatorFemaleColor, unknown = o.NavigatorUnknownColor;
    o.NavigatorMaleColor = 0;
    o.NavigatorFemaleColor = 0x0000FF;  // red, stored as 0x00BBGGRR
    o.NavigatorUnknownColor = 0;
    TCommonAncestry ancestry;
    ancestry.Ancestor = Person("@I2@");
    // A line of four fills boxes 0 to 3; boxes 4 to 7 stay empty and must take the colour for
    // unknown.
    for (int i = 1; i <= 4; ++i)
        ancestry.Line1 << Person(qPrintable(QStringLiteral("@I%1@").arg(i)));
    TGemVorfahrForm& form = GemVorfahrForm();
    form.Fill(ancestry.Line1.front(), ancestry.Line1.back(), ancestry);
    for (int j = 0; j < 8; ++j) {
        const TPerson* p = form.LineBoxPerson(j);
        // Sex 2 is female. The stored 0x0000FF has red in its low byte, so the style sheet reads
        // #ff0000; other persons and empty boxes read #000000.
        const char* expected = p && p->GetSex() == 2 ? "#ff0000" : "#000000";
        EXPECT_TRUE(form.LineBox(j)->styleSheet().contains(QLatin1String(expected)))
            << j << qPrintable(form.LineBox(j)->styleSheet());
    }
    o.NavigatorMaleColor = male;
    o.NavigatorFemaleColor = female;
    o.NavigatorUnknownColor = unknown;
}

TEST_F(GroupWindows, UnknownNamesKeepTheChoiceOpenAndStrangersHaveNoAncestor)
{
    TestUi().Reset();
    ModalScript script({
        {QStringLiteral("GVAuswahlForm"),
         [this](QWidget* w) {
             auto* form = static_cast<TGVAuswahlForm*>(w);
             form->Person1()->setFocus();
             // Three tries in one window: a name nobody has, an empty box, then two persons
             // without a common ancestor. The first two must leave the window open for the next.
             form->Person1()->setText(QStringLiteral("Nobody, Nemo"));
             form->OKClick();
             EXPECT_TRUE(form->isVisible());
             form->Person1()->setText(QString());
             form->OKClick();
             form->Person1()->setText(GetPersonListName(Person("@I3@")));
             form->Person2()->setText(GetPersonListName(Person("@I9@")));
             form->OKClick();
         }},
    });
    Trigger("AnzeigenGemeinsamerVorfahr");
    // An unknown name and an empty box have messages of their own, which come in the order of the
    // tries.
    EXPECT_EQ(TestUi().Keys(),
              (QStringList{QStringLiteral("FirstPersonUnknown"), QStringLiteral("FirstPersonNotEntered"),
                           QStringLiteral("NoCommonAncestor")}));
}

// The two-person charts ask for both persons in the same choice; the
// first typed there is the chart's first person.
TEST_F(GroupWindows, TwoPersonChartsAskForBothPersons)
{
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    Person("@I4@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    // The int conversions give the braces a single element type.
    for (int page : {int(cpCommonAncestor), int(cpRelationship)}) {
        SCOPED_TRACE(page);
        int asked = 0;
        ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGVAuswahlForm*>(w);
                                 ++asked;
                                 form->Person1()->setText(GetPersonListName(Person("@I3@")));
                                 form->Person2()->setText(GetPersonListName(Person("@I4@")));
                                 form->OKClick();
                             }}});
        // I5 is handed in as the chart's person, yet the window must still ask for the pair, and
        // just once for a chart.
        ASSERT_TRUE(ShowChart(page, Person("@I5@"), true));
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(LastChart());
    }
}

// Return in the choice of two persons presses OK wherever the keyboard is:
// in a box, on a "..." button, and in the list of names a box offers while
// typing (there it takes the name and goes on: to the other box while that
// is empty, else OK); for the common ancestor and the relationship line alike.
TEST_F(GroupWindows, ReturnPressesOkInTheChoiceOfTwoPersons)
{
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    Person("@I4@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    const QString second = GetPersonListName(Person("@I4@"));
    // The first four rows press Return with both names complete, from a box or from a "..."
    // button. The last two type the second name and take it from the offered list.
    const struct {
        int page;
        const char* focus;  // where the keyboard is when Return comes
        bool typed;         // the second name typed, taken from the list
    } cases[] = {{cpCommonAncestor, "LEPerson2", false}, {cpRelationship, "LEPerson1", false},
                 {cpCommonAncestor, "Button1", false},   {cpRelationship, "Button2", false},
                 {cpCommonAncestor, "LEPerson2", true},  {cpRelationship, "LEPerson2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.typed ? " typed " : " ") + std::to_string(c.page));
        bool answered = false;
        ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGVAuswahlForm*>(w);
                                 form->Person1()->setText(GetPersonListName(Person("@I3@")));
                                 // The second box starts empty, so in the typed rows the name
                                 // taken from the list is what completes the pair.
                                 form->Person2()->clear();
                                 QWidget* at = form->findChild<QWidget*>(QString::fromLatin1(c.focus));
                                 ASSERT_NE(at, nullptr);
                                 // The window is activated as well, because a widget has the
                                 // keyboard focus only within the active window.
                                 at->activateWindow();
                                 at->setFocus();
                                 if (c.typed) {
                                     // Two letters are left off, so the box can end up with the
                                     // full name only if the list supplied it.
                                     const QString typed = second.left(second.size() - 2);
                                     QTest::keyClicks(form->Person2(), typed);
                                     // The list follows the keys through the event loop: take the
                                     // name's row only once the list is filtered for all of them.
                                     QAbstractItemView* names = form->Person2()->completer()->popup();
                                     int row = -1;
                                     // Polls until the list has caught up. A row that does not
                                     // begin with the typed text belongs to an older filter and
                                     // means wait. row is reset on each try, so no index from an
                                     // earlier list survives. The popup must also be visible,
                                     // because Return goes to it.
                                     ASSERT_TRUE(WaitFor([&] {
                                         row = -1;
                                         const QAbstractItemModel* m = names->model();
                                         for (int r = 0; r < m->rowCount(); ++r) {
                                             const QString name = m->index(r, 0).data().toString();
                                             if (!name.startsWith(typed, Qt::CaseInsensitive))
                                                 return false;
                                             if (name == second)
                                                 row = r;
                                         }
                                         return names->isVisible() && row >= 0;
                                     }));
                                     names->setCurrentIndex(names->model()->index(row, 0));
                                     // Sent to the list and not to the box. As the first box is
                                     // already filled, this one key has to take the name and press
                                     // OK.
                                     QTest::keyClick(names, Qt::Key_Return);
                                 } else {
                                     form->Person2()->setText(second);
                                     // Sent to the widget given the focus, which in two rows is a
                                     // "..." button: there Return must press OK and not open what
                                     // the button stands for.
                                     QTest::keyClick(at, Qt::Key_Return);
                                 }
                                 // A failed ASSERT inside the step leaves just the lambda, not the
                                 // test, so this flag tells whether the step ran to its end.
                                 answered = true;
                                 // A dialog Return failed to accept, or one it opened
                                 // instead, is closed by the script at its deadline.
                             }}});
        ShowChart(c.page, Person("@I5@"), true);
        EXPECT_TRUE(answered);
        // The shared form still holds its result after closing; Accepted means that Return really
        // pressed OK.
        EXPECT_EQ(GVAuswahlForm().result(), QDialog::Accepted);
        if (c.typed)
            EXPECT_EQ(GVAuswahlForm().Person2()->text(), second);
    }
}

// The merge list's pair by hand: the same choice, without proposals.
TEST_F(GroupWindows, TheMergeListAsksWithoutProposals)
{
    // A current person is set so that a proposal, were one made, would show up in a box.
    CurrentPerson = Person("@I5@");
    ModalScript script({{QStringLiteral("GVAuswahlForm"), [this](QWidget* w) {
                             auto* form = static_cast<TGVAuswahlForm*>(w);
                             EXPECT_TRUE(form->Person1()->text().isEmpty());
                             EXPECT_TRUE(form->Person2()->text().isEmpty());
                             form->Person1()->setText(GetPersonListName(Person("@I7@")));
                             form->Person2()->setText(GetPersonListName(Person("@I8@")));
                             form->OKClick();
                         }}});
    TPerson* first = nullptr;
    TPerson* second = nullptr;
    // Both persons come back through reference parameters and are null before the call, so the
    // checks below see what it stored.
    ASSERT_TRUE(TVerschmelzlisteForm::AskTwoPersons(QStringLiteral("pair"), first, second));
    EXPECT_EQ(first, Person("@I7@"));
    EXPECT_EQ(second, Person("@I8@"));
}

// The choice of two persons proposes the current person and the start
// person, or the pair confirmed last, and puts the keyboard where the next
// name is wanted; without proposals both boxes start empty.
TEST_F(GroupWindows, TheChoiceOfTwoPersonsProposesAndFocusesWhereANameIsMissing)
{
    StartPerson = Person("@I1@");
    // With I1 as both current and start person the second box stays empty and the keyboard waits
    // there. I5 with start person I1 fills both, so OK has the focus. A remembered pair goes
    // before the current person I6. The last row has a remembered pair too, but without proposals
    // both boxes stay empty.
    const struct {
        const char* current;
        const char* remembered1;
        const char* remembered2;
        bool preset;
        const char* box1;
        const char* box2;
        const char* focus;
    } cases[] = {
        {"@I1@", nullptr, nullptr, true, "@I1@", nullptr, "LEPerson2"},
        {"@I5@", nullptr, nullptr, true, "@I5@", "@I1@", "OK"},
        {"@I6@", "@I3@", "@I4@", true, "@I3@", "@I4@", "OK"},
        {"@I5@", "@I3@", "@I4@", false, nullptr, nullptr, "LEPerson1"},
    };
    // A null id stands for an empty box.
    auto name = [](const char* id) { return id ? GetPersonListName(Person(id)) : QString(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + (c.remembered1 ? " remembered" : "") + (c.preset ? "" : " no proposals"));
        CurrentPerson = Person(c.current);
        // The accessor returns a reference, so the test can set or clear the remembered pair.
        RememberedPerson1() = c.remembered1 ? Person(c.remembered1) : nullptr;
        RememberedPerson2() = c.remembered2 ? Person(c.remembered2) : nullptr;
        ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGVAuswahlForm*>(w);
                                 EXPECT_EQ(form->Person1()->text(), name(c.box1));
                                 EXPECT_EQ(form->Person2()->text(), name(c.box2));
                                 ASSERT_NE(form->focusWidget(), nullptr);
                                 EXPECT_EQ(form->focusWidget()->objectName(), QString::fromLatin1(c.focus));
                                 // Whatever is missing is filled in, so that OK has two names to
                                 // accept: I9 in the second box, I8 in the first.
                                 if (form->Person2()->text().isEmpty())
                                     form->Person2()->setText(name("@I9@"));
                                 if (form->Person1()->text().isEmpty())
                                     form->Person1()->setText(name("@I8@"));
                                 form->OKClick();
                             }}});
        ASSERT_EQ(GVAuswahlForm().AskTwoPersons(QStringLiteral("pair"), 461, c.preset), QDialog::Accepted);
        // A proposed box must give back the person proposed, a filled one I8 or I9.
        EXPECT_EQ(GVAuswahlForm().ChosenPerson1, Person(c.box1 ? c.box1 : "@I8@"));
        EXPECT_EQ(GVAuswahlForm().ChosenPerson2, Person(c.box2 ? c.box2 : "@I9@"));
    }
    // The next call proposes the pair confirmed last, whoever is current now.
    CurrentPerson = Person("@I12@");
    // I8 and I9 were confirmed in the last row and have replaced the pair I3 and I4 set there.
    ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                             auto* form = static_cast<TGVAuswahlForm*>(w);
                             EXPECT_EQ(form->Person1()->text(), name("@I8@"));
                             EXPECT_EQ(form->Person2()->text(), name("@I9@"));
                             form->reject();
                         }}});
    EXPECT_EQ(GVAuswahlForm().AskTwoPersons(QStringLiteral("pair"), 461, true), QDialog::Rejected);
}

// Of two persons with one list name, the typed name takes the first in the
// person list; the one picked with "..." stays chosen until its box is
// edited.
TEST_F(GroupWindows, APickedPersonOfAnEqualNameStaysChosenUntilItsBoxIsEdited)
{
    // Gives I8 the same list name as I7, which the ASSERT below makes sure of.
    Person("@I8@")->SetGivenNames(QStringLiteral("Greta"));
    TPerson* first = nullptr;
    // The order of the list is not assumed: whichever of the two comes first is looked up, and the
    // other is the one a typed name would not reach.
    for (TPerson* p = FirstPerson(PersonListAnchor); p && !first; p = p->GetNext())
        if (p == Person("@I7@") || p == Person("@I8@"))
            first = p;
    ASSERT_NE(first, nullptr);
    TPerson* other = first == Person("@I7@") ? Person("@I8@") : Person("@I7@");
    ASSERT_EQ(GetPersonListName(first), GetPersonListName(other));
    // Both boxes are tried. A pick alone must return the second of the two persons; the same pick
    // followed by typing falls back to the first.
    const struct {
        int which;
        bool edited;  // the box's text typed again after the pick
        TPerson* expected;
    } cases[] = {{1, false, other}, {2, false, other}, {2, true, first}, {1, true, first}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.which) + (c.edited ? " edited" : ""));
        // Replaces the window behind the "..." button and picks the person whom a typed name would
        // miss.
        GVAuswahlForm().PickPerson = [&](const QString&, const QString&) { return other; };
        ModalScript script({{QStringLiteral("GVAuswahlForm"), [&](QWidget* w) {
                                 auto* form = static_cast<TGVAuswahlForm*>(w);
                                 QLineEdit* box = c.which == 1 ? form->Person1() : form->Person2();
                                 // Both boxes start with other names, so the pick has to replace
                                 // one text while the other stays valid.
                                 form->Person1()->setText(GetPersonListName(Person("@I3@")));
                                 form->Person2()->setText(GetPersonListName(Person("@I4@")));
                                 // The names run crosswise: Button2 fills the first box and
                                 // Button1 the second.
                                 form->findChild<QPushButton*>(QString::fromLatin1(c.which == 1 ? "Button2" : "Button1"))->click();
                                 EXPECT_EQ(box->text(), GetPersonListName(other));
                                 if (c.edited) {
                                     box->setFocus();
                                     box->selectAll();
                                     // The text ends up letter for letter the same, so it is the
                                     // editing and not a changed name that drops the pick.
                                     QTest::keyClicks(box, GetPersonListName(other));
                                 }
                                 form->OKClick();
                             }}});
        ASSERT_EQ(GVAuswahlForm().AskTwoPersons(QStringLiteral("pair"), 429, false), QDialog::Accepted);
        // The two cannot be told apart by name, so the pointers are compared.
        EXPECT_EQ(c.which == 1 ? GVAuswahlForm().ChosenPerson1 : GVAuswahlForm().ChosenPerson2, c.expected);
    }
    // The callback refers to a local variable of this test, while the form lives on.
    GVAuswahlForm().PickPerson = nullptr;
}

}  // namespace
}  // namespace wzk::test
