/*
 * Computes every box of the family navigator from the panel size, without keeping state between
 * calls. It first fixes the box width, then heights and fonts for two size classes, then places
 * the child column, the centre person with the partner, and the ancestor columns. Every box passes
 * through one helper that decides its fonts and what fits inside, while the slot number alone
 * gives generation and row. Hidden boxes get a rectangle too, so callers must look at Visible.
 */
#include "base/NavigatorLayout.h"

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

int T(double x) { return int(std::trunc(x)); }
// Rounds halves up for positive values; negative ones are drawn towards zero, -1.6 giving -1.
int R(double x) { return int(std::trunc(x + 0.5)); }

}  // namespace

int NaviSlotGeneration(int slot)
{
    if (slot < 0 || slot > 63)
        return -1;
    if (slot <= 1)
        return 1;
    int g = 1;
    // Slot 5: 2 and 4 are not above it, 8 is, so g ends at 3.
    while ((1 << g) <= slot)
        ++g;
    return g;  // 2-3 -> 2, 4-7 -> 3, ...
}

// Needs at least one generation, as a shift by a negative count is undefined.
int NaviLastSlot(int generations) { return (1 << (generations - 1)) - 1; }

int NaviClampChildPage(int pageStart, int childCount)
{
    // 20 children give size 20, so page start 20 steps back to 10; 21 children give 30 and it
    // stays.
    const int size = 10 * (std::max(0, childCount - 1) / 10) + 10;
    while (pageStart > 0 && pageStart >= size)
        pageStart -= 10;
    return std::max(0, pageStart);
}

TNaviLayout ComputeNavigatorLayout(const TNaviLayoutInput& in)
{
    TNaviLayout out;
    const int P = std::clamp(in.Generations, 5, 7);
    const int G = P;
    out.Generations = P;
    const double dpi = in.Dpi > 0 ? in.Dpi : 96;
    const double W = in.Width;
    const double m = 16 * dpi / 96 + 0.5;
    const int M = T(m);
    const int H2 = in.Height - 48;

    // Box width.
    const int B = P == 5 ? T((W - 6 * m) / 5 * 1.15 + 0.5) : T((W - 2 * (m + 32)) / 5.2);
    out.BoxWidth = B;

    // Heights and fonts of the large (inner) and small (outer) class.
    int hL, fL;
    if (P == 5) {
        const double e = H2 / 8.0;
        hL = T(e * 0.5);
        fL = std::max(7, T(e * 0.18));
    } else {
        const int s = H2 / (1 << (P - 2));
        hL = T(s * 0.9);
        fL = std::max(7, T(s * 0.3));
    }
    // Keeps the small class before seven generations enlarge the inner boxes; with five or six
    // both classes stay equal.
    const int hS = hL, fS0 = fL;
    if (P == 7) {
        const int s16 = H2 / 16;
        hL = T(s16 * 0.8);
        fL = std::max(7, T(s16 * 0.28));
    }
    const int dL0 = R(0.7 * fL), dS0 = R(0.7 * fS0);
    const auto screen = [dpi](int x) { return R(96.0 * x / dpi); };
    const int fLs = screen(fL), fSs = screen(fS0), dL = screen(dL0), dS = screen(dS0);
    out.LargeHeight = hL;
    out.SmallHeight = hS;

    const auto fill = [&](TNaviBoxGeometry& box, int g, int height) {
        const bool large = g < G - 3;
        box.Generation = g;
        box.FontSize = std::min(large ? fLs : fSs, 18);
        // Seven generations at height 800 and 96 dpi: outer boxes are 20 high with name size 7 and
        // dates size 5. Raising the dates to 8 needs (7 + 8) * 96 / 72 * 1.15 = 23 pixels, so
        // dates and portrait are both hidden.
        box.DatesFontSize = (P == 7 && g >= G - 3) ? std::min(dS, 16) : std::min(dL, 14);
        // The years are what the boxes are read for: a box high enough for
        // the name and a line of the least readable size shows them at it.
        if (box.DatesFontSize < 8 && height >= (box.FontSize + 8) * dpi / 72.0 * 1.15)
            box.DatesFontSize = 8;
        box.DatesVisible = box.DatesFontSize >= 8;
        box.PortraitVisible = in.ShowMiniPics && box.DatesVisible;
        box.PortraitWidth = box.PortraitVisible ? R(2.0 * height / 3) : 0;
    };

    // The child column: centred on the centre person's row, moved up when the
    // page does not fit below it.
    const int page = NaviClampChildPage(in.ChildPageStart, in.ChildCount);
    const int onPage = std::clamp(in.ChildCount - page, 0, 10);
    const int n = std::max(1, onPage);
    out.ChildrenOnPage = n;
    // Here a is the top that lets the last box end at 12 + H2, and b centres the first box. With
    // H2 = 752, hL = 42 and ten children, a = 306.2 beats b = 367.
    const float a = float(12 + H2 - hL - 1.1 * hL * (n - 1));
    const float b = float(12 + (H2 - hL) / 2);
    out.FirstChildTop = T(std::min(a, b));
    for (int k = 0; k < 10; ++k) {
        TNaviBoxGeometry& box = out.Children[k];
        fill(box, 0, hL);
        box.Rect = QRect(M, out.FirstChildTop + R(hL * 1.1 * k), B, hL);
        box.Visible = k == 0 || k < onPage;
    }

    // Partner, centre and ancestors.
    const int c = T((W - 2 * (m + 32 + B) - B) / (G - 3));
    for (int t = 0; t < 64; ++t) {
        TNaviBoxGeometry& box = out.Slots[t];
        const int g = NaviSlotGeneration(t);
        const int h = g < G - 3 ? hL : hS;
        fill(box, g, h);
        int top;
        if (g == 1) {
            top = (H2 - h) / 2 + 12;
        } else {
            // Slot 5 is the second of four bands: 752 / 4 * 1.5 + 12 = 294.
            const int bands = 1 << (g - 1);
            top = R(double(H2) / bands * (t - bands + 0.5) + 12);
        }
        int left = 0;
        if (g == G - 1) {
            left = T(W - m - B);
            box.Visible = true;
        } else if (g >= G) {
            box.Visible = false;
        } else {
            left = T(m + B + 32 + (g - 1) * c);
            box.Visible = true;  // slot 0: the caller decides by the partner list
        }
        // The partner shares generation 1 with the centre person, so it is moved right and down to
        // clear that box.
        if (t == 0) {
            left += R(24 * dpi / 96) + 6;
            top = R(top + 1.2 * h);
        }
        box.Rect = QRect(left, top, B, h);
    }

    out.TrackBar = QRect(T(W) - B - 16, 0, B, T((H2 / 32) * 0.9));
    return out;
}

}  // namespace wzk
