// Moving the person editor from person to person without widgets: the
// letter-wise jumps, the moves inside a person selection, the history of
// persons left and the person shown after a deletion.

#include "PersonFixture.h"

#include "core/EditorMoves.h"
#include "core/PersonList.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class EditorMoves : public PersonTest {
protected:
    void TearDown() override
    {
        ClearPersonSelection();
        PersonTest::TearDown();
    }
    // Persons with the surnames, linked in this order.
    std::vector<TPerson*> List(const QStringList& surnames)
    {
        std::vector<TPerson*> persons;
        for (const QString& s : surnames) {
            auto* p = new TPerson(true);
            p->SetSurname(s);
            p->SetGivenNames(s.isEmpty() ? QStringLiteral("Nobody") : QStringLiteral("Given"));
            persons.push_back(p);
        }
        LinkInOrder(persons, Anchor::First);
        return persons;
    }
};

TEST_F(EditorMoves, LetterJumpsStopOnTheNeighbouringLetter)
{
    const auto l = List({QStringLiteral("Abel"), QStringLiteral("Adam"), QStringLiteral("Bauer"),
                         QStringLiteral("berg"), QStringLiteral("Christ")});
    const struct {
        int from;
        bool forward;
        int to;
    } rows[] = {{3, false, 1}, {3, true, 4}, {0, false, 0}, {2, false, 1}, {4, true, 4}, {0, true, 2}};
    for (const auto& r : rows)
        EXPECT_EQ(LetterJumpTarget(l[size_t(r.from)], r.forward), l[size_t(r.to)])
            << r.from << (r.forward ? " forward" : " back");
}

TEST_F(EditorMoves, PersonsWithoutSurnameCountAsOneLetter)
{
    const auto l = List({QString(), QString(), QStringLiteral("Abel"), QStringLiteral("Bauer")});
    EXPECT_EQ(LetterJumpTarget(l[0], true), l[2]);
    EXPECT_EQ(LetterJumpTarget(l[2], false), l[1]);
}

TEST_F(EditorMoves, ASelectionIsWalkedInsteadOfTheList)
{
    const auto l = List({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                         QStringLiteral("E")});
    TSelectionNode* last = nullptr;
    for (int i : {1, 3, 4})
        last = AppendToPersonSelection(last, l[size_t(i)]);
    TSelectionNode* node = PersonSelection->Next;  // on the second: D
    EXPECT_EQ(MoveTarget(TMove::Next, l[3], &node), l[4]);
    EXPECT_EQ(node->Next, nullptr);
    EXPECT_EQ(MoveTarget(TMove::Next, l[4], &node), l[4]);  // nothing after the last
    EXPECT_EQ(MoveTarget(TMove::First, l[4], &node), l[1]);
    EXPECT_EQ(MoveTarget(TMove::Last, l[1], &node), l[4]);
    EXPECT_EQ(MoveTarget(TMove::Previous, l[4], &node), l[3]);
    // Without a selection the whole list.
    EXPECT_EQ(MoveTarget(TMove::First, l[3], nullptr), l[0]);
    EXPECT_EQ(MoveTarget(TMove::Previous, l[0], nullptr), l[0]);
    EXPECT_EQ(MoveTarget(TMove::Last, l[0], nullptr), l[4]);
    // Letter jumps always walk the list.
    EXPECT_EQ(MoveTarget(TMove::LetterForward, l[1], &node), l[2]);
}

TEST_F(EditorMoves, TheHistoryMenuDropsTheChosenEntryAndTheNewerOnes)
{
    const auto l = List({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TPerson *a = l[0], *b = l[1], *c = l[2];
    QList<TPerson*> history;
    // A -> B -> C: each move stores the person left.
    PushHistory(history, a);
    PushHistory(history, b);
    EXPECT_EQ(history, (QList<TPerson*>{b, a}));
    // Choosing A (item 2) from C: the store puts C in front first.
    int before = int(history.size());
    PushHistory(history, c);
    EXPECT_EQ(TakeHistoryEntry(history, before, 2), a);
    EXPECT_EQ(history, QList<TPerson*>{c});

    // C was stored already by a command (history C, B, A): item 1 is C.
    history = {c, b, a};
    before = int(history.size());
    PushHistory(history, c);
    EXPECT_EQ(TakeHistoryEntry(history, before, 1), c);
    EXPECT_EQ(history, (QList<TPerson*>{b, a}));
    history = {c, b, a};
    before = int(history.size());
    PushHistory(history, c);
    EXPECT_EQ(TakeHistoryEntry(history, before, 2), b);
    EXPECT_EQ(history, QList<TPerson*>{a});
    // An item without entry, or no item, does nothing.
    EXPECT_EQ(TakeHistoryEntry(history, 1, 4), nullptr);
    EXPECT_EQ(TakeHistoryEntry(history, 1, 0), nullptr);
}

TEST_F(EditorMoves, AfterADeletionThePersonVisitedBeforeIsShown)
{
    const auto l = List({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(PersonAfterDelete({l[1], l[0]}, l[1]), l[0]);
    EXPECT_EQ(PersonAfterDelete({l[1]}, l[1]), l[2]);
    EXPECT_EQ(PersonAfterDelete({}, l[2]), l[1]);
}

}  // namespace
}  // namespace wzk::test
