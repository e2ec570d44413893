#pragma once
// The options dialog's map: for every control on its pages that holds an
// option, the option and the conversion between control and option.  The
// dialog fills its controls from this table when it is shown and copies them
// back on OK; no control is copied by code of its own.
//
// A control's state is a QVariant: an int for check boxes (0/1), radio
// groups, drop-down lists and spin edits; a QString for edits, the colour
// buttons' colour (int) and the picture choices (file path).

#include "settings/OptionTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace wzk {

enum class BindKind : quint8 {
    Check,       // check box or check group box; `inverted` for a "not" option
    ListEntry,   // entry `entry` of a check list box
    CheckInt,    // check box for an int option stored as 0 or 1
    Index,       // drop-down list or radio group (buttons in order)
    BoolIndex,   // drop-down list or radio pair for a bool; entry `entry` means true
    Spin,        // spin edit, minimum..maximum
    Percent,     // spin edit showing a fraction times 100
    Text,        // edit; the text as entered
    Digits,      // numeric edit: leading digits, else 0 (`notNegative`: below 0 is 0)
    StrictInt,   // numeric edit: a whole number, else OK refuses
    Margin,      // margin in centimetres as text; OK refuses what is no number >= 0
    Colour,      // colour button: the working copy of a colour
    File,        // picture choice: the working copy of a full path
    Sign,        // row `entry` of the genealogical signs (sign combo, font box, font combo)
};

// What a stored index outside the entries shows.
enum class IndexOverflow : quint8 { None, First, Last, Entry };

struct OptionBinding {
    int page = 0;
    QString control;  // object name; a radio group: its container or "a,b,c"
    BindKind kind = BindKind::Check;
    OptMember member;
    bool inverted = false;
    int entry = 0;  // ListEntry: position; BoolIndex: entry meaning true; Sign: row
    int count = 0;  // Index: number of entries
    IndexOverflow overflow = IndexOverflow::None;
    int overflowEntry = 0;
    int minimum = 0;
    int maximum = 0;
    bool notNegative = false;

    // The option row of the settings table, null for none.
    const OptionDef* Option() const { return FindOption(member); }
    QString OptionName() const;  // "section/key"
};

// Every bound control of the 18 pages, page by page.
const QList<OptionBinding>& OptionMap();
// The bindings of a control name, or null.
const OptionBinding* FindBinding(const QString& control);

// The control state that shows the option.
QVariant ShowValue(const OptionBinding& b, const TOptions& o);
// The option from the control state.  A state that cannot be converted
// (CheckEntry first) leaves the option as it is.
void ApplyValue(const OptionBinding& b, const QVariant& value, TOptions& o);
// Whether OK may take the state: a margin must be a number of at least 0, a
// strict number a whole number.
bool AcceptsValue(const OptionBinding& b, const QVariant& value);

// The option value as text, for comparisons and messages.
QString OptionValueText(const OptionBinding& b, const TOptions& o);

// ---- genealogical signs: a sign may carry its font as \F"font"sign -----------
struct TSignParts {
    bool ownFont = false;
    QString font;
    QString sign;
};
TSignParts SplitSign(const QString& stored);
QString ComposeSign(const QString& sign, bool ownFont, const QString& font);
// The candidates of a sign list shown in its combo box: the list (comma
// separated) extended by the current sign when it is missing, the entries
// without font prefix and the position of the current sign (else 0, -1 for
// no candidates).
struct TSignRow {
    QString list;
    QStringList candidates;  // as stored
    QStringList shown;       // without font prefix
    int selected = -1;
};
TSignRow FillSignRow(const QString& signList, const QString& current);

// ---- profile-picture designs: sections of the "*.ini" files of a folder --------
struct TProfileDesign {
    QString name;
    QString file;     // the INI file, full path
    QString section;
};
// Appends the designs of a folder, each named for the interface language.
void LoadProfilePictureDesigns(const QString& folder, int langId, QList<TProfileDesign>& designs);
struct TProfileDesignPictures {
    QString male, female;  // full paths, empty when not named
    std::optional<bool> transparent;
};
TProfileDesignPictures ReadProfileDesign(const TProfileDesign& design);

// ---- the input date format of the GEDCOM reader -----------------------------------
// The entry of the four orders a format shows (-1 for none) and whether it
// ends with the separator.
struct TDateFormatChoice {
    int entry = -1;
    bool separatorAtEnd = false;
};
TDateFormatChoice ChooseDateFormatEntry(const QString& format, QChar separator);
// The format of an entry (-1: the format in force with its separators replaced).
QString BuildInputDateFormat(int entry, QChar separator, bool separatorAtEnd);

// ---- telling the program what OK changed --------------------------------------
struct TOptionsApplied {
    bool namesChanged = false;         // name forms: clear the navigator cache, show the person again
    bool resortPersons = false;        // FamilyNameMode changed: sort the person list by name
    bool refreshPersonWindows = false; // FNUppercase or FamilyNameMode changed
    bool rebuildNameSearch = false;    // FNUppercase changed
    bool personTextChanged = false;    // PlaceBeforeDate or ListShortenSources (without namesChanged)
    bool showMarginsChanged = false;   // pass ShowMargins to the preview and page printer
    bool navigatorColours = false;     // the five navigator colours changed (at once, not only on OK)
    bool autoSave = false;             // AutoSpeichern / AutoSpeichernMinuten apply to the timer
    bool inputDateFormat = false;      // GedcomDate keys written
    std::optional<bool> showInternetSymbol;  // set: the tool button is to be shown or hidden
};
using OptionsAppliedHandler = std::function<void(const TOptionsApplied&)>;
// The main window and others listen; the id removes the handler again.
int AddOptionsAppliedHandler(OptionsAppliedHandler handler);
void RemoveOptionsAppliedHandler(int id);
void NotifyOptionsApplied(const TOptionsApplied& what);

}  // namespace wzk
