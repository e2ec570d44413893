#include "fileio/GedcomLineReader.h"

#include "common/Encoding.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "fileio/CharSets.h"

#include <QFile>

#include <cstring>
#include <utility>

namespace wzk {

namespace {

inline bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

const QString& ConcTag()
{
    static const QString tag = InternTag(u"CONC");
    return tag;
}

const QString& ContTag()
{
    static const QString tag = InternTag(u"CONT");
    return tag;
}

inline bool IsContinuationTag(const QString& tag) { return tag == ConcTag() || tag == ContTag(); }

// The shared text of a tag: upper case, "." turned into "_".
QString MakeTag(const char16_t* s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if ((c >= u'a' && c <= u'z') || c == u'.' || c >= 0x80) {
            QString tag(reinterpret_cast<const QChar*>(s), n);
            tag.replace(u'.', u'_');
            return InternTag(tag.toUpper());
        }
    }
    return InternTag(QStringView(s, n));
}

// The whole-program UTF-8 test (valid sequences only, no overlong forms, no
// surrogates, nothing beyond U+10FFFF) on a line that has a byte >= 0x80.
bool IsValidUtf8(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
    auto cont = [&](qsizetype at, unsigned char lo, unsigned char hi) { return at < n && p[at] >= lo && p[at] <= hi; };
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (!cont(i + 1, 0x80, 0xBF)) return false;
            i += 2;
        } else if (b == 0xE0) {
            if (!cont(i + 1, 0xA0, 0xBF) || !cont(i + 2, 0x80, 0xBF)) return false;
            i += 3;
        } else if (b >= 0xE1 && b <= 0xEF) {
            if (!cont(i + 1, 0x80, 0xBF) || !cont(i + 2, 0x80, 0xBF)) return false;
            i += 3;
        } else if (b == 0xF0) {
            if (!cont(i + 1, 0x90, 0xBF) || !cont(i + 2, 0x80, 0xBF) || !cont(i + 3, 0x80, 0xBF)) return false;
            i += 4;
        } else if (b >= 0xF1 && b <= 0xF3) {
            if (!cont(i + 1, 0x80, 0xBF) || !cont(i + 2, 0x80, 0xBF) || !cont(i + 3, 0x80, 0xBF)) return false;
            i += 4;
        } else if (b == 0xF4) {
            if (!cont(i + 1, 0x80, 0x8F) || !cont(i + 2, 0x80, 0xBF) || !cont(i + 3, 0x80, 0xBF)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Decodes bytes that passed IsValidUtf8.
char16_t* DecodeValidUtf8(const unsigned char* p, qsizetype n, char16_t* out)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
        } else if (b < 0xE0) {
            *out++ = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (b < 0xF0) {
            *out++ = char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else {
            const char32_t ucs = (char32_t(b & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12)
                | (char32_t(p[i + 2] & 0x3F) << 6) | char32_t(p[i + 3] & 0x3F);
            *out++ = QChar::highSurrogate(ucs);
            *out++ = QChar::lowSurrogate(ucs);
            i += 4;
        }
    }
    return out;
}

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
    m_open = true;
}

bool GedcomReader::OpenFile(const QString& fileName)
{
    Close();
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file->size();
    uchar* mapped = size > 0 ? file->map(0, size) : nullptr;
    if (mapped) {
        m_data = mapped;
        m_size = size;
        m_file = std::move(file);
    } else {
        m_bytes = file->readAll();
        if (file->error() != QFileDevice::NoError)
            return false;
        m_data = reinterpret_cast<const unsigned char*>(m_bytes.constData());
        m_size = m_bytes.size();
    }
    m_open = true;
    return true;
}

void GedcomReader::Close()
{
    m_file.reset();  // unmaps
    m_bytes.clear();
    m_units.clear();
    m_data = nullptr;
    m_size = 0;
    m_pos = 0;
    m_unitData = nullptr;
    m_unitCount = 0;
    m_unitPos = 0;
    m_unitsStart = -1;
    m_open = false;
    m_carry.clear();
    m_hasNext = false;
    m_pushBack = false;
}

bool GedcomReader::AtEndOfSource() const
{
    if (m_unitsStart >= 0)
        return m_unitPos >= m_unitCount;
    return m_pos >= m_size;
}

int GedcomReader::ReadSourceByte()
{
    if (m_unitsStart >= 0)
        SeekSource(TellSource());
    return m_pos < m_size ? m_data[m_pos++] : -1;
}

qint64 GedcomReader::TellSource() const
{
    if (m_unitsStart >= 0)
        return m_unitsStart + 2 * m_unitPos;
    return m_pos;
}

bool GedcomReader::SeekSource(qint64 offset, int origin)
{
    const qint64 base = origin == 1 ? TellSource() : origin == 2 ? m_size : 0;
    const qint64 target = base + offset;
    if (target < 0 || target > m_size)
        return false;
    m_unitsStart = -1;
    m_unitData = nullptr;
    m_unitCount = 0;
    m_unitPos = 0;
    m_pos = target;
    return true;
}

void GedcomReader::SetCharset(GedcomCharset charset)
{
    if (m_charset == GedcomCharset::Utf16 && charset != GedcomCharset::Utf16 && m_unitsStart >= 0)
        return;
    m_charset = charset;
}

void GedcomReader::SetSourceId(const QString& sourceId)
{
    m_sourceId = sourceId;
    m_proGen = sourceId == u"PRO-GEN";
}

// ---------------------------------------------------------------- physical lines

void GedcomReader::PrepareUnits()
{
    const qsizetype bytes = m_size - m_pos;
    const qsizetype count = bytes / 2;
    const unsigned char* p = m_data + m_pos;
    m_unitsStart = m_pos;
    m_unitPos = 0;
    m_unitCount = count;
    const bool aligned = (reinterpret_cast<quintptr>(p) & 1) == 0;
    if (!m_bigEndian && aligned && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        m_unitData = reinterpret_cast<const char16_t*>(p);
        return;
    }
    m_units.resize(count);
    char16_t* out = reinterpret_cast<char16_t*>(m_units.data());
    const int hi = m_bigEndian ? 0 : 1;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = char16_t((p[2 * i + hi] << 8) | p[2 * i + 1 - hi]);
    m_unitData = out;
}

bool GedcomReader::ReadPhysicalLine()
{
    if (m_charset == GedcomCharset::Utf16)
        return ReadPhysical16();
    return ReadPhysical8();
}

bool GedcomReader::ReadPhysical16()
{
    if (m_unitsStart < 0)
        PrepareUnits();
    const char16_t* u = m_unitData;
    const qsizetype count = m_unitCount;
    qsizetype i = m_unitPos;
    if (i >= count)
        return false;
    const qsizetype start = i;
    while (i < count) {
        const char16_t c = u[i];
        if (c == 0x0D || c == 0x0A || c == 0x0A00 || c == 0xFE0D)
            break;
        ++i;
    }
    const qsizetype end = i;
    if (i < count) {
        const char16_t c = u[i++];
        if (c == 0xFE0D)
            ++i;  // a mark written after the line end
        else if (i < count && ((c == 0x0D && u[i] == 0x0A) || (c == 0x0A && u[i] == 0x0D)))
            ++i;
    }
    m_unitPos = i < count ? i : count;
    m_line.resize(end - start);
    std::memcpy(static_cast<void*>(m_line.data()), u + start, size_t(end - start) * sizeof(char16_t));
    return true;
}

bool GedcomReader::NextPhysicalIsConc() const
{
    const unsigned char* p = m_data + m_pos;
    const unsigned char* end = m_data + m_size;
    while (p < end && *p < 33)
        ++p;
    const unsigned char* q = p;
    while (q < end && *q != '\r' && *q != '\n')
        ++q;
    bool delimiter = false;
    return ConcValueStart(p, q - p, &delimiter) >= 0;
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

bool GedcomReader::ReadPhysical8()
{
    if (m_pos >= m_size)
        return false;
    const unsigned char* p = m_data + m_pos;
    const unsigned char* end = m_data + m_size;
    const unsigned char* q = p;
    unsigned char high = 0;
    while (q < end) {
        const unsigned char c = *q;
        if (c == '\n' || c == '\r')
            break;
        high |= c;
        ++q;
    }
    qsizetype n = q - p;
    m_pos = q - m_data;
    if (q < end) {
        const unsigned char c = *q;
        ++m_pos;
        if (m_pos < m_size) {
            const unsigned char d = m_data[m_pos];
            if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r'))
                ++m_pos;
        }
    }
    const unsigned char* bytes = p;
    if (!m_carry.isEmpty()) {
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
            m_scratch.resize(0);
            m_scratch.append(reinterpret_cast<const char*>(p), v);
            if (!delimiter)
                m_scratch.append(' ');
            m_scratch.append(m_carry);
            m_scratch.append(reinterpret_cast<const char*>(p) + v, n - v);
            m_carry.clear();
            bytes = reinterpret_cast<const unsigned char*>(m_scratch.constData());
            n = m_scratch.size();
            high = 0x80;
        }
    }
    if ((high & 0x80) && (m_charset == GedcomCharset::Ansel || m_charset == GedcomCharset::Utf8)) {
        const qsizetype tail = DanglingTail(bytes, n);
        if (tail > 0 && NextPhysicalIsConc()) {
            m_carry = QByteArray(reinterpret_cast<const char*>(bytes) + n - tail, tail);
            n -= tail;
        }
    }
    Decode8(bytes, n, !(high & 0x80));
    return true;
}

void GedcomReader::Decode8(const unsigned char* p, qsizetype n, bool ascii)
{
    m_line.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(m_line.data());
    if (ascii) {
        for (qsizetype i = 0; i < n; ++i)
            out[i] = p[i];
        return;
    }
    auto inCodePage = [&](int codePage) {
        if (const char16_t* table = SingleByteCodePageTable(codePage)) {
            for (qsizetype i = 0; i < n; ++i)
                out[i] = table[p[i]];
            return;
        }
        m_line = DecodeCodePage(QByteArray(reinterpret_cast<const char*>(p), n), codePage);
    };
    switch (m_charset) {
    case GedcomCharset::Utf8:
        if (IsValidUtf8(p, n)) {
            char16_t* e = DecodeValidUtf8(p, n, out);
            m_line.truncate(e - out);
        } else {
            inCodePage(AnsiCodePage());
        }
        break;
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
    QString& path = line.Path;  // holds the previous line's path
    if (line.Level <= 1) {
        path.truncate(0);
        path.append(line.Tag);
        return;
    }
    qsizetype at = -1;
    bool fewer = false;
    for (int k = 0; k < line.Level - 1; ++k) {
        const qsizetype dot = path.indexOf(u'.', at + 1);
        if (dot < 0) {
            fewer = true;
            break;
        }
        at = dot;
    }
    if (fewer)
        path.append(u'.');
    else
        path.truncate(at + 1);
    path.append(line.Tag);
}

void GedcomReader::FinishValue(GedcomLine& line, bool recordLine)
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
    line.Pointer = value.startsWith(u'@') && !value.startsWith(u"@@");
    if (!line.Pointer) {
        if (value.contains(u"@@"))
            value.replace(QStringLiteral("@@"), QStringLiteral("@"));
        return;
    }
    qsizetype e = value.size();
    while (e > 0 && IsBlankOrTab(value.at(e - 1).unicode()))
        --e;
    if (e < value.size() && coretext::IsXref(QStringView(value).first(e)))
        value.truncate(e);
}

bool GedcomReader::ParseLogical(GedcomLine& line)
{
    for (;;) {
        if (!ReadPhysicalLine()) {
            line.Level = -1;
            line.Tag = QString();
            line.Value = QString();
            line.Path.truncate(0);
            line.Pointer = false;
            return false;
        }
        ++m_lineNumber;
        const char16_t* s = reinterpret_cast<const char16_t*>(m_line.constData());
        const qsizetype n = m_line.size();
        qsizetype i = 0;
        while (i < n && s[i] < 33)
            ++i;
        if (i == n || s[i] == u';')
            continue;

        bool recordLine = false;
        if (i + 2 < n && s[i] >= u'0' && s[i] <= u'9' && IsBlankOrTab(s[i + 1]) && s[i] - u'0' <= m_prevLevel + 1) {
            line.Level = s[i] - u'0';
            qsizetype j = i + 2;
            while (j < n && IsBlankOrTab(s[j]))
                ++j;
            const qsizetype tokenStart = j;
            while (j < n && !IsBlankOrTab(s[j]))
                ++j;
            qsizetype tokenEnd = j;
            // An xref id with spaces in it stays one token.
            if (tokenEnd - tokenStart >= 2 && s[tokenStart] == u'@' && s[tokenStart + 1] != u'@' && s[tokenEnd - 1] != u'@') {
                qsizetype k = tokenStart + 1;
                while (k < n && s[k] != u'@')
                    ++k;
                if (k < n) {
                    j = k + 1;
                    while (j < n && !IsBlankOrTab(s[j]))
                        ++j;
                    tokenEnd = j;
                }
            }
            const qsizetype tokenLen = tokenEnd - tokenStart;
            const char16_t* token = s + tokenStart;
            if (tokenLen > 0 && !(token[0] == u'@' || token[0] == u'_' || QChar(token[0]).isLetter())) {
                if (!m_countOnly && OnIgnoredLine)
                    OnIgnoredLine(m_lineNumber, m_line);
                continue;
            }
            if (m_proGen && line.Level == 1 && tokenLen >= 4 && QStringView(token, 4).compare(u"PROP", Qt::CaseInsensitive) == 0) {
                line.Tag = MakeTag(token, 4);
                qsizetype v = tokenStart + 4;
                while (v < n && s[v] == u' ')
                    ++v;
                line.Value = QString(reinterpret_cast<const QChar*>(s + v), n - v);
            } else {
                recordLine = tokenLen > 0 && token[0] == u'@';
                line.Tag = recordLine ? QString(reinterpret_cast<const QChar*>(token), tokenLen) : MakeTag(token, tokenLen);
                if (tokenEnd + 1 >= n) {
                    line.Value = QString();
                } else {
                    qsizetype v = tokenEnd;
                    if (IsContinuationTag(line.Tag))
                        ++v;
                    else
                        while (v < n && IsBlankOrTab(s[v]))
                            ++v;
                    line.Value = v < n ? QString(reinterpret_cast<const QChar*>(s + v), n - v) : QString();
                }
            }
        } else {
            // No level, or a jump by more than one: the text continues the
            // line before it.
            line.Level = m_prevLevel + (m_prevContinuation ? 0 : 1);
            line.Tag = ContTag();
            line.Value = m_line;
        }
        FinishValue(line, recordLine);
        if (line.Tag.isEmpty() && line.Value.isEmpty())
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
        m_next.Path.truncate(0);
        m_next.Path.append(line.Path);
        RememberAsPrevious(line);
        if (!ParseLogical(m_next) || m_next.Tag != ConcTag()) {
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
    return true;
}

}  // namespace wzk
