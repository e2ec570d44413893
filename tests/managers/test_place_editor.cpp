// Storing, renaming, joining, adding and removing places, as the place
// manager does it, down to the GEDCOM file written afterwards.

#include "PlaceFixture.h"

#include "managers/PlaceEditor.h"
#include "TestEnv.h"

namespace wzk::test {
namespace {

// Walks one TPlaceEditor through the cycle of the place window: ShowPlace returns the fields of a
// place, SetModified changes some of them, and StorePlace writes them back. The results are then
// looked up in the place entry, in the _LOC record and in the place lines of persons and families.
// Load() has to come first, since the editor works on the shared data in AllData. The editor is a
// member of the fixture, so each test starts with a new one. Answers to questions are laid down by
// message key before the call, and Keys() tells afterwards which messages came up and in which
// order.
class PlaceEditor : public PlaceTest {
protected:
    TPlaceEditor editor;
};

TEST_F(PlaceEditor, ShowingAPlaceFillsTheFields)
{
    Load();
    // This record also has _POST 50667, so with POST 12345 beside it the expected text can only
    // come from POST.
    Loc("@L2@")->SetValueByPath(u"POST", QStringLiteral("12345"));
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Köln"));
    EXPECT_EQ(editor.PlaceState, 1);
    EXPECT_EQ(f.PostalCode.Text, QStringLiteral("12345"));  // POST wins over _POST
    EXPECT_EQ(f.Note.Text, QStringLiteral("Domstadt"));
    f = editor.ShowPlace(QStringLiteral("Koeln"));
    // The record holds N50.9375: 0.9375 * 60 = 56.25 gives 56 minutes, and 0.25 * 60 gives 15
    // seconds.
    EXPECT_EQ(f.Latitude.Degrees.Text, QStringLiteral("50"));
    EXPECT_EQ(f.Latitude.Minutes.Text, QStringLiteral("56"));
    EXPECT_EQ(f.Latitude.Seconds.Text, QStringLiteral("15"));
    EXPECT_EQ(f.Longitude.Decimal.Text, QStringLiteral("6.96"));
    // Filling the fields, even with values worked out from others, must not count as a change.
    EXPECT_FALSE(editor.IsModified(f));
}

TEST_F(PlaceEditor, RenameIntoAnExistingPlaceJoinsBothAndSurvivesAGedcomRoundTrip)
{
    Load();
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Koeln"));
    f.Name.SetModified(QStringLiteral("Köln"));
    // The new name already has an entry, so two questions follow each other: first whether to
    // rename, then whether to join.
    TestUi().answersByKey[QStringLiteral("ChangePlaceQuestion")] = IDYES;
    TestUi().answersByKey[QStringLiteral("JoinDuplicatePlaces")] = IDYES;
    const TStoreResult r = editor.StorePlace(f, true);
    EXPECT_EQ(r.Failed, TStoreResult::None);
    EXPECT_TRUE(r.Renamed);
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("ChangePlaceQuestion"), QStringLiteral("JoinDuplicatePlaces")}));
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Koeln")), nullptr);
    EXPECT_EQ(Ids(QStringLiteral("Köln")), (QStringList{QStringLiteral("@I1@"), QStringLiteral("@I2@")}));
    // The record of the target name survives and takes in the renamed one. The editor has to move
    // to @L2@ as well, or CurrentPlaceRecord would still point at a record that is gone.
    EXPECT_EQ(Loc("@L1@"), nullptr);
    ASSERT_NE(Loc("@L2@"), nullptr);
    EXPECT_EQ(Loc("@L2@")->GetValueByPath(u"NOTE"), QStringLiteral("Domstadt\r\nalte Schreibung"));
    EXPECT_EQ(editor.CurrentPlaceRecord, Loc("@L2@"));

    // Run before and after the file round trip. It fetches persons and records by id on each run,
    // so it holds no pointer from before the data was read back.
    auto check = [&] {
        const QStringList line{QStringLiteral("Köln @L2@ N50.9375 E6.96")};
        EXPECT_EQ(PlaceLines(P("@I1@")->Data), line);
        EXPECT_EQ(PlaceLines(P("@I2@")->Data), line);
        EXPECT_EQ(PlaceLines(P("@I1@")->FindFamily(0)), line);
        EXPECT_EQ(P("@I1@")->Data->GetValueByPath(u"RESI.ADDR.CITY"), QStringLiteral("Köln"));
        EXPECT_EQ(Loc("@L2@")->GetValueByPath(u"_POST"), QStringLiteral("50667"));
        // The unused record and Berlin have no part in the join and must come out of it unchanged.
        EXPECT_EQ(Loc("@L3@")->GetValueByPath(u"NOTE"), QStringLiteral("nie benutzt"));
        EXPECT_EQ(PlaceLines(P("@I3@")->Data), QStringList{QStringLiteral("Berlin")});
    };
    check();
    WriteAndReadBack();
    check();
    EXPECT_EQ(Ids(QStringLiteral("Köln")), (QStringList{QStringLiteral("@I1@"), QStringLiteral("@I2@")}));
}

TEST_F(PlaceEditor, JoinIntoAPlaceWithoutRecordKeepsTheRenamedRecord)
{
    Load();
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Koeln"));
    f.Name.SetModified(QStringLiteral("Berlin"));
    // With this option off the rename goes ahead unasked, so the question about joining is the
    // only key left.
    Options().ChangePlaceQuestion = false;
    TestUi().answersByKey[QStringLiteral("JoinDuplicatePlaces")] = IDYES;
    editor.StorePlace(f, true);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("JoinDuplicatePlaces")});
    // Berlin has an entry but no record, so there is nothing to merge into: @L1@ stays, takes the
    // new name and becomes Berlin's record.
    ASSERT_NE(Loc("@L1@"), nullptr);
    EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"NAME"), QStringLiteral("Berlin"));
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Berlin"))->LocId, QStringLiteral("@L1@"));
    EXPECT_EQ(Ids(QStringLiteral("Berlin")),
              (QStringList{QStringLiteral("@I1@"), QStringLiteral("@I2@"), QStringLiteral("@I3@")}));
    // @I3@ named Berlin before the join and gets the link and coordinates too, although its own
    // fact was not renamed.
    EXPECT_EQ(PlaceLines(P("@I3@")->Data), QStringList{QStringLiteral("Berlin @L1@ N50.9375 E6.96")});
}

TEST_F(PlaceEditor, DecliningTheQuestionsKeepsTheOldNameAndStoresTheRest)
{
    Load();
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Koeln"));
    f.Name.SetModified(QStringLiteral("Köln"));
    f.Region.SetModified(QStringLiteral("NRW"));
    TestUi().answersByKey[QStringLiteral("ChangePlaceQuestion")] = IDYES;
    TestUi().answersByKey[QStringLiteral("JoinDuplicatePlaces")] = IDNO;
    const TStoreResult r = editor.StorePlace(f, true);
    // Refusing the join also calls off the rename. StorePlace puts the old name back into the
    // caller's fields, while the region is still stored.
    EXPECT_TRUE(r.NameReset);
    EXPECT_EQ(f.Name.Text, QStringLiteral("Koeln"));
    EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"_STAE"), QStringLiteral("NRW"));
    EXPECT_EQ(PlaceLines(P("@I1@")->Data), QStringList{QStringLiteral("Koeln")});
}

TEST_F(PlaceEditor, RenameWithoutJoinKeepsRecordAndLinks)
{
    Load();
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Koeln"));
    // Names are compared with their letter case, so this is a real rename to a name without an
    // entry, and no join comes up.
    f.Name.SetModified(QStringLiteral("koeln"));
    TestUi().dontShowAgainAnswer = true;
    TestUi().answersByKey[QStringLiteral("ChangePlaceQuestion")] = IDYES;
    editor.StorePlace(f, true);
    EXPECT_FALSE(Options().ChangePlaceQuestion);  // the box "always show" was cleared
    EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"NAME"), QStringLiteral("koeln"));
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Koeln")), nullptr);
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("koeln"))->LocId, QStringLiteral("@L1@"));
    EXPECT_EQ(PlaceLines(P("@I2@")->FindFamily(0)), QStringList{QStringLiteral("koeln @L1@ N50.9375 E6.96")});
    EXPECT_EQ(P("@I1@")->Data->GetValueByPath(u"RESI.ADDR.CITY"), QStringLiteral("koeln"));
}

TEST_F(PlaceEditor, RefusalsChangeNothing)
{
    ShippedLanguage english(QStringLiteral("English"));
    Load();
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Koeln"));
    // The limits themselves are refused: exactly 90 here and exactly -180 below.
    f.Latitude.Decimal.SetModified(QStringLiteral("90"));
    EXPECT_EQ(editor.StorePlace(f, true).Failed, TStoreResult::Latitude);
    // The same fields go through all three attempts, so the latitude is made valid to leave the
    // longitude as the only fault.
    f.Latitude.Decimal.SetModified(QStringLiteral("45"));
    f.Longitude.Decimal.SetModified(QStringLiteral("-180"));
    EXPECT_EQ(editor.StorePlace(f, true).Failed, TStoreResult::Longitude);
    // The longitude is still -180 here, yet EmptyName is reported: the name is checked before the
    // coordinates, and one refusal gives one message.
    f.Name.SetModified(QString());
    EXPECT_EQ(editor.StorePlace(f, true).Failed, TStoreResult::EmptyName);
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("IncorrectCoord"), QStringLiteral("IncorrectCoord"),
                                           QStringLiteral("PlaceShouldntBeEmpty")}));
    EXPECT_TRUE(TestUi().messages[0].text.contains(QStringLiteral("-90...+90")));
    // The latitude 45 was valid by itself but must not be written, since a refused store writes
    // none of the fields.
    EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"MAP.LATI"), QStringLiteral("N50.9375"));
}

TEST_F(PlaceEditor, CoordinatesStoredAndClearedReachEveryFact)
{
    Load();
    TPlaceFields f = editor.ShowPlace(QStringLiteral("Berlin"));
    f.Latitude.Decimal.SetModified(QStringLiteral("52.520008"));
    f.Longitude.Decimal.SetModified(QStringLiteral("13.404954"));
    editor.StorePlace(f, false);
    // Berlin had no record, so storing coordinates makes one. Its id is generated and has to be
    // read from the entry.
    const QString id = FindPlaceEntry(QStringLiteral("Berlin"))->LocId;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(PlaceLines(P("@I3@")->Data), QStringList{QStringLiteral("Berlin ") + id + QStringLiteral(" N52.520008 E13.404954")});

    f = editor.ShowPlace(QStringLiteral("Koeln"));
    // A locator left behind would bring the coordinates back, because ReadPlaceCoordinates falls
    // back on it when there is no MAP.
    Loc("@L1@")->SetValueByPath(u"_MAIDENHEAD", QStringLiteral("JO30ML"));
    // ShowPlace fills both notations, so degrees, minutes, seconds and the decimal value are
    // emptied on both axes.
    for (TCoordinateFields* axis : {&f.Latitude, &f.Longitude})
        for (TFieldText* field : {&axis->Degrees, &axis->Minutes, &axis->Seconds, &axis->Decimal})
            field->SetModified(QString());
    editor.StorePlace(f, true);
    EXPECT_FALSE(Loc("@L1@")->HasChild(u"MAP"));
    EXPECT_FALSE(Loc("@L1@")->HasChild(u"_MAIDENHEAD"));
    EXPECT_EQ(PlaceLines(P("@I1@")->Data), QStringList{QStringLiteral("Koeln @L1@")});
}

TEST_F(PlaceEditor, ANewPlaceWithOnlyANameGetsNoRecord)
{
    Load();
    const int records = AllData->GetRecordList(QStringLiteral("_LOC"))->Count();
    TPlaceFields f = editor.ShowPlace(QString());
    // PlaceState is 0 for a new place, 1 once a place is shown or stored, and -1 after a deletion.
    EXPECT_EQ(editor.PlaceState, 0);
    f.Name.SetModified(QStringLiteral("Neustadt"));
    const TStoreResult r = editor.StorePlace(f, false);
    EXPECT_TRUE(r.EntryAdded);
    ASSERT_NE(FindPlaceEntry(QStringLiteral("Neustadt")), nullptr);
    // An entry without a record is a valid state, marked by an empty LocId.
    EXPECT_TRUE(FindPlaceEntry(QStringLiteral("Neustadt"))->LocId.isEmpty());
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_LOC"))->Count(), records);
    EXPECT_EQ(editor.PlaceState, 1);
    // With a note it gets one, named.
    f.Note.SetModified(QStringLiteral("neu"));
    // No ShowPlace is needed in between: the first store left the editor on the new entry, so this
    // one extends it.
    editor.StorePlace(f, false);
    TMyData* rec = PlaceRecordOf(FindPlaceEntry(QStringLiteral("Neustadt")));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetValueByPath(u"NAME"), QStringLiteral("Neustadt"));
}

TEST_F(PlaceEditor, AMediumOnANewPlaceThatIsCancelledLeavesNoRecord)
{
    Load();
    const int records = AllData->GetRecordList(QStringLiteral("_LOC"))->Count();
    editor.ShowPlace(QString());
    // A medium needs a record to hang on before the place has a name, so the record is made early
    // and Cancel has to take it out again.
    TMyData* r = editor.EnsurePlaceRecord(QString());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_LOC"))->Count(), records + 1);
    editor.Cancel();
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_LOC"))->Count(), records);
}

TEST_F(PlaceEditor, AMediumOnANewPlaceIsKeptWhenStored)
{
    Load();
    TPlaceFields f = editor.ShowPlace(QString());
    TMyData* r = editor.EnsurePlaceRecord(QString());
    r->NewChild(QStringLiteral("OBJE"))->SetValueByPath(u"FILE", QStringLiteral("x.jpg"));
    // The medium was put straight into the record, past the fields, so the editor is told of the
    // change by this flag.
    editor.MediaTitleModified = true;
    f.Name.SetModified(QStringLiteral("Altdorf"));
    editor.StorePlace(f, false);
    // Compares pointers: the record made early is taken over with its medium, not replaced by a
    // second one.
    EXPECT_EQ(PlaceRecordOf(FindPlaceEntry(QStringLiteral("Altdorf"))), r);
    EXPECT_EQ(r->GetValueByPath(u"NAME"), QStringLiteral("Altdorf"));
}

TEST_F(PlaceEditor, DeletingPlaces)
{
    Load();
    editor.ShowPlace(QStringLiteral("Koeln"));
    EXPECT_FALSE(editor.DeletePlace());  // in use
    EXPECT_NE(FindPlaceEntry(QStringLiteral("Koeln")), nullptr);
    editor.ShowPlace(QStringLiteral("Leer"));
    EXPECT_TRUE(editor.DeletePlace());
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Leer")), nullptr);
    EXPECT_EQ(Loc("@L3@"), nullptr);
    EXPECT_EQ(editor.PlaceState, -1);
}

TEST_F(PlaceEditor, UnusedPlacesAreListedAndDeletedWithTheirRecords)
{
    Load();
    // Showing an unknown name is enough to add an entry for it.
    editor.ShowPlace(QStringLiteral("Neu"));  // entered, nobody uses it
    EXPECT_EQ(TPlaceEditor::UnusedPlaces(), (QStringList{QStringLiteral("Leer"), QStringLiteral("Neu")}));
    // Counts entries, not records: Leer with @L3@ and Neu without a record make 2.
    EXPECT_EQ(TPlaceEditor::DeleteUnusedPlaces(), 2);
    EXPECT_EQ(Loc("@L3@"), nullptr);
    EXPECT_TRUE(TPlaceEditor::UnusedPlaces().isEmpty());
    // Berlin has no record either, but @I3@ uses it, and use alone decides.
    EXPECT_NE(FindPlaceEntry(QStringLiteral("Berlin")), nullptr);
}

}  // namespace
}  // namespace wzk::test
