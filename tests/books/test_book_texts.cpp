// The texts the book blocks are made of: a child's running paragraph, the
// sentence of one event line, citation marks of the line written, the name
// index texts and the family book's entry references.

#include "../core/KinshipTestSupport.h"
#include "TestEnv.h"
#include "TreeLines.h"
#include "books/BookBlocks.h"
#include "books/BookCitations.h"
#include "books/BookIndexEntries.h"
#include "books/EventsBlock.h"
#include "books/PersonParagraph.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/TagNames.h"
#include "core/Person.h"
#include "render/BookIndex.h"
#include "services/Language.h"

namespace wzk::test {
namespace {

using namespace Qt::StringLiterals;

// Fixes the event signs, the index forms and the memory of the last event label before each test,
// so that the expected strings below do not depend on what an earlier test left.
class BookTexts : public FamilyTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TOptions& o = Options();
        // These signs stand literally in the expected texts, for example "* 1880 Mainz" for a
        // birth or "[] Köln" for a burial.
        o.GenSignBorn = u"*"_s;
        o.GenSignChristened = u"~"_s;
        o.GenSignDied = u"+"_s;
        o.GenSignBurried = u"[]"_s;
        // With the value 1 a place or occupation is filed under its initial, as in "M:Mainz" or
        // "L:Lehrerin".
        o.BookPlaceIndex2 = 1;
        o.BookOccuIndex2 = 1;
        // GetBookEventText remembers the kind of the line it wrote last and drops the label when
        // the next line is of the same kind. Without the reset the first line of a test could lose
        // its label.
        ResetLastEventKey();
    }
    void TearDown() override
    {
        // Sequence numbers are set through a free function and not through a member of this
        // fixture, so they are dropped here before the base tears down.
        ClearBookSequenceNumbers();
        PersonTest::TearDown();
    }
    // Anna Berg with the further lines of her record.
    TPerson* Anna(const char* lines)
    {
        // The lines are added to the record Make has filled, so a NAME in them is a further name
        // and "Anna Berg" stays the first.
        TPerson* p = Make(u"Anna"_s, 2, u"Berg"_s);
        BuildTree(p->Data, QString::fromUtf8(lines));
        return p;
    }
};

// The child's paragraph for persons with full, partial and private data,
// in both languages and with the print privacy on and off (the word before
// a place is an option of its own, empty here).
TEST_F(BookTexts, PersonParagraphNamesEventsAndNumber)
{
    // Of the further names the aka name and the untyped one go into the parentheses, giving "(Anni
    // Berg Nanni)", while the one of type sort is left out. _PRIM selects Lehrerin over the
    // earlier Magd, and only the selected occupation is indexed.
    const char* full = "1 NAME Anni /Berg/\n2 GIVN Anni\n2 SURN Berg\n2 TYPE aka\n"
                       "1 NAME Berg /Anna/\n2 GIVN Berg\n2 SURN Anna\n2 TYPE sort\n1 NAME Nanni //\n2 GIVN Nanni\n"
                       "1 RELI rk.\n1 OCCU Magd\n1 OCCU Lehrerin\n2 _PRIM Y\n"
                       "1 BIRT\n2 DATE 1880\n2 PLAC Mainz\n1 BAPM\n2 DATE 1880\n2 PLAC Mainz\n"
                       "1 DEAT\n2 DATE 1950\n2 PLAC Köln\n1 BURI\n2 PLAC Köln\n";
    // The restriction sits on the birth and not on the record, so with privacy on just the birth
    // and its place entry disappear; the death stays.
    const char* secret = "1 BIRT\n2 DATE 1880\n2 PLAC Mainz\n2 RESN privacy\n1 DEAT\n2 DATE 1950\n";
    struct Case {
        const char* name;
        const char* language;
        const char* lines;
        bool privacy;
        QString expected;
        QStringList index;
    };
    // The index lists hold one entry for each mention in text order, so Mainz appears twice, for
    // birth and baptism, and so does Köln, for death and burial.
    const Case cases[] = {
        {"only a name", "English", "", false, u"\\BBerg, Anna\\b"_s, {}},
        {"partial data", "English", "1 BIRT\n2 DATE 1880\n", false, u"\\BBerg, Anna\\b, * 1880"_s, {}},
        {"full data", "English", full, false,
         u"\\BBerg, Anna\\b (Anni Berg Nanni) <12 345>, rk., Lehrerin, * 1880 Mainz, ~ 1880 Mainz, "
         u"+ 1950 Köln, [] Köln"_s,
         {u"jobs L:Lehrerin"_s, u"places M:Mainz"_s, u"places M:Mainz"_s, u"places K:Köln"_s, u"places K:Köln"_s}},
        {"full data in German", "German", full, false,
         u"\\BBerg, Anna\\b (Anni Berg Nanni) <12 345>, rk., Lehrerin, * 1880 Mainz, ~ 1880 Mainz, "
         u"+ 1950 Köln, [] Köln"_s,
         {u"jobs L:Lehrerin"_s, u"places M:Mainz"_s, u"places M:Mainz"_s, u"places K:Köln"_s, u"places K:Köln"_s}},
        {"a private birth, privacy off", "English", secret, false, u"\\BBerg, Anna\\b, * 1880 Mainz, + 1950"_s,
         {u"places M:Mainz"_s}},
        {"a private birth, privacy on", "English", secret, true, u"\\BBerg, Anna\\b, + 1950"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedLanguage language(QString::fromLatin1(c.language));
        Options().NoPrintPrivacy = c.privacy;
        TPerson* p = Anna(c.lines);
        // The number depends on the case's name: a case that starts with "full" gets 12345 and
        // expects "<12 345>", the others expect no number. Renaming a case can therefore change
        // its result.
        if (QByteArray(c.name).startsWith("full"))
            p->WorkNumber = 12345;
        // Building the paragraph text also fills this collector, so a fresh one is needed for each
        // case.
        TParaIndexReferences para;
        EXPECT_EQ(GetPersonParagraphText(&para, p), c.expected);
        QStringList index;
        // Index name and text are joined by a space, "places M:Mainz", so that one list comparison
        // checks target, wording and order together.
        for (const TIndexReference& r : para.IndexReferences())
            index.append(r.Index + u' ' + r.Text);
        EXPECT_EQ(index, c.index);
    }
}

// Checks which of number, text and sequence ends up in the angle brackets after a name. All cases
// share one person, so each of them sets all three values again.
TEST_F(BookTexts, BookNumberReference)
{
    TPerson* p = Make(u"Otto"_s, 1);
    struct Case {
        qint64 number;
        QString text;
        qint32 sequence;
        QString expected;
    };
    // A number of zero or below gives no reference, even when a text is set. Otherwise the text
    // replaces the number, and a plain number is grouped in thousands. Sequence 2 adds the letter
    // b to number 1, but number 2 with the same sequence stays "<2>".
    const Case cases[] = {
        {12345, QString(), 0, u"Otto <12 345>"_s},
        {7, u"1.2.3"_s, 0, u"Otto <1.2.3>"_s},
        {1, QString(), 2, u"Otto <1b>"_s},
        {2, QString(), 2, u"Otto <2>"_s},
        {0, u"1.2"_s, 1, u"Otto"_s},
        {-1, QString(), 0, u"Otto"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        p->WorkNumber = c.number;
        p->WorkText = c.text;
        SetBookSequenceNumber(p, c.sequence);
        EXPECT_EQ(AppendPersonNumberRef(u"Otto"_s, p), c.expected);
    }
}

// The sentence of one line: label, date, place and value, with its details;
// a run of lines of one kind is labelled once.
TEST_F(BookTexts, EventSentences)
{
    TPerson* godmother = Make(u"Eva"_s, 2, u"Kern"_s);
    TPerson* secret = Make(u"Max"_s, 1, u"Roth"_s);
    // The restriction is on the whole record here, so with privacy on the witness line loses the
    // name and ends after "Zeuge:".
    BuildTree(secret->Data, u"1 RESN privacy"_s);
    // Each group aims at one rule: the second RESI has an address equal to its place, which is not
    // repeated; DEAT Y without details becomes "+ ..."; a stillbirth without a date stands alone,
    // with a date in parentheses; godparents from free text and from a linked person form one
    // list.
    const QString lines = u"1 RESI\n2 DATE 1900\n2 PLAC Mainz\n2 ADDR Hauptstr. 1\n3 CITY Mainz\n2 PHON 0611\n"
                          u"1 RESI\n2 PLAC Köln\n2 ADDR Köln\n"
                          u"1 DEAT Y\n"
                          u"1 DEAT\n2 AGE STILLBORN\n"
                          u"1 DEAT\n2 DATE 1950\n2 AGE STILLBORN\n2 CAUS Fieber\n2 NOTE still\n"
                          u"1 BAPM\n2 DATE 1880\n2 _GODP Onkel Jo\n2 ASSO "_s + godmother->XrefId + u"\n3 RELA Godparent\n"
                          u"1 ASSO "_s + secret->XrefId + u"\n2 RELA Zeuge\n"
                          u"1 OCCU Lehrerin\n2 SOUR Brief der Tante\n"_s;
    struct Case {
        const char* language;
        bool privacy;
        bool italic;
        QStringList expected;
    };
    const Case cases[] = {
        {"English", false, false,
         {u"Residence: 1900 Mainz (Hauptstr. 1, Mainz, Telephone: 0611)"_s, u"Köln"_s, u"+ ..."_s, u"stillborn"_s,
          u"1950 (stillborn) (Cause of death: Fieber; still)"_s, u"~ 1880 (Godparents: Onkel Jo, Eva Kern)"_s,
          u"Zeuge: Roth, Max"_s, u"Occupation: Lehrerin (Source: Brief der Tante)"_s}},
        {"German", true, true,
         {u"Wohnort: 1900 Mainz \\I(Hauptstr. 1, Mainz, Telefon: 0611)\\i"_s, u"Köln"_s, u"+ ..."_s,
          u"totgeboren"_s, u"1950 (totgeboren) \\I(Todesursache: Fieber; still)\\i"_s,
          u"~ 1880 \\I(Paten: Onkel Jo, Eva Kern)\\i"_s, u"Zeuge:"_s,
          u"Beruf: Lehrerin \\I(Quelle: Brief der Tante)\\i"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedLanguage language(QString::fromLatin1(c.language));
        // The tag labels are built for one language at a time and must follow the language just
        // loaded, or "Wohnort" and "Residence" would not match the case.
        CreateTagNames(QByteArray(c.language) == "German" ? 1031 : 1033);
        TOptions& o = Options();
        o.NoPrintPrivacy = c.privacy;
        o.FBItalic = c.italic;
        o.ListNotes = true;
        o.ListSources = true;
        TPerson* p = Anna(lines.toUtf8().constData());
        // Starts a new run, so the first RESI of this case is labelled whatever the previous case
        // wrote last.
        ResetLastEventKey();
        QStringList texts;
        for (int i = 0; i < p->TreeChildCount(); ++i) {
            TMyData* line = p->GetTreeChild(i);
            // Skips the lines of the record that are no events, so the remaining texts match the
            // expected list one to one.
            if (!QStringList{u"NAME"_s, u"SEX"_s, u"RIN"_s, u"_UID"_s}.contains(line->GetTag()))
                texts.append(GetBookEventText(p, line, false, QString(), nullptr, -1, false, false));
        }
        EXPECT_EQ(texts, c.expected);
        // Writing a linked person's name sets the work number from 0 to -1. With privacy on the
        // witness is not named and keeps 0, while the godmother is named in both cases.
        EXPECT_EQ(secret->WorkNumber, c.privacy ? 0 : -1);  // named, so mentioned in the book
        EXPECT_EQ(godmother->WorkNumber, -1);
        // Both persons are shared by the cases. Without this the -1 from the English case would
        // still be there when the German case expects 0 for the witness.
        secret->WorkNumber = godmother->WorkNumber = 0;
    }
    // A fresh run labels its first line again; birth events alone skip the rest.
    ShippedLanguage english(u"English"_s);
    CreateTagNames(1033);
    TPerson* p = Anna("1 RESI\n2 PLAC Köln\n1 DEAT\n2 DATE 1950\n");
    ResetLastEventKey();
    TMyData* resi = p->FindChildN(u"RESI", 0);
    // The same line is written twice in a row: the first call labels it, the second counts as the
    // continuation of a run and gives the place alone.
    EXPECT_EQ(GetBookEventText(p, resi, false, QString(), nullptr, -1, false, false), u"Residence: Köln"_s);
    EXPECT_EQ(GetBookEventText(p, resi, false, QString(), nullptr, -1, false, false), u"Köln"_s);
    EXPECT_EQ(GetBookEventText(p, resi, true, QString(), nullptr, -1, false, false), u"Köln"_s);
    EXPECT_EQ(GetBookEventText(p, p->FindChildN(u"DEAT", 0), false, QString(), nullptr, -1, false, true), QString());
}

// In the family book a person's baptism stands in the parents' entry: in
// the person's own entry it has no details; places, occupations and godparents
// go into the book's lists under the entry number.
TEST_F(BookTexts, FamilyBookEventsFileIntoTheBooksLists)
{
    ShippedLanguage english(u"English"_s);
    CreateTagNames(1033);
    TOptions& o = Options();
    // Selects the family book, on which the split of the baptism between two entries depends.
    o.BookType = 2;
    o.BookNameIndex = 1;
    // In this mode the married name comes before the birth name, "Eva Kern Roth", and both
    // surnames are indexed.
    o.FamilyNameMode = 2;
    TPerson* godmother = Make(u"Eva"_s, 2);
    // Make has already written a NAME. It is removed so that the name with _MARNM is the first and
    // only one.
    godmother->Data->DeleteByPath(u"NAME");
    BuildTree(godmother->Data, u"1 NAME Eva /Roth/\n2 GIVN Eva\n2 SURN Roth\n2 _MARNM Kern\n"_s);
    TPerson* father = Make(u"Otto"_s, 1, u"Berg"_s);
    TPerson* p = Anna("1 BAPM\n2 DATE 1880\n2 PLAC Mainz\n2 NOTE früh\n");
    // Levels count from the node passed in, so "1 ASSO" becomes a child of the BAPM line, not of
    // the record.
    BuildTree(p->Data->FindChild(u"BAPM"), u"1 ASSO "_s + godmother->XrefId + u"\n2 RELA Godparent\n"_s);
    BuildTree(p->Data, u"1 OCCU Lehrerin\n2 PLAC Köln\n"_s);
    Family(father, nullptr, {p});
    o.ListNotes = true;
    TBookIndexList names, places, jobs;
    // The three list pointers are global and point at locals of this test. They must be set back
    // to null before the test returns.
    BookNameIndexList = &names;
    BookPlaceIndexList = &places;
    BookOccupationIndexList = &jobs;
    TMyData* birth = p->FindChildN(u"BAPM", 0);
    struct Case {
        const char* name;
        bool inChildList;
        QString expected;
    };
    const Case cases[] = {
        {"in her own entry", false, u"~ 1880 Mainz"_s},
        {"in her parents' child list", true, u"~ 1880 Mainz (Godparents: Eva Kern Roth; früh)"_s},
    };
        for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLastEventKey();
        // The entry is passed as a position counted from zero: 4 here is filed as entry 5 in the
        // lists.
        EXPECT_EQ(GetBookEventText(p, birth, false, QString(), nullptr, 4, c.inChildList, false), c.expected);
    }
    GetBookEventText(p, p->FindChildN(u"OCCU", 0), true, QString(), nullptr, 4, false, false);
    // Cleared before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // leave the globals pointing at dead locals.
    BookNameIndexList = nullptr;
    BookPlaceIndexList = nullptr;
    BookOccupationIndexList = nullptr;
    // The godmother under her married and her birth name, once per mention.
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.Key(0), u"K:Kern"_s);
    EXPECT_EQ(names.Key(1), u"R:Roth"_s);
    // Godparents are written just in the child list, so of the two calls for the baptism one files
    // her.
    EXPECT_EQ(names.References(0).size(), 1);
    EXPECT_EQ(names.References(0).first().Entry, 5);
    ASSERT_EQ(places.Count(), 2);
    EXPECT_EQ(places.Key(1), u"M:Mainz"_s);
    // Mainz has two references because the place is filed by both baptism calls, and it follows
    // the K of Köln although it was filed first.
    EXPECT_EQ(places.References(1).size(), 2);
    ASSERT_EQ(jobs.Count(), 1);
    EXPECT_EQ(jobs.Key(0), u"L:Lehrerin"_s);
}

// Name index texts for names with prefixes and married names, and the place
// and occupation entries of each form.
TEST_F(BookTexts, IndexEntriesForNamesWithPrefixesAndVariants)
{
    TPerson* p = Make(u"Hans"_s, 1);
    p->Data->DeleteByPath(u"NAME");
    // The prefix goes behind the surname, so "van der Berg" is filed under B as "Berg, van der".
    BuildTree(p->Data, u"1 NAME Hans /van der Berg/\n2 GIVN Hans\n2 SPFX van der\n2 SURN Berg\n"
                       u"1 BIRT\n2 DATE 1880\n"_s);
    TPerson* w = Make(u"Eva"_s, 2);
    w->Data->DeleteByPath(u"NAME");
    BuildTree(w->Data, u"1 NAME Eva /Roth/\n2 GIVN Eva\n2 SURN Roth\n2 _MARNM Kern\n"_s);
    struct Case {
        const char* name;
        TPerson* person;
        int familyNameMode;
        QStringList names;
        QString form3;
    };
    const Case cases[] = {
        {"prefix, family name mode 0", p, 0, {u"B:Berg, van der"_s}, u"Mainz:Berg, van der"_s},
        {"married name, family name mode 0", w, 0, {u"R:Roth"_s}, u"Mainz:Roth"_s},
        {"married name, family name mode 2", w, 2, {u"K:Kern"_s, u"R:Roth"_s}, u"Mainz:Kern Roth"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options().FamilyNameMode = c.familyNameMode;
        Options().BookNameIndex = 1;
        EXPECT_EQ(PersonNameIndexTexts(c.person), c.names);
        EXPECT_EQ(BuildIndexEntryText(u"Mainz"_s, 3, c.person, QString()), c.form3);
        // The option must come back unchanged from the text builders, because the rest of the book
        // reads it too.
        EXPECT_EQ(Options().FamilyNameMode, c.familyNameMode);
        TParaIndexReferences para;
        AddPersonNameIndexEntries(&para, c.person);
        EXPECT_EQ(para.IndexReferences().size(), c.names.size());
    }
    // Form 2 adds given name and birth year to the surname. Form 1, below, takes a capital initial
    // but leaves the spelling of the place alone: "M:mainz".
    EXPECT_EQ(BuildIndexEntryText(u"Mainz"_s, 2, p, u"?"_s), u"Mainz:Berg, van der, Hans (1880)"_s);
    EXPECT_EQ(BuildIndexEntryText(u"mainz"_s, 1, p, u"?"_s), u"M:mainz"_s);
}

// The family book's place list leaves out the book's own place; keys that
// differ in letter case fall together.
TEST_F(BookTexts, FamilyBookListsAndPlaceFilter)
{
    Options().FBPlace = u"Steinbach"_s;
    Options().FBPlaceOption = 0;
    TBookIndexList places;
    for (const QString& place : {u"Steinbach"_s, u"Mainz"_s, u"steinbach"_s, u"mainz"_s})
        EXPECT_EQ(AddFamilyBookPlaceIndexText(&places, place, 1, nullptr, QString(), TFamId(3)), place);
    // Steinbach is dropped in both spellings. Mainz and mainz share one key, which keeps the
    // spelling that came first, and each mention adds its own reference.
    ASSERT_EQ(places.Count(), 1);
    EXPECT_EQ(places.Key(0), u"M:Mainz"_s);
    EXPECT_EQ(places.References(0).size(), 2);
    // A null list must be accepted and leave the other list as it is; the next call adds entry 4
    // at the end.
    AddFamilyBookIndexEntry(nullptr, u"M:Mainz"_s, TFamId(4));
    AddFamilyBookIndexEntry(&places, u"M:Mainz"_s, TFamId(4));
    EXPECT_EQ(places.References(0).last().Entry, 4);
}

// References from a person to the parents' entry and to the own entries.
TEST_F(BookTexts, EntryReferences)
{
    TPerson* father = Make(u"Otto"_s, 1);
    TPerson* mother = Make(u"Eva"_s, 2);
    TPerson* second = Make(u"Ida"_s, 2);
    TPerson* child = Make(u"Karl"_s, 1);
    TPerson* sister = Make(u"Lina"_s, 2);
    TPerson* husband1 = Make(u"Paul"_s, 1);
    TPerson* husband2 = Make(u"Rolf"_s, 1);
    Family(father, mother, {});
    // The father's second family gives the "II", and the order of the list gives the child's
    // place: Lina is "12.II.1", Karl "12.II.2".
    Family(father, second, {sister, child});
    Family(husband1, sister, {});
    Family(husband2, sister, {});
    SetBookEntryNumber(father, 12);
    // The first husband gets the higher number on purpose, so "[15, 17]" shows that entries are
    // sorted by number and not by marriage.
    SetBookEntryNumber(husband1, 17);
    SetBookEntryNumber(husband2, 15);
    struct Case {
        const char* name;
        TPerson* person;
        bool fullChildId;
        QString parents, own, ownWithout15, either;
    };
    // A wife's own entries are those of her husbands. The last column prefers the reference to the
    // parents and falls back to the own entries when there is none, as for Paul.
    const Case cases[] = {
        {"child of the father's second family", child, false, u"<12>"_s, QString(), QString(), u"<12>"_s},
        {"with the child's place", child, true, u"<12.II.2>"_s, QString(), QString(), u"<12.II.2>"_s},
        {"a daughter married twice", sister, true, u"<12.II.1>"_s, u"[15, 17]"_s, u"[17]"_s, u"<12.II.1>"_s},
        {"the husbands have no parents' entry", husband1, false, QString(), u"[17]"_s, u"[17]"_s, u"[17]"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options().FBFullChildID = c.fullChildId;
        EXPECT_EQ(GetParentEntryRef(c.person), c.parents);
        EXPECT_EQ(GetOwnEntriesRefText(c.person, -1), c.own);
        // The second argument leaves one entry out of the list, so that an entry need not refer to
        // itself; -1 leaves none out.
        EXPECT_EQ(GetOwnEntriesRefText(c.person, 15), c.ownWithout15);
        EXPECT_EQ(GetPersonEntryRefText(c.person), c.either);
    }
    Options().FBFullChildID = true;
    // The plain text joins the parents' reference and the own entries in one list without
    // brackets.
    EXPECT_EQ(BuildEntryRefText(sister, false, -1), u"12.II.1, 15, 17"_s);
    // The father is taken when he exists, even without an entry.
    SetBookEntryNumber(father, 0);
    SetBookEntryNumber(mother, 3);
    EXPECT_EQ(GetParentEntryRef(child), QString());
}

// Citation texts with page and quality, a source cited from several lines,
// and the marks of the line the caller wrote rather than the first one.
TEST_F(BookTexts, CitationsOfTheLineWritten)
{
    TMyData* s1 = AllData->NewRecord(u"SOUR"_s, u"@S1@"_s);
    BuildTree(s1, u"1 TITL Kirchenbuch Steinbach\n1 AUTH Pfarramt\n"_s);
    // The first OCCU and the RESI cite the same page with different quality, and the second OCCU
    // cites another page.
    TPerson* p = Anna("1 OCCU Magd\n2 SOUR @S1@\n3 PAGE 12\n3 QUAY 3\n"
                      "1 OCCU Lehrerin\n2 SOUR @S1@\n3 PAGE 40\n3 QUAY 1\n"
                      "1 RESI\n2 SOUR @S1@\n3 PAGE 12\n3 QUAY 0\n");
    Options().BookSourceIndex = true;
    struct Case {
        bool shorten;
        QStringList marks;  // OCCU 0, OCCU 1, RESI 0
        QStringList texts;
    };
    // A citation is told apart by its page and not by its quality, so pages 12, 40, 12 give marks
    // 1, 2, 1. Shortening leaves the page out, and all three fall together as source 1.
    const Case cases[] = {
        {false, {u"\\P[1]\\p"_s, u"\\P[2]\\p"_s, u"\\P[1]\\p"_s},
         {u"Kirchenbuch Steinbach, Pfarramt, 12"_s, u"Kirchenbuch Steinbach, Pfarramt, 40"_s}},
        {true, {u"\\P[1]\\p"_s, u"\\P[1]\\p"_s, u"\\P[1]\\p"_s}, {u"Kirchenbuch Steinbach, Pfarramt"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shorten);
        Options().ListShortenSources = c.shorten;
        // Marks count from the start of this list, so each case needs an empty one.
        TBookSourceList sources;
        // The number picks the line among those of the same tag, counted from zero. Braces
        // evaluate from left to right, which fixes the order in which sources are numbered.
        const QStringList marks{GetPersonTagSourceCitationsTextAt(p, u"OCCU", 0, &sources),
                                GetPersonTagSourceCitationsTextAt(p, u"OCCU", 1, &sources),
                                GetPersonTagSourceCitationsTextAt(p, u"RESI", 0, &sources)};
        EXPECT_EQ(marks, c.marks);
        QStringList texts;
        for (int i = 0; i < sources.Count(); ++i)
            texts.append(sources.Text(i));
        EXPECT_EQ(texts, c.texts);
        // There is no third OCCU, and the answer is an empty text rather than the marks of another
        // line.
        EXPECT_EQ(GetPersonTagSourceCitationsTextAt(p, u"OCCU", 2, &sources), QString());
    }
}

}  // namespace
}  // namespace wzk::test
