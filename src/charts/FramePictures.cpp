/*
 * Turns picture files into frame pictures with a see-through surround, and works out frame
 * heights, frame places on a page and chart titles. The functions keep no state between calls and
 * work apart from each other, except that the loader runs the flood fill on the corners. Heights
 * are worked out in picture pixels and page places in printer pixels, with the scale as the bridge
 * between them. The page places rest on ancestor numbers, where a generation starts at a power of
 * two: 1, then 2 to 3, then 4 to 7.
 */
#include "charts/FramePictures.h"
#include "core/Family.h"

#include "charts/ChartFrame.h"
#include "charts/FrameDesigns.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "platform/PictureDecoders.h"
#include "platform/Pictures.h"
#include "services/Language.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wzk {

namespace {

// Every pixel of the colour connected to the start becomes transparent.
void KeyOutArea(QImage& image, QPoint start)
{
    const QRgb colour = image.pixel(start);
    // A transparent start has to end here: if the colour sought were the very value written below,
    // cleared pixels would match again and the loop would not end.
    if (qAlpha(colour) == 0)
        return;
    std::vector<QPoint> stack{start};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // A pixel can be stacked by several neighbours. Once cleared it fails the colour test,
        // which is what brings the loop to an end; the bounds test must come first because
        // neighbours are pushed unchecked.
        if (!image.rect().contains(p) || image.pixel(p) != colour)
            continue;
        image.setPixel(p, qRgba(0, 0, 0, 0));
        stack.push_back(QPoint(p.x() + 1, p.y()));
        stack.push_back(QPoint(p.x() - 1, p.y()));
        stack.push_back(QPoint(p.x(), p.y() + 1));
        stack.push_back(QPoint(p.x(), p.y() - 1));
    }
}


}  // namespace

TFramePicture LoadFramePicture(const QString& fileName)
{
    TFramePicture picture;
    QImageReader reader(fileName);
    const QByteArray format = reader.format().toLower();
    QImage image;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        image = reader.read();
        // a metafile (an EMF keeps its transparent ground) or another kind
        // Qt has no reader for
        if (image.isNull() && PictureKindOf(fileName) == TPictureKind::Emf) {
            image = DecodeEmf(fileName);
        } else if (image.isNull()) {
            PictureLoad how;
            how.StandIn = false;
            LoadPictureWith(image, fileName, how);
        }
    }
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return picture;  // the white 400 x 200 stand-in, never drawn
    picture.empty = false;
    const bool bitmap = IsPngFile(fileName) || format == "bmp" || format == "png";
    if (bitmap) {
        picture.converted = IsPngFile(fileName);
        // The keying needs 32 bits with alpha: in a palette image setPixel takes an index, and
        // without alpha the cleared pixels could not become transparent.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Read before any corner is filled, because a fill in the centre's colour may run into the
        // middle and clear it.
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        const QPoint corners[] = {{0, 0}, {image.width() - 1, 0}, {0, image.height() - 1},
                                  {image.width() - 1, image.height() - 1}};
        for (const QPoint corner : corners) {
            const QRgb c = image.pixel(corner);
            // Setting the alpha bits makes white match at any opacity. A corner already cleared by
            // an earlier fill reads as black here, so it is not taken for white.
            if (c == centre || (c | 0xFF000000) == 0xFFFFFFFF)
                KeyOutArea(image, corner);
            else if (corner == corners[3])
                break;
        }
    }
    picture.image = image;
    return picture;
}

TFrameHeights FrameHeightsFor(const TFrameDesign& design, QSize picture, double lineHeight, int lines, double s,
                              bool photos, bool photosOutside, double borderScale)
{
    const int borders = design.DesignBorderTop + design.DesignBorderBottom;
    const int inner = picture.height() - borders;
    // The text height is brought from chart pixels to picture pixels, so s must not be 0. Five
    // lines of 14 at s = 0.25 need 280.
    const double text = lineHeight * std::max(1, lines) / s;
    // a design whose borders leave no inner height keeps them as drawn
    auto factor = [&](double innerNeeded) { return inner >= 1 ? innerNeeded / inner : 1.0; };
    TFrameHeights f;
    // With a picture 200 high and borders of 30 and 30, the inner height is 140; 280 of text gives
    // k = 2 and a plain height of 60 * 2 + 280 = 400, the whole picture stretched evenly.
    const double k = borderScale > 0 ? borderScale : factor(text);
    f.borderScale = k;
    f.plain = RoundHalfUp(borders * k + text);
    f.borderTop = RoundHalfUp(design.DesignBorderTop * k);
    f.borderBottom = RoundHalfUp(design.DesignBorderBottom * k);
    f.photo = f.plain;
    f.photoBorderTop = f.borderTop;
    f.photoBorderBottom = f.borderBottom;
    if (!photos)
        return f;
    // The photo side is the width left between the side borders, at least 0.
    const int p = std::max(0, picture.width() - design.BorderLeft - design.BorderRight);
    f.photoSide = p;
    if (photosOutside) {
        f.photo = f.plain + p;
    } else {
        // The borders grow again with the photo, and a given borderScale has no say here. In the
        // example above a photo side of 280 gives kp = 560 / 140 = 4 and a height of 240 + 560 =
        // 800.
        const double kp = factor(text + p);
        f.photo = RoundHalfUp(borders * kp + text + p);
        f.photoBorderTop = RoundHalfUp(design.DesignBorderTop * kp);
        f.photoBorderBottom = RoundHalfUp(design.DesignBorderBottom * kp);
    }
    f.photoBorderTop += p;
    return f;
}

int GetPageFrameX(qint64 n, int generationsPerPage, QSize picture, int gap, double scale,
                  const TPageFrameMetrics& page)
{
    const qint64 number = n & 0xFFFFFFFF;
    const qint64 last = qint64(1) << std::max(0, generationsPerPage - 1);
    qint64 first = 1;
    while (first * 2 <= number)
        first *= 2;
    // Centres a shorter generation under the widest one, counted in whole frame steps. With 4
    // generations last is 8; ancestor 5 has first = 4 and off = 2, so it stands at step 5 - 4 + 2
    // = 3 of 0 to 7.
    const qint64 off = (last - first) / 2;
    const int w = picture.width();
    // The first person is centred alone, since an even number of steps has no middle one.
    if (number <= 1)
        return CutToInt((page.physicalWidth - scale * w) / 2 - page.gutterLeft);
    const int left = CutToInt((page.physicalWidth - scale * (last * w + gap * (last - 1))) / 2 - page.gutterLeft);
    return CutToInt((gap + w) * scale * double(number - first + off) + left);
}

int GetPageFrameY(qint64 n, int generationsPerPage, QSize picture, int gap, double scale,
                  const TPageFrameMetrics& page)
{
    const qint64 number = n & 0xFFFFFFFF;
    const int h = picture.height();
    int y = page.marginTopFromGutter +
            RoundHalfUp((page.printableHeight - scale * (generationsPerPage * h + gap * (generationsPerPage - 1))) / 2);
    // One row down for each power of two reached: ancestor 5 passes k = 2 and 4 and stands two
    // rows below the top. The position is made whole at each row, so a single multiplication could
    // place frames differently.
    for (qint64 k = 2; k <= number; k *= 2)
        y = CutToInt(y + scale * (gap + h));
    return y;
}

QString BuildChartTitle(TPerson* person, const QString& base, bool siblingForm, bool partnerForm,
                        bool callNameOnly)
{
    if (!person)
        return base;
    auto name = [&](const TPerson* p) { return GetPersonDisplayNameNoNumberOpt(p, callNameOnly); };
    const QString andWord = TranslateKey(QStringLiteral("And"));
    // The partner form wins over the sibling form; a person without a family falls through to the
    // forms below. The partner is named when there is exactly one family line and a spouse is
    // found.
    if (partnerForm && person->FamilyCount() > 0) {
        QString title = base + u' ' + name(person);
        if (FirstFamilyLines(person).size() == 1)
            if (TPerson* partner = person->GetSpouse(0))
                title += u' ' + andWord + u' ' + name(partner);
        return title;
    }
    if (!siblingForm)
        return base + u' ' + name(person);
    QString title = base;
    TPerson* parent1 = person->GetFather();
    TPerson* parent2 = person->GetMother();
    // A lone mother moves into the first place, so that one branch serves one or two known
    // parents.
    if (!parent1) {
        parent1 = parent2;
        parent2 = nullptr;
    }
    if (parent1) {
        // read in one walk: the n-th child's look-up walks the family again
        const QList<TPerson*> children = parent1->OwnChildrenWith(parent2);
        const int count = int(children.size());
        for (int i = 0; i < count; ++i) {
            // The separator stands before a name, giving "Anna, Ben and Carl" for three children.
            if (i > 0)
                title += i == count - 1 ? QString(u' ' + andWord) : QStringLiteral(",");
            if (TPerson* child = children[i])
                title += u' ' + child->GetCallNameOrFirstGiven();
        }
    } else {
        // Without parents the person comes first and the siblings follow, so here the first
        // sibling needs a separator too.
        title += u' ' + person->GetCallNameOrFirstGiven();
        const int count = person->SiblingCount();
        for (int i = 0; i < count; ++i) {
            title += i == count - 1 ? QString(u' ' + andWord) : QStringLiteral(",");
            title += u' ' + person->GetSibling(i)->GetCallNameOrFirstGiven();
        }
    }
    return title + u' ' + person->GetSurnameWithPrefix();
}

}  // namespace wzk
