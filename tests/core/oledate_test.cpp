/*
 * Checks OLE date values made from civil times, and that whole-second counts agree with arithmetic
 * on those values. Known moments are compared exactly, LinearOleDate is checked alone, then both
 * are combined over years 1 to 9999.
 */
#include "civil.h"
#include "oledate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnik;

TEST(OleDate, ValuesOfKnownMoments)
{
    // Before day 0 the days are negative but the time of day still adds to the magnitude: 06:00 on
    // day -1 is -1.25, which LinearOleDate turns into -0.75.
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
    EXPECT_EQ(LinearOleDate(-1.25), -0.75);
    EXPECT_EQ(LinearOleDate(-1.0), -1.0);
    EXPECT_EQ(LinearOleDate(41414.5515625), 41414.5515625);
}

// The integer count agrees with the date-value arithmetic (span of linear values,
// times 86400, minus 28800, halves rounded away from zero) for whole seconds.
TEST(OleDate, IntegerCountMatchesDateValueArithmetic)
{
    const double epoch = LinearOleDate(OleDateFromCivil({1970, 1, 1, 0, 0, 0, 0}));
    // The extra 3607 s moves the time of day by 1:00:07 at each step, so the samples do not all
    // fall on midnight.
    for (std::int64_t s = SecondsFromCivil({1, 1, 1, 0, 0, 0, 0}); s < SecondsFromCivil({9999, 12, 31, 0, 0, 0, 0});
         s += 86400 * 37 + 3607) {
        const CivilTime t = CivilFromSeconds(s);
        const double x = (LinearOleDate(OleDateFromCivil(t)) - epoch) * 86400 - 28800;
        const double r = x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
        ASSERT_EQ(std::int64_t(r), SecondsFromCivil(t) - 28800) << FormatCivil(t);
    }
}
