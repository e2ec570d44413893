#pragma once
// The decoders behind the picture loader, one kept library each, and the
// kind of a picture file.  Each decoder reads the size its file declares
// first and decodes nothing larger than kMaxDecodedPixels; with `whole` it
// also tells whether it read the file to the format's own end without an
// error (a decoder that passes a cut file gives a picture and false).
// Safe on any thread.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace wzk {

enum class TPictureKind {
    None,
    Jpeg,
    Png,
    Tiff,
    Gif,
    Bmp,
    Icon,       // Windows icon and cursor
    Pcx,        // also multi-page PCX (DCX)
    Wmf,
    Emf,
    Targa,
    Pnm,
    Jpeg2000,
    Wbmp,
    PostScript,  // also EPS
    Photoshop,   // PSD and PSB
    Dicom,
    HdPhoto,
    Svg,
    Dds,
    Heif,  // also AVIF
    WebP,
};

// By content (the file's first bytes, as the libraries' own detection
// names them), else by the extension; None for any other file.
TPictureKind PictureKindOf(const QString& path);

// The largest picture decoded (the allocation limit Qt's own readers keep,
// 256 MB at four bytes a pixel).
constexpr qint64 kMaxDecodedPixels = qint64(64) * 1024 * 1024;
// Vector and container files read whole into memory before they are drawn.
constexpr qint64 kMaxReadWholeBytes = qint64(64) * 1024 * 1024;

bool FitsDecodeLimit(qint64 width, qint64 height);

// ImageMagick: PCX/DCX, Photoshop, DDS, WMF, and the check of TIFF, BMP,
// icons, PNM, WBMP, Targa and WebP files.  The format is given, never
// guessed by ImageMagick.
QImage DecodeWithMagick(const QString& path, TPictureKind kind, bool* whole = nullptr);
// The format ImageMagick's detection names for these first bytes (upper
// case), empty when none.
QByteArray MagickFormatOf(const QByteArray& head);

QImage DecodeHeif(const QString& path, bool* whole = nullptr);
bool IsHeifSignature(const QByteArray& head);
QImage DecodeHdPhoto(const QString& path, bool* whole = nullptr);
// EMF through libemf2svg, drawn by Qt's SVG renderer at the size of the
// file's header (or `target` when given).
QImage DecodeEmf(const QString& path, QSize target = {}, bool* whole = nullptr);
// PostScript and EPS through Ghostscript (libspectre), at 72 dpi.
QImage DecodePostScript(const QString& path, bool* whole = nullptr);
QImage DecodeDicom(const QString& path, bool* whole = nullptr);

// A function of libUEMF or libemf2svg (by the library's file name), null
// when missing.  Both are opened apart from the program's other libraries:
// libUEMF exports a wmf_free of its own, as does the WMF library that
// ImageMagick loads for WMF pictures, and whichever came first would take
// the other's calls.
void* MetafileLibrarySymbol(const char* library, const char* name);

// The PNG and GIF libraries read every row and every block up to the
// format's end marker.
bool PngDataComplete(const QString& path);
bool GifDataComplete(const QString& path);

}  // namespace wzk
