// Lists longer than the blocks they are made in on the job threads: the
// change history and the event list of a file with tens of thousands of
// persons, checked line by line against the order the data gives, and the
// HTML file against the text file.

#include "ListFixture.h"

#include "lists/EventList.h"
#include "lists/ListChoices.h"
#include "lists/RecordLists.h"
#include "quality/ChangeHistory.h"

#include <QRegularExpression>

namespace wzk::test {
namespace {

// Persons "Long, G00000" ... in name order; persons 3m, 3m+1 and 3m+2 are
// changed at the same moment m (second m of 1 JAN 2020), each born in the
// year 1700 + i / 500 and dead in 1800 + i / 500.
constexpr int kLongPersons = 33000;

QByteArray LongListGedcom()
{
    QByteArray g = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    for (int i = 0; i < kLongPersons; ++i) {
        const int m = i / 3;
        g += QStringLiteral("0 @I%1@ INDI\n1 NAME G%2 /Long/\n1 BIRT\n2 DATE %3\n1 DEAT\n2 DATE %4\n"
                            "1 CHAN\n2 DATE 1 JAN 2020\n3 TIME %5:%6:%7\n")
                 .arg(i + 1)
                 .arg(i, 5, 10, QLatin1Char('0'))
                 .arg(1700 + i / 500)
                 .arg(1800 + i / 500)
                 .arg(m / 3600, 2, 10, QLatin1Char('0'))
                 .arg(m / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(m % 60, 2, 10, QLatin1Char('0'))
                 .toUtf8();
    }
    return g + "0 TRLR\n";
}

class LongListTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ChangeHistory().Clear();
        ListRunChoices() = TListRunChoices{};
        const QString path = m_dir.filePath(QStringLiteral("long.ged"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LongListGedcom());
        f.close();
        ASSERT_TRUE(Open(path));
    }
    void TearDown() override
    {
        ChangeHistory().Clear();
        ListTest::TearDown();
    }
    // The lines of the text file, and the cell texts of the HTML file's rows
    // (empty rows as empty lines): the same list either way.
    QStringList TextAndHtmlLines(const std::function<bool()>& run)
    {
        const QString text = WriteListText(run);
        QStringList lines;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            lines << line.trimmed();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        const QString html = QString::fromUtf8(WriteListFile(lfHtml, run));
        QStringList rows;
        for (auto it = row.globalMatch(html); it.hasNext();)
            rows << it.next().captured(1).remove(tags).trimmed();
        // The text file's title heading stands in the HTML header.
        EXPECT_EQ(lines.mid(2), rows.mid(qMax<qsizetype>(0, rows.size() - (lines.size() - 2))));
        return lines;
    }
};

QString LongName(int i) { return QStringLiteral("Long, G%1").arg(i, 5, 10, QLatin1Char('0')); }

TEST_F(LongListTest, ChangeHistoryNamesEveryMomentOnceNewestFirst)
{
    Options().MaxHistorie = 4;
    for (const int order : {0, 1}) {
        SCOPED_TRACE(order);
        const QStringList lines = TextAndHtmlLines([order] { return CreateChangeHistoryList(ltFile, order); });
        QStringList expected;
        const int moments = (kLongPersons + 2) / 3;
        for (int m = moments - 1; m >= 0; --m) {
            const QString change = QStringLiteral("01.01.2020, %1:%2:%3")
                                       .arg(m / 3600, 2, 10, QLatin1Char('0'))
                                       .arg(m / 60 % 60, 2, 10, QLatin1Char('0'))
                                       .arg(m % 60, 2, 10, QLatin1Char('0'));
            if (order == 0) {
                expected << QString() << change;
                for (int i = 3 * m; i < qMin(3 * m + 3, kLongPersons); ++i)
                    expected << QStringLiteral("%1 [%2 - %3]").arg(LongName(i)).arg(1700 + i / 500).arg(1800 + i / 500);
            }
        }
        if (order == 1)
            for (int i = 0; i < kLongPersons; ++i)
                expected << QString()
                         << QStringLiteral("%1 [%2 - %3]").arg(LongName(i)).arg(1700 + i / 500).arg(1800 + i / 500)
                         << QStringLiteral("Last change: 01.01.2020, %1:%2:%3")
                                .arg(i / 3 / 3600, 2, 10, QLatin1Char('0'))
                                .arg(i / 3 / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(i / 3 % 60, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(lines.size(), expected.size() + 1);
        EXPECT_EQ(lines.mid(2), expected.mid(1));
    }
}

TEST_F(LongListTest, EventListByYearsKeepsTheOrderOfTheData)
{
    ListRunChoices().AllEvents = true;
    ListRunChoices().EventGrouping = 0;
    const QStringList lines = TextAndHtmlLines([] { return WriteEventList(ltFile); });
    // Every year once, ascending; within a year the births (then the
    // deaths) in the order of the person list.
    QStringList expected;
    for (int year = 1700; year < 1800 + kLongPersons / 500 + 1; ++year) {
        QStringList entries;
        for (const char* kind : {"Birth", "Death"}) {
            const int base = QByteArray(kind) == "Birth" ? 1700 : 1800;
            for (int i = (year - base) * 500; i >= 0 && i < qMin((year - base + 1) * 500, kLongPersons); ++i)
                entries << QStringLiteral("%1: G%2 Long, %3").arg(QLatin1String(kind)).arg(i, 5, 10, QLatin1Char('0')).arg(year);
        }
        if (!entries.isEmpty())
            expected << QString::number(year) << entries;
    }
    ASSERT_EQ(lines.size(), expected.size() + 2);
    EXPECT_EQ(lines.mid(2), expected);
}

}  // namespace
}  // namespace wzk::test
