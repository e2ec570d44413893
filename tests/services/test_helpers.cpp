/*
 * Checks small service helpers by feeding them fixed inputs and comparing exact results:
 * reversible text scrambling, picture sizes read from file headers, the bus behind a block device,
 * progress positions, and the text and file form of a protocol. The table-driven tests stream a
 * label or input after a check, so that a failure names its row. Tests that need files build them
 * in a temporary directory that goes away with the test.
 */
#include "TestEnv.h"
#include "services/Crypt.h"
#include "services/ProgressCounter.h"
#include "services/ProtocolFile.h"
#include "services/SystemHelpers.h"
#include "services/TextFormat.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

using test::ReadBytes;

}  // namespace

TEST(Crypt, ScramblingRoundTripsAndRestartsItsKeyStream)
{
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    const QByteArray samples[] = {QByteArray(), QByteArray("h"), QByteArray("https://example.org/update/"),
                                  QString(u"Müller ÄÖÜ ß"_s).toUtf8(), allBytes};
    for (const QByteArray& s : samples) {
        // Each byte becomes two upper-case hex digits, so the empty sample gives an empty text.
        // The second call below would give other digits if the key stream ran on from one call to
        // the next.
        const QString hex = Crypt::SimpleEncrypt(s);
        EXPECT_EQ(hex.size(), 2 * s.size());
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(Crypt::SimpleEncrypt(s), hex);  // the same every time
        EXPECT_EQ(Crypt::SimpleDecrypt(hex), s);
        EXPECT_EQ(Crypt::SimpleDecrypt(hex.toLower()), s);
        EXPECT_EQ(Crypt::SimpleDecrypt(hex + u'7'), s);  // a last single digit is ignored
    }
    // Texts that share their first bytes share the first digits.
    EXPECT_EQ(Crypt::SimpleEncrypt("abcdef").left(6), Crypt::SimpleEncrypt("abcxyz").left(6));
    // The key byte is never 255, so scrambled 0xFF bytes never become 0.
    const QByteArray scrambledFF = QByteArray::fromHex(Crypt::SimpleEncrypt(QByteArray(500, char(0xFF))).toLatin1());
    EXPECT_FALSE(scrambledFF.contains('\0'));
    // One digit is no complete byte, so nothing is left to decode. A pair with a character that is
    // no hex digit raises ConversionError instead.
    EXPECT_TRUE(Crypt::SimpleDecrypt(u"A"_s).isEmpty());
    EXPECT_THROW(Crypt::SimpleDecrypt(u"0G"_s), ConversionError);

    const QString latin = u"Straße ÿ"_s;
    EXPECT_EQ(Crypt::SimpleDecrypt_ko(Crypt::SimpleEncrypt_ko(latin)), latin);
    EXPECT_EQ(Crypt::SimpleEncrypt_ko(u"abc"_s), Crypt::SimpleEncrypt("abc"));
}

TEST(PictureSizes, HeadersGiveWidthAndHeight)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString qtJpeg = dir.filePath(u"qt.jpg"_s);
    // The pixels stay unset, because only the size in the header is checked.
    ASSERT_TRUE(QImage(70, 40, QImage::Format_RGB32).save(qtJpeg, "JPEG"));
    const QString qtPng = dir.filePath(u"qt.png"_s);
    ASSERT_TRUE(QImage(33, 17, QImage::Format_RGB32).save(qtPng, "PNG"));

    enum Kind { Jpg, Png, Tif };
    struct Case {
        const char* name;
        Kind kind;
        QByteArray bytes;  // empty: the file is given by path
        QString path;
        quint16 width, height;
    };
    const QByteArray pngSignature = Hex("89504E470D0A1A0A");
    // The expected sizes can be read from the bytes. In the second JPEG the frame holds the height
    // 00C8 = 200 before the width 012C = 300. The wide PNG has the width 00011170 = 70000, and
    // 70000 - 65536 = 4464. The big-endian TIFF stores its SHORT 0050 = 80 in the first two of the
    // four value bytes.
    const Case cases[] = {
        {"Qt's JPEG (APP0, DQT, SOF0)", Jpg, {}, qtJpeg, 70, 40},
        {"APP0 then DQT then baseline frame", Jpg,
         Hex("FFD8FFE00004AAAAFFDB0003BBFFC000110800C8012C03"), {}, 300, 200},
        {"fill bytes and restart marker before a progressive frame", Jpg,
         Hex("FFD8FFFFFFD0FFC2000B080010002003"), {}, 32, 16},
        {"lossless frame is not recognised", Jpg, Hex("FFD8FFC3000B0800100020"), {}, 0, 0},
        {"no start-of-image", Jpg, Hex("0000FFC0000B0800100020"), {}, 0, 0},
        {"truncated segment", Jpg, Hex("FFD8FFE0"), {}, 0, 0},
        {"Qt's PNG", Png, {}, qtPng, 33, 17},
        {"PNG wider than 65535 keeps the low 16 bits", Png,
         pngSignature + Hex("0000000D49484452") + Hex("00011170000000C8"), {}, 4464, 200},
        {"big-endian TIFF with SHORT values", Tif,
         Hex("4D4D002A00000008" "0002" "010000030000000100500000" "010100030000000100280000"), {}, 80, 40},
        {"little-endian TIFF with LONG values", Tif,
         Hex("49492A0008000000" "0200" "000104000100000070110100" "010104000100000064000000"), {}, 4464, 100},
        {"TIFF with a width only", Tif,
         Hex("49492A0008000000" "0200" "000103000100000020000000" "120103000100000001000000"), {}, 32, 0},
        {"not a TIFF", Tif, Hex("58582A0008000000"), {}, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        QString path = c.path;
        if (path.isEmpty()) {
            path = dir.filePath(QString::number(n++) + u".bin"_s);
            // The file object ends with this block, which flushes and closes the file before a
            // size function reads it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // Starting from 1 shows that a size of 0 was really written by the function and was not
        // just left over.
        quint16 w = 1, h = 1;
        const bool opened = c.kind == Jpg ? Commonpas::GetJPGSize(path, w, h)
                          : c.kind == Png ? Commonpas::GetPNGSize(path, w, h)
                                          : Commonpas::GetTIFSize(path, w, h);
        // The result tells only that the file could be opened. Unrecognised or truncated contents
        // still give true and show as sizes of 0.
        EXPECT_TRUE(opened) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }

    // A file that is no PNG leaves the sizes as they were; a missing file never raises.
    quint16 w = 11, h = 12;
    EXPECT_TRUE(Commonpas::GetPNGSize(qtJpeg, w, h));
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 12);
    const QString missing = dir.filePath(u"missing.tif"_s);
    EXPECT_FALSE(Commonpas::GetPNGSize(missing, w, h));
    EXPECT_EQ(w, 11);
    // A missing TIFF sets the width to 0, unlike the PNG function, which left the 11 in place.
    EXPECT_FALSE(Commonpas::GetTIFSize(missing, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(Commonpas::GetJPGSize(missing, w, h));
}

TEST(BusType, DeviceTreeOfSysfsTellsTheBus)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir sys(root.path());
    struct Case {
        const char* device;
        const char* target;  // below devices/, empty: no entry
        quint8 bus;
    };
    // The device name alone cannot decide: sdb1 and sda1 look alike, but one path runs through
    // usb2 and the other through ata1.
    const Case cases[] = {
        {"sdb1", "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1", Bustype::Usb},
        {"nvme0n1p2", "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1/nvme0n1p2", Bustype::Nvme},
        {"sda1", "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda1", Bustype::Sata},
        {"mmcblk0p1", "platform/mmc_host/mmc0/mmc0:0001/block/mmcblk0/mmcblk0p1", Bustype::Sd},
        {"loop0", "virtual/block/loop0", Bustype::Unknown},
        {"sdz9", "", Bustype::Unknown},
    };
    ASSERT_TRUE(sys.mkpath(u"class/block"_s));
    for (const Case& c : cases) {
        // An empty target makes no link, so sdz9 tests a device that the tree does not know.
        if (*c.target) {
            const QString target = sys.filePath(u"devices/"_s + QString::fromLatin1(c.target));
            ASSERT_TRUE(QDir().mkpath(target));
            ASSERT_TRUE(QFile::link(target, sys.filePath(u"class/block/"_s + QString::fromLatin1(c.device))));
        }
        EXPECT_EQ(Bustype::GetBusTypeOfDevice(u"/dev/"_s + QString::fromLatin1(c.device), root.path()), c.bus) << c.device;
    }
}

TEST(ProgressCounter, PositionsFollowTheStepsAndPasses)
{
    ProgressCounter p;
    EXPECT_FALSE(p.StepBy(1, 100));  // before a total the bar does not move
    EXPECT_FALSE(p.SetProgress(1, 1, 1, 100));
    // Setting the total also starts the counter afresh, so the step made before it does not count.
    // The three steps then give 33.3, 66.7 and 100, rounded to whole positions.
    p.SetTotal(3);
    EXPECT_EQ(p.StepBy(1, 100), 33);
    EXPECT_EQ(p.StepBy(1, 100), 67);
    EXPECT_EQ(p.StepBy(1, 100), 100);

    struct Case {
        qint64 total, index;
        int pass, passes, position;
    };
    // The position is 100 / passes * ((pass - 1) + index / total), rounded. An index of -1 stands
    // for the last item, so with a total of 10 it counts as 9 and gives 90.
    const Case cases[] = {
        {10, 5, 2, 2, 75},   // 100 / 2 * (1 + 0.5)
        {10, -1, 1, 1, 90},  // -1 is the last item
        {10, 10, 1, 1, 100},
        {0, 0, 1, 1, 0},     // a total of 0 counts as 1
        {-5, 1, 1, 1, 100},
        {3, 1, 1, 1, 33},
        {8, 1, 1, 1, 13},    // 12.5 rounds up
        {4, 2, 1, 0, 50},    // no passes given: one pass
    };
    for (const Case& c : cases) {
        p.SetTotal(c.total);
        EXPECT_EQ(p.Counter(), 0);
        EXPECT_EQ(p.SetProgress(c.index, c.pass, c.passes, 100), c.position) << c.total << " " << c.index;
    }
}

TEST(ProtocolFile, TextsAndFileLayout)
{
    const QStringList three{u"first"_s, u"Müller"_s, u"third"_s};
    EXPECT_EQ(ProtocolClipboardText(three), u"first\r\nMüller\r\nthird\r\n"_s);
    EXPECT_EQ(ProtocolClipboardText({}), QString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"p.txt"_s);
    ASSERT_TRUE(WriteProtocolFile(path, u"3 links"_s, three));
    // The layout is byte-order mark, title, blank line, the lines indented by two spaces, and a
    // closing blank line that is left out when there are no lines. The literal is split after the
    // mark because a hex escape takes every hex digit that follows, and "3" or the "e" of "empty"
    // would join it.
    EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF" "3 links\r\n\r\n  first\r\n  M\xC3\xBCller\r\n  third\r\n\r\n"));
    ASSERT_TRUE(WriteProtocolFile(path, u"empty"_s, {}));  // replaces the file
    EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF" "empty\r\n\r\n"));

    // Missing folders are not created on the way; the write fails and leaves no file.
    const QString unwritable = dir.filePath(u"no/such/folder/p.txt"_s);
    EXPECT_FALSE(WriteProtocolFile(unwritable, u"t"_s, three));
    EXPECT_FALSE(QFile::exists(unwritable));

    struct Case {
        QString family, proposal;
    };
    // Both slash and backslash end the folder part, and only a dot in the file name starts an
    // extension: the one in "v1.2" does not count.
    const Case cases[] = {
        {u"/data/Familie.wzk"_s, u"Familie - Protocol.txt"_s},
        {u"C:\\Daten\\Fam.ged"_s, u"Fam - Protocol.txt"_s},
        {u"/data/v1.2/NoExt"_s, u"NoExt - Protocol.txt"_s},
        {QString(), u" - Protocol.txt"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedProtocolFileName(c.family), c.proposal) << c.family.toStdString();
}
