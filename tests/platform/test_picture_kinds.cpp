// Every kind of picture the program takes, one small sample each (made with
// the kinds' own tools, tests/fixtures/media/README.md): its kind named by
// its content, its picture at its own size in its own colours, and a copy
// cut short that no longer counts as whole.

#include "TestEnv.h"
#include "platform/PictureDecoders.h"
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

struct PictureKindSample {
    const char* file;
    TPictureKind kind;
    bool byContent;  // the kind has a mark of its own (Targa has none)
    bool colours;    // WBMP is black and white
};

// Each sample is 40 x 30: blue on the left half, red on the right, a yellow
// band at the top right.
const PictureKindSample kPictureKindSamples[] = {
    {"sample.tif", TPictureKind::Tiff, true, true},       {"sample.gif", TPictureKind::Gif, true, true},
    {"sample.jpg", TPictureKind::Jpeg, true, true},       {"sample.pcx", TPictureKind::Pcx, true, true},
    {"sample.dcx", TPictureKind::Pcx, true, true},        {"sample.bmp", TPictureKind::Bmp, true, true},
    {"sample.ico", TPictureKind::Icon, true, true},       {"sample.png", TPictureKind::Png, true, true},
    {"sample.wmf", TPictureKind::Wmf, true, true},        {"sample.emf", TPictureKind::Emf, true, true},
    {"sample.tga", TPictureKind::Targa, false, true},     {"sample.ppm", TPictureKind::Pnm, true, true},
    {"sample.jp2", TPictureKind::Jpeg2000, true, true},   {"sample.wbmp", TPictureKind::Wbmp, true, false},
    {"sample.eps", TPictureKind::PostScript, true, true}, {"sample.psd", TPictureKind::Photoshop, true, true},
    {"sample.dcm", TPictureKind::Dicom, true, true},      {"sample.jxr", TPictureKind::HdPhoto, true, true},
    {"sample.svg", TPictureKind::Svg, true, true},        {"sample.dds", TPictureKind::Dds, true, true},
    {"sample.heic", TPictureKind::Heif, true, true},      {"sample.avif", TPictureKind::Heif, true, true},
    {"sample.webp", TPictureKind::WebP, true, true},
};

QString PictureKindFixture(const char* name)
{
    return FixtureDir() + QStringLiteral("/media/kinds/") + QString::fromLatin1(name);
}

// Within the error of the lossy kinds.
bool PictureKindNear(QRgb pixel, QColor expected)
{
    return std::abs(qRed(pixel) - expected.red()) <= 48 && std::abs(qGreen(pixel) - expected.green()) <= 48 &&
           std::abs(qBlue(pixel) - expected.blue()) <= 48;
}

TEST(PictureKinds, EachKindShowsAtItsSizeAndACutCopyIsNotWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const PictureKindSample& sample : kPictureKindSamples) {
        SCOPED_TRACE(sample.file);
        const QString path = PictureKindFixture(sample.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();

        EXPECT_EQ(PictureKindOf(path), sample.kind);
        EXPECT_TRUE(IsReadablePictureFile(path));
        const QString nameless = dir.filePath(QStringLiteral("picture-%1").arg(++n));
        ASSERT_TRUE(QFile::copy(path, nameless));
        EXPECT_EQ(PictureKindOf(nameless), sample.byContent ? sample.kind : TPictureKind::None);

        QImage picture;
        PictureLoad how;
        how.StandIn = false;
        ASSERT_TRUE(LoadPictureWith(picture, path, how));
        EXPECT_EQ(picture.size(), QSize(40, 30));
        if (sample.colours && picture.size() == QSize(40, 30)) {
            EXPECT_TRUE(PictureKindNear(picture.pixel(5, 15), Qt::blue)) << std::hex << picture.pixel(5, 15);
            EXPECT_TRUE(PictureKindNear(picture.pixel(30, 22), Qt::red)) << std::hex << picture.pixel(30, 22);
            EXPECT_TRUE(PictureKindNear(picture.pixel(30, 4), Qt::yellow)) << std::hex << picture.pixel(30, 4);
        }
        // Fill mode covers the area asked for, whatever the kind.
        ASSERT_TRUE(LoadPictureWith(picture, path, {20, 20, true}));
        EXPECT_EQ(picture.size(), QSize(20, 20));
        EXPECT_TRUE(PictureDecodesWhole(path));

        const QString cut = dir.filePath(QStringLiteral("cut-") + QString::fromLatin1(sample.file));
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() * 6 / 10));
        out.close();
        EXPECT_FALSE(PictureDecodesWhole(cut));
    }
}

}  // namespace
}  // namespace wzk::test
