#pragma once
// What the chart generators need beside the frames: the frame pictures of a
// design with a transparent surround, the place of a frame on a page of the
// page-based ancestor chart, and the title of a chart.

#include <QImage>
#include <QSize>
#include <QString>

namespace wzk {

class TPerson;

struct TFramePicture {
    QImage image;
    bool empty = true;       // not loaded: laid out at 400 x 200, not drawn
    bool converted = false;  // a PNG whose surround was keyed out
    int Width() const { return image.isNull() ? 400 : image.width(); }
    int Height() const { return image.isNull() ? 200 : image.height(); }
};

// A design picture.  Never fails: a missing or unreadable file gives an
// empty 400 x 200 picture, so that a chart keeps its geometry.  In a bitmap
// the areas at the corners that have the centre's colour or are white become
// transparent (magenta in the original colour key); the bottom-right corner
// is left when its colour is neither.
TFramePicture LoadFramePicture(const QString& fileName);

// The page printer's measures the page positions need, in printer pixels.
struct TPageFrameMetrics {
    int physicalWidth = 0;   // the sheet's width
    int gutterLeft = 0;      // the unprintable left edge
    int marginTopFromGutter = 0;  // top margin less the top gutter
    int printableHeight = 0;
};

// Left and top edge of the frame of ancestor number n (1 the page's first
// person) on a page of generationsPerPage generations; gap is the
// horizontal or vertical gap in frame-picture pixels.
int GetPageFrameX(qint64 n, int generationsPerPage, QSize picture, int gap, double scale,
                  const TPageFrameMetrics& page);
int GetPageFrameY(qint64 n, int generationsPerPage, QSize picture, int gap, double scale,
                  const TPageFrameMetrics& page);

// The title: base and the person's name, with the partner when the person
// has one family (partner form), or the first names of all children of the
// person's parents and the surname (sibling form).
QString BuildChartTitle(TPerson* person, const QString& base, bool siblingForm, bool partnerForm,
                        bool callNameOnly);

}  // namespace wzk
