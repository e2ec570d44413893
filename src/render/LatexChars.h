#pragma once
// Unicode text into LaTeX source for the LaTeX list files: characters with a
// row in the LaTeX character table become that row's text, other printable
// ASCII is copied, control characters become blanks and everything else a
// question mark.  The inline format characters of the lists (1/2 bold,
// 5/6 underlined) become LaTeX groups.

#include <QByteArray>
#include <QString>

#include <span>

namespace wzk {

struct TLatexChar {
    const char* Text = nullptr;  // ASCII; begins with "\", "{", "}" or "$"
    int Code;          // the code point
    int SpaceAfter;    // 1 when Text ends in a control word: a blank must part it from a following letter
};

// The table, ordered by code point; read-only.
std::span<const TLatexChar> LatexChars();
// The row of a code point, null when it has none.
const TLatexChar* FindLatexChar(int code);

QByteArray UnicodeToLatex(const QString& text);
// The same walk over other rows: `find` answers the row of a code point.
QByteArray UnicodeToLatex(const QString& text, const TLatexChar* (*find)(int code));
// 1 when the text ends in a control word (the SpaceAfter of a row).
int LatexSpaceAfter(const char* text);

}  // namespace wzk
