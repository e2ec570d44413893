/*
 * Lists the persons, facts and partnerships that an address, medium link or citation can be copied
 * to, then does the copying. Both copy functions walk the target persons by index, with texts and
 * families in parallel lists that may be shorter, then the ticked facts; a target that already
 * holds an equal item is reported and skipped. Changed persons are gathered and stored once at the
 * end through StoreChangedPerson, except the source, whose change is only reported in
 * sourceChanged. A medium embedded in its line has to pass through MakeMediumShareable first.
 */
#include "core/CopyData.h"

#include "base/Numbers.h"
#include "base/StringList.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/FactTree.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonMaintenance.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/TextLines.h"

namespace wzk {

namespace {

QString CopyLabel(const char* key, bool plus = false)
{
    QString t = TranslateKey(QString::fromLatin1(key));
    if (plus)
        t = RemovePlusSigns(t);
    return CapitalizeFirst(t);
}

// A missing person is dropped, so callers pass parent and spouse slots unchecked; there is no test
// for repeats, so one person can appear under several labels.
void AddCopyPerson(QList<TCopyPerson>& list, const QString& label, TPerson* p)
{
    if (p)
        list.append({label + QStringLiteral(": ") + GetPersonNameByRecord(p), p});
}

void TellDuplicate(const QString& what)
{
    const QString k = QStringLiteral("AlreadyExisting");
    ShowMessageBox(TranslateKey(k) + QStringLiteral("\n\n") + what, MB_OK | MB_ICONINFORMATION, k);
}

// A medium's link, or a whole citation, added below the target.
void AddItemTo(TMyData* target, TPerson* targetPerson, const TMyData* item)
{
    // Only the value of an OBJE line is taken and its children stay behind, so the value has to be
    // the link to a medium record already.
    if (item->GetTag() == u"OBJE") {
        if (targetPerson && targetPerson->Data == target)
            targetPerson->AddChildByPath(u"OBJE", item->GetValue());
        else
            target->AddChildByPath(u"OBJE", item->GetValue());
    } else if (targetPerson && targetPerson->Data == target) {
        AppendCopy(targetPerson, item);
    } else {
        AppendCopy(target, item);
    }
    SetDataModified(true);
}

}  // namespace

QList<TCopyPerson> CopyTargetPersons(TPerson* person, const TMyData* fact)
{
    QList<TCopyPerson> list;
    if (!person)
        return list;
    const QString father = CopyLabel("Father"), mother = CopyLabel("Mother");
    for (int i = 0; i < person->FatherCount(); ++i)
        AddCopyPerson(list, father, person->GetFatherN(i));
    for (int i = 0; i < person->MotherCount(); ++i)
        AddCopyPerson(list, mother, person->GetMotherN(i));
    const QString sibling = CopyLabel("SiblingSingular", true);
    for (int i = 0; i < person->SiblingCount(); ++i)
        AddCopyPerson(list, sibling, person->GetSibling(i));
    const QString partner = CopyLabel("PartnerSingular", true);
    for (int i = 0; i < person->FamilyCount(); ++i)
        AddCopyPerson(list, partner, person->GetSpouse(i));
    const QString child = CopyLabel("Child");
    for (int i = 0; i < person->ChildCount(); ++i)
        AddCopyPerson(list, child, person->GetChild(i));
    if (!fact || !TagInfo)
        return list;
    const TMyData* root = fact->GetRoot();
    const bool familyFact = root && root->GetTag() == u"FAM" && fact != root;
    const bool personFact = root == person->Data && fact != root;
    if (personFact && TagInfo->IndiTagProperty(fact->GetTag(), 10)) {
        const QString god = CopyLabel("_GODF");
        for (int i = 0; i < CountGodparents(fact); ++i)
            AddCopyPerson(list, god, GetGodparent(fact, i));
        const QString grand = CopyLabel("Grandparents");
        TPerson* f = person->GetFather();
        TPerson* m = person->GetMother();
        // Only the parents from GetFather and GetMother lead on to grandparents, not the further
        // ones listed above; unknown grandparents arrive as null and are dropped.
        for (TPerson* g : {f ? f->GetFather() : nullptr, f ? f->GetMother() : nullptr,
                           m ? m->GetFather() : nullptr, m ? m->GetMother() : nullptr})
            AddCopyPerson(list, grand, g);
    }
    if (familyFact && TagInfo->FamTagProperty(fact->GetTag(), 10)) {
        const QString witness = CopyLabel("_WTN.TYPE.WITNESS_OF_MARRIAGE");
        for (int i = 0; i < CountMarriageWitnesses(fact); ++i)
            AddCopyPerson(list, witness, GetMarriageWitness(fact, i));
    }
    return list;
}

void CopyTargetFacts(TPerson* person, int kind, const TMyData* fact, TStringList& list)
{
    if (person)
        AddFactsToList(person, kind, list, fact);
}

// Finds the partnership a copy to the target is meant for. A partner of the source means their
// common family; otherwise the first family whose other partner is ticked too is taken, and that
// partner is unticked so the couple gets one copy instead of two. Null makes the copy functions
// use the target person itself.
TMyData* CopyTargetFamily(TPerson* source, TPerson* target, const std::function<bool(TPerson*)>& ticked,
                          const std::function<void(TPerson*)>& untick)
{
    if (!target)
        return nullptr;
    if (source && target->IsPartnerOf(source)) {
        const int i = target->IndexOfSpouse(source);
        return i >= 0 ? target->GetFamily(i) : nullptr;
    }
    for (int i = 0; i < target->FamilyCount(); ++i) {
        TPerson* partner = target->GetSpouse(i);
        if (partner && ticked && ticked(partner)) {
            if (untick)
                untick(partner);
            return target->GetFamily(i);
        }
    }
    return nullptr;
}

// Turns a medium described inside its line into an OBJE record of its own and returns the record's
// id. A line that is a link already returns that link unchanged; empty means no medium line or no
// record made.
QString MakeMediumShareable(TPerson* person, TMyData* line, QString* date)
{
    if (!line || line->GetTag() != u"OBJE" || !AllData)
        return {};
    if (coretext::IsXref(line->GetValue()))
        return line->GetValue();
    TMyData* record = AllData->CreateRecord(QStringLiteral("OBJE"));
    if (!record)
        return {};
    TMyData* file = line->FindChild(u"FILE");
    if (file)
        AdoptChild(record, file);
    else
        file = record->AddChildByPath(u"FILE", QString());
    // The title goes below FILE, which is why an empty FILE is made when the line has none.
    if (TMyData* title = line->FindChild(u"TITL"))
        AdoptChild(file, title);
    // The date moves to the record; its value also goes to the caller, who can hand it to
    // CopyToTargets as mediumDate.
    if (TMyData* d = line->FindChild(u"_DATE")) {
        if (date)
            *date = d->GetValue();
        AdoptChild(record, d);
    }
    line->SetValue(record->GetXrefId());
    if (person)
        person->SetModified(true);
    SetDataModified(true);
    return record->GetXrefId();
}

namespace {

// The persons a copy changed besides the edited one, stored at the end.
struct TChangedTargets {
    TPerson* source = nullptr;
    QList<TPerson*> persons;
    // Null is ignored, so GetOtherPartner's result can come in unchecked, and a person enters once
    // however many targets touch it.
    void Touch(TPerson* p)
    {
        if (p && p != source && !persons.contains(p))
            persons << p;
    }
    void StoreAll()
    {
        for (TPerson* p : persons) {
            p->SetModified(true);
            StoreChangedPerson(p);
        }
    }
};

// The ticked facts of the copy dialog: one holding the item already is
// reported and skipped; put adds it (false: the user skipped the fact).
void CopyIntoFacts(const TMyData* item, const TCopyTargets& targets, TCopyResult& r,
                   const std::function<bool(TMyData*)>& put)
{
    for (int k = 0; k < targets.facts.size(); ++k) {
        TMyData* f = targets.facts[k];
        if (!f)
            continue;
        if (ContainsEqualNode(f, item)) {
            TellDuplicate(k < targets.factTexts.size() ? targets.factTexts[k] : QString());
            continue;
        }
        if (!put(f))
            continue;
        ++r.copies;
        // The fact's owner is not touched, so StoreAll does not learn of it here; the caller sees
        // the change only through sourceChanged.
        r.sourceChanged = true;
    }
}

// The line of the target person that takes a copied address.
TMyData* AddressTargetLine(TPerson* p, const TMyData* fact, const TMyData* address, bool intoResidence)
{
    const QString tag = fact->GetTag();
    if (intoResidence || tag == u"RESI") {
        TMyData* first = nullptr;
        for (int i = 0; i < p->Data->ChildCount(); ++i)
            if (TMyData* c = p->Data->GetChild(i); c->GetTag() == u"RESI") {
                // A residence that has this address already wins over the first one. With the
                // address in the second of two, the second is returned and the caller reports a
                // duplicate instead of asking to replace the first one's address.
                if (ContainsEqualNode(c, address))
                    return c;
                if (!first)
                    first = c;
            }
        return first ? first : p->AddChildByPath(u"RESI", QString());
    }
    // These two tags cover many kinds of event, so TYPE has to match as well; a new line gets the
    // type at once so that the next copy finds it.
    if (tag == u"EVEN" || tag == u"FACT") {
        const QString type = fact->GetValueByPath(u"TYPE");
        for (int i = 0; i < p->Data->ChildCount(); ++i)
            if (TMyData* c = p->Data->GetChild(i);
                c->GetTag() == tag && coretext::SameTextLocale(c->GetValueByPath(u"TYPE"), type))
                return c;
        TMyData* line = p->AddChildByPath(tag, QString());
        line->AddChildByPath(u"TYPE", type);
        return line;
    }
    TMyData* line = p->Data->FindChild(tag);
    // A line made here has no address yet, so PutAddress fills it without asking.
    return line ? line : p->AddChildByPath(tag, QString());
}

// Puts the address below the line, after asking before another one goes.
bool PutAddress(TMyData* line, const TMyData* address, const QString& place, const QString& what)
{
    // Callers have ruled out an equal address, so the old one differs. No is the default button,
    // and unless the answer is Yes the line stays as it was and false keeps the copy from being
    // counted.
    if (TMyData* old = line->FindChild(u"ADDR")) {
        const QString k = QStringLiteral("DeleteAddress");
        if (ShowMessageBox(TranslateKeyText(k, what), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, k) != IDYES)
            return false;
        line->DeleteChildAt(line->IndexOfChild(old));
    }
    AppendCopy(line, address);
    // A place already on the line is kept, even beside the new address.
    if (line->GetValueByPath(u"PLAC").isEmpty() && !place.isEmpty())
        line->SetValueByPath(u"PLAC", place);
    SetDataModified(true);
    return true;
}

}  // namespace

// With a family in the slot the address goes into that family's residence line, else into the line
// AddressTargetLine picks; fromPartnership sends it to the person's residence whatever tag the
// fact has. A fact that is null or has no address gives an empty result.
TCopyResult CopyAddressToTargets(TPerson* source, const TMyData* fact, const TCopyTargets& targets, bool fromPartnership)
{
    TCopyResult r;
    const TMyData* address = fact ? fact->FindChild(u"ADDR") : nullptr;
    if (!address)
        return r;
    const QString place = fact->GetValueByPath(u"PLAC");
    const QString label = GetFactLabel(fact, false);
    TChangedTargets changed{source, {}};
    auto touch = [&changed](TPerson* p) { changed.Touch(p); };
    for (int k = 0; k < targets.persons.size(); ++k) {
        TPerson* p = targets.persons[k];
        if (!p)
            continue;
        const QString text = k < targets.personTexts.size() ? targets.personTexts[k] : QString();
        // A residence stays with persons.
        TMyData* family = fact->GetTag() != u"RESI" && k < targets.families.size() ? targets.families[k] : nullptr;
        if (family) {
            TMyData* residence = family->FindChild(u"RESI");
            // When the address comes from this partnership itself, copying it back would only
            // repeat it, so that counts as a duplicate too.
            if ((fromPartnership && family == fact->GetRoot()) || (residence && ContainsEqualNode(residence, address))) {
                TellDuplicate(GetPersonDisplayName(source) + QStringLiteral(" / ") + text);
                continue;
            }
            if (!residence)
                residence = family->AddChildByPath(u"RESI", QString());
            if (!PutAddress(residence, address, place, GetPersonDisplayName(source) + QStringLiteral(" / ") + text))
                continue;
            ++r.copies;
            if (source && p->IsPartnerOf(source))
                r.sourceChanged = true;
            touch(p);
            touch(GetOtherPartner(family, p));
            continue;
        }
        TMyData* line = AddressTargetLine(p, fact, address, fromPartnership);
        if (ContainsEqualNode(line, address)) {
            TellDuplicate(text);
            continue;
        }
        if (!PutAddress(line, address, place, DotsIfEmpty(GetPersonDisplayName(p)) + QStringLiteral(" / ") + label))
            continue;
        ++r.copies;
        if (p == source)
            r.sourceChanged = true;
        touch(p);
    }
    CopyIntoFacts(address, targets, r, [&](TMyData* f) { return PutAddress(f, address, place, label); });
    changed.StoreAll();
    return r;
}

// With no family in the slot the item goes to the person's own record. Unlike an address, it is
// added beside what is there, so nothing is replaced and nobody is asked.
TCopyResult CopyToTargets(TPerson* source, const TMyData* item, const TCopyTargets& targets,
                          const QString& mediumDate)
{
    TCopyResult r;
    if (!item)
        return r;
    TChangedTargets changed{source, {}};
    auto touch = [&changed](TPerson* p) { changed.Touch(p); };
    for (int k = 0; k < targets.persons.size(); ++k) {
        TPerson* p = targets.persons[k];
        if (!p)
            continue;
        const QString text = k < targets.personTexts.size() ? targets.personTexts[k] : QString();
        TMyData* family = k < targets.families.size() ? targets.families[k] : nullptr;
        if (family) {
            if (ContainsEqualNode(family, item)) {
                TellDuplicate(GetPersonDisplayName(source) + QStringLiteral(" / ") + text);
                continue;
            }
            AddItemTo(family, nullptr, item);
            ++r.copies;
            // The source counts as changed only when it is the other partner in this very family;
            // being a partner of the target elsewhere is not enough.
            if (source && p->IsPartnerOf(source) && GetOtherPartner(family, p) == source)
                r.sourceChanged = true;
            touch(p);
            touch(GetOtherPartner(family, p));
        } else {
            if (ContainsEqualNode(p, item)) {
                TellDuplicate(text);
                continue;
            }
            AddItemTo(p->Data, p, item);
            ++r.copies;
            if (p == source)
                r.sourceChanged = true;
            touch(p);
        }
    }
    CopyIntoFacts(item, targets, r, [&](TMyData* f) {
        AddItemTo(f, nullptr, item);
        if (!mediumDate.isEmpty() && f->GetValueByPath(u"DATE").isEmpty())
            f->SetValueByPath(u"DATE", mediumDate);
        return true;
    });
    changed.StoreAll();
    return r;
}

// Sorts the facts and sets the change date before clearing the modified flag, so that neither step
// leaves it set. The cached navigation text and picture go before the hook runs, so a listener
// that reads them again gets the new state; the hook may be unset.
void StoreChangedPerson(TPerson* person)
{
    if (!person)
        return;
    SortFactsByDate(person);
    person->TouchChangeDate();
    person->ClearModified();
    ForgetNaviTexts(person);
    ForgetNaviPicture(person);
    if (PersonListHooks.ListedPersonStored)
        PersonListHooks.ListedPersonStored(person);
}

}  // namespace wzk
