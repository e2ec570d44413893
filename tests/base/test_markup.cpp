/*
 * Checks how text with inline codes becomes RTF, how those codes are removed from data, and how
 * names that sort alike are joined. The RTF conversion has a memory: ListNoIndent selects the form
 * of a line break, and ListIndent records which form was used last. Both are globals, so the tests
 * that convert line breaks run in a fixture that resets them. The name tests depend on the default
 * locale, which they set and restore.
 */
#include "base/Markup.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

// The two forms differ in \li283, the left indent. RTF counts font size in half points, so the
// size 10 used below appears as \fs20.
const QString kIndented = u"\\par\r\n\\pard\\s2\\f0\\fs20\\cf1\\ql\\li283\\sb0\\sa0 "_s;
const QString kFlush = u"\\par\r\n\\pard\\s2\\f0\\fs20\\cf1\\ql\\sb0\\sa0 "_s;

class NoIndentState : public ::testing::Test {
protected:
    // Runs after a failed test too, so a flag left set cannot change the line breaks of the next
    // one.
    void TearDown() override { ListIndent = ListNoIndent = false; }
};

TEST_F(NoIndentState, TextToRtfMapsCodesAndCharacters)
{
    struct Case {
        QString text;
        QString rtf;
    };
    // CR LF, LF and CR each give one paragraph break. Codes without an RTF form here, such as
    // U+0007 and U+0010, become spaces. U+0003 writes "{" and U+0004 a backslash, which lets the
    // program build its own control words. For U+1F600 the halves are D83D and DE00: 55357 and
    // 56832 less 65536 give -10179 and -8704.
    const Case cases[] = {
        {u"Riro\u0005Maria\u0006\r\nM\u00FCller"_s, u"Riro{\\ul Maria}"_s + kIndented + u"M\\'FCller"_s},
        {u"{a}\\b"_s, u"\\{a\\}\\\\b"_s},
        {u"a\u0007b\u0010c\u0011d\u0008e"_s, u"a b c d e"_s},
        {u"\u0141"_s, u"\\u321?"_s},
        {u"\u0001fett\u0002 \u0001\u0005nested\u0006\u0002"_s, u"{\\b fett} {\\b {\\ul nested}}"_s},
        {u"\u0003\u0004par\u0004"_s, u"{\\par\\"_s},  // raw markup of the program's own
        {u"a\tb"_s, u"a\\tx283\\tab b"_s},
        {u"a\nb\rc"_s, u"a"_s + kIndented + u"b"_s + kIndented + u"c"_s},
        {u"\u0000\u000B\u000C\u001F\u007F"_s, u"    \u007F"_s},
        {u"\u20AC\u0080\u00FF"_s, u"\\u8364?\\'80\\'FF"_s},
        // RTF's number is a signed 16-bit one: from U+8000 on it is negative.
        {u"\U0001F600"_s, u"\\u-10179?\\u-8704?"_s},  // a character beyond U+FFFF as its two halves
        {u"\u7FFF\u8000\uFFFD"_s, u"\\u32767?\\u-32768?\\u-3?"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToRtfSized(c.text, 10), c.rtf) << c.text.toStdString();
    EXPECT_TRUE(ListIndent);

    // Switches to the break without indent; the next conversion must also clear the ListIndent set
    // by the table above.
    ListNoIndent = true;
    EXPECT_EQ(TextToRtfSized(u"a\r\nb"_s, 10), u"a"_s + kFlush + u"b"_s);
    EXPECT_FALSE(ListIndent);
    EXPECT_TRUE(TextToRtfSized(u"a\nb"_s, 12).contains(u"\\fs24"_s));
}

TEST(Markup, DataLosesEveryInlineCode)
{
    QString all;
    for (char16_t c = 0; c < 32; ++c)
        all += QChar(c);
    QString expected;
    for (char16_t c = 0; c < 32; ++c) {
        // The codes 1 to 8, 16 and 17 are the inline ones; tab, line breaks and the other controls
        // must stay in the data.
        if (!(c >= 1 && c <= 8) && c != 16 && c != 17)
            expected += QChar(c);
    }
    EXPECT_EQ(RemoveInlineControls(u"M\u0003script\u0004\u0001x\u0010"_s), u"Mscriptx"_s);
    EXPECT_EQ(RemoveInlineControls(all), expected);
    // What remains carries no code: neither RTF groups nor control words.
    EXPECT_EQ(TextToRtfSized(RemoveInlineControls(u"\u0003\u0004par\u0001"_s), 10), u"par"_s);
}

TEST(Markup, NamesThatSortAlike)
{
    // A default-made QLocale copies the current default, which is put back at the end so that
    // later tests see the locale they expect.
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        QString a, b;
        bool same;
    };
    // Case makes no difference, but the whole name counts: one letter more, as in "Ridavs", is
    // another name.
    const Case cases[] = {
        {u"M\u00FCller"_s, u"M\u00DCLLER"_s, true}, {u"Ridav"_s, u"Meierhof"_s, false}, {u"Ridav"_s, u"Mayer"_s, false},
        {u"Ridav"_s, u"Ridavs"_s, false},          {u"Ridav"_s, u"ridav"_s, true},         {u"A, B"_s, u"A, B"_s, true},
        {QString(), QString(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSameSortName(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();

    // The name is the part before the colon. "Ridav" and "RIDAV" differ in case alone, so the
    // second adds no spelling to the result, and a name that no key carries gives an empty text.
    const QStringList keys = {u"Ridav:1"_s, u"RIDAV:2"_s, u"Meyer:3"_s, u"Ridav:4"_s};
    EXPECT_EQ(JoinSameNameKeys(keys, u"Ridav"_s, 0), u"Ridav"_s);
    EXPECT_EQ(JoinSameNameKeys(keys, u"Ridav"_s, 3), u"Ridav"_s);
    EXPECT_EQ(JoinSameNameKeys(keys, u"Meyer"_s, 0), u"Meyer"_s);
    EXPECT_EQ(JoinSameNameKeys(keys, u"Nobody"_s, 0), QString());
    EXPECT_EQ(JoinSameNameKeys({u":x"_s, u"nocolon"_s}, u"?"_s, 0), u"?"_s);
    EXPECT_EQ(JoinSameNameEntries({u"Meyer"_s, u"zeta"_s, u"Zeta"_s, u"ZETA"_s, u"Alpha"_s}, u"zeta"_s, 0), u"zeta"_s);
    EXPECT_EQ(JoinSameNameEntries({u"Meyer"_s, u"M\u00FCller"_s, u"M\u00DCLLER"_s, u"Mayer"_s, u"m\u00FCller"_s}, u"M\u00FCller"_s, 0),
              u"M\u00FCller"_s);
    // A comma sorts as "x": two spellings of one name, found order or sorted.
    EXPECT_EQ(JoinSameNameKeys({u"AxB:1"_s, u"A,B:2"_s}, u"AxB"_s, 0), u"AxB/A,B"_s);
    EXPECT_EQ(JoinSameNameEntries({u"AxB"_s, u"A,B"_s}, u"AxB"_s, 0), u"A,B/AxB"_s);
    QLocale::setDefault(savedLocale);
}

}  // namespace
