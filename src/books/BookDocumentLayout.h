#pragma once
// Pagination of a book document with Qt's text layout: pages of placed
// lines, pictures, rules and cell borders, ready to paint on a PDF page, a
// printer or the preview.  Contents and index page numbers are filled in
// from a first layout; the "_endof" markers become page breaks where a part
// would otherwise be followed by one starting on an even page.

#include "books/BookDocument.h"

#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPainter>
#include <QRectF>
#include <QSet>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace wzk {

// Layout units: tenths of a point (a device of 720 dots to the inch), so
// that font metrics keep their fractions.
constexpr double kLayoutScale = 10.0;
constexpr int kLayoutDpi = 720;

struct TLaidItem {
    enum Kind { Lines, Picture, Rule, Fill, Border, Leader };
    Kind kind = Lines;
    QPointF Pos;  // top left of the layout (Lines) or of the rectangle
    std::shared_ptr<QTextLayout> Layout;  // Lines
    int FirstLine = 0, LastLine = 0;      // lines [first, last) of the layout
    QRectF Rect;                          // Picture, Rule, Fill, Border (a line: one side zero)
    QColor Color;
    double Width = 0;                     // Border pen width
    const TAXWPictureData* PictureData = nullptr;
};

// A slice of the flow (a line, a table row) placed on a page.  A whole
// book's placed lines and cells would take gigabytes: a page keeps only
// which slice of which body item went where, and painting lays that item
// out again.
struct TPlacedPiece {
    qint32 Item = 0;   // index in the body
    qint32 Piece = 0;  // of the item's slices
    double Y = 0;
    qint32 Frame = 0;  // the column: TBookDocumentLayout's left edge and width
};

struct TLaidPage {
    std::vector<TPlacedPiece> Pieces;
};

class TBookDocumentLayout {
public:
    explicit TBookDocumentLayout(const TAXWLogDocEditor& document);
    ~TBookDocumentLayout();
    // Lays out the whole document (several passes, see above).
    void Run();
    int PageCount() const { return int(m_pages.size()); }
    const TLaidPage& Page(int index) const { return m_pages[size_t(index)]; }
    // What page `index` (0-based) shows, in painting order: its slices laid
    // out again, then the running header and footer.
    std::vector<TLaidItem> PageItems(int index) const;
    QSizeF PageSizePoints() const;
    // The page's margins around the body (left, top, right, bottom).
    QMarginsF PageMarginsPoints() const;
    // 1-based page of a bookmark; 0 when it is not placed.
    int BookmarkPage(const QString& name) const { return m_bookmarkPages.value(name, 0); }
    // The "_endof" markers that were turned into page breaks.
    const QSet<QString>& MarkerBreaks() const { return m_markerBreaks; }
    // Pages of an index entry, as the index prints them ("3, 7-9").
    QString IndexPagesText(const QString& indexName, const QString& entryKey) const;
    // 1-based page a paragraph starts on; 0 when not placed.
    int ParaPage(const TAXWLogPara* para) const { return m_paraPages.value(para, 0); }
    // Paints page `index` (0-based) with the painter in points.
    void PaintPage(QPainter& painter, int index) const;
    // The text layout a Lines item draws; null for other items.
    static std::shared_ptr<QTextLayout> TextLayout(const TLaidItem& item)
    {
        return item.kind == TLaidItem::Lines ? item.Layout : nullptr;
    }

private:
    struct Flow;
    struct Cache;
    struct Painted;
    void Pass();
    void ComputeReferences();
    const TAXWLogDocEditor& m_doc;
    std::vector<TLaidPage> m_pages;
    QHash<QString, int> m_bookmarkPages;
    QHash<const TAXWLogPara*, int> m_paraPages;
    QSet<QString> m_markerBreaks;
    // Page lists by index name + "\x1f" + entry key (case folded).
    QHash<QString, QString> m_indexPages;
    QHash<QString, QString> m_refTexts;  // what page references show this pass
    // What the last pass laid out with: the references and the numbers of
    // the numbered paragraphs, for the layouts made again.
    QHash<QString, QString> m_passRefTexts, m_passIndexPages;
    QHash<const TAXWLogPara*, int> m_numberOf;
    std::vector<QString> m_lastBookmarkOrder;  // bookmarks as placed, in order
    std::vector<int> m_lastBookmarkPages;
    mutable QHash<const TAXWPictureData*, QImage> m_images;  // the pictures of the pages painted last
    std::unique_ptr<Cache> m_cache;  // slices of the items whose text is fixed, while the pages are made
    std::vector<QPointF> m_frames;   // left edge and width of the columns pages place slices in
    double m_bodyTop = 0, m_bodyBottom = 0;  // of the last pass
    std::unique_ptr<Painted> m_painted;  // the items laid out again for painting last
};

// The key an index entry's pages are found under.
QString IndexPagesKey(const QString& indexName, const QString& entryKey);

}  // namespace wzk
