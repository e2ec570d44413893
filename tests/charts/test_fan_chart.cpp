// The fan chart: its polar geometry against values worked out here from the
// rules (ring units, fitting, segment angles and radii for eight
// generations), the segment texts, the font fitting, the poster with its
// outputs and the page-based form with its page list.

#include "ChartFixture.h"
#include "charts/ChartOptions.h"
#include "charts/FanChart.h"
#include "charts/FanGeometry.h"
#include "charts/ChartGenerators.h"
#include "core/Person.h"
#include "render/PagePrinter.h"
#include "render/RecordingDevice.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace wzk::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The rules, written out once more: ring widths, the spacing after a ring
// and the painting total with a spacing after every shown ring.
double WidthOfRing(int i) { return i <= 3 ? 0.5 : i == 7 ? 0.8 : 1.0; }

TEST(FanGeometry, RingUnitsAndSpacings)
{
    TFanChartOptions fan;
    fan.Generations = 8;
    struct Case {
        bool spacing, mini, thicker, colours, page;
        double total;
    };
    const double rings = 0.5 * 4 + 1 + 1 + 1 + 0.8;
    const Case cases[] = {
        {false, true, false, false, false, rings + 7 * 0.03},
        {false, true, true, false, false, rings + 7 * 0.048},
        {false, true, false, true, false, rings + 7 * 0.048},
        {true, false, false, false, false, rings + 7 * 0.15},
        {false, false, false, false, false, rings},
        {false, true, false, false, true, rings + 8 * 0.03},  // pages: a spacing after the last ring too
    };
    for (const Case& c : cases) {
        fan.Spacing = c.spacing;
        fan.MiniSpacing = c.mini;
        fan.ThickerEdge = c.thicker;
        fan.ColourCoding = c.colours;
        const TFanGeometry g(fan, true, c.page);
        EXPECT_NEAR(g.TotalRingUnits(), c.total, 1e-9);
    }
    EXPECT_EQ(FanRound(-1.7), -1);
    EXPECT_EQ(FanRound(2.5), 3);
    EXPECT_EQ(FanPolarPoint(100, 100, 10, 0), QPoint(90, 100));   // 0 degrees: left
    EXPECT_EQ(FanPolarPoint(100, 100, 10, 90), QPoint(100, 90));  // 90: up
}

// Every segment of an eight-generation fan (the root and 254 ancestors):
// its angles and radii as the rules give them.
TEST(FanGeometry, SegmentsOfEightGenerations)
{
    TFanChartOptions fan;
    fan.Generations = 8;
    fan.StartAngle = -10;
    fan.MiniSpacing = true;
    fan.Rounded = true;
    TFanGeometry g(fan, true, false);
    const int W = 5000, H = 3400, m = 236;
    g.Fit(W, H, m);
    // the fitting, step by step
    const double s = 0.03;
    double Tp = 0, inner[10], outer[10], sum = 0, a7 = 0, b7 = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 7)
            a7 = sum;
        inner[i] = sum;
        sum += WidthOfRing(i);
        outer[i] = sum;
        if (i < 8) {
            sum += s;
            Tp = sum;
        }
        if (i == 7)
            b7 = sum;
    }
    const int a = W - 2 * m;
    const int Rt = int(int(a / 2.0) + (a / 30) * 1.5);
    const int e = int(a / 2.0);
    const double u = e / g.TotalRingUnits();
    const int below = std::max(int(-e * std::sin(-10 * kPi / 180) + 0.5), int(0.5 * u));
    EXPECT_EQ(g.BelowCentreHeight(a), below);
    const int Hd = H - 2 * m;
    ASSERT_GE(Hd, Rt + below);  // the area is high enough: the width decides
    const int R = (W - 2 * m) / 2;
    EXPECT_EQ(g.Radius(), R);
    EXPECT_DOUBLE_EQ(g.CentreX(), m + (W - 2 * m) / 2.0);
    EXPECT_DOUBLE_EQ(g.CentreY(), m + (Hd - Rt - below) / 2.0 + Rt);
    const double pu = R / Tp;
    EXPECT_DOUBLE_EQ(g.PixelsPerUnit(), pu);
    const double r7 = R * a7 / b7;
    int segments = 0;
    for (int n = 0; n < 8; ++n) {
        const TFanRing ring = g.Ring(n);
        const int N = 1 << n;
        EXPECT_EQ(ring.segments, N);
        EXPECT_EQ(ring.rin, n == 0 ? 0 : int(pu * inner[n])) << n;
        EXPECT_EQ(ring.rout, int(pu * outer[n])) << n;
        EXPECT_DOUBLE_EQ(ring.span, 200.0);
        const double gap = (W - 2 * m) / 600.0;
        if (n > 0) {
            EXPECT_NEAR(ring.gIn, gap / (2 * kPi * ring.rin) * 360, 1e-9);
        }
        EXPECT_NEAR(ring.gOut, gap / (2 * kPi * ring.rout) * 360, 1e-9);
        const double corner = (kPi / 180) * (200.0 / std::max(N, 64)) * r7 / 4;
        EXPECT_NEAR(ring.corner, corner, 1e-9);
        for (int k = 0; k < N; ++k) {
            const double start = -10 + k * 200.0 / N;
            EXPECT_NEAR(ring.a0 + k * ring.g, start, 1e-9);
            if (n == 0)
                continue;
            // the outline starts at the outer edge's end, a corner inside
            const QPointF first = FanSegmentPath(ring, start).elementAt(0);
            const double angle = (start + ring.g - ring.gOut) * kPi / 180;
            const double r = ring.rout - corner;
            EXPECT_NEAR(first.x(), g.CentreX() - r * std::cos(angle), 1e-6);
            EXPECT_NEAR(first.y(), g.CentreY() - r * std::sin(angle), 1e-6);
        }
        segments += N;
    }
    EXPECT_EQ(segments, 255);
}

TEST(FanGeometry, LowAreasAndNarrowFans)
{
    TFanChartOptions fan;
    fan.Generations = 6;
    // too low: the height decides the radius
    TFanGeometry low(fan, true, false);
    low.Fit(4000, 1200, 0);
    const int need = low.HalfWidth(4000, true) + low.BelowCentreHeight(4000);
    EXPECT_EQ(low.Radius(), (low.HalfWidth(4000, false) * 1200) / need);
    EXPECT_EQ(low.ScaleLength(), 1200);
    // a 90-degree fan in a wide, low area is held by its chord
    fan.StartAngle = 45;
    TFanGeometry narrow(fan, false, false);
    narrow.Fit(1000, 5000, 0);
    const int c = FanRound(narrow.Radius() * std::cos(45 * kPi / 180));
    EXPECT_LE(2 * c, 1000 + 2);
    // the ring width of the format dialog uses the height it is given
    TFanGeometry mm(fan, false, false);
    EXPECT_GT(mm.RingWidthMm(2000, 800, 300), 0);
    EXPECT_LE(mm.RingWidthMm(2000, 400, 300), mm.RingWidthMm(2000, 800, 300));
    // the poster: twice the radius of the ring units, the margin around
    fan.StartAngle = -10;
    fan.Generations = 8;
    TFanGeometry poster(fan, true, false);
    const QSize size = poster.PosterSize(354, 236);
    EXPECT_EQ(size.width(), 2 * FanRound(354 * poster.TotalRingUnits()) + 2 * 236);
}

// The lines of a segment in the inner rings lie inside the ring, each no
// taller than the distance to the next: four lines (title and given names,
// surname, birth, death) no longer run into each other.
TEST(FanGeometry, InnerRingLinesStayApart)
{
    for (const bool lower : {false, true})
        for (int count = 1; count <= 4; ++count)
            for (const double band : {23.0, 60.0, 341.0}) {
                SCOPED_TRACE(testing::Message() << "lower " << lower << ", " << count << " lines, band " << band);
                const double rin = 500, rout = rin + band;
                const TFanArcLines lines = FanArcLines(rin, rout, count, lower);
                ASSERT_EQ(lines.Radii.size(), size_t(count));
                EXPECT_LE(lines.Height, FanRound(band / 3.4));
                EXPECT_GE(lines.Height, std::floor(band / 4.3));
                for (size_t i = 0; i < lines.Radii.size(); ++i) {
                    EXPECT_GE(lines.Radii[i] - lines.Height / 2, rin);
                    EXPECT_LE(lines.Radii[i] + lines.Height / 2, rout);
                    if (i > 0) {
                        EXPECT_GE(std::abs(lines.Radii[i] - lines.Radii[i - 1]), lines.Height);
                    }
                }
                // the first line outermost above the centre, innermost below it
                if (count > 1) {
                    EXPECT_EQ(lines.Radii[0] > lines.Radii[1], !lower);
                }
            }
}

class FanChartTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        root = Make("Root", 1, "Fan");
        father = Make("Father", 1, "Fan");
        mother = Make("Mother", 2, "Lee");
        grandfather = Make("Grandfather", 1, "Fan");
        SetParents(root, father, mother);
        SetParents(father, grandfather, nullptr);
        options.LoadFromOptions();
    }
    TPerson* root = nullptr;
    TPerson* father = nullptr;
    TPerson* mother = nullptr;
    TPerson* grandfather = nullptr;
    TChartOptions options;
};

TEST_F(FanChartTest, SegmentTexts)
{
    options.DataItemChecked.fill(false);
    auto check = [&](int code) {
        for (size_t i = 0; i < DataItems().size(); ++i)
            if (DataItems()[i].code == code)
                options.DataItemChecked[i] = true;
    };
    check(diGivenNames);
    check(diSurname);
    check(diBirthDate);
    check(diBirthPlace);
    QStringList lines;
    bool tooMany = false;
    options.UnbekanntesDatum = false;
    const int bold = BuildFanSegmentTexts(options, lines, father, 4, &tooMany);
    EXPECT_EQ(lines, (QStringList{"Father", "Fan", "*"}));  // the birth sign alone
    EXPECT_GE(bold, 2);
    EXPECT_FALSE(tooMany);
    options.UnbekanntesDatum = true;
    BuildFanSegmentTexts(options, lines, father, 4, &tooMany);
    EXPECT_EQ(lines.last(), QStringLiteral("* ..."));
    BuildFanSegmentTexts(options, lines, father, 2, &tooMany);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(tooMany);
    EXPECT_EQ(BuildFanSegmentTexts(options, lines, nullptr, 4, nullptr), 0);
    EXPECT_TRUE(lines.isEmpty());
}

// The segment lines of the fan's own rules: a place alone carries its
// event's sign (the birth sign also without a place, the death sign only
// with one, "..." for the place of a dead person asked for); the title goes
// before the given names, never onto the surname line; the bold lines are
// those up to the last name line, counted among the lines kept.
struct FanSegmentTextCase {
    const char* name;
    std::vector<int> items;
    bool unknownDots, churchEvents, title, surnameFirst;
    const char* person;  // "place": born and died with places; "church": christened and buried;
                         // "dead": born long ago, no places; "living": born lately; "nameless": no surname
    QStringList lines;
    int bold;
};

TEST_F(FanChartTest, SegmentTextsFollowTheFanRules)
{
    const FanSegmentTextCase cases[] = {
        {"birth place alone", {diBirthPlace}, false, false, false, false, "place", {"* Berlin"}, 0},
        {"birth place alone, none known", {diBirthPlace}, false, false, false, false, "dead", {"*"}, 0},
        {"christening place for the birth place", {diBirthPlace}, false, true, false, false, "church", {"~ Köln"}, 0},
        {"death place alone", {diDeathPlace}, false, false, false, false, "place", {"+ Paris"}, 0},
        {"death place alone, none known", {diDeathPlace}, false, false, false, false, "dead", {}, 0},
        {"death place asked for", {diDeathPlace}, true, false, false, false, "dead", {"+ ..."}, 0},
        {"no death place of the living", {diDeathPlace}, true, false, false, false, "living", {}, 0},
        {"burial place for the death place", {diDeathPlace}, false, true, false, false, "church", {"[] Bonn"}, 0},
        {"title before the given names", {diGivenNames, diSurname}, false, false, true, true, "place",
         {"Dr. Hans", "Vogt"}, 2},
        {"surname line without title", {diSurname}, false, false, true, false, "place", {"Vogt"}, 1},
        {"bold up to the last name line", {diGivenNames, diSurname, diBirthDate}, false, false, false, false, "place",
         {"Hans", "Vogt", "* 1900"}, 2},
        {"an empty surname makes no date bold", {diGivenNames, diSurname, diBirthDate}, false, false, false, false,
         "nameless", {"Hans", "* 1900"}, 1},
    };
    TOptions& o = Options();
    o.geboren = QStringLiteral("*");
    o.getauft = QStringLiteral("~");
    o.gestorben = QStringLiteral("+");
    o.begraben = QStringLiteral("[]");
    o.NumInOutputs = false;
    for (const FanSegmentTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kind = QString::fromLatin1(c.person);
        TPerson* p = Make("Hans", 1, kind == u"nameless" ? "" : "Vogt");
        p->AddChildByPath(u"NAME.NPFX", QStringLiteral("Dr."));
        if (kind == u"place" || kind == u"nameless") {
            p->SetBirthDate(QStringLiteral("1900"));
            p->SetBirthPlace(QStringLiteral("Berlin"));
            p->SetDeathDate(QStringLiteral("1970"));
            p->SetDeathPlace(QStringLiteral("Paris"));
        } else if (kind == u"church") {
            p->SetChristeningDate(QStringLiteral("1801"));
            p->SetChristeningPlace(QStringLiteral("Köln"));
            p->SetBurialDate(QStringLiteral("1870"));
            p->SetBurialPlace(QStringLiteral("Bonn"));
        } else if (kind == u"dead") {
            p->SetBirthDate(QStringLiteral("1750"));
        } else {
            p->SetBirthDate(QStringLiteral("2010"));
        }
        options.DataItemChecked.fill(false);
        for (int code : c.items)
            for (size_t i = 0; i < DataItems().size(); ++i)
                if (DataItems()[i].code == code)
                    options.DataItemChecked[i] = true;
        options.UnbekanntesDatum = c.unknownDots;
        options.AlternativKirchdatum = c.churchEvents;
        options.TitelInklusive = c.title;
        options.GeburtsnameZuerst = c.surnameFirst;
        options.NurErsterVorname = false;
        QStringList lines;
        const int bold = BuildFanSegmentTexts(options, lines, p, 4, nullptr);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(bold, c.bold);
    }
}

TEST_F(FanChartTest, FontsFitTheirSegments)
{
    TRecordedPage page(QSize(2000, 2000), 300, 300);
    TRecordingDevice device(page);
    QPainter painter(&device);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans")));
    for (const double width : {40.0, 200.0, 900.0}) {
        const int size = FitFanFontSize(painter, QStringLiteral("Elizabeth Windsor"), true, width, 0);
        QFont f = painter.font();
        f.setBold(true);
        f.setPointSize(size);
        if (size > 3) {
            EXPECT_LE(QFontMetricsF(f, &device).horizontalAdvance(QStringLiteral("Elizabeth Windsor")), width * 1.05)
                << width;
        }
    }
    EXPECT_EQ(FitFanFontSize(painter, QStringLiteral("Elizabeth Windsor"), false, 1, 0), 3);  // never below 3
}

TEST_F(FanChartTest, PosterCountsAndOutputs)
{
    options.Fan.Generations = 4;
    TOptions& o = Options();
    o.Footer = o.FooterPersons = o.FooterGenerations = true;
    o.FooterDate = o.FooterTime = o.FooterAuthor = o.FooterFile = o.FooterProgram = false;
    TFanChartRun run;
    run.Root = root;
    ASSERT_TRUE(CreateFanChart(run, options));
    ASSERT_TRUE(run.Page);
    EXPECT_EQ(run.Page->SizePx, run.PosterSize);
    EXPECT_EQ(run.Persons, 4);
    // the empty segments are drawn and counted: every segment of four rings
    EXPECT_EQ(run.Frames, 15);
    EXPECT_EQ(run.Generations, 3);
    // the footer names the four rings, also where the fourth shows nobody
    EXPECT_TRUE(run.Page->Texts().contains(TranslateKeyCount(QStringLiteral("xPersonen"), 4) + QStringLiteral(" [15 ")
                                           + TranslateKey(QStringLiteral("Frames")) + QStringLiteral("] / ")
                                           + TranslateKeyInt(QStringLiteral("XGenerationen"), 4)))
        << run.Page->Texts().join(u'|').toStdString();
    {
        TFanChartRun without;
        without.Root = root;
        TChartOptions noEmpty = options;
        noEmpty.Fan.NoEmpty = true;
        ASSERT_TRUE(CreateFanChart(without, noEmpty));
        EXPECT_EQ(without.Frames, 4);  // only the persons drawn
    }
    // arc texts are written character by character
    EXPECT_TRUE(run.Page->Texts().join(QString()).contains(QStringLiteral("Grandfather")));
    EXPECT_EQ(root->WorkNumber, 0);  // the counters are the chart's
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("fan.svg"));
    ASSERT_TRUE(SaveChartFile(*run.Page, svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int texts = 0, paths = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            texts += xml.name() == u"text";
            paths += xml.name() == u"path";
        }
    EXPECT_FALSE(xml.hasError());
    EXPECT_GT(texts, 0);
    EXPECT_GE(paths, 3);
    const QString pdf = dir.filePath(QStringLiteral("fan.pdf"));
    ASSERT_TRUE(SaveChartFile(*run.Page, pdf));
    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(5).startsWith("%PDF"));
}

// The brackets between parents in the wide spacing (the parents here
// are not married either): the grandfather's partner is unknown, so his
// bracket carries the unmarried sign while empty segments are drawn, and
// is left out with them.
TEST_F(FanChartTest, AFatherWithoutAKnownPartnerGetsTheUnmarriedBracketOnlyWithEmptySegments)
{
    Options().unverheiratet = QStringLiteral("#u#");
    options.Fan.Generations = 3;
    options.Fan.Spacing = true;
    const struct {
        bool noEmpty;
        qsizetype brackets;  // the parents' and, with empty segments, the grandfather's
    } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noEmpty);
        options.Fan.NoEmpty = c.noEmpty;
        TFanChartRun run;
        run.Root = root;
        ASSERT_TRUE(CreateFanChart(run, options));
        const QString texts = run.Page->Texts().join(QString());
        EXPECT_EQ(texts.count(QStringLiteral("#u#")), c.brackets) << texts.toStdString();
    }
}

// Persons of unknown sex: the root's disc takes the female colours, an
// ancestor's segment the male ground with the female border.
TEST_F(FanChartTest, UnknownSexTakesTheFemaleDiscAndTheMixedSegment)
{
    TPerson* child = Make("Child", 0, "Fan");
    TPerson* parent = Make("Parent", 0, "Fan");
    SetParents(child, parent, nullptr);
    options.Fan.Generations = 2;
    options.Fan.NoEmpty = true;
    options.Fan.Spacing = false;
    options.Fan.MaleColour1 = 0x111111;
    options.Fan.MaleColour2 = 0x222222;
    options.Fan.FemaleColour1 = 0x333333;
    options.Fan.FemaleColour2 = 0x444444;
    TFanChartRun run;
    run.Root = child;
    ASSERT_TRUE(CreateFanChart(run, options));
    QList<std::pair<QColor, QColor>> discs, segments;  // ground, border
    for (const TPageItem& item : run.Page->Items) {
        if (item.brush.style() == Qt::NoBrush)
            continue;
        if (item.kind == TPageItem::Ellipse)
            discs << std::pair{item.brush.color(), item.pen.color()};
        else if (item.kind == TPageItem::Path)
            segments << std::pair{item.brush.color(), item.pen.color()};
    }
    const std::pair<QColor, QColor> female{ColorFromValue(0x333333), ColorFromValue(0x444444)};
    const std::pair<QColor, QColor> mixed{ColorFromValue(0x111111), ColorFromValue(0x444444)};
    using Colours = QList<std::pair<QColor, QColor>>;
    EXPECT_EQ(discs, Colours{female});
    EXPECT_EQ(segments, Colours{mixed});
}

// The rings below the centre: the partners of a full-disc root with their
// children, and a half disc with the partner in its lower half.
TEST_F(FanChartTest, PartnersAndChildrenBelowTheCentre)
{
    TPerson* wife = Make("Wife", 2, "Ray");
    TPerson* second = Make("Second", 2, "Kay");
    TPerson* c1 = Make("Ann", 2, "Fan");
    TPerson* c2 = Make("Bob", 1, "Fan");
    SetParents(c1, root, wife);
    SetParents(c2, root, wife);
    AllData->SetParents(root, second, nullptr);  // a childless second family
    options.Fan.Generations = 3;
    options.Fan.Partner = options.Fan.Children = true;
    options.Fan.Spacing = true;
    EXPECT_EQ(CountChildSlots(root), 3);
    EXPECT_EQ(GetChildAtSlot(root, 0), c1);
    EXPECT_EQ(GetChildAtSlot(root, 2), nullptr);  // the childless family's slot
    TFanChartRun full;
    full.Root = root;
    ASSERT_TRUE(CreateFanChart(full, options));
    // the seven segments of three rings, two partners, two children
    EXPECT_EQ(full.Frames, 11);
    EXPECT_EQ(full.Generations, 4);  // the children's ring counts
    options.Fan.Half = true;
    TFanChartRun half;
    half.Root = root;
    ASSERT_TRUE(CreateFanChart(half, options));
    // the rings, the partner in the lower half, the children shared with her
    EXPECT_EQ(half.Frames, 8 + 2);
    for (const auto& [run, name] : {std::pair{&full, "fan-full-partners"}, std::pair{&half, "fan-half-partner"}}) {
        const QString dir = qEnvironmentVariable("WZK_SCREENSHOT_DIR");
        if (dir.isEmpty())
            continue;
        QImage image(run->Page->SizePx / 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawRecordedPage(painter, *run->Page, QPointF(0, 0), 0.25, 0.25);
        painter.end();
        image.save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

// The call name stays marked in the lines, for the text primitives to
// underline it.
TEST_F(FanChartTest, CallNamesAreMarkedForTheUnderline)
{
    TPerson* anna = Make("Anna Maria Luise", 2, "Berg");
    anna->AddChildByPath(u"NAME._RUFNAME", QStringLiteral("Maria"));
    SetParents(anna, root, mother);
    options.NurErsterVorname = false;
    QStringList lines;
    BuildFanSegmentTexts(options, lines, anna, 4, nullptr);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains(QStringLiteral("_Maria_"))) << lines.first().toStdString();
    options.Fan.Generations = 3;
    TFanChartRun run;
    run.Root = anna;
    ASSERT_TRUE(CreateFanChart(run, options));
    // the marks are not written
    EXPECT_FALSE(run.Page->Texts().join(QString()).contains(u'_'));
    const QString dir = qEnvironmentVariable("WZK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QImage image(run.Page->SizePx / 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        DrawRecordedPage(painter, *run.Page, QPointF(0, 0), 1 / 3.0, 1 / 3.0);
        painter.end();
        image.save(dir + QStringLiteral("/fan-call-names.png"));
    }
}

// A name of thousands of letters stays in its segment: cut with an
// ellipsis at the smallest size, along the arc of an inner ring (where it
// was dropped without a word), along the radius of an outer ring (where it
// ran across the chart) and in the root's disc.
TEST_F(FanChartTest, AVeryLongNameIsCutToItsSegment)
{
    const QString given = QString(3000, u'q');
    const QString surname = QString(16000, u'z');
    options.Fan.Generations = 5;
    // the father in ring 1, a great-great-grandfather in ring 4, the root
    TPerson* g3 = Make("Urgrossvater", 1, "Fan");
    TPerson* g4 = Make(given, 1, surname);
    SetParents(grandfather, g3, nullptr);
    SetParents(g3, g4, nullptr);
    for (TPerson* p : {father, root}) {
        p->SetGivenNames(given);
        p->SetSurname(surname);
    }
    TFanChartRun run;
    run.Root = root;
    ASSERT_TRUE(CreateFanChart(run, options));
    TRecordingDevice device(*run.Page);
    TFanGeometry geometry(options.Fan, Options().TafelUeberschrift, false);
    geometry.Fit(run.PosterSize.width(), run.PosterSize.height(), FanRound(run.Dpi * Options().MindestRandAbstand / 25.4));
    const TFanRing ring1 = geometry.Ring(1), ring4 = geometry.Ring(4);
    int arcLetters = 0, cutLines = 0;
    for (const TPageItem& item : run.Page->Items) {
        if (item.kind != TPageItem::Text)
            continue;
        const double width = QFontMetricsF(item.font, &device).horizontalAdvance(item.text);
        // the long names' lines are cut
        if (item.text.size() > 1 && (item.text.contains(u'q') || item.text.contains(u'z'))) {
            EXPECT_LT(item.text.size(), 400) << item.text.left(40).toStdString();
            EXPECT_TRUE(item.text.endsWith(QStringLiteral("..."))) << item.text.left(40).toStdString();
            ++cutLines;
            // a radial line keeps within its ring
            const double r = std::hypot(item.p1.x() - geometry.CentreX(), item.p1.y() - geometry.CentreY());
            if (r >= ring4.rin - 2 && r <= ring4.rout + 2) {
                EXPECT_LE(width, ring4.rout - ring4.rin);
            }
        }
        // the father's letters along ring 1's arc
        if (item.text == u"q") {
            const double r = std::hypot(item.p1.x() - geometry.CentreX(), item.p1.y() - geometry.CentreY());
            if (r > ring1.rin && r < ring1.rout)
                ++arcLetters;
        }
    }
    EXPECT_GT(arcLetters, 1);  // written, not dropped
    EXPECT_GE(cutLines, 2);    // the root's lines and the radial lines
}

// Page mode: each outer-ring ancestor with parents heads a later page, in
// ring order, and its segment names that page; a person met again on
// another page heads a page of its own there, while a loop in the data
// refers back to the page that led to it and ends.
TEST_F(FanChartTest, PagesForEachMeetingUntilALoopRefersBack)
{
    struct Case {
        const char* name;
        std::function<void()> data;
        QStringList starts;
        QList<QStringList> references;  // per page
    };
    const Case cases[] = {
        {"loop",
         [this] {
             TPerson* loop = Make("Loop", 1);
             SetParents(grandfather, loop, nullptr);
             SetParents(loop, grandfather, nullptr);  // each the other's father
         },
         {"Root", "Father", "Grandfather", "Loop"},
         {{"2"}, {"3"}, {"4"}, {"3"}}},
        {"met twice",
         [this] {
             SetParents(mother, grandfather, nullptr);  // the parents are half-siblings
             SetParents(grandfather, Make("Elder", 1), nullptr);
         },
         {"Root", "Father", "Mother", "Grandfather", "Grandfather"},
         {{"2", "3"}, {"4"}, {"5"}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {  // fresh data for each case
            TearDown();
            SetUp();
        }
        options.Fan.Generations = 2;
        c.data();
        TPagePrinter printer;
        TFanChartRun run;
        run.Root = root;
        ASSERT_TRUE(CreateFanChartPages(run, options, printer));
        QStringList starts;
        for (TPerson* x : run.PageStarts)
            starts << x->GetGivenNames();
        EXPECT_EQ(starts, c.starts);
        ASSERT_EQ(printer.PageCount(), unsigned(c.starts.size()));
        const QRegularExpression reference(QStringLiteral("- (\\d+) -"));
        for (unsigned i = 1; i <= printer.PageCount(); ++i) {
            QStringList found;
            for (const auto& m : reference.globalMatch(printer.GetPages(i).Texts().join(QString())))
                found << m.captured(1);
            EXPECT_EQ(found, c.references[qsizetype(i) - 1]) << i;
        }
        EXPECT_FALSE(run.PageCapReached);
    }
}

}  // namespace
}  // namespace wzk::test
