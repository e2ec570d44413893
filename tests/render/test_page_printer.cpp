// The page printer through its own interface: page geometry without a
// printer, the line cursor, wrapping, tables, headers and footers, printing
// in copies, and the same job written to a PDF file that poppler reads back.

#include "render/PagePrinter.h"
#include "render/PrintPdf.h"
#include "render/PrintSetup.h"

#include "ScriptedUi.h"
#include "TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <map>
#include <optional>

using namespace wzk;

namespace {

// The lines of a page: text runs grouped by their baseline, in order.
std::vector<QString> PageLines(const TRecordedPage& page)
{
    // The map sorts by height, so lines come out from top to bottom whatever the order of
    // recording. Runs join only when their baselines are exactly equal, and without a separator:
    // the cells Name, Born and Place read "NameBornPlace".
    std::map<double, QString> byY;
    for (const TPageItem& item : page.Items)
        if (item.kind == TPageItem::Text)
            byY[item.p1.y()] += item.text;
    std::vector<QString> lines;
    for (auto& [y, text] : byY)
        lines.push_back(text);
    return lines;
}

// Text runs with their left edge relative to the left margin.
std::vector<std::pair<int, QString>> Runs(const TPagePrinter& pp, const TRecordedPage& page)
{
    // Items are placed from the edge of the printable area, so the left margin is taken off to
    // make 0 the start of the text area.
    std::vector<std::pair<int, QString>> runs;
    for (const TPageItem& item : page.Items)
        if (item.kind == TPageItem::Text)
            runs.emplace_back(qRound(item.p1.x()) - pp.LeftMarginPx(), item.text);
    return runs;
}

// Stands in for the printer and logs the calls Print makes, in order, as short words; a drawn page
// is logged by its number. The tests compare the joined log with the expected course of a job.
class RecordingSink : public IPageSink {
public:
    // Takes the page list as it is now, so make the sink after recording. The shared pointer keeps
    // those pages alive even if the printer drops them while printing.
    explicit RecordingSink(const TPagePrinter& pp) : m_pages(pp.PageList()) {}
    bool BeginJob(const QString& title, const TRecordedPage&) override
    {
        events << QStringLiteral("begin ") + title;
        return true;
    }
    bool NewSheet() override
    {
        events << QStringLiteral("sheet");
        return true;
    }
    bool DrawPage(const TRecordedPage& page) override
    {
        // A page is recognised by its address, not its content, so a copy of a page would leave no
        // entry in the log.
        for (size_t i = 0; i < m_pages->size(); ++i)
            if ((*m_pages)[i].get() == &page)
                events << QString::number(i + 1);
        // The limit is compared with the number of logged events, "begin" and "sheet" included.
        // With 3, page 1 passes at two events and page 2 is refused at four.
        if (failOnPage > 0 && int(events.size()) >= failOnPage) {
            return false;
        }
        // Runs after the page is logged, so a page that cancels the job still appears in the log.
        if (onPage)
            onPage();
        return true;
    }
    bool EndJob() override
    {
        events << QStringLiteral("end");
        return true;
    }
    void AbortJob() override { events << QStringLiteral("abort"); }
    // Print is expected to pass this text on as the message of its exception.
    QString ErrorText() const override { return QStringLiteral("paper jam"); }

    QStringList events;
    int failOnPage = 0;
    std::function<void()> onPage;

private:
    std::shared_ptr<const TPageList> m_pages;
};

// Keeps what the printer reports about its progress: every page label, but only the latest status
// and position.
class RecordingProgress : public IPrintProgress {
public:
    void Update(const QString&, const QString& status, const QString& pageLabel, int maximum, int position,
                bool) override
    {
        labels << pageLabel;
        lastStatus = status;
        lastMaximum = maximum;
        lastPosition = position;
    }
    void Close() override { ++closed; }
    // Print calls this between sheets, where a real window would handle its events; a test can use
    // onEvents to change the printer in the middle of a job.
    void ProcessEvents() override
    {
        if (onEvents)
            onEvents();
    }
    QStringList labels;
    QString lastStatus;
    int lastMaximum = 0, lastPosition = 0, closed = 0;
    std::function<void()> onEvents;
};

// Three pages of body text, one numbered line each page.
void RecordThreePages(TPagePrinter& pp)
{
    // BeginDoc already opens page one, so NewPage is called only before pages two and three.
    pp.BeginDoc();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            pp.NewPage();
        pp.WriteLine(QStringLiteral("Body of page %1").arg(page));
    }
    pp.EndDoc();
}

// Returns what the program printed. If it does not start, runs longer than 30 seconds or ends with
// an error, the result is a text in angle brackets with its error output, so the caller's check
// for expected words fails and shows the cause.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(PagePrinterGeometry, WithoutPrinterTheLetterPageAndItsGuttersApply)
{
    TPagePrinter pp;
    EXPECT_FALSE(pp.ReferenceDevice().IsPrinter);
    // The available size is the paper less a gutter on both sides: 8.5 - 2 * 0.25 = 8.0 in and
    // 215.9 - 2 * 6 = 203.9 mm. The metric gutter is a round 6 mm, not 0.25 in converted, which
    // would be 6.35.
    struct Case {
        TMeasureUnit unit;
        double width, height, gutter, availW, availH;
    } cases[] = {
        {muInches, 8.5, 11.0, 0.25, 8.0, 10.5},
        {muMillimeters, 215.9, 279.4, 6.0, 203.9, 267.4},
    };
    for (const Case& c : cases) {
        pp.SetMeasureUnit(c.unit);
        EXPECT_NEAR(pp.PhysicalPageWidth(), c.width, 1e-9);
        EXPECT_NEAR(pp.PhysicalPageHeight(), c.height, 1e-9);
        EXPECT_NEAR(pp.GutterTop(), c.gutter, 1e-9);
        EXPECT_NEAR(pp.GutterLeft(), c.gutter, 1e-9);
        EXPECT_NEAR(pp.AvailablePageWidth(), c.availW, 1e-9);
        EXPECT_NEAR(pp.AvailablePageHeight(), c.availH, 1e-9);
    }
    // Landscape without a printer turns the paper.
    pp.SetMeasureUnit(muInches);
    pp.SetOrientation(poLandscape);
    EXPECT_NEAR(pp.PhysicalPageWidth(), 11.0, 1e-9);
    EXPECT_NEAR(pp.PhysicalPageHeight(), 8.5, 1e-9);
    pp.BeginDoc();
    // The orientation is fixed while a job is open, since pages already recorded have their size.
    EXPECT_THROW(pp.SetOrientation(poPortrait), EPagePrinter);
    pp.EndDoc();
    // 11 by 8.5 in at 300 dpi.
    EXPECT_EQ(pp.GetPages(1).PaperPx, QSize(3300, 2550));
    // A locale that measures in millimetres gets A4.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPagePrinter a4;
    a4.SetMeasureUnit(muMillimeters);
    EXPECT_NEAR(a4.PhysicalPageWidth(), 210.0, 1e-6);
    EXPECT_NEAR(a4.PhysicalPageHeight(), 297.0, 1e-6);
    // 210 mm less two gutters of 6 mm.
    EXPECT_NEAR(a4.AvailablePageWidth(), 198.0, 1e-6);
    // The default locale belongs to the whole process, so later tests need the American one back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(PagePrinterGeometry, MarginsStartAtTheGuttersAndAreClampedToThePage)
{
    TPagePrinter pp;
    EXPECT_DOUBLE_EQ(pp.MarginTop(), pp.GutterTop());
    EXPECT_DOUBLE_EQ(pp.MarginLeft(), pp.GutterLeft());
    // Pixel margins count from the gutter, so a margin equal to the gutter is 0.
    EXPECT_EQ(pp.LeftMarginPx(), 0);
    EXPECT_EQ(pp.TextAreaWidth(), 2400);  // 8 in at 300 dpi
    // Below the gutter of 0.25, so it is raised to it.
    pp.SetMarginLeft(0.1);
    EXPECT_DOUBLE_EQ(pp.MarginLeft(), 0.25);
    // More than the page holds, so it is cut to the page height less one gutter: 11 - 0.25 =
    // 10.75.
    pp.SetMarginBottom(20);
    EXPECT_DOUBLE_EQ(pp.MarginBottom(), 10.75);
    // 1.25 - 0.25 = 1.0 in beyond the gutter, which is 300 pixels.
    pp.SetMarginLeft(1.25);
    EXPECT_EQ(pp.LeftMarginPx(), 300);
    // A change of unit converts the margins already set: 1.25 * 25.4 = 31.75 mm.
    pp.SetMeasureUnit(muMillimeters);
    EXPECT_NEAR(pp.MarginLeft(), 31.75, 1e-9);
    EXPECT_EQ(pp.MeasureUnitsToPixelsH(25.4), 300u);
    // A margin cannot change while a job is open.
    pp.BeginDoc();
    EXPECT_THROW(pp.SetMarginTop(20), EPagePrinter);
    EXPECT_THROW(pp.Clear(), EPagePrinter);
    pp.EndDoc();
}

TEST(PagePrinterCursor, NewLineBreaksThePageBeforeTheTextAreaIsFull)
{
    TPagePrinter pp;
    pp.SetIndent(30);
    int newPages = 0;
    pp.OnNewPage = [&](TPagePrinter&) { ++newPages; };
    pp.BeginDoc();
    EXPECT_EQ(pp.CurrentX(), 30);
    // There is no line above the first one of a page, so the cursor stays.
    EXPECT_FALSE(pp.PrevLine());
    // The number of lines that end at least one pixel above the bottom. With a text area of 3150
    // pixels and a line space of 50, 3149 / 50 gives 62; a 63rd line would end exactly on the
    // bottom edge and goes to the next page.
    const unsigned perPage = unsigned((pp.TextAreaHeight() - 1) / int(pp.LineSpace()));
    // NewLine returns the index of the line it reached, counted from 0, so the last one on the
    // page is perPage - 1.
    for (unsigned i = 1; i < perPage; ++i)
        EXPECT_EQ(pp.NewLine(), i);
    EXPECT_EQ(pp.PageNumber(), 1u);
    EXPECT_EQ(pp.NewLine(), 0u);  // the next line would reach the bottom: page 2
    EXPECT_EQ(pp.PageNumber(), 2u);
    EXPECT_EQ(pp.CurrentY(), 0);
    EXPECT_EQ(pp.CurrentX(), 30);
    pp.NewLine();
    EXPECT_TRUE(pp.PrevLine());
    EXPECT_EQ(pp.CurrentY(), 0);
    pp.EndDoc();
    // The hook runs for the first page as well as for the one the overflow opened.
    EXPECT_EQ(newPages, 2);
    EXPECT_EQ(pp.PageCount(), 2u);
    // EndDoc sets the current page back to the first.
    EXPECT_EQ(pp.PageNumber(), 1u);
    EXPECT_THROW(pp.SetPageNumber(3), EPagePrinter);
    // Reading a page that does not exist throws the standard exception, while selecting one throws
    // the printer's own.
    EXPECT_THROW(pp.GetPages(3), std::out_of_range);
    pp.Clear();
    EXPECT_EQ(pp.PageCount(), 0u);
    // With no pages there is nothing to select: the number becomes 0 and nothing is thrown.
    pp.SetPageNumber(5);
    EXPECT_EQ(pp.PageNumber(), 0u);
}

TEST(PagePrinterText, WrappedTextOverThreePagesCarriesTheOffsetPageNumberInItsHeader)
{
    TPagePrinter pp;
    pp.SetHeader(QStringLiteral("{$PAGE}"));
    pp.SetHeaderFormat(QStringLiteral("^8"));
    pp.SetPageOffset(4);
    pp.SetMarginTop(1.0);
    pp.BeginDoc();
    // 60 sentences of 45 characters make 2700 characters without a line break, so each line end on
    // the page comes from wrapping.
    const QString paragraph = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(60);
    // Ends the loop after 99 paragraphs if the page number never rises; the check of the page
    // count then fails instead of the test hanging.
    int guard = 0;
    while (pp.PageNumber() < 3 && ++guard < 100)
        pp.WriteLine(paragraph);
    pp.EndDoc();
    ASSERT_GE(pp.PageCount(), 3u);
    for (unsigned page = 1; page <= 3; ++page) {
        const auto lines = PageLines(pp.GetPages(page));
        ASSERT_GE(lines.size(), 2u);
        // The offset is added to the number shown, not to the page's index: page 1 carries 5.
        EXPECT_EQ(lines.front(), QString::number(page + 4));  // the header above the text
        // Starts at 1 to leave out the header, which is laid out by its column and not by the text
        // area.
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_LE(pp.Canvas().TextWidth(lines[i]), pp.TextAreaWidth());
    }
    // The header sits above the top margin, the text below it.
    const TPageItem& header = pp.GetPages(1).Items.front();
    EXPECT_LT(header.p1.y(), pp.TopMarginPx());
}

// Column widths as the lists write them ("^6.5") hold in every interface
// language: a German one neither cuts the header into a column of no width
// (one letter a line) nor reads the full stop as a thousands separator.
TEST(PagePrinterText, ColumnWidthsReadTheSameInEveryLanguage)
{
    // A full stop is read as the decimal sign in both languages, a comma only in German; in
    // English "6,5" is no number and the width falls to 0. The stored format uses the full stop in
    // each case.
    const struct {
        QLocale::Language language;
        const char* format;
        const char* stored;
    } cases[] = {{QLocale::English, "^6.5|>1.234", "^6.5|>1.234"},
                 {QLocale::German, "^6.5|>1.234", "^6.5|>1.234"},
                 {QLocale::German, "^6,5", "^6.5"},
                 {QLocale::English, "^6,5", "^0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QLocale::setDefault(QLocale(c.language));
        TPagePrinter pp;
        pp.SetHeaderFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(pp.HeaderFormat(), QString::fromLatin1(c.stored));
    }
    // The title over a German list page stays on one line.
    QLocale::setDefault(QLocale(QLocale::German));
    TPagePrinter pp;
    // QString::number writes a full stop in every locale, so this is the same text a list would
    // build under an English one.
    pp.SetHeaderFormat(QStringLiteral("^") + QString::number(pp.PrintableWidth()));
    pp.SetHeader(QStringLiteral("Namensliste"));
    pp.BeginDoc();
    pp.WriteLine(QStringLiteral("Albertin [1]"));
    pp.EndDoc();
    const auto lines = PageLines(pp.GetPages(1));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), QStringLiteral("Namensliste"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The rules of a list page stand apart from the text: a bold first line
// does not touch the rule under the header, nor the last line the rule
// above the footer; the header stays above its rule.
TEST(PagePrinterText, ListRulesStandApartFromTheText)
{
    // Both units are tried because the distances are set in the printer's unit.
    for (const TMeasureUnit unit : {muInches, muMillimeters}) {
        SCOPED_TRACE(int(unit));
        TPagePrinter pp;
        pp.SetMeasureUnit(unit);
        SetListPageBorders(&pp, true);
        pp.SetHeader(QStringLiteral("List of names"));
        pp.SetHeaderFormat(unit == muInches ? QStringLiteral("^6") : QStringLiteral("^150"));
        pp.BeginDoc();
        QFont bold = pp.Font();
        bold.setBold(true);
        pp.SetFont(bold);
        pp.WriteLine(QStringLiteral("Albertin [1]"));
        pp.EndDoc();
        const TRecordedPage& page = pp.GetPages(1);
        // The header is kept as its baseline, the first line as its top, which is the baseline
        // less the ascent of the font it was written in.
        std::optional<double> rule, header, first;  // the top rule, the header's and the first line's top
        for (const TPageItem& item : page.Items) {
            // Only level lines count as rules, and the first one recorded is taken for the rule
            // under the header.
            if (item.kind == TPageItem::Line && item.p1.y() == item.p2.y() && !rule)
                rule = item.p1.y();
            else if (item.kind == TPageItem::Text && item.text == u"List of names")
                header = item.p1.y();
            else if (item.kind == TPageItem::Text && !first)
                first = item.p1.y() - QFontMetricsF(item.font).ascent();
        }
        ASSERT_TRUE(rule && header && first);
        // Pixels in a millimetre: at 300 dpi about 11.8, so the gap asked for below is some 16.5
        // pixels.
        const double mm = page.DpiY / 25.4;
        EXPECT_GE(*first - *rule, 1.4 * mm) << "the first line's top " << *first << ", the rule " << *rule;
        EXPECT_LT(*header, *rule);
        // Switching the borders off must also clear their offset, or later pages would keep the
        // gap.
        SetListPageBorders(&pp, false);
        EXPECT_EQ(pp.PageBorders(), 0);
        EXPECT_EQ(pp.PageBorderOffset(), 0.0);
    }
}

TEST(PagePrinterText, WrapTable)
{
    TPagePrinter pp;
    // Positions in the cases are counted in widths of "x". This needs a font of fixed pitch, as 60
    // letters "w" have to fill the same width.
    const int cw = pp.Canvas().TextWidth(QStringLiteral("x"));
    ASSERT_GT(cw, 0);
    // A text area of 60 characters (and a little less than one more).
    pp.SetMarginLeft(1.0);
    // The half character leaves room for rounding: 60 characters surely fit and a 61st does not.
    const int wanted = pp.Canvas().TextWidth(QString(60, QLatin1Char('x'))) + cw / 2;
    // The right margin is worked out backwards. If "x" were 25 pixels wide, wanted would be 1512;
    // of 2400 available pixels, 225 go to the left margin, which leaves 663, or 2.21 in. The
    // gutter is added because margins count from the paper's edge, giving 2.46 in.
    pp.SetMarginRight(pp.PixelsToMeasureUnitsH(unsigned(int(pp.MeasureUnitsToPixelsH(pp.AvailablePageWidth()))
                                                        - pp.LeftMarginPx() - wanted))
                      + pp.GutterRight());
    // Converting to inches and back could lose a pixel, and the cases below depend on the exact
    // width.
    ASSERT_EQ(pp.TextAreaWidth(), wanted);
    const QString word76 = QString(76, QLatin1Char('w'));
    // One text with the runs it should give. A line wrapped at a blank keeps that blank at its
    // end, and a tab is filled up with blanks: after "ab" six of them lead to column 8.
    struct Case {
        const char* name;
        QString text;
        bool wrap;
        int indent;
        std::vector<std::pair<int, QString>> expected;  // (x in characters, text)
    } cases[] = {
        {"76-character word is cut by width", word76, true, 0, {{0, word76.left(60)}, {0, word76.mid(60)}}},
        {"CRLF gives two lines", QStringLiteral("alpha\r\nbeta"), true, 0, {{0, "alpha"}, {0, "beta"}}},
        {"lone CR and LF break too", QStringLiteral("a1\rb2\nc3"), true, 0, {{0, "a1"}, {0, "b2"}, {0, "c3"}}},
        {"words wrap at the last blank", QString(40, QLatin1Char('a')) + " " + QString(30, QLatin1Char('b')), true, 0,
         {{0, QString(40, QLatin1Char('a')) + " "}, {0, QString(30, QLatin1Char('b'))}}},
        {"wrapped text starts at the indent", QStringLiteral("one two\r\nthree"), true, 4,
         {{4, "one two"}, {4, "three"}}},
        {"exact fit is written whole", QString(60, QLatin1Char('f')), true, 0, {{0, QString(60, QLatin1Char('f'))}}},
        {"without wrapping the rest is dropped", word76, false, 0, {{0, word76.left(60)}}},
        {"without wrapping a CRLF ends the text", QStringLiteral("first\r\nsecond"), false, 0, {{0, "first"}}},
        {"a tab goes to the next multiple of 8", QStringLiteral("ab\tc"), true, 0, {{0, "ab      c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pp.SetWordWrap(c.wrap);
        pp.SetIndent(c.indent * cw);
        // Each job replaces the pages of the one before, so page 1 holds only this case.
        pp.BeginDoc();
        pp.WriteLine(c.text);
        pp.EndDoc();
        const auto runs = Runs(pp, pp.GetPages(1));
        // Must stop here on a mismatch, because the loop uses the same index for both lists.
        ASSERT_EQ(runs.size(), c.expected.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].second, c.expected[i].second);
            EXPECT_EQ(runs[i].first, c.expected[i].first * cw);
        }
        // As many lines as runs means that every run has a baseline of its own.
        EXPECT_EQ(PageLines(pp.GetPages(1)).size(), c.expected.size());
    }
}

TEST(PagePrinterText, OddGeometriesStillEnd)
{
    const QString text = QStringLiteral("word ").repeated(40) + QStringLiteral("\r\nnext");
    {
        TPagePrinter pp;  // margins wider than the page: the text is not wrapped
        // Margins of 5 in on both sides of a page 8.5 in wide leave a width of -1.5 in.
        pp.SetMarginLeft(5);
        pp.SetMarginRight(5);
        ASSERT_LT(pp.TextAreaWidth(), 0);
        pp.BeginDoc();
        pp.WriteLine(text);
        // Write takes the same text as WriteLine, since both have to end when no character fits.
        pp.Write(text);
        pp.EndDoc();
        EXPECT_FALSE(PageLines(pp.GetPages(1)).empty());
    }
    {
        TPagePrinter pp;  // an indent beyond the right edge: a character a line
        // No character fits to the right of this indent. Each line still has to take one, or the
        // wrapping would never get to the end of the text.
        pp.SetIndent(pp.TextAreaWidth() + 100);
        pp.BeginDoc();
        pp.WriteLine(QStringLiteral("abcd\r\nef"));
        pp.EndDoc();
        QStringList all;
        // The lines are gathered over all pages, so the result does not depend on where a page
        // ends.
        for (unsigned i = 1; i <= pp.PageCount(); ++i)
            for (const QString& line : PageLines(pp.GetPages(i)))
                all << line;
        EXPECT_EQ(all.join(','), QStringLiteral("a,b,c,d,e,f"));
    }
}

TEST(PagePrinterText, AlignedLinesAndWriteAdvanceTheCursor)
{
    TPagePrinter pp;
    pp.BeginDoc();
    pp.WriteLineAligned(taRightJustify, QStringLiteral("right"));
    pp.WriteLineAligned(taCenter, QStringLiteral("centre"));
    pp.Write(QStringLiteral("ab"));
    const int afterAb = pp.CurrentX();
    // An empty text leaves the cursor where it was.
    pp.Write(QString());
    EXPECT_EQ(pp.CurrentX(), afterAb);
    pp.EndDoc();
    // The alignment given to WriteLineAligned holds for that line only.
    EXPECT_EQ(pp.Alignment(), taLeftJustify);
    const auto runs = Runs(pp, pp.GetPages(1));
    ASSERT_EQ(runs.size(), 3u);
    // The run's left edge plus its width has to meet the right edge of the text area.
    EXPECT_EQ(runs[0].first + pp.Canvas().TextWidth(QStringLiteral("right")), pp.TextAreaWidth());
    EXPECT_EQ(runs[1].first, (pp.TextAreaWidth() - pp.Canvas().TextWidth(QStringLiteral("centre"))) / 2);
    EXPECT_EQ(afterAb, pp.Canvas().TextWidth(QStringLiteral("ab")));
}

TEST(PagePrinterTable, HeaderLinesRepeatOnEveryPageAndCellsWrapInTheirColumn)
{
    TPagePrinter pp;
    pp.SetHeader(QStringLiteral("Name|Born|Place"));
    pp.SetHeaderFormat(QStringLiteral("<3|>1.5|^3.5"));
    // The sign before a width aligns the column: < left, > right, ^ centred. The negative width
    // keeps its size for the text but draws no grid around the column.
    pp.SetTableFormat(QStringLiteral("<3|>1.5|^-3.5"));
    pp.SetTableGrid(true);
    pp.SetMarginTop(1.0);
    pp.BeginDoc();
    int row = 0;
    // Fills page one until a row moves to page two, so the long row below is written under a
    // repeated header.
    while (pp.PageNumber() < 2)
        {
        ++row;
        // The format has three columns, so the fourth cell has no place and is dropped.
        pp.WriteTableLine(QStringLiteral("Person %1|18%2|Town %1|ignored").arg(row).arg(row % 100, 2, 10, QLatin1Char('0')));
    }
    pp.WriteTableLine(QStringLiteral("A name far too long for its column of three inches, it wraps|1901|Here"));
    pp.EndDoc();
    ASSERT_EQ(pp.PageCount(), 2u);
    for (unsigned page = 1; page <= 2; ++page) {
        const auto lines = PageLines(pp.GetPages(page));
        ASSERT_FALSE(lines.empty());
        // Cells of one row share a baseline, so PageLines joins them into one text.
        EXPECT_EQ(lines.front(), QStringLiteral("NameBornPlace"));
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QStringLiteral("ignored")));
    }
    // The long cell goes on in its own column; the others stay empty there.
    const auto lines = PageLines(pp.GetPages(2));
    // The long row takes the last two lines: the first holds the start of all three cells, the
    // second only the rest of the name.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("A name far too long")));
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("1901Here")));
    EXPECT_FALSE(lines.back().contains(QStringLiteral("Here")));
    // Grid lines: the first two columns are framed at their three edges, the
    // third column (negative width) has none.
    const TRecordedPage& second = pp.GetPages(2);
    // Upright lines are gathered by their rounded x, so the pieces drawn for each row count once.
    // Two framed columns that share the edge between them give three values.
    std::set<int> edges;
    double right = 0;
    for (const TPageItem& item : second.Items) {
        if (item.kind != TPageItem::Line)
            continue;
        if (qRound(item.p1.x()) == qRound(item.p2.x()))
            edges.insert(qRound(item.p1.x()));
        // The farthest x of any line, level ones included, to show that no rule runs on into the
        // third column.
        right = std::max({right, item.p1.x(), item.p2.x()});
    }
    ASSERT_EQ(edges.size(), 3u);
    const int first = *edges.begin(), middle = *std::next(edges.begin()), last = *edges.rbegin();
    // 3 in at 300 dpi are 900 pixels and 1.5 in are 450, give or take two for rounding.
    EXPECT_NEAR(middle - first, 3.0 * second.DpiX, 2);
    EXPECT_NEAR(last - middle, 1.5 * second.DpiX, 2);
    EXPECT_LE(right, last);
    EXPECT_EQ(pp.TableFormat(), QStringLiteral("<3|>1.5|^-3.5"));
}

TEST(PagePrinterTable, HeaderFooterAndBordersSitAroundTheTextArea)
{
    TPagePrinter pp;
    pp.SetMarginTop(1.5);
    pp.SetMarginBottom(1.5);
    pp.SetPageBorderOffset(0.1);  // 30 pixels
    pp.SetPageBorders(pbTop | pbLeft);
    // The line break stays inside the first cell, so the header is two lines high while "right"
    // stands on the first of them.
    pp.SetHeader(QStringLiteral("first\nsecond|right"));
    pp.SetHeaderFormat(QStringLiteral("<4|>4"));
    pp.SetFooter(QStringLiteral("foot"));
    pp.SetFooterFormat(QStringLiteral("^8"));
    pp.BeginDoc();
    pp.WriteLine(QStringLiteral("body"));
    pp.EndDoc();
    std::map<QString, double> baseline;
    for (const TPageItem& item : pp.GetPages(1).Items)
        if (item.kind == TPageItem::Text)
            baseline[item.text] = item.p1.y();
    const int ls = int(pp.LineSpace());
    // Tops relative to the body's first line at the top margin.
    EXPECT_EQ(qRound(baseline["first"] - baseline["body"]), -(30 + int(std::trunc(2.4 * ls + 0.5))));
    EXPECT_EQ(qRound(baseline["second"] - baseline["first"]), ls);
    EXPECT_EQ(qRound(baseline["right"] - baseline["first"]), 0);
    // The footer starts 0.3 of a line below the lower border position, which is 30 pixels under
    // the text area even though no bottom border is drawn.
    EXPECT_EQ(qRound(baseline["foot"] - baseline["body"]), 30 + pp.TextAreaHeight() + int(std::trunc(ls * 0.3)));
    std::vector<std::pair<QPointF, QPointF>> lines;
    for (const TPageItem& item : pp.GetPages(1).Items)
        if (item.kind == TPageItem::Line)
            lines.emplace_back(item.p1, item.p2);
    const int l = pp.LeftMarginPx(), t = pp.TopMarginPx(), w = pp.TextAreaWidth(), h = pp.TextAreaHeight();
    ASSERT_EQ(lines.size(), 2u);
    // The rules run past the text area by the offset at both ends, so neighbouring borders meet in
    // the corner.
    EXPECT_EQ(lines[0], std::make_pair(QPointF(l - 30, t - 30), QPointF(l + w + 30, t - 30)));
    EXPECT_EQ(lines[1], std::make_pair(QPointF(l - 30, t - 30), QPointF(l - 30, t + h + 30)));
}

TEST(PagePrinterTable, FormatsFriendlyTextsAndTokens)
{
    TPagePrinter pp;
    // Formats are put into a standard form: a missing sign becomes <, a missing or unreadable
    // width becomes 0, and closing zeros go.
    pp.SetTableFormat(QStringLiteral("2|>|^x|<0.50"));
    EXPECT_EQ(pp.TableFormat(), QStringLiteral("<2|>0|^0|<0.5"));
    // &l, &c and &r start the left, middle and right part, &p stands for the page number and &&
    // for a single &. The unknown &z leaves just a blank.
    pp.SetFriendlyHeader(QStringLiteral("&lLeft&cMiddle&rPage &p &&&z"));
    EXPECT_EQ(pp.Header(), QStringLiteral("Left|Middle|Page {$PAGE} & "));
    // The three parts share the width of 8 in equally: 8 / 3 = 2.67.
    EXPECT_EQ(pp.HeaderFormat(), QStringLiteral("<2.67|^2.67|>2.67"));
    pp.SetFriendlyFooter(QStringLiteral("&c- &p -"));
    EXPECT_EQ(pp.Footer(), QStringLiteral("- {$PAGE} -"));
    // A single part gets the whole width.
    EXPECT_EQ(pp.FooterFormat(), QStringLiteral("^8"));
    // No job is open here, so page and line are 0. The expected time is fixed, so the clock of the
    // test run has to stand at that moment.
    pp.SetTitle(QStringLiteral("Ancestors"));
    // The time without a zone, whichever blank the locale puts before "AM".
    EXPECT_TRUE(pp.ReplaceTokens(QStringLiteral("{$TITLE} {$PAGE}/{$LINE} {$DATE} {$TIME}"))
                    .contains(QRegularExpression(QStringLiteral("^Ancestors 0/0 1/15/26 10:30:00[ \\x{202f}]AM$"))));
    // Widths follow the unit like margins do: 2 in become 50.8 mm and 0.5 in become 12.7 mm.
    pp.SetMeasureUnit(muMillimeters);
    EXPECT_EQ(pp.TableFormat(), QStringLiteral("<50.8|>0|^0|<12.7"));
}

TEST(PagePrinterFile, PrintToFileWritesUtf8LinesAndFormFeeds)
{
    QTemporaryDir dir;
    TPagePrinter pp;
    pp.SetHeader(QStringLiteral("Seite {$PAGE}"));
    pp.SetHeaderFormat(QStringLiteral("<2"));
    pp.SetPrintToFile(true);
    // Blanks around the name are cut off; the file is found below under the name without them.
    pp.SetFileName(QStringLiteral("  ") + dir.filePath(QStringLiteral("out.txt")) + QStringLiteral(" "));
    pp.BeginDoc();
    EXPECT_TRUE(pp.Printing());
    EXPECT_THROW(pp.SetFileName(QStringLiteral("other.txt")), EPagePrinter);
    pp.WriteLine(QStringLiteral("Müller – Straße"));
    // Unlike on a recorded page, the cursor cannot go back in a file even after a line was
    // written.
    EXPECT_FALSE(pp.PrevLine());
    pp.NewPage();
    pp.Write(QStringLiteral("Ende"));
    pp.EndDoc();
    // Text goes straight to the file, so no pages are recorded.
    EXPECT_EQ(pp.PageCount(), 0u);
    QFile f(dir.filePath(QStringLiteral("out.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Seite 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Müller – Straße\r\n")));
    // A page ends with a form feed and a line end, and the header of the next page follows.
    EXPECT_TRUE(text.contains(QStringLiteral("\f\r\nSeite 2")));
    // Write adds no line end, and EndDoc adds nothing after it.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Ende")));
    // A file that cannot be made is refused at the start.
    pp.SetFileName(dir.filePath(QStringLiteral("missing/out.txt")));
    EXPECT_THROW(pp.BeginDoc(), EPagePrinter);
    // A job that failed to start must not count as open, or the settings would stay locked.
    EXPECT_FALSE(pp.Printing());
}

TEST(PagePrinterPrint, CopiesRangesAndCollation)
{
    TPagePrinter pp;
    RecordThreePages(pp);
    RecordingProgress progress;
    pp.SetProgressView(&progress);
    pp.SetTitle(QStringLiteral("Job"));
    // A bound of 0 means no limit, and a range beyond the last page prints the last page. Two
    // copies run 1,2,3,1,2,3 when collated and 1,1,2,2,3,3 when not. A new sheet is asked for
    // between pages, not before the first.
    struct Case {
        unsigned copies;
        bool collate;
        unsigned from, to;
        QString events;
        QString firstLabel;
    } cases[] = {
        {2, true, 0, 0, "begin Job,1,sheet,2,sheet,3,sheet,1,sheet,2,sheet,3,end", "Page 1 of 3 x 2 Copies"},
        {2, false, 0, 0, "begin Job,1,sheet,1,sheet,2,sheet,2,sheet,3,sheet,3,end", "Page 1 of 3 x 2 Copies"},
        {1, true, 0, 0, "begin Job,1,sheet,2,sheet,3,end", "Page 1 of 3"},
        {1, true, 2, 3, "begin Job,2,sheet,3,end", "Page 2"},
        {1, true, 7, 9, "begin Job,3,end", "Page 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.toStdString());
        // Clears the range of the case before, since the two bounds influence each other.
        pp.SetPrintFromPage(0);
        pp.SetPrintToPage(0);
        pp.SetCopies(c.copies);
        pp.SetCollate(c.collate);
        pp.SetPrintToPage(c.to);
        pp.SetPrintFromPage(c.from);
        // Labels pile up over the cases; without this the first one would belong to an earlier
        // job.
        progress.labels.clear();
        RecordingSink sink(pp);
        EXPECT_TRUE(pp.Print(sink));
        EXPECT_EQ(sink.events.join(','), c.events);
        ASSERT_FALSE(progress.labels.isEmpty());
        EXPECT_EQ(progress.labels.front(), c.firstLabel);
        // The progress must end full, with copies counted in the maximum.
        EXPECT_EQ(progress.lastPosition, progress.lastMaximum);
    }
    EXPECT_EQ(progress.lastStatus, QStringLiteral("Sending Pages To Printer"));
    // Setting the last page below the first moves the first along.
    pp.SetPrintFromPage(5);
    pp.SetPrintToPage(0);
    EXPECT_EQ(pp.PrintFromPage(), 0u);
    // At least one copy is kept.
    pp.SetCopies(0);
    EXPECT_EQ(pp.Copies(), 1u);
}

TEST(PagePrinterPrint, CancelFailureAndAFreedPageListDuringPrinting)
{
    TPagePrinter pp;
    RecordingProgress progress;
    pp.SetProgressView(&progress);
    // Nothing recorded: no job at all.
    {
        RecordingSink sink(pp);
        // An empty job counts as a success without the sink being called at all.
        EXPECT_TRUE(pp.Print(sink));
        EXPECT_TRUE(sink.events.isEmpty());
    }
    RecordThreePages(pp);
    for (bool abortOnCancel : {false, true}) {
        pp.SetAbortOnCancel(abortOnCancel);
        RecordingSink sink(pp);
        // Cancels while page 1 is being drawn. The log still shows the next sheet, but no second
        // page on it. AbortOnCancel then decides whether the job is closed normally or thrown
        // away.
        sink.onPage = [&] { pp.CancelPrinting(); };
        EXPECT_FALSE(pp.Print(sink));
        EXPECT_EQ(sink.events.join(','),
                  abortOnCancel ? QStringLiteral("begin ,1,sheet,abort") : QStringLiteral("begin ,1,sheet,end"));
        EXPECT_FALSE(pp.PrintJobRunning());
    }
    {
        RecordingSink sink(pp);
        // Counted in events, this refuses page 2.
        sink.failOnPage = 3;
        try {
            // A cancelled job returns false, whereas an error of the sink is thrown, after the job
            // has been aborted.
            pp.Print(sink);
            ADD_FAILURE() << "a failing printer must be reported";
        } catch (const EPagePrinter& e) {
            EXPECT_EQ(e.Message, QStringLiteral("paper jam"));
        }
        EXPECT_EQ(sink.events.back(), QStringLiteral("abort"));
    }
    // Window events between sheets clear the pages and record a new job: the
    // printout still gets every page it started with.
    RecordingSink sink(pp);
    // A second owner of the old list, to look at it after the printer has moved on to a new one.
    const auto before = pp.PageList();
    progress.onEvents = [&] {
        progress.onEvents = nullptr;
        pp.Clear();
        pp.BeginDoc();
        pp.WriteLine(QStringLiteral("another job"));
        pp.EndDoc();
    };
    EXPECT_TRUE(pp.Print(sink));
    EXPECT_EQ(sink.events.join(','), QStringLiteral("begin ,1,sheet,2,sheet,3,end"));
    // The printer now holds the job recorded in between.
    EXPECT_EQ(pp.PageCount(), 1u);
    // Clear gives the printer another list and leaves the old one whole, which is what a running
    // printout relies on.
    EXPECT_EQ(before->size(), 3u);
}

TEST(PagePrinterPdf, TheJobAsPdfHoldsItsTextsInPageOrderOnLetterPaper)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    TPagePrinter pp;
    pp.SetHeader(QStringLiteral("Header {$PAGE}"));
    pp.SetHeaderFormat(QStringLiteral("<4"));
    pp.SetPageOffset(4);
    pp.SetMarginTop(1.0);
    RecordThreePages(pp);
    // Three pages in two copies make the six pages expected in the file.
    pp.SetCopies(2);
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    ASSERT_TRUE(PrintPagesToPdf(pp, pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n")))) << info.toStdString();
    // PDF measures in points of 1/72 in: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts")))) << info.toStdString();
    // pdftotext closes every page with a form feed, so splitting there gives one text a page, and
    // the empty rest after the last one is skipped.
    const QStringList pages = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // The copies are collated, so the pages repeat after three: index 4 is page 2, whose
        // header shows 6.
        const int page = i % 3 + 1;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Header %1").arg(page + 4))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Body of page %1").arg(page))) << pages[i].toStdString();
    }
}

TEST(PagePrinterPdf, AFailedWriteIsReported)
{
    TPagePrinter pp;
    RecordThreePages(pp);
    QTemporaryDir dir;
    // The folders do not exist. The failure comes back as false, not as an exception, and the user
    // is told by a message.
    EXPECT_FALSE(PrintPagesToPdf(pp, dir.filePath(QStringLiteral("no/such/folder/job.pdf"))));
    EXPECT_TRUE(test::TestUi().Keys().contains(QStringLiteral("ProblemWhileSaving")));
}

TEST(PagePrinterReplay, PagesReplayOnImagesAndSvg)
{
    TPagePrinter pp;
    pp.BeginDoc();
    pp.WriteLine(QStringLiteral("Replayed text"));
    // The canvas draws at fixed positions, apart from the line cursor. With the text this makes
    // three items: text, line and rectangle.
    pp.Canvas().MoveTo(0, 600);
    pp.Canvas().LineTo(1200, 600);
    pp.Canvas().Brush = QBrush(Qt::red);
    pp.Canvas().Rectangle(100, 700, 400, 900);
    pp.EndDoc();
    const TRecordedPage& page = pp.GetPages(1);
    ASSERT_EQ(page.Items.size(), 3u);
    // An image at a tenth of the page resolution shows the red rectangle at a tenth.
    QImage image(page.SizePx / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        DrawRecordedPage(painter, page, QPointF(0, 0), 0.1, 0.1);
    }
    // The rectangle from (100, 700) to (400, 900) shrinks to (10, 70) to (40, 90). The first point
    // lies in its middle, the second to the right of it.
    EXPECT_EQ(image.pixelColor(25, 80), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(60, 80), QColor(Qt::white));
    QByteArray svgBytes;
    QBuffer buffer(&svgBytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The same resolution as the page, so that recorded pixels and drawing units agree.
    svg.setResolution(300);
    svg.setSize(page.SizePx);
    {
        // The painter has to end before svgBytes is read, because the generator writes the
        // document out when painting ends.
        QPainter painter(&svg);
        page.Replay(painter);
    }
    // The text stays readable text in the SVG and is not turned into outlines.
    EXPECT_TRUE(svgBytes.contains("Replayed text"));
}
