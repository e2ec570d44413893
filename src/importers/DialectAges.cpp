// AGES files: research tasks as records of their own, several notes on a
// place record, the residence as the value of RESI, ages, agencies,
// nicknames marked with "//", "NOT MARRIED" as a marriage date, the religion
// of a family, identity numbers, a primary marker and associations that only
// say that two persons differ.

#include "importers/DialectFacts.h"
#include "base/TextUtils.h"
#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/Clock.h"
#include "base/Coordinates.h"
#include "core/AllData.h"
#include "core/Person.h"
#include "dates/DateDisplay.h"
#include "dates/DateValues.h"
#include "services/Language.h"
#include "services/TextConversion.h"
#include "settings/TextLines.h"

#include <QDate>

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;


bool PlaceRecordWithNotes(TMyData* n)
{
    if (n->Level != 0)
        return false;
    int notes = 0;
    for (const TMyData::Entry& e : n->Children())
        if (e.Node && e.Node->GetTag() == u"NOTE" && ++notes > 1)
            return true;
    return false;
}

// One note per place record.
R JoinPlaceNotes(TMyData* loc)
{
    TMyData* first = FirstSub(loc, u"NOTE");
    QString text = first->GetValue();
    std::vector<TMyData*> others;
    for (const TMyData::Entry& e : loc->Children())
        if (e.Node && e.Node->GetTag() == u"NOTE" && e.Node.get() != first) {
            text = JoinNonEmpty(text, e.Node->GetValue(), kCrLf);
            others.push_back(e.Node.get());
        }
    for (auto it = others.rbegin(); it != others.rend(); ++it)
        loc->DeleteChildAt(loc->IndexOfChild(*it));
    first->SetValue(text);
    return R::Keep;
}

QString Priority(const QString& text)
{
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    if (!ok)
        n = 2;
    return n == 1 ? QStringLiteral("1") : n == 3 ? QStringLiteral("8") : QStringLiteral("5");
}

bool TaskRecord(TMyData* n) { return n->Level == 0; }
// A task record becomes a task of the person it names; each record a task
// of its own, so that no task text is lost.  The record goes in any case.
R Task(TMyData* task)
{
    TMyData* autoLine = FirstSub(task, u"_AUTO");
    TPerson* person = autoLine ? AllData->GetPerson(SubValue(autoLine, u"_REC")) : nullptr;
    if (!person)
        return R::Delete;
    TMyData* todo = person->Data->NewChild(u"_TODO");
    SetSub(todo, u"DESC", SubValue(task, u"TITL"));
    SetSub(todo, u"NOTE", HtmlToText(SubValue(task, u"TEXT")));
    SetSub(todo, u"PRTY", Priority(SubValue(task, u"_PRIO")));
    SetSub(todo, u"STAT", QStringLiteral("open"));
    SetSub(todo, u"DATE", GedcomDateToDisplay(GedcomDateOf(Today())));
    ++ImportChangeCount;
    return R::Delete;
}

bool ResidenceValue(TMyData* n) { return HasValue(n) && n->GetValue() != u"Y"; }
R Residence(TMyData* resi)
{
    ValueToPlaceOrAddress(resi);
    return R::Keep;
}


R Agency(TMyData* n)
{
    if (HasValue(n) && n->GetParent())
        n->GetParent()->NewChild(u"NOTE")->SetValue(TranslateKey(QStringLiteral("AGNC.Ages")) + QStringLiteral(": ") + n->GetValue());
    return R::Delete;
}

R Nickname(TMyData* n)
{
    const QString cleaned = Trimmed(QString(n->GetValue()).remove(QStringLiteral("//")));
    if (cleaned != n->GetValue()) {
        n->SetValue(cleaned);
        ++ImportChangeCount;
    }
    TMyData* p = n->GetParent();
    if (!p || FirstSub(p, u"NICK") != n)
        return R::Keep;
    std::vector<TMyData*> others;
    QString value = n->GetValue();
    for (const TMyData::Entry& e : p->Children())
        if (e.Node && e.Node->GetTag() == u"NICK" && e.Node.get() != n) {
            value = JoinWithSpace(value, e.Node->GetValue());
            others.push_back(e.Node.get());
        }
    for (auto it = others.rbegin(); it != others.rend(); ++it)
        p->DeleteChildAt(p->IndexOfChild(*it));
    n->SetValue(value);
    return R::Keep;
}

bool NotMarried(TMyData* n) { return n->GetValue() == u"NOT MARRIED" && ParentIs(n, u"MARR"); }
R ToStatus(TMyData* n)
{
    Retag(n, QStringLiteral("_STAT"));
    return R::Keep;
}

bool HoldsReligiousType(const TMyData* node)
{
    for (const TMyData::Entry& e : node->Children())
        if (e.Node && ((e.Node->GetTag() == u"TYPE" && e.Node->GetValue().compare(u"RELI", Qt::CaseInsensitive) == 0) ||
                       HoldsReligiousType(e.Node.get())))
            return true;
    return false;
}
R FamilyReligion(TMyData* n)
{
    if (!HasValue(n))
        return R::Delete;
    for (const TMyData::Entry& e : n->GetParent()->Children())
        if (e.Node && e.Node->GetTag() == u"MARR" && HoldsReligiousType(e.Node.get())) {
            SetSub(e.Node.get(), u"RELI", n->GetValue());
            break;
        }
    return R::Delete;
}

bool EmptyPersonReligion(TMyData* n) { return n->Level == 1 && ParentIs(n, u"INDI") && !HasValue(n); }
bool UntypedId(TMyData* n) { return n->GetParent() && !FirstSub(n, u"TYPE"); }
R ToReference(TMyData* n)
{
    Retag(n, QStringLiteral("REFN"));
    return R::Keep;
}
R Primary(TMyData* n)
{
    Retag(n, QStringLiteral("_PRIM"));
    n->SetValue(QStringLiteral("Y"));
    return R::Keep;
}
bool DistinctFrom(TMyData* n)
{
    const QString rela = SubValue(n, u"RELA");
    return n->GetParent() && FirstSub(n, u"RELA") && (rela == u"DISTINCT_FROM" || rela == u"_DISTINCT_FROM");
}

// In the order they are tested; several may apply to one line.
const TDialectRule kAgesRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"_LOC", PlaceRecordWithNotes, JoinPlaceNotes, 1},
    {u"LATI LONG", nullptr, CoordinateInStoredForm, 0},
    {u"_TASK", TaskRecord, Task, 0},
    {u"RESI", ResidenceValue, Residence, 1},
    {u"AGE", AgeWithValue, AgeToNote, 0},
    {u"AGNC", nullptr, Agency, 1},
    {u"NICK", nullptr, Nickname, 0},
    {u"DATE", NotMarried, ToStatus, 1},
    {u"RELI", FamilyLine, FamilyReligion, 1},
    {u"RELI", EmptyPersonReligion, DeleteLine, 1},
    {u"IDNO", UntypedId, ToReference, 1},
    {u"_PRI", HasParent, Primary, 1},
    {u"ASSO", DistinctFrom, DeleteLine, 1},
};

}  // namespace

namespace dialect {

// A residence value becomes a place, a trimmed place value changes the place
// index: such records run on the main thread.
bool AgesSerialRecord(const TMyData* root)
{
    return HasLineWhere(root, [](const TMyData* n) {
        return PlaceValueUntrimmed(n) || (n->GetTag() == u"RESI" && n->GetParent() && !n->GetValue().isEmpty() && n->GetValue() != u"Y");
    });
}

}  // namespace dialect

bool TMyData::NormalizeFromAges() { return ApplyDialectRules(this, kAgesRules); }

}  // namespace wzk
