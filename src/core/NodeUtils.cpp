/*
 * Counts, finds, moves, copies and rewrites lines in the tree of TMyData nodes that makes up a
 * record. The deep changes run through ForEachNode, which hands a node to a visitor and reads its
 * children only afterwards. CountTextMatches recurses instead, because it also crosses into linked
 * records and needs a depth limit. A child entry has a tag of its own and may hold no node, so
 * most loops test the node first, while CountTagEntries looks at the entry's tag alone. TrimValues
 * is the one change here that itself calls SetDataModified.
 */
#include "core/NodeUtils.h"

#include "core/MediaLocations.h"
#include "base/StringList.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/FactLabels.h"
#include "core/PersonNames.h"
#include "services/Language.h"

#include <memory>
#include <vector>

namespace wzk {

namespace {

// Pre-order over the subtree (node, then its children in order) with an
// explicit stack; a file may nest lines deeply.  The visit may change the
// node's own lines: they are read after it returns.
template <typename Visit>
void ForEachNode(TMyData* root, const Visit& visit)
{
    // During a visit the node is off the stack and its children are not on it yet, so the visitor
    // may add or delete lines below it. It must not delete the node itself or a line still
    // waiting, such as a later sibling, since the stack holds plain pointers.
    std::vector<TMyData*> stack{root};
    while (!stack.empty()) {
        TMyData* node = stack.back();
        stack.pop_back();
        visit(node);
        const auto& children = node->Children();
        // Pushed last to first, so that the first child is popped next and the order stays that of
        // the record.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->Node)
                stack.push_back(it->Node.get());
    }
}

void ApplySettings(TMyData* node, const TStringList& settings)
{
    for (int i = 0; i < settings.Count(); ++i) {
        const QString path = settings.Names(i);
        if (path.isEmpty())
            continue;
        // An empty value is an order to delete: DATE with no value removes the line at DATE, DATE
        // with 1900 writes 1900 there.
        const QString value = settings.Values(path);
        if (value.isEmpty())
            node->DeleteByPath(path);
        else
            node->SetValueByPath(path, value);
    }
}

}  // namespace

// ---- counting and finding ---------------------------------------------------------

int CountChildren(const TMyData* node, QStringView tag)
{
    int n = 0;
    if (node)
        for (const auto& e : node->Children())
            if (e.Node && e.Node->GetTag() == tag)
                ++n;
    return n;
}

QList<TMyData*> ChildLinesWithTag(const TMyData* node, QStringView tag)
{
    QList<TMyData*> lines;
    if (node)
        for (const auto& e : node->Children())
            if (e.Node && e.Node->GetTag() == tag)
                lines.append(e.Node.get());
    return lines;
}

int CountChildrenOfKind(const TMyData* node, QStringView tag, const QString& text)
{
    int n = 0;
    if (node)
        for (const auto& e : node->Children())
            if (e.Node && e.Node->GetTag() == tag && GetTypeDisplayText(e.Node.get()) == text)
                ++n;
    return n;
}

// Compares the tag kept in the entry, so an entry without a node counts here but not in
// CountChildren.
int CountTagEntries(const TMyData* node, QStringView tag)
{
    int n = 0;
    if (node)
        for (const auto& e : node->Children())
            if (e.Tag == tag)
                ++n;
    return n;
}

int CountSameTagSiblings(const TMyData* node)
{
    if (!node)
        return 0;
    const TMyData* parent = node->GetParent();
    // The node counts itself: the second of three NOTE lines gives 3, and a node without parent
    // gives 1.
    return parent ? CountTagEntries(parent, node->GetTag()) : 1;
}

int CountTagDeep(const TMyData* node, QStringView tag)
{
    int n = 0;
    // The cast only satisfies ForEachNode's signature; the visitor reads and changes nothing. The
    // start node is counted too when it has the tag.
    if (node)
        ForEachNode(const_cast<TMyData*>(node), [&](const TMyData* d) {
            if (d->GetTag() == tag)
                ++n;
        });
    return n;
}

bool HasTagDeep(const TMyData* node, QStringView tag)
{
    // Stops at the first line found: most records that have the tag at all
    // have it near the top.
    std::vector<const TMyData*> stack;
    if (node)
        stack.push_back(node);
    while (!stack.empty()) {
        const TMyData* d = stack.back();
        stack.pop_back();
        if (d->GetTag() == tag)
            return true;
        const auto& children = d->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->Node)
                stack.push_back(it->Node.get());
    }
    return false;
}

TMyData* FindEmptyChild(const TMyData* node, QStringView tag)
{
    if (node)
        for (const auto& e : node->Children())
            if (e.Node && e.Node->GetTag() == tag && IsEmpty(e.Node.get()))
                return e.Node.get();
    return nullptr;
}

TMyData* FindBareFactWithType(const TMyData* node, QStringView tag, const QString& type)
{
    if (!node)
        return nullptr;
    for (const auto& e : node->Children()) {
        // Bare means no value and a single line below, which must be TYPE. EVEN with only TYPE
        // Hobby matches Hobby; with a DATE line beside it ChildCount is 2 and the fact is passed
        // over.
        const TMyData* fact = e.Node.get();
        if (!fact || fact->GetTag() != tag || !fact->GetValue().isEmpty() || fact->ChildCount() != 1)
            continue;
        const TMyData* only = fact->GetChild(0);
        if (only && only->GetTag() == u"TYPE" && only->GetValue() == type)
            return e.Node.get();
    }
    return nullptr;
}

// ---- moving and copying --------------------------------------------------------------

bool AdoptChild(TMyData* node, TMyData* child)
{
    // When false comes back nothing has moved and the child belongs to whoever held it before.
    // After true the node owns it.
    if (!node || !child || child->Registered)
        return false;
    // The climb starts at the node itself, so a child can be put neither below itself nor below
    // one of its own descendants; either would close the tree into a ring.
    for (const TMyData* up = node; up; up = up->GetParent())
        if (up == child)
            return false;
    // Holds the child between the two parents. Releasing it from the old list first keeps it from
    // having two owners.
    std::unique_ptr<TMyData> owned;
    if (TMyData* parent = child->GetParent()) {
        const int index = parent->IndexOfChild(child);
        if (index >= 0)
            owned = parent->ReleaseChildAt(index);
    }
    // A node made for a parent but never entered in its list, or one
    // without parent, is taken over as it is.
    if (!owned)
        owned.reset(child);
    const QString tag = child->GetTag();
    node->AdoptChild(tag, std::move(owned));
    return true;
}

int AppendCopy(TMyData* node, const TMyData* source)
{
    if (!node || !source)
        return 0;
    // Each pair is a parent in the copy and a source line still to be copied below it. The
    // children of a line are queued with its fresh copy as their target, in reverse, so that they
    // are added in source order.
    std::vector<std::pair<TMyData*, const TMyData*>> stack{{node, source}};
    while (!stack.empty()) {
        auto [target, from] = stack.back();
        stack.pop_back();
        TMyData* copy = target->AddChildByPath(from->GetTag(), from->GetValue());
        const auto& children = from->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->Node)
                stack.emplace_back(copy, it->Node.get());
    }
    // One subtree was appended, however many lines it has.
    return 1;
}

QString GetTagWithType(const TMyData* node)
{
    if (!node)
        return QString();
    // EVEN with TYPE Hobby gives EVEN.Hobby.
    return JoinNonEmpty(node->GetTag(), node->GetValueByPath(u"TYPE"), QStringLiteral("."));
}

// ---- bulk changes ------------------------------------------------------------------------

void ApplyValuesWhere(TMyData* node, QStringView tag, const QString& value, const TStringList& settings)
{
    if (!node)
        return;
    // Lines that the settings add below a match are visited as well, because the children are read
    // after the visit; one that has the same tag and value gets the settings too.
    ForEachNode(node, [&](TMyData* n) {
        if (n->GetTag() == tag && n->GetValue() == value)
            ApplySettings(n, settings);
    });
}

void ApplyValuesFromTable(TMyData* node, QStringView tag, const TStringList& table)
{
    if (!node)
        return;
    ForEachNode(node, [&](TMyData* n) {
        if (n->GetTag() != tag)
            return;
        // The table's strings are the values looked for, and the object beside each is the list of
        // settings for it. A value not in the table, or one without a list, leaves the line as it
        // is.
        const int i = table.IndexOf(n->GetValue());
        if (i >= 0)
            if (const auto* settings = table.ObjectAs<TStringList>(i))
                ApplySettings(n, *settings);
    });
}

void ReplaceValueWhere(TMyData* node, QStringView tag, const QString& oldValue, const QString& newValue)
{
    if (!node)
        return;
    ForEachNode(node, [&](TMyData* n) {
        if (n->GetTag() != tag || n->GetValue() != oldValue)
            return;
        // Used for places, towns and place-record links; the link cache stays.
        TPerson* linked = n->GetLinkedCache();
        // The cached person is fetched before the value changes and put back after it, so the
        // order of these three steps matters.
        n->SetValue(newValue);
        n->SetLinkedCache(linked);
    });
}

bool TrimValues(TMyData* node, TStringList* log)
{
    if (!node)
        return false;
    bool changed = false;
    ForEachNode(node, [&](TMyData* n) {
        const QString old = n->GetValue();
        const QString trimmed = coretext::TrimControl(old);
        if (trimmed == old)
            return;
        // Reached only for a line whose value really changes, so a pass that finds nothing to trim
        // does not mark the data as modified.
        SetDataModified(true);
        if (log) {
            QStringList tags;
            // Climbs from the line to the root and prepends, so the log shows the path from the
            // record down, with translated tags.
            for (const TMyData* up = n; up; up = up->GetParent())
                tags.prepend(TranslateKey(up->GetTag()));
            QString line = QStringLiteral("  > ");
            for (const QString& t : tags)
                line += t + QStringLiteral(" / ");
            line += u'\'' + AbbreviateMiddle(old, 20) + QStringLiteral("' => '") + AbbreviateMiddle(trimmed, 20) +
                    u'\'';
            log->Add(line);
        }
        n->SetValue(trimmed);
        changed = true;
    });
    return changed;
}

namespace {

// " - ", the label of the fact that holds the line, ": " and the value.
QString MatchLine(const TMyData* node)
{
    // Climbs to the line at level 1, so a match in a PLAC at level 2 is listed under its fact. A
    // line at level 0 or 1 serves as its own fact.
    const TMyData* fact = node;
    while (fact && fact->Level > 1)
        fact = fact->GetParent();
    if (!fact)
        return QStringLiteral(" - ") + node->GetValue();
    return QStringLiteral(" - ") + GetFactLabel(fact, false) + QStringLiteral(": ") + node->GetValue();
}

}  // namespace

int CountTextMatches(const TMyData* node, const QString& text, TStringList* list, int depth)
{
    // The depth grows with each nested line and each link followed, so records that link to each
    // other in a circle end at 20.
    if (!node || depth >= 20 || node->IsSkippedTag(false))
        return 0;
    int count = 0;
    const QString& value = node->GetValue();
    if (coretext::IsXref(value)) {
        const QString& tag = node->GetTag();
        if (tag == u"FAMS") {
            // The family gets the list passed on, so its matches are listed one by one as if they
            // were the person's own.
            if (const TMyData* family = AllData ? AllData->GetRecord(tag, value) : nullptr)
                count = CountTextMatches(family, text, list, depth + 1);
        } else if (tag == u"OBJE" || tag == u"SOUR" || tag == u"NOTE") {
            const TMyData* record = AllData ? AllData->GetRecord(tag, value) : nullptr;
            // The linked record is searched without the list and stands as one entry under the
            // line that links to it. A note with 3 matching lines adds 3 to the count but a single
            // line to the list.
            const int found = record ? CountTextMatches(record, text, nullptr, depth + 1) : 0;
            if (found >= 1) {
                count = found;
                if (list)
                    list->Add(MatchLine(node));
            }
        } else {
            // Other links are not followed, and the lines below them are not searched either.
            return 0;
        }
    } else if (!text.isEmpty() && value.contains(text)) {
        // A value counts once even when it holds the text several times; letter case matters. An
        // empty text matches no value.
        count = 1;
        if (list)
            list->Add(MatchLine(node));
    }
    for (const auto& e : node->Children())
        if (e.Node)
            count += CountTextMatches(e.Node.get(), text, list, depth + 1);
    return count;
}

// ---- media ----------------------------------------------------------------------------------

bool HasMediaFile(const TMyData* node, const QString& fileName)
{
    const int count = MediaCount(node);
    for (int i = 0; i < count; ++i) {
        const QString stored = GetMediaFileName(GetMediaNode(node, i));
        // Items without a file name are passed over, so an empty fileName finds nothing.
        if (!stored.isEmpty() && SameAsciiNoCase(stored, fileName))
            return true;
    }
    return false;
}

int CountImageMedia(const TMyData* node)
{
    if (!node)
        return 0;
    int count = 0;
    for (const auto& e : node->Children()) {
        if (e.Tag != u"OBJE" && e.Tag != u"FILE")
            continue;
        // An OBJE entry is a medium below the node, while a FILE entry means that the node is the
        // medium itself. A linked medium is replaced by its record before the file name is read.
        const TMyData* media = e.Tag == u"OBJE" ? e.Node.get() : node;
        if (media && coretext::IsXref(media->GetValue()))
            media = AllData ? AllData->GetRecord(media->GetTag(), media->GetValue()) : nullptr;
        if (media && IsImageFile(GetMediaFileName(media)))
            ++count;
    }
    return count;
}

// ---- the person's clean-up passes ---------------------------------------------------

bool TPerson::TrimValues(TStringList* log)
{
    // The heading can only be written once something has changed, so its place is remembered. With
    // 5 lines in the log and 2 added, it goes in at index 5, ahead of both.
    const int at = log ? log->Count() : 0;
    // The wzk:: is needed, since the method of the same name hides the free function here.
    const bool changed = wzk::TrimValues(Data, log);
    if (changed && log)
        log->Insert(at, QStringLiteral("- ") + TranslateKey(QStringLiteral("RemovedSpaces")));
    return changed;
}

}  // namespace wzk
