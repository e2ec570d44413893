// Citations and media of a fact as the editor's tabs write them.

#include "CoreFixture.h"
#include "KinshipTestSupport.h"
#include "ScriptedUi.h"

#include "core/AllData.h"
#include "core/FactSourceEdits.h"
#include "core/Media.h"
#include "core/SpouseFactStore.h"
#include "services/UiService.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Stores citations and media below a fact and compares the resulting lines as text. SetUp provides
// one source record, @S1@, and one person with a cleared Modified flag. Fact hangs a BIRT with
// given lines below that person, the store functions change it, and DumpTree gives it back in the
// same level numbering. The Modified flag is checked along with the lines, since storing what is
// already there must not count as a change. The last test takes the same inputs through the store
// for partnership facts.
class FactSourceEditsTest : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        TestUi().Reset();
        TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        source->AddChildByPath(u"TITL", QStringLiteral("Kirchenbuch Ahlen"));
        person = Make(QStringLiteral("Anna"), 2, QStringLiteral("Alt"));
        person->ClearModified();
    }
    // The fact with the lines below it (levels from 2).
    TMyData* Fact(const char* lines)
    {
        TMyData* fact = person->Data->AddChildByPath(u"BIRT", QString());
        QStringList below;
        // Lowers each level by one, because BuildTree counts from 1 below the node it gets: "3
        // PAGE 12" becomes "2 PAGE 12". The second section call keeps the rest of the line with
        // all its blanks.
        for (const QString& l : QString::fromUtf8(lines).split(u'\n'))
            below << QString::number(l.section(u' ', 0, 0).toInt() - 1) + u' ' + l.section(u' ', 1);
        BuildTree(fact, below.join(u'\n'));
        return fact;
    }
    TPerson* person = nullptr;
};

TCitationInput Input(const char* text, const char* page, const char* date, const char* web, const char* quote,
                     const char* note, int quality)
{
    // The values are matched to the fields by position. Six of them are strings, so a changed
    // field order would still compile and mix them up.
    return TCitationInput{QString::fromUtf8(text), QString::fromUtf8(page), QString::fromUtf8(date),
                          QString::fromUtf8(web),  QString::fromUtf8(quote), QString::fromUtf8(note), quality};
}

// Linked citations keep page, date, quote and web address below themselves;
// text citations hold the text as their value and exactly one TEXT line; a
// citation naming no source record is a text citation.
TEST_F(FactSourceEditsTest, StoringACitationWritesTheLinesOfItsForm)
{
    // A quality of 3 gives QUAY 2, 1 gives QUAY 0, and 0 removes the line. In a linked citation an
    // emptied PAGE or NOTE stays as a line without value, while a text citation drops what it has
    // no place for, like the page given with @S9@.
    const struct {
        const char* name;
        const char* before;
        TCitationInput in;
        const char* after;
    } cases[] = {
        {"new text citation", "2 SOUR", Input("Taufbuch", "", "", "", "getauft", "Abschrift", 3),
         "2 SOUR Taufbuch\n3 TEXT getauft\n3 NOTE Abschrift\n3 QUAY 2"},
        {"text citation: one TEXT line, no quality", "2 SOUR Buch\n3 TEXT eins\n3 TEXT zwei\n3 QUAY 1",
         Input("Buch", "", "", "", "eins", "", 0), "2 SOUR Buch\n3 TEXT eins"},
        {"linked citation ignores the text box", "2 SOUR @S1@\n3 PAGE 12",
         Input("anders", "S. 13", "1900", "http://example.org/a", "Zitat", "", 4),
         "2 SOUR @S1@\n3 PAGE S. 13\n3 DATA\n4 DATE 1900\n4 TEXT Zitat\n3 _LINK http://example.org/a\n3 QUAY 3"},
        {"linked citation: an emptied page keeps its line", "2 SOUR @S1@\n3 PAGE 12\n3 NOTE alt",
         Input("", "", "", "", "", "", 0), "2 SOUR @S1@\n3 PAGE\n3 NOTE"},
        {"an id of no record is text", "2 SOUR @S9@", Input("@S9@", "S. 1", "", "", "", "", 1),
         "2 SOUR @S9@\n3 QUAY 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMyData* fact = Fact(c.before);
        person->ClearModified();
        TMyData* citation = fact->FindChild(u"SOUR");
        EXPECT_TRUE(StoreCitationInput(person, citation, c.in));
        EXPECT_TRUE(person->Modified);
        EXPECT_EQ(DumpTree(fact), QString::fromUtf8(c.after));
        // What the tabs show again stores nothing new.
        person->ClearModified();
        // Reading and storing must fit together exactly, or merely opening and leaving the tabs
        // would mark the person as changed.
        const TCitationInput shown = ReadCitation(citation);
        EXPECT_FALSE(StoreCitationInput(person, citation, shown));
        EXPECT_FALSE(person->Modified);
        // Fact adds a new BIRT every time, so the old one is removed before the next row.
        person->Data->DeleteChildAt(person->Data->IndexOfChild(fact));
    }
}

TEST_F(FactSourceEditsTest, ALinkedCitationShowsItsSourceAndAnEmptyOneGoes)
{
    // The second SOUR has nothing but blanks as its value and counts as empty, which the list
    // shows as "...".
    TMyData* fact = Fact("2 SOUR @S1@\n3 QUAY x\n2 SOUR  ");
    TMyData* linked = fact->FindChild(u"SOUR");
    EXPECT_TRUE(IsLinkedCitation(linked));
    EXPECT_EQ(CitationListText(linked), QStringLiteral("Kirchenbuch Ahlen"));
    EXPECT_EQ(ReadCitation(linked).text, QStringLiteral("Kirchenbuch Ahlen"));
    // QUAY x is taken as 0, and the shown quality is one higher, hence 1.
    EXPECT_EQ(ReadCitation(linked).quality, 1);  // no number reads as "0"
    TMyData* blank = fact->GetChild(1);
    EXPECT_EQ(CitationListText(blank), QStringLiteral("..."));

    // A new citation left empty is dropped; one with content stays.
    TMyData* added = AddCitation(fact);
    ASSERT_EQ(fact->ChildCount(), 3);
    StoreCitationInput(person, added, TCitationInput{});
    // Only the citation without content is removed; the linked one is refused, so the count goes
    // from 3 back to 2.
    EXPECT_TRUE(DropEmptyCitation(added));
    EXPECT_FALSE(DropEmptyCitation(linked));
    EXPECT_EQ(fact->ChildCount(), 2);

    // Deleting an empty citation leaves the person unchanged.
    person->ClearModified();
    // Index 1 is still the blank citation, as the added one stood behind it and is gone.
    DeleteCitation(person, fact->GetChild(1));
    EXPECT_FALSE(person->Modified);
    DeleteCitation(person, linked);
    EXPECT_TRUE(person->Modified);
    EXPECT_EQ(fact->ChildCount(), 0);
}

// The title, the category and (on the partnership's own media) the date of
// the medium shown.
TEST_F(FactSourceEditsTest, StoringTheMediaBoxesWritesTitleDateAndCategory)
{
    // Title and date are written only if their flags say so; in the second row one of the two date
    // flags is false, so 1901 stays. The category is stored without a flag: 6 gives document, 1
    // gives person, and 0 removes the _CTYP line.
    const struct {
        const char* name;
        TMediaBoxes in;
        bool titleWritten;
        bool modified;
        const char* after;
    } cases[] = {
        {"title and category", TMediaBoxes{QStringLiteral("Taufschein"), true, {}, false, false, 6}, true, true,
         "2 OBJE\n3 FILE a.jpg\n4 _CTYP document\n3 TITL Taufschein\n3 _DATE 1901"},
        {"nothing typed", TMediaBoxes{QStringLiteral("x"), false, QStringLiteral("1950"), false, true, 1}, false, false,
         "2 OBJE\n3 FILE a.jpg\n4 _CTYP person\n3 TITL alt\n3 _DATE 1901"},
        {"date shown and typed, category none", TMediaBoxes{{}, false, QStringLiteral("1950"), true, true, 0}, false, true,
         "2 OBJE\n3 FILE a.jpg\n3 TITL alt\n3 _DATE 1950"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMyData* fact = Fact("2 OBJE\n3 FILE a.jpg\n4 _CTYP person\n3 TITL alt\n3 _DATE 1901");
        person->ClearModified();
        // The return value speaks of the title alone. The last row returns false although its date
        // and category were changed and the person is marked as modified.
        EXPECT_EQ(StoreMediaBoxes(person, fact, 0, c.in), c.titleWritten);
        EXPECT_EQ(DumpTree(fact), QString::fromUtf8(c.after));
        EXPECT_EQ(person->Modified, c.modified);
        person->Data->DeleteChildAt(person->Data->IndexOfChild(fact));
    }
    // No medium shown: nothing.
    TMyData* fact = Fact("2 OBJE\n3 FILE a.jpg");
    TMediaBoxes typed;
    typed.title = QStringLiteral("t");
    typed.titleModified = true;
    // Index -1 means that no medium is shown, so even a typed title is ignored.
    EXPECT_FALSE(StoreMediaBoxes(person, fact, -1, typed));
    EXPECT_EQ(DumpTree(fact), QStringLiteral("2 OBJE\n3 FILE a.jpg"));
}

TEST_F(FactSourceEditsTest, RemovingAMediumAsksAndKeepsALinkedRecord)
{
    TMyData* record = AllData->NewRecord(QStringLiteral("OBJE"), QStringLiteral("@O1@"));
    record->AddChildByPath(u"FILE", QStringLiteral("b.jpg"));
    // The first medium is held in the fact itself, the second is only a link to the record @O1@.
    TMyData* fact = Fact("2 OBJE\n3 FILE a.jpg\n2 OBJE @O1@");
    TestUi().answers = {IDNO};
    EXPECT_FALSE(RemoveFactMedium(person, fact, 0, true));
    EXPECT_EQ(MediaCount(fact), 2);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("RemoveLink")});
    TestUi().answers = {IDYES};
    EXPECT_TRUE(RemoveFactMedium(person, fact, 0, true));
    EXPECT_TRUE(person->Modified);
    EXPECT_EQ(DumpTree(fact), QStringLiteral("2 OBJE @O1@"));
    // Without asking; the record stays.
    TestUi().Reset();
    // The first medium is gone, so index 0 now means the link. Removing it takes away the line
    // below the fact and leaves the record in AllData.
    EXPECT_TRUE(RemoveFactMedium(person, fact, 0, false));
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    EXPECT_EQ(fact->ChildCount(), 0);
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("OBJE"), QStringLiteral("@O1@")), record);
    // No medium is left at index 0, which gives false and no error.
    EXPECT_FALSE(RemoveFactMedium(person, fact, 0, false));
}

// A partnership fact stores its citation and medium with its other tabs, and
// the other partner's change date follows.
TEST_F(FactSourceEditsTest, APartnershipFactStoresItsCitationAndMedium)
{
    TPerson* husband = Make(QStringLiteral("Karl"), 1, QStringLiteral("Berg"));
    TMyData* family = Family(husband, person, {});
    TMyData* marr = family->AddChildByPath(u"MARR", QStringLiteral("Y"));
    BuildTree(marr, QStringLiteral("1 OBJE\n2 FILE m.jpg"));
    // The old change date is removed so that the check further down can only find one written by
    // this store, although the store is called for the husband.
    person->Data->DeleteByPath(u"CHAN");
    person->ClearModified();

    TSpouseFactInput in;
    // The pending flag stands for a new citation that has no node yet; the store creates it and
    // returns it in r.citation.
    in.sourcesTab = in.citationPending = true;
    in.citationInput.text = QStringLiteral("Standesamt Ahlen");
    in.citationInput.quality = 4;
    in.mediaTab = true;
    in.mediaIndex = 0;
    in.media = TMediaBoxes{QStringLiteral("Heiratsurkunde"), true, {}, false, false, 6};
    const TSpouseFactStoreResult r = StoreSpouseFactInput(husband, marr, in);
    ASSERT_TRUE(r.ok);
    // The category goes below FILE while the title goes beside it, and quality 4 is stored as QUAY
    // 3.
    EXPECT_EQ(DumpTree(marr), QStringLiteral("2 OBJE\n3 FILE m.jpg\n4 _CTYP document\n3 TITL Heiratsurkunde\n"
                                             "2 SOUR Standesamt Ahlen\n3 QUAY 3"));
    EXPECT_EQ(r.citation, marr->FindChild(u"SOUR"));
    EXPECT_TRUE(husband->Modified);
    EXPECT_FALSE(person->GetValueByPath(u"CHAN.DATE").isEmpty());

    // Nothing typed into a new citation leaves none behind.
    TSpouseFactInput empty;
    empty.sourcesTab = empty.citationPending = true;
    // This time the family record itself is passed. The citation stays empty, so the result holds
    // none and no SOUR line is left in the record.
    EXPECT_EQ(StoreSpouseFactInput(husband, family, empty).citation, nullptr);
    EXPECT_FALSE(family->HasChild(u"SOUR"));
}

}  // namespace
}  // namespace wzk::test
