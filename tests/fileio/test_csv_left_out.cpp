// What a CSV table leaves out: the record types beside persons, families and
// the header, with their counts, in one line joined with commas.

#include "../core/CoreFixture.h"
#include "TestEnv.h"

#include "core/AllData.h"
#include "fileio/SaveDispatcher.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class CsvLeftOut : public CoreTest {};

TEST_F(CsvLeftOut, RecordTypesWithTheirCountsJoinedWithCommas)
{
    ShippedLanguage english{QStringLiteral("English")};
    EXPECT_EQ(ListNonCsvRecords(), QString());
    AllData->NewRecord(QStringLiteral("HEAD"), QString());
    AllData->NewRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    EXPECT_EQ(ListNonCsvRecords(), QString());
    AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S2@"));
    // A type without a translation shows as it is.
    AllData->NewRecord(QStringLiteral("_ZZQ"), QStringLiteral("@Z1@"));
    const QString text = ListNonCsvRecords();
    EXPECT_FALSE(text.contains(u'\n'));
    for (const char* part : {"Note (1 record)", "Source (2 records)", "_ZZQ (1 record)"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << " in " << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral(", ")), 2) << text.toStdString();
}

}  // namespace
}  // namespace wzk::test
