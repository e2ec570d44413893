/*
 * Answers questions about a person and works on its record tree. Most functions get the root node
 * through DataOf and hand it to the node overload of the same name, so a null person and a person
 * without a tree end alike in a neutral result. The media operations that change a tree go through
 * function pointers in RecordWalkOps and do nothing while these are unset. The deep tag tests also
 * visit the family records reached with FamilyCount and FindFamily, while CollectAncestors uses
 * only the father and mother links.
 */
#include "core/PersonQueries.h"

#include "core/RecordHelpers.h"
#include "base/StringList.h"
#include "core/Family.h"
#include "core/Media.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/RecordWalks.h"
#include "core/MediaFiles.h"

#include <QSet>

#include <vector>

namespace wzk {

// ---- node operations on the person's root ---------------------------------------------------

namespace {

// Null stands both for no person and for a person without a tree, so callers need a single test.
inline TMyData* DataOf(TPerson* person) { return person ? person->Data : nullptr; }

}  // namespace

TMyData* FindFact(TPerson* person, QStringView tag, int n)
{
    TMyData* root = DataOf(person);
    if (!root)
        return nullptr;
    // This comes before the check of n, so FindFact(p, u"INDI", -1) still gives the root, while
    // any other tag with -1 gives null.
    if (tag == u"INDI")
        return root;
    return n < 0 ? nullptr : root->FindChildN(tag, n);
}

bool OwnsNode(TPerson* person, const TMyData* node)
{
    const TMyData* root = DataOf(person);
    return root && node && root->IndexOfChild(node) >= 0;
}

int CountTagEntries(TPerson* person, QStringView tag)
{
    const TMyData* root = DataOf(person);
    // The type of root selects the node overload. Passing person here instead would call this same
    // function again without end.
    return root ? CountTagEntries(root, tag) : 0;
}

bool AdoptFact(TPerson* person, TMyData* node)
{
    TMyData* root = DataOf(person);
    return root && AdoptChild(root, node);
}

int AppendCopy(TPerson* person, const TMyData* source)
{
    TMyData* root = DataOf(person);
    return root ? AppendCopy(root, source) : 0;
}

TMyData* FindEmptyFact(TPerson* person, QStringView tag)
{
    const TMyData* root = DataOf(person);
    return root ? FindEmptyChild(root, tag) : nullptr;
}

TMyData* FindBareFactWithType(TPerson* person, QStringView tag, const QString& type)
{
    const TMyData* root = DataOf(person);
    return root ? FindBareFactWithType(root, tag, type) : nullptr;
}

void CollectLinkedRecords(TPerson* person, const QString& tag, TStringList& list)
{
    // Cleared before the root is looked at, so the caller gets an empty list even without a
    // person.
    list.Clear();
    if (const TMyData* root = DataOf(person))
        CollectLinkedRecords(root, tag, list);
}

void CollectPlaces(TPerson* person, TStringList& list)
{
    // Nothing is cleared here, unlike in CollectLinkedRecords: without a person the list keeps
    // what the caller had in it.
    if (const TMyData* root = DataOf(person))
        CollectPlaces(root, list);
}

QString CollectTagText(TPerson* person, const QString& tag)
{
    const TMyData* root = DataOf(person);
    return root ? CollectTagText(root, tag) : QString();
}

bool ContainsExactTagValue(TPerson* person, const QString& tag, const QString& value)
{
    const TMyData* root = DataOf(person);
    return root && ContainsExactTagValue(root, tag, value);
}

bool ContainsExactTagValueEx(TPerson* person, const QString& tag, const QString& value, bool follow)
{
    const TMyData* root = DataOf(person);
    return root && ContainsExactTagValueEx(root, tag, value, follow);
}

bool ContainsEqualNode(TPerson* person, const TMyData* node)
{
    const TMyData* root = DataOf(person);
    return root && ContainsEqualNode(root, node);
}

bool DeleteTagValue(TPerson* person, const QString& tag, const QString& value)
{
    TMyData* root = DataOf(person);
    return root && DeleteTagValue(root, tag, value);
}

void ClearMarks(TPerson* person)
{
    if (TMyData* root = DataOf(person))
        SetMark(root, 0);
}

// ---- media ---------------------------------------------------------------------------------

bool IsDocumentOrIgnoredAt(TPerson* person, int i)
{
    const TMyData* root = DataOf(person);
    return root && IsDocumentOrIgnoredAt(root, i);
}

bool HasMediaFile(TPerson* person, const QString& fileName)
{
    const TMyData* root = DataOf(person);
    return root && HasMediaFile(root, fileName);
}

void RelinkMediaToFolder(TPerson* person, const QString& folder, bool copyFiles, int& changed, int& toCopy)
{
    // When the root or the operation is missing, changed and toCopy are not written, so the caller
    // has to give them a value beforehand.
    if (TMyData* root = DataOf(person); root && RecordWalkOps.RelinkMediaToFolder)
        RecordWalkOps.RelinkMediaToFolder(root, folder, copyFiles, changed, toCopy);
}

int ResolveMediaFiles(TPerson* person, const QString& folder, bool flag)
{
    TMyData* root = DataOf(person);
    // A result of 0 can also mean that there is no tree or that the operation is not installed.
    return root && RecordWalkOps.ResolveMediaFiles ? RecordWalkOps.ResolveMediaFiles(root, folder, flag, 0) : 0;
}

int CleanupMediaNodes(TPerson* person, const QString& folder, bool download, QStringList* report)
{
    TMyData* root = DataOf(person);
    return root && RecordWalkOps.CleanupMediaNodes ? RecordWalkOps.CleanupMediaNodes(root, folder, download, report, 0)
                                                   : 0;
}

QString CheckMediaFiles(TPerson* person, bool report, int* problems)
{
    TMyData* root = DataOf(person);
    // The root is what gets checked; the person goes along for the report. Without a root,
    // problems is left as the caller set it.
    return root ? CheckMediaFile(root, person, report, problems) : QString();
}

bool HasMainPictureFile(TPerson* person)
{
    if (!DataOf(person) || person->CountImageMedia() == 0)
        return false;
    // Only the primary picture counts. If its path is empty the answer is false even when another
    // image has a file; HasImageFile covers that case.
    return !person->GetMediaPath(person->PrimaryPictureIndex()).isEmpty();
}

bool HasImageFile(TPerson* person)
{
    if (!DataOf(person))
        return false;
    // n counts image entries only, so MediaIndexOfImage has to turn it into the media index that
    // GetMediaPath takes.
    for (int n = person->CountImageMedia() - 1; n >= 0; --n)
        if (!person->GetMediaPath(person->MediaIndexOfImage(n)).isEmpty())
            return true;
    return false;
}

// ---- tests and collections --------------------------------------------------------------------

int CountTagDeep(TPerson* person, QStringView tag)
{
    if (!person || !person->Data)
        return 0;
    // The cast selects the node overload for the person's own tree. With 3 lines there, 1 in the
    // first family and none in the second, the result is 4.
    int n = CountTagDeep(static_cast<const TMyData*>(person->Data), tag);
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i)
        if (const TMyData* family = person->FindFamily(i))
            n += CountTagDeep(family, tag);
    return n;
}

bool HasTagDeep(TPerson* person, QStringView tag)
{
    if (!person || !person->Data)
        return false;
    // The person's own tree is tried first, so no family is looked up when it already has the tag.
    if (HasTagDeep(static_cast<const TMyData*>(person->Data), tag))
        return true;
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i)
        if (const TMyData* family = person->FindFamily(i); family && HasTagDeep(family, tag))
            return true;
    return false;
}

bool HasPartnerWithParents(TPerson* person)
{
    if (!person || !person->Data)
        return false;
    // One known parent of one partner is enough. Families without another partner are passed over.
    for (int i = person->FamilyCount() - 1; i >= 0; --i)
        if (TPerson* partner = GetOtherPartner(person->FindFamily(i), person))
            if (partner->GetFather() || partner->GetMother())
                return true;
    return false;
}

bool FamiliesLookAlike(TPerson* person, int i, int j)
{
    if (!person || !person->Data)
        return false;
    return FamilyRecordsLookAlike(person->FindFamily(i), person->FindFamily(j));
}

bool ParentFamiliesLookAlike(TPerson* person, int i, int j)
{
    if (!person || !person->Data)
        return false;
    return FamilyRecordsLookAlike(person->GetParentFamilyN(i), person->GetParentFamilyN(j));
}

bool ShowsDescendantsWith(TPerson* person, TPerson* partner)
{
    // A null partner is passed on deliberately, since it asks a question of its own: whether a
    // family lacks a partner.
    return person && person->Data && person->IsPartnerOf(partner);
}

void CollectAncestors(TPerson* person, QList<TPerson*>& list)
{
    if (!person)
        return;
    // Membership by a set, not by searching the list: a long pedigree stays
    // linear.  Entries the caller put in the list count as visited too.
    QSet<TPerson*> seen(list.cbegin(), list.cend());
    // An explicit stack replaces recursion, so the depth of the pedigree does not burden the call
    // stack.
    std::vector<TPerson*> stack{person};
    while (!stack.empty()) {
        TPerson* p = stack.back();
        stack.pop_back();
        // The test is made on taking a person off the stack because the same ancestor can be
        // pushed through several lines before its first visit. It also ends the walk if parent
        // links run in a circle. A person already listed by the caller is skipped together with
        // the way to its ancestors through it.
        if (seen.contains(p))
            continue;
        seen.insert(p);
        // For a person P with father F, mother M and F's father G the visits run P, F, G, M, and
        // prepending leaves the list as M, G, F, P.
        list.prepend(p);
        TPerson* father = p->GetFather();
        TPerson* mother = p->GetMother();
        // The mother goes on the stack first so that the father is taken off first and his whole
        // line is finished before hers begins.
        if (mother)
            stack.push_back(mother);
        if (father)
            stack.push_back(father);
    }
}

}  // namespace wzk
