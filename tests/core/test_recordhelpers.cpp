// Ids and codes, counts over the person list, start persons, pedigree
// positions, lineage colours, family look-alikes, couple and address texts.

#include "../core/PersonFixture.h"
#include "core/PersonFacts.h"
#include "core/RecordHelpers.h"
#include "core/Godparents.h"
#include "core/KinshipWalks.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <map>

namespace wzk::test {
namespace {

// Exercises free helper functions that answer questions about persons, families and the person
// list, and some that change the data. The tests build a small family tree with Make, SetParents,
// MakeFamily or BuildTree, call the helper and compare the outcome with literal texts, counts or
// the very objects they built. Much of the state is shared: AllData, PersonListAnchor, the
// options, the hook table and working fields of the persons such as WorkNumber, Index and Color.
// Those have to be set before the helper runs, so the order of lines within a test matters.
class RecordHelpers : public PersonTest {};

TEST_F(RecordHelpers, IdsAndCodes)
{
    // Two X go in straight after the opening @. The call that passes 0 gets its id back unchanged,
    // so an explicit width wins over this setting.
    AllData->IdPadding = 2;
    EXPECT_EQ(PrefixXref(QStringLiteral("@I12@")), "@XXI12@");
    // Text without the enclosing @ signs, or with nothing between them, comes back as it is.
    EXPECT_EQ(PrefixXref(QStringLiteral("I12")), "I12");
    EXPECT_EQ(PrefixXref(QStringLiteral("@@")), "@@");
    EXPECT_EQ(PrefixXref(QStringLiteral("@I1@"), 0), "@I1@");
    EXPECT_EQ(GetSexDisplayText(QStringLiteral("male")), TranslateKey(QStringLiteral("Gedcom-SEX-M")));
    // An unrecognised word falls back to U, but an empty text stays empty.
    EXPECT_EQ(GetSexDisplayText(QStringLiteral("x")), TranslateKey(QStringLiteral("Gedcom-SEX-U")));
    EXPECT_EQ(GetSexDisplayText(QString()), "");
    EXPECT_EQ(GetQualityDisplayText(QStringLiteral("3")), TranslateKey(QStringLiteral("Gedcom-QUAY-3")));
    EXPECT_EQ(GetQualityDisplayText(QStringLiteral("4")), "4");
    EXPECT_EQ(GetQualityDisplayText(QStringLiteral("A")), "A");
    // No person gives 3, distinct from the 2 and 1 given to the woman and man below.
    EXPECT_EQ(GetSexCodeOf(nullptr), 3);
    TPerson* woman = Make(QStringLiteral("Ria"), 2);
    TPerson* man = Make(QStringLiteral("Riro"), 1);
    // The order of the arguments counts: the woman must come first, and a missing partner makes no
    // pair.
    EXPECT_EQ(IsFemaleMalePair(woman, man), 1);
    EXPECT_EQ(IsFemaleMalePair(man, woman), 0);
    EXPECT_EQ(IsFemaleMalePair(woman, nullptr), 0);
    // Runs of five and two blanks each shrink to one. The single blank at the end stays, so this
    // is no trim.
    EXPECT_EQ(CollapseDoubleSpaces(QStringLiteral("a     b  c ")), "a b c ");
}

TEST_F(RecordHelpers, CountsAndTestsOverThePersonList)
{
    TPerson* a = Make(QStringLiteral("A"));
    TPerson* b = Make(QStringLiteral("B"));
    Make(QStringLiteral("C"));
    // The low 32 bits of this number are all zero. A count that cut it to 32 bits would take A for
    // unmarked and find two persons with 0 instead of C alone.
    a->WorkNumber = qint64(1) << 32;
    b->WorkNumber = 4;
    EXPECT_EQ(CountAllPersons(), 3);
    EXPECT_EQ(CountPersons(0), 1);
    EXPECT_EQ(CountPersons(4), 1);
    EXPECT_EQ(CountMarkedPersons(), 2);
    EXPECT_TRUE(IsPersonInData(b));
    TPerson outside(false);
    // The person exists but was never put into the list, so membership has to come from the data
    // and not from a usable pointer.
    EXPECT_FALSE(IsPersonInData(&outside));
    EXPECT_FALSE(AnyPersonHasMedia(PersonListAnchor));
    b->Data->AddChildByPath(u"OBJE.FILE", QStringLiteral("x.jpg"));
    EXPECT_TRUE(AnyPersonHasMedia(PersonListAnchor));
    // B has media by now, yet a null anchor still answers false: it stands for an empty list.
    EXPECT_FALSE(AnyPersonHasMedia(nullptr));

    EXPECT_FALSE(DataNeedsUnicode());
    TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    // The Greek text sits in the note record while person A holds only the pointer @N1@, so the
    // lines of A alone would not reveal it.
    note->SetValue(QStringLiteral("Ελλάδα"));
    a->Data->AddChildByPath(u"NOTE", QStringLiteral("@N1@"));
    EXPECT_TRUE(DataNeedsUnicode());
}

TEST_F(RecordHelpers, AdjacentDuplicates)
{
    Make(QStringLiteral("Riro"), 1, QStringLiteral("Ridav"));
    Make(QStringLiteral("Riro"), 1, QStringLiteral("Ridav"));
    EXPECT_FALSE(HasAdjacentDuplicates());  // no grade installed: no duplicates
    // Answers 1 only when y directly follows x, so a true result shows that neighbours were handed
    // over in list order.
    RecordHelperHooks.MatchPersonPair = [](TPerson* x, TPerson* y) { return x->GetNext() == y ? 1 : 0; };
    EXPECT_TRUE(HasAdjacentDuplicates());
    // A negative grade means no match, just as a missing hook does.
    RecordHelperHooks.MatchPersonPair = [](TPerson*, TPerson*) { return -1; };
    EXPECT_FALSE(HasAdjacentDuplicates());
    // The hook table is shared; a fresh value takes the lambda out again.
    RecordHelperHooks = TRecordHelperHooks{};
}

TEST_F(RecordHelpers, StartPersonIsThePartnerWithMostAncestors)
{
    TPerson* first = Make(QStringLiteral("Aaron"));
    TPerson* h = Make(QStringLiteral("H"), 1);
    TPerson* w = Make(QStringLiteral("W"), 2);
    EXPECT_EQ(FindStartPerson(PersonListAnchor), first);  // no family with children
    EXPECT_EQ(FindStartPerson(nullptr), nullptr);
    TPerson* child = Make(QStringLiteral("K"));
    AllData->SetParents(h, w, child);
    AllData->SetParents(Make(QStringLiteral("WF"), 1), Make(QStringLiteral("WM"), 2), w);
    // H has no ancestors and W has two, so W is chosen. K has four but is the child of the couple,
    // and Aaron counted only as long as no family had children.
    EXPECT_EQ(FindStartPerson(PersonListAnchor), w);
}

TEST_F(RecordHelpers, PedigreePositionsCountEveryPathAndEndInLoops)
{
    TPerson* p = Make(QStringLiteral("P"));
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    TPerson* gf = Make(QStringLiteral("GF"), 1);
    AllData->SetParents(f, m, p);
    AllData->SetParents(gf, nullptr, f);
    AllData->SetParents(gf, nullptr, m);  // the grandfather on both sides
    // Index is put back to -1 on the whole list before each count, so that no count starts from
    // values left by an earlier one.
    for (TPerson* x = FirstPerson(PersonListAnchor); x; x = x->GetNext())
        x->Index = -1;
    // F, M, and GF once through each of them: four positions although only three different persons
    // are above P.
    EXPECT_EQ(CountAncestorPositions(p), 4);
    for (TPerson* x = FirstPerson(PersonListAnchor); x; x = x->GetNext())
        x->Index = -1;
    // The same paths downwards: F, M, and P once through each.
    EXPECT_EQ(CountDescendantPositions(gf), 4);

    TPerson* loop = Make(QStringLiteral("L"), 1);
    AllData->SetParents(loop, nullptr, gf);  // gf's father is ... a child of gf below
    // Closes the ring P, F, GF, L and back to P, which makes P his own ancestor.
    AllData->SetParents(p, nullptr, loop);
    for (TPerson* x = FirstPerson(PersonListAnchor); x; x = x->GetNext())
        x->Index = -1;
    // The count must end despite the ring. L adds to the former four positions; the exact total is
    // left open.
    EXPECT_GT(CountAncestorPositions(p), 4);

    // A long line of ancestors needs no deep recursion.
    TPerson* below = Make(QStringLiteral("X0"));
    TPerson* bottom = below;
    // Runs 19999 times and sets one father above the last, so X0 ends up with 19999 ancestors,
    // each at one position.
    for (int i = 1; i < 20000; ++i) {
        TPerson* father = new TPerson(true);
        AllData->SetParents(father, nullptr, below);
        below = father;
    }
    bottom->Index = -1;
    // From the oldest ancestor, which below now points to, down through the first child of each
    // until X0, who has none.
    for (TPerson* x = below; x; x = x->ChildCount() ? x->GetChild(0) : nullptr)
        x->Index = -1;
    EXPECT_EQ(CountAncestorPositions(bottom), 19999);
}

TEST_F(RecordHelpers, MostGenerationsInTheStartPersonsGroup)
{
    TPerson* start = Make(QStringLiteral("S"), 1, QStringLiteral("Berg"));
    TPerson* father = Make(QStringLiteral("F"), 1, QStringLiteral("Berg"));
    TPerson* grandfather = Make(QStringLiteral("G"), 1, QStringLiteral("Berg"));
    TPerson* child = Make(QStringLiteral("C"), 2, QStringLiteral("Berg"));
    AllData->SetParents(father, nullptr, start);
    AllData->SetParents(grandfather, nullptr, father);
    AllData->SetParents(start, nullptr, child);
    Make(QStringLiteral("Other"), 1, QStringLiteral("Adler"));
    // The line runs G, F, S, C. With 1 the search looks for ancestors, and C has three generations
    // above; with 2 it looks for descendants, and G has three below.
    EXPECT_EQ(FindPersonWithMostGenerations(start, 1, true), child);
    EXPECT_EQ(FindPersonWithMostGenerations(start, 2, true), grandfather);
    EXPECT_EQ(FindPersonWithMostGenerations(child, 1, false), child);
    // Without a start person the longest line is still found.
    EXPECT_EQ(FindPersonWithMostGenerations(nullptr, 2, false), grandfather);
}

TEST_F(RecordHelpers, LineColours)
{
    TPerson* p = Make(QStringLiteral("P"), 1);
    TPerson* f = Make(QStringLiteral("F"), 1);
    TPerson* m = Make(QStringLiteral("M"), 2);
    TPerson* c = Make(QStringLiteral("C"), 2);
    AllData->SetParents(f, m, p);
    AllData->SetParents(p, nullptr, c);
    ColorLinesFromPerson(p);
    EXPECT_EQ(ColorRootPerson, p);
    EXPECT_EQ(p->Color, kReferenceColor);
    EXPECT_EQ(f->Color, kFatherLineColor);
    EXPECT_EQ(m->Color, kMotherLineColor);
    // Depth counts generations from the root person, so a parent has 1.
    EXPECT_EQ(m->ColorDepth, 1);
    EXPECT_EQ(c->Color, kDescendantColor);
    // Null takes the colouring back: no root, colour -1 and depth 0.
    ColorLinesFromPerson(nullptr);
    EXPECT_EQ(ColorRootPerson, nullptr);
    EXPECT_EQ(f->Color, -1);
    EXPECT_EQ(c->ColorDepth, 0);
}

TEST_F(RecordHelpers, FamiliesThatLookAlike)
{
    TPerson* h = Make(QStringLiteral("H"), 1);
    TPerson* w = Make(QStringLiteral("W"), 2);
    TPerson* k1 = Make(QStringLiteral("K1"));
    TPerson* k2 = Make(QStringLiteral("K2"));
    TMyData* a = AllData->MakeFamily(h, w, true);
    TMyData* b = AllData->MakeFamily(h, w, true);
    a->SetValueByPath(u"MARR.DATE", QStringLiteral("ABT 1900"));
    b->SetValueByPath(u"MARR.DATE", QStringLiteral("1900"));
    // An approximate date does not contradict the exact one of the same year.
    EXPECT_TRUE(FamilyRecordsLookAlike(a, b));
    b->SetValueByPath(u"MARR.PLAC", QStringLiteral("Ulm"));
    a->SetValueByPath(u"MARR.PLAC", QStringLiteral("Bonn"));
    // Couple and dates still agree, so the differing places alone decide.
    EXPECT_FALSE(FamilyRecordsLookAlike(a, b));
    EXPECT_FALSE(FamilyRecordsLookAlike(a, nullptr));

    // One partner shared, the other missing: decided by the children.
    TMyData* c = AllData->MakeFamily(h, nullptr, true);
    TMyData* d = AllData->MakeFamily(h, w, true);
    c->AddChildByPath(u"CHIL", k1->XrefId);
    d->AddChildByPath(u"CHIL", k1->XrefId);
    d->AddChildByPath(u"CHIL", k2->XrefId);
    EXPECT_TRUE(FamilyRecordsLookAlike(c, d));
    c->AddChildByPath(u"CHIL", QStringLiteral("@I999@"));  // names nobody: skipped
    EXPECT_TRUE(FamilyRecordsLookAlike(c, d));
    // Here K2 of d is not found in c, so the answer is no. In the call above K1 of c is found in d
    // and @I999@ is passed over. Swapping the arguments can therefore change the result.
    EXPECT_FALSE(FamilyRecordsLookAlike(d, c));  // equal counts: the first family's children decide
    TMyData* e = AllData->MakeFamily(h, nullptr, true);
    EXPECT_FALSE(FamilyRecordsLookAlike(c, e));  // no children
}

TEST_F(RecordHelpers, CoupleAndAddressTexts)
{
    TPerson* h = Make(QStringLiteral("Riro"), 1, QStringLiteral("Ridav"));
    TMyData* family = AllData->MakeFamily(h, nullptr, true);
    // Built from the translated word, so the expected texts hold in whatever language is active.
    const QString unknown = u'[' + TranslateKey(QStringLiteral("unknown")) + u']';
    EXPECT_EQ(GetCoupleNamesText(family), "Ridav, Riro / " + unknown);
    // The option puts given names first and drops the comma.
    Options().VornamenZuerstImNavigator = true;
    EXPECT_EQ(GetCoupleNamesText(family), "Riro Ridav / " + unknown);
    EXPECT_EQ(GetCoupleNamesText(nullptr), unknown + " / " + unknown);

    BarePerson p;
    BuildTree(p.Data,
              "1 RESI\n2 ADDR Weg 1\n3 POST 89073\n3 CITY Ulm\n3 CTRY DE\n1 EVEN\n2 POST 1\n2 CITY Kiel\n2 STAE SH\n"
              "1 BIRT\n2 PLAC Bonn\n1 OCCU Bauer\n1 RESI Y");
    // Postcode and city share one line, the country gets its own, and lines are joined with CR LF.
    EXPECT_EQ(GetFactAddressText(p.Data->GetChild(0)), "Weg 1\r\n89073 Ulm\r\nDE");
    // The address parts may also stand directly below the fact, without ADDR.
    EXPECT_EQ(GetFactAddressText(p.Data->GetChild(1)), "1 Kiel\r\nSH");
    // With no address the place is used, and with neither the fact's own value, as for OCCU. A
    // bare Y yields nothing.
    EXPECT_EQ(GetFactAddressText(p.Data->GetChild(2)), "Bonn");
    EXPECT_EQ(GetFactAddressText(p.Data->GetChild(3)), "Bauer");
    EXPECT_EQ(GetFactAddressText(p.Data->GetChild(4)), "");
}

TEST_F(RecordHelpers, AddressesBecomeResidences)
{
    TPerson* p = Make(QStringLiteral("Riro"));
    BuildTree(p->Data, "1 ADDR Weg 1\n1 DATE 1900\n1 PLAC Ulm\n1 OCCU Bauer");
    EXPECT_TRUE(MoveAddressesIntoResidence(p));
    EXPECT_EQ(p->GetValueByPath(u"RESI.ADDR"), "Weg 1");
    EXPECT_EQ(p->GetValueByPath(u"RESI.DATE"), "1900");
    EXPECT_EQ(p->GetValueByPath(u"RESI.PLAC"), "Ulm");
    EXPECT_FALSE(p->Data->HasChild(u"ADDR"));
    // The address has gone into RESI, so a second call has nothing to move and reports no change.
    EXPECT_FALSE(MoveAddressesIntoResidence(p));
}

TEST_F(RecordHelpers, RepairAfterReading)
{
    // Comes before RepairFamily, which is expected to register the godparent link made below.
    InstallGodparentHooks();
    TPerson* godparent = Make(QStringLiteral("Pate"));
    TPerson* p = Make(QStringLiteral("Riro"));
    BuildTree(p->Data,
              "1 CHAN\n2 DATE 1 JAN 2000\n1 RIN zweite\n1 CHAN\n2 DATE 2 JAN 2000\n1 ADDR Weg 1\n1 CHAN\n"
              "2 DATE 3 JAN 2000\n1 RIN dritte");
    TMyData* link = p->Data->AddChildByPath(u"CHR.ASSO", godparent->XrefId);
    link->AddChildByPath(u"RELA", QStringLiteral("Godparent"));
    // Read before the repair, while p still has several RIN lines; this value must survive.
    const QString rin = p->GetValueByPath(u"RIN");
    // Inserted by hand and still without an id, which the repair has to supply.
    auto* unnamed = new TPerson(false);
    unnamed->SetGivenNames(QStringLiteral("Ohne"));
    InsertPersonSorted(unnamed);
    ASSERT_TRUE(unnamed->XrefId.isEmpty());

    EXPECT_TRUE(RepairFamily());
    EXPECT_EQ(p->CountTag(u"RIN"), 1);
    EXPECT_EQ(p->GetValueByPath(u"RIN"), rin);
    EXPECT_EQ(p->CountTag(u"CHAN"), 1);
    // Of several CHAN blocks the last stays, unlike RIN, where the value read first is kept.
    EXPECT_EQ(p->GetValueByPath(u"CHAN.DATE"), "3 JAN 2000");
    EXPECT_EQ(p->GetValueByPath(u"RESI.ADDR"), "Weg 1");
    EXPECT_EQ(godparent->GodparentRefCount(), 1);
    EXPECT_FALSE(unnamed->XrefId.isEmpty());
    // The new id must also work for lookups, not merely be set on the person.
    EXPECT_EQ(AllData->GetPerson(unnamed->XrefId), unnamed);
    // A second run finds nothing left to change.
    EXPECT_FALSE(RepairFamily());
}

// Enough families that the search for witness links is shared out to
// threads: the few that link register in family list order all the same.
TEST_F(RecordHelpers, RepairRegistersWitnessesInFamilyOrder)
{
    InstallGodparentHooks();
    TPerson* x = Make(QStringLiteral("Xaver"));
    TPerson* y = Make(QStringLiteral("Yvonne"), 2);
    struct Row {
        int index;
        const char* familyLines;  // below the family record
        const char* marriageLines;  // below its marriage
    };
    const Row rows[] = {
        {3, "", "1 _ASSO X\n2 RELA Witness_of_Marriage"},
        {9000, "", "1 _ASSO X\n2 RELA Witness"},  // not a witness form
        {12000, "1 ASSO X\n2 RELA Witness", ""},  // the record's link names the witness of its events
        {17000, "", "1 _SHAR Y\n2 ROLE Witness"},
        {19999, "", "1 _WTN X\n2 TYPE WITNESS_OF_MARRIAGE"},
    };
    // The blank before the letter is part of the search text; replacing a bare Y would also hit
    // the tag TYPE.
    auto lines = [&](const char* text) {
        return QString::fromLatin1(text).replace(QStringLiteral(" X"), u' ' + x->XrefId).replace(QStringLiteral(" Y"), u' ' + y->XrefId);
    };
    std::map<int, TMyData*> marriages;
    for (int i = 0; i < 20000; ++i) {
        // Padded to five digits, so 3 becomes @F00003@ and text order equals number order.
        TMyData* family = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F%1@").arg(i, 5, 10, QChar(u'0')));
        TMyData* marr = family->NewChild(u"MARR");
        marr->AddChildByPath(u"DATE", QStringLiteral("1900"));
        for (const Row& row : rows)
            if (row.index == i) {
                BuildTree(family, lines(row.familyLines));
                BuildTree(marr, lines(row.marriageLines));
                marriages[i] = marr;
            }
    }

    RepairFamily();  // ids of even length: the list's order is the numbers'
    ASSERT_EQ(x->WitnessRefCount(), 3);
    EXPECT_EQ(x->GetWitnessRef(0), marriages[3]);
    // The link stands on the family record, yet the marriage line is what gets registered.
    EXPECT_EQ(x->GetWitnessRef(1), marriages[12000]);
    EXPECT_EQ(x->GetWitnessRef(2), marriages[19999]);
    ASSERT_EQ(y->WitnessRefCount(), 1);
    EXPECT_EQ(y->GetWitnessRef(0), marriages[17000]);
}

TEST_F(RecordHelpers, NameAndLifeSpanHaveNoBlanks)
{
    TPerson* p = Make(QStringLiteral("Riro Maria"), 1, QStringLiteral("Ridav"));
    p->SetBirthDate(QStringLiteral("1900"));
    const QString text = GetPersonNameAndLifeSpan(p);
    // Blanks become U+00A0, which leaves the line feed after the name as the only place to break
    // there.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Riro\u00A0Maria\u00A0Ridav\n")));
    EXPECT_FALSE(text.contains(u' '));
    EXPECT_TRUE(GetPersonNameAndLifeSpanEx(p, false).startsWith(QStringLiteral("Ridav,\u00A0Riro")));
    EXPECT_EQ(GetPersonNameAndLifeSpan(nullptr), "");
}

TEST_F(RecordHelpers, ChartPersonOrder)
{
    TPerson* a = Make(QStringLiteral("A"));
    TPerson* b = Make(QStringLiteral("B"));
    a->WorkNumber = b->WorkNumber = 7;
    b->SetBirthDate(QStringLiteral("1900"));
    // With equal numbers the dates decide, and a person without one goes last.
    EXPECT_EQ(CompareChartPersonsByNumber(a, b), 1);
    a->SetChristeningDate(QStringLiteral("1890"));
    // The christening of 1890 stands in for the missing birth and precedes 1900.
    EXPECT_EQ(CompareChartPersonsByNumber(a, b), -1);
    b->WorkNumber = 0x7FFFFFFF;
    a->WorkNumber = -5;
    // Subtracting these numbers in 32 bits would wrap round to a positive value and reverse the
    // order.
    EXPECT_EQ(CompareChartPersonsByNumber(a, b), -1);
    // A missing person sorts behind an existing one.
    EXPECT_EQ(CompareChartPersonsByNumber(nullptr, b), 1);
    EXPECT_EQ(CompareChartPersonsByNumber(a, a), 0);
}

}  // namespace
}  // namespace wzk::test
