// The word search on persons: one text against the words by the options,
// the fields a search looks at, linked records, relatives' names, the
// identifier test and replacing a text.

#include "../core/KinshipTestSupport.h"
#include "core/PersonSearch.h"
#include "core/SelectionStart.h"
#include "search/WordSearch.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "core/ReplaceTexts.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace wzk::test {
namespace {

class WordSearch : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        InstallWordSearch();
        TOptions& o = Options();
        o.SearchName = o.SearchOccu = o.SearchDates = o.SearchPlaces = o.SearchSources = o.SearchNotes = true;
        o.SearchParents = o.SearchSiblings = o.SearchSpouses = o.SearchChildren = true;
        o.MinOneTerm = true;
    }
    static void Words(const QStringList& words)
    {
        ClearSearchWords();
        for (const QString& w : words)
            AllData->SearchWords.Add(w);
    }
};

TEST_F(WordSearch, OneTextAgainstTheWords)
{
    struct Row {
        bool wholeWords, wholeField, caseSensitive;
        const char* text;
        bool matches;
    };
    const Row rows[] = {
        {false, false, false, "Bergmann", true},
        {false, false, false, "bergmann", true},
        {false, false, true, "bergmann", false},
        {true, false, false, "Bergmann", false},
        {true, false, false, "Berg-Heim", true},
        {true, false, false, "von Berg", true},
        {true, false, false, "Bergmann von Berg", false},  // the first occurrence decides
        {false, true, false, "Berg", true},
        {false, true, false, "Berg-Heim", false},
        {false, false, false, "", false},
    };
    Words({"Berg"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Options().CompleteWords = r.wholeWords;
        Options().CompleteField = r.wholeField;
        Options().UpperLowerCase = r.caseSensitive;
        EXPECT_EQ(MatchesSearchWords(r.text), r.matches);
    }
}

TEST_F(WordSearch, EveryWordMayBeFoundInAnotherFieldOfThePerson)
{
    TPerson* riro = Make("Riro", 1, "Alt");
    TPerson* sister = Make("Anna", 2, "Berg");
    TPerson* lone = Make("Riro", 1, "Neu");
    Family(Make("Vater", 1, "Alt"), nullptr, {riro, sister});
    Words({"Riro", "Berg"});
    Options().MinOneTerm = false;
    EXPECT_TRUE(PersonMatchesSearch(riro));
    EXPECT_FALSE(PersonMatchesSearch(lone));
    Options().SearchSiblings = false;
    EXPECT_FALSE(PersonMatchesSearchEx(riro, false, false));
    EXPECT_TRUE(PersonMatchesSearchEx(riro, true, false));  // all fields take the siblings in
}

TEST_F(WordSearch, FieldsLinkedRecordsAndThePlaceOfTheHit)
{
    TPerson* p = Make("Hans", 1, "Alt");
    p->SetBirthDate("1901");
    TMyData* source = AllData->NewRecord("SOUR", "@S1@");
    source->SetValueByPath(u"TITL", "Kirchenbuch Bergheim");
    p->AddChildByPath(u"SOUR", "@S1@");
    Words({"1901"});
    EXPECT_TRUE(MatchesSearch(p, false));
    EXPECT_EQ(FindSearchHit(p, false), p->Data->FindChild(u"BIRT")->FindChild(u"DATE"));
    Options().SearchDates = false;
    EXPECT_FALSE(MatchesSearch(p, false));

    Words({"Bergheim"});
    EXPECT_TRUE(MatchesSearch(p, false));
    EXPECT_EQ(FindSearchHit(p, false), p->Data->FindChild(u"SOUR"));
    EXPECT_EQ(FindSearchMatch(source, false, 0), source->FindChild(u"TITL"));
    Options().SearchSources = false;
    EXPECT_FALSE(MatchesSearch(p, false));

    // Notes that name each other end the walk.
    AllData->NewRecord("NOTE", "@N1@")->NewChild(u"NOTE")->SetValueRaw("@N2@");
    AllData->NewRecord("NOTE", "@N2@")->NewChild(u"NOTE")->SetValueRaw("@N1@");
    p->AddChildByPath(u"NOTE", "@N1@");
    Words({"nirgends"});
    EXPECT_FALSE(MatchesSearch(p, true));
}

TEST_F(WordSearch, IdentifierMode)
{
    TPerson* p = Make("Hans", 1, "Alt");
    p->Data->SetValueByPath(u"RIN", "XY:123");
    Options().NoAfterName2 = 1;
    Options().KzOptions = 2;
    Words({"123"});
    EXPECT_TRUE(PersonMatchesSearchEx(p, false, true));
    Words({"XY:123"});
    EXPECT_TRUE(PersonMatchesSearchEx(p, false, true));
    Words({"XY:12"});
    EXPECT_FALSE(PersonMatchesSearchEx(p, false, true));
}

TEST_F(WordSearch, ReplacingCountsChangedValues)
{
    TPerson* p = Make("Hans", 1, "Berg");
    p->Data->SetValueByPath(u"RIN", "Berg");
    p->AddChildByPath(u"OCCU", "Bergmann am Berg");
    DataModified = false;
    EXPECT_EQ(p->ReplaceSearchText("Berg", "Burg"), 2);  // SURN and OCCU
    EXPECT_EQ(p->GetSurname(), "Burg");
    EXPECT_EQ(p->GetValueByPath(u"OCCU"), "Burgmann am Burg");
    EXPECT_EQ(p->GetValueByPath(u"RIN"), "Berg");
    EXPECT_TRUE(DataModified);
    Options().SearchOccu = false;
    p->AddChildByPath(u"OCCU", "Burg");
    EXPECT_EQ(p->ReplaceSearchText("Burg", "Berg"), 1);
}

TEST_F(WordSearch, SearchOverAllPersonsFillsTheSelection)
{
    TestUi().Reset();
    SearchAllPersonsForWords();
    EXPECT_EQ(TestUi().Keys(), QStringList{"NoFamilyAvailable"});

    TPerson* a = Make("Anna", 2, "Berg");
    Make("Bert", 1, "Alt");
    TPerson* c = Make("Carl", 1, "Bergmann");
    TestUi().Reset();
    Words({});
    SearchAllPersons(false, false);
    EXPECT_EQ(TestUi().Keys(), QStringList{"NoSearchWords"});

    TestUi().Reset();
    Words({"Berg"});
    SearchAllPersons(false, false);
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    QList<TPerson*> hits;
    for (TSelectionNode* n = PersonSelection; n; n = n->Next)
        hits << n->Person;
    EXPECT_EQ(hits, (QList<TPerson*>{a, c}));
    EXPECT_EQ(CountPersonSelection(), 2);

    Words({"Nirgendwo"});
    SearchAllPersons(false, false);
    EXPECT_EQ(TestUi().Keys(), QStringList{"NoMatchFound"});
    EXPECT_EQ(CountPersonSelection(), 0);
}

// A surname kept with a decomposed umlaut ("Mu" + U+0308) is found by "Mü"
// in the word search and the phonetic search, and a decomposed word finds a
// composed name; the data stay as they were.
TEST_F(WordSearch, DecomposedUmlautsAreFoundByWordsAndSounds)
{
    const QString decomposed = u"Mu\u0308ller"_s;
    TPerson* a = Make(u"Anna"_s, 2, decomposed);
    TPerson* b = Make(u"Bernd"_s, 1, u"Müller"_s);
    Make(u"Carl"_s, 1, u"Muller"_s);
    struct Row {
        const char16_t* word;
        bool phonetic, wholeField;
    };
    for (const Row& r : {Row{u"Mü", false, false}, Row{u"müller", false, true}, Row{u"Mu\u0308", false, false},
                         Row{u"Müller", true, false}, Row{u"Mu\u0308ller", true, true}}) {
        SCOPED_TRACE(QString::fromUtf16(r.word).toStdString());
        Options().Phonetic = r.phonetic;
        Options().CompleteField = r.wholeField;
        Words({QString::fromUtf16(r.word)});
        SearchAllPersons(false, false);
        QList<TPerson*> hits;
        for (TSelectionNode* n = FirstSelectionNode(); n; n = n->Next)
            hits << n->Person;
        EXPECT_TRUE(hits.contains(a));
        EXPECT_TRUE(hits.contains(b));
        EXPECT_EQ(hits.size(), 2);
    }
    Options().Phonetic = false;
    Options().CompleteField = false;
    EXPECT_EQ(a->GetSurname(), decomposed);
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

// A small family read from a file, searched and replaced, written and read
// again.
class SearchAndReplaceFile : public WordSearch {
protected:
    void Load(const QString& path)
    {
        ClearAllData();
        TestUi().Reset();
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
        RunAfterReadSteps(gimOpen);
        TestUi().Reset();
    }
    static TPerson* Given(const QString& given)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            if (p->GetGivenNames() == given)
                return p;
        return nullptr;
    }
    // The data's lines without the change stamps and the header, which any
    // save renews.
    static QStringList Lines()
    {
        QStringList out;
        QString record;
        bool skip = false;
        for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts)) {
            const int level = line.section(u' ', 0, 0).toInt();
            if (level == 0) {
                record = line.section(u' ', 1, 1);
                skip = line.section(u' ', 2, 2) == u"HEAD" || record == u"HEAD";
            }
            static int chanLevel = -1;
            if (line.section(u' ', 1, 1) == u"CHAN")
                chanLevel = level;
            else if (chanLevel >= 0 && level <= chanLevel)
                chanLevel = -1;
            if (!skip && chanLevel < 0)
                out << line;
        }
        return out;
    }
};

TEST_F(SearchAndReplaceFile, WhichFieldsMatch)
{
    Load(FixtureDir() + QStringLiteral("/gedcom/search-replace.ged"));
    TPerson* hans = Given("Hans");
    TPerson* anna = Given("Anna");
    TPerson* otto = Given("Otto");
    TPerson* karl = Given("Karl");
    ASSERT_TRUE(hans && anna && otto && karl);
    struct Row {
        const char* word;
        bool wholeWords, caseSensitive, phonetic, dates;
        QList<TPerson*> hits;
    };
    const Row rows[] = {
        {"Berg", false, false, false, true, {hans, anna, otto, karl}},  // a part of a word; Anna's partner
        {"Berg", true, false, false, true, {hans, anna, otto}},         // whole words: not Berghausen
        {"berg", false, true, false, true, {}},                         // letter case counts
        {"müller", false, false, false, true, {hans, anna, otto}},      // umlauts without case
        {"MÜLLER", false, true, false, true, {}},
        {"Mueller", false, false, true, true, {hans, anna, otto}},      // sounds alike
        {"Meier", false, false, true, true, {}},
        {"1901", false, false, false, true, {hans}},                    // relatives count by their names only
        {"1901", false, false, false, false, {}},
        {"1925", false, false, false, true, {hans, anna}},              // the partnership's date
        {"Bäcker", false, false, false, true, {otto}},
        {"BECKER", false, false, true, true, {}},                       // the rules keep the umlaut's E apart
    };
    Options().SearchParents = Options().SearchSiblings = Options().SearchChildren = Options().SearchSpouses = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.word) + (r.wholeWords ? " whole" : "") + (r.caseSensitive ? " case" : "") +
                     (r.phonetic ? " phonetic" : "") + (r.dates ? "" : " no dates"));
        Words({QString::fromUtf8(r.word)});
        Options().CompleteWords = r.wholeWords;
        Options().UpperLowerCase = r.caseSensitive;
        Options().Phonetic = r.phonetic;
        Options().SearchDates = r.dates;
        QList<TPerson*> hits;
        for (TPerson* p : {hans, anna, otto, karl})
            if (PersonMatchesSearch(p))
                hits << p;
        EXPECT_EQ(Names(hits), Names(r.hits));
    }
}

// Where the editor opens for a hit: a line of the partnership (its marriage
// date or place) counts like one of the person's own lines, the first in line
// order winning; the partnership's linked note only when nothing else hits.
TEST_F(SearchAndReplaceFile, WhereTheHitLies)
{
    Load(FixtureDir() + QStringLiteral("/gedcom/search-hits.ged"));
    const auto where = [](const TMyData* node) {
        QStringList tags;
        for (const TMyData* n = node; n; n = n->GetParent())
            tags.prepend(n->GetTag());
        return node ? tags.join(u'.') + u' ' + node->GetValue() : QString();
    };
    struct Row {
        const char* word;
        const char* person;
        const char* hit;
    };
    const Row rows[] = {
        {"Linden", "Emil", "FAM.MARR.PLAC Linden"},  // the family comes before the occupation
        {"1925", "Emil", "FAM.MARR.DATE 1925"},      // the marriage date before the family's note
        {"Trauung", "Emil", "FAM.NOTE @N1@"},        // only the family's note holds it
        {"Weber", "Emil", "INDI.OCCU Weber in Linden"},  // the own line before the family's note
        {"Weber", "Frieda", "FAM.NOTE @N1@"},
        {"Kranz", "Frieda", "FAM "},                 // the partner's name: the shared family
        {"Nirgends", "Emil", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.word) + " " + r.person);
        Words({QString::fromUtf8(r.word)});
        TPerson* person = Given(QString::fromUtf8(r.person));
        ASSERT_TRUE(person);
        EXPECT_EQ(where(FindSearchHit(person, false)), QString::fromUtf8(r.hit));
    }
}

// The search words belong to the run: closing the data or opening another
// file keeps them for the next search.
TEST_F(SearchAndReplaceFile, TheWordsStayWhenAnotherFileIsOpened)
{
    Load(FixtureDir() + QStringLiteral("/gedcom/search-hits.ged"));
    Words({"Linden", "Berg"});
    Load(FixtureDir() + QStringLiteral("/gedcom/search-replace.ged"));
    QStringList kept;
    for (int i = 0; i < AllData->SearchWords.Count(); ++i)
        kept << AllData->SearchWords.Get(i);
    EXPECT_EQ(kept, (QStringList{u"Linden"_s, u"Berg"_s}));
    SearchAllPersonsForWords();
    EXPECT_EQ(FirstSelectionNode() ? FirstSelectionNode()->Person : nullptr, Given("Hans"));
    ClearPersonSelection();
}

TEST_F(SearchAndReplaceFile, ReplaceWriteAndReadAgain)
{
    Load(FixtureDir() + QStringLiteral("/gedcom/search-replace.ged"));
    const QStringList before = Lines();
    Options().AllFields = false;
    Options().SearchPlaces = Options().SearchName = Options().SearchOccu = Options().SearchNotes = true;
    Options().CompleteWords = false;
    Words({"Berg"});
    SearchAllPersonsForWords();
    ASSERT_EQ(CountPersonSelection(), 4);
    DataModified = false;
    ShippedLanguage english(u"English"_s);
    const int replaced = ReplaceInFoundPersons(u"Berg"_s, u"Burg"_s);
    EXPECT_TRUE(DataModified);
    ClearPersonSelection();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("replaced.ged"));
    ASSERT_TRUE(WriteGedcomFile(path, true, true));
    Load(path);
    const QStringList after = Lines();
    ASSERT_EQ(after.size(), before.size());
    QStringList changed;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed << before[i] + QStringLiteral(" -> ") + after[i].section(u' ', 2);
    // The names, places, occupation and note with Berg; never the RIN
    // (ZQ:Berg1); a word that only contains it changes too (no whole-word
    // option); the import keeps a residence's place below it.
    EXPECT_EQ(changed, (QStringList{
                           "2 SURN Berg -> Burg",
                           "2 PLAC Bergheim -> Burgheim",
                           "1 OCCU Bergmann -> Burgmann",
                           "1 NOTE Lebte am Berg. -> Lebte am Burg.",
                           "2 SURN Bergmann -> Burgmann",
                           "2 PLAC Berghausen -> Burghausen",
                           "2 PLAC Bergdorf -> Burgdorf",
                       }))
        << "replaced " << replaced;
}

}  // namespace
}  // namespace wzk::test
