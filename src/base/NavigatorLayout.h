#pragma once
// The geometry of the family navigator as a pure function of the panel size,
// the number of shown generations, the screen resolution and the children on
// the shown page, so that the widget only draws what it gets.
//
// Slots follow ancestor numbering: 0 the shown partner, 1 the centre person,
// father of n at 2n, mother at 2n+1, up to 63.  Child boxes are 0..9 of the
// current page.  Pixel figures are at 96 dpi and scale with the resolution.

#include <QList>
#include <QRect>

namespace wzk {

struct TNaviBoxGeometry {
    QRect Rect;
    bool Visible = false;
    int Generation = -1;    // 0 children, 1 centre and partner, 2.. ancestors
    int FontSize = 0;       // points, name line
    int DatesFontSize = 0;  // points, life dates
    bool DatesVisible = false;
    bool PortraitVisible = false;
    int PortraitWidth = 0;
};

struct TNaviLayoutInput {
    int Width = 0;
    int Height = 0;
    int Generations = 6;      // 5..7 (clamped)
    double Dpi = 96;
    int ChildCount = 0;       // children of the shown partnership
    int ChildPageStart = 0;   // 0, 10, 20, ...
    bool ShowMiniPics = true;
};

struct TNaviLayout {
    int Generations = 6;
    int BoxWidth = 0;
    int LargeHeight = 0, SmallHeight = 0;
    int FirstChildTop = 0;
    int ChildrenOnPage = 1;  // boxes the child column spans (at least 1)
    TNaviBoxGeometry Slots[64];
    TNaviBoxGeometry Children[10];
    QRect TrackBar;
};

// The generation of ancestor slot t (0 and 1 are generation 1); -1 beyond 63.
int NaviSlotGeneration(int slot);
// The highest slot shown at this many generations: 2^(G-1) - 1.
int NaviLastSlot(int generations);
// Page start stepped back while it is at or past the end of the children
// (lists are filled up to a multiple of ten, at least ten entries).
int NaviClampChildPage(int pageStart, int childCount);

TNaviLayout ComputeNavigatorLayout(const TNaviLayoutInput& in);

}  // namespace wzk
