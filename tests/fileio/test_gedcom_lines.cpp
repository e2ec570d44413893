/*
 * Feeds small GEDCOM byte strings to the line reader and compares the level, tag, value and path
 * it reports with hand-written lines. Render turns a whole input into strings for the case table,
 * while the other tests drive a reader directly to check line ends, skipped lines, positions and
 * shared tags. A reader is opened first, then given its charset or source id, then read until it
 * returns false. The last test writes its sources to disk and compares reading them in blocks with
 * reading them whole from memory.
 */
#include "GedcomTestSupport.h"

#include "TestEnv.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

using namespace wzk;
using wzk::test::ReadAllLines;

namespace {

// "level TAG [value] path" per line.
QStringList Render(const QByteArray& bytes, GedcomCharset charset = GedcomCharset::Utf8, const QString& sourceId = {})
{
    GedcomReader reader;
    reader.OpenBytes(bytes);
    reader.SetCharset(charset);
    reader.SetSourceId(sourceId);
    QStringList out;
    while (reader.ReadGedcomLine())
        out << QStringLiteral("%1 %2 [%3] %4").arg(reader.Level()).arg(reader.Tag(), reader.Value(), reader.Path().toString());
    // After the last line the reader must be back at level -1 with empty tag and value. As this
    // stands in Render, each table case checks the end state as well.
    EXPECT_EQ(reader.Level(), -1);
    EXPECT_TRUE(reader.Tag().isEmpty());
    EXPECT_TRUE(reader.Value().isEmpty());
    return out;
}

// One table row: the name appears only in the failure message, and expected holds Render's format,
// one entry per line the reader delivers, which can be fewer than the input has.
struct LineCase {
    const char* name;
    const char* input;
    QStringList expected;
};

class GedcomLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(GedcomLineCases, ReadsAsExpected)
{
    const LineCase& c = GetParam();
    // The QByteArray is built from a C string and ends at the first zero byte, so a table input
    // cannot contain one.
    EXPECT_EQ(Render(QByteArray(c.input)), c.expected) << c.name;
}

// A line that cannot be a child of the one before becomes its CONT with the whole text as value:
// "3 DATE 1900" after level 1 gives level 2, CONT, "3 DATE 1900". On level 0 the id takes the
// tag's place and the type moves into the value. A pointer without its closing "@" takes in the
// CONC lines below it, so "@S1", "2" and "3@" become "@S123@" and those CONC lines are not
// delivered; with no CONC below, "@S1" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Reader, GedcomLineCases,
    ::testing::Values(
        LineCase{"paths", "0 @I1@ INDI\n1 NAME John /Smith/\n2 GIVN John\n1 BIRT\n2 DATE 1900\n3 TIME 12:00\n2 PLAC X\n",
                 {"0 @I1@ [INDI] @I1@", "1 NAME [John /Smith/] NAME", "2 GIVN [John] NAME.GIVN", "1 BIRT [] BIRT",
                  "2 DATE [1900] BIRT.DATE", "3 TIME [12:00] BIRT.DATE.TIME", "2 PLAC [X] BIRT.PLAC"}},
        LineCase{"conc keeps spaces after its one delimiter", "0 @N1@ NOTE a\n1 conc  and more\n1 NOTE    text\n",
                 {"0 @N1@ [NOTE a] @N1@", "1 CONC [ and more] CONC", "1 NOTE [text] NOTE"}},
        LineCase{"cont and conc paths", "1 NOTE first\n2 CONT second\n2 CONC  third\n2 CONT\n",
                 {"1 NOTE [first] NOTE", "2 CONT [second] NOTE.CONT", "2 CONC [ third] NOTE.CONC", "2 CONT [] NOTE.CONT"}},
        LineCase{"two-digit level", "1 NOTE a\n10 NOTE x\n", {"1 NOTE [a] NOTE", "2 CONT [10 NOTE x] NOTE.CONT"}},
        LineCase{"lines without level", "1 NOTE a\nfree text\nmore text\n",
                 {"1 NOTE [a] NOTE", "2 CONT [free text] NOTE.CONT", "2 CONT [more text] NOTE.CONT"}},
        LineCase{"level jump", "1 BIRT\n3 DATE 1900\n", {"1 BIRT [] BIRT", "2 CONT [3 DATE 1900] BIRT.CONT"}},
        LineCase{"xref with a space", "0 @I 1@ INDI\n", {"0 @I 1@ [INDI] @I 1@"}},
        LineCase{"escaped at signs", "1 NOTE a@@b and @@@@\n1 EMAIL x@@y.de\n",
                 {"1 NOTE [a@b and @@] NOTE", "1 EMAIL [x@y.de] EMAIL"}},
        LineCase{"pointer trimmed", "1 FAMC   @F1@  \n1 NOTE @@ sign\n", {"1 FAMC [@F1@] FAMC", "1 NOTE [@ sign] NOTE"}},
        LineCase{"dots in tags", "1 _my.tag x\n", {"1 _MY_TAG [x] _MY_TAG"}},
        LineCase{"blank, comment and indented lines", "\n   \n; comment\n  \t1 NAME x\n\n", {"1 NAME [x] NAME"}},
        LineCase{"trailing spaces of values stay", "1 NAME x  \n1 NOTE\t \n", {"1 NAME [x  ] NAME", "1 NOTE [] NOTE"}},
        LineCase{"record lines", "0 @S1@  SOUR  \n0 @N1@ NOTE  two  \n0 HEAD\n0 TRLR",
                 {"0 @S1@ [SOUR] @S1@", "0 @N1@ [NOTE  two  ] @N1@", "0 HEAD [] HEAD", "0 TRLR [] TRLR"}},
        LineCase{"last line without line end", "0 HEAD\n1 CHAR UTF-8", {"0 HEAD [] HEAD", "1 CHAR [UTF-8] CHAR"}},
        LineCase{"broken pointer joined", "1 SOUR @S1\n2 CONC 2\n2 CONC 3@\n2 PAGE 4\n",
                 {"1 SOUR [@S123@] SOUR", "2 PAGE [4] SOUR.PAGE"}},
        LineCase{"broken pointer without conc", "1 SOUR @S1\n2 DATE 1900\n",
                 {"1 SOUR [@S1] SOUR", "2 DATE [1900] SOUR.DATE"}},
        LineCase{"broken record head", "0 @I\n1 CONC 1@ INDI\n1 NAME A\n",
                 {"0 @I1@ [INDI] @I1@", "1 NAME [A] NAME"}},
        LineCase{"record head without type", "0 @X1@\n1 NAME A\n", {"0 @X1@ [] @X1@", "1 NAME [A] NAME"}}));

TEST(GedcomLineReader, LineEndsOfEveryKindGiveTheSameLines)
{
    const QStringList expected{"0 HEAD [] HEAD", "1 NOTE [a] NOTE", "2 CONT [] NOTE.CONT", "0 TRLR [] TRLR"};
    for (const char* eol : {"\n", "\r", "\r\n", "\n\r"}) {
        QByteArray bytes = QByteArray("0 HEAD") + eol + "1 NOTE a" + eol + "2 CONT" + eol + "0 TRLR" + eol;
        // The line end is named in hex because it would be invisible in the message: CR LF shows
        // as 0d0a.
        EXPECT_EQ(Render(bytes), expected) << QByteArray(eol).toHex().constData();
    }
    // Mixed ends, and two CRs are two line ends (an empty line between).
    EXPECT_EQ(Render("0 HEAD\r\n1 NOTE a\n\r2 CONT\r\r0 TRLR"), expected);
}

TEST(GedcomLineReader, OverlongLinesStayWhole)
{
    // Cut after 1999 characters, the rest of the value would begin with "1 " and pass for a level
    // 1 line. The count of two lines below would then fail.
    QByteArray longText(5000, 'x');
    longText[1999] = '1';
    longText[2000] = ' ';  // would look like a level at the old split point
    const QList<wzk::test::ReadLine> lines = ReadAllLines("1 NOTE " + longText + "\n1 NAME y\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value, QString::fromLatin1(longText));
    EXPECT_EQ(lines[1].tag, "NAME");
}

TEST(GedcomLineReader, UnusableLinesAreReportedOnceAndSkipped)
{
    GedcomReader reader;
    reader.OpenBytes("0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n2 #PLAC x\n2 PLAC Y\n");
    QList<std::pair<qint64, QString>> reported;
    reader.OnIgnoredLine = [&](qint64 line, const QString& raw) { reported.append({line, raw}); };
    const QList<wzk::test::ReadLine> lines = ReadAllLines(reader);
    ASSERT_EQ(reported.size(), 1);
    // Line numbers start at 1 and count input lines, so the unusable line is 4 although only three
    // lines were delivered before it.
    EXPECT_EQ(reported[0].first, 4);
    EXPECT_EQ(reported[0].second, "2 #PLAC x");
    // Five lines go in and four come out. The assertion also guards the index 3 used next.
    ASSERT_EQ(lines.size(), 4);
    // The skipped line does not disturb the path of the next one.
    EXPECT_EQ(lines[3], (wzk::test::ReadLine{2, "PLAC", "Y", "BIRT.PLAC"}));

    // The person counter skips them silently.
    GedcomReader counter;
    counter.OpenBytes("1 2X y\n");
    counter.SetCountOnly(true);
    int calls = 0;
    counter.OnIgnoredLine = [&](qint64, const QString&) { ++calls; };
    // The only line is unusable, so the first read already finds the end of the input and returns
    // false.
    EXPECT_FALSE(counter.ReadGedcomLine());
    EXPECT_EQ(calls, 0);
}

TEST(GedcomLineReader, ProGenPropTags)
{
    // With the source id PRO-GEN, whatever follows the four letters PROP goes to the front of the
    // value, in upper or lower case: "PROP12 value" gives "12 value" and "property x" gives "erty
    // x". With another id the whole word remains the tag, in capitals.
    const QByteArray bytes = "0 @I1@ INDI\n1 PROP12 value\n1 property x\n";
    EXPECT_EQ(Render(bytes, GedcomCharset::Utf8, "PRO-GEN"),
              (QStringList{"0 @I1@ [INDI] @I1@", "1 PROP [12 value] PROP", "1 PROP [erty x] PROP"}));
    EXPECT_EQ(Render(bytes, GedcomCharset::Utf8, "OTHER"),
              (QStringList{"0 @I1@ [INDI] @I1@", "1 PROP12 [value] PROP12", "1 PROPERTY [x] PROPERTY"}));
}

TEST(GedcomLineReader, PushBackAndPositions)
{
    GedcomReader reader;
    const QByteArray bytes = "0 HEAD\n1 SOUR X\n";
    reader.OpenBytes(bytes);
    reader.SetCharset(GedcomCharset::Utf8);
    ASSERT_TRUE(reader.ReadGedcomLine());
    // Position counts bytes and includes the line end just read: "0 HEAD" and its LF make 7.
    EXPECT_EQ(reader.Position(), 7);
    // The next read must deliver the pushed back line once more, and the one after it goes on with
    // new input.
    reader.PushBack();
    ASSERT_TRUE(reader.ReadGedcomLine());
    EXPECT_EQ(reader.Tag(), "HEAD");
    ASSERT_TRUE(reader.ReadGedcomLine());
    EXPECT_EQ(reader.Tag(), "SOUR");
    // Reading the pushed back line again does not count it twice, otherwise this would be 3.
    EXPECT_EQ(reader.LineNumber(), 2);
    EXPECT_EQ(reader.Position(), bytes.size());
    // Two reads past the end: the second must fail like the first and not deliver an old line
    // again.
    EXPECT_FALSE(reader.ReadGedcomLine());
    EXPECT_FALSE(reader.ReadGedcomLine());
}

TEST(GedcomLineReader, KeepPathPrefix)
{
    // The number is how many leading tags to keep, and the result ends in a dot. Asking for more
    // tags than there are gives the whole path, while zero or less gives an empty text.
    EXPECT_EQ(KeepPathPrefix(u"BIRT.DATE.TIME", 1), "BIRT.");
    EXPECT_EQ(KeepPathPrefix(u"BIRT.DATE.TIME", 2), "BIRT.DATE.");
    EXPECT_EQ(KeepPathPrefix(u"BIRT", 2), "BIRT.");
    EXPECT_EQ(KeepPathPrefix(u"BIRT.DATE", 0), "");
    EXPECT_EQ(KeepPathPrefix(u"BIRT.DATE", -1), "");
}

TEST(GedcomLineReader, TagsAreSharedTexts)
{
    GedcomReader reader;
    reader.OpenBytes("1 BIRT\n1 birt\n");
    reader.SetCharset(GedcomCharset::Utf8);
    ASSERT_TRUE(reader.ReadGedcomLine());
    // The copy keeps the first tag's buffer alive, so the second tag cannot land at the same
    // address by chance.
    const QString first = reader.Tag();
    ASSERT_TRUE(reader.ReadGedcomLine());
    // Compares addresses, not letters: "BIRT" and "birt" must end up as one shared buffer.
    EXPECT_EQ(first.constData(), reader.Tag().constData());
}

}  // namespace

namespace {

// Reading a file in blocks of any size gives the lines of reading it whole.
TEST(GedcomLineReader, BlockBoundariesDoNotMatter)
{
    QTemporaryDir dir;
    struct Source {
        QString name;
        QByteArray bytes;
        GedcomCharset charset;  // Unknown: detected from the header
    };
    // The sources place pairs of CR and LF and multi-byte characters where a block can cut them.
    // In the UTF-8 one the two bytes of a character even stand on different lines, \xC3 ending the
    // NOTE and \xBC opening its CONC.
    QList<Source> sources{
        {"ends.ged", "0 HEAD\r\n1 NOTE a\n\r2 CONT b\r\r2 CONT c\n\n0 TRLR", GedcomCharset::Utf8},
        {"ansel.ged", "1 NOTE M\xE8\r\n2 CONC uller \xA1\xE2\n2 CONC od\xE2" "z\n", GedcomCharset::Ansel},
        {"utf8.ged", "1 NOTE M\xC3\n2 CONC \xBCller \xD0\x96\xD1\n2 CONC \x83\xD0\xBA\n1 SOUR @S1\n2 CONC 2@\n",
         GedcomCharset::Utf8},
    };
    const QDir fixtures(wzk::test::FixtureDir() + QStringLiteral("/gedcom"));
    const QStringList charsetFiles = fixtures.entryList({QStringLiteral("charset-*.ged")});
    // An absent folder gives an empty list, and the loop below would then add nothing without a
    // failure. These two names make sure that the fixtures were found.
    ASSERT_TRUE(charsetFiles.contains(QStringLiteral("charset-ansel.ged")));
    ASSERT_TRUE(charsetFiles.contains(QStringLiteral("charset-utf16be.ged")));
    for (const QString& name : charsetFiles) {
        QFile file(fixtures.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sources.append({name, file.readAll(), GedcomCharset::Unknown});
    }
    // Both the whole and the blockwise reading go through this lambda, so they differ only in how
    // the bytes arrive. It returns a value, which rules out the ASSERT macros inside.
    auto read = [](GedcomReader& reader, GedcomCharset charset) {
        if (charset != GedcomCharset::Unknown) {
            reader.SetCharset(charset);
            return ReadAllLines(reader);
        }
        GedcomHeaderInfo info;
        GedcomHeaderOptions options;
        DetectGedcomEncoding(reader, info);
        EXPECT_TRUE(FindGedcomHeader(reader, info, options));
        EXPECT_TRUE(ReadGedcomHeader(reader, info, options));
        QList<wzk::test::ReadLine> lines;
        // The current line is taken before the next is read, so the line on which ReadGedcomHeader
        // left the reader is the first in the list.
        for (; !reader.AtEnd(); reader.ReadGedcomLine())
            lines.append({reader.Level(), reader.Tag(), reader.Value(), reader.Path().toString()});
        EXPECT_EQ(reader.Position(), reader.SourceSize());
        return lines;
    };
    for (const Source& source : sources) {
        GedcomReader whole;
        whole.OpenBytes(source.bytes);
        const QList<wzk::test::ReadLine> expected = read(whole, source.charset);
        // Two empty lists would compare equal, so the reference must hold something.
        ASSERT_FALSE(expected.isEmpty()) << source.name.toStdString();
        QFile file(dir.filePath(source.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source.bytes);
        file.close();
        // A block of 1 puts a boundary between all neighbouring bytes, while the 44 bytes of
        // ends.ged fit whole into a block of 64.
        for (qsizetype block : {1, 2, 3, 5, 8, 13, 64, 4096}) {
            GedcomReader reader;
            reader.SetBlockSize(block);
            ASSERT_TRUE(reader.OpenFile(file.fileName()));
            EXPECT_EQ(read(reader, source.charset), expected) << source.name.toStdString() << " block " << block;
        }
    }
}

}  // namespace
