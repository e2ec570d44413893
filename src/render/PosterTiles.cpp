/*
 * Prints one large drawing by replaying it whole for each tile, shifted so that the wanted part
 * falls on the page and clipped to that page. MakePosterTiling does the arithmetic once, and the
 * labels, marks and printing read columns, rows and offsets from its result. PrintPosterTiles
 * works on a paged device that is already being painted on. PrintPosterToPdf supplies such a
 * device over a QSaveFile and adds the document information after the commit.
 */
#include "render/PosterTiles.h"

#include "render/PageRecording.h"
#include "render/PrintPdf.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <exception>

namespace wzk {

QPoint TPosterTiling::ChartOrigin(int n) const
{
    // Each tile advances by the page less the overlap. With pages 1200 wide, overlap 60 and
    // OffsetX 240, column 2 starts at 1140 on the poster, so the chart's corner lies at -900 on
    // that page.
    const int x = (Column(n) - 1) * (PageWidth - Overlap);
    const int y = (Row(n) - 1) * (PageHeight - Overlap);
    return QPoint(OffsetX - x, OffsetY - y);
}

namespace {

// Steps of the printing walk in one direction.
int TileSteps(int chart, int page, int overlap)
{
    const int step = page - overlap;
    // An overlap as large as the page would never advance, and the loop below would not end.
    if (step <= 0)
        return 1;
    int count = 0;
    // Chart 3000, page 1200, overlap 60: the steps 0, 1140 and 2280 lie below 2940, so 3 tiles.
    // The position is 64 bits wide so that the last step cannot overflow.
    for (qint64 at = 0; at < qint64(chart) - overlap; at += step)
        ++count;
    // A chart no larger than the overlap takes no step but still gets one tile.
    return qMax(1, count);
}

}  // namespace

TPosterTiling MakePosterTiling(int chartWidth, int chartHeight, int pageWidth, int pageHeight, int overlap)
{
    TPosterTiling t;
    // Unless both page sizes are usable, the defaults stay together, and the given overlap is
    // ignored too.
    if (pageWidth > 0 && pageHeight > 0) {
        t.PageWidth = pageWidth;
        t.PageHeight = pageHeight;
        t.Overlap = qMax(0, overlap);
    }
    t.ChartWidth = chartWidth;
    t.ChartHeight = chartHeight;
    t.Across = TileSteps(chartWidth, t.PageWidth, t.Overlap);
    t.Down = TileSteps(chartHeight, t.PageHeight, t.Overlap);
    const int d = t.Overlap;
    // Half of what the glued poster has over the chart. For 3 tiles of 1200 with overlap 60 and a
    // chart of 3000 it is (3420 - 2940) / 2 = 240.
    t.OffsetX = ((t.PageWidth - d) * t.Across - (chartWidth - d)) / 2;
    t.OffsetY = ((t.PageHeight - d) * t.Down - (chartHeight - d)) / 2;
    return t;
}

QList<int> PosterTileSequence(int from, int to, int copies, bool collate)
{
    QList<int> tiles;
    copies = qMax(1, copies);
    // The upper end is not checked against a tiling here; PrintPosterTiles skips numbers beyond
    // the last tile.
    if (from < 1 || to < from)
        return tiles;
    // Tiles 1 to 2 in two copies come as 1 2 1 2 when collated, else as 1 1 2 2.
    if (collate) {
        for (int round = 0; round < copies; ++round)
            for (int n = from; n <= to; ++n)
                tiles.append(n);
    } else {
        for (int n = from; n <= to; ++n)
            for (int c = 0; c < copies; ++c)
                tiles.append(n);
    }
    return tiles;
}

TTileLabels PosterTileLabels(const TPosterTiling& tiling, int n, const QString& stamp)
{
    TTileLabels l;
    l.ThisIsPage = TranslateKeyInt(QStringLiteral("ThisIsPagex"), n);
    const int c = tiling.Across;
    const QString glue = QStringLiteral("GluePagex"), cut = QStringLiteral("CutHere");
    // Neighbours sideways differ by 1, those above and below by the tiles across: in a 3 by 3
    // poster, tile 5 names 4, 2, 6 and 8. A side without a neighbour keeps an empty label.
    if (tiling.Column(n) > 1)
        l.GlueLeft = TranslateKeyInt(glue, n - 1);
    if (tiling.Row(n) > 1)
        l.GlueTop = TranslateKeyInt(glue, n - c);
    if (tiling.Column(n) < tiling.Across)
        l.CutRight = TranslateKeyInt(cut, n + 1);
    if (tiling.Row(n) < tiling.Down)
        l.CutBottom = TranslateKeyInt(cut, n + c);
    l.Stamp = stamp;
    return l;
}

namespace {

// A label written from (x, y) turned by the angle (degrees, counter-clockwise
// as on the page).
void TileLabelAt(QPainter& p, int x, int y, int angle, const QString& text)
{
    p.save();
    p.translate(x, y);
    // QPainter turns clockwise for positive angles, hence the minus sign.
    p.rotate(-angle);
    const QFontMetrics metrics(p.font(), p.device());
    // Moving down by the ascent puts the top of the letters, not their baseline, at (x, y).
    p.drawText(QPoint(0, metrics.ascent()), text);
    p.restore();
}

QString TileLabelText(const TTileLabels& l, const QString& u)
{
    return QLocale().toUpper(l.ThisIsPage + u' ' + u + u' ' + l.ThisIsPage + l.Stamp);
}

}  // namespace

void DrawPosterTileMarks(QPainter& p, const TPosterTiling& t, int n, const TTileLabels& l)
{
    // Slightly under half the overlap: 60 gives 27. On pages 1200 wide, the first tile's cut line
    // is at 1173 and the next tile's glue line at 1140 + 27 = 1167 on the poster, so both fall
    // inside the overlap.
    const int g = int(t.Overlap / 2.2);
    const int w = t.PageWidth, h = t.PageHeight;
    p.save();
    QFont font(QStringLiteral("Arial"));
    // Pixels here are units of the painter's current scale, so the letters grow and shrink with
    // the tile.
    font.setPixelSize(45);
    p.setFont(font);
    QPen pen(Qt::lightGray, 2, Qt::SolidLine);
    pen.setColor(QColor(0xC0, 0xC0, 0xC0));
    p.setPen(pen);
    // The labels start 4 pixels outside their lines and their letters extend towards the paper
    // edge: 270 runs down the left side, 180 leftwards along the top, 90 up the right side and 0
    // rightwards along the bottom.
    if (t.Column(n) > 1) {
        p.drawLine(g, 0, g, h);
        TileLabelAt(p, g - 4, g, 270, TileLabelText(l, l.GlueLeft));
    }
    if (t.Row(n) > 1) {
        p.drawLine(0, g, w, g);
        TileLabelAt(p, w - g, g - 4, 180, TileLabelText(l, l.GlueTop));
    }
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    if (t.Column(n) < t.Across) {
        p.drawLine(w - g, 0, w - g, h);
        TileLabelAt(p, w - g + 4, h - g, 90, TileLabelText(l, l.CutRight));
    }
    if (t.Row(n) < t.Down) {
        p.drawLine(0, h - g, w, h - g);
        TileLabelAt(p, g, h - g + 4, 0, TileLabelText(l, l.CutBottom));
    }
    p.restore();
}

bool PrintPosterTiles(QPainter& painter, QPagedPaintDevice& device, const TRecordedPage& chart,
                      const TPosterTiling& tiling, const QList<int>& sequence, const QString& stamp,
                      const std::function<bool(int done)>& progress)
{
    // one chart pixel is one printer pixel when the device has the chart's resolution
    const double sx = device.logicalDpiX() / chart.DpiX;
    const double sy = device.logicalDpiY() / chart.DpiY;
    bool printed = false;
    int done = 0;
    for (const int n : sequence) {
        if (n < 1 || n > tiling.TileCount())
            continue;
        // Asked before a new page is begun, so a stop leaves no empty page behind.
        if (progress && !progress(done))
            return false;
        // The first tile uses the page the painter already stands on.
        if (printed && !device.newPage())
            return false;
        printed = true;
        painter.save();
        painter.scale(sx, sy);
        // Set after scaling, so the clip is in chart pixels; it holds for the marks as well.
        painter.setClipRect(0, 0, tiling.PageWidth, tiling.PageHeight);
        try {
            painter.save();
            painter.translate(tiling.ChartOrigin(n));
            chart.Replay(painter);
            painter.restore();
        } catch (const std::exception&) {
            painter.restore();
            return false;
        }
        // Drawn after the inner restore, in page coordinates and on top of the chart.
        DrawPosterTileMarks(painter, tiling, n, PosterTileLabels(tiling, n, stamp));
        painter.restore();
        ++done;
    }
    // Reports the final count; the answer no longer matters, as no tile is left to stop.
    if (progress)
        progress(done);
    return true;
}

bool PrintPosterToPdf(const TRecordedPage& chart, const TPosterTiling& tiling, const QList<int>& sequence,
                      const QString& fileName, const QString& title, const std::function<bool(int done)>& progress)
{
    const auto fail = [&](const QString& why) {
        const QString key = QStringLiteral("ProblemWhileSaving");
        ShowMessageBox(TranslateKeyText(key, why.isEmpty() ? fileName : fileName + u'\n' + why), MB_ICONERROR, key);
        return false;
    };
    TPdfInfo info = ProgramPdfInfo(title, TranslateKey(QStringLiteral("Sheet")));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // a cancel is no problem: nothing is written and nothing is said
    bool cancelled = false;
    // PrintPosterTiles returns false for a stop and for a failure alike; the flag tells them apart
    // afterwards.
    const auto watched = [&](int done) {
        if (progress && !progress(done)) {
            cancelled = true;
            return false;
        }
        return true;
    };
    bool ok = false;
    {
        // The block ends the writer before the file it writes into is committed or cancelled.
        QPdfWriter writer(&file);
        // Also fixes info.Created, which AppendPdfInfo needs again below so that both places carry
        // the same time.
        PreparePdfA(writer, info);
        writer.setResolution(qRound(chart.DpiX));
        // Page size in inches: 1200 pixels at 300 dpi make 4 inches.
        const QPageSize size(QSizeF(tiling.PageWidth / chart.DpiX, tiling.PageHeight / chart.DpiY), QPageSize::Inch,
                             QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (painter.begin(&writer)) {
            ok = PrintPosterTiles(painter, writer, chart, tiling, sequence, QString(), watched);
            // end() stands first so that it runs even when printing failed.
            ok = painter.end() && ok;
        }
    }
    if (!ok) {
        file.cancelWriting();
        return cancelled ? false : fail(QString());
    }
    if (!file.commit())
        return fail(file.errorString());
    // Reopens the file by its name, so it has to follow the commit.
    if (!AppendPdfInfo(fileName, info))
        return fail(QString());
    return true;
}

}  // namespace wzk
