/*
 * Checks the calendar arithmetic that turns dates into day and second counts and back, and the
 * texts made from dates and offsets. The conversions are held against references that don't depend
 * on them: a day-by-day walk of the calendar, std::chrono for years outside 1 to 9999, and fixed
 * values. Counts before 1970 get special attention, since they must round down and not towards
 * zero. The tests share no state and can run in any order.
 */
#include "civil.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace tarnik;

TEST(Civil, EveryDayOfYears1To9999RoundTrips)
{
    // Walk the calendar day by day with its own rules and check both directions.
    std::int64_t expected = DaysFromCivil(1, 1, 1);
    // Weekdays run from 0 for Sunday to 6, which the step modulo 7 below relies on.
    int weekday = WeekdayFromCivil(1, 1, 1);
    EXPECT_EQ(weekday, 1); // 0001-01-01 was a Monday (proleptic Gregorian)
    for (int y = 1; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m) {
            // The month's length against chrono's own check of dates.
            ASSERT_TRUE(IsValidDate(y, m, DaysInMonth(y, m))) << y << '-' << m;
            // Together with the line above this pins the month's length from both sides: for
            // February 2013, the 28th is valid and the 29th is not.
            ASSERT_FALSE(IsValidDate(y, m, DaysInMonth(y, m) + 1)) << y << '-' << m;
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                ASSERT_EQ(DaysFromCivil(y, m, d), expected) << y << '-' << m << '-' << d;
                // 86399 is the day's last second, where rounding the wrong way before 1970 would
                // land on another day.
                const CivilTime t = CivilFromSeconds(expected * 86400 + 86399);
                ASSERT_EQ(t, (CivilTime{y, m, d, 23, 59, 59, 0})) << y << '-' << m << '-' << d;
                ASSERT_EQ(WeekdayFromCivil(y, m, d), weekday) << y << '-' << m << '-' << d;
                // After its start the expected count comes from counting alone, so a slip at the
                // end of a month or in a leap year shows on the very next day.
                ++expected;
                weekday = (weekday + 1) % 7;
            }
        }
    EXPECT_EQ(expected - DaysFromCivil(1, 1, 1), 3652059); // days in years 1..9999
    // The walk takes its start from DaysFromCivil itself and would miss a constant shift; this
    // line ties the counts to the epoch.
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
}

// -32767 and 32767 are the ends of std::chrono::year. March 1st follows February, so its count
// shows whether the leap day was counted, as in years -400, 0 and 10000.
TEST(Civil, DayCountsOutsideYears1To9999AreChronos)
{
    // The zone rules ask for the years around the range (10000's January 1st).
    for (const int y : {-32767, -401, -400, -100, -1, 0, 10000, 10400, 32767})
        for (const unsigned m : {1u, 2u, 3u, 12u}) {
            const std::chrono::year_month_day_last last{std::chrono::year{y},
                                                        std::chrono::month_day_last{std::chrono::month{m}}};
            EXPECT_EQ(DaysInMonth(y, int(m)), int(unsigned(last.day()))) << y << '-' << m;
            EXPECT_EQ(
                DaysFromCivil(y, int(m), 1),
                std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / 1}.time_since_epoch().count())
                << y << '-' << m;
        }
}

TEST(Civil, LeapYearsAndValidDates)
{
    struct Case {
        int y, m, d;
        bool valid;
    } cases[] = {
        {2000, 2, 29, true},  {1900, 2, 29, false}, {2012, 2, 29, true}, {2013, 2, 29, false},
        {2013, 4, 31, false}, {2013, 12, 31, true}, {0, 1, 1, false},    {10000, 1, 1, false},
        {2013, 0, 1, false},  {2013, 13, 1, false}, {2013, 1, 0, false}, {1, 1, 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidDate(c.y, c.m, c.d), c.valid) << c.y << '-' << c.m << '-' << c.d;
}

TEST(Civil, SecondsBefore1970FloorIntoTheirDay)
{
    EXPECT_EQ(CivilFromSeconds(-1), (CivilTime{1969, 12, 31, 23, 59, 59, 0}));
    // An exact multiple must stay in its own day: -86400 is day -1 at second 0, not day -2.
    EXPECT_EQ(CivilFromSeconds(-86400), (CivilTime{1969, 12, 31, 0, 0, 0, 0}));
    // The fields are read as UTC, hence 28800 more than 1369026855, the same wall clock at UTC+8.
    EXPECT_EQ(SecondsFromCivil({2013, 5, 20, 13, 14, 15, 0}), 1369055655);
}

TEST(Civil, FormatAlwaysWritesFourDigitYears)
{
    EXPECT_EQ(FormatCivil({1, 2, 3, 4, 5, 6, 0}), "0001-02-03 04:05:06");
    EXPECT_EQ(FormatCivil({9999, 12, 31, 23, 59, 59, 0}), "9999-12-31 23:59:59");
    EXPECT_EQ(FormatCivil({2013, 5, 20, 13, 14, 15, 0}), "2013-05-20 13:14:15");
}

// Every offset is written by one formatter, in the forms the program shows.
TEST(Civil, OffsetsInEachForm)
{
    struct Case {
        long seconds;
        const char *colon, *basic, *shortForm, *message;
    } cases[] = {
        {28800, "+08:00", "+0800", "+08", "+08:00"},
        {19800, "+05:30", "+0530", "+0530", "+05:30"},
        {-18000, "-05:00", "-0500", "-05", "\u221205:00"},
        {-34200, "-09:30", "-0930", "-0930", "\u221209:30"},
        {0, "+00:00", "+0000", "+00", "+00:00"},
        {50400 + 59, "+14:00", "+1400", "+14", "+14:00"}, // seconds dropped
    };
    // The sign stands apart from the digits: -34200 is "-0930", where flooring the hours would
    // give -10.
    for (const Case& c : cases) {
        EXPECT_EQ(tarnik::FormatOffset(c.seconds, tarnik::OffsetForm::Colon), c.colon);
        EXPECT_EQ(tarnik::FormatOffset(c.seconds, tarnik::OffsetForm::Basic), c.basic);
        EXPECT_EQ(tarnik::FormatOffset(c.seconds, tarnik::OffsetForm::Short), c.shortForm);
        EXPECT_EQ(tarnik::FormatOffset(c.seconds, tarnik::OffsetForm::Message), c.message);
    }
    EXPECT_FALSE(tarnik::OffsetMinutes(-1, 12, 1)); // beyond -12:00
    EXPECT_FALSE(tarnik::OffsetMinutes(1, 14, 1));  // beyond +14:00
    // 5:60 would add up to 6:00, inside the bounds, so it is the minutes themselves that are
    // refused.
    EXPECT_FALSE(tarnik::OffsetMinutes(1, 5, 60));
    EXPECT_EQ(tarnik::OffsetMinutes(-1, 3, 30), -210);
}

TEST(Civil, FloorDivisionRoundsTowardsMinusInfinity)
{
    // Quotient times divisor plus remainder gives the input back, -1 * 1000 + 999 = -1, and the
    // remainder isn't negative.
    EXPECT_EQ(tarnik::FloorDivide(-1, 1000).quotient, -1);
    EXPECT_EQ(tarnik::FloorDivide(-1, 1000).remainder, 999);
    EXPECT_EQ(tarnik::FloorDivide(-1000, 1000).quotient, -1);
    EXPECT_EQ(tarnik::FloorDivide(-1000, 1000).remainder, 0);
    EXPECT_EQ(tarnik::FloorDivide(1999, 1000).quotient, 1);
    EXPECT_EQ(tarnik::FloorDivide(tarnik::kFirstMillis, 1000).quotient, tarnik::kFirstSecond);
}
