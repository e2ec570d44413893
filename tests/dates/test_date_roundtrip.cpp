// Held form and back: every valid GEDCOM date and every phrase must come
// back as it was read, whatever the keyword language and the date pattern.

#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateValues.h"
#include "dates/DateKeywords.h"

#include "DateTestSupport.h"

#include <gtest/gtest.h>

using namespace wzk;

namespace {

// Sends GEDCOM dates through GedcomDateToDisplay to the held form and through HeldDateToGedcom
// back, and compares the ends. The list below runs under each pair of language and pattern;
// smaller tables then pin the held texts themselves, older keyword orders, a change of language
// and texts that are no dates. Pattern, month names and keywords are shared settings, so a
// DateScope has to be alive around both directions.
const char* const kDates[] = {
    "12 MAR 1850",
    "MAR 1850",
    "1850",
    "5 MAY 900",
    "12 MAR 12",
    "MAR 45",
    "30 FEB 1900",
    "ABT 1850",
    "ABT 45",
    "CAL 12 MAR 1850",
    "CAL 1850",
    "EST MAR 1850",
    "EST 12 MAR 1850",
    "BEF 1 JAN 1900",
    "AFT 31 DEC 1899",
    "BET 1850 AND 1860",
    "BET 12 MAR 1850 AND 5 APR 1860",
    "FROM 1850 TO 1860",
    "FROM 1 JAN 1850 TO DEC 1860",
    "FROM 1850",
    "TO 1860",
    "TO 3 SEP 1939",
    "INT 12 MAR 1850 (twelfth of March)",
    "INT 1850 (about 1850)",
    "(unknown)",
    "(5 MAR 1900)",
    "(about 1850)",
    "(from 1850 to 1860)",
    "(1850-1860)",
    "44 B.C.",
    "BEF 44 B.C.",
    "BET 44 B.C. AND 30 B.C.",
    "1 JAN 44 B.C.",
    "MAR 44 B.C.",
    "ABT 15 MAR 44 B.C.",
    "BET 1 JAN 44 B.C. AND 15 MAR 44 B.C.",
    "FROM MAR 44 B.C. TO 30 B.C.",
    "FROM 44 B.C. TO 2 SEP 31 B.C.",
    "1 JAN 1699/00",
    "ABT 1 JAN 1699/00",
    "MAR 1699/00",
    "@#DJULIAN@ 12 MAR 1700",
    "@#DJULIAN@ 1700",
    "@#DJULIAN@ 29 FEB 1700",
    "ABT @#DJULIAN@ 1700",
    "BEF @#DJULIAN@ 5 FEB 1700",
    "TO @#DJULIAN@ 1700",
    "BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710",
    "FROM @#DJULIAN@ 1 MAR 1700 TO 1752",
    "INT @#DJULIAN@ 1700 (old style)",
    "@#DGREGORIAN@ 5 MAR 1753",
    "@#DHEBREW@ 1 ELL 5600",
    "@#DHEBREW@ TSH 5600",
    "@#DHEBREW@ 5600",
    "ABT @#DHEBREW@ 15 ADS 5601",
    "@#DFRENCH R@ 1 VEND 12",
    "@#DFRENCH R@ COMP 3",
    "AFT @#DFRENCH R@ 5 THER 2",
    "@#DFRENCHR@ 18 BRUM 8",
    "@#DROMAN@ 753",
    "@#DUNKNOWN@ 12 ABC 1850",
    "ABT @#DROMAN@ 12 KAL 753",
    "STILLBORN",
    "CANCELLED",
    "NOT MARRIED",
    "Dead",
    "Stillborn",
};

struct Setting {
    int langId;
    const char* pattern;
    char16_t separator;
};

}  // namespace

TEST(DateRoundTrip, HeldFormGivesBackTheGedcomText)
{
    // Both languages meet the same four patterns, which differ in part order, separator and
    // padding. The d.M.yy rows matter for the year: 1850 can come back only if the held form keeps
    // its century.
    const Setting settings[] = {
        {1033, "dd.MM.yyyy", u'.'}, {1033, "d.M.yy", u'.'}, {1033, "MM/dd/yyyy", u'/'}, {1033, "yyyy-MM-dd", u'-'},
        {1031, "dd.MM.yyyy", u'.'}, {1031, "d.M.yy", u'.'}, {1031, "MM/dd/yyyy", u'/'}, {1031, "yyyy-MM-dd", u'-'},
    };
    for (const Setting& s : settings) {
        // The scope lives for one pass of the loop, so the previous settings are back before the
        // next combination is set.
        test::DateScope scope(QString::fromLatin1(s.pattern), QChar(s.separator), s.langId);
        for (const char* date : kDates) {
            const QString gedcom = QString::fromLatin1(date);
            const QString held = GedcomDateToDisplay(gedcom);
            // Bracketed phrases are not valid dates in the grammar, so they are let through by
            // their opening bracket.
            EXPECT_TRUE(IsValidGedcomDate(gedcom) || gedcom.startsWith(u'(')) << date;
            EXPECT_EQ(HeldDateToGedcom(held), gedcom)
                << s.langId << " " << s.pattern << ": " << date << " held as " << held.toStdString();
            // What is held is what reads back.
            EXPECT_EQ(GedcomDateToDisplay(HeldDateToGedcom(held)), held) << date;
        }
    }
}

TEST(DateRoundTrip, HeldFormsUnderGermanDayMonthYear)
{
    test::DateScope scope("dd.MM.yyyy", u'.', 1031);
    // Month tokens become numbers of their own calendar, so ELL is held as 13 and VEND as 01. A
    // phrase loses its brackets when held, but (5 MAR 1900) keeps them: without them it would read
    // back as a date.
    const struct {
        const char* gedcom;
        const char* held;
    } cases[] = {
        {"12 MAR 1850", "12.03.1850"},
        {"ABT 1850", "ca. 1850"},
        {"BET 1850 AND 1860", "zw. 1850 und 1860"},
        {"FROM 1 JAN 1850 TO DEC 1860", "von 01.01.1850 bis 12.1860"},
        {"INT 1850 (about 1850)", "interpretiert 1850 (about 1850)"},
        {"ABT @#DJULIAN@ 1700", "ca. @#DJULIAN@ 1700"},
        {"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", "zw. @#DJULIAN@ 1700 und @#DJULIAN@ 1710"},
        {"@#DHEBREW@ 1 ELL 5600", "@#DHEBREW@ 01.13.5600"},
        {"@#DFRENCH R@ 1 VEND 12", "@#DFRENCH R@ 01.01.0012"},
        {"(5 MAR 1900)", "(5 MAR 1900)"},
        {"(unknown)", "unknown"},
        {"1 JAN 1699/00", "1 JAN 1699/00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GedcomDateToDisplay(c.gedcom), QString::fromUtf8(c.held)) << c.gedcom;
}

TEST(DateRoundTrip, OlderOrdersComeBackInGedcomOrder)
{
    test::DateScope scope("dd.MM.yyyy", u'.');
    // An escape in front of the whole value is spread over its dates: the one @#DJULIAN@ before
    // BET 1700 AND 1710 comes back in front of 1700 and again in front of 1710.
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"@#DJULIAN@ ABT 1700", "ABT @#DJULIAN@ 1700"},
        {"@#DJULIAN@ BET 1700 AND 1710", "BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710"},
        {"@#DHEBREW@ FROM TSH 5600 TO 5601", "FROM @#DHEBREW@ TSH 5600 TO @#DHEBREW@ 5601"},
        {"12 mar 1850", "12 MAR 1850"},
        {"Cancelled", "CANCELLED"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsValidGedcomDate(c.stored)) << c.stored;
        EXPECT_EQ(DateKeywordsToGedcom(GedcomDateToDisplay(c.stored)), c.written) << c.stored;
    }
}

TEST(DateRoundTrip, HeldDatesOfTheFormerLanguageStillReadBack)
{
    // This scope stays alive while the German one is set on top of it. Scopes end in reverse
    // order, so German gives way to English and English to the settings before the test.
    test::DateScope english("dd.MM.yyyy", u'.', 1033);
    const QStringList stored = {"ABT 1850", "BET 1850 AND 1860", "FROM 5 MAR 1850 TO 1860", "INT 1850 (guess)"};
    QStringList held;
    for (const QString& date : stored)
        held << GedcomDateToDisplay(date);
    // From here on the current keyword table is German, while the texts in held still carry
    // English keywords. Reading them back must therefore not depend on the current table alone.
    test::DateScope german("dd.MM.yyyy", u'.', 1031);
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(DateKeywordsToGedcom(held.at(i)), stored.at(i)) << held.at(i).toStdString();
}

// A held text that is no GEDCOM date of its own is written as a phrase, not
// reinterpreted, and the phrase reads back to the same held text.
TEST(DateRoundTrip, HeldTextsAreWrittenAsTheyAre)
{
    test::DateScope scope("dd.MM.yyyy", u'.', 1033);
    // Case counts for held keywords: abt. 0940 is written as ABT 0940, while Abt. 0940 becomes a
    // phrase. ABT 1103/1104 is written as a phrase too, with its run of blanks already closed up
    // in the held form. From ((Sommer 1850)) one pair of brackets goes and comes back.
    const struct {
        const char* stored;
        const char* held;
        const char* written;
    } cases[] = {
        {"28 Jan 1456-1457", "28 Jan 1456-1457", "(28 Jan 1456-1457)"},
        {"(28 Jan 1456-1457)", "28 Jan 1456-1457", "(28 Jan 1456-1457)"},
        {"1076 or 1088", "1076 or 1088", "(1076 or 1088)"},
        {"abt. 0940", "abt. 0940", "ABT 0940"},
        {"ABT 0940", "abt. 0940", "ABT 0940"},
        {"0940", "0940", "0940"},
        {"Abt. 0940", "Abt. 0940", "(Abt. 0940)"},
        {"Invalid Phrase", "Invalid Phrase", "(Invalid Phrase)"},
        {"(Invalid Phrase)", "Invalid Phrase", "(Invalid Phrase)"},
        {"ABT    1103/1104", "ABT 1103/1104", "(ABT 1103/1104)"},
        {"APR   1832", "04.1832", "APR 1832"},
        {"((Sommer 1850))", "(Sommer 1850)", "((Sommer 1850))"},
    };
    for (const auto& c : cases) {
        const QString held = GedcomDateToDisplay(QString::fromUtf8(c.stored));
        EXPECT_EQ(held, QString::fromUtf8(c.held)) << c.stored;
        // The written text may differ from the stored one, as 28 Jan 1456-1457 gains brackets.
        // What has to stay the same is the held text, checked next.
        EXPECT_EQ(HeldDateToGedcom(held), QString::fromUtf8(c.written)) << c.stored;
        EXPECT_EQ(GedcomDateToDisplay(HeldDateToGedcom(held)), held) << c.stored;
    }
    // Held under another language, still written as the date it is.
    const QString german = [] {
        // This scope ends with the lambda, so the German text is read back below while the English
        // settings are current again.
        test::DateScope de("dd.MM.yyyy", u'.', 1031);
        return GedcomDateToDisplay(QStringLiteral("BET 1850 AND 1860"));
    }();
    EXPECT_EQ(HeldDateToGedcom(german), QStringLiteral("BET 1850 AND 1860"));
}

// A held text that is a GEDCOM date as it stands (change and creation
// stamps are held so) is written as that date, not as a phrase.
TEST(DateRoundTrip, GedcomDatesHeldAsTheyStandAreWrittenSo)
{
    test::DateScope scope("dd.MM.yyyy", u'.', 1033);
    for (const char* held : {"14 DEC 2025", "12 mar 1850", "ABT 1850", "1 JAN 1699/00"})
        EXPECT_EQ(HeldDateToGedcom(QString::fromLatin1(held)), DateKeywordsToGedcom(QString::fromLatin1(held))) << held;
    // The loop only shows that the two functions agree; this line fixes the result itself,
    // including the upper-case month.
    EXPECT_EQ(HeldDateToGedcom(QStringLiteral("12 mar 1850")), QStringLiteral("12 MAR 1850"));
}
