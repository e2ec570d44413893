// The poster chart generators end to end: golden grids of royal92.ged
// (pedigree collapse) for the ancestor, hourglass, descendant and kinship
// charts, the frame limits with generated data, a loop in the data, and
// the outputs (SVG parses, the PDF names the proband, a picture has the
// size asked and a huge one is refused before it is made).

#include "../core/CoreFixture.h"
#include "ChartFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "charts/AncestorPages.h"
#include "charts/ChartCollectors.h"
#include "charts/ChartGenerators.h"
#include "charts/ChartOptions.h"
#include "charts/ChartPicture.h"
#include "charts/FanChart.h"
#include "charts/FrameDesigns.h"
#include "core/CoreGlobals.h"
#include "core/AllData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "render/PagePrinter.h"
#include "render/RecordingDevice.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMap>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

class ChartGeneratorTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ResetOptionsToDefaults();
        m_language = std::make_unique<ShippedLanguage>(QStringLiteral("English"));
        SetUiLangID(1033);
        ChartOptions().LoadFromOptions();
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("TafelVeryBigContinue"), IDYES);
    }
    void TearDown() override
    {
        ClearAllData();
        m_language.reset();
        CoreTest::TearDown();
    }
    static bool OpenRoyal()
    {
        ClearAllData();
        TestUi().answersByKey.insert(QStringLiteral("GedcomFileWithoutVersion"), IDYES);
        return ImportGedcomFile(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged"), gimOpen, true);
    }
    static TPerson* ByXref(const char* xref)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            if (p->GetXrefId() == QString::fromLatin1(xref))
                return p;
        return nullptr;
    }
    static bool Run(TChartRun& run)
    {
        run.KeepGridText = true;
        run.Notify = false;
        // the design the driver uses, so that its output is the golden file
        return CreateChart(run, ChartOptions(), FindFrameDesign(ChartOptions().FrameDesign, 1033));
    }
    // The golden file's text (written by "wzk-out chart KIND --person XREF
    // [--generations N] royal92.ged NAME.txt"); with WZK_WRITE_GOLDEN set it
    // is written first.
    static QString Golden(const QString& name, const QString& actual)
    {
        const QString path = FixtureDir() + QStringLiteral("/charts/") + name;
        if (qEnvironmentVariableIsSet("WZK_WRITE_GOLDEN")) {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(actual.toUtf8());
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("missing golden file ") + path;
        return QString::fromUtf8(in.readAll());
    }
    std::unique_ptr<ShippedLanguage> m_language;
};

TEST_F(ChartGeneratorTest, GoldenGridsOfRoyal92)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* william = ByXref("@I115@");
    ASSERT_NE(william, nullptr);
    const struct {
        TChartKind kind;
        const char* person;
        int generations;  // 0: the defaults
        const char* golden;
    } cases[] = {
        {ckAncestor, "@I115@", 6, "royal92-ancestor-6.txt"},
        {ckHourglass, "@I52@", 4, "royal92-hourglass.txt"},
        {ckDescendant, "@I52@", 4, "royal92-descendant.txt"},
        {ckKinship, "@I115@", 0, "royal92-kinship.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ResetOptionsToDefaults();
        TOptions& o = Options();
        if (c.generations > 0) {
            o.ATNichtAlleGen = o.STNichtAlleGen = true;
            o.ATMaxAnzGen = o.STMaxAnzGen = c.generations;
        }
        TChartRun run;
        run.Kind = c.kind;
        run.Proband = ByXref(c.person);
        ASSERT_NE(run.Proband, nullptr);
        ASSERT_TRUE(Run(run));
        EXPECT_EQ(run.GridText, Golden(QString::fromLatin1(c.golden), run.GridText));
        EXPECT_GT(run.Frames, 1);
        EXPECT_LE(run.Persons, run.Frames);
        EXPECT_TRUE(run.Page && !run.Page->SizePx.isEmpty());
    }
}

TEST_F(ChartGeneratorTest, PedigreeCollapseOfRoyal92IsShownOnceExpanded)
{
    // Ten generations of William: ancestors met twice (in one generation or
    // in two) get a frame each time, but their own ancestors once.
    ASSERT_TRUE(OpenRoyal());
    TOptions& o = Options();
    o.ATNichtAlleGen = true;
    o.ATMaxAnzGen = 10;
    TChartRun run;
    run.Kind = ckAncestor;
    run.Proband = ByXref("@I115@");
    ASSERT_TRUE(Run(run));
    EXPECT_EQ(run.Generations, 10);
    EXPECT_LT(run.Persons, run.Frames);
    const QStringList lines = run.GridText.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("1 0 @I115@")));
    EXPECT_TRUE(run.GridText.contains(QStringLiteral("2 0 @I58@")));  // Charles left of Diana
    EXPECT_TRUE(run.GridText.contains(QStringLiteral("2 1 @I65@")));
    // in every row the frames stand left to right without overlapping
    int lastRow = 0, lastX = -1;
    for (const QString& line : lines) {
        const int row = line.section(u' ', 0, 0).toInt();
        const int x = line.section(u' ', 3, 3).mid(2).toInt();
        if (row == lastRow) {
            EXPECT_GT(x, lastX) << line.toStdString();
        }
        lastRow = row;
        lastX = x;
    }
}

// A proband with n children, shown in a descendant chart of one frame each.
class FrameLimitTest : public ChartTest {
protected:
    TPerson* Family(int children)
    {
        TPerson* father = Make(QStringLiteral("Father"), 1, QStringLiteral("Big"));
        TPerson* mother = Make(QStringLiteral("Mother"), 2, QStringLiteral("Big"));
        for (int i = 0; i < children; ++i)
            SetParents(Make(QStringLiteral("Child"), 1 + i % 2, QStringLiteral("Big")), father, mother);
        father->RebuildChildList();
        mother->RebuildChildList();
        TOptions& o = Options();
        o.STPartner = o.STProbandenGeschwister = o.STMehrNachkommen = o.STMehrVorfahren = false;
        o.ZuDruckendeNF = 2;
        return father;
    }
};

// One question about a large chart, with the count the chart is laid out
// with: the layout's (above 1,000 frames), here answered No.  A chart above
// the limit is refused while it grows and never asked about.
TEST_F(FrameLimitTest, BoundariesOfTheQuestionAndTheRefusal)
{
    ShippedLanguage english(QStringLiteral("English"));
    const struct {
        int children;
        bool accepted;
    } cases[] = {{2499, true}, {2500, true}, {7999, true}, {8000, false},
                 // a catch-all family: refused at once, not after collecting
                 {20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children + 1);
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("TafelVeryBigContinue"), IDNO);
        TestUi().answersByKey.insert(QStringLiteral("TafelVeryBigSaveNow"), IDCANCEL);
        TChartRun run;
        run.Kind = ckDescendant;
        run.Proband = Family(c.children);
        EXPECT_FALSE(CreateChart(run, ChartOptions(), TFrameDesign()));
        const QStringList keys = TestUi().Keys();
        EXPECT_EQ(keys.count(QStringLiteral("TafelTooBigStop")), c.accepted ? 0 : 1);
        EXPECT_EQ(keys.count(QStringLiteral("TafelVeryBigContinue")) + keys.count(QStringLiteral("TafelVeryBigSaveNow")),
                  c.accepted ? 1 : 0);
        EXPECT_EQ(keys.size(), 1) << keys.join(u' ').toStdString();
        EXPECT_EQ(run.Page, nullptr);  // refused or answered No: nothing drawn
        if (c.accepted) {
            const QString asked = TestUi().messages.last().text;
            // the count the chart is laid out with, grouped as counts are
            EXPECT_TRUE(asked.contains(QRegularExpression(QStringLiteral("\\(\\d,\\d{3}\\)")))) << asked.toStdString();
        }
    }
}

TEST_F(FrameLimitTest, AnAncestorLineCutByTheNestingLimitSaysSo)
{
    // 2,100 generations, each the only child of the next: the collector's
    // nesting ends first, and the user is told
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("TafelVeryBigContinue"), IDYES);
    std::vector<TPerson*> line{Make(QStringLiteral("Youngest"), 1, QStringLiteral("Long"))};
    for (int i = 1; i < 2100; ++i) {
        line.push_back(Make(QStringLiteral("Father"), 1, QStringLiteral("Long")));
        SetParents(line[size_t(i - 1)], line.back(), nullptr);
    }
    TChartRun run;
    run.Kind = ckAncestor;
    run.Proband = line.front();
    ASSERT_TRUE(CreateChart(run, ChartOptions(), TFrameDesign()));
    EXPECT_LT(run.Generations, 2100);
    EXPECT_EQ(TestUi().Keys().count(QStringLiteral("TafelDepthLimit")), 1);
    // a line within the limit says nothing
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("TafelVeryBigContinue"), IDYES);
    TChartRun shorter;
    shorter.Kind = ckAncestor;
    shorter.Proband = line[1500];
    ASSERT_TRUE(CreateChart(shorter, ChartOptions(), TFrameDesign()));
    EXPECT_EQ(shorter.Generations, 600);
    EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("TafelDepthLimit")));
}

TEST(ChartSizeCheck, StopsAboveTheLimitWithoutAsking)
{
    TestUi().Reset();
    TChartSizeCheck check;
    EXPECT_TRUE(check.Check(2501));
    EXPECT_TRUE(check.Check(8000));
    EXPECT_FALSE(check.Check(8001));
    EXPECT_FALSE(check.Check(10));  // nothing is checked once stopped
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("TafelTooBigStop")});
}

class LoopTest : public ChartTest {};

TEST_F(LoopTest, APersonWhoIsTheirOwnAncestorEnds)
{
    // a broken file: the grandson is also the grandfather's father
    TPerson* a = Make(QStringLiteral("A"), 1);
    TPerson* b = Make(QStringLiteral("B"), 1);
    TPerson* c = Make(QStringLiteral("C"), 1);
    SetParents(b, a, nullptr);
    SetParents(c, b, nullptr);
    SetParents(a, c, nullptr);
    TOptions& o = Options();
    o.ATGeschwister = o.ATMehrVorfahren = o.ATMehrNachkommen = true;
    for (TChartKind kind : {ckAncestor, ckHourglass, ckDescendant, ckKinship}) {
        SCOPED_TRACE(int(kind));
        TestUi().Reset();
        TChartRun run;
        run.Kind = kind;
        run.Proband = c;
        run.KeepGridText = true;
        ASSERT_TRUE(CreateChart(run, ChartOptions(), TFrameDesign()));
        EXPECT_LE(run.Frames, 12);
        // the ancestor chart stops at the father: he is his own
        // great-grandfather, so his frame stands but he is not expanded
        EXPECT_EQ(run.Persons, kind == ckAncestor ? 2 : 3);
    }
    // the page-based chart too
    TPagePrinter printer;
    TAncestorPagesRun pages;
    pages.Proband = c;
    pages.Printer = &printer;
    ASSERT_TRUE(CreateAncestorPages(pages, ChartOptions(), TFrameDesign()));
    EXPECT_GE(pages.Pages, 1);
}

TEST_F(LoopTest, TheHourglassPassesOfPartnersAndHalfSiblingsEndInALoop)
{
    // the loop above, with a wife W whose father is C and a half-brother H
    // of C who is his own grandfather's son
    TPerson* a = Make(QStringLiteral("A"), 1);
    TPerson* b = Make(QStringLiteral("B"), 1);
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    TPerson* w = Make(QStringLiteral("W"), 2);
    TPerson* h = Make(QStringLiteral("H"), 1);
    SetParents(b, a, nullptr);
    SetParents(c, b, m);
    SetParents(a, c, nullptr);
    SetParents(w, c, nullptr);
    SetParents(h, b, w);
    SetParents(Make(QStringLiteral("K"), 1), c, w);
    TOptions& o = Options();
    o.ATGeschwister = o.ATPartner = o.ATProbandPartnerVorfahren = o.ATStiefeltern = o.ATStiefgeschwister = true;
    o.STProbandenGeschwister = o.STPartner = o.ATMehrVorfahren = o.ATMehrNachkommen = true;
    o.ZuDruckendeNF = 2;
    TChartRun run;
    run.Kind = ckHourglass;
    run.Proband = c;
    ASSERT_TRUE(CreateChart(run, ChartOptions(), TFrameDesign()));
    EXPECT_LE(run.Frames, 40);
    EXPECT_EQ(run.Persons, 7);
}

class KinTest : public ChartTest {
protected:
    // The chart of the proband as names by grid row, each row left to right
    // joined by spaces (empty when the chart failed).
    static QMap<int, QString> ChartRows(TChartKind kind, TPerson* proband)
    {
        TestUi().Reset();
        TChartRun run;
        run.Kind = kind;
        run.Proband = proband;
        run.KeepGridText = true;
        QMap<int, QString> rows;
        if (!CreateChart(run, ChartOptions(), TFrameDesign()))
            return rows;
        for (const QString& line : run.GridText.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList p = line.split(u' ');
            QString& names = rows[p[0].toInt()];
            names += (names.isEmpty() ? QString() : QStringLiteral(" ")) + p.mid(4).join(u' ');
        }
        return rows;
    }
};

TEST_F(KinTest, StepFamiliesAndCousinsStandOutsideTheCouple)
{
    // The child C: the father F with a second wife W (their son H; W also
    // has a husband Y), the mother M with a second husband X (their son K),
    // and F's brother U with the wife V and the son Z.
    TPerson* gf = Make(QStringLiteral("Gf"), 1);
    TPerson* gm = Make(QStringLiteral("Gm"), 2);
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* u = Make(QStringLiteral("U"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    TPerson* w = Make(QStringLiteral("W"), 2);
    TPerson* y = Make(QStringLiteral("Y"), 1);
    TPerson* x = Make(QStringLiteral("X"), 1);
    TPerson* v = Make(QStringLiteral("V"), 2);
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* h = Make(QStringLiteral("H"), 1);
    TPerson* k = Make(QStringLiteral("K"), 1);
    TPerson* z = Make(QStringLiteral("Z"), 1);
    TPerson* yw = Make(QStringLiteral("Yw"), 1);
    SetParents(f, gf, gm);
    SetParents(u, gf, gm);
    SetParents(c, f, m);
    SetParents(h, f, w);
    SetParents(yw, y, w);
    SetParents(k, x, m);
    SetParents(z, u, v);
    TOptions& o = Options();
    o.ATGeschwister = o.ATGeschwisterPartner = o.ATGeschwisterKinder = true;
    const struct {
        bool steps;
        const char* row1;
        const char* row2;
    } cases[] = {
        {false, "Z C", "V U F M"},
        {true, "Z H C K", "V U Y W F M X"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.steps);
        o.ATStiefeltern = o.ATStiefgeschwister = o.ATPartnerPartner = t.steps;
        const QMap<int, QString> rows = ChartRows(ckAncestor, c);
        EXPECT_EQ(rows.value(1), QString::fromLatin1(t.row1));
        EXPECT_EQ(rows.value(2), QString::fromLatin1(t.row2));
        EXPECT_EQ(rows.value(3), QStringLiteral("Gf Gm"));
    }
}

TEST_F(KinTest, TheProbandsPartnerBringsHerParentsAndSiblings)
{
    // R married W; W's parents Wf and Wm have the children A, W and B; R's
    // parents Rf and Rm have R and Y.
    TPerson* r = Make(QStringLiteral("R"), 1);
    TPerson* w = Make(QStringLiteral("W"), 2);
    TPerson* wf = Make(QStringLiteral("Wf"), 1);
    TPerson* wm = Make(QStringLiteral("Wm"), 2);
    TPerson* a = Make(QStringLiteral("A"), 1);
    TPerson* b = Make(QStringLiteral("B"), 2);
    TPerson* k = Make(QStringLiteral("K"), 1);
    TPerson* rf = Make(QStringLiteral("Rf"), 1);
    TPerson* rm = Make(QStringLiteral("Rm"), 2);
    TPerson* y = Make(QStringLiteral("Y"), 1);
    SetParents(a, wf, wm);
    SetParents(w, wf, wm);
    SetParents(b, wf, wm);
    SetParents(k, r, w);
    SetParents(r, rf, rm);
    SetParents(y, rf, rm);
    TOptions& o = Options();
    o.ATPartner = true;
    const struct {
        TChartKind kind;
        bool partnersAncestors, siblings;
        const char* probandRow;
        const char* parentsRow;
    } cases[] = {
        // W's siblings come with her parents, beside her
        {ckAncestor, false, false, "R W", "Rf Rm"},
        {ckAncestor, true, false, "R W A B", "Rf Rm Wf Wm"},
        {ckHourglass, true, false, "R W A B", "Rf Rm Wf Wm"},
        // W, placed with her husband on the descendant side, stands
        // between the brothers R and Y: she moves to R's place, so that her
        // parents and siblings can come
        {ckHourglass, true, true, "A B W R Y", "Wf Wm Rf Rm"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.probandRow);
        o.ATProbandPartnerVorfahren = t.partnersAncestors;
        o.ATGeschwister = o.STProbandenGeschwister = o.STPartner = t.siblings;
        const QMap<int, QString> rows = ChartRows(t.kind, r);
        const int p = t.kind == ckHourglass ? 2 : 1;  // K above R in the hourglass
        EXPECT_EQ(rows.value(p), QString::fromLatin1(t.probandRow));
        EXPECT_EQ(rows.value(p + 1), QString::fromLatin1(t.parentsRow));
    }
}

TEST_F(KinTest, SiblingsMakeRoomForThePartnersParentsOnlyWhenThereAreSome)
{
    // R and his younger brother Y; R's wife W, with or without a father.
    const struct {
        bool wifeHasFather;
        const char* probandRow;
    } cases[] = {
        {true, "Y R W"},   // Y goes in at R's place, away from W's side
        {false, "R W Y"},  // appended
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.probandRow);
        TPerson* r = Make(QStringLiteral("R"), 1);
        TPerson* y = Make(QStringLiteral("Y"), 1);
        TPerson* w = Make(QStringLiteral("W"), 2);
        TPerson* rf = Make(QStringLiteral("Rf"), 1);
        SetParents(r, rf, nullptr);
        SetParents(y, rf, nullptr);
        SetParents(Make(QStringLiteral("K"), 1), r, w);
        if (t.wifeHasFather)
            SetParents(w, Make(QStringLiteral("Wf"), 1), nullptr);
        TOptions& o = Options();
        o.ATPartner = o.ATProbandPartnerVorfahren = o.ATGeschwister = true;
        EXPECT_EQ(ChartRows(ckAncestor, r).value(1), QString::fromLatin1(t.probandRow));
    }
}

TEST_F(KinTest, HalfSiblingsBringTheirDescendantsIntoTheHourglass)
{
    // C's father F has the son H with a second wife V; H and his wife Hw
    // have the son G, and G the daughter J.  C's full sister S has the son T.
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    TPerson* v = Make(QStringLiteral("V"), 2);
    TPerson* c = Make(QStringLiteral("C"), 1);
    TPerson* s = Make(QStringLiteral("S"), 2);
    TPerson* h = Make(QStringLiteral("H"), 1);
    TPerson* hw = Make(QStringLiteral("Hw"), 2);
    TPerson* g = Make(QStringLiteral("G"), 1);
    TPerson* j = Make(QStringLiteral("J"), 2);
    TPerson* t = Make(QStringLiteral("T"), 1);
    SetParents(c, f, m);
    SetParents(s, f, m);
    SetParents(h, f, v);
    SetParents(g, h, hw);
    SetParents(j, g, nullptr);
    SetParents(t, nullptr, s);
    TOptions& o = Options();
    o.STProbandenGeschwister = o.ATStiefeltern = o.ATStiefgeschwister = true;
    const struct {
        bool partners;
        int generations;  // 0: all
        const char* rows;  // youngest first, "|" between rows
    } cases[] = {
        // H's son G and grandson J: without partners too (H's frame counts
        // as his first), and as deep as the proband's own descendants go
        {false, 0, "J|G T|H C S|V F M"},
        {true, 0, "J|G T|H Hw C S|V F M"},
        {false, 2, "G T|H C S|V F M"},
        {false, 1, "H C S|V F M"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.rows);
        o.STPartner = t.partners;
        o.STNichtAlleGen = t.generations > 0;
        o.STMaxAnzGen = t.generations;
        EXPECT_EQ(QStringList(ChartRows(ckHourglass, c).values()).join(u'|'), QString::fromLatin1(t.rows));
    }
}

TEST_F(KinTest, PictureFramesWithoutAnyPictureAsk)
{
    TPerson* c = Make(QStringLiteral("C"), 1);
    SetParents(c, Make(QStringLiteral("F"), 1), Make(QStringLiteral("M"), 2));
    const struct {
        bool pictures, placeholders;
        int answer;
        bool asked, picturesAfter;
    } cases[] = {
        {true, false, IDYES, true, true},
        {true, false, IDNO, true, false},
        {true, true, IDNO, false, true},  // the placeholders fill the room
        {false, false, IDNO, false, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.pictures << t.placeholders << t.answer);
        TOptions& o = Options();
        o.RahmenMitBilder = t.pictures;
        o.UseDefaultPic = t.placeholders;
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("NoPicturesFound"), t.answer);
        TChartRun run;
        run.Kind = ckAncestor;
        run.Proband = c;
        ASSERT_TRUE(CreateChart(run, ChartOptions(), TFrameDesign()));
        EXPECT_EQ(TestUi().Keys().count(QStringLiteral("NoPicturesFound")), t.asked ? 1 : 0);
        EXPECT_EQ(o.RahmenMitBilder, t.picturesAfter);
    }
}

TEST_F(LoopTest, OccurrencesAreCountedOnceEach)
{
    TPerson* a = Make(QStringLiteral("A"), 1);
    TPerson* b = Make(QStringLiteral("B"), 1);
    SetParents(b, a, nullptr);
    SetParents(a, b, nullptr);
    ResetPersonWorkFields();
    CountAncestorOccurrences(b, -1);
    EXPECT_EQ(b->Index, 2);
    EXPECT_EQ(a->Index, 1);
}

class ChartOutputTest : public ChartGeneratorTest {
protected:
    QTemporaryDir m_dir;
};

TEST_F(ChartOutputTest, EveryKindWritesSvgPdfAndPictures)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* william = ByXref("@I115@");
    const bool havePdfToText = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    for (TChartKind kind : {ckAncestor, ckHourglass, ckDescendant, ckKinship}) {
        SCOPED_TRACE(int(kind));
        ResetOptionsToDefaults();
        Options().ATNichtAlleGen = Options().STNichtAlleGen = true;
        Options().ATMaxAnzGen = Options().STMaxAnzGen = 3;
        TChartRun run;
        run.Kind = kind;
        run.Proband = kind == ckKinship ? william : ByXref("@I52@");
        ASSERT_TRUE(Run(run));
        const QString svg = m_dir.filePath(QStringLiteral("c%1.svg").arg(kind));
        ASSERT_TRUE(SaveChartFile(*run.Page, svg));
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString root;
        int texts = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (root.isEmpty())
                    root = xml.name().toString();
                if (xml.name() == u"text")
                    ++texts;
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(root, QStringLiteral("svg"));
        EXPECT_GT(texts, 0);
        const QString pdf = m_dir.filePath(QStringLiteral("c%1.pdf").arg(kind));
        ASSERT_TRUE(SaveChartFile(*run.Page, pdf));
        if (havePdfToText) {
            QProcess p;
            // "-raw" keeps the text in drawing order: the layout analysis of a
            // poster of thousands of frames takes minutes and proves nothing here.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
            ASSERT_TRUE(p.waitForFinished(60000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
            EXPECT_TRUE(text.contains(run.Proband->GetGivenNames().section(u' ', 0, 0))) << text.left(300).toStdString();
        }
        const QString png = m_dir.filePath(QStringLiteral("c%1.png").arg(kind));
        ASSERT_TRUE(SaveChartFile(*run.Page, png, QSize(640, 480)));
        EXPECT_EQ(QImage(png).size(), QSize(640, 480));
        const QString jpg = m_dir.filePath(QStringLiteral("c%1.jpg").arg(kind));
        ASSERT_TRUE(SaveChartFile(*run.Page, jpg, QSize(300, 200)));
        EXPECT_EQ(QImage(jpg).size(), QSize(300, 200));
    }
}

TEST_F(ChartOutputTest, FooterLineAndBackgroundPictureOfPosters)
{
    TOptions& o = Options();
    o.Footer = false;
    EXPECT_EQ(ChartStatisticsText(3, 2, 4), QString());
    o.Footer = true;
    o.FooterDate = o.FooterTime = o.FooterAuthor = o.FooterFile = o.FooterProgram = false;
    const struct {
        bool persons, generations;
        int p, g, f;
        const char* text;
    } cases[] = {
        {true, false, 1, 1, 1, "1 person"},
        {true, false, 3, 2, 3, "3 persons"},
        {true, true, 3, 2, 4, "3 persons [4 frames] / 2 generations"},
        {false, true, 3, 5, 3, "5 generations"},
    };
    for (const auto& c : cases) {
        o.FooterPersons = c.persons;
        o.FooterGenerations = c.generations;
        EXPECT_EQ(ChartStatisticsText(c.p, c.g, c.f), QString::fromLatin1(c.text));
    }
    o.FooterFile = true;
    o.LastFileName = m_dir.filePath(QStringLiteral("family.wzk"));
    EXPECT_EQ(ChartStatisticsText(3, 5, 3), QStringLiteral("5 generations / family.wzk"));

    // A poster with the footer is taller by its line, which it shows; the
    // background picture fills the whole poster or only the chart's part.
    ASSERT_TRUE(OpenRoyal());
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = m_dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(picture));
    auto poster = [&](bool footer, bool behind) {
        ResetOptionsToDefaults();
        o.ATNichtAlleGen = true;
        o.ATMaxAnzGen = 2;
        o.Footer = o.FooterPersons = footer;
        o.FooterDate = false;
        o.UseBackgroundPicture = true;
        o.BackgroundPictureName = picture;
        o.BackgroundPictureBehindChart = behind;
        TChartRun run;
        run.Kind = ckAncestor;
        run.Proband = ByXref("@I115@");
        EXPECT_TRUE(Run(run));
        return run.Page;
    };
    const auto plain = poster(false, false);
    const auto withFooter = poster(true, true);
    ASSERT_TRUE(plain && withFooter);
    EXPECT_GT(withFooter->SizePx.height(), plain->SizePx.height());
    const QString svg = m_dir.filePath(QStringLiteral("footer.svg"));
    ASSERT_TRUE(SaveChartFile(*withFooter, svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("3 persons"));
    auto corner = [&](const TRecordedPage& page) {
        const QString png = m_dir.filePath(QStringLiteral("corner.png"));
        EXPECT_TRUE(SaveChartFile(page, png, QSize(200, 100)));
        return QImage(png).pixelColor(1, 1);
    };
    EXPECT_EQ(corner(*plain), QColor(Qt::red));
    EXPECT_EQ(corner(*withFooter), QColor(Qt::white));  // the margin stays white

    // the fan chart: the same background and footer
    ResetOptionsToDefaults();
    o.UseBackgroundPicture = true;
    o.BackgroundPictureName = picture;
    o.Footer = o.FooterPersons = true;
    o.FooterDate = false;
    TFanChartRun fan;
    fan.Root = ByXref("@I115@");
    ASSERT_TRUE(CreateFanChart(fan, ChartOptions()));
    EXPECT_EQ(corner(*fan.Page), QColor(Qt::red));
    const QString fanSvg = m_dir.filePath(QStringLiteral("fan.svg"));
    ASSERT_TRUE(SaveChartFile(*fan.Page, fanSvg));
    QFile ff(fanSvg);
    ASSERT_TRUE(ff.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ff.readAll().contains(QStringLiteral("%1 persons").arg(fan.Persons).toUtf8()));
}

namespace {

// The value of a TIFF tag of the first directory (short values), -1 when
// missing.
int TiffTag(const QByteArray& tiff, int tag)
{
    if (tiff.size() < 8)
        return -1;
    const bool little = tiff.startsWith("II");
    auto u16 = [&](qsizetype at) {
        const uchar a = uchar(tiff[at]), b = uchar(tiff[at + 1]);
        return little ? a | b << 8 : a << 8 | b;
    };
    auto u32 = [&](qsizetype at) {
        return little ? quint32(u16(at)) | quint32(u16(at + 2)) << 16 : quint32(u16(at)) << 16 | quint32(u16(at + 2));
    };
    const quint32 ifd = u32(4);
    if (ifd + 2 > quint32(tiff.size()))
        return -1;
    for (int i = 0, n = u16(ifd); i < n; ++i) {
        const qsizetype entry = ifd + 2 + 12 * i;
        if (entry + 12 > tiff.size())
            break;
        if (u16(entry) == tag)
            return u16(entry + 8);
    }
    return -1;
}

// The first quantisation table of a JPEG file, sorted.
std::vector<int> JpegLuminanceTable(const QByteArray& jpeg)
{
    const qsizetype at = jpeg.indexOf("\xFF\xDB");
    std::vector<int> table;
    if (at < 0 || at + 5 + 64 > jpeg.size())
        return table;
    for (int i = 0; i < 64; ++i)
        table.push_back(uchar(jpeg[at + 5 + i]));
    std::sort(table.begin(), table.end());
    return table;
}

// The table the common JPEG library writes for a quality, sorted.
std::vector<int> ExpectedLuminanceTable(int quality)
{
    static const int base[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                 14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                 18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::vector<int> table;
    for (int b : base)
        table.push_back(std::clamp((b * scale + 50) / 100, 1, 255));
    std::sort(table.begin(), table.end());
    return table;
}

}  // namespace

TEST_F(ChartOutputTest, PicturesAndPdfAreWrittenAsTheExportAsks)
{
    ASSERT_TRUE(OpenRoyal());
    AllData->SetSubmitter(QStringLiteral("Anna Schreiber"));
    Options().ATNichtAlleGen = true;
    Options().ATMaxAnzGen = 3;
    TChartRun run;
    run.Kind = ckAncestor;
    run.Proband = ByXref("@I52@");
    ASSERT_TRUE(Run(run));
    const QString tif = m_dir.filePath(QStringLiteral("chart.tif"));
    ASSERT_TRUE(SaveChartFile(*run.Page, tif, QSize(600, 400)));
    QFile tf(tif);
    ASSERT_TRUE(tf.open(QIODevice::ReadOnly));
    EXPECT_EQ(TiffTag(tf.readAll(), 259), 5);  // compression: LZW
    EXPECT_EQ(QImage(tif).size(), QSize(600, 400));
    const QString jpg = m_dir.filePath(QStringLiteral("chart.jpg"));
    ASSERT_TRUE(SaveChartFile(*run.Page, jpg, QSize(600, 400)));
    QFile jf(jpg);
    ASSERT_TRUE(jf.open(QIODevice::ReadOnly));
    const std::vector<int> table = JpegLuminanceTable(jf.readAll());
    EXPECT_EQ(table, ExpectedLuminanceTable(95));
    EXPECT_NE(table, ExpectedLuminanceTable(90));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    const QString pdf = m_dir.filePath(QStringLiteral("chart.pdf"));
    ASSERT_FALSE(run.Title.isEmpty());
    ASSERT_TRUE(SaveChartFile(*run.Page, pdf, QSize(), run.Title));
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    QMap<QString, QString> info;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        info.insert(line.section(u':', 0, 0), line.section(u':', 1).trimmed());
    EXPECT_EQ(info.value(QStringLiteral("Title")), run.Title);
    EXPECT_EQ(info.value(QStringLiteral("Subject")), TranslateKey(QStringLiteral("Sheet")));
    EXPECT_EQ(info.value(QStringLiteral("Author")), QStringLiteral("Anna Schreiber"));
    EXPECT_EQ(info.value(QStringLiteral("Producer")), QStringLiteral("Wurzelkorb 4.34 - https://www.wurzelkorb.com"));
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
}

TEST_F(ChartOutputTest, AnSvgDefinesEachPictureOnce)
{
    // a page of many frames showing the same two pictures
    TRecordedPage page(QSize(2000, 1000), 300, 300);
    QImage man(60, 80, QImage::Format_RGB32), woman(60, 80, QImage::Format_RGB32);
    man.fill(Qt::blue);
    woman.fill(Qt::red);
    for (int i = 0; i < 40; ++i) {
        TPageItem item;
        item.kind = TPageItem::Picture;
        item.rect = QRectF(10 + 45 * i, 100, 40, 60);
        // every second one a copy of its own, as a frame may load it again
        item.picture = i % 2 ? man.copy() : woman;
        page.Items.push_back(item);
    }
    const QString svg = m_dir.filePath(QStringLiteral("shared.svg"));
    ASSERT_TRUE(SaveChartFile(page, svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int images = 0, uses = 0;
    QStringList ids, refs;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == u"image") {
                ++images;
                ids << xml.attributes().value(QStringLiteral("id")).toString();
            } else if (xml.name() == u"use") {
                ++uses;
                refs << xml.attributes().value(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")).toString();
            }
        }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(images, 2);
    EXPECT_EQ(uses, 40);
    for (const QString& ref : refs)
        EXPECT_TRUE(ids.contains(ref.mid(1))) << ref.toStdString();
    EXPECT_LT(f.size(), 40000);
}

TEST_F(ChartOutputTest, AHugePictureIsRefusedBeforeItIsMade)
{
    TRecordedPage page(QSize(1000, 1000), 300, 300);
    const QString png = m_dir.filePath(QStringLiteral("huge.png"));
    TestUi().Reset();
    EXPECT_FALSE(SaveChartPicture(page, png, QSize(100000, 100000)));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("PictureTooLarge")});
    EXPECT_FALSE(QFile::exists(png));
}

TEST_F(ChartGeneratorTest, TheStatusTellsPagesPersonsAndSize)
{
    TChartSizes sizes;
    sizes.Device.DpiX = sizes.Device.DpiY = 300;
    sizes.ChartWidth = sizes.MmToPixelsX(1234);
    sizes.ChartHeight = sizes.MmToPixelsY(567);
    sizes.ContentWidth = sizes.ChartWidth - 2 * sizes.MmToPixelsX(20);
    sizes.ContentHeight = sizes.ChartHeight - 2 * sizes.MmToPixelsY(20);
    const QString text = ChartStatusText(sizes, 3, 4);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages: (\\d+) \\[(\\d+)x(\\d+)\\]   (.*)   (.*) mm x (.*) mm$")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_EQ(m.captured(1).toInt(), m.captured(2).toInt() * m.captured(3).toInt());
    EXPECT_GT(m.captured(2).toInt(), 1);  // more than a metre across pages of the fallback size
    EXPECT_EQ(m.captured(4), ChartPersonsText(3, 4));
    EXPECT_EQ(m.captured(5), QLocale().toString(1234));
    EXPECT_EQ(m.captured(6), QLocale().toString(567));
}

// The proposed picture: within 64,000,000 bytes, and within the sides a
// picture may have, in the chart's proportions (a long line of ancestors is
// a tall, narrow chart).
TEST(ChartPictureSize, RecommendedSizeStaysWithin64MBAndThePictureLimits)
{
    EXPECT_EQ(RecommendedPictureSize(QSize(1000, 500)), QSize(1000, 500));  // f is at least 1
    const QSize cases[] = {{40000, 20000}, {2600, 1200000}, {1200000, 2600}, {300, 40000}};
    for (const QSize chart : cases) {
        SCOPED_TRACE(testing::Message() << chart.width() << " x " << chart.height());
        const QSize proposed = RecommendedPictureSize(chart);
        EXPECT_LE(qint64(proposed.width()) * proposed.height() * 3, 64000000 * 1.01);
        EXPECT_LE(std::max(proposed.width(), proposed.height()), kMaxPictureSide);
        EXPECT_GE(std::min(proposed.width(), proposed.height()), 1);
        EXPECT_NEAR(double(proposed.width()) / proposed.height(), double(chart.width()) / chart.height(),
                    0.02 * double(chart.width()) / chart.height() + 1.0 / proposed.height());
    }
}

TEST_F(ChartGeneratorTest, PageChartRefersToContinuationPages)
{
    ASSERT_TRUE(OpenRoyal());
    TPagePrinter printer;
    TAncestorPagesRun pages;
    pages.Proband = ByXref("@I115@");
    pages.Printer = &printer;
    TChartOptions options = ChartOptions();
    options.AnzGenSeite = 4;
    options.NichtAlleGen = true;
    options.MaxAnzGen = 7;
    ASSERT_TRUE(CreateAncestorPages(pages, options, TFrameDesign()));
    EXPECT_GT(pages.Pages, 1);
    EXPECT_EQ(int(printer.PageCount()), pages.Pages);
    // every new reference heads a page, numbered in print order
    EXPECT_TRUE(pages.Text.contains(QStringLiteral("ref 8 -> page 2")));
    EXPECT_TRUE(pages.Text.startsWith(QStringLiteral("page 1: n=1 @I115@")));
    // the last generation asked for ends the first page: no references
    TPagePrinter one;
    TAncestorPagesRun last;
    last.Proband = pages.Proband;
    last.Printer = &one;
    options.MaxAnzGen = 4;
    ASSERT_TRUE(CreateAncestorPages(last, options, TFrameDesign()));
    EXPECT_EQ(last.Pages, 1);
    EXPECT_FALSE(last.Text.contains(QStringLiteral("ref "))) << last.Text.toStdString();
    EXPECT_TRUE(last.Text.contains(QStringLiteral("n=8 "))) << last.Text.toStdString();  // the fourth generation drawn
}

// Under narrow frames a page reference shrinks to the width of its frame
// (cut with "..." where even the smallest size is too wide): the
// references of neighbouring frames never run into each other.
TEST_F(ChartGeneratorTest, PageReferencesStayWithinTheirFrames)
{
    ASSERT_TRUE(OpenRoyal());
    for (const int perPage : {4, 6, 7}) {
        SCOPED_TRACE(perPage);
        TPagePrinter printer;
        printer.SetOrientation(poPortrait);
        TAncestorPagesRun pages;
        pages.Proband = ByXref("@I115@");
        pages.Printer = &printer;
        TChartOptions options = ChartOptions();
        options.AnzGenSeite = perPage;
        options.NichtAlleGen = true;
        options.MaxAnzGen = perPage + 2;
        ASSERT_TRUE(CreateAncestorPages(pages, options, TFrameDesign()));
        const TRecordedPage& first = printer.GetPages(1);
        TRecordedPage measure(QSize(1, 1), first.DpiX, first.DpiY);
        TRecordingDevice device(measure);
        const int footerTop = printer.TopMarginPx() + printer.TextAreaHeight();
        QList<QPair<double, double>> spans;  // of the references, left to right
        for (const TPageItem& item : first.Items)
            if (item.kind == TPageItem::Text && item.text.startsWith(QStringLiteral("- ")) && item.p1.y() < footerTop) {
                spans.append({item.p1.x(), item.p1.x() + QFontMetricsF(item.font, &device).horizontalAdvance(item.text)});
                // frames of four generations a page have room for the whole reference
                if (perPage == 4)
                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^- Page \\d+ -$")).match(item.text).hasMatch())
                        << item.text.toStdString();
            }
        ASSERT_GE(spans.size(), 2);
        std::sort(spans.begin(), spans.end());
        for (qsizetype i = 1; i < spans.size(); ++i)
            EXPECT_LT(spans[i - 1].second, spans[i].first) << "references " << i - 1 << " and " << i << " overlap";
    }
}

// The frames of the page chart, their photo row on top, and the page
// references under the last generation stay between the header with the
// chart's title and the footer, on every page, portrait and landscape.
TEST_F(ChartGeneratorTest, PageChartFramesStayBetweenTitleAndFooter)
{
    ASSERT_TRUE(OpenRoyal());
    TOptions& o = Options();
    o.RahmenMitBilder = true;
    o.UseDefaultPic = true;
    TChartOptions options = ChartOptions();
    options.MitBild = true;
    const TFrameDesign design = FindFrameDesign(options.FrameDesign, 1033);
    for (const TPrinterOrientation orientation : {poPortrait, poLandscape})
        for (const int perPage : {3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << (orientation == poLandscape ? "landscape " : "portrait ") << perPage);
            TPagePrinter printer;
            printer.SetOrientation(orientation);
            TAncestorPagesRun pages;
            pages.Proband = ByXref("@I115@");
            pages.Printer = &printer;
            options.AnzGenSeite = perPage;
            options.NichtAlleGen = true;
            options.MaxAnzGen = perPage + 2;  // references on the first page
            ASSERT_TRUE(CreateAncestorPages(pages, options, design));
            ASSERT_TRUE(pages.Text.contains(QStringLiteral("ref ")));
            const int top = printer.TopMarginPx(), bottom = top + printer.TextAreaHeight();
            for (unsigned n = 1; n <= printer.PageCount(); ++n) {
                SCOPED_TRACE(n);
                for (const TPageItem& item : printer.GetPages(n).Items) {
                    QRectF box;
                    if (item.kind == TPageItem::Text) {
                        // the header (the title) and the footer (the page number)
                        if (item.text == pages.Title || (item.text.startsWith(QStringLiteral("- ")) && item.p1.y() > bottom))
                            continue;
                        box = QRectF(item.p1.x(), item.p1.y() - 1, 1, 1);
                    } else if (item.kind == TPageItem::Picture || item.kind == TPageItem::Rectangle
                               || item.kind == TPageItem::Ellipse) {
                        box = item.rect;
                    } else if (item.kind == TPageItem::Path) {
                        box = item.path.boundingRect();
                    } else {
                        continue;  // the rules of the header and footer
                    }
                    EXPECT_GE(box.top(), top - 1) << int(item.kind) << " " << item.text.toStdString();
                    EXPECT_LE(box.bottom(), bottom + 1) << int(item.kind) << " " << item.text.toStdString();
                }
            }
        }
}

// The page chart sets the page printer up like a list: the print font, the
// margins (centimetres, comma or point) and the header and footer rules of
// the settings; the title heads and the page number ends every page.
TEST_F(ChartGeneratorTest, PageChartTakesThePrintFontMarginsAndRules)
{
    ASSERT_TRUE(OpenRoyal());
    TOptions& o = Options();
    o.PrintFontName = QStringLiteral("DejaVu Serif");
    o.PrintFontSize = QStringLiteral("13");
    o.MarginLeft = QStringLiteral("2,54");
    o.MarginRight = QStringLiteral("1.27");
    o.MarginTop = QStringLiteral("3");
    o.MarginBottom = QStringLiteral("no number");
    const auto horizontalLines = [](const TRecordedPage& page) {
        int count = 0;
        for (const TPageItem& item : page.Items)
            count += item.kind == TPageItem::Line && item.p1.y() == item.p2.y() ? 1 : 0;
        return count;
    };
    int linesWithout = -1;
    for (const bool rules : {false, true}) {
        SCOPED_TRACE(rules);
        o.PreviewLines = rules;
        TPagePrinter printer;
        printer.SetPageBorders(pbLeft | pbTop);
        TAncestorPagesRun pages;
        pages.Proband = ByXref("@I115@");
        pages.Printer = &printer;
        ASSERT_TRUE(CreateAncestorPages(pages, ChartOptions(), TFrameDesign()));
        EXPECT_EQ(printer.Font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(printer.Font().pointSize(), 13);
        EXPECT_DOUBLE_EQ(printer.MarginLeft(), 1.0);
        EXPECT_DOUBLE_EQ(printer.MarginRight(), 0.5);
        EXPECT_DOUBLE_EQ(printer.MarginTop(), 3 / 2.54);
        // no number is no margin: the printer keeps to its unprintable edge
        EXPECT_DOUBLE_EQ(printer.MarginBottom(), printer.GutterBottom());
        // the rules follow the setting, the side borders stay
        EXPECT_EQ(printer.PageBorders(), rules ? pbLeft | pbTop | pbBottom : pbLeft);
        EXPECT_EQ(printer.HeaderFont(), printer.Font());
        EXPECT_EQ(printer.FooterFont(), printer.Font());
        EXPECT_EQ(printer.Footer(), QStringLiteral("- Page {$PAGE} -"));
        const TRecordedPage& first = printer.GetPages(1);
        bool titled = false;
        for (const TPageItem& item : first.Items) {
            if (item.kind == TPageItem::Text && item.text == pages.Title) {
                titled = true;
                EXPECT_EQ(item.font.family(), QStringLiteral("DejaVu Serif"));
            }
        }
        EXPECT_TRUE(titled);
        EXPECT_TRUE(first.Texts().contains(QStringLiteral("- Page 1 -")));
        if (rules)
            EXPECT_EQ(horizontalLines(first), linesWithout + 2);
        else
            linesWithout = horizontalLines(first);
    }
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

// The line charts of royal92.ged: Elizabeth II and Philip are cousins
// through Christian IX (nearer than through Victoria), the relationship
// line runs the shortest way, the male line goes up through the fathers,
// and the oldest ancestor lies 77 generations up.
TEST_F(ChartGeneratorTest, LineChartsOfRoyal92)
{
    ASSERT_TRUE(OpenRoyal());
    struct Case {
        TChartKind kind;
        const char* first;
        const char* second;
        QStringList rows;  // "row xref xref ..." for the rows listed
        int generations;
    };
    const Case cases[] = {
        {ckCommonAncestor, "@I52@", "@I57@",
         {"1 @I225@ @I226@", "2 @I12@ @I227@", "3 @I14@ @I104@", "4 @I32@ @I57@", "5 @I52@"}, 5},
        {ckRelationship, "@I14@", "@I57@", {"1 @I14@", "2 @I32@", "3 @I52@ @I57@"}, 3},
        {ckMaleLine, "@I52@", nullptr, {"1 @I2897@", "4 @I2@", "8 @I52@"}, 8},
        {ckOldestAncestor, "@I52@", nullptr, {"1 @I2018@", "73 @I225@", "77 @I52@"}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TChartRun run;
        run.Kind = c.kind;
        run.Proband = ByXref(c.first);
        run.Person2 = c.second ? ByXref(c.second) : nullptr;
        ASSERT_TRUE(Run(run));
        EXPECT_EQ(run.Generations, c.generations);
        // the grid text lists the rows as drawn: the oldest at the top
        QMap<int, QStringList> rows;
        for (const QString& line : run.GridText.split(u'\n', Qt::SkipEmptyParts))
            rows[line.section(u' ', 0, 0).toInt()] << line.section(u' ', 2, 2);
        for (const QString& expected : c.rows) {
            const int row = expected.section(u' ', 0, 0).toInt();
            EXPECT_EQ(rows.value(row).join(u' '), expected.section(u' ', 1)) << "row " << row;
        }
    }
    // the title names the first line's person first
    TChartRun common;
    common.Kind = ckCommonAncestor;
    common.Proband = ByXref("@I52@");
    common.Person2 = ByXref("@I57@");
    ASSERT_TRUE(Run(common));
    EXPECT_TRUE(common.Title.startsWith(QStringLiteral("Common ancestor of "))) << common.Title.toStdString();
    EXPECT_LT(common.Title.indexOf(QStringLiteral("Elizabeth")), common.Title.indexOf(QStringLiteral("Philip")));
    // unrelated persons: nothing drawn, the reason given
    TChartRun none;
    none.Kind = ckRelationship;
    none.Proband = ByXref("@I52@");
    none.Person2 = none.Proband;
    EXPECT_FALSE(Run(none));
    EXPECT_EQ(none.FailureKey, QStringLiteral("NoRelationship"));
}

}  // namespace
}  // namespace wzk::test
