// The person editor's fact list as an item model (cell texts, order, rows
// kept while lines come and go), adding and deleting facts, and storing a
// partnership fact with the family's marks.

#include "KinshipTestSupport.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "TreeLines.h"

#include "base/Clock.h"
#include "core/FactEdits.h"
#include "core/Family.h"
#include "core/PersonFactModel.h"
#include "core/SpouseFactStore.h"
#include "core/TagInfo.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QFont>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class PersonFactModelTest : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        TestUi().Reset();
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        Options().InputShortenPlaces = true;
        Options().FactOrder = QStringList{QStringLiteral("BIRT"), QStringLiteral("CHR"), QStringLiteral("OCCU"),
                                          QStringLiteral("OTHER"), QStringLiteral("DEAT")};
    }
    void TearDown() override
    {
        ClearFixedNow();
        FamilyTest::TearDown();
    }
    // A person with the given lines below its NAME and SEX.
    TPerson* Person(const char* lines)
    {
        TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Alt"));
        BuildTree(p->Data, QString::fromUtf8(lines));
        return p;
    }
    static QStringList Column(const TPersonFactModel& m, int column)
    {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.data(m.index(i, column)).toString();
        return out;
    }
};

// Each row: the lines of one fact, and its description, age, address,
// notes, sources, media and privacy texts, and whether it is drawn in italics.
TEST_F(PersonFactModelTest, CellTextsOfEveryKindOfFact)
{
    ShippedLanguage english{QStringLiteral("English")};
    struct Case {
        const char* lines;  // the person's lines; the first of them is shown
        const char* description;
        const char* age;
        const char* marks;  // address notes sources media privacy, "." for empty
        bool italic;
    };
    const Case cases[] = {
        {"1 DEAT Y", "unknown", "", ". . . . .", false},
        {"1 DEAT Y\n2 PLAC Lindenau, Saxony", "Lindenau", "", ". . . . .", false},
        {"1 BIRT", "(not entered)", "", ". . . . .", true},
        {"1 CHR\n1 _GODP Hans", "", "", ". . . . .", true},
        {"1 DEAT\n2 PLAC Leipzig\n2 AGE STILLBORN", "Leipzig; stillborn", "", ". . . . .", false},
        {"1 DEAT\n2 AGE STILLBORN", "stillborn", "", ". . . . .", false},
        {"1 OCCU Baker\n2 DATE 1950\n1 BIRT\n2 DATE 1900", "Baker", "50", ". . . . .", false},
        {"1 OCCU Baker\n2 DATE 1950\n1 CHR\n2 DATE 1910", "Baker", "(40)", ". . . . .", false},
        // a christening dated by a phrase says no age (not -76)
        {"1 CHR\n2 DATE about Easter 1850\n1 BIRT\n2 DATE 1926", "", "", ". . . . .", false},
        {"1 RESI\n2 ADDR Hauptstr. 1\n2 NOTE a\n2 SOUR s\n2 SOUR t\n2 SOUR u\n2 OBJE o\n2 RESN privacy",
         "Hauptstr. 1", "", "X X 3 X X", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TPerson* p = Person(c.lines);
        TPersonFactModel m;
        m.Fill(p, p->Data);
        TMyData* fact = p->Data->FindChild(QString::fromUtf8(c.lines).section(u' ', 1, 1).section(u'\n', 0, 0));
        const int row = m.RowOf(fact);
        ASSERT_GE(row, 0);
        EXPECT_EQ(FactCellText(p, fact, fcDescription), QString::fromUtf8(c.description));
        EXPECT_EQ(FactCellText(p, fact, fcAge), QString::fromUtf8(c.age));
        QStringList marks;
        for (int col = fcAddress; col <= fcPrivacy; ++col) {
            const QString t = FactCellText(p, fact, col);
            marks << (t.isEmpty() ? QStringLiteral(".") : t);
        }
        EXPECT_EQ(marks.join(u' '), QString::fromUtf8(c.marks));
        EXPECT_EQ(m.data(m.index(row, 0), Qt::FontRole).value<QFont>().italic(), c.italic);
        EXPECT_EQ(m.data(m.index(row, 0), TPersonFactModel::NodeRole).value<void*>(), fact);
    }
}

TEST_F(PersonFactModelTest, TheRecordRowIsGeneralAndNeverShowsMedia)
{
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* p = Person("1 OBJE @M1@\n1 NOTE n\n1 BIRT\n2 DATE 1900");
    TPersonFactModel m;
    m.Fill(p, p->Data);
    const int row = m.RowOf(p->Data);
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.data(m.index(row, fcFact)).toString(), QStringLiteral("General"));
    EXPECT_EQ(m.data(m.index(row, fcMedia)).toString(), QString());
    EXPECT_EQ(m.data(m.index(row, fcNotes)).toString(), QStringLiteral("X"));
    // Notes, sources and the like have pages of their own, not rows.
    EXPECT_EQ(m.RowOf(p->Data->FindChild(u"NOTE")), -1);
    EXPECT_EQ(m.RowOf(p->Data->FindChild(u"OBJE")), -1);
}

TEST_F(PersonFactModelTest, DateOrderPutsUndatedRowsFirstAndReverses)
{
    TPerson* p = Person("1 DEAT\n2 DATE 1970\n1 OCCU Baker\n1 BIRT\n2 DATE 1900\n1 CHR");
    TPersonFactModel m;
    m.SetSortOrder(fcDate, Qt::AscendingOrder);
    m.Fill(p, p->Data);
    // Undated by fact order (an unknown kind takes the place of OTHER).
    EXPECT_EQ(Column(m, fcDate).join(u','), QStringLiteral(",,,,,1900,1970"));
    QStringList tags;
    for (int i = 0; i < m.RowCount(); ++i)
        tags << m.NodeAt(i)->GetTag();
    EXPECT_EQ(tags.join(u' '), QStringLiteral("CHR OCCU INDI NAME SEX BIRT DEAT"));
    m.sort(fcDate, Qt::DescendingOrder);
    EXPECT_EQ(Column(m, fcDate).mid(0, 2), (QStringList{"1970", "1900"}));
    EXPECT_EQ(m.SortColumn(), int(fcDate));
    EXPECT_EQ(m.SortOrder(), Qt::DescendingOrder);
    // A Julian date takes its place by year, not after every Gregorian one.
    TPerson* julian = Person("1 DEAT\n2 DATE 14 NOV 1871\n1 BIRT\n2 DATE @#DJULIAN@ 3 FEB 1806");
    m.Fill(julian, julian->Data);
    m.sort(fcDate, Qt::AscendingOrder);
    EXPECT_EQ(m.RowOf(julian->Data->FindChild(u"BIRT")) + 1, m.RowOf(julian->Data->FindChild(u"DEAT")));
    // Equal kinds and dates keep their order.
    TPerson* q = Person("1 OCCU Smith\n1 OCCU Baker");
    m.Fill(q, q->Data);
    m.sort(fcFact, Qt::AscendingOrder);
    EXPECT_EQ(m.NodeAt(m.RowOf(q->Data->FindChildN(u"OCCU", 0)) + 1), q->Data->FindChildN(u"OCCU", 1));
}

// Rows stay right while lines come and go and while a date is stored.
TEST_F(PersonFactModelTest, RowsFollowAddedDeletedAndStoredLines)
{
    TPerson* p = Person("1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1970");
    TPersonFactModel m;
    m.Fill(p, p->Data);
    const int before = m.RowCount();
    TMyData* occu = AddFactOfKind(p, QStringLiteral("OCCU"));
    ASSERT_NE(occu, nullptr);
    m.AddRow(occu);
    EXPECT_EQ(m.RowCount(), before + 1);
    EXPECT_EQ(m.AddRow(occu), m.RowOf(occu));  // a line has one row only
    EXPECT_EQ(m.RowCount(), before + 1);
    // A stored date moves the row to its place.
    occu->SetValueByPath(u"DATE", QStringLiteral("1950"));
    m.Refresh();
    EXPECT_EQ(m.NodeAt(m.RowOf(occu) + 1), p->Data->FindChild(u"DEAT"));
    EXPECT_EQ(m.data(m.index(m.RowOf(occu), fcAge)).toString(), QStringLiteral("50"));
    ASSERT_EQ(DeleteFact(p, occu, false, [&] { m.RemoveRow(occu); }), TFactDeletion::Deleted);
    EXPECT_EQ(m.RowCount(), before);
    for (int i = 0; i < m.RowCount(); ++i)
        EXPECT_TRUE(m.NodeAt(i) == p->Data || m.NodeAt(i)->GetParent() == p->Data);
}

// Each row: the person's lines, the kind chosen, and the lines afterwards.
TEST_F(PersonFactModelTest, AddingAFactReusesAnEmptyLineOfTheKind)
{
    struct Case {
        const char* lines;
        const char* key;
        const char* after;
        bool reused;  // the first line of the kind, else a new last line
    };
    const Case cases[] = {
        {"1 BIRT", "BIRT", "1 BIRT", true},
        {"1 BIRT\n2 DATE 1900", "BIRT", "1 BIRT\n2 DATE 1900\n1 BIRT", false},
        {"1 EVEN\n2 TYPE Auswanderung", "EVEN.Auswanderung", "1 EVEN\n2 TYPE Auswanderung", true},
        {"1 EVEN\n2 TYPE Auswanderung\n2 DATE 1850", "EVEN.Auswanderung",
         "1 EVEN\n2 TYPE Auswanderung\n2 DATE 1850\n1 EVEN\n2 TYPE Auswanderung", false},
        {"", "FACT.Größe", "1 FACT\n2 TYPE Größe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TPerson* p = Person(c.lines);
        const int count = p->Data->ChildCount();
        TMyData* line = AddFactOfKind(p, QString::fromUtf8(c.key));
        ASSERT_NE(line, nullptr);
        if (c.reused)
            EXPECT_EQ(line, p->Data->FindChild(line->GetTag()));
        else
            EXPECT_EQ(p->Data->IndexOfChild(line), count);
        const QStringList all = DumpTree(p->Data).split(u'\n');
        EXPECT_EQ(all.mid(all.indexOf(QStringLiteral("1 SEX F")) + 1).join(u'\n'), QString::fromUtf8(c.after));
    }
    EXPECT_EQ(AddFactOfKind(Person(""), QString()), nullptr);
}

TEST_F(PersonFactModelTest, DeletingAFactAsksAndKeepsTheOnlyNameAndSex)
{
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* p = Person("1 NAME Zweit /Name/\n1 OCCU Baker\n1 GRAD");
    TMyData* first = p->Data->FindChildN(u"NAME", 0);
    // The second name can go, the last one cannot; nor the only SEX.
    EXPECT_EQ(DeleteFact(p, p->Data->FindChildN(u"NAME", 1), false), TFactDeletion::Deleted);
    EXPECT_EQ(DeleteFact(p, first, true), TFactDeletion::Refused);
    EXPECT_EQ(DeleteFact(p, p->Data->FindChild(u"SEX"), true), TFactDeletion::Refused);
    EXPECT_EQ(TestUi().Keys(), (QStringList{"CannotDeleteThisFact", "CannotDeleteThisFact"}));
    EXPECT_EQ(DeleteFact(p, p->Data, true), TFactDeletion::Nothing);
    // Asked: No keeps the line (No is the default button).
    TestUi().Reset();
    EXPECT_EQ(DeleteFact(p, p->Data->FindChild(u"OCCU"), true), TFactDeletion::Declined);
    ASSERT_NE(p->Data->FindChild(u"OCCU"), nullptr);
    EXPECT_EQ(TestUi().messages.at(0).flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_TRUE(TestUi().messages.at(0).text.contains(QStringLiteral("Occupation")));
    // An empty line of an unchanged person leaves it unchanged; an empty
    // favourite kind leaves the favourites on Yes.
    p->ClearModified();
    TagInfo->IndiFavTags = QStringList{QStringLiteral("GRAD"), QStringLiteral("OCCU")};
    TestUi().Reset();
    TestUi().answers = {IDYES, IDYES};
    EXPECT_EQ(DeleteFact(p, p->Data->FindChild(u"GRAD"), true), TFactDeletion::Deleted);
    EXPECT_EQ(TestUi().Keys(), (QStringList{"DeleteThisFact", "RemoveFromFavorites"}));
    EXPECT_EQ(TagInfo->IndiFavTags, QStringList{QStringLiteral("OCCU")});
    EXPECT_FALSE(p->Modified);
    // A filled line: no favourites question, the person is changed.
    TestUi().Reset();
    EXPECT_EQ(DeleteFact(p, p->Data->FindChild(u"OCCU"), false), TFactDeletion::Deleted);
    EXPECT_EQ(TestUi().Keys(), QStringList());
    EXPECT_TRUE(p->Modified);
    EXPECT_EQ(TagInfo->IndiFavTags, QStringList{QStringLiteral("OCCU")});
}

// ---- storing a partnership fact --------------------------------------------------------------

class SpouseFactStoreTest : public PersonFactModelTest {
protected:
    void SetUp() override
    {
        PersonFactModelTest::SetUp();
        husband = Make(QStringLiteral("Karl"), 1, QStringLiteral("Berg"));
        wife = Make(QStringLiteral("Anna"), 2, QStringLiteral("Alt"));
        family = Family(husband, wife, {});
        husband->Data->DeleteByPath(u"CHAN");
        wife->Data->DeleteByPath(u"CHAN");
    }
    TSpouseFactInput More(bool unmarried)
    {
        TSpouseFactInput in;
        in.moreTab = true;
        in.unmarriedEnabled = true;
        in.unmarried = unmarried;
        return in;
    }
    QString Lines() const
    {
        QStringList out;
        for (const QString& l : DumpTree(family).split(u'\n'))
            if (!l.startsWith(QStringLiteral("1 HUSB")) && !l.startsWith(QStringLiteral("1 WIFE")))
                out << l;
        return out.join(u'\n');
    }
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    TMyData* family = nullptr;
};

// The partnership's list: the family record and its facts, with the ages of
// the person shown, whichever partner that is.
TEST_F(SpouseFactStoreTest, ThePartnershipListShowsTheFamilysFactsWithThePersonsAges)
{
    ShippedLanguage english{QStringLiteral("English")};
    BuildTree(husband->Data, QStringLiteral("1 BIRT\n2 DATE 1870"));
    BuildTree(wife->Data, QStringLiteral("1 BIRT\n2 DATE 1875"));
    BuildTree(family, QStringLiteral("1 MARR\n2 DATE 1900\n2 PLAC Leipzig\n1 NOTE n"));
    TPersonFactModel m;
    for (TPerson* p : {husband, wife}) {
        m.Fill(p, family);
        ASSERT_EQ(m.RowCount(), 2);
        const TMyData* marr = family->FindChild(u"MARR");
        EXPECT_EQ(m.data(m.index(m.RowOf(family), fcFact)).toString(), QStringLiteral("General"));
        EXPECT_EQ(m.data(m.index(m.RowOf(family), fcNotes)).toString(), QStringLiteral("X"));
        EXPECT_EQ(m.data(m.index(m.RowOf(marr), fcDescription)).toString(), QStringLiteral("Leipzig"));
        EXPECT_EQ(m.data(m.index(m.RowOf(marr), fcAge)).toString(),
                  p == husband ? QStringLiteral("30") : QStringLiteral("25"));
    }
}

TEST_F(SpouseFactStoreTest, TypingIntoAMarriageNeverWritesItsOwnValue)
{
    TMyData* marr = family->AddChildByPath(u"MARR", QStringLiteral("Y"));
    TSpouseFactInput in;
    in.fact.dataTab = true;
    in.fact.value = TEditField{QStringLiteral("Standesamt"), true, true};
    in.fact.date = TEditField{QStringLiteral("3.5.1900"), true, true};
    in.marriageTypeTouched = true;
    TSpouseFactStoreResult r = StoreSpouseFactInput(husband, marr, in);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.dateChanged);
    EXPECT_EQ(marr->GetValue(), QStringLiteral("Y"));
    EXPECT_FALSE(marr->GetValueByPath(u"DATE").isEmpty());
    // A marriage is civil or religious: without either box the typed text
    // is its type; a hidden religion box takes a religion away.
    EXPECT_EQ(marr->GetValueByPath(u"TYPE"), QStringLiteral("Standesamt"));
    marr->SetValueByPath(u"RELI", QStringLiteral("ev."));
    // Boxes the user left alone (a store from the details dialog, or a
    // marriage only looked at) keep its type and religion.
    in.marriageTypeTouched = false;
    in.fact.value = TEditField{};
    StoreSpouseFactInput(husband, marr, in);
    EXPECT_EQ(marr->GetValueByPath(u"TYPE"), QStringLiteral("Standesamt"));
    EXPECT_EQ(marr->GetValueByPath(u"RELI"), QStringLiteral("ev."));
    in.marriageTypeTouched = true;
    in.civilVisible = in.civil = true;
    StoreSpouseFactInput(husband, marr, in);
    EXPECT_EQ(marr->GetValueByPath(u"TYPE"), QStringLiteral("CIVIL"));
    EXPECT_FALSE(marr->HasChild(u"RELI"));
    // The other partner gets the change stamp; the person is marked.
    EXPECT_TRUE(husband->Modified);
    EXPECT_FALSE(wife->GetValueByPath(u"CHAN.DATE").isEmpty());
    EXPECT_TRUE(husband->GetValueByPath(u"CHAN.DATE").isEmpty());
}

TEST_F(SpouseFactStoreTest, ADatedMarriageTakesAwayTheNotMarriedPair)
{
    BuildTree(family, QStringLiteral("1 _STAT NOT MARRIED\n1 _MARR N\n1 MARR"));
    TMyData* marr = family->FindChild(u"MARR");
    TSpouseFactInput in;
    in.fact.dataTab = true;
    in.fact.date = TEditField{QStringLiteral("1900"), true, true};
    StoreSpouseFactInput(wife, marr, in);
    EXPECT_EQ(Lines(), QStringLiteral("1 MARR\n2 DATE 1900"));
    EXPECT_FALSE(husband->GetValueByPath(u"CHAN.DATE").isEmpty());
}

// Marking a partnership not married asks before a marriage with content is
// emptied; No leaves the family as it was.
TEST_F(SpouseFactStoreTest, NotMarriedAsksBeforeEmptyingAMarriage)
{
    ShippedLanguage english{QStringLiteral("English")};
    BuildTree(family, QStringLiteral("1 MARR\n2 DATE 1900\n2 PLAC Lindenau\n2 SOUR @S1@"));
    const QString before = Lines();
    TestUi().answers = {IDNO};
    TSpouseFactStoreResult r = StoreSpouseFactInput(husband, family, More(true));
    EXPECT_TRUE(r.unmarriedDeclined);
    EXPECT_EQ(Lines(), before);
    EXPECT_FALSE(husband->Modified);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ClearMarriageWhenNotMarried")});
    EXPECT_EQ(TestUi().messages.at(0).flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);

    TestUi().Reset();
    TestUi().answers = {IDYES};
    r = StoreSpouseFactInput(husband, family, More(true));
    EXPECT_FALSE(r.unmarriedDeclined);
    EXPECT_EQ(Lines(), QStringLiteral("1 MARR\n1 _STAT NOT MARRIED\n1 _MARR N"));
    EXPECT_TRUE(IsUnmarriedFamily(family));
    EXPECT_TRUE(husband->Modified);

    // Unchecked again: the marriage is there with "Y", without a question.
    TestUi().Reset();
    StoreSpouseFactInput(husband, family, More(false));
    EXPECT_EQ(Lines(), QStringLiteral("1 MARR Y"));
    EXPECT_FALSE(IsUnmarriedFamily(family));
    EXPECT_EQ(TestUi().Keys(), QStringList());
}

TEST_F(SpouseFactStoreTest, AnEmptyMarriageIsMarkedNotMarriedWithoutAQuestion)
{
    BuildTree(family, QStringLiteral("1 MARR Y"));
    StoreSpouseFactInput(husband, family, More(true));
    EXPECT_EQ(Lines(), QStringLiteral("1 MARR\n1 _STAT NOT MARRIED\n1 _MARR N"));
    EXPECT_EQ(TestUi().Keys(), QStringList());
}

TEST_F(SpouseFactStoreTest, SameSexAndNoChildrenMarks)
{
    BuildTree(family, QStringLiteral("1 MARR Y"));
    TSpouseFactInput in = More(false);
    in.sameSex = true;
    in.noChildren = true;
    StoreSpouseFactInput(husband, family, in);
    EXPECT_EQ(Lines(), QStringLiteral("1 MARR Y\n1 _TYPE same-sex\n1 _NONE Y\n1 NCHI 0"));
    EXPECT_TRUE(IsSameSexFamilyRecord(family));
    EXPECT_TRUE(IsChildlessFamily(family));
    in.sameSex = in.noChildren = false;
    StoreSpouseFactInput(husband, family, in);
    EXPECT_EQ(Lines(), QStringLiteral("1 MARR Y"));
}

// Unticking "kinderlos" takes the mark away wherever it stands, so the box
// is not ticked again by what is left.
TEST_F(SpouseFactStoreTest, UntickingChildlessRemovesTheMarkWhereverItStands)
{
    const struct {
        const char* before;
        const char* left;
    } cases[] = {
        {"1 MARR Y\n1 NCHI 0", "1 MARR Y"},
        {"1 MARR Y\n1 EVEN\n2 NCHI 0", "1 MARR Y\n1 EVEN"},
        {"1 MARR Y\n1 _NONE Y\n1 EVEN\n2 NCHI 0\n1 NCHI 0", "1 MARR Y\n1 EVEN"},
        {"1 MARR Y\n1 NCHI 2", "1 MARR Y\n1 NCHI 2"},
    };
    for (const auto& c : cases) {
        for (int i = family->ChildCount() - 1; i >= 0; --i)
            if (family->GetChild(i)->GetTag() != u"HUSB" && family->GetChild(i)->GetTag() != u"WIFE")
                family->DeleteChildAt(i);
        BuildTree(family, QString::fromLatin1(c.before));
        StoreSpouseFactInput(husband, family, More(false));
        EXPECT_EQ(Lines(), QString::fromLatin1(c.left)) << c.before;
        EXPECT_FALSE(IsChildlessFamily(family)) << c.before;
    }
}

TEST_F(SpouseFactStoreTest, AMissingTypeRefusesLikeAPersonsFact)
{
    TMyData* even = family->AddChildByPath(u"EVEN", QString());
    TSpouseFactInput in;
    in.fact.dataTab = true;
    in.fact.value = TEditField{QStringLiteral("Fest"), true, true};
    in.fact.type = TEditField{QString(), true, false};
    const TSpouseFactStoreResult r = StoreSpouseFactInput(husband, even, in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, TFactField::Type);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FieldMustBeFilled")});
}

}  // namespace
}  // namespace wzk::test
