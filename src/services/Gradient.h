#pragma once
// Colour gradients and anti-aliased lines for the program's own drawing.
//
// DrawGradient fills a rectangle with lines whose colour runs through two or
// more colours, left to right (horizontal) or top to bottom; the charts use
// it for a page background, the splitter bars for their face.  The
// rectangle's right and bottom edges are exclusive, as in the platform's
// drawing: a rectangle 100 high gets lines at offsets 0 to 99, the first in
// the first colour, the last in the last.
//
// DrawAntialiasedLine draws a straight line into a picture with Xiaolin Wu's
// method: each pixel along the line is blended with the line colour by how
// much of it the line covers.  Coordinates are real numbers; pixel centres
// lie on whole numbers; what leaves the picture is clipped pixel by pixel.

#include <QColor>
#include <QList>
#include <QRect>

#include <stdexcept>

class QImage;
class QPainter;
class QPixmap;

namespace wzk {

// Raised for a gradient of fewer than two colours; nothing is drawn.
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// left, top, right, bottom: right and bottom exclusive.
struct TEdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

void DrawGradient(QPainter& canvas, const TEdgeRect& rect, bool horizontal, const QList<QColor>& colours);

// The picture as 32-bit pixels to draw lines into, and back.
QImage CanvasToPixmap(const QPixmap& bitmap);
void PixmapToCanvas(const QImage& pixmap, QPixmap& bitmap);
// The line from (x1, y1) to (x2, y2); x counts columns, y rows.
void DrawAntialiasedLine(QImage& pixmap, double x1, double y1, double x2, double y2, const QColor& colour);

}  // namespace wzk
