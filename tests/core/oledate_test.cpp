/*
 * Checks date values, doubles that count days from 1899-12-30, against known moments, against the
 * integer count of seconds and, as text, against std::to_chars. The comparisons are exact, with no
 * tolerance. The generator's seed is fixed, so a failing value comes back on the next run.
 */
#include "civil.h"
#include "oledate.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tarnik;

TEST(OleDate, ValuesOfKnownMoments)
{
    // Before day 0 the sign belongs to the whole days, while the fraction still counts forward
    // from midnight: 06:00 on 1899-12-29 is day -1 and a quarter, written -1.25.
    struct Case {
        CivilTime t;
        double value;
    } cases[] = {
        {{2013, 5, 20, 13, 14, 15, 0}, 41414.5515625},
        {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1899, 12, 30, 18, 0, 0, 0}, 0.75},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
        {{1899, 12, 29, 0, 0, 0, 0}, -1.0},
        {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
    };
    for (const Case& c : cases) EXPECT_EQ(OleDateFromCivil(c.t), c.value) << FormatCivil(c.t);
}

TEST(OleDate, LinearValueCountsForwardBefore1899)
{
    // The fraction is added to the day here, not joined to its sign: -1 + 0.25 = -0.75. Whole and
    // positive values stay as they are.
    EXPECT_EQ(LinearOleDate(-1.25), -0.75);
    EXPECT_EQ(LinearOleDate(-1.0), -1.0);
    EXPECT_EQ(LinearOleDate(41414.5515625), 41414.5515625);
}

// The integer count agrees with the date-value arithmetic (span of linear values,
// times 86400, minus 28800, halves rounded away from zero) for whole seconds.
TEST(OleDate, IntegerCountMatchesDateValueArithmetic)
{
    const double epoch = LinearOleDate(OleDateFromCivil({1970, 1, 1, 0, 0, 0, 0}));
    // The step of 37 days and 3607 seconds moves the time of day on by 1:00:07 each round, so the
    // samples spread over the day.
    for (std::int64_t s = SecondsFromCivil({1, 1, 1, 0, 0, 0, 0}); s < SecondsFromCivil({9999, 12, 31, 0, 0, 0, 0});
         s += 86400 * 37 + 3607) {
        const CivilTime t = CivilFromSeconds(s);
        const double x = (LinearOleDate(OleDateFromCivil(t)) - epoch) * 86400 - 28800;
        const double r = x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
        ASSERT_EQ(std::int64_t(r), SecondsFromCivil(t) - 28800) << FormatCivil(t);
    }
}

// The shortest text of a double, for C++ libraries without to_chars of one: the text
// to_chars writes, for date values of every millisecond's kind and for doubles of
// every size.
TEST(OleDate, ShortestTextIsToCharsText)
{
    std::mt19937_64 random(20130520);
    std::vector<double> values = {0.0,       -0.0,
                                  1.0,       -1.25,
                                  0.5,       41414.5515625,
                                  1e22,      1e21,
                                  123456.0,  1e-5,
                                  5e-324,    1.7976931348623157e308,
                                  0.1,       2958465.9999999884,
                                  -693593.0, 1.0 / 86400000};
    for (int k = 0; k < 50000; ++k) {
        const std::int64_t day = std::int64_t(random() % 3652059) - 693593; // years 1 to 9999
        const std::int64_t ms = std::int64_t(random() % 86400000);
        values.push_back(double(day) + double(ms) / 86400000.0);
        // Raw random bits reach very small and very large exponents alike; NaN and the infinities
        // are dropped below.
        std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (const double v : values) {
        // The length comes from the returned end pointers, because to_chars writes no closing
        // zero.
        char expected[64], got[64];
        const char* end = std::to_chars(expected, expected + sizeof expected, v).ptr;
        const char* gotEnd = tarnik::WriteShortest(v, got);
        ASSERT_EQ(std::string(got, size_t(gotEnd - got)), std::string(expected, size_t(end - expected))) << v;
    }
}
