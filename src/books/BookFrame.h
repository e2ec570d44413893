#pragma once
// What every book shares around its data part: the styles, page set-up,
// running header and footer, title page, preface, contents, headings, source
// index, the named indexes and the end markers that let each part begin on
// an odd page, and the build sequence that runs them around a book's own
// numbering and data part.

#include "books/BookDocument.h"

#include <functional>

namespace wzk {

class TBookSourceList;

// The title of the output in the preview; every book sets it.
extern QString OutputTitle;
// Where the next contents entry goes in the body.
extern qint32 TocInsertIndex;

// The printer's paper as the page set-up takes it (points).
struct TBookPaper {
    double Width = 595.3;
    double Height = 841.9;
    bool Landscape = false;
};
// Installed by the user interface (the chosen printer); A4 portrait without.
extern TBookPaper (*BookPrinterPaper)();
// Installed by the user interface: the main window's preview goes to 100
// percent and lets go of the pages it shows, before a book or sheets clear
// the document they are built in (the progress window lets it repaint).
extern void (*BookPreviewActualSize)();

// The index field codes and the contents code.
QString BookIndexFieldCode(const QString& indexName, int columns);
QString BookTocFieldCode();  // \o "1-9" \h \z \u

// The paragraph styles of the books ("Normal", ZQNormal, the headings, the
// contents and index levels, ZQTable, ZQMinHeight) from the print font
// options; existing styles are set again.
void CreateBookStyles(TAXWLogDocEditor* document);
// Width in pixels of the text in the print font at 96 dots to the inch.
qint32 GetBookTextWidth(const QString& text);

// Page size from the printer and the margins of the print options; header
// and footer 1 cm from the edge.
void SetupBookPage(TAXWLogDocEditor* document);
// The pending character properties cleared (plain text takes the style).
void ClearPendingCharacters(TAXWLogDocEditor* document);
// A new paragraph holding a page break.
TAXWLogPara* AppendPageBreakPara(TAXWLogDocEditor* document);
// A new paragraph with the end marker "_endof..." when BookAddEvenPages is
// on; null otherwise.
TAXWLogPara* AppendEndMarker(TAXWLogDocEditor* document, const QString& name);

// Empty first-page header and footer; on the other pages the title and
// creator line on top and " - page - " below (lines with PreviewLines).
void WriteBookHeaderFooter(TAXWLogDocEditor* document);
// The running header's text: the title, cut after a few hundred characters
// (a name of thousands of letters would fill every page), and the creator.
QString BookHeaderText(const QString& title);
// OutputTitle and the document's name, title, application and author.
void SetBookDocumentProps(TAXWLogDocEditor* document, const QString& title, const QString& subtitle);

struct TBookTitlePage {
    QString Title;
    QString Subtitle;       // "" for none (also with a user title)
    QString CoverPicture;   // the book's choice; BookUserPicture takes precedence
    // The family book: a 16-point line of the period under the title.
    QString PeriodLine;
    // The ancestor book's montage instead of a file (null: none).
    std::function<bool(TAXWLogPara*, double maxHeight)> InsertMontage;
    // The family book: a line break after the title, with or without a period.
    bool PeriodBelow = false;
};
void WriteTitlePage(TAXWLogDocEditor* document, const TBookTitlePage& page);
// The family file's note and rights text, when BookFileNote is on.
void WritePreface(TAXWLogDocEditor* document);
// The contents heading and field; sets TocInsertIndex.
void WriteTableOfContents(TAXWLogDocEditor* document);
// A heading of the data part (keepNext) or of an index: a contents entry
// and its heading with the contents on, a ZQHeading1 paragraph without.
TAXWLogPara* AddBookHeading(TAXWLogDocEditor* document, const QString& text, bool keepNext,
                            const QString& tocStyle = QStringLiteral("toc 1"),
                            const QString& headingStyle = QStringLiteral("ZQHeading1"), int level = 1);
// Whether a source list is kept for the book (step before the data part).
bool BookKeepsSourceList();
// The numbered source index after the data part (nothing for an empty list).
void WriteSourceIndex(TAXWLogDocEditor* document, const TBookSourceList* sources);
// The name, place and occupation indexes, each when its option is on and
// it has entries.
void WriteBookIndexes(TAXWLogDocEditor* document);

// One book kind for the build sequence.
struct TBookKind {
    QString KindKey;  // "AncestryBook", "PedigreeBook", "FamilyBook"
    // Numbers the persons; returns the progress total.
    std::function<qint64()> Number;
    // The standard title and subtitle (ignored with a user title).
    std::function<void(QString& title, QString& subtitle)> Titles;
    // The title page beyond the texts (cover choice, period line, montage).
    std::function<void(TBookTitlePage& page)> TitlePage;
    // Writes the data part; the source list is null when none is kept.
    std::function<void(TAXWLogDocEditor* document, TBookSourceList* sources)> DataPart;
    // The family book prints its own source list and indexes.
    bool OwnIndexes = false;
};
// Clears the document and builds the whole book.
bool RunBookBuild(TDOCXReadWrite* document, const TBookKind& kind);
// After a cancelled build: the document is marked as cancelled and ends
// what was made with a bold line saying so ("UserCanceled").
void MarkBookCancelled(TDOCXReadWrite* document);

}  // namespace wzk
