// Unicode into LaTeX: the character table against the groups and rules it is
// made by, and the conversion of whole texts.

#include "render/LatexChars.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace wzk;

namespace {

// Checks the character table from three sides. The first test holds its code points against sets
// built with Range, both ends of each pair included, and derives the wanted text of whole groups
// by rule. The second compares single rows with fixed texts, and the third runs UnicodeToLatex
// over whole strings, where the blanks between pieces matter too. Range returns an ordered set,
// and the Greek check depends on that order to pair codes with names.
std::set<int> Range(std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> codes;
    for (auto [a, b] : ranges)
        for (int c = a; c <= b; ++c)
            codes.insert(c);
    return codes;
}

// A code without a row yields a text that matches no expected one, so the comparison fails
// readably instead of reading through a null pointer.
QString Text(int code)
{
    const TLatexChar* row = FindLatexChar(code);
    return row ? QString::fromLatin1(row->Text) : QStringLiteral("<none>");
}

}  // namespace

TEST(LatexChars, CoversExactlyTheCodePointsOfItsGroups)
{
    // Gaps are codes meant to have no row: 0x149 lies between 0x148 and 0x14A, and the conversion
    // test wants "?" for it.
    const std::set<int> latin = Range({{0xC0, 0xFF}, {0x102, 0x105}, {0x108, 0x111}, {0x114, 0x122}, {0x124, 0x125},
                                       {0x128, 0x129}, {0x12C, 0x131}, {0x134, 0x137}, {0x13B, 0x13E}, {0x141, 0x142},
                                       {0x145, 0x148}, {0x14A, 0x14B}, {0x14E, 0x153}, {0x156, 0x159}, {0x15C, 0x165},
                                       {0x168, 0x169}, {0x16C, 0x171}, {0x174, 0x17D}, {0x1CD, 0x1D4}, {0x1D9, 0x1DA},
                                       {0x1E6, 0x1EB}});
    const std::set<int> ipa = Range({{0x250, 0x275}, {0x277, 0x27E}, {0x280, 0x283}, {0x286, 0x298}, {0x29A, 0x29A},
                                     {0x2A4, 0x2A4}, {0x2A7, 0x2A7}, {0x2C0, 0x2C0}, {0x2C2, 0x2C5}, {0x2C8, 0x2C8},
                                     {0x2CC, 0x2CC}, {0x2D0, 0x2D1}, {0x2D3, 0x2D5}, {0x2DA, 0x2DB}, {0x2E4, 0x2E4}});
    // The small letters start at 0x3B2, without alpha, which is why "αβ" converts to "?$\beta $"
    // further down. A change to this set needs the same change in greekNames, which holds one name
    // per code, 37 of each.
    const std::set<int> greek = Range({{0x393, 0x394}, {0x398, 0x398}, {0x39B, 0x39B}, {0x39E, 0x39E}, {0x3A0, 0x3A0},
                                       {0x3A3, 0x3A3}, {0x3A5, 0x3A9}, {0x3B2, 0x3BE}, {0x3C0, 0x3C9}, {0x3D1, 0x3D1},
                                       {0x3D5, 0x3D5}});
    const std::set<int> symbols = Range({
        {0x2190, 0x219E}, {0x21A0, 0x21A0}, {0x21A2, 0x21A3}, {0x21A6, 0x21A6}, {0x21A9, 0x21AE}, {0x21B0, 0x21B1},
        {0x21B6, 0x21B7}, {0x21BA, 0x21BE}, {0x21C0, 0x21C4}, {0x21C6, 0x21D5}, {0x21DA, 0x21DD}, {0x21E0, 0x21E3},
        {0x2200, 0x220C}, {0x220F, 0x2211}, {0x2213, 0x2214}, {0x2216, 0x221E}, {0x2220, 0x2230}, {0x2234, 0x2235},
        {0x223C, 0x223D}, {0x2240, 0x2245}, {0x2247, 0x224A}, {0x224D, 0x2253}, {0x2257, 0x2257}, {0x225C, 0x225D},
        {0x2260, 0x2262}, {0x2264, 0x2277}, {0x227A, 0x227E}, {0x2280, 0x228B}, {0x228E, 0x229B}, {0x229D, 0x22AA},
        {0x22AC, 0x22AF}, {0x22B2, 0x22B3}, {0x22B6, 0x22B8}, {0x22BA, 0x22BA}, {0x22C0, 0x22D4}, {0x22D6, 0x22E3},
        {0x22E6, 0x22F0}});
    // Codes outside the four groups. Among them are the control codes 0x01, 0x02, 0x05 and 0x06,
    // which have rows of their own, unlike tab or newline, which convert to a blank.
    std::set<int> expected = Range({{0x01, 0x02}, {0x05, 0x06}, {0x22, 0x26}, {0x3C, 0x3C}, {0x3E, 0x3E},
                                    {0x5B, 0x5F}, {0x7B, 0x7B}, {0x7D, 0x7E}, {0x86, 0x86}, {0xA0, 0xAE}, {0xB0, 0xB3},
                                    {0xB5, 0xBF}, {0x45D, 0x45D}, {0x200B, 0x200B}, {0x2012, 0x2015}, {0x2018, 0x2022},
                                    {0x2026, 0x2027}, {0x20A4, 0x20A4}, {0x20AC, 0x20AC}, {0x2102, 0x2102},
                                    {0x210A, 0x210A}, {0x210D, 0x210D}, {0x210F, 0x2110}, {0x2112, 0x2112},
                                    {0x2115, 0x2115}, {0x2119, 0x211B}, {0x211D, 0x211D}, {0x2122, 0x2122},
                                    {0x2124, 0x2124}, {0x2127, 0x2127}, {0x212C, 0x212C}, {0x2130, 0x2132},
                                    {0x2135, 0x2138}, {0x2308, 0x230B}, {0x2322, 0x2323}, {0x2329, 0x232A},
                                    {0x25A1, 0x25A1}});
    for (const auto* group : {&latin, &ipa, &greek, &symbols})
        expected.insert(group->begin(), group->end());
    std::set<int> actual;
    // Lies below the first code, 0x01, so the first row passes. The strict comparison in the loop
    // demands rising codes and so catches a repeated one, which the set would swallow.
    int previous = -1;
    for (const TLatexChar& row : LatexChars()) {
        actual.insert(row.Code);
        EXPECT_LT(previous, row.Code);
        previous = row.Code;
        // ASCII only, the right first character, no blank at the end, and a
        // blank wanted after exactly the texts ending in a control word.
        const QByteArray text(row.Text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("^[\\\\{}$][\\x21-\\x7e ]*$"))));
        EXPECT_FALSE(text.endsWith(' '));
        // True for "\ss" and "{\bf", whose last letters would run together with a following
        // letter: TeX reads "\sse" as one command. False for "\c C", "\_" and "$\mu $", which do
        // not end in a backslash plus letters.
        const bool controlWord = QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("\\\\[A-Za-z]+$")));
        EXPECT_EQ(row.SpaceAfter, controlWord ? 1 : 0);
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(LatexChars().size(), 654u);

    // Latin letters: the accent command and the base letter, unless named below.
    const std::map<ushort, QString> accent = {{0x300, "\\`"},  {0x301, "\\'"},  {0x302, "\\^"},  {0x303, "\\~"},
                                              {0x308, "\\\""}, {0x307, "\\."},  {0x327, "\\c "}, {0x306, "\\u "},
                                              {0x328, "\\k "}, {0x30C, "\\v "}, {0x30B, "\\H "}, {0x30A, "\\r "}};
    // Letters whose text differs from what the rule below gives. Some have no decomposition, such
    // as 0xDF. Rows like 0xEE use the dotless "\i" where the rule would put a plain i. 0x1D9
    // splits into "Ü" and a caron, and "Ü" is not ASCII, so both accents are written out.
    const std::map<int, QString> exceptions = {
        {0xC5, "\\AA"}, {0xE5, "\\aa"}, {0xEE, "\\^\\i"}, {0xEF, "\\\"\\i"}, {0x129, "\\~\\i"}, {0x12D, "\\u\\i"},
        {0x1D0, "\\v\\i"}, {0x1D9, "\\v{\\\"U}"}, {0x1DA, "\\v{\\\"u}"}, {0xC6, "\\AE"}, {0xD0, "\\DH"}, {0xD8, "\\O"},
        {0xDE, "\\TH"}, {0xDF, "\\ss"}, {0xE6, "\\ae"}, {0xF0, "\\dh"}, {0xF8, "\\o"}, {0xFE, "\\th"}, {0x110, "\\DH"},
        {0x111, "\\dh"}, {0x131, "\\i"}, {0x141, "\\L"}, {0x142, "\\l"}, {0x14A, "\\NG"}, {0x14B, "\\ng"},
        {0x152, "\\OE"}, {0x153, "\\oe"}, {0xD7, "\\texttimes"}, {0xF7, "\\textdiv"}};
    for (int code : latin) {
        QString want;
        if (auto e = exceptions.find(code); e != exceptions.end()) {
            want = e->second;
        } else {
            // Splits the letter into base and combining mark: 0xC7 gives C and 0x327, hence "\c "
            // plus "C". The blank in the map keeps a command made of a letter apart from the base
            // letter; "\cC" would be another command.
            const QString d = QChar(code).decomposition();
            // Ends the test before d[1] is read from a string that is too short.
            ASSERT_EQ(d.size(), 2) << std::hex << code;
            want = accent.at(d[1].unicode()) + d[0];
        }
        EXPECT_EQ(Text(code), want) << std::hex << code;
    }
    // Names stand in the order of their codes, because the loop takes the next name for the next
    // code: 0x393 pairs with Gamma and wants "$\Gamma $", and varsigma at 0x3C2 comes before sigma
    // at 0x3C3.
    const QStringList greekNames = QStringLiteral(
        "Gamma Delta Theta Lambda Xi Pi Sigma Upsilon Phi Chi Psi Omega beta gamma delta epsilon zeta eta theta iota "
        "kappa lambda mu nu xi pi rho varsigma sigma tau upsilon phi chi psi omega vartheta varphi").split(' ');
    int i = 0;
    for (int code : greek)
        EXPECT_EQ(Text(code), QStringLiteral("$\\%1 $").arg(greekNames[i++]));
    // Only the form is checked here. The numbers do not rise with the codes (0x259 has 21, 0x28C
    // has 4), so the next test names some of them.
    for (int code : ipa)
        EXPECT_TRUE(Text(code).contains(QRegularExpression(QStringLiteral("^\\\\ipa\\{\\d+\\}$")))) << std::hex << code;
    for (int code : symbols)
        EXPECT_TRUE(Text(code).contains(QRegularExpression(QStringLiteral("^\\\\[A-Za-z]"))))
            << std::hex << code;
}

TEST(LatexChars, RowsNamedOneByOne)
{
    // Some rows work in pairs: 0x05 opens two braces and 0x06 closes both. Texts may repeat, as
    // 0x25D and 0x25E share "\ipa{26}" and 0xA7 and 0x45D share "\S", so a text does not lead back
    // to one code.
    const std::map<int, QString> rows = {
        {0x01, "{\\bf"}, {0x02, "}"}, {0x05, "{\\underline{"}, {0x06, "}}"}, {0x22, "\\dq"}, {0x23, "\\#"},
        {0x25, "\\%"}, {0x26, "\\&"}, {0x3C, "\\textless"}, {0x3E, "\\textgreater"}, {0x5B, "{[}"}, {0x5C, "\\textbackslash"},
        {0x5D, "{]}"}, {0x5E, "\\textasciicircum"}, {0x5F, "\\_"}, {0x7B, "\\{"}, {0x7D, "\\}"}, {0x7E, "\\textasciitilde"}, {0x86, "\\textdagger"},
        {0xA0, "\\nobreakspace"}, {0xA3, "\\pounds"}, {0xA7, "\\S"}, {0xA8, "\\\"{}"}, {0xAD, "\\-"},
        {0xB1, "\\plusminus"}, {0xB5, "$\\mu $"}, {0xB8, "\\c{}"}, {0xBC, "$\\frac14 $"}, {0xBF, "\\textquestiondown"},
        {0x45D, "\\S"}, {0x200B, "\\textcompwordmark"}, {0x2012, "\\textendash"}, {0x2015, "\\textemdash"},
        {0x201A, "\\quotesinglbase"}, {0x201F, "\\textquoteleft"}, {0x2026, "\\dots"}, {0x20A4, "\\pounds"},
        {0x20AC, "{\\mbox{\\raisebox{.25ex}{=}\\hspace{-.6em}{C}}}"}, {0x2102, "\\mathbb C"}, {0x2110, "\\mathscr I"},
        {0x2132, "\\Finv"}, {0x2138, "\\daleth"}, {0x230B, "\\rfloor"}, {0x232A, "\\rangle"}, {0x25A1, "$\\Box$"},
        {0x2190, "\\leftarrow"}, {0x21D2, "\\Rightarrow"}, {0x2200, "\\forall"}, {0x2205, "\\emptyset"},
        {0x221E, "\\infty"}, {0x2260, "\\neq"}, {0x2264, "\\leq"}, {0x22C5, "\\cdot"}, {0x21CD, "\\not\\Leftarrow"},
        {0x221B, "\\root 3 \\of{}"}, {0x221C, "\\root 4 \\of{}"}, {0x222D, "\\int\\int\\int"},
        {0x2230, "\\oint\\oint\\oint"}, {0x2277, "\\not\\gtrless"}, {0x2289, "\\not\\supseteq"}, {0x2209, "\\notin"},
        {0x2247, "\\notcong"}, {0x22E3, "\\notsqsupseteq"}, {0x2206, "\\Delta"}, {0x220A, "\\epsilon"},
        {0x219C, "\\leadsfrom"}, {0x225D, "\\defineequal"}, {0x22A6, "\\vdash"}, {0x22B7, "\\image"},
        {0x22F0, "\\diagup"}, {0x250, "\\ipa{0}"}, {0x251, "\\ipa{1}"}, {0x259, "\\ipa{21}"}, {0x283, "\\ipa{77}"},
        {0x28C, "\\ipa{4}"}, {0x296, "\\ipa{100}"}, {0x2DB, "\\ipa{126}"}, {0x25D, "\\ipa{26}"}, {0x25E, "\\ipa{26}"},
        {0x179, "\\'Z"}, {0x108, "\\^C"}, {0x17B, "\\.Z"}, {0xC7, "\\c C"}, {0x102, "\\u A"}, {0x105, "\\k a"},
        {0x10C, "\\v C"}, {0x150, "\\H O"}, {0x16E, "\\r U"}, {0x178, "\\\"Y"}, {0xEC, "\\`i"}, {0xED, "\\'i"}};
    for (const auto& [code, text] : rows)
        EXPECT_EQ(Text(code), text) << std::hex << code;
}

TEST(LatexChars, UnicodeToLatexConvertsWholeTexts)
{
    // What stands between two pieces depends on the next one. After "\ss" the "e" of "Straße"
    // calls for a blank, but in "ßü" the next row's backslash ends the command, so none is put in.
    // TeX swallows blanks after a command word, so "ß x" gets "{}" before its real blank.
    struct Case {
        // Two inputs need care in how they are written: "c\x1f" stands apart from "d" because the
        // hex escape would take the d as a further digit, and fromUtf16 gets the length 5 because
        // it would otherwise stop at the NUL.
        QString in;
        QByteArray out;
    } cases[] = {
        {QString(), ""},
        {QStringLiteral("Straße"), "Stra\\ss e"},
        {QStringLiteral("Ålborg"), "\\AA lborg"},
        {QStringLiteral("Ádám"), "\\'Ad\\'am"},
        {QStringLiteral("50%"), "50\\%"},
        {QStringLiteral("A&B"), "A\\&B"},
        {QStringLiteral("a_b"), "a\\_b"},
        {QStringLiteral("C:\\x"), "C:\\textbackslash x"},
        {QStringLiteral("a\tb\nc\x1f" "d"), "a b c d"},
        {QStringLiteral("\x01Name\x02"), "{\\bf Name}"},
        {QStringLiteral("\x05Name\x06 x"), "{\\underline{Name}} x"},
        {QStringLiteral("€5"), "{\\mbox{\\raisebox{.25ex}{=}\\hspace{-.6em}{C}}}5"},
        {QStringLiteral("£5"), "\\pounds 5"},
        {QStringLiteral("ŉ 中"), "? ?"},
        {QStringLiteral("αβ"), "?$\\beta $"},
        // A character beyond U+FFFF is one character, whose halves have
        // no row: one question mark; a lone half is one too.
        {QStringLiteral("x\U0001F600y"), "x?y"},
        {QStringLiteral("\U0001F600\U0001D400"), "??"},
        {QStringLiteral("\u00DF\U0001F600"), "\\ss ?"},
        {QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE00), "a?b?"},
        {QStringLiteral("ß x"), "\\ss{} x"},          // the blank survives the control word
        {QStringLiteral("ß"), "\\ss"},              // no blank at the end
        {QStringLiteral("ßü"), "\\ss\\\"u"},         // none between two rows
        {QStringLiteral("a$b~"), "a\\$b\\textasciitilde"},  // "$" would open math mode
        // Outside math mode: "[" must not open display math, "<" needs no math command.
        {QStringLiteral("[x] <y> a^b ~c"), "{[}x{]} \\textless y\\textgreater{} a\\textasciicircum b \\textasciitilde c"},
        {QString::fromUtf16(u"ab\u0000cd", 5), "ab cd"},  // a NUL is a control character, not the end
        {QStringLiteral("\u2190x"), "\\leftarrow x"},
    };
    // The input is added to the message because the compared values show only the output; a
    // failing case does not stop the rest.
    for (const Case& c : cases)
        EXPECT_EQ(UnicodeToLatex(c.in), c.out) << c.in.toStdString();
}
