// Small texts of the writers: event tags, XML element names and escaping,
// call-name markers, numbering in list order, stamps and the web page head.

#include "../core/PersonFixture.h"

#include "base/Clock.h"
#include "importers/FormatText.h"
#include "fileio/Stamps.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Both lookups match the exact tag: lower-case "birt" and "head" find nothing, and neither does
// the empty string. They answer separate questions, since BIRT is an event tag and yet has no XML
// element name.
TEST(FormatText, EventTagsAndElementNames)
{
    for (const char* tag : {"BIRT", "CHR", "OCCU", "RELI", "TITL", "MARS", "EVEN", "NMR"})
        EXPECT_TRUE(IsEventTag(QString::fromLatin1(tag))) << tag;
    for (const char* tag : {"", "birt", "NAME", "FAMS", "0", "_MILT"})
        EXPECT_FALSE(IsEventTag(QString::fromLatin1(tag))) << tag;

    // Keys come as a bare tag, a dotted path, or a tag with a prefix such as "@" for a record, and
    // the prefix changes the answer: "@SOUR" gives SourceRec. One result can hold two names parted
    // by a blank, and a key without a name gives an empty string.
    const QList<std::pair<QString, QString>> names = {
        {"HEAD", "HeaderRec"},      {"INDI.NAME", "IndivName"}, {"HEAD.SOUR", "Product FileCreation"},
        {"@SUBM", "ContactRec"},    {"PLAC", "PlaceName Place"}, {"BIRT", ""},
        {"VT-CHR", "birth"},        {"T-_GODP", "godparents"},  {"ADDR", "AddrLine MailAddress"},
        {"@SOUR", "SourceRec"},     {"@NOTE", ""},              {"", ""},
        {"head", ""},               {"FAMS", ""},
    };
    for (const auto& [key, name] : names)
        EXPECT_EQ(GetXmlElementName(key), name) << key.toStdString();
}

TEST(FormatText, EscapesXmlTextAndLeavesOutWhatXmlCannotCarry)
{
    // An "&" is escaped even where it already begins an entity, so "&lt;" becomes "&amp;lt;" and
    // reads back as the typed text. Tab, LF and CR pass unchanged. The bell, NUL, U+FFFE and
    // U+FFFF are dropped, and so is half a surrogate pair, while a whole pair stays. The lone
    // halves are added as QChar because a literal cannot name a surrogate.
    const QList<std::pair<QString, QString>> cases = {
        {"&lt;", "&amp;lt;"},
        {"a<b>\"c\" & 'd'", "a&lt;b&gt;&quot;c&quot; &amp; &apos;d&apos;"},
        {QStringLiteral("tab\tlf\ncr\r"), QStringLiteral("tab\tlf\ncr\r")},
        {QStringLiteral("bell\x07 nul") + QChar(0) + QStringLiteral(" \uFFFE\uFFFF"), "bell nul "},
        {QStringLiteral("pair \U0001F600 lone ") + QChar(0xD800) + u'x' + QChar(0xDC00),
         QStringLiteral("pair \U0001F600 lone x")},
        {QStringLiteral("\u00E4\u00DF"), QStringLiteral("\u00E4\u00DF")},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(EscapeXmlText(text), escaped) << text.toStdString();
        // Inside an attribute and as character data it reads back as itself.
        const QString xml = QStringLiteral("<a v=\"%1\">%1</a>").arg(EscapeXmlText(text));
        QXmlStreamReader reader(xml);
        // The reader parses only as far as it is driven, so the loop must run through the whole
        // document before hasError() means anything. atEnd() also turns true at an error, so
        // malformed text cannot keep the loop running.
        while (!reader.atEnd())
            reader.readNext();
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
}

TEST(FormatText, ConvertsCallNameMarkers)
{
    // A pair of markers around a whole name becomes underscores, and blanks inside a pair of
    // degree signs go. For "*" and "**" one marker at the start or end of a name is enough; the
    // other kinds need both. A name repeated in single quotes marks its first mention and the
    // quoted copy goes. Markers inside a name, two marked names, or a quoted name that matches
    // none leave the text as it was.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("Riro \u00B0 Maria \u00B0 Luise"), "Riro _Maria_ Luise"},
        {QStringLiteral("Riro \u00B0Maria\u00B0 Luise"), "Riro _Maria_ Luise"},
        {"Riro >Maria< Luise", "Riro _Maria_ Luise"},
        {"Riro \"Maria\" Luise", "Riro _Maria_ Luise"},
        {"Riro *Maria* Luise", "Riro _Maria_ Luise"},
        {"*Maria Luise", "_Maria_ Luise"},
        {"Riro Maria*", "Riro _Maria_"},
        {"Riro Ma*ria", "Riro Ma*ria"},
        {"Riro **Maria Luise", "Riro _Maria_ Luise"},
        {"Riro Maria** Luise", "Riro _Maria_ Luise"},
        {"Riro Ma**ria 'Ria'", "Riro Ma**ria 'Ria'"},
        {"Riro *Maria* *Luise*", "Riro *Maria* *Luise*"},
        {"Riro Maria Luise 'Maria'", "Riro _Maria_ Luise"},
        {"Riro Maria 'Anna'", "Riro Maria 'Anna'"},
        {QStringLiteral("Riro \u00B0Maria"), QStringLiteral("Riro \u00B0Maria")},
        {"Riro >Maria", "Riro >Maria"},
        {"Riro \"Maria", "Riro \"Maria"},
        {"Riro <Maria>", "Riro <Maria>"},
        {"Riro Maria", "Riro Maria"},
    };
    for (const auto& [given, converted] : cases)
        EXPECT_EQ(ConvertCallNameMarkers(given), converted) << given.toStdString();
}

// The empty subclass gives these tests a suite name of their own on top of the shared person
// fixture.
class NumberingTest : public test::PersonTest {};

TEST_F(NumberingTest, NumbersInListOrderWithoutTouchingMarks)
{
    // B is made first and is also the person handed to the numbering, yet A gets index 0. So the
    // order is not that of making, and the argument need not be the first person of the list.
    TPerson* b = Make("B", 1, "Zeta");
    TPerson* a = Make("A", 2, "Alpha");
    b->WorkNumber = 7;  // a mark of the user
    // The result is the number of persons, while the indexes count from 0, so the last index is
    // one less than the result.
    EXPECT_EQ(NumberPersonsInListOrder(b), 2);
    EXPECT_EQ(a->Index, 0);
    EXPECT_EQ(b->Index, 1);
    EXPECT_EQ(b->WorkNumber, 7);
    // An empty list, passed as null, counts as 0 persons.
    EXPECT_EQ(NumberPersonsInListOrder(nullptr), 0);
}

TEST(Stamps, DateAndTimeFromTheProgramClock)
{
    // Day, hour, minute and second are all below ten, so a missing leading zero would show in
    // either stamp.
    SetFixedNow(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 3)));
    EXPECT_EQ(GetTodayGedcomDate(), "05 MAR 2024");
    EXPECT_EQ(FormatTimeOfDay(), "09:05:03");
    // A second instant shows that the stamps are taken from the clock at each call and not kept
    // from the first.
    SetFixedNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(GetTodayGedcomDate(), "31 DEC 2026");
    EXPECT_EQ(FormatTimeOfDay(), "23:59:59");
}

// Options and interface language are shared by the whole process. The fixture saves both, sets
// known values and puts them back, so a test may change them freely.
class PageHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This copies the whole options object and must come before the first assignment below, or
        // the changed values would be restored later.
        saved_ = Options();
        TOptions& o = Options();
        // The colours hold red in the lowest byte and blue in the highest, the reverse of HTML
        // notation: 0xEE0000 is written as #0000ee, 9116245 (0x8B1A55) as #551a8b and 204 (0xCC)
        // as #cc0000.
        o.HTMLColor = 0xFFFFFF;
        o.HTMLColor1 = 0;
        o.HTMLColor2 = 0xEE0000;
        o.HTMLColor3 = 0xEE0000;
        o.HTMLColor4 = 9116245;
        o.HTMLColor5 = 204;
        o.HTMLFont = 0;
        o.HTMLRightClickProtection = false;
        savedLang_ = UiLangID();
        SetUiLangID(1033);
    }
    // This runs after a failed assertion too, so a broken test does not pass its settings on to
    // the next.
    void TearDown() override
    {
        Options() = saved_;
        SetUiLangID(savedLang_);
    }
    static QStringList Header(const QString& title, bool startPage, const THtmlPageContext& context)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteHtmlPageHeader(buffer, title, startPage, context);
        const QByteArray bytes = buffer.data();
        // Bytes that are not valid UTF-8 decode to replacement characters and encode to something
        // else, so the comparison fails. It is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "UTF-8 throughout";
        // Splitting at CRLF alone leaves a bare LF inside its line, where the comparisons show it.
        // A header that ends with CRLF yields a last empty entry.
        return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    }

private:
    TOptions saved_;
    int savedLang_ = 1033;
};

TEST_F(PageHeaderTest, StartPageWithDefaultColours)
{
    // The empty last field means no style sheet, so fonts and colours are written into the page
    // itself. The title tests both the named entity for the umlaut and the escaping of mark-up.
    const QStringList lines = Header(QStringLiteral("Familie M\u00FCller <&>"), true,
                                     THtmlPageContext{4, QStringLiteral("/out/index.htm"), QString()});
    // value() gives an empty string past the end, so a header that is too short fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(lines.value(0), "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">");
    EXPECT_EQ(lines.value(1), "<html lang=\"en\">");
    EXPECT_EQ(lines.value(2), "<!-- *** This document was made with the   ***");
    EXPECT_EQ(lines.value(3), "     *** program Wurzelkorb (" + MakerWebAddress(1033) + ")  *** -->");
    EXPECT_EQ(lines.value(5), "<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=utf-8\" />");
    EXPECT_EQ(lines.value(6), "<meta name=\"GENERATOR\" content=\"Wurzelkorb 4.34\" />");
    EXPECT_EQ(lines.value(7), "<meta name=\"DESCRIPTION\" content=\"Wurzelkorb - Familie M&uuml;ller &lt;&amp;&gt;\" />");
    EXPECT_EQ(lines.value(8), "<title>Familie M&uuml;ller &lt;&amp;&gt;</title>");
    EXPECT_EQ(lines.value(10), "  body { font-family:'Times New Roman',Times,serif; }");
    EXPECT_EQ(lines.value(11), "  a:hover { color:#cc0000; }");
    EXPECT_EQ(lines.value(14), "<body  text=\"#000000\" link=\"#0000ee\" alink=\"#0000ee\" vlink=\"#551a8b\" "
                               "bgcolor=\"#ffffff\" background=\"back.jpg\">");
    EXPECT_EQ(lines.value(15), "<center>");
    EXPECT_EQ(lines.value(16), "<h1>Familie M&uuml;ller &lt;&amp;&gt;</h1><br /><br />");
}

TEST_F(PageHeaderTest, VariantsOfPagesAndFormats)
{
    Options().HTMLRightClickProtection = true;
    Options().HTMLFont = 1;
    struct Case {
        const char* name;
        QString title;
        bool startPage;
        THtmlPageContext context;
        QStringList expectedTail;  // the lines from "</head>" on
    };
    const QString back = TranslateKey(QStringLiteral("BackToStartpage"));
    // The protection is switched on for all cases, but only the page of kind 6 carries it. Pages
    // other than the start page link back by file name one folder up, percent-encoded so that the
    // quotes in the name cannot end the href. A style sheet leaves the body tag without colours.
    const QList<Case> cases = {
        {"web site page with style sheet", "T", false, {6, "/out/start \"1\".htm", "style.css"},
         {"</head>", "<body oncontextmenu=\"return false\">", "<center>",
          "<blockquote><blockquote><div align=\"right\"><a href=\"../start%20%221%22.htm\"><font size=\"2\">"
          "[" + back + "]</font></a></div></blockquote></blockquote>",
          ""}},
        {"person pages ignore the protection", "T", true, {4, "/out/index.htm", "style.css"},
         {"</head>", "<body >", "<center>", "<h1>T</h1><br /><br />", ""}},
        {"handheld page without block quotes", "T", false, {7, "/out/i.htm", ""},
         {"</head>",
          "<body  text=\"#000000\" link=\"#0000ee\" alink=\"#0000ee\" vlink=\"#551a8b\" bgcolor=\"#ffffff\" "
          "background=\"../back.jpg\">",
          "<center>",
          "<div align=\"right\"><a href=\"../i.htm\"><font size=\"2\">[" + back + "]</font></a></div>"}},
        {"handheld start page", "T", true, {7, "/out/i.htm", "s.css"},
         {"</head>", "<body >", "<center>", "<h2><b>T</b></h2><br /><br />", ""}},
        {"empty title", "", true, {4, "/out/i.htm", "s.css"}, {"</head>", "<body >", "<center>", ""}},
    };
    for (const Case& c : cases) {
        const QStringList lines = Header(c.title, c.startPage, c.context);
        const qsizetype at = lines.indexOf(QStringLiteral("</head>"));
        // indexOf() gives -1 when the line is missing; the test stops here because the slice below
        // needs a real position.
        ASSERT_GE(at, 0) << c.name;
        // The slice runs to the end of the header, so an extra line after the expected ones fails
        // as well.
        EXPECT_EQ(lines.mid(at), c.expectedTail) << c.name;
    }
    // Without a title the program name stands alone, with no dash after it.
    const QStringList plain = Header(QString(), true, {4, "/out/i.htm", "s.css"});
    EXPECT_TRUE(plain.contains("<meta name=\"DESCRIPTION\" content=\"Wurzelkorb\" />"));
    EXPECT_TRUE(plain.contains("<title>Wurzelkorb</title>"));
    EXPECT_TRUE(plain.contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">"));
    EXPECT_TRUE(Header("T", false, {6, "/o/i.htm", "s.css"})
                    .contains("<link rel=\"stylesheet\" type=\"text/css\" href=\"../s.css\">"));
    // The font chosen at the top of this test is still set, and it shows only because this context
    // names no style sheet.
    EXPECT_TRUE(Header("T", true, {4, "/o/i.htm", ""}).contains("  body { font-family:Helvetica,Arial,sans-serif; }"));

    SetUiLangID(2055);  // Swiss German speaks German too
    const QStringList german = Header("T", true, {4, "/o/i.htm", ""});
    EXPECT_EQ(german.value(1), "<html lang=\"de\">");
    EXPECT_EQ(german.value(2), "<!-- *** Dieses Dokument wurde erstellt mit dem   ***");
    // The address is asked for with 1031 although the interface runs under 2055: both must lead to
    // the same one.
    EXPECT_EQ(german.value(3), "     *** Programm Wurzelkorb (" + MakerWebAddress(1031) + ")  *** -->");
}

}  // namespace
