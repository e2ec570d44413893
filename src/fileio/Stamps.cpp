/*
 * Supplies the dated and branded pieces that the writers put into their files, and writes the
 * opening part of an exported web page. The small functions return text and keep no state; the
 * date and time ones read the program clock. WriteHtmlPageHeader sends its lines through
 * PageWriter straight to the caller's device, in the order they must stand on the page. It returns
 * with the body and center elements still open, so the caller's content follows on the same device
 * and has to close them.
 */
#include "fileio/Stamps.h"

#include "settings/AppServices.h"
#include "base/Clock.h"
#include "base/HtmlText.h"
#include "base/Markup.h"
#include "base/Numbers.h"
#include "dates/DateValues.h"
#include "platform/Paths.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QIODevice>
#include <QUrl>

namespace wzk {

namespace {

// Keeps the low ten bits, the primary language, and adds 1024, the default sublanguage. Swiss
// German, 2055, gives 7 + 1024 = 1031, so one comparison with 1031 covers the German variants.
int DefaultSublanguageId(int langId) { return (langId & 1023) + 1024; }

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// HTML text that also stands inside a quoted attribute (TextToHtml
// escapes both quotes).
// Titles come from the data: their codes are text, never tags.
QString ToHtmlAttribute(const QString& text) { return TextToHtml(RemoveInlineControls(text)); }

// Holds only a reference: the device must be open and outlive the writer. Text is turned into
// UTF-8 here, in one place, which keeps the bytes in step with the charset the page declares.
class PageWriter {
public:
    explicit PageWriter(QIODevice& file) : m_file(file) {}
    void Line(const QString& text) { Put(text + QStringLiteral("\r\n")); }
    void Put(const QString& text) { m_file.write(text.toUtf8()); }

private:
    QIODevice& m_file;
};

}  // namespace

QString GetTodayGedcomDate()
{
    return GedcomDateOf(Today());
}

QString FormatTimeOfDay()
{
    // The clock is read once, so hour, minute and second belong to the same moment even when a
    // minute ends meanwhile.
    const QTime t = Now().time();
    return TwoDigits(t.hour()) + u':' + TwoDigits(t.minute()) + u':' + TwoDigits(t.second());
}

QString HtmlColourHex(int colour)
{
    // The mask drops whatever stands above the 24 colour bits, so the result stays at six digits.
    // Pure red, 0x000000FF, becomes ff0000.
    return QStringLiteral("%1").arg(SwapRedBlue(quint32(colour)) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString MakerName() { return QStringLiteral("Wurzelkorb-Projekt"); }

QString MakerWebAddress(int langId)
{
    return DefaultSublanguageId(langId) == 1031 ? QStringLiteral("https://www.wurzelkorb.example/")
                                                : QStringLiteral("https://www.wurzelkorb.example/en/");
}

void WriteHtmlPageHeader(QIODevice& file, const QString& title, bool startPage, const THtmlPageContext& context)
{
    PageWriter w(file);
    const TOptions& o = Options();
    const int langId = UiLangID();
    const bool german = DefaultSublanguageId(langId) == 1031;

    w.Line(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">"));
    const QString iso = GetUiLanguageIsoCode();
    w.Line(iso.isEmpty() ? QStringLiteral("<html>") : QStringLiteral("<html lang=\"%1\">").arg(iso));
    const QString banner = ProductName() + QStringLiteral(" (") + MakerWebAddress(langId) + u')';
    // The HTML comment opens in the first line and closes in the second, so the two lines of a
    // branch belong together.
    if (german) {
        w.Line(QStringLiteral("<!-- *** Dieses Dokument wurde erstellt mit dem   ***"));
        w.Line(QStringLiteral("     *** Programm %1  *** -->").arg(banner));
    } else {
        w.Line(QStringLiteral("<!-- *** This document was made with the   ***"));
        w.Line(QStringLiteral("     *** program %1  *** -->").arg(banner));
    }

    w.Line(QStringLiteral("<head>"));
    // The page is written in UTF-8 and says so.
    w.Line(QStringLiteral("<meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=utf-8\" />"));
    w.Line(QStringLiteral("<meta name=\"GENERATOR\" content=\"%1 %2\" />").arg(ProductName(), ProgramVersionText()));
    const QString htmlTitle = ToHtmlAttribute(title);
    if (htmlTitle.isEmpty()) {
        w.Line(QStringLiteral("<meta name=\"DESCRIPTION\" content=\"%1\" />").arg(ProductName()));
        w.Line(QStringLiteral("<title>%1</title>").arg(ProductName()));
    } else {
        // Both values go into one arg call, which fills the pattern in a single pass: a title that
        // itself contains %1 or %2 is left as typed.
        w.Line(QStringLiteral("<meta name=\"DESCRIPTION\" content=\"%1 - %2\" />").arg(ProductName(), htmlTitle));
        w.Line(QStringLiteral("<title>%1</title>").arg(htmlTitle));
    }

    const QString sheet = ToHtmlAttribute(context.StyleSheetFile);
    if (context.StyleSheetFile.isEmpty()) {
        static const char* const kFonts[3] = {"'Times New Roman',Times,serif", "Helvetica,Arial,sans-serif",
                                              "Courier,'Courier New',monospace"};
        // An option value outside 0 to 2 falls back to the first font list, which keeps the index
        // inside the array.
        const int font = o.HTMLFont >= 0 && o.HTMLFont < 3 ? o.HTMLFont : 0;
        w.Line(QStringLiteral("<style type=\"text/css\">"));
        w.Line(QStringLiteral("  body { font-family:%1; }").arg(QLatin1StringView(kFonts[font])));
        w.Line(QStringLiteral("  a:hover { color:#%1; }").arg(HtmlColourHex(o.HTMLColor5)));
        w.Line(QStringLiteral("</style>"));
    } else if (startPage) {
        w.Line(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(sheet));
    } else {
        // Pages other than the start page lie one folder deeper, hence the step up; the background
        // picture and the back link below do the same.
        w.Line(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"../%1\">").arg(sheet));
    }
    w.Line(QStringLiteral("</head>"));

    const QString bodyAttributes = (context.FormatCode == 6 && o.HTMLRightClickProtection)
                                       ? QStringLiteral("oncontextmenu=\"return false\"")
                                       : QString();
    // Without a style sheet the colours and the background picture come from the options as body
    // attributes; with one the body tag carries neither.
    if (context.StyleSheetFile.isEmpty()) {
        w.Line(QStringLiteral("<body %1 text=\"#%2\" link=\"#%3\" alink=\"#%4\" vlink=\"#%5\" bgcolor=\"#%6\" "
                              "background=\"%7\">")
                   .arg(bodyAttributes, HtmlColourHex(o.HTMLColor1), HtmlColourHex(o.HTMLColor2), HtmlColourHex(o.HTMLColor3),
                        HtmlColourHex(o.HTMLColor4), HtmlColourHex(o.HTMLColor),
                        startPage ? QStringLiteral("back.jpg") : QStringLiteral("../back.jpg")));
    } else {
        w.Line(QStringLiteral("<body %1>").arg(bodyAttributes));
    }
    w.Line(QStringLiteral("<center>"));

    const bool handheld = context.FormatCode == 7;
    if (!startPage) {
        if (!handheld)
            w.Put(QStringLiteral("<blockquote><blockquote>"));
        // A block may not stand inside a link: the division holds the link.
        const QString start = QString::fromLatin1(QUrl::toPercentEncoding(ExtractFileNameAny(context.StartPagePath)));
        // Percent encoding leaves plain ASCII, for example a space as %20, and the single arg call
        // does not take such a sequence for a placeholder.
        w.Put(QStringLiteral("<div align=\"right\"><a href=\"../%1\"><font size=\"2\">[%2]</font></a></div>")
                  .arg(ToHtmlAttribute(start), TextToHtml(TranslateKey(QStringLiteral("BackToStartpage")))));
        if (!handheld)
            w.Line(QStringLiteral("</blockquote></blockquote>"));
    } else if (!htmlTitle.isEmpty()) {
        w.Line(handheld ? QStringLiteral("<h2><b>%1</b></h2><br /><br />").arg(htmlTitle)
                        : QStringLiteral("<h1>%1</h1><br /><br />").arg(htmlTitle));
    }
}

}  // namespace wzk
