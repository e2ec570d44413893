/*
 * Checks how text becomes bytes and back when ANSI and UTF-8 are mixed, and how the readers built
 * on that split files into lines, CSV records, language sections and JPEG comments. The tables
 * give exact bytes, mostly as hex, so that the encoding of the source does not blur what is
 * expected. The ANSI code page is state shared by the process; the test that changes it holds a
 * guard that sets 1252 again, which the other tests rely on.
 */
#include "base/ByteFile.h"
#include "base/Encoding.h"
#include "base/IniFile.h"

#include <QBuffer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Restores the ANSI code page after a test that changes it.
struct CodePageGuard {
    // Runs on every way out of the test, so a failed check does not leave a foreign code page to
    // the tests after it.
    ~CodePageGuard() { SetAnsiCodePage(1252); }
};

}  // namespace

// ANSI is chosen when the code page holds the whole text and its bytes could not be mistaken for
// UTF-8. "Ã¼" fits code page 1252 as C3 BC, but those bytes read back as "ü", so it is stored as
// UTF-8 instead.
TEST(Encoding, StoredTextBytesChooseAnsiOrUtf8)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("Smith"), QByteArray("Smith")},
        {QStringLiteral("Müller"), Hex("4DFC6C6C6572")},
        {QStringLiteral("Łódź"), QStringLiteral("Łódź").toUtf8()},           // beyond the code page
        {QStringLiteral("Ã¼"), Hex("C383C2BC")},                            // ANSI bytes C3 BC would read as ü
        {QStringLiteral("€ 5"), Hex("802035")},
        {QStringLiteral("日本"), QStringLiteral("日本").toUtf8()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeAnsiOrUtf8(c.text).toHex(' '), c.bytes.toHex(' ')) << c.text.toStdString();
        // The choice of encoding is not stored with the bytes, so the round trip shows that the
        // decoder finds it again from the bytes alone.
        EXPECT_EQ(DecodeAnsiOrUtf8(EncodeAnsiOrUtf8(c.text)), c.text) << c.text.toStdString();
        EXPECT_EQ(EncodeAnsiOrUtf8Text(c.text), c.bytes);
    }
}

// Well-formed UTF-8 with at least one byte above 7F counts as UTF-8; the rest is read as ANSI.
// Plain ASCII therefore gives false, though its text is the same either way. EDA080 encodes a
// surrogate: it passes the test, but the decoder puts a replacement character for each of its
// three bytes.
TEST(Encoding, DecodingTellsUtf8FromAnsiByTheUtf8Test)
{
    struct Case { QByteArray bytes; bool utf8; QString text; };
    const Case cases[] = {
        {Hex("C3BC"), true, QStringLiteral("ü")},
        {Hex("FC"), false, QStringLiteral("ü")},
        {QByteArray("plain"), false, QStringLiteral("plain")},
        {Hex("C2"), false, QStringLiteral("Â")},                    // cut-off sequence
        {Hex("C0AF"), false, QStringLiteral("À¯")},                 // overlong form
        {Hex("EDA080"), true, QStringLiteral("\uFFFD\uFFFD\uFFFD")},  // passes the test, as the table says
        {Hex("F09F9880"), true, QStringLiteral("😀")},
        {Hex("F4908080"), false, QStringLiteral("ô\u0090€€")},       // beyond U+10FFFF
        {Hex("E282AC"), true, QStringLiteral("€")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8WithNonAscii(c.bytes), c.utf8) << c.bytes.toHex().constData();
        EXPECT_EQ(DecodeAnsiOrUtf8(c.bytes), c.text) << c.bytes.toHex().constData();
    }
    // Decoding stops at the first zero byte, so "tail" is dropped.
    EXPECT_EQ(DecodeAnsiOrUtf8CStr("M\xC3\xBCller\0tail"), QStringLiteral("Müller"));
}

TEST(Encoding, RepairAndUnicodeNeeds)
{
    // Text whose ANSI bytes form valid UTF-8 is decoded once more. "Müller" has the lone byte FC
    // there, which is not UTF-8, and stays as it is.
    EXPECT_EQ(RepairUtf8Text(QStringLiteral("Ã¼")), QStringLiteral("ü"));
    EXPECT_EQ(RepairUtf8Text(QStringLiteral("Müller")), QStringLiteral("Müller"));
    EXPECT_FALSE(NeedsUnicode(QString()));
    EXPECT_FALSE(NeedsUnicode(QStringLiteral("Müller")));
    EXPECT_TRUE(NeedsUnicode(QStringLiteral("Łódź")));
    EXPECT_EQ(Utf8BytesToText(QStringLiteral("MÃ¼ller"), true), QStringLiteral("Müller"));
    EXPECT_EQ(Utf8BytesToText(QStringLiteral("MÃ¼ller"), false), QStringLiteral("MÃ¼ller"));
    EXPECT_EQ(TextToBytes(QStringLiteral("ü"), true), Hex("C3BC"));
    EXPECT_EQ(TextToBytes(QStringLiteral("ü"), false), Hex("FC"));
    // Missing characters get a best-fit letter or "?".
    EXPECT_EQ(ToAnsiBytes(QStringLiteral("Łódź 日")), QByteArray("L\xF3" "dz ?"));
}

// Unknown page numbers are treated in two ways: DecodeInCodePage gives an empty text, while
// RecodeUtf8Text keeps what it was given.
TEST(Encoding, OtherCodePages)
{
    CodePageGuard guard;
    // Bytes of a DOS file read as ANSI, decoded again in code page 850.
    const QString asAnsi = FromAnsiBytes(Hex("81"));  // the ANSI reading of ü in 850
    EXPECT_EQ(DecodeInCodePage(asAnsi, 850), QStringLiteral("ü"));
    EXPECT_EQ(DecodeInCodePage(QStringLiteral("abc"), 99999), QString());
    EXPECT_EQ(RecodeUtf8Text(asAnsi.toUtf8(), 850), QStringLiteral("ü"));
    EXPECT_EQ(RecodeUtf8Text(QByteArray("M\xC3\xBC"), 99999), QStringLiteral("Mü"));  // unknown page keeps the text
    EXPECT_EQ(DecodeCodePage(Hex("8A"), 10000), QStringLiteral("ä"));                 // macintosh
    EXPECT_EQ(EncodeCodePage(QStringLiteral("ąę"), 1250), Hex("B9EA"));

    EXPECT_TRUE(HasAnsiUmlauts(Hex("4DFC")));
    EXPECT_FALSE(HasAnsiUmlauts(QByteArray("Muller")));
    SetAnsiCodePage(1250);
    EXPECT_EQ(AnsiCodePage(), 1250);
    EXPECT_FALSE(HasAnsiUmlauts(Hex("4DFC")));  // only under code page 1252
    // Under 1250 the four letters fit one byte each, where the same word needs UTF-8 under 1252.
    // The byte A3 cannot start a UTF-8 sequence, so decoding falls back to ANSI.
    EXPECT_EQ(EncodeAnsiOrUtf8(QStringLiteral("Łódź")), Hex("A3F3649F"));
    EXPECT_EQ(DecodeAnsiOrUtf8(Hex("A3F3649F")), QStringLiteral("Łódź"));
}

// CR LF and LF CR each count as one line end, a CR or LF alone does too, and two LF in a row are
// two. A limit of 3 cuts "abcdefg" into abc, def and g without losing bytes; -1 sets no limit.
TEST(ByteFile, LineReaderEndsLinesAtEveryLineEnd)
{
    struct Case { QByteArray data; int limit; QList<QByteArray> lines; };
    const Case cases[] = {
        {QByteArray("a\r\nb\n\rc\rd"), -1, {"a", "b", "c", "d"}},
        {QByteArray("abcdefg\n"), 3, {"abc", "def", "g"}},
        {QByteArray("x\xFFy\nlast"), -1, {"x\xFFy", "last"}},
        {QByteArray("\n\nz"), -1, {"", "", "z"}},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.data);
        buffer.open(QIODevice::ReadOnly);
        ByteFile file(&buffer);
        QList<QByteArray> got;
        while (!file.AtEnd())
            got << ReadByteLine(file, c.limit);
        EXPECT_EQ(got, c.lines) << c.data.constData();
    }
}

// 300000 bytes pass the 65536 byte boundary four times. The line lengths vary with the number and
// its repeat count, which shifts where the line ends fall, and the two kinds of line end
// alternate.
TEST(ByteFile, ReadersWorkAcrossBufferBoundaries)
{
    // Lines and CR LF pairs that straddle the 64 KiB buffer still come out whole.
    QByteArray data;
    QList<QByteArray> expected;
    for (int i = 0; data.size() < 300000; ++i) {
        QByteArray line = QByteArray::number(i).repeated(1 + i % 37);
        expected << line;
        data += line + (i % 2 ? "\r\n" : "\n");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.ged");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    // Closing writes out what the QFile still buffers, before the same path is opened for reading.
    out.close();
    ByteFile file(path);
    ASSERT_TRUE(file.IsOpen());
    QList<QByteArray> got;
    while (!file.AtEnd())
        got << ReadLongByteLine(file);
    // The data ends with a line end, so the comparison also shows that no empty line is added
    // after it.
    EXPECT_EQ(got, expected);
}

// A record ends at a line end outside quotes and gets a zero byte in place of that line end.
// Doubled quotes stay doubled, and an unclosed quote runs on to the end of the data.
TEST(ByteFile, CsvRecordsKeepLineEndsInsideQuotes)
{
    struct Case { QByteArray data; QList<QByteArray> records; };
    // The lengths are given because a QByteArray made from a plain literal would stop at the zero
    // byte and lose it: the first record is 10 bytes and the zero.
    const Case cases[] = {
        {QByteArray("a;\"x\r\ny\";b\r\nnext"), {QByteArray("a;\"x\r\ny\";b\0", 11), QByteArray("next\0", 5)}},
        {QByteArray("\"say \"\"hi\"\"\";2\nz\n"), {QByteArray("\"say \"\"hi\"\"\";2\0", 15), QByteArray("z\0", 2)}},
        {QByteArray("one\r"), {QByteArray("one\0", 4)}},
        {QByteArray("\"open\nto end"), {QByteArray("\"open\nto end\0", 13)}},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.data);
        buffer.open(QIODevice::ReadOnly);
        ByteFile file(&buffer);
        QList<QByteArray> got;
        while (!file.AtEnd())
            got << ReadCsvRecordBytes(file);
        EXPECT_EQ(got, c.records) << c.data.constData();
        EXPECT_EQ(ReadCsvRecordBytes(file), QByteArray(1, '\0'));  // at the end: an empty record
    }
}

// U+010A is stored in UTF-16LE as the bytes 0A 01. A reader looking for line ends byte by byte
// would split the last record there and be one byte off afterwards.
TEST(ByteFile, WideCsvRecordsStayAligned)
{
    const QString text = QStringLiteral("Name\tOrt\n\"Zeile 1\nZeile 2\"\tKöln\r\nŁódź\t\u010A");
    QStringEncoder le(QStringConverter::Utf16LE);
    QBuffer buffer;
    buffer.setData(le.encode(text));
    buffer.open(QIODevice::ReadOnly);
    ByteFile file(&buffer);
    QStringList got;
    while (!file.AtEnd())
        got << ReadCsvRecordWide(file);
    // Wide records end in one zero character, as the byte records end in a zero byte.
    const QChar z(0);
    EXPECT_EQ(got, (QStringList{QStringLiteral("Name\tOrt") + z, QStringLiteral("\"Zeile 1\nZeile 2\"\tKöln") + z,
                                QStringLiteral("Łódź\t\u010A") + z}));
}

TEST(Encoding, LanguageSectionsCompleteEmptyValuesFromTheFallback)
{
    // Without a byte-order mark a language file is read as ANSI and its UTF-8
    // bytes are decoded line by line.
    IniFile german, english;
    // The value behind Umlaut is UTF-8, and the literal is split so that the e is not taken into
    // the hex escape. "Formula=a=" has a second equals sign that must stay in the value.
    german.LoadFromBytes("[$CONSTANTS]\nYes=Ja\nTitle=\nFormula=a=\nUmlaut=Gr\xC3\xBC\xC3\x9F" "e\n");
    english.LoadFromBytes("\xEF\xBB\xBF[$CONSTANTS]\nTitle=Family tree\nYes=Yes\n");
    ASSERT_TRUE(german.ReadAsSingleByte());
    ASSERT_FALSE(english.ReadAsSingleByte());
    QStringList lines;
    ReadLanguageSection(&german, &english, QStringLiteral("$constants"), lines);
    // Order and keys follow the first file: Title is empty there and takes the English value,
    // while Yes keeps "Ja". The section is found although its name is written in small letters.
    EXPECT_EQ(lines, (QStringList{"Yes=Ja", "Title=Family tree", "Formula=a=", QStringLiteral("Umlaut=Grüße")}));
    lines.clear();
    ReadLanguageSection(&german, nullptr, QStringLiteral("$CONSTANTS"), lines);
    EXPECT_EQ(lines.at(1), "Title=");
    // The list is not cleared first: it still holds the four lines of the call before, and the
    // count shows that a null first file adds none, even with a fallback at hand.
    ReadLanguageSection(nullptr, &english, QStringLiteral("$CONSTANTS"), lines);
    EXPECT_EQ(lines.size(), 4);
}

// Segments are walked by their length fields until FFDA, where the image data starts; a comment
// behind it is not found. Files that are empty, cut off, missing or not JPEG give an empty text.
// The comment bytes are decoded as ANSI here, FC as "ü".
TEST(Encoding, JpegCommentIsTheFirstCommentBeforeTheImage)
{
    QTemporaryDir dir;
    struct Case { const char* name; QByteArray data; QString comment; };
    // A segment's length counts its own two bytes: 6 stands for these two and the four letters of
    // "Exif".
    const QByteArray app1 = Hex("FFE10006") + QByteArray("Exif");
    const Case cases[] = {
        {"comment.jpg", Hex("FFD8") + app1 + Hex("FFFE0006") + QByteArray("Oma\xFC") + Hex("FFDA0002"),
         QStringLiteral("Omaü")},
        {"none.jpg", Hex("FFD8") + app1 + Hex("FFDA0002") + Hex("FFFE0005") + QByteArray("no!"), QString()},
        {"picture.png", Hex("89504E470D0A1A0A"), QString()},
        {"cut.jpg", Hex("FFD8FFFE00"), QString()},
        {"empty.jpg", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.data);
        f.close();
        EXPECT_EQ(ReadJpegComment(path), c.comment) << c.name;
    }
    EXPECT_EQ(ReadJpegComment(dir.filePath("missing.jpg")), QString());
}

// The comment of a picture of any size is found by reading its segment
// headers only: a picture of 64 MB behind the comment costs a few reads,
// not its size (the bytes the process read, as the kernel counts them).
TEST(Encoding, JpegCommentOfAHugePictureReadsOnlyItsHeaders)
{
    // rchar adds up the bytes returned by the read calls of the whole process, whether they come
    // from disk or from the cache. -1 stands for a system without this counter, which the test
    // then reports as a failure.
    const auto bytesReadSoFar = [] {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        return qint64(-1);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Hex("FFD8FFE0FFFF"));  // a segment of the largest length, skipped
    // The header takes 6 bytes, and a length of FFFF less its own two bytes leaves FFFD bytes of
    // content, so the next segment starts at 6 + FFFD. The gap is not written and reads as zeros.
    f.seek(6 + 0xFFFD);
    f.write(Hex("FFFE0006") + QByteArray("Oma\xFC") + Hex("FFDA0002"));
    ASSERT_TRUE(f.resize(64 * 1024 * 1024));  // sparse: the picture data
    f.close();
    const qint64 before = bytesReadSoFar();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    EXPECT_EQ(ReadJpegComment(path), QStringLiteral("Omaü"));
    // The counter also includes reading /proc/self/io itself and other small reads, so the limit
    // is a loose 1 MiB, still far below the 64 MiB of the file.
    EXPECT_LT(bytesReadSoFar() - before, 1024 * 1024);
}
