// The family book's indexes and privacy on small fixture files: the order
// of the interface language whatever the process locale, persons without a
// surname left out of the indexes, control codes of the data shown alike
// in the document, its DOCX and its PDF, and the family book's own privacy
// option with living persons.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/BookDocument.h"
#include "books/FamilyBook.h"

#include <QLocale>

namespace wzk::test {
namespace {

class FamilyBookIndexTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        TOptions& o = Options();
        o.BookTableOfContent = true;
        o.BookNameIndex = 2;
        o.FBMarriedIndex = 2;
        o.BookPlaceIndex2 = 2;
        o.BookOccuIndex2 = 2;
        o.BookFamilyTrees = true;
        o.ListNotes = true;
    }
    static QStringList Headings(const QStringList& paras)
    {
        QStringList out;
        for (const QString& p : paras)
            if (p.startsWith(u"index 1|"))
                out << p.mid(8);
        return out;
    }
};

// Under LANG=C the process locale compares code units: "d'Aubigny" and
// "van Dijk" would follow "Zander", "FitzGeorge" precede "Fitzalan" and
// "Ärger" end the list.  The book sorts as its interface language does,
// letter case ignored, whatever the process runs under.
TEST_F(FamilyBookIndexTest, OrderIsTheInterfaceLanguagesWhateverTheProcessLocale)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/index-order.ged")));
    const QStringList expected = {u"Adler"_qs,   u"Ärger"_qs,     u"d'Aubigny"_qs, u"de_Burgh"_qs, u"Dutry"_qs,
                                  u"Fitzalan"_qs, u"FitzGeorge"_qs, u"Lebend"_qs,    u"Meyer"_qs,    u"Meyerhof"_qs,
                                  u"van Dijk"_qs, u"Zander"_qs,    u"zimmer"_qs};
    QStringList first;
    for (const QLocale& process : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                   QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        SCOPED_TRACE(process.name().toStdString());
        QLocale::setDefault(process);
        TDOCXReadWrite book;
        const bool built = CreateFamilyBook(120, &book);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(built);
        const QStringList names = IndexParas(book, QStringLiteral("NameIndex"));
        EXPECT_EQ(Headings(names), expected) << names.join(u'\n').toStdString();
        // Everything else too: the families' order, their numbers, the
        // other indexes.
        const QStringList all = ParaTexts(book.Editor.Paras);
        if (first.isEmpty())
            first = all;
        else
            EXPECT_EQ(all, first);
    }
}

// Persons without a surname ("Victoria //", "Mary" without slashes, their
// child) are described in the book but have no line in its indexes: no "?"
// heading with a nameless line of entry numbers.
TEST_F(FamilyBookIndexTest, PersonsWithoutSurnameStayOutOfTheIndexes)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/index-order.ged")));
    for (int form : {1, 2}) {
        SCOPED_TRACE(form);
        Options().BookNameIndex = form;
        Options().FBMarriedIndex = form;
        TDOCXReadWrite book;
        ASSERT_TRUE(CreateFamilyBook(120, &book));
        const QString body = ParaTexts(book.Editor.Paras).join(u'\n');
        for (const char* described : {"Victoria", "Mary", "Margaret"})
            EXPECT_TRUE(body.contains(QString::fromLatin1(described))) << described;
        for (const char* index : {"NameIndex", "MarriedIndex"}) {
            SCOPED_TRACE(index);
            const QStringList lines = IndexParas(book, QString::fromLatin1(index));
            ASSERT_FALSE(lines.isEmpty());
            for (const QString& line : lines) {
                const QString text = line.section(u'|', 1);
                EXPECT_FALSE(text.startsWith(u'?') || text.startsWith(u'\t') || text.startsWith(u' '))
                    << line.toStdString();
                for (const char* nameless : {"Victoria", "Mary", "Margaret"})
                    EXPECT_FALSE(text.contains(QString::fromLatin1(nameless))) << line.toStdString();
            }
        }
    }
}

// A control code in a name, an occupation and a note (a call-name mark, a
// bell) is left out once, where the text enters the document: the PDF
// shows no box for it and the DOCX the same text.
TEST_F(FamilyBookIndexTest, ControlCodesAreLeftOutAlikeInEveryOutput)
{
    const QString ged = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                       "0 @I1@ INDI\n1 NAME Hans /Ctl\x01" "Code/\n1 SEX M\n1 OCCU Huf\x05schmied\x06\n"
                                       "1 NOTE Notiz\x07Glocke\n1 DEAT\n2 DATE 1900\n2 PLAC Alt\x1b" "dorf\n0 TRLR\n");
    ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("codes.ged"), ged)));
    TDOCXReadWrite book;
    ASSERT_TRUE(CreateFamilyBook(120, &book));
    ForEachPara(book.Editor.Paras, [&](const TAXWLogPara& p) {
        for (const TAXWInline& c : p.Content())
            for (QChar ch : c.Text)
                EXPECT_TRUE(ch.unicode() >= 0x20 || ch == u'\t') << p.PlainText().toStdString();
        return true;
    });
    const auto [docx, pdf] = WriteDocxAndPdf(book, QDir(m_dir.path()), QStringLiteral("codes"));
    const QString pdfText = RunBookTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString docxText = ReadDocxBack(docx, {QStringLiteral("--cells")});
    for (const char* shown : {"CtlCode", "Hufschmied", "NotizGlocke", "Altdorf"}) {
        EXPECT_TRUE(pdfText.contains(QString::fromLatin1(shown))) << shown << "\n" << pdfText.toStdString();
        EXPECT_TRUE(docxText.contains(QString::fromLatin1(shown))) << shown << "\n" << docxText.toStdString();
    }
}

// The family book's privacy option (FBDatenschutz) on a family of three
// generations: with it on only persons dead for long enough (30 years by
// default) are described; the others, and the families and children of
// those, give no name, date, place, occupation, note or index line, and
// the period line ends with what is shown.  The PDF is read back too.
TEST_F(FamilyBookIndexTest, PrivacyOptionLeavesOutWhoIsNotDeadLongEnough)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/priv.ged")));
    // Alfred (died 1950) and Berta (died 1960) are shown; Carl died 2018,
    // Dora, Emil, Frieda (marked private) and Gustav live.
    const QStringList old = {u"Alfred"_qs, u"Berta"_qs, u"Bachdorf"_qs, u"1880"_qs, u"1950"_qs, u"1960"_qs};
    const QStringList recent = {
        u"Carl"_qs,      u"Schmied"_qs,       u"Neustadt"_qs,     u"2018"_qs,         u"Dora"_qs,
        u"Dornhausen"_qs, u"Lebende Lehrerin"_qs, u"Heiratsort"_qs, u"Familiennotiz lebend"_qs,
        u"Emil"_qs,      u"Lebendstadt"_qs,   u"Frieda"_qs,       u"Geheim"_qs,       u"Gustav"_qs,
        u"Kinderstadt"_qs, u"1985"_qs,        u"2015"_qs};
    for (bool privacy : {false, true}) {
        SCOPED_TRACE(privacy ? "privacy on" : "privacy off");
        Options().FBDatenschutz = privacy;
        TDOCXReadWrite book;
        ASSERT_TRUE(CreateFamilyBook(120, &book));
        const QStringList paras = ParaTexts(book.Editor.Paras);
        const QString body = paras.join(u'\n');
        const auto [docx, pdf] = WriteDocxAndPdf(book, QDir(m_dir.path()), QStringLiteral("priv"));
        const QString pdfText = RunBookTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (const QString& value : old) {
            EXPECT_TRUE(body.contains(value)) << value.toStdString();
            EXPECT_TRUE(pdfText.contains(value)) << value.toStdString();
        }
        for (const QString& value : recent) {
            EXPECT_EQ(body.contains(value), !privacy) << value.toStdString() << "\n" << body.toStdString();
            EXPECT_EQ(pdfText.contains(value), !privacy) << value.toStdString();
        }
        // The period: 1880 to the last date shown.
        EXPECT_TRUE(body.contains(privacy ? u"\n1880 - 1960\n"_qs : u"\n1880 - 2018\n"_qs)) << body.toStdString();
        // Carl stands as "..." among his parents' children.
        EXPECT_EQ(paras.contains(u"..."_qs), privacy);
        const QStringList names = Headings(IndexParas(book, QStringLiteral("NameIndex")));
        EXPECT_EQ(names, privacy ? (QStringList{u"Alt"_qs, u"Bach"_qs})
                                 : (QStringList{u"Alt"_qs, u"Bach"_qs, u"Dorn"_qs, u"Geheim"_qs}));
    }
}

// A village book leaves its own place out of its place index, also when
// the filter names the place whole ("komplett") and the index shows the
// places shortened; the other place stays.  Read back from the DOCX.
TEST_F(FamilyBookIndexTest, VillageIsNotListedInItsOwnPlaceIndex)
{
    const QString ged = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                       "0 @I1@ INDI\n1 NAME Hans /Kern/\n1 SEX M\n1 BIRT\n2 DATE 1800\n"
                                       "2 PLAC Kernhausen, Hessen\n1 DEAT\n2 DATE 1870\n2 PLAC Moosbach, Bayern\n0 TRLR\n");
    ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("village.ged"), ged)));
    TOptions& o = Options();
    o.FBName.clear();
    const struct {
        const char* filter;
        int option;
        bool shorten;
        const char* place;  // as the index shows it
    } cases[] = {
        {"Kernhausen, Hessen", 0, true, "Moosbach"},
        {"Kernhausen, Hessen", 0, false, "Moosbach, Bayern"},
        {"Kern", 1, true, "Moosbach"},
        {"hausen", 2, true, "Moosbach"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter + std::to_string(c.option) + (c.shorten ? " shortened" : " whole"));
        o.FBPlace = QString::fromUtf8(c.filter);
        o.FBPlaceOption = c.option;
        o.BookShortenPlaces = c.shorten;
        TDOCXReadWrite book;
        ASSERT_TRUE(CreateFamilyBook(120, &book));
        EXPECT_EQ(Headings(IndexParas(book, QStringLiteral("PlaceIndex"))), QStringList{QString::fromUtf8(c.place)});
        const auto [docx, pdf] = WriteDocxAndPdf(book, QDir(m_dir.path()), QStringLiteral("village"));
        QStringList places;
        bool in = false;
        for (const QString& line : ReadDocxBack(docx, {QStringLiteral("--body")}).split(u'\n')) {
            const QStringList f = line.split(u'\t');
            if (f.value(0) == u"para" && f.value(1) == u"ZQHeading1")
                in = f.value(2) == TranslateKey(QStringLiteral("PlaceIndex"));
            else if (in && f.value(1) == u"index 1")
                places << f.value(2);
        }
        EXPECT_EQ(places, QStringList{QString::fromUtf8(c.place)});
    }
}

// Letter subheadings: a head without a surname sorts by its given name and
// opens no "?" letter among the others.
TEST_F(FamilyBookIndexTest, HeadWithoutSurnameOpensNoLetterOfItsOwn)
{
    const QString ged = QStringLiteral("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                       "0 @I1@ INDI\n1 NAME Adam /Alt/\n1 SEX M\n"
                                       "0 @I2@ INDI\n1 NAME Mary\n1 SEX F\n"
                                       "0 @I3@ INDI\n1 NAME Max /Moos/\n1 SEX M\n0 TRLR\n");
    ASSERT_TRUE(Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("letters.ged"), ged)));
    Options().FBSubheadings = 1;
    TDOCXReadWrite book;
    ASSERT_TRUE(CreateFamilyBook(120, &book));
    QStringList headings;
    ForEachPara(book.Editor.Paras, [&](const TAXWLogPara& p) {
        if (p.PAPX().Style == u"ZQHeading1a")
            headings << p.PlainText();
        return true;
    });
    EXPECT_EQ(headings, (QStringList{u"A"_qs, u"M"_qs}));
    const QString body = ParaTexts(book.Editor.Paras).join(u'\n');
    EXPECT_LT(body.indexOf(u"Alt, Adam"_qs), body.indexOf(u"Mary"_qs));
    EXPECT_LT(body.indexOf(u"Mary"_qs), body.indexOf(u"Moos, Max"_qs));
}

}  // namespace
}  // namespace wzk::test
