// Sort keys of dates and the normaliser of typed dates.

#include "DateTestSupport.h"

#include "dates/DateInput.h"
#include "dates/DateKeyMemo.h"
#include "dates/DateSortKey.h"
#include "dates/DateValues.h"
#include "base/StringList.h"

#include <gtest/gtest.h>

using namespace wzk;

// Builds sort keys from GEDCOM and held dates, uses them to order a list, and turns typed dates
// into held forms. A key is a fixed-width text whose plain string order serves as date order.
// Numeric held dates have a direct way to their key, which is measured against the longer way
// through GEDCOM. The memo at the end stores keys per text and must agree with GetDateSortKey.
// Reading and writing held forms depends on the DateScope in force.
TEST(DateSortKey, KeysOfGedcomAndHeldDates)
{
    test::DateScope scope("dd.MM.yyyy", u'.');
    // A key holds calendar sign, era, four-digit year, month, two-digit day and a keyword rank:
    // /218503123 is /, 2, 1850, 3, 12, 3. Era 1 is B.C. and sorts before 2. The month is one
    // character, so 13 becomes D and the 99 of a Roman month becomes U+009A, each 55 above its
    // number. The rank orders equal dates: BEF 1, TO 2, no keyword 3, ABT 4, up to AFT with B.
    const struct {
        const char* date;
        const char* key;
    } cases[] = {
        {"12 MAR 1850", "/218503123"},
        {"MAR 1850", "/218503003"},
        {"1850", "/218500003"},
        {"ABT 1850", "/218500004"},
        {"AFT 12 MAR 1850", "/21850312B"},
        {"BEF 1850", "/218500001"},
        {"TO 1850", "/218500002"},
        {"EST 1850", "/218500005"},
        {"INT 1850 (about)", "/218500007"},
        {"BET 1850 AND 1860", "/21850000A"},
        {"FROM 1 JAN 1850 TO 1860", "/218501019"},
        {"@#DJULIAN@ 5 JAN 1700", "A217001053"},
        {"@#DFRENCH R@ 1 VEND 12", "F200121013"},
        {"@#DHEBREW@ 1 ELL 5600", "H25600D013"},
        {"@#DROMAN@ 1 X 753", "R20753\u009A013"},
        {"44 B.C.", "/100440003"},
        {"BEF 44 B.C.", "/100440001"},
        {"1 JAN 44 B.C.", "/100441013"},
        {"(about 1850)", "/218500003"},
        {"(12.03.1850)", "/218503123"},
        {"(on 12.03.1850)", "/218503003"},
        {"(unknown)", "/200000003"},
        {"", "/200000003"},
        {"STILLBORN", "/200000003"},
        {"12 MAR", "/200000003"},
        {"12345", "/212340003"},
        {"(12345)", "/223450003"},
        {"12.03.1850", "/218503123"},
        {"abt. 03.1850", "/218503004"},
        {"@#DHEBREW@ 01.13.5600", "H25600D013"},
        // GEDCOM's escape after the keyword, and dual years.
        {"ABT @#DJULIAN@ 1700", "A217000004"},
        {"1 JAN 1699/00", "/216991013"},
        {"1699/00", "/216990003"},
        // Blanks around the text are left out on every way to the key.
        {"  12 MAR 1850 ", "/218503123"},
        {" 12.03.1850", "/218503123"},
        {" abt. 03.1850  ", "/218503004"},
        {"   ", "/200000003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDateSortKey(QString::fromUtf8(c.date)), QString::fromUtf8(c.key)) << c.date;
    // With an empty second argument a text without a date gives an empty key, where GetDateSortKey
    // gives /200000003.
    EXPECT_EQ(BuildDateSortKey("(unknown)", QString()), "");
}

// The key of a held numeric date is read without the trip through GEDCOM;
// it must be the key that trip gives, in every date format and beside every
// other form a held date can take.
TEST(DateSortKey, NumericHeldDatesKeyAsTheirGedcomForm)
{
    // This is the reference way: trim, convert held text to GEDCOM unless it is valid GEDCOM
    // already, then build the key from that.
    auto keyThroughGedcom = [](const QString& date) {
        const QString t = date.trimmed();
        return BuildDateSortKey(IsValidGedcomDate(t) ? t : DateKeywordsToGedcom(t), "default");
    };
    const struct {
        const char* pattern;
        char16_t separator;
        int langId;
    } formats[] = {{"dd.MM.yyyy", u'.', 1031}, {"dd.MM.yyyy", u'.', 1033}, {"MM/dd/yyyy", u'/', 1033},
                   {"yyyy-MM-dd", u'-', 1033}, {"d.M.yyyy.", u'.', 1031},  {"yyyy.MM.dd", u'.', 1031}};
    // Many of these are near misses for the numeric reader: empty parts, a part too many, a
    // foreign separator, a three-digit day, text behind the date, or a number too large for an
    // int. Whether it reads or refuses them, the key must come out the same.
    const char* const others[] = {
        "", "1850", "0940", "12345", "1699/00", "1 JAN 1699/00", "12 MAR 1850", "MAR 1850", "(12.03.1850)",
        "(text)", "STILLBORN", "verstorben", "12.03.1850 B.C.", "abt. 12.03.1850", "um 12.03.1850",
        "vor 03.1850", "nach 1850", "ca. 1850", "geschätzt 1850", "BEF 12.03.1850", "AFT 1850", "EST 1850",
        "CAL 1850", "INT 12.03.1850 (so gesagt)", "BET 1850 AND 1860", "zwischen 1850 und 1860",
        "from 12.03.1850 to 1860", "von 1850 bis 1860", "1850 bis 1860", "1850-1860", "12.03.1850 - 14.03.1850",
        "12.03.1850\u20131860", "@#DJULIAN@ 12.03.1700", "@#DHEBREW@ 01.13.5600", "@#DFRENCH R@ 1 VEND 12",
        "ABT @#DJULIAN@ 1700", "1.1850", "..1850", "12..1850", "12.03", ".", "1.2.3.4", "12.03.1850.",
        "001.03.1850", " 12.03.1850 ", "12.03.1850x", "1850.03.12", "03/12/1850", "1850-03-12", "12-03-1850",
        "1850/03/12", "03/1850", "1850/03", "1850-03", "3-1850", "0.0.0", "00.00.1850", "99999999999.1.1"};
    for (const auto& f : formats) {
        test::DateScope scope(f.pattern, QChar(f.separator), f.langId);
        QStringList dates;
        for (const char* o : others)
            dates << QString::fromUtf8(o);
        // The values sit on and just past the limits: day 0 and 32, month 0 and 13, and years on
        // both sides of 100 and of 10000.
        const int days[] = {0, 1, 5, 29, 31, 32};
        const int months[] = {0, 1, 2, 9, 10, 12, 13};
        const int years[] = {0, 5, 44, 99, 100, 1850, 9999, 10000};
        const QString sep(f.separator);
        for (int d : days)
            for (int m : months)
                for (int y : years) {
                    const QString dd = QString::number(d).rightJustified(2, u'0');
                    const QString mm = QString::number(m).rightJustified(2, u'0');
                    const QString yyyy = QString::number(y).rightJustified(4, u'0');
                    // Each triple is written in seven ways, with swapped orders, missing parts and
                    // unpadded numbers among them. 6 days, 7 months and 8 years make 336 triples
                    // and so 2352 texts per format.
                    dates << dd + sep + mm + sep + yyyy << mm + sep + dd + sep + yyyy << yyyy + sep + mm + sep + dd
                          << mm + sep + yyyy << yyyy + sep + mm << QString::number(d) + sep + QString::number(m) + sep
                          << QString::number(m) + sep + QString::number(y);
                }
        // Counts the texts the direct reader accepts. If it refused them all, both keys would come
        // the same way and the comparison would prove nothing; the check after the loop rules that
        // out.
        int fast = 0;
        for (const QString& date : dates) {
            int d = 0, m = 0, y = 0;
            fast += ReadHeldNumericDate(date, d, m, y) ? 1 : 0;
            EXPECT_EQ(BuildDateSortKey(date, "default"), keyThroughGedcom(date)) << f.pattern << " " << date.toStdString();
        }
        EXPECT_GT(fast, 100) << f.pattern;
    }
    test::DateScope german("dd.MM.yyyy", u'.', 1031);
    int d = 0, m = 0, y = 0;
    // ASSERT ends the test here on failure, since the parts compared next mean nothing after a
    // failed read.
    ASSERT_TRUE(ReadHeldNumericDate("05.03.1850", d, m, y));
    EXPECT_EQ(QList<int>({d, m, y}), QList<int>({5, 3, 1850}));
    // A four-digit year is taken literally: 0044 stays the year 44 of era 2 and is not moved into
    // a recent century.
    EXPECT_EQ(GetDateSortKey("05.03.0044"), "/200443053");
}

TEST(DateSortKey, InsertByDateKeepsTheNewestFirst)
{
    test::DateScope scope("dd.MM.yyyy", u'.');
    TStringList list(false);
    // The lists get the addresses of these ints as objects. That tells entries apart even when
    // their keys are equal.
    int items[6] = {};
    // The 3 is the most entries the list may hold, and the final false puts the newest date on
    // top.
    InsertByDateKey(list, 3, "1850", &items[0], false);
    InsertByDateKey(list, 3, "1870", &items[1], false);
    // A text without a date has no place among the three keys checked below.
    InsertByDateKey(list, 3, "(nothing)", &items[2], false);
    InsertByDateKey(list, 3, "1860", &items[3], false);
    EXPECT_EQ(list.Text().split(list.LineBreak(), Qt::SkipEmptyParts),
              (QStringList{"/218700003", "/218600003", "/218500003"}));
    // The list goes from 1870, 1860, 1850 to 1880, 1870, 1860. Being full, it takes 1800 neither
    // at the end nor in exchange for another entry.
    InsertByDateKey(list, 3, "1880", &items[4], false);  // on top, the oldest drops out
    InsertByDateKey(list, 3, "1800", &items[5], false);  // older than all: not added
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Objects(0), &items[4]);
    EXPECT_EQ(list.Objects(1), &items[1]);
    EXPECT_EQ(list.Objects(2), &items[3]);

    // With true the oldest date comes first, and with -1 as limit all three entries stay.
    TStringList ascending(false);
    InsertByDateKey(ascending, -1, "1860", &items[0], true);
    InsertByDateKey(ascending, -1, "1850", &items[1], true);
    // An equal key goes behind the one already there, so entries of the same date keep the order
    // in which they were added.
    InsertByDateKey(ascending, -1, "1850", &items[2], true);
    EXPECT_EQ(ascending.Objects(0), &items[1]);
    EXPECT_EQ(ascending.Objects(1), &items[2]);
    EXPECT_EQ(ascending.Objects(2), &items[0]);
}

TEST(DateInput, TypedDatesBecomeHeldForms)
{
    // Eight digits are read in the order of the pattern or as year, month, day: 18500312 cannot
    // begin with day 18 and month 50, so it gives 12.03.1850. Zeros drop a part, so 18500300
    // becomes 03.1850. Text that is not understood comes back as typed, outer blanks included,
    // while a recognised date loses them.
    const struct {
        const char* pattern;
        char16_t separator;
        int langId;
        const char* typed;
        const char* held;
    } cases[] = {
        {"dd.MM.yyyy", u'.', 1031, "12031850", "12.03.1850"},
        {"dd.MM.yyyy", u'.', 1031, "18500312", "12.03.1850"},
        {"dd.MM.yyyy", u'.', 1031, "18500000", "1850"},
        {"dd.MM.yyyy", u'.', 1031, "18500300", "03.1850"},
        {"yyyy-MM-dd", u'-', 1031, "18500300", "1850-03"},
        {"dd.MM.yyyy", u'.', 1031, "12990312", "12990312"},
        {"dd.MM.yyyy", u'.', 1031, "18501312", "18501312"},
        {"dd.MM.yyyy", u'.', 1031, " 12031850 ", "12.03.1850"},
        {"dd.MM.yyyy", u'.', 1031, "12 MAR 1850", "12.03.1850"},
        {"dd.MM.yyyy", u'.', 1031, "ABT 1850", "ca. 1850"},
        {"dd.MM.yyyy", u'.', 1031, "", ""},
        {"dd.MM.yyyy", u'.', 1031, "12. März 1850", "12.03.1850"},
        {"dd.MM.yyyy", u'.', 1031, "12.03.1850", "12.03.1850"},
        {"dd.MM.yyyy", u'.', 1031, "12 März", "12 März"},
        {"dd.MM.yyyy", u'.', 1031, "12. März 2026", "12.03.2026"},
        {"dd.MM.yyyy", u'.', 1031, "Sommer 1850", "Sommer 1850"},
        {"dd.MM.yyyy", u'.', 1031, " Sommer 1850 ", " Sommer 1850 "},
        {"dd.MM.yyyy", u'.', 1031, "zw. 1.2.1850 und 1860", "zw. 01.02.1850 und 1860"},
        {"M/d/yyyy", u'/', 1033, "03121850", "03121850"},
        // The separators land in the wrong places; a five-digit year is no date.
        {"M/d/yyyy", u'/', 1033, "18500312", "3/12/1850"},
        // The held form follows the program's pattern, not the language's.
        {"MM/dd/yyyy", u'/', 1031, "12. März 1850", "03/12/1850"},
    };
    for (const auto& c : cases) {
        test::DateScope scope(QString::fromLatin1(c.pattern), QChar(c.separator), c.langId);
        EXPECT_EQ(NormalizeDateInput(QString::fromUtf8(c.typed)), QString::fromUtf8(c.held))
            << c.pattern << " " << c.langId << ": " << c.typed;
    }
    test::DateScope scope("dd.MM.yyyy", u'.', 1031);
    // Two inputs are the same when their held forms are, so digits match the dotted date. A
    // keyword is part of the date and makes 1850 and ABT 1850 differ.
    EXPECT_TRUE(IsSameDateInput("12031850", "12.03.1850"));
    EXPECT_FALSE(IsSameDateInput("1850", "ABT 1850"));
}

// The memo knows a text by its buffer: equal texts in two buffers, a text
// changed after it was asked for, and static texts must all get the key of
// what they hold now.
TEST(DateKeyMemo, EveryTextGetsTheKeyOfItsContent)
{
    // One memo serves the lookups below, so an entry left over from an earlier text would show up
    // in a later answer.
    TDateKeyMemo memo;
    QString first = QStringLiteral("12 MAR 1850");
    // QStringLiteral data is static; detach gives the string a heap buffer of its own, which the
    // next line then shares by Qt's implicit sharing.
    first.detach();
    const QString shared = first;
    const QString copy = QString::fromUtf8("12 MAR 1850");
    EXPECT_EQ(memo.KeyOf(first), GetDateSortKey(first));
    EXPECT_EQ(memo.KeyOf(shared), GetDateSortKey(first));
    EXPECT_EQ(memo.KeyOf(copy), GetDateSortKey(first));
    // Writing to a shared buffer makes Qt copy it first. So first moves to a new buffer with 22
    // MAR 1850, while shared keeps the old one and its key.
    first[0] = u'2';  // the memo's copy keeps the old buffer
    EXPECT_EQ(memo.KeyOf(first), GetDateSortKey(QStringLiteral("22 MAR 1850")));
    EXPECT_EQ(memo.KeyOf(shared), GetDateSortKey(shared));
    EXPECT_EQ(memo.KeyOf(QStringLiteral("1851")), GetDateSortKey(QStringLiteral("1851")));
    EXPECT_EQ(memo.KeyOf(QString()), GetDateSortKey(QString()));
    // A memo can be given its own key function. This one returns an empty key for the phrase,
    // which the memo must hand out as a proper result.
    TDateKeyMemo plain([](const QString& date) { return BuildDateSortKey(date, QString()); });
    EXPECT_EQ(plain.KeyOf(QStringLiteral("(text)")), QString());
}
