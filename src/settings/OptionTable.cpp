/*
 * Builds the table of stored options once and answers lookups in it. BuildTable runs a chain of
 * Builder calls, each row call appending an OptionDef with its section, key, kind, target member,
 * default and savers. OptionTable keeps the finished list in a static on first use, and the two
 * FindOption overloads return pointers into that list, one searching by member and one by section
 * and key without regard to case. The list must therefore stay unchanged once it is built. Within
 * the chain the order counts, because a section name holds for the rows after it until the next
 * one is set.
 */
#include "settings/OptionTable.h"

#include "services/Language.h"

#include <QHash>

namespace wzk {
namespace {

using O = TOptions;

// Saver flags in short form for the rows below. A row passes one flag or several joined with |, so
// G | P puts both into its savers mask; the flags have to be separate bits for that. The quint16
// type leaves room for at most 16 of them.
constexpr quint16 G = SvGeneral;
constexpr quint16 S = SvSession;
constexpr quint16 T = SvToolbar;
constexpr quint16 H = SvHtml;
constexpr quint16 P = SvPrint;
// This flag is independent of OptLoad::AtOnce, though many rows carry both. Ausrichtung has the
// flag without that load setting, and Geburtsname has the load setting without the flag, so
// neither can be derived from the other.
constexpr quint16 W = SvAtOnce;
// Rows that have this flag alone also set OptLoad::Chart. RahmenMitBilder has P | C and keeps the
// default load setting, so a new row that is to be loaded with the chart options has to ask for it
// explicitly.
constexpr quint16 C = SvChart;

// Fills the table row by row; modifiers act on the row just added.
class Builder {
public:
    // Holds the rows in call order, which is also the order of the finished table. Appending may
    // move the elements in memory, so no pointer or reference to a row may be kept while the table
    // is being built; the modifiers fetch rows.last() afresh each time.
    QList<OptionDef> rows;

    // Appends no row; it only sets the name that Add copies into the rows that follow. A section
    // may therefore be opened again later, as "Druck" is for three separate groups of rows, and
    // the rows still carry the same name. It has to be called before the first row, otherwise that
    // row gets no section.
    Builder& Section(const char* name)
    {
        m_section = QString::fromUtf8(name);
        return *this;
    }
    // Takes an OptMember instead of an int member pointer because LangID passes a getter and
    // setter pair. The price is that the compiler does not check the type: the address of a bool
    // member would be accepted here as well, so the caller has to make sure that the member really
    // holds an int.
    Builder& Int(const char* key, OptMember m, int def, quint16 savers)
    {
        return Add(key, OptKind::Int, m, savers).IntDefault(def);
    }
    // The typed member pointer makes the compiler reject a member that is not a bool, which Int
    // and Text cannot do.
    Builder& Bool(const char* key, bool O::*m, bool def, quint16 savers)
    {
        // A bool has no default field of its own: it shares intDefault with the numeric kinds,
        // true as 1 and false as 0.
        return Add(key, OptKind::Bool, m, savers).IntDefault(def ? 1 : 0);
    }
    // Accepts any OptMember, since LangName is reached through a getter and setter pair and not
    // through a string member. As with Int, a member of the wrong type would compile.
    Builder& Text(const char* key, OptMember m, const char* def, quint16 savers)
    {
        Add(key, OptKind::Text, m, savers);
        // The default goes into textDefault, not intDefault, so this method cannot end with
        // IntDefault as the numeric ones do. Add has already appended the row, which makes
        // rows.last() the row of this call.
        rows.last().textDefault = QString::fromUtf8(def);
        return *this;
    }
    // The colour is kept in an int member and its default in intDefault, just as for HexColour;
    // the two methods differ in the kind alone. In this table the four fan chart colours use this
    // one and the other colours use HexColour.
    Builder& Colour(const char* key, int O::*m, int def, quint16 savers)
    {
        return Add(key, OptKind::Colour, m, savers).IntDefault(def);
    }
    // Changing a row from this kind to Colour would still compile, because both take an int
    // member. The kind is thus the one thing that tells the two forms apart, and it has to match
    // the key.
    Builder& HexColour(const char* key, int O::*m, int def, quint16 savers)
    {
        return Add(key, OptKind::HexColour, m, savers).IntDefault(def);
    }
    // The member is a double while the default is given as a whole number of hundredths.
    // GroesseUeberschrift passes 100 for a factor of 1.00 and TextVerkleinerAnteil passes 10 for
    // 0.10, so a new row must not pass the fraction itself: 0.1 would be cut to 0 on conversion to
    // int.
    Builder& Hundredths(const char* key, double O::*m, int def100, quint16 savers)
    {
        return Add(key, OptKind::Hundredths, m, savers).IntDefault(def100);
    }
    // Margins are kept as text in a QString member. The method takes no default, so both default
    // fields of the row keep the values that OptionDef starts with.
    Builder& Margin(const char* key, QString O::*m, quint16 savers)
    {
        return Add(key, OptKind::Margin, m, savers);
    }
    // The size is a string in the options but its default is a number, 10 for the print font. Code
    // that applies the default has to take it from intDefault although the member is text.
    Builder& FontSize(const char* key, QString O::*m, int def, quint16 savers)
    {
        return Add(key, OptKind::FontSize, m, savers).IntDefault(def);
    }
    // Stores a whole TWindowBounds under a single key. There is no parameter for a default, and
    // neither default field is set here.
    Builder& Bounds(const char* key, TWindowBounds O::*m, quint16 savers)
    {
        return Add(key, OptKind::Bounds, m, savers);
    }
    // A key whose value another part of the program holds and stores itself.
    Builder& Owned(const char* key, const char* def)
    {
        // With std::monostate in place of a member the row has no field in TOptions, and
        // FindOption by member returns null for it. It can still be found by section and key. The
        // kind is Text whatever the owner keeps in the key, which is why the ShowSplash flag has
        // the default "1" as a string.
        Add(key, OptKind::Text, std::monostate{}, SvAtOnce).Load(OptLoad::AtOnce);
        rows.last().textDefault = QString::fromUtf8(def);
        return *this;
    }
    // Like Owned, this makes a row without a member, so no value of it is held in TOptions through
    // this table and no control binding can reach the row by member. Unlike Owned, it takes the
    // savers from the caller and leaves the load setting at its default. OptRule::Secret marks the
    // row, so a further Rule call on it would remove that mark.
    Builder& Secret(const char* key, quint16 savers)
    {
        return Add(key, OptKind::Text, std::monostate{}, savers).Rule(OptRule::Secret);
    }

    // --- modifiers of the last row
    Builder& Older(const char* key, const char* section = nullptr)
    {
        // Names the key under which the option was stored earlier. Two rows may share one older
        // key: PlausiMaxAlterGeburtM and PlausiMaxAlterGeburtW both name "PlausiMaxAlterGeburt",
        // and Siblings and Children both name "GeKi". Older keys are therefore not unique and are
        // not part of the index in FindOption.
        rows.last().olderKey = QString::fromUtf8(key);
        // Without a section argument olderSection stays as OptionDef sets it up. NoAfterName2 does
        // this with "NoAfterName", while the word search gives "Suchen" because its older keys
        // were in another section.
        if (section)
            rows.last().olderSection = QString::fromUtf8(section);
        return *this;
    }
    // A row has room for one rule, so a second call replaces the first together with its argument.
    // The argument tells apart rows that share a rule: the nine genealogical signs use
    // OptRule::Sign with 0 for GenSignBorn up to 8 for GenSignFemale. Rows that leave it out get
    // 0, which for a sign is a real index and not "none".
    Builder& Rule(OptRule rule, int arg = 0)
    {
        rows.last().rule = rule;
        rows.last().ruleArg = arg;
        return *this;
    }
    // Overrides the load setting that a new row gets from OptionDef. It does not touch the savers,
    // so loading and saving are chosen separately. Its place among the modifiers of a row is free:
    // TafelDaten3 calls it before Rule, Geburtsname after it.
    Builder& Load(OptLoad load)
    {
        rows.last().load = load;
        return *this;
    }
    Builder& WriteAs(const char* section, const char* key = nullptr)
    {
        // Both names are optional, and a null one leaves its field alone. The "StammPoster" rows
        // change the section and keep the key; Places passes nullptr here and changes the key to
        // "places".
        if (section)
            rows.last().writeSection = QString::fromUtf8(section);
        // The write name differs from the read name in upper and lower case alone in the rows that
        // use it, so FindOption, which folds case, finds such a row under either spelling. A write
        // name that differed in more than case would not be found, since the index is built from
        // section and key.
        if (key)
            rows.last().writeKey = QString::fromUtf8(key);
        return *this;
    }
    // Set for the four folder rows in "Dateien" and for no others. It is off unless a row asks for
    // it, so a new option that holds a folder needs the call explicitly.
    Builder& NotPortable()
    {
        rows.last().notPortable = true;
        return *this;
    }

private:
    // The one place where rows are created; the typed methods above go through it and then fill in
    // the default. It has to append before it returns, because the calls chained after it reach
    // the row through rows.last().
    Builder& Add(const char* key, OptKind kind, OptMember m, quint16 savers)
    {
        OptionDef d;
        // The name is copied into the row, so a later Section call does not change rows that
        // already exist.
        d.section = m_section;
        d.key = QString::fromUtf8(key);
        d.kind = kind;
        d.member = m;
        d.savers = savers;
        // The local row is moved into the list and must not be used after this; further changes go
        // through rows.last().
        rows.append(std::move(d));
        return *this;
    }
    // Meant to follow Add directly. On an empty list rows.last() would be invalid, and after
    // another row had been added the default would land on that one.
    Builder& IntDefault(int def)
    {
        rows.last().intDefault = def;
        return *this;
    }

    // The section for the next rows. It stays in force across separate statements, so a chain
    // without a Section call of its own would continue the section of the chain before it.
    QString m_section;
};

// To add an option, put one row call into the chain of its section and hang its modifiers directly
// behind it. Two things have to stay unique: the member, because FindOption by member returns the
// first match, and the section and key compared without case, because in the index a later row
// would replace an earlier one.
QList<OptionDef> BuildTable()
{
    Builder b;

    // Text signs and name display.
    b.Section("Textbausteine")
        .Text("geboren", &O::geboren, "*", G | P)
        .Text("getauft", &O::getauft, "~", G | P)
        .Text("geheiratet", &O::geheiratet, "oo", G | P)
        .Text("unverheiratet", &O::unverheiratet, "o-o", G | P)
        .Text("geschieden", &O::geschieden, "o|o", G | P)
        .Text("gestorben", &O::gestorben, "+", G | P)
        .Text("begraben", &O::begraben, "[]", G | P)
        // the language activation reads it, with the language's text as default
        .Text("Geburtsname", &O::Geburtsname, "BirthNameTag", G | P).Rule(OptRule::LanguageText).Load(OptLoad::AtOnce)
        .Text("GenSignBorn", &O::GenSignBorn, "", G | P).Rule(OptRule::Sign, 0)
        .Text("GenSignChristened", &O::GenSignChristened, "", G | P).Rule(OptRule::Sign, 1)
        .Text("GenSignMarried", &O::GenSignMarried, "", G | P).Rule(OptRule::Sign, 2)
        .Text("GenSignUnmarried", &O::GenSignUnmarried, "", G | P).Rule(OptRule::Sign, 3)
        .Text("GenSignDivorced", &O::GenSignDivorced, "", G | P).Rule(OptRule::Sign, 4)
        .Text("GenSignDied", &O::GenSignDied, "", G | P).Rule(OptRule::Sign, 5)
        .Text("GenSignBurried", &O::GenSignBurried, "", G | P).Rule(OptRule::Sign, 6)
        .Text("GenSignMale", &O::GenSignMale, "", G | P).Rule(OptRule::Sign, 7)
        .Text("GenSignFemale", &O::GenSignFemale, "", G | P).Rule(OptRule::Sign, 8)
        .Int("FamilyNameMode", &O::FamilyNameMode, 0, G | P)
        .Bool("FNUppercase", &O::FNUppercase, false, G | P)
        .Int("NoAfterName2", &O::NoAfterName2, 0, G | P).Older("NoAfterName")
        .Bool("ShortenRINs", &O::ShortenRINs, false, G | P)
        .Bool("NumInOutputs", &O::NumInOutputs, true, G | P)
        .Bool("NumInNavigator", &O::NumInNavigator, true, G | P);

    // CloseDialogWarning is the one row here with a second saver, G | W; the others are saved with
    // the general options alone.
    b.Section("InternetSearch")
        .Int("InternetSearchVariant", &O::InternetSearchVariant, 0, G)
        .Int("InternetSearchPersons", &O::InternetSearchPersons, 50, G)
        .Int("InternetSearchDays", &O::InternetSearchDays, 30, G)
        .Int("InternetPersonButton", &O::InternetPersonButton, 1, G)
        .Bool("CloseDialogWarning", &O::CloseDialogWarning, true, G | W)
        .Text("MyHeritageEmail", &O::MyHeritageEmail, "", G)
        .Int("MyHeritageOption", &O::MyHeritageOption, 2, G)
        .Bool("InternetSearchWhenOpen", &O::InternetSearchWhenOpen, false, G)
        .Bool("InternetSearchNotLiving", &O::InternetSearchNotLiving, true, G);

    // The name contains an umlaut, as do "Größe" and "Übereinstimmung" below. They are decoded
    // with fromUtf8, so this source has to be saved and compiled as UTF-8; in another encoding the
    // keys would come out different and the stored values would no longer be matched.
    b.Section("Ränder")
        .Margin("links", &O::MarginLeft, G | P)
        .Margin("rechts", &O::MarginRight, G | P)
        .Margin("oben", &O::MarginTop, G | P)
        .Margin("unten", &O::MarginBottom, G | P);

    // The font name and its size are two rows of different kinds. The empty name comes with
    // OptRule::FontName, and the size has the number 10 as its default although its member is a
    // string.
    b.Section("Schrift")
        .Text("Name", &O::PrintFontName, "", G | P).Rule(OptRule::FontName)
        .FontSize("Größe", &O::PrintFontSize, 10, G | P);

    // The four folders have an empty default, a rule and the NotPortable mark. Suchbegriffe and
    // Ausgaben share the DataFolder rule with Familien, while Bilder has PicturesFolder. The
    // remaining rows are ordinary settings, among them Info, which also has the flag W.
    b.Section("Dateien")
        .Text("Familien", &O::Familien, "", G).Rule(OptRule::DataFolder).NotPortable()
        .Text("Suchbegriffe", &O::Suchbegriffe, "", G).Rule(OptRule::DataFolder).NotPortable()
        .Text("Ausgaben", &O::Ausgaben, "", G).Rule(OptRule::DataFolder).NotPortable()
        .Text("Bilder", &O::Bilder, "", G).Rule(OptRule::PicturesFolder).NotPortable()
        .Int("BackupNum", &O::BackupNum, 5, G)
        .Bool("Kopie", &O::Kopie, true, G).Rule(OptRule::BackupCopy)
        .Bool("Info", &O::Info, true, G | W)
        .Bool("UseWzkfileDir", &O::UseWzkfileDir, false, G)
        .Bool("AutoSpeichern", &O::AutoSpeichern, true, G)
        .Int("AutoSpeichernMinuten", &O::AutoSpeichernMinuten, 15, G);

    // Lists, sheets and books.
    b.Section("Druck")
        .Int("Liste", &O::Liste, 0, P)
        .Int("Linie", &O::Linie, 0, P)
        .Int("ALSortierung", &O::ALSortierung, 0, P)
        .Int("GenArt", &O::GenArt, 0, P)
        .Int("GenMax", &O::GenMax, 2, P)
        .Int("GenLetzt", &O::GenLetzt, 2, P)
        .Int("Geschwister", &O::Geschwister, 0, P)
        .Int("Partner", &O::Partner, 0, P)
        .Int("FLSortierung", &O::FLSortierung, 0, P)
        .Bool("ListNotes", &O::ListNotes, true, P)
        .Bool("ListSources", &O::ListSources, true, P)
        .Bool("ListShortenSources", &O::ListShortenSources, true, P)
        .Bool("ListCreator", &O::ListCreator, true, P)
        .Bool("GLnurLebende", &O::GLnurLebende, true, P)
        .Int("GLmaxAlter", &O::GLmaxAlter, 120, P).Rule(OptRule::NotNegative)
        .Bool("GLKurznamen", &O::GLKurznamen, true, P)
        .Int("ALStartNoMode", &O::ALStartNoMode, 0, P)
        .Int("ALStartNo", &O::ALStartNo, 1, P)
        .Bool("OLNurOrte", &O::OLNurOrte, false, P)
        .Bool("OLFamName", &O::OLFamName, true, P)
        .Bool("OLPersonen", &O::OLPersonen, false, P)
        .Bool("OLOrtsDetails", &O::OLOrtsDetails, true, P)
        .Int("OLOption", &O::OLOption, 1, P).Rule(OptRule::PlaceListOption)
        .Bool("NLYears", &O::NLYears, true, P)
        .Bool("NLPlaces", &O::NLPlaces, true, P)
        .Bool("PbPrintPics", &O::PbPrintPics, true, P)
        .Bool("PbDate", &O::PbDate, false, P)
        .Bool("PbAuthor", &O::PbAuthor, false, P)
        .Bool("FbProfilePics", &O::FbProfilePics, true, P)
        .Bool("ReplaceNewlines", &O::ReplaceNewlines, false, P)
        .Bool("NoPrintPrivacy", &O::NoPrintPrivacy, false, P)
        .Bool("PlaceBeforeDate", &O::PlaceBeforeDate, false, P)
        .Int("DPVSortIndex", &O::DPVSortIndex, 0, P)
        .Text("TextBeforePlace1", &O::TextBeforePlace1, "", P)
        // the language activation reads it, with the language's text as default
        .Text("TextBeforePlace2", &O::TextBeforePlace2, "In", P).Rule(OptRule::LanguageText).Load(OptLoad::AtOnce)
        .Bool("ListNoteSourceAtEnd", &O::ListNoteSourceAtEnd, true, P)
        .Bool("OccuPrefix", &O::OccuPrefix, false, P)
        .Bool("FBItalic", &O::FBItalic, true, P)
        .Bool("ShowMargins", &O::ShowMargins, false, P)
        .Bool("PreviewLines", &O::PreviewLines, true, P)
        .Bool("GlGeburtstage", &O::GlGeburtstage, true, P)
        .Bool("GlHochzeitstage", &O::GlHochzeitstage, false, P)
        .Bool("GlTodestage", &O::GlTodestage, false, P)
        .Int("FamilyFactsDetails", &O::FamilyFactsDetails, 0, P)
        .Bool("FamilyFactsGraphic", &O::FamilyFactsGraphic, false, P)
        .Bool("SLGeschwisterauch", &O::SLGeschwisterauch, false, P)
        .Bool("MSGeschwisterauch", &O::MSGeschwisterauch, false, P)
        .Bool("VAPersonenSumme", &O::VAPersonenSumme, false, P)
        .Bool("VAFarben", &O::VAFarben, false, P)
        .Int("VADoppelte", &O::VADoppelte, 1, P)
        .Bool("VAGenerationen", &O::VAGenerationen, false, P)
        .Int("VAMaxAnzGen", &O::VAMaxAnzGen, 12, P)
        .Bool("SNFarben", &O::SNFarben, true, P)
        .Bool("SNPersonendaten", &O::SNPersonendaten, true, P)
        .Bool("ListPageCount", &O::ListPageCount, true, P)
        .Int("ListStartPage", &O::ListStartPage, 1, P)
        .Int("TLStatus", &O::TLStatus, 7, P)
        .Int("TLSort", &O::TLSort, 0, P)
        .Int("TPSort", &O::TPSort, 0, P)
        .Int("TZSort", &O::TZSort, 0, P)
        .Int("TUSort", &O::TUSort, 0, P)
        .Int("RelSort", &O::RelSort, 0, P)
        .Int("AdrSort", &O::AdrSort, 0, P)
        .Bool("AdrLastAddresses", &O::AdrLastAddresses, false, P)
        .Bool("AdrLivingPersons", &O::AdrLivingPersons, false, P)
        .Int("SrcSort", &O::SrcSort, 1, P)
        // book options
        .Int("BookType", &O::BookType, 0, P)
        .Bool("BookMonochrome", &O::BookMonochrome, false, P)
        .Int("BookPicDpi", &O::BookPicDpi, 1, P)
        .Bool("BookFamilyTrees", &O::BookFamilyTrees, true, P)
        .Bool("BookSourceIndex", &O::BookSourceIndex, true, P)
        .Int("BookNameIndex", &O::BookNameIndex, 2, P)
        .Bool("BookNameIndexTwoColumns", &O::BookNameIndexTwoColumns, true, P)
        .Int("FBMarriedIndex", &O::FBMarriedIndex, 0, P)
        .Bool("FBMarriedIndexTwoColumns", &O::FBMarriedIndexTwoColumns, true, P)
        .Int("BookPlaceIndex2", &O::BookPlaceIndex2, 2, P).Older("BookPlaceIndex")
        .Int("BookOccuIndex2", &O::BookOccuIndex2, 2, P).Older("BookOccuIndex")
        .Bool("BookAddEvenPages", &O::BookAddEvenPages, false, P)
        .Bool("BookShortenPlaces", &O::BookShortenPlaces, true, P)
        .Bool("BookTableOfContent", &O::BookTableOfContent, true, P)
        .Bool("BookCreator", &O::BookCreator, true, P)
        .Bool("BookFileNote", &O::BookFileNote, false, P)
        .Int("BookShowPics", &O::BookShowPics, 3, P)
        .Bool("BookProfilePicSquare", &O::BookProfilePicSquare, true, P)
        .Bool("BookProfileNotDoubled", &O::BookProfileNotDoubled, false, P)
        .Text("BookUserTitleText", &O::BookUserTitleText, "MyBook", P).Rule(OptRule::LanguageText)
        .Bool("BookUserTitle", &O::BookUserTitle, false, P)
        .Bool("BookPicture", &O::BookPicture, false, P)
        .Bool("BookUserPicture", &O::BookUserPicture, false, P)
        .Text("BookUserPictureText", &O::BookUserPictureText, "", P)
        .Bool("VFBAllGens", &O::VFBAllGens, true, P)
        .Int("VFBMaxGens", &O::VFBMaxGens, 4, P)
        .Bool("VFBSiblings", &O::VFBSiblings, false, P)
        .Bool("VFBProbandFamData", &O::VFBProbandFamData, false, P)
        .Bool("VFBKekule", &O::VFBKekule, true, P)
        .Bool("VFBColorCoding", &O::VFBColorCoding, true, P)
        .Bool("VFBImplex", &O::VFBImplex, false, P)
        .Int("VFBPagebreaks", &O::VFBPagebreaks, 0, P)
        .Bool("NFBAllGens", &O::NFBAllGens, true, P)
        .Int("NFBMaxGens", &O::NFBMaxGens, 4, P)
        .Bool("NFBPartner", &O::NFBPartner, false, P)
        .Int("NFBNumbers", &O::NFBNumbers, 0, P)
        .Int("NFBPagebreaks", &O::NFBPagebreaks, 0, P)
        .Int("FBSubheadings", &O::FBSubheadings, 0, P)
        .Bool("FBTypicalOnly", &O::FBTypicalOnly, true, P)
        .Bool("FBKidsGenderSign", &O::FBKidsGenderSign, true, P)
        .Bool("FBFullChildID", &O::FBFullChildID, false, P)
        .Bool("FBShowMarrType", &O::FBShowMarrType, false, P)
        .Bool("FBReliOccuEvent", &O::FBReliOccuEvent, false, P)
        .Bool("FBDatenschutz", &O::FBDatenschutz, false, P)
        .Bool("FBFamilyOnNewPage", &O::FBFamilyOnNewPage, false, P)
        .Text("FBPlace", &O::FBPlace, "", P)
        .Int("FBPlaceOption", &O::FBPlaceOption, 1, P)
        .Text("FBName", &O::FBName, "", P)
        .Int("FBNameOption", &O::FBNameOption, 1, P)
        .Int("FBSorting", &O::FBSorting, 0, P);

    // The three rows have the print saver, not the general one, although they stand in a section
    // of their own. Events differ from children and partners in their default, which is false.
    b.Section("Sort")
        .Bool("SortAllChildren", &O::SortAllChildren, true, P)
        .Bool("SortAllPartners", &O::SortAllPartners, true, P)
        .Bool("SortAllEvents", &O::SortAllEvents, false, P);

    // The section is split between two owners. Rows up to UnknownProfileFile belong to the print
    // options, with RahmenMitBilder shared as P | C; from Rahmen on they have C alone and are
    // loaded with OptLoad::Chart. Three of the latter name the same key in "Ahnentafel" as their
    // older place. That section is still in use for other keys further down, so it cannot be
    // treated as obsolete as a whole.
    b.Section("Tafel")
        .Bool("TafelUeberschrift", &O::TafelUeberschrift, true, P)
        .Bool("TafelUeberschriftEigene", &O::TafelUeberschriftEigene, false, P)
        .Text("TafelUeberschriftText", &O::TafelUeberschriftText, "ZoVivuva", P).Rule(OptRule::LanguageText)
        .Hundredths("GroesseUeberschrift", &O::GroesseUeberschrift, 100, P)
        .Hundredths("TextVerkleinerAnteil", &O::TextVerkleinerAnteil, 10, P)
        .Hundredths("PlatzZwischenRahmen", &O::PlatzZwischenRahmen, 100, P)
        .Int("LinienDicke", &O::LinienDicke, 8, P)
        .Bool("Contrast", &O::Contrast, false, P)
        .Bool("TPLandscape", &O::TPLandscape, true, P)
        .HexColour("LineColor", &O::LineColor, 0, P)
        .Bool("LineColorLikeHeader", &O::LineColorLikeHeader, false, P)
        .Bool("ChartLinesCompact", &O::ChartLinesCompact, false, P)
        .Int("ChartLinesUserDefinedValue", &O::ChartLinesUserDefinedValue, 0, P)
        .Int("MindestRandAbstand", &O::MindestRandAbstand, 20, P)
        .Bool("UseBackgroundPicture", &O::UseBackgroundPicture, false, P)
        .Bool("BackgroundPictureProportional", &O::BackgroundPictureProportional, false, P)
        .Text("BackgroundPictureName", &O::BackgroundPictureName, "AntiquePaper.jpg", P).Rule(OptRule::ChartPicture)
        .Bool("BackgroundPictureBehindChart", &O::BackgroundPictureBehindChart, false, P)
        .Bool("BackgroundPictureCutOff", &O::BackgroundPictureCutOff, false, P)
        .Bool("UseBackgroundColor", &O::UseBackgroundColor, true, P)
        .Bool("BackgroundColorGradient", &O::BackgroundColorGradient, true, P)
        .HexColour("BackgroundColor1", &O::BackgroundColor1, 0xffffff, P)
        .HexColour("BackgroundColor2", &O::BackgroundColor2, 0xafefff, P)
        .Bool("RahmenMitBilder", &O::RahmenMitBilder, true, P | C)
        .Int("Tafelbilder", &O::Tafelbilder, 0, P).Rule(OptRule::NotNegative)
        .Bool("BilderAusserhalbRahmen", &O::BilderAusserhalbRahmen, true, P)
        .Bool("BilderQuadratisch", &O::BilderQuadratisch, true, P)
        .Bool("BilderMitRand", &O::BilderMitRand, true, P)
        .Bool("NoChildrenMarker", &O::NoChildrenMarker, true, P)
        .Bool("Footer", &O::Footer, false, P)
        .Bool("FooterDate", &O::FooterDate, true, P)
        .Bool("FooterTime", &O::FooterTime, false, P)
        .Bool("FooterPersons", &O::FooterPersons, true, P)
        .Bool("FooterGenerations", &O::FooterGenerations, false, P)
        .Bool("FooterAuthor", &O::FooterAuthor, false, P)
        .Bool("FooterFile", &O::FooterFile, false, P)
        .Bool("FooterProgram", &O::FooterProgram, false, P)
        .Bool("UseDefaultPic", &O::UseDefaultPic, true, P)
        .Bool("DefPicBgTransparent", &O::DefPicBgTransparent, true, P)
        .Bool("PicsOnlyInPicGens", &O::PicsOnlyInPicGens, false, P)
        .Text("MaleProfileFile", &O::MaleProfileFile, "08-man-medaillon.emf", P).Rule(OptRule::ProfilePicture)
        .Text("FemaleProfileFile", &O::FemaleProfileFile, "08-woman-medaillon.emf", P).Rule(OptRule::ProfilePicture)
        .Text("UnknownProfileFile", &O::UnknownProfileFile, "", P).Rule(OptRule::ProfilePicture)
        // kept by the chart dialog
        .Text("Rahmen", &O::Rahmen, "Standard", C).Load(OptLoad::Chart)
        .Text("SchriftTitel", &O::SchriftTitel, "Segoe Script", C).Load(OptLoad::Chart)
        .HexColour("HeaderColor", &O::HeaderColor, 0, C).Load(OptLoad::Chart)
        .Text("SchriftRahmen", &O::SchriftRahmen, "Times New Roman", C).Load(OptLoad::Chart)
        .HexColour("FontColor", &O::FontColor, 0, C).Load(OptLoad::Chart)
        .Text("TafelDaten3", &O::TafelDaten3, "", C).Load(OptLoad::Chart).Rule(OptRule::ChartData)
        .Bool("OrtstexteKuerzen", &O::OrtstexteKuerzen, true, C).Load(OptLoad::Chart).Older("OrtstexteKuerzen", "Ahnentafel")
        .Bool("NurErsterVorname", &O::NurErsterVorname, true, C).Load(OptLoad::Chart).Older("NurErsterVorname", "Ahnentafel")
        .Bool("NurJahreszahlen", &O::NurJahreszahlen, false, C).Load(OptLoad::Chart).Older("NurJahreszahlen", "Ahnentafel")
        .Bool("AlternativKirchdatum", &O::AlternativKirchdatum, false, C).Load(OptLoad::Chart)
        .Bool("UnbekanntesDatum", &O::UnbekanntesDatum, true, C).Load(OptLoad::Chart)
        .Bool("TitelInklusive", &O::TitelInklusive, true, C).Load(OptLoad::Chart)
        .Bool("GeburtsnameZuerst", &O::GeburtsnameZuerst, false, C).Load(OptLoad::Chart);

    // STMehrVorfahren and STMehrNachkommen are stored here although their prefix is that of the
    // "Stammposter" keys. Moving them to that section would change the name they are stored under,
    // and values saved so far would not be found.
    b.Section("Ahnenposter")
        .Int("ATMaxAnzGen", &O::ATMaxAnzGen, 4, P)
        .Bool("ATNichtAlleGen", &O::ATNichtAlleGen, false, P)
        .Bool("ATPartner", &O::ATPartner, false, P)
        .Bool("ATPartnerPartner", &O::ATPartnerPartner, false, P)
        .Bool("ATGeschwister", &O::ATGeschwister, false, P)
        .Bool("ATGeschwisterPartner", &O::ATGeschwisterPartner, false, P)
        .Bool("ATGeschwisterKinder", &O::ATGeschwisterKinder, false, P)
        .Int("ATGwMaxAnzGen", &O::ATGwMaxAnzGen, 2, P)
        .Bool("ATGwNichtAlleGen", &O::ATGwNichtAlleGen, false, P).Rule(OptRule::SiblingDepth)
        .Bool("ATProbandPartnerVorfahren", &O::ATProbandPartnerVorfahren, false, P)
        .Int("ATStil4", &O::ATStil4, 0, P).Rule(OptRule::AncestorStyle)
        .Bool("ATStiefeltern", &O::ATStiefeltern, false, P)
        .Bool("ATStiefgeschwister", &O::ATStiefgeschwister, false, P)
        .Bool("ATMehrVorfahren", &O::ATMehrVorfahren, false, P)
        .Bool("ATMehrNachkommen", &O::ATMehrNachkommen, false, P)
        .Bool("ATAllePersonen", &O::ATAllePersonen, false, P)
        .Bool("STMehrVorfahren", &O::STMehrVorfahren, false, P)
        .Bool("STMehrNachkommen", &O::STMehrNachkommen, false, P);
    // the chart dialog spells this section "AhnenPoster"
    b.Section("AhnenPoster")
        .Int("RahmenBreite", &O::RahmenBreite, 40, C).Load(OptLoad::Chart)
        .Int("StartPos", &O::AhnenposterStartPos, 0, C).Load(OptLoad::Chart);

    // These rows have the print saver. The start position follows in a later block of the same
    // section because it belongs to the chart dialog and is loaded with OptLoad::Chart.
    b.Section("Stammposter")
        .Int("STStil2", &O::STStil2, 1, P).Rule(OptRule::DescendantStyle)
        .Int("STMaxAnzGen", &O::STMaxAnzGen, 4, P)
        .Bool("STNichtAlleGen", &O::STNichtAlleGen, false, P)
        .Bool("STPartner", &O::STPartner, false, P)
        .Bool("STPartnerPartner", &O::STPartnerPartner, false, P)
        .Bool("STPartnerNFL", &O::STPartnerNFL, false, P)
        .Bool("STProbandenGeschwister", &O::STProbandenGeschwister, false, P);
    // read as "StammPoster", written as "Stammposter": one section
    b.Section("StammPoster")
        .Int("ZuDruckendeNF", &O::ZuDruckendeNF, 2, P).WriteAs("Stammposter")
        .Bool("STAllePersonen", &O::STAllePersonen, false, P).WriteAs("Stammposter");
    // FoldKey treats this block, the one above it and the earlier "Stammposter" block as one
    // section. A key added to any of the three must therefore be new in all of them, even where
    // the spelling of the section differs.
    b.Section("Stammposter")
        .Int("StartPos", &O::StammposterStartPos, 0, C).Load(OptLoad::Chart);

    // Sections only the chart dialog keeps.
    b.Section("Ahnentafel")
        .Int("AnzGenSeite", &O::AnzGenSeite, 4, C).Load(OptLoad::Chart)
        .Int("MaxAnzGen", &O::MaxAnzGen, 4, C).Load(OptLoad::Chart)
        .Bool("NichtAlleGen", &O::NichtAlleGen, false, C).Load(OptLoad::Chart)
        .Int("TafelArt", &O::TafelArt, 1, C).Load(OptLoad::Chart);
    // The key "StartPos" occurs in eight sections, each time with a member of its own such as
    // SanduhrStartPos. A lookup thus needs the section as well as the key, and a copied row must
    // be given the right member: reusing one would compile, but FindOption by member would return
    // the earlier row.
    b.Section("Sanduhr")
        .Int("StartPos", &O::SanduhrStartPos, 0, C).Load(OptLoad::Chart);
    // AlleGeschwister and AlleEltern are repeated in later sections in the same way as StartPos,
    // so their members carry the section name in front.
    b.Section("GemVorfahr")
        .Int("StartPos", &O::GemVorfahrStartPos, 0, C).Load(OptLoad::Chart)
        .Bool("AlleGeschwister", &O::GemVorfahrAlleGeschwister, false, C).Load(OptLoad::Chart)
        .Bool("AlleEltern", &O::GemVorfahrAlleEltern, false, C).Load(OptLoad::Chart);
    // There is no AlleGeschwister row here, unlike in the section before and the three after it.
    // VarianteVWT takes its place as an option of this section alone.
    b.Section("Verwandtschaft")
        .Int("StartPos", &O::VerwandtschaftStartPos, 0, C).Load(OptLoad::Chart)
        .Bool("AlleEltern", &O::VerwandtschaftAlleEltern, false, C).Load(OptLoad::Chart)
        .Int("VarianteVWT", &O::VarianteVWT, 0, C).Load(OptLoad::Chart);
    // StartPos has the default 1 in this section and the two after it, while the sections above
    // use 0. The difference is easily lost when a block is copied.
    b.Section("VaterStamm")
        .Int("StartPos", &O::VaterStammStartPos, 1, C).Load(OptLoad::Chart)
        .Bool("AlleGeschwister", &O::VaterStammAlleGeschwister, false, C).Load(OptLoad::Chart)
        .Bool("AlleEltern", &O::VaterStammAlleEltern, false, C).Load(OptLoad::Chart);
    // Has the same three keys and defaults as "VaterStamm" but separate members, so the settings
    // of the two charts do not affect each other.
    b.Section("MutterStamm")
        .Int("StartPos", &O::MutterStammStartPos, 1, C).Load(OptLoad::Chart)
        .Bool("AlleGeschwister", &O::MutterStammAlleGeschwister, false, C).Load(OptLoad::Chart)
        .Bool("AlleEltern", &O::MutterStammAlleEltern, false, C).Load(OptLoad::Chart);
    // The last of the three sections of this shape. A new chart of this kind needs its own section
    // name and its own three members.
    b.Section("AeltesterVorfahr")
        .Int("StartPos", &O::AeltesterVorfahrStartPos, 1, C).Load(OptLoad::Chart)
        .Bool("AlleGeschwister", &O::AeltesterVorfahrAlleGeschwister, false, C).Load(OptLoad::Chart)
        .Bool("AlleEltern", &O::AeltesterVorfahrAlleEltern, false, C).Load(OptLoad::Chart);
    // The rows are chart options throughout, with C and OptLoad::Chart repeated on each, because
    // Builder has no setting that covers a whole section. fcStartAngle shows that a default may be
    // negative: -10 is stored in intDefault as it is. The notice fcShowTooManyData is kept in
    // "Allgemein" in spite of its prefix.
    b.Section("FanChart")
        .Bool("fcBrighter", &O::fcBrighter, false, C).Load(OptLoad::Chart)
        .Bool("fcHalf", &O::fcHalf, false, C).Load(OptLoad::Chart)
        .Bool("fcPartner", &O::fcPartner, false, C).Load(OptLoad::Chart)
        .Bool("fcChildren", &O::fcChildren, false, C).Load(OptLoad::Chart)
        .Bool("fcSpacing", &O::fcSpacing, false, C).Load(OptLoad::Chart)
        .Bool("fcMiniSpacing", &O::fcMiniSpacing, true, C).Load(OptLoad::Chart)
        .Bool("fcRounded", &O::fcRounded, true, C).Load(OptLoad::Chart)
        .Int("fcGen", &O::fcGen, 6, C).Load(OptLoad::Chart)
        .Bool("fcNoEmpty", &O::fcNoEmpty, false, C).Load(OptLoad::Chart)
        .Colour("fcMColor1", &O::fcMColor1, 0xffffff, C).Load(OptLoad::Chart)
        .Colour("fcMColor2", &O::fcMColor2, 0, C).Load(OptLoad::Chart)
        .Colour("fcFColor1", &O::fcFColor1, 0xffffff, C).Load(OptLoad::Chart)
        .Colour("fcFColor2", &O::fcFColor2, 0, C).Load(OptLoad::Chart)
        .Bool("fcColorCoding", &O::fcColorCoding, false, C).Load(OptLoad::Chart)
        .Int("fcRahmenBreite", &O::fcRahmenBreite, 30, C).Load(OptLoad::Chart)
        .Int("fcStartAngle", &O::fcStartAngle, -10, C).Load(OptLoad::Chart)
        .Bool("fcThickerEdge", &O::fcThickerEdge, false, C).Load(OptLoad::Chart)
        .Int("fcStyle", &O::fcStyle, 1, C).Load(OptLoad::Chart);

    // Printer orientation: written by the main window, applied at start.
    b.Section("Druck")
        .Int("Ausrichtung", &O::Ausrichtung, 0, W).Rule(OptRule::PrinterOrientation)
        .Int("ZuDruckendeNF", &O::DruckZuDruckendeNF, 2, W).Load(OptLoad::AtOnce);

    // The word search; its older section "Suchen" gives the defaults.
    b.Section("Search")
        .Bool("Name", &O::SearchName, true, G).Older("Name", "Suchen")
        .Bool("Occu", &O::SearchOccu, true, G).Older("Beruf", "Suchen")
        .Bool("Dates", &O::SearchDates, true, G).Older("Datum", "Suchen")
        .Bool("Places", &O::SearchPlaces, true, G).Older("Orte", "Suchen").WriteAs(nullptr, "places")
        .Bool("Sources", &O::SearchSources, true, G).Older("Quellen", "Suchen")
        .Bool("Notes", &O::SearchNotes, true, G).Older("Zusatz", "Suchen")
        .Bool("Parents", &O::SearchParents, true, G).Older("Eltern", "Suchen")
        .Bool("Siblings", &O::SearchSiblings, true, G).Older("GeKi", "Suchen")
        .Bool("Spouses", &O::SearchSpouses, true, G).Older("Partner", "Suchen")
        .Bool("Children", &O::SearchChildren, true, G).Older("GeKi", "Suchen")
        .Bool("MinOneTerm", &O::MinOneTerm, true, G).Older("Übereinstimmung", "Suchen")
        .Bool("CompleteWords", &O::CompleteWords, false, G).Older("Worte", "Suchen")
        .Bool("UpperLowerCase", &O::UpperLowerCase, false, G).Older("GrossKlein", "Suchen")
        .Bool("Phonetic", &O::Phonetic, false, G).Older("Phonetisch", "Suchen")
        .Bool("AllFields", &O::AllFields, false, G)
        .Bool("CompleteField", &O::CompleteField, false, G).Older("CompleteField", "Suchen")
        .Bool("CompletePhrase", &O::CompletePhrase, true, G).Older("CompletePhrase", "Suchen")
        .Int("KzOptions", &O::KzOptions, 0, G);

    // One section with many owners, so the savers have to be read row by row: AskNewPersonChange
    // has G | S | W, the window sizes have S and the web page rows at the end have H. LangName and
    // LangID are not fields of TOptions but are reached through getter and setter functions.
    // OptRule::NaviColours stands on the last of the five navigator colours, not on each of them,
    // so reordering those rows would also move the row that carries the rule.
    b.Section("Allgemein")
        // start and program-wide behaviour
        .Owned("ShowSplash", "1")  // the common layer's splash flag
        .Bool("ShowWelcomePage", &O::ShowWelcomePage, true, G | S)
        .Bool("OpenLastUsed", &O::OpenLastUsed, false, G)
        .Text("LastFileName", &O::LastFileName, "", S).Rule(OptRule::LastFile)
        // the interface language: the language service reads it at activation
        .Text("LangName", TTextValue{UiLangName, SetUiLangName}, "", S).Rule(OptRule::LanguageName).Load(OptLoad::AtOnce)
        .Int("LangID", TIntValue{UiLangID, SetUiLangID}, kDefaultLangId, S).Rule(OptRule::LanguageId).Load(OptLoad::AtOnce)
        .Bool("AutoCheckUpdates", &O::AutoCheckUpdates, true, G | S)
        .Int("LastUpdateCheck", &O::LastUpdateCheck, -1, G | S)
        .Text("LastKnownVersion", &O::LastKnownVersion, "", G | S)
        .Bool("InternetMap", &O::InternetMap, true, G | S)
        .Int("WzkLink", &O::WzkLink, 1, G)
        .Int("GedLink", &O::GedLink, 1, G)
        .Bool("OwnerDrawnTabs", &O::OwnerDrawnTabs, true, G | S)
        .Bool("ExifAdjustOrientation", &O::ExifAdjustOrientation, true, G | S).Rule(OptRule::ExifOrientation)
        .Bool("BigIcons", &O::BigIcons, true, G | T)
        .Bool("IconText", &O::IconText, true, G | T).Rule(OptRule::IconText)
        .Text("TBButtonVisibility6", &O::TBButtonVisibility6, "1101110011111111111", W)
            .Load(OptLoad::AtOnce).Older("TBButtonVisibility5").Rule(OptRule::ToolbarVisibility)
        // person editor
        .Bool("UseLookupLists", &O::UseLookupLists, true, G)
        .Bool("RufnameOnly", &O::RufnameOnly, false, G)
        .Bool("NoSurname3", &O::NoSurname3, false, G)
        .Bool("InputShortenPlaces", &O::InputShortenPlaces, true, G)
        .Int("InputMode", &O::InputMode, 2, G)
        .Bool("InputmodeQuestion", &O::InputmodeQuestion, false, G)
        .Bool("AutoRepairDates", &O::AutoRepairDates, true, G)
        .Bool("RufnameInVornamen", &O::RufnameInVornamen, true, G)
        .Bool("CVRelativesData", &O::CVRelativesData, true, G | S)
        .Bool("AskNewPersonChange", &O::AskNewPersonChange, true, G | S | W)
        .Bool("NewPersonChange", &O::NewPersonChange, false, G | S)
        .Int("InputFormWidth", &O::InputFormWidth, 960, S)
        .Int("InputFormHeight", &O::InputFormHeight, 680, S)
        .Int("InputFormSplitterPos", &O::InputFormSplitterPos, 220, S)
        .Int("InputFormLeft", &O::InputFormLeft, -1, S)
        .Int("InputFormTop", &O::InputFormTop, -1, S)
        .Int("InputSortColumn", &O::InputSortColumn, 1, S)
        .Bool("InputSortDirection", &O::InputSortDirection, true, S)
        .Int("CopyPersonOption", &O::CopyPersonOption, 1, S)
        // family navigator
        .Int("NavigatorGenerations", &O::NavigatorGenerations, 6, G | S).Rule(OptRule::NaviGenerations)
        .HexColour("NavigatorColor", &O::NavigatorColor, 0xDAF5FE, G | S)
        .HexColour("NavigatorLineColor", &O::NavigatorLineColor, 0x5F5A5E, G | S)
        .HexColour("NavigatorMaleColor", &O::NavigatorMaleColor, 0xCEB49B, G | S)
        .HexColour("NavigatorFemaleColor", &O::NavigatorFemaleColor, 0xA5B8F8, G | S)
        .HexColour("NavigatorUnknownColor", &O::NavigatorUnknownColor, 0xC9C9C9, G | S).Rule(OptRule::NaviColours)
        .Bool("NavigatorTextKurz", &O::NavigatorTextKurz, true, S)
        .Bool("NavigatorBild", &O::NavigatorBild, true, S)
        .Bool("VornamenZuerstImNavigator", &O::VornamenZuerstImNavigator, false, S)
        .Bool("NurRufnamenImNavigator", &O::NurRufnamenImNavigator, false, S)
        .Bool("NaviYearOnly", &O::NaviYearOnly, true, S)
        .Bool("NaviShowMiniPics", &O::NaviShowMiniPics, true, S)
        // questions and notices
        .Bool("ShowCsvWarning", &O::ShowCsvWarning, true, G | W)
        .Bool("ChangePlaceQuestion", &O::ChangePlaceQuestion, true, G | W)
        .Bool("ShowDuplicatePersonsInChart", &O::ShowDuplicatePersonsInChart, true, G | S)
        .Bool("fcShowTooManyData", &O::fcShowTooManyData, true, G | S)
        .Bool("ShowGedcomReport", &O::ShowGedcomReport, true, S | W)
        .Bool("NewPersonInfo", &O::NewPersonInfo, true, S | W)
        .Bool("InsertPersonInfo", &O::InsertPersonInfo, true, S)
        .Bool("EndOfSortInfo", &O::EndOfSortInfo, true, S | W)
        .Bool("RemovableDrivePicCopy", &O::RemovableDrivePicCopy, true, S | W)
        .Bool("AskCopyToMediaDir", &O::AskCopyToMediaDir, true, S | W)
        .Bool("CopyToMediaDir", &O::CopyToMediaDir, true, S)
        .Bool("HTMLPrivacyPolicyMessage", &O::HTMLPrivacyPolicyMessage, true, S | W)
        .Bool("ShowUserdefinedEventMessage", &O::ShowUserdefinedEventMessage, true, S | W)
        .Bool("ShowClipboardText", &O::ShowClipboardText, true, S | W)
        // reading GEDCOM, searching and data tools
        .Bool("GedcomAskHandleUnknown", &O::GedcomAskHandleUnknown, true, G)
        .Bool("SuchlisteVorab", &O::SuchlisteVorab, true, G | S)
        .Bool("GeschlosseneSuchgruppe", &O::GeschlosseneSuchgruppe, false, G | S)
        .Bool("InselnGeschlosseneSuchgruppe", &O::InselnGeschlosseneSuchgruppe, false, G | S)
        .Int("GoToWithDirectInput", &O::GoToWithDirectInput, 0, W).Load(OptLoad::AtOnce)
        .Bool("MergeToOneEvent", &O::MergeToOneEvent, true, G | S)
        .Int("MaxHistorie", &O::MaxHistorie, 1, S)
        .Bool("PLauchVerweise", &O::PLauchVerweise, true, S)
        // plausibility check
        .Bool("PlausiBeiEingabe", &O::PlausiBeiEingabe, true, S | W)
        .Bool("PlausiDoppeltePersonen", &O::PlausiDoppeltePersonen, true, S)
        .Bool("PlausiSuchtBilder", &O::PlausiSuchtBilder, false, S)
        .Bool("PlausiUnbekanntesGeschlecht", &O::PlausiUnbekanntesGeschlecht, false, S)
        .Bool("PlausiKeineVerweise", &O::PlausiKeineVerweise, false, S)
        .Bool("PlausiUnterstriche", &O::PlausiUnterstriche, true, S)
        .Bool("PlausiZukunftsdatum", &O::PlausiZukunftsdatum, true, S)
        .Bool("PlausiGedcomDatum", &O::PlausiGedcomDatum, false, S)
        .Bool("PlausiRufnameInVornamen", &O::PlausiRufnameInVornamen, false, S)
        .Int("PlausiMinAlterGeburt", &O::PlausiMinAlterGeburt, 10, S)
        .Int("PlausiMaxAlterGeburtM", &O::PlausiMaxAlterGeburtM, 85, S).Older("PlausiMaxAlterGeburt")
        .Int("PlausiMaxAlterGeburtW", &O::PlausiMaxAlterGeburtW, 55, S).Older("PlausiMaxAlterGeburt")
        .Int("PlausiMinAlterEhe", &O::PlausiMinAlterEhe, 15, S)
        .Int("PlausiMaxDiffPartner", &O::PlausiMaxDiffPartner, 90, S)
        .Int("PlausiMaxDiffGeschwister", &O::PlausiMaxDiffGeschwister, 40, S)
        .Int("PlausiMaxAlter", &O::PlausiMaxAlter, 120, S)
        // web pages
        .HexColour("HTMLColor", &O::HTMLColor, 0xFFFFFF, H)
        .HexColour("HTMLColor1", &O::HTMLColor1, 0x000000, H)
        .HexColour("HTMLColor2", &O::HTMLColor2, 0xEE0000, H)
        .HexColour("HTMLColor3", &O::HTMLColor3, 0xEE0000, H)
        .HexColour("HTMLColor4", &O::HTMLColor4, 0x8B1A55, H)
        .HexColour("HTMLColor5", &O::HTMLColor5, 0x0000CC, H)
        .Int("HTMLFont", &O::HTMLFont, 0, H)
        .Bool("HTMLPics", &O::HTMLPics, true, H)
        .Bool("HTMLRightClickProtection", &O::HTMLRightClickProtection, false, H)
        .Bool("HTMLOnlyFirstPic", &O::HTMLOnlyFirstPic, false, H)
        .Bool("HTMLDatenschutz", &O::HTMLDatenschutz, true, H)
        .Bool("HTMLWithAuthorsAdress", &O::HTMLWithAuthorsAdress, true, H)
        .Bool("HTMLNotes", &O::HTMLNotes, true, H)
        .Bool("HTMLSources", &O::HTMLSources, true, H);
    // the change-history list order is read among the general keys
    b.Section("Druck")
        .Int("HistSort", &O::HistSort, 0, S);

    // Both rows are text with an empty default and share OptRule::UpdateNotice, without an
    // argument to tell them apart.
    b.Section("Common")
        .Text("NV", &O::NV, "", G).Rule(OptRule::UpdateNotice)
        .Text("NL", &O::NL, "", G).Rule(OptRule::UpdateNotice);

    // DSLRB and DSVRB differ in a single letter but not in that alone: DSVRB has
    // OptRule::ClearAfterLoad, as DSLebende has, and DSLRB does not. For DSLebende the rule stands
    // beside a default of true, so the default by itself does not tell what the option holds after
    // loading.
    b.Section("Datenschutz")
        .Bool("DSLebende", &O::DSLebende, true, G).Rule(OptRule::ClearAfterLoad)
        .Int("DSLRB", &O::DSLRB, 0, G)
        .Int("DSLAnmerkungen", &O::DSLAnmerkungen, 0, G)
        .Int("DSLQuellen", &O::DSLQuellen, 0, G)
        .Int("DSLBilder", &O::DSLBilder, 0, G)
        .Int("DSmaxAlter", &O::DSmaxAlter, 120, G)
        .Int("DSVRB", &O::DSVRB, 0, G).Rule(OptRule::ClearAfterLoad)
        .Int("DSVJahretot", &O::DSVJahretot, 30, G);

    // The first row has no member, so code that walks the table and reads or writes through the
    // member has to expect std::monostate here as well as in the Owned rows.
    b.Section("Gedbas")
        .Secret("GedbasApiKey", G)
        .Bool("GedbasDS", &O::GedbasDS, false, G);

    // Not to be confused with the word search in "Search": the lookup compares whole section
    // names, so the two do not mix although one name begins with the other.
    b.Section("SearchFiles")
        .Bool("SearchWzk", &O::SearchWzk, true, G)
        .Bool("SearchGed", &O::SearchGed, true, G)
        .Bool("SearchBak", &O::SearchBak, true, G);

    // The window state is an int and the bounds are one composite value, each with its own rule.
    // Both are saved with the session, apart from the width and height of the input form, which
    // are separate int rows in "Allgemein".
    b.Section("Position")
        .Int("Status", &O::PositionStatus, 3, S).Rule(OptRule::WindowStatus)
        .Bounds("Pos", &O::PositionPos, S).Rule(OptRule::WindowBounds);

    // Keys their owners read and write one value at a time.
    b.Section("GedcomDate")
        .Text("GedcomDateSeparator", &O::GedcomDateSeparator, "", W).Load(OptLoad::AtOnce).Rule(OptRule::DateSeparator)
        .Text("GedcomShortDateFormat", &O::GedcomShortDateFormat, "", W).Load(OptLoad::AtOnce).Rule(OptRule::ShortDateFormat);
    // the tag catalogue keeps these itself
    b.Section("FavTags")
        .Owned("IndiFavTags", "NAME,BIRT,CHR,RELI,OCCU,DEAT,BURI")
        .Owned("FamFavTags", "MARR");
    // The key differs from "Geburtsname" in "Textbausteine" by its last letter and is an int, not
    // a text. Its member Geburtsnamen has to be kept apart from Geburtsname in the same way.
    b.Section("Datenangleicher")
        .Int("Geburtsnamen", &O::Geburtsnamen, 1, W).Load(OptLoad::AtOnce);

    // The list is returned by a copy of the member, which is cheap because QList shares its data.
    // When the Builder is destroyed, the caller is left as the sole holder of the rows.
    return b.rows;
}

// Makes one hash key of a section and a key. Case is folded so that spellings such as
// "AhnenPoster" and "Ahnenposter" lead to the same row. The index and the lookup must both use
// this function, otherwise their strings would not match.
QString FoldKey(const QString& section, const QString& key)
{
    // The control character keeps the two parts apart. Without it "ab" with "c" and "a" with "bc"
    // would both become "abc"; with it they stay different, as long as no section or key contains
    // that character itself.
    return section.toCaseFolded() + QLatin1Char('\x1f') + key.toCaseFolded();
}

}  // namespace

// The reference stays valid until the static objects are destroyed at program end, and so do
// pointers to single rows, since nothing changes the list after it is built.
const QList<OptionDef>& OptionTable()
{
    // Built on the first call, not at program start, so other static objects may call this while
    // they are being initialised. The language guarantees that simultaneous first calls build the
    // table once.
    static const QList<OptionDef> table = BuildTable();
    return table;
}

// Compares row by row, because pointers to members have no standard hash that an index could use.
// The time grows with the length of the table, so a loop that needs the same row repeatedly should
// keep the pointer, which remains valid.
const OptionDef* FindOption(const OptMember& member)
{
    // Two std::monostate values compare equal. Without this test a binding without an option would
    // match the first row without a member, which is ShowSplash, instead of getting null.
    if (std::holds_alternative<std::monostate>(member))
        return nullptr;
    // Variants are equal when they hold the same alternative with the same value, so an int member
    // never matches a bool member. The list is const, so the loop does not detach it and the
    // address of d is that of the row in the table itself.
    for (const OptionDef& d : OptionTable())
        if (d.member == member)
            return &d;
    // Reached when a member exists but has no row. Callers have to test for null, as they do for a
    // binding without an option.
    return nullptr;
}

// Finds rows by their current name in any upper or lower case, including those without a member.
// Names given with Older are not searched: "Suchen" with "Beruf" returns null, while "search" with
// "OCCU" finds the row for SearchOccu.
const OptionDef* FindOption(const QString& section, const QString& key)
{
    // Filled once, on the first call, and read from then on. The initialiser calls OptionTable, so
    // the table is complete before the index and is destroyed after it; the stored pointers never
    // outlive the rows.
    static const QHash<QString, const OptionDef*> index = [] {
        QHash<QString, const OptionDef*> h;
        // The loop variable has to be a reference. With a copy of the row, &d would point to a
        // temporary object that is gone after each pass. If two rows had the same folded name,
        // insert would keep the later one.
        for (const OptionDef& d : OptionTable())
            h.insert(FoldKey(d.section, d.key), &d);
        return h;
    }();
    // value returns the given null pointer for an unknown name and inserts nothing, so failed
    // lookups do not make the index grow.
    return index.value(FoldKey(section, key), nullptr);
}

}  // namespace wzk
