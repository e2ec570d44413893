/*
 * Runs the small text helpers of the reader on fixed inputs: cutting a tag path at its dots,
 * finding an xref in running text, and taking CSV lines apart. The CSV test sends each row through
 * the separator count, the single-field lookup and the split, so the three have to agree on where
 * a quoted part begins and ends.
 */
#include "GedcomTestSupport.h"
#include "fileio/ReaderText.h"

#include <gtest/gtest.h>

#include <QStringList>


using namespace wzk;

namespace {

TEST(ReaderText, TagPathPieces)
{
    struct Case {
        const char* text;
        const char* before;
        const char* after;
        const char* last;
    };
    // The first two helpers cut at the first dot and the third at the last: "BIRT.DATE.TIME" gives
    // "BIRT", "DATE.TIME" and "TIME". Without a dot the text before it is the whole text and the
    // text after it is empty.
    const Case cases[] = {
        {"BIRT.DATE", "BIRT", "DATE", "DATE"},
        {"BIRT.DATE.TIME", "BIRT", "DATE.TIME", "TIME"},
        {"BIRT", "BIRT", "", "BIRT"},
        {"", "", "", ""},
        {".X", "", "X", "X"},
        {"X.", "X", "", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(GetTextBeforeDot(text), QLatin1String(c.before)) << c.text;
        EXPECT_EQ(GetTextAfterDot(text), QLatin1String(c.after)) << c.text;
        EXPECT_EQ(StripUpToSeparator(text), QLatin1String(c.last)) << c.text;
    }
}

TEST(ReaderText, XrefInText)
{
    EXPECT_EQ(FindXrefInText(u"Pate: @I12@ und @I13@"), "@I12@");
    EXPECT_EQ(FindXrefInText(u"only one @ here"), "");
    EXPECT_EQ(FindXrefInText(u"none"), "");
    // Nothing has to stand between the two signs for the pair to count as an xref.
    EXPECT_EQ(FindXrefInText(u"@@"), "@@");
}

TEST(ReaderText, CsvFields)
{
    struct Case {
        const char16_t* line;
        char16_t separator;
        int separators;
        QStringList fields;  // fields 1.. and one past the last (empty)
    };
    // An unclosed quote runs to the end of the line, a lone "\r" comes back as "\r\n", and a quote
    // used as the separator only separates.
    const Case cases[] = {
        {u"a;\"b;c\";d", u';', 2, {"a", "b;c", "d", ""}},
        {u"\"say \"\"hi\"\"\";x", u';', 1, {"say \"hi\"", "x", ""}},
        // Apostrophes never quote; a quoted field drops text after its closing quote.
        {u"'it;s';\"q\" junk;z", u';', 3, {"'it", "s'", "q", "z", ""}},
        {u"O'Brien;'s-Hertogenbosch;x", u';', 2, {"O'Brien", "'s-Hertogenbosch", "x", ""}},
        {u"a\tb\t", u'\t', 2, {"a", "b", "", ""}},
        // A quote inside an unquoted field is text and hides no separator.
        {u"x\"y;z\";w", u';', 2, {"x\"y", "z\"", "w", ""}},
        {u"\"open;to end", u';', 0, {"open;to end", ""}},
        {u";;", u';', 2, {"", "", "", ""}},
        {u"line\rbreak;\"in\rquote\"", u';', 1, {"line\r\nbreak", "in\r\nquote", ""}},
        {u"a\"b\"c", u'"', 2, {"a", "b", "c", ""}},
        {u"", u';', 0, {"", ""}},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(CountCsvSeparators(line, c.separator), c.separators) << line.toStdString();
        // Fields count from 1, and the last round asks for one past the end, which must be empty
        // instead of failing.
        for (int n = 1; n <= c.fields.size(); ++n)
            EXPECT_EQ(GetCsvField(line, c.separator, n), c.fields[n - 1]) << line.toStdString() << " field " << n;
        EXPECT_EQ(GetCsvField(line, c.separator, 0), "");
        EXPECT_EQ(GetCsvField(line, c.separator, -1), "");
        QStringList split;
        SplitCsvLine(line, c.separator, split);
        // The split has no such extra entry, so the last expected one is left off.
        EXPECT_EQ(split, c.fields.mid(0, c.fields.size() - 1)) << line.toStdString();
    }
}

}  // namespace
