// Where the dialog's paste key puts what the clipboard holds: decided by what the two
// readers make of the text, never by its first characters.
//   - A count the lower field reads (ReadCountText: quotes, a unit after the digits)
//     or an ID goes below, and so does a text that the count side refuses in words
//     of its own (digits in groups, seconds with a fraction, beyond 64 bits).
//   - 8, 12 or 14 digits that spell a valid date-time (20130520131415) go above, read
//     as that date-time; the hint gives their reading as milliseconds.
//   - Any other text the date-time reader reads, or refuses for a fact, goes above.
//   - A line that is neither as a whole: the one timestamp FindTimestamps finds in it
//     goes to its field, and the hint says what was taken; with several, or with
//     several lines of text, no field changes and the hint says why.
// Texts in and hints out are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnik {

enum class PasteTarget {
    None,     // no field changes: `hint` says why
    Count,    // the lower field, milliseconds -> time
    TimeText, // the upper field, time -> milliseconds
};

struct PasteRouting {
    PasteTarget target = PasteTarget::None;
    std::string text; // what the field takes: the clipboard's text trimmed, or the timestamp taken out of it
    std::string hint; // said beside the field: what was taken, the other reading, or why nothing changed
};

// RoutePastedText("{\"ts\":1369026855000}", now) puts "1369026855000" below, with the
// hint "取了其中的 1369026855000". nowMs bounds the years of the IDs looked for in a line.
PasteRouting RoutePastedText(std::string_view utf8, std::int64_t nowMs);

} // namespace tarnik
