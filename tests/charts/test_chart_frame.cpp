// The chart frame: links and their refusals, what destroying a frame leaves,
// the couple's descent line, and marking.

#include "ChartFixture.h"
#include "charts/ChartPersons.h"

#include <functional>

namespace wzk::test {
namespace {

// Checks chart frames on their own, without running a chart generator: small families of frames
// are built by hand, linked, and then read back. Persons come from the fixture's fresh store.
// Frames stand either on the stack or in a grid that owns them, so a raw pointer into a grid is
// good only until that frame is destroyed. Where one expectation covers several situations, a
// table of cases holds the action and the expected result, and a loop builds new frames for a case
// when links or positions would otherwise carry over. The frame counter starts at 0 because the
// fixture's set-up clears it.
class ChartFrameTest : public ChartTest {};

TEST_F(ChartFrameTest, AddingRefusesNullSelfAndASecondFrameOfOnePerson)
{
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    // g and g2 are two frames of the same person, which tells a check by person from a check by
    // pointer.
    TRahmenData f(a), g(b), g2(b);
    using Add = bool (TRahmenData::*)(TRahmenData*);
    const struct {
        const char* name;
        Add add;
        size_t (*count)(const TRahmenData&);
    } cases[] = {
        {"parent", &TRahmenData::AddParent, [](const TRahmenData& x) { return x.Parents.size(); }},
        {"child", &TRahmenData::AddChild, [](const TRahmenData& x) { return x.Children.size(); }},
        {"partner", &TRahmenData::AddPartner, [](const TRahmenData& x) { return x.Partners.size(); }},
        {"sibling", &TRahmenData::AddSibling, [](const TRahmenData& x) { return x.Siblings.size(); }},
    };
    // The same f goes through all four lists without being reset. That g is accepted as child
    // after it became parent shows that a refusal looks only at the list being added to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE((f.*c.add)(nullptr));
        EXPECT_FALSE((f.*c.add)(&f));
        EXPECT_TRUE((f.*c.add)(&g));
        EXPECT_FALSE((f.*c.add)(&g2));  // another frame, the same person
        EXPECT_EQ(c.count(f), 1u);
    }
    // The three frames built above; neither accepted nor refused links change the count.
    EXPECT_EQ(ChartFrameCount, 3);
}

TEST_F(ChartFrameTest, DestroyingAFrameGivesItsSiblingBothParentsAndLowersTheCounter)
{
    TPerson* father = Make("Father", 1);
    TPerson* mother = Make("Mother", 2);
    TPerson* anna = Make("Anna", 2);
    TPerson* bert = Make("Bert", 1);
    SetParents(anna, father, mother);
    SetParents(bert, father, mother);
    TZqArray grid;
    TRahmenData* p1 = Put(grid, 2, father);
    TRahmenData* p2 = Put(grid, 2, mother);
    // Held outside the grid so that it can be destroyed alone while the parents and the brother
    // live on.
    auto gone = std::make_unique<TRahmenData>(anna);
    TRahmenData* other = Put(grid, 1, bert);
    LinkParent(gone.get(), p1);
    LinkParent(gone.get(), p2);
    LinkParent(other, p1);
    // No sibling link is made between Anna and Bert. Bert can get his missing mother only through
    // what the frames of the parents list, and the check below that his sibling list is empty
    // shows that the repair adds no such link.
    p2->AddChild(other);  // the mother lists Bert, Bert knows only the father
    // Set by hand so that the step from 1 to 0 on destruction can be seen.
    anna->WorkNumber = 1;
    gone.reset();
    EXPECT_EQ(other->Parents, (TFrameList{p1, p2}));
    EXPECT_EQ(p1->Children, TFrameList{other});
    EXPECT_EQ(p2->Children, TFrameList{other});
    EXPECT_TRUE(other->Siblings.empty());
    EXPECT_EQ(anna->WorkNumber, 0);

    // A counter already at 0 stays there.
    auto again = std::make_unique<TRahmenData>(anna);
    again.reset();
    EXPECT_EQ(anna->WorkNumber, 0);
}

// A family linked child by child keeps one group; whatever is done to it
// afterwards, every frame's sibling list reads as if each frame kept its
// own: in linking order, without itself, both ways.
TEST_F(ChartFrameTest, SiblingListsOfAFamilyReadAsIfEachFrameKeptItsOwn)
{
    TPerson* father = Make("Father", 1);
    TPerson* mother = Make("Mother", 2);
    TPerson* stranger = Make("Stranger");
    QList<TPerson*> kids;
    for (const char* name : {"A", "B", "C", "D"}) {
        kids << Make(name);
        SetParents(kids.last(), father, mother);
    }
    TPerson* late = Make("E");
    SetParents(late, father, mother);
    // The grid owns the frames and the pointers only borrow them. After the case that destroys a
    // child, kids[1] dangles and must not be followed.
    struct Family {
        TZqArray grid;
        std::vector<TRahmenData*> kids;
        TRahmenData* late = nullptr;
        TRahmenData* stranger = nullptr;
    };
    // A list is written as the first letters of the given names, so "BCD" means B, C, D in that
    // order; "-" stands for a destroyed frame. oneGroup tells whether A's list still has a shared
    // group afterwards, and mutual is false where a link was made or replaced in one direction
    // only.
    const struct {
        const char* name;
        std::function<void(Family&)> act;
        QStringList lists;  // each frame's siblings, A to E, then the stranger
        bool oneGroup;
        bool mutual = true;
    } cases[] = {
        {"linked child by child", [](Family&) {}, {"BCD", "ACD", "ABD", "ABC", "", ""}, true},
        {"a middle child destroyed",
         [](Family& f) { f.grid.Destroy(2, 1); },
         {"CD", "-", "AD", "AC", "", ""}, true},
        {"a late frame reaching two",
         [](Family& f) {
             // E meets C first and then A, so its own list reads "CA", while A and C get E at the
             // end. B and D are not reached, yet the family's group survives this half-linked
             // state.
             TRahmenData::LinkSiblingPair(f.late, f.kids[2]);
             TRahmenData::LinkSiblingPair(f.kids[0], f.late);
         },
         {"BCDE", "ACD", "ABDE", "ABC", "CA", ""}, true},
        {"a late frame reaching all out of order",
         [](Family& f) {
             // Now E is linked to all four, but its list reads "CADB" and not the family's order
             // A, B, C, D. One group cannot give that order, so the lists are expected without a
             // group.
             for (int k : {2, 0, 3, 1})
                 TRahmenData::LinkSiblingPair(f.late, f.kids[size_t(k)]);
         },
         {"BCDE", "ACDE", "ABDE", "ABCE", "CADB", ""}, false},
        {"a late frame joined",
         [](Family& f) {
             // One link to A is enough: joining through A then brings in B, C and D, in the
             // family's order, and the group is kept.
             TRahmenData::LinkSiblingPair(f.late, f.kids[0]);
             f.kids[0]->JoinSiblings(f.late);
         },
         {"BCDE", "ACDE", "ABDE", "ABCE", "ABCD", ""}, true},
        {"a half-linked frame leaving",
         [](Family& f) {
             TRahmenData::LinkSiblingPair(f.late, f.kids[1]);
             f.late->UnlinkSiblings();
         },
         {"BCD", "ACD", "ABD", "ABC", "", ""}, true},
        {"a link one way only",
         [](Family& f) { f.kids[3]->AddSibling(f.stranger); },
         {"BCD", "ACD", "ABD", "ABCS", "", ""}, false, false},
        {"a frame replaced",
         [](Family& f) { f.kids[0]->ReplaceSibling(f.kids[1], f.stranger); },
         {"SCD", "ACD", "ABD", "ABC", "", ""}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Family f;
        TRahmenData* fa = Put(f.grid, 1, father);
        TRahmenData* mo = Put(f.grid, 1, mother);
        // The parent links come before LinkSiblings, which is called once for a child, when only
        // the earlier children exist. A finds nobody, D finds A, B and C; the links go both ways,
        // so A ends with "BCD".
        for (TPerson* kid : kids) {
            TRahmenData* k = Put(f.grid, 2, kid);
            TRahmenData::LinkParentChild(fa, k);
            TRahmenData::LinkParentChild(mo, k);
            k->LinkSiblings();
            f.kids.push_back(k);
        }
        // E's person has the same parents in the data, but its frame gets no parent link here. In
        // the first case its list must stay empty: the data alone links nothing.
        f.late = Put(f.grid, 3, late);
        f.stranger = Put(f.grid, 3, stranger);
        c.act(f);
        std::vector<TRahmenData*> frames = f.kids;
        frames.push_back(f.late);
        frames.push_back(f.stranger);
        for (size_t i = 0; i < frames.size(); ++i) {
            // Must come before frames[i] is followed, since that pointer no longer leads to a
            // frame.
            if (c.lists[int(i)] == u"-")
                continue;  // destroyed
            QString names;
            for (const TRahmenData* s : frames[i]->Siblings) {
                names += s->Person->GetGivenNames().left(1);
                if (c.mutual) {
                    EXPECT_TRUE(s->HasSibling(frames[i])) << names.toStdString();
                }
                // The lookups by frame and by person have to agree with what walking the list
                // gives, whether the list is shared or the frame's own.
                EXPECT_TRUE(frames[i]->HasSibling(s));
                EXPECT_EQ(frames[i]->FindSibling(s->Person), s);
            }
            EXPECT_EQ(names, c.lists[int(i)]) << "frame " << i;
            EXPECT_EQ(frames[i]->Siblings.size(), size_t(names.size()));
        }
        EXPECT_EQ(f.kids[0]->Siblings.Group() != nullptr, c.oneGroup);
        // A and C survive in all cases, so both can be read. They must have the same group or both
        // none: a change at D's list, as in the one-way link, ends the group for A and C too.
        EXPECT_EQ(f.kids[0]->Siblings.Group() == f.kids[2]->Siblings.Group(), true);
    }
}

TEST_F(ChartFrameTest, DescentLineOwnerAndX)
{
    TPerson* man = Make("Man", 1);
    TPerson* woman = Make("Woman", 2);
    TPerson* w2 = Make("W2", 2);
    TPerson* w3 = Make("W3", 2);
    struct Case {
        const char* name;
        std::function<void(TRahmenData&, TRahmenData&, TRahmenData&, TRahmenData&)> setup;
        const char* owner;  // "a", "b" or "" for none
        int x;
    };
    const Case cases[] = {
        {"first partners of each other: midpoint, truncated toward zero",
         [](TRahmenData& a, TRahmenData& b, TRahmenData&, TRahmenData&) {
             // (-3 + 0) / 2 is -1.5, which becomes -1; rounding down would give -2.
             a.AddPartner(&b);
             b.AddPartner(&a);
             a.Place(-3);
             b.Place(0);
         },
         "", -1},
        {"b is a's third partner, a is b's only partner: b",
         [](TRahmenData& a, TRahmenData& b, TRahmenData& c, TRahmenData& d) {
             a.AddPartner(&c);
             a.AddPartner(&d);
             a.AddPartner(&b);
             b.AddPartner(&a);
             a.Place(0);
             b.Place(330);
         },
         "b", 330},
        {"a is b's third partner: a",
         [](TRahmenData& a, TRahmenData& b, TRahmenData& c, TRahmenData& d) {
             b.AddPartner(&c);
             b.AddPartner(&d);
             b.AddPartner(&a);
             a.AddPartner(&b);
             a.Place(0);
             b.Place(330);
         },
         "a", 0},
        {"another partner stands between: the one with fewer partners",
         [](TRahmenData& a, TRahmenData& b, TRahmenData& c, TRahmenData&) {
             // a has two partners and b has one, so b owns the line. Its x is still 110, half way
             // between 0 and 220, and not b's own 220.
             a.AddPartner(&b);
             a.AddPartner(&c);
             b.AddPartner(&a);
             a.Place(0);
             c.Place(110);
             b.Place(220);
         },
         "b", 110},
        {"the partner with several frames is not placed yet: none",
         [](TRahmenData& a, TRahmenData& b, TRahmenData& c, TRahmenData&) {
             // The same links as in the case before, but a.Place is left out. That alone takes the
             // owner away, while x stays 110.
             a.AddPartner(&b);
             a.AddPartner(&c);
             b.AddPartner(&a);
             b.Place(220);
             c.Place(110);
         },
         "", 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRahmenData a(man), b(woman), x(w2), y(w3);
        c.setup(a, b, x, y);
        TRahmenData* owner = TRahmenData::GetDescentLineOwner(&a, &b);
        const QString expected = QString::fromLatin1(c.owner);
        EXPECT_EQ(owner == &a ? QStringLiteral("a") : owner == &b ? QStringLiteral("b") : QString(), expected);
        EXPECT_EQ(TRahmenData::GetDescentLineX(&a, &b), c.x);
    }
    // A missing partner is allowed on either side: the single frame owns the line and gives its x,
    // and two nulls give 0.
    TRahmenData lone(man);
    lone.Place(40);
    EXPECT_EQ(TRahmenData::GetDescentLineOwner(&lone, nullptr), &lone);
    EXPECT_EQ(TRahmenData::GetDescentLineX(nullptr, &lone), 40);
    EXPECT_EQ(TRahmenData::GetDescentLineX(nullptr, nullptr), 0);
}

TEST_F(ChartFrameTest, DescentLineFitsAndOffset)
{
    TPerson* father = Make("Father", 1);
    TPerson* kid1 = Make("K1");
    TPerson* kid2 = Make("K2");
    // A single parent with two children at 200 and 420, unit 110.
    struct Case {
        int parentX;
        // Number of units the parent may stand outside the children: with 1 the fit runs from 200
        // - 110 = 90 to 420 + 110 = 530, both ends included, so 89 and 540 fail.
        int factor;
        bool fits;
        int offset;
    };
    // The offset narrows the block by 110 * 0.15 / 2 + 0.5 = 8.75 at each
    // end (208 .. 411); the fit does not.
    const Case cases[] = {
        {300, 0, true, 0},  {200, 0, true, 8},   {420, 0, true, 9},   {199, 0, false, 9},
        {89, 1, false, 9},  {90, 1, true, 8},    {540, 1, false, 19}, {530, 1, true, 9},
    };
    // The offset is a distance without sign to the narrowed block, widened by the same factor. For
    // 540 and factor 1 the right end is 411 + 110 = 521, which leaves 19; for 89 the left end is
    // 208 - 110 = 98, which leaves 9. A parent at 200 therefore fits and still has an offset of 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentX);
        TRahmenData p(father), a(kid1), b(kid2);
        LinkParent(&a, &p);
        LinkParent(&b, &p);
        a.Place(200);
        b.Place(420);
        p.Place(c.parentX);
        EXPECT_EQ(p.DescentLineFits(nullptr, 110, c.factor), c.fits);
        EXPECT_EQ(p.DescentLineOffset(nullptr, 110, c.factor), c.offset);
    }
}

TEST_F(ChartFrameTest, MarkConnectedStopsAtMarkedFrames)
{
    TPerson* p = Make("P");
    // Four frames of one person: marks belong to the frame and not to the person, or b's 9 would
    // show on the others.
    TRahmenData a(p), b(p), c(p), d(p);
    LinkParent(&a, &b);
    LinkParent(&b, &c);
    LinkPartners(&c, &d);
    b.Mark = 9;  // a wall
    a.MarkConnected(1);
    EXPECT_EQ(a.Mark, 1);
    EXPECT_EQ(c.Mark, 0);
    // Starting beyond the wall reaches d through the partner link, and b keeps its 9 although it
    // is linked to c as well.
    c.MarkConnected(2);
    EXPECT_EQ(c.Mark, 2);
    EXPECT_EQ(d.Mark, 2);
    EXPECT_EQ(b.Mark, 9);
}

// The order of sibling frames: frames without a person last; two persons of
// one work number by birth, undated last; otherwise by the work number's low
// 32 bits (its high half carries other marks).
TEST_F(ChartFrameTest, SiblingFramesSortByNumberThenBirth)
{
    TPerson* early = Make(QStringLiteral("Early"));
    TPerson* late = Make(QStringLiteral("Late"));
    TPerson* undated = Make(QStringLiteral("Undated"));
    early->SetBirthDate(QStringLiteral("3 MAR 1850"));
    late->SetBirthDate(QStringLiteral("1 JAN 1860"));
    // Equal numbers leave the decision to the birth date.
    for (TPerson* p : {early, late, undated})
        p->WorkNumber = 7;
    TPerson* low = Make(QStringLiteral("Low"));
    TPerson* high = Make(QStringLiteral("High"));
    // Compared as a whole, this number would be far above 3 and sort last; by its low half it is 2
    // and comes first. The cast has to precede the shift, as an int cannot be shifted by 32 bits.
    low->WorkNumber = (qint64(5) << 32) | 2;  // other marks above, 2 below
    high->WorkNumber = 3;
    TRahmenData fEarly(early), fLate(late), fUndated(undated), fLow(low), fHigh(high), fNobody(nullptr);
    // Pairs are given in both directions, so the comparison must change sign when its arguments
    // are swapped. A null frame ranks like a frame without a person, which is why those two
    // compare as 0.
    struct Case {
        const TRahmenData* a;
        const TRahmenData* b;
        int sign;
    } cases[] = {
        {&fEarly, &fLate, -1},   {&fLate, &fEarly, 1},    {&fUndated, &fEarly, 1}, {&fEarly, &fUndated, -1},
        {&fEarly, &fEarly, 0},   {&fLow, &fHigh, -1},     {&fHigh, &fLow, 1},      {&fNobody, &fEarly, 1},
        {&fEarly, &fNobody, -1}, {nullptr, &fEarly, 1},   {&fNobody, nullptr, 0},
    };
    for (const Case& c : cases) {
        const int r = CompareFramesByNumberAndBirth(c.a, c.b);
        // Only the sign counts, so the result is reduced to -1, 0 or 1. The message tests frame
        // and person first because either can be null here.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a && c.a->Person ? c.a->Person->GetGivenNames().toStdString() : "-")
                                             << " vs " << (c.b && c.b->Person ? c.b->Person->GetGivenNames().toStdString() : "-");
    }
}

}  // namespace
}  // namespace wzk::test

