// Operations on a person's fact lines, the pieces of the ancestor and
// descendant list lines, and the proposals of the automatic research tasks.

#include "KinshipTestSupport.h"
#include "TagNamedLanguage.h"
#include "base/StringList.h"
#include "core/ListLines.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/PersonFacts.h"
#include "core/PersonQueries.h"
#include "core/ResearchTasks.h"
#include "settings/Optionen.h"

namespace wzk::test {
namespace {

class PersonFacts : public FamilyTest {
protected:
    void TearDown() override
    {
        // The selection is a global list whose nodes point at persons. It is emptied before the
        // base class tears down, so no node is left over for the next test.
        ClearPersonSelection();
        FamilyTest::TearDown();
    }
    // Names of the selected persons from first to last. PersonSelection may point at a node inside
    // the list, so the walk goes back over Prev to the head before it collects. With no selection
    // both loops are skipped and the result is empty.
    static QStringList Selected()
    {
        QStringList out;
        TSelectionNode* n = PersonSelection;
        while (n && n->Prev)
            n = n->Prev;
        for (; n; n = n->Next)
            out << Name(n->Person);
        return out;
    }
};

TEST_F(PersonFacts, AddressesMoveIntoResidences)
{
    struct Case {
        const char* lines;
        bool moved;
        const char* after;
    };
    // Without an ADDR the call reports false and leaves the tree alone. Otherwise the new RESI
    // lines go behind the lines that stay, which is why OCCU comes first in the second case; its
    // second residence gets no date or place because the first has used up both. The lower-case
    // tag is accepted and kept as written, and lines below the address sink one level with it, so
    // CITY goes from 2 to 3.
    const Case cases[] = {
        {"1 BIRT\n2 DATE 1900", false, "1 BIRT\n2 DATE 1900"},
        // Each residence takes the first remaining DATE and PLAC.
        {"1 ADDR Hauptstr. 1\n1 DATE 1950\n1 ADDR Ring 2\n1 PLAC Ulm\n1 OCCU Baker",
         true,
         "1 OCCU Baker\n1 RESI\n2 ADDR Hauptstr. 1\n2 DATE 1950\n2 PLAC Ulm\n1 RESI\n2 ADDR Ring 2"},
        {"1 addr lower\n2 CITY Kiel", true, "1 RESI\n2 addr lower\n3 CITY Kiel"},
    };
    for (const Case& c : cases) {
        BarePerson p;
        BuildTree(p.Data, QString::fromLatin1(c.lines));
        EXPECT_EQ(MoveAddressesIntoResidence(&p), c.moved) << c.lines;
        // The expected text goes through the same builder, so both dumps have one form and a
        // difference can only lie in the lines themselves.
        TMyData expected;
        BuildTree(&expected, QString::fromLatin1(c.after));
        EXPECT_EQ(DumpTree(p.Data), DumpTree(&expected)) << c.lines;
    }
    // A null person is accepted and counts as nothing changed.
    EXPECT_FALSE(MoveAddressesIntoResidence(nullptr));
}

TEST_F(PersonFacts, DeathCausesPlacesAndTheFactFilter)
{
    TPerson* p = Make("Anna", 2, "Alt");
    TPerson* q = Make("Karl", 1, "Berg");
    TMyData* fam = Family(q, p, {});
    BuildTree(p->Data, QStringLiteral("1 DEAT\n2 CAUS fever\n2 PLAC Ulm\n1 DEAT\n2 CAUS\n1 deat\n2 CAUS war\n"
                                      "1 BIRT\n2 PLAC Kiel"));
    BuildTree(fam, QStringLiteral("1 MARR\n2 PLAC Bonn\n2 DATE 1925"));
    QList<TMyData*> causes;
    // Three deaths are entered, but the one with an empty CAUS is left out, which gives 2. The
    // list receives the event lines, not the CAUS lines below them, and the lower-case deat is
    // found as well.
    EXPECT_EQ(CollectDeathCauses(p, &causes), 2);
    EXPECT_EQ(causes, (QList<TMyData*>{p->FindChildN(u"DEAT", 0), p->FindChildN(u"deat", 0)}));

    TStringList places;
    EXPECT_EQ(CollectPlaceEvents(p, &places, QString()), 3);  // the person's two, the family's one
    // The return value is the number of entries added by this call, not the length of the list.
    // The marriage in Bonn fits the filter but is in the list from the call before, so the result
    // is 0.
    EXPECT_EQ(CollectPlaceEvents(p, &places, QStringLiteral("Bonn")), 0);  // already listed
    // the same with the caller keeping the listed facts: the partner adds only his own
    TStringList again;
    // The set carries the listed facts from one call to the next. Anna brings in the marriage of
    // the shared family, so Karl, who has no place of his own, adds nothing, and set and list both
    // end with 3 entries.
    QSet<const TMyData*> listed;
    EXPECT_EQ(CollectPlaceEvents(p, &again, QString(), &listed), 3);
    EXPECT_EQ(CollectPlaceEvents(q, &again, QString(), &listed), 0);
    EXPECT_EQ(listed.size(), again.Count());

    struct Case {
        QStringList tags;
        QStringList places;
        bool match;
    };
    // Empty lists set no condition. When both are filled, one and the same fact has to meet them:
    // Anna has a birth and a fact in Bonn, but her birth was in Kiel, so BIRT with Bonn fails.
    const Case cases[] = {
        {{}, {}, true},
        {{"MARR"}, {"Bonn"}, true},  // through the family
        {{"BIRT"}, {"Bonn"}, false},
        {{"DEAT"}, {"Ulm"}, true},
    };
    for (const Case& c : cases) {
        TStringList tags;
        TStringList where;
        for (const QString& t : c.tags)
            tags.Add(t);
        for (const QString& w : c.places)
            where.Add(w);
        EXPECT_EQ(MatchesTagPlaceFilter(p, tags, where), c.match) << c.tags.join(u',').toStdString();
    }
}

TEST_F(PersonFacts, SurnameLineEnds)
{
    TPerson* p = Make("Anna", 2, "Alt");
    // A person without parents is a line of one generation, so the bound 1 holds. Each further
    // bearer of the surname makes the line one longer: Olga brings it to 2 and Gerd to 3. Otto is
    // called Berg and does not carry it on.
    EXPECT_TRUE(SurnameLineEndsWithin(p, 1));
    TPerson* father = Make("Otto", 1, "Berg");
    TPerson* mother = Make("Olga", 2, "Alt");
    Family(father, mother, {p});
    EXPECT_FALSE(SurnameLineEndsWithin(p, 1));
    // The mother carries the surname: her line (no parents) ends in 2.
    EXPECT_TRUE(SurnameLineEndsWithin(p, 2));
    TPerson* grandfather = Make("Gerd", 1, "Alt");
    Family(grandfather, nullptr, {mother});
    EXPECT_FALSE(SurnameLineEndsWithin(p, 2));
    EXPECT_TRUE(SurnameLineEndsWithin(p, 3));
    EXPECT_TRUE(SurnameLineEndsWithin(p, 0));  // no bound: the line ends somewhere
}

TEST_F(PersonFacts, SiblingsTextByLine)
{
    TagNamedLanguage english(QStringLiteral("English"), 1033);
    TPerson* father = Make("Otto", 1, "Alt");
    TPerson* mother = Make("Olga", 2, "Alt");
    TPerson* otherWife = Make("Wera", 2, "Wolf");
    TPerson* otherHusband = Make("Fritz", 1, "Fink");
    TPerson* p = Make("Anna Maria", 2, "Alt");
    TPerson* sam = Make("Sam", 1, "Alt");
    // A sibling without a name gets no place in the text and is not in SiblingTextCount, but can
    // still be the answer of LastMatchingSibling.
    TPerson* nameless = Make("", 1, "Alt");
    TPerson* hugo = Make("Hugo", 1, "Alt");
    TPerson* hanna = Make("Hanna", 2, "Fink");
    Family(father, mother, {p, sam, nameless});
    Family(father, otherWife, {hugo});
    Family(otherHusband, mother, {hanna});
    // The call name takes the place of all given names in the text, so Anna Maria appears as
    // Maria.
    SetCallName(p->FindChildN(u"NAME", 0), QStringLiteral("Maria"));

    struct Case {
        int geschwister;
        int liste;
        int linie;
        const char* text;
        int count;
        // The expected answer of LastMatchingSibling. A dash stands for the nameless sibling,
        // which has no name to compare, and Anna's own name is expected where the options ask for
        // no siblings.
        const char* last;
    };
    const Case cases[] = {
        {0, 0, 0, "1. Maria Alt", 0, "Anna Maria"},
        {1, 1, 0, "1. Maria Alt", 0, "Anna Maria"},          // siblings only in list kind 0
        {1, 0, 0, "1. Sam and Maria Alt", 1, "-"},           // the nameless full sibling counts last
        {1, 0, 1, "1. Sam, Hugo and Maria Alt", 2, "Hugo"},  // same father
        {1, 0, 2, "1. Sam, Hanna and Maria Alt", 2, "-"},    // same mother
    };
    for (const Case& c : cases) {
        Options().Geschwister = c.geschwister;
        Options().Liste = c.liste;
        Options().Linie = c.linie;
        // GetSiblingsText adds to the global selection, so it must be emptied for each case or the
        // sizes below would add up over the cases.
        ClearPersonSelection();
        EXPECT_EQ(GetSiblingsText(QStringLiteral("1."), p), QString::fromLatin1(c.text));
        EXPECT_EQ(SiblingTextCount, c.count);
        // The named siblings are selected together with the person, who comes last. Sam and Hugo
        // with Anna make 3 entries for a count of 2.
        EXPECT_EQ(Selected().size(), c.count + 1);
        EXPECT_EQ(Selected().last(), "Anna Maria");
        EXPECT_EQ(p->WorkNumber, 1);
        TPerson* last = LastMatchingSibling(p);
        EXPECT_EQ(last ? (last == nameless ? QStringLiteral("-") : Name(last)) : QString(),
                  QString::fromLatin1(c.last))
            << c.text;
    }
    TPerson* blank = Make("", 0, "");
    // A missing given name and a missing surname each become three dots. The sibling options are
    // still on from the last case, but this person has no family, so the text stays a single name.
    EXPECT_EQ(GetSiblingsText(QStringLiteral("2."), blank), "2. ... ...");
}

TEST_F(PersonFacts, PersonsFromNameTexts)
{
    struct Case {
        const char* text;
        const char* given;
        const char* surname;
    };
    // The surname can have more than one word: it starts at "van", not at the last blank. Dots in
    // brackets give a person with dots as surname and no given name. The escapes are the UTF-8
    // bytes of the two umlauts, since the function takes bytes and not a QString.
    const Case cases[] = {
        {"(...)", "", "..."},
        {"Anna Maria van Berg", "Anna Maria", "van Berg"},
        {"J\xC3\xBCrgen M\xC3\xBCller", "J\xC3\xBCrgen", "M\xC3\xBCller"},
    };
    for (const Case& c : cases) {
        TPerson* p = PersonFromNameBytes(c.text);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetGivenNames(), QString::fromUtf8(c.given)) << c.text;
        EXPECT_EQ(p->GetSurname(), QString::fromUtf8(c.surname)) << c.text;
        // The new person can already be found under its own reference and carries its RIN and _UID
        // lines. These checks have to stand before the delete, which ends the life of p.
        EXPECT_EQ(AllData->GetPerson(p->XrefId), p);
        EXPECT_TRUE(p->HasTag(u"RIN"));
        EXPECT_TRUE(p->HasTag(u"_UID"));
        delete p;
    }
}

TEST_F(PersonFacts, ResearchTasksOfASmallFamilyWithGaps)
{
    TagNamedLanguage english(QStringLiteral("English"), 1033);
    TMyData* source = AllData->CreateRecord("SOUR");
    source->AddChildByPath(u"TITL", QStringLiteral("Church book ?"));
    // Anna: no birth, no parents, a second name cited from a doubtful source.
    TPerson* p = Make("Anna", 2, "Alt");
    TPerson* q = Make("Karl", 1, "Berg");
    // Anna gets two families, because a task from a family names the partner in brackets: "(Karl
    // Berg)" for the first and an empty "()" for the second, which has no partner.
    TMyData* withPartner = Family(q, p, {});
    TMyData* alone = Family(nullptr, p, {});
    BuildTree(p->Data, QStringLiteral("1 NAME Anna /Berg/\n2 GIVN Anna\n2 SURN Berg\n2 SOUR %1\n"
                                      "1 NOTE who?\n"
                                      "1 DEAT\n2 DATE ABT 1970?\n2 PLAC Ulm?\n"
                                      "1 OCCU Baker\n2 DATE 1920\n"
                                      "1 RESI\n2 PLAC Kiel\n2 SOUR @S9@\n"
                                      "1 CHR\n2 PLAC Bonn\n3 SOUR @S9@\n"
                                      "1 BURI\n2 DATE\n"
                                      "1 _MILT\n2 DATE 1940\n"
                                      "1 CHAN\n2 DATE 1 JAN 2000")
                           .arg(source->GetXrefId()));
    BuildTree(withPartner, QStringLiteral("1 DIV\n2 PLAC ?\n2 SOUR @S9@"));
    BuildTree(alone, QStringLiteral("1 MARR\n2 DATE 1925?"));

    TStringList list;
    list.Add(QStringLiteral("kept"));
    // Tasks are appended to what the list holds, so "kept" stays in front, and the test has to
    // clear the list itself before the next check.
    CollectQuestionMarkTasks(p, list);
    // The name is reported although its own lines hold no question mark: it cites the source whose
    // title ends in one. The note "who?" gives no task. The person's own facts come first, then
    // those of the families.
    EXPECT_EQ(list.ToStringList(), (QStringList{"kept", "Name (Anna Berg): question mark found",
                                        "Death, Date: question mark found", "Death, Place: question mark found",
                                        "Divorce, Place (Karl Berg): question mark found",
                                        "Marriage, Date (): question mark found"}));
    list.Clear();
    CollectMissingSourceTasks(p, list);
    // A source has to stand directly below the event. The christening has one only below its place
    // and is reported, while the residence and the divorce cite theirs directly and are not. The
    // burial is reported even with an empty date. _MILT and CHAN have dates but no source, and yet
    // give no task.
    EXPECT_EQ(list.ToStringList(), (QStringList{"Death: no source given", "Occupation: no source given",
                                        "Christening: no source given", "Burial: no source given",
                                        "Marriage (): no source given"}));

    // The partner has no source at all: the person-level test of the task
    // creation; his lines without date or place propose nothing.
    EXPECT_EQ(CountTagDeep(q, u"SOUR"), 1);  // the divorce of the shared family
    TPerson* child = Make("Carl", 1, "Berg");
    EXPECT_EQ(CountTagDeep(child, u"SOUR"), 0);
    list.Clear();
    CollectQuestionMarkTasks(child, list);
    CollectMissingSourceTasks(child, list);
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace wzk::test
