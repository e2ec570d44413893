// The replace step after a search: the persons of the selection, place
// records and the names of the place index.

#include "../core/KinshipTestSupport.h"
#include "core/PlaceIndex.h"
#include "core/ReplaceTexts.h"
#include "search/WordSearch.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

using namespace Qt::StringLiterals;

namespace wzk::test {
namespace {

class ReplaceFound : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        InstallWordSearch();
        TOptions& o = Options();
        o.SearchName = o.SearchOccu = o.SearchDates = o.SearchPlaces = o.SearchSources = o.SearchNotes = true;
        ClearPersonSelection();
        TestUi().Reset();
    }
    void TearDown() override
    {
        ClearPersonSelection();
        FillLookupLists(true);
        FamilyTest::TearDown();
    }
};

TEST_F(ReplaceFound, EmptySelectionWithoutPlacesChangesNothing)
{
    ShippedLanguage english(u"English"_s);
    Options().SearchPlaces = Options().AllFields = false;
    Make("Hans", 1, "Berg");
    EXPECT_EQ(ReplaceInFoundPersons(u"Berg"_s, u"Burg"_s), 0);
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_EQ(TestUi().messages.front().text, u"0 values were replaced."_s);
    EXPECT_FALSE(PlaceSyncSuspended);
}

TEST_F(ReplaceFound, SelectedPersonsPlaceRecordsAndPlaceNames)
{
    ShippedLanguage english(u"English"_s);
    TPerson* hans = Make("Hans", 1, "Berg");
    hans->AddChildByPath(u"OCCU", "Bergmann am Berg");
    TPerson* other = Make("Otto", 1, "Berg");
    TMyData* loc = AllData->CreateRecord("_LOC");
    loc->AddChildByPath(u"NAME", "Bergheim");
    AddPlaceEntry(u"Bergdorf"_s, nullptr, nullptr, QString());
    AddPlaceEntry(u"Burgdorf"_s, nullptr, nullptr, QString());

    PersonSelection = AddToPersonSelection(PersonSelection, hans, false);
    AddToPersonSelection(PersonSelection, nullptr, true);  // a node without a person is skipped
    DataModified = false;
    EXPECT_EQ(ReplaceInFoundPersons(u"Berg"_s, u"Burg"_s), 3);  // SURN, OCCU, the place record
    EXPECT_EQ(hans->GetSurname(), u"Burg"_s);
    EXPECT_EQ(hans->GetValueByPath(u"OCCU"), u"Burgmann am Burg"_s);
    EXPECT_EQ(other->GetSurname(), u"Berg"_s);  // not found by the search
    EXPECT_EQ(loc->GetValueByPath(u"NAME"), u"Burgheim"_s);
    // The index names changed too; two names that became one share an entry.
    EXPECT_EQ(IndexOfPlaceEntry(u"Bergdorf"_s), -1);
    EXPECT_GE(IndexOfPlaceEntry(u"Burgdorf"_s), 0);
    EXPECT_TRUE(DataModified);
    EXPECT_FALSE(PlaceSyncSuspended);
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_EQ(TestUi().messages.front().text, u"3 values were replaced."_s);

    // Place names alone: they change, the count does not.
    ClearPersonSelection();
    AddPlaceEntry(u"Bergen"_s, nullptr, nullptr, QString());
    EXPECT_EQ(ReplaceInFoundPersons(u"Bergen"_s, u"Bergen an der See"_s), 0);
    EXPECT_GE(IndexOfPlaceEntry(u"Bergen an der See"_s), 0);
}

}  // namespace
}  // namespace wzk::test
