#pragma once
// The option catalogue as data: one row per stored option.  The loader, the
// savers, the chart dialog's load and save and the single-value functions
// all loop over this table; nothing else knows a key.

#include "settings/Optionen.h"

#include <QList>
#include <QString>

#include <variant>

namespace wzk {

// How a value is stored in the settings file.
enum class OptKind : quint8 {
    Int,         // decimal; a value starting with "0x" is read as hexadecimal
    Bool,        // written "1"/"0"; read as an integer, non-zero is on
    Text,        // the text unchanged
    Colour,      // a colour written as a decimal integer
    HexColour,   // a colour written as "0x" and six lower-case hex digits
    Hundredths,  // a fraction written as the value times 100, rounded
    Margin,      // centimetres as text; must be a number of at least 0
    FontSize,    // read as an integer, held as its decimal text
    Bounds,      // four blank-separated integers: left top right bottom
};

// Who writes a key (a mask).
enum OptSaver : quint16 {
    SvNone = 0,
    SvGeneral = 1,   // SaveGeneralSettings
    SvSession = 2,   // SaveSessionSettings
    SvToolbar = 4,   // SaveToolbarSettings
    SvHtml = 8,      // SaveHtmlSettings
    SvPrint = 16,    // SavePrintSettings
    SvAtOnce = 32,   // written at once by its owner (WriteOptionNow)
    SvChart = 64,    // SaveChartSettings
};

// Who reads a key.
enum class OptLoad : quint8 {
    Settings,  // LoadSettings
    Chart,     // LoadChartSettings
    AtOnce,    // its owner, through ReadOptionNow
};

// Rules that go beyond "read the key with its default"; each runs when the
// loader reaches its row, so options it uses have been read before.
enum class OptRule : quint8 {
    None,
    Sign,              // default: first entry of the matching sign list
    FontName,          // default: the screen's menu font
    DataFolder,        // default data folder; created; else the default
    PicturesFolder,    // default: pictures folder, else documents, else program folder
    BackupCopy,        // default and forced on while BackupNum > 0
    PrinterOrientation,
    NaviGenerations,   // default by screen height; clamped to 5..7
    NaviColours,       // older colour set, or four equal colours, give the new set
    ExifOrientation,   // default on
    LastFile,          // read only while OpenLastUsed
    IconText,          // default: screen wider than 800 pixels
    ClearAfterLoad,    // set to off / 0 whatever the file holds
    WindowStatus,      // 1 or 3, else 3
    WindowBounds,      // computed default; clamped to the desktop
    NotNegative,       // values below 0 become 0
    PlaceListOption,   // default from OLNurOrte / OLFamName
    ChartPicture,      // bare name joined with the chart-picture folder; gone when missing
    ProfilePicture,    // bare name joined with the profile-picture folder; gone when missing
    AncestorStyle,     // ATStil .. ATStil5 chain
    DescendantStyle,   // STStil .. STStil3 chain
    SiblingDepth,      // sets the derived ATGwMaxGen
    ChartData,         // TafelDaten, TafelDaten2 -> TafelDaten3
    ToolbarVisibility, // default from TBButtonVisibility5 with two buttons inserted
    LanguageText,      // default: the text of the language key held as the default
    LanguageName,      // default: the system's language name in English
    LanguageId,        // default: the system's language id
    DateSeparator,     // default: the system's date separator
    ShortDateFormat,   // default: the system's short date format
    UpdateNotice,      // both keys are removed while NV is empty
    Secret,            // never stored in the file (the keyring keeps it)
};

// An option that is a program-wide value of another part, reached through
// its getter and setter.
struct TIntValue {
    int (*get)() = nullptr;
    void (*set)(int) = nullptr;
    bool operator==(const TIntValue&) const = default;
};
struct TTextValue {
    QString (*get)() = nullptr;
    void (*set)(const QString&) = nullptr;
    bool operator==(const TTextValue&) const = default;
};

using OptMember = std::variant<std::monostate, int TOptions::*, bool TOptions::*,
                               QString TOptions::*, double TOptions::*,
                               TWindowBounds TOptions::*, TIntValue, TTextValue>;

struct OptionDef {
    QString section;
    QString key;
    OptKind kind = OptKind::Int;
    OptMember member;
    int intDefault = 0;    // Int, Bool, colours, FontSize; Hundredths times 100
    QString textDefault;   // Text, Margin
    quint16 savers = SvNone;
    OptLoad load = OptLoad::Settings;
    QString olderSection;  // empty: the same section
    QString olderKey;      // read first; its value is this key's default
    OptRule rule = OptRule::None;
    QString writeSection;  // spelling used when writing, if it differs
    QString writeKey;
    bool notPortable = false;  // not written in portable mode
    int ruleArg = 0;           // Sign: index of the sign list

    QString WriteSection() const { return writeSection.isEmpty() ? section : writeSection; }
    QString WriteKey() const { return writeKey.isEmpty() ? key : writeKey; }
    QString OlderSection() const { return olderSection.isEmpty() ? section : olderSection; }
};

// The whole catalogue, in the order the loader reads it.
const QList<OptionDef>& OptionTable();

// The row of a member, or null.
const OptionDef* FindOption(const OptMember& member);
const OptionDef* FindOption(const QString& section, const QString& key);

}  // namespace wzk
