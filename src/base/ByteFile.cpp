/*
 * Reads bytes through a buffer and builds lines and CSV records from them. Readers take bytes
 * between m_pos and m_len; when these meet, Refill fetches the next block and carries the last few
 * bytes over for putting back. The line and record readers copy whole runs with ReadUntil, then
 * handle the stop byte themselves.
 */
#include "base/ByteFile.h"

#include <QFile>

#include <cstring>

namespace wzk {

ByteFile::ByteFile(QIODevice* device)
{
    m_device = device;
    m_buf = new char[kKeep + kBufferSize];
    // A device may be handed over in mid-stream; starting at its position keeps Position() right.
    // m_owned stays empty, so Close leaves this device open.
    m_bufStart = device ? device->pos() : 0;
}

ByteFile::~ByteFile() { Close(); }

bool ByteFile::Open(const QString& fileName)
{
    Close();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    m_owned = std::move(file);
    m_device = m_owned.get();
    m_buf = new char[kKeep + kBufferSize];
    return true;
}

void ByteFile::Close()
{
    m_owned.reset();
    m_device = nullptr;
    delete[] m_buf;
    m_buf = nullptr;
    m_len = m_pos = m_bufStart = 0;
    m_eof = false;
}

// Expects every buffered byte to be consumed. Second fill of a long file: m_len is 65536, 4 bytes
// move to the front, m_bufStart becomes 65532 and m_pos 4, so Position() is still 65536.
bool ByteFile::Refill()
{
    if (!m_device || m_eof)
        return false;
    // Keep the last bytes so that a reader can put them back.
    const qint64 keep = qMin(kKeep, m_len);
    if (keep > 0)
        std::memmove(m_buf, m_buf + m_len - keep, size_t(keep));
    m_bufStart += m_len - keep;
    const qint64 got = m_device->read(m_buf + keep, kBufferSize);
    // A read error counts as the end of the data too.
    if (got <= 0) {
        m_eof = true;
        // Leave the kept bytes in place so that UngetBytes still works.
        m_len = keep;
        m_pos = keep;
        return false;
    }
    m_len = keep + got;
    m_pos = keep;
    return true;
}

qint64 ByteFile::Read(char* to, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        if (m_pos >= m_len && !Refill())
            break;
        const qint64 n = qMin(count - done, m_len - m_pos);
        if (to)
            std::memcpy(to + done, m_buf + m_pos, size_t(n));
        m_pos += n;
        done += n;
    }
    return done;
}

bool ByteFile::AtEnd()
{
    if (m_pos < m_len)
        return false;
    return !Refill();
}

void ByteFile::UngetBytes(int count)
{
    // Stops at the buffer's start, so right after Seek there is nothing to put back.
    m_pos = qMax<qint64>(0, m_pos - count);
}

int ByteFile::PeekByte()
{
    const int b = GetByte();
    // At the end nothing was taken, so putting back would expose the last real byte again.
    if (b >= 0)
        UngetByte();
    return b;
}

bool ByteFile::Seek(qint64 position)
{
    if (!m_device || !m_device->seek(position))
        return false;
    m_bufStart = position;
    m_len = m_pos = 0;
    // Without this, a reader that had reached the end could not read on after seeking back.
    m_eof = false;
    return true;
}

qint64 ByteFile::Size() const { return m_device ? m_device->size() : 0; }

QByteArray ReadByteLine(ByteFile& file, int limit)
{
    QByteArray line;
    if (limit == 0)
        return line;
    const int stop = file.ReadUntil(line, limit < 0 ? -1 : limit,
                                    [](unsigned char b) { return b == '\n' || b == '\r'; });
    // An empty result can be a blank line or the end of the file; AtEnd tells them apart.
    if (stop < 0)
        return line;  // end of file or limit reached
    file.GetByte();
    const int next = file.GetByte();
    // A second end byte is swallowed only if it differs from the first: CR LF is one end, LF LF
    // two.
    if (next >= 0 && !((stop == '\n' && next == '\r') || (stop == '\r' && next == '\n')))
        file.UngetByte();
    return line;
}

QByteArray ReadLongByteLine(ByteFile& file) { return ReadByteLine(file, 19999); }

QByteArray ReadCsvRecordBytes(ByteFile& file)
{
    QByteArray record;
    if (file.AtEnd())
        return QByteArray(1, '\0');
    bool inQuotes = false;
    for (;;) {
        const int stop = file.ReadUntil(record, -1, [](unsigned char b) {
            return b == '"' || b == '\n' || b == '\r';
        });
        if (stop < 0)
            break;  // the end of the file ends the record and any quotes
        file.GetByte();
        if (stop == '"') {
            // A doubled quote toggles twice and so leaves the state as it was.
            inQuotes = !inQuotes;
            record.append('"');
            continue;
        }
        if (inQuotes) {
            record.append(char(stop));
            continue;
        }
        const int next = file.GetByte();
        if (next >= 0 && !((stop == '\n' && next == '\r') || (stop == '\r' && next == '\n')))
            file.UngetByte();
        break;
    }
    record.append('\0');
    return record;
}

QString ReadCsvRecordWide(ByteFile& file)
{
    QString record;
    if (file.AtEnd())
        return QString(QChar(0));
    auto readUnit = [&file]() -> int {
        const int lo = file.GetByte();
        if (lo < 0)
            return -1;
        const int hi = file.GetByte();
        if (hi < 0)
            return -1;  // a lone last byte is no character
        return lo | (hi << 8);
    };
    bool inQuotes = false;
    for (;;) {
        const int unit = readUnit();
        if (unit < 0)
            break;
        if (unit == '"') {
            inQuotes = !inQuotes;
        } else if ((unit == '\n' || unit == '\r') && !inQuotes) {
            const int next = readUnit();
            // The unit read ahead is two bytes, so both go back, within the four that Refill
            // keeps.
            if (next >= 0 && !((unit == '\n' && next == '\r') || (unit == '\r' && next == '\n')))
                file.UngetBytes(2);
            break;
        }
        record.append(QChar(char16_t(unit)));
    }
    record.append(QChar(0));
    return record;
}

}  // namespace wzk
