// The person list: its order (kept by single insertions, made by the full
// sort), numbering, the selection, the modified state, and closing all data
// without leaving a program-wide person pointer behind.

#include "PersonFixture.h"

#include "ScriptedUi.h"
#include "dates/DateSortKey.h"
#include "base/TextCompare.h"
#include "core/PersonNames.h"

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

namespace wzk::test {
namespace {

// Exercises the linked person list and the program-wide state built around it: anchor, numbering,
// selection, modified flags and the pointers that other parts hold to persons. Persons enter the
// list by sorted insertion or are linked in any order and then sorted, and both ways must lead to
// the same name and date order. The anchor may rest on any listed person, so walks begin with
// FirstPerson. The later tests fill the shared pointers, then remove persons singly, all at once
// or back to a mark, and check that no pointer to a removed person stays behind.
class PersonList : public PersonTest {
protected:
    // A person not yet in the list, with list name "surname, given" and dates.
    TPerson* Person(const QString& given, const QString& surname, const QString& birth = QString(),
                    const QString& christening = QString())
    {
        auto* p = new TPerson(true);
        p->SetGivenNames(given);
        p->SetSurname(surname);
        p->SetBirthDate(birth);
        p->SetChristeningDate(christening);
        // The label joins given name, surname and date with no blank before the date, as in "Zoe
        // Adler1900". Namesakes can so be told apart in a plain comparison of strings.
        p->WorkText = given + u' ' + surname + (birth.isEmpty() ? christening : birth);
        return p;
    }
    static QStringList Order()
    {
        QStringList out;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            out << p->WorkText;
        return out;
    }
    // Links persons in the given order, as the readers do before they sort.
    static void LinkUnsorted(const QList<TPerson*>& persons) { LinkInOrder(persons, Anchor::First); }
};

TEST_F(PersonList, InsertingAndSortingGiveTheSameNameOrder)
{
    // By character code "Ä" would come after "Z", so the expected order needs a comparison by
    // locale. "müller" and "Müller" count as the same name, which leaves the date to decide: no
    // date comes before 1850.
    const QList<TPerson*> persons = {
        Person("Karl", "müller", "1850"),
        Person("Anna", "Berg"),
        Person("Karl", "Müller"),                    // undated namesake sorts first
        Person("Zoe", "Adler", QString(), "1901"),   // the christening date when there is no birth
        Person("Zoe", "Adler", "1900"),
        Person("Ärger", "Adler"),
    };
    const QStringList expected = {"Ärger Adler", "Zoe Adler1900", "Zoe Adler1901", "Anna Berg", "Karl Müller",
                                  "Karl müller1850"};
    for (TPerson* p : persons)
        InsertPersonSorted(p);
    EXPECT_EQ(Order(), expected);

    // The reverse order makes sure that the sort has work to do and does not just find the result
    // of the insertions.
    LinkUnsorted(QList<TPerson*>(persons.crbegin(), persons.crend()));
    // False also comes back for an empty list, so the result does not tell whether anything was
    // sorted.
    EXPECT_FALSE(SortPersonListSilently());
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(PersonListAnchor, LastPerson(PersonListAnchor));  // the anchor ends on the last person
}

TEST_F(PersonList, EqualNamesAndDates)
{
    // Insertion: before the first person that does not sort before it, so
    // among equals in all three keys it goes first; given names decide last.
    TPerson* a = Person("Anna", "Berg", "1850");
    TPerson* b = Person("anna", "Berg", "1850");
    InsertPersonSorted(a);
    // The names differ just in letter case and the dates are the same, so b counts as equal to a
    // and goes in before it. Inserting equals one by one thus reverses them, unlike the full sort
    // below.
    InsertPersonSorted(b);
    EXPECT_EQ(FirstPerson(PersonListAnchor), b);

    // The full sort is stable: equal keys keep the order they had.
    LinkUnsorted({a, b});
    SortPersonListSilently();
    EXPECT_EQ(FirstPerson(PersonListAnchor), a);
    // The opposite link order must give the opposite result, which rules out a hidden tie-break by
    // given name or letter case.
    LinkUnsorted({b, a});
    SortPersonListSilently();
    EXPECT_EQ(FirstPerson(PersonListAnchor), b);
}

TEST_F(PersonList, TheFullSortOfManyPersonsMatchesTheListNamesAndDateKeys)
{
    // Enough persons for the sort to spread over threads: few names (some
    // equal but for letter case, some in lower-case tags, some in a second
    // NAME line), many dates, and namesakes alike in name and date.
    const QStringList surnames = {"Müller", "müller", "Mueller", "Weiß", "Weiss", "Ådler", "Adler", ""};
    const QStringList givens = {"Anna", "anna", "Karl", "Éva", ""};
    // Holds an empty date, one that is no date at all, and spellings that differ in case or a dot,
    // to test missing and awkward keys beside the regular ones.
    const QStringList dates = {"", "1850", "abt. 1850", "ABT 1850", "03.1850", "xyz", "01.01.1700", "BEF 1900"};
    // The fixed seed gives the same persons on each run, so a wrong order can be reproduced.
    QRandomGenerator rng(7);
    QList<TPerson*> persons;
    for (int i = 0; i < 13000; ++i) {
        auto* p = new TPerson(true);
        const QString given = givens[rng.bounded(int(givens.size()))];
        const QString surname = surnames[rng.bounded(int(surnames.size()))];
        switch (rng.bounded(10)) {
        case 0:
            p->AddChildByPath(u"name.surn", surname);
            p->AddChildByPath(u"name.givn", given);
            break;
        case 1:
            p->SetSurname(surname);
            // The given name stands just in the added NAME line, so the sort and
            // BuildPersonListName must agree on which line they read.
            p->AddChildByPath(u"NAME", QString())->AddChildByPath(u"GIVN", QStringLiteral("Zweiter"));
            break;
        default:
            p->SetGivenNames(given);
            p->SetSurname(surname);
            break;
        }
        // About a third of the dates come from the short list, which makes ties likely. The others
        // have days up to 28, valid in every month, and years from 1600 to 1899.
        const QString date = rng.bounded(3) == 0 ? dates[rng.bounded(int(dates.size()))]
                                                 : QStringLiteral("%1.%2.%3")
                                                       .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                                                       .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                                                       .arg(1600 + rng.bounded(300));
        if (rng.bounded(4) == 0)
            p->SetChristeningDate(date);
        else
            p->SetBirthDate(date);
        persons << p;
    }
    // The same persons are sorted under two name settings. A sort key kept from the first round
    // would show up as a wrong order in the second.
    for (int mode : {0, 2}) {
        Options().FamilyNameMode = mode;
        Options().FNUppercase = mode == 2;
        struct Keyed {
            TPerson* person;
            QString name, date;
        };
        std::vector<Keyed> expected;
        for (TPerson* p : persons) {
            const QString date = p->GetBirthOrChristeningDate();
            // A missing date gets an empty key without asking GetDateSortKey, and an empty string
            // sorts before all others.
            expected.push_back({p, BuildPersonListName(p, nullptr, false, true),
                                date.isEmpty() ? QString() : GetDateSortKey(date)});
        }
        // Must be stable: the keys are collected in the order in which the persons are linked
        // below, so ties have to come out in that order on both sides.
        std::stable_sort(expected.begin(), expected.end(), [](const Keyed& a, const Keyed& b) {
            const int r = CompareLocaleNoCase(a.name, b.name);
            return r != 0 ? r < 0 : a.date < b.date;
        });
        // Links afresh in each round. Otherwise the second sort would start from the result of the
        // first, and its ties would no longer match the expected order.
        LinkUnsorted(persons);
        EXPECT_FALSE(SortPersonListSilently());
        size_t i = 0, wrong = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext(), ++i)
            wrong += i >= expected.size() || expected[i].person != p;
        EXPECT_EQ(i, expected.size()) << "mode " << mode;
        EXPECT_EQ(wrong, 0u) << "mode " << mode;
        EXPECT_EQ(PersonListAnchor, LastPerson(PersonListAnchor));
    }
}

TEST_F(PersonList, WalkingAndNumbering)
{
    EXPECT_EQ(FirstPerson(nullptr), nullptr);
    EXPECT_EQ(CountListedPersons(nullptr), 0);
    EXPECT_FALSE(SortPersonListSilently());
    EXPECT_EQ(PersonListAnchor, nullptr);

    TPerson* a = Person("A", "A");
    InsertPersonSorted(a);
    EXPECT_EQ(a->Prev, nullptr);
    EXPECT_EQ(a->Next, nullptr);
    TPerson* b = Person("B", "B");
    TPerson* c = Person("C", "C");
    // C goes in before B, so the next insertion has to find a place between two linked persons.
    InsertPersonSorted(c);
    InsertPersonSorted(b);
    // Any listed person will do as the start: from c, the last one, all three are numbered.
    // Numbers begin at 0, so c gets 2.
    EXPECT_EQ(NumberPersons(c), 3);
    EXPECT_EQ(PersonByNumber(c, 2), c);
    EXPECT_EQ(CountListedPersons(b), 3);
    SetPersonNumbers(-1);
    // After this call the anchor rests on the first person, whereas a sort leaves it on the last.
    EXPECT_EQ(PersonListAnchor, a);
    EXPECT_EQ(PersonByNumber(c, -1), a);
    // 4294967295 has the same low 32 bits as -1, so a comparison cut to 32 bits would take b for a
    // match. Once a is set to 0, the search for -1 has to pass b and reach c.
    b->WorkNumber = 4294967295LL;
    EXPECT_EQ(PersonByNumber(c, -1), a);
    a->WorkNumber = 0;
    EXPECT_EQ(PersonByNumber(c, -1), c);
    b->Group = 5;
    b->WorkText = "x";
    ResetPersonWorkFields();
    EXPECT_EQ(b->Group, 0);
    EXPECT_EQ(b->WorkText, "");

    auto& ui = TestUi();
    ui.Reset();
    SortPersonList(true);
    // Unlike the silent sort, this one reports its progress: the total is the three persons, and 2
    // is the last pass reported.
    EXPECT_EQ(ui.progressTotal, 3);
    EXPECT_EQ(ui.progressPass, 2);
}

TEST_F(PersonList, APersonDeletedWhileListedLeavesTheList)
{
    TPerson* a = Person("A", "A");
    TPerson* b = Person("B", "B");
    TPerson* c = Person("C", "C");
    LinkUnsorted({a, b, c});
    // The destructor takes the person out of the list and joins its neighbours, so a listed person
    // can be deleted without unlinking it first.
    delete b;
    EXPECT_EQ(Order(), QStringList({"A A", "C C"}));
    delete a;  // the anchor moves on
    EXPECT_EQ(PersonListAnchor, c);
    EXPECT_EQ(Order(), QStringList({"C C"}));
    delete c;
    EXPECT_EQ(PersonListAnchor, nullptr);
}

TEST_F(PersonList, TheFirstPersonFollowsChangesAtTheHead)
{
    TPerson* a = Person("A", "A");
    TPerson* b = Person("B", "B");
    TPerson* c = Person("C", "C");
    LinkUnsorted({c, b, a});
    EXPECT_FALSE(SortPersonListSilently());
    ASSERT_EQ(PersonListAnchor, c);  // the sort leaves the anchor at the end
    // The anchor is now at the far end, so the first person has to be found from there.
    EXPECT_EQ(FirstPerson(c), a);

    // Linked in front by hand, as a reader links its persons.
    TPerson* front = Person("0", "0");
    // The links are written directly, without a list function that could note the new head.
    // FirstPerson must therefore notice that a now has a predecessor.
    front->Next = a;
    a->Prev = front;
    EXPECT_EQ(FirstPerson(c), front);

    // Its neighbours let go of the head while it still names one of them.
    a->Prev = nullptr;
    EXPECT_EQ(FirstPerson(c), a);
    delete front;

    UnlinkFromPersonList(a);  // out of the list, not freed
    EXPECT_EQ(FirstPerson(c), b);
    InsertPersonSorted(a);
    EXPECT_EQ(FirstPerson(PersonListAnchor), a);
    // This deletes the head itself. The next call starts from c and must not come back with the
    // freed person.
    delete a;
    EXPECT_EQ(FirstPerson(c), b);
    EXPECT_EQ(Order(), QStringList({"B B", "C C"}));
}

TEST_F(PersonList, Selection)
{
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    EXPECT_EQ(CountPersonSelection(), 0);
    PersonSelection = AddToPersonSelection(PersonSelection, a, false);
    PersonSelection = AddToPersonSelection(PersonSelection, b, false);
    // The result is kept apart from PersonSelection. For a person already selected the call
    // returns the existing node, and making that the head could lose the nodes in front of it.
    TSelectionNode* again = AddToPersonSelection(PersonSelection, a, false);
    EXPECT_EQ(again->Person, a);
    EXPECT_EQ(CountPersonSelection(), 2);
    // A blank person's node is taken over.
    TPerson blank(false);
    // Without its first data line this person counts as blank, which makes its node free for
    // reuse.
    blank.Data->DeleteChildAt(0);
    PersonSelection = AddToPersonSelection(PersonSelection, &blank, false);
    TPerson* c = Make("C");
    TSelectionNode* node = AddToPersonSelection(PersonSelection, c, false);
    // c takes over the node of the blank person, so the head stays the same and the count is 3 for
    // a, b and c, not 4.
    EXPECT_EQ(node, PersonSelection);
    EXPECT_EQ(CountPersonSelection(), 3);
    ClearPersonSelection();
    EXPECT_EQ(PersonSelection, nullptr);
    EXPECT_EQ(CountPersonSelection(), 0);
}

int gCaptions = 0;

TEST_F(PersonList, ModifiedState)
{
    gCaptions = 0;
    PersonListHooks.UpdateCaption = [] { ++gCaptions; };
    // The return value is the state now in force, not whether it changed: the repeated true below
    // gives true again.
    EXPECT_FALSE(SetDataModified(false));
    EXPECT_FALSE(DataModified);
    EXPECT_TRUE(SetDataModified(true));
    EXPECT_TRUE(SetDataModified(true));
    // Three calls but one caption update, because the hook runs when the state changes and not on
    // each call.
    EXPECT_EQ(gCaptions, 1);
    EXPECT_TRUE(ChangedSinceRecovery);
    EXPECT_TRUE(SelectionWindowsStale);
    DeletedSinceSave = 11;
    ClearDataModified();
    EXPECT_FALSE(DataModified);
    EXPECT_FALSE(ChangedSinceRecovery);
    EXPECT_EQ(DeletedSinceSave, 0);

    auto* p = new TPerson(true);
    EXPECT_TRUE(p->SetModified(true));
    EXPECT_TRUE(p->Modified && p->FactModified);
    p->ClearFactModified();
    // Clearing the fact flag leaves the person itself marked as modified, so the two flags must be
    // read separately.
    EXPECT_TRUE(p->Modified);
    EXPECT_FALSE(p->FactModified);
    // One more update has come from clearing the state and marking the person together.
    EXPECT_EQ(gCaptions, 2);
}

TPerson* gObserved = nullptr;
int gCleared = 0;

TEST_F(PersonList, NoPersonPointerOutlivesTheData)
{
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    gObserved = a;
    gCleared = 0;
    // The first function is told about a single person and its replacement, which is null when
    // there is none. The second runs when all data is closed. The id is needed later to remove the
    // observer.
    const int id = AddPersonObserver({[](TPerson* removed, TPerson* replacement) {
                                          if (gObserved == removed)
                                              gObserved = replacement;
                                      },
                                      [] {
                                          gObserved = nullptr;
                                          ++gCleared;
                                      }});

    // Removing or replacing one person.
    CurrentPerson = a;
    StartPerson = a;
    ColorRootPerson = b;
    HistoryBack = {{"a", a}, {"b", b}};
    HistoryForward = {{"a", a}};
    WatchList = {a, b};
    RememberedPersons[1] = a;
    PersonSelection = AddToPersonSelection(nullptr, a, false);
    // Moves the references from a to b but frees neither person, which is why both can be used
    // again further down.
    NotifyPersonRemovedOrReplaced(a, b);
    EXPECT_EQ(CurrentPerson, b);
    EXPECT_EQ(StartPerson, b);
    EXPECT_EQ(HistoryBack.first().Person, b);
    // b was in the list already, so replacing a must not enter it twice.
    EXPECT_EQ(WatchList, QList<TPerson*>({b}));
    EXPECT_EQ(RememberedPersons[1], b);
    EXPECT_EQ(PersonSelection->Person, b);
    EXPECT_EQ(gObserved, b);
    // With no replacement, single pointers become null, while the history and the watch list lose
    // their entries. The kind of start person falls back to 1, since there is no person left to
    // name.
    NotifyPersonRemovedOrReplaced(b, nullptr);
    EXPECT_EQ(StartPerson, nullptr);
    EXPECT_EQ(StartPersonKind, 1);
    EXPECT_EQ(ColorRootPerson, nullptr);
    EXPECT_TRUE(HistoryBack.isEmpty());
    EXPECT_TRUE(WatchList.isEmpty());

    // Closing all data.
    CurrentPerson = StartPerson = ColorRootPerson = a;
    HistoryBack = {{"a", a}};
    HistoryForward = {{"b", b}};
    WatchList = {a};
    RememberedPersons[4] = b;
    PersonSelection = AddToPersonSelection(PersonSelection, a, false);
    DataModified = true;
    // All the places filled above must be emptied before the persons they name are gone, and the
    // observer has to hear of it once.
    ClearAllData();
    EXPECT_EQ(PersonListAnchor, nullptr);
    EXPECT_EQ(AllData->PersonCount(), 0);
    EXPECT_EQ(CurrentPerson, nullptr);
    EXPECT_EQ(StartPerson, nullptr);
    EXPECT_EQ(ColorRootPerson, nullptr);
    EXPECT_TRUE(HistoryBack.isEmpty() && HistoryForward.isEmpty() && WatchList.isEmpty());
    EXPECT_EQ(RememberedPersons[4], nullptr);
    EXPECT_EQ(PersonSelection, nullptr);
    EXPECT_EQ(gCleared, 1);
    EXPECT_FALSE(DataModified);
    // FreeingAll has to be off again when closing is done, as new data may be entered afterwards.
    EXPECT_FALSE(FreeingAll);
    RemovePersonObserver(id);

    // With no data loaded every step runs without effect.
    ClearAllData();
    EXPECT_FALSE(FreeingAll);
    // The observer was removed before this second close, so the count stays at 1.
    EXPECT_EQ(gCleared, 1);
}

TEST_F(PersonList, WhatWasEnteredSinceAMarkGoesAndTheRestStays)
{
    TPerson* a = Make("A");
    TPerson* b = Make("B");
    TMyData* oldFamily = AllData->MakeFamily(a, b, true);
    ASSERT_NE(AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@")), nullptr);
    // The mark divides the data: a, b, their family and @N1@ lie before it and must stay, while
    // all that is entered from here on must go.
    const TEntryMark mark = AllData->MarkEntries();

    TPerson* c = Make("C");
    TPerson* d = Make("D");
    AllData->MakeFamily(c, d, true);
    ASSERT_NE(AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@")), nullptr);
    ASSERT_NE(AllData->NewRecord(QStringLiteral("_LOC"), QStringLiteral("@L1@")), nullptr);  // a type met after the mark
    CurrentPerson = c;
    StartPerson = a;
    HistoryBack = {{"c", c}, {"a", a}};
    WatchList = {a, d};
    RememberedPersons[0] = d;
    PersonSelection = AddToPersonSelection(nullptr, c, false);

    // Takes back persons, families and other records together, and clears references to the
    // removed persons alone.
    FreeDataEnteredSince(mark);
    QStringList names;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        names << p->GetGivenNames();
    EXPECT_EQ(names, QStringList({"A", "B"}));
    EXPECT_EQ(AllData->PersonCount(), 2);
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), 1);
    // Compares the address as well as the count, so the old family must be the same record and not
    // a rebuilt one.
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->RecordAt(0), oldFamily);
    EXPECT_NE(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@")), nullptr);
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N2@")), nullptr);
    // The type came in after the mark. Its record list can still be asked for, but it is empty.
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_LOC"))->Count(), 0);
    EXPECT_EQ(CurrentPerson, nullptr);
    // a is older than the mark, so this pointer stays while the one to c above is cleared.
    EXPECT_EQ(StartPerson, a);
    ASSERT_EQ(HistoryBack.size(), 1);
    EXPECT_EQ(HistoryBack.first().Person, a);
    EXPECT_EQ(WatchList, QList<TPerson*>({a}));
    EXPECT_EQ(RememberedPersons[0], nullptr);
    // The selection node stays with a null person, unlike the history and the watch list, which
    // lose their entries. Code that walks the selection has to expect null here.
    EXPECT_EQ(PersonSelection->Person, nullptr);
    EXPECT_FALSE(FreeingAll);

    // The store goes on as usual.
    TPerson* e = Make("E");
    // A person made after the rollback must be found under its own id, which shows that ids and
    // lookup still agree.
    EXPECT_EQ(AllData->GetPerson(e->GetXrefId()), e);
    EXPECT_EQ(AllData->PersonCount(), 3);
    // A mark taken right before the call has nothing after it, so nothing may be freed.
    FreeDataEnteredSince(AllData->MarkEntries());
    EXPECT_EQ(AllData->PersonCount(), 3);
}

}  // namespace
}  // namespace wzk::test
