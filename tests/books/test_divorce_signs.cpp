// The divorce sign in every text that shows one: lists, the web site, the
// family and descendant books, and the navigator's info text (short and
// whole).  "DIV N" says that the
// couple was not divorced and shows no sign (in any letter case); "DIV Y"
// and a dated DIV are divorces; a dated "DIV N" is none either.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "books/DescendantBook.h"
#include "books/FamilyBook.h"
#include "core/PersonSummary.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/ListChoices.h"
#include "lists/PersonClipboard.h"
#include "lists/PersonPages.h"

#include <QDirIterator>

namespace wzk::test {
namespace {

// Opens a small family file, a couple with one son, once for each form of the DIV record and
// builds every text that may tell of a divorce from it. The constant is a template: OpenWith puts
// the record's lines in place of %DIV%. SetUp makes the divorce sign a string that is easy to
// find. The test then gathers the texts in a table, with a flag for those that use the sign, and
// runs the same checks over all of them.
const char* const kDivorceSignFile = R"(0 HEAD
1 GEDC
2 VERS 5.5.1
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Hal /Hus/
1 SEX M
1 BIRT
2 DATE 1800
1 DEAT
2 DATE 1870
1 FAMS @F1@
0 @I2@ INDI
1 NAME Wen /No/
1 SEX F
1 BIRT
2 DATE 1805
1 DEAT
2 DATE 1880
1 FAMS @F1@
0 @I3@ INDI
1 NAME Kai /Hus/
1 SEX M
1 BIRT
2 DATE 1832
1 DEAT
2 DATE 1900
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 DATE 1830
%DIV%
0 TRLR
)";

class DivorceSignTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        TOptions& o = Options();
        // Both options get the same mark, so the test need not know which text takes its sign from
        // which option.
        o.geschieden = QStringLiteral("o|o");
        o.GenSignDivorced = QStringLiteral("o|o");
    }
    // The lines may hold a record with its subordinate date, as in "1 DIV\n2 DATE 1845". Each call
    // opens the data anew, so persons must be looked up again afterwards.
    bool OpenWith(const char* divLines)
    {
        QString ged = QString::fromLatin1(kDivorceSignFile);
        ged.replace(QStringLiteral("%DIV%"), QString::fromLatin1(divLines));
        return Open(WriteTextFile(QDir(m_dir.path()), QStringLiteral("div.ged"), ged));
    }
    // Runs the builder on a new document, so nothing of another book can be in the text, and
    // returns the paragraphs one to a line.
    QString Book(const std::function<bool(TDOCXReadWrite*)>& make)
    {
        TDOCXReadWrite document;
        EXPECT_TRUE(make(&document));
        return ParaTexts(document.Editor.Paras).join(u'\n');
    }
    QString Site()
    {
        const QString folder = m_dir.filePath(QStringLiteral("site"));
        // Pages of the previous case must not stay behind: a sign left in an old file would be
        // read as if it belonged to this one.
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(ExportPersonPages(ppWebSite, folder + QStringLiteral("/index.htm")));
        QString pages;
        // Pages in subfolders are read too. Their order does not matter, as the text is only
        // searched.
        for (QDirIterator it(folder, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            pages += QString::fromUtf8(ReadBytes(it.next()));
        return pages;
    }
};

TEST_F(DivorceSignTest, OnlyADivorceShowsTheSign)
{
    const struct {
        const char* lines;
        bool divorced;
    } cases[] = {
        {"1 DIV Y", true},
        {"1 DIV\n2 DATE 1845", true},
        {"1 DIV N", false},
        {"1 DIV n", false},
        {"1 DIV N\n2 DATE 1850", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenWith(c.lines)) << c.lines;
        TPerson* husband = ByXref("@I1@");
        ASSERT_TRUE(husband);
        QString full;
        {
            // The object switches to the whole text for as long as it lives. The block ends it
            // before the table is built, so that the navigator's short text there is really the
            // short one.
            const TFullPersonText whole;
            full = BuildPersonClipboardText(husband);
        }
        // The texts that mark a divorce with the sign, and those that name
        // dated events only (the sheets, the event list).
        const struct {
            const char* what;
            QString text;
            // False means that the sign is not looked for in this text; such a text names a
            // divorce in words, and only when it is dated.
            bool sign;
        } texts[] = {
            {"family list", WriteListText([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); }), true},
            {"family list by stems", WriteListText([] { return WriteDescendantFamilyList(nullptr, ltFile, 5, 0, false); }),
             true},
            {"descendant list",
             WriteListText([&] { return WriteDescendantListEntry(husband, ltFile, Options().Partner + 1, 0); }), true},
            {"ancestor list", WriteListText([&] { return WriteAncestorList(ByXref("@I3@"), ltFile, 1); }), true},
            {"web site", Site(), true},
            {"family book", Book([](TDOCXReadWrite* d) { return CreateFamilyBook(ltFile, d); }), true},
            {"descendant book",
             Book([&](TDOCXReadWrite* d) {
                 // Without the partners the book would have no place for the sign. The entries are
                 // built in the order of the table, so the option stays on for those that follow.
                 Options().NFBPartner = true;
                 return CreatePedigreeBook(ltFile, d, husband);
             }),
             true},
            {"personal sheets", Book([&](TDOCXReadWrite* d) { return CreatePersonalSheets(ltFile, d, {husband}); }), false},
            {"family sheets",
             Book([&](TDOCXReadWrite* d) { return CreateFamilySheets(ltFile, d, {husband->FindFamily(0)}); }), false},
            {"events by years",
             WriteListText([] {
                 // These choices are shared by later list runs, so they are put back to their
                 // defaults before returning; the result is kept aside for that.
                 ListRunChoices().AllEvents = true;
                 ListRunChoices().EventGrouping = 0;
                 const bool written = WriteEventList(ltFile);
                 ListRunChoices() = TListRunChoices{};
                 return written;
             }),
             false},
            {"navigator short text", BuildPersonShortText(husband), true},
            {"navigator full text", full, true},
        };
        const bool dated = QString::fromLatin1(c.lines).contains(QStringLiteral("DATE"));
        for (const auto& [what, text, sign] : texts) {
            // An empty text would pass all the checks for something absent, so it is refused
            // first.
            EXPECT_FALSE(text.isEmpty()) << what << ": " << c.lines;
            if (sign) {
                // Compared as equal, the check works both ways: the sign must be there for a
                // divorce and must be missing for "DIV N".
                EXPECT_EQ(text.contains(QStringLiteral("o|o")), c.divorced) << what << ": " << c.lines << "\n"
                                                                            << text.toStdString();
            }
            // Nor is the value shown as if it were a divorce's.
            EXPECT_FALSE(text.contains(QStringLiteral("(N)")) || text.contains(QStringLiteral("(n)"))) << what << ": " << c.lines;
            // A dated divorce is named as one everywhere; what is none nowhere.
            if (!c.divorced || (dated && !sign)) {
                // "1 DIV N" must not bring the word into any text. "1 DIV" with the date 1845 must
                // bring it into the sheets and the event list. "1 DIV Y" has no date and is not
                // checked here, nor are dated divorces in texts that use the sign.
                EXPECT_EQ(text.contains(QStringLiteral("Divorce")), c.divorced) << what << ": " << c.lines << "\n"
                                                                                << text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace wzk::test
