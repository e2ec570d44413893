// The person editor's fact tabs in detail: "more" and "less", the preferred
// name and occupation, the fact's notes opened at a line, the caret on
// entering a box, the tab pictures, the life course's other persons, and
// closing through the title bar.

#include "ModalScript.h"
#include "PersonEditorFixture.h"
#include "Screenshots.h"
#include "TreeLines.h"

#include "core/FactDetailRules.h"
#include "core/Names.h"
#include "core/PersonFactModel.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/PersonQueries.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EingabeForm.h"
#include "fileio/DataDump.h"
#include "services/Language.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Opens the person editor on people from the fixture's tree, works it with clicks, typed keys and
// row selection, and checks the widgets as well as the records behind them. The usual path is to
// extend a person's record with BuildTree, open the form with Open, pick a fact with ShowFact, act
// on widgets found by object name, and leave through accept(), after which the stored values are
// compared. OpenAtPage and OpenAtRecord have to be set before Open, because ShowPerson runs inside
// it. Options(), TestUi(), AllData and DataModified are shared with the program code, so a test
// sets or resets what it depends on before the step it checks.
class EditorMoreTest : public PersonEditorFormTest {
protected:
    template <typename W = QWidget>
    static W* Child(TEingabeForm& form, const char* name)
    {
        // The lookup needs both the object name and the widget type to match. A miss is reported
        // with EXPECT, since ASSERT cannot be used in a function that returns a value, so the
        // caller then gets null and must not dereference it.
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QWidget* FactTab(TEingabeForm& form, const char* name) { return Child(form, name); }
    // Pictures are compared by the name tied to the page widget, not by their pixels.
    static QString Icon(TEingabeForm& form, const char* page) { return EditorTabIconName(Child(form, page)); }
    // Shows the fact as a click in the fact list would.
    static void ShowFact(TEingabeForm& form, TMyData* fact)
    {
        auto* tree = Child<QTreeView>(form, "IndiBasicDataTree");
        // Changing the current index makes the form switch its fact at once, so no event
        // processing is needed before the check. A failed ASSERT here leaves this helper alone;
        // the calling test carries on.
        tree->setCurrentIndex(form.FactModel()->IndexOf(fact));
        ASSERT_EQ(form.State().SelectedFact, fact);
    }
    // The address copy button with the persons of these given names ticked.
    static void CopyAddressTo(TEingabeForm& form, const QStringList& given)
    {
        // The script has to exist before the click at the end of this method: the dialog is modal,
        // so that click does not come back until the script has pressed OK.
        ModalScript script({{QStringLiteral("CopyDataForm"), [&](QWidget* dialog) {
                                 auto* persons = dialog->findChild<QListWidget*>(QStringLiteral("PersonsListBox"));
                                 ASSERT_NE(persons, nullptr);
                                 // A person is ticked when the row's text contains one of the
                                 // names, so a name that is part of another row's text ticks that
                                 // row too. Boxes that were already ticked stay as they are.
                                 for (int i = 0; i < persons->count(); ++i)
                                     for (const QString& g : given)
                                         if (persons->item(i)->text().contains(g))
                                             persons->item(i)->setCheckState(Qt::Checked);
                                 dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        Child<QToolButton>(form, "FactAddrCopy")->click();
    }
    static void Open(TEingabeForm& form, TPerson* p)
    {
        // The fixed size gives the fact tabs comparable heights from test to test. The person is
        // loaded before the form is shown, and the events are processed so that layout is finished
        // when a caller measures or clicks. The same form can be opened again after accept();
        // widget pointers fetched earlier remain usable.
        form.resize(900, 640);
        form.ShowPerson(p);
        form.show();
        QApplication::processEvents();
    }
};

TEST_F(EditorMoreTest, MoreAndLessShowAndHideThePrefixAndInternetBoxes)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    TEingabeForm form;
    Open(form, p);
    // The first NAME fact brings up the name tab, where the buttons and the prefix box of this
    // test sit.
    ShowFact(form, p->Data->FindChild(u"NAME"));
    auto* tabs = Child<QTabWidget>(form, "FactsPageControl");
    auto* prefix = Child<QLineEdit>(form, "EditNPFX");
    auto* more = Child<QToolButton>(form, "MoreName");
    auto* morePlus = Child<QToolButton>(form, "MoreNamePlus");
    auto* less = Child<QToolButton>(form, "LessName");
    EXPECT_FALSE(form.DetailsOpenedUp());
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for a
    // box on a tab that is not in front, which matters below for boxes of the sources tab.
    EXPECT_TRUE(prefix->isHidden());
    EXPECT_FALSE(more->isHidden());
    EXPECT_TRUE(morePlus->isHidden());
    EXPECT_TRUE(less->isHidden());
    // Height with the details closed, the base for both comparisons further down.
    const int collapsed = tabs->height();

    QTest::mouseClick(more, Qt::LeftButton);
    // The new height takes effect with the layout events, so they must run before tabs->height()
    // is read.
    QApplication::processEvents();
    EXPECT_TRUE(form.DetailsOpenedUp());
    // Opening up holds for the whole form: the button was pressed on the name tab, yet the
    // internet box and the more and less buttons of the sources tab follow as well.
    for (const char* name : {"EditNPFX", "EditSPFX", "EditNSFX", "QuelleInternetEdit"})
        EXPECT_FALSE(Child(form, name)->isHidden()) << name;
    EXPECT_TRUE(more->isHidden());
    EXPECT_FALSE(less->isHidden());
    EXPECT_FALSE(Child(form, "LessSourceInfos")->isHidden());
    EXPECT_TRUE(Child(form, "MoreSourceInfos")->isHidden());
    // The threshold parts the two states without pinning exact pixels: opened up, the tabs are
    // taller by at least this amount; closed again, they must be below the same bound.
    EXPECT_GE(tabs->height(), collapsed + MoreLessThreshold96);

    // A title typed while opened up: after "less" the twin tells of it.
    // The header shows the name as typed.
    prefix->setFocus();
    // Key presses go through the box as a user's typing does and send textEdited, which setText()
    // would not.
    QTest::keyClicks(prefix, QStringLiteral("Dr."));
    EXPECT_EQ(Child<QLabel>(form, "_Fullname")->text(), u"Dr. Georg Kornfeld");
    QTest::mouseClick(less, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(form.DetailsOpenedUp());
    EXPECT_TRUE(prefix->isHidden());
    // The two opening buttons take turns: "more" shows while the hidden boxes are empty, and its
    // twin takes its place once one of them holds something, here the "Dr." just typed.
    EXPECT_TRUE(more->isHidden());
    EXPECT_FALSE(morePlus->isHidden());
    EXPECT_TRUE(less->isHidden());
    EXPECT_LT(tabs->height(), collapsed + MoreLessThreshold96);
    // Hidden again, the typed title is stored all the same.
    form.accept();
    EXPECT_EQ(p->Data->GetValueByPath(u"NAME.NPFX"), u"Dr.");
}

TEST_F(EditorMoreTest, PreferredNameAndOccupationBoxes)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    // Adds a second name and a second occupation behind the existing ones. The preferred name is
    // told by its place, the first NAME being the preferred one, while the preferred occupation is
    // told by a _PRIM line, so Miller is preferred although it comes second.
    BuildTree(p->Data, QStringLiteral("1 NAME Jörg /Kornfeld/\n2 GIVN Jörg\n2 SURN Kornfeld\n2 TYPE aka\n"
                                      "1 OCCU Miller\n2 _PRIM Y"));
    // FindFact counts from 0 among the facts of one tag. The pointers are kept because the order
    // of the names changes below, while each pointer stays with its own fact.
    TMyData* first = FindFact(p, u"NAME", 0);
    TMyData* second = FindFact(p, u"NAME", 1);
    TMyData* farmer = FindFact(p, u"OCCU", 0);
    TMyData* miller = FindFact(p, u"OCCU", 1);
    TEingabeForm form;
    Open(form, p);
    auto* primName = Child<QCheckBox>(form, "cbPrimName");
    auto* primJob = Child<QCheckBox>(form, "cbPrimJob");

    ShowFact(form, first);
    EXPECT_TRUE(primName->isVisibleTo(&form) || !primName->isHidden());
    EXPECT_TRUE(primName->isChecked());
    // The preferred one cannot be unticked. The way to change it is to tick the box on another
    // name, so the box is enabled there and locked here.
    EXPECT_FALSE(primName->isEnabled());
    EXPECT_FALSE(Child(form, "EditMARNM")->isHidden());
    EXPECT_FALSE(Child(form, "LabelFN")->isHidden());  // two names: the plain caption
    ShowFact(form, second);
    EXPECT_FALSE(primName->isChecked());
    EXPECT_TRUE(primName->isEnabled());
    // A name with a type has no married name, nickname or call name.
    for (const char* name : {"EditMARNM", "EditNICK", "EditRufname"})
        EXPECT_TRUE(Child(form, name)->isHidden()) << name;
    // Ticking moves the name to the front of the record: the order first, second becomes second,
    // first. The box then locks, as the shown name is now the preferred one.
    primName->click();
    EXPECT_EQ(FindFact(p, u"NAME", 0), second);
    EXPECT_EQ(FindFact(p, u"NAME", 1), first);
    EXPECT_TRUE(primName->isChecked());
    EXPECT_FALSE(primName->isEnabled());

    ShowFact(form, farmer);
    EXPECT_FALSE(primJob->isHidden());
    EXPECT_FALSE(primJob->isChecked());
    EXPECT_TRUE(primJob->isEnabled());
    // Miller's box is ticked on account of its _PRIM line, not its position.
    ShowFact(form, miller);
    EXPECT_TRUE(primJob->isChecked());
    EXPECT_FALSE(primJob->isEnabled());
    ShowFact(form, farmer);
    primJob->click();
    // The mark moves over: the farmer gets _PRIM Y, and the miller's line is taken out altogether
    // instead of being set to another value. The order of the occupations plays no part.
    EXPECT_EQ(farmer->GetValueByPath(u"_PRIM"), u"Y");
    EXPECT_FALSE(miller->FindChild(u"_PRIM"));
    EXPECT_FALSE(primJob->isEnabled());
    form.accept();
    // The changes were made by the user: stamped and modified.
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(p->Data->GetValueByPath(u"CHAN.DATE"), u"14 DEC 2026");

    // With a single name or occupation neither box shows.
    TPerson* single = ByGivenName(QStringLiteral("Heinrich"));
    // The same form is opened for another person, so primName and primJob still point at the live
    // boxes and show whether a person with single facts hides them again.
    Open(form, single);
    ShowFact(form, single->Data->FindChild(u"NAME"));
    EXPECT_TRUE(primName->isHidden());
    EXPECT_FALSE(Child(form, "LabelGN")->isHidden());  // the only name: a birth name
    EXPECT_TRUE(Child(form, "LabelFN")->isHidden());
    EXPECT_FALSE(Child(form, "EditRufname")->isHidden());
    ShowFact(form, single->Data->FindChild(u"OCCU"));
    EXPECT_TRUE(primJob->isHidden());
    form.accept();
}

TEST_F(EditorMoreTest, AssociatedPersonAndTypedRecordMarkShow)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    // The first reference leads to Johann Friedrich. No person answers to the second, which gives
    // the case of an association that names nobody. The REFN value is the start for the typing at
    // the end.
    BuildTree(p->Data, QStringLiteral("1 ASSO @I1@\n2 RELA Godfather\n1 ASSO @I999@\n2 RELA Witness\n1 REFN K-4"));
    // The header check at the end of the test, with the record number in brackets, is made under
    // this setting.
    Options().NoAfterName2 = 2;
    TEingabeForm form;
    Open(form, p);
    auto* person = Child<QLineEdit>(form, "FactAssoPersonEdit");
    ShowFact(form, FindFact(p, u"ASSO", 0));
    EXPECT_EQ(person->text(), NavigatorNameText(johann));
    EXPECT_EQ(person->toolTip(), GetPersonNameAndLifeSpan(johann));
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(person->toolTip().isEmpty());
    ShowFact(form, FindFact(p, u"ASSO", 1));  // names nobody
    // An unresolved reference leaves the box empty, and the previous person's tooltip must give
    // way to the prompt to choose someone.
    EXPECT_EQ(person->text(), QString());
    EXPECT_EQ(person->toolTip(), TranslateKey(QStringLiteral("ChoosePersonByClick")));

    ShowFact(form, p->Data->FindChild(u"REFN"));
    auto* value = Child<QLineEdit>(form, "_FaktValue");
    value->setFocus();
    // Puts the caret behind the text without selecting it, so that the typed 9 is appended and K-4
    // becomes K-49. With the text selected, the key would replace it.
    value->end(false);
    QTest::keyClicks(value, QStringLiteral("9"));
    // The header follows the typing before anything is accepted; the record is checked after
    // accept().
    EXPECT_TRUE(Child<QLabel>(form, "_Fullname")->text().endsWith(u" [K-49]"));
    form.accept();
    EXPECT_EQ(p->Data->GetValueByPath(u"REFN"), u"K-49");
}

// The citation buttons move the selected citation among the fact's lines;
// what is typed into the one shown stays with it.
TEST_F(EditorMoreTest, CitationsMoveUpAndDownWithTheirText)
{
    TPerson* p = ByGivenName(QStringLiteral("Heinrich"));
    BuildTree(p->Data, QStringLiteral("1 SOUR Parish register\n1 SOUR Census list\n1 SOUR Letter"));
    TEingabeForm form;
    auto* sources = Child<QListWidget>(form, "FactSourceList");
    auto* up = Child<QToolButton>(form, "FactSourceUp");
    auto* down = Child<QToolButton>(form, "FactSourceDown");
    form.OpenAtPage = 1;
    // Opening at the first citation puts the form on the sources list with row 0 selected, which
    // is why "up" is locked and "down" is free.
    form.OpenAtRecord = FindFact(p, u"SOUR", 0);
    Open(form, p);
    ASSERT_EQ(sources->count(), 3);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    // The text is changed first and the citation moved afterwards, so each move has to carry the
    // new text along and not put it into the neighbour that takes over the row.
    Child<QPlainTextEdit>(form, "FactSourceMemo")->setPlainText(QStringLiteral("Parish register, vol. 2"));
    // Starting from Parish, Census, Letter, the first click gives Census, Parish, Letter and the
    // second gives Census, Letter, Parish. The selection goes along to row 2, where "down" locks.
    // The "up" click then swaps Parish with Letter again, which is the order in the table below.
    down->click();
    down->click();
    EXPECT_EQ(sources->currentRow(), 2);
    EXPECT_FALSE(down->isEnabled());
    up->click();
    const struct {
        int index;
        const char* text;
    } order[] = {{0, "Census list"}, {1, "Parish register, vol. 2"}, {2, "Letter"}};
    for (const auto& o : order) {
        // Record and list are compared row by row, so a move made in just one of them is noticed.
        EXPECT_EQ(FindFact(p, u"SOUR", o.index)->GetValue(), QString::fromLatin1(o.text)) << o.index;
        EXPECT_EQ(sources->item(o.index)->text(), QString::fromLatin1(o.text)) << o.index;
    }
    // The moves and the text act on the record straight away: this flag and the comparisons above
    // are read before accept().
    EXPECT_TRUE(p->Modified);
    form.accept();
}

// The address tab's copy button: a fact without an address has nothing to copy.
TEST_F(EditorMoreTest, TheAddressCopyButtonsSayWhenThereIsNoAddress)
{
    TPerson* p = ByGivenName(QStringLiteral("Heinrich"));
    TEingabeForm form;
    Open(form, p);
    for (const char* button : {"FactAddrCopy", "SpouseAddrCopy"})
        ASSERT_NE(form.findChild<QToolButton*>(QString::fromLatin1(button)), nullptr) << button;
    ShowFact(form, p->Data->FindChild(u"BIRT"));
    // Drops messages recorded so far, so that the count below covers this click alone.
    TestUi().Reset();
    // No script for the copy dialog is set up here: without an address the button stops at its
    // message and the dialog does not open.
    Child<QToolButton>(form, "FactAddrCopy")->click();
    // Messages are compared by their key, which keeps the check independent of the language in
    // use.
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoData")});
    // Only told: an OK button and no icon.
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_EQ(TestUi().messages[0].flags, MB_OK);
    form.accept();
}

TEST_F(EditorMoreTest, OpenedAtANoteOrCitationLineSelectsIt)
{
    TPerson* p = ByGivenName(QStringLiteral("Heinrich"));
    BuildTree(p->Data, QStringLiteral("1 NOTE First note\n1 NOTE Second note\n1 NOTE Third note\n"
                                      "1 SOUR Parish register\n1 SOUR Census list"));
    // A dump of the whole tree, compared after two openings that just select something. It shows
    // that filling the lists and memos and then accepting writes nothing back.
    const QString before = DataDumpText(*AllData);
    TMyData* secondNote = FindFact(p, u"NOTE", 1);
    TMyData* secondSource = FindFact(p, u"SOUR", 1);
    TEingabeForm form;
    // The widgets exist from the form's construction on, so they can be fetched before the first
    // Open.
    auto* notes = Child<QListWidget>(form, "FactNoteList");
    auto* memo = Child<QPlainTextEdit>(form, "FactNoteMemo");
    auto* sources = Child<QListWidget>(form, "FactSourceList");
    auto* tabs = Child<QTabWidget>(form, "FactsPageControl");

    form.OpenAtPage = 1;
    form.OpenAtRecord = secondNote;
    Open(form, p);
    // The notes and citations are direct lines of the person, not of one of its events, so the row
    // selected is the person's own.
    EXPECT_EQ(form.State().SelectedFact, p->Data);  // the person's own row
    EXPECT_EQ(tabs->currentWidget()->objectName(), u"NotesTabSheet");
    ASSERT_EQ(notes->count(), 3);
    EXPECT_FALSE(notes->isHidden());
    EXPECT_EQ(notes->currentRow(), 1);
    EXPECT_EQ(memo->toPlainText(), u"Second note");
    // The record to preselect is used up by the opening, so that showing another fact later does
    // not jump to it again.
    EXPECT_EQ(form.PreselectRecord, nullptr);
    form.accept();

    form.OpenAtPage = 1;
    // The target is set anew for each opening, and before Open. This time it is a citation, so the
    // other tab has to come to the front.
    form.OpenAtRecord = secondSource;
    Open(form, p);
    EXPECT_EQ(tabs->currentWidget()->objectName(), u"SourcesTabSheet");
    EXPECT_EQ(sources->currentRow(), 1);
    EXPECT_EQ(notes->currentRow(), 0);  // the notes list starts at its first entry
    form.accept();
    // Two openings and two accepts later the data is still the same, before the next part starts
    // to change it.
    EXPECT_EQ(DataDumpText(*AllData), before);

    // The memo edits the note selected in the list; moving to another note
    // stores it, and the store writes the note shown.
    form.OpenAtPage = 1;
    form.OpenAtRecord = secondNote;
    Open(form, p);
    memo->setFocus();
    // Typed text goes in at the caret, so it is moved to the end first; the keys then turn "Second
    // note" into "Second note added".
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" added"));
    // Changing the row first stores the memo into the note being left, and then loads the next
    // one. In the opposite order the second note would receive the third one's text.
    notes->setCurrentRow(2);
    EXPECT_EQ(GetLinkedText(secondNote), u"Second note added");
    EXPECT_EQ(memo->toPlainText(), u"Third note");
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("!"));
    form.accept();
    // The third note was still on show when the form was accepted, so its "!" is stored by
    // accept() and not by a change of row.
    EXPECT_EQ(GetLinkedText(FindFact(p, u"NOTE", 2)), u"Third note!");
    // The first note was not selected in this opening and must come out unchanged.
    EXPECT_EQ(FindFact(p, u"NOTE", 0)->GetValue(), u"First note");
    EXPECT_TRUE(DataModified);
}

TEST_F(EditorMoreTest, EnteringABoxPutsTheCaretAtItsEnd)
{
    TPerson* p = ByGivenName(QStringLiteral("Georg"));
    TEingabeForm form;
    Open(form, p);
    ShowFact(form, p->Data->FindChild(u"BIRT"));
    auto* date = Child<QLineEdit>(form, "_FaktDate");
    auto* place = Child<QLineEdit>(form, "_FaktPlace");
    // With an empty box the end is position 0, and the caret check below would prove nothing.
    ASSERT_FALSE(place->text().isEmpty());
    // Entering a box by the tab key selects nothing and puts the caret at
    // the end (the entering itself, as the focus change delivers it).
    for (QLineEdit* box : {date, place}) {
        // Starts the caret at the front, so the check cannot pass by the caret having been left at
        // the end.
        box->setCursorPosition(0);
        // The event is sent to the box directly, so the result does not hang on the window being
        // active. The tab reason matters: a QLineEdit selects its whole text when entered that
        // way, and the form has to undo this.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        EXPECT_FALSE(box->hasSelectedText()) << box->objectName().toStdString();
        EXPECT_EQ(box->cursorPosition(), box->text().size()) << box->objectName().toStdString();
        // Each entering is paired with a leaving, so both boxes go through the full round. As
        // nothing was typed, this must not count as a change, which the last check of the test
        // confirms.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    form.accept();
    EXPECT_FALSE(DataModified);
}

TEST_F(EditorMoreTest, AClickInAMarkerColumnOpensItsTab)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    TEingabeForm form;
    Open(form, p);
    auto* tree = Child<QTreeView>(form, "IndiBasicDataTree");
    auto* tabs = Child<QTabWidget>(form, "FactsPageControl");
    // Clicks the given column in the fact's row and returns the object name of the tab then in
    // front. The fact must end up selected too, whichever column was hit.
    auto click = [&](const TMyData* fact, int column) {
        const QModelIndex at = form.FactModel()->IndexOf(fact).siblingAtColumn(column);
        // visualRect() is given in the viewport's coordinates, so the row has to be scrolled into
        // view first and the click has to go to the viewport, not to the tree itself.
        tree->scrollTo(at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
        QApplication::processEvents();
        EXPECT_EQ(form.State().SelectedFact, fact);
        return tabs->currentWidget()->objectName();
    };
    TMyData* birth = p->Data->FindChild(u"BIRT");
    // The calls build on each other: each starts from the tab the one before left in front. The
    // notes tab reached in the third call is what the last two expect to find still open.
    EXPECT_EQ(click(birth, fcSources), u"SourcesTabSheet");
    EXPECT_EQ(click(birth, fcPrivacy), u"PrivacyTabSheet");
    EXPECT_EQ(click(p->Data, fcNotes), u"NotesTabSheet");
    // A tab the fact does not have leaves the active one; so does a column
    // without a tab.
    EXPECT_EQ(click(p->Data->FindChild(u"NAME"), fcAddress), u"NotesTabSheet");
    EXPECT_EQ(click(birth, fcDate), u"NotesTabSheet");
    form.accept();
    EXPECT_FALSE(DataModified);
}

TEST_F(EditorMoreTest, TabPicturesTellWhatATabHolds)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    // Adds a christening known to have taken place, but without date, place or source, and one
    // pending task for the tasks page.
    BuildTree(p->Data, QStringLiteral("1 CHR Y\n1 _TODO Find the baptism\n2 STAT pending"));
    TEingabeForm form;
    Open(form, p);
    ShowFact(form, p->Data->FindChild(u"BIRT"));
    EXPECT_EQ(Icon(form, "FactTabSheet"), u"calendar");
    EXPECT_EQ(Icon(form, "SourcesTabSheet"), u"book");
    // "empty" is a picture name of its own: a tab without content gets that picture, so the
    // comparison is with this word and not with an empty string.
    EXPECT_EQ(Icon(form, "NotesTabSheet"), u"empty");
    ShowFact(form, p->Data->FindChild(u"CHR"));
    EXPECT_EQ(Icon(form, "FactTabSheet"), u"textfield");  // date and place unknown
    EXPECT_EQ(Icon(form, "SourcesTabSheet"), u"empty");
    ShowFact(form, p->Data->FindChild(u"NAME"));
    EXPECT_EQ(Icon(form, "NameTabSheet"), u"vcard");
    ShowFact(form, p->Data->FindChild(u"SEX"));
    EXPECT_EQ(Icon(form, "SexTabSheet"), u"user");
    // The pages: partners, the person's note, media and the pending task.
    EXPECT_EQ(Icon(form, "TSPartner"), u"user");
    EXPECT_EQ(Icon(form, "TSAnmerkungen"), u"page_white_text");
    EXPECT_EQ(Icon(form, "TSBilder"), u"picture-zq");
    EXPECT_EQ(Icon(form, "TSTasks"), u"battery_half");
    EXPECT_EQ(Icon(form, "TSLebenslauf"), u"calendar");
    auto* pages = Child<QTabWidget>(form, "PageControlMain");
    // The checks above read the picture's name; this one makes sure that a picture really is set
    // on the tab. indexOf() needs the page widget, as the tab bar knows pages by position.
    EXPECT_FALSE(pages->tabIcon(pages->indexOf(Child(form, "TSBilder"))).isNull());
    form.accept();

    // The same form moves on to a person without partner or tasks, so the pictures set for the
    // previous person have to be taken back.
    TPerson* single = ByGivenName(QStringLiteral("Emma"));
    Open(form, single);
    EXPECT_EQ(Icon(form, "TSPartner"), u"empty");
    EXPECT_EQ(Icon(form, "TSTasks"), u"empty");
    form.accept();
}

// The tasks page's picture is the lowest status of all tasks, whatever
// their order: a task without status counts lowest of all.
TEST_F(EditorMoreTest, TheTasksPictureIsTheLowestStatusInAnyOrder)
{
    // The deciding task stands last in the second and fourth cases and first in the fifth and
    // sixth, so taking the status from the first or the last task alone would fail. The fourth and
    // fifth cases hold the same kind of pair in opposite order. Capital letters in COMPLETED and
    // Pending must make no difference.
    const struct {
        const char* tasks;
        const char* icon;
    } cases[] = {
        {"1 _TODO\n2 DESC a\n2 STAT completed\n1 _TODO\n2 DESC b\n2 STAT COMPLETED", "battery_full"},
        {"1 _TODO\n2 DESC a\n2 STAT completed\n1 _TODO\n2 DESC b\n2 STAT open", "battery_low"},
        {"1 _TODO\n2 DESC a\n2 STAT 1\n1 _TODO\n2 DESC b\n2 STAT Pending", "battery_half"},
        {"1 _TODO\n2 DESC a\n2 STAT completed\n1 _TODO\n2 DESC b", "accept_button"},
        {"1 _TODO\n2 DESC a\n1 _TODO\n2 DESC b\n2 STAT completed", "accept_button"},
        {"1 _TODO\n2 DESC a\n1 _TODO\n2 DESC b\n2 STAT pending", "accept_button"},
    };
    TPerson* p = ByGivenName(QStringLiteral("Emma"));
    TEingabeForm form;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tasks);
        // Clears the tasks of the case before, as the person is shared by all cases. FindChild
        // returns one task at a time, so it is asked again after each deletion until none is left.
        while (TMyData* task = p->Data->FindChild(u"_TODO"))
            p->Data->DeleteChildAt(p->Data->IndexOfChild(task));
        BuildTree(p->Data, QString::fromLatin1(c.tasks));
        // Opening again makes the form work out its page pictures from the new tasks.
        Open(form, p);
        EXPECT_EQ(Icon(form, "TSTasks"), QString::fromLatin1(c.icon));
        form.accept();
    }
}

// A residence's address never goes into a partnership: with the option on,
// both parents still get it, the mother too although the father's
// partnership with her would have been chosen for another kind of fact.
TEST_F(EditorMoreTest, AResidenceAddressGoesToBothParentsWhateverTheOption)
{
    TPerson* p = ByGivenName(QStringLiteral("Heinrich"));
    TPerson* father = ByGivenName(QStringLiteral("Georg"));
    TPerson* mother = ByGivenName(QStringLiteral("Margarethe"));
    BuildTree(p->Data, QStringLiteral("1 RESI\n2 PLAC Lindenau\n2 ADDR Hauptstr. 1"));
    // The setting under which another kind of fact could have its address put into a partnership.
    // A residence has to ignore it.
    Options().CopyPersonOption = 1;
    TEingabeForm form;
    Open(form, p);
    ShowFact(form, p->Data->FindChild(u"RESI"));
    TestUi().Reset();
    CopyAddressTo(form, {QStringLiteral("Georg"), QStringLiteral("Margarethe")});
    // The copy goes through without any message.
    EXPECT_EQ(TestUi().Keys(), QStringList());
    for (TPerson* q : {father, mother}) {
        SCOPED_TRACE(q->GetGivenNames().toStdString());
        // Each parent gets a residence of their own, with the place as well as the address, just
        // as in the child's record.
        EXPECT_EQ(q->Data->GetValueByPath(u"RESI.ADDR"), u"Hauptstr. 1");
        EXPECT_EQ(q->Data->GetValueByPath(u"RESI.PLAC"), u"Lindenau");
    }
    // The parents' shared family record is looked up through the father's list of spouses. It must
    // hold no RESI, otherwise the address would have gone into the partnership after all.
    TMyData* family = father->GetFamily(father->IndexOfSpouse(mother));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->FindChild(u"RESI"), nullptr);
    form.accept();
}

// An event's address goes into the relative's event of the same type, the
// type compared without regard to letter case; no second event is made.
TEST_F(EditorMoreTest, AnEventAddressGoesIntoTheEventOfTheSameTypeInAnyCase)
{
    TPerson* p = ByGivenName(QStringLiteral("Heinrich"));
    TPerson* father = ByGivenName(QStringLiteral("Georg"));
    BuildTree(p->Data, QStringLiteral("1 EVEN\n2 TYPE Auswanderung\n2 PLAC Bremen\n2 ADDR Hafen 3"));
    // The father's event differs in the first letter's case and has its own place but no address,
    // so a match can be told from a newly made event.
    BuildTree(father->Data, QStringLiteral("1 EVEN\n2 TYPE auswanderung\n2 PLAC Hamburg"));
    Options().CopyPersonOption = 0;
    TEingabeForm form;
    Open(form, p);
    ShowFact(form, p->Data->FindChild(u"EVEN"));
    TestUi().Reset();
    CopyAddressTo(form, {QStringLiteral("Georg")});
    EXPECT_EQ(TestUi().Keys(), QStringList());
    // One event means the two types were matched. The missing address is filled in, while the
    // place stays Hamburg and is not replaced by Bremen.
    EXPECT_EQ(father->CountTag(u"EVEN"), 1);
    EXPECT_EQ(father->Data->GetValueByPath(u"EVEN.ADDR"), u"Hafen 3");
    EXPECT_EQ(father->Data->GetValueByPath(u"EVEN.PLAC"), u"Hamburg");
    form.accept();
}

TEST_F(EditorMoreTest, LifeCourseNamesAndJumpsToTheOtherPersons)
{
    // The row text checked below begins with an English word, so the language has to be set before
    // the form is built and stay in force for the whole test.
    ShippedLanguage english{QStringLiteral("English")};
    Options().CVRelativesData = true;  // the relatives' events too
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* anna = ByGivenName(QStringLiteral("Anna Maria"));
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TEingabeForm form;
    Open(form, johann);
    auto* course = Child<QTreeWidget>(form, "CVDataTree");
    auto* pages = Child<QTabWidget>(form, "PageControlMain");
    pages->setCurrentIndex(epLifeCourse);
    // Finds a row by the event pointer stored in its first column, which works whatever the
    // sorting or the texts are, and gives null when the event is not listed. Rows are looked up at
    // each use and not kept, since the list is filled anew when another person is opened.
    auto row = [&](const TMyData* event) -> QTreeWidgetItem* {
        for (int i = 0; i < course->topLevelItemCount(); ++i)
            if (course->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == event)
                return course->topLevelItem(i);
        return nullptr;
    };
    TMyData* ownMarriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"))->FindChild(u"MARR");
    TMyData* georgsMarriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"))->FindChild(u"MARR");
    ASSERT_NE(row(ownMarriage), nullptr);
    ASSERT_NE(row(georgsMarriage), nullptr);
    // Column 4 names the other person: the wife for an own marriage, the relative for an event
    // from a relative's life. An own birth involves nobody else, so its cell stays empty.
    EXPECT_EQ(row(ownMarriage)->text(4), NavigatorNameText(anna));
    EXPECT_EQ(row(georgsMarriage)->text(4), NavigatorNameText(georg));
    EXPECT_TRUE(row(georgsMarriage)->text(0).startsWith(u"> Son ("));
    EXPECT_EQ(row(johann->Data->FindChild(u"BIRT"))->text(4), QString());
    // Sorted by date: the birth comes first.
    EXPECT_EQ(course->topLevelItem(0)->data(0, Qt::UserRole).value<void*>(), johann->Data->FindChild(u"BIRT"))
        << course->topLevelItem(0)->text(0).toStdString() << course->topLevelItem(0)->text(1).toStdString();

    // The Person column of an own event does nothing; of the marriage it
    // goes to the wife.
    form.LifeCourseRowClicked(row(johann->Data->FindChild(u"BIRT")), 4);
    EXPECT_EQ(form.State().CurrentPerson, johann);
    form.LifeCourseRowClicked(row(ownMarriage), 4);
    EXPECT_EQ(form.State().CurrentPerson, anna);
    form.accept();

    // Another column of a relative's event: the relative, its event on the
    // facts page.
    Open(form, johann);
    pages->setCurrentIndex(epLifeCourse);
    TMyData* georgsBirth = georg->Data->FindChild(u"BIRT");
    ASSERT_NE(row(georgsBirth), nullptr);
    form.LifeCourseRowClicked(row(georgsBirth), 0);
    EXPECT_EQ(form.State().CurrentPerson, georg);
    // The jump changes three things together: the person, the page and the selected fact.
    EXPECT_EQ(pages->currentIndex(), int(epFacts));
    EXPECT_EQ(form.State().SelectedFact, georgsBirth);
    form.accept();

    // In simple input the jump ends on the basics page in the surname box.
    Options().InputMode = imSimple;
    Open(form, johann);
    pages->setCurrentIndex(epLifeCourse);
    ASSERT_NE(row(georgsMarriage), nullptr);
    form.LifeCourseRowClicked(row(georgsMarriage), 0);
    EXPECT_EQ(form.State().CurrentPerson, georg);
    EXPECT_EQ(pages->currentIndex(), int(epBasics));
    // Asks the form for its own focus widget, which gives the right answer even when the window is
    // not the active one.
    EXPECT_EQ(form.focusWidget(), Child<QLineEdit>(form, "GeburtsnameEdit"));
    form.accept();
    // The option outlives this form and is put back once the simple input part is done.
    Options().InputMode = imComplete;
    EXPECT_FALSE(DataModified);
}

TEST_F(EditorMoreTest, ClosingThroughTheTitleBarReturnsToTheNavigatorsCentre)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    // These hooks are static and are replaced below by lambdas that refer to local variables of
    // this test. They must be put back before it ends, or a later call would reach variables that
    // no longer exist.
    const auto savedCentre = TEingabeForm::NavigatorCentre;
    const auto savedShow = TEingabeForm::ShowInNavigator;
    TPerson* centre = johann;
    QList<TPerson*> shown;
    // Holds centre by reference, so the later assignment of nullptr changes what the form is told
    // without setting the hook again.
    TEingabeForm::NavigatorCentre = [&] { return centre; };
    TEingabeForm::ShowInNavigator = [&](TPerson* person) { shown << person; };
    Options().InputmodeQuestion = true;  // no first-opening question
    // Edit() does not return until the form is closed. The timer is therefore started first: with
    // a delay of 0 it fires inside the form's own event loop and closes it, by reject() for the
    // title bar and accept() for the close button.
    auto editThenClose = [&](TPerson* person, bool titleBar) {
        QTimer::singleShot(0, [titleBar] {
            if (titleBar)
                EingabeForm().reject();
            else
                EingabeForm().accept();
        });
        TEingabeForm::Edit(person);
    };
    editThenClose(georg, false);  // the close button: the person shown last
    EXPECT_EQ(CurrentPerson, georg);
    editThenClose(georg, true);   // the title bar: the navigator's centre
    EXPECT_EQ(CurrentPerson, johann);
    centre = nullptr;             // a navigator showing nobody: the start person
    // With no centre to go back to, the title bar must not leave Georg as the current person; the
    // start person takes over.
    editThenClose(georg, true);
    EXPECT_EQ(CurrentPerson, FindStartPerson(PersonListAnchor));
    // Each of the three closings told the navigator once, in this order and with the same person
    // that became the current one.
    EXPECT_EQ(shown, (QList<TPerson*>{georg, johann, FindStartPerson(PersonListAnchor)}));
    TEingabeForm::NavigatorCentre = savedCentre;
    TEingabeForm::ShowInNavigator = savedShow;
    EXPECT_FALSE(DataModified);
}

TEST_F(EditorMoreTest, Screenshots)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    for (const char* language : {"English", "German"}) {
        // The language is set before the form is built and holds until the end of this round; each
        // language gets a form of its own.
        ShippedLanguage lang{QString::fromLatin1(language)};
        TEingabeForm form;
        form.Retranslate();
        Open(form, p);
        ShowFact(form, p->Data->FindChild(u"NAME"));
        // Opens up the details, so the picture shows the otherwise hidden name boxes. The state
        // carries over to the sources tab, which is pictured opened up as well.
        Child<QToolButton>(form, "MoreName")->click();
        QApplication::processEvents();
        SaveScreenshot(&form, QStringLiteral("editor-more-name-%1").arg(QString::fromLatin1(language)));
        ShowFact(form, p->Data->FindChild(u"BIRT"));
        Child<QTabWidget>(form, "FactsPageControl")->setCurrentWidget(Child(form, "SourcesTabSheet"));
        // Layout and painting have to catch up with the change of tab before the picture is taken.
        QApplication::processEvents();
        SaveScreenshot(&form, QStringLiteral("editor-more-sources-%1").arg(QString::fromLatin1(language)));
        // Closes the details again, this time from the sources tab, so the life course is pictured
        // with them closed.
        Child<QToolButton>(form, "LessSourceInfos")->click();
        Child<QTabWidget>(form, "PageControlMain")->setCurrentIndex(epLifeCourse);
        QApplication::processEvents();
        SaveScreenshot(&form, QStringLiteral("editor-more-lifecourse-%1").arg(QString::fromLatin1(language)));
        form.accept();
    }
    // Switching tabs, opening up and accepting in both languages must leave the data unmodified.
    EXPECT_FALSE(DataModified);
}

// The name page's captions and the buttons of the association and witness
// lists read as the user sees them, in both shipped languages.
TEST_F(EditorMoreTest, NameCaptionsAndListButtonHintsInBothLanguages)
{
    struct Case {
        const char* name;
        // True where the text to compare is the tooltip, as for buttons that show a picture; false
        // where it is the caption itself.
        bool hint;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {"LabelGN", false, "Geburtsname:", "Birth name:"},
        {"LabelFN", false, "Nachname:", "Surname:"},
        {"LabelRufname", false, "Rufname:", "Call name:"},
        {"LabelNICK", false, "Spitzname:", "Nickname:"},
        {"LabelMARNM", false, "Ehename:", "Married name:"},
        {"FactPersonAddAsso", false, "auch bei Bezugsperson eintragen", "enter at the associated person too"},
        {"TrauzeugeUp", true, "ausgewählte Person hoch", "move the selected person up"},
        {"TrauzeugeDown", true, "ausgewählte Person runter", "move the selected person down"},
        {"TaufpateUp", true, "ausgewählte Person hoch", "move the selected person up"},
    };
    for (const bool german : {true, false}) {
        // Must come before the form, which takes its texts from the language in force.
        ShippedLanguage language{german ? QStringLiteral("German") : QStringLiteral("English")};
        TEingabeForm form;
        Open(form, ByGivenName(QStringLiteral("Georg")));
        for (const Case& c : cases) {
            QWidget* w = Child(form, c.name);
            ASSERT_NE(w, nullptr);
            QString shown = w->toolTip();
            // text() answers for hidden widgets too, so LabelGN and LabelFN can be checked in one
            // opening, although a person with a single name shows the first and hides the second.
            if (!c.hint) {
                // QWidget has no text() of its own, so the caption is read through the label or
                // button type. A widget of neither type would be compared by its tooltip.
                if (auto* label = qobject_cast<QLabel*>(w))
                    shown = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    shown = button->text();
            }
            // The German texts contain umlauts, so the literals are read as UTF-8; read as
            // Latin-1, each umlaut would turn into two wrong characters.
            EXPECT_EQ(shown, QString::fromUtf8(german ? c.german : c.english)) << c.name;
        }
        form.accept();
    }
}

}  // namespace
}  // namespace wzk::test
