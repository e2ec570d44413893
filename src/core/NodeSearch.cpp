#include "core/NodeSearch.h"

#include "base/StringList.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/FamilyTags.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/RecordRenderer.h"
#include "settings/Optionen.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace wzk {

TNodeSearchHooks NodeSearchHooks;

namespace {

using namespace familytags;

// Whether a line may be a FAMS line: the shared tag's fold code, one
// comparison, since walks meet this test on every line.
inline bool MayBeFams(const TMyData* node)
{
    static constexpr quint64 kFamsCode = TagFoldCodeOf(u"FAMS", 4);
    return node->GetTagText().FoldCode() == kFamsCode;
}

// The family a FAMS line names, unless the walk is inside a family already.
const TMyData* FamilyOfFams(const TMyData* node, bool insideFamily)
{
    if (insideFamily || !AllData || !MayBeFams(node) || node->GetTag() != kFams)
        return nullptr;
    return AllData->GetRecord(kFam, node->GetValue());
}

// SetMark's walk: the lines Walk visits from the node (with the families of
// FAMS lines, unless the walk starts inside a family), each given the mark.
// The order is of no account to a mark, so a line without lines below, the
// most common kind, is marked in the loop over its parent's lines instead
// of going through the stack.
void MarkTree(TMyData* root, bool on, bool insideFamily)
{
    struct Item {
        TMyData* node = nullptr;
        bool insideFamily;
    };
    QVarLengthArray<Item, 32> stack;
    root->SetMarked(on);
    stack.push_back({root, insideFamily});
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const TMyData* node = item.node;
        if (const TMyData* family = FamilyOfFams(node, item.insideFamily)) {
            const_cast<TMyData*>(family)->SetMarked(on);
            stack.push_back({const_cast<TMyData*>(family), true});
        }
        for (const auto& e : node->Children()) {
            TMyData* child = e.Node.get();
            if (!child)
                continue;
            child->SetMarked(on);
            if (!child->Children().empty() || (!item.insideFamily && MayBeFams(child)))
                stack.push_back({child, item.insideFamily});
        }
    }
}

// Visits the node, the family of a FAMS line, then the children, in that
// order, with an explicit stack (a hostile file may nest lines deeply).
// visit returns false to stop the whole walk.
template <typename Visit>
bool Walk(const TMyData* root, bool followRoot, const Visit& visit)
{
    struct Item {
        const TMyData* node = nullptr;
        bool insideFamily;
        bool follow;
    };
    // On the stack of the caller for the usual depth: summaries walk every
    // line they leave out, so a heap block per walk showed in long lists.
    QVarLengthArray<Item, 32> stack;
    stack.push_back({root, false, followRoot});
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        if (!visit(item.node))
            return false;
        const auto& children = item.node->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->Node)
                stack.push_back({it->Node.get(), item.insideFamily, true});
        if (item.follow)
            if (const TMyData* family = FamilyOfFams(item.node, item.insideFamily))
                stack.push_back({family, true, true});
    }
    return true;
}

template <typename Match>
bool Contains(const TMyData* node, bool follow, const Match& match)
{
    return !Walk(node, follow, [&](const TMyData* n) { return !match(n); });
}

bool SameValues(const TMyData* a, const TMyData* b, QStringView path)
{
    return a->GetValueByPath(path) == b->GetValueByPath(path);
}

// Until the merge's own comparison is installed: the same tag, and for the
// main events date and place, for media the file lines, else the value and
// the children in order.
bool PlainSameContent(const TMyData* a, const TMyData* b)
{
    if (a->GetTag() != b->GetTag())
        return false;
    const QString& tag = a->GetTag();
    if (tag == u"BIRT" || tag == u"CHR" || tag == u"DEAT" || tag == u"MARR")
        return SameValues(a, b, u"DATE") && SameValues(a, b, u"PLAC");
    if (tag == u"OBJE")
        return SameValues(a, b, u"FILE") && SameValues(a, b, u"RIN") && SameValues(a, b, u"_UID") &&
               SameValues(a, b, u"FILE._ALTPATH");
    if (a->GetValue() != b->GetValue() || a->ChildCount() != b->ChildCount())
        return false;
    for (int i = 0; i < a->ChildCount(); ++i) {
        const TMyData* ca = a->GetChild(i);
        const TMyData* cb = b->GetChild(i);
        if (!ca || !cb ? ca != cb : !PlainSameContent(ca, cb))
            return false;
    }
    return true;
}

// Deletes matching lines below every node it reaches; a matching line goes
// with its subtree, the others are searched further.  Only lines below the
// node being worked on are deleted, so every node on the stack stays alive.
bool DeleteTagValueIn(TMyData* root, const QString& tag, const QString& value)
{
    bool deleted = false;
    std::vector<std::pair<TMyData*, bool>> stack{{root, false}};
    while (!stack.empty()) {
        auto [node, insideFamily] = stack.back();
        stack.pop_back();
        if (TMyData* family = const_cast<TMyData*>(FamilyOfFams(node, insideFamily)))
            stack.emplace_back(family, true);
        for (int i = node->ChildCount() - 1; i >= 0; --i) {
            TMyData* child = node->GetChild(i);
            if (!child)
                continue;
            if (child->GetTag() == tag && child->GetValue() == value) {
                node->DeleteChildAt(i);
                deleted = true;
            } else {
                stack.emplace_back(child, insideFamily);
            }
        }
    }
    return deleted;
}

void CollectLinked(const TMyData* root, const QString& tag, TStringList& list)
{
    // A line that names a record is collected; its own lines are still
    // searched, but a FAMS line only leads into its family when it is not
    // collected itself.
    struct Item {
        const TMyData* node = nullptr;
        bool insideFamily;
    };
    std::vector<Item> stack{{root, false}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const TMyData* node = item.node;
        const TMyData* record = nullptr;
        if (node->GetTag() == tag && AllData && coretext::IsXref(node->GetValue()))
            record = AllData->GetRecord(node->GetTag(), node->GetValue());
        if (record)
            list.AddObject(node->GetValue(), const_cast<TMyData*>(record));
        const auto& children = node->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (it->Node)
                stack.push_back({it->Node.get(), item.insideFamily});
        if (!record)
            if (const TMyData* family = FamilyOfFams(node, item.insideFamily))
                stack.push_back({family, true});
    }
}

void CollectPlacesIn(const TMyData* node, TStringList& list, bool insideFamily)
{
    for (const auto& e : node->Children()) {
        const TMyData* line = e.Node.get();
        if (!line)
            continue;
        if (const TMyData* family = FamilyOfFams(line, insideFamily)) {
            CollectPlacesIn(family, list, true);
        } else if (const TMyData* place = line->FindChild(u"PLAC")) {
            if (!place->GetValue().isEmpty())
                list.Add(place->GetValue());
        } else if (line->FindChild(u"ADDR")) {
            const QString text = GetPlaceText(line);
            if (!text.isEmpty())
                list.Add(text);
        }
    }
}


// The text of one line of the tag.
QString TagLineText(const TMyData* line, const QString& tag)
{
    const TOptions& o = Options();
    if (tag == u"SOUR" && o.ListShortenSources) {
        QString text = GetLinkedText(line);
        if (coretext::IsXref(line->GetValue()))
            text = JoinWithComma(text, line->GetValueByPath(u"PAGE"));
        return text;
    }
    return RenderNodeText(const_cast<TMyData*>(line), nullptr, QString(), tag, false, false, o.ListNotes,
                          o.ListSources, false, QString(), false, 31);
}

bool ValueIs(const TMyData* line, QStringView a, QStringView b = {})
{
    if (!line)
        return false;
    const QString& v = line->GetValue();
    return coretext::SameTextLocale(v, a) || (!b.isEmpty() && coretext::SameTextLocale(v, b));
}

}  // namespace

bool ContainsExactTagValueEx(const TMyData* node, const QString& tag, const QString& value, bool follow)
{
    if (!node)
        return false;
    return Contains(node, follow,
                    [&](const TMyData* n) { return n->GetTag() == tag && n->GetValue() == value; });
}

bool ContainsExactTagValue(const TMyData* node, const QString& tag, const QString& value)
{
    return ContainsExactTagValueEx(node, tag, value, true);
}

bool ContainsTagValue(const TMyData* node, const QString& tag, const QString& value)
{
    if (!node)
        return false;
    return Contains(node, true, [&](const TMyData* n) {
        return n->GetTag() == tag && coretext::SameTextLocale(n->GetValue(), value);
    });
}

bool ContainsEqualNode(const TMyData* node, const TMyData* other)
{
    if (!node || !other)
        return false;
    auto same = NodeSearchHooks.SameContentAs ? NodeSearchHooks.SameContentAs : &PlainSameContent;
    return Contains(node, true, [&](const TMyData* n) { return same(n, other); });
}

bool DeleteTagValue(TMyData* node, const QString& tag, const QString& value)
{
    return node && DeleteTagValueIn(node, tag, value);
}

void CollectLinkedRecords(const TMyData* node, const QString& tag, TStringList& list)
{
    if (node)
        CollectLinked(node, tag, list);
}

void CollectPlaces(const TMyData* node, TStringList& list)
{
    if (node)
        CollectPlacesIn(node, list, false);
}

QString CollectTagText(const TMyData* node, const QString& tag)
{
    if (!node)
        return QString();
    if (node->GetTag() == tag)
        return TagLineText(node, tag);
    if (node->Level > 1)
        return QString();
    const bool semicolons = Options().ReplaceNewlines && (tag == u"NOTE" || tag == u"SOUR");
    const QString separator = semicolons ? QStringLiteral("; ") : QStringLiteral("\r\n");
    QString text;
    for (const auto& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            text = JoinNonEmpty(text, TagLineText(e.Node.get(), tag), separator);
    return text;
}

void SetMark(TMyData* node, quint8 mark)
{
    if (!node)
        return;
    // Most calls mark one line with nothing below.
    if (node->Children().empty() && !MayBeFams(node)) {
        node->SetMarked(mark != 0);
        return;
    }
    MarkTree(node, mark != 0, false);
}

void SetMarkWithinRecord(TMyData* node, quint8 mark)
{
    // As inside a family: no FAMS line is followed out of the record.
    if (node)
        MarkTree(node, mark != 0, true);
}

void SetMarkByTags(TMyData* node, std::initializer_list<QStringView> tags, quint8 mark)
{
    if (!node)
        return;
    // A line below a line of one tag is marked with it, so one walk that
    // stops at a line of any of the tags marks what a walk per tag marks.
    // On the caller's stack for the usual depth: the renderer asks this of
    // every death and every source citation it writes.
    QVarLengthArray<TMyData*, 32> stack;
    stack.push_back(node);
    while (!stack.empty()) {
        TMyData* n = stack.back();
        stack.pop_back();
        const QString& own = n->GetTag();
        if (std::any_of(tags.begin(), tags.end(), [&](QStringView tag) { return own == tag; })) {
            SetMark(n, mark);
            continue;
        }
        for (const auto& e : n->Children())
            if (e.Node)
                stack.push_back(e.Node.get());
    }
}

void SetMarkByTag(TMyData* node, QStringView tag, quint8 mark) { SetMarkByTags(node, {tag}, mark); }

bool IsPrivate(const TMyData* node)
{
    if (!node)
        return false;
    if (ValueIs(node->FindChild(u"RESN"), u"privacy", u"confidential"))
        return true;
    return ValueIs(node->FindChild(u"_PRIV"), u"y");
}

bool SetPrivate(TMyData* node, bool on)
{
    if (!node || IsPrivate(node) == on)
        return false;
    if (on)
        node->SetValueByPath(u"RESN", QStringLiteral("confidential"));
    else if (TMyData* resn = node->FindChild(u"RESN"))
        delete resn;
    if (TMyData* priv = node->FindChild(u"_PRIV"))
        delete priv;
    return true;
}

bool IsContactOnly(const TMyData* node)
{
    if (!node)
        return false;
    bool contact = false;
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        const TMyData* line = node->GetChild(i);
        if (!line)
            continue;
        const QString& tag = line->GetTag();
        if (tag == u"PHON" || tag == u"EMAIL" || tag == u"FAX" || tag == u"WWW")
            contact = true;
        else if (tag != u"SOUR")
            return false;
    }
    return contact;
}

}  // namespace wzk
