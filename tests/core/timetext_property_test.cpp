// Every part of a text that the reader consumes is used or checked against the rest:
// texts composed of dates, clocks, designators, parts of the day, weekdays and zones
// (timetext_composer.h) read as the instant their parts denote, or are refused where
// those parts disagree; the batch layouts read each of them as the reader does.
#include "conversion_error.h"
#include "convert.h"
#include "timetext_composer.h"
#include "timetext/layouts.h"

#include <gtest/gtest.h>

#include <random>

using namespace tarnik;

TEST(TimeTextProperty, EveryPartIsUsedOrCheckedNeverDropped)
{
    std::mt19937 rng(20130520);
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    TimeTextLayouts layouts;
    int read = 0, refused = 0;
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const composer::Composed c = composer::Compose(pick);
        std::optional<std::int64_t> got;
        std::string why;
        try {
            got = MillisFromTimeText(c.text);
        } catch (const ConversionError& e) {
            why = e.what();
        }
        if (c.millis) {
            ++read;
            EXPECT_EQ(got, c.millis) << c.text << (why.empty() ? "" : " refused: " + why);
        } else {
            ++refused;
            EXPECT_FALSE(got) << c.text << " was read as " << *got << ", but its parts disagree";
        }
        std::optional<std::int64_t> replayed;
        try {
            replayed = MillisFromReading(layouts.Read(c.text));
        } catch (const ConversionError&) {
        }
        EXPECT_EQ(replayed, got) << c.text << ": the layouts read it otherwise";
    }
    // Both kinds were composed in numbers.
    EXPECT_GT(read, 5000);
    EXPECT_GT(refused, 5000);
}
