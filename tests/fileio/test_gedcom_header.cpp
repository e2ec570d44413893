/*
 * Checks how the start of a GEDCOM file is understood: the encoding told from its first bytes, the
 * search for HEAD, the header's values and report lines, and the messages that refuse a file or
 * ask about it. The Header helper runs DetectGedcomEncoding, FindGedcomHeader and ReadGedcomHeader
 * in that order on bytes in memory, with one reader and one info passed through all three, and
 * leaves the reader on the first record. Messages land in the scripted TestUi and the origin texts
 * in globals, so the fixture empties both before each of its tests. The tests at the end cover
 * free functions that compare versions or look into files on disk without importing them.
 */
#include "GedcomTestSupport.h"

#include "ScriptedUi.h"
#include "TestEnv.h"
#include "fileio/GedcomHeader.h"
#include "services/Language.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace wzk;
using wzk::test::TestUi;

namespace {

// The mark is written by the encoder itself when its WriteBom flag is set; with Default the bytes
// start directly with the text. "0 " in little-endian order is then 30 00 20 00, and FF FE 30 00
// 20 00 with the mark.
QByteArray Utf16Bytes(const QString& text, bool bigEndian, bool mark)
{
    QStringEncoder enc(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                       mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // encode() yields a lazy result that is turned into the QByteArray here, while enc still
    // exists.
    return enc.encode(text);
}

// The constructor does the whole work, so a test builds a Header and then looks at its members.
// The StoreLine callback keeps a pointer to this object, so a Header must stay where it was built
// and not be copied or moved.
struct Header {
    GedcomReader reader;
    GedcomHeaderInfo info;
    GedcomHeaderOptions options;
    // Two flags tell the two ways to fail apart: found is false when the search gives up, while
    // found true with accepted false means that the header was reached but refused.
    bool found = false;
    bool accepted = false;
    QStringList stored;  // tags of every line handed to StoreLine

    // The default name does not end in .gdf, so a header without a version raises the question;
    // tests that want no question pass a .gdf name.
    explicit Header(const QByteArray& bytes, const QString& fileName = QStringLiteral("test.ged"))
    {
        options.FileName = fileName;
        // For a record line the id takes the tag's place: "0 @I1@ INDI" is stored as "@I1@", and
        // its value is "INDI".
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
        // After the header the reader already stands on the first record's line, so the value is
        // taken before the next line is read. The loop uses the reader up, so the values can be
        // fetched once per Header.
        while (!reader.AtEnd()) {
            values << reader.Value();
            reader.ReadGedcomLine();
        }
        return values;
    }
};

class GedcomHeaderTest : public ::testing::Test {
protected:
    // The origin texts outlive a single header, and the messages pile up until Reset, so both
    // would carry over from one test to the next.
    void SetUp() override
    {
        TestUi().Reset();
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
    }
};

// What detection must leave behind. The position is where reading goes on: 2 behind a UTF-16 mark,
// 3 behind the UTF-8 mark, 0 without a mark. CharsetKnown and FromFirstBytes differ for a plain "0
// HEAD": the first bytes are accepted as the start of a GEDCOM file, but the character set is
// still open to the CHAR line.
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
    // Unmarked UTF-16 has to be recognised by "0 " itself, which is 30 00 20 00 or 00 30 00 20.
    // The UTF-8 mark is a literal of its own because the hex escape would otherwise swallow the
    // following "0"; the broken mark needs no split, since X is no hex digit.
    const DetectCase cases[] = {
        {"utf-16le mark", Utf16Bytes(head, false, true), GedcomCharset::Utf16, false, 2, true, true},
        {"utf-16be mark", Utf16Bytes(head, true, true), GedcomCharset::Utf16, true, 2, true, true},
        {"utf-16le unmarked", Utf16Bytes(head, false, false), GedcomCharset::Utf16, false, 0, true, true},
        {"utf-16be unmarked", Utf16Bytes(head, true, false), GedcomCharset::Utf16, true, 0, true, true},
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
        // Unrecognised first bytes, such as a broken mark, do not make a file binary; it stays
        // open to the search for HEAD.
        EXPECT_FALSE(info.Binary) << c.name;
    }
}

// The same CHAR ANSI line is tried with and without a mark, so the difference in reading can come
// from the mark alone.
TEST_F(GedcomHeaderTest, ByteOrderMarkWinsOverCharLine)
{
    // UTF-8 with mark, CHAR says ANSI: the record keeps its UTF-8 reading.
    Header utf8("\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSI\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME M\xC3\xBCller\n0 TRLR\n");
    ASSERT_TRUE(utf8.accepted);
    EXPECT_EQ(utf8.reader.Charset(), GedcomCharset::Utf8);
    EXPECT_TRUE(utf8.RecordValues().contains(QStringLiteral("Müller")));
    // CharsetText repeats what the file claims, even where the reader uses another set.
    EXPECT_EQ(utf8.info.CharsetText, "ANSI");

    // UTF-16 with CHAR ANSEL stays UTF-16.
    Header utf16(Utf16Bytes("0 HEAD\n1 CHAR ANSEL\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME Łódź\n0 TRLR\n", true, true));
    ASSERT_TRUE(utf16.accepted);
    EXPECT_TRUE(utf16.RecordValues().contains(QStringLiteral("Łódź")));

    // Without a mark the CHAR line holds: the same bytes read as ANSI.
    Header unmarked("0 HEAD\n1 CHAR ANSI\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME M\xC3\xBCller\n0 TRLR\n");
    EXPECT_EQ(unmarked.reader.Charset(), GedcomCharset::Ansi);
    // The two UTF-8 bytes of "ü", C3 and BC, become two ANSI characters, "Ã" and "¼".
    EXPECT_TRUE(unmarked.RecordValues().contains(QStringLiteral("MÃ¼ller")));
}

// The limit is 5.6 itself, which is still accepted. A version that is no number, like "X", is
// refused as too new, in line with IsVersionAtLeast("5.6", "X") being false.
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
        // An ASSERT, because the lines below take messages[0], which must exist.
        ASSERT_EQ(TestUi().Keys(), QStringList{"GedcomFileTooNewToOpen"}) << version;
        EXPECT_TRUE(TestUi().messages[0].text.contains(QString::fromLatin1(version))) << version;
        // The flags also hold the buttons, so the icon is masked out before comparing.
        EXPECT_EQ(TestUi().messages[0].flags & MB_ICONMASK, MB_ICONERROR);
    }
}

}  // namespace

namespace {

TEST_F(GedcomHeaderTest, HeaderSearch)
{
    // Ten comment lines before HEAD: found, and read as DOS from then on.
    QByteArray comments;
    for (int i = 0; i < 10; ++i)
        comments += "; comment\n";
    Header found(comments + "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n0 TRLR\n");
    EXPECT_TRUE(found.found);
    EXPECT_TRUE(found.info.HadHeader);
    EXPECT_FALSE(found.info.FromFirstBytes);

    // A blank line and then level-0 lines without HEAD: refused.
    QByteArray noHead = "\n";
    // The blank line in front matters: a file that began with "0 @I0@" would be taken as records
    // at once, as the last case of this test shows, and the search would not run.
    for (int i = 0; i < 99; ++i)
        noHead += "0 @I" + QByteArray::number(i) + "@ INDI\n";
    Header refused(noHead);
    EXPECT_FALSE(refused.found);
    EXPECT_EQ(TestUi().Keys(), QStringList{"NoGedcomFile"});

    // Quietly when probing a backup file.
    TestUi().Reset();
    // Header offers no way to set Quiet, so the steps are called one by one here.
    GedcomReader reader;
    reader.OpenBytes("\nnot a GEDCOM file");
    GedcomHeaderInfo info;
    GedcomHeaderOptions quiet;
    quiet.Quiet = true;
    DetectGedcomEncoding(reader, info);
    EXPECT_FALSE(FindGedcomHeader(reader, info, quiet));
    EXPECT_TRUE(TestUi().Keys().isEmpty());

    // A file that begins with a digit and a space is never searched.
    Header direct("0 @I1@ INDI\n0 HEAD\n", "x.gdf");
    // found is true without any HEAD having been read; HadHeader is what tells the difference. The
    // HEAD in the second line is not looked for.
    EXPECT_TRUE(direct.found);
    EXPECT_FALSE(direct.info.HadHeader);
}

TEST_F(GedcomHeaderTest, HeaderValuesAndReportLines)
{
    // One header with nearly everything in it. The second VERS below GEDC and the _HOME line are
    // there to show what does not win: the version stays 5.5.1 and the start person stays @I7@.
    Header h("0 HEAD\n1 SOUR WZK\n2 VERS 4.34\n2 NAME Wurzelkorb\n1 DATE 5 MAR 2024\n1 FILE fam.ged\n"
             "1 GEDC\n2 VERS 5.5.1\n2 VERS 9.9\n1 CHAR ANSI\n2 VERS 1250\n1 _NAVM 2\n2 _NAVI @I7@\n1 _HOME @I8@\n"
             "1 _COLI @I9@\n0 @I1@ INDI\n1 NAME \x8Aimon\n0 TRLR\n");
    ASSERT_TRUE(h.accepted);
    EXPECT_EQ(h.info.SourceId, "WZK");
    EXPECT_EQ(h.reader.SourceId(), "WZK");
    // Joined from the NAME and VERS lines below SOUR. CharsetText is joined in a similar way from
    // CHAR and its VERS, as "ANSI / 1250".
    EXPECT_EQ(h.info.SourceProgram, "Wurzelkorb 4.34");
    EXPECT_EQ(h.info.OriginalFileName, "fam.ged");
    EXPECT_EQ(h.info.GedcomVersion, "5.5.1");
    EXPECT_EQ(h.info.CharsetText, "ANSI / 1250");
    EXPECT_EQ(h.info.CodePage, 1250);
    EXPECT_EQ(h.info.StartPersonMode, 2);
    EXPECT_EQ(h.info.StartPersonXref, "@I7@");
    EXPECT_EQ(h.info.ColorPersonXref, "@I9@");
    // The wording of the date is left open; the expected report line below therefore takes it from
    // info instead of spelling it out.
    EXPECT_FALSE(h.info.CreationDate.isEmpty());
    EXPECT_EQ(h.info.GeneralLines,
              (QStringList{"SourceProgram: Wurzelkorb 4.34", "CreationDate: " + h.info.CreationDate, "OriginalFileName: fam.ged",
                           "CharacterCoding: ANSI / 1250", "GEDCOM Version: 5.5.1"}));
    EXPECT_TRUE(h.info.OtherLines.isEmpty());
    // Every line read was handed on for storing, the header's and the first record's.
    EXPECT_EQ(h.stored.first(), "HEAD");
    // The header's end is noticed by reading the next level-0 line, so that line goes through
    // StoreLine too, before any record is read by the test.
    EXPECT_EQ(h.stored.last(), "@I1@");
    // Byte 8A is "Š" in code page 1250, so the records are read with the header's character set.
    // The empty value at the end belongs to TRLR.
    EXPECT_EQ(h.RecordValues(), (QStringList{"INDI", u"\u0160imon"_qs, ""}));
    // The program's own files add nothing to the origin texts.
    EXPECT_TRUE(OriginSourceIds.isEmpty());
}

// The report lines in the words of the interface language, not its keys.
TEST_F(GedcomHeaderTest, ReportLinesInTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        QStringList general;
        QStringList other;
    };
    const Case cases[] = {
        {"English",
         {"Source program: Wurzelkorb 4.34", "Character set: UTF-8", "GEDCOM Version: "},
         {"The header of this GEDCOM file names no GEDCOM version."}},
        {"German",
         {"Quellprogramm: Wurzelkorb 4.34", "Zeichensatz: UTF-8", "GEDCOM Version: "},
         {"Der Kopf dieser GEDCOM-Datei nennt keine GEDCOM-Version."}},
    };
    for (const Case& c : cases) {
        // Held in an optional so that the language can be ended straight after the header is read;
        // the report lines are made during the constructor and are plain text afterwards.
        std::optional<test::ShippedLanguage> language(std::in_place, QString::fromLatin1(c.language));
        // No GEDC block, which gives the note in OtherLines and an empty version in the last
        // general line. The .gdf name keeps the question away.
        Header h("0 HEAD\n1 SOUR WZK\n2 VERS 4.34\n2 NAME Wurzelkorb\n1 CHAR UTF-8\n0 TRLR\n", "family.gdf");
        language.reset();
        ASSERT_TRUE(h.accepted) << c.language;
        EXPECT_EQ(h.info.GeneralLines, c.general) << c.language;
        EXPECT_EQ(h.info.OtherLines, c.other) << c.language;
    }
}

TEST_F(GedcomHeaderTest, CharacterSetRules)
{
    struct Case {
        const char* name;
        QByteArray header;
        GedcomCharset charset;
    };
    // CHAR is matched without regard to case, and its VERS line can change the outcome: ASCII with
    // "MAC OS" is read as Macintosh. UNICODE in a file of single bytes cannot be UTF-16, so it is
    // taken as UTF-8.
    const Case cases[] = {
        {"mac", "1 CHAR MAC\n", GedcomCharset::Macintosh},
        {"ascii as mac", "1 CHAR ASCII\n2 VERS MAC OS\n", GedcomCharset::Macintosh},
        {"ibm windows", "1 CHAR IBM WINDOWS\n", GedcomCharset::Ansi},
        {"unicode in an 8-bit file", "1 CHAR UNICODE\n", GedcomCharset::Utf8},
        {"ansel", "1 CHAR ansel\n", GedcomCharset::Ansel},
        {"none", "", GedcomCharset::Ansi},
    };
    for (const Case& c : cases) {
        Header h("0 HEAD\n1 GEDC\n2 VERS 5.5\n" + c.header + "0 TRLR\n");
        EXPECT_EQ(h.reader.Charset(), c.charset) << c.name;
    }
    // UTF-16 stays UTF-16 whatever CHAR says.
    Header utf16(Utf16Bytes("0 HEAD\n1 GEDC\n2 VERS 5.5\n1 CHAR UNICODE\n0 TRLR\n", false, false));
    EXPECT_EQ(utf16.reader.Charset(), GedcomCharset::Utf16);

    // No CHAR line: noted, and assumed ANSI (DOS for one program).
    Header none("0 HEAD\n1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    // These options have no Translate function, so the bare key arrives in the list.
    EXPECT_EQ(none.info.OtherLines, QStringList{"NoCharacterCodingFound"});
    GedcomHeaderOptions options;
    // The translator answers this one key with a text that contains the word ANSI. For a GENPROFI
    // file the same text must come out with ASCII in its place, to agree with the DOS set chosen
    // for it.
    options.Translate = [](const QString& key) { return key == u"NoCharacterCodingFound" ? QStringLiteral("No coding, ANSI assumed") : key; };
    GedcomReader reader;
    reader.OpenBytes("0 HEAD\n1 SOUR GENPROFI\n1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    GedcomHeaderInfo info;
    DetectGedcomEncoding(reader, info);
    ASSERT_TRUE(FindGedcomHeader(reader, info, options));
    ASSERT_TRUE(ReadGedcomHeader(reader, info, options));
    EXPECT_EQ(reader.Charset(), GedcomCharset::Dos);
    EXPECT_EQ(info.OtherLines, QStringList{"No coding, ASCII assumed"});
}

TEST_F(GedcomHeaderTest, FilesWithoutVersion)
{
    // ".gdf" opens without a question.
    Header gdf("0 HEAD\n1 CHAR UTF-8\n0 TRLR\n", "family.GDF");
    // The suffix is written in capitals here, so its case must not matter. Skipping the question
    // does not skip the note: the missing version still stands in OtherLines.
    EXPECT_TRUE(gdf.accepted);
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    EXPECT_EQ(gdf.info.OtherLines, QStringList{"GedcomFileWithoutVersion"});
    EXPECT_EQ(gdf.info.GeneralLines.last(), "GEDCOM Version: ");

    // Other files ask; No (the default) refuses, Yes opens.
    Header no("0 HEAD\n1 CHAR UTF-8\n0 TRLR\n");
    EXPECT_FALSE(no.accepted);
    ASSERT_EQ(TestUi().Keys(), QStringList{"GedcomFileWithoutVersion"});
    // MB_DEFBUTTON2 makes No the default, so opening such a file takes a deliberate Yes.
    EXPECT_EQ(TestUi().messages[0].flags, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    TestUi().Reset();
    // The answer must be in place before the Header is built, because the question is asked inside
    // its constructor.
    TestUi().answers = {IDYES};
    Header yes("0 HEAD\n1 CHAR UTF-8\n0 TRLR\n");
    EXPECT_TRUE(yes.accepted);
    EXPECT_EQ(yes.info.OtherLines, QStringList{"GedcomFileWithoutVersion"});
}

// PeekGedcomVersion and the full header reading must agree on the version for each file of a broad
// set: three made here, the fixtures and the real files.
TEST_F(GedcomHeaderTest, LookAheadFindsTheVersionTheHeaderReads)
{
    QTemporaryDir dir;
    QStringList files;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        files << f.fileName();
    };
    // Only a VERS below GEDC counts, and the first one of those: the 9.0 of SOUR is passed over
    // and 7.0 is found before 5.5.
    write("comments.ged", "x\ny\n0 HEAD\n1 SOUR P\n2 VERS 9.0\n1 GEDC\n2 VERS 7.0\n2 VERS 5.5\n0 TRLR\n");
    // The GEDC block lies inside a person's record, behind the header, so the version is empty
    // here despite three VERS lines.
    write("none.ged", "0 HEAD\n1 SOUR P\n2 VERS 3\n1 CHAR ANSI\n2 VERS 1252\n0 @I1@ INDI\n1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    write("utf16.ged", Utf16Bytes(QStringLiteral("0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n0 TRLR\r\n"), true, false));
    const QDir fixtures(wzk::test::FixtureDir() + QStringLiteral("/gedcom"));
    const QStringList made = fixtures.entryList({QStringLiteral("*.ged")}, QDir::Files);
    // Makes sure that the marked UTF-16 file and the refused version 7 file really take part,
    // since a directory listing would drop them silently.
    ASSERT_TRUE(made.contains(QStringLiteral("charset-utf16le-bom.ged")));
    ASSERT_TRUE(made.contains(QStringLiteral("refuse-version7.ged")));
    for (const QString& name : made)
        files << fixtures.filePath(name);
    const QStringList real = wzk::test::RealGedcomFiles();
    ASSERT_FALSE(real.isEmpty());
    files << real;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TestUi().Reset();
        // A file without a version asks whether to open it; Yes lets the header be read to its
        // end.
        TestUi().answers = {IDYES};
        Header header(f.readAll());
        // accepted is not required: a version 7 file is refused, yet its version has been read and
        // can be compared.
        ASSERT_TRUE(header.found);
        const QStringList keys = TestUi().Keys();
        // Starting with a text that no file contains shows that an empty version is written as
        // empty, not just left as it was.
        QString version = QStringLiteral("unset");
        ASSERT_TRUE(PeekGedcomVersion(file, &version));
        EXPECT_EQ(version, header.info.GedcomVersion);
        // Reading ahead shows nothing.
        EXPECT_EQ(TestUi().Keys(), keys);
    }
    QString version;
    EXPECT_FALSE(PeekGedcomVersion(dir.filePath(QStringLiteral("missing.ged")), &version));
}

TEST_F(GedcomHeaderTest, OriginTexts)
{
    // Another program's file: its id, name and version are appended.
    Header other("0 HEAD\n1 SOUR PAF\n2 VERS 5.2\n1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    // Without a NAME line the id serves as the name too.
    EXPECT_EQ(OriginSourceIds, "PAF");
    EXPECT_EQ(OriginNames, "PAF");
    EXPECT_EQ(OriginVersions, "5.2");

    // _ORGSOUR lines record the programs before; an empty value is "?".
    Header chain("0 HEAD\n1 SOUR LEGACY\n1 _ORGSOUR PAF\n2 VERS 5.2\n2 NAME Ancestral\n1 _ORGSOUR paf\n"
                 "1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    // The program recorded as the earlier one comes first. The second _ORGSOUR differs from the
    // first in case alone and is not added again.
    EXPECT_EQ(OriginSourceIds, "PAF + LEGACY");
    EXPECT_EQ(OriginNames, "Ancestral + LEGACY");
    // LEGACY has no VERS line, which gives its "?"; the three texts thus keep matching places.
    EXPECT_EQ(OriginVersions, "5.2 + ?");

    // Added to open data: the program itself comes first.
    GedcomReader reader;
    reader.OpenBytes("0 HEAD\n1 SOUR PAF\n2 VERS 5.2\n1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    GedcomHeaderInfo info;
    GedcomHeaderOptions add;
    add.AddMode = true;
    add.ExistingPersons = 3;
    // The names and versions still hold the chain from the case above, but come out fresh below:
    // empty ids are enough to start all three texts anew with the program itself.
    OriginSourceIds.clear();
    DetectGedcomEncoding(reader, info);
    ASSERT_TRUE(FindGedcomHeader(reader, info, add));
    ASSERT_TRUE(ReadGedcomHeader(reader, info, add));
    EXPECT_EQ(OriginSourceIds, "WZK + PAF");
    EXPECT_EQ(OriginNames, "Wurzelkorb + PAF");
    EXPECT_EQ(OriginVersions, "4.34 + 5.2");

    // A text beyond 200 characters keeps its end.
    const QString long201 = QString(200, u'a') + u'b';
    Header longId("0 HEAD\n1 SOUR WZK\n1 _ORGSOUR " + long201.toLatin1() + "\n1 GEDC\n2 VERS 5.5\n0 TRLR\n");
    // 201 characters are one too many. The result is "... " and the last 194 characters, 198 in
    // all, while exactly 200 characters stay as they are.
    EXPECT_EQ(OriginSourceIds, "... " + long201.right(194));
    EXPECT_EQ(LimitOriginText(QString(200, u'x')), QString(200, u'x'));
}

TEST(GedcomHeaderFunctions, IsVersionAtLeast)
{
    struct Case {
        const char* first;
        const char* second;
        bool expected;
    };
    // The parts are compared as numbers, so 10.0 lies above 9.9, and a missing part counts as
    // lower, so 5.6 lies below 5.6.1. An empty second version is met by 5.6, but a word like "X"
    // is not; spaces and a trailing "beta" do no harm.
    const Case cases[] = {
        {"5.6", "5.5.1", true}, {"5.6", "5.6", true}, {"5.6", "7.0", false}, {"5.6", "5.6.1", false},
        {"5.6", "", true},      {"5.6", "X", false},  {"", "5.5", false},    {"10.0", "9.9", true},
        {"5.6", " 5.5 ", true}, {"5.6", "5.5 beta", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionAtLeast(c.first, c.second), c.expected) << c.first << " / " << c.second;
}

// The result is 0 for a binary file and -1 for one that is missing or has no GEDCOM start. In the
// text with a trailer in the middle four persons count: the lower-case "indi" is one, the note
// that merely contains "0 @X@ INDI" is not.
TEST(GedcomHeaderFunctions, CountGedcomPersons)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The length is given because the text begins with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(CountGedcomPersons(write("bin.ged", QByteArray("\x00\x01rest", 6))), 0);
    EXPECT_EQ(CountGedcomPersons(dir.filePath("missing.ged")), -1);
    EXPECT_EQ(CountGedcomPersons(write("text.ged", "Hello\nworld\n")), -1);
    // A trailer before the end ends nothing when a record follows it.
    EXPECT_EQ(CountGedcomPersons(write("four.ged", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n0 @F1@ FAM\n0 @I2@ indi\n"
                                                   "1 NOTE 0 @X@ INDI\n0 @I3@ INDI\n0 TRLR\n0 @I4@ INDI\n")),
              4);
    EXPECT_EQ(CountGedcomPersons(write("utf16.ged", Utf16Bytes("0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n", true, true))), 2);

    // The real files of other programs.
    const QStringList files = wzk::test::RealGedcomFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A second, simpler count on the raw lines, independent of the reader. Trimming removes a
        // carriage return or indentation before both ends of the line are compared.
        int expected = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("0 @") && line.toUpper().endsWith("@ INDI"))
                ++expected;
        }
        EXPECT_EQ(CountGedcomPersons(path), expected) << path.toStdString();
        // Without this, two counts of 0 would agree and prove nothing.
        EXPECT_GT(expected, 0) << path.toStdString();
    }
}

// What the import needs to know before it touches the open data: a person,
// and whether the records end with a trailer, read as the import reads them.
TEST(GedcomHeaderFunctions, PeekGedcomRecords)
{
    QTemporaryDir dir;
    const QString head = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n");
    // A note long enough that the end of the file lies beyond the first block.
    QString note = QStringLiteral("0 @N1@ NOTE Lang\n");
    // Each line has 78 characters, so the note is about 93,600 bytes long in UTF-8 and twice that
    // in UTF-16.
    for (int i = 0; i < 1200; ++i)
        note += QStringLiteral("1 CONT ") + QString(70, u'x') + u'\n';
    const QString person = QStringLiteral("0 @I1@ INDI\n1 NAME Anna /Alt/\n");
    struct Case {
        const char* name;
        QString text;
        bool trailer;
        int persons;  // -1: not checked (a trailer settles the count after the first)
    };
    // Trailer is about the last record: a TRLR at level 1, or one that records follow, gives
    // false. Without a final trailer the persons are counted in full, as in "records after the
    // trailer", where @I1@ and @I7@ make 2.
    const Case cases[] = {
        {"small and complete", head + person + QStringLiteral("0 @I2@ indi\n0 TRLR\n"), true, -1},
        {"large and complete", head + person + note + QStringLiteral("0 TRLR\n"), true, -1},
        {"trailer, blank lines and an end mark", head + person + note + QStringLiteral("0 TRLR\r\n\r\n\x1a"), true, -1},
        // A trailer that records follow ends nothing: the file ends on its last record.
        {"records after the trailer", head + person + note + QStringLiteral("0 TRLR\n0 @I7@ INDI\n"), false, 2},
        {"trailer below a record", head + person + QStringLiteral("1 TRLR\n0 @I2@ INDI\n"), false, 2},
        {"records after a trailer, then its own", head + person + QStringLiteral("0 TRLR\n0 @I2@ INDI\n0 TRLR\n"), true, -1},
        {"cut in a record", head + person + note + QStringLiteral("0 @I2@ INDI\n1 NAME Bernd"), false, 2},
        {"cut small", head + person + QStringLiteral("1 BIRT\n2 DATE 19"), false, 1},
        {"no person", head + QStringLiteral("0 @S1@ SOUR\n1 TITL Buch\n") + note + QStringLiteral("0 TRLR\n"), true, 0},
        {"persons after the trailer only", head + QStringLiteral("0 TRLR\n") + person, false, 1},
        {"persons after the trailer only, then its own", head + QStringLiteral("0 TRLR\n") + person + QStringLiteral("0 TRLR\n"), true, -1},
        {"no person and cut", head + note, false, 0},
        {"carriage returns only", QString(head + person + note + QStringLiteral("0 TRLR\n")).replace(u'\n', u'\r'), true, -1},
    };
    for (const Case& c : cases) {
        struct Form {
            const char* name;
            QByteArray bytes;
        };
        // The same text in three encodings must give the same answer, so neither the search for
        // the trailer nor the count may depend on the width of a character.
        for (const Form& form : {Form{"utf-8", c.text.toUtf8()}, Form{"utf-16le", Utf16Bytes(c.text, false, true)},
                                 Form{"utf-16be unmarked", Utf16Bytes(c.text, true, false)}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + form.name);
            QFile file(dir.filePath(QStringLiteral("peek.ged")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(form.bytes);
            // Closed before peeking, so that all bytes are on disk when the function opens the
            // file itself.
            file.close();
            GedcomRecordsPeek peek;
            ASSERT_TRUE(PeekGedcomRecords(file.fileName(), &peek));
            EXPECT_EQ(peek.Trailer, c.trailer);
            // With a trailer at the end the peek may stop at the first person it meets, so at
            // least one is all that can be asked for there.
            if (c.persons >= 0)
                EXPECT_EQ(peek.Persons, c.persons);
            else
                EXPECT_GE(peek.Persons, 1);
        }
    }
    GedcomRecordsPeek peek;
    // Both a missing file and a text without a GEDCOM start make the peek fail, which differs from
    // a readable file with 0 persons.
    EXPECT_FALSE(PeekGedcomRecords(dir.filePath(QStringLiteral("missing.ged")), &peek));
    QFile text(dir.filePath(QStringLiteral("text.ged")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Hello\nworld\n");
    text.close();
    EXPECT_FALSE(PeekGedcomRecords(text.fileName(), &peek));
}

}  // namespace
