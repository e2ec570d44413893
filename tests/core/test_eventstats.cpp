// Counting and collecting the facts of one record.

#include "PersonFixture.h"
#include "base/StringList.h"
#include "dates/DateSortKey.h"
#include "core/EventStats.h"
#include "settings/Optionen.h"

namespace wzk::test {
namespace {

// Runs the functions that count and collect the facts of a record on small trees built from
// level-numbered text lines. Each test fills a fresh BarePerson, passes its data with a
// TStringList or counters, and compares totals and order. The list objects are the fact nodes
// themselves, so Tags can turn a result into a short string of fact values. Counters and lists
// keep what earlier calls put there, so a test that wants a fresh result clears the list first.
class EventStats : public PersonTest {};

// Joins the node values in list order, so an expected order reads like "b e d". The cast is
// unchecked, so each list object must be a TMyData.
QString Tags(const TStringList& list)
{
    QStringList tags;
    for (int i = 0; i < list.Count(); ++i)
        tags << static_cast<const TMyData*>(list.Objects(i))->GetValue();
    return tags.join(u' ');
}

TEST_F(EventStats, ProgramLinesAreNoFacts)
{
    BarePerson p;
    // The DATE sits below CHAN and the PLAC below _UID, so a date or place alone does not turn a
    // line into a fact.
    BuildTree(p.Data, "1 CHAN\n2 DATE 1.1.2000\n1 _UID x\n2 PLAC y\n1 NOTE n");
    int notes = 0, sources = 0, media = 0;
    TStringList list;
    EXPECT_EQ(CountEventsWithDetails(p.Data, notes, sources, media), 0);
    CountEventPlaces(p.Data, &list);
    EXPECT_EQ(CollectEventsOfRecord(p.Data, &list, -1, true), 0);
    EXPECT_EQ(CollectPlaceEvents(p.Data, &list, QString()), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(EventStats, CountsFactsWithDetails)
{
    BarePerson p;
    BuildTree(p.Data,
              "1 RESI\n2 PLAC Ulm\n1 BIRT\n2 SOUR @S1@\n1 DEAT\n2 DATE 1950\n2 NOTE n\n2 SOUR s\n2 OBJE o");
    // Notes starts at 1 to show that the counters are added to: the one NOTE makes 2. RESI has
    // only a place and is not counted, which leaves BIRT and DEAT.
    int notes = 1, sources = 0, media = 0;
    EXPECT_EQ(CountEventsWithDetails(p.Data, notes, sources, media), 2);
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(media, 1);
}

TEST_F(EventStats, PlaceCountsAddUpOverRecords)
{
    BarePerson a, b;
    BuildTree(a.Data, "1 BIRT\n2 PLAC Ulm\n1 RESI Kiel\n1 DEAT\n2 ADDR\n3 CITY Ulm");
    BuildTree(b.Data, "1 BURI\n2 PLAC Ulm");
    TStringList list(true);
    CountEventPlaces(a.Data, &list);
    CountEventPlaces(b.Data, &list);
    CountEventPlaces(b.Data, nullptr);
    // Ulm gets 3 from the PLAC of BIRT, the CITY below DEAT's address and BURI in the second
    // record. Kiel comes from the value of RESI itself.
    ASSERT_EQ(list.ToStringList(), QStringList({QStringLiteral("Kiel"), QStringLiteral("Ulm")}));
    EXPECT_EQ(list.ObjectInt(0), 1);
    EXPECT_EQ(list.ObjectInt(1), 3);
}

TEST_F(EventStats, DatedFactsInDateOrderWithinTheCap)
{
    BarePerson p;
    BuildTree(p.Data,
              "1 EVEN a\n2 DATE 1905\n1 EVEN b\n2 DATE 1901\n1 EVEN c\n2 DATE 1907\n1 EVEN d\n2 DATE 1903\n"
              "1 EVEN e\n2 DATE 1902\n1 EVEN f\n2 DATE 1906\n1 EVEN g\n2 DATE 1904\n1 EVEN h\n2 DATE kein Datum\n"
              "1 EVEN i");
    TStringList list;
    // The result is the number of facts found, not the number listed: 8 is returned while the cap
    // keeps 5. The cap applies after sorting, so descending order keeps 1907 to 1903 instead of
    // 1901 to 1905.
    EXPECT_EQ(CollectEventsOfRecord(p.Data, &list, 5, true), 8);
    EXPECT_EQ(Tags(list), "b e d g a");
    list.Clear();
    EXPECT_EQ(CollectEventsOfRecord(p.Data, &list, 5, false), 8);
    EXPECT_EQ(Tags(list), "c f a g d");
    list.Clear();
    EXPECT_EQ(CollectEventsOfRecord(p.Data, &list, 0, true), 8);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(CollectEventsOfRecord(p.Data, nullptr, -1, true), 0);
}

TEST_F(EventStats, EqualDatesPutTheLaterLineFirst)
{
    BarePerson p;
    BuildTree(p.Data, "1 MARR eins\n2 DATE 1900\n1 DIV\n2 DATE 1890\n1 MARR zwei\n2 DATE 1900");
    TStringList list;
    EXPECT_EQ(CollectEventsWithTag(p.Data, &list, QStringLiteral("MARR"), -1, true), 2);
    EXPECT_EQ(Tags(list), "zwei eins");
}

TEST_F(EventStats, PrivateFactsLeftOutOnlyWhenAsked)
{
    BarePerson p;
    BuildTree(p.Data, "1 BIRT a\n2 DATE 1900\n2 RESN privacy\n1 DEAT b\n2 DATE 1950");
    TStringList list;
    Options().NoPrintPrivacy = false;
    EXPECT_EQ(CollectEventsForPrint(p.Data, &list, -1, true), 2);
    list.Clear();
    Options().NoPrintPrivacy = true;
    EXPECT_EQ(CollectEventsForPrint(p.Data, &list, -1, true), 1);
    EXPECT_EQ(Tags(list), "b");
}

TEST_F(EventStats, PlaceEventsTakeEveryFactOnce)
{
    BarePerson p;
    BuildTree(p.Data, "1 BIRT a\n2 DATE 1900\n2 PLAC Ulm\n1 DEAT b\n2 DATE unlesbar\n2 PLAC Ulm\n1 BURI c\n2 PLAC Bonn");
    TStringList list;
    EXPECT_EQ(CollectPlaceEvents(p.Data, &list, QStringLiteral("Ulm")), 2);
    // The list still holds a and b from the call before, and they are not added again, so only c
    // counts here.
    EXPECT_EQ(CollectPlaceEvents(p.Data, &list, QString()), 1);
    EXPECT_EQ(Tags(list), "b a c");
    // The unreadable date of b gets the default key, while a holds the key of 1900.
    EXPECT_EQ(list[0], QString::fromUtf16(kDefaultDateSortKey));
    EXPECT_EQ(list[1], GetDateSortKey(QStringLiteral("1900")));
}

}  // namespace
}  // namespace wzk::test
