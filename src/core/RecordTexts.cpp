/*
 * Derives short display strings and small classifications from one line of a record tree. Titles
 * and the person test climb to the root of the tree, so the answer depends on the record that
 * holds the line; the other functions read the line's own children and paths. Text lookups fall
 * back to "...", or to an empty string, when there is nothing to show. The TPerson methods at the
 * end apply the same note and source functions to the person's own tree.
 */
#include "core/RecordTexts.h"

#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/Family.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/TagInfo.h"
#include "core/PersonNames.h"
#include "services/Language.h"

namespace wzk {

namespace {

QString NameOrDots(const TPerson* person, bool variant)
{
    return person ? GetPersonDisplayNameVariant(person, variant, true) : QStringLiteral("...");
}

}  // namespace

QString GetRecordTitle(const TMyData* node, bool variant)
{
    if (!node)
        return QStringLiteral("...");
    // The root's tag decides, so every line of a record yields the same title: a DEAT line inside
    // a person's record gives that person's name.
    TMyData* root = const_cast<TMyData*>(node)->GetRoot();
    if (root->GetTag() == u"INDI")
        return NameOrDots(root->GetOwnerPerson(), variant);
    // Each partner is resolved separately, so a family with only a wife gives "... / " followed by
    // her name.
    if (root->GetTag() == u"FAM")
        return NameOrDots(GetHusband(root), variant) + QStringLiteral(" / ") + NameOrDots(GetWife(root), variant);
    return QStringLiteral("...");
}

QString GetOwnerDisplayName(const TMyData* node) { return GetRecordTitle(node, false); }

bool IsInIndiRecord(const TMyData* node)
{
    return node && const_cast<TMyData*>(node)->GetRoot()->GetTag() == u"INDI";
}

QString GetSourceShortTitle(const TMyData* source)
{
    if (!source)
        return QStringLiteral("...");
    QString title = source->GetValueByPath(u"ABBR");
    // TITL is read only when ABBR is empty, and only its first line is kept, because a title may
    // run over several lines.
    if (title.isEmpty() && source->HasPathThroughLinks(u"TITL"))
        title = GetLine(source->GetValueByPath(u"TITL"), 1);
    return title.isEmpty() ? QStringLiteral("...") : title;
}

QString GetNameAndAddressText(const TMyData* node)
{
    if (!node)
        return QString();
    QString text = node->GetValueByPath(u"NAME");
    // The path test keeps a record without an address from ending in a stray line feed.
    if (node->HasPathThroughLinks(u"ADDR"))
        text += u'\n' + node->GetValueByPath(u"ADDR");
    return text;
}

QString GetNotesText(const TMyData* node) { return CollectTagText(node, QStringLiteral("NOTE")); }
QString GetSourcesText(const TMyData* node) { return CollectTagText(node, QStringLiteral("SOUR")); }

QString WithoutCommentLines(const QString& text) { return RemoveCommentLines(text); }

QString GetNotesTextNoComments(const TMyData* node) { return WithoutCommentLines(GetNotesText(node)); }
QString GetSourcesTextNoComments(const TMyData* node) { return WithoutCommentLines(GetSourcesText(node)); }

QString GetStillbornText(const TMyData* node)
{
    // The tag test comes first, so an AGE of STILLBORN below another kind of line yields an empty
    // text.
    if (node && node->GetTag() == u"DEAT" &&
        ContainsExactTagValue(node, QStringLiteral("AGE"), QStringLiteral("STILLBORN")))
        return TranslateKey(QStringLiteral("STILLBORN"));
    return QString();
}

namespace {

bool IsEvenOrFact(const QString& tag)
{
    return SameLocaleNoCase(tag, QStringLiteral("EVEN")) || SameLocaleNoCase(tag, QStringLiteral("FACT"));
}

// The node must not be null. The lookup key joins tag and type, so an EVEN line with TYPE "Hobby"
// is sought as "EVEN.Hobby"; an entry found with an empty text still counts as unknown.
bool IsKnownFactType(const TMyData* node, const TTagList& texts)
{
    const TMyData* type = node->FindChild(u"TYPE");
    if (!type || type->GetValue().isEmpty())
        return false;
    const int i = texts.IndexOfName(node->GetTag() + u'.' + type->GetValue());
    return i >= 0 && !texts.Value(i).isEmpty();
}

}  // namespace

bool HasKnownIndiFactType(const TMyData* node)
{
    if (!node || !IsEvenOrFact(node->GetTag()) || !TagInfo)
        return false;
    return IsKnownFactType(node, TagInfo->IndiFactTexts);
}

bool HasKnownFamFactType(const TMyData* node)
{
    if (!node)
        return false;
    // Unlike the person variant, which answers false for other tags, this one accepts them without
    // a lookup, even when TagInfo is null.
    if (!IsEvenOrFact(node->GetTag()))
        return true;
    return TagInfo && IsKnownFactType(node, TagInfo->FamFactTexts);
}

int GetTaskStatus(const TMyData* task)
{
    // A missing STAT gives -1, which callers can tell from 0, a status that is there but not
    // recognised.
    if (!task || !task->HasPathThroughLinks(u"STAT"))
        return -1;
    const QString status = task->GetValueByPath(u"STAT");
    if (SameLocaleNoCase(status, QStringLiteral("pending")))
        return 1;
    // The stored value "1" means completed and returns 2; it is not the return value 1, which
    // stands for pending.
    if (SameLocaleNoCase(status, QStringLiteral("completed")) || status == u"1")
        return 2;
    return 0;
}

bool HasOwnDate2(const TMyData* node)
{
    return node && !const_cast<TMyData*>(node)->GetOwnerPerson() && node->HasChild(u"_DATE2");
}

// ---- the person's notes and sources ---------------------------------------------------

QString TPerson::GetNotesText() const { return wzk::GetNotesText(Data); }
// The wzk:: qualifier is needed: inside the class the plain name would find this member, which
// takes no argument.
QString TPerson::GetSourcesText() const { return wzk::GetSourcesText(Data); }
QString TPerson::GetNotesWithoutComments() const { return WithoutCommentLines(GetNotesText()); }
QString TPerson::GetSourcesWithoutComments() const { return WithoutCommentLines(GetSourcesText()); }

}  // namespace wzk
