// The LaTeX form of list text.  The character table writes some characters
// as commands that a plain paragraph of the list documents cannot take:
// math symbols without math mode, letters of the T1 font encoding, commands
// of packages the documents do not load, and "\dq", which only the German
// package of the ancestor-type lists defines.  Here every row gets a form
// that compiles in both list preambles; a row without one counts as no row
// (a question mark), as characters outside the table do.

#include "lists/ListEngine.h"

#include "render/LatexChars.h"

#include <algorithm>
#include <string>
#include <vector>

namespace wzk {

namespace {

struct LatexCodeRange {
    int first, last;
};

bool InLatexRanges(int code, std::initializer_list<LatexCodeRange> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [code](const LatexCodeRange& r) {
        return code >= r.first && code <= r.last;
    });
}

// Symbols the LaTeX kernel knows in math mode.
bool IsKernelMathSymbol(int code)
{
    return InLatexRanges(code, {{0x2135, 0x2135}, {0x2190, 0x2199}, {0x21A6, 0x21A6}, {0x21A9, 0x21AA},
                                {0x21BC, 0x21BD}, {0x21C0, 0x21C1}, {0x21CC, 0x21D5}, {0x2200, 0x2200},
                                {0x2202, 0x2203}, {0x2205, 0x220B}, {0x220F, 0x2211}, {0x2213, 0x2213},
                                {0x2216, 0x221E}, {0x2220, 0x2220}, {0x2223, 0x2230}, {0x223C, 0x223C},
                                {0x2240, 0x2240}, {0x2243, 0x2243}, {0x2245, 0x2245}, {0x2248, 0x2248},
                                {0x224D, 0x224D}, {0x2250, 0x2250}, {0x2260, 0x2261}, {0x2264, 0x2265},
                                {0x226A, 0x226B}, {0x227A, 0x227B}, {0x2282, 0x2283}, {0x2286, 0x2289},
                                {0x228E, 0x228E}, {0x2291, 0x2299}, {0x22A2, 0x22A7}, {0x22C0, 0x22C6},
                                {0x22C8, 0x22C8}, {0x22EE, 0x22EF}, {0x2308, 0x230B}, {0x2322, 0x2323},
                                {0x2329, 0x232A}});
}

// The IPA letters, capital Chi and the letterlike, arrow, operator and
// technical rows need packages (or name commands nobody defines).
bool NeedsLatexPackage(int code)
{
    return (code >= 0x0250 && code <= 0x02E4) || code == 0x03A7 || (code >= 0x2102 && code != 0x2122);
}

// Letters and quotes of the T1 encoding only.
bool IsT1Only(const char* text, int code)
{
    switch (code) {
    case 0x00AB: case 0x00BB: case 0x00D0: case 0x00DE: case 0x00F0: case 0x00FE: case 0x0110: case 0x0111:
    case 0x014A: case 0x014B: case 0x201A: case 0x201E: return true;
    default: return std::string(text).starts_with("\\k ");
    }
}

std::string LatexTextForm(const TLatexChar& row)
{
    switch (row.Code) {
    case 0x0022: return "{\\char34}";  // the glyph "\dq" stands for
    case 0x00B1: return "\\textpm";
    case 0x201C: return "\\textquotedblleft";
    case 0x201D: return "\\textquotedblright";
    default: break;
    }
    if (IsT1Only(row.Text, row.Code))
        return std::string("{\\fontencoding{T1}\\selectfont ") + row.Text + "}";
    if (IsKernelMathSymbol(row.Code))
        return std::string("$") + row.Text + "$";
    if (NeedsLatexPackage(row.Code))
        return std::string();
    return row.Text;
}

struct LatexTextTable {
    std::vector<std::string> texts;
    std::vector<TLatexChar> rows;  // ordered by code point
};

const LatexTextTable& TextTable()
{
    static const LatexTextTable table = [] {
        LatexTextTable t;
        const auto source = LatexChars();
        t.texts.reserve(source.size());
        for (const TLatexChar& row : source)
            t.texts.push_back(LatexTextForm(row));
        for (size_t i = 0; i < source.size(); ++i)
            if (!t.texts[i].empty())
                t.rows.push_back({t.texts[i].c_str(), source[i].Code, LatexSpaceAfter(t.texts[i].c_str())});
        return t;
    }();
    return table;
}

const TLatexChar* FindLatexTextRow(int code)
{
    const std::vector<TLatexChar>& rows = TextTable().rows;
    const auto it = std::lower_bound(rows.begin(), rows.end(), code,
                                     [](const TLatexChar& row, int c) { return row.Code < c; });
    return it != rows.end() && it->Code == code ? &*it : nullptr;
}

}  // namespace

QByteArray ToLatexText(const QString& text)
{
    return UnicodeToLatex(text, FindLatexTextRow);
}

}  // namespace wzk
