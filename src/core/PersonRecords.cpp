// The operations on a person's record tree that exist for any node and are
// offered on the person, applied to its INDI root (and where said to its
// families), and the few of them with logic of their own.

#include "core/Godparents.h"
#include "core/FamilyTags.h"
#include "core/LinkCheck.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonSearch.h"
#include "core/Places.h"
#include "core/RecordWalks.h"

#include <QHash>

#include <vector>


namespace wzk {

namespace {

using namespace familytags;

// A root that is itself a broken link is given up for an empty one.
void ReplaceRoot(TPerson* person)
{
    // The hook works on the old tree, so it has to run before that tree is replaced and deleted.
    if (PersonHooks.RemovePlaceReferences)
        PersonHooks.RemovePlaceReferences(person->Data, person);
    TMyData* old = person->Data;
    person->Data = new TMyData(person);
    person->Data->SetTag(QStringLiteral("INDI"));
    person->Data->ValueKind = vkText;
    // The new root takes the id kept in the person, so the record keeps its identity although its
    // old lines are gone.
    person->Data->SetXrefId(person->XrefId);
    // Deleted last, when Data already points to the new root, so the person never holds a pointer
    // to freed memory.
    delete old;
}

// The text is taken by value because remove() changes it in place: "Anna _Maria_" becomes "Anna
// Maria" and the caller's text stays as it was.
QString WithoutCallNameMarks(QString text) { return text.remove(u'_'); }

// Keeps placeholders from counting as names: "?", "-", an empty text and a single letter such as
// "A" all fail.
bool BeginsWithLetter(const QString& text) { return text.size() >= 2 && text[0].isLetter(); }

}  // namespace

int TPerson::DeleteBrokenLinks(QStringList* log)
{
    if (!Data)
        return 0;
    // A broken root is exchanged as a whole instead of being handed to the node pass. This counts
    // as one change and adds no line to the log.
    if (IsBrokenLink(Data)) {
        ReplaceRoot(this);
        return 1;
    }
    return DeleteBrokenLinkNodes(Data, log);
}

int TPerson::CleanupAfterRead(QStringList* log)
{
    if (!Data)
        return 0;
    if (IsBrokenLink(Data)) {
        ReplaceRoot(this);
        return 1;
    }
    // The wzk:: prefix is needed: inside this method the plain name would find the member itself,
    // not the node function.
    return wzk::CleanupAfterRead(Data, log);
}

int TPerson::NormalizeXrefCase(int count) { return wzk::NormalizeXrefCase(Data, count); }

int TPerson::ReportBrokenLinks(QStringList* report) const { return wzk::ReportBrokenLinks(Data, report); }

void TPerson::RemoveLinksToIds(const QStringList& ids)
{
    // The ids are folded once into a set, so the walk over the tree can test each link against
    // folded keys instead of comparing it with the whole list.
    QSet<QString> folded;
    for (const QString& id : ids)
        folded.insert(coretext::FoldedKey(id));
    DeleteLinksToIds(Data, folded);
}

void TPerson::ReplacePersonLinks(TPerson* oldPerson, TPerson* newPerson)
{
    if (!oldPerson)
        return;
    // Without a new person the replacement value is an empty text.
    ReplaceLinkValue(Data, oldPerson->XrefId, newPerson ? newPerson->XrefId : QString());
    // The cached parents and the child list hold pointers beside the tree, so they must follow the
    // change or they would go on naming the old person.
    if (FatherCache == oldPerson)
        FatherCache = newPerson;
    if (MotherCache == oldPerson)
        MotherCache = newPerson;
    // Needed for the loop below to end: replacing an entry by itself would find the same entry
    // again forever.
    if (oldPerson == newPerson)
        return;
    // The search starts over after each change because removal shifts the later entries. Each
    // round takes away one occurrence, so [A, X, X] with X replaced by null ends as [A].
    for (qsizetype i = ChildList.indexOf(oldPerson); i >= 0; i = ChildList.indexOf(oldPerson)) {
        if (newPerson)
            ChildList[i] = newPerson;
        else
            ChildList.removeAt(i);
    }
}

TMyData* TPerson::ForcePath(QStringView path) { return Data ? Data->ForcePath(path) : nullptr; }

bool TPerson::HasTag(QStringView tag) const { return Data && Data->HasChild(tag); }

TMyData* TPerson::FindChildN(QStringView tag, int n) const { return Data ? Data->FindChildN(tag, n) : nullptr; }

TMyData* TPerson::FindChildContaining(const QString& tag, const QString& subTag, const QString& value) const
{
    return wzk::FindChildContaining(Data, tag, subTag, value);
}

TMyData* TPerson::FindNodeWithValue(QStringView tag, QStringView value) const
{
    if (!Data)
        return nullptr;
    // The person's own lines win over the family records, which are searched afterwards in the
    // order of the FAMS lines.
    if (TMyData* found = Data->FindDescendantWithValue(tag, value))
        return found;
    for (const auto& e : Data->Children()) {
        if (!e.Node || e.Node->GetTag() != u"FAMS" || !AllData)
            continue;
        // A hit from here belongs to the family record, not to this person, so changing the
        // returned node changes data shared with the partner and children.
        if (const TMyData* family = AllData->GetRecord(kFam, e.Node->GetValue()))
            if (TMyData* found = family->FindDescendantWithValue(tag, value))
                return found;
    }
    return nullptr;
}

bool TPerson::HasSameNameAs(const TPerson* other) const
{
    if (!other)
        return false;
    // Only this person's surname needs the letter test, as the other one must then compare equal
    // to it.
    const QString surname = GetSurname();
    if (!BeginsWithLetter(surname) || !coretext::SameTextLocale(surname, other->GetSurname()))
        return false;
    // The marks are removed on both sides, so "Anna _Maria_" and "Anna Maria" count as the same
    // given names. Without usable given names there is no match, even with equal surnames.
    const QString given = WithoutCallNameMarks(GetGivenNames());
    if (!BeginsWithLetter(given))
        return false;
    return coretext::SameTextLocale(given, WithoutCallNameMarks(other->GetGivenNames()));
}

void TPerson::RemovePlaceReferences(const QString& id)
{
    if (Data)
        wzk::RemovePlaceReferences(Data, id);
}

void TPerson::CollectRecordValues()
{
    if (Data)
        wzk::CollectRecordValues(Data, this, nullptr);
}

void TPerson::ApplyValuesWhere(QStringView tag, const QString& value, const TStringList& settings)
{
    wzk::ApplyValuesWhere(Data, tag, value, settings);
}

void TPerson::ApplyValuesFromTable(QStringView tag, const TStringList& table)
{
    wzk::ApplyValuesFromTable(Data, tag, table);
}

void TPerson::ReplaceValueWhere(QStringView tag, const QString& oldValue, const QString& newValue)
{
    wzk::ReplaceValueWhere(Data, tag, oldValue, newValue);
}

int TPerson::ReformatDates(const QString& fromSeparator, const QString& fromFormat, const QString& toSeparator,
                           const QString& toFormat)
{
    // Reports 0 changes while the operation is not installed, just as for a person without a tree.
    if (!Data || !RecordWalkOps.ReformatDates)
        return 0;
    return RecordWalkOps.ReformatDates(Data, fromSeparator, fromFormat, toSeparator, toFormat);
}

int TPerson::ReplaceSearchText(const QString& search, const QString& replacement)
{
    if (!Data || !WordSearchHooks.ReplaceSearchText)
        return 0;
    const int n = WordSearchHooks.ReplaceSearchText(Data, search, replacement);
    // The change date and the modified flag are touched only after a real replacement, so a search
    // without a hit leaves the record as it was.
    if (n > 0) {
        TouchChangeDate();
        SetDataModified(true);
    }
    return n;
}


int TPerson::RemapLinks(const QStringList& oldIds, const QStringList& newIds)
{
    if (!Data)
        return 0;
    // The first entry for an old id wins, empty new ids are left out, and entries beyond the
    // shorter list are ignored. Old ids @I1@, @I1@, @I2@ with new ids @I5@, @I6@ and an empty text
    // leave just @I1@ to @I5@.
    QHash<QString, QString> changes;
    for (qsizetype i = 0; i < oldIds.size() && i < newIds.size(); ++i)
        if (!newIds.at(i).isEmpty() && !changes.contains(oldIds.at(i)))
            changes.insert(oldIds.at(i), newIds.at(i));
    if (changes.isEmpty())
        return 0;
    int count = 0;
    // Each node is visited once and looked up by the value it had before, so ids can be swapped in
    // one call: @I1@ to @I2@ together with @I2@ to @I1@ does not change a link back.
    std::vector<TMyData*> stack{Data};
    while (!stack.empty()) {
        TMyData* n = stack.back();
        stack.pop_back();
        // Only a value that is a link as a whole is looked up, so an id mentioned inside a note
        // text stays. The lookup is exact, including upper and lower case.
        if (coretext::IsXref(n->GetValue())) {
            const auto it = changes.constFind(n->GetValue());
            if (it != changes.constEnd()) {
                // Only the id changes, not the record behind it.
                n->SetValueRaw(it.value());
                ++count;
            }
        }
        // Pushed from last to first so that the children are taken off the stack in file order.
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            if (TMyData* child = n->GetChild(i))
                stack.push_back(child);
    }
    return count;
}

TMyData* TAllData::FindSourceByTitle(const QString& title) const
{
    const TRecordList* sources = GetRecordList(QStringLiteral("SOUR"));
    // The list is tested in the loop condition, so a file without a source list falls through to
    // null. Titles must be equal exactly, and the first match wins.
    for (int i = 0; sources && i < sources->Count(); ++i)
        if (TMyData* source = sources->RecordAt(i); source && source->GetValueByPath(u"TITL") == title)
            return source;
    return nullptr;
}

}  // namespace wzk
