#include "ChartFixture.h"
#include "charts/ConnectorLines.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ConnectorLineTest : public ChartTest {};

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
        TFrameGeometry g;
        g.x0 = kids[c.child]->X;
        g.y0 = 200;
        TConnectorPen pen;
        DrawSiblingStub(pen, g, kids[c.child]);
        DrawParentConnector(pen, g, kids[c.child], c.compact);
        EXPECT_EQ(pen.drawn, c.lines);
    }
}

TEST_F(ConnectorLineTest, LevelsFaceTheParentsAndThePartners)
{
    TFrameGeometry g;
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

}  // namespace
}  // namespace wzk::test
