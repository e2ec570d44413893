/*
 * Checks how the GEDCOM reader turns bytes into text in UTF-8, UTF-16, ANSI, DOS, ANSEL and
 * Macintosh encodings. Whole fixture files go through encoding detection and the header steps
 * first, and only the lines after the header are compared. Short byte strings skip the header:
 * they go to the reader with a character set given by the test, or straight to the ANSEL and
 * Macintosh conversion functions. The tests share only constant tables and helper functions, so
 * they can run in any order.
 */
#include "GedcomTestSupport.h"

#include "TestEnv.h"
#include "fileio/CharSets.h"
#include "fileio/GedcomHeader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QStringDecoder>

using namespace wzk;
using wzk::test::ReadAllLines;
using wzk::test::ReadLine;

namespace {

QByteArray Fixture(const QString& name)
{
    QFile file(wzk::test::FixtureDir() + QStringLiteral("/gedcom/") + name);
    // A fatal assertion cannot be used in a function that returns a value, so a missing file is
    // recorded as a failure and the test goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The lines after the header, read as the import reads them.
QList<ReadLine> RecordLines(const QByteArray& bytes, GedcomHeaderInfo* infoOut = nullptr)
{
    GedcomReader reader;
    reader.OpenBytes(bytes);
    GedcomHeaderInfo info;
    GedcomHeaderOptions options;
    // Detection comes before the header steps because the header's own lines can only be read once
    // the encoding is known; all three calls pass their findings on in info.
    DetectGedcomEncoding(reader, info);
    EXPECT_TRUE(FindGedcomHeader(reader, info, options));
    EXPECT_TRUE(ReadGedcomHeader(reader, info, options));
    QList<ReadLine> lines;
    // The header step leaves the reader standing on the first line after the header, so the
    // current line is stored before the next one is read. Reading first, as ReadAllLines does,
    // would lose that line.
    while (!reader.AtEnd()) {
        lines.append({reader.Level(), reader.Tag(), reader.Value(), reader.Path().toString()});
        reader.ReadGedcomLine();
    }
    if (infoOut)
        *infoOut = info;
    return lines;
}

// ---------------------------------------------------------------- one file, every encoding

TEST(Charsets, OneFileInEveryEncodingReadsToTheSameLines)
{
    const QList<ReadLine> all = RecordLines(Fixture("charset-utf8.ged"));
    // The UTF-8 file is the reference for all the others, so its size and its non-ASCII values are
    // checked against literals first. Otherwise a mistake common to all encodings would pass
    // unnoticed. The size check must also stop the test before the lines are indexed.
    ASSERT_EQ(all.size(), 10);
    ASSERT_EQ(all[1].value, QStringLiteral("Anna /Müller/"));
    ASSERT_EQ(all[5].value, QStringLiteral("Łódź"));
    ASSERT_EQ(all[7].value, QStringLiteral(" Жуков"));
    ASSERT_EQ(all[8].value, QStringLiteral("Grüße aus der Straße"));

    // What each code page cannot hold was left out of its file.
    const QString polish = QStringLiteral("Łódź");
    // The values must match whole lines exactly, including the leading space. Code page 1250 and
    // ANSEL can both write the Polish name, so their files lack only these two.
    const QStringList cyrillic{QStringLiteral("Георгий"), QStringLiteral(" Жуков")};
    struct FileCase {
        const char* file;
        QStringList missing;
        GedcomCharset charset;
    };
    const FileCase files[] = {
        {"charset-utf8-bom.ged", {}, GedcomCharset::Utf8},
        {"charset-utf16le-bom.ged", {}, GedcomCharset::Utf16},
        {"charset-utf16le.ged", {}, GedcomCharset::Utf16},
        {"charset-utf16be-bom.ged", {}, GedcomCharset::Utf16},
        {"charset-utf16be.ged", {}, GedcomCharset::Utf16},
        {"charset-ansi.ged", QStringList{polish} + cyrillic, GedcomCharset::Ansi},
        {"charset-ansi-1250.ged", cyrillic, GedcomCharset::Ansi},
        {"charset-dos850.ged", QStringList{polish} + cyrillic, GedcomCharset::Dos},
        {"charset-ansel.ged", cyrillic, GedcomCharset::Ansel},
        {"charset-mac.ged", QStringList{polish} + cyrillic, GedcomCharset::Macintosh},
    };
    for (const FileCase& f : files) {
        QList<ReadLine> expected;
        // Dropping the missing lines from the reference keeps level, tag and path in the
        // comparison for every line that remains.
        for (const ReadLine& line : all)
            if (!f.missing.contains(line.value))
                expected.append(line);
        GedcomHeaderInfo info;
        EXPECT_EQ(RecordLines(Fixture(f.file), &info), expected) << f.file;
        EXPECT_TRUE(info.CharsetKnown) << f.file;
        EXPECT_EQ(info.GedcomVersion, "5.5.1") << f.file;
        EXPECT_EQ(info.SourceId, "TEST") << f.file;
    }
}

// ---------------------------------------------------------------- ANSEL

struct Row {
    unsigned char byte;
    char16_t mark;
    const char* letters;
};

// The composition table as documented for ANSEL files.
const Row kRows[] = {
    {0xE0, 0x0309, "AEIOUYaeiouy"},
    {0xE1, 0x0300, "AEINOUWYaeinouwy"},
    {0xE2, 0x0301, "ACEGIKLMNOPRSUWYZacegiklmnoprsuwyz"},
    {0xE3, 0x0302, "ACEGHIJOSUWYZaceghijosuwyz"},
    {0xE4, 0x0303, "AEINOUVYaeinouvy"},
    {0xE5, 0x0304, "AEGIOUYaegiouy"},
    {0xE6, 0x0306, "AEGIOUaegiou"},
    {0xE7, 0x0307, "ABCDEFGHIMNOPRSTWXYZabcdefghmnoprstwxyz"},
    {0xE8, 0x0308, "AEIOUWYaeiouwy"},
    {0xE9, 0x030C, "ACDEGHIKNORSTUZacdeghiknorstuz"},
    {0xEA, 0x030A, "AUau"},
    {0xEB, 0xFE20, ""},
    {0xEC, 0xFE21, ""},
    {0xED, 0x0315, ""},
    {0xEE, 0x030B, "OUou"},
    {0xEF, 0x0310, ""},
    {0xF0, 0x0327, "CHSTchst"},
    {0xF1, 0x0328, "AEIUaeiu"},
    {0xF2, 0x0323, "ABDEHIKLMNORSTUVWYZabdehiklmnorstuvwyz"},
    {0xF3, 0x0324, "Uu"},
    {0xF4, 0x0325, "Aa"},
    {0xF5, 0x0333, ""},
    {0xF6, 0x0332, ""},
    {0xF7, 0x0326, "GKLNRSTgklnrst"},
    {0xF8, 0x031C, ""},
    {0xF9, 0x032E, "Hh"},
    {0xFA, 0xFE22, ""},
    {0xFB, 0xFE23, ""},
    {0xFE, 0x0313, ""},
};

TEST(Ansel, EveryDiacriticWithEveryLetter)
{
    // Comma below gives the cedilla letters of the older spellings.
    const QMap<char, char16_t> commaBelow{{'G', 0x0122}, {'K', 0x0136}, {'L', 0x013B}, {'N', 0x0145}, {'R', 0x0156},
                                          {'g', 0x0123}, {'k', 0x0137}, {'l', 0x013C}, {'n', 0x0146}, {'r', 0x0157},
                                          {'S', 0x0218}, {'T', 0x021A}, {'s', 0x0219}, {'t', 0x021B}};
    int composed = 0;
    for (const Row& row : kRows) {
        EXPECT_EQ(AnselCombiningMark(row.byte), row.mark);
        for (char letter = 'A'; letter <= 'z'; ++letter) {
            // The range from A to z also crosses the six punctuation characters between Z and a.
            if (!QChar::isLetter(char16_t(letter)))
                continue;
            // ANSEL puts the mark before its letter, Unicode after it. The x behind them shows
            // that the mark applies to one letter only and that the following text is kept.
            const char bytes[] = {char(row.byte), letter, 'x', 0};
            QString expected;
            if (std::strchr(row.letters, letter)) {
                // Normalisation would not compose G, K, L, N or R with U+0326, so this row takes
                // its results from the map instead.
                if (row.byte == 0xF7) {
                    expected = QChar(commaBelow.value(letter));
                } else {
                    // For example, 0xE8 before u gives u and U+0308, which normalise to the single
                    // character U+00FC.
                    expected = (QString(QChar(char16_t(letter))) + QChar(row.mark)).normalized(QString::NormalizationForm_C);
                    ASSERT_EQ(expected.size(), 1) << std::hex << int(row.byte) << " " << letter;
                }
                ++composed;
            } else {
                expected = QString(QChar(char16_t(letter))) + QChar(row.mark);
            }
            expected += u'x';
            EXPECT_EQ(AnselToUnicode(bytes), expected) << std::hex << int(row.byte) << " " << letter;
        }
        // A mark that ends the line stands for the character of its code.
        const char last[] = {'a', char(row.byte), 0};
        EXPECT_EQ(AnselToUnicode(last), QString(u'a') + QChar(char16_t(row.byte)));
    }
    // The total of all letters in the rows, which catches a letter lost from or added to the table
    // by accident.
    EXPECT_EQ(composed, 295);
}

TEST(Ansel, SpacingCharactersAndSingleBytes)
{
    const QMap<int, char16_t> spacing{
        {0xA1, 0x0141}, {0xA2, 0x00D8}, {0xA3, 0x0110}, {0xA4, 0x00DE}, {0xA5, 0x00C6}, {0xA6, 0x0152}, {0xA7, 0x02CA},
        {0xA8, 0x00B7}, {0xA9, 0x266D}, {0xAA, 0x00AE}, {0xAB, 0x00B1}, {0xAC, 0x01A0}, {0xAD, 0x01AF}, {0xAE, 0x02BC},
        {0xB0, 0x02BB}, {0xB1, 0x0142}, {0xB2, 0x00F8}, {0xB3, 0x0111}, {0xB4, 0x00FE}, {0xB5, 0x00E6}, {0xB6, 0x0153},
        {0xB7, 0x02BA}, {0xB8, 0x0131}, {0xB9, 0x00A3}, {0xBA, 0x00F0}, {0xBC, 0x01A1}, {0xBD, 0x01B0}, {0xC0, 0x02DA},
        {0xC1, 0x2113}, {0xC2, 0x2117}, {0xC3, 0x00A9}, {0xC4, 0x266F}, {0xC5, 0x00BF}, {0xC6, 0x00A1}, {0xC7, 0x00DF},
        {0xC8, 0x20AC}, {0xCF, 0x00DF}};
    // Starts at 1 because a zero byte ends the string, and stops before 0xE0, where the combining
    // marks begin.
    for (int b = 1; b < 0xE0; ++b) {
        const char bytes[] = {char(b), 0};
        // A byte without an entry stands for the character of the same code, so 0x41 gives A and
        // 0xBB gives U+00BB.
        const char16_t expected = spacing.value(b, char16_t(b));
        EXPECT_EQ(AnselToUnicode(bytes), QString(QChar(expected))) << std::hex << b;
    }
    struct Case {
        QByteArray bytes;
        QString expected;
    };
    // The literals are split after the escape because a hex escape takes in every hex digit that
    // follows: without the split, the e would become part of the number. In the stacked case, 0xF2
    // and 0xE3 before e give e with dot below and circumflex, U+1EC7.
    const Case cases[] = {
        {"", ""},
        {"\xE2" "e", u"\u00E9"_qs},
        {"\xE2" "x", u"x\u0301"_qs},
        {"\xF7" "n", u"\u0146"_qs},
        {"a\xE8", u"a\u00E8"_qs},
        {"\xFC" "a", u"a"_qs},
        {"\xFC", u"\u00FC"_qs},
        {"Hello, world!", u"Hello, world!"_qs},
        // A mark before a spacing letter goes with that letter.
        {"\xE2\xA2", u"\u00D8\u0301"_qs},
        // Stacked marks: the letter, then the marks, composed where Unicode does.
        {"\xF2\xE3" "e", u"\u1EC7"_qs},
        // Stops at a zero byte.
        {QByteArray("ab\0cd", 5), u"ab"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnselToUnicode(QByteArrayView(c.bytes)), c.expected) << c.bytes.toHex().constData();
    EXPECT_EQ(AnselToUnicode(static_cast<const char*>(nullptr)), QString());
}

TEST(Ansel, CharactersSplitBeforeAConcLineAreJoined)
{
    struct Case {
        QByteArray bytes;
        GedcomCharset charset;
        QStringList values;
    };
    // The split character moves to the later line as a whole, so the reader must know that a CONC
    // line follows before it hands out the first value. In the third case this happens twice: the
    // acute after 0xA1 goes to the o, and the one after that o goes to the z, giving three
    // separate values.
    const Case cases[] = {
        // The mark ends the first line, its letter begins the CONC value.
        {"1 NOTE M\xE8\n2 CONC uller\n", GedcomCharset::Ansel, {"M", u"\u00FCller"_qs}},
        // A CONC line without value takes the mark alone.
        {"1 NOTE M\xE8\n2 CONC\n", GedcomCharset::Ansel, {"M", u"\u00E8"_qs}},
        // Blank lines between do not matter.
        {"1 NOTE \xA1\xE2\r\n\r\n2 CONC o\xE2\n2 CONC zd\n", GedcomCharset::Ansel, {u"\u0141"_qs, u"\u00F3"_qs, u"\u017Ad"_qs}},
        // Before a CONT line the mark stays where it is.
        {"1 NOTE M\xE8\n2 CONT uller\n", GedcomCharset::Ansel, {u"M\u00E8"_qs, "uller"}},
        // A UTF-8 sequence cut by the line end.
        {"1 NOTE M\xC3\n2 CONC \xBCller\n", GedcomCharset::Utf8, {"M", u"\u00FCller"_qs}},
        {"1 NOTE \xD0\x96\xD1\n2 CONC \x83\xD0\xBA\xD0\xBE\xD0\xB2\n", GedcomCharset::Utf8, {u"\u0416"_qs, u"\u0443\u043A\u043E\u0432"_qs}},
    };
    for (const Case& c : cases) {
        QStringList values;
        for (const ReadLine& line : ReadAllLines(c.bytes, c.charset))
            values << line.value;
        EXPECT_EQ(values, c.values) << c.bytes.toHex().constData();
    }
}

// ---------------------------------------------------------------- Macintosh

TEST(Macintosh, FullTableWithIcelandicLetters)
{
    // The Icelandic edition before the euro, where the program's files have it.
    const QMap<int, char16_t> icelandic{{0xA0, 0x00DD}, {0xDB, 0x00A4}, {0xDC, 0x00D0}, {0xDD, 0x00F0},
                                        {0xDE, 0x00DE}, {0xDF, 0x00FE}, {0xE0, 0x00FD}};
    QStringDecoder roman("macintosh");
    // Qt has this decoder only when it is built with ICU; without it there is nothing to compare
    // with and the test stops here.
    ASSERT_TRUE(roman.isValid());
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString viaIcu = roman.decode(QByteArrayView(&byte, 1));
        // The Icelandic entries take precedence over the decoder, so 0xDB is expected as the
        // currency sign U+00A4 and not as the euro.
        const char16_t expected = b < 0x80 ? char16_t(b) : icelandic.value(b, viaIcu.at(0).unicode());
        EXPECT_EQ(MacByteToUnicode(uchar(b)), expected) << std::hex << b;
    }
    EXPECT_EQ(MacByteToUnicode(0x8A), u'\u00E4');
    EXPECT_EQ(MacByteToUnicode(0xCA), u'\u00A0');
    EXPECT_EQ(MacByteToUnicode(0xD2), u'\u201C');
    // Here the Macintosh bytes arrive inside a QString, one character per byte, which is what
    // fromLatin1 produces: 0x9F becomes ü, 0xD0 the en dash and 0xA5 the bullet.
    EXPECT_EQ(MacTextToUnicode(QString::fromLatin1("M\x9Fller \xD0 \xA5")), u"Müller \u2013 \u2022"_qs);
    EXPECT_EQ(MacBytesToUnicode("ASCII only"), "ASCII only");
}

// ---------------------------------------------------------------- DOS files written in ANSI

TEST(Charsets, DosLinesWithAnsiUmlautsAreReadAsAnsi)
{
    // Both lines go through one reader set to DOS, so the choice is made line by line and not once
    // for the file. Read as code page 850, 0xFC would be a superscript three instead of ü.
    const QList<ReadLine> lines = ReadAllLines("1 NAME M\x81ller\n1 NAME M\xFCller\n", GedcomCharset::Dos);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value, QStringLiteral("Müller"));  // code page 850
    EXPECT_EQ(lines[1].value, QStringLiteral("Müller"));  // windows-1252
}

}  // namespace
