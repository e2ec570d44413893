// Godparents and witnesses: the link forms, counting and finding links,
// the free texts, the back-reference lists (which never keep a line that
// was destroyed, however it went), and the items of the two menus.

#include "PersonFixture.h"
#include "core/Godparents.h"

#include <functional>

namespace wzk::test {
namespace {

// Builds small trees of event lines below persons and family records and checks what the godparent
// and witness functions read from them and write to them. The helpers turn level-numbered text
// into lines below a christening or a marriage, and hand back the event line that the functions
// take. The first tests work on those lines alone. The later ones need a second step: a
// registering call walks the events and enters each one in the list of the person its link names,
// and the lists and menus show nothing before that. A list therefore points into trees that other
// objects own, which is why the ways of destroying them get a test of their own.
class Godparents : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        InstallGodparentHooks();
    }

    // A christening of the child with the given lines below it.
    TMyData* Christening(TPerson* child, const QString& lines)
    {
        // Levels in the text count from the event, not from the record: a line of level 1 becomes
        // a direct child of CHR, so GetChild(0) of the event is the first line given.
        TMyData* chr = child->Data->NewChild(u"CHR");
        BuildTree(chr, lines);
        return chr;
    }

    // A family of the partners with a marriage holding the lines.
    TMyData* Marriage(TPerson* husband, TPerson* wife, const QString& lines, TMyData** familyOut = nullptr)
    {
        // The marriage line is what comes back, since the witness functions start from the event.
        // The family record goes out through familyOut for tests that also put lines beside the
        // marriage or delete the record; without the argument it is not reported.
        TMyData* family = AllData->MakeFamily(husband, wife, true);
        TMyData* marr = family->NewChild(u"MARR");
        BuildTree(marr, lines);
        if (familyOut)
            *familyOut = family;
        return marr;
    }

    // Takes a person out of the person list before it is freed.
    static void Unlist(TPerson* p)
    {
        // Both neighbours are joined past p, while p keeps its own Prev and Next, so the anchor
        // below can still be chosen from them.
        if (p->Prev)
            p->Prev->Next = p->Next;
        if (p->Next)
            p->Next->Prev = p->Prev;
        // An anchor on p would point to freed memory after the delete. It moves to the previous
        // person, or to the next one if p was the first; with p alone in the list it becomes null.
        if (PersonListAnchor == p)
            PersonListAnchor = p->Prev ? p->Prev : p->Next;
    }

    static QString Link(const char* tag, TPerson* p, const char* subTag, const char* value)
    {
        // Without a person the link names @I99@, an id that stands for nobody in these tests. For
        // Anna with id @I2@ the text is "1 _ASSO @I2@" and below it "2 RELA Godparent". One arg
        // call fills all four places, so a percent sign in a value is not taken for another place.
        return QStringLiteral("1 %1 %2\n2 %3 %4").arg(QLatin1String(tag), p ? p->XrefId : QStringLiteral("@I99@"),
                                                       QLatin1String(subTag), QLatin1String(value));
    }
};

TEST_F(Godparents, LinkFormsUnderPersonAndFamilyEvents)
{
    // The two flags are independent, because a link with "Zeuge" counts as both.
    struct Row {
        const char* lines;  // one line below the event, with its sub-lines
        bool godparent;
        bool witness;
    };
    // The rows pin down three rules. Role texts ignore letter case but must match as a whole, so
    // "Godparents" is refused. The same text can count under one tag and not under another:
    // "Witness" makes a witness below ASSO but not below _ASSO. The test makes no person, so a
    // link is judged without looking up whom it names.
    const Row rows[] = {
        {"1 _ASSO @I1@\n2 RELA Godparent", true, false},
        {"1 _ASSO @I1@\n2 RELA GODPARENT", true, false},
        {"1 _ASSO @I1@\n2 RELA Godparents", false, false},
        {"1 _ASSO @I1@\n2 RELA Zeuge", true, true},
        {"1 _ASSO @I1@\n2 RELA Witness", false, false},
        {"1 _ASSO @I1@\n2 RELA Witness_of_Civil_Marriage", false, true},
        {"1 ASSO @I1@\n2 RELA Witness", false, true},
        {"1 ASSO @I1@\n2 RELA Godparent", true, false},
        {"1 _WTN @I1@\n2 TYPE GODPARENT", true, false},
        {"1 _WTN @I1@\n2 TYPE WITNESS_OF_MARRIAGE", false, true},
        {"1 _SHAR @I1@\n2 ROLE Godparent", true, false},
        {"1 _SHAR @I1@\n2 ROLE witness", false, true},
        {"1 _ASSO @I1@\n2 NOTE x\n3 RELA Godparent", true, false},  // anywhere in the subtree
        {"1 _asso @I1@\n2 RELA Godparent", false, false},            // tags compared exactly
        {"1 _GODP @I1@\n2 RELA Godparent", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        TMyData event;
        BuildTree(&event, QString::fromLatin1(row.lines));
        EXPECT_EQ(IsGodparentLink(event.GetChild(0)), row.godparent);
        EXPECT_EQ(IsWitnessLink(event.GetChild(0)), row.witness);
        // The count over an event with a single line must agree with the test of that line, so
        // both have to apply the same rule.
        EXPECT_EQ(CountGodparents(&event), row.godparent ? 1 : 0);
    }
}

TEST_F(Godparents, CountingAndFindingGodparentLinks)
{
    TPerson* child = Make("Child");
    TPerson* anna = Make("Anna", 2);
    TPerson* bert = Make("Bert", 1);
    // The event gets five children: Anna, nobody, the free text, Anna again and Bert. The text is
    // no link and takes no position, so Bert is child 4 but link 3, and the second link to Anna is
    // child 3 but link 2.
    TMyData* chr = Christening(child, Link("_ASSO", anna, "RELA", "Godparent") + u'\n' +
                                          Link("ASSO", nullptr, "RELA", "Godparent") + u'\n' +
                                          QStringLiteral("1 _GODP Carl\n") + Link("_SHAR", anna, "ROLE", "Godparent") +
                                          u'\n' + Link("_ASSO", bert, "RELA", "Zeuge"));
    EXPECT_EQ(CountGodparents(chr), 4);  // the line naming nobody counts
    EXPECT_EQ(GetGodparent(chr, 0), anna);
    EXPECT_EQ(GetGodparent(chr, 1), nullptr);
    // A null person does not mean that the position is empty: the link line is there and keeps its
    // value. Past the last position, and for -1, the line itself is null.
    EXPECT_EQ(GetGodparentLink(chr, 1)->GetValue(), "@I99@");
    EXPECT_EQ(GetGodparent(chr, 3), bert);
    EXPECT_EQ(GetGodparentLink(chr, 4), nullptr);
    EXPECT_EQ(GetGodparentLink(chr, -1), nullptr);
    EXPECT_EQ(FindGodparentLink(chr, anna), chr->GetChild(3));  // the last of two
    // A search for null finds nothing, although one of the links names nobody.
    EXPECT_EQ(FindGodparentLink(chr, nullptr), nullptr);
    EXPECT_TRUE(HasGodparent(chr, bert));
    EXPECT_FALSE(HasGodparent(chr, child));
    EXPECT_EQ(CountMarriageWitnesses(chr), 1);  // "Zeuge" counts for both
}

TEST_F(Godparents, WitnessesOfTheEventThenOfItsRecord)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TPerson* x = Make("X");
    TPerson* y = Make("Y");
    TMyData* family = nullptr;
    TMyData* marr = Marriage(h, w, Link("_ASSO", x, "RELA", "Witness_of_Marriage"), &family);
    // This line goes directly below the family record, beside MARR, and still counts for the
    // marriage.
    BuildTree(family, Link("ASSO", y, "RELA", "Witness"));
    EXPECT_EQ(CountMarriageWitnesses(marr), 2);
    EXPECT_EQ(GetMarriageWitness(marr, 0), x);
    // Positions run through the event's own links first and go on into the record: 0 is X below
    // MARR, 1 is Y below the family.
    EXPECT_EQ(GetMarriageWitnessLink(marr, 1)->GetParent(), family);
    EXPECT_EQ(GetMarriageWitness(marr, 1), y);
    EXPECT_EQ(GetMarriageWitnessLink(marr, 2), nullptr);
    // Asked for the record itself, the count takes the lines directly below it. Y counts, X one
    // level deeper does not.
    EXPECT_EQ(CountMarriageWitnesses(family), 1);
    EXPECT_EQ(FindMarriageWitnessLink(marr, y), GetMarriageWitnessLink(marr, 1));
    EXPECT_TRUE(HasMarriageWitness(marr, x));
    EXPECT_EQ(CountGodparents(marr), 0);
}

TEST_F(Godparents, FreeTextsReadInOrderAndReplacedByOneLine)
{
    struct Row {
        const char* eventLines;
        const char* recordLines;  // lines of the record that holds the event
        bool godparents;          // else witnesses
        const char* read;
        const char* afterSet;     // the event's lines (levels in the record) after setting "New"
        const char* recordAfter;
    };
    // Texts are gathered tag by tag, and within a tag the event comes before its record. In the
    // second row Hans (_GODP) and Gerd (_PATE) from the record come before Emil (_GODF) and Dora
    // (GODP) from the event, with Fritz (_WITN) last; the comma after "Emil" is dropped. Setting a
    // text removes the lines it was read from, in the record too, and leaves links and the other
    // role's lines.
    const Row rows[] = {
        {"1 _GODP Anna\n1 _GODP Bert\n1 WITN Carl", "", true, "Anna, Bert, Carl", "2 _GODP New", ""},
        {"1 GODP Dora\n1 _GODF Emil,\n1 _WITN Fritz", "1 _PATE Gerd\n1 _GODP Hans", true,
         "Hans, Gerd, Emil, Dora, Fritz", "2 _GODP New", ""},
        // The lines' order does not matter, only their tags'.
        {"1 WITN Olga\n1 _GODP Paul\n1 _GODF Quirin\n1 _GODP Rosa", "1 _PATE Sven", true, "Paul, Rosa, Sven, Quirin, Olga",
         "2 _GODP New", ""},
        {"1 _SHAN Ida\n2 ROLE godparent\n1 _SHAN Jan\n2 ROLE Witness", "", true, "Ida",
         "2 _SHAN Jan\n3 ROLE Witness\n2 _GODP New", ""},
        {"1 _SHAN Ida\n2 ROLE godparent\n1 _SHAN Jan\n2 ROLE Witness", "", false, "Jan",
         "2 _SHAN Ida\n3 ROLE godparent\n2 _WITN New", ""},
        {"1 _WITN Karl\n1 WITN Lene\n1 _ASSO @I1@\n2 RELA Witness_of_Marriage", "1 _WITN Max\n1 _GODP Nina", false,
         "Karl, Max, Lene", "2 _WITN New\n2 _ASSO @I1@\n3 RELA Witness_of_Marriage", "1 _GODP Nina"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.eventLines);
        TMyData record;
        BuildTree(&record, QString::fromLatin1(row.recordLines));
        TMyData* event = record.NewChild(u"CHR");
        BuildTree(event, QString::fromLatin1(row.eventLines));
        // Both roles go through the same steps; the row picks the pair of functions, which works
        // because the signatures are alike.
        const auto get = row.godparents ? &GetGodparentsText : &GetWitnessesText;
        const auto set = row.godparents ? &SetGodparentsText : &SetWitnessesText;
        EXPECT_EQ(get(event), row.read);
        // Setting the text just read must leave the separate lines as they are. If it rewrote
        // them, the three lines of the first row would collapse into one _GODP line.
        const QString before = DumpTree(&record);
        set(event, QString::fromLatin1(row.read));  // the text already read changes nothing
        EXPECT_EQ(DumpTree(&record), before);
        set(event, QStringLiteral("New"));
        EXPECT_EQ(DumpTree(event), row.afterSet);
        // With the event taken out, the dump shows just what the setter left of the record's own
        // lines.
        record.DeleteChildAt(record.IndexOfChild(event));
        EXPECT_EQ(DumpTree(&record), row.recordAfter);
    }
}

TEST_F(Godparents, RegisteringFillsEachListOnce)
{
    TPerson* child = Make("Child");
    TPerson* anna = Make("Anna", 2);
    TMyData* chr = Christening(child, Link("_ASSO", anna, "RELA", "Godparent") + u'\n' +
                                          Link("_ASSO", nullptr, "RELA", "Godparent"));
    TMyData* birt = child->Data->NewChild(u"BIRT");  // takes no godparents
    BuildTree(birt, Link("_ASSO", anna, "RELA", "Godparent"));
    // The second call reports success again but adds no second entry, so the result tells that
    // there are links, not that the list grew.
    EXPECT_TRUE(child->RegisterGodparentRefs());
    EXPECT_TRUE(child->RegisterGodparentRefs());
    EXPECT_EQ(anna->GodparentRefCount(), 1);
    // The list belongs to the person named and holds the event, not the link line below it.
    EXPECT_EQ(anna->GetGodparentRef(0), chr);
    EXPECT_EQ(anna->GetGodparentRef(1), nullptr);
    // Anna has no event with godparents of her own; being one elsewhere does not count here.
    EXPECT_FALSE(anna->RegisterGodparentRefs());
    EXPECT_EQ(child->GodparentRefCount(), 0);

    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TMyData* family = nullptr;
    TMyData* marr = Marriage(h, w, Link("ASSO", anna, "RELA", "Witness"), &family);
    // The call takes the family record and finds the marriage by itself; what it enters is the
    // MARR line.
    EXPECT_TRUE(RegisterWitnessRefs(family));
    EXPECT_FALSE(RegisterWitnessRefs(nullptr));
    EXPECT_EQ(anna->WitnessRefCount(), 1);
    EXPECT_TRUE(anna->HasWitnessRef(marr));

    anna->ReplaceGodparentRef(birt, marr);  // not in the list: nothing
    EXPECT_EQ(anna->GetGodparentRef(0), chr);
    anna->AddGodparentRef(chr);
    EXPECT_EQ(anna->GodparentRefCount(), 1);
    EXPECT_EQ(h->GodparentRefCount(), 0);
}

// However a listed line goes, no list keeps it; destroying a godparent takes
// its link lines out of the events.
TEST_F(Godparents, NoListKeepsALineThatWasDestroyed)
{
    // eventGone tells which side survives. If true, the events are destroyed and the godparent's
    // lists are checked; if false, the godparent is destroyed and the events are checked. The
    // other side must not be touched after destroy.
    struct Row {
        const char* how;
        std::function<void(TPerson* child, TPerson* godparent, TMyData* chr, TMyData* family, TMyData* marr)> destroy;
        bool eventGone;
    };
    const std::vector<Row> rows = {
        {"event deleted", [](TPerson*, TPerson*, TMyData* chr, TMyData*, TMyData* marr) { delete chr; delete marr; }, true},
        {"link lines deleted first, events later",
         [](TPerson*, TPerson*, TMyData* chr, TMyData*, TMyData* marr) {
             // With the link lines gone, nothing below the events names the godparent any more, so
             // the entries have to be removed without reading the links.
             delete chr->GetChild(0);
             delete marr->GetChild(0);
             delete chr;
             delete marr;
         },
         true},
        {"without tag catalogue, events deleted",
         [](TPerson*, TPerson*, TMyData* chr, TMyData*, TMyData* marr) {
             // The entries must go even when no tag catalogue can be asked; the end of the round
             // puts the pointer back.
             TagInfo = nullptr;
             delete chr;
             delete marr;
         },
         true},
        {"events moved below another line, then deleted",
         [](TPerson* child, TPerson*, TMyData* chr, TMyData* family, TMyData* marr) {
             TMyData* holder = child->Data->NewChild(u"EVEN");
             // Releasing takes the event out of its parent without destroying it. It then dies as
             // a descendant of another line, at a depth where events are not normally found.
             holder->AdoptChild(QStringLiteral("CHR"), child->Data->ReleaseChildAt(child->Data->IndexOfChild(chr)));
             TMyData* famHolder = family->NewChild(u"EVEN");
             famHolder->AdoptChild(QStringLiteral("MARR"), family->ReleaseChildAt(family->IndexOfChild(marr)));
             delete holder;
             delete famHolder;
         },
         true},
        {"child and family deleted",
         [](TPerson* child, TPerson*, TMyData*, TMyData* family, TMyData*) {
             // Unlisting comes first, or the neighbours in the person list would keep pointers to
             // the freed person. The christening goes with the child's data.
             Unlist(child);
             delete child;
             DeleteFamilyRecord(family);
         },
         true},
        {"godparent deleted",
         [](TPerson*, TPerson* godparent, TMyData*, TMyData*, TMyData*) {
             Unlist(godparent);
             delete godparent;
         },
         false},
    };
    TGedcomTagInfo* const catalogue = TagInfo;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        TPerson* child = Make("Child");
        TPerson* godparent = Make("Anna", 2);
        TPerson* h = Make("H", 1);
        TPerson* w = Make("W", 2);
        TMyData* chr = Christening(child, Link("_ASSO", godparent, "RELA", "Godparent"));
        TMyData* family = nullptr;
        TMyData* marr = Marriage(h, w, Link("_ASSO", godparent, "RELA", "Witness_of_Marriage"), &family);
        // Persons of earlier rounds stay in the data, but each round makes its own godparent, so
        // exactly one entry per list is expected.
        RegisterAllGodparentAndWitnessRefs();
        ASSERT_EQ(godparent->GodparentRefCount(), 1);
        ASSERT_EQ(godparent->WitnessRefCount(), 1);
        ASSERT_EQ(BackRefHolders(chr), QList<TPerson*>{godparent});

        row.destroy(child, godparent, chr, family, marr);
        if (row.eventGone) {
            EXPECT_EQ(godparent->GodparentRefCount(), 0);
            EXPECT_EQ(godparent->WitnessRefCount(), 0);
        } else {
            EXPECT_EQ(CountGodparents(chr), 0);
            EXPECT_EQ(CountMarriageWitnesses(marr), 0);
            EXPECT_TRUE(BackRefHolders(chr).isEmpty());
            // The surviving event must also lose its mark of being listed, since no person holds
            // it any more.
            EXPECT_FALSE(chr->InBackRefs);
        }
        TagInfo = catalogue;
    }
}

TEST_F(Godparents, MenusOfGodchildrenAndWitnessedPartnerships)
{
    // Given names come first in the captions, which the expected "Ben Bach" relies on.
    Options().VornamenZuerstImNavigator = true;
    TPerson* anna = Make("Anna", 2, "Alt");
    TPersonMenu menu;
    // A leftover item shows that filling empties the menu first, even when there is nothing to put
    // in.
    menu.Items.append(TPersonMenuItem{QStringLiteral("stale"), QString(), 7});
    anna->FillGodparentMenu(menu);
    EXPECT_EQ(menu.Tag, 1);
    EXPECT_TRUE(menu.Items.isEmpty());

    TPerson* boy = Make("Ben", 1, "Bach");
    TPerson* girl = Make("Cora", 2, "Bach");
    TPerson* lone = Make("Dirk", 1, "Dorn");
    Christening(boy, Link("_ASSO", anna, "RELA", "Godparent"));
    Christening(girl, Link("_ASSO", anna, "RELA", "Godparent"));
    // A family without a second partner, for the caption in which "..." takes the missing name's
    // place.
    TMyData* family = AllData->MakeFamily(lone, nullptr, true);
    BuildTree(family->NewChild(u"MARR"), Link("_ASSO", anna, "RELA", "Witness_of_Marriage"));
    RegisterAllGodparentAndWitnessRefs();

    anna->FillGodparentMenu(menu);
    // The ASSERT stops the test before items are read that do not exist.
    ASSERT_EQ(menu.Items.size(), 2);
    EXPECT_EQ(menu.Items[0].Caption, "Ben Bach");
    EXPECT_EQ(menu.Items[0].ImageName, "user");
    EXPECT_EQ(menu.Items[1].Caption, "Cora Bach");
    EXPECT_EQ(menu.Items[1].ImageName, "user_female");
    EXPECT_EQ(menu.Items[1].Tag, 1);

    anna->FillWitnessMenu(menu);
    EXPECT_EQ(menu.Tag, 2);
    ASSERT_EQ(menu.Items.size(), 1);
    EXPECT_EQ(menu.Items[0].Caption, "Dirk Dorn / ...");
    EXPECT_EQ(menu.Items[0].ImageName, "user");
}

TEST_F(Godparents, PersonLevelQueries)
{
    TPerson* h = Make("H", 1);
    TPerson* w = Make("W", 2);
    TPerson* x = Make("X");
    TMyData* family = nullptr;
    // A witness given as free text makes the marriage a witnessed one but is no link, so the two
    // queries answer differently.
    TMyData* textOnly = Marriage(h, w, QStringLiteral("1 _WITN Carl"), &family);
    QList<TMyData*> lines;
    EXPECT_EQ(h->CollectWitnessedMarriages(&lines), 1);
    EXPECT_EQ(lines, QList<TMyData*>{textOnly});
    EXPECT_FALSE(h->HasMarriageWitnessLinks());

    TMyData* lower = family->NewChild(u"marr");  // a marriage line in other letter case
    BuildTree(lower, Link("ASSO", x, "RELA", "Witness"));
    // The list still holds the first marriage, so just the lower-case line is new and the result
    // is 1: it counts lines added, not lines found.
    EXPECT_EQ(w->CollectWitnessedMarriages(&lines), 1);
    EXPECT_EQ(h->CollectWitnessedMarriages(&lines), 0);  // listed already
    EXPECT_TRUE(w->HasMarriageWitnessLinks());
    EXPECT_EQ(h->CollectWitnessedMarriages(nullptr), 0);

    EXPECT_FALSE(x->HasGodparentLinks());
    Christening(x, QStringLiteral("1 _GODP Anna"));
    EXPECT_FALSE(x->HasGodparentLinks());
    TMyData* bapm = x->Data->NewChild(u"BAPM");
    // A link that names nobody is enough for HasGodparentLinks, while the free text above was not.
    BuildTree(bapm, Link("_ASSO", nullptr, "RELA", "Godparent"));
    EXPECT_TRUE(x->HasGodparentLinks());
    lines.clear();
    // Both events are collected, the christening with its free text and the baptism with its link.
    EXPECT_EQ(x->CollectPersonLinkLines(&lines), 2);
    EXPECT_EQ(lines.last(), bapm);
}

}  // namespace
}  // namespace wzk::test
