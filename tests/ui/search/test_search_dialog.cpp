// The search and replace dialog with its hit list, driven through the
// user's clicks: a search that opens the editor at the line of its first
// hit, the hit list, a replace that changes the data and drops the
// navigator's cached texts, the identifier page; and the watch list's add
// button with the multiple choice.

#include "../ModalScript.h"
#include "../PersonEditorFixture.h"
#include "ClickButton.h"
#include "Screenshots.h"

#include "services/Language.h"
#include "core/NaviCache.h"
#include "core/PersonNames.h"
#include "search/WordSearch.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/main/MerklisteForm.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/SearchForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace wzk::test {
namespace {

// Runs the search dialog the way a user does: a test queues steps in a ModalScript and calls
// RunSearch, and the steps click through the modal windows while that call is still busy. A hit
// goes to a hook that writes the person, node and page into edited, editedNode and editedPage,
// which the test reads once RunSearch is back. Options, AllData, the hooks and TestUi are global,
// so tests set the options they depend on and reset edited and the messages between searches.
// StartPagesOfHits opens no window and calls the page choice directly.
class SearchDialog : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        PersonEditorFormTest::SetUp();
        InstallWordSearch();
        TOptions& o = Options();
        // All six kinds of data are switched on, so a result does not hang on what the global
        // options held before the test.
        o.SearchName = o.SearchOccu = o.SearchDates = o.SearchPlaces = o.SearchSources = o.SearchNotes = true;
        // Takes the place of the editor window and just records the call. The lambda holds this
        // fixture's address, so TearDown has to remove it before the fixture is gone.
        OtherCommandWindows().OpenEditorAtRecord = [this](TPerson* p, TMyData* node, int page) {
            edited = p;
            editedNode = node;
            editedPage = page;
        };
    }
    void TearDown() override
    {
        // The hooks may hold lambdas that point into this fixture or at a form local to the
        // finished test; a later call through them would reach dead objects.
        OtherCommandWindows() = {};
        MainCommandDialogs() = {};
        ClearSearchWords();
        PersonEditorFormTest::TearDown();
    }
    // Types the text on the page and presses OK.
    static ModalScript::Step Search(const char* page, const char* edit, const QString& text, bool hitList,
                                    const char* shot = nullptr)
    {
        // The step runs later, inside RunSearch, when the parameters here no longer exist, hence
        // the capture by value. For page, edit and shot that copies the pointer alone, so pass
        // string literals or other text that outlives the script.
        return {QStringLiteral("SuchNachForm"), [=](QWidget* d) {
                    auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                    // The page comes to the front before typing, so that the field is visible when
                    // the key events arrive.
                    pages->setCurrentWidget(d->findChild<QWidget*>(QString::fromLatin1(page)));
                    auto* line = d->findChild<QLineEdit*>(QString::fromLatin1(edit));
                    // keyClicks adds to what the field already holds. One form serves several
                    // searches in a test, and leftover text would run together with the new word.
                    line->clear();
                    QTest::keyClicks(line, text);
                    d->findChild<QCheckBox*>(QStringLiteral("Suchliste"))->setChecked(hitList);
                    if (shot)
                        SaveScreenshot(d, QString::fromLatin1(shot));
                    // EXPECT and not ASSERT: an ASSERT would return from the step before the click
                    // on OK, and the modal dialog would stay open.
                    EXPECT_EQ(ClippedTexts(d), QStringList());
                    Click(d, "OK");
                }};
    }
    // Null means that no editor was opened. The hook writes here on a hit and nothing sets it back
    // by itself.
    TPerson* edited = nullptr;
    TMyData* editedNode = nullptr;
    int editedPage = -1;
};

TEST_F(SearchDialog, SearchOpensTheEditorAtTheFirstHit)
{
    TSuchNachForm form;
    Options().CompletePhrase = false;
    Options().MinOneTerm = true;
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        // Without this the German round could pass on the person found in the English one.
        edited = nullptr;
        {
            // The script has to exist before RunSearch, which does not return until a step has
            // closed the dialog. The std::string makes the language test compare the text and not
            // the pointers.
            ModalScript script({Search("SuchSeite", "Suchbegriff", QStringLiteral("Haberland"), false,
                                       lang == std::string("English") ? "search-dialog-English" : "search-dialog-German")});
            // The argument 1 starts an ordinary search; 0, used by the replace test, opens the
            // dialog on the replace page.
            form.RunSearch(1);
        }
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->GetSurname(), QStringLiteral("Haberland"));
        EXPECT_EQ(CurrentPerson, edited);
        // A name line opens the facts at the NAME line.
        ASSERT_NE(editedNode, nullptr);
        EXPECT_EQ(editedNode->GetTag(), QStringLiteral("NAME"));
        EXPECT_EQ(editedPage, 10);
        EXPECT_EQ(CountPersonSelection(), 0);
    }
    // Words are kept: the search words of the data.
    ASSERT_EQ(AllData->SearchWords.Count(), 1);
    // Both language rounds searched for Haberland, yet the list holds the word once: a repeated
    // search adds no duplicate.
    EXPECT_EQ(AllData->SearchWords.Get(0), QStringLiteral("Haberland"));
    // Nothing found: told so, no editor.
    edited = nullptr;
    // Keys() is compared as a whole list below, so messages from the earlier rounds must be gone.
    TestUi().Reset();
    {
        ModalScript script({Search("SuchSeite", "Suchbegriff", QStringLiteral("Niemandsland"), false)});
        form.RunSearch(1);
    }
    EXPECT_EQ(edited, nullptr);
    EXPECT_EQ(TestUi().Keys(), QStringList{"NoMatchFound"});
}

// OK on an empty field gives no search word: the user is asked for words
// and the dialog stays open for them; search again then opens the dialog
// instead of searching nothing.
TEST_F(SearchDialog, EmptySearchAsksForWordsAndSearchAgainOpensTheDialog)
{
    TSuchNachForm form;
    // InstallMainCommands changes this global table, so a copy is kept and put back at the end of
    // the test.
    const auto commands = MainFormHooks().Commands;
    // Sends the search command to the local form, so that search again below opens the same dialog
    // the script knows.
    MainCommandDialogs().RunSearchDialog = [&form] { form.RunSearch(1); };
    InstallMainCommands();
    struct Row {
        bool exact;
        const char* text;
    };
    // Four cases: phrase search and word search, with nothing typed and with three blanks. Blanks
    // alone must count as no search word in both modes.
    for (const Row& r : {Row{true, ""}, Row{true, "   "}, Row{false, ""}, Row{false, "   "}}) {
        Options().CompletePhrase = r.exact;
        Options().MinOneTerm = true;
        TestUi().Reset();
        edited = nullptr;
        // Set by the second step alone. If OK closed the dialog, that step would not find it and
        // the flag would stay false.
        bool stayedOpen = false;
        {
            ModalScript script({Search("SuchSeite", "Suchbegriff", QString::fromLatin1(r.text), false),
                                {QStringLiteral("SuchNachForm"), [&](QWidget* d) {
                                     // Three things must hold together: the dialog is still
                                     // visible, the request for words came exactly once, and the
                                     // focus is back in the search field, ready for typing.
                                     stayedOpen = d->isVisible() && TestUi().Keys() == QStringList{"NoSearchWords"}
                                                  && d->focusWidget() == d->findChild<QLineEdit*>(QStringLiteral("Suchbegriff"));
                                     Click(d, "Abbruch");
                                 }}});
            form.RunSearch(1);
        }
        EXPECT_TRUE(stayedOpen) << r.exact << '"' << r.text << '"';
        // Checked again after the dialog is closed: cancelling must not add a second message.
        EXPECT_EQ(TestUi().Keys(), QStringList{"NoSearchWords"}) << r.exact << '"' << r.text << '"';
        EXPECT_TRUE(AllData->SearchWords.IsEmpty());
        EXPECT_EQ(edited, nullptr);
    }
    // Search again (F3) asks for words with the dialog, and searches them.
    {
        ModalScript script({Search("SuchSeite", "Suchbegriff", QStringLiteral("Haberland"), false)});
        // Calls the command by its registered name, as the menu would. The four rows above left no
        // search words behind, which is why the command opens the dialog here.
        MainFormHooks().Commands.value(QStringLiteral("SuchenSuchenwiederholen"))();
    }
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetSurname(), QStringLiteral("Haberland"));
    MainFormHooks().Commands = commands;
}

TEST_F(SearchDialog, HitListFirst)
{
    TSuchNachForm form;
    Options().CompletePhrase = false;
    Options().MinOneTerm = true;
    QStringList hits;
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        edited = nullptr;
        {
            ModalScript script({Search("SuchSeite", "Suchbegriff", QStringLiteral("Oberholz"), true),
                                {QStringLiteral("SuchlisteForm"), [&](QWidget* d) {
                                     auto* list = d->findChild<QListWidget*>(QStringLiteral("LBPersonen"));
                                     hits.clear();
                                     // Keeps the part of a row before the first bracket, so "A, B
                                     // [x]" becomes "A, B". That makes it comparable with
                                     // GetPersonListName further down.
                                     for (int i = 0; i < list->count(); ++i)
                                         hits << list->item(i)->text().section(u'[', 0, 0).trimmed();
                                     EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("AllesErsetzen"))->isVisible());
                                     SaveScreenshot(d, QStringLiteral("search-hit-list-%1").arg(QString::fromLatin1(lang)));
                                     EXPECT_EQ(ClippedTexts(d), QStringList());
                                     // The last row is chosen because opening the first hit, as a
                                     // search without the list does, would not show that the
                                     // choice counts.
                                     list->setCurrentRow(list->count() - 1);
                                     Click(d, "OK");
                                 }}});
            form.RunSearch(1);
        }
        // Also guards hits.last() below, which must not be called on an empty list.
        ASSERT_FALSE(hits.isEmpty());
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(GetPersonListName(edited), hits.last());
    }
    // Closing the list goes nowhere.
    edited = nullptr;
    {
        ModalScript script({Search("SuchSeite", "Suchbegriff", QStringLiteral("Oberholz"), true),
                            {QStringLiteral("SuchlisteForm"), [&](QWidget* d) { Click(d, "Abbruch"); }}});
        form.RunSearch(1);
    }
    EXPECT_EQ(edited, nullptr);
}

// With the closed person group the hit chosen in the list is the current
// entry of the group the editor gets: it steps on and deletes from there.
TEST_F(SearchDialog, TheHitChosenIsTheCurrentEntryOfTheClosedGroup)
{
    TSuchNachForm form;
    Options().CompletePhrase = false;
    Options().MinOneTerm = true;
    Options().GeschlosseneSuchgruppe = true;
    TPerson* atEditor = nullptr;
    int groupSize = -1;
    // Replaces the fixture's hook for this test. The group exists only while the editor is open,
    // so its size and current entry have to be read inside the call; after RunSearch the count is
    // 0 again.
    OtherCommandWindows().OpenEditorAtRecord = [&](TPerson* p, TMyData*, int) {
        edited = p;
        // With no group atEditor stays null, and the comparison below fails instead of the test
        // crashing here.
        atEditor = PersonSelection ? PersonSelection->Person : nullptr;
        groupSize = CountPersonSelection();
    };
    int hits = 0;
    {
        ModalScript script({Search("SuchSeite", "Suchbegriff", QStringLiteral("Oberholz"), true),
                            {QStringLiteral("SuchlisteForm"), [&](QWidget* d) {
                                 auto* list = d->findChild<QListWidget*>(QStringLiteral("LBPersonen"));
                                 hits = list->count();
                                 list->setCurrentRow(list->count() - 1);
                                 Click(d, "OK");
                             }}});
        form.RunSearch(1);
    }
    // With a single hit the last row would also be the first, and the test would prove nothing
    // about the choice.
    ASSERT_GT(hits, 1);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(CurrentPerson, edited);
    EXPECT_EQ(atEditor, edited);
    EXPECT_EQ(groupSize, hits);
    EXPECT_EQ(CountPersonSelection(), 0);  // the group ends with the editor
    Options().GeschlosseneSuchgruppe = false;
}

TEST_F(SearchDialog, ReplaceChangesTheDataAndTheNavigatorsTexts)
{
    TSuchNachForm form;
    Options().CompletePhrase = true;
    TPerson* margarethe = ByGivenName("Margarethe");
    ASSERT_TRUE(margarethe);
    // A cached navigator text of the person is forgotten afterwards.
    TNaviSave shown;
    shown.NameText = QStringLiteral("Haberland, Margarethe");
    NaviCache().Store(margarethe, shown, NaviCache().Stamp());
    // Makes sure the entry really was in the cache; otherwise its absence after the replace would
    // mean nothing.
    ASSERT_NE(NaviCache().Find(margarethe), nullptr);
    // English is fixed because the message is compared word for word below.
    ShippedLanguage language{QStringLiteral("English")};
    {
        ModalScript script({{QStringLiteral("SuchNachForm"), [&](QWidget* d) {
                                 auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                                 EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("ErsetzSeite"));
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("Suchwoerter")), QStringLiteral("Haberland"));
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("Ersetzwoerter")), QStringLiteral("Habermann"));
                                 d->findChild<QCheckBox*>(QStringLiteral("Suchliste"))->setChecked(false);
                                 SaveScreenshot(d, QStringLiteral("search-replace-English"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 Click(d, "OK");
                             }}});
        form.RunSearch(0);
    }
    EXPECT_EQ(margarethe->GetSurname(), QStringLiteral("Habermann"));
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(edited, nullptr);  // a replace opens no editor
    ASSERT_FALSE(TestUi().messages.isEmpty());
    EXPECT_EQ(TestUi().messages.back().text, QStringLiteral("1 values were replaced."));
    const TNaviSave* cached = NaviCache().Find(margarethe);
    // Both outcomes are accepted: the entry is gone, or it is still there with its name text
    // emptied.
    EXPECT_TRUE(!cached || cached->NameText.isEmpty());
    // With the hit list the replace waits for its button.
    ModalScript script({{QStringLiteral("SuchNachForm"), [&](QWidget* d) {
                             auto* find = d->findChild<QLineEdit*>(QStringLiteral("Suchwoerter"));
                             auto* with = d->findChild<QLineEdit*>(QStringLiteral("Ersetzwoerter"));
                             // setText overwrites the words of the first replace, where keyClicks
                             // would add to them. The pair is swapped, so the surname returns to
                             // Haberland.
                             find->setText(QStringLiteral("Habermann"));
                             with->setText(QStringLiteral("Haberland"));
                             d->findChild<QCheckBox*>(QStringLiteral("Suchliste"))->setChecked(true);
                             Click(d, "OK");
                         }},
                        {QStringLiteral("SuchlisteForm"), [&](QWidget* d) {
                             auto* replace = d->findChild<QAbstractButton*>(QStringLiteral("AllesErsetzen"));
                             EXPECT_TRUE(replace->isVisible());
                             Click(d, "AllesErsetzen");
                             // The list stays open after replacing, but its button is disabled, so
                             // the same hits cannot be replaced twice.
                             EXPECT_FALSE(replace->isEnabled());
                             Click(d, "Abbruch");
                         }}});
    form.RunSearch(0);
    EXPECT_EQ(margarethe->GetSurname(), QStringLiteral("Haberland"));
}

TEST_F(SearchDialog, IdentifierPage)
{
    TSuchNachForm form;
    TPerson* johann = AllData->GetPerson(QStringLiteral("@I1@"));
    Options().KzOptions = 2;
    Options().NoAfterName2 = 3;
    // Holds for one run: the second RunSearch on this form, without setting it again, brings back
    // the ordinary dialog.
    form.IdentifierOnce = true;
    {
        ModalScript script({{QStringLiteral("SuchNachForm"), [&](QWidget* d) {
                                 auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                                 EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("KennzeichenSeite"));
                                 // The window is named after the command that opened it.
                                 EXPECT_EQ(d->windowTitle(), TranslateKey(QStringLiteral("SearchMarksCaption")));
                                 EXPECT_NE(d->windowTitle(), TranslateKey(QStringLiteral("Search")));
                                 EXPECT_FALSE(pages->isTabVisible(pages->indexOf(d->findChild<QWidget*>(QStringLiteral("ErsetzSeite")))));
                                 // The identifier is typed without its at signs: I1 finds the
                                 // person stored as @I1@.
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("KennzeichenText")), QStringLiteral("I1"));
                                 d->findChild<QCheckBox*>(QStringLiteral("Suchliste"))->setChecked(false);
                                 SaveScreenshot(d, QStringLiteral("search-identifier-English"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 Click(d, "OK");
                             }}});
        form.RunSearch(1);
    }
    EXPECT_EQ(edited, johann);
    // The next ordinary search shows the replace page again.
    ModalScript script({{QStringLiteral("SuchNachForm"), [&](QWidget* d) {
                             auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                             EXPECT_EQ(d->windowTitle(), TranslateKey(QStringLiteral("SearchAndReplace")));
                             EXPECT_TRUE(pages->isTabVisible(pages->indexOf(d->findChild<QWidget*>(QStringLiteral("ErsetzSeite")))));
                             Click(d, "Abbruch");
                         }}});
    form.RunSearch(1);
}

TEST_F(SearchDialog, StartPagesOfHits)
{
    TPerson* p = ByGivenName("Georg");
    ASSERT_TRUE(p && p->Data->FindChild(u"FAMC"));
    // Two notes are needed because the first and a later one open different pages, 6 and 10 in the
    // table below.
    p->Data->AddChildByPath(u"NOTE", QStringLiteral("eins"));
    p->Data->AddChildByPath(u"NOTE", QStringLiteral("zwei"));
    TMyData* note1 = p->GetFact(u"NOTE", 0);
    TMyData* note2 = p->GetFact(u"NOTE", 1);
    TMyData* birthDate = p->Data->FindChild(u"BIRT") ? p->Data->FindChild(u"BIRT")->FindChild(u"DATE") : nullptr;
    // The node found, the page expected for it, and the node the editor should then show, which
    // can differ from the one found.
    struct Row {
        TMyData* hit;
        int page;
        TMyData* shown;
    };
    const Row rows[] = {
        {nullptr, 0, nullptr},
        {note1, 6, note1},
        {note2, 10, note2},
        {p->Data->FindChild(u"FAMC"), 2, p->Data->FindChild(u"FAMC")},
        {p->Data->FindChild(u"FAMS"), 3, p->Data->FindChild(u"FAMS")},
        {birthDate, 10, birthDate ? birthDate->GetParent() : nullptr},
    };
    for (const Row& r : rows) {
        // A copy, because StartPageOfHit may change the node passed to it. A hit on the birth date
        // gives page 10 and turns the node into its parent, the BIRT line.
        TMyData* node = r.hit;
        EXPECT_EQ(StartPageOfHit(p, node), r.page);
        EXPECT_EQ(node, r.shown);
    }
}

TEST_F(SearchDialog, WatchListAddButtonChoosesSeveral)
{
    // Plays the part of the main window's chooser. Unless the persons come from the selection, the
    // checks are removed after Fill, so the result holds just what the user ticks; cancelling
    // gives an empty list.
    MainCommandDialogs().ChooseWatchListPersons = [](bool fromSelection) {
        TPersonenAuswahlForm2& form = PersonenAuswahlForm2();
        form.Fill();
        ClearPersonSelection();
        if (!fromSelection)
            form.UncheckAll();
        if (form.exec() != QDialog::Accepted)
            return QList<TPerson*>();
        return form.CheckedPersons();
    };
    WatchList.clear();
    TMerklisteForm watch;
    watch.FillTree();
    TPerson* georg = ByGivenName("Georg");
    ModalScript script({{QStringLiteral("PersonenAuswahlForm2"), [&](QWidget* d) {
                            auto* list = d->findChild<QListWidget*>(QStringLiteral("LBPersonen"));
                            EXPECT_EQ(list->count(), CountListedPersons(PersonListAnchor));
                            // Row texts can go on after the name, so the person is found by the
                            // start of the text.
                            for (int i = 0; i < list->count(); ++i)
                                if (list->item(i)->text().startsWith(GetPersonListName(georg)))
                                    list->item(i)->setCheckState(Qt::Checked);
                            Click(d, "OK");
                        }}});
    watch.AddButtonClick();
    EXPECT_EQ(WatchList, QList<TPerson*>{georg});
    // The tree was filled while the watch list was empty, so one entry shows that the button
    // refreshed the window as well as the list.
    EXPECT_EQ(watch.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(TestUi().Keys(), QStringList{"XPersonsAddedToWatchlist"});
    EXPECT_TRUE(DataModified);
}

}  // namespace
}  // namespace wzk::test
