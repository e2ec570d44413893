// The output text of records: every kind of line of a person, the switches
// of the renderer, privacy levels, links and the codes of formatted output.

#include "PersonFixture.h"
#include "TestEnv.h"
#include "core/FactLabels.h"
#include "core/NodeSearch.h"
#include "core/PersonSummary.h"
#include "core/RecordRenderer.h"
#include "services/Language.h"

#include <cstdio>
#include <string>
#include <utility>

namespace wzk::test {
namespace {

using namespace Qt::StringLiterals;

class RecordRenderer : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // The defaults come first and the signs after them; in the other order the reset would
        // overwrite the signs on which the expected texts rely.
        ResetOptionsToDefaults();
        TOptions& o = Options();
        o.geboren = QStringLiteral("*");
        o.getauft = QStringLiteral("~");
        o.geheiratet = QStringLiteral("oo");
        o.unverheiratet = QStringLiteral("o-o");
        o.geschieden = QStringLiteral("o|o");
        o.gestorben = QStringLiteral("+");
        o.begraben = QStringLiteral("[]");
        o.TextBeforePlace1 = QStringLiteral("in");
        o.TextBeforePlace2 = QStringLiteral("in");
    }

    // Anna Berg with every kind of line; her godparent Otto Kern, a source
    // and a note record.
    TPerson* Anna()
    {
        // Otto has to exist before Anna's lines are built, because his record id is written into
        // her christening.
        TPerson* otto = Make(QStringLiteral("Otto"), 1, QStringLiteral("Kern"));
        TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        BuildTree(source, "1 TITL Kirchenbuch Steinbach\n1 ABBR KB Steinbach\n1 AUTH Pfarramt");
        TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
        // This record is linked from a level 1 NOTE of Anna. The texts expected for the whole
        // person leave out her level 1 notes, the picture and the _MILT line, so these lines test
        // omission.
        note->SetValueRaw(QStringLiteral("Aus dem Familienbuch\r\n// nur für mich"));
        TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
        // The NAME that Make has given her goes first, so that the two names below are the only
        // ones and "von Berg" is the main one.
        anna->Data->DeleteByPath(u"NAME");
        // The godparent given as plain text stands before the linked one here, yet the expected
        // texts name Otto Kern first: linked godparents precede those in _GODP. The source on
        // level 1 belongs to the whole person and is expected at the end of the last line, behind
        // a semicolon.
        BuildTree(anna->Data,
                  "1 NAME Anna /Berg/\n2 GIVN Anna\n2 SURN Berg\n2 SPFX von\n"
                  "1 NAME Anni /Berg/\n2 GIVN Anni\n2 SURN Berg\n2 TYPE aka\n"
                  "1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Steinbach\n"
                  "2 SOUR @S1@\n3 PAGE S. 12\n3 QUAY 3\n3 DATA\n4 DATE 1850\n4 TEXT Taufeintrag\n"
                  "1 CHR\n2 DATE 14 MAR 1850\n2 PLAC Steinbach\n2 _GODP Maria Kern\n"
                  "2 _ASSO " + otto->GetXrefId() + "\n3 RELA Godparent\n"
                  "1 OCCU Lehrerin\n2 DATE 1880\n2 PLAC Mainz\n"
                  "1 RESI\n2 ADDR Hauptstr. 1\n3 CITY Mainz\n3 POST 55116\n2 PHON 06131 12345\n"
                  "1 _MILT Sanitäterin\n1 EVEN\n2 TYPE Auswanderung\n2 DATE 1900\n2 PLAC Bremen\n"
                  "1 DEAT\n2 DATE 1920\n2 PLAC Mainz\n2 CAUS Typhus\n2 NOTE Im Spital\n"
                  "1 NOTE @N1@\n"
                  "1 NOTE Eine Notiz\n"
                  "1 OBJE\n2 FILE anna.jpg\n"
                  "1 SOUR @S1@\n2 PAGE S. 99\n");
        return anna;
    }

    static QString Subtree(TMyData* node, const QString& onlyTag = QString(), int mask = 31)
    {
        // Rendering marks the lines it has written, and a marked line counts as done. Clearing the
        // marks first lets a test render the same node repeatedly and get the full text each time.
        SetMark(node, 0);
        return RenderSubtreeText(node, nullptr, QString(), onlyTag, false, true, true, false, false, mask);
    }
};

// Expected texts are written with "\n" for CR LF, "`" for the no-break
// space that keeps a sign or label with its date, "{" and "}" for the
// surname codes 1 and 2, "<" and ">" for the link codes 16 and 17.
QString RendererText(const char* text)
{
    // The replacement covers the whole string, so an expected text cannot hold a literal
    // backquote, brace or angle bracket. Line breaks must be given as a bare "\n"; a "\r\n" would
    // end up with two carriage returns.
    return QString::fromUtf8(text)
        .replace(u'\n', QStringLiteral("\r\n"))
        .replace(u'`', QChar(0x00A0))
        .replace(u'{', QChar(1))
        .replace(u'}', QChar(2))
        .replace(u'<', QChar(16))
        .replace(u'>', QChar(17));
}

TEST_F(RecordRenderer, PersonInEveryMode)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* anna = Anna();
    struct Mode {
        const char* name;
        bool labels, notes, sources, shortSources, flat, web;
        const char* onlyTag;
        // The birth rows show the steps: at 3 the date, place and source are written, at 2 only
        // the sign and the place, at 1 the sign alone. The whole person at 2 gives an empty text,
        // although the birth asked for by its tag at the same level does not.
        int mask;
        const char* text;
    };
    // The rows differ from the full form in few switches, so a changed text points to one of them.
    // Short sources use the ABBR value, lose author, page and quality, and move into the brackets
    // of the line. Without fact labels the signs and leading labels go, but labels inside the
    // brackets such as "Telephone" and "Cause of death" stay.
    const Mode modes[] = {
        {"full form", true, true, true, false, false, false, "", 31,
         "{von Berg}, Anna {Berg}, Anni\n"
         "*`12 MAR 1850 in Steinbach\n"
         "Source: Kirchenbuch Steinbach, Author: Pfarramt, S. 12, 1850, Taufeintrag; Quality: direct evidence\n"
         "~`14 MAR 1850 in Steinbach (Godparents: Otto Kern, Maria Kern)\n"
         "Occupation: 1880 Lehrerin in Mainz\n"
         "Residence: (Hauptstr. 1, 55116 Mainz, Telephone: 06131 12345)\n"
         "Auswanderung: 1900 in Bremen\n"
         "+`1920 in Mainz (Cause of death: Typhus; Im Spital); Source: Kirchenbuch Steinbach, Author: Pfarramt, S. 99"},
        {"short sources", true, true, true, true, false, false, "", 31,
         "{von Berg}, Anna {Berg}, Anni\n"
         "*`12 MAR 1850 in Steinbach (Source: KB Steinbach)\n"
         "~`14 MAR 1850 in Steinbach (Godparents: Otto Kern, Maria Kern)\n"
         "Occupation: 1880 Lehrerin in Mainz\n"
         "Residence: (Hauptstr. 1, 55116 Mainz, Telephone: 06131 12345)\n"
         "Auswanderung: 1900 in Bremen\n"
         "+`1920 in Mainz (Cause of death: Typhus; Im Spital); Source: KB Steinbach"},
        {"without notes and sources", true, false, false, false, false, false, "", 31,
         "{von Berg}, Anna {Berg}, Anni\n"
         "*`12 MAR 1850 in Steinbach\n"
         "~`14 MAR 1850 in Steinbach (Godparents: Otto Kern, Maria Kern)\n"
         "Occupation: 1880 Lehrerin in Mainz\n"
         "Residence: (Hauptstr. 1, 55116 Mainz, Telephone: 06131 12345)\n"
         "Auswanderung: 1900 in Bremen\n"
         "+`1920 in Mainz (Cause of death: Typhus)"},
        {"without fact labels", false, true, true, false, false, false, "", 31,
         "{von Berg}, Anna {Berg}, Anni\n"
         "12 MAR 1850 in Steinbach\n"
         "Source: Kirchenbuch Steinbach, Author: Pfarramt, S. 12, 1850, Taufeintrag; Quality: direct evidence\n"
         "14 MAR 1850 in Steinbach (Godparents: Otto Kern, Maria Kern)\n"
         "1880 Lehrerin in Mainz\n"
         "(Hauptstr. 1, 55116 Mainz, Telephone: 06131 12345)\n"
         "1900 in Bremen\n"
         "1920 in Mainz (Cause of death: Typhus; Im Spital); Kirchenbuch Steinbach, Author: Pfarramt, S. 99"},
        {"lines on one line", true, true, true, false, true, false, "", 31,
         "{von Berg}, Anna {Berg}, Anni\n"
         "*`12 MAR 1850 in Steinbach, Source: Kirchenbuch Steinbach, Author: Pfarramt, S. 12, 1850, Taufeintrag; "
         "Quality: direct evidence\n"
         "~`14 MAR 1850 in Steinbach (Godparents: Otto Kern, Maria Kern)\n"
         "Occupation: 1880 Lehrerin in Mainz\n"
         "Residence: (Hauptstr. 1, 55116 Mainz, Telephone: 06131 12345)\n"
         "Auswanderung: 1900 in Bremen\n"
         "+`1920 in Mainz (Cause of death: Typhus; Im Spital); Source: Kirchenbuch Steinbach, Author: Pfarramt, S. 99"},
        // The living godparent is hidden on web pages.
        {"web", true, true, true, true, false, true, "", 31,
         "{von Berg}, Anna {Berg}, Anni\n"
         "*`12 MAR 1850 in Steinbach (Source: KB Steinbach)\n"
         "~`14 MAR 1850 in Steinbach (Godparents: ..., Maria Kern)\n"
         "Occupation: 1880 Lehrerin in Mainz\n"
         "Residence: (Hauptstr. 1, 55116 Mainz, Telephone: 06131 12345)\n"
         "Auswanderung: 1900 in Bremen\n"
         "+`1920 in Mainz (Cause of death: Typhus; Im Spital); Source: KB Steinbach"},
        {"privacy level 2", true, true, true, false, false, false, "", 2, ""},
        {"birth, level 3", true, true, true, false, false, false, "BIRT", 3,
         "*`12 MAR 1850 in Steinbach\n"
         "Source: Kirchenbuch Steinbach, Author: Pfarramt, S. 12, 1850, Taufeintrag; Quality: direct evidence"},
        {"birth, level 2", true, true, true, false, false, false, "BIRT", 2, "*`in Steinbach"},
        {"birth, level 1", true, true, true, false, false, false, "BIRT", 1, "*"},
        {"christening, level 3", true, true, true, false, false, false, "CHR", 3,
         "~`14 MAR 1850 in Steinbach (Godparents: Otto Kern, Maria Kern)"},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        Options().ListShortenSources = m.shortSources;
        Options().ReplaceNewlines = m.flat;
        // Each mode renders the same record, so the marks left by the mode before have to go or
        // its lines would count as done.
        SetMark(anna->Data, 0);
        EXPECT_EQ(RenderNodeText(anna->Data, nullptr, QString(), QString::fromLatin1(m.onlyTag), m.labels, false,
                                 m.notes, m.sources, false, QString(), m.web, m.mask),
                  RendererText(m.text));
    }
    // A filtered call leaves the other lines unmarked.
    SetMark(anna->Data, 0);
    Subtree(anna->Data, QStringLiteral("BIRT"));
    // The marks are how separate calls share one record: what a call for BIRT has written is done,
    // and the death and the occupation are still open for a later call.
    EXPECT_TRUE(anna->Data->FindChild(u"BIRT")->IsMarked());
    EXPECT_FALSE(anna->Data->FindChild(u"DEAT")->IsMarked());
    EXPECT_FALSE(anna->Data->FindChild(u"OCCU")->IsMarked());
}

TEST_F(RecordRenderer, PersonInGerman)
{
    ShippedLanguage german(QStringLiteral("German"));
    TPerson* anna = Anna();
    // Only labels are translated. "Auswanderung" is the TYPE value in the data and "12 MAR 1850"
    // the stored date, so both read the same as in the English text.
    Options().ListShortenSources = true;
    EXPECT_EQ(Subtree(anna->Data),
              RendererText("{von Berg}, Anna {Berg}, Anni\n"
                   "*`12 MAR 1850 in Steinbach (Quelle: KB Steinbach)\n"
                   "~`14 MAR 1850 in Steinbach (Paten: Otto Kern, Maria Kern)\n"
                   "Beruf: 1880 Lehrerin in Mainz\n"
                   "Wohnort: (Hauptstr. 1, 55116 Mainz, Telefon: 06131 12345)\n"
                   "Auswanderung: 1900 in Bremen\n"
                   "+`1920 in Mainz (Todesursache: Typhus; Im Spital); Quelle: KB Steinbach"));
}

// One fact line rendered alone, each showing one rule.
TEST_F(RecordRenderer, SingleLines)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* hidden = Make(QStringLiteral("Heimlich"), 1, QStringLiteral("Kern"));
    // The restriction on the linked person is what turns his name into "..." in the ASSO row,
    // where the private switch is on.
    hidden->Data->AddChildByPath(u"RESN", QStringLiteral("privacy"));
    // A no-break space joins the sign to a date or a place, an ordinary space joins it to anything
    // else: "+`1901 (stillborn)" but "+ stillborn". A bare "Y" is written as "unknown" for a
    // burial or an event and gives no text for a death. An address that holds just the city
    // already named as the place adds nothing, while one with a street is written in full, city
    // included.
    struct Case {
        const char* lines;
        bool noPrintPrivacy;
        const char* text;
    } cases[] = {
        {"1 BURI Y", false, "[] unknown"},
        // Tags are told apart without regard to letter case.
        {"1 buri Y", false, "[] unknown"},
        {"1 DEAT Y", false, ""},
        {"1 DEAT\n2 AGE STILLBORN", false, "+ stillborn"},
        {"1 DEAT\n2 DATE 1901\n2 AGE STILLBORN", false, "+`1901 (stillborn)"},
        // The age at death is consumed by the death line; at other events it
        // follows the line.
        {"1 DEAT\n2 DATE 1920\n2 AGE 72\n2 CAUS Typhus\n2 NOTE Im Spital", false,
         "+`1920 (Cause of death: Typhus; Im Spital)"},
        {"1 BURI\n2 PLAC Mainz\n2 AGE 72", false, "[]`in Mainz, Age: 72"},
        {"1 BURI\n2 CAUS Seuche", false, "[] (Cause: Seuche)"},
        {"1 OCCU Schmied @@ Hufschmied", false, "Occupation: Schmied @ Hufschmied"},
        {"1 OCCU Schmied\n2 TYPE Nebenberuf", false, "Occupation: Schmied (Nebenberuf)"},
        {"1 OCCU Schmied\n2 RESN privacy", true, ""},
        {"1 OCCU Schmied\n2 RESN privacy", false, "Occupation: Schmied"},
        {"1 TITL Dr.\n2 NOTE Promotion\n2 SOUR Urkunde", false, "Title: Dr. (Promotion; Source: Urkunde)"},
        {"1 RESI\n2 PLAC Mainz\n2 ADDR Hauptstr. 1\n3 CITY Mainz", false, "Residence: in Mainz (Hauptstr. 1, Mainz)"},
        {"1 RESI\n2 PLAC Mainz\n2 ADDR\n3 CITY Mainz", false, "Residence: in Mainz"},
        {"1 EVEN\n2 TYPE Auswanderung\n2 PLAC Bremen", false, "Auswanderung: in Bremen"},
        {"1 EVEN Y", false, "Event: unknown"},
        {"1 _MILT Soldat", false, ""},
        {"1 EDUC Schule\n2 _LINK https://schule.example", false, "Education: Schule, Link: https://schule.example"},
        {"1 ASSO @PRIVATE@\n2 RELA Godparent", true, "Godparent: ..."},
        {"1 NOTE Erste Zeile", false, "Erste Zeile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The option is set for every row, since a row that switches it on would otherwise hide
        // private lines in the rows after it.
        Options().NoPrintPrivacy = c.noPrintPrivacy;
        BarePerson p;
        // The id of the hidden person is known only at run time, so the table holds a placeholder
        // that is exchanged before the lines are parsed.
        BuildTree(p.Data, QString::fromUtf8(c.lines).replace(QStringLiteral("@PRIVATE@"), hidden->GetXrefId()));
        // A comment line of a note is never written.
        if (TMyData* note = p.Data->FindChild(u"NOTE"))
            note->SetValueRaw(note->GetValue() + QStringLiteral("\r\n// privat"));
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), RendererText(c.text));
    }
}

// A value is cleaned of codes, doubled "@" and line breaks at its ends;
// every other value is written as it stands.
TEST_F(RecordRenderer, ValuesCleanedWhereTheyNeedIt)
{
    ShippedLanguage english(QStringLiteral("English"));
    // The rows mark the limits of the cleaning. A line feed goes at the start and a CR LF at
    // either end, but a lone carriage return at the end stays. Codes 1 and 17 vanish without
    // leaving a gap, whereas a tab, code 9, is kept even as the last character. A single "@" is
    // left alone and only the doubled one is reduced.
    struct Case {
        QString value, text;
    } cases[] = {
        {u"Schmied"_s, u"Occupation: Schmied"_s},
        {u"Schmied\r\n"_s, u"Occupation: Schmied"_s},
        {u"\r\nSchmied"_s, u"Occupation: Schmied"_s},
        {u"\nSchmied\r"_s, u"Occupation: Schmied\r"_s},
        {u"Schmied @ Hufschmied"_s, u"Occupation: Schmied @ Hufschmied"_s},
        {u"Schmied @@ Hufschmied"_s, u"Occupation: Schmied @ Hufschmied"_s},
        {u"Sch"_s + QChar(1) + u"mied"_s + QChar(17), u"Occupation: Schmied"_s},
        {u"Schmied\tHuf"_s + QChar(9), u"Occupation: Schmied\tHuf\t"_s},
    };
    for (const Case& c : cases) {
        BarePerson p;
        BuildTree(p.Data, "1 OCCU x");
        // The value is set directly because BuildTree reads its text line by line, and a line
        // break inside a value would start a new line there.
        p.Data->GetChild(0)->SetValueRaw(c.value);
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), c.text) << c.value.toStdString();
    }
}

// The place and date below a fact, plain or in need of cleaning, inside a
// list run's label scope and outside.
TEST_F(RecordRenderer, PlaceAndDateOfAFact)
{
    ShippedLanguage english(QStringLiteral("English"));
    // The tree supplies the structure with "x" as filler, and place and date are filled in
    // afterwards. A place of blanks alone takes the word "in" away with it. Coordinates below the
    // place are not written, while a time below the date follows the date and so stands before the
    // place.
    struct Case {
        const char* tree;
        QString place, date, text;
    } cases[] = {
        {"1 BIRT\n2 DATE x\n2 PLAC x", u"Steinbach"_s, u"12 MAR 1850"_s, RendererText("*`12 MAR 1850 in Steinbach")},
        {"1 BIRT\n2 DATE x\n2 PLAC x", u"  Steinbach  "_s, u" 1850 "_s, RendererText("*`1850 in Steinbach")},
        {"1 BIRT\n2 DATE x\n2 PLAC x", u"   "_s, u"1850"_s, RendererText("*`1850")},
        {"1 BIRT\n2 DATE x\n2 PLAC x", u"Y"_s, u"Y"_s, RendererText("*`Date: unknown in Place: unknown")},
        {"1 BIRT\n2 DATE x\n2 PLAC x", u"Haus @@ Hof"_s, u"1850\r\n"_s, RendererText("*`1850 in Haus @ Hof")},
        {"1 BIRT\n2 DATE x\n2 PLAC x", u"Stein"_s + QChar(1) + u"bach"_s, u"18"_s + QChar(17) + u"50"_s, RendererText("*`1850 in Steinbach")},
        {"1 BIRT\n2 DATE x\n2 PLAC x\n3 MAP\n4 LATI N50.5", u"Steinbach"_s, u"1850"_s, RendererText("*`1850 in Steinbach")},
        {"1 BIRT\n2 DATE x\n3 TIME 10:00\n2 PLAC x", u"Steinbach"_s, u"1850"_s, RendererText("*`1850, Time: 10:00 in Steinbach")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.toStdString() + " / " + c.date.toStdString());
        BarePerson p;
        BuildTree(p.Data, c.tree);
        p.Data->SetValueByPath(u"BIRT.PLAC", c.place);
        p.Data->SetValueByPath(u"BIRT.DATE", c.date);
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), c.text);
        // The scope opens after the first rendering, so the same fact is written once without and
        // once with remembered labels, and both must agree. It ends with the loop body, before the
        // next row.
        TRenderLabelScope run;
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), c.text);
    }
}

// A place that needs cleaning, or "@@" or a code character anywhere in a
// place or date (the values are scanned in blocks of four characters), is
// found wherever it stands.
TEST_F(RecordRenderer, PlaceAndDateCleanedWhateverTheLength)
{
    ShippedLanguage english(QStringLiteral("English"));
    const QString base = u"Steinbach am Main"_s;
    // Lengths 1 to 9 reach from less than one block of four to two full blocks and a remainder, so
    // the special characters fall at the start, at the end and across the border of a block.
    for (qsizetype length = 1; length <= 9; ++length) {
        const QString plain = base.left(length);
        // The upper bound is inclusive because inserting at the length itself appends, which
        // covers the last position.
        for (qsizetype at = 0; at <= length; ++at) {
            SCOPED_TRACE(plain.toStdString() + " at " + std::to_string(at));
            QString withAt = plain, withCode = plain, date = u"1850"_s;
            withAt.insert(at, u"@@"_s);
            // Odd positions get code 17 and even ones code 3, so that more than one code value is
            // tried along the text.
            withCode.insert(at, QChar(at % 2 ? 17 : 3));
            QString expectedAt = plain;
            // Two "@" go in and one is expected: "Stei" at position 2 becomes "St@@ei" in the data
            // and "St@ei" in the text.
            expectedAt.insert(at, u'@');
            BarePerson p;
            BuildTree(p.Data, "1 BIRT\n2 DATE x\n2 PLAC x");
            TRenderLabelScope run;
            for (const auto& [place, expected] :
                 {std::pair{withAt, expectedAt.trimmed()}, std::pair{withCode, plain.trimmed()}}) {
                p.Data->SetValueByPath(u"BIRT.PLAC", place);
                p.Data->SetValueByPath(u"BIRT.DATE", date);
                EXPECT_EQ(Subtree(p.Data->GetChild(0)), RendererText("*`1850 in ") + expected);
                // Now the roles change: the place is clean and the date carries the special
                // characters. With one unclean value at a time, a failure shows which of the two
                // was missed.
                p.Data->SetValueByPath(u"BIRT.PLAC", base);
                p.Data->SetValueByPath(u"BIRT.DATE", place);
                EXPECT_EQ(Subtree(p.Data->GetChild(0)), RendererText("*`") + expected + u" in "_s + base);
            }
        }
    }
    // Parts of a place that are empty or repeated go; a clean place stays.
    struct Case {
        // Only a repeat directly behind its twin is dropped: "Ulm, Ulm, Bayern" loses one part,
        // but "Ulm, Bayern, Ulm" keeps all three. A blank before a comma does not count as
        // something to clean.
        QString place, text;
    } cases[] = {
        {u"Ulm, Ulm, Bayern"_s, u"Ulm, Bayern"_s},  {u"Ulm,, Bayern"_s, u"Ulm, Bayern"_s},
        {u"Ulm, Bayern,"_s, u"Ulm, Bayern"_s},      {u"Ulm , Bayern"_s, u"Ulm , Bayern"_s},
        {u"Ulm, Bayern, Ulm"_s, u"Ulm, Bayern, Ulm"_s},
    };
    for (const Case& c : cases) {
        BarePerson p;
        BuildTree(p.Data, "1 BIRT\n2 DATE 1850\n2 PLAC x");
        p.Data->SetValueByPath(u"BIRT.PLAC", c.place);
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), RendererText("*`1850 in ") + c.text) << c.place.toStdString();
    }
}

// The details of a fact stand in brackets behind it, once.
TEST_F(RecordRenderer, DetailsInBracketsBehindTheFact)
{
    ShippedLanguage english(QStringLiteral("English"));
    // The cause is written before the note even where the note comes first in the record. A note
    // that has its own brackets does not get a second pair.
    struct Case {
        const char* tree;
        const char* text;
    } cases[] = {
        {"1 DEAT\n2 DATE 1920\n2 NOTE Im Spital", "+`1920 (Im Spital)"},
        {"1 DEAT\n2 DATE 1920\n2 NOTE (privat)", "+`1920 (privat)"},
        {"1 DEAT\n2 DATE 1920\n2 NOTE Im Spital\n2 CAUS Typhus", "+`1920 (Cause of death: Typhus; Im Spital)"},
        {"1 DEAT\n2 NOTE Im Spital", "+ (Im Spital)"},
        {"1 DEAT\n2 DATE 1920", "+`1920"},
    };
    for (const Case& c : cases) {
        BarePerson p;
        BuildTree(p.Data, c.tree);
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), RendererText(c.text)) << c.tree;
    }
}

// The signs of the life events follow the options from one text to the
// next, also within a list run.
TEST_F(RecordRenderer, SignsFollowTheOptions)
{
    BarePerson p;
    BuildTree(p.Data, "1 BIRT\n2 DATE 1850\n1 DEAT\n2 DATE 1900");
    // The scope spans all four rounds on purpose: a sign remembered from an earlier round would
    // show up as a wrong text in the next.
    TRenderLabelScope run;
    // Without a sign the fact is left out.
    for (const char* sign : {"*", "geb.", "*", ""}) {
        Options().geboren = QString::fromUtf8(sign);
        // The death sign keeps its plus when the other sign is empty. In the last round the birth
        // is therefore left out while the death is still written as "+" and the year, which shows
        // that the omission concerns one fact and not the record.
        Options().gestorben = QString::fromUtf8(sign) + u'+';
        const QString birth = *sign ? QString::fromUtf8(sign) + QChar(0x00A0) + u"1850"_s : QString();
        EXPECT_EQ(Subtree(p.Data->GetChild(0)), birth) << sign;
        EXPECT_EQ(Subtree(p.Data->GetChild(1)), QString::fromUtf8(sign) + u"+"_s + QChar(0x00A0) + u"1900"_s) << sign;
    }
}

// A list run looks each label up once; the next run reads the language of
// its own time again.
TEST_F(RecordRenderer, LabelsRememberedForOneRunFollowTheLanguageOfEachRun)
{
    BarePerson p;
    BuildTree(p.Data, "1 OCCU Schmied\n1 EDUC Schule\n2 _LINK https://schule.example");
    // English comes back as the third case to show that German labels do not outlive their run
    // either.
    struct Case {
        const char* language;
        const char* occupation;
        const char* education;
    } cases[] = {
        {"English", "Occupation: Schmied", "Education: Schule, Link: https://schule.example"},
        {"German", "Beruf: Schmied", "Ausbildung: Schule, Link: https://schule.example"},
        {"English", "Occupation: Schmied", "Education: Schule, Link: https://schule.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ShippedLanguage language(QString::fromLatin1(c.language));
        // The scope must open after the language is set and close before the next one is, so it is
        // declared inside the loop and below the language.
        TRenderLabelScope run;
        // The first round looks the labels up and the second one uses the remembered ones; both
        // have to give the same text.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(Subtree(p.Data->GetChild(0)), RendererText(c.occupation));
            EXPECT_EQ(Subtree(p.Data->GetChild(1)), RendererText(c.education));
        }
    }
}

TEST_F(RecordRenderer, CodesInTheDataNeverReachTheText)
{
    BarePerson p;
    BuildTree(p.Data, "1 NAME\n2 GIVN x\n2 SURN x\n1 OCCU x\n2 PLAC x");
    // The codes are set into the finished tree. Left in the text, they would be taken for the
    // renderer's own: 1 and 2 enclose a surname, and hexadecimal 10 and 11 are the link codes 16
    // and 17.
    p.Data->SetValueByPath(u"NAME.GIVN", QStringLiteral("An\u0005na"));
    p.Data->SetValueByPath(u"NAME.SURN", QStringLiteral("Be\u0002rg"));
    p.Data->SetValueByPath(u"OCCU", QStringLiteral("Leh\u0001rer\u0010in"));
    p.Data->SetValueByPath(u"OCCU.PLAC", QStringLiteral("Ma\u0011inz"));
    Options().ListShortenSources = true;
    ShippedLanguage english(QStringLiteral("English"));
    EXPECT_EQ(Subtree(p.Data), RendererText("{Berg}, Anna\nOccupation: Lehrerin in Mainz"));

    // Nor a summary's heading, nor a linked partner's name on a web page.
    TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Ber\u0008g"));
    hans->Data->SetValueByPath(u"NAME.GIVN", QStringLiteral("Ha\u0010ns\u0011"));
    // Both persons get a death because living persons are hidden on web pages, and the names are
    // what this part checks.
    BuildTree(hans->Data, "1 DEAT\n2 DATE 1900");
    TPerson* anna = Make(QStringLiteral("An\u0007na"), 2, QStringLiteral("Kern"));
    BuildTree(anna->Data, "1 DEAT\n2 DATE 1901\n1 ASSO " + hans->GetXrefId());
    AllData->MakeFamily(hans, anna, true)->AddChildByPath(u"MARR", QStringLiteral("Y"));
    // The control characters in the expected text are the ones the summary adds: one pair around
    // the heading and one pair around each link. Hans appears as "Hans Berg" in the association
    // and as "Berg, Hans" in the marriage, and both forms must be cleaned.
    EXPECT_EQ(GetPersonSummaryEx(anna->Data, nullptr, false, true, true, false, true, 31, false),
              RendererText("\u0007Kern, Anna\u0008+`1901\n\nAssociation: <Hans Berg>\n\noo <Berg, Hans>"));
}

TEST_F(RecordRenderer, CoordinatesAndResidenceFromAddress)
{
    ShippedLanguage english(QStringLiteral("English"));
    BarePerson p;
    BuildTree(p.Data, "1 EVEN\n2 TYPE Wohnung\n2 MAP\n3 LATI N51.5\n3 LONG E7.25");
    // The calls go down from the event to its second line, MAP, and to LATI below that. Half a
    // degree is 30 minutes, so N51.5 becomes 51 degrees, 30 minutes, 0 seconds north.
    EXPECT_EQ(RenderSubtreeText(p.Data->GetChild(0)->GetChild(1)->GetChild(0), nullptr, QString(), QString(), false,
                                true, true, false, false, 31),
              QStringLiteral("Latitude: 51\u00b0 30' 0\" N"));

    TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
    BuildTree(anna->Data, "1 RESI Y\n2 ADDR Hauptstr. 1\n3 CITY Mainz");
    // Building the record may have set the flag, so it is cleared here; that it is set again at
    // the end can then only come from the rendering.
    anna->ClearModified();
    TMyData* resi = anna->Data->FindChild(u"RESI");
    EXPECT_EQ(Subtree(resi), RendererText("Residence: in Mainz (Hauptstr. 1, Mainz)"));
    // Rendering has written to the record: the "Y" is gone and the city of the address has become
    // the place. Code that renders must therefore not assume that it only reads.
    EXPECT_EQ(resi->GetValue(), "");
    EXPECT_EQ(resi->GetValueByPath(u"PLAC"), "Mainz");
    EXPECT_TRUE(anna->Modified);
}

// A text that would change the data keeps all texts on one thread.
TEST_F(RecordRenderer, TextsThatWouldChangeTheDataAreKnownBeforehand)
{
    // A residence would be changed only if it has both the value "Y" and a city in its address;
    // the first two rows each lack one of these. Such a line in the family counts for both
    // partners, because both texts include the family. A FAMS link to a family that does not exist
    // counts only for the person who holds it.
    const struct {
        const char* person;
        const char* family;
        bool missingFamily;
        bool person_changes;
        bool partner_changes;
    } cases[] = {
        {"1 RESI\n2 ADDR\n3 CITY Mainz\n1 OCCU Bauer", "1 MARR\n2 PLAC Bonn", false, false, false},
        {"1 RESI Y\n2 ADDR Hauptstr. 1", "", false, false, false},
        {"1 RESI Y\n2 ADDR Hauptstr. 1\n3 CITY Mainz", "", false, true, false},
        {"1 BIRT\n2 PLAC Ulm", "1 RESI Y\n2 ADDR\n3 CITY Kiel", false, true, true},
        {"1 BIRT\n2 PLAC Ulm", "", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person);
        // The rows create their records anew, so those of the row before are removed first and
        // cannot influence the answer.
        ClearAllData();
        TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
        TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Berg"));
        TMyData* family = AllData->MakeFamily(hans, anna, true);
        BuildTree(anna->Data, c.person);
        BuildTree(family, c.family);
        if (c.missingFamily)
            anna->Data->AddChildByPath(u"FAMS", QStringLiteral("@F99@"));
        EXPECT_EQ(RenderingMayChangeData(anna), c.person_changes);
        EXPECT_EQ(RenderingMayChangeData(hans), c.partner_changes);
    }
}

TEST_F(RecordRenderer, LinkedRecordsAreFollowedOncePerPath)
{
    ShippedLanguage english(QStringLiteral("English"));
    // Sources have to be written out here, because the circle runs from the note to the source and
    // through the source's own note back again.
    Options().ListShortenSources = false;
    TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    note->SetValueRaw(QStringLiteral("Familienbuch"));
    BuildTree(note, "1 SOUR @S1@");
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    BuildTree(source, "1 TITL Ortsfamilienbuch\n1 NOTE @N1@");
    BarePerson p;
    // The first two links name the same record and each yields its text. The third names a record
    // that does not exist and leaves no trace, not even a separator.
    BuildTree(p.Data, "1 OCCU Bauer\n2 NOTE @N1@\n2 NOTE @N1@\n2 NOTE @N9@");
    // Each link writes the note again; inside it, the link back to the note
    // that is being written is left out.
    EXPECT_EQ(Subtree(p.Data->GetChild(0)),
              RendererText("Occupation: Bauer (Familienbuch; Source: Ortsfamilienbuch; Familienbuch; Source: Ortsfamilienbuch)"));
}

// A chain of records each linking the next (a note citing a source whose
// note is the next note), as long as a file can make it: a short chain is
// written whole; a long one as far as links are followed, then "...", and
// never deeper than the stack holds.
TEST_F(RecordRenderer, ChainsOfLinkedRecordsEndBeforeTheStack)
{
    ShippedLanguage english(QStringLiteral("English"));
    Options().ListShortenSources = false;
    struct Case {
        const char* prefix;
        int notes;
        bool whole;
    };
    // Both chains are in the data at the same time, so the prefix keeps their ids apart: @NA1@
    // belongs to the short one and @NB1@ to the long one.
    for (const Case& c : {Case{"A", 12, true}, Case{"B", 100000, false}}) {
        SCOPED_TRACE(c.notes);
        const QString p = QString::fromLatin1(c.prefix);
        for (int k = 1; k <= c.notes; ++k) {
            TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N%1%2@").arg(p).arg(k));
            note->SetValueRaw(QStringLiteral("Text %1").arg(k));
            BuildTree(note, QStringLiteral("1 SOUR @S%1%2@").arg(p).arg(k));
            TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S%1%2@").arg(p).arg(k));
            // The last source gets no further note, which ends the chain; each note before it adds
            // two links, one to its source and one to the next note.
            const QString next = k < c.notes ? QStringLiteral("\n1 NOTE @N%1%2@").arg(p).arg(k + 1) : QString();
            BuildTree(source, QStringLiteral("1 TITL Quelle %1").arg(k) + next);
        }
        BarePerson person;
        BuildTree(person.Data, QStringLiteral("1 OCCU Bauer\n2 NOTE @N") + p + QStringLiteral("1@"));
        const QString text = Subtree(person.Data->GetChild(0));
        EXPECT_TRUE(text.startsWith(u"Occupation: Bauer (Text 1; Source: Quelle 1; Text 2; Source: Quelle 2;"))
            << text.left(200).toStdString();
        // A chain that any file could hold is written whole.
        for (int k = 1; k <= (c.whole ? c.notes : 12); ++k) {
            // The semicolon separates "Text 1;" from "Text 12;". The check for the source goes
            // without one, because the last source of a whole chain is followed by the closing
            // bracket.
            EXPECT_TRUE(text.contains(QStringLiteral("Text %1;").arg(k))) << k;
            EXPECT_TRUE(text.contains(QStringLiteral("Quelle %1").arg(k))) << k;
        }
        // The dots are expected exactly when the chain was cut, so a long chain cannot end
        // unnoticed and a short one shows no sign of a cut.
        EXPECT_EQ(text.contains(u"..."), !c.whole);
        // With 100000 notes this is less than one character per note, so the bound holds only if
        // the chain was cut early.
        EXPECT_LT(text.size(), 100000);
    }
}

// A linked record is written as if it held no marks, and holds none after
// the link, whatever this thread had marked in it before: with the record
// written out and with a source's short title.
TEST_F(RecordRenderer, LinkedRecordLeftClearedAfterEachLink)
{
    ShippedLanguage english(QStringLiteral("English"));
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    // The note below the author gives the source a second level, so that marks left deeper in the
    // record are counted as well.
    BuildTree(source, "1 TITL Ortsfamilienbuch\n1 ABBR OFB\n1 AUTH Pfarramt\n2 NOTE Abschrift");
    TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    note->SetValueRaw(QStringLiteral("Familienbuch"));
    BuildTree(note, "1 SOUR @S1@");
    BarePerson p;
    BuildTree(p.Data, "1 OCCU Bauer\n2 SOUR @S1@\n3 PAGE S. 4\n2 NOTE @N1@");
    struct Case {
        const char* name;
        bool shortSources;
        bool markedBefore;
    } cases[] = {
        {"written out, clean before", false, false},
        {"written out, marked before", false, true},
        {"short title, clean before", true, false},
        {"short title, marked before", true, true},
    };
    // One reference text for each source form, indexed by the switch. The unmarked case has to
    // come before the marked one of the same form, because it stores the text that the marked one
    // is compared with.
    QString clean[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options().ListShortenSources = c.shortSources;
        if (c.markedBefore) {
            // Subtree clears only the marks of the node it is given. Those set here on the linked
            // records are therefore still there when the rendering reaches the links.
            SetMark(source, 1);
            SetMark(note, 1);
        }
        const QString text = Subtree(p.Data->GetChild(0));
        EXPECT_TRUE(text.contains(c.shortSources ? u"OFB" : u"Ortsfamilienbuch")) << text.toStdString();
        if (c.markedBefore)
            EXPECT_EQ(text, clean[c.shortSources]);
        else
            clean[c.shortSources] = text;
        EXPECT_EQ(CountMarkedLines(source), 0);
        EXPECT_EQ(CountMarkedLines(note), 0);
    }
}

// A record's lines of several tags rendered in one pass give the text and
// the marks of one rendering per tag: in the tags' order, a tag named twice
// or in other letter case, a line marked done beforehand, a private record
// and a record the single renderings leave to the full walk.
TEST_F(RecordRenderer, SeveralTagsInOnePassAsOneByOne)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* anna = Anna();
    // The additions give Anna a second birth, so one tag matches two lines, and place the burial
    // and confirmation behind the death, so the order of the tags differs from that of the record.
    BuildTree(anna->Data, "1 BIRT\n2 DATE 1851\n2 PLAC Mainz\n1 BURI\n2 PLAC Mainz\n1 CONF\n2 DATE 1864");
    TMyData* record = anna->Data;
    struct Case {
        const char* name;
        QStringList tags;
        // This is the position among the record's direct lines, counted from 0, and not an index
        // into the tags.
        int markedLine;  // -1: none
        bool privateRecord, levelZeroLine;
    };
    const Case cases[] = {
        {"life events", {u"BIRT"_s, u"CHR"_s, u"CONF"_s, u"DEAT"_s, u"BURI"_s}, -1, false, false},
        {"other order", {u"DEAT"_s, u"BURI"_s, u"BIRT"_s}, -1, false, false},
        {"twice and in small letters", {u"BIRT"_s, u"birt"_s, u"BIRT"_s, u"DEAT"_s}, -1, false, false},
        {"a line done", {u"BIRT"_s, u"CHR"_s, u"DEAT"_s}, 2, false, false},
        {"private", {u"BIRT"_s, u"DEAT"_s}, -1, true, false},
        {"a line on level 0", {u"BIRT"_s, u"DEAT"_s}, -1, false, true},
        {"a note among them", {u"BIRT"_s, u"NOTE"_s, u"DEAT"_s}, -1, false, false},
    };
    // The marks become a string with one character for each direct line, "x" for marked and "."
    // for open, so two states can be compared and printed in one step. Lines further down are not
    // looked at.
    const auto marks = [&] {
        QString m;
        for (int i = 0; i < record->ChildCount(); ++i)
            m += record->GetChild(i)->IsMarked() ? u'x' : u'.';
        return m;
    };
    // Both ways of rendering need the same starting marks, so this runs before each of them.
    // Without the second call the combined rendering would find the lines done already.
    const auto prepare = [&](const Case& c) {
        SetMark(record, 0);
        if (c.markedLine >= 0)
            record->GetChild(c.markedLine)->SetMarked(true);
    };
    for (const Case& c : cases) {
        Options().NoPrintPrivacy = c.privateRecord;
        if (c.privateRecord)
            record->SetValueByPath(u"RESN"_s, u"privacy"_s);
        TMyData* resi = record->FindChild(u"RESI");
        // The changed line is not among the tags of that case; its level alone makes the record
        // one for the full walk.
        if (c.levelZeroLine)
            resi->Level = 0;
        prepare(c);
        // The text starts with "Anna" to show that both functions append to what they are given.
        // Each single rendering takes the text so far and returns it extended by the lines of its
        // tag.
        QString oneByOne = u"Anna"_s;
        for (const QString& tag : c.tags)
            oneByOne = RenderSubtreeText(record, nullptr, std::move(oneByOne), tag, true, true, true, false, false, 31);
        const QString marksOneByOne = marks();
        prepare(c);
        const QString together =
            RenderSubtreeTextOfTags(record, nullptr, u"Anna"_s, {c.tags.constData(), size_t(c.tags.size())}, true, true, true, false, false, 31);
        EXPECT_EQ(together, oneByOne) << c.name;
        // The private record must add nothing and every other case must add something, so two
        // renderings that both failed to write could not pass as equal.
        EXPECT_EQ(together == u"Anna"_s, c.privateRecord) << c.name;
        EXPECT_EQ(marks(), marksOneByOne) << c.name;
        if (c.privateRecord)
            record->DeleteByPath(u"RESN");
        // The level and the restriction are put back because the cases share one record.
        resi->Level = 1;
    }
    Options().NoPrintPrivacy = false;
}

TEST_F(RecordRenderer, MarriagesWithPartnerTextAndWitnesses)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Berg"));
    TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kern"));
    TMyData* fam = AllData->MakeFamily(hans, anna, true);
    BuildTree(fam, "1 MARR\n2 DATE 1875\n2 PLAC Mainz\n2 _WITN Karl Lenz\n2 NOTE Trauung\n1 DIV\n2 DATE 1890");
    const QString partner = QStringLiteral("Kern, Anna");
    auto marriage = [&](bool breaks) {
        SetMark(fam, 0);
        QList<TPerson*> list;
        const QString text = RenderSubtreeTextEx(fam, &list, QString(), QStringLiteral("MARR"), false, true, true,
                                                 breaks, partner, false, 31);
        // The list comes back with a single null entry, so code that walks it has to expect null
        // pointers.
        EXPECT_EQ(list, QList<TPerson*>{nullptr});
        return text;
    };
    // A colon between place and partner: "Mainz Kern" would read as one place.
    EXPECT_EQ(marriage(false), RendererText("oo`1875 in Mainz: Kern, Anna (Witnesses: Karl Lenz; Trauung)"));
    EXPECT_EQ(marriage(true), RendererText("oo`1875 in Mainz\n\nKern, Anna\n (Witnesses: Karl Lenz; Trauung)"));
    // The pending sign serves for one marriage. The next rendering uses "II. oo" in place of the
    // usual sign, and afterwards the sign is back at the "oo" from the options.
    SetPendingMarriageSign(QStringLiteral("II. oo"));
    EXPECT_EQ(marriage(false), RendererText("II. oo`1875 in Mainz: Kern, Anna (Witnesses: Karl Lenz; Trauung)"));
    EXPECT_EQ(PendingMarriageSign(), "oo");
    SetMark(fam, 0);
    EXPECT_EQ(Subtree(fam, QStringLiteral("DIV")), RendererText("o|o`1890"));

    // A marriage without date and place: the partner text on the same line.
    TMyData* bare = AllData->MakeFamily(hans, nullptr, true);
    // The "Y" is not written as "unknown" here, as it is for a burial, and the partner follows the
    // sign after an ordinary space. Although breaks are asked for, the only one comes behind the
    // partner.
    BuildTree(bare, "1 MARR Y");
    EXPECT_EQ(RenderSubtreeTextEx(bare, nullptr, QString(), QStringLiteral("MARR"), false, true, true, true, partner,
                                  false, 31),
              RendererText("oo Kern, Anna\n"));

    // The marriage of a couple that is not married is left out whole.
    TMyData* open = AllData->MakeFamily(hans, anna, true);
    BuildTree(open, "1 MARR\n2 NOTE Verlobt\n1 _STAT NOT MARRIED");
    EXPECT_EQ(Subtree(open, QStringLiteral("MARR")), "");
    // The note is marked although nothing was written. It thus counts as done, and a later pass
    // over the family's open lines does not bring up "Verlobt" without its marriage.
    EXPECT_TRUE(open->FindChild(u"MARR")->GetChild(0)->IsMarked());
}

}  // namespace
}  // namespace wzk::test
