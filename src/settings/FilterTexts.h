#pragma once
// The short texts of stored filter lists and the family-book filters.
//
// A filter list is a text of entries separated by tabs (no quoting); an
// empty list sets no filter.  The family book's place and name filters are
// options (Druck/FBPlace, FBPlaceOption, FBName, FBNameOption): a text and a
// mode, 0 the whole text, 1 the beginning of the text, 2 a part of it.

#include <QString>

namespace wzk {

// The entries one per line, at most ten lines: nine entries and a line
// "+n" for the n entries left over (the tenth entry itself when it is the
// last).  Empty entries and, translated, entries without a text in the
// interface language add nothing but count.  An empty list gives the
// translated word "all".
QString FormatFilterSummary(const QString& filterList);
QString FormatFilterSummaryTranslated(const QString& filterList);
QString FormatFilterSummaryEx(const QString& filterList, bool translate);

// The filter's verdict on a text, letter case ignored: mode 0 equal (ASCII
// letters folded), 1 begins with it (the locale comparison), 2 contains it
// (both upper-cased by the locale), any other mode never.  False when the
// text or the filter text is empty.
bool MatchesTextFilter(const QString& text, const QString& filter, int mode);
bool MatchesFilterText(const QString& text);      // the family-book place filter
bool MatchesNameFilterText(const QString& text);  // the family-book name filter

struct TFilterTextHooks {
    // Resets the multi-choice dialog (every entry unchecked, its counter 0)
    // before a summary is made, as the list dialog expects.
    void (*UncheckChoices)() = nullptr;
};
extern TFilterTextHooks FilterTextHooks;

}  // namespace wzk
