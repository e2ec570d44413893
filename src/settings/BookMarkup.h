#pragma once
// Texts for the RTF lists and the books that depend on the print font
// options (Schrift/Name, Schrift/Größe).  The markup itself is described in
// base/Markup.h.

#include <QString>

namespace wzk {

// The print font size in points; 10 when the option holds no number.
int DefaultPrintFontSize();

// TextToRtfSized with the print font size.
QString TextToRtf(const QString& text);

// A remark in italics, in one pair of parentheses: "\I(remark)\i".  The
// remark is trimmed, a trailing "," and enclosing parentheses go; empty for
// a remark with nothing left.  Its backslashes are doubled: a remark is data
// and brings no book codes of its own.
QString FormatItalicRemark(const QString& text);

// A text that begins with a font code ("\F\"name\"") gets the print font
// back at its end and, when its capital letters are taller or shorter than
// those of the print font, size codes around it that make them as tall
// ("\s" and two digits; the size is kept within 1 to 99, which is all two
// digits can say).  Any other text comes back unchanged.
QString ApplyFontMarkup(const QString& text);
// The same with another size taking the place of the print font size.
QString ApplyFontMarkupSized(const QString& text, int defaultSize);

}  // namespace wzk
