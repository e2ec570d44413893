// The chart grid: storage, recounting, turning over, marks and free space,
// and the merging of neighbouring frames of one person.

#include "ChartFixture.h"

namespace wzk::test {
namespace {

class ChartGridTest : public ChartTest {};

TEST_F(ChartGridTest, StorageEdges)
{
    TPerson* p = Make("P");
    TZqArray grid;
    TRahmenData* f = Put(grid, 3, p);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.RowSize(1), 0);
    EXPECT_EQ(grid.RowSize(2), 0);
    EXPECT_EQ(grid.GetFrame(3, 0), f);

    auto g = std::make_unique<TRahmenData>(p);
    TRahmenData* gp = g.get();
    grid.Insert(3, 1, std::move(g));  // index = size: appended
    auto h = std::make_unique<TRahmenData>(p);
    TRahmenData* hp = h.get();
    grid.Insert(3, -1, std::move(h));
    EXPECT_EQ(grid.IndexOf(3, gp), 1);
    EXPECT_EQ(grid.IndexOf(3, hp), 2);
    EXPECT_EQ(grid.Delete(3, 3), nullptr);  // index = size: nothing
    EXPECT_EQ(grid.RowSize(3), 3);
    auto taken = grid.Delete(3, 0);
    EXPECT_EQ(taken.get(), f);
    EXPECT_FALSE(grid.Contains(f));
    EXPECT_EQ(grid.IndexOf(3, gp), 0);
    EXPECT_EQ(grid.RowSize(0), 0);
    EXPECT_EQ(grid.GetFrame(4, 0), nullptr);
}

TEST_F(ChartGridTest, RenumberCountsFramesAndFlipTurnsRows)
{
    TPerson* p = Make("P");
    TPerson* q = Make("Q");
    TZqArray grid;
    Put(grid, 1, p);
    Put(grid, 2, p);
    TRahmenData* last = Put(grid, 4, p);
    TRahmenData* first = Put(grid, 1, q);
    p->WorkNumber = 17;
    grid.Renumber();
    EXPECT_EQ(p->WorkNumber, 3);
    EXPECT_EQ(q->WorkNumber, 1);
    EXPECT_EQ(last->Row, 4);
    grid.Flip();
    EXPECT_EQ(grid.GetFrame(4, 1), first);
    EXPECT_EQ(first->Row, 4);
    EXPECT_EQ(grid.GetFrame(1, 0), last);
    EXPECT_EQ(last->Row, 1);
}

TEST_F(ChartGridTest, MarksAndFreeSpace)
{
    TPerson* p = Make("P");
    TZqArray grid;
    TRahmenData* a = Put(grid, 1, p);
    TRahmenData* b = Put(grid, 1, p);
    TRahmenData* c = Put(grid, 1, p);
    TRahmenData* d = Put(grid, 2, p);
    a->Place(0);
    b->Place(110);
    c->Place(400);
    d->Place(50);
    EXPECT_EQ(grid.MinLeftX(), 0);
    EXPECT_EQ(grid.MaxRightX(), 400);
    EXPECT_EQ(grid.FreeSpaceRight(110, 1), 0);  // nobody carries the label
    a->Mark = 1;
    c->Mark = 1;
    EXPECT_FALSE(grid.IsMarkContiguous(1));
    a->Mark = 0;
    b->Mark = 1;
    EXPECT_TRUE(grid.IsMarkContiguous(1));
    // b and c move left together until b meets a: 110 - 0 - 110 = 0.
    EXPECT_EQ(grid.FreeSpaceLeft(110, 1), 0);
    b->Mark = 0;
    EXPECT_EQ(grid.FreeSpaceLeft(110, 1), 180);
    EXPECT_EQ(grid.FreeSpaceRight(110, 1), 0);  // the last frame at MaxRightX
    d->Mark = 1;
    EXPECT_EQ(grid.ShiftMarked(-20, 1), 2);
    EXPECT_EQ(c->X, 380);
    EXPECT_EQ(d->X, 30);
    grid.ClearMarks();
    EXPECT_EQ(c->Mark, 0);
}

TEST_F(ChartGridTest, NeighbouringFramesOfOnePersonMerge)
{
    // A pedigree collapse: the proband's parents are half-siblings through
    // their father G, and the collector put his two frames side by side.
    TPerson* proband = Make("P");
    TPerson* father = Make("F", 1);
    TPerson* mother = Make("M", 2);
    TPerson* g = Make("G", 1);
    TPerson* a = Make("A", 2);
    TPerson* b = Make("B", 2);
    TZqArray grid;
    TRahmenData* fp = Put(grid, 1, proband);
    TRahmenData* ff = Put(grid, 2, father);
    TRahmenData* fm = Put(grid, 2, mother);
    TRahmenData* fa = Put(grid, 3, a);
    TRahmenData* g1 = Put(grid, 3, g);
    TRahmenData* g2 = Put(grid, 3, g);
    TRahmenData* fb = Put(grid, 3, b);
    LinkParent(fp, ff);
    LinkParent(fp, fm);
    LinkParent(ff, g1);
    LinkParent(ff, fa);
    LinkParent(fm, g2);
    LinkParent(fm, fb);
    LinkPartners(g1, fa);
    LinkPartners(g2, fb);
    grid.Renumber();
    ASSERT_EQ(g->WorkNumber, 2);
    const int made = ChartFrameCount;

    grid.MergeAdjacentDuplicates();

    EXPECT_EQ(RowNames(grid, 3), (QStringList{"A", "G", "B"}));
    EXPECT_EQ(grid.GetFrame(3, 1), g1);
    EXPECT_EQ(g1->Children, (TFrameList{ff, fm}));
    EXPECT_EQ(g1->Partners, (TFrameList{fa, fb}));
    EXPECT_EQ(ff->Parents, (TFrameList{g1, fa}));
    EXPECT_EQ(fm->Parents, (TFrameList{g1, fb}));
    EXPECT_EQ(fb->Partners, TFrameList{g1});
    EXPECT_EQ(g->WorkNumber, 1);
    EXPECT_EQ(ChartFrameCount, made);

    // Three frames of one person in a row become one carrying every link.
    TZqArray chain;
    TRahmenData* kept = Put(chain, 1, a);
    TRahmenData* mid = Put(chain, 1, a);
    TRahmenData* end = Put(chain, 1, a);
    TRahmenData* k1 = Put(chain, 2, b);
    TRahmenData* k2 = Put(chain, 2, g);
    LinkParent(mid, k1);
    LinkParent(end, k2);
    chain.MergeAdjacentDuplicates();
    EXPECT_EQ(chain.RowSize(1), 1);
    EXPECT_EQ(chain.GetFrame(1, 0), kept);
    EXPECT_EQ(kept->Parents, (TFrameList{k1, k2}));
    EXPECT_EQ(k1->Children, TFrameList{kept});
    EXPECT_EQ(k2->Children, TFrameList{kept});
}

// Every link between two frames of the grid is known to both of them: a
// frame that names another the other does not name keeps a dangling pointer
// once the other is destroyed (the layout then walked freed memory).
static bool LinksAreMutual(const TZqArray& grid)
{
    for (TRahmenData* f : grid.AllFrames()) {
        for (TRahmenData* c : f->Children)
            if (!c->HasParent(f))
                return false;
        for (TRahmenData* p : f->Parents)
            if (!p->HasChild(f))
                return false;
        for (TRahmenData* p : f->Partners)
            if (!p->HasPartner(f))
                return false;
        for (TRahmenData* s : f->Siblings)
            if (!s->HasSibling(f))
                return false;
    }
    return true;
}

TEST_F(ChartGridTest, MergingDuplicatesLeavesNoOneSidedLink)
{
    // Two frames of the child C side by side, each under its own frame of
    // the father F: the kept frame refuses the second father frame (it holds
    // F already), so that frame must forget the merged one, not name the
    // kept one behind its back.
    TPerson* c = Make("C");
    TPerson* f = Make("F");
    TPerson* s = Make("S");
    TZqArray grid;
    TRahmenData* kept = Put(grid, 1, c);
    TRahmenData* merged = Put(grid, 1, c);
    TRahmenData* sibling = Put(grid, 1, s);
    TRahmenData* f1 = Put(grid, 2, f);
    TRahmenData* f2 = Put(grid, 2, f);
    LinkParent(kept, f1);
    LinkParent(merged, f2);
    LinkSiblings(merged, sibling);
    grid.MergeAdjacentDuplicates();
    EXPECT_EQ(RowNames(grid, 1), (QStringList{"C", "S"}));
    EXPECT_EQ(kept->Parents, TFrameList{f1});
    EXPECT_TRUE(f2->Children.empty());
    EXPECT_EQ(sibling->Siblings, TFrameList{kept});
    EXPECT_TRUE(LinksAreMutual(grid));
    // destroying the kept frame leaves no frame naming it
    grid.Destroy(1, 0);
    EXPECT_TRUE(LinksAreMutual(grid));
    EXPECT_TRUE(f2->Children.empty() && f1->Children.empty());
}

TEST_F(ChartGridTest, TwoWayLinksAreMadeOnBothSidesOrNeither)
{
    TPerson* c = Make("C");
    TPerson* f = Make("F");
    TZqArray grid;
    TRahmenData* child = Put(grid, 1, c);
    TRahmenData* f1 = Put(grid, 2, f);
    TRahmenData* f2 = Put(grid, 2, f);
    EXPECT_TRUE(TRahmenData::LinkParentChild(f1, child));
    EXPECT_TRUE(TRahmenData::LinkParentChild(f1, child));  // already linked
    // the child holds a frame of F: the second frame of F gets no half link
    EXPECT_FALSE(TRahmenData::LinkParentChild(f2, child));
    EXPECT_TRUE(f2->Children.empty());
    // a one-sided link met here is dropped
    f2->Children.push_back(child);
    EXPECT_FALSE(TRahmenData::LinkParentChild(f2, child));
    EXPECT_TRUE(f2->Children.empty());
    EXPECT_FALSE(TRahmenData::LinkPartnerPair(f1, f1));
    EXPECT_FALSE(TRahmenData::LinkSiblingPair(nullptr, f1));
    EXPECT_TRUE(LinksAreMutual(grid));
}

TEST_F(ChartGridTest, FindInsertIndexSkipsSpansOfSiblingsAndPartners)
{
    TPerson* p = Make("P");
    TZqArray grid;
    std::vector<TRahmenData*> f;
    for (int i = 0; i < 6; ++i)
        f.push_back(Put(grid, 1, p));
    LinkSiblings(f[1], f[3]);  // indexes 2 and 3 lie inside the sibling span
    LinkPartners(f[4], f[5]);  // index 5 inside a partner span
    struct Case {
        int from, to;
        bool inclusive;
        int expected;
    };
    const Case cases[] = {
        {0, 5, false, 5},   // f4's partner stands at 5 itself: not beyond
        {0, 5, true, 4},    // inclusive: 5 is taken, 4 is free
        {0, 3, false, 3},
        {0, 3, true, 1},    // 3 and 2 are inside the sibling span
        {3, 2, false, 3},   // swapped when one apart
        {5, 2, false, -1},  // otherwise refused
        {1, 4, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.from).arg(c.to).toStdString());
        EXPECT_EQ(grid.FindInsertIndex(1, c.from, c.inclusive, c.to), c.expected);
    }
}

}  // namespace
}  // namespace wzk::test
