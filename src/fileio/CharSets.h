#pragma once
// The two GEDCOM character sets that no code-page converter knows: ANSEL
// (the 8-bit set of GEDCOM 5.5.1, with combining marks written before their
// letter) and the old Macintosh set.  Both are pure functions of one line.

#include <QByteArrayView>
#include <QString>

// CharSets.h: ANSEL (AnselToUnicode, composition by table + NFC) and Macintosh
// (MacByteToUnicode: Mac Roman with the Icelandic letters).

namespace wzk {

// One line of ANSEL bytes as text.  A mark before a listed letter becomes the
// precomposed letter; before any other character it follows that character
// as a combining mark; a mark that ends the line stands for the Latin-1
// character of its own byte value.  Stops at a zero byte.
QString AnselToUnicode(QByteArrayView bytes);
QString AnselToUnicode(const char* bytes);  // zero-terminated; null gives ""

// Appends the decoded line to out (which must have room for bytes.size()
// units); returns the end of the written units.
char16_t* AnselToUnicode(QByteArrayView bytes, char16_t* out);

// True for a byte that ANSEL writes before the character it belongs to.
inline bool IsAnselPrefixByte(unsigned char b) { return b >= 0xE0; }

// The combining mark of an ANSEL diacritic byte; 0 when the byte is none.
char16_t AnselCombiningMark(unsigned char b);
// The character of an ANSEL spacing byte (0xA1..0xCF); 0 when it has none.
char16_t AnselSpacingChar(unsigned char b);

// The text of one Macintosh byte (Mac Roman with the Icelandic letters at
// 0xA0, 0xDB..0xE0).
char16_t MacByteToUnicode(unsigned char b);
// A line whose characters are the file's bytes (U+0000..U+00FF), decoded.
QString MacTextToUnicode(const QString& text);
QString MacBytesToUnicode(QByteArrayView bytes);

}  // namespace wzk
