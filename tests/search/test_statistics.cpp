// The statistics of royal92.ged against counts made here from the file's
// lines; the age classes, call-name marks and causes of death of a small
// family; the display order, the pie's rest slice and the CSV file read back.

#include "../lists/ListFixture.h"

#include "base/Clock.h"
#include "base/Encoding.h"
#include "ScriptedUi.h"
#include "search/Statistics.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

// Everything here works on data opened through the inherited fixture. Statistics are chosen by
// number, and the expected figures come either from CountRoyalLines, which reads the GEDCOM text
// without the program's own reader, or from small data worked out by hand.
class StatisticsTest : public ListTest {
protected:
    // Turns the entry list into a lookup by text, where an absent text reads as 0. With fold set,
    // spellings that differ only in case land on one key and their counts add up, which is why the
    // loop adds instead of assigning. Without it a test sees the table's own spelling.
    static QHash<QString, int> AsHash(const TStatisticResult& r, bool fold = false)
    {
        QHash<QString, int> h;
        for (const TStatEntry& e : r.table.Entries())
            h[fold ? e.text.toCaseFolded() : e.text] += e.count;
        return h;
    }
};

// Counts made from the GEDCOM lines alone: sexes, the first name line's
// surname and given-name words, children per person.
struct TRoyalCounts {
    QHash<QChar, int> sexes;
    QHash<QString, int> surnames;
    QHash<QString, int> givenWords;
    // Keyed by the number of children, with the number of persons who have that many as the value.
    QHash<int, int> children;
    QSet<QString> quotedNames;  // persons whose name holds a nickname in quotes
    // withGiven counts persons, not words: a name with two given names adds one here and two to
    // givenWords.
    int persons = 0, withSurname = 0, withGiven = 0;
};

// Makes one pass over the lines, remembering which record it is in, then joins persons to families
// at the end. The join has to wait because a person's FAMS lines may come before the family record
// that lists the children.
TRoyalCounts CountRoyalLines(const QString& path)
{
    TRoyalCounts c;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    QHash<QString, QStringList> famsOf;   // person -> families
    QHash<QString, int> childrenOf;       // family -> children
    QString record, family;
    bool inIndi = false, nameSeen = false;
    for (const QString& line : lines) {
        // A level 0 line starts a new record, so all state of the previous one is reset here. For
        // "0 @F1@ FAM" the second word becomes the family key; for any other kind of record family
        // stays empty and CHIL lines are ignored.
        if (line.startsWith(u"0 ")) {
            inIndi = line.endsWith(u" INDI");
            nameSeen = false;
            record = line.section(u' ', 1, 1);
            family = line.endsWith(u" FAM") ? record : QString();
            if (inIndi)
                ++c.persons;
            continue;
        }
        // Has to stand before the inIndi test, since CHIL lines belong to family records and would
        // be skipped after it.
        if (!family.isEmpty() && line.startsWith(u"1 CHIL "))
            ++childrenOf[family];
        if (!inIndi)
            continue;
        // "1 SEX " takes six characters, so index 6 is the sex letter itself.
        if (line.startsWith(u"1 SEX "))
            ++c.sexes[line.at(6)];
        if (line.startsWith(u"1 FAMS "))
            famsOf[record] << line.mid(7).trimmed();
        // Only the first NAME of a person counts; later ones are alternative names and would raise
        // the totals above one per person.
        if (line.startsWith(u"1 NAME ") && !nameSeen) {
            nameSeen = true;
            const QString name = line.mid(7);
            // The surname stands between the slashes: "Karl /Berg/" gives "Berg", and a name
            // without slashes gives an empty text that is not counted.
            const QString surname = name.section(u'/', 1, 1).trimmed();
            if (!surname.isEmpty()) {
                ++c.surnames[surname.toCaseFolded()];
                ++c.withSurname;
            }
            // The reader keeps "_" between words as a blank (a call-name mark
            // around one word goes too).
            // Names with a nickname in quotes are left to the reader's own tests.
            if (name.contains(u'"')) {
                // The surname has already been counted at this point, so a person with a quoted
                // nickname is left out of the given-name figures only.
                c.quotedNames.insert(record);
                continue;
            }
            const QStringList words = name.section(u'/', 0, 0).replace(u'_', u' ').split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
            // Call-name marks "_" are dropped from the words.
            for (const QString& w : words)
                if (const QString word = QString(w).remove(u'_'); !word.isEmpty())
                    ++c.givenWords[word.toCaseFolded()];
            c.withGiven += !words.isEmpty();
        }
    }
    // Persons without FAMS have no children.
    int withFams = 0;
    // Adds up the children over all families of a person: two families with 3 and 1 children put
    // that person under 4. A family without CHIL lines contributes 0.
    for (auto it = famsOf.cbegin(); it != famsOf.cend(); ++it) {
        int n = 0;
        for (const QString& fam : it.value())
            n += childrenOf.value(fam);
        ++c.children[n];
        ++withFams;
    }
    c.children[0] += c.persons - withFams;
    return c;
}

TEST_F(StatisticsTest, Royal92AgainstItsOwnLines)
{
    const QString path = FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged");
    ASSERT_TRUE(Open(path));
    const TRoyalCounts expected = CountRoyalLines(path);

    const TStatisticResult sexes = ComputeStatistic(1);
    EXPECT_EQ(sexes.allPersons, expected.persons);
    EXPECT_EQ(AsHash(sexes).value(QStringLiteral("male")), expected.sexes.value(u'M'));
    EXPECT_EQ(AsHash(sexes).value(QStringLiteral("female")), expected.sexes.value(u'F'));
    // Unknown sex, "U", has no lookup of its own above but is part of the counted total.
    EXPECT_EQ(sexes.counted, expected.sexes.value(u'M') + expected.sexes.value(u'F') + expected.sexes.value(u'U'));

    const TStatisticResult surnames = ComputeStatistic(2);
    EXPECT_EQ(surnames.counted, expected.withSurname);
    EXPECT_EQ(AsHash(surnames, true), expected.surnames);

    const TStatisticResult given = ComputeStatistic(3);
    // Starts with the words of everybody. The loop below takes out those of persons with a quoted
    // nickname, because the expected figures leave them out too.
    QHash<QString, int> givenFound = AsHash(given, true);
    int quotedCounted = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (expected.quotedNames.contains(p->GetXrefId())) {
            // A table for this one person shows exactly which words the person added to the whole,
            // so the same amounts can be subtracted again.
            TFrequencyTable own;
            quotedCounted += CountStatistic(3, &own, p, QString());
            // A word that drops to 0 is removed rather than kept, otherwise the size comparison
            // further down would count words that only the left-out persons have.
            for (const TStatEntry& e : own.Entries())
                if ((givenFound[e.text.toCaseFolded()] -= e.count) == 0)
                    givenFound.remove(e.text.toCaseFolded());
        }
    EXPECT_EQ(given.counted - quotedCounted, expected.withGiven);
    for (auto it = expected.givenWords.cbegin(); it != expected.givenWords.cend(); ++it)
        EXPECT_EQ(givenFound.value(it.key()), it.value()) << it.key().toStdString();
    // The loop proves that each expected word is there with its count; the equal size proves that
    // there are no others.
    EXPECT_EQ(givenFound.size(), expected.givenWords.size());

    const TStatisticResult children = ComputeStatistic(8);
    EXPECT_EQ(children.counted, expected.persons);
    for (auto it = expected.children.cbegin(); it != expected.children.cend(); ++it)
        EXPECT_EQ(AsHash(children).value(QString::number(it.key())), it.value()) << it.key();

    // Living and dead together are everybody; the display order holds.
    const TStatisticResult living = ComputeStatistic(7);
    EXPECT_EQ(living.counted, expected.persons);
    // Equal counts may stand next to each other, so the check is for "not rising" and not for
    // "falling".
    const QList<TStatEntry>& e = surnames.table.Entries();
    for (qsizetype i = 1; i < e.size(); ++i)
        EXPECT_GE(e[i - 1].count, e[i].count);

    // A clicked word finds exactly the persons counted under it.
    const TStatEntry top = e.first();
    EXPECT_EQ(PersonsMatchingStatistic(2, top.text).size(), top.count);
}

TEST_F(StatisticsTest, AgesNamesAndCausesOfASmallFamily)
{
    // Holds the clock still, so that nothing measured against the current date can change with the
    // day of the run.
    SetFixedNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ged"));
    // The wife, born 1900, lists her marriages of 1930, 1919 and 1924 in that order, so the
    // youngest age is not the first one met. The husband has a cause but no date of death, she has
    // a date but no cause. One child has an empty SEX line, the other none.
    WriteBytes(path, "0 HEAD\n1 CHAR UTF-8\n"
                     "0 @I1@ INDI\n1 NAME Duzidi _Roviz_ /Ridav/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n1 DEAT\n2 DATE 1 JAN 1950\n"
                     "1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n"
                     "0 @I2@ INDI\n1 NAME Karl  Otto /RIDAV/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1890\n1 DEAT\n2 CAUS Fever\n"
                     "1 FAMS @F1@\n"
                     "0 @I3@ INDI\n1 NAME Kid /Ridav/\n1 SEX\n1 BIRT\n2 DATE 1 JUN 1921\n1 FAMC @F1@\n"
                     "0 @I4@ INDI\n1 NAME Kid2 /Ridav/\n1 BIRT\n2 DATE 1 JUN 1916\n1 FAMC @F1@\n"
                     "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 1 JUN 1930\n1 CHIL @I3@\n1 CHIL @I4@\n"
                     "0 @F2@ FAM\n1 WIFE @I1@\n1 MARR\n2 DATE 1 JUN 1919\n"
                     "0 @F3@ FAM\n1 WIFE @I1@\n1 MARR\n2 DATE 1 JUN 1924\n0 TRLR\n");
    ASSERT_TRUE(Open(path));

    // Looked up without folding, so the single entry shows that the statistic itself joined
    // "Ridav" and "RIDAV".
    const QHash<QString, int> surnames = AsHash(ComputeStatistic(2));
    EXPECT_EQ(surnames.size(), 1);
    EXPECT_EQ(surnames.value(QStringLiteral("Ridav")), 4) << "one entry, the spelling met first";

    const QHash<QString, int> given = AsHash(ComputeStatistic(3));
    EXPECT_EQ(given.value(QStringLiteral("Duzidi")), 1);
    EXPECT_EQ(given.value(QStringLiteral("Roviz")), 1);
    EXPECT_EQ(given.value(QStringLiteral("Otto")), 1);
    EXPECT_FALSE(given.contains(QString())) << "a double blank makes no empty word";

    // Married at 19, 24 and 30: the youngest class.
    EXPECT_EQ(AsHash(ComputeStatistic(11)).keys(), QStringList{QStringLiteral("15 - 19 Years")});
    // The husband was born in January 1890 and married in June 1930, at 40. Comparing all keys
    // also proves that no other class was filled.
    EXPECT_EQ(AsHash(ComputeStatistic(12)).keys(), QStringList{QStringLiteral("40 - 44 Years")});
    // Children born at 31 and 26 (in this order): the class from 25.
    EXPECT_EQ(AsHash(ComputeStatistic(14)).keys(), QStringList{QStringLiteral("25 - 29 Years")});
    // From 1 January 1900 to 1 January 1950 is exactly 50 years, the lower edge of a class that
    // spans ten years here instead of five.
    EXPECT_EQ(AsHash(ComputeStatistic(10)).value(QStringLiteral("50 - 59 Years")), 1) << AsHash(ComputeStatistic(10)).keys().join(u',').toStdString();

    // Clears what the earlier calls recorded, so the progress figures below belong to this one
    // computation.
    TestUi().Reset();
    const TStatisticResult sexes = ComputeStatistic(1);
    EXPECT_EQ(sexes.counted, 2) << "persons without sex are not counted";
    EXPECT_EQ(TestUi().progressTotal, 4) << "a progress window over every person";
    EXPECT_EQ(TestUi().progressEnds, 1);

    // Without the flag only the stated cause counts. With it, the dead person who has no cause
    // appears as "without", while the two children, who have no death event, stay out.
    EXPECT_EQ(ComputeStatistic(15, false).counted, 1);
    const QHash<QString, int> causes = AsHash(ComputeStatistic(15, true));
    EXPECT_EQ(causes.value(QStringLiteral("Fever")), 1);
    EXPECT_EQ(causes.value(QStringLiteral("without")), 1);
    EXPECT_EQ(PersonsMatchingStatistic(15, QStringLiteral("without")).size(), 1);
    EXPECT_TRUE(PersonsMatchingStatistic(15, QStringLiteral("FEVER")).isEmpty()) << "letter case counts";
}

TEST_F(StatisticsTest, OrderPieAndCsv)
{
    // Twelve letters from "l" down to "a", where l, k and j get 5 and the others 1. Sorting puts
    // the higher counts first and orders equal counts by text, so j leads and "a" comes fourth.
    QList<TStatEntry> e;
    for (int i = 0; i < 12; ++i)
        e.append({QString(QChar(u'l' - i)), i < 3 ? 5 : 1});
    e.append({QStringLiteral("a \"quoted\" value"), 1});
    SortStatisticEntries(e);
    EXPECT_EQ(e[0].text, u"j");
    EXPECT_EQ(e[3].text, u"a");
    EXPECT_EQ(e[4].text, u"a \"quoted\" value");

    // Eight entries keep their own slice: 15 from j, k and l plus 5 single ones make 20. The rest
    // is taken from the total passed in, 30 - 20 = 10, and not from the entries left over, which
    // add up to only 5.
    const QList<TStatEntry> slices = StatisticPieSlices(e, 30);
    ASSERT_EQ(slices.size(), 9);
    EXPECT_EQ(slices.last().text, u"Rest");
    EXPECT_EQ(slices.last().count, 30 - (15 + 5));
    EXPECT_EQ(StatisticPieSlices(e.mid(0, 8), 20).size(), 8);
    // A single entry beyond the eighth keeps its own name instead of becoming "Rest".
    EXPECT_EQ(StatisticPieSlices(e.mid(0, 9), 21).last().text, e[8].text);
    EXPECT_EQ(StatisticPieSlices(e, 10).size(), 8) << "no slice for a rest of 0 or less";

    QTemporaryDir dir;
    const QString ansi = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(WriteStatisticCsv(ansi, QStringLiteral("Name"), QStringLiteral("Count"), {e[0], e[4]}));
    EXPECT_EQ(ReadBytes(ansi), QByteArray("\"Name\";\"Count\"\n\"j\";\"5\"\n\"a \"\"quoted\"\" value\";\"1\"\n"));
    const QString wide = dir.filePath(QStringLiteral("w.csv"));
    // "Ł" and "ź" lie outside Latin-1. Such a text switches the whole file to UTF-16 with a byte
    // order mark, and the separator from semicolon to tab.
    ASSERT_TRUE(WriteStatisticCsv(wide, QStringLiteral("Name"), QStringLiteral("Count"), {{QStringLiteral("Łódź"), 2}}));
    const QByteArray bytes = ReadBytes(wide);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark; the length is given in 16-bit units, hence the division by
    // two.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, QStringLiteral("\"Name\"\t\"Count\"\n\"Łódź\"\t\"2\"\n"));
    EXPECT_FALSE(WriteStatisticCsv(dir.filePath(QStringLiteral("no/such/dir.csv")), QString(), QString(), e));
}

// The driver writes every statistic of the file; read back, its sexes and
// surnames are the counts made here from the lines.
TEST_F(StatisticsTest, DriverWritesTheStatisticsFile)
{
    const QString path = FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("stats.csv"));
    QProcess driver;
    // The driver is expected in the same directory as the test program and runs as a separate
    // process, so the data opened by this fixture plays no part.
    driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out"),
                 {QStringLiteral("stats"), path, out});
    ASSERT_TRUE(driver.waitForFinished(120000));
    ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    const TRoyalCounts expected = CountRoyalLines(path);
    QHash<QString, int> rows;
    const QStringList lines = QString::fromLatin1(ReadBytes(out)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], u"\"Statistic\tValue\";\"Count\"");
    for (const QString& line : lines.mid(1)) {
        // Searches from the end because a value may itself contain the separator, while the count
        // after it is only a number.
        const qsizetype sep = line.lastIndexOf(QStringLiteral("\";\""));
        ASSERT_GT(sep, 0) << line.toStdString();
        // In "1\tmale";"7" the separator is at 7: the six characters after the opening quote are
        // the key, and what follows the separator, less its closing quote, is the 7. Doubled
        // quotes inside a value become single again.
        rows.insert(line.mid(1, sep - 1).replace(QStringLiteral("\"\""), QStringLiteral("\"")),
                    line.mid(sep + 3).chopped(1).toInt());
    }
    // Keys are the statistic's number, a tab and the value; a value starting with "#" is a total
    // and not an entry.
    EXPECT_EQ(rows.value(QStringLiteral("1\t#all")), expected.persons);
    EXPECT_EQ(rows.value(QStringLiteral("1\tmale")), expected.sexes.value(u'M'));
    EXPECT_EQ(rows.value(QStringLiteral("1\tfemale")), expected.sexes.value(u'F'));
    EXPECT_EQ(rows.value(QStringLiteral("2\t#counted")), expected.withSurname);
    int surnames = 0;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (it.key().startsWith(u"2\t") && !it.key().startsWith(u"2\t#")) {
            ++surnames;
            EXPECT_EQ(it.value(), expected.surnames.value(it.key().mid(2).toCaseFolded())) << it.key().toStdString();
        }
    // The loop checks only rows that were written; the equal number shows that no surname is
    // missing from the file.
    EXPECT_EQ(surnames, expected.surnames.size());
}

}  // namespace
}  // namespace wzk::test
