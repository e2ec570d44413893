// The walks of the books against tables computed here: Kekule and
// consecutive ancestor numbers and the ancestor book's chapter order on
// royal92.ged, the descendant book in every numbering system, the family
// book's families, number ranges, and a looped file (a man who is his own
// grandfather, a proband who is his own grandson) on which every walk ends.

#include "../lists/ListFixture.h"

#include "books/AncestorBook.h"
#include "books/BookBlocks.h"
#include "books/BookNumbering.h"
#include "books/DescendantBook.h"
#include "books/FamilyBook.h"
#include "base/TextCompare.h"
#include "core/Family.h"
#include "core/NameIndex.h"
#include "settings/TextLines.h"

#include <QMap>
#include <QSet>

#include <deque>

namespace wzk::test {
namespace {

// Opens the sample files and lists their persons, so each test can compare a walk with a table
// worked out by plain means.
class BookWalkTest : public ListTest {
protected:
    bool OpenRoyal() { return Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")); }
    bool OpenLoop() { return Open(FixtureDir() + QStringLiteral("/books/loop.ged")); }
    // Copies the linked person list into a list of pointers, in list order. The persons still
    // belong to the open file, so the result must not outlive it.
    static QList<TPerson*> AllPersons()
    {
        QList<TPerson*> all;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            all << p;
        return all;
    }
};

TEST(BookNumbers, NumberRanges)
{
    struct Case {
        QList<qint64> numbers;
        const char* text;
    };
    // Numbers are sorted and repeats dropped first. Three or more in a row become a range, two
    // stay apart: 9, 2, 2, 3, 4, 12, 13 turns into 2, 3, 4, 9, 12, 13 and then "2 - 4, 9, 12, 13".
    // An empty list gives an empty text.
    const Case cases[] = {
        {{3, 5, 6, 7, 8, 10, 11}, "3, 5 - 8, 10, 11"},
        {{11, 10, 8, 7, 3, 6, 5}, "3, 5 - 8, 10, 11"},
        {{4}, "4"},
        {{4, 4, 5}, "4, 5"},
        {{1, 2, 3}, "1 - 3"},
        {{9, 2, 2, 3, 4, 12, 13}, "2 - 4, 9, 12, 13"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumberRanges(c.numbers), QString::fromLatin1(c.text)) << c.text;
}

TEST(BookNumbers, DescendantNumberTexts)
{
    struct Case {
        int system;
        const char* parent;
        // Child and partner exclude each other: a partner number above zero extends the text of
        // the descendant itself, so child is 0 there and the generation stays the same.
        int child, partner, generation;
        const char* text;
    };
    // The consecutive system hands the given text back. Henry writes child 10 as X and goes on
    // from A with 11, so 36 is Z and 37 the next character, "[". The modified form puts numbers
    // from 10 on in parentheses. d'Aboville replaces the leading letter by that of the generation:
    // "A1" with child 2 becomes "B1.2".
    const Case cases[] = {
        {dnConsecutive, "17", 3, 0, 2, "17"},
        {dnHenry, "", 1, 0, 1, "1"},
        {dnHenry, "1", 2, 0, 2, "12"},
        {dnHenry, "1", 10, 0, 2, "1X"},
        {dnHenry, "1", 11, 0, 2, "1A"},
        {dnHenry, "1", 36, 0, 2, "1Z"},
        {dnHenry, "1", 37, 0, 2, "1["},
        {dnHenryModified, "1", 9, 0, 2, "19"},
        {dnHenryModified, "1", 10, 0, 2, "1(10)"},
        {dnHenryModified, "1(10)", 11, 0, 3, "1(10)(11)"},
        {dnDecimal, "", 1, 0, 1, "1"},
        {dnDecimal, "1", 2, 0, 2, "1.2"},
        {dnDecimal, "1.2", 1, 0, 3, "1.2.1"},
        {dnDecimal, "1.2", 0, 1, 2, "1.2-1"},
        {dnDAboville, "", 1, 0, 1, "A1"},
        {dnDAboville, "A1", 2, 0, 2, "B1.2"},
        {dnDAboville, "B1.2", 1, 0, 3, "C1.2.1"},
        {dnDAboville, "B1.2", 0, 1, 2, "B1.2-1"},
        {dnDAboville, "A1", 0, 2, 1, "A1-2"},
        {dnHenry, "12", 0, 2, 2, "12-2"},
        // Below a text that grew too long no text is given (the
        // consecutive number stands in); the first generation starts anew.
        {dnDecimal, "", 2, 0, 40, ""},
        {dnDAboville, "", 1, 0, 9, ""},
        {dnConsecutive, "", 1, 0, 9, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDescendantNumber(c.system, QString::fromLatin1(c.parent), c.child, c.partner, c.generation),
                  QString::fromLatin1(c.text))
            << c.system << " " << c.parent << " " << c.child << " " << c.partner;
    // A line of generations: the texts grow up to the longest and stop.
    for (const int system : {dnHenry, dnHenryModified, dnDecimal, dnDAboville}) {
        QString text = GetDescendantNumber(system, QString(), 1, 0, 1);
        int generation = 1;
        // The bound of 1000 turns a numbering that never stops into a failed check instead of an
        // endless loop.
        while (!text.isEmpty() && generation < 1000) {
            EXPECT_LE(text.size(), kLongestDescendantNumber);
            text = GetDescendantNumber(system, text, 1, 0, ++generation);
        }
        EXPECT_TRUE(text.isEmpty()) << system;
        EXPECT_GT(generation, 100) << system;
        // An empty text stays empty for all later generations; it must not be mistaken for the
        // start of a new line.
        EXPECT_EQ(GetDescendantNumber(system, text, 1, 0, generation + 1), QString()) << system;
    }
}

// Every number up to the limit with its person, walked number by number; a
// person's first number is its smallest.
QHash<TPerson*, qint64> KekuleTable(TPerson* proband, int generations)
{
    // An ordered map, because the walk depends on ascending keys. One person may stand under
    // several numbers when lines meet.
    QMap<qint64, TPerson*> table{{1, proband}};
    QHash<TPerson*, qint64> first{{proband, 1}};
    // Generation g holds the numbers from 2^g to 2^(g+1) - 1, so with 12 generations the numbers
    // end before 2^13 = 8192. This limit also ends the walk on looped data.
    const qint64 end = qint64(1) << (generations + 1);
    // Entries are added while the loop runs. A parent's number is always greater than the child's,
    // so new entries lie ahead of the iterator and are still visited.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        TPerson* p = it.value();
        for (int bit : {0, 1}) {
            TPerson* parent = bit ? p->GetMother() : p->GetFather();
            // The father gets twice the child's number and the mother one more: for 5 these are 10
            // and 11.
            const qint64 number = 2 * it.key() + bit;
            if (!parent || number >= end)
                continue;
            table.insert(number, parent);
            // Children are visited in ascending order, so parents' numbers are offered in
            // ascending order too, and the first one stored is the smallest.
            if (!first.contains(parent))
                first.insert(parent, number);
        }
    }
    return first;
}

TEST_F(BookWalkTest, KekuleNumbersOnRoyal92)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* proband = ByXref("@I115@");  // William Arthur Philip
    ASSERT_NE(proband, nullptr);
    const int generations = 12;
    const QHash<TPerson*, qint64> table = KekuleTable(proband, generations);
    TAncestorBookOptions o;
    o.AllGens = false;
    // MaxGens counts the proband as a generation, the table does not; hence the plus one.
    o.MaxGens = generations + 1;
    const TAncestorBook book = CollectAncestorBook(proband, o);
    // The count leaves out the proband, whom the table contains.
    EXPECT_EQ(book.NumberCount, table.size() - 1);
    int collapsed = 0;
    for (TPerson* p : AllPersons()) {
        SCOPED_TRACE(p->GetXrefId().toStdString());
        // Persons who are no ancestors within the limit are missing from the table and must have
        // the number 0.
        const qint64 expected = table.value(p, 0);
        EXPECT_EQ(p->WorkNumber, expected);
        if (expected > 0) {
            // The generation is the position of the highest set bit. For 5, binary 101, there are
            // 61 leading zeros, and 63 - 61 = 2, the grandparents.
            EXPECT_EQ(p->Index, 63 - qCountLeadingZeroBits(quint64(expected)));
        }
        collapsed += p->Visited > 1;
    }
    // Without implex each ancestor is written once, at the place of a line
    // that reaches it: the first entry of each person carries its own
    // number when the collapse puts no other line first.
    QHash<TPerson*, int> places;
    // Counts just the entries that are really written; a skipped entry stands for a line that
    // leads to somebody written elsewhere.
    for (const TAncestorBookEntry& e : book.Entries)
        if (!e.Skipped)
            ++places[e.Person];
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key()->GetXrefId().toStdString();
    EXPECT_EQ(places.size(), table.size());
    EXPECT_EQ(collapsed, 0);
}

// Checks the unlimited numbering without repeating its walk: if each number is the best offer of
// the person's numbered children, and all numbered persons are covered, the whole numbering is
// consistent.
TEST_F(BookWalkTest, KekuleNumbersWithoutLimitAreEachTheSmallestOverAllLines)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* proband = ByXref("@I115@");
    // The numbering is called directly here and not through CollectAncestorBook, so the work
    // fields are cleared by hand first.
    ResetPersonWorkFields();
    const qint64 count = NumberAncestorsKekule(proband, -1);
    // Each number is the smallest that a numbered child offers: the father
    // twice the child's number, the mother twice plus one.
    QHash<TPerson*, qint64> best;
    QHash<TPerson*, int> generation;
    qint64 numbered = 0;
    for (TPerson* child : AllPersons()) {
        if (child->WorkNumber == 0)
            continue;
        // The returned count leaves out the proband, so he is not counted here either.
        numbered += child != proband;
        for (int bit : {0, 1}) {
            TPerson* parent = bit ? child->GetMother() : child->GetFather();
            // The proband keeps his own number even if a line leads back to him, so he takes no
            // offers.
            if (!parent || parent == proband)
                continue;
            // Beyond the 64-bit range a line offers -1; any number beats it.
            const qint64 offer = child->WorkNumber < 0 || child->WorkNumber >= (qint64(1) << 62)
                                     ? -1
                                     : 2 * child->WorkNumber + bit;
            const qint64 known = best.value(parent, 0);
            // The first offer is taken as it is. After that a positive offer replaces -1 or a
            // larger number: 9 beats 12, and 12 beats -1.
            if (known == 0 || (offer > 0 && (known < 0 || offer < known))) {
                best.insert(parent, offer);
                generation.insert(parent, child->Index + 1);
            } else if (offer < 0 && known < 0) {
                // Among lines that all end in -1 the number cannot decide, so the lowest
                // generation counts.
                generation.insert(parent, std::min(generation.value(parent), child->Index + 1));
            }
        }
    }
    EXPECT_EQ(count, numbered);
    EXPECT_EQ(best.size(), numbered);
    for (auto it = best.cbegin(); it != best.cend(); ++it) {
        EXPECT_EQ(it.key()->WorkNumber, it.value()) << it.key()->GetXrefId().toStdString();
        EXPECT_EQ(it.key()->Index, generation.value(it.key()));
    }
    // Guards against a sample too small to prove anything.
    EXPECT_GT(count, 200);
    // royal92 reaches beyond generation 62 from William: those lines end in -1.
    EXPECT_TRUE(std::any_of(best.cbegin(), best.cend(), [](qint64 n) { return n < 0; }));
}

TEST_F(BookWalkTest, AncestorBookChaptersAndColours)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* proband = ByXref("@I115@");
    TAncestorBookOptions o;
    o.ColorCoding = true;
    o.AllGens = false;
    // Five generations with the proband included, so the entries run from generation 0 to 4.
    o.MaxGens = 5;
    const TAncestorBook book = CollectAncestorBook(proband, o);
    ASSERT_FALSE(book.Entries.isEmpty());
    // Chapters: generations in order, each heading at its first person.
    int generation = -1;
    for (const TAncestorBookEntry& e : book.Entries) {
        EXPECT_GE(e.Generation, generation);
        // The mark for a new chapter must be set exactly where the generation rises, not on later
        // persons of the same generation.
        EXPECT_EQ(e.NewGeneration, e.Generation > generation);
        generation = std::max(generation, e.Generation);
        EXPECT_LE(e.Generation, 4);
        EXPECT_EQ(e.Number, e.Person->WorkNumber) << "no collapse within five generations";
    }
    EXPECT_EQ(generation, 4);
    // The colour of each entry: its grandparent line, read from the number.
    const QHash<TPerson*, qint64> table = KekuleTable(proband, 4);
    for (const TAncestorBookEntry& e : book.Entries) {
        const qint64 n = table.value(e.Person);
        qint32 expected = kProbandBookColor;
        if (n >= 2) {
            qint64 line = n;
            // Halving leads from an ancestor down towards the proband. It stops at a grandparent,
            // 4 to 7: 22 becomes 11 and then 5, the line of the father's mother.
            while (line >= 8)
                line /= 2;
            // The parents share the colour of their own fathers' line, so 2 goes with 4 and 3 with
            // 6. The grandmothers 5 and 7 have colours of their own.
            expected = line == 2 || line == 4 ? kFatherBookColor
                       : line == 5            ? kFathersMotherBookColor
                       : line == 3 || line == 6 ? kMotherBookColor
                                              : kMothersMotherBookColor;
        }
        EXPECT_EQ(e.Colour, expected) << n;
    }
    // Family tables: each ancestral couple once, at the first partner's place.
    TAncestorBookOptions withTables = o;
    withTables.FamilyTrees = true;
    QSet<TMyData*> tables;
    for (const TAncestorBookEntry& e : CollectAncestorBook(proband, withTables).Entries)
        if (e.FamilyTable) {
            EXPECT_FALSE(tables.contains(e.Family));
            EXPECT_TRUE(IsPartner(e.Family, e.Person));
            tables.insert(e.Family);
        }
    QSet<TMyData*> couples;
    // Numbers below 16 are generations 0 to 3, whose parents still lie within the five generations
    // of the book. One known parent is enough for a couple.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (table.value(it.key()) < 16 && (it.key()->GetFather() || it.key()->GetMother()))
            couples.insert(it.key()->GetParentFamily());
    EXPECT_EQ(tables, couples);
}

TEST_F(BookWalkTest, ConsecutiveNumbersFollowTheBreadthFirstWalk)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* proband = ByXref("@I115@");
    const int generations = 6;
    // The walk: parents in order, generation by generation.
    QHash<TPerson*, qint64> expected;
    std::deque<std::pair<TPerson*, int>> walk{{proband, 0}};
    // Each person may enter the walk five times at most, the proband's start included. This keeps
    // a looped file finite while lines that meet still use up their places.
    QHash<TPerson*, int> entered{{proband, 1}};
    qint64 position = 0;
    while (!walk.empty()) {
        auto [p, g] = walk.front();
        walk.pop_front();
        // Each place in the walk takes a number, also when the person already has one. A repeated
        // person therefore leaves a gap, and he keeps the number of his first place.
        ++position;
        if (!expected.contains(p))
            expected.insert(p, position);
        // Generation 0 is the proband, so with six generations the walk still reads the parents of
        // generation 4 and stops at 5.
        if (g >= generations - 1)
            continue;
        for (TPerson* parent : {p->GetFather(), p->GetMother()})
            if (parent && entered.value(parent) < 5) {
                ++entered[parent];
                walk.emplace_back(parent, g + 1);
            }
    }
    ResetPersonWorkFields();
    proband->WorkNumber = 0;
    // The result counts all places walked, repeats and the proband included, and not the number of
    // different persons.
    EXPECT_EQ(NumberAncestorsConsecutive(proband, false, generations), position);
    for (TPerson* p : AllPersons())
        EXPECT_EQ(p->WorkNumber, expected.value(p, 0)) << p->GetXrefId().toStdString();
}

// The descendant order and number texts computed here: breadth first, a
// person's first place wins, the text from the child positions of its line.
struct DescendantPlace {
    // Position in the breadth-first order, starting with 1 for the proband.
    qint64 number;
    // Child positions from the proband down, with 1 for the proband himself. The path 1, 2, 1 is
    // the first child of his second child, and its length less one is the generation.
    QList<int> path;
};

QHash<TPerson*, DescendantPlace> DescendantTable(TPerson* proband)
{
    QHash<TPerson*, DescendantPlace> table;
    std::deque<std::pair<TPerson*, QList<int>>> queue{{proband, {1}}};
    qint64 n = 0;
    while (!queue.empty()) {
        auto [p, path] = queue.front();
        queue.pop_front();
        // A person reached a second time is dropped with everything below, which lets his first
        // place win and ends the walk on loops.
        if (table.contains(p))
            continue;
        table.insert(p, {++n, path});
        // Positions run on over all families of a person: after two children of a first marriage
        // the first child of the second is number 3.
        int position = 0;
        for (int i = 0; i < p->FamilyCount(); ++i) {
            TMyData* family = p->GetFamily(i);
            for (int j = 0; family && j < FamilyChildCount(family); ++j) {
                // Counted before the child is looked up, so a child link without a person still
                // takes its position.
                ++position;
                if (TPerson* child = GetFamilyChild(family, j))
                    queue.emplace_back(child, path + QList<int>{position});
            }
        }
    }
    return table;
}

// Writes a path in one numbering system, independent of GetDescendantNumber. The path 1, 2, 1
// gives "121" in both Henry forms, "1.2.1" in the decimal system and "C1.2.1" after d'Aboville.
QString PathText(int system, const QList<int>& path)
{
    QStringList parts;
    for (int c : path) {
        if (system == dnHenry)
            parts << (c < 10 ? QString::number(c) : c == 10 ? QStringLiteral("X") : QString(QChar(char16_t(u'A' + c - 11))));
        else if (system == dnHenryModified)
            parts << (c < 10 ? QString::number(c) : u'(' + QString::number(c) + u')');
        else
            parts << QString::number(c);
    }
    if (system == dnHenry || system == dnHenryModified)
        return parts.join(QString());
    if (system == dnDecimal)
        return parts.join(u'.');
    // What remains is d'Aboville: the letter comes from the path length, so three parts give 'A' +
    // 2 = C.
    return QChar(char16_t(u'A' + path.size() - 1)) + parts.join(u'.');
}

TEST_F(BookWalkTest, DescendantBookInEveryNumberingSystem)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* proband = ByXref("@I1@");  // Victoria
    ASSERT_NE(proband, nullptr);
    const QHash<TPerson*, DescendantPlace> table = DescendantTable(proband);
    ASSERT_GT(table.size(), 100);
    for (int system : {dnConsecutive, dnHenry, dnHenryModified, dnDecimal, dnDAboville}) {
        SCOPED_TRACE(system);
        TDescendantBookOptions o;
        o.Numbering.System = system;
        const TDescendantBook book = CollectDescendantBook(proband, o);
        // Stops here on a wrong size, since the loop below goes over the book's entries and could
        // not notice a missing person.
        ASSERT_EQ(book.Entries.size(), table.size());
        EXPECT_EQ(book.NumberCount, table.size());
        qint64 previous = 0;
        int generation = -1;
        for (const TDescendantBookEntry& e : book.Entries) {
            const DescendantPlace place = table.value(e.Person);
            EXPECT_EQ(e.Number, place.number);
            // Without partners the numbers run without gaps, so the entries stand in the order of
            // their numbers.
            EXPECT_EQ(e.Number, previous + 1);
            previous = e.Number;
            // The consecutive system has no text of its own; there the number itself serves, and
            // the field stays empty.
            EXPECT_EQ(e.Text, system == dnConsecutive ? QString() : PathText(system, place.path));
            EXPECT_EQ(e.Generation, place.path.size() - 1);
            EXPECT_EQ(e.NewGeneration, e.Generation > generation);
            generation = std::max(generation, e.Generation);
        }
    }
}

// Partners share the number sequence with the descendants: each one takes the next number after
// the descendant, and the next descendant goes on behind them.
TEST_F(BookWalkTest, DescendantPartnersFollowTheirDescendant)
{
    ASSERT_TRUE(OpenRoyal());
    TPerson* proband = ByXref("@I1@");
    TDescendantBookOptions o;
    o.Numbering.Partners = true;
    o.Numbering.System = dnDAboville;
    o.Numbering.AllGens = false;
    o.Numbering.MaxGens = 3;
    const TDescendantBook book = CollectDescendantBook(proband, o);
    QSet<qint64> numbers;
    for (const TDescendantBookEntry& e : book.Entries) {
        EXPECT_LE(e.Generation, 2);
        // Just the numbers of descendants are collected here; those of partners are checked
        // against their descendant below.
        EXPECT_FALSE(numbers.contains(e.Number));
        numbers.insert(e.Number);
        qint64 n = e.Number;
        for (const TDescendantBookPartner& partner : e.Partners) {
            // A descendant with number 5 and two partners must have them at 6 and 7.
            EXPECT_EQ(partner.Number, ++n);
            EXPECT_TRUE(partner.Text.startsWith(e.Text + u'-')) << partner.Text.toStdString();
            EXPECT_TRUE(IsPartner(partner.Family, partner.Person));
        }
    }
    EXPECT_EQ(book.Entries.first().Text, QStringLiteral("A1"));
    ASSERT_GE(book.Entries.size(), 2);
    EXPECT_EQ(book.Entries[1].Text, QStringLiteral("B1.1"));
    // The proband has 1 and his partners the numbers after it. With one partner the first child is
    // therefore 3.
    EXPECT_EQ(book.Entries[1].Number, 2 + book.Entries[0].Partners.size());
}

TEST_F(BookWalkTest, FamilyBookHasEveryFamilyOnceInSurnameOrder)
{
    ASSERT_TRUE(OpenRoyal());
    TFamilyBookOptions o;
    const TFamilyBook book = CollectFamilyBook(o);
    ASSERT_FALSE(book.Heads.isEmpty());
    // Every family with a partner, once.
    QSet<TMyData*> expected;
    for (TPerson* p : AllPersons())
        for (int i = 0; i < p->FamilyCount(); ++i)
            if (TMyData* f = p->GetFamily(i))
                expected.insert(f);
    QSet<TMyData*> seen;
    for (const TFamilyBookFamily& f : book.Families) {
        // An entry without a family stands for a single person, who must then really have none.
        if (!f.Family) {
            EXPECT_EQ(f.Single->FamilyCount(), 0);
            continue;
        }
        EXPECT_FALSE(seen.contains(f.Family));
        seen.insert(f.Family);
    }
    EXPECT_EQ(seen, expected);
    // Heads in the order of their keys; each head once, entry numbers its place.
    QSet<TPerson*> heads;
    for (qsizetype i = 0; i < book.Heads.size(); ++i) {
        TPerson* h = book.Heads[i];
        EXPECT_FALSE(heads.contains(h));
        heads.insert(h);
        EXPECT_EQ(BookEntryNumber(h), i + 1);
        if (i > 0) {
            auto key = [](TPerson* p) {
                // Builds the order key again from surname and given names, with the displayed
                // surname where no sort surname is given. Equal keys are allowed, so the check
                // below is for not greater.
                QString k = GetSortSurname(p, QString());
                return JoinWithComma(k.isEmpty() ? p->GetDisplaySurname() : k, p->GetGivenNames());
            };
            EXPECT_LE(CompareLocaleNoCase(key(book.Heads[i - 1]), key(h)), 0);
        }
    }
    // Husbands head their families.
    for (const TFamilyBookFamily& f : book.Families)
        if (f.Family && GetHusband(f.Family)) {
            EXPECT_TRUE(heads.contains(GetHusband(f.Family)));
        }
    EXPECT_FALSE(book.StartYear.isEmpty());
    EXPECT_LE(book.StartYear.toInt(), book.EndYear.toInt());
}

TEST_F(BookWalkTest, FamilyBookEntriesOfTheLoopedFile)
{
    ASSERT_TRUE(OpenLoop());
    const TFamilyBook book = CollectFamilyBook(TFamilyBookOptions{});
    QStringList heads;
    for (TPerson* h : book.Heads)
        heads << h->GetXrefId();
    // The women are described with their husbands; the men in key order,
    // each with the families he heads.
    EXPECT_EQ(heads, (QStringList{u"@I6@"_qs, u"@I7@"_qs, u"@I2@"_qs, u"@I4@"_qs, u"@I9@"_qs, u"@I1@"_qs}));
    QStringList families;
    // A single person has no family record, so his own identifier stands in for it.
    for (const TFamilyBookFamily& f : book.Families)
        families << (f.Family ? f.Family->GetXrefId() : f.Single->GetXrefId());
    EXPECT_EQ(families, (QStringList{u"@F3@"_qs, u"@F4@"_qs, u"@F1@"_qs, u"@F2@"_qs, u"@F5@"_qs, u"@F7@"_qs, u"@F6@"_qs}));
    TFamilyBookOptions named;
    // The name filter must leave one head, whose families alone make up the book.
    named.Name = QStringLiteral("Kreis");
    const TFamilyBook kreis = CollectFamilyBook(named);
    ASSERT_EQ(kreis.Heads.size(), 1);
    EXPECT_EQ(kreis.Heads.first()->GetXrefId(), u"@I6@"_qs);
}

TEST_F(BookWalkTest, FamilyBookHeadsAndEntries)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/books/heads.ged")));
    struct Case {
        const char* name;
        int sorting;
        QStringList heads, families;
    };
    // Zeno Alt's son Karl heads a family; Paul and Rosa Alt are only
    // children; Otto has neither family nor parents; Frieda Witwe's husband
    // Max is in the book unless the name filter leaves him out.
    const Case cases[] = {
        {"", 0, {u"@I3@"_qs, u"@I1@"_qs, u"@I7@"_qs, u"@I9@"_qs}, {u"@F2@"_qs, u"@F1@"_qs, u"@I7@"_qs, u"@F3@"_qs}},
        {"", 1, {u"@I1@"_qs, u"@I3@"_qs, u"@I7@"_qs, u"@I9@"_qs}, {u"@F1@"_qs, u"@F2@"_qs, u"@I7@"_qs, u"@F3@"_qs}},
        {"Alt", 0, {u"@I3@"_qs, u"@I1@"_qs}, {u"@F2@"_qs, u"@F1@"_qs}},
        {"Witwe", 0, {u"@I8@"_qs}, {}},
        {"Nobody", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.sorting));
        TFamilyBookOptions o;
        o.Name = QString::fromLatin1(c.name);
        o.Sorting = c.sorting;
        const TFamilyBook book = CollectFamilyBook(o);
        QStringList heads, families;
        for (TPerson* h : book.Heads)
            heads << h->GetXrefId();
        for (const TFamilyBookFamily& f : book.Families)
            families << (f.Family ? f.Family->GetXrefId() : f.Single->GetXrefId());
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(families, c.families);
    }
    TFamilyBookOptions village;
    village.Place = QStringLiteral("Nirgendwo");
    // With a place alone the title is that of a village book. Once a name is set as well, the
    // title names the family first and the place after it.
    EXPECT_EQ(FamilyBookTitle(village), TranslateKey(QStringLiteral("VillageFamilyBook")) + QStringLiteral(" Nirgendwo"));
    village.Name = QStringLiteral("Alt");
    EXPECT_EQ(FamilyBookTitle(village), TranslateKey(QStringLiteral("FamilyBook")) + QStringLiteral(" Alt ") +
                                            TranslateKey(QStringLiteral("In")) + QStringLiteral(" Nirgendwo"));
    // Index keys: Meyer's lines before Meyerhof's; one group for both spellings.
    QStringList lines{u"Meyerhof:Anna"_qs, u"Meyer:Karl"_qs, u"meyer:Berta"_qs};
    SortIndexLines(lines);
    // Case does not separate Meyer from meyer, so the given name decides and Berta comes before
    // Karl.
    EXPECT_EQ(lines, (QStringList{u"meyer:Berta"_qs, u"Meyer:Karl"_qs, u"Meyerhof:Anna"_qs}));
    EXPECT_TRUE(IsSameSurnameGroup(u"Meyer"_qs, u"meyer"_qs));
    EXPECT_FALSE(IsSameSurnameGroup(u"Meyer"_qs, u"Meyerhof"_qs));
}

TEST_F(BookWalkTest, WalksOfTheLoopedFileEnd)
{
    ASSERT_TRUE(OpenLoop());
    TPerson* paul = ByXref("@I1@");
    // Kekule: the father's mother is also the mother's mother (5, not 7);
    // Georg's father Anton is Georg's son.
    for (bool implex : {false, true}) {
        TAncestorBookOptions o;
        o.Implex = implex;
        o.FamilyTrees = true;
        const TAncestorBook book = CollectAncestorBook(paul, o);
        QMap<QString, qint64> numbers;
        // Only numbered persons are collected, so the comparison also fails when somebody outside
        // the ancestry gets a number.
        for (TPerson* p : AllPersons())
            if (p->WorkNumber != 0)
                numbers.insert(p->GetXrefId(), p->WorkNumber);
        EXPECT_EQ(numbers, (QMap<QString, qint64>{{u"@I1@"_qs, 1}, {u"@I2@"_qs, 2}, {u"@I3@"_qs, 3},
                                                   {u"@I4@"_qs, 4}, {u"@I5@"_qs, 5}, {u"@I6@"_qs, 6},
                                                   {u"@I7@"_qs, 8}}));
        int written = 0;
        for (const TAncestorBookEntry& e : book.Entries)
            written += !e.Skipped;
        // With implex a person may be entered up to five times, without it once; this is what
        // stops the walk on the loop.
        for (TPerson* p : AllPersons())
            EXPECT_LE(p->Visited, implex ? 5 : 1) << p->GetXrefId().toStdString();
        EXPECT_GE(written, 7);
        // An upper bound, not an exact size: it fails when the loop is unrolled further than the
        // limit on entries permits.
        EXPECT_LE(book.Entries.size(), implex ? 40 : 8);
    }
    TAncestorBookOptions consecutive;
    consecutive.Kekule = false;
    const TAncestorBook book = CollectAncestorBook(paul, consecutive);
    EXPECT_EQ(ByXref("@I5@")->WorkNumber, 5);
    // Here the numbers are places in the walk. @I5@ comes up at 5 and again at 7 through the
    // mother, which uses up 7, so @I7@ in the next generation gets 8.
    EXPECT_EQ(ByXref("@I7@")->WorkNumber, 8);
    EXPECT_FALSE(book.Entries.isEmpty());
    // Paul is his own grandson: numbered and written once.
    TDescendantBookOptions d;
    d.Numbering.Partners = true;
    d.Numbering.System = dnHenry;
    const TDescendantBook descendants = CollectDescendantBook(paul, d);
    QStringList order;
    for (const TDescendantBookEntry& e : descendants.Entries)
        order << e.Person->GetXrefId() + u' ' + QString::number(e.Number) + u' ' + e.Text;
    // Number 2 is missing from the entries because it belongs to the partner @I8@, whose text
    // "1-1" is checked below. Paul comes up again below @I9@ but adds no third entry.
    EXPECT_EQ(order, (QStringList{u"@I1@ 1 1"_qs, u"@I9@ 3 11"_qs}));
    EXPECT_EQ(ByXref("@I8@")->WorkText, u"1-1"_qs);
}

}  // namespace
}  // namespace wzk::test
