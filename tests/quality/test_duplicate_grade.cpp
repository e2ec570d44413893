// The duplicate grade of two persons: dates, names of the parents, the
// rejected-pair lists and the marriage test.

#include "../core/PersonFixture.h"
#include "core/RecordHelpers.h"
#include "dates/DateInput.h"
#include "quality/DuplicateGrade.h"

namespace wzk::test {
namespace {

class DuplicateGrade : public PersonTest {
protected:
    // An empty date or place is left out and not stored as empty text, so a "" in the tables below
    // stands for a person without that entry.
    TPerson* Person(const QString& given, int sex, const QString& surname, const QString& birth = QString(),
                    const QString& birthPlace = QString())
    {
        TPerson* p = Make(given, sex, surname);
        if (!birth.isEmpty())
            p->SetBirthDate(birth);
        if (!birthPlace.isEmpty())
            p->SetBirthPlace(birthPlace);
        return p;
    }
};

TEST_F(DuplicateGrade, DatesComparedAsTheTestReadsThem)
{
    struct Row {
        const char* a;
        const char* b;
        int result;
    };
    // The result 1 means the same day, -1 possible, 0 different and -2 that a date is missing. A
    // part missing on one side cannot contradict: 1850 against 12 MAR 1850 is -1, whereas MAR
    // against APR is 0. Two equal BEF dates still give 0.
    const Row rows[] = {
        {"12 MAR 1850", "12 MAR 1850", 1},
        {"12 MAR 1850", "ABT 12 MAR 1850", 1},   // only the first date's kind counts
        {"ABT 12 MAR 1850", "12 MAR 1850", -1},  // ... so the reverse is only possible
        {"1850", "12 MAR 1850", -1},
        {"MAR 1850", "MAR 1850", -1},            // no day: never certain
        {"12 MAR 1850", "13 MAR 1850", 0},
        {"MAR 1850", "APR 1850", 0},
        {"1850", "1851", 0},
        {"BEF 1850", "BEF 1850", 0},
        {"12 MAR 1850", "AFT 1849", 0},
        {"", "12 MAR 1850", -2},
        {"12 MAR 1850", "", -2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CompareDatesForMatch(r.a, r.b), r.result) << r.a << " / " << r.b;
}

TEST_F(DuplicateGrade, TableOfPairs)
{
    struct Row {
        const char* label;
        int sexA;
        const char* birthA;
        const char* placeA;
        int sexB;
        const char* givenB;
        const char* birthB;
        const char* placeB;
        int grade;
    };
    // Person a is Johann Krause in each row. A merely possible date is raised to 1 by places if
    // one contains the other and the name is long enough: Bonn in Bonn am Rhein does it, Ulm with
    // its three letters leaves -1. Sex 3 goes with male, sex 0 does not.
    const Row rows[] = {
        {"same exact birth", 1, "12 MAR 1850", "", 1, "Johann", "12 MAR 1850", "", 1},
        {"exact against about", 1, "12 MAR 1850", "", 1, "Johann", "ABT 12 MAR 1850", "", 1},
        {"about against exact", 1, "ABT 12 MAR 1850", "", 1, "Johann", "12 MAR 1850", "", -1},
        {"year against day, places agree", 1, "1850", "Bonn am Rhein", 1, "Johann", "12 MAR 1850", "Bonn", 1},
        {"year against day, short places", 1, "1850", "Ulm", 1, "Johann", "12 MAR 1850", "Ulm", -1},
        {"different years", 1, "1850", "", 1, "Johann", "1851", "", 0},
        {"before a date", 1, "BEF 1850", "", 1, "Johann", "BEF 1850", "", 0},
        {"other sex", 1, "12 MAR 1850", "", 2, "Johann", "12 MAR 1850", "", 0},
        {"no sex against male", 0, "12 MAR 1850", "", 1, "Johann", "12 MAR 1850", "", 0},
        {"unknown sex matches", 3, "12 MAR 1850", "", 1, "Johann", "12 MAR 1850", "", 1},
        {"other given name", 1, "12 MAR 1850", "", 1, "Jakob", "12 MAR 1850", "", 0},
        {"no dates, real given name", 1, "", "", 1, "Johann", "", "", -1},
    };
    for (const Row& r : rows) {
        // The persons of the row before are dropped here, so a and b have to be made anew and no
        // pointer may be kept across rows.
        ClearAllData();
        TPerson* a = Person("Johann", r.sexA, "Krause", r.birthA, r.placeA);
        TPerson* b = Person(r.givenB, r.sexB, "Krause", r.birthB, r.placeB);
        EXPECT_EQ(MatchPersonPair(a, b), r.grade) << r.label;
    }
    EXPECT_EQ(MatchPersonPair(nullptr, nullptr), 0);
    TPerson* self = Person("Solo", 1, "Krause");
    // One and the same person is a certain match even without any dates, where two separate
    // persons would reach -1 at best.
    EXPECT_EQ(MatchPersonPair(self, self), 1);
    EXPECT_EQ(MatchPersonPair(self, nullptr), 0);
}

TEST_F(DuplicateGrade, InitialsWithoutDatesAreOnlyPossible)
{
    TPerson* a = Person("J.", 1, "Krause");
    TPerson* b = Person("J.", 1, "Krause");
    EXPECT_TRUE(PairLacksStrongLikeness(a, b));
    EXPECT_EQ(MatchPersonPair(a, b), -1);
    // With lists the pair is graded 0 at once and recorded, and stays so.
    TPersonPairList l1, l2;
    EXPECT_EQ(MatchPersons(a, b, &l1, &l2), 0);
    ASSERT_EQ(l1.size(), 1);
    // The pair was recorded as a and b; the lookup has to find it in the reverse order too.
    EXPECT_TRUE(IsPairListed(b, a, &l1, &l2));
    b->SetBirthDate(QStringLiteral("12 MAR 1850"));
    a->SetBirthDate(QStringLiteral("12 MAR 1850"));
    // The dates now agree to the day, and without lists the pair would be 1, as the next line
    // shows. The recorded rejection goes first and keeps it at 0.
    EXPECT_EQ(MatchPersons(a, b, &l1, &l2), 0);
    EXPECT_EQ(MatchPersonPair(a, b), 1);
    // With one of the two lists missing there is no pair to look up, so the answer is false
    // although the pair was recorded.
    EXPECT_FALSE(IsPairListed(a, b, &l1, nullptr));
}

TEST_F(DuplicateGrade, RelativesDecideWithoutDates)
{
    TPerson* a = Person("Johann", 1, "Krause");
    TPerson* b = Person("Johann", 1, "Krause");
    TPerson* wife = Person("Anna", 2, "Lang");
    TMyData* f1 = AllData->MakeFamily(a, wife, true);
    TMyData* f2 = AllData->MakeFamily(b, wife, true);
    // The same wife must have got two separate families; with a single one there would be nothing
    // to compare.
    ASSERT_TRUE(f1 && f2 && f1 != f2);
    // Without dates the equal names alone would give -1; the shared wife raises that to 1.
    EXPECT_EQ(MatchPersonPair(a, b), 1);  // one wife

    // A father and his son of one name: different, whatever the dates.
    ClearAllData();
    TPerson* father = Person("Peter", 1, "Krause", "12 MAR 1850");
    TPerson* son = Person("Peter", 1, "Krause", "12 MAR 1850");
    AllData->SetParents(father, nullptr, son);
    // Name, sex and exact birth date agree, which would otherwise give 1. The parent link
    // overrides that, whichever of the two comes first.
    EXPECT_EQ(MatchPersonPair(father, son), 0);
    EXPECT_EQ(MatchPersonPair(son, father), 0);
}

TEST_F(DuplicateGrade, ParentsNames)
{
    TPerson* a = Person("Karl", 1, "Krause", "1850");
    TPerson* b = Person("Karl", 1, "Krause", "MAR 1850");
    EXPECT_EQ(CompareNamesForMatch(a, b), -2);  // no fathers
    TPerson* f1 = Person("Johann Georg", 1, "Krause");
    TPerson* f2 = Person("Georg", 1, "Krause");
    AllData->SetParents(f1, nullptr, a);
    AllData->SetParents(f2, nullptr, b);
    EXPECT_EQ(CompareNamesForMatch(a, b), 1);  // one given name contains the other
    // The birth dates 1850 and MAR 1850 are merely possible, and fathers who are alike do not make
    // them certain.
    EXPECT_EQ(MatchPersonPair(a, b), -1);
    f2->SetGivenNames(QStringLiteral("Wilhelm"));
    a->FatherCache = b->FatherCache = nullptr;
    EXPECT_EQ(CompareNamesForMatch(a, b), 0);
    EXPECT_EQ(MatchPersonPair(a, b), 0);  // a possible date and other parents
    // Two letters are too few to count as firm agreement, even if both names are equal. Georg with
    // its five gave 1 above.
    f2->SetGivenNames(QStringLiteral("Jo"));
    f1->SetGivenNames(QStringLiteral("Jo"));
    EXPECT_EQ(CompareNamesForMatch(a, b), -1);  // alike, but a short name
}

TEST_F(DuplicateGrade, MarriagesOfTwoFamilies)
{
    TPerson* h = Person("Hans", 1, "Krause");
    TPerson* w = Person("Grete", 2, "Lang");
    TPerson* kid = Person("Kind", 1, "Krause");
    TMyData* a = AllData->MakeFamily(h, w, true);
    TMyData* b = AllData->MakeFamily(h, w, true);
    ASSERT_TRUE(a && b && a != b);
    // Dates are held in their display form.
    const QString day = NormalizeDateInput(QStringLiteral("12 MAR 1880"));
    a->SetValueByPath(u"MARR.DATE", day);
    b->SetValueByPath(u"MARR.DATE", QStringLiteral("1880"));
    // The first date is complete and the second is not, so the days cannot be shown to agree and
    // the answer is false.
    EXPECT_FALSE(MarriagesMatchForMerge(a, b));
    b->SetValueByPath(u"MARR.DATE", day);
    EXPECT_TRUE(MarriagesMatchForMerge(a, b));
    // An incomplete date in the first family: a shared child decides.
    a->SetValueByPath(u"MARR.DATE", QStringLiteral("1880"));
    // The incomplete date is now on the first side, and there is no child yet to decide the
    // matter.
    EXPECT_FALSE(MarriagesMatchForMerge(a, b));
    a->AddChildByPath(u"CHIL", kid->XrefId);
    b->AddChildByPath(u"CHIL", kid->XrefId);
    EXPECT_TRUE(MarriagesMatchForMerge(a, b));
    EXPECT_FALSE(MarriagesMatchForMerge(a, nullptr));
}

TEST_F(DuplicateGrade, TheCoreAsksTheGrade)
{
    InstallDuplicateGrade();
    Person("Riro", 1, "Ridav", "12 MAR 1850");
    Person("Riro", 1, "Ridav", "13 MAR 1850");
    EXPECT_FALSE(HasAdjacentDuplicates());
    Person("Riro", 1, "Ridav", "12 MAR 1850");
    // The persons were added as 12, 13 and 12 March, so the two equal ones become neighbours only
    // through sorting.
    SortPersonListSilently();
    EXPECT_TRUE(HasAdjacentDuplicates());
    // The hooks are global; left in place, they would make later tests ask this grade as well.
    RecordHelperHooks = TRecordHelperHooks{};
}

}  // namespace
}  // namespace wzk::test
