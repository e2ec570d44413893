// The option catalogue as the settings file holds it: every section and key
// spelling, default and storage form, and which saver writes it; then every
// option through a save and a load.

#include "SettingsFixture.h"

#include "dates/DateFormat.h"
#include "services/Language.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <QFontDatabase>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

// How a value looks in the file, as the defaults below show: Bool is 1 or 0, HexColour is 0x with
// six hex digits, Colour is a plain decimal such as 16777215, and Bounds is four numbers parted by
// blanks.
enum class F { Int, Bool, Text, Colour, HexColour, Hundredths, Margin, FontSize, Bounds };

// What the settings file must hold for one option. The table is written by hand and does not
// borrow from OptionTable, so a spelling or default changed there by mistake shows up as a
// difference. A new option needs a row here as well, or the tests below fail.
struct CatalogueRow {
    // Upper and lower case count: the rows use both Ahnenposter and AhnenPoster as section names.
    // Bringing them into line here would make the saver test fail, because it compares the names
    // exactly as the file has them.
    const char16_t* section;  // as written
    const char16_t* key;      // as written
    F form;
    // Text without a leading dollar sign is compared literally. A marker is turned into a value by
    // Expected at run time, since it depends on the machine, the language or the program folders.
    // The marker $absent is the exception: the saver test handles it before Expected is called,
    // and it means that the key must not be in the file.
    const char16_t* fileDefault;  // the default as written; "$..." is computed below
    // A key with several letters must be written by each of those savers, so "GP" is checked in
    // two rounds. An empty string means that none of the seven rounds may write the key; such a
    // row still counts when the names are compared with the option table.
    const char* savers;  // G general, S session, T toolbar, H web pages, P print, W at once, C chart dialog
};

// The catalogue.
const CatalogueRow kCatalogue[] = {
    {u"Textbausteine", u"geboren", F::Text, u"*", "GP"},
    {u"Textbausteine", u"getauft", F::Text, u"~", "GP"},
    {u"Textbausteine", u"geheiratet", F::Text, u"oo", "GP"},
    {u"Textbausteine", u"unverheiratet", F::Text, u"o-o", "GP"},
    {u"Textbausteine", u"geschieden", F::Text, u"o|o", "GP"},
    {u"Textbausteine", u"gestorben", F::Text, u"+", "GP"},
    {u"Textbausteine", u"begraben", F::Text, u"[]", "GP"},
    {u"Textbausteine", u"Geburtsname", F::Text, u"$lang:BirthNameTag", "GP"},
    {u"Textbausteine", u"GenSignBorn", F::Text, u"$sign:0", "GP"},
    {u"Textbausteine", u"GenSignChristened", F::Text, u"$sign:1", "GP"},
    {u"Textbausteine", u"GenSignMarried", F::Text, u"$sign:2", "GP"},
    {u"Textbausteine", u"GenSignUnmarried", F::Text, u"$sign:3", "GP"},
    {u"Textbausteine", u"GenSignDivorced", F::Text, u"$sign:4", "GP"},
    {u"Textbausteine", u"GenSignDied", F::Text, u"$sign:5", "GP"},
    {u"Textbausteine", u"GenSignBurried", F::Text, u"$sign:6", "GP"},
    {u"Textbausteine", u"GenSignMale", F::Text, u"$sign:7", "GP"},
    {u"Textbausteine", u"GenSignFemale", F::Text, u"$sign:8", "GP"},
    {u"Textbausteine", u"FamilyNameMode", F::Int, u"0", "GP"},
    {u"Textbausteine", u"FNUppercase", F::Bool, u"0", "GP"},
    {u"Textbausteine", u"NoAfterName2", F::Int, u"0", "GP"},
    {u"Textbausteine", u"ShortenRINs", F::Bool, u"0", "GP"},
    {u"Textbausteine", u"NumInOutputs", F::Bool, u"1", "GP"},
    {u"Textbausteine", u"NumInNavigator", F::Bool, u"1", "GP"},
    {u"InternetSearch", u"InternetSearchVariant", F::Int, u"0", "G"},
    {u"InternetSearch", u"InternetSearchPersons", F::Int, u"50", "G"},
    {u"InternetSearch", u"InternetSearchDays", F::Int, u"30", "G"},
    {u"InternetSearch", u"InternetPersonButton", F::Int, u"1", "G"},
    {u"InternetSearch", u"CloseDialogWarning", F::Bool, u"1", "GW"},
    {u"InternetSearch", u"MyHeritageEmail", F::Text, u"", "G"},
    {u"InternetSearch", u"MyHeritageOption", F::Int, u"2", "G"},
    {u"InternetSearch", u"InternetSearchWhenOpen", F::Bool, u"0", "G"},
    {u"InternetSearch", u"InternetSearchNotLiving", F::Bool, u"1", "G"},
    {u"Ränder", u"links", F::Margin, u"$margin", "GP"},
    {u"Ränder", u"rechts", F::Margin, u"$margin", "GP"},
    {u"Ränder", u"oben", F::Margin, u"$margin", "GP"},
    {u"Ränder", u"unten", F::Margin, u"$margin", "GP"},
    {u"Schrift", u"Name", F::Text, u"$font", "GP"},
    {u"Schrift", u"Größe", F::FontSize, u"10", "GP"},
    {u"Dateien", u"Familien", F::Text, u"$data", "G"},
    {u"Dateien", u"Suchbegriffe", F::Text, u"$data", "G"},
    {u"Dateien", u"Ausgaben", F::Text, u"$data", "G"},
    {u"Dateien", u"Bilder", F::Text, u"$pictures", "G"},
    {u"Dateien", u"BackupNum", F::Int, u"5", "G"},
    {u"Dateien", u"Kopie", F::Bool, u"1", "G"},
    {u"Dateien", u"Info", F::Bool, u"1", "GW"},
    {u"Dateien", u"UseWzkfileDir", F::Bool, u"0", "G"},
    {u"Dateien", u"AutoSpeichern", F::Bool, u"1", "G"},
    {u"Dateien", u"AutoSpeichernMinuten", F::Int, u"15", "G"},
    {u"Search", u"Name", F::Bool, u"1", "G"},
    {u"Search", u"Occu", F::Bool, u"1", "G"},
    {u"Search", u"Dates", F::Bool, u"1", "G"},
    {u"Search", u"places", F::Bool, u"1", "G"},
    {u"Search", u"Sources", F::Bool, u"1", "G"},
    {u"Search", u"Notes", F::Bool, u"1", "G"},
    {u"Search", u"Parents", F::Bool, u"1", "G"},
    {u"Search", u"Siblings", F::Bool, u"1", "G"},
    {u"Search", u"Spouses", F::Bool, u"1", "G"},
    {u"Search", u"Children", F::Bool, u"1", "G"},
    {u"Search", u"MinOneTerm", F::Bool, u"1", "G"},
    {u"Search", u"CompleteWords", F::Bool, u"0", "G"},
    {u"Search", u"UpperLowerCase", F::Bool, u"0", "G"},
    {u"Search", u"Phonetic", F::Bool, u"0", "G"},
    {u"Search", u"AllFields", F::Bool, u"0", "G"},
    {u"Search", u"CompleteField", F::Bool, u"0", "G"},
    {u"Search", u"CompletePhrase", F::Bool, u"1", "G"},
    {u"Search", u"KzOptions", F::Int, u"0", "G"},
    {u"Allgemein", u"ShowSplash", F::Bool, u"1", ""},  // ReadShowSplashSetting / WriteShowSplashSetting
    {u"Allgemein", u"ShowWelcomePage", F::Bool, u"1", "GS"},
    {u"Allgemein", u"OpenLastUsed", F::Bool, u"0", "G"},
    {u"Allgemein", u"LastFileName", F::Text, u"", "S"},
    {u"Allgemein", u"LangName", F::Text, u"$langname", "S"},
    {u"Allgemein", u"LangID", F::Int, u"$langid", "S"},
    {u"Allgemein", u"AutoCheckUpdates", F::Bool, u"1", "GS"},
    {u"Allgemein", u"LastUpdateCheck", F::Int, u"-1", "GS"},
    {u"Allgemein", u"LastKnownVersion", F::Text, u"", "GS"},
    {u"Allgemein", u"InternetMap", F::Bool, u"1", "GS"},
    {u"Allgemein", u"WzkLink", F::Int, u"1", "G"},
    {u"Allgemein", u"GedLink", F::Int, u"1", "G"},
    {u"Allgemein", u"OwnerDrawnTabs", F::Bool, u"1", "GS"},
    {u"Allgemein", u"ExifAdjustOrientation", F::Bool, u"1", "GS"},
    {u"Allgemein", u"BigIcons", F::Bool, u"1", "GT"},
    {u"Allgemein", u"IconText", F::Bool, u"1", "GT"},
    {u"Allgemein", u"TBButtonVisibility6", F::Text, u"110111100111111111111", "W"},
    {u"Allgemein", u"UseLookupLists", F::Bool, u"1", "G"},
    {u"Allgemein", u"RufnameOnly", F::Bool, u"0", "G"},
    {u"Allgemein", u"NoSurname3", F::Bool, u"0", "G"},
    {u"Allgemein", u"InputShortenPlaces", F::Bool, u"1", "G"},
    {u"Allgemein", u"InputMode", F::Int, u"2", "G"},
    {u"Allgemein", u"InputmodeQuestion", F::Bool, u"0", "G"},
    {u"Allgemein", u"AutoRepairDates", F::Bool, u"1", "G"},
    {u"Allgemein", u"RufnameInVornamen", F::Bool, u"1", "G"},
    {u"Allgemein", u"CVRelativesData", F::Bool, u"1", "GS"},
    {u"Allgemein", u"AskNewPersonChange", F::Bool, u"1", "GSW"},
    {u"Allgemein", u"NewPersonChange", F::Bool, u"0", "GS"},
    {u"Allgemein", u"InputFormWidth", F::Int, u"960", "S"},
    {u"Allgemein", u"InputFormHeight", F::Int, u"680", "S"},
    {u"Allgemein", u"InputFormSplitterPos", F::Int, u"220", "S"},
    {u"Allgemein", u"InputFormLeft", F::Int, u"-1", "S"},
    {u"Allgemein", u"InputFormTop", F::Int, u"-1", "S"},
    {u"Allgemein", u"InputSortColumn", F::Int, u"1", "S"},
    {u"Allgemein", u"InputSortDirection", F::Bool, u"1", "S"},
    {u"Allgemein", u"CopyPersonOption", F::Int, u"1", "S"},
    {u"Allgemein", u"NavigatorGenerations", F::Int, u"6", "GS"},
    {u"Allgemein", u"NavigatorColor", F::HexColour, u"0xdaf5fe", "GS"},
    {u"Allgemein", u"NavigatorLineColor", F::HexColour, u"0x5f5a5e", "GS"},
    {u"Allgemein", u"NavigatorMaleColor", F::HexColour, u"0xceb49b", "GS"},
    {u"Allgemein", u"NavigatorFemaleColor", F::HexColour, u"0xa5b8f8", "GS"},
    {u"Allgemein", u"NavigatorUnknownColor", F::HexColour, u"0xc9c9c9", "GS"},
    {u"Allgemein", u"NavigatorTextKurz", F::Bool, u"1", "S"},
    {u"Allgemein", u"NavigatorBild", F::Bool, u"1", "S"},
    {u"Allgemein", u"VornamenZuerstImNavigator", F::Bool, u"0", "S"},
    {u"Allgemein", u"NurRufnamenImNavigator", F::Bool, u"0", "S"},
    {u"Allgemein", u"NaviYearOnly", F::Bool, u"1", "S"},
    {u"Allgemein", u"NaviShowMiniPics", F::Bool, u"1", "S"},
    {u"Allgemein", u"ShowCsvWarning", F::Bool, u"1", "GW"},
    {u"Allgemein", u"ChangePlaceQuestion", F::Bool, u"1", "GW"},
    {u"Allgemein", u"ShowDuplicatePersonsInChart", F::Bool, u"1", "GS"},
    {u"Allgemein", u"fcShowTooManyData", F::Bool, u"1", "GS"},
    {u"Allgemein", u"ShowGedcomReport", F::Bool, u"1", "SW"},
    {u"Allgemein", u"NewPersonInfo", F::Bool, u"1", "SW"},
    {u"Allgemein", u"InsertPersonInfo", F::Bool, u"1", "S"},
    {u"Allgemein", u"EndOfSortInfo", F::Bool, u"1", "SW"},
    {u"Allgemein", u"RemovableDrivePicCopy", F::Bool, u"1", "SW"},
    {u"Allgemein", u"AskCopyToMediaDir", F::Bool, u"1", "SW"},
    {u"Allgemein", u"CopyToMediaDir", F::Bool, u"1", "S"},
    {u"Allgemein", u"HTMLPrivacyPolicyMessage", F::Bool, u"1", "SW"},
    {u"Allgemein", u"ShowUserdefinedEventMessage", F::Bool, u"1", "SW"},
    {u"Allgemein", u"ShowClipboardText", F::Bool, u"1", "SW"},
    {u"Allgemein", u"GedcomAskHandleUnknown", F::Bool, u"1", "G"},
    {u"Allgemein", u"SuchlisteVorab", F::Bool, u"1", "GS"},
    {u"Allgemein", u"GeschlosseneSuchgruppe", F::Bool, u"0", "GS"},
    {u"Allgemein", u"InselnGeschlosseneSuchgruppe", F::Bool, u"0", "GS"},
    {u"Allgemein", u"GoToWithDirectInput", F::Int, u"0", "W"},
    {u"Allgemein", u"MergeToOneEvent", F::Bool, u"1", "GS"},
    {u"Allgemein", u"MaxHistorie", F::Int, u"1", "S"},
    {u"Allgemein", u"PLauchVerweise", F::Bool, u"1", "S"},
    {u"Allgemein", u"PlausiBeiEingabe", F::Bool, u"1", "SW"},
    {u"Allgemein", u"PlausiDoppeltePersonen", F::Bool, u"1", "S"},
    {u"Allgemein", u"PlausiSuchtBilder", F::Bool, u"0", "S"},
    {u"Allgemein", u"PlausiUnbekanntesGeschlecht", F::Bool, u"0", "S"},
    {u"Allgemein", u"PlausiKeineVerweise", F::Bool, u"0", "S"},
    {u"Allgemein", u"PlausiUnterstriche", F::Bool, u"1", "S"},
    {u"Allgemein", u"PlausiZukunftsdatum", F::Bool, u"1", "S"},
    {u"Allgemein", u"PlausiGedcomDatum", F::Bool, u"0", "S"},
    {u"Allgemein", u"PlausiRufnameInVornamen", F::Bool, u"0", "S"},
    {u"Allgemein", u"PlausiMinAlterGeburt", F::Int, u"10", "S"},
    {u"Allgemein", u"PlausiMaxAlterGeburtM", F::Int, u"85", "S"},
    {u"Allgemein", u"PlausiMaxAlterGeburtW", F::Int, u"55", "S"},
    {u"Allgemein", u"PlausiMinAlterEhe", F::Int, u"15", "S"},
    {u"Allgemein", u"PlausiMaxDiffPartner", F::Int, u"90", "S"},
    {u"Allgemein", u"PlausiMaxDiffGeschwister", F::Int, u"40", "S"},
    {u"Allgemein", u"PlausiMaxAlter", F::Int, u"120", "S"},
    {u"Allgemein", u"HTMLColor", F::HexColour, u"0xffffff", "H"},
    {u"Allgemein", u"HTMLColor1", F::HexColour, u"0x000000", "H"},
    {u"Allgemein", u"HTMLColor2", F::HexColour, u"0xee0000", "H"},
    {u"Allgemein", u"HTMLColor3", F::HexColour, u"0xee0000", "H"},
    {u"Allgemein", u"HTMLColor4", F::HexColour, u"0x8b1a55", "H"},
    {u"Allgemein", u"HTMLColor5", F::HexColour, u"0x0000cc", "H"},
    {u"Allgemein", u"HTMLFont", F::Int, u"0", "H"},
    {u"Allgemein", u"HTMLPics", F::Bool, u"1", "H"},
    {u"Allgemein", u"HTMLRightClickProtection", F::Bool, u"0", "H"},
    {u"Allgemein", u"HTMLOnlyFirstPic", F::Bool, u"0", "H"},
    {u"Allgemein", u"HTMLDatenschutz", F::Bool, u"1", "H"},
    {u"Allgemein", u"HTMLWithAuthorsAdress", F::Bool, u"1", "H"},
    {u"Allgemein", u"HTMLNotes", F::Bool, u"1", "H"},
    {u"Allgemein", u"HTMLSources", F::Bool, u"1", "H"},
    {u"Common", u"NV", F::Text, u"$absent", "G"},  // both removed while NV is empty
    {u"Common", u"NL", F::Text, u"$absent", "G"},
    {u"Datenschutz", u"DSLebende", F::Bool, u"0", "G"},  // default on, but off after every load
    {u"Datenschutz", u"DSLRB", F::Int, u"0", "G"},
    {u"Datenschutz", u"DSLAnmerkungen", F::Int, u"0", "G"},
    {u"Datenschutz", u"DSLQuellen", F::Int, u"0", "G"},
    {u"Datenschutz", u"DSLBilder", F::Int, u"0", "G"},
    {u"Datenschutz", u"DSmaxAlter", F::Int, u"120", "G"},
    {u"Datenschutz", u"DSVRB", F::Int, u"0", "G"},
    {u"Datenschutz", u"DSVJahretot", F::Int, u"30", "G"},
    {u"Gedbas", u"GedbasApiKey", F::Text, u"", ""},  // kept in the keyring, never in the file
    {u"Gedbas", u"GedbasDS", F::Bool, u"0", "G"},
    {u"SearchFiles", u"SearchWzk", F::Bool, u"1", "G"},
    {u"SearchFiles", u"SearchGed", F::Bool, u"1", "G"},
    {u"SearchFiles", u"SearchBak", F::Bool, u"1", "G"},
    {u"Position", u"Status", F::Int, u"3", "S"},
    {u"Position", u"Pos", F::Bounds, u"$pos", "S"},
    {u"GedcomDate", u"GedcomDateSeparator", F::Text, u"$datesep", "W"},
    {u"GedcomDate", u"GedcomShortDateFormat", F::Text, u"$dateformat", "W"},
    {u"FavTags", u"IndiFavTags", F::Text, u"NAME,BIRT,CHR,RELI,OCCU,DEAT,BURI", ""},  // the tag catalogue writes these
    {u"FavTags", u"FamFavTags", F::Text, u"MARR", ""},
    {u"Datenangleicher", u"Geburtsnamen", F::Int, u"1", "W"},
    {u"Sort", u"SortAllChildren", F::Bool, u"1", "P"},
    {u"Sort", u"SortAllPartners", F::Bool, u"1", "P"},
    {u"Sort", u"SortAllEvents", F::Bool, u"0", "P"},
    {u"Druck", u"Liste", F::Int, u"0", "P"},
    {u"Druck", u"Linie", F::Int, u"0", "P"},
    {u"Druck", u"ALSortierung", F::Int, u"0", "P"},
    {u"Druck", u"GenArt", F::Int, u"0", "P"},
    {u"Druck", u"GenMax", F::Int, u"2", "P"},
    {u"Druck", u"GenLetzt", F::Int, u"2", "P"},
    {u"Druck", u"Geschwister", F::Int, u"0", "P"},
    {u"Druck", u"Partner", F::Int, u"0", "P"},
    {u"Druck", u"FLSortierung", F::Int, u"0", "P"},
    {u"Druck", u"ListNotes", F::Bool, u"1", "P"},
    {u"Druck", u"ListSources", F::Bool, u"1", "P"},
    {u"Druck", u"ListShortenSources", F::Bool, u"1", "P"},
    {u"Druck", u"ListCreator", F::Bool, u"1", "P"},
    {u"Druck", u"GLnurLebende", F::Bool, u"1", "P"},
    {u"Druck", u"GLmaxAlter", F::Int, u"120", "P"},
    {u"Druck", u"GLKurznamen", F::Bool, u"1", "P"},
    {u"Druck", u"ALStartNoMode", F::Int, u"0", "P"},
    {u"Druck", u"ALStartNo", F::Int, u"1", "P"},
    {u"Druck", u"OLNurOrte", F::Bool, u"0", "P"},
    {u"Druck", u"OLFamName", F::Bool, u"1", "P"},
    {u"Druck", u"OLPersonen", F::Bool, u"0", "P"},
    {u"Druck", u"OLOrtsDetails", F::Bool, u"1", "P"},
    {u"Druck", u"OLOption", F::Int, u"1", "P"},
    {u"Druck", u"NLYears", F::Bool, u"1", "P"},
    {u"Druck", u"NLPlaces", F::Bool, u"1", "P"},
    {u"Druck", u"PbPrintPics", F::Bool, u"1", "P"},
    {u"Druck", u"PbDate", F::Bool, u"0", "P"},
    {u"Druck", u"PbAuthor", F::Bool, u"0", "P"},
    {u"Druck", u"FbProfilePics", F::Bool, u"1", "P"},
    {u"Druck", u"ReplaceNewlines", F::Bool, u"0", "P"},
    {u"Druck", u"NoPrintPrivacy", F::Bool, u"0", "P"},
    {u"Druck", u"PlaceBeforeDate", F::Bool, u"0", "P"},
    {u"Druck", u"DPVSortIndex", F::Int, u"0", "P"},
    {u"Druck", u"TextBeforePlace1", F::Text, u"", "P"},
    {u"Druck", u"TextBeforePlace2", F::Text, u"$lang:In", "P"},
    {u"Druck", u"ListNoteSourceAtEnd", F::Bool, u"1", "P"},
    {u"Druck", u"OccuPrefix", F::Bool, u"0", "P"},
    {u"Druck", u"FBItalic", F::Bool, u"1", "P"},
    {u"Druck", u"ShowMargins", F::Bool, u"0", "P"},
    {u"Druck", u"PreviewLines", F::Bool, u"1", "P"},
    {u"Druck", u"GlGeburtstage", F::Bool, u"1", "P"},
    {u"Druck", u"GlHochzeitstage", F::Bool, u"0", "P"},
    {u"Druck", u"GlTodestage", F::Bool, u"0", "P"},
    {u"Druck", u"FamilyFactsDetails", F::Int, u"0", "P"},
    {u"Druck", u"FamilyFactsGraphic", F::Bool, u"0", "P"},
    {u"Druck", u"SLGeschwisterauch", F::Bool, u"0", "P"},
    {u"Druck", u"MSGeschwisterauch", F::Bool, u"0", "P"},
    {u"Druck", u"VAPersonenSumme", F::Bool, u"0", "P"},
    {u"Druck", u"VAFarben", F::Bool, u"0", "P"},
    {u"Druck", u"VADoppelte", F::Int, u"1", "P"},
    {u"Druck", u"VAGenerationen", F::Bool, u"0", "P"},
    {u"Druck", u"VAMaxAnzGen", F::Int, u"12", "P"},
    {u"Druck", u"SNFarben", F::Bool, u"1", "P"},
    {u"Druck", u"SNPersonendaten", F::Bool, u"1", "P"},
    {u"Druck", u"ListPageCount", F::Bool, u"1", "P"},
    {u"Druck", u"ListStartPage", F::Int, u"1", "P"},
    {u"Druck", u"TLStatus", F::Int, u"7", "P"},
    {u"Druck", u"TLSort", F::Int, u"0", "P"},
    {u"Druck", u"TPSort", F::Int, u"0", "P"},
    {u"Druck", u"TZSort", F::Int, u"0", "P"},
    {u"Druck", u"TUSort", F::Int, u"0", "P"},
    {u"Druck", u"RelSort", F::Int, u"0", "P"},
    {u"Druck", u"AdrSort", F::Int, u"0", "P"},
    {u"Druck", u"AdrLastAddresses", F::Bool, u"0", "P"},
    {u"Druck", u"AdrLivingPersons", F::Bool, u"0", "P"},
    {u"Druck", u"SrcSort", F::Int, u"1", "P"},
    {u"Druck", u"BookType", F::Int, u"0", "P"},
    {u"Druck", u"BookMonochrome", F::Bool, u"0", "P"},
    {u"Druck", u"BookPicDpi", F::Int, u"1", "P"},
    {u"Druck", u"BookFamilyTrees", F::Bool, u"1", "P"},
    {u"Druck", u"BookSourceIndex", F::Bool, u"1", "P"},
    {u"Druck", u"BookNameIndex", F::Int, u"2", "P"},
    {u"Druck", u"BookNameIndexTwoColumns", F::Bool, u"1", "P"},
    {u"Druck", u"FBMarriedIndex", F::Int, u"0", "P"},
    {u"Druck", u"FBMarriedIndexTwoColumns", F::Bool, u"1", "P"},
    {u"Druck", u"BookPlaceIndex2", F::Int, u"2", "P"},
    {u"Druck", u"BookOccuIndex2", F::Int, u"2", "P"},
    {u"Druck", u"BookAddEvenPages", F::Bool, u"0", "P"},
    {u"Druck", u"BookShortenPlaces", F::Bool, u"1", "P"},
    {u"Druck", u"BookTableOfContent", F::Bool, u"1", "P"},
    {u"Druck", u"BookCreator", F::Bool, u"1", "P"},
    {u"Druck", u"BookFileNote", F::Bool, u"0", "P"},
    {u"Druck", u"BookShowPics", F::Int, u"3", "P"},
    {u"Druck", u"BookProfilePicSquare", F::Bool, u"1", "P"},
    {u"Druck", u"BookProfileNotDoubled", F::Bool, u"0", "P"},
    {u"Druck", u"BookUserTitleText", F::Text, u"$lang:MyBook", "P"},
    {u"Druck", u"BookUserTitle", F::Bool, u"0", "P"},
    {u"Druck", u"BookPicture", F::Bool, u"0", "P"},
    {u"Druck", u"BookUserPicture", F::Bool, u"0", "P"},
    {u"Druck", u"BookUserPictureText", F::Text, u"", "P"},
    {u"Druck", u"VFBAllGens", F::Bool, u"1", "P"},
    {u"Druck", u"VFBMaxGens", F::Int, u"4", "P"},
    {u"Druck", u"VFBSiblings", F::Bool, u"0", "P"},
    {u"Druck", u"VFBProbandFamData", F::Bool, u"0", "P"},
    {u"Druck", u"VFBKekule", F::Bool, u"1", "P"},
    {u"Druck", u"VFBColorCoding", F::Bool, u"1", "P"},
    {u"Druck", u"VFBImplex", F::Bool, u"0", "P"},
    {u"Druck", u"VFBPagebreaks", F::Int, u"0", "P"},
    {u"Druck", u"NFBAllGens", F::Bool, u"1", "P"},
    {u"Druck", u"NFBMaxGens", F::Int, u"4", "P"},
    {u"Druck", u"NFBPartner", F::Bool, u"0", "P"},
    {u"Druck", u"NFBNumbers", F::Int, u"0", "P"},
    {u"Druck", u"NFBPagebreaks", F::Int, u"0", "P"},
    {u"Druck", u"FBSubheadings", F::Int, u"0", "P"},
    {u"Druck", u"FBTypicalOnly", F::Bool, u"1", "P"},
    {u"Druck", u"FBKidsGenderSign", F::Bool, u"1", "P"},
    {u"Druck", u"FBFullChildID", F::Bool, u"0", "P"},
    {u"Druck", u"FBShowMarrType", F::Bool, u"0", "P"},
    {u"Druck", u"FBReliOccuEvent", F::Bool, u"0", "P"},
    {u"Druck", u"FBDatenschutz", F::Bool, u"0", "P"},
    {u"Druck", u"FBFamilyOnNewPage", F::Bool, u"0", "P"},
    {u"Druck", u"FBPlace", F::Text, u"", "P"},
    {u"Druck", u"FBPlaceOption", F::Int, u"1", "P"},
    {u"Druck", u"FBName", F::Text, u"", "P"},
    {u"Druck", u"FBNameOption", F::Int, u"1", "P"},
    {u"Druck", u"FBSorting", F::Int, u"0", "P"},
    {u"Druck", u"Ausrichtung", F::Int, u"0", "W"},
    {u"Druck", u"ZuDruckendeNF", F::Int, u"2", "W"},
    {u"Druck", u"HistSort", F::Int, u"0", "S"},
    {u"Tafel", u"TafelUeberschrift", F::Bool, u"1", "P"},
    {u"Tafel", u"TafelUeberschriftEigene", F::Bool, u"0", "P"},
    {u"Tafel", u"TafelUeberschriftText", F::Text, u"$lang:ZoVivuva", "P"},
    {u"Tafel", u"GroesseUeberschrift", F::Hundredths, u"100", "P"},
    {u"Tafel", u"TextVerkleinerAnteil", F::Hundredths, u"10", "P"},
    {u"Tafel", u"PlatzZwischenRahmen", F::Hundredths, u"100", "P"},
    {u"Tafel", u"LinienDicke", F::Int, u"8", "P"},
    {u"Tafel", u"Contrast", F::Bool, u"0", "P"},
    {u"Tafel", u"TPLandscape", F::Bool, u"1", "P"},
    {u"Tafel", u"LineColor", F::HexColour, u"0x000000", "P"},
    {u"Tafel", u"LineColorLikeHeader", F::Bool, u"0", "P"},
    {u"Tafel", u"ChartLinesCompact", F::Bool, u"0", "P"},
    {u"Tafel", u"ChartLinesUserDefinedValue", F::Int, u"0", "P"},
    {u"Tafel", u"MindestRandAbstand", F::Int, u"20", "P"},
    {u"Tafel", u"UseBackgroundPicture", F::Bool, u"0", "P"},
    {u"Tafel", u"BackgroundPictureProportional", F::Bool, u"0", "P"},
    {u"Tafel", u"BackgroundPictureName", F::Text, u"$chartpic:AntiquePaper.jpg", "P"},
    {u"Tafel", u"BackgroundPictureBehindChart", F::Bool, u"0", "P"},
    {u"Tafel", u"BackgroundPictureCutOff", F::Bool, u"0", "P"},
    {u"Tafel", u"UseBackgroundColor", F::Bool, u"1", "P"},
    {u"Tafel", u"BackgroundColorGradient", F::Bool, u"1", "P"},
    {u"Tafel", u"BackgroundColor1", F::HexColour, u"0xffffff", "P"},
    {u"Tafel", u"BackgroundColor2", F::HexColour, u"0xafefff", "P"},
    {u"Tafel", u"RahmenMitBilder", F::Bool, u"1", "PC"},
    {u"Tafel", u"Tafelbilder", F::Int, u"0", "P"},
    {u"Tafel", u"BilderAusserhalbRahmen", F::Bool, u"1", "P"},
    {u"Tafel", u"BilderQuadratisch", F::Bool, u"1", "P"},
    {u"Tafel", u"BilderMitRand", F::Bool, u"1", "P"},
    {u"Tafel", u"NoChildrenMarker", F::Bool, u"1", "P"},
    {u"Tafel", u"Footer", F::Bool, u"0", "P"},
    {u"Tafel", u"FooterDate", F::Bool, u"1", "P"},
    {u"Tafel", u"FooterTime", F::Bool, u"0", "P"},
    {u"Tafel", u"FooterPersons", F::Bool, u"1", "P"},
    {u"Tafel", u"FooterGenerations", F::Bool, u"0", "P"},
    {u"Tafel", u"FooterAuthor", F::Bool, u"0", "P"},
    {u"Tafel", u"FooterFile", F::Bool, u"0", "P"},
    {u"Tafel", u"FooterProgram", F::Bool, u"0", "P"},
    {u"Tafel", u"UseDefaultPic", F::Bool, u"1", "P"},
    {u"Tafel", u"DefPicBgTransparent", F::Bool, u"1", "P"},
    {u"Tafel", u"PicsOnlyInPicGens", F::Bool, u"0", "P"},
    {u"Tafel", u"MaleProfileFile", F::Text, u"$profilepic:08-man-medaillon.emf", "P"},
    {u"Tafel", u"FemaleProfileFile", F::Text, u"$profilepic:08-woman-medaillon.emf", "P"},
    {u"Tafel", u"UnknownProfileFile", F::Text, u"", "P"},
    {u"Tafel", u"Rahmen", F::Text, u"Standard", "C"},
    {u"Tafel", u"SchriftTitel", F::Text, u"Segoe Script", "C"},
    {u"Tafel", u"HeaderColor", F::HexColour, u"0x000000", "C"},
    {u"Tafel", u"SchriftRahmen", F::Text, u"Times New Roman", "C"},
    {u"Tafel", u"FontColor", F::HexColour, u"0x000000", "C"},
    {u"Tafel", u"TafelDaten3", F::Text, u"011000101010", "C"},
    {u"Tafel", u"OrtstexteKuerzen", F::Bool, u"1", "C"},
    {u"Tafel", u"NurErsterVorname", F::Bool, u"1", "C"},
    {u"Tafel", u"NurJahreszahlen", F::Bool, u"0", "C"},
    {u"Tafel", u"AlternativKirchdatum", F::Bool, u"0", "C"},
    {u"Tafel", u"UnbekanntesDatum", F::Bool, u"1", "C"},
    {u"Tafel", u"TitelInklusive", F::Bool, u"1", "C"},
    {u"Tafel", u"GeburtsnameZuerst", F::Bool, u"0", "C"},
    {u"Ahnenposter", u"ATMaxAnzGen", F::Int, u"4", "P"},
    {u"Ahnenposter", u"ATNichtAlleGen", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATPartner", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATPartnerPartner", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATGeschwister", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATGeschwisterPartner", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATGeschwisterKinder", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATGwMaxAnzGen", F::Int, u"2", "P"},
    {u"Ahnenposter", u"ATGwNichtAlleGen", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATProbandPartnerVorfahren", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATStil4", F::Int, u"0", "P"},
    {u"Ahnenposter", u"ATStiefeltern", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATStiefgeschwister", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATMehrVorfahren", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATMehrNachkommen", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"ATAllePersonen", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"STMehrVorfahren", F::Bool, u"0", "P"},
    {u"Ahnenposter", u"STMehrNachkommen", F::Bool, u"0", "P"},
    {u"AhnenPoster", u"RahmenBreite", F::Int, u"40", "C"},
    {u"AhnenPoster", u"StartPos", F::Int, u"0", "C"},
    {u"Stammposter", u"STStil2", F::Int, u"1", "P"},
    {u"Stammposter", u"STMaxAnzGen", F::Int, u"4", "P"},
    {u"Stammposter", u"STNichtAlleGen", F::Bool, u"0", "P"},
    {u"Stammposter", u"STPartner", F::Bool, u"0", "P"},
    {u"Stammposter", u"STPartnerPartner", F::Bool, u"0", "P"},
    {u"Stammposter", u"STPartnerNFL", F::Bool, u"0", "P"},
    {u"Stammposter", u"STProbandenGeschwister", F::Bool, u"0", "P"},
    {u"Stammposter", u"ZuDruckendeNF", F::Int, u"2", "P"},
    {u"Stammposter", u"STAllePersonen", F::Bool, u"0", "P"},
    {u"Stammposter", u"StartPos", F::Int, u"0", "C"},
    {u"Ahnentafel", u"AnzGenSeite", F::Int, u"4", "C"},
    {u"Ahnentafel", u"MaxAnzGen", F::Int, u"4", "C"},
    {u"Ahnentafel", u"NichtAlleGen", F::Bool, u"0", "C"},
    {u"Ahnentafel", u"TafelArt", F::Int, u"1", "C"},
    {u"Sanduhr", u"StartPos", F::Int, u"0", "C"},
    {u"GemVorfahr", u"StartPos", F::Int, u"0", "C"},
    {u"GemVorfahr", u"AlleGeschwister", F::Bool, u"0", "C"},
    {u"GemVorfahr", u"AlleEltern", F::Bool, u"0", "C"},
    {u"Verwandtschaft", u"StartPos", F::Int, u"0", "C"},
    {u"Verwandtschaft", u"AlleEltern", F::Bool, u"0", "C"},
    {u"Verwandtschaft", u"VarianteVWT", F::Int, u"0", "C"},
    {u"VaterStamm", u"StartPos", F::Int, u"1", "C"},
    {u"VaterStamm", u"AlleGeschwister", F::Bool, u"0", "C"},
    {u"VaterStamm", u"AlleEltern", F::Bool, u"0", "C"},
    {u"MutterStamm", u"StartPos", F::Int, u"1", "C"},
    {u"MutterStamm", u"AlleGeschwister", F::Bool, u"0", "C"},
    {u"MutterStamm", u"AlleEltern", F::Bool, u"0", "C"},
    {u"AeltesterVorfahr", u"StartPos", F::Int, u"1", "C"},
    {u"AeltesterVorfahr", u"AlleGeschwister", F::Bool, u"0", "C"},
    {u"AeltesterVorfahr", u"AlleEltern", F::Bool, u"0", "C"},
    {u"FanChart", u"fcBrighter", F::Bool, u"0", "C"},
    {u"FanChart", u"fcHalf", F::Bool, u"0", "C"},
    {u"FanChart", u"fcPartner", F::Bool, u"0", "C"},
    {u"FanChart", u"fcChildren", F::Bool, u"0", "C"},
    {u"FanChart", u"fcSpacing", F::Bool, u"0", "C"},
    {u"FanChart", u"fcMiniSpacing", F::Bool, u"1", "C"},
    {u"FanChart", u"fcRounded", F::Bool, u"1", "C"},
    {u"FanChart", u"fcGen", F::Int, u"6", "C"},
    {u"FanChart", u"fcNoEmpty", F::Bool, u"0", "C"},
    {u"FanChart", u"fcMColor1", F::Colour, u"16777215", "C"},
    {u"FanChart", u"fcMColor2", F::Colour, u"0", "C"},
    {u"FanChart", u"fcFColor1", F::Colour, u"16777215", "C"},
    {u"FanChart", u"fcFColor2", F::Colour, u"0", "C"},
    {u"FanChart", u"fcColorCoding", F::Bool, u"0", "C"},
    {u"FanChart", u"fcRahmenBreite", F::Int, u"30", "C"},
    {u"FanChart", u"fcStartAngle", F::Int, u"-10", "C"},
    {u"FanChart", u"fcThickerEdge", F::Bool, u"0", "C"},
    {u"FanChart", u"fcStyle", F::Int, u"1", "C"},
};

// The first sign of each list of the shipped "Settings.ini".
const char* const kShippedSigns[9] = {"*", "~", "⚭", "⚯", "⚮", "†", "⚰", "♂", "♀"};

// Gives the text the file should hold for a row. Some markers read the options or the language
// service, so the call has to come after LoadEverything; before that, the picture folders and the
// language may not be set yet.
QString Expected(const CatalogueRow& row)
{
    const QString d = QString::fromUtf16(row.fileDefault);
    // Literal defaults leave here unchanged, for example 0xdaf5fe or an empty string. A real
    // default that began with a dollar sign would be taken for a marker.
    if (!d.startsWith(QLatin1Char('$')))
        return d;
    // Used twice: as the parent of the data folder and as the stand-by when the system names no
    // pictures folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (d == u"$margin")
        return QStringLiteral("2.54");
    // The family depends on the desktop the test runs on, so it is asked for and not spelled out
    // in the table.
    if (d == u"$font")
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Three rows share this marker: families, search words and outputs start in the same folder.
    if (d == u"$data")
        return QDir(documents).filePath(QStringLiteral("Wurzelkorb"));
    if (d == u"$pictures") {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return pictures.isEmpty() ? documents : pictures;
    }
    // a bare picture name counts only when the file is in its folder
    if (d.startsWith(u"$chartpic:") || d.startsWith(u"$profilepic:")) {
        // Takes what follows the first colon, so $chartpic:AntiquePaper.jpg gives
        // AntiquePaper.jpg. This works for both markers although their lengths differ, where a
        // fixed offset would not.
        const QString name = d.section(u':', 1);
        // The two kinds of picture lie in different folders, and both folders come from the live
        // options. They must be filled in before a row with one of these markers is evaluated.
        const QString folder = d.startsWith(u"$chartpic:") ? Options().ChartPictureFolder : Options().ProfilePictureFolder;
        const QString file = QDir(folder).filePath(name);
        // The file as named has priority. The SVG is considered after this check has failed, so a
        // folder holding both yields the metafile.
        if (QFileInfo::exists(file))
            return file;
        // a metafile's place is taken by the shipped SVG of its name
        const QString svg = QDir(folder).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".svg"));
        // The SVG stands in for an .emf name and for no other: without 08-man-medaillon.emf, an
        // existing 08-man-medaillon.svg is expected. A missing AntiquePaper.jpg gives an empty
        // string even if an SVG of that name exists, and so does a metafile with neither file
        // present.
        return name.endsWith(QLatin1String(".emf")) && QFileInfo::exists(svg) ? svg : QString();
    }
    // The number after the six characters of the marker is an index into kShippedSigns, so $sign:5
    // gives the sixth sign, the dagger. It is not range-checked and has to stay within 0 to 8; the
    // order of the signs must match that of the GenSign rows.
    if (d.startsWith(u"$sign:"))
        return QString::fromUtf8(kShippedSigns[d.mid(6).toInt()]);
    // This marker is six characters long too, so $lang:MyBook looks up MyBook. The result follows
    // the language in force at the time of the call, the same one the default was taken from.
    if (d.startsWith(u"$lang:"))
        return TranslateKeyDirect(d.mid(6));
    // Name and number of the language are asked for when the row is checked, so the test is not
    // tied to one language of the machine.
    if (d == u"$langname")  // the language service's
        return UiLangName();
    if (d == u"$langid")
        return QString::number(UiLangID());
    // The figures belong to a screen of 1920 by 1080: 1920 - 200 = 1720 and 1080 - 200 = 880, with
    // half of the 200 pixels, 100, left over at the left and at the top. Another screen size needs
    // other numbers here.
    if (d == u"$pos")  // 200 pixels smaller than the screen, centred
        return QStringLiteral("100 100 1720 880");
    // Separator and date format follow the system's regional settings, so fixed texts would tie
    // the test to one locale.
    if (d == u"$datesep")
        return QString(SystemDateSeparator());
    if (d == u"$dateformat")
        return SystemShortDateFormat();
    // Reached by a mistyped marker. ADD_FAILURE is used because the fatal assertions of the test
    // library return without a value and cannot stand in a function that returns a string. The
    // test goes on with an empty string as the expected text.
    ADD_FAILURE() << "unknown marker " << d.toStdString();
    return {};
}

// Section/key -> value of the file, with the spellings as written.
QMap<QString, QString> FileEntries(const IniFile& ini)
{
    // The map compares names with their case, so two spellings of a key stay two entries. If the
    // same spelling comes twice, the later value replaces the earlier one.
    QMap<QString, QString> entries;
    for (const QString& section : ini.ReadSections())
        for (const auto& [key, value] : ini.ReadSectionPairs(section))
            entries.insert(section + u'/' + key, value);
    return entries;
}

// Stores one option by itself, the way options with the letter W reach the file. The table holds
// the member pointer in a variant, and the visit recovers its type so that the matching
// WriteOptionNow can be called.
void WriteAtOnce(const OptionDef& d)
{
    std::visit([](auto m) {
        // Bool, int and text members are written. For other types, such as double or the window
        // bounds, the branch is dropped at compile time and the call does nothing. An option of
        // such a type marked for writing at once would leave no key, and the saver test would
        // report it as not written if its row has a W.
        if constexpr (std::is_same_v<decltype(m), bool TOptions::*> || std::is_same_v<decltype(m), int TOptions::*>
                      || std::is_same_v<decltype(m), QString TOptions::*>)
            WriteOptionNow(m);
    }, d.member);
}

using CatalogueTest = SettingsTest;

// A first start with no settings file: each saver writes exactly its keys,
// spelled as the catalogue spells them, with their defaults in their forms.
TEST_F(CatalogueTest, EachSaverWritesItsKeysWithTheirDefaults)
{
    // Fills the options with what a start without a settings file yields. The savers below write
    // these values, so nothing may change an option between here and the comparison.
    LoadEverything();
    // Pairs the letters of the catalogue with the functions that write the keys. W has no function
    // of its own; its null pointer sends the loop down the other branch, where the options are
    // written one by one.
    const struct {
        char letter;
        void (*save)();
    } savers[] = {{'G', SaveGeneralSettings}, {'S', SaveSessionSettings}, {'T', SaveToolbarSettings},
                  {'H', SaveHtmlSettings},    {'P', SavePrintSettings},   {'C', SaveChartSettings},
                  {'W', nullptr}};
    for (const auto& saver : savers) {
        SCOPED_TRACE(std::string(1, saver.letter));
        // Each round must start without a file. Otherwise keys of the previous saver would still
        // be there, hiding a key this saver forgot or showing up as surplus at the end of the
        // round.
        RemoveSettingsFile();
        if (saver.save) {
            saver.save();
        } else {
            // The savers field is a set of bits, so an option can be written at once and belong to
            // a saver as well. CloseDialogWarning is such a case: its letters are GW, and it is
            // checked in both rounds.
            for (const OptionDef& d : OptionTable())
                if (d.savers & SvAtOnce)
                    WriteAtOnce(d);
        }
        // A working copy that shrinks: each key found correct in name is taken out, and what is
        // left at the end was written without being in the catalogue.
        QMap<QString, QString> written = FileEntries(SettingsFile());
        for (const CatalogueRow& row : kCatalogue) {
            // Looks for the letter in the row's list. An empty list matches no round, so a key
            // such as ShowSplash is not expected anywhere; should a saver write it after all, it
            // stays in the map and fails the last check.
            if (!std::strchr(row.savers, saver.letter))
                continue;
            const QString name = QString::fromUtf16(row.section) + u'/' + QString::fromUtf16(row.key);
            SCOPED_TRACE(name.toStdString());
            // For NV and NL the expectation is turned round: the key must be missing. These rows
            // have to be dealt with before Expected, which knows no such marker and would report a
            // failure.
            if (QString::fromUtf16(row.fileDefault) == u"$absent") {
                EXPECT_FALSE(written.contains(name));
                continue;
            }
            // This has to be fatal. Taking a missing key out of the map gives an empty string,
            // which would pass as correct for rows with an empty default, such as LastFileName. It
            // ends the whole test, so later rows and savers are not looked at.
            ASSERT_TRUE(written.contains(name)) << "not written";
            // Taking the entry out compares it and ticks it off in one step. A row entered twice
            // for the same saver therefore fails the check above the second time.
            EXPECT_EQ(written.take(name), Expected(row));
        }
        // The other direction of the comparison: a saver may not write more than its rows. The
        // message lists the surplus names, so a new key without a row, or with a letter missing,
        // can be read off directly.
        EXPECT_TRUE(written.isEmpty()) << "written besides: " << QStringList(written.keys()).join(u' ').toStdString();
    }
}

// Every key of the catalogue has its row in the option table, and no more.
TEST_F(CatalogueTest, TableHoldsTheCatalogue)
{
    // Names are folded to lower case here, so Ahnenposter and AhnenPoster count as one section.
    // This test asks whether an option exists on both sides; its exact spelling is the concern of
    // the saver test.
    QSet<QString> catalogue;
    for (const CatalogueRow& row : kCatalogue)
        catalogue.insert((QString::fromUtf16(row.section) + u'/' + QString::fromUtf16(row.key)).toCaseFolded());
    QSet<QString> table;
    // Asks for the names used when writing, since these are what the catalogue lists. Being a set,
    // it swallows duplicates: two table rows with the same section and key look like one here.
    for (const OptionDef& d : OptionTable())
        table.insert((d.WriteSection() + u'/' + d.WriteKey()).toCaseFolded());
    // Equality of the sets catches both errors, an option without a catalogue row and a row
    // without an option. Rows with no saver, such as GedbasApiKey, take part as well.
    EXPECT_EQ(table, catalogue);
}

// Every option set to a value other than its default comes back after a save
// and a load.
TEST_F(CatalogueTest, EveryOptionSurvivesSaveAndLoad)
{
    // Declared first because the folder is deleted when this object goes. It has to last until the
    // options have been loaded again and compared.
    QTemporaryDir folders;
    // The values below are worked out from the defaults, so leftovers of an earlier test would
    // make them unpredictable, and a flipped Bool could end up at its default.
    ResetOptionsToDefaults();
    TOptions& o = Options();
    // A running number mixed into most values. Two options of the same type then differ as a rule,
    // and a value that comes back under the wrong key is noticed.
    int n = 0;
    for (const OptionDef& d : OptionTable()) {
        ++n;
        std::visit([&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, int TOptions::*>) {
                // Exclusive-or with a number other than 0 is sure to change the colour and, with n
                // this small, adds no bits above the lower 24: 0xffffff with n = 1 becomes
                // 0xefdfce. Colour adds a fixed amount, so 16777215 becomes 16843266. Other
                // integers rise by at least 4, as n starts at 1.
                o.*m = d.kind == OptKind::HexColour ? (o.*m ^ (0x102030 + n))
                     : d.kind == OptKind::Colour    ? o.*m + 0x010203
                                                    : o.*m + 3 + n;
            } else if constexpr (std::is_same_v<M, bool TOptions::*>) {
                // The opposite is the one value that proves anything for a Bool: an option that
                // was not saved or not loaded would come back with its default.
                o.*m = !(o.*m);
            } else if constexpr (std::is_same_v<M, double TOptions::*>) {
                // The added part has two decimals, 0.28 for n = 3, which suits options kept in
                // hundredths. The divisor must be a floating-point number; an integer division
                // would give 0 for n below 100.
                o.*m = o.*m + 0.25 + n / 100.0;
            } else if constexpr (std::is_same_v<M, QString TOptions::*>) {
                // The text is chosen to be hard on the file: an umlaut, the euro sign, an emoji
                // that takes two UTF-16 units, blanks, and an equals sign, which also parts key
                // and value in an ini line. Key and number make it unique, for example FBName with
                // =5 at its end.
                o.*m = QStringLiteral("%1 ä€😀 =%2").arg(d.key).arg(n);
            } else if constexpr (std::is_same_v<M, TWindowBounds TOptions::*>) {
                // Fixed numbers that differ from the default of 100 100 1720 880 in all four
                // places, so a mixed-up or lost part shows.
                o.*m = TWindowBounds{10, 20, 700, 500};
            }
        }, d.member);
    }
    // values the load rules keep apart from the rest
    o.NavigatorGenerations = 7;
    // The general rule for integers would have given a value of at least 7 here, from the default
    // of 3. The small value 1 still differs from that default.
    o.PositionStatus = 1;
    // The loop had raised the count and switched Kopie off, a pair the load would not leave alone.
    // At 0 the rule does not apply, and both options have to come back through their own keys.
    o.BackupNum = 0;  // a backup count above 0 forces the backup on
    o.Kopie = true;
    // The highest bit is set, so the number does not fit a positive int, and the cast makes it
    // -16777201. It checks that a HexColour value outside the usual six digits keeps its sign bit
    // through writing and reading.
    o.NavigatorUnknownColor = static_cast<int>(0xFF00000Fu);  // a system colour
    // Margins are texts that hold numbers, so the mixed text from the loop is no fit value. The
    // comparison is made on the text: 1.5 must not return as 1.50.
    o.MarginLeft = QStringLiteral("1.5");
    // Zero is a real margin and must not be mistaken for a missing entry and replaced by the
    // default of 2.54.
    o.MarginRight = QStringLiteral("0");
    o.MarginTop = QStringLiteral("3.25");
    // A whole number has to stay without decimals.
    o.MarginBottom = QStringLiteral("12");
    // Also a number kept as text; 13 differs from the default of 10.
    o.PrintFontSize = QStringLiteral("13");
    // The three working folders point into the temporary folder, away from the user's documents,
    // where their defaults lie.
    o.Familien = folders.filePath(QStringLiteral("families"));
    o.Suchbegriffe = folders.filePath(QStringLiteral("words"));
    o.Ausgaben = folders.filePath(QStringLiteral("out"));
    // The picture is given with its full path, and this test never creates the file. The path must
    // come back all the same; the search in the program's picture folder concerns bare names.
    o.BackgroundPictureName = folders.filePath(QStringLiteral("paper.jpg"));
    // Full paths ending in .emf have to return unchanged, without the switch to an SVG that a bare
    // shipped name may undergo.
    o.MaleProfileFile = folders.filePath(QStringLiteral("m.emf"));
    o.FemaleProfileFile = folders.filePath(QStringLiteral("f.emf"));
    o.UnknownProfileFile = folders.filePath(QStringLiteral("u.emf"));
    // Name and number are handed to the language service, because the session saver takes them
    // from there and not from the options set in the loop.
    SetUiLangName(QStringLiteral("Deutsch"));  // the language service's values
    SetUiLangID(1031);
    // This must be a copy. The reference o names the same object as Options(), which is
    // overwritten below; comparing against o would compare the loaded values with themselves.
    const TOptions set = o;

    SaveEverything();
    // Wipes the language values from memory after the save. If they stayed, the checks below could
    // pass on leftovers although nothing had been read from the file.
    SetUiLangName(QString());
    SetUiLangID(0);
    // The same for the options: a fresh object takes the place of the values set above, so what
    // differs from the defaults after the load must have come from storage.
    Options() = TOptions();
    LoadEverything();

    // The language was set outside the options, so the copy in set says nothing about it and the
    // loop below cannot vouch for it. Name and number are therefore checked here by themselves.
    EXPECT_EQ(ConfiguredLanguageName(), QStringLiteral("Deutsch"));
    EXPECT_EQ(ConfiguredLanguageId(), 1031);
    for (const OptionDef& d : OptionTable()) {
        // Names the option in a failure message; without it the failing line would be the same for
        // the whole table.
        SCOPED_TRACE((d.section + u'/' + d.key).toStdString());
        std::visit([&](auto m) {
            using M = decltype(m);
            // The variant may hold something other than a pointer to a data member. Such an entry
            // has no field in TOptions to compare and is passed over at compile time.
            if constexpr (std::is_member_object_pointer_v<M>) {
                // Options with this rule must not keep what was saved. They are compared with a
                // fresh TOptions, so the flipped value from the loop has to be gone after the
                // load. DSLebende is described that way in the catalogue.
                if (d.rule == OptRule::ClearAfterLoad)
                    EXPECT_EQ(Options().*m, TOptions().*m) << "cleared after every load";
                else
                    EXPECT_TRUE(Options().*m == set.*m);
            }
        }, d.member);
    }
}

// A default taken from the language files names a text both shipped files
// hold: the user never sees the bare key.
TEST_F(CatalogueTest, LanguageTextDefaultsAreTranslated)
{
    // Both languages are gone through whatever language the test runs in. The saver test sees just
    // the current one, so a text missing from the other file would slip past it.
    for (const char16_t* language : {u"English", u"German"}) {
        // The file is opened directly, so the outcome rests on its content and not on the language
        // service or the language chosen there.
        const IniFile texts(GetLanguageFilePath(QString::fromUtf16(language)), IniEncoding::Utf8OrAnsi);
        for (const CatalogueRow& row : kCatalogue) {
            const QString d = QString::fromUtf16(row.fileDefault);
            // Four rows carry this marker, with the keys BirthNameTag, In, MyBook and ZoVivuva,
            // which makes eight checks for the two languages.
            if (!d.startsWith(u"$lang:"))
                continue;
            // A missing key and an empty text both count as a failure, since either would leave
            // the user without a usable default. The check is not fatal, so one run reports all
            // gaps, and the message names language and key.
            EXPECT_FALSE(texts.ReadString(QStringLiteral("$CONSTANTS"), d.mid(6)).isEmpty())
                << QString::fromUtf16(language).toStdString() << ": " << d.toStdString();
        }
    }
}

}  // namespace
}  // namespace wzk::test

