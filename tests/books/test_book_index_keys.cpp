// The index keys of every book on a small family whose names start with
// control codes: a surname behind a control code is indexed under its
// first visible letter, a surname of nothing but a control code is no
// surname (no heading "?", no nameless line, no ", Onlycode"), persons
// without a surname leave no index mark in the DOCX file; a control code
// inside a note parts its words in the sheets as in the books.

#include "../lists/ListFixture.h"
#include "BookTestTools.h"

#include "books/AncestorBook.h"
#include "books/BookSheets.h"
#include "books/BookDocument.h"
#include "books/DescendantBook.h"
#include "books/FamilyBook.h"
#include "core/AllData.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <QList>

#include <functional>

namespace wzk::test {
namespace {

// The entries of an index (its heading and page fields aside).
const QRegularExpression kIndexKeysEntryStyle(QStringLiteral("^index [12]\\|"));

class BookIndexKeysTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        TOptions& o = Options();
        o.BookNameIndex = 2;
        o.FBMarriedIndex = 2;
        o.BookPlaceIndex2 = 2;
        o.BookOccuIndex2 = 2;
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/control-names.ged")));
    }
    // The entry texts of the XE fields of the DOCX file's body.
    static QStringList IndexMarks(const QString& docx)
    {
        QuaZip zip(docx);
        EXPECT_TRUE(zip.open(QuaZip::mdUnzip));
        EXPECT_TRUE(zip.setCurrentFile(QStringLiteral("word/document.xml")));
        QuaZipFile part(&zip);
        EXPECT_TRUE(part.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(part.readAll());
        QStringList marks;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"instrText") {
                const QString instr = xml.readElementText().trimmed();
                if (instr.startsWith(u"XE "))
                    marks << instr.section(u'"', 1, 1);
            }
        return marks;
    }
};

TEST_F(BookIndexKeysTest, ControlCodesAndMissingSurnamesLeaveNoBrokenIndexLine)
{
    TPerson* karl = AllData->GetPerson(QStringLiteral("@I3@"));
    TPerson* onlycode = AllData->GetPerson(QStringLiteral("@I2@"));
    ASSERT_TRUE(karl && onlycode);
    struct Book {
        const char* name;
        std::function<bool(TDOCXReadWrite*)> make;
        QList<QString> marks;  // the index marks of the DOCX file, sorted
    };
    const QString anna = QStringLiteral("Meyer:Anna (1850 - 1920)"), karl2 = QStringLiteral("Meyer:Karl (1875 - 1940)"),
                  ulmAnna = QStringLiteral("Ulm:Meyer, Anna (1850 - 1920)"),
                  ulmKarl = QStringLiteral("Ulm:Meyer, Karl (1875 - 1940)"),
                  ulmOnly = QStringLiteral("Ulm:Onlycode (1848 - 1910)"),
                  weber = QStringLiteral("Weber:Onlycode (1848 - 1910)");
    const Book books[] = {
        {"ancestor", [&](TDOCXReadWrite* d) { return CreateAncestryBook(120, d, karl); },
         {anna, karl2, ulmAnna, ulmKarl, ulmOnly, weber}},
        {"descendant", [&](TDOCXReadWrite* d) { return CreatePedigreeBook(120, d, onlycode); },
         {QStringLiteral("Bonn:Mary (1900 - 1960)"), anna, karl2, ulmAnna, ulmKarl, ulmOnly, weber}},
        // the family book prints its indexes itself, without marks
        {"family", [&](TDOCXReadWrite* d) { return CreateFamilyBook(120, d); }, {}},
    };
    for (const int form : {1, 2}) {
        Options().BookNameIndex = form;
        for (const Book& b : books) {
            SCOPED_TRACE(std::string(b.name) + " form " + std::to_string(form));
            TDOCXReadWrite book;
            ASSERT_TRUE(b.make(&book));
            const QStringList body = ParaTexts(book.Editor.Paras);
            for (const QString& para : body)
                EXPECT_FALSE(para.trimmed().startsWith(u',') || para.contains(QStringLiteral(". , ")))
                    << para.toStdString();
            const QStringList names = IndexParas(book, QStringLiteral("NameIndex")).filter(kIndexKeysEntryStyle);
            QStringList headings;
            for (const QString& line : names) {
                const QString text = line.section(u'|', 1).section(u'\t', 0, 0).trimmed();
                EXPECT_FALSE(text.isEmpty()) << line.toStdString();
                EXPECT_FALSE(text.startsWith(u'?')) << line.toStdString();
                for (const QChar c : text)
                    EXPECT_GE(c.unicode(), 0x20) << line.toStdString();
                if (line.startsWith(u"index 1|"))
                    headings << text;
            }
            // the visible surname alone, behind a control code or not
            EXPECT_EQ(headings, QStringList{form == 1 ? QStringLiteral("M") : QStringLiteral("Meyer")});
            if (form == 1)
                EXPECT_TRUE(names.contains(QStringLiteral("index 2|Meyer")) ||
                            names.join(u'\n').contains(QStringLiteral("index 2|Meyer\t")))
                    << names.join(u'\n').toStdString();
            for (const char* index : {"PlaceIndex", "OccuIndex"})
                for (const QString& line : IndexParas(book, QString::fromLatin1(index)).filter(kIndexKeysEntryStyle)) {
                    const QString text = line.section(u'|', 1).section(u'\t', 0, 0).trimmed();
                    EXPECT_FALSE(text.isEmpty() || text.startsWith(u'?') || text.startsWith(u','))
                        << index << " " << line.toStdString();
                }
            if (form != 2)
                continue;
            const auto [docx, pdf] = WriteDocxAndPdf(book, QDir(m_dir.path()), QString::fromLatin1(b.name));
            QStringList marks = IndexMarks(docx);
            marks.removeDuplicates();
            marks.sort();
            // a person without a surname and the one of a control code alone
            // are indexed by their places and occupation only
            EXPECT_EQ(marks, QStringList(b.marks.begin(), b.marks.end()));
        }
    }
}

// A note "note<ESC>with<DEL>codes" reads "note with codes" in the personal and
// family sheets as in the books, in the document and in its DOCX file.
TEST_F(BookIndexKeysTest, AControlCodePartsTheWordsOfANoteInEveryOutput)
{
    Options().ListNotes = true;
    TPerson* onlycode = AllData->GetPerson(QStringLiteral("@I2@"));
    TPerson* karl = AllData->GetPerson(QStringLiteral("@I3@"));
    ASSERT_TRUE(onlycode && karl);
    TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    ASSERT_TRUE(family);
    const struct {
        const char* name;
        std::function<bool(TDOCXReadWrite*)> make;
    } outputs[] = {
        {"personal sheet", [&](TDOCXReadWrite* d) { return CreatePersonalSheets(120, d, {onlycode}); }},
        {"family sheet", [&](TDOCXReadWrite* d) { return CreateFamilySheets(120, d, {family}); }},
        {"ancestor book", [&](TDOCXReadWrite* d) { return CreateAncestryBook(120, d, karl); }},
        {"descendant book", [&](TDOCXReadWrite* d) { return CreatePedigreeBook(120, d, onlycode); }},
        {"family book", [&](TDOCXReadWrite* d) { return CreateFamilyBook(120, d); }},
    };
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.name);
        TDOCXReadWrite book;
        ASSERT_TRUE(o.make(&book));
        const QString texts = ParaTexts(book.Editor.Paras).join(u'\n');
        EXPECT_TRUE(texts.contains(QStringLiteral("note with codes"))) << texts.toStdString();
        const QString docx = m_dir.filePath(QStringLiteral("notes.docx"));
        QString error;
        ASSERT_TRUE(WriteBookDocumentFile(book, docx, &error)) << error.toStdString();
        const QString read = ReadDocxBack(docx, {QStringLiteral("--cells")}) + ReadDocxBack(docx, {QStringLiteral("--body")});
        EXPECT_TRUE(read.contains(QStringLiteral("note with codes"))) << read.toStdString();
        EXPECT_FALSE(read.contains(QStringLiteral("notewith")));
    }
}

}  // namespace
}  // namespace wzk::test
