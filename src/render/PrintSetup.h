#pragma once
// The page printer set up from the print settings the user chose once for
// everything printed page by page (lists, page-based charts): the print font
// ([Schrift]), the margins ([Ränder], centimetres as text) and the lines
// under the header and above the footer.

#include <QFont>

namespace wzk {

class TPagePrinter;

// The font [Schrift]/Name at [Schrift]/Größe points (plain) and the four
// margins in inches.  Returns the font it set.
QFont SetPrintFontAndMargins(TPagePrinter& printer);

// Adds (on) or removes (off) the top and bottom members of the page
// printer's border set, the rules 1.5 mm apart from the text area (on) or
// at its edge (off); the left and right members stay.  A null printer does
// nothing.
void SetListPageBorders(TPagePrinter* printer, bool on);

}  // namespace wzk
