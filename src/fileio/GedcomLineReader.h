#pragma once
// The GEDCOM line reader: turns the bytes of a GEDCOM file into logical
// lines (level, tag or xref id, value, tag path), decoding the file's
// character set and tolerating the faults other programs' files contain.
// It does not store anything; the import stores each line it returns and
// the header reader (GedcomHeader.h) looks at the first ones.
//
// CONC and CONT lines are returned as lines of their own, with the paths
// "NOTE.CONC" etc., so that TMyData::AddChildByPath joins them to their
// node.  Two kinds of broken lines are joined here: a record head whose
// xref id is broken by CONC ("0 @I" + "1 CONC 1@ INDI") and a pointer
// broken by CONC ("1 SOUR @S1" + "2 CONC 2@").  In ANSEL and UTF-8 files a
// character split between a line and its CONC line (a mark before the line
// end, a cut multi-byte sequence) is moved to the CONC line before decoding.
//
// The source is held in memory as a whole (the import passes the file's
// bytes; a file opened by name is mapped), so reading is a scan over one
// block; a line costs one allocation (its value), tags are shared texts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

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

// One logical line.
struct GedcomLine {
    int Level = -1;
    QString Tag;    // upper case, shared text; on a record line the xref id
    QString Value;
    QString Path;   // the tags of the line and its ancestors joined with "."
    bool Pointer = false;  // the value began with a single "@"
};

class GedcomReader {
public:
    GedcomReader();
    ~GedcomReader();
    GedcomReader(const GedcomReader&) = delete;
    GedcomReader& operator=(const GedcomReader&) = delete;

    // ---- the source ------------------------------------------------------------
    // The whole file in memory (the import reads it first).
    void OpenBytes(QByteArray bytes);
    // A file by name, mapped into memory (read whole when it cannot be
    // mapped); false when it cannot be opened.
    bool OpenFile(const QString& fileName);
    void Close();
    bool IsOpen() const { return m_open; }
    qint64 SourceSize() const { return m_size; }

    // Byte primitives, for the encoding detection before the first line.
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
    // tag, value and path empty).
    bool ReadGedcomLine();
    // The next ReadGedcomLine returns the current line once more.
    void PushBack() { m_pushBack = true; }

    int Level() const { return m_cur.Level; }
    const QString& Tag() const { return m_cur.Tag; }
    const QString& Value() const { return m_cur.Value; }
    QStringView Path() const { return m_cur.Path; }
    const GedcomLine& Line() const { return m_cur; }
    // A record line: its "tag" is an xref id ("0 @I1@ INDI").
    bool IsRecordLine() const { return m_cur.Tag.startsWith(u'@'); }
    bool AtEnd() const { return m_cur.Level < 0; }

    // Physical lines read so far, and the last one as read (for messages).
    qint64 LineNumber() const { return m_lineNumber; }
    QString RawLine() const { return m_line; }
    // Bytes consumed so far (for progress).
    qint64 Position() const { return TellSource(); }

private:
    bool ReadPhysicalLine();
    bool ReadPhysical8();
    bool ReadPhysical16();
    void PrepareUnits();
    void Decode8(const unsigned char* p, qsizetype n, bool ascii);
    bool NextPhysicalIsConc() const;
    qsizetype DanglingTail(const unsigned char* p, qsizetype n) const;
    bool ParseLogical(GedcomLine& line);
    void Join(GedcomLine& line);
    void FinishValue(GedcomLine& line, bool recordLine);
    void SetPath(GedcomLine& line);
    void RememberAsPrevious(const GedcomLine& line);

    // source
    QByteArray m_bytes;                 // keeps the data alive
    std::unique_ptr<QFile> m_file;      // a mapped file
    const unsigned char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    bool m_open = false;

    // 16-bit units, from m_unitsStart on
    QString m_units;                    // byte-swapped or aligned copy, when needed
    const char16_t* m_unitData = nullptr;
    qsizetype m_unitCount = 0;
    qsizetype m_unitPos = 0;
    qsizetype m_unitsStart = -1;        // byte offset of unit 0; -1 not prepared

    GedcomCharset m_charset = GedcomCharset::Unknown;
    bool m_bigEndian = false;
    int m_codePage = 0;
    QString m_sourceId;
    bool m_proGen = false;
    bool m_countOnly = false;

    // current physical line, decoded
    QString m_line;
    QByteArray m_scratch;               // a line with a carried character put in
    QByteArray m_carry;                 // bytes moved to the next CONC line
    qint64 m_lineNumber = 0;

    // logical lines
    GedcomLine m_cur;
    GedcomLine m_next;
    bool m_hasNext = false;
    bool m_pushBack = false;
    int m_prevLevel = 0;
    bool m_prevContinuation = false;
};

}  // namespace wzk
