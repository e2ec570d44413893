// GESW2 files: citation book and sequence numbers, group and ancestor
// numbers, surname variants, the home place, godparents and marriage
// witnesses as text or links, date qualifier codes, partnership and child
// status texts, research tasks, times and address lines, each into the
// program's forms; family links made two-sided.

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/Clock.h"
#include "base/Coordinates.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/ParentRelations.h"
#include "core/Person.h"
#include "core/TagInfo.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"
#include "services/Language.h"
#include "settings/TextLines.h"

#include <QDate>

#include <utility>
#include <vector>

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;


QString Key(const QString& key) { return TranslateKey(key); }
QString Labelled(const QString& key, const QString& text) { return Key(key) + QStringLiteral(": ") + text; }

bool UnderPartner(TMyData* n) { return ParentIs(n, u"HUSB") || ParentIs(n, u"WIFE"); }
bool ValueWithParent(TMyData* n) { return HasValue(n) && n->GetParent(); }
const QString& RecordType(TMyData* n) { return n->GetRoot()->GetTag(); }

TMyData* Level1Ancestor(TMyData* n)
{
    while (n->Level > 1 && n->GetParent())
        n = n->GetParent();
    return n;
}

// A level-1 line has no fact around it: its text goes to the record.
R BookNumber(TMyData* n)
{
    if (HasValue(n) && n->GetParent()) {
        TMyData* target = ParentIs(n, u"SOUR") ? n->GetParent() : Level1Ancestor(n);
        if (target == n)
            target = n->GetParent();
        target->NewChild(u"NOTE")->SetValue(Labelled(n->GetTag(), Trimmed(n->GetValue())));
    }
    return R::Delete;
}

R AncestorNumber(TMyData* n)
{
    if (n->Level == 1 && n->GetParent()) {
        Retag(n, QStringLiteral("REFN"));
        return R::Keep;
    }
    return R::Delete;
}

bool TextAlias(TMyData* n) { return n->Level == 1 && RecordType(n) == u"INDI" && !IsXrefValue(n); }
R AliasToVariantName(TMyData* n)
{
    Retag(n, QStringLiteral("NAME"));
    n->NewChild(u"TYPE")->SetValue(QStringLiteral("variant"));
    return R::Keep;
}

R SurnameVariant(TMyData* n)
{
    TMyData* name = n->GetParent()->NewChild(u"NAME");
    name->SetValue(u'/' + n->GetValue() + u'/');
    name->NewChild(u"TYPE")->SetValue(QStringLiteral("unified"));
    name->NewChild(u"SURN")->SetValue(n->GetValue());
    return R::Delete;
}

R HomePlace(TMyData* n)
{
    Retag(n, QStringLiteral("FACT"));
    n->NewChild(u"TYPE")->SetValue(QStringLiteral("Heimatort"));
    return R::Keep;
}

// A link becomes an association with its relation, a text joins the list.
R LinkOrText(TMyData* n, const char16_t* event, const char16_t* textTag, const char* relation)
{
    TMyData* target = FirstOrNew(n->GetParent(), event);
    if (IsXrefValue(n)) {
        TMyData* asso = target->NewChild(u"_ASSO");
        asso->SetValue(n->GetValue());
        asso->NewChild(u"RELA")->SetValue(QString::fromLatin1(relation));
    } else {
        TMyData* text = FirstOrNew(target, textTag);
        text->SetValue(JoinWithComma(text->GetValue(), n->GetValue()));
    }
    return R::Delete;
}
R Godfather(TMyData* n) { return LinkOrText(n, u"CHR", u"_GODP", "Godparent"); }
R MarriageWitness(TMyData* n) { return LinkOrText(n, u"MARR", u"_WITN", "Witness_of_Marriage"); }

bool ReligionOfCause(TMyData* n) { return ParentIs(n, u"CAUS") && n->GetParent()->GetParent(); }
R ReligionUp(TMyData* n)
{
    AppendCopy(n->GetParent()->GetParent(), n);
    return R::Delete;
}

// Causes, religions and page numbers below a place belong to the fact.
R PlaceDetails(TMyData* plac)
{
    for (int i = plac->ChildCount() - 1; i >= 0; --i) {
        TMyData* c = plac->GetChild(i);
        if (c->GetTag() == u"CAUS" || c->GetTag() == u"RELI") {
            MoveUnder(c, plac->GetParent());
            ++ImportChangeCount;
        } else if (c->GetTag() == u"PAGE") {
            Level1Ancestor(plac)->NewChild(u"NOTE")->SetValue(Labelled(QStringLiteral("PAGE"), Trimmed(c->GetValue())));
            plac->DeleteChildAt(i);
            ++ImportChangeCount;
        }
    }
    return R::Keep;
}

// A note below a place belongs to the fact; further lines of the place
// value go to that note, on a line of their own.
R PlaceNotes(TMyData* plac)
{
    for (int i = plac->ChildCount() - 1; i >= 0; --i) {
        TMyData* note = plac->GetChild(i);
        if (note->GetTag() != u"NOTE")
            continue;
        MoveUnder(note, plac->GetParent());
        ++ImportChangeCount;
        if (CountLines(plac->GetValue()) > 1) {
            const QString rest = DeleteFirstLine(plac->GetValue());
            plac->SetValue(GetLine(plac->GetValue(), 1));
            note->SetValue(JoinNonEmpty(note->GetValue(), rest, kCrLf));
            ++ImportChangeCount;
        }
    }
    return R::Keep;
}

R ResidenceValueToNote(TMyData* n)
{
    if (TMyData* p = n->GetParent())
        p->NewChild(u"NOTE")->SetValue(n->GetValue());
    n->SetValue(QString());
    return R::Keep;
}

R DateDetails(TMyData* date)
{
    for (int i = date->ChildCount() - 1; i >= 0; --i) {
        TMyData* c = date->GetChild(i);
        if (c->GetTag() == u"NOTE" || c->GetTag() == u"RELI" || c->GetTag() == u"CAUS") {
            MoveUnder(c, date->GetParent());
            ++ImportChangeCount;
        }
    }
    return R::Keep;
}

bool ZeroDay(const QString& v) { return v.size() >= 3 && v.left(3).compare(u"00 ", Qt::CaseInsensitive) == 0; }
// "00 " for an unknown day: the rest, when a date, in the one form both
// rules store.
bool DropZeroDay(TMyData* date)
{
    const QString rest = date->GetValue().mid(3);
    if (rest.isEmpty() || !IsValidGedcomDate(rest))
        return false;
    date->SetValue(GedcomDateToDisplay(rest));
    return true;
}
bool ZeroDayDate(TMyData* n) { return ZeroDay(n->GetValue()); }
R ZeroDayRule(TMyData* n)
{
    if (DropZeroDay(n))
        ++ImportChangeCount;
    return R::Keep;
}

bool CitationWithLines(TMyData* n) { return !IsXrefValue(n) && n->ChildCount() > 0; }
R CitationDetails(TMyData* sour)
{
    QString items;
    for (int i = sour->ChildCount() - 1; i >= 0; --i) {
        TMyData* c = sour->GetChild(i);
        if (c->GetTag() != u"PAGE" && c->GetTag() != u"RFN")
            continue;
        items = JoinWithComma(items, Labelled(c->GetTag() + QStringLiteral(".GES"), Trimmed(c->GetValue())));
        sour->DeleteChildAt(i);
        ++ImportChangeCount;
    }
    if (!items.isEmpty())
        sour->NewChild(u"NOTE")->SetValue(items);
    return R::Keep;
}

struct TQualifier {
    char16_t Code;
    const char16_t* Keyword = nullptr;  // null: "B.C." behind the date
};
const TQualifier kQualifiers[] = {
    {u'>', u"FROM"}, {u'<', u"TO"},  {u'g', u"ABT"}, {u'n', u"AFT"}, {u'r', u"CAL"},
    {u'p', u"INT"},  {u'v', u"BEF"}, {u'u', u"ABT"}, {u'c', nullptr}, {u's', u"EST"},
};

bool QualifierOutsideSource(TMyData* n) { return n->GetParent() && !ParentIs(n, u"SOUR"); }
R Qualifier(TMyData* n)
{
    TMyData* p = n->GetParent();
    if (n->GetValue() == u"/") {
        p->NewChild(u"NOTE")->SetValue(Key(QStringLiteral("notmarried")));
        ++ImportChangeCount;
    }
    if (TMyData* date = FirstSub(p, u"DATE")) {
        if (ZeroDay(date->GetValue()) && DropZeroDay(date))
            ++ImportChangeCount;
        const QString& code = n->GetValue();
        for (const TQualifier& q : kQualifiers) {
            if (code.size() != 1 || code[0] != q.Code)
                continue;
            const QString v = date->GetValue();
            if (!q.Keyword) {
                if (!v.endsWith(u"B.C.", Qt::CaseInsensitive)) {
                    date->SetValue(GedcomDateToDisplay(JoinWithSpace(v, QStringLiteral("B.C."))));
                    ++ImportChangeCount;
                }
            } else {
                const QString keyword = QString::fromUtf16(q.Keyword);
                if (!v.startsWith(keyword, Qt::CaseInsensitive)) {
                    QString out = JoinWithSpace(keyword, v);
                    if (keyword == u"INT")
                        out += QStringLiteral(" ()");
                    // Stored in the form the unknown day gives (the program's own).
                    date->SetValue(GedcomDateToDisplay(out));
                    ++ImportChangeCount;
                }
            }
            break;
        }
    }
    ++ImportChangeCount;
    return R::Delete;
}

R SuffixToNote(TMyData* n)
{
    FirstOrNew(n->GetParent(), u"NAME")->NewChild(u"NOTE")->SetValue(n->GetValue());
    return R::Delete;
}

bool OutsidePerson(TMyData* n) { return n->GetParent() && RecordType(n) != u"INDI"; }

bool PartnerName(TMyData* n) { return HasValue(n) && UnderPartner(n); }
R PartnerMarriedName(TMyData* n)
{
    if (TPerson* p = AllData->GetPerson(n->GetParent()->GetValue()))
        RunBeyondRecord([p, value = n->GetValue()] {
            TMyData* name = p->FindChildN(u"NAME", 0);
            if (!name)
                name = p->Data->NewChild(u"NAME");
            SetMarriedName(name, JoinWithComma(GetMarriedName(name), value));
        });
    return R::Delete;
}

bool HoldsLine(const TMyData* node, QStringView tag, const QString& value)
{
    for (const TMyData::Entry& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag && e.Node->GetValue() == value)
            return true;
    return false;
}

bool FamilyMemberLine(TMyData* n) { return RecordType(n) == u"FAM" && !n->GetRoot()->GetXrefId().isEmpty(); }
R MemberLinksBack(TMyData* n)
{
    const QString tag = n->GetTag() == u"CHIL" ? QStringLiteral("FAMC") : QStringLiteral("FAMS");
    const QString id = n->GetRoot()->GetXrefId();
    TPerson* p = AllData->GetPerson(n->GetValue());
    // Only this record adds lines naming it, so the test holds while the
    // line itself waits for the main thread.
    if (p && !HoldsLine(p->Data, tag, id)) {
        RunBeyondRecord([p, tag, id] { p->Data->NewChild(tag)->SetValue(id); });
        ++ImportChangeCount;
    }
    return R::Keep;
}

bool PersonFamilyLine(TMyData* n) { return RecordType(n) == u"INDI" && !n->GetRoot()->GetXrefId().isEmpty(); }
R ChildLinksBack(TMyData* n)
{
    const QString id = n->GetRoot()->GetXrefId();
    TMyData* fam = AllData->GetRecord(QStringLiteral("FAM"), n->GetValue());
    if (fam && !HoldsLine(fam, u"CHIL", id)) {
        RunBeyondRecord([fam, id] { fam->NewChild(u"CHIL")->SetValue(id); });
        ++ImportChangeCount;
    }
    return R::Keep;
}

QString PartnerItem(const TMyData* line, const char* key)
{
    return JoinWithSpace(line->GetValue(), Parenthesize(Key(QString::fromLatin1(key))));
}

bool PartnerStatus(TMyData* n) { return HasValue(n) && UnderPartner(n); }
R BothPartnersStatus(TMyData* n)
{
    TMyData* record = n->GetRoot();
    QString items;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* partner = record->GetChild(i);
        if (partner->GetTag() != u"HUSB" && partner->GetTag() != u"WIFE")
            continue;
        TMyData* status = FirstSub(partner, u"_ZVST");
        if (!status)
            continue;
        items = JoinWithComma(items, JoinWithSpace(status->GetValue(), Parenthesize(Key(partner->GetTag()))));
        if (status != n)
            partner->DeleteChildAt(partner->IndexOfChild(status));
    }
    if (!items.isEmpty())
        record->NewChild(u"NOTE")->SetValue(Labelled(QStringLiteral("_ZVST"), items));
    return R::Keep;  // the next rule deletes it
}

R PersonStatus(TMyData* n)
{
    if (RecordType(n) == u"INDI")
        n->GetRoot()->NewChild(u"NOTE")->SetValue(Labelled(QStringLiteral("_ZVST"), n->GetValue()));
    return R::Delete;
}

R ResearchTask(TMyData* n)
{
    if (n->Level != 1 || RecordType(n) != u"INDI")
        return R::Delete;
    QString date = n->GetRoot()->GetValueByPath(u"CHAN.DATE");
    if (date.isEmpty())
        date = GedcomDateToDisplay(GedcomDateOf(Today()));
    n->NewChild(u"PRTY")->SetValue(QStringLiteral("5"));
    n->NewChild(u"STAT")->SetValue(QStringLiteral("open"));
    n->NewChild(u"DATE")->SetValue(date);
    n->NewChild(u"DESC")->SetValue(n->GetValue());
    n->SetValue(QString());
    return R::Keep;
}

struct TStatusWord {
    char16_t Letter;
    const char* Word = nullptr;
};
const TStatusWord kStatusWords[] = {
    {u'4', "Vierling"},    {u'?', "fraglich"},    {u'D', "Drilling"},      {u'F', "Findelkind"},
    {u'K', "Stiefkind"},   {u'L', "legitimiert"}, {u'N', "nachehelich"},   {u'S', "au\xC3\x9F" "erehelich"},
    {u'U', "unehelich"},   {u'V', "vorehelich"},  {u'Z', "Zwilling"},
};

// Stepchildren whose family did not list them yet when their status was read.
thread_local std::vector<TPerson*> gPendingStepchildren;

// False when the family or its CHIL line of the person is missing.
bool StepchildToBothParents(TPerson* person)
{
    TMyData* famc = FirstSub(person->Data, u"FAMC");
    TMyData* fam = famc && AllData ? AllData->GetRecord(QStringLiteral("FAM"), famc->GetValue()) : nullptr;
    if (!fam || !HoldsLine(fam, u"CHIL", person->GetXrefId()))
        return false;
    StorePedigree(person, 0, QStringLiteral("_MREL"), prsStep);
    StorePedigree(person, 0, QStringLiteral("_FREL"), prsStep);
    return true;
}

// The child status letters: adoption and fostering as the pedigree of the
// first family link, a stepchild as the relation to both parents of that
// family, the rest as a note of words.
R ChildStatus(TMyData* n)
{
    if (n->Level != 1 || RecordType(n) != u"INDI")
        return R::Delete;
    QString v = n->GetValue().toUpper();
    TMyData* record = n->GetRoot();
    if (TMyData* famc = FirstSub(record, u"FAMC")) {
        if (v.contains(u'A')) {
            v.remove(v.indexOf(u'A'), 1);
            famc->NewChild(u"PEDI")->SetValue(QStringLiteral("adopted"));
        } else if (v.contains(u'P')) {
            v.remove(v.indexOf(u'P'), 1);
            famc->NewChild(u"PEDI")->SetValue(QStringLiteral("foster"));
        } else if (v.contains(u'K')) {
            v.remove(v.indexOf(u'K'), 1);
            // A stepchild to both parents.  The person is passed directly:
            // an import does not move the program's current person.  The
            // relation is kept on the family's CHIL line: one the family
            // lacks yet is added by the person's FAMC rule, later in the walk,
            // so the relation waits for the end of the person's rules.
            if (TPerson* person = record->GetOwnerPerson())
                if (!StepchildToBothParents(person))
                    gPendingStepchildren.push_back(person);
        }
    }
    QString words;
    for (QChar c : v)
        for (const TStatusWord& w : kStatusWords)
            if (c == w.Letter)
                words = JoinWithComma(words, QString::fromUtf8(w.Word));
    if (!words.isEmpty())
        record->NewChild(u"NOTE")->SetValue(Labelled(QStringLiteral("Status"), words));
    return R::Delete;
}

R PartnerStatusTexts(TMyData* n)
{
    TMyData* p = n->GetParent();
    if (!HasValue(n) || !p)
        return R::Delete;
    QString items;
    for (int i = 0; i < p->ChildCount(); ++i) {
        TMyData* c = p->GetChild(i);
        if (c->GetTag() != u"_ZVMA" && c->GetTag() != u"_ZVWI")
            continue;
        items = JoinWithComma(items, PartnerItem(c, c->GetTag() == u"_ZVMA" ? "HUSB" : "WIFE"));
        c->SetValue(QString());
    }
    if (!items.isEmpty())
        p->NewChild(u"NOTE")->SetValue(Labelled(QStringLiteral("_ZVST"), items));
    return R::Delete;
}

bool TimeOfDate(TMyData* n) { return ParentIs(n, u"DATE") && n->GetParent()->GetParent(); }
R TimeBelowDate(TMyData* n)
{
    TMyData* date = n->GetParent();
    TMyData* event = date->GetParent();
    if (event->GetTag() == u"CHAN") {
        for (int i = date->ChildCount() - 1; i >= 0; --i)
            if (date->GetChild(i)->GetTag() == u"TIME")
                date->DeleteChildAt(i);
        Retag(n, QStringLiteral("TIME"));
        return R::Keep;
    }
    if (HasValue(n))
        AppendToNote(event, Labelled(QStringLiteral("TIME"), n->GetValue()));
    ++ImportChangeCount;
    return R::Delete;
}

bool TimeOutsideDate(TMyData* n) { return n->GetParent() && !ParentIs(n, u"DATE") && n->GetParent()->GetParent(); }
// A time for a parent that has a note already joins that note.
R TimeElsewhere(TMyData* n)
{
    TMyData* p = n->GetParent();
    if (HasValue(n)) {
        if (p->GetTag() == u"CHAN") {
            if (TMyData* date = FirstSub(p, u"DATE"))
                date->NewChild(u"TIME")->SetValue(n->GetValue());
        } else {
            AppendToNote(p, Labelled(QStringLiteral("TIME"), n->GetValue()));
        }
    }
    return R::Delete;
}

bool NoteWithTab(TMyData* n) { return n->GetValue().contains(u'\t'); }
R TabsToBlanks(TMyData* n)
{
    n->SetValue(QString(n->GetValue()).replace(u'\t', QStringLiteral("  ")));
    return R::Keep;
}

// A cause of a fact that takes none goes into its note.
R Cause(TMyData* n)
{
    TMyData* p = n->GetParent();
    const QString& type = RecordType(n);
    bool takes = true;
    if (TagInfo && type == u"INDI")
        takes = TagInfo->IndiTagProperty(GetTagWithType(p), 15);
    else if (TagInfo && type == u"FAM")
        takes = TagInfo->FamTagProperty(GetTagWithType(p), 15);
    if (takes)
        return R::Keep;
    QString text = Labelled(QStringLiteral("CAUS"), n->GetValue());
    const QString page = SubValue(n, u"PAGE");
    if (!page.isEmpty())
        text = JoinWithSpace(text, Parenthesize(Labelled(QStringLiteral("PAGE"), page)));
    AppendToNote(p, text);
    ++ImportChangeCount;
    return R::Delete;
}

R AddressLines(TMyData* addr)
{
    bool any = false;
    for (const char16_t* tag : {u"ADR1", u"ADR2", u"ADR3"})
        if (TMyData* line = FirstSub(addr, tag)) {
            addr->SetValue(JoinNonEmpty(addr->GetValue(), line->GetValue(), kCrLf));
            addr->DeleteChildAt(addr->IndexOfChild(line));
            any = true;
        }
    if (any)
        ++ImportChangeCount;
    return R::Keep;
}

// In the order they are tested; several may apply to one line, and a rule
// that deletes does not stop the later ones.
const TDialectRule kGesw2Rules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"_BUCH _LFD", nullptr, BookNumber, 1},
    {u"_GRUPPE _NCHI _SCHA ARFN", nullptr, DeleteLine, 1},
    {u"_AHNNR", nullptr, AncestorNumber, 1},
    {u"ALIA", TextAlias, AliasToVariantName, 1},
    {u"_SURN", Level1WithParent, SurnameVariant, 1},
    {u"_NOTH", HasParent, HomePlace, 1},
    {u"_GODF", UnderIndi, Godfather, 1},
    {u"RELI", ReligionOfCause, ReligionUp, 1},
    {u"_WITN", UnderFam, MarriageWitness, 1},
    {u"PLAC", Level2, PlaceDetails, 0},
    {u"PLAC", Level2, PlaceNotes, 0},
    {u"RESI", HasValue, ResidenceValueToNote, 1},
    {u"DATE", Level2, DateDetails, 0},
    {u"DATE", ZeroDayDate, ZeroDayRule, 0},
    {u"SOUR", CitationWithLines, CitationDetails, 0},
    {u"AGE", ValueWithParent, AgeToNote, 0},
    {u"QUAY _QUAY", QualifierOutsideSource, Qualifier, 0},
    {u"NSFX", Level1WithParent, SuffixToNote, 1},
    {u"NMR", OutsidePerson, DeleteLine, 1},
    {u"_NR", UnderPartner, DeleteLine, 1},
    {u"_NAM", PartnerName, PartnerMarriedName, 1},
    {u"HUSB WIFE CHIL", FamilyMemberLine, MemberLinksBack, 0},
    {u"FAMC", PersonFamilyLine, ChildLinksBack, 0},
    {u"_ZVST", PartnerStatus, BothPartnersStatus, 1},
    {u"_ZVST", ValueWithParent, PersonStatus, 1},
    {u"_TODO", ValueWithParent, ResearchTask, 1},
    {u"_REL", ValueWithParent, ChildStatus, 1},
    {u"_ZVMA _ZVWI", nullptr, PartnerStatusTexts, 1},
    {u"_TIME", TimeOfDate, TimeBelowDate, 0},
    {u"TIME", TimeOutsideDate, TimeElsewhere, 1},
    {u"NOTE", NoteWithTab, TabsToBlanks, 1},
    {u"CAUS", HasParent, Cause, 0},
    {u"ADDR", nullptr, AddressLines, 0},
    {u"LATI LONG", nullptr, CoordinateInStoredForm, 0},
};

// Two lines of the tags, at any depth, with one value.
bool RepeatedLink(const TMyData* node, const char16_t* tags, QSet<QString>& seen)
{
    for (const TMyData::Entry& e : node->Children()) {
        if (!e.Node)
            continue;
        if (TagIn(e.Node->GetTag(), tags)) {
            if (seen.contains(e.Node->GetValue()))
                return true;
            seen.insert(e.Node->GetValue());
        }
        if (RepeatedLink(e.Node.get(), tags, seen))
            return true;
    }
    return false;
}

}  // namespace

namespace dialect {

// Place values that are trimmed or lose their further lines change the
// place index; a stepchild's relation is kept on the family's CHIL line
// that its own FAMC rule may add; a record that links one record twice
// would test the line its first link adds: such records run on the main
// thread.  The family links of the others follow there in file order.
bool Gesw2SerialRecord(const TMyData* root)
{
    QSet<QString> seen;
    if (RepeatedLink(root, root->GetTag() == u"FAM" ? u"HUSB WIFE CHIL" : u"FAMC", seen))
        return true;
    if (root->GetTag() == u"INDI" && FirstSub(root, u"_REL"))
        return true;
    return HasLineWhere(root, [](const TMyData* n) {
        return PlaceValueUntrimmed(n) ||
               (n->GetTag() == u"PLAC" && (n->GetValue().contains(u'\n') || n->GetValue().contains(u'\r')));
    });
}

}  // namespace dialect

bool TMyData::NormalizeFromGesw2()
{
    std::vector<TPerson*> waiting = std::exchange(gPendingStepchildren, {});
    const bool remove = ApplyDialectRules(this, kGesw2Rules);
    // Both halves are known now: the FAMC rule has added the CHIL line.
    for (TPerson* person : gPendingStepchildren)
        StepchildToBothParents(person);
    gPendingStepchildren = std::move(waiting);
    return remove;
}

}  // namespace wzk
