#include "services/SystemHelpers.h"

#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStorageInfo>

namespace wzk {

namespace {

// A buffered reader whose missing bytes at the end count as 0.
class HeaderReader {
public:
    explicit HeaderReader(const QString& fileName) : m_file(fileName) {}
    bool Open() { return m_file.open(QIODevice::ReadOnly); }
    // One byte; false at the end of the file (the byte is then 0).
    bool Byte(quint8& b)
    {
        char c = 0;
        const bool ok = m_file.getChar(&c);
        b = ok ? quint8(c) : 0;
        return ok;
    }
    quint16 BigEndian16()
    {
        quint8 hi = 0, lo = 0;
        Byte(hi);
        Byte(lo);
        return quint16((hi << 8) | lo);
    }
    quint16 Read16(bool bigEndian)
    {
        quint8 a = 0, b = 0;
        Byte(a);
        Byte(b);
        return bigEndian ? quint16((a << 8) | b) : quint16((b << 8) | a);
    }
    quint32 Read32(bool bigEndian)
    {
        quint8 b[4] = {0, 0, 0, 0};
        for (auto& x : b)
            Byte(x);
        return bigEndian ? (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3]
                         : (quint32(b[3]) << 24) | (quint32(b[2]) << 16) | (quint32(b[1]) << 8) | b[0];
    }
    bool Skip(qint64 count)
    {
        quint8 b;
        bool ok = true;
        for (qint64 i = 0; i < count; ++i)
            ok = Byte(b);
        return ok;
    }
    void Seek(qint64 pos) { m_file.seek(pos); }
    qint64 Pos() const { return m_file.pos(); }

private:
    QFile m_file;
};

}  // namespace

namespace Commonpas {

bool GetJPGSize(const QString& fileName, quint16& width, quint16& height)
{
    width = height = 0;
    HeaderReader r(fileName);
    if (!r.Open())
        return false;
    quint8 b0 = 0, b1 = 0;
    r.Byte(b0);
    r.Byte(b1);
    if (b0 != 0xFF || b1 != 0xD8)
        return true;
    quint8 m = 0;
    bool delivered = r.Byte(m);
    while (m == 0xFF && delivered) {
        quint8 next = 0;
        delivered = r.Byte(next);
        if (!delivered)
            break;
        m = next;
        if (m == 0xFF)
            continue;  // fill byte
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
            delivered = r.Skip(3);  // segment length and sample precision
            height = r.BigEndian16();
            width = r.BigEndian16();
            break;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            m = 0xFF;  // markers without a segment
            continue;
        }
        const quint16 length = r.BigEndian16();
        if (length < 2)
            break;  // a damaged segment length would lead back and loop for ever
        r.Seek(r.Pos() + qint64(length) - 2);
        if (!r.Byte(m))
            m = 0;
    }
    return true;
}

bool GetPNGSize(const QString& fileName, quint16& width, quint16& height)
{
    HeaderReader r(fileName);
    if (!r.Open())
        return false;
    static const quint8 kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (quint8 expected : kSignature) {
        quint8 b = 0;
        r.Byte(b);
        if (b != expected)
            return true;
    }
    // The low halves of the IHDR chunk's 32-bit width and height.
    r.Seek(18);
    width = r.BigEndian16();
    r.Seek(22);
    height = r.BigEndian16();
    return true;
}

bool GetTIFSize(const QString& fileName, quint16& width, quint16& height)
{
    width = height = 0;
    HeaderReader r(fileName);
    if (!r.Open())
        return false;
    quint8 o0 = 0, o1 = 0;
    r.Byte(o0);
    r.Byte(o1);
    bool big;
    if (o0 == 'I' && o1 == 'I')
        big = false;
    else if (o0 == 'M' && o1 == 'M')
        big = true;
    else
        return true;
    r.Read16(big);  // version 42, not checked
    const quint32 directory = r.Read32(big);
    r.Seek(directory);
    const quint16 count = r.Read16(big);
    for (quint16 i = 0; i < count; ++i) {
        const quint16 tag = r.Read16(big);
        const quint16 type = r.Read16(big);
        r.Read32(big);  // value count
        quint16 value;
        if (type == 3) {  // SHORT: the first two bytes of the value field
            value = r.Read16(big);
            r.Read16(big);
        } else {
            value = quint16(r.Read32(big) & 0xFFFF);
        }
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
        if (width != 0 && height != 0)
            break;
    }
    return true;
}

bool DeleteFileWithUndo(const QString& fileName) { return MoveToTrash(fileName); }

}  // namespace Commonpas

namespace Bustype {

quint8 GetBusTypeOfDevice(const QString& device, const QString& sysRoot)
{
    const QString name = QFileInfo(device).fileName();
    if (name.isEmpty())
        return Unknown;
    // The sysfs entry of a block device links into the device tree, whose path
    // names the buses the device hangs on.
    const QString link = QDir(sysRoot).filePath(QStringLiteral("class/block/") + name);
    const QString target = QFileInfo(link).canonicalFilePath();
    if (target.isEmpty())
        return Unknown;
    const QStringList parts = target.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        if (p.startsWith(QLatin1String("usb")))
            return Usb;
    }
    for (const QString& p : parts) {
        if (p.startsWith(QLatin1String("nvme")))
            return Nvme;
        if (p.startsWith(QLatin1String("mmc")))
            return Sd;
        if (p.startsWith(QLatin1String("ata")))
            return Sata;
    }
    return Unknown;
}

quint8 GetBusType(const QString& path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return Unknown;
    const QString device = QString::fromLocal8Bit(storage.device());
    if (!device.startsWith(QLatin1String("/dev/")))
        return Unknown;
    return GetBusTypeOfDevice(device);
}

}  // namespace Bustype

namespace Cursordropshadow {
bool GetCursorDropShadow() { return false; }
}  // namespace Cursordropshadow

namespace Uac {
bool RunAsAdmin(const QString&, const QString&) { return false; }
}  // namespace Uac

void SetSystemFont(QFont& font)
{
    // Without a GUI application there is no desktop font to take.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

}  // namespace wzk
