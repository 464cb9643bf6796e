// Calendar dates as YYYYMMDD: which texts are days, the count of days and the
// day of the week, and today's date or the one TORVANE_DATE names.

#include "platform/Calendar.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

TEST(CalendarTest, OnlyEightDigitsOfARealDayAreADate)
{
    const struct {
        const char* text;
        bool day;
    } cases[] = {
        {"20240603", true},  {"20240229", true},   {"20000229", true},  {"19000101", true},  {"99991231", true},
        {"20230229", false}, {"19000229", false},  {"21000229", false}, {"20240631", false}, {"20241301", false},
        {"20240001", false}, {"20240100", false},  {"18991231", false}, {"2024063", false},  {"202406031", false},
        {"2024-6-3", false}, {" 20240603", false}, {"2024060a", false}, {"", false},         {"-2024060", false},
    };
    for (const auto& c : cases) {
        int date = -1;
        EXPECT_EQ(ParseDate(c.text, date), c.day) << c.text;
        if (c.day)
            EXPECT_EQ(std::to_string(date), c.text);
        else
            EXPECT_EQ(date, -1) << c.text << " leaves the date alone";
    }
}

TEST(CalendarTest, DaysFollowOneAnotherAndTheWeekFollowsThem)
{
    EXPECT_EQ(DayNumber(19700101), 0);
    EXPECT_EQ(DayNumber(19691231), -1);
    EXPECT_EQ(DayNumber(20000301) - DayNumber(20000228), 2) << "2000 is a leap year";
    EXPECT_EQ(DayNumber(19000301) - DayNumber(19000228), 1) << "1900 is not";
    EXPECT_EQ(Weekday(19700101), 3) << "a Thursday";
    EXPECT_EQ(Weekday(20240603), 0) << "a Monday";
    EXPECT_EQ(Weekday(20240609), 6) << "a Sunday";
    EXPECT_EQ(Weekday(19000101), 0) << "a Monday";

    // Every day from 1900 to 2100 one after the other: each real day the next
    // number, the weekday one further, and the system's calendar agreeing.
    long expected = DayNumber(19000101);
    for (int year = 1900; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                int date = 0;
                if (!ParseDate(std::to_string(year * 10000 + month * 100 + day), date))
                    continue;
                ASSERT_EQ(DayNumber(date), expected) << date;
                std::tm noon{};
                noon.tm_year = year - 1900;
                noon.tm_mon = month - 1;
                noon.tm_mday = day;
                noon.tm_hour = 12;
                const std::time_t at = timegm(&noon);
                ASSERT_EQ(static_cast<long>((at - 12 * 3600) / 86400), expected) << date;
                ASSERT_EQ(Weekday(date), (noon.tm_wday + 6) % 7) << date;
                ++expected;
            }
}

TEST(CalendarTest, TodayIsTheLocalDateOrTheOneTheEnvironmentNames)
{
    {
        cScopedEnv date(kDateVariable, "20240603");
        EXPECT_EQ(TodayDate(), 20240603);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    for (const char* notADate : {"20230229", "tomorrow", ""}) {
        cScopedEnv date(kDateVariable, notADate);
        const int got = TodayDate();
        // At midnight the two readings may fall on either side of it.
        EXPECT_TRUE(got == today || DayNumber(got) == DayNumber(today) + 1) << notADate << ": " << got;
    }
}

}  // namespace
