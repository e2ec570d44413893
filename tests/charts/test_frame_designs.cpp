// Frame designs (the list by display name, one design's values), the frame
// pictures with their keyed-out surround, frame heights, page positions and
// chart titles.
#include "ChartFixture.h"
#include "TestEnv.h"
#include "base/IniFile.h"
#include "charts/FrameDesigns.h"
#include "charts/FramePictures.h"
#include "core/Person.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// The bytes replace whatever the file held, and the file is closed when f leaves scope, so a test
// can load it straight after the call. A failed open ends only this helper, which has to return
// void for ASSERT_TRUE; the calling test is marked failed but runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a fresh fixture and so its own empty folder, which goes away with the fixture.
// File names can therefore repeat between tests, and a path that was not written is sure to be
// missing.
class FrameDesignTest : public ChartTest {
protected:
    QTemporaryDir m_dir;
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(FrameDesignTest, DisplayNamesAndSortedList)
{
    // The sections stand out of order and mix upper and lower case, so that sorting has something
    // to do. Zeta and Alpha have no keys at all, and Swiss has a German name (1031) but none for
    // 2055.
    WriteFile(Path("a.ini"),
              "[Zeta]\n[Alpha]\n[mitte]\nname=mitte\n"
              "[Swiss]\nname=Plain\nname.1031=Deutsch\n"
              "[Both]\nname=Plain2\nname.1031=Deutsch2\nname.2055=Schweiz\n");
    // Language ids carry the primary language in their low ten bits: 2055 is 0x807 and 1031 is
    // 0x407, both with primary 0x07. That is why Swiss, asked for in 2055, answers with its
    // name.1031.
    struct Case {
        const char* section;
        int lang;
        const char* name;
    } cases[] = {
        {"Zeta", 1033, "Zeta"},         // no name key: the section's name
        {"Swiss", 2055, "Deutsch"},     // the primary language's name
        {"Both", 2055, "Schweiz"},      // the language's own name wins
        {"Both", 1033, "Plain2"},
    };
    const IniFile ini(Path("a.ini"));
    for (const Case& c : cases)
        EXPECT_EQ(FrameDesignDisplayName(ini, QString::fromLatin1(c.section), c.lang), QString::fromLatin1(c.name))
            << c.section << " " << c.lang;

    TFrameDesignList list;
    list.AddFolder(m_dir.path(), 1033);
    QStringList names;
    for (const TFrameDesignEntry& e : list.Entries)
        names << e.name;
    // The order is by display name without regard to case: a plain byte comparison would put
    // "mitte" after "Zeta". The section Swiss appears as "Plain", since 1033 matches neither of
    // the numbered names.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("mitte"), QStringLiteral("Plain"),
                                  QStringLiteral("Plain2"), QStringLiteral("Zeta")}));
    // The lookup ignores case, while the entry keeps the section as the file spells it.
    EXPECT_EQ(list.Entries[list.IndexOf(QStringLiteral("MITTE"))].section, QStringLiteral("mitte"));
    // a name of another language: "Standard", else the first entry
    EXPECT_EQ(list.IndexToSelect(QStringLiteral("Deutsch")), 0);
    list.AddFile(Path("b.ini"), 1033);  // missing: nothing
    WriteFile(Path("b.ini"), "[Standard]\n");
    list.AddFile(Path("b.ini"), 1033);
    // The same request as before now lands on the new entry, because "Standard" is preferred to
    // the first entry.
    EXPECT_EQ(list.Entries[list.IndexToSelect(QStringLiteral("Deutsch"))].name, QStringLiteral("Standard"));
    // An empty list has no first entry to fall back on, so callers must expect -1 before they
    // index Entries.
    EXPECT_EQ(TFrameDesignList().IndexToSelect(QStringLiteral("Standard")), -1);
}

TEST_F(FrameDesignTest, ValuesOfADesign)
{
    // The German and English spellings of a key stand side by side with different values, the
    // German one first, so the result shows which spelling wins and that order in the file does
    // not decide. The pictures are never created: reading a design only builds their paths,
    // relative to the folder of the ini file.
    WriteFile(Path("d.ini"),
              "[Both]\nMann=m1.png\nmale=m2.png\nFrau=f.png\nRandLinks=5\nborder.left=7\nRandOben=9\npicoverlap=25\n"
              "[Plain]\nMann=m.png\n");
    const TFrameDesign both = ReadFrameDesign(Path("d.ini"), QStringLiteral("Both"));
    EXPECT_EQ(both.MalePicture, Path("m2.png"));    // the English key decides
    EXPECT_EQ(both.UnknownPicture, Path("m2.png")); // no picture for unknown sex: the man's
    EXPECT_EQ(both.FemalePicture, Path("f.png"));
    EXPECT_EQ(both.BorderLeft, 7);
    EXPECT_EQ(both.DesignBorderTop, 9);
    EXPECT_EQ(both.BorderTop, 9);
    // The file gives the overlap in percent, so 25 becomes 0.25.
    EXPECT_DOUBLE_EQ(both.PictureOverlap, 0.25);
    const TFrameDesign plain = ReadFrameDesign(Path("d.ini"), QStringLiteral("Plain"));
    // Without the key the overlap is -1, which stays distinct from a real overlap of 0.
    EXPECT_DOUBLE_EQ(plain.PictureOverlap, -1.0);
    // A missing woman's picture stays empty; unlike the one for unknown sex, it does not borrow
    // the man's.
    EXPECT_TRUE(plain.FemalePicture.isEmpty());
    EXPECT_EQ(plain.BorderRight, 0);
}

TEST_F(FrameDesignTest, ShippedDesignsLoad)
{
    TFrameDesignList list;
    list.AddFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Frames")), 1031);
    // These two checks must stop the test, since the entries are indexed right below.
    ASSERT_GE(list.Entries.size(), 2);
    ASSERT_GE(list.IndexOf(QStringLiteral("Klassisch")), 0);
    const TFrameDesignEntry& e = list.Entries[list.IndexToSelect(QStringLiteral("Standard"))];
    // IndexToSelect falls back to the first entry, so only the name proves that "Standard" was
    // found.
    EXPECT_EQ(e.name, QStringLiteral("Standard"));
    const TFrameDesign d = ReadFrameDesign(e.file, e.section);
    for (const QString& file : {d.MalePicture, d.FemalePicture, d.UnknownPicture}) {
        const TFramePicture picture = LoadFramePicture(file);
        EXPECT_FALSE(picture.empty) << file.toStdString();
        EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(400, 240));
    }
}

TEST_F(FrameDesignTest, FramePicturesKeyOutTheirSurround)
{
    const TFramePicture missing = LoadFramePicture(Path("none.png"));
    EXPECT_TRUE(missing.empty);
    // A picture that could not be loaded still has a size, so layout code can go on dividing by
    // it.
    EXPECT_EQ(QSize(missing.Width(), missing.Height()), QSize(400, 200));

    // white surround and white inside behind a black border
    QImage framed(20, 10, QImage::Format_RGB32);
    framed.fill(Qt::white);
    // The border is one pixel wide and closed, from 2 to 17 across and 2 to 7 down. A gap in it
    // would join the white inside to the surround, and the check at (10, 5) would no longer hold.
    for (int x = 2; x < 18; ++x)
        framed.setPixel(x, 2, 0xFF000000), framed.setPixel(x, 7, 0xFF000000);
    for (int y = 2; y < 8; ++y)
        framed.setPixel(2, y, 0xFF000000), framed.setPixel(17, y, 0xFF000000);
    framed.save(Path("framed.png"));
    const TFramePicture png = LoadFramePicture(Path("framed.png"));
    EXPECT_FALSE(png.empty);
    EXPECT_TRUE(png.converted);
    EXPECT_EQ(qAlpha(png.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(png.image.pixel(2, 2)), 255);   // the border stays
    EXPECT_EQ(qAlpha(png.image.pixel(10, 5)), 255);  // the inside touches no corner

    // a dark bottom-right corner that differs from the centre stays
    QImage dark(10, 10, QImage::Format_RGB32);
    dark.fill(Qt::white);
    dark.setPixel(9, 9, 0xFF202020);
    // (5, 5) is the centre of the 10 x 10 picture; its grey makes it differ from both the white
    // surround and the dark corner.
    dark.setPixel(5, 5, 0xFF808080);
    dark.save(Path("dark.bmp"));
    const TFramePicture bmp = LoadFramePicture(Path("dark.bmp"));
    EXPECT_FALSE(bmp.converted);
    EXPECT_EQ(qAlpha(bmp.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(bmp.image.pixel(9, 9)), 255);

    // a metafile, as frame designs may name, at the size of its header
    const TFramePicture emf = LoadFramePicture(FixtureDir() + QStringLiteral("/media/kinds/sample.emf"));
    EXPECT_FALSE(emf.empty);
    EXPECT_EQ(QSize(emf.Width(), emf.Height()), QSize(40, 30));
    EXPECT_EQ(emf.image.pixelColor(5, 15), QColor(Qt::blue));
}

TEST_F(FrameDesignTest, PagePositions)
{
    TPageFrameMetrics page;
    page.physicalWidth = 2000;
    page.gutterLeft = 50;
    page.marginTopFromGutter = 100;
    page.printableHeight = 2600;
    const QSize picture(100, 60);
    // four generations: 8 places in the widest row, 10 pixels apart
    const int left = int((2000 - (8 * 100 + 10 * 7)) / 2.0 - 50);
    struct Case {
        qint64 n;
        int x, y;
    } cases[] = {
        {1, 900, 100 + 1165},                // centred; the block of 4 rows is centred too
        {5, 110 * 3 + left, 1265 + 2 * 70},  // first 4, off 2: place 3 of 0..7
        {8, left, 1265 + 3 * 70},
        {15, 110 * 7 + left, 1265 + 3 * 70},
    };
    for (const Case& c : cases) {
        // Names the person number in any failure, as the checks themselves show only coordinates.
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GetPageFrameX(c.n, 4, picture, 10, 1.0, page), c.x);
        EXPECT_EQ(GetPageFrameY(c.n, 4, picture, 10, 1.0, page), c.y);
    }
}

// The frame heights: the design borders scale so that the inner height
// holds the text lines exactly.  A picture of 400 x 200 with left and right
// borders of 20 (photo side 360).
TEST(FrameHeights, BordersScaleWithTheText)
{
    // The values up to borderScale go into FrameHeightsFor, the rest are the expected heights,
    // first without and then with a photo. When photos is false both sets are equal.
    struct Case {
        const char* what;
        int height, top, bottom;
        double lineHeight;
        int lines;
        double scale;
        bool photos, outside;
        // -1 lets the factor follow from the text; the row with 1.0 fixes it instead.
        double borderScale;
        int plain, borderTop, borderBottom, photo, photoTop, photoBottom;
    };
    // In the first row 4 lines of 20 need 80 of the picture's inner 160, so the factor is 0.5:
    // borders of 10, height 100. In "rounded half up" 26 / 160 gives 32.5 and 3.25, rounded
    // separately to 33 and 3. A photo above adds 360 to the height and top border only. A photo
    // inside counts as inner height: (80 + 360) / 160 = 2.75 makes borders of 55, a height of 550
    // and a top of 55 + 360 = 415.
    const Case cases[] = {
        {"text half the inner height", 200, 20, 20, 20, 4, 1.0, false, false, -1, 100, 10, 10, 100, 10, 10},
        {"text the inner height at scale 2", 200, 20, 20, 20, 16, 2.0, false, false, -1, 200, 20, 20, 200, 20, 20},
        {"uneven borders", 200, 30, 10, 20, 4, 1.0, false, false, -1, 100, 15, 5, 100, 15, 5},
        {"rounded half up", 200, 20, 20, 13, 3, 1.5, false, false, -1, 33, 3, 3, 33, 3, 3},
        {"photo above the frame", 200, 20, 20, 20, 4, 1.0, true, true, -1, 100, 10, 10, 460, 370, 10},
        {"photo inside the frame", 200, 20, 20, 20, 4, 1.0, true, false, -1, 100, 10, 10, 550, 415, 55},
        {"border factor given", 200, 20, 20, 20, 4, 1.0, false, false, 1.0, 120, 20, 20, 120, 20, 20},
        {"borders without inner height kept", 30, 20, 20, 20, 4, 1.0, false, false, -1, 120, 20, 20, 120, 20, 20},
    };
    for (const Case& c : cases) {
        TFrameDesign design;
        design.BorderLeft = design.BorderRight = 20;
        // The unscaled borders are the input here; the scaled ones come back in TFrameHeights.
        design.DesignBorderTop = c.top;
        design.DesignBorderBottom = c.bottom;
        const TFrameHeights h = FrameHeightsFor(design, QSize(400, c.height), c.lineHeight, c.lines, c.scale,
                                                c.photos, c.outside, c.borderScale);
        EXPECT_EQ(h.plain, c.plain) << c.what;
        EXPECT_EQ(h.borderTop, c.borderTop) << c.what;
        EXPECT_EQ(h.borderBottom, c.borderBottom) << c.what;
        EXPECT_EQ(h.photo, c.photo) << c.what;
        EXPECT_EQ(h.photoBorderTop, c.photoTop) << c.what;
        EXPECT_EQ(h.photoBorderBottom, c.photoBottom) << c.what;
        // the text never loses a line to the borders
        EXPECT_GE(h.photo - h.photoBorderTop - h.photoBorderBottom + 0.5,
                  c.lineHeight * c.lines / c.scale) << c.what;
    }
}

TEST_F(FrameDesignTest, ChartTitles)
{
    // Has to exist before the first title is built and lives to the end of the test, as the
    // expected texts contain the English word.
    ShippedLanguage english{QStringLiteral("English")};  // the "and" of the titles
    TPerson* father = Make(QStringLiteral("Hans"), 1, QStringLiteral("Weber"));
    TPerson* mother = Make(QStringLiteral("Anna"), 2, QStringLiteral("Schmidt"));
    TPerson* karl = Make(QStringLiteral("Karl"), 1, QStringLiteral("Weber"));
    TPerson* marie = Make(QStringLiteral("Marie"), 2, QStringLiteral("Weber"));
    TPerson* paul = Make(QStringLiteral("Paul"), 1, QStringLiteral("Weber"));
    for (TPerson* child : {karl, marie, paul})
        SetParents(child, father, mother);
    const QString base = QStringLiteral("Tafel");
    // The surnames differ, so both partners appear in full; the siblings below share theirs, and
    // it is written once at the end.
    EXPECT_EQ(BuildChartTitle(father, base, false, true, false), QStringLiteral("Tafel Hans Weber and Anna Schmidt"));
    EXPECT_EQ(BuildChartTitle(marie, base, true, false, false), QStringLiteral("Tafel Karl, Marie and Paul Weber"));
    EXPECT_EQ(BuildChartTitle(karl, base, false, false, false), QStringLiteral("Tafel Karl Weber"));
    // two families: only the person
    TPerson* second = Make(QStringLiteral("Berta"), 2, QStringLiteral("Lang"));
    father->SetSpouse(1, second);
    // The same call as the first one, with the second wife as the only change: Anna is dropped as
    // well, not just Berta left out.
    EXPECT_EQ(BuildChartTitle(father, base, false, true, false), QStringLiteral("Tafel Hans Weber"));
}

}  // namespace
}  // namespace wzk::test
