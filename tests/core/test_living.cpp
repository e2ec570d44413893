// Ages, life spans, the living test, privacy rules and relations of persons.

#include "CoreFixture.h"

#include "core/Ages.h"
#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateValues.h"
#include "core/Privacy.h"
#include "dates/DateKeywords.h"
#include "dates/DateTexts.h"
#include "settings/Optionen.h"

using namespace wzk;

namespace {

// Checks what the program derives from a person's dates: ages, life span texts, the presumption of
// life and the privacy mask, and also walks through ancestors and descendants. Person() makes a
// person with up to four dates and Child() links two of them, so most cases are one table row or a
// short chain. The expected numbers hold for a current date of 15.01.2026, which decides the cases
// that differ by one day. Options and date keywords are global and are therefore reset around each
// test.
class LivingTest : public test::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ResetOptionsToDefaults();
        SetCurrentDateKeywords(DateKeywordTable::BuiltIn(1033));
    }
    // Resets the options before the base fixture is taken down, so that privacy settings changed
    // by one test do not reach the next.
    void TearDown() override
    {
        ResetOptionsToDefaults();
        CoreTest::TearDown();
    }

    // A person with held dates: birth, death, christening, burial.
    TPerson* Person(const char* birth = "", const char* death = "", const char* christening = "",
                    const char* burial = "")
    {
        // The person is made without an id and remembered in m_persons, which lets
        // ResetWorkNumbers reach it later. An empty text leaves the date unset instead of storing
        // an empty one.
        auto* p = new TPerson(QString());
        m_persons.push_back(p);
        if (*birth)
            p->SetBirthDate(QString::fromUtf8(birth));
        if (*death)
            p->SetDeathDate(QString::fromUtf8(death));
        if (*christening)
            p->SetChristeningDate(QString::fromUtf8(christening));
        if (*burial)
            p->SetBurialDate(QString::fromUtf8(burial));
        return p;
    }
    // Returns the child, so a line of descent can be built in a loop by passing the last child as
    // the next father.
    static TPerson* Child(TPerson* father, TPerson* child)
    {
        father->SetSex(1);
        child->SetFather(father);
        return child;
    }

    // The ancestor and descendant searches leave marks in WorkNumber. A search that met marks of
    // an earlier one could take persons for visited and stop too soon, so they are cleared in
    // between.
    void ResetWorkNumbers()
    {
        for (TPerson* p : m_persons)
            p->WorkNumber = 0;
    }

    std::vector<TPerson*> m_persons;
    // As a member it is set before SetUp runs and lasts until after TearDown. The expected texts
    // in the form 05.03.2024 rest on this format.
    ScopedDateSettings m_dates{QStringLiteral("dd.MM.yyyy"), u'.', 1033, {}};
};

TEST_F(LivingTest, AgesOfLivingAndDeadPersons)
{
    const struct {
        const char *birth, *death, *christening, *burial;
        // The exact age needs a readable birth, and for a person without a death date also one
        // that is not approximate. The approximate age accepts "ca." and falls back to christening
        // and burial.
        int age, approximate;
        const char* text;
    } cases[] = {
        {"12.03.1900", "11.03.1950", "", "", 49, 49, "49 Years"},
        {"12.03.1900", "12.03.1950", "", "", 50, 50, "50 Years"},
        {"ca. 1850", "1910", "", "", 60, 60, "60 Years"},
        {"ca. 1950", "", "", "", kUnknownAge, 76, "~ 76 Years"},
        {"16.01.1981", "", "", "", 44, 44, "44 Years"},
        {"15.01.2025", "", "", "", 1, 1, "1 Year"},
        {"", "", "", "", kUnknownAge, kUnknownAge, ""},
        {"", "", "1850", "1900", kUnknownAge, 50, "~ 50 Years"},
        {"1900", "1850", "", "", -50, -50, "~ 50 Years"},
        {"15.01.2026", "", "", "", 0, 0, "0 Years"},
        // a day the month does not have counts no age, as a phrase does not
        {"31.02.1950", "", "", "", kUnknownAge, kUnknownAge, ""},
        {"31.02.1950", "", "01.03.1950", "", kUnknownAge, 75, "~ 75 Years"},
        {"12.03.1900", "31.04.1950", "", "", kUnknownAge, kUnknownAge, ""},
        {"12.03.1900", "31.04.1950", "", "1950", kUnknownAge, 50, "~ 50 Years"},
        {"29.02.1951", "", "", "", kUnknownAge, kUnknownAge, ""},
        {"29.02.1952", "", "", "", 73, 73, "73 Years"},
    };
    // The text marks an age with "~" where only the approximate one is known, and also where the
    // death lies before the birth: -50 is shown as "~ 50 Years". For 29.02.1952 the birthday of
    // 2026 is still to come, so 2026 - 1952 = 74 becomes 73.
    for (const auto& c : cases) {
        TPerson* p = Person(c.birth, c.death, c.christening, c.burial);
        EXPECT_EQ(p->GetAge(), c.age) << c.birth << " " << c.death;
        EXPECT_EQ(p->GetApproximateAge(), c.approximate) << c.birth << " " << c.death;
        EXPECT_EQ(GetAgeText(p), QString::fromUtf8(c.text)) << c.birth << " " << c.death;
    }
}

TEST_F(LivingTest, LifeSpanTexts)
{
    TPerson* p = Person("12.03.1850", "1920");
    for (int i = 0; i < 3; ++i)
        Child(p, Person());
    // With the age shown, the children get a line of their own; without it they take its place in
    // the brackets.
    EXPECT_EQ(GetLifeSpanText(p), "12.03.1850 - 1920 (70 Years)\n3 Children");
    EXPECT_EQ(GetLifeSpanTextAge(p, false), "12.03.1850 - 1920 (3 Children)");
    // Empty words for child and children leave the number of children out altogether.
    EXPECT_EQ(GetLifeSpanTextWords(p, false, true, QString(), QString()), "12.03.1850 - 1920");
    EXPECT_EQ(GetNameWithLifeSpan(nullptr), "");
    // Without dates the children are not bracketed: a list that brackets
    // the span shows "[1 Child]", not "[(1 Child)]".
    TPerson* undated = Person();
    Child(undated, Person());
    EXPECT_EQ(GetLifeSpanTextAge(undated, false), "1 Child");
    EXPECT_EQ(GetLifeSpanTextWords(undated, false, true, QStringLiteral("Kind"), QStringLiteral("Kinder")), "1 Kind");

    // Christening and burial stand in for a missing birth or death and are bracketed to show it. A
    // missing start becomes "..." when an end is known, while a missing end leaves no dash. The
    // age alone keeps its leading blank.
    const struct {
        const char *birth, *death, *christening, *burial;
        bool withAge, withDates;
        const char* text;
    } cases[] = {
        {"", "", "", "", true, true, ""},
        {"1981", "", "", "", true, false, " (45 Years)"},
        {"", "", "1850", "1900", false, true, "(1850) - (1900)"},
        {"", "1920", "", "", false, true, "... - 1920"},
        {"1850", "", "", "", false, true, "1850"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLifeSpanTextOpt(Person(c.birth, c.death, c.christening, c.burial), c.withAge, c.withDates),
                  QString::fromUtf8(c.text))
            << c.birth << " " << c.death << " " << c.christening << " " << c.burial;

    // A calendar escape is named, never shown as stored.
    const QString julian = QStringLiteral(" (") + DateText(QStringLiteral("CalendarJulian")) + u')';
    EXPECT_EQ(GetLifeSpanTextOpt(Person("@#DJULIAN@ 03.02.1806", "@#DJULIAN@ 1870"), false, true),
              QStringLiteral("03.02.1806") + julian + QStringLiteral(" - 1870") + julian);
    // The calendar name goes inside the brackets of the christening, directly behind its date.
    EXPECT_EQ(GetLifeSpanTextOpt(Person("", "", "@#DJULIAN@ 1806"), false, true),
              QStringLiteral("(1806") + julian + u')');

    TPerson* father = Person("1950");
    Child(father, Person());
    TPerson* wife = Person();
    father->SetSpouse(0, wife);
    father->SetMarriageDate(0, QStringLiteral("1975"));
    // Appends the marriage of the given family behind the children. The age is 2026 - 1950 = 76,
    // as a year alone has no birthday to wait for.
    EXPECT_EQ(GetLifeSpanTextWithFamily(father, father->GetFamily(0)), "1950 (76 Years)\n1 Child\noo 1975");
}

TEST_F(LivingTest, EstimatedAges)
{
    TPerson* married = Person();
    married->SetSpouse(0, Person());
    married->SetMarriageDate(0, QStringLiteral("1900"));
    // Without a birth date the marriage counts, taken to be at the age of 20: 2026 - 1900 = 126
    // years ago, plus 20.
    EXPECT_EQ(EstimateAgeOfPerson(married), 126 + 20);

    TPerson* parent = Person();
    Child(parent, Person("1950"));
    // The same 20 years are added to the age of a child: 76 + 20 = 96.
    EXPECT_EQ(EstimateAgeOfPerson(parent), 76 + 20);

    TPerson* top = Person();
    TPerson* line = top;
    for (int i = 0; i < 7; ++i)
        line = Child(line, Person());
    // Nobody in this line has a date, so each generation adds 20 years until the depth limit: six
    // steps give 120, and the seventh generation adds nothing.
    EXPECT_EQ(EstimateAgeOfPerson(top), 120);
    // The second argument is the depth already reached. At 6 the estimate gives up with 0, at 5
    // one more step of 20 is possible.
    EXPECT_EQ(EstimateAge(top, 6), 0);
    EXPECT_EQ(EstimateAge(top, 5), 20);
    EXPECT_EQ(EstimateAgeOfPerson(Person("ca. 1850")), 176);
    // The birthday is one day ahead, so a full date gives 75 and not 76.
    EXPECT_EQ(EstimateAgeOfPerson(Person("16.01.1950")), 75);
    EXPECT_EQ(EstimateAgeOfPerson(nullptr), 0);
}

TEST_F(LivingTest, LivingTestAndPrivacy)
{
    const struct {
        const char *birth, *death, *burial;
        const char* deathLine;  // value of a DEAT line without date
        bool living;
        // Counted from death or burial. Without a usable one it is the estimated age less 120, so
        // a person with no dates has -120, and a birth in 1850 gives 176 - 120 = 56.
        int yearsSinceDeath;
        // The limit lies at 30 years under the default options: death on 15.01.1996 reaches it,
        // death one day later gives 29 and does not.
        bool deadLongEnough;
    } cases[] = {
        {"", "", "", "", true, -120, false},
        {"", "", "", "Y", false, -120, false},
        {"", "15.01.1996", "", "", false, 30, true},
        {"", "16.01.1996", "", "", false, 29, false},
        {"", "", "1990", "", false, 36, true},
        {"", "ca. 1990", "", "", false, -120, false},
        {"1850", "", "", "", false, 56, true},
        {"1906", "", "", "", true, 0, false},
    };
    for (const auto& c : cases) {
        TPerson* p = Person(c.birth, c.death, "", c.burial);
        if (*c.deathLine)
            p->AddChildByPath(u"DEAT", QString::fromUtf8(c.deathLine));
        // A death of "ca. 1990" or a bare DEAT Y ends the presumption of life although neither
        // gives a year to count from. Without any such sign, a birth in 1906 still passes at
        // exactly 120 years.
        EXPECT_EQ(p->IsPresumedLiving(), c.living) << c.birth << " " << c.death << " " << c.burial;
        EXPECT_EQ(YearsSinceDeath(p), c.yearsSinceDeath) << c.birth << " " << c.death << " " << c.burial;
        EXPECT_EQ(IsDeadLongEnough(p), c.deadLongEnough) << c.birth << " " << c.death << " " << c.burial;
    }

    // An empty DEAT line does not count.
    TPerson* empty = Person("1990");
    empty->AddChildByPath(u"DEAT", QString());
    EXPECT_TRUE(empty->IsPresumedLiving());
    EXPECT_TRUE(empty->IsLivingCached());
    empty->SetDeathDate(QStringLiteral("2000"));
    // The cached answer does not follow a change of the dates. Code that sets a death has to call
    // ResetLivingCache before the cache tells the truth.
    EXPECT_TRUE(empty->IsLivingCached());  // kept until reset
    empty->ResetLivingCache();
    EXPECT_FALSE(empty->IsLivingCached());

    TOptions& o = Options();
    TPerson* dead = Person("1800", "1850");
    TPerson* living = Person("1990");
    // The options are changed step by step from here on, and each check relies on the ones set
    // before it.
    o.DSLRB = 2;
    o.DSLebende = false;
    o.DSLAnmerkungen = o.DSLQuellen = o.DSLBilder = 1;
    // The three options set to 1 have no effect while DSLebende is off; switched on, they add 4, 8
    // and 16 to the 2.
    EXPECT_EQ(GetPrivacyMask(living), 2);
    EXPECT_EQ(GetPrivacyMask(dead), kPrivacyShowAll);
    o.DSLebende = true;
    EXPECT_EQ(GetPrivacyMask(living), 2 + 4 + 8 + 16);
    o.DSVRB = 1;
    // With DSVRB set to 1, a person dead since 1850 gets the same mask as the living one.
    EXPECT_EQ(GetPrivacyMask(dead), 2 + 4 + 8 + 16);
    o.DSLRB = 3;
    // DSLRB at 3 lifts the limits again, even with the other options still set.
    EXPECT_EQ(GetPrivacyMask(dead), kPrivacyShowAll);
    // No person gives 0, which is not the same as showing everything.
    EXPECT_EQ(GetPrivacyMask(nullptr), 0);
}

TEST_F(LivingTest, AgeAtDateAndCouldBeAlive)
{
    TPerson* p = Person("12.03.1900");
    // A range or period counts by its first year: "bet. 1920 and 1930" is 1920 - 1900 = 20. When
    // the date is a year alone, the birthday in March plays no part.
    const struct {
        const char* date;
        int age;
    } cases[] = {
        {"11.03.1950", 49},     {"bet. 1920 and 1930", 20}, {"from 1920 to 1930", 20},
        {"1925 to 1930", 25},   {"", kUnknownAge},
        // A phrase is not cut at its "to"; its closing parenthesis hides the year.
        {"(1925 to 1930)", kUnknownAge},          {"sometime", kUnknownAge},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p->AgeAtDate(QString::fromUtf8(c.date)), c.age) << c.date;
    EXPECT_EQ(Person()->AgeAtDate(QStringLiteral("1950")), kUnknownAge);
    EXPECT_EQ(Person("", "", "1901")->AgeAtDateFromChristening(QStringLiteral("1950")), 49);

    TPerson* buried = Person("1800", "", "", "1860");
    // A burial bounds the life at its end and the birth at its start: 1861 is too late, 1799 too
    // early.
    EXPECT_FALSE(buried->CouldBeAliveAt(QStringLiteral("1861")));
    EXPECT_TRUE(buried->CouldBeAliveAt(QStringLiteral("1850")));
    EXPECT_FALSE(buried->CouldBeAliveAt(QStringLiteral("1799")));
    TPerson* oldBuried = Person("1700", "", "", "1860");
    EXPECT_FALSE(oldBuried->CouldBeAliveAt(QStringLiteral("1830")));  // 130 years old, no death date
    TPerson* died = Person("1700", "1860");
    // The same 130 years are accepted here, because a known death in 1860 leaves no need to judge
    // by age.
    EXPECT_TRUE(died->CouldBeAliveAt(QStringLiteral("1830")));
    // With nothing known on either side, life cannot be ruled out.
    EXPECT_TRUE(Person()->CouldBeAliveAt(QString()));
}

// An age counts only between dates the program can read: a date phrase
// that happens to hold a year ("about Easter 1850") gives no age, also not a
// negative one, whichever end of the span it stands at.
TEST_F(LivingTest, NoAgeFromDatesThatCannotBeRead)
{
    // Goes through the display form, since that is the form in which the functions under test
    // receive their dates.
    const QString interpreted = GedcomDateToDisplay(QStringLiteral("INT 1950 (after the war)"));
    const struct {
        const char* birth;
        const char* christening;
        QString date;
        // The two ages are independent. With birth "about Easter 1900" and christening 1901, the
        // first stays unknown while the second is 1950 - 1901 = 49, so AgeAtDate does not fall
        // back to the christening.
        int fromBirth, fromChristening;
    } cases[] = {
        // the event's date is a phrase
        {"1926", "", QStringLiteral("about Easter 1850"), kUnknownAge, kUnknownAge},
        {"12.03.1900", "", QStringLiteral("Easter 1950"), kUnknownAge, kUnknownAge},
        {"12.03.1900", "", QStringLiteral("(1950)"), kUnknownAge, kUnknownAge},
        {"12.03.1900", "", QStringLiteral("1950?"), kUnknownAge, kUnknownAge},
        {"", "1901", QStringLiteral("spring of 1950"), kUnknownAge, kUnknownAge},
        // the start is a phrase
        {"about Easter 1900", "", QStringLiteral("1950"), kUnknownAge, kUnknownAge},
        {"", "Whitsun 1901", QStringLiteral("1950"), kUnknownAge, kUnknownAge},
        {"about Easter 1900", "1901", QStringLiteral("1950"), kUnknownAge, 49},
        // readable dates still count, an interpreted one by its date
        {"12.03.1900", "1901", interpreted, 50, 49},
        {"12.03.1900", "", QStringLiteral("abt. 1950"), 50, kUnknownAge},
        // a day the month does not have, at the start or the end
        {"31.02.1900", "", QStringLiteral("1950"), kUnknownAge, kUnknownAge},
        {"12.03.1900", "", QStringLiteral("30.02.1950"), kUnknownAge, kUnknownAge},
        // a Julian leap day is a day
        {"12.03.1650", "", GedcomDateToDisplay(QStringLiteral("@#DJULIAN@ 29 FEB 1700")), 49, kUnknownAge},
    };
    // The last row needs the calendar: 1700 is a leap year in the Julian calendar but not in the
    // Gregorian one. The date lies before 12 March, so 50 becomes 49.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(QString::fromUtf8(c.birth), QString::fromUtf8(c.christening), c.date).toStdString());
        TPerson* p = Person(c.birth, "", c.christening);
        EXPECT_EQ(p->AgeAtDate(c.date), c.fromBirth);
        EXPECT_EQ(p->AgeAtDateFromChristening(c.date), c.fromChristening);
    }
}

TEST_F(LivingTest, Relations)
{
    // Fourteen generations above the first person.
    TPerson* first = Person();
    // Moves up one father at a time, so after the loop it is the topmost of the fourteen and
    // ancestors[0] is the father of the first person.
    TPerson* line = first;
    std::vector<TPerson*> ancestors;
    for (int i = 0; i < 14; ++i) {
        TPerson* father = Person();
        Child(father, line);
        ancestors.push_back(father);
        line = father;
    }
    // A result of one more than the limit means that there are more generations than were asked
    // for. With a limit of 20 the true number, 14, comes back.
    EXPECT_EQ(first->AncestorGenerations(10), 11);
    EXPECT_EQ(first->AncestorGenerations(20), 14);
    EXPECT_EQ(ancestors[0]->DescendantGenerations(10), 1);
    EXPECT_EQ(line->DescendantGenerations(10), 11);

    auto reset = [this] { ResetWorkNumbers(); };
    reset();
    EXPECT_TRUE(first->HasAncestor(line));
    reset();
    EXPECT_FALSE(line->HasAncestor(first));
    reset();
    EXPECT_TRUE(line->HasDescendant(first));
    reset();
    EXPECT_FALSE(first->HasDescendant(line));
    EXPECT_FALSE(first->HasAncestor(nullptr));

    // A person who is its own grandfather: the walk ends.
    TPerson* a = Person();
    TPerson* b = Person();
    // Each of the two becomes the father of the other, which makes every line upwards endless.
    Child(a, b);
    Child(b, a);
    reset();
    // The marks in WorkNumber end this search. AncestorGenerations ends by its limit instead and
    // reports 10 + 1 = 11.
    EXPECT_TRUE(a->HasAncestor(a));
    EXPECT_TRUE(a->IsOwnNearAncestor());
    EXPECT_FALSE(first->IsOwnNearAncestor());
    EXPECT_EQ(a->AncestorGenerations(10), 11);

    TPerson* mother = Person();
    mother->SetSex(2);
    TPerson* s1 = Child(ancestors[0], Person());
    TPerson* s2 = Child(ancestors[0], Person());
    s1->SetMother(mother);
    // A shared father is not enough: s2 has no mother yet. Both parents must be the same, and
    // nobody is a full sibling of himself.
    EXPECT_FALSE(s1->IsFullSiblingOf(s2));
    s2->SetMother(mother);
    EXPECT_TRUE(s1->IsFullSiblingOf(s2));
    EXPECT_FALSE(s1->IsFullSiblingOf(s1));
    EXPECT_EQ(s1->FindParentFamilyWith(mother, ancestors[0]), s1->GetParentFamily());
    EXPECT_EQ(s1->GetParentFamilyN(0), s1->GetParentFamily());
    EXPECT_EQ(s1->GetParentFamilyN(1), nullptr);
    // A null parent is no wildcard: a family with mother and father is not found by the mother
    // alone.
    EXPECT_EQ(s1->FindParentFamilyWith(mother, nullptr), nullptr);

    QList<TPerson*> spouses;
    ancestors[0]->CollectSpouses(spouses);
    // No spouse was set directly. The mother counts because SetMother put her into the family of
    // the children whose father he is.
    EXPECT_TRUE(spouses.contains(mother));
}

TEST_F(LivingTest, ChangeDateText)
{
    TPerson* p = Person();
    EXPECT_EQ(p->GetChangeDateText(), "");
    // The time is stored before its date has a value, so the text must do without the date and
    // without the comma.
    p->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("10:30:00"));
    EXPECT_EQ(p->GetChangeDateText(), "10:30:00");
    // Setting the value of the existing DATE line keeps the TIME line below it, so both appear in
    // the text.
    p->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("5 MAR 2024"));
    EXPECT_EQ(p->GetChangeDateText(), "05.03.2024, 10:30:00");
}

}  // namespace
