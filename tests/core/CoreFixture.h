#pragma once
// A fresh record store for every test, and helpers to build and print trees.

#include "core/Person.h"
#include "TreeLines.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>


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
