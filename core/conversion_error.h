// The one exception the conversions raise. It carries what went wrong (an error
// code and, where a fact needs saying, a detail such as "2013 年 2 月没有 30 日"),
// where (a character position in the text), and the text as the user gave it; its
// message, in Simplified Chinese and UTF-8, is worded from those in one place
// (conversion_error.cpp). The dialog shows the message in a message box, the
// command line prints it on standard error.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnik {

enum class ErrorCode {
    EmptyText,          // a date-time text of blanks, or none
    EmptyCount,         // a count text of blanks, or none
    TextTooLong,        // longer than any date-time text can be
    UnreadableTimeText, // not one of the accepted date-time forms (detail: what was expected)
    TwoDigitYear,       // "13-05-20": the year needs its four digits
    MissingYear,        // "May 20 13:14:15"
    CountNotTime,       // "1369026855000" given as a date-time text
    FieldOutOfRange,    // a month 13, 30 February, hour 24, offset +15:00, ... (detail: which)
    WeekdayMismatch,    // "Tue, 20 May 2013": 20 May 2013 is a Monday (detail: the right day)
    AmbiguousZone,      // IST, BST, ...: the abbreviation names several zones (detail: it)
    ZoneMismatch,       // "+0900 CST": the offset and the zone's name disagree (detail: both)
    AmbiguousDate,      // "05/06/2013": 6 May or 5 June (detail: both readings)
    PossibleTimeRange,  // "09:00-17:00": a range, not a time at an offset
    NotACount,          // not a decimal integer count (detail: how to write it, where that is plain)
    TimeNotCount,       // "2013-05-20 13:14:15" given as a count
    CountOutOfRange,    // beyond 64 bits, or outside the years 1 to 9999 (detail: which)
    NotText,            // a line that is neither UTF-8 nor GB18030 (the command line's; it words it)
    FormatTooLong,      // an output format whose time text outgrows its room (the same)
    UnreadableId,       // an ID of a known shape whose time cannot be read (detail: why)
    RelativeTime,       // "3天前", "昨天", "next Monday": no fixed moment, another one tomorrow
    DayPartMismatch,    // "凌晨15点", "15:00 AM": the part of the day holds no such hour (detail: its hours)
    UnknownZone,        // "05:14:15 P", "America/Nowhere": no known offset (detail: why)
    MissingDate,        // "13:14:15": a time of no day
};

// A position meaning "nowhere in particular".
inline constexpr int kNoPosition = -1;

class ConversionError : public std::runtime_error {
public:
    // position: the index of the character where reading stopped (the text's length
    // when it ended too soon), or kNoPosition.
    ConversionError(ErrorCode code, std::string_view text, std::string detail = {}, int position = kNoPosition);

    // The same error with a sentence after its message: "…（公元 1 年至 9999 年）。" + note.
    ConversionError WithNote(std::string_view note) const;
    // The same error in a front end's own words: the command line's and the dialog's
    // advice, and the errors only the command line raises.
    ConversionError Reworded(std::string message) const;

    ErrorCode code() const noexcept { return m_code; }
    const std::string& text() const noexcept { return m_text; }
    const std::string& detail() const noexcept { return m_detail; }
    int position() const noexcept { return m_position; }

private:
    ConversionError(const ConversionError& e, std::string message);

    ErrorCode m_code;
    std::string m_text;
    std::string m_detail;
    int m_position;
};

// The message for an error of this kind, as what() gives it, which says what to
// type wherever it is shown (the dialog shows just this):
// "无法识别的日期时间“2013-05-2x”：第 10 个字符起无法读取".
std::string DescribeError(ErrorCode code, std::string_view text, const std::string& detail, int position);

} // namespace tarnik
