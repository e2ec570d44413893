#pragma once
// Date and time stamps of the writers (header DATE and TIME, change dates),
// the maker's name and web addresses that written files name, and the head
// of every page of the web-page exports.

#include <QString>

// Stamps.h: GetTodayGedcomDate, FormatTimeOfDay (program clock), MakerName,
// MakerWebAddress(langId), WriteHtmlPageHeader(file, title, startPage,
// THtmlPageContext): the page declares and is written in UTF-8; the web export
// passes its format code, start page and style sheet.

class QIODevice;

namespace wzk {

// Today as a GEDCOM date from the program clock: "05 MAR 2024".
QString GetTodayGedcomDate();
// The time of day from the program clock: "09:05:03".
QString FormatTimeOfDay();

// A colour value 0x00BBGGRR as HTML writes it: six hexadecimal digits in
// the order red, green, blue.
QString HtmlColourHex(int colour);

// The maker as the GEDCOM header's CORP line names it.
QString MakerName();
// The maker's web address: a German one for the German interface language
// (any sublanguage of 1031), the international one otherwise.
QString MakerWebAddress(int langId);

// What the web-page export tells the page head about itself.
struct THtmlPageContext {
    int FormatCode = 4;          // 4 person pages, 6 web site, 7 web site for handheld browsers
    QString StartPagePath;       // the start page (its file name is linked from the other pages)
    QString StyleSheetFile;      // file name of the style sheet copied beside the pages; "" inline style
};

// Writes the beginning of a page (document type, language, generator
// banner, head with title and style, body, heading or back link) to the
// open page file, in UTF-8 with CR LF line ends; the page declares UTF-8,
// so the page writer goes on in UTF-8.  startPage: the start page, which lies
// in the output folder; the other pages lie in its subfolder.
void WriteHtmlPageHeader(QIODevice& file, const QString& title, bool startPage, const THtmlPageContext& context);

}  // namespace wzk
