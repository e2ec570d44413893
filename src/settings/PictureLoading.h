#pragma once
// The picture loader as the windows call it: JPEG and TIFF pictures are
// turned by their Exif orientation when the option
// Allgemein/ExifAdjustOrientation is on.  See platform/Pictures.h.

#include <QColor>
#include <QImage>
#include <QString>

namespace wzk {

bool LoadPictureScaled(QImage& picture, const QString& fileName, int width, int height, bool fill,
                       const QColor& background);
// Fill off, background white.
bool LoadPictureFile(QImage& picture, const QString& fileName, int width, int height);
// Fill off.
bool LoadPictureFileColor(QImage& picture, const QString& fileName, int width, int height,
                          const QColor& background);
// Background white.
bool LoadPictureFileFlag(QImage& picture, const QString& fileName, int width, int height, bool fill);
// As LoadPictureFileFlag, but a file that does not decode leaves a null
// picture and false instead of a stand-in.
bool LoadDecodedPictureFile(QImage& picture, const QString& fileName, int width, int height, bool fill);

}  // namespace wzk
