/*
 * Recognises picture files by their first bytes, decodes them into QImage and fits them to a
 * requested area, with a file type icon as the last resort. LoadPictureWith is the main path:
 * JPEG, TIFF and PNG go straight to Qt's reader, other local files through PictureKindOf to
 * DecodeKind, which picks the library. The result is laid onto white and, on request, scaled and
 * cropped by FillPictureArea; when nothing decodes, an MP3 cover and then Placeholder may follow.
 * PictureDecodesWhole is a separate path that asks whether a file reads through to its end, and it
 * keeps its verdicts in a table shared by all threads under a mutex.
 */
#include "platform/Pictures.h"

#include "platform/Paths.h"
#include "platform/PictureDecoders.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtConcurrent/QtConcurrentRun>

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace wzk {

namespace {

// Gives fewer than n bytes for a shorter file and none for one that cannot be opened, so callers
// must compare with startsWith or check the size before they index.
QByteArray FirstBytes(const QString& path, int n)
{
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

// Half of kMaxDecodedPixels. OpenJPEG keeps a 32-bit integer for each sample beside the finished
// image, so three full-size components at this limit already take 384 MB, and the output another
// 128 MB.
constexpr qint64 kMaxJ2kPixels = qint64(32) * 1024 * 1024;

// Accepts both forms of JPEG 2000: the boxed JP2 file, whose signature box is 12 bytes long, and
// the bare code stream, which opens with its start and size markers. Callers must pass at least 12
// bytes for the boxed form to match.
bool IsJp2Signature(const QByteArray& head)
{
    static const QByteArray box("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12);
    static const QByteArray codestream("\xFF\x4F\xFF\x51", 4);
    return head.startsWith(box) || head.startsWith(codestream);
}

// The kinds the program counts as pictures, by the name a library's
// detection gives or by extension.
TPictureKind KindOfName(const QString& name)
{
    using K = TPictureKind;
    // Keys must be lower case and without a dot, because the lookup lowers the name first;
    // ImageMagick's upper-case names and file suffixes both end up here. A name not in the table
    // gives None, so a new format stays unrecognised until it is entered.
    static const QHash<QString, TPictureKind> kinds = {
        {"tiff", K::Tiff},      {"tif", K::Tiff},       {"fax", K::Tiff},        {"g3f", K::Tiff},
        {"g3n", K::Tiff},       {"gif", K::Gif},        {"jpeg", K::Jpeg},       {"jpg", K::Jpeg},
        {"jpe", K::Jpeg},       {"jif", K::Jpeg},       {"jfif", K::Jpeg},       {"pcx", K::Pcx},
        {"dcx", K::Pcx},        {"bmp", K::Bmp},        {"dib", K::Bmp},         {"rle", K::Bmp},
        {"ico", K::Icon},       {"cur", K::Icon},       {"png", K::Png},         {"wmf", K::Wmf},
        {"emf", K::Emf},        {"targa", K::Targa},    {"tga", K::Targa},       {"vda", K::Targa},
        {"icb", K::Targa},      {"vst", K::Targa},      {"pxm", K::Pnm},         {"pbm", K::Pnm},
        {"pgm", K::Pnm},        {"ppm", K::Pnm},        {"pnm", K::Pnm},         {"jp2", K::Jpeg2000},
        {"j2k", K::Jpeg2000},   {"jpc", K::Jpeg2000},   {"j2c", K::Jpeg2000},    {"wbmp", K::Wbmp},
        {"ps", K::PostScript},  {"eps", K::PostScript}, {"ept", K::PostScript},  {"psd", K::Photoshop},
        {"psb", K::Photoshop},  {"dicom", K::Dicom},    {"dcm", K::Dicom},       {"dic", K::Dicom},
        {"v2", K::Dicom},       {"hdp", K::HdPhoto},    {"wdp", K::HdPhoto},     {"jxr", K::HdPhoto},
        {"svg", K::Svg},        {"dds", K::Dds},        {"heic", K::Heif},       {"heif", K::Heif},
        {"heics", K::Heif},     {"avcs", K::Heif},      {"heifs", K::Heif},      {"avif", K::Heif},
        {"avifs", K::Heif},     {"webp", K::WebP}};
    return kinds.value(name.toLower(), TPictureKind::None);
}

// An image without an alpha channel comes back as it is, in its own pixel format, so callers
// cannot count on RGB32. With alpha, transparent parts turn white, and partly transparent pixels
// are blended with white.
QImage OntoWhite(const QImage& img)
{
    if (img.isNull() || !img.hasAlphaChannel())
        return img;
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

// Decodes with Qt's plugins.  For a target size the picture is decoded at
// the smallest scale that still covers it (the JPEG plugin then decodes at
// a reduced scale itself).
QImage DecodeWithQt(const QString& path, int width, int height, bool turn, bool scaled)
{
    // Nothing is decoded until read(); turning and scaling must be set on the reader before that.
    // A failed read gives a null image, which the callers test for.
    QImageReader reader(path);
    reader.setAutoTransform(turn);
    if (scaled && width > 0 && height > 0) {
        QSize natural = reader.size();
        if (natural.isValid() && !natural.isEmpty()) {
            // The scaled size applies to the stored picture, before it is turned. All quarter-turn
            // orientations contain the Rotate90 bit, so this one test finds them, and the target's
            // sides are swapped to match the stored ones.
            int w = width, h = height;
            if (turn && (reader.transformation() & QImageIOHandler::TransformationRotate90))
                std::swap(w, h);
            // The larger ratio makes both sides cover the target. A 4096 x 2048 picture for 256 x
            // 256 gives max(1/16, 1/8) = 1/8 and is decoded at 512 x 256. A factor of 1 or more
            // leaves the size alone, so nothing is enlarged here.
            const double f = std::max(double(w) / natural.width(), double(h) / natural.height());
            if (f < 1.0)
                reader.setScaledSize(QSize(std::max(1, int(std::ceil(natural.width() * f))),
                                           std::max(1, int(std::ceil(natural.height() * f)))));
        }
    }
    QImage img = reader.read();
    return img;
}

// Centres the file type's icon on the background colour, or gives a plain area in Color3DLight
// when the type has no icon. An icon larger than the area gets negative offsets and is cut at the
// edges. A side of zero or less gives a null image, which LoadPictureWith reports as failure.
QImage Placeholder(const QString& fileName, int width, int height, const QColor& background)
{
    if (width <= 0 || height <= 0)
        return {};
    const QImage icon = FileTypeIcon(fileName);
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(icon.isNull() ? Color3DLight() : background);
    if (!icon.isNull()) {
        QPainter p(&out);
        const int dx = (width - icon.width()) / 2;
        const int dy = (height - icon.height()) / 2;
        p.drawImage(int(dx + 0.5), int(dy + 0.5), icon);
    }
    return out;
}

// Decodes a file of the kind at its own size (a JPEG 2000 file at the
// level that covers the target); null when it does not decode.
QImage DecodeKind(const QString& path, TPictureKind kind, QSize target)
{
    using K = TPictureKind;
    switch (kind) {
    case K::None:
        return {};
    case K::Jpeg2000:
        return DecodeJpeg2000(path, target);
    case K::Heif:
        return DecodeHeif(path);
    case K::HdPhoto:
        return DecodeHdPhoto(path);
    case K::Emf:
        return DecodeEmf(path);
    case K::PostScript:
        return DecodePostScript(path);
    case K::Dicom:
        return DecodeDicom(path);
    case K::Pcx:
    case K::Photoshop:
    case K::Dds:
    case K::Wmf:
        return DecodeWithMagick(path, kind);
    default:
        break;
    }
    // Reached by JPEG, PNG, GIF, SVG, TIFF, BMP, icons, PNM, WBMP, Targa and WebP. The first four
    // have no second try: if Qt cannot read them, the result is null.
    QImage img = DecodeWithQt(path, -1, -1, false, false);
    // A variant Qt's reader does not know (a BMP of another header, ...).
    if (img.isNull() && kind != K::Svg && kind != K::Jpeg && kind != K::Png && kind != K::Gif)
        img = DecodeWithMagick(path, kind);
    return img;
}

// Whether an SVG file is well-formed XML to its end and a drawing.
bool SvgDecodesWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxReadWholeBytes)
        return false;
    // The XML reader runs first because a file cut short leaves elements open, which it reports as
    // an error at the end. The renderer then tells whether the XML is a drawing at all, and an
    // empty default size counts as failure.
    const QByteArray bytes = file.readAll();
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return false;
    const QSvgRenderer renderer(bytes);
    return renderer.isValid() && !renderer.defaultSize().isEmpty();
}

// Tells whether the file can be read to its end; the decoded picture itself is thrown away.
// `whole` starts as false, so a decoder that returns early without setting it counts as a failure.
bool DecodesWhole(const QString& path, TPictureKind kind)
{
    using K = TPictureKind;
    bool whole = false;
    switch (kind) {
    case K::None:
        return false;
    case K::Jpeg:
        return JpegDataComplete(path);
    case K::Png:
        return PngDataComplete(path);
    case K::Gif:
        return GifDataComplete(path);
    case K::Jpeg2000:
        // A target of 1 x 1 makes DecodeJpeg2000 choose the coarsest level that still has a pixel
        // on each side, which keeps the conversion to a QImage short. That function has no `whole`
        // flag: it returns null when decoding or finishing the stream fails.
        return !DecodeJpeg2000(path, QSize(1, 1)).isNull();
    case K::Svg:
        return SvgDecodesWhole(path);
    case K::Heif:
        DecodeHeif(path, &whole);
        return whole;
    case K::HdPhoto:
        DecodeHdPhoto(path, &whole);
        return whole;
    case K::Emf:
        // The small target limits the drawing work, since the picture is discarded and the flag
        // alone matters.
        DecodeEmf(path, QSize(16, 16), &whole);
        return whole;
    case K::PostScript:
        DecodePostScript(path, &whole);
        return whole;
    case K::Dicom:
        DecodeDicom(path, &whole);
        return whole;
    default:
        DecodeWithMagick(path, kind, &whole);
        return whole;
    }
}

// Looks for PNG icons straight in the theme folders. The name is the outermost loop, so the first
// name found in any theme or size wins over a later, more general one; 32x32 is preferred, then
// the sizes as listed. A file that exists but does not load is passed over and the search goes on.
QImage FindThemeIcon(const QStringList& names, const QString& context)
{
    static const QStringList themes = {"hicolor", "Adwaita", "breeze", "gnome", "oxygen"};
    static const QStringList sizes = {"32x32", "48x48", "24x24", "64x64", "16x16"};
    const QStringList roots = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                        QStandardPaths::LocateDirectory);
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        for (const QString& root : roots)
            for (const QString& theme : themes)
                for (const QString& size : sizes) {
                    const QString file = root + '/' + theme + '/' + size + '/' + context + '/' + name + ".png";
                    if (QFileInfo(file).isFile()) {
                        QImage img(file);
                        if (!img.isNull())
                            return img;
                    }
                }
    }
    return {};
}

}  // namespace

// Asks for an APP0 (JFIF) or APP1 (Exif) segment right after the start marker, which is stricter
// than the three bytes PictureKindOf accepts.
bool IsJpegFile(const QString& path)
{
    const QByteArray b = FirstBytes(path, 4);
    return b.size() == 4 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF &&
           (uchar(b[3]) == 0xE0 || uchar(b[3]) == 0xE1);
}

bool IsPngFile(const QString& path)
{
    return FirstBytes(path, 8) == QByteArray("\x89PNG\x0D\x0A\x1A\x0A", 8);
}

// The two marks are the little-endian and the big-endian form of the TIFF header.
bool IsTiffFile(const QString& path)
{
    const QByteArray b = FirstBytes(path, 4);
    return b == QByteArray("II*\0", 4) || b == QByteArray("MM\0*", 4);
}

// Marks with fixed bytes are tested first, then ImageMagick's and Qt's detection are asked, and
// the extension counts last. Content therefore wins over the name: a PNG called photo.jpg is Png.
// A missing or empty file is None whatever its extension.
TPictureKind PictureKindOf(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return TPictureKind::None;
    // DICOM's mark stands after a preamble of 128 bytes.
    const QByteArray head = FirstBytes(path, 4096);
    if (head.isEmpty())
        return TPictureKind::None;
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return TPictureKind::Jpeg;
    if (head.startsWith(QByteArray("\x89PNG\x0D\x0A\x1A\x0A", 8)))
        return TPictureKind::Png;
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return TPictureKind::Tiff;
    if (head.startsWith(QByteArray("II\xBC", 3)))
        return TPictureKind::HdPhoto;
    if (IsJp2Signature(head))
        return TPictureKind::Jpeg2000;
    // The first four bytes are merely a record number of 1, too weak a mark alone, so the " EMF"
    // signature at offset 40 must be there as well. The size check makes sure those four bytes
    // were read.
    if (head.size() >= 44 && head.startsWith(QByteArray("\x01\0\0\0", 4)) && head.mid(40, 4) == " EMF")
        return TPictureKind::Emf;
    // A WMF file with the placeable header or the plain one (ImageMagick's
    // WMF reader has no test of its own), a PostScript file or an EPS file
    // with a binary header (ImageMagick's are switched off with its coder).
    if (head.startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)) || head.startsWith(QByteArray("\x01\0\x09\0", 4)) ||
        head.startsWith(QByteArray("\x02\0\x09\0", 4)))
        return TPictureKind::Wmf;
    if (head.startsWith("%!PS") || head.startsWith(QByteArray("\xC5\xD0\xD3\xC6", 4)))
        return TPictureKind::PostScript;
    if (IsHeifSignature(head))
        return TPictureKind::Heif;
    // ImageMagick knows the marks of most kinds; any XML file would pass
    // its SVG test, which Qt's reader makes properly.
    const TPictureKind byMagick = KindOfName(QString::fromLatin1(MagickFormatOf(head)));
    if (byMagick != TPictureKind::None && byMagick != TPictureKind::Svg)
        return byMagick;
    // When Qt names a format, that decides: a name the table does not hold gives None, and the
    // extension is no longer tried.
    const QByteArray byQt = QImageReader::imageFormat(path);
    if (!byQt.isEmpty())
        return KindOfName(QString::fromLatin1(byQt));
    return KindOfName(QFileInfo(path).suffix());
}

// Recognises the kind without decoding, so a damaged picture with intact first bytes still passes.
// PictureDecodesWhole answers the stricter question.
bool IsReadablePictureFile(const QString& path)
{
    return PictureKindOf(path) != TPictureKind::None;
}

bool IsWebPictureFile(const QString& path)
{
    using K = TPictureKind;
    const TPictureKind kind = PictureKindOf(path);
    return kind == K::Jpeg || kind == K::Png || kind == K::Gif || kind == K::WebP || kind == K::Svg || kind == K::Bmp ||
           kind == K::Icon;
}

// Each side is checked before the product, so the multiplication cannot overflow: two sides of at
// most 2^26 give at most 2^52. The limit itself is allowed: 8192 x 8192 fits, 8192 x 8193 does
// not.
bool FitsDecodeLimit(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxDecodedPixels && height <= kMaxDecodedPixels &&
           width * height <= kMaxDecodedPixels;
}

// The palette belongs to QGuiApplication; in a program with a plain QCoreApplication, or with no
// application object, a fixed light grey stands in.
QColor Color3DLight()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QColor(QGuiApplication::palette().color(QPalette::Midlight).rgb());
    return QColor(0xE3, 0xE3, 0xE3);
}

// Scales the source evenly until it covers the whole area, centres it and lets the overhang be cut
// off.
QImage FillPictureArea(const QImage& source, int width, int height)
{
    QImage out(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    // Also guards the divisions below: a side of zero or less makes `out` null, and a null source
    // would make r zero.
    if (out.isNull() || source.isNull())
        return out;
    out.fill(Qt::white);
    const float w = source.width(), h = source.height();
    // r is source pixels per target pixel, and the smaller ratio is the one that leaves no gap. A
    // 400 x 200 source in a 100 x 100 area gives min(4, 2) = 2, so it is drawn 200 wide and 100
    // high: left is -49, right 150, top 0 and bottom 100, and the sides fall outside.
    const float r = std::min(w / float(width), h / float(height));
    const int left = int((w / r - width) / -2 + 0.5f);
    const int top = int((h / r - height) / -2 + 0.5f);
    const int right = int((w / r - width) / 2 + width + 0.5f);
    const int bottom = int((h / r - height) / 2 + height + 0.5f);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(left, top, right - left, bottom - top), source);
    return out;
}

// Returns true whenever `picture` holds something for a named file, a placeholder included, so
// true does not prove that the file was decoded. For an empty name the result is false even though
// StandIn still supplies a plain area. A negative Width or Height means the picture's own size.
bool LoadPictureWith(QImage& picture, const QString& fileName, const PictureLoad& how)
{
    int width = how.Width, height = how.Height;
    if (fileName.isEmpty()) {
        picture = QImage();
        if (how.StandIn) {
            picture = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
            picture.fill(Color3DLight());
        }
        return false;
    }
    picture = QImage();
    bool result = false;
    // Web addresses and mail links are never opened or fetched; with StandIn they go directly to
    // the placeholder.
    const bool local = !IsWebAddress(fileName) && !IsMailtoLink(fileName);
    QImage decoded;
    if (local) {
        if (IsJpegFile(fileName) || IsTiffFile(fileName)) {
            // Just a JPEG is decoded at a reduced scale; a TIFF is read at full size but is also
            // turned when TurnByExif is set.
            decoded = OntoWhite(DecodeWithQt(fileName, width, height, how.TurnByExif, IsJpegFile(fileName)));
        } else if (IsPngFile(fileName)) {
            decoded = OntoWhite(DecodeWithQt(fileName, -1, -1, false, false));
        } else {
            decoded = OntoWhite(DecodeKind(fileName, PictureKindOf(fileName), QSize(width, height)));
        }
        if (!decoded.isNull()) {
            // Each side is settled on its own: a 400 x 200 picture with Width -1 and Height 100
            // fills an area of 400 x 100. Without Fill the decoded picture is handed over as it
            // is, and it may be larger than the size asked for.
            if (width < 0)
                width = decoded.width();
            if (height < 0)
                height = decoded.height();
            picture = how.Fill ? FillPictureArea(decoded, width, height) : decoded;
            result = !picture.isNull();
        }
    }
    if (picture.isNull() && !how.StandIn)
        return false;
    if (picture.isNull()) {
        // No decoded picture is there to supply a size, and Placeholder gives nothing for a
        // negative side, so an open side becomes 64.
        if (width < 0)
            width = 64;
        if (height < 0)
            height = 64;
    }
    // Reached when StandIn is set, as the return above has already ended the other case. A cover
    // takes the place of the file type icon.
    if (picture.isNull() && local && fileName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
        const QImage cover = ReadMp3Cover(fileName);
        if (!cover.isNull()) {
            picture = how.Fill ? FillPictureArea(OntoWhite(cover), width, height) : OntoWhite(cover);
            result = true;
        }
    }
    if (picture.isNull()) {
        picture = Placeholder(fileName, width, height, how.Background);
        result = !picture.isNull();
    }
    return result;
}

bool PictureDecodesWhole(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    // Decided once per file as it stands: books and charts ask for the same
    // picture in many places.
    struct Stamp {
        QString File;
        qint64 Modified, Size;
        bool operator==(const Stamp&) const = default;
    };
    struct StampHash {
        size_t operator()(const Stamp& k, size_t seed = 0) const
        {
            return qHashMulti(seed, k.File, k.Modified, k.Size);
        }
    };
    static QMutex guard;
    static std::unordered_map<Stamp, bool, StampHash> verdicts;
    const Stamp stamp{info.absoluteFilePath(), info.lastModified().toMSecsSinceEpoch(), info.size()};
    {
        const QMutexLocker lock(&guard);
        if (const auto it = verdicts.find(stamp); it != verdicts.end())
            return it->second;
    }
    // Decoding runs without the lock, so a slow file does not hold up other threads' questions.
    // Two threads may then check the same file at once; the second simply stores its verdict over
    // the first.
    const bool whole = DecodesWhole(path, PictureKindOf(path));
    const QMutexLocker lock(&guard);
    verdicts.insert_or_assign(stamp, whole);
    return whole;
}

// Runs on Qt's global thread pool. Name and options are captured by value because the caller's
// references may be gone before the job starts. The bool of LoadPictureWith is dropped, so a null
// image is the one sign of failure.
QFuture<QImage> StartPictureLoad(const QString& fileName, const PictureLoad& how)
{
    return QtConcurrent::run([fileName, how]() {
        QImage img;
        LoadPictureWith(img, fileName, how);
        return img;
    });
}

QImage ReadMp3Cover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // `false` skips the audio properties, which are not needed for the cover. The frames looked at
    // below belong to this object's tag, so it must outlive `chosen`.
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return {};
    const TagLib::ID3v2::FrameList frames = file.ID3v2Tag()->frameListMap()["APIC"];
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (auto* frame : frames) {
        auto* pic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!pic)
            continue;
        // The first picture is taken, but one with an empty description replaces one that has a
        // description. With the descriptions "back", "" and "" the second frame wins, and the
        // third no longer changes it.
        if (!chosen || (pic->description().isEmpty() && !chosen->description().isEmpty()))
            chosen = pic;
    }
    if (!chosen || chosen->mimeType().isEmpty())
        return {};
    const TagLib::ByteVector data = chosen->picture();
    return QImage::fromData(QByteArray(data.data(), int(data.size())));
}

namespace {

// The image size marker of a JPEG 2000 code stream, read from the bytes
// before OpenJPEG sees them: OpenJPEG sets up every declared tile while it
// reads the header, which for a damaged size takes seconds.  False when the
// start of the file holds no such marker.
bool ReadJ2kSize(const QString& path, qint64& pixels, qint64& tiles)
{
    // In a boxed file the code stream comes after other boxes, so the marker pair is searched for
    // in the first 64 KB instead of being expected at the start.
    const QByteArray bytes = FirstBytes(path, 64 * 1024);
    const qsizetype at = bytes.indexOf(QByteArray("\xFF\x4F\xFF\x51", 4));
    // 38 bytes are the fixed part after the marker: two 16-bit fields, eight 32-bit sizes and the
    // 16-bit number of components. The last value read, word(32), ends at byte 36.
    if (at < 0 || at + 4 + 38 > bytes.size())
        return false;
    // Reads a big-endian 32-bit number, counted from the byte after the marker. Widening each byte
    // to qint64 before the shift keeps values from 2^31 upwards positive.
    auto word = [&](qsizetype offset) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at + 4 + offset);
        return (qint64(p[0]) << 24) | (qint64(p[1]) << 16) | (qint64(p[2]) << 8) | qint64(p[3]);
    };
    // After the marker: length and capabilities (2 + 2 bytes), then the
    // sizes of the image, its offset, the tiles and their offset.
    const qint64 width = word(4), height = word(8), x0 = word(12), y0 = word(16);
    const qint64 tileW = word(20), tileH = word(24), tileX0 = word(28), tileY0 = word(32);
    // Rejects an empty image area and tile sizes of zero, which would divide by zero below, and a
    // tile grid that begins after the image does.
    if (width <= x0 || height <= y0 || tileW <= 0 || tileH <= 0 || tileX0 > x0 || tileY0 > y0)
        return false;
    pixels = (width - x0) * (height - y0);
    // Rounds up in both directions, as a partly used tile counts in full. An image of 1000 x 600
    // with tiles of 256 x 256 and no offsets has 4 * 3 = 12 tiles, for which the caller expects a
    // file of at least 168 bytes.
    tiles = ((width - tileX0 + tileW - 1) / tileW) * ((height - tileY0 + tileH - 1) / tileH);
    return true;
}

}  // namespace

QImage DecodeJpeg2000(const QString& path, QSize target)
{
    const QByteArray head = FirstBytes(path, 12);
    if (!IsJp2Signature(head))
        return {};
    // Every tile has a part of its own in the stream, of 14 bytes at the
    // least (its start and data markers): a header declaring more tiles than
    // the file could hold is damaged, and decoding it would cost seconds for
    // nothing.  The pixels are checked again below, with the levels known.
    qint64 declaredPixels = 0, declaredTiles = 0;
    if (ReadJ2kSize(path, declaredPixels, declaredTiles) && declaredTiles * 14 > QFileInfo(path).size())
        return {};
    // OpenJPEG needs a different codec for a bare code stream than for a boxed file. The signature
    // was checked above, so whatever does not start with the stream marker is JP2.
    const OPJ_CODEC_FORMAT format = head.startsWith(QByteArray("\xFF\x4F", 2)) ? OPJ_CODEC_J2K : OPJ_CODEC_JP2;
    const QByteArray name = QFile::encodeName(path);
    // Stream, codec and image are held by owners with OpenJPEG's own release functions, so each
    // early return below frees what exists so far.
    std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)> stream(
        opj_stream_create_default_file_stream(name.constData(), OPJ_TRUE), opj_stream_destroy);
    if (!stream)
        return {};
    std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)> codec(opj_create_decompress(format), opj_destroy_codec);
    if (!codec)
        return {};
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(codec.get(), &params))
        return {};
    opj_image_t* raw = nullptr;
    if (!opj_read_header(stream.get(), codec.get(), &raw) || !raw)
        return {};
    std::unique_ptr<opj_image_t, void (*)(opj_image_t*)> image(raw, opj_image_destroy);
    // Each level halves both sides; the last that still covers the target.
    const qint64 fullW = qint64(image->x1) - image->x0, fullH = qint64(image->y1) - image->y0;
    // `reduce` is the number of halvings. With 6 resolutions and a target of 500 x 400, a 4000 x
    // 3000 picture passes 2000 x 1500 and 1000 x 750 and stops before 500 x 375, so reduce is 2.
    // Without a target the pixel limit alone drives the loop: 8192 x 8192 is halved once. `levels`
    // counts the full size too, so reduce stays below it.
    int reduce = 0;
    if (opj_codestream_info_v2_t* info = opj_get_cstr_info(codec.get())) {
        const int levels =
            int(info->m_default_tile_info.tccp_info ? info->m_default_tile_info.tccp_info[0].numresolutions : 1);
        opj_destroy_cstr_info(&info);
        while (reduce + 1 < levels &&
               ((target.width() > 0 && target.height() > 0 && (fullW >> (reduce + 1)) >= target.width() &&
                 (fullH >> (reduce + 1)) >= target.height()) ||
                (fullW >> reduce) * (fullH >> reduce) > kMaxJ2kPixels))
            ++reduce;
    }
    // The size the header declares decides before anything is decoded: a
    // small damaged file may declare gigapixels it would take seconds and
    // gigabytes to decode.
    if (fullW <= 0 || fullH <= 0 || (fullW >> reduce) * (fullH >> reduce) > kMaxJ2kPixels)
        return {};
    // Must come after the header is read and before decoding; the component sizes used further
    // down are then the reduced ones.
    if (reduce > 0 && !opj_set_decoded_resolution_factor(codec.get(), OPJ_UINT32(reduce)))
        return {};
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return {};
    const OPJ_UINT32 n = image->numcomps;
    if (n == 0 || !image->comps[0].data)
        return {};
    const opj_image_comp_t& c0 = image->comps[0];
    const int w = int(c0.w), h = int(c0.h);
    // The check before decoding used the header's image area; this one uses the size the first
    // component really has, which becomes the size of the output.
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxJ2kPixels)
        return {};
    for (OPJ_UINT32 i = 0; i < n; ++i)
        if (!image->comps[i].data || image->comps[i].w == 0 || image->comps[i].h == 0)
            return {};
    // One component is grey, two are grey with alpha, three are colour, and from four on the
    // fourth is alpha and the rest are ignored. Alpha is therefore component 1 or 3.
    const bool colour = n >= 3;
    const bool alpha = n == 2 || n >= 4;
    QImage out(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Each component at its own resolution and precision, scaled to 8 bits.
    auto sample = [&](OPJ_UINT32 ci, int x, int y) -> int {
        const opj_image_comp_t& c = image->comps[ci];
        // Maps the output position onto a component that may be stored smaller: with w = 100 and a
        // component 50 wide, x = 7 reads column 3. The minimum keeps the index inside the last
        // column.
        const int cx = std::min(int(c.w) - 1, int(qint64(x) * c.w / w));
        const int cy = std::min(int(c.h) - 1, int(qint64(y) * c.h / h));
        int v = c.data[qint64(cy) * c.w + cx];
        // Signed samples are centred on zero and are moved up by half their range first, by 128 at
        // 8 bits. Higher precision then drops its low bits (12 bits: 4095 >> 4 = 255), lower
        // precision is stretched (4 bits: 15 * 255 / 15 = 255).
        if (c.sgnd)
            v += 1 << (c.prec - 1);
        if (c.prec > 8)
            v >>= (c.prec - 8);
        else if (c.prec < 8 && c.prec > 0)
            v = v * 255 / ((1 << c.prec) - 1);
        return std::clamp(v, 0, 255);
    };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = sample(0, x, y);
            const int g = colour ? sample(1, x, y) : r;
            const int b = colour ? sample(2, x, y) : r;
            const int a = alpha ? sample(colour ? 3 : 1, x, y) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return out;
}

// The file need not exist, since its name alone is looked at. An unknown type gives a null image,
// on which Placeholder falls back to its plain area.
QImage FileTypeIcon(const QString& fileName)
{
    if (IsWebAddress(fileName) || IsMailtoLink(fileName))
        return FindThemeIcon({QStringLiteral("web-browser")}, QStringLiteral("apps"));
    static QMimeDatabase db;
    // Associations go by the extension, as the desktop's do for unknown content.
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};
    // The exact type's icon is tried first, then the general one for its group, for example
    // image-png before image-x-generic.
    return FindThemeIcon({type.iconName(), type.genericIconName()}, QStringLiteral("mimetypes"));
}

}  // namespace wzk
