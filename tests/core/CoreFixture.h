#pragma once
// A fresh record store for every test, and helpers to build and print trees.

#include "core/Person.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace wzk::test {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreHooks = TCoreHooks{};
        AllData = new TAllData();
    }
    void TearDown() override
    {
        FreeingAll = true;
        delete AllData;
        AllData = nullptr;
        FreeingAll = false;
        CoreHooks = TCoreHooks{};
    }
};

// A person whose INDI root holds no line (the "_UID" every person is made
// with removed), for tests of the tree operations.
struct BarePerson : TPerson {
    BarePerson() : TPerson(false) { Data->DeleteChildAt(0); }
};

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

// One line per node below the root: level, tag, value (line breaks shown as
// "|").
inline QString DumpTree(const TMyData* root)
{
    QStringList out;
    auto show = [](const QString& v) { return QString(v).replace(QStringLiteral("\r\n"), QStringLiteral("|")); };
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        if (n != root) {
            QString line = QString::number(n->Level) + u' ' + n->GetTag();
            if (!n->GetValue().isEmpty())
                line += u' ' + show(n->GetValue());
            out << line;
        }
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            stack.push_back(n->GetChild(i));
    }
    return out.join(u'\n');
}

}  // namespace wzk::test
