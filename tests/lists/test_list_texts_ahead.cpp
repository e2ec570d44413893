// Entry texts made ahead on worker threads reach the writer in order, made
// once each, whoever made them, also while they are still being listed; a
// failing worker leaves its items to the writer; a writer that stops early
// ends the run; a producer failing beside the writer ends the list there
// and its failure reaches the caller.

#include "lists/ListTextsAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

TEST(ListTextsAhead, ItemsReachTheWriterInOrderWhoeverMadeThem)
{
    const struct {
        std::size_t capacity, listed, step, taken;
        int workers;
    } cases[] = {
        {0, 0, 1, 0, 3},              // nothing to make
        {10, 10, 1, 10, 0},           // no workers: the writer makes all
        {5000, 5000, 7, 5000, 3},     // listed a few at a time
        {5000, 3000, 1000, 3000, 7},  // fewer listed than there is room for
        {100000, 100000, 100000, 100000, 7},
        {100000, 100000, 333, 20, 7},  // the writer stops early
    };
    const std::thread::id writer = std::this_thread::get_id();
    // alongside: the producer lists on its own thread while the writer takes.
    for (const bool alongside : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.capacity << " " << c.listed << " " << c.workers << " "
                                          << alongside);
        std::vector<std::atomic<int>> made(c.capacity);
        std::atomic<bool> madeElsewhere{false};
        std::vector<std::size_t> order;
        order.reserve(c.capacity);
        // Read through the start while the producer appends.
        const std::size_t* listed = order.data();
        const bool ok = TListTextsAhead::Run(
            c.capacity, c.workers,
            [&](std::size_t i) {
                ++made[i];
                if (std::this_thread::get_id() != writer)
                    madeElsewhere = true;
                TReadyListEntry e;
                e.Text = QString::number(listed[i] * 2);
                return e;
            },
            [&](const TListTextsAhead::Publish& publish) {
                for (std::size_t i = 0; i < c.listed; ++i) {
                    order.push_back(i);
                    if ((i + 1) % c.step == 0)
                        publish(i + 1);
                }
                return order.size();
            },
            [&](TListTextsAhead& texts) {
                for (std::size_t i = 0; i < c.taken; ++i)
                    if (texts.Take(i).Text != QString::number(i * 2))
                        return false;
                return texts.Take(c.listed).Text.isEmpty();
            },
            alongside);
        EXPECT_TRUE(ok);
        for (std::size_t i = 0; i < c.taken; ++i)
            ASSERT_EQ(made[i].load(), 1) << i;
        for (std::size_t i = c.listed; i < c.capacity; ++i)
            ASSERT_EQ(made[i].load(), 0) << i;
        if (c.workers == 0) {
            EXPECT_FALSE(madeElsewhere.load());
        }
    }
}

TEST(ListTextsAhead, AFailingWorkerLeavesItsItemsToTheWriter)
{
    const std::thread::id writer = std::this_thread::get_id();
    std::vector<std::size_t> order;
    order.reserve(20000);
    const std::size_t* listed = order.data();
    const bool ok = TListTextsAhead::Run(
        20000, 3,
        [&](std::size_t i) {
            if (i % 1000 == 500 && std::this_thread::get_id() != writer)
                throw std::runtime_error("no memory");
            TReadyListEntry e;
            e.Text = QString::number(listed[i]);
            return e;
        },
        [&](const TListTextsAhead::Publish& publish) {
            for (std::size_t i = 0; i < 20000; ++i)
                order.push_back(i);
            return order.size();
        },
        [&](TListTextsAhead& texts) {
            for (std::size_t i = 0; i < 20000; ++i)
                if (texts.Take(i).Text != QString::number(i))
                    return false;
            return true;
        });
    EXPECT_TRUE(ok);
}

TEST(ListTextsAhead, AProducerFailingBesideTheWriterEndsTheListAndIsPassedOn)
{
    std::vector<std::size_t> order;
    order.reserve(20000);
    const std::size_t* listed = order.data();
    std::size_t taken = 0;
    EXPECT_THROW(TListTextsAhead::Run(
                     20000, 3,
                     [&](std::size_t i) {
                         TReadyListEntry e;
                         e.Text = QString::number(listed[i]);
                         return e;
                     },
                     [&](const TListTextsAhead::Publish& publish) -> std::size_t {
                         for (std::size_t i = 0; i < 5000; ++i) {
                             order.push_back(i);
                             publish(i + 1);
                         }
                         throw std::runtime_error("no memory");
                     },
                     [&](TListTextsAhead& texts) {
                         // Everything listed before the failure, then the end.
                         for (;; ++taken) {
                             const QString text = texts.Take(taken).Text;
                             if (text.isEmpty())
                                 return true;
                             if (text != QString::number(taken))
                                 return false;
                         }
                     },
                     true),
                 std::runtime_error);
    EXPECT_EQ(taken, 5000u);
}

}  // namespace
}  // namespace wzk::test
