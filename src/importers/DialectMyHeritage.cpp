// Exports of MyHeritage: events named "MYHERITAGE:...", marriages inside
// persons, the time of the last change (_UPD), religious and former names,
// dates beginning with "0 " and ranges of two "about" dates, addresses in
// ADR1 to ADR3, several PAGE lines of one citation, parent links the family
// does not list, media forms at the object, record numbers and descriptions
// on many levels, quality 4, citations that only say how they were found,
// source types, long event values, and the service's own media lines.
//
// An empty marriage of a family becomes "Y": the reader drops empty lines,
// and a family married at an unknown date and place keeps its marriage.
// The "Y" is a value, so a second run leaves it alone.

#include "importers/DialectFacts.h"
#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/Numbers.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/Family.h"
#include "core/Person.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace dialect;
using namespace normalize;

namespace {

using R = TRuleResult;

const QString kService = QStringLiteral("MYHERITAGE:");

bool Level1Of(const TMyData* n, QStringView parentTag) { return n->Level == 1 && ParentIs(n, parentTag); }

// "MYHERITAGE:X" as the language key "MYHERITAGE_X" (the key itself when
// the language has no text for it).
QString ServiceText(const QString& name) { return TranslateKey(QString(name).replace(u':', u'_')); }

bool EmptyTag(TMyData* n) { return n->GetTag().isEmpty(); }

bool CitationInNote(TMyData* n) { return n->Level >= 2 && ParentIs(n, u"NOTE") && n->GetParent()->GetParent(); }

bool ChildCountInNote(TMyData* n)
{
    return !HasValue(n) && IsDigitsOnly(Trimmed(n->GetValueByPath(u"NOTE")));
}
R ChildCountFromNote(TMyData* n)
{
    TMyData* note = FirstSub(n, u"NOTE");
    n->SetValue(Trimmed(note->GetValue()));
    n->DeleteChildAt(n->IndexOfChild(note));
    return R::Keep;
}


R PersonMarriage(TMyData* n)
{
    n->SetTag(QStringLiteral("EVEN"));
    n->SetValueByPath(u"TYPE", TranslateKey(QStringLiteral("MARR")));
    KeepTypedEvent(n);
    return R::Keep;
}

bool ServiceEvent(TMyData* n) { return PersonLine(n) && n->GetTag().startsWith(kService); }
R ServiceEventType(TMyData* n)
{
    n->SetValueByPath(u"TYPE", ServiceText(n->GetTag()));
    n->SetTag(QStringLiteral("EVEN"));
    KeepTypedEvent(n);
    return R::Keep;
}

bool ServiceType(TMyData* n) { return ParentIs(n, u"EVEN") && n->GetValue().startsWith(kService); }
R ServiceTypeText(TMyData* n)
{
    n->SetValue(ServiceText(n->GetValue()));
    return R::Keep;
}

bool ZeroDayValue(TMyData* n) { return n->GetValue().startsWith(u"0 "); }
R DateWithoutZeroDay(TMyData* n)
{
    const QString rest = n->GetValue().mid(2);
    if (!rest.isEmpty() && IsValidGedcomDate(rest)) {
        n->SetValue(GedcomDateToDisplay(rest));
        ++ImportChangeCount;
    }
    return R::Keep;
}

// "15 JAN 2020 10:11:12 GMT": day, month and year, then the time.
void ChangeDateAndTime(QString value, QString* date, QString* time)
{
    value = value.trimmed();
    auto cut = [&value]() {
        const qsizetype blank = value.indexOf(u' ');
        if (blank < 0)
            return QString();
        const QString part = value.left(blank + 1);
        value = value.mid(blank + 1);
        return part;
    };
    if (!value.contains(u' '))
        return;
    *date = cut();
    if (value.contains(u' '))
        *date += cut();
    if (value.contains(u' ')) {
        *date += cut();
        *date = date->trimmed();
    }
    if (const qsizetype blank = value.indexOf(u' '); blank >= 0)
        *time = value.left(blank).trimmed();
}

// The last change of a person as its change stamp, in the form the reader
// gives every date it reads.
R LastUpdate(TMyData* n)
{
    TMyData* root = n->GetRoot();
    if (root->GetTag() != u"INDI" || FirstSub(root, u"CHAN"))
        return R::Delete;
    QString date, time;
    ChangeDateAndTime(n->GetValue(), &date, &time);
    if (date.isEmpty() || !IsValidGedcomDate(date))
        return R::Delete;
    TMyData* stamp = root->ForcePath(u"CHAN")->NewChild(u"DATE");
    stamp->SetValue(GedcomDateToDisplay(date));
    if (CountCharOccurrences(time, u':') == 2)
        stamp->NewChild(u"TIME")->SetValue(time);
    return R::Delete;
}

bool NameOfPerson(TMyData* n) { return ParentIs(n, u"NAME") && n->GetParent()->GetParent(); }
template <const char16_t* Type>
R NameOfType(TMyData* n)
{
    TMyData* name = n->GetParent()->GetParent()->NewChild(u"NAME");
    name->SetValue(n->GetValue());
    name->NewChild(u"TYPE")->SetValue(QString::fromUtf16(Type));
    return R::Delete;
}
constexpr char16_t kReligious[] = u"religious";
constexpr char16_t kVariant[] = u"variant";

bool LongEventValue(TMyData* n) { return n->Level == 1 && n->GetValue().size() > 100; }
R ValueIntoNoteLine(TMyData* n)
{
    n->NewChild(u"NOTE")->SetValue(n->GetValue());
    n->SetValue(QString());
    return R::Keep;
}

bool AboutRange(TMyData* n)
{
    const QString& v = n->GetValue();
    return v.size() > 15 && v.contains(u"BET ABT ") && v.contains(u"AND ABT ");
}
R RangeWithoutAbout(TMyData* n)
{
    QString v = n->GetValue();
    v.replace(QStringLiteral("BET ABT "), QStringLiteral("BET ")).replace(QStringLiteral("AND ABT "), QStringLiteral("AND "));
    n->SetValue(GedcomDateToDisplay(v));
    return R::Keep;
}

bool SplitAddress(TMyData* n) { return FirstSub(n, u"ADR1") || FirstSub(n, u"ADR2") || FirstSub(n, u"ADR3"); }
R AddressFromLines(TMyData* n)
{
    const QString text = JoinNonEmpty(JoinNonEmpty(n->GetValueByPath(u"ADR1"), n->GetValueByPath(u"ADR2"), kCrLf),
                                      n->GetValueByPath(u"ADR3"), kCrLf);
    n->SetValue(text);
    for (QStringView tag : {u"ADR1", u"ADR2", u"ADR3"})
        n->DeleteByPath(tag);
    return R::Keep;
}

bool DatedDivorceY(TMyData* n)
{
    return n->Level == 1 && n->GetValue() == u"Y" && (FirstSub(n, u"DATE") || FirstSub(n, u"PLAC"));
}
R EmptyTheValue(TMyData* n)
{
    n->SetValue(QString());
    return R::Keep;
}

// An event value where its kind has no value field: its type when the kind
// has one and the event none, else its note.
bool ValueWithoutField(TMyData* n)
{
    const QString& v = n->GetValue();
    if (n->Level != 1 || n->GetTag().startsWith(u'_') || v.isEmpty() || v == u"Y")
        return false;
    const QString& root = n->GetRoot()->GetTag();
    return (root == u"INDI" || root == u"FAM") && IsEvent(n) && !FactKindFlag(n, 2);
}
R ValueToTypeOrNote(TMyData* n)
{
    const bool toType = FactKindFlag(n, 3) && !FirstSub(n, u"TYPE");
    n->NewChild(toType ? u"TYPE" : u"NOTE")->SetValue(n->GetValue());
    n->SetValue(QString());
    KeepTypedEvent(n);
    return R::Keep;
}

// A parent link whose family does not list the child: the family gets it.
bool ParentLinkKind(TMyData* n) { return ParentIs(n, u"FAMC"); }
R FamilyListsChild(TMyData* n)
{
    TPerson* person = n->GetOwnerPerson();
    TMyData* fam = AllData ? AllData->GetRecord(QStringLiteral("FAM"), n->GetParent()->GetValue()) : nullptr;
    if (!person || !fam)
        return R::Keep;
    if (!fam->FindChildWithValue(u"CHIL", person->GetXrefId())) {
        fam->NewChild(u"CHIL")->SetValue(person->GetXrefId());
        ++ImportChangeCount;
    }
    return R::Keep;
}

bool FirstOfSeveralPages(TMyData* n)
{
    TMyData* p = n->GetParent();
    return p && FirstSub(p, u"PAGE") == n && p->FindChildN(u"PAGE", 1);
}
R OnePage(TMyData* n)
{
    // A page named twice is kept once.
    const QString separator = QStringLiteral(" ; ");
    TMyData* p = n->GetParent();
    while (TMyData* second = p->FindChildN(u"PAGE", 1)) {
        if (!n->GetValue().split(separator).contains(second->GetValue()))
            n->SetValue(JoinNonEmpty(n->GetValue(), second->GetValue(), separator));
        p->DeleteChildAt(p->IndexOfChild(second));
        ++ImportChangeCount;
    }
    return R::Keep;
}

bool NotPersonLevel1(TMyData* n) { return !PersonLine(n); }

R FormIntoFiles(TMyData* n)
{
    for (const TMyData::Entry& e : n->GetParent()->Children())
        if (e.Node && e.Node->GetTag() == u"FILE" && !FirstSub(e.Node.get(), u"FORM"))
            e.Node->NewChild(u"FORM")->SetValue(n->GetValue());
    return R::Delete;
}

int QualityNumber(const TMyData* n)
{
    bool ok = false;
    const int q = n->GetValue().toInt(&ok);
    return ok ? q : -1;
}
bool QualityFour(TMyData* n) { return QualityNumber(n) == 4; }
R QualityThree(TMyData* n)
{
    n->SetValue(QStringLiteral("3"));
    return R::Keep;
}
bool NoQuality(TMyData* n) { return QualityNumber(n) < 0; }


bool HowFound(TMyData* n)
{
    const QString& v = n->GetValue();
    return ParentIs(n, u"SOUR") && (v == u"Record" || v == u"Smart Matching" || v == u"Discovery");
}

R SourceTypeToNote(TMyData* n)
{
    if (HasValue(n))
        AppendToNote(n->GetParent(), n->GetValue());
    return R::Delete;
}

bool UntitledSource(TMyData* n) { return n->Level == 0 && !FirstSub(n, u"TITL") && !FirstSub(n, u"ABBR"); }
R DotsAsTitle(TMyData* n)
{
    n->NewChild(u"TITL")->SetValue(QStringLiteral("..."));
    return R::Keep;
}

bool EmptyFamilyMarriage(TMyData* n) { return Level1Of(n, u"FAM") && EmptyLine(n); }

bool ContactWithoutAddress(TMyData* n)
{
    if (n->Level != 1 || FirstSub(n, u"ADDR"))
        return false;
    for (QStringView tag : {u"EMAIL", u"PHON", u"FAX", u"WWW"})
        if (FirstSub(n, tag))
            return true;
    return false;
}
R EmptyAddress(TMyData* n)
{
    n->ForcePath(u"ADDR");
    return R::Keep;
}

const TDialectRule kMyHeritageRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {nullptr, EmptyTag, DeleteLine, 1},
    {u"SOUR", CitationInNote, CitationUpToFact, 1},
    {u"NCHI", ChildCountInNote, ChildCountFromNote, 1},
    {u"_MEDI", nullptr, DeleteLine, 1},
    {u"MARR", PersonLine, PersonMarriage, 1},
    {nullptr, ServiceEvent, ServiceEventType, 1},
    {u"TYPE", ServiceType, ServiceTypeText, 1},
    {u"DATE", ZeroDayValue, DateWithoutZeroDay, 0},
    {u"_UPD", nullptr, LastUpdate, 1},
    {u"_RNAME", NameOfPerson, NameOfType<kReligious>, 1},
    {u"_FORMERNAME", NameOfPerson, NameOfType<kVariant>, 1},
    {u"EVEN", LongEventValue, ValueIntoNoteLine, 1},
    {u"DATE", AboutRange, RangeWithoutAbout, 1},
    {u"ADDR", SplitAddress, AddressFromLines, 1},
    {u"DIV", DatedDivorceY, EmptyTheValue, 1},
    {nullptr, ValueWithoutField, ValueToTypeOrNote, 1},
    {u"PEDI", ParentLinkKind, FamilyListsChild, 0},
    {u"PAGE", FirstOfSeveralPages, OnePage, 0},
    {u"_DESCRIPTION", nullptr, DeleteLine, 1},
    {u"RIN _UID", NotPersonLevel1, DeleteLine, 1},
    {u"FORM", [](TMyData* n) { return ParentIs(n, u"OBJE"); }, FormIntoFiles, 1},
    {u"QUAY", QualityFour, QualityThree, 1},
    {u"QUAY", NoQuality, DeleteLine, 1},
    {u"AGE", AgeWithValue, AgeToNote, 0},
    {u"EVEN", HowFound, DeleteLine, 1},
    {u"_TYPE", SourceRecordLine, SourceTypeToNote, 1},
    {u"SOUR", UntitledSource, DotsAsTitle, 1},
    {u"ALBUM", nullptr, DeleteLine, 1},
    {u"MARR", EmptyFamilyMarriage, MarkOccurred, 1},
    {u"RESI", ContactWithoutAddress, EmptyAddress, 1},
};

}  // namespace

bool dialect::MyHeritageSerialRecord(const TMyData* root)
{
    return HasLineWhere(root, [](const TMyData* line) {
               if (line->GetTag() != u"FAMC" || !AllData)
                   return false;
               const TMyData* fam = AllData->GetRecord(QStringLiteral("FAM"), Trimmed(line->GetValue()));
               return fam && !fam->FindChildWithValue(u"CHIL", line->GetRoot()->GetXrefId());
           });
}

bool TMyData::NormalizeFromMyHeritage() { return ApplyDialectRules(this, kMyHeritageRules); }

}  // namespace wzk
