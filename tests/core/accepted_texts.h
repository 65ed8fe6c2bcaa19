// Checks a table of date-time texts that the reader must read: each gives its count
// of milliseconds, and a refusal fails the case with its message. The instants the
// tables use most are named here.
#pragma once

#include "conversion_error.h"
#include "convert.h"
#include "timetext/reader.h"

#include <gtest/gtest.h>

#include <cstdint>

constexpr std::int64_t k20130520 = 1368979200000;      // 2013-05-20 00:00:00 UTC+8
constexpr std::int64_t k131415 = k20130520 + 47655000; // 2013-05-20 13:14:15 UTC+8
constexpr std::int64_t kHour = 3600000;

struct Accepted {
    const char* text;
    std::int64_t millis;
};

template <size_t N> void ExpectAccepted(const Accepted (&cases)[N], const tarnik::ReadOptions& options = {})
{
    for (const Accepted& c : cases) {
        try {
            EXPECT_EQ(tarnik::MillisFromTimeText(c.text, options), c.millis) << c.text;
        } catch (const tarnik::ConversionError& e) {
            ADD_FAILURE() << c.text << " refused: " << e.what();
        }
    }
}
