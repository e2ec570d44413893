/*
 * Packs the size, fill, background and Exif choices of a call into a PictureLoad and hands it to
 * LoadPictureWith, whose result comes back unchanged. The shorter variants go through
 * LoadPictureScaled with fixed values for what they leave out. LoadDecodedPictureFile builds its
 * own request, because LoadPictureScaled has no parameter for StandIn.
 */
#include "settings/PictureLoading.h"

#include "platform/Pictures.h"
#include "settings/Optionen.h"

namespace wzk {

bool LoadPictureScaled(QImage& picture, const QString& fileName, int width, int height, bool fill,
                       const QColor& background)
{
    PictureLoad how;
    how.Width = width;
    how.Height = height;
    how.Fill = fill;
    how.Background = background;
    // Read at each call, so a changed option applies from the next picture loaded.
    how.TurnByExif = Options().ExifAdjustOrientation;
    return LoadPictureWith(picture, fileName, how);
}

bool LoadPictureFile(QImage& picture, const QString& fileName, int width, int height)
{
    return LoadPictureScaled(picture, fileName, width, height, false, QColor(255, 255, 255));
}

bool LoadPictureFileColor(QImage& picture, const QString& fileName, int width, int height,
                          const QColor& background)
{
    return LoadPictureScaled(picture, fileName, width, height, false, background);
}

bool LoadPictureFileFlag(QImage& picture, const QString& fileName, int width, int height, bool fill)
{
    return LoadPictureScaled(picture, fileName, width, height, fill, QColor(255, 255, 255));
}

bool LoadDecodedPictureFile(QImage& picture, const QString& fileName, int width, int height, bool fill)
{
    PictureLoad how;
    how.Width = width;
    how.Height = height;
    how.Fill = fill;
    // Background is not set here and keeps PictureLoad's own default.
    how.TurnByExif = Options().ExifAdjustOrientation;
    how.StandIn = false;
    return LoadPictureWith(picture, fileName, how);
}

}  // namespace wzk
