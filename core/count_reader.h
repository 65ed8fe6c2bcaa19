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
// EmptyText for a text of blanks.
std::int64_t ReadMillisCount(std::string_view utf8);

} // namespace tarnik
