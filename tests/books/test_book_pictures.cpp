// Pictures in books: pixel sizes by the resolution option, the size and
// place in the paragraph, grey for monochrome books, which picture of a
// person shows (and when a placeholder stands in), pictures kept as JPEG or
// PNG, never as bitmaps, and a picture file that does not decode left out
// with a line in the document's report.

#include "TestEnv.h"
#include "TreeLines.h"
#include "books/BookPdf.h"
#include "books/BookPictures.h"
#include "books/DocxWriter.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "settings/Optionen.h"
#include "settings/OptionTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

// A picture with colour everywhere, so that grey and cropping show.
QImage Colourful(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    // A new QImage has undefined pixels, so the whole area is filled before the left half is
    // painted over. Both colours have channels far apart (200 against 40, 160 against 30), well
    // beyond the tolerance of IsGrey.
    p.fillRect(image.rect(), QColor(200, 40, 40));
    p.fillRect(QRect(0, 0, width / 2, height), QColor(30, 160, 60));
    return image;
}

// Looks at every seventh pixel in both directions and stops at the first coloured one. Channels
// may differ by up to 3, because JPEG coding shifts them slightly. An image without pixels yields
// true.
bool IsGrey(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) > 3 || std::abs(c.green() - c.blue()) > 3)
                return false;
        }
    return true;
}

// Gives each test an empty document, a fresh AllData and a temporary folder of picture files.
// Persons built by a test belong to the fixture and not to AllData, and paragraphs belong to
// m_doc, so the raw pointers in the tests are borrowed.
class BookPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_language = std::make_unique<ShippedLanguage>(QStringLiteral("English"));
        AllData = new TAllData();
        ResetOptionsToDefaults();
        // The expected pixel sizes in the tests rest on these shapes: 3 to 2 for the landscape and
        // 1 to 2 for the portrait.
        m_landscape = Write("landscape.jpg", Colourful(600, 400), "JPEG");
        m_portrait = Write("portrait.png", Colourful(300, 600), "PNG");
        m_broken = m_dir.filePath(QStringLiteral("broken.jpg"));
        WriteBytes(m_broken, QByteArray("\xFF\xD8\xFF\xE0 this is no picture at all", 33));
        // The three placeholder files hold the same pixels under different names. Tests tell them
        // apart by the stored picture's pointer, not by its look.
        m_male = Write("male.png", Colourful(64, 64), "PNG");
        m_female = Write("female.png", Colourful(64, 64), "PNG");
        m_unknown = Write("unknown.png", Colourful(64, 64), "PNG");
        m_para = m_doc.Editor.Paras.AppendPara(QString());
    }
    void TearDown() override
    {
        // The persons go first, while AllData still exists.
        m_people.clear();
        // Raised only around the delete and lowered again, so that the next test starts with the
        // flag off.
        FreeingAll = true;
        delete AllData;
        // The global would otherwise point to freed memory until the next SetUp.
        AllData = nullptr;
        FreeingAll = false;
        ResetOptionsToDefaults();
        m_language.reset();
    }
    // The format is passed on its own and does not depend on the file name. Writing to a name
    // already used replaces that file, which the test of changed files relies on.
    QString Write(const char* name, const QImage& image, const char* format)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // A person from GEDCOM lines below its INDI line.
    TPerson* Person(const QString& lines)
    {
        auto person = std::make_unique<TPerson>(false);
        BuildTree(person->Data, lines);
        // When the vector grows it moves the unique_ptrs and not the persons, so pointers returned
        // earlier stay valid until TearDown.
        m_people.push_back(std::move(person));
        return m_people.back().get();
    }
    TAXWLogPara* NewPara() { return m_doc.Editor.Paras.AppendPara(QString()); }

    QTemporaryDir m_dir;
    std::unique_ptr<ShippedLanguage> m_language;
    QString m_landscape, m_portrait, m_broken, m_male, m_female, m_unknown;
    TDOCXReadWrite m_doc;
    TAXWLogPara* m_para = nullptr;
    // Owns what Person() returns.
    std::vector<std::unique_ptr<TPerson>> m_people;
};

TEST_F(BookPicturesTest, PixelSizesFollowTheResolutionOption)
{
    // dpi is the option's value and not a resolution. The results fit 72, 150 and 300 pixels per
    // inch at 72 points to the inch: 100 points at option 1 give 100 * 150 / 72 = 208, at option 2
    // they give 417. For option 3 PictureFilePixels answers -1, which leaves a picture file at its
    // own size, while StoredPicturePixels stays at 417.
    const struct {
        int dpi;
        int placeholder24, file100, stored100;
    } cases[] = {{0, 24, 100, 100}, {1, 50, 208, 208}, {2, 100, 417, 417}, {3, 100, -1, 417}};
    for (const auto& c : cases) {
        Options().BookPicDpi = c.dpi;
        EXPECT_EQ(StoredPicturePixels(24), c.placeholder24) << c.dpi;
        EXPECT_EQ(PictureFilePixels(100), c.file100) << c.dpi;
        EXPECT_EQ(StoredPicturePixels(100), c.stored100) << c.dpi;
    }
}

TEST_F(BookPicturesTest, PictureFileIsLoadedAtItsPixelsAndPlacedAtNinetyPercent)
{
    // The longer side gets the pixels of the option and the shorter one follows, cut to whole
    // pixels: 600 x 400 at 208 gives 400 * 208 / 600 = 138. Option 3 keeps 600 x 400. Cropping
    // makes a square first, so option 3 then yields the shorter side, 400 x 400.
    const struct {
        int dpi;
        bool crop;
        const QString* file;
        QSize pixels;
        // True where the width is the side set to 90.5 points. An uncropped portrait has its
        // height set instead.
        bool widthSet;
    } cases[] = {
        {0, false, &m_landscape, {100, 66}, true},  {1, false, &m_landscape, {208, 138}, true},
        {2, false, &m_landscape, {417, 278}, true}, {3, false, &m_landscape, {600, 400}, true},
        {1, true, &m_landscape, {208, 208}, true},  {3, true, &m_landscape, {400, 400}, true},
        {1, false, &m_portrait, {104, 208}, false}, {0, true, &m_portrait, {100, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " crop " << c.crop << " " << c.file->toStdString());
        Options().BookPicDpi = c.dpi;
        // A paragraph of its own for each case, so that alignment and content come from this one
        // insertion.
        TAXWLogPara* para = NewPara();
        TAXWGraphicPicture* picture = InsertPictureFile(para, *c.file, 100, c.crop);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Data()->PixelSize(), c.pixels);
        EXPECT_EQ(para->PAPX().Alignment, axptaRight);
        EXPECT_EQ(picture->FWrap, agowInLine);
        EXPECT_EQ(picture->FOMargLeft, 0);
        EXPECT_EQ(picture->FOMargRight, 0);
        // the longer side: 90 % of 100 points cut to whole points, plus half a point
        EXPECT_DOUBLE_EQ(std::max(picture->Width(), picture->Height()), 90.5);
        // The check before it takes the larger side whichever it is; this one makes sure it is the
        // right side.
        EXPECT_DOUBLE_EQ(c.widthSet ? picture->Width() : picture->Height(), 90.5);
        EXPECT_EQ(para->Content().front().kind, TAXWInline::Image) << "at the paragraph's start";
    }
}

TEST_F(BookPicturesTest, PicturesAreKeptCompressedNeverAsBitmaps)
{
    Options().BookPicDpi = 2;
    // A bitmap read from a file comes out as JPEG, whereas one handed over as a QImage becomes PNG
    // unless the caller asks for JPEG.
    const QString bmp = Write("scan.bmp", Colourful(800, 600), "BMP");
    const struct {
        const QString* file;
        const char* mime;
    } cases[] = {{&m_landscape, "image/jpeg"}, {&m_portrait, "image/png"}, {&bmp, "image/jpeg"}};
    for (const auto& c : cases) {
        TAXWGraphicPicture* picture = InsertPictureFile(NewPara(), *c.file, 100, false);
        ASSERT_TRUE(picture) << c.file->toStdString();
        EXPECT_EQ(picture->Data()->Mime(), QByteArray(c.mime)) << c.file->toStdString();
        // The MIME type is only a label, so the data itself is checked too: a BMP file starts with
        // the letters BM.
        EXPECT_FALSE(picture->Data()->Bytes().startsWith("BM"));
    }
    // a bitmap of the caller's goes in as PNG unless it is a photograph
    QImage cover = Colourful(400, 300);
    EXPECT_EQ(InsertBitmapPicture(NewPara(), cover, 200)->Data()->Mime(), QByteArray("image/png"));
    EXPECT_EQ(InsertBitmapPicture(NewPara(), cover, 200, TBookPictureCoding::Jpeg)->Data()->Mime(),
              QByteArray("image/jpeg"));
    // a photograph of 417 pixels stays small: far below its bitmap of 417 x 278 x 3 bytes
    TAXWGraphicPicture* photo = InsertPictureFile(NewPara(), m_landscape, 100, false);
    // The limit is a tenth of the raw size: 417 * 278 * 3 = 347778 bytes, so 34777.
    EXPECT_LT(photo->Data()->Bytes().size(), 417 * 278 * 3 / 10);
}

TEST_F(BookPicturesTest, UnreadablePictureIsLeftOutWithALineInTheReport)
{
    const QString emf = m_dir.filePath(QStringLiteral("drawing.emf"));
    WriteBytes(emf, QByteArray(64, '\x01'));
    // Each file is offered twice, once for a paragraph and once for the document's store, yet the
    // report gets one line per file. Both ways must return null and leave the paragraph empty.
    for (const QString& file : {m_broken, emf}) {
        TAXWLogPara* para = NewPara();
        EXPECT_EQ(InsertPictureFile(para, file, 100, false), nullptr);
        EXPECT_TRUE(para->Content().empty()) << "no placeholder icon in its place";
        EXPECT_EQ(AddDocumentPicture(&m_doc, file, 24, false), nullptr);
    }
    const QStringList& report = m_doc.Editor.Report();
    // Must stop the test when the count is wrong, since the next lines index into the list. The
    // lines stand in the order in which the files were first tried.
    ASSERT_EQ(report.size(), 2) << report.join(u'\n').toStdString();
    EXPECT_TRUE(report[0].contains(QStringLiteral("broken.jpg")));
    EXPECT_TRUE(report[1].contains(QStringLiteral("drawing.emf")));
    // a person's unreadable picture: the placeholder of the sex, the same report line once
    TAXWPictureData* male = AddDocumentPicture(&m_doc, m_male, 24, false);
    // The death record keeps the person from counting as living, so the unreadable file is the
    // only reason for the placeholder.
    TPerson* man = Person(QStringLiteral("1 SEX M\n1 OBJE\n2 FILE ") + m_broken + QStringLiteral("\n1 DEAT Y\n2 DATE 1800"));
    TAXWGraphicPicture* shown = InsertPersonPicture(NewPara(), man, 24, false, male, nullptr, nullptr, false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Data(), male);
    EXPECT_EQ(m_doc.Editor.Report().size(), 2);
}

TEST_F(BookPicturesTest, PersonShowsOwnPictureOrThePlaceholderOfItsSex)
{
    // The placeholders are stored once here and passed to each insertion, which must place these
    // same objects.
    TAXWPictureData* male = AddDocumentPicture(&m_doc, m_male, 24, false);
    TAXWPictureData* female = AddDocumentPicture(&m_doc, m_female, 24, false);
    TAXWPictureData* unknown = AddDocumentPicture(&m_doc, m_unknown, 24, false);
    ASSERT_TRUE(male && female && unknown);
    // Counted after the placeholders are stored, so that the final check sees only what the
    // persons add.
    const int stored = m_doc.Editor.Pictures.Count();
    // Cases without these lines are the living persons.
    const QString dead = QStringLiteral("\n1 DEAT Y\n2 DATE 1800");
    const QString own = QStringLiteral("\n1 OBJE\n2 FILE ") + m_landscape;
    // The order matters: Male, Female and Unknown serve as indexes 1 to 3 into expected[] below.
    // Own takes slot 0, which is never compared, and Nothing leaves the loop before the lookup.
    enum Shows { Own, Male, Female, Unknown, Nothing };
    const struct {
        const char* what;
        QString lines;
        // withMale false passes null for the male placeholder while the other two stay available.
        // The man then shows nothing; no other sex's placeholder stands in for him.
        bool noPrintPrivacy, hideLiving, withMale;
        Shows shows;
    } cases[] = {
        {"dead man with a picture", "1 SEX M" + own + dead, false, false, true, Own},
        {"man without a picture", "1 SEX M" + dead, false, false, true, Male},
        {"woman whose picture is missing", "1 SEX F\n1 OBJE\n2 FILE /nowhere/x.jpg" + dead, false, false, true, Female},
        {"person of no sex", QStringLiteral("1 NAME x") + dead, false, false, true, Unknown},
        {"other sex", "1 SEX X" + dead, false, false, true, Unknown},
        {"picture marked as a document", "1 SEX F\n1 OBJE\n2 FILE " + m_landscape + "\n3 _CTYP document" + dead, false,
         false, true, Female},
        {"picture marked to be ignored", "1 SEX F\n1 OBJE\n2 FILE " + m_landscape + "\n3 _CTYP ignore" + dead, false,
         false, true, Female},
        {"private person, privacy on", "1 SEX M\n1 RESN privacy" + own + dead, true, false, true, Male},
        {"private person, privacy off", "1 SEX M\n1 RESN privacy" + own + dead, false, false, true, Own},
        {"living person, hidden", "1 SEX F" + own, false, true, true, Female},
        {"living person, shown", "1 SEX F" + own, false, false, true, Own},
        {"man, no male placeholder", "1 SEX M" + dead, false, false, false, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Privacy needs both the option and the RESN line: the same private person shows his own
        // picture when the option is off.
        Options().NoPrintPrivacy = c.noPrintPrivacy;
        TAXWLogPara* para = NewPara();
        // Starts from spacing other than zero, so that the zeros checked below must come from the
        // call.
        para->PAPX().SpaceBefore = 6;
        para->PAPX().SpaceAfter = 6;
        TAXWGraphicPicture* picture =
            InsertPersonPicture(para, Person(c.lines), 40, false, c.withMale ? male : nullptr, female, unknown, c.hideLiving);
        // Holds also for the case that places no picture: the spacing is cleared for any person
        // given.
        EXPECT_EQ(para->PAPX().SpaceBefore, 0.0);
        EXPECT_EQ(para->PAPX().SpaceAfter, 0.0);
        EXPECT_FALSE(para->PAPX().Alignment.has_value()) << "the alignment stays";
        if (c.shows == Nothing) {
            EXPECT_EQ(picture, nullptr);
            EXPECT_TRUE(para->Content().empty());
            continue;
        }
        ASSERT_TRUE(picture);
        TAXWPictureData* const expected[] = {nullptr, male, female, unknown};
        // The own picture has no pointer known beforehand, so it is recognised by being none of
        // the placeholders.
        if (c.shows == Own)
            EXPECT_TRUE(picture->Data() != male && picture->Data() != female && picture->Data() != unknown);
        else
            EXPECT_EQ(picture->Data(), expected[c.shows]) << "placed by reference, not copied";
        // The longer side gets the full 40 points; the cut to 90 percent belongs to
        // InsertPictureFile only.
        EXPECT_DOUBLE_EQ(std::max(picture->Width(), picture->Height()), 40.0);
    }
    // placeholders were never stored again, the one own picture once
    EXPECT_EQ(m_doc.Editor.Pictures.Count(), stored + 1);
    // no person: nothing at all, the spacing stays
    TAXWLogPara* para = NewPara();
    para->PAPX().SpaceAfter = 6;
    // With no person the call returns before it touches the paragraph, unlike the case of a person
    // without any picture.
    EXPECT_EQ(InsertPersonPicture(para, nullptr, 40, false, male, female, unknown, false), nullptr);
    EXPECT_EQ(para->PAPX().SpaceAfter, 6.0);
}

TEST_F(BookPicturesTest, PersonPictureIsSquareByOptionAndSizedExactly)
{
    TPerson* woman = Person(QStringLiteral("1 SEX F\n1 OBJE\n2 FILE ") + m_portrait + QStringLiteral("\n1 DEAT Y"));
    // The portrait is 300 x 600. Uncropped at option 1 its height gets 50 pixels and 24 points,
    // which leaves 25 pixels and 12 points for the width. Option 3 gives 100 pixels here and not
    // the file's own size, as person pictures follow StoredPicturePixels.
    const struct {
        bool square;
        int dpi;
        QSize pixels;
        double width, height;
    } cases[] = {{true, 1, {50, 50}, 24, 24}, {false, 1, {25, 50}, 12, 24}, {true, 3, {100, 100}, 24, 24}};
    for (const auto& c : cases) {
        Options().BookProfilePicSquare = c.square;
        Options().BookPicDpi = c.dpi;
        TAXWGraphicPicture* picture = InsertPersonPicture(NewPara(), woman, 24, false, nullptr, nullptr, nullptr, false);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Data()->PixelSize(), c.pixels);
        EXPECT_DOUBLE_EQ(picture->Width(), c.width);
        EXPECT_DOUBLE_EQ(picture->Height(), c.height);
    }
}

TEST_F(BookPicturesTest, MonochromeTurnsPicturesGrey)
{
    // the caller's bitmap is grey afterwards too
    Options().BookMonochrome = true;
    // Needs a named variable, because the call changes the caller's image itself when the option
    // is on.
    QImage cover = Colourful(120, 80);
    TAXWGraphicPicture* placed = InsertBitmapPicture(m_para, cover, 100);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(IsGrey(cover));
    EXPECT_TRUE(IsGrey(placed->Data()->Image()));
    Options().BookMonochrome = false;
    QImage colour = Colourful(120, 80);
    EXPECT_FALSE(IsGrey(InsertBitmapPicture(NewPara(), colour, 100)->Data()->Image()));
    EXPECT_FALSE(IsGrey(colour));

    // stored and person pictures follow their own flag
    EXPECT_TRUE(IsGrey(AddDocumentPicture(&m_doc, m_male, 24, true)->Image()));
    // The same file as in the line before: the grey version already stored must not be handed out
    // for a colour request.
    EXPECT_FALSE(IsGrey(AddDocumentPicture(&m_doc, m_male, 24, false)->Image()));
    TPerson* man = Person(QStringLiteral("1 SEX M\n1 OBJE\n2 FILE ") + m_landscape + QStringLiteral("\n1 DEAT Y"));
    // BookMonochrome is off by now, so the grey can only come from the argument.
    EXPECT_TRUE(IsGrey(InsertPersonPicture(NewPara(), man, 40, true, nullptr, nullptr, nullptr, false)->Data()->Image()));
    EXPECT_FALSE(IsGrey(InsertPersonPicture(NewPara(), man, 40, false, nullptr, nullptr, nullptr, false)->Data()->Image()));
}

TEST_F(BookPicturesTest, PlaceholdersComeFromTheProfileFileOptions)
{
    // The three options cover the three cases in turn: a file that exists, an empty path, and a
    // path to a file that is not there. The last two give null.
    Options().MaleProfileFile = m_male;
    Options().FemaleProfileFile = QString();
    Options().UnknownProfileFile = m_dir.filePath(QStringLiteral("missing.png"));
    Options().BookMonochrome = true;
    Options().BookPicDpi = 1;
    const TBookPlaceholders placeholders = AddPlaceholderPictures(&m_doc);
    ASSERT_TRUE(placeholders.Male);
    // Placeholders are stored for 24 points, which is 50 pixels at option 1.
    EXPECT_EQ(placeholders.Male->PixelSize(), QSize(50, 50));
    EXPECT_TRUE(IsGrey(placeholders.Male->Image()));
    EXPECT_EQ(placeholders.Female, nullptr);
    EXPECT_EQ(placeholders.Unknown, nullptr);
    // A file that is there but does not decode does get a report line; one that is absent does
    // not.
    EXPECT_TRUE(m_doc.Editor.Report().isEmpty()) << "a missing placeholder is no fault";
}

TEST_F(BookPicturesTest, FileIsStoredOncePerDocumentAndForm)
{
    TPerson* man = Person(QStringLiteral("1 SEX M\n1 OBJE\n2 FILE ") + m_landscape + QStringLiteral("\n1 DEAT Y"));
    // Returns the stored picture and not the placed one, so two equal pointers mean that both
    // places share one copy in the document.
    const auto place = [man](TAXWLogPara* para, int size, bool grey) {
        TAXWGraphicPicture* picture = InsertPersonPicture(para, man, size, grey, nullptr, nullptr, nullptr, false);
        EXPECT_TRUE(picture);
        return picture ? picture->Data() : nullptr;
    };
    TAXWPictureData* first = place(NewPara(), 40, false);
    EXPECT_EQ(place(NewPara(), 40, false), first);
    EXPECT_EQ(m_doc.Editor.Pictures.Count(), 1);
    // another form is another picture: size, grey, square
    EXPECT_NE(place(NewPara(), 60, false), first);
    EXPECT_NE(place(NewPara(), 40, true), first);
    Options().BookProfilePicSquare = !Options().BookProfilePicSquare;
    EXPECT_NE(place(NewPara(), 40, false), first);
    // Flipped back, so that the later calls ask for the first form again.
    Options().BookProfilePicSquare = !Options().BookProfilePicSquare;
    TAXWGraphicPicture* placed = InsertPictureFile(NewPara(), m_landscape, 100, false);
    TAXWGraphicPicture* twice = InsertPictureFile(NewPara(), m_landscape, 100, false);
    ASSERT_TRUE(placed && twice);
    EXPECT_EQ(twice->Data(), placed->Data());
    // The five are the first picture, the one at size 60, the grey one, the one with the square
    // option flipped, and the one from InsertPictureFile, which was placed twice but stored once.
    EXPECT_EQ(m_doc.Editor.Pictures.Count(), 5);
    // a cleared document stores it anew, and so does another document
    m_doc.Clear();
    TAXWPictureData* again = place(m_doc.Editor.Paras.AppendPara(QString()), 40, false);
    // Must hold before At(0) is used in the next line.
    ASSERT_EQ(m_doc.Editor.Pictures.Count(), 1);
    // Compared with the document's current list and not with first: that picture went with the
    // cleared document, and its address may have been given out again.
    EXPECT_EQ(again, m_doc.Editor.Pictures.At(0));
    TDOCXReadWrite other;
    TAXWPictureData* there = place(other.Editor.Paras.AppendPara(QString()), 40, false);
    ASSERT_EQ(other.Editor.Pictures.Count(), 1);
    EXPECT_EQ(there, other.Editor.Pictures.At(0));
    // a changed file is read again
    Write("landscape.jpg", Colourful(300, 300), "JPEG");
    {
        QFile file(m_landscape);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The rewrite can fall into the same tick of the file clock as the first writing. Moving
        // the time a minute ahead makes the change certain to show.
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    EXPECT_NE(place(m_doc.Editor.Paras.AppendPara(QString()), 40, false), again);
    // The earlier version stays stored beside the new one, since paragraphs already placed still
    // refer to it.
    EXPECT_EQ(m_doc.Editor.Pictures.Count(), 2);
}

TEST_F(BookPicturesTest, ManyPicturesMakeSmallFilesWithTheirOwnFormats)
{
    // a page of persons with pictures, a stored placeholder placed often
    Options().BookPicDpi = 2;
    const QString photo = Write("photo.jpg", Colourful(1600, 1200), "JPEG");
    TAXWPictureData* male = AddDocumentPicture(&m_doc, m_male, 24, false);
    TPerson* woman = Person(QStringLiteral("1 SEX F\n1 OBJE\n2 FILE ") + photo + QStringLiteral("\n1 DEAT Y"));
    TPerson* man = Person(QStringLiteral("1 SEX M\n1 DEAT Y"));
    // Even numbers place the woman's photograph and odd ones the man's placeholder, 20 of each.
    // Both are placed by reference, so the files should hold each picture's data only once.
    for (int i = 0; i < 40; ++i) {
        TAXWLogPara* para = NewPara();
        InsertPersonPicture(para, i % 2 ? man : woman, 40, false, male, nullptr, nullptr, false);
        para->AppendPlainText(QStringLiteral("Person %1").arg(i + 1));
    }
    // A PNG source beside the JPEG photograph, so that both formats occur in one document.
    InsertPictureFile(NewPara(), m_portrait, 200, false);
    const QString docx = m_dir.filePath(QStringLiteral("pictures.docx"));
    const QString pdf = m_dir.filePath(QStringLiteral("pictures.pdf"));
    QString error;
    ASSERT_TRUE(WriteBookDocx(m_doc.Editor, docx, &error)) << error.toStdString();
    ASSERT_TRUE(WriteBookPdf(m_doc.Editor, pdf, &error)) << error.toStdString();
    const QByteArray zip = ReadBytes(docx);
    // Searching the raw bytes works because a ZIP archive keeps the names of its entries
    // uncompressed.
    EXPECT_TRUE(zip.contains(".jpeg")) << "the photographs as JPEG";
    EXPECT_TRUE(zip.contains(".png")) << "the drawings as PNG";
    EXPECT_FALSE(zip.contains(".bmp"));
    // 20 photographs of 167 pixels and the rest: far below one bitmap of the source
    EXPECT_LT(zip.size(), 1600 * 1200 * 3 / 10);
    // The same limit as for the DOCX file: 1600 * 1200 * 3 / 10 = 576000 bytes. At option 2 a
    // picture of 40 points needs only 40 * 300 / 72 = 167 pixels, so a source embedded at full
    // size would show here.
    EXPECT_LT(QFileInfo(pdf).size(), 1600 * 1200 * 3 / 10);
    // Only when the variable is set is the PDF kept for viewing, as the temporary folder vanishes
    // with the fixture. The result of the copy does not affect the test.
    if (const QByteArray keep = qgetenv("WZK_SCREENSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("book-pictures.pdf")));
}

}  // namespace
}  // namespace wzk::test
