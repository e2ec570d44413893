/*
 * Checks the INI reader and writer: parsing, typed reads, edits that keep the rest of the file,
 * and the byte encoding on disk. Most tests load lines into an IniFile in memory, read or change
 * them, and compare the listing; the later ones go through a real file in a temporary folder.
 * Lookups ignore the case of section and key, and where a key occurs twice the first entry
 * answers. Edits reach the disk through UpdateFile, whose result tells whether the write
 * succeeded.
 */
#include "TestEnv.h"

#include "base/Encoding.h"
#include "base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

using test::ReadBytes;
using test::WriteBytes;

TEST(IniFile, ParsesSectionsKeysAndValuesLikeTheOldFiles)
{
    IniFile ini;
    // The line ends are mixed on purpose: CR LF, LF alone and CR alone must all split lines.
    // [allgemein] returns after another section, so its entry has to join the first [Allgemein].
    ini.LoadFromBytes(
        "; leading comment\r\n"
        "orphan=before any section\r\n"
        "[Allgemein]\r\n"
        "  LangID = 1031 \r\n"
        "Formula=a=b=c\r\n"
        "Empty=\r\n"
        "\r\n"
        "; a comment\r\n"
        "$RUN notepad\r\n"
        "langid=second wins never\n"
        "[ Dateien ]\n"
        "Ausgaben=/home/u/out\r"
        "[allgemein]\n"
        "Later=merged\n");

    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Allgemein", "LangID", "1031"},           // trimmed key and value
        {"ALLGEMEIN", "langid", "1031"},           // no regard to case, first entry wins
        {"Allgemein", "Formula", "a=b=c"},         // split at the first "="
        {"Allgemein", "Empty", ""},
        {"Dateien", "Ausgaben", "/home/u/out"},    // section name trimmed, lone CR ends a line
        {"Allgemein", "Later", "merged"},          // a repeated section is one section
        {"Allgemein", "orphan", "<none>"},
        {"Allgemein", "; a comment", "<none>"},
        {"Missing", "LangID", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<none>")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;

    // The repeated section appears once, under its first spelling.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Allgemein", "Dateien"}));
    // Listing differs from lookup: the second "langid" is hidden from ReadString but still listed,
    // and so is a line without "=". Comments are left out.
    EXPECT_EQ(ini.ReadSection("allgemein"),
              (QStringList{"LangID", "Formula", "Empty", "$RUN notepad", "langid", "Later"}));
    EXPECT_EQ(ini.ReadSectionValues("Allgemein"),
              (QStringList{"LangID=1031", "Formula=a=b=c", "Empty=", "$RUN notepad", "langid=second wins never",
                           "Later=merged"}));
}

TEST(IniFile, NumbersAndBooleans)
{
    IniFile ini;
    ini.SetStrings({"[N]", "dec=42", "neg=-7", "hex=$1F", "hex0x=0x10", "allbits=$FFFFFFFF", "text=abc",
                    "big=99999999999", "blank=", "float=1,5", "bool=2", "boolword=true"});
    struct Case { const char* key; int expected; };
    // -99 is the default passed in, so it marks rows that could not be read as a number. $FFFFFFFF
    // fills all 32 bits and reads as -1, while 99999999999 does not fit an int and falls back to
    // the default.
    const Case cases[] = {
        {"dec", 42}, {"neg", -7}, {"hex", 31}, {"hex0x", 16}, {"allbits", -1},
        {"text", -99}, {"big", -99}, {"blank", -99}, {"missing", -99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("n", c.key, -99), c.expected) << c.key;
    // The same entry that ReadInteger refuses fits into 64 bits.
    EXPECT_EQ(ini.ReadInt64("N", "big", 0), 99999999999LL);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "float", 0), 1.5);
    // Any number but zero should read as true, shown here with 2; WriteBool itself stores "1".
    EXPECT_TRUE(ini.ReadBool("N", "bool", false));
    EXPECT_FALSE(ini.ReadBool("N", "boolword", false));  // not a number: the default
    EXPECT_TRUE(ini.ReadBool("N", "missing", true));

    ini.WriteBool("N", "flag", true);
    ini.WriteInteger("N", "dec", 43);
    EXPECT_EQ(ini.ReadString("N", "flag"), "1");
    EXPECT_EQ(ini.ReadInteger("N", "dec", 0), 43);
}

TEST(IniFile, WritesKeepOrderUnknownKeysAndComments)
{
    IniFile ini;
    ini.SetStrings({"; top", "[B]", "z=1", "; keep me", "Unknown=x", "[A]", "k=v"});
    ini.WriteString("b", "Z", "2");          // changes the existing entry in place
    ini.WriteString("A", "new", " spaced "); // appended, trimmed
    // The line break becomes a space, since a raw one would split the value into a second line of
    // the file.
    ini.WriteString("C", "multi", "line1\nline2");
    ini.DeleteKey("A", "K");
    // An entry changed through another spelling keeps its own: "Z" writes to "z". The listing has
    // one blank line after each section, even though the input had none, and the comment stays
    // between its neighbours.
    EXPECT_EQ(ini.GetStrings(), (QStringList{"; top", "[B]", "z=2", "; keep me", "Unknown=x", "", "[A]",
                                             "new=spaced", "", "[C]", "multi=line1 line2", ""}));
    IniFile twice;
    twice.SetStrings({"[S]", "k=first", "K=second", "x=1"});
    // Deleting takes away just the first match, so a key may still exist afterwards.
    twice.DeleteKey("s", "k");
    EXPECT_EQ(twice.ReadString("S", "k"), "second");  // the later entry comes forward
    twice.DeleteKey("S", "x");
    EXPECT_EQ(twice.ReadSectionValues("S"), QStringList{"K=second"});

    // The header goes together with the entries, and the other sections keep their order.
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadString("c", "MULTI"), "line1 line2");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"A", "C"}));
}

TEST(IniFile, EncodingIsFoundByByteOrderMarkAndKeptOnWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Ends with a blank line because writing puts one after each section; without it the written
    // bytes could not equal the ones read.
    const QString text = QStringLiteral("[S]\r\nName=Müller Łódź\r\n\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
        IniEncoding fallback;
        IniEncoding found;
        QString value;
    };
    // These encoders write no byte order mark by default, so the rows put it in front by hand.
    QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
    // A byte order mark outweighs the fallback, which is why the first three rows pass Ansi and
    // still find Unicode. With Utf8OrAnsi the bytes decide: FC followed by "l" is not valid UTF-8,
    // so that row is read as Ansi.
    const Case cases[] = {
        {"utf16le", QByteArray("\xFF\xFE") + QByteArray(le.encode(text)), IniEncoding::Ansi, IniEncoding::Utf16LE,
         QStringLiteral("Müller Łódź")},
        {"utf16be", QByteArray("\xFE\xFF") + QByteArray(be.encode(text)), IniEncoding::Ansi, IniEncoding::Utf16BE,
         QStringLiteral("Müller Łódź")},
        {"utf8bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), IniEncoding::Ansi, IniEncoding::Utf8Bom,
         QStringLiteral("Müller Łódź")},
        {"utf8", text.toUtf8(), IniEncoding::Utf8, IniEncoding::Utf8, QStringLiteral("Müller Łódź")},
        {"auto-utf8", text.toUtf8(), IniEncoding::Utf8OrAnsi, IniEncoding::Utf8, QStringLiteral("Müller Łódź")},
        {"auto-ansi", QByteArray("[S]\r\nName=M\xFCller\r\n\r\n"), IniEncoding::Utf8OrAnsi, IniEncoding::Ansi,
         QStringLiteral("Müller")},
        {"ansi", QByteArray("[S]\r\nName=M\xFCller\r\n\r\n"), IniEncoding::Ansi, IniEncoding::Ansi,
         QStringLiteral("Müller")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name) + ".ini");
        WriteBytes(path, c.bytes);
        IniFile ini(path, c.fallback);
        EXPECT_EQ(ini.Encoding(), c.found) << c.name;
        EXPECT_EQ(ini.ReadString("s", "name"), c.value) << c.name;
        // A written-back file has the same bytes: the encoding read is kept.
        ini.WriteString("S", "Name", c.value + "!");
        // Puts the first value back, so the entry has been written twice but the contents match
        // what was read.
        ini.WriteString("S", "Name", c.value);
        ASSERT_TRUE(ini.UpdateFile()) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    }
}

TEST(IniFile, NewFileTakesTheGivenEncodingAndWritesAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Wurzelkorb4.ini");
    // No such file exists yet, so nothing is loaded and the encoding passed here is the one
    // UpdateFile writes.
    IniFile ini(path, IniEncoding::Utf16LE);
    EXPECT_FALSE(ini.LoadedFromDisk());
    ini.WriteString("Allgemein", "LangName", "Deutsch");
    ASSERT_TRUE(ini.UpdateFile());
    const QByteArray bytes = ReadBytes(path);
    // The length 6 is given because the bytes contain zeros, at which a plain C string would end:
    // the mark FF FE, then "[" and "A" with two bytes each.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE[\0A\0", 6)));
    EXPECT_EQ(IniFile(path).ReadString("ALLGEMEIN", "langname"), "Deutsch");

    // A file that cannot be written is reported, and the old one stays whole.
    IniFile bad(dir.filePath("no/such/folder/x.ini"));
    bad.WriteString("A", "b", "c");
    EXPECT_FALSE(bad.UpdateFile());
    // One write succeeded and one failed, and neither may leave a temporary file beside the
    // finished one.
    const QStringList leftovers = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(leftovers, QStringList{"Wurzelkorb4.ini"});
}
