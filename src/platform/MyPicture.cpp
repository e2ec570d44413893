/*
 * Holds one graphic with its kind and replaces both when the picture is shrunk. Resize and Square
 * draw through StretchedBitmap, so what they paint is opaque and takes the kind "bmp". Neither
 * changes a forced size: Square measures with it, while Resize uses only the size it is given.
 */
#include "platform/MyPicture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace wzk {

namespace {

// A width or height of 0 or less gives a null image, a null source a plain white one. The white
// also shows through wherever the source is transparent.
QImage StretchedBitmap(const QImage& source, int width, int height)
{
    QImage bitmap(qMax(width, 0), qMax(height, 0), QImage::Format_RGB32);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::white);
    if (!source.isNull()) {
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, width, height), source);
    }
    return bitmap;
}

}  // namespace

bool TMyPicture::LoadFromFile(const QString& fileName)
{
    QImageReader reader(fileName);
    // Pixels stay as stored: an orientation noted in the file is not applied.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    QString kind = QString::fromLatin1(reader.format()).toLower();
    if (kind.isEmpty())
        kind = QFileInfo(fileName).suffix().toLower();
    Assign(image, kind);
    empty_ = false;
    return true;
}

void TMyPicture::Assign(const QImage& image, const QString& kind)
{
    graphic_ = image;
    kind_ = kind.toLower();
}

bool TMyPicture::IsBitmap() const
{
    return HasGraphic() && (kind_ == u"bmp" || kind_ == u"dib" || kind_ == u"png");
}

bool TMyPicture::IsMetafile() const
{
    return HasGraphic() && (kind_ == u"emf" || kind_ == u"wmf" || kind_ == u"svg" || kind_ == u"svgz");
}

QColor TMyPicture::GetCenterColor()
{
    if (!centreKnown_ && HasGraphic()) {
        centre_ = graphic_.pixelColor(graphic_.width() / 2, graphic_.height() / 2);
        centreKnown_ = true;
    }
    return centre_;
}

void TMyPicture::Resize(int width, int height)
{
    graphic_ = StretchedBitmap(graphic_, width, height);
    kind_ = QStringLiteral("bmp");
}

void TMyPicture::Square(float factor)
{
    const int w = int(GetWidth() * factor);
    const int h = int(GetHeight() * factor);
    // Without this test a missing graphic would come out as a white square.
    if (!HasGraphic() || w <= 0 || h <= 0) {
        graphic_ = QImage();
        kind_ = QStringLiteral("bmp");
        return;
    }
    const QImage first = StretchedBitmap(graphic_, w, h);
    const int side = qMin(w, h);
    // The longer side up to a tenth longer than the shorter one.
    const long double tenth = 1.1f;
    // With 300 x 200 and factor 1 the width is cut to 220, the strip starts at x = 40 and is
    // squeezed into 200 x 200. At 210 x 200 nothing is cut.
    int keptWidth = w, keptHeight = h;
    if (w > h)
        keptWidth = w < h * tenth ? w : int(h * tenth);
    else
        keptHeight = h < w * tenth ? h : int(w * tenth);
    const QImage kept = first.copy((w - keptWidth) / 2, (h - keptHeight) / 2, keptWidth, keptHeight);
    graphic_ = StretchedBitmap(kept, side, side);
    kind_ = QStringLiteral("bmp");
}

}  // namespace wzk
