// The book document model: runs and their inline codes, the pending
// character properties, tables and merges, the contents and the indexes.

#include "books/BookDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <utility>

namespace wzk::test {
namespace {

// Checks the book document model by building small documents in memory and comparing what they
// hold with expected text, counts and pointers. Two describers turn a paragraph or a table into
// one string, so that a whole structure is checked with a single comparison. The tests build their
// own document and work on it through its paragraph list, styles, tables, indexes and cell store,
// sharing no state with each other. Several tests compare addresses rather than values, because
// equal properties and empty paragraphs are meant to be held once. Where such an address is read,
// access goes through const, since non-const access may give the object a copy of its own.
QString BookText(const char* text)
{
    return QString::fromUtf8(text);
}

// Flags are written in a fixed order: bold, italic, underline, vertical position, size, font,
// colour. An upper-case letter means switched on, a lower-case one switched off, and no letter
// that the run leaves the property unset. A bold run of size 32 thus ends in "|Bs32]", while text
// after the code for bold off ends in "|b]".
QString DescribeBookPara(const TAXWLogPara& p)
{
    // Each text run as [text|flags]; other pieces by a letter.
    QString out;
    for (const TAXWInline& c : p.Content()) {
        switch (c.kind) {
        case TAXWInline::Run: {
            QString f;
            if (c.Chpx().Bold)
                f += *c.Chpx().Bold ? BookText("B") : BookText("b");
            if (c.Chpx().Italic)
                f += *c.Chpx().Italic ? BookText("I") : BookText("i");
            if (c.Chpx().Underline)
                f += *c.Chpx().Underline ? BookText("U") : BookText("u");
            if (c.Chpx().VertPos)
                f += QString::number(int(*c.Chpx().VertPos));
            if (c.Chpx().Size)
                f += BookText("s") + QString::number(*c.Chpx().Size);
            if (c.Chpx().FontName)
                f += BookText("F") + *c.Chpx().FontName;
            if (c.Chpx().Color)
                f += BookText("C") + c.Chpx().Color->name();
            out += BookText("[") + c.Text + BookText("|") + f + BookText("]");
            break;
        }
        // Only a page break is told apart here; a break of another type reads as <L>.
        case TAXWInline::Break: out += c.BreakType == acrbtPageBreak ? BookText("<P>") : BookText("<L>"); break;
        case TAXWInline::Tab: out += BookText("<T>"); break;
        case TAXWInline::Image: out += BookText("<pic>"); break;
        case TAXWInline::Bookmark: out += BookText("<#") + c.Text + BookText(">"); break;
        case TAXWInline::PageRef: out += BookText("<ref>"); break;
        case TAXWInline::IndexPages: out += BookText("<pages ") + c.Instruction + BookText(">"); break;
        default: out += BookText("<?>"); break;
        }
    }
    return out;
}

TEST(BookDocument, FormattedTextCodes)
{
    // Each code acts on the text after it, so codes behind the last text leave no run. Malformed
    // codes have fixed results: the two characters after \s are the size, with unreadable ones
    // giving 10 and 00 giving 1. A font name without its closing quote swallows the rest, while an
    // unknown code, a bad colour and a trailing backslash stay as text. A \r\n pair makes one line
    // break, not two.
    const struct {
        const char* text;
        const char* runs;
    } cases[] = {
        {"plain", "[plain|]"},
        {"a\\Bb\\bc", "[a|][b|B][c|b]"},
        {"\\s32\\BTitle\\b\\s10", "[Title|Bs32]"},
        {"x\\Pa\\p", "[x|][a|1]"},
        {"\\Iit\\i\\Uu\\u", "[it|I][u|iU]"},
        {"\\CFF0000red", "[red|C#ff0000]"},
        {"\\F\"Courier\"c", "[c|FCourier]"},
        {"\\F\"Open", ""},
        {"back\\\\slash", "[back\\slash|]"},
        {"\\q stays", "[\\q stays|]"},
        {"end\\", "[end\\|]"},
        {"\\sxyz", "[z|s10]"},
        {"\\s00a", "[a|s1]"},
        {"\\CZZ", "[\\CZZ|]"},
        {"one\r\ntwo\nthree", "[one|]<L>[two|]<L>[three|]"},
    };
    for (const auto& c : cases) {
        // A new document for each case is needed, because properties set by one text stay pending
        // in the document and would colour the next case.
        TAXWLogDocEditor doc;
        TAXWLogPara* p = doc.Paras.AppendPara();
        p->AppendFormattedText(QString::fromUtf8(c.text));
        EXPECT_EQ(DescribeBookPara(*p), QString::fromUtf8(c.runs)) << c.text;
    }
}

TEST(BookDocument, PendingPropertiesCarryOverUntilCleared)
{
    TAXWLogDocEditor doc;
    TAXWLogPara* a = doc.Paras.AppendPara();
    a->AppendFormattedText(QStringLiteral("\\Bbold"));
    // Plain text takes the pending properties but reads no codes, so \B stays as two characters.
    // With the same properties as the text before it, it joins that run instead of starting a
    // second one.
    a->AppendPlainText(QStringLiteral(" still\\B"));
    TAXWLogPara* b = doc.Paras.AppendPara(QStringLiteral("next"));
    EXPECT_EQ(DescribeBookPara(*a), QStringLiteral("[bold still\\B|B]"));
    EXPECT_EQ(DescribeBookPara(*b), QStringLiteral("[next|B]"));
    // The pending properties belong to the document, not to the paragraph, so they must be cleared
    // here for the next paragraph to start without bold.
    doc.TempCHPX().Clear();
    TAXWLogPara* c = doc.Paras.AppendPara(QStringLiteral("plain\nline"));
    EXPECT_EQ(DescribeBookPara(*c), QStringLiteral("[plain|]<L>[line|]"));
}

TEST(BookDocument, StylesResolveThroughNormal)
{
    TAXWLogDocEditor doc;
    TAXWParaStyle* normal = doc.Styles.AddPara(QStringLiteral("Normal"));
    normal->CHPX().FontName = QStringLiteral("Arial");
    normal->CHPX().Size = 10;
    TAXWParaStyle* heading = GetOrAddParaStyle(&doc, QStringLiteral("ZQHeading1"));
    // Asking again for an existing name must hand back the same style; a second one would lose
    // what is set on the first.
    EXPECT_EQ(heading, GetOrAddParaStyle(&doc, QStringLiteral("ZQHeading1")));
    heading->CHPX().Size = 13;
    heading->CHPX().Bold = true;
    heading->PAPX().OutlineLevel = 0;
    TAXWLogPara* p = doc.Paras.AppendPara();
    p->PAPX().Style = QStringLiteral("ZQHeading1");
    // The first run carries no bold setting and takes it from the style. The second carries an
    // explicit "off", which has to win over the style's "on".
    p->AppendFormattedText(QStringLiteral("a\\bb"));
    const TAXWCHPX first = doc.EffectiveCHPX(*p, p->Content()[0].Chpx());
    const TAXWCHPX second = doc.EffectiveCHPX(*p, p->Content()[1].Chpx());
    // The font is set on Normal alone and still reaches the heading's text, while the heading's
    // size 13 replaces Normal's 10.
    EXPECT_EQ(first.FontName.value_or(QString()), QStringLiteral("Arial"));
    EXPECT_EQ(first.Size.value_or(0), 13);
    EXPECT_TRUE(first.Bold.value_or(false));
    EXPECT_FALSE(second.Bold.value_or(true));
    // Level 0 is a real outline level, so the fallback is -1 to tell it from an unset one.
    EXPECT_EQ(doc.EffectivePAPX(*p).OutlineLevel.value_or(-1), 0);
    // A plain lookup does not create the style; it returns null for an unknown name.
    EXPECT_EQ(doc.Styles.GetParas(QStringLiteral("missing")), nullptr);
}

TEST(BookDocument, StyleHelpers)
{
    TAXWLogDocEditor doc;
    AppendLinesAsNormalParas(&doc, QStringLiteral("one\r\ntwo\nthree"), true);
    // Three lines give three paragraphs, and the true flag adds an empty one behind them, which
    // makes four.
    ASSERT_EQ(doc.Paras.Count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc.Paras.ParaAtIndex(i)->PAPX().Style, QStringLiteral("ZQNormal"));
    EXPECT_EQ(doc.Paras.ParaAtIndex(1)->PlainText(), QStringLiteral("two"));
    EXPECT_TRUE(doc.Paras.ParaAtIndex(3)->IsEmpty());
    // An empty text adds nothing at all, not even the closing empty paragraph asked for by the
    // flag.
    AppendLinesAsNormalParas(&doc, QString(), true);
    EXPECT_EQ(doc.Paras.Count(), 4);
    // The style is made when missing; a text without a font code is kept.
    EXPECT_EQ(ApplyFontMarkupForStyle(&doc, QStringLiteral("ZQTable"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_NE(doc.Styles.GetParas(QStringLiteral("ZQTable")), nullptr);
}

TEST(BookDocument, TableMergesAddressCellsAfterTheMerge)
{
    TAXWLogDocEditor doc;
    TAXWTable* t = doc.Paras.AddTable(6, 1);
    // The text sits in column 3, inside the range merged next, so it shows that the merged cell
    // takes over the content of cells that disappear.
    t->GetCells(3, 0)->Paras().Last()->AppendPlainText(QStringLiteral("kept"));
    t->MergeCells(1, 0, 4, 0);
    const TAXWTableRow* row = t->GetRows(0);
    // Columns 1 to 4 become one cell, so six cells shrink to 1 + 1 + 1 = 3. From then on a cell is
    // addressed by its place in the row and not by its grid column: index 2 is the cell in grid
    // column 5.
    ASSERT_EQ(row->CellCount(), 3);
    EXPECT_EQ(t->GetCells(1, 0)->GridSpan, 4);
    EXPECT_EQ(t->GetCells(1, 0)->Paras().Last()->PlainText(), QStringLiteral("kept"));
    EXPECT_EQ(t->GetCells(2, 0)->PrevCell(), t->GetCells(1, 0));
    EXPECT_EQ(t->GetCells(0, 0)->PrevCell(), nullptr);
    t->AddRows(6, 2);
    EXPECT_EQ(t->RowCount(), 3);
    // Merging downwards keeps a cell in both rows. The upper one is marked as the start and the
    // lower one as the continuation, so the cell count of the rows does not change.
    TAXWTableCell* tall = t->MergeCells(5, 1, 5, 2);
    EXPECT_TRUE(tall->VMergeStart);
    EXPECT_TRUE(t->GetCells(5, 2)->VMergeContinue);
    // Widths: a fixed column, a fixed merged cell, the rest shared.
    t->SetColWidth(0, 30);
    t->GetCells(1, 0)->Props().FWidthType = atwtPoints;
    t->GetCells(1, 0)->Props().FWidth = 200;
    const std::vector<double> w = t->GridWidths(400);
    // The widths are given for the six grid columns, although the first row has only three cells.
    ASSERT_EQ(w.size(), 6u);
    EXPECT_DOUBLE_EQ(w[0], 30);
    // Only the sum is fixed by the merged cell, not how its 200 points are split among the four
    // columns. The last column gets what is left: 400 - 30 - 200 = 170.
    EXPECT_DOUBLE_EQ(w[1] + w[2] + w[3] + w[4], 200);
    EXPECT_DOUBLE_EQ(w[5], 170);
    // The row is named by one of its cells; any pointer to a cell of that row must not be used
    // afterwards.
    t->DeleteRow(t->GetCells(0, 2));
    EXPECT_EQ(t->RowCount(), 2);
}

TEST(BookDocument, ContentsEntriesInsertInOrderAndPointAtTheirHeadings)
{
    TAXWLogDocEditor doc;
    doc.Paras.AppendPara(QStringLiteral("Contents"));
    // The index is 1 here, the place of the closing empty paragraph. Each entry is inserted at
    // that place and pushes the closing paragraph down, and the index moves on by one so that the
    // entries keep the order of the headings.
    int tocIndex = doc.Paras.Count();
    doc.Paras.AppendPara();  // end of the contents
    const QStringList headings{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    for (const QString& h : headings) {
        TAXWLogPara* entry = doc.Paras.InsertTOCItem(tocIndex++, QStringLiteral("toc 1"), h);
        // The entry goes in near the top while its heading is appended at the end of the document.
        // The entry pointer is passed on after the insert, which ties the two together.
        TAXWLogPara* heading = doc.Paras.AddTOCReference(entry, QStringLiteral("ZQHeading1"), h, 1);
        for (int i = 0; i < 20; ++i)
            doc.Paras.AppendPara(QStringLiteral("body"));
        EXPECT_EQ(heading->PlainText(), h);
    }
    // The two first paragraphs, three entries, and for each heading itself plus 20 body
    // paragraphs: 2 + 3 + 63 = 68.
    ASSERT_EQ(doc.Paras.Count(), 2 + 3 + 3 * 21);
    for (int i = 0; i < 3; ++i) {
        const TAXWLogPara* entry = doc.Paras.ParaAtIndex(1 + i);
        EXPECT_EQ(entry->PAPX().Style, QStringLiteral("toc 1"));
        // The entry ends in a tab and a page reference, not a number, as the page is not known
        // while the document is being built.
        EXPECT_EQ(DescribeBookPara(*entry), BookText("[") + headings[i] + BookText("|]<T><ref>"));
    }
    // Three entries fill places 1 to 3, so the closing paragraph has moved from 1 to 4 and the
    // first heading follows at 5.
    EXPECT_TRUE(doc.Paras.ParaAtIndex(4)->IsEmpty());
    EXPECT_EQ(doc.Paras.ParaAtIndex(5)->PlainText(), QStringLiteral("One"));
    EXPECT_EQ(doc.Paras.Last()->PlainText(), QStringLiteral("body"));
}

TEST(BookDocument, ParagraphListKeepsOrderUnderMixedInsertsAndAppends)
{
    // Inserts at a moving place (the contents) and anywhere else, appends,
    // tables between: the list must read as a plain vector would.
    TAXWLogDocEditor doc;
    // The plain vector is the reference: each step does the same insert or append on both sides,
    // and only the pointers are compared.
    std::vector<const TAXWLogItem*> expected;
    // A fixed seed makes the same sequence in each run, so a failing step can be reproduced.
    quint32 seed = 12345;
    const auto next = [&seed](quint32 bound) {
        // The unsigned arithmetic wraps at 32 bits by definition. The low eight bits are dropped
        // because they repeat after short periods in such a generator, and the remainder below
        // would otherwise depend on them. The bound must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    int cursor = 0;
    for (int step = 0; step < 3000; ++step) {
        switch (next(4)) {
        case 0: {
            const TAXWLogItem* item = doc.Paras.AppendPara();
            expected.push_back(item);
            break;
        }
        case 1: {
            const TAXWLogItem* item = doc.Paras.AddTable(1, 1);
            expected.push_back(item);
            break;
        }
        case 2: {
            cursor = std::min(cursor, int(expected.size()));
            const TAXWLogItem* item = doc.Paras.InsertTOCItem(cursor, QStringLiteral("toc 1"), QStringLiteral("e"));
            expected.insert(expected.begin() + cursor, item);
            // Moving on by one makes the next insert of this kind land behind this one, as the
            // contents entries do.
            ++cursor;
            break;
        }
        default: {
            // The + 1 allows the place after the last item, so an insert can also act as an
            // append, and it keeps the bound above 0 while the list is empty.
            const int at = int(next(quint32(expected.size()) + 1));
            const TAXWLogItem* item = doc.Paras.InsertTOCItem(at, QStringLiteral("toc 1"), QStringLiteral("x"));
            expected.insert(expected.begin() + at, item);
            break;
        }
        }
    }
    ASSERT_EQ(doc.Paras.Count(), int(expected.size()));
    // Identity is compared, not content, since many of the items look alike.
    for (int i = 0; i < doc.Paras.Count(); ++i)
        ASSERT_EQ(doc.Paras.ItemAt(i), expected[size_t(i)]) << i;
    EXPECT_EQ(doc.Paras.LastItem(), expected.back());
}

TEST(BookDocument, IndexEntriesGatheredSortedAndLevelled)
{
    TAXWLogDocEditor doc;
    // A colon splits a heading from its sub-entry. "Berg:Anna" comes twice but counts once, which
    // makes five distinct entries out of six references.
    const char* refs[] = {"Berg:Anna", "ahrens:Karl", "Berg:Anna", "Berg", "Zell:Otto", "Berg:Carl"};
    for (const char* r : refs)
        doc.Paras.AppendPara(QStringLiteral("x"))->AddINDEXReference(QStringLiteral("names"), QString::fromUtf8(r));
    TAXWTable* t = doc.Paras.AddTable(1, 1);
    // A reference inside a table cell must reach the document's indexes just as one in the body
    // does.
    t->GetCells(0, 0)->Paras().Last()->AddINDEXReference(QStringLiteral("places"), QStringLiteral("Bonn"));
    EXPECT_EQ(doc.Indexes.Count(QStringLiteral("names")), 5);
    EXPECT_EQ(doc.Indexes.Count(QStringLiteral("places")), 1);
    EXPECT_EQ(doc.Indexes.Count(QStringLiteral("jobs")), 0);
    TAXWLogPara* field = doc.Paras.AppendPara();
    // The tab stop set on this paragraph is passed on to the index lines, which the loop below
    // checks on each of them.
    field->TabStops().Add(atsaRight, atslDot, 400);
    const int before = doc.Paras.Count();
    doc.Paras.AddINDEXItems(QStringLiteral("names"), 2);
    QStringList lines;
    for (int i = before; i < doc.Paras.Count(); ++i) {
        const TAXWLogPara* p = doc.Paras.ParaAtIndex(i);
        lines << p->PAPX().Style + BookText("=") + DescribeBookPara(*p);
        EXPECT_EQ(p->TabStops().Count(), 1);
    }
    // Sorting ignores case, so "ahrens" comes before "Berg". Five entries give seven lines,
    // because "ahrens" and "Zell" are never referenced alone: their headings are made for the
    // sub-entries and carry no pages. "Berg" has a reference of its own and therefore shows them.
    EXPECT_EQ(lines, (QStringList{BookText("index 1=[ahrens|]"), BookText("index 2=[Karl|]<T><pages ahrens:Karl>"),
                                  BookText("index 1=[Berg|]<T><pages Berg>"), BookText("index 2=[Anna|]<T><pages Berg:Anna>"),
                                  BookText("index 2=[Carl|]<T><pages Berg:Carl>"), BookText("index 1=[Zell|]"),
                                  BookText("index 2=[Otto|]<T><pages Zell:Otto>")}));
    // Two columns: a section ends before the entries and a two-column one after them.
    ASSERT_NE(field->SectionEnd(), nullptr);
    EXPECT_EQ(field->SectionEnd()->Columns, 1);
    ASSERT_NE(doc.Paras.Last()->SectionEnd(), nullptr);
    EXPECT_EQ(doc.Paras.Last()->SectionEnd()->Columns, 2);
    EXPECT_EQ(doc.Paras.Last()->SectionEnd()->FType, astContinous);
}

TEST(BookDocument, PicturesStoredCompressedAndUnreadableOnesLeftOut)
{
    TAXWLogDocEditor doc;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    TAXWLogPara* p = doc.Paras.AppendPara(QStringLiteral("text"));
    // The position 0 puts the picture before the text already in the paragraph. The BMP data is
    // stored as PNG, with its pixel size kept.
    TAXWGraphicPicture* pic = p->InsertPicture(bmp, aptBMP, 0);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Data()->Mime(), QByteArray("image/png"));
    EXPECT_EQ(pic->Data()->PixelSize(), QSize(40, 20));
    // The image is 40 by 20, a ratio of 2 to 1. Height 10 therefore gives width 20, and width 100
    // gives height 50.
    pic->HeightAutoWidth(10);
    EXPECT_DOUBLE_EQ(pic->Width(), 20);
    pic->WidthAutoHeight(100);
    EXPECT_DOUBLE_EQ(pic->Height(), 50);
    EXPECT_EQ(DescribeBookPara(*p), QStringLiteral("<pic>[text|]"));
    // Data that cannot be read gives null, leaves one entry in the document's report and stores no
    // picture, so a caller has to check the result before setting a size.
    EXPECT_EQ(p->InsertPicture(QByteArray("not a picture"), aptBMP, 0), nullptr);
    EXPECT_EQ(doc.Report().size(), 1);
    EXPECT_EQ(doc.Pictures.Count(), 1);
    // A stored picture is placed again without a copy.
    doc.Paras.AppendPara()->InsertPicture(pic->Data(), 0);
    EXPECT_EQ(doc.Pictures.Count(), 1);
}

TEST(BookDocument, NumberedListAndClear)
{
    TAXWLogDocEditor doc;
    // Paragraphs appended to the document from here on belong to this list until the numbering is
    // ended.
    TAXWNumbering* list = doc.BeginNumbering();
    list->Indent = 28;
    doc.AppendPara(QStringLiteral("first"));
    doc.AppendPara(QStringLiteral("second"));
    doc.EndBulletNumbering();
    doc.AppendPara(QStringLiteral("after"));
    EXPECT_EQ(doc.Paras.ParaAtIndex(0)->Numbering(), list);
    EXPECT_EQ(doc.Paras.ParaAtIndex(1)->Numbering(), list);
    EXPECT_EQ(doc.Paras.ParaAtIndex(2)->Numbering(), nullptr);
    doc.Headers.AddDefault()->Paras().Last()->AppendPlainText(QStringLiteral("head"));
    doc.SEP.FMargLeft = 10;
    doc.Clear();
    EXPECT_EQ(doc.Paras.Count(), 0);
    EXPECT_EQ(doc.Headers.Default_(), nullptr);
    // Clearing also resets the page settings; the comparison uses a default-made object so that it
    // holds whatever the default margin is.
    EXPECT_EQ(doc.SEP.FMargLeft, TAXWSEP().FMargLeft);
    EXPECT_TRUE(doc.Numberings().empty());
}

TEST(BookDocument, EmptyCellsShowTheSharedBlankParagraphUntilWritten)
{
    TAXWLogDocEditor doc;
    TAXWTable* t = doc.Paras.AddTable(3, 2);
    TAXWPAPX treeCell;
    treeCell.Style = QStringLiteral("ZQTable");
    treeCell.KeepNext = true;
    // Asking twice with the same properties gives the same paragraph, which is what lets many
    // cells share it.
    const TAXWLogPara* blank = doc.BlankPara(treeCell);
    EXPECT_EQ(doc.BlankPara(treeCell), blank);
    t->GetCells(1, 0)->Paras().Clear();
    t->GetCells(1, 0)->Paras().SetBlank(blank);
    const TAXWTable& shown = *t;
    // Read through a const table every cell shows one empty paragraph.
    int visited = 0;
    ForEachPara(doc.Paras, [&](const TAXWLogPara& p) {
        EXPECT_TRUE(p.IsEmpty());
        ++visited;
        return true;
    });
    EXPECT_EQ(visited, 6);
    // The const view matters: the non-const Last() below makes a paragraph for the cell, and the
    // shared one would no longer be seen.
    EXPECT_EQ(std::as_const(shown.GetCells(1, 0)->Paras()).ParaAtIndex(0), blank);
    EXPECT_EQ(std::as_const(shown.GetCells(0, 1)->Paras()).Last(), std::as_const(shown.GetCells(2, 1)->Paras()).Last());

    // Writing gives the cell a paragraph of its own, with the blank's properties.
    TAXWLogPara* own = t->GetCells(1, 0)->Paras().Last();
    ASSERT_NE(own, blank);
    EXPECT_EQ(own->PAPX().Style, QStringLiteral("ZQTable"));
    EXPECT_EQ(own->PAPX().KeepNext, true);
    own->AppendPlainText(QStringLiteral("Anna"));
    t->GetCells(0, 0)->Paras().Last()->AppendPlainText(QStringLiteral("1."));
    EXPECT_TRUE(blank->IsEmpty());
    // Writing to two cells has left their neighbour blank, and its blank is the one without a
    // style, not the one set for cell (1, 0).
    EXPECT_TRUE(t->GetCells(2, 0)->Paras().IsBlank());
    EXPECT_EQ(std::as_const(t->GetCells(2, 0)->Paras()).Last()->PAPX().Style, QString());

    // A paragraph appended to a blank cell comes after the blank one, as after an own one.
    t->GetCells(2, 0)->Paras().AppendPara(QStringLiteral("second"));
    ASSERT_EQ(t->GetCells(2, 0)->Paras().Count(), 2);
    EXPECT_TRUE(t->GetCells(2, 0)->Paras().ParaAtIndex(0)->IsEmpty());
    EXPECT_EQ(t->GetCells(2, 0)->Paras().ParaAtIndex(1)->PlainText(), QStringLiteral("second"));
    // A cleared cell holds no paragraph, which differs from a blank one that still shows an empty
    // paragraph.
    t->GetCells(2, 0)->Paras().Clear();
    EXPECT_EQ(t->GetCells(2, 0)->Paras().Count(), 0);

    // Merging blank cells into a written one keeps its text alone; the
    // merged-away cell of the second row shows the blank again.
    TAXWTableCell* merged = t->MergeCells(0, 0, 1, 1);
    ASSERT_EQ(merged->Paras().Count(), 2);
    EXPECT_EQ(merged->Paras().ParaAtIndex(0)->PlainText(), QStringLiteral("1."));
    EXPECT_EQ(merged->Paras().ParaAtIndex(1)->PlainText(), QStringLiteral("Anna"));
    EXPECT_TRUE(t->GetCells(0, 1)->Paras().IsBlank());
}

TEST(BookDocument, EqualCellAndParagraphPropertiesShareOneCopy)
{
    TAXWLogDocEditor doc;
    TAXWTable* a = doc.Paras.AddTable(2, 1);
    TAXWTable* b = doc.Paras.AddTable(2, 1);
    // Cells nobody changed share their properties, also after the widths
    // were worked out for a writer; changing one leaves the other.
    a->GridWidths(400);
    EXPECT_EQ(a->GetCells(0, 0)->SharedProps(), b->GetCells(1, 0)->SharedProps());
    a->GetCells(0, 0)->Props().MargTop = 5;
    EXPECT_FALSE(b->GetCells(1, 0)->Props().MargTop.has_value());
    // The value equals the one just set on the other cell, yet the two stay separate copies for
    // now. Changes do not look for an equal copy; Compact() brings them together later.
    b->GetCells(1, 0)->Props().MargTop = 5;
    EXPECT_NE(a->GetCells(0, 0)->SharedProps(), b->GetCells(1, 0)->SharedProps());
    for (TAXWTable* t : {a, b}) {
        TAXWLogPara* p = t->GetCells(0, 0)->Paras().Last();
        p->PAPX().Style = QStringLiteral("Normal");
        p->PAPX().SpaceBefore = 0;
        p->AppendPlainText(QStringLiteral("text"));
        t->Compact();
    }
    // Across tables once they are finished.
    EXPECT_EQ(a->GetCells(0, 0)->SharedProps(), b->GetCells(1, 0)->SharedProps());
    // The pointers are fetched after Compact(), and the comparison reads through const, because
    // the non-const PAPX() is the way to change the properties and would separate them.
    TAXWLogPara* pa = a->GetCells(0, 0)->Paras().Last();
    TAXWLogPara* pb = b->GetCells(0, 0)->Paras().Last();
    EXPECT_EQ(&std::as_const(*pa).PAPX(), &std::as_const(*pb).PAPX());
    // Changing a shared one changes that cell or paragraph alone.
    b->GetCells(1, 0)->Props().MargTop = 7;
    EXPECT_EQ(a->GetCells(0, 0)->Props().MargTop, 5);
    pb->PAPX().SpaceBefore = 3;
    EXPECT_EQ(std::as_const(*pa).PAPX().SpaceBefore, 0);
    EXPECT_EQ(std::as_const(*pb).PAPX().SpaceBefore, 3);
    EXPECT_EQ(pa->PlainText(), QStringLiteral("text"));
    // Body paragraphs are compacted when the next one is appended.
    TAXWLogPara* first = doc.Paras.AppendPara(QStringLiteral("one"));
    first->PAPX().Style = QStringLiteral("Normal");
    first->PAPX().SpaceBefore = 0;
    doc.Paras.AppendPara(QStringLiteral("two"));
    // The body paragraph has the same style and spacing as the one in the table, so after
    // compacting it uses the very copy the cell paragraph holds.
    EXPECT_EQ(&std::as_const(*first).PAPX(), &std::as_const(*pa).PAPX());
}

TEST(BookDocument, EqualCharacterPropertiesShareOneCopy)
{
    TAXWLogDocEditor doc;
    TAXWLogPara* one = doc.Paras.AppendPara();
    one->AppendFormattedText(QStringLiteral("plain \\Bbold\\b plain"));
    TAXWLogPara* two = doc.Paras.AppendPara();
    two->AppendFormattedText(QStringLiteral("\\Bbold\\b"));
    // The text above ends with bold switched off, which is still a setting. Without clearing it
    // the next text would carry "bold off" instead of no properties.
    doc.TempCHPX().Clear();
    two->AppendPlainText(QStringLiteral(" none"));
    ASSERT_EQ(one->Content().size(), 3u);
    ASSERT_EQ(two->Content().size(), 2u);
    // Pieces of equal properties, in any paragraph, hold the same copy;
    // a piece without any holds none.
    EXPECT_EQ(one->Content()[1].SharedChpx(), two->Content()[0].SharedChpx());
    EXPECT_EQ(one->Content()[1].Chpx().Bold, true);
    EXPECT_EQ(one->Content()[2].Chpx().Bold, false);
    EXPECT_NE(one->Content()[1].SharedChpx(), one->Content()[2].SharedChpx());
    EXPECT_EQ(two->Content()[1].SharedChpx(), nullptr);
    // Reading the properties of a piece that holds none is allowed and gives an empty set.
    EXPECT_TRUE(two->Content()[1].Chpx().IsEmpty());
    // Giving one piece other properties leaves the rest.
    TAXWCHPX italic = one->Content()[1].Chpx();
    italic.Italic = true;
    // The properties are copied out, changed and set back as a whole, so the shared copy itself is
    // never written to.
    one->Content()[1].SetChpx(italic);
    EXPECT_EQ(one->Content()[1].Chpx().Italic, true);
    EXPECT_FALSE(two->Content()[0].Chpx().Italic.has_value());
    EXPECT_EQ(two->Content()[0].Chpx().Bold, true);
    // A cleared document starts its shared copies afresh.
    doc.Clear();
    TAXWLogPara* again = doc.Paras.AppendPara();
    again->AppendFormattedText(QStringLiteral("\\Bbold"));
    EXPECT_EQ(again->Content()[0].Chpx().Bold, true);
}

TEST(BookDocument, CellsLiveInTheDocumentsStoreAndGoBackThere)
{
    TAXWLogDocEditor doc;
    TAXWTable* big = doc.Paras.AddTable(5, 40);
    TAXWTable* small = doc.Paras.AddTable(2, 2);
    // 5 * 40 cells in the big table and 2 * 2 in the small one make 204.
    EXPECT_EQ(doc.CellStore().LiveCells(), 204);
    // Merged and deleted cells go back; their slots serve new cells.
    big->MergeCells(0, 0, 4, 0);
    big->DeleteRow(1);
    // Merging five cells into one returns four, and the deleted row returns its five: 195 are
    // left. Two new rows of five then bring the count to 205.
    EXPECT_EQ(doc.CellStore().LiveCells(), 204 - 4 - 5);
    big->AddRows(5, 2);
    EXPECT_EQ(doc.CellStore().LiveCells(), 205);
    // Every cell keeps its own content among the reused slots.
    for (int r = 0; r < big->RowCount(); ++r)
        for (int c = 0; c < big->GetRows(r)->CellCount(); ++c)
            big->GetCells(c, r)->Paras().Last()->AppendPlainText(QString::number(r * 10 + c));
    EXPECT_EQ(big->GetCells(0, 0)->Paras().Last()->PlainText(), QStringLiteral("0"));
    // One of 40 rows was deleted and two were added, so row 40 is the last of 41, and its cell 3
    // holds 40 * 10 + 3 = 403. Rows have at most five cells, so no two cells get the same number.
    EXPECT_EQ(big->GetCells(3, 40)->Paras().Last()->PlainText(), QStringLiteral("403"));
    EXPECT_EQ(small->GetCells(1, 1)->PrevCell(), small->GetCells(0, 1));
    EXPECT_TRUE(small->GetCells(1, 1)->Paras().IsBlank());
    // A header's table too; clearing the document leaves no cell.
    doc.Headers.AddDefault()->Paras().AddTable(3, 1);
    // The header's table adds three cells to the same store, 205 + 3.
    EXPECT_EQ(doc.CellStore().LiveCells(), 208);
    doc.Clear();
    EXPECT_EQ(doc.CellStore().LiveCells(), 0);
    doc.Paras.AddTable(1, 1)->GetCells(0, 0)->Paras().Last()->AppendPlainText(QStringLiteral("again"));
    EXPECT_EQ(doc.CellStore().LiveCells(), 1);
}

// What a reader of a table sees: rows, cells with their shared properties,
// blank lists and paragraphs with their pieces, tab stops and pictures.
QString DescribeBookTable(const TAXWTable& t)
{
    QString out;
    for (int r = 0; r < t.RowCount(); ++r) {
        const TAXWTableRow* row = t.GetRows(r);
        out += QStringLiteral("row %1 h%2\n").arg(r).arg(row->AHeight);
        for (const auto& cell : row->Cells) {
            const TAXWTableCell& c = *cell;
            // The address of the shared properties is printed, not their values. Two descriptions
            // are thus equal only if the cell still refers to the same copy, so strings may be
            // compared only within one run and one document.
            out += QStringLiteral(" cell span%1 v%2%3 a%4 props%5:")
                       .arg(c.GridSpan)
                       .arg(c.VMergeStart)
                       .arg(c.VMergeContinue)
                       .arg(int(c.FAlignVert))
                       .arg(quintptr(c.SharedProps()));
            // A blank cell prints the address of its shared paragraph and skips the loop below, so
            // it cannot be mistaken for a cell with an empty paragraph of its own.
            if (c.Paras().IsBlank())
                out += QStringLiteral(" blank%1").arg(quintptr(c.Paras().Last()));
            for (int i = 0; !c.Paras().IsBlank() && i < c.Paras().Count(); ++i) {
                const TAXWLogPara* p = c.Paras().ParaAtIndex(i);
                out += QStringLiteral(" {papx%1 ").arg(quintptr(&p->PAPX()));
                for (const TAXWTabStop& tab : p->TabStops().Items())
                    out += QStringLiteral("tab%1/%2/%3 ").arg(int(tab.Alignment)).arg(int(tab.Leader)).arg(tab.Position);
                out += DescribeBookPara(*p);
                // These details are missing from the short form. A null text is told apart from an
                // empty one, and pictures add their data address, size, wrapping and margins.
                for (const TAXWInline& in : p->Content())
                    out += QStringLiteral("|%1%2%3 %4 %5").arg(in.Text.isNull()).arg(in.Instruction).arg(in.LineHeight)
                               .arg(in.Picture ? QStringLiteral("%1 %2x%3 %4 %5 %6")
                                                     .arg(quintptr(in.Picture->Data()))
                                                     .arg(in.Picture->Width())
                                                     .arg(in.Picture->Height())
                                                     .arg(int(in.Picture->FWrap))
                                                     .arg(in.Picture->FOMargLeft)
                                                     .arg(in.Picture->FOMargRight)
                                               : QString())
                               .arg(quintptr(in.SharedChpx().get()));
                out += u'}';
            }
            out += u'\n';
        }
    }
    return out;
}

TEST(BookDocument, FrozenTablesReadAsBeforeAndThawForAChange)
{
    TAXWLogDocEditor doc;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    TAXWPAPX treeCell;
    treeCell.Style = QStringLiteral("ZQTable");
    const TAXWLogPara* blank = doc.BlankPara(treeCell);
    std::vector<TAXWTable*> tables;
    for (int n = 0; n < 12; ++n) {
        TAXWTable* t = doc.Paras.AddTable(3, 3);
        // The table number goes into the height, the heading text, the shading and the picture
        // width, so that a table restored with the content of another would show.
        t->GetRows(0)->AHeight = n;
        t->MergeCells(0, 0, 1, 0)->Paras().Last()->AppendFormattedText(QStringLiteral("\\Bhead %1\\b and plain").arg(n));
        // After the merge, index 1 in this row is the cell of the third grid column.
        t->GetCells(1, 0)->Props().Shading = QColor(10, 20, n);
        t->GetCells(1, 0)->FAlignVert = atcavCenter;
        TAXWLogPara* tabbed = t->GetCells(0, 1)->Paras().Last();
        tabbed->TabStops().Add(atsaRight, atslDot, 120.5);
        tabbed->AppendPlainText(QStringLiteral("a"));
        tabbed->AppendTab();
        tabbed->AppendBreak(acrbtLineBreak);
        tabbed->AppendPlainText(QStringLiteral("b"));
        t->GetCells(0, 1)->Paras().AppendPara(QString())->AppendField(QStringLiteral("7"), QStringLiteral("PAGE"));
        TAXWGraphicPicture* picture = t->GetCells(1, 1)->Paras().Last()->InsertPicture(image, 0);
        picture->SetSize(30 + n, 20);
        picture->FOMargLeft = 2;
        t->GetCells(1, 1)->Paras().Last()->AppendHorizontalLine(agohatLeft, 1.5);
        // The flags are set directly instead of by a merge, so both cells keep their content and
        // the table has 2 + 3 + 3 = 8 cells.
        t->GetCells(2, 1)->VMergeStart = true;
        t->GetCells(2, 2)->VMergeContinue = true;
        // This cell ends up with no paragraph and the next one with a styled blank, while others
        // keep the plain blank; freezing has to keep these states apart.
        t->GetCells(0, 2)->Paras().Clear();
        t->GetCells(1, 2)->Paras().Clear();
        t->GetCells(1, 2)->Paras().SetBlank(blank);
        // Compacting comes before the first description, because it can replace copies and so
        // change the addresses that are printed.
        t->Compact();
        tables.push_back(t);
    }
    // One with an index reference stays as it is.
    TAXWTable* indexed = doc.Paras.AddTable(1, 1);
    indexed->GetCells(0, 0)->Paras().Last()->AddINDEXReference(QStringLiteral("Names"), QStringLiteral("Anna"));
    indexed->Freeze();
    EXPECT_FALSE(indexed->Frozen());

    std::vector<QString> before;
    for (const TAXWTable* t : tables)
        before.push_back(DescribeBookTable(*t));
    const qsizetype liveBefore = doc.CellStore().LiveCells();
    for (TAXWTable* t : tables)
        t->Freeze();
    // Twelve tables of 8 cells and the indexed one make 97 live cells, so fewer than 24 may
    // remain. Only the table that refused to freeze should still hold its cell.
    EXPECT_LT(doc.CellStore().LiveCells(), liveBefore / 4);
    // Read in turns from both ends, more tables than are kept made.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < tables.size(); ++i) {
            // Even steps count up from the front and odd ones down from the back: 0, 11, 1, 10 and
            // so on to 5, 6. Each table is read once per round, and the second round reads them
            // again after others have been made in between.
            const size_t n = i % 2 ? tables.size() - 1 - i / 2 : i / 2;
            ASSERT_TRUE(tables[n]->Frozen());
            EXPECT_EQ(DescribeBookTable(*tables[n]), before[n]) << n;
        }
    const qsizetype liveRead = doc.CellStore().LiveCells();
    // If the twelve tables stayed made after reading, 97 cells would be live. The limit of 73
    // shows that some have been put away again.
    EXPECT_LE(liveRead, 1 + 8 * 9);

    // A row added thaws the table for good: its rows and the new text stay.
    tables[0]->AddRows(3, 1);
    EXPECT_FALSE(tables[0]->Frozen());
    tables[0]->GetCells(0, 3)->Paras().Last()->AppendPlainText(QStringLiteral("added"));
    // Reading the other eleven tables would push out one that is only made for reading; the
    // changed table must not be among those, or its new text would be lost.
    for (size_t n = 1; n < tables.size(); ++n)
        DescribeBookTable(*tables[n]);
    EXPECT_EQ(tables[0]->GetCells(0, 3)->Paras().Last()->PlainText(), QStringLiteral("added"));
    // The old rows must read exactly as before, shared addresses included, with the new row
    // following them.
    EXPECT_TRUE(DescribeBookTable(*tables[0]).startsWith(before[0]));
    doc.Clear();
    EXPECT_EQ(doc.CellStore().LiveCells(), 0);
}

}  // namespace
}  // namespace wzk::test
