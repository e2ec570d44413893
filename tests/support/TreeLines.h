#pragma once
// Trees written as GEDCOM-like lines in tests, and QString printed readably
// by GoogleTest.

#include "core/MyData.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace wzk::test {

// Builds children below the node from lines "level TAG value" (levels
// relative to the node: 1 = direct child), made with NewChild so that the
// path operations under test do not build their own fixtures.
inline void BuildTree(TMyData* root, const QString& lines)
{
    std::vector<TMyData*> stack{root};
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        const qsizetype sp1 = trimmed.indexOf(u' ');
        const int level = trimmed.left(sp1).toInt();
        const QString rest = sp1 < 0 ? QString() : trimmed.mid(sp1 + 1);
        const qsizetype sp2 = rest.indexOf(u' ');
        const QString tag = sp2 < 0 ? rest : rest.left(sp2);
        const QString value = sp2 < 0 ? QString() : rest.mid(sp2 + 1);
        stack.resize(size_t(level));
        TMyData* node = stack.back()->NewChild(tag);
        node->SetValueRaw(value);
        stack.push_back(node);
    }
}

// The lines of the node's tree (the node included, no link followed) that
// carry this thread's done mark; all, when given, receives their number.
inline int CountMarkedLines(const TMyData* root, int* all = nullptr)
{
    int marked = 0, count = 0;
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* node = stack.back();
        stack.pop_back();
        ++count;
        marked += node->IsMarked() ? 1 : 0;
        for (int i = 0; i < node->ChildCount(); ++i)
            if (const TMyData* child = node->GetChild(i))
                stack.push_back(child);
    }
    if (all)
        *all = count;
    return marked;
}

}  // namespace wzk::test
