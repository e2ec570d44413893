// The word search on persons: one text against the words by the options,
// the fields a search looks at, linked records, relatives' names, the
// identifier test and replacing a text.

#include "../core/KinshipTestSupport.h"
#include "core/PersonSearch.h"
#include "search/WordSearch.h"
#include "ScriptedUi.h"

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

}  // namespace
}  // namespace wzk::test
