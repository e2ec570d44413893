/*
 * Reads and changes how a child stands to a pair of parents, and which family record that pair is.
 * A pair is a FAMC line of the person; the CHIL line in the family it names is the other end of
 * the link, so relation words are looked for and written at both. Functions that swap or remove a
 * parent move or delete both lines, then reset the cached parents and rebuild the partners' child
 * lists. Deleting the emptied old family comes last, because the refresh still reads its partners.
 */
#include "core/ParentRelations.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RelativeLinks.h"
#include "services/Language.h"

namespace wzk {

namespace {

// The line's sub-line of the tag set to the word: the first one takes it
// (made when missing); an empty word deletes every such line.
bool SetOrDeleteTagged(TMyData* line, QStringView tag, const QString& word)
{
    bool changed = false;
    if (word.isEmpty()) {
        // Runs backward, since a deletion shifts the later sub-lines down by one and a forward
        // loop would skip the line that moves into the gap.
        for (int i = line->ChildCount() - 1; i >= 0; --i)
            if (line->GetChild(i)->GetTag() == tag) {
                line->DeleteChildAt(i);
                changed = true;
            }
        return changed;
    }
    TMyData* sub = line->FindChildN(tag, 0);
    if (!sub) {
        sub = line->NewChild(tag);
        changed = true;
    }
    if (sub->GetValue() != word) {
        sub->SetValue(word);
        changed = true;
    }
    return changed;
}

TMyData* FamilyOfFamc(const TMyData* famc)
{
    return famc && AllData ? AllData->GetRecord(QStringLiteral("FAM"), famc->GetValue().trimmed()) : nullptr;
}

// The person's FAMC line naming the family; null when none.
TMyData* FamcLineTo(const TPerson* person, const TMyData* family)
{
    return family ? person->Data->FindChildWithValue(u"FAMC", family->GetXrefId()) : nullptr;
}

TMyData* ChildLineOf(const TMyData* family, const TPerson* person)
{
    return family ? family->FindChildWithValue(u"CHIL", person->GetXrefId()) : nullptr;
}

// The partners' and the child's cached links after a change of its parents.
void RefreshAfterPairChange(TPerson* person, const QList<TMyData*>& families)
{
    person->FatherCache = person->MotherCache = nullptr;
    for (const TMyData* f : families) {
        if (!f)
            continue;
        TPerson *h = nullptr, *w = nullptr;
        GetPartners(f, h, w);
        for (TPerson* parent : {h, w})
            if (parent)
                parent->RebuildChildList();
    }
}

// Moves the person's CHIL line from one family to another (a new line when
// there is none) and points the FAMC line naming `from` at `to` (a new FAMC
// line when there is none).
void MoveChildLink(TPerson* person, TMyData* from, TMyData* to)
{
    // The line moves with its subtree, so the _FREL and _MREL words below it go along; a fresh
    // line would lose them. With `from` null, as for a new pair, a line is added unless `to` has
    // one already.
    if (TMyData* chil = ChildLineOf(from, person))
        AdoptChild(to, chil);
    else if (!ChildLineOf(to, person))
        to->AddChildByPath(u"CHIL", person->GetXrefId());
    // Changing the value in place keeps the FAMC line's position, and so the pair's index, as well
    // as a PEDI below it.
    if (TMyData* famc = FamcLineTo(person, from))
        famc->SetValue(to->GetXrefId());
    else if (!FamcLineTo(person, to))
        person->Data->AddChildByPath(u"FAMC", to->GetXrefId());
}

void DeleteIfEmpty(TMyData* family)
{
    if (family && IsEmptyFamily(family))
        DeleteFamilyRecord(family);
}

}  // namespace

QString ParentRelationWord(const QString& tag, int status)
{
    // Indexed by TParentRelationStatus, so the order must follow the enum: 2 gives "step", and 0
    // the empty word that makes StorePedigree delete lines.
    static const char* const kWords[] = {"", "adopted", "step", "foster", "related", "guardian", "sealed", "unknown"};
    if (status < prsBirth || status > prsUnknown)
        return QString();
    if (status == prsSealed && tag.compare(u"PEDI", Qt::CaseInsensitive) == 0)
        return QStringLiteral("sealing");
    return QString::fromLatin1(kWords[status]);
}

int ParentRelationIndex(const QString& word)
{
    static const struct {
        const char* word;
        int index;
    } kRead[] = {{"", prsBirth},          {"birth", prsBirth},       {"Natural", prsBirth},
                 {"Family member", prsBirth}, {"adopted", prsAdopted}, {"step", prsStep},
                 {"foster", prsFoster},   {"related", prsRelated},   {"guardian", prsGuardian},
                 {"sealed", prsSealed},   {"sealing", prsSealed},    {"unknown", prsUnknown}};
    const QString w = word.trimmed();
    for (const auto& r : kRead)
        if (w.compare(QLatin1String(r.word), Qt::CaseInsensitive) == 0)
            return r.index;
    // StorePedigree refuses this -1 as an index, so a word outside the table is not overwritten
    // when a box is stored back.
    return prsNone;
}

int GetPedigreeIndex(const TPerson* person, int pair, const QString& tag)
{
    const TMyData* famc = person && pair >= 0 ? person->Data->FindChildN(u"FAMC", pair) : nullptr;
    if (!famc)
        return prsBirth;
    // The first place with a value wins: a PEDI of "foster" gives 3 without a look at the CHIL
    // line. When nothing is found, the empty word reads as birth, 0.
    QString v = famc->GetValueByPath(u"PEDI");
    if (v.isEmpty()) {
        if (const TMyData* chil = ChildLineOf(FamilyOfFamc(famc), person))
            v = chil->GetValueByPath(tag);
        if (v.isEmpty())
            v = famc->GetValueByPath(tag);
    }
    return ParentRelationIndex(v);
}

bool StorePedigree(TPerson* person, int pair, const QString& tag, int index)
{
    const bool both = tag.compare(u"PEDI", Qt::CaseInsensitive) == 0;
    // A negative index such as prsNone has to stop here; further down it would become an empty
    // word and delete the stored lines.
    if (!person || index < 0 || pair < 0 || (!both && tag != u"_FREL" && tag != u"_MREL"))
        return false;
    const QString word = ParentRelationWord(both ? QStringLiteral("PEDI") : tag, index);
    // Step (2) for both parents is no such word: the PEDI is deleted and both CHIL sub-lines get
    // "step". With adopted (1) the PEDI and both sub-lines hold "adopted".
    const bool gedcomWord = both && (index == prsAdopted || index == prsFoster || index == prsSealed);
    TMyData* famc = person->Data->FindChildN(u"FAMC", pair);
    if (!famc)
        return false;
    // For a single parent the common PEDI has to go, as GetPedigreeIndex reads it first and it
    // would hide the relation written below.
    bool changed = SetOrDeleteTagged(famc, u"PEDI", gedcomWord ? word : QString());
    if (TMyData* chil = ChildLineOf(FamilyOfFamc(famc), person)) {
        if (both) {
            changed |= SetOrDeleteTagged(chil, u"_MREL", word);
            changed |= SetOrDeleteTagged(chil, u"_FREL", word);
        } else {
            changed |= SetOrDeleteTagged(chil, tag, word);
        }
    }
    if (changed)
        person->SetModified(true);
    return changed;
}

bool StorePedigreeBoxes(TPerson* person, int pair, const TPedigreeBoxes& b)
{
    const bool fatherChanged = b.fatherEnabled && b.father != b.fatherShown;
    const bool motherChanged = b.motherEnabled && b.mother != b.motherShown;
    if (!fatherChanged && !motherChanged)
        return false;
    // Equal boxes are stored as the common relation even when just one of them changed: father 1
    // and mother moved from 0 to 1 gives a PEDI of "adopted".
    if (b.father == b.mother)
        return StorePedigree(person, pair, QStringLiteral("PEDI"), b.father);
    bool changed = false;
    if (fatherChanged)
        changed |= StorePedigree(person, pair, QStringLiteral("_FREL"), b.father);
    if (motherChanged)
        changed |= StorePedigree(person, pair, QStringLiteral("_MREL"), b.mother);
    return changed;
}

int ParentPairIndex(const TPerson* person, const TMyData* family)
{
    // Starts at 1 because pair 0 is the primary pair; a null person or family makes n 0 and skips
    // the loop.
    for (int k = 1, n = person && family ? person->ParentFamilyCount() : 0; k < n; ++k)
        if (person->GetParentFamilyN(k) == family)
            return k;
    return -1;
}

void ParentPairLabels(const TMyData* family, QString& fatherLabel, QString& motherLabel)
{
    const QString father = TranslateKey(QStringLiteral("Father")) + u':';
    const QString mother = TranslateKey(QStringLiteral("Mother")) + u':';
    TPerson *h = nullptr, *w = nullptr;
    if (family)
        GetPartners(family, h, w);
    if (family && family->GetValueByPath(u"_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0) {
        fatherLabel = h && h->GetSex() == 2 ? mother : father;
        motherLabel = w && w->GetSex() == 1 ? father : mother;
        return;
    }
    // Two different labels passed in are kept. Equal ones, as a same-sex pair may leave behind,
    // and empty ones are replaced by the standard two.
    if (fatherLabel == motherLabel || fatherLabel.isEmpty() || motherLabel.isEmpty()) {
        fatherLabel = father;
        motherLabel = mother;
    }
}

TMyData* SetParentOfPair(TPerson* person, TMyData* family, int role, TPerson* parent)
{
    if (!person || !parent || !AllData || (role != 1 && role != 2))
        return nullptr;
    TPerson* other = family ? (role == 1 ? GetWife(family) : GetHusband(family)) : nullptr;
    TMyData* target = nullptr;
    const int index = parent->IndexOfSpouse(other);
    if (index >= 0)
        target = parent->GetFamily(index);
    // The old family is not accepted as its own successor. MakeFamily takes the husband first, so
    // the new parent's position depends on the role.
    if (!target || target == family)
        target = role == 1 ? AllData->MakeFamily(parent, other, true) : AllData->MakeFamily(other, parent, true);
    if (!target)
        return nullptr;
    MoveChildLink(person, family, target);
    person->SetModified(true);
    RefreshAfterPairChange(person, {family, target});
    DeleteIfEmpty(family);
    return target;
}

bool RemoveParentFromPair(TPerson* person, int pair, int role)
{
    TMyData* family = person ? person->GetParentFamilyN(pair) : nullptr;
    TPerson* parent = family ? (role == 1 ? GetHusband(family) : role == 2 ? GetWife(family) : nullptr) : nullptr;
    if (!parent)
        return false;
    person->SetModified(true);
    parent->TouchChangeDate();
    TPerson* other = role == 1 ? GetWife(family) : GetHusband(family);
    TMyData* target = nullptr;
    if (other) {
        // The child alone moves to a family holding just the remaining parent; the old record
        // keeps both partners for the siblings.
        target = role == 1 ? AllData->FindOrCreateFamily(nullptr, other) : AllData->FindOrCreateFamily(other, nullptr);
        if (target == family)
            target = nullptr;
    }
    if (target) {
        MoveChildLink(person, family, target);
    } else {
        if (TMyData* chil = ChildLineOf(family, person))
            delete chil;
        if (TMyData* famc = FamcLineTo(person, family))
            delete famc;
    }
    RefreshAfterPairChange(person, {family, target});
    DeleteIfEmpty(family);
    return true;
}

bool DeleteParentPair(TPerson* person, TMyData* family)
{
    TMyData* famc = person ? FamcLineTo(person, family) : nullptr;
    TMyData* chil = person ? ChildLineOf(family, person) : nullptr;
    if (!famc && !chil)
        return false;
    // Both ends were looked up before either is deleted. One of them may be missing, and deleting
    // null does nothing.
    delete famc;
    delete chil;
    person->SetModified(true);
    RefreshAfterPairChange(person, {family});
    DeleteIfEmpty(family);
    return true;
}

TPerson* ChooseParentForPair(TRelativeLinker& linker, int role)
{
    // These globals carry the typed names out of the question, so leftovers of an earlier one must
    // not reach a new person.
    NewPersonSurname.clear();
    NewPersonGivenNames.clear();
    TNewPersonQuestion question;
    question.Mode = role == 1 ? npmFather : npmMother;
    question.SexPreset = role == 1 ? 1 : 2;
    TPerson* found = nullptr;
    int sex = question.SexPreset;
    // Unfiltered: a pair's parent may well be a relative already (a
    // grandfather who adopted the child).
    if (!linker.AskNewPerson(question, found, sex) || !linker.ChooseRelativeEx(found, nullptr, true, sex))
        return nullptr;
    if (!found) {
        // The constructor registers the person under a new id. Names and sex are set before
        // InsertPersonSorted, so that it is sorted in with them.
        found = new TPerson();
        found->SetSurname(NewPersonSurname);
        found->SetGivenNames(NewPersonGivenNames);
        found->SetSex(sex);
        InsertPersonSorted(found);
        if (PersonListHooks.UpdateCaption)
            PersonListHooks.UpdateCaption();
    }
    return found;
}

bool MakePairPrimary(TPerson* person, int pair)
{
    TMyData* family = person && pair > 0 ? person->GetParentFamilyN(pair) : nullptr;
    TMyData* line = FamcLineTo(person, family);
    TMyData* first = person ? person->Data->FindChildN(u"FAMC", 0) : nullptr;
    if (!line || !first || line == first || !line->SwapPositionWith(first))
        return false;
    person->SetModified(true);
    // The cached parents belonged to the line that was first until now.
    person->FatherCache = person->MotherCache = nullptr;
    return true;
}

}  // namespace wzk
