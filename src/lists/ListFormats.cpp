// Headers and ends of the list file formats.  The fixed parts are ASCII,
// every line ends with CR LF.

#include "base/HtmlText.h"
#include "base/Product.h"
#include "fileio/Stamps.h"
#include "lists/ListEngine.h"
#include "services/Language.h"
#include "settings/BookMarkup.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

// Writes the fixed beginnings and ends of list files in four formats: Ami Pro, RTF, LaTeX and
// HTML. A header leaves a group, document or table open, the entries follow, and the matching end
// function closes it, so the two must be called as a pair around the entries. Ami Pro and RTF take
// font name and size from the settings. The LaTeX and HTML functions also use the shared state
// behind ListEngine(): title and style sheet must be set before the HTML header is written, and
// the LaTeX preamble resets a flag that the LaTeX end reads.
bool IsGermanInterface()
{
    // The low ten bits hold the primary language, so regional variants count too: 2055 (Swiss
    // German) gives 7, and 7 + 1024 = 1031, while 1033 (English) gives 9 and fails.
    return (UiLangID() & 1023) + 1024 == 1031;
}

// The maker's web address without its scheme.
QString WebAddressHost()
{
    QString address = MakerWebAddress(UiLangID());
    // 8 is the length of the prefix; HtmlMadeWithLine puts the scheme back in front of the host
    // for its link.
    if (address.startsWith(QStringLiteral("https://")))
        address = address.mid(8);
    return address;
}

QString FontName()
{
    return Options().PrintFontName;
}

}  // namespace

void WriteAmiProHeader(TListFile& file)
{
    // Twips are twentieths of a point: a 10 point font gives 200.
    const QString twips = QString::number(DefaultPrintFontSize() * 20);
    QStringList lines = {QStringLiteral("[ver]"), QStringLiteral("4"), QStringLiteral("[sty]"),
                         QStringLiteral("_default.sty"), QStringLiteral("[revision]"), QStringLiteral("0"),
                         QStringLiteral("[lang]"), QStringLiteral("7")};
    // Appends one complete style block to lines. The name goes in twice, after [tag] and again
    // inside [nfmt], and align supplies the five values under [algn], the only layout values that
    // differ between the styles.
    const auto style = [&](const char* name, const char* number, const QStringList& align) {
        lines << QStringLiteral("[tag]") << QString::fromLatin1(name) << QString::fromLatin1(number)
              << QStringLiteral("[fnt]") << FontName() << twips << QStringLiteral("0") << QStringLiteral("49152")
              << QStringLiteral("[algn]") << align;
        // The values have no names, only positions, so none may be dropped; the QString() among
        // them stands for an empty line.
        lines << QStringLiteral("[spc]") << QStringLiteral("33") << QStringLiteral("273") << QStringLiteral("2")
              << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("2") << QStringLiteral("100")
              << QStringLiteral("[brk]") << QStringLiteral("4") << QStringLiteral("[line]") << QStringLiteral("8")
              << QStringLiteral("0") << QStringLiteral("2") << QStringLiteral("0") << QStringLiteral("1")
              << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("10") << QStringLiteral("10")
              << QStringLiteral("1") << QStringLiteral("[spec]") << QStringLiteral("0") << QStringLiteral("0")
              << QString() << QStringLiteral("0") << QStringLiteral("2") << QStringLiteral("1")
              << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0")
              << QStringLiteral("[nfmt]") << QStringLiteral("280") << QStringLiteral("1") << QStringLiteral("2")
              << QStringLiteral(",") << QStringLiteral(".") << QStringLiteral("DM") << QString::fromLatin1(name)
              << QStringLiteral("0") << QStringLiteral("0");
    };
    style("Wurzelkorb 1", "2", {QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("283")});
    style("Wurzelkorb 2", "3", {QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("283"), QStringLiteral("0"),
                                QStringLiteral("0")});
    lines << QStringLiteral("[edoc]");
    for (const QString& line : lines)
        file.Line(line);
}

void WriteAmiProEnd(TListFile& file)
{
    // The leading CR LF puts the ">" on a line of its own even if the text before it has no line
    // end.
    file.Write("\r\n>\r\n");
}

void WriteRtfHeader(TListFile& file)
{
    // RTF counts font sizes in half points: 10 points become \fs20.
    const int size = DefaultPrintFontSize() * 2;
    // The first brace opens the group around the whole document; it stays open until WriteRtfEnd.
    file.Write("{\\rtf1\\ansi\\pard\\plain\\ftnbj\r\n");
    // The empty entry before the first semicolon is colour 0, the automatic one, which makes black
    // number 1, the \cf1 of both styles.
    file.Write("{\\colortbl;\\red0\\green0\\blue0;}\r\n");
    // The font name is data of the settings: it must not close the group.
    QString font = TextToRtf(FontName());
    file.Write(QStringLiteral("{\\fonttbl{\\f0\\fnil %1;}}\r\n").arg(font).toLatin1());
    // Opens the stylesheet group but closes only its own style; the second brace at the end of the
    // next write closes the group.
    file.Write(QStringLiteral("{\\stylesheet{\\s2\\f0\\fs%1\\cf1\\ql\\li283\\sb0\\sa0 Wurzelkorb 2;}\r\n").arg(size).toLatin1());
    // \li283 with \fi-283 makes a hanging indent: the first line starts at 283 - 283 = 0, the
    // following ones at 283 twips, about half a centimetre.
    file.Write(QStringLiteral("{\\s1\\f0\\fs%1\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 Wurzelkorb 1;}}\r\n").arg(size).toLatin1());
    // A4 in twips: at about 567 to the centimetre, 21.0 by 29.7 cm.
    file.Write("\\paperw11907\\paperh16839\r\n");
}

void WriteRtfEnd(TListFile& file)
{
    file.Write("}\r\n");
}

namespace {

void WriteLatexPreamble(TListFile& file, const char* first)
{
    // first comes without a line end; the next write begins with it.
    file.Write(first);
    file.Write("\r\n\\pagestyle{empty}\r\n\\frenchspacing\r\n\\sloppy\r\n\r\n"
               "\\def\\ZQa{\\setlength{\\parskip}{0pt}\\setlength{\\parindent}{-1cm}}\r\n"
               "\\def\\ZQb{\\setlength{\\parindent}{0cm}\\leftmargin 1cm}\r\n\r\n\r\n"
               "\\begin{document}\r\n\r\n");
    // The flag outlives a single file. Left set by an earlier list, it would make WriteLatexEnd
    // write a brace that nothing opened.
    ListEngine().LatexGroupOpen = false;
}

}  // namespace

void WriteLatexHeader(TListFile& file)
{
    WriteLatexPreamble(file, "\\documentstyle[11pt,ngerman]{article}");
}

void WriteLatexTableHeader(TListFile& file)
{
    // Unlike the other header, this one has no ngerman option, so text for this document cannot
    // rely on commands of that package.
    WriteLatexPreamble(file, "\\documentclass[11pt]{article}");
}

void WriteLatexEnd(TListFile& file)
{
    TListEngineState& e = ListEngine();
    // An open group has to be closed before \end{document}; clearing the flag keeps the brace from
    // being written twice.
    if (e.LatexGroupOpen) {
        file.Write("}\r\n\r\n");
        e.LatexGroupOpen = false;
    }
    file.Write("\\end{document}\r\n");
}

void WriteHtmlListHeader(TListFile& file)
{
    const TListEngineState& e = ListEngine();
    const TOptions& o = Options();
    const QString product = ProductName();
    const bool german = IsGermanInterface();
    file.Line(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">"));
    const QString iso = GetUiLanguageIsoCode();
    file.Line(iso.isEmpty() ? QStringLiteral("<html>") : QStringLiteral("<html lang=\"%1\">").arg(iso));
    file.Line((german ? QStringLiteral("<!-- *** Dieses Dokument wurde erstellt mit dem Programm %1")
                      : QStringLiteral("<!-- *** This document was made with software %1"))
                  .arg(product));
    // Ends the HTML comment begun by the line before, so the two belong together. Passing all
    // values in one arg() call keeps a "%1" inside a value from being replaced in turn.
    file.Line(QStringLiteral("     *** %1 %2 (%3) -->")
                  .arg(german ? QStringLiteral("von") : QStringLiteral("by"), MakerName(), MakerWebAddress(UiLangID())));
    file.Line(QStringLiteral("<head>"));
    file.Line(QStringLiteral("<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=iso-8859-1\" />"));
    file.Line(QStringLiteral("<meta name=\"GENERATOR\" content=\"%1\" />").arg(product));
    file.Line(QStringLiteral("<meta name=\"DESCRIPTION\" content=\"%1 - %2\" />").arg(product, e.HtmlTitle));
    file.Line(QStringLiteral("<title>%1 - %2</title>").arg(product, e.HtmlTitle));
    // Without a style sheet the look comes from the font and colour settings; with one, those
    // settings are ignored and the body tag stays bare.
    if (e.StyleSheetFile.isEmpty()) {
        static const char* const families[] = {"'Times New Roman',Times,serif", "Helvetica,Arial,sans-serif",
                                               "Courier,'Courier New',monospace"};
        // Keeps the index inside the three families: a stored 3 or -1 falls back to 0, the Times
        // family.
        const int font = o.HTMLFont >= 0 && o.HTMLFont <= 2 ? o.HTMLFont : 0;
        file.Line(QStringLiteral("<style type=\"text/css\">"));
        file.Line(QStringLiteral("  body { font-family:%1; }").arg(QString::fromLatin1(families[font])));
        file.Line(QStringLiteral("  a:hover { color:#%1; }").arg(HtmlColourHex(o.HTMLColor5)));
        file.Line(QStringLiteral("</style>"));
        file.Line(QStringLiteral("</head>"));
        file.Line(QStringLiteral("<body text=\"#%1\" link=\"#%2\" alink=\"#%3\" vlink=\"#%4\" bgcolor=\"#%5\" "
                                 "background=\"back.jpg\">")
                      .arg(HtmlColourHex(o.HTMLColor1), HtmlColourHex(o.HTMLColor2), HtmlColourHex(o.HTMLColor3),
                           HtmlColourHex(o.HTMLColor4), HtmlColourHex(o.HTMLColor)));
    } else {
        file.Line(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(EscapeHtml(e.StyleSheetFile)));
        file.Line(QStringLiteral("</head>"));
        file.Line(QStringLiteral("<body>"));
    }
    file.Line(QStringLiteral("<blockquote><blockquote>"));
    // Table and both blockquotes stay open for the entries, which therefore have to be table rows;
    // WriteHtmlListEnd closes them.
    file.Line(QStringLiteral("<table border=\"0\">"));
}

QString HtmlMadeWithLine(bool withLink)
{
    // Upper case is applied before the conversion to HTML, since afterwards it would also change
    // entities, such as &amp; into &AMP;.
    const QString made = TextToHtml(TranslateKey(QStringLiteral("MadeWith"))) + u' ' + TextToHtml(ProductName().toUpper());
    if (!withLink)
        return made + QStringLiteral(".<br />");
    // arg() replaces both places of %1, so the host serves as link target and as visible text.
    return made + QStringLiteral(" (<a href=\"https://%1\" target=\"_blank\">%1</a>).<br />").arg(EscapeHtml(WebAddressHost()));
}

void WriteHtmlListEnd(TListFile& file)
{
    // Closes what WriteHtmlListHeader left open, innermost first: the table here, the blockquotes
    // after the closing line, then body and html.
    file.Line(QStringLiteral("</table>"));
    file.Line(QStringLiteral("<br /><hr />"));
    file.Line(QStringLiteral("<center>"));
    file.Line(QStringLiteral("<font size=\"-2\">"));
    file.Line(HtmlMadeWithLine(true));
    file.Line(QStringLiteral("</font><br />"));
    file.Line(QStringLiteral("</center>"));
    file.Line(QStringLiteral("</blockquote></blockquote>"));
    file.Line(QStringLiteral("<br /><br /><br /><br />"));
    file.Line(QStringLiteral("</body>"));
    file.Line(QStringLiteral("</html>"));
}

}  // namespace wzk
