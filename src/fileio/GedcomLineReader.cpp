#include "fileio/GedcomLineReader.h"

#include "base/Encoding.h"
#include "core/CoreGlobals.h"
#include "fileio/CharSets.h"
#include "fileio/NativeFormat.h"

#include <QFile>

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wzk {

namespace {

template <typename CharT>
inline bool IsBlankOrTab(CharT c) { return c == CharT(' ') || c == CharT('\t'); }

// CONC or CONT, by its letters: tags are compared often, and a shared text
// may have been made before the tag table was last cleared.
inline bool IsContinuationTag(const QString& tag)
{
    if (tag.size() != 4)
        return false;
    const QChar* t = tag.constData();
    return t[0] == u'C' && t[1] == u'O' && t[2] == u'N' && (t[3] == u'C' || t[3] == u'T');
}

inline bool IsConcTag(const QString& tag) { return IsContinuationTag(tag) && tag.at(3) == u'C'; }

// Whether the text after a line's level starts with the token CONC or CONT
// (letter case ignored).
template <typename CharT>
bool IsContinuationToken(const CharT* s, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && IsBlankOrTab(s[i]))
        ++i;
    if (n - i < 4 || (n - i > 4 && !IsBlankOrTab(s[i + 4])))
        return false;
    auto upper = [&](qsizetype k) { return char16_t(s[i + k] >= CharT('a') && s[i + k] <= CharT('z') ? s[i + k] - 32 : s[i + k]); };
    return upper(0) == u'C' && upper(1) == u'O' && upper(2) == u'N' && (upper(3) == u'C' || upper(3) == u'T');
}

inline QString MakeText(const unsigned char* p, qsizetype n)
{
    return n > 0 ? QString::fromLatin1(reinterpret_cast<const char*>(p), n) : QString();
}

inline QString MakeText(const char16_t* p, qsizetype n)
{
    return n > 0 ? QString(reinterpret_cast<const QChar*>(p), n) : QString();
}

// Lines of one tag share its text; the same text is not assigned again.
inline void AssignTag(QString& target, const QString& tag)
{
    if (target.constData() != tag.constData())
        target = tag;
}

inline bool HasAt(const unsigned char* p, qsizetype n) { return n > 0 && std::memchr(p, '@', size_t(n)); }

inline bool HasAt(const char16_t* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] == u'@')
            return true;
    return false;
}

inline bool StartsLikeTag(unsigned char c) { return c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool StartsLikeTag(char16_t c) { return c == u'@' || c == u'_' || QChar(c).isLetter(); }

// True when the ANSI code page is 1252 and the bytes hold one of its
// umlauts or the sharp s: a "DOS" file that was really written in ANSI.
bool HasAnsiUmlautBytes(const unsigned char* p, qsizetype n)
{
    if (AnsiCodePage() != 1252)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        switch (p[i]) {
        case 0xE4: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC: case 0xDF:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Where the value of a CONC line begins (after its one delimiter), or -1
// when the line is no CONC line.  *delimiter tells whether the line has one.
qsizetype ConcValueStart(const unsigned char* p, qsizetype n, bool* delimiter)
{
    qsizetype i = 0;
    while (i < n && p[i] < 33)
        ++i;
    if (i + 1 >= n || p[i] < '0' || p[i] > '9' || (p[i + 1] != ' ' && p[i + 1] != '\t'))
        return -1;
    i += 2;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    if (i + 4 > n)
        return -1;
    for (int k = 0; k < 4; ++k)
        if ((p[i + k] & 0xDF) != "CONC"[k])
            return -1;
    i += 4;
    if (i == n) {
        *delimiter = false;
        return n;
    }
    if (p[i] != ' ' && p[i] != '\t')
        return -1;
    *delimiter = true;
    return i + 1;
}

}  // namespace

void UndoubleAts(QString& text)
{
    // QString::replace moves the rest of the text for each batch of matches,
    // which a value of millions of "@" turns quadratic.
    const qsizetype first = text.indexOf(u"@@");
    if (first < 0)
        return;
    QChar* d = text.data();
    qsizetype to = first;
    for (qsizetype i = first; i < text.size(); ++i) {
        d[to++] = d[i];
        if (d[i] == u'@' && i + 1 < text.size() && d[i + 1] == u'@')
            ++i;
    }
    text.truncate(to);
}

int ControlEscapeAt(QStringView text, qsizetype i)
{
    if (i + 5 >= text.size() || text[i] != u'@' || text[i + 1] != u'#' || text[i + 2] != u'X' || text[i + 5] != u'@')
        return -1;
    auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9' ? int(u - u'0') : u >= u'A' && u <= u'F' ? int(u - u'A') + 10 : -1;
    };
    const int high = hex(text[i + 3]), low = hex(text[i + 4]);
    if (high < 0 || low < 0)
        return -1;
    const int code = high * 16 + low;
    return IsEscapedControl(char16_t(code)) ? code : -1;
}

void UnescapeGedcomValue(QString& text)
{
    const qsizetype first = text.indexOf(u'@');
    if (first < 0)
        return;
    const qsizetype n = text.size();
    QChar* d = text.data();
    qsizetype to = first;
    for (qsizetype i = first; i < n; ++i) {
        if (d[i] == u'@') {
            if (i + 1 < n && d[i + 1] == u'@') {
                d[to++] = u'@';
                ++i;
                continue;
            }
            if (const int code = ControlEscapeAt(QStringView(d, n), i); code >= 0) {
                d[to++] = QChar(char16_t(code));
                i += 5;
                continue;
            }
        }
        d[to++] = d[i];
    }
    text.truncate(to);
}

QString KeepPathPrefix(QStringView path, int n)
{
    if (n <= 0)
        return {};
    qsizetype at = -1;
    for (int k = 0; k < n; ++k) {
        at = path.indexOf(u'.', at + 1);
        if (at < 0)
            return path.toString() + u'.';
    }
    return path.first(at + 1).toString();
}

// ---------------------------------------------------------------- source

GedcomReader::GedcomReader() = default;

GedcomReader::~GedcomReader() { Close(); }

void GedcomReader::OpenBytes(QByteArray bytes)
{
    Close();
    m_bytes = std::move(bytes);
    m_data = reinterpret_cast<const unsigned char*>(m_bytes.constData());
    m_size = m_bytes.size();
    m_total = m_size;
    m_open = true;
}

bool GedcomReader::OpenFile(const QString& fileName)
{
    Close();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    m_file = std::move(file);
    m_total = m_file->size();
    m_open = true;
    // Enough bytes at hand for the encoding detection.
    while (m_size < 8 && RefillBytes(0)) {
    }
    return true;
}

void GedcomReader::Close()
{
    m_file.reset();
    m_bytes.clear();
    m_unitBuffer.clear();
    m_data = nullptr;
    m_size = 0;
    m_pos = 0;
    m_windowStart = 0;
    m_total = 0;
    m_unitData = nullptr;
    m_unitCount = 0;
    m_unitPos = 0;
    m_unitsActive = false;
    m_open = false;
    m_carry.clear();
    m_rawBytes = nullptr;
    m_hasNext = false;
    m_pushBack = false;
}

bool GedcomReader::MoreBytesBeyondWindow() const { return m_file && m_windowStart + m_size < m_total; }

// Keeps the bytes from keepFrom on, moved to the front of the window, and
// reads the next block behind them.  False when nothing more was read.
bool GedcomReader::RefillBytes(qsizetype keepFrom)
{
    if (!m_file)
        return false;
    const qsizetype keep = m_size - keepFrom;
    if (m_bytes.size() < keep + m_blockSize)
        m_bytes.resize(keep + m_blockSize);
    char* buffer = m_bytes.data();
    if (keep > 0 && keepFrom > 0)
        std::memmove(buffer, buffer + keepFrom, size_t(keep));
    m_windowStart += keepFrom;
    m_pos -= keepFrom;
    m_data = reinterpret_cast<const unsigned char*>(buffer);
    m_size = keep;
    const qint64 got = m_file->read(buffer + keep, m_bytes.size() - keep);
    if (got <= 0) {
        m_total = m_windowStart + m_size;  // the file ended early
        return false;
    }
    m_size += got;
    return true;
}

bool GedcomReader::AtEndOfSource() const
{
    if (m_unitsActive)
        return m_unitPos >= m_unitCount && m_pos + 1 >= m_size && !MoreBytesBeyondWindow();
    return m_pos >= m_size && !MoreBytesBeyondWindow();
}

int GedcomReader::ReadSourceByte()
{
    if (m_unitsActive)
        SeekSource(TellSource());
    if (m_pos >= m_size && !RefillBytes(m_pos))
        return -1;
    return m_data[m_pos++];
}

qint64 GedcomReader::TellSource() const
{
    const qint64 bytes = m_windowStart + m_pos;
    return m_unitsActive ? bytes - 2 * (m_unitCount - m_unitPos) : bytes;
}

bool GedcomReader::SeekSource(qint64 offset, int origin)
{
    const qint64 base = origin == 1 ? TellSource() : origin == 2 ? m_total : 0;
    const qint64 target = base + offset;
    if (target < 0 || target > m_total)
        return false;
    m_unitsActive = false;
    m_unitData = nullptr;
    m_unitCount = 0;
    m_unitPos = 0;
    m_carry.clear();
    if (target >= m_windowStart && target <= m_windowStart + m_size) {
        m_pos = target - m_windowStart;
        return true;
    }
    if (!m_file || !m_file->seek(target))
        return false;
    m_windowStart = target;
    m_size = 0;
    m_pos = 0;
    RefillBytes(0);
    return true;
}

void GedcomReader::SetCharset(GedcomCharset charset)
{
    if (m_charset == GedcomCharset::Utf16 && charset != GedcomCharset::Utf16 && m_unitsActive)
        return;
    m_charset = charset;
}

void GedcomReader::SetSourceId(const QString& sourceId)
{
    m_sourceId = sourceId;
    m_proGen = sourceId == u"PRO-GEN";
}

// ---------------------------------------------------------------- physical lines

// Turns the bytes from the read position on into 16-bit units, a block at
// a time, keeping the units from keepFrom on.  Little-endian units of a
// source in memory are used where they lie.
bool GedcomReader::RefillUnits(qsizetype keepFrom)
{
    const bool first = !m_unitsActive;
    m_unitsActive = true;
    if (first) {
        m_unitPos = 0;
        m_unitCount = 0;
        const unsigned char* p = m_data + m_pos;
        if (!m_file && !m_bigEndian && (reinterpret_cast<quintptr>(p) & 1) == 0
            && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            m_unitCount = (m_size - m_pos) / 2;
            m_pos += 2 * m_unitCount;
            m_unitData = reinterpret_cast<const char16_t*>(p);
            return m_unitCount > 0;
        }
        keepFrom = 0;
    }
    if (m_unitData != m_unitBuffer.data())
        return false;  // the whole source was in view
    if (m_size - m_pos < 2)
        RefillBytes(m_pos);
    const qsizetype count = qMin((m_size - m_pos) / 2, qMax<qsizetype>(m_blockSize / 2, 1));
    if (count == 0)
        return false;
    const qsizetype keep = m_unitCount - keepFrom;
    if (keep > 0 && keepFrom > 0)
        std::memmove(m_unitBuffer.data(), m_unitBuffer.data() + keepFrom, size_t(keep) * sizeof(char16_t));
    if (qsizetype(m_unitBuffer.size()) < keep + count)
        m_unitBuffer.resize(size_t(keep + count));
    SwapInto(m_unitBuffer.data() + keep, m_data + m_pos, count);
    m_pos += 2 * count;
    m_unitData = m_unitBuffer.data();
    m_unitPos -= keepFrom;
    m_unitCount = keep + count;
    return true;
}

void GedcomReader::SwapInto(char16_t* out, const unsigned char* p, qsizetype count) const
{
    const int hi = m_bigEndian ? 0 : 1;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = char16_t((p[2 * i + hi] << 8) | p[2 * i + 1 - hi]);
}

bool GedcomReader::ReadPhysicalLine()
{
    if (m_charset == GedcomCharset::Utf16)
        return ReadPhysical16();
    return ReadPhysical8();
}

bool GedcomReader::ReadPhysical16()
{
    if (!m_unitsActive)
        RefillUnits(0);
    if (m_unitPos >= m_unitCount && !RefillUnits(m_unitPos))
        return false;
    auto isEnd = [](char16_t c) { return c == 0x0D || c == 0x0A || c == 0x0A00 || c == 0xFE0D; };
    qsizetype start = m_unitPos;
    qsizetype i = start;
    for (;;) {
        while (i < m_unitCount && !isEnd(m_unitData[i]))
            ++i;
        if (i < m_unitCount)
            break;
        const qsizetype done = i - start;
        if (!RefillUnits(start))
            break;
        start = 0;
        i = done;
    }
    const qsizetype length = i - start;
    if (i < m_unitCount) {
        const char16_t c = m_unitData[i++];
        if (i >= m_unitCount && RefillUnits(start)) {
            i -= start;
            start = 0;
        }
        if (c == 0xFE0D)
            ++i;  // a mark written after the line end
        else if (i < m_unitCount && ((c == 0x0D && m_unitData[i] == 0x0A) || (c == 0x0A && m_unitData[i] == 0x0D)))
            ++i;
    }
    m_line.resize(length);
    std::memcpy(static_cast<void*>(m_line.data()), m_unitData + start, size_t(length) * sizeof(char16_t));
    m_unitPos = i < m_unitCount ? i : m_unitCount;
    m_rawBytes = nullptr;
    return true;
}

// Whether the next line that is not blank is a CONC line.  Keeps the window
// holding that line; the current line (from *start on) moves with it.
bool GedcomReader::NextPhysicalIsConc(qsizetype* start)
{
    qsizetype i = m_pos;
    for (;;) {
        while (i < m_size && m_data[i] < 33)
            ++i;
        qsizetype q = i;
        while (q < m_size && m_data[q] != '\r' && m_data[q] != '\n')
            ++q;
        if ((i < m_size && q < m_size) || !MoreBytesBeyondWindow()) {
            bool delimiter = false;
            return ConcValueStart(m_data + i, q - i, &delimiter) >= 0;
        }
        const qint64 before = m_windowStart;
        RefillBytes(*start);
        const qsizetype shift = qsizetype(m_windowStart - before);
        i -= shift;
        *start -= shift;
    }
}

// The bytes at the end of a line that belong to a character continued on
// the next line: ANSEL marks (written before their letter), or the start of
// a UTF-8 sequence whose rest follows.
qsizetype GedcomReader::DanglingTail(const unsigned char* p, qsizetype n) const
{
    if (m_charset == GedcomCharset::Ansel) {
        qsizetype t = 0;
        while (t < n && IsAnselPrefixByte(p[n - 1 - t]))
            ++t;
        return t;
    }
    qsizetype cont = 0;
    while (cont < 3 && cont < n && (p[n - 1 - cont] & 0xC0) == 0x80)
        ++cont;
    if (cont == n)
        return 0;
    const unsigned char lead = p[n - 1 - cont];
    const qsizetype need = (lead >= 0xF0 && lead <= 0xF4) ? 4 : (lead >= 0xE0 && lead <= 0xEF) ? 3 : (lead >= 0xC2 && lead <= 0xDF) ? 2 : 0;
    return (need > cont + 1) ? cont + 1 : 0;
}

// The index of the first CR or LF from i on (or end); high collects the
// bytes' top bits.
inline qsizetype ScanLine(const unsigned char* data, qsizetype i, qsizetype end, unsigned& high)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned ends = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        const unsigned highs = unsigned(_mm_movemask_epi8(v));
        if (ends) {
            const int k = __builtin_ctz(ends);
            high |= highs & ((1u << k) - 1);
            return i + k;
        }
        high |= highs;
        i += 16;
    }
#endif
    while (i < end) {
        const unsigned char c = data[i];
        if (c == '\n' || c == '\r')
            return i;
        high |= c & 0x80;
        ++i;
    }
    return i;
}

bool GedcomReader::ReadPhysical8()
{
    if (m_pos >= m_size && !RefillBytes(m_pos))
        return false;
    qsizetype start = m_pos;
    qsizetype q = start;
    unsigned high = 0;
    // A refill moves the window: indices into it shift with it.
    auto refill = [&](qsizetype& a, qsizetype& b) {
        const qint64 before = m_windowStart;
        const bool more = RefillBytes(start);
        const qsizetype shift = qsizetype(m_windowStart - before);
        a -= shift;
        b -= shift;
        return more;
    };
    for (;;) {
        q = ScanLine(m_data, q, m_size, high);
        if (q < m_size || !refill(start, q))
            break;
    }
    qsizetype n = q - start;
    qsizetype next = q;
    if (q < m_size) {
        const unsigned char c = m_data[q];
        next = q + 1;
        if (next >= m_size)
            refill(start, next);
        if (next < m_size) {
            const unsigned char d = m_data[next];
            if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r'))
                ++next;
        }
    }
    m_pos = next;
    // A byte-order mark at the start of a line (two files joined): passed
    // over, whatever the file's set would make of its bytes.
    if (high) {
        qsizetype i = start;
        while (i < start + n && m_data[i] < 33)
            ++i;
        if (i + 3 <= start + n && m_data[i] == 0xEF && m_data[i + 1] == 0xBB && m_data[i + 2] == 0xBF) {
            n -= i + 3 - start;
            start = i + 3;
        }
    }

    bool scratch = false;
    bool carried = false;
    if (!m_carry.isEmpty()) {
        const unsigned char* p = m_data + start;
        bool visible = false;
        for (qsizetype i = 0; i < n && !visible; ++i)
            visible = p[i] >= 33;
        if (visible) {
            bool delimiter = true;
            qsizetype v = ConcValueStart(p, n, &delimiter);
            if (v < 0) {
                v = 0;
                delimiter = true;
            }
            // A value of marks only that goes on in CONC joins the held marks
            // in place: copying all of them on every line would be quadratic.
            if (m_charset == GedcomCharset::Ansel && DanglingTail(p + v, n - v) == n - v) {
                carried = NextPhysicalIsConc(&start);
                p = m_data + start;
                if (carried) {
                    m_carry.append(reinterpret_cast<const char*>(p) + v, n - v);
                    n = v;
                }
            }
            m_scratch.resize(0);
            m_scratch.append(reinterpret_cast<const char*>(p), v);
            if (!delimiter)
                m_scratch.append(' ');
            if (!carried) {
                m_scratch.append(m_carry);
                m_scratch.append(reinterpret_cast<const char*>(p) + v, n - v);
                m_carry.clear();
            }
            n = m_scratch.size();
            scratch = true;
            high = 0x80;
        }
    }
    if (!high) {
        // ASCII reads the same in every 8-bit set: parsed from the bytes.
        m_rawBytes = m_data + start;
        m_rawLength = n;
        return true;
    }
    if (!carried && (m_charset == GedcomCharset::Ansel || m_charset == GedcomCharset::Utf8)) {
        const unsigned char* p = scratch ? reinterpret_cast<const unsigned char*>(m_scratch.constData()) : m_data + start;
        const qsizetype tail = DanglingTail(p, n);
        if (tail > 0 && NextPhysicalIsConc(&start)) {
            p = scratch ? p : m_data + start;
            m_carry = QByteArray(reinterpret_cast<const char*>(p) + n - tail, tail);
            n -= tail;
        }
    }
    const unsigned char* p = scratch ? reinterpret_cast<const unsigned char*>(m_scratch.constData()) : m_data + start;
    Decode8(p, n);
    m_rawBytes = nullptr;
    return true;
}

void GedcomReader::Decode8(const unsigned char* p, qsizetype n)
{
    m_line.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(m_line.data());
    auto inCodePage = [&](int codePage) {
        if (const char16_t* table = SingleByteCodePageTable(codePage)) {
            for (qsizetype i = 0; i < n; ++i)
                out[i] = table[p[i]];
            return;
        }
        m_line = DecodeCodePage(QByteArray(reinterpret_cast<const char*>(p), n), codePage);
    };
    switch (m_charset) {
    case GedcomCharset::Utf8: {
        // Qt's decoder counts what is not UTF-8 (overlong forms, surrogates,
        // cut sequences); such a line is read in the ANSI code page.
        m_utf8.resetState();
        QChar* e = m_utf8.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(p, n));
        if (m_utf8.hasError())
            inCodePage(AnsiCodePage());
        else
            m_line.truncate(e - reinterpret_cast<QChar*>(out));
        break;
    }
    case GedcomCharset::Ansi:
        inCodePage(m_codePage > 0 && IsKnownCodePage(m_codePage) ? m_codePage : AnsiCodePage());
        break;
    case GedcomCharset::Dos:
        inCodePage(HasAnsiUmlautBytes(p, n) ? AnsiCodePage() : OemCodePage());
        break;
    case GedcomCharset::Ansel: {
        char16_t* e = AnselToUnicode(QByteArrayView(reinterpret_cast<const char*>(p), n), out);
        m_line.truncate(e - out);
        break;
    }
    case GedcomCharset::Macintosh:
        for (qsizetype i = 0; i < n; ++i)
            out[i] = MacByteToUnicode(p[i]);
        break;
    case GedcomCharset::Unknown:
    case GedcomCharset::Utf16:
        inCodePage(AnsiCodePage());
        break;
    }
}

// ---------------------------------------------------------------- logical lines

void GedcomReader::RememberAsPrevious(const GedcomLine& line)
{
    m_prevLevel = line.Level;
    m_prevContinuation = IsContinuationTag(line.Tag);
}

void GedcomReader::SetPath(GedcomLine& line)
{
    std::u16string& path = line.Path;  // holds the previous line's path
    qsizetype keep = 0;
    if (line.Level > 1) {
        // The first level - 1 components with their dot; the whole path and
        // a dot when it has fewer.
        const qsizetype size = qsizetype(path.size());
        int components = line.Level - 1;
        qsizetype i = 0;
        while (i < size) {
            if (path[size_t(i)] == u'.' && --components == 0)
                break;
            ++i;
        }
        if (i < size) {
            keep = i + 1;
        } else {
            path.push_back(u'.');
            keep = size + 1;
        }
    }
    const QString& tag = line.Tag;
    const qsizetype tagLength = tag.size();
    path.resize(size_t(keep + tagLength));
    std::memcpy(path.data() + keep, tag.constData(), size_t(tagLength) * sizeof(char16_t));
}

// The reader's own copy of a shared tag text: it stays where it is while the
// reader lives, so the tag table can point to it.  Not the interned text that
// nodes hold: while other threads store a file's lines, every line's tag
// assignment here would count references on memory they read.
const QString& GedcomReader::StoredTag(QStringView tag)
{
    const std::u16string key(tag.utf16(), size_t(tag.size()));
    auto it = m_tagStore.find(key);
    if (it == m_tagStore.end())
        it = m_tagStore.emplace(key, tag.toString()).first;
    return it->second;
}

template <typename CharT>
const QString& GedcomReader::TagFor(const CharT* s, qsizetype n)
{
    // Tags are short: up to eight ASCII letters make the key of a small
    // table in front of the shared tag texts.
    if (n <= 8) {
        quint64 packed = 0;
        unsigned any = 0;
        for (qsizetype i = 0; i < n; ++i) {
            unsigned c = s[i];
            any |= c;
            if (c - 'a' < 26u)
                c -= 32;
            else if (c == '.')
                c = '_';
            packed = (packed << 8) | (c & 0xFF);
        }
        if (any < 0x80) {
            const quint64 key = packed ^ (quint64(n) << 60);
            TagSlot& slot = m_tagCache[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kTagCacheBits)];
            if (slot.Key != key || !slot.Tag) {
                char16_t upper[8];
                for (qsizetype i = 0; i < n; ++i)
                    upper[i] = char16_t((packed >> (8 * (n - 1 - i))) & 0xFF);
                slot.Key = key;
                slot.Tag = &StoredTag(QStringView(upper, n));
            }
            return *slot.Tag;
        }
    }
    QString tag = MakeText(s, n);
    tag.replace(u'.', u'_');
    return StoredTag(tag.toUpper());
}

QString GedcomReader::RawLine() const
{
    if (m_rawBytes)
        return QString::fromLatin1(reinterpret_cast<const char*>(m_rawBytes), m_rawLength);
    return m_line;
}

void GedcomReader::FinishValue(GedcomLine& line, bool recordLine, bool hasAt)
{
    QString& value = line.Value;
    if (recordLine && !value.startsWith(u"NOTE ")) {
        qsizetype b = 0, e = value.size();
        while (b < e && IsBlankOrTab(value.at(b).unicode()))
            ++b;
        while (e > b && IsBlankOrTab(value.at(e - 1).unicode()))
            --e;
        if (b > 0 || e < value.size())
            value = value.mid(b, e - b);
    }
    line.Pointer = false;
    if (!hasAt)
        return;
    // An escape ("@#DJULIAN@", a control code) is no pointer either.
    line.Pointer = value.startsWith(u'@') && !value.startsWith(u"@@") && !value.startsWith(u"@#");
    if (!line.Pointer) {
        UnescapeGedcomValue(value);
        return;
    }
    qsizetype e = value.size();
    while (e > 0 && IsBlankOrTab(value.at(e - 1).unicode()))
        --e;
    if (e < value.size() && coretext::IsXref(QStringView(value).first(e)))
        value.truncate(e);
}

template <typename CharT>
bool GedcomReader::ParseText(const CharT* s, qsizetype n, GedcomLine& line)
{
    qsizetype i = 0;
    while (i < n && s[i] < 33)
        ++i;
    // A byte-order mark at the start of a line of 16-bit units (two files
    // joined) is passed over; 8-bit lines lose theirs before decoding.
    if constexpr (sizeof(CharT) > 1) {
        if (i < n && s[i] == CharT(0xFEFF)) {
            ++i;
            while (i < n && s[i] < 33)
                ++i;
        }
    }
    if (i == n || s[i] == CharT(';'))
        return false;

    bool recordLine = false;
    bool hasAt = false;
    // A level has up to three digits: a tree may be up to 99 deep, and the
    // CONT and CONC lines of its deepest lines stand one level further down.
    const auto isDigit = [&](qsizetype k) { return k < n && s[k] >= CharT('0') && s[k] <= CharT('9'); };
    qsizetype digits = 0;
    int level = 0;
    while (digits < 3 && isDigit(i + digits) && !(digits == 1 && level == 0)) {
        level = level * 10 + int(s[i + digits] - CharT('0'));
        ++digits;
    }
    if (digits == 0)
        level = -1;
    if (digits > 0 && i + digits + 1 < n && IsBlankOrTab(s[i + digits]) && level <= m_prevLevel + 1 &&
        (level <= native::kMaxLevel ||
         (level == native::kMaxLevel + 1 && IsContinuationToken(s + i + digits, n - i - digits)))) {
        line.Level = level;
        qsizetype j = i + digits + 1;
        while (j < n && IsBlankOrTab(s[j]))
            ++j;
        const qsizetype tokenStart = j;
        while (j < n && !IsBlankOrTab(s[j]))
            ++j;
        qsizetype tokenEnd = j;
        // An xref id with spaces in it stays one token.
        if (tokenEnd - tokenStart >= 2 && s[tokenStart] == CharT('@') && s[tokenStart + 1] != CharT('@') && s[tokenEnd - 1] != CharT('@')) {
            qsizetype k = tokenStart + 1;
            while (k < n && s[k] != CharT('@'))
                ++k;
            if (k < n) {
                j = k + 1;
                while (j < n && !IsBlankOrTab(s[j]))
                    ++j;
                tokenEnd = j;
            }
        }
        const qsizetype tokenLen = tokenEnd - tokenStart;
        const CharT* token = s + tokenStart;
        if (tokenLen > 0 && !StartsLikeTag(token[0])) {
            if (!m_countOnly && OnIgnoredLine)
                OnIgnoredLine(m_lineNumber, RawLine());
            return false;
        }
        qsizetype v = n;
        if (m_proGen && line.Level == 1 && tokenLen >= 4 && (token[0] | 0x20) == 'p' && (token[1] | 0x20) == 'r'
            && (token[2] | 0x20) == 'o' && (token[3] | 0x20) == 'p') {
            AssignTag(line.Tag, TagFor(token, 4));
            v = tokenStart + 4;
            while (v < n && s[v] == CharT(' '))
                ++v;
        } else {
            recordLine = tokenLen > 0 && token[0] == CharT('@');
            // A record's id that lost its opening "@" ("0 I6@ INDI"): a tag
            // never holds one.
            const bool idWithoutAt = line.Level == 0 && !recordLine && tokenLen > 1 && token[tokenLen - 1] == CharT('@');
            if (recordLine)
                line.Tag = MakeText(token, tokenLen);
            else if (idWithoutAt) {
                recordLine = true;
                line.Tag = u'@' + MakeText(token, tokenLen);
            } else
                AssignTag(line.Tag, TagFor(token, tokenLen));
            if (tokenEnd + 1 < n) {
                v = tokenEnd;
                if (IsContinuationTag(line.Tag))
                    ++v;
                else
                    while (v < n && IsBlankOrTab(s[v]))
                        ++v;
            }
        }
        line.Value = MakeText(s + v, n - v);
        hasAt = HasAt(s + v, n - v);
    } else {
        // No level, or a jump by more than one: the text continues the
        // line before it.
        line.Level = m_prevLevel + (m_prevContinuation ? 0 : 1);
        AssignTag(line.Tag, TagFor(u"CONT", qsizetype(4)));
        line.Value = MakeText(s, n);
        hasAt = HasAt(s, n);
    }
    FinishValue(line, recordLine, hasAt);
    return !(line.Tag.isEmpty() && line.Value.isEmpty());
}

bool GedcomReader::ParseLogical(GedcomLine& line)
{
    for (;;) {
        if (!ReadPhysicalLine()) {
            line.Level = -1;
            line.Tag = QString();
            line.Value = QString();
            line.Path.clear();
            line.Pointer = false;
            return false;
        }
        ++m_lineNumber;
        line.Number = m_lineNumber;
        const bool parsed = m_rawBytes ? ParseText(m_rawBytes, m_rawLength, line)
                                       : ParseText(reinterpret_cast<const char16_t*>(m_line.constData()), m_line.size(), line);
        if (!parsed)
            continue;
        SetPath(line);
        RememberAsPrevious(line);
        return true;
    }
}

void GedcomReader::Join(GedcomLine& line)
{
    const bool brokenHead = line.Tag.startsWith(u'@') && line.Value.isEmpty();
    const bool brokenPointer = !brokenHead && line.Pointer && !line.Value.endsWith(u'@');
    if (!brokenHead && !brokenPointer)
        return;
    for (;;) {
        m_next.Path = line.Path;
        RememberAsPrevious(line);
        if (!ParseLogical(m_next) || !IsConcTag(m_next.Tag)) {
            m_hasNext = true;
            break;
        }
        if (brokenHead) {
            const QString text = line.Tag + m_next.Value;
            const qsizetype space = text.indexOf(u' ');
            if (space < 0) {
                line.Tag = text;
            } else {
                line.Tag = text.left(space);
                line.Value = text.mid(space + 1).trimmed();
            }
            SetPath(line);
            break;
        }
        line.Value += m_next.Value;
        if (line.Value.endsWith(u'@'))
            break;
    }
    RememberAsPrevious(m_hasNext ? m_next : line);
}

// A date is converted as one value: cut into lines, its first line alone
// would be converted and the rest appended, and every save and read would
// wrap the result once more.  The continuations join the line here; the line
// after them waits in m_next, its path taken from the last of them.
void GedcomReader::JoinDateContinuations(GedcomLine& line)
{
    if (line.Tag != u"DATE" && line.Tag != u"_DATE")
        return;
    m_next.Path = line.Path;
    while (ParseLogical(m_next) && m_next.Level == line.Level + 1 && IsContinuationTag(m_next.Tag)) {
        if (!IsConcTag(m_next.Tag))
            line.Value += QStringLiteral("\r\n");
        line.Value += m_next.Value;
    }
    m_hasNext = true;
}

bool GedcomReader::ReadGedcomLine()
{
    if (m_pushBack) {
        m_pushBack = false;
        return m_cur.Level >= 0;
    }
    if (m_hasNext) {
        std::swap(m_cur, m_next);
        m_hasNext = false;
        if (m_cur.Level < 0)
            return false;
    } else if (!ParseLogical(m_cur)) {
        return false;
    }
    Join(m_cur);
    if (!m_hasNext)
        JoinDateContinuations(m_cur);
    return true;
}

}  // namespace wzk
