// Moving the person editor from person to person: each move stores the
// person first, and a store that refuses (an unreadable date) or a question
// the user declines keeps the user on the person with the entry intact;
// the history menu, the person selection, deleting, the online button.

#include "PersonEditorFixture.h"

#include "core/PersonFactModel.h"
#include "core/PersonList.h"
#include "settings/Optionen.h"
#include "ui/editor/EingabeForm.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Opens the editor on a person of the sample family, leaves something unsaved or scripts an
// answer, moves, and then checks both the form's State() and the person's record. Moves arrive by
// mouse click, by key or by MovePerson directly, so the buttons and the shared routine are both
// covered. The person list, the selection, Options(), TestUi() and the static query hook live
// outside the form, so answers and options are set before the step that reads them. Each test ends
// with accept(), which closes the form before the fixture clears the selection.
class EditorMovesFormTest : public PersonEditorFormTest {
protected:
    void TearDown() override
    {
        // The selection is global and outlives the form. Left in place, the next test would start
        // inside a closed group. It goes before the base class takes down the persons its nodes
        // point to.
        ClearPersonSelection();
        PersonEditorFormTest::TearDown();
    }
    // The form on the person, the fact of the tag selected on the facts page.
    static QLineEdit* Select(TEingabeForm& form, TPerson* p, const char16_t* tag, const char* box)
    {
        // ShowPerson must have run for the same person, because the fact model is asked for the
        // index of one of that person's own records. Choosing the row is what fills the boxes, so
        // the returned box already holds the fact's values.
        form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(epFacts);
        auto* facts = form.findChild<QTreeView*>(QStringLiteral("IndiBasicDataTree"));
        facts->setCurrentIndex(form.FactModel()->IndexOf(p->Data->FindChild(QStringView(tag))));
        return form.findChild<QLineEdit*>(QString::fromLatin1(box));
    }
    static QToolButton* Button(TEingabeForm& form, const char* name)
    {
        return form.findChild<QToolButton*>(QString::fromLatin1(name));
    }
};

TEST_F(EditorMovesFormTest, EveryMoveStoresThePendingEditFirst)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    // The test steps forward from this person and back again, so a neighbour is needed on both
    // sides.
    ASSERT_TRUE(p && p->GetNext() && p->GetPrev());
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    QLineEdit* value = Select(form, p, u"OCCU", "_FaktValue");
    value->setText(QStringLiteral("Miller"));
    // QLineEdit::setText clears the modified flag, unlike real typing. Setting it by hand makes
    // the text count as the user's entry.
    value->setModified(true);
    // The next button acts on the release of a mouse button over it.
    QTest::mouseClick(Button(form, "SBtnVor"), Qt::LeftButton);
    EXPECT_EQ(form.State().CurrentPerson, p->GetNext());
    EXPECT_EQ(p->GetValueByPath(u"OCCU"), QStringLiteral("Miller"));
    // value(0) gives a null pointer on an empty list, so a missing history entry fails the
    // comparison instead of crashing. The person just left stands at the front.
    EXPECT_EQ(form.State().PersonHistory.value(0), p);
    QTest::mouseClick(Button(form, "SBtnZurueck"), Qt::RightButton);
    EXPECT_EQ(form.State().CurrentPerson, p);
    QTest::mouseClick(Button(form, "SBtnZZZurueck"), Qt::LeftButton);
    EXPECT_EQ(form.State().CurrentPerson, FirstPerson(PersonListAnchor));
    // On the first person both backward buttons go grey; the two forward ones have the same rule
    // at the other end.
    EXPECT_FALSE(Button(form, "SBtnZurueck")->isEnabled());
    EXPECT_FALSE(Button(form, "SBtnZZZurueck")->isEnabled());
    QTest::mouseClick(Button(form, "SBtnVVVor"), Qt::LeftButton);
    EXPECT_EQ(form.State().CurrentPerson, LastPerson(PersonListAnchor));
    EXPECT_FALSE(Button(form, "SBtnVor")->isEnabled());
    // Page Down goes on, Shift+Page Up jumps to the preceding letter.
    form.ShowPerson(p);
    QTest::keyClick(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.State().CurrentPerson, p->GetNext());
    form.accept();
}

TEST_F(EditorMovesFormTest, ARefusedStoreKeepsTheUserOnThePersonWithTheEntry)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    // The fact is added before ShowPerson, so that the model built for the person already lists it
    // when Select looks it up.
    TMyData* fact = p->Data->AddChildByPath(u"FACT", QStringLiteral("groß"));
    fact->AddChildByPath(u"TYPE", QStringLiteral("Größe"));
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    QLineEdit* value = Select(form, p, u"FACT", "_FaktValue");
    QLineEdit* type = form.findChild<QLineEdit*>(QStringLiteral("_FaktType"));
    ASSERT_EQ(type->text(), QStringLiteral("Größe"));
    value->setText(QStringLiteral("sehr groß"));
    value->setModified(true);
    type->setText(QString());  // a fact's value needs its type
    type->setModified(true);
    // A refusal must not depend on the direction, so the same incomplete entry meets each kind of
    // move in turn.
    for (TMove move : {TMove::Next, TMove::Previous, TMove::First, TMove::Last}) {
        form.MovePerson(move);
        EXPECT_EQ(form.State().CurrentPerson, p);
    }
    // Four moves, four messages: each move tries the store anew. A move that gave up without
    // trying would leave the count at 3.
    EXPECT_EQ(TestUi().Keys().count(QStringLiteral("FieldMustBeFilled")), 4);
    // Nothing of the fact was written, the typed text is still there.
    EXPECT_EQ(fact->GetValue(), QStringLiteral("groß"));
    EXPECT_EQ(fact->GetValueByPath(u"TYPE"), QStringLiteral("Größe"));
    EXPECT_EQ(value->text(), QStringLiteral("sehr groß"));
    // A move that did not happen leaves no trace: no history entry, and the Navigating flag is
    // down again, ready for the next move.
    EXPECT_TRUE(form.State().PersonHistory.isEmpty());
    EXPECT_FALSE(form.State().Navigating);
    // With the type back the fact is complete, so closing the form does not run into the same
    // refusal.
    type->setText(QStringLiteral("Größe"));
    form.accept();
}

TEST_F(EditorMovesFormTest, ADeclinedQuestionCancelsTheMove)
{
    // With this option on, a call name missing from the given names raises a question. "Hans" is
    // not part of "Johann Friedrich", so the entry below triggers it.
    Options().RufnameInVornamen = true;
    TestUi().answersByKey.insert(QStringLiteral("RufnameMustPartOfGivenNames"), IDNO);
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    QLineEdit* call = Select(form, p, u"NAME", "EditRufname");
    call->setText(QStringLiteral("Hans"));
    call->setModified(true);
    form.MovePerson(TMove::Next);
    EXPECT_EQ(form.State().CurrentPerson, p);
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("RufnameMustPartOfGivenNames")));
    EXPECT_EQ(p->GetCallName(), QString());
    // Accepted this time: stored, and the move goes on.
    TestUi().answersByKey.insert(QStringLiteral("RufnameMustPartOfGivenNames"), IDYES);
    // Nothing is typed again here: the declined move left "Hans" in the box as a pending edit, and
    // this move stores that same entry.
    form.MovePerson(TMove::Next);
    EXPECT_EQ(form.State().CurrentPerson, p->GetNext());
    EXPECT_EQ(p->GetCallName(), QStringLiteral("Hans"));
    form.accept();
}

TEST_F(EditorMovesFormTest, TheHistoryMenuOffersThePersonsLeftLast)
{
    TPerson* a = ByGivenName(QStringLiteral("Johann Friedrich"));
    TEingabeForm form;
    form.ShowPerson(a);
    form.show();
    form.MovePerson(TMove::Next);
    TPerson* b = form.State().CurrentPerson;
    form.MovePerson(TMove::Next);
    TPerson* c = form.State().CurrentPerson;
    ASSERT_TRUE(a != b && b != c);
    form.SBtnPersonUndoClick();
    QMenu* menu = form.LastPersonsMenu();
    // The menu's actions are found by object name, numbered from 1 with the person left last
    // first. After a, b, c were shown in turn, _P1 is b and _P2 is a.
    auto item = [&](int k) { return menu->findChild<QAction*>(QStringLiteral("_P%1").arg(k)); };
    EXPECT_TRUE(item(1)->isVisible());
    // Only the first given name is looked for, for example "Johann" out of "Johann Friedrich".
    EXPECT_TRUE(item(1)->text().contains(b->GetGivenNames().section(u' ', 0, 0)));
    EXPECT_TRUE(item(2)->isVisible());
    EXPECT_FALSE(item(3)->isVisible());
    menu->hide();
    item(2)->trigger();
    EXPECT_EQ(form.State().CurrentPerson, a);
    // Going back to a takes it and the newer b out of the history, and c, the person just left,
    // goes in: [b, a] becomes [c].
    EXPECT_EQ(form.State().PersonHistory, QList<TPerson*>{c});
    form.accept();
}

TEST_F(EditorMovesFormTest, InsideASelectionTheMovesStayInIt)
{
    const QList<TPerson*> all = Persons();
    // These are the third, fifth and sixth persons of the list. None is at an end of the whole
    // list's start, so First landing on the third person shows that the selection's own start was
    // used.
    TPerson* first = FirstPerson(PersonListAnchor)->GetNext()->GetNext();
    TPerson* second = first->GetNext()->GetNext();
    TPerson* third = second->GetNext();
    TSelectionNode* last = nullptr;
    for (TPerson* p : {first, second, third})
        last = AppendToPersonSelection(last, p);
    // PersonSelection has to point at the node of the person about to be shown, here the second of
    // three, since the moves count from that node.
    PersonSelection = PersonSelection->Next;
    TEingabeForm form;
    form.ShowPerson(second);
    form.show();
    form.MovePerson(TMove::Next);
    EXPECT_EQ(form.State().CurrentPerson, third);
    EXPECT_FALSE(Button(form, "SBtnVor")->isEnabled());
    EXPECT_FALSE(Button(form, "SBtnVVVor")->isEnabled());
    form.MovePerson(TMove::First);
    EXPECT_EQ(form.State().CurrentPerson, first);
    EXPECT_FALSE(Button(form, "SBtnZurueck")->isEnabled());
    form.accept();
}

TEST_F(EditorMovesFormTest, DeletingShowsThePersonVisitedBefore)
{
    TestUi().answersByKey.insert(QStringLiteral("DeleteThisPerson"), IDYES);
    TPerson* a = ByGivenName(QStringLiteral("Johann Friedrich"));
    TEingabeForm form;
    form.ShowPerson(a);
    form.show();
    form.MovePerson(TMove::Next);
    TPerson* b = form.State().CurrentPerson;
    // Counted after the move and just before the deletion, so the difference of one is the
    // deletion's alone.
    const int count = int(Persons().size());
    form.SBtnDeleteClick();
    EXPECT_EQ(int(Persons().size()), count - 1);
    EXPECT_EQ(form.State().CurrentPerson, a);
    // From here b serves only as an address to compare; the person behind it has been deleted and
    // must not be read.
    EXPECT_FALSE(form.State().PersonHistory.contains(b));
    form.accept();
}

TEST_F(EditorMovesFormTest, TheOnlineSearchRunsOnlyWithConsent)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    int queries = 0;
    // The hook is static and the lambda holds a reference to the local counter, so it must be put
    // back before the test returns. An ASSERT added in between could leave early and keep the
    // dangling reference.
    const auto saved = TEingabeForm::QueryOnlineMatches;
    TEingabeForm::QueryOnlineMatches = [&](TPerson*) { ++queries; };
    Options().InternetPersonButton = 1;  // only with matches: there are none
    TEingabeForm form;
    form.ShowPerson(p);
    form.show();
    EXPECT_FALSE(Button(form, "SBtnInet")->isVisible());
    Options().InternetPersonButton = 2;
    // Showing the person again makes the form read the changed option; value 2 shows the button
    // even without matches.
    form.ShowPerson(p);
    QToolButton* inet = Button(form, "SBtnInet");
    EXPECT_TRUE(inet->isVisible());
    EXPECT_EQ(inet->property("imageName").toString(), QStringLiteral("inet unknown"));
    Options().InternetSearchVariant = 0;
    // The same click is made twice: a no leaves the counter at 0, a yes brings it to 1.
    TestUi().answers = {IDNO};
    form.SBtnInternetClick();
    EXPECT_EQ(queries, 0);
    TestUi().answers = {IDYES};
    form.SBtnInternetClick();
    EXPECT_EQ(queries, 1);
    TEingabeForm::QueryOnlineMatches = saved;
    form.accept();
}

}  // namespace
}  // namespace wzk::test
