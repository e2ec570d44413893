// The books and sheets built into the document and written as DOCX and PDF:
// the ancestor book's chapters, the descendant book in every numbering
// system and the family book of royal92.ged, index headings never alone at
// the foot of a column, the sheets' limit and cancel, and the runners of the
// output dispatch.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/AncestorBook.h"
#include "books/BookDocument.h"
#include "books/BookDocumentLayout.h"
#include "books/BookFrame.h"
#include "books/BookOptions.h"
#include "books/BookSheets.h"
#include "books/DescendantBook.h"
#include "books/FamilyBook.h"
#include "core/PlaceIndex.h"
#include "render/OutputDispatch.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <quazip/quazip.h>

namespace wzk::test {
namespace {

// The tests set options, let a builder fill the fixture's m_doc, and then read its paragraphs, lay
// it out or write it into m_dir. SetUp opens one large family file; a test that needs other data
// opens its own over it and looks up its persons only afterwards. The tests of the output dispatch
// also install the runners and point the hooks at m_doc before they run a request. Hooks and
// CurrentPerson outlive a test, and the hooks hold references to the fixture and to local
// variables, so those tests clear both at their end.
class BookOutputTest : public ListTest {
protected:
    // The base class must be set up before the options and the file. A failed Open is a fatal
    // failure, after which googletest skips the test body, so no test runs without its data.
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    }
    // The headings of the body in order (paragraphs of a heading style).
    QStringList Headings(const QString& style = QStringLiteral("ZQHeading1")) const
    {
        // Walks the top-level items of the body and keeps the paragraphs whose style name matches
        // exactly. An index that gives no paragraph is skipped, and table cells are not searched.
        QStringList out;
        const TAXWLogParas& paras = m_doc.Editor.Paras;
        for (int i = 0; i < paras.Count(); ++i)
            if (const TAXWLogPara* p = paras.ParaAtIndex(i); p && p->PAPX().Style == style)
                out << p->PlainText();
        return out;
    }
    // Writes both files; the PDF's text (empty without pdftotext).
    QString WriteBoth(const QString& name)
    {
        // The size checks only rule out empty or stunted files; what the files hold is checked
        // through the PDF's text and by the callers.
        const auto [docx, pdf] = WriteDocxAndPdf(m_doc, QDir(m_dir.path()), name);
        EXPECT_GT(QFileInfo(docx).size(), 1000);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        // Unpacked, every part is an ordinary file anyone may read.
        QuaZip zip(docx);
        EXPECT_TRUE(zip.open(QuaZip::mdUnzip));
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFileInfo64 info;
            EXPECT_TRUE(zip.getCurrentFileInfo(&info));
            // The upper 16 bits of the external attributes are the Unix mode, and the mask drops
            // the file type: 0100644 becomes 0644, readable by all and writable by the owner.
            EXPECT_EQ((info.externalAttr >> 16) & 07777, 0644u) << info.name.toStdString();
        }
        // pdftotext is optional. Without it the result is empty, and callers skip their text
        // checks instead of failing.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            return QString();
        QProcess run;
        // The "-" sends the text to standard output, so no further file is made; "-layout" keeps
        // words of one printed line together.
        run.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The output is read after the process has ended, since an earlier read would return just
        // the part that had arrived. The wait gives up after 120 seconds.
        run.waitForFinished(120000);
        return QString::fromUtf8(run.readAllStandardOutput());
    }
    TDOCXReadWrite m_doc;
};

TEST_F(BookOutputTest, AncestorBookChaptersAsDocxAndPdf)
{
    TOptions& o = Options();
    o.VFBKekule = true;
    o.VFBAllGens = false;
    // The limit counts the proband as a generation of its own: 5 gives the chapters Proband and
    // Generation 1 to 4.
    o.VFBMaxGens = 5;
    o.BookFamilyTrees = true;
    o.VFBColorCoding = true;
    ASSERT_TRUE(CreateAncestryBook(120, &m_doc, ByXref("@I115@")));
    // The chapters, then the indexes.
    EXPECT_EQ(Headings().mid(0, 5), (QStringList{u"Proband"_qs, u"Generation 1"_qs, u"Generation 2"_qs,
                                                 u"Generation 3"_qs, u"Generation 4"_qs}));
    // mid(5) drops the five chapters just compared, so the name index must stand somewhere after
    // them.
    EXPECT_TRUE(Headings().mid(5).contains(TranslateKey(QStringLiteral("NameIndex"))));
    const QString text = WriteBoth(QStringLiteral("ancestors"));
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(u"Generation 4"_qs));
        EXPECT_TRUE(text.contains(u"William Arthur Philip"_qs));
    }
}

TEST_F(BookOutputTest, DescendantBookInEachSystemAsDocxAndPdf)
{
    TOptions& o = Options();
    o.NFBAllGens = false;
    // Here the start person's own generation is number 1, so a limit of 3 ends with the heading
    // "3. Generation".
    o.NFBMaxGens = 3;
    o.NFBPartner = true;
    // The numbering system may change the numbers of the persons but not the chapters, so the same
    // headings are expected in every round.
    for (int system : {dnConsecutive, dnHenry, dnHenryModified, dnDecimal, dnDAboville}) {
        SCOPED_TRACE(system);
        o.NFBNumbers = system;
        ASSERT_TRUE(CreatePedigreeBook(120, &m_doc, ByXref("@I1@")));
        EXPECT_EQ(Headings().mid(0, 3), (QStringList{u"1. Generation"_qs, u"2. Generation"_qs, u"3. Generation"_qs}));
        // The system's number is part of the file name, so each round writes files of its own and
        // its text cannot come from an earlier one.
        const QString text = WriteBoth(QStringLiteral("descendants-%1").arg(system));
        if (!text.isEmpty()) {
            EXPECT_TRUE(text.contains(u"3. Generation"_qs));
        }
    }
}

TEST_F(BookOutputTest, FamilyBookWithIndexesAsDocxAndPdf)
{
    TOptions& o = Options();
    o.FBName = QStringLiteral("Windsor");
    o.FBNameOption = 0;
    o.BookNameIndex = 1;
    o.FBMarriedIndex = 2;
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    EXPECT_TRUE(Headings().contains(TranslateKey(QStringLiteral("MarriedIndex"))));
    EXPECT_TRUE(Headings().contains(TranslateKey(QStringLiteral("NameIndex")))) << Headings().join(u'|').toStdString();
    // The builder also sets the shared OutputTitle: the translated book name, a blank and the
    // chosen family name.
    EXPECT_EQ(OutputTitle, TranslateKey(QStringLiteral("FamilyBook")) + QStringLiteral(" Windsor"));
    const QString text = WriteBoth(QStringLiteral("family"));
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(u"Windsor"_qs));
    }
    // A name that no family bears must make the builder return false and report it. The reset
    // comes first, so that the message found can only be from this call.
    o.FBName = QStringLiteral("Nobody-of-that-name");
    TestUi().Reset();
    EXPECT_FALSE(CreateFamilyBook(120, &m_doc));
    EXPECT_TRUE(TestUi().Keys().contains(u"NoPersonFound"_qs));
}

// An index heading (a letter, a surname) is kept with its first entry: laid
// out, no column ends with a heading whose entries begin in the next one.
// The ancestor book of @I52@ (whose "N" stood alone at the foot of a
// column) at several font sizes, and the family book's own index.
TEST_F(BookOutputTest, IndexHeadingsAreNeverAloneAtTheFootOfAColumn)
{
    // Lays the document out and returns one line for each heading that closes a column while its
    // first entry stands elsewhere. An empty list is the good result.
    const auto lonelyHeadings = [](const TAXWLogDocEditor& doc) {
        TBookDocumentLayout layout(doc);
        layout.Run();
        const auto style = [&](qint32 item) {
            // The caller also asks for the item after the last piece, which may lie past the end;
            // that gives an empty style, which matches neither index style.
            const TAXWLogPara* p = item < doc.Paras.Count() ? doc.Paras.ParaAtIndex(item) : nullptr;
            return p ? p->PAPX().Style : QString();
        };
        QStringList lonely;
        int headings = 0;
        for (int page = 0; page < layout.PageCount(); ++page) {
            // Frames stand for the columns here. The map is made anew for each page, so pieces of
            // different pages are not compared with each other.
            QMap<qint32, TPlacedPiece> lastOfFrame;
            for (const TPlacedPiece& piece : layout.Page(page).Pieces) {
                // Keeps the lowest piece of each frame whatever order the pieces come in; at equal
                // height the later piece wins.
                auto it = lastOfFrame.find(piece.Frame);
                if (it == lastOfFrame.end() || piece.Y >= it->Y)
                    lastOfFrame[piece.Frame] = piece;
                // A paragraph may be laid in several pieces. Counting piece 0 alone counts a
                // heading once even when it wraps or is split.
                headings += style(piece.Item) == u"index 1" && piece.Piece == 0;
            }
            // A heading is lonely only if an entry follows it in the document. A last piece of
            // another style, or a heading followed by something else, is no fault of the column
            // break.
            for (const TPlacedPiece& last : lastOfFrame)
                if (style(last.Item) == u"index 1" && style(last.Item + 1) == u"index 2")
                    lonely << QStringLiteral("page %1: %2").arg(page + 1).arg(doc.Paras.ParaAtIndex(last.Item)->PlainText());
        }
        // Without this count an index that was not built, or headings under another style name,
        // would give an empty list and pass unnoticed.
        EXPECT_GT(headings, 20) << "the book has an index with headings";
        return lonely;
    };
    TOptions& o = Options();
    o.BookTableOfContent = true;
    o.BookNameIndex = 1;
    o.BookPlaceIndex2 = 1;
    o.BookFamilyTrees = true;
    o.VFBKekule = true;
    o.VFBColorCoding = true;
    // Each size moves the column breaks to other entries, so a heading that happens to fall well
    // at one size may reach the foot of a column at another.
    for (const char* size : {"9", "10", "11", "12"}) {
        SCOPED_TRACE(testing::Message() << "ancestor book at " << size << " points");
        o.PrintFontSize = QString::fromLatin1(size);
        ASSERT_TRUE(CreateAncestryBook(119, &m_doc, ByXref("@I52@")));
        const QStringList lonely = lonelyHeadings(m_doc.Editor);
        EXPECT_TRUE(lonely.isEmpty()) << lonely.join(u'\n').toStdString();
    }
    // The family book of every family whose name holds an "o", surnames
    // as headings in two columns.
    o.PrintFontSize = QStringLiteral("10");
    o.BookNameIndex = 2;
    o.BookNameIndexTwoColumns = true;
    o.FBName = QStringLiteral("o");
    o.FBNameOption = 2;
    ASSERT_TRUE(CreateFamilyBook(119, &m_doc));
    const QStringList lonely = lonelyHeadings(m_doc.Editor);
    EXPECT_TRUE(lonely.isEmpty()) << lonely.join(u'\n').toStdString();
}

TEST_F(BookOutputTest, VillageFamilyBookBeginsWithItsPlace)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/heads.ged")));
    // The lists are filled from the file just opened and before the book is built, since the place
    // chapter's data is looked up there.
    FillLookupLists(true);  // the place index, as the program fills it after reading
    TOptions& o = Options();
    o.FBPlace = QStringLiteral("Nirgendwo");
    o.FBPlaceOption = 0;
    ASSERT_TRUE(CreateFamilyBook(120, &m_doc));
    EXPECT_EQ(OutputTitle, TranslateKey(QStringLiteral("VillageFamilyBook")) + QStringLiteral(" Nirgendwo"));
    // Fatal on purpose: first() must not be called on an empty list.
    ASSERT_FALSE(Headings().isEmpty());
    EXPECT_EQ(Headings().first(), u"Nirgendwo"_qs);
    QStringList body;
    ForEachPara(m_doc.Editor.Paras, [&](const TAXWLogPara& p) {
        body << p.PlainText();
        return true;
    });
    EXPECT_TRUE(body.contains(u"Ein Dorf am Bach."_qs));
    EXPECT_TRUE(body.contains(TranslateKey(QStringLiteral("POST")) + QStringLiteral(": 12345")));
    // The direction is the first letter of the translated word, so "North" gives "N" and the line
    // holds in another language too.
    EXPECT_TRUE(body.contains(TranslateKey(QStringLiteral("Coordinates")) + QStringLiteral(": 50\u00b0 30' 0\" ") +
                              TranslateKey(QStringLiteral("North")).left(1) + QStringLiteral(", 7\u00b0 15' 0\" ") +
                              TranslateKey(QStringLiteral("East")).left(1)))
        << body.join(u'|').toStdString();
    // Zeno was born there; his son Karl, without a place, comes with him.
    EXPECT_TRUE(body.join(u'|').contains(u"Zeno"_qs));
}

TEST_F(BookOutputTest, SheetsStopAfterTheLimitAndOnCancel)
{
    QList<TPerson*> all;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        all << p;
    // Also guards the loop below, which would never end if the list of persons were empty.
    ASSERT_GT(all.size(), 3000);
    struct Case {
        qsizetype chosen;
        int written;
        bool warned;
    };
    // The file has too few persons for the limit, so the list is repeated until it holds at least
    // 5000 entries. With 3001 persons two rounds give 6002. The same person may therefore be
    // printed more than once.
    QList<TPerson*> many;
    while (many.size() < 5000)
        many += all;
    // The limit is 4000, and the sheet that passes it is still written before the run stops. So
    // 4000 sheets bring no warning, 4001 are all written but with the warning, and of 5000 the
    // first 4001 are written.
    const Case cases[] = {{1, 1, false}, {4000, 4000, false}, {4001, 4001, true}, {5000, 4001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TestUi().Reset();
        TSheetRun run;
        ASSERT_TRUE(CreatePersonalSheets(120, &m_doc, many.mid(0, c.chosen), &run));
        EXPECT_EQ(run.Written, c.written);
        EXPECT_EQ(TestUi().Keys().contains(u"TooManyPrintPages"_qs), c.warned);
        // The progress total is what was chosen, not what the limit lets through: 5000 in the last
        // case, although 4001 are written.
        EXPECT_EQ(TestUi().progressTotal, c.chosen);
        EXPECT_EQ(OutputTitle, TranslateKey(QStringLiteral("PersonalSheet")));
    }
    TestUi().Reset();
    // The cancel is already pending when the run begins. The builder still returns true; the
    // caller learns of the cancel from the run's Cancelled flag and its count of 0.
    TestUi().cancelProgress = true;
    TSheetRun cancelled;
    ASSERT_TRUE(CreatePersonalSheets(120, &m_doc, all, &cancelled));
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(cancelled.Written, 0);
    // The reset also takes back the cancel, without which the family sheets further down would
    // stop at once.
    TestUi().Reset();
    // A list whose one entry is null counts as nobody chosen: the builder returns false and tells
    // the user.
    EXPECT_FALSE(CreatePersonalSheets(120, &m_doc, {nullptr}));
    EXPECT_TRUE(TestUi().Keys().contains(u"NoPersonChoosenForPrinting"_qs));
    // Family sheets: every family of the chosen persons.
    QList<TMyData*> families;
    for (int i = 0; i < all.first()->FamilyCount(); ++i)
        families << all.first()->GetFamily(i);
    TestUi().Reset();
    TSheetRun familyRun;
    ASSERT_TRUE(CreateFamilySheets(120, &m_doc, families, &familyRun));
    EXPECT_EQ(familyRun.Written, families.size());
    EXPECT_EQ(OutputTitle, TranslateKey(QStringLiteral("FamilySheet")));
}

TEST_F(BookOutputTest, SheetPagesAreNumberedFromTheListStartPage)
{
    struct Case {
        bool pageCount;
        int startPage;
        const char* firstFooter;  // "" for no number
    };
    // Start pages 0 and 1 both begin with 1, and 5 begins with 5. With the page count off, the
    // start page has no effect and no number is printed.
    const Case cases[] = {{true, 5, " - 5 - "}, {true, 0, " - 1 - "}, {true, 1, " - 1 - "}, {false, 5, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startPage);
        TOptions& o = Options();
        o.ListPageCount = c.pageCount;
        o.ListStartPage = c.startPage;
        // Two persons give at least two pages, as each sheet begins a page of its own.
        ASSERT_TRUE(CreatePersonalSheets(120, &m_doc, {ByXref("@I1@"), ByXref("@I2@")}));
        TBookDocumentLayout layout(m_doc.Editor);
        layout.Run();
        ASSERT_GE(layout.PageCount(), 2);
        // The footer's text is the last laid text of the first page.
        QString footer;
        // Every laid text overwrites the one before, so the last remains. Items without a text
        // layout are passed over and do not clear it.
        for (const TLaidItem& item : layout.PageItems(0))
            if (const std::shared_ptr<QTextLayout> text = layout.TextLayout(item))
                footer = text->text();
        EXPECT_EQ(footer.contains(QString::fromLatin1(c.firstFooter)), true) << footer.toStdString();
        // Looks for the dashes that stand around a number, so that a number of whatever value
        // would be noticed.
        if (!c.pageCount) {
            EXPECT_FALSE(footer.contains(u" - "_qs)) << footer.toStdString();
        }
        // The word processor numbers the pages from the same start.
        const QString docx = m_dir.filePath(QStringLiteral("sheets.docx"));
        ASSERT_TRUE(WriteBookDocumentFile(m_doc, docx));
        QProcess unzip;
        // "-p" prints the part to standard output without unpacking it. Where unzip cannot be run
        // the output is empty and the check is skipped.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("word/document.xml")});
        unzip.waitForFinished(30000);
        const QByteArray xml = unzip.readAllStandardOutput();
        if (!xml.isEmpty()) {
            // Both sides are compared, so the start value must be present with the count on and a
            // start page of 5, and absent in the other three cases.
            EXPECT_EQ(xml.contains("<w:pgNumType w:start=\"5\"/>"), c.pageCount && c.startPage == 5);
        }
    }
}

TEST_F(BookOutputTest, EveryBookOfTheLoopedFileEnds)
{
    // In this file a person is among his own ancestors and descendants. A builder that followed
    // the links without a stop would not return, so that each call comes back at all is the main
    // check.
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/loop.ged")));
    TPerson* paul = ByXref("@I1@");  // his own grandfather's grandson, and his own grandson
    TOptions& o = Options();
    o.BookFamilyTrees = true;
    o.NFBPartner = true;
    // Both settings are run, as they may lead the ancestor book through repeated persons in
    // different ways.
    for (bool implex : {false, true}) {
        o.VFBImplex = implex;
        for (int type : {bkAncestorBook, bkDescendantBook, bkFamilyBook}) {
            SCOPED_TRACE(type);
            ASSERT_TRUE(CreateBookOfType(type, 120, &m_doc, paul));
            if (type == bkAncestorBook) {
                EXPECT_EQ(Headings().mid(0, 4), (QStringList{u"Proband"_qs, u"Generation 1"_qs, u"Generation 2"_qs,
                                                             u"Generation 3"_qs}));
            }
            // The returned text is not needed: WriteBoth itself checks that both files were
            // written and have some content.
            WriteBoth(QStringLiteral("loop-%1-%2").arg(type).arg(implex));
        }
    }
    ASSERT_TRUE(CreatePersonalSheets(120, &m_doc, {paul, ByXref("@I4@")}));
    WriteBoth(QStringLiteral("loop-sheets"));
}

// A cancelled book or sheet run says so: the preview shows what was made,
// its title and its last line marked; no file is written of it.
TEST_F(BookOutputTest, CancelledBuildIsShownAsCancelled)
{
    InstallBookOutputRunners();
    QString shownTitle;
    BookOutputHooks().Document = [this] { return &m_doc; };
    // The hook stands in for the preview window. It notes the title it is given and answers that
    // the preview was shown.
    BookOutputHooks().ShowPreview = [&](const QString& title) {
        shownTitle = title;
        return true;
    };
    CurrentPerson = ByXref("@I1@");
    const QString cancelled = TranslateKey(QStringLiteral("UserCanceled"));
    for (const TOutputKind kind : {TOutputKind::Book, TOutputKind::Sheet}) {
        SCOPED_TRACE(int(kind));
        TestUi().Reset();
        TestUi().cancelProgress = true;
        shownTitle.clear();
        const TOutputRequest preview{kind, 0, TOutputTarget::Preview, false, QString()};
        // The book goes straight to RunBookOutput, past the dialog that the dispatch would open
        // first; the sheet takes the normal way. For a preview a cancelled run still counts as
        // done.
        EXPECT_TRUE(kind == TOutputKind::Book ? RunBookOutput(preview) : OutputDispatch().Run(preview));
        EXPECT_TRUE(m_doc.Cancelled);
        EXPECT_TRUE(shownTitle.endsWith(Parenthesize(TranslateKey(QStringLiteral("Cancelled"))))) << shownTitle.toStdString();
        bool said = false;
        for (const UiMessage& m : TestUi().messages)
            said = said || m.text == cancelled;
        EXPECT_TRUE(said);
        bool marked = false;
        // The notice must be a paragraph of its own in the document, beside the message to the
        // user checked above.
        ForEachPara(m_doc.Editor.Paras, [&](const TAXWLogPara& p) {
            marked = marked || p.PlainText() == cancelled;
            return true;
        });
        EXPECT_TRUE(marked);
        // Into a file: nothing is written.
        TestUi().Reset();
        // The reset has cleared the cancel, so it is set again for the second run. Unlike the
        // preview, a cancelled run into a file returns false.
        TestUi().cancelProgress = true;
        FileDialogAnswer answer;
        answer.path = m_dir.filePath(QStringLiteral("cancelled.pdf"));
        TestUi().fileAnswers = {answer};
        const TOutputRequest file{kind, 0, TOutputTarget::File, false, QString()};
        EXPECT_FALSE(kind == TOutputKind::Book ? RunBookOutput(file) : OutputDispatch().Run(file));
        EXPECT_FALSE(QFileInfo::exists(answer.path));
    }
    TestUi().Reset();
    CurrentPerson = nullptr;
    BookOutputHooks() = TBookOutputHooks{};
}

// The ancestor and descendant books ask for their start person (the
// youngest or the oldest as the dialog's proposal); a cancelled question
// makes nothing, an answer without a person is warned of; making the book
// again asks nothing and takes the same person.  The family book asks none.
TEST_F(BookOutputTest, BooksAskForTheirStartPerson)
{
    InstallBookOutputRunners();
    BookOutputHooks().Document = [this] { return &m_doc; };
    BookOutputHooks().ShowPreview = [](const QString&) { return true; };
    QList<int> asked;
    TPerson* answer = nullptr;
    bool confirm = true;
    // Stands in for the question. The test steers it through answer and confirm, and asked records
    // the purpose of every call, so that a question too many is noticed.
    BookOutputHooks().AskProband = [&](int purpose, TPerson*& person) {
        asked << purpose;
        person = answer;
        return confirm;
    };
    CurrentPerson = ByXref("@I1@");
    Options().VFBAllGens = false;
    Options().VFBMaxGens = 2;
    TPerson* chosen = ByXref("@I115@");
    ASSERT_TRUE(chosen);
    const auto run = [&](int type, bool rerun) {
        return RunBookOutput({TOutputKind::Book, type, TOutputTarget::Preview, rerun, QString()});
    };
    struct Case {
        int type;
        int purpose;
    };
    // The ancestor book (type 0) asks with purpose 1, the descendant book (type 1) with purpose 2.
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        SCOPED_TRACE(c.type);
        asked.clear();
        answer = chosen;
        confirm = true;
        ASSERT_TRUE(run(c.type, false));
        EXPECT_EQ(asked, QList<int>{c.purpose});
        // CurrentPerson is someone else, so the chosen person's given names in the title show that
        // the answer was used and not the current person.
        const QString title = m_doc.Editor.FDocumentProps.FTitle;
        EXPECT_TRUE(title.contains(chosen->GetGivenNames())) << title.toStdString();
        // Made again (as after the printer setup): no question, the same person.
        for (const bool shown : {false, true}) {
            m_doc.Clear();
            ASSERT_TRUE(shown ? RerunBookOutput() : run(c.type, true));
            EXPECT_EQ(asked.size(), 1);
            EXPECT_EQ(m_doc.Editor.FDocumentProps.FTitle, title);
        }
        // Cancelled: nothing made.
        m_doc.Clear();
        confirm = false;
        EXPECT_FALSE(run(c.type, false));
        EXPECT_TRUE(m_doc.Editor.FDocumentProps.FTitle.isEmpty());
        // OK without a person: the warning, nothing made.
        TestUi().Reset();
        confirm = true;
        answer = nullptr;
        EXPECT_FALSE(run(c.type, false));
        EXPECT_TRUE(TestUi().Keys().contains(u"PersonDoesNotExist"_qs));
    }
    asked.clear();
    // The answer is still null from the last round, so if the family book asked after all, the run
    // would fail as well.
    ASSERT_TRUE(run(2, false));
    EXPECT_TRUE(asked.isEmpty());
    TestUi().Reset();
    CurrentPerson = nullptr;
    BookOutputHooks() = TBookOutputHooks{};
}

TEST_F(BookOutputTest, BooksAndSheetsRunIntoAFile)
{
    InstallBookOutputRunners();
    BookOutputHooks().Document = [this] { return &m_doc; };
    // A run into a file must get by without a preview hook.
    BookOutputHooks().ShowPreview = nullptr;
    ASSERT_TRUE(OutputDispatch().CanRun(TOutputKind::Sheet));
    CurrentPerson = ByXref("@I1@");  // Victoria: ancestors, descendants, families
    Options().VFBAllGens = false;
    Options().VFBMaxGens = 3;
    struct Case {
        TOutputKind kind;
        int page;
        const char* file;
    };
    const Case cases[] = {{TOutputKind::Book, 0, "a.pdf"},
                          {TOutputKind::Book, 1, "d.docx"},
                          {TOutputKind::Sheet, 0, "p.pdf"},
                          {TOutputKind::Sheet, 1, "f.docx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FileDialogAnswer answer;
        answer.path = m_dir.filePath(QString::fromLatin1(c.file));
        // Answers the file dialog in advance with a path whose ending tells the format to write,
        // PDF or DOCX.
        TestUi().fileAnswers = {answer};
        // The book dialog's runner calls the builder after its OK.
        const TOutputRequest request{c.kind, c.page, TOutputTarget::File, false, QString()};
        EXPECT_TRUE(c.kind == TOutputKind::Book ? RunBookOutput(request) : OutputDispatch().Run(request));
        EXPECT_GT(QFileInfo(answer.path).size(), 500);
    }
    CurrentPerson = nullptr;
    BookOutputHooks() = TBookOutputHooks{};
}

}  // namespace
}  // namespace wzk::test
