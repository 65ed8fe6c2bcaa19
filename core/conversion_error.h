// The one exception the conversions raise: an error code plus a message, in
// Simplified Chinese and UTF-8, that names what was wrong. The dialog shows the
// message in a message box, the command line prints it on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnik {

enum class ErrorCode {
    EmptyText,          // nothing to read
    TextTooLong,        // longer than any date-time or count text can be
    UnreadableTimeText, // not one of the accepted date-time forms
    FieldOutOfRange,    // a month 13, 30 February, hour 24, year 0, ...
    WeekdayMismatch,    // "Tue, 20 May 2013": 20 May 2013 is a Monday
    AmbiguousZone,      // CST, IST, ...: the abbreviation names several zones
    NotACount,          // not a decimal integer count of milliseconds
    CountOutOfRange,    // beyond 64 bits, or outside the years 1 to 9999
};

class ConversionError : public std::runtime_error {
public:
    ConversionError(ErrorCode code, const std::string& message)
        : std::runtime_error(message), m_code(code) {}
    ErrorCode code() const noexcept { return m_code; }

private:
    ErrorCode m_code;
};

} // namespace tarnik
