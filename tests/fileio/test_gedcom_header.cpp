#include "GedcomTestSupport.h"

#include "ScriptedUi.h"
#include "TestEnv.h"
#include "fileio/GedcomHeader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace wzk;
using wzk::test::TestUi;

namespace {

QByteArray Utf16(const QString& text, bool bigEndian, bool mark)
{
    QStringEncoder enc(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                       mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return enc.encode(text);
}

struct Header {
    GedcomReader reader;
    GedcomHeaderInfo info;
    GedcomHeaderOptions options;
    bool found = false;
    bool accepted = false;
    QStringList stored;  // tags of every line handed to StoreLine

    explicit Header(const QByteArray& bytes, const QString& fileName = QStringLiteral("test.ged"))
    {
        options.FileName = fileName;
        options.StoreLine = [this](GedcomReader& r) { stored << r.Tag(); };
        reader.OpenBytes(bytes);
        DetectGedcomEncoding(reader, info);
        found = FindGedcomHeader(reader, info, options);
        if (found)
            accepted = ReadGedcomHeader(reader, info, options);
    }
    // The values of the lines after the header.
    QStringList RecordValues()
    {
        QStringList values;
        while (!reader.AtEnd()) {
            values << reader.Value();
            reader.ReadGedcomLine();
        }
        return values;
    }
};

class GedcomHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestUi().Reset();
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
    }
};

struct DetectCase {
    const char* name;
    QByteArray bytes;
    GedcomCharset charset;
    bool bigEndian;
    qint64 position;
    bool known;
    bool fromFirstBytes;
};

TEST_F(GedcomHeaderTest, EncodingFromTheFirstBytes)
{
    const QString head = QStringLiteral("0 HEAD\n");
    const DetectCase cases[] = {
        {"utf-16le mark", Utf16(head, false, true), GedcomCharset::Utf16, false, 2, true, true},
        {"utf-16be mark", Utf16(head, true, true), GedcomCharset::Utf16, true, 2, true, true},
        {"utf-16le unmarked", Utf16(head, false, false), GedcomCharset::Utf16, false, 0, true, true},
        {"utf-16be unmarked", Utf16(head, true, false), GedcomCharset::Utf16, true, 0, true, true},
        {"utf-8 mark", "\xEF\xBB\xBF" "0 HEAD\n", GedcomCharset::Utf8, false, 3, true, true},
        {"digit and space", "0 HEAD\n", GedcomCharset::Dos, false, 0, false, true},
        {"comment first", ";x\n0 HEAD\n", GedcomCharset::Unknown, false, 0, false, false},
        {"broken utf-8 mark", "\xEF\xBBX0 HEAD\n", GedcomCharset::Unknown, false, 0, false, false},
    };
    for (const DetectCase& c : cases) {
        GedcomReader reader;
        reader.OpenBytes(c.bytes);
        GedcomHeaderInfo info;
        DetectGedcomEncoding(reader, info);
        EXPECT_EQ(reader.Charset(), c.charset) << c.name;
        EXPECT_EQ(reader.Utf16BigEndian(), c.bigEndian) << c.name;
        EXPECT_EQ(reader.TellSource(), c.position) << c.name;
        EXPECT_EQ(info.CharsetKnown, c.known) << c.name;
        EXPECT_EQ(info.FromFirstBytes, c.fromFirstBytes) << c.name;
        EXPECT_FALSE(info.Binary) << c.name;
    }
}

TEST_F(GedcomHeaderTest, ByteOrderMarkWinsOverCharLine)
{
    // UTF-8 with mark, CHAR says ANSI: the record keeps its UTF-8 reading.
    Header utf8("\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSI\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME M\xC3\xBCller\n0 TRLR\n");
    ASSERT_TRUE(utf8.accepted);
    EXPECT_EQ(utf8.reader.Charset(), GedcomCharset::Utf8);
    EXPECT_TRUE(utf8.RecordValues().contains(QStringLiteral("Müller")));
    EXPECT_EQ(utf8.info.CharsetText, "ANSI");

    // UTF-16 with CHAR ANSEL stays UTF-16.
    Header utf16(Utf16("0 HEAD\n1 CHAR ANSEL\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME Łódź\n0 TRLR\n", true, true));
    ASSERT_TRUE(utf16.accepted);
    EXPECT_TRUE(utf16.RecordValues().contains(QStringLiteral("Łódź")));

    // Without a mark the CHAR line holds: the same bytes read as ANSI.
    Header unmarked("0 HEAD\n1 CHAR ANSI\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME M\xC3\xBCller\n0 TRLR\n");
    EXPECT_EQ(unmarked.reader.Charset(), GedcomCharset::Ansi);
    EXPECT_TRUE(unmarked.RecordValues().contains(QStringLiteral("MÃ¼ller")));
}

TEST_F(GedcomHeaderTest, VersionsAboveFiveSixAreRefusedNamingTheVersion)
{
    for (const char* version : {"5.5", "5.5.1", "5.6"}) {
        TestUi().Reset();
        Header h(QByteArray("0 HEAD\n1 GEDC\n2 VERS ") + version + "\n1 CHAR UTF-8\n0 TRLR\n");
        EXPECT_TRUE(h.accepted) << version;
        EXPECT_TRUE(TestUi().Keys().isEmpty()) << version;
    }
    for (const char* version : {"7.0", "7.0.14", "X"}) {
        TestUi().Reset();
        Header h(QByteArray("0 HEAD\n1 GEDC\n2 VERS ") + version + "\n0 TRLR\n");
        EXPECT_FALSE(h.accepted) << version;
        ASSERT_EQ(TestUi().Keys(), QStringList{"GedcomFileTooNewToOpen"}) << version;
        EXPECT_TRUE(TestUi().messages[0].text.contains(QString::fromLatin1(version))) << version;
        EXPECT_EQ(TestUi().messages[0].flags & MB_ICONMASK, MB_ICONERROR);
    }
}

}  // namespace
