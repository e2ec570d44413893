// The ancestor and descendant books step by step on a small file written
// for them (probands.ged: three siblings, a father's and a mother's line
// meeting in one couple, a mother without a recorded father, a father not
// recorded as male; a man with two partnerships and eleven children in the
// first, cousins who marry and their child; a child line without a
// person in broken-child.ged; two lines that meet in collapse.ged), then
// both books of royal92.ged from fixed probands as DOCX read back with
// python-docx and as PDF read with pdftotext, their numbers and chapter
// order checked against tables computed here.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/AncestorBook.h"
#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookNumbering.h"
#include "books/BookSheets.h"
#include "books/DescendantBook.h"
#include "core/Family.h"
#include "settings/Drawing.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QRegularExpression>

#include <deque>

namespace wzk::test {
namespace {

class AncestorDescendantBooks : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/probands.ged")));
    }
    static QStringList Xrefs(const QList<TPerson*>& persons)
    {
        QStringList out;
        for (TPerson* p : persons)
            out << p->GetXrefId();
        return out;
    }
    // Each place of the ancestor book as "xref number", skipped ones marked.
    static QStringList Places(const TAncestorBook& book)
    {
        QStringList out;
        for (const TAncestorBookEntry& e : book.Entries)
            out << e.Person->GetXrefId() + u' ' + QString::number(e.Number) + (e.Skipped ? u" skipped"_qs : QString());
        return out;
    }
    // Each place of the descendant book as "xref number text", partners
    // after their descendant with "+".
    static QStringList Places(const TDescendantBook& book)
    {
        QStringList out;
        for (const TDescendantBookEntry& e : book.Entries) {
            out << (e.Person->GetXrefId() + u' ' + QString::number(e.Number) + u' ' + e.Text).trimmed();
            for (const TDescendantBookPartner& p : e.Partners)
                out << (u'+' + p.Person->GetXrefId() + u' ' + QString::number(p.Number) + u' ' + p.Text).trimmed();
        }
        return out;
    }
    // The body's headings of the data part and the indexes.
    QStringList Headings() const
    {
        QStringList out;
        const TAXWLogParas& paras = m_doc.Editor.Paras;
        for (int i = 0; i < paras.Count(); ++i)
            if (const TAXWLogPara* p = paras.ParaAtIndex(i); p && p->PAPX().Style == u"ZQHeading1")
                out << p->PlainText();
        return out;
    }
    // The page breaks of the data part: from its first chapter heading to
    // the first heading of another kind (an index, whose own page break
    // before its heading is not counted).
    template <typename IsChapter>
    int DataPartPageBreaks(IsChapter&& isChapter) const
    {
        int breaks = 0;
        bool inData = false;
        const TAXWLogParas& body = m_doc.Editor.Paras;
        for (int i = 0; i < body.Count(); ++i) {
            const TAXWLogPara* p = body.ParaAtIndex(i);
            if (!p)
                continue;
            if (p->PAPX().Style == u"ZQHeading1") {
                if (isChapter(p->PlainText()))
                    inData = true;
                else if (inData)
                    return breaks - 1;
            }
            if (inData)
                for (const TAXWInline& c : p->Content())
                    breaks += c.kind == TAXWInline::Break && c.BreakType == acrbtPageBreak;
        }
        return breaks;
    }
    TDOCXReadWrite m_doc;
};

TEST_F(AncestorDescendantBooks, KekuleNumbersWhereTwoLinesMeet)
{
    // Carl's father's father Otto and mother's mother Rosa are siblings:
    // their parents are 8 and 9 (not 14 and 15); Ida has no recorded father (6).
    const QMap<QString, qint64> numbers{{u"I1"_qs, 1}, {u"I4"_qs, 2},  {u"I5"_qs, 3},  {u"I6"_qs, 4},
                                        {u"I7"_qs, 5}, {u"I8"_qs, 7},  {u"I10"_qs, 8}, {u"I11"_qs, 9}};
    struct Case {
        bool implex;
        QStringList places;
    };
    const Case cases[] = {
        // Without implex the couple is not queued again through Rosa.
        {false, {u"@I1@ 1"_qs, u"@I4@ 2"_qs, u"@I5@ 3"_qs, u"@I6@ 4"_qs, u"@I7@ 5"_qs, u"@I8@ 7"_qs, u"@I10@ 8"_qs,
                 u"@I11@ 9"_qs}},
        // With implex it is written again under the numbers of Rosa's line.
        {true, {u"@I1@ 1"_qs, u"@I4@ 2"_qs, u"@I5@ 3"_qs, u"@I6@ 4"_qs, u"@I7@ 5"_qs, u"@I8@ 7"_qs, u"@I10@ 8"_qs,
                u"@I11@ 9"_qs, u"@I10@ 14"_qs, u"@I11@ 15"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.implex);
        TAncestorBookOptions o;
        o.Implex = c.implex;
        o.FamilyTrees = true;
        const TAncestorBook book = CollectAncestorBook(ByXref("@I1@"), o);
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            EXPECT_EQ(ByXref(qPrintable(u'@' + it.key() + u'@'))->WorkNumber, it.value()) << qPrintable(it.key());
        EXPECT_EQ(book.NumberCount, 7);
        EXPECT_EQ(Places(book), c.places);
        EXPECT_EQ(ByXref("@I10@")->Visited, c.implex ? 2 : 1);
        // Chapters: generation 0 to 3, each headed at its first place.
        QList<int> headed;
        for (const TAncestorBookEntry& e : book.Entries)
            if (e.NewGeneration)
                headed << e.Generation;
        EXPECT_EQ(headed, (QList<int>{0, 1, 2, 3}));
        // Family tables: the couples once each, at the first partner's place
        // (the wife of a couple without husband heads it).
        QStringList tables;
        for (const TAncestorBookEntry& e : book.Entries)
            if (e.FamilyTable)
                tables << e.Person->GetXrefId() + u' ' + e.Family->GetXrefId();
        EXPECT_EQ(tables, (QStringList{u"@I4@ @F1@"_qs, u"@I6@ @F2@"_qs, u"@I8@ @F3@"_qs, u"@I10@ @F4@"_qs}));
    }
}

TEST_F(AncestorDescendantBooks, GenerationLimitAndConsecutiveNumbers)
{
    // Three generations: the couple of generation 3 is neither numbered nor written.
    TAncestorBookOptions limited;
    limited.AllGens = false;
    limited.MaxGens = 3;
    const TAncestorBook book = CollectAncestorBook(ByXref("@I1@"), limited);
    EXPECT_EQ(book.Limit, 2);
    EXPECT_EQ(Places(book), (QStringList{u"@I1@ 1"_qs, u"@I4@ 2"_qs, u"@I5@ 3"_qs, u"@I6@ 4"_qs, u"@I7@ 5"_qs,
                                         u"@I8@ 7"_qs}));
    EXPECT_EQ(ByXref("@I10@")->WorkNumber, 0);

    // Consecutive numbers: Ida's mother (no father recorded) 2, her father 3.
    TAncestorBookOptions consecutive;
    consecutive.Kekule = false;
    EXPECT_EQ(Places(CollectAncestorBook(ByXref("@I5@"), consecutive)),
              (QStringList{u"@I5@ 1"_qs, u"@I8@ 2"_qs, u"@I10@ 3"_qs, u"@I11@ 4"_qs}));
    // From Carl the meeting couple is walked twice but keeps its first numbers.
    const TAncestorBook carl = CollectAncestorBook(ByXref("@I1@"), consecutive);
    EXPECT_EQ(carl.NumberCount, 10);
    EXPECT_EQ(Places(carl), (QStringList{u"@I1@ 1"_qs, u"@I4@ 2"_qs, u"@I5@ 3"_qs, u"@I6@ 4"_qs, u"@I7@ 5"_qs,
                                         u"@I8@ 6"_qs, u"@I10@ 7"_qs, u"@I11@ 8"_qs}));

    // A proband without parents: the proband chapter only.
    const TAncestorBook alone = CollectAncestorBook(ByXref("@D1@"), TAncestorBookOptions{});
    ASSERT_EQ(alone.Entries.size(), 1);
    EXPECT_TRUE(alone.Entries[0].NewGeneration);
    EXPECT_EQ(alone.Entries[0].Generation, 0);
}

TEST_F(AncestorDescendantBooks, ConsecutiveNumbersWhereTheLinesMeetBeforeTheyAreWritten)
{
    // Paula's father's father Emil and mother's mother Lotte are siblings.
    // The numbering walks their parents twice (8 to 11), so their father's
    // parents are 12 and 13; the book shows them under these numbers.
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/collapse.ged")));
    TAncestorBookOptions o;
    o.Kekule = false;
    const QStringList once{u"@I1@ 1"_qs, u"@I2@ 2"_qs, u"@I3@ 3"_qs, u"@I4@ 4"_qs, u"@I5@ 5"_qs, u"@I7@ 6"_qs,
                           u"@I6@ 7"_qs, u"@I8@ 8"_qs, u"@I9@ 9"_qs};
    const TAncestorBook book = CollectAncestorBook(ByXref("@I1@"), o);
    EXPECT_EQ(Places(book), (once + QStringList{u"@I10@ 12"_qs, u"@I11@ 13"_qs}));
    for (const TAncestorBookEntry& e : book.Entries)
        EXPECT_EQ(e.Number, e.Person->WorkNumber) << qPrintable(e.Person->GetXrefId());
    // With implex the repeated places take the walk's positions.
    o.Implex = true;
    EXPECT_EQ(Places(CollectAncestorBook(ByXref("@I1@"), o)),
              (once + QStringList{u"@I8@ 10"_qs, u"@I9@ 11"_qs, u"@I10@ 12"_qs, u"@I11@ 13"_qs, u"@I10@ 14"_qs,
                                  u"@I11@ 15"_qs}));
}

TEST_F(AncestorDescendantBooks, SiblingsAsProbands)
{
    Options().VFBSiblings = true;
    Options().VFBAllGens = false;
    Options().VFBMaxGens = 2;
    TPerson* carl = ByXref("@I1@");
    ASSERT_TRUE(CreateAncestryBook(120, &m_doc, carl));
    // The children of the parents' family in their order, all under number 1.
    EXPECT_EQ(OutputTitle, u"Ancestors of Anna, Bert and Carl Stamm"_qs);
    EXPECT_EQ(Headings().mid(0, 2), (QStringList{u"Probands"_qs, u"Generation 1"_qs}));
    const TAncestorBook book = CollectAncestorBook(carl, TAncestorBookOptions::FromOptions());
    EXPECT_EQ(book.ProbandCount, 3);
    EXPECT_EQ(Xrefs(book.Entries[0].Probands), (QStringList{u"@I2@"_qs, u"@I3@"_qs, u"@I1@"_qs}));
    EXPECT_EQ(book.Entries[0].Number, 1);
    for (const char* xref : {"@I2@", "@I3@"})
        EXPECT_EQ(ByXref(xref)->WorkNumber, -1) << xref;
    EXPECT_EQ(BookSequenceNumber(ByXref("@I2@")), 1);
    EXPECT_EQ(BookSequenceNumber(ByXref("@I3@")), 2);
    EXPECT_EQ(BookSequenceNumber(carl), 3);
    // A proband who is the only child: "Proband" and the proband's own name.
    ASSERT_TRUE(CreateAncestryBook(120, &m_doc, ByXref("@I12@")));
    EXPECT_EQ(OutputTitle, u"Ancestors of Zoe Fluss"_qs);
    EXPECT_EQ(Headings().first(), u"Proband"_qs);
    Options().VFBSiblings = false;
    ASSERT_TRUE(CreateAncestryBook(120, &m_doc, carl));
    EXPECT_EQ(OutputTitle, u"Ancestors of Carl Stamm"_qs);
    EXPECT_EQ(Headings().first(), u"Proband"_qs);
}

TEST_F(AncestorDescendantBooks, ColoursOfTheLinesWhenTheFatherIsNotRecordedAsMale)
{
    // Zoe's father Kim has no recorded sex: his mother gets the colour of
    // the maternal grandmother's line.
    for (bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome);
        TAncestorBookOptions o;
        o.ColorCoding = true;
        o.Monochrome = monochrome;
        const TAncestorBook book = CollectAncestorBook(ByXref("@I12@"), o);
        QStringList colours;
        for (const TAncestorBookEntry& e : book.Entries)
            colours << e.Person->GetXrefId() + u' ' + QString::number(e.Colour);
        auto shown = [&](qint32 colour) {
            if (!monochrome)
                return QString::number(colour);
            const QColor g = GrayOfColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
            return QString::number(g.red() | (g.green() << 8) | (g.blue() << 16));
        };
        EXPECT_EQ(colours, (QStringList{u"@I12@ "_qs + shown(8150085), u"@I13@ "_qs + shown(13151635),
                                        u"@I14@ "_qs + shown(7458531)}));
    }
    // Without colour coding no entry has a colour.
    for (const TAncestorBookEntry& e : CollectAncestorBook(ByXref("@I1@"), TAncestorBookOptions{}).Entries)
        EXPECT_EQ(e.Colour, -1);
}

TEST_F(AncestorDescendantBooks, AncestorPageBreaks)
{
    // 1: before each generation; 2: also before each family, except where a
    // generation's page break was just written.
    for (int breaks : {0, 1, 2}) {
        SCOPED_TRACE(breaks);
        Options().VFBPagebreaks = breaks;
        Options().BookFamilyTrees = true;
        ASSERT_TRUE(CreateAncestryBook(120, &m_doc, ByXref("@I1@")));
        const TAncestorBook book = CollectAncestorBook(ByXref("@I1@"), TAncestorBookOptions::FromOptions());
        QStringList broken;
        for (const TAncestorBookEntry& e : book.Entries) {
            if (e.GenerationBreak)
                broken << u"generation "_qs + QString::number(e.Generation);
            if (e.FamilyBreak)
                broken << u"family "_qs + e.Family->GetXrefId();
        }
        const QStringList expected = breaks == 0 ? QStringList{}
                                     : breaks == 1
                                         ? QStringList{u"generation 1"_qs, u"generation 2"_qs, u"generation 3"_qs}
                                         : QStringList{u"generation 1"_qs, u"generation 2"_qs, u"family @F3@"_qs,
                                                       u"generation 3"_qs};
        EXPECT_EQ(broken, expected);
        EXPECT_EQ(DataPartPageBreaks([](const QString& heading) {
                      return heading == u"Proband" || heading.startsWith(u"Generation ");
                  }),
                  expected.size());
    }
}

TEST_F(AncestorDescendantBooks, CoverMontageCentresTheLastRow)
{
    // Five pictures: three columns, two rows, the second row shifted right
    // by 200 pixels; the free cells keep the bitmap's first colour.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    QStringList files;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(colours[i]);
        files << m_dir.filePath(QStringLiteral("face%1.png").arg(i));
        ASSERT_TRUE(picture.save(files.last()));
    }
    const QImage montage = AncestorBookMontage(files);
    ASSERT_EQ(montage.size(), QSize(1200, 1200));
    const QPoint centres[] = {{200, 300}, {600, 300}, {1000, 300}, {400, 900}, {800, 900}};
    for (qsizetype i = 0; i < colours.size(); ++i)
        EXPECT_EQ(montage.pixelColor(centres[i]), colours[i]) << i;
    EXPECT_EQ(montage.pixelColor(100, 900), montage.pixelColor(1100, 900));
    EXPECT_NE(montage.pixelColor(100, 900), colours[3]);
    // Gaps of one percent of a cell around every picture.
    EXPECT_EQ(montage.pixelColor(2, 300), montage.pixelColor(100, 900));
    EXPECT_EQ(montage.pixelColor(5, 300), colours[0]);
    EXPECT_TRUE(AncestorBookMontage({}).isNull());
    // Each picture is cut to its cell's proportions, not stretched: of a
    // wide picture in red, green and blue thirds a tall cell (two pictures:
    // 600 by 1200) shows the green middle only.
    QImage wide(300, 100, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 100; ++y)
            wide.setPixelColor(x, y, x < 100 ? QColor(Qt::red) : x < 200 ? QColor(Qt::green) : QColor(Qt::blue));
    const QString widePath = m_dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(widePath));
    const QImage two = AncestorBookMontage({widePath, widePath});
    for (const QPoint at : {QPoint(20, 600), QPoint(300, 600), QPoint(580, 600), QPoint(300, 20), QPoint(900, 1180)})
        EXPECT_EQ(two.pixelColor(at), QColor(Qt::green)) << at.x() << "," << at.y();
}

// The cover of the ancestor book: the proband's picture, or with the
// siblings as probands the montage of theirs; grey in a monochrome book,
// as every picture of it.
TEST_F(AncestorDescendantBooks, CoverPictureAndMontageAreGreyInAMonochromeBook)
{
    QString ged = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                 "0 @I1@ INDI\n1 NAME Anna /Rot/\n1 SEX F\n1 FAMC @F1@\n1 OBJE\n2 FILE %RED%\n"
                                 "0 @I2@ INDI\n1 NAME Bruno /Rot/\n1 SEX M\n1 FAMC @F1@\n1 OBJE\n2 FILE %BLUE%\n"
                                 "0 @I3@ INDI\n1 NAME Carl /Rot/\n1 SEX M\n1 FAMS @F1@\n"
                                 "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n1 CHIL @I2@\n0 TRLR\n");
    for (const auto& [name, colour] : {std::pair{"red.png", QColor(Qt::red)}, std::pair{"blue.png", QColor(Qt::blue)}}) {
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(m_dir.filePath(QString::fromLatin1(name))));
    }
    ged.replace(u"%RED%"_qs, m_dir.filePath(u"red.png"_qs)).replace(u"%BLUE%"_qs, m_dir.filePath(u"blue.png"_qs));
    ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("covers.ged"), ged)));
    TOptions& o = Options();
    o.BookPicture = true;
    o.BookUserPicture = false;
    const struct {
        bool siblings, monochrome;
        QList<QColor> shown;  // at the picture's third and two thirds across, half way down
    } cases[] = {
        {false, false, {QColor(Qt::red), QColor(Qt::red)}},
        {false, true, {GrayOfColor(Qt::red), GrayOfColor(Qt::red)}},
        {true, false, {QColor(Qt::red), QColor(Qt::blue)}},
        {true, true, {GrayOfColor(Qt::red), GrayOfColor(Qt::blue)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.siblings ? "montage" : "picture") + (c.monochrome ? ", grey" : ", in colour"));
        o.VFBSiblings = c.siblings;
        o.BookMonochrome = c.monochrome;
        ASSERT_TRUE(CreateAncestryBook(120, &m_doc, ByXref("@I1@")));
        const QList<const TAXWPictureData*> covers = CoverPictures(m_doc);
        ASSERT_EQ(covers.size(), 1);
        const QImage cover = covers.first()->Image();
        QList<QColor> shown;
        for (const int x : {cover.width() / 3, 2 * cover.width() / 3}) {
            const QColor pixel = cover.pixelColor(x, cover.height() / 2);
            // compared in steps of eight: scaling may smooth a colour a little
            shown << QColor(pixel.red() / 8 * 8, pixel.green() / 8 * 8, pixel.blue() / 8 * 8);
        }
        QList<QColor> expected;
        for (const QColor& e : c.shown)
            expected << QColor(e.red() / 8 * 8, e.green() / 8 * 8, e.blue() / 8 * 8);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(AncestorDescendantBooks, DescendantNumbersInEverySystem)
{
    // Adam's eleven children of the first partnership, one of the second;
    // Jonas and Lisa are cousins, their Mia is reached through both.
    struct Case {
        int system;
        const char* texts[9];
    };
    const QStringList xrefs{u"@D1@"_qs, u"@K1@"_qs, u"@K9@"_qs, u"@K10@"_qs, u"@K11@"_qs, u"@K12@"_qs,
                            u"@G1@"_qs, u"@G2@"_qs, u"@H1@"_qs};
    const qint64 numbers[] = {1, 2, 10, 11, 12, 13, 14, 15, 16};
    const Case cases[] = {
        {dnConsecutive, {"", "", "", "", "", "", "", "", ""}},
        {dnHenry, {"1", "11", "19", "1X", "1A", "1B", "111", "121", "1111"}},
        {dnHenryModified, {"1", "11", "19", "1(10)", "1(11)", "1(12)", "111", "121", "1111"}},
        {dnDecimal, {"1", "1.1", "1.9", "1.10", "1.11", "1.12", "1.1.1", "1.2.1", "1.1.1.1"}},
        {dnDAboville, {"A1", "B1.1", "B1.9", "B1.10", "B1.11", "B1.12", "C1.1.1", "C1.2.1", "D1.1.1.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        TDescendantBookOptions o;
        o.Numbering.System = c.system;
        const TDescendantBook book = CollectDescendantBook(ByXref("@D1@"), o);
        ASSERT_EQ(book.Entries.size(), 16);  // Mia once
        EXPECT_EQ(book.NumberCount, 16);
        QHash<QString, const TDescendantBookEntry*> byXref;
        for (const TDescendantBookEntry& e : book.Entries)
            byXref.insert(e.Person->GetXrefId(), &e);
        for (qsizetype i = 0; i < xrefs.size(); ++i) {
            const TDescendantBookEntry* e = byXref.value(xrefs[i]);
            ASSERT_NE(e, nullptr) << qPrintable(xrefs[i]);
            EXPECT_EQ(e->Number, numbers[i]) << qPrintable(xrefs[i]);
            EXPECT_EQ(e->Text, QString::fromLatin1(c.texts[i])) << qPrintable(xrefs[i]);
            EXPECT_EQ(e->Person->WorkText, QString::fromLatin1(c.texts[i])) << qPrintable(xrefs[i]);
        }
        EXPECT_EQ(byXref.value(u"@H1@"_qs)->Generation, 3);
    }
}

TEST_F(AncestorDescendantBooks, ChildLineWithoutAPersonKeepsItsPlaceInTheTexts)
{
    // Fritz is the third child line of his family; the second names no
    // person.  His block shows the text that the other blocks refer to.
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/broken-child.ged")));
    for (int system : {dnHenry, dnDAboville}) {
        SCOPED_TRACE(system);
        TDescendantBookOptions o;
        o.Numbering.System = system;
        const TDescendantBook book = CollectDescendantBook(ByXref("@I1@"), o);
        const QStringList expected = system == dnHenry
                                         ? QStringList{u"@I1@ 1 1"_qs, u"@I2@ 2 11"_qs, u"@I3@ 3 13"_qs}
                                         : QStringList{u"@I1@ 1 A1"_qs, u"@I2@ 2 B1.1"_qs, u"@I3@ 3 B1.3"_qs};
        EXPECT_EQ(Places(book), expected);
        for (const TDescendantBookEntry& e : book.Entries)
            EXPECT_EQ(e.Text, e.Person->WorkText);
    }
}

TEST_F(AncestorDescendantBooks, DescendantPartnersAndGenerationLimit)
{
    // Consecutive numbers with partners: Adam 1, his partners 2 and 3, his
    // first child 4.  Lisa, a descendant herself, is written as Jonas's
    // partner and not again.
    TDescendantBookOptions o;
    o.Numbering.Partners = true;
    const TDescendantBook book = CollectDescendantBook(ByXref("@D1@"), o);
    const QStringList places = Places(book);
    EXPECT_EQ(places.mid(0, 6), (QStringList{u"@D1@ 1"_qs, u"+@E1@ 2"_qs, u"+@E2@ 3"_qs, u"@K1@ 4"_qs,
                                             u"+@S1@ 5"_qs, u"@K2@ 6"_qs}));
    EXPECT_EQ(places.mid(places.size() - 3),
              (QStringList{u"@G1@ 18"_qs, u"+@G2@ 19"_qs, u"@H1@ 20"_qs}));
    EXPECT_EQ(places.filter(QRegularExpression(QStringLiteral("^@G2@"))).size(), 0);
    EXPECT_EQ(book.NumberCount, 20);

    // d'Aboville: the partner of the proband's second partnership is A1-2.
    o.Numbering.System = dnDAboville;
    const QStringList lettered = Places(CollectDescendantBook(ByXref("@D1@"), o));
    EXPECT_EQ(lettered.mid(0, 5), (QStringList{u"@D1@ 1 A1"_qs, u"+@E1@ 2 A1-1"_qs, u"+@E2@ 3 A1-2"_qs,
                                               u"@K1@ 4 B1.1"_qs, u"+@S1@ 5 B1.1-1"_qs}));
    EXPECT_TRUE(lettered.contains(u"+@G2@ 19 C1.1.1-1"_qs));

    // Two generations: the children's families still get their tables, the
    // grandchildren are not written; a page break after every descendant
    // but the last.
    TDescendantBookOptions limited;
    limited.Numbering.AllGens = false;
    limited.Numbering.MaxGens = 2;
    limited.FamilyTrees = true;
    limited.Pagebreaks = 2;
    const TDescendantBook two = CollectDescendantBook(ByXref("@D1@"), limited);
    ASSERT_EQ(two.Entries.size(), 13);
    QStringList tables;
    for (const TDescendantBookEntry& e : two.Entries) {
        EXPECT_LE(e.Generation, 1);
        EXPECT_EQ(e.BreakAfter, &e != &two.Entries.last());
        for (const TDescendantBookFamily& f : e.Families)
            if (f.Table)
                tables << f.Family->GetXrefId();
    }
    EXPECT_EQ(tables, (QStringList{u"@F10@"_qs, u"@F11@"_qs, u"@F12@"_qs, u"@F13@"_qs}));
}

TEST_F(AncestorDescendantBooks, DescendantChaptersAndPageBreaksInTheDocument)
{
    TOptions& o = Options();
    o.BookFamilyTrees = true;
    o.NFBPartner = true;
    o.NFBNumbers = dnHenry;
    for (int breaks : {0, 1, 2}) {
        SCOPED_TRACE(breaks);
        o.NFBPagebreaks = breaks;
        ASSERT_TRUE(CreatePedigreeBook(120, &m_doc, ByXref("@D1@")));
        EXPECT_EQ(OutputTitle, u"Descendants Adam Baum"_qs);
        EXPECT_EQ(Headings().mid(0, 4), (QStringList{u"1. Generation"_qs, u"2. Generation"_qs, u"3. Generation"_qs,
                                                     u"4. Generation"_qs}));
        // Page breaks of the data part: between generations (1), after
        // every descendant but the last (2: 15 descendants).
        EXPECT_EQ(DataPartPageBreaks([](const QString& heading) { return heading.endsWith(u". Generation"); }),
                  breaks == 0 ? 0 : breaks == 1 ? 3 : 14);
    }
    // A proband without own family: one chapter, the proband alone.
    ASSERT_TRUE(CreatePedigreeBook(120, &m_doc, ByXref("@K3@")));
    EXPECT_EQ(Headings().first(), u"1. Generation"_qs);
    EXPECT_FALSE(Headings().contains(u"2. Generation"_qs));
}

// ---- royal92.ged written out and read back --------------------------------------------

class RoyalBooksReadBack : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    }
    // The DOCX as python-docx reads its body: the chapter headings and the
    // number each block shows, in document order.
    QStringList DocxOrder(const QString& name)
    {
        const QString docx = m_dir.filePath(name + QStringLiteral(".docx"));
        QString error;
        EXPECT_TRUE(WriteBookDocumentFile(m_doc, docx, &error)) << error.toStdString();
        QStringList out;
        for (const QString& line : ReadDocxBack(docx, {QStringLiteral("--body")}).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u'\t');
            if (f.value(0) == u"para" && f.value(1) == u"ZQHeading1")
                out << f.value(2);
            else if (f.value(0) == u"table" && f.value(3).endsWith(u'.'))
                out << f.value(3).chopped(1);
        }
        return out;
    }
    // The PDF's text, layout kept.
    QString PdfText(const QString& name)
    {
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(WriteBookDocumentFile(m_doc, pdf, &error)) << error.toStdString();
        return RunBookTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The items in the order the text shows them (each found after the one before).
    static bool InOrder(const QString& text, const QStringList& items, QString* missing)
    {
        qsizetype at = 0;
        for (const QString& item : items) {
            const QRegularExpression word(QStringLiteral("(^|\\s)") + QRegularExpression::escape(item) +
                                              QStringLiteral("(\\s|$)"),
                                          QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = word.match(text, at);
            if (!m.hasMatch()) {
                *missing = item;
                return false;
            }
            at = m.capturedEnd();
        }
        return true;
    }
    TDOCXReadWrite m_doc;
};

TEST_F(RoyalBooksReadBack, AncestorBookOfWilliamNumbersAndChapters)
{
    // The expected book: Kekule numbers up to generation 4, breadth first,
    // father before mother, each generation headed before its first person.
    TPerson* william = ByXref("@I115@");
    ASSERT_NE(william, nullptr);
    QStringList expected;
    std::deque<std::pair<TPerson*, qint64>> queue{{william, 1}};
    int generation = -1;
    while (!queue.empty()) {
        auto [p, n] = queue.front();
        queue.pop_front();
        const int g = 63 - qCountLeadingZeroBits(quint64(n));
        if (g > generation) {
            generation = g;
            expected << (g == 0 ? u"Proband"_qs : u"Generation "_qs + QString::number(g));
        }
        expected << QString::number(n);
        if (g < 4) {
            if (TPerson* f = p->GetFather())
                queue.emplace_back(f, 2 * n);
            if (TPerson* m = p->GetMother())
                queue.emplace_back(m, 2 * n + 1);
        }
    }
    ASSERT_GT(expected.size(), 25);
    TOptions& o = Options();
    o.VFBAllGens = false;
    o.VFBMaxGens = 5;
    o.BookFamilyTrees = true;
    o.VFBColorCoding = true;
    ASSERT_TRUE(CreateAncestryBook(120, &m_doc, william));
    const QStringList docx = DocxOrder(QStringLiteral("william"));
    EXPECT_EQ(docx.mid(0, expected.size()), expected);
    // The PDF shows the same numbers and headings in the same order.
    QStringList shown;
    for (const QString& item : expected)
        shown << (item.front().isDigit() ? item + u'.' : item);
    QString missing;
    EXPECT_TRUE(InOrder(PdfText(QStringLiteral("william")), shown, &missing)) << qPrintable(missing);
}

TEST_F(RoyalBooksReadBack, DescendantBookOfVictoriaInEverySystem)
{
    // The expected order: breadth first over the children of all
    // partnerships, a person's first place wins; texts from the child
    // positions of its line, three generations.
    TPerson* victoria = ByXref("@I1@");
    ASSERT_NE(victoria, nullptr);
    struct Place {
        TPerson* person;
        QList<int> path;
    };
    QList<Place> order;
    QSet<TPerson*> seen;
    std::deque<Place> queue{{victoria, {1}}};
    while (!queue.empty()) {
        Place place = queue.front();
        queue.pop_front();
        if (seen.contains(place.person))
            continue;
        seen.insert(place.person);
        order << place;
        if (place.path.size() >= 3)
            continue;
        int position = 0;
        for (int i = 0; i < place.person->FamilyCount(); ++i)
            if (TMyData* family = place.person->GetFamily(i))
                for (int j = 0; j < FamilyChildCount(family); ++j) {
                    ++position;
                    if (TPerson* child = GetFamilyChild(family, j))
                        queue.push_back({child, place.path + QList<int>{position}});
                }
    }
    ASSERT_GT(order.size(), 30);
    auto text = [](int system, const QList<int>& path) {
        QStringList parts;
        for (int c : path)
            parts << (system == dnHenry && c == 10         ? u"X"_qs
                      : system == dnHenry && c > 10        ? QString(QChar(char16_t(u'A' + c - 11)))
                      : system == dnHenryModified && c > 9 ? u'(' + QString::number(c) + u')'
                                                           : QString::number(c));
        if (system == dnDecimal)
            return parts.join(u'.');
        if (system == dnDAboville)
            return QChar(char16_t(u'A' + path.size() - 1)) + parts.join(u'.');
        return parts.join(QString());
    };
    TOptions& o = Options();
    o.NFBAllGens = false;
    o.NFBMaxGens = 3;
    o.BookFamilyTrees = true;
    for (int system : {dnConsecutive, dnHenry, dnHenryModified, dnDecimal, dnDAboville}) {
        SCOPED_TRACE(system);
        o.NFBNumbers = system;
        ASSERT_TRUE(CreatePedigreeBook(120, &m_doc, victoria));
        QStringList expected;
        int generation = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order[i].path.size() > generation) {
                generation = int(order[i].path.size());
                expected << QString::number(generation) + u". Generation"_qs;
            }
            expected << (system == dnConsecutive ? QString::number(i + 1) : text(system, order[i].path));
        }
        const QStringList docx = DocxOrder(QStringLiteral("victoria-%1").arg(system));
        EXPECT_EQ(docx.mid(0, expected.size()), expected);
        QStringList shown;
        for (const QString& item : expected)
            shown << (item.endsWith(u"Generation") ? item : item + u'.');
        QString missing;
        EXPECT_TRUE(InOrder(PdfText(QStringLiteral("victoria-%1").arg(system)), shown, &missing))
            << qPrintable(missing);
    }
}

}  // namespace
}  // namespace wzk::test
