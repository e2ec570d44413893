// The GEDCOM line writer: escaping, CONT and CONC lines, the split rules,
// and the encodings; every value read back through the line reader.

#include "GedcomTestSupport.h"

#include "base/Encoding.h"
#include "fileio/GedcomLineWriter.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>

using namespace wzk;

namespace {

// Tests of the line writer that compare raw bytes, then read split or encoded values back. Written
// runs a caller's writes on a file over a memory buffer and returns the bytes; Line does so for
// one GEDCOM line. PhysicalLines cuts those bytes at the line ends for length checks, and ReadBack
// joins them into the value again. The inner block ends the file's life before the buffer is read,
// so text it still held must have arrived by then.
QByteArray Written(const std::function<void(TGedcomFile&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TGedcomFile file(&buffer);
        write(file);
    }
    return buffer.data();
}

// utf8 defaults to true here, whereas WriteGedcomLine writes ANSI when its own flag is left out.
QByteArray Line(int level, const QString& tag, const QString& value, bool utf8 = true)
{
    return Written([&](TGedcomFile& f) { WriteGedcomLine(f, gsGedcom, level, tag, value, utf8); });
}

// Lengths measured on the result leave out the CR LF. The checks are EXPECT because ASSERT cannot
// be used in a function that returns a value.
QList<QByteArray> PhysicalLines(const QByteArray& bytes)
{
    // Text ending in a line feed yields one empty last piece, "1 NOTE a\r\n" giving "1 NOTE a\r"
    // and "", which is checked and dropped.
    QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR LF";
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return lines;
}

// The value as a reader gets it back: the first line's value with its CONC
// pieces appended and a line break before every CONT.
QString ReadBack(const QByteArray& bytes, bool utf8)
{
    const QList<test::ReadLine> lines =
        test::ReadAllLines(bytes, utf8 ? GedcomCharset::Utf8 : GedcomCharset::Ansi);
    QString value;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line counts whatever its tag is. Breaks come back as CR LF even if the value
        // was written with a bare LF or CR, so only values without such breaks compare equal.
        if (i == 0)
            value = lines[i].value;
        else if (lines[i].tag == u"CONC")
            value += lines[i].value;
        else if (lines[i].tag == u"CONT")
            value += QStringLiteral("\r\n") + lines[i].value;
        else
            ADD_FAILURE() << "unexpected line " << lines[i].tag.toStdString();
    }
    return value;
}

QString Repeat(const QString& s, int n) { return s.repeated(n); }

struct WrittenLineCase {
    const char* name;
    int level;
    QString tag;
    QString value;
    QByteArray expected;
};

// gtest finds this function through the namespace of the type; without it a failing case would be
// shown as raw bytes.
void PrintTo(const WrittenLineCase& c, std::ostream* os) { *os << c.name; }

class LineWriterCases : public ::testing::TestWithParam<WrittenLineCase> {};

TEST_P(LineWriterCases, WritesTheLines)
{
    const WrittenLineCase& c = GetParam();
    EXPECT_EQ(Line(c.level, c.tag, c.value), c.expected) << c.name;
}

// No name generator is passed, so gtest numbers the cases and their names may contain spaces. Two
// pairs are easily confused: a value that starts with a break keeps the space after its tag, while
// an empty value or empty CONT has none; and the same calendar escape stays as it is under DATE
// but is doubled under _DATX.
INSTANTIATE_TEST_SUITE_P(
    Gedcom, LineWriterCases,
    ::testing::Values(
        WrittenLineCase{"at sign doubled", 1, "EMAIL", "a@b.de", "1 EMAIL a@@b.de\r\n"},
        WrittenLineCase{"pointer unchanged", 1, "FAMS", "@F1@", "1 FAMS @F1@\r\n"},
        WrittenLineCase{"calendar escape in DATE unchanged", 2, "DATE", "ABT @#DJULIAN@ 1700",
                 "2 DATE ABT @#DJULIAN@ 1700\r\n"},
        WrittenLineCase{"at sign in DATE without escape doubled", 2, "DATE", "a@b", "2 DATE a@@b\r\n"},
        WrittenLineCase{"escape outside DATE doubled", 2, "_DATX", "x @#DJULIAN@", "2 _DATX x @@#DJULIAN@@\r\n"},
        WrittenLineCase{"empty value: no space after the tag", 1, "BIRT", "", "1 BIRT\r\n"},
        WrittenLineCase{"record line", 0, "@I1@", "INDI", "0 @I1@ INDI\r\n"},
        WrittenLineCase{"every kind of line break", 1, "NOTE", "a\r\nb\nc\rd",
                 "1 NOTE a\r\n2 CONT b\r\n2 CONT c\r\n2 CONT d\r\n"},
        WrittenLineCase{"lone CR before a CR LF pair", 1, "NOTE", "a\rb\r\nc", "1 NOTE a\r\n2 CONT b\r\n2 CONT c\r\n"},
        WrittenLineCase{"value beginning with a break", 1, "NOTE", "\nx", "1 NOTE \r\n2 CONT x\r\n"},
        WrittenLineCase{"empty line inside", 1, "NOTE", "a\n\nb", "1 NOTE a\r\n2 CONT\r\n2 CONT b\r\n"},
        WrittenLineCase{"final line break kept as an empty CONT", 1, "NOTE", "a\r\n", "1 NOTE a\r\n2 CONT\r\n"},
        WrittenLineCase{"CONT from the caller goes one level down", 1, "CONT", "x", "2 CONT x\r\n"},
        WrittenLineCase{"empty CONT from the caller", 1, "cont", "", "1 cont\r\n"},
        WrittenLineCase{"empty tag: level and value only", 1, "", "a\nb", "1 a\nb\r\n"}));

// A physical line holds at most 252 characters, level and tag included. For 300 letters, "1 NOTE "
// takes 7 and leaves room for 245, so 55 go into a CONC line behind another 7.
TEST(GedcomLineWriter, SplitsLongLinesIntoConcLines)
{
    struct SplitCase {
        const char* name;
        QString value;
        // Counted in UTF-16 units with level and tag but without CR LF, so an emoji counts as two.
        QList<int> lengths;  // of the physical lines
    };
    // In the spaces case each cut line holds 13 characters of the value. After four cuts 248
    // remain, which with the prefix make 255, still too long; the fifth leaves 235. In the
    // surrogate case the first emoji would occupy positions 252 and 253, so the line ends at 251.
    const QList<SplitCase> cases = {
        {"300 characters without spaces", Repeat("x", 300), {252, 7 + 55}},
        // "1 NOTE " + 244 letters puts a space at position 252: the split moves
        // down until neither neighbour is a space.
        {"space at position 252", Repeat("a", 244) + u' ' + Repeat("b", 100), {250, 7 + 1 + 1 + 100}},
        {"space at position 253", Repeat("a", 245) + u' ' + Repeat("b", 100), {251, 7 + 1 + 1 + 100}},
        // Spaces everywhere: every line keeps 20 characters.
        {"spaces only", u'x' + Repeat(" ", 299), {20, 20, 20, 20, 20, 7 + 235}},
        {"a continuation that is still too long", Repeat("y", 600), {252, 252, 7 + 110}},
        {"no split inside a surrogate pair", Repeat("a", 244) + Repeat(QStringLiteral("\U0001F600"), 10),
         {251, 7 + 20}},
    };
    for (const SplitCase& c : cases) {
        const QByteArray bytes = Line(1, "NOTE", c.value);
        QList<int> lengths;
        for (const QByteArray& l : PhysicalLines(bytes))
            lengths << int(QString::fromUtf8(l).size());
        EXPECT_EQ(lengths, c.lengths) << c.name;
        const QList<QByteArray> lines = PhysicalLines(bytes);
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith("2 CONC ")) << c.name;
        // Matching lengths alone would not show a space lost at a cut.
        EXPECT_EQ(ReadBack(bytes, true), c.value) << c.name;
    }
}

TEST(GedcomLineWriter, MeasuresAndWritesInTheEncodingWritten)
{
    SetAnsiCodePage(1252);
    // UTF-8: 252 characters per line, not bytes.
    const QString umlauts = Repeat(QStringLiteral("\u00E4"), 300);
    // The first line holds 245 umlauts of two bytes each, thus 497 bytes in 252 characters; a
    // limit in bytes would cut much earlier.
    const QByteArray utf8 = Line(1, "NOTE", umlauts);
    EXPECT_EQ(QString::fromUtf8(PhysicalLines(utf8).first()).size(), 252);
    EXPECT_EQ(ReadBack(utf8, true), umlauts);

    struct AnsiCase {
        const char* name;
        QString value;
        QString readBack;  // what the file then holds
    };
    const QList<AnsiCase> cases = {
        {"umlauts in the code page", QStringLiteral("Gr\u00FC\u00DFe"), QStringLiteral("Gr\u00FC\u00DFe")},
        // These ANSI bytes (C3 A4) also read as UTF-8 "ä": they must stay what they are.
        {"text whose bytes look like UTF-8", Repeat(QStringLiteral("\u00C3\u00A4"), 200),
         Repeat(QStringLiteral("\u00C3\u00A4"), 200)},
        {"a character the code page lacks", QStringLiteral("\u0141\u00F3d\u017A"), QStringLiteral("L\u00F3dz")},
    };
    for (const AnsiCase& c : cases) {
        const QByteArray ansi = Line(1, "NOTE", c.value, false);
        // In code page 1252 a character is one byte, so here the byte count is the line length.
        for (const QByteArray& l : PhysicalLines(ansi))
            EXPECT_LE(l.size(), 252) << c.name;
        EXPECT_EQ(ReadBack(ansi, false), c.readBack) << c.name;
        // Nine bytes are the prefix of 7 and the first two of the value. Comparing them raw shows,
        // without the reader's help, that C3 A4 was neither merged into E4 nor encoded again.
        EXPECT_EQ(ansi.left(9), QByteArray("1 NOTE ") + ToAnsiBytes(c.readBack).left(2)) << c.name;
    }
}

TEST(GedcomLineWriter, FormsPrologueAndTrailer)
{
    const QByteArray bytes = Written([](TGedcomFile& f) {
        WriteFilePrologue(f, gsGedcom, true);
        WriteGedcomLine(f, gsGedcom, 0, "HEAD");
        WriteGedcomLine(f, gsGedcom, 1, "CHAR", true);
        WriteGedcomLine(f, gsGedcom, 1, "NOTE", QStringLiteral("\u00E4"));        // ANSI
        WriteGedcomLine(f, gsGedcom, 1, "NOTE", QStringLiteral("\u00E4"), true);  // UTF-8
        // A syntax number the writer does not know produces no output, and neither does an XML
        // syntax with nothing installed; both texts are absent from the expected bytes.
        WriteGedcomLine(f, 7, 1, "NOTE", QStringLiteral("unknown syntax"));
        WriteGedcomLine(f, gsGedml, 1, "NOTE", QStringLiteral("no XML syntax installed"));
        WriteFileTrailer(f, gsGedcom);
    });
    // The literal is divided after \xBF because a hex escape takes in every hex digit that
    // follows, and the 0 of "0 HEAD" would become part of it.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "0 HEAD\r\n1 CHAR\r\n1 NOTE \xE4\r\n1 NOTE \xC3\xA4\r\n0 TRLR\r\n"));
    EXPECT_EQ(Written([](TGedcomFile& f) { WriteFilePrologue(f, gsGedcom, false); }), QByteArray());
}

TEST(GedcomLineWriter, HandsXmlLinesToTheInstalledSyntax)
{
    // Notes each call as text and writes only in the prologue, so anything else in the output
    // would come from the writer itself.
    struct Recorder final : TGedcomLineSyntax {
        QStringList calls;
        void WritePrologue(TGedcomFile& file, int syntax, bool utf8) override
        {
            calls << QStringLiteral("prologue %1 %2").arg(syntax).arg(utf8);
            file.WriteLineText(QStringLiteral("<GED>"), true);
        }
        void WriteTrailer(TGedcomFile&, int syntax) override { calls << QStringLiteral("trailer %1").arg(syntax); }
        void WriteLine(TGedcomFile&, int syntax, int level, const QString& tag, const QString& value) override
        {
            calls << QStringLiteral("%1 %2 %3 [%4]").arg(syntax).arg(level).arg(tag, value);
        }
    } recorder;
    const QByteArray bytes = Written([&](TGedcomFile& f) {
        f.SetLineSyntax(&recorder);
        WriteFilePrologue(f, gsGedml, true);
        WriteGedcomLine(f, gsGedml, 1, "EMAIL", QStringLiteral("a@b \u0141"));
        WriteGedcomLine(f, gsGedcomXml, 1, "NOTE", QStringLiteral("a\nb"), true);
        WriteFileTrailer(f, gsGedml);
    });
    EXPECT_EQ(recorder.calls, (QStringList{"prologue 1 1", "1 1 EMAIL [a@@b L]", "2 1 NOTE [a\nb]", "trailer 1"}));
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF<GED>\r\n"));
}

TEST(GedcomLineWriter, WritesNothingAfterAWriteError)
{
    // A device that takes the first block and refuses everything after it.
    struct FailingDevice final : QIODevice {
        qint64 accepted = 0;
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 n) override
        {
            if (accepted > 0)
                return -1;
            accepted += n;
            return n;
        }
    } device;
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    TGedcomFile file(&device);
    WriteGedcomLine(file, gsGedcom, 0, "HEAD");
    // Flushing here makes HEAD the one block the device takes; otherwise both lines could reach it
    // together.
    EXPECT_TRUE(file.Flush());
    WriteGedcomLine(file, gsGedcom, 1, "NOTE", QStringLiteral("lost"));
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.HasError());
    WriteGedcomLine(file, gsGedcom, 1, "NOTE", QStringLiteral("never"));
    WriteFileTrailer(file, gsGedcom);
    EXPECT_FALSE(file.Flush());
    // Only "0 HEAD\r\n" arrived: 6 characters and the 2 of the line end.
    EXPECT_EQ(device.accepted, 8);
}

}  // namespace
