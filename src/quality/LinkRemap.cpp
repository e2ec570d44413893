/*
 * Rewrites record trees in place after ids or parents change. A TLinkRemapping joins the old and
 * new id lists through their shared index into one lookup table, then walks a subtree replacing
 * the link values it finds there. The remaining functions relocate or renumber nodes.
 */
#include "quality/LinkRemap.h"

#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"

#include <memory>

namespace wzk {

TLinkRemapping::TLinkRemapping(const QStringList& oldIds, const QList<QPair<QString, int>>& newIds)
{
    // The first occurrence of an old id decides, as a search from the front would.
    QHash<QString, int> indexOf;
    for (int i = 0; i < oldIds.size(); ++i)
        if (!indexOf.contains(oldIds[i]))
            indexOf.insert(oldIds[i], i);
    QHash<int, QString> newIdAt;
    for (const auto& [id, index] : newIds)
        if (!newIdAt.contains(index))
            newIdAt.insert(index, id);
    // With old ids @I5@, @I9@ and one new entry (@I1@, 1), only @I9@ is mapped; links to @I5@ stay
    // unchanged.
    for (auto it = indexOf.cbegin(); it != indexOf.cend(); ++it) {
        const auto found = newIdAt.constFind(it.value());
        if (found != newIdAt.constEnd())
            m_newIdOf.insert(it.key(), found.value());
    }
}

int TLinkRemapping::RemapAtDepth(TMyData* node, int depth) const
{
    if (!node || depth >= 20)
        return 0;
    int count = 0;
    // Each value is looked up once, so two ids can trade places, but a second pass would trade
    // them back.
    if (coretext::IsXref(node->GetValue())) {
        const auto it = m_newIdOf.constFind(node->GetValue());
        if (it != m_newIdOf.constEnd()) {
            node->SetValueRaw(it.value());
            ++count;
        }
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        count += RemapAtDepth(node->GetChild(i), depth + 1);
    return count;
}

int RemapLinks(TMyData* node, const QStringList& oldIds, const QList<QPair<QString, int>>& newIds)
{
    return TLinkRemapping(oldIds, newIds).Remap(node);
}

bool MoveNodeUnder(TMyData* newParent, const QString& tag, TMyData* node)
{
    if (!newParent || !node || node->Registered)
        return false;
    // Starting at the new parent itself also refuses node == newParent; either case would make a
    // cycle.
    for (const TMyData* up = newParent; up; up = up->GetParent())
        if (up == node)
            return false;
    node->SetTag(tag);
    return AdoptChild(newParent, node);
}

void SetNodeLevels(TMyData* node, int level)
{
    if (node)
        node->SetLevelsFrom(level);
}

void MoveChildToFront(TMyData* node, QStringView tag)
{
    if (!node)
        return;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* child = node->GetChild(i);
        if (!child || child->GetTag() != tag)
            continue;
        if (i > 0) {
            std::unique_ptr<TMyData> owned = node->ReleaseChildAt(i);
            // Copied beforehand because argument evaluation order is unspecified and owned could
            // be emptied first.
            const QString name = owned->GetTag();
            node->AdoptChild(name, std::move(owned), 0);
        }
        return;
    }
}

}  // namespace wzk
