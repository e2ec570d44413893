// The output format dialog and the picture size dialog: their arithmetic,
// what typing does, and pictures of both in English and German without cut
// texts.
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/charts/BildgroesseForm.h"
#include "ui/charts/FormatForm.h"
#include "charts/ChartPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace wzk;
using namespace wzk::test;

namespace {

// Checks the numbers of the two output dialogs by setting their public fields, showing them and
// reading the boxes back. Each fixture test gets a fresh dialog. The boxes take their numbers from
// the fields when the dialog is shown, so chart sizes are set before show() or followed by a
// FormShow() call. Sizes holds the chart in pixels, which is why ChartMm converts from millimetres
// first. The last test builds both dialogs once per language, saves pictures of them and fails on
// texts that do not fit.
TEST(ConvertLength, RoundsToOneDecimal)
{
    // The unit numbers follow from the results: 0 is inches, 1 centimetres, 2 millimetres. 210 /
    // 25.4 = 8.268 becomes 8.3, and 8.5 * 2.54 = 21.59 becomes 21.6.
    EXPECT_DOUBLE_EQ(ConvertLength(210, 2, 0), 8.3);
    EXPECT_DOUBLE_EQ(ConvertLength(8.5, 0, 1), 21.6);
    // With the same unit on both sides the value comes back untouched, without the rounding to one
    // decimal.
    EXPECT_DOUBLE_EQ(ConvertLength(1.234, 1, 1), 1.234);
    EXPECT_DOUBLE_EQ(ConvertLength(2, 1, 2), 20);
}

class PictureSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 400 mm are 15.748 inches, so 4724 pixels across give 299.97 dpi, shown as 300. The
        // height is exactly half the width in both units, which makes the expected heights below
        // easy to follow.
        m_form.PixelWidth = 4724;
        m_form.PixelHeight = 2362;
        m_form.WidthMm = 400;
        m_form.HeightMm = 200;
        m_form.show();
        QApplication::processEvents();
    }
    TBildgroesseForm m_form;
};

TEST_F(PictureSizeTest, ShowsTheResolutionOfTheRecommendedWidth)
{
    EXPECT_EQ(m_form.DpiEdit()->text(), QStringLiteral("300"));
    EXPECT_EQ(m_form.WidthEdit()->text(), QStringLiteral("4724"));
    EXPECT_EQ(m_form.HeightEdit()->text(), QStringLiteral("2362"));
    EXPECT_TRUE(m_form.Proportional()->isChecked());
}

TEST_F(PictureSizeTest, TypedNumbersFollowEachOther)
{
    // setText does not count as finishing the input in Qt, so the exit handler is called by hand.
    // Text that is no number becomes 1, the smallest width expected here.
    m_form.WidthEdit()->setText(QStringLiteral("abc"));
    m_form.MyBreiteExit();
    EXPECT_EQ(m_form.WidthEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(m_form.HeightEdit()->text(), QStringLiteral("1"));  // 0.5 rounds up
    // One pixel over 15.748 inches is 0.06 dpi, which rounds to 0.
    EXPECT_EQ(m_form.DpiEdit()->text(), QStringLiteral("0"));
    m_form.DpiEdit()->setText(QStringLiteral("100"));
    m_form.MyDPIExit();
    // 100 dpi over 15.748 inches make 1574.8 pixels, rounded to 1575. The height is 787 from
    // 787.4; half of the rounded 1575 would be 787.5 and round up to 788. The sides are also 2 to
    // 1 again although both boxes just showed 1, so the proportions must not be taken from the
    // boxes.
    EXPECT_EQ(m_form.WidthEdit()->text(), QStringLiteral("1575"));
    EXPECT_EQ(m_form.HeightEdit()->text(), QStringLiteral("787"));
    // without the proportions the height changes nothing else
    m_form.Proportional()->setChecked(false);
    m_form.HeightEdit()->setText(QStringLiteral("999"));
    m_form.MyHoeheExit();
    EXPECT_EQ(m_form.WidthEdit()->text(), QStringLiteral("1575"));
    EXPECT_EQ(m_form.DpiEdit()->text(), QStringLiteral("100"));
}

TEST_F(PictureSizeTest, OkAppliesTheWidthStillBeingTyped)
{
    // The focus is set before the window is activated and the events are run, so that the box
    // really has it when the text changes. That is the state of a user who types and presses
    // Enter.
    m_form.WidthEdit()->setFocus();
    m_form.activateWindow();
    QApplication::processEvents();
    m_form.WidthEdit()->setText(QStringLiteral("1000"));
    // Where the platform does not activate the window, the box never gets the focus and OK has no
    // input in progress to finish. The exit handler then stands in for leaving the box.
    if (!m_form.WidthEdit()->hasFocus())
        m_form.MyBreiteExit();
    m_form.OKClick();
    EXPECT_EQ(m_form.result(), QDialog::Accepted);
    EXPECT_EQ(m_form.PixelWidth, 1000);
    // The height follows the typed width: 1000 * 2362 / 4724 = 500.
    EXPECT_EQ(m_form.PixelHeight, 500);
}

class FormatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same 20 that ChartMm takes off on each side and that the page count further down
        // passes as margin; change them together.
        Options().MindestRandAbstand = 20;
        m_form.Sizes.Device.DpiX = m_form.Sizes.Device.DpiY = 300;
        m_form.FrameWidthOfChart = 40;
    }
    // A chart of the size in millimetres at 300 dpi.
    void ChartMm(int w, int h)
    {
        m_form.Sizes.ChartWidth = m_form.Sizes.MmToPixelsX(w);
        m_form.Sizes.ChartHeight = m_form.Sizes.MmToPixelsY(h);
        // The content is the chart without a 20 mm margin on both sides: a chart of 210 x 297 mm
        // leaves 170 x 257 mm.
        m_form.Sizes.ContentWidth = m_form.Sizes.ChartWidth - 2 * m_form.Sizes.MmToPixelsX(20);
        m_form.Sizes.ContentHeight = m_form.Sizes.ChartHeight - 2 * m_form.Sizes.MmToPixelsY(20);
    }
    TFormatForm m_form;
};

TEST_F(FormatDialogTest, FindsTheFormatOfTheChartInEitherOrientation)
{
    ChartMm(210, 297);
    m_form.show();
    QApplication::processEvents();
    EXPECT_EQ(m_form.Formatwahl()->currentIndex(), 0);
    EXPECT_EQ(m_form.FindPaperFormat(297, 210), 0);
    // A size without a match gives kPaperFormatCount, which is also the index of the user-defined
    // entry behind the named formats, so the result can serve directly as the index of the combo
    // box.
    EXPECT_EQ(m_form.FindPaperFormat(123, 456), kPaperFormatCount);
}

TEST_F(FormatDialogTest, ChoosingA0ForAWideChartTurnsToLandscape)
{
    ChartMm(2000, 1000);
    m_form.show();
    QApplication::processEvents();
    m_form.Pages()->setCurrentIndex(1);
    // The chart is twice as wide as high, so the 841 x 1189 mm sheet has to be laid on its side:
    // 1189 becomes the total width.
    m_form.Formatwahl()->setCurrentIndex(4);
    m_form.FormatwahlChange();
    EXPECT_TRUE(m_form.Querformat()->isChecked());
    EXPECT_DOUBLE_EQ(m_form.Gesamtbreite()->value(), 1189);
    EXPECT_DOUBLE_EQ(m_form.Gesamthoehe()->value(), 841);
}

TEST_F(FormatDialogTest, PageCountsChangeTheFrameWidthAndOkOnPagesClearsTheFixedSize)
{
    ChartMm(1000, 500);
    m_form.show();
    QApplication::processEvents();
    const int across = m_form.Seitenbreite()->value();
    const int width = m_form.Rahmenbreite()->value();
    // More pages across mean a larger chart, so the frames grow. The result no longer matches a
    // named sheet, and the choice falls to the user-defined entry.
    m_form.Seitenbreite()->setValue(across + 2);
    EXPECT_GT(m_form.Rahmenbreite()->value(), width);
    EXPECT_EQ(m_form.Formatwahl()->currentIndex(), kPaperFormatCount);
    // A fixed width is planted first, so that the zero after OK shows that it was cleared.
    m_form.FixedChartWidth = 123;
    m_form.OKClick();
    EXPECT_EQ(m_form.FixedChartWidth, 0);
    EXPECT_EQ(m_form.FixedChartHeight, 0);
    EXPECT_EQ(m_form.ChosenFrameWidth, m_form.Rahmenbreite()->value());
}

// Without a printer the dialog counts the sheet it names (A4 here) at the
// chart's 300 dpi, as a person counts by hand: (W - 10) / 200 pages across
// and (H - 10) / 287 down, rounded up, for a chart of W x H mm.
TEST_F(FormatDialogTest, CountsThePagesOfTheNamedSheetWithoutAPrinter)
{
    m_form.Sizes.Device = ChartDeviceAt(300, 300, QSizeF(210, 297));
    // For example 1234 x 567 mm: 1224 / 200 = 6.12 gives 7 across and 557 / 287 = 1.94 gives 2
    // down. 1000 mm across need 4.95, so 5 pages.
    const struct {
        int widthMm, heightMm, across, down;
    } cases[] = {{1234, 567, 7, 2}, {200, 280, 1, 1}, {1000, 1000, 5, 4}, {2000, 600, 10, 3}};
    m_form.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthMm << " x " << c.heightMm);
        ChartMm(c.widthMm, c.heightMm);
        // The dialog stays open through the cases, so FormShow is called directly to fill the
        // boxes from the new sizes.
        m_form.FormShow();
        EXPECT_EQ(m_form.Seitenbreite()->value(), c.across);
        EXPECT_EQ(m_form.Seitenhoehe()->value(), c.down);
        EXPECT_DOUBLE_EQ(m_form.Gesamtbreite()->value(), c.widthMm);
    }
    // one page across: the sheet's width in total, and a frame width whose
    // chart fits it
    ChartMm(1234, 567);
    m_form.FormShow();
    m_form.Seitenbreite()->setValue(1);
    EXPECT_DOUBLE_EQ(m_form.Gesamtbreite()->value(), 210);
    const float scale = float(m_form.Rahmenbreite()->value() / m_form.ChartFrameWidth);
    // The frame width in the box is turned back into a scale and counted again, so a width rounded
    // up too far would show as a second page.
    EXPECT_EQ(m_form.Sizes.PagesAcrossFor(true, 20, scale), 1);
    EXPECT_GE(m_form.Rahmenbreite()->value(), 1);
}

TEST(ChartOutputDialogs, PicturesInBothLanguages)
{
    for (const char* language : {"English", "German"}) {
        // Made before the dialogs and kept to the end of the round, so that they are built, shown
        // and compared in the same language.
        ShippedLanguage lang(QString::fromLatin1(language));
        TBildgroesseForm size;
        size.PixelWidth = 4724;
        size.PixelHeight = 2362;
        size.WidthMm = 400;
        size.HeightMm = 200;
        size.show();
        QApplication::processEvents();
        SaveScreenshot(&size, QStringLiteral("picture-size-%1").arg(QString::fromLatin1(language)));
        EXPECT_TRUE(ClippedTexts(&size).isEmpty()) << ClippedTexts(&size).join(u'\n').toStdString();
        for (const bool fan : {false, true}) {
            TFormatForm format;
            format.FanChart = fan;
            format.Sizes.Device = ChartDeviceAt(300, 300, QSizeF(210, 297));
            // At 300 dpi this is a chart of about 847 x 508 mm.
            format.Sizes.ChartWidth = format.Sizes.ContentWidth = 10000;
            format.Sizes.ChartHeight = format.Sizes.ContentHeight = 6000;
            format.PaperNameText = QStringLiteral("A4");
            format.show();
            QApplication::processEvents();
            const bool german = QString::fromLatin1(language) == QLatin1String("German");
            EXPECT_EQ(format.Formatwahl()->itemText(kPaperFormatCount),
                      german ? QStringLiteral("Benutzerdefiniert") : QStringLiteral("User-defined"));
            EXPECT_EQ(format.Formatwahl()->itemText(6),
                      german ? QStringLiteral("Letter (8,5\" x 11\")") : QStringLiteral("Letter (8.5\" x 11\")"));
            // Each tab page is brought to the front in turn, as the hidden one appears in no
            // picture. The names run like format-English-0 and format-German-fan-1.
            for (int page = 0; page < 2; ++page) {
                format.Pages()->setCurrentIndex(page);
                QApplication::processEvents();
                SaveScreenshot(&format, QStringLiteral("format-%1%2-%3")
                                            .arg(QString::fromLatin1(language), fan ? QStringLiteral("-fan") : QString())
                                            .arg(page));
                EXPECT_TRUE(ClippedTexts(&format).isEmpty()) << ClippedTexts(&format).join(u'\n').toStdString();
            }
        }
        const QString caption = QString::fromLatin1(language) == QLatin1String("German") ? QStringLiteral("Bildgröße")
                                                                                        : QStringLiteral("Picture size");
        EXPECT_EQ(size.windowTitle(), caption);
    }
}

}  // namespace
