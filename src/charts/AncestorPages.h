#pragma once
// The page-based ancestor chart: the ancestors of a person as a fixed
// binary tree on consecutive pages of the page printer, a fixed number of
// generations per page.  Where the last generation of a page has further
// ancestors, a reference below its frame names the page where they go on,
// and that person heads the continuation page.  A person met again
// (pedigree collapse) has its ancestors printed once: a later occurrence is
// not expanded and refers to the page that person heads.

#include <QString>

namespace wzk {

class TChartOptions;
class TPagePrinter;
class TPerson;
struct TFrameDesign;

struct TAncestorPagesRun {
    TPerson* Proband = nullptr;
    TPagePrinter* Printer = nullptr;
    // What was printed, for the tests: "page P: n=N XREF" per frame and
    // "ref N -> page Q" per reference, one line each.
    QString Text;
    int Pages = 0;
    QString Title;
};

// Adds 1 to the occurrence count (sequence number: the person's Index) of
// the person and, on the first visit only, of its ancestors up to the
// generations given (-1 all); a count above 1 is not raised.  Explicit
// stack: a loop in the data ends.
void CountAncestorOccurrences(TPerson* person, int generations);

// Prints the chart into the printer (BeginDoc .. EndDoc).  True.
bool CreateAncestorPages(TAncestorPagesRun& run, const TChartOptions& options, const TFrameDesign& design);

// The footer of the page-based charts: "- Page {$PAGE} -", centred.
void SetPageFooter(TPagePrinter& printer);

// The page printer of the page-based charts before BeginDoc: the print
// font and margins and the header and footer lines of the settings, no
// friendly texts, the title centred in the header and the page footer.
void SetUpChartPages(TPagePrinter& printer, const QString& title);

}  // namespace wzk
