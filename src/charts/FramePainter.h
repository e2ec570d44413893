#pragma once
// The painter of person frames: for one frame, in this order, the frame
// picture of the person's sex, the photo (the person's picture or a
// placeholder portrait), the frame picture again when photos stand above
// the frames, the lines to siblings and partners with the marriage texts,
// the text lines of the chosen data items, the colour bar, a numbered badge
// for a person shown in several frames, and the lines to the parents.
// It paints onto any QPainter; the generators paint into a recorded page
// (render/RecordingDevice.h) that replays onto the preview, a printer, a
// PDF or an SVG file.

#include "charts/ChartOptions.h"
#include "charts/ConnectorLines.h"
#include "charts/FrameDesigns.h"
#include "charts/FramePictures.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <array>
#include <functional>

class QPainter;

namespace wzk {

class TPerson;
class TRahmenData;
class TZqArray;

// A placeholder photo for persons without one: a picture file, or the
// program's own portrait drawn as vector shapes.
struct TPlaceholderPhoto {
    bool loaded = false;
    QImage image;     // a picture file
    int builtIn = 0;  // the own portrait: 1 man, 2 woman, 3 unknown; 0 none
};
// The placeholder of a file name: the file when it exists; the own portrait
// for the shipped names ("08-man-medaillon", "08-woman-medaillon", any
// extension); else not loaded.
TPlaceholderPhoto LoadPlaceholderPhoto(const QString& fileName, int sex);
// The own portrait: a head and shoulders in an oval, as vector shapes.
void DrawPortraitShape(QPainter& painter, const QRectF& rect, int sex);
// The portrait's width to height.
constexpr double kPortraitAspect = 0.8;

class TFramePainter {
public:
    explicit TFramePainter(const TChartOptions& options);

    const TChartOptions& options;
    TFrameDesign design;  // the generator rescales BorderTop / BorderBottom per row
    TFramePicture malePicture, femalePicture, unknownPicture;
    int frameFontSize = 10;
    // The line factors of this chart run: the bands set them, and every
    // frame painted sets them again for its own lines.
    TLayoutFactors factors;
    QList<TPerson*> duplicatePersons;
    std::array<TPlaceholderPhoto, 3> placeholders;  // man, woman, unknown
    QList<TPoints>* rememberedLines = nullptr;
    // While a grid is painted: the spans its frames' lines share.
    TLineSpans* lineSpans = nullptr;
    const TZqArray* ancestorGrid = nullptr;
    const TZqArray* descendantGrid = nullptr;
    // The page-based chart: where ancestor n stands on its page.
    std::function<QPoint(qint64)> pagePosition;
    // The segments of the lines drawn, for the tests.
    QList<TPoints> drawnLines;

    // The design's pictures and the placeholders of the options.
    void LoadDesign(const TFrameDesign& chosen);
    void LoadPlaceholders();
    bool HasDefaultPhoto(const TPerson* person) const;

    void DrawPersonFrame(QPainter& painter, int x0, int y0, TRahmenData* frame, double scale, bool parentsBelow,
                         bool useAncestorGrid, qint64 ancestorNumber, bool photoRow, int rowHeight);
    void DrawPageFrame(QPainter& painter, int x0, int y0, TRahmenData* frame, double scale, bool parentsBelow,
                       qint64 ancestorNumber);

    // The marriage text band's depth as a share of the row gap.
    double MarriageTextFactor(QPainter& painter, double scale) const;

private:
    bool DrawPhoto(QPainter& painter, int x0, int y0, TPerson* person, double scale, int P);
    void DrawTexts(QPainter& painter, const QRect& area, int x0, int y0, double scale, TPerson* person, int number);
};

}  // namespace wzk
