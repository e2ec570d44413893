/*
 * Drives the poster preview through its own click handlers and checks what reaches the screen and
 * the disk. The tests of zoom steps and of empty posters call plain functions; the rest share a
 * fixture that sets the current person, draws a chart into the preview form and hands that form to
 * the test. File dialogs and questions are answered from TestUi(), which must be filled before the
 * action runs. Options(), ChartOptions() and CurrentPerson are shared state that the chart is
 * built from, so a test sets them before it shows the poster.
 */
#include "MainCommandsFixture.h"

#include "core/RecordHelpers.h"
#include "render/PageRecording.h"
#include "render/PosterTiles.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainPreview.h"
#include "ui/preview/PosterPreviewForm.h"
#include "charts/ChartOptions.h"
#include "platform/Pictures.h"
#include "settings/Optionen.h"
#include "Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gif_lib.h>

#include <cmath>

namespace wzk::test {

// Both loops walk the steps until a function returns its own argument, so the smallest and the
// largest zoom must each map to itself; without that a loop would not end.
TEST(PosterZoom, StepsDownAndUpFromOneHundred)
{
    QList<float> down;
    for (float z = 100; z != SmallerPosterZoom(z);)
        down.append(z = SmallerPosterZoom(z));
    EXPECT_EQ(down, QList<float>({77.4f, 68.f, 50.f, 33.3f, 25.f, 12.5f, 6.25f, 1.f}));
    QList<float> up;
    for (float z = 100; z != BiggerPosterZoom(z);)
        up.append(z = BiggerPosterZoom(z));
    EXPECT_EQ(up, QList<float>({125, 150, 200, 300, 400, 600, 800, 1200, 1600, 2400, 3200, 6400}));
    // 9000 lies above the last step: going up it is brought to 6400, going down it comes back
    // unchanged.
    EXPECT_EQ(BiggerPosterZoom(9000), 6400.f);
    EXPECT_EQ(SmallerPosterZoom(9000), 9000.f);
}

TEST(PosterZoom, ScreenLengthsAndTheWholeChart)
{
    // 300 dots per inch at 96 ppi and 50 percent: 3000 -> 480
    EXPECT_EQ(PosterScreenLength(3000, 96, 300, 50), 480);
    // At 96 ppi the chart's 3000 x 1000 dots are 960 x 320 pixels. The width decides: 960 of 960
    // is 100 percent, although the height alone would leave room for 187.5.
    EXPECT_EQ(WholePosterZoom(QSize(960, 600), QSize(3000, 1000), 96, 300), 100.f);
    // a very large chart never below 5 percent
    EXPECT_EQ(WholePosterZoom(QSize(100, 100), QSize(900000, 900000), 96, 300), 5.f);
}

namespace {

class PosterPreviewTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        ChartOptions().Load();
        CurrentPerson = Person("@I1@");
        // the offer to open a written file is declined: no program starts
        TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
    }
    // Gives null when the chart could not be shown, so callers assert on the result first. The
    // root is CurrentPerson at the time of the call; a test that wants another root sets it
    // beforehand.
    TPosterPreviewForm* ShowAncestorPoster()
    {
        if (!ShowChart(cpAncestor, CurrentPerson, false))
            return nullptr;
        return MainPosterPreview();
    }
    // Runs a command line program and returns its standard output. A time-out, a failed start or
    // an exit code other than 0 gives an empty string, which makes the callers' contains() checks
    // fail.
    QString Tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Follows one poster from opening to closing. The pointer taken at the start is used to the end,
// across further ShowChart calls, so the form has to be reused rather than built again for the
// next chart.
TEST_F(PosterPreviewTest, APosterShowsInThePosterPanelAndClosesToTheNavigator)
{
    TPosterPreviewForm* poster = ShowAncestorPoster();
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(poster->isVisible());
    EXPECT_EQ(m_form->Views()->currentWidget(), m_form->PaintPreviewPanel());
    EXPECT_FALSE(m_form->menuBar()->isEnabled());
    EXPECT_TRUE(poster->Button(QStringLiteral("TBPPView5"))->isChecked());
    // a one-frame chart fills the window at once, not a corner of it
    EXPECT_GT(poster->PosterZoom(), 100.f);
    poster->PPView4Click();
    EXPECT_EQ(poster->PosterZoom(), 100.f);
    poster->TBSmaller2Click();
    EXPECT_FLOAT_EQ(poster->PosterZoom(), 77.4f);
    // At 77.4 percent the poster no longer has its actual size, so that button must not stay
    // pressed.
    EXPECT_FALSE(poster->Button(QStringLiteral("TBPPView4"))->isChecked());
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        ShowAncestorPoster();
        SaveScreenshot(m_form.get(), QStringLiteral("poster-preview-%1").arg(QString::fromLatin1(language)));
        // the complete kinship chart in the same panel
        ASSERT_TRUE(ShowChart(cpKinship, CurrentPerson, false));
        SaveScreenshot(m_form.get(), QStringLiteral("poster-kinship-%1").arg(QString::fromLatin1(language)));
        ShowAncestorPoster();
        const QString save = poster->Button(QStringLiteral("TBPPExport2"))->text();
        EXPECT_EQ(save, QString::fromLatin1(language) == u"German" ? QStringLiteral("Speichern") : QStringLiteral("Save"));
    }
    poster->PPCloseClick();
    EXPECT_EQ(m_form->Views()->currentWidget(), m_form->NavigatorPanel());
    EXPECT_TRUE(m_form->menuBar()->isEnabled());
}

// Whatever sets the poster's zoom, the zoom box shows the zoom the status
// line shows, in the number format of the interface language.
TEST_F(PosterPreviewTest, TheZoomBoxSaysTheZoomOfThePoster)
{
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ShippedLanguage lang(QString::fromLatin1(language));
        TPosterPreviewForm* poster = ShowAncestorPoster();
        ASSERT_NE(poster, nullptr);
        auto* box = poster->findChild<QComboBox*>(QStringLiteral("_TBZoomList2"));
        auto* status = poster->findChild<QLabel*>(QStringLiteral("PosterZoomPanel"));
        ASSERT_TRUE(box && status);
        // Member function pointers let one loop run all seven commands. Their order matters: the
        // views by window width and by window height are each followed by a step, which then
        // starts from a fitted zoom. The last two commands give 100 and then 77.4, which the check
        // after the loop expects.
        const struct {
            const char* what;
            void (TPosterPreviewForm::*command)();
        } commands[] = {{"whole chart", &TPosterPreviewForm::PPView5Click},
                        {"window width", &TPosterPreviewForm::PPView6Click},
                        {"smaller", &TPosterPreviewForm::TBSmaller2Click},
                        {"window height", &TPosterPreviewForm::TBPPView7Click},
                        {"bigger", &TPosterPreviewForm::TBBigger2Click},
                        {"actual size", &TPosterPreviewForm::PPView4Click},
                        {"smaller", &TPosterPreviewForm::TBSmaller2Click}};
        for (const auto& c : commands) {
            (poster->*c.command)();
            EXPECT_EQ(box->currentText(), status->text()) << c.what;
            // shown whole ("271,1%", not "71,1%")
            EXPECT_EQ(ClippedEntries(poster), QStringList()) << c.what;
        }
        EXPECT_EQ(status->text(), QString::fromLatin1(language) == u"German" ? QStringLiteral("77,4%") : QStringLiteral("77.4%"));
        // A zoom with a thousands separator, typed back as the box shows it.
        for (int i = 0; i < 9; ++i)  // 100 ... 800, 1200
            poster->TBBigger2Click();
        // From 77.4 the nine steps are 100, 125, 150, 200, 300, 400, 600, 800 and 1200, the first
        // of them with four digits.
        const QString big = box->currentText();
        EXPECT_EQ(big, QString::fromLatin1(language) == u"German" ? QStringLiteral("1.200%") : QStringLiteral("1,200%"));
        // Back to 100 first; otherwise the poster would still stand at 1200 and the typed text
        // would prove nothing.
        poster->PPView4Click();
        box->setEditText(big);
        // Takes the zoom from the text in the box. The German "1.200%" must become 1200 and not
        // 1.2, so the thousands separator has to be read by the language.
        poster->ZoomList2KeyPress();
        EXPECT_EQ(poster->PosterZoom(), 1200.f);
        EXPECT_EQ(box->currentText(), big);
        // the widest zoom texts a chart gets: the largest step, and a
        // window's width or height on a chart of one frame
        const bool german = QString::fromLatin1(language) == u"German";
        // The f suffixes matter: both pairs must have one type, float and const char*, for the
        // braces to form a list the loop can run over.
        for (const auto& [zoom, text] : {std::pair{6400.f, german ? "6.400%" : "6,400%"}, std::pair{987.6f, german ? "987,6%" : "987.6%"}}) {
            poster->SetPosterZoom(zoom);
            EXPECT_EQ(box->currentText(), QString::fromLatin1(text));
            EXPECT_EQ(ClippedEntries(poster), QStringList()) << text;
        }
    }
}

TEST_F(PosterPreviewTest, TheHourglassShowsThePartnersKinAndTheHalfSiblingsLines)
{
    // Emma (I5), daughter of Nils (I14) and Olga (I15), married Fritz (I6),
    // their daughter Greta (I7); Fritz's parents Hans (I8) and Ida (I9) and
    // brother Jakob (I10); Olga has the son Ludwig (I12) with Bernd (I2),
    // and Ludwig the daughter Marta (I13).
    AllData->SetParents(Person("@I14@"), Person("@I15@"), Person("@I5@"));
    AllData->SetParents(Person("@I6@"), Person("@I5@"), Person("@I7@"));
    AllData->SetParents(Person("@I8@"), Person("@I9@"), Person("@I6@"));
    AllData->SetParents(Person("@I8@"), Person("@I9@"), Person("@I10@"));
    // Olga is a parent here and in Emma's line above, which makes Ludwig Emma's half brother.
    AllData->SetParents(Person("@I2@"), Person("@I15@"), Person("@I12@"));
    AllData->SetParents(Person("@I12@"), nullptr, Person("@I13@"));
    TOptions& o = Options();
    o.ATPartner = o.ATProbandPartnerVorfahren = o.ATGeschwister = o.ATStiefeltern = o.ATStiefgeschwister = true;
    o.STProbandenGeschwister = o.STPartner = true;
    o.ZuDruckendeNF = 2;  // Greta continues her mother's line too
    // the title over a gradient with its halo, the statistics line, margins
    o.TafelUeberschrift = o.Footer = o.FooterPersons = o.Contrast = true;
    o.UseBackgroundColor = o.BackgroundColorGradient = true;
    o.BackgroundColor1 = 0xF0E0C0;
    o.BackgroundColor2 = 0xFFFFFF;
    o.MindestRandAbstand = 5;
    o.GroesseUeberschrift = 1.0;
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        ASSERT_TRUE(ShowChart(cpAncestor, Person("@I7@"), false));
        MainPosterPreview()->PPView4Click();
        SaveScreenshot(m_form.get(), QStringLiteral("poster-ancestor-%1").arg(QString::fromLatin1(language)));
        ASSERT_TRUE(ShowChart(cpHourglass, Person("@I5@"), false));
        TPosterPreviewForm* poster = MainPosterPreview();
        ASSERT_NE(poster, nullptr);
        poster->PPView4Click();  // 100 percent
        SaveScreenshot(m_form.get(), QStringLiteral("poster-hourglass-%1").arg(QString::fromLatin1(language)));
    }
    // everyone of the story stands in the chart
    EXPECT_EQ(LastChartPersons(), 11);
}

TEST_F(PosterPreviewTest, TheDuplicatePersonsNoticeCanBeSwitchedOffInItsBox)
{
    const QString key = QStringLiteral("DuplicatePersonsInChart");
    // 12 frames for 9 persons mean 3 duplicates and a notice; 9 frames for 9 persons mean none.
    // The second row also answers that the notice shall not come again.
    const struct {
        int frames, persons;
        bool dontShowAgain, shown, shownNextTime;
    } cases[] = {
        {12, 9, false, true, true},
        {12, 9, true, true, false},
        {9, 9, false, false, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << t.frames << t.dontShowAgain);
        Options().ShowDuplicatePersonsInChart = true;
        TestUi().messages.clear();
        TestUi().dontShowAgainAnswer = t.dontShowAgain;
        NoticeDuplicatePersons(t.frames, t.persons);
        ASSERT_EQ(TestUi().Keys().count(key), t.shown ? 1 : 0);
        if (t.shown) {
            EXPECT_FALSE(TestUi().messages.back().dontShowAgainKey.isEmpty());
            EXPECT_TRUE(TestUi().messages.back().text.startsWith(QStringLiteral("3 ")));
        }
        // The option goes off in the second row alone. The third row expects no notice next time
        // either, yet its option stays on, because no box was there to switch it off; the ||
        // covers that.
        EXPECT_EQ(Options().ShowDuplicatePersonsInChart, t.shownNextTime || !t.shown);
        TestUi().messages.clear();
        NoticeDuplicatePersons(t.frames, t.persons);
        EXPECT_EQ(TestUi().Keys().count(key), t.shownNextTime ? 1 : 0);
    }
}

TEST_F(PosterPreviewTest, ThePosterIsExportedInEveryFormatAndReadsBack)
{
    TPosterPreviewForm* poster = ShowAncestorPoster();
    ASSERT_NE(poster, nullptr);
    const QString given = CurrentPerson->GetGivenNames().section(u' ', 0, 0);
    // the picture size dialog answers with a small size
    QTimer accepter;
    // trigger() below blocks inside the size dialog's own event loop, where this timer still
    // fires. It accepts only a dialog of that object name; another modal window is left alone.
    QObject::connect(&accepter, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            if (dialog->objectName() == u"BildgroesseForm")
                dialog->accept();
    });
    accepter.start(5);
    // filter is the position of the file type in the save dialog, counted from 1, and has to match
    // the extension in the same row.
    const struct {
        const char* item;
        const char* file;
        int filter;
    } formats[] = {{"PDFItem", "chart.pdf", 1}, {"SVGItem", "chart.svg", 2}, {"PNGItem", "chart.png", 3},
                   {"JPEGItem", "chart.jpg", 4}, {"BitmapItem", "chart.bmp", 5}, {"TIFFItem", "chart.tif", 6},
                   {"GIFItem", "chart.gif", 7},  {"FileFormat11", "chart.emf", 8}, {"FileFormat12", "chart.wmf", 9}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.item);
        const QString path = m_dir.filePath(QString::fromLatin1(f.file));
        TestUi().fileAnswers << FileDialogAnswer{path, f.filter};
        QAction* action = poster->SaveMenu()->findChild<QAction*>(QString::fromLatin1(f.item));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(QFileInfo::exists(path));
        const QString ext = QFileInfo(path).suffix();
        if (ext == u"pdf") {
            if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
                continue;
            EXPECT_TRUE(Tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(given));
        } else if (ext == u"svg") {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            bool root = false, text = false;
            // atEnd() also turns true after a parse error, so broken XML ends the loop too and is
            // told apart by hasError() below.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"svg")
                    root = true;
                if (xml.isCharacters() && xml.text().contains(given))
                    text = true;
            }
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            EXPECT_TRUE(root);
            EXPECT_TRUE(text);
        } else if (ext == u"gif") {
            // giflib reads back what it wrote: one picture of 256 colours
            int error = 0;
            GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
            ASSERT_NE(gif, nullptr);
            // The screen size is known after opening, but the image count only once DGifSlurp has
            // read the records.
            ASSERT_EQ(DGifSlurp(gif), GIF_OK);
            EXPECT_EQ(QSize(gif->SWidth, gif->SHeight), poster->Chart()->SizePx);
            EXPECT_EQ(gif->ImageCount, 1);
            EXPECT_TRUE(PictureDecodesWhole(path));
            DGifCloseFile(gif, &error);
        } else if (ext == u"emf" || ext == u"wmf") {
            // the chart's own size in the metafile's header (a WMF's in
            // inches, read at 96 dots), drawn with the chart's lines
            const TRecordedPage& chart = *poster->Chart();
            // An EMF keeps the chart's pixels. A WMF of 3000 pixels at 300 dots per inch is 10
            // inches wide and reads back as 960.
            const QSize expected = ext == u"emf" ? chart.SizePx
                                                 : QSize(int(std::lround(chart.SizePx.width() * 96 / chart.DpiX)),
                                                         int(std::lround(chart.SizePx.height() * 96 / chart.DpiY)));
            QImage picture;
            PictureLoad how;
            how.StandIn = false;
            ASSERT_TRUE(LoadPictureWith(picture, path, how));
            EXPECT_LE(std::abs(picture.width() - expected.width()), 1) << picture.width();
            EXPECT_LE(std::abs(picture.height() - expected.height()), 1) << picture.height();
            EXPECT_TRUE(PictureDecodesWhole(path));
            int dark = 0;
            // Adds one for each pixel darker than mid grey; a blank picture of the right size
            // would count 0.
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    dark += qGray(picture.pixel(x, y)) < 128;
            EXPECT_GT(dark, 50);
        } else {
            const QImage picture(path);
            ASSERT_FALSE(picture.isNull());
            // the recommended size of a small chart is its own size
            EXPECT_EQ(picture.size(), poster->Chart()->SizePx);
        }
    }
    accepter.stop();
    poster->PPCloseClick();
}

// One trigger meets two file answers: No to overwriting the first brings the file dialog back for
// the second, which is then written.
TEST_F(PosterPreviewTest, AnExistingFileIsReplacedOnlyAfterYesAndTheWrittenFileIsOffered)
{
    TPosterPreviewForm* poster = ShowAncestorPoster();
    ASSERT_NE(poster, nullptr);
    const QString taken = m_dir.filePath(QStringLiteral("taken.svg"));
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    const QString fresh = m_dir.filePath(QStringLiteral("fresh"));  // the filter's extension is added
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
    TestUi().answersByKey.insert(QStringLiteral("OverwriteFile"), IDNO);
    TestUi().fileAnswers << FileDialogAnswer{taken, 2} << FileDialogAnswer{fresh, 2};
    poster->SaveMenu()->findChild<QAction*>(QStringLiteral("SVGItem"))->trigger();
    // The order of the questions shows the path taken. An offer to open the kept file, or a second
    // overwrite question, would lengthen the list.
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("OverwriteFile"), QStringLiteral("OpenOutputFileNow")}));
    QFile kept(taken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral(".svg")));
    // cancelling the dialog writes nothing and offers nothing
    TestUi().Reset();
    // No file answer is queued after the Reset, which the dialog takes as cancelled.
    poster->SaveMenu()->findChild<QAction*>(QStringLiteral("SVGItem"))->trigger();
    EXPECT_EQ(TestUi().Keys(), QStringList());
    poster->PPCloseClick();
}

TEST_F(PosterPreviewTest, ThePersonsOfAPosterAreSavedAsAFamilyFile)
{
    // the family's persons name it, as the repair would leave them
    Person("@I1@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I2@")->AddChildByPath(u"FAMS", QStringLiteral("@F1@"));
    Person("@I3@")->AddChildByPath(u"FAMC", QStringLiteral("@F1@"));
    // With the child I3 as root the chart holds I3 and both parents, the 3 persons counted at the
    // end.
    CurrentPerson = Person("@I3@");
    TPosterPreviewForm* poster = ShowAncestorPoster();
    ASSERT_NE(poster, nullptr);
    const QString out = m_dir.filePath(QStringLiteral("poster-persons.wzk"));
    TestUi().Reset();
    TestUi().fileAnswers << FileDialogAnswer{out, 1};
    poster->SaveMenu()->findChild<QAction*>(QStringLiteral("WzkItem"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(TestUi().Keys(), QStringList());  // a family file is not offered to open
    // Taken before the file is opened, since opening it replaces the loaded data.
    const int shown = LastChartPersons();
    poster->PPCloseClick();
    ASSERT_TRUE(m_form->OpenFileByName(out));
    EXPECT_EQ(CountAllPersons(), shown);
    EXPECT_EQ(shown, 3);
}

TEST(EmptyPoster, TheLikeliestCauseIsOfferedFirst)
{
    ResetOptionsToDefaults();
    TOptions& o = Options();
    // Causes are tried in a fixed order: default pictures, pictures, background picture, frame
    // design. The third row has default pictures on but pictures off, so they are passed over. The
    // name "standard" in small letters counts as the standard frame and leaves nothing to offer.
    const struct {
        bool pictures, defaultPics, background;
        const char* design;
        const char* remedy;
    } cases[] = {
        {true, true, true, "Oval", "TurnOffDefaultPics"},
        {true, false, true, "Oval", "TurnOffPictures"},
        {false, true, true, "Oval", "TurnOffBackground"},
        {false, false, false, "Oval", "SetStandardFrame"},
        {false, false, false, "standard", ""},
    };
    for (const auto& c : cases) {
        o.RahmenMitBilder = c.pictures;
        o.UseDefaultPic = c.defaultPics;
        o.UseBackgroundPicture = c.background;
        ChartOptions().FrameDesign = QString::fromLatin1(c.design);
        const QString remedy = EmptyPosterRemedy();
        EXPECT_EQ(remedy, QString::fromLatin1(c.remedy));
        if (remedy.isEmpty())
            continue;
        ApplyEmptyPosterRemedy(remedy);
        EXPECT_NE(EmptyPosterRemedy(), remedy);  // switched off: not offered again
    }
    ChartOptions().FrameDesign = QStringLiteral("Standard");
}

TEST_F(PosterPreviewTest, APosterTooLargeForAPdfPageIsOfferedSmaller)
{
    // a frame of 5 m between margins of 5 cm makes a poster wider than 5080 mm
    ChartOptions().PosterFrameWidth = 5000;
    Options().MindestRandAbstand = 50;
    TPosterPreviewForm* poster = ShowAncestorPoster();
    ASSERT_NE(poster, nullptr);
    // Dots divided by dots per inch, times 25.4, are millimetres. 5000 + 2 x 50 gives 5100, just
    // above the limit of 5080, which is 200 inches or 14400 points.
    ASSERT_GT(poster->Chart()->SizePx.width() * 25.4 / poster->Chart()->DpiX, 5080);
    const QString pdf = m_dir.filePath(QStringLiteral("big.pdf"));
    TestUi().Reset();
    TestUi().answersByKey.insert(QStringLiteral("OpenOutputFileNow"), IDNO);
    // Cancel at the resize question must leave no file behind. The second attempt stores OK under
    // the same key, which replaces this answer, and queues a file name of its own.
    TestUi().answersByKey.insert(QStringLiteral("ResizeBigPdfGraphic"), IDCANCEL);
    TestUi().fileAnswers << FileDialogAnswer{pdf, 1};
    poster->SaveMenu()->findChild<QAction*>(QStringLiteral("PDFItem"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    TestUi().answersByKey.insert(QStringLiteral("ResizeBigPdfGraphic"), IDOK);
    TestUi().fileAnswers << FileDialogAnswer{pdf, 1};
    poster->SaveMenu()->findChild<QAction*>(QStringLiteral("PDFItem"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_LT(ChartOptions().PosterFrameWidth, 5000);
    EXPECT_LE(poster->Chart()->SizePx.width() * 25.4 / poster->Chart()->DpiX, 5080);
    poster->PPCloseClick();
}

TEST_F(PosterPreviewTest, WithoutAPrinterTheTilesGoIntoAPdfFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    TPosterPreviewForm* poster = ShowAncestorPoster();
    ASSERT_NE(poster, nullptr);
    int offered = 0;
    // Answers the question for the range of tiles: it notes how many are offered, takes them all
    // in two collated copies and returns true to go ahead.
    poster->ChooseTiles = [&offered](int tiles, int& from, int& to, int& copies, bool& collate) {
        offered = tiles;
        from = 1;
        to = tiles;
        copies = 2;
        collate = true;
        return true;
    };
    const QString pdf = m_dir.filePath(QStringLiteral("tiles.pdf"));
    TestUi().fileAnswers << FileDialogAnswer{pdf, 1};
    poster->PPPrint2Click();
    // the sheets the preview names (Letter in this locale: 8.5 x 11 inches)
    // at the chart's 300 dpi, overlapping by a centimetre
    ASSERT_EQ(poster->Chart()->DpiX, 300);
    // 8.5 x 300 = 2550, 11 x 300 = 3300 and a centimetre is 300 / 2.54 = 118 dots, which is why
    // 300 dpi is asserted first. The form's own tiling must agree with this one.
    const TPosterTiling tiling = MakePosterTiling(poster->Chart()->SizePx.width(), poster->Chart()->SizePx.height(),
                                                  2550, 3300, 118);
    EXPECT_EQ(offered, tiling.TileCount());
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    // Two copies of each tile, so a poster of 4 tiles gives 8 pages. The blanks after "Pages:"
    // follow pdfinfo's column layout.
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(2 * tiling.TileCount()))) << info.toStdString();
    // Letter in points: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts"))) << info.toStdString();
    // a page a step in the progress window
    EXPECT_EQ(TestUi().progressCaptions, QStringList{QStringLiteral("Printing the chart")});
    EXPECT_EQ(TestUi().progressTotal, 2 * tiling.TileCount());
    EXPECT_EQ(TestUi().progressPosition, 2 * tiling.TileCount());
    EXPECT_EQ(TestUi().progressEnds, 1);
    poster->PPCloseClick();
}

TEST_F(PosterPreviewTest, ADroppedPictureIsCheckedBeforeItBecomesTheBackground)
{
    Options().UseBackgroundPicture = false;
    Options().UseBackgroundColor = true;
    // not a picture, though named like one
    const QString fake = m_dir.filePath(QStringLiteral("fake.png"));
    {
        QFile f(fake);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture at all");
    }
    EXPECT_FALSE(TakePosterBackground(fake));
    EXPECT_FALSE(TakePosterBackground(m_dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(Options().UseBackgroundPicture);
    // a picture with its side file
    const QString picture = m_dir.filePath(QStringLiteral("paper.png"));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(picture));
    {
        QFile side(m_dir.filePath(QStringLiteral("paper.ini")));
        ASSERT_TRUE(side.open(QIODevice::WriteOnly));
        // The values 0 and 1 are the reverse of those expected for the plain picture further down,
        // which shows that this file decided them.
        side.write("[Tafel]\r\nBackgroundPictureProportional=0\r\nBackgroundPictureBehindChart=1\r\n");
    }
    Options().BackgroundPictureCutOff = false;
    ASSERT_TRUE(TakePosterBackground(picture));
    EXPECT_TRUE(Options().UseBackgroundPicture);
    EXPECT_FALSE(Options().UseBackgroundColor);
    EXPECT_EQ(Options().BackgroundPictureName, QFileInfo(picture).absoluteFilePath());
    EXPECT_FALSE(Options().BackgroundPictureProportional);
    EXPECT_TRUE(Options().BackgroundPictureBehindChart);
    EXPECT_FALSE(Options().BackgroundPictureCutOff);  // not in the side file: unchanged
    // without a side file: on, off, on
    const QString plain = m_dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(image.save(plain));
    // All three settings still have the reverse values from the picture before, so each one has to
    // be written anew.
    ASSERT_TRUE(TakePosterBackground(plain));
    EXPECT_TRUE(Options().BackgroundPictureProportional);
    EXPECT_FALSE(Options().BackgroundPictureBehindChart);
    EXPECT_TRUE(Options().BackgroundPictureCutOff);
    // Cleared by hand, since the options outlive the test and the name points into this test's
    // folder.
    Options().UseBackgroundPicture = false;
    Options().UseBackgroundColor = false;
    Options().BackgroundPictureName.clear();
}

}  // namespace

}  // namespace wzk::test
