// The shared value store: one copy of each text for the program, found the
// same way with or without its hash at hand, from several threads at once.

#include "base/SharedTexts.h"

#include <QSet>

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

TEST(SharedValueStore, TextsAlikeInLengthAndLettersStayApart)
{
    // Short texts are compared in the store's table, longer ones and those
    // beyond 8-bit units where they are kept: each pair differs in one unit
    // only, at the start, in the middle or at the end.
    const struct {
        QString a, b;
    } pairs[] = {
        {QStringLiteral("06.03.1664"), QStringLiteral("06.03.1665")},
        {QStringLiteral("06.03.1664"), QStringLiteral("16.03.1664")},
        {QStringLiteral("@F12@"), QStringLiteral("@F13@")},
        {QStringLiteral("X"), QStringLiteral("Y")},
        {QStringLiteral("abt. 1664"), QStringLiteral("abt. 1664 ")},
        {QStringLiteral("Müller"), QStringLiteral("Muller")},
        {QStringLiteral("Müller"), QStringView(u"M\u0171ller").toString()},
        {QStringView(u"\u0171ller").toString(), QStringView(u"\u0170ller").toString()},
        {QStringLiteral("06.03.16645"), QStringLiteral("06.03.16646")},
        {QStringLiteral("Ort 2302, Westfalen, Deutschland"), QStringLiteral("Ort 2302, Westfalen, Deutschlanc")},
        {QStringView(u"Ort 2302, Th\u00fcringen, Deutschland").toString(),
         QStringView(u"Ort 2302, Th\u0171ringen, Deutschland").toString()},
        {QString(5000, u'a'), QString(4999, u'a') + u'b'},
        {QString(40000, u'a'), QString(39999, u'a') + u'b'},
        {QString(40000, u'a'), QString(40001, u'a')},
        {QString(QChar(0)) + u'a', QStringLiteral("a")},
    };
    for (const auto& p : pairs) {
        const QString* a = SharedValue(p.a);
        const QString* b = SharedValue(p.b);
        ASSERT_NE(a, b) << p.a.left(40).toStdString();
        EXPECT_EQ(*a, p.a);
        EXPECT_EQ(*b, p.b);
        // Found again from another copy of the text, with its hash at hand too.
        const QString copy = QString(p.a.constData(), p.a.size());
        EXPECT_EQ(SharedValue(copy), a);
        EXPECT_EQ(SharedValueHashed(QString(p.b.constData(), p.b.size()), SharedValueHash(p.b)), b);
    }
}

// A reader hashes the bytes of a value; the store hashes the text's units.
// For 8-bit texts both give the same, so either finds the other's copy.
TEST(SharedValueStore, BytesAndTheirLatin1TextHashAlike)
{
    const QByteArray texts[] = {
        "", "X", "@F1@", "1664", "abt. 16", "abt. 166", "abt. 1664", "06.03.1664", "ABCDEFGHIJKLMNOP",
        "ABCDEFGHIJKLMNOPQ", "Ort 2302, Westfalen, Deutschland", "M\xFCller", "Th\xFCringen, \xD6sterreich \xFF",
        QByteArray(48, 'z'), QByteArray(1000, 'q') + "\xE9",
    };
    for (const QByteArray& bytes : texts) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        const QString text = QString::fromLatin1(bytes);
        const size_t hash = SharedValueHashOfBytes(bytes.constData(), bytes.size());
        EXPECT_EQ(hash, SharedValueHash(text));
        if (!text.isEmpty()) {
            EXPECT_EQ(SharedValueHashed(text, hash), SharedValue(QString(text.constData(), text.size())));
        }
    }
}

// Texts that differ only in the top bits of their words: a weak mix lets such
// changes cancel, so that a file could fill one chain of the store with them.
TEST(SharedValueStore, TopBitChangesDoNotCancel)
{
    const QByteArray base = "M\xFCnchenXHausenXY";
    QByteArray flipped = base;
    flipped[7] = char(flipped[7] ^ 0x80);
    flipped[15] = char(flipped[15] ^ 0x80);
    QByteArray longer(48, 'a');
    QSet<size_t> hashes;
    for (int bits = 0; bits < 64; ++bits) {
        QByteArray text = longer;
        for (int word = 0; word < 6; ++word)
            if (bits & (1 << word))
                text[8 * word + 7] = char(text[8 * word + 7] ^ 0x80);
        hashes.insert(SharedValueHashOfBytes(text.constData(), text.size()));
    }
    EXPECT_NE(SharedValueHashOfBytes(base.constData(), base.size()),
              SharedValueHashOfBytes(flipped.constData(), flipped.size()));
    EXPECT_EQ(hashes.size(), 64);
}

}  // namespace
