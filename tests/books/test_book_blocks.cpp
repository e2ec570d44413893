// The person and family block and the family section, read back from the
// document they are written into.

#include "../core/KinshipTestSupport.h"
#include "TestEnv.h"
#include "TreeLines.h"
#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/TagNames.h"
#include "render/BookIndex.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <tuple>

namespace wzk::test {
namespace {

using namespace Qt::StringLiterals;

// Each row of a table as its cells' texts joined by " | " (a cell's
// paragraphs by " / ").
QStringList TableRows(const TAXWTable* table)
{
    // A paragraph without text is skipped, but its cell still adds an empty string, so a row of
    // two empty cells reads " | ". The separators count the cells a row holds, which can be fewer
    // than the table's columns: "1b. | Berg, Anna" has two cells in a table of six columns. A line
    // break inside a paragraph stays as a newline in the row text.
    QStringList rows;
    for (int r = 0; r < table->RowCount(); ++r) {
        QStringList cells;
        for (const auto& cell : table->GetRows(r)->Cells) {
            QStringList paras;
            for (int i = 0; i < cell->Paras().Count(); ++i)
                if (const TAXWLogPara* p = cell->Paras().ParaAtIndex(i); p && !p->PlainText().isEmpty())
                    paras.append(p->PlainText());
            cells.append(paras.join(u" / "_s));
        }
        rows.append(cells.join(u" | "_s));
    }
    return rows;
}

// Searches backwards through the document's top-level items, so after two blocks in one document
// it gives the table of the second. The result is null when there is no table, and it points into
// the document, which must outlive it. TableRows needs a table that is not null.
const TAXWTable* LastTable(const TAXWLogDocEditor& doc)
{
    for (int i = doc.Paras.Count() - 1; i >= 0; --i)
        if (TAXWLogItem* item = doc.Paras.ItemAt(i); item->IsTable())
            return static_cast<const TAXWTable*>(item);
    return nullptr;
}

// Everything the document shows, and every index reference it carries.
QString DocumentText(const TAXWLogDocEditor& doc)
{
    // Index references get lines of their own as index name, space and text, such as "names
    // B:Berg". A search for a name in the result therefore also finds one that is present in an
    // index entry and nowhere in the visible text.
    QStringList texts;
    ForEachPara(doc.Paras, [&](const TAXWLogPara& p) {
        texts.append(p.PlainText());
        for (const TIndexReference& r : p.IndexReferences())
            texts.append(r.Index + u' ' + r.Text);
        return true;
    });
    return texts.join(u'\n');
}

// Fixture for blocks about a single person. It fixes the language, the marriage signs and the
// index options that the expected strings are spelled with, and each test adds the options it
// needs on top.
class BookBlocks : public FamilyTest {
protected:
    // The base class sets up first, since the options and tag names are filled in after it. The
    // language must be English because the expected rows contain labels such as "Birth:" and
    // "Children:".
    void SetUp() override
    {
        FamilyTest::SetUp();
        language_ = std::make_unique<ShippedLanguage>(u"English"_s);
        CreateTagNames(1033);
        TOptions& o = Options();
        // Three distinct signs let an expected row tell married, unmarried and divorced apart.
        // "o|o" contains a bar without blanks around it, so it can't be confused with the " | "
        // that TableRows puts between cells.
        o.GenSignMarried = u"oo"_s;
        o.GenSignUnmarried = u"o-o"_s;
        o.GenSignDivorced = u"o|o"_s;
        o.BookNameIndex = 1;
        o.BookPlaceIndex2 = 1;
    }
    // Undoes SetUp in reverse. The sequence numbers are set through a free function and cleared
    // without naming a person, so they have to go here or they would reach the next test.
    void TearDown() override
    {
        ClearBookSequenceNumbers();
        language_.reset();
        FamilyTest::TearDown();
    }
    // Makes a person and replaces the NAME record from Make by one with separate GIVN and SURN
    // lines. The extra lines are appended directly after SURN, so they may start at level 2 to
    // continue the name, as "2 _MARNM Kern" does, or at level 1 to begin a new record. They are
    // read as UTF-8, which keeps letters such as the ß in a note intact.
    TPerson* Person(const QString& given, int sex, const QString& surname, const char* lines = "")
    {
        TPerson* p = Make(given, sex, surname);
        p->Data->DeleteByPath(u"NAME");
        BuildTree(p->Data, u"1 NAME "_s + given + u" /"_s + surname + u"/\n2 GIVN "_s + given + u"\n2 SURN "_s
                               + surname + u'\n' + QString::fromUtf8(lines));
        return p;
    }
    std::unique_ptr<ShippedLanguage> language_;
};

// A plain TEST without the fixture, as it needs neither persons nor a language, just a table in an
// empty document.
TEST(BorderlessCell, WidthAndBorders)
{
    TAXWLogDocEditor doc;
    // Two columns and one row: the loop below uses cells (0, 0) and (1, 0). A width of -1 must
    // give an automatic width stored as 0 points, and 150 must be stored as 150 points.
    TAXWTable* table = doc.Paras.AddTable(2, 1);
    for (const auto& [column, width, type, points] :
         {std::tuple{0, -1, atwtAuto, 0.0}, std::tuple{1, 150, atwtPoints, 150.0}}) {
        TAXWTableCell* cell = table->GetCells(column, 0);
        SetBorderlessCell(cell, width);
        const TAXWTableCellProps& props = cell->Props();
        EXPECT_EQ(props.FWidthType, type);
        EXPECT_EQ(props.FWidth, points);
        // Each of the six borders must be present with the style "none"; a border that is merely
        // unset fails the test. The assertion comes first because the next line dereferences the
        // optional.
        for (const auto* border : {&props.Top, &props.Bottom, &props.Left, &props.Right, &props.InsideH, &props.InsideV}) {
            ASSERT_TRUE(border->has_value());
            EXPECT_EQ((*border)->FStyle, stbNone);
        }
        EXPECT_EQ(props.Top->FColor, QColor(Qt::white));
        EXPECT_EQ(props.InsideH->FWidth, 1.0);
    }
}

// The first rows: number column, number cell, name and colour bar.
TEST_F(BookBlocks, NumberNameAndColourRows)
{
    // The number is what the block is written under, while workNumber is what the person carries;
    // where they differ the name cell points to the person's own number. A sequence of 0 adds no
    // letter, and a colour of -1 means no colour bar.
    struct Case {
        const char* name;
        qint64 number;
        QString numberText;
        qint64 workNumber;
        qint32 sequence;
        qint32 colour;
        int columns;
        QStringList rows;
    };
    // Number 0 gives a sheet of five columns with the given name first; the other numbers give six
    // columns with the surname first. -1 prints "...", sequence 2 turns 1 into "1b.", a number
    // text replaces the number, and 12345 is grouped as "12 345.". Writing under 12 a person who
    // carries 7 gives "= 7. Berg, Anna".
    const Case cases[] = {
        {"a sheet: no number column", 0, QString(), 0, 0, -1, 5, {u"Anna Berg"_s, u"Sex: | female"_s}},
        {"a block without number", -1, QString(), -1, 0, -1, 6, {u"... | Berg, Anna"_s}},
        {"a proband's sibling", 1, QString(), 1, 2, -1, 6, {u"1b. | Berg, Anna"_s}},
        {"a descendant's number text", 5, u"1.2.3"_s, 5, 0, -1, 6, {u"1.2.3. | Berg, Anna"_s}},
        {"a large number", 12345, QString(), 12345, 0, -1, 6, {u"12 345. | Berg, Anna"_s}},
        {"described under another number", 12, QString(), 7, 0, -1, 6, {u"12. | = 7. Berg, Anna"_s}},
        {"with a colour bar", 3, QString(), 3, 0, 0x7C5C45, 6, {u" | "_s, u"3. | Berg, Anna"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new person for each case, so that the Visited mark checked below can't come from the
        // case before.
        TPerson* p = Person(u"Anna"_s, 2, u"Berg"_s);
        p->WorkNumber = c.workNumber;
        SetBookSequenceNumber(p, c.sequence);
        TAXWLogDocEditor doc;
        WriteBookBlock(&doc, c.number, c.numberText, p, nullptr, false, false, false, false, nullptr, c.colour);
        const TAXWTable* table = LastTable(doc);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->ColumnCount(), c.columns);
        EXPECT_EQ(TableRows(table), c.rows);
        // Writing the block also marks the person as visited, a side effect on the person and not
        // on the document.
        EXPECT_EQ(p->Visited, 1);
        if (c.colour != -1) {
            // The bar is the top border of the last cell in an extra first row, which is why the
            // expected rows of that case begin with an empty " | ".
            const auto& bar = table->GetRows(0)->Cells.back()->Props().Top;
            ASSERT_TRUE(bar.has_value());
            // The colour number holds red in its lowest byte: 0x7C5C45 splits into blue 7C, green
            // 5C and red 45, so the expected QColor takes the bytes in the opposite order.
            EXPECT_EQ(bar->FColor, QColor(0x45, 0x5C, 0x7C));
            EXPECT_EQ(bar->FWidth, 5.0);
        }
    }
}

// Fixture with a small family around Anna: her parents Otto and Eva, her brother Karl, her first
// marriage to Max with the child Lina, which ended in divorce, and her second to Paul with the
// child Ida. Otto, Karl, Max and Lina are private; Eva, Anna, Paul and Ida are not.
class BookBlockFamily : public BookBlocks {
protected:
    void SetUp() override
    {
        BookBlocks::SetUp();
        otto = Person(u"Otto"_s, 1, u"Berg"_s, "1 RESN privacy\n1 BIRT\n2 DATE 1850\n");
        eva = Person(u"Eva"_s, 2, u"Kern"_s, "1 BIRT\n2 DATE 1852\n");
        anna = Person(u"Anna"_s, 2, u"Berg"_s, "1 BIRT\n2 DATE 1880\n2 PLAC Mainz\n1 NOTE fleißig\n");
        karl = Person(u"Karl"_s, 1, u"Berg"_s, "1 RESN privacy\n");
        max = Person(u"Max"_s, 1, u"Roth"_s, "1 RESN privacy\n");
        lina = Person(u"Lina"_s, 2, u"Roth"_s, "1 RESN privacy\n");
        paul = Person(u"Paul"_s, 1, u"Weiss"_s, "1 BIRT\n2 DATE 1875\n");
        ida = Person(u"Ida"_s, 2, u"Weiss"_s);
        parents = Family(otto, eva, {anna, karl});
        first = Family(max, anna, {lina});
        second = Family(paul, anna, {ida});
        BuildTree(parents, u"1 MARR\n2 DATE 1878\n"_s);
        BuildTree(first, u"1 MARR\n2 DATE 1900\n2 PLAC Köln\n1 DIV Y\n"_s);
        BuildTree(second, u"1 MARR\n2 DATE 1920\n"_s);
    }
    TPerson *otto, *eva, *anna, *karl, *max, *lina, *paul, *ida;
    TMyData *parents, *first, *second;
};

// A private person never shows in any block while the print privacy is on:
// not as the block's person, parent, sibling, partner or child, nor in an
// index entry; with the privacy off every one is named.
TEST_F(BookBlockFamily, PrivatePersonsAreMaskedInEveryBlock)
{
    // The writers are closures, so blocks made by different functions and arguments can run
    // through one loop. They use the persons of the fixture and set the work number that the block
    // is written under.
    struct Block {
        const char* name;
        std::function<void(TDOCXReadWrite&)> write;
        QStringList secret;  // private names the block would show
    };
    // A name belongs in a secret list only if that block really prints it with privacy off,
    // because the check below demands both. Karl is therefore listed for the two sheets, which
    // show siblings, and not for the numbered blocks.
    const Block blocks[] = {
        {"the private person's own numbered block",
         [&](TDOCXReadWrite& d) {
             otto->WorkNumber = 4;
             WriteBookBlockNumbered(&d.Editor, 4, QString(), otto, nullptr, true, false, true, true, nullptr);
         },
         {u"Otto"_s}},
        {"a numbered block with parents, partners and children",
         [&](TDOCXReadWrite& d) {
             anna->WorkNumber = 5;
             WriteBookBlockNumbered(&d.Editor, 5, QString(), anna, nullptr, true, false, true, true, nullptr);
         },
         {u"Otto"_s, u"Max"_s}},
        {"a numbered block in the context of one family",
         [&](TDOCXReadWrite& d) {
             anna->WorkNumber = 5;
             WriteBookBlockNumbered(&d.Editor, 5, QString(), anna, second, false, false, true, false, nullptr);
         },
         {u"Otto"_s, u"Max"_s}},
        {"a sheet with parents, siblings, partners and children",
         [&](TDOCXReadWrite& d) {
             WritePersonFamilyBlock(&d.Editor, 0, QString(), anna, nullptr, true, false, true, true, nullptr, -1, false);
         },
         {u"Otto"_s, u"Karl"_s, u"Max"_s, u"Lina"_s}},
        {"a family sheet",
         [&](TDOCXReadWrite& d) {
             WritePersonFamilyBlock(&d.Editor, 0, QString(), anna, first, true, false, true, false, nullptr, -1, true);
         },
         {u"Otto"_s, u"Karl"_s, u"Lina"_s}},
        {"a family section",
         [&](TDOCXReadWrite& d) {
             // The family table is written only with this option on; without it the section would
             // be just its heading and Lina would not appear.
             Options().BookFamilyTrees = true;
             AddFamilySection(&d, first, false, nullptr, nullptr, nullptr, false, true, false);
         },
         {u"Otto"_s, u"Max"_s, u"Lina"_s}},
    };
    for (const Block& b : blocks) {
        // The run with privacy off proves that the names would show at all. Without it, a block
        // that left out a relative altogether would pass as if it had masked the name.
        for (const bool privacy : {false, true}) {
            SCOPED_TRACE(std::string(b.name) + (privacy ? ", privacy on" : ", privacy off"));
            Options().NoPrintPrivacy = privacy;
            // Writing a block can change work numbers, for instance a child mentioned without a
            // number gets -1, so they are put back to 0 before the next block is written.
            for (TPerson* p : {otto, eva, anna, karl, max, lina, paul, ida})
                p->WorkNumber = 0;
            TDOCXReadWrite d;
            b.write(d);
            const QString text = DocumentText(d.Editor);
            for (const QString& name : b.secret)
                EXPECT_EQ(text.contains(name), !privacy) << name.toStdString() << "\n" << text.toStdString();
            // Guards against an empty document: somebody who is not private must still be named
            // when the others are masked.
            EXPECT_TRUE(text.contains(u"Anna"_s) || text.contains(u"Kern"_s)) << text.toStdString();
        }
    }
}

// A sheet lists the parents of each parent family with the relation where
// it says something, each sibling once, the partners numbered and the
// children with their relation.
TEST_F(BookBlockFamily, SheetRelativesRows)
{
    TPerson* hugo = Person(u"Hugo"_s, 1, u"Stein"_s);
    TPerson* frieda = Person(u"Frieda"_s, 2, u"Stein"_s);
    TMyData* adoptive = Family(hugo, frieda, {anna});
    // The relation to the parents can come from two places. Here it stands below the CHIL line of
    // the family, separately for father and mother; for Ida the next line puts it below the FAMC
    // link in her own record.
    BuildTree(adoptive->FindChildWithValue(u"CHIL", anna->XrefId), u"1 _FREL adopted\n1 _MREL birth\n"_s);
    BuildTree(ida->Data->FindChild(u"FAMC"), u"1 PEDI adopted\n"_s);
    TDOCXReadWrite d;
    WritePersonFamilyBlock(&d.Editor, 0, QString(), anna, nullptr, true, false, true, true, nullptr, -1, false);
    // Hugo's row must say "adopted" and Frieda's must carry no relation, as hers is "birth". The
    // label "Children:" stands in the first child's row and is left empty in the second. Privacy
    // is not switched on here, so private persons such as Otto and Karl are named.
    EXPECT_EQ(TableRows(LastTable(d.Editor)),
              (QStringList{u"Anna Berg"_s, u"Sex: | female"_s, u"Birth: | 1880 Mainz"_s,
                           u"Father: | Otto Berg [birth, 1850 (2 Children)]"_s,
                           u"Mother: | Eva Kern [birth, 1852 (2 Children)]"_s,
                           u"Father: | Hugo Stein [adopted, 1 Child]"_s, u"Mother: | Frieda Stein [1 Child]"_s,
                           u"Sibling: | Karl Berg"_s, u"Partner: | I. Max Roth [1 Child]"_s,
                           u"Marriage: | 1900 Köln"_s, u"Partner: | II. Paul Weiss [1875 (1 Child)]"_s,
                           u"Marriage: | 1920"_s, u"Children: | I. Lina Roth"_s, u" | II. Ida Weiss (adopted)"_s}));
}

// A numbered block: the partnership line with its sign in the number
// column, the children of the family with their positions; a child without
// number is marked as mentioned.
TEST_F(BookBlockFamily, NumberedPartnershipAndChildren)
{
    Options().GenSignBorn = u"*"_s;
    paul->WorkNumber = 6;
    anna->WorkNumber = 7;
    TDOCXReadWrite d;
    // Paul's block comes first and in the same document, so LastTable reads Anna's block, written
    // when her husband already had his. The marriage to Max appears there in brackets as her other
    // one, with its position I.
    WriteBookBlockNumbered(&d.Editor, 6, QString(), paul, second, false, false, false, false, nullptr);
    WriteBookBlockNumbered(&d.Editor, 7, QString(), anna, second, false, false, false, false, nullptr);
    EXPECT_EQ(TableRows(LastTable(d.Editor)),
              (QStringList{u"7. | Berg, Anna\noo (o|o) I. 1900 Köln Max Roth, Divorce"_s, u" | Birth: | 1880 Mainz"_s,
                           u" | Child:"_s, u" | 1. | Weiss, Ida"_s}));
    // Ida was listed without a number of her own, and the block records that on her as -1.
    EXPECT_EQ(ida->WorkNumber, -1);

    // With her families: each partnership line has its sign and the Roman
    // position of the family; a private divorce line does not count.
    first->FindChild(u"DIV")->AddChildByPath(u"RESN", u"privacy"_s);
    for (const bool privacy : {false, true}) {
        SCOPED_TRACE(privacy);
        Options().NoPrintPrivacy = privacy;
        TDOCXReadWrite own;
        WriteBookBlockNumbered(&own.Editor, 7, QString(), anna, nullptr, true, false, false, false, nullptr);
        // Just the partnership rows contain " / ", between the names of the two partners, so this
        // filter drops the name and event rows.
        QStringList lines;
        for (const QString& row : TableRows(LastTable(own.Editor)))
            if (row.contains(u" / "_s))
                lines.append(row);
        EXPECT_EQ(lines, (QStringList{privacy ? u"oo I. | ... / Anna Berg"_s : u"o|o I. | Max Roth / Anna Berg"_s,
                                      u"oo II. | Paul Weiss / Anna Berg"_s}));
    }
}

// The partnership line of a family without dated events stands in the
// husband's numbered block only when the numbers make him the first partner:
// a wife without a number of her own does not.
TEST_F(BookBlockFamily, PartnershipLineOnlyForTheFirstPartnerByNumber)
{
    // "MARR Y" states that there was a marriage but gives no date, so the family keeps its
    // marriage sign "oo" and has no dated event.
    second->DeleteByPath(u"MARR");
    BuildTree(second, u"1 MARR Y\n"_s);
    const struct {
        qint64 wife;
        bool line;
    } cases[] = {{0, false}, {7, true}, {-1, false}};
    // Paul has number 6. Against a wife with 7 he comes first and the line is expected; 0 and -1
    // are smaller than 6 but are no real numbers, and with them the line must be missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wife);
        paul->WorkNumber = 6;
        anna->WorkNumber = c.wife;
        TDOCXReadWrite d;
        WriteBookBlockNumbered(&d.Editor, 6, QString(), paul, second, false, false, false, false, nullptr);
        const QStringList rows = TableRows(LastTable(d.Editor));
        EXPECT_EQ(rows.contains(u"oo | Paul Weiss / Anna Berg"_s), c.line) << rows.join(u'\n').toStdString();
    }
}

// "1 DIV N" says the couple was not divorced: no divorced sign and no
// "N" of the record in the block, the family section or the sheets.
TEST_F(BookBlockFamily, DivorceDeniedIsNoDivorce)
{
    // The fixture's "DIV Y" has to be removed first, or the family would hold both statements.
    first->DeleteByPath(u"DIV");
    BuildTree(first, u"1 DIV N\n"_s);
    anna->WorkNumber = 7;
    TDOCXReadWrite numbered;
    WriteBookBlockNumbered(&numbered.Editor, 7, QString(), anna, nullptr, true, false, false, false, nullptr);
    TDOCXReadWrite sheet;
    WritePersonFamilyBlock(&sheet.Editor, 0, QString(), anna, nullptr, true, false, true, true, nullptr, -1, false);
    for (const TDOCXReadWrite* d : {&numbered, &sheet}) {
        const QString text = DocumentText(d->Editor);
        EXPECT_FALSE(text.contains(u"o|o"_s)) << text.toStdString();
        // Looks for an N standing alone between line ends, blanks or commas, so an N inside a word
        // doesn't count. The multiline option is needed because DocumentText joins the paragraphs
        // with newlines, and ^ and $ would otherwise match just at the ends of the whole text.
        EXPECT_FALSE(QRegularExpression(u"(^|[ ,])N($|[ ,])"_s, QRegularExpression::MultilineOption).match(text).hasMatch())
            << text.toStdString();
    }
}

// A numbered block files the person under the name index (twice with a
// married name in family name mode 2), the places of its events and a dated
// occupation; a hidden person files nothing.
TEST_F(BookBlocks, IndexEntriesOfANumberedBlock)
{
    TOptions& o = Options();
    o.BookOccuIndex2 = 3;
    // The first line is at level 2 on purpose: it continues the NAME record that Person writes,
    // which makes Kern the married name of Anna Berg.
    const char* lines = "2 _MARNM Kern\n1 BIRT\n2 DATE 1880\n2 PLAC Mainz\n1 OCCU Lehrerin\n2 DATE 1900\n";
    struct Case {
        const char* name;
        int familyNameMode;
        bool secret;
        QStringList index;
    };
    // A name or place is filed under its initial, as in "M:Mainz", and a job under the occupation
    // followed by the surname. In mode 2 the married name comes before the birth name, and the
    // order counts because whole lists are compared.
    const Case cases[] = {
        {"family name mode 0", 0, false, {u"names B:Berg"_s, u"places M:Mainz"_s, u"jobs Lehrerin:Berg"_s}},
        {"family name mode 2", 2, false,
         {u"names K:Kern"_s, u"names B:Berg"_s, u"places M:Mainz"_s, u"jobs Lehrerin:Berg"_s}},
        {"a hidden person", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.FamilyNameMode = c.familyNameMode;
        o.NoPrintPrivacy = c.secret;
        TPerson* p = Person(u"Anna"_s, 2, u"Berg"_s, lines);
        // The restriction is added for the hidden person alone; privacy printing is also on just
        // for that case, and it takes both to hide her.
        if (c.secret)
            BuildTree(p->Data, u"1 RESN privacy\n"_s);
        p->WorkNumber = 8;
        TAXWLogDocEditor doc;
        WriteBookBlockNumbered(&doc, 8, QString(), p, nullptr, false, false, false, false, nullptr);
        QStringList index;
        ForEachPara(doc.Paras, [&](const TAXWLogPara& para) {
            for (const TIndexReference& r : para.IndexReferences())
                index.append(r.Index + u' ' + r.Text);
            return true;
        });
        EXPECT_EQ(index, c.index);
        // The caller's family name mode must be the same after the call as before it.
        EXPECT_EQ(o.FamilyNameMode, c.familyNameMode);
    }
}

// Links that lead nowhere: a partnership without record shows "..." with the
// unmarried sign, a child link without person keeps its row as "...".
TEST_F(BookBlocks, LinksThatLeadNowhere)
{
    TPerson* p = Person(u"Anna"_s, 2, u"Berg"_s, "1 FAMS @F404@\n");
    TPerson* max = Person(u"Max"_s, 1, u"Roth"_s);
    // A null child gives the family a child link with no person. It still counts: Max's row on the
    // sheet says "[1 Child]".
    TMyData* f = Family(max, p, {nullptr});
    p->WorkNumber = 3;
    max->WorkNumber = 2;
    TAXWLogDocEditor doc;
    WriteBookBlockNumbered(&doc, 3, QString(), p, f, false, false, false, false, nullptr);
    EXPECT_EQ(TableRows(LastTable(doc)), (QStringList{u"3. | Berg, Anna\no-o I. ..."_s, u" | Child:"_s, u" | 1. | ..."_s}));
    TAXWLogDocEditor sheet;
    // The sheet is written under number 0, so the number left from the block above is taken back
    // to match.
    p->WorkNumber = 0;
    WritePersonFamilyBlock(&sheet, 0, QString(), p, nullptr, true, false, false, true, nullptr, -1, false);
    EXPECT_EQ(TableRows(LastTable(sheet)), (QStringList{u"Anna Berg"_s, u"Sex: | female"_s, u"Partner: | I. ..."_s,
                                                        u"Partner: | II. Max Roth [1 Child]"_s, u"Child: | ..."_s}));
}

// The family table: rows and columns by who is shown, the marriage signs
// with the years.
TEST_F(BookBlockFamily, FamilySectionLayout)
{
    TOptions& o = Options();
    o.BookFamilyTrees = true;
    TPerson* fritz = Person(u"Fritz"_s, 1, u"Roth"_s);
    TPerson* berta = Person(u"Berta"_s, 2, u"Roth"_s);
    // This family gets no marriage, which is where the unmarried sign "o-o" between Max's parents
    // comes from.
    Family(fritz, berta, {max});
    TPerson* tom = Person(u"Tom"_s, 1, u"Roth"_s);
    TPerson* uta = Person(u"Uta"_s, 2, u"Roth"_s);
    // Tom and Uta are added on the family's side alone, by CHIL lines without a link back from
    // their own records, and must still appear as children.
    BuildTree(first, u"1 CHIL "_s + tom->XrefId + u"\n1 CHIL "_s + uta->XrefId + u'\n');
    struct Case {
        const char* name;
        int showPics;
        bool showAllParents;
        int rows, columns;
        QMap<QString, int> rowOf;
    };
    // People stand two rows apart. With the parents shown, Max is at 2 and Anna at 10, so the
    // marriage sign falls in the middle at 6, level with the second of the children at 4, 6 and 8.
    // Without parents Max is at 0 and Anna at 4, the sign is at 2, and three children need 3 times
    // 2, that is 6 rows.
    const Case cases[] = {
        {"all four parents, three children, pictures", 1, true, 14, 9,
         {{u"Fritz"_s, 0}, {u"o-o"_s, 2}, {u"Max"_s, 2}, {u"Berta"_s, 4}, {u"Lina"_s, 4}, {u"Tom"_s, 6},
          {u"oo 1900"_s, 6}, {u"Uta"_s, 8}, {u"Otto"_s, 8}, {u"Anna"_s, 10}, {u"oo 1878"_s, 10}, {u"Eva"_s, 12}}},
        {"no parent shown, three children, no pictures", 0, false, 6, 4,
         {{u"Lina"_s, 0}, {u"Max"_s, 0}, {u"Tom"_s, 2}, {u"oo 1900"_s, 2}, {u"Uta"_s, 4}, {u"Anna"_s, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        o.BookShowPics = c.showPics;
        TDOCXReadWrite d;
        AddFamilySection(&d, first, false, nullptr, nullptr, nullptr, false, c.showAllParents, false);
        const TAXWTable* table = LastTable(d.Editor);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->RowCount(), c.rows);
        EXPECT_EQ(table->ColumnCount(), c.columns);
        const QStringList rows = TableRows(table);
        for (auto it = c.rowOf.cbegin(); it != c.rowOf.cend(); ++it) {
            ASSERT_LT(it.value(), rows.size());
            EXPECT_TRUE(rows[it.value()].contains(it.key())) << it.key().toStdString();
        }
        // A line joins the partners' underlines.
        const int link = c.showPics ? 3 : 2;
        const int husband = c.rowOf[u"Max"_s], wife = c.rowOf[u"Anna"_s];
        // The line is made of left borders and begins below the husband's row, as it starts from
        // the underline of his name, and ends in the wife's row: rows 3 to 10 in the first case
        // and 1 to 4 in the second.
        for (int r = husband + 1; r <= wife; ++r)
            EXPECT_TRUE(table->GetCells(link, r)->Props().Left.has_value()) << r;
        EXPECT_FALSE(table->GetCells(link, husband)->Props().Left.has_value());
        EXPECT_EQ(d.Editor.Paras.ParaAtIndex(0)->PlainText(), u"Family Max Roth / Anna Berg"_s);
    }

    // Without a partner nothing is written; without the family trees only the heading.
    TDOCXReadWrite empty;
    // The family trees are still switched on here, so the empty document is due to the missing
    // partners and not to the option.
    AddFamilySection(&empty, AllData->CreateRecord("FAM"), false, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.Editor.Paras.Count(), 0);
    o.BookFamilyTrees = false;
    TDOCXReadWrite heading;
    AddFamilySection(&heading, second, false, nullptr, nullptr, nullptr);
    ASSERT_EQ(heading.Editor.Paras.Count(), 1);
    EXPECT_EQ(heading.Editor.Paras.ParaAtIndex(0)->PlainText(), u"Family Paul Weiss / Anna Berg"_s);
}

// In the ancestor and descendant books the family heading enters the
// contents where the book's contents stand, and the partners the name index.
TEST_F(BookBlockFamily, FamilyHeadingInTheContents)
{
    TOptions& o = Options();
    o.BookTableOfContent = true;
    o.BookFamilyTrees = false;
    TDOCXReadWrite d;
    d.Editor.Paras.AppendPara(u"Contents"_s);
    d.Editor.Paras.AppendPara(u"Chapter"_s);
    // The index says where the next contents entry goes: 1 is behind "Contents" and before
    // "Chapter". After the insertion it must be 2, so that a further entry would follow this one.
    // The document then holds "Contents", the entry, "Chapter" and the heading, which puts the
    // heading at 3.
    TocInsertIndex = 1;
    AddFamilySection(&d, second, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(TocInsertIndex, 2);
    ASSERT_EQ(d.Editor.Paras.Count(), 4);
    const TAXWLogPara* entry = d.Editor.Paras.ParaAtIndex(1);
    EXPECT_EQ(entry->PAPX().Style, u"toc 2"_s);
    // Only the beginning is compared, so the entry may carry more text after the heading's.
    EXPECT_TRUE(entry->PlainText().startsWith(u"Family Paul Weiss / Anna Berg"_s));
    const TAXWLogPara* heading = d.Editor.Paras.ParaAtIndex(3);
    EXPECT_EQ(heading->PAPX().Style, u"ZQHeading2"_s);
    EXPECT_EQ(heading->PlainText(), u"Family Paul Weiss / Anna Berg"_s);
    // The index is shared by the whole program, so it is put back for the tests that follow.
    TocInsertIndex = 0;
}

// The family book's section of a second marriage: plain heading, no name
// index, entry numbers as references; living persons hidden when asked.
TEST_F(BookBlockFamily, FamilyBookSectionOfASecondMarriage)
{
    TOptions& o = Options();
    o.BookFamilyTrees = true;
    o.BookShowPics = 0;
    // With this limit of 100, Nina, born in 2001 and without a death, counts as living, while
    // Paul, born in 1875 and also without a death, does not.
    o.DSmaxAlter = 100;
    o.DSVJahretot = 30;
    TPerson* nina = Person(u"Nina"_s, 2, u"Weiss"_s, "1 BIRT\n2 DATE 2001\n");
    TMyData* later = Family(paul, nina, {});
    BuildTree(later, u"1 MARR\n2 DATE 2020\n"_s);
    // Ida becomes a child of this family as well, through its CHIL line. She has no dates at all,
    // and the case with living persons hidden expects her name to be gone.
    BuildTree(later, u"1 CHIL "_s + ida->XrefId + u'\n');
    // Paul alone has an entry number. The lines of his wives are still expected with "[3]", though
    // Anna has 0 and Nina was given none.
    SetBookEntryNumber(paul, 3);
    SetBookEntryNumber(anna, 0);
    struct Case {
        const char* name;
        TMyData* family;
        bool hideLiving;
        QString heading;
        QStringList shown, left;
    };
    // Hiding Nina also hides what would give her away: the year of her birth and of the marriage.
    // The reference "[3]" and the bare sign "oo" stay, so the family keeps its place in the table.
    const Case cases[] = {
        {"the second marriage of Anna", second, false, u"Family Paul Weiss / Anna Berg"_s,
         {u"Paul Weiss"_s, u"1875 [3]"_s, u"Anna Berg"_s, u"1880 [3]"_s, u"Ida Weiss"_s, u"oo 1920"_s}, {}},
        {"Paul's later marriage, nothing hidden", later, false, u"Family Paul Weiss / Nina Weiss"_s,
         {u"Nina Weiss"_s, u"2001 [3]"_s, u"Ida Weiss"_s, u"oo 2020"_s}, {}},
        {"Paul's later marriage, living persons hidden", later, true, u"Family Paul Weiss / ..."_s,
         {u"Paul Weiss"_s, u"..."_s, u"[3]"_s, u"oo"_s}, {u"Nina"_s, u"2001"_s, u"Ida"_s, u"2020"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDOCXReadWrite d;
        // The seventh argument selects the family book's form. It changes the heading style to
        // "ZQHeading2x", where the other books use "ZQHeading2", and keeps the partners out of the
        // name index.
        AddFamilySection(&d, c.family, false, nullptr, nullptr, nullptr, true, false, c.hideLiving);
        const TAXWLogPara* heading = d.Editor.Paras.ParaAtIndex(0);
        EXPECT_EQ(heading->PlainText(), c.heading);
        EXPECT_EQ(heading->PAPX().Style, u"ZQHeading2x"_s);
        const QString text = DocumentText(d.Editor);
        EXPECT_FALSE(text.contains(u"names "_s));
        // The shown texts must equal a whole paragraph, so "1875 [3]" can't pass as part of a
        // longer line. The texts that must be left out are searched as parts of the text instead,
        // which is stricter for them.
        const QStringList paras = text.split(u'\n');
        for (const QString& shown : c.shown)
            EXPECT_TRUE(paras.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
        // The heading is the first paragraph, so cutting off its length leaves the table's text to
        // be searched.
        for (const QString& left : c.left)
            EXPECT_FALSE(text.sliced(heading->PlainText().size()).contains(left)) << left.toStdString();
    }
}

// The profile picture beside the name and the person's pictures two to a
// row, with or without the profile picture among them.
TEST_F(BookBlocks, ProfilePictureAndPictureRows)
{
    // The pictures must be real files that can be loaded, as the block reads them by path. The
    // directory removes itself and them at the end of the test.
    QTemporaryDir dir;
    QString lines;
    for (const char* name : {"a", "b", "c"}) {
        const QString path = dir.filePath(QString::fromLatin1(name) + u".png"_s);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path));
        lines += u"1 OBJE\n2 FILE "_s + path + u"\n2 TITL Bild "_s + QString::fromLatin1(name) + u'\n';
    }
    struct Case {
        int showPics;
        bool notDoubled;
        int pictureRows;
        bool profile;
    };
    // With 1 just the profile picture is shown, with 2 the picture rows are added, and 0 shows
    // none. Three pictures at two to a row need 2 rows; if the profile picture is not repeated, 2
    // pictures are left and 1 row is enough.
    const Case cases[] = {
        {1, false, 0, true},
        {2, false, 2, true},
        {2, true, 1, true},
        {0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showPics << " " << c.notDoubled);
        Options().BookShowPics = c.showPics;
        Options().BookProfileNotDoubled = c.notDoubled;
        TPerson* p = Person(u"Anna"_s, 2, u"Berg"_s, lines.toUtf8().constData());
        p->WorkNumber = 2;
        TAXWLogDocEditor doc;
        WriteBookBlockNumbered(&doc, 2, QString(), p, nullptr, false, false, false, false, nullptr);
        const TAXWTable* table = LastTable(doc);
        ASSERT_EQ(table->RowCount(), 1 + c.pictureRows);
        const auto& nameRow = table->GetRows(0)->Cells;
        // The name row has a third cell just when there is a profile picture; without one it keeps
        // the number and the name.
        ASSERT_EQ(nameRow.size(), c.profile ? 3u : 2u);
        int pictures = 0;
        ForEachPara(doc.Paras, [&](const TAXWLogPara& para) {
            for (const TAXWInline& content : para.Content())
                pictures += content.kind == TAXWInline::Image;
            return true;
        });
        // The profile picture counts once beside the name, plus the picture rows: 1 + 3 = 4 in the
        // second case, 1 + 2 = 3 in the third, then 1 for the profile alone and 0 with pictures
        // off.
        EXPECT_EQ(pictures, (c.profile ? 1 : 0) + (c.showPics > 1 ? (c.notDoubled ? 2 : 3) : 0));
        if (c.pictureRows == 2) {
            EXPECT_EQ(TableRows(table).last(), u" | \nBild c | "_s);  // the right cell stays empty
        }
    }
}

// A picture file that exists but does not decode is left out of the
// person's and the family's picture rows with a line in the report, as
// everywhere else, and never stands there as a placeholder: like a missing
// file, it takes no cell and leaves no caption.
TEST_F(BookBlockFamily, UnreadablePicturesInPictureRowsAreLeftOutAndReported)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(u"good.png"_s);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    const QString broken = dir.filePath(u"broken.jpg"_s);
    const QString brokenFamily = dir.filePath(u"wedding.png"_s);
    for (const QString& path : {broken, brokenFamily}) {
        // The file object lives for one pass of the loop, so the text is written out and the file
        // closed before the block tries to read it as a picture.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all, only text in a picture's name");
    }
    // The good picture comes first and becomes the profile picture. As that one is not repeated,
    // the broken one is the sole candidate left for the person's picture rows.
    BuildTree(anna->Data, u"1 OBJE\n2 FILE "_s + good + u"\n1 OBJE\n2 FILE "_s + broken + u"\n2 TITL Kaputt\n"_s);
    BuildTree(second, u"1 OBJE\n2 FILE "_s + brokenFamily + u"\n2 TITL Hochzeit\n"_s);
    Options().BookShowPics = 3;
    Options().BookProfileNotDoubled = true;
    anna->WorkNumber = 7;
    TDOCXReadWrite d;
    // Written in the context of Anna's second family, the one that holds the broken wedding
    // picture, so both kinds of picture rows are tried in one block.
    WriteBookBlockNumbered(&d.Editor, 7, QString(), anna, second, true, false, false, false, nullptr);
    int pictures = 0;
    ForEachPara(d.Editor.Paras, [&](const TAXWLogPara& para) {
        for (const TAXWInline& content : para.Content())
            pictures += content.kind == TAXWInline::Image;
        return true;
    });
    EXPECT_EQ(pictures, 1);  // the profile picture alone
    const QString rows = TableRows(LastTable(d.Editor)).join(u'\n');
    EXPECT_FALSE(rows.contains(u"Kaputt"_s)) << rows.toStdString();
    EXPECT_FALSE(rows.contains(u"Hochzeit"_s)) << rows.toStdString();
    const QString report = d.Editor.Report().join(u'\n');
    // One report line for each broken file: neither is passed over in silence nor reported twice.
    EXPECT_EQ(d.Editor.Report().size(), 2) << report.toStdString();
    EXPECT_TRUE(report.contains(u"broken.jpg"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"wedding.png"_s)) << report.toStdString();
}

// A sheet writes the person's names, sex, occupation, religion and undated
// facts in rows of their own before the dated events; a family sheet only
// the occupation and the life events.
TEST_F(BookBlocks, SheetOwnRows)
{
    // The events are out of order here, with the death before the birth, to show that the rows are
    // sorted by date: 1880, 1900, 1905, 1950. The name of type "sort" and its note must not appear
    // in any of the cases.
    const char* lines = "1 NAME Anni /Berg/\n2 GIVN Anni\n2 SURN Berg\n2 TYPE aka\n2 NOTE als Kind\n"
                        "1 NAME Berg /Anna/\n2 GIVN Berg\n2 SURN Anna\n2 TYPE sort\n2 NOTE nie\n"
                        "1 OCCU Lehrerin\n2 DATE 1900\n1 RELI rk.\n1 REFN 42\n"
                        "1 DEAT\n2 DATE 1950\n1 BIRT\n2 DATE 1880\n1 RESI\n2 DATE 1905\n2 PLAC Köln\n";
    struct Case {
        const char* name;
        bool familySheet, notes;
        int noAfterName;
        QStringList rows;
    };
    // Without notes the row of the other name disappears, but Anni Berg remains in the heading.
    // With noAfterName at 2 the reference number has no row. The family sheet drops sex, religion,
    // reference and residence, and prints the occupation without its year, ahead of the birth.
    const Case cases[] = {
        {"a personal sheet", false, true, 0,
         {u"Anna Berg\nAnni Berg"_s, u"Name (also known as): | Anni Berg (als Kind)"_s, u"Sex: | female"_s,
          u"Religion: | rk."_s, u"Reference number: | 42"_s, u"Birth: | 1880"_s, u"Occupation: | 1900 Lehrerin"_s,
          u"Residence: | 1905 Köln"_s, u"Death: | 1950"_s}},
        {"without notes, the reference after the name", false, false, 2,
         {u"Anna Berg\nAnni Berg"_s, u"Sex: | female"_s, u"Religion: | rk."_s, u"Birth: | 1880"_s,
          u"Occupation: | 1900 Lehrerin"_s, u"Residence: | 1905 Köln"_s, u"Death: | 1950"_s}},
        {"a family sheet", true, true, 0,
         {u"Anna Berg\nAnni Berg"_s, u"Name (also known as): | Anni Berg (als Kind)"_s, u"Occupation: | Lehrerin"_s,
          u"Birth: | 1880"_s, u"Death: | 1950"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are set in each pass, because they would otherwise keep the values of the
        // case before.
        Options().ListNotes = c.notes;
        Options().NoAfterName2 = c.noAfterName;
        TPerson* p = Person(u"Anna"_s, 2, u"Berg"_s, lines);
        TAXWLogDocEditor doc;
        WritePersonFamilyBlock(&doc, 0, QString(), p, nullptr, false, false, false, false, nullptr, -1, c.familySheet);
        EXPECT_EQ(TableRows(LastTable(doc)), c.rows);
    }
}

}  // namespace
}  // namespace wzk::test
