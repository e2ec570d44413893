/*
 * Checks the conversion of text with inline control codes to HTML, and the JSON, URL and XML
 * helpers beside it. Short tables pin exact output; long generated texts then check properties
 * that must hold whatever the input, such as no raw quote in the HTML or a lossless round trip.
 * The last conversion test builds a whole XHTML page and hands it to the external program xmllint.
 * Control codes are mark-up when the program writes them, so data has to pass through
 * RemoveInlineControls before it is joined to program text.
 */
#include "base/HtmlText.h"
#include "base/Markup.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString text;
    QString expected;
};

// Lone halves of a surrogate pair (no literal may hold one).
const QString kHigh = QString(QChar(0xD800));
const QString kLow = QString(QChar(0xDC00));

// A long text of every hostile kind at once.
QString HostileText(int length)
{
    // The high half is followed by U+0003 and the low half by a line break, so the two never meet
    // and form a valid pair. The _s literal keeps its length, so the zero character inside does
    // not cut the text short.
    const QString piece = u"<script>\"x\"&'y' \u0000"_s + kHigh + u"\u0003\u0010</a>"_s + kLow + u"\r\n"_s;
    QString text;
    // Whole pieces are added until the length is reached, and the cut below makes it exact. It may
    // fall inside a piece: 27 characters go 111 times into 3000, so that text ends in "<sc".
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// xmllint's complaints about a file; empty when it is well-formed.
QString WellFormednessErrors(const QString& path)
{
    const QString xmllint = QStandardPaths::findExecutable(u"xmllint"_s);
    // A missing tool is returned as an error text, so the calling test fails instead of passing
    // unchecked.
    if (xmllint.isEmpty())
        return u"xmllint is missing (Debian package libxml2-utils)"_s;
    QProcess process;
    process.start(xmllint, {u"--noout"_s, u"--nonet"_s, path});
    if (!process.waitForFinished(60000))
        return u"xmllint did not finish"_s;
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // Output on the error channel counts as a failure even with exit code 0. The text is cut to
    // 2000 characters to keep the test report readable.
    if (process.exitCode() != 0 || !errors.isEmpty())
        return errors.left(2000) + u" (exit %1)"_s.arg(process.exitCode());
    return {};
}

}  // namespace

TEST(HtmlText, CharactersAndCodesToHtml)
{
    // Tab becomes one space and CR LF one break, not two. Characters up to U+00FF without a named
    // entity are written in hex, higher ones in decimal, so U+00E9 gives &#xE9; and U+0141 gives
    // &#321;. Lone surrogate halves and U+FFFF become the replacement character 65533.
    const Case cases[] = {
        {u"M\u00FCller & S\u00F6hne\t\r\n"_s, u"M&uuml;ller &amp; S&ouml;hne <br />"_s},
        {u"\u00E9\u0141\u20AC\u0080"_s, u"&#xE9;&#321;&#8364;&euro;"_s},
        {u"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF"_s, u"&Auml;&Ouml;&Uuml;&auml;&ouml;&uuml;&szlig;"_s},
        {u"<a href=\"x\" title='y'>"_s, u"&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;"_s},
        {u"\u0001b\u0002\u0005u\u0006\u0007h\u0008"_s, u"<b>b</b><u>u</u><h2>h</h2>"_s},
        {u"\u0001\u0005nested\u0006\u0002"_s, u"<b><u>nested</u></b>"_s},
        {u"\u0003img src=x\u0004"_s, u"<img src=x>"_s},  // the program's own raw markup
        {u"\u0011tail\u0010x\u0011"_s, u"tailx"_s},        // no list, no link: nothing
        {u"\u0000\u000B\u001F"_s, u"   "_s},
        {u"\U0001F600"_s, u"&#128512;"_s},
        {u"a"_s + kHigh + u"b"_s + kLow + u"c\uFFFF"_s, u"a&#65533;b&#65533;c&#65533;"_s},
        {u"a\rb\nc"_s, u"a<br />b<br />c"_s},
        {u"! ~\u007F"_s, u"! ~\u007F"_s},  // the ends of printable ASCII stay as they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToHtml(c.text), c.expected) << c.text.toStdString();
    // With the flag set, both the plain space and U+2063 become &nbsp;; without it both come out
    // as plain spaces.
    EXPECT_EQ(TextToHtmlFlag(u"a b\u2063c"_s, true), u"a&nbsp;b&nbsp;c"_s);
    EXPECT_EQ(TextToHtmlFlag(u"a b\u2063c"_s, false), u"a b c"_s);
    EXPECT_EQ(TextToHtml(RemoveInlineControls(u"\u0003script\u0004\u0001"_s)), u"script"_s);
}

TEST(HtmlText, LinksTakeTheNextHrefAndEscapeIt)
{
    QStringList hrefs = {u"zq_A1.htm"_s, u"#5\" onclick=\"x"_s};
    // Each call hands out the next target and shortens the shared list; an empty string means none
    // is left. Two targets meet three links here, so Ann and Bob get anchors and Cid stays plain
    // text.
    auto next = [&]() { return hrefs.isEmpty() ? QString() : hrefs.takeFirst(); };
    EXPECT_EQ(ConvertTextToHtml(u"\u0010Ann\u0011 und \u0010Bob\u0011, \u0010Cid\u0011"_s, false, next),
              u"<a href=\"zq_A1.htm\">Ann</a> und <a href=\"#5&quot; onclick=&quot;x\">Bob</a>, Cid"_s);
    EXPECT_TRUE(hrefs.isEmpty());
}

TEST(HtmlText, JsonBothWays)
{
    const Case cases[] = {
        {u"\\n"_s, u"\\\\n"_s},
        {u"a\"b"_s, u"a\\\"b"_s},
        {u"\t\r\n\f\b"_s, u"\\t\\r\\n\\f\\b"_s},
        {u"/\u00FC\u20AC"_s, u"/\u00FC\u20AC"_s},
        {u"\u0000\u0001\u001F"_s, u"\\u0000\\u0001\\u001f"_s},
        {u"</script>"_s, u"</script>"_s},
        {u"x"_s + kHigh + u"y"_s, u"x\uFFFDy"_s},
        {u"\uFEFFa\uFEFF"_s, u"\uFEFFa\uFEFF"_s},  // a leading one is a character like any other
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonEscape(c.text), c.expected) << c.text.toStdString();
        // Starts as false so that a true afterwards must come from JsonUnescape itself.
        bool ok = false;
        const QString back = JsonUnescape(c.expected, &ok);
        EXPECT_TRUE(ok) << c.expected.toStdString();
        // Escaping replaces a lone half with U+FFFD, so that row cannot come back as it was and is
        // checked in one direction.
        if (!c.text.contains(kHigh)) {
            EXPECT_EQ(back, c.text) << c.expected.toStdString();
        }
    }
    bool ok = true;
    // A bare quote would end the JSON string early, and a backslash at the end has nothing to
    // escape. Both make the whole result empty and clear the flag, rather than returning the part
    // read so far.
    EXPECT_EQ(JsonUnescape(u"a\",\"b"_s, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(JsonUnescape(u"a\\"_s, &ok), QString());
    EXPECT_FALSE(ok);
}

TEST(HtmlText, UrlBothWays)
{
    // Text is encoded as UTF-8 bytes with upper-case hex, a space as "+", so a real plus must
    // become %2B to survive decoding.
    const Case cases[] = {
        {u"M\u00FCller Stra\u00DFe"_s, u"M%C3%BCller+Stra%C3%9Fe"_s},
        {u"a-b.c_d~e"_s, u"a-b.c_d~e"_s},
        {u"a+b&c=d/e?f#g%h\"<>'"_s, u"a%2Bb%26c%3Dd%2Fe%3Ff%23g%25h%22%3C%3E%27"_s},
        {u"\U0001F600"_s, u"%F0%9F%98%80"_s},
        {u"ab\u0000cd"_s, u"ab"_s},  // a zero byte ends the text
        {u"\r\n"_s, u"%0D%0A"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UrlEncodeText(c.text), c.expected) << c.text.toStdString();
        // The encoder stops at the first zero character, so the decoded text is compared with the
        // input up to that point: "ab" for "ab\0cd".
        EXPECT_EQ(UrlDecodeText(c.expected), c.text.left(c.text.indexOf(QChar(0)) < 0 ? c.text.size() : c.text.indexOf(QChar(0))));
    }
    // A lone half of a surrogate pair cannot be UTF-8: it comes out as some
    // escaped byte sequence, never as a raw character.
    const QString lone = UrlEncodeText(u"x"_s + kHigh + u"y"_s);
    EXPECT_TRUE(lone.startsWith(u"x%"_s) && lone.endsWith(u'y')) << lone.toStdString();
    // Broken escapes, whether with wrong digits or cut short, are passed through literally.
    EXPECT_EQ(UrlDecodeText(u"%ZZ%4"_s), u"%ZZ%4"_s);
}

TEST(HtmlText, LongHostileTextsStayWhole)
{
    const QString text = HostileText(100000);
    const QString html = TextToHtml(text);
    EXPECT_FALSE(html.contains(u"<script"_s));
    EXPECT_FALSE(html.contains(u'"'));
    bool ok = false;
    // Sizes are compared, not texts: each lone half returns as one U+FFFD, which changes the
    // content but not the length.
    EXPECT_EQ(JsonUnescape(JsonEscape(text), &ok).size(), text.size());
    EXPECT_TRUE(ok);
    // URL encoding would stop at a zero and cannot carry lone halves, so both are taken out first
    // to allow an exact comparison.
    const QString clean = QString(text).remove(QChar(0)).replace(QChar(0xD800), QChar(0xFFFD)).replace(QChar(0xDC00), QChar(0xFFFD));
    EXPECT_EQ(UrlDecodeText(UrlEncodeText(clean)), clean);
}

TEST(HtmlText, HostileDataMakesWellFormedXhtml)
{
    // The codes added at the end would open a bold, a heading and a link that nothing closes.
    // Removing them here also keeps the data from using up the one link target meant for the
    // program's own link below.
    const QString data = RemoveInlineControls(HostileText(3000) + u"\u0001\u0007<b>&nbsp;\u0010"_s);
    const QString program = u"\u0007Heading\u0008\u0001Name:\u0002 \u0005Call\u0006 M\u00FCller\u0080 \u00A0"_s;
    QStringList hrefs = {u"zq_\"'<>&.htm"_s};
    auto next = [&]() { return hrefs.isEmpty() ? QString() : hrefs.takeFirst(); };
    const QString body = ConvertTextToHtml(program + u"\r\n"_s + data + u"\u0010link\u0011"_s, true, next);
    // XML itself knows just five named entities, so the page declares the umlaut, euro and space
    // names the converter may write. The data also goes into the title and into an attribute,
    // where an unescaped quote would break the page.
    const QString page = uR"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html [
<!ENTITY auml "&#228;"> <!ENTITY Auml "&#196;"> <!ENTITY ouml "&#246;"> <!ENTITY Ouml "&#214;">
<!ENTITY uuml "&#252;"> <!ENTITY Uuml "&#220;"> <!ENTITY szlig "&#223;"> <!ENTITY euro "&#8364;">
<!ENTITY nbsp "&#160;">
]>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>)"_s
                         + EscapeHtml(data.left(200)) + u"</title></head><body><p title=\""_s + EscapeHtml(data.left(500))
                         + u"\">"_s + body + u"</p></body></html>\n"_s;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"hostile.xhtml"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    // Closing writes out the buffered bytes before xmllint opens the file by its path.
    file.close();
    EXPECT_EQ(WellFormednessErrors(path).toStdString(), std::string());
}

// What XML cannot hold goes, mark-up stays for the writer to escape.
TEST(HtmlText, XmlCharactersOnly)
{
    // 0xD842 appears twice: alone, where it must be replaced, and as the first half of the valid
    // four-byte character at the end, which must survive.
    const QString text = QStringLiteral("a") + QChar(0) + QChar(3) + QStringLiteral("<b>\t\r\n") + QChar(0xD842) + QChar(0xFFFE) +
                         QString::fromUtf8("\xF0\xA0\xAE\xB7");
    EXPECT_EQ(XmlCharactersOnly(text), QStringLiteral("a  <b>\t\r\n") + QChar(0xFFFD) + QChar(0xFFFD) +
                                           QString::fromUtf8("\xF0\xA0\xAE\xB7"));
}
