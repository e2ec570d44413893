/*
 * Ties controls of the options dialog to members of TOptions and moves values between the two.
 * BuildMap describes each binding as a row; ShowValue turns the stored option into the control's
 * value, AcceptsValue tests an entered value and ApplyValue writes it back, all three going by the
 * row's kind. The rows are built once, on first use, and FindBinding hands out pointers into them.
 * Handlers registered here run when NotifyOptionsApplied is called. The remaining functions take
 * signs with fonts apart and together, convert date formats to and from list entries, and read
 * profile picture designs from ini files.
 */
#include "settings/OptionMap.h"

#include "base/Numbers.h"

#include <QHash>
#include <QMap>

#include <cmath>

namespace wzk {
namespace {

using O = TOptions;

// Collects the rows through chained calls: each method but Page appends one row, sets the fields
// its kind needs and returns the builder. The number given to Page goes into the rows added after
// it, so it has to come before the controls of its page.
class MapBuilder {
public:
    QList<OptionBinding> rows;

    MapBuilder& Page(int page)
    {
        m_page = page;
        return *this;
    }
    MapBuilder& Check(const char* control, bool O::*m, bool inverted = false)
    {
        Add(control, BindKind::Check, m).inverted = inverted;
        return *this;
    }
    MapBuilder& Entry(const char* list, int entry, bool O::*m, bool inverted = false)
    {
        OptionBinding& b = Add(list, BindKind::ListEntry, m);
        b.entry = entry;
        b.inverted = inverted;
        // The entry number becomes part of the name, so that the entries of one list can be told
        // apart in FindBinding: entry 7 of "AllgemeineOptionen4" is found as
        // "AllgemeineOptionen4#7".
        b.control += u'#' + QString::number(entry);
        return *this;
    }
    MapBuilder& CheckInt(const char* control, int O::*m)
    {
        Add(control, BindKind::CheckInt, m);
        return *this;
    }
    // count is the number of choices, so valid values run from 0 to count - 1. overflow and
    // overflowEntry say what ShowValue returns for a stored value outside that range; ApplyValue
    // does not use them.
    MapBuilder& Index(const char* control, int O::*m, int count, IndexOverflow overflow = IndexOverflow::None,
                      int overflowEntry = 0)
    {
        OptionBinding& b = Add(control, BindKind::Index, m);
        b.count = count;
        b.overflow = overflow;
        b.overflowEntry = overflowEntry;
        return *this;
    }
    // trueEntry is the position, 0 or 1, that stands for true; false is the other one.
    MapBuilder& BoolIndex(const char* control, bool O::*m, int trueEntry)
    {
        OptionBinding& b = Add(control, BindKind::BoolIndex, m);
        b.entry = trueEntry;
        b.count = 2;
        return *this;
    }
    MapBuilder& Spin(const char* control, int O::*m, int minimum, int maximum)
    {
        OptionBinding& b = Add(control, BindKind::Spin, m);
        b.minimum = minimum;
        b.maximum = maximum;
        return *this;
    }
    MapBuilder& Percent(const char* control, double O::*m, int minimum, int maximum)
    {
        OptionBinding& b = Add(control, BindKind::Percent, m);
        b.minimum = minimum;
        b.maximum = maximum;
        return *this;
    }
    MapBuilder& Text(const char* control, QString O::*m)
    {
        Add(control, BindKind::Text, m);
        return *this;
    }
    MapBuilder& Digits(const char* control, int O::*m, bool notNegative = false)
    {
        Add(control, BindKind::Digits, m).notNegative = notNegative;
        return *this;
    }
    MapBuilder& StrictInt(const char* control, int O::*m)
    {
        Add(control, BindKind::StrictInt, m);
        return *this;
    }
    MapBuilder& Margin(const char* control, QString O::*m)
    {
        Add(control, BindKind::Margin, m);
        return *this;
    }
    MapBuilder& Colour(const char* control, int O::*m)
    {
        Add(control, BindKind::Colour, m);
        return *this;
    }
    MapBuilder& File(const char* control, QString O::*m)
    {
        Add(control, BindKind::File, m);
        return *this;
    }
    MapBuilder& Sign(const char* control, QString O::*m, int row)
    {
        Add(control, BindKind::Sign, m).entry = row;
        return *this;
    }

private:
    // Appends a row and returns a reference to it, so that the caller can fill in the fields of
    // its kind. The reference is good only until the next row is added, because a growing list may
    // move its rows.
    OptionBinding& Add(const char* control, BindKind kind, OptMember m)
    {
        OptionBinding b;
        b.page = m_page;
        b.control = QString::fromUtf8(control);
        b.kind = kind;
        b.member = m;
        rows.append(std::move(b));
        return rows.last();
    }
    int m_page = 0;
};

// Lists the bindings page by page. Where a control name holds several names with commas between
// them, the row is one choice among these, its value is the position in that order and count
// equals the number of names; FindBinding knows such a row only by the whole text. A new row needs
// a kind that fits the type of its member, as ShowValue and ApplyValue choose the type by the
// kind.
QList<OptionBinding> BuildMap()
{
    MapBuilder b;
    using IO = IndexOverflow;

    // 0 Allgemein: entry 0 (the splash window) is a value of the settings file itself.
    b.Page(0)
        .Entry("AllgemeineOptionen4", 1, &O::UseLookupLists)
        .Entry("AllgemeineOptionen4", 2, &O::OpenLastUsed)
        .Entry("AllgemeineOptionen4", 3, &O::BigIcons)
        .Entry("AllgemeineOptionen4", 4, &O::IconText)
        .Entry("AllgemeineOptionen4", 5, &O::RufnameOnly)
        .Entry("AllgemeineOptionen4", 6, &O::NoSurname3)
        .Entry("AllgemeineOptionen4", 7, &O::NavigatorBild, true)
        .Entry("AllgemeineOptionen4", 8, &O::NurRufnamenImNavigator)
        .Entry("AllgemeineOptionen4", 9, &O::ShowGedcomReport)
        .Entry("AllgemeineOptionen4", 10, &O::NewPersonInfo)
        .Entry("AllgemeineOptionen4", 11, &O::EndOfSortInfo)
        .Entry("AllgemeineOptionen4", 12, &O::RemovableDrivePicCopy)
        .Entry("AllgemeineOptionen4", 13, &O::InsertPersonInfo)
        .Entry("AllgemeineOptionen4", 14, &O::HTMLPrivacyPolicyMessage)
        .Entry("AllgemeineOptionen4", 15, &O::ShowCsvWarning)
        .Entry("AllgemeineOptionen4", 16, &O::ChangePlaceQuestion)
        .Entry("AllgemeineOptionen4", 17, &O::AutoRepairDates)
        .Entry("AllgemeineOptionen4", 18, &O::RufnameInVornamen)
        .Entry("AllgemeineOptionen4", 19, &O::AskCopyToMediaDir)
        .Entry("AllgemeineOptionen4", 20, &O::ShowUserdefinedEventMessage)
        .Entry("AllgemeineOptionen4", 21, &O::ShowClipboardText)
        .Entry("AllgemeineOptionen4", 22, &O::AskNewPersonChange)
        .Entry("AllgemeineOptionen4", 23, &O::ShowDuplicatePersonsInChart)
        .Entry("AllgemeineOptionen4", 24, &O::ExifAdjustOrientation)
        .Entry("AllgemeineOptionen4", 25, &O::OwnerDrawnTabs)
        .Entry("AllgemeineOptionen4", 26, &O::fcShowTooManyData);

    // 1 Verzeichnisse
    b.Page(1)
        .Text("WzkPath", &O::Familien)
        .Text("SBPath", &O::Suchbegriffe)
        .Text("TxtPath", &O::Ausgaben)
        .Text("PicPath", &O::Bilder)
        .Spin("SichKopie", &O::BackupNum, 0, 999)
        .Check("InfoText", &O::Info)
        .Check("cbUseWzkfileDir", &O::UseWzkfileDir)
        .Check("cbAutoSpeichern", &O::AutoSpeichern)
        .Spin("seAutoSpeichern", &O::AutoSpeichernMinuten, 1, 999);

    // 2 Suche
    b.Page(2)
        .Check("Suchbereich", &O::AllFields, true)
        .Check("VorGeburtsnamen", &O::SearchName)
        .Check("Beruf", &O::SearchOccu)
        .Check("Datumsfelder", &O::SearchDates)
        .Check("Ortsfelder", &O::SearchPlaces)
        .Check("Quellen", &O::SearchSources)
        .Check("Zustze", &O::SearchNotes)
        .Check("Eltern", &O::SearchParents)
        .Check("Geschwister", &O::SearchSiblings)
        .Check("Partner", &O::SearchSpouses)
        .Check("Kinder", &O::SearchChildren)
        .BoolIndex("alleSuchbegriffe,mindestenseinSuchbegriff", &O::MinOneTerm, 1)
        .Check("nurganzeWrter", &O::CompleteWords)
        .Check("GroKleinschreibung", &O::UpperLowerCase);

    // 4 Liste/Buch (Design)
    b.Page(4)
        .Margin("RLinks", &O::MarginLeft)
        .Margin("RRechts", &O::MarginRight)
        .Margin("ROben", &O::MarginTop)
        .Margin("RUnten", &O::MarginBottom)
        .Check("ShowMarginsCheckBox", &O::ShowMargins)
        .Check("cbPreviewLines", &O::PreviewLines)
        .Text("FontName", &O::PrintFontName)
        .Text("FontSize", &O::PrintFontSize);

    // 5 Liste/Buch (Daten)
    b.Page(5)
        .Check("ReplaceNewlines", &O::ReplaceNewlines)
        .Check("cbListNotes", &O::ListNotes)
        .Check("cbListSources", &O::ListSources)
        .Check("cbListShortenSources", &O::ListShortenSources)
        .Check("cbHeaderDate", &O::PbDate)
        .Check("cbHeaderAuthor", &O::PbAuthor)
        .Check("NoPrintPrivacyCheckBox", &O::NoPrintPrivacy)
        .Check("cbListNoteSourceAtEnd", &O::ListNoteSourceAtEnd)
        .Check("cbOccuPrefix", &O::OccuPrefix)
        .Check("cbFBItalic", &O::FBItalic)
        .BoolIndex("cbDataSort1", &O::PlaceBeforeDate, 1)
        .Index("cbDataSort2", &O::DPVSortIndex, 6)
        .Text("TextBeforePlaceEdit1", &O::TextBeforePlace1)
        .Text("TextBeforePlaceEdit2", &O::TextBeforePlace2);

    // 6 Tafel
    b.Page(6)
        .Check("TafelUeberschriftCB", &O::TafelUeberschrift)
        .BoolIndex("RBStandard,RBEigene", &O::TafelUeberschriftEigene, 1)
        .Text("TafelUeberschriftEdit", &O::TafelUeberschriftText)
        .Percent("GroesseUeberschriftSpinEdit", &O::GroesseUeberschrift, 1, 999)
        .Percent("AbstandZwischenRahmen", &O::PlatzZwischenRahmen, 25, 999)
        .Percent("TextVerkleinerAnteilSpinEdit", &O::TextVerkleinerAnteil, 0, 50)
        .Spin("LinienDicke", &O::LinienDicke, 1, 999)
        .Spin("MindestRandAbstand", &O::MindestRandAbstand, 0, 200)
        .BoolIndex("RBLineColorLikeHeader,RBOwnLineColor", &O::LineColorLikeHeader, 0)
        .Colour("BtnLineColor", &O::LineColor)
        .BoolIndex("RBChartLinesCompact,RBChartLinesUserDefined", &O::ChartLinesCompact, 0)
        .Spin("ChartLinesUserDefinedValueEdit", &O::ChartLinesUserDefinedValue, 0, 9)
        .Check("NoChildrenMarkerCB", &O::NoChildrenMarker)
        .Check("TafelContrastCB", &O::Contrast)
        .Check("FooterCB", &O::Footer)
        .Check("CBFooterDate", &O::FooterDate)
        .Check("CBFooterTime", &O::FooterTime)
        .Check("CBFooterPersons", &O::FooterPersons)
        .Check("CBFooterFile", &O::FooterFile)
        .Check("CBFooterProgram", &O::FooterProgram)
        .Check("CBFooterGenerations", &O::FooterGenerations)
        .Check("CBFooterAuthor", &O::FooterAuthor);

    // 7 Hintergrund
    b.Page(7)
        .Check("UseBackgroundColorCB", &O::UseBackgroundColor)
        .Colour("BgColor1", &O::BackgroundColor1)
        .Check("BackgroundColorGradientCB", &O::BackgroundColorGradient)
        .Colour("BgColor2", &O::BackgroundColor2)
        .Check("UseBackgroundPictureCB", &O::UseBackgroundPicture)
        .File("BackgroundPictureNameEdit", &O::BackgroundPictureName)
        .Check("BackgroundPictureProportionalCB", &O::BackgroundPictureProportional)
        .Check("BackgroundPictureCutOffCB", &O::BackgroundPictureCutOff)
        .BoolIndex("RBBehindChart,RBCompleteCanvas", &O::BackgroundPictureBehindChart, 0);

    // 8 Bilder
    b.Page(8)
        .Check("MitBildCGB", &O::RahmenMitBilder)
        .Index("TafelbilderCB", &O::Tafelbilder, 3, IO::Last)
        .Check("BilderInnerhalbRahmenCB", &O::BilderAusserhalbRahmen, true)
        .Check("BilderQuadratischCB", &O::BilderQuadratisch)
        .Check("BilderMitRandCB", &O::BilderMitRand)
        .Check("cbPicsOnlyInPicGens", &O::PicsOnlyInPicGens)
        .Check("UseDefaultPicsCGB", &O::UseDefaultPic)
        .File("ImageM", &O::MaleProfileFile)
        .File("ImageW", &O::FemaleProfileFile)
        .Check("DefPicBgTransparentCB", &O::DefPicBgTransparent);

    // 9 Ahnentafel
    b.Page(9)
        .Check("NichtAlleGenAT", &O::ATNichtAlleGen)
        .Spin("MaxAnzGenAT", &O::ATMaxAnzGen, 2, 99)
        .Check("GeschwisterAT", &O::ATGeschwister)
        .Check("GwNichtAlleGenAT", &O::ATGwNichtAlleGen)
        .Spin("GwMaxAnzGenAT", &O::ATGwMaxAnzGen, 1, 99)
        .Check("GwNachkommenAT", &O::ATGeschwisterKinder)
        .Check("GwPartnerAT", &O::ATGeschwisterPartner)
        .Check("PartnerAT", &O::ATPartner)
        .Check("ProbandPartnerVorfahrenAT", &O::ATProbandPartnerVorfahren)
        .Check("PartnerPartnerAT", &O::ATPartnerPartner)
        .Check("StiefelternAT", &O::ATStiefeltern)
        .Check("StiefgeschwisterAT", &O::ATStiefgeschwister)
        .Check("MehrVorfahrenAT", &O::ATMehrVorfahren)
        .Check("MehrNachkommenAT", &O::ATMehrNachkommen);

    // 10 Stammtafel
    b.Page(10)
        .Check("NichtAlleGenST", &O::STNichtAlleGen)
        .Spin("MaxAnzGenST", &O::STMaxAnzGen, 2, 99)
        .Check("ProbandenGeschwisterST", &O::STProbandenGeschwister)
        .Index("ZuDruckendeNF", &O::ZuDruckendeNF, 3, IO::Last)
        .Check("PartnerST", &O::STPartner)
        .Check("PartnerSTNFL", &O::STPartnerNFL)
        .Check("PartnerPartnerST", &O::STPartnerPartner)
        .Check("MehrVorfahrenST", &O::STMehrVorfahren)
        .Check("MehrNachkommenST", &O::STMehrNachkommen);

    // 12 Datenschutz; the hidden groups return their values unchanged.
    b.Page(12)
        .Digits("EditDSmaxAlter", &O::DSmaxAlter, true)
        .Digits("EditDSVJahretot", &O::DSVJahretot, true)
        .Check("DSLebendeCB", &O::DSLebende)
        .Index("RBDSLnurName,RBDSLBeruf,RBDSLohneDatum,RBDSLalleFelder", &O::DSLRB, 4)
        .CheckInt("DSLAnmerkungenCB", &O::DSLAnmerkungen)
        .CheckInt("DSLQuellenCB", &O::DSLQuellen)
        .CheckInt("DSLBilderCB", &O::DSLBilder)
        .Index("RBDSVnurName,RBDSVwieLebende", &O::DSVRB, 2);

    // 13 Dateiverknüpfung
    b.Page(13)
        .Index("RGWzkDatei", &O::WzkLink, 3, IO::Last)
        .Index("RGGedDatei", &O::GedLink, 3, IO::Last);

    // 14 Plausibilitätsprüfung
    b.Page(14)
        .Entry("PlausiOptionen", 0, &O::PlausiBeiEingabe)
        .Entry("PlausiOptionen", 1, &O::PlausiDoppeltePersonen)
        .Entry("PlausiOptionen", 2, &O::PlausiSuchtBilder)
        .Entry("PlausiOptionen", 3, &O::PlausiUnbekanntesGeschlecht)
        .Entry("PlausiOptionen", 4, &O::PlausiKeineVerweise)
        .Entry("PlausiOptionen", 5, &O::PlausiUnterstriche)
        .Entry("PlausiOptionen", 6, &O::PlausiZukunftsdatum)
        .Entry("PlausiOptionen", 7, &O::PlausiGedcomDatum)
        .Entry("PlausiOptionen", 8, &O::PlausiRufnameInVornamen)
        .Digits("EditPlausiMinAlterGeburt", &O::PlausiMinAlterGeburt)
        .Digits("EditPlausiMaxAlterGeburtM", &O::PlausiMaxAlterGeburtM)
        .Digits("EditPlausiMaxAlterGeburtW", &O::PlausiMaxAlterGeburtW)
        .Digits("EditPlausiMinAlterEhe", &O::PlausiMinAlterEhe)
        .Digits("EditPlausiMaxDiffPartner", &O::PlausiMaxDiffPartner)
        .Digits("EditPlausiMaxDiffGeschwister", &O::PlausiMaxDiffGeschwister)
        .Digits("EditPlausiMaxAlter", &O::PlausiMaxAlter);

    // 15 Textbausteine
    b.Page(15)
        .Text("TBSGeboren", &O::geboren)
        .Text("TBSGetauft", &O::getauft)
        .Text("TBSGeheiratet", &O::geheiratet)
        .Text("_TBSUnverheiratet", &O::unverheiratet)
        .Text("TBSGeschieden", &O::geschieden)
        .Text("TBSGestorben", &O::gestorben)
        .Text("TBSBegraben", &O::begraben)
        .Sign("_TbsBorn", &O::GenSignBorn, 0)
        .Sign("_TbsChristened", &O::GenSignChristened, 1)
        .Sign("_TbsMarried", &O::GenSignMarried, 2)
        .Sign("_TbsUnmarried", &O::GenSignUnmarried, 3)
        .Sign("_TbsDivorced", &O::GenSignDivorced, 4)
        .Sign("_TbsDied", &O::GenSignDied, 5)
        .Sign("_TbsBurried", &O::GenSignBurried, 6)
        .Sign("_TbsMale", &O::GenSignMale, 7)
        .Sign("_TbsFemale", &O::GenSignFemale, 8);

    // 16 Internet: the search mode comes before the automatic search.
    b.Page(16)
        .Index("IsNever,IsAsk,IsAlways", &O::InternetSearchVariant, 3, IO::First)
        .Check("IsNotLivingPersons", &O::InternetSearchNotLiving)
        .Check("IsSearchWhenOpen", &O::InternetSearchWhenOpen)
        .StrictInt("EditIsPersonCount", &O::InternetSearchPersons)
        .StrictInt("EditIsDayInterval", &O::InternetSearchDays)
        .Index("IsPersonButton", &O::InternetPersonButton, 3, IO::Last)
        .Text("IsMyHeritageEmail", &O::MyHeritageEmail)
        .Index("_IsMyHeritageRM,_IsMyHeritageSM,IsMyHeritageAll", &O::MyHeritageOption, 3, IO::Last)
        .Check("AutoUpdateOption", &O::AutoCheckUpdates)
        .Check("cbInternetMap", &O::InternetMap);

    // 17 Namensdarstellung
    b.Page(17)
        .Index("rbFNBIRTH,rbFNMARR,rbFNMARRBIRTH", &O::FamilyNameMode, 3, IO::None)
        .Text("_TBSGeburtsname", &O::Geburtsname)
        .Check("cbFNUppercase", &O::FNUppercase)
        .Index("NameKennzeichen", &O::NoAfterName2, 4, IO::Last)
        .Check("cbShortenRINs", &O::ShortenRINs)
        .Check("cbNumInOutputs", &O::NumInOutputs)
        .Check("cbNumInNavigator", &O::NumInNavigator);

    return b.rows;
}

// Applies the row's member pointer to the options. T has to be the type the row really holds, or
// std::get throws; the second overload does the same for options that are only read.
template <typename T> T& Field(TOptions& o, const OptMember& m) { return o.*std::get<T TOptions::*>(m); }
template <typename T> const T& Field(const TOptions& o, const OptMember& m) { return o.*std::get<T TOptions::*>(m); }

int IntOf(const QVariant& v) { return v.toInt(); }

// The whole text has to be a number, apart from blanks around it: " 12 " gives 12, while "12a", an
// empty text and a number too large for an int give nothing.
std::optional<int> StrictInteger(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

// The option's name as section/key, or an empty text when Option finds no definition for the row.
QString OptionBinding::OptionName() const
{
    const OptionDef* d = Option();
    return d ? d->section + u'/' + d->key : QString();
}

const QList<OptionBinding>& OptionMap()
{
    // The list must keep its rows in place once built, because FindBinding stores their addresses.
    static const QList<OptionBinding> map = BuildMap();
    return map;
}

// Returns null for a control without a row. The index is made on the first call, and a later row
// replaces an earlier one of the same name, so control names have to be unique in the map.
const OptionBinding* FindBinding(const QString& control)
{
    static const QHash<QString, const OptionBinding*> index = [] {
        QHash<QString, const OptionBinding*> h;
        for (const OptionBinding& b : OptionMap())
            h.insert(b.control, &b);
        return h;
    }();
    return index.value(control, nullptr);
}

// Gives a value in the form the control expects: 0 or 1 for boxes, a position for choices, a
// number for Spin, Percent and Colour, and a text for the others, Digits and StrictInt included.
// The options are not changed, even where the shown value differs from the stored one.
QVariant ShowValue(const OptionBinding& b, const TOptions& o)
{
    switch (b.kind) {
    case BindKind::Check:
    case BindKind::ListEntry:
        // Comparing with inverted flips the value for inverted rows only: AllFields true against
        // inverted true gives 0, an unchecked box. ApplyValue uses the same comparison, so storing
        // what is shown gives the old value back.
        return int(Field<bool>(o, b.member) != b.inverted);
    case BindKind::CheckInt:
        return int(Field<int>(o, b.member) != 0);
    case BindKind::Index: {
        const int v = Field<int>(o, b.member);
        // A stored number outside the choices still needs something to show. A Tafelbilder of 7
        // has three choices and IndexOverflow::Last, so it shows 2; a DSLRB of 4 has four choices
        // and no overflow rule, so it shows -1, nothing selected.
        if (v >= 0 && v < b.count)
            return v;
        switch (b.overflow) {
        case IndexOverflow::None: return -1;
        case IndexOverflow::First: return 0;
        case IndexOverflow::Last: return b.count - 1;
        case IndexOverflow::Entry: return b.overflowEntry;
        }
        return -1;
    }
    case BindKind::BoolIndex:
        // With two choices, 1 - entry is the other position: LineColorLikeHeader has entry 0, so
        // true gives 0 and false gives 1.
        return Field<bool>(o, b.member) ? b.entry : 1 - b.entry;
    case BindKind::Spin:
        // The limits work on the shown value only: a BackupNum of 1500 shows as 999, and the
        // option stays 1500 until ApplyValue stores what the control holds. ApplyValue itself
        // writes the number as it comes.
        return qBound(b.minimum, Field<int>(o, b.member), b.maximum);
    case BindKind::Percent:
        // The option is a fraction, the control whole percent. Rounding matters because 0.29 * 100
        // comes out slightly below 29 as a double and would be cut to 28.
        return qBound(b.minimum, int(std::lround(Field<double>(o, b.member) * 100)), b.maximum);
    case BindKind::Digits:
    case BindKind::StrictInt:
        return QString::number(Field<int>(o, b.member));
    case BindKind::Colour:
        return Field<int>(o, b.member);
    case BindKind::Text:
    case BindKind::Margin:
    case BindKind::File:
    case BindKind::Sign:
        return Field<QString>(o, b.member);
    }
    return {};
}

// Tells whether an entered value may be stored; only Margin and StrictInt rows can refuse one.
// Call it before ApplyValue, which does not repeat the margin test. A margin passes when its text
// is read as 0 or more.
bool AcceptsValue(const OptionBinding& b, const QVariant& value)
{
    switch (b.kind) {
    case BindKind::Margin: return StrToFloatLenient(value.toString(), -1) >= 0;
    case BindKind::StrictInt: return StrictInteger(value.toString()).has_value();
    default: return true;
    }
}

// The way back from ShowValue: writes the control's value into the one member the row names. It
// tells nobody about the change, so NotifyOptionsApplied has to be called separately, best once
// after all rows are stored.
void ApplyValue(const OptionBinding& b, const QVariant& value, TOptions& o)
{
    switch (b.kind) {
    case BindKind::Check:
    case BindKind::ListEntry:
        Field<bool>(o, b.member) = (IntOf(value) != 0) != b.inverted;
        break;
    case BindKind::CheckInt:
        // The box knows only on and off, so any other number in the option is lost here: a stored
        // 5 shows as 1 and comes back as 1.
        Field<int>(o, b.member) = IntOf(value) != 0 ? 1 : 0;
        break;
    case BindKind::Index:
        Field<int>(o, b.member) = qMax(0, IntOf(value));  // nothing selected stores 0
        break;
    case BindKind::BoolIndex:
        // A value of -1, nothing selected, equals neither position and stores false.
        Field<bool>(o, b.member) = IntOf(value) == b.entry;
        break;
    case BindKind::Spin:
    case BindKind::Colour:
        Field<int>(o, b.member) = IntOf(value);
        break;
    case BindKind::Percent:
        // The divisor is a double so that 50 gives 0.5; a division of whole numbers would give 0.
        Field<double>(o, b.member) = IntOf(value) / 100.0;
        break;
    case BindKind::Digits: {
        // leading digits, else 0; a leading minus (pasted) counts
        const QString t = value.toString().trimmed();
        // The minus is cut off before the digits are read and put back by the negation: "-5" gives
        // -5, which a row with notNegative then raises to 0.
        int n = t.startsWith(u'-') ? -GetLeadingNumber(t.mid(1)) : GetLeadingNumber(t);
        if (b.notNegative && n < 0)
            n = 0;
        Field<int>(o, b.member) = n;
        break;
    }
    case BindKind::StrictInt:
        // Text that is not a whole number leaves the option as it was, where a Digits row would
        // store 0.
        if (const auto n = StrictInteger(value.toString()))
            Field<int>(o, b.member) = *n;
        break;
    case BindKind::Text:
    case BindKind::Margin:
    case BindKind::File:
    case BindKind::Sign:
        Field<QString>(o, b.member) = value.toString();
        break;
    }
}

// The stored option as text, chosen by the member's type rather than the row's kind. Inversion,
// limits and overflow rules are left out, so it can differ from ShowValue: a NavigatorBild of true
// gives "1" though its list entry is unchecked. Doubles are written with at most six significant
// digits, the default of QString::number.
QString OptionValueText(const OptionBinding& b, const TOptions& o)
{
    return std::visit([&o](auto m) -> QString {
        using M = decltype(m);
        if constexpr (std::is_same_v<M, bool TOptions::*>)
            return (o.*m) ? QStringLiteral("1") : QStringLiteral("0");
        else if constexpr (std::is_same_v<M, int TOptions::*>)
            return QString::number(o.*m);
        else if constexpr (std::is_same_v<M, double TOptions::*>)
            return QString::number(o.*m);
        else if constexpr (std::is_same_v<M, QString TOptions::*>)
            return o.*m;
        else
            return QString();
    }, b.member);
}

namespace {

// The map is a local static so that it exists by the time the first handler is added, even if that
// happens while other static objects are still being constructed. Its keys are the ids, which
// keeps the handlers in the order they were added.
QMap<int, OptionsAppliedHandler>& Handlers()
{
    static QMap<int, OptionsAppliedHandler> handlers;
    return handlers;
}

}  // namespace

// Returns the id needed to remove the handler again. Ids count up from 1 and are not given out
// again after a removal, so an old id cannot remove a newer handler. Neither the counter nor the
// map is locked: add, remove and notify from the same thread.
int AddOptionsAppliedHandler(OptionsAppliedHandler handler)
{
    static int next = 0;
    Handlers().insert(++next, std::move(handler));
    return next;
}

// An id that is unknown or already removed does nothing.
void RemoveOptionsAppliedHandler(int id) { Handlers().remove(id); }

// Calls the handlers in the order of their ids, working on a copy of the map. A handler added
// during the round is first called in the next one, and a handler removed by another during the
// round is still called in this one, so the objects it uses have to live until the round ends.
void NotifyOptionsApplied(const TOptionsApplied& what)
{
    const auto handlers = Handlers();  // a handler may remove itself
    for (const auto& h : handlers)
        h(what);
}

}  // namespace wzk

namespace wzk {

namespace {
// A sign with a font of its own is stored as this prefix, the font name, a closing quote and the
// sign.
const QString kFontPrefix = QStringLiteral("\\F\"");
}

// Takes a stored sign apart into font and sign. Without the prefix, or when the closing quote is
// missing, the whole text counts as the sign and ownFont keeps its initial value.
TSignParts SplitSign(const QString& stored)
{
    TSignParts p;
    if (stored.startsWith(kFontPrefix)) {
        // The first quote after the prefix ends the font name; later quotes belong to the sign. In
        // \F"Arial"x the prefix takes 3 characters and the quote is at 8, so the font is the 5
        // characters from 3 on and the sign starts at 9.
        const qsizetype close = stored.indexOf(u'"', kFontPrefix.size());
        if (close >= 0) {
            p.ownFont = true;
            p.font = stored.mid(kFontPrefix.size(), close - kFontPrefix.size());
            p.sign = stored.mid(close + 1);
            return p;
        }
    }
    p.sign = stored;
    return p;
}

// The reverse of SplitSign. The font is dropped when ownFont is false, and it must not contain a
// double quote, because SplitSign would end the name there.
QString ComposeSign(const QString& sign, bool ownFont, const QString& font)
{
    return ownFont ? kFontPrefix + font + u'"' + sign : sign;
}

// Prepares the choices for one kind of sign from a comma-separated list. candidates keeps the
// stored form with any font prefix, shown has the bare sign at the same position, and selected is
// an index into both.
TSignRow FillSignRow(const QString& signList, const QString& current)
{
    TSignRow row;
    row.list = signList;
    // Splitting an empty text would give one empty entry, so an empty list is handled apart.
    row.candidates = signList.isEmpty() ? QStringList() : signList.split(u',');
    if (!current.isEmpty()) {
        // A current sign that the list lacks is added at the end, so that opening the row does not
        // lose it; letter case does not count in this test.
        const bool present = std::any_of(row.candidates.cbegin(), row.candidates.cend(), [&](const QString& c) {
            return c.compare(current, Qt::CaseInsensitive) == 0;
        });
        if (!present) {
            row.candidates << current;
            row.list = row.list.trimmed().isEmpty() ? current : row.list + u',' + current;
        }
    }
    int exact = -1;
    for (int i = 0; i < row.candidates.size(); ++i) {
        if (exact < 0 && row.candidates[i] == current)
            exact = i;
        row.shown << SplitSign(row.candidates[i]).sign;
    }
    // Without an exact match, for instance when current is empty, the first candidate is selected;
    // -1 is left for a row without candidates. Of several equal candidates the first one wins.
    row.selected = row.candidates.isEmpty() ? -1 : qMax(exact, 0);
    return row;
}

// Finds the entry of BuildInputDateFormat that has the same order of day, month and year, going by
// the first and last letter only. With "." as separator, d.M.yyyy becomes dMyyyy, which starts
// with d and ends with y: entry 0. Other orders leave the entry at its initial value.
TDateFormatChoice ChooseDateFormatEntry(const QString& format, QChar separator)
{
    TDateFormatChoice c;
    // This has to look at the format itself, since the separators are removed from letters below.
    c.separatorAtEnd = !format.isEmpty() && format.back() == separator;
    QString letters = format;
    letters.remove(separator);
    // A format that is empty or made of separators only has no first or last letter to look at.
    if (letters.isEmpty())
        return c;
    const QChar first = letters.front();
    const QChar last = letters.back();
    if (first == u'd' && last == u'y')
        c.entry = 0;
    else if (first == u'M' && last == u'y')
        c.entry = 1;
    else if (first == u'y' && last == u'd')
        c.entry = 2;
    else if (first == u'y' && last == u'M')
        c.entry = 3;
    return c;
}

}  // namespace wzk

#include "base/IniFile.h"
#include "dates/DateFormat.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"

#include <QDir>
#include <QFileInfo>

namespace wzk {

// Builds the format for a list entry: entry 0 with "." and a separator at the end gives
// "dd.MM.yyyy.". Any number outside 0 to 3 takes the short date format and puts s in place of its
// separator.
QString BuildInputDateFormat(int entry, QChar s, bool separatorAtEnd)
{
    QString f;
    switch (entry) {
    case 0: f = QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy"); break;
    case 1: f = QStringLiteral("MM") + s + QStringLiteral("dd") + s + QStringLiteral("yyyy"); break;
    case 2: f = QStringLiteral("yyyy") + s + QStringLiteral("MM") + s + QStringLiteral("dd"); break;
    case 3: f = QStringLiteral("yyyy") + s + QStringLiteral("dd") + s + QStringLiteral("MM"); break;
    default: f = ShortDateFormat(); f.replace(DateSeparator(), s); break;
    }
    if (separatorAtEnd)
        f += s;
    return f;
}

// Appends one design for each section of each ini file in the folder. designs is not cleared
// first, and the sort at the end covers the entries it already had.
void LoadProfilePictureDesigns(const QString& folder, int langId, QList<TProfileDesign>& designs)
{
    QStringList files;
    ListFiles(files, JoinPath(folder, QStringLiteral("*.ini")));
    // Sorting the files here and using a stable sort below gives designs of the same name a fixed
    // order, by file and then by section.
    files.sort(Qt::CaseInsensitive);
    // The lower ten bits of a Windows language id are the language: 0x0C07, German in Austria,
    // gives 0x0407, German with its default sublanguage.
    const int primary = (langId & 0x3FF) | 0x400;  // the default sublanguage
    for (const QString& name : files) {
        const QString path = JoinPath(folder, name);
        const IniFile ini(path, IniEncoding::Utf8OrAnsi);
        for (const QString& section : ini.ReadSections()) {
            // Each read passes the name found so far as the default, so the closest language wins.
            // For 0x0C07 the order is the section's own name, "name", "name.1031" and "name.3079";
            // the ids in the keys are decimal.
            QString display = ini.ReadString(section, QStringLiteral("name"), section);
            if (langId != primary)
                display = ini.ReadString(section, QStringLiteral("name.") + QString::number(primary), display);
            display = ini.ReadString(section, QStringLiteral("name.") + QString::number(langId), display);
            designs.append({display, path, section});
        }
    }
    std::stable_sort(designs.begin(), designs.end(), [](const TProfileDesign& a, const TProfileDesign& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Reads the pictures of one design from its section. File names in the ini file are taken relative
// to the folder the ini file is in, so a design can be moved together with its pictures.
TProfileDesignPictures ReadProfileDesign(const TProfileDesign& design)
{
    TProfileDesignPictures p;
    // The file may have disappeared since the list was loaded; the result then keeps its initial
    // values.
    if (!QFileInfo::exists(design.file))
        return p;
    const IniFile ini(design.file, IniEncoding::Utf8OrAnsi);
    const QString folder = QFileInfo(design.file).absolutePath();
    const QString male = ini.ReadString(design.section, QStringLiteral("male"));
    const QString female = ini.ReadString(design.section, QStringLiteral("female"));
    // The folder is joined only to a name that is there, so a missing picture does not turn into a
    // path made of the folder alone.
    if (!male.isEmpty())
        p.male = JoinPath(folder, male);
    if (!female.isEmpty())
        p.female = JoinPath(folder, female);
    // The key is tested first because a missing key is not the same as 0: without it, transparent
    // keeps its initial value.
    if (ini.ValueExists(design.section, QStringLiteral("transparent")))
        p.transparent = ini.ReadInteger(design.section, QStringLiteral("transparent"), 0) != 0;
    return p;
}

}  // namespace wzk
