// Place records: their details written into the facts, the only-name test,
// joining two records and the older coordinate forms.

#include "PlaceFixture.h"

namespace wzk::test {
namespace {

// Tests the functions below the editor, which work on place records directly and ask no questions.
// A record is found by its id, changed by path, and then applied to the facts, merged or read.
// ApplyPlaceDetails picks the facts by the exact place name, not by their link, so the tests
// compare place lines of persons and families, including some that must stay as they are.
class PlaceRecords : public PlaceTest {};

TEST_F(PlaceRecords, DetailsReachEveryFactOfThePlace)
{
    Load();
    ApplyPlaceDetails(QStringLiteral("Koeln"), Loc("@L1@"));
    EXPECT_EQ(PlaceLines(P("@I1@")->Data), QStringList{QStringLiteral("Koeln @L1@ N50.9375 E6.96")});
    EXPECT_EQ(PlaceLines(P("@I2@")->FindFamily(0)), QStringList{QStringLiteral("Koeln @L1@ N50.9375 E6.96")});
    // Another place stays bare, without link or coordinates.
    EXPECT_EQ(PlaceLines(P("@I3@")->Data), QStringList{QStringLiteral("Berlin")});
    EXPECT_EQ(Ids(QStringLiteral("Koeln")), (QStringList{QStringLiteral("@I1@"), QStringLiteral("@I2@")}));
}

TEST_F(PlaceRecords, ApplyingDetailsFollowsTheRecord)
{
    Load();
    TMyData* koeln = Loc("@L1@");
    ApplyPlaceDetails(QStringLiteral("Koeln"), koeln);
    // Only a latitude left: every fact loses its longitude.
    koeln->DeleteByPath(u"MAP.LONG");
    // Applying again must also take away: the E6.96 written by the first run would otherwise stay
    // in the facts.
    ApplyPlaceDetails(QStringLiteral("Koeln"), koeln);
    EXPECT_EQ(PlaceLines(P("@I1@")->Data), QStringList{QStringLiteral("Koeln @L1@ N50.9375")});
    EXPECT_EQ(PlaceLines(P("@I1@")->FindFamily(0)), QStringList{QStringLiteral("Koeln @L1@ N50.9375")});
    // A name differing in letter case is another place.
    P("@I3@")->Data->FindDescendantWithValue(u"PLAC", u"Berlin")->SetValue(QStringLiteral("koeln"));
    // Without a record the link and the coordinates are removed and only the name is left.
    ApplyPlaceDetails(QStringLiteral("Koeln"), nullptr);
    EXPECT_EQ(PlaceLines(P("@I1@")->Data), QStringList{QStringLiteral("Koeln")});
    EXPECT_EQ(PlaceLines(P("@I3@")->Data), QStringList{QStringLiteral("koeln")});
}

TEST_F(PlaceRecords, OnlyNameTest)
{
    Load();
    TMyData* r = NewPlaceRecordWithId();
    r->SetValueByPath(u"NAME", QStringLiteral("X"));
    // An empty note is no content, so the record still counts as having only a name.
    r->NewChild(QStringLiteral("NOTE"));
    EXPECT_TRUE(PlaceRecordHasOnlyName(r));
    // A medium counts as content even while its file name is empty.
    r->NewChild(QStringLiteral("OBJE"))->NewChild(QStringLiteral("FILE"));
    EXPECT_FALSE(PlaceRecordHasOnlyName(r));
    EXPECT_FALSE(PlaceRecordHasOnlyName(Loc("@L3@")));
}

TEST_F(PlaceRecords, MergingJoinsNotesAndFillsGaps)
{
    Load();
    TMyData* target = Loc("@L2@");
    TMyData* source = Loc("@L1@");
    // The target already has 50667, so this value must lose; _CTRY is missing there and gets
    // filled.
    source->SetValueByPath(u"_POST", QStringLiteral("99999"));
    source->SetValueByPath(u"_CTRY", QStringLiteral("Deutschland"));
    source->NewChild(QStringLiteral("OBJE"))->SetValueByPath(u"FILE", QStringLiteral("b.jpg"));
    target->NewChild(QStringLiteral("OBJE"))->SetValueByPath(u"FILE", QStringLiteral("a.jpg"));
    MergePlaceRecords(target, source);
    EXPECT_EQ(target->GetValueByPath(u"NOTE"), QStringLiteral("Domstadt\r\nalte Schreibung"));
    EXPECT_EQ(target->GetValueByPath(u"_POST"), QStringLiteral("50667"));
    EXPECT_EQ(target->GetValueByPath(u"_CTRY"), QStringLiteral("Deutschland"));
    EXPECT_EQ(target->GetValueByPath(u"MAP.LATI"), QStringLiteral("N50.9375"));
    // The target's own medium keeps the first position, and the source's is added behind it.
    EXPECT_EQ(target->FindChildN(u"OBJE", 0)->GetValueByPath(u"FILE"), QStringLiteral("a.jpg"));
    EXPECT_EQ(target->FindChildN(u"OBJE", 1)->GetValueByPath(u"FILE"), QStringLiteral("b.jpg"));
    // The coordinates are moved, not copied, so the source record is not intact after a merge.
    EXPECT_FALSE(source->HasChild(u"MAP"));
    // Equal notes stay; a note into an empty one is the note.
    TMyData* a = NewPlaceRecordWithId();
    TMyData* b = NewPlaceRecordWithId();
    b->SetValueByPath(u"NOTE", QStringLiteral("A"));
    MergePlaceRecords(a, b);
    EXPECT_EQ(a->GetValueByPath(u"NOTE"), QStringLiteral("A"));
    // A second merge must not double the note to two lines of A.
    MergePlaceRecords(a, b);
    EXPECT_EQ(a->GetValueByPath(u"NOTE"), QStringLiteral("A"));
}

TEST_F(PlaceRecords, OlderCoordinateForms)
{
    Load();
    // Plain numbers are read as latitude, then longitude, and an unknown type gives no
    // coordinates. The locator JO30ML covers N50.458333 to N50.5 and E7.0 to E7.083333; the
    // expected point lies inside.
    struct Case {
        const char *map, *type, *maidenhead, *lat, *lon;
    } cases[] = {
        {"51.5 7.25", "degree", "", "N51.5", "E7.25"},
        {"51.5 7.25", "GRID", "", "", ""},
        {"JO30ML", "Maidenhead", "", "N50.481337", "E7.046007"},
        {"", "", "JO30ML", "N50.481337", "E7.046007"},
    };
    for (const Case& k : cases) {
        TMyData* r = NewPlaceRecordWithId();
        // An empty string leaves the tag out, so the last case has to be read from _MAIDENHEAD
        // alone.
        if (*k.map) {
            r->SetValueByPath(u"MAP", QString::fromUtf8(k.map));
            r->SetValueByPath(u"MAP.TYPE", QString::fromUtf8(k.type));
        }
        if (*k.maidenhead)
            r->SetValueByPath(u"_MAIDENHEAD", QString::fromUtf8(k.maidenhead));
        const TRecordCoordinates c = ReadPlaceCoordinates(r);
        EXPECT_EQ(c.Latitude, QString::fromUtf8(k.lat)) << k.map << k.maidenhead;
        EXPECT_EQ(c.Longitude, QString::fromUtf8(k.lon)) << k.map << k.maidenhead;
        // None of the cases has a MAP.LATI, so the flag must stay false even where a latitude was
        // found.
        EXPECT_FALSE(c.LatitudeFromMap);
    }
}

}  // namespace
}  // namespace wzk::test
