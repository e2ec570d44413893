// The family book's entries on a small file written here: the head's other
// names and remarks, two families with their Roman numerals, a family
// without marriage, witnesses (a private one left out, also from the name
// index), the second index entry under a married name, the picture rows of
// head and family, pictures whose data is cut off left out like missing
// ones (also in the ancestor book and the personal sheet), and the village
// book's picture table of its place.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/AncestorBook.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookSheets.h"
#include "books/FamilyBook.h"
#include "core/PlaceIndex.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace wzk::test {
namespace {

class FamilyBookEntryTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        for (const char* name : {"adam.png", "haus.png", "hof.png", "hochzeit.png", "dorf1.png", "dorf2.png"}) {
            QImage image(60, 40, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            ASSERT_TRUE(image.save(Picture(name)));
        }
        QString ged = QString::fromUtf8(R"(0 HEAD
1 GEDC
2 VERS 5.5.1
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Adam /Kern/
1 NAME Adalbert /Kern/
2 TYPE aka
1 SEX M
1 NOTE Schmied im Dorf
1 OBJE
2 FILE %ADAM%
1 OBJE
2 FILE %HAUS%
2 TITL Das Haus
1 OBJE
2 FILE %HOF%
1 BIRT
2 DATE 1800
2 PLAC Kernhausen
1 FAMS @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME Berta /Stein/
2 _MARNM Kern
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Clara /Moos/
1 SEX F
1 FAMS @F2@
0 @I4@ INDI
1 NAME Walter /Zeuge/
1 SEX M
0 @I5@ INDI
1 NAME Geheim /Zeuge/
1 SEX M
1 RESN privacy
0 @I6@ INDI
1 NAME Dora /Kern/
1 SEX F
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I6@
1 MARR
2 DATE 1825
2 PLAC Kernhausen
2 _WITN Hans Frei
2 ASSO @I4@
3 RELA Witness
2 ASSO @I5@
3 RELA Witness
1 OBJE
2 FILE %HOCHZEIT%
2 TITL Die Hochzeit
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
0 @L1@ _LOC
1 NAME Kernhausen
1 NOTE Ein Dorf.
1 OBJE
2 FILE %DORF1%
2 TITL Kirche
1 OBJE
2 FILE %NOWHERE%
1 OBJE
2 FILE %DORF2%
0 TRLR
)");
        ged.replace(u"%ADAM%"_qs, Picture("adam.png"))
            .replace(u"%HAUS%"_qs, Picture("haus.png"))
            .replace(u"%HOF%"_qs, Picture("hof.png"))
            .replace(u"%HOCHZEIT%"_qs, Picture("hochzeit.png"))
            .replace(u"%DORF1%"_qs, Picture("dorf1.png"))
            .replace(u"%DORF2%"_qs, Picture("dorf2.png"))
            .replace(u"%NOWHERE%"_qs, Picture("missing.png"));
        ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("entries.ged"), ged)));
        TOptions& o = Options();
        o.BookFamilyTrees = false;
        o.BookNameIndex = 1;
        o.ListNotes = true;
        o.ListSources = true;
        o.BookSourceIndex = false;
        o.NoPrintPrivacy = true;
        o.BookShowPics = 3;
        o.BookProfileNotDoubled = true;
    }
    QString Picture(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The texts of the rows of every table, one row a line of cell texts
    // joined by "|", line breaks as "/", a picture as "[picture]".
    QStringList Rows() const
    {
        QStringList rows;
        const TAXWLogParas& body = m_doc.Editor.Paras;
        for (int i = 0; i < body.Count(); ++i) {
            if (!body.ItemAt(i)->IsTable())
                continue;
            const auto* table = static_cast<const TAXWTable*>(body.ItemAt(i));
            if (table->ColumnCount() < 2)
                continue;  // the title page
            for (int r = 0; r < table->RowCount(); ++r) {
                QStringList cells;
                for (const auto& cell : table->GetRows(r)->Cells) {
                    QString text;
                    int pictures = 0;
                    ForEachPara(cell->Paras(), [&](const TAXWLogPara& p) {
                        text += p.PlainText();
                        for (const TAXWInline& c : p.Content())
                            pictures += c.kind == TAXWInline::Image;
                        return true;
                    });
                    text.replace(u'\n', u'/');
                    if (pictures > 0)
                        text += QStringLiteral("[picture]");
                    cells << text;
                }
                rows << cells.join(u'|');
            }
        }
        return rows;
    }
    QStringList BodyTexts() const { return ParaTexts(m_doc.Editor.Paras); }
    TDOCXReadWrite m_doc;
};

TEST_F(FamilyBookEntryTest, HeadFamiliesPartnersAndChildrenInTheirRows)
{
    Options().FBName = QStringLiteral("Kern");
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 9) << rows.join(u'\n').toStdString();
    // The head: number, his names and his primary picture in the last
    // column; his other two pictures side by side, the titled one with its
    // title; his note in a row of its own (notes at the end).
    EXPECT_EQ(rows[0], u"1.|Kern, Adam, Adalbert Kern, 1800 Kernhausen|[picture]"_qs);
    EXPECT_EQ(rows[1], u"|/Das Haus[picture]|[picture]"_qs);
    EXPECT_EQ(rows[2], u"|Schmied im Dorf"_qs);
    // The first family: marriage with its numeral, the witnesses but the
    // private one; then the family's picture, the wife and the child.
    const QString marriage = rows[3];
    EXPECT_TRUE(marriage.contains(u"\u00a0I."_qs)) << marriage.toStdString();
    EXPECT_TRUE(marriage.contains(u"Hans Frei"_qs)) << marriage.toStdString();
    EXPECT_TRUE(marriage.contains(u"Walter"_qs)) << marriage.toStdString();
    EXPECT_FALSE(marriage.contains(u"Geheim"_qs)) << marriage.toStdString();
    EXPECT_TRUE(marriage.contains(u"1825"_qs)) << marriage.toStdString();
    EXPECT_EQ(rows[4], u"|/Die Hochzeit[picture]|"_qs);
    EXPECT_EQ(rows[5], u"|Stein, Berta"_qs);
    EXPECT_EQ(rows[6], u"|1.|Dora"_qs);
    // The second family has no marriage event: the married sign, "II."
    // and "...".
    EXPECT_TRUE(rows[7].endsWith(u"\u00a0II.\u00a0..."_qs)) << rows[7].toStdString();
    EXPECT_EQ(rows[8], u"|Moos, Clara"_qs);
    // With the notes in the text the note is the head's remark.
    Options().ListNoteSourceAtEnd = false;
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    EXPECT_EQ(Rows()[0], u"1.|Kern, Adam, Adalbert Kern (Schmied im Dorf), 1800 Kernhausen|[picture]"_qs);
}

TEST_F(FamilyBookEntryTest, NameIndexTakesWitnessesAndMarriedNamesButNoPrivatePerson)
{
    TOptions& o = Options();
    o.FBName = QStringLiteral("Kern");
    o.FamilyNameMode = 2;
    o.BookNameIndex = 2;  // with given names
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const QStringList body = BodyTexts();
    const qsizetype start = body.indexOf(TranslateKey(QStringLiteral("NameIndex")));
    ASSERT_GE(start, 0);
    const qsizetype end = body.indexOf(TranslateKey(QStringLiteral("PlaceIndex")));
    const QString index = body.mid(start, end > start ? end - start : -1).join(u'\n');
    EXPECT_TRUE(index.contains(u"Zeuge"_qs)) << index.toStdString();
    EXPECT_TRUE(index.contains(u"Walter"_qs)) << index.toStdString();
    EXPECT_FALSE(index.contains(u"Geheim"_qs)) << index.toStdString();
    // Berta under her married name and her birth name.
    EXPECT_TRUE(index.contains(u"Berta"_qs));
    EXPECT_EQ(index.count(u"Berta"_qs), 2) << index.toStdString();
}

TEST_F(FamilyBookEntryTest, PicturesFollowTheOption)
{
    struct Case {
        int showPics;
        int headPictures;    // in the head's rows (profile and picture rows)
        bool familyPicture;  // the wedding picture's row
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 3, false}, {3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showPics);
        TOptions& o = Options();
        o.FBName = QStringLiteral("Kern");
        o.BookShowPics = c.showPics;
        ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
        const QStringList rows = Rows();
        int head = 0;
        for (const QString& row : rows) {
            if (row.contains(u"\u00a0I."_qs))
                break;
            head += int(row.count(u"[picture]"_qs));
        }
        EXPECT_EQ(head, c.headPictures) << rows.join(u'\n').toStdString();
        EXPECT_EQ(rows.contains(u"|/Die Hochzeit[picture]|"_qs), c.familyPicture);
    }
    // The family book's typical-only mode shows none.
    TOptions& o = Options();
    o.BookShowPics = 3;
    o.FBTypicalOnly = true;
    o.BookType = 2;
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    EXPECT_FALSE(Rows().join(u'\n').contains(u"[picture]"_qs));
}

TEST_F(FamilyBookEntryTest, EntriesReadBackFromDocxAndPdf)
{
    Options().FBName = QStringLiteral("Kern");
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const auto [docx, pdf] = WriteDocxAndPdf(m_doc, QDir(m_dir.path()), QStringLiteral("entries"));
    // A word processor finds the head's three pictures and the wedding's.
    const QString read = ReadDocxBack(docx);
    EXPECT_EQ(read.count(u"\npicture\t"_qs), 4) << read.toStdString();
    const QString text = RunBookTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* shown : {"Das Haus", "Die Hochzeit", "Hans Frei", "Walter Zeuge", "Adalbert Kern", "Schmied im Dorf"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(text.contains(u"Geheim"_qs));
}

// A picture file with a good header whose data is cut off: a PNG after
// 300 bytes, a JPEG halfway, a progressive JPEG after its first scan.  Qt
// reads its size, and the JPEG decoder even fills the missing part with
// grey or shows the first scan's blocks; none may stand in the book as a
// picture.  Such a file is left out as if it were missing, in every
// builder that writes picture rows, and named in the report.
TEST_F(FamilyBookEntryTest, PicturesCutOffAreLeftOutLikeMissingOnes)
{
    // Busy content, so that the files are far longer than the cut.
    QImage photo(456, 456, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 251, (x ^ y) % 256));
    const auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(photo.save(&buffer, format));
        return bytes;
    };
    const QByteArray png = encoded("PNG"), jpeg = encoded("JPEG");
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(photo));
    }
    ASSERT_GT(png.size(), 3000);
    // The second scan's header follows the first scan's data (a marker
    // cannot occur inside coded data).
    const qsizetype secondScan = progressive.indexOf("\xFF\xDA", progressive.indexOf("\xFF\xDA") + 2);
    ASSERT_GT(secondScan, 0);
    struct Cut {
        const char* name;
        const char* suffix;
        QByteArray whole, bytes;
    };
    const Cut cuts[] = {{"png", "png", png, png.left(300)},
                        {"jpeg", "jpg", jpeg, jpeg.left(jpeg.size() / 2)},
                        {"progressive jpeg", "jpg", progressive, progressive.left(secondScan)}};
    // The head's titled picture (a picture row) and the wedding picture (the
    // family's row) point at the cut files, or at files that are not there.
    TPerson* adam = AllData->GetPerson(u"@I1@"_qs);
    TPerson* dora = AllData->GetPerson(u"@I6@"_qs);
    ASSERT_TRUE(adam && dora);
    TMyData* wedding = AllData->GetRecord(u"FAM"_qs, u"@F1@"_qs);
    ASSERT_TRUE(wedding);
    const auto repoint = [](TMyData* record, const QString& title, const QString& file) {
        for (int i = 0; TMyData* obje = record->FindChildN(u"OBJE", i); ++i)
            if (obje->GetValueByPath(u"TITL") == title)
                obje->FindChild(u"FILE")->SetValue(file);
    };
    struct Builder {
        const char* name;
        std::function<bool(TDOCXReadWrite*)> build;
    };
    const Builder builders[] = {
        {"family book", [](TDOCXReadWrite* d) { return CreateFamilyBook(120, d); }},
        {"ancestor book", [&](TDOCXReadWrite* d) { return CreateAncestryBook(120, d, dora); }},
        {"personal sheet", [&](TDOCXReadWrite* d) { return CreatePersonalSheets(120, d, {adam}); }},
    };
    Options().FBName = QStringLiteral("Kern");
    for (const Cut& cut : cuts) {
        const QString house = Picture("cut-house.") + QString::fromLatin1(cut.suffix);
        const QString feast = Picture("cut-wedding.") + QString::fromLatin1(cut.suffix);
        repoint(adam->Data, u"Das Haus"_qs, house);
        repoint(wedding, u"Die Hochzeit"_qs, feast);
        for (const Builder& b : builders) {
            SCOPED_TRACE(testing::Message() << cut.name << " in the " << b.name);
            QFile::remove(house);
            QFile::remove(feast);
            ASSERT_TRUE(b.build(&m_doc));
            const QStringList missing = Rows();
            EXPECT_TRUE(m_doc.Editor.Report().isEmpty()) << m_doc.Editor.Report().join(u'\n').toStdString();
            // Whole files are shown: the builder has rows for both pictures.
            WriteBytes(house, cut.whole);
            WriteBytes(feast, cut.whole);
            ASSERT_TRUE(b.build(&m_doc));
            EXPECT_EQ(Rows().join(u'\n').count(u"[picture]"_qs), missing.join(u'\n').count(u"[picture]"_qs) + 2)
                << Rows().join(u'\n').toStdString();
            WriteBytes(house, cut.bytes);
            WriteBytes(feast, cut.bytes);
            ASSERT_TRUE(b.build(&m_doc));
            EXPECT_EQ(Rows(), missing);
            const QStringList report = m_doc.Editor.Report();
            EXPECT_EQ(report.size(), 2) << report.join(u'\n').toStdString();
            EXPECT_TRUE(report.join(u'\n').contains(QFileInfo(house).fileName()));
            EXPECT_TRUE(report.join(u'\n').contains(QFileInfo(feast).fileName()));
        }
    }
}

// The same for every kind a picture entry takes, from the small samples of
// the picture kinds: whole, each is a picture row of the family book; cut
// to half its bytes, each is left out and named in the report.
TEST_F(FamilyBookEntryTest, PicturesOfEveryKindCutOffAreLeftOutAndNamed)
{
    TPerson* adam = AllData->GetPerson(u"@I1@"_qs);
    ASSERT_TRUE(adam);
    TMyData* house = nullptr;
    for (int i = 0; TMyData* obje = adam->Data->FindChildN(u"OBJE", i); ++i)
        if (obje->GetValueByPath(u"TITL") == u"Das Haus")
            house = obje->FindChild(u"FILE");
    ASSERT_TRUE(house);
    Options().FBName = QStringLiteral("Kern");
    for (const char* sample : {"sample.jpg", "sample.png", "sample.gif", "sample.bmp", "sample.tif", "sample.pcx",
                               "sample.ppm", "sample.psd", "sample.emf", "sample.wmf", "sample.jp2", "sample.webp"}) {
        SCOPED_TRACE(sample);
        const QByteArray bytes = ReadBytes(FixtureDir() + QStringLiteral("/media/kinds/") + QString::fromLatin1(sample));
        ASSERT_FALSE(bytes.isEmpty());
        const QString file = Picture("kind-") + QString::fromLatin1(sample);
        house->SetValue(file);
        QFile::remove(file);
        ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
        const QStringList missing = Rows();
        WriteBytes(file, bytes);
        ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
        EXPECT_EQ(Rows().join(u'\n').count(u"[picture]"_qs), missing.join(u'\n').count(u"[picture]"_qs) + 1);
        EXPECT_TRUE(m_doc.Editor.Report().isEmpty()) << m_doc.Editor.Report().join(u'\n').toStdString();
        WriteBytes(file, bytes.left(bytes.size() / 2));
        ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
        EXPECT_EQ(Rows(), missing);
        EXPECT_EQ(m_doc.Editor.Report().size(), 1);
        EXPECT_TRUE(m_doc.Editor.Report().join(u'\n').contains(QFileInfo(file).fileName()));
    }
}

TEST_F(FamilyBookEntryTest, VillageBookShowsThePlacePicturesTwoToARow)
{
    FillLookupLists(true);
    TOptions& o = Options();
    o.FBPlace = QStringLiteral("Kernhausen");
    o.FBPlaceOption = 0;
    o.FBName.clear();
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    // The place chapter's first table: three media in two rows, the missing
    // file's cell left empty.
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0], u"/Kirche[picture]|"_qs);
    EXPECT_EQ(rows[1], u"[picture]|"_qs);
    // Each picture centred in its cell.
    const TAXWLogParas& body = m_doc.Editor.Paras;
    for (int i = 0; i < body.Count(); ++i)
        if (body.ItemAt(i)->IsTable()) {
            const auto* table = static_cast<const TAXWTable*>(body.ItemAt(i));
            if (table->ColumnCount() != 2)
                continue;
            EXPECT_EQ(table->GetCells(0, 0)->Paras().Last()->PAPX().Alignment, axptaCenter);
            EXPECT_EQ(table->GetCells(0, 1)->Paras().Last()->PAPX().Alignment, axptaCenter);
            break;
        }
    EXPECT_TRUE(BodyTexts().contains(u"Ein Dorf."_qs));
}

// The village book's cover: the place's media from the last on, the first
// whose file is there (the last medium here, shaped apart from the others);
// a picture of the user's own still comes first.
TEST_F(FamilyBookEntryTest, VillageBookCoverIsAPictureOfItsPlace)
{
    QImage tall(30, 90, QImage::Format_RGB32);
    tall.fill(Qt::darkRed);
    ASSERT_TRUE(tall.save(Picture("dorf2.png")));
    QImage own(80, 20, QImage::Format_RGB32);
    own.fill(Qt::darkBlue);
    ASSERT_TRUE(own.save(Picture("own.png")));
    FillLookupLists(true);
    TOptions& o = Options();
    o.FBPlace = QStringLiteral("Kernhausen");
    o.FBPlaceOption = 0;
    o.FBName.clear();
    o.BookPicture = true;
    o.BookUserPictureText = Picture("own.png");
    const auto coverPixels = [this] {
        QList<QSize> pixels;
        for (const TAXWPictureData* picture : CoverPictures(m_doc))
            pixels << picture->PixelSize();
        return pixels;
    };
    const struct {
        bool own;
        QSize cover;
    } cases[] = {{false, QSize(30, 90)}, {true, QSize(80, 20)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        o.BookUserPicture = c.own;
        ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
        EXPECT_EQ(coverPixels(), QList<QSize>{c.cover});
    }
}

}  // namespace
}  // namespace wzk::test
