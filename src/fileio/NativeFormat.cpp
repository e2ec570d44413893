/*
 * Encodes texts, numbers and person references as tagged, length-prefixed items, and reads such
 * items back. On the way out, the field writers cut and encode a value, the output object gathers
 * the items in a buffer, and Flush hands that to the device while continuing a running CRC-32. The
 * first failure sets a flag that stops later writes, so a caller can write a whole section and
 * check once. On the way in, an item is taken straight from the file's buffer when it lies there
 * whole, else byte by byte, and the caller then judges and decodes its data with the free
 * functions.
 */
#include "fileio/NativeFormat.h"

#include "base/ByteFile.h"
#include "base/Encoding.h"
#include "core/Person.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <string>

#include <zlib.h>

namespace wzk {

QString MediaTargetFolder;

namespace {

constexpr qsizetype kNativeBufferSize = 1 << 20;

// A surrogate standing alone is below 0x10000 and so counts as 3 bytes; a pair has to be joined
// into one code point before the call to count as 4.
int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The CRC-32 continued over n bytes (zlib takes at most 4 GB at once).
quint32 CrcOf(quint32 crc, const char* p, qint64 n)
{
    // The length passed to zlib is a 32-bit uInt, so larger blocks go in steps of 1 GB. With n of
    // 0 the crc comes back unchanged, which ContinueNativeChecksum relies on for empty stretches.
    while (n > 0) {
        const qint64 step = std::min<qint64>(n, qint64(1) << 30);
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef*>(p), uInt(step)));
        p += step;
        n -= step;
    }
    return crc;
}

}  // namespace

bool HasHighByte(const char* p, qsizetype n)
{
    // Plain char may be signed, and a byte such as 0xE4 would then compare as negative; hence the
    // cast to unsigned.
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return true;
    return false;
}

// Each round cuts one part by three rules in turn: the unit limit, the next U+0000, and a
// surrogate pair at the edge. The part is then encoded, and shortened if its bytes are too many.
// 40000 ASCII letters give parts of 32766 and 7234; "A", U+0000, "B" gives three parts. An empty
// text gives an empty list.
QList<QByteArray> SplitNativeText(const QString& text)
{
    QList<QByteArray> parts;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype total = text.size();
    qsizetype start = 0;
    while (start < total) {
        // At two bytes a unit, a full part takes 65532 bytes and still fits; it takes three-byte
        // characters to reach the byte limit below.
        qsizetype count = qMin(native::kMaxTextUnits, total - start);
        // A character U+0000 is a part of its own; a part ends before it.
        if (units[start] == 0) {
            parts.append(QByteArray(1, '\0'));
            ++start;
            continue;
        }
        const char16_t* zero = std::char_traits<char16_t>::find(units + start, size_t(count), u'\0');
        if (zero)
            count = zero - (units + start);
        // A surrogate pair stays in one part.
        if (start + count < total && QChar::isHighSurrogate(units[start + count - 1])
            && QChar::isLowSurrogate(units[start + count]) && count > 1)
            --count;
        QByteArray bytes = EncodeAnsiOrUtf8(text.mid(start, count));
        if (bytes.size() > native::kMaxPartBytes) {
            // Only UTF-8 can exceed the limit: cut at the last whole
            // character whose encoding still fits.
            qsizetype used = 0;
            // fit is the number of units up to the last whole character that fitted. With
            // three-byte characters, 21844 of them make 65532 bytes, and the next would make
            // 65535, over the limit of 65534.
            qsizetype fit = 0;
            qsizetype i = 0;
            while (i < count) {
                char32_t c = units[start + i];
                qsizetype width = 1;
                if (QChar::isHighSurrogate(c) && i + 1 < count && QChar::isLowSurrogate(units[start + i + 1])) {
                    c = QChar::surrogateToUcs4(char16_t(c), units[start + i + 1]);
                    width = 2;
                }
                if (used + Utf8Length(c) > native::kMaxPartBytes)
                    break;
                used += Utf8Length(c);
                i += width;
                fit = i;
            }
            // At least one unit is taken, so that start moves on and the outer loop ends. The
            // shortened piece is encoded afresh rather than cut as bytes.
            count = qMax<qsizetype>(fit, 1);
            bytes = EncodeAnsiOrUtf8(text.mid(start, count));
        }
        parts.append(bytes);
        start += count;
    }
    return parts;
}

namespace native {

// The last byte is left out of the search, so a text without its terminator passes too, as does
// data of one byte or none. "A" 0 passes, "A" 0 "B" 0 fails, and 0 0 passes as the part for
// U+0000.
bool IsWellFormedText(QByteArrayView data)
{
    const qsizetype n = data.size();
    const void* zero = n > 1 ? std::memchr(data.data(), 0, size_t(n - 1)) : nullptr;
    if (!zero)
        return true;
    // A part of the one character U+0000: its zero and the terminator.
    return n == 2 && data[1] == '\0';
}

// The same tag can be judged differently by section: a tag without a case of its own passes in the
// header, but in a person or record it must have the form of a text if it lies within 101 to 219.
bool IsWellFormedItem(quint8 tag, QByteArrayView data, bool header)
{
    // Numbers are read by their item's length, and a longer item than the
    // number needs is read in step: only a shorter one cannot be the number.
    const qsizetype n = data.size();
    if (header) {
        switch (tag) {
        case kChecksum: return n == 4;
        case kPersonCount:
        case kStartPerson:
        case kColourPerson:
        case kStartMode:
        case kCodePage: return n >= 2;
        case kDateSeparator:
        case kWriteProtect:
        case kSurnameMode: return n >= 1;
        case kCopyright:
        case kProgram:
        case kSubmitter:
        case kDateFormat:
        case kOriginIds:
        case kOriginNames:
        case kOriginVersions:
        case kHeaderNote:
        case kPhone:
        case kEmail:
        case kContinuation: return IsWellFormedText(data);
        default: return true;
        }
    }
    // A node's own items (level, field number, media form) have no room to
    // spare: one that is longer swallowed the items after it.
    switch (tag) {
    case kLevel:
    case kField: return n == 1;
    case kMediaValue: return n == 2;
    case kWatchList: return n >= 1;
    case kSex:
    case kFather:
    case kMother:
    case kSibling:
    case kPartner:
    case kChild: return n >= 2;
    default: return !IsItemTag(tag) || IsWellFormedText(data);
    }
}

// Bytes must be passed in file order and without gaps, but the blocks may be cut anywhere, even
// inside the checksum. A call on 100 bytes at position 0 with offset 8 runs over 8 bytes, 4 zeros
// and 88 bytes.
quint32 ContinueNativeChecksum(quint32 crc, QByteArrayView bytes, qint64 position, qint64 checksumOffset)
{
    const char* p = bytes.data();
    qint64 n = bytes.size();
    // The checksum's own bytes count as zeros.
    static const char zeros[4] = {};
    if (checksumOffset + 4 > position && checksumOffset < position + n) {
        const qint64 before = std::max<qint64>(0, checksumOffset - position);
        crc = CrcOf(crc, p, before);
        // before and end bound the part of the checksum that lies in this block. A block of 50
        // bytes at position 10 with offset 8 holds its last two bytes: before is 0, end is 2, and
        // two zeros stand in for them.
        const qint64 end = std::min(n, checksumOffset + 4 - position);
        crc = CrcOf(crc, zeros, end - before);
        p += end;
        n -= end;
    }
    return CrcOf(crc, p, n);
}

std::optional<quint32> NativeFileChecksum(const QString& path, qint64 checksumOffset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 kChunk = qint64(1) << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    quint32 crc = 0;
    qint64 position = 0;
    for (;;) {
        // A read may bring less than a whole chunk; position moves on by what really came, so the
        // checksum's bytes are still found. An empty file gives 0, not nullopt.
        const qint64 got = file.read(buffer.data(), kChunk);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        crc = ContinueNativeChecksum(crc, QByteArrayView(buffer.constData(), got), position, checksumOffset);
        position += got;
    }
    return crc;
}

}  // namespace native

// ---------------------------------------------------------------- output

TNativeOutput::TNativeOutput(QIODevice* device)
    : m_device(device), m_buffer(device ? kNativeBufferSize : 0, Qt::Uninitialized)
{
}

// The last buffered bytes go out here, so the device must outlive this object. The result is lost
// at this point: whoever needs to know of a write error, or needs the final Checksum, calls Flush
// before.
TNativeOutput::~TNativeOutput() { Flush(); }

// Room for size more bytes (at most one item); flushes first when needed.
char* TNativeOutput::Reserve(qsizetype size)
{
    // The size of m_buffer is its capacity and m_used the filled part. The returned pointer holds
    // until the next call, which may move the buffer. Callers check m_failed first.
    if (m_used + size > m_buffer.size()) {
        // Doubling keeps the number of copies low over many small items: at 4096 bytes with 4090
        // used, an item of 10 bytes grows the buffer to 8192.
        if (!m_device) {
            // Memory output grows; the bytes already there stay.
            m_buffer.resize(std::max(m_used + size, std::max<qsizetype>(m_buffer.size() * 2, 4096)));
        } else {
            // Flush leaves m_used at 0 even when the write fails, so the buffer then needs room
            // for this one piece alone.
            Flush();
            if (size > m_buffer.size())
                m_buffer.resize(size);
        }
    }
    char* p = m_buffer.data() + m_used;
    m_used += size;
    return p;
}

void TNativeOutput::PutByte(quint8 b)
{
    if (!m_failed)
        *Reserve(1) = char(b);
}

void TNativeOutput::PutBytes(const char* data, qsizetype size)
{
    if (m_failed || size <= 0)
        return;
    std::memcpy(Reserve(size), data, size_t(size));
}

void TNativeOutput::PutItem(quint8 tag, const char* data, qsizetype size)
{
    if (m_failed)
        return;
    // The length field has 16 bits. Cutting the data or the length would throw every later item
    // out of step, so the whole output counts as failed instead.
    if (size < 0 || size > 0xFFFF) {
        m_failed = true;  // would not fit the length; never written
        return;
    }
    // Header and data are reserved together, so an item is not split between two flushes. A size
    // of 300 (0x012C) is stored as the bytes 2C 01.
    char* p = Reserve(3 + size);
    p[0] = char(tag);
    p[1] = char(size & 0xFF);
    p[2] = char((size >> 8) & 0xFF);
    if (size > 0)
        std::memcpy(p + 3, data, size_t(size));
}

void TNativeOutput::PutTextItem(quint8 tag, const QString& text)
{
    if (m_failed)
        return;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // A length below kMaxPartBytes leaves room for the terminator within 16 bits. The scan stops
    // at the first unit that is not plain ASCII; U+0000 also takes the slower way below.
    bool ascii = n < native::kMaxPartBytes;
    for (qsizetype i = 0; ascii && i < n; ++i)
        ascii = units[i] < 0x80 && units[i] != 0;
    if (ascii) {
        // Pure ASCII is the same in every code page and in UTF-8.
        const qsizetype size = n + 1;
        char* p = Reserve(3 + size);
        p[0] = char(tag);
        p[1] = char(size & 0xFF);
        p[2] = char((size >> 8) & 0xFF);
        for (qsizetype i = 0; i < n; ++i)
            p[3 + i] = char(units[i]);
        p[3 + n] = '\0';
        return;
    }
    const QByteArray bytes = EncodeAnsiOrUtf8(text);
    const qsizetype size = bytes.size() + 1;
    if (size > 0xFFFF) {
        m_failed = true;
        return;
    }
    char* p = Reserve(3 + size);
    p[0] = char(tag);
    p[1] = char(size & 0xFF);
    p[2] = char((size >> 8) & 0xFF);
    std::memcpy(p + 3, bytes.constData(), size_t(bytes.size()));
    p[3 + bytes.size()] = '\0';
}

// The failure flag stays as it is, so a failed output may hand over a partial result; check Failed
// before using the bytes.
QByteArray TNativeOutput::TakeBytes()
{
    QByteArray bytes = std::move(m_buffer);
    bytes.truncate(m_used);
    m_buffer = QByteArray();
    m_used = 0;
    return bytes;
}

void TNativeOutput::PutBlock(const QByteArray& bytes)
{
    if (m_failed || bytes.isEmpty())
        return;
    // With the 1 MiB buffer, blocks below 256 KiB are copied into it, which spares the device
    // small writes. Memory output takes this way for any size.
    if (!m_device || bytes.size() < m_buffer.size() / 4) {
        PutBytes(bytes.constData(), bytes.size());
        return;
    }
    // A large block goes to the device as it is, after the buffered bytes.
    if (!Flush())
        return;
    // This block bypasses the buffer, so the checksum must be continued here, after Flush has
    // counted the earlier bytes: a CRC depends on their order.
    m_checksum = CrcOf(m_checksum, bytes.constData(), bytes.size());
    if (m_device->write(bytes.constData(), bytes.size()) != bytes.size())
        m_failed = true;
}

bool TNativeOutput::Flush()
{
    if (m_failed)
        return false;
    if (!m_device)
        return true;  // memory output: the bytes wait for TakeBytes
    if (m_used > 0) {
        // Bytes enter the checksum as they leave the buffer, so Checksum lags behind the Put calls
        // until a flush.
        m_checksum = CrcOf(m_checksum, m_buffer.constData(), m_used);
        if (m_device->write(m_buffer.constData(), m_used) != m_used)
            m_failed = true;
        m_used = 0;
    }
    return !m_failed;
}

void WriteNativeTextField(TNativeOutput& out, quint8 tag, const QString& text, bool writeEmpty)
{
    if (out.Failed())
        return;
    if (text.isEmpty()) {
        if (writeEmpty)
            out.PutItem(tag, nullptr, 0);
        return;
    }
    // The common short text goes out without building a part list.
    if (text.size() <= native::kMaxTextUnits / 3 && !text.contains(QChar(0))) {
        out.PutTextItem(tag, text);
        return;
    }
    bool first = true;
    for (QByteArray& part : SplitNativeText(text)) {
        // A part of 65534 bytes becomes 65535 with its zero, the largest length an item can state.
        // A U+0000 part becomes two zero bytes, the form IsWellFormedText accepts.
        part.append('\0');
        out.PutItem(first ? tag : quint8(native::kContinuation), part);
        first = false;
    }
}

void WriteNativeSummaryField(TNativeOutput& out, quint8 tag, const QString& text, bool writeEmpty)
{
    if (text.size() <= native::kMaxTextUnits / 3 && !text.contains(QChar(0))) {
        WriteNativeTextField(out, tag, text, writeEmpty);
        return;
    }
    if (out.Failed())
        return;
    // An empty text has left through the branch above, so the list holds at least one part.
    QByteArray first = SplitNativeText(text).front();
    first.append('\0');
    out.PutItem(tag, first);
}

void WriteNativeByteTextField(TNativeOutput& out, quint8 tag, const QByteArray& given)
{
    // The short texts of the header hold no zero byte: it would read as
    // damage.
    QByteArray bytes = given;
    bytes.removeIf([](char c) { return c == '\0'; });
    if (bytes.isEmpty()) {
        out.PutItem(tag, nullptr, 0);
        return;
    }
    // Pieces are cut by byte count, without regard to characters, and repeat the same tag instead
    // of kContinuation: 70000 bytes give items of 65534 and 4466 bytes before their zeros.
    for (qsizetype start = 0; start < bytes.size(); start += native::kMaxPartBytes) {
        QByteArray piece = bytes.mid(start, native::kMaxPartBytes);
        piece.append('\0');
        out.PutItem(tag, piece);
    }
}

void WriteNativeWordField(TNativeOutput& out, quint8 tag, quint16 value)
{
    const char data[2] = {char(value & 0xFF), char(value >> 8)};
    out.PutItem(tag, data, 2);
}

void WriteNativeByteField(TNativeOutput& out, quint8 tag, quint8 value)
{
    const char data[1] = {char(value)};
    out.PutItem(tag, data, 1);
}

void WriteNativeNumberField(TNativeOutput& out, quint8 tag, qint64 value)
{
    // A negative value keeps its low bits: -1 is stored as FF FF FF FF, or as FF FF in the short
    // form. LargeFile must be set before numbers are written, since 70000 in the short form would
    // be stored as 4464.
    const quint32 v = quint32(value);
    if (out.LargeFile) {
        const char data[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        out.PutItem(tag, data, 4);
    } else {
        WriteNativeWordField(out, tag, quint16(v & 0xFFFF));
    }
}

void WriteNativePersonRef(TNativeOutput& out, quint8 tag, const TPerson* person, bool writeNull)
{
    if (!person && !writeNull)
        return;
    // Index is written as it stands, so persons must have their final numbers before any reference
    // to them goes out.
    WriteNativeNumberField(out, tag, person ? qint64(person->Index) : -1);
}

// ---------------------------------------------------------------- input

int TNativeInput::ReadByte() { return m_file.GetByte(); }

// On failure value is untouched, though the first byte may already be consumed.
bool TNativeInput::ReadWord(quint16& value)
{
    const int lo = m_file.GetByte();
    if (lo < 0)
        return false;
    const int hi = m_file.GetByte();
    if (hi < 0)
        return false;
    value = quint16(lo | (hi << 8));
    return true;
}

bool TNativeInput::ItemInBuffer(quint8& tag, QByteArrayView& data)
{
    const char* p = nullptr;
    const qint64 buffered = m_file.Buffered(p);
    // The end byte is left in place, so that ReadItemByBytes consumes it and reports the end of
    // the section.
    if (buffered < 3 || quint8(p[0]) == native::kSectionEnd)
        return false;
    const qint64 length = quint8(p[1]) | (qint64(quint8(p[2])) << 8);
    if (3 + length > buffered)
        return false;
    tag = quint8(p[0]);
    data = QByteArrayView(p + 3, qsizetype(length));
    m_file.Skip(3 + length);
    return true;
}

bool TNativeInput::ReadItem(quint8& tag, QByteArray& data)
{
    // An item that lies whole in the buffer is taken from there in one go.
    QByteArrayView whole;
    if (ItemInBuffer(tag, whole)) {
        data.resize(whole.size());
        if (!whole.isEmpty())
            std::memcpy(data.data(), whole.data(), size_t(whole.size()));
        return true;
    }
    return ReadItemByBytes(tag, data);
}

// The end byte is consumed, so after false the next read starts behind the section. At the end
// byte or the end of the file tag keeps its old value and data is empty; in a file cut short
// inside the data, data holds the bytes that came.
bool TNativeInput::ReadItemByBytes(quint8& tag, QByteArray& data)
{
    data.resize(0);
    const int b = m_file.GetByte();
    if (b < 0 || b == native::kSectionEnd)
        return false;
    tag = quint8(b);
    quint16 length = 0;
    if (!ReadWord(length)) {
        m_truncated = true;
        return false;
    }
    // The caller's buffer is reused from item to item.
    data.resize(length);
    const qint64 got = m_file.Read(data.data(), length);
    if (got < length) {
        data.resize(qsizetype(got));
        m_truncated = true;
        return false;
    }
    return true;
}

bool TNativeInput::ReadItem(quint8& tag, QByteArrayView& data, QByteArray& spare)
{
    if (ItemInBuffer(tag, data))
        return true;
    // data now refers to spare, so spare must stay alive and unchanged while data is in use.
    const bool read = ReadItemByBytes(tag, spare);
    data = QByteArrayView(spare);
    return read;
}

bool TNativeInput::Seek(qint64 position)
{
    // A short way ahead is passed over in the buffer.
    const qint64 ahead = position - m_file.Position();
    // Reading into no target just discards the bytes. If the file ends on the way the result is
    // false, and Truncated is not set.
    if (ahead >= 0 && ahead <= 4096)
        return m_file.Read(nullptr, ahead) == ahead;
    return m_file.Seek(position);
}

bool TNativeInput::SkipItem()
{
    const int b = m_file.GetByte();
    if (b < 0 || b == native::kSectionEnd)
        return false;
    quint16 length = 0;
    if (!ReadWord(length) || m_file.Read(nullptr, length) < length) {
        m_truncated = true;
        return false;
    }
    return true;
}

// Each round walks the buffered items by their lengths, then lets SkipItem take the one that does
// not lie there whole. Every round that goes on passes at least one item, so the loop ends.
void TNativeInput::SkipSection()
{
    for (;;) {
        // The items that lie whole in the buffer are passed over in place.
        const char* p = nullptr;
        const qint64 n = m_file.Buffered(p);
        qint64 i = 0;
        // Three bytes must be at hand for a tag and a length. An end byte among the last two
        // buffered bytes is therefore left to SkipItem, which returns false after consuming it.
        while (i + 3 <= n) {
            if (quint8(p[i]) == native::kSectionEnd) {
                m_file.Skip(i + 1);
                return;
            }
            const qint64 length = quint8(p[i + 1]) | (qint64(quint8(p[i + 2])) << 8);
            if (i + 3 + length > n)
                break;
            i += 3 + length;
        }
        m_file.Skip(i);
        // One item across the end of the buffer, the end byte or the end of the file.
        if (!SkipItem())
            return;
    }
}

qint64 TNativeInput::Buffered(const char*& data) { return m_file.Buffered(data); }

bool TNativeInput::AtEnd() { return m_file.AtEnd(); }

qint64 TNativeInput::Position() const { return m_file.Position(); }

qint64 TNativeInput::Size() const { return m_file.Size(); }

// The value is not sign-extended: a missing person written as -1 comes back as 65535 from two
// bytes but as 4294967295 from four. No data gives 0.
quint32 NativeNumber(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    if (data.size() == 2)
        return quint32(p[0] | (p[1] << 8));
    quint32 v = 0;
    for (qsizetype i = 0; i < qMin<qsizetype>(4, data.size()); ++i)
        v |= quint32(p[i]) << (8 * i);
    return v;
}

bool HoldsSectionStart(QByteArrayView data)
{
    // The end byte, a person's or record's section code, and the level
    // item of its record line: [1] [3|4] [191 1 0] [0].
    const char* p = data.data();
    const qsizetype n = data.size();
    // The pattern reaches two bytes before the level tag and three after it, so the search starts
    // at 2 and stops short of the last three bytes. The shortest data that can match has six
    // bytes: 1 3 191 1 0 0.
    for (qsizetype from = 2; from + 3 < n;) {
        const void* hit = std::memchr(p + from, native::kLevel, size_t(n - 3 - from));
        if (!hit)
            return false;
        const qsizetype i = static_cast<const char*>(hit) - p;
        if (p[i - 2] == native::kSectionEnd && (p[i - 1] == native::kSectionPerson || p[i - 1] == native::kSectionRecord) &&
            p[i + 1] == 1 && p[i + 2] == 0 && p[i + 3] == 0)
            return true;
        from = i + 1;
    }
    return false;
}

quint8 NativeByte(QByteArrayView data) { return data.isEmpty() ? 0 : quint8(data.front()); }

// A single byte is taken as the whole value. Of longer data the first two bytes count, so a
// four-byte 70000 gives 4464 here; NativeNumber reads it in full.
quint16 NativeWord(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    if (data.size() >= 2)
        return quint16(p[0] | (p[1] << 8));
    return data.isEmpty() ? 0 : p[0];
}

QString DecodeNativeText(QByteArrayView data, int codePage)
{
    // Just one zero is dropped, so the two zero bytes of a U+0000 part decode to that one
    // character again.
    qsizetype n = data.size();
    if (n > 0 && data.back() == '\0')
        --n;
    if (n <= 0)
        return {};
    const char* p = data.data();
    if (!HasHighByte(p, n))
        return QString::fromLatin1(p, n);
    // The decoders only read the bytes: no copy of them.
    const QByteArray bytes = QByteArray::fromRawData(p, n);
    // UTF-8 is tried before the code page because an item carries no mark of its encoding. A code
    // page that is not known falls back to the system's.
    if (IsUtf8WithNonAscii(bytes))
        return QString::fromUtf8(p, n);
    if (codePage == AnsiCodePage() || !IsKnownCodePage(codePage))
        return FromAnsiBytes(bytes);
    return DecodeCodePage(bytes, codePage);
}

// Cutting at the first zero means that a U+0000 part gives an empty text here, unlike in
// DecodeNativeText.
QString DecodeNativePlainText(const QByteArray& data)
{
    const qsizetype zero = data.indexOf('\0');
    return DecodeAnsiOrUtf8(zero >= 0 ? data.left(zero) : data);
}

// No test for UTF-8 is made, so bytes above 127 are read as ANSI characters even where they would
// form valid UTF-8.
QString DecodeNativeAnsiText(const QByteArray& data)
{
    const qsizetype zero = data.indexOf('\0');
    return FromAnsiBytes(zero >= 0 ? data.left(zero) : data);
}

}  // namespace wzk
