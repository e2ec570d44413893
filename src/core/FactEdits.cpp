/*
 * Adds fact lines, deletes them, changes their kind and sets the person an association names.
 * Deletion and change of kind first make sure that the line hangs directly below the person's
 * record or one of the person's partnerships, then settle refusals and questions, and touch the
 * record only after that. The enum they return tells the caller at which of these steps they
 * stopped. AddFactOfKind does not mark the person itself, which fits DeleteFact: an empty line can
 * be added and taken away again without the person counting as edited.
 */
#include "core/FactEdits.h"

#include "base/Encoding.h"
#include "core/CoreGlobals.h"
#include "core/FactLabels.h"
#include "core/FactTitles.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonQueries.h"
#include "core/RelativeLinks.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

namespace wzk {

TMyData* AddFactOfKind(TMyData* record, const QString& key)
{
    if (!record || key.isEmpty())
        return nullptr;
    // Only the first dot divides the key, so "EVEN.Dr. phil." gives the type "Dr. phil.". For a
    // tag other than EVEN and FACT the key is used whole.
    const int dot = key.indexOf(u'.');
    const QString base = dot < 0 ? key : key.left(dot);
    if (base == u"EVEN" || base == u"FACT") {
        const QString type = dot < 0 ? QString() : RepairUtf8Text(key.mid(dot + 1));
        // With a type, a line counts as reusable only if it carries that same type; without one, a
        // fully empty line is needed.
        if (TMyData* reused = type.isEmpty() ? FindEmptyChild(record, base) : FindBareFactWithType(record, base, type))
            return reused;
        TMyData* line = record->AddChildByPath(base, QString());
        if (line && !type.isEmpty())
            line->AddChildByPath(u"TYPE", type);
        return line;
    }
    if (TMyData* reused = FindEmptyChild(record, key))
        return reused;
    return record->AddChildByPath(key, QString());
}

TMyData* AddFactOfKind(TPerson* person, const QString& key)
{
    return person ? AddFactOfKind(person->Data, key) : nullptr;
}

TFactDeletion DeleteFact(TPerson* person, TMyData* fact, bool ask, const std::function<void()>& beforeDestroy)
{
    TMyData* record = fact ? fact->GetParent() : nullptr;
    if (!person || !record)
        return TFactDeletion::Nothing;
    // A line of the person, or of one of the person's partnerships.
    const bool own = record == person->Data;
    bool partnership = false;
    // The partnerships are searched only when the line is not the person's own, and the search
    // ends at the first match.
    for (int i = 0; !own && !partnership && i < person->FamilyCount(); ++i)
        partnership = person->FindFamily(i) == record;
    if (!own && !partnership)
        return TFactDeletion::Nothing;
    const QString& tag = fact->GetTag();
    const QString label = GetFactLabelOrTag(fact, false);
    // Holds only for the last line of its tag: of two NAME lines either can be deleted, and the
    // one left is then refused.
    if (own && (tag == u"SEX" || tag == u"NAME") && CountChildren(record, tag) == 1) {
        ShowMessageBox(TranslateKeyText(QStringLiteral("CannotDeleteThisFact"), label), MB_OK | MB_ICONWARNING,
                       QStringLiteral("CannotDeleteThisFact"));
        return TFactDeletion::Refused;
    }
    // The second button is the default, so pressing Enter at once answers No and keeps the fact.
    if (ask && ShowMessageBox(TranslateKeyText(QStringLiteral("DeleteThisFact"), label),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                              QStringLiteral("DeleteThisFact")) != IDYES)
        return TFactDeletion::Declined;
    // Read while the line still exists; the favourites and the modified mark both depend on it.
    const bool empty = IsEmpty(fact);
    if (empty && TagInfo) {
        QStringList& favourites = own ? TagInfo->IndiFavTags : TagInfo->FamFavTags;
        const int at = int(favourites.indexOf(GetTagWithType(fact)));
        // Answering No here only keeps the favourite; the line is deleted all the same.
        if (at >= 0 && (!ask || ShowMessageBox(TranslateKeyText(QStringLiteral("RemoveFromFavorites"), label),
                                               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                               QStringLiteral("RemoveFromFavorites")) == IDYES))
            favourites.removeAt(at);
    }
    // An earlier mark is kept: deleting an empty line must not hide other edits to the person.
    person->SetModified(person->Modified || !empty);
    if (beforeDestroy)
        beforeDestroy();
    // The index is looked up only after the callback has run, so it is right even if the callback
    // moved lines. From here on the fact pointer must not be used.
    record->DeleteChildAt(record->IndexOfChild(fact));
    return TFactDeletion::Deleted;
}

TFactReplacement ReplaceFactKind(TPerson* person, TMyData* fact, const QString& key, bool ask)
{
    TMyData* record = fact ? fact->GetParent() : nullptr;
    if (!person || !record || key.isEmpty() || !TagInfo)
        return TFactReplacement::Nothing;
    const bool own = record == person->Data;
    bool partnership = false;
    for (int i = 0; !own && !partnership && i < person->FamilyCount(); ++i)
        partnership = person->FindFamily(i) == record;
    if (!own && !partnership)
        return TFactReplacement::Nothing;
    if (key == GetEventFactKey(fact))
        return TFactReplacement::Nothing;
    const QString label = GetFactLabel(fact, false);
    const QString kind = GetFactTypeText(key);
    const bool compatible = own ? TagInfo->IndiTagsCompatible(GetTagWithType(fact), key)
                                : TagInfo->FamTagsCompatible(GetTagWithType(fact), key);
    // Checked before the question, so the user is not asked to confirm a change that cannot be
    // made.
    if (!compatible) {
        ShowMessageBox(TranslateKeyText2(QStringLiteral("NotCompatibleFacts"), label, kind),
                       MB_OK | MB_ICONINFORMATION, QStringLiteral("NotCompatibleFacts"));
        return TFactReplacement::Incompatible;
    }
    if (ask && ShowMessageBox(TranslateKeyText2(QStringLiteral("ReplaceThisFact"), label, kind),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                              QStringLiteral("ReplaceThisFact")) != IDYES)
        return TFactReplacement::Declined;
    const QString& tag = fact->GetTag();
    // Below EVEN and FACT the TYPE is part of the old kind and would give the new one a wrong
    // name; below other tags it is a detail and stays. This must happen before SetTag, while the
    // old tag can still be read. An EVEN with TYPE "Degree" changed to GRAD thus ends as GRAD
    // without that TYPE.
    if (tag == u"EVEN" || tag == u"FACT")
        if (TMyData* type = fact->FindChild(u"TYPE"))
            fact->DeleteChildAt(fact->IndexOfChild(type));
    const int dot = key.indexOf(u'.');
    const QString base = dot < 0 ? key : key.left(dot);
    if (base == u"EVEN" || base == u"FACT") {
        const QString type = dot < 0 ? QString() : RepairUtf8Text(key.mid(dot + 1));
        fact->SetTag(base);
        // Overwrites a TYPE the fact brought along from another tag, because the new kind is named
        // by this line.
        if (!type.isEmpty())
            fact->SetValueByPath(u"TYPE", type);
    } else {
        fact->SetTag(key);
    }
    person->SetModified(true);
    return TFactReplacement::Replaced;
}

int (*ChooseAssociationPersonHook)(TPerson*& chosen) = nullptr;

TAssoChoice ChooseAssociatedPerson(TPerson* person, TMyData* asso)
{
    if (!person || !asso)
        return TAssoChoice::Cancelled;
    TCandidateChoice choice;
    choice.Label = TranslateKey(QStringLiteral("ASSO"));
    TPerson* chosen = nullptr;
    const int answer = ChooseAssociationPersonHook ? ChooseAssociationPersonHook(chosen)
                                                   : RelativeDialogs().ChooseCandidate(choice, chosen);
    if (answer == caCancel)
        return TAssoChoice::Cancelled;
    // Every answer other than take and cancel lands here, the new-person answer included, and so
    // does take without a person.
    if (answer != caTake || !chosen) {
        asso->SetValue(QString());
        return TAssoChoice::Cleared;
    }
    // Tested before the id is written, so the line keeps the person it named until now.
    if (chosen == person) {
        ShowMessageBox(TranslateKey(QStringLiteral("PersonSelfNotChoosable")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("PersonSelfNotChoosable"));
        return TAssoChoice::Self;
    }
    asso->SetValue(chosen->XrefId);
    person->SetModified(true);
    return TAssoChoice::Linked;
}

bool HasAssociationTo(const TPerson* other, const TPerson* person)
{
    if (!other || !person || !other->Data)
        return false;
    // Looks in one direction only, among the direct lines of other; to learn whether person names
    // other, call it with the arguments exchanged.
    for (int i = 0; i < other->Data->ChildCount(); ++i)
        if (const TMyData* c = other->Data->GetChild(i); c && c->GetTag() == u"ASSO" && c->GetValue() == person->XrefId)
            return true;
    return false;
}

}  // namespace wzk
