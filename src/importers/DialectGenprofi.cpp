// GENPROFI files: names with marker characters, numbered facts with compact
// dates and qualifier letters, register and additional texts, citations,
// pictures, godparents and witnesses as person links, family members and
// place details, all in GP_ tags.  The first pass converts them through the
// fact-code table (GENProfi-Tags.ini); the second removes every GP_ line left.

#include "importers/DialectRules.h"
#include "importers/GenprofiTags.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PlaceIndex.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "dates/DateFormat.h"
#include "dates/DateInput.h"
#include "services/Language.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <mutex>

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;

// What the fact rule decided for the node being visited; the rules after it
// on the same node read it.
thread_local QString gTarget;

// The key must begin with the seven characters "GEDCOM.", because the fallback cuts off exactly
// that many: GEDCOM.AFT gives AFT when there is no name table or its text for the key is empty.
QString Keyword(const char* key)
{
    const QString k = QString::fromLatin1(key);
    const QString word = TagNames ? TagNames->GetKeywordText(k) : QString();
    return word.isEmpty() ? k.mid(7) : word;  // without names: the GEDCOM word
}

// The value without trailing blanks (and characters below them).
QString RightTrimmed(const QString& v)
{
    // Blanks at the front stay, so an indented text keeps its indentation; a value of blanks alone
    // becomes empty.
    qsizetype n = v.size();
    while (n > 0 && v[n - 1].unicode() <= 32)
        --n;
    return v.left(n);
}

bool StartsWith(const TMyData* n, QStringView prefix) { return n->GetTag().startsWith(prefix); }

TMyData* RootOf(TMyData* n) { return n->GetRoot(); }

// --- Names of a person -------------------------------------------------------

void AddNameLine(TMyData* indi, const QString& value, const char16_t* part, const QString& partValue,
                 const char16_t* type)
{
    // A new NAME line is added on each call and no existing one is changed, so a person with three
    // variants gets three lines beside the main name.
    TMyData* name = indi->NewChild(u"NAME");
    name->SetValue(value);
    name->NewChild(QStringView(part))->SetValue(partValue);
    name->NewChild(u"TYPE")->SetValue(QString::fromUtf16(type));
}

// Codes that give a NAME line of their own. #0, #2, #3, #4 and #V are handled by PersonNames
// before it searches here, and a code found in neither place adds no name.
const struct {
    const char16_t* Code;
    const char16_t* Type;
} kNameTypes[] = {
    {u"#1", u"unified"}, {u"#A", u"adoption"}, {u"#B", u"byname"}, {u"#G", u"called"},  {u"#H", u"unified"},
    {u"#L", u"variant"}, {u"#N", u"change"},   {u"#P", u"patronym"}, {u"#S", u"variant"}, {u"#U", u"probably"},
};

// A record converted already (no GP_ line left) is left as it is: its names
// would be read again from nothing, a family without its fact lines would
// get a marriage.
bool HasGpLine(TMyData* n)
{
    // Only direct children count; a GP_ line deeper in the record does not make it look
    // unconverted.
    for (const TMyData::Entry& e : n->Children())
        if (e.Node && e.Node->GetTag().startsWith(u"GP_"))
            return true;
    return false;
}

bool IsPersonRoot(TMyData* n) { return n->Level == 0 && n->GetTag() == u"INDI" && HasGpLine(n); }

// Builds the main NAME from two sources: the words of GP_VNAMENTYP, whose first character may be a
// marker, and the GP_NAME lines, whose GP_NAME_TYP says which part of the name they hold. Marked
// words and typed names go to lines of their own; what remains is put together at the end, when
// all parts are known.
R PersonNames(TMyData* indi)
{
    QStringList given = SubValue(indi, u"GP_VNAMENTYP").split(u' ');
    TMyData* main = FirstSub(indi, u"NAME");
    if (!main)
        main = indi->ForcePath(u"NAME");
    // Backwards, because removeAt shifts the words behind i. From "Anna +Anni" the word at 1
    // becomes NICK Anni and is removed, and index 0 still points at Anna.
    for (qsizetype i = given.size() - 1; i >= 0; --i) {
        const QString g = given[i];
        // Two blanks in a row, or an empty value, split into empty words, and those have no first
        // character to look at below.
        if (g.isEmpty())
            continue;
        const QString bare = g.mid(1);
        switch (g[0].unicode()) {
        case u'*':
            main->NewChild(u"_RUFNAME")->SetValue(bare);
            break;
        case u'+':
            main->NewChild(u"NICK")->SetValue(bare);
            given.removeAt(i);
            break;
        // Such a word leaves the main name and becomes a NAME line that holds a given name and no
        // surname.
        case u'!':
        case u'~':
            AddNameLine(indi, bare, u"GIVN", bare, g[0] == u'!' ? u"called" : u"variant");
            given.removeAt(i);
            break;
        default:
            break;
        }
    }
    QString surname, prefix;
    for (const TMyData::Entry& e : indi->Children()) {
        TMyData* line = e.Node.get();
        if (!line || line->GetTag() != u"GP_NAME")
            continue;
        const QString v = line->GetValue();
        // The part behind the comma is the surname prefix: "Berg, von" gives s = Berg and p = von.
        // Without a comma the whole value is the name.
        const qsizetype comma = v.indexOf(u',');
        QString s = comma < 0 ? v : Trimmed(v.left(comma));
        const QString p = comma < 0 ? QString() : Trimmed(v.mid(comma + 1));
        const QString t = SubValue(line, u"GP_NAME_TYP");
        // Only the main surname keeps its prefix apart, for SPFX. The other kinds have no such
        // field here, so the prefix goes back in front: "Berg, von" becomes "von Berg".
        if (t.isEmpty() || t == u"#0")
            prefix = p;
        else
            s = JoinWithSpace(p, s);
        if (t.isEmpty() || t == u"#0") {
            surname = s;
        } else if (t == u"#2") {
            main->NewChild(u"NPFX")->SetValue(s);
        } else if (t == u"#3") {
            // Types #3 and #4 extend the surname gathered so far, with a comma or with a blank, so
            // the order of the GP_NAME lines decides the order of the parts.
            surname = JoinWithComma(surname, s);
        } else if (t == u"#4") {
            surname = JoinWithSpace(surname, s);
        } else if (t == u"#V") {
            main->NewChild(u"_MARNM")->SetValue(s);
        } else {
            for (const auto& nt : kNameTypes)
                if (t == QStringView(nt.Code))
                    AddNameLine(indi, u'/' + s + u'/', u"SURN", s, nt.Type);
        }
    }
    const QString givenNames = given.join(u' ');
    // The two substitute names are used only if neither given name, surname nor prefix was found;
    // the second is asked only when the first is empty.
    if (givenNames.isEmpty() && surname.isEmpty() && prefix.isEmpty()) {
        surname = SubValue(indi, u"GP_NAME_DAR1");
        if (surname.isEmpty())
            surname = SubValue(indi, u"GP_NAME_DAR2");
    }
    // The surname stands between slashes, as GEDCOM wants it, with its prefix inside them: Anna,
    // von and Berg give "Anna /von Berg/".
    main->SetValue(JoinWithSpace(givenNames, u'/' + JoinWithSpace(prefix, surname) + u'/'));
    main->SetValueByPath(u"GIVN", givenNames);
    // SPFX is written only if there is a prefix, whereas GIVN and SURN are set even when empty.
    if (!prefix.isEmpty())
        main->SetValueByPath(u"SPFX", prefix);
    main->SetValueByPath(u"SURN", surname);
    return R::Keep;
}

// --- Marriage marker, godparents and witnesses -------------------------------

bool IsFamilyRoot(TMyData* n) { return n->Level == 0 && n->GetTag() == u"FAM" && HasGpLine(n); }

// A family with neither a marriage fact nor one that keeps it unmarried gets
// a marriage marker; one with a MARR line has one already (a second would
// duplicate it).
bool WantsMarriage(TMyData* fam)
{
    // The facts are looked for under their raw GP_SACH_ tags, so this must be asked before the
    // fact rule has renamed them.
    return !FirstSub(fam, u"GP_SACH_#105") && !FirstSub(fam, u"GP_SACH_#102") && !FirstSub(fam, u"GP_SACH_#103") &&
           !FirstSub(fam, u"MARR");
}

R AddMarriage(TMyData* fam)
{
    // In GEDCOM the value Y states that the event took place although no date or place is given.
    fam->NewChild(u"MARR")->SetValue(QStringLiteral("Y"));
    return R::Keep;
}


// Hangs the person named by the line n as an _ASSO with its relation below the event of the
// parent. The event is created if missing and shared afterwards: the first GP_PAT line makes CHR,
// a second one finds it and adds just another _ASSO.
R PersonLink(TMyData* n, const char16_t* factCode, const char16_t* eventTag, const char* relation)
{
    // Not tested for null here; both rules that lead to this function carry HasParent as their
    // condition.
    TMyData* parent = n->GetParent();
    // While the numbered fact stands unconverted beside the line, nothing is written, since an
    // event made here would be a second one next to that fact.
    if (FirstSub(parent, QStringView(factCode)))
        return R::Keep;
    TMyData* event = FirstSub(parent, QStringView(eventTag));
    if (!event) {
        event = parent->NewChild(QStringView(eventTag));
        event->SetValue(QStringLiteral("Y"));
    }
    TMyData* asso = event->NewChild(u"_ASSO");
    asso->SetValue(n->GetValue());
    asso->NewChild(u"RELA")->SetValue(QString::fromLatin1(relation));
    ++ImportChangeCount;
    return R::Keep;
}

R Godparent(TMyData* n) { return PersonLink(n, u"GP_SACH_#002", u"CHR", "Godparent"); }
R WitnessLink(TMyData* n) { return PersonLink(n, u"GP_SACH_#102", u"MARR", "Witness_of_Marriage"); }

// These do not match the prefix GP_SACH_ of the fact rule, because an F follows where that prefix
// has its underscore. The rule table deletes them.
bool IsFamilyFactLine(TMyData* n) { return StartsWith(n, u"GP_SACHFAM_"); }

// --- Dates -------------------------------------------------------------------

// A date in the compact form (year, month, day as eight digits) or with dots
// (day, month, year, split at the dots: "1.3.1890" is 1 March 1890).
void DateParts(const QString& date, int& year, int& month, int& day)
{
    // A part that is missing or no number becomes 0: "1.3" gives day 1, month 3, year 0.
    if (date.contains(u'.')) {
        const QStringList p = date.split(u'.');
        day = p.value(0).trimmed().toInt();
        month = p.value(1).trimmed().toInt();
        year = p.value(2).trimmed().toInt();
        return;
    }
    // "18900301" gives 1890, 3 and 1. A shorter value leaves the rest 0, so "1890" is a year
    // without month and day.
    year = date.mid(0, 4).toInt();
    month = date.mid(4, 2).toInt();
    day = date.mid(6, 2).toInt();
}

QString DateOf(const QString& date)
{
    int y = 0, m = 0, d = 0;
    DateParts(date, y, m, d);
    return FormatDateParts(y, m, d);
}

}  // namespace

// Turns a raw date and its one-letter qualifier into date text: "18900301" with "v" gives the
// keyword for before, then the formatted date. The question mark group adds its sign behind the
// date instead. An empty or unknown qualifier gives the bare date.
QString GenprofiDateText(const QString& date, const QString& qualifier)
{
    const QString text = DateOf(date);
    const QString q = qualifier.trimmed();
    // The whole qualifier must equal a letter; case is not folded, which is why both forms are
    // listed in each call.
    const auto is = [&](std::initializer_list<const char16_t*> letters) {
        for (const char16_t* l : letters)
            if (q == QStringView(l))
                return true;
        return false;
    };
    if (is({u">", u"n", u"N"}))
        return JoinWithSpace(Keyword("GEDCOM.AFT"), text);
    if (is({u"<", u"v", u"V"}))
        return JoinWithSpace(Keyword("GEDCOM.BEF"), text);
    if (is({u"?", u"f", u"F"}))
        return text + u'?';
    // GEDCOM has no keyword for this, so the word comes from the translations.
    if (is({u"w", u"W"}))
        return JoinWithSpace(TranslateKey(QStringLiteral("probably")), text);
    if (is({u"u", u"U"}))
        return JoinWithSpace(Keyword("GEDCOM.ABT"), text);
    if (is({u"b", u"B"}))
        return JoinWithSpace(Keyword("GEDCOM.TO"), text);
    if (is({u"a", u"A", u"s", u"S"}))
        return JoinWithSpace(Keyword("GEDCOM.FROM2"), text);
    if (is({u"g", u"G"}))
        return JoinWithSpace(Keyword("GEDCOM.EST"), text);
    if (is({u"r", u"R"}))
        return JoinWithSpace(Keyword("GEDCOM.CAL"), text);
    return text;
}

// Joins two dates to one text. The first is finished text from GenprofiDateText, the second is
// still raw and is formatted here. The letters have their own meaning in this place: "v" stands
// for a period from one date to the other, not for before as in GenprofiDateText.
QString GenprofiDateRangeText(const QString& first, const QString& second, const QString& qualifier)
{
    // The common case of a single date, which must pass through unchanged.
    if (second.isEmpty() && qualifier.isEmpty())
        return first;
    const QString to = DateOf(second);
    const QString q = qualifier.trimmed();
    if (q == u"v" || q == u"V")
        return JoinWithSpace(JoinWithSpace(Keyword("GEDCOM.FROM"), first), JoinWithSpace(Keyword("GEDCOM.TO"), to));
    if (q == u"z" || q == u"Z")
        return JoinWithSpace(JoinWithSpace(Keyword("GEDCOM.BET"), first), JoinWithSpace(Keyword("GEDCOM.AND"), to));
    if (q == u"o" || q == u"O")
        return JoinWithSpace(JoinWithSpace(first, TranslateKey(QStringLiteral("or"))), to);
    // The dash appears only between two dates; if one text is empty the other stands alone.
    return JoinNonEmpty(first, to, QStringLiteral(" - "));
}

namespace {

// Events that happen once. Two dates on one of them are the limits of a single day, not a period,
// so ConvertDate reads them as between and and.
bool RangeKind(const QString& tag)
{
    for (const char16_t* t : {u"BIRT", u"CHR", u"DEAT", u"BURI", u"FCOM", u"CONF", u"ENGA", u"MARR", u"DIV"})
        if (tag == QStringView(t))
            return true;
    return false;
}

// Merges the two date lines of a fact and their qualifiers into one DATE line. The line for the
// first date is reused, or that for the second if there is no first; with both present, the second
// keeps its GP_ tag and goes in the second pass. gTarget must already hold the tag chosen for this
// fact.
void ConvertDate(TMyData* fact, const char16_t* fromTag, const char16_t* toTag)
{
    TMyData* line = FirstSub(fact, QStringView(fromTag));
    if (!line)
        line = FirstSub(fact, QStringView(toTag));
    if (!line)
        return;
    QString text = GenprofiDateText(SubValue(fact, QStringView(fromTag)), SubValue(fact, u"GP_DAT_V_STAT"));
    QString range = SubValue(fact, u"GP_DATUM_B_STAT");
    const QString second = SubValue(fact, QStringView(toTag));
    // Example: a BIRT with 18900301 and 18900305 and no range letter gets "z" and becomes between
    // the first and the fifth of March. For a target outside RangeKind the two dates are joined
    // with a dash.
    if (range.isEmpty() && !second.isEmpty() && RangeKind(gTarget))
        range = QStringLiteral("z");
    text = GenprofiDateRangeText(text, second, range);
    line->SetValue(NormalizeDateInput(text));
    // Renaming comes last, because the dates above are looked up by their GP_ tags.
    Retag(line, QStringLiteral("DATE"));
}

// --- Facts -------------------------------------------------------------------

bool IsFact(TMyData* n)
{
    // The underscore at the end of the prefix and the two exclusions leave the numbered facts; the
    // tags shut out here would otherwise be looked up as codes and turned into EVEN lines.
    const QString& tag = n->GetTag();
    return tag.startsWith(u"GP_SACH_") && !tag.startsWith(u"GP_SACH_##") && tag != u"GP_SACH_KZ";
}

// Once, whichever thread asks first.
void LoadTables()
{
    static std::once_flag loaded;
    // A thread that comes while another is loading waits until the tables are complete, so they
    // can be read without a lock afterwards. A table that exists already is kept.
    std::call_once(loaded, [] {
        if (!GenprofiIndiTags) {
            GenprofiIndiTags = std::make_unique<TGenprofiTagTable>();
            LoadGenprofiTagTable(GenprofiIndiTags.get(), QStringLiteral("INDI"));
        }
        if (!GenprofiFamTags) {
            GenprofiFamTags = std::make_unique<TGenprofiTagTable>();
            LoadGenprofiTagTable(GenprofiFamTags.get(), QStringLiteral("FAM"));
        }
    });
}

// Matches every line, as its rule has neither tag nor condition, and so clears the decision of the
// line visited before. Without that, rules 8 and 9, which ask only for gTarget, would also move
// the lines that follow a godparent or witness fact.
R Start(TMyData* n)
{
    LoadTables();
    gTarget.clear();
    return TrimValue(n);
}

// Callers pass the GEDCOM tag together with the raw fact tags, since the event beside this line
// may or may not have been converted yet.
bool ParentHasEither(TMyData* n, std::initializer_list<const char16_t*> tags)
{
    TMyData* p = n->GetParent();
    if (!p)
        return false;
    for (const char16_t* t : tags)
        if (FirstSub(p, QStringView(t)))
            return true;
    return false;
}

// Converts one numbered fact in four steps: note which details it has, choose the target tag from
// the table and those details, rename the line or mark it for the rules on its children, then
// distribute its text and dates. The choice stays in gTarget for ConvertDate and for rules 8 and
// 9.
R Fact(TMyData* n)
{
    // Cuts off the eight characters of "GP_SACH_": GP_SACH_#102 gives #102.
    const QString code = n->GetTag().mid(8);
    // These flags are taken before anything is changed, since the steps below rename and add
    // lines.
    const bool date = FirstSub(n, u"GP_DAT_V") || FirstSub(n, u"GP_DAT_B") || FirstSub(n, u"GP_DAR_DAT_V") ||
                      FirstSub(n, u"GP_DAR_DAT_B");
    const bool place = FirstSub(n, u"PLAC");
    const bool reg = FirstSub(n, u"GP_REG");
    const bool note = FirstSub(n, u"NOTE") || FirstSub(n, u"GP_ZUS");
    // The source name sits one level deeper, below the citation line, so the direct children are
    // not enough.
    const bool source = n->HasDescendant(u"GP_Q_QUELLE");
    TMyData* root = RootOf(n);
    const bool person = root->GetTag() == u"INDI";
    // A record that is neither person nor family has no table, and its facts become EVEN.
    const TGenprofiTagTable* table = person ? GenprofiIndiTags.get()
                                     : root->GetTag() == u"FAM" ? GenprofiFamTags.get()
                                                                : nullptr;
    const TGDFTag* entry = table ? table->Find(code) : nullptr;
    QString type, noteText, cause;
    if (entry) {
        gTarget = entry->TargetTag;
        type = entry->TypeText;
        noteText = entry->AddNoteKey.isEmpty() ? QString() : TranslateKey(entry->AddNoteKey);
        cause = entry->CauseKey.isEmpty() ? QString() : TranslateKey(entry->CauseKey);
        if (entry->IsPrimary)
            n->SetValueByPath(u"_PRIM", QStringLiteral("Y"));
        // Replaces the target from the table. The type is dropped with it, because it described
        // the event the line no longer becomes.
        const auto set = [&](const char* tag) {
            gTarget = QString::fromLatin1(tag);
            type.clear();
        };
        const bool onlyZus = !FirstSub(n, u"NOTE") && FirstSub(n, u"GP_ZUS");
        // A fact is turned into a plain note, source or picture only if it has nothing else. With
        // a date or a place, for instance, it keeps the target from the table, so that the detail
        // still has an event to belong to.
        if ((entry->IsNote || entry->IsNameNote) && note && !date && !place && !reg && !source)
            set("NOTE");
        if (entry->IsSource && source && !date && !place && !reg)
            set("SOUR");
        if (entry->IsMedia && !date && !place && !reg && !note && !source) {
            set("OBJE");
            // The first picture of this fact is marked as the primary one of the person. Picture
            // later moves the _CTYP line below FILE.
            if (code == u"#POR")
                if (TMyData* bild = FirstSub(n, u"GP_BILD")) {
                    bild->SetValueByPath(u"_PRIM", QStringLiteral("Y"));
                    bild->SetValueByPath(u"_CTYP", QStringLiteral("person"));
                }
        }
        // Needs a christening beside the fact, converted or not, since GodparentsBelowChristening
        // has to find one to put the line under. Witnesses below work the same way with the
        // marriage.
        if (entry->IsGodparents && !date && !place && !reg && !source && onlyZus &&
            (ParentHasEither(n, {u"CHR"}) || ParentHasEither(n, {u"GP_SACH_#002"})))
            set("_GODP");
        if (entry->IsWitnesses && !date && !place && !reg && !source && onlyZus &&
            ParentHasEither(n, {u"MARR", u"GP_SACH_#102", u"GP_SACH_#103"}))
            set("_WITN");
    } else {
        // The code itself becomes the TYPE, so an entry the table does not know still shows where
        // it came from.
        gTarget = QStringLiteral("EVEN");
        type = code;
    }

    if (gTarget == u"NOTE") {
        // The value is a mark, not text: AdditionalText sees it on its parent and copies the note
        // to the record. The line keeps its GP_ tag and so disappears in the second pass.
        n->SetValue(QStringLiteral("NOTE"));
        if (TMyData* first = FirstSub(n, u"NOTE")) {
            // entry cannot be null here, since without one the target is EVEN.
            TMyData* to = entry->IsNameNote ? FirstSub(root, u"NAME") : root;
            if (to)
                AppendCopy(to, first);
        }
    } else if (gTarget == u"SOUR" || gTarget == u"OBJE") {
        // The same kind of mark, read by Citation and Picture on their parent.
        n->SetValue(gTarget);
    } else {
        Retag(n, gTarget);
        if (!type.isEmpty())
            n->SetValueByPath(u"TYPE", type);
        // Empty from here on, so that the text below can become the value. The marked lines above
        // keep theirs, which shuts them out of that step.
        n->SetValue(QString());
    }

    // The register text comes first. Only these three targets fall back to the additional text,
    // and it is renamed so that rule 12 does not make a note of it as well.
    TMyData* text = FirstSub(n, u"GP_REG");
    if (!text && (gTarget == u"EVEN" || gTarget == u"_GODP" || gTarget == u"_WITN")) {
        text = FirstSub(n, u"GP_ZUS");
        if (text)
            Retag(text, QStringLiteral("GP_ZUS_DONE"));
    }
    if (text) {
        if (n->GetValue().isEmpty()) {
            const QString kind = JoinNonEmpty(gTarget, type, QStringLiteral("."));
            // The tag information is asked for tag and type joined by a dot. If it is not loaded,
            // only godparents of a person and witnesses of a family take the text as their value.
            const bool valueField = person ? ((TagInfo && TagInfo->IndiTagProperty(kind, 2)) || gTarget == u"_GODP")
                                           : ((TagInfo && TagInfo->FamTagProperty(kind, 2)) || gTarget == u"_WITN");
            if (valueField) {
                n->SetValue(RightTrimmed(text->GetValue()));
                // Each step that uses the text empties it, so it ends up in one place only: value,
                // cause or note.
                text->SetValue(QString());
            }
        }
        // For a death the text is taken as its cause, unless the table has supplied one; then it
        // goes on to the note.
        if (gTarget == u"DEAT" && cause.isEmpty()) {
            cause = text->GetValue();
            text->SetValue(QString());
        }
        if (!text->GetValue().isEmpty()) {
            noteText = text->GetValue();
            text->SetValue(QString());
        }
    }
    if (!noteText.isEmpty())
        n->NewChild(u"NOTE")->SetValue(noteText);
    if (!cause.isEmpty())
        n->SetValueByPath(u"CAUS", cause);
    if (FirstSub(n, u"GP_DAT_V") || FirstSub(n, u"GP_DAT_B"))
        ConvertDate(n, u"GP_DAT_V", u"GP_DAT_B");
    if ((FirstSub(n, u"GP_DAR_DAT_V") || FirstSub(n, u"GP_DAR_DAT_B")) &&
        !ParentHasEither(n, {u"GP_DAT_V", u"GP_DAT_B"}))
        ConvertDate(n, u"GP_DAR_DAT_V", u"GP_DAR_DAT_B");
    return R::Keep;
}

// A godparent or witness text goes below the christening or the marriage.
bool TargetIs(TMyData* n, const char16_t* tag) { return n->GetParent() && gTarget == QStringView(tag); }
bool GodparentText(TMyData* n) { return TargetIs(n, u"_GODP"); }
bool WitnessText(TMyData* n) { return TargetIs(n, u"_WITN"); }

// Copies the line below the first of the listed events the parent has and deletes the original.
// The converted tag is asked before the raw ones. If no event is found the line stays where it is.
R CopyBelowFirst(TMyData* n, std::initializer_list<const char16_t*> tags)
{
    TMyData* p = n->GetParent();
    for (const char16_t* t : tags)
        if (TMyData* event = FirstSub(p, QStringView(t))) {
            AppendCopy(event, n);
            return R::Delete;
        }
    return R::Keep;
}
R GodparentsBelowChristening(TMyData* n) { return CopyBelowFirst(n, {u"CHR", u"GP_SACH_#002"}); }
R WitnessesBelowMarriage(TMyData* n) { return CopyBelowFirst(n, {u"MARR", u"GP_SACH_#102", u"GP_SACH_#103"}); }

// --- Places, citations, texts, pictures, members ------------------------------

// The qualifiers of a place are applied on the place line itself, before
// its place record is looked up, so that the record is made for the
// qualified name (one visit of each GP_ORT_STAT would come after it).
bool HasPlaceQualifier(TMyData* n) { return FirstSub(n, u"GP_ORT_STAT"); }

R PlaceQualifiers(TMyData* plac)
{
    // The name is read afresh for each qualifier, so several add up: Berlin with "f" and then "b"
    // becomes "Berlin?" and then "bei Berlin?".
    for (int i = 0; i < plac->ChildCount(); ++i) {
        TMyData* q = plac->GetChild(i);
        if (!q || q->GetTag() != u"GP_ORT_STAT")
            continue;
        const QString v = q->GetValue(), place = plac->GetValue();
        if (v == u"u" || v == u"U")
            plac->SetValue(JoinWithSpace(QStringLiteral("im Raum"), place));
        else if (v == u"b" || v == u"B")
            plac->SetValue(JoinWithSpace(QStringLiteral("bei"), place));
        else if (v == u"f" || v == u"F" || v == u"?")
            plac->SetValue(place + u'?');
        else if (v == u"w" || v == u"W")
            plac->SetValue(JoinWithSpace(TranslateKey(QStringLiteral("probably")), place));
        // The new tag keeps the qualifier from being applied twice, and as it still begins with
        // GP_ the second pass removes it. A letter not known above is marked too, without changing
        // the name.
        Retag(q, QStringLiteral("GP_ORT_STAT_DONE"));
        ++ImportChangeCount;
    }
    return R::Keep;
}


// Sources by title: one hash per open data, kept in step with the source
// list, so that a file of many citations is not searched line by line.
class TSourceTitles {
public:
    // Gives the first source with this title, or null. The hash may be out of date, so a hit is
    // compared with the record itself; if the title no longer fits, the list is read again from
    // the start.
    TMyData* Find(const QString& title)
    {
        Sync();
        const auto it = m_byTitle.constFind(title);
        if (it == m_byTitle.constEnd())
            return nullptr;
        TMyData* s = AllData->GetRecord(QStringLiteral("SOUR"), it.value());
        if (s && s->GetValueByPath(u"TITL") == title)
            return s;
        // Forgetting the data makes the next Sync start over even if the number of sources is
        // unchanged.
        m_data = nullptr;  // changed behind the hash: read again
        Sync();
        const auto again = m_byTitle.constFind(title);
        return again == m_byTitle.constEnd() ? nullptr : AllData->GetRecord(QStringLiteral("SOUR"), again.value());
    }

private:
    void Sync()
    {
        const TRecordList* list = AllData->GetRecordList(QStringLiteral("SOUR"));
        const int count = list ? list->Count() : 0;
        // Other data or a shorter list means the positions read so far no longer hold. Otherwise
        // only the sources added since the last call are read.
        if (m_data != AllData || count < m_synced) {
            m_byTitle.clear();
            m_synced = 0;
            m_data = AllData;
        }
        for (; m_synced < count; ++m_synced)
            if (TMyData* s = list->RecordAt(m_synced)) {
                const QString title = s->GetValueByPath(u"TITL");
                if (!m_byTitle.contains(title))  // the first with the title is the one found
                    m_byTitle.insert(title, s->GetXrefId());
            }
    }
    const TAllData* m_data = nullptr;
    int m_synced = 0;
    // Holds record ids, not pointers, so a source removed meanwhile is simply not found.
    QHash<QString, QString> m_byTitle;
};
thread_local TSourceTitles gSources;

// Turns a citation into a pointer to a SOUR record, shared by all citations with the same title.
// Title and abbreviation stand in for each other when one is missing.
R Citation(TMyData* n)
{
    Retag(n, QStringLiteral("SOUR"));
    QString abbr = SubValue(n, u"GP_Q_QUELLE"), title = SubValue(n, u"GP_Q_AUS");
    if (title.isEmpty())
        title = abbr;
    if (abbr.isEmpty())
        abbr = title;
    const QString reg = SubValue(n, u"GP_Q_REG");
    if (!reg.isEmpty()) {
        // The register is part of both names, so two registers of one book become two sources. It
        // is not added to a name that contains it already.
        if (!abbr.contains(reg))
            abbr = JoinWithComma(abbr, reg);
        if (!title.contains(reg))
            title = JoinWithComma(title, reg);
    }
    TMyData* source = gSources.Find(title);
    if (!source) {
        // The hash needs no entry here: the next Find reads the new record from the list. Its TITL
        // must be set by then.
        source = AllData->CreateRecord(QStringLiteral("SOUR"));
        source->NewChild(u"TITL")->SetValue(title);
        if (!abbr.isEmpty())
            source->NewChild(u"ABBR")->SetValue(abbr);
    }
    n->SetValue(source->GetXrefId());
    // Page 12 and position 3 give "S. 12/3"; with only one of them there is no slash. "S." is the
    // German abbreviation for page.
    const QString pages = JoinNonEmpty(SubValue(n, u"GP_Q_SEITE"), SubValue(n, u"GP_Q_POS"), QStringLiteral("/"));
    if (!pages.isEmpty())
        n->NewChild(u"PAGE")->SetValue(QStringLiteral("S. ") + pages);
    if (TMyData* orig = FirstSub(n, u"GP_Q_ORIG"))
        n->NewChild(u"TEXT")->SetValue(orig->GetValue());
    if (TMyData* komm = FirstSub(n, u"GP_Q_KOMM"))
        n->NewChild(u"NOTE")->SetValue(komm->GetValue());
    // The parent was marked by Fact and will be deleted, so the citation is saved at the record.
    // This comes last, so that the copy has all the lines added above.
    if (n->GetParent()->GetValue() == u"SOUR")
        AppendCopy(RootOf(n), n);
    return R::Keep;
}

R AdditionalText(TMyData* n)
{
    Retag(n, QStringLiteral("NOTE"));
    n->SetValue(RightTrimmed(n->GetValue()));
    // The mark set by Fact: the note moves up to the record, as its parent goes in the second
    // pass.
    if (n->GetParent() && n->GetParent()->GetValue() == u"NOTE")
        AppendCopy(RootOf(n), n);
    return R::Keep;
}

// The last GP_BILD_BESCH below the node, deepest and last first, among its
// children before `before`.
TMyData* LastDescendant(TMyData* node, QStringView tag, int before)
{
    for (int i = before - 1; i >= 0; --i) {
        TMyData* c = node->GetChild(i);
        if (!c)
            continue;
        if (TMyData* d = LastDescendant(c, tag, c->ChildCount()))
            return d;
        if (c->GetTag() == tag)
            return c;
    }
    return nullptr;
}

// The pictures of a parent take its descriptions from the last one back:
// the next search starts where the last one ended (the description taken,
// a direct child, is marked done), so many pictures in one fact take one
// walk of it, not one each.  The place is checked before it is trusted.
struct TDescriptionCursor {
    const TMyData* parent = nullptr;
    int index = -1;
    const TMyData* taken = nullptr;
};
thread_local TDescriptionCursor DescriptionCursor;

TMyData* NextDescription(TMyData* parent)
{
    static const QString done = QStringLiteral("GP_BILD_BESCH_DONE");
    const TDescriptionCursor c = DescriptionCursor;
    // The remembered line is compared with the child now at that position before it is read, so a
    // pointer to a line that is gone is not followed.
    const bool resume = c.parent == parent && c.index >= 0 && c.index < parent->ChildCount() &&
                        parent->GetChild(c.index) == c.taken && c.taken->GetTag() == done;
    // Cleared first and set again only for a direct child. After a description found deeper down
    // the next search therefore begins at the end again.
    DescriptionCursor = {};
    for (int i = (resume ? c.index + 1 : parent->ChildCount()) - 1; i >= 0; --i) {
        TMyData* child = parent->GetChild(i);
        if (!child)
            continue;
        if (TMyData* d = LastDescendant(child, u"GP_BILD_BESCH", child->ChildCount()))
            return d;
        if (child->GetTag() == u"GP_BILD_BESCH") {
            DescriptionCursor = {parent, i, child};
            return child;
        }
    }
    return nullptr;
}

// The picture line becomes OBJE and its file name moves to a FILE line with the format below it.
R Picture(TMyData* n)
{
    Retag(n, QStringLiteral("OBJE"));
    const QString file = n->GetValue();
    TMyData* fileLine = n->NewChild(u"FILE");
    fileLine->SetValue(file);
    if (TMyData* ctyp = FirstSub(n, u"_CTYP"))
        MoveUnder(ctyp, fileLine);
    const qsizetype dot = file.lastIndexOf(u'.');
    // "bild.JPG" gives jpg. A name without a dot, or with nothing behind it, has the format
    // unknown.
    const QString ext = dot >= 0 ? file.mid(dot + 1).toLower() : QString();
    fileLine->NewChild(u"FORM")->SetValue(ext.isEmpty() ? QStringLiteral("unknown") : ext);
    n->SetValue(QString());
    if (TMyData* p = n->GetParent())
        if (TMyData* desc = NextDescription(p)) {
            if (!desc->GetValue().isEmpty())
                n->NewChild(u"TITL")->SetValue(desc->GetValue());
            // Also done for an empty description, so that the next picture moves on to another.
            // The new tag must equal the one NextDescription compares with, or it could not
            // resume.
            Retag(desc, desc->GetTag() + QStringLiteral("_DONE"));
        }
    // Below a fact marked by Fact the finished picture is copied to the record, as with citations.
    if (n->GetParent() && n->GetParent()->GetValue() == u"OBJE")
        AppendCopy(RootOf(n), n);
    return R::Keep;
}

bool IsMember(TMyData* n)
{
    return StartsWith(n, u"GP_MANN") || StartsWith(n, u"GP_FRAU") || StartsWith(n, u"GP_KIND") ||
           n->GetTag() == u"GP_ADOPT";
}

// A member of the family: the person gets a link to it unless one to this
// family exists (a person in two families keeps both).  A member line naming
// no person stays for the second pass.
R Member(TMyData* n)
{
    const QString& tag = n->GetTag();
    const bool child = StartsWith(n, u"GP_KIND") || tag == u"GP_ADOPT";
    const QString role = StartsWith(n, u"GP_MANN") ? QStringLiteral("HUSB")
                         : StartsWith(n, u"GP_FRAU") ? QStringLiteral("WIFE")
                                                     : QStringLiteral("CHIL");
    const QStringView linkTag = child ? QStringView(u"FAMC") : QStringView(u"FAMS");
    TPerson* person = AllData ? AllData->GetPerson(n->GetValue()) : nullptr;
    if (!person)
        return R::Keep;
    const QString family = RootOf(n)->GetXrefId();
    TMyData* link = nullptr;
    for (const TMyData::Entry& e : person->Data->Children())
        if (e.Node && e.Node->GetTag() == linkTag && e.Node->GetValue() == family)
            link = e.Node.get();
    if (!link)
        link = person->AddChildByPath(linkTag, family);
    // An adopted child named by a GP_KIND line too has just one link, which gets the adoption
    // here; the test keeps a repeated line from adding it again.
    if (tag == u"GP_ADOPT" && link && SubValue(link, u"PEDI") != u"adopted")
        link->NewChild(u"PEDI")->SetValue(QStringLiteral("adopted"));
    // Only now, because the decisions above are read from the GP_ tag.
    Retag(n, role);
    ++ImportChangeCount;
    return R::Keep;
}

bool PlaceLine(TMyData* n) { return n->Level >= 2; }

// The place list and the place's location record; the place line itself
// stays as it is.
struct TPlaceDetails {
    QString Name, Abbreviation, Country, State, Postcode, Locator;
};

// The entries and location records the places of one batch of kept actions
// found, by exact name: a place named on many lines is looked up in the
// sorted place list once per batch.
struct TPlaceLookups {
    // 0 means no batch; PlaceLocation then keeps nothing between calls.
    quint64 Batch = 0;
    QHash<QString, TMyData*> Locations;
};
// Shared by all threads, unlike the thread_local state above. It is reached through EnterPlace,
// which PlaceRecord hands to RunBeyondRecord.
TPlaceLookups PlaceLookups;

TMyData* PlaceLocation(const QString& name)
{
    const quint64 batch = BeyondRecordBatch();
    // The stored pointers count only within their batch; in a new one, or without any, the map is
    // emptied and the place is looked up again.
    if (batch && PlaceLookups.Batch == batch) {
        if (TMyData* loc = PlaceLookups.Locations.value(name))
            return loc;
    } else {
        PlaceLookups.Batch = batch;
        PlaceLookups.Locations.clear();
    }
    TOrteBackList* entry = EnsurePlaceEntry(name);
    if (!entry)
        return nullptr;
    TMyData* loc = entry->LocId.isEmpty() ? nullptr : AllData->GetRecord(QStringLiteral("_LOC"), entry->LocId);
    if (!loc) {
        // Also for an entry whose record id names no place record (left from
        // data read before): the place gets a record of its own.
        loc = AllData->CreateRecord(QStringLiteral("_LOC"));
        if (!loc)
            return nullptr;
        // Stored in the entry so that later lookups of this place lead to the same record.
        entry->LocId = loc->GetXrefId();
    }
    if (batch)
        PlaceLookups.Locations.insert(name, loc);
    return loc;
}

void EnterPlace(const TPlaceDetails& d)
{
    TMyData* loc = PlaceLocation(d.Name);
    if (!loc)
        return;
    if (!FirstSub(loc, u"NAME"))
        loc->SetValueByPath(u"NAME", d.Name);
    // Fills gaps only: if one line gives a place its postcode, a later line with another postcode
    // does not change it.
    const auto take = [&](const QString& value, const char16_t* tag) {
        if (!value.isEmpty() && !FirstSub(loc, QStringView(tag)))
            loc->NewChild(QStringView(tag))->SetValue(value);
    };
    take(d.Abbreviation, u"ABBR");
    take(d.Country, u"_CTRY");
    take(d.State, u"_STAE");
    take(d.Postcode, u"_POST");
    take(d.Locator, u"_MAIDENHEAD");
}

R PlaceRecord(TMyData* n)
{
    if (!AllData || n->GetValue().isEmpty())
        return R::Keep;
    // A place without details that this thread's run of kept actions enters
    // already would find its entry and record and add nothing.
    if (const quint64 run = KeepingBeyondRecordActions(); run && n->ChildCount() == 0) {
        // Run and names belong together: a new run number empties the set, so each run enters its
        // places itself.
        thread_local quint64 enteredRun = 0;
        thread_local QSet<QString> entered;
        if (enteredRun != run) {
            enteredRun = run;
            entered.clear();
        }
        if (entered.contains(n->GetValue()))
            return R::Keep;
        entered.insert(n->GetValue());
    }
    // The details as they are now: the place's own lines are walked after it.
    TPlaceDetails d{n->GetValue(),
                    SubValue(n, u"GP_ORT_ABK"),
                    SubValue(n, u"GP_ORT_LAND"),
                    SubValue(n, u"GP_ORT_TER"),
                    JoinNonEmpty(SubValue(n, u"GP_ORT_PLZ1"), SubValue(n, u"GP_ORT_PLZ2"), QStringLiteral("/")),
                    SubValue(n, u"GP_ORT_LOC")};
    // The action owns copies of the texts and no pointer to the line, because it may run after the
    // line has changed.
    RunBeyondRecord([d = std::move(d)] { EnterPlace(d); });
    return R::Keep;
}

// In the order they are tried on every line.
const TDialectRule kGenprofiRules[] = {
    {nullptr, nullptr, Start, 0},                                    // 1 value trimmed
    {u"INDI", IsPersonRoot, PersonNames, 1},                         // 2 names of a person
    {u"FAM", [](TMyData* n) { return IsFamilyRoot(n) && WantsMarriage(n); }, AddMarriage, 1},  // 3
    {u"GP_PAT", HasParent, Godparent, 0},                            // 4 godparent link
    {u"GP_TRAUZ", HasParent, WitnessLink, 0},                            // 5 witness link
    {nullptr, IsFamilyFactLine, DeleteLine, 0},                      // 6 family fact lines
    {nullptr, IsFact, Fact, 1},                                      // 7 facts
    {nullptr, GodparentText, GodparentsBelowChristening, 0},         // 8
    {nullptr, WitnessText, WitnessesBelowMarriage, 0},               // 9
    {u"PLAC", HasPlaceQualifier, PlaceQualifiers, 0},                // 10 place qualifiers
    {u"GP_Q", Level2, Citation, 1},                                  // 11 citation
    {u"GP_ZUS", HasValue, AdditionalText, 1},                        // 12 additional text
    {u"GP_BILD", nullptr, Picture, 1},                               // 13 picture
    {nullptr, IsMember, Member, 0},                                  // 14 members of a family
    {u"PLAC", PlaceLine, PlaceRecord, 0},                            // 15 place record
};

// Also matches the lines renamed with _DONE in the first pass, since they keep the prefix.
bool IsGpLine(TMyData* n) { return StartsWith(n, u"GP_"); }

const TDialectRule kFinishRules[] = {
    {nullptr, IsGpLine, DeleteLine, 1},
};

}  // namespace

namespace dialect {

// Finds records whose rules reach directly into other records: Citation looks up and creates
// sources, Member changes the persons of a family. Place lines are not asked for, as PlaceRecord
// passes its work to RunBeyondRecord.
bool GenprofiSerialRecord(const TMyData* root)
{
    return HasLineWhere(root, [](const TMyData* n) {
        const QString& tag = n->GetTag();
        return (tag == u"GP_Q" && n->Level == 2) || tag.startsWith(u"GP_MANN") || tag.startsWith(u"GP_FRAU") ||
               tag.startsWith(u"GP_KIND") || tag == u"GP_ADOPT";
    });
}

}  // namespace dialect

bool TMyData::NormalizeFromGenprofi() { return ApplyDialectRules(this, kGenprofiRules); }

// Must follow NormalizeFromGenprofi: on an unconverted record it would delete the names, facts and
// members before they were read. Afterwards HasGpLine is false, so another first pass leaves names
// and marriage alone.
bool TMyData::NormalizeFromGenprofiFinish() { return ApplyDialectRules(this, kFinishRules); }

}  // namespace wzk
