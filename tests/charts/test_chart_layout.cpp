// The horizontal layout: the question before very large charts, the first
// placement, the width and the margins.

#include "ChartFixture.h"
#include "ScriptedUi.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

class ChartLayoutTest : public ChartTest {
protected:
    // A row of frames of n persons, each linked to the next as sibling (so
    // the clean-up keeps them).
    void SiblingRow(TZqArray& grid, int n)
    {
        while (int(persons_.size()) < n)
            persons_.push_back(Make(QStringLiteral("S%1").arg(persons_.size())));
        std::vector<TRahmenData*> frames;
        for (int i = 0; i < n; ++i) {
            auto f = std::make_unique<TRahmenData>(persons_[size_t(i)]);
            frames.push_back(f.get());
            grid.Add(1, std::move(f));
            frames.back()->Row = 1;
        }
        for (int i = 1; i < n; ++i) {
            frames[size_t(i)]->AddSibling(frames[size_t(i - 1)]);
            frames[size_t(i - 1)]->AddSibling(frames[size_t(i)]);
        }
    }
    std::vector<TPerson*> persons_;
};

TEST_F(ChartLayoutTest, QuestionAboveOneThousandFrames)
{
    ActivateLanguageTexts();
    struct Case {
        int frames;
        bool modified;
        int answer;
        QStringList asked;
        bool laidOut;
    };
    const Case cases[] = {
        {1000, true, IDCANCEL, {}, true},
        {1001, false, IDYES, {"TafelVeryBigContinue"}, true},
        {1001, false, IDNO, {"TafelVeryBigContinue"}, false},
        {1001, true, IDNO, {"TafelVeryBigSaveNow"}, true},
        {1001, true, IDCANCEL, {"TafelVeryBigSaveNow"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 frames, modified %2, answer %3").arg(c.frames).arg(c.modified).arg(c.answer).toStdString());
        TestUi().Reset();
        TestUi().answers = {c.answer};
        TZqArray grid;
        SiblingRow(grid, c.frames);
        DataModified = c.modified;
        TChartSizes sizes = Sizes();
        const int width = Layout(grid, Request(), sizes);
        EXPECT_EQ(TestUi().Keys(), c.asked);
        EXPECT_EQ(width > 0, c.laidOut);
        if (!c.laidOut) {
            EXPECT_EQ(width, -1);
            EXPECT_FALSE(grid.GetFrame(1, 0)->Placed);
        }
        if (!c.asked.isEmpty()) {
            const UiMessage& m = TestUi().messages.front();
            EXPECT_TRUE(m.text.contains(QStringLiteral("1,000")) && m.text.contains(QStringLiteral("1,001")))
                << m.text.toStdString();
            EXPECT_EQ(m.flags & MB_BUTTONMASK, c.modified ? MB_YESNOCANCEL : MB_YESNO);
        }
    }
    DataModified = false;
}

// "Yes" to the save question writes the family file before the layout.
TEST_F(ChartLayoutTest, SavingFirstWritesTheFamilyFile)
{
    ActivateLanguageTexts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CurrentFileName = dir.filePath(QStringLiteral("big.wzk"));
    TestUi().Reset();
    TestUi().answers = {IDYES};
    TZqArray grid;
    SiblingRow(grid, 1001);
    DataModified = true;
    TChartSizes sizes = Sizes();
    EXPECT_GT(Layout(grid, Request(), sizes), 0);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("TafelVeryBigSaveNow")});
    EXPECT_TRUE(QFileInfo(CurrentFileName).size() > 0);
    EXPECT_FALSE(DataModified);
    CurrentFileName.clear();
    DataModified = false;
}

TEST_F(ChartLayoutTest, WidestRowAtTheSpacingUnitCentredInTheMargins)
{
    // 20 mm at 600 dpi: nearest(600 * 20 / 25.4) = 472.
    const int margin = 472;
    struct Case {
        int frames;
        int requested;
        std::vector<int> xs;
        int width;
        int requestedAfter;
    };
    const Case cases[] = {
        {1, 0, {margin}, 100, 0},
        {3, 0, {margin, margin + 110, margin + 220}, 320, 0},
        {3, 1000, {340, 450, 560}, 320, 1000},   // centred in the asked width
        {3, 300, {margin, margin + 110, margin + 220}, 320, 0},  // too small: margins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        TZqArray grid;
        SiblingRow(grid, c.frames);
        grid.Renumber();
        TChartSizes sizes = Sizes();
        sizes.RequestedWidth = c.requested;
        EXPECT_EQ(Layout(grid, Request(), sizes), c.width);
        EXPECT_EQ(RowX(grid, 1), c.xs);
        EXPECT_EQ(sizes.RequestedWidth, c.requestedAfter);
    }
}

TEST_F(ChartLayoutTest, ParentsStandAboveTheirChildAndLoneFramesGo)
{
    // Row 1 the proband, row 2 the parents, and an unlinked frame that the
    // clean-up removes.
    TPerson* father = Make("F", 1);
    TPerson* mother = Make("M", 2);
    TPerson* child = Make("C", 1);
    TPerson* stray = Make("S");
    SetParents(child, father, mother);
    TZqArray grid;
    TRahmenData* c = Put(grid, 1, child);
    Put(grid, 1, stray);
    TRahmenData* f = Put(grid, 2, father);
    TRahmenData* m = Put(grid, 2, mother);
    LinkParent(c, f);
    LinkParent(c, m);
    LinkPartners(f, m);
    grid.Renumber();
    TChartSizes sizes = Sizes();
    const int width = Layout(grid, Request(child), sizes);
    EXPECT_EQ(RowNames(grid, 1), QStringList{"C"});
    EXPECT_EQ(width, 210);
    EXPECT_EQ(m->X - f->X, 110);
    // The child's line starts midway between the parents: under the child.
    const int line = TRahmenData::GetDescentLineX(f, m);
    EXPECT_GE(line, c->X);
    EXPECT_LE(line, c->X + 100);
}

}  // namespace
// The passes that pull a chart together, on small hand-made rows (unit
// 110): where a pair is left alone and where it is treated, partners pulled
// to one unit around their middle, a couple over a centred child, an empty
// column closed, and a push from a negative index.
TEST_F(ChartLayoutTest, LayoutPassesOnSmallRows)
{
    const int a = 110;
    // CloseGaps on partners without children: a bare married-in partner
    // (R) comes to one unit from its partner once the gap exceeds a + 1
    struct GapCase {
        int distance;
        int rightX;
        bool moved;
    };
    for (const GapCase& c : {GapCase{a + 1, a + 1, false}, GapCase{a + 2, a, true}, GapCase{3 * a, a, true}}) {
        SCOPED_TRACE(c.distance);
        TZqArray grid;
        TRahmenData* l = Put(grid, 1, Make("L", 1));
        TRahmenData* r = Put(grid, 1, Make("R", 2));
        LinkPartners(l, r);
        l->Place(0);
        r->Place(c.distance);
        EXPECT_EQ(grid.CloseGaps(a), c.moved);
        EXPECT_EQ(RowX(grid, 1), (std::vector<int>{0, c.rightX}));
    }
    {
        // a married-in partner three units right of its partner, beyond a
        // stranger: one unit from the stranger
        TZqArray grid;
        TRahmenData* p = Put(grid, 1, Make("P", 1));
        Put(grid, 1, Make("N", 1))->Place(a);
        TRahmenData* w = Put(grid, 1, Make("W", 2));
        LinkPartners(p, w);
        p->Place(0);
        w->Place(3 * a);
        EXPECT_TRUE(grid.CloseGaps(a));
        EXPECT_EQ(RowX(grid, 1), (std::vector<int>{0, a, 2 * a}));
    }
    // a couple in row 2 over their child in row 1
    const auto family = [this](TZqArray& grid, int childX, int leftX, int rightX) {
        TRahmenData* child = Put(grid, 1, Make("C", 1));
        TRahmenData* l = Put(grid, 2, Make("L", 1));
        TRahmenData* r = Put(grid, 2, Make("R", 2));
        LinkPartners(l, r);
        LinkParent(child, l);
        LinkParent(child, r);
        child->Place(childX);
        l->Place(leftX);
        r->Place(rightX);
    };
    // two lone partners with a common child end one unit apart around
    // their old middle, the halving truncating toward zero
    struct CoupleCase {
        int left, right;
        std::vector<int> parents;
    };
    for (const CoupleCase& c : {CoupleCase{0, 5 * a, {2 * a, 3 * a}}, CoupleCase{-551, 0, {-330, -220}}}) {
        SCOPED_TRACE(c.left);
        TZqArray grid;
        family(grid, 0, c.left, c.right);
        EXPECT_TRUE(grid.CloseGaps(a));
        EXPECT_EQ(RowX(grid, 2), c.parents);
        EXPECT_EQ(RowX(grid, 1), std::vector<int>{0});
    }
    // AlignChildrenWithCouples: a single child under the couple's middle
    // stays; one off the middle is brought under it
    struct AlignCase {
        int childX;
        bool moved;
    };
    for (const AlignCase& c : {AlignCase{55, false}, AlignCase{0, true}}) {
        SCOPED_TRACE(c.childX);
        TZqArray grid;
        family(grid, c.childX, 0, a);
        EXPECT_EQ(grid.AlignChildrenWithCouples(a), c.moved);
        EXPECT_EQ(RowX(grid, 1), std::vector<int>{55});
        EXPECT_EQ(RowX(grid, 2), (std::vector<int>{0, a}));
    }
    {
        // an empty column across the chart is closed to one unit, then the
        // pass stops
        TZqArray grid;
        for (const auto& [name, x] : {std::pair{"A", 0}, std::pair{"B", a}, std::pair{"C", 400}})
            Put(grid, 1, Make(name, 1))->Place(x);
        grid.CloseColumnGaps(a);
        EXPECT_EQ(RowX(grid, 1), (std::vector<int>{0, a, 2 * a}));
    }
    {
        // PushChildrenRight moves the row from the index on; a negative
        // index moves nothing
        TZqArray grid;
        Put(grid, 1, Make("A", 1))->Place(0);
        Put(grid, 1, Make("B", 1))->Place(a);
        grid.PushChildrenRight(true, 1, 0, a, 50, -1);
        EXPECT_EQ(RowX(grid, 1), (std::vector<int>{0, a}));
        grid.PushChildrenRight(true, 1, 0, a, 50, 1);
        EXPECT_EQ(RowX(grid, 1), (std::vector<int>{0, a + 50}));
    }
}

}  // namespace wzk::test
