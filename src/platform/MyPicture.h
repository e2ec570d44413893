#pragma once
// The picture holder of charts and picture previews: one graphic with a size
// that can be forced, a load that records that a picture is present, the
// kind of graphic, the colour of its centre pixel, and two ways of shrinking
// it in place (a plain resize, and the square crop of square person
// pictures, which keeps up to a tenth more of the longer side and squeezes
// that into the square).

#include <QColor>
#include <QImage>
#include <QString>

namespace wzk {

class TMyPicture {
public:
    // Loads the file (the kind by its content, else its extension); false
    // when it cannot be read, leaving the picture as it was.
    bool LoadFromFile(const QString& fileName);
    // Takes a graphic directly (kind as Qt's format name: "png", "jpeg", ...).
    void Assign(const QImage& image, const QString& kind);

    // The forced size when it is 0 or more, else the graphic's.
    int GetWidth() const { return forcedWidth_ >= 0 ? forcedWidth_ : graphic_.width(); }
    int GetHeight() const { return forcedHeight_ >= 0 ? forcedHeight_ : graphic_.height(); }
    // The graphic is not touched; a negative value drops the forced size.
    void SetWidth(int width) { forcedWidth_ = width; }
    void SetHeight(int height) { forcedHeight_ = height; }

    bool Empty() const { return empty_; }
    bool HasGraphic() const { return !graphic_.isNull(); }
    const QImage& Graphic() const { return graphic_; }
    const QString& Kind() const { return kind_; }
    // Bitmaps and PNG pictures.
    bool IsBitmap() const;
    // Vector pictures drawn without shrinking (EMF, WMF, SVG).
    bool IsMetafile() const;

    // The centre pixel of the graphic at its own size, worked out once.
    QColor GetCenterColor();

    // The graphic becomes a bitmap of exactly width x height, stretched.
    void Resize(int width, int height);
    // The graphic becomes a square bitmap: the size times factor (a forced
    // size counts), the longer side cut to at most 1.1 times the shorter
    // (centred), squeezed into the square of the shorter side.
    void Square(float factor = 1.0f);

    // Set by the owner when magenta pixels are to be drawn transparent.
    bool TransparentBitmap = false;

private:
    QImage graphic_;
    QString kind_;
    int forcedWidth_ = -1;
    int forcedHeight_ = -1;
    QColor centre_;
    bool centreKnown_ = false;
    bool empty_ = true;
};

}  // namespace wzk
