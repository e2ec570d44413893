// The navigator's geometry over panel sizes, generation counts and child
// pages: box width, the two height classes, the child column's start, the
// rectangles of the centre, partner, father and outermost ancestor, their
// font sizes, and which boxes are shown.

#include "base/NavigatorLayout.h"

#include <gtest/gtest.h>

using namespace wzk;

namespace {

// One expected layout: the first line of fields goes into the layout call, the rest is compared
// with what comes back. The braces in kRows fill the fields by position, so a field added or moved
// here needs the same change in each row.
struct LayoutRow {
    // The child count is the whole family and pageStart the index of the first child on the page:
    // 25 children from index 20 leave 20 to 24, five boxes.
    int w, h, generations, children, pageStart;
    // The large height is (h - 48) div 16 times a factor that falls with the generations. For h
    // 700 that is 652 div 16 = 40, giving 40 at five generations, 36 at six and 32 at seven. The
    // small height equals it except at seven, where 652 div 32 = 20 times 0.9 is cut to 18.
    int boxWidth, largeHeight, smallHeight, firstChildTop, visibleChildren;
    // Each rectangle is left, top, width, height. The partner's top lies 1.2 box heights below the
    // centre's, rounded: 318 + 48 = 366 for boxes 40 high, 320 + 43 = 363 for boxes 36 high. The
    // father's top is a quarter of the panel height.
    QRect centre, partner, father, outermost;
    int outermostFont, outermostDatesFont, centreFont, centreDatesFont;
};

// Three panel sizes, each with five, six and seven generations and six child cases: none, one, a
// full page of ten, then 25 children on the first, second and last page. A short column starts
// level with the centre, at 318 in the first row. Ten boxes with a step of 44 would then end at
// 758, below the 700 pixels, so the column moves up to 228 and ends at 668. With no children one
// box still shows.
const LayoutRow kRows[] = {
        {1200, 700, 5, 0, 0, 253, 40, 40, 318, 1, {301, 318, 253, 40}, {331, 366, 253, 40}, {473, 175, 253, 40}, {930, 623, 253, 40}, 14, 10, 14, 10},
        {1200, 700, 5, 1, 0, 253, 40, 40, 318, 1, {301, 318, 253, 40}, {331, 366, 253, 40}, {473, 175, 253, 40}, {930, 623, 253, 40}, 14, 10, 14, 10},
        {1200, 700, 5, 10, 0, 253, 40, 40, 228, 10, {301, 318, 253, 40}, {331, 366, 253, 40}, {473, 175, 253, 40}, {930, 623, 253, 40}, 14, 10, 14, 10},
        {1200, 700, 5, 25, 0, 253, 40, 40, 228, 10, {301, 318, 253, 40}, {331, 366, 253, 40}, {473, 175, 253, 40}, {930, 623, 253, 40}, 14, 10, 14, 10},
        {1200, 700, 5, 25, 10, 253, 40, 40, 228, 10, {301, 318, 253, 40}, {331, 366, 253, 40}, {473, 175, 253, 40}, {930, 623, 253, 40}, 14, 10, 14, 10},
        {1200, 700, 5, 25, 20, 253, 40, 40, 318, 5, {301, 318, 253, 40}, {331, 366, 253, 40}, {473, 175, 253, 40}, {930, 623, 253, 40}, 14, 10, 14, 10},
        {1200, 700, 6, 0, 0, 212, 36, 36, 320, 1, {260, 320, 212, 36}, {290, 363, 212, 36}, {415, 175, 212, 36}, {971, 644, 212, 36}, 12, 8, 12, 8},
        {1200, 700, 6, 1, 0, 212, 36, 36, 320, 1, {260, 320, 212, 36}, {290, 363, 212, 36}, {415, 175, 212, 36}, {971, 644, 212, 36}, 12, 8, 12, 8},
        {1200, 700, 6, 10, 0, 212, 36, 36, 271, 10, {260, 320, 212, 36}, {290, 363, 212, 36}, {415, 175, 212, 36}, {971, 644, 212, 36}, 12, 8, 12, 8},
        {1200, 700, 6, 25, 0, 212, 36, 36, 271, 10, {260, 320, 212, 36}, {290, 363, 212, 36}, {415, 175, 212, 36}, {971, 644, 212, 36}, 12, 8, 12, 8},
        {1200, 700, 6, 25, 10, 212, 36, 36, 271, 10, {260, 320, 212, 36}, {290, 363, 212, 36}, {415, 175, 212, 36}, {971, 644, 212, 36}, 12, 8, 12, 8},
        {1200, 700, 6, 25, 20, 212, 36, 36, 320, 5, {260, 320, 212, 36}, {290, 363, 212, 36}, {415, 175, 212, 36}, {971, 644, 212, 36}, 12, 8, 12, 8},
        {1200, 700, 7, 0, 0, 212, 32, 18, 322, 1, {260, 322, 212, 32}, {290, 360, 212, 32}, {376, 175, 212, 32}, {971, 654, 212, 18}, 7, 5, 11, 8},
        {1200, 700, 7, 1, 0, 212, 32, 18, 322, 1, {260, 322, 212, 32}, {290, 360, 212, 32}, {376, 175, 212, 32}, {971, 654, 212, 18}, 7, 5, 11, 8},
        {1200, 700, 7, 10, 0, 212, 32, 18, 315, 10, {260, 322, 212, 32}, {290, 360, 212, 32}, {376, 175, 212, 32}, {971, 654, 212, 18}, 7, 5, 11, 8},
        {1200, 700, 7, 25, 0, 212, 32, 18, 315, 10, {260, 322, 212, 32}, {290, 360, 212, 32}, {376, 175, 212, 32}, {971, 654, 212, 18}, 7, 5, 11, 8},
        {1200, 700, 7, 25, 10, 212, 32, 18, 315, 10, {260, 322, 212, 32}, {290, 360, 212, 32}, {376, 175, 212, 32}, {971, 654, 212, 18}, 7, 5, 11, 8},
        {1200, 700, 7, 25, 20, 212, 32, 18, 322, 5, {260, 322, 212, 32}, {290, 360, 212, 32}, {376, 175, 212, 32}, {971, 654, 212, 18}, 7, 5, 11, 8},
        {1600, 1000, 5, 0, 0, 345, 59, 59, 458, 1, {393, 458, 345, 59}, {423, 529, 345, 59}, {627, 250, 345, 59}, {1238, 905, 345, 59}, 18, 14, 18, 14},
        {1600, 1000, 5, 1, 0, 345, 59, 59, 458, 1, {393, 458, 345, 59}, {423, 529, 345, 59}, {627, 250, 345, 59}, {1238, 905, 345, 59}, 18, 14, 18, 14},
        {1600, 1000, 5, 10, 0, 345, 59, 59, 320, 10, {393, 458, 345, 59}, {423, 529, 345, 59}, {627, 250, 345, 59}, {1238, 905, 345, 59}, 18, 14, 18, 14},
        {1600, 1000, 5, 25, 0, 345, 59, 59, 320, 10, {393, 458, 345, 59}, {423, 529, 345, 59}, {627, 250, 345, 59}, {1238, 905, 345, 59}, 18, 14, 18, 14},
        {1600, 1000, 5, 25, 10, 345, 59, 59, 320, 10, {393, 458, 345, 59}, {423, 529, 345, 59}, {627, 250, 345, 59}, {1238, 905, 345, 59}, 18, 14, 18, 14},
        {1600, 1000, 5, 25, 20, 345, 59, 59, 458, 5, {393, 458, 345, 59}, {423, 529, 345, 59}, {627, 250, 345, 59}, {1238, 905, 345, 59}, 18, 14, 18, 14},
        {1600, 1000, 6, 0, 0, 289, 53, 53, 461, 1, {337, 461, 289, 53}, {367, 525, 289, 53}, {549, 250, 289, 53}, {1294, 934, 289, 53}, 17, 12, 17, 12},
        {1600, 1000, 6, 1, 0, 289, 53, 53, 461, 1, {337, 461, 289, 53}, {367, 525, 289, 53}, {549, 250, 289, 53}, {1294, 934, 289, 53}, 17, 12, 17, 12},
        {1600, 1000, 6, 10, 0, 289, 53, 53, 386, 10, {337, 461, 289, 53}, {367, 525, 289, 53}, {549, 250, 289, 53}, {1294, 934, 289, 53}, 17, 12, 17, 12},
        {1600, 1000, 6, 25, 0, 289, 53, 53, 386, 10, {337, 461, 289, 53}, {367, 525, 289, 53}, {549, 250, 289, 53}, {1294, 934, 289, 53}, 17, 12, 17, 12},
        {1600, 1000, 6, 25, 10, 289, 53, 53, 386, 10, {337, 461, 289, 53}, {367, 525, 289, 53}, {549, 250, 289, 53}, {1294, 934, 289, 53}, 17, 12, 17, 12},
        {1600, 1000, 6, 25, 20, 289, 53, 53, 461, 5, {337, 461, 289, 53}, {367, 525, 289, 53}, {549, 250, 289, 53}, {1294, 934, 289, 53}, 17, 12, 17, 12},
        {1600, 1000, 7, 0, 0, 289, 47, 26, 464, 1, {337, 464, 289, 47}, {367, 520, 289, 47}, {496, 250, 289, 47}, {1294, 949, 289, 26}, 8, 8, 16, 11},
        {1600, 1000, 7, 1, 0, 289, 47, 26, 464, 1, {337, 464, 289, 47}, {367, 520, 289, 47}, {496, 250, 289, 47}, {1294, 949, 289, 26}, 8, 8, 16, 11},
        {1600, 1000, 7, 10, 0, 289, 47, 26, 451, 10, {337, 464, 289, 47}, {367, 520, 289, 47}, {496, 250, 289, 47}, {1294, 949, 289, 26}, 8, 8, 16, 11},
        {1600, 1000, 7, 25, 0, 289, 47, 26, 451, 10, {337, 464, 289, 47}, {367, 520, 289, 47}, {496, 250, 289, 47}, {1294, 949, 289, 26}, 8, 8, 16, 11},
        {1600, 1000, 7, 25, 10, 289, 47, 26, 451, 10, {337, 464, 289, 47}, {367, 520, 289, 47}, {496, 250, 289, 47}, {1294, 949, 289, 26}, 8, 8, 16, 11},
        {1600, 1000, 7, 25, 20, 289, 47, 26, 464, 5, {337, 464, 289, 47}, {367, 520, 289, 47}, {496, 250, 289, 47}, {1294, 949, 289, 26}, 8, 8, 16, 11},
        {800, 500, 5, 0, 0, 161, 28, 28, 224, 1, {209, 224, 161, 28}, {239, 258, 161, 28}, {319, 125, 161, 28}, {622, 436, 161, 28}, 10, 8, 10, 8},
        {800, 500, 5, 1, 0, 161, 28, 28, 224, 1, {209, 224, 161, 28}, {239, 258, 161, 28}, {319, 125, 161, 28}, {622, 436, 161, 28}, 10, 8, 10, 8},
        {800, 500, 5, 10, 0, 161, 28, 28, 158, 10, {209, 224, 161, 28}, {239, 258, 161, 28}, {319, 125, 161, 28}, {622, 436, 161, 28}, 10, 8, 10, 8},
        {800, 500, 5, 25, 0, 161, 28, 28, 158, 10, {209, 224, 161, 28}, {239, 258, 161, 28}, {319, 125, 161, 28}, {622, 436, 161, 28}, 10, 8, 10, 8},
        {800, 500, 5, 25, 10, 161, 28, 28, 158, 10, {209, 224, 161, 28}, {239, 258, 161, 28}, {319, 125, 161, 28}, {622, 436, 161, 28}, 10, 8, 10, 8},
        {800, 500, 5, 25, 20, 161, 28, 28, 224, 5, {209, 224, 161, 28}, {239, 258, 161, 28}, {319, 125, 161, 28}, {622, 436, 161, 28}, 10, 8, 10, 8},
        {800, 500, 6, 0, 0, 135, 25, 25, 225, 1, {183, 225, 135, 25}, {213, 255, 135, 25}, {282, 125, 135, 25}, {648, 450, 135, 25}, 8, 8, 8, 8},
        {800, 500, 6, 1, 0, 135, 25, 25, 225, 1, {183, 225, 135, 25}, {213, 255, 135, 25}, {282, 125, 135, 25}, {648, 450, 135, 25}, 8, 8, 8, 8},
        {800, 500, 6, 10, 0, 135, 25, 25, 191, 10, {183, 225, 135, 25}, {213, 255, 135, 25}, {282, 125, 135, 25}, {648, 450, 135, 25}, 8, 8, 8, 8},
        {800, 500, 6, 25, 0, 135, 25, 25, 191, 10, {183, 225, 135, 25}, {213, 255, 135, 25}, {282, 125, 135, 25}, {648, 450, 135, 25}, 8, 8, 8, 8},
        {800, 500, 6, 25, 10, 135, 25, 25, 191, 10, {183, 225, 135, 25}, {213, 255, 135, 25}, {282, 125, 135, 25}, {648, 450, 135, 25}, 8, 8, 8, 8},
        {800, 500, 6, 25, 20, 135, 25, 25, 225, 5, {183, 225, 135, 25}, {213, 255, 135, 25}, {282, 125, 135, 25}, {648, 450, 135, 25}, 8, 8, 8, 8},
        {800, 500, 7, 0, 0, 135, 22, 12, 227, 1, {183, 227, 135, 22}, {213, 253, 135, 22}, {257, 125, 135, 22}, {648, 457, 135, 12}, 7, 5, 7, 5},
        {800, 500, 7, 1, 0, 135, 22, 12, 227, 1, {183, 227, 135, 22}, {213, 253, 135, 22}, {257, 125, 135, 22}, {648, 457, 135, 12}, 7, 5, 7, 5},
        {800, 500, 7, 10, 0, 135, 22, 12, 224, 10, {183, 227, 135, 22}, {213, 253, 135, 22}, {257, 125, 135, 22}, {648, 457, 135, 12}, 7, 5, 7, 5},
        {800, 500, 7, 25, 0, 135, 22, 12, 224, 10, {183, 227, 135, 22}, {213, 253, 135, 22}, {257, 125, 135, 22}, {648, 457, 135, 12}, 7, 5, 7, 5},
        {800, 500, 7, 25, 10, 135, 22, 12, 224, 10, {183, 227, 135, 22}, {213, 253, 135, 22}, {257, 125, 135, 22}, {648, 457, 135, 12}, 7, 5, 7, 5},
        {800, 500, 7, 25, 20, 135, 22, 12, 227, 5, {183, 227, 135, 22}, {213, 253, 135, 22}, {257, 125, 135, 22}, {648, 457, 135, 12}, 7, 5, 7, 5},
};

}  // namespace

// Input fields that a row does not name, such as the resolution, keep their defaults, so the
// expected numbers hold for those defaults only.
TEST(NavigatorLayout, TableOverSizesGenerationsAndChildPages)
{
    for (const LayoutRow& r : kRows) {
        // All rows run through the same checks, so a failure could not be tied to its row without
        // this trace.
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " G" << r.generations << " children " << r.children
                                        << " page " << r.pageStart);
        TNaviLayoutInput in;
        in.Width = r.w;
        in.Height = r.h;
        in.Generations = r.generations;
        in.ChildCount = r.children;
        in.ChildPageStart = r.pageStart;
        const TNaviLayout l = ComputeNavigatorLayout(in);
        EXPECT_EQ(l.BoxWidth, r.boxWidth);
        EXPECT_EQ(l.LargeHeight, r.largeHeight);
        EXPECT_EQ(l.SmallHeight, r.smallHeight);
        EXPECT_EQ(l.FirstChildTop, r.firstChildTop);
        int visible = 0;
        for (int k = 0; k < 10; ++k) {
            // A shown box adds 1 and a hidden one 0, which makes the sum the number of boxes
            // shown.
            visible += l.Children[k].Visible;
            // All ten child boxes must have their place, shown or not. Each top is rounded from k
            // whole steps and not added to the box before, so rounding errors do not pile up:
            // boxes 36 high have a step of 39.6 and offsets of 0, 40, 79 and 119.
            EXPECT_EQ(l.Children[k].Rect.top(), r.firstChildTop + int(r.largeHeight * 1.1 * k + 0.5)) << k;
        }
        EXPECT_EQ(visible, r.visibleChildren);
        // Slot 1 is the centre and slot 2 the father; the slots double with each generation, so
        // generation 3 starts at slot 4. Slot 0 stands outside this order and holds the partner.
        EXPECT_EQ(l.Slots[1].Rect, r.centre);
        EXPECT_EQ(l.Slots[0].Rect, r.partner);
        EXPECT_EQ(l.Slots[2].Rect, r.father);
        // The generation count includes the child column, so the slots reach one generation less:
        // six generations end at slot 31, seven at slot 63.
        const int last = NaviLastSlot(r.generations);
        EXPECT_EQ(l.Slots[last].Rect, r.outermost);
        EXPECT_EQ(l.Slots[last].FontSize, r.outermostFont);
        EXPECT_EQ(l.Slots[last].DatesFontSize, r.outermostDatesFont);
        // Dates need a size of at least 8. At seven generations the outermost dates come out at 5
        // in a 1200 x 700 panel and are hidden, but at 8 in a 1600 x 1000 panel and are shown.
        EXPECT_EQ(l.Slots[last].DatesVisible, r.outermostDatesFont >= 8);
        EXPECT_EQ(l.Slots[last].PortraitVisible, r.outermostDatesFont >= 8);
        // The centre stays in the large class, so at seven generations its sizes can differ from
        // the outermost ones: 11 against 7 at 1200 x 700.
        EXPECT_EQ(l.Slots[1].FontSize, r.centreFont);
        EXPECT_EQ(l.Slots[1].DatesFontSize, r.centreDatesFont);
        // Every slot of the shown generations is placed, those beyond are hidden.
        for (int t = 1; t < 64; ++t)
            EXPECT_EQ(l.Slots[t].Visible, t <= last) << t;
        // The outermost generation is right-aligned.
        EXPECT_EQ(l.Slots[last].Rect.left(), int(r.w - 16.5 - r.boxWidth));
    }
}

// The main window's default size leaves the navigator about 1000 x 600:
// its boxes hold a name and a line of years, so the years and the mini
// pictures show; a box too low for both shows the name alone.
TEST(NavigatorLayout, YearsShowWhereTheBoxHoldsThem)
{
    // The boxes here are 552 div 16 = 34 times 0.9, cut to 30 pixels, and the dates size lands
    // exactly on 8, the smallest that still shows. A small change to the height factors can
    // therefore switch the years off at this panel size.
    TNaviLayoutInput in{1000, 600, 6};
    in.ShowMiniPics = true;
    const TNaviLayout l = ComputeNavigatorLayout(in);
    EXPECT_EQ(l.Slots[1].FontSize, 10);
    EXPECT_EQ(l.Slots[1].DatesFontSize, 8);
    EXPECT_TRUE(l.Slots[1].DatesVisible);
    EXPECT_TRUE(l.Slots[1].PortraitVisible);
    EXPECT_TRUE(l.Slots[31].DatesVisible);
    in = {800, 500, 7};
    // The box height is 452 div 32 = 14 times 0.9, cut to 12; the table has a dates size of 5 for
    // it.
    EXPECT_FALSE(ComputeNavigatorLayout(in).Slots[63].DatesVisible);  // 12 pixels high
}

// At seven generations the outer three generations use the small class, the
// inner ones the large; at five and six all boxes are alike.
TEST(NavigatorLayout, HeightClassesByGeneration)
{
    TNaviLayoutInput in{1600, 1000, 7};
    const TNaviLayout seven = ComputeNavigatorLayout(in);
    // Slot 7 ends generation 3 and slot 8 begins generation 4, so this check and the next stand on
    // both sides of the border between the two classes.
    EXPECT_EQ(seven.Slots[7].Rect.height(), 47);   // generation 3: T((952 div 16) * 0.8)
    EXPECT_EQ(seven.Slots[8].Rect.height(), 26);   // generation 4: T((952 div 32) * 0.9)
    EXPECT_EQ(seven.Slots[63].Rect.height(), 26);
    EXPECT_EQ(seven.Children[0].Rect.height(), 47);
    in.Generations = 6;
    const TNaviLayout six = ComputeNavigatorLayout(in);
    EXPECT_EQ(six.Slots[2].Rect.height(), six.Slots[31].Rect.height());
}

// A higher resolution widens the margins and shrinks the point sizes so the
// text keeps its pixel size; a small dates font hides the dates and portrait.
TEST(NavigatorLayout, ScreenResolution)
{
    // The values are width, height, generations, resolution and child count, in the order of the
    // input's fields.
    TNaviLayoutInput in{1200, 700, 6, 144, 3};
    const TNaviLayout l = ComputeNavigatorLayout(in);
    // The same panel gives 212 at the default resolution; the wider margins take 3 pixels from
    // each box.
    EXPECT_EQ(l.BoxWidth, 209);
    EXPECT_EQ(l.Children[0].Rect, QRect(24, 320, 209, 36));
    // The centre follows the child column with a gap of 32: 24 + 209 + 32 = 265.
    EXPECT_EQ(l.Slots[1].Rect, QRect(265, 320, 209, 36));
    EXPECT_EQ(l.Slots[0].Rect, QRect(307, 363, 209, 36));  // right of the add-partner button (36 px)
    // Both sizes fall to two thirds of those in the table for this panel: 12 becomes 8, and the
    // dates' 8 becomes 5, cut from 5.3. That is below the limit of 8, so dates and portrait go
    // although the box is as high as before.
    EXPECT_EQ(l.Slots[1].FontSize, 8);
    EXPECT_EQ(l.Slots[1].DatesFontSize, 5);
    EXPECT_FALSE(l.Slots[1].DatesVisible);
    EXPECT_FALSE(l.Slots[1].PortraitVisible);
    EXPECT_EQ(l.ChildrenOnPage, 3);
}

// The arguments are the page start and the number of children. A start past the end falls back to
// the last page that holds a child: 25 children end on the page from 20, and ten fill the page
// from 0, since a page from 10 would be empty.
TEST(NavigatorLayout, ChildPageStepsBackPastTheEnd)
{
    EXPECT_EQ(NaviClampChildPage(10, 10), 0);
    EXPECT_EQ(NaviClampChildPage(10, 11), 10);
    EXPECT_EQ(NaviClampChildPage(30, 25), 20);
    EXPECT_EQ(NaviClampChildPage(10, 0), 0);
    // The generation is the position of the slot's highest set bit, counted from 1: slot 3 is in
    // generation 2, slot 32 in generation 6. The partner in slot 0 shares generation 1 with the
    // centre, and 64 is past the last slot.
    EXPECT_EQ(NaviSlotGeneration(0), 1);
    EXPECT_EQ(NaviSlotGeneration(3), 2);
    EXPECT_EQ(NaviSlotGeneration(32), 6);
    EXPECT_EQ(NaviSlotGeneration(64), -1);
}
