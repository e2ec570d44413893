/*
 * Writes the input of the partner page into a family record or one of its lines.
 * StoreSpouseFactInput lets StoreFactInput store the part shared with a person's facts, then adds
 * the marriage type, medium, citation, witnesses and family marks. The person's FactModified is
 * cleared before the first step and read after the last, to decide whether the other partner is
 * touched too. The three family tests also serve StoreFamilyMarks, which writes a mark only where
 * the box differs from the record.
 */
#include "core/SpouseFactStore.h"

#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

namespace wzk {

namespace {

void MarkSpouseEdited(TPerson* person, bool changed)
{
    // Only ever sets the mark, so a later step that changes nothing cannot take back an earlier
    // one.
    if (changed)
        person->SetModified(true);
}

// Deletes the first direct child with the tag (and the value, when given,
// letter case ignored); true when one went.
bool DeleteFirstChild(TMyData* node, QStringView tag, const QString& value = QString())
{
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* c = node->GetChild(i);
        // A null value matches the tag alone; an empty but non-null one would match only a line
        // without a value.
        if (c && c->GetTag() == tag && (value.isNull() || c->GetValue().compare(value, Qt::CaseInsensitive) == 0)) {
            node->DeleteChildAt(i);
            return true;
        }
    }
    return false;
}

// Civil or religious marriage, for the kinds the family table marks so.
void StoreMarriageType(TPerson* person, TMyData* node, const TSpouseFactInput& in)
{
    if (!in.marriageTypeTouched || !TagInfo || !TagInfo->FamTagProperty(GetTagWithType(node), 21))
        return;
    // The first case that fits wins: with both boxes ticked TYPE becomes CIVIL. A hidden box
    // counts as not ticked, and when no case gives a value the TYPE line goes.
    if (in.civilVisible && in.civil)
        MarkSpouseEdited(person, node->SetValueByPath(u"TYPE", QStringLiteral("CIVIL")));
    else if (in.religiousVisible && in.religious)
        MarkSpouseEdited(person, node->SetValueByPath(u"TYPE", QStringLiteral("RELI")));
    else if (in.fact.value.visible)
        MarkSpouseEdited(person, node->SetValueByPath(u"TYPE", in.fact.value.text));
    else
        MarkSpouseEdited(person, DeleteFirstChild(node, u"TYPE"));
    if (!in.fact.religion.visible)
        MarkSpouseEdited(person, DeleteFirstChild(node, u"RELI"));
}

// The family's marks on the more tab.  False when the user kept a marriage
// rather than mark the partnership not married.
bool StoreFamilyMarks(TPerson* person, TMyData* family, const TSpouseFactInput& in)
{
    bool kept = true;
    // A box that agrees with the record writes nothing, so storing an untouched page leaves these
    // lines as they are.
    if (in.unmarriedEnabled && in.unmarried != IsUnmarriedFamily(family)) {
        if (in.unmarried) {
            // A marriage with a date, place or sources is not emptied behind
            // the user's back; its own "Y" goes without a question.
            TMyData* marr = family->FindChild(u"MARR");
            const bool ask = marr && !IsEmptyEx(marr, false);
            if (ask && ShowMessageBox(TranslateKey(QStringLiteral("ClearMarriageWhenNotMarried")),
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                      QStringLiteral("ClearMarriageWhenNotMarried")) != IDYES) {
                // Declining leaves _STAT, _MARR and MARR alone, but the marks further down are
                // still stored.
                kept = false;
            } else {
                MarkSpouseEdited(person, family->SetValueByPath(u"_STAT", QStringLiteral("NOT MARRIED")));
                MarkSpouseEdited(person, family->SetValueByPath(u"_MARR", QStringLiteral("N")));
                if (marr) {
                    // Has to be asked before ClearChildContent removes what it tests.
                    MarkSpouseEdited(person, !marr->GetValue().isEmpty() || marr->ChildCount() > 0);
                    family->ClearChildContent(u"MARR");
                }
            }
        } else {
            MarkSpouseEdited(person, DeleteFirstChild(family, u"_STAT"));
            MarkSpouseEdited(person, DeleteFirstChild(family, u"_MARR"));
            TMyData* marr = family->FindChild(u"MARR");
            if (!marr) {
                marr = family->AddChildByPath(u"MARR", QString());
                MarkSpouseEdited(person, true);
            }
            // A new or empty MARR becomes a bare "Y"; one with content already proves the marriage
            // and is kept.
            if (marr && IsEmpty(marr)) {
                // A MARR that is already "Y" without children does not count as a change.
                MarkSpouseEdited(person, marr->GetValue() != u"Y" || marr->ChildCount() > 0);
                family->ClearChildContent(u"MARR");
                marr->SetValue(QStringLiteral("Y"));
            }
        }
    }
    // Unticking deletes only a _TYPE with this value; a first _TYPE line with another value stays.
    if (in.sameSex != IsSameSexFamilyRecord(family)) {
        if (in.sameSex)
            family->SetValueByPath(u"_TYPE", QStringLiteral("same-sex"));
        else
            DeleteFirstChild(family, u"_TYPE", QStringLiteral("same-sex"));
        MarkSpouseEdited(person, true);
    }
    // Either mark makes the family childless, so ticking writes both and unticking has to remove
    // both kinds.
    if (in.noChildrenEnabled && in.noChildren != IsChildlessFamily(family)) {
        if (in.noChildren) {
            family->SetValueByPath(u"_NONE", QStringLiteral("Y"));
            family->SetValueByPath(u"NCHI", QStringLiteral("0"));
        } else {
            DeleteFirstChild(family, u"_NONE");
            // Every mark goes, or the box would come back ticked.
            while (TMyData* nchi = family->FindDescendantWithValue(u"NCHI", u"0")) {
                // The NCHI may lie deeper than the family's own lines, so it is deleted through
                // its parent. A count such as "2" is not matched and stays.
                TMyData* owner = nchi->GetParent();
                owner->DeleteChildAt(owner->IndexOfChild(nchi));
            }
        }
        MarkSpouseEdited(person, true);
    }
    return kept;
}

}  // namespace

bool IsUnmarriedFamily(const TMyData* family) { return family && !IsMarriedFamilyEx(family, true); }

bool IsSameSexFamilyRecord(const TMyData* family)
{
    return family && family->GetValueByPath(u"_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0;
}

bool IsChildlessFamily(const TMyData* family)
{
    return family && (family->HasChild(u"_NONE") || family->FindDescendantWithValue(u"NCHI", u"0"));
}

TSpouseFactStoreResult StoreSpouseFactInput(TPerson* person, TMyData* node, const TSpouseFactInput& in)
{
    TSpouseFactStoreResult r;
    if (!in.partnerPage || !person)
        return r;
    // Comes before the node test, so a call without a node leaves no mark from an earlier fact
    // either.
    person->ClearFactModified();
    if (!node)
        return r;
    const QString tag = node->GetTag();

    // The data, notes and privacy tabs as for a person's fact; a marriage's
    // own value (Y, or empty) is never the box's text.
    TFactInput data = in.fact;
    data.factsPage = true;
    data.assoTab = data.sexTab = data.nameTab = data.godparentsTab = false;
    data.stillbornVisible = false;
    if (tag == u"MARR")
        data.value.visible = false;
    const TFactStoreResult stored = StoreFactInput(person, node, data);
    // A refused input ends the store here: none of the steps below run, and the caller gets the
    // field to focus.
    if (!stored.ok) {
        r.ok = false;
        r.focus = stored.focus;
        return r;
    }
    r.dateChanged = stored.dateChanged && tag == u"MARR";
    // Takes the original input, not the copy: for a MARR the copy hides the value box, whose text
    // may be wanted for TYPE.
    if (in.fact.dataTab)
        StoreMarriageType(person, node, in);

    // The medium and the citation shown.
    if (in.mediaTab)
        StoreMediaBoxes(person, node, in.mediaIndex, in.media);
    // The citation given is handed back unless a pending one is stored, which may change it.
    r.citation = in.citation;
    if (in.sourcesTab && in.citationPending)
        r.citation = StoreShownCitation(person, node, in.citation, in.citationInput);

    if (in.witnessesTab && in.witnesses.Stored()) {
        // Compared before the write, as afterwards the old text is gone.
        const bool changed = GetWitnessesText(node) != in.witnesses.text;
        SetWitnessesText(node, in.witnesses.text);
        MarkSpouseEdited(person, changed);
    }
    // Only a node without a parent is the family record itself; for a line below it, such as MARR,
    // the marks are left alone.
    if (in.moreTab && !node->GetParent())
        r.unmarriedDeclined = !StoreFamilyMarks(person, node, in);

    // A marriage with content makes a left-over "not married" pair wrong.
    if (tag == u"MARR" && !IsEmpty(node))
        if (TMyData* family = node->GetParent()) {
            // Tested after the steps above, so a MARR that has just received its first date or
            // place counts as well.
            MarkSpouseEdited(person, DeleteFirstChild(family, u"_STAT"));
            MarkSpouseEdited(person, DeleteFirstChild(family, u"_MARR"));
        }

    // Both partners share the family record, so a change made through one also dates the other, if
    // there is one.
    if (person->FactModified)
        if (TPerson* other = GetOtherPartner(node->GetRoot(), person))
            other->TouchChangeDate();
    if (person->FactModified && tag == u"MARR")  // navigator hints describe partnerships
        ForgetNaviFamilyTexts(GetOtherPartner(node->GetRoot(), person));
    return r;
}

}  // namespace wzk
