// The person editor's frame without widgets: the page a showing opens at,
// sizes kept at 96 dpi, the place the window opens at, the tabs a fact kind
// shows, dates of other calendars in lists, and what a store with tidying
// does to a new person, to empty families and to the person list.

#include "PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/PersonEditorState.h"
#include "dates/DateDisplay.h"
#include "dates/DateKeywords.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Exercises the rules behind the person editor's window without opening it: choice of page and
// tabs, sizes and positions, shown dates, and the effects of storing. The first tests call free
// functions with plain values. The later ones build persons, pass a TFactInput to StoreFactInput
// or run BeginShow and StorePerson on a TPersonEditorState, then read the records and the person
// list back. The clock is fixed during each test, since a store stamps the record with the current
// date.
class PersonEditorFrameTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        // The change stamp checked after tidying, 14 DEC 2026, comes from this moment. It is set
        // after the base class has done its own set-up, so this value is the one in force.
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
    }
    void TearDown() override
    {
        // The fixed time is global and would otherwise reach tests that run later in the same
        // process.
        ClearFixedNow();
        PersonTest::TearDown();
    }
};

TEST_F(PersonEditorFrameTest, OpenAtPageCodesChooseThePageOfTheMode)
{
    // A result of -1 means that the code asks for no particular page. Simple mode has no page of
    // its own for parents, partners or tasks, so 22, 3 and 9 lead to the basics there, while the
    // read-only rows give -1 even for codes that work in other modes.
    const struct {
        int code, mode, page;
    } cases[] = {
        {0, imComplete, -1},         {1, imComplete, epFacts},     {10, imSimple, epBasics},
        {2, imComplete, epParents},  {21, imComplete, epParents},  {22, imSimple, epBasics},
        {3, imSimple, epBasics},     {3, imComplete, epPartners},  {6, imSimple, epNotes},
        {7, imComplete, epSources},  {8, imSimple, epMedia},       {9, imComplete, epTasks},
        {9, imSimple, epBasics},     {11, imSimple, epLifeCourse}, {1, imReadOnly, -1},
        {11, imReadOnly, -1},        {5, imComplete, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenAtPageIndex(c.code, c.mode), c.page) << c.code << " in mode " << c.mode;
}

TEST_F(PersonEditorFrameTest, SizesAreKeptAt96DpiAndPlacesStayOnTheDesktop)
{
    // The defaults at 144 dpi.
    EXPECT_EQ(ScaledFrom96(960, 144), 1440);
    EXPECT_EQ(ScaledFrom96(680, 144), 1020);
    EXPECT_EQ(ScaledFrom96(220, 144), 330);
    // Converting back must give the stored size again, or the window would grow or shrink each
    // time it is opened and closed.
    EXPECT_EQ(ScaledTo96(1440, 144), 960);
    EXPECT_EQ(ScaledTo96(331, 144), 221);  // 220.67 rounds up
    EXPECT_EQ(ScaledFrom96(2000, 96), 2000);

    // Offset kept when the window fits; pulled back into the work area of
    // the main window's monitor; without a monitor at least the desktop.
    EXPECT_EQ(EditorWindowStart(50, 100, 800, 0, 1920, true, 0, 1920), 150);
    // 3000 + 100 lies beyond the work area, so the start is pulled back to 1920 - 800 = 1120,
    // where the whole window fits.
    EXPECT_EQ(EditorWindowStart(3000, 100, 800, 0, 1920, true, 0, 1920), 1120);
    EXPECT_EQ(EditorWindowStart(-500, 100, 800, 0, 1920, true, 0, 1920), 0);
    // Without a monitor the window's size is not taken into account: the start is held at 1920 -
    // 100 = 1820, which leaves 100 pixels on the desktop.
    EXPECT_EQ(EditorWindowStart(3000, 100, 800, 0, 1920, false, 0, 0), 1820);
    // On a second monitor the limits are those of its own work area, which begins at 1920, so an
    // offset of 40 gives 1960.
    EXPECT_EQ(EditorWindowStart(40, 1920, 800, 0, 3840, true, 1920, 1920), 1960);
}

TEST_F(PersonEditorFrameTest, TheTagCatalogueChoosesTheTabsOfAFact)
{
    TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kornfeld"));
    // Each call adds another empty line to the person, so the answer can come from the tag alone
    // and not from content.
    auto tabs = [&](const char* tag) { return FactTabsOf(p->Data->AddChildByPath(QString::fromLatin1(tag), QString())); };
    const TFactTabs birth = tabs("BIRT");
    EXPECT_TRUE(birth.data && birth.datePlace && birth.address && birth.notes && birth.sources && birth.media &&
                birth.privacy);
    EXPECT_FALSE(birth.name || birth.sex || birth.value || birth.godparents || birth.cause || birth.person);
    const TFactTabs christening = tabs("CHR");
    EXPECT_TRUE(christening.godparents && christening.religion);
    EXPECT_TRUE(tabs("DEAT").cause);
    EXPECT_TRUE(tabs("NAME").name);
    EXPECT_FALSE(tabs("NAME").data);
    EXPECT_TRUE(tabs("SEX").sex);
    EXPECT_TRUE(tabs("ASSO").person);
    EXPECT_TRUE(tabs("OCCU").value);
    const TFactTabs address = tabs("ADDR");
    EXPECT_TRUE(address.address && address.contact);
    // The record itself is no fact, but it can carry notes, sources, media and privacy, so it gets
    // those tabs without a data tab.
    const TFactTabs own = FactTabsOf(p->Data);
    EXPECT_TRUE(own.notes && own.sources && own.media && own.privacy);
    EXPECT_FALSE(own.data || own.name);
    // A null line is allowed and gets no notes tab.
    EXPECT_FALSE(FactTabsOf(nullptr).notes);
}

TEST_F(PersonEditorFrameTest, OpeningAtARecordFindsItsLineAndTab)
{
    TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kornfeld"));
    TMyData* birth = p->Data->AddChildByPath(u"BIRT", QString());
    TMyData* citation = birth->AddChildByPath(u"SOUR", QStringLiteral("@S1@"));
    // The picture hangs two levels below the fact, so that the search has to climb past the
    // citation.
    TMyData* picture = citation->AddChildByPath(u"OBJE", QStringLiteral("@O1@"));
    TMyData* phone = p->Data->AddChildByPath(u"RESI", QString())->AddChildByPath(u"PHON", QStringLiteral("1"));
    EXPECT_EQ(LevelOneLine(picture), birth);
    EXPECT_EQ(LevelOneLine(birth), birth);
    // The person record lies above level one and therefore has no such line.
    EXPECT_EQ(LevelOneLine(p->Data), nullptr);
    // The tab follows the line directly below the fact. For a picture inside a citation that is
    // SOUR, not the picture's own OBJE.
    EXPECT_EQ(OpenAtFactTab(picture), QStringLiteral("SOUR"));
    EXPECT_EQ(OpenAtFactTab(citation), QStringLiteral("SOUR"));
    EXPECT_EQ(OpenAtFactTab(phone), QStringLiteral("PHON"));
    // Opening at the fact itself names no tab.
    EXPECT_EQ(OpenAtFactTab(birth), QString());
}

TEST_F(PersonEditorFrameTest, NameTypeEntriesStartEmptyAndKeepAnUnknownType)
{
    int selected = -1;
    // The result is the list and selected is an output. Known types are found regardless of case,
    // as the upper-case MAIDEN below shows.
    EXPECT_EQ(NameTypeEntries(QStringLiteral("married"), selected).size(), 19);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(NameTypeEntries(QStringLiteral("MAIDEN"), selected).size(), 19);
    EXPECT_EQ(selected, 4);
    // An unknown type is appended as entry 20, index 19, and selected, so that storing does not
    // lose it.
    const QStringList odd = NameTypeEntries(QStringLiteral("Hofname"), selected);
    EXPECT_EQ(odd.size(), 20);
    EXPECT_EQ(selected, 19);
    EXPECT_EQ(odd.last(), QStringLiteral("Hofname"));
    // The first entry is empty and stands for no type, so a missing type selects index 0.
    EXPECT_EQ(NameTypeEntries(QString(), selected).first(), QString());
    EXPECT_EQ(selected, 0);
}

TEST_F(PersonEditorFrameTest, DatesOfOtherCalendarsAreShownInTheUsersForm)
{
    // Dates are held in display form, so the GEDCOM text is converted first, as the editor's lists
    // would receive it.
    const QString held = GedcomDateToDisplay(QStringLiteral("@#DJULIAN@ 3 FEB 1806"));
    const QString shown = ShownDateText(held);
    EXPECT_FALSE(shown.contains(u'@')) << shown.toStdString();
    // Day, month and year stay as written in the source calendar; what is added follows in
    // brackets.
    EXPECT_TRUE(shown.startsWith(GedcomDateToDisplay(QStringLiteral("3 FEB 1806")) + QStringLiteral(" ("))) << shown.toStdString();
    const QString range = ShownDateText(GedcomDateToDisplay(QStringLiteral("BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710")));
    EXPECT_FALSE(range.contains(u'@')) << range.toStdString();
    const QString gregorian = GedcomDateToDisplay(QStringLiteral("5 MAR 1900"));
    EXPECT_EQ(ShownDateText(gregorian), gregorian);
    // A calendar that is not converted leaves the text as it is, escape included, so nothing is
    // lost from view.
    EXPECT_EQ(ShownDateText(QStringLiteral("@#DROMAN@ 5 MAR 1900")), QStringLiteral("@#DROMAN@ 5 MAR 1900"));
}

TEST_F(PersonEditorFrameTest, AnAddressLineStoresItsContactInTheRecordItBelongsTo)
{
    TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kornfeld"));
    TMyData* addr = p->Data->AddChildByPath(u"ADDR", QStringLiteral("Mühlweg 3"));
    // An older spelling of the mail tag is present, so that the store has to replace it and not
    // add a second address.
    p->Data->AddChildByPath(u"EMAL", QStringLiteral("old@example.org"));
    TFactInput in;
    in.addressTab = in.otherAddress = in.contactTab = true;
    in.city = TEditField{QStringLiteral("Lindenau"), true, true};
    in.email = TEditField{QStringLiteral("anna@example.org"), true, true};
    in.website = TEditField{QStringLiteral("example.org"), true, true};
    ASSERT_TRUE(StoreFactInput(p, addr, in).ok);
    // The city belongs below the ADDR line, but mail and website go beside it into the person's
    // record, because ADDR is itself a level-one line here.
    EXPECT_EQ(addr->GetValueByPath(u"CITY"), QStringLiteral("Lindenau"));
    EXPECT_EQ(p->Data->GetValueByPath(u"EMAIL"), QStringLiteral("anna@example.org"));
    EXPECT_EQ(p->Data->FindChild(u"EMAL"), nullptr);
    // At this level the website is stored as URL; for a residence the same field becomes a WWW
    // line below the fact.
    EXPECT_EQ(p->Data->GetValueByPath(u"URL"), QStringLiteral("example.org"));
    EXPECT_TRUE(p->Modified);
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(PersonEditorFrameTest, ATypedSurnameMovesThePersonInTheList)
{
    TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Adler"));
    Make(QStringLiteral("Berta"), 2, QStringLiteral("Bauer"));
    Make(QStringLiteral("Clara"), 2, QStringLiteral("Conrad"));
    TFactInput in;
    in.nameTab = true;
    // Anna Adler starts at the head of the list, and Zander has to take her behind Conrad, so an
    // entry that is not moved would show.
    in.surname = TEditField{QStringLiteral("Zander"), true, true};
    const TFactStoreResult r = StoreFactInput(anna, anna->Data->FindChild(u"NAME"), in);
    ASSERT_TRUE(r.ok && r.nameChanged);
    QStringList order;
    // Following GetNext checks the chain itself, which a lookup by id in AllData would not.
    for (TPerson* q = FirstPerson(PersonListAnchor); q; q = q->GetNext())
        order << q->GetGivenNames();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Berta"), QStringLiteral("Clara"), QStringLiteral("Anna")}));
}

TEST_F(PersonEditorFrameTest, TidyingDeletesFamiliesLeftEmpty)
{
    TPerson* husband = Make(QStringLiteral("Hans"), 1, QStringLiteral("Kornfeld"));
    TPerson* wife = Make(QStringLiteral("Grete"), 2, QStringLiteral("Adler"));
    ASSERT_TRUE(husband->SetSpouse(0, wife));
    // Both partners unlinked from the family record; the husband's FAMS
    // line is what is left of it.
    TMyData* family = husband->FindFamily(0);
    // Both directions of the wife's link are taken away, but the husband keeps his, so a family
    // without partners is still reachable from him.
    ASSERT_TRUE(wife->DeleteByPathAndValue(u"FAMS", family->GetXrefId()));
    family->DeleteByPath(u"WIFE");
    family->DeleteByPath(u"HUSB");
    TPersonEditorState state;
    state.InputMode = imComplete;
    state.BeginShow(husband);
    ASSERT_TRUE(state.StorePerson(false, false));
    EXPECT_EQ(husband->FamilyCount(), 1);  // without tidying it stays
    ASSERT_TRUE(state.StorePerson(false, true));
    // Tidying must remove the husband's FAMS line together with the family record; deleting just
    // one of them would leave a dangling link or an unreachable record.
    EXPECT_EQ(husband->FamilyCount(), 0);
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), 0);
    EXPECT_EQ(HeldDateToGedcom(husband->Data->GetValueByPath(u"CHAN.DATE")), QStringLiteral("14 DEC 2026"));
    EXPECT_EQ(LinkProblems(), QStringList());
}

TEST_F(PersonEditorFrameTest, StoringAnEmptyEditorMakesAListedPerson)
{
    Make(QStringLiteral("Anna"), 2, QStringLiteral("Adler"));
    TPersonEditorState state;
    state.InputMode = imSimple;
    // Null means that no person exists yet. The store creates one and leaves it in CurrentPerson,
    // even though nothing was typed.
    state.BeginShow(nullptr);
    ASSERT_TRUE(state.StorePerson(false, true));
    ASSERT_NE(state.CurrentPerson, nullptr);
    int count = 0;
    bool listed = false;
    // The new person must be linked into the list exactly once: two entries in total, one of them
    // the stored person.
    for (TPerson* q = FirstPerson(PersonListAnchor); q; q = q->GetNext()) {
        ++count;
        listed = listed || q == state.CurrentPerson;
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(listed);
    EXPECT_EQ(LinkProblems(), QStringList());
}

}  // namespace
}  // namespace wzk::test
