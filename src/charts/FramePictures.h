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
    int logicalHeight = 0;   // the height a chart draws it at; 0: the real height
    int Width() const { return image.isNull() ? 400 : image.width(); }
    int RealHeight() const { return image.isNull() ? 200 : image.height(); }
    int Height() const { return logicalHeight > 0 ? logicalHeight : RealHeight(); }
    void SetHeight(int height) { logicalHeight = height; }
};

struct TFrameDesign;

// The frame heights of one chart, in frame-picture pixels.  The design's top
// and bottom borders are scaled with the text, so that the inner height
// holds exactly the text lines; a photo inside the frame widens that inner
// height by the photo side, a photo outside stands above the frame.
struct TFrameHeights {
    int plain = 0;                      // a frame without photo
    int borderTop = 0, borderBottom = 0;
    int photo = 0;                      // a frame with photo (plain without photos)
    int photoBorderTop = 0, photoBorderBottom = 0;  // the top border holds the photo
    int photoSide = 0;                  // 0 without photos
    double borderScale = 1;             // the design borders' factor (v / s)
};
// picture: the male frame picture's width and real height; lineHeight in
// chart pixels; scale in chart pixels per frame-picture pixel; borderScale
// the factor of the design borders when given (> 0), else the one that
// makes the inner height hold the text.
TFrameHeights FrameHeightsFor(const TFrameDesign& design, QSize picture, double lineHeight, int lines, double scale,
                              bool photos, bool photosOutside, double borderScale = -1);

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
