#pragma once
// The options of the chart dialog as one model object: the dialog edits a
// copy and stores it on OK; the generators and the frame painter read the
// stored one.  Keys, defaults and older keys are rows of the settings
// layer's option table; this object only moves values between the table's
// members and the chart code, and adds the conversions the dialog needs.

#include <QList>
#include <QString>

#include <array>

namespace wzk {

// Codes of the data items a person frame can carry.
enum TDataItemCode : int {
    diShortName = 172,
    diGivenNames = 102,
    diSurname = 101,
    diOccupation = 105,
    diReligion = 115,
    diLifeDates = 201,
    diBirthDate = 103,
    diBirthPlace = 104,
    diDeathDate = 113,
    diDeathPlace = 114,
    diMarriageDate = 109,
    diMarriagePlace = 110,
    diColourCoding = 202,
};

struct TDataItem {
    int code;
    const char* caption = nullptr;  // the German caption the language file translates
    int formPosition;     // position in the translated item list
};

constexpr int kDataItemCount = 13;
// The data items in display order (the order of the stored '1'/'0' text).
const std::array<TDataItem, kDataItemCount>& DataItems();

// Start positions of the line charts.
enum TStartPos : int { spTop = 0, spBottom = 1 };

struct TFanChartOptions {
    bool Brighter = false, Half = false, Partner = false, Children = false;
    bool Spacing = false, MiniSpacing = true, Rounded = true;
    int Generations = 6;
    bool NoEmpty = false;
    int MaleColour1 = 0xFFFFFF, MaleColour2 = 0, FemaleColour1 = 0xFFFFFF, FemaleColour2 = 0;
    bool ColourCoding = false;
    int FrameWidth = 30;  // the centre circle's diameter
    int StartAngle = -10;
    bool ThickerEdge = false;
    int Style = 1;

    // The distance combo: 0 none, 1 small, 2 room for marriage dates.
    int DistanceIndex() const;
    void SetDistanceIndex(int index);
    // The degree combo (90, 120, 180, 200, 220, 260, 360 degrees); an angle
    // of no item shows 180 degrees.  360 degrees leaves no room for
    // partners and children.
    int DegreeIndex() const;
    void SetDegreeIndex(int index);
};

// The fan designs: 0 black and white, 1 classic light (backgrounds 40
// lighter than 2), 2 classic dark, 3 modern (with colour coding and thicker
// edges).  -1, a design of one's own, changes nothing.
void ApplyFanStyle(TFanChartOptions& fan, int style);

class TChartOptions {
public:
    // Section Tafel
    QString FrameDesign = QStringLiteral("Standard");
    QString HeaderFont, FrameFont;
    int HeaderColor = 0, FrameFontColor = 0;
    std::array<bool, kDataItemCount> DataItemChecked{};
    bool OrtstexteKuerzen = true, NurErsterVorname = true, NurJahreszahlen = false;
    bool MitBild = true, AlternativKirchdatum = false, UnbekanntesDatum = true;
    bool TitelInklusive = true, GeburtsnameZuerst = false;
    // Section Ahnentafel
    int AnzGenSeite = 4, MaxAnzGen = 4;
    bool NichtAlleGen = false;
    int ChartPageTag = 1;  // the tag of the last chosen chart page
    // Posters and line charts
    int PosterFrameWidth = 40;
    int AncestorStartPos = spTop, DescendantStartPos = spTop, HourglassStartPos = spTop;
    int CommonAncestorStartPos = spTop;
    bool CommonAncestorAllSiblings = false, CommonAncestorAllParents = false;
    int RelationshipStartPos = spTop;
    bool RelationshipAllParents = false;
    int KinshipVariant = 0;
    int MaleLineStartPos = spBottom;
    bool MaleLineAllSiblings = false, MaleLineAllParents = false;
    int FemaleLineStartPos = spBottom;
    bool FemaleLineAllSiblings = false, FemaleLineAllParents = false;
    int OldestAncestorStartPos = spBottom;
    bool OldestAncestorAllSiblings = false, OldestAncestorAllParents = false;
    TFanChartOptions Fan;

    // The codes of the checked items in display order: their count is the
    // number of text lines of a frame.
    QList<int> DataItemCodes() const;
    bool HasDataItem(int code) const;
    // The stored form: one '1' or '0' per item in display order.
    QString DataItemText() const;
    // Checks the items from a stored text; characters beyond the items are
    // ignored, items beyond the text keep their state.
    void ApplyDataItemText(const QString& text);

    // The frame width the spin edit shows on a page (the fan chart keeps its own).
    int FrameWidthForPage(bool fanChartPage) const;
    void SetFrameWidthForPage(bool fanChartPage, int width);

    // The chart page a stored page tag opens: 0 is the page-based ancestor
    // chart (page 3), 1 to 3 the pages before it.
    static int PageIndexFromTag(int tag, int pageCount);

    // From the program's options after reading the chart keys of the
    // settings file; fonts missing on the system fall back to the default.
    void Load();
    // Into the program's options and the settings file.  False when the
    // file could not be written: the settings layer has told the user, and
    // the options of this run still hold the new values.
    bool Save() const;
    // The program-wide values, without touching the file.
    void LoadFromOptions();
    void StoreToOptions() const;
};

// The one copy the generators read.
TChartOptions& ChartOptions();

// A font family when installed, else the system's default family.
QString InstalledFontOrDefault(const QString& family);

}  // namespace wzk
