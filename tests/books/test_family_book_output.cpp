// The family book and the sheets of a small file written here, read back as
// they come out: the period from dated events only, the name and married-in
// indexes in two columns (DOCX and PDF), no table without rows, names and
// occupations with backslashes shown as they stand, and the bytes the DOCX
// and PDF writers make of it and of the sample book, which must not change
// when the writers change how they hold the book.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/BookDocument.h"
#include "books/BookDocumentSample.h"
#include "books/BookSheets.h"
#include "books/FamilyBook.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCryptographicHash>
#include <QFile>
#include <QHashSeed>
#include <QMap>
#include <QRegularExpression>

namespace wzk::test {
namespace {

class FamilyBookOutputTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        // Franz's birth has no year; his second family has no partner,
        // event or child; his wife's name, his occupation and the notes
        // hold backslashes; 120 children fill the name index.
        QString ged = QStringLiteral(R"(0 HEAD
1 GEDC
2 VERS 5.5.1
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Franz /Herzog/
1 SEX M
1 OCCU Lehrer\Bauer
1 NOTE Hof\Mühle
1 BIRT
2 DATE 10 JAN
1 DEAT
2 DATE 1890
1 FAMS @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME Maria\I\s40 /Kurz/
1 SEX F
1 BIRT
2 DATE 1850
1 FAMS @F1@
)");
        QString children;
        for (int i = 1; i <= 120; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            ged += QStringLiteral("0 @C%1@ INDI\n1 NAME Kind%1 /Herzog/\n1 SEX F\n1 FAMC @F1@\n").arg(n);
            children += QStringLiteral("1 CHIL @C%1@\n").arg(n);
        }
        ged += QStringLiteral("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 NOTE Ehe\\Vertrag\n") + children;
        ged += QStringLiteral("0 @F2@ FAM\n1 HUSB @I1@\n0 TRLR\n");
        ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("herzog.ged"), ged)));
        TOptions& o = Options();
        o.FBName = QStringLiteral("Herzog");
        o.BookFamilyTrees = true;
        o.BookNameIndex = 2;
        o.BookNameIndexTwoColumns = true;
        o.FBMarriedIndex = 1;
        o.FBMarriedIndexTwoColumns = true;
        o.BookTableOfContent = true;
    }
    QStringList BodyTexts() const { return ParaTexts(m_doc.Editor.Paras); }
    TDOCXReadWrite m_doc;
};

TEST_F(FamilyBookOutputTest, PeriodCountsOnlyDatesWithAYear)
{
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const QString body = BodyTexts().join(u'\n');
    EXPECT_TRUE(body.contains(QStringLiteral("1850 - 1890"))) << body.left(400).toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\s)0 - ")).match(body).hasMatch());
}

// The title page's first row: the title, a line break and the period when
// a year is known; the break stays without one.
TEST_F(FamilyBookOutputTest, TitleIsFollowedByALineBreakAndThePeriod)
{
    const auto titleCell = [this] {
        const auto* title = static_cast<const TAXWTable*>(m_doc.Editor.Paras.ItemAt(1));
        return title->IsTable() ? title->GetCells(0, 0)->Paras().Last()->PlainText() : QString();
    };
    const QString heading = TranslateKey(QStringLiteral("FamilyBook"));
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    EXPECT_EQ(titleCell(), heading + QStringLiteral(" Herzog\n1850 - 1890"));
    Options().FBName.clear();
    const QString undated = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                           "0 @I1@ INDI\n1 NAME Hans /Ohne/\n1 SEX M\n0 TRLR\n");
    ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("undated.ged"), undated)));
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    EXPECT_EQ(titleCell(), heading + QStringLiteral("\n"));
}

TEST_F(FamilyBookOutputTest, NoTableWithoutRows)
{
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const TAXWLogParas& body = m_doc.Editor.Paras;
    for (int i = 0; i < body.Count(); ++i)
        if (body.ItemAt(i)->IsTable()) {
            EXPECT_GT(static_cast<const TAXWTable*>(body.ItemAt(i))->RowCount(), 0) << i;
        }
    // python-docx reads every table of the file.
    const QString docx = m_dir.filePath(QStringLiteral("herzog.docx"));
    QString error;
    ASSERT_TRUE(WriteBookDocumentFile(m_doc, docx, &error)) << error.toStdString();
    const QString read = ReadDocxBack(docx, {QStringLiteral("--cells")});
    EXPECT_TRUE(read.contains(QStringLiteral("Kind120"))) << read.right(400).toStdString();
}

TEST_F(FamilyBookOutputTest, NameAndMarriedIndexesInTwoColumns)
{
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const auto [docx, pdf] = WriteDocxAndPdf(m_doc, QDir(m_dir.path()), QStringLiteral("herzog"));
    // Two sections of two columns: the name index and the married-in index.
    const QString read = ReadDocxBack(docx);
    EXPECT_EQ(read.count(QStringLiteral("\nsection\t2\n")), 2) << read.right(600).toStdString();
    // The name index's lines stand on both halves of a page.
    double pageWidth = 0;
    const std::vector<TPdfWord> words = PdfWords(pdf, &pageWidth);
    ASSERT_GT(pageWidth, 0);
    QMap<int, QPair<int, int>> halves;  // page: lines on the left, on the right
    for (const TPdfWord& w : words)
        if (w.Text.startsWith(QLatin1String("Kind"))) {
            auto& h = halves[w.Page];
            (w.X0 < pageWidth / 2 ? h.first : h.second)++;
        }
    bool both = false;
    for (auto it = halves.cbegin(); it != halves.cend(); ++it)
        both = both || (it->first > 10 && it->second > 10);
    EXPECT_TRUE(both);
}

// With every part on an odd page, each part of the family book ends with
// its own marker, once: the families before the indexes, not again after
// them (a second "_endofdata" would be a bookmark of the same name and a
// page break after the last index).
TEST_F(FamilyBookOutputTest, EachPartEndsWithItsMarkerOnce)
{
    Options().BookAddEvenPages = true;
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    QStringList markers;
    ForEachPara(m_doc.Editor.Paras, [&](const TAXWLogPara& p) {
        for (const TAXWInline& c : p.Content())
            if (c.kind == TAXWInline::Bookmark && c.Text.startsWith(QLatin1String("_endof")))
                markers << c.Text;
        return true;
    });
    EXPECT_EQ(markers, (QStringList{QStringLiteral("_endoftitle"), QStringLiteral("_endoftoc"),
                                    QStringLiteral("_endofdata"), QStringLiteral("_endofnames"),
                                    QStringLiteral("_endofmarried"), QStringLiteral("_endofjobs")}));
}

TEST_F(FamilyBookOutputTest, BackslashesInNamesAndOccupationsAreText)
{
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const QString body = BodyTexts().join(u'\n');
    EXPECT_TRUE(body.contains(QStringLiteral("Lehrer\\Bauer"))) << body.left(600).toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Maria\\I\\s40"))) << body.left(600).toStdString();
    // The notes (the family's in its italic remark) keep their one backslash.
    for (const QString& note : {QStringLiteral("Hof\\Mühle"), QStringLiteral("(Ehe\\Vertrag)")}) {
        EXPECT_TRUE(body.contains(note)) << note.toStdString();
        EXPECT_FALSE(body.contains(QString(note).replace(u'\\', QStringLiteral("\\\\")))) << note.toStdString();
    }
    // No text took the name's codes: nothing in 40 points or italics after it.
    int big = 0;
    ForEachPara(m_doc.Editor.Paras, [&](const TAXWLogPara& p) {
        for (const TAXWInline& c : p.Content())
            big += c.kind == TAXWInline::Run && c.Chpx().Size.value_or(0) == 40;
        return true;
    });
    EXPECT_EQ(big, 0);

    // Franz's personal sheet shows the same texts in its rows.
    TDOCXReadWrite sheet;
    TPerson* franz = AllData->GetPerson(QStringLiteral("@I1@"));
    ASSERT_TRUE(franz);
    ASSERT_TRUE(CreatePersonalSheets(120, &sheet, {franz}));
    const QString all = ParaTexts(sheet.Editor.Paras).join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Lehrer\\Bauer"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Maria\\I\\s40"))) << all.toStdString();
}

// The digest of a written book: a DOCX part by part in the package's order,
// a PDF whole; the moments of writing (the dates) and the file's random
// identifier left out.
QStringList BookDigest(const QString& path)
{
    const auto sha = [](const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
    };
    QStringList lines;
    if (path.endsWith(QLatin1String(".pdf"))) {
        static const QRegularExpression date(
            QStringLiteral("/(CreationDate|ModDate) \\(D:[^)]*\\)|xmp:(Create|Modify)Date=\"[^\"]*\"|/ID \\[[^\\]]*\\]"));
        QString text = QString::fromLatin1(ReadBytes(path));
        text.replace(date, QString());
        lines << QStringLiteral("pdf ") + sha(text.toLatin1());
        return lines;
    }
    QuaZip zip(path);
    EXPECT_TRUE(zip.open(QuaZip::mdUnzip));
    static const QRegularExpression created(QStringLiteral("<dcterms:created[^<]*</dcterms:created>"));
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile part(&zip);
        EXPECT_TRUE(part.open(QIODevice::ReadOnly));
        QByteArray data = part.readAll();
        if (part.getActualFileName() == u"docProps/core.xml")
            data = QString::fromUtf8(data).replace(created, QString()).toUtf8();
        lines << part.getActualFileName() + u' ' + sha(data);
    }
    return lines;
}

// The family book with its family tables, contents and indexes, and the
// sample book with pictures, columns and numbered lists, give the same
// bytes as the digests recorded in tests/fixtures/books/book-bytes.txt.
TEST_F(FamilyBookOutputTest, WrittenBytesStayTheSame)
{
    // The PDF writer embeds its fonts in the order of a hash.
    struct FixedHashSeed {
        FixedHashSeed() { QHashSeed::setDeterministicGlobalSeed(); }
        ~FixedHashSeed() { QHashSeed::resetRandomGlobalSeed(); }
    } fixedSeed;
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    const auto [docx, pdf] = WriteDocxAndPdf(m_doc, QDir(m_dir.path()), QStringLiteral("herzog"));
    SetSampleBookOptions();
    TDOCXReadWrite sample;
    ASSERT_TRUE(BuildSampleBook(&sample, QStringLiteral("Sample"), 6));
    const auto [sampleDocx, samplePdf] = WriteDocxAndPdf(sample, QDir(m_dir.path()), QStringLiteral("sample"));
    QStringList digest;
    for (const QString& file : {docx, pdf, sampleDocx, samplePdf}) {
        digest << QStringLiteral("# ") + QFileInfo(file).fileName();
        digest << BookDigest(file);
    }
    const QString expected =
        QString::fromUtf8(ReadBytes(FixtureDir() + QStringLiteral("/books/book-bytes.txt"))).trimmed();
    EXPECT_EQ(digest.join(u'\n'), expected) << "the writers' bytes changed; when that is meant, the new digest is:\n"
                                            << digest.join(u'\n').toStdString();
}

}  // namespace
}  // namespace wzk::test
