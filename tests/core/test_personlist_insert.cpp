// Inserting persons one by one into the sorted person list: the place found
// by halving the list's index is the place the walk from the first person
// finds, through deletions, renamed persons and lists relinked by hand.

#include "PersonFixture.h"
#include "base/TextCompare.h"
#include "core/CallNames.h"
#include "core/PersonNames.h"

#include <QRandomGenerator>

#include <vector>

namespace wzk::test {
namespace {

class PersonListInsert : public PersonTest {
protected:
    static std::vector<TPerson*> Listed()
    {
        std::vector<TPerson*> out;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
            EXPECT_EQ(p->Next ? p->Next->Prev : p, p);
            out.push_back(p);
        }
        return out;
    }
    // The walk from the first person: before the first one that the new
    // person does not follow.
    static size_t WalkedPlace(const std::vector<TPerson*>& list, TPerson* person)
    {
        const QString name = BuildPersonListName(person, nullptr, false, true);
        for (size_t i = 0; i < list.size(); ++i) {
            TPerson* a = list[i];
            int r = ComparePersonsByNameAndDate(BuildPersonListName(a, nullptr, false, true), a, name, person);
            if (r == 0)
                r = CompareLocaleNoCase(a->GetGivenNames(), person->GetGivenNames());
            if (r >= 0)
                return i;
        }
        return list.size();
    }
    TPerson* NewPerson(QRandomGenerator& rng)
    {
        static const char* const surnames[] = {"Alt", "Berg", "berg", "Ohm", "Zorn"};
        static const char* const given[] = {"Anna", "Karl", "Otto", "anna"};
        auto* p = new TPerson(true);
        p->SetGivenNames(QString::fromLatin1(given[rng.bounded(4)]));
        p->SetSurname(QString::fromLatin1(surnames[rng.bounded(5)]));
        if (rng.bounded(3) > 0)
            p->SetBirthDate(QString::number(1800 + rng.bounded(5)));
        return p;
    }
    // Inserts a new person and checks its place against the walk.
    void InsertChecked(QRandomGenerator& rng)
    {
        std::vector<TPerson*> expected = Listed();
        TPerson* p = NewPerson(rng);
        const size_t place = WalkedPlace(expected, p);
        expected.insert(expected.begin() + qsizetype(place), p);
        InsertPersonSorted(p);
        ASSERT_EQ(Listed(), expected);
        // The anchor stays where the walk stopped.
        if (expected.size() == 1) {
            EXPECT_EQ(PersonListAnchor, p);
        } else {
            EXPECT_EQ(PersonListAnchor, place + 1 < expected.size() ? expected[place + 1] : expected[place - 1]);
        }
    }
};

TEST_F(PersonListInsert, HalvingFindsThePlaceOfTheWalk)
{
    QRandomGenerator rng(7);
    InsertChecked(rng);  // into the empty list
    for (int i = 0; i < 60; ++i)
        InsertChecked(rng);
    SortPersonListSilently();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        std::vector<TPerson*> listed = Listed();
        switch (round % 5) {
        case 0:  // a person deleted
            delete listed[rng.bounded(quint32(listed.size()))];
            break;
        case 1: {  // renamed and moved to its place
            TPerson* p = listed[rng.bounded(quint32(listed.size()))];
            p->SetSurname(QStringLiteral("Aal"));
            RepositionPersonInList(p);
            break;
        }
        case 2: {  // moved by hand as a reader links, then sorted again
            TPerson* p = listed[rng.bounded(quint32(listed.size()))];
            UnlinkFromPersonList(p);
            p->Next = PersonListAnchor->Next;
            if (p->Next)
                p->Next->Prev = p;
            PersonListAnchor->Next = p;
            p->Prev = PersonListAnchor;
            SortPersonListSilently();
            break;
        }
        case 3: {  // two neighbours swapped by hand without a word
            TPerson* a = listed[10];
            TPerson* b = listed[11];
            if (coretext::CompareTextLocale(BuildPersonListName(a, nullptr, false, true),
                                            BuildPersonListName(b, nullptr, false, true)) != 0)
                break;  // only equal names keep the list in order
            TPerson* before = a->Prev;
            TPerson* after = b->Next;
            before->Next = b;
            b->Prev = before;
            b->Next = a;
            a->Prev = b;
            a->Next = after;
            after->Prev = a;
            break;
        }
        default:
            break;
        }
        InsertChecked(rng);
        InsertChecked(rng);
    }
    EXPECT_EQ(CountListedPersons(PersonListAnchor), AllData->PersonCount());
}

}  // namespace
}  // namespace wzk::test
