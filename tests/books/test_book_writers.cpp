// The book document written out: the pagination (odd-page starts, page
// numbers of the contents and indexes), the PDF checked with the poppler
// tools, the DOCX read back by python-docx.

#include "BookTestTools.h"
#include "TestEnv.h"
#include "books/BookDocument.h"
#include "books/BookDocumentLayout.h"
#include "books/BookDocumentSample.h"
#include "books/BookFrame.h"
#include "books/BookPdf.h"
#include "books/DocxWriter.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace wzk::test {
namespace {

// Each test builds a document in memory, then either runs the layout and asks it for pages and
// positions, or writes a PDF or DOCX into a temporary directory and reads it back with outside
// tools. Expected values are compared with what comes back, so drawing and file writing are tested
// along with the layout. The book options are shared global state: they are set before every test
// and restored after it, and a test that changes one must do so before it builds its document.
class BookWriters : public ::testing::Test {
protected:
    // The reset comes first, so that the sample options are laid over known defaults and not over
    // what an earlier test left. A failed assertion here keeps the test body from running without
    // a directory.
    void SetUp() override
    {
        ResetOptionsToDefaults();
        SetSampleBookOptions();
        ASSERT_TRUE(m_dir.isValid());
    }
    // The options outlive the fixture, so a value such as BookAddEvenPages would otherwise leak
    // into later tests.
    void TearDown() override { ResetOptionsToDefaults(); }

    // pdftotext of each page.
    QStringList PdfPages(const QString& pdf)
    {
        const QString info = RunBookTool(QStringLiteral("pdfinfo"), {pdf});
        // When pdfinfo gives no page count, the captured text is empty and converts to 0, so the
        // result is an empty list and not an error.
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QStringList texts;
        // One call per page keeps the texts apart: index i - 1 holds page i. The -layout switch
        // keeps columns side by side on one line, which the two-column test relies on.
        for (int i = 1; i <= pages; ++i)
            texts << RunBookTool(QStringLiteral("pdftotext"),
                         {QStringLiteral("-f"), QString::number(i), QStringLiteral("-l"), QString::number(i),
                          QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        return texts;
    }

    // 1-based page whose text has a line beginning with `heading`, after
    // page `after`; 0 when none.
    static int PageOf(const QStringList& pages, const QString& heading, int after)
    {
        // The heading has to fill its line apart from spaces. "Chapter 1" therefore matches
        // neither "Chapter 10" nor a contents line such as "Chapter 1 .... 5". The heading is
        // escaped because titles may hold characters with a meaning in a pattern.
        const QRegularExpression line(QStringLiteral("(^|\\n)\\s*") + QRegularExpression::escape(heading) + QStringLiteral("\\s*(\\n|$)"));
        // A 1-based page number is also the 0-based index of the page after it, so starting at
        // `after` skips that page: with 3, the first page looked at is page 4.
        for (int i = after; i < pages.size(); ++i)
            if (line.match(pages[i]).hasMatch())
                return i + 1;
        return 0;
    }

    // Removed with its files when the fixture is destroyed, so each test starts with an empty
    // directory.
    QTemporaryDir m_dir;
};

TEST_F(BookWriters, PdfPartsBeginOnOddPagesAndContentsMatchThePages)
{
    for (const bool evenPages : {true, false}) {
        Options().BookAddEvenPages = evenPages;
        TDOCXReadWrite doc;
        ASSERT_TRUE(BuildSampleBook(&doc, QStringLiteral("Sample"), 5));
        const QString pdf = m_dir.filePath(QStringLiteral("sample.pdf"));
        ASSERT_TRUE(WriteBookPdf(doc.Editor, pdf));
        const QStringList pages = PdfPages(pdf);
        // Also stops the test when the tools returned nothing, since single pages are indexed
        // below.
        ASSERT_GT(pages.size(), 6);
        const QString tocHeading = TranslateKey(QStringLiteral("TableOfContent"));
        // Searching starts after the title page. The check that follows also rules out 0, which
        // would make the index tocPage - 1 negative.
        const int tocPage = PageOf(pages, tocHeading, 1);
        ASSERT_GT(tocPage, 1);
        // Every contents entry names the page its heading is on.
        const QRegularExpression entry(QStringLiteral("^\\s*(\\S.*?)\\s*\\.*\\s+(\\d+)\\s*$"),
                                       QRegularExpression::MultilineOption);
        // Titles that must open on an odd page when even pages are added: Chapter 1 and everything
        // that is not a chapter. Chapters 2 to 5 are left out.
        QStringList starts;
        auto it = entry.globalMatch(pages[tocPage - 1]);
        int entries = 0;
        while (it.hasNext()) {
            const auto m = it.next();
            // The title group is lazy, so the dot leader stays outside it: "Chapter 2 ..... 9"
            // gives "Chapter 2" and 9.
            const QString title = m.captured(1);
            if (title.startsWith(u'-'))
                continue;  // the footer
            ++entries;
            // The search begins behind the contents page. A heading that is not found gives 0,
            // which differs from the printed number and fails here.
            EXPECT_EQ(PageOf(pages, title, tocPage), m.captured(2).toInt()) << qPrintable(title);
            if (!title.startsWith(QLatin1String("Chapter")) || title == u"Chapter 1")
                starts << title;
        }
        // Without this count the loop would pass when the pattern matched no line at all.
        EXPECT_EQ(entries, 5 + 3);  // chapters, sources, names, places
        // Odd starts with the markers; without them, parts follow at once.
        const int chapter1 = PageOf(pages, QStringLiteral("Chapter 1"), tocPage);
        if (evenPages) {
            EXPECT_EQ(tocPage % 2, 1);
            for (const QString& title : starts)
                EXPECT_EQ(PageOf(pages, title, tocPage) % 2, 1) << qPrintable(title);
        } else {
            // Page 1 is the title page, so with no filling pages the contents are on page 2 and
            // the first chapter on page 3.
            EXPECT_EQ(tocPage, 2);
            EXPECT_EQ(chapter1, tocPage + 1);
        }
        // Running header and footer on every page but the first.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("-\\s*1\\s*-")).match(pages[0]).hasMatch());
        // Runs over all later pages, including those added only to reach an odd start; index i
        // must show the number i + 1.
        for (int i = 1; i < pages.size(); ++i) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(i + 1)).match(pages[i]).hasMatch()) << i + 1;
            EXPECT_TRUE(pages[i].contains(QLatin1String("Sample (5)"))) << i + 1;
        }
    }
}

TEST_F(BookWriters, EndMarkersAddAPageOnlyWhereAPartEndsOnAnOddPage)
{
    // Parts of 1, 2 and 1 pages; each ends with its marker and a page break.
    TAXWLogDocEditor doc;
    // The name opens the first page and each further page comes from one paragraph with a page
    // break, so a part of 2 pages runs the loop once. The bookmark goes in before the closing
    // break and thus lies on the part's last page.
    const auto part = [&](const QString& name, int pages, const QString& marker) {
        TAXWLogPara* first = doc.Paras.AppendPara(name);
        for (int p = 1; p < pages; ++p)
            doc.Paras.AppendPara()->AppendBreak(acrbtPageBreak);
        doc.Paras.AppendPara()->AppendBookmark(marker);
        doc.Paras.AppendPara()->AppendBreak(acrbtPageBreak);
        return first;
    };
    const TAXWLogPara* a = part(QStringLiteral("A"), 1, QStringLiteral("_endofa"));
    const TAXWLogPara* b = part(QStringLiteral("B"), 2, QStringLiteral("_endofb"));
    const TAXWLogPara* c = part(QStringLiteral("C"), 1, QStringLiteral("_endofc"));
    // Has no marker of its own; it only shows where the end of C leaves the next part.
    const TAXWLogPara* d = doc.Paras.AppendPara(QStringLiteral("D"));
    TBookDocumentLayout layout(doc);
    layout.Run();
    // A ends on page 1, so page 2 is added and B starts on 3. B ends on 4 and C follows on 5. C
    // ends there, page 6 is added and D starts on 7.
    EXPECT_EQ(layout.ParaPage(a), 1);
    EXPECT_EQ(layout.ParaPage(b), 3);
    EXPECT_EQ(layout.ParaPage(c), 5);
    EXPECT_EQ(layout.ParaPage(d), 7);
    // B ended on page 4: no extra page after it.
    EXPECT_EQ(layout.MarkerBreaks(), (QSet<QString>{QStringLiteral("_endofa"), QStringLiteral("_endofc")}));
}

TEST_F(BookWriters, ARowTallerThanAPageGoesOnOverThePages)
{
    TAXWLogDocEditor doc;
    // The arguments are columns, then rows: two cells side by side in a single row, so the notes
    // cannot move on by splitting between rows.
    TAXWTable* table = doc.Paras.AddTable(2, 1);
    table->GetCells(0, 0)->Paras().Last()->AppendPlainText(QStringLiteral("Notes:"));
    TAXWLogParas& notes = table->GetCells(1, 0)->Paras();
    // The notes are appended behind the paragraph the cell already has, which is why the check
    // below starts at index 1.
    for (int i = 1; i <= 300; ++i)
        notes.AppendPara(QStringLiteral("note line %1").arg(i));
    doc.Paras.AppendPara(QStringLiteral("after"));
    TBookDocumentLayout layout(doc);
    layout.Run();
    ASSERT_GT(layout.PageCount(), 2);
    int last = 0;
    // Pages may repeat but never go back, so the notes keep their order across the page breaks.
    for (int i = 1; i < notes.Count(); ++i) {
        const int page = layout.ParaPage(notes.ParaAtIndex(i));
        ASSERT_GE(page, last) << i;
        last = page;
    }
    // The last note reaches the last page, and the paragraph after the table did not need another
    // one.
    EXPECT_EQ(last, layout.PageCount());
    const QString pdf = m_dir.filePath(QStringLiteral("tall.pdf"));
    // This overload draws the layout that was just checked, so the PDF has the same page breaks.
    // The last note in its text shows that the row was not cut off at the foot of a page.
    ASSERT_TRUE(WriteBookPdf(doc, layout, pdf));
    EXPECT_TRUE(PdfPages(pdf).join(u'\n').contains(QLatin1String("note line 300")));
}

TEST_F(BookWriters, KeptTogetherMovesToTheNextPageWhole)
{
    // A spacer leaves room for one line at the foot of page 1; what follows
    // is a heading and a paragraph, or a table of three rows, kept together
    // or not.
    const struct {
        bool table, keep;
        // The page on which the heading or the table's first row must land: 2 when it is kept with
        // what follows, 1 when it may stay at the foot.
        int firstPage;
    } cases[] = {{false, true, 2}, {false, false, 1}, {true, true, 2}, {true, false, 1}};
    for (const auto& c : cases) {
        TAXWLogDocEditor doc;
        // The space after the empty paragraph uses up the text height but for 30 points, and the
        // paragraph's own line takes part of those.
        doc.Paras.AppendPara()->PAPX().SpaceAfter = doc.SEP.ClientHeight() - 30;
        const TAXWLogPara* first = nullptr;
        if (c.table) {
            TAXWTable* table = doc.Paras.AddTable(2, 3);
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 2; ++col) {
                    TAXWLogPara* p = table->GetCells(col, r)->Paras().Last();
                    p->AppendPlainText(QStringLiteral("row %1").arg(r));
                    // Set in every cell of every row, so the rows are chained to each other and
                    // the last row to the text below the table.
                    p->PAPX().KeepNext = c.keep;
                }
            first = table->GetCells(0, 0)->Paras().Last();
        } else {
            TAXWLogPara* heading = doc.Paras.AppendPara(QStringLiteral("Heading"));
            heading->PAPX().KeepNext = c.keep;
            first = heading;
        }
        // Keeping with the next paragraph needs a next paragraph; this one is too much for the
        // room left on page 1.
        doc.Paras.AppendPara(QStringLiteral("The text the heading or table belongs to."));
        TBookDocumentLayout layout(doc);
        layout.Run();
        EXPECT_EQ(layout.ParaPage(first), c.firstPage) << c.table << c.keep;
    }
}

TEST_F(BookWriters, TwoColumnIndexFillsBothColumns)
{
    TDOCXReadWrite doc;
    TAXWLogDocEditor& d = doc.Editor;
    SetupBookPage(&d);
    CreateBookStyles(&d);
    // The visible text says "person" while the index key says "Name", so a "Name" found in the PDF
    // comes from the index. Padding to three digits, as in Name007, fits the pattern below and
    // makes text order the same as number order.
    for (int i = 1; i <= 150; ++i)
        d.Paras.AppendPara(QStringLiteral("person %1").arg(i))
            ->AddINDEXReference(QStringLiteral("names"), QStringLiteral("Name%1").arg(i, 3, 10, QLatin1Char('0')));
    // Called after all references are in place, as the index is built from them.
    WriteBookIndexes(&d);
    d.Paras.AppendPara(QStringLiteral("after the index"));
    const QString pdf = m_dir.filePath(QStringLiteral("index.pdf"));
    ASSERT_TRUE(WriteBookPdf(d, pdf));
    const QStringList pages = PdfPages(pdf);
    // Two keys on one line can only come from two columns printed side by side; a single column
    // would give a count of 0.
    const QRegularExpression twoEntries(QStringLiteral("Name\\d{3}.*Name\\d{3}"));
    int sideBySide = 0;
    for (const QString& page : pages)
        for (const QString& line : page.split(u'\n'))
            sideBySide += twoEntries.match(line).hasMatch();
    EXPECT_GT(sideBySide, 10);
    // The last entry and the paragraph behind the index must both survive the change of columns.
    EXPECT_TRUE(pages.join(u'\n').contains(QLatin1String("Name150")));
    EXPECT_TRUE(pages.join(u'\n').contains(QLatin1String("after the index")));
}

TEST_F(BookWriters, LongPageListsWrapInsideTheMargins)
{
    // An index entry found on 150 pages, its tab stop at the full text
    // width and at the width of one of two columns.
    for (const bool half : {false, true}) {
        TDOCXReadWrite doc;
        TAXWLogDocEditor& d = doc.Editor;
        SetupBookPage(&d);
        CreateBookStyles(&d);
        // For one column, 35.4 is taken off the text width and the rest halved: a width of 435.4
        // gives a stop at 200.
        const double stop = half ? (d.SEP.ClientWidth() - 35.4) / 2 : d.SEP.ClientWidth();
        QStringList numbers;
        // Runs from 3 to 450 without repeats, so a lost, doubled or swapped number shows in the
        // comparison below.
        for (int i = 1; i <= 150; ++i)
            numbers << QString::number(i * 3);
        for (const QString& text : {QStringLiteral("Westminster"), QStringLiteral("Saint Margaret of Westminster")}) {
            TAXWLogPara* p = d.Paras.AppendPara();
            p->PAPX().Style = QStringLiteral("index 2");
            p->TabStops().Add(atsaRight, atslDot, stop);
            p->AppendPlainText(text);
            p->AppendTab();
            p->AppendPlainText(numbers.join(QStringLiteral(", ")));
        }
        const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
        ASSERT_TRUE(WriteBookPdf(d, pdf));
        const std::vector<TPdfWord> words = PdfWords(pdf);
        // The right limit is the tab stop and not the page margin. In the half case the lines must
        // wrap there although the page has room beyond it.
        const double left = d.SEP.FMargLeft, right = left + stop;
        std::vector<TPdfWord> texts;
        QStringList found;
        for (const TPdfWord& w : words) {
            EXPECT_GE(w.X0, left - 0.5) << qPrintable(w.Text) << half;
            EXPECT_LE(w.X1, right + 0.5) << qPrintable(w.Text) << half;
            // Words beginning with a letter belong to the entry texts, all others are page
            // numbers. The comma is cut off, so "12," is compared as "12".
            if (w.Text.front().isLetter())
                texts.push_back(w);
            else
                found << w.Text.chopped(w.Text.endsWith(u',') ? 1 : 0);
        }
        // The entry's words whole, the numbers all there, none over the text
        // and those below it indented.
        QStringList textWords;
        for (const TPdfWord& t : texts)
            textWords << t.Text;
        EXPECT_EQ(textWords, (QStringList{QStringLiteral("Westminster"), QStringLiteral("Saint"), QStringLiteral("Margaret"),
                                          QStringLiteral("of"), QStringLiteral("Westminster")}))
            << half;
        // Both entries carry the same list, so it must come back twice, complete and in order.
        EXPECT_EQ(found, numbers + numbers) << half;
        // Starts at the right limit and shrinks to the leftmost text word, the base for the indent
        // check.
        double textLeft = right;
        for (const TPdfWord& t : texts)
            textLeft = std::min(textLeft, t.X0);
        for (const TPdfWord& w : words) {
            if (w.Text.front().isLetter())
                continue;
            bool besideText = false;
            for (const TPdfWord& t : texts) {
                // The boxes must cross in both directions to count; boxes that only touch at an
                // edge do not overlap.
                const bool overlaps = w.X0 < t.X1 && t.X0 < w.X1 && w.Y0 < t.Y1 && t.Y0 < w.Y1;
                EXPECT_FALSE(overlaps) << qPrintable(w.Text) << " over " << qPrintable(t.Text) << half;
                // Sharing some height with a text word means the number stands on that word's
                // line, where no indent is expected.
                besideText = besideText || (w.Y0 < t.Y1 && t.Y0 < w.Y1);
            }
            // Numbers on lines of their own must start more than 10 points to the right of the
            // text, so that they read as a continuation and not as a new entry.
            if (!besideText) {
                EXPECT_GT(w.X0, textLeft + 10) << qPrintable(w.Text) << half;
            }
        }
    }
}

TEST_F(BookWriters, NumberedSourceIndexTextStartsAtItsIndent)
{
    TDOCXReadWrite doc;
    ASSERT_TRUE(BuildSampleBook(&doc, QStringLiteral("Sample"), 3));
    const QString pdf = m_dir.filePath(QStringLiteral("sources.pdf"));
    ASSERT_TRUE(WriteBookPdf(doc.Editor, pdf));
    const std::vector<TPdfWord> words = PdfWords(pdf);
    const double left = doc.Editor.SEP.FMargLeft;
    int numbered = 0;
    for (const TPdfWord& text : words) {
        // The first word of a source title such as "Church book of Aachen", hence where the text
        // of a numbered entry begins.
        if (text.Text != u"Church")
            continue;
        // The number on the same line.
        const auto number = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) {
            return w.Page == text.Page && std::abs(w.Y0 - text.Y0) < 1 && w.X1 <= text.X0 && w.Text.endsWith(u'.');
        });
        // Ends the test before the iterator is used when no number stands to the left of the word.
        ASSERT_NE(number, words.end());
        ++numbered;
        // The number at the margin, the text at the list's indent of 28 pt.
        EXPECT_NEAR(number->X0, left, 2) << qPrintable(number->Text);
        EXPECT_NEAR(text.X0, left + 28, 2) << qPrintable(number->Text);
    }
    // Guards against a loop that found no source and so checked nothing.
    EXPECT_GE(numbered, 3);
}

TEST_F(BookWriters, ThickTopBorderStaysBelowTheTextAbove)
{
    // A caption, then a table whose first row carries a 5-point bar on top
    // (a coloured block): the bar starts below the caption's last line.
    TAXWLogDocEditor doc;
    doc.Paras.AppendPara(QStringLiteral("Caption above the block"));
    TAXWTable* table = doc.Paras.AddTable(2, 2);
    // Only the right-hand cell of the first row has the bar, while the caption above runs over the
    // left side; the positions are compared by height alone.
    table->GetCells(1, 0)->Props().AddBorderTop(5.0, QColor(0x45, 0x5C, 0x7C), stbSingle, 0);
    table->GetCells(1, 0)->Paras().Last()->PAPX().SpaceAfter = 0;
    table->GetCells(0, 1)->Paras().Last()->AppendPlainText(QStringLiteral("1."));
    table->GetCells(1, 1)->Paras().Last()->AppendPlainText(QStringLiteral("Name"));
    TBookDocumentLayout layout(doc);
    layout.Run();
    // Start values that the two assertions below reject, so an item that was not found cannot pass
    // as a good position.
    double textBottom = 0, barTop = -1;
    // Page items are asked for by 0-based index, unlike ParaPage, which counts from 1.
    for (const TLaidItem& item : layout.PageItems(0)) {
        const std::shared_ptr<QTextLayout> text = layout.TextLayout(item);
        if (text && text->text().startsWith(QLatin1String("Caption"))) {
            const QTextLine line = text->lineAt(item.FirstLine);
            // The line's position is relative to its text layout, so the item's own position is
            // added to get the place on the page.
            textBottom = item.Pos.y() + line.y() + line.height();
        }
        // Widths are in layout units, hence the scale. The rectangle's top is the middle of the
        // stroke, so half the width is taken off to get the upper edge: a width of 50 centred at
        // 200 starts at 175.
        if (item.kind == TLaidItem::Border && item.Width >= 5 * kLayoutScale)
            barTop = item.Rect.top() - item.Width / 2;
    }
    ASSERT_GT(textBottom, 0);
    ASSERT_GE(barTop, 0);
    EXPECT_GE(barTop, textBottom - 0.01);
}

TEST_F(BookWriters, DocxReadBackByPythonDocx)
{
    TDOCXReadWrite doc;
    ASSERT_TRUE(BuildSampleBook(&doc, QStringLiteral("Sample"), 3));
    // Control characters of the data (call-name marks, a lone CR) do not
    // make the file unreadable.
    doc.Editor.Paras.AppendPara()->AppendPlainText(QStringLiteral("Anna \u0005Maria\u0006 Berg\rend"));
    const QString file = m_dir.filePath(QStringLiteral("sample.docx"));
    QString error;
    ASSERT_TRUE(WriteBookDocx(doc.Editor, file, &error)) << qPrintable(error);
    // The reader gives one line per element with fields parted by tabs, the first field being the
    // kind, such as "para" or "table".
    const QString out = ReadDocxBack(file);
    QList<QStringList> rows;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u'\t');
    // Keeps the rows whose first fields equal the prefix, in document order. A row shorter than
    // the prefix cannot match.
    const auto find = [&](const QStringList& prefix) {
        QList<QStringList> found;
        for (const QStringList& r : rows)
            if (r.mid(0, prefix.size()) == prefix)
                found << r;
        return found;
    };
    // value() gives an empty default for a missing row or field, so an absent element fails the
    // comparison and does not crash the test.
    EXPECT_EQ(find({QStringLiteral("meta")}).value(0).value(1), QStringLiteral("Sample (3)"));
    // Headings and contents entries in their styles, in order.
    QStringList headings, tocEntries;
    for (const QStringList& r : find({QStringLiteral("para"), QStringLiteral("ZQHeading1")}))
        headings << r.value(2);
    // The index titles depend on the language, so they are looked up and not written out here.
    const QString sources = TranslateKey(QStringLiteral("SourceIndex"));
    const QString names = TranslateKey(QStringLiteral("NameIndex"));
    const QString places = TranslateKey(QStringLiteral("PlaceIndex"));
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Chapter 1"), QStringLiteral("Chapter 2"), QStringLiteral("Chapter 3"),
                                     sources, names, places}));
    // A tab inside a text comes back as a backslash and a "t", since real tabs part the fields.
    // The cut at that mark leaves "Chapter 1" without its page number.
    for (const QStringList& r : find({QStringLiteral("para"), QStringLiteral("toc 1")}))
        tocEntries << r.value(2).section(QStringLiteral("\\t"), 0, 0);
    EXPECT_EQ(tocEntries, headings);
    for (const QStringList& r : find({QStringLiteral("para"), QStringLiteral("toc 1")}))
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\\\t\\d+$")).match(r.value(2)).hasMatch()) << qPrintable(r.join(u'|'));
    // The index entries are written out with their pages.
    const auto index2 = find({QStringLiteral("para"), QStringLiteral("index 2")});
    ASSERT_FALSE(index2.isEmpty());
    // One word, the written-out tab, then pages parted by comma and space, as in "Name\t4, 7".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\w+\\\\t\\d+(, \\d+)*$")).match(index2[0].value(2)).hasMatch())
        << qPrintable(index2[0].value(2));
    EXPECT_FALSE(find({QStringLiteral("para"), QStringLiteral("index 1"), QStringLiteral("Albrecht")}).isEmpty());
    // The marks and the lone CR are dropped without a space in their place, so "Berg" and "end"
    // join. The style may be read back as empty or as "Normal"; either is accepted.
    EXPECT_FALSE(find({QStringLiteral("para"), QStringLiteral(""), QStringLiteral("Anna Maria Bergend")}).isEmpty() &&
                 find({QStringLiteral("para"), QStringLiteral("Normal"), QStringLiteral("Anna Maria Bergend")}).isEmpty());
    // Numbered source list, formatted runs.
    EXPECT_FALSE(find({QStringLiteral("para"), QStringLiteral("Normal"), QStringLiteral("Church book of Aachen")}).isEmpty());
    // Tables: the title page and one per chapter.
    const auto tables = find({QStringLiteral("table")});
    // One for the title page and three for the chapters. Fatal on failure because the first two
    // are indexed next.
    ASSERT_EQ(tables.size(), 4);
    EXPECT_EQ(tables[0].mid(1, 2), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(tables[1].mid(1), (QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("Table 1")}));
    // Headers and footers: empty on the first page, title and page field after.
    EXPECT_EQ(find({QStringLiteral("header"), QStringLiteral("default")}).value(0).value(2), QStringLiteral("Sample (3)"));
    EXPECT_EQ(find({QStringLiteral("header"), QStringLiteral("first")}).value(0).value(2), QString());
    EXPECT_EQ(find({QStringLiteral("footer"), QStringLiteral("default")}).value(0).value(2), QStringLiteral(" - 88 - "));
    // Pictures: compressed, never BMP; the unreadable one left out.
    QStringList types;
    for (const QStringList& r : find({QStringLiteral("picture")}))
        types << r.value(1);
    EXPECT_EQ(types, (QStringList{QStringLiteral("image/png"), QStringLiteral("image/jpeg")}));
    // The picture that was left out is reported, and nothing else is.
    EXPECT_EQ(doc.Editor.Report().size(), 1);
    // Fields a word processor updates; the two-column name index.
    QStringList fields;
    // Only the field's name is kept, the part of the instruction before the first space.
    for (const QStringList& r : find({QStringLiteral("field")}))
        fields << r.value(1).section(u' ', 0, 0);
    // Whole names are compared, so a PAGEREF does not count as a PAGE.
    for (const char* kind : {"TOC", "PAGEREF", "XE", "INDEX", "PAGE"})
        EXPECT_TRUE(fields.contains(QString::fromLatin1(kind))) << kind;
    // The instruction holds a tab, which the splitting into fields would cut if it came back as a
    // real one; the raw output is therefore searched as well.
    EXPECT_TRUE(find({QStringLiteral("field"), QStringLiteral("INDEX \\f \"names\" \\e \"\t\" \\c \"2\"")}).size() == 1 ||
                out.contains(QLatin1String("INDEX \\f \"names\"")));
    EXPECT_FALSE(find({QStringLiteral("section"), QStringLiteral("2")}).isEmpty());
}

}  // namespace
}  // namespace wzk::test
