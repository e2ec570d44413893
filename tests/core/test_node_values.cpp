// The value of a tag node: empty, a text of the shared value store, or a
// string the node owns; references from GetValue, copies and threads.

#include "CoreFixture.h"

#include "base/SharedTexts.h"
#include "core/NodeUtils.h"

#include <memory>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

class NodeValues : public CoreTest {};

TEST_F(NodeValues, EmptySharedAndOwnedValues)
{
    TMyData node;
    EXPECT_TRUE(node.GetValue().isNull());
    node.SetValueRaw(QStringLiteral(""));
    EXPECT_TRUE(node.GetValue().isEmpty());
    EXPECT_FALSE(node.GetValue().isNull());  // as stored: empty, not null
    node.SetValueRaw(QString());
    EXPECT_TRUE(node.GetValue().isNull());

    const QString* berlin = SharedValue(u"Berlin");
    EXPECT_EQ(SharedValue(QStringLiteral("Berlin")), berlin);  // one copy for the program
    node.SetSharedValue(berlin);
    EXPECT_EQ(&node.GetValue(), berlin);

    // Appending never changes the shared text: the node takes its own.
    TMyData other;
    other.SetSharedValue(berlin);
    other.AppendValueRaw(QStringLiteral("er"));
    EXPECT_EQ(other.GetValue(), "Berliner");
    EXPECT_EQ(*berlin, "Berlin");
    EXPECT_EQ(node.GetValue(), "Berlin");

    // A continuation line joins with a line break.
    TMyData note;
    note.SetSharedValue(berlin);
    note.SetValueByPath(u"CONT", QStringLiteral("Mitte"));
    EXPECT_EQ(note.GetValue(), "Berlin\r\nMitte");
    EXPECT_EQ(*berlin, "Berlin");

    node.SetValue(QStringLiteral("Bonn"));
    EXPECT_EQ(node.GetValue(), "Bonn");
    EXPECT_EQ(*berlin, "Berlin");
    EXPECT_TRUE(SharedValue(QString())->isNull());
    EXPECT_FALSE(SharedValue(QStringLiteral(""))->isNull());

    // The store's empty texts, handed over as readers do, stay what they are.
    TMyData blank;
    blank.SetSharedValue(SharedValue(QStringLiteral("")));
    EXPECT_TRUE(blank.GetValue().isEmpty());
    EXPECT_FALSE(blank.GetValue().isNull());
    blank.SetSharedValue(SharedValue(QString()));
    EXPECT_TRUE(blank.GetValue().isNull());
}

TEST_F(NodeValues, RepeatingValuesAreSharedWhereverTheyAreSet)
{
    BarePerson person;
    TMyData* place = person.Data->AddChildByPath(u"BIRT.PLAC", QStringLiteral("Paris"));
    TMyData* other = person.Data->AddChildByPath(u"DEAT.PLAC", QString());
    other->SetValue(QStringLiteral("Paris"));
    EXPECT_EQ(&place->GetValue(), &other->GetValue());
    EXPECT_EQ(&place->GetValue(), SharedValue(u"Paris"));
    // Ids never repeat: each line holds its own.
    TMyData* rin = person.Data->AddChildByPath(u"RIN", QStringLiteral("Paris"));
    EXPECT_NE(&rin->GetValue(), &place->GetValue());
    EXPECT_EQ(rin->GetValue(), "Paris");
}

TEST_F(NodeValues, AReferenceFromGetValueStaysValidAcrossChanges)
{
    TMyData node;
    node.SetTag(QStringLiteral("NOTE"));
    const QString text(60, u'n');  // too long to be shared
    node.SetValue(text);
    const QString& value = node.GetValue();
    EXPECT_EQ(value, text);
    node.SetValue(QStringLiteral("zweite"));
    EXPECT_EQ(value, "zweite");  // the node's own string takes every later value
    node.SetSharedValue(SharedValue(u"Hamburg"));
    EXPECT_EQ(value, "Hamburg");
    node.SetValueRaw(QString());
    EXPECT_TRUE(value.isEmpty());
    node.AppendValueRaw(QStringLiteral("x"));
    EXPECT_EQ(value, "x");
    EXPECT_EQ(&node.GetValue(), &value);

    // A shared text outlives every node that pointed at it.
    const QString* shared = nullptr;
    {
        TMyData line;
        line.SetSharedValue(SharedValue(u"Leipzig"));
        shared = &line.GetValue();
        line.SetValue(QStringLiteral("Halle"));
    }
    EXPECT_EQ(*shared, "Leipzig");
}

TEST_F(NodeValues, CopiesShareWhatTheSourceShares)
{
    BarePerson person;
    TMyData* birth = person.Data->AddChildByPath(u"BIRT", QString());
    TMyData* place = birth->AddChildByPath(u"PLAC", QString());
    place->SetSharedValue(SharedValue(u"Köln"));
    TMyData* note = birth->AddChildByPath(u"NOTE", QStringLiteral("geboren"));
    birth->AddChildByPath(u"NOTE.CONT", QStringLiteral("im Haus"));

    BarePerson copy;
    ASSERT_EQ(AppendCopy(copy.Data, birth), 1);
    TMyData* copied = copy.Data->FindChild(u"BIRT");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(&copied->FindChild(u"PLAC")->GetValue(), &place->GetValue());
    TMyData* copiedNote = copied->FindChild(u"NOTE");
    EXPECT_EQ(copiedNote->GetValue(), "geboren\r\nim Haus");
    EXPECT_NE(&copiedNote->GetValue(), &note->GetValue());
    copiedNote->AppendValueRaw(QStringLiteral("!"));
    copied->FindChild(u"PLAC")->AppendValueRaw(QStringLiteral("-Deutz"));
    EXPECT_EQ(note->GetValue(), "geboren\r\nim Haus");
    EXPECT_EQ(place->GetValue(), "Köln");
    EXPECT_EQ(copied->FindChild(u"PLAC")->GetValue(), "Köln-Deutz");
}

TEST_F(NodeValues, FreePersonLinksFollowSharedValues)
{
    BarePerson person;
    TMyData* alias = person.Data->AddChildByPath(u"ALIA", QString());
    alias->SetSharedValue(SharedValue(u"@I7@"));
    ASSERT_EQ(FreePersonLinkLinesNaming(QStringLiteral("@i7@")).size(), 1u);
    alias->SetValue(QStringLiteral("@I8@"));
    EXPECT_TRUE(FreePersonLinkLinesNaming(QStringLiteral("@I7@")).empty());
    EXPECT_EQ(FreePersonLinkLinesNaming(QStringLiteral("@I8@")).size(), 1u);
}

TEST_F(NodeValues, ValuesSetOnSeveralThreadsShareOneText)
{
    constexpr int kThreads = 8;
    constexpr int kTexts = 2000;
    std::vector<std::vector<std::unique_ptr<TMyData>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kTexts; ++i) {
                // Each thread starts elsewhere, so that new texts come in at once.
                const int k = (i + t * 250) % kTexts;
                auto node = std::make_unique<TMyData>();
                const QString text = QStringLiteral("Ort %1").arg(k);
                node->SetSharedValue(SharedValue(text, &text));
                if (k % 3 == 0)
                    node->AppendValueRaw(QStringLiteral(" (Kirche)"));
                made[size_t(t)].push_back(std::move(node));
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kTexts; ++i) {
            const int k = (i + t * 250) % kTexts;
            const TMyData& node = *made[size_t(t)][size_t(i)];
            const QString text = QStringLiteral("Ort %1").arg(k);
            if (k % 3 == 0) {
                EXPECT_EQ(node.GetValue(), text + QStringLiteral(" (Kirche)"));
            } else {
                EXPECT_EQ(&node.GetValue(), SharedValue(text));
                EXPECT_EQ(node.GetValue(), text);
            }
        }
    made.clear();  // nodes made on the threads are freed here
}

}  // namespace
}  // namespace wzk::test
