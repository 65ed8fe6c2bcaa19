// Reads a count of milliseconds since 1970-01-01 00:00:00 UTC as a user types or
// pastes it: a decimal integer with an optional sign, blanks around it ignored
// (spaces, tabs, line ends, the ideographic space) and full-width digits read as
// digits. Anything else is refused: no fraction, exponent, hex or trailing words.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarnik {

// Reads a UTF-8 count text. ReadMillisCount(" 1369026855000\n") == 1369026855000.
// Throws ConversionError: NotACount for "12abc", CountOutOfRange beyond 64 bits,
// EmptyCount for a text of blanks.
std::int64_t ReadMillisCount(std::string_view utf8);

// A decimal number with a fraction, as other clocks write them (Excel's serial dates,
// Cocoa's seconds): sign, whole part and the digits after the point.
struct DecimalCount {
    bool negative = false;
    std::int64_t whole = 0;    // [0, 10^15]
    std::int64_t fraction = 0; // the first fractionDigits digits after the point
    int fractionDigits = 0;    // [0, 18]
    bool moreDigits = false;   // digits other than 0 after those kept
};

// Reads a UTF-8 decimal text as ReadMillisCount reads a count, with a fraction
// allowed. ReadDecimalCount("-1.25") gives {true, 1, 25, 2}. Throws ConversionError:
// NotACount for "1.2.3" or "1e5", CountOutOfRange for a whole part beyond 10^15,
// EmptyCount for blanks.
DecimalCount ReadDecimalCount(std::string_view utf8);

// The digits after the point in units of 1/scale of the whole: floored, or rounded
// to the nearest; `rest` says whether the floor dropped anything. For {.fraction =
// 25, .fractionDigits = 2} and scale 1000: 250.
std::int64_t ScaleFraction(const DecimalCount& d, std::int64_t scale, bool round, bool& rest);

// A count of seconds with a fraction in milliseconds, floored as every count is:
// 1369026855.1239 is 1369026855123, -1.0005 is -1001.
std::int64_t FlooredMillisOfSeconds(const DecimalCount& d);

} // namespace tarnik
