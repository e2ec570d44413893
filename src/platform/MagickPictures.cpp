// Pictures through ImageMagick: the kinds Qt has no reader for (PCX and
// DCX, Photoshop, DDS, WMF) and the check that a file is all there for the
// kinds whose Qt readers pass a cut file.  Kept out of the unity batches:
// ImageMagick's headers define many macros.

#include "platform/PictureDecoders.h"

#include <QFile>
#include <QFileInfo>

#include <magick/MagickCore.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace wzk {

namespace {

void StartMagick()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        // The program decodes on its own worker threads.
        SetMagickResourceLimit(ThreadResource, 1);
        SetMagickResourceLimit(AreaResource, MagickSizeType(kMaxDecodedPixels));
        ExceptionInfo* exception = AcquireExceptionInfo();
        GetMagickInfo("*", exception);  // every coder, so that detection knows them all
        DestroyExceptionInfo(exception);
    });
}

const char* MagickFormat(TPictureKind kind, const QByteArray& head)
{
    switch (kind) {
    case TPictureKind::Pcx:
        return head.startsWith(QByteArray("\xB1\x68\xDE\x3A", 4)) ? "DCX" : "PCX";
    case TPictureKind::Photoshop:
        return head.size() > 5 && head[5] == 2 ? "PSB" : "PSD";
    case TPictureKind::Dds:
        return "DDS";
    case TPictureKind::Wmf:
        return "WMF";
    case TPictureKind::Tiff:
        return "TIFF";
    case TPictureKind::Bmp:
        return "BMP";
    case TPictureKind::Icon:
        return head.size() > 2 && head[2] == 2 ? "CUR" : "ICO";
    case TPictureKind::Pnm:
        return "PNM";
    case TPictureKind::Wbmp:
        return "WBMP";
    case TPictureKind::Targa:
        return "TGA";
    case TPictureKind::WebP:
        return "WEBP";
    default:
        return nullptr;
    }
}

// Photoshop's reader passes a file cut in its merged picture (it falls back
// to the layers): the sections the header declares must all be there.
bool PhotoshopDataComplete(QFile& file)
{
    const qint64 size = file.size();
    auto readBig = [&](int n, quint64& v) {
        const QByteArray b = file.read(n);
        if (b.size() != n)
            return false;
        v = 0;
        for (char c : b)
            v = (v << 8) | uchar(c);
        return true;
    };
    const QByteArray header = file.read(26);
    if (header.size() != 26)
        return false;
    const bool big = header[5] == 2;
    auto word = [&](int at, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | uchar(header[at + i]);
        return v;
    };
    const quint64 channels = word(12, 2), rows = word(14, 4), columns = word(18, 4), depth = word(22, 2);
    quint64 length = 0;
    for (int section = 0; section < 3; ++section) {
        if (!readBig(section == 2 && big ? 8 : 4, length) || length > quint64(size) ||
            !file.seek(file.pos() + qint64(length)))
            return false;
    }
    quint64 compression = 0;
    if (file.pos() > size || !readBig(2, compression))
        return false;
    quint64 data = 0;
    if (compression == 0) {
        data = channels * rows * ((columns * depth + 7) / 8);
    } else if (compression == 1) {
        const int entry = big ? 4 : 2;
        const quint64 lines = channels * rows;
        if (lines * entry > quint64(size))
            return false;
        const QByteArray counts = file.read(qint64(lines * entry));
        if (quint64(counts.size()) != lines * entry)
            return false;
        for (quint64 i = 0; i < lines; ++i) {
            quint64 n = 0;
            for (int k = 0; k < entry; ++k)
                n = (n << 8) | uchar(counts[qsizetype(i * entry + k)]);
            data += n;
        }
    }
    return quint64(file.pos()) + data <= quint64(size);
}

// A warning that the file ended early, or an error: the file is not whole.
bool CutShort(const ExceptionInfo* exception)
{
    if (exception->severity >= ErrorException || exception->severity == CorruptImageWarning)
        return true;
    if (exception->severity == UndefinedException || !exception->reason)
        return false;
    const char* reason = exception->reason;
    return std::strstr(reason, "IO error") || std::strstr(reason, "end-of-file") ||
           std::strstr(reason, "EndOfFile");
}

}  // namespace

QByteArray MagickFormatOf(const QByteArray& head)
{
    StartMagick();
    char format[MaxTextExtent] = {};
    if (!GetImageMagick(reinterpret_cast<const unsigned char*>(head.constData()), size_t(head.size()), format))
        return {};
    return QByteArray(format).toUpper();
}

QImage DecodeWithMagick(const QString& path, TPictureKind kind, bool* whole)
{
    if (whole)
        *whole = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.peek(16);
    const char* format = MagickFormat(kind, head);
    if (!format)
        return {};
    if (kind == TPictureKind::Photoshop && whole && !PhotoshopDataComplete(file))
        return {};
    StartMagick();
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(QFile::encodeName(path).constData(), "rb"), std::fclose);
    if (!stream)
        return {};
    std::unique_ptr<ImageInfo, ImageInfo* (*)(ImageInfo*)> info(CloneImageInfo(nullptr), DestroyImageInfo);
    std::unique_ptr<ExceptionInfo, ExceptionInfo* (*)(ExceptionInfo*)> exception(AcquireExceptionInfo(),
                                                                                 DestroyExceptionInfo);
    // The file is handed over open and its format named: ImageMagick never
    // reads the name (brackets in it would pick frames) nor guesses a coder.
    info->file = stream.get();
    std::snprintf(info->magick, MaxTextExtent, "%s", format);
    std::snprintf(info->filename, MaxTextExtent, "%s:picture", format);
    info->affirm = MagickTrue;
    // A metafile's size is in inches: drawn at the screen's 96 dots.
    if (kind == TPictureKind::Wmf)
        CloneString(&info->density, "96");
    info->scene = 0;
    info->number_scenes = 1;  // the first page, or Photoshop's merged picture
    {
        std::unique_ptr<Image, Image* (*)(Image*)> pinged(PingImage(info.get(), exception.get()), DestroyImageList);
        if (!pinged || !FitsDecodeLimit(qint64(pinged->columns), qint64(pinged->rows)))
            return {};
    }
    std::rewind(stream.get());
    ClearMagickException(exception.get());
    std::unique_ptr<Image, Image* (*)(Image*)> image(ReadImage(info.get(), exception.get()), DestroyImageList);
    if (!image || image->columns == 0 || image->rows == 0 ||
        !FitsDecodeLimit(qint64(image->columns), qint64(image->rows)))
        return {};
    const bool cut = CutShort(exception.get());
    if (image->colorspace != sRGBColorspace && image->colorspace != RGBColorspace &&
        image->colorspace != GRAYColorspace)
        TransformImageColorspace(image.get(), sRGBColorspace);
    // A picture without transparency may leave its alpha values unset
    // (a colour-mapped Targa does): they are made opaque before export.
    if (!image->matte)
        SetImageAlphaChannel(image.get(), OpaqueAlphaChannel);
    QImage out(int(image->columns), int(image->rows), QImage::Format_ARGB32);
    if (out.isNull())
        return {};
    // Rows one at a time: QImage pads nothing at 4 bytes a pixel, but its
    // lines are its own.
    for (int y = 0; y < out.height(); ++y)
        if (!ExportImagePixels(image.get(), 0, y, image->columns, 1, "BGRA", CharPixel, out.scanLine(y),
                               exception.get()))
            return {};
    if (whole)
        *whole = !cut;
    return out;
}

}  // namespace wzk
