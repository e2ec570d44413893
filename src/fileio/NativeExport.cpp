/*
 * Writes a person as one section of the native file, reads its record tree back into the store,
 * and turns per-person partner lists into "FAM" records. Writing puts the person's own tree first
 * and then fields derived from its current links; reading takes in only the tree and passes the id
 * on to registration. The old lists are filled by index through the setters and grow on demand.
 * Conversion comes after that filling: each person's pass leaves family ids in its own entries,
 * and the partner's later pass picks them up, so that both end up in one family.
 */
#include "fileio/NativeExport.h"

#include "core/RecordHelpers.h"
#include "core/Family.h"
#include "core/Person.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"
#include "core/PersonNames.h"
#include "services/UiService.h"

#include <utility>

namespace wzk {

namespace {

// Null counts as not kept, so callers can pass a missing parent or partner straight in. Without
// MarkedOnly the work number plays no part.
bool Kept(const TNativeWriter& w, const TPerson* p) { return p && (!w.MarkedOnly || p->WorkNumber != 0); }

// Grows the list to reach entry i, which must not be negative; the setters check that first.
// Growing can move the entries, so the reference holds only until the next growth.
TPerson::TOldPartner& OldEntry(TPerson* person, int i)
{
    if (qsizetype(person->OldPartners.size()) <= i)
        person->OldPartners.resize(size_t(i) + 1);
    return person->OldPartners[size_t(i)];
}

// Read access never grows the list: a null person or an index outside it gives null, which the
// getters turn into an empty string or a null partner.
const TPerson::TOldPartner* OldEntryAt(const TPerson* person, int i)
{
    if (!person || i < 0 || i >= int(person->OldPartners.size()))
        return nullptr;
    return &person->OldPartners[size_t(i)];
}

}  // namespace

// ---------------------------------------------------------------- writing

void WritePersonNative(TNativeWriter& w, TPerson* person)
{
    if (!person || !Kept(w, person))
        return;
    TNativeOutput& out = w.Out;
    // The only early return lies before this byte, so a section once opened also gets its end
    // byte.
    out.PutByte(native::kSectionPerson);
    WriteNativeNode(w, person->Data, true);
    if (w.Watched.contains(person))
        WriteNativeByteField(out, native::kWatchList, 1);
    if (const int sex = person->GetSex(); sex != 0)
        WriteNativeWordField(out, native::kSex, quint16(sex));
    if (TPerson* father = person->GetFather(); Kept(w, father)) {
        WriteNativeSummaryField(out, native::kFatherName, w.DisplayName(father), false);
        WriteNativePersonRef(out, native::kFather, father, false);
    }
    if (TPerson* mother = person->GetMother(); Kept(w, mother)) {
        WriteNativeSummaryField(out, native::kMotherName, w.DisplayName(mother), false);
        WriteNativePersonRef(out, native::kMother, mother, false);
    }
    QList<TPerson*> relatives;
    person->CollectSiblings(relatives);
    for (TPerson* sibling : std::as_const(relatives)) {
        if (!Kept(w, sibling))
            continue;
        WriteNativeSummaryField(out, native::kSiblingName, w.ShortName(sibling), true);
        WriteNativePersonRef(out, native::kSibling, sibling, false);
    }
    // The list is shared with the siblings above and emptied here, so that none of them is written
    // again as a child.
    relatives.clear();
    person->CollectChildren(relatives);
    for (TPerson* child : std::as_const(relatives)) {
        if (!Kept(w, child))
            continue;
        WriteNativeSummaryField(out, native::kChildName, w.ShortName(child), true);
        WriteNativePersonRef(out, native::kChild, child, false);
    }
    // A family adds fields only when it counts as married and its other partner is kept; one
    // without a second partner is passed over.
    for (int i = 0; i < person->FamilyCount(); ++i) {
        const TMyData* family = person->FindFamily(i);
        if (!family || !IsMarriedFamily(family))
            continue;
        TPerson* partner = GetOtherPartner(family, person);
        if (!Kept(w, partner))
            continue;
        WriteNativeSummaryField(out, native::kMarriageDate, family->GetValueByPath(u"MARR.DATE"), true);
        WriteNativeSummaryField(out, native::kMarriagePlace, family->GetValueByPath(u"MARR.PLAC"), true);
        WriteNativeSummaryField(out, native::kPartnerName, w.DisplayName(partner), true);
        WriteNativePersonRef(out, native::kPartner, partner, false);
    }
    out.PutByte(native::kSectionEnd);
}

// ---------------------------------------------------------------- reading

void RegisterReadPerson(TPerson* person, QString id, TNativeNodeReader& reader)
{
    // The usual case, an id not held before, costs a single lookup; an id
    // with spaces or controls at its ends is looked up trimmed below.
    // The ends are read as const: the other front() and back() copy a shared id.
    if (!id.isEmpty() && std::as_const(id).front().unicode() >= 33 && std::as_const(id).back().unicode() >= 33
        && AllData->AddPersonUnique(id, person)) {
        // A person decoded ahead holds its id already (and the RIN that
        // reading the id gave it).
        if (person->XrefId != id)
            person->SetXrefId(id);
        return;
    }
    if (id.isEmpty()) {
        id = AllData->NewFreeRecordId(QStringLiteral("INDI"));
    } else if (AllData->GetPerson(id)) {
        const QString provisional = reader.ProvisionalId(id);
        // The id as read is noted before the provisional one replaces it; afterwards the person
        // itself no longer shows which id it came with.
        reader.RepeatedPersons.push_back({person, id});
        id = provisional;
    }
    person->SetXrefId(id);
    AllData->AddPerson(id, person);
}

void ReadPersonNative(TNativeInput& in, TPerson* person, TNativeNodeReader& reader)
{
    Ui().ProgressSetPosition(in.Position());
    ReadNativeNode(person->Data, in, reader);
    QString id = person->Data->GetXrefId();
    // The prefix goes on before registration, so the check for an id already held is made with the
    // prefixed id.
    if (reader.Merging)
        id = PrefixXref(id, reader.Padding);
    RegisterReadPerson(person, id, reader);
    Ui().ProgressSetPosition(in.Position());
}

// ---------------------------------------------------------------- old partner lists

QString GetOldMarriageDate(const TPerson* person, int i)
{
    const auto* e = OldEntryAt(person, i);
    return e ? e->MarriageDate : QString();
}

// Entries may arrive in any order: setting entry 2 of an empty list creates entries 0 and 1 blank.
// A negative index is ignored.
void SetOldMarriageDate(TPerson* person, int i, const QString& text)
{
    if (person && i >= 0)
        OldEntry(person, i).MarriageDate = text;
}

QString GetOldMarriagePlace(const TPerson* person, int i)
{
    const auto* e = OldEntryAt(person, i);
    return e ? e->MarriagePlace : QString();
}

void SetOldMarriagePlace(TPerson* person, int i, const QString& text)
{
    if (person && i >= 0)
        OldEntry(person, i).MarriagePlace = text;
}

TPerson* GetOldPartner(const TPerson* person, int i)
{
    const auto* e = OldEntryAt(person, i);
    return e ? e->Partner : nullptr;
}

void SetOldPartner(TPerson* person, int i, TPerson* partner)
{
    if (person && i >= 0)
        OldEntry(person, i).Partner = partner;
}

QString GetOldFamilyId(const TPerson* person, int i)
{
    const auto* e = OldEntryAt(person, i);
    return e ? e->FamilyId : QString();
}

void SetOldFamilyId(TPerson* person, int i, const QString& id)
{
    if (person && i >= 0)
        OldEntry(person, i).FamilyId = id;
}

void SetOldChild(TPerson* person, int i, TPerson* child)
{
    if (!person || i < 0)
        return;
    // Gaps are filled with null, so child 2 set on an empty list gives null, null, child.
    while (person->OldPersonList.size() <= i)
        person->OldPersonList.append(nullptr);
    person->OldPersonList[i] = child;
}

QString TakeOldFamilyId(TPerson* person, const QString& date, const QString& place, const TPerson* partner)
{
    if (!person)
        return {};
    for (TPerson::TOldPartner& e : person->OldPartners) {
        // An entry matches only once its own conversion has stored a family id, and date and place
        // must be equal as text. Clearing the partner lets a second marriage with the same details
        // match the next entry instead.
        if (e.Partner == partner && e.MarriageDate == date && e.MarriagePlace == place && !e.FamilyId.isEmpty()) {
            e.Partner = nullptr;
            return e.FamilyId;
        }
    }
    return {};
}

// Say A and B list each other with the same date and place. A's pass finds no id in B's list,
// creates a family and stores its id in A's entry; B's pass then takes that id and adds only its
// own role and link. If the texts differ, each pass creates its own family.
void ConvertOldPartners(TPerson* person)
{
    if (!person)
        return;
    for (int i = 0; i < int(person->OldPartners.size()); ++i) {
        TPerson* partner = person->OldPartners[size_t(i)].Partner;
        if (!partner)
            continue;
        const QString date = GetOldMarriageDate(person, i);
        const QString place = GetOldMarriagePlace(person, i);
        QString id = TakeOldFamilyId(partner, date, place, person);
        const bool isNew = id.isEmpty();
        if (isNew)
            id = AllData->CreateRecordId(QStringLiteral("FAM"));
        if (TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), id)) {
            auto takenByOther = [&](QStringView role) {
                const TMyData* line = family->FindChild(role);
                return line && line->GetValue() != person->XrefId;
            };
            // Sex 1 prefers HUSB, any other value WIFE. If another person already holds that line,
            // the other role is used, so of two men sharing a family the second becomes WIFE
            // rather than overwriting the first.
            QString role;
            if (person->GetSex() == 1)
                role = takenByOther(u"HUSB") ? QStringLiteral("WIFE") : QStringLiteral("HUSB");
            else
                role = takenByOther(u"WIFE") ? QStringLiteral("HUSB") : QStringLiteral("WIFE");
            family->SetValueByPath(role, person->XrefId);
            // A family taken over from the partner matched on date and place, so they need no
            // second writing.
            if (isNew) {
                if (!date.isEmpty())
                    family->SetValueByPath(u"MARR.DATE", date);
                if (!place.isEmpty())
                    family->SetValueByPath(u"MARR.PLAC", place);
            }
            // A marriage with neither date nor place still gets a MARR line, which marks the
            // couple as married.
            if (!family->HasChild(u"MARR"))
                family->SetValueByPath(u"MARR", QStringLiteral("Y"));
        }
        // This stored id is what TakeOldFamilyId looks for when the partner's list is converted.
        SetOldFamilyId(person, i, id);
        person->AddChildByPath(u"FAMS", id);
    }
}

}  // namespace wzk
