#pragma once
// The option store: every user option of the program as a member of one
// program-wide object, named after its settings key.  One table (see
// OptionTable.h) binds each member to its section, key, storage form,
// default, saver and older key; the loader and the savers loop over it.
//
// Start-up:  ResetTextSettings(); LoadSettings();
// OK of a dialog: the saver of its group (SaveGeneralSettings, SavePrintSettings, ...).
// Shutdown:  SaveSessionSettings(); SaveGeneralSettings(); SavePrintSettings();
//            SaveToolbarSettings(); SaveHtmlSettings(); ResetTextSettings();
//
// What the main window does with loaded values itself: it starts the
// auto-save timer from AutoSpeichern/AutoSpeichernMinuten, applies
// Ausrichtung to the printer when one is installed, shows the update notice
// for NV, and puts its placement into PositionStatus/PositionPos before
// SaveSessionSettings runs.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace wzk {

// Normal position of the main window: left, top, right, bottom.
struct TWindowBounds {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TWindowBounds&) const = default;
};

// The interface language (Allgemein/LangName, LangID) is the language
// service's UiLangName()/UiLangID(); the store saves it from there.
// Colours are Windows colour values 0x00BBGGRR held in an int.
struct TOptions {
    // --- Textbausteine: short signs of lists and plain outputs
    QString geboren, getauft, geheiratet, unverheiratet, geschieden, gestorben, begraben;
    QString Geburtsname;  // read by the language activation with a language-file default
    // genealogical signs of books and sheets (a sign with its own font: \F"font"sign)
    QString GenSignBorn, GenSignChristened, GenSignMarried, GenSignUnmarried, GenSignDivorced,
        GenSignDied, GenSignBurried, GenSignMale, GenSignFemale;
    int FamilyNameMode = 0;
    bool FNUppercase = false;
    int NoAfterName2 = 0;
    bool ShortenRINs = false;
    bool NumInOutputs = false;
    bool NumInNavigator = false;

    // --- InternetSearch
    int InternetSearchVariant = 0;
    int InternetSearchPersons = 0;
    int InternetSearchDays = 0;
    int InternetPersonButton = 0;
    bool CloseDialogWarning = false;
    QString MyHeritageEmail;
    int MyHeritageOption = 0;
    bool InternetSearchWhenOpen = false;
    bool InternetSearchNotLiving = false;

    // --- Ränder (centimetres as text) and Schrift (list font)
    QString MarginLeft, MarginRight, MarginTop, MarginBottom;
    QString PrintFontName;
    QString PrintFontSize;  // points, as decimal text

    // --- Dateien
    QString Familien, Suchbegriffe, Ausgaben, Bilder;
    int BackupNum = 0;
    bool Kopie = false;
    bool Info = false;
    bool UseWzkfileDir = false;
    bool AutoSpeichern = false;
    int AutoSpeichernMinuten = 0;

    // --- Druck: list options
    int Liste = 0, Linie = 0, ALSortierung = 0, GenArt = 0, GenMax = 0, GenLetzt = 0;
    int Geschwister = 0, Partner = 0, FLSortierung = 0;
    bool ListNotes = false, ListSources = false, ListShortenSources = false, ListCreator = false;
    bool GLnurLebende = false;
    int GLmaxAlter = 0;
    bool GLKurznamen = false;
    int ALStartNoMode = 0, ALStartNo = 0;
    bool OLNurOrte = false, OLFamName = false, OLPersonen = false, OLOrtsDetails = false;
    int OLOption = 0;
    bool NLYears = false, NLPlaces = false;
    bool PbPrintPics = false, PbDate = false, PbAuthor = false, FbProfilePics = false;
    bool ReplaceNewlines = false, NoPrintPrivacy = false, PlaceBeforeDate = false;
    int DPVSortIndex = 0;
    QString TextBeforePlace1;
    QString TextBeforePlace2;  // read by the language activation with a language-file default
    bool ListNoteSourceAtEnd = false, OccuPrefix = false, FBItalic = false;
    bool ShowMargins = false, PreviewLines = false;
    bool GlGeburtstage = false, GlHochzeitstage = false, GlTodestage = false;
    int FamilyFactsDetails = 0;
    bool FamilyFactsGraphic = false;
    bool SLGeschwisterauch = false, MSGeschwisterauch = false;
    bool VAPersonenSumme = false, VAFarben = false;
    int VADoppelte = 0;
    bool VAGenerationen = false;
    int VAMaxAnzGen = 0;
    bool SNFarben = false, SNPersonendaten = false;
    bool ListPageCount = false;
    int ListStartPage = 0;
    int TLStatus = 0, TLSort = 0, TPSort = 0, TZSort = 0, TUSort = 0, RelSort = 0, AdrSort = 0;
    bool AdrLastAddresses = false, AdrLivingPersons = false;
    int SrcSort = 0;
    // --- Druck: book options
    int BookType = 0;
    bool BookMonochrome = false;
    int BookPicDpi = 0;
    bool BookFamilyTrees = false, BookSourceIndex = false;
    int BookNameIndex = 0;
    bool BookNameIndexTwoColumns = false;
    int FBMarriedIndex = 0;
    bool FBMarriedIndexTwoColumns = false;
    int BookPlaceIndex2 = 0, BookOccuIndex2 = 0;
    bool BookAddEvenPages = false, BookShortenPlaces = false, BookTableOfContent = false;
    bool BookCreator = false, BookFileNote = false;
    int BookShowPics = 0;
    bool BookProfilePicSquare = false, BookProfileNotDoubled = false;
    QString BookUserTitleText;
    bool BookUserTitle = false, BookPicture = false, BookUserPicture = false;
    QString BookUserPictureText;
    bool VFBAllGens = false;
    int VFBMaxGens = 0;
    bool VFBSiblings = false, VFBProbandFamData = false, VFBKekule = false, VFBColorCoding = false,
         VFBImplex = false;
    int VFBPagebreaks = 0;
    bool NFBAllGens = false;
    int NFBMaxGens = 0;
    bool NFBPartner = false;
    int NFBNumbers = 0, NFBPagebreaks = 0, FBSubheadings = 0;
    bool FBTypicalOnly = false, FBKidsGenderSign = false, FBFullChildID = false,
         FBShowMarrType = false, FBReliOccuEvent = false, FBDatenschutz = false,
         FBFamilyOnNewPage = false;
    QString FBPlace;
    int FBPlaceOption = 0;
    QString FBName;
    int FBNameOption = 0, FBSorting = 0;
    // --- Druck: keys written one at a time elsewhere
    int Ausrichtung = 0;         // printer orientation, 0 portrait, 1 landscape
    int DruckZuDruckendeNF = 0;  // descendant list; the list dialog reads and writes it directly
    int HistSort = 0;

    // --- Sort
    bool SortAllChildren = false, SortAllPartners = false, SortAllEvents = false;

    // --- Tafel
    bool TafelUeberschrift = false, TafelUeberschriftEigene = false;
    QString TafelUeberschriftText;
    double GroesseUeberschrift = 0, TextVerkleinerAnteil = 0, PlatzZwischenRahmen = 0;
    int LinienDicke = 0;
    bool Contrast = false, TPLandscape = false;
    int LineColor = 0;
    bool LineColorLikeHeader = false, ChartLinesCompact = false;
    int ChartLinesUserDefinedValue = 0, MindestRandAbstand = 0;
    bool UseBackgroundPicture = false, BackgroundPictureProportional = false;
    QString BackgroundPictureName;
    bool BackgroundPictureBehindChart = false, BackgroundPictureCutOff = false;
    bool UseBackgroundColor = false, BackgroundColorGradient = false;
    int BackgroundColor1 = 0, BackgroundColor2 = 0;
    bool RahmenMitBilder = false;
    int Tafelbilder = 0;
    bool BilderAusserhalbRahmen = false, BilderQuadratisch = false, BilderMitRand = false;
    bool NoChildrenMarker = false;
    bool Footer = false, FooterDate = false, FooterTime = false, FooterPersons = false,
         FooterGenerations = false, FooterAuthor = false, FooterFile = false, FooterProgram = false;
    bool UseDefaultPic = false, DefPicBgTransparent = false, PicsOnlyInPicGens = false;
    QString MaleProfileFile, FemaleProfileFile, UnknownProfileFile;
    // kept by the chart dialog
    QString Rahmen, SchriftTitel;
    int HeaderColor = 0;
    QString SchriftRahmen;
    int FontColor = 0;
    QString TafelDaten3;
    bool OrtstexteKuerzen = false, NurErsterVorname = false, NurJahreszahlen = false;
    bool AlternativKirchdatum = false, UnbekanntesDatum = false, TitelInklusive = false,
         GeburtsnameZuerst = false;

    // --- Ahnenposter
    int ATMaxAnzGen = 0;
    bool ATNichtAlleGen = false, ATPartner = false, ATPartnerPartner = false, ATGeschwister = false,
         ATGeschwisterPartner = false, ATGeschwisterKinder = false;
    int ATGwMaxAnzGen = 0;
    bool ATGwNichtAlleGen = false, ATProbandPartnerVorfahren = false;
    int ATStil4 = 0;
    bool ATStiefeltern = false, ATStiefgeschwister = false, ATMehrVorfahren = false,
         ATMehrNachkommen = false, ATAllePersonen = false;
    bool STMehrVorfahren = false, STMehrNachkommen = false;
    int RahmenBreite = 0;         // kept by the chart dialog
    int AhnenposterStartPos = 0;  // kept by the chart dialog

    // --- Stammposter
    int STStil2 = 0;
    int STMaxAnzGen = 0;
    bool STNichtAlleGen = false, STPartner = false, STPartnerPartner = false, STPartnerNFL = false,
         STProbandenGeschwister = false;
    int ZuDruckendeNF = 0;  // descendant poster: 0 male lines, 1 same family name, 2 all
    bool STAllePersonen = false;
    int StammposterStartPos = 0;  // kept by the chart dialog

    // --- sections only the chart dialog keeps
    int AnzGenSeite = 0, MaxAnzGen = 0;
    bool NichtAlleGen = false;
    int TafelArt = 0;
    int SanduhrStartPos = 0;
    int GemVorfahrStartPos = 0;
    bool GemVorfahrAlleGeschwister = false, GemVorfahrAlleEltern = false;
    int VerwandtschaftStartPos = 0;
    bool VerwandtschaftAlleEltern = false;
    int VarianteVWT = 0;
    int VaterStammStartPos = 0;
    bool VaterStammAlleGeschwister = false, VaterStammAlleEltern = false;
    int MutterStammStartPos = 0;
    bool MutterStammAlleGeschwister = false, MutterStammAlleEltern = false;
    int AeltesterVorfahrStartPos = 0;
    bool AeltesterVorfahrAlleGeschwister = false, AeltesterVorfahrAlleEltern = false;
    bool fcBrighter = false, fcHalf = false, fcPartner = false, fcChildren = false,
         fcSpacing = false, fcMiniSpacing = false, fcRounded = false;
    int fcGen = 0;
    bool fcNoEmpty = false;
    int fcMColor1 = 0, fcMColor2 = 0, fcFColor1 = 0, fcFColor2 = 0;
    bool fcColorCoding = false;
    int fcRahmenBreite = 0, fcStartAngle = 0;
    bool fcThickerEdge = false;
    int fcStyle = 0;

    // --- Search (the word search; older section Suchen)
    bool SearchName = false, SearchOccu = false, SearchDates = false, SearchPlaces = false,
         SearchSources = false, SearchNotes = false, SearchParents = false,
         SearchSiblings = false, SearchSpouses = false, SearchChildren = false;
    bool MinOneTerm = false, CompleteWords = false, UpperLowerCase = false, Phonetic = false,
         AllFields = false, CompleteField = false, CompletePhrase = false;
    int KzOptions = 0;

    // --- Allgemein: start and program-wide behaviour
    bool ShowWelcomePage = false, OpenLastUsed = false;
    QString LastFileName;
    bool AutoCheckUpdates = false;
    int LastUpdateCheck = 0;
    QString LastKnownVersion;
    bool InternetMap = false;
    int WzkLink = 0, GedLink = 0;
    bool OwnerDrawnTabs = false, ExifAdjustOrientation = false, BigIcons = false, IconText = false;
    QString TBButtonVisibility6;
    // --- Allgemein: person editor
    bool UseLookupLists = false, RufnameOnly = false, NoSurname3 = false, InputShortenPlaces = false;
    int InputMode = 0;
    bool InputmodeQuestion = false, AutoRepairDates = false, RufnameInVornamen = false;
    bool CVRelativesData = false, AskNewPersonChange = false, NewPersonChange = false;
    int InputFormWidth = 0, InputFormHeight = 0, InputFormSplitterPos = 0, InputFormLeft = 0,
        InputFormTop = 0, InputSortColumn = 0;
    bool InputSortDirection = false;
    int CopyPersonOption = 0;
    // --- Allgemein: family navigator
    int NavigatorGenerations = 0;
    // 0x00BBGGRR, the defaults of a first start
    int NavigatorColor = 0xDAF5FE, NavigatorLineColor = 0x5F5A5E, NavigatorMaleColor = 0xCEB49B,
        NavigatorFemaleColor = 0xA5B8F8, NavigatorUnknownColor = 0xC9C9C9;
    bool NavigatorTextKurz = false, NavigatorBild = false, VornamenZuerstImNavigator = false,
         NurRufnamenImNavigator = false, NaviYearOnly = false, NaviShowMiniPics = false;
    // --- Allgemein: questions and notices
    bool ShowCsvWarning = false, ChangePlaceQuestion = false, ShowDuplicatePersonsInChart = false,
         fcShowTooManyData = false, ShowGedcomReport = false, NewPersonInfo = false,
         InsertPersonInfo = false, EndOfSortInfo = false, RemovableDrivePicCopy = false,
         AskCopyToMediaDir = false, CopyToMediaDir = false, HTMLPrivacyPolicyMessage = false,
         ShowUserdefinedEventMessage = false, ShowClipboardText = false;
    // --- Allgemein: reading GEDCOM, searching and data tools
    bool GedcomAskHandleUnknown = false, SuchlisteVorab = false, GeschlosseneSuchgruppe = false,
         InselnGeschlosseneSuchgruppe = false;
    int GoToWithDirectInput = 0;
    bool MergeToOneEvent = false;
    int MaxHistorie = 0;
    bool PLauchVerweise = false;
    // --- Allgemein: plausibility check
    bool PlausiBeiEingabe = false, PlausiDoppeltePersonen = false, PlausiSuchtBilder = false,
         PlausiUnbekanntesGeschlecht = false, PlausiKeineVerweise = false,
         PlausiUnterstriche = false, PlausiZukunftsdatum = false, PlausiGedcomDatum = false,
         PlausiRufnameInVornamen = false;
    int PlausiMinAlterGeburt = 0, PlausiMaxAlterGeburtM = 0, PlausiMaxAlterGeburtW = 0,
        PlausiMinAlterEhe = 0, PlausiMaxDiffPartner = 0, PlausiMaxDiffGeschwister = 0,
        PlausiMaxAlter = 0;
    // --- Allgemein: web pages
    int HTMLColor = 0, HTMLColor1 = 0, HTMLColor2 = 0, HTMLColor3 = 0, HTMLColor4 = 0,
        HTMLColor5 = 0;
    int HTMLFont = 0;
    bool HTMLPics = false, HTMLRightClickProtection = false, HTMLOnlyFirstPic = false,
         HTMLDatenschutz = false, HTMLWithAuthorsAdress = false, HTMLNotes = false,
         HTMLSources = false;

    // --- Common (update notice)
    QString NV, NL;

    // --- Datenschutz
    bool DSLebende = false;
    int DSLRB = 0, DSLAnmerkungen = 0, DSLQuellen = 0, DSLBilder = 0, DSmaxAlter = 0, DSVRB = 0,
        DSVJahretot = 0;

    // --- Gedbas (the API key is kept in the keyring, see GedbasApiKey())
    bool GedbasDS = false;

    // --- SearchFiles
    bool SearchWzk = false, SearchGed = false, SearchBak = false;

    // --- Position of the main window
    int PositionStatus = 0;  // 1 normal, 3 maximised
    TWindowBounds PositionPos;

    // --- keys handled one value at a time by their owners
    QString GedcomDateSeparator, GedcomShortDateFormat;
    int Geburtsnamen = 0;  // Datenangleicher

    // --- from "Settings.ini" beside the program
    QStringList IgnoreExifDescriptions;   // picture descriptions not proposed as titles
    std::array<QString, 9> TextModules;   // sign lists born ... female, comma separated
    QStringList FactOrder;                // EventsOrder/Events

    // --- derived by the loader, not stored
    QString ChartPictureFolder;    // "TafelPics" of the family-files folder, else of the program
    QString ProfilePictureFolder;  // "ProfilePics" of the program folder
    int ATGwMaxGen = -1;           // ATGwMaxAnzGen while ATGwNichtAlleGen, else -1 (no limit)
};

// The program-wide options.
TOptions& Options();

// --- loading and saving (per-user settings file, UTF-16LE with byte-order mark)
void LoadSettings();
void SaveGeneralSettings();
void SaveSessionSettings();
void SaveToolbarSettings();
void SaveHtmlSettings();
void SavePrintSettings();
// The keys the chart dialog keeps: read when it is created, written on its OK.
void LoadChartSettings();
void SaveChartSettings();
// Empties the margin and list font texts and runs the resets other parts
// registered (submitter lines of the surname summary, the data's submitter).
void ResetTextSettings();
void RegisterTextSettingsReset(std::function<void()> reset);
// Every option to its built-in default, without touching any file (tests).
void ResetOptionsToDefaults();

// A chart background picture's side settings file; missing keys leave the flags.
void ReadBackgroundPictureSettings(const QString& sideFile, bool& proportional,
                                   bool& behindChart, bool& cutOff);

// --- single values: the option's own key, written or read at once.
// The member names the option, e.g. WriteOptionNow(&TOptions::ShowCsvWarning).
void WriteOptionNow(bool TOptions::*member);
void WriteOptionNow(int TOptions::*member);
void WriteOptionNow(QString TOptions::*member);
// Reads the option's key (with its older key and rules) into the member and
// returns it; textDefault overrides the built-in default (language texts).
bool ReadOptionNow(bool TOptions::*member);
int ReadOptionNow(int TOptions::*member);
QString ReadOptionNow(QString TOptions::*member, const QString* textDefault = nullptr);

// --- the GEDBAS access key: kept in the desktop's keyring, never in the
// settings file.  Without a keyring it lives for this session only; an empty
// result means the caller has to ask the user.
QString GedbasApiKey();
void SetGedbasApiKey(const QString& key);

}  // namespace wzk
