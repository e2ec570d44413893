// Texts of TYPE, RELA, QUAY, ROLE and task states, fact labels and the
// married and not-married tests.

#include "PersonFixture.h"
#include "TestEnv.h"
#include "core/FactLabels.h"
#include "core/NodeSearch.h"
#include "core/PersonNames.h"
#include "core/ValueTexts.h"
#include "services/Language.h"

namespace wzk::test {
namespace {

// The tests build a few GEDCOM lines below a bare person, family or task and compare the texts,
// labels and yes or no answers derived from them. Line() parses the lines and hands back the first
// one, while tests of whole records pass the root itself. The results also depend on state outside
// the tree: the interface language, the options with the signs, the fact texts in TagInfo and a
// pending marriage sign. SetUp() resets the options, so a test may change signs freely, but the
// language has to be set before a text is asked for.
class ValueTexts : public PersonTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, then the options return to their defaults. They are
        // shared, so a sign such as GenSignBorn changed by one test would otherwise show up in the
        // next.
        PersonTest::SetUp();
        ResetOptionsToDefaults();
    }
};

// The first line of the tree below a bare person, built from lines.
TMyData* Line(BarePerson& p, const char* lines)
{
    // The line returned is part of p's tree, so p has to stay alive as long as the line is used.
    // Lines of level 2 are reached through it.
    BuildTree(p.Data, QString::fromUtf8(lines));
    return p.Data->GetChild(0);
}

TEST_F(ValueTexts, TypeRelationQualityRoleInBothLanguages)
{
    // A known TYPE is translated without regard to letter case, but its meaning depends on the
    // fact: religious marriage is translated below MARR and stays as written below EVEN. Unknown
    // types are shown unchanged, and a missing or empty one gives an empty text.
    struct Case {
        const char* lines;
        const char* english;
        const char* german;
    } types[] = {
        {"1 NAME\n2 TYPE maiden", "maiden name", "Mädchenname"},
        {"1 NAME\n2 TYPE aka", "also known as", "auch genannt"},
        {"1 NAME\n2 TYPE Spitzname", "Spitzname", "Spitzname"},
        {"1 MARR\n2 TYPE religious MARRIAGE", "religious marriage", "kirchliche Trauung"},
        {"1 MARR\n2 TYPE Religious", "religious marriage", "kirchliche Trauung"},
        {"1 EVEN\n2 TYPE Religious marriage", "Religious marriage", "Religious marriage"},
        {"1 OCCU Bauer", "", ""},
        {"1 OCCU Bauer\n2 TYPE", "", ""},
    };
    struct Relation {
        const char* lines;
        const char* english;
        const char* german;
    } relations[] = {
        {"1 ASSO @I1@\n2 RELA Godparent", "Godparent", "Pate"},
        {"1 _ASSO @I1@\n2 RELA Godparent", "Godparent", "Pate"},
        {"1 ASSO @I1@\n2 RELA Nachbar", "Nachbar", "Nachbar"},
        {"1 ASSO @I1@", "", ""},
    };
    // Codes are trimmed before the lookup, so " 3 " is found as 3. An unknown value comes back
    // trimmed but otherwise unchanged, as 7 and Hebamme show.
    struct Value {
        const char* value;
        const char* english;
        const char* german;
    } qualities[] = {
        {"0", "unreliable evidence", "unzuverlässiger Beleg"},
        {"1", "questionable evidence", "fraglicher Beleg"},
        {"2", "secondary evidence", "indirekter Beleg"},
        {" 3 ", "direct evidence", "direkter Beleg"},
        {"7", "7", "7"},
    },
      roles[] = {
          {"CHIL", "child", "Kind"},         {"HUSB", "husband", "Ehemann"},   {"WIFE", "wife", "Ehefrau"},
          {"MOTH", "mother", "Mutter"},      {"FATH", "father", "Vater"},      {"SPOU", "spouse", "Ehepartner"},
          {"WITN", "witness", "Zeuge"},      {"GODP", "godparent", "Pate"},    {"CLERGY", "clergy", "Geistlicher"},
          {"OFFICIATOR", "officiator", "Amtsträger"}, {" Hebamme ", "Hebamme", "Hebamme"},
      };
    for (const char* language : {"English", "German"}) {
        ShippedLanguage scope(QString::fromLatin1(language));
        // The first letter is enough to tell the two languages of this loop apart; a third one
        // would need more than this flag.
        const bool en = language[0] == 'E';
        for (const Case& c : types) {
            SCOPED_TRACE(std::string(language) + ": " + c.lines);
            BarePerson p;
            TMyData* line = Line(p, c.lines);
            EXPECT_EQ(GetTypeDisplayText(line), QString::fromUtf8(en ? c.english : c.german));
            // The function takes the fact or its TYPE line and must give the same text for both.
            // Rows without a TYPE line skip this part.
            if (TMyData* type = line->FindChild(u"TYPE")) {
                EXPECT_EQ(GetTypeDisplayText(type), QString::fromUtf8(en ? c.english : c.german));
            }
        }
        for (const Relation& c : relations) {
            SCOPED_TRACE(std::string(language) + ": " + c.lines);
            BarePerson p;
            EXPECT_EQ(GetRelationDisplayText(Line(p, c.lines)), QString::fromUtf8(en ? c.english : c.german));
        }
        for (const Value& c : qualities) {
            SCOPED_TRACE(c.value);
            EXPECT_EQ(GetQualityText(QString::fromUtf8(c.value)), QString::fromUtf8(en ? c.english : c.german));
        }
        for (const Value& c : roles) {
            SCOPED_TRACE(c.value);
            EXPECT_EQ(GetRoleText(QString::fromUtf8(c.value)), QString::fromUtf8(en ? c.english : c.german));
        }
    }
}

TEST_F(ValueTexts, TaskStatesAndStoredRelations)
{
    ShippedLanguage german(QStringLiteral("German"));
    // The stored digit and the returned code are different scales: STAT 1 means finished and gives
    // code 2, while code 1 belongs to Pending. A word that is not known, such as done, is shown as
    // it stands with code 99, and a missing STAT gives an empty text with 99.
    struct Case {
        const char* lines;
        const char* text;
        int code;
    } cases[] = {
        {"1 STAT 0", "offen", 0},       {"1 STAT open", "offen", 0},          {"1 STAT Pending", "in Arbeit", 1},
        {"1 STAT 1", "erledigt", 2},    {"1 STAT completed", "erledigt", 2}, {"1 STAT done", "done", 99},
        {"1 NOTE ohne Status", "", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        BarePerson task;
        BuildTree(task.Data, QString::fromUtf8(c.lines));
        EXPECT_EQ(GetTaskStatusText(task.Data), QString::fromUtf8(c.text));
        EXPECT_EQ(GetTaskStatusCode(task.Data), c.code);
    }

    BarePerson p;
    TMyData* asso = Line(p, "1 ASSO @I1@");
    // The relation is entered as shown in the interface language, in any letter case, and stored
    // in its English form, so PATE becomes Godparent. The result says whether the line changed,
    // which is why the same relation entered again gives false. Unknown words are stored as typed.
    EXPECT_TRUE(SetAssociationRelation(asso, QStringLiteral("PATE")));
    EXPECT_EQ(asso->GetValueByPath(u"RELA"), "Godparent");
    EXPECT_FALSE(SetAssociationRelation(asso, QStringLiteral("Pate")));
    EXPECT_TRUE(SetAssociationRelation(asso, QStringLiteral("Nachbar")));
    EXPECT_EQ(asso->GetValueByPath(u"RELA"), "Nachbar");
}

TEST_F(ValueTexts, FactLabels)
{
    ShippedLanguage english(QStringLiteral("English"));
    // The label of a user type is the part before the tab, so EVEN with this TYPE becomes
    // Emigration. Hofübergabe has no entry and is shown as its own label.
    TagInfo->IndiFactTexts.Add(QStringLiteral("EVEN.Auswanderung"), QStringLiteral("Emigration\tLeaving the country"));
    // With signs, a fact that has one shows it alone, and the others show their label with a
    // colon. The value follows in brackets, except for Y or y, which only confirms the fact. RELI
    // is added to the plain label but not to the form with signs. A tag without a label, such as
    // _MILT, gets no colon either.
    struct Case {
        const char* lines;
        const char* plain;
        const char* signs;
        const char* withValue;
    } cases[] = {
        {"1 BIRT", "Birth", "*", "Birth"},
        {"1 BAPM", "Baptism", "~", "Baptism"},
        {"1 BURI", "Burial", "[]", "Burial"},
        {"1 DIV", "Divorce", "o|o", "Divorce"},
        {"1 OCCU Schmied", "Occupation", "Occupation:", "Occupation (Schmied)"},
        {"1 OCCU Y", "Occupation", "Occupation:", "Occupation"},
        {"1 OCCU y", "Occupation", "Occupation:", "Occupation"},
        {"1 OCCU Schmied\n2 TYPE Nebenberuf\n2 RELI rk", "Occupation (rk)", "Occupation:", "Occupation (rk) (Schmied)"},
        {"1 EVEN\n2 TYPE Auswanderung", "Emigration", "Emigration:", "Emigration"},
        {"1 EVEN\n2 TYPE Hofübergabe", "Hofübergabe", "Hofübergabe:", "Hofübergabe"},
        {"1 EVEN", "Event", "Event:", "Event"},
        {"1 RESI\n2 PHON 123\n2 SOUR x", "Contact", "Contact:", "Contact"},
        {"1 RESI\n2 PLAC Mainz", "Residence", "Residence:", "Residence"},
        {"1 _ASSO @I1@\n2 RELA Godparent", "Godparent", "Godparent:", "Godparent"},
        {"1 _MILT Soldat", "", "", "(Soldat)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        BarePerson p;
        TMyData* line = Line(p, c.lines);
        EXPECT_EQ(GetFactLabel(line, false), QString::fromUtf8(c.plain));
        EXPECT_EQ(GetFactLabel(line, true), QString::fromUtf8(c.signs));
        EXPECT_EQ(GetFactLabelEx(line, false, true), QString::fromUtf8(c.withValue));
    }
    BarePerson p;
    // The dot stays in the key even when EVEN has no TYPE to put behind it.
    EXPECT_EQ(GetEventFactKey(Line(p, "1 EVEN")), "EVEN.");
    EXPECT_EQ(GetFactLabelOrTag(p.Data->GetChild(0), false), "Event");
    BarePerson q;
    // GetFactLabel() gives an empty text for this tag, so the tag itself is used instead, without
    // a colon.
    EXPECT_EQ(GetFactLabelOrTag(Line(q, "1 _MILT x"), true), "_MILT");
    BarePerson r;
    TMyData* asso = Line(r, "1 ASSO @I1@");
    // Without a RELA line the general name of the fact stands in for the relation.
    EXPECT_EQ(GetFactLabel(asso, true), "Association:");

    // Book signs come from their own options.
    Options().GenSignBorn = QStringLiteral("geb.");
    BarePerson b;
    EXPECT_EQ(GetFactBookLabel(Line(b, "1 BIRT"), true), "geb.");
    EXPECT_EQ(GetFactBookLabel(b.Data->GetChild(0), false), "Birth");
    // A sign in a font of its own ends with the switch back to the print font.
    Options().GenSignDied = QStringLiteral("\\F\"Symbol\"\u2020");
    BarePerson d;
    const QString died = GetFactBookLabel(Line(d, "1 DEAT"), true);
    EXPECT_TRUE(died.contains(QStringLiteral("\\F\"Symbol\"\u2020"))) << died.toStdString();
    // Without the switch back, the text after the sign would go on in the Symbol font. The switch
    // names the current print font, so the expected text is put together from the option.
    EXPECT_TRUE(died.contains(QStringLiteral("\u2020\\F\"") + Options().PrintFontName + u'"')) << died.toStdString();
}

TEST_F(ValueTexts, MarriageSignsOfFamilies)
{
    TMyData* married = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    BuildTree(married, "1 MARR\n2 DATE 1900");
    TMyData* open = AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F2@"));
    BuildTree(open, "1 MARR\n1 _STAT NOT MARRIED");
    EXPECT_EQ(GetFactLabel(married->GetChild(0), true), "oo");
    // The pending sign is good for one label only: the next call gives II. oo and the one after it
    // oo again. Set it directly before the label it is meant for, as another marriage label in
    // between would use it up.
    SetPendingMarriageSign(QStringLiteral("II. oo"));
    EXPECT_EQ(GetFactLabel(married->GetChild(0), true), "II. oo");
    EXPECT_EQ(GetFactLabel(married->GetChild(0), true), "oo");
    EXPECT_EQ(GetFactLabel(open->GetChild(0), true), "o-o");
    // The MARR line of the family with NOT MARRIED has to be marked once its label has been asked
    // for, so this check belongs after the call above.
    EXPECT_TRUE(open->GetChild(0)->IsMarked());
    Options().GenSignMarried = QStringLiteral("verh.");
    Options().GenSignUnmarried = QStringLiteral("unverh.");
    EXPECT_EQ(GetFactBookLabel(married->GetChild(0), true), "verh.");
    EXPECT_EQ(GetFactBookLabel(open->GetChild(0), true), "unverh.");
}

TEST_F(ValueTexts, MarriedAndNotMarried)
{
    // The two answers are no opposites: 1 MARR N gives false for both and _STAT MARRIED true for
    // both. A MARR line counts with Y, a date or a place, but not with a note alone, and NOT
    // MARRIED in its DATE or TYPE cancels it. Letter case and the underscore form do not matter,
    // but two blanks between the words do, so NOT  MARRIED is taken as an ordinary date.
    struct Case {
        const char* lines;
        bool married;
        bool notMarried;
    } cases[] = {
        {"1 HUSB @I1@\n1 WIFE @I2@", false, true},
        {"1 MARR Y", true, false},
        {"1 MARR\n2 DATE 1900", true, false},
        {"1 MARR\n2 DATE NOT MARRIED", false, false},
        {"1 MARR\n2 PLAC Mainz\n2 TYPE not_married", false, false},
        {"1 MARR\n2 NOTE nur eine Notiz", false, false},
        {"1 MARR\n1 _STAT notmarried", false, true},
        {"1 _STAT MARRIED", true, true},
        {"1 _MARR n", false, true},
        {"1 MARR N", false, false},
        {"1 EVEN NOT MARRIED", false, true},
        {"1 MARR\n2 DATE 1900\n2 TYPE Not Married", false, false},
        {"1 MARR\n2 date not married\n2 PLAC Mainz", false, false},
        {"1 MARR\n2 DATE NOT  MARRIED", true, false},
        {"1 MARR y", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        BarePerson fam;
        BuildTree(fam.Data, QString::fromUtf8(c.lines));
        EXPECT_EQ(IsMarriedFamily(fam.Data), c.married);
        // The second form with true must agree with the plain one in each of these cases.
        EXPECT_EQ(IsMarriedFamilyEx(fam.Data, true), c.married);
        EXPECT_EQ(IsNotMarriedFamily(fam.Data), c.notMarried);
    }
    // The MARR line itself is read without its family's markers.
    BarePerson fam;
    // MARR has no value, date or place of its own here, so only the _STAT beside it could make the
    // family married. Asked about the line alone, the function has to say no.
    BuildTree(fam.Data, "1 MARR\n1 _STAT MARRIED");
    EXPECT_FALSE(IsMarriedFamily(fam.Data->GetChild(0)));
}

}  // namespace
}  // namespace wzk::test
