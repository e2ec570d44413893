// The basics page of simple input and its details dialog: the page shows
// and stores the few values, one box per partnership; "More" opens the
// details dialog, which stores date, place and the rest when it closes,
// refuses a fact without its value, and moves a renamed person to its
// place without sorting the whole list again.

#include "../core/GedcomRoundTrip.h"
#include "ModalScript.h"
#include "OpenedUrls.h"
#include "PersonEditorFixture.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RelativeLinks.h"
#include "dates/DateInput.h"
#include "dates/DateKeywords.h"
#include "services/Language.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/editor/PersonLinkList.h"
#include "ui/widgets/ExtendedListBox.h"
#include "ui/widgets/LookupEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Fixture for the tests below. It starts in simple input and reaches the widgets of forms and
// dialogs by their object names, so renaming an object in the editor breaks the tests that look it
// up.
class DetailsFormTest : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so nothing it sets up can override the input mode chosen
        // here. A test that needs complete input sets the mode itself before it builds its form.
        PersonEditorFormTest::SetUp();
        Options().InputMode = imSimple;
    }
    template <typename W>
    static W* Find(QWidget* w, const char* name)
    {
        // Searches the whole widget tree below w. The result is null when either the name or the
        // type W does not match, so asking for a QLineEdit finds nothing if the box has become
        // another kind of widget.
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // Puts text into a line edit as if the user had typed it. The order matters:
    // QLineEdit::setText clears the modified flag, so the flag has to be set afterwards. The
    // ASSERT leaves this helper alone; the calling test runs on with its failure recorded.
    static void Type(QWidget* dialog, const char* box, const QString& text)
    {
        auto* e = Find<QLineEdit>(dialog, box);
        ASSERT_NE(e, nullptr) << box;
        e->setText(text);
        e->setModified(true);
    }
    // Asks for the tab's own visibility flag rather than whether the page is on screen, so it also
    // works on a dialog that has not been shown. A page that is not in the tab widget gets index
    // -1 and counts as hidden.
    static bool TabShown(QWidget* dialog, const char* tab)
    {
        auto* tabs = Find<QTabWidget>(dialog, "FactsPageControl");
        return tabs->isTabVisible(tabs->indexOf(Find<QWidget>(dialog, tab)));
    }
};

// One form shows two persons in turn: first one with families, then one without, which must take
// the marriage box away again. The second person then gets typed values, and StoreBasics is called
// directly with the caret still in the date box.
TEST_F(DetailsFormTest, TheBasicsPageShowsOneBoxPerPartnership)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    ASSERT_TRUE(johann && child);
    // The checks of the marriage box rest on the sample person having two families. If the sample
    // data changes, the test stops here instead of failing further down for an unclear reason.
    ASSERT_EQ(johann->FamilyCount(), 2);
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    EXPECT_TRUE(Find<QGroupBox>(&form, "BasicsMarriageBox")->isVisible());
    EXPECT_EQ(form.MarriageBoxCount(), 1);
    EXPECT_TRUE(Find<QGroupBox>(&form, "BasicsMarriageBox")->title().contains(QStringLiteral("Anna Maria")));
    // The same form is reused on purpose: what it built for the previous person must not remain
    // when a person without a partnership follows.
    form.ShowPerson(child);
    EXPECT_FALSE(Find<QGroupBox>(&form, "BasicsMarriageBox")->isVisible());
    EXPECT_EQ(form.MarriageBoxCount(), 0);
    // Typed values go into the person; a date still in its box is normalised.
    Type(&form, "GeburtOrtEdit", QStringLiteral("Lindenau"));
    Type(&form, "ReligionEdit", QStringLiteral("lutherisch"));
    Options().AutoRepairDates = true;
    auto* date = Find<QLineEdit>(&form, "TodDatumEdit");
    // A widget gets the keyboard focus only inside the active window, so the form is made active
    // before setFocus. The focus has to be real because the case under test is a date box the user
    // has not left yet.
    QApplication::setActiveWindow(&form);
    date->setFocus();
    ASSERT_TRUE(date->hasFocus());
    date->setText(QStringLiteral("3.2.1901"));
    date->setModified(true);
    // Nothing has moved the focus out of the date box, so no leaving of the box has normalised the
    // date beforehand. StoreBasics has to do that itself.
    ASSERT_TRUE(form.StoreBasics());
    EXPECT_EQ(child->GetBirthPlace(), QStringLiteral("Lindenau"));
    EXPECT_EQ(child->GetReligion(), QStringLiteral("lutherisch"));
    // The expected text comes from NormalizeDateInput instead of a literal, so this test checks
    // that the date is normalised and leaves the exact form to that function.
    EXPECT_EQ(child->GetDeathDate(), NormalizeDateInput(QStringLiteral("3.2.1901")));
    EXPECT_TRUE(child->Modified);
    form.accept();
}

// Follows a death from the basics page into the details dialog and back: the "More" button opens
// the dialog, its close button stores, and the boxes of the page behind it must then show the
// stored place and date without being told.
TEST_F(DetailsFormTest, TheDetailsDialogStoresDatePlaceAndAge)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TEingabeForm form;
    form.ShowPerson(child);
    form.show();
    // The script must exist before the button is clicked. The dialog runs modally inside click(),
    // so the lambda is the place to act on it, and the checks after the click see the state once
    // the dialog has closed.
    ModalScript script({{QStringLiteral("DetailsForm"), [](QWidget* dialog) {
                             EXPECT_TRUE(dialog->windowTitle().contains(TranslateKey(QStringLiteral("Details"))));
                             EXPECT_FALSE(TabShown(dialog, "NameTabSheet"));
                             EXPECT_FALSE(TabShown(dialog, "SexTabSheet"));
                             Type(dialog, "_FaktDate", QStringLiteral("12 MAR 1950"));
                             Type(dialog, "_FaktPlace", QStringLiteral("Leipzig"));
                             Type(dialog, "_FaktCause", QStringLiteral("fever"));
                             // No store is called here. Closing with this button is what writes
                             // the typed values, and the expectations after the script depend on
                             // it.
                             Find<QPushButton>(dialog, "CloseButton")->click();
                         }}});
    Find<QToolButton>(&form, "BasicsDeathMore")->click();
    EXPECT_EQ(child->GetValueByPath(u"DEAT.PLAC"), QStringLiteral("Leipzig"));
    EXPECT_EQ(child->GetValueByPath(u"DEAT.CAUS"), QStringLiteral("fever"));
    EXPECT_FALSE(child->GetDeathDate().isEmpty());
    // The page shows what the dialog stored; the header the age at death.
    EXPECT_EQ(Find<QLineEdit>(&form, "TodOrtEdit")->text(), QStringLiteral("Leipzig"));
    // Compares the page with the person instead of a fixed text, so the check holds whatever form
    // the stored date takes. The line before the page checks has already made sure that the date
    // is not empty.
    EXPECT_EQ(Find<QLineEdit>(&form, "TodDatumEdit")->text(), child->GetDeathDate());
    form.ShowPerson(child);
    EXPECT_FALSE(Find<QLabel>(&form, "_Hint")->text().isEmpty());
    form.accept();
}

// Opens the marriage of a person with children through the basics page. Besides the tabs a
// marriage offers, it checks that the second event tab stands for the divorce and that its place
// is stored.
TEST_F(DetailsFormTest, AMarriageShowsItsMarksAndTheDivorce)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    ModalScript script({{QStringLiteral("DetailsForm"), [](QWidget* dialog) {
                             EXPECT_TRUE(TabShown(dialog, "MoreTabSheet"));
                             EXPECT_TRUE(TabShown(dialog, "Fact2TabSheet"));
                             EXPECT_TRUE(TabShown(dialog, "GodParentsTabSheet"));
                             EXPECT_FALSE(TabShown(dialog, "NameTabSheet"));
                             auto* tabs = Find<QTabWidget>(dialog, "FactsPageControl");
                             // The second event tab is one page with a changing caption: for a
                             // marriage it carries the translation of DIV, for a christening that
                             // of CONF. The caption is compared with the looked-up translation, so
                             // the test does not depend on the language.
                             EXPECT_EQ(tabs->tabText(tabs->indexOf(Find<QWidget>(dialog, "Fact2TabSheet"))),
                                       LookupTranslation(QStringLiteral("DIV"), true));
                             // Its family has children: "childless" cannot be ticked.
                             EXPECT_FALSE(Find<QCheckBox>(dialog, "NoChildrenCheckBox")->isEnabled());
                             Type(dialog, "_FaktPlace2", QStringLiteral("Berlin"));
                             Find<QPushButton>(dialog, "CloseButton")->click();
                         }}});
    Find<QToolButton>(&form, "BasicsMarriageMore")->click();
    // The divorce belongs to the family, not to the person, so the typed place is looked for in
    // the first family's record under DIV.PLAC.
    TMyData* family = johann->GetFamily(0);
    EXPECT_EQ(family->GetValueByPath(u"DIV.PLAC"), QStringLiteral("Berlin"));
    form.accept();
}

// The details dialog has no civil or religious boxes: storing a marriage
// there keeps its type and its religion.
TEST_F(DetailsFormTest, AMarriageKeepsItsTypeAndReligion)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    // The sample data must hold a MARR in this person's first family; the node is used right away
    // to plant the type and the religion. The pointer is kept so that the same node is examined
    // after the store.
    TMyData* marriage = johann->GetFamily(0)->FindChild(u"MARR");
    marriage->SetValueByPath(u"TYPE", QStringLiteral("CIVIL"));
    marriage->SetValueByPath(u"RELI", QStringLiteral("ev.-luth."));
    TDetailsForm dialog;
    dialog.Person = johann;
    dialog.OpenFamilyFact(QStringLiteral("Heirat"), 0);
    dialog.show();
    // A place is typed so that the store has a real change to write. If nothing were changed, type
    // and religion could survive simply because the node was left alone.
    Type(&dialog, "_FaktPlace", QStringLiteral("Leipzig"));
    dialog.accept();
    EXPECT_EQ(marriage->GetValueByPath(u"PLAC"), QStringLiteral("Leipzig"));
    EXPECT_EQ(marriage->GetValueByPath(u"TYPE"), QStringLiteral("CIVIL"));
    EXPECT_EQ(marriage->GetValueByPath(u"RELI"), QStringLiteral("ev.-luth."));
}

// An event with a date but no value is opened and stored twice. The first store must be refused
// with a message; after the value is filled in, the same dialog must accept the second one.
TEST_F(DetailsFormTest, AFactWithoutItsValueIsRefused)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TMyData* even = child->Data->AddChildByPath(u"EVEN", QString());
    even->SetValueByPath(u"DATE", QStringLiteral("1900"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("EVEN"));
    // Opening by tag has to find the event added above rather than start a new one. The store
    // calls below are given this node, so they would test the wrong one otherwise.
    ASSERT_EQ(dialog.ShownNode, even);
    auto* value = Find<QLineEdit>(&dialog, "_FaktValue");
    // isHidden tells whether the box itself was hidden, which is the right question here since the
    // dialog is not shown; isVisible would be false for any widget in it.
    ASSERT_FALSE(value->isHidden());
    EXPECT_FALSE(dialog.StoreFact(even));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("FieldMustBeFilled")));
    value->setText(QStringLiteral("Auswanderung"));
    value->setModified(true);
    EXPECT_TRUE(dialog.StoreFact(even));
    // For an EVEN the value box is stored in the child TYPE, not as the value of the EVEN line
    // itself.
    EXPECT_EQ(even->GetValueByPath(u"TYPE"), QStringLiteral("Auswanderung"));
}

// Gives a person a surname that sorts to the very front and checks two things: the person is now
// the first in the list, and no progress was reported on the way, which is the sign that no full
// sort ran.
TEST_F(DetailsFormTest, ARenamedPersonMovesToItsPlaceWithoutASortOfAll)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QStringLiteral("Name"), QStringLiteral("NAME"));
    EXPECT_TRUE(TabShown(&dialog, "SexTabSheet"));
    // "Aaberg" is chosen because it comes before the surnames of the sample data. The person
    // therefore has to move, and the new place can be checked as the first one of the list.
    Type(&dialog, "EditGeburtsname", QStringLiteral("Aaberg"));
    ASSERT_TRUE(dialog.StoreFact(dialog.ShownNode));
    EXPECT_EQ(child->GetSurname(), QStringLiteral("Aaberg"));
    EXPECT_EQ(FirstPerson(PersonListAnchor), child);
    EXPECT_TRUE(TestUi().progressCaptions.isEmpty());
}

// A christening shares its dialog with the confirmation. Storing the shown christening node must
// also write the second event's boxes, although these go to CONF, a different child of the person.
TEST_F(DetailsFormTest, AChristeningShowsTheConfirmationAsSecondEvent)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("CHR"));
    EXPECT_TRUE(TabShown(&dialog, "Fact2TabSheet"));
    auto* tabs = Find<QTabWidget>(&dialog, "FactsPageControl");
    EXPECT_EQ(tabs->tabText(tabs->indexOf(Find<QWidget>(&dialog, "Fact2TabSheet"))),
              LookupTranslation(QStringLiteral("CONF"), true));
    // The place of the second event is kept as typed.
    Type(&dialog, "_FaktPlace2", QStringLiteral("Berlin"));
    Type(&dialog, "_FaktDate2", QStringLiteral("1920"));
    ASSERT_TRUE(dialog.StoreFact(dialog.ShownNode));
    EXPECT_EQ(child->GetValueByPath(u"CONF.PLAC"), QStringLiteral("Berlin"));
    // The exact form of the date is not the matter here; it is enough that the second date box was
    // written. The test of the date boxes compares the forms.
    EXPECT_FALSE(child->GetValueByPath(u"CONF.DATE").isEmpty());
}

// Notes of a fact: the list and its buttons appear from two notes on; the
// memo's text stays with its note when notes are added, moved and deleted.
// Each thumbnail takes 1.1 times its width and 1.33 times its height.
// Every date box keeps what is typed by one rule, in both input modes and
// in the details dialog's two events: a date in its held form, a text that
// is no date as it stands (files get it as a date phrase), the user told
// once about such a text; nothing refused, nothing dropped.  Written as
// GEDCOM and read again, each event has the same date.
TEST_F(DetailsFormTest, EveryDateBoxKeepsWhatIsTyped)
{
    // One text to type, with what must become of it. The same row is run through four different
    // date boxes, so one expected text serves all of them.
    struct Row {
        const char* typed;
        const char* gedcom;  // the date as written to a file
        bool told;           // "DateKeptAsText" once
    };
    // Three kinds of input. A text that is no date is put in brackets, as "1850?" becomes
    // "(1850?)", and is reported. A text already in brackets stays as it is, with no second pair
    // and no message. A readable date is turned into its GEDCOM form without a message:
    // "12.3.1850" becomes "12 MAR 1850" and "abt 1850" becomes "ABT 1850".
    const Row rows[] = {
        {"1850?", "(1850?)", true},
        {"Frühjahr 1850", "(Frühjahr 1850)", true},
        {"(Frühjahr 1850)", "(Frühjahr 1850)", false},
        {"1700 (jul.)", "(1700 (jul.))", true},
        {"1850-03-03", "(1850-03-03)", true},
        {"sometime", "(sometime)", true},
        {"12.3.1850", "12 MAR 1850", false},
        {"abt 1850", "ABT 1850", false},
    };
    // The id is kept instead of a pointer, because each row ends with a round trip that reads the
    // data again. The person is therefore looked up anew at the start of each row and in each call
    // of dates().
    const QString id = ByGivenName(QStringLiteral("Friedrich"))->XrefId;
    // Each path stands for one way of entering a date: the basics page, the first and the second
    // event of the details dialog, and the facts page of complete input.
    const char16_t* paths[] = {u"BIRT.DATE", u"DEAT.DATE", u"CONF.DATE", u"BURI.DATE"};
    // Converts the held dates to the form written to a file before they are compared. One expected
    // text can thus be used both before and after the round trip.
    auto dates = [&] {
        TPerson* p = AllData->GetPerson(id);
        QStringList out;
        for (const char16_t* path : paths)
            out << HeldDateToGedcom(p->GetValueByPath(path));
        return out;
    };
    for (const Row& r : rows) {
        const QString typed = QString::fromUtf8(r.typed);
        SCOPED_TRACE(r.typed);
        TPerson* p = AllData->GetPerson(id);
        // Clears the messages recorded so far, since the counts below are meant for this row
        // alone. It is called again between the two input modes for the same reason.
        TestUi().Reset();
        // Simple input: the birth on the basics page, the death and the
        // confirmation (the christening's second event) in the details dialog.
        Options().InputMode = imSimple;
        {
            TEingabeForm form;
            form.ShowPerson(p);
            form.show();
            // The birth date is typed before the two dialogs are opened, so it has to outlast
            // their opening and closing until the form is accepted.
            Type(&form, "GeburtDatumEdit", typed);
            {
                // Each script lives in a block of its own, so the first one is gone before the
                // second is set up for a dialog of the same name.
                ModalScript script({{QStringLiteral("DetailsForm"), [&](QWidget* dialog) {
                                         Type(dialog, "_FaktDate", typed);
                                         Find<QPushButton>(dialog, "CloseButton")->click();
                                     }}});
                Find<QToolButton>(&form, "BasicsDeathMore")->click();
            }
            {
                ModalScript script({{QStringLiteral("DetailsForm"), [&](QWidget* dialog) {
                                         Type(dialog, "_FaktDate2", typed);
                                         Find<QPushButton>(dialog, "CloseButton")->click();
                                     }}});
                Find<QToolButton>(&form, "BasicsChristeningMore")->click();
            }
            form.accept();
            // A refused date would keep the form open. That it is closed shows that the text was
            // taken, even if it is no date.
            EXPECT_FALSE(form.isVisible());
        }
        // The same text went into three boxes by now, yet the message is expected once, not three
        // times. Only this key is counted, so other messages of the basics page or the dialogs do
        // not matter here.
        EXPECT_EQ(TestUi().Keys().count(QStringLiteral("DateKeptAsText")), r.told ? 1 : 0) << TestUi().Keys().join(u' ').toStdString();
        // Complete input: the burial on the facts page.
        TestUi().Reset();
        Options().InputMode = imComplete;
        {
            // From the second row on the burial of the row before is still there and is used
            // again. Adding one each time would pile up burials, and the path lookup could then
            // read a different one from the one typed into.
            TMyData* burial = p->Data->FindChild(u"BURI") ? p->Data->FindChild(u"BURI") : p->Data->AddChildByPath(u"BURI", QString());
            TEingabeForm form;
            form.ShowPerson(p);
            form.show();
            // Selects the burial on the facts page first, because the date box shows the fact
            // selected at the moment.
            form.ShowIndiData(burial);
            Type(&form, "_FaktDate", typed);
            form.accept();
            EXPECT_FALSE(form.isVisible());
        }
        // Stricter than the check for simple input: the whole list of messages is compared, so any
        // other message fails the row as well.
        EXPECT_EQ(TestUi().Keys(), r.told ? QStringList{QStringLiteral("DateKeptAsText")} : QStringList());
        const QString gedcom = QString::fromUtf8(r.gedcom);
        // QStringList(4, gedcom) is a list of four equal texts, one for each entry of paths. A
        // fifth path would need the number changed here and after the round trip.
        EXPECT_EQ(dates(), QStringList(4, gedcom));
        ExpectGedcomRoundTrip([] { return LinkProblems(); });
        EXPECT_EQ(dates(), QStringList(4, gedcom));
    }
}

// The details dialog speaks the program's language on its media and
// godparent buttons and in its picture categories, as the editor does.
TEST_F(DetailsFormTest, TheDetailsDialogsButtonsSpeakTheProgramsLanguage)
{
    // Has to be set before the dialog is constructed, so that the dialog is built in English.
    // Being declared first, it also outlives the dialog.
    ShippedLanguage english{QStringLiteral("English")};
    TDetailsForm dialog;
    const struct {
        const char* name;
        const char* hint;
    } hints[] = {{"FactPicAdd", "Add file"},       {"FactPicDel", "Remove link"},        {"FactPicOpenPic", "Open the medium"},
                 {"FactSourcePicAdd", "Add file"}, {"TaufpateAdd", "Add a person"},      {"TaufpateDel", "Remove the selected person"}};
    for (const auto& h : hints) {
        auto* w = Find<QWidget>(&dialog, h.name);
        ASSERT_NE(w, nullptr) << h.name;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(h.hint)) << h.name;
    }
    auto* category = Find<QComboBox>(&dialog, "FactPicCategoryCB");
    ASSERT_NE(category, nullptr);
    // The category is picked by its position, so an entry put in before "Place" would shift it and
    // break this check.
    EXPECT_EQ(category->itemText(3), QStringLiteral("Place"));
}

// Shown at its default size the details dialog has every tab in sight, in
// both languages, for a christening and for a marriage.
TEST_F(DetailsFormTest, EveryTabIsInSightAtTheDefaultSize)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    ASSERT_TRUE(johann);
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        for (bool marriage : {false, true}) {
            SCOPED_TRACE(std::string(lang) + (marriage ? " marriage" : " christening"));
            // A new dialog for each combination, because a size left from an earlier fact or
            // language would no longer be the default size.
            TDetailsForm dialog;
            dialog.Person = johann;
            if (marriage)
                dialog.OpenFamilyFact(QString(), 0);
            else
                dialog.OpenFact(QString(), QStringLiteral("CHR"));
            dialog.show();
            // Lets the pending show and layout events run, so that the tab bar has its final width
            // when it is measured.
            QApplication::processEvents();
            const QTabBar* bar = Find<QTabWidget>(&dialog, "FactsPageControl")->tabBar();
            // The size hint is the width the bar needs to show its tabs in full. A narrower bar
            // would have to scroll or shorten them.
            EXPECT_GE(bar->width(), bar->sizeHint().width());
            dialog.hide();
        }
    }
}

// The godparents tab and its persons tab show the people picture while
// persons are linked; removing the last one empties both.
TEST_F(DetailsFormTest, TheGodparentTabsShowWhetherPersonsAreLinked)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    ASSERT_TRUE(johann && georg);
    // ChoosePerson is a static hook shared by the whole program. The replacement answers in place
    // of the selection dialog and refers to a local variable of this test, so the saved function
    // must be put back before the test ends.
    const auto saved = TPersonLinkList::ChoosePerson;
    TPersonLinkList::ChoosePerson = [&](bool, TPerson*& chosen) {
        chosen = georg;
        return int(caTake);
    };
    TDetailsForm dialog;
    dialog.Person = johann;
    dialog.OpenFact(QString(), QStringLiteral("CHR"));
    // Joins the pictures of the outer godparents tab and the inner persons tab into one text, so
    // that a single comparison shows if one of them was not updated with the other.
    auto icons = [&] {
        return EditorTabIconName(Find<QWidget>(&dialog, "GodParentsTabSheet")) + u' ' +
               EditorTabIconName(Find<QWidget>(&dialog, "PersonenPatenTabSheet"));
    };
    EXPECT_EQ(icons(), QStringLiteral("empty empty"));
    Find<QToolButton>(&dialog, "TaufpateAdd")->click();
    EXPECT_EQ(Find<QListWidget>(&dialog, "TaufpatenList")->count(), 1);
    EXPECT_EQ(icons(), QStringLiteral("users_men_women users_men_women"));
    // Removing a person asks first; this answer has to be ready before the click, since the
    // question comes up inside it.
    TestUi().answers = {IDYES};
    Find<QToolButton>(&dialog, "TaufpateDel")->click();
    EXPECT_EQ(icons(), QStringLiteral("empty empty"));
    TPersonLinkList::ChoosePerson = saved;
    dialog.reject();
}

// Every tab of the details dialog tells by its picture whether it holds
// anything; the godparents' persons page shows only with persons.
TEST_F(DetailsFormTest, TheTabPicturesTellWhatTheTabsHold)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    ASSERT_NE(georg, nullptr);
    // The note is added to a birth the sample data must already have. It gives the notes tab
    // something to show.
    georg->Data->FindChild(u"BIRT")->AddChildByPath(u"NOTE", QStringLiteral("Hausgeburt"));
    TMyData* christening = georg->Data->AddChildByPath(u"CHR", QString());
    // A godparent given as plain text, not as a link to a person. This is what makes the text page
    // appear without the persons page in the christening case.
    christening->AddChildByPath(u"_GODP", QStringLiteral("Carl Weber"));
    struct Case {
        const char *tag, *title;
        // A flat list of pairs: even positions hold the tab's object name, odd ones the picture
        // expected on it. The loop below walks it in steps of two and needs both halves of a pair.
        QStringList pictures;  // tab name, picture
    };
    // "empty" is the picture of a tab without content. In the christening case the fact tab is
    // empty although the event exists, because the event holds nothing but a godparent, and that
    // counts for the godparents tabs alone.
    const Case cases[] = {
        {"BIRT", "Geburt",
         {"FactTabSheet", "calendar", "NotesTabSheet", "page_white_text", "SourcesTabSheet", "book", "AddressTabSheet",
          "empty", "PicTabSheet", "empty"}},
        {"NAME", "Name", {"NameTabSheet", "vcard", "SexTabSheet", "user"}},
        {"CHR", "Taufe",
         {"FactTabSheet", "empty", "GodParentsTabSheet", "users_men_women", "TextPatenTabSheet", "users_men_women",
          "Fact2TabSheet", "empty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TDetailsForm dialog;
        dialog.Person = georg;
        dialog.OpenFact(QString::fromLatin1(c.title), QString::fromLatin1(c.tag));
        for (int i = 0; i + 1 < c.pictures.size(); i += 2) {
            SCOPED_TRACE(c.pictures[i].toStdString());
            EXPECT_EQ(EditorTabIconName(Find<QWidget>(&dialog, c.pictures[i].toLatin1().constData())), c.pictures[i + 1]);
        }
        if (QString::fromLatin1(c.tag) == u"CHR") {
            // Text only: the persons page is not offered.
            auto* pages = Find<QTabWidget>(&dialog, "GodParentsPageControl");
            EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Find<QWidget>(&dialog, "PersonenPatenTabSheet"))));
            // Hiding the persons page is not enough: the text page must also be the current one,
            // so that the user sees the godparents at once.
            EXPECT_EQ(pages->currentWidget(), Find<QWidget>(&dialog, "TextPatenTabSheet"));
        }
        dialog.reject();
    }
}

// The small handlers: the left halves of the name and address tabs take
// half the width, a box entered has the caret after its text and nothing
// selected, a page chosen gives its first box the focus, Ctrl+A selects a
// memo's text; the godparents' jump buttons sit on the left.
TEST_F(DetailsFormTest, TheDialogsHalvesCaretAndFocusFollowTheUser)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TDetailsForm dialog;
    dialog.Person = georg;
    dialog.OpenFact(QStringLiteral("Name"), QStringLiteral("NAME"));
    dialog.resize(800, 500);
    dialog.show();
    // The focus checks below need an active window; without one the text boxes would not receive
    // the focus.
    QApplication::setActiveWindow(&dialog);
    auto* tabs = Find<QTabWidget>(&dialog, "FactsPageControl");
    for (const char* half : {"NamePanelLeft", "AddressPanel"})
        EXPECT_EQ(Find<QWidget>(&dialog, half)->width(), tabs->width() / 2) << half;
    // A second size shows that the halves follow a later resize and are not just set when the
    // dialog opens. With an odd width the integer division rounds down, here as in the
    // expectation.
    dialog.resize(900, 500);
    EXPECT_EQ(Find<QWidget>(&dialog, "NamePanelLeft")->width(), tabs->width() / 2);
    SaveScreenshot(&dialog, QStringLiteral("details-name"));
    // Tabbed into the given names: the caret at the end, nothing selected.
    auto* given = Find<QLineEdit>(&dialog, "EditVornamen");
    auto* call = Find<QLineEdit>(&dialog, "EditRufname");
    ASSERT_FALSE(given->text().isEmpty());
    call->setFocus();
    // A real key press is needed here. QLineEdit selects its whole text when it is entered by the
    // tab key, so the checks below show that the dialog undoes this. They also fix the order of
    // the boxes: going back from the call name must lead to the given names.
    QTest::keyClick(call, Qt::Key_Backtab);
    ASSERT_TRUE(given->hasFocus());
    EXPECT_FALSE(given->hasSelectedText());
    EXPECT_EQ(given->cursorPosition(), given->text().size());
    // Another page: its first box.
    dialog.OpenFact(QStringLiteral("Geburt"), QStringLiteral("BIRT"));
    tabs->setCurrentWidget(Find<QWidget>(&dialog, "AddressTabSheet"));
    // Asks the dialog for its own focus widget after nothing but a change of page, so the focus
    // must have been moved by the dialog itself.
    EXPECT_EQ(dialog.focusWidget(), Find<QWidget>(&dialog, "StrassenMemo"));
    auto* street = Find<QPlainTextEdit>(&dialog, "StrassenMemo");
    QTest::keyClicks(street, QStringLiteral("Kirchgasse 4"));
    QTest::keyClick(street, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(street->textCursor().selectedText(), QStringLiteral("Kirchgasse 4"));
    dialog.OpenFact(QStringLiteral("Taufe"), QStringLiteral("CHR"));
    // The cast gives null if the list is a plain QListWidget, so this also checks that the dialog
    // uses the program's own list class with its jump buttons.
    auto* list = qobject_cast<TExtendedListBox*>(Find<QListWidget>(&dialog, "TaufpatenList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ButtonOrientation(), TButtonOrientation::Left);
    dialog.reject();
}

TEST_F(DetailsFormTest, ThumbnailSpacingFollowsTheThumbnailSize)
{
    // The products are cut, not rounded. For 64 x 64: 64 * 1.1 = 70.4 gives 70 and 64 * 1.33 =
    // 85.12 gives 85. For 96 x 96: 105.6 gives 105 and 127.68 gives 127. The case 128 x 80 shows
    // that width and height are taken separately, and an empty size stays empty.
    const struct {
        QSize thumbnail, spacing;
    } cases[] = {{{64, 64}, {70, 85}}, {{96, 96}, {105, 127}}, {{128, 80}, {140, 106}}, {{0, 0}, {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailSpacing(c.thumbnail), c.spacing) << c.thumbnail.width() << "x" << c.thumbnail.height();
}

// The dialog's two picture lists: thumbnails of the design size at the
// screen's resolution, spaced by their size, and no hints.
TEST_F(DetailsFormTest, TheDetailsDialogsPictureListsAreSizedByTheScreen)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
    // One picture belongs to the burial itself, the other to its citation. Each of the two lists
    // must show its own one and not the other, hence the count of one in each.
    TMyData* media = buri->AddChildByPath(u"OBJE", QString());
    media->AddChildByPath(u"FILE", QStringLiteral("grave.jpg"));
    media->AddChildByPath(u"TITL", QStringLiteral("Grabstein"));
    TMyData* citation = buri->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch"));
    TMyData* scan = citation->AddChildByPath(u"OBJE", QString());
    scan->AddChildByPath(u"FILE", QStringLiteral("page.jpg"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("BURI"));
    for (const char* name : {"FactPicView", "FactSourcePicView"}) {
        SCOPED_TRACE(name);
        auto* view = Find<QListWidget>(&dialog, name);
        ASSERT_NE(view, nullptr);
        // 64 pixels at 96 dpi, scaled to the screen: 144 dpi gives 144 * 64 / 96 = 96. Multiplying
        // before dividing keeps the integer division from losing the fraction.
        const int edge = view->logicalDpiX() * 64 / 96;
        EXPECT_EQ(view->iconSize(), QSize(edge, edge));
        EXPECT_EQ(view->gridSize(), ThumbnailSpacing(view->iconSize()));
        ASSERT_EQ(view->count(), 1);
        EXPECT_TRUE(view->item(0)->toolTip().isEmpty());
    }
    // A picture with a title is listed under the title, not under its file name.
    EXPECT_EQ(Find<QListWidget>(&dialog, "FactPicView")->item(0)->text(), u"Grabstein");
    auto* tabs = Find<QTabWidget>(&dialog, "FactsPageControl");
    tabs->setCurrentWidget(Find<QWidget>(&dialog, "PicTabSheet"));
    dialog.resize(720, 420);
    dialog.show();
    SaveScreenshot(&dialog, QStringLiteral("details-pictures"));
    dialog.hide();
}

// Goes through the note buttons in one run. The order of the notes changes as follows: "erste",
// "zweite"; after moving down "zweite", "erste, ergänzt"; after adding "dritte" comes last; after
// deleting the first, "erste, ergänzt" and "dritte" are left.
TEST_F(DetailsFormTest, TheDetailsDialogAddsMovesAndDeletesNotes)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
    buri->AddChildByPath(u"NOTE", QStringLiteral("erste"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("BURI"));
    ASSERT_EQ(dialog.ShownNode, buri);
    // One note is not enough for the panel. isHidden is used because the dialog is not shown in
    // this test, so isVisible would be false in both cases.
    EXPECT_TRUE(Find<QWidget>(&dialog, "FactNoteAddDelPanel")->isHidden());
    buri->AddChildByPath(u"NOTE", QStringLiteral("zweite"));
    // The second note was added to the data directly, which the open dialog does not know of.
    // Showing the node again makes it read the notes anew.
    dialog.ShowNode(buri);
    EXPECT_FALSE(Find<QWidget>(&dialog, "FactNoteAddDelPanel")->isHidden());
    auto* memo = Find<QPlainTextEdit>(&dialog, "FactNoteMemo");
    auto* list = Find<QListWidget>(&dialog, "FactNoteList");
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("erste"));
    EXPECT_FALSE(Find<QToolButton>(&dialog, "FactNoteUp")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>(&dialog, "FactNoteDown")->isEnabled());

    memo->setPlainText(QStringLiteral("erste, ergänzt"));
    // The memo's text has not been stored when the button is clicked. It has to be taken over
    // first and then move with its note, otherwise the old text "erste" would appear in row 1.
    Find<QToolButton>(&dialog, "FactNoteDown")->click();
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("erste, ergänzt"));
    Find<QToolButton>(&dialog, "FactNoteAdd")->click();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    memo->setPlainText(QStringLiteral("dritte"));
    // Changing the row must save "dritte" to its own note before the memo is filled with "zweite";
    // the list of notes at the end would show a mix-up.
    list->setCurrentRow(0);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("zweite"));
    TestUi().answersByKey[QStringLiteral("RemoveLink")] = IDYES;
    Find<QToolButton>(&dialog, "FactNoteDel")->click();
    ASSERT_TRUE(dialog.StoreFact(buri));
    QStringList notes;
    // Collects the notes from the data in the order of the children, so the comparison covers
    // their order as well as their texts.
    for (int i = 0; i < buri->ChildCount(); ++i)
        if (buri->GetChild(i)->GetTag() == u"NOTE")
            notes << buri->GetChild(i)->GetValue();
    EXPECT_EQ(notes, QStringList({QStringLiteral("erste, ergänzt"), QStringLiteral("dritte")}));
    EXPECT_TRUE(child->Modified);
}

// A fact without notes takes the typed memo as its first note when the
// dialog is stored, and a second store writes the same one; a memo left
// empty adds no line, so the file stays as it was.
TEST_F(DetailsFormTest, TheMemoOfAFactWithoutNotesBecomesItsFirstNote)
{
    const QString cases[] = {QString(), QStringLiteral("Hausgeburt")};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
        TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
        buri->AddChildByPath(u"DATE", QStringLiteral("1 MAY 1990"));
        // Adding the burial is part of the preparation. The flag is cleared so that the check
        // after the store tells what the store did.
        child->Modified = false;
        TDetailsForm dialog;
        dialog.Person = child;
        dialog.OpenFact(QString(), QStringLiteral("BURI"));
        ASSERT_EQ(dialog.ShownNode, buri);
        auto* memo = Find<QPlainTextEdit>(&dialog, "FactNoteMemo");
        // In the empty case the memo is not touched at all, as when a user opens the dialog and
        // leaves the notes alone.
        if (!text.isEmpty())
            memo->setPlainText(text);
        const auto notes = [buri] {
            QStringList found;
            for (int i = 0; i < buri->ChildCount(); ++i)
                if (buri->GetChild(i)->GetTag() == u"NOTE")
                    found << buri->GetChild(i)->GetValue();
            return found;
        };
        ASSERT_TRUE(dialog.StoreFact(buri));
        EXPECT_EQ(notes(), text.isEmpty() ? QStringList() : QStringList{text});
        // An untouched memo must leave the person unmodified as well. With a text the store has to
        // set the flag.
        EXPECT_EQ(child->Modified, !text.isEmpty());
        // The second store finds the note of the first and must overwrite it: "Hausgeburt" becomes
        // "ergänzt" in a single note. In the empty case the note is created only now.
        memo->setPlainText(QStringLiteral("ergänzt"));
        ASSERT_TRUE(dialog.StoreFact(buri));
        EXPECT_EQ(notes(), QStringList{QStringLiteral("ergänzt")});
        EXPECT_TRUE(child->Modified);
        EXPECT_EQ(buri->GetValueByPath(u"DATE"), QStringLiteral("1 MAY 1990"));
        // Takes the burial away again, so that the next case starts from the same person without
        // one.
        child->Data->DeleteChildAt(child->Data->IndexOfChild(buri));
    }
}

// Citations of a fact: a text citation is edited as its text, a linked one
// shows its source's title read-only; new, up, down and delete; a new
// citation left empty goes again.
TEST_F(DetailsFormTest, TheDetailsDialogEditsCitationsAsText)
{
    // One citation is plain text, the other points to a source record. The steps build on each
    // other, since unlike a note a citation is written to the data while the dialog is still open.
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
    TMyData* text = buri->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch Lindenau"));
    TMyData* linked = buri->AddChildByPath(u"SOUR", QStringLiteral("@S1@"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("BURI"));
    auto* list = Find<QListWidget>(&dialog, "FactSourceList");
    auto* memo = Find<QPlainTextEdit>(&dialog, "FactSourceMemo");
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(Find<QWidget>(&dialog, "FactSourceAddDelPanel")->isHidden());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Kirchenbuch Lindenau"));
    EXPECT_TRUE(memo->isEnabled());

    memo->setPlainText(QStringLiteral("Kirchenbuch Lindenau, S. 12"));
    list->setCurrentRow(1);
    // Choosing another citation already writes the edited text to the node; no store has been
    // called yet.
    EXPECT_EQ(text->GetValue(), QStringLiteral("Kirchenbuch Lindenau, S. 12"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Kirchenbuch Lindenau, S. 12"));
    // The linked citation holds just the pointer @S1@, so the memo shows the title of that record
    // instead. The memo is disabled for it, since typing there would have to change the source and
    // not the citation.
    EXPECT_EQ(memo->toPlainText(), AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"))->GetValueByPath(u"TITL"));
    EXPECT_FALSE(memo->isEnabled());

    Find<QToolButton>(&dialog, "FactSourceUp")->click();
    // The move takes effect in the data at once and not just in the list. The selection goes along
    // with the moved citation, which is why the button for up is disabled afterwards.
    EXPECT_EQ(buri->IndexOfChild(linked), 0);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(Find<QToolButton>(&dialog, "FactSourceUp")->isEnabled());

    // A new citation left empty goes when another is shown.
    Find<QToolButton>(&dialog, "FactSourceNew")->click();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(memo->isEnabled());
    list->setCurrentRow(0);
    EXPECT_EQ(list->count(), 2);
    // The abandoned citation must be gone from the data too, not just from the list, or the file
    // would get an empty SOUR line.
    EXPECT_EQ(buri->ChildCount(), 2);

    Find<QToolButton>(&dialog, "FactSourceNew")->click();
    memo->setPlainText(QStringLiteral("Grabstein"));
    ASSERT_TRUE(dialog.StoreFact(buri));
    ASSERT_EQ(buri->ChildCount(), 3);
    // The store takes over the text still in the memo, so no change of row is needed beforehand. A
    // new citation goes to the end, here index 2.
    EXPECT_EQ(buri->GetChild(2)->GetValue(), QStringLiteral("Grabstein"));

    // The order is now linked, text, "Grabstein", so row 1 is the text citation.
    list->setCurrentRow(1);
    TestUi().answersByKey[QStringLiteral("RemoveLink")] = IDYES;
    Find<QToolButton>(&dialog, "FactSourceDel")->click();
    // After the deletion the pointer is merely compared with the children and no longer read.
    EXPECT_EQ(buri->IndexOfChild(text), -1);
    EXPECT_EQ(list->count(), 2);
    ASSERT_TRUE(dialog.StoreFact(buri));
    EXPECT_EQ(buri->GetChild(0), linked);
    EXPECT_TRUE(child->Modified);
}

// "Verzeichnis öffnen": the fact's own picture is shown selected in its
// folder, a citation's picture opens the bare folder.
TEST_F(DetailsFormTest, TheFolderButtonsShowTheFileOrTheBareFolder)
{
    // The test writes a real picture into the test's own data folder, so that there is a file to
    // be found behind both buttons. What the picture shows does not matter.
    const QString file = m_dataDir.filePath(QStringLiteral("grab.jpg"));
    QImage(8, 8, QImage::Format_RGB32).save(file);
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
    buri->AddChildByPath(u"OBJE", QString())->AddChildByPath(u"FILE", file);
    // Each call returns the node it added, so the chain goes one level deeper each time: the
    // citation, its medium, the medium's file.
    buri->AddChildByPath(u"SOUR", QStringLiteral("Friedhofsregister"))->AddChildByPath(u"OBJE", QString())->AddChildByPath(u"FILE", file);
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("BURI"));
    dialog.show();
    const struct {
        const char* tab;
        const char* button;
        bool selectsFile;
    } cases[] = {{"PicTabSheet", "FactPicOpenPath", true}, {"SourcesTabSheet", "FactSourcePicOpenPath", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Find<QTabWidget>(&dialog, "FactsPageControl")->setCurrentWidget(Find<QWidget>(&dialog, c.tab));
        // A citation's pictures are on an inner tab, so the outer page alone is not enough to
        // bring the button into view for the mouse click.
        if (!c.selectsFile)
            Find<QTabWidget>(&dialog, "FactSourcePageControl")->setCurrentWidget(Find<QWidget>(&dialog, "FactSourcesPicsTabSheet"));
        auto* button = Find<QToolButton>(&dialog, c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QList<std::pair<QString, bool>> asked;
        // The hook takes the request in place of the desktop, so no file manager opens during the
        // test. It is removed straight after the click, because the last step below needs the real
        // way.
        OpenMediumFolderHook = [&asked](const QString& path, bool selectFile) { asked << std::pair{path, selectFile}; };
        QTest::mouseClick(button, Qt::LeftButton);
        OpenMediumFolderHook = nullptr;
        ASSERT_EQ(asked.size(), 1);
        // Comparing QFileInfo objects instead of strings accepts different spellings of the path
        // to the same file.
        EXPECT_EQ(QFileInfo(asked[0].first), QFileInfo(file));
        EXPECT_EQ(asked[0].second, c.selectsFile);
    }
    // The bare folder goes to the desktop as the folder's own address.
    OpenedUrls opened({QStringLiteral("file")});
    // The loop has left the citation's pictures in view, so the button can be clicked again.
    // Without the hook the call now goes as far as the address handed to the desktop, which is
    // caught here for the scheme "file".
    QTest::mouseClick(Find<QToolButton>(&dialog, "FactSourcePicOpenPath"), Qt::LeftButton);
    EXPECT_EQ(opened.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(file).absolutePath())});
    dialog.reject();
}

// The citation list stands at the right of the citation's pages behind a
// splitter; list, splitter and buttons show from two citations on.
TEST_F(DetailsFormTest, TheCitationListSitsBehindASplitterFromTwoCitationsOn)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    // Two is the smallest number that brings out the list; none and one lie just below the limit.
    for (int citations : {0, 1, 2}) {
        SCOPED_TRACE(citations);
        TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
        for (int i = 0; i < citations; ++i)
            buri->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch %1").arg(i + 1));
        TDetailsForm dialog;
        dialog.Person = child;
        dialog.OpenFact(QString(), QStringLiteral("BURI"));
        dialog.show();
        // isVisible is true only for widgets on the current page of a shown dialog, so the sources
        // tab must be in front before anything is checked.
        Find<QTabWidget>(&dialog, "FactsPageControl")->setCurrentWidget(Find<QWidget>(&dialog, "SourcesTabSheet"));
        auto* handle = Find<QSplitterHandle>(&dialog, "FactSourceSplitter");
        ASSERT_NE(handle, nullptr);
        auto* list = Find<QListWidget>(&dialog, "FactSourceList");
        auto* pages = Find<QTabWidget>(&dialog, "FactSourcePageControl");
        const bool several = citations >= 2;
        EXPECT_EQ(handle->isVisible(), several);
        EXPECT_EQ(list->isVisible(), several);
        EXPECT_EQ(Find<QWidget>(&dialog, "FactSourceAddDelPanel")->isVisible(), several);
        EXPECT_TRUE(pages->isVisible());
        if (several) {
            SaveScreenshot(&dialog, QStringLiteral("details-citations"));
            // The two widgets may have different parents, so both positions are converted to the
            // dialog's coordinates. The right edge of the pages is x + width - 1: at x = 10 and a
            // width of 300 it is 309, and the list has to start at 310 or later.
            EXPECT_GT(list->mapTo(&dialog, QPoint()).x(), pages->mapTo(&dialog, QPoint()).x() + pages->width() - 1);
            // The splitter handle must end exactly where the list begins, with no gap between
            // them.
            EXPECT_EQ(handle->mapTo(&dialog, QPoint()).x() + handle->width(), list->mapTo(&dialog, QPoint()).x());
        }
        dialog.reject();
        // Removes this round's burial, so that the next number of citations is not added to it.
        child->Data->DeleteChildAt(child->Data->IndexOfChild(buri));
    }
}

// A fact without citations: the text typed becomes its first citation.
TEST_F(DetailsFormTest, TextTypedWithoutACitationMakesOne)
{
    TPerson* child = ByGivenName(QStringLiteral("Friedrich"));
    TMyData* buri = child->Data->AddChildByPath(u"BURI", QString());
    buri->AddChildByPath(u"DATE", QStringLiteral("1950"));
    TDetailsForm dialog;
    dialog.Person = child;
    dialog.OpenFact(QString(), QStringLiteral("BURI"));
    EXPECT_TRUE(Find<QWidget>(&dialog, "FactSourceAddDelPanel")->isHidden());
    // There is no citation the memo could belong to yet. The text must not be lost when the fact
    // is stored; the store has to create the SOUR for it.
    Find<QPlainTextEdit>(&dialog, "FactSourceMemo")->setPlainText(QStringLiteral("Friedhofsregister"));
    ASSERT_TRUE(dialog.StoreFact(buri));
    EXPECT_EQ(buri->GetValueByPath(u"SOUR"), QStringLiteral("Friedhofsregister"));
}

// The parents page's tab shows who is there: both parents, one, or none.
TEST_F(DetailsFormTest, TheParentsTabPictureShowsWhoIsThere)
{
    // Set before the forms are built, overriding the simple input of the fixture, since this test
    // looks at the main pages of the editor.
    Options().InputMode = imComplete;
    const struct {
        const char* given;
        const char* icon;
    } cases[] = {{"Georg", "users_men_women"}, {"Johann Friedrich", "empty"}};
    for (const auto& c : cases) {
        TPerson* p = ByGivenName(QString::fromUtf8(c.given));
        ASSERT_NE(p, nullptr) << c.given;
        TEingabeForm form;
        form.ShowPerson(p);
        auto* pages = Find<QTabWidget>(&form, "PageControlMain");
        // epParents is used directly as the index of the page, so the enumeration and the order of
        // the pages have to stay in step.
        EXPECT_EQ(EditorTabIconName(pages->widget(epParents)), QString::fromLatin1(c.icon)) << c.given;
        form.accept();
    }
}

// The name header cuts a long name and gives it as the hint only then.
TEST_F(DetailsFormTest, TheNameHintShowsOnlyWhenTheNameIsCut)
{
    TCutLabel label;
    label.setText(QStringLiteral("Johann Friedrich Wilhelm Maximilian von Kornfeld-Oberholz"));
    // The narrow width comes first on purpose: the hint set for the cut name has to be taken away
    // again once there is room for all of it.
    for (const int width : {60, 2000}) {
        label.resize(width, 20);
        // The label is never shown, and grab() makes it paint all the same. The state checked
        // below is that after painting at the new width.
        label.grab();
        EXPECT_EQ(label.toolTip().isEmpty(), width == 2000) << width;
        EXPECT_EQ(label.IsCut(), width == 60) << width;
    }
}


// The dialog's place button carries the editor's caption and copies the
// place's name alone: a place record's postal code, region and country stay out.
TEST_F(DetailsFormTest, ThePlaceButtonCopiesOnlyThePlaceName)
{
    TPerson* p = ByGivenName(QStringLiteral("Friedrich"));
    const QString place = QStringLiteral("Lindenau, Saxony, Germany");
    // The place gets a record with a postal code and a region, so that there is something the
    // button could copy by mistake.
    AddKnownPlace(place, QStringLiteral("@L9@"), {{u"POST", "04177"}, {u"_STAE", "Sachsen"}});
    TMyData* residence = p->Data->AddChildByPath(u"RESI", QString());
    residence->AddChildByPath(u"PLAC", place);
    const struct {
        const char* language;
        const char* caption;
    } languages[] = {{"English", "Copy place here"}, {"German", "Ort hierher kopieren"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        ShippedLanguage lang{QString::fromLatin1(l.language)};
        TDetailsForm dialog;
        dialog.Person = p;
        // Shows the residence directly. Nothing is stored in this loop, so the same node serves
        // for both languages.
        dialog.ShowNode(residence);
        auto* copy = Find<QPushButton>(&dialog, "AddrPlaceCopy");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->text(), QString::fromUtf8(l.caption));
        // Differs from the 04177 of the place record, so the check after the click can tell a kept
        // code from a copied one.
        Type(&dialog, "_AddrZipEdit", QStringLiteral("1234"));
        copy->click();
        EXPECT_EQ(Find<QLineEdit>(&dialog, "_AddrPlaceEdit")->text(), place);
        // setText alone would leave the flag cleared. The button has to set it, so that the copied
        // place counts as user input just like typed text.
        EXPECT_TRUE(Find<QLineEdit>(&dialog, "_AddrPlaceEdit")->isModified());
        EXPECT_EQ(Find<QLineEdit>(&dialog, "_AddrZipEdit")->text(), QStringLiteral("1234"));
        EXPECT_EQ(Find<QLineEdit>(&dialog, "_AddrStateEdit")->text(), QString());
        Find<QTabWidget>(&dialog, "FactsPageControl")->setCurrentWidget(Find<QWidget>(&dialog, "AddressTabSheet"));
        dialog.resize(720, 420);
        dialog.show();
        SaveScreenshot(&dialog, QStringLiteral("details-address-%1").arg(QString::fromLatin1(l.language)));
        dialog.hide();
    }
}

}  // namespace
}  // namespace wzk::test
