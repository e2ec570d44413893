// The record store: ids, lookups, duplicates, orders and freeing.

#include "CoreFixture.h"

#include "ScriptedUi.h"

#include "base/TextCompare.h"

#include "services/Language.h"
#include "services/UiService.h"

#include <QCollator>

#include <algorithm>

namespace wzk::test {
namespace {

// Checks the record store through its public calls: records and persons go in under a type and an
// id, are found again, renumbered, taken over by another store, sorted and freed. Most tests use
// the shared AllData; those that need several stores make local ones. Each type has one list, read
// by position for its order and by id for lookups, so many tests check both after every change.
// Long generated lists are compared with a plain model, such as a stable sort or an upward probe.
// Hooks and the scripted interface show what leaves the store and what progress is reported.
class RecordStore : public CoreTest {
protected:
    // Reads the ids by position, so the result shows the current order of the list. A type without
    // a list gives the same empty result as a list without entries.
    QStringList Ids(const QString& type)
    {
        QStringList ids;
        TRecordList* list = AllData->GetRecordList(type);
        for (int i = 0; list && i < list->Count(); ++i)
            ids << list->IdAt(i);
        return ids;
    }
};

TEST_F(RecordStore, NewStoreIsEmpty)
{
    EXPECT_EQ(AllData->RecordTypeCount(), 0);
    EXPECT_EQ(AllData->GetRecord("HEAD", "HEAD"), nullptr);
    EXPECT_EQ(AllData->PersonCount(), 0);
}

TEST_F(RecordStore, LookupIgnoresCaseBlanksAndFamilyLinkTypes)
{
    // The link type FAMS is mapped before the record is made: the tag reads FAM, and lookups
    // through FAMC and FAM reach the same record.
    TMyData* family = AllData->NewRecord("FAMS", "@F1@");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetTag(), "FAM");
    EXPECT_EQ(family->GetXrefId(), "@F1@");
    EXPECT_EQ(family->ValueKind, vkText);
    EXPECT_TRUE(family->Registered);
    // Blanks and tabs around the id are dropped before the lookup, so this finds the entry held as
    // "@F1@".
    EXPECT_EQ(AllData->GetRecord("FAMC", " @F1@\t"), family);
    EXPECT_EQ(AllData->GetRecord("FAM", "@f1@"), family);
    EXPECT_EQ(AllData->GetRecord("fam", "@F1@"), family);  // type lookup ignores case too
    EXPECT_EQ(AllData->GetRecord("Fams", "@F1@"), nullptr);  // only FAMS and FAMC are mapped
    EXPECT_EQ(AllData->GetRecord("FAM", ""), nullptr);
    EXPECT_EQ(AllData->GetRecordList("FAM")->IndexOfId(u"@f1@"), 0);
    EXPECT_EQ(AllData->NewRecord("NOTE", "@N1@")->ValueKind, vkRecord);

    // A person made with false does not enter the store by itself. It gets its id first and then
    // has to be registered through AddPerson.
    TPerson* person = new TPerson(false);
    person->SetXrefId("@I7@");
    ASSERT_TRUE(AllData->AddPerson("@I7@", person));
    EXPECT_EQ(AllData->GetPerson(" @i7@ "), person);
    // The store hands out a person's Data node as the INDI record, so the person and its record
    // are two views of one entry.
    EXPECT_EQ(AllData->GetRecord("INDI", "@I7@"), person->Data);
    EXPECT_EQ(AllData->GetPersonId(person), "@I7@");
    EXPECT_EQ(AllData->GetPerson(""), nullptr);
}

TEST_F(RecordStore, NewIdsFollowTheListSize)
{
    // present holds the ids entered beforehand, extra the ids the caller has reserved. The size of
    // both counts towards the number where the search for a free id begins.
    struct Case {
        const char* type;
        QStringList present;
        QStringList extra;
        const char* expected;
    };
    // Two records "@I1@" and "@I5@" give 2 + 1 = 3, so gaps below the list size are not looked
    // for. Five notes and three extra ids start at 9; with "@n9@" among the extras that number is
    // taken, letter case ignored, and 10 follows. "@s2@" alone starts at 2, which is held, so 3 is
    // given.
    const Case cases[] = {
        {"INDI", {}, {}, "@I1@"},
        {"INDI", {"@I1@", "@I2@", "@I3@", "@I4@", "@I5@"}, {}, "@I6@"},
        {"INDI", {"@I1@", "@I5@"}, {}, "@I3@"},
        {"NOTE", {"@N1@", "@N2@", "@N3@", "@N4@", "@N5@"}, {"a", "b", "c"}, "@N9@"},
        {"NOTE", {"@N1@", "@N2@", "@N3@", "@N4@", "@N5@"}, {"a", "b", "@n9@"}, "@N10@"},
        {"SOUR", {"@s2@"}, {}, "@S3@"},
        {"FAM", {}, {}, "@F1@"},
        {"REPO", {}, {}, "@R1@"},
        {"OBJE", {}, {}, "@O1@"},
        {"SUBM", {}, {}, "@S1@"},
        {"_LOC", {}, {}, "@L1@"},
        {"_123", {}, {}, "@X1@"},
        {"", {}, {}, "@VOID@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case needs its own store, since entries left by an earlier case would raise the
        // count from which the number is derived.
        TAllData store;
        for (const QString& id : c.present)
            store.NewRecord(c.type, id);
        EXPECT_EQ(store.NewRecordId(c.type, false, c.extra.isEmpty() ? nullptr : &c.extra), c.expected);
        // Asking for an id makes the list of the type even where no record was entered, hence 1
        // for the cases without ids. The empty type gets "@VOID@" and no list.
        EXPECT_EQ(store.RecordTypeCount(), QString(c.type).isEmpty() ? 0 : 1);
    }
    // Without creation an empty list is left behind; with creation the record exists.
    EXPECT_EQ(AllData->NewFreeRecordId("INDI"), "@I1@");
    ASSERT_NE(AllData->GetRecordList("INDI"), nullptr);
    EXPECT_EQ(AllData->GetRecordList("INDI")->Count(), 0);
    EXPECT_EQ(AllData->CreateRecordId("NOTE"), "@N1@");
    EXPECT_NE(AllData->GetRecord("NOTE", "@N1@"), nullptr);
    // CreateRecord takes a free id and enters the record in one step. It returns the record, where
    // CreateRecordId returns the id.
    TMyData* family = AllData->CreateRecord("FAM");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetXrefId(), "@F1@");
}

// The first free number upward from the list size (plus the extra ids), as
// a plain probe finds it: what every new id must be, whatever it remembers.
QString ProbedNewId(const QString& type, const QString& letter, const QStringList& extra)
{
    // A type without a list counts as zero entries, so the probe then starts at 1 plus the number
    // of extra ids.
    const TRecordList* list = AllData->GetRecordList(type);
    qint64 n = (list ? list->Count() : 0) + extra.size();
    QString id;
    // The number is raised before it is tried, so the first candidate is the size plus one. With
    // "@N1@", "@N2@", "@N5@" and one extra id "x" the start is 4, "@N5@" is held, and "@N6@" is
    // the result.
    do {
        id = u'@' + letter + QString::number(++n) + u'@';
    } while ((list && list->Contains(id)) || extra.contains(id, Qt::CaseInsensitive));
    return id;
}

TEST_F(RecordStore, NewIdsStayTheProbedOnesThroughAddsRemovalsAndExtraIds)
{
    // A long run of numbers above the list size, as a file with high ids leaves it.
    for (int n = 40; n < 140; ++n)
        AllData->NewRecord("NOTE", QStringLiteral("@N%1@").arg(n));
    // The list now has 101 entries, so a probe begins at 102 and runs through the held numbers up
    // to 139 before it finds 140. The lower case id further up is a single obstacle that has to be
    // recognised with letter case ignored.
    AllData->NewRecord("NOTE", "@n150@");
    // The fixed seed makes each run take the same steps, so a failure can be repeated from the
    // traced step number. The unsigned arithmetic wraps by definition, and the shift drops the low
    // bits, which vary least in such a generator.
    quint32 seed = 7;
    auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        TRecordList* list = AllData->GetRecordList("NOTE");
        // Values 4 and 5 both reach the default branch, so creating a record is twice as likely as
        // any other step.
        switch (next(6)) {
        case 0:  // a record leaves
            // An empty list has to be skipped, as next(0) would divide by zero. Deleting the
            // record also takes its entry out of the list, which lowers the number where the next
            // probe starts.
            if (list->Count() > 0)
                delete list->RecordAt(int(next(quint32(list->Count()))));
            break;
        case 1: {  // ids reserved by the caller as well
            // Two extra ids move the first candidate to the count plus 3. The reserved number lies
            // between count plus 2 and count plus 5, so it falls just below, on or shortly after
            // that candidate. The "x" is no numbered id but still counts towards the size.
            const QStringList extra = {QStringLiteral("@N%1@").arg(list->Count() + 2 + next(4)), "x"};
            EXPECT_EQ(AllData->NewRecordId("NOTE", false, &extra), ProbedNewId("NOTE", "N", extra));
            break;
        }
        case 2:  // an id given by a reader
            // The number may already be held. The store then refuses the record and returns null,
            // which is fine here because only the resulting state of the list matters.
            AllData->NewRecord("NOTE", QStringLiteral("@N%1@").arg(list->Count() + 1 + next(30)));
            break;
        case 3: {
            const QString expected = ProbedNewId("NOTE", "N", {});
            EXPECT_EQ(AllData->NewFreeRecordId("NOTE"), expected);
            break;
        }
        default: {
            // The expected id has to be probed before the call, because the new record raises the
            // count and holds the very id that is being checked.
            const QString expected = ProbedNewId("NOTE", "N", {});
            EXPECT_EQ(AllData->CreateRecordId("NOTE"), expected);
            EXPECT_NE(AllData->GetRecord("NOTE", expected), nullptr);
        }
        }
    }
}

TEST_F(RecordStore, SecondRecordUnderAHeldIdIsRefusedAndLeftWithTheCaller)
{
    TMyData* first = AllData->NewRecord("NOTE", "@N1@");
    // The ids differ only in letter case and count as the same one. The null result tells the
    // caller that nothing was made, and the first record stays in place.
    EXPECT_EQ(AllData->NewRecord("NOTE", "@n1@"), nullptr);
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N1@"), first);
    EXPECT_EQ(AllData->GetRecordList("NOTE")->Count(), 1);

    TPerson* a = new TPerson(false);
    // A refused person remains the caller's property, so a unique_ptr holds it until a
    // registration succeeds.
    auto b = std::make_unique<TPerson>(false);
    EXPECT_TRUE(AllData->AddPerson("@I1@", a));
    EXPECT_FALSE(AllData->AddPerson("@I1@", b.get()));
    EXPECT_EQ(AllData->GetPerson("@I1@"), a);
    // The reader renumbers the refused person and registers it again.
    const QString id = AllData->NewFreeRecordId("INDI");
    // NewFreeRecordId only names a free id and does not hold it. The person has to carry the new
    // id and be registered before the id is taken.
    b->SetXrefId(id);
    EXPECT_TRUE(AllData->AddPerson(id, b.get()));
    // Ownership passes to the store with the successful registration, so the pointer is released
    // here; otherwise the person would be freed twice.
    EXPECT_EQ(AllData->GetPerson(id), b.release());
    EXPECT_EQ(AllData->PersonCount(), 2);
}

TEST_F(RecordStore, RecordsWithoutIdSwitchTheListToDuplicates)
{
    TMyData* n1 = AllData->NewRecord("NOTE", "");
    // A blank id is treated like an empty one. This second record without an id is accepted, where
    // a repeated real id would be refused.
    TMyData* n2 = AllData->NewRecord("NOTE", " ");
    ASSERT_NE(n1, nullptr);
    ASSERT_NE(n2, nullptr);
    EXPECT_TRUE(AllData->GetRecordList("NOTE")->AcceptsDuplicates());
    EXPECT_EQ(AllData->GetRecordList("NOTE")->Count(), 2);
    TMyData* a = AllData->NewRecord("NOTE", "@N5@");
    // Once the list accepts duplicates this holds for real ids too: the second "@N5@" is entered
    // beside the first instead of being refused.
    TMyData* b = AllData->NewRecord("NOTE", "@N5@");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(AllData->GetRecordList("NOTE")->Count(), 4);
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N5@"), b);  // the newest answers
    // Deleting the newest record takes out just its own entry, and the older record under the same
    // id answers again.
    delete b;
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N5@"), a);
}

TEST_F(RecordStore, AddRecordReplacesAndFreesTheHeldRecord)
{
    // Static, so that the hook's lambda can reach it without a capture. The pointer is only
    // compared with old and never followed, as the replaced record has left the store by then.
    static TMyData* left = nullptr;
    CoreHooks.FamilyLeaving = [](TMyData* family) { left = family; };
    TMyData* old = AllData->NewRecord("FAM", "@F1@");
    auto* replacement = new TMyData();
    replacement->SetTag("FAM");
    // Unlike NewRecord, AddRecord does not refuse a held id: the new record takes the place of the
    // old one and the count stays at 1. The link type FAMC is mapped to FAM here as well.
    AllData->AddRecord("FAMC", "@F1@", replacement);
    EXPECT_EQ(left, old);
    EXPECT_EQ(AllData->GetRecord("FAM", "@F1@"), replacement);
    EXPECT_EQ(AllData->GetRecordList("FAM")->Count(), 1);
    EXPECT_TRUE(replacement->Registered);
    EXPECT_EQ(replacement->ValueKind, vkText);

    auto* header = new TMyData();
    header->SetTag("HEAD");
    AllData->AddRecord("HEAD", "HEAD", header);
    EXPECT_EQ(AllData->GetRecord("HEAD", "HEAD"), header);
    EXPECT_EQ(header->ValueKind, vkRecord);
    // Adding null does nothing; it neither clears the entry nor replaces the header held there.
    AllData->AddRecord("HEAD", "HEAD", nullptr);
    EXPECT_EQ(AllData->GetRecord("HEAD", "HEAD"), header);
}

TEST_F(RecordStore, FreeingARootOrPersonLeavesTheStore)
{
    static int familiesLeft = 0;
    // The static counter outlives the test body, so it is set back for the case that the test runs
    // again in the same process.
    familiesLeft = 0;
    CoreHooks.FamilyLeaving = [](TMyData*) { ++familiesLeft; };
    // Deleting a registered record directly also unregisters it, so the entry disappears and the
    // hook is called once.
    delete AllData->NewRecord("FAM", "@F1@");
    EXPECT_EQ(AllData->GetRecord("FAM", "@F1@"), nullptr);
    EXPECT_EQ(familiesLeft, 1);
    TMyData* family = AllData->NewRecord("FAM", "@F2@");
    // DeleteRecord takes the entry out and calls the hook, but leaves the record itself alive with
    // Registered cleared. The caller frees it afterwards, and that delete must not report the
    // family a second time.
    EXPECT_TRUE(AllData->DeleteRecord("FAMS", "@f2@"));
    EXPECT_EQ(familiesLeft, 2);
    EXPECT_FALSE(family->Registered);
    EXPECT_FALSE(AllData->DeleteRecord("FAM", "@F2@"));
    delete family;
    EXPECT_EQ(familiesLeft, 2);

    // With true the person registers itself and takes the first free id, which its Data node
    // carries too.
    TPerson* person = new TPerson(true);
    EXPECT_EQ(person->GetXrefId(), "@I1@");
    EXPECT_EQ(person->Data->GetXrefId(), "@I1@");
    // The destructor has to clear any remembered slot that points to the person, or the slot would
    // keep a dangling pointer.
    RememberedPersons[2] = person;
    delete person;
    EXPECT_EQ(AllData->PersonCount(), 0);
    EXPECT_EQ(RememberedPersons[2], nullptr);

    // While everything is freed nothing is unregistered or unlinked.
    // Only destroyed, not freed: the entry left behind still names the
    // node, and taking it out touches the node, so its memory must stay
    // until then (freed memory written to corrupts the node pool).
    TMyData* kept = AllData->NewRecord("FAM", "@F3@");
    // The flag is set around this one destructor call only. If it stayed set, later deletes would
    // leave their entries in the lists.
    FreeingAll = true;
    kept->~TMyData();
    FreeingAll = false;
    EXPECT_EQ(familiesLeft, 2);
    EXPECT_EQ(AllData->GetRecordList("FAM")->Count(), 1);
    ::new (static_cast<void*>(kept)) TMyData();
    // The rebuilt node was never given an id, but the entry still has its own, so it can be found
    // and removed by it.
    EXPECT_TRUE(AllData->DeleteRecord("FAM", "@F3@"));
    EXPECT_EQ(AllData->GetRecordList("FAM")->Count(), 0);
    delete kept;
}

TEST_F(RecordStore, ChangePersonIdKeepsTheListOrdered)
{
    for (const char* id : {"@I1@", "@I2@", "@I3@"}) {
        auto* p = new TPerson(false);
        p->SetXrefId(id);
        AllData->AddPerson(id, p);
    }
    TPerson* first = AllData->GetPerson("@I1@");
    // Changing the id moves the entry as well: from the first place to the last, since 9 comes
    // after 2 and 3. The old id must no longer find the person.
    EXPECT_TRUE(AllData->ChangePersonId(first, "@I9@"));
    EXPECT_EQ(Ids("INDI"), QStringList({"@I2@", "@I3@", "@I9@"}));
    EXPECT_EQ(AllData->GetPerson("@I9@"), first);
    EXPECT_EQ(AllData->GetPerson("@I1@"), nullptr);
    EXPECT_FALSE(AllData->ChangePersonId(nullptr, "@I5@"));
}

TEST_F(RecordStore, OrdersOfTheLists)
{
    // The ids are entered out of order and in mixed letter case, so the order read back has to
    // come from the list's sorting.
    for (const char* id : {"@I10@", "@I2@", "@i1@", "@I9@", "@F2@"})
        AllData->NewRecord("NOTE", id);
    // Collation of the user's locale, letter case ignored.
    EXPECT_EQ(Ids("NOTE"), QStringList({"@F2@", "@i1@", "@I10@", "@I2@", "@I9@"}));
    // Collation compares character by character and puts 10 before 2; the natural order compares
    // the digits as a number, so 2, 9 and 10 follow each other.
    AllData->SortRecordListsNaturally();
    EXPECT_EQ(Ids("NOTE"), QStringList({"@F2@", "@i1@", "@I2@", "@I9@", "@I10@"}));
    // Lookups by id keep working in the natural order.
    EXPECT_NE(AllData->GetRecord("NOTE", "@I10@"), nullptr);
    AllData->RestoreRecordListOrder();
    EXPECT_EQ(Ids("NOTE"), QStringList({"@F2@", "@i1@", "@I10@", "@I2@", "@I9@"}));

    EXPECT_LT(CompareIdNaturally(u"@I9@", u"@I10@"), 0);
    EXPECT_LT(CompareIdNaturally(u"@F2@", u"@I2@"), 0);
    EXPECT_EQ(CompareIdNaturally(u"@I2@", u"@i2@"), 0);
    // A positive result puts "a" behind "B", because the order is reversed and letter case is
    // ignored.
    EXPECT_GT(CompareTextDescending(u"a", u"B"), 0);
}

TEST_F(RecordStore, NaturalOrderOfLongAndMixedIds)
{
    // Ids that differ only after their eighth unit, in letter case, or in
    // the characters between the upper and the lower case letters.
    const QStringList ids{"@I1234567B9@", "@i1234567a9@", "@I1234567a10@", "@F_1@", "@F[1@", "@Fa1@",
                          "@FZ2@",        "@I12@",        "@I1234567@",    "@i1234567A@", "@N1@", "@X@",
                          "@I1234567B8@", "@Ä1@",         "@a1@",          "@B1@"};
    for (const QString& id : ids)
        AllData->NewRecord("NOTE", id);
    QStringList expected = ids;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return CompareIdNaturally(a, b) < 0; });
    AllData->SortRecordListsNaturally();
    EXPECT_EQ(Ids("NOTE"), expected);
    EXPECT_NE(AllData->GetRecord("NOTE", "@I1234567B9@"), nullptr);
}

// Lists long enough to be sorted on threads come out as one thread orders them.
TEST_F(RecordStore, LongListsSortAsShortOnes)
{
    QStringList ids;
    // 7919 shares no factor with 40000, so the numbers 1 to 40000 each occur once in scattered
    // order: 1, 7920, 15839 and so on. Every third id has a lower case letter, so ignoring case
    // matters for the result.
    for (int i = 0; i < 40000; ++i)
        ids << (i % 3 == 0 ? QStringLiteral("@i%1@") : QStringLiteral("@I%1@")).arg((i * 7919) % 40000 + 1);
    ids << QStringLiteral("@I1234567B9@") << QStringLiteral("@i1234567a10@");
    for (const QString& id : ids)
        AllData->NewRecord("NOTE", id);
    // Both expected orders are made by a stable sort on this one thread, independent of how the
    // store divides its work.
    QStringList natural = ids;
    std::stable_sort(natural.begin(), natural.end(),
                     [](const QString& a, const QString& b) { return CompareIdNaturally(a, b) < 0; });
    QStringList collated = ids;
    const QCollator& collator = LocaleCollator(Qt::CaseInsensitive);
    std::stable_sort(collated.begin(), collated.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    EXPECT_EQ(Ids("NOTE"), collated);
    AllData->SortRecordListsNaturally();
    EXPECT_EQ(Ids("NOTE"), natural);
    AllData->RestoreRecordListOrder();
    EXPECT_EQ(Ids("NOTE"), collated);
}

// Runs of new entries in a long ordered list, after removals, end up where
// a sort of the whole list puts them: in front, between and behind the old
// ones, with short and long runs.
TEST_F(RecordStore, NewEntriesJoinALongListInOrder)
{
    QStringList ids;
    // The numbers are 5, 15, 25 up to 29995, which leaves gaps between neighbours for later
    // entries.
    for (int i = 0; i < 3000; ++i)
        ids << QStringLiteral("@I%1@").arg(i * 10 + 5);
    for (const QString& id : ids)
        AllData->NewRecord("NOTE", id);
    ASSERT_EQ(Ids("NOTE").size(), ids.size());  // walked: ordered
    const QCollator& collator = LocaleCollator(Qt::CaseInsensitive);
    int made = 0;
    for (int run : {17, 40, 90, 20}) {
        // takeAt removes the id from the model and hands it to the store in one step, so both stay
        // equal. The factor 97 spreads the holes over the list.
        for (int k = 0; k < 30; ++k)  // holes before the run joins
            AllData->DeleteRecord("NOTE", ids.takeAt((k * 97 + run) % ids.size()));
        for (int k = 0; k < run; ++k, ++made) {
            // Out of five ids one starts with A and goes in front, one starts with Z and goes
            // behind, and three fall among the old numbers. made runs on over all four runs, so no
            // number is used twice.
            const QString id = made % 5 == 0 ? QStringLiteral("@A%1@").arg(made)
                             : made % 5 == 1 ? QStringLiteral("@Z%1@").arg(made)
                                             : QStringLiteral("@i%1@").arg((made * 7919) % 30000 + 1);
            // The store would refuse an id it already holds, while the model would take it twice;
            // the check keeps the two alike.
            if (!ids.contains(id, Qt::CaseInsensitive)) {
                ids << id;
                AllData->NewRecord("NOTE", id);
            }
        }
        QStringList collated = ids;
        std::stable_sort(collated.begin(), collated.end(),
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        EXPECT_EQ(Ids("NOTE"), collated) << run;
    }
}

TEST_F(RecordStore, TakingOverAStoreKeepsLookupsAndOrder)
{
    // Entered in natural order, out of it, and with an entry deleted: the
    // lists taken over find every id and go on numbering after them.
    struct Case {
        QStringList Ids;
        QString Deleted;
    };
    for (const Case& c : {Case{{"@N1@", "@N2@", "@N10@"}, {}}, Case{{"@N10@", "@N2@", "@N1@"}, {}},
                          Case{{"@N1@", "@N2@", "@N3@", "@N10@"}, "@N2@"}}) {
        TAllData from;
        for (const QString& id : c.Ids)
            from.NewRecord("NOTE", id);
        // The deletion happens before the takeover, so the lists handed over have just lost an
        // entry, and the removed id must not come back in the new store.
        if (!c.Deleted.isEmpty())
            from.DeleteRecord("NOTE", c.Deleted);
        TAllData to;
        ASSERT_TRUE(to.TakeAllFrom(from));
        QStringList expected = c.Ids;
        expected.removeAll(c.Deleted);
        TRecordList* list = to.GetRecordList("NOTE");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Count(), expected.size());
        // Compares two ways to a record, by position through IndexOfId and by id through
        // GetRecord. They have to agree after the takeover.
        for (const QString& id : expected)
            EXPECT_EQ(list->RecordAt(list->IndexOfId(id)), to.GetRecord("NOTE", id)) << id.toStdString();
        // Where nothing was deleted, an id that was never entered serves as the one that must not
        // be found.
        EXPECT_EQ(to.GetRecord("NOTE", c.Deleted.isEmpty() ? QStringLiteral("@N7@") : c.Deleted), nullptr);
        // The list taken over has to accept further entries and removals like any other, with
        // lookups still right after each of them.
        TMyData* added = to.NewRecord("NOTE", "@N5@");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(to.GetRecord("NOTE", "@N5@"), added);
        EXPECT_EQ(list->Count(), expected.size() + 1);
        to.DeleteRecord("NOTE", "@N1@");
        EXPECT_EQ(to.GetRecord("NOTE", "@N1@"), nullptr);
        EXPECT_EQ(to.GetRecord("NOTE", "@N5@"), added);
    }
}

// A store taken over is in list order at once when its ids allow it; the
// lists then read exactly as lists filled one by one in natural id order.
TEST_F(RecordStore, TakingOverAStoreOrdersAsEnteringOneByOne)
{
    // Like Ids, but for a given store, since this test compares two local stores with each other.
    auto idsOf = [](const TAllData& store, const QString& type) {
        QStringList ids;
        TRecordList* list = store.GetRecordList(type);
        for (int i = 0; list && i < list->Count(); ++i)
            ids << list->IdAt(i);
        return ids;
    };
    QStringList many;  // enough to be ordered on threads, in no order
    for (int i = 0; i < 40000; ++i)
        many << (i % 3 == 0 ? QStringLiteral("@i%1@") : QStringLiteral("@I%1@")).arg((i * 7919) % 40000 + 1);
    QStringList plainMany, plainLong;  // ids whose plain order the collator confirms, in no order
    // Uses the same scattered numbers as above, but without "@" and with the letter case always
    // the same.
    for (int i = 0; i < 40000; ++i) {
        plainMany << QStringLiteral("I%1").arg((i * 7919) % 40000 + 1);
        plainLong << QStringLiteral("Person%1x").arg((i * 7919) % 40000 + 1);  // longer than ten units
    }
    QStringList manyCollated = many;
    const QCollator& collator = LocaleCollator(Qt::CaseInsensitive);
    std::sort(manyCollated.begin(), manyCollated.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    const QList<QStringList> orders{
        {"@I1@", "@I10@", "@I100@", "@I2@", "@I20@", "@I3@"},  // as a file lists them
        {"@I3@", "@I20@", "@I2@", "@I100@", "@I10@", "@I1@"},
        {"@I2@", "@I10@", "@i1@", "@I9@"},
        {"@I2@", "@Ä1@", "@I10@", "@A1@", "@I 3@"},  // ids the plain order does not know
        many,
        manyCollated,
        plainMany,
        plainLong,
    };
    for (const QStringList& ids : orders) {
        // Persons enter through AddPerson and other records through NewRecord, so each order is
        // tried on both ways in.
        for (const QString& type : {QStringLiteral("INDI"), QStringLiteral("NOTE")}) {
            // A failed assertion in here leaves only the lambda, not the test, and the comparisons
            // that follow still run.
            auto fill = [&](TAllData& store, const QStringList& order) {
                for (const QString& id : order) {
                    if (type == u"INDI") {
                        auto* person = new TPerson(false);
                        person->SetXrefId(id);
                        ASSERT_TRUE(store.AddPerson(id, person));
                    } else {
                        ASSERT_NE(store.NewRecord(type, id), nullptr);
                    }
                }
            };
            // The reference store is filled in natural order, whatever order the ids had in the
            // store that is taken over.
            QStringList natural = ids;
            std::stable_sort(natural.begin(), natural.end(),
                             [](const QString& a, const QString& b) { return CompareIdNaturally(a, b) < 0; });
            TAllData from, to, expected;
            fill(from, ids);
            fill(expected, natural);
            ASSERT_TRUE(to.TakeAllFrom(from));
            const QString label = type + u' ' + ids.mid(0, 6).join(u' ');
            EXPECT_EQ(idsOf(to, type), idsOf(expected, type)) << label.toStdString();
            // Entered afterwards, and in natural order, it goes where it
            // goes in the lists filled one by one.
            for (TAllData* store : {&to, &expected}) {
                // 40015 lies above the 40000 generated numbers, so none of the stores holds it yet
                // and it has to be accepted.
                if (type == u"INDI") {
                    auto* person = new TPerson(false);
                    person->SetXrefId(QStringLiteral("@I40015@"));
                    ASSERT_TRUE(store->AddPerson(QStringLiteral("@I40015@"), person));
                } else {
                    ASSERT_NE(store->NewRecord(type, QStringLiteral("@I40015@")), nullptr);
                }
            }
            EXPECT_EQ(idsOf(to, type), idsOf(expected, type)) << label.toStdString();
            // Sorting both stores naturally shows that the late entry also finds its place when
            // the order changes.
            to.SortRecordListsNaturally();
            expected.SortRecordListsNaturally();
            EXPECT_EQ(idsOf(to, type), idsOf(expected, type)) << label.toStdString();
            for (const QString& id : ids)
                EXPECT_NE(to.GetRecord(type, id), nullptr) << id.toStdString();
        }
    }
}

TEST_F(RecordStore, WalksThatDeleteSeeTheRightEntries)
{
    for (int i = 1; i <= 12; ++i)
        AllData->NewRecord("NOTE", QStringLiteral("@N%1@").arg(i));
    TRecordList* list = AllData->GetRecordList("NOTE");
    // From the last to the first, deleting every id with an odd number.
    for (int i = list->Count() - 1; i >= 0; --i)
        if (list->IdAt(i).mid(2).chopped(1).toInt() % 2)
            delete list->RecordAt(i);
    // The walk ran backwards, so a deletion moved only entries already visited. What remains is in
    // collation order, with 10 and 12 ahead of 2.
    EXPECT_EQ(Ids("NOTE"), QStringList({"@N10@", "@N12@", "@N2@", "@N4@", "@N6@", "@N8@"}));
    // From the first on, deleting in place.
    for (int i = 0; i < list->Count();) {
        // Four characters mean a single digit, as in "@N2@". After a deletion the next entry moves
        // into place i, so the index only advances when the entry stays.
        if (list->IdAt(i).size() == 4)
            AllData->DeleteRecord("NOTE", list->IdAt(i));
        else
            ++i;
    }
    EXPECT_EQ(Ids("NOTE"), QStringList({"@N10@", "@N12@"}));
    AllData->NewRecord("NOTE", "@N1@");
    // The new "@N1@" goes to the front and moves the others up: 1, 10, 12. Both index lookups have
    // to follow that move.
    EXPECT_EQ(list->IndexOfId(u"@n12@"), 2);
    EXPECT_EQ(list->IndexOfRecord(AllData->GetRecord("NOTE", "@N1@")), 0);
    AllData->SortRecordListsNaturally();
    delete AllData->GetRecord("NOTE", "@N10@");
    AllData->NewRecord("NOTE", "@N3@");
    EXPECT_EQ(Ids("NOTE"), QStringList({"@N1@", "@N12@", "@N3@"}));  // added at the end while unsorted
    AllData->RestoreRecordListOrder();
    // The sequence is the same as before but now comes from collation, which compares the 1 of 12
    // with the 3 first.
    EXPECT_EQ(Ids("NOTE"), QStringList({"@N1@", "@N12@", "@N3@"}));
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(RecordStore, SortProceduresForFactLists)
{
    // The configured order: BIRT, EVEN.Taufe, DEAT; every other key after them.
    CoreHooks.CompareFactOrder = [](const QString& a, const QString& b) {
        const QStringList order{"BIRT", "EVEN.Taufe", "DEAT"};
        auto pos = [&](const QString& k) { return order.contains(k) ? order.indexOf(k) : 99; };
        return pos(a) == pos(b) ? 0 : (pos(b) < pos(a) ? 1 : -1);
    };
    BarePerson person;
    // The TYPE line below EVEN gives the key "EVEN.Taufe", which ranks between BIRT and DEAT. A
    // plain EVEN would fall behind DEAT.
    BuildTree(person.Data, "1 DEAT\n1 BIRT\n1 EVEN\n2 TYPE Taufe\n1 OCCU\n1 BURI");
    auto texts = [](const TStringList& list) {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Get(i) + u':' + list.ObjectAs<TMyData>(i)->GetTag();
        return out;
    };
    TStringList byKey;
    const char* keys[] = {"1900", "", "1900", "", "1800"};
    for (int i = 0; i < 5; ++i)
        byKey.AddObject(QString::fromUtf8(keys[i]), person.Data->GetChild(i));
    byKey.CustomSort(CompareFactsByKeyThenOrder);
    // Empty keys come first, and equal keys are settled by the configured order: BIRT before the
    // unlisted OCCU, and EVEN before DEAT under 1900.
    EXPECT_EQ(texts(byKey), QStringList({":BIRT", ":OCCU", "1800:BURI", "1900:EVEN", "1900:DEAT"}));

    TStringList byOrder;
    for (int i = 0; i < 5; ++i)
        byOrder.AddObject(QString::number(5 - i), person.Data->GetChild(i));
    byOrder.CustomSort(CompareFactsByOrderThenTag);
    // The texts 5 to 1 play no part here. BURI and OCCU share the last rank, so their tags decide.
    EXPECT_EQ(texts(byOrder), QStringList({"4:BIRT", "3:EVEN", "5:DEAT", "1:BURI", "2:OCCU"}));

    TStringList islands;
    for (const char* t : {"b", "C", "a"})
        islands.Add(t);
    // CompareTextDescending is overloaded, for two texts and for a list with two indexes. The cast
    // picks the one that fits CustomSort.
    islands.CustomSort(static_cast<int (*)(const TStringList&, int, int)>(CompareTextDescending));
    EXPECT_EQ(islands.Get(0), "C");
    EXPECT_EQ(islands.Get(2), "a");

    AllData->SearchWords.Add("Müller");
    AllData->SearchWords.Add("Ulm");
    AllData->SetSearchWordFlags(1);
    EXPECT_EQ(AllData->SearchWords.ObjectInt(1), 1);
}

TEST_F(RecordStore, IdPaddingCountsLeadingXs)
{
    AllData->NewRecord("INDI", "@I1@");
    AllData->NewRecord("SOUR", "@XXI7@");
    AllData->NewRecord("NOTE", "XXXxN@");  // without "@" the X at the start count, upper case only
    // The largest count over all lists is returned: 0 for "@I1@", 2 for "@XXI7@" and 3 for the
    // note, where the lower case x ends the run. IdPadding is then one more, 4.
    EXPECT_EQ(AllData->ComputeIdPadding(), 3);
    EXPECT_EQ(AllData->IdPadding, 4);
    TAllData store;
    store.NewRecord("INDI", "@I1@");
    store.NewRecord("SOUR", "@XXI7@");
    EXPECT_EQ(store.ComputeIdPadding(), 2);
    EXPECT_EQ(store.IdPadding, 3);
}

TEST_F(RecordStore, FreeAllEmptiesEverything)
{
    // The caption is the text of the interface language.
    SetLanguageFolder(QString());
    CreateLanguageLists();
    LoadLanguageTexts(QStringLiteral("English"));
    AllData->NewRecord("NOTE", "@N1@")->AddChildByPath(u"CONT", "x");
    (void)new TPerson(true);
    // Set beforehand to show that write protection does not stop FreeAll and is cleared by it.
    AllData->WriteProtected = true;
    AllData->FreeAll();
    EXPECT_EQ(AllData->RecordTypeCount(), 0);
    EXPECT_FALSE(AllData->WriteProtected);
    EXPECT_FALSE(FreeingAll);
    EXPECT_EQ(TestUi().progressCaptions, QStringList({"Freeing memory ..."}));
    // One note and one person make the total of 2; the CONT line below the note is not counted.
    EXPECT_EQ(TestUi().progressTotal, 2);
    EXPECT_EQ(TestUi().progressEnds, 1);
    FreeLanguageLists();
    // An empty store shows no progress.
    AllData->FreeAll();
    EXPECT_EQ(TestUi().progressEnds, 1);
}

// The scripted interface, with a progress window that counts as shown from
// ProgressBegin to ProgressEnd.
class ProgressWindowUi final : public IUserInterface {
public:
    // The calls are passed on to the scripted interface, so what FreeAll reports can be checked
    // there while this class only adds the visible state.
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override { return TestUi().ShowMessage(msg, dontShowAgain); }
    void ProgressBegin(const QString& caption) override
    {
        ++m_shown;
        TestUi().ProgressBegin(caption);
    }
    void ProgressSetTotal(qint64 total) override { TestUi().ProgressSetTotal(total); }
    void ProgressStepBy(qint64 steps) override { TestUi().ProgressStepBy(steps); }
    void ProgressSetPosition(qint64 position) override { TestUi().ProgressSetPosition(position); }
    void ProgressSetPass(int pass, int passes) override { TestUi().ProgressSetPass(pass, passes); }
    bool ProgressCancelled() override { return TestUi().ProgressCancelled(); }
    void ProgressEnd() override
    {
        --m_shown;
        TestUi().ProgressEnd();
    }
    // A counter instead of a flag keeps the window visible until every begin has met its end.
    bool ProgressVisible() override { return m_shown > 0; }
    void SetStatusText(const QString& text) override { TestUi().SetStatusText(text); }
    void SetBusy(bool busy) override { TestUi().SetBusy(busy); }

private:
    int m_shown = 0;
};

TEST_F(RecordStore, FreeAllLeavesAProgressWindowAlreadyShown)
{
    ProgressWindowUi ui;
    // The interface is a local object set for the whole program, so the scripted one has to be put
    // back before this function ends.
    SetUserInterface(&ui);
    Ui().ProgressBegin(QStringLiteral("Loading"));
    Ui().ProgressSetTotal(5000);
    Ui().ProgressSetPosition(1200);
    for (int i = 0; i < 3; ++i)
        (void)new TPerson(true);
    AllData->FreeAll();
    EXPECT_EQ(AllData->PersonCount(), 0);
    // FreeAll sees a visible window and reports no caption, total, position or end of its own, so
    // the values of the outer progress stay as they were set.
    EXPECT_EQ(TestUi().progressCaptions, QStringList({"Loading"}));
    EXPECT_EQ(TestUi().progressTotal, 5000);
    EXPECT_EQ(TestUi().progressPosition, 1200);
    EXPECT_EQ(TestUi().progressEnds, 0);
    EXPECT_TRUE(ui.ProgressVisible());
    // Whoever began the progress also ends it; FreeAll has left that to the caller.
    Ui().ProgressEnd();
    SetUserInterface(&TestUi());
}

}  // namespace
}  // namespace wzk::test
