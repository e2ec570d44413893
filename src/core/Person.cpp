/*
 * Gives a person its named fields on top of a tree of tagged lines: Data is the root, and names,
 * dates, places and stamps are read and written in it by tag or path. The constructors share Init,
 * which builds the tree and can enter the person in the store. The path setters of the person also
 * run ApplyPlaceRule, which keeps place references and location links in step with a PLAC value.
 * The destructor undoes the links in a fixed order, some while the tree still exists and the back
 * references after it is gone.
 */
#include "core/Person.h"

#include "base/Clock.h"
#include "base/FileNames.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/LineCursors.h"
#include "core/ListItems.h"
#include "core/ListedPersons.h"
#include "core/Names.h"
#include "core/PersonList.h"
#include "settings/Optionen.h"
#include "core/PersonNames.h"
#include "dates/DateValues.h"

namespace wzk {

// Entry points into other parts of the program. The code here tests a hook before calling it, so
// the step of an unset hook is left out.
TPersonHooks PersonHooks;

namespace {

using namespace familytags;

// The time of day as the change stamps write it beside GedcomDateOf.
QString TimeOfDayOf(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

// Takes a NAME line, but may look beyond it: the parent is asked for a _HEIRATNAME line and, when
// useTypedName is set and nothing was found, for a sibling NAME whose TYPE is "married".
QString GetMarriedNameEx(const TMyData* name, bool useTypedName)
{
    if (!name)
        return QString();
    QString text;
    const TMyData* parent = name->GetParent();
    // One lookup a tag, each prepared once: every list line asks for it.
    static const TTagMatch kMarriedName(u"_MARNM"), kMarriedNameShort(u"_MARN"), kMarriageName(u"_HEIRATNAME");
    // The first of the three lines that exists decides, even when its value is empty; the later
    // tags are not tried then.
    if (const TMyData* line = name->FindChild(kMarriedName))
        text = line->GetValue();
    else if (const TMyData* line = name->FindChild(kMarriedNameShort))
        text = line->GetValue();
    else if (const TMyData* line = parent ? parent->FindChild(kMarriageName) : nullptr)
        text = line->GetValue();
    // Only the part between slashes is the surname: in "Anna /Berg/" a is 5 and b is 10, so four
    // characters from 6 give "Berg". Without a closing slash the rest of the text is taken.
    if (const qsizetype a = text.indexOf(u'/'); a >= 0) {
        const qsizetype b = text.indexOf(u'/', a + 1);
        text = b >= 0 ? text.mid(a + 1, b - a - 1) : text.mid(a + 1);
    }
    if (useTypedName && parent && text.isEmpty()) {
        // True ends the search at the first married name, even if its SPFX and SURN are both empty
        // and the text stays empty.
        const auto married = [&](const TMyData* n) {
            const TMyData* type = n->FindChild(u"TYPE");
            if (!type || type->GetValue().compare(u"married", Qt::CaseInsensitive) != 0)
                return false;
            text = JoinWithSpace(n->GetValueByPath(u"SPFX"), n->GetValueByPath(u"SURN"));
            return true;
        };
        const auto& lines = parent->Children();
        if (const auto index = linecursor::TagLinesOf(parent)) {
            // A long record asked again and again: its NAME lines only.
            index->ForLines([](const TTagText& tag) { return IsText(tag.Text(), u"NAME"); }, [&](std::size_t k) {
                // The result is turned round against the plain loop below: true goes on to the
                // next NAME line, false stops where that loop breaks.
                const TMyData* n = lines[k].Node.get();
                return !n || !IsText(n->GetTag(), u"NAME") || !married(n);
            });
        } else {
            for (const auto& e : lines) {
                const TMyData* n = e.Node.get();
                if (n && IsText(n->GetTag(), u"NAME") && married(n))
                    break;
            }
        }
    }
    return text;
}

// ---- construction -----------------------------------------------------------------

TPerson::TPerson() { Init(true, QString(), true); }

// For a person without a creation date. If it is not registered either, it gets no id and no RIN
// line.
TPerson::TPerson(bool registerPerson) { Init(registerPerson, QString(), false); }

// The barest form: a tree with the INDI tag but no id, registration, _UID or creation date, left
// for the caller to fill.
TPerson::TPerson(Unfilled) { Init(false, QString(), false, false); }

// For a person whose id is known already. An id that is empty after trimming is replaced by a new
// free one.
TPerson::TPerson(const QString& id) { Init(true, id, false); }

void TPerson::Init(bool registerPerson, const QString& id, bool creationDate, bool uid)
{
    // Comes first, because SetXrefId and the path setters below write into this tree.
    Data = new TMyData(this);
    // Without a store the person stays unregistered even when registration was asked for, and its
    // XrefId stays empty.
    if (registerPerson && AllData) {
        QString newId = coretext::TrimControl(id);
        if (newId.isEmpty())
            newId = AllData->NewFreeRecordId(QStringLiteral("INDI"));
        SetXrefId(newId);  // also gives the new person its RIN
        AllData->AddPerson(newId, this);
    }
    Data->SetTag(QStringLiteral("INDI"));
    Data->ValueKind = vkText;
    if (uid)
        SetValueByPath(QStringLiteral("_UID"), AddUidChecksum(NewGuidHex()));
    UidMade = uid;
    Color = -1;
    ColorDepth = 0;
    if (creationDate)
        SetCreationDate();
}

TPerson::~TPerson()
{
    // A bare count that orders no other memory access, so relaxed is enough.
    PersonsFreed.fetch_add(1, std::memory_order_relaxed);
    // When everything is freed at once, the steps that reach into the list, the store and other
    // records are left out here and again further down.
    if (!FreeingAll) {
        // Whoever deletes a person, no program-wide pointer may keep it,
        // the person list's links included.
        UnlinkFromPersonList(this);
        NotifyPersonRemovedOrReplaced(this, nullptr);
        // Media and place references are released while Data still exists, since both steps work
        // on its lines.
        DeleteAllMedia();
        if (PersonHooks.RemovePlaceReferences)
            PersonHooks.RemovePlaceReferences(Data, this);
        if (AllData)
            AllData->RemovePerson(this);
    }
    delete Data;
    Data = nullptr;
    ChildList.clear();
    if (!FreeingAll) {
        // Every entry is visited; a copy is walked because a deleted line
        // leaves every list that holds it.
        if (PersonHooks.FindGodparentLink)
            for (TMyData* event : QList<TMyData*>(GodparentRefs))
                if (event && GodparentRefs.contains(event))
                    delete PersonHooks.FindGodparentLink(event, this);
        // Works like the godparent loop. The contains test matters because deleting one link may
        // take further events out of WitnessRefs while the copy still names them.
        if (PersonHooks.FindMarriageWitnessLink)
            for (TMyData* event : QList<TMyData*>(WitnessRefs))
                if (event && WitnessRefs.contains(event))
                    delete PersonHooks.FindMarriageWitnessLink(event, this);
    }
    // Runs even when everything is being freed, and before the two lists are cleared.
    if (PersonHooks.ReleaseBackRefs)
        PersonHooks.ReleaseBackRefs(this);
    GodparentRefs.clear();
    WitnessRefs.clear();
}

// ---- identity -------------------------------------------------------------------------

void TPerson::SetXrefId(const QString& id)
{
    XrefId = id;
    if (Data) {
        Data->SetXrefId(id);
        // The RIN is made once, from the first id: "ZQ:" and the id as StripXrefAts returns it. A
        // later change of the id leaves an existing RIN as it is.
        if (!Data->HasChild(u"RIN"))
            SetValueByPath(QStringLiteral("RIN"), QStringLiteral("ZQ:") + StripXrefAts(id));
    }
}

QString TPerson::GetUidOrNew() const
{
    const QString uid = Data->GetValueByPath(u"_UID");
    // A newly made id is returned but not stored, so two calls for a person without _UID give two
    // different ids.
    return uid.isEmpty() ? AddUidChecksum(NewGuidHex()) : uid;
}

// ---- access to the record tree ----------------------------------------------------------

QString TPerson::GetValueByPath(QStringView path) const { return Data->GetValueByPath(path); }

// Follow-up of a value just written. For "BIRT.PLAC" the place is registered for this person and
// its location id goes to "BIRT.PLAC._LOC". `numbered` must match the way the value was written,
// or the _LOC could land under another line than the place.
void TPerson::ApplyPlaceRule(const QString& path, const QString& value, bool numbered)
{
    if (path.size() < 4 || !path.endsWith(u"PLAC"))
        return;
    if (PersonHooks.AddPlaceReference)
        PersonHooks.AddPlaceReference(value, this);
    QString locId;
    // When the hook is unset or returns false, an existing _LOC stays untouched. True with an
    // empty id means the place has no location, and the _LOC is deleted.
    if (PersonHooks.FindPlaceLocationId && PersonHooks.FindPlaceLocationId(value, locId)) {
        const QString locPath = path + QStringLiteral("._LOC");
        if (locId.isEmpty())
            numbered ? Data->DeleteByNumberedPath(locPath) : Data->DeleteByPath(locPath);
        else
            numbered ? Data->SetValueByNumberedPath(locPath, locId) : Data->SetValueByPath(locPath, locId);
    }
}

bool TPerson::SetValueByPath(const QString& path, const QString& value)
{
    // The result speaks for the value alone; a _LOC changed by the place rule is not reported.
    const bool changed = Data->SetValueByPath(path, value);
    ApplyPlaceRule(path, value, false);
    return changed;
}

bool TPerson::SetValueByNumberedPath(const QString& path, const QString& value)
{
    const bool changed = Data->SetValueByNumberedPath(path, value);
    ApplyPlaceRule(path, value, true);
    return changed;
}

bool TPerson::SetValueByNumberedPath(const QString& path, const QString& value, TMyData::TTagIndex& index)
{
    const bool changed = Data->SetValueByNumberedPath(path, value, index);
    ApplyPlaceRule(path, value, true);
    return changed;
}

bool TPerson::DeleteByPathAndValue(QStringView path, QStringView value)
{
    return Data->DeleteByPathAndValue(path, value);
}

TMyData* TPerson::AddChildByPath(QStringView path, const QString& value)
{
    return Data->AddChildByPath(path, value);
}

TMyData* TPerson::FindChildWithValue(QStringView tag, QStringView value) const
{
    return Data->FindChildWithValue(tag, value);
}

TMyData* TPerson::GetFact(QStringView tag, int n) const
{
    // An empty tag stands for the record itself, whatever n is, so callers can treat the root like
    // a fact.
    if (tag.isEmpty())
        return Data;
    if (n < 0)
        return nullptr;
    return Data->FindChildN(tag, n);
}

QString TPerson::GetFactValue(QStringView tag, int n) const
{
    const TMyData* fact = GetFact(tag, n);
    return fact ? fact->GetValue() : QString();
}

int TPerson::CountTag(QStringView tag) const
{
    // A long record keeps its count while the data stays as it is: loops
    // ask for the number of families again at every step.
    const bool remember = Data->Children().size() >= linecursor::kMinCursorLines;
    if (remember)
        if (const linecursor::TCursor* c = linecursor::FindCursor(Data, linecursor::kNodeTagExact, tag))
            return c->count;
    int n = 0;
    for (const auto& e : Data->Children())
        if (e.Node && e.Node->GetTag() == tag)
            ++n;
    // Stored under the same node, kind and tag that the lookup above asks for; short records are
    // simply counted again.
    if (remember)
        linecursor::NewCursor(Data, linecursor::kNodeTagExact, tag).count = n;
    return n;
}

int TPerson::CountFactsOfKind(QStringView tag, const QString& typeText) const
{
    int n = 0;
    for (const auto& e : Data->Children())
        if (e.Node && e.Node->GetTag() == tag && GetTypeDisplayText(e.Node.get()) == typeText)
            ++n;
    return n;
}

TMyData* TPerson::FindByNumberedPath(QStringView path) const { return Data->FindByNumberedPath(path); }

// Looks at the lines and not at the record's own value. A registered person has at least its RIN
// line and so is not blank.
bool TPerson::IsBlank() const { return Data->ChildCount() == 0; }

void TPerson::DeleteAllMedia()
{
    // Backward, so that a deletion does not move lines still to be visited.
    for (int i = Data->ChildCount() - 1; i >= 0; --i)
        if (Data->ChildTag(i) == u"OBJE")
            Data->DeleteChildAt(i);
}

// ---- named fields ---------------------------------------------------------------------

QString TPerson::GetSurname() const { return GetValueByPath(u"NAME.SURN"); }
void TPerson::SetSurname(const QString& v) { SetValueByPath(QStringLiteral("NAME.SURN"), v); }

QString TPerson::GetSurnameWithPrefix() const
{
    // The name line looked for once, then its two parts.
    const TMyData* name = Data->FindChild(u"NAME");
    return name ? JoinWithSpace(name->GetValueByPath(u"SPFX"), name->GetValueByPath(u"SURN")) : QString();
}

QString TPerson::GetDisplaySurname() const
{
    // Modes 1 and 2 give the same here: the married name, or the surname when there is none. A
    // mode outside 0 to 2 gives an empty text.
    switch (Options().FamilyNameMode) {
    case 0:
        return GetSurname();
    case 1:
    case 2: {
        const QString married = GetMarriedName();
        return married.isEmpty() ? GetSurname() : married;
    }
    default:
        return QString();
    }
}

QString TPerson::GetMarriedName() const
{
    const TMyData* name = Data->FindChild(u"NAME");
    // False keeps a separate NAME line of TYPE "married" out of the result; just the married-name
    // lines count.
    return name ? GetMarriedNameEx(name, false) : QString();
}

QString TPerson::GetGivenNames() const { return GetValueByPath(u"NAME.GIVN"); }
void TPerson::SetGivenNames(const QString& v) { SetValueByPath(QStringLiteral("NAME.GIVN"), v); }

QString TPerson::GetGivenNamesWithSuffix() const
{
    return JoinWithSpace(GetValueByPath(u"NAME.GIVN"), GetValueByPath(u"NAME.NSFX"));
}

QString TPerson::GetNote() const { return GetValueByPath(u"NOTE"); }

void TPerson::SetNoteText(const QString& v)
{
    // The NOTE line holds either the text or the id of a NOTE record. For a record found in the
    // store, its text is changed and the link stays, so whoever else links to that record sees the
    // new text too.
    const QString current = GetValueByPath(u"NOTE");
    TMyData* record = (coretext::IsXref(current) && AllData) ? AllData->GetRecord(QStringLiteral("NOTE"), current)
                                                             : nullptr;
    if (record) {
        // Compared before the write, as afterwards the old text is gone and a change could not be
        // told.
        if (record->GetValue() != v)
            SetModified(true);
        record->SetValue(v);
        return;
    }
    if (current != v)
        SetModified(true);
    SetValueByPath(QStringLiteral("NOTE"), v);
}

QString TPerson::GetSource() const { return GetValueByPath(u"SOUR"); }

void TPerson::SetSourceText(const QString& v)
{
    const QString current = GetValueByPath(u"SOUR");
    TMyData* record = (coretext::IsXref(current) && AllData) ? AllData->GetRecord(QStringLiteral("SOUR"), current)
                                                             : nullptr;
    // Of a linked source record the text is its title, so TITL is written and the other lines of
    // the record stay. Without a record the SOUR line itself takes the text.
    if (record) {
        if (record->GetValueByPath(u"TITL") != v)
            SetModified(true);
        record->SetValueByPath(QStringLiteral("TITL"), v);
        return;
    }
    if (current != v)
        SetModified(true);
    SetValueByPath(QStringLiteral("SOUR"), v);
}

namespace {

// The value of a fact's DATE line (the path FACT.DATE, looked up without
// splitting it): every list line shows birth and death dates.
QString FactDate(const TMyData* root, const TTagMatch& fact)
{
    static const TTagMatch kDate(u"DATE");
    const TMyData* line = root->FindChild(fact);
    line = line ? line->FindChild(kDate) : nullptr;
    return line ? line->GetValue() : QString();
}

const TTagMatch kBirth(u"BIRT"), kDeath(u"DEAT"), kBurial(u"BURI"), kConfirmation(u"CONF");

}  // namespace

// Looks at a single BIRT line: if that one has no DATE, the result is empty even when another BIRT
// line has one.
QString TPerson::GetBirthDate() const { return FactDate(Data, kBirth); }
void TPerson::SetBirthDate(const QString& v) { SetValueByPath(QStringLiteral("BIRT.DATE"), v); }
QString TPerson::GetBirthPlace() const { return GetChildPlaceText(Data, u"BIRT"); }
// Goes through the person's own setter, so the place rule also handles "BIRT.PLAC._LOC".
void TPerson::SetBirthPlace(const QString& v) { SetValueByPath(QStringLiteral("BIRT.PLAC"), v); }
QString TPerson::GetDeathDate() const { return FactDate(Data, kDeath); }
void TPerson::SetDeathDate(const QString& v) { SetValueByPath(QStringLiteral("DEAT.DATE"), v); }
QString TPerson::GetDeathPlace() const { return GetChildPlaceText(Data, u"DEAT"); }
void TPerson::SetDeathPlace(const QString& v) { SetValueByPath(QStringLiteral("DEAT.PLAC"), v); }
QString TPerson::GetBurialDate() const { return FactDate(Data, kBurial); }
void TPerson::SetBurialDate(const QString& v) { SetValueByPath(QStringLiteral("BURI.DATE"), v); }
QString TPerson::GetBurialPlace() const { return GetChildPlaceText(Data, u"BURI"); }
void TPerson::SetBurialPlace(const QString& v) { SetValueByPath(QStringLiteral("BURI.PLAC"), v); }
QString TPerson::GetConfirmationDate() const { return FactDate(Data, kConfirmation); }
void TPerson::SetConfirmationDate(const QString& v) { SetValueByPath(QStringLiteral("CONF.DATE"), v); }
QString TPerson::GetConfirmationPlace() const { return GetChildPlaceText(Data, u"CONF"); }
void TPerson::SetConfirmationPlace(const QString& v) { SetValueByPath(QStringLiteral("CONF.PLAC"), v); }
QString TPerson::GetConfirmationAddress() const { return GetValueByPath(u"CONF.ADDR"); }
void TPerson::SetConfirmationAddress(const QString& v) { SetValueByPath(QStringLiteral("CONF.ADDR"), v); }
QString TPerson::GetReligion() const { return GetValueByPath(u"RELI"); }
void TPerson::SetReligion(const QString& v) { SetValueByPath(QStringLiteral("RELI"), v); }

int TPerson::GetSex() const { return SexCodeFromGedcom(GetValueByPath(u"SEX")); }
void TPerson::SetSex(int code) { SetValueByPath(QStringLiteral("SEX"), SexCodeToGedcom(code)); }

// The result counts OCCU lines alone, to fit FindChildN: of three occupations with the second
// marked, it is 1. It is 0 when none is marked, which makes the first the primary one, and also
// when there is no occupation.
int TPerson::PrimaryOccupationIndex() const
{
    int count = 0;
    for (const auto& e : Data->Children()) {
        if (!e.Node || !IsText(e.Node->GetTag(), u"OCCU"))
            continue;
        const TMyData* occu = e.Node.get();
        for (const auto& c : occu->Children()) {
            if (!c.Node)
                continue;
            // _PRIM has to hold "Y", while a _PRI line marks the occupation whatever its value.
            if ((IsText(c.Node->GetTag(), u"_PRIM") && IsText(c.Node->GetValue(), u"Y")) ||
                IsText(c.Node->GetTag(), u"_PRI"))
                return count;
        }
        ++count;
    }
    return 0;
}

QString TPerson::GetOccupation() const
{
    const TMyData* occu = Data->FindChildN(u"OCCU", PrimaryOccupationIndex());
    return occu ? occu->GetValue() : QString();
}

void TPerson::SetOccupation(const QString& v)
{
    // Writes to the line GetOccupation reads, so a marked second occupation is changed and not the
    // first. Without an occupation a new OCCU line is made.
    if (TMyData* occu = Data->FindChildN(u"OCCU", PrimaryOccupationIndex()))
        occu->SetValue(v);
    else
        SetValueByPath(QStringLiteral("OCCU"), v);
}

TMyData* TPerson::GetChristeningEvent() const
{
    // The order of the tags decides, not that of the lines: with a BAPM stored before a CHR, the
    // CHR is taken. The christening getters and setters share this choice, so date, place and
    // godparents belong to one event.
    for (QStringView tag : {u"CHR", u"BAPM", u"CHRA"})
        if (TMyData* e = Data->FindChild(tag))
            return e;
    return nullptr;
}

QString TPerson::GetChristeningDate() const
{
    const TMyData* e = GetChristeningEvent();
    return e ? e->GetValueByPath(u"DATE") : QString();
}

void TPerson::SetChristeningDate(const QString& v)
{
    // An existing BAPM or CHRA takes the date under its own tag; a CHR is made only when none of
    // the three exists.
    if (TMyData* e = GetChristeningEvent())
        e->SetValueByPath(u"DATE", v);
    else
        SetValueByPath(QStringLiteral("CHR.DATE"), v);
}

QString TPerson::GetChristeningPlace() const { return GetPlaceText(GetChristeningEvent()); }

void TPerson::SetChristeningPlace(const QString& v)
{
    if (TMyData* e = GetChristeningEvent())
        e->SetValueByPath(u"PLAC", v);
    else
        SetValueByPath(QStringLiteral("CHR.PLAC"), v);
}

QString TPerson::GetChristeningAddress() const
{
    const TMyData* e = GetChristeningEvent();
    return e ? e->GetValueByPath(u"ADDR") : QString();
}

void TPerson::SetChristeningAddress(const QString& v)
{
    if (TMyData* e = GetChristeningEvent())
        e->SetValueByPath(u"ADDR", v);
    else
        SetValueByPath(QStringLiteral("CHR.ADDR"), v);
}

QString TPerson::GetGodparents() const
{
    const TMyData* e = GetChristeningEvent();
    return e ? e->GetValueByPath(u"_GODP") : QString();
}

void TPerson::SetGodparents(const QString& v)
{
    if (TMyData* e = GetChristeningEvent())
        e->SetValueByPath(u"_GODP", v);
    else
        SetValueByPath(QStringLiteral("CHR._GODP"), v);
}

QString TPerson::GetBirthOrChristeningDate() const { return BirthOrChristeningDateText(); }

// Returns a reference into the tree to spare a copy, so it must not be kept beyond a change or
// deletion of that DATE line. GetBirthOrChristeningDate gives a copy.
const QString& TPerson::BirthOrChristeningDateText() const
{
    // Static, so that the reference returned for a person without a date stays valid.
    static const QString none;
    const TMyData* birth = Data->FindChild(u"BIRT");
    const TMyData* date = birth ? birth->FindChild(u"DATE") : nullptr;
    // An empty birth date counts as missing and lets the christening date step in.
    if (date && !date->GetValue().isEmpty())
        return date->GetValue();
    const TMyData* christening = GetChristeningEvent();
    date = christening ? christening->FindChild(u"DATE") : nullptr;
    return date ? date->GetValue() : none;
}

void TPerson::SetCreationDate()
{
    // Read once for both lines, so that date and time cannot fall on different sides of midnight.
    const QDateTime now = Now();
    SetValueByPath(QStringLiteral("_CREA.DATE"), GedcomDateOf(now.date()));
    SetValueByPath(QStringLiteral("_CREA.DATE.TIME"), TimeOfDayOf(now.time()));
}

void TPerson::TouchChangeDate()
{
    const QDateTime now = Now();
    // The earlier stamp is overwritten. TIME is a sub-line of DATE, which is why the date is
    // written first.
    SetValueByPath(QStringLiteral("CHAN.DATE"), GedcomDateOf(now.date()));
    SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), TimeOfDayOf(now.time()));
}

bool TPerson::SetModified(bool b)
{
    // The two flags are only ever raised here; false leaves them as they are and is just passed on
    // to SetDataModified.
    if (b) {
        Modified = true;
        FactModified = true;
    }
    return SetDataModified(b);
}

}  // namespace wzk
