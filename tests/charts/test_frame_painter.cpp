// The frame painter on a small chart: a couple and their three children,
// recorded once and replayed as SVG (its element geometry compared with a
// golden list, not its pixels) and as PDF (the names found by pdftotext).
#include "ChartFixture.h"
#include "TestEnv.h"
#include "charts/ChartGrid.h"
#include "charts/ChartPages.h"
#include "charts/ChartPicture.h"
#include "charts/FrameDesigns.h"
#include "charts/FramePainter.h"
#include "core/Person.h"
#include "render/PageRecording.h"
#include "render/RecordingDevice.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class FramePainterTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        TOptions& o = Options();
        o.geboren = QStringLiteral("*");
        o.gestorben = QStringLiteral("+");
        o.geheiratet = QStringLiteral("oo");
        o.TafelUeberschrift = false;
        m_opt.DataItemChecked.fill(false);
        for (int code : {102, 101, 103, 104, 113, 109})
            for (int i = 0; i < kDataItemCount; ++i)
                if (DataItems()[i].code == code)
                    m_opt.DataItemChecked[i] = true;
        m_opt.FrameFont = QStringLiteral("DejaVu Sans");
        m_opt.HeaderFont = QStringLiteral("DejaVu Sans");
        m_opt.NurErsterVorname = false;
        m_opt.OrtstexteKuerzen = false;
        m_opt.MitBild = true;
        m_opt.PosterFrameWidth = 40;

        m_father = Make(QStringLiteral("Johann"), 1, QStringLiteral("Weber"));
        m_father->SetBirthDate(QStringLiteral("1850"));
        m_father->SetBirthPlace(QStringLiteral("Berlin"));
        m_mother = Make(QStringLiteral("Anna"), 2, QStringLiteral("Schmidt"));
        m_mother->SetBirthDate(QStringLiteral("1852"));
        for (const char* name : {"Karl", "Marie", "Paul"}) {
            TPerson* child = Make(QString::fromLatin1(name), name[0] == 'M' ? 2 : 1, QStringLiteral("Weber"));
            SetParents(child, m_father, m_mother);
            m_children << child;
        }
        m_father->SetMarriageDate(0, QStringLiteral("1875"));
        TFrameDesignList list;
        list.AddFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Frames")), 1033);
        const TFrameDesignEntry& e = list.Entries[list.IndexToSelect(QStringLiteral("Standard"))];
        m_design = ReadFrameDesign(e.file, e.section);
    }

    std::shared_ptr<TRecordedPage> Chart() { return PaintTwoGenerationChart(m_children[1], m_opt, m_design, 100); }

    TChartOptions m_opt;
    TFrameDesign m_design;
    TPerson* m_father = nullptr;
    TPerson* m_mother = nullptr;
    QList<TPerson*> m_children;
};

// The geometry of an SVG: one line per element, coordinates in the
// picture's pixels after the groups' transforms, rounded.
QStringList SvgGeometry(const QByteArray& svg)
{
    QStringList out;
    QXmlStreamReader xml(svg);
    QList<QTransform> stack{QTransform()};
    auto number = [](const QXmlStreamAttributes& a, const char* name) {
        return a.value(QString::fromLatin1(name)).toDouble();
    };
    auto point = [&](double x, double y) {
        const QPointF p = stack.last().map(QPointF(x, y));
        return QStringLiteral("%1,%2").arg(qRound(p.x())).arg(qRound(p.y()));
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            stack.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView name = xml.name();
        if (name == QLatin1String("g")) {
            QTransform t = stack.last();
            const QString m = a.value(QStringLiteral("transform")).toString();
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("matrix\\(([^)]*)\\)")).match(m);
            if (match.hasMatch()) {
                const QStringList v = match.captured(1).split(u',');
                if (v.size() == 6)
                    t = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                                   v[4].toDouble(), v[5].toDouble()) * t;
            }
            stack << t;
        } else if (name == QLatin1String("polyline")) {
            QStringList pts;
            for (const QString& p : a.value(QStringLiteral("points")).toString().split(u' ', Qt::SkipEmptyParts)) {
                const QStringList xy = p.split(u',');
                pts << point(xy.value(0).toDouble(), xy.value(1).toDouble());
            }
            out << QStringLiteral("line ") + pts.join(u' ');
        } else if (name == QLatin1String("text")) {
            out << QStringLiteral("text %1 %2").arg(point(number(a, "x"), number(a, "y")), xml.readElementText());
        } else if (name == QLatin1String("image") || name == QLatin1String("rect")) {
            out << QStringLiteral("%1 %2 %3").arg(name.toString(), point(number(a, "x"), number(a, "y")),
                                                  point(number(a, "x") + number(a, "width"),
                                                        number(a, "y") + number(a, "height")));
        } else if (name == QLatin1String("path")) {
            out << QStringLiteral("path");
        }
    }
    return out;
}

// Two geometries agree when the elements come in the same order with the
// same kinds and texts, and every coordinate within two pixels.
void ExpectSameGeometry(const QStringList& actual, const QStringList& golden)
{
    ASSERT_EQ(actual.size(), golden.size()) << actual.join(u'\n').toStdString();
    static const QRegularExpression numbers(QStringLiteral("-?\\d+"));
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QStringList a = actual[i].split(u' '), g = golden[i].split(u' ');
        ASSERT_EQ(a.size(), g.size()) << actual[i].toStdString() << " / " << golden[i].toStdString();
        for (qsizetype j = 0; j < a.size(); ++j) {
            const bool coordinate = QRegularExpression(QStringLiteral("^-?\\d+,-?\\d+$")).match(g[j]).hasMatch();
            if (!coordinate) {
                EXPECT_EQ(a[j], g[j]) << "element " << i;
                continue;
            }
            const QStringList pa = a[j].split(u','), pg = g[j].split(u',');
            EXPECT_NEAR(pa[0].toInt(), pg[0].toInt(), 2) << actual[i].toStdString() << " / " << golden[i].toStdString();
            EXPECT_NEAR(pa[1].toInt(), pg[1].toInt(), 2) << actual[i].toStdString() << " / " << golden[i].toStdString();
        }
    }
}

TEST_F(FramePainterTest, ChartAsSvgMatchesItsGoldenGeometry)
{
    const auto page = Chart();
    ASSERT_TRUE(page);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(page->SizePx);
    svg.setViewBox(QRect(QPoint(0, 0), page->SizePx));
    svg.setResolution(int(page->DpiX));
    {
        QPainter painter(&svg);
        DrawRecordedPage(painter, *page, QPointF(0, 0), 1, 1);
    }
    const QStringList geometry = SvgGeometry(buffer.data());
    const QString goldenPath = QStringLiteral(WZK_FIXTURE_DIR "/charts/two-generation-chart.txt");
    if (qEnvironmentVariableIsSet("WZK_UPDATE_GOLDEN")) {
        QFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
        out.write((geometry.join(u'\n') + u'\n').toUtf8());
        // the picture itself, to look at (outside the checkout)
        QFile raw(qEnvironmentVariable("WZK_UPDATE_GOLDEN"));
        if (raw.fileName().endsWith(QLatin1String(".svg")) && raw.open(QIODevice::WriteOnly)) {
            raw.write(buffer.data());
            QImage look(page->SizePx, QImage::Format_RGB32);
            look.fill(Qt::white);
            QPainter painter(&look);
            DrawRecordedPage(painter, *page, QPointF(0, 0), 1, 1);
            painter.end();
            look.save(raw.fileName().chopped(4) + QStringLiteral(".png"));
        }
    }
    QFile golden(goldenPath);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ExpectSameGeometry(geometry, expected);

    // what the golden list says in words: five frames, each with its picture
    // and a placeholder portrait, the names, one marriage text
    EXPECT_EQ(geometry.filter(QRegularExpression(QStringLiteral("^image"))).size(), 5);
    for (const char* name : {"Johann", "Anna", "Karl", "Marie", "Paul", "Weber", "Schmidt", "oo 1875", "* 1850", "Berlin"})
        EXPECT_FALSE(geometry.filter(QRegularExpression(QStringLiteral("^text .* ") +
                                                        QRegularExpression::escape(QString::fromLatin1(name))))
                         .isEmpty())
            << name;
}

TEST_F(FramePainterTest, ChartAsPdfShowsTheNames)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const auto page = Chart();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    ASSERT_TRUE(SaveChartPdf(*page, pdf));
    QProcess process;
    process.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* name : {"Johann", "Anna", "Karl", "Marie", "Paul", "Weber", "Schmidt", "1875"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name << "\n" << text.toStdString();
}

// A person in two frames carries the same number in both; the first frame
// painted lists the person.
// With photos only where there are pictures, rows whose persons have no
// picture file are as low as frames without photos.
TEST_F(FramePainterTest, RowsWithoutPictureFilesLeaveOutThePhotoRoom)
{
    for (bool outside : {true, false}) {
        Options().BilderAusserhalbRahmen = outside;
        m_opt.MitBild = false;
        const int plain = Chart()->SizePx.height();
        m_opt.MitBild = true;
        Options().PicsOnlyInPicGens = false;
        const int photos = Chart()->SizePx.height();
        Options().PicsOnlyInPicGens = true;
        const int onlyWithFiles = Chart()->SizePx.height();
        EXPECT_GT(photos, plain) << outside;
        EXPECT_EQ(onlyWithFiles, plain) << outside;
    }
}

// A placeholder portrait of the user's own, three times as high as wide,
// stands in for every missing photo: on its own ground it is cut square
// like a photo (the square option on); drawn without its ground it keeps
// its shape.
TEST_F(FramePainterTest, PlaceholdersOnTheirGroundAreCutSquareLikePhotos)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("portrait.png"));
    QImage portrait(60, 180, QImage::Format_RGB32);
    portrait.fill(QColor(0, 255, 0));
    ASSERT_TRUE(portrait.save(file));
    TOptions& o = Options();
    o.RahmenMitBilder = o.UseDefaultPic = o.BilderQuadratisch = true;
    o.BilderAusserhalbRahmen = false;
    o.PicsOnlyInPicGens = false;
    o.MaleProfileFile = o.FemaleProfileFile = o.UnknownProfileFile = file;
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        o.DefPicBgTransparent = transparent;
        int placeholders = 0;
        const std::shared_ptr<TRecordedPage> page = Chart();
        for (const TPageItem& item : page->Items) {
            if (item.kind != TPageItem::Picture || item.picture.isNull()
                || item.picture.pixelColor(item.picture.width() / 2, item.picture.height() / 2) != QColor(0, 255, 0))
                continue;
            ++placeholders;
            if (transparent)
                EXPECT_NEAR(item.rect.height() / item.rect.width(), 3.0, 0.1);
            else
                EXPECT_NEAR(item.rect.height() / item.rect.width(), 1.0, 0.1);
        }
        EXPECT_EQ(placeholders, 5);  // the parents and their three children
    }
}

// Messages Qt's readers and painters print while a chart is made.
QStringList g_framePainterMessages;
void FramePainterCollectMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_framePainterMessages << text;
}

int FramePainterPictures(const TRecordedPage& page)
{
    return int(std::count_if(page.Items.begin(), page.Items.end(),
                             [](const TPageItem& item) { return item.kind == TPageItem::Picture; }));
}

// A frame's picture cut short, in any kind, is left out as a missing one is
// (the books do the same), and neither the decoders nor the painter say a
// word on the console.
TEST_F(FramePainterTest, APictureCutShortIsLeftOutLikeAMissingOne)
{
    Options().UseDefaultPic = false;
    Options().PicsOnlyInPicGens = false;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("father"));
    TMyData* media = m_father->Data->AddChildByPath(u"OBJE", QString())->AddChildByPath(u"FILE", file);
    const int none = FramePainterPictures(*Chart());
    const QString kinds = FixtureDir() + QStringLiteral("/media/kinds/");
    // the kinds a person's picture entry takes by its extension
    for (const char* sample : {"sample.jpg", "sample.png", "sample.gif", "sample.bmp", "sample.tif", "sample.pcx",
                               "sample.psd", "sample.emf", "sample.wmf", "sample.webp"}) {
        SCOPED_TRACE(sample);
        QFile source(kinds + QString::fromLatin1(sample));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const QString path = file + QStringLiteral(".") + QFileInfo(source.fileName()).suffix();
        media->SetValue(path);
        for (const bool whole : {true, false}) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(whole ? bytes : bytes.left(bytes.size() / 2));
            out.close();
            g_framePainterMessages.clear();
            const QtMessageHandler previous = qInstallMessageHandler(FramePainterCollectMessage);
            const int pictures = FramePainterPictures(*Chart());
            qInstallMessageHandler(previous);
            EXPECT_EQ(pictures, whole ? none + 1 : none) << whole;
            EXPECT_TRUE(g_framePainterMessages.isEmpty()) << g_framePainterMessages.join(u'\n').toStdString();
        }
    }
}

// The poster's bands and rows: the title sized from the plain frame height
// (shrunk to the content width), the sibling and partner bands from the
// frame font and the gap, the first row under the title and the band the
// start position puts on top.
struct FramePainterBandCase {
    const char* name;
    int startPosition;
    bool descendantBands;
    bool family;          // parents over three children; false: one person alone
    bool marriagePlace;   // doubles the marriage text's room
    const char* title;
    int fixedHeight;      // 0: automatic
};

TEST_F(FramePainterTest, PosterBandsAndFirstRowFollowTheirRules)
{
    const QString longTitle = QStringLiteral("Ahnentafel ").repeated(30);
    const FramePainterBandCase cases[] = {
        {"ancestor, top", 0, false, true, false, "W", 0},
        {"ancestor, bottom", 1, false, true, false, "Weber", 0},
        {"descendant, top", 0, true, true, true, "", 0},
        {"descendant, bottom, alone", 1, true, false, false, "Weber", 0},
        {"long title", 0, false, true, false, nullptr, 0},
        {"fixed height", 0, false, true, false, "Weber", 5000},
    };
    TOptions& o = Options();
    o.MindestRandAbstand = 10;
    o.PlatzZwischenRahmen = 1.0;
    o.GroesseUeberschrift = 1.0;
    o.Footer = true;
    o.FooterPersons = true;
    m_opt.MitBild = false;
    for (const FramePainterBandCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < kDataItemCount; ++i)
            if (DataItems()[i].code == diMarriagePlace)
                m_opt.DataItemChecked[i] = c.marriagePlace;
        TZqArray grid;
        const double dpi = 100;
        const double framePx = m_opt.PosterFrameWidth / 25.4 * dpi;
        BuildTwoGenerationGrid(grid, c.family ? m_children[1] : m_father, int(std::lround(1.1 * framePx)));
        TFramePainter painter(m_opt);
        painter.LoadDesign(m_design);
        TChartSizes sizes;
        sizes.RequestedHeight = c.fixedHeight;
        TPosterGeometry geo;
        TChartPaintRequest request;
        request.dpi = dpi;
        request.frameWidthMm = m_opt.PosterFrameWidth;
        request.title = c.title ? QString::fromUtf8(c.title) : longTitle;
        request.sizes = &sizes;
        request.startPosition = c.startPosition;
        request.descendantBands = c.descendantBands;
        request.geometry = &geo;
        const auto page = PaintChart(grid, painter, request);
        ASSERT_TRUE(page);

        TRecordedPage measure(QSize(1, 1), dpi, dpi);
        TRecordingDevice device(measure);
        const double s = framePx / painter.malePicture.Width();
        const int f0 = painter.malePicture.Height();  // no photos: the plain height
        if (request.title.isEmpty()) {
            EXPECT_EQ(geo.titlePointSize, 0);
            EXPECT_EQ(geo.titleBand, 0);
        } else {
            QFont font(m_opt.HeaderFont);
            font.setPointSize(100);
            const int t100 = DeviceFontMetrics(font, &device).height();
            int size = int(f0 * 100.0 * s / t100);
            font.setPointSize(size);
            // once shrunk in proportion when wider than the content
            const int width = DeviceFontMetrics(font, &device).horizontalAdvance(request.title);
            if (width > sizes.ContentWidth)
                size = int(double(size) * sizes.ContentWidth / width);
            EXPECT_EQ(geo.titlePointSize, size);
            if (!c.title) {
                EXPECT_LT(geo.titlePointSize, 20);
            }
            font.setPointSize(geo.titlePointSize);
            EXPECT_EQ(geo.titleBand, int(f0 * 0.2 * s + DeviceFontMetrics(font, &device).height()));
        }
        QFont frameFont(m_opt.FrameFont);
        frameFont.setPointSize(painter.frameFontSize);
        const double gap = painter.malePicture.Width() * s;
        const double f = 1.1 * DeviceFontMetrics(frameFont, &device).height() / gap + 0.05;
        // the lower row holds the siblings, the upper one the couple: both
        // bands are measured or neither
        const bool measured = c.family && (c.descendantBands ? c.startPosition == 1 : c.startPosition == 0);
        EXPECT_EQ(geo.siblingBand, measured ? int(std::lround(gap * (0.05 + f))) : 0);
        EXPECT_EQ(geo.partnerBand,
                  measured ? int(std::lround(gap * (0.05 + (c.marriagePlace ? 2 * f : f)))) : 0);
        EXPECT_GT(geo.statisticsBand, 0);

        EXPECT_EQ(sizes.ChartWidth, sizes.ContentWidth + 2 * sizes.MmToPixelsX(10));
        if (c.fixedHeight)
            EXPECT_EQ(sizes.ChartHeight, c.fixedHeight);
        else
            EXPECT_EQ(sizes.ChartHeight, sizes.ContentHeight + 2 * sizes.MmToPixelsY(10) + geo.statisticsBand);
        EXPECT_EQ(page->SizePx, QSize(sizes.ChartWidth, sizes.ChartHeight));
        const int top = (sizes.ChartHeight - sizes.ContentHeight - geo.statisticsBand) / 2;
        EXPECT_EQ(geo.firstRowY,
                  top + geo.titleBand + (c.startPosition == 1 ? geo.siblingBand : geo.partnerBand));
        EXPECT_EQ(grid.GetFrame(1, 0)->Y, geo.firstRowY);
    }
}

// The line factors of one run: the bands measure 1.1 frame-font lines in
// the row gap (plus the line gap) for both; every frame painted sets the
// sibling bar back to 0.15 gaps and measures its marriage band (one line,
// two with date and place), and its lines stand at those levels.
struct FramePainterFactorCase {
    int frameWidthMm;
    double dpi;
    double rowGap;        // PlatzZwischenRahmen as a share of the frame width
    bool marriagePlace;
};

TEST_F(FramePainterTest, LineFactorsAreMeasuredPerRunAndPlaceTheLines)
{
    const FramePainterFactorCase cases[] = {
        {40, 100, 1.0, false},
        {40, 100, 1.0, true},
        {25, 300, 0.6, false},
        {60, 150, 1.5, true},
    };
    m_opt.MitBild = false;
    for (const FramePainterFactorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidthMm << " mm, " << c.dpi << " dpi, gap " << c.rowGap);
        Options().PlatzZwischenRahmen = c.rowGap;
        for (int i = 0; i < kDataItemCount; ++i)
            if (DataItems()[i].code == diMarriagePlace)
                m_opt.DataItemChecked[i] = c.marriagePlace;
        m_opt.PosterFrameWidth = c.frameWidthMm;
        const double framePx = c.frameWidthMm / 25.4 * c.dpi;
        TZqArray grid;
        BuildTwoGenerationGrid(grid, m_children[1], int(std::lround(1.1 * framePx)));
        TFramePainter painter(m_opt);
        painter.LoadDesign(m_design);
        EXPECT_DOUBLE_EQ(painter.factors.siblingLine, 0.15);
        EXPECT_DOUBLE_EQ(painter.factors.marriageText, 0.2);
        TPosterGeometry geo;
        TChartPaintRequest request;
        request.dpi = c.dpi;
        request.frameWidthMm = c.frameWidthMm;
        request.geometry = &geo;
        ASSERT_TRUE(PaintChart(grid, painter, request));

        TRecordedPage measure(QSize(1, 1), c.dpi, c.dpi);
        TRecordingDevice device(measure);
        QFont frameFont(m_opt.FrameFont);
        frameFont.setPointSize(painter.frameFontSize);
        const int h = DeviceFontMetrics(frameFont, &device).height();
        const int W = painter.malePicture.Width();
        const double s = framePx / W;
        const double gap = s * W * c.rowGap;
        const double band = 1.1 * h / gap + 0.05;
        EXPECT_DOUBLE_EQ(geo.factors.siblingLine, band);
        EXPECT_DOUBLE_EQ(geo.factors.marriageText, c.marriagePlace ? 2 * band : band);
        const double marriage = (h / gap + 0.05) * (c.marriagePlace ? 2 : 1);
        EXPECT_DOUBLE_EQ(painter.factors.siblingLine, 0.15);
        EXPECT_DOUBLE_EQ(painter.factors.marriageText, marriage);

        // the children's bar 0.15 gaps above them, the parents' bracket the
        // marriage band below the parents
        const TRahmenData* child = grid.GetFrame(2, 0);
        const TRahmenData* parent = grid.GetFrame(1, 0);
        const int barY = int(std::floor(child->Y - gap * 0.15 + 0.5));
        const int bracketY = int(std::floor(parent->Y + s * painter.malePicture.Height() + gap * marriage + 0.5));
        const auto horizontalAt = [&painter](int y) {
            return std::count_if(painter.drawnLines.begin(), painter.drawnLines.end(),
                                 [y](const TPoints& l) { return l.y1 == y && l.y2 == y && l.x1 != l.x2; });
        };
        EXPECT_EQ(horizontalAt(barY), 1);
        EXPECT_EQ(horizontalAt(bracketY), 1);
    }
}

TEST_F(FramePainterTest, RepeatedPersonsGetOneNumber)
{
    TZqArray grid;
    TRahmenData* a = Put(grid, 1, m_father);
    TRahmenData* b = Put(grid, 1, m_mother);
    TRahmenData* again = Put(grid, 1, m_father);
    a->Place(0);
    b->Place(200);
    again->Place(400);
    TFramePainter painter(m_opt);
    painter.LoadDesign(m_design);
    TChartPaintRequest request;
    request.dpi = 100;
    const auto page = PaintChart(grid, painter, request);
    ASSERT_EQ(painter.duplicatePersons.size(), 1);
    EXPECT_EQ(painter.duplicatePersons[0], m_father);
    // two badges with the number 1
    EXPECT_EQ(page->Texts().count(QStringLiteral("1")), 2);
}

// The colour bar stands in its own text slot; the marriage date and place
// take none (they go between partners), so 172, 109, 110, 202 draw the bar
// where 172, 202 do; a person without a colour mark gets no bar.
TEST_F(FramePainterTest, TheColourBarTakesItsSlotAndTheMarriageItemsNone)
{
    const auto bars = [this](const std::vector<int>& codes) {
        m_opt.DataItemChecked.fill(false);
        for (int code : codes) {
            for (int i = 0; i < kDataItemCount; ++i)
                if (DataItems()[i].code == code)
                    m_opt.DataItemChecked[i] = true;
        }
        m_father->Color = 0x00C000;
        m_mother->Color = -1;
        TZqArray grid;
        Put(grid, 1, m_father)->Place(0);
        Put(grid, 1, m_mother)->Place(300);
        TFramePainter painter(m_opt);
        painter.LoadDesign(m_design);
        TChartPaintRequest request;
        request.dpi = 100;
        const auto page = PaintChart(grid, painter, request);
        QList<QRectF> found;
        for (const TPageItem& item : page->Items)
            if (item.kind == TPageItem::Rectangle && item.brush.style() != Qt::NoBrush
                && item.brush.color() == ColorFromValue(0x00C000))
                found << item.rect;
        return found;
    };
    const QList<QRectF> withMarriage = bars({172, 109, 110, 202});
    ASSERT_EQ(withMarriage.size(), 1);  // the father's; the mother has no mark
    EXPECT_LT(withMarriage[0].right(), 300);
    EXPECT_EQ(withMarriage, bars({172, 202}));
    EXPECT_NE(withMarriage, bars({172, 113, 114, 202}));  // four slots: a lower bar
}

}  // namespace
}  // namespace wzk::test
