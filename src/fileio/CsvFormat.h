#pragma once
// The CSV person table shared by its reader (CsvReader.h) and writer
// (CsvWriter.h): one line per person, a first line of column names that
// are tag paths ("BIRT.DATE", "OCCU.2", "FAM.1.SPOU.NAME").  Here are the
// file-level rules: encodings, separators, the reading of lines with quoted
// line breaks, the column-name syntax and the field numbers of the columns.
//
// Quoting: only a double quote as a field's first character quotes the
// field (ReaderText.h).  The line reader follows the same rule, so a stray
// quote inside a field neither hides separators nor joins lines.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "base/ByteFile.h"

// CsvFormat.h: encodings (byte-order mark; without one each line UTF-8 or
// ANSI), separators (CsvListSeparator(): ";" where the decimal separator is a
// comma, else ","; SetCsvListSeparator for tests), CsvLineReader (line breaks
// inside a quoted field stay), column-name rules and field numbers,
// AppendCsvField, EncodeCsvLine. Program-wide CsvKeysAsHashRefn (start value
// true): set by the reader from the header, used by the writer.

namespace wzk {

// Whether key columns are named "#REFN" (true, the start value) or "REFN".
// The reader sets it from the header it reads; the writer names its key
// columns by it.
extern bool CsvKeysAsHashRefn;

// The separator of 8-bit files: the locale's list separator.  Qt has none;
// as the desktop systems derive it, ";" where the decimal separator is a
// comma, "," elsewhere.  Tests set it; a null character restores the
// system's.
QChar CsvListSeparator();
void SetCsvListSeparator(QChar separator);

enum class CsvEncoding {
    Bytes,    // no byte-order mark: each line UTF-8 or ANSI (DecodeAnsiOrUtf8)
    Utf8,     // EF BB BF
    Utf16LE,  // FF FE
    Utf16BE,  // FE FF
};

// Reads the lines of a CSV file.  A line ends at LF, CR, CR LF or LF CR
// outside a quoted field; a line break inside one belongs to the text.
// Which characters start a new field (and so may open a quote) is set with
// SetSeparators: all separator candidates while the header is read, the
// chosen separator afterwards.
class CsvLineReader {
public:
    bool Open(const QString& fileName);
    void Close() { m_file.Close(); }
    CsvEncoding Encoding() const { return m_encoding; }
    void SetSeparators(QStringView separators);
    bool AtEnd() { return m_file.AtEnd(); }
    // The next line without its line break; "" at the end.
    QString ReadLine();
    qint64 Position() const { return m_file.Position(); }
    bool Seek(qint64 position) { return m_file.Seek(position); }
    qint64 Size() const { return m_file.Size(); }

private:
    QString ReadByteLine();
    QString ReadWideLine();
    int ReadUnit();

    ByteFile m_file;
    CsvEncoding m_encoding = CsvEncoding::Bytes;
    bool m_isSeparatorByte[256] = {};
    QString m_separators;
};

// The separator of a header line: the candidates list separator, ";", ","
// and TAB in this order, each counted outside quoted fields; the highest
// count wins, ties go to the earlier one.  Null when none occurs.  columns
// (when given) receives the winning count plus one.
QChar DetectCsvSeparator(QStringView header, int* columns = nullptr);
// The four candidates in their order (the list separator may repeat one).
QString CsvSeparatorCandidates();

// Whether a trimmed header field is usable as a tag path column name.
bool IsCsvTagPathName(const QString& name);
// Line feeds become blanks and pairs of blanks one blank (for the report).
QString CleanCsvColumnName(const QString& name);
// The field number of an upper-case column name by its first fragment
// ("MARR.SPOU.NAME" 111 ... "CHAN.DATE" 181); 0 for none.
int CsvColumnFieldId(const QString& upperName);
// "OCCU.2": base "OCCU", number 2; every name whose text after the last "."
// is no whole number is its own base with number 1.
void SplitCsvNumberedSuffix(const QString& name, QString& base, int& number);

// Field numbers the reader and writer act on.
inline constexpr int kCsvFieldSurname = 101;
inline constexpr int kCsvFieldGivenNames = 102;
inline constexpr int kCsvFieldKey = 171;
inline constexpr int kCsvFieldNameText = 172;

// One field as written: the separator unless first, then nothing for an
// empty text, else the text in double quotes with quotes doubled and CR LF
// and LF turned into CR.
void AppendCsvField(QString& line, QChar separator, bool first, const QString& text);
// A finished line (without its CR LF) as the file's bytes: UTF-16LE, or in
// 8-bit files the ANSI code page when that holds the line exactly and its
// bytes cannot be mistaken for UTF-8, else UTF-8 (which the reader
// recognises line by line), so no character is lost.
QByteArray EncodeCsvLine(const QString& line, bool unicode);

}  // namespace wzk
