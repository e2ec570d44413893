/*
 * Checks a string list that can be sorted, carry an object with each entry, and read or write
 * itself as lines, name=value pairs or delimited text, along with a small integer list. Sorting
 * decides much of the behaviour: a sorted list picks the place of an entry itself and refuses
 * calls that would set one by hand. Entries hold untyped pointers, so an owning list must be told
 * the type to free. One test runs a long random sequence against a sorted vector that serves as
 * the model.
 */
#include "base/SmallContainers.h"
#include "base/StringList.h"
#include "base/TextUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

QStringList Texts(const TStringList& l) { return l.ToStringList(); }

// Keeps a count of living objects in an int outside, which must outlive them all. Each destruction
// takes one off, so a missed delete leaves the count too high.
struct Counted {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    int* alive;
};

}  // namespace

TEST(StringList, SortedAddFollowsDuplicatesPolicyAndCaseSwitch)
{
    struct Case {
        TDuplicates dup;
        bool caseSensitive;
        QStringList added;
        QStringList expected;
    };
    // Each case adds its texts one by one to a sorted list and compares the whole result, so both
    // the order and the dropped duplicates are checked.
    const Case cases[] = {
        // record lists: locale order ignoring case, ids found in any case
        {dupIgnore, false, {u"@I2@"_s, u"@I10@"_s, u"@i2@"_s, u"@F1@"_s}, {u"@F1@"_s, u"@I10@"_s, u"@I2@"_s}},
        // lookup lists: exact letter case, duplicates ignored
        {dupIgnore, true, {u"Berlin"_s, u"berlin"_s, u"Berlin"_s, u"Aachen"_s}, {u"Aachen"_s, u"berlin"_s, u"Berlin"_s}},
        // accepted duplicates keep the order they came in
        {dupAccept, false, {u"b"_s, u"A"_s, u"a"_s, u"B"_s}, {u"A"_s, u"a"_s, u"b"_s, u"B"_s}},
    };
    for (const auto& c : cases) {
        TStringList l(true, c.dup, c.caseSensitive);
        for (const QString& s : c.added)
            l.Add(s);
        EXPECT_EQ(Texts(l), c.expected);
    }

    TStringList ids(true);
    // The object slot holds the number 12 in place of an address and is never followed; ObjectInt
    // reads it back. It still gives 12 after the ignored add, so the entry there was left alone.
    ids.AddObject(u"@I12@"_s, reinterpret_cast<void*>(12));
    EXPECT_EQ(ids.Add(u"@i12@"_s), 0);  // ignored: the index of the entry there
    EXPECT_EQ(ids.ObjectInt(0), 12);
    EXPECT_EQ(ids.IndexOf(u"@i12@"_s), 0);
    EXPECT_EQ(ids.IndexOf(u"@I13@"_s), -1);

    // The two texts differ only in case, which is a duplicate for a list that ignores case.
    TStringList strict(true, dupError);
    strict.Add(u"x"_s);
    EXPECT_THROW(strict.Add(u"X"_s), EListError);
}

TEST(StringList, IndexAndSortedErrors)
{
    TStringList l;
    l.Add(u"b"_s);
    l.Add(u"a"_s);
    EXPECT_THROW(l.Get(2), EListError);
    EXPECT_THROW(l.Get(-1), EListError);
    EXPECT_THROW(l.Delete(5), EListError);
    EXPECT_THROW(l.Insert(3, u"c"_s), EListError);
    l.Insert(2, u"c"_s);  // Count is a valid insert position
    EXPECT_EQ(Texts(l), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    // Sorting orders the entries already there. From then on Insert, Put and Move throw even with
    // valid indexes, since they could break the order that lookups rely on.
    l.SetSorted(true);
    EXPECT_EQ(Texts(l), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_THROW(l.Insert(0, u"z"_s), EListError);
    EXPECT_THROW(l.Put(0, u"z"_s), EListError);
    EXPECT_THROW(l.Move(0, 1), EListError);
}

TEST(StringList, OwnedObjectsAreFreedOnDeleteClearAndDestroy)
{
    int alive = 0;
    {
        TStringList l(true);
        // The list stores untyped pointers; the type given here lets it run the right destructor.
        l.SetOwnsObjectsOf<Counted>();
        for (const char16_t* s : {u"a", u"b", u"c", u"d"})
            l.AddObject(QString::fromUtf16(s), new Counted(&alive));
        EXPECT_EQ(alive, 4);
        l.Delete(1);
        EXPECT_EQ(alive, 3);
        l.Clear();
        EXPECT_EQ(alive, 0);
        // Added after Clear and left in the list, so that only the list's destructor can free it.
        l.AddObject(u"e"_s, new Counted(&alive));
    }
    EXPECT_EQ(alive, 0);

    // Emptying without freeing: the objects stay alive.
    TStringList owner;
    owner.SetOwnsObjectsOf<Counted>();
    // These pointers own the objects although the list is set to own them too. The list must be
    // emptied without freeing, or each object would be deleted twice.
    std::vector<std::unique_ptr<Counted>> keep;
    for (int i = 0; i < 3; ++i) {
        keep.push_back(std::make_unique<Counted>(&alive));
        owner.AddObject(QString::number(i), keep.back().get());
    }
    ClearListWithoutObjects(owner);
    EXPECT_EQ(owner.Count(), 0);
    EXPECT_EQ(alive, 3);

    // Lists of plain heap blocks (checked for leaks under a sanitizer build).
    auto* blocks = new TStringList;
    blocks->AddObject(u"a"_s, std::malloc(16));
    blocks->AddObject(u"b"_s, nullptr);
    // Takes the list itself as well as its blocks, so the pointer must not be used afterwards. An
    // entry without a block and an empty list are both accepted.
    FreeObjectList(blocks);
    FreeObjectList(new TStringList);
}

TEST(StringList, NameValueLinesAndTexts)
{
    TStringList l;
    // All three line ends are mixed here, and the last one does not add an empty line.
    l.SetText(u"_LOC=@L1@\r\nMAP=\nMAP.LATI=N50.1\rplain\r\n"_s);
    EXPECT_EQ(Texts(l), (QStringList{u"_LOC=@L1@"_s, u"MAP="_s, u"MAP.LATI=N50.1"_s, u"plain"_s}));
    EXPECT_EQ(l.Names(0), u"_LOC"_s);
    EXPECT_EQ(l.ValueFromIndex(2), u"N50.1"_s);
    EXPECT_EQ(l.Names(3), QString());
    EXPECT_EQ(l.Values(u"map.lati"_s), u"N50.1"_s);
    EXPECT_EQ(l.IndexOfName(u"MAP"_s), 1);
    // An unknown name is added at the end, while a known one keeps its place and gets the new
    // value.
    l.SetValue(u"MAP.LONG"_s, u"E8.2"_s);
    l.SetValue(u"_LOC"_s, u"@L2@"_s);
    l.SetValue(u"MAP"_s, QString());  // an empty value deletes the line
    EXPECT_EQ(l.Text(), u"_LOC=@L2@\r\nMAP.LATI=N50.1\r\nplain\r\nMAP.LONG=E8.2\r\n"_s);
}

TEST(StringList, DelimitedAndCommaText)
{
    struct Case {
        QString text;
        bool strict;
        QStringList items;
    };
    // Unless the list is strict, spaces separate as commas do. Quotes hold an item together and a
    // doubled quote stands for one. A trailing comma gives an empty last item, but empty text
    // gives no items at all.
    const Case cases[] = {
        {u"OTHER"_s, false, {u"OTHER"_s}},
        {u"BIRT,CHR, DEAT ,BURI"_s, false, {u"BIRT"_s, u"CHR"_s, u"DEAT"_s, u"BURI"_s}},
        {u"a b,c"_s, false, {u"a"_s, u"b"_s, u"c"_s}},        // white space separates too
        {u"\"a b\",\"x\"\"y\""_s, false, {u"a b"_s, u"x\"y"_s}},
        {u"a,,b,"_s, false, {u"a"_s, QString(), u"b"_s, QString()}},
        {u"a b,c"_s, true, {u"a b"_s, u"c"_s}},
        {QString(), false, {}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetStrictDelimiter(c.strict);
        l.SetDelimitedText(c.text);
        EXPECT_EQ(Texts(l), c.items) << c.text.toStdString();
    }
    TStringList l;
    l.AddStrings(QStringList{u"a b"_s, u"x\"y"_s, u"plain"_s});
    // Only items that need them get quotes, and the text must read back to the same items.
    EXPECT_EQ(l.CommaText(), u"\"a b\",\"x\"\"y\",plain"_s);
    TStringList back;
    back.SetCommaText(l.CommaText());
    EXPECT_EQ(Texts(back), Texts(l));
}

TEST(StringList, CustomSortSeesOriginalIndexes)
{
    TStringList l;
    for (int v : {5, 3, 9, 1})
        l.AddObject(QString::number(v), reinterpret_cast<void*>(qintptr(v)));
    // The comparison gets indexes, not texts, and they must keep pointing at the entries as they
    // stood before the sort, or the objects looked up would belong to others.
    l.CustomSort([](const TStringList& list, int a, int b) {
        return int(list.ObjectInt(b) - list.ObjectInt(a));  // descending by object
    });
    EXPECT_EQ(Texts(l), (QStringList{u"9"_s, u"5"_s, u"3"_s, u"1"_s}));
}

// A big list against a plain model: inserts, deletes and lookups across many
// chunks must agree with a sorted vector.
TEST(StringList, LargeSortedListMatchesModel)
{
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    TStringList l(true, dupIgnore, true);
    std::vector<QString> model;
    // The model sorts with the list's own comparison; any other order would make the indexes
    // differ.
    auto less = [&](const QString& a, const QString& b) { return l.CompareStrings(a, b) < 0; };
    for (int i = 0; i < 20000; ++i) {
        const QString s = u"P"_s + QString::number(rng() % 30000);
        const int idx = l.Add(s);
        auto it = std::lower_bound(model.begin(), model.end(), s, less);
        // The search gives the first entry not below s, which may be a different text, so equality
        // is tested before it counts as a duplicate.
        if (it == model.end() || *it != s)
            it = model.insert(it, s);
        // Add returns the entry's index both for a new text and for an ignored duplicate.
        ASSERT_EQ(idx, int(it - model.begin()));
        // One delete for every three adds lets the list grow while entries also vanish at random
        // places.
        if (i % 3 == 0) {
            const int del = int(rng() % model.size());
            l.Delete(del);
            model.erase(model.begin() + del);
        }
    }
    ASSERT_EQ(l.Count(), int(model.size()));
    for (int i = 0; i < l.Count(); ++i)
        ASSERT_EQ(l[i], model[size_t(i)]) << i;
    for (int i = 0; i < 300; ++i) {
        const QString s = u"P"_s + QString::number(rng() % 30000);
        auto it = std::lower_bound(model.begin(), model.end(), s, less);
        const int expected = (it != model.end() && *it == s) ? int(it - model.begin()) : -1;
        ASSERT_EQ(l.IndexOf(s), expected);
    }
    while (l.Count() > 0)
        l.Delete(int(rng() % l.Count()));
    EXPECT_TRUE(l.IsEmpty());
}

TEST(StringList, IndexOfExactPicksTheExactEntry)
{
    // The locale comparison ignores control characters and, here, case: the
    // list's own lookup may land on a near-match.
    const QString soft = u"Ab"_s + QChar(1) + u"c"_s;
    TStringList sensitive(true, dupAccept, true);
    sensitive.Add(soft);
    sensitive.Add(u"Abc"_s);
    // Makes sure the two texts really tie in the list's order, without which the checks below
    // would prove nothing.
    ASSERT_EQ(sensitive.CompareStrings(soft, u"Abc"_s), 0);
    EXPECT_EQ(sensitive[IndexOfExact(sensitive, u"Abc"_s)], u"Abc"_s);
    EXPECT_EQ(sensitive[IndexOfExact(sensitive, soft)], soft);
    EXPECT_EQ(IndexOfExact(sensitive, u"Ab"_s + QChar(2) + u"c"_s), -1);  // equal by locale, by nothing else

    TStringList blind(true, dupAccept, false);
    blind.Add(u"münchen"_s);
    blind.Add(u"Zürich"_s);
    EXPECT_EQ(IndexOfExact(blind, u"MüNCHEN"_s), 0);
    EXPECT_EQ(IndexOfExact(blind, u"MÜNCHEN"_s), -1);  // only ASCII letters fold
    EXPECT_EQ(IndexOfExact(blind, u"Münchem"_s), -1);

    TStringList unsorted;
    unsorted.Add(u"ABC"_s);
    unsorted.Add(u"x"_s);
    unsorted.Add(u"abc"_s);
    // Without sorting the first entry that matches apart from ASCII case wins: "ABC" at 0, not
    // "abc" at 2.
    EXPECT_EQ(IndexOfExact(unsorted, u"aBc"_s), 0);
}

TEST(SmallContainers, IntegerList)
{
    TIntegerList l;
    EXPECT_EQ(l.IndexOf(5), -1);
    EXPECT_EQ(l.Add(5), 0);
    l.Add(3);
    l.Add(5);
    EXPECT_EQ(l.Count(), 3);
    // With the value 5 at 0 and 2 the first one is found.
    EXPECT_EQ(l.IndexOf(5), 0);
    EXPECT_THROW(l.Get(3), EListError);
    EXPECT_THROW(l.Put(-1, 0), EListError);
    EXPECT_THROW(l.Delete(3), EListError);

    struct Case {
        std::vector<qint32> in, sorted;
    };
    // The order is that of the unsigned values: -1 counts as 4294967295 and INT32_MIN as
    // 2147483648, so negative numbers follow the positive ones.
    const Case cases[] = {
        {{3, 1, 2}, {1, 2, 3}},
        {{0, -1, 7}, {0, 7, -1}},
        {{-1, INT32_MIN, 2}, {2, INT32_MIN, -1}},
    };
    for (const auto& c : cases) {
        TIntegerList s;
        for (qint32 v : c.in)
            s.Add(v);
        s.Sort();
        std::vector<qint32> got;
        for (int i = 0; i < s.Count(); ++i)
            got.push_back(s.Get(i));
        EXPECT_EQ(got, c.sorted);
    }
    TIntegerList d;
    for (qint32 v : {4, 5, 6})
        d.Add(v);
    d.Delete(0);
    EXPECT_EQ(d.Get(0), 5);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(CompareIntegerItems(7, 7), 0);
    // The same unsigned order in a single comparison: -1 ranks above 7.
    EXPECT_EQ(CompareIntegerItems(-1, 7), 1);
}
