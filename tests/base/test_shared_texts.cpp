// The shared value store: one copy of each text for the program, found the
// same way with or without its hash at hand, from several threads at once.

#include "base/SharedTexts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace wzk;

namespace {

TEST(SharedValueStore, OneCopyPerTextWhicheverWayAndThreadAsks)
{
    // Every thread asks for the same texts in another order, every other
    // text with its hash asked for ahead; so many texts that the store's
    // tables grow meanwhile.
    constexpr int kTexts = 100000;
    constexpr int kThreads = 4;
    std::vector<QString> texts;
    for (int i = 0; i < kTexts; ++i)
        texts.push_back(QStringLiteral("Ort %1, Gemeinsames Land").arg(i));
    std::vector<std::vector<const QString*>> found(kThreads, std::vector<const QString*>(kTexts, nullptr));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&texts, &found, t] {
            for (int k = 0; k < kTexts; ++k) {
                const int i = int((qint64(k) * 7919 + qint64(t) * 4999) % kTexts);
                const QString& text = texts[size_t(i)];
                if ((i + t) % 2 == 0) {
                    const size_t hash = SharedValueHash(text);
                    PrefetchSharedValue(hash);
                    found[size_t(t)][size_t(i)] = SharedValueHashed(text, hash);
                } else {
                    found[size_t(t)][size_t(i)] = SharedValue(text);
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kTexts; ++i) {
        ASSERT_NE(found[0][size_t(i)], nullptr);
        EXPECT_EQ(*found[0][size_t(i)], texts[size_t(i)]);
        for (int t = 1; t < kThreads; ++t)
            ASSERT_EQ(found[size_t(t)][size_t(i)], found[0][size_t(i)]) << texts[size_t(i)].toStdString();
    }
    // A copy made later is the same text to the store.
    const QString again = QStringLiteral("Ort 5, Gemeinsames ") + QStringLiteral("Land");
    EXPECT_EQ(SharedValue(again), found[0][5]);
    EXPECT_EQ(SharedValueHashed(again, SharedValueHash(again)), found[0][5]);

    // The empty texts stay what they are, with or without a hash.
    EXPECT_TRUE(SharedValueHashed(QString(), SharedValueHash(QString()))->isNull());
    const QString empty = QStringLiteral("");
    EXPECT_TRUE(SharedValueHashed(empty, SharedValueHash(empty))->isEmpty());
    EXPECT_FALSE(SharedValueHashed(empty, SharedValueHash(empty))->isNull());
}

}  // namespace
