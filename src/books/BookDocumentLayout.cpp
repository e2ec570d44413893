/*
 * Lays a document out into pages and paints single pages on demand. Each body item is turned into
 * unbreakable pieces, the pieces are reduced to a plan of heights and breaks, and the plans are
 * placed one after another into columns and pages. Page numbers shown in the text come from the
 * placement of the pass before, so the layout is repeated until they settle or the passes run out.
 * The pieces themselves are not kept for the book: painting lays the items of a page out again and
 * moves them to their recorded places, which works as long as it sees the same widths, texts and
 * breaks as the last pass.
 */
#include "books/BookDocumentLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>

namespace wzk {

// The layout's own pieces; a named namespace, as the layout class holds them.
namespace booklayout {

// Document measures are in points and are multiplied by S on their way into the layout; PaintPage
// scales by 1 / S on the way out.
constexpr double S = kLayoutScale;

// The device the text is measured on: 720 dots to the inch.
QImage& LayoutDevice()
{
    // Built on first use and kept, so that fonts and text layouts refer to one device; its
    // resolution matters, its pixels do not.
    static QImage device = [] {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        // An image takes its resolution in dots per metre: 720 / 0.0254 is about 28346.5, which
        // rounds to 28346.
        const int dpm = int(std::lround(kLayoutDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

// Qt scales tab positions by the device's resolution against the screen's
// (they are meant in screen pixels); the factor measured once, so that the
// stops fall where the document puts them.
double TabScale()
{
    static const double scale = [] {
        // The probe is one tab followed by a letter, with a single stop asked for at 1000. If the
        // letter then stands at 7500, the factor is 7.5.
        QTextLayout probe(QStringLiteral("\tx"), QFont(QStringLiteral("Arial")), &LayoutDevice());
        QTextOption option;
        option.setTabs({QTextOption::Tab(1000, QTextOption::LeftTab)});
        probe.setTextOption(option);
        probe.beginLayout();
        QTextLine line = probe.createLine();
        // Far wider than the stop, so that the end of the line cannot influence where the tab
        // goes.
        line.setLineWidth(1e6);
        probe.endLayout();
        const double x = line.cursorToX(1);
        // LayText divides by this factor, so a position of zero must not get through.
        return x > 0 ? x / 1000 : 1.0;
    }();
    return scale;
}

// A run of letters longer than any word: a hostile name of 400,000 letters
// has no place to break, and Qt measures the rest of such a run again for
// every line it breaks anywhere (minutes for a megabyte).
bool HasUnbreakableRun(const QString& text)
{
    constexpr qsizetype kLongestWord = 4096;
    qsizetype run = 0;
    for (const QChar c : text) {
        // White space ends a run, other characters such as hyphens do not. 4096 characters in a
        // row are still accepted, the next one makes the answer true.
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

// The font for a set of character properties, with Arial at 10 points, upright and plain, where
// they say nothing. LayPara passes properties already combined with those of the paragraph.
QFont FontOf(const TAXWCHPX& c)
{
    QFont f(c.FontName && !c.FontName->isEmpty() ? *c.FontName : QStringLiteral("Arial"));
    double size = c.Size.value_or(10);
    // Raised and lowered text is set at 65 percent: 10 points become 6.5. The vertical shift
    // itself is set in the text format by LayPara.
    if (c.VertPos && *c.VertPos != avpNormal)
        size *= 0.65;
    // Qt accepts only point sizes above zero, hence the lower bound.
    f.setPointSizeF(std::max(1.0, size));
    f.setBold(c.Bold.value_or(false));
    f.setItalic(c.Italic.value_or(false));
    f.setUnderline(c.Underline.value_or(false));
    // Hinting would fit the glyph widths to the pixels of one resolution; without it the measured
    // widths hold at whatever scale the page is painted.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Ties the font to the layout's device, so that its point size is converted at that
    // resolution: 10 points at 720 dots to the inch are 100 units.
    return QFont(f, &LayoutDevice());
}

// One unbreakable slice of the flow: a line of a paragraph or a table row.
struct Piece {
    double Height = 0;
    std::vector<TLaidItem> Items;  // relative to the piece's top left
    QStringList Bookmarks;
    std::vector<const TAXWLogPara*> Paras;  // paragraphs that start here
    // Place opens a new page for such a piece, however much room is left on the current one.
    bool BreakBefore = false;
    // Consecutive pieces with this flag form a chain that ends with the first piece without it;
    // Flow::Run tries to keep the chain on one page.
    bool KeepWithNext = false;
};
using Pieces = std::vector<Piece>;

// Moves both places, as text lines are drawn from Pos and the other kinds from Rect. The text
// layout an item points to is shared by several lines and stays untouched.
void Shift(std::vector<TLaidItem>& items, QPointF by)
{
    for (TLaidItem& i : items) {
        i.Pos += by;
        i.Rect.translate(by);
    }
}

// What the pagination needs of an item's pieces: their heights and how
// they break, the bookmarks and paragraphs in them; not what they draw.
struct PieceInfo {
    double Height = 0;
    bool BreakBefore = false;
    bool KeepWithNext = false;
};
// An item's pieces in the column width they were laid out for. Bookmarks and Paras carry the piece
// number first and are sorted by it, since Of walks the pieces in order; Place relies on this to
// step through them once.
struct Plan {
    double Width = 0;
    std::vector<PieceInfo> Pieces;
    std::vector<std::pair<qint32, QString>> Bookmarks;  // piece, name
    std::vector<std::pair<qint32, const TAXWLogPara*>> Paras;

    static Plan Of(const booklayout::Pieces& pieces, double width)
    {
        Plan plan;
        plan.Width = width;
        plan.Pieces.reserve(pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            plan.Pieces.push_back({p.Height, p.BreakBefore, p.KeepWithNext});
            for (const QString& b : p.Bookmarks)
                plan.Bookmarks.emplace_back(qint32(k), b);
            for (const TAXWLogPara* para : p.Paras)
                plan.Paras.emplace_back(qint32(k), para);
        }
        return plan;
    }
};

}  // namespace booklayout

using namespace booklayout;

// The key under which an index entry's pages are collected and looked up; both sides must build it
// here. Entry " Cat : Big " of index "A" gives "A", the separator and "cat:big". Case is folded in
// the entry, not in the index name.
QString IndexPagesKey(const QString& indexName, const QString& entryKey)
{
    // The first colon parts main and sub entry, so "a:b:c" has the sub entry "b:c".
    const qsizetype colon = entryKey.indexOf(QLatin1Char(':'));
    const QString main = (colon < 0 ? entryKey : entryKey.left(colon)).trimmed();
    const QString sub = colon < 0 ? QString() : entryKey.mid(colon + 1).trimmed();
    // An empty sub entry drops its colon, so "Cat:" and "Cat" share a key. The control character
    // keeps the index name and the entry from running into each other.
    return indexName + QChar(0x1f) + (sub.isEmpty() ? main : main + QLatin1Char(':') + sub).toCaseFolded();
}

// The plans of the body items whose text does not depend on the
// pagination, laid out once for all passes: by the item's index, where its
// parts lie in three shared lists (hundreds of thousands of small plans
// would cost more in allocations than in content).
struct TBookDocumentLayout::Cache {
    // Start and length of the item's part in each shared list: Piece is where it begins in Pieces,
    // and the member Pieces how many follow.
    struct Kept {
        double Width = -1;  // -1: none kept
        quint32 Piece = 0, Pieces = 0, Bookmark = 0, Bookmarks = 0, Para = 0, Paras = 0;
    };
    // One entry for each body item; Flow::Run sizes it before the first Keep or Get, which index
    // it unchecked.
    std::vector<Kept> Items;
    std::vector<PieceInfo> Pieces;
    std::vector<std::pair<qint32, QString>> Bookmarks;
    std::vector<std::pair<qint32, const TAXWLogPara*>> Paras;

    // Appends the plan to the shared lists. With 5 pieces already there, a plan of 3 gets start 5
    // and length 3, and the next one starts at 8. Piece numbers inside the pairs stay relative to
    // the item.
    void Keep(int index, const Plan& plan)
    {
        Kept& k = Items[size_t(index)];
        // The sizes must be read before the inserts below, as they are the starts of the new
        // parts.
        k = {plan.Width,
             quint32(Pieces.size()),
             quint32(plan.Pieces.size()),
             quint32(Bookmarks.size()),
             quint32(plan.Bookmarks.size()),
             quint32(Paras.size()),
             quint32(plan.Paras.size())};
        Pieces.insert(Pieces.end(), plan.Pieces.begin(), plan.Pieces.end());
        Bookmarks.insert(Bookmarks.end(), plan.Bookmarks.begin(), plan.Bookmarks.end());
        Paras.insert(Paras.end(), plan.Paras.begin(), plan.Paras.end());
    }
    // The kept plan of that item in that width into `plan`; false when none.
    bool Get(int index, double width, Plan& plan) const
    {
        const Kept& k = Items[size_t(index)];
        // An exact comparison works, as equal columns give the same result from the same
        // calculation. An item asked for in another width is laid out again by the caller.
        if (k.Width != width)
            return false;
        plan.Width = width;
        // Assigning into the caller's plan lets it reuse its memory from item to item.
        plan.Pieces.assign(Pieces.begin() + k.Piece, Pieces.begin() + k.Piece + k.Pieces);
        plan.Bookmarks.assign(Bookmarks.begin() + k.Bookmark, Bookmarks.begin() + k.Bookmark + k.Bookmarks);
        plan.Paras.assign(Paras.begin() + k.Para, Paras.begin() + k.Para + k.Paras);
        return true;
    }
};

// The body items laid out again for painting, the last used first: a page
// shows slices of a few items, and an item's slices go on over the next
// pages.
struct TBookDocumentLayout::Painted {
    // An item can be in here more than once, as it has other pieces in another column width.
    struct Entry {
        int Item = 0;
        double Width = 0;
        Pieces Laid;
    };
    std::deque<Entry> Entries;
};

// The cursor and the working state of one walk through the document. Run fills the layout's page
// lists through L; PageItems uses a Flow without Run, merely to lay single items out again, and
// has to set the page measures and paragraph numbers itself.
struct TBookDocumentLayout::Flow {
    Flow(TBookDocumentLayout& layout, const TAXWLogDocEditor& document) : L(layout), doc(document) {}
    TBookDocumentLayout& L;
    const TAXWLogDocEditor& doc;
    double pageW = 0, pageH = 0;
    // The area for body text in layout units, with y counted downwards from the top of the page.
    // The vertical bounds are zero until Run or PageItems sets them.
    double bodyLeft = 0, bodyWidth = 0, bodyTop = 0, bodyBottom = 0;
    // The current section's columns.
    int columns = 1, column = 0;
    // sectionTop is where the section's columns begin on this page, sectionMaxY the lowest point
    // reached in them, so that what follows can start below the longest column.
    double columnSpace = 0, sectionTop = 0, sectionMaxY = 0;
    double y = 0;
    // Index of the current page; the first NewPage turns -1 into 0, and nothing may be placed
    // before that.
    int page = -1;
    // The bookmarks in the order they were placed, repeated names included; bookmarkPageOrder has
    // the page at the same index.
    std::vector<QString> bookmarkOrder;
    std::vector<int> bookmarkPageOrder;
    // The last number given in each numbering while NumberParagraphs walks the document.
    QHash<const TAXWNumbering*, int> numberCounters;
    // The number of each numbered paragraph, read by LayPara; a paragraph missing here would show
    // 0.
    QHash<const TAXWLogPara*, int> numberOf;

    // The gaps are taken off first: a body of 460 points in two columns 20 apart gives (460 - 20)
    // / 2 = 220 each, and the second column begins 240 after the first.
    double ColumnWidth() const { return (bodyWidth - (columns - 1) * columnSpace) / columns; }
    double ColumnX() const { return bodyLeft + column * (ColumnWidth() + columnSpace); }

    // Columns on a fresh page begin at the top of the body, wherever the section began on the page
    // before.
    void NewPage()
    {
        L.m_pages.emplace_back();
        ++page;
        column = 0;
        y = sectionTop = sectionMaxY = bodyTop;
    }
    // Goes on in the next column at the height where the section began, or on a new page after the
    // last column. The depth reached is noted first, because y is about to be reset.
    void NextFrame()
    {
        sectionMaxY = std::max(sectionMaxY, y);
        if (column + 1 < columns) {
            ++column;
            y = sectionTop;
        } else {
            NewPage();
        }
    }
    void StartSection(int cols, double space)
    {
        // A section with the same number of columns runs on from the current place.
        if (cols == columns)
            return;
        // After several columns the new section starts below the deepest: if the first reached 500
        // and the second stands at 300, it starts at 500.
        const double top = std::max(y, column > 0 || columns > 1 ? std::max(sectionMaxY, y) : y);
        // At least one, as ColumnWidth divides by it.
        columns = std::max(1, cols);
        columnSpace = space * S;
        column = 0;
        y = sectionTop = sectionMaxY = top;
    }

    // ---- text of a paragraph segment

    struct Segment {
        QString Text;
        // Character formats as ranges of Text; their starts must be counted in this text, which
        // Slice takes care of when it cuts.
        QList<QTextLayout::FormatRange> Formats;
        QList<int> Tabs;                       // positions of tab characters
        QList<QPair<int, QString>> Bookmarks;  // position, name
        std::vector<std::pair<int, QString>> Breaks;
    };

    // The text shown for a field or reference. For index pages, Text holds the name of the index
    // and Instruction the entry.
    QString RefText(const TAXWInline& c, int pageNumber) const
    {
        switch (c.kind) {
        case TAXWInline::Field:
            // Body items are laid out with page number 0, so there a PAGE field shows the text
            // stored with it; headers and footers pass the real number.
            if (c.Instruction.trimmed().compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0 && pageNumber > 0)
                return QString::number(pageNumber);
            return c.Text;
        case TAXWInline::PageRef:
            // Before a first pass has found any pages, "00" holds the place, so that the line is
            // broken with about the width of a number in it.
            return L.m_passRefTexts.value(c.Text, QStringLiteral("00"));
        case TAXWInline::IndexPages:
            return L.m_passIndexPages.value(IndexPagesKey(c.Text, c.Instruction), QStringLiteral("00"));
        default:
            return QString();
        }
    }

    // Lines of text as pieces, laid out in `width` (layout units).
    static Segment Slice(const Segment& seg, int from, int to)
    {
        // Copies the characters from `from` up to but without `to`, and counts everything from the
        // new start.
        Segment part;
        part.Text = seg.Text.mid(from, to - from);
        for (const QTextLayout::FormatRange& r : seg.Formats) {
            // The overlap of a format with the cut. Cutting 5 to 12, a format over 3 to 8 becomes
            // start 0 and length 3; one without overlap is left out.
            const int a = std::max(from, r.start), b = std::min(to, r.start + r.length);
            if (a < b)
                part.Formats.append({a - from, b - a, r.format});
        }
        for (int t : seg.Tabs)
            if (t >= from && t < to)
                part.Tabs.append(t - from);
        // Unlike tabs, a bookmark right at the end is kept too, since it stands behind the last
        // character.
        for (const auto& [pos, name] : seg.Bookmarks)
            if (pos >= from && pos <= to)
                part.Bookmarks.append({pos - from, name});
        return part;
    }

    // Text after the last tab goes to a right tab stop (the page numbers of
    // contents and indexes): the text before it wraps short of the number,
    // the number stands on its last line, dots lead to it.  A list of
    // numbers too long for that (an index entry found on many pages) gives
    // the text the whole line and wraps itself onto indented lines below,
    // each flush with the stop, so that neither runs into the other nor
    // into the margin.
    bool LayRightTab(const TAXWLogPara& para, const TAXWPAPX& papx, Segment& seg, double width, bool firstSegment,
                     Pieces& out)
    {
        // With several right stops, the last in the list counts.
        const TAXWTabStop* stop = nullptr;
        for (const TAXWTabStop& t : para.TabStops().Items())
            if (t.Alignment == atsaRight)
                stop = &t;
        // False tells LayText to lay the text out in the ordinary way; every later return is true,
        // as the segment has been dealt with by then.
        if (!stop || seg.Tabs.isEmpty())
            return false;
        // The text is parted at the last tab, and the tab itself goes into neither half: the
        // distance is made by placing the two halves.
        const int cut = seg.Tabs.last();
        Segment head = Slice(seg, 0, cut);
        Segment tail = Slice(seg, cut + 1, int(seg.Text.size()));
        // A stop beyond the width is pulled back to it, so that the number stays inside the
        // column.
        const double stopX = std::min(stop->Position * S, width);
        const double gap = 6 * S;
        const QFont font = FontOf(doc.EffectiveCHPX(para, TAXWCHPX()));
        // Called a first time to measure the tail on a single line, and again with wrapping and
        // right alignment when it proves too long for that.
        const auto tailLayoutOf = [&](bool wrap) {
            auto layout = std::make_shared<QTextLayout>(tail.Text, font, &LayoutDevice());
            layout->setFormats(tail.Formats);
            QTextOption option;
            option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            if (wrap)
                option.setAlignment(Qt::AlignRight);
            layout->setTextOption(option);
            return layout;
        };
        auto tailLayout = tailLayoutOf(false);
        tailLayout->beginLayout();
        QTextLine tailLine = tailLayout->createLine();
        tailLine.setLineWidth(width);
        tailLine.setPosition(QPointF(0, 0));
        tailLayout->endLayout();
        const double tailWidth = tailLine.naturalTextWidth();
        // With the stop at 400 points, a tail of 190 stays on one line, and one of 210 is wrapped.
        const bool wrapTail = tailWidth > stopX / 2;
        const size_t before = out.size();
        // The head wraps short of the number: stop 400, number 30 and gap 6 leave it 364 points,
        // and never less than 12. The final false keeps LayText from coming back here, as the
        // paragraph still has its right stop.
        LayText(para, papx, head, wrapTail ? stopX : std::max(12 * S, stopX - tailWidth - gap), firstSegment, out,
                false);
        if (out.size() == before)
            return true;
        // A reference into `out`: it holds until the next push there, so the leader has to be
        // added before the wrapped lines get pieces of their own.
        Piece& last = out.back();
        // A paragraph with a background has a fill item before its text, so the line has to be
        // searched for.
        const auto lines = std::find_if(last.Items.begin(), last.Items.end(),
                                        [](const TLaidItem& i) { return i.kind == TLaidItem::Lines; });
        if (lines == last.Items.end())
            return true;
        const QTextLine headLine = lines->Layout->lineAt(lines->FirstLine);
        const double baseline = headLine.ascent();
        const double headEnd = headLine.x() + headLine.naturalTextWidth();
        const auto addLeader = [&](double numberX, double y) {
            // Dots need a dotted stop and more than 8 points between the text and the number.
            if (stop->Leader != atslDot || numberX - headEnd <= 8 * S)
                return;
            TLaidItem dots;
            dots.kind = TLaidItem::Leader;
            // The dots keep 3 points clear at both ends and sit 1 point above the baseline: text
            // ending at 100 and a number at 200 give dots from 103 to 197.
            dots.Rect = QRectF(headEnd + 3 * S, y - 1 * S, numberX - headEnd - 6 * S, 0);
            last.Items.push_back(dots);
        };
        // The baseline within the piece. It is computed before anything is added to last.Items,
        // because adding may invalidate `lines`.
        const double baselineY = lines->Pos.y() + headLine.y() + baseline;
        if (!wrapTail) {
            TLaidItem number;
            number.kind = TLaidItem::Lines;
            number.Layout = tailLayout;
            number.FirstLine = 0;
            number.LastLine = 1;
            // Setting the number by its own ascent puts both baselines at one height, also when
            // the fonts differ in size.
            number.Pos = QPointF(stopX - tailWidth, baselineY - tailLine.ascent());
            addLeader(stopX - tailWidth, baselineY);
            last.Items.push_back(number);
        } else {
            // The first numbers beside the text's last line when some fit
            // there, the rest on lines indented below the text.
            tailLayout = tailLayoutOf(true);
            // 18 points further in than the paragraph, so that lines of numbers stand out from
            // lines of text.
            const double indent = papx.IndentLeft.value_or(0) * S + 18 * S;
            const double firstX = headEnd + gap;
            // The tail starts beside the text when all of it or at least 36 points of it have room
            // there.
            const bool besideText = stopX - firstX >= std::min(tailWidth, 36 * S);
            tailLayout->beginLayout();
            double lineY = 0;
            for (;;) {
                QTextLine line = tailLayout->createLine();
                if (!line.isValid())
                    break;
                // The indent is held to half the stop, so that a deep paragraph indent still
                // leaves the numbers a usable width.
                const double x = line.lineNumber() == 0 && besideText ? firstX : std::min(indent, stopX / 2);
                // Each line ends at the stop, and right alignment makes its text flush with it.
                // One unit of S as least width keeps the line breaking going in a narrow column.
                line.setLineWidth(std::max(S, stopX - x));
                line.setPosition(QPointF(x, lineY));
                lineY += line.height();
            }
            tailLayout->endLayout();
            // Follows the piece that took the latest line of numbers; the tail's bookmarks go to
            // that one at the end.
            Piece* piece = &last;
            for (int i = 0; i < tailLayout->lineCount(); ++i) {
                const QTextLine line = tailLayout->lineAt(i);
                TLaidItem number;
                number.kind = TLaidItem::Lines;
                number.Layout = tailLayout;
                number.FirstLine = i;
                number.LastLine = i + 1;
                if (i == 0 && besideText) {
                    // Subtracting line.y() cancels the line's place in its own layout, and the
                    // rest brings it to the baseline of the text.
                    number.Pos = QPointF(0, baselineY - line.ascent() - line.y());
                    // The line is right aligned, so its visible text begins its natural width
                    // before the stop, and the dots run up to there.
                    addLeader(stopX - line.naturalTextWidth(), baselineY);
                    piece->Items.push_back(number);
                    continue;
                }
                // Further lines become pieces of their own, so a long list of pages can go on in
                // the next column or on the next page.
                Piece p;
                p.Height = line.height();
                number.Pos = QPointF(0, -line.y());
                p.Items.push_back(number);
                out.push_back(std::move(p));
                // The push may have moved the pieces in memory, so the pointer is taken anew.
                piece = &out.back();
            }
            for (const auto& [pos, name] : tail.Bookmarks)
                piece->Bookmarks << name;
            return true;
        }
        for (const auto& [pos, name] : tail.Bookmarks)
            last.Bookmarks << name;
        return true;
    }

    void LayText(const TAXWLogPara& para, const TAXWPAPX& papx, Segment& seg, double width, bool firstSegment,
                 Pieces& out, bool rightTabs = true)
    {
        // A segment with a tab and a right stop goes that way first; LayRightTab calls back for
        // the head with rightTabs off.
        if (rightTabs && LayRightTab(para, papx, seg, width, firstSegment, out))
            return;
        // The paragraph's own font applies where no format range covers the text, and it gives an
        // empty line its height.
        auto layout = std::make_shared<QTextLayout>(seg.Text, FontOf(doc.EffectiveCHPX(para, TAXWCHPX())),
                                                    &LayoutDevice());
        QTextOption option;
        const TAXWPapTextAlign align = papx.Alignment.value_or(axptaLeft);
        option.setAlignment(align == axptaCenter  ? Qt::AlignHCenter
                            : align == axptaRight ? Qt::AlignRight
                            : align == axptaJustify ? Qt::AlignJustify
                                                    : Qt::AlignLeft);
        // Such a run is broken anywhere from the start, in one pass; every
        // other text at word boundaries where it can be.
        option.setWrapMode(HasUnbreakableRun(seg.Text) ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
        QList<QTextOption::Tab> tabs;
        // Dividing by the factor Qt will multiply with makes a stop at 100 points land at 100 * S.
        const double tab = S / TabScale();
        for (const TAXWTabStop& t : para.TabStops().Items())
            tabs.append(QTextOption::Tab(t.Position * tab, t.Alignment == atsaRight    ? QTextOption::RightTab
                                                           : t.Alignment == atsaCenter ? QTextOption::CenterTab
                                                                                       : QTextOption::LeftTab));
        // The tab after the paragraph number leads to the numbering's indent, the same distance by
        // which the following lines are set in below.
        if (para.Numbering())
            tabs.prepend(QTextOption::Tab(para.Numbering()->Indent * tab, QTextOption::LeftTab));
        option.setTabs(tabs);
        // Past the last given stop, tabs go on in steps of 36 points, half an inch.
        option.setTabStopDistance(36 * tab);
        layout->setTextOption(option);
        layout->setFormats(seg.Formats);
        const double indent = papx.IndentLeft.value_or(0) * S;
        const double hang = para.Numbering() ? para.Numbering()->Indent * S : 0;
        layout->beginLayout();
        double lineY = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            // The first line begins with the number, the others hang under the text behind it.
            const double x = line.lineNumber() == 0 ? indent : indent + hang;
            // A positive width even when the indent eats up the whole column.
            line.setLineWidth(std::max(S, width - x));
            line.setPosition(QPointF(x, lineY));
            lineY += line.height();
        }
        layout->endLayout();
        const bool hasLeader = std::any_of(para.TabStops().Items().begin(), para.TabStops().Items().end(),
                                           [](const TAXWTabStop& t) { return t.Leader == atslDot; });
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            Piece p;
            const double top = line.y();
            p.Height = line.height();
            TLaidItem item;
            item.kind = TLaidItem::Lines;
            item.Layout = layout;
            item.FirstLine = i;
            item.LastLine = i + 1;
            // All lines share one layout and keep their height in it, which is cancelled here: a
            // line at y 240 gets Pos.y -240 and so begins at the top of its piece.
            item.Pos = QPointF(0, -top);
            // The background spans the whole width, under the indent as well, and the height of
            // this line.
            if (papx.Color)
                p.Items.push_back({TLaidItem::Fill, {}, {}, 0, 0, QRectF(0, 0, width, line.height()), *papx.Color});
            p.Items.push_back(item);
            if (hasLeader)
                for (int tab : seg.Tabs) {
                    // A tab belongs to the line that holds its character; the dots of the other
                    // tabs are added with their own lines.
                    if (tab < line.textStart() || tab >= line.textStart() + line.textLength())
                        continue;
                    // The two edges of the tab, each drawn in by 2 points. A tab 8 points wide
                    // leaves 4, which is too short for dots.
                    const double x1 = line.cursorToX(tab) + 2 * S, x2 = line.cursorToX(tab + 1) - 2 * S;
                    if (x2 - x1 > 4 * S) {
                        TLaidItem dots;
                        dots.kind = TLaidItem::Leader;
                        dots.Rect = QRectF(x1, line.ascent() - 1 * S, x2 - x1, 0);
                        p.Items.push_back(dots);
                    }
                }
            // A bookmark goes with the line holding its position. One behind the last character
            // lies in no line and is given to the last: in a text of 10 characters, position 10.
            for (const auto& [pos, name] : seg.Bookmarks)
                if ((pos >= line.textStart() && pos < line.textStart() + line.textLength()) ||
                    (i == layout->lineCount() - 1 && pos >= line.textStart()))
                    p.Bookmarks << name;
            // Paragraphs are recorded once, at their first piece; the page of that piece is what
            // index references are counted on.
            if (i == 0 && firstSegment)
                p.Paras.push_back(&para);
            out.push_back(std::move(p));
        }
    }

    // The paragraph as pieces: lines, pictures, rules; a page break starts
    // the next piece on a new page.
    Pieces LayPara(const TAXWLogPara& para, double width, int pageNumber, bool inCell)
    {
        // Inline content is gathered into `seg` until something that needs a piece of its own
        // comes up; then the text so far is laid out and a new segment begins.
        Pieces out;
        const TAXWPAPX papx = doc.EffectivePAPX(para);
        Segment seg;
        bool firstSegment = true;
        bool breakNext = false;
        // Lays out the gathered text. An empty segment is skipped unless forced, as an empty
        // paragraph still takes up one line.
        const auto flushText = [&](bool force) {
            if (seg.Text.isEmpty() && !force)
                return;
            const size_t before = out.size();
            LayText(para, papx, seg, width, firstSegment, out);
            // A pending page break goes to the first new piece and stays pending while there is
            // none.
            if (breakNext && out.size() > before) {
                out[before].BreakBefore = true;
                breakNext = false;
            }
            firstSegment = false;
            seg = Segment();
        };
        // The number is ordinary text at the front of the segment. Its tab is not entered in
        // seg.Tabs, so it gets no leader and LayRightTab does not cut there.
        if (para.Numbering()) {
            const int n = numberOf.value(&para, 0);
            seg.Text = QString::number(n) + QStringLiteral(".\t");
            QTextLayout::FormatRange r;
            r.start = 0;
            r.length = int(seg.Text.size());
            r.format.setFont(FontOf(doc.EffectiveCHPX(para, TAXWCHPX())));
            seg.Formats.append(r);
        }
        // The format range has to begin at the old end of the text, so its start is read before
        // the text is appended.
        const auto addText = [&](const QString& text, const TAXWCHPX& chpx) {
            if (text.isEmpty())
                return;
            QTextLayout::FormatRange r;
            r.start = int(seg.Text.size());
            r.length = int(text.size());
            const TAXWCHPX eff = doc.EffectiveCHPX(para, chpx);
            r.format.setFont(FontOf(eff));
            if (eff.Color)
                r.format.setForeground(*eff.Color);
            if (eff.VertPos && *eff.VertPos != avpNormal)
                r.format.setVerticalAlignment(*eff.VertPos == avpSuperscript ? QTextCharFormat::AlignSuperScript
                                                                              : QTextCharFormat::AlignSubScript);
            seg.Formats.append(r);
            seg.Text += text;
        };
        for (const TAXWInline& c : para.Content()) {
            switch (c.kind) {
            case TAXWInline::Run:
                addText(c.Text, c.Chpx());
                break;
            case TAXWInline::Tab:
                // The position is noted before the tab character is added, and so is its index in
                // the text.
                seg.Tabs.append(int(seg.Text.size()));
                addText(QStringLiteral("\t"), c.Chpx());
                break;
            case TAXWInline::Field:
            case TAXWInline::PageRef:
            case TAXWInline::IndexPages:
                addText(RefText(c, pageNumber), c.Chpx());
                break;
            case TAXWInline::Bookmark:
                // A marker chosen by Run for an extra break starts a new page here and is not
                // entered as a bookmark. Within cells and headers it remains a plain bookmark, as
                // a block cannot be broken.
                if (!inCell && L.m_markerBreaks.contains(c.Text)) {
                    flushText(false);
                    breakNext = true;
                } else {
                    seg.Bookmarks.append({int(seg.Text.size()), c.Text});
                }
                break;
            case TAXWInline::Break:
                if (c.BreakType == acrbtPageBreak && !inCell) {
                    flushText(false);
                    breakNext = true;
                } else {
                    // Other breaks, and page breaks inside a block, become a line separator, which
                    // ends the line without ending the layout.
                    addText(QString(QChar::LineSeparator), TAXWCHPX());
                }
                break;
            case TAXWInline::HorizontalLine: {
                flushText(false);
                Piece p;
                // A rule is at least half a point thick, with 1 point of space above and below it
                // counted into the height.
                const double h = std::max(0.5, c.LineHeight) * S;
                p.Height = h + 2 * S;
                p.Items.push_back({TLaidItem::Rule, {}, {}, 0, 0, QRectF(0, 1 * S, width, h), QColor(Qt::black)});
                // Takes the pending break and clears it, so that one break opens one page.
                p.BreakBefore = std::exchange(breakNext, false);
                out.push_back(std::move(p));
                break;
            }
            case TAXWInline::Image: {
                // A picture without data takes no room at all.
                if (!c.Picture || !c.Picture->Data())
                    break;
                // A text before the picture in the same line keeps its own line.
                if (!seg.Text.isEmpty() && !seg.Text.endsWith(QChar::LineSeparator))
                    flushText(false);
                else if (!seg.Text.isEmpty()) {
                    // The picture starts a line by itself, so the separator before it is removed.
                    // The flush is forced because the text may now be empty, and an empty line
                    // must still take its place.
                    seg.Text.chop(1);
                    flushText(true);
                }
                seg = Segment();
                Piece p;
                double w = c.Picture->Width() * S, h = c.Picture->Height() * S;
                // Too wide a picture is shrunk in proportion: 600 by 300 in a width of 400 becomes
                // 400 by 200. The height comes first, as it needs the old width.
                if (w > width) {
                    h = h * width / w;
                    w = width;
                }
                const TAXWPapTextAlign align = papx.Alignment.value_or(axptaLeft);
                const double x = align == axptaCenter ? (width - w) / 2 : align == axptaRight ? width - w : 0;
                TLaidItem pic;
                pic.kind = TLaidItem::Picture;
                pic.Rect = QRectF(x, 0, w, h);
                pic.PictureData = c.Picture->Data();
                p.Items.push_back(pic);
                p.Height = h;
                p.BreakBefore = std::exchange(breakNext, false);
                // A paragraph that opens with a picture is recorded here, as no text line will do
                // it.
                if (firstSegment)
                    p.Paras.push_back(&para);
                firstSegment = false;
                out.push_back(std::move(p));
                break;
            }
            }
        }
        // The text after the last piece (also an empty paragraph) is one line.
        if (!seg.Text.isEmpty() || out.empty() || breakNext || !seg.Bookmarks.isEmpty())
            flushText(true);
        if (!out.empty()) {
            // The space around the paragraph becomes part of its first and last piece, so it
            // travels with them and also counts at the top of a page.
            const double before = papx.SpaceBefore.value_or(0) * S, after = papx.SpaceAfter.value_or(0) * S;
            Piece& first = out.front();
            Shift(first.Items, QPointF(0, before));
            first.Height += before;
            out.back().Height += after;
            // Set on every piece, so that the paragraph's own lines hold together as well as with
            // what follows.
            if (papx.KeepNext.value_or(false))
                for (Piece& p : out)
                    p.KeepWithNext = true;
        }
        return out;
    }

    // A list of paragraphs and tables laid out as one block (cells,
    // headers): its height, items and the paragraphs and bookmarks in it.
    Pieces LayBlockPieces(const TAXWLogParas& paras, double width, int pageNumber)
    {
        // Nested tables give one piece per row and paragraphs one per line. The paragraphs are
        // laid out as in a cell, where page breaks are line breaks.
        Pieces out;
        for (int i = 0; i < paras.Count(); ++i) {
            const TAXWLogItem* item = paras.ItemAt(i);
            Pieces part = item->IsTable() ? LayTable(static_cast<const TAXWTable&>(*item), width, pageNumber)
                                          : LayPara(static_cast<const TAXWLogPara&>(*item), width, pageNumber, true);
            std::move(part.begin(), part.end(), std::back_inserter(out));
        }
        return out;
    }

    // Stacks pieces into a single one. It keeps with the next if it has pieces and all of them do.
    // The items are shifted in place, so the pieces passed in are used up.
    static Piece Merge(Pieces&& pieces)
    {
        Piece block;
        block.KeepWithNext = !pieces.empty();
        for (Piece& p : pieces) {
            block.KeepWithNext = block.KeepWithNext && p.KeepWithNext;
            // Each piece goes below the height gathered so far, so the shift must come before its
            // own height is added.
            Shift(p.Items, QPointF(0, block.Height));
            block.Items.insert(block.Items.end(), p.Items.begin(), p.Items.end());
            block.Bookmarks << p.Bookmarks;
            block.Paras.insert(block.Paras.end(), p.Paras.begin(), p.Paras.end());
            block.Height += p.Height;
        }
        return block;
    }

    // A row taller than a page goes on in slices, each cell's lines
    // continuing where they left off, so that nothing is cut away.
    template <class Boxes>
    Pieces SliceRow(Boxes& boxes)
    {
        // The height of a whole page body; no slice gets higher than this.
        const double room = bodyBottom - bodyTop;
        Pieces slices;
        for (auto& box : boxes) {
            // Each cell fills the slices from the first one on, independently of the others, so
            // the longest cell decides how many there are.
            size_t slice = 0;
            double y = box.mt;
            for (Piece& p : box.parts) {
                // With room for 700, a line of 20 at y 690 opens the next slice at its top. A
                // piece that already stands at the top stays there even when it is too high, so no
                // empty slice comes before it.
                if (y + p.Height > room && y > 0) {
                    ++slice;
                    y = 0;
                }
                if (slices.size() <= slice)
                    slices.resize(slice + 1);
                Piece& into = slices[slice];
                Shift(p.Items, QPointF(box.x + box.ml, y));
                into.Items.insert(into.Items.end(), p.Items.begin(), p.Items.end());
                into.Bookmarks << p.Bookmarks;
                into.Paras.insert(into.Paras.end(), p.Paras.begin(), p.Paras.end());
                y += p.Height;
                // The slice is as high as its fullest cell, held to the room so that it can be
                // placed on a page.
                into.Height = std::max(into.Height, std::min(room, y));
            }
        }
        return slices;
    }

    // A table as one piece per row.
    Pieces LayTable(const TAXWTable& table, double width, int pageNumber)
    {
        Pieces rows;
        const TAXWTAPX& tapx = table.TAPX();
        // The grid is asked for in points and scaled back cell by cell.
        const std::vector<double> grid = table.GridWidths(width / S);
        double total = 0;
        for (double w : grid)
            total += w * S;
        // A table wider than the column starts at its left edge, whatever its alignment.
        const double offset = tapx.Alignment == axptaCenter  ? std::max(0.0, (width - total) / 2)
                              : tapx.Alignment == axptaRight ? std::max(0.0, width - total)
                                                             : 0;
        // Vertically merged cells: content height still to be made room for.
        QHash<int, double> spanNeeds;
        // A top border lies inside its row, above the text (a thick colour
        // bar must not reach into what stands above the table).
        const auto topBorder = [](const TAXWTableCellProps& props) {
            const std::optional<TAXWBorder>& b = props.Top;
            return b && b->FStyle == stbSingle && b->FWidth > 0 ? b->FWidth * S : 0.0;
        };
        for (int r = 0; r < table.RowCount(); ++r) {
            const TAXWTableRow* row = table.GetRows(r);
            Piece piece;
            // The row's own height is a minimum; the cells below can raise it.
            double rowHeight = row->AHeight * S;
            struct CellBox {
                Piece block;
                double x, w, mt, mb, ml;
                const TAXWTableCell* cell = nullptr;
                Pieces parts;  // the cell's lines, for a row taller than a page
            };
            std::vector<CellBox> boxes;
            // Counts grid columns, not cells: a cell with a span of 2 moves it on by two. Merged
            // cells are matched between rows by this number.
            int col = 0;
            for (const auto& cellPtr : row->Cells) {
                const TAXWTableCell& cell = *cellPtr;
                double w = 0;
                for (int c = col; c < col + cell.GridSpan && c < int(grid.size()); ++c)
                    w += grid[size_t(c)] * S;
                double x = offset;
                for (int c = 0; c < col && c < int(grid.size()); ++c)
                    x += grid[size_t(c)] * S;
                const TAXWTableCellProps& props = cell.Props();
                // A margin given by the cell goes before the one of the table.
                const double ml = props.MargLeft.value_or(tapx.CellMargLeft) * S;
                const double mr = props.MargRight.value_or(tapx.CellMargRight) * S;
                const double mt = props.MargTop.value_or(tapx.CellMargTop) * S + topBorder(props);
                const double mb = props.MargBottom.value_or(tapx.CellMargBottom) * S;
                CellBox box{Piece(), x, w, mt, mb, ml, &cell, {}};
                // The continuation of a vertical merge has no content; its text is laid out with
                // the cell that starts the merge.
                if (!cell.VMergeContinue) {
                    box.parts = LayBlockPieces(cell.Paras(), std::max(S, w - ml - mr), pageNumber);
                    // Merge shifts the items it gets, while SliceRow needs the untouched pieces,
                    // so a copy goes into the block.
                    Pieces copy = box.parts;
                    box.block = Merge(std::move(copy));
                    Shift(box.block.Items, QPointF(x + ml, 0));
                }
                const double need = box.block.Height + mt + mb;
                // A vertically merged cell does not raise its first row; its need is put aside
                // under its grid column and spread over the rows it covers.
                if (cell.VMergeStart)
                    spanNeeds[col] = need;
                else if (!cell.VMergeContinue)
                    rowHeight = std::max(rowHeight, need);
                boxes.push_back(std::move(box));
                col += cell.GridSpan;
            }
            // A merged cell ending in this row needs room of its own.
            col = 0;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const TAXWTableCell& cell = *boxes[i].cell;
                const TAXWTableRow* next = table.GetRows(r + 1);
                bool continues = false;
                // Looks for the cell of the next row beginning at the same grid column. Without a
                // next row, or without such a cell, the merge ends here.
                if (next) {
                    int nc = 0;
                    for (const auto& n : next->Cells) {
                        if (nc == col) {
                            continues = n->VMergeContinue;
                            break;
                        }
                        nc += n->GridSpan;
                    }
                }
                // A cell in need of 100 over rows of 30 has 70 left after the first and 40 after
                // the second; the third, its last, grows to 40.
                if ((cell.VMergeStart || cell.VMergeContinue) && !continues && spanNeeds.contains(col))
                    rowHeight = std::max(rowHeight, spanNeeds.take(col));
                col += cell.GridSpan;
            }
            // Done once this row's height is known, so that the following rows make up only for
            // what is still missing.
            for (auto it = spanNeeds.begin(); it != spanNeeds.end(); ++it)
                it.value() = std::max(0.0, it.value() - rowHeight);
            rowHeight = std::max(rowHeight, 1.0 * S);
            // The bounds of the body are still zero while Run measures header and footer, so the
            // second condition leaves those rows whole.
            if (rowHeight > bodyBottom - bodyTop && bodyBottom > bodyTop) {
                Pieces slices = SliceRow(boxes);
                std::move(slices.begin(), slices.end(), std::back_inserter(rows));
                continue;
            }
            for (CellBox& box : boxes) {
                const TAXWTableCell& cell = *box.cell;
                const TAXWTableCellProps& props = cell.Props();
                if (props.Shading)
                    piece.Items.push_back({TLaidItem::Fill, {}, {}, 0, 0, QRectF(box.x, 0, box.w, rowHeight), *props.Shading});
                double dy = box.mt;
                // Height left over in the cell: a row of 40 with margins of 2 and content of 20
                // leaves 16, and centred content moves down by 8.
                const double room = rowHeight - box.mt - box.mb - box.block.Height;
                // A cell that starts a vertical merge reaches beyond this row, so the row's spare
                // height says nothing about it and its content stays at the top.
                if (!cell.VMergeStart) {
                    if (cell.FAlignVert == atcavCenter)
                        dy += std::max(0.0, room / 2);
                    else if (cell.FAlignVert == atcavBottom)
                        dy += std::max(0.0, room);
                }
                Shift(box.block.Items, QPointF(0, dy));
                piece.Items.insert(piece.Items.end(), box.block.Items.begin(), box.block.Items.end());
                piece.Bookmarks << box.block.Bookmarks;
                piece.Paras.insert(piece.Paras.end(), box.block.Paras.begin(), box.block.Paras.end());
                // Adds a line item for a single border with a width. The two ends are stored as
                // the corners of a rectangle, which PaintPage joins again.
                const auto border = [&](const std::optional<TAXWBorder>& b, QLineF line) {
                    if (!b || b->FStyle != stbSingle || b->FWidth <= 0)
                        return;
                    TLaidItem item;
                    item.kind = TLaidItem::Border;
                    item.Rect = QRectF(line.p1(), line.p2());
                    item.Color = b->FColor;
                    item.Width = b->FWidth * S;
                    piece.Items.push_back(item);
                };
                // Half its width below the edge, the centred line just fills the strip kept free
                // for it by the cell's top margin; the other borders are centred on their edges.
                const double top = topBorder(props) / 2;
                border(props.Top, QLineF(box.x, top, box.x + box.w, top));
                border(props.Bottom, QLineF(box.x, rowHeight, box.x + box.w, rowHeight));
                border(props.Left, QLineF(box.x, 0, box.x, rowHeight));
                border(props.Right, QLineF(box.x + box.w, 0, box.x + box.w, rowHeight));
            }
            piece.Height = rowHeight;
            // A row whose paragraphs all keep with the next keeps with what follows.
            piece.KeepWithNext = std::all_of(boxes.begin(), boxes.end(), [](const CellBox& b) {
                // A merge continuation has an empty block, which does not count as keeping, so it
                // must not decide for the row.
                return b.cell->VMergeContinue || b.block.KeepWithNext;
            });
            rows.push_back(std::move(piece));
        }
        // The paragraphs of a frozen table are made again whenever it is
        // read: their places say nothing (and it has no index references).
        if (table.Frozen())
            for (Piece& row : rows)
                row.Paras.clear();
        return rows;
    }

    // ---- placing

    // The column the pieces go into now, as an index of the layout's frames.
    qint32 Frame()
    {
        // The point is used as a pair: x is the left edge of the column, y its width. PageItems
        // reads it back that way.
        const QPointF frame(ColumnX(), ColumnWidth());
        auto& frames = L.m_frames;
        const auto it = std::find(frames.begin(), frames.end(), frame);
        if (it != frames.end())
            return qint32(it - frames.begin());
        frames.push_back(frame);
        return qint32(frames.size() - 1);
    }

    // Piece k of body item `item`; `bookmark` and `para` walk the plan's
    // bookmarks and paragraphs along.
    void Place(const Plan& plan, size_t k, int item, size_t& bookmark, size_t& para)
    {
        const PieceInfo& p = plan.Pieces[k];
        const double bottom = bodyBottom;
        // This holds at the top of a page as well, where a break leaves that page empty.
        if (p.BreakBefore) {
            // A piece that does not fit moves on, with 0.01 of tolerance for rounding in the sums.
            // At the top of the section's column it stays, since one higher than the column would
            // fit no better in the next.
            NewPage();
        } else if (y + p.Height > bottom + 0.01 && y > sectionTop + 0.01) {
            NextFrame();
        }
        // Recorded after a possible move, when page, column and y are final for this piece.
        L.m_pages[size_t(page)].Pieces.push_back({item, qint32(k), y, Frame()});
        // The bookmarks are sorted by piece, so going on from where the last call stopped finds
        // this piece's without a search.
        for (; bookmark < plan.Bookmarks.size() && plan.Bookmarks[bookmark].first == qint32(k); ++bookmark) {
            const QString& b = plan.Bookmarks[bookmark].second;
            bookmarkOrder.push_back(b);
            bookmarkPageOrder.push_back(page + 1);
            // For references the first place of a name counts, while the ordered list above keeps
            // every occurrence. Pages are counted from 1 here.
            if (!L.m_bookmarkPages.contains(b))
                L.m_bookmarkPages.insert(b, page + 1);
        }
        for (; para < plan.Paras.size() && plan.Paras[para].first == qint32(k); ++para)
            L.m_paraPages.insert(plan.Paras[para].second, page + 1);
        y += p.Height;
        sectionMaxY = std::max(sectionMaxY, y);
    }

    void NumberParagraphs()
    {
        // Each numbering counts from 1 in document order, and true keeps the walk going.
        ForEachPara(doc.Paras, [&](const TAXWLogPara& p) {
            if (p.Numbering())
                numberOf.insert(&p, ++numberCounters[p.Numbering()]);
            return true;
        });
    }

    // A body item as pieces in that width; body items show no page number.
    Pieces LayBody(const TAXWLogItem* item, double width)
    {
        return item->IsTable() ? LayTable(static_cast<const TAXWTable&>(*item), width, 0)
                               : LayPara(static_cast<const TAXWLogPara&>(*item), width, 0, false);
    }

    // The plan of body item `index` in the current column width, into
    // `plan`; items whose text does not depend on the pagination are laid
    // out once for all passes.
    const Plan& LayPlan(int index, Plan& plan)
    {
        // `plan` is the caller's buffer and is handed back as the result, so a second call with
        // the same buffer overwrites the first plan.
        const double width = ColumnWidth();
        Cache& cache = *L.m_cache;
        if (cache.Get(index, width, plan))
            return plan;
        const TAXWLogItem* item = doc.Paras.ItemAt(index);
        plan = Plan::Of(LayBody(item, width), width);
        // An item has a single kept entry, for the first width it was laid out in; in other widths
        // it is measured again each time.
        if (cache.Items[size_t(index)].Width < 0 && !IsDynamic(item))
            cache.Keep(index, plan);
        return plan;
    }

    static bool IsDynamic(const TAXWLogItem* item)
    {
        // A paragraph depends on the pagination if it shows page numbers, or if it holds an
        // "_endof" marker, which may turn into a page break after the first pass. A kept plan
        // would miss both.
        const auto dynamic = [](const TAXWLogPara& p) {
            for (const TAXWInline& c : p.Content())
                if (c.kind == TAXWInline::Field || c.kind == TAXWInline::PageRef || c.kind == TAXWInline::IndexPages ||
                    (c.kind == TAXWInline::Bookmark && c.Text.startsWith(QLatin1String("_endof"))))
                    return true;
            return false;
        };
        if (!item->IsTable())
            return dynamic(static_cast<const TAXWLogPara&>(*item));
        bool found = false;
        const auto& table = static_cast<const TAXWTable&>(*item);
        for (int r = 0; r < table.RowCount() && !found; ++r)
            for (const auto& cell : table.GetRows(r)->Cells)
                ForEachPara(cell->Paras(), [&](const TAXWLogPara& p) { return !(found = dynamic(p)); });
        return found;
    }

    // A running header or footer as one block.
    Piece HeaderBlock(const TAXWHeaderFooter* hf, int pageNumber)
    {
        // Without a header the empty piece has height 0, so the page margins alone bound the body.
        if (!hf)
            return Piece();
        return Merge(LayBlockPieces(hf->Paras(), bodyWidth, pageNumber));
    }

    void SetUpPage()
    {
        // Apart from Run because PageItems needs these measures too, without another pagination.
        const TAXWSEP& sep = doc.SEP;
        pageW = sep.PageWidth() * S;
        pageH = sep.PageHeight() * S;
        bodyLeft = sep.FMargLeft * S;
        // Margins wider than the page still leave a body of 36 points, so widths stay positive.
        bodyWidth = std::max(36 * S, pageW - (sep.FMargLeft + sep.FMargRight) * S);
    }

    // Page `pg`'s running header and footer, placed.
    void AddHeaderAndFooter(int pg, std::vector<TLaidItem>& items)
    {
        const TAXWSEP& sep = doc.SEP;
        // The first page has its own header if there is one, otherwise it shares the default; the
        // footer is chosen likewise.
        const TAXWHeaderFooter* h = pg == 0 && doc.Headers.First() ? doc.Headers.First() : doc.Headers.Default_();
        const TAXWHeaderFooter* f = pg == 0 && doc.Footers.First() ? doc.Footers.First() : doc.Footers.Default_();
        // A start number of 5 makes the first page 5; anything below 1 counts as 1.
        const int number = pg + std::max(1, doc.FStartPageNum);
        Piece hb = HeaderBlock(h, number);
        Shift(hb.Items, QPointF(bodyLeft, sep.FMargHeader * S));
        Piece fb = HeaderBlock(f, number);
        // The bottom of the footer is fixed and a higher one grows upwards, so its height has to
        // be known first.
        Shift(fb.Items, QPointF(bodyLeft, pageH - sep.FMargFooter * S - fb.Height));
        std::move(hb.Items.begin(), hb.Items.end(), std::back_inserter(items));
        std::move(fb.Items.begin(), fb.Items.end(), std::back_inserter(items));
    }

    void Run()
    {
        const TAXWSEP& sep = doc.SEP;
        SetUpPage();
        // The body keeps clear of the running header and footer.
        const Piece head = HeaderBlock(doc.Headers.Default_(), 88);
        const Piece foot = HeaderBlock(doc.Footers.Default_(), 88);
        // With a margin of 72 points, a header at 36 that is 50 high pushes the body down to 86;
        // the footer works the same way from below.
        bodyTop = std::max(sep.FMargTop * S, sep.FMargHeader * S + head.Height);
        bodyBottom = std::min(pageH - sep.FMargBottom * S, pageH - sep.FMargFooter * S - foot.Height);
        // However high header and footer are, 72 points are left for the body.
        if (bodyBottom - bodyTop < 72 * S)
            bodyBottom = bodyTop + 72 * S;
        // Kept for PageItems, which has to slice tall table rows against the same bounds.
        L.m_bodyTop = bodyTop;
        L.m_bodyBottom = bodyBottom;
        // Must come before any body item is laid out, as the number is part of a paragraph's text.
        NumberParagraphs();

        // The sections: a paragraph with a section end closes one with the
        // columns it gives; the last section has the document's.
        std::vector<int> columnsOf(size_t(doc.Paras.Count()), sep.Columns);
        {
            int start = 0;
            for (int i = 0; i < doc.Paras.Count(); ++i) {
                // With section ends at items 3 (two columns) and 6 (one column), items 0 to 3 get
                // two, 4 to 6 one, and the rest the document's number.
                const TAXWLogPara* p = doc.Paras.ParaAtIndex(i);
                if (p && p->SectionEnd()) {
                    for (int j = start; j <= i; ++j)
                        columnsOf[size_t(j)] = p->SectionEnd()->Columns;
                    start = i + 1;
                }
            }
        }
        // Place and StartSection need a page and a valid y to begin with.
        NewPage();
        const double room = bodyBottom - bodyTop;
        bool previousKeeps = false;
        // In a later pass the size is unchanged, so the plans kept earlier remain.
        L.m_cache->Items.resize(size_t(doc.Paras.Count()));
        // Two buffers: `plan` below refers to `current`, which must survive while following items
        // are measured into `ahead`.
        Plan current, ahead;
        for (int i = 0; i < doc.Paras.Count(); ++i) {
            StartSection(columnsOf[size_t(i)], sep.ColumnSpace);
            const Plan& plan = LayPlan(i, current);
            const std::vector<PieceInfo>& pieces = plan.Pieces;
            size_t bookmark = 0, para = 0;
            for (size_t k = 0; k < pieces.size(); ++k) {
                // A run of pieces kept with the next (headings, tables held
                // together) moves to the next page whole when it would be
                // split and fits on one.
                const bool chainStart = pieces[k].KeepWithNext && !(k == 0 ? previousKeeps : pieces[k - 1].KeepWithNext);
                // Measured at the start of a chain alone; its later pieces follow without a new
                // check. One with a break before it begins a page anyway.
                if (chainStart && !pieces[k].BreakBefore) {
                    double need = 0;
                    bool complete = false;
                    // The sum includes the first piece that does not keep with its next: a heading
                    // of 30 and a following line of 20 need 50.
                    for (size_t j = k; j < pieces.size() && !complete; ++j) {
                        need += pieces[j].Height;
                        complete = !pieces[j].KeepWithNext;
                    }
                    // The chain can reach into the following items. The search ends as soon as the
                    // sum exceeds a page, since the chain is not moved then.
                    for (int n = i + 1; !complete && n < doc.Paras.Count() && need <= room; ++n)
                        for (const PieceInfo& f : LayPlan(n, ahead).Pieces) {
                            // A forced break parts the chain at this place, so the piece behind it
                            // needs no room here.
                            if (f.BreakBefore) {
                                complete = true;
                                break;
                            }
                            need += f.Height;
                            if ((complete = !f.KeepWithNext))
                                break;
                        }
                    // With the body ending at 700 and y at 660, a chain of 50 moves on whole. At
                    // the top of a column, or with a chain higher than a page, it is placed where
                    // it stands.
                    if (y + need > bodyBottom + 0.01 && y > sectionTop + 0.01 && need <= room)
                        NextFrame();
                }
                Place(plan, k, i, bookmark, para);
            }
            // Tells the next item whether its first piece carries on a chain or starts one.
            previousKeeps = !pieces.empty() && pieces.back().KeepWithNext;
        }
    }
};

TBookDocumentLayout::TBookDocumentLayout(const TAXWLogDocEditor& document)
    : m_doc(document), m_cache(std::make_unique<Cache>()), m_painted(std::make_unique<Painted>())
{
}

// Defined here and not in the class, because the cache types held by unique_ptr are complete only
// in this file.
TBookDocumentLayout::~TBookDocumentLayout() = default;

QSizeF TBookDocumentLayout::PageSizePoints() const
{
    // In points, without the layout's scale.
    return QSizeF(m_doc.SEP.PageWidth(), m_doc.SEP.PageHeight());
}

QMarginsF TBookDocumentLayout::PageMarginsPoints() const
{
    const TAXWSEP& sep = m_doc.SEP;
    return QMarginsF(sep.FMargLeft, sep.FMargTop, sep.FMargRight, sep.FMargBottom);
}

// One pagination of the whole document, with the references known so far. It fills the page lists
// anew and needs the cache that Run sets up.
void TBookDocumentLayout::Pass()
{
    m_pages.clear();
    m_bookmarkPages.clear();
    m_paraPages.clear();
    // The texts used in this pass are kept apart, since ComputeReferences replaces the other set
    // right afterwards, and PageItems must repeat the texts that were really laid out.
    m_passRefTexts = m_refTexts;
    m_passIndexPages = m_indexPages;
    Flow flow(*this, m_doc);
    flow.Run();
    m_lastBookmarkOrder = std::move(flow.bookmarkOrder);
    m_lastBookmarkPages = std::move(flow.bookmarkPageOrder);
    m_numberOf = std::move(flow.numberOf);
}

// Turns the places found by the last pass into the texts for the next one: a page for each
// bookmark and a list of pages for each index entry.
void TBookDocumentLayout::ComputeReferences()
{
    QHash<QString, QString> refs;
    for (auto it = m_bookmarkPages.begin(); it != m_bookmarkPages.end(); ++it)
        refs.insert(it.key(), QString::number(it.value()));
    m_refTexts = refs;
    QHash<QString, QList<int>> pages;
    ForEachPara(m_doc.Paras, [&](const TAXWLogPara& p) {
        if (p.IndexReferences().isEmpty())
            return true;
        // A paragraph that was not placed gets 0, which is left out of the list below.
        const int page = m_paraPages.value(&p, 0);
        for (const TIndexReference& ref : p.IndexReferences())
            pages[IndexPagesKey(ref.Index, ref.Text)].append(page);
        return true;
    });
    m_indexPages.clear();
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        QList<int> list = it.value();
        // unique removes equal neighbours only, so sorting comes first: pages 12, 3 and 12 give
        // "3, 12".
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        QStringList parts;
        for (int n : list)
            if (n > 0)
                parts << QString::number(n);
        m_indexPages.insert(it.key(), parts.join(QStringLiteral(", ")));
    }
}

void TBookDocumentLayout::Run()
{
    // Plans and painted items belong to the document's earlier content, so both start empty on
    // every run.
    m_cache = std::make_unique<Cache>();
    m_painted = std::make_unique<Painted>();
    m_frames.clear();
    m_images.clear();
    m_markerBreaks.clear();
    m_refTexts.clear();
    m_indexPages.clear();
    // The first pass runs without references or extra breaks; it tells where the parts end.
    Pass();
    ComputeReferences();
    // Every part ends on its own page before a page break; where that page
    // is odd, the marker becomes one more break, so the next part begins
    // on an odd page.  The pages are those of the layout before any break.
    int parity = 1;
    for (size_t i = 0; i < m_lastBookmarkOrder.size(); ++i) {
        const QString& name = m_lastBookmarkOrder[i];
        // A name that already has its break is not counted again, since a second count would turn
        // the parity once too often.
        if (!name.startsWith(QLatin1String("_endof")) || m_markerBreaks.contains(name))
            continue;
        // Each added break moves what follows by one page, so the parity looked for changes with
        // it. Parts ending on pages 3, 6 and 9 all get one: 6 has become 7, and 9 has become 11.
        if (m_lastBookmarkPages[i] % 2 == parity) {
            m_markerBreaks.insert(name);
            parity = 1 - parity;
        }
    }
    // Page numbers of the contents and indexes settle in at most two more
    // passes (a longer number can move a line).
    for (int pass = 0; pass < 2; ++pass) {
        // The texts the coming pass is laid out with; if the pass yields the same ones, the pages
        // agree with what is printed on them.
        const QHash<QString, QString> refs = m_refTexts, index = m_indexPages;
        // New breaks call for another pass in any case. Without them, or in the second round, it
        // pays only if there are references.
        if (pass > 0 || m_markerBreaks.isEmpty()) {
            bool anyRefs = !refs.isEmpty() || !index.isEmpty();
            if (!anyRefs)
                break;
        }
        Pass();
        ComputeReferences();
        if (m_refTexts == refs && m_indexPages == index)
            break;
    }
    // Needed between passes alone: PageItems goes through LayBody and not LayPlan, which would
    // want this cache.
    m_cache.reset();
}

std::vector<TLaidItem> TBookDocumentLayout::PageItems(int index) const
{
    std::vector<TLaidItem> items;
    if (index < 0 || index >= PageCount())
        return items;
    // Laid out as the last pass did: its references, numbers and breaks.
    Flow flow(const_cast<TBookDocumentLayout&>(*this), m_doc);
    // Taken over from the last pass in place of another NumberParagraphs.
    flow.numberOf = m_numberOf;
    flow.SetUpPage();
    // LayTable slices tall rows by these bounds; with others the recorded piece numbers would
    // point at different pieces.
    flow.bodyTop = m_bodyTop;
    flow.bodyBottom = m_bodyBottom;
    auto& entries = m_painted->Entries;
    for (const TPlacedPiece& placed : m_pages[size_t(index)].Pieces) {
        const QPointF frame = m_frames[size_t(placed.Frame)];
        const double width = frame.y();
        // Item and width must both match, as the same item breaks into other pieces in another
        // column width.
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const Painted::Entry& e) { return e.Item == placed.Item && e.Width == width; });
        if (found == entries.end()) {
            entries.push_front({placed.Item, width, flow.LayBody(m_doc.Paras.ItemAt(placed.Item), width)});
            // The items of a page and those going on to the next are enough.
            if (entries.size() > 64)
                entries.pop_back();
            // Adding to and removing from the deque invalidates iterators, so the new entry is
            // looked up at the front again.
            found = entries.begin();
        }
        if (size_t(placed.Piece) >= found->Laid.size())
            continue;
        // A copy, because the kept items must stay relative to their piece for the next painting.
        std::vector<TLaidItem> part = found->Laid[size_t(placed.Piece)].Items;
        Shift(part, QPointF(frame.x(), placed.Y));
        std::move(part.begin(), part.end(), std::back_inserter(items));
    }
    // Header and footer are laid out page by page, as they may show the page's number.
    flow.AddHeaderAndFooter(index, items);
    return items;
}

QString TBookDocumentLayout::IndexPagesText(const QString& indexName, const QString& entryKey) const
{
    // The pages found after the last pass as text such as "3, 12"; empty for an unknown entry.
    return m_indexPages.value(IndexPagesKey(indexName, entryKey));
}

void TBookDocumentLayout::PaintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= PageCount())
        return;
    const std::vector<TLaidItem> items = PageItems(index);
    painter.save();
    // From here on the layout's units apply, so the painter handed in is taken to work in points.
    painter.scale(1 / S, 1 / S);
    // Backgrounds are painted in a round of their own, so that none covers text, pictures or
    // borders of another item.
    for (const TLaidItem& item : items) {
        switch (item.kind) {
        case TLaidItem::Fill:
            painter.fillRect(item.Rect, item.Color);
            break;
        default:
            break;
        }
    }
    for (const TLaidItem& item : items) {
        switch (item.kind) {
        case TLaidItem::Lines: {
            const std::shared_ptr<QTextLayout>& layout = item.Layout;
            if (!layout)
                break;
            // Set for each item, since borders and leaders change the pen along the way.
            painter.setPen(Qt::black);  // text without a colour of its own
            // LastLine is not included: 0 and 1 draw a single line.
            for (int l = item.FirstLine; l < item.LastLine; ++l)
                layout->lineAt(l).draw(&painter, item.Pos);
            break;
        }
        case TLaidItem::Picture: {
            auto it = m_images.find(item.PictureData);
            if (it == m_images.end()) {
                // Decoded pictures of a few pages kept, not of the book.
                if (m_images.size() >= 64)
                    m_images.clear();
                // Decoded at its first painting and found by its data from then on, so pictures
                // sharing the same data are decoded once.
                it = m_images.insert(item.PictureData, item.PictureData->Image());
            }
            painter.drawImage(item.Rect, *it);
            break;
        }
        case TLaidItem::Rule:
            painter.fillRect(item.Rect, item.Color);
            break;
        case TLaidItem::Border: {
            QPen pen(item.Color, item.Width);
            // Flat ends stop exactly at the cell's corners; other caps would stick out by half the
            // width.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(item.Rect.topLeft(), item.Rect.bottomRight());
            break;
        }
        case TLaidItem::Leader: {
            QPen pen(Qt::black, 0.9 * S);
            // A point drawn with a round cap is a disc as wide as the pen, here 0.9 points.
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // One dot every 3 points, both ends included: a stretch of 9 points gets four.
            for (double x = item.Rect.left(); x <= item.Rect.right(); x += 3 * S)
                painter.drawPoint(QPointF(x, item.Rect.top()));
            break;
        }
        default:
            break;
        }
    }
    painter.restore();
}

}  // namespace wzk
