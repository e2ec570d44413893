// HD Photo (JPEG XR) pictures through jxrlib.

#include "platform/PictureDecoders.h"

#include <QFile>
#include <QFileInfo>

#include <JXRGlue.h>

#include <vector>

namespace wzk {

// Returns what could be decoded, even from a cut file; whole alone tells whether the data was all
// there.
QImage DecodeHdPhoto(const QString& path, bool* whole)
{
    if (whole)
        *whole = false;
    PKCodecFactory* factory = nullptr;
    if (PKCreateCodecFactory(&factory, WMP_SDK_VERSION) < 0 || !factory)
        return {};
    PKImageDecode* decoder = nullptr;
    PKFormatConverter* converter = nullptr;
    QImage out;
    bool complete = false;
    const QByteArray name = QFile::encodeName(path);
    // Runs once: each break leads to the releases below, which every path after the factory's
    // creation must reach.
    do {
        if (PKCodecFactory_CreateDecoderFromFile(name.constData(), &decoder) < 0 || !decoder)
            break;
        // The coded picture (and its alpha plane) as the container places
        // them: a decoder meeting the file's end passes the rest as grey.
        const qint64 size = QFileInfo(path).size();
        const WmpDEMisc& misc = decoder->WMP.wmiDEMisc;
        // Summed in 64 bits, since 32-bit sums could wrap. Offset 100 with 900 bytes needs a file
        // of at least 1000; without alpha, 0 + 0 always fits.
        complete = qint64(misc.uImageOffset) + qint64(misc.uImageByteCount) <= size &&
                   qint64(misc.uAlphaOffset) + qint64(misc.uAlphaByteCount) <= size;
        I32 width = 0, height = 0;
        if (decoder->GetSize(decoder, &width, &height) < 0 || width <= 0 || height <= 0 ||
            !FitsDecodeLimit(width, height))
            break;
        if (factory->CreateFormatConverter(&converter) < 0 || !converter ||
            converter->Initialize(converter, decoder, nullptr, GUID_PKPixelFormat24bppRGB) < 0)
            break;
        // Lines are packed without padding, so the stride must be given to QImage, which would
        // otherwise expect multiples of four bytes.
        const U32 stride = U32(width) * 3;
        std::vector<U8> pixels(size_t(stride) * size_t(height));
        PKRect rect = {0, 0, width, height};
        if (converter->Copy(converter, &rect, pixels.data(), stride) < 0)
            break;
        const QImage view(pixels.data(), width, height, int(stride), QImage::Format_RGB888);
        // The conversion makes a copy of its own; view only borrows pixels, which ends with this
        // block.
        out = view.convertToFormat(QImage::Format_RGB32);
    } while (false);
    if (converter)
        converter->Release(&converter);
    if (decoder)
        decoder->Release(&decoder);
    factory->Release(&factory);
    if (whole)
        *whole = complete && !out.isNull();
    return out;
}

}  // namespace wzk
