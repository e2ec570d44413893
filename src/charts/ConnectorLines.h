#pragma once
// The lines that join a frame to its siblings and its parents, as
// coordinates on the chart picture.  Every segment goes through one pen,
// which draws it (when it has a painter), keeps a list of what it drew, and
// remembers haloed segments so that they can be drawn again over the halos
// once all frames are painted.

#include <QColor>
#include <QList>
#include <QPoint>

#include "charts/ChartFrame.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

class QPainter;

namespace wzk {

class TPerson;
class TZqArray;
class TChartOptions;

struct TPoints {
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TPoints&) const = default;
};

class TConnectorPen {
public:
    explicit TConnectorPen(QPainter* painter = nullptr) : m_painter(painter) {}
    QColor colour = Qt::black;
    int width = 1;
    // When set, haloed segments are appended here; without it no line gets a halo.
    QList<TPoints>* rememberedLines = nullptr;
    // Every segment drawn, in order, with the pen width it was drawn with.
    QList<TPoints> drawn;
    QList<int> drawnWidths;

    void MoveTo(int x, int y) { m_pos = QPoint(x, y); }
    QPoint Position() const { return m_pos; }
    // A line from the pen position to (x, y); the pen stays there.
    void DrawConnectorLineTo(int x, int y);

private:
    QPainter* m_painter = nullptr;
    QPoint m_pos;
};

constexpr double LineGapFactor = 0.05;
constexpr double PartnerOffsetFactor = 0.15;

// How far the sibling bar and the partner bracket (with its marriage texts)
// stand from the frames, as shares of the gap between two rows.  One chart
// run holds them: the bands between the rows measure them from the frame
// font, and the painter sets them again for each frame it paints.
struct TLayoutFactors {
    double siblingLine = 3 * LineGapFactor;
    double marriageText = 0.2;
};
// Both factors of the bands: 1.1 line heights of the frame font in the row
// gap plus the line gap; the marriage factor doubled when the marriage date
// and place both stand between the partners.
TLayoutFactors BandLayoutFactors(int lineHeight, double rowGapPx, bool marriageDateAndPlace);

// Where the current frame stands and how frames are measured.
// What the lines of one painting share between frames: the frames stay
// where they are while a chart is painted, so the span of a family's
// children and the ends of a sibling bar are found once per family, not
// once per frame.  Cleared before each painting.
class TLineSpans {
public:
    struct TSpan {
        int lo = 1, hi = 1;
        bool set = false;
    };
    void Clear()
    {
        m_spans.clear();
        m_ends.clear();
    }
    // What make finds, once for the two frames (or persons) and the kind.
    template <class Make>
    const TSpan& Cached(const void* a, const void* b, int kind, Make make)
    {
        auto [it, added] = m_spans.try_emplace(TPairKey{a, b, kind});
        if (added)
            it->second = make();
        return it->second;
    }
    // The span of the X that test gives for the parent's child frames it takes.
    template <class Test>
    static TSpan ComputeSpan(const TRahmenData* parent, Test test)
    {
        TSpan span;
        for (TRahmenData* c : parent->Children)
            if (int x = 0; test(c, x)) {
                span.lo = span.set ? std::min(span.lo, x) : x;
                span.hi = span.set ? std::max(span.hi, x) : x;
                span.set = true;
            }
        return span;
    }
    // The frame's leftmost and rightmost sibling as LeftmostSibling and
    // RightmostSibling find them.
    std::pair<TRahmenData*, TRahmenData*> SiblingEnds(TRahmenData* frame);

private:
    // the group's smallest and largest X and the first frame with each
    struct TEnds {
        qint32 minX = 0, maxX = 0;
        TRahmenData* first = nullptr;
        TRahmenData* last = nullptr;
    };
    std::unordered_map<TPairKey, TSpan, TPairKeyHash> m_spans;
    std::unordered_map<const TSiblingGroup*, TEnds> m_ends;
};

struct TFrameGeometry {
    int x0 = 0, y0 = 0;
    double s = 1;       // scale
    int W = 100, H = 60;  // frame width and height at scale 1
    double p = 1;       // vertical room between frames relative to the width
    int v = 0;          // vertical correction of the frame's bottom
    bool parentsBelow = false;
    TLayoutFactors factors;
    // Photos: the photo size P (picture pixels), the row reserves room for
    // photos above the frames, and this frame shows one.
    int P = 0;
    int O = 0;  // photo offset: the photo's height above the frame picture
    bool photoRow = false, photosOutside = false, photoShown = false;
    // The grid the frame stands in (none in the page-based chart).
    const TZqArray* grid = nullptr;
    // The painting's shared spans (none: each frame finds its own).
    TLineSpans* spans = nullptr;

    int TowardParents(double k) const;
    int TowardPartners(double k) const;
    int Centre(const TRahmenData* f) const;
    // Where a partner line meets the frame on the side toward the partner.
    int Attachment(const TRahmenData* f, bool partnerToTheRight) const;
    // The empty photo area of a photo row: its bottom, where lines that
    // would end at the frame's top edge end instead.
    bool PhotoAreaEmpty() const { return photoRow && photosOutside && !photoShown; }
    int PhotoAreaBottom() const;
    // The area of another person's frame stays empty: no picture of its own,
    // and no placeholder shown in its place.
    bool OtherPhotoAreaEmpty(bool hasPicture, bool hasPlaceholder) const;
};

// What the brackets need beyond the geometry: where the marriage texts go.
struct TBracketTexts {
    QPainter* painter = nullptr;  // none: lines only
    const TChartOptions* options = nullptr;
    int frameFontSize = 10;
    // Whether a placeholder photo stands in for a person without one.
    std::function<bool(const TPerson*)> hasDefaultPhoto;
};

// The short line from the frame toward its parents and, drawn by the
// leftmost sibling, the bar over all siblings.
void DrawSiblingStub(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame);
// The brackets to the partners not painted yet (Mark 0), with the marriage
// texts between partners side by side; a partner further away behind frames
// with relatives of their own is reached by a line hidden behind the frames
// between.  Frames are painted right to left, so each couple's bracket is
// drawn once, by its right-hand partner.
void DrawPartnerBrackets(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, const TBracketTexts& texts);
// The lines from the siblings' bar to the parents' bracket: to the middle of
// two parents (or to the side of the parent whose partners are elsewhere),
// to a single parent's frame; with compact lines they start at the middle
// of the children and may slant.  hasDefaultPhoto as for the brackets.
void DrawParentConnector(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, bool compact,
                         const std::function<bool(const TPerson*)>& hasDefaultPhoto = {});

// The lines of one frame of a page of the page-based ancestor chart: the
// couple's bracket drawn by the father (ancestor number even) with the
// marriage text, and the line down to the child n / 2.
struct TPageLineGeometry {
    int X = 0, Y = 0;    // the frame's position on the page
    int childX = 0, childY = 0;
    int gx = 0;          // horizontal gap between frames (picture pixels)
    int maleHeight = 0;  // the male frame picture's height
};
void DrawPageLines(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, qint64 ancestorNumber,
                   const TPageLineGeometry& page, const TBracketTexts& texts);

}  // namespace wzk
