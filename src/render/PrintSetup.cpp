#include "render/PrintSetup.h"

#include "base/Numbers.h"
#include "render/PagePrinter.h"
#include "settings/BookMarkup.h"
#include "settings/Optionen.h"

namespace wzk {

QFont SetPrintFontAndMargins(TPagePrinter& printer)
{
    const TOptions& o = Options();
    QFont font = printer.Font();
    if (!o.PrintFontName.isEmpty())
        font.setFamily(o.PrintFontName);
    font.setPointSize(DefaultPrintFontSize());
    font.setBold(false);
    font.setUnderline(false);
    printer.SetFont(font);
    printer.SetMeasureUnit(muInches);
    printer.SetMarginLeft(StrToFloatLenient(o.MarginLeft, 0) / 2.54);
    printer.SetMarginRight(StrToFloatLenient(o.MarginRight, 0) / 2.54);
    printer.SetMarginTop(StrToFloatLenient(o.MarginTop, 0) / 2.54);
    printer.SetMarginBottom(StrToFloatLenient(o.MarginBottom, 0) / 2.54);
    return font;
}

void SetListPageBorders(TPagePrinter* printer, bool on)
{
    if (!printer)
        return;
    TPageBorders b = printer->PageBorders() & (pbLeft | pbRight);
    if (on)
        b |= pbTop | pbBottom;
    printer->SetPageBorders(b);
    // The rules stand a little apart from the text: a page's first line,
    // often a bold heading, does not touch the rule under the header.
    const double gapMm = on ? 1.5 : 0.0;
    printer->SetPageBorderOffset(printer->MeasureUnit() == muMillimeters ? gapMm : gapMm / 25.4);
}

}  // namespace wzk
