#pragma once
// The byte layout of the native family file (".wzk") and the item readers
// and writers that every part of the native format uses.
//
// A file is the magic "db", the 16-bit format version, sections, and the
// byte 99.  A section is one code byte (2 header, 3 person, 4 record), its
// items and the byte 1.  An item is a tag byte (101..219), a 16-bit length
// and that many data bytes.  Numbers are little-endian.  Texts are stored in
// the writing system's ANSI code page when that is exact and cannot be
// mistaken for UTF-8, otherwise as UTF-8, each followed by one zero byte the
// length counts; long texts continue under tag 197.  Person references and
// the person count take 4 bytes when the file holds more than 65535
// persons, else 2.
//
// A file of this program opens its header with a CRC-32 of all its bytes
// (item 205, its own four bytes counted as zeros): a byte changed anywhere,
// which no look at the items can tell from data (a date's digit, a tag's
// letter), is then reported instead of read.  Readers that do not know the
// item pass over it by its length.  A character U+0000 is a text part of its
// own, so that a zero byte inside a text's data is always damage: a length
// grown over the next items, or a letter of a tag or an id changed to zero.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// NativeFormat.h: the layout (magic "db", version 111, section codes, item
// tags as native::k... constants), TNativeOutput (1 MiB buffer, first error
// kept, nothing written after it) with the item writers
// WriteNativeTextField/ByteTextField/WordField/ByteField/
// NumberField/PersonRef, TNativeInput (items over ByteFile; an item is always
// read by its length), the three text decodings, and SplitNativeText: parts of
// at most 32766 UTF-16 units that are also cut to at most 65534 bytes at a
// whole character (a CJK part holds 21844 characters), surrogate pairs never
// split. MediaTargetFolder (the save dispatcher's copy folder) lives here.

class QIODevice;

namespace wzk {

class ByteFile;
class TPerson;

namespace native {

inline constexpr char kMagic[2] = {'d', 'b'};
inline constexpr quint16 kFormatVersion = 111;
// Files below this version hold the old person layout.
inline constexpr quint16 kFirstTreeLayoutVersion = 106;

// Section codes and the end byte.
enum : quint8 {
    kSectionEnd = 1,
    kSectionHeader = 2,
    kSectionPerson = 3,
    kSectionRecord = 4,
    kEndOfData = 99,
};

// Item tags.
enum : quint8 {
    // person fields (field numbers of TWzkTagTexts and the old layout)
    kSurname = 101,
    kGivenNames = 102,
    kBirthDate = 103,
    kBirthPlace = 104,
    kOccupation = 105,
    kFatherName = 106,
    kMotherName = 107,
    kSiblingName = 108,
    kMarriageDate = 109,
    kMarriagePlace = 110,
    kPartnerName = 111,
    kChildName = 112,
    kDeathDate = 113,
    kDeathPlace = 114,
    kReligion = 115,
    kChristeningDate = 116,
    kChristeningAddress = 117,
    kChristeningPlace = 118,
    kGodparents = 119,
    kConfirmationDate = 120,
    kConfirmationAddress = 121,
    kConfirmationPlace = 122,
    kBurialDate = 123,
    kBurialPlace = 124,
    kSex = 125,
    kNote = 131,
    kSource = 132,
    kUid = 133,
    kFather = 151,
    kMother = 152,
    kSibling = 153,
    kPartner = 154,
    kChild = 155,
    kMediaFile = 161,
    kMediaTitle = 162,
    kMediaFolder = 163,
    kMediaAltFolder = 164,
    kMediaLink = 165,
    kChangeDate = 181,
    kChangeTime = 182,
    // node items
    kLevel = 191,
    kTag = 192,
    kXref = 193,
    kValue = 194,
    kField = 195,
    kMediaValue = 196,
    kContinuation = 197,
    kWatchList = 198,
    // header items
    kCopyright = 201,
    kProgram = 202,
    kSubmitter = 203,
    kPersonCount = 204,
    kChecksum = 205,
    kStartMode = 206,
    kStartPerson = 207,
    kDateSeparator = 208,
    kDateFormat = 209,
    kCodePage = 210,
    kWriteProtect = 211,
    kOriginIds = 212,
    kOriginNames = 213,
    kOriginVersions = 214,
    kColourPerson = 215,
    kHeaderNote = 216,
    kPhone = 217,
    kEmail = 218,
    kSurnameMode = 219,
};

// Item tags run from 101 to 219; a file of this program holds no others.
inline constexpr bool IsItemTag(quint8 tag) { return tag >= 101 && tag <= 219; }

// The deepest level a tree may have.  GEDCOM lines of the level below it
// carry only the CONT and CONC lines of the deepest lines (a native file's
// level byte would hold more).
inline constexpr int kMaxLevel = 99;

// UTF-16 units of one text part, and the most data bytes of a part before
// its zero byte.
inline constexpr qsizetype kMaxTextUnits = 32766;
inline constexpr qsizetype kMaxPartBytes = 65534;

// Where the checksum's four bytes lie in a file this program writes: the
// data of the header's first item.
inline constexpr qint64 kChecksumOffset = 8;

// Whether item data can be a text of the layout: a zero byte stands only at
// its end (its terminator), or, in a part holding only the character
// U+0000, before it.
bool IsWellFormedText(QByteArrayView data);
// Whether the data of an item of the current layout can be what its tag
// holds: a number, byte or word at least as long as its type (a longer one
// is read in step), a node's level, field number and media form and the
// checksum exactly as long as their type, a text in a text's form.  Tags the layout does not know pass.  header: an item of the header
// section, else of a person's or a record's.
bool IsWellFormedItem(quint8 tag, QByteArrayView data, bool header);

// The CRC-32 crc continued over bytes that lie at position in the file,
// the checksum's own four bytes (at checksumOffset) counted as zeros.
quint32 ContinueNativeChecksum(quint32 crc, QByteArrayView bytes, qint64 position, qint64 checksumOffset);
// The CRC-32 of a file's bytes with the checksum's own four bytes (at
// checksumOffset) counted as zeros; std::nullopt when it cannot be read.
std::optional<quint32> NativeFileChecksum(const QString& path, qint64 checksumOffset);

}  // namespace native

// The program-wide media target folder: emptied at the start of every save
// and set only when the save copies the pictures along; the writers store
// media folders as this folder.
extern QString MediaTargetFolder;

// The bytes of a text as stored: one entry per part (the first under the
// item's own tag, the others under 197), without the zero bytes.  A part
// holds at most 32766 UTF-16 units and never more than 65534 bytes; a part
// that would be longer in UTF-8 is cut at the last whole character that
// fits, and a surrogate pair is never split.  Every U+0000 is a part of
// its own.
QList<QByteArray> SplitNativeText(const QString& text);

// The writing side of a native file: a buffered byte sink that remembers
// the first write error.  Once it failed, nothing more is written.  Without
// a device the bytes stay in memory until TakeBytes (a part of a file
// encoded on a worker thread).
class TNativeOutput {
public:
    explicit TNativeOutput(QIODevice* device);
    ~TNativeOutput();
    TNativeOutput(const TNativeOutput&) = delete;
    TNativeOutput& operator=(const TNativeOutput&) = delete;

    // Person references and the person count take 4 bytes (more than 65535 persons).
    bool LargeFile = false;
    // The CRC-32 of every byte that went to the device so far.
    quint32 Checksum() const { return m_checksum; }

    void PutByte(quint8 b);
    void PutBytes(const char* data, qsizetype size);
    // Tag, 16-bit length, data (at most 65535 bytes).
    void PutItem(quint8 tag, const char* data, qsizetype size);
    void PutItem(quint8 tag, const QByteArray& data) { PutItem(tag, data.constData(), data.size()); }
    // A text item of one part: the bytes of the text and a zero byte.  The
    // text must fit one part (SplitNativeText).
    void PutTextItem(quint8 tag, const QString& text);
    bool Flush();
    // Memory output: the bytes so far; the output starts empty again.
    QByteArray TakeBytes();
    // Bytes encoded elsewhere, after those buffered.
    void PutBlock(const QByteArray& bytes);
    bool Failed() const { return m_failed; }
    // Marks the output failed (a part encoded elsewhere failed).
    void Fail() { m_failed = true; }

private:
    char* Reserve(qsizetype size);

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    bool m_failed = false;
    quint32 m_checksum = 0;
};

// Item writers; each writes nothing once the output has failed.
// A text: nothing for an empty text, or with writeEmpty the tag and length 0.
void WriteNativeTextField(TNativeOutput& out, quint8 tag, const QString& text, bool writeEmpty);
// A summary for older readers, which the reader skips: only the first part
// of a long text, since a continuation part after it would continue the
// node's value for a reader that takes every part as the value's.
void WriteNativeSummaryField(TNativeOutput& out, quint8 tag, const QString& text, bool writeEmpty);
// 8-bit bytes with a zero byte, in pieces of 65534 bytes under the same tag;
// empty bytes give the tag and length 0.  Zero bytes of the text are left out.
void WriteNativeByteTextField(TNativeOutput& out, quint8 tag, const QByteArray& bytes);
void WriteNativeWordField(TNativeOutput& out, quint8 tag, quint16 value);
void WriteNativeByteField(TNativeOutput& out, quint8 tag, quint8 value);
// 4 bytes in a large file, else the low 16 bits.
void WriteNativeNumberField(TNativeOutput& out, quint8 tag, qint64 value);
// Nothing for a missing person unless writeNull; else the person's number
// (TPerson::Index), -1 for a missing one.
void WriteNativePersonRef(TNativeOutput& out, quint8 tag, const TPerson* person, bool writeNull);

// The reading side: items of a section over a buffered byte reader.
class TNativeInput {
public:
    explicit TNativeInput(ByteFile& file) : m_file(file) {}
    // The next byte, -1 at the end.
    int ReadByte();
    bool ReadWord(quint16& value);
    // The next item of a section: false at the byte 1 or the end of the file
    // (AtEnd tells which).  The data is read whole by the item's length; a
    // file that ends inside an item gives what is there and sets Truncated.
    bool ReadItem(quint8& tag, QByteArray& data);
    // The same without a copy where the item lies whole in the buffer: data
    // then points there, valid until the next read.  An item across the
    // buffer's end is copied into spare.  The data need not end in a zero.
    bool ReadItem(quint8& tag, QByteArrayView& data, QByteArray& spare);
    // Passes over the next item as ReadItem would read it.
    bool SkipItem();
    // Passes over the items up to the byte 1 (or the end of the file), as
    // SkipItem one after the other.
    void SkipSection();
    // Goes on reading at position (of the file).
    bool Seek(qint64 position);
    // The bytes already at hand from the position on (none at the end),
    // for a look ahead that reads nothing.
    qint64 Buffered(const char*& data);
    bool AtEnd();
    bool Truncated() const { return m_truncated; }
    qint64 Position() const;
    qint64 Size() const;

private:
    // The next item when it lies whole in the buffer (passed over), else false
    // and nothing read.
    bool ItemInBuffer(quint8& tag, QByteArrayView& data);
    // The next item byte by byte, when ItemInBuffer could not take it.
    bool ReadItemByBytes(quint8& tag, QByteArray& data);

    ByteFile& m_file;
    bool m_truncated = false;
};

// Numbers of item data: 16 bits for 2 bytes, else the first 4 bytes (fewer
// bytes are zero-extended).
quint32 NativeNumber(QByteArrayView data);
// Whether item data holds the start of a person's or a record's section
// (the end byte, the section code, the level item of the record line): an
// item whose length was damaged runs past its section into the next.
bool HoldsSectionStart(QByteArrayView data);
// The first byte (0 for no data) and a 16-bit word.
quint8 NativeByte(QByteArrayView data);
quint16 NativeWord(QByteArrayView data);

// True when one of the n bytes lies above 7-bit ASCII.
bool HasHighByte(const char* p, qsizetype n);

// Text decodings of item data.
// Code-page decoding: one final zero byte dropped; UTF-8 when the bytes are
// valid UTF-8 with a non-ASCII character, else the given code page.
QString DecodeNativeText(QByteArrayView data, int codePage);
// Plain decoding: the bytes up to the first zero, UTF-8 or the system's
// ANSI code page.
QString DecodeNativePlainText(const QByteArray& data);
// The bytes up to the first zero in the system's ANSI code page.
QString DecodeNativeAnsiText(const QByteArray& data);

}  // namespace wzk
