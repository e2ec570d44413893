#pragma once
// A buffered reader of bytes with one step of look-ahead, and the line and
// record readers of the GEDCOM and CSV readers on top of it.  The readers
// work inside the buffer; the device is asked for 64 KiB at a time.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace wzk {

class ByteFile {
public:
    ByteFile() = default;
    explicit ByteFile(const QString& fileName) { Open(fileName); }
    // Reads from a device the caller keeps open (a file or a QBuffer).
    explicit ByteFile(QIODevice* device);
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    bool Open(const QString& fileName);
    void Close();
    bool IsOpen() const { return m_device != nullptr; }

    // True when no byte is left.
    bool AtEnd();
    // The next byte (0..255), or -1 at the end.
    int GetByte()
    {
        if (m_pos < m_len)
            return static_cast<unsigned char>(m_buf[m_pos++]);
        return Refill() ? static_cast<unsigned char>(m_buf[m_pos++]) : -1;
    }
    // Puts the last bytes read back (up to four).
    void UngetByte() { UngetBytes(1); }
    void UngetBytes(int count);
    int PeekByte();

    qint64 Position() const { return m_bufStart + m_pos; }
    // The bytes waiting in the buffer (refilled when none are; 0 at the
    // end), for readers that pass over runs in place; Skip then passes over
    // n of them.
    qint64 Buffered(const char*& data)
    {
        if (m_pos >= m_len && !Refill())
            return 0;
        data = m_buf + m_pos;
        return m_len - m_pos;
    }
    void Skip(qint64 n) { m_pos += n; }
    // Copies (or passes over, to == nullptr) up to count bytes; returns how
    // many there were.
    qint64 Read(char* to, qint64 count);
    bool Seek(qint64 position);
    qint64 Size() const;

    // Appends bytes up to (not including) the first byte for which stop() is
    // true or until max bytes were taken; returns the stop byte (left unread)
    // or -1 at the end or when max was reached.  Used by the readers to copy
    // whole runs out of the buffer.
    template <typename Stop>
    int ReadUntil(QByteArray& out, qint64 max, Stop stop)
    {
        for (;;) {
            if (m_pos >= m_len && !Refill())
                return -1;
            const qint64 begin = m_pos;
            while (m_pos < m_len) {
                if (max >= 0 && qint64(out.size()) + (m_pos - begin) >= max) {
                    out.append(m_buf + begin, m_pos - begin);
                    return -1;
                }
                const unsigned char b = static_cast<unsigned char>(m_buf[m_pos]);
                if (stop(b)) {
                    out.append(m_buf + begin, m_pos - begin);
                    return b;
                }
                ++m_pos;
            }
            out.append(m_buf + begin, m_pos - begin);
        }
    }

private:
    bool Refill();

    static constexpr qint64 kBufferSize = 64 * 1024;
    static constexpr qint64 kKeep = 4;  // bytes kept before the buffer for putting back
    std::unique_ptr<QIODevice> m_owned;
    QIODevice* m_device = nullptr;
    char* m_buf = nullptr;
    qint64 m_len = 0;       // valid bytes in the buffer
    qint64 m_pos = 0;       // next byte in the buffer
    qint64 m_bufStart = 0;  // file position of m_buf[0]
    bool m_eof = false;
};

// One line without its line end; LF, CR, CR LF and LF CR each end one line.
// limit: the most bytes taken (the rest follows with the next call); -1 no
// limit; 0 reads nothing.
QByteArray ReadByteLine(ByteFile& file, int limit);
QByteArray ReadLongByteLine(ByteFile& file);  // limit 19999

// One CSV record: line ends inside double quotes stay in the record, a line
// end outside them ends it.  The result always ends with one zero unit in
// place of the line end (also for a record at the end of the file).
QByteArray ReadCsvRecordBytes(ByteFile& file);
// The same for a UTF-16 little-endian file (byte-order mark already skipped).
QString ReadCsvRecordWide(ByteFile& file);

}  // namespace wzk
