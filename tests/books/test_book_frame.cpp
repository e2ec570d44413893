// What every book shares: the styles from the print font, the title page,
// the document properties, the preface, the indexes and the end markers.

#include "../core/CoreFixture.h"
#include "base/Clock.h"
#include "base/Product.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "dates/DateFormat.h"
#include "fileio/Stamps.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

// Each test gets a fresh fixture object and so a fresh doc. The options, OutputTitle, the
// interface language and AllData are reached as globals and outlive it, which is why SetUp and
// TearDown put the first three back.
class BookFrame : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The options go back to their defaults before CreateBookStyles runs, because the styles
        // take their sizes from the print font set there. In the other order a font size left by
        // an earlier test would end up in the styles.
        ResetOptionsToDefaults();
        OutputTitle.clear();
        SetupBookPage(&doc);
        CreateBookStyles(&doc);
    }
    void TearDown() override
    {
        ResetOptionsToDefaults();
        // The tests on the document properties switch the language, so it goes back to English
        // (1033) before the base class cleans up.
        SetUiLangID(1033);
        CoreTest::TearDown();
    }
    // Every bookmark of the body, in order.
    QStringList Bookmarks() const
    {
        QStringList names;
        // The callback returns true for each paragraph so that the walk goes on to the next one;
        // the tests below compare whole lists gathered this way.
        ForEachPara(doc.Paras, [&](const TAXWLogPara& p) {
            for (const TAXWInline& c : p.Content())
                if (c.kind == TAXWInline::Bookmark)
                    names << c.Text;
            return true;
        });
        return names;
    }
    QStringList Texts() const
    {
        QStringList texts;
        ForEachPara(doc.Paras, [&](const TAXWLogPara& p) {
            texts << p.PlainText();
            return true;
        });
        return texts;
    }
    TAXWLogDocEditor doc;
};

TEST_F(BookFrame, StylesTakeTheirSizesFromThePrintFont)
{
    // The expected sizes follow from the normal size: headings are 3 larger, ZQHeading1a and
    // ZQHeading2x 1 larger, and tables take the normal size but no more than 8. So "12" gives 15,
    // 13 and 8, while "6" gives 9, 7 and 6. A size that is no number, such as "abc", counts as 10.
    const struct {
        const char* size;
        int normal, heading, heading1a, table, minHeight;
    } cases[] = {
        {"abc", 10, 13, 11, 8, 4},
        {"12", 12, 15, 13, 8, 4},
        {"6", 6, 9, 7, 6, 4},
    };
    for (const auto& c : cases) {
        Options().PrintFontSize = QString::fromLatin1(c.size);
        Options().PrintFontName = QStringLiteral("Liberation Serif");
        doc.Styles.GetParas(QStringLiteral("Normal"))->CHPX().Bold = true;  // set again by the next call
        CreateBookStyles(&doc);
        const auto size = [&](const char* name) {
            // A style without a size yields -1, which matches no expected value, so a missing size
            // fails the test.
            return int(doc.Styles.GetParas(QString::fromLatin1(name))->CHPX().Size.value_or(-1));
        };
        EXPECT_EQ(size("Normal"), c.normal) << c.size;
        EXPECT_EQ(size("toc 2"), c.normal) << c.size;
        EXPECT_EQ(size("ZQHeading"), c.heading) << c.size;
        EXPECT_EQ(size("ZQHeading1"), c.heading) << c.size;
        EXPECT_EQ(size("ZQHeading1a"), c.heading1a) << c.size;
        EXPECT_EQ(size("ZQHeading2x"), c.heading1a) << c.size;
        EXPECT_EQ(size("ZQTable"), c.table) << c.size;
        EXPECT_EQ(size("ZQMinHeight"), c.minHeight) << c.size;
        // The fallback is true, so Bold has to be set to false explicitly; merely leaving it unset
        // would fail.
        EXPECT_FALSE(doc.Styles.GetParas(QStringLiteral("Normal"))->CHPX().Bold.value_or(true));
        EXPECT_EQ(doc.Styles.GetParas(QStringLiteral("index 1"))->CHPX().FontName.value_or(QString()),
                  QStringLiteral("Liberation Serif"));
    }
    // CreateBookStyles has run four times by now, once in SetUp and three times in the loop. The
    // count shows that a repeated call reuses the styles by name and adds no duplicates.
    EXPECT_EQ(doc.Styles.Count(), 14);
    const TAXWPAPX& h2 = doc.Styles.GetParas(QStringLiteral("ZQHeading2"))->PAPX();
    EXPECT_EQ(h2.OutlineLevel.value_or(-1), 2);
    EXPECT_EQ(h2.Alignment.value_or(axptaLeft), axptaCenter);
    EXPECT_FALSE(doc.Styles.GetParas(QStringLiteral("ZQHeading2x"))->PAPX().OutlineLevel.has_value());
    EXPECT_EQ(doc.Styles.GetParas(QStringLiteral("ZQHeading1a"))->PAPX().Color.value_or(QColor()), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(doc.Styles.GetParas(QStringLiteral("toc 1a"))->PAPX().IndentLeft.value_or(0), 20);
}

TEST_F(BookFrame, TextWidthFollowsThePrintFontSize)
{
    Options().PrintFontSize = QStringLiteral("10");
    const int small = GetBookTextWidth(QStringLiteral("Mustermann"));
    Options().PrintFontSize = QStringLiteral("20");
    const int large = GetBookTextWidth(QStringLiteral("Mustermann"));
    EXPECT_GT(small, 0);
    // Twice the size, about twice the width (hinting rounds the small one).
    EXPECT_GT(large, small * 18 / 10);
    // The bounds multiply before they divide because 22 / 10 alone would be 2 in integers. A small
    // width of 60 allows 109 to 131 for the large one.
    EXPECT_LT(large, small * 22 / 10);
    Options().PrintFontSize = QStringLiteral("none");
    // "none" is no number and falls back to size 10, so the width equals the one measured with
    // "10".
    EXPECT_EQ(GetBookTextWidth(QStringLiteral("Mustermann")), small);
    EXPECT_EQ(GetBookTextWidth(QString()), 0);
}

TEST_F(BookFrame, TitlePageWithUserTitleAndDatePlaceholder)
{
    TOptions& o = Options();
    o.BookUserTitle = true;
    o.BookUserTitleText = QStringLiteral("Our family");
    o.BookCreator = true;
    o.BookAddEvenPages = true;
    AllData->SetSubmitter(QStringLiteral("Ann Berg\nMain Street 1, as of $datum"));
    AllData->SetSubmitterPhone(QStringLiteral("0123"));
    // The user's title wins over both titles passed here, and only the first line of the
    // submitter's text becomes the author.
    SetBookDocumentProps(&doc, QStringLiteral("Ancestors"), QStringLiteral("of Karl"));
    EXPECT_EQ(OutputTitle, QStringLiteral("Our family"));
    EXPECT_EQ(doc.FDocumentProps.FTitle, QStringLiteral("Our family"));
    EXPECT_EQ(doc.FDocumentProps.FAuthor, QStringLiteral("Ann Berg"));
    WriteBookHeaderFooter(&doc);
    EXPECT_EQ(doc.Headers.Default_()->Paras().Last()->PlainText(), QStringLiteral("Our family"));
    // The first page has a header of its own without the running title.
    EXPECT_TRUE(doc.Headers.First()->Paras().Last()->IsEmpty());
    // A title of thousands of letters (a hostile name) is cut in the
    // running header, at a whole character, and stays whole elsewhere.
    const QString astral = QString::fromUtf8("\xF0\xA0\xAE\xB7");
    // The character takes two UTF-16 units, so the title has 1 + 2 * 8000 = 16001. The leading N
    // shifts each pair to an odd offset, where a cut at an even length would split it.
    o.BookUserTitleText = QStringLiteral("N") + astral.repeated(8000);
    SetBookDocumentProps(&doc, QStringLiteral("Ancestors"), QString());
    WriteBookHeaderFooter(&doc);
    EXPECT_EQ(doc.FDocumentProps.FTitle.size(), 16001);
    // N and 149 pairs are 299 units, and the ellipsis makes 300. Keeping 300 units of the title
    // would have left half of the 150th pair.
    EXPECT_EQ(doc.Headers.Default_()->Paras().Last()->PlainText(), QStringLiteral("N") + astral.repeated(149) + QChar(0x2026));
    o.BookUserTitleText = QStringLiteral("Our family");
    SetBookDocumentProps(&doc, QStringLiteral("Ancestors"), QStringLiteral("of Karl"));
    WriteTitlePage(&doc, {QStringLiteral("Our family"), QString(), QString(), QString(), {}});
    const TAXWTable* table = static_cast<const TAXWTable*>(doc.Paras.ItemAt(1));
    ASSERT_TRUE(table->IsTable());
    // Without a picture both rows are a 2.4th of the writing height.
    EXPECT_DOUBLE_EQ(table->GetRows(0)->AHeight, doc.SEP.ClientHeight() / 2.4);
    EXPECT_DOUBLE_EQ(table->GetRows(1)->AHeight, doc.SEP.ClientHeight() / 2.4);
    EXPECT_EQ(table->GetCells(0, 0)->Paras().Count(), 2);
    EXPECT_EQ(table->GetCells(0, 0)->Paras().Last()->PlainText(), QStringLiteral("Our family"));
    // The expected date is formatted at run time, as $datum is replaced by the current day in the
    // short format.
    const QString today = Today().toString(ShortDateFormat());
    const QString creator = table->GetCells(0, 1)->Paras().Last()->PlainText();
    EXPECT_EQ(creator, TranslateKey(QStringLiteral("Creator")) + QStringLiteral(":\nAnn Berg\nMain Street 1, as of ") + today +
                           QStringLiteral("\n\n") + TranslateKey(QStringLiteral("PHON")) + QStringLiteral(": 0123\n\n"));
    EXPECT_EQ(Bookmarks(), QStringList{QStringLiteral("_endoftitle")});
    // The title page ends with a page break, so whatever is written next starts on a new page.
    EXPECT_EQ(doc.Paras.Last()->Content().back().BreakType, acrbtPageBreak);
}

// A cover picture that does not decode is left out with its line in the
// report, as every picture.
TEST_F(BookFrame, UnreadableCoverPicturesAreLeftOutAndReported)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("cover.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text, not a picture");
    // Closing flushes QFile's buffer, so the text is on disk before WriteTitlePage opens the
    // picture.
    file.close();
    Options().BookPicture = true;
    const auto pictures = [&] {
        int n = 0;
        ForEachPara(doc.Paras, [&](const TAXWLogPara& p) {
            for (const TAXWInline& c : p.Content())
                n += c.kind == TAXWInline::Image;
            return true;
        });
        return n;
    };
    TBookTitlePage cover;
    cover.Title = QStringLiteral("Book");
    cover.CoverPicture = broken;
    WriteTitlePage(&doc, cover);
    EXPECT_EQ(pictures(), 0);
    EXPECT_EQ(doc.Report().size(), 1);
}

TEST_F(BookFrame, ApplicationNamesTheWebAddressOfTheLanguage)
{
    // 1031 and 2055 are German for Germany and Switzerland, 1033 is English and 1036 French. Both
    // German variants get the .de address, the others .com.
    const struct {
        int lang;
        const char* site;
    } cases[] = {{1031, "https://www.wurzelkorb.de/"},
                 {2055, "https://www.wurzelkorb.de/"},
                 {1033, "https://www.wurzelkorb.com/"},
                 {1036, "https://www.wurzelkorb.com/"}};
    for (const auto& c : cases) {
        // The language has to be set before the properties, since the address is chosen during
        // that call.
        SetUiLangID(c.lang);
        SetBookDocumentProps(&doc, QStringLiteral("T"), QString());
        EXPECT_EQ(doc.FDocumentProps.FApplication, ProductName() + QStringLiteral(" ") + ProgramVersionText() +
                                                       QStringLiteral(" - ") + QString::fromLatin1(c.site));
    }
    SetUiLangID(1031);
    SetBookDocumentProps(&doc, QStringLiteral("T"), QString());
    const QString german = doc.FDocumentProps.FApplication;
    SetUiLangID(1033);
    SetBookDocumentProps(&doc, QStringLiteral("T"), QString());
    EXPECT_NE(doc.FDocumentProps.FApplication, german);
}

TEST_F(BookFrame, PartsAndIndexesOnlyWithContent)
{
    TOptions& o = Options();
    o.BookFileNote = true;
    o.BookNameIndex = 1;
    o.BookPlaceIndex2 = 1;
    o.BookTableOfContent = true;
    for (const bool even : {false, true}) {
        o.BookAddEvenPages = even;
        // Both passes share doc and AllData. Clearing the body here and the note at the end of the
        // loop lets the second pass start empty too, as the count of 0 requires.
        doc.Paras.Clear();
        // No note, no rights text, no index entries: nothing at all.
        WritePreface(&doc);
        WriteBookIndexes(&doc);
        EXPECT_EQ(doc.Paras.Count(), 0);
        AllData->SetHeaderNote(QStringLiteral("Line one\nLine two"));
        WritePreface(&doc);
        // The contents are written before the place index exists, so the texts are read only after
        // WriteBookIndexes, when its entry must be there.
        WriteTableOfContents(&doc);
        // This one entry for "places" is what brings the place index out. The name index is
        // switched on as well but has no entry, so its heading must not appear.
        AddBookHeading(&doc, QStringLiteral("Data"), true)->AddINDEXReference(QStringLiteral("places"), QStringLiteral("Bonn"));
        AppendEndMarker(&doc, QStringLiteral("_endofdata"));
        WriteBookIndexes(&doc);
        const QStringList texts = Texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("Line one\nLine two")));
        EXPECT_FALSE(texts.contains(TranslateKey(QStringLiteral("NameIndex"))));
        // The contents entry (with its page after a tab) and the heading.
        EXPECT_EQ(texts.filter(QRegularExpression(u'^' + TranslateKey(QStringLiteral("PlaceIndex")) + QStringLiteral("(\\t|$)"))).size(), 2);
        // The filter drops bookmarks of other kinds, and comparing lists also checks the order.
        // Without BookAddEvenPages no end marker is written, not even by the direct call to
        // AppendEndMarker.
        EXPECT_EQ(Bookmarks().filter(QStringLiteral("_endof")),
                  even ? QStringList({QStringLiteral("_endoffilenote"), QStringLiteral("_endoftoc"),
                                      QStringLiteral("_endofdata"), QStringLiteral("_endofplaces")})
                       : QStringList());
        AllData->SetHeaderNote(QString());
    }
}

}  // namespace
}  // namespace wzk::test
