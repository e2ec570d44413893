#pragma once
// Small line helpers shared by the normalisers.  Tags are compared exactly
// (normalisers never fold the case of a tag).

#include "core/MyData.h"

#include <QString>
#include <QStringView>

namespace wzk::normalize {

// The first (last) direct sub-line with the tag; null when there is none.
inline TMyData* FirstSub(const TMyData* node, QStringView tag)
{
    for (const TMyData::Entry& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            return e.Node.get();
    return nullptr;
}

inline TMyData* LastSub(const TMyData* node, QStringView tag)
{
    const auto& c = node->Children();
    for (size_t i = c.size(); i-- > 0;)
        if (c[i].Node && c[i].Node->GetTag() == tag)
            return c[i].Node.get();
    return nullptr;
}

// The value of the first sub-line with the tag; empty when there is none.
inline QString SubValue(const TMyData* node, QStringView tag)
{
    const TMyData* n = FirstSub(node, tag);
    return n ? n->GetValue() : QString();
}

// Writes the value into the first sub-line with the tag; a missing line is
// added at the end unless the value is empty.
inline void SetSub(TMyData* node, QStringView tag, const QString& value)
{
    if (TMyData* n = FirstSub(node, tag)) {
        n->SetValue(value);
        return;
    }
    if (!value.isEmpty())
        node->NewChild(tag)->SetValue(value);
}

// Gives a line a new tag (the node and its entry in the parent's list).
inline void Retag(TMyData* node, const QString& tag) { node->SetTag(tag); }

// Moves a line with its sub-lines to the end of another line's sub-lines.
inline void MoveUnder(TMyData* node, TMyData* target)
{
    TMyData* parent = node->GetParent();
    if (!parent || node == target)
        return;
    std::unique_ptr<TMyData> owned = parent->ReleaseChildAt(parent->IndexOfChild(node));
    const QString tag = owned->GetTag();
    target->AdoptChild(tag, std::move(owned));
}

// Characters below code 33 removed at both ends.
inline QString Trimmed(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() < 33)
        ++a;
    while (b > a && text[b - 1].unicode() < 33)
        --b;
    return (a == 0 && b == text.size()) ? text : text.mid(a, b - a);
}

}  // namespace wzk::normalize
