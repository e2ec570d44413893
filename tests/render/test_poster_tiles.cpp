/*
 * Checks how a chart larger than a page is split into overlapping tiles, in what order the tiles
 * are printed, how their edges are labelled and what ends up in a PDF. MakePosterTiling gives the
 * grid and its centring offset, and ChartOrigin(n) turns these into the place of the chart's top
 * left corner on page n. The drawing tests record a chart once through a TRecordingDevice and
 * replay it moved by that origin, through PrintPosterToPdf or straight onto an image. One test
 * reads the PDF back with external tools and is skipped when pdfinfo is not found.
 */
#include "render/PageRecording.h"
#include "render/PosterTiles.h"
#include "render/RecordingDevice.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace wzk;

namespace {

// A program that does not finish within 30 seconds, or ends with a code other than 0, yields a
// text such as "<pdfinfo failed>". None of the callers' patterns match it, so their messages show
// which tool failed.
QString RunPosterTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// 3000 x 3000 pixels at 300 dpi on 1200 x 1800 pages with 60 overlap: 3 x 2 tiles.
constexpr int kChart = 3000;

// A chart with the text "Tn" where tile n shows (400, 400) of its page.
std::shared_ptr<TRecordedPage> MarkedChart(const TPosterTiling& t)
{
    auto page = std::make_shared<TRecordedPage>(QSize(kChart, kChart), 300, 300);
    TRecordingDevice device(*page);
    QPainter p(&device);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the marks the same whatever resolution the device reports.
    font.setPixelSize(40);
    p.setFont(font);
    for (int n = 1; n <= t.TileCount(); ++n) {
        // Page position is chart position plus origin, solved here for the chart position. Tile 5
        // has the origin (-900, -1470), so T5 is drawn at (1300, 1870). The next page begins 1140
        // pixels further on, so a mark at 400 appears on one page only.
        const QPoint at = QPoint(400, 400) - t.ChartOrigin(n);
        p.drawText(QRect(at, QSize(300, 60)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("T%1").arg(n));
    }
    p.end();
    return page;
}

}  // namespace

TEST(PosterTiles, TheTilingCentresTheChartOnTheGluedPoster)
{
    const TPosterTiling t = MakePosterTiling(kChart, kChart, 1200, 1800, 60);
    EXPECT_EQ(t.Across, 3);
    EXPECT_EQ(t.Down, 2);
    // Glued pages share 60 pixels, so three of them are 3 * 1140 + 60 = 3480 wide. A chart of 3000
    // leaves 480, half of it on each side: 240. Downwards it is 2 * 1740 + 60 = 3540, which leaves
    // 270.
    EXPECT_EQ(t.OffsetX, ((1200 - 60) * 3 - (kChart - 60)) / 2);
    EXPECT_EQ(t.OffsetY, ((1800 - 60) * 2 - (kChart - 60)) / 2);
    EXPECT_EQ(t.ChartOrigin(1), QPoint(240, 270));
    // Tiles count from 1, row by row, so tile 5 is one column and one row away from tile 1.
    EXPECT_EQ(t.ChartOrigin(5), QPoint(240 - 1140, 270 - 1740));
    // a chart that fits is one tile, centred on its page
    const TPosterTiling one = MakePosterTiling(800, 1000, 1200, 1800, 60);
    EXPECT_EQ(one.TileCount(), 1);
    EXPECT_EQ(one.ChartOrigin(1), QPoint(200, 400));
}

TEST(PosterTiles, CopiesRangesAndCollation)
{
    // The arguments are first tile, last tile, copies and collation. Collated copies repeat the
    // whole range, the others repeat each tile before the next.
    EXPECT_EQ(PosterTileSequence(1, 4, 2, true), QList<int>({1, 2, 3, 4, 1, 2, 3, 4}));
    EXPECT_EQ(PosterTileSequence(1, 4, 2, false), QList<int>({1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(PosterTileSequence(2, 3, 1, true), QList<int>({2, 3}));
    // A range that ends before it starts gives no pages, not a reversed order.
    EXPECT_TRUE(PosterTileSequence(3, 2, 1, true).isEmpty());
}

TEST(PosterTiles, GlueAndCutLabelsNameTheNeighbours)
{
    const TPosterTiling t = MakePosterTiling(2000, 3000, 1200, 1800, 60);  // 2 x 2
    ASSERT_EQ(t.Across, 2);
    ASSERT_EQ(t.Down, 2);
    struct Case { int n; bool left, top, right, bottom; };
    const Case cases[] = {{1, false, false, true, true}, {2, true, false, false, true},
                          {3, false, true, true, false}, {4, true, true, false, false}};
    for (const Case& c : cases) {
        // A label is empty where the tile has no neighbour. Left and top are glued, right and
        // bottom cut, so every seam has one side of each kind.
        const TTileLabels l = PosterTileLabels(t, c.n, QString());
        EXPECT_EQ(!l.GlueLeft.isEmpty(), c.left) << c.n;
        EXPECT_EQ(!l.GlueTop.isEmpty(), c.top) << c.n;
        EXPECT_EQ(!l.CutRight.isEmpty(), c.right) << c.n;
        EXPECT_EQ(!l.CutBottom.isEmpty(), c.bottom) << c.n;
    }
    // the numbers: tile 4 glues onto 3 (left) and 2 (top), tile 1 is cut for 2 and 3
    wzk::test::ShippedLanguage english(QStringLiteral("English"));
    EXPECT_EQ(PosterTileLabels(t, 4, QString()).ThisIsPage, QStringLiteral("This is page 4"));
    EXPECT_TRUE(PosterTileLabels(t, 4, QString()).GlueLeft.contains(u'3'));
    EXPECT_TRUE(PosterTileLabels(t, 4, QString()).GlueTop.contains(u'2'));
    EXPECT_TRUE(PosterTileLabels(t, 1, QString()).CutBottom.contains(u'3'));
}

TEST(PosterTiles, ThreeByTwoPagesInAPdfEachWithItsOwnOffset)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    const TPosterTiling t = MakePosterTiling(kChart, kChart, 1200, 1800, 60);
    const auto chart = MarkedChart(t);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("poster.pdf"));
    ASSERT_TRUE(PrintPosterToPdf(*chart, t, PosterTileSequence(1, t.TileCount(), 1, true), pdf, QStringLiteral("P")));
    const QString info = RunPosterTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n")))) << info.toStdString();
    // 1200 x 1800 pixels at 300 dpi: 4 x 6 inches
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+288 x 432 pts")))) << info.toStdString();
    const QString bbox = RunPosterTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The piece before the first "<page " is the head of the output and is dropped, so pages[0] is
    // page 1.
    const QStringList pages = bbox.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(pages.size(), 6) << bbox.toStdString();
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>T(\\d)</word>"));
    for (int n = 1; n <= 6; ++n) {
        const QRegularExpressionMatch m = word.match(pages[n - 1]);
        ASSERT_TRUE(m.hasMatch()) << n << pages[n - 1].toStdString();
        // The digit ties the page to its tile; the position below ties it to that tile's origin.
        EXPECT_EQ(m.captured(3).toInt(), n);
        // (400, 400) pixels at 300 dpi are 96 points
        EXPECT_NEAR(m.captured(1).toDouble(), 96.0, 2.0) << n;
        EXPECT_NEAR(m.captured(2).toDouble(), 96.0, 4.0) << n;
    }
}

TEST(PosterTiles, ACancelledPdfIsNeitherWrittenNorReportedAsAProblem)
{
    const TPosterTiling t = MakePosterTiling(kChart, kChart, 1200, 1800, 60);
    const auto chart = MarkedChart(t);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("poster.pdf"));
    wzk::test::TestUi().Reset();
    // the user cancels after the second page
    EXPECT_FALSE(PrintPosterToPdf(*chart, t, PosterTileSequence(1, t.TileCount(), 1, true), pdf, QStringLiteral("P"),
                                  [](int done) { return done < 2; }));
    // The callback is asked with the pages done: 1 < 2 goes on, 2 < 2 stops, and no partial file
    // may stay behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(wzk::test::TestUi().Keys().contains(QStringLiteral("ProblemWhileSaving")));
}

TEST(PosterTiles, ATileIsTheChartMovedByItsOrigin)
{
    const TPosterTiling t = MakePosterTiling(kChart, kChart, 1200, 1800, 60);
    auto chart = std::make_shared<TRecordedPage>(QSize(kChart, kChart), 300, 300);
    {
        // The block ends the painter before the recorded page is replayed.
        TRecordingDevice device(*chart);
        QPainter p(&device);
        p.fillRect(QRect(1500, 2000, 20, 20), Qt::black);
    }
    // the square lies on tile 5 (column 2, row 2)
    const QPoint onTile = QPoint(1500, 2000) + t.ChartOrigin(5);
    QImage page(1200, 1800, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(300 / 0.0254));
    page.setDotsPerMeterY(qRound(300 / 0.0254));
    page.fill(Qt::white);
    QPainter p(&page);
    p.translate(t.ChartOrigin(5));
    chart->Replay(p);
    p.end();
    // Ten pixels in is the middle of the 20 pixel square, away from its edges.
    EXPECT_EQ(page.pixelColor(onTile + QPoint(10, 10)), QColor(Qt::black));
    EXPECT_EQ(onTile, QPoint(1500 + 240 - 1140, 2000 + 270 - 1740));
}
