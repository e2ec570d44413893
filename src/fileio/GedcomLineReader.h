#pragma once
// The GEDCOM line reader: turns the bytes of a GEDCOM file into logical
// lines (level, tag or xref id, value, tag path), decoding the file's
// character set and tolerating the faults other programs' files contain.
// It does not store anything; the import stores each line it returns and
// the header reader (GedcomHeader.h) looks at the first ones.
//
// CONC and CONT lines are returned as lines of their own, with the paths
// "NOTE.CONC" etc., so that TMyData::AddChildByPath joins them to their
// node (a DATE's continuations join its value here, see ReadGedcomLine).
// Two kinds of broken lines are joined here: a record head whose
// xref id is broken by CONC ("0 @I" + "1 CONC 1@ INDI") and a pointer
// broken by CONC ("1 SOUR @S1" + "2 CONC 2@").  In ANSEL and UTF-8 files a
// character split between a line and its CONC line (a mark before the line
// end, a cut multi-byte sequence) is moved to the CONC line before decoding.
//
// The source is a file read in blocks of 1 MiB through one window (or bytes
// already in memory); an ASCII line is parsed straight from the bytes, other
// lines are decoded first; a line costs one allocation (its value), tags are
// shared texts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <utility>

// GedcomLineReader.h: GedcomReader reads a file in 1 MiB blocks through one
// reused window (OpenFile; no whole-file copy, so no page-fault storm) or
// bytes already in memory (OpenBytes), and returns logical lines with
// ReadGedcomLine: Level(), Tag() (upper case, a text the reader keeps per tag,
// taken from InternTag; on a record line the xref id), Value() / TakeValue()
// (moves it out), Path() (a view, "BIRT.DATE"), PushBack(), Position() in
// bytes for progress, OnIgnoredLine for the report. It stores nothing: the
// import stores each returned line; CONC and CONT come back as lines of their
// own (path "NOTE.CONC") for TMyData::AddChildByPath. Broken record heads and
// pointers are joined; in ANSEL and UTF-8 a character split before a CONC line
// is moved onto that line before decoding. Lines have no length limit. ASCII
// lines are parsed straight from the bytes; other lines are decoded first
// (UTF-8 through Qt's decoder, code pages through SingleByteCodePageTable);
// UTF-16 of either byte order is turned into units block by block.
// bench/bench_gedlines.

class QFile;

namespace wzk {

enum class GedcomCharset {
    Unknown,    // not known yet: bytes in the ANSI code page
    Ansi,       // 8-bit in a Windows code page (the ANSI setting or CHAR.VERS)
    Dos,        // 8-bit in the DOS code page
    Utf16,      // 16-bit units, little-endian unless marked big-endian
    Utf8,
    Ansel,
    Macintosh,
};

// The prefix of a tag path that a line of level n + 1 continues: the first
// n components followed by "." (the whole path and "." when it has fewer);
// empty for n <= 0.
QString KeepPathPrefix(QStringView path, int n);
// Every "@@" (left to right, not overlapping) as one "@", in one pass.
void UndoubleAts(QString& text);
// The control codes a GEDCOM value carries as an escape "@#Xhh@" (hh two
// upper-case hex digits): all but tab, CR and LF, and DEL.  No line carries
// them raw.
inline bool IsEscapedControl(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c == 0x7F; }
// The control code of the escape "@#Xhh@" at i of the text; -1 when none
// stands there.
int ControlEscapeAt(QStringView text, qsizetype i);
// A value as a GEDCOM line carries it, read back: every "@@" (left to right)
// as one "@", every control escape as its code, in one pass.
void UnescapeGedcomValue(QString& text);

// One logical line.
struct GedcomLine {
    int Level = -1;
    QString Tag;    // upper case, one shared text per tag; on a record line the xref id
    QString Value;
    std::u16string Path;  // the tags of the line and its ancestors joined with "."
    bool Pointer = false;  // the value began with a single "@" (not an escape "@#")
    qint64 Number = 0;     // the physical line it began on
};

class GedcomReader {
public:
    GedcomReader();
    ~GedcomReader();
    GedcomReader(const GedcomReader&) = delete;
    GedcomReader& operator=(const GedcomReader&) = delete;

    // ---- the source ------------------------------------------------------------
    // The whole file in memory.
    void OpenBytes(QByteArray bytes);
    // A file by name, read in blocks through one window; false when it
    // cannot be opened.
    bool OpenFile(const QString& fileName);
    void Close();
    bool IsOpen() const { return m_open; }
    qint64 SourceSize() const { return m_total; }
    // The bytes read from a file at a time (before OpenFile; tests use tiny ones).
    void SetBlockSize(qsizetype bytes) { m_blockSize = bytes > 0 ? bytes : 1; }

    // Byte primitives, for the encoding detection before the first line.
    // The bytes at hand: the whole source in memory, else the first block.
    QByteArrayView SourceBytes() const { return QByteArrayView(m_data, m_size); }
    bool AtEndOfSource() const;
    int ReadSourceByte();                               // -1 at the end
    qint64 TellSource() const;                          // byte offset of the next byte
    bool SeekSource(qint64 offset, int origin = 0);     // 0 start, 1 current, 2 end

    // ---- character set -----------------------------------------------------------
    GedcomCharset Charset() const { return m_charset; }
    // Lines read after this call are decoded in the new set.  A 16-bit file
    // stays 16-bit: an 8-bit set cannot be read from its units.
    void SetCharset(GedcomCharset charset);
    bool Utf16BigEndian() const { return m_bigEndian; }
    void SetUtf16BigEndian(bool bigEndian) { m_bigEndian = bigEndian; }
    // The code page of Ansi lines; 0 (the start) means the ANSI setting.
    int CodePage() const { return m_codePage; }
    void SetCodePage(int codePage) { m_codePage = codePage; }

    // ---- reading rules -----------------------------------------------------------------
    // The header's source program id (two rules depend on it).
    void SetSourceId(const QString& sourceId);
    const QString& SourceId() const { return m_sourceId; }
    // The person counter: lines are parsed, unusable ones skipped silently.
    void SetCountOnly(bool countOnly) { m_countOnly = countOnly; }
    bool CountOnly() const { return m_countOnly; }
    // Called for a line whose tag begins with neither a letter, "_" nor "@"
    // (the line is skipped): its physical line number and its raw text.
    std::function<void(qint64 lineNumber, const QString& rawLine)> OnIgnoredLine;

    // ---- lines ---------------------------------------------------------------------------
    // Reads the next logical line; false at the end of the source (level -1,
    // tag, value and path empty).  The CONT and CONC lines of a date are
    // part of its value (a date is read as a whole).
    bool ReadGedcomLine();
    // The next ReadGedcomLine returns the current line once more.
    void PushBack() { m_pushBack = true; }

    int Level() const { return m_cur.Level; }
    const QString& Tag() const { return m_cur.Tag; }
    const QString& Value() const { return m_cur.Value; }
    // Hands the value over without copying (the line's value is empty then).
    QString TakeValue() { return std::move(m_cur.Value); }
    QStringView Path() const { return QStringView(m_cur.Path.data(), qsizetype(m_cur.Path.size())); }
    const GedcomLine& Line() const { return m_cur; }
    // A record line: its "tag" is an xref id ("0 @I1@ INDI").
    bool IsRecordLine() const { return m_cur.Tag.startsWith(u'@'); }
    bool AtEnd() const { return m_cur.Level < 0; }

    // Physical lines read so far, and the last one as read (for messages).
    qint64 LineNumber() const { return m_lineNumber; }
    QString RawLine() const;
    // Bytes consumed so far (for progress).
    qint64 Position() const { return TellSource(); }

private:
    bool ReadPhysicalLine();
    bool ReadPhysical8();
    bool ReadPhysical16();
    bool MoreBytesBeyondWindow() const;
    bool RefillBytes(qsizetype keepFrom);
    bool RefillUnits(qsizetype keepFrom);
    void SwapInto(char16_t* out, const unsigned char* p, qsizetype count) const;
    void Decode8(const unsigned char* p, qsizetype n);
    bool NextPhysicalIsConc(qsizetype* start);
    qsizetype DanglingTail(const unsigned char* p, qsizetype n) const;
    bool ParseLogical(GedcomLine& line);
    template <typename CharT>
    bool ParseText(const CharT* s, qsizetype n, GedcomLine& line);
    template <typename CharT>
    const QString& TagFor(const CharT* s, qsizetype n);
    const QString& StoredTag(QStringView tag);
    void Join(GedcomLine& line);
    void JoinDateContinuations(GedcomLine& line);
    void FinishValue(GedcomLine& line, bool recordLine, bool hasAt);
    void SetPath(GedcomLine& line);
    void RememberAsPrevious(const GedcomLine& line);

    // source: the whole of it, or a window onto the file
    qsizetype m_blockSize = 1 << 20;
    QByteArray m_bytes;                 // the data in memory, or the window's buffer
    std::unique_ptr<QFile> m_file;
    const unsigned char* m_data = nullptr;
    qsizetype m_size = 0;               // bytes in the window
    qsizetype m_pos = 0;                // next byte in the window
    qint64 m_windowStart = 0;           // source offset of the window
    qint64 m_total = 0;                 // source size
    bool m_open = false;

    // 16-bit units, converted from the bytes before the read position
    std::vector<char16_t> m_unitBuffer;
    const char16_t* m_unitData = nullptr;
    qsizetype m_unitCount = 0;
    qsizetype m_unitPos = 0;
    bool m_unitsActive = false;

    GedcomCharset m_charset = GedcomCharset::Unknown;
    bool m_bigEndian = false;
    int m_codePage = 0;
    QString m_sourceId;
    bool m_proGen = false;
    bool m_countOnly = false;

    // current physical line: its bytes when they are ASCII, else decoded
    const unsigned char* m_rawBytes = nullptr;
    qsizetype m_rawLength = 0;
    QString m_line;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    QByteArray m_scratch;               // a line with a carried character put in
    QByteArray m_carry;                 // bytes moved to the next CONC line
    qint64 m_lineNumber = 0;

    // the shared texts of recent tags
    static constexpr int kTagCacheBits = 9;
    struct TagSlot {
        quint64 Key = 0;
        const QString* Tag = nullptr;
    };
    TagSlot m_tagCache[1 << kTagCacheBits];
    std::unordered_map<std::u16string, QString> m_tagStore;  // nodes never move

    // logical lines
    GedcomLine m_cur;
    GedcomLine m_next;
    bool m_hasNext = false;
    bool m_pushBack = false;
    int m_prevLevel = 0;
    bool m_prevContinuation = false;
};

}  // namespace wzk
