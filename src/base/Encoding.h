#pragma once
// Text encodings at the file boundaries.  Inside the program every text is
// UTF-16; eight-bit bytes exist only where texts enter or leave a file.
//
// "ANSI" is a setting: the code page that eight-bit files without another
// declaration are written and read in (windows-1252 unless changed).  The
// conversions go through Qt's ICU-backed converters; single-byte code pages
// are turned into lookup tables once, so decoding a field costs no converter.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wzk {

class IniFile;

// The ANSI code page as a Windows code-page number (1252, 1250, 850, ...).
// Safe to read from any thread; set it at start-up or when the option changes.
void SetAnsiCodePage(int codePage);
int AnsiCodePage();

// The ICU name of a Windows code-page number ("windows-1252", "IBM850",
// "macintosh", ...); empty when no converter knows it.
QByteArray CodePageName(int codePage);
bool IsKnownCodePage(int codePage);

// The 256 characters of a single-byte code page, for readers that decode
// whole files; null for a multi-byte or unknown code page.
const char16_t* SingleByteCodePageTable(int codePage);

// The DOS ("OEM") code page of eight-bit files that declare DOS or ASCII
// (850 unless changed); any thread may read it.
void SetOemCodePage(int codePage);
int OemCodePage();

// Bytes <-> text in a given code page.  Characters the code page lacks become
// a best-fit letter (the base letter of an accented one) or "?".
QByteArray EncodeCodePage(const QString& text, int codePage);
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// The "ANSI bytes of a text" and their decoding, in the ANSI code page.
QByteArray ToAnsiBytes(const QString& text);
QString FromAnsiBytes(const QByteArray& bytes);

// The UTF-8 test of the whole program: at least one byte >= 0x80 and the
// bytes are UTF-8 sequences (no overlong forms, nothing beyond U+10FFFF).
bool IsUtf8WithNonAscii(const QByteArray& bytes);

// Stored-text bytes: ANSI when that is exact and cannot be mistaken for
// UTF-8, else UTF-8.  DecodeAnsiOrUtf8 tells the two apart by the UTF-8 test.
QByteArray EncodeAnsiOrUtf8(const QString& text);
QByteArray EncodeAnsiOrUtf8Text(const QString& text);
QString DecodeAnsiOrUtf8(const QByteArray& bytes);
QString DecodeAnsiOrUtf8CStr(const char* bytes);  // up to the first zero byte

// A text that is the ANSI reading of UTF-8 bytes comes back decoded.
QString RepairUtf8Text(const QString& text);
QByteArray TextToBytes(const QString& text, bool utf8);
// True when the ANSI code page does not carry the text exactly.
bool NeedsUnicode(const QString& text);
// With the flag: the characters are the ANSI reading of UTF-8 bytes; decode them.
QString Utf8BytesToText(const QString& text, bool isUtf8Bytes);
// The text's ANSI bytes (up to a zero byte) decoded in another code page;
// empty for an unknown code page.
QString DecodeInCodePage(const QString& text, int codePage);
// UTF-8 bytes of a field first read as ANSI, decoded as the raw bytes of the
// given code page; the plain UTF-8 decoding when that fails.
QString RecodeUtf8Text(const QByteArray& utf8, int codePage);
// True for ANSI bytes holding a German umlaut or sharp s (code page 1252 only).
bool HasAnsiUmlauts(const QByteArray& bytes);

// Appends every line of a language-file section as key=value; an empty value
// is completed from the fallback file.  Lines of a file that was decoded as
// ANSI (no byte-order mark) hold UTF-8 bytes as characters and are decoded.
void ReadLanguageSection(const IniFile* languageFile, const IniFile* fallbackFile,
                         const QString& section, QStringList& target);

// The first comment segment of a JPEG file before its image data, ANSI
// decoded; empty when there is none or the file is no JPEG.
QString ReadJpegComment(const QString& fileName);

}  // namespace wzk
