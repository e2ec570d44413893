#pragma once
// The word-processing document the books and sheets are built in: body
// paragraphs and tables, paragraph styles, one section set-up, running
// headers and footers, pictures, the contents and the named indexes.  The
// class and operation names are those the book code calls; the writers
// (DOCX, PDF, the preview) read the finished model.  All lengths are points.

#include "render/BookIndex.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace wzk {

enum TAXWPapTextAlign { axptaLeft = 0, axptaCenter = 1, axptaRight = 2, axptaJustify = 3 };
enum TAXWCharRunBreakType : quint8 { acrbtLineBreak = 0, acrbtPageBreak = 1 };
enum TAXWTabStopAlignment { atsaLeft = 0, atsaCenter = 1, atsaDecimal = 2, atsaRight = 3 };
enum TAXWTabStopLeader { atslNone = 0, atslDot = 1 };
enum TAXWGrObjHorizAlignmentType : quint8 { agohatLeft = 0, agohatCentered = 1, agohatRight = 2 };
enum TAXWTableCellAlignVert : quint8 { atcavTop = 0, atcavCenter = 1, atcavBottom = 2 };
enum TST_Border { stbInherit = 0, stbNone = 1, stbSingle = 2 };
enum TAXWSEPType { astNewPage = 0, astContinous = 1 };
enum TAXWPictureType { aptBMP = 0, aptPNG = 1, aptJPEG = 2 };
enum TAXWTAPWidthType { atwtNone = 0, atwtAuto = 1, atwtPercent = 2, atwtPoints = 3 };
enum TAXWGrObjWrap { agowInLine = 0 };
enum TAXWVertPos { avpNormal = 0, avpSuperscript = 1, avpSubscript = 2 };

// Points from centimetres and from device pixels.
inline double CmToPoints(double cm) { return cm / 2.54 * 72.0; }
inline double PixelsToPoints(double pixels, double dpi) { return pixels * 72.0 / dpi; }

// Character properties.  An unset property falls back to the paragraph's
// style (then to "Normal"); the pending properties of the document carry
// the set ones from one run to the next.
struct TAXWCHPX {
    std::optional<QString> FontName;
    std::optional<double> Size;
    std::optional<bool> Bold, Italic, Underline;
    std::optional<TAXWVertPos> VertPos;
    std::optional<QColor> Color;
    void Clear() { *this = TAXWCHPX(); }
    bool IsEmpty() const;
    // Sets every property that `over` sets.
    void MergeFrom(const TAXWCHPX& over);
    bool operator==(const TAXWCHPX&) const = default;
};

struct TAXWTabStop {
    TAXWTabStopAlignment Alignment = atsaLeft;
    TAXWTabStopLeader Leader = atslNone;
    double Position = 0;
    bool operator==(const TAXWTabStop&) const = default;
};

class TAXWTabStops {
public:
    void Add(TAXWTabStopAlignment alignment, TAXWTabStopLeader leader, double position);
    int Count() const { return int(m_stops.size()); }
    const TAXWTabStop& operator[](int i) const { return m_stops[size_t(i)]; }
    const std::vector<TAXWTabStop>& Items() const { return m_stops; }
    void Clear() { m_stops.clear(); }

private:
    std::vector<TAXWTabStop> m_stops;  // sorted by position
};

// Paragraph properties.  In a style every property counts; on a paragraph
// an unset one comes from its style.
struct TAXWPAPX {
    QString Style;  // the paragraph style's name; "" is "Normal"
    std::optional<TAXWPapTextAlign> Alignment;
    std::optional<double> SpaceBefore, SpaceAfter;
    std::optional<bool> KeepNext;
    std::optional<double> IndentLeft;
    std::optional<int> OutlineLevel;  // 0-based; unset: body text
    std::optional<QColor> Color;       // paragraph shading
    bool operator==(const TAXWPAPX&) const = default;
};

class TAXWParaStyle {
public:
    explicit TAXWParaStyle(const QString& name) : m_name(name) {}
    const QString& Name() const { return m_name; }
    TAXWPAPX& PAPX() { return m_papx; }
    const TAXWPAPX& PAPX() const { return m_papx; }
    TAXWCHPX& CHPX() { return m_chpx; }
    const TAXWCHPX& CHPX() const { return m_chpx; }

private:
    QString m_name;
    TAXWPAPX m_papx;
    TAXWCHPX m_chpx;
};

class TAXWStyles {
public:
    // The paragraph style of that name; null when missing.
    TAXWParaStyle* GetParas(const QString& name) const;
    // A new paragraph style of that name (the existing one when there is).
    TAXWParaStyle* AddPara(const QString& name);
    int Count() const { return int(m_styles.size()); }
    TAXWParaStyle* At(int i) const { return m_styles[size_t(i)].get(); }
    void Clear();

private:
    std::vector<std::unique_ptr<TAXWParaStyle>> m_styles;
    QHash<QString, TAXWParaStyle*> m_byName;
};

// A picture stored once in the document, compressed (PNG or JPEG).
class TAXWPictureData {
public:
    TAXWPictureData(QByteArray bytes, QByteArray mime, QSize pixels, int id)
        : m_bytes(std::move(bytes)), m_mime(std::move(mime)), m_pixels(pixels), m_id(id) {}
    const QByteArray& Bytes() const { return m_bytes; }
    const QByteArray& Mime() const { return m_mime; }  // "image/png" or "image/jpeg"
    QString Extension() const { return m_mime == "image/jpeg" ? QStringLiteral("jpeg") : QStringLiteral("png"); }
    QSize PixelSize() const { return m_pixels; }
    int Id() const { return m_id; }
    QImage Image() const;

private:
    QByteArray m_bytes;
    QByteArray m_mime;
    QSize m_pixels;
    int m_id;
};

class TAXWPictures {
public:
    // Stores a picture given as an encoded stream (any format Qt reads) or
    // as an image; null when it cannot be read.  JPEG stays JPEG, the rest
    // is kept as PNG.
    TAXWPictureData* AddPicture(const QByteArray& stream);
    TAXWPictureData* AddPicture(const QImage& image);
    int Count() const { return int(m_items.size()); }
    TAXWPictureData* At(int i) const { return m_items[size_t(i)].get(); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TAXWPictureData>> m_items;
};

// A picture placed in a paragraph.
class TAXWGraphicPicture {
public:
    explicit TAXWGraphicPicture(TAXWPictureData* data);
    TAXWPictureData* Data() const { return m_data; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    // One side in points, the other in proportion.
    void HeightAutoWidth(double height);
    void WidthAutoHeight(double width);
    void SetSize(double width, double height) { m_width = width, m_height = height; }
    TAXWGrObjWrap FWrap = agowInLine;
    double FOMargLeft = 0, FOMargRight = 0;

private:
    TAXWPictureData* m_data = nullptr;
    double m_width = 0, m_height = 0;
};

// One piece of a paragraph's content.  A book holds millions of pieces, so
// a piece is lean: its character properties are one copy that equal pieces
// share (the document's, TAXWLogDocEditor::ShareCHPX), replaced rather than
// changed in place.
struct TAXWInline {
    enum Kind : quint8 {
        Run,             // Text in Chpx()
        Break,           // BreakType
        Bookmark,        // Text: the name
        Field,           // Text: shown text, Instruction
        HorizontalLine,  // LineAlign, LineHeight
        Image,           // Picture
        PageRef,         // Text: bookmark whose page is shown (contents entries)
        IndexPages,      // Text: index name, Instruction: entry (the page list of an index entry)
        Tab,
    };
    Kind kind = Run;
    TAXWCharRunBreakType BreakType = acrbtLineBreak;
    TAXWGrObjHorizAlignmentType LineAlign = agohatCentered;
    QString Text;
    QString Instruction;
    double LineHeight = 0;
    std::shared_ptr<TAXWGraphicPicture> Picture;

    const TAXWCHPX& Chpx() const { return m_chpx ? *m_chpx : NoCHPX(); }
    // The piece gets a copy of its own.
    void SetChpx(const TAXWCHPX& chpx);
    // The piece takes that copy (shared with others); null: none set.
    void ShareChpx(std::shared_ptr<const TAXWCHPX> chpx) { m_chpx = std::move(chpx); }
    const std::shared_ptr<const TAXWCHPX>& SharedChpx() const { return m_chpx; }

private:
    static const TAXWCHPX& NoCHPX();
    std::shared_ptr<const TAXWCHPX> m_chpx;  // null: no property set
};

// The text without control codes (C0 but the tab, DEL, C1, U+FFFE and
// U+FFFF): call-name marks and stray codes of the data.  The document holds
// its texts this way, so that its PDF, DOCX and text show the same.
QString WithoutControlCodes(const QString& text);

class TAXWLogDocEditor;
class TAXWLogParas;
class TAXWSEP;
class TAXWTable;

// A field that spans paragraphs (contents, index): begins on one paragraph
// and ends on a later one.
struct TAXWFieldMark {
    QString Name;
    QString Code;
};

class TAXWNumbering {
public:
    explicit TAXWNumbering(int id) : m_id(id) {}
    int Id() const { return m_id; }
    double Indent = 18;  // of the number's hanging indent

private:
    int m_id;
};

// Items of a paragraph list: paragraphs and tables.
class TAXWLogItem {
public:
    virtual ~TAXWLogItem() = default;
    virtual bool IsTable() const = 0;
};

// A paragraph.  Its index references (render/BookIndex.h) feed the named
// indexes.
class TAXWLogPara : public TAXWLogItem, public TParaIndexReferences {
public:
    explicit TAXWLogPara(TAXWLogDocEditor* document);
    bool IsTable() const override { return false; }
    TAXWLogDocEditor* Document() const { return m_doc; }

    // Paragraphs of equal properties may share them (Compact); changing them
    // through PAPX() gives the paragraph its own copy first.
    TAXWPAPX& PAPX();
    const TAXWPAPX& PAPX() const { return *m_papx; }
    // The paragraph takes no more room than its content needs and shares
    // its properties with the document's equal ones.  Called once the
    // paragraph is written; changing it later still works.
    void Compact();
    // Text without codes; line feeds (a CR before one dropped) become line
    // breaks.  Takes the document's pending character properties.  Control
    // codes of the data are left out here, for every writer alike (see
    // WithoutControlCodes); so in AppendFormattedText.
    void AppendPlainText(const QString& text);
    // Text with the book's inline codes ("\B", "\s10", ...), which change the
    // pending character properties for this and every later run.
    void AppendFormattedText(const QString& text);
    void AppendBreak(TAXWCharRunBreakType kind);
    void AppendBookmark(const QString& name);
    void AppendField(const QString& shownText, const QString& instruction);
    void AppendHorizontalLine(TAXWGrObjHorizAlignmentType alignment, double height);
    void AppendTab();
    // A picture at character position `position` (0: the start).  The
    // stream is any picture format Qt reads; null when it cannot be read.
    TAXWGraphicPicture* InsertPicture(const QByteArray& stream, TAXWPictureType kind, int position);
    TAXWGraphicPicture* InsertPicture(const QImage& image, int position);
    // A picture of the document's store, not copied again.
    TAXWGraphicPicture* InsertPicture(TAXWPictureData* stored, int position);
    void BeginTOC(const QString& name, const QString& code);
    void EndTOC();
    void BeginINDEX(const QString& name, const QString& code);
    void EndINDEX();
    // The paragraph's own tab stops, created on first use.
    void AddTabStops() { Extra(); }
    TAXWTabStops& TabStops() { return Extra().Tabs; }
    const TAXWTabStops& TabStops() const { return m_extra ? m_extra->Tabs : NoTabStops(); }
    bool HasTabStops() const { return m_extra && m_extra->Tabs.Count() > 0; }

    const std::vector<TAXWInline>& Content() const { return m_content; }
    std::vector<TAXWInline>& Content() { return m_content; }
    // The text of the paragraph: runs, tabs as "\t", line breaks as "\n".
    QString PlainText() const;
    bool IsEmpty() const { return m_content.empty(); }

    // Fields that begin or end here.
    const std::optional<TAXWFieldMark>& FieldBegin() const;
    int FieldEnds() const { return m_extra ? m_extra->FieldEnds : 0; }
    // The numbered list this paragraph is an item of.
    TAXWNumbering* Numbering() const { return m_extra ? m_extra->Numbering : nullptr; }
    void SetNumbering(TAXWNumbering* list);
    // A section ends with this paragraph; its set-up (columns) is given.
    const TAXWSEP* SectionEnd() const { return m_extra ? m_extra->SectionEnd.get() : nullptr; }
    void SetSectionEnd(const TAXWSEP& sep);

private:
    // What few paragraphs have (tab stops, fields, list, section end) lives
    // apart: a book holds millions of paragraphs, most of them plain.
    struct ExtraProps {
        TAXWTabStops Tabs;
        std::optional<TAXWFieldMark> FieldBegin;
        int FieldEnds = 0;
        TAXWNumbering* Numbering = nullptr;
        std::shared_ptr<TAXWSEP> SectionEnd;
    };
    ExtraProps& Extra();
    static const TAXWTabStops& NoTabStops();
    void AppendRun(const QString& text, const TAXWCHPX& chpx);
    friend class TAXWLogParas;
    friend class TAXWTable;
    TAXWLogDocEditor* m_doc = nullptr;
    std::shared_ptr<TAXWPAPX> m_papx;
    std::vector<TAXWInline> m_content;
    std::unique_ptr<ExtraProps> m_extra;
};

// A list of paragraphs and tables (the body, a cell, a header).  Inserting
// at the same place again and again (the contents' entries) stays cheap:
// the list keeps its free room at the last place inserted.
//
// A cell's list starts with one empty paragraph that is not an object of
// its own: it stands for the document's shared blank paragraph of the
// cell's kind (SetBlank) until something changes it.  Reading through a
// const list shows the shared one; the non-const accessors and every
// insertion give the list its own copy first.  A book holds millions of
// cells, most of them empty.
class TAXWLogParas {
public:
    explicit TAXWLogParas(TAXWLogDocEditor* document) : m_doc(document) {}
    TAXWLogDocEditor* Document() const { return m_doc; }
    ~TAXWLogParas();
    TAXWLogParas(const TAXWLogParas&) = delete;
    TAXWLogParas& operator=(const TAXWLogParas&) = delete;

    TAXWLogPara* AppendPara();
    TAXWLogPara* AppendPara(const QString& text);
    // The last paragraph; null when the list ends in a table or is empty.
    // Through a const list the blank paragraph is the shared one: read it,
    // never change it.
    TAXWLogPara* Last();
    TAXWLogPara* Last() const;
    TAXWLogItem* LastItem();
    TAXWLogItem* LastItem() const;
    TAXWTable* AddTable(int columns, int rows);
    // The paragraph at that index; null for a table.
    TAXWLogPara* ParaAtIndex(int index);
    TAXWLogPara* ParaAtIndex(int index) const;
    TAXWLogItem* ItemAt(int index);
    TAXWLogItem* ItemAt(int index) const;
    int Count() const { return m_items.empty() ? (m_blank ? 1 : 0) : int(m_items.size()) - m_gap.len; }
    // Nothing left, not even the blank paragraph.
    void Clear();
    // Moves every item of `other` to the end of this list.
    void TakeAll(TAXWLogParas& other);
    // An empty list becomes one that shows the shared blank paragraph
    // (TAXWLogDocEditor::BlankPara); `blank` null makes it empty again.
    void SetBlank(const TAXWLogPara* blank);
    // The list is only the shared blank paragraph.
    bool IsBlank() const { return m_items.empty() && m_blank; }

    // An entry of the contents at `index`, in the style named.
    TAXWLogPara* InsertTOCItem(int index, const QString& style, const QString& text);
    // The heading that the contents entry points to, appended.
    TAXWLogPara* AddTOCReference(TAXWLogPara* entry, const QString& style, const QString& text, int level);
    // The entries of the named index, sorted, with their page lists.
    void AddINDEXItems(const QString& indexName, int columns);
    // The paragraphs after `before` up to `last` set in `columns` columns
    // 35.4 pt apart: `before` ends a continuous section of one column,
    // `last` one of the columns.  Nothing for one column.
    void SetInColumns(TAXWLogPara* before, TAXWLogPara* last, int columns);

private:
    TAXWLogPara* InsertPara(int index);
    void InsertItem(int index, TAXWLogItem* item);
    // The blank paragraph turned into one of the list's own.
    void OwnBlank();
    TAXWLogItem*& Slot(int index) { return m_items[size_t(index < m_gap.start ? index : index + m_gap.len)]; }
    friend class TAXWTable;
    TAXWLogDocEditor* m_doc = nullptr;
    std::vector<TAXWLogItem*> m_items;  // owned; a gap of m_gap.len null slots at m_gap.start
    struct Gap {
        int start, len;
    };
    // A cell holds one list, and there are millions of cells: the blank
    // paragraph (the document's) is what an empty list holds, the gap
    // what a list with items holds.
    union {
        Gap m_gap;
        const TAXWLogPara* m_blank = nullptr;
    };
};

struct TAXWBorder {
    double FWidth = 0;
    QColor FColor = Qt::black;
    TST_Border FStyle = stbSingle;
    double FSpace = 0;
    bool operator==(const TAXWBorder&) const = default;
};

class TAXWTableBorderProps {
public:
    // The four outer borders at once.
    void AddBorders(double width, const QColor& color, TST_Border style, double space);
    TAXWBorder* AddBorderTop(double width, const QColor& color, TST_Border style, double space);
    TAXWBorder* AddBorderBottom(double width, const QColor& color, TST_Border style, double space);
    TAXWBorder* AddBorderLeft(double width, const QColor& color, TST_Border style, double space);
    TAXWBorder* AddBorderRight(double width, const QColor& color, TST_Border style, double space);
    TAXWBorder* AddBorderInsideH();
    TAXWBorder* AddBorderInsideV();
    std::optional<TAXWBorder> Top, Bottom, Left, Right, InsideH, InsideV;
    bool operator==(const TAXWTableBorderProps&) const = default;
};

class TAXWTableCellProps : public TAXWTableBorderProps {
public:
    std::optional<double> MargLeft, MargTop, MargRight, MargBottom;
    TAXWTAPWidthType FWidthType = atwtNone;
    double FWidth = 0;
    std::optional<QColor> Shading;
    bool operator==(const TAXWTableCellProps&) const = default;
};

class TAXWTable;

class TAXWTableCell {
public:
    TAXWTableCell(TAXWLogDocEditor* document, TAXWTable* table);
    ~TAXWTableCell();
    TAXWTableCell(const TAXWTableCell&) = delete;
    TAXWTableCell& operator=(const TAXWTableCell&) = delete;
    TAXWLogParas& Paras() { return m_paras; }
    const TAXWLogParas& Paras() const { return m_paras; }
    // Cells of equal properties share the document's one copy of them
    // (TAXWTable::ShareEqualCellProps); changing them through Props() gives
    // the cell its own copy first.
    TAXWTableCellProps& Props();
    const TAXWTableCellProps& Props() const { return *m_props; }
    // Takes a copy the document keeps (TAXWLogDocEditor::ShareCellProps).
    void ShareProps(const TAXWTableCellProps* documentCopy);
    // The copy the cell reads: the same for cells that share it.
    const TAXWTableCellProps* SharedProps() const { return m_props; }
    // Grid columns this cell spans; 0 marks a cell merged into the one above.
    int GridSpan = 1;
    TAXWTableCellAlignVert FAlignVert = atcavTop;
    bool VMergeContinue = false;
    bool VMergeStart = false;
    // The cell before this one in its row; null for the first.
    TAXWTableCell* PrevCell() const;
    TAXWTable* Table() const { return m_table; }

private:
    void DropOwnProps();
    // A book holds millions of cells: the properties are a plain pointer,
    // owned by the cell only when it changed them.
    bool m_ownProps = false;
    TAXWLogParas m_paras;
    TAXWTableCellProps* m_props = nullptr;
    TAXWTable* m_table = nullptr;
};

struct TAXWTAPX {
    TAXWPapTextAlign Alignment = axptaLeft;
    double CellMargLeft = 5.4, CellMargRight = 5.4, CellMargTop = 0, CellMargBottom = 0;
};

// A cell lives in a slot of its document's cell store (TAXWCellStore) and
// goes back there.
struct TAXWTableCellDelete {
    void operator()(TAXWTableCell* cell) const;
};
using TAXWTableCellPtr = std::unique_ptr<TAXWTableCell, TAXWTableCellDelete>;

class TAXWTableRow {
public:
    double AHeight = 0;  // at least this high; 0: as the content needs
    std::vector<TAXWTableCellPtr> Cells;
    int CellCount() const { return int(Cells.size()); }
};

class TAXWTable : public TAXWLogItem {
public:
    TAXWTable(TAXWLogDocEditor* document, int columns, int rows);
    ~TAXWTable() override;
    bool IsTable() const override { return true; }
    // 0-based; merged cells count as one.  Null when out of range.
    TAXWTableCell* GetCells(int column, int row) const;
    TAXWTableRow* GetRows(int index) const;
    int RowCount() const { return m_frozenRows >= 0 ? m_frozenRows : int(m_rows.size()); }
    int ColumnCount() const { return m_columns; }
    // Appends rows of that many cells (each with the blank paragraph).
    void AddRows(int columns, int rows);
    // One cell from column 1 to 2 of rows 1 to 2: the paragraphs of the
    // others move into it.
    TAXWTableCell* MergeCells(int column1, int row1, int column2, int row2);
    void DeleteRow(int row);
    void DeleteRow(TAXWTableCell* cell);
    // Width of the cells in that grid column.
    void SetColWidth(int column, double width);
    // Cells whose properties are equal share one copy of the document's
    // (TAXWLogDocEditor::ShareCellProps): the books' tables repeat a few
    // kinds of cells many times.
    void ShareEqualCellProps();
    // A finished table: equal cell properties shared and the cells'
    // paragraphs compacted (TAXWLogPara::Compact).
    void Compact();
    // A finished table kept as a few bytes a cell: a book holds hundreds of
    // thousands of tables.  Reading it makes its rows again, and the
    // document keeps those of the last few tables read: rows, cells and
    // paragraphs of a frozen table are valid until some other tables have
    // been read, and what is changed through them is lost.  A change
    // through the table (rows added, merged, deleted) thaws it for good.
    // Tables with a numbered list, fields that span paragraphs, index
    // references or tables in their cells stay as they are.
    void Freeze();
    bool Frozen() const { return m_frozenRows >= 0; }
    // The grid column the cell starts in.
    int GridColumnOf(int row, int cellIndex) const;
    // Column widths of the grid: set ones, the rest shared out of `total`.
    std::vector<double> GridWidths(double total) const;
    TAXWTAPX& TAPX() { return m_tapx; }
    const TAXWTAPX& TAPX() const { return m_tapx; }
    TAXWLogDocEditor* Document() const { return m_doc; }

private:
    bool CanFreeze() const;
    // The rows made from the bytes of a frozen table.
    void Thaw() const;
    // Not frozen any more, before a change.
    void Unfreeze();
    friend class TAXWLogDocEditor;
    TAXWLogDocEditor* m_doc = nullptr;
    int m_columns;
    mutable std::vector<std::unique_ptr<TAXWTableRow>> m_rows;  // of a frozen table: while shown
    QByteArray m_frozen;
    int m_frozenRows = -1;  // -1: not frozen
    std::vector<double> m_colWidths;  // 0: not set
    TAXWTAPX m_tapx;
};

// The section and page set-up.
class TAXWSEP {
public:
    bool Landscape = false;
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }
    void SetPageWidth(double width) { m_pageWidth = width; }
    void SetPageHeight(double height) { m_pageHeight = height; }
    double ClientWidth() const { return m_pageWidth - FMargLeft - FMargRight; }
    double ClientHeight() const { return m_pageHeight - FMargTop - FMargBottom; }
    double FMargLeft = 72, FMargTop = 72, FMargRight = 72, FMargBottom = 72;
    double FMargHeader = 36, FMargFooter = 36;
    TAXWSEPType FType = astNewPage;
    int Columns = 1;
    double ColumnSpace = 35.4;

private:
    double m_pageWidth = 595.3;  // A4
    double m_pageHeight = 841.9;
};

class TAXWHeaderFooter {
public:
    explicit TAXWHeaderFooter(TAXWLogDocEditor* document);
    TAXWLogParas& Paras() { return m_paras; }
    const TAXWLogParas& Paras() const { return m_paras; }

private:
    TAXWLogParas m_paras;
};

class TAXWHeadersFooters {
public:
    explicit TAXWHeadersFooters(TAXWLogDocEditor* document) : m_doc(document) {}
    void Clear() { m_first.reset(), m_default.reset(); }
    // The one of the first page and the one of all other pages, each with
    // one empty paragraph.
    TAXWHeaderFooter* AddFirst();
    TAXWHeaderFooter* AddDefault();
    TAXWHeaderFooter* First() const { return m_first.get(); }
    TAXWHeaderFooter* Default_() const { return m_default.get(); }

private:
    TAXWLogDocEditor* m_doc = nullptr;
    std::unique_ptr<TAXWHeaderFooter> m_first, m_default;
};

// One entry of a named index as gathered from the paragraphs.
struct TAXWIndexEntry {
    QString Main;  // first level
    QString Sub;   // second level ("" when none)
};

class TAXWIndexes {
public:
    explicit TAXWIndexes(TAXWLogDocEditor* document) : m_doc(document) {}
    // Distinct entries (main and sub text) of the named index.
    int Count(const QString& indexName) const;
    // The distinct entries of the index, sorted as the index prints them.
    std::vector<TAXWIndexEntry> Entries(const QString& indexName) const;

private:
    TAXWLogDocEditor* m_doc = nullptr;
};

struct TAXWDocumentProps {
    QString FTitle, FApplication, FAuthor;
};

// The slots the cells of a document live in, taken from large blocks: a
// book holds millions of cells, and the allocator's bookkeeping of each
// would cost a tenth of them again.  Freed slots are used again; the blocks
// go when no cell is left (the document cleared or ended).
class TAXWCellStore {
public:
    TAXWCellStore() = default;
    TAXWCellStore(const TAXWCellStore&) = delete;
    TAXWCellStore& operator=(const TAXWCellStore&) = delete;
    // A new cell of that table.
    TAXWTableCellPtr NewCell(TAXWLogDocEditor* document, TAXWTable* table);
    void Free(TAXWTableCell* cell);
    // The blocks given back when no cell is left.
    void ReleaseIfEmpty();
    qsizetype LiveCells() const { return m_live; }

private:
    struct FreeSlot {
        FreeSlot* next = nullptr;
    };
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    size_t m_blockSlots = 0;  // of the last block
    size_t m_usedSlots = 0;   // of the last block
    FreeSlot* m_free = nullptr;
    qsizetype m_live = 0;
};

class TAXWLogDocEditor {
    // First, so that it outlives every cell of the members below.
    TAXWCellStore m_cellStore;
    // Frozen tables whose rows are made, the last read last; and what their
    // bytes refer to by number (shared properties, pictures, blank
    // paragraphs), kept while the document lives.
    std::vector<const TAXWTable*> m_thawed;
    std::vector<std::shared_ptr<const void>> m_frozenParts;
    QHash<const void*, quint32> m_frozenPartNumbers;
    void Thawed(const TAXWTable* table);
    void ForgetThawed(const TAXWTable* table);
    quint32 FrozenPartNumber(std::shared_ptr<const void> part);
    friend class TAXWTable;

public:
    TAXWLogDocEditor();
    ~TAXWLogDocEditor();
    TAXWLogDocEditor(const TAXWLogDocEditor&) = delete;
    TAXWLogDocEditor& operator=(const TAXWLogDocEditor&) = delete;

    TAXWCellStore& CellStore() { return m_cellStore; }

    TAXWLogParas Paras;
    TAXWSEP SEP;
    TAXWStyles Styles;
    TAXWHeadersFooters Headers, Footers;
    TAXWDocumentProps FDocumentProps;
    TAXWIndexes Indexes;
    TAXWPictures Pictures;
    QString FName;
    // The number the first page carries (the sheets start where the user
    // wants); page fields count on from it.
    int FStartPageNum = 1;

    // The one copy of equal cell or paragraph properties that cells and
    // paragraphs share.
    // The copy of cell properties lives as long as the document.
    const TAXWTableCellProps* ShareCellProps(const TAXWTableCellProps& props);
    std::shared_ptr<TAXWPAPX> SharePAPX(const std::shared_ptr<TAXWPAPX>& papx);
    // The one copy of those character properties that pieces share; null
    // when none is set.
    std::shared_ptr<const TAXWCHPX> ShareCHPX(const TAXWCHPX& chpx);

    // The shared empty paragraph of those properties that a cell's list
    // shows until it gets content (TAXWLogParas::SetBlank).
    const TAXWLogPara* BlankPara(const TAXWPAPX& papx = TAXWPAPX());

    // The character properties the next run takes.
    TAXWCHPX& TempCHPX() { return m_temp; }
    void BeginUpdate() { ++m_updating; }
    void EndUpdate() { if (m_updating > 0) --m_updating; }
    bool Updating() const { return m_updating > 0; }
    // A numbered list: every AppendPara until EndBulletNumbering is an item.
    TAXWNumbering* BeginNumbering();
    TAXWLogPara* AppendPara(const QString& text);
    void EndBulletNumbering();
    const std::vector<std::unique_ptr<TAXWNumbering>>& Numberings() const { return m_numberings; }

    // Everything removed; the set-up back to its defaults.
    void Clear();
    // The bookmark name of a new contents heading.
    QString NextTocBookmark();

    // The style the paragraph's properties come from (its own, else
    // "Normal"); null when neither exists.
    const TAXWParaStyle* StyleOf(const TAXWLogPara& para) const;
    // The effective properties of a run and of a paragraph.
    TAXWCHPX EffectiveCHPX(const TAXWLogPara& para, const TAXWCHPX& run) const;
    TAXWPAPX EffectivePAPX(const TAXWLogPara& para) const;

    // Lines for the book's report: pictures left out and the like.
    QStringList& Report() { return m_report; }

private:
    std::vector<std::unique_ptr<TAXWLogPara>> m_blanks;  // few kinds; kept until the document ends
    std::vector<std::unique_ptr<TAXWTableCellProps>> m_cellPropsKept;
    QMultiHash<size_t, TAXWTableCellProps*> m_cellProps;  // m_cellPropsKept by their hash
    QMultiHash<size_t, std::shared_ptr<TAXWPAPX>> m_paraProps;
    QMultiHash<size_t, std::shared_ptr<const TAXWCHPX>> m_charProps;
    std::shared_ptr<const TAXWCHPX> m_lastCharProps;  // runs mostly repeat the last ones
    TAXWCHPX m_temp;
    int m_updating = 0;
    std::vector<std::unique_ptr<TAXWNumbering>> m_numberings;
    TAXWNumbering* m_activeNumbering = nullptr;
    int m_tocCounter = 0;
    QStringList m_report;
};

using TAXWLogDocument = TAXWLogDocEditor;

// The document the main window owns for the whole run.
class TDOCXReadWrite {
public:
    TAXWLogDocEditor Editor;
    // The build was cancelled: the document holds what was made until then.
    bool Cancelled = false;
    void Clear()
    {
        Editor.Clear();
        Cancelled = false;
    }
};

// Visits every paragraph in reading order (cells row by row), headers and
// footers not included.  The callback returns false to stop.
template <class F>
bool ForEachPara(const TAXWLogParas& paras, F&& f);

// --- Paragraph-style helpers the common texts and the books share.

// The document's paragraph style of that name, added when missing.
TAXWParaStyle* GetOrAddParaStyle(TAXWLogDocEditor* document, const QString& name);
// Each line (split at LF, CR dropped) as a "ZQNormal" paragraph of plain
// text; with `trailingEmpty` one empty paragraph after them.  Nothing for
// an empty text.
void AppendLinesAsNormalParas(TAXWLogDocEditor* document, const QString& text, bool trailingEmpty);
// ApplyFontMarkup with the character size of that style (whole points) in
// place of the print font size.
QString ApplyFontMarkupForStyle(TAXWLogDocEditor* document, const QString& styleName, const QString& text);

// The document as plain text (UTF-8): its paragraphs in reading order, one a
// line, cells row by row; false with the reason when the file cannot be
// written.
bool WriteBookText(const TAXWLogDocEditor& document, const QString& fileName, QString* error = nullptr);

// ---- inline template

template <class F>
bool ForEachPara(const TAXWLogParas& paras, F&& f)
{
    for (int i = 0; i < paras.Count(); ++i) {
        const TAXWLogItem* item = paras.ItemAt(i);
        if (!item->IsTable()) {
            if (!f(*static_cast<const TAXWLogPara*>(item)))
                return false;
            continue;
        }
        const auto* table = static_cast<const TAXWTable*>(item);
        for (int r = 0; r < table->RowCount(); ++r)
            for (const auto& cell : table->GetRows(r)->Cells)
                if (!ForEachPara(cell->Paras(), f))
                    return false;
    }
    return true;
}

}  // namespace wzk
