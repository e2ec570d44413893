#pragma once
// Loading the picture of any media file into a QImage: the common kinds
// through Qt's image plugins (large JPEGs decoded at a reduced scale), the
// others through a kept library each (platform/PictureDecoders.h), the
// cover of an MP3 file through TagLib, and for every other file a
// placeholder with the icon of its file type.  A file that no decoder takes
// never raises; it gives the placeholder.
//
// Safe on any thread (no QPixmap, no QIcon): windows that would wait load
// through StartPictureLoad.

#include <QColor>
#include <QFuture>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

namespace wzk {

// The file exists and starts with the signature: JPEG FF D8 FF E0/E1, PNG
// 89 50 4E 47 0D 0A 1A 0A, TIFF "II*\0" or "MM\0*".
bool IsJpegFile(const QString& path);
bool IsPngFile(const QString& path);
bool IsTiffFile(const QString& path);
// The file's kind (by content, else by extension) is one the program takes
// as a picture: TIFF, GIF, JPEG, PCX, BMP, ICO/CUR, PNG, WMF/EMF, Targa,
// PNM, JPEG 2000, WBMP, PostScript, PSD, DICOM, HD Photo, SVG, DDS, HEIF/AVIF
// or WebP.  PDF and camera raw files are not.
bool IsReadablePictureFile(const QString& path);

// The file's kind is one that web browsers show as it is (JPEG, PNG, GIF,
// WebP, SVG, BMP, icons).
bool IsWebPictureFile(const QString& path);

// The fill of an empty picture area (the light 3D colour of the desktop).
QColor Color3DLight();

struct PictureLoad {
    int Width = -1;    // negative: the picture's natural width
    int Height = -1;   // negative: the natural height
    bool Fill = false; // exactly Width x Height, covered and cropped centred
    QColor Background = QColor(255, 255, 255);  // behind a file-type icon
    bool TurnByExif = true;  // JPEG and TIFF turned as their Exif orientation says
    // Off: a file that no decoder takes leaves a null picture and false,
    // never the placeholder (nor an MP3 cover).
    bool StandIn = true;
};

// Fills picture from the media file (a path, or a web address or mailto
// link for which the placeholder is drawn).  False for an empty file name
// (picture = Width x Height in Color3DLight) and when the decoder that had
// the last word failed; a true result always leaves a non-empty picture.
// Without Fill the picture has its decoded size (near the target for a
// large JPEG), not the target size.
bool LoadPictureWith(QImage& picture, const QString& fileName, const PictureLoad& how);

// Whether the file decodes as a picture with all of its data: its decoder
// reads it to the format's own end without an error.  The size in its
// header is not enough, and a file whose data is cut off (which most
// decoders pass, grey or black where data is missing) does not count.
// Decodes the whole file (a JPEG at an eighth of its size), once for each
// state of the file.
bool PictureDecodesWhole(const QString& path);
// A JPEG file's coded picture is all there: false when the data ends
// before the last block, or the file is no JPEG the library reads.  The
// file is read in pieces; a header that does not end within its first
// 16 MB counts as damaged.
bool JpegDataComplete(const QString& path);

// The picture reduced to 256 colours (giflib's median cut) and written as
// a GIF file.
bool WriteGifPicture(const QImage& picture, QIODevice& device);

// The picture scaled so that it covers width x height completely, cut the
// same amount on both sides.
QImage FillPictureArea(const QImage& source, int width, int height);

// Loads on a worker thread; the result is the picture (null only when
// LoadPictureWith gave false and nothing).
QFuture<QImage> StartPictureLoad(const QString& fileName, const PictureLoad& how);

// The decoded cover picture of an MP3 file (the attached picture with an
// empty description, else the first); null when it has none.
QImage ReadMp3Cover(const QString& path);
// A JPEG 2000 file or code stream decoded with OpenJPEG; null on failure.
// With a target size it is decoded at the smallest resolution level that
// still covers it; a picture larger than 32 million pixels at the smallest
// level it has, or a header naming more tiles than the file can hold, is
// refused from the header, before anything is decoded.
QImage DecodeJpeg2000(const QString& path, QSize target = {});

// The icon of a file's type from the icon themes of the data folders (PNG
// files only), or of the web browser for a web address or mailto link; null
// when the type is unknown or no icon was found.
QImage FileTypeIcon(const QString& fileName);

}  // namespace wzk
