#pragma once
// The lines that join a frame to its siblings and its parents, as
// coordinates on the chart picture.  Every segment goes through one pen,
// which draws it (when it has a painter), keeps a list of what it drew, and
// remembers haloed segments so that they can be drawn again over the halos
// once all frames are painted.

#include <QColor>
#include <QList>
#include <QPoint>

class QPainter;

namespace wzk {

class TRahmenData;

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
    // Every segment drawn, in order.
    QList<TPoints> drawn;

    void MoveTo(int x, int y) { m_pos = QPoint(x, y); }
    QPoint Position() const { return m_pos; }
    // A line from the pen position to (x, y); the pen stays there.
    void DrawConnectorLineTo(int x, int y);

private:
    QPainter* m_painter;
    QPoint m_pos;
};

// Where the current frame stands and how frames are measured.
struct TFrameGeometry {
    int x0 = 0, y0 = 0;
    double s = 1;       // scale
    int W = 100, H = 60;  // frame width and height at scale 1
    double p = 1;       // vertical room between frames relative to the width
    int v = 0;          // vertical correction of the frame's bottom
    bool parentsBelow = false;
    double marriageTextFactor = 0.3;

    int TowardParents(double k) const;
    int TowardPartners(double k) const;
    int Centre(const TRahmenData* f) const;
    // Where a partner line meets the frame on the side toward the partner.
    int Attachment(const TRahmenData* f, bool partnerToTheRight) const;
};

constexpr double LineGapFactor = 0.05;
constexpr double SiblingLineFactor = 0.15;
constexpr double PartnerOffsetFactor = 0.15;

// The short line from the frame toward its parents and, drawn by the
// leftmost sibling, the bar over all siblings.
void DrawSiblingStub(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame);
// The line from the siblings' bar to the bracket of two parents who stand
// side by side; with compact lines it starts at the middle of the children.
void DrawParentConnector(TConnectorPen& pen, const TFrameGeometry& g, TRahmenData* frame, bool compact);

}  // namespace wzk
