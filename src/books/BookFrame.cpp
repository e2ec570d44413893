/*
 * Builds the parts that books have in common around a data part supplied by a TBookKind.
 * RunBookBuild sets the order: page, styles, titles, header and footer, title page, preface,
 * contents, data, then source and name indexes. Two globals tie the steps together: OutputTitle
 * carries the title to the header, and TocInsertIndex marks where AddBookHeading puts the next
 * contents entry. Parts end with a bookmark that the page layout can turn into an extra page
 * break. Options decide which parts appear, and a part with nothing to show is left out along with
 * its heading and page break.
 */
#include "books/BookFrame.h"

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Product.h"
#include "base/TextUtils.h"
#include "books/BookOptions.h"
#include "books/BookPictures.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/PersonList.h"
#include "dates/DateFormat.h"
#include "lists/ListEngine.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "render/BookIndex.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace wzk {

// Set by SetBookDocumentProps and read by WriteBookHeaderFooter, which therefore has to run
// second.
QString OutputTitle;
// Paragraph index at which the next contents entry is inserted. WriteTableOfContents sets it and
// AddBookHeading moves it on; other code that inserts paragraphs before this position would have
// to move it as well.
qint32 TocInsertIndex = 0;

namespace {
TBookPaper DefaultBookPaper()
{
    return {};
}

QString TodayShortDate()
{
    return Today().toString(ShortDateFormat());
}
}  // namespace

// Replaceable source of the paper size. A null pointer is allowed: SetupBookPage then uses a
// default TBookPaper, the same value DefaultBookPaper returns.
TBookPaper (*BookPrinterPaper)() = DefaultBookPaper;
void (*BookPreviewActualSize)() = nullptr;

// Builds the switches of a Word INDEX field. For "names" and 2 columns the result selects the
// entries marked "names", puts a real tab character between entry and page number, and asks for
// two columns. That tab runs to the right tab stop set in WriteBookIndexes.
QString BookIndexFieldCode(const QString& indexName, int columns)
{
    return QStringLiteral("\\f \"%1\" \\e \"\t\" \\c \"%2\"").arg(indexName).arg(columns);
}

QString BookTocFieldCode()
{
    return QStringLiteral("\\o \"1-9\" \\h \\z \\u");
}

// Writes the fixed table of styles into the document. Existing styles of the same name are reused
// and these properties overwritten, so calling it again brings them back to the table's values.
void CreateBookStyles(TAXWLogDocEditor* document)
{
    const QString font = Options().PrintFontName;
    const int size = BookFontSize();
    struct Row {
        const char* name = nullptr;
        int size;  // -1: the font size, -2: the smaller of it and 8
        bool bold;
        double before, after;
        int outline;  // -1: none
        double indent;
        TAXWPapTextAlign align;
        bool grey;
    };
    // With a font size of 10, ZQHeading becomes 13 and ZQTable 8; with 7, ZQTable stays at 7.
    // Outline levels count from 0. ZQHeading has none, which keeps the preface and contents
    // headings out of a contents list that Word rebuilds from outline levels.
    const Row rows[] = {
        {"Normal", -1, false, 0, 0, -1, 0, axptaLeft, false},
        {"ZQNormal", -1, false, 0, 4, -1, 0, axptaLeft, false},
        {"ZQHeading", size + 3, true, 0, 8, -1, 0, axptaLeft, false},
        {"ZQHeading1", size + 3, true, 0, 0, 0, 0, axptaLeft, false},
        {"ZQHeading1a", size + 1, true, 0, 0, 1, 0, axptaLeft, true},
        {"ZQHeading2", size + 1, true, 0, 8, 2, 0, axptaCenter, false},
        {"ZQHeading2x", size + 1, true, 0, 8, -1, 0, axptaCenter, false},
        {"toc 1", -1, false, 4, 0, -1, 0, axptaLeft, false},
        {"toc 1a", -1, false, 0, 0, -1, 20, axptaLeft, false},
        {"toc 2", -1, false, 0, 0, -1, 40, axptaLeft, false},
        {"index 1", -1, true, 0, 0, -1, 0, axptaLeft, false},
        {"index 2", -1, false, 0, 0, -1, 10, axptaLeft, false},
        {"ZQTable", -2, false, 0, 0, -1, 0, axptaLeft, false},
        {"ZQMinHeight", 4, false, 0, 0, -1, 0, axptaLeft, false},
    };
    for (const Row& r : rows) {
        TAXWParaStyle* style = GetOrAddParaStyle(document, QString::fromLatin1(r.name));
        TAXWCHPX& c = style->CHPX();
        c.FontName = font;
        c.Size = r.size == -1 ? size : r.size == -2 ? std::min(size, 8) : r.size;
        c.Bold = r.bold;
        TAXWPAPX& p = style->PAPX();
        p.SpaceBefore = r.before;
        p.SpaceAfter = r.after;
        p.Alignment = r.align;
        p.IndentLeft = r.indent;
        // Level 0 is a real outline level, so "none" has to be an unset value. The reset also
        // removes a level that a reused style brought along.
        if (r.outline >= 0)
            p.OutlineLevel = r.outline;
        else
            p.OutlineLevel.reset();
        if (r.grey)
            p.Color = QColor(0xD8, 0xD8, 0xD8);
        else
            p.Color.reset();
    }
}

// Returns the width in pixels at 96 dots to the inch, whatever the screen. The one-pixel image is
// never drawn on; it only gives the font metrics a fixed resolution (3780 dots per metre / 39.37 =
// 96). Qt rejects point sizes of zero or less, hence the fallback to 10.
qint32 GetBookTextWidth(const QString& text)
{
    QImage canvas(1, 1, QImage::Format_RGB32);
    canvas.setDotsPerMeterX(3780);  // 96 dots to the inch
    canvas.setDotsPerMeterY(3780);
    QFont font(Options().PrintFontName);
    font.setPointSize(BookFontSize() > 0 ? BookFontSize() : 10);
    return QFontMetrics(font, &canvas).horizontalAdvance(text);
}

// Has to run before the parts are written, since the title page, the contents and the indexes take
// row heights, picture limits and tab stops from the client area that these values define.
void SetupBookPage(TAXWLogDocEditor* document)
{
    TAXWSEP& sep = document->SEP;
    const TBookPaper paper = BookPrinterPaper ? BookPrinterPaper() : TBookPaper();
    sep.Landscape = paper.Landscape;
    if (sep.PageWidth() != paper.Width)
        sep.SetPageWidth(paper.Width);
    if (sep.PageHeight() != paper.Height)
        sep.SetPageHeight(paper.Height);
    const TOptions& o = Options();
    // The margins are kept as text in centimetres: "2" becomes about 56.7 points.
    sep.FMargLeft = CmToPoints(StrToFloatLenient(o.MarginLeft, 0));
    sep.FMargRight = CmToPoints(StrToFloatLenient(o.MarginRight, 0));
    sep.FMargTop = CmToPoints(StrToFloatLenient(o.MarginTop, 0));
    sep.FMargBottom = CmToPoints(StrToFloatLenient(o.MarginBottom, 0));
    sep.FMargHeader = CmToPoints(1);
    sep.FMargFooter = CmToPoints(1);
}

void ClearPendingCharacters(TAXWLogDocEditor* document)
{
    document->TempCHPX().Clear();
}

TAXWLogPara* AppendPageBreakPara(TAXWLogDocEditor* document)
{
    TAXWLogPara* para = document->Paras.AppendPara();
    para->AppendBreak(acrbtPageBreak);
    return para;
}

// Puts the bookmark into a paragraph of its own at the end of a part. It belongs before the page
// break that starts the next part, so that it still lies on the part's last page. Returns null
// when even pages are not wanted, so a caller that uses the result has to check it.
TAXWLogPara* AppendEndMarker(TAXWLogDocEditor* document, const QString& name)
{
    if (!Options().BookAddEvenPages)
        return nullptr;
    TAXWLogPara* para = document->Paras.AppendPara();
    para->AppendBookmark(name);
    return para;
}

// A title of up to 300 UTF-16 units is shown whole. A longer one is cut without splitting a
// visible character and gets an ellipsis, which keeps the running header from growing into the
// page.
QString BookHeaderText(const QString& title)
{
    constexpr qsizetype kLongestHeaderTitle = 300;
    const QString shown =
        title.size() > kLongestHeaderTitle ? LeftWholeGraphemes(title, kLongestHeaderTitle) + QChar(0x2026) : title;
    return JoinWithSpace(shown, GetListCreatorLine());
}

// Old headers and footers are cleared first, so a second call replaces them. The first-page header
// and footer are added but left empty, which keeps the title page free of both.
void WriteBookHeaderFooter(TAXWLogDocEditor* document)
{
    ClearPendingCharacters(document);
    const bool lines = Options().PreviewLines;
    document->Headers.Clear();
    document->Headers.AddFirst();
    document->Footers.Clear();
    document->Footers.AddFirst();
    TAXWLogPara* head = document->Headers.AddDefault()->Paras().Last();
    head->PAPX().Style = QStringLiteral("Normal");
    head->PAPX().Alignment = axptaCenter;
    head->AppendPlainText(BookHeaderText(OutputTitle));
    if (lines)
        head->AppendHorizontalLine(agohatCentered, 0.5);
    TAXWLogPara* foot = document->Footers.AddDefault()->Paras().Last();
    foot->PAPX().Style = QStringLiteral("Normal");
    foot->PAPX().Alignment = axptaCenter;
    // The footer's line goes before its text and the header's after it, so both lie on the side of
    // the page body.
    if (lines)
        foot->AppendHorizontalLine(agohatCentered, 0.5);
    foot->AppendPlainText(QStringLiteral(" - "));
    foot->AppendField(QStringLiteral("88"), QStringLiteral("PAGE"));
    foot->AppendPlainText(QStringLiteral(" - "));
}

// Applies the user's own title here too, so the header is right even if the caller passes the
// generated one. A user title replaces title and subtitle together.
void SetBookDocumentProps(TAXWLogDocEditor* document, const QString& title, const QString& subtitle)
{
    const TOptions& o = Options();
    OutputTitle = o.BookUserTitle ? o.BookUserTitleText : JoinWithSpace(title, subtitle);
    document->FName = OutputTitle;
    document->FDocumentProps.FTitle = OutputTitle;
    // The low ten bits of a Windows language identifier hold the primary language, and 7 is
    // German: 1031 and 2055 both give 7, so the regional variants are treated alike.
    document->FDocumentProps.FApplication =
        ProductName() + QStringLiteral(" ") + ProgramVersionText() + QStringLiteral(" - ") +
        ProductWebAddress((UiLangID() & 1023) == 7);
    QString author;
    if (AllData)
        if (TMyData* submitter = AllData->GetSubmitterRecord(false))
            author = submitter->GetValueByPath(QStringLiteral("NAME"));
    document->FDocumentProps.FAuthor = author;
}

// Lays the page out as a table of one column and two rows, with the title and picture above and
// the creator and date below. Title, subtitle and period line go through AppendFormattedText, so
// backslash codes in them take effect, whereas the running header takes its title as plain text.
void WriteTitlePage(TAXWLogDocEditor* document, const TBookTitlePage& page)
{
    const TOptions& o = Options();
    const TAXWSEP& sep = document->SEP;
    document->Paras.AppendPara();
    TAXWTable* table = document->Paras.AddTable(1, 2);
    table->TAPX().Alignment = axptaCenter;
    table->TAPX().CellMargLeft = 3;
    table->TAPX().CellMargRight = 3;
    table->TAPX().CellMargTop = 0;
    table->TAPX().CellMargBottom = 0;
    for (int r = 0; r < 2; ++r) {
        TAXWTableCell* cell = table->GetCells(0, r);
        for (TAXWBorder* b : {cell->Props().AddBorderInsideH(), cell->Props().AddBorderInsideV()}) {
            b->FStyle = stbNone;
            b->FWidth = 0;
        }
        // This becomes the cell's last paragraph, which the code below fetches with Last() and
        // fills.
        TAXWLogPara* p = cell->Paras().AppendPara();
        p->PAPX().SpaceBefore = 0;
        p->PAPX().SpaceAfter = 0;
    }
    const double h = sep.ClientHeight();
    // The two rows stay below the full height, leaving room for the paragraphs around the table.
    // At a height of 720 they take 432 + 240 = 672 with a picture and 300 + 300 = 600 without.
    table->GetRows(0)->AHeight = o.BookPicture ? h / 3 * 1.8 : h / 2.4;
    table->GetRows(1)->AHeight = o.BookPicture ? h / 3 : h / 2.4;

    // Row 1: title, subtitle, cover picture.
    TAXWTableCell* top = table->GetCells(0, 0);
    top->FAlignVert = atcavBottom;
    TAXWLogPara* p = top->Paras().Last();
    p->PAPX().Alignment = axptaCenter;
    p->AppendFormattedText(QStringLiteral("\\s32\\B") + page.Title + QStringLiteral("\\b\\s10"));
    if (!o.BookUserTitle && !page.Subtitle.isEmpty()) {
        p->AppendBreak(acrbtLineBreak);
        p->AppendFormattedText(QStringLiteral("\\s32\\B") + page.Subtitle + QStringLiteral("\\b\\s10"));
    }
    // A period line gets exactly one break before it. With PeriodBelow set, that break is written
    // even if the period line is empty.
    if (page.PeriodBelow)
        p->AppendBreak(acrbtLineBreak);
    if (!page.PeriodLine.isEmpty()) {
        if (!page.PeriodBelow)
            p->AppendBreak(acrbtLineBreak);
        p->AppendFormattedText(QStringLiteral("\\s16") + page.PeriodLine + QStringLiteral("\\s10"));
    }
    // The picture comes from the first source that offers one: the user's file, the cover of the
    // book kind, the montage callback, then the default in the settings. A file name that is given
    // but does not exist ends the search, and the page then has no picture.
    if (o.BookPicture) {
        const int maxHeight = int(h / 2.4);
        QString file = o.BookUserPicture ? o.BookUserPictureText : QString();
        bool montage = false;
        if (file.isEmpty())
            file = page.CoverPicture;
        if (file.isEmpty() && page.InsertMontage) {
            p->AppendBreak(acrbtLineBreak);
            p->AppendBreak(acrbtLineBreak);
            montage = page.InsertMontage(p, maxHeight);
        }
        if (file.isEmpty() && !montage) {
            file = ReadProgramIniString(QStringLiteral("Settings.ini"), QStringLiteral("General"),
                                        QStringLiteral("DefaultBookCoverPic"));
            file.replace(QStringLiteral("%prg"), GetProgramFolder() + QStringLiteral("/"));
        }
        if (!montage && !file.isEmpty() && QFileInfo::exists(file) && BookPictureUsable(document, file)) {
            QFile in(file);
            QByteArray bytes;
            if (in.open(QIODevice::ReadOnly))
                bytes = in.readAll();
            p->AppendBreak(acrbtLineBreak);
            p->AppendBreak(acrbtLineBreak);
            const int before = int(p->Content().size());
            // A monochrome book has a grey cover too.
            TAXWPictureData* data = nullptr;
            // Greying needs decoded pixels, so the file is decoded here first; otherwise its bytes
            // are handed on unchanged. Data that cannot be decoded leaves `data` null and leads to
            // the report line below.
            if (o.BookMonochrome) {
                QImage image = QImage::fromData(bytes);
                if (!image.isNull()) {
                    ConvertToGrayscale(image);
                    data = document->Pictures.AddPicture(image);
                }
            } else {
                data = document->Pictures.AddPicture(bytes);
            }
            if (data) {
                // At the end of the paragraph: the position is its length.
                TAXWGraphicPicture* pic = p->InsertPicture(data, 1 << 30);
                pic->FWrap = agowInLine;
                // Height is limited first and width second, so the width test sees the picture as
                // already reduced.
                if (pic->Height() > maxHeight)
                    pic->HeightAutoWidth(maxHeight);
                if (pic->Width() > sep.ClientWidth())
                    pic->WidthAutoHeight(sep.ClientWidth());
            } else {
                document->Report() << TranslateKeyText(QStringLiteral("PictureNotReadable"), file);
            }
            Q_UNUSED(before);
        }
        p->AppendBreak(acrbtLineBreak);
        p->PAPX().Alignment = axptaCenter;
    }

    // Row 2: creator and date.
    TAXWTableCell* bottom = table->GetCells(0, 1);
    bottom->FAlignVert = atcavBottom;
    TAXWLogPara* q = bottom->Paras().Last();
    q->PAPX().Alignment = axptaCenter;
    bool placeholder = false;
    const QString submitter = AllData ? AllData->GetSubmitterText() : QString();
    if (o.BookCreator && !submitter.isEmpty()) {
        q->AppendPlainText(TranslateKey(QStringLiteral("Creator")) + QStringLiteral(":"));
        q->AppendBreak(acrbtLineBreak);
        const QString upper = submitter.toUpper();
        // A submitter text with its own date placeholder, in upper or lower case, already shows
        // the date, so the date line at the end is dropped.
        placeholder = upper.contains(QStringLiteral("$DATUM")) || upper.contains(QStringLiteral("$DATE"));
        const QString text = placeholder ? ReplaceDatePlaceholders(submitter) : submitter;
        const int lines = CountLines(text);
        // GetLine counts from 1. Breaks go between the lines only, so none trails after the last.
        for (int i = 1; i <= lines; ++i) {
            if (i > 1)
                q->AppendBreak(acrbtLineBreak);
            q->AppendPlainText(GetLine(text, i));
        }
        QString phone, email;
        if (TMyData* record = AllData->GetSubmitterRecord(false)) {
            phone = record->GetValueByPath(QStringLiteral("PHON"));
            email = record->GetValueByPath(QStringLiteral("EMAIL"));
        }
        // This break ends the last address line and the one before the phone or email adds
        // another, which leaves one blank line between address and contact data.
        if (lines > 0 && (!phone.isEmpty() || !email.isEmpty()))
            q->AppendBreak(acrbtLineBreak);
        if (!phone.isEmpty()) {
            q->AppendBreak(acrbtLineBreak);
            q->AppendPlainText(TranslateKey(QStringLiteral("PHON")) + QStringLiteral(": ") + phone);
        }
        if (!email.isEmpty()) {
            q->AppendBreak(acrbtLineBreak);
            q->AppendPlainText(TranslateKey(QStringLiteral("EMAIL")) + QStringLiteral(": ") + email);
        }
    }
    q->AppendBreak(acrbtLineBreak);
    q->AppendBreak(acrbtLineBreak);
    if (!placeholder)
        q->AppendFormattedText(TranslateKey(QStringLiteral("DATE")) + QStringLiteral(": ") + TodayShortDate());

    AppendEndMarker(document, QStringLiteral("_endoftitle"));
    AppendPageBreakPara(document);
}

void WritePreface(TAXWLogDocEditor* document)
{
    if (!Options().BookFileNote || !AllData)
        return;
    const QString note = AllData->GetHeaderNote();
    const QString rights = AllData->GetCopyright();
    if (note.isEmpty() && rights.isEmpty())
        return;
    ClearPendingCharacters(document);
    TAXWLogPara* heading = document->Paras.AppendPara();
    heading->PAPX().Style = QStringLiteral("ZQHeading");
    heading->AppendPlainText(TranslateKey(QStringLiteral("Preface")));
    document->Paras.AppendPara()->PAPX().Style = QStringLiteral("Normal");
    if (!note.isEmpty()) {
        TAXWLogPara* p = document->Paras.AppendPara();
        // The note stays one paragraph, with its lines kept apart by line breaks, so paragraph
        // spacing does not pull them apart.
        const int lines = CountLines(note);
        for (int i = 1; i <= lines; ++i) {
            if (i > 1)
                p->AppendBreak(acrbtLineBreak);
            p->AppendPlainText(GetLine(note, i));
        }
        if (!rights.isEmpty()) {
            p->AppendBreak(acrbtLineBreak);
            p->AppendBreak(acrbtLineBreak);
        }
    }
    if (!rights.isEmpty())
        document->Paras.AppendPara(rights);
    AppendEndMarker(document, QStringLiteral("_endoffilenote"));
    AppendPageBreakPara(document);
}

// Writes an empty contents field: the heading paragraph opens it and a further paragraph closes
// it. The entries come later, one by one, from AddBookHeading.
void WriteTableOfContents(TAXWLogDocEditor* document)
{
    ClearPendingCharacters(document);
    TAXWLogPara* heading = document->Paras.AppendPara();
    heading->PAPX().Style = QStringLiteral("ZQHeading");
    heading->AppendPlainText(TranslateKey(QStringLiteral("TableOfContent")));
    heading->BeginTOC(QStringLiteral("TOC Name"), BookTocFieldCode());
    heading->TabStops().Add(atsaRight, atslDot, document->SEP.ClientWidth());
    // Taken before the closing paragraph is added, so it is that paragraph's index. If it is 20,
    // the first entry goes in at 20 and pushes the closing paragraph to 21, where the next one
    // goes; entries thus stay in order and inside the field.
    TocInsertIndex = document->Paras.Count();
    document->Paras.AppendPara()->EndTOC();
    AppendEndMarker(document, QStringLiteral("_endoftoc"));
    AppendPageBreakPara(document);
}

// With contents switched on, the entry is inserted first because the heading is then created as a
// reference to it. This relies on WriteTableOfContents having run for the same document; otherwise
// TocInsertIndex is stale. Without contents, the heading is an ordinary paragraph in the same
// style.
TAXWLogPara* AddBookHeading(TAXWLogDocEditor* document, const QString& text, bool keepNext, const QString& tocStyle,
                            const QString& headingStyle, int level)
{
    ClearPendingCharacters(document);
    TAXWLogPara* heading = nullptr;
    if (Options().BookTableOfContent) {
        TAXWLogPara* entry = document->Paras.InsertTOCItem(TocInsertIndex, tocStyle, text);
        ++TocInsertIndex;
        heading = document->Paras.AddTOCReference(entry, headingStyle, text, level);
    } else {
        heading = document->Paras.AppendPara();
        heading->PAPX().Style = headingStyle;
        heading->AppendPlainText(text);
    }
    if (keepNext)
        heading->PAPX().KeepNext = true;
    return heading;
}

// Tells whether citations are collected at all. If not, RunBookBuild passes a null list to the
// data part, which has to cope with that.
bool BookKeepsSourceList()
{
    const TOptions& o = Options();
    return !(o.FBTypicalOnly && o.BookType == 2) && o.ListSources && o.BookSourceIndex;
}

// Prints the sources as a numbered list in list order. The numbers come from the paragraph
// numbering alone, so citations match only while the list keeps its order and each source fills
// one paragraph.
void WriteSourceIndex(TAXWLogDocEditor* document, const TBookSourceList* sources)
{
    if (!Options().BookSourceIndex || !sources || sources->Count() == 0)
        return;
    AppendPageBreakPara(document);
    AddBookHeading(document, TranslateKey(QStringLiteral("SourceIndex")), false);
    // The empty paragraph comes before the numbering starts, and the end marker after it stops;
    // inside, either would take up a number.
    document->Paras.AppendPara()->PAPX().Style = QStringLiteral("Normal");
    document->BeginNumbering()->Indent = 28;
    for (int i = 0; i < sources->Count(); ++i)
        document->AppendPara(sources->Text(i))->PAPX().Style = QStringLiteral("Normal");
    document->EndBulletNumbering();
    AppendEndMarker(document, QStringLiteral("_endofsources"));
}

// Writes an index for each kind that is switched on and has entries. The names used here have to
// equal those given to AddINDEXReference, or the count is zero and the index is skipped.
void WriteBookIndexes(TAXWLogDocEditor* document)
{
    const TOptions& o = Options();
    const double width = document->SEP.ClientWidth();
    const struct {
        int option;
        const char* index;
        const char* key;
        const char* marker;
        bool twoColumns;
    } kinds[] = {
        {o.BookNameIndex, "names", "NameIndex", "_endofnames", o.BookNameIndexTwoColumns},
        {o.BookPlaceIndex2, "places", "PlaceIndex", "_endofplaces", false},
        {o.BookOccuIndex2, "jobs", "OccuIndex", "_endofjobs", false},
    };
    for (const auto& k : kinds) {
        const QString index = QString::fromLatin1(k.index);
        if (k.option == 0 || document->Indexes.Count(index) == 0)
            continue;
        AppendPageBreakPara(document);
        AddBookHeading(document, TranslateKey(QString::fromLatin1(k.key)), false);
        document->Paras.AppendPara()->PAPX().Style = QStringLiteral("Normal");
        const int columns = k.twoColumns ? 2 : 1;
        TAXWLogPara* field = document->Paras.AppendPara();
        field->BeginINDEX(QString(), BookIndexFieldCode(index, columns));
        // The page numbers align at the right edge of their column. With two columns, 35.4 points
        // are taken off for the space between them: a width of 480 gives (480 - 35.4) / 2 = 222.3.
        field->TabStops().Add(atsaRight, atslDot, columns == 2 ? (width - 35.4) / 2 : width);
        document->Paras.AddINDEXItems(index, columns);
        // The field is closed on whichever paragraph is last once the items are added, so that
        // they all lie inside it.
        document->Paras.Last()->EndINDEX();
        AppendEndMarker(document, QString::fromLatin1(k.marker));
    }
}

// Keeps what has been written and adds a bold notice after it. The build then goes on to its end,
// so the indexes cover the part that was finished.
void MarkBookCancelled(TDOCXReadWrite* document)
{
    document->Cancelled = true;
    TAXWLogDocEditor* doc = &document->Editor;
    ClearPendingCharacters(doc);
    TAXWLogPara* para = doc->Paras.AppendPara();
    para->PAPX().Style = QStringLiteral("Normal");
    para->AppendFormattedText(QStringLiteral("\\B") + TranslateKey(QStringLiteral("UserCanceled")) + QStringLiteral("\\b"));
}

// Runs a whole build on a cleared document. The result is true even after a cancel; a caller
// learns of that from document->Cancelled.
bool RunBookBuild(TDOCXReadWrite* document, const TBookKind& kind)
{
    const TOptions& o = Options();
    BusyScope busy;
    Ui().ProgressBegin(TranslateKeyText(QStringLiteral("CreateIt"), TranslateKey(kind.KindKey)) + QStringLiteral("..."));
    ResetPersonWorkFields();
    const qint64 total = kind.Number ? kind.Number() : 0;
    Ui().ProgressSetTotal(total);
    if (BookPreviewActualSize)
        BookPreviewActualSize();
    document->Clear();
    TAXWLogDocEditor* doc = &document->Editor;
    SetupBookPage(doc);
    // Paired with EndUpdate near the end. There is no early return between them, and a new one
    // would have to close the update and the progress display.
    doc->BeginUpdate();
    CreateBookStyles(doc);
    QString title, subtitle;
    if (kind.Titles)
        kind.Titles(title, subtitle);
    if (o.BookUserTitle) {
        title = o.BookUserTitleText;
        subtitle.clear();
    }
    // The header shows OutputTitle: the title is settled first.
    SetBookDocumentProps(doc, title, subtitle);
    WriteBookHeaderFooter(doc);
    TBookTitlePage page;
    page.Title = title;
    page.Subtitle = subtitle;
    // Called after the defaults are filled in, so a book kind can change the title page without
    // touching the header or document properties, which are already set.
    if (kind.TitlePage)
        kind.TitlePage(page);
    WriteTitlePage(doc, page);
    WritePreface(doc);
    if (o.BookTableOfContent)
        WriteTableOfContents(doc);
    // Clears the marks on the family records, so the data part starts without any left from
    // earlier work.
    if (AllData)
        if (TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM")))
            for (int i = 0; i < families->Count(); ++i)
                families->RecordAt(i)->SetMarked(false);
    std::unique_ptr<TBookSourceList> sources;
    if (!kind.OwnIndexes && BookKeepsSourceList())
        sources = std::make_unique<TBookSourceList>();
    if (kind.DataPart)
        kind.DataPart(doc, sources.get());
    // Checked right after the data part, so the notice follows the last data written and precedes
    // the end marker and the indexes.
    if (Ui().ProgressCancelled())
        MarkBookCancelled(document);
    if (!kind.OwnIndexes) {
        // A book with its own indexes ends its data part before them.
        AppendEndMarker(doc, QStringLiteral("_endofdata"));
        WriteSourceIndex(doc, sources.get());
        WriteBookIndexes(doc);
    }
    doc->SEP.FType = astContinous;
    doc->EndUpdate();
    Ui().ProgressEnd();
    return true;
}

}  // namespace wzk
