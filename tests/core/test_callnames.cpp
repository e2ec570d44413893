// Call-name marks, name shortening, the choice of name forms and moving a
// person to its place in the person list.

#include "../core/PersonFixture.h"
#include "core/CallNames.h"
#include "core/PersonList.h"
#include "settings/Optionen.h"

namespace wzk::test {
namespace {

// Takes its argument by value, so the swaps of control characters 5, 6 and 1 for "<", ">" and "#"
// touch only the copy, and the expected texts can be plain literals.
QString Readable(QString s)
{
    s.replace(QChar(5), u'<').replace(QChar(6), u'>').replace(QChar(1), u'#');
    return s;
}

TEST(CallNames, Marks)
{
    // The two functions differ on an open mark: "Riro _Maria" yields no call name, yet the
    // controls still close at the end of the text. In "_a_b_" the outer underscores pair up and
    // the inner one stays part of the name.
    struct Case {
        const char* text;
        const char* marked;     // GetMarkedCallName
        const char* controls;   // CallNameMarksToControls, readable
    } cases[] = {
        {"Riro _Maria_", "Maria", "Riro <Maria>"},
        {"Riro _Maria", "", "Riro <Maria>"},
        {"Riro __ Maria", "", "Riro <> Maria"},
        {"_a_b_", "a_b", "<a_b>"},
        {"Riro Maria", "", "Riro Maria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(GetMarkedCallName(text), QString::fromUtf8(c.marked));
        EXPECT_EQ(Readable(CallNameMarksToControls(text)), QString::fromUtf8(c.controls));
    }
    // Unlike the pairing above, removal also takes the inner underscore.
    EXPECT_EQ(RemoveCallNameMarks(QStringLiteral("_a_b_")), "ab");
    EXPECT_EQ(MarkCallName(QStringLiteral("Riro Maria"), QStringLiteral("Maria")), "Riro _Maria_");
    // The name is matched anywhere in the text, not just at word starts; a name that isn't found,
    // or an empty one, leaves the text unchanged.
    EXPECT_EQ(MarkCallName(QStringLiteral("Riro Maria"), QStringLiteral("iro")), "R_iro_ Maria");
    EXPECT_EQ(MarkCallName(QStringLiteral("Riro Maria"), QStringLiteral("Ann")), "Riro Maria");
    EXPECT_EQ(MarkCallName(QStringLiteral("Riro Maria"), QString()), "Riro Maria");
}

TEST(CallNames, BookMarkup)
{
    const QString five(QChar(5)), six(QChar(6)), one(QChar(1));
    EXPECT_EQ(CallNameMarksToBookMarkup(QStringLiteral("Riro ") + five + QStringLiteral("Maria") + six),
              "Riro \\UMaria\\u");
    EXPECT_EQ(CallNameMarksToBookMarkup(one + QStringLiteral("Ridav")), "Ridav");
    // A single backslash at the end gets a space after it, but a doubled one doesn't, nor does a
    // text that is nothing but one backslash.
    EXPECT_EQ(CallNameMarksToBookMarkup(QStringLiteral("a\\")), "a\\ ");
    EXPECT_EQ(CallNameMarksToBookMarkup(QStringLiteral("a\\\\")), "a\\\\");
    EXPECT_EQ(CallNameMarksToBookMarkup(QStringLiteral("\\")), "\\");
}

TEST(CallNames, Shortening)
{
    // Each hyphenated part is shortened on its own, and a two-letter part stays whole: "Jo-Riro"
    // keeps "Jo" and gives "Jo-R.".
    struct Case {
        const char* in;
        const char* out;
    } parts[] = {{"Duzidi", "D."}, {"Zaza-Peter", "Z.-P."}, {"Jo-Riro", "Jo-R."}, {"Jo", "Jo"}, {"Ödön", "Ödön"}};
    for (const Case& c : parts)
        EXPECT_EQ(AbbreviateNamePart(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(FormatNameWords(QStringLiteral("  Duzidi\tWolfgang ")), "D. W.");
    EXPECT_EQ(FormatNameWords(QString()), "");
    EXPECT_EQ(GetWordSeparators(QStringLiteral("A B-C\tD")), " -\t");

    // n is read and written: it gives the word to shorten, counted from the left, and comes back
    // as the next one to try. Word 3, "Luise", leaves 2; word 2 is the protected call name, so
    // "Riro" is shortened instead and 0 is left, after which nothing changes.
    int n = 3;
    QString names = FormatNameByWordCount(QStringLiteral("Riro Maria Luise"), n, QStringLiteral("Maria"));
    EXPECT_EQ(names, "Riro Maria L.");
    EXPECT_EQ(n, 2);
    names = FormatNameByWordCount(names, n, QStringLiteral("Maria"));
    EXPECT_EQ(names, "R. Maria L.");
    EXPECT_EQ(n, 0);
    EXPECT_EQ(FormatNameByWordCount(names, n, QStringLiteral("Maria")), names);
    n = 3;  // hyphens separate words too
    EXPECT_EQ(FormatNameByWordCount(QStringLiteral("Anna-Lena Berta"), n, QString()), "Anna-Lena B.");
    // Uses the n left by the call before, now 2, on the full name again, so "Lena" is shortened
    // and "Berta" is not.
    EXPECT_EQ(FormatNameByWordCount(QStringLiteral("Anna-Lena Berta"), n, QString()), "Anna-L. Berta");
    // A count beyond the last word changes nothing.
    n = 9;
    EXPECT_EQ(FormatNameByWordCount(QStringLiteral("Anna Berta"), n, QString()), "Anna Berta");
}

class CallNamePersons : public PersonTest {};

TEST_F(CallNamePersons, NameFormsForNoPerson)
{
    EXPECT_EQ(GetPersonNameText(nullptr, true, true), "...");
    EXPECT_EQ(GetPersonNameTextAlt(nullptr, false, false), "");
    TPerson* p = Make(QStringLiteral("Riro Maria"), 1, QStringLiteral("Ridav"));
    EXPECT_EQ(GetPersonNameText(p, true, false), "Riro Maria Ridav");
    EXPECT_EQ(GetPersonNameText(p, false, false), "Ridav, Riro Maria");
    EXPECT_EQ(GetPersonNameTextAlt(p, true, false), "Riro Maria Ridav");
    // Needs no undoing, because SetUp assigns fresh options before each test.
    Options().NoSurname3 = true;
    EXPECT_EQ(GetPersonNameTextAlt(p, false, false), "Riro Maria");
}

// Persons linked in the order given, as an edited list would be.
class Reposition : public PersonTest {
protected:
    // Appends without sorting, unlike Make, so a test can start with a person out of place. After
    // a move, last_ must still be the tail before more persons are added, since its next link is
    // overwritten.
    TPerson* Add(const char* surname, const char* given, const char* birth = nullptr)
    {
        auto* p = new TPerson(true);
        p->SetSurname(QString::fromUtf8(surname));
        p->SetGivenNames(QString::fromUtf8(given));
        if (birth)
            p->SetBirthDate(QString::fromUtf8(birth));
        if (last_) {
            last_->SetNext(p);
            p->SetPrev(last_);
        }
        last_ = p;
        if (!PersonListAnchor)
            PersonListAnchor = p;
        return p;
    }
    // Starts from FirstPerson because the anchor need not stand on the head of the list. The birth
    // date is added only when there is one, which tells undated namesakes apart.
    static QString Order()
    {
        QStringList names;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            names << p->GetSurname() + u'/' + p->GetGivenNames() +
                         (p->GetBirthDate().isEmpty() ? QString() : u'/' + p->GetBirthDate());
        return names.join(u' ');
    }
    TPerson* last_ = nullptr;
};

TEST_F(Reposition, MovesBackwardAndForward)
{
    Add("Adler", "A");
    Add("Berg", "B");
    TPerson* moved = Add("Zimmermann", "Z");
    Add("Meier", "M");
    Add("Zander", "Z");
    RepositionPersonInList(moved);  // forward: after every smaller name
    EXPECT_EQ(Order(), "Adler/A Berg/B Meier/M Zander/Z Zimmermann/Z");
    // Changing the surname doesn't move the person; the order changes only with the next
    // reposition call.
    moved->SetSurname(QStringLiteral("Baum"));
    RepositionPersonInList(moved);
    EXPECT_EQ(Order(), "Adler/A Baum/Z Berg/B Meier/M Zander/Z");
    moved->SetSurname(QStringLiteral("Aaron"));
    RepositionPersonInList(moved);
    EXPECT_EQ(Order(), "Aaron/Z Adler/A Berg/B Meier/M Zander/Z");
    EXPECT_EQ(FirstPerson(PersonListAnchor), moved);
    RepositionPersonInList(nullptr);
}

TEST_F(Reposition, NamesakesByDateUndatedFirst)
{
    Add("Berg", "A", "1900");
    TPerson* undated = Add("Berg", "A");
    Add("Berg", "A", "1950");
    RepositionPersonInList(undated);
    EXPECT_EQ(Order(), "Berg/A Berg/A/1900 Berg/A/1950");
    // Appended behind 1950, which is still the tail after the undated person moved to the front,
    // then moved back between 1900 and 1950.
    TPerson* late = Add("Berg", "A", "1920");
    RepositionPersonInList(late);
    EXPECT_EQ(Order(), "Berg/A Berg/A/1900 Berg/A/1920 Berg/A/1950");
}

TEST_F(Reposition, GivenNamesStandInForAMissingSurname)
{
    Add("Adler", "X");
    Add("Berg", "X");
    // Compared as "Ann", the person lands between "Adler" and "Berg"; an empty surname compared as
    // it stands would sort before both.
    TPerson* p = Add("", "Ann");
    RepositionPersonInList(p);
    EXPECT_EQ(Order(), "Adler/X /Ann Berg/X");
}

}  // namespace
}  // namespace wzk::test
