/*
 * Checks how plain text and remarks turn into RTF and book codes, given the print font held in the
 * global options. Tests that depend on that font run in a fixture which sets DejaVu Sans at size
 * 10 and puts the former values back afterwards. The remark test needs no font and walks a table
 * of inputs and results.
 */
#include "settings/BookMarkup.h"

#include "base/Markup.h"
#include "settings/Optionen.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

class PrintFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_name = Options().PrintFontName;
        m_size = Options().PrintFontSize;
        Options().PrintFontName = u"DejaVu Sans"_s;
        Options().PrintFontSize = u"10"_s;
    }
    void TearDown() override
    {
        Options().PrintFontName = m_name;
        Options().PrintFontSize = m_size;
        // Both list flags outlive a test, so they are cleared here for the next one.
        ListIndent = ListNoIndent = false;
    }
    QString m_name, m_size;
};

TEST_F(PrintFont, RtfParagraphsInThePrintFontSize)
{
    // Codes 5 and 6 open and close underlining. The fs code counts half-points, so size 10 gives
    // fs20.
    EXPECT_EQ(TextToRtf(u"Riro\u0005Maria\u0006\r\nM\u00FCller"_s),
              u"Riro{\\ul Maria}\\par\r\n\\pard\\s2\\f0\\fs20\\cf1\\ql\\li283\\sb0\\sa0 M\\'FCller"_s);
    Options().PrintFontSize = u"12"_s;
    EXPECT_TRUE(TextToRtf(u"a\nb"_s).contains(u"\\fs24\\"_s));
    // A size that is no number falls back to 10, hence fs20 again.
    Options().PrintFontSize = u"groß"_s;
    EXPECT_TRUE(TextToRtf(u"a\nb"_s).contains(u"\\fs20\\"_s));
    EXPECT_EQ(DefaultPrintFontSize(), 10);
}

TEST(BookMarkup, ItalicRemarks)
{
    struct Case {
        QString text;
        QString expected;
    };
    // Blanks, commas and nested outer brackets are stripped before wrapping; when nothing is left,
    // the result is empty, without codes.
    const Case cases[] = {
        {u"   "_s, QString()},
        {QString(), QString()},
        {u" siehe oben, "_s, u"\\I(siehe oben)\\i"_s},
        {u"(siehe oben)"_s, u"\\I(siehe oben)\\i"_s},
        {u"( siehe oben ),"_s, u"\\I(siehe oben)\\i"_s},
        {u"((x))"_s, u"\\I(x)\\i"_s},
        {u"()"_s, QString()},
        {u"\tC:\\Users\\b\n"_s, u"\\I(C:\\\\Users\\\\b)\\i"_s},  // no book code from data
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatItalicRemark(c.text), c.expected) << c.text.toStdString();
}

TEST_F(PrintFont, FontCodesGetThePrintFontBack)
{
    EXPECT_EQ(ApplyFontMarkup(u"plain \\F\"X\""_s), u"plain \\F\"X\""_s);
    EXPECT_EQ(ApplyFontMarkup(u"\\F\"DejaVu Sans\"Text"_s), u"\\F\"DejaVu Sans\"Text\\F\"DejaVu Sans\""_s);

    // Another font: its capitals are brought to the height of the print
    // font's, or the text needs no size at all.
    const QString other = u"\\F\"DejaVu Math TeX Gyre\"Text"_s;
    const QString sized = ApplyFontMarkup(other);
    const QRegularExpression form(u"^(\\\\s\\d\\d)?"_s + QRegularExpression::escape(other + u"\\F\"DejaVu Sans\""_s)
                                  + u"(\\\\s10)?$"_s);
    const auto match = form.match(sized);
    ASSERT_TRUE(match.hasMatch()) << sized.toStdString();
    // A size set before the text must be undone after it.
    EXPECT_EQ(match.captured(1).isEmpty(), match.captured(2).isEmpty());
    EXPECT_NE(match.captured(1), u"\\s10"_s);

    // A font code without its closing quote: the rest is the font name.
    EXPECT_TRUE(ApplyFontMarkup(u"\\F\"DejaVu Serif"_s).contains(u"\\F\"DejaVu Sans\""_s));
    // Two digits are all the size code can say.
    const QString big = ApplyFontMarkupSized(other, 250);
    // Ending in a quote means that no size was needed.
    EXPECT_TRUE(big.endsWith(u"\\s99"_s) || big.endsWith(u'"')) << big.toStdString();
}

}  // namespace
