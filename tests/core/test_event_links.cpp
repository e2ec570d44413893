// The address a place record completes: postal code from POST or _POST,
// state and country, nothing for a place the index does not tie to a record.

#include "PersonFixture.h"
#include "core/AllData.h"
#include "core/EventLinks.h"
#include "core/MyData.h"
#include "core/PlaceIndex.h"

namespace wzk::test {
namespace {

class EventLinks : public PersonTest {};

TEST_F(EventLinks, AddressFromThePlaceRecord)
{
    const struct {
        const char* name;
        const char* lines;  // the _LOC record's lines; null: no record tied to the place
        bool found;
        const char* postcode;
        const char* state;
        const char* country;
    } cases[] = {
        {"all three", "1 POST 04177\n1 _POST 99999\n1 _STAE Sachsen\n1 _CTRY Deutschland", true, "04177", "Sachsen",
         "Deutschland"},
        {"postal code only as _POST", "1 _POST 04177", true, "04177", "", ""},
        {"an empty POST line wins over _POST", "1 POST\n1 _POST 04177", true, "", "", ""},
        {"no record tied to the place", nullptr, false, "", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString place = QStringLiteral("Ort %1").arg(++n);
        EnsurePlaceEntry(place);
        if (c.lines) {
            const QString id = QStringLiteral("@L%1@").arg(n);
            BuildTree(AllData->NewRecord(QStringLiteral("_LOC"), id), QString::fromUtf8(c.lines));
            FindPlaceEntry(place)->LocId = id;
        }
        const TPlaceAddress a = AddressFromPlaceRecord(place);
        EXPECT_EQ(a.Found, c.found);
        EXPECT_EQ(a.Postcode, QString::fromLatin1(c.postcode));
        EXPECT_EQ(a.State, QString::fromLatin1(c.state));
        EXPECT_EQ(a.Country, QString::fromLatin1(c.country));
    }
    EXPECT_FALSE(AddressFromPlaceRecord(QStringLiteral("Nirgendwo")).Found);
    EXPECT_FALSE(AddressFromPlaceRecord(QString()).Found);
}

}  // namespace
}  // namespace wzk::test
