/*
 * Paints one person's frame: frame picture, photo, connecting lines, text lines and the number of
 * a person who appears more than once. LoadDesign and LoadPlaceholders come first, since the male
 * picture and the design's borders supply the measures for every frame. DrawPersonFrame works out
 * the geometry, calls DrawPhoto and DrawTexts and passes the same geometry to the connector
 * functions; DrawPageFrame enters it with an ancestor number. The list of numbered persons and the
 * lines drawn carry over from frame to frame, so the order of the calls affects the numbers given.
 */
#include "charts/FramePainter.h"

#include "charts/ChartFrame.h"
#include "charts/ChartGrid.h"
#include "charts/FrameTexts.h"
#include "core/Person.h"
#include "render/RecordingDevice.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "platform/Pictures.h"
#include "settings/PictureLoading.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

// Sex 1 gives 0, 2 gives 1, anything else or no person 2, the order in which LoadPlaceholders
// fills its array.
int SexIndex(const TPerson* person)
{
    const int sex = person ? person->GetSex() : 0;
    return sex == 1 ? 0 : sex == 2 ? 1 : 2;
}

// Scaled by the factor, the centre cut so that the longer side is at most
// 1.1 times the shorter, stretched onto a square.
QImage SquarePhoto(const QImage& photo, double factor)
{
    const int w = photo.width(), h = photo.height();
    const int shorter = std::min(w, h);
    const int longer = std::min(std::max(w, h), int(shorter * 1.1));
    // Example: 300 x 200 has a shorter side of 200 and a longer one cut to 220, so 40 pixels go at
    // the left and at the right; with factor 0.5 the 220 x 200 piece becomes 100 x 100, a slight
    // squeeze.
    const QRect cut = w >= h ? QRect((w - longer) / 2, 0, longer, h) : QRect(0, (h - longer) / 2, w, longer);
    // At least one pixel, because scaling to 0 gives a null image.
    const int side = std::max(1, CutToInt(shorter * factor));
    return photo.copy(cut).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void Tint(QImage& photo, int tint)
{
    if (tint == 1) {
        photo = photo.convertToFormat(QImage::Format_ARGB32);
        ConvertToGrayscale(photo);
    } else if (tint == 2) {
        photo = photo.convertToFormat(QImage::Format_ARGB32);
        ConvertToSepia(photo);
    }
}

}  // namespace

// The result has three states: a loaded image, a built-in shape (loaded, but with an empty image),
// or nothing. Callers must test builtIn before they use the image.
TPlaceholderPhoto LoadPlaceholderPhoto(const QString& fileName, int sex)
{
    TPlaceholderPhoto photo;
    if (fileName.isEmpty())
        return photo;
    if (QFileInfo(fileName).isFile() && PictureDecodesWhole(fileName) && LoadPictureFile(photo.image, fileName, -1, -1) &&
        !photo.image.isNull()) {
        photo.loaded = true;
        return photo;
    }
    // Folder and extension are ignored here, so these two names work even when the file is absent.
    // The shape follows the sex asked for, not which of the two names was set.
    const QString stem = QFileInfo(fileName).completeBaseName();
    if (stem.compare(QLatin1String("08-man-medaillon"), Qt::CaseInsensitive) == 0 ||
        stem.compare(QLatin1String("08-woman-medaillon"), Qt::CaseInsensitive) == 0) {
        photo.loaded = true;
        photo.builtIn = sex == 1 || sex == 2 ? sex : 3;
    }
    return photo;
}

// All positions are fractions of r, so the portrait fits any size. Head, hair and shoulders share
// one tone without outlines and merge into a single silhouette; the painter's pen and brush are
// restored at the end.
void DrawPortraitShape(QPainter& painter, const QRectF& r, int sex)
{
    const QColor tone = sex == 1 ? QColor(0x6E, 0x82, 0x9A) : sex == 2 ? QColor(0x9A, 0x6E, 0x80) : QColor(0x88, 0x88, 0x88);
    painter.save();
    // A fortieth of the width, at least 1: a portrait 80 wide gets a rim of 2.
    painter.setPen(QPen(tone.darker(130), std::max(1.0, r.width() / 40)));
    painter.setBrush(QColor(0xF4, 0xF1, 0xEA));
    painter.drawEllipse(r.adjusted(r.width() * 0.04, r.height() * 0.03, -r.width() * 0.04, -r.height() * 0.03));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone);
    const double cx = r.center().x();
    // head
    const double headW = r.width() * 0.34, headH = r.height() * 0.32;
    painter.drawEllipse(QRectF(cx - headW / 2, r.top() + r.height() * 0.2, headW, headH));
    if (sex == 2) {
        // hair falling to the shoulders
        QPainterPath hair;
        hair.moveTo(cx - headW * 0.62, r.top() + r.height() * 0.62);
        hair.quadTo(cx - headW * 0.75, r.top() + r.height() * 0.18, cx, r.top() + r.height() * 0.17);
        hair.quadTo(cx + headW * 0.75, r.top() + r.height() * 0.18, cx + headW * 0.62, r.top() + r.height() * 0.62);
        hair.closeSubpath();
        painter.drawPath(hair);
    }
    // shoulders
    QPainterPath body;
    body.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.86);
    body.quadTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.56, cx, r.top() + r.height() * 0.55);
    body.quadTo(r.right() - r.width() * 0.22, r.top() + r.height() * 0.56, r.right() - r.width() * 0.2,
                r.top() + r.height() * 0.86);
    // The last curve ends at the starting point of the path, so the outline is closed.
    body.quadTo(cx, r.top() + r.height() * 0.97, r.left() + r.width() * 0.2, r.top() + r.height() * 0.86);
    painter.drawPath(body);
    painter.restore();
}

TFramePainter::TFramePainter(const TChartOptions& chartOptions) : options(chartOptions) {}

void TFramePainter::LoadDesign(const TFrameDesign& chosen)
{
    design = chosen;
    // The male picture also sets the common frame width and, without a row height, the height, for
    // women and persons of unknown sex too.
    malePicture = LoadFramePicture(chosen.MalePicture);
    femalePicture = LoadFramePicture(chosen.FemalePicture);
    unknownPicture = LoadFramePicture(chosen.UnknownPicture);
}

void TFramePainter::LoadPlaceholders()
{
    const TOptions& o = Options();
    placeholders[0] = LoadPlaceholderPhoto(o.MaleProfileFile, 1);
    placeholders[1] = LoadPlaceholderPhoto(o.FemaleProfileFile, 2);
    placeholders[2] = LoadPlaceholderPhoto(o.UnknownProfileFile, 3);
}

bool TFramePainter::HasDefaultPhoto(const TPerson* person) const { return placeholders[SexIndex(person)].loaded; }

// The room for marriage text as a multiple of the gap between frames. With scale 0.5, a picture
// 400 wide and PlatzZwischenRahmen 0.2 the gap is 40; a text 20 high gives 0.5 plus LineGapFactor,
// doubled if both date and place are shown. A gap of 0 leaves out the division.
double TFramePainter::MarriageTextFactor(QPainter& painter, double scale) const
{
    QFont font(options.FrameFont);
    // Qt refuses point sizes of 0 or less, hence the lower bound here and at the other fonts.
    font.setPointSize(std::max(1, frameFontSize));
    const int h = DeviceFontMetrics(font, painter.device()).height();
    const double gap = scale * malePicture.Width() * Options().PlatzZwischenRahmen;
    double f = (gap > 0 ? h / gap : 0) + LineGapFactor;
    if (options.HasDataItem(diMarriageDate) && options.HasDataItem(diMarriagePlace))
        f *= 2;
    return f;
}

// Returns true only when something was painted. P is the width between the side borders in design
// pixels, and s turns it into device pixels.
bool TFramePainter::DrawPhoto(QPainter& painter, int x0, int y0, TPerson* person, double s, int P)
{
    const TOptions& o = Options();
    QImage photo;
    QString path;
    const TPlaceholderPhoto* placeholder = nullptr;
    if (person->HasImageFile()) {
        const int index = person->PrimaryPictureIndex();
        path = index >= 0 ? person->GetMediaPath(index) : QString();
        // a picture cut short is left out as if it were missing, as in books
        if (!path.isEmpty() && QFileInfo(path).isFile() &&
            (!PictureDecodesWhole(path) || !LoadPictureFile(photo, path, -1, -1))) {
            photo = QImage();
            path.clear();
        }
    }
    // An empty path means there is no picture or it could not be read; without default pictures
    // nothing is drawn.
    if (path.isEmpty() && !o.UseDefaultPic)
        return false;
    if (path.isEmpty() || !QFileInfo(path).isFile() || photo.isNull()) {
        placeholder = &placeholders[SexIndex(person)];
        if (!placeholder->loaded)
            return false;
        photo = placeholder->image;
    }
    const bool transparent = placeholder && o.DefPicBgTransparent;
    // A built-in shape has no image, so tinting and scaling must pass it by; dividing by its width
    // of 0 would follow otherwise.
    const bool builtIn = placeholder && placeholder->builtIn;
    if (!builtIn)
        Tint(photo, o.Tafelbilder);
    // a placeholder on its own ground is made square like a photo; one drawn
    // without its ground and a GIF with a transparent colour keep their shape
    const bool transparentGif = !placeholder && photo.hasAlphaChannel()
                                && QFileInfo(path).suffix().compare(u"gif", Qt::CaseInsensitive) == 0;
    if (!transparent && !builtIn && !transparentGif && !photo.isNull()) {
        // Example: 400 x 300 into an edge of 150 gives 0.375 and 0.5. The square version takes the
        // larger, so its side is 300 * 0.5 = 150; the other takes the smaller and becomes 150 x
        // 112. Neither is enlarged here, as factors above 1 are not applied.
        const double fx = s * P / photo.width(), fy = s * P / photo.height();
        if (o.BilderQuadratisch) {
            photo = SquarePhoto(photo, std::min(1.0, std::max(fx, fy)));
        } else {
            const double f = std::min(fx, fy);
            if (f < 1)
                photo = photo.scaled(std::max(1, CutToInt(photo.width() * f)), std::max(1, CutToInt(photo.height() * f)),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    QRect target;
    const double W = malePicture.Width();
    // Outside the frame the photo spans the full width from the top left corner; inside it is a
    // square of side s * P whose lower edge lies on the top border, just above the texts.
    if (o.BilderAusserhalbRahmen)
        target = QRect(QPoint(x0, y0), QPoint(CutToInt(x0 + s * W), CutToInt(y0 + s * (P - 0.05 * W))));
    else
        target = QRect(QPoint(CutToInt(x0 + s * design.BorderLeft), CutToInt(y0 + s * (design.BorderTop - P))),
                       QPoint(CutToInt(x0 + s * (design.BorderLeft + P)), CutToInt(y0 + s * design.BorderTop)));
    // QRect's bottom right is inclusive; the rectangles here end before it
    target.setRight(target.right() - 1);
    target.setBottom(target.bottom() - 1);
    // Too small to draw; false tells the caller that no photo is shown.
    if (target.width() < 1 || target.height() < 1)
        return false;
    if (placeholder && placeholder->builtIn) {
        // The shape is fitted at 4:5. The right and bottom edges are passed one further because
        // QRect's own are inclusive.
        const QRect fitted = FitGraphicInRect(target.left(), target.top(), target.right() + 1, target.bottom() + 1,
                                              QSize(800, 1000));
        if (!transparent)
            painter.fillRect(fitted, Qt::white);
        DrawPortraitShape(painter, fitted, placeholder->builtIn);
        return true;
    }
    if (transparent) {
        const QRect fitted =
            FitGraphicInRect(target.left(), target.top(), target.right() + 1, target.bottom() + 1, photo.size());
        painter.drawImage(fitted, photo);
        return true;
    }
    painter.setPen(QPen(Qt::black, 1));
    DrawGraphicScaled(painter, target.left(), target.top(), target.right() + 1, target.bottom() + 1, photo, true,
                      o.BilderMitRand);
    return true;
}

// Writes the data items into equal slots from top to bottom. An item without text still uses up
// its slot, so the same item sits at the same height in every frame of a chart.
void TFramePainter::DrawTexts(QPainter& painter, const QRect& area, int x0, int y0, double s, TPerson* person,
                              int number)
{
    const QList<int> codes = options.DataItemCodes();
    const int slotCount = FrameSlotCount(options);
    const double W = malePicture.Width();
    int badgeRadius = 0;
    if (number > 0) {
        QFont small(options.FrameFont);
        small.setPointSize(std::max(1, RoundHalfUp(0.75 * frameFontSize)));
        // The same radius as the marker in DrawPersonFrame; if one changes, the other must follow,
        // or text runs under the marker.
        badgeRadius = RoundHalfUp(0.75 * QFontMetrics(small, painter.device()).height());
    }
    int slot = 0;
    for (int pos = 0; pos < codes.size(); ++pos) {
        int code = codes[pos];
        // Swaps given names and surname when they stand next to each other in that order. Both
        // tests look at the unchanged list, so the second position still sees its neighbour and
        // the pair is exchanged completely.
        if (options.GeburtsnameZuerst) {
            if (code == diGivenNames && pos + 1 < codes.size() && codes[pos + 1] == diSurname)
                code = diSurname;
            else if (code == diSurname && pos > 0 && codes[pos - 1] == diGivenNames)
                code = diGivenNames;
        }
        // Marriage items are not written inside the frame, and leaving before the slot is advanced
        // keeps them from making a gap.
        if (code == diMarriageDate || code == diMarriagePlace)
            continue;
        int width = area.width();
        // Lines beside the marker are narrowed if it reaches past the right border. With s 0.5, W
        // 400, both side borders 40 and radius 14 the marker needs 28 where the border gives 20,
        // so the width falls from 160 to 180 - 28 = 152.
        if (number > 0 && area.top() + pos * (area.height() / std::max<qsizetype>(1, codes.size())) < y0 + 2 * badgeRadius &&
            2 * badgeRadius > s * design.BorderRight)
            width = CutToInt(s * (W - design.BorderLeft) - 2 * badgeRadius);
        const TFrameLineBox box{area.left(), area.top(), width, area.height(), slot, std::max(0, number)};
        QFont font(options.FrameFont);
        font.setPointSize(std::max(1, frameFontSize));
        const bool bold = code == diShortName || code == diGivenNames || code == diSurname;
        font.setBold(bold);
        painter.setFont(font);
        switch (code) {
        case diColourCoding:
            // -1 means no colour; the slot then stays blank.
            if (person->Color != -1) {
                const int h = area.height() / slotCount;
                painter.save();
                painter.setPen(QPen(Qt::black, 1));
                painter.setBrush(ColorFromValue(person->Color));
                painter.drawRect(QRect(QPoint(area.left() + 4, area.top() + h * slot + 4),
                                       QPoint(area.left() + width - 4 - 1, area.top() + h * (slot + 1) - 5 - 1)));
                painter.restore();
            }
            break;
        case diGivenNames: {
            const QString text = FrameItemText(person, code, options);
            if (text.isEmpty()) {
                if (options.UnbekanntesDatum)
                    DrawFrameText(painter, options, frameFontSize, box, QStringLiteral("..."), false, nullptr, true);
            } else {
                DrawFrameNameLine(painter, options, frameFontSize, box, text, true);
            }
            break;
        }
        default: {
            QString text = FrameItemText(person, code, options);
            // Only the names get dots here; another item without text is left out.
            if (text.isEmpty() && (code == diSurname || code == diShortName) && options.UnbekanntesDatum)
                text = QStringLiteral("...");
            if (!text.isEmpty())
                DrawFrameText(painter, options, frameFontSize, box, text, false, nullptr, bold);
            break;
        }
        }
        // The breaks above leave just the switch, so this is reached for empty items as well.
        ++slot;
    }
}

// The order of the steps matters: photo and frame picture first, then sibling and partner lines,
// then the texts, which need the reference number, and the lines to the parents last. A null frame
// or one without a person draws nothing.
void TFramePainter::DrawPersonFrame(QPainter& painter, int x0, int y0, TRahmenData* frame, double s,
                                    bool parentsBelow, bool useAncestorGrid, qint64 ancestorNumber, bool photoRow,
                                    int rowHeight)
{
    if (!frame || !frame->Person)
        return;
    const TOptions& o = Options();
    TPerson* person = frame->Person;
    const TFramePicture& own = SexIndex(person) == 0 ? malePicture : SexIndex(person) == 1 ? femalePicture : unknownPicture;
    const int W = malePicture.Width();
    // Only the frame picture itself uses the width for the person's sex; the layout keeps to W.
    const int Wsex = own.Width();
    const int H = rowHeight < 1 ? malePicture.Height() : rowHeight;
    const double p = o.PlatzZwischenRahmen;
    const int P = W - design.BorderLeft - design.BorderRight;
    const bool outside = o.BilderAusserhalbRahmen;
    // O moves the top of the frame picture down to make room for a photo outside it; v pulls frame
    // and texts back up over the photo.
    const int O = photoRow && outside ? CutToInt(s * P) : 0;
    // Example: s 0.5, W 400, P 320, top border 400 and overlap 0.25 give 0.5 * 80 * 0.25 = 10 plus
    // 0.5 * 400 * 0.05 = 10, so v is 20. A negative overlap gives 0.
    const int v = photoRow && outside && design.PictureOverlap >= 0
                      ? CutToInt(s * (design.BorderTop - P) * design.PictureOverlap + CutToInt(s * W * 0.05))
                      : 0;
    const QRect area(CutToInt(x0 + s * design.BorderLeft), CutToInt(y0 + s * design.BorderTop - v), CutToInt(s * P),
                     CutToInt(s * (H - design.BorderTop - design.BorderBottom)));

    const QColor lineColour = ColorFromValue(o.LineColorLikeHeader ? options.HeaderColor : o.LineColor);
    // At least one pixel, so thin lines do not vanish on a coarse device.
    const int lineWidth = std::max(1, PointsToDeviceX(o.LinienDicke, painter.device()));
    painter.setRenderHint(QPainter::Antialiasing, false);

    // A design without a picture for this sex still gets its photo, lines and texts.
    auto drawFramePicture = [&](int top, int bottom) {
        if (own.empty)
            return;
        const QRect target(QPoint(x0, top), QPoint(RoundHalfUp(x0 + s * Wsex) - 1, bottom - 1));
        painter.drawImage(target, own.image);
    };
    // A photo inside the frame is painted over the frame picture; one outside is painted before
    // it, so that the frame covers the overlapping strip.
    if (!outside)
        drawFramePicture(y0, RoundHalfUp(y0 + s * H));
    bool photoShown = false;
    if (photoRow && (o.UseDefaultPic || person->HasImageFile()))
        photoShown = DrawPhoto(painter, x0, y0, person, s, P);
    if (outside)
        drawFramePicture(y0 + O - v, RoundHalfUp(y0 + s * H - v));

    TFrameGeometry g;
    g.x0 = x0;
    g.y0 = y0;
    g.s = s;
    g.W = W;
    g.H = H;
    g.p = p;
    g.v = v;
    g.P = P;
    g.O = O;
    g.parentsBelow = parentsBelow;
    // Set again for each frame, as the marriage text depends on the scale and the device; this
    // must happen before the factors are copied into g.
    factors.siblingLine = 3 * LineGapFactor;
    factors.marriageText = MarriageTextFactor(painter, s);
    g.factors = factors;
    g.photoRow = photoRow;
    g.photosOutside = outside;
    g.photoShown = photoShown;
    g.grid = useAncestorGrid ? ancestorGrid : descendantGrid;
    g.spans = lineSpans;

    TConnectorPen pen(&painter);
    pen.colour = lineColour;
    pen.width = lineWidth;
    pen.rememberedLines = rememberedLines;
    TBracketTexts texts;
    texts.painter = &painter;
    texts.options = &options;
    texts.frameFontSize = frameFontSize;
    // The connector functions use this to learn whether a person without a picture would get a
    // placeholder.
    texts.hasDefaultPhoto = [this](const TPerson* who) { return HasDefaultPhoto(who); };

    DrawSiblingStub(pen, g, frame);
    DrawPartnerBrackets(pen, g, frame, texts);
    if (ancestorNumber == 0)
        frame->Mark = 1;

    int number = 0;
    double angle = -1;
    if (g.grid) {
        // The number is the place in the list plus 1. A person with a work number above 1 is added
        // at the first frame; as the third in the list he gets 3, and later frames find him there
        // and show 3 again. Others stay at -1, giving 0 and no marker.
        qsizetype at = duplicatePersons.indexOf(person);
        if (at < 0 && person->WorkNumber > 1) {
            duplicatePersons.append(person);
            at = duplicatePersons.size() - 1;
        }
        number = int(at + 1);
        // The marker can point to another frame of the same person; the angle remains -1 when the
        // grid has none.
        if (number > 0)
            if (const TRahmenData* other = g.grid->FindOtherFrameOfPerson(frame))
                angle = GetLineAngle(x0, y0, CutToInt(other->X - s * W / 2), other->Y);
    }
    DrawTexts(painter, area, x0, y0, s, person, number);
    if (number > 0) {
        QFont small(options.FrameFont);
        small.setPointSize(std::max(1, RoundHalfUp(0.75 * frameFontSize)));
        painter.setFont(small);
        const int r = RoundHalfUp(0.75 * QFontMetrics(small, painter.device()).height());
        // The centre lies one radius in from the right and the top edge, so the circle touches
        // both.
        DrawReferenceMarker(painter, CutToInt(s * W + x0 - r), y0 + r, r, angle, number);
    }
    DrawParentConnector(pen, g, frame, o.ChartLinesCompact, texts.hasDefaultPhoto);
    if (ancestorNumber > 0 && pagePosition) {
        TPageLineGeometry page;
        const QPoint at = pagePosition(ancestorNumber);
        // Halving leads from a parent to the child: 6 and 7 both give 3. Number 1 gives 0, so
        // pagePosition must accept 0 too.
        const QPoint child = pagePosition(ancestorNumber / 2);
        page.X = at.x();
        page.Y = at.y();
        page.childX = child.x();
        page.childY = child.y();
        page.gx = RoundHalfUp(W / 10.0);
        page.maleHeight = malePicture.Height();
        DrawPageLines(pen, g, frame, ancestorNumber, page, texts);
    }
    // Taken over only after the last connector call, or the later lines would be missing from the
    // list.
    drawnLines << pen.drawn;
}

// Uses the ancestor grid and, through the row height of -1, the height of the male picture.
void TFramePainter::DrawPageFrame(QPainter& painter, int x0, int y0, TRahmenData* frame, double scale,
                                  bool parentsBelow, qint64 ancestorNumber)
{
    DrawPersonFrame(painter, x0, y0, frame, scale, parentsBelow, true, ancestorNumber, Options().RahmenMitBilder, -1);
}

}  // namespace wzk
