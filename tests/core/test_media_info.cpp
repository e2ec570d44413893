// Media files as the program sees them: the picture (or placeholder) each
// small fixture gives, its proposed title and date, the information text,
// and the picture loader's sizes, fill and placeholder rules.

#include "CoreFixture.h"
#include "TestEnv.h"
#include "core/MediaInfo.h"
#include "core/MyData.h"
#include "dates/DateFormat.h"
#include "platform/MediaTags.h"
#include "platform/Pictures.h"
#include "settings/PictureLoading.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <memory>

namespace wzk::test {
namespace {

QString MediaFixture(const QString& name)
{
    return FixtureDir() + QStringLiteral("/media/") + name;
}

struct FixtureCase {
    const char* file;
    bool placeholder;   // the file gives no picture of its own
    QSize size;         // natural-size load (-1, -1)
    QRgb centre;        // colour at the centre of a real picture
    const char* title;
    const char* date;   // without the file date
};

TEST(MediaFixtures, EachFileGivesItsPictureTitleAndDate)
{
    ScopedDateSettings dates(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    const FixtureCase cases[] = {
        // Exif orientation 6 turns the 40 x 30 picture upright: the red left
        // half lies on top afterwards.
        {"exif-portrait.jpg", false, {30, 40}, qRgb(254, 0, 0), "Wedding of Anna", "03.05.2001"},
        // The description is only the camera model: the name is the title.
        {"Grandma_and_Grandpa.jpg", false, {16, 12}, qRgb(0, 0, 254), "Grandma and Grandpa", ""},
        // Transparent parts become white; the green middle stays.
        {"flower.png", false, {20, 10}, qRgb(0, 128, 0), "flower", ""},
        // A camera's file name proposes nothing.
        {"IMG_0042.gif", false, {16, 16}, qRgb(255, 255, 0), "", ""},
        {"scan-1950.tif", false, {24, 12}, qRgb(126, 126, 126), "scan 1950", ""},
        {"map.jp2", false, {32, 16}, qRgb(255, 165, 0), "map", ""},
        // The cover picture of the MP3 file; title and year from its tag.
        {"song.mp3", false, {8, 8}, qRgb(128, 0, 128), "Anna Berg - Lullaby [Family Songs, 1962]", "1962"},
        {"no-cover.mp3", true, {64, 64}, 0, "Anna Berg - Lullaby", ""},
        {"notes.txt", true, {64, 64}, 0, "notes", ""},
        {"empty.jpg", true, {64, 64}, 0, "empty", ""},
        // Cut before its picture data (and inside its metadata): no decoder
        // takes it, so the placeholder; the name is the title.
        {"cut.jpg", true, {64, 64}, 0, "cut", ""},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = MediaFixture(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFileInfo::exists(path));
        QImage img;
        PictureLoad how;
        how.Background = QColor(10, 20, 30);
        EXPECT_TRUE(LoadPictureWith(img, path, how));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.size);
        if (!c.placeholder && c.centre != 0) {
            const QRgb got = img.pixel(img.width() / 2, img.height() / 4);
            EXPECT_NEAR(qRed(got), qRed(c.centre), 12);
            EXPECT_NEAR(qGreen(got), qGreen(c.centre), 12);
            EXPECT_NEAR(qBlue(got), qBlue(c.centre), 12);
        }
        EXPECT_EQ(GetMediaTitle(path, {}), QString::fromUtf8(c.title));
        EXPECT_EQ(GetMediaDate(path, false), QString::fromUtf8(c.date));
    }
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

class PictureLoader : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Write(const QString& name, const QImage& img, const char* format = nullptr, int quality = -1)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, format, quality));
        return path;
    }
};

TEST_F(PictureLoader, SizesFillAndPlaceholders)
{
    QImage img;
    // No file name: the empty area in the light 3D colour, and false.
    EXPECT_FALSE(LoadPictureFileColor(img, QString(), 100, 50, Qt::red));
    EXPECT_EQ(img.size(), QSize(100, 50));
    EXPECT_EQ(img.pixelColor(99, 49), Color3DLight());

    // A 400 x 300 picture, left third blue, middle red, right third green:
    // fill mode covers 100 x 100 with the middle 300 x 300 part.
    QImage wide(400, 300, QImage::Format_RGB32);
    wide.fill(Qt::red);
    {
        QPainter p(&wide);
        p.fillRect(0, 0, 50, 300, Qt::blue);
        p.fillRect(350, 0, 50, 300, Qt::green);
    }
    const QString png = Write("wide.png", wide);
    EXPECT_TRUE(LoadPictureFileFlag(img, png, 100, 100, true));
    EXPECT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(img.pixelColor(1, 50), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(98, 50), QColor(Qt::red));
    // Without fill the picture keeps its decoded size.
    EXPECT_TRUE(LoadPictureFile(img, png, 100, 100));
    EXPECT_EQ(img.size(), QSize(400, 300));

    // A small picture is enlarged to cover the area.
    QImage small(50, 50, QImage::Format_RGB32);
    small.fill(Qt::blue);
    EXPECT_TRUE(LoadPictureFileFlag(img, Write("small.bmp", small), 100, 100, true));
    EXPECT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(img.pixelColor(99, 99), QColor(Qt::blue));

    // A large JPEG is decoded near the target size, not at 4000 x 3000.
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QString jpg = Write("large.jpg", large, "JPEG", 50);
    EXPECT_TRUE(LoadPictureFile(img, jpg, -1, -1));
    EXPECT_EQ(img.size(), QSize(4000, 3000));
    EXPECT_TRUE(LoadPictureFile(img, jpg, 200, 150));
    EXPECT_LE(img.width(), 400);
    EXPECT_GE(img.width(), 200);
    EXPECT_GE(img.height(), 150);
}

// Whether a file decodes with all of its data: a good header is not enough,
// and a JPEG cut inside its coded data (which the decoder passes, grey
// where data is missing) or a progressive one cut between scans (blocky)
// does not count; a JPEG that lacks only its end marker after complete data
// does.  Without a stand-in the loader leaves a
// file null that no decoder takes.
TEST_F(PictureLoader, DecodesWholeOnlyWithAllItsData)
{
    QImage busy(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < busy.height(); ++y)
        for (int x = 0; x < busy.width(); ++x)
            busy.setPixel(x, y, qRgb((x * 5 + y) % 256, (x * y) % 253, (x ^ y) % 256));
    const QByteArray png = ReadBytes(Write("whole.png", busy, "PNG"));
    const QByteArray jpeg = ReadBytes(Write("whole.jpg", busy, "JPEG"));
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(busy));
    }
    // Where each scan's coded data ends: at the first marker after its
    // header that is no stuffed byte or restart marker.
    QList<qsizetype> scanEnds;
    for (qsizetype sos = progressive.indexOf("\xFF\xDA"); sos >= 0; sos = progressive.indexOf("\xFF\xDA", sos + 2)) {
        qsizetype at = sos + 2 + ((uchar(progressive[sos + 2]) << 8) | uchar(progressive[sos + 3]));
        while (at + 1 < progressive.size() &&
               !(progressive[at] == '\xFF' && progressive[at + 1] != '\0' && (uchar(progressive[at + 1]) & 0xF8) != 0xD0))
            ++at;
        scanEnds << at;
        sos = at - 2;
    }
    ASSERT_GT(png.size(), 1000);
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    ASSERT_TRUE(progressive.endsWith("\xFF\xD9"));
    ASSERT_GE(scanEnds.size(), 5);
    ASSERT_EQ(scanEnds.last(), progressive.size() - 2);
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
        bool decoded;  // what the decoder alone makes of it
    } made[] = {
        {"png.png", png, true, true},
        {"png-cut-300.png", png.left(300), false, false},
        {"png-cut-half.png", png.left(png.size() / 2), false, false},
        {"jpeg.jpg", jpeg, true, true},
        {"jpeg-cut-300.jpg", jpeg.left(300), false, false},
        {"jpeg-cut-half.jpg", jpeg.left(jpeg.size() / 2), false, true},
        {"jpeg-cut-before-end.jpg", jpeg.left(jpeg.size() - 40), false, true},
        {"jpeg-without-end-marker.jpg", jpeg.left(jpeg.size() - 2), true, true},
        {"jpeg-padded.jpg", jpeg + QByteArray(64, '\0'), true, true},
        {"progressive.jpg", progressive, true, true},
        {"progressive-cut.jpg", progressive.left(progressive.size() * 2 / 3), false, true},
        // Cut between scans, the decoder meets no broken scan, only the end.
        {"progressive-before-2nd-scan.jpg", progressive.left(scanEnds[0]), false, true},
        {"progressive-before-3rd-scan.jpg", progressive.left(scanEnds[1]), false, true},
        {"progressive-before-last-scan.jpg", progressive.left(scanEnds[scanEnds.size() - 2]), false, true},
        {"progressive-without-end-marker.jpg", progressive.left(progressive.size() - 2), true, true},
        // The format lets a coder leave coefficients out: a file that ends
        // with its end marker declares its scans complete.
        {"progressive-ending-after-3rd-scan.jpg", progressive.left(scanEnds[2]) + "\xFF\xD9", true, true},
    };
    for (const auto& c : made) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteBytes(path, c.bytes);
        EXPECT_EQ(PictureDecodesWhole(path), c.whole);
        QImage img;
        PictureLoad how;
        how.StandIn = false;
        EXPECT_EQ(LoadPictureWith(img, path, how), c.decoded);
        EXPECT_EQ(img.isNull(), !c.decoded);
    }
    const struct {
        const char* file;
        bool whole;
    } fixtures[] = {{"exif-portrait.jpg", true}, {"flower.png", true},  {"IMG_0042.gif", true},
                    {"scan-1950.tif", true},     {"map.jp2", true},     {"cut.jpg", false},
                    {"empty.jpg", false},        {"notes.txt", false}, {"song.mp3", false}};
    for (const auto& c : fixtures) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PictureDecodesWhole(MediaFixture(QString::fromLatin1(c.file))), c.whole);
    }
    EXPECT_FALSE(PictureDecodesWhole(dir.filePath(QStringLiteral("nowhere.png"))));
    // Stand-ins stay the default: the windows show the file's icon.
    QImage img;
    EXPECT_TRUE(LoadPictureWith(img, dir.filePath(QStringLiteral("png-cut-300.png")), PictureLoad()));
    EXPECT_FALSE(img.isNull());
}

TEST_F(PictureLoader, PlaceholderShowsTheTypeIconOnTheBackground)
{
    // An icon theme of this home: the text type's icon is a 32 x 32 black square.
    const QString icons =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/icons/hicolor/32x32/mimetypes";
    ASSERT_TRUE(QDir().mkpath(icons));
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::black);
    ASSERT_TRUE(icon.save(icons + "/text-plain.png"));

    QImage img;
    const QColor background(10, 20, 30);
    EXPECT_TRUE(LoadPictureFileColor(img, MediaFixture("notes.txt"), -1, -1, background));
    EXPECT_EQ(img.size(), QSize(64, 64));
    EXPECT_EQ(img.pixelColor(0, 0), background);
    EXPECT_EQ(img.pixelColor(32, 32), QColor(Qt::black));  // icon at (16, 16)
    EXPECT_EQ(img.pixelColor(15, 15), background);

    // No type known for the extension: the plain light area.
    const QString unknown = dir.filePath("data.zz9");
    WriteBytes(unknown, "plain words");
    EXPECT_TRUE(LoadPictureFileColor(img, unknown, -1, -1, background));
    EXPECT_EQ(img.size(), QSize(64, 64));
    EXPECT_EQ(img.pixelColor(32, 32), Color3DLight());

    // Kinds without a decoder here give the placeholder as well.
    for (const char* name : {"drawing.emf", "old.pcx", "layers.psd"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteBytes(path, "not decodable here");
        EXPECT_TRUE(IsReadablePictureFile(path)) << name;
        EXPECT_TRUE(LoadPictureFile(img, path, 40, 30)) << name;
        EXPECT_EQ(img.size(), QSize(40, 30)) << name;
    }
    // PDF files are no pictures.
    const QString pdf = dir.filePath("letter.pdf");
    WriteBytes(pdf, "%PDF-1.4\n");
    EXPECT_FALSE(IsReadablePictureFile(pdf));
}

TEST_F(PictureLoader, SignaturesDecideTheKind)
{
    struct Case {
        QByteArray bytes;
        bool jpeg, png, tiff;
    } cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0rest", 8), true, false, false},
        {QByteArray("\xFF\xD8\xFF\xE1rest", 8), true, false, false},
        {QByteArray("\xFF\xD8\xFF\xDBrest", 8), false, false, false},  // first marker not APP0/APP1
        {QByteArray("\x89PNG\x0D\x0A\x1A\x0A", 8), false, true, false},
        {QByteArray("\x89PNG\x0D\x0A", 6), false, false, false},  // too short
        {QByteArray("II*\0", 4), false, false, true},
        {QByteArray("MM\0*", 4), false, false, true},
        {QByteArray("MM*\0", 4), false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("f%1.bin").arg(n++));
        WriteBytes(path, c.bytes);
        EXPECT_EQ(IsJpegFile(path), c.jpeg) << n;
        EXPECT_EQ(IsPngFile(path), c.png) << n;
        EXPECT_EQ(IsTiffFile(path), c.tiff) << n;
    }
    EXPECT_FALSE(IsJpegFile(dir.filePath("missing.jpg")));
    EXPECT_FALSE(IsJpegFile(QString()));
}

TEST_F(PictureLoader, LargeJpeg2000DecodesAtAReducedLevel)
{
    // 1024 x 512 with six resolution levels: for 100 x 50 the level of
    // 128 x 64 covers the target.
    EXPECT_EQ(DecodeJpeg2000(MediaFixture("wide.jp2")).size(), QSize(1024, 512));
    EXPECT_EQ(DecodeJpeg2000(MediaFixture("wide.jp2"), QSize(100, 50)).size(), QSize(128, 64));
    QImage img;
    EXPECT_TRUE(LoadPictureFileFlag(img, MediaFixture("wide.jp2"), 100, 50, true));
    EXPECT_EQ(img.size(), QSize(100, 50));
    EXPECT_EQ(img.pixelColor(50, 25), QColor(255, 165, 0));
}

TEST_F(PictureLoader, LoadsOffTheMainThread)
{
    PictureLoad how;
    how.Width = 10;
    how.Height = 10;
    how.Fill = true;
    QFuture<QImage> f = StartPictureLoad(MediaFixture("IMG_0042.gif"), how);
    f.waitForFinished();
    EXPECT_EQ(f.result().size(), QSize(10, 10));
    EXPECT_EQ(f.result().pixelColor(5, 5), QColor(Qt::yellow));
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

// An MP3 file of silent frames with an ID3v2.3 tag of text frames.
QByteArray Mp3WithTags(const QList<QPair<QByteArray, QByteArray>>& frames)
{
    QByteArray body;
    for (const auto& [id, text] : frames) {
        const QByteArray data = QByteArray(1, '\0') + text;
        const quint32 n = quint32(data.size());
        const char size[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        body += id + QByteArray(size, 4) + QByteArray(2, '\0') + data;
    }
    const quint32 n = quint32(body.size());
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F), char(n & 0x7F)};
    const QByteArray tag = QByteArray("ID3\x03\x00\x00", 6) + QByteArray(size, 4);
    const QByteArray frame = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\0');
    return tag + body + frame.repeated(6);
}

TEST(MediaTitles, AudioTagsMakeTitleAndDate)
{
    ScopedDateSettings dates(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    QTemporaryDir dir;
    struct Case {
        QList<QPair<QByteArray, QByteArray>> frames;
        const char* title;
        const char* date;
    } cases[] = {
        {{{"TPE1", "A"}, {"TIT2", "B"}, {"TALB", "C"}, {"TYER", "1962"}}, "A - B [C, 1962]", "1962"},
        {{{"TPE1", "A"}, {"TIT2", "B"}, {"TALB", "C"}, {"TYER", "0"}}, "A - B [C]", ""},
        {{{"TALB", "C"}, {"TYER", "1962"}}, "C, 1962", "1962"},
        {{{"TIT2", "Only the title"}}, "Only the title", ""},
        // ID3v2.4 recording time: a full date in the program date format.
        {{{"TIT2", "Carol"}, {"TDRC", "1999-12-24T18:00"}}, "Carol", "24.12.1999"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("tune%1.mp3").arg(n++));
        WriteBytes(path, Mp3WithTags(c.frames));
        EXPECT_EQ(GetMediaTitle(path, {}), QString::fromUtf8(c.title)) << n;
        EXPECT_EQ(GetMediaDate(path, false), QString::fromUtf8(c.date)) << n;
    }
}

TEST(MediaTitles, ExifDatesAsTheyAreStored)
{
    ScopedDateSettings dates(QStringLiteral("MM/dd/yyyy"), QLatin1Char('/'));
    QTemporaryDir dir;
    struct Case {
        const char* stored;
        const char* date;
    } cases[] = {
        {"2001:05:03 10:11:12", "05/03/2001"},
        {"0000:00:00 00:00:00", "0000:00:00"},  // no date: returned as it stands
        {"1987", "1987"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("photo%1.jpg").arg(n++));
        ASSERT_TRUE(QFile::copy(MediaFixture("Grandma_and_Grandpa.jpg"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        image->exifData()["Exif.Photo.DateTimeOriginal"] = std::string(c.stored);
        image->writeMetadata();
        EXPECT_EQ(GetMediaDate(path, false), QString::fromLatin1(c.date)) << c.stored;
    }
    EXPECT_EQ(ShortDateFormat(), "MM/dd/yyyy");
}

TEST(MediaTitles, NamesMasksAndFileDates)
{
    ScopedDateSettings dates(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* title;
    } names[] = {
        {"DSC01234.JPG", ""},                 // camera name: nothing
        {"IMG_0042.jpg", ""},
        {"Hochzeit.jpg", "Hochzeit"},         // letters only
        {"Hochzeit-1950.jpg", "Hochzeit 1950"},
        {"Oma_und_Opa-1950.png", "Oma und Opa-1950"},  // "_" before "-"
        {"Oma und_Opa.png", "Oma und_Opa"},   // a name with a blank stays
        {"missing-file-name.jpg", "missing file name"},
    };
    for (const Case& c : names) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (!QString::fromLatin1(c.name).startsWith("missing"))
            WriteBytes(path, "no metadata here");
        EXPECT_EQ(GetMediaTitle(path, {}), QString::fromUtf8(c.title)) << c.name;
    }

    // The description matches a mask: the JPEG comment is not there, so the
    // name is taken.
    const QString photo = dir.filePath("Wedding_of_Anna_and_Karl.jpg");
    QFile::copy(MediaFixture("exif-portrait.jpg"), photo);
    EXPECT_EQ(GetMediaTitle(photo, {}), "Wedding of Anna");
    EXPECT_EQ(GetMediaTitle(photo, {"wedding*"}), "Wedding of Anna and Karl");
    EXPECT_EQ(GetMediaTitle(photo, {"[uvw]edding of ?nna"}), "Wedding of Anna and Karl");

    struct Mask {
        const char* mask;
        const char* text;
        bool match;
    } masks[] = {
        {"*", "", true},           {"OLYMPUS*", "olympus digital camera", true},
        {"?", "ab", false},        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false}, {"[a-c]x", "Bx", true},
        {"[!a-c]x", "bx", false},  {"[!a-c]x", "dx", true},
        {"*.jpg", "photo.JPG", true},
    };
    for (const Mask& m : masks)
        EXPECT_EQ(MatchesAnyMask({QString::fromLatin1(m.mask)}, QString::fromLatin1(m.text)), m.match)
            << m.mask << " / " << m.text;
    EXPECT_FALSE(MatchesAnyMask({}, "anything"));

    // A scan without metadata: its last change only with use-file-date.
    const QString scan = dir.filePath("scan.pdf");
    WriteBytes(scan, "%PDF-1.4");
    QFile f(scan);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2003, 7, 14), QTime(9, 30)), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(GetMediaDate(scan, false), "");
    EXPECT_EQ(GetMediaDate(scan, true), "14.07.2003");
    EXPECT_EQ(GetMediaDateForFile(scan), "14.07.2003");
    // The program date format is as before.
    EXPECT_EQ(ShortDateFormat(), "dd.MM.yyyy");
}

TEST(MediaTitles, InformationText)
{
    ShippedLanguage english("English");
    std::unique_ptr<TMyData> obje(new TMyData());
    obje->SetTag("OBJE");
    obje->AddChildByPath(u"FILE", MediaFixture("exif-portrait.jpg"));
    obje->AddChildByPath(u"FILE._ALTPATH", "pics/");
    EXPECT_EQ(GetMediaFileInfoText(obje.get(), MediaFixture("exif-portrait.jpg")),
              "File name: exif-portrait.jpg\nPath: " + FixtureDir() + "/media/\nAlternative path: pics/\n"
              "Size: 506 bytes\nFormat: 40 x 30");
    std::unique_ptr<TMyData> missing(new TMyData());
    missing->SetTag("OBJE");
    missing->AddChildByPath(u"FILE", "song.mp3");
    EXPECT_EQ(GetMediaFileInfoText(missing.get(), "/nowhere/song.mp3"), "File name: song.mp3\nnot found\nFormat: .mp3");
    // FF D8 FF DB is no JPEG for the tests: the extension is the format.
    QTemporaryDir dir;
    const QString odd = dir.filePath("odd.jpg");
    WriteBytes(odd, QByteArray("\xFF\xD8\xFF\xDB", 4) + QByteArray(10, 'x'));
    EXPECT_TRUE(GetMediaFileInfoText(missing.get(), odd).endsWith("Format: .jpg"));
}

}  // namespace
}  // namespace wzk::test
