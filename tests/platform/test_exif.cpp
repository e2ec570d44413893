// The own Exif reader against Exiv2 on real files, its decoding rules on
// hand-built directories, and damaged files (cut, looping, lying counts).

#include "platform/Exif.h"
#include "platform/MediaTags.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <cmath>

namespace wzk {
namespace {

// Runs TExif over fixture pictures and over TIFF bytes put together in memory, and compares the
// fields it fills. ReadWithExiv2 and ReadPictureMetadata supply reference values for the fixtures,
// so the reader is not measured only against constants typed here. ExifBuilder collects entries
// through Entry and ExifEntry, and Build turns them into a byte array for ReadFromBytes. The
// return value and Valid are checked separately, since a read can return true with nothing found,
// or false after a usable header. No test shares state with another.
QString MediaFixture(const char* name) { return QStringLiteral(WZK_FIXTURE_DIR "/media/") + QString::fromLatin1(name); }

// Gives an empty array when the file can't be opened, so callers must assert that it isn't empty
// before they cut or change it.
QByteArray FixtureBytes(const char* name)
{
    QFile f(MediaFixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What Exiv2 says of the same file.
struct ExivValues {
    // Stays 0 when the file has no orientation tag; the defined values start at 1.
    long Orientation = 0;
    bool HasGps = false;
    double Latitude = 0, Longitude = 0;
};

// Adds degrees, minutes and seconds into decimal degrees. The result is NAN if the tag is missing
// or has fewer than three parts, which ReadWithExiv2 uses to set HasGps.
double ExivDegrees(const Exiv2::ExifData& exif, const char* key, const char* refKey, char negative)
{
    auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() < 3)
        return NAN;
    double v = 0;
    double unit = 1;
    // The divisor runs 1, 60, 3600: 50, 56 and 15 give 50 + 56/60 + 15/3600 = 50.9375.
    for (long i = 0; i < 3; ++i, unit *= 60) {
        const Exiv2::Rational r = it->toRational(i);
        // A part with a zero denominator counts as nothing instead of turning the sum into
        // infinity or NaN.
        if (r.second != 0)
            v += double(r.first) / r.second / unit;
    }
    auto ref = exif.findKey(Exiv2::ExifKey(refKey));
    // The parts carry no sign of their own; the hemisphere letter decides it. Without a reference
    // tag the value stays positive.
    if (ref != exif.end() && !ref->toString().empty() && ref->toString()[0] == negative)
        v = -v;
    return v;
}

ExivValues ReadWithExiv2(const QString& path)
{
    ExivValues v;
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    // A reference into the image object, so image has to stay alive until the last lookup below.
    const Exiv2::ExifData& exif = image->exifData();
    auto o = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (o != exif.end())
        v.Orientation = o->toLong();
    v.Latitude = ExivDegrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 'S');
    v.Longitude = ExivDegrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 'W');
    // Both coordinates are needed; one alone counts as no position.
    v.HasGps = !std::isnan(v.Latitude) && !std::isnan(v.Longitude);
    return v;
}

// Orientation, dates, GPS and titles of real files (a JFIF JPEG written
// little-endian, a JPEG written big-endian, a TIFF) as Exiv2 reads them.
TEST(ExifReader, AgreesWithExiv2OnRealFiles)
{
    struct Case {
        const char* file;
        int orientation;
        bool gps;
    } cases[] = {
        {"exif-gps.jpg", 6, true},
        {"exif-mm.jpg", 8, true},
        {"exif-tags.tif", 3, true},
        {"exif-portrait.jpg", 6, false},
        {"scan-1950.tif", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = MediaFixture(c.file);
        TExif exif;
        // True alone proves little, because a missing file also returns true (see
        // MissingFilesAndOtherFilesReadNothing). Valid is what shows that Exif data was found.
        EXPECT_TRUE(exif.ReadFromFile(path));
        ASSERT_TRUE(exif.Valid);
        const ExivValues reference = ReadWithExiv2(path);
        const PictureMetadata tags = ReadPictureMetadata(path);
        ASSERT_TRUE(tags.Valid);
        EXPECT_EQ(exif.Orientation, c.orientation);
        EXPECT_EQ(long(exif.Orientation), reference.Orientation);
        EXPECT_EQ(exif.OrientationDesc, TExif::OrientationText(c.orientation));
        EXPECT_EQ(exif.DateTimeOriginal, tags.DateTimeOriginal);
        EXPECT_EQ(exif.Model, tags.Model);
        EXPECT_EQ(exif.XPTitle, tags.XPTitle);
        EXPECT_EQ(exif.HasGps, c.gps);
        EXPECT_EQ(exif.HasGps, reference.HasGps);
        // Without GPS the reference coordinates may be NAN, and EXPECT_NEAR fails on NAN whatever
        // the reader returned.
        if (c.gps) {
            EXPECT_NEAR(exif.GpsLatitude, reference.Latitude, 1e-9);
            EXPECT_NEAR(exif.GpsLongitude, reference.Longitude, 1e-9);
        }
    }
}

TEST(ExifReader, DecodesTheCameraValues)
{
    TExif exif;
    ASSERT_TRUE(exif.ReadFromFile(MediaFixture("exif-gps.jpg")));
    EXPECT_EQ(exif.ImageDesc, QStringLiteral("Wedding of Anna"));
    EXPECT_EQ(exif.Make, QStringLiteral("Ab"));  // 3 bytes: inside the entry
    EXPECT_EQ(exif.Artist, QStringLiteral("Anna Berg"));
    EXPECT_EQ(exif.XPTitle, QStringLiteral("Hochzeit in Köln"));
    EXPECT_EQ(exif.XPComment, QStringLiteral("Zweite Aufnahme"));
    EXPECT_EQ(exif.DateTimeOriginal, QStringLiteral("2001:05:03 10:11:12"));
    EXPECT_EQ(exif.ISO, 400);
    EXPECT_EQ(exif.Exposure, QStringLiteral("1/125 seconds"));
    EXPECT_EQ(exif.FStops, QStringLiteral("2.8"));
    // Not the same as Exposure above (1/120 against 1/125), so filling one field from the other
    // would show up here.
    EXPECT_EQ(exif.ShutterSpeed, QStringLiteral("1/120 seconds"));
    EXPECT_EQ(exif.ExposureProgramDesc, QStringLiteral("Normal Program"));
    EXPECT_EQ(exif.MeteringMethod, QStringLiteral("Unknown"));  // 255
    EXPECT_EQ(exif.LightSourceDesc, QStringLiteral("Unknown"));  // 4
    EXPECT_EQ(exif.FlashDesc, QStringLiteral("No Flash"));       // 16
    EXPECT_EQ(exif.UserComments, QStringLiteral("Hallo"));
    EXPECT_NEAR(exif.GpsLatitude, 50.9375, 1e-9);

    TExif big;
    ASSERT_TRUE(big.ReadFromFile(MediaFixture("exif-mm.jpg")));
    EXPECT_EQ(big.ISO, 400);
    EXPECT_EQ(big.XResolution, 72u);
    EXPECT_EQ(big.XPTitle, QStringLiteral("Silvester"));  // little-endian in a big-endian file
    // The file stores latitude as unsigned fractions, so a negative value shows that the reference
    // letter was applied.
    EXPECT_LT(big.GpsLatitude, 0);
}

// A small TIFF built by hand: header, IFD0 and an Exif directory.
class ExifBuilder {
public:
    explicit ExifBuilder(bool bigEndian) : big_(bigEndian) {}
    // The count is stored as given and never checked against the data, which lets a test write a
    // count that lies.
    void Entry(quint16 tag, quint16 type, quint32 count, const QByteArray& data)
    {
        entries_.append({tag, type, count, data});
    }
    void ExifEntry(quint16 tag, quint16 type, quint32 count, const QByteArray& data)
    {
        exif_.append({tag, type, count, data});
    }
    // Bytes keeps only the low 8 bits of each value, so the shifted numbers need no mask here.
    QByteArray U16(quint32 v) const { return big_ ? Bytes({v >> 8, v}) : Bytes({v, v >> 8}); }
    QByteArray U32(quint32 v) const
    {
        return big_ ? Bytes({v >> 24, v >> 16, v >> 8, v}) : Bytes({v, v >> 8, v >> 16, v >> 24});
    }
    // Lays out header, IFD0, Exif directory and then the values too long for an entry. 0xFFFF
    // means "write the true number of IFD0 entries"; any other number is written as it stands
    // while all entries still follow, as Build(0) does.
    QByteArray Build(quint16 ifd0Count = 0xFFFF) const
    {
        QByteArray out = big_ ? QByteArray("MM") : QByteArray("II");
        out += U16(42) + U32(8);
        QList<Item> ifd0 = entries_;
        // Empty data marks this pointer as one to be filled in by dir. A test that adds 0x8769
        // with its own data keeps that data instead.
        if (!exif_.isEmpty())
            ifd0.append({0x8769, 4, 1, {}});
        // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link. Two entries take 30
        // bytes, so what follows IFD0 begins at 8 + 30 = 38. Both sizes must be known before dir
        // runs, because entries already hold offsets into the tail.
        const qint64 ifd0Size = 2 + 12 * ifd0.size() + 4;
        const qint64 exifAt = 8 + ifd0Size;
        const qint64 exifSize = exif_.isEmpty() ? 0 : 2 + 12 * exif_.size() + 4;
        qint64 dataAt = exifAt + exifSize;
        QByteArray tail;
        auto dir = [&](const QList<Item>& items, quint16 count) {
            QByteArray d = U16(count);
            for (const Item& it : items) {
                d += U16(it.tag) + U16(it.type) + U32(it.count);
                if (it.tag == 0x8769 && it.data.isEmpty()) {
                    d += U32(quint32(exifAt));
                } else if (it.data.size() <= 4) {
                    // Short values stand in the entry itself, first byte first and padded behind:
                    // a big-endian 16-bit 6 becomes 00 06 00 00.
                    d += it.data + QByteArray(4 - it.data.size(), '\0');
                } else {
                    // The offset counts from the start of the header and must be taken before the
                    // data is appended. Both directories share one tail, so IFD0 has to be built
                    // before the Exif directory.
                    d += U32(quint32(dataAt + tail.size()));
                    tail += it.data;
                }
            }
            // A link of 0 says that no further directory follows.
            return d + U32(0);
        };
        out += dir(ifd0, ifd0Count == 0xFFFF ? quint16(ifd0.size()) : ifd0Count);
        if (!exif_.isEmpty())
            out += dir(exif_, quint16(exif_.size()));
        return out + tail;
    }

private:
    struct Item {
        quint16 tag, type;
        quint32 count;
        QByteArray data;
    };
    static QByteArray Bytes(std::initializer_list<quint32> values)
    {
        QByteArray b;
        for (quint32 v : values)
            b += char(v & 0xFF);
        return b;
    }
    bool big_;
    QList<Item> entries_, exif_;
};

// Little-endian whatever order the builder uses, with a closing 16-bit zero. Four characters give
// 4 * 2 + 2 = 10 bytes, the count given for XPTitle below.
QByteArray Utf16Le(const QString& s)
{
    QByteArray b;
    for (QChar c : s)
        b += char(c.unicode() & 0xFF), b += char(c.unicode() >> 8);
    return b + QByteArray(2, '\0');
}

TEST(ExifReader, BothByteOrdersGiveTheSameValues)
{
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        ExifBuilder b(big);
        b.Entry(0x010F, 2, 3, QByteArray("Ab\0", 3));
        b.Entry(0x0110, 2, 10, QByteArray("Model 7  \0", 10));  // trailing blanks go
        b.Entry(0x0112, 3, 1, b.U16(6));
        b.Entry(0x011A, 5, 1, b.U32(300) + b.U32(1));
        b.Entry(0x9C9B, 1, 10, Utf16Le(QStringLiteral("Taufe").left(4)));
        b.ExifEntry(0x8827, 3, 1, b.U16(400));
        b.ExifEntry(0x829A, 5, 1, b.U32(1) + b.U32(125));
        b.ExifEntry(0x829D, 5, 1, b.U32(4) + b.U32(1));
        b.ExifEntry(0x9202, 5, 1, b.U32(5) + b.U32(4));
        // Lands in MaxAperture, which must then stay empty.
        b.ExifEntry(0x9205, 5, 1, b.U32(3) + b.U32(0));  // division by zero
        b.ExifEntry(0xA002, 4, 1, b.U32(4000));
        // The first 8 bytes name the character code and the other 5 are the text; only the text
        // may reach UserComments.
        b.ExifEntry(0x9286, 7, 13, QByteArray("ASCII\0\0\0Fotos", 13));
        TExif exif;
        ASSERT_TRUE(exif.ReadFromBytes(b.Build()));
        EXPECT_TRUE(exif.Valid);
        EXPECT_EQ(exif.Make, QStringLiteral("Ab"));
        EXPECT_EQ(exif.Model, QStringLiteral("Model 7"));
        EXPECT_EQ(exif.OrientationDesc, QStringLiteral("Rotated 90 right"));
        EXPECT_EQ(exif.XResolution, 300u);
        EXPECT_EQ(exif.XPTitle, QStringLiteral("Tauf"));
        EXPECT_EQ(exif.ISO, 400);
        EXPECT_EQ(exif.Exposure, QStringLiteral("1/125 seconds"));
        EXPECT_EQ(exif.FStops, QStringLiteral("4.0"));
        EXPECT_EQ(exif.Aperture, QStringLiteral("1.25"));
        EXPECT_EQ(exif.MaxAperture, QString());
        EXPECT_EQ(exif.PixelXDimension, 4000u);
        EXPECT_EQ(exif.UserComments, QStringLiteral("Fotos"));
    }
}

TEST(ExifReader, UserCommentCodesAndAnEmptyDirectoryCount)
{
    ExifBuilder b(false);
    b.Entry(0x010E, 2, 6, QByteArray("Titel\0", 6));
    b.ExifEntry(0x9286, 7, 13, QByteArray(8, '\0') + QByteArray("Bilds"));
    // An IFD0 saying 0 entries is read up to the first empty tag.
    TExif exif;
    // The zero link after the last entry serves as the empty tag. The Exif pointer is the second
    // entry, so UserComments is filled only if reading goes on past the first.
    ASSERT_TRUE(exif.ReadFromBytes(b.Build(0)));
    EXPECT_EQ(exif.ImageDesc, QStringLiteral("Titel"));
    // Eight zero bytes are not taken as a code to strip: they stay in front of the text as null
    // characters.
    EXPECT_EQ(exif.UserComments, QString(8, QChar(0)) + QStringLiteral("Bilds"));

    ExifBuilder u(true);
    // The text is little-endian inside a big-endian file, and the blanks on both sides are
    // dropped.
    u.ExifEntry(0x9286, 7, 8 + 8, QByteArray("UNICODE\0", 8) + QByteArray(" \0J\0a\0 \0", 8));
    TExif wide;
    ASSERT_TRUE(wide.ReadFromBytes(u.Build()));
    EXPECT_EQ(wide.UserComments, QStringLiteral("Ja"));
}

// The same number can mean different things: 255 is "Unknown" for metering but "Other" for the
// light source. Numbers outside a table, such as orientation 9, also give "Unknown".
TEST(ExifReader, DescriptionTables)
{
    EXPECT_EQ(TExif::ExposureProgramText(2), QStringLiteral("Normal Program"));
    EXPECT_EQ(TExif::MeteringText(255), QStringLiteral("Unknown"));
    EXPECT_EQ(TExif::LightSourceText(4), QStringLiteral("Unknown"));
    EXPECT_EQ(TExif::LightSourceText(255), QStringLiteral("Other"));
    EXPECT_EQ(TExif::FlashText(16), QStringLiteral("No Flash"));
    EXPECT_EQ(TExif::FlashText(25), QStringLiteral("Flash (Auto)"));
    EXPECT_EQ(TExif::OrientationText(9), QStringLiteral("Unknown"));
}

// Three outcomes: a missing file returns true and leaves the object as it was, a PNG returns true
// but clears the old values, and an empty JPEG returns false.
TEST(ExifReader, MissingFilesAndOtherFilesReadNothing)
{
    TExif exif;
    exif.Model = QStringLiteral("kept");
    EXPECT_TRUE(exif.ReadFromFile(MediaFixture("no-such-file.jpg")));
    EXPECT_EQ(exif.Model, QStringLiteral("kept"));
    EXPECT_TRUE(exif.ReadFromFile(MediaFixture("flower.png")));
    EXPECT_FALSE(exif.Valid);
    EXPECT_TRUE(exif.Model.isEmpty());
    EXPECT_FALSE(exif.ReadFromFile(MediaFixture("empty.jpg")));
    EXPECT_FALSE(exif.Valid);
}

// Cut files, directory offsets pointing back at themselves or past the end,
// and counts of four billion: refused or read in part, never outside the data.
TEST(ExifReader, DamagedFilesAreRefusedWithoutACrash)
{
    const QByteArray jpeg = FixtureBytes("exif-gps.jpg");
    ASSERT_FALSE(jpeg.isEmpty());
    // Cut inside the TIFF header: Valid, but the read reports the end.
    TExif cut;
    EXPECT_FALSE(cut.ReadFromBytes(jpeg.left(34)));
    EXPECT_TRUE(cut.Valid);
    // Cut in IFD0: what was read before stays.
    TExif part;
    EXPECT_FALSE(part.ReadFromBytes(jpeg.left(60)));
    EXPECT_TRUE(part.Valid);
    EXPECT_EQ(part.ImageDesc, QString());

    ExifBuilder b(false);
    b.Entry(0x010E, 2, 0xFFFFFFFFu, QByteArray("long text", 9));  // a count beyond the file
    // The data lies at offset 77, and 77 + 0xFFFFFFF0 wraps to 61 in 32 bits, which is inside
    // these 93 bytes. A bounds check therefore needs wider arithmetic.
    b.Entry(0x9C9B, 1, 0xFFFFFFF0u, QByteArray(8, 'x'));
    // At 8 bytes per fraction the length is 0x3FFFFFFF8, more than 32 bits can hold.
    b.ExifEntry(0x829A, 5, 0x7FFFFFFF, QByteArray(8, '\1'));
    QByteArray bytes = b.Build();
    TExif huge;
    // A value that doesn't fit is left empty and the read goes on, so the result is still true; a
    // directory position past the end, further below, gives false.
    EXPECT_TRUE(huge.ReadFromBytes(bytes));
    EXPECT_TRUE(huge.ImageDesc.isEmpty());
    EXPECT_TRUE(huge.XPTitle.isEmpty());
    EXPECT_TRUE(huge.Exposure.isEmpty());

    // The Exif pointer naming IFD0 itself, then a position past the end.
    ExifBuilder loop(false);
    loop.Entry(0x0110, 2, 5, QByteArray("Cam1\0", 5));
    // 8 is where Build puts IFD0, so following this pointer naively would never end.
    loop.Entry(0x8769, 4, 1, loop.U32(8));
    TExif looping;
    EXPECT_TRUE(looping.ReadFromBytes(loop.Build()));
    EXPECT_EQ(looping.Model, QStringLiteral("Cam1"));
    ExifBuilder far(true);
    far.Entry(0x8769, 4, 1, far.U32(0xFFFFFFF0u));
    far.Entry(0x8825, 4, 1, far.U32(0x7FFFFFFFu));
    TExif past;
    EXPECT_FALSE(past.ReadFromBytes(far.Build()));
    EXPECT_TRUE(past.Valid);
}

// A simple mutation loop over the real files: flipped bytes, cut tails and
// forged 32-bit counts and offsets.  Only the absence of a crash (and of an
// address-sanitizer report) is checked.
TEST(ExifReader, SurvivesMutatedFiles)
{
    // The fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    QRandomGenerator random(4711);
    int valid = 0;
    for (const char* name : {"exif-gps.jpg", "exif-mm.jpg", "exif-tags.tif"}) {
        const QByteArray original = FixtureBytes(name);
        ASSERT_FALSE(original.isEmpty()) << name;
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = original;
            const int changes = 1 + int(random.bounded(8));
            for (int i = 0; i < changes; ++i) {
                const int at = int(random.bounded(qMin(qsizetype(600), bytes.size())));
                switch (random.bounded(4)) {
                case 0:
                    bytes[at] = char(random.bounded(256));
                    break;
                case 1:
                    // The bound on at + k matters because at may be the last byte. Four 0xFF bytes
                    // read as the largest 32-bit number in either byte order.
                    for (int k = 0; k < 4 && at + k < bytes.size(); ++k)
                        bytes[at + k] = char(0xFF);
                    break;
                case 2:
                    // In a little-endian field this is a number from 0 to 15, small enough to
                    // point back into the header or the start of IFD0.
                    for (int k = 0; k < 4 && at + k < bytes.size(); ++k)
                        bytes[at + k] = k == 0 ? char(random.bounded(16)) : '\0';
                    break;
                default:
                    // At least one byte remains, so the next change still has a range above zero
                    // to draw its position from.
                    bytes.truncate(at + 1);
                    break;
                }
            }
            TExif exif;
            exif.ReadFromBytes(bytes);
            valid += exif.Valid;
        }
    }
    // Guards the loop itself: if every mutated file were refused at the header, the directory code
    // would never have run.
    EXPECT_GT(valid, 0);
}

}  // namespace
}  // namespace wzk
