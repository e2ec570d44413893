// GIF files through giflib: whether a file's every block is there up to
// its trailer, and pictures written as GIF (reduced to 256 colours by
// giflib's own median cut).

#include "platform/PictureDecoders.h"
#include "platform/Pictures.h"

#include <QFile>
#include <QIODevice>

#include <gif_lib.h>

#include <vector>

namespace wzk {

// Walks the file record by record and decodes every picture line without keeping any; whole
// survives only if the loop ends at the trailer.
bool GifDataComplete(const QString& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif)
        return false;
    bool whole = FitsDecodeLimit(gif->SWidth, gif->SHeight);
    std::vector<GifPixelType> line;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (whole) {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            whole = false;
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR || !FitsDecodeLimit(gif->Image.Width, gif->Image.Height)) {
                whole = false;
                break;
            }
            // One line buffer serves all lines of the picture; at least one element keeps data() a
            // usable pointer.
            line.resize(size_t(std::max(1, gif->Image.Width)));
            for (int y = 0; y < gif->Image.Height && whole; ++y)
                whole = DGifGetLine(gif, line.data(), gif->Image.Width) != GIF_ERROR;
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            whole = DGifGetExtension(gif, &code, &block) != GIF_ERROR;
            // An extension is a chain of sub-blocks, and a null block marks its end. The chain
            // must be read through for the next record to be found.
            while (whole && block)
                whole = DGifGetExtensionNext(gif, &block) != GIF_ERROR;
        } else if (record == TERMINATE_RECORD_TYPE) {
            break;
        } else {
            whole = false;
        }
    }
    DGifCloseFile(gif, &error);
    return whole && record == TERMINATE_RECORD_TYPE;
}

namespace {

// giflib takes any count other than length as a write error, so a partial write is reported as 0.
int GifToDevice(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return device->write(reinterpret_cast<const char*>(bytes), length) == length ? length : 0;
}

}  // namespace

// Splits the picture into the three colour planes the quantizer wants, gets back one palette index
// per pixel, and writes these as a single image with a global palette.
bool WriteGifPicture(const QImage& picture, QIODevice& device)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indexes(pixels);
    for (int y = 0; y < height; ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            red[at] = line[3 * x];
            green[at] = line[3 * x + 1];
            blue[at] = line[3 * x + 2];
        }
    }
    int colours = 256;
    std::vector<GifColorType> palette(256);
    if (GifQuantizeBuffer(unsigned(width), unsigned(height), &colours, red.data(), green.data(), blue.data(),
                          indexes.data(), palette.data()) == GIF_ERROR)
        return false;
    // giflib accepts only powers of two as map size, so all 256 entries are passed, even if the
    // quantizer lowered colours.
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    if (!map)
        return false;
    int error = 0;
    GifFileType* gif = EGifOpen(&device, GifToDevice, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * size_t(width), width) != GIF_ERROR;
    // Closing writes the trailer and frees gif, so it must run after a failure too, and its own
    // result counts.
    ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
    GifFreeMapObject(map);
    return ok;
}

}  // namespace wzk
