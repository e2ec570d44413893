#include "ChartFixture.h"
#include "charts/ConnectorLines.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ConnectorLineTest : public ChartTest {
protected:
    // Row gaps of 100 pixels; a marriage band of 0.3 gaps, as two lines of
    // marriage texts measure.
    static TFrameGeometry Geometry()
    {
        TFrameGeometry g;
        g.factors.marriageText = 0.3;
        return g;
    }
};

// Parents side by side in row 1, three children under them in row 2.
TEST_F(ConnectorLineTest, AFamilyOfParentsAndThreeChildren)
{
    TZqArray grid;
    TPerson* father = Make(QStringLiteral("Vater"), 1);
    TPerson* mother = Make(QStringLiteral("Mutter"), 2);
    TRahmenData* pf1 = Put(grid, 1, father);
    TRahmenData* pf2 = Put(grid, 1, mother);
    LinkPartners(pf1, pf2);
    pf1->Place(0);
    pf2->Place(110);
    std::vector<TRahmenData*> kids;
    for (int i = 0; i < 3; ++i) {
        TRahmenData* k = Put(grid, 2, Make(QStringLiteral("Kind%1").arg(i)));
        SetParents(k->Person, father, mother);
        LinkParent(k, pf1);
        LinkParent(k, pf2);
        k->Place(i * 110);
        for (TRahmenData* other : kids)
            LinkSiblings(k, other);
        kids.push_back(k);
    }

    struct Case {
        int child;
        bool compact;
        QList<TPoints> lines;
    } cases[] = {
        // the leftmost draws its stub and the bar over all three; each draws
        // the line from the bar to the parents' bracket over the couple's gap
        {0, false, {{50, 195, 50, 185}, {50, 185, 270, 185}, {106, 185, 106, 130}}},
        {1, false, {{160, 195, 160, 185}, {106, 185, 106, 130}}},
        {2, false, {{270, 195, 270, 185}, {106, 185, 106, 130}}},
        {2, true, {{270, 195, 270, 185}, {106, 185, 106, 130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        TFrameGeometry g = Geometry();
        g.x0 = kids[c.child]->X;
        g.y0 = 200;
        g.grid = &grid;
        TConnectorPen pen;
        DrawSiblingStub(pen, g, kids[c.child]);
        DrawParentConnector(pen, g, kids[c.child], c.compact);
        EXPECT_EQ(pen.drawn, c.lines);
    }
}

TEST_F(ConnectorLineTest, LevelsFaceTheParentsAndThePartners)
{
    TFrameGeometry g = Geometry();
    g.y0 = 200;
    EXPECT_EQ(g.TowardParents(0.05), 195);
    EXPECT_EQ(g.TowardPartners(0.05), 265);
    g.parentsBelow = true;
    EXPECT_EQ(g.TowardParents(0.05), 265);
    EXPECT_EQ(g.TowardPartners(0.05), 195);
    TRahmenData f(nullptr);
    f.Place(100);
    EXPECT_EQ(g.Centre(&f), 150);
    EXPECT_EQ(g.Attachment(&f, true), 158);
    EXPECT_EQ(g.Attachment(&f, false), 143);
}

TEST_F(ConnectorLineTest, HaloedLinesAreRememberedForRedrawing)
{
    struct Case {
        bool contrast, picture, remember;
        bool haloed;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, true, false, false},
        {true, false, true, true},  // the colour gradient is on by default
    };
    for (const Case& c : cases) {
        Options().Contrast = c.contrast;
        Options().UseBackgroundPicture = c.picture;
        Options().UseBackgroundColor = true;
        Options().BackgroundColorGradient = true;
        QList<TPoints> remembered;
        TConnectorPen pen;
        pen.rememberedLines = c.remember ? &remembered : nullptr;
        pen.MoveTo(1, 2);
        pen.DrawConnectorLineTo(3, 4);
        EXPECT_EQ(remembered.size(), c.haloed ? 1 : 0);
        EXPECT_EQ(pen.Position(), QPoint(3, 4));
    }
}

// Frames painted right to left: the right-hand partner draws the bracket to
// the partner not painted yet; frames with relatives of their own between
// two partners are bypassed behind the frames, alternating around the middle.
TEST_F(ConnectorLineTest, PartnerBracketsAndBypasses)
{
    TZqArray grid;
    TRahmenData* c = Put(grid, 1, Make(QStringLiteral("C"), 2));
    TRahmenData* a = Put(grid, 1, Make(QStringLiteral("A"), 2));
    TRahmenData* x = Put(grid, 1, Make(QStringLiteral("X"), 1));
    TRahmenData* b = Put(grid, 1, Make(QStringLiteral("B"), 1));
    TRahmenData* y = Put(grid, 2, Make(QStringLiteral("Y"), 2));
    for (int i = 0; i < 4; ++i)
        grid.GetFrame(1, i)->Place(i * 110);
    LinkPartners(b, a);
    LinkPartners(b, c);
    LinkPartners(x, y);
    grid.Renumber();
    TFrameGeometry g = Geometry();
    g.x0 = b->X;
    g.y0 = 200;
    g.grid = &grid;
    TConnectorPen pen;
    DrawPartnerBrackets(pen, g, b, {});
    const QList<TPoints> expected{
        // A, two places away: the middle of the frames (k = 0), in the gaps only
        {210, 230, 220, 230}, {320, 230, 330, 230},
        // C, three places away and second in the list: 1/16 above the middle
        {100, 226, 110, 226}, {210, 226, 220, 226}, {320, 226, 330, 226}};
    EXPECT_EQ(pen.drawn, expected);

    // side by side: one bracket below the frames (parents above), drawn once
    TZqArray couple;
    TRahmenData* left = Put(couple, 1, Make(QStringLiteral("L"), 1));
    TRahmenData* right = Put(couple, 1, Make(QStringLiteral("R"), 2));
    left->Place(0);
    right->Place(110);
    LinkPartners(left, right);
    couple.Renumber();
    left->Person->SetSpouse(0, right->Person);
    g.grid = &couple;
    for (bool childless : {false, true}) {
        SCOPED_TRACE(childless);
        if (childless)
            left->Person->GetFamily(0)->AddChildByPath(u"NCHI", QStringLiteral("0"));
        left->Mark = right->Mark = 0;
        TConnectorPen first, second;
        first.width = second.width = 2;
        g.x0 = right->X;
        DrawPartnerBrackets(first, g, right, {});
        right->Mark = 1;
        g.x0 = left->X;
        DrawPartnerBrackets(second, g, left, {});
        EXPECT_EQ(first.drawn, (QList<TPoints>{{153, 265, 153, 290}, {153, 290, 57, 290}, {57, 290, 57, 265}}));
        EXPECT_EQ(first.drawnWidths, (QList<int>{2, childless ? 10 : 2, 2}));
        EXPECT_TRUE(second.drawn.isEmpty());
    }
}

// One parent frame straight above: from the siblings' bar up to the
// parent's bracket level and on to the parent's frame.
TEST_F(ConnectorLineTest, SingleParent)
{
    TZqArray grid;
    TPerson* mother = Make(QStringLiteral("Mutter"), 2);
    TRahmenData* pf = Put(grid, 1, mother);
    TRahmenData* kid = Put(grid, 2, Make(QStringLiteral("Kind")));
    SetParents(kid->Person, nullptr, mother);
    LinkParent(kid, pf);
    pf->Place(0);
    kid->Place(0);
    TFrameGeometry g = Geometry();
    g.y0 = 200;
    g.grid = &grid;
    TConnectorPen pen;
    DrawSiblingStub(pen, g, kid);
    DrawParentConnector(pen, g, kid, false);
    EXPECT_EQ(pen.drawn, (QList<TPoints>{{50, 195, 50, 185}, {50, 185, 50, 130}, {50, 130, 50, 105}}));
}

// A page of the page-based ancestor chart: the father (even number) draws
// the couple's bracket and the line from its middle down to the child; the
// mother and a first person without partner draw nothing.
TEST_F(ConnectorLineTest, PageLinesOfACouple)
{
    TPerson* father = Make(QStringLiteral("Vater"), 1);
    TPerson* mother = Make(QStringLiteral("Mutter"), 2);
    father->SetSpouse(0, mother);
    TPageLineGeometry page;
    page.gx = 10;
    page.childX = 55;
    page.childY = 100;
    page.maleHeight = 60;
    struct Case {
        qint64 n;
        int x;
        QList<TPoints> lines;
    } cases[] = {
        {2, 0, {{50, 195, 50, 170}, {50, 170, 160, 170}, {160, 170, 160, 195}, {105, 170, 105, 165}}},
        {3, 110, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        TRahmenData self(c.n == 2 ? father : mother);
        TRahmenData partner(c.n == 2 ? mother : father);
        self.AddPartner(&partner);
        page.X = c.x;
        page.Y = 200;
        TFrameGeometry g = Geometry();
        TConnectorPen pen;
        DrawPageLines(pen, g, &self, c.n, page, {});
        EXPECT_EQ(pen.drawn, c.lines);
        EXPECT_TRUE(self.Partners.empty());
    }
    TRahmenData first(Make(QStringLiteral("Kind")));
    TConnectorPen pen;
    DrawPageLines(pen, Geometry(), &first, 1, page, {});
    EXPECT_TRUE(pen.drawn.isEmpty());
}

}  // namespace
}  // namespace wzk::test
