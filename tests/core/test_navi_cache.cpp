// The navigator's display cache: a box's content is kept per person, cached
// items are never overwritten, each forget empties exactly its items, a box
// filled before a forget is not taken back, and the data operations (closing
// the data, removing or replacing a person, storing in the person editor,
// attaching a picture) forget what they change.

#include "PersonFixture.h"

#include "core/AllData.h"
#include "core/DeletePerson.h"
#include "core/NaviCache.h"
#include "core/PersonEditorState.h"

#include <QImage>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

QImage Picture(QRgb colour)
{
    QImage image(4, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TNaviSave Shown(const QString& name, bool childBox = false)
{
    TNaviSave s;
    s.NameText = name;
    s.DatesText = name + QStringLiteral(" dates");
    (childBox ? s.ChildHint : s.Hint) = name + QStringLiteral(" hint");
    s.Picture = Picture(qRgb(1, 2, 3));
    return s;
}

// Which items of an entry hold something: name, dates, hint, child hint, picture.
QString Items(const TNaviSave* e)
{
    if (!e)
        return QStringLiteral("none");
    QString out;
    for (bool has : {!e->NameText.isEmpty(), !e->DatesText.isEmpty(), !e->Hint.isEmpty(), !e->ChildHint.isEmpty(),
                     !e->Picture.isNull()})
        out += has ? u'x' : u'-';
    return out;
}

class NaviCacheTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        ClearNaviCache();
    }
    void TearDown() override
    {
        ClearNaviCache();
        PersonTest::TearDown();
    }
    // Both kinds of hint cached: first shown in an ancestor box, then in a child box.
    static void FillBoth(TNaviCache& cache, const TPerson* p)
    {
        cache.Store(p, Shown(QStringLiteral("a")), cache.Stamp());
        cache.Store(p, Shown(QStringLiteral("b"), true), cache.Stamp());
    }
};

TEST_F(NaviCacheTest, AStoredBoxIsFoundAndCachedItemsStay)
{
    TPerson* anna = Make(QStringLiteral("Anna"), 2);
    TNaviCache cache;
    EXPECT_EQ(cache.Find(anna), nullptr);
    EXPECT_EQ(cache.Find(nullptr), nullptr);
    cache.Store(nullptr, Shown(QStringLiteral("x")), cache.Stamp());
    EXPECT_EQ(cache.Size(), 0);

    cache.Store(anna, Shown(QStringLiteral("Anna")), cache.Stamp());
    const TNaviSave* e = cache.Find(anna);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->NameText, QStringLiteral("Anna"));
    EXPECT_EQ(e->Hint, QStringLiteral("Anna hint"));
    EXPECT_EQ(Items(e), QStringLiteral("xxx-x"));  // an ancestor box leaves the child hint empty

    // Shown again in a child box: only the empty child hint is taken.
    cache.Store(anna, Shown(QStringLiteral("Other"), true), cache.Stamp());
    e = cache.Find(anna);
    EXPECT_EQ(e->NameText, QStringLiteral("Anna"));
    EXPECT_EQ(e->DatesText, QStringLiteral("Anna dates"));
    EXPECT_EQ(e->Hint, QStringLiteral("Anna hint"));
    EXPECT_EQ(e->ChildHint, QStringLiteral("Other hint"));
    EXPECT_EQ(cache.Size(), 1);  // one entry per person
}

// Every forget empties exactly its items: of the one person for the
// per-person forgets, of every entry for the others.
TEST_F(NaviCacheTest, EachForgetEmptiesExactlyItsItems)
{
    TPerson* anna = Make(QStringLiteral("Anna"), 2);
    TPerson* ben = Make(QStringLiteral("Ben"), 1);
    const struct {
        const char* what;
        std::function<void(TNaviCache&, const TPerson*)> forget;
        const char* anna;
        const char* ben;
    } cases[] = {
        {"texts", [](TNaviCache& c, const TPerson* p) { c.ForgetTexts(p); }, "----x", "xxxxx"},
        {"family texts", [](TNaviCache& c, const TPerson* p) { c.ForgetFamilyTexts(p); }, "xx--x", "xxxxx"},
        {"picture", [](TNaviCache& c, const TPerson* p) { c.ForgetPicture(p); }, "xxxx-", "xxxxx"},
        {"drop", [](TNaviCache& c, const TPerson* p) { c.Drop(p); }, "none", "xxxxx"},
        {"all names", [](TNaviCache& c, const TPerson*) { c.ForgetAllNames(); }, "-xxxx", "-xxxx"},
        {"all texts", [](TNaviCache& c, const TPerson*) { c.ForgetAllTexts(); }, "----x", "----x"},
        {"clear", [](TNaviCache& c, const TPerson*) { c.Clear(); }, "none", "none"},
        {"nobody", [](TNaviCache& c, const TPerson*) { c.ForgetTexts(nullptr); }, "xxxxx", "xxxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TNaviCache cache;
        FillBoth(cache, anna);
        FillBoth(cache, ben);
        c.forget(cache, anna);
        EXPECT_EQ(Items(cache.Find(anna)), QString::fromLatin1(c.anna));
        EXPECT_EQ(Items(cache.Find(ben)), QString::fromLatin1(c.ben));
    }
}

// A box filled before a forget may still show the old data: it is not
// stored, also for a person that had no entry; a box filled afterwards
// refills the forgotten items.
TEST_F(NaviCacheTest, ABoxFilledBeforeAForgetIsNotTakenBack)
{
    TPerson* anna = Make(QStringLiteral("Anna"), 2);
    TPerson* ben = Make(QStringLiteral("Ben"), 1);
    TNaviCache cache;
    cache.Store(anna, Shown(QStringLiteral("old")), cache.Stamp());
    const quint64 before = cache.Stamp();
    cache.ForgetTexts(anna);
    cache.ForgetTexts(ben);  // no entry yet
    cache.Store(anna, Shown(QStringLiteral("stale")), before);
    cache.Store(ben, Shown(QStringLiteral("stale")), before);
    EXPECT_EQ(Items(cache.Find(anna)), QStringLiteral("----x"));
    EXPECT_EQ(Items(cache.Find(ben)), QStringLiteral("-----"));

    cache.Store(anna, Shown(QStringLiteral("new")), cache.Stamp());
    cache.Store(ben, Shown(QStringLiteral("new")), cache.Stamp());
    EXPECT_EQ(cache.Find(anna)->NameText, QStringLiteral("new"));
    EXPECT_EQ(cache.Find(ben)->NameText, QStringLiteral("new"));

    // The same after a forget of all entries and after clearing.
    for (auto forget : {&TNaviCache::ForgetAllNames, &TNaviCache::Clear}) {
        const quint64 filled = cache.Stamp();
        (cache.*forget)();
        cache.Store(anna, Shown(QStringLiteral("stale")), filled);
        EXPECT_NE(cache.Find(anna) ? cache.Find(anna)->NameText : QString(), QStringLiteral("stale"));
    }
}

// The program's cache follows the data: closing it empties the cache, a
// removed person's entry goes, a replacement's texts are built again.
TEST_F(NaviCacheTest, DataOperationsForgetWhatTheyChange)
{
    TPerson* anna = Make(QStringLiteral("Anna"), 2);
    TPerson* ben = Make(QStringLiteral("Ben"), 1);
    TPerson* carl = Make(QStringLiteral("Carl"), 1);
    for (TPerson* p : {anna, ben, carl})
        FillBoth(NaviCache(), p);
    ReplacePerson(ben, carl);
    EXPECT_EQ(FindNaviCacheEntry(ben), nullptr);
    EXPECT_EQ(Items(FindNaviCacheEntry(carl)), QStringLiteral("----x"));
    DeletePerson(carl);
    EXPECT_EQ(FindNaviCacheEntry(carl), nullptr);
    EXPECT_EQ(Items(FindNaviCacheEntry(anna)), QStringLiteral("xxxxx"));
    // Persons entered since a mark and freed again (a cancelled import).
    const TEntryMark mark = AllData->MarkEntries();
    TPerson* dora = Make(QStringLiteral("Dora"), 2);
    FillBoth(NaviCache(), dora);
    FreeDataEnteredSince(mark);
    EXPECT_EQ(FindNaviCacheEntry(dora), nullptr);
    EXPECT_EQ(Items(FindNaviCacheEntry(anna)), QStringLiteral("xxxxx"));

    ClearAllData();
    EXPECT_EQ(NaviCache().Size(), 0);
}

// The person editor's store forgets the texts and the picture of a changed
// person and nothing of an unchanged one.
TEST_F(NaviCacheTest, TheEditorsStoreForgetsAChangedPerson)
{
    TPerson* anna = Make(QStringLiteral("Anna"), 2);
    TPerson* ben = Make(QStringLiteral("Ben"), 1);
    for (TPerson* p : {anna, ben})
        FillBoth(NaviCache(), p);
    TPersonEditorState state;
    for (TPerson* p : {anna, ben}) {
        state.BeginShow(p);
        if (p == anna) {
            anna->SetValueByPath(QStringLiteral("NAME.GIVN"), QStringLiteral("Anne"));
            anna->SetModified(true);
        }
        ASSERT_TRUE(state.StorePerson(false, false));
        state.EndShow();
    }
    EXPECT_EQ(Items(FindNaviCacheEntry(anna)), QStringLiteral("-----"));
    EXPECT_EQ(Items(FindNaviCacheEntry(ben)), QStringLiteral("xxxxx"));
}

}  // namespace
}  // namespace wzk::test
