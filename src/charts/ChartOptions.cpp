/*
 * Moves the chart settings between the program-wide options and one shared model object, and
 * converts some of them for a dialog: combo indexes, a text of ones and zeros, a page index. Load
 * reads the file and then fills the model; Save fills the options from the model and then writes
 * the file. LoadFromOptions and StoreToOptions mirror each other, so a new setting needs a line in
 * both or it is lost in one direction.
 */
#include "charts/ChartOptions.h"

#include "settings/Drawing.h"

#include "platform/FileAssociations.h"
#include "platform/SettingsFile.h"
#include "settings/Optionen.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace wzk {

const std::array<TDataItem, kDataItemCount>& DataItems()
{
    // The row position is the item's index in DataItemChecked and in the stored text, so moving or
    // inserting rows would change the meaning of saved texts. The third value is a separate order:
    // Vornamen is row 1 here but position 0 in the translated list.
    static const std::array<TDataItem, kDataItemCount> items{{
        {diShortName, "Kurzname einzeilig", 10},
        {diGivenNames, "Vornamen", 0},
        {diSurname, "Geburtsname", 1},
        {diOccupation, "Beruf", 2},
        {diReligion, "Religion", 3},
        {diLifeDates, "Lebensdaten", 11},
        {diBirthDate, "Geburtsdatum", 4},
        {diBirthPlace, "Geburtsort", 5},
        {diDeathDate, "Sterbedatum", 6},
        {diDeathPlace, "Sterbeort", 7},
        {diMarriageDate, "Hochzeitsdatum", 8},
        {diMarriagePlace, "Hochzeitsort", 9},
        {diColourCoding, "Farbkodierung", 12},
    }};
    return items;
}

namespace {
// Degrees of the degree combo's items as start angles.
constexpr std::array<int, 7> kFanAngles{45, 30, 0, -10, -20, -40, -90};
// Both indexes count into kFanAngles and must move with it. A start angle a spans 180 - 2a
// degrees: 45 gives 90, -10 gives 200, and -90 at index 6 the full 360.
constexpr int kFullCircleIndex = 6;
constexpr int kHalfCircleDefaultIndex = 2;  // "180 Grad"
}  // namespace

int TFanChartOptions::DistanceIndex() const
{
    // Spacing outranks MiniSpacing, so a model with both set shows as 2.
    if (Spacing)
        return 2;
    return MiniSpacing ? 1 : 0;
}

void TFanChartOptions::SetDistanceIndex(int index)
{
    // At most one of the two flags is set afterwards; an index other than 1 and 2 clears both,
    // which DistanceIndex reads back as 0.
    Spacing = index == 2;
    MiniSpacing = index == 1;
}

void ApplyFanStyle(TFanChartOptions& fan, int style)
{
    const auto lighter = [](int value) { return ValueFromColor(ChangeColorBrightness(ColorFromValue(value), 40)); };
    switch (style) {
    case 0:
        fan.MaleColour1 = 0xEEEEEE, fan.MaleColour2 = 0x222222, fan.FemaleColour1 = 0xFFFFFF, fan.FemaleColour2 = 0x222222;
        break;
    case 1:
        fan.MaleColour1 = lighter(0xCEB49B), fan.MaleColour2 = 0x8B0000;
        fan.FemaleColour1 = lighter(0xA5B8F8), fan.FemaleColour2 = 0x00008B;
        break;
    case 2:
        fan.MaleColour1 = 0xCEB49B, fan.MaleColour2 = 0x8B0000, fan.FemaleColour1 = 0xA5B8F8, fan.FemaleColour2 = 0x00008B;
        break;
    case 3:
        fan.MaleColour1 = 0xF2F2F2, fan.MaleColour2 = 0xD0D0D0, fan.FemaleColour1 = 0xF2F2F2, fan.FemaleColour2 = 0xD0D0D0;
        break;
    default:
        return;  // a design of one's own keeps its colours
    }
    // Reached only by the four built-in designs. Their flags are set outright, so going from 3 to
    // 1 also switches colour coding and thicker edges off again.
    fan.Style = style;
    fan.ColourCoding = fan.ThickerEdge = style == 3;
    fan.Brighter = false;
}

int TFanChartOptions::DegreeIndex() const
{
    // The stored angle is not touched when no item matches: an angle of 15 shows item 2 but stays
    // 15 until SetDegreeIndex is called.
    for (int i = 0; i < int(kFanAngles.size()); ++i)
        if (kFanAngles[i] == StartAngle)
            return i;
    return kHalfCircleDefaultIndex;
}

void TFanChartOptions::SetDegreeIndex(int index)
{
    // An index outside the table, such as the -1 of a combo without selection, selects 180
    // degrees, that is angle 0. The check must come before the table access.
    if (index < 0 || index >= int(kFanAngles.size()))
        index = kHalfCircleDefaultIndex;
    StartAngle = kFanAngles[index];
    // The flags are cleared for good: choosing a smaller fan later does not bring them back.
    if (index == kFullCircleIndex) {
        Partner = false;
        Children = false;
    }
}

QList<int> TChartOptions::DataItemCodes() const
{
    QList<int> codes;
    for (int i = 0; i < kDataItemCount; ++i)
        if (DataItemChecked[i])
            codes << DataItems()[i].code;
    return codes;
}

bool TChartOptions::HasDataItem(int code) const
{
    // Searches by code, because the check marks are held by row; a code the table does not have
    // counts as unchecked.
    for (int i = 0; i < kDataItemCount; ++i)
        if (DataItems()[i].code == code)
            return DataItemChecked[i];
    return false;
}

QString TChartOptions::DataItemText() const
{
    QString text;
    for (bool checked : DataItemChecked)
        text += checked ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

void TChartOptions::ApplyDataItemText(const QString& text)
{
    // Limits the loop to the shorter of text and table. With "01" row 0 is unchecked, row 1
    // checked and rows 2 to 12 are left alone; a character other than '1' unchecks its row.
    const int n = std::min<int>(text.size(), kDataItemCount);
    for (int i = 0; i < n; ++i)
        DataItemChecked[i] = text[i] == QLatin1Char('1');
}

int TChartOptions::FrameWidthForPage(bool fanChartPage) const
{
    return fanChartPage ? Fan.FrameWidth : PosterFrameWidth;
}

void TChartOptions::SetFrameWidthForPage(bool fanChartPage, int width)
{
    (fanChartPage ? Fan.FrameWidth : PosterFrameWidth) = width;
}

int TChartOptions::PageIndexFromTag(int tag, int pageCount)
{
    // Tags 0 to 3 are reordered: 0 becomes 3, and 1, 2, 3 become 0, 1, 2. Higher tags are their
    // own index, cut to the last page: tag 7 with 6 pages gives 5.
    if (tag == 0)
        return 3;
    if (tag >= 1 && tag <= 3)
        return tag - 1;
    if (tag >= pageCount)
        return pageCount - 1;
    return tag;
}

QString InstalledFontOrDefault(const QString& family)
{
    // Both the font database and the default font need a running QGuiApplication.
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        return family;
    return QGuiApplication::font().family();
}

void TChartOptions::LoadFromOptions()
{
    const TOptions& o = Options();
    FrameDesign = o.Rahmen;
    HeaderFont = InstalledFontOrDefault(o.SchriftTitel);
    FrameFont = InstalledFontOrDefault(o.SchriftRahmen);
    HeaderColor = o.HeaderColor;
    FrameFontColor = o.FontColor;
    // Needed because ApplyDataItemText leaves items beyond a short text alone; without it they
    // would keep the check marks of an earlier load.
    DataItemChecked.fill(false);
    ApplyDataItemText(o.TafelDaten3);
    OrtstexteKuerzen = o.OrtstexteKuerzen;
    NurErsterVorname = o.NurErsterVorname;
    NurJahreszahlen = o.NurJahreszahlen;
    MitBild = o.RahmenMitBilder;
    AlternativKirchdatum = o.AlternativKirchdatum;
    UnbekanntesDatum = o.UnbekanntesDatum;
    TitelInklusive = o.TitelInklusive;
    GeburtsnameZuerst = o.GeburtsnameZuerst;
    AnzGenSeite = o.AnzGenSeite;
    MaxAnzGen = o.MaxAnzGen;
    NichtAlleGen = o.NichtAlleGen;
    ChartPageTag = o.TafelArt;
    PosterFrameWidth = o.RahmenBreite;
    AncestorStartPos = o.AhnenposterStartPos;
    DescendantStartPos = o.StammposterStartPos;
    HourglassStartPos = o.SanduhrStartPos;
    CommonAncestorStartPos = o.GemVorfahrStartPos;
    CommonAncestorAllSiblings = o.GemVorfahrAlleGeschwister;
    CommonAncestorAllParents = o.GemVorfahrAlleEltern;
    RelationshipStartPos = o.VerwandtschaftStartPos;
    RelationshipAllParents = o.VerwandtschaftAlleEltern;
    KinshipVariant = o.VarianteVWT;
    MaleLineStartPos = o.VaterStammStartPos;
    MaleLineAllSiblings = o.VaterStammAlleGeschwister;
    MaleLineAllParents = o.VaterStammAlleEltern;
    FemaleLineStartPos = o.MutterStammStartPos;
    FemaleLineAllSiblings = o.MutterStammAlleGeschwister;
    FemaleLineAllParents = o.MutterStammAlleEltern;
    OldestAncestorStartPos = o.AeltesterVorfahrStartPos;
    OldestAncestorAllSiblings = o.AeltesterVorfahrAlleGeschwister;
    OldestAncestorAllParents = o.AeltesterVorfahrAlleEltern;
    Fan.Brighter = o.fcBrighter;
    Fan.Half = o.fcHalf;
    Fan.Partner = o.fcPartner;
    Fan.Children = o.fcChildren;
    Fan.Spacing = o.fcSpacing;
    Fan.MiniSpacing = o.fcMiniSpacing;
    Fan.Rounded = o.fcRounded;
    Fan.Generations = o.fcGen;
    Fan.NoEmpty = o.fcNoEmpty;
    Fan.MaleColour1 = o.fcMColor1;
    Fan.MaleColour2 = o.fcMColor2;
    Fan.FemaleColour1 = o.fcFColor1;
    Fan.FemaleColour2 = o.fcFColor2;
    Fan.ColourCoding = o.fcColorCoding;
    Fan.FrameWidth = o.fcRahmenBreite;
    Fan.StartAngle = o.fcStartAngle;
    Fan.ThickerEdge = o.fcThickerEdge;
    // Taken as a plain number, without ApplyFanStyle, which would overwrite the colours and flags
    // just loaded.
    Fan.Style = o.fcStyle;
}

void TChartOptions::StoreToOptions() const
{
    TOptions& o = Options();
    o.Rahmen = FrameDesign;
    o.SchriftTitel = HeaderFont;
    o.SchriftRahmen = FrameFont;
    o.HeaderColor = HeaderColor;
    o.FontColor = FrameFontColor;
    o.TafelDaten3 = DataItemText();
    o.OrtstexteKuerzen = OrtstexteKuerzen;
    o.NurErsterVorname = NurErsterVorname;
    o.NurJahreszahlen = NurJahreszahlen;
    o.RahmenMitBilder = MitBild;
    o.AlternativKirchdatum = AlternativKirchdatum;
    o.UnbekanntesDatum = UnbekanntesDatum;
    o.TitelInklusive = TitelInklusive;
    o.GeburtsnameZuerst = GeburtsnameZuerst;
    o.AnzGenSeite = AnzGenSeite;
    o.MaxAnzGen = MaxAnzGen;
    o.NichtAlleGen = NichtAlleGen;
    o.TafelArt = ChartPageTag;
    o.RahmenBreite = PosterFrameWidth;
    o.AhnenposterStartPos = AncestorStartPos;
    o.StammposterStartPos = DescendantStartPos;
    o.SanduhrStartPos = HourglassStartPos;
    o.GemVorfahrStartPos = CommonAncestorStartPos;
    o.GemVorfahrAlleGeschwister = CommonAncestorAllSiblings;
    o.GemVorfahrAlleEltern = CommonAncestorAllParents;
    o.VerwandtschaftStartPos = RelationshipStartPos;
    o.VerwandtschaftAlleEltern = RelationshipAllParents;
    o.VarianteVWT = KinshipVariant;
    o.VaterStammStartPos = MaleLineStartPos;
    o.VaterStammAlleGeschwister = MaleLineAllSiblings;
    o.VaterStammAlleEltern = MaleLineAllParents;
    o.MutterStammStartPos = FemaleLineStartPos;
    o.MutterStammAlleGeschwister = FemaleLineAllSiblings;
    o.MutterStammAlleEltern = FemaleLineAllParents;
    o.AeltesterVorfahrStartPos = OldestAncestorStartPos;
    o.AeltesterVorfahrAlleGeschwister = OldestAncestorAllSiblings;
    o.AeltesterVorfahrAlleEltern = OldestAncestorAllParents;
    o.fcBrighter = Fan.Brighter;
    o.fcHalf = Fan.Half;
    o.fcPartner = Fan.Partner;
    o.fcChildren = Fan.Children;
    o.fcSpacing = Fan.Spacing;
    o.fcMiniSpacing = Fan.MiniSpacing;
    o.fcRounded = Fan.Rounded;
    o.fcGen = Fan.Generations;
    o.fcNoEmpty = Fan.NoEmpty;
    o.fcMColor1 = Fan.MaleColour1;
    o.fcMColor2 = Fan.MaleColour2;
    o.fcFColor1 = Fan.FemaleColour1;
    o.fcFColor2 = Fan.FemaleColour2;
    o.fcColorCoding = Fan.ColourCoding;
    o.fcRahmenBreite = Fan.FrameWidth;
    o.fcStartAngle = Fan.StartAngle;
    o.fcThickerEdge = Fan.ThickerEdge;
    o.fcStyle = Fan.Style;
}

void TChartOptions::Load()
{
    // The order matters: the file's values have to reach the program's options first, since
    // LoadFromOptions copies from there.
    LoadChartSettings();
    LoadFromOptions();
}

bool TChartOptions::Save() const
{
    // The options must hold the model's values before the two save calls, which are handed nothing
    // of the model themselves. The result comes from a writability test of the settings file made
    // afterwards.
    StoreToOptions();
    SaveChartSettings();
    SavePrintSettings();
    return IsFileWritable(GetSettingsIniPath(true));
}

TChartOptions& ChartOptions()
{
    // Built on the first call with the defaults of the class; the stored settings arrive only with
    // Load. Callers get a reference, so assigning to it changes what all readers see next.
    static TChartOptions options;
    return options;
}

}  // namespace wzk
