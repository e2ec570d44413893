// Person names: the forms without a control (numbers, titles, married and
// birth names, call names, output marks) and fitting a name into a width
// step by step.

#include "../core/PersonFixture.h"
#include "core/PersonNames.h"
#include "services/TextFit.h"

#include <QFont>

namespace wzk::test {
namespace {

// One pixel per character, so the expected steps can be counted by hand.
class CharWidthControl final : public TextFitControl {
public:
    explicit CharWidthControl(int width) : m_width(width) {}
    int Width() const override { return m_width; }
    int TextWidth(const QString& text) const override { return int(text.size()); }

private:
    int m_width;
};

const QString kEllipsis = QString(QChar(0x2026));

class PersonNames : public PersonTest {
protected:
    // A loose person with the given lines and RIN "ZQ:12".
    static std::unique_ptr<TPerson> Person(const char* lines, const char* xref = "@I12@")
    {
        auto p = std::make_unique<TPerson>(false);
        p->SetXrefId(QString::fromUtf8(xref));
        BuildTree(p->Data, QString::fromUtf8(lines));
        p->Data->SetValueByPath(u"RIN", QStringLiteral("ZQ:12"));
        return p;
    }
};

TEST_F(PersonNames, FormsFollowTheOptions)
{
    Options().Geburtsname = QStringLiteral("geb.");
    struct Case {
        const char* lines;
        int identifier;
        bool shortenRins;
        int familyNameMode;
        bool callNameOnly;
        const char* display;
        const char* list;
        const char* sort;
    };
    const char* full = "1 NAME\n2 GIVN Duzidi Peter\n2 SURN Berg\n2 SPFX von\n2 NPFX Dr.\n2 NSFX jr.\n2 _RUFNAME Peter\n";
    const Case cases[] = {
        {full, 1, true, 0, false, "Dr. Duzidi Peter von Berg jr. [12]", "Berg, von, Duzidi Peter, Dr., jr. [12]",
         "Berg, Duzidi Peter"},
        {full, 0, false, 0, true, "Dr. Peter von Berg jr.", "Berg, von, Peter, Dr., jr.", "Berg, Peter"},
        {full, 2, false, 0, false, "Dr. Duzidi Peter von Berg jr.", "Berg, von, Duzidi Peter, Dr., jr.",
         "Berg, Duzidi Peter"},
        {full, 7, false, 0, false, "Dr. Duzidi Peter von Berg jr.", "Berg, von, Duzidi Peter, Dr., jr.",
         "Berg, Duzidi Peter"},
        // Without any NAME line only the number is left.
        {"1 SEX M\n", 1, true, 0, false, "[12]", "[12]", ""},
        {"1 SEX M\n", 0, false, 0, false, "...", "...", ""},
        // The title stands in for a missing name prefix, only in the display name.
        {"1 NAME\n2 GIVN Riro\n2 SURN Berg\n1 TITL Graf\n", 0, false, 0, false, "Graf Riro Berg", "Berg, Riro",
         "Berg, Riro"},
        // Call name only without a call name: the first given name.
        {"1 NAME\n2 GIVN Duzidi Peter\n2 SURN Berg\n", 0, false, 0, true, "Duzidi Berg", "Berg, Duzidi",
         "Berg, Duzidi"},
        {"1 NAME\n2 GIVN Riro\n2 SURN Müller\n2 _MARNM Schmidt\n", 0, false, 1, false, "Riro Schmidt",
         "Schmidt, Riro", "Schmidt, Riro"},
        {"1 NAME\n2 GIVN Riro\n2 SURN Müller\n", 0, false, 1, false, "Riro Müller", "Müller, Riro", "Müller, Riro"},
        // The surname prefix of the birth name moves into the birth-name part.
        {"1 NAME\n2 GIVN Riro\n2 SPFX van\n2 SURN Dijk\n2 _MARNM Schmidt\n", 0, false, 2, false,
         "Riro Schmidt geb. van Dijk", "Schmidt geb. van Dijk, Riro", "Schmidt geb. van Dijk, Riro"},
        // Married name equal to the birth surname but for case: no birth-name part.
        {"1 NAME\n2 GIVN Riro\n2 SPFX van\n2 SURN Dijk\n2 _MARNM VAN dijk\n", 0, false, 2, false,
         "Riro van VAN dijk", "VAN dijk, van, Riro", "VAN dijk, Riro"},
        {"1 NAME\n2 GIVN Riro\n2 SURN Berg\n1 _HEIRATNAME x/Schmidt/y\n", 0, false, 2, false,
         "Riro Schmidt geb. Berg", "Schmidt geb. Berg, Riro", "Schmidt geb. Berg, Riro"},
        // The first title with a text; the married name of a NAME line of that type.
        {"1 TITL\n1 NAME\n2 GIVN Riro\n2 SURN Berg\n1 TITL Graf\n1 TITL Fürst\n", 0, false, 0, false, "Graf Riro Berg",
         "Berg, Riro", "Berg, Riro"},
        {"1 NAME\n2 GIVN Riro\n2 SURN Müller\n1 NAME Riro /Wolf/\n2 SURN Wolf\n1 NAME\n2 TYPE married\n2 SURN Schmidt\n", 0,
         false, 1, false, "Riro Schmidt", "Schmidt, Riro", "Schmidt, Riro"},
    };
    // Each also in a record of hundreds of lines (a person of as many family
    // lines), asked again and again, as books ask for every family.
    for (const int familyLines : {0, 300}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.display);
            auto p = Person((QByteArray("1 FAMS @F1@\n").repeated(familyLines) + c.lines).constData());
            Options().NoAfterName2 = c.identifier;
            Options().ShortenRINs = c.shortenRins;
            Options().FamilyNameMode = c.familyNameMode;
            for (int ask = 0; ask < 3; ++ask) {
                EXPECT_EQ(GetPersonDisplayNameOpt(p.get(), c.callNameOnly), QString::fromUtf8(c.display));
                EXPECT_EQ(GetPersonListNameOpt(p.get(), c.callNameOnly), QString::fromUtf8(c.list));
                EXPECT_EQ(BuildPersonListName(p.get(), nullptr, c.callNameOnly, true), QString::fromUtf8(c.sort));
            }
        }
    }
}

TEST_F(PersonNames, PartsJoinAsTheirBlanksCommasAndLineBreaksSay)
{
    // Blanks around a part go, an empty part leaves no mark, a part ending
    // in a comma takes no second one, and after a line break comes no mark.
    struct Case {
        QString given, surname, surnamePrefix, prefix, suffix;
        const char* display;
        const char* list;
    };
    const Case cases[] = {
        {" Riro ", " Berg ", "", "", "", "Riro Berg", "Berg, Riro"},
        {"Riro", "Berg,", "von", "", "jr.", "Riro von Berg, jr.", "Berg, von, Riro, jr."},
        {"Riro", "Berg\r\n", "", "", "", "Riro Berg\r\n", "Berg\r\nRiro"},
        {"", "Berg", "", "Dr.", "", "Dr. Berg", "Berg, Dr."},
        {"  ", "", "", "", "jr.", "jr.", "jr."},
        {"", "", "", "", "", "...", "..."},
    };
    Options().NoAfterName2 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto p = Person("1 NAME\n");
        TMyData* name = p->Data->FindChild(u"NAME");
        const std::pair<const char16_t*, QString> parts[] = {
            {u"GIVN", c.given}, {u"SURN", c.surname}, {u"SPFX", c.surnamePrefix}, {u"NPFX", c.prefix},
            {u"NSFX", c.suffix}};
        for (const auto& [tag, value] : parts)
            if (!value.isEmpty())
                name->NewChild(QStringView(tag))->SetValueRaw(value);
        EXPECT_EQ(GetPersonDisplayNameOpt(p.get(), false), QString::fromUtf8(c.display));
        EXPECT_EQ(GetPersonListNameOpt(p.get(), false), QString::fromUtf8(c.list));
    }
}

TEST_F(PersonNames, NumbersPerCallAndOutputMarks)
{
    auto p = Person("1 NAME\n2 GIVN Duzidi Peter\n2 SURN Berg\n2 _RUFNAME Peter\n");
    const CharWidthControl wide(200);
    Options().NoAfterName2 = 3;
    Options().ShortenRINs = false;
    for (const bool numbersOn : {false, true}) {
        SCOPED_TRACE(numbersOn);
        Options().NumInOutputs = numbersOn;
        Options().NumInNavigator = numbersOn;
        const QString number = numbersOn ? QStringLiteral(" [@I12@]") : QString();
        EXPECT_EQ(GetPersonDisplayNameForBook(p.get(), false), "Duzidi Peter Berg" + number);
        EXPECT_EQ(GetPersonListNameForPrint(p.get(), false), "Berg, Duzidi Peter" + number);
        EXPECT_EQ(GetPersonDisplayNameForNavigator(p.get(), &wide, false), "Duzidi Peter Berg" + number);
        EXPECT_EQ(GetPersonListNameForNavigator(p.get(), &wide, true), "Berg, Peter" + number);
        EXPECT_EQ(GetPersonDisplayNameForOutput(p.get(), true),
                  QStringLiteral("Duzidi \u0005Peter\u0006 Berg") + number);
        // Screen forms and the explicit no-number forms do not look at these options.
        EXPECT_EQ(GetPersonDisplayName(p.get()), "Duzidi Peter Berg [@I12@]");
        EXPECT_EQ(GetPersonListName(p.get()), "Berg, Duzidi Peter [@I12@]");
        EXPECT_EQ(GetPersonDisplayNameNoNumber(p.get()), "Duzidi Peter Berg");
        EXPECT_EQ(GetPersonListNameNoNumber(p.get()), "Berg, Duzidi Peter");
    }
    // The record-number suppression never touches the stored option.
    EXPECT_EQ(Options().NoAfterName2, 3);

    // Typed parts replace the person's own; call-name choices.
    EXPECT_EQ(GetPersonDisplayNameFromParts(p.get(), "Anna", ""), "Anna Berg [@I12@]");
    Options().NoAfterName2 = 0;
    Options().RufnameOnly = true;
    EXPECT_EQ(GetPersonDisplayName(p.get()), "Peter Berg");
    EXPECT_EQ(GetPersonListName(p.get()), "Berg, Duzidi Peter");
    EXPECT_EQ(GetPersonShortNameOpt(p.get(), true), "Peter");
    Options().RufnameOnly = false;
    Options().NoSurname3 = true;
    EXPECT_EQ(GetPersonShortName(p.get()), "Duzidi Peter");
}

TEST_F(PersonNames, FittingShortensStepByStep)
{
    auto p = Person("1 NAME\n2 NPFX Dr.\n2 GIVN Duzidi Peter Anton\n2 SPFX von\n2 SURN Berg\n2 NSFX junior\n"
                    "2 _RUFNAME Peter\n");
    Options().NoAfterName2 = 1;
    Options().ShortenRINs = true;
    struct Case {
        int width;
        const char* display;
    };
    const Case display[] = {
        {39, "Duzidi Peter Anton von Berg junior [12]"},  // fits: unchanged, but never a prefix
        {36, "Duzidi Peter Anton von Berg j. [12]"},
        {32, "Duzidi Peter Anton von Berg [12]"},
        {31, "Duzidi Peter Anton v. Berg [12]"},
        {28, "Duzidi Peter A. v. Berg [12]"},
        {24, "D. Peter A. v. Berg [12]"},  // the call name is skipped
        {20, "Peter v. Berg [12]"},
        {15, "P. v. Berg [12]"},
        {14, "P. v. B. [12]"},
        {12, "P. v. [12]"},
        {9, "\u2026 v. [12]"},
        {8, "\u2026"},
        {0, "\u2026"},
    };
    for (const Case& c : display) {
        SCOPED_TRACE(c.width);
        const CharWidthControl control(c.width);
        EXPECT_EQ(GetPersonDisplayNameEx(p.get(), &control, false, true, false), QString::fromUtf8(c.display));
    }
    const Case list[] = {
        {41, "von Berg, Duzidi Peter Anton, junior [12]"},
        {33, "von Berg, Duzidi Peter Anton [12]"},
        {25, "v. Berg, D. Peter A. [12]"},
        {16, "v. Berg, P. [12]"},
        {10, "v., \u2026 [12]"},
    };
    for (const Case& c : list) {
        SCOPED_TRACE(c.width);
        const CharWidthControl control(c.width);
        EXPECT_EQ(BuildPersonListName(p.get(), &control, false, false), QString::fromUtf8(c.display));
    }

    // The birth-name part is abbreviated, then dropped.
    Options().NoAfterName2 = 0;
    Options().FamilyNameMode = 2;
    Options().Geburtsname = QStringLiteral("geb.");
    auto m = Person("1 NAME\n2 GIVN Riro\n2 SURN Müller\n2 _MARNM Schmidt\n");
    const std::pair<int, const char*> birth[] = {
        {24, "Riro Schmidt geb. Müller"}, {20, "Riro Schmidt g. M."}, {12, "Riro Schmidt"}};
    for (const auto& [width, text] : birth) {
        const CharWidthControl control(width);
        EXPECT_EQ(GetPersonDisplayNameEx(m.get(), &control, false, true, false), QString::fromUtf8(text));
    }
}

TEST_F(PersonNames, FittingWithARealFontStaysInsideTheWidth)
{
    auto p = Person("1 NAME\n2 GIVN Duzidi Peter Anton\n2 SPFX von\n2 SURN Berg\n2 NSFX junior\n");
    Options().NoAfterName2 = 3;
    const QFont font;
    for (const int width : {400, 150, 100, 60, 30, 5}) {
        SCOPED_TRACE(width);
        const FontTextFitControl control(font, width);
        for (const QString& name : {GetPersonDisplayNameForNavigator(p.get(), &control, false),
                                    GetPersonListNameForNavigator(p.get(), &control, false)})
            EXPECT_TRUE(name == kEllipsis || GetTextWidth(control, name) <= width) << name.toStdString();
    }
    const FontTextFitControl narrow(font, 40);
    EXPECT_EQ(FitTextWithEllipsis(narrow, QString(), 40), "");
    const QString fitted = FitTextWithEllipsis(narrow, QStringLiteral("Berg-Schmidt-Müller"), 40);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("...")));
    EXPECT_LE(GetTextWidth(narrow, fitted), 40);
}

}  // namespace
}  // namespace wzk::test
