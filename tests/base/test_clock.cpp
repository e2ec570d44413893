// The program's clock: a fixed "now" for tests, and today's date, which a
// check of every person asks for once per person.

#include "base/Clock.h"

#include <gtest/gtest.h>

using namespace wzk;

TEST(Clock, FixedNowAndTodayFollowTheSystemAgain)
{
    const QDateTime fixed(QDate(1999, 12, 31), QTime(23, 59, 30));
    SetFixedNow(fixed);
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Today(), QDate(1999, 12, 31));
    ClearFixedNow();
    // Asked many times, today stays the system's local date.
    for (int i = 0; i < 1000; ++i) {
        const QDate before = QDate::currentDate();
        const QDate today = Today();
        const QDate after = QDate::currentDate();
        ASSERT_TRUE(today == before || today == after) << today.toString(Qt::ISODate).toStdString();
    }
    EXPECT_NE(Today(), QDate(1999, 12, 31));
}
