/*
 * Checks the conversion of HTML to plain text and the splitting and translation of comma-separated
 * word lists. The table of character entities is shared state that LoadHtmlEntities fills and
 * HtmlToText reads, so a test must load the table its expected texts rely on before it converts
 * anything. The fixture writes a small table for the exact cases, and another test loads the one
 * beside the test program.
 */
#include "services/TextConversion.h"

#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString html;
    QString text;
};

// A small table in the shipped form; afterwards the shipped one again.
class EntityTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(u"entities.ini"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Entry 1 also stands under [Other] with the value X, so a reader that ignored sections
        // could turn M&auml;rz into MXrz.
        file.write(u"[Other]\n1=auml;X\n[HTML]\n; comment\n1=auml;\u00E4\n2=lt;<\n3=gt;>\n4=quot;\"\n5=self;&self;\n6=amp;&\n"_s.toUtf8());
        // Closing flushes the buffered text to disk, which must happen before the table is loaded
        // from the same path.
        file.close();
        LoadHtmlEntities(path);
    }
    void TearDown() override { LoadHtmlEntities(QCoreApplication::applicationDirPath() + u"/HTML-Entities.ini"_s); }
    QTemporaryDir m_dir;
};

TEST_F(EntityTable, HtmlReadAsPlainText)
{
    // Entities are resolved before tags are removed: &lt;b&gt;fett&lt;/b&gt; first becomes a bold
    // element and then loses its tags. Paragraphs are parted by one \r\n with none left at the
    // end, yet "a<br>" keeps its break.
    const Case cases[] = {
        {u"<p>A</p><p>B</p>"_s, u"A\r\nB"_s},
        {u"a<br>b"_s, u"a\r\nb"_s},
        {u"a<BR>b"_s, u"a\r\nb"_s},
        {u"a<br/>b"_s, u"a\r\nb"_s},
        {u"a<br />\r\nb"_s, u"a\r\nb"_s},
        {u"a<br>"_s, u"a\r\n"_s},
        {u"<br>"_s, QString()},
        {u"<!-- note -->text"_s, u"text"_s},
        {u"<!DOCTYPE html><html><body>x</body></html>"_s, u"x"_s},
        {u"<b>bold"_s, u"<b>bold"_s},  // no closing tag: stays
        {u"<b>bold</b> <i class=\"x\">it</i>"_s, u"bold it"_s},
        {u"<b><b>x</b></b>"_s, u"x"_s},
        {u"a</span>b"_s, u"ab"_s},
        {u"<img src=x>pic<colgroup>"_s, u"pic"_s},
        {u"x<pre>y"_s, u"x\r\ny"_s},
        {u"M&auml;rz &amp; &lt;b&gt;fett&lt;/b&gt;"_s, u"M\u00E4rz & fett"_s},
        {u"&#228;"_s, u"&#228;"_s},  // numeric: only when the table names it
        {u"&amp;amp;amp;"_s, u"&"_s},
        {u"&self;"_s, u"&self;"_s},  // an entry that names itself is left out
        {u"[HTML:]<p>x</p>[:HTML]"_s, u"x"_s},
        {u"a < b > c"_s, u"a < b > c"_s},
        {u"a <b c"_s, u"a <b c"_s},
        {u"<!x"_s, u"<!x"_s},
        {u"<<br>br>x"_s, u"<\r\nbr>x"_s},  // the line break keeps the halves apart
        {u"</a </a >x"_s, u"x"_s},
        {u"<a b>x</a b>"_s, u"<a b>x"_s},  // a closing tag with a blank names no tag
        {u"<a<b>x</a<b>y"_s, u"xy"_s},       // names run to the first blank or ">"
        {u"<p x>a</p>b<p>c</p>"_s, u"a\r\nb\r\nc"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlToText(c.html), c.text) << c.html.toStdString();
}

TEST_F(EntityTable, LongHostileHtmlIsReadWhole)
{
    // Texts of 100,000 characters made of one piece that would cost a
    // search of the rest of the text per piece.
    const QString kinds[] = {u"<x>"_s, u"<br"_s, u"&amp;"_s, u"<p>a</p>"_s, u"</"_s, u"<!"_s, u"<a/>"_s,
                             u"</a "_s, u"</a"_s, u"<a"_s};
    for (const QString& piece : kinds) {
        // The division rounds down, so "<x>" is repeated 33,333 times and gives 99,999 characters.
        const QString html = piece.repeated(100000 / piece.size());
        const QString text = HtmlToText(html);
        EXPECT_LE(text.size(), html.size() * 2) << piece.toStdString();
    }
}

TEST(HtmlEntities, ShippedTableKnowsTheCommonNames)
{
    LoadHtmlEntities(QCoreApplication::applicationDirPath() + u"/HTML-Entities.ini"_s);
    // &amp;lt; has to end as the visible text &lt;, so the ampersand it yields must not start a
    // new entity. &#228; is decoded here but stays as it is with the small table.
    EXPECT_EQ(HtmlToText(u"Gr&uuml;&szlig;e &amp;lt; &euro;&nbsp;&#228;&copy;"_s), u"Gr\u00FC\u00DFe &lt; \u20AC\u00A0\u00E4\u00A9"_s);
}

TEST(CommaLists, SplitAndTranslated)
{
    struct Split {
        QString text;
        QStringList items;
    };
    // Everything up to the first "=" is dropped, blanks around an item are trimmed but tabs are
    // not, and one empty item after the last comma is left out: "a,," gives "a" and one empty
    // item.
    const Split cases[] = {
        {u"Key=a, b,, c,"_s, {u"a"_s, u"b"_s, QString(), u"c"_s}},
        {u" a ,b"_s, {u"a"_s, u"b"_s}},
        {u"a,,"_s, {u"a"_s, QString()}},
        {u"x=y=z"_s, {u"y=z"_s}},
        {u"Key="_s, {}},
        {QString(), {}},
        {u"\ta\t"_s, {u"\ta\t"_s}},
    };
    for (const auto& c : cases) {
        // The list starts filled to prove that old items are replaced, even when the text is
        // empty.
        QStringList items = {u"old"_s};
        SplitCommaList(c.text, items);
        EXPECT_EQ(items, c.items) << c.text.toStdString();
    }
    for (const auto& [language, contact] : {std::pair{u"English"_s, u"Contact"_s}, std::pair{u"German"_s, u"Kontakt"_s}}) {
        test::ShippedLanguage scope(language);
        // Items become lines and are translated word by word. The double blank shrinks to one, the
        // unknown Zyxwv stays, and the final comma adds no line.
        EXPECT_EQ(TranslateWordList(u"Words=Contact  Zyxwv, In,"_s), contact + u" Zyxwv\r\nin"_s);
    }
}

}  // namespace
