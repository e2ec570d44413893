// The place index's own rules (entries, ids, location ids) and the place
// name texts: short forms, abbreviations, tidied comma parts, trimming.

#include "core/PlaceIndex.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Places.h"

#include <gtest/gtest.h>

#include <set>

namespace wzk {
namespace {

class PlaceIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllData = new TAllData();
        InstallPlaceHooks();
        FillLookupLists(true);
    }
    void TearDown() override
    {
        ClearAllData();
        delete AllData;
        AllData = nullptr;
    }
    static QString Entry(const QString& name)
    {
        const TOrteBackList* b = FindPlaceEntry(name);
        if (!b)
            return QStringLiteral("none");
        return b->Ids().join(u' ') + QStringLiteral(" -> ") + b->LocId;
    }
};

TEST_F(PlaceIndex, EntriesIdsAndLocationIds)
{
    AllData->NewRecord("_LOC", "@L1@")->AddChildByPath(u"NAME", "Ulm");
    auto* p = new TPerson(true);
    auto* q = new TPerson(true);
    p->Data->AddChildByPath(u"BIRT.PLAC", "Bonn")->AddChildByPath(u"_LOC", "@L5@");

    AddPlaceReference("Berlin", p);
    AddPlaceReference("Berlin", p);
    AddPlaceReferencePair("berlin", q, nullptr);
    AddPlaceEntry("", p, q, "@L1@");
    EXPECT_EQ(Entry("Berlin"), "@I1@ -> ");
    EXPECT_EQ(Entry("berlin"), "@I2@ -> ");
    EXPECT_EQ(PlaceLookupList.Count(), 2);

    // A new name takes the record of its name whatever link is passed; an
    // existing one the link passed.  Without a record, the person's own
    // "_LOC" of the name.
    AddPlaceLocation("Ulm", "@L9@");
    EXPECT_EQ(Entry("Ulm"), " -> @L1@");
    AddPlaceLocation("Ulm", "@L9@");
    EXPECT_EQ(Entry("Ulm"), " -> @L9@");
    AddPlaceReference("Bonn", p);
    EXPECT_EQ(Entry("Bonn"), "@I1@ -> @L5@");

    // Removing: nothing for an empty id; an entry with a location keeps its
    // ids; one without goes with its last id.
    RemovePlaceReference("Bonn", "@I1@");
    EXPECT_EQ(Entry("Bonn"), "@I1@ -> @L5@");
    RemovePlaceReference("Berlin", "");
    EXPECT_EQ(Entry("Berlin"), "@I1@ -> ");
    RemovePlaceReference("Berlin", "@i1@");
    EXPECT_EQ(Entry("Berlin"), "none");

    // Ids in natural order, letter case ignored.
    TOrteBackList list;
    for (const char* id : {"@I10@", "@I2@", "@i2@", "@I1@"})
        list.AddId(id);
    EXPECT_EQ(list.Ids(), QStringList({"@I1@", "@I2@", "@I10@"}));
    EXPECT_TRUE(list.Contains("@i10@"));
}

// Thousands of ids added and removed one by one, and then in bulk: the
// entry always holds what a plain ordered set would, in natural order.
TEST_F(PlaceIndex, ManyIdsOfOneEntry)
{
    auto idOf = [](int n) { return QString::fromLatin1(n % 3 ? "@I%1@" : "@i%1@").arg(n); };
    std::set<QString, TOrteBackList::IdLess> model;
    TOrteBackList list;
    for (int k = 0; k < 3000; ++k) {
        const QString id = idOf((k * 7919) % 2500);
        EXPECT_EQ(list.AddId(id), model.insert(id).second) << k;
        if (k % 3 == 0) {
            const QString gone = idOf((k * 104729) % 2500).toUpper();
            EXPECT_EQ(list.RemoveId(gone), model.erase(gone) > 0) << k;
        }
    }
    const QStringList expected(model.begin(), model.end());
    EXPECT_EQ(list.Ids(), expected);
    EXPECT_EQ(list.Count(), int(model.size()));
    EXPECT_TRUE(list.Contains(expected.back().toLower()));

    // A bulk fill into entries that hold ids already: the ids held and
    // those added first keep their letter case.
    TOrteBackList* berlin = EnsurePlaceEntry("Berlin");
    berlin->AddId("@I5@");
    const QStringList texts{"@i5@", "@I7@", "@I3001@", "@i3001@", "@X1@"};  // live past the fill
    {
        PlaceIndexBulkScope bulk;
        for (int k = 3000; k > 0; --k)
            berlin->AddId(idOf(k));
        std::vector<TKeyedPlaceId> keyed;
        for (const QString& id : texts)
            keyed.push_back({TPlaceIdKey::Of(id), &id});
        berlin->AddIds(keyed);
        KeepPlaceIdsForBulkFill(std::move(keyed));
    }
    QStringList ids = berlin->Ids();
    ASSERT_EQ(ids.size(), 3002);
    EXPECT_EQ(ids.mid(0, 6), QStringList({"@I1@", "@I2@", "@i3@", "@I4@", "@I5@", "@i6@"}));
    EXPECT_EQ(ids.at(9), "@X1@");  // shorter ids first
    EXPECT_EQ(ids.mid(2999), QStringList({"@I2999@", "@i3000@", "@I3001@"}));
}

// Ids given to several entries in short runs, one by one and in keyed blocks,
// more than fill one block of the fill's own keys: each entry ends with the
// ids, and the letter case of the first of equal ids, that adding them
// outside a fill gives.
TEST_F(PlaceIndex, BulkFillEntersIdsAsAddingOutsideOne)
{
    QStringList ids;  // live past the fill
    for (int k = 0; k < 10000; ++k)
        ids << (k % 7 == 0 ? QStringLiteral("@i%1@") : QStringLiteral("@I%1@")).arg((k * 7919) % 6000 + 1);
    const QStringList names{"Aachen", "Bonn", "Celle"};
    auto fill = [&](const QString& prefix) {
        for (int k = 0; k < ids.size();) {
            TOrteBackList* entry = EnsurePlaceEntry(prefix + names[(k / 7) % 3]);  // runs of 7
            if (k % 500 == 0) {
                std::vector<TKeyedPlaceId> keyed;
                for (int j = k; j < std::min(k + 5, int(ids.size())); ++j)
                    keyed.push_back({TPlaceIdKey::Of(ids[j]), &ids[j]});
                entry->AddIds(keyed);
                KeepPlaceIdsForBulkFill(std::move(keyed));
                k += 5;
            } else {
                entry->AddId(ids[k++]);
            }
        }
    };
    fill("one by one ");
    {
        PlaceIndexBulkScope bulk;
        fill("");
    }
    for (const QString& name : names) {
        const QStringList bulkIds = FindPlaceEntry(name)->Ids();
        EXPECT_GT(bulkIds.size(), 1000) << name.toStdString();
        EXPECT_EQ(bulkIds, FindPlaceEntry("one by one " + name)->Ids()) << name.toStdString();
    }
}

TEST_F(PlaceIndex, ShortPlaceNames)
{
    AllData->NewRecord("_LOC", "@L1@")->AddChildByPath(u"NAME", "Berlin");
    AllData->GetRecord("_LOC", "@L1@")->AddChildByPath(u"ABBR", "B.");
    AddPlaceLocation("Berlin", "@L1@");
    struct Row {
        const char* name;
        const char* shortened;  // abbreviation allowed
        const char* plain;      // abbreviation not allowed
        const char* first;      // first comma part
    };
    const Row rows[] = {
        {"Berlin (Mitte)", "Berlin", "Berlin", "Berlin (Mitte)"},
        {"(Berlin)", "", "", ""},
        {"[Berlin]", "", "", ""},
        {", Berlin", "Berlin", "Berlin", "Berlin"},
        {"Berlin", "B.", "Berlin", "Berlin"},
        {"Köln; NRW", "Köln", "Köln", "Köln; NRW"},
        {"  Ulm / Donau", "Ulm", "Ulm", "Ulm / Donau"},
        {",,Bonn,x", "Bonn", "Bonn", "Bonn"},
        {"", "", "", ""},
    };
    for (const Row& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        EXPECT_EQ(GetShortPlaceName(name), QString::fromUtf8(r.shortened)) << r.name;
        EXPECT_EQ(ShortenPlaceName(name, false), QString::fromUtf8(r.plain)) << r.name;
        EXPECT_EQ(GetFirstPlacePart(name), QString::fromUtf8(r.first)) << r.name;
    }
    EXPECT_EQ(GetShortPlaceNameIf("Berlin (Mitte)", false), "Berlin (Mitte)");
    EXPECT_EQ(GetPlaceAbbreviation("Bonn"), "Bonn");
}

TEST_F(PlaceIndex, TidiedAndTrimmedTexts)
{
    struct Row {
        const char* text;
        const char* cleaned;
    };
    const Row rows[] = {
        {" ,Berlin,, Berlin, Germany,", "Berlin, Germany"},
        {"Berlin, berlin", "Berlin, berlin"},
        {"  Berlin  ", "Berlin"},
        {"A, , , B", "A, B"},
        {",,,", ""},
        {"Ulm,  Bayern ,Deutschland", "Ulm,  Bayern ,Deutschland"},
        {"Ulm, Bayern, Bayern", "Ulm, Bayern"},
        {"Ulm,\tUlm , Bayern", "Ulm , Bayern"},
        {"Ulm, Bayern, Deutschland", "Ulm, Bayern, Deutschland"},
        {"Ulm, Bayern, Ulm", "Ulm, Bayern, Ulm"},
        {"Ulm", "Ulm"},
        {"", ""},
        {"Ulm\t", "Ulm"},
        {"Ulm,", "Ulm"},
        {",Ulm", "Ulm"},
        {"Ulm, ,", "Ulm"},
        {"Ulm, Bayern, Bayern ", "Ulm, Bayern"},
        {"U, V,W,W", "U, V,W"},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        EXPECT_EQ(CleanPlaceParts(text), QString::fromUtf8(r.cleaned)) << r.text;
        // The quick test agrees: clean exactly when nothing changes.
        EXPECT_EQ(IsCleanPlace(text), CleanPlaceParts(text) == text) << r.text;
    }
    EXPECT_EQ(RemoveSeparatedPart("Berlin, , Germany", 1, u','), "Berlin, Germany");
    EXPECT_EQ(RemoveSeparatedPart("Berlin, Berlin, Germany", 0, u','), "Berlin, Germany");

    EXPECT_EQ(TrimTrailingBlanks(" a \t "), " a \t");
    EXPECT_EQ(TrimLeadingBlanks("  \ta "), "\ta ");
    EXPECT_EQ(StripPrefixRepeated("ababx", "ab"), "x");
    EXPECT_EQ(StripPrefixRepeated("abab", ""), "abab");
    EXPECT_EQ(StripSuffixRepeated("xabab", "ab"), "x");
    EXPECT_EQ(TrimLineBreaksAtEnds("\r\n\r\ntext\n\n"), "text");
    EXPECT_EQ(TrimLineBreaksAtEnds("text\n\r"), "text\n\r");
}

}  // namespace
}  // namespace wzk
