// Life dates, book index entries and sort surnames, date and place clauses
// and event lines, place record texts.

#include "PersonFixture.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "core/DatePlaceTexts.h"
#include "core/FactTitles.h"
#include "base/Coordinates.h"
#include "core/LifeDates.h"
#include "core/NameIndex.h"
#include "core/NodeSearch.h"
#include "core/PlaceTexts.h"
#include "services/Language.h"

namespace wzk::test {
namespace {

// Checks the texts that are put together from the data tree of a person or place: life dates,
// index entries, sort surnames, date and place clauses, event lines and place records. The tests
// write GEDCOM-style lines, let BuildTree hang them as nodes under a person's Data or a place
// record, and compare the returned string exactly, separators included. Options() is state shared
// by the tests and the functions under test, so a switch has to be set before the call it should
// affect and stays set for the calls after it. The fixture therefore restores the defaults and
// fixes the clock before each test.
class LifeDatesAndNames : public PersonTest {
protected:
    // The clock is fixed because some expected texts depend on a person's age: on 1 June 2026 a
    // birth in 2001 without a death gives "2001", while one in 1850 gives "1850 - ..." in the
    // chart.
    void SetUp() override
    {
        PersonTest::SetUp();
        ResetOptionsToDefaults();
        SetFixedNow(QDateTime(QDate(2026, 6, 1), QTime(12, 0)));
    }

    // The level 1 lines become children of the Data of a person already made as Anna Berg, so the
    // rows need to give only the events.
    TPerson* Person(const char* lines)
    {
        TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
        BuildTree(p->Data, QString::fromUtf8(lines));
        return p;
    }
};

TEST_F(LifeDatesAndNames, LifeDateForms)
{
    // Baptism and burial stand in for a missing birth and death and are put in brackets. With
    // yearsOnly, "ABT 1850" shrinks to 1850, 1731/32 to 1731 and "63 B.C." to 63. Where the death
    // is unknown, the chart text can end in "...", while the list forms stop after the birth.
    struct Case {
        const char* lines;
        bool yearsOnly;
        const char* chart;  // also the navigator
        const char* list;
        const char* checked;
    } cases[] = {
        {"1 BIRT\n2 DATE 1850\n1 DEAT\n2 DATE 1920", false, "1850 - 1920", "1850 - 1920", "1850 - 1920"},
        {"1 CHR\n2 DATE 1850\n1 BURI\n2 DATE 1920", false, "(1850) - (1920)", "(1850) - (1920)", "(1850) - (1920)"},
        {"1 DEAT\n2 DATE 1920", false, "... - 1920", "... - 1920", "... - 1920"},
        {"1 BIRT\n2 DATE 1850", false, "1850 - ...", "1850", "1850"},
        {"1 BIRT\n2 DATE 2001", false, "2001", "2001", "2001"},
        // Without any date the person is presumed living.
        {"1 NOTE keine Daten", false, "...", "", ""},
        {"1 BIRT\n2 DATE ABT 1850\n1 DEAT\n2 DATE 3 MAR 1920", false, "ABT 1850 - 3 MAR 1920", "ABT 1850 - 3 MAR 1920",
         "ABT 1850 - 3 MAR 1920"},
        {"1 BIRT\n2 DATE ABT 1850\n1 DEAT\n2 DATE 3 MAR 1920", true, "1850 - 1920", "1850 - 1920", "1850 - 1920"},
        {"1 BIRT\n2 DATE 11 FEB 1731/32\n1 DEAT\n2 DATE 1799", false, "11 FEB 1731/32 - 1799",
         "11 FEB 1731/32 - 1799", "11 FEB 1731/32 - 1799"},
        {"1 BIRT\n2 DATE 11 FEB 1731/32\n1 DEAT\n2 DATE 1799", true, "1731 - 1799", "1731 - 1799", "1731 - 1799"},
        {"1 BIRT\n2 DATE @#DJULIAN@ 3 MAR 1700\n1 DEAT\n2 DATE 1760", true, "1700 - 1760", "1700 - 1760",
         "1700 - 1760"},
        {"1 BIRT\n2 DATE 63 B.C.\n1 DEAT\n2 DATE 14", false, "63 B.C. - 14", "63 B.C. - 14", "63 B.C. - 14"},
        {"1 BIRT\n2 DATE 63 B.C.\n1 DEAT\n2 DATE 14", true, "63 - 14", "63 - 14", "63 - 14"},
        {"1 CHR\n2 DATE 12 MAR 1850", true, "(1850) - ...", "(1850)", "(1850)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TPerson* p = Person(c.lines);
        EXPECT_EQ(GetChartFrameText(p, c.yearsOnly), QString::fromUtf8(c.chart));
        EXPECT_EQ(GetLifeDatesTextForNavigator(p, c.yearsOnly), QString::fromUtf8(c.chart));
        EXPECT_EQ(GetLifeDatesText(p, c.yearsOnly), QString::fromUtf8(c.list));
        EXPECT_EQ(GetLifeDatesTextChecked(p, c.yearsOnly), QString::fromUtf8(c.checked));
    }
    // A private birth counts as missing in books while NoPrintPrivacy is on.
    TPerson* p = Person("1 BIRT\n2 DATE 1850\n2 RESN privacy\n1 CHR\n2 DATE 1851\n1 DEAT\n2 DATE 1920");
    // Taken before the switch is set, to show that the private birth is printed by default.
    EXPECT_EQ(GetLifeDatesTextChecked(p, false), "1850 - 1920");
    // Now the checked text passes over the private birth of 1850 and falls back to the baptism,
    // "(1851)". The unchecked text ignores the switch and still gives 1850.
    Options().NoPrintPrivacy = true;
    EXPECT_EQ(GetLifeDatesTextChecked(p, false), "(1851) - 1920");
    EXPECT_EQ(GetLifeDatesText(p, false), "1850 - 1920");
}

TEST_F(LifeDatesAndNames, IndexEntriesAndSortSurnames)
{
    // Kind 2 gives "surname:given names", kind 1 the initial and the surname, kind 0 nothing. A
    // surname starting with a digit or bracket is filed under "?", and without a surname the entry
    // is empty. Asking for dates adds no brackets when the person has none. Mode 1 takes the
    // married name and leaves out the prefix "von".
    struct Case {
        const char* lines;
        int mode;
        int kind;
        bool dates;
        const char* entry;
    } cases[] = {
        {"1 NAME\n2 GIVN Duzidi\n2 SURN Berg\n2 SPFX von\n2 NPFX Dr.\n2 NSFX jr.", 0, 2, false,
         "Berg, von:Duzidi, Dr. jr."},
        {"1 NAME\n2 GIVN Duzidi\n2 SURN Berg\n2 SPFX von\n2 NPFX Dr.\n2 NSFX jr.\n1 BIRT\n2 DATE 3 MAR 1850\n"
         "1 DEAT\n2 DATE 1920",
         0, 2, true, "Berg, von:Duzidi, Dr. jr. (1850 - 1920)"},
        {"1 NAME\n2 GIVN Duzidi\n2 SURN Berg", 0, 2, true, "Berg:Duzidi"},
        {"1 NAME\n2 GIVN Duzidi\n2 SURN Berg\n2 SPFX von", 0, 1, true, "B:Berg, von"},
        {"1 NAME\n2 SURN müller", 0, 1, false, "M:müller"},
        {"1 NAME\n2 SURN özdemir", 0, 1, false, "ö:özdemir"},
        {"1 NAME\n2 SURN 4711", 0, 1, false, "?:4711"},
        {"1 NAME\n2 SURN (Berg)", 0, 1, false, "?:(Berg)"},
        {"1 NAME\n2 GIVN Duzidi", 0, 2, false, ""},
        {"1 NAME\n2 GIVN Duzidi\n2 SURN Berg\n2 _MARNM Schmidt\n2 SPFX von", 1, 2, false, "Schmidt:Duzidi"},
        {"1 NAME\n2 GIVN Duzidi\n2 SURN Berg", 0, 0, false, ""},
        {"1 BIRT", 0, 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Options().FamilyNameMode = c.mode;
        BarePerson p;
        BuildTree(p.Data, QString::fromUtf8(c.lines));
        EXPECT_EQ(GetPersonIndexTextEx(&p, c.dates, c.kind), QString::fromUtf8(c.entry));
    }
    Options().FamilyNameMode = 0;
    // GetPersonIndexText has no kind argument; with this option at 1 its result has the form of
    // kind 1 above.
    Options().BookNameIndex = 1;
    BarePerson named;
    BuildTree(named.Data, "1 NAME\n2 SURN Berg");
    EXPECT_EQ(GetPersonIndexText(&named, true), "B:Berg");

    // A NAME of type "sort" or "unified" comes before the plain one, and the type is compared with
    // case, so "Sort" does not count. If such a NAME has no surname, the SORT value under _OFB is
    // used, and after that the default passed in, here "Vorgabe".
    struct Sort {
        const char* lines;
        const char* surname;
    } sorts[] = {
        {"1 NAME\n2 SURN Berg\n1 NAME\n2 SURN Meyer\n2 TYPE sort", "Meyer"},
        {"1 NAME\n2 SURN Berg\n1 NAME\n2 SURN Meier\n2 TYPE unified", "Meier"},
        {"1 NAME\n2 SURN Berg\n1 NAME\n2 SURN Meyer\n2 TYPE Sort", "Vorgabe"},
        {"1 NAME\n2 SURN Berg\n1 _OFB\n2 SORT Bergmann", "Bergmann"},
        {"1 NAME\n2 TYPE sort\n1 _OFB\n2 SORT Bergmann", "Bergmann"},
        {"1 NAME\n2 SURN Berg", "Vorgabe"},
    };
    for (const Sort& c : sorts) {
        SCOPED_TRACE(c.lines);
        BarePerson p;
        BuildTree(p.Data, QString::fromUtf8(c.lines));
        EXPECT_EQ(GetSortSurname(&p, QStringLiteral("Vorgabe")), QString::fromUtf8(c.surname));
    }
    BarePerson empty;
    EXPECT_EQ(GetSortSurnameOrEmpty(&empty), "");
    EXPECT_EQ(empty.TreeChildCount(), 0);
    EXPECT_EQ(named.GetTreeChild(0), named.Data->GetChild(0));
    // An index past the last child gives null.
    EXPECT_EQ(named.GetTreeChild(5), nullptr);
}

TEST_F(LifeDatesAndNames, DatePlaceClausesAndEventLines)
{
    ShippedLanguage english(QStringLiteral("English"));
    Options().TextBeforePlace1 = QStringLiteral("in");
    Options().TextBeforePlace2 = QStringLiteral("in");
    // Signs and abbreviations such as "*" and "geb." are tied to what follows by a no-break space;
    // "Beruf:" takes a plain one.
    const QString nb(QChar(0x00A0));
    EXPECT_EQ(AppendDatePlace(QStringLiteral("Riro"), QStringLiteral("geb."), QStringLiteral("Berlin"),
                              QStringLiteral("1900")),
              "Riro, geb." + nb + "1900 in Berlin");
    // With neither date nor place the label is dropped too, and the text comes back trimmed.
    EXPECT_EQ(AppendDatePlace(QStringLiteral(" Riro "), QStringLiteral("geb."), QString(), QString()), "Riro");
    // The last argument keeps the label even with nothing to follow it; it is then joined on
    // without a comma or space.
    EXPECT_EQ(AppendDatePlaceLabel(QStringLiteral("Riro"), QStringLiteral("geb."), QString(), QString(), true),
              "Rirogeb.");
    // A comma already at the end is not doubled, and the repeated, partly empty place "Berlin,,
    // Berlin" is reduced to one "Berlin".
    EXPECT_EQ(AppendDatePlace(QStringLiteral("Riro,"), QStringLiteral("Beruf:"), QStringLiteral("Berlin,, Berlin"),
                              QString()),
              "Riro, Beruf: in Berlin");
    // After a line break no comma is added, but the space before the date remains.
    EXPECT_EQ(AppendDatePlace(QStringLiteral("Riro\n"), QString(), QString(), QStringLiteral("1900")), "Riro\n 1900");
    Options().PlaceBeforeDate = true;
    EXPECT_EQ(AppendDatePlaceSuffix(QString(), QStringLiteral("*"), QStringLiteral("Berlin"), QStringLiteral("1900"),
                                    QStringLiteral("(x)")),
              "*" + nb + "in Berlin 1900 (x)");
    Options().PlaceBeforeDate = false;
    // DPVSortIndex 0 to 5 cover the six orders of date, place and value. Index 6 yields none of
    // the three, so only "Beruf:" is left, which is why the expected text is trimmed.
    struct Order {
        int index;
        const char* text;
    } orders[] = {{0, "1900 Bauer in Mainz"}, {1, "1900 in Mainz Bauer"}, {2, "in Mainz 1900 Bauer"},
                  {3, "in Mainz Bauer 1900"}, {4, "Bauer 1900 in Mainz"}, {5, "Bauer in Mainz 1900"},
                  {6, ""}};
    for (const Order& o : orders) {
        Options().DPVSortIndex = o.index;
        EXPECT_EQ(AppendDatePlaceValue(QString(), QStringLiteral("Beruf:"), QStringLiteral("Mainz"),
                                       QStringLiteral("1900"), QStringLiteral("Bauer")),
                  QString(QStringLiteral("Beruf: ") + QString::fromUtf8(o.text)).trimmed());
    }
    // The loop leaves the index at 6, which would suppress the date expected next.
    Options().DPVSortIndex = 0;
    // The value "Y" does not show up in the text; only the sign and the date do.
    EXPECT_EQ(AppendDatePlaceValue(QString(), QStringLiteral("*"), QString(), QStringLiteral("1900"),
                                   QStringLiteral("Y")),
              "*" + nb + "1900");

    // Event lines: with and without place, date, stillbirth and note.
    BarePerson p;
    BuildTree(p.Data, "1 BIRT\n2 DATE 1850\n2 PLAC Mainz\n1 CHR\n2 PLAC Mainz\n1 DEAT\n2 AGE STILLBORN\n"
                      "1 BURI\n2 NOTE nur eine Notiz\n1 OCCU Bauer\n2 DATE 1880");
    // Each call gets the text so far and returns it extended, with CR LF between lines. The
    // burial, which has only a note, and the marriage, which is absent, add no line.
    QString lines = AppendEventLine(p.Data, QString(), QStringLiteral("*"), QStringLiteral("BIRT"));
    lines = AppendEventLine(p.Data, lines, QStringLiteral("~"), QStringLiteral("CHR"));
    lines = AppendEventLine(p.Data, lines, QStringLiteral("+"), QStringLiteral("DEAT"));
    lines = AppendEventLine(p.Data, lines, QStringLiteral("[]"), QStringLiteral("BURI"));
    lines = AppendEventLine(p.Data, lines, QStringLiteral("x"), QStringLiteral("MARR"));
    EXPECT_EQ(lines, "*" + nb + "1850 in Mainz\r\n~" + nb + "in Mainz\r\n+ stillborn");
    // The burial note is marked although it gave no line. The occupation was not asked for and
    // stays unmarked.
    EXPECT_TRUE(p.Data->FindChild(u"BURI")->GetChild(0)->IsMarked());
    EXPECT_FALSE(p.Data->FindChild(u"OCCU")->IsMarked());
    BarePerson d;
    BuildTree(d.Data, "1 DEAT\n2 DATE 1901\n2 AGE STILLBORN");
    // Here the event node itself is passed, with an empty tag. Next to a date "stillborn" goes in
    // brackets; without one, as above, it follows the sign directly.
    EXPECT_EQ(AppendEventLine(d.Data->GetChild(0), QString(), QStringLiteral("+"), QString()),
              "+" + nb + "1901 (stillborn)");
    TMyData* occu = p.Data->FindChild(u"OCCU");
    // The colon is added only when a date or place follows. The fact's own value, "Bauer", is not
    // included, and a null node gives just the title.
    EXPECT_EQ(AppendFactDatePlace(occu, QStringLiteral("Beruf")), "Beruf: 1880");
    EXPECT_EQ(AppendFactDatePlace(p.Data->FindChild(u"CHR"), QStringLiteral("Taufe")), "Taufe: in Mainz");
    EXPECT_EQ(AppendFactDatePlace(p.Data->FindChild(u"BURI"), QStringLiteral("Begräbnis")), "Begräbnis");
    EXPECT_EQ(AppendFactDatePlace(nullptr, QStringLiteral("Begräbnis")), "Begräbnis");
}

TEST_F(LifeDatesAndNames, PlaceRecordTexts)
{
    // Decimal degrees are split into minutes and seconds: 7.25 is 7 degrees and 0.25 * 60 = 15
    // minutes. Small direction letters work too, but a latitude without a longitude gives nothing.
    // Equal STAE and _STAE values are printed once, and POST is used ahead of _POST. The web form
    // puts an empty line before the source.
    struct Case {
        const char* language;
        const char* lines;
        bool web;
        const char* text;
    } cases[] = {
        {"English", "1 NAME Köln\n1 MAP\n2 LATI N51.5\n2 LONG E7.25", false,
         "Coordinates: 51\u00b0 30' 0\" N, 7\u00b0 15' 0\" E"},
        {"German", "1 NAME Köln\n1 MAP\n2 LATI S51.5\n2 LONG W7.25", false,
         "Koordinaten: 51\u00b0 30' 0\" S, 7\u00b0 15' 0\" W"},
        {"English", "1 MAP\n2 LATI s51.5\n2 LONG e7.25", false, "Coordinates: 51\u00b0 30' 0\" N, 7\u00b0 15' 0\" E"},
        {"English", "1 MAP\n2 LATI N51.5", false, ""},
        {"English", "1 NAME Köln", false, ""},
        {"English", "1 ABBR K\n1 _POST 50667\n1 STAE NRW\n1 _STAE NRW\n1 _CTRY Deutschland\n1 _GOV KOELN", false,
         "Abbreviation: K\r\nPostal code: 50667\r\nState: NRW\r\nCountry: Deutschland\r\nGOV identifier: KOELN"},
        {"German", "1 POST 50667\n1 _POST 50999\n1 NOTE Domstadt\n1 SOUR Ortsbuch", false,
         "Postleitzahl: 50667\r\nDomstadt\r\nQuelle: Ortsbuch"},
        {"German", "1 POST 50667\n1 NOTE Domstadt\n1 SOUR Ortsbuch", true,
         "Postleitzahl: 50667\r\nDomstadt\r\n\r\nQuelle: Ortsbuch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The labels come from the language, so it is chosen for each row before the text is
        // built.
        ShippedLanguage language(QString::fromLatin1(c.language));
        Options().ListShortenSources = true;
        TMyData* place = AllData->NewRecord(QStringLiteral("_LOC"), QString());
        BuildTree(place, QString::fromUtf8(c.lines));
        SetMark(place, 0);
        EXPECT_EQ(GetPlaceRecordText(place, false, c.web), QString::fromUtf8(c.text));
    }
}

}  // namespace
}  // namespace wzk::test
