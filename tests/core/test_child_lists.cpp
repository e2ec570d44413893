// Child lists: cut to their sizes once a record is read, grown again when a
// line is added later, and their memory reused across threads.

#include "CoreFixture.h"

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

class ChildLists : public CoreTest {};

// Every list of the tree at its size: true when none keeps room.
bool ListsFit(const TMyData* root)
{
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* node = stack.back();
        stack.pop_back();
        if (node->Children().capacity() != node->Children().size())
            return false;
        for (const auto& e : node->Children())
            stack.push_back(e.Node.get());
    }
    return true;
}

TEST_F(ChildLists, FittedListsKeepTheirEntriesAndGrowAgain)
{
    TMyData root;
    // Sizes around the steps of growth, and one past the largest pooled size.
    const int sizes[] = {1, 2, 3, 5, 12, 16, 17, 33};
    for (int n : sizes) {
        TMyData* parent = root.NewChild(u"EVEN");
        for (int i = 0; i < n; ++i)
            parent->NewChild(u"NOTE")->SetValueRaw(QString::number(i));
    }
    root.NewChild(u"SEX");  // a leaf: no list at all
    ASSERT_FALSE(ListsFit(&root));
    root.FitChildLists();
    EXPECT_TRUE(ListsFit(&root));
    EXPECT_EQ(root.GetChild(8)->Children().capacity(), 0u);

    for (size_t k = 0; k < std::size(sizes); ++k) {
        SCOPED_TRACE(sizes[k]);
        TMyData* parent = root.GetChild(int(k));
        ASSERT_EQ(parent->ChildCount(), sizes[k]);
        // A line that continues the record later: the list grows again.
        parent->NewChild(u"DATE")->SetValueRaw(QStringLiteral("more"));
        parent->AdoptChild(QStringLiteral("PLAC"), std::make_unique<TMyData>(), 0);
        ASSERT_EQ(parent->ChildCount(), sizes[k] + 2);
        EXPECT_EQ(parent->ChildTag(0), QStringLiteral("PLAC"));
        for (int i = 0; i < sizes[k]; ++i) {
            EXPECT_EQ(parent->GetChild(i + 1)->GetValue(), QString::number(i));
            EXPECT_EQ(parent->GetChild(i + 1)->GetParent(), parent);
        }
        EXPECT_EQ(parent->GetChild(sizes[k] + 1)->GetValue(), QStringLiteral("more"));
    }
    // Emptied lists give up their room as well.
    TMyData* emptied = root.GetChild(0);
    while (emptied->ChildCount() > 0)
        emptied->DeleteChildAt(0);
    root.FitChildLists();
    EXPECT_TRUE(ListsFit(&root));
    EXPECT_EQ(emptied->Children().data(), nullptr);
}

// The lists of one file are freed on the main thread; the next file's
// records are read on worker threads, which must take those lists up again.
TEST_F(ChildLists, ListsFreedOnOneThreadAreReusedOnAnother)
{
    // A record root with a dozen lines, read whole.
    auto record = [] {
        auto node = std::make_unique<TMyData>();
        for (int c = 0; c < 12; ++c)
            node->NewChild(u"NOTE");
        node->FitChildLists();
        return node;
    };
    std::set<const void*> freed;
    {
        std::vector<std::unique_ptr<TMyData>> nodes;
        for (int i = 0; i < 10000; ++i) {
            nodes.push_back(record());
            freed.insert(nodes.back()->Children().data());
        }
    }
    const TNodeBlockHelper blocks;  // as the import holds one
    int reused = 0;
    std::thread worker([&] {
        const TNodeBlockHelper shared(&blocks);
        std::vector<std::unique_ptr<TMyData>> nodes;
        for (int i = 0; i < 4096; ++i) {
            nodes.push_back(record());
            reused += freed.count(nodes.back()->Children().data()) ? 1 : 0;
        }
    });
    worker.join();
    EXPECT_EQ(reused, 4096);
}

}  // namespace
}  // namespace wzk::test
