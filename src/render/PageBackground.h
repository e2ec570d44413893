#pragma once
// The background of chart pages: the page printer's OnNewPage handler paints
// the chart background picture or colour (options of the chart section) on
// each new page before anything else.  Lists and other outputs (Tag not 1)
// get none.

#include <QRect>

class QImage;
class QPainter;

namespace wzk {

class TPagePrinter;

void PaintPageBackground(TPagePrinter& printer);

// Where a picture goes in a rectangle and which part of it: stretched over
// it, fitted keeping its aspect, or cropped to the rectangle's aspect and
// stretched over it.  Empty target when either is empty.
void PlacePictureInRect(const QRect& rect, QSize picture, bool keepAspect, bool crop, QRect& target, QRect& source);

// A poster's background by the chart options: white, then the background
// picture (into `behind` when it stands behind the chart only, else the
// whole) or the colour, a vertical gradient or plain.  A picture that
// cannot be read is left out.
void PaintPosterBackground(QPainter& painter, const QRect& whole, const QRect& behind);

}  // namespace wzk
