#pragma once
// A screen picture printed whole on one page: turned to the page's
// orientation and enlarged by a whole number, so that screen pixels stay
// sharp, centred on the printable area.

#include <QImage>
#include <QRect>
#include <QSize>

namespace wzk {

class TPagePrinter;
class TRecordedPage;

// Landscape exactly when the picture is not narrower than high.
bool PictureWantsLandscape(QSize picture);
// Where the picture goes on a printable area of the given size: the largest
// whole-number enlargement that fits both ways, centred.  A picture larger
// than the page is shrunk to fit instead (a whole-number scale would be 0).
QRect PicturePlacement(QSize picture, QSize page);
// One job of one page with the picture on it, in the orientation the
// picture wants (the caller puts the printer's own back after printing);
// without the header, footer and rules an earlier document set.  False for
// an empty picture.
bool RecordPictureOnPage(TPagePrinter& printer, const QImage& picture);
// One job of one page with a recorded drawing (a chart) on it, fitted to the
// printable area and centred, in the orientation the drawing wants, without
// header, footer and rules.  False for an empty drawing.
bool RecordDrawingOnPage(TPagePrinter& printer, const TRecordedPage& drawing);

}  // namespace wzk
