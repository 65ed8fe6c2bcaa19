// The timestamps inside a line of text, as a person would point them out in a log
// line, a JSON object or a URL: whole numbers of 13 digits (milliseconds, the counts
// scan looks for by default, whole by IsWholeNumberBetween), the IDs PlausibleIdTime
// takes, and the date-time texts ReadTimeText reads. The dialog's paste takes one out
// of a line that is neither a count nor a date-time as a whole.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnik {

enum class StampKind { Count, Id, TimeText };

struct FoundStamp {
    StampKind kind;
    std::string_view text; // within the line
};

// The timestamps of a UTF-8 line, in order and not overlapping. A date-time is the
// longest text that the reader reads from where it starts (a word's start), within
// kMaxStampChars characters; where a text from there is refused for a fact (30
// February, a weekday that does not match, an ambiguous date or zone), nothing
// within it is taken, so that a part (the date without its hour 25, or without its
// wrong weekday) is never passed off as the moment. nowMs bounds the IDs' years.
// FindTimestamps("{\"ts\":1369026855000}", now) is one Count, "1369026855000".
inline constexpr int kMaxStampChars = 64;
std::vector<FoundStamp> FindTimestamps(std::string_view utf8, std::int64_t nowMs);

} // namespace tarnik
