#pragma once
// The background of chart pages: the page printer's OnNewPage handler paints
// the chart background picture or colour (options of the chart section) on
// each new page before anything else.  Lists and other outputs (Tag not 1)
// get none.

namespace wzk {

class TPagePrinter;

void PaintPageBackground(TPagePrinter& printer);

}  // namespace wzk
