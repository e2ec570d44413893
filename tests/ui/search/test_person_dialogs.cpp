// The person dialogs driven as a user drives them: choosing one person by
// typing, with proposals and with a new person; persons leaving while the
// dialog is open; choosing several; going to a person and opening the
// editor.  Each dialog is also pictured in English and German.

#include "../MainCommandsFixture.h"
#include "../ModalScript.h"
#include "../PersonEditorFixture.h"
#include "ClickButton.h"
#include "Screenshots.h"

#include "core/DeletePerson.h"
#include "core/PersonEditorState.h"
#include "core/RelativeLinks.h"
#include "dates/DateDisplay.h"
#include "services/Language.h"
#include "quality/PersonGroups.h"
#include "ui/editor/RelativeDialogs.h"
#include "ui/quality/GroupForms.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/GoToForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/PersonListModel.h"
#include "ui/search/SearchWiring.h"
#include "ui/widgets/LookupEdit.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace wzk::test {
namespace {

// Fixture for the tests that open the dialogs directly. It adds the relatives' dialogs to the
// person editor fixture and takes them out again, so a test can reach them without wiring them
// itself. The go-to tests further down use a different fixture, and the one that needs these
// dialogs has to install them on its own.
class PersonDialogs : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        PersonEditorFormTest::SetUp();
        InstallRelativeDialogs();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the hook goes first, while the base fixture still
        // stands, so nothing can call into the dialogs during its teardown.
        SetRelativeDialogs(nullptr);
        PersonEditorFormTest::TearDown();
    }
    // Builds the picture's file name. The parameters come language first, but the name puts the
    // subject first: Shot("German", "choice-proposals") gives "search-choice-proposals-German".
    static QString Shot(const char* lang, const char* what)
    {
        return QStringLiteral("search-%1-%2").arg(QString::fromLatin1(what), QString::fromLatin1(lang));
    }
};

// One form object serves all the cases in turn, so each pass also proves that Prepare clears what
// the pass before left behind: after "Kornfeld, Georg" chose Georg, the next case must end with
// nobody chosen. The last block then shows the same form once more and works it with the keyboard.
TEST_F(PersonDialogs, ChoosingOnePersonByTyping)
{
    const struct {
        const char* typed;
        int rowsShown;  // -1: not checked
        // A null pointer stands for nobody. QString::fromUtf8 turns it into a null string, which
        // compares equal to the empty string used below when ChosenPerson is null.
        const char* chosen;
        QStringList messages;
    } cases[] = {
        {"Kornfeld, Georg", 1, "Georg", {}},
        {"kornfeld, ge", 2, nullptr, {"PersonIsUnknown"}},  // a beginning filters but chooses nobody
        {"Kornf", 19, nullptr, {"PersonIsUnknown"}},
        {"", -1, nullptr, {"NoPersonChoosen"}},
        {"Zzz", 0, nullptr, {"PersonIsUnknown"}},
    };
    TPersSuche3Form form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestUi().Reset();
        // Neither a possible row count nor the -1 of the table, so a case fails if its script
        // never got as far as counting, even where 0 rows are expected.
        int rows = -2;
        {
            // The script has to exist before exec, because exec does not return until the dialog
            // is closed; the steps run inside it. The results are therefore carried out through
            // captured variables and checked afterwards.
            ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                     auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                     // Typing must work at once, without a click into the edit. An
                                     // ASSERT in here leaves the lambda only, not the test.
                                     ASSERT_EQ(d->focusWidget(), edit);
                                     QTest::keyClicks(edit, QString::fromUtf8(c.typed));
                                     // Counted before OK is pressed, while the filter of the typed
                                     // text is still in force.
                                     rows = form.Model()->rowCount();
                                     Click(d, "OK");
                                     // An accepted choice has closed the dialog by now. A refused
                                     // one keeps it open, and it must be cancelled or exec would
                                     // never return.
                                     if (d->isVisible())
                                         Click(d, "Abbruch");
                                 }}});
            form.Prepare(cpSelection);
            form.exec();
        }
        if (c.rowsShown >= 0) {
            EXPECT_EQ(rows, c.rowsShown);
        }
        EXPECT_EQ(form.ChosenPerson ? form.ChosenPerson->GetGivenNames() : QString(), QString::fromUtf8(c.chosen));
        EXPECT_EQ(TestUi().Keys(), c.messages);
    }
    // Up and down in the edit walk the list and put the name in.
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 QTest::keyClicks(edit, QStringLiteral("Kornfeld, Georg"));
                                 // The full name leaves a single row, so one step down lands on
                                 // row 0 and the edit must then show that row's list name.
                                 QTest::keyClick(edit, Qt::Key_Down);
                                 EXPECT_EQ(edit->text(), form.Model()->ListNameAt(0));
                                 Click(d, "OK");
                             }}});
        form.Prepare(cpSelection);
        form.exec();
    }
    EXPECT_EQ(form.ChosenPerson, ByGivenName("Georg"));
    // The choice is also kept outside the form, where code without access to this form object can
    // read it.
    EXPECT_EQ(LastChosenPerson, ByGivenName("Georg"));
}

// A name kept with a decomposed umlaut ("Mu" + U+0308) is offered for a
// typed "Mü" and chosen by its name typed in full; the name stays as kept.
TEST_F(PersonDialogs, DecomposedUmlautsInTheChoiceList)
{
    // The decomposed name has seven code units, the composed "Müller" six, and they differ from
    // the second one on. A plain comparison of the strings would therefore neither filter nor
    // choose this person; the list has to compare a normalised form.
    const QString decomposed = QStringLiteral("Mu") + QChar(0x0308) + QStringLiteral("ller");
    auto* kept = new TPerson();
    kept->SetSurname(decomposed);
    kept->SetGivenNames(QStringLiteral("Ottilie"));
    // Put among the listed persons before the form is prepared, so the ordinary filling of the
    // list picks the person up.
    InsertPersonSorted(kept);
    TPersSuche3Form form;
    int rowTyped = -1;
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 // Letters beyond ASCII go in as typed text does.
                                 edit->insert(QStringLiteral("Mü"));
                                 // RowOf gives -1 for a person the list does not show. Together
                                 // with the starting value -1 this makes the check below fail both
                                 // when the filter drops the name and when the script does not
                                 // run. The row is taken here because the next line clears the
                                 // filter.
                                 rowTyped = form.Model()->RowOf(kept);
                                 edit->clear();
                                 edit->insert(QStringLiteral("Müller, Ottilie"));
                                 Click(d, "OK");
                                 if (d->isVisible())
                                     Click(d, "Abbruch");
                             }}});
        form.Prepare(cpSelection);
        form.exec();
    }
    EXPECT_GE(rowTyped, 0);
    EXPECT_EQ(form.ChosenPerson, kept);
    // Matching may normalise a copy, but the stored surname must keep its spelling, since it is
    // the user's data.
    EXPECT_EQ(kept->GetSurname(), decomposed);
}

// The life spans of the choice list name a date's calendar instead of its
// stored escape.
TEST_F(PersonDialogs, TheChoiceListShowsCalendarDatesByName)
{
    // The language has to stay in force for the whole test: the list entry is made under it, and
    // so is the text from ShownDateText that the entry is compared with at the end.
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* johann = AllData->GetPerson(QStringLiteral("@I1@"));
    // Guards the test's own premise. If the stored date had no calendar escape, the later check
    // that the entry has no @ would pass without proving anything.
    ASSERT_TRUE(johann->GetBirthDate().contains(u"@#DJULIAN@"));
    TPersSuche3Form form;
    QString entry;
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 // The person is looked up by RowOf instead of a fixed row, and
                                 // the text is read through the index with its default display
                                 // role, which is the text a view draws.
                                 const QModelIndex at = form.Model()->index(form.Model()->RowOf(johann), 0);
                                 entry = at.data().toString();
                                 Click(d, "Abbruch");
                             }}});
        form.Prepare(cpSelection);
        form.exec();
    }
    EXPECT_TRUE(entry.contains(ShownDateText(johann->GetBirthDate()))) << entry.toStdString();
    EXPECT_FALSE(entry.contains(u'@')) << entry.toStdString();
}

// Persons go in two ways while the list is on screen: Georg through DeletePerson, Anna through the
// notification alone. In both cases the model must drop the row at once, as a row left behind
// would still point to a person who is gone.
TEST_F(PersonDialogs, PersonsLeavingWhileTheDialogIsOpen)
{
    TPersSuche3Form form;
    TPerson* georg = ByGivenName("Georg");
    TPerson* anna = ByGivenName("Anna Maria");
    ASSERT_TRUE(georg && anna);
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 // The full count, taken with the edit still empty. It can only be
                                 // compared with a later count once the edit is empty again.
                                 const int before = form.Model()->rowCount();
                                 QTest::keyClicks(edit, QStringLiteral("Kornfeld, Georg"));
                                 ASSERT_EQ(form.Model()->PersonAt(0), georg);
                                 // The filter shows Georg alone, so his removal must bring the
                                 // visible rows from 1 to 0 without any typing. The pointer georg
                                 // is not used after this line.
                                 DeletePerson(georg);  // the list holds him no more
                                 EXPECT_EQ(form.Model()->rowCount(), 0);
                                 edit->clear();
                                 // Emptying the edit brings back the others but not Georg: he has
                                 // to be gone from the whole list, not just from the filtered
                                 // rows.
                                 EXPECT_EQ(form.Model()->rowCount(), before - 1);
                                 // The null second argument means that no other person takes her
                                 // place. Her object is still there, so the row can only vanish
                                 // because the model listens to this notification.
                                 NotifyPersonRemovedOrReplaced(anna, nullptr);  // merged away
                                 EXPECT_EQ(form.Model()->RowOf(anna), -1);
                                 // Reads every remaining row, so that an entry left over from one
                                 // of the two removals would show up here as an empty text.
                                 for (int row = 0; row < form.Model()->rowCount(); ++row)
                                     EXPECT_FALSE(form.Model()->data(form.Model()->index(row), Qt::DisplayRole).toString().isEmpty());
                                 Click(d, "Abbruch");
                             }}});
        form.Prepare(cpSelection);
        form.exec();
    }
    EXPECT_EQ(form.ChosenPerson, nullptr);
    // Closing the data empties the list; the next showing fills it again.
    ClearAllData();
    EXPECT_EQ(form.Model()->PersonCount(), 0);
}

// Follows the person remembered for the youngest-person question through its life: proposed from
// the current person, remembered by OK, preferred to a later current person, and forgotten when
// deleted. The steps build on each other and cannot be reordered.
TEST_F(PersonDialogs, ProposalsAndTheRememberedPerson)
{
    TPerson* johann = AllData->GetPerson(QStringLiteral("@I1@"));
    CurrentPerson = johann;
    // The remembered person is reached through a reference and outlives a form, so it is emptied
    // first. Otherwise a leftover from elsewhere could be proposed instead of the current person.
    RememberedYoungestPerson() = nullptr;
    TPersSuche3Form form;
    QStringList proposals;
    // The first pass ends with OK and so remembers Johann; in the second he is both current and
    // remembered, and must still appear once. The list of proposals is cleared in each pass, so
    // the checks after the loop see the second one.
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                                 EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("Proposals"));
                                 EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("PersonVorschlagen"))->isVisible());
                                 auto* list = d->findChild<QListWidget*>(QStringLiteral("PersonenListe"));
                                 proposals.clear();
                                 // Cuts each entry at its first square bracket, where the life
                                 // span begins, and marks a checked entry with a star: an entry
                                 // for Johann Friedrich becomes "Kornfeld, Johann Friedrich*". An
                                 // entry without a bracket is kept whole, as section then returns
                                 // the full text.
                                 for (int i = 0; i < list->count(); ++i)
                                     proposals << list->item(i)->text().section(u'[', 0, 0).trimmed() +
                                                      (list->item(i)->checkState() == Qt::Checked ? "*" : "");
                                 SaveScreenshot(d, Shot(lang, "choice-proposals"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 pages->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("AllPersons")));
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), QStringLiteral("Kornfeld"));
                                 SaveScreenshot(d, Shot(lang, "choice-all-persons"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 // OK goes by the page in front. "Kornfeld" typed on the other
                                 // page is nobody's full name and would be refused, so the script
                                 // turns back to the proposals, where the checked Johann is taken.
                                 pages->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("Proposals")));
                                 Click(d, "OK");
                             }}});
        form.Prepare(cpYoungestPerson);
        form.exec();
    }
    // Johann himself (checked) and his children, alphabetically.
    EXPECT_TRUE(proposals.contains(QStringLiteral("Kornfeld, Johann Friedrich*"))) << proposals.join(u'|').toStdString();
    QList<TPerson*> children;
    johann->CollectChildren(children);
    // Exactly one entry for Johann and one for each child, so a person who is both current and
    // remembered is not listed twice.
    EXPECT_EQ(proposals.size(), children.size() + 1);
    EXPECT_EQ(RememberedYoungestPerson(), johann);
    // Next time the remembered person is proposed and checked, also when
    // another person is current.
    CurrentPerson = children.value(0);
    // QList::value returns null for an empty list instead of failing, so this stops the test if
    // Johann has no children to make current.
    ASSERT_TRUE(CurrentPerson);
    {
        // Nothing is chosen by hand: OK alone must yield Johann although a child of his is current
        // now, which proves that the remembered person was proposed and checked.
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) { Click(d, "OK"); }}});
        form.Prepare(cpYoungestPerson);
        form.exec();
    }
    EXPECT_EQ(form.ChosenPerson, johann);
    // A remembered person that is deleted is forgotten.
    DeletePerson(johann);
    EXPECT_EQ(RememberedYoungestPerson(), nullptr);
}

// Two modal dialogs are nested here. Pressing NeuePerson in the choice opens the new-person
// dialog, and its OK creates the person, hands it to the choice as the chosen one and closes both.
TEST_F(PersonDialogs, CreatingANewPerson)
{
    TPersSuche3Form form;
    const int before = CountListedPersons(PersonListAnchor);
    {
        // The new-person dialog opens inside the choice: a script of its own.
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                                 // This kind of question has no proposals, and the page is hidden
                                 // instead of being shown empty. The page itself still exists, or
                                 // indexOf could not find its tab.
                                 EXPECT_FALSE(pages->isTabVisible(pages->indexOf(d->findChild<QWidget*>(QStringLiteral("Proposals")))));
                                 SaveScreenshot(d, Shot("English", "choice-with-new-person"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 // Made inside the running outer script and before NeuePerson is
                                 // pressed, since that click does not return until the inner
                                 // dialog has closed.
                                 ModalScript inner({{QStringLiteral("PersSuche1Form"), [&](QWidget* n) {
                                     auto* surname = n->findChild<QLineEdit*>(QStringLiteral("EditNachnamen"));
                                     // The surname may come filled in, and typing into it would
                                     // then add to the old text.
                                     surname->clear();
                                     QTest::keyClicks(surname, QStringLiteral("Zander"));
                                     QTest::keyClicks(n->findChild<QLineEdit*>(QStringLiteral("EditVornamen")), QStringLiteral("Otto"));
                                     // Index 0 of the box is the entry that must end up as sex 1
                                     // in the person, as checked below.
                                     n->findChild<QComboBox*>(QStringLiteral("GeschlechtCB"))->setCurrentIndex(0);
                                     Click(n, "OK");
                                 }}});
                                 Click(d, "NeuePerson");
                             }}});
        form.Prepare(cpSelectionWithNew);
        // The script presses no OK in the outer dialog. That exec still returns Accepted shows
        // that creating a person completes the choice.
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    ASSERT_NE(form.ChosenPerson, nullptr);
    EXPECT_EQ(form.ChosenPerson->GetSurname(), QStringLiteral("Zander"));
    EXPECT_EQ(form.ChosenPerson->GetGivenNames(), QStringLiteral("Otto"));
    EXPECT_EQ(form.ChosenPerson->GetSex(), 1);
    EXPECT_EQ(CountListedPersons(PersonListAnchor), before + 1);
    EXPECT_TRUE(DataModified);
}

// The same form is used first for persons and then for plain texts. For persons it is filled from
// the global selection; for texts it works as a filter whose checked entries are joined by tabs.
TEST_F(PersonDialogs, ChoosingSeveral)
{
    TPersonenAuswahlForm2 form;
    QList<TPerson*> group = {ByGivenName("Georg"), ByGivenName("Sophie"), ByGivenName("Wilhelm")};
    for (TPerson* p : group)
        PersonSelection = AddToPersonSelection(PersonSelection, p, false);
    form.Fill();
    // Cleared right after Fill on purpose: the three entries expected next must be the form's own
    // and may not depend on the global selection any longer.
    ClearPersonSelection();
    ASSERT_EQ(form.List()->count(), 3);
    EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("3"));
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        // The refused OK leaves one message in each pass. Without the reset the second pass would
        // find two and fail.
        TestUi().Reset();
        ModalScript script({{QStringLiteral("PersonenAuswahlForm2"), [&](QWidget* d) {
                                 Click(d, "MarkKeine");
                                 Click(d, "OK");  // nothing checked: refused
                                 EXPECT_TRUE(d->isVisible());
                                 Click(d, "MarkAlle");
                                 // Everything is checked by MarkAlle, so taking out the middle
                                 // entry leaves 2 in the counter and the first and third persons
                                 // as the result.
                                 form.List()->item(1)->setCheckState(Qt::Unchecked);
                                 EXPECT_EQ(form.CountLabel()->text(), QStringLiteral("2"));
                                 SaveScreenshot(d, Shot(lang, "multiple-choice"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 Click(d, "OK");
                             }}});
        EXPECT_EQ(form.exec(), QDialog::Accepted);
        EXPECT_EQ(TestUi().Keys(), QStringList{"MinOneMustChoosen"});
    }
    // Read after the dialog has closed: the checks must survive the closing, since callers ask for
    // the result only then.
    EXPECT_EQ(form.CheckedPersons(), (QList<TPerson*>{group[0], group[2]}));
    // As a list filter: texts and the tab-separated filter.
    form.FillTexts({QStringLiteral("Köln"), QStringLiteral("Berlin"), QStringLiteral("Hamburg")});
    // The entry "Nirgendwo" is not in the list and is dropped without a message, so reading the
    // filter back gives "Köln" alone.
    form.CheckItemsFromText(QStringLiteral("Köln\tNirgendwo"));
    EXPECT_EQ(form.GetCheckedItemsText(), QStringLiteral("Köln"));
    // An empty filter means no restriction, so it checks all entries; and with all checked the
    // form gives the empty text back. The next lines show it: unchecking Hamburg leaves Berlin and
    // Köln, which had not been checked one by one.
    form.CheckItemsFromText(QString());
    EXPECT_EQ(form.GetCheckedItemsText(), QString());
    form.List()->item(1)->setCheckState(Qt::Unchecked);  // Hamburg, sorted after Berlin
    EXPECT_EQ(form.GetCheckedItemsText(), QStringLiteral("Berlin\tKöln"));
    // The event filter stores the value of the first line naming a shown entry.
    EXPECT_EQ(form.GetCheckedValuesText({QStringLiteral("Köln=K1"), QStringLiteral("Berlin=B1"), QStringLiteral("Köln=K2")}),
              QStringLiteral("B1\tK1"));
}

// The list is white, the button face while the desktop asks for high
// contrast; it follows a change of the desktop's colours while shown.
TEST_F(PersonDialogs, MultipleChoiceListFollowsTheContrast)
{
    TPersonenAuswahlForm2 form;
    form.FillTexts({QStringLiteral("Köln"), QStringLiteral("Berlin")});
    // Kept so that the environment can be put back for later tests. qgetenv returns a null array
    // for a variable that is not set, which differs from one set to an empty value; setTheme uses
    // this to unset it again instead of leaving it empty.
    const QByteArray theme = qgetenv("GTK_THEME");
    const auto setTheme = [&form](const QByteArray& value) {
        if (value.isNull())
            qunsetenv("GTK_THEME");
        else
            qputenv("GTK_THEME", value);
        // Changing an environment variable tells no widget about it. The event is sent by hand in
        // place of the desktop's, and sendEvent delivers it before it returns, so the new colour
        // can be checked on the next line.
        QEvent change(QEvent::PaletteChange);
        QApplication::sendEvent(&form, &change);
    };
    // Reads the palette anew at each call, because the colour changes several times while the
    // dialog is shown.
    const auto base = [&form] { return form.List()->palette().color(QPalette::Base); };
    ModalScript script({{QStringLiteral("PersonenAuswahlForm2"), [&](QWidget* d) {
                             EXPECT_EQ(base(), QColor(Qt::white));
                             setTheme("HighContrast");
                             EXPECT_EQ(base(), form.List()->palette().color(QPalette::Button));
                             // Without this the check above could pass with a button face that is
                             // white itself, and the change would not be proved.
                             EXPECT_NE(base(), QColor(Qt::white));
                             setTheme(theme);
                             EXPECT_EQ(base(), QColor(Qt::white));
                             // The dialog is closed while high contrast is on, so the restoring
                             // after exec changes the colour of a form that is hidden.
                             setTheme("HighContrast");
                             Click(d, "OK");
                         }}});
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    setTheme(theme);
    // Shown again under high contrast, the list is the button face at once.
    qputenv("GTK_THEME", "HighContrast");
    // No event is sent this time, only the variable was set. The colour must therefore come from
    // the showing itself, not from the handling of a change.
    ModalScript again({{QStringLiteral("PersonenAuswahlForm2"), [&](QWidget* d) {
                            EXPECT_EQ(base(), form.List()->palette().color(QPalette::Button));
                            Click(d, "Abbruch");
                        }}});
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    setTheme(theme);
}

// This dialog is filled person by person, not from the list of all persons. It keeps out
// duplicates, puts the entries in alphabetical order whatever the order of adding, and knows
// whether its two persons are partners.
TEST_F(PersonDialogs, OneOfSeveralFound)
{
    TAuswahlPersonForm form;
    TPerson* johann = AllData->GetPerson(QStringLiteral("@I1@"));
    TPerson* anna = AllData->GetPerson(QStringLiteral("@I2@"));
    form.AddPerson(anna);
    form.AddPerson(johann);
    // Adding a person a second time must not make a second row: three calls leave two entries.
    form.AddPerson(johann);
    ASSERT_EQ(form.List()->count(), 2);
    EXPECT_EQ(form.IsPartnerPair(), johann->IsPartnerOf(anna));
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        // Both are added anew for each showing. For entries still in the list this changes
        // nothing, as duplicates are dropped; if closing emptied the list, it is filled again.
        form.AddPerson(anna);
        form.AddPerson(johann);
        ModalScript script({{QStringLiteral("AuswahlPersonForm"), [&](QWidget* d) {
                                 SaveScreenshot(d, Shot(lang, "one-of-several"));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 Click(d, "OK");
                             }}});
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    // OK at once takes the alphabetically last entry.
    EXPECT_EQ(form.ChosenPerson, anna);
}

// ---- go to, through the main window's command ---------------------------------------------

class GoToCommand : public MainCommandsTest {};

// Goes the whole way from the menu command through the dialog to the current person and the
// editor, in both languages. After that the shared go-to form must follow a new and a renamed
// person while it is closed, without filling its list again, and finally refuse an unknown name
// and an empty one.
TEST_F(GoToCommand, GoToAPersonAndOpenTheEditor)
{
    TPerson* edited = nullptr;
    // Takes the place of the editor window and notes the person, so the test can tell whether the
    // editor was asked for and for whom.
    MainCommandDialogs().OpenPersonEditor = [&](TPerson* p, bool) { edited = p; };
    MainCommandDialogs().AskGoToPerson = &AskMainGoToPerson;
    InstallMainCommands();
    TPerson* target = Person("@I7@");
    ASSERT_TRUE(target);
    const QString name = GetPersonListName(target);
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        // Emptied for each language, or the second pass could succeed on the person noted in the
        // first.
        edited = nullptr;
        ModalScript script({{QStringLiteral("PersSuche2Form"), [&](QWidget* d) {
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 QTest::keyClicks(edit, name);
                                 auto* list = d->findChild<QListView*>(QStringLiteral("LBPersonen"));
                                 // On a busy machine the typed text may still be on its way.
                                 EXPECT_TRUE(QTest::qWaitFor([list] { return list->currentIndex().isValid(); }, 60000))
                                     << edit->text().toStdString();
                                 // With this box checked, OK goes on to the editor after making
                                 // the person current. The choice is also remembered in the
                                 // options, which is checked as 1 after the loop.
                                 d->findChild<QCheckBox*>(QStringLiteral("EingabedialogOeffnen"))->setChecked(true);
                                 SaveScreenshot(d, QStringLiteral("search-goto-%1").arg(QString::fromLatin1(lang)));
                                 EXPECT_EQ(ClippedTexts(d), QStringList());
                                 Click(d, "OK");
                             }}});
        // The last search's name is still in the box: typing replaces it.
        PersSuche2Form().PersonEdit()->setText(QStringLiteral("Alt"));
        // The command runs the dialog modally and returns when it is closed, so both results are
        // in place on the next line.
        Trigger("BearbeitenGehezu");
        EXPECT_EQ(CurrentPerson, target);
        EXPECT_EQ(edited, target);
    }
    EXPECT_EQ(Options().GoToWithDirectInput, 1);
    // A new person appears at its place without a rebuild.
    TPersSuche2Form& form = PersSuche2Form();
    EXPECT_FALSE(form.NeedsRefill());
    auto* added = new TPerson();
    added->SetSurname(QStringLiteral("Aaron"));
    // The form is closed at this point. Its model still has to take in the new person at once,
    // because NeedsRefill stays false and nothing would fill the list later.
    InsertPersonSorted(added);
    EXPECT_FALSE(form.NeedsRefill());
    EXPECT_GE(form.Model()->RowOf(added), 0);
    // A person the editor stores with a new name keeps its place and shows
    // the new name, again without a rebuild.
    const int row = form.Model()->RowOf(target);
    {
        // Does what the editor does on storing, without its window: the person is changed in
        // place, marked as modified and then stored.
        TPersonEditorState editor;
        editor.CurrentPerson = target;
        target->SetSurname(QStringLiteral("Zwiebelmann"));
        target->SetModified(true);
        ASSERT_TRUE(editor.StorePerson(false, false));
    }
    EXPECT_FALSE(form.NeedsRefill());
    EXPECT_EQ(form.Model()->RowOf(target), row);
    EXPECT_EQ(form.Model()->ListNameAt(row), GetPersonListName(target));
    EXPECT_TRUE(form.Model()->data(form.Model()->index(row), Qt::DisplayRole).toString().startsWith(QStringLiteral("Zwiebelmann")));
    // The names used for completion are kept apart from the rows of the model. This brings them up
    // to date with the rename, which the rows already show.
    form.ApplyNameChanges();
    // CompletionOf returns what is missing from the typed text, not the full name. "Zwiebel" has
    // seven letters, so the list name from its eighth character on is expected, beginning with
    // "mann".
    EXPECT_EQ(form.PersonEdit()->CompletionOf(QStringLiteral("Zwiebel")), GetPersonListName(target).mid(7));
    // Without a choice: unknown name and nothing typed.
    TestUi().Reset();
    {
        // One showing covers both refusals: each OK leaves the dialog open, so the next step can
        // follow in the same window. The messages are expected in the order of the two presses.
        ModalScript script({{QStringLiteral("PersSuche2Form"), [&](QWidget* d) {
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), QStringLiteral("Niemand"));
                                 Click(d, "OK");
                                 d->findChild<QLineEdit*>(QStringLiteral("LEPerson"))->clear();
                                 Click(d, "OK");
                                 Click(d, "Abbruch");
                             }}});
        Trigger("BearbeitenGehezu");
    }
    EXPECT_EQ(TestUi().Keys(), (QStringList{"PersonIsUnknown", "NoPersonChoosen"}));
    MainCommandDialogs().AskGoToPerson = nullptr;
    // The form is shared by the whole program and outlives this test, so its list has to be given
    // up before the persons it points to go away.
    form.ResetList();
}

// The names Go to completes follow the data: a deleted person's name is
// gone, a renamed one completes under its new name only, and a new person's
// name is offered at its place in the order, before later names.
struct GoToCompletionCase {
    // Typed key by key into an empty edit, so completion runs at each letter and not just for the
    // final text.
    const char* typed;
    const char* shown;  // the edit's text after typing
};

// The lists are built by one showing, then all three changes are made while the dialog is closed.
// Each case opens it again, and NeedsRefill stays false in between, so the completions can only be
// right if the lists were kept in step with every change.
TEST_F(GoToCommand, CompletionFollowsDeletedRenamedAndNewPersons)
{
    MainCommandDialogs().AskGoToPerson = &AskMainGoToPerson;
    InstallMainCommands();
    // Opens the dialog through the menu command, runs the given steps in it and comes back once it
    // is closed. A step has to close the dialog itself.
    auto goTo = [this](const std::function<void(QWidget*)>& step) {
        ModalScript script({{QStringLiteral("PersSuche2Form"), step}});
        Trigger("BearbeitenGehezu");
    };
    // The lists are built once, then kept in step.
    goTo([](QWidget* d) { Click(d, "Abbruch"); });
    TPersSuche2Form& form = PersSuche2Form();
    ASSERT_FALSE(form.NeedsRefill());
    DeletePerson(Person("@I1@"));  // Korbmacher, Anna
    TPerson* bernd = Person("@I2@");
    {
        TPersonEditorState editor;
        editor.CurrentPerson = bernd;
        bernd->SetSurname(QStringLiteral("Zwiebelmann"));
        bernd->SetModified(true);
        ASSERT_TRUE(editor.StorePerson(false, false));
    }
    // Sorts before Clara under the same surname. Appending the new name at the end of the
    // completion names would offer Clara first.
    auto* aaron = new TPerson();
    aaron->SetSurname(QStringLiteral("Korbmacher"));
    aaron->SetGivenNames(QStringLiteral("Aaron"));
    InsertPersonSorted(aaron);
    ASSERT_FALSE(form.NeedsRefill());

    // A result equal to the typed text means that nothing completes. "Korbmacher, Ann" stays as it
    // is because Anna is deleted, and "Korbmacher, Be" because Bernd now completes as Zwiebelmann.
    // "Korbmacher, " fits both Aaron and Clara, and the first in order wins. Clara, whom no change
    // touched, must still be found.
    const GoToCompletionCase cases[] = {
        {"Korbmacher, Ann", "Korbmacher, Ann"},
        {"Korbmacher, Be", "Korbmacher, Be"},
        {"Zwiebelmann, B", "Zwiebelmann, Bernd"},
        {"Korbmacher, ", "Korbmacher, Aaron"},
        {"Korbmacher, C", "Korbmacher, Clara"},
    };
    for (const GoToCompletionCase& c : cases) {
        SCOPED_TRACE(c.typed);
        QString shown;
        goTo([&](QWidget* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
            // The form keeps the text of its last showing, so each case starts from an empty edit.
            edit->clear();
            // The completed rest must give way to the next key. If it stayed in the text, later
            // letters would come after a finished name and no case with a completion could end as
            // expected.
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
            shown = edit->text();
            Click(d, "Abbruch");
        });
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    }
    // What completes is chosen.
    TestUi().Reset();
    // The letters typed are just a beginning, but completion has put Aaron's full name into the
    // edit. OK goes by that text, so he is taken without a message.
    goTo([](QWidget* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Korbmacher, A"));
        Click(d, "OK");
    });
    EXPECT_EQ(TestUi().Keys(), QStringList());
    EXPECT_EQ(CurrentPerson, aaron);
    MainCommandDialogs().AskGoToPerson = nullptr;
    form.ResetList();
}

// The person choice asked for by the group dialog (personal sheets of a
// list, deleting a group) carries the caption the group dialog gave it, in
// both languages; closed, it takes its own caption back.
struct GroupStartCaptionCase {
    const char* language;
    int criterion;
    // Key of the text that follows the title and the dash in the dialog's caption, named after the
    // criterion.
    const char* captionKey;
    // Key of the title of the box around the persons, which says what role the chosen person will
    // play.
    const char* groupKey;
};

TEST_F(GoToCommand, TheGroupsPersonChoiceIsCaptionedByTheGroup)
{
    const GroupStartCaptionCase cases[] = {
        {"German", glDirectAncestors, "DirectAncestors", "YoungestPerson"},
        {"German", glCompleteDescendants, "CompleteDescendants", "OldestPerson"},
        {"English", glRelatives, "RelativesOf", "StartPerson"},
    };
    for (const GroupStartCaptionCase& c : cases) {
        SCOPED_TRACE(c.captionKey);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        // Both forms are shared and may carry texts of another language from earlier use. They are
        // translated before the caption is read, as otherwise the comparison at the end would be
        // between two languages.
        TranslateForm(&GLoeschenForm());
        TranslateForm(&PersSuche3Form());
        const QString ownCaption = PersSuche3Form().windowTitle();
        const QString title = TranslateKey(QStringLiteral("PersonalSheets"));
        QString caption, group;
        // One call opens both dialogs: OK in the group dialog leads to the person choice. The
        // caption and the box title are read inside the second step because closing the dialog
        // takes them back.
        ModalScript script({
            {QStringLiteral("GLoeschenForm"),
             [&](QWidget* w) {
                 static_cast<TGLoeschenForm*>(w)->Criterion(c.criterion)->setChecked(true);
                 Click(w, "OK");
             }},
            {QStringLiteral("PersSuche3Form"),
             [&](QWidget* w) {
                 caption = w->windowTitle();
                 group = PersSuche3Form().PersonGroupBox()->title();
                 Click(w, "Abbruch");
             }},
        });
        // Cancelling the person choice makes the whole call return false, even though the group
        // dialog before it was accepted.
        EXPECT_FALSE(GLoeschenForm().MarkPersonGroup(title));
        EXPECT_EQ(caption, title + QStringLiteral(" - ") + TranslateKey(QString::fromLatin1(c.captionKey)));
        EXPECT_EQ(group, TranslateKey(QString::fromLatin1(c.groupKey)));
        EXPECT_EQ(PersSuche3Form().windowTitle(), ownCaption);
    }
}

// The main window's new person starts with empty names, also after the
// go-to dialog chose a person (the dialogs share the chosen names).
TEST_F(GoToCommand, NewPersonStartsWithEmptyNames)
{
    // The go-to fixture adds no set-up of its own, so the dialogs that ask for a new person are
    // installed here and removed at the end of the test.
    InstallRelativeDialogs();
    Options().NewPersonInfo = false;
    TPerson* edited = nullptr;
    MainCommandDialogs().OpenPersonEditor = [&](TPerson* p, bool) { edited = p; };
    MainCommandDialogs().AskNewPerson = &AskMainNewPerson;
    MainCommandDialogs().AskGoToPerson = &AskMainGoToPerson;
    InstallMainCommands();
    TPerson* target = Person("@I7@");
    {
        ModalScript script({{QStringLiteral("PersSuche2Form"), [&](QWidget* d) {
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 edit->clear();
                                 QTest::keyClicks(edit, GetPersonListName(target));
                                 auto* list = d->findChild<QListView*>(QStringLiteral("LBPersonen"));
                                 EXPECT_TRUE(QTest::qWaitFor([list] { return list->currentIndex().isValid(); }, 60000));
                                 // With the box unchecked no editor is asked for here. The
                                 // variable edited stays null, and what it holds later can only
                                 // come from the new person.
                                 d->findChild<QCheckBox*>(QStringLiteral("EingabedialogOeffnen"))->setChecked(false);
                                 Click(d, "OK");
                             }}});
        Trigger("BearbeitenGehezu");
    }
    ASSERT_EQ(CurrentPerson, target);
    // Establishes the danger the test is about: the shared names now hold the go-to choice.
    // Without this the empty edits below would prove little.
    EXPECT_EQ(ChosenSurname, target->GetSurname());
    // The dashes differ from the expected empty text, so the checks fail if the script never reads
    // the edits.
    QString shownSurname = QStringLiteral("-"), shownGiven = QStringLiteral("-");
    {
        ModalScript script({{QStringLiteral("PersSuche1Form"), [&](QWidget* n) {
                                 auto* surname = n->findChild<QLineEdit*>(QStringLiteral("EditNachnamen"));
                                 auto* given = n->findChild<QLineEdit*>(QStringLiteral("EditVornamen"));
                                 shownSurname = surname->text();
                                 shownGiven = given->text();
                                 // The surname is not cleared first, unlike in the other tests. A
                                 // leftover name would therefore show up twice: in the text read
                                 // above and in the surname of the new person.
                                 QTest::keyClicks(surname, QStringLiteral("Zander"));
                                 QTest::keyClicks(given, QStringLiteral("Otto"));
                                 n->findChild<QComboBox*>(QStringLiteral("GeschlechtCB"))->setCurrentIndex(0);
                                 Click(n, "OK");
                             }}});
        Trigger("BearbeitenPersoneingeben");
    }
    EXPECT_EQ(shownSurname, QString());
    EXPECT_EQ(shownGiven, QString());
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->GetSurname(), QStringLiteral("Zander"));
    EXPECT_EQ(edited->GetGivenNames(), QStringLiteral("Otto"));
    SetRelativeDialogs(nullptr);
    MainCommandDialogs().AskGoToPerson = nullptr;
    PersSuche2Form().ResetList();
}

}  // namespace
}  // namespace wzk::test

#include "core/FactEdits.h"
#include "ui/editor/EingabeForm.h"
#include "ui/search/SearchWiring.h"
#include "core/Godparents.h"

#include <QToolButton>

namespace wzk::test {
namespace {

// The editor's association asks through the person choice dialog.
TEST_F(PersonDialogs, TheAssociationsPersonIsChosenInThePersonChoice)
{
    // The editor asks for the associated person through this hook. It is global and is set back to
    // null as soon as the choice is made.
    ChooseAssociationPersonHook = &ChooseAssociationPerson;
    TPerson* johann = AllData->GetPerson(QStringLiteral("@I1@"));
    TPerson* anna = AllData->GetPerson(QStringLiteral("@I2@"));
    TEingabeForm form;
    // Answers the question for the kind of fact with a fixed value, so no dialog other than the
    // person choice opens.
    form.ChooseFactKind = [](TPerson*) { return QStringLiteral("ASSO"); };
    form.ShowPerson(johann);
    form.show();
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("NeuePerson"))->isVisible());
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), GetPersonListName(anna));
                                 Click(d, "OK");
                             }}});
        // Returns after the person choice has closed, with the association already written to
        // Johann's data.
        form.FactAddClick();
    }
    ChooseAssociationPersonHook = nullptr;
    // The fact stores the other person's record id, not the name.
    EXPECT_EQ(johann->GetValueByPath(u"ASSO"), anna->XrefId);
    form.accept();
}

// Godparents and witnesses are chosen in the person choice dialog: a typed
// name that nobody has is refused and links nobody (not the person a
// beginning of it found); the new-person button makes the person and links
// it; a name typed in full links that person.
TEST_F(PersonDialogs, GodparentsAndWitnessesAreChosenInThePersonChoice)
{
    TPerson* georg = AllData->GetPerson(QStringLiteral("@I4@"));
    TPerson* witness = AllData->GetPerson(QStringLiteral("@I11@"));
    // The christening is added to the data before the editor shows Georg, so the editor reads it
    // like a fact that was there from the start.
    TMyData* christening = georg->Data->AddChildByPath(u"CHR", QString());
    christening->AddChildByPath(u"DATE", QStringLiteral("20 MAY 1832"));
    TMyData* marriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"))->FindChild(u"MARR");
    ASSERT_TRUE(marriage);
    const int before = CountListedPersons(PersonListAnchor);
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    // Makes the christening the fact shown in the editor. The godparent button acts on it, so this
    // has to come before the click.
    form.ShowIndiData(christening);
    auto* add = form.findChild<QToolButton*>(QStringLiteral("TaufpateAdd"));
    ASSERT_TRUE(add);
    TestUi().Reset();
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("NeuePerson"))->isVisible());
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 // First a full name that does exist, so the dialog has August as
                                 // a find. The name typed next has "Kornfeld" as its beginning but
                                 // belongs to nobody, and OK may fall back neither on August nor
                                 // on another Kornfeld.
                                 QTest::keyClicks(edit, QStringLiteral("Kornfeld, August"));
                                 edit->clear();
                                 QTest::keyClicks(edit, QStringLiteral("Kornfeldt, Otto"));
                                 Click(d, "OK");
                                 EXPECT_TRUE(d->isVisible());
                                 if (d->isVisible())
                                     Click(d, "Abbruch");
                             }}});
        // The click runs the dialog and returns after it is closed, so the messages and links can
        // be checked straight away.
        add->click();
    }
    EXPECT_EQ(TestUi().Keys(), QStringList{"PersonIsUnknown"});
    EXPECT_EQ(CountGodparents(christening), 0);
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), QStringLiteral("Kornfeldt, Otto"));
                                 ModalScript inner({{QStringLiteral("PersSuche1Form"), [&](QWidget* n) {
                                     auto* surname = n->findChild<QLineEdit*>(QStringLiteral("EditNachnamen"));
                                     // The surname may be filled in from the text typed in the
                                     // choice, so it is emptied before typing.
                                     surname->clear();
                                     QTest::keyClicks(surname, QStringLiteral("Kornfeldt"));
                                     QTest::keyClicks(n->findChild<QLineEdit*>(QStringLiteral("EditVornamen")), QStringLiteral("Otto"));
                                     n->findChild<QComboBox*>(QStringLiteral("GeschlechtCB"))->setCurrentIndex(0);
                                     Click(n, "OK");
                                 }}});
                                 Click(d, "NeuePerson");
                             }}});
        add->click();
    }
    // An ASSERT, because the next line takes the godparent at index 0 and needs one to be there.
    ASSERT_EQ(CountGodparents(christening), 1);
    TPerson* otto = GetGodparent(christening, 0);
    ASSERT_TRUE(otto);
    EXPECT_EQ(otto->GetSurname(), QStringLiteral("Kornfeldt"));
    EXPECT_EQ(otto->GetGivenNames(), QStringLiteral("Otto"));
    // The link is kept at both ends: the christening names Otto, and Otto knows the christening.
    // Code that removes one end has to remove the other as well.
    EXPECT_TRUE(otto->HasGodparentRef(christening));
    // Counted from before the refused attempt, so exactly one person was made in all and the
    // refusal left none behind.
    EXPECT_EQ(CountListedPersons(PersonListAnchor), before + 1);
    // A witness on the partner page, typed in full.
    form.ShowFamData(marriage);
    auto* addWitness = form.findChild<QToolButton*>(QStringLiteral("TrauzeugeAdd"));
    ASSERT_TRUE(addWitness);
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), GetPersonListName(witness));
                                 Click(d, "OK");
                             }}});
        addWitness->click();
    }
    ASSERT_EQ(CountMarriageWitnesses(marriage), 1);
    EXPECT_EQ(GetMarriageWitness(marriage, 0), witness);
    // As with the godparent, the witness holds a reference back to the marriage.
    EXPECT_TRUE(witness->HasWitnessRef(marriage));
    form.accept();
}

// The relatives' candidate list: a name typed on its page of all persons
// that nobody has chooses nobody, not the person a beginning of it found.
TEST_F(PersonDialogs, TheCandidateListTakesNobodyForANameNobodyHas)
{
    TPersonenAuswahlForm form;
    TCandidateChoice choice;
    choice.Label = QStringLiteral("Kornfeldt, Otto");
    // Georg is offered as a proposal, so there is a person to fall back on. The later null from
    // Chosen shows that the page of all persons does not borrow from the proposals.
    choice.Proposals.append(TPersonEntry{GetPersonListName(ByGivenName("Georg")), ByGivenName("Georg"), true, true});
    form.Setup(choice);
    TestUi().Reset();
    {
        ModalScript script({{QStringLiteral("PersonenAuswahlForm"), [&](QWidget* d) {
                                 form.Tabs()->setCurrentIndex(1);
                                 // Here a beginning is enough: "Kornfeld, Au" already makes August
                                 // the choice. In TPersSuche3Form above, the beginning "kornfeld,
                                 // ge" chose nobody.
                                 QTest::keyClicks(form.SearchEdit(), QStringLiteral("Kornfeld, Au"));
                                 EXPECT_EQ(form.Chosen(), ByGivenName("August"));
                                 // One more letter gives a name that nobody has. The choice must
                                 // go back to null instead of staying with August from the letter
                                 // before.
                                 QTest::keyClicks(form.SearchEdit(), QStringLiteral("x"));
                                 EXPECT_EQ(form.Chosen(), nullptr);
                                 Click(d, "ButtonOK");
                                 EXPECT_TRUE(d->isVisible());
                                 Click(d, "ButtonNein");
                             }}});
        EXPECT_EQ(form.exec(), int(QDialog::Rejected));
    }
    EXPECT_EQ(TestUi().Keys(), QStringList{"PersonIsUnknown"});
}

// The candidate list's page of all persons is made when first turned to and
// kept while the data stay as they are (only its check goes); a person added
// or deleted meanwhile makes it anew at the next use.
TEST_F(PersonDialogs, TheCandidateListsPageOfAllPersonsFollowsTheData)
{
    // A single form is used six times, and the number of fills tells whether its page was kept or
    // made anew. Each use compares its rows with those of the first, so the order of the uses
    // matters.
    TPersonenAuswahlForm form;
    TCandidateChoice choice;
    choice.Label = QStringLiteral("Zander, Otto");
    struct TUse {
        QStringList rows;
        // CheckedRow gives -1 when no row is checked, so the start value -2 marks a use whose
        // script never reached the page.
        int checkedAtTurn = -2;
        int fills = 0;
    };
    // One use of the dialog: turn to the page, check the row of the name,
    // cancel.
    auto use = [&](const char* check) {
        TUse u;
        // Called before every showing, as a caller would do. It must drop the check of the use
        // before but may not throw away the filled list.
        form.Setup(choice);
        TestUi().Reset();
        ModalScript script({{QStringLiteral("PersonenAuswahlForm"), [&](QWidget* d) {
                                 auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("PageControl"));
                                 QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
                                 const TAllPersonsModel& model = form.AllPersonsModel();
                                 // Taken before the script clicks a row, so it shows whether a
                                 // check was left over from the previous use.
                                 u.checkedAtTurn = model.CheckedRow();
                                 for (int row = 0; row < model.rowCount(); ++row)
                                     u.rows << model.index(row).data().toString();
                                 // The list's indexOf wants the expression to match the whole
                                 // entry, so ".*" has to cover the life span after the name. The
                                 // word boundary keeps "Kornfeld, Karl" from matching a longer
                                 // given name that begins the same. The name goes in unescaped and
                                 // must not contain characters special to expressions.
                                 const int row = int(u.rows.indexOf(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(check) + QStringLiteral("\\b.*"))));
                                 EXPECT_GE(row, 0) << check;
                                 auto* list = form.AllPersons();
                                 // A row outside the visible part has a rectangle outside the
                                 // viewport, and a click at its centre would miss it.
                                 list->scrollTo(model.index(row));
                                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model.index(row)).center());
                                 EXPECT_EQ(model.CheckedRow(), row);
                                 EXPECT_EQ(form.Chosen(), model.PersonAt(row));
                                 Click(d, "ButtonNein");
                             }}});
        EXPECT_EQ(form.exec(), int(QDialog::Rejected));
        // Filling the page reports progress under this caption. As the messages were reset at the
        // start of the use, the count is 1 if the page was made anew and 0 if the old one was
        // kept.
        u.fills = int(TestUi().progressCaptions.count(TranslateKey(QStringLiteral("FillList"))));
        return u;
    };
    const TUse first = use("Kornfeld, Georg");
    EXPECT_EQ(first.fills, 1);
    EXPECT_EQ(first.checkedAtTurn, -1);
    EXPECT_EQ(first.rows.size(), CountListedPersons(PersonListAnchor));
    // Unchanged data: the same list, nothing checked.
    const TUse second = use("Kornfeld, Karl");
    EXPECT_EQ(second.fills, 0);
    EXPECT_EQ(second.checkedAtTurn, -1);
    // The same rows in the same order, which must hold as the page was not filled again.
    EXPECT_EQ(second.rows, first.rows);
    // A person added, then one deleted: there, then gone.
    auto* added = new TPerson();
    added->SetSurname(QStringLiteral("Zander"));
    added->SetGivenNames(QStringLiteral("Otto"));
    InsertPersonSorted(added);
    const TUse third = use("Zander, Otto");
    EXPECT_EQ(third.fills, 1);
    // N persons at first, N + 1 with Otto Zander; once Georg is deleted the fourth use is back at
    // N.
    EXPECT_EQ(third.rows.size(), first.rows.size() + 1);
    EXPECT_EQ(third.rows.filter(QStringLiteral("Zander, Otto")).size(), 1);
    DeletePerson(ByGivenName(QStringLiteral("Georg")));
    const TUse fourth = use("Zander, Otto");
    EXPECT_EQ(fourth.fills, 1);
    EXPECT_EQ(fourth.rows.size(), first.rows.size());
    EXPECT_TRUE(fourth.rows.filter(QStringLiteral("Kornfeld, Georg")).isEmpty());
    // Several persons going at once (a group delete, merges) empty the list
    // once; the next use makes it anew without any of them.
    QSignalSpy resets(&form.AllPersonsModel(), &QAbstractItemModel::modelReset);
    DeletePerson(ByGivenName(QStringLiteral("Karl")));
    DeletePerson(added);
    TPerson* anna = ByGivenName(QStringLiteral("Anna Maria"));
    NotifyPersonRemovedOrReplaced(anna, nullptr);
    // The first departure empties the model. The other two find it empty already and may not reset
    // it again, so a large group delete costs one reset instead of one per person.
    EXPECT_EQ(resets.count(), 1);
    // Kept in a variable because use takes a plain pointer into these bytes, and they are needed
    // for two calls.
    const QByteArray annaRow = (anna->GetSurname() + QStringLiteral(", Anna Maria")).toUtf8();
    const TUse fifth = use(annaRow.constData());
    EXPECT_EQ(fifth.fills, 1);
    // N - 2, not N - 3: Karl and Otto Zander are deleted, but for Anna only the notification was
    // sent. She is still among the data, so the new list has her again, and use needs her row to
    // click on.
    EXPECT_EQ(fifth.rows.size(), first.rows.size() - 2);
    EXPECT_TRUE(fifth.rows.filter(QRegularExpression(QStringLiteral("^(Kornfeld, Karl|Zander, Otto)\\b"))).isEmpty()) << fifth.rows.join(u'\n').toStdString();
    // A load or a save that ends makes it anew at the next use.
    ClearDataModified();
    const TUse sixth = use(annaRow.constData());
    // No person changed, yet the page is made anew: the end of a load or save counts as a change
    // by itself. The rows must come out the same.
    EXPECT_EQ(sixth.fills, 1);
    EXPECT_EQ(sixth.rows, fifth.rows);
}

}  // namespace
}  // namespace wzk::test
