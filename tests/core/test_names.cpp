// Name texts of NAME lines over their flags, the family-name modes and the
// record-number options; call and married names, addresses, linked texts,
// places, record titles and content texts.

#include "PersonFixture.h"
#include "core/Names.h"
#include "settings/Optionen.h"

namespace wzk::test {
namespace {

// Checks the texts and edits made from NAME lines and other record lines by building small trees
// from strings and comparing results with literal expectations. NameOf puts one person into
// person_ and returns its NAME node, which lives only as long as that person. A test that calls
// NameOf in a loop must delete person_ and null it before the next round; TearDown removes
// whatever is left. Tests of addresses, places and links use a local BarePerson instead, and add
// linked records through AllData.
class Names : public PersonTest {
protected:
    // A registered person "@I17@" with RIN "ZQ:17" and one NAME line built
    // from "TAG value" lines separated by "|".
    TMyData* NameOf(const char* lines)
    {
        // Overwrites person_ without deleting the former person. Id and RIN are the values that
        // the number rows expect back, "@I17@" or "I17" and "ZQ:17" or "17".
        person_ = new TPerson(QStringLiteral("@I17@"));
        person_->Data->SetValueByPath(u"RIN", QStringLiteral("ZQ:17"));
        QString tree = QStringLiteral("1 NAME");
        // Empty parts are skipped, so an empty string gives a bare NAME line. "GIVN Riro|NICK Rix"
        // becomes "1 NAME", "2 GIVN Riro", "2 NICK Rix".
        for (const QString& l : QString::fromUtf8(lines).split(u'|', Qt::SkipEmptyParts))
            tree += QStringLiteral("\n2 ") + l;
        BuildTree(person_->Data, tree);
        return person_->Data->FindChild(u"NAME");
    }
    void TearDown() override
    {
        // The person goes before the base fixture is torn down. Tests that have deleted it
        // themselves leave a null pointer here, for which delete does nothing.
        delete person_;
        PersonTest::TearDown();
    }
    // Owned by the fixture; null while no person exists.
    TPerson* person_ = nullptr;
};

// Puts a dumped tree on one line with the separator NameOf uses. Level numbers stay in, as in "2
// ADDR Gasse 2|3 CITY Ort", so a child at the wrong depth also fails the comparison.
QString Dump(const TMyData* node) { return DumpTree(node).replace(u'\n', u'|'); }

// Control characters written readably: { } around a surname, < > around
// the call name.
QString ReadableName(QString s)
{
    // Text without these control characters passes through unchanged, so marked and unmarked forms
    // can share one comparison.
    s.replace(QChar(1), u'{').replace(QChar(2), u'}').replace(QChar(5), u'<').replace(QChar(6), u'>');
    return s;
}

// Selects the function and flags Render uses. Marked and MarkedNoCall differ in a single argument,
// and the rows expect the call name to be marked in both.
enum Form { Plain, Call, Marked, MarkedNoCall, Gedcom, SurnameFirst, SurnameFirstMarked, NoNumber, GivenField, SurnameField };

// One row of the name table. Rows are filled by position, so moving a field here means changing
// the rows as well.
struct NameCase {
    const char* what;
    const char* lines;
    Form form;
    // 0 shows SURN; 1 shows the married name if there is one, else SURN; 2 shows the married name
    // followed by the Geburtsname word and SURN, unless both names differ at most in letter case.
    int mode = 0;           // FamilyNameMode
    bool upper = false;     // FNUppercase
    // Number put in brackets after the name: 0 none, 1 the RIN, 2 the REFN, 3 the record id. An
    // empty number adds no brackets.
    int number = 0;         // NoAfterName2
    // Turns "ZQ:17" into "17" and "@I17@" into "I17".
    bool shorten = false;   // ShortenRINs
    // Matters for the marked forms, which carry the number only when this is set; the plain form
    // shows it either way.
    bool numInOutputs = false;
    const char* expected = "";
};

QString Render(const TMyData* name, Form form)
{
    switch (form) {
    case Plain: return GetNameText(name, false);
    case Call: return GetNameText(name, true);
    case Marked: return GetNameTextMarked(name, true, true);
    case MarkedNoCall: return GetNameTextMarked(name, false, true);
    case Gedcom: return GetNameTextGedcom(name);
    case SurnameFirst: return GetNameTextSurnameFirst(name, false);
    case SurnameFirstMarked: return GetNameTextSurnameFirst(name, true);
    // With all four flags false the number stays out, even though the row using this form turns on
    // both NoAfterName2 and NumInOutputs.
    case NoNumber: return BuildNameText(name, false, false, false, false);
    case GivenField: return GetGivenNamesField(name);
    case SurnameField: return GetSurnameField(name);
    }
    // Reached only for a value that is none of the enumerators.
    return QString();
}

TEST_F(Names, NameTextsFollowFlagsModesAndNumberOptions)
{
    // The call name is the second given name, so its marks must land inside the given names and
    // not around all of them.
    const char* full = "NPFX Dr.|GIVN Riro Maria|_RUFNAME Maria|SPFX von|SURN Ridav|NSFX jr.";
    // The married name is stored as a whole GEDCOM name; the text between the slashes, "Schmidt",
    // is what counts as the surname.
    const char* married = "GIVN Riro|SURN Ridav|_MARNM Riro /Schmidt/";
    // Example, "surname first with mark-up": the prefix "Dr." stays in front, the comma follows
    // the closing surname mark, the suffix comes after the given names, and RIN "ZQ:17" is
    // shortened and added last, giving "Dr. {von Ridav}, Riro <Maria> jr. [17]".
    const NameCase cases[] = {
        {"plain", full, Plain, 0, false, 0, false, false, "Dr. Riro Maria von Ridav jr."},
        {"call name marked", full, Call, 0, false, 0, false, false, "Dr. Riro _Maria_ von Ridav jr."},
        {"mark-up", full, Marked, 0, false, 0, false, false, "Dr. Riro <Maria> {von Ridav} jr."},
        {"mark-up marks the call name without the flag", full, MarkedNoCall, 0, false, 0, false, false,
         "Dr. Riro <Maria> {von Ridav} jr."},
        {"gedcom", full, Gedcom, 0, false, 0, false, false, "Dr. Riro Maria /von Ridav/ jr."},
        {"gedcom keeps stored marks", "GIVN Riro _Maria_|SURN Ridav", Gedcom, 0, false, 0, false, false,
         "Riro _Maria_ /Ridav/"},
        {"plain drops stored marks", "GIVN Riro _Maria_|SURN Ridav", Plain, 0, false, 0, false, false,
         "Riro Maria Ridav"},
        {"stored marks are not marked twice", "GIVN Riro _Maria_|_RUFNAME Maria|SURN Ridav", Marked, 0, false, 0,
         false, false, "Riro <Maria> {Ridav}"},
        {"gedcom without surname and suffix", "GIVN Riro", Gedcom, 0, false, 0, false, false, "Riro"},
        {"gedcom without surname keeps slashes before a suffix", "GIVN Riro|NSFX jr.", Gedcom, 0, false, 0, false,
         false, "Riro // jr."},
        {"gedcom slashes become backslashes", "GIVN A/B|SURN C/D|NSFX e/f", Gedcom, 0, false, 0, false, false,
         "A\\B /C\\D/ e\\f"},
        {"gedcom ignores the display options", married, Gedcom, 2, true, 1, true, true, "Riro /Ridav/"},
        {"call name missing from the given names", "GIVN Riro Maria|_RUFNAME Ann|SURN Ridav", Call, 0, false, 0,
         false, false, "Riro Maria 'Ann' Ridav"},
        {"call name missing, no flag", "GIVN Riro Maria|_RUFNAME Ann|SURN Ridav", Plain, 0, false, 0, false, false,
         "Riro Maria Ridav"},
        {"older call name line", "GIVN Riro Maria|_GERN Maria|SURN Ridav", Marked, 0, false, 0, false, false,
         "Riro <Maria> {Ridav}"},
        {"nickname", "GIVN Riro|NICK Rix|SURN Ridav", Plain, 0, false, 0, false, false, "Riro 'Rix' Ridav"},
        {"gedcom leaves the nickname out", "GIVN Riro|NICK Rix|SURN Ridav", Gedcom, 0, false, 0, false, false,
         "Riro /Ridav/"},
        {"mark-up encloses an empty surname", "GIVN Riro", MarkedNoCall, 0, false, 0, false, false, "Riro {}"},
        {"capitals", "GIVN Riro|SURN Ridav", Plain, 0, true, 0, false, false, "Riro RIDAV"},
        {"mode 0 shows the birth surname", married, Plain, 0, false, 0, false, false, "Riro Ridav"},
        {"mode 1 the married name", married, Plain, 1, false, 0, false, false, "Riro Schmidt"},
        {"mode 1 without married name", "GIVN Riro|SURN Ridav", Plain, 1, false, 0, false, false, "Riro Ridav"},
        {"mode 2 adds the birth name", married, Plain, 2, false, 0, false, false, "Riro Schmidt geb. Ridav"},
        {"mode 2 with mark-up", married, MarkedNoCall, 2, false, 0, false, false, "Riro {Schmidt} {geb. Ridav}"},
        {"mode 2 in capitals", married, Plain, 2, true, 0, false, false, "Riro SCHMIDT geb. RIDAV"},
        {"mode 2 does not repeat a name differing in case", "GIVN Riro|SURN schmidt|_MARNM Schmidt", Plain, 2,
         false, 0, false, false, "Riro Schmidt"},
        {"mode 2 surname first", married, SurnameFirst, 2, false, 0, false, false, "Schmidt geb. Ridav, Riro"},
        {"RIN shortened", "GIVN Riro|SURN Ridav", Plain, 0, false, 1, true, false, "Riro Ridav [17]"},
        {"RIN as stored", "GIVN Riro|SURN Ridav", Plain, 0, false, 1, false, false, "Riro Ridav [ZQ:17]"},
        {"xref id shortened", "GIVN Riro|SURN Ridav", Plain, 0, false, 3, true, false, "Riro Ridav [I17]"},
        {"xref id", "GIVN Riro|SURN Ridav", Plain, 0, false, 3, false, false, "Riro Ridav [@I17@]"},
        {"empty REFN adds nothing", "GIVN Riro|SURN Ridav", Plain, 0, false, 2, false, false, "Riro Ridav"},
        {"mark-up without NumInOutputs", "GIVN Riro|SURN Ridav", MarkedNoCall, 0, false, 1, true, false,
         "Riro {Ridav}"},
        {"mark-up with NumInOutputs", "GIVN Riro|SURN Ridav", MarkedNoCall, 0, false, 1, true, true,
         "Riro {Ridav} [17]"},
        {"number left out for one call", "GIVN Riro|SURN Ridav", NoNumber, 0, false, 1, true, true, "Riro Ridav"},
        {"gedcom has no number", "GIVN Riro|SURN Ridav", Gedcom, 0, false, 1, true, true, "Riro /Ridav/"},
        {"surname first puts the comma after the surname", full, SurnameFirst, 0, false, 0, false, false,
         "Dr. von Ridav, Riro Maria jr."},
        {"surname first keeps stored marks", "GIVN Riro _Maria_|SURN Ridav", SurnameFirst, 0, false, 0, false,
         false, "Ridav, Riro _Maria_"},
        {"surname first without surname has no comma", "GIVN Riro Maria|NSFX jr.", SurnameFirst, 0, false, 0,
         false, false, "Riro Maria jr."},
        {"surname first with mark-up", full, SurnameFirstMarked, 0, false, 1, true, true,
         "Dr. {von Ridav}, Riro <Maria> jr. [17]"},
        {"surname first, nickname", "GIVN Riro|NICK Rix|SURN Ridav", SurnameFirst, 0, false, 0, false, false,
         "Ridav, Riro 'Rix'"},
        {"native given names with prefix and call name", full, GivenField, 0, false, 0, false, false,
         "(Dr.) Riro _Maria_"},
        {"native call name not in the given names", "GIVN Riro Maria|_RUFNAME Ann|NICK Mia", GivenField, 0, false,
         0, false, false, "Riro Maria 'Ann' 'Mia'"},
        {"native nickname as call name", "GIVN Riro Maria|NICK Maria", GivenField, 0, false, 0, false, false,
         "Riro _Maria_"},
        {"native surname field", full, SurnameField, 0, false, 0, false, false, "(von) Ridav (jr.)"},
    };
    for (const NameCase& c : cases) {
        // All rows fail at the same source line, so the trace is what tells which row it was.
        SCOPED_TRACE(c.what);
        // Options are shared between rows. Each row sets every option the table varies, so none
        // carries over from the row before.
        TOptions& o = Options();
        o.FamilyNameMode = c.mode;
        o.FNUppercase = c.upper;
        o.NoAfterName2 = c.number;
        o.ShortenRINs = c.shorten;
        o.NumInOutputs = c.numInOutputs;
        // Fixes the word that mode 2 puts before the birth name, "geb. Ridav".
        o.Geburtsname = QStringLiteral("geb.");
        const TMyData* name = NameOf(c.lines);
        EXPECT_EQ(ReadableName(Render(name, c.form)), QString::fromUtf8(c.expected));
        // The name node belongs to this person, so it goes only after the comparison. Nulling the
        // pointer keeps TearDown from deleting it twice.
        delete person_;
        person_ = nullptr;
    }
}

// The parent record, a GIVN child and a null node all give an empty text: the functions check the
// node's tag and do not search around it for a NAME line.
TEST_F(Names, OnlyNameLinesHaveNameTexts)
{
    const TMyData* name = NameOf("GIVN Riro");
    EXPECT_EQ(GetNameText(name->GetParent(), true), QString());
    EXPECT_EQ(GetNameTextSurnameFirst(name->FindChild(u"GIVN"), false), QString());
    EXPECT_EQ(GetNameText(nullptr, false), QString());
}

TEST_F(Names, CallAndMarriedNamesAreWrittenToTheirOwnLines)
{
    TMyData* name = NameOf("GIVN Riro|_GERN Ria|_MARN Alt");
    EXPECT_EQ(GetCallName(name), "Ria");
    // The setter reports whether something changed. "Ria" is already read from the older _GERN
    // line, so nothing is rewritten.
    EXPECT_FALSE(SetCallName(name, QStringLiteral("Ria")));
    EXPECT_TRUE(SetCallName(name, QStringLiteral("Ri")));
    // A real change drops _GERN and adds _RUFNAME at the end; the married name line is untouched.
    EXPECT_EQ(Dump(name), "2 GIVN Riro|2 _MARN Alt|2 _RUFNAME Ri");

    // A further place for a married name, on the person instead of the name. The _MARN line wins
    // while both exist.
    person_->Data->SetValueByPath(u"_HEIRATNAME", QStringLiteral("Heirat"));
    EXPECT_EQ(GetMarriedName(name), "Alt");
    EXPECT_TRUE(SetMarriedName(name, QStringLiteral("Neu")));
    EXPECT_EQ(GetMarriedName(name), "Neu");
    // Writing the new name removes both older lines, so no outdated married name remains beside
    // it.
    EXPECT_FALSE(name->HasChild(u"_MARN"));
    EXPECT_FALSE(person_->Data->HasChild(u"_HEIRATNAME"));
    EXPECT_FALSE(SetMarriedName(name, QStringLiteral("Neu")));
}

// Name parts are read as FindChild finds them: the first line of a tag,
// letter case ignored; the call name line before the older one.
TEST_F(Names, PartsReadFromTheFirstLineOfEachTag)
{
    // The expected surnames rely on mode 0 and on capitals being off.
    Options().FamilyNameMode = 0;
    Options().FNUppercase = false;
    struct Case {
        const char* lines;
        const char* surnameFirst;
        const char* callName;
    } cases[] = {
        {"GIVN Riro|SURN Ridav|GIVN Other|SURN Other", "Ridav, Riro", ""},
        {"givn Riro|surn Ridav|npfx Dr.|nsfx jr.", "Dr. Ridav, Riro jr.", ""},
        {"SURN Ridav|_GERN Ria|GIVN Riro Ria|_RUFNAME Ro", "Ridav, Riro Ria", "Ro"},
        {"_GERN Ria|GIVN Riro Ria|SPFX von|SURN Ridav|NICK Ri", "von Ridav, Riro Ria 'Ri'", "Ria"},
        {"NICK Ri|NSFX II", "'Ri' II", ""},
        {"", "", ""},
    };
    // In the third row _GERN stands before _RUFNAME in the tree, yet the call name is "Ro": the
    // tag decides, not the position. In the fifth there is no surname, hence no comma.
    for (const Case& c : cases) {
        TMyData* name = NameOf(c.lines);
        EXPECT_EQ(GetNameTextSurnameFirst(name, false, false), QString::fromUtf8(c.surnameFirst)) << c.lines;
        EXPECT_EQ(GetCallName(name), QString::fromUtf8(c.callName)) << c.lines;
        delete person_;
        person_ = nullptr;
    }
}

TEST_F(Names, MarriedNameOfAGedcomValueIsItsSurname)
{
    EXPECT_EQ(GetMarriedName(NameOf("_MARNM Riro /Schmidt/ jr.")), "Schmidt");
}

TEST_F(Names, AddressesReadAdrLinesAndWriteTheAddrValue)
{
    BarePerson p;
    // ADR2 is absent and leaves no blank line between the two parts; CITY is not part of the
    // address text.
    BuildTree(p.Data, "1 RESI\n2 ADDR\n3 ADR1 Weg 1\n3 ADR3 Hof\n3 CITY Ort");
    TMyData* resi = p.Data->GetChild(0);
    EXPECT_EQ(GetAddress(resi), "Weg 1\r\nHof");
    EXPECT_FALSE(SetAddress(resi, QStringLiteral("Weg 1\r\nHof")));
    EXPECT_TRUE(SetAddress(resi, QStringLiteral("Gasse 2")));
    // The new text becomes the ADDR value and the ADR lines go, while CITY survives.
    EXPECT_EQ(Dump(resi), "2 ADDR Gasse 2|3 CITY Ort");
    EXPECT_EQ(GetAddress(resi), "Gasse 2");

    // BuildTree appends to the same person, so RESI stays child 0 and EVEN is child 1.
    BuildTree(p.Data, "1 EVEN\n2 ADDR\n3 ADR2 nur");
    TMyData* even = p.Data->GetChild(1);
    EXPECT_TRUE(SetAddress(even, QString()));
    // Clearing the address also removes the ADDR line once nothing is left in it.
    EXPECT_EQ(Dump(even), "");
}

TEST_F(Names, SingleChildAndJoinedValues)
{
    BarePerson p;
    BuildTree(p.Data, "1 EVEN\n2 TYPE a\n2 DATE 1900\n2 TYPE b\n2 TYPE c");
    TMyData* even = p.Data->GetChild(0);
    EXPECT_EQ(JoinChildValues(even, u"TYPE"), "a\nb\nc");
    EXPECT_TRUE(SetSingleChild(even, QStringLiteral("TYPE"), QStringLiteral("x")));
    // The first TYPE keeps its place and takes the value; the other two are removed.
    EXPECT_EQ(Dump(even), "2 TYPE x|2 DATE 1900");
    EXPECT_FALSE(SetSingleChild(even, QStringLiteral("TYPE"), QStringLiteral("x")));
    // An empty value for a tag that is not there creates no line and counts as no change.
    EXPECT_FALSE(SetSingleChild(even, QStringLiteral("NOTE"), QString()));
    EXPECT_TRUE(SetSingleChild(even, QStringLiteral("NOTE"), QStringLiteral("n")));
    EXPECT_EQ(GetTypedTag(even), "EVEN.TYPE.x");
    EXPECT_EQ(GetTypedTag(even->FindChild(u"DATE")), "DATE");
}

TEST_F(Names, LinkedTextsReadAndWriteTheLinkedRecord)
{
    TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    note->SetValue(QStringLiteral("Notiz"));
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    source->SetValueByPath(u"TITL", QStringLiteral("Kirchenbuch\r\nBand 2"));
    BarePerson p;
    // In order: a linked note, a linked source, free text, a link to no record, and a media line
    // carrying a note's id. The last two read as empty, since the id must belong to a record of
    // the line's own kind.
    BuildTree(p.Data, "1 NOTE @N1@\n1 SOUR @S1@\n1 NOTE frei\n1 NOTE @N9@\n1 OBJE @N1@");
    TMyData* linkedNote = p.Data->GetChild(0);
    TMyData* linkedSource = p.Data->GetChild(1);
    EXPECT_EQ(GetLinkedText(linkedNote), "Notiz");
    // Just the first line of the two-line title is read.
    EXPECT_EQ(GetLinkedText(linkedSource), "Kirchenbuch");
    EXPECT_EQ(GetLinkedText(p.Data->GetChild(2)), "frei");
    EXPECT_EQ(GetLinkedText(p.Data->GetChild(3)), "");
    EXPECT_EQ(GetLinkedText(p.Data->GetChild(4)), "");

    SetLinkedText(linkedSource, QStringLiteral("Taufbuch"));
    EXPECT_EQ(source->GetValueByPath(u"TITL"), "Taufbuch");
    // A link without a record refuses the text and keeps its id, so the reference is not
    // overwritten.
    EXPECT_FALSE(SetLinkedText(p.Data->GetChild(3), QStringLiteral("x")));
    EXPECT_EQ(p.Data->GetChild(3)->GetValue(), "@N9@");
    SetLinkedText(p.Data->GetChild(2), QString());
    EXPECT_EQ(p.Data->GetChild(2)->GetValue(), "");
    // Clearing a linked note drops the link, never the shared note's text.
    SetLinkedText(linkedNote, QString());
    EXPECT_EQ(note->GetValue(), "Notiz");
    EXPECT_EQ(linkedNote->GetValue(), "");
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@")), note);
}

TEST_F(Names, PlaceTexts)
{
    BarePerson p;
    BuildTree(p.Data,
              "1 RESI y\n1 RESI Hamburg\n1 RESI Y\n2 ADDR\n3 CITY Kiel\n1 BIRT\n2 PLAC Ulm\n2 ADDR\n3 CITY Bonn\n"
              "1 DEAT Köln");
    // "y" in either letter case marks that an event took place and is not taken for a place name.
    EXPECT_EQ(GetPlaceText(p.Data->GetChild(0)), "");
    EXPECT_EQ(GetPlaceText(p.Data->GetChild(1)), "Hamburg");
    EXPECT_EQ(GetPlaceText(p.Data->GetChild(2)), "Kiel");
    // PLAC comes before the CITY of the address.
    EXPECT_EQ(GetPlaceText(p.Data->GetChild(3)), "Ulm");
    // The value of a RESI line can be a place, that of a DEAT line is not.
    EXPECT_EQ(GetPlaceText(p.Data->GetChild(4)), "");
    EXPECT_EQ(GetChildPlaceText(p.Data, u"birt"), "Ulm");
    EXPECT_EQ(GetChildPlaceText(p.Data, u"BURI"), "");
}

TEST_F(Names, RecordTitlesByTag)
{
    struct Case {
        const char* type;
        const char* id;
        const char* tree;
        const char* title;
    } cases[] = {
        {"OBJE", "@O1@", "1 TITL Bild\n1 FILE C:\\fotos\\a.jpg\n2 TITL Dateititel", "Dateititel"},
        {"OBJE", "@O2@", "1 FILE /home/u/b.png", "b.png"},
        {"SOUR", "@S1@", "1 TITL Quelle\n1 ABBR Q", "Quelle"},
        {"REPO", "@R1@", "1 NAME Archiv", "Archiv"},
        {"NOTE", "@N1@", "1 TITL nicht", "Notizwert"},
        {"_LOC", "@L1@", "1 NAME Ort", "Ortwert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TMyData* r = AllData->NewRecord(QString::fromUtf8(c.type), QString::fromUtf8(c.id));
        // Every record gets a value, so the OBJE, SOUR and REPO rows also show that their titles
        // come from child lines. NOTE and _LOC use the value despite their TITL or NAME child.
        r->SetValueRaw(c.type == QStringLiteral("NOTE") ? QStringLiteral("Notizwert") : QStringLiteral("Ortwert"));
        BuildTree(r, QString::fromUtf8(c.tree));
        EXPECT_EQ(GetRecordTitle(r), QString::fromUtf8(c.title));
    }
    // A media line inside a record takes its own title first.
    BarePerson p;
    BuildTree(p.Data, "1 OBJE\n2 TITL Bild\n2 FILE a.jpg\n3 TITL Dateititel");
    EXPECT_EQ(GetRecordTitle(p.Data->GetChild(0)), "Bild");
}

TEST_F(Names, ContentTextFollowsLinksOnceAlsoInACycle)
{
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    // Source and note refer to each other, so following links without remembering the visited
    // records would never end.
    BuildTree(source, "1 TITL Buch\n1 NOTE @N1@");
    TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    note->SetValueRaw(QStringLiteral("Hinweis"));
    BuildTree(note, "1 SOUR @S1@");
    BarePerson p;
    BuildTree(p.Data, "1 BIRT\n2 DATE 1900\n2 PLAC Ulm\n2 SOUR @S1@\n3 PAGE 4\n1 OCCU Bauer\n1 NOTE @N9@\n2 CONT x");
    EXPECT_EQ(GetContentText(p.Data->GetChild(1)), "Bauer");
    // Date and place come first, then the source in brackets with its note nested inside. The
    // note's link back to the source adds nothing, and neither does the PAGE line below the link.
    EXPECT_EQ(GetContentText(p.Data->GetChild(0)), "1900, Ulm, [Buch, [Hinweis]]");
    // The id of the unresolved link is left out, its CONT child still counts, and the text passed
    // in goes in front.
    EXPECT_EQ(GetContentText(p.Data->GetChild(2), QStringLiteral("vorher")), "vorher, x");
    EXPECT_EQ(GetContentText(source), "Buch, [Hinweis]");
}

}  // namespace
}  // namespace wzk::test
