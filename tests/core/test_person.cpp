// Persons: construction (id, "RIN", "_UID" with its checksum, creation
// date), identity, the named field accessors, the place rule, destruction,
// and the name texts the person list is ordered by.

#include "PersonFixture.h"
#include "core/ListItems.h"
#include "core/PersonNames.h"

#include <QRegularExpression>

namespace wzk::test {
namespace {

// Checks how a person record comes into being, what its setters write into the tag tree below
// Data, and what destruction clears elsewhere. Tests either create a person on the heap, which
// AllData then finds by id, or a loose one on the stack that stays out of AllData. Results are
// read back by path or as a dump of the tree. Name texts, the place rule and destruction also
// depend on global state such as Options(), PersonHooks and CurrentPerson, so a test sets what it
// needs before the call it checks.
class Persons : public PersonTest {};

bool IsValidUid(const QString& uid)
{
    // The pattern accepts upper-case digits alone, although AddUidChecksum itself also takes
    // lower-case input. The second test recomputes the last four digits from the first 32, so a
    // well-formed text with a wrong checksum fails.
    static const QRegularExpression hex36(QStringLiteral("^[0-9A-F]{36}$"));
    return hex36.match(uid).hasMatch() && AddUidChecksum(uid.left(32)) == uid;
}

TEST_F(Persons, ConstructionGivesIdRinUidAndCreationDate)
{
    auto* p = new TPerson();
    EXPECT_EQ(p->XrefId, "@I1@");
    EXPECT_EQ(AllData->GetPerson("@I1@"), p);
    const QString uid = p->GetValueByPath(u"_UID");
    EXPECT_TRUE(IsValidUid(uid)) << uid.toStdString();
    // The dump fixes the order of the lines as well as their content. RIN is the id without its at
    // signs behind "ZQ:", and the stamp matches only while the clock stands at this moment.
    EXPECT_EQ(DumpTree(p->Data), "1 RIN ZQ:I1\n1 _UID " + uid + "\n1 _CREA\n2 DATE 15 JAN 2026\n3 TIME 10:30:00");

    // A person built with false gets a _UID but no id, and therefore no RIN. PersonCount stays at
    // 1 because AllData does not hold it.
    TPerson loose(false);
    EXPECT_EQ(loose.XrefId, "");
    EXPECT_FALSE(loose.Data->HasChild(u"RIN"));
    EXPECT_TRUE(IsValidUid(loose.GetValueByPath(u"_UID")));
    EXPECT_EQ(AllData->PersonCount(), 1);
    EXPECT_FALSE(loose.IsBlank());

    // An id handed in is trimmed and kept. Such a person gets no _CREA, since that stamp belongs
    // to the default construction above.
    auto* given = new TPerson(QStringLiteral("  @I7@ "));
    EXPECT_EQ(given->XrefId, "@I7@");
    EXPECT_EQ(AllData->GetPerson("@I7@"), given);
    EXPECT_EQ(given->GetValueByPath(u"RIN"), "ZQ:I7");
    EXPECT_FALSE(given->Data->HasChild(u"_CREA"));
    // A null id asks for a new one, yet still leaves out _CREA. The result is @I3@ although @I7@
    // exists and no person here has @I2@, so the number is neither the highest plus one nor the
    // lowest free.
    auto* fresh = new TPerson(QString());
    EXPECT_EQ(fresh->XrefId, "@I3@");
    EXPECT_FALSE(fresh->Data->HasChild(u"_CREA"));
    EXPECT_NE(p->GetValueByPath(u"_UID"), fresh->GetValueByPath(u"_UID"));
}

TEST_F(Persons, UidChecksum)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The first row agrees with two running byte sums modulo 256: the bytes 1 to 16 add up to 136,
    // hex 88, and the sums along the way to 816, which leaves 48, hex 30. Input of 31 or 33
    // characters, or with a character that is no hex digit, comes back unchanged. The plus sign is
    // listed because a number parser that accepts signs would let it through.
    const Case cases[] = {
        {"0102030405060708090A0B0C0D0E0F10", "0102030405060708090A0B0C0D0E0F108830"},
        {"00000000000000000000000000000000", "000000000000000000000000000000000000"},
        {"0102030405060708090a0b0c0d0e0f10", "0102030405060708090a0b0c0d0e0f108830"},
        {"0102030405060708090A0B0C0D0E0F1", "0102030405060708090A0B0C0D0E0F1"},
        {"0102030405060708090A0B0C0D0E0F100", "0102030405060708090A0B0C0D0E0F100"},
        {"01020304050607080G0A0B0C0D0E0F10", "01020304050607080G0A0B0C0D0E0F10"},
        {"+102030405060708090A0B0C0D0E0F10", "+102030405060708090A0B0C0D0E0F10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddUidChecksum(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    const QString guid = NewGuidHex();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(guid).hasMatch());
    EXPECT_NE(guid, NewGuidHex());
}

TEST_F(Persons, IdentityLines)
{
    TPerson p(false);
    // Setting the id also writes it into the record and fills in a missing RIN. Later changes of
    // the id leave that RIN alone, so the two can differ.
    p.SetXrefId("@I12@");
    EXPECT_EQ(p.Data->GetXrefId(), "@I12@");
    EXPECT_EQ(p.GetValueByPath(u"RIN"), "ZQ:I12");
    p.SetXrefId("@I13@");
    EXPECT_EQ(p.GetValueByPath(u"RIN"), "ZQ:I12");  // an existing RIN stays

    // Deleting the node also takes it out of its parent's children. GetUidOrNew then makes a fresh
    // value at each call and does not store it, so a caller that needs a lasting one must write it
    // itself.
    delete p.Data->FindChild(u"_UID");
    const QString a = p.GetUidOrNew();
    const QString b = p.GetUidOrNew();
    EXPECT_TRUE(IsValidUid(a));
    EXPECT_NE(a, b);
    EXPECT_FALSE(p.Data->HasChild(u"_UID"));

    // Each constructor leaves the part it is not given at a neutral value: no person and an Extra
    // of -1 here, an empty text below.
    const TPersonWrapper item(7, QStringLiteral("Berlin"));
    EXPECT_EQ(item.Person, nullptr);
    EXPECT_EQ(item.Extra, -1);
    EXPECT_EQ(TPersonWrapper(&p, 3).Text, "");
}

TEST_F(Persons, SexCodes)
{
    struct Case {
        const char* line;  // null: no SEX line
        int code;
    };
    // A missing line and an empty one both give 0. Case does not matter and a whole word will do,
    // as "male" and "f" show; other text, such as "X", counts as 3.
    const Case cases[] = {{nullptr, 0}, {"", 0}, {"M", 1}, {"male", 1}, {"f", 2}, {"U", 3}, {"X", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "none");
        TPerson p(false);
        if (c.line)
            p.Data->AddChildByPath(u"SEX", QString::fromUtf8(c.line));
        EXPECT_EQ(p.GetSex(), c.code);
    }
    TPerson p(false);
    // Code 0 creates no SEX line where there is none, but empties an existing line instead of
    // removing it.
    p.SetSex(0);
    EXPECT_FALSE(p.Data->HasChild(u"SEX"));
    p.SetSex(2);
    EXPECT_EQ(p.GetValueByPath(u"SEX"), "F");
    p.SetSex(0);
    EXPECT_TRUE(p.Data->HasChild(u"SEX"));
    EXPECT_EQ(p.GetValueByPath(u"SEX"), "");
    EXPECT_EQ(SexCodeToGedcom(3), "U");
    EXPECT_EQ(SexCodeToGedcom(4), "");
}

TEST_F(Persons, FieldAccessors)
{
    TPerson p(false);
    // The tree holds competing lines on purpose: a BAPM before the CHR, a city in place of a PLAC,
    // no BIRT, and three occupations of which two carry a _PRIM.
    BuildTree(p.Data,
              "1 NAME\n2 GIVN Anna Maria\n2 SURN Berg\n2 SPFX von\n2 NSFX jr.\n"
              "1 BAPM\n2 DATE 1850\n1 CHR\n2 DATE 12.03.1850\n2 ADDR\n3 CITY Ulm\n"
              "1 OCCU Smith\n1 OCCU Baker\n2 _PRIM y\n1 OCCU Miller\n2 _PRIM Y\n"
              "1 RESI y\n1 DEAT\n2 PLAC Bonn\n");
    EXPECT_EQ(p.GetSurnameWithPrefix(), "von Berg");
    EXPECT_EQ(p.GetGivenNamesWithSuffix(), "Anna Maria jr.");
    EXPECT_EQ(p.GetChristeningDate(), "12.03.1850");  // CHR before an earlier BAPM
    EXPECT_EQ(p.GetChristeningPlace(), "Ulm");
    EXPECT_EQ(p.GetBirthOrChristeningDate(), "12.03.1850");
    EXPECT_EQ(p.GetDeathPlace(), "Bonn");
    // The index counts from zero. Baker's lower-case "y" does not mark it as primary, so Miller at
    // index 2 wins.
    EXPECT_EQ(p.PrimaryOccupationIndex(), 2);
    EXPECT_EQ(p.GetOccupation(), "Miller");
    // The setter writes to the primary occupation, not the first, and adds no further line: the
    // count stays at 3.
    p.SetOccupation("Cooper");
    EXPECT_EQ(p.GetFactValue(u"OCCU", 2), "Cooper");
    EXPECT_EQ(p.CountTag(u"OCCU"), 3);
    EXPECT_EQ(p.GetFact(u"OCCU", -1), nullptr);
    // An empty tag stands for the record itself, whereas a negative index gives null.
    EXPECT_EQ(p.GetFact(QString(), 0), p.Data);

    p.SetChristeningPlace("Rom");
    EXPECT_EQ(p.Data->FindChild(u"CHR")->GetValueByPath(u"PLAC"), "Rom");
    TPerson q(false);
    // An empty value must not leave an empty CHR behind; the godparents text below creates the
    // event because it has something to store.
    q.SetChristeningDate(QString());
    EXPECT_FALSE(q.Data->HasChild(u"CHR"));
    q.SetGodparents("Karl");
    EXPECT_EQ(q.GetValueByPath(u"CHR._GODP"), "Karl");

    struct Mode {
        int mode;
        const char* surname;
    };
    // Mode 0 gives the birth name, 1 and 2 the married one, taken from between the slashes, and 3
    // none.
    p.Data->FindChild(u"NAME")->SetValueByPath(u"_MARNM", "Riro /Schmidt/");
    for (const Mode& m : {Mode{0, "Berg"}, Mode{1, "Schmidt"}, Mode{2, "Schmidt"}, Mode{3, ""}}) {
        Options().FamilyNameMode = m.mode;
        EXPECT_EQ(p.GetDisplaySurname(), QString::fromUtf8(m.surname));
    }
}

TEST_F(Persons, NoteAndSourceTextsFollowTheirRecords)
{
    auto* p = new TPerson(true);
    TMyData* note = AllData->NewRecord("NOTE", "@N1@");
    note->SetValue("old");
    p->SetValueByPath("NOTE", "@N1@");
    // Cleared so that the check below sees the change made by SetNoteText and not the one from
    // setting the link.
    p->Modified = false;
    p->SetNoteText("new");
    EXPECT_EQ(note->GetValue(), "new");
    // The text went into the shared NOTE record; the person keeps the link and is still marked as
    // changed.
    EXPECT_EQ(p->GetNote(), "@N1@");
    EXPECT_TRUE(p->Modified);
    EXPECT_TRUE(DataModified);

    TMyData* source = AllData->NewRecord("SOUR", "@S1@");
    p->SetValueByPath("SOUR", "@S1@");
    p->SetSourceText("Church book");
    EXPECT_EQ(source->GetValueByPath(u"TITL"), "Church book");

    p->Modified = false;
    p->SetValueByPath("NOTE", "@N9@");  // looks like a link, names nothing: plain text
    p->SetNoteText("@N9@");
    EXPECT_FALSE(p->Modified);
    p->SetNoteText("text");
    EXPECT_EQ(p->GetNote(), "text");
    EXPECT_TRUE(p->Modified);
}

// A place index of one entry for the place rule.
QString gKnownPlace;
// Empty means that the place is known but has no location, which is different from an unknown
// place.
QString gKnownLocation;
QStringList gReferences;

TEST_F(Persons, PlaceLinesFollowTheLocationKnownForThePlace)
{
    // The list lives at file level and would carry entries over if the test ran again in the same
    // process.
    gReferences.clear();
    PersonHooks.AddPlaceReference = [](const QString& place, TPerson* person) {
        gReferences << place + u' ' + person->XrefId;
    };
    PersonHooks.FindPlaceLocationId = [](const QString& place, QString& loc) {
        if (place != gKnownPlace)
            return false;
        loc = gKnownLocation;
        // True with an empty loc makes the place rule remove an existing _LOC line; false reports
        // the place as unknown.
        return true;
    };
    auto* p = new TPerson(true);
    gKnownPlace = "Berlin";
    gKnownLocation = "@L1@";
    p->SetBirthPlace("Berlin");
    EXPECT_EQ(p->GetValueByPath(u"BIRT.PLAC._LOC"), "@L1@");
    p->SetBirthDate("1850");  // not a place path: no rule
    EXPECT_EQ(gReferences, QStringList({"Berlin @I1@"}));
    gKnownLocation.clear();
    p->SetBirthPlace("Berlin");  // unchanged value: the rule runs all the same
    EXPECT_FALSE(p->Data->HasPath(u"BIRT.PLAC._LOC"));
    EXPECT_EQ(gReferences.size(), 2);
    // Numbered paths follow the rule too. The index does not know Ulm, but the reference is still
    // reported.
    p->SetValueByNumberedPath("RESI.2.PLAC", "Ulm");
    EXPECT_EQ(gReferences.last(), "Ulm @I1@");
}

TEST_F(Persons, DestroyingAPersonRemovesWhatNamesIt)
{
    // Godparent links of other persons' events, found through the link service.
    PersonHooks.FindGodparentLink = [](TMyData* event, TPerson* person) -> TMyData* {
        // Godparent links are matched by id, so the person must still have its XrefId when the
        // destructor asks.
        return event->FindChildWithValue(u"_ASSO", person->XrefId);
    };
    auto* child = new TPerson(true);
    auto* godparent = new TPerson(true);
    TMyData* chr = child->Data->ForcePath(u"CHR");
    chr->AddChildByPath(u"_ASSO", godparent->XrefId)->SetValueByPath(u"RELA", "Godparent");
    chr->AddChildByPath(u"_GODP", "Karl");
    // The back reference leads from the godparent to the event, which belongs to another person's
    // record.
    godparent->GodparentRefs << chr;
    godparent->Data->AddChildByPath(u"OBJE", "@O1@");
    RememberedPersons[0] = godparent;
    CurrentPerson = godparent;
    HistoryBack = {{"g", godparent}, {"c", child}};
    delete godparent;
    EXPECT_EQ(CurrentPerson, nullptr);
    EXPECT_EQ(HistoryBack.size(), 1);
    // The whole _ASSO branch is gone, including its RELA line, while the godparent given as plain
    // text stays.
    EXPECT_EQ(DumpTree(chr), "2 _GODP Karl");
    EXPECT_EQ(AllData->PersonCount(), 1);
    EXPECT_EQ(RememberedPersons[0], nullptr);
}

TEST_F(Persons, ListAndDisplayNames)
{
    TPerson p(false);
    p.SetXrefId("@I12@");
    BuildTree(p.Data, "1 NAME\n2 GIVN Duzidi Peter\n2 SURN Berg\n2 SPFX von\n2 NPFX Dr.\n2 NSFX jr.\n2 _RUFNAME Peter\n");
    // RIN and id now differ, so the table can tell them apart: number 1 shows the RIN, 3 the id
    // and 2 nothing. Shortening strips "ZQ:" or the at signs.
    p.Data->FindChild(u"RIN")->SetValue("ZQ:12");
    struct Case {
        int number;
        bool shorten;
        const char* list;
        const char* display;
    };
    const Case cases[] = {
        {1, true, "Berg, von, Duzidi Peter, Dr., jr. [12]", "Dr. Duzidi Peter von Berg jr. [12]"},
        {1, false, "Berg, von, Duzidi Peter, Dr., jr. [ZQ:12]", "Dr. Duzidi Peter von Berg jr. [ZQ:12]"},
        {3, false, "Berg, von, Duzidi Peter, Dr., jr. [@I12@]", "Dr. Duzidi Peter von Berg jr. [@I12@]"},
        {3, true, "Berg, von, Duzidi Peter, Dr., jr. [I12]", "Dr. Duzidi Peter von Berg jr. [I12]"},
        {2, false, "Berg, von, Duzidi Peter, Dr., jr.", "Dr. Duzidi Peter von Berg jr."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Options().NoAfterName2 = c.number;
        Options().ShortenRINs = c.shorten;
        EXPECT_EQ(GetPersonListName(&p), QString::fromUtf8(c.list));
        EXPECT_EQ(GetPersonDisplayName(&p), QString::fromUtf8(c.display));
        // With these arguments the list name leaves out prefix, titles and number, whatever the
        // options say.
        EXPECT_EQ(BuildPersonListName(&p, nullptr, false, true), "Berg, Duzidi Peter");
    }
    Options().NoAfterName2 = 0;
    Options().RufnameOnly = true;
    EXPECT_EQ(GetPersonDisplayName(&p), "Dr. Peter von Berg jr.");
    EXPECT_EQ(GetPersonListName(&p), "Berg, von, Duzidi Peter, Dr., jr.");  // the list name ignores it

    // Married names by FamilyNameMode; the birth name in mode 2.
    TPerson m(false);
    BuildTree(m.Data, "1 NAME\n2 GIVN Riro\n2 SURN Müller\n2 _MARNM Schmidt\n");
    Options().RufnameOnly = false;
    Options().Geburtsname = "geb.";
    Options().FamilyNameMode = 1;
    EXPECT_EQ(GetPersonDisplayName(&m), "Riro Schmidt");
    Options().FamilyNameMode = 2;
    EXPECT_EQ(GetPersonDisplayName(&m), "Riro Schmidt geb. Müller");
    EXPECT_EQ(BuildPersonListName(&m, nullptr, false, true), "Schmidt geb. Müller, Riro");
    Options().FNUppercase = true;
    // Upper case reaches both surnames in the display name but only the married one in the list
    // name below.
    EXPECT_EQ(GetPersonDisplayName(&m), "Riro SCHMIDT geb. MÜLLER");
    EXPECT_EQ(GetPersonListName(&m), "SCHMIDT geb. Müller, Riro");

    TPerson nobody(false);
    // Without a name the display text falls back to dots, while the list name stays empty.
    EXPECT_EQ(GetPersonDisplayName(&nobody), "...");
    EXPECT_EQ(BuildPersonListName(&nobody, nullptr, false, true), "");
}

}  // namespace
}  // namespace wzk::test
