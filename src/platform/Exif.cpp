/*
 * Reads Exif data from a JPEG or TIFF file into plain texts and numbers. The file or byte entry
 * point resets the object and hands the raw bytes to one parser, which finds the TIFF header,
 * settles its base offset and byte order, and then walks IFD0. That walk only notes where the Exif
 * and GPS directories lie; they are read afterwards, in that order. The bounds-checked reader
 * holds the base and byte order that value lookups share, so both must be set before a directory
 * is touched. Values are stored as they are met, so a failure part way keeps the earlier ones.
 */
#include "platform/Exif.h"

#include <QFile>

#include <cmath>
#include <cstring>

namespace wzk {

namespace {

constexpr quint16 kExifPointer = 0x8769;
constexpr quint16 kGpsPointer = 0x8825;

// Bytes per element for a TIFF field type. Unknown types count as one byte, so a value's length is
// at least its Count, and the text readers rely on that.
int ExifTypeSize(quint16 typ)
{
    switch (typ) {
    case 1: case 2: case 6: case 7:
        return 1;
    case 3: case 8:
        return 2;
    case 4: case 9: case 11:
        return 4;
    case 5: case 10: case 12:
        return 8;
    default:
        return 1;
    }
}

// Blanks and control characters at the end go; with both, at the start too.
QString TrimControls(QString text, bool bothEnds)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 0x20)
        --end;
    text.truncate(end);
    if (bothEnds) {
        qsizetype start = 0;
        while (start < text.size() && text.at(start).unicode() <= 0x20)
            ++start;
        text.remove(0, start);
    }
    return text;
}

}  // namespace

// Every read names its position and length, and is refused unless the
// bytes lie inside the data: a count or offset from the file is never
// trusted.
class TExif::Reader {
public:
    // Keeps the pointer without copying, so the data must stay valid as long as the reader.
    Reader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    // Compares length with size_ - pos instead of adding pos and length, so a large value cannot
    // overflow the sum. With 100 bytes, position 96 and length 4 pass, and length 5 does not.
    bool Has(qint64 pos, qint64 length) const { return pos >= 0 && length >= 0 && pos <= size_ && length <= size_ - pos; }
    // Byte, U16, U32 and BigEndian16 do not check the position themselves: the caller must have
    // passed it through Has or DataPos first.
    quint8 Byte(qint64 pos) const { return data_[pos]; }
    quint16 U16(qint64 pos) const
    {
        return swap_ ? quint16(data_[pos] << 8 | data_[pos + 1]) : quint16(data_[pos + 1] << 8 | data_[pos]);
    }
    quint32 U32(qint64 pos) const
    {
        const quint32 b0 = data_[pos], b1 = data_[pos + 1], b2 = data_[pos + 2], b3 = data_[pos + 3];
        return swap_ ? (b0 << 24 | b1 << 16 | b2 << 8 | b3) : (b3 << 24 | b2 << 16 | b1 << 8 | b0);
    }
    // JPEG segment lengths are big-endian whatever byte order the TIFF header inside declares, so
    // this ignores swap_.
    quint16 BigEndian16(qint64 pos) const { return quint16(data_[pos] << 8 | data_[pos + 1]); }

    // Where the entry's data lies: inside the entry when it takes at most 4
    // bytes, else at its offset from the base; -1 when it is not all in the data.
    qint64 DataPos(const TIfdTag& tag, qint64 entry) const
    {
        // Worked out in 64 bits, because a 32-bit Count times 8 would overflow. Two SHORTs take 4
        // bytes and sit in the entry at byte 8; one rational takes 8 and is found through the
        // offset.
        const qint64 length = qint64(tag.Count) * ExifTypeSize(tag.Typ);
        const qint64 pos = length <= 4 ? entry + 8 : base_ + qint64(tag.Offset);
        return Has(pos, length) ? pos : -1;
    }
    TIfdTag Tag(qint64 entry) const { return {U16(entry), U16(entry + 2), U32(entry + 4), U32(entry + 8)}; }

    // A SHORT, LONG or BYTE value at the data.
    quint32 Number(const TIfdTag& tag, qint64 entry) const
    {
        // An unreadable or empty value gives 0, which callers cannot tell from a stored 0. Types
        // not listed below are read as two bytes; that fits even a one-byte value, as it sits in
        // the entry's 4-byte field.
        const qint64 pos = DataPos(tag, entry);
        if (pos < 0 || tag.Count == 0)
            return 0;
        switch (tag.Typ) {
        case 1: case 6: case 7:
            return Byte(pos);
        case 4: case 9:
            return U32(pos);
        default:
            return U16(pos);
        }
    }

    QString Ascii(const TIfdTag& tag, qint64 entry) const
    {
        const qint64 pos = DataPos(tag, entry);
        if (pos < 0)
            return {};
        qint64 n = 0;
        // Count bounds the scan, so a text without its closing zero byte is still read within the
        // data.
        while (n < qint64(tag.Count) && data_[pos + n] != 0)
            ++n;
        return TrimControls(QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos), n), false);
    }

    // UTF-16 in little-endian order whatever the file's, up to a zero unit.
    QString Wide(qint64 pos, qint64 bytes) const
    {
        // The position may be the -1 of a failed DataPos; Has refuses it here, so callers pass it
        // on unchecked.
        if (bytes < 2 || !Has(pos, bytes))
            return {};
        QString text;
        // An odd last byte is left out, since a unit needs two.
        for (qint64 i = 0; i + 1 < bytes; i += 2) {
            const char16_t unit = char16_t(data_[pos + i] | data_[pos + i + 1] << 8);
            if (unit == 0)
                break;
            text.append(QChar(unit));
        }
        return TrimControls(text, false);
    }

    // Each byte one character (its value the code point), a zero byte ending
    // the text from byte `from` on.
    QString Bytes(qint64 pos, qint64 bytes, qint64 from) const
    {
        QString text;
        for (qint64 i = 0; i < bytes; ++i) {
            const uchar c = data_[pos + i];
            if (c == 0 && i >= from)
                break;
            text.append(QChar(c));
        }
        return TrimControls(text, false);
    }

    QString UserComment(const TIfdTag& tag, qint64 entry) const
    {
        const qint64 pos = DataPos(tag, entry);
        if (pos < 0)
            return {};
        // DataPos has checked at least Count bytes, so the eight-byte character code can be
        // compared once Count is 8 or more. The code is then skipped and picks the decoding of the
        // rest.
        const qint64 count = tag.Count;
        if (count >= 8 && memcmp(data_ + pos, "UNICODE\0", 8) == 0)
            return TrimControls(Wide(pos + 8, count - 8), true);
        if (count >= 8 && memcmp(data_ + pos, "ASCII\0\0\0", 8) == 0)
            return Bytes(pos + 8, count - 8, 0);
        return Bytes(pos, count, 8);
    }

    bool Ratio(const TIfdTag& tag, qint64 entry, quint32& numerator, quint32& denominator) const
    {
        const qint64 pos = DataPos(tag, entry);
        // The type comes from the file and may not be a rational: a single SHORT passes DataPos
        // with 2 bytes, while 8 are read here. Hence the second check.
        if (pos < 0 || tag.Count == 0 || !Has(pos, 8))
            return false;
        numerator = U32(pos);
        denominator = U32(pos + 4);
        return true;
    }

    QString RatioText(const TIfdTag& tag, qint64 entry, bool decimal) const
    {
        quint32 n = 0, d = 0;
        if (!Ratio(tag, entry, n, d) || d == 0)
            return {};
        if (!decimal)
            return d == 1000000 ? QStringLiteral("0") : QString::number(n) + u'/' + QString::number(d);
        // Two decimals with one closing zero dropped: 28/10 gives "2.80" and then "2.8", 4/1 gives
        // "4.0", and 175/100 stays "1.75".
        QString text = QString::number(double(n) / double(d), 'f', 2);
        if (text.endsWith(u'0'))
            text.chop(1);
        return text;
    }

    double RatioValue(const TIfdTag& tag, qint64 entry) const
    {
        quint32 n = 0, d = 0;
        if (!Ratio(tag, entry, n, d) || d == 0)
            return 0.0;
        return float(n) / float(d);
    }

    // Degrees, minutes and seconds as three rationals; false when unreadable.
    bool Degrees(const TIfdTag& tag, qint64 entry, double& value) const
    {
        const qint64 pos = DataPos(tag, entry);
        // Three rationals of type 5 mean that DataPos has checked at least 24 bytes, which covers
        // every read in the loop.
        if (pos < 0 || tag.Typ != 5 || tag.Count < 3)
            return false;
        // Each part is divided by 1, 60 and 3600 in turn: 48/1, 51/1, 2952/100 gives 48 + 0.85 +
        // 0.0082 = 48.8582.
        value = 0;
        double unit = 1;
        for (int i = 0; i < 3; ++i, unit *= 60) {
            const quint32 n = U32(pos + 8 * i), d = U32(pos + 8 * i + 4);
            // 0/0 stands for a part left out and adds nothing; the loop step still moves unit on,
            // so the next part keeps its scale. A nonzero numerator over 0 makes the whole value
            // unreadable.
            if (d == 0) {
                if (n != 0)
                    return false;
                continue;
            }
            value += double(n) / double(d) / unit;
        }
        return true;
    }

    const uchar* data_ = nullptr;
    qint64 size_;
    // Position of the TIFF header in the data; offsets in the entries count from here. Stays 0 for
    // a bare TIFF.
    qint64 base_ = 0;
    // True for big-endian ("MM") data.
    bool swap_ = false;
};

void TExif::Init()
{
    *this = TExif();
}

bool TExif::ReadFromFile(const QString& fileName)
{
    QFile file(fileName);
    // Tested before Init, so a missing file leaves the earlier properties in place and still
    // counts as success.
    if (fileName.isEmpty() || !file.exists())
        return true;
    Init();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size <= 0)
        return false;
    // The mapping lasts only as long as the QFile, so parsing has to finish inside this function;
    // the texts taken from it are copies. Where mapping fails, the whole file is read into memory.
    if (const uchar* mapped = file.map(0, size))
        return Read(mapped, size);
    const QByteArray bytes = file.readAll();
    return Read(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

bool TExif::ReadFromBytes(const QByteArray& bytes)
{
    Init();
    return Read(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
}

// Clears nothing itself, so callers run Init first. Returning true does not mean that Exif data
// was found: a JPEG without any, or another kind of file, also gives true, with Valid left false.
bool TExif::Read(const uchar* data, qint64 size)
{
    Reader r(data, size);
    if (!r.Has(0, 2))
        return false;
    if ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')) {
        Valid = true;
    } else if (data[0] == 0xFF && data[1] == 0xD8) {
        // The segments up to the picture data; the first APP1 that holds
        // Exif data ("Exif" and two zero bytes) is the one.
        qint64 pos = 2;
        for (;;) {
            if (!r.Has(pos, 4))
                return false;
            if (data[pos] != 0xFF)
                return true;  // no segment here: no Exif data
            const uchar marker = data[pos + 1];
            // Extra 0xFF bytes may pad the space before a marker; step over one at a time.
            if (marker == 0xFF) {
                ++pos;
                continue;
            }
            // Start of scan or end of image: no more header segments to search.
            if (marker == 0xDA || marker == 0xD9)
                return true;
            // Restart markers and TEM stand alone, with no length field after them.
            if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                pos += 2;
                continue;
            }
            const qint64 length = r.BigEndian16(pos + 2);
            // The length counts its own two bytes, so less than 2 is malformed, and 0 or 1 would
            // not step past the length field.
            if (length < 2)
                return true;
            // A length of 8 is the length field plus the six identifier bytes. An APP1 without
            // that identifier, such as one holding XMP, is skipped like other segments.
            if (marker == 0xE1 && length >= 8 && r.Has(pos + 4, 6) && memcmp(data + pos + 4, "Exif\0\0", 6) == 0) {
                Valid = true;
                // Marker, length and identifier take 2 + 2 + 6 bytes. With APP1 right after the
                // start marker, at position 2, the TIFF header begins at 12.
                r.base_ = pos + 10;
                break;
            }
            pos += 2 + length;
        }
    } else {
        return true;
    }

    const qint64 base = r.base_;
    // The header takes 8 bytes: byte order mark, TIFF number, and the offset of IFD0 from the
    // base.
    if (!r.Has(base, 8))
        return false;
    // Must come before the first U16 or U32 call below, since both follow this flag.
    r.swap_ = data[base] == 'M' && data[base + 1] == 'M';
    const qint64 ifd0 = base + qint64(r.U32(base + 4));
    if (!r.Has(ifd0, 2))
        return false;
    quint32 exifDir = 0, gpsDir = 0;
    bool complete = true;

    // Walks one directory; false when an entry lies outside the data.
    // In the GPS directory tag 0 is the version, not an end mark.
    auto walk = [&r](qint64 dir, int count, const auto& take, bool zeroEnds = true) {
        for (int i = 0; i < count; ++i) {
            const qint64 entry = dir + 2 + 12 * qint64(i);
            if (!r.Has(entry, 12))
                return false;
            const TIfdTag tag = r.Tag(entry);
            if (tag.ID == 0 && zeroEnds)
                break;
            take(tag, entry);
        }
        return true;
    };

    int count = r.U16(ifd0);
    if (count == 0)
        count = 100;  // a directory that does not say: read up to an empty tag
    complete = walk(ifd0, count, [&](const TIfdTag& tag, qint64 entry) {
        switch (tag.ID) {
        case 0x010E: ImageDesc = r.Ascii(tag, entry); break;
        case 0x010F: Make = r.Ascii(tag, entry); break;
        case 0x0110: Model = r.Ascii(tag, entry); break;
        case 0x0112:
            Orientation = quint8(r.Number(tag, entry));
            OrientationDesc = OrientationText(Orientation);
            break;
        case 0x8298: Copyright = r.Ascii(tag, entry); break;
        case 0x0132: DateTime = r.Ascii(tag, entry); break;
        case 0x011A: {
            // Stores the first 32-bit word of the value, so a stored 72/1 gives 72.
            const qint64 pos = r.DataPos(tag, entry);
            XResolution = pos >= 0 && r.Has(pos, 4) ? r.U32(pos) : 0;
            break;
        }
        case 0x011B: {
            const qint64 pos = r.DataPos(tag, entry);
            YResolution = pos >= 0 && r.Has(pos, 4) ? r.U32(pos) : 0;
            break;
        }
        case 0x0131: Software = r.Ascii(tag, entry); break;
        case 0x013B: Artist = r.Ascii(tag, entry); break;
        // For the XP texts Count is passed on as the length in bytes.
        case 0x9C9B: XPTitle = r.Wide(r.DataPos(tag, entry), tag.Count); break;
        case 0x9C9C: XPComment = r.Wide(r.DataPos(tag, entry), tag.Count); break;
        case 0x9C9D: XPAuthor = r.Wide(r.DataPos(tag, entry), tag.Count); break;
        case 0x9C9E: XPKeywords = r.Wide(r.DataPos(tag, entry), tag.Count); break;
        case 0x9C9F: XPSubject = r.Wide(r.DataPos(tag, entry), tag.Count); break;
        // Only noted here and followed after the walk, so the position of the pointer among the
        // entries does not matter. 0 means no such directory.
        case kExifPointer: exifDir = tag.Offset; break;
        case kGpsPointer: gpsDir = tag.Offset; break;
        default: break;
        }
    });
    if (!complete)
        return false;

    if (exifDir != 0) {
        const qint64 dir = base + qint64(exifDir);
        if (!r.Has(dir, 2))
            return false;
        complete = walk(dir, r.U16(dir), [&](const TIfdTag& tag, qint64 entry) {
            switch (tag.ID) {
            case 0x9003: DateTimeOriginal = r.Ascii(tag, entry); break;
            case 0x9004: DateTimeDigitized = r.Ascii(tag, entry); break;
            case 0x9286: UserComments = r.UserComment(tag, entry); break;
            case 0x829A: {
                const QString ratio = r.RatioText(tag, entry, false);
                Exposure = ratio.isEmpty() ? QString() : ratio + QStringLiteral(" seconds");
                break;
            }
            case 0x829D: FStops = r.RatioText(tag, entry, true); break;
            case 0x9201: {
                const double x = r.RatioValue(tag, entry);
                // Caught before the power below, which would be far beyond what a double can hold.
                if (x >= 65535) {
                    ShutterSpeed = QStringLiteral("1 seconds");
                } else {
                    // The stored value is the base-2 logarithm of the inverse exposure time: 8
                    // gives 2^8 = 256 and "1/256 seconds". The limit of 9.0e18 keeps the rounded
                    // number within qint64.
                    const double v = std::pow(2.0, x);
                    ShutterSpeed = std::isfinite(v) && v < 9.0e18
                                       ? QStringLiteral("1/") + QString::number(qint64(std::llround(v))) + QStringLiteral(" seconds")
                                       : QString();
                }
                break;
            }
            case 0x9202: Aperture = r.RatioText(tag, entry, true); break;
            case 0x9205: MaxAperture = r.RatioText(tag, entry, true); break;
            case 0x9102: CompressedBPP = r.RatioText(tag, entry, true); break;
            case 0x8822:
                ExposureProgram = quint8(r.Number(tag, entry));
                ExposureProgramDesc = ExposureProgramText(ExposureProgram);
                break;
            case 0xA002: PixelXDimension = r.Number(tag, entry); break;
            case 0xA003: PixelYDimension = r.Number(tag, entry); break;
            case 0x9207:
                MeteringMode = quint8(r.Number(tag, entry));
                MeteringMethod = MeteringText(MeteringMode);
                break;
            case 0x9208:
                LightSource = quint8(r.Number(tag, entry));
                LightSourceDesc = LightSourceText(LightSource);
                break;
            case 0x9209:
                Flash = quint8(r.Number(tag, entry));
                FlashDesc = FlashText(Flash);
                break;
            case 0x8827: ISO = quint16(r.Number(tag, entry)); break;
            default: break;
            }
        });
        if (!complete)
            return false;
    }

    if (gpsDir != 0) {
        const qint64 dir = base + qint64(gpsDir);
        if (!r.Has(dir, 2))
            return false;
        // Reference letters and values are gathered first and joined after the walk, as the sign
        // needs both, whatever order the entries come in.
        QString latRef, lonRef;
        double lat = 0, lon = 0;
        bool hasLat = false, hasLon = false;
        complete = walk(dir, r.U16(dir), [&](const TIfdTag& tag, qint64 entry) {
            switch (tag.ID) {
            case 1: latRef = r.Ascii(tag, entry); break;
            case 2: hasLat = r.Degrees(tag, entry, lat); break;
            case 3: lonRef = r.Ascii(tag, entry); break;
            case 4: hasLon = r.Degrees(tag, entry, lon); break;
            default: break;
            }
        }, false);
        // The parts are unsigned, so lat and lon cannot be negative here and only the upper limits
        // need a test. Without a reference letter, north and east are assumed. This runs before
        // the completeness check, so a position read before the cut is kept.
        if (hasLat && hasLon && lat <= 90 && lon <= 180) {
            HasGps = true;
            GpsLatitude = latRef.startsWith(u'S', Qt::CaseInsensitive) ? -lat : lat;
            GpsLongitude = lonRef.startsWith(u'W', Qt::CaseInsensitive) ? -lon : lon;
        }
        if (!complete)
            return false;
    }
    return true;
}

QString TExif::OrientationText(int value)
{
    static const char* const texts[] = {"Normal", "Mirrored", "Rotated 180", "Rotated 180, mirrored",
                                        "Rotated 90 left, mirrored", "Rotated 90 right", "Rotated 90 right, mirrored",
                                        "Rotated 90 left"};
    // Exif orientations start at 1, hence the shift: 6 picks index 5, "Rotated 90 right". 0, left
    // by an unreadable value, gives "Unknown".
    return value >= 1 && value <= 8 ? QString::fromLatin1(texts[value - 1]) : QStringLiteral("Unknown");
}

QString TExif::ExposureProgramText(int value)
{
    static const char* const texts[] = {"Unknown", "Manual Control", "Normal Program", "Aperture Priority",
                                        "Shutter Priority", "Creative Program", "Action Program", "Portrait Mode",
                                        "Landscape Mode"};
    // Unlike the orientations, these values start at 0 and index the table directly.
    return value >= 0 && value <= 8 ? QString::fromLatin1(texts[value]) : QStringLiteral("Unknown");
}

QString TExif::MeteringText(int value)
{
    static const char* const texts[] = {"Unknown", "Average", "Center Weighted Average", "Spot", "Multi Spot",
                                        "Pattern", "Partial", "Other"};
    return value >= 0 && value <= 7 ? QString::fromLatin1(texts[value]) : QStringLiteral("Unknown");
}

QString TExif::LightSourceText(int value)
{
    switch (value) {
    case 1: return QStringLiteral("Daylight");
    case 2: return QStringLiteral("Flourescent");
    case 3: return QStringLiteral("Tungsten");
    case 10: return QStringLiteral("Flash");
    case 17: return QStringLiteral("Standard Light A");
    case 18: return QStringLiteral("Standard Light B");
    case 19: return QStringLiteral("Standard Light C");
    case 20: return QStringLiteral("D55");
    case 21: return QStringLiteral("D65");
    case 22: return QStringLiteral("D75");
    case 255: return QStringLiteral("Other");
    default: return QStringLiteral("Unknown");
    }
}

QString TExif::FlashText(int value)
{
    switch (value) {
    case 1: return QStringLiteral("Flash");
    case 5: return QStringLiteral("Flash No Strobe");
    case 7: return QStringLiteral("Flash Strobe");
    case 25: return QStringLiteral("Flash (Auto)");
    default: return QStringLiteral("No Flash");
    }
}

}  // namespace wzk
