#pragma once
// The GEDCOM line writer: the one place where the GEDCOM-family writers put
// a logical line (level, tag, value) into an output file.  It serves three
// syntaxes: GEDCOM 5.5.1 lines (written here: "@" escaped, multi-line values
// as CONT lines, long lines split into CONC lines), and the elements of
// GedML and GEDCOM-XML files, which the XML writer produces through the line
// syntax it installs on the file (TGedcomLineSyntax).
//
// Encodings: a line is measured and split in the text that the file will
// actually carry, and that text is written in the file's encoding.  For
// UTF-8 that is the value itself; for ANSI it is the code page's reading of
// the value's ANSI bytes, so characters the code page lacks are replaced
// once, and bytes that happen to look like UTF-8 are never read as UTF-8.
// Pieces are never cut inside a surrogate pair or an escape ("@@", "@#Xhh@"):
// the reader takes the escapes of each line on its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

// GedcomLineWriter.h: TGedcomFile (64 KiB buffer over a device, first error
// kept, nothing written after it, CR LF line ends) and WriteGedcomLine(file,
// syntax, level, tag, value[, utf8]) for syntax 0 GEDCOM (escaping "@", CONT
// per line break, CONC at 252 UTF-16 units, never inside a surrogate pair, an
// escaped "@", a control escape or the level and tag; a final line break
// becomes an empty CONT; control codes but tab as escapes "@#Xhh@") and 1/2 (GedML, GEDCOM-XML). Lines
// are measured in the text the file carries (TextAsWritten: the value itself
// for UTF-8, the code page's reading of its ANSI bytes otherwise). The XML
// writer plugs in through TGedcomLineSyntax (file.SetLineSyntax), which
// receives the escaped, encoded value and owns its element stack;
// WriteFilePrologue / WriteFileTrailer call it for syntaxes 1 and 2.

class QIODevice;

namespace wzk {

enum TGedcomSyntax : int {
    gsGedcom = 0,     // GEDCOM 5.5.1 lines
    gsGedml = 1,      // GedML elements
    gsGedcomXml = 2,  // GEDCOM-XML 6.0 elements
};

// The longest physical GEDCOM line in UTF-16 units (level, spaces, tag and
// value, without the line end), and the shortest first piece of a split.
inline constexpr int GedcomMaxLineLength = 252;
inline constexpr int GedcomMinSplitLength = 20;

class TGedcomFile;

// What the XML writers add to the line writer: their prologue, trailer and
// line syntax (the stack of open elements is theirs).  The line writer calls
// it for the syntaxes 1 and 2 after the shared steps.
class TGedcomLineSyntax {
public:
    virtual ~TGedcomLineSyntax() = default;
    // After the byte-order mark; not called once the file has an error.
    virtual void WritePrologue(TGedcomFile& file, int syntax, bool utf8) = 0;
    // Called also when the file has an error (to free the element stack);
    // writes only while it has none.
    virtual void WriteTrailer(TGedcomFile& file, int syntax) = 0;
    // value: the line's value with "@" escaped, as the line's encoding
    // carries it (not yet escaped for XML).
    virtual void WriteLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value) = 0;
};

// An output file of the GEDCOM-family writers: buffered bytes on an open
// device, the first write error (also a short write) remembered; once there
// is one, nothing more is written.  The lines end with CR LF.  Open a
// QSaveFile for it unbuffered: Qt's buffered flush can lose a write error,
// and QSaveFile then commits a cut file.
class TGedcomFile {
public:
    // Without a device the bytes stay in memory until TakeBytes (a part of
    // a file written on a worker thread).
    explicit TGedcomFile(QIODevice* device);
    ~TGedcomFile();  // flushes
    TGedcomFile(const TGedcomFile&) = delete;
    TGedcomFile& operator=(const TGedcomFile&) = delete;

    bool HasError() const { return m_error; }
    void SetError() { m_error = true; }
    // The buffered bytes to the device; false when the file has an error.
    bool Flush();

    void WriteBytes(QByteArrayView bytes);
    // Memory file: the bytes so far; the file starts empty again.
    QByteArray TakeBytes();
    // Bytes made elsewhere, after those buffered; large ones go to the
    // device as they are.
    void WriteBlock(const QByteArray& bytes);
    // The text in UTF-8 or in the ANSI code page.
    void WriteText(const QString& text, bool utf8);
    // The same followed by CR LF.
    void WriteLineText(const QString& text, bool utf8);

    // "level tag value" and CR LF, as they are (no splitting, no escaping).
    void WritePlainLine(int level, QStringView tag, QStringView value, bool utf8);

    // The syntax of the XML writers (not owned); null for GEDCOM files.
    void SetLineSyntax(TGedcomLineSyntax* syntax) { m_syntax = syntax; }
    TGedcomLineSyntax* LineSyntax() const { return m_syntax; }

private:
    void append(QStringView text, bool utf8);

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    TGedcomLineSyntax* m_syntax = nullptr;
    bool m_error = false;
};

// "@" doubled in the value unless it is a pointer (@I12@) or, for the tag
// DATE exactly, it holds a calendar escape ("@#DJULIAN@").
QString EscapeGedcomValue(const QString& tag, const QString& value);
// The text a file carries for a text: the text itself for UTF-8; for ANSI
// what the code page reads back from the text's ANSI bytes.
QString TextAsWritten(const QString& text, bool utf8);

// An id or tag as the files carry it: without line breaks and other control
// codes (left out), so that it stays one token on its line.
QString IdAsWritten(const QString& id);
// A value as a GEDCOM line carries it: a pointer (@I12@, no control code
// in it, no escape "@#" at its start) as it is, one naming a record whose
// id holds a control code as IdAsWritten gives it; any other value with every
// "@" doubled (but a DATE's calendar escape, as EscapeGedcomValue), and each
// control code but tab, CR and LF (which end its lines) as the escape
// "@#Xhh@" (two upper-case hex digits), which the reader turns back
// (UnescapeGedcomValue): no line carries a raw control code.
QString GedcomLineValue(const QString& tag, const QString& value);

// One logical line.  The level-0 line of a record passes the xref id as the
// tag and the record type as the value.  utf8 false: the ANSI code page.
// The tag, and a value that is a pointer, are written as IdAsWritten gives
// them; a GEDCOM line's value as GedcomLineValue gives it.  A CONT or CONC
// tag passed by the caller continues the line above: written one level
// down.
void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value, bool utf8);
void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value);
void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag, bool utf8);
void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag);
// A literal value must not pick the form with the utf8 flag.
template <typename C>
void WriteGedcomLine(TGedcomFile&, int, int, const QString&, const C*) = delete;

// The start of a file: the UTF-8 byte-order mark when utf8 (every syntax),
// then the XML syntax's prologue.  Nothing once the file has an error.
void WriteFilePrologue(TGedcomFile& file, int syntax, bool utf8);
// The end of a file: "0 TRLR" for GEDCOM, the XML syntax's trailer for the
// others.
void WriteFileTrailer(TGedcomFile& file, int syntax);

// Writes a whole GEDCOM or XML file through a save file, so the old file
// stays until every byte is written, then makes the written file the current
// one unless it is an export (keepCurrentName with a current file). `write`
// gets the file and whether this is an export; the two reports say why
// nothing was written.
bool WriteGedcomFileSafely(const QString& path, bool keepCurrentName,
                           const std::function<void(TGedcomFile&, bool isExport)>& write,
                           const std::function<void()>& reportOpenFailure,
                           const std::function<void()>& reportWriteFailure);

}  // namespace wzk
