/*
 * Builds two tables about one person, the completeness of the ancestor generations and a summary
 * of the descendant generations, and writes them to the printer or to a list file. Each list sets
 * the title, begins a list run, writes the opening lines, fills a GenerationTable and passes it to
 * one shared writer, which picks the printer or the file form. The ancestor figures come from a
 * walk that counts lines of descent per generation, while the descendant figures are gathered from
 * the person list. Both lists use the persons' WorkNumber as scratch space, so its earlier
 * contents are lost, and both share the state of the list engine.
 */
#include "lists/GenerationTables.h"

#include "base/Clock.h"
#include "base/HtmlText.h"
#include "base/Markup.h"
#include "base/ParallelJobs.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "dates/DateFormat.h"
#include "dates/LenientDates.h"
#include "lists/AncestorList.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QSet>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace wzk {

namespace {

enum CellAlign { caCentre, caLeft, caRight };

// Row colours and bold rows of one table.
struct RowLook {
    QString Colour;  // "#RRGGBB", empty: none
    bool Bold = false;
};

// Align sets the number of columns, and Shown needs an entry for each of them. Look must be set
// before the table is written, because it is called for each row, the header included, even when
// Coloured is false: bold type does not depend on the colours.
struct GenerationTable {
    QList<CellAlign> Align;
    QList<bool> Shown;
    QList<QStringList> Rows;  // row 0 the header
    std::function<RowLook(int row)> Look;
    bool Coloured = false;
};

constexpr qint64 kMaxCount = std::numeric_limits<qint64>::max();

// Both arguments must be zero or more. The test subtracts instead of adding, so it cannot overflow
// itself; a sum past the 64-bit limit stays at the limit instead of turning negative.
qint64 AddSaturated(qint64 a, qint64 b)
{
    return a > kMaxCount - b ? kMaxCount : a + b;
}

// Clears the option that leaves out group separators, on a local copy, so the default locale stays
// as it is.
QString GroupedCount(qint64 n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(qlonglong(n));
}

// One decimal, halves away from zero, the user's decimal separator.
QString OneDecimal(float value)
{
    // Rounding is done before formatting: 2.25 becomes 22.5, plus 0.5 is 23, so 2.3 is shown.
    const double rounded = std::floor(double(value) * 10.0 + 0.5) / 10.0;
    return QLocale().toString(rounded, 'f', 1);
}

// A row may be shorter than Align; the cells it lacks read as empty.
QString ShownCell(const GenerationTable& t, const QStringList& row, int i)
{
    return i < row.size() ? row[i] : QString();
}

// Pixel measures for one font. Widths holds the bare text widths of hidden columns too, while Left
// and Width take in the shown columns only; the Left of a hidden column stays 0 and must not be
// used.
struct TableGeometry {
    QList<int> Widths, Left;
    int Pad = 0, Width = 0;
};

// Takes the widest cell of each column and then lays the shown columns side by side with one space
// of padding on both sides. With text widths 40 and 60 and a pad of 4, the columns start at 0 and
// 48 and the table is 116 wide. Leaves the canvas set to the normal font.
TableGeometry MeasureTable(const GenerationTable& t, TPageCanvas& canvas, const QFont& normal)
{
    QFont bold = normal;
    bold.setBold(true);
    const int columns = int(t.Align.size());
    TableGeometry g;
    g.Widths = QList<int>(columns, 0);
    g.Left = QList<int>(columns, 0);
    for (int r = 0; r < t.Rows.size(); ++r) {
        // Bold text usually runs wider, so each row is measured in the weight it is printed in.
        canvas.SetFont(t.Look(r).Bold ? bold : normal);
        for (int i = 0; i < columns; ++i)
            g.Widths[i] = std::max(g.Widths[i], canvas.TextWidth(ShownCell(t, t.Rows[r], i)));
    }
    canvas.SetFont(normal);
    g.Pad = canvas.TextWidth(QStringLiteral(" "));
    for (int i = 0; i < columns; ++i) {
        if (!t.Shown[i])
            continue;
        g.Left[i] = g.Width;
        g.Width += g.Widths[i] + 2 * g.Pad;
    }
    return g;
}

// The cell texts go through the list engine, but backgrounds and borders are drawn straight on the
// canvas, so both must work from the same origin and the same font. The printer's font and line
// spacing are put back at the end.
void WritePrinterTable(const GenerationTable& t, TPagePrinter& pp, int target, TListFile* file)
{
    TPageCanvas& canvas = pp.Canvas();
    const QFont listFont = pp.Font();
    QFont normal = listFont;
    TableGeometry g = MeasureTable(t, canvas, normal);
    // A table wider than the page (long names, 64-bit counts) is printed in
    // a smaller font rather than wrapped cell by cell.
    const int available = pp.TextAreaWidth();
    // A font sized in pixels has no positive point size and is left alone. At 10 points, with 600
    // available and a width of 800, the new size is 10 * 600 / 800 * 0.98 = 7.35 points. The lower
    // bound of 4 points wins over the fit, so an extremely wide table can still exceed the page.
    if (g.Width > available && available > 0 && normal.pointSizeF() > 0) {
        normal.setPointSizeF(std::max(4.0, normal.pointSizeF() * available / g.Width * 0.98));
        // Text widths do not shrink exactly in step with the point size, so the columns are
        // measured again. The pad and the table width are copied below and must be taken after
        // this.
        g = MeasureTable(t, canvas, normal);
    }
    pp.SetFont(normal);
    const int columns = int(t.Align.size());
    const QList<int>& widths = g.Widths;
    const QList<int>& left = g.Left;
    const int pad = g.Pad;
    const int tableWidth = g.Width;
    const TLineSpacing spacing = pp.LineSpacing();
    pp.SetLineSpacing(lsSingleAndAHalf);
    // The box height follows the line spacing of one and a half set just above; changing one
    // without the other lets the borders drift away from the text lines.
    const int h = int(1.5 * std::abs(canvas.FontHeightPx()));
    for (int r = 0; r < t.Rows.size(); ++r) {
        const RowLook look = t.Look(r);
        pp.SetCurrentX(0);
        // The origin is taken before any text is output, since the cells move the current position
        // and the borders drawn afterwards still need the row's start.
        const QPoint origin = pp.CanvasPosition();
        // Lifts the box by an eighth of its height so that the text does not stick to the upper
        // border; a height of 24 gives 3 pixels.
        const int y0 = origin.y() - int(h * 0.125);
        if (t.Coloured && !look.Colour.isEmpty()) {
            // The fill comes before the text and the lines so that it lies beneath them. Brush and
            // pen are restored at once because the borders are drawn with the former pen.
            const QBrush brush = canvas.Brush;
            const QPen pen = canvas.Pen;
            canvas.Brush = QBrush(QColor(look.Colour));
            canvas.Pen = QPen(Qt::NoPen);
            canvas.Rectangle(origin.x(), y0, origin.x() + tableWidth + 1, y0 + h + 1);
            canvas.Brush = brush;
            canvas.Pen = pen;
        }
        QFont font = normal;
        font.setBold(look.Bold);
        pp.SetFont(font);
        // The canvas needs the row's font as well as the printer: the width used for alignment is
        // measured on the canvas.
        canvas.SetFont(font);
        for (int i = 0; i < columns; ++i) {
            if (!t.Shown[i])
                continue;
            const QString text = ShownCell(t, t.Rows[r], i);
            const int w = canvas.TextWidth(text);
            // Starts at the inner left edge and adds the free space: for a column 60 wide and a
            // text of 40, a centred cell moves by 10 and a right-aligned one by 20.
            int x = left[i] + pad;
            if (t.Align[i] == caCentre)
                x += (widths[i] - w) / 2;
            else if (t.Align[i] == caRight)
                x += widths[i] - w;
            pp.SetCurrentX(x);
            AppendListText(text, target, file);
        }
        // Each row draws its complete box, so neither the first nor the last row needs special
        // treatment. This has to happen before the line is ended and the position moves on.
        canvas.MoveTo(origin.x(), y0);
        canvas.LineTo(origin.x() + tableWidth, y0);
        for (int i = 0; i < columns; ++i) {
            if (!t.Shown[i])
                continue;
            canvas.MoveTo(origin.x() + left[i], y0);
            canvas.LineTo(origin.x() + left[i], y0 + h);
        }
        canvas.MoveTo(origin.x() + tableWidth, y0);
        canvas.LineTo(origin.x() + tableWidth, y0 + h);
        canvas.MoveTo(origin.x(), y0 + h);
        canvas.LineTo(origin.x() + tableWidth, y0 + h);
        EndListLine(1, target, file);
        pp.SetFont(normal);
        canvas.SetFont(normal);
    }
    pp.SetLineSpacing(spacing);
    pp.SetFont(listFont);
    canvas.SetFont(listFont);
}

// Returns an empty string when the row has neither colour nor bold type, and the caller then
// leaves out the style attribute.
QString HtmlRowStyle(const GenerationTable& t, int row)
{
    const RowLook look = t.Look(row);
    QString style;
    if (t.Coloured && !look.Colour.isEmpty())
        style = QStringLiteral("background-color: ") + look.Colour + u';';
    if (look.Bold)
        style = JoinWithSpace(style, QStringLiteral("font-weight: bold;"));
    return style;
}

// Writes the markup of the table directly to the file, while the cell texts of all formats but
// HTML pass through the list engine. Each direct write is therefore preceded by EndListLine, which
// keeps texts and markup in order.
void WriteFileTable(const GenerationTable& t, int target, TListFile& file)
{
    TListEngineState& e = ListEngine();
    const int format = e.OutputFormat;
    const int columns = int(t.Align.size());
    // A separator goes after each shown cell except the last shown one, so hidden columns at the
    // right end must not count.
    int lastShown = columns - 1;
    while (lastShown > 0 && !t.Shown[lastShown])
        --lastShown;
    if (format == lfHtml) {
        EndListLine(0, target, &file);
        // The list page is itself laid out in an HTML table. It is closed here and a borderless
        // one is opened again after the rows, so that the text that follows has its table.
        file.Line(QStringLiteral("</table>"));
        file.Line(QStringLiteral("<table border=1 cellspacing=0 cellpadding=0>"));
    } else if (format == lfLatex) {
        EndListLine(0, target, &file);
        // The first two columns are taken as shown and the others as right-aligned, whatever Align
        // and Shown say, which holds for both tables here. Six columns with the doubles hidden
        // give |c|l|r|r|r|.
        QString spec = QStringLiteral("\\begin{tabular}[h]{|c|l|");
        for (int i = 2; i < columns; ++i)
            if (t.Shown[i])
                spec += QStringLiteral("r|");
        file.Line(spec + u'}');
        file.Line(QStringLiteral("\\hline"));
    }
    for (int r = 0; r < t.Rows.size(); ++r) {
        const QStringList& row = t.Rows[r];
        if (format == lfHtml) {
            QString html = QStringLiteral("<tr");
            const QString style = HtmlRowStyle(t, r);
            if (!style.isEmpty())
                html += QStringLiteral(" style=\"") + style + u'"';
            for (int i = 0, n = 0; i < columns; ++i) {
                if (!t.Shown[i])
                    continue;
                // Alignment goes by the position among the shown cells, not by Align. The first
                // variant begins with the bracket that closes the row tag, which was left open for
                // the style; without a shown cell the tag would stay open.
                html += n == 0   ? QStringLiteral("><td align=center>")
                        : n == 1 ? QStringLiteral("<td align=left>")
                                 : QStringLiteral("<td align=right>");
                html += TextToHtml(ShownCell(t, row, i)) + QStringLiteral("</td>");
                ++n;
            }
            file.Line(html + QStringLiteral("</tr>"));
            continue;
        }
        bool firstCell = true;
        for (int i = 0; i < columns; ++i) {
            if (!t.Shown[i])
                continue;
            // The flag is switched off only while a later cell is output and then restored, so the
            // state for the following row is unchanged.
            const bool saved = e.ContinuationLine;
            if (!firstCell)
                e.ContinuationLine = false;
            AppendListText(RemoveInlineControls(ShownCell(t, row, i)), target, &file);
            const bool oneLine = format == lfAmiPro && firstCell;
            EndListLine(oneLine ? 1 : 0, target, &file);
            e.ContinuationLine = saved;
            if (i != lastShown) {
                if (format == lfText)
                    file.Write("\t");
                else if (format == lfLatex)
                    file.Write(" & ");
                else if (format == lfRtf || format == lfWordDoc)
                    file.Write("\\tab ");
            }
            firstCell = false;
        }
        EndListLine(1, target, &file);
        if (format == lfLatex)
            file.Line(QStringLiteral("\\hline"));
    }
    if (format == lfHtml) {
        EndListLine(0, target, &file);
        file.Line(QStringLiteral("</table>"));
        file.Line(QStringLiteral("<table border=0>"));
    } else if (format == lfLatex) {
        EndListLine(0, target, &file);
        file.Line(QStringLiteral("\\end{tabular}"));
    }
}

// The opening lines before a table.
void WriteTableOpening(const TListRun& run)
{
    // Clears what an earlier list may have left in the shared engine state. Both lists call this
    // after the run has begun and before the first entry.
    TListEngineState& e = ListEngine();
    const int target = run.Target();
    TListFile* file = run.File();
    e.LineBuffer.clear();
    e.ContinuationLine = true;
    e.FlatEntries = false;
    if (target == ltPrinter) {
        if (ListPagePrinter)
            ListPagePrinter->SetIndent(0);
        AppendListText(QStringLiteral(" "), target, file);
        EndListLine(1, target, file);
        return;
    }
    if (e.OutputFormat == lfBirthdays)
        return;
    if (e.OutputFormat == lfHtml) {
        WriteListHeading(e.HtmlTitleText, target, file);
        EndListLine(2, target, file);
        return;
    }
    WriteListHeading(e.Title, target, file);
    EndListLine(1, target, file);
    AppendListText(QStringLiteral(" "), target, file);
    EndListLine(1, target, file);
}

// Adds the line with today's date below the table, in the user's short date format. The table
// itself is skipped when the printer or the file is absent.
void WriteTableAndClose(const GenerationTable& t, const TListRun& run)
{
    const int target = run.Target();
    TListFile* file = run.File();
    if (target == ltPrinter) {
        if (ListPagePrinter)
            WritePrinterTable(t, *ListPagePrinter, target, file);
    } else if (file) {
        WriteFileTable(t, target, *file);
    }
    FlushListLine(1, target, file, true);
    AppendListText(TranslateKey(QStringLiteral("Stand")) + QStringLiteral(": ") + Today().toString(ShortDateFormat()),
                   target, file);
    FlushListLine(1, target, file, true);
}

// Generation 1 is the person, 2 to 4 have names of their own, and from 5 on the third name is
// multiplied: generation 5 gives "2 x" and generation 6 gives "3 x". Ancestors and descendants
// differ only in the three keys passed.
QString GenerationLabel(int g, TPerson* person, const char* one, const char* two, const char* three)
{
    switch (g) {
    case 1: return RemoveInlineControls(GetPersonDisplayName(person));
    case 2: return TranslateKey(QString::fromLatin1(one));
    case 3: return TranslateKey(QString::fromLatin1(two));
    case 4: return TranslateKey(QString::fromLatin1(three));
    default: return QString::number(g - 3) + QStringLiteral(" x ") + TranslateKey(QString::fromLatin1(three));
    }
}

// Called before the run begins; the opening lines read the title from the engine state later.
void SetTableTitle(const char* key, TPerson* person)
{
    TListEngineState& e = ListEngine();
    e.Title = JoinWithSpace(JoinNonEmpty(TranslateKey(QString::fromLatin1(key)),
                                         RemoveInlineControls(GetPersonDisplayName(person)), QStringLiteral(" - ")),
                            GetListCreatorLine());
    e.HtmlTitle = e.Title;
}

QStringList HeaderRow(std::initializer_list<const char*> keys)
{
    QStringList row;
    for (const char* k : keys)
        row << TranslateKey(QString::fromLatin1(k));
    return row;
}

// The persons among the ancestors of the person who are their own
// ancestors (strongly connected through the first parent links).
QSet<TPerson*> PersonsInAncestorLoops(TPerson* start)
{
    // Tarjan's algorithm for strongly connected components, with its own stack of frames instead
    // of recursion, so a very long line of ancestors cannot exhaust the call stack. If B is the
    // father of A and A the father of B, A gets index 0 and B index 1; B finds A on the stack and
    // lowers its low value to 0, so both end up in one component and are returned.
    QSet<TPerson*> inLoop;
    QHash<TPerson*, int> index, low;
    std::vector<TPerson*> stack;
    QSet<TPerson*> onStack;
    struct Frame {
        TPerson* p = nullptr;
        int next;  // 0 father, 1 mother, 2 done
    };
    std::vector<Frame> frames;
    int counter = 0;
    const auto enter = [&](TPerson* p) {
        index.insert(p, counter);
        low.insert(p, counter);
        ++counter;
        stack.push_back(p);
        onStack.insert(p);
        frames.push_back({p, 0});
    };
    enter(start);
    while (!frames.empty()) {
        // This reference is invalid once enter() has added a frame, because the vector may move.
        // The step is therefore advanced before that call, and the loop starts afresh after it.
        Frame& f = frames.back();
        if (f.next < 2) {
            TPerson* parent = f.next == 0 ? f.p->GetFather() : f.p->GetMother();
            ++f.next;
            if (!parent)
                continue;
            if (!index.contains(parent)) {
                enter(parent);
            } else if (onStack.contains(parent)) {
                // Only a parent still on the stack can belong to the current component; one
                // already taken off is part of a finished component. A person entered as his own
                // parent forms a component of one and has to be recorded here, as the size test
                // below would miss him.
                low[f.p] = std::min(low[f.p], index[parent]);
                if (parent == f.p)
                    inLoop.insert(parent);
            }
            continue;
        }
        // Copied because removing the frame invalidates f.
        TPerson* p = f.p;
        frames.pop_back();
        if (!frames.empty())
            low[frames.back().p] = std::min(low[frames.back().p], low[p]);
        // Equal values mark p as the first person met of its component, and all the others lie
        // above it on the stack. A single person is no loop.
        if (low[p] == index[p]) {
            std::vector<TPerson*> component;
            TPerson* x = nullptr;
            do {
                x = stack.back();
                stack.pop_back();
                onStack.remove(x);
                component.push_back(x);
            } while (x != p);
            if (component.size() > 1)
                for (TPerson* c : component)
                    inLoop.insert(c);
        }
    }
    return inLoop;
}

struct WalkRow {
    qint64 Entries = 0;
    qint64 Doubles = 0;
};

// Generation by generation: the number of lines reaching the generation
// and how many of them reach a person met before.
QList<WalkRow> WalkAncestors(TPerson* person, int limit)
{
    QList<WalkRow> rows;
    // A WorkNumber of 0 means not yet met, so the numbers must be cleared before the walk.
    ResetPersonNumbers();
    const QSet<TPerson*> loops = PersonsInAncestorLoops(person);
    QSet<TPerson*> followed;
    // Holds each person of a generation once, together with the number of lines that lead there,
    // so shared ancestors do not multiply the work.
    std::vector<std::pair<TPerson*, qint64>> current{{person, 1}}, next;
    QHash<TPerson*, size_t> slot;
    person->WorkNumber = 1;
    qint64 doubles = 0;
    for (int g = 1; !current.empty() && g <= limit; ++g) {
        WalkRow row;
        for (const auto& entry : current)
            row.Entries = AddSaturated(row.Entries, entry.second);
        // The doubles were counted while the parents were collected in the previous round, so they
        // belong to this generation.
        row.Doubles = doubles;
        rows << row;
        doubles = 0;
        next.clear();
        slot.clear();
        for (const auto& [x, lines] : current) {
            // Persons in a loop are counted whenever they are reached, but their parents are
            // followed only once; otherwise the walk would circle until the limit.
            if (loops.contains(x)) {
                if (followed.contains(x))
                    continue;
                followed.insert(x);
            }
            for (TPerson* parent : {x->GetFather(), x->GetMother()}) {
                if (!parent)
                    continue;
                // The slot keeps an index and not a pointer, since next may move as it grows.
                auto it = slot.constFind(parent);
                if (it == slot.cend()) {
                    it = slot.insert(parent, next.size());
                    next.push_back({parent, 0});
                }
                next[*it].second = AddSaturated(next[*it].second, lines);
                // For a person met before, in this generation or an earlier one, all lines are
                // doubles; at the first meeting all but one are. If father and mother have the
                // same father, the first line makes no double and the second makes one: two
                // entries, one double.
                if (parent->WorkNumber != 0) {
                    doubles = AddSaturated(doubles, lines);
                } else {
                    parent->WorkNumber = g + 1;
                    doubles = AddSaturated(doubles, lines - 1);
                }
            }
        }
        current.swap(next);
    }
    return rows;
}

// Generation 5 alone has 16 places, and generations 1 to 5 together have 31. Zero means that the
// number no longer fits into 63 bits, from generation 64 on in both cases.
qint64 PossibleCount(int g, bool summed)
{
    if (!summed)
        return g - 1 < 63 ? qint64(quint64(1) << (g - 1)) : 0;
    return g < 64 ? qint64((quint64(1) << g) - 1) : 0;
}

}  // namespace

// With summed, each row holds the totals up to its generation: entries of 1, 2 and 3 become 1, 3
// and 6, against 1, 3 and 7 possible. The rows end with the last generation that has anyone, and
// without a person there are none.
QList<TCompletenessRow> CompletenessRows(TPerson* person, int generationLimit, bool summed)
{
    QList<TCompletenessRow> rows;
    if (!person)
        return rows;
    const QList<WalkRow> walk = WalkAncestors(person, generationLimit);
    qint64 existing = 0, doubles = 0;
    for (int i = 0; i < walk.size(); ++i) {
        TCompletenessRow r;
        r.Generation = i + 1;
        r.Possible = PossibleCount(r.Generation, summed);
        existing = summed ? AddSaturated(existing, walk[i].Entries) : walk[i].Entries;
        doubles = summed ? AddSaturated(doubles, walk[i].Doubles) : walk[i].Doubles;
        r.Existing = existing;
        r.Doubles = doubles;
        rows << r;
    }
    return rows;
}

// The doubles column is shown in mode 2, in mode 1 only if there are doubles, and otherwise not at
// all. As the header is row 0, the row number equals the generation, and the colouring relies on
// that.
bool CreateCompletenessList(TPerson* person, int target, bool coloured, bool summed, int doublesMode)
{
    if (!PersonListAnchor || !person) {
        ShowNoFamilyAvailable();
        return false;
    }
    const TOptions& o = Options();
    const int limit = o.VAGenerationen ? o.VAMaxAnzGen : 199;
    SetTableTitle("CompletenessAncestors", person);
    TListRun::Spec spec;
    spec.LatexTable = true;
    spec.PrinterIndentSpaces = 0;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    WriteTableOpening(run);

    const QList<TCompletenessRow> walk = CompletenessRows(person, limit, summed);
    GenerationTable t;
    t.Coloured = coloured;
    t.Align = {caCentre, caLeft, caRight, caRight, caRight, caRight};
    t.Rows << HeaderRow({"Generation", "Persons", "Possible", "Existing", "Double", "Completeness"});
    int last = -1;  // the last complete generation
    bool overflow = false;
    qint64 totalDoubles = 0;
    for (const TCompletenessRow& r : walk) {
        QString percent = QStringLiteral("...");
        QString possible = QStringLiteral("...");
        // Once the possible number is too large, this and the following rows show dots instead of
        // a number and a share.
        if (r.Possible <= 0)
            overflow = true;
        if (!overflow) {
            const float share = std::min(100.0f, float(double(r.Existing) * 100.0 / double(r.Possible)));
            percent = OneDecimal(share) + u'%';
            possible = GroupedCount(r.Possible);
        }
        t.Rows << QStringList{QString::number(r.Generation),
                              GenerationLabel(r.Generation, person, "Parents", "Grandparents", "GreatGrandparents"),
                              possible, GroupedCount(r.Existing), GroupedCount(r.Doubles), percent};
        // Advances only without a gap from generation 1, so a later full row cannot count after an
        // incomplete one.
        if (!overflow && r.Existing == r.Possible && (last == r.Generation - 1 || (last < 0 && r.Generation == 1)))
            last = r.Generation;
        // Summed rows already carry the running total; adding them up would count doubles
        // repeatedly.
        totalDoubles = summed ? r.Doubles : AddSaturated(totalDoubles, r.Doubles);
    }
    const bool showDoubles = doublesMode == 2 || (doublesMode == 1 && totalDoubles > 0);
    t.Shown = {true, true, true, true, showDoubles, true};
    // With entries of 1, 2, 4 and 7, last is 3: rows 1 and 2 get the complete colour, row 3 is
    // bold, row 4 marks the first gap and the rest are pale.
    t.Look = [last](int row) {
        if (row == 0)
            return RowLook{QStringLiteral("#FEF5DA"), true};
        if (row < last)
            return RowLook{QStringLiteral("#CBFEE4"), false};
        if (row == last)
            return RowLook{QStringLiteral("#9BCEB4"), true};
        if (row == last + 1)
            return RowLook{QStringLiteral("#F8B8A5"), false};
        return RowLook{QStringLiteral("#FFE8D5"), false};
    };
    WriteTableAndClose(t, run);
    return run.End();
}

bool CreateDescendantSummaryList(TPerson* person, int target, bool coloured, bool personData)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor || !person) {
        ShowNoFamilyAvailable();
        return false;
    }
    SetTableTitle("AncestorsStatistics", person);
    TListRun::Spec spec;
    spec.LatexTable = true;
    spec.PrinterIndentSpaces = 0;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    WriteTableOpening(run);
    ResetPersonNumbers();
    if (personData) {
        WriteListPersonEntry(-1, person, false, false, false, target, run.File());
        EndListLine(1, target, run.File());
    }
    // WorkNumber is read as the generation from here on, so nothing may reset or reuse it before
    // the totals are made.
    const int generations = DescendantDepth(person, 1);

    struct Generation {
        int Count = 0, Children = 0, Families = 0, Earliest = -1, Latest = -1;
    };
    // One extra element lets the generation serve as the index; element 0 stays unused.
    std::vector<Generation> gens(size_t(std::max(generations, 0)) + 1);
    std::vector<TPerson*> members;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (const qint64 g = p->WorkNumber; g >= 1 && g <= generations)
            members.push_back(p);
    // The living test and the birth year read each person's relatives and
    // dates: on the job threads.
    std::vector<int> years(members.size());
    // Each job writes only the years of its own range, so no lock is needed, and the totals are
    // added afterwards on the calling thread. A year stays 0 if it is withheld by the privacy
    // level, absent or unreadable; the person still counts, but not for the range of years.
    ForRanges(
        members.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                TPerson* p = members[i];
                if (ListPrivacyLevelOnThread(p) < 3)
                    continue;
                QString year = YearOfDateText(p->GetBirthDate());
                if (year.isEmpty())
                    year = YearOfDateText(p->GetChristeningDate());
                years[i] = year.toInt();
            }
        },
        1024);
    for (size_t i = 0; i < members.size(); ++i) {
        TPerson* p = members[i];
        Generation& gen = gens[size_t(p->WorkNumber)];
        ++gen.Count;
        gen.Children += p->ChildCount();
        gen.Families += p->FamilyCount();
        if (const int y = years[i]; y > 0) {
            gen.Earliest = gen.Earliest < 0 ? y : std::min(gen.Earliest, y);
            gen.Latest = std::max(gen.Latest, y);
        }
    }

    GenerationTable t;
    t.Coloured = coloured;
    t.Align = {caCentre, caLeft, caRight, caRight, caRight, caRight};
    t.Shown = {true, true, true, true, true, true};
    t.Rows << HeaderRow({"Generation", "Persons", "Count", "YearsOfBirth", "Partners", "Children"});
    float best = 0.0f;
    int bestRow = -1;
    for (int g = 1; g <= generations; ++g) {
        const Generation& gen = gens[size_t(g)];
        const float average = gen.Count > 0 ? float(double(gen.Children) / double(gen.Count)) : 0.0f;
        // Only a larger average replaces the best, so the earlier generation wins a tie: 2.0, 3.5
        // and 3.5 choose row 2. Without any children no row is chosen.
        if (average > best) {
            best = average;
            bestRow = g;
        }
        QString years = QStringLiteral("...");
        if (gen.Earliest >= 1 && gen.Latest >= 1)
            years = gen.Earliest == gen.Latest
                        ? QString::number(gen.Earliest)
                        : QString::number(gen.Earliest) + u'-' + QString::number(gen.Latest);
        t.Rows << QStringList{QString::number(g),
                              GenerationLabel(g, person, "Children", "Grandchildren", "GreatGrandchildren"),
                              QString::number(gen.Count), years, QString::number(gen.Families), OneDecimal(average)};
    }
    const int lastRow = generations;
    // The last generation keeps its own colour even if it has the best average, and then shows
    // this by bold type only.
    t.Look = [bestRow, lastRow](int row) {
        if (row == 0)
            return RowLook{QStringLiteral("#FEF5DA"), true};
        if (row == lastRow)
            return RowLook{QStringLiteral("#F8B8A5"), row == bestRow};
        if (row == bestRow)
            return RowLook{QStringLiteral("#9BCEB4"), true};
        return RowLook{QStringLiteral("#CBFEE4"), false};
    };
    WriteTableAndClose(t, run);
    return run.End();
}

}  // namespace wzk
