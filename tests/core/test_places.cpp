// Places: the place index and the "_LOC" place records stay in step with
// every "PLAC" value, through the load pass, single changes, the suspended
// mode of reading, and persons leaving the data.

#include "PersonFixture.h"
#include "core/Places.h"

#include <QRegularExpression>

#include <functional>
#include <map>
#include <set>

namespace wzk::test {
namespace {

class Places : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        InstallPlaceHooks();
        PlaceIndexHooks = TPlaceIndexHooks{};
        FillLookupLists(true);
    }
    void TearDown() override
    {
        PersonTest::TearDown();
        PlaceSyncSuspended = false;
    }

    // A person whose lines are built as a reader builds them (no hooks run).
    TPerson* Person(const QString& given, const QString& lines, int sex = 0)
    {
        TPerson* p = Make(given, sex);
        BuildTree(p->Data, lines);
        return p;
    }
    static TMyData* PlaceRecord(const QString& id, const QString& name, const QString& lines = QString())
    {
        TMyData* r = AllData->NewRecord(QStringLiteral("_LOC"), id);
        r->AddChildByPath(u"NAME", name);
        BuildTree(r, lines);
        return r;
    }
    // "name: ids -> location" for every entry of the place index, in order.
    static QStringList Index()
    {
        QStringList out;
        for (int i = 0; i < PlaceLookupList.Count(); ++i) {
            const TOrteBackList* b = PlaceEntryAt(i);
            QString line = PlaceLookupList.Get(i) + u':';
            if (b) {
                for (const QString& id : *b)
                    line += u' ' + id;
                if (!b->LocId.isEmpty())
                    line += QStringLiteral(" -> ") + b->LocId;
            }
            out << line;
        }
        return out;
    }
    static QString Loc(const TMyData* record) { return record->GetXrefId(); }
};

TEST_F(Places, TheLoadPassTiesPlaceLinesToRecordsAndFillsTheLookupLists)
{
    TPerson* anna = Person("Anna", "1 NAME Anna /Meier/\n2 SURN Meier\n"
                                   "1 BIRT\n2 PLAC Berlin\n3 MAP\n4 LATI N52.5\n4 LONG E13.4\n"
                                   "1 DEAT\n2 PLAC Berlin\n3 MAP\n4 LATI N1\n4 LONG E2\n"
                                   "1 CHR\n2 PLAC Potsdam\n3 MAP\n4 LATI N52.4\n"
                                   "1 BURI\n2 PLAC Ulm\n"
                                   "1 RELI rk\n1 OCCU Bäcker\n1 RESI\n2 _MARNM Schulz\n",
                           2);
    TPerson* karl = Person("Karl", "1 BIRT\n2 PLAC Köln\n3 NOTE Dom\n1 OCCU\n", 1);
    TMyData* family = AllData->MakeFamily(karl, anna, true);
    BuildTree(family, "1 MARR\n2 PLAC Hamburg");
    BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F9@")), "1 MARR\n2 PLAC Bremen");
    TMyData* koeln = PlaceRecord("@L1@", "Köln");
    PlaceRecord("@L2@", "Hamburg");
    PlaceRecord("@L3@", "Hamburg");
    PlaceRecord("@L4@", "Unused");
    PlaceSyncSuspended = true;

    FillLookupLists(true);

    EXPECT_FALSE(PlaceSyncSuspended);
    // A line with its own coordinates and no record of its name made one;
    // the second line of the name is tied to it and keeps its coordinates.
    const QString berlin = anna->GetValueByPath(u"BIRT.PLAC._LOC");
    ASSERT_FALSE(berlin.isEmpty());
    const TMyData* berlinRecord = AllData->GetRecord(QStringLiteral("_LOC"), berlin);
    ASSERT_NE(berlinRecord, nullptr);
    EXPECT_EQ(DumpTree(berlinRecord), "1 NAME Berlin\n1 MAP\n2 LATI N52.5\n2 LONG E13.4");
    EXPECT_EQ(anna->GetValueByPath(u"DEAT.PLAC._LOC"), berlin);
    EXPECT_EQ(anna->GetValueByPath(u"DEAT.PLAC.MAP.LATI"), "N1");
    // Only a latitude: the record gets no longitude line.
    const TMyData* potsdam = AllData->GetRecord(QStringLiteral("_LOC"), anna->GetValueByPath(u"CHR.PLAC._LOC"));
    ASSERT_NE(potsdam, nullptr);
    EXPECT_EQ(DumpTree(potsdam), "1 NAME Potsdam\n1 MAP\n2 LATI N52.4");
    // A line without sub-lines stays as it is; a note goes to a record without one.
    EXPECT_FALSE(anna->Data->HasPath(u"BURI.PLAC._LOC"));
    EXPECT_EQ(karl->GetValueByPath(u"BIRT.PLAC._LOC"), Loc(koeln));
    EXPECT_EQ(koeln->GetValueByPath(u"NOTE"), "Dom");

    // Family places credit both partners; a family without partners itself.
    // Two records of one name: the index links the last in id order, the
    // lookup outside the pass finds the first.
    EXPECT_EQ(Index(), QStringList({"Berlin: @I1@ -> " + berlin, "Bremen: @F9@", "Hamburg: @I1@ @I2@ -> @L3@",
                                    "Köln: @I2@ -> @L1@", "Potsdam: @I1@ -> " + Loc(potsdam), "Ulm: @I1@",
                                    "Unused: -> @L4@"}));
    EXPECT_EQ(AllData->FindLocationId("Hamburg"), "@L2@");
    EXPECT_EQ(AllData->FindLocationId("hamburg"), "");
    EXPECT_EQ(AllData->FindLocationId(""), "");

    EXPECT_EQ(ReligionLookupList.ToStringList(), QStringList({"rk"}));
    EXPECT_EQ(OccupationLookupList.ToStringList(), QStringList({"", "Bäcker"}));
    EXPECT_EQ(SurnameLookupList.ToStringList(), QStringList({"Meier", "Schulz"}));

    // A second rebuild changes nothing.
    const QStringList before = Index();
    const QString dump = DumpTree(anna->Data);
    FillLookupLists(true);
    EXPECT_EQ(Index(), before);
    EXPECT_EQ(DumpTree(anna->Data), dump);
}

TEST_F(Places, InsideThePassPlaceNamesMatchRecordsWhateverTheirLetterCase)
{
    PlaceRecord("@L1@", "Berlin");
    TPerson* p = Person("P", "1 BIRT\n2 PLAC BERLIN\n3 NOTE x\n");
    FillLookupLists(true);
    EXPECT_EQ(p->GetValueByPath(u"BIRT.PLAC._LOC"), "@L1@");
    EXPECT_EQ(Index(), QStringList({"Berlin: -> @L1@", "BERLIN: @I1@ -> @L1@"}));
}

TEST_F(Places, ChangedPlaceValuesMoveTheirOwnersBetweenEntries)
{
    TPerson* anna = Person("Anna", "1 BIRT\n2 PLAC A\n1 DEAT\n2 PLAC A\n1 RESI Yes\n2 PLAC R\n", 2);
    TPerson* karl = Person("Karl", "1 BIRT\n2 PLAC A\n", 1);
    PlaceRecord("@L1@", "Linked", "1 MAP\n2 LATI N10\n2 LONG E20");
    TMyData* family = AllData->MakeFamily(karl, anna, true);
    FillLookupLists(true);
    auto line = [](TPerson* p, const char* path) { return p->Data->FindByNumberedPath(QString::fromUtf8(path)); };

    struct Row {
        const char* what;
        std::function<void()> act;
        QStringList index;
    };
    const std::vector<Row> rows = {
        {"one of two lines leaves A", [&] { line(anna, "DEAT.PLAC")->SetValue("B"); },
         {"A: @I1@ @I2@", "B: @I1@", "Linked: -> @L1@", "R: @I1@"}},
        {"the other one too", [&] { line(anna, "BIRT.PLAC")->SetValue("B"); },
         {"A: @I2@", "B: @I1@", "Linked: -> @L1@", "R: @I1@"}},
        {"the last user of A empties its line", [&] { karl->Data->SetValueByPath(u"BIRT.PLAC", ""); },
         {"B: @I1@", "Linked: -> @L1@", "R: @I1@"}},
        {"a name with a record", [&] { line(anna, "BIRT.PLAC")->SetValue("Linked"); },
         {"B: @I1@", "Linked: @I1@ -> @L1@", "R: @I1@"}},
        {"a family's place", [&] { family->SetValueByPath(u"MARR.PLAC", "Wed"); },
         {"B: @I1@", "Linked: @I1@ -> @L1@", "R: @I1@", "Wed: @I1@ @I2@"}},
        {"an entry with a record keeps it when its last user goes",
         [&] { line(anna, "BIRT.PLAC")->SetValue("C"); },
         {"B: @I1@", "C: @I1@", "Linked: -> @L1@", "R: @I1@", "Wed: @I1@ @I2@"}},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(Index(), row.index) << row.what;
    }

    // The line tied to a record got its link and coordinates, and lost both
    // when it was renamed.
    line(anna, "BIRT.PLAC")->SetValue("Linked");
    EXPECT_EQ(DumpTree(line(anna, "BIRT")), "2 PLAC Linked\n3 _LOC @L1@\n3 MAP\n4 LATI N10\n4 LONG E20");
    line(anna, "BIRT.PLAC")->SetValue("D");
    EXPECT_EQ(DumpTree(line(anna, "BIRT")), "2 PLAC D");
    // A residence's own value goes when its place changes.
    line(anna, "RESI.PLAC")->SetValue("R2");
    EXPECT_EQ(line(anna, "RESI")->GetValue(), "");
}

TEST_F(Places, ChangingOnlyTheLetterCaseKeepsTheLinesOwnLinkAndCoordinates)
{
    TPerson* p = Person("P", "1 BIRT\n2 PLAC Berlin\n3 MAP\n4 LATI N52\n4 LONG E13\n");
    PlaceRecord("@L1@", "Mitte", "1 MAP\n2 LATI N1\n2 LONG E1");
    FillLookupLists(true);
    TMyData* birth = p->Data->FindChild(u"BIRT");
    const QString tied = DumpTree(birth).replace(QStringLiteral("Berlin"), QStringLiteral("BERLIN"));
    ASSERT_TRUE(birth->HasPath(u"PLAC._LOC"));

    birth->FindChild(u"PLAC")->SetValue("BERLIN");
    EXPECT_EQ(DumpTree(birth), tied);
    EXPECT_EQ(Index(), QStringList({"Berlin: -> " + birth->GetValueByPath(u"PLAC._LOC"), "BERLIN: @I1@",
                                    "Mitte: -> @L1@"}));
    // Another name still drops them, and a name with a record brings its own.
    birth->FindChild(u"PLAC")->SetValue("Mitte");
    EXPECT_EQ(DumpTree(birth), "2 PLAC Mitte\n3 _LOC @L1@\n3 MAP\n4 LATI N1\n4 LONG E1");
}

TEST_F(Places, WhileSuspendedNothingIsTouchedAndTheRebuildPutsItRight)
{
    PlaceRecord("@L1@", "Linked", "1 MAP\n2 LATI N10");
    FillLookupLists(true);
    PlaceSyncSuspended = true;
    TPerson* p = Make("P");
    p->SetBirthPlace("Linked");
    p->Data->SetValueByPath(u"DEAT.PLAC", "Ulm");
    p->Data->FindChild(u"DEAT")->FindChild(u"PLAC")->SetValue("Ulm2");
    EXPECT_EQ(Index(), QStringList({"Linked: -> @L1@"}));
    EXPECT_FALSE(p->Data->HasPath(u"BIRT.PLAC._LOC"));

    FillLookupLists(true);
    EXPECT_FALSE(PlaceSyncSuspended);
    EXPECT_EQ(Index(), QStringList({"Linked: @I1@ -> @L1@", "Ulm2: @I1@"}));
    // Lines without sub-lines are tied when their value is set, not by the pass.
    EXPECT_FALSE(p->Data->HasPath(u"BIRT.PLAC._LOC"));
    p->SetBirthPlace("Linked");
    EXPECT_EQ(p->GetValueByPath(u"BIRT.PLAC._LOC"), "@L1@");
    p->SetDeathPlace("Linked");
    EXPECT_EQ(DumpTree(p->Data->FindChild(u"DEAT")), "2 PLAC Linked\n3 _LOC @L1@\n3 MAP\n4 LATI N10");
    EXPECT_EQ(Index(), QStringList({"Linked: @I1@ -> @L1@"}));
}

TEST_F(Places, PersonsThatLeaveTheDataLeaveNoIdInTheIndex)
{
    TPerson* anna = Person("Anna", "1 BIRT\n2 PLAC Hamburg\n1 DEAT\n2 PLAC Ulm\n", 2);
    TPerson* karl = Person("Karl", "1 BIRT\n2 PLAC Hamburg\n1 DEAT\n2 PLAC Solo\n", 1);
    TPerson* otto = Person("Otto", "1 BIRT\n2 PLAC Ulm\n", 1);
    TMyData* family = AllData->MakeFamily(karl, anna, true);
    BuildTree(family, "1 MARR\n2 PLAC Wed");
    PlaceRecord("@L1@", "Hamburg");
    FillLookupLists(true);
    ASSERT_EQ(Index(), QStringList({"Hamburg: @I1@ @I2@ -> @L1@", "Solo: @I2@", "Ulm: @I1@ @I3@",
                                    "Wed: @I1@ @I2@"}));

    // Karl leaves the family first (its place stays credited to him), then
    // the data; an entry with a place record loses his id too.
    family->DeleteByPath(u"HUSB");
    karl->Data->DeleteByPath(u"FAMS");
    delete karl;
    EXPECT_EQ(CountListedPersons(PersonListAnchor), 2);
    EXPECT_EQ(Index(), QStringList({"Hamburg: @I1@ -> @L1@", "Ulm: @I1@ @I3@", "Wed: @I1@"}));

    // A new person may get the id again: it is named by no entry.
    auto* newcomer = new TPerson(QStringLiteral("@I2@"));
    InsertPersonSorted(newcomer);
    EXPECT_EQ(Index(), QStringList({"Hamburg: @I1@ -> @L1@", "Ulm: @I1@ @I3@", "Wed: @I1@"}));

    // A replaced person is named by its replacement.
    NotifyPersonRemovedOrReplaced(otto, newcomer);
    EXPECT_EQ(Index(), QStringList({"Hamburg: @I1@ -> @L1@", "Ulm: @I1@ @I2@", "Wed: @I1@"}));
    // Closing the data empties the index.
    ClearAllData();
    EXPECT_EQ(Index(), QStringList());
}

// Many persons leave a large index one after the other while it is
// changed in between: the table of which entries hold an id is filled a
// slice at a time meanwhile, and the index always matches a plain model.
TEST_F(Places, ManyPersonsLeavingALargeIndexLeaveWhatAModelLeaves)
{
    using Ids = std::set<QString, TOrteBackList::IdLess>;
    std::map<QString, Ids> model;
    std::set<QString> located;
    auto add = [&](const QString& name, const QString& id) {
        EnsurePlaceEntry(name)->AddId(id);
        model[name].insert(id);
    };
    auto idOf = [](int n) { return QStringLiteral("@I%1@").arg(n); };
    // One entry larger than a slice, many small ones, entries sorting
    // before the others that go while the table is filled.
    for (int n = 1; n <= 9000; ++n) {
        add(QStringLiteral("Big"), idOf(n));
        add(QStringLiteral("Place%1").arg(n % 60), idOf(n));
        if (n % 2 == 0)
            add(QStringLiteral("Even"), idOf(n).toLower());
    }
    for (int k = 0; k < 40; ++k)
        add(QStringLiteral("Aa%1").arg(k), idOf(20000 + k));
    EnsurePlaceEntry(QStringLiteral("Place7"))->LocId = QStringLiteral("@L1@");
    located.insert(QStringLiteral("Place7"));

    auto leave = [&](const QString& id, const QString& replacement) {
        for (auto it = model.begin(); it != model.end();) {
            Ids& ids = it->second;
            if (ids.erase(id) > 0) {
                if (!replacement.isEmpty())
                    ids.insert(replacement);
                else if (ids.empty() && !located.count(it->first)) {
                    it = model.erase(it);
                    continue;
                }
            }
            ++it;
        }
    };
    auto index = [] {
        std::map<QString, QStringList> out;
        for (int i = 0; i < PlaceLookupList.Count(); ++i)
            out[PlaceLookupList.Get(i)] = PlaceEntryAt(i)->Ids();
        return out;
    };
    auto expected = [&] {
        std::map<QString, QStringList> out;
        for (const auto& [name, ids] : model)
            out[name] = QStringList(ids.begin(), ids.end());
        return out;
    };

    for (int step = 0; step < 60; ++step) {
        const int n = 1 + step * 149;
        auto* person = new TPerson(idOf(n));
        if (step % 3 == 2) {
            auto* newcomer = new TPerson(QStringLiteral("@N%1@").arg(step));
            NotifyPersonRemovedOrReplaced(person, newcomer);
            leave(idOf(n), newcomer->XrefId);
        } else {
            delete person;
            leave(idOf(n), QString());
        }
        // Changes between: ids that sort first and last, a new entry, an
        // entry going before the others.
        add(QStringLiteral("Big"), idOf(step));
        add(QStringLiteral("Big"), QStringLiteral("@Z%1@").arg(step, 6, 10, QChar(u'0')));
        add(QStringLiteral("New%1").arg(step), idOf(n + 1));
        if (step < 40) {
            RemovePlaceReference(QStringLiteral("Aa%1").arg(step), idOf(20000 + step));
            model.erase(QStringLiteral("Aa%1").arg(step));
        }
        ASSERT_EQ(index(), expected()) << step;
    }
    // The ids added meanwhile are found too.
    auto* late = new TPerson(idOf(1));
    delete late;
    leave(idOf(1), QString());
    auto* again = new TPerson(QStringLiteral("@Z000007@"));
    delete again;
    leave(QStringLiteral("@Z000007@"), QString());
    EXPECT_EQ(index(), expected());
}

TEST_F(Places, PlaceLinesAndLinksAreFoundThroughFamilies)
{
    TPerson* anna = Person("Anna", "1 BIRT\n2 PLAC\n1 DEAT\n2 PLAC Ulm\n", 2);
    TPerson* karl = Person("Karl", "1 NOTE @N1@\n1 SOUR @S2@\n2 NOTE @N1@\n", 1);
    TMyData* family = AllData->MakeFamily(karl, anna, true);
    BuildTree(family, "1 MARR\n2 PLAC Wed\n3 _LOC @L7@\n1 FAMS " + family->GetXrefId());  // names itself
    EXPECT_EQ(karl->FindPlaceLocId("Wed"), "@L7@");
    EXPECT_EQ(karl->FindPlaceLocId("Ulm"), "");
    EXPECT_EQ(FindPlaceLocId(karl->Data, "wed"), "");

    // An empty place is no place; a family's place counts for its partners.
    EXPECT_TRUE(HasNoPlace(anna->Data->FindChild(u"BIRT")));
    EXPECT_FALSE(anna->HasNoPlace());
    EXPECT_TRUE(HasNoPlace(karl->Data));
    EXPECT_FALSE(karl->HasNoPlace());
    EXPECT_FALSE(karl->HasPlaceMatchingFilter());
    PlaceIndexHooks.MatchesFilterText = [](const QString& text) { return text.startsWith(u"We"); };
    EXPECT_TRUE(karl->HasPlaceMatchingFilter());
    EXPECT_FALSE(HasPlaceMatchingFilter(anna->Data));

    // Links to deleted ids go with their subtrees, wherever they stand.
    TStringList ids(true, dupIgnore, false);
    ids.Add("@n1@");
    DeleteLinksToIds(karl->Data, ids);
    EXPECT_EQ(karl->Data->FindChild(u"NOTE"), nullptr);
    EXPECT_EQ(DumpTree(karl->Data->FindChild(u"SOUR")), "");
    EXPECT_EQ(karl->Data->FindChild(u"FAMS")->GetValue(), family->GetXrefId());
}

TEST_F(Places, NotesOfPlaceRecordsTakeTheTextsOfTheNoteRecordsTheyName)
{
    TMyData* merged = PlaceRecord("@L1@", "Ulm", "1 NOTE @N1@\n1 NOTE x");
    merged->FindChildN(u"NOTE", 0)->SetValueRaw("@N1@\r\nsecond line");
    merged->FindChildN(u"NOTE", 1)->SetValueRaw("@N2@");
    TMyData* kept = PlaceRecord("@L2@", "Bonn", "1 NOTE @N3@\n1 NOTE @N9@");
    AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))->SetValueRaw("first text");
    AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@"))->SetValueRaw("other");
    AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N3@"))->SetValueRaw("shared");
    Person("P", "1 NOTE @N3@\n");

    AllData->MergeLinkedPlaceNotes();

    EXPECT_EQ(DumpTree(merged), "1 NAME Ulm\n1 NOTE first text|second line\n1 NOTE other");
    EXPECT_EQ(DumpTree(kept), "1 NAME Bonn\n1 NOTE shared\n1 NOTE @N9@");
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N1@"), nullptr);
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N2@"), nullptr);
    EXPECT_NE(AllData->GetRecord("NOTE", "@N3@"), nullptr);  // a person still names it
}

TEST_F(Places, ReplacingInPlaceRecordsAndNamesMarksTheChangesAndMergesEqualNames)
{
    TMyData* ulm = PlaceRecord("@L1@", "Ulm an der Donau");
    TMyData* bonn = PlaceRecord("@L2@", "Bonn");
    Person("P", "1 BIRT\n2 PLAC Ulm a.d. Donau\n1 DEAT\n2 PLAC Ulm an der Donau\n");
    Person("Q", "1 BIRT\n2 PLAC Ulm a.d. Donau\n");
    FillLookupLists(true);
    DataModified = false;

    const int count = ReplaceInPlaceRecords([](TMyData* record) {
        TMyData* name = record->FindChild(u"NAME");
        if (!name->GetValue().contains(u"an der"))
            return 0;
        name->SetValue(QString(name->GetValue()).replace(QStringLiteral("an der"), QStringLiteral("a.d.")));
        return 1;
    });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(DumpTree(ulm), "1 NAME Ulm a.d. Donau\n1 CHAN\n2 DATE 15 JAN 2026\n3 TIME 10:30:00");
    EXPECT_EQ(DumpTree(bonn), "1 NAME Bonn");

    ReplaceInPlaceNames("an der", "a.d.");
    EXPECT_EQ(Index(), QStringList({"Bonn: -> @L2@", "Ulm a.d. Donau: @I1@ @I2@ -> @L1@"}));
}

TEST_F(Places, MergingDuplicatePlacesKeepsTheFirstOfEachExactName)
{
    PlaceRecord("@L1@", "Berlin", "1 NOTE one");
    PlaceRecord("@L2@", "Berlin", "1 NOTE two");
    PlaceRecord("@L3@", "berlin");
    Person("P", "1 BIRT\n2 PLAC Berlin\n3 _LOC @L2@\n");
    PlaceIndexHooks.MergeRecords = [](TMyData* target, TMyData* source) {
        target->AddChildByPath(u"NOTE", source->GetValueByPath(u"NOTE"));
        return true;
    };
    static QStringList applied;
    applied.clear();
    PlaceIndexHooks.ApplyPlaceDetails = [](const QString& name, TMyData* record) {
        applied << name + u' ' + record->GetXrefId();
    };

    MergeDuplicatePlaces();

    EXPECT_EQ(DumpTree(AllData->GetRecord("_LOC", "@L1@")), "1 NAME Berlin\n1 NOTE one\n1 NOTE two");
    EXPECT_EQ(AllData->GetRecord("_LOC", "@L2@"), nullptr);
    EXPECT_NE(AllData->GetRecord("_LOC", "@L3@"), nullptr);
    EXPECT_EQ(Index(), QStringList({"berlin: -> @L3@", "Berlin: @I1@ -> @L1@"}));
    EXPECT_EQ(applied, QStringList({"berlin @L3@", "Berlin @L1@"}));
}

// The pass walks the records in pieces on several threads; however small
// the pieces, the index, the lookup lists, the tied lines and the records
// made are those of one piece per list walked in order.
// Persons and families as a big file has them, for the load pass in its
// forms: place lines shared and single, in two spellings, with sub-lines of
// their own when ownLines is set; families with and without partners.
class PlacePass : public Places {
protected:
    void Build(bool ownLines)
    {
        ClearAllData();
        for (int k = 1; k <= 40; k += 3)
            PlaceRecord(QStringLiteral("@L%1@").arg(k), QStringLiteral("Ort %1").arg(k * 7 % 90));
        std::vector<TPerson*> persons;
        for (int k = 0; k < 700; ++k) {
            QString lines = QStringLiteral("1 NAME P%1 /Sur%2/\n2 SURN Sur%2\n1 OCCU Beruf %3\n1 RELI r%4\n")
                                .arg(k)
                                .arg(k % 37)
                                .arg(k % 23)
                                .arg(k % 5);
            lines += QStringLiteral("1 BIRT\n2 PLAC Ort %1\n").arg(k * 13 % 97);
            if (ownLines && k % 11 == 0)
                lines += QStringLiteral("3 MAP\n4 LATI N%1\n4 LONG E%2\n").arg(k % 60).arg(k % 30);
            lines += QStringLiteral("1 DEAT\n2 PLAC %1\n").arg(k % 4 ? QStringLiteral("ort %1").arg(k * 5 % 97)
                                                                        : QStringLiteral("Ort %1").arg(k % 97));
            if (ownLines && k % 17 == 0)
                lines += QStringLiteral("3 _LOC @L%1@\n").arg(k % 40 + 1);
            if (ownLines && k % 29 == 0)
                lines += QStringLiteral("3 NOTE Anm %1\n").arg(k);
            if (k % 9 == 0)
                lines += QStringLiteral("1 RESI\n2 _MARNM Name%1\n2 PLAC Ort %2\n").arg(k % 13).arg(k % 7);
            persons.push_back(Person(QStringLiteral("P%1").arg(k), lines, k % 2 + 1));
        }
        for (int k = 0; k + 1 < int(persons.size()); k += 4) {
            TMyData* family = AllData->MakeFamily(persons[size_t(k)], persons[size_t(k + 1)], true);
            QString lines = QStringLiteral("1 MARR\n2 PLAC Ort %1\n").arg(k * 3 % 97);
            if (ownLines && k % 12 == 0)
                lines += QStringLiteral("3 MAP\n4 LATI N%1\n4 LONG E%2\n").arg(k % 50).arg(k % 20);
            if (ownLines && k % 20 == 0)
                lines += QStringLiteral("3 _LOC @L%1@\n").arg(k % 40 / 3 * 3 + 1);
            if (k % 8 == 0)
                lines += QStringLiteral("1 DIV\n2 PLAC %1\n2 NOTE x\n").arg(k % 16 ? QStringLiteral("ort 5")
                                                                                   : QString());
            if (k % 24 == 0)
                lines += QStringLiteral("1 EVEN\n2 TYPE Umzug\n2 PLAC Ort %1\n3 NOTE Anm F%1\n").arg(k % 90);
            BuildTree(family, lines);
        }
        // Siblings of unknown parents: the family's places count as its own.
        for (int f = 0; f < 30; ++f)
            BuildTree(AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F%1@").arg(1000 + f)),
                      QStringLiteral("1 MARR\n2 PLAC Ort %1\n1 CHIL @I%2@").arg(f * 7 % 97).arg(f + 1));
        PlaceSyncSuspended = true;
    }
    // The index, the lookup lists and the records the pass may change.
    static QStringList State()
    {
        QStringList out = Index();
        out << ReligionLookupList.ToStringList() << OccupationLookupList.ToStringList()
            << SurnameLookupList.ToStringList();
        for (const char* type : {"INDI", "FAM", "_LOC"})
            if (const TRecordList* list = AllData->GetRecordList(QString::fromLatin1(type)))
                for (int i = 0; i < list->Count(); ++i)
                    // Without the random "_UID" each new person gets.
                    out << list->IdAt(i) + u'\n' +
                               DumpTree(list->RecordAt(i)).remove(QRegularExpression("1 _UID \\w+\n"));
        return out;
    }
    static void ExpectSame(const QStringList& got, const QStringList& expected)
    {
        ASSERT_EQ(got.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(got[i], expected[i]) << i;
    }
};

TEST_F(PlacePass, ThePassInSmallPiecesGivesWhatOnePieceGives)
{
    struct Case {
        const char* name;
        bool ownLines;  // place lines with coordinates, notes and "_LOC" of their own
    };
    const Case cases[] = {{"plain place lines", false}, {"lines tied to records", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.ownLines);
        const int former = SetPlacePassChunkMinimum(1 << 30);
        FillLookupLists(true);
        const QStringList whole = State();
        Build(c.ownLines);
        SetPlacePassChunkMinimum(7);
        FillLookupLists(true);
        SetPlacePassChunkMinimum(former);
        EXPECT_GT(PlaceLookupList.Count(), 90);
        ExpectSame(State(), whole);
    }
}

// The pass takes the lines a reader noted of persons and families instead of
// walking the records, and comes to what the walk comes to.  A record entered
// at another place than its own in the list is walked.
TEST_F(PlacePass, NotedPersonsAndFamiliesGiveWhatTheWalkGives)
{
    struct Case {
        const char* name;
        bool ownLines;
        bool notePersons;
        bool noteFamilies;
        std::size_t familyShift;  // the families entered this many places further on
    };
    const Case cases[] = {
        {"plain place lines", false, true, true, 0},
        {"lines tied to records", true, true, true, 0},
        {"families noted, persons walked", true, false, true, 0},
        {"families at other places than in the list", true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int former = SetPlacePassChunkMinimum(7);
        // A line added to a family after its notes were made: only a walk sees it.
        const auto addLate = [] { BuildTree(AllData->GetRecordList(QStringLiteral("FAM"))->RecordAt(3), "1 RESI\n2 PLAC Spät"); };
        Build(c.ownLines);
        addLate();
        FillLookupLists(true);
        const QStringList walked = State();
        Build(c.ownLines);
        FillLookupLists(true);
        addLate();
        const QStringList walkedBeforeLate = State();

        Build(c.ownLines);
        auto notes = std::make_unique<TPlacePassNotes>();
        TPlacePassNotes::Writer& writer = notes->NewWriter();
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"));
        ASSERT_NE(persons, nullptr);
        ASSERT_NE(families, nullptr);
        // The persons in another order than the list's, as a file has them.
        for (int i = 0; c.notePersons && i < persons->Count(); ++i) {
            TPerson* p = persons->PersonAt(persons->Count() - 1 - i);
            p->Index = i;
            notes->Enter(std::size_t(i), p->Data, writer.Note(p->Data));
        }
        for (int i = 0; c.noteFamilies && i < families->Count(); ++i) {
            const TMyData* family = families->RecordAt(i);
            notes->EnterFamily(std::size_t(i) + c.familyShift, family, writer.Note(family));
        }
        addLate();
        KeepPlacePassNotes(std::move(notes));
        UsePlacePassNotes(true);
        FillLookupLists(true);
        UsePlacePassNotes(false);
        SetPlacePassChunkMinimum(former);

        const bool familiesWalked = !c.noteFamilies || c.familyShift != 0;
        EXPECT_EQ(FindPlaceEntry(QStringLiteral("Spät")) != nullptr, familiesWalked);
        ExpectSame(State(), familiesWalked ? walked : walkedBeforeLate);
    }
}

}  // namespace
}  // namespace wzk::test
