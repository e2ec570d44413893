#pragma once
// Texts around facts and outputs: the display name of a fact kind, the name
// of the person editor's input mode, the title of the output being shown or
// printed (also the proposed file name), and the clause of date and place
// that record texts, lists, books and the clipboard text append to a
// person's sentence.

#include <QString>

namespace wzk {

// The display name of a fact key: for "EVEN.type" and "FACT.type" the name of
// the user-defined fact type (person types first, then family types), else
// the type itself; empty type, the key back.  For a tag its text in the
// interface language (the language file, else the GEDCOM tag names of the
// language), else the tag.
QString GetFactTypeText(const QString& key);

// The text of the input mode option (read-only, simple, complete); empty
// for another value.
QString GetInputModeText();

// What the main window shows or prints, as the output title needs it.
struct TOutputView {
    bool chartPreviewVisible = false;  // the chart preview panel
    int chartPreviewTag = 0;           // 10: a fan chart
    QString chartTitle;                // the chart dialog's current title
    bool bookPreviewVisible = false;   // the book preview panel
    int pagePrinterTag = 0;            // 1 a chart, 2 a book is printed
    int chartPage = 0;                 // the chart dialog's chart page (11: page-based fan chart)
    // The display name of the one person of the personal-sheet selection;
    // empty unless it holds exactly one.
    QString singleSheetPerson;
    // The title that the list or book generator set for the shown output
    // (ListTitle); empty while no list or book is shown.
    QString listTitle;
};

// The title of that output as a valid file title (" - " between its parts):
// the chart title, the book with the list title or file title, or the file
// title with the kind of list that the list option names.
QString GetOutputTitle(const TOutputView& view);
// The same for what the main window shows now (OutputTitleHooks.CurrentView;
// without it, no chart or book preview).
QString GetCurrentOutputTitle();

struct TOutputTitleHooks {
    TOutputView (*CurrentView)() = nullptr;
};
extern TOutputTitleHooks OutputTitleHooks;

// The clause of label, date and place appended to a text ("Riro, geb." +
// no-break space + "1900 in Berlin"): ", " before it unless the text is
// empty, ends with a line feed or already with ","; the label when there is
// a date or place (or keepLabel), followed by a no-break space unless it
// ends with ":"; date and place in the order of the PlaceBeforeDate option,
// the place led by TextBeforePlace1 and its empty and repeated parts
// removed; then the suffix after a blank.  Date, place and value are data:
// the inline codes they might hold are removed.
QString AppendDatePlaceCore(const QString& text, const QString& label, const QString& place, const QString& date,
                            const QString& suffix, bool keepLabel);
QString AppendDatePlace(const QString& text, const QString& label, const QString& place, const QString& date);
// The same for date and place read where they lie, appended to the text in
// place: a clean place is not copied.
void AppendDatePlaceOfViews(QString& text, const QString& label, QStringView place, QStringView date);
// The same with a place already cleaned by CleanPlaceParts: for lists that
// write many lines of one place.
QString AppendCleanDatePlace(const QString& text, const QString& label, const QString& place, const QString& date,
                             const QString& suffix = QString(), bool keepLabel = false);
QString AppendDatePlaceLabel(const QString& text, const QString& label, const QString& place, const QString& date,
                             bool keepLabel);
QString AppendDatePlaceSuffix(const QString& text, const QString& label, const QString& place, const QString& date,
                              const QString& suffix);
// For facts with a value (an occupation with date and place): the label,
// then date, place (led by TextBeforePlace2) and value in the order the
// DPVSortIndex option selects.  An empty value or "Y" is AppendDatePlace.
QString AppendDatePlaceValue(const QString& text, const QString& label, const QString& place, const QString& date,
                             const QString& value);

}  // namespace wzk
