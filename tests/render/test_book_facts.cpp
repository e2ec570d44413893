// The running text of a person's and a partnership's facts in books, the
// index entries it files, and the numbered source citations.

#include "../core/PersonFixture.h"
#include "TestEnv.h"
#include "TreeLines.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/ValueTexts.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "render/BookFacts.h"
#include "render/BookIndex.h"
#include "services/Language.h"

namespace wzk::test {
namespace {

// Builds small GEDCOM trees and compares the running text made from them with the wanted text,
// formatting codes included. Person turns lines into a record and Facts runs BuildPersonBookFacts
// on it; tests about index entries or partnerships call the builders directly. The tests also
// check what a run leaves behind: marks on facts, index entries, and a source list whose numbers
// carry over to the next call. The options from SetUp are shared state, which some tests change
// before a run.
class BookFacts : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TOptions& o = Options();
        o.ListSources = true;
        o.BookSourceIndex = true;
        o.BookShortenPlaces = true;
        o.BookPlaceIndex2 = 2;
        o.BookOccuIndex2 = 2;
        o.BookNameIndex = 2;
        o.ListNoteSourceAtEnd = true;
        o.FBItalic = true;
        o.ListNotes = true;  // notes shown: their lines render
    }
    // The given lines follow directly after the SURN line, so a leading level 2 line still belongs
    // to the name: "2 NOTE vom Hof" becomes a note of the name, while "1 OCCU" starts a fact of
    // its own.
    TPerson* Person(const char* lines)
    {
        TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
        // Takes out a NAME left by Make, so that the one built next is the first name.
        p->Data->DeleteByPath(u"NAME");
        BuildTree(p->Data, QStringLiteral("1 NAME Anna /Berg/\n2 GIVN Anna\n2 SURN Berg\n") + QString::fromUtf8(lines));
        return p;
    }
    static QString Facts(TPerson* p, bool withNotes = false, TParaIndexReferences* para = nullptr, TBookSourceList* sources = nullptr)
    {
        return BuildPersonBookFacts(p->Data, para, sources, QString(), p, nullptr, withNotes);
    }
};

TEST_F(BookFacts, PersonFactsFollowTheirRules)
{
    const QString occu = TranslateKey(QStringLiteral("OCCU"));
    struct Case {
        const char* name;
        const char* lines;
        bool withNotes;
        bool occuPrefix;
        QString expected;
    };
    const Case cases[] = {
        {"life dates the book writes itself", "1 BIRT Y", false, false, QString()},
        {"a note of the name, with notes", "2 NOTE vom Hof\n1 BIRT Y", true, false, QStringLiteral("\\I(vom Hof)\\i")},
        {"the same without notes", "2 NOTE vom Hof\n1 BIRT Y", false, false, QString()},
        {"a sort name is never written", "1 NAME Berg /Anna/\n2 TYPE sort", false, false, QString()},
        {"a dated occupation is not written", "1 OCCU Lehrerin\n2 DATE 1880", false, false, QString()},
        {"only the first occupation carries the prefix", "1 OCCU Lehrerin\n1 OCCU Bäuerin", false, true,
         occu + QStringLiteral(": Lehrerin, Bäuerin")},
        {"religion with its place as a remark", "1 RELI rk.\n2 PLAC Mainz", false, false,
         QStringLiteral("rk. \\I(Mainz)\\i")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the option outlives the loop pass; a case without the
        // prefix would otherwise inherit it.
        Options().OccuPrefix = c.occuPrefix;
        TPerson* p = Person(c.lines);
        EXPECT_EQ(Facts(p, c.withNotes), c.expected);
    }
}

TEST_F(BookFacts, FurtherNamesAndUndatedFacts)
{
    TPerson* otto = Make(QStringLiteral("Otto"), 1, QStringLiteral("Kern"));
    // The joined bytes are a temporary that lives until this statement ends, which is enough
    // because Person copies them into a QString.
    TPerson* p = Person("2 NOTE vom Hof\n1 NAME Anni /Berg/\n2 GIVN Anni\n2 SURN Berg\n2 TYPE aka\n"
                        "1 DEAT\n2 AGE STILLBORN\n2 PLAC Mainz\n"
                        "1 NATI Sanitäterin\n"
                        "1 NATI " + otto->GetXrefId().toUtf8() + "\n"
                        "1 NATI @I999@\n"
                        "1 OCCU Lehrerin\n2 DATE 1880\n");
    // Counts from 0: Person writes Anna as name 0, so 1 is the further name Anni.
    TMyData* aka = p->Data->FindChildN(u"NAME", 1);
    ASSERT_NE(aka, nullptr);
    const QString text = Facts(p);
    // The further name in its type's words, surname first, without record number.
    EXPECT_TRUE(text.startsWith(GetTypeDisplayText(aka) + QStringLiteral(": Berg, Anni"))) << text.toStdString();
    const QString stillborn = TranslateKey(QStringLiteral("STILLBORN"));
    EXPECT_TRUE(text.contains(QStringLiteral("Mainz (") + stillborn + u')')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sanitäterin")));
    EXPECT_TRUE(text.contains(QStringLiteral("Otto")));
    EXPECT_FALSE(text.contains(otto->GetXrefId()));
    EXPECT_TRUE(text.contains(QStringLiteral("@I999@")));  // nobody: shown as it stands
    // A dated occupation is left out of the text yet still marked, as the next check demands, so a
    // mark does not show that a fact was printed.
    EXPECT_FALSE(text.contains(QStringLiteral("Lehrerin")));
    // Names and occupations are taken; the other facts are not.
    EXPECT_TRUE(p->Data->FindChild(u"OCCU")->IsMarked());
    EXPECT_TRUE(aka->IsMarked());
    EXPECT_FALSE(p->Data->FindChild(u"NATI")->IsMarked());
    // With notes, the first name gives its note only.
    EXPECT_TRUE(BuildPersonBookFacts(p->Data, nullptr, nullptr, QString(), p, nullptr, true)
                    .contains(QStringLiteral("\\I(vom Hof)\\i")))
        << BuildPersonBookFacts(p->Data, nullptr, nullptr, QString(), p, nullptr, true).toStdString();
}

TEST_F(BookFacts, IndexEntriesGoToTheParagraphOrTheBooksLists)
{
    TPerson* p = Person("1 OCCU Lehrerin\n2 PLAC Mainz\n");
    TParaIndexReferences para;
    BuildPersonBookFacts(p->Data, &para, nullptr, QStringLiteral("(1850-1920)"), p, nullptr, false);
    // A key is heading, colon, person, and then the text passed above: "Mainz:Berg, Anna
    // (1850-1920)". The comparison is ordered, so the place must be filed before the job.
    const QList<TIndexReference> expected{
        {QStringLiteral("places"), QStringLiteral("Mainz:Berg, Anna (1850-1920)")},
        {QStringLiteral("jobs"), QStringLiteral("Lehrerin:Berg, Anna (1850-1920)")},
    };
    EXPECT_EQ(para.IndexReferences(), expected);

    // Without a paragraph, a partnership's facts are filed under each
    // partner's book number, with that partner's own name.
    TPerson* husband = Make(QStringLiteral("Karl"), 1, QStringLiteral("Berg"));
    husband->WorkNumber = 7;
    p->WorkNumber = 8;
    TMyData* fam = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    BuildTree(fam, QStringLiteral("1 HUSB %1\n1 WIFE %2\n1 RESI\n2 PLAC Bonn").arg(husband->GetXrefId(), p->GetXrefId()));
    TBookIndexList places;
    BookPlaceIndexList = &places;
    BuildPersonBookFacts(fam, nullptr, nullptr, QString(), husband, p, false);
    // Cleared before the ASSERT below, which would leave the function at once and keep the global
    // pointer aimed at a destroyed local list.
    BookPlaceIndexList = nullptr;
    ASSERT_EQ(places.Count(), 2);
    // Keys come back sorted, not in the order of the partners: Anna with number 8 precedes Karl
    // with 7, though he is passed first.
    EXPECT_EQ(places.Key(0), QStringLiteral("Bonn:Berg, Anna"));
    EXPECT_EQ(places.References(0).front().Entry, 8);
    EXPECT_EQ(places.Key(1), QStringLiteral("Bonn:Berg, Karl"));
    EXPECT_EQ(places.References(1).front().Entry, 7);
}

TEST_F(BookFacts, PartnershipFactsWritePrivateLinesAndEventsInDateOrder)
{
    TMyData* fam = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    BuildTree(fam, QStringLiteral("1 EVEN\n2 TYPE Verlobung\n2 DATE 1899\n"
                                  "1 ENGA Y\n2 RESN confidential\n"
                                  "1 DIV\n2 DATE 1920\n"
                                  "1 MARR\n2 DATE 1900\n"));
    fam->FindChild(u"MARR")->SetMarked(true);  // the caller wrote the marriage
    const QString text = BuildFamilyBookFacts(fam, nullptr, nullptr, false);
    QString label = GetFactBookLabel(fam->FindChild(u"ENGA"), false);
    if (label.endsWith(u':'))
        label.chop(1);
    EXPECT_TRUE(text.startsWith(label)) << text.toStdString();
    const qsizetype engaged = text.indexOf(QStringLiteral("1899"));
    const qsizetype divorced = text.indexOf(QStringLiteral("1920"));
    // indexOf gives -1 for missing text, so this must hold before the order below means anything:
    // every found position is greater than -1.
    EXPECT_GE(engaged, 0);
    EXPECT_GT(divorced, engaged);
    EXPECT_FALSE(text.contains(QStringLiteral("1900")));
}

TEST_F(BookFacts, SourcesAreNumberedOncePerText)
{
    TMyData* s1 = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    BuildTree(s1, QStringLiteral("1 ABBR KB Steinbach\n1 AUTH Pfarramt"));
    Options().ListShortenSources = true;
    TPerson* p = Person("1 OCCU Lehrerin\n"
                        "2 SOUR @S1@\n3 PAGE 12\n2 SOUR @S9@\n2 SOUR @S1@\n3 PAGE 13\n2 SOUR Brief der Tante\n"
                        "1 RELI rk.\n2 SOUR Brief der tante\n");
    TBookSourceList sources;
    const QString text = Facts(p, false, nullptr, &sources);
    // Numbers follow the order of the text, not of the tree: religion comes first, so its letter
    // is [1]. For the occupation, @S1@ gets [2], @S9@ has no record and gets nothing, the second
    // @S1@ is [2] again because shortening drops the page, and the letter is [1] again although
    // its case differs.
    EXPECT_EQ(text, QStringLiteral("rk.\\P[1]\\p, Lehrerin\\P[2][2][1]\\p"));
    ASSERT_EQ(sources.Count(), 2);
    // The list index is the citation number less 1. The spelling met first stays, here the small t
    // from the religion.
    EXPECT_EQ(sources.Text(0), QStringLiteral("Brief der tante"));
    EXPECT_EQ(sources.Text(1), QStringLiteral("KB Steinbach, Pfarramt"));
    EXPECT_EQ(sources.Object(1), s1);

    // Unshortened, each page is a source of its own.
    Options().ListShortenSources = false;
    TBookSourceList full;
    Facts(p, false, nullptr, &full);
    EXPECT_EQ(full.Count(), 3);
    EXPECT_EQ(full.Text(1), QStringLiteral("KB Steinbach, Pfarramt, 12"));

    // The person's own sources, beside the name: numbered in the same list.
    TPerson* q = Person("1 SOUR Brief der Tante\n1 SOUR @S1@\n2 PAGE 12\n1 OCCU Lehrer\n2 SOUR @S9@\n");
    // Both match entries filed by the run above: the letter is number 1, page 12 of @S1@ is number
    // 2.
    EXPECT_EQ(GetPersonSourceCitations(q, &full), QStringLiteral("\\P[1][2]\\p"));
    EXPECT_EQ(GetPersonSourceCitations(nullptr, &full), QString());

    // Without the numbered index the sources are a remark.
    Options().BookSourceIndex = false;
    EXPECT_TRUE(Facts(p, false, nullptr, &full).contains(QStringLiteral("Brief der Tante")));
}

TEST(BookIndex, GroupLettersAndReferenceOrder)
{
    // A plain letter is raised to a capital, but "ä" comes back as it stands, and a digit or an
    // empty text falls into the group "?".
    EXPECT_EQ(GetIndexGroupLetter(QStringLiteral("mainz")), QStringLiteral("M"));
    EXPECT_EQ(GetIndexGroupLetter(QStringLiteral("äbach")), QStringLiteral("ä"));
    EXPECT_EQ(GetIndexGroupLetter(QStringLiteral("1. Hof")), QStringLiteral("?"));
    // Four UTF-8 bytes make one character held in two QChars; both must come back, since half of
    // the pair is no character.
    EXPECT_EQ(GetIndexGroupLetter(QString::fromUtf8("\xF0\xA0\xAE\xB7town")), QString::fromUtf8("\xF0\xA0\xAE\xB7"));  // outside the BMP
    EXPECT_EQ(GetIndexGroupLetter(QString()), QStringLiteral("?"));
    EXPECT_EQ(BuildIndexEntryText(QStringLiteral("Bonn"), 1, nullptr, QString()), QStringLiteral("B:Bonn"));
    EXPECT_EQ(BuildIndexEntryText(QStringLiteral("Bonn"), 4, nullptr, QString()), QString());

    // a and b differ in the second number only, b and c in the third. The larger first number of d
    // decides over the larger later ones of c. A null id sorts after a real one, and two nulls are
    // equal.
    const TFamId a(5, 0, 0), b(5, 1, 0), c(5, 1, 2), d(6, 0, 0), negative(-1);
    EXPECT_EQ(CompareFamIds(&a, &b), -1);
    EXPECT_EQ(CompareFamIds(&b, &c), -1);
    EXPECT_EQ(CompareFamIds(&d, &c), 1);
    EXPECT_EQ(CompareFamIds(&negative, &a), -1);
    EXPECT_EQ(CompareFamIds(nullptr, &a), 1);
    EXPECT_EQ(CompareFamIds(&a, nullptr), -1);
    EXPECT_EQ(CompareFamIds(nullptr, nullptr), 0);

    TBookIndexList list;
    list.Add(QStringLiteral("Bonn:x"), TFamId(3));
    // Differs from the first key in case only, so the list keeps one key and gives it a second
    // reference. References stay in the order added: 3, then 1.
    list.Add(QStringLiteral("bonn:X"), TFamId(1));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.References(0).size(), 2);
    EXPECT_EQ(list.References(0).back().Entry, 1);
}

}  // namespace
}  // namespace wzk::test
