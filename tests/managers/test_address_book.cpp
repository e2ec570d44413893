// The address book's model: rows, sorting and storing a residence fact.

#include "PlaceFixture.h"

#include "managers/AddressBook.h"

namespace wzk::test {
namespace {

const char* kAddressFamily = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Anna /Alt/
1 RESI Bonn
1 RESI
2 ADDR Hauptstr. 1
3 CONT 53111 Bonn
3 CITY Bonn
1 FAMS @F1@
0 @I2@ INDI
1 NAME Bernd /Bau/
1 RESI
2 DATE 1950
2 PLAC Köln
1 RESI
2 DATE ABT 1950
2 PLAC Aachen
0 @F1@ FAM
1 WIFE @I1@
1 RESI
2 PLAC Berlin
2 EMAIL a@example.org
0 TRLR
)";

class AddressBookTest : public PlaceTest {
protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        Load(kAddressFamily);
        ClearDataModified();
    }
    static TMyData* Resi(const char* person, int n) { return P(person)->Data->FindChildN(u"RESI", n); }
};

TEST_F(AddressBookTest, RowsOfPersonsAndPartnerships)
{
    const QList<TAddressRow> rows = CollectAddressRows();
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].Place, QStringLiteral("Bonn"));  // the fact's own value
    EXPECT_EQ(rows[1].Address, QStringLiteral("Hauptstr. 1, 53111 Bonn"));
    EXPECT_EQ(rows[1].Place, QStringLiteral("Bonn"));  // ADDR.CITY
    EXPECT_TRUE(rows[4].Name.startsWith(QStringLiteral("... / ")));
    EXPECT_EQ(AddressPersonToOpen(rows[4].Fact), P("@I1@"));  // no husband: the wife
    // Dates: undated first, then by sort key, equal keys by their texts.
    QList<TAddressRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TAddressRow& a, const TAddressRow& b) { return CompareAddressRows(a, b, 1) < 0; });
    EXPECT_TRUE(sorted[0].Date.isEmpty());
    EXPECT_TRUE(sorted[2].Date.isEmpty());
    EXPECT_EQ(CompareAddressRows(rows[2], rows[3], 1) != 0, true);
    EXPECT_EQ(CompareAddressRows(rows[2], rows[2], 2), 0);
}

TEST_F(AddressBookTest, StoringMovesThePlaceAndTicksTheBox)
{
    // "RESI Bonn": the value becomes the place.  (The reader moves such a
    // value itself; older data in memory may still hold it.)
    Resi("@I1@", 0)->DeleteByPath(u"PLAC");
    Resi("@I1@", 0)->SetValue(QStringLiteral("Bonn"));
    TAddressFields f = ReadAddressFields(Resi("@I1@", 0));
    EXPECT_EQ(f.Place.Text, QStringLiteral("Bonn"));
    EXPECT_TRUE(f.Place.Modified);
    EXPECT_FALSE(f.BoxEnabled);
    StoreAddressFields(Resi("@I1@", 0), f, 0);
    EXPECT_EQ(Resi("@I1@", 0)->GetValueByPath(u"PLAC"), QStringLiteral("Bonn"));
    EXPECT_TRUE(Resi("@I1@", 0)->GetValue().isEmpty());

    // An address without date and place: the box is ticked, the value "Y"...
    ClearDataModified();
    f = ReadAddressFields(Resi("@I1@", 1));
    EXPECT_TRUE(f.BoxVisible && f.BoxEnabled && f.BoxChecked);
    // ...but with an empty place and a city, the city becomes the place.
    StoreAddressFields(Resi("@I1@", 1), f, 2);
    EXPECT_EQ(Resi("@I1@", 1)->GetValueByPath(u"PLAC"), QStringLiteral("Bonn"));
    EXPECT_EQ(Resi("@I1@", 1)->GetValue(), QStringLiteral("Y"));

    // Typing a date clears the box; the stored value is empty.
    f = ReadAddressFields(Resi("@I1@", 1));
    f.Date.SetModified(QStringLiteral("1960"));
    UpdateUnknownBox(f, Resi("@I1@", 1));
    EXPECT_FALSE(f.BoxEnabled || f.BoxChecked);
    EXPECT_TRUE(StoreAddressFields(Resi("@I1@", 1), f, 1));  // sorted by date: sort again
    EXPECT_TRUE(Resi("@I1@", 1)->GetValue().isEmpty());
}

TEST_F(AddressBookTest, LeavingAnUnchangedFactChangesNothing)
{
    P("@I2@")->Data->SetValueByPath(u"CHAN.DATE", QStringLiteral("1 JAN 2000"));
    const QString before = DumpTree(P("@I2@")->Data);
    TAddressFields f = ReadAddressFields(Resi("@I2@", 0));
    EXPECT_FALSE(StoreAddressFields(Resi("@I2@", 0), f, 1));
    EXPECT_EQ(DumpTree(P("@I2@")->Data), before);
    EXPECT_FALSE(DataModified);
}

TEST_F(AddressBookTest, ContactAndNoteFieldsAndAddingAndDeleting)
{
    TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    TMyData* fact = family->FindChild(u"RESI");
    TAddressFields f = ReadAddressFields(fact);
    EXPECT_EQ(f.Email.Text, QStringLiteral("a@example.org"));
    f.Web.SetModified(QStringLiteral("https://example.org"));
    f.Note.SetModified(QStringLiteral("erste Notiz"));
    StoreAddressFields(fact, f, 0);
    EXPECT_EQ(fact->GetValueByPath(u"WWW"), QStringLiteral("https://example.org"));
    EXPECT_EQ(fact->GetValueByPath(u"NOTE"), QStringLiteral("erste Notiz"));
    EXPECT_TRUE(P("@I1@")->Modified);

    TMyData* added = AddAddressFact(P("@I2@"), nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(CollectAddressRows().size(), 6);
    DeleteAddressFact(added);
    DeleteAddressFact(fact);
    EXPECT_EQ(CollectAddressRows().size(), 4);
    WriteAndReadBack();
    EXPECT_EQ(CollectAddressRows().size(), 4);
}

}  // namespace
}  // namespace wzk::test
