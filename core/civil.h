// Civil calendar arithmetic on the proleptic Gregorian calendar, years 1 to 9999:
// calendar fields to a count of seconds since 1970-01-01 00:00:00 and back, and the
// fixed date-time layout the program writes. Whole-second, integer arithmetic only.
// First, the facts of time (range, day length, epochs, offsets) the rest of the
// program counts with.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace tarnik {

// ---- The facts of time the whole program counts with, each stated here once --------

inline constexpr std::int64_t kSecondsPerDay = 86'400;
inline constexpr std::int64_t kMillisPerDay = kSecondsPerDay * 1000;

// The years every conversion takes, as the class library's date type does.
inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;
// Those years as messages name them.
inline constexpr const char* kYearRangeText = "公元 1 年至 9999 年";
// Their first and last day, second and millisecond, counted from 1970-01-01 00:00:00.
inline constexpr std::int64_t kFirstDay = -719'162; // 0001-01-01
inline constexpr std::int64_t kLastDay = 2'932'896; // 9999-12-31
inline constexpr std::int64_t kFirstSecond = kFirstDay * kSecondsPerDay;
inline constexpr std::int64_t kLastSecond = (kLastDay + 1) * kSecondsPerDay - 1; // 23:59:59
inline constexpr std::int64_t kFirstMillis = kFirstSecond * 1000;
inline constexpr std::int64_t kLastMillis = kLastSecond * 1000 + 999;

// Where other clocks start, in seconds since 1970-01-01 00:00:00 UTC (and in days for
// OLE Automation's date values, which count wall-clock days).
inline constexpr std::int64_t kEpoch1601 = -11'644'473'600; // Windows FILETIME, WebKit
inline constexpr std::int64_t kEpoch0001 = kFirstSecond;    // .NET ticks
inline constexpr std::int64_t kEpoch2001 = 978'307'200;     // Apple Cocoa
inline constexpr std::int64_t kOleEpochDay = -25'569;       // 1899-12-30

// Division that rounds towards minus infinity, so that a moment before 1970 lands in
// the day (second, ...) it belongs to: FloorDivide(-1, 1000) == {-1, 999}.
struct FloorQuotient {
    std::int64_t quotient, remainder; // remainder in [0, divisor)
};
constexpr FloorQuotient FloorDivide(std::int64_t value, std::int64_t divisor)
{
    std::int64_t q = value / divisor, r = value % divisor;
    if (r < 0) {
        r += divisor;
        --q;
    }
    return {q, r};
}

// Offsets east of UTC that a text or --zone may give: those zones have used since
// standard time began, from Baker Island's UTC−12:00 to the Line Islands' UTC+14:00.
inline constexpr int kMinOffsetMinutes = -12 * 60, kMaxOffsetMinutes = 14 * 60;

// An offset of hours and minutes with a sign (+1 or -1), in minutes, or nullopt when
// there is no such offset (minutes above 59, beyond the range above).
constexpr std::optional<int> OffsetMinutes(int sign, int hours, int minutes)
{
    const int total = sign * (hours * 60 + minutes);
    if (minutes > 59 || total < kMinOffsetMinutes || total > kMaxOffsetMinutes) return std::nullopt;
    return total;
}

// How an offset is written: "+08:00" (Colon), "+0800" (Basic), "+08" and "+0530"
// (Short, as glibc names a fixed zone), or "−05:00" (Message: Colon with the true
// minus sign, in messages). Whole minutes; "-" before a negative one.
enum class OffsetForm { Colon, Basic, Short, Message };
// Writes the offset (at most 8 bytes) at p; returns the end. Inline (below): --format
// writes one on every line.
char* FormatOffsetTo(long offsetSeconds, OffsetForm form, char* p);
std::string FormatOffset(long offsetSeconds, OffsetForm form);

namespace detail {
// "00" to "99", two bytes each: a pair is one load and one store.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text()
    {
        for (int v = 0; v < 100; ++v) {
            text[2 * v] = char('0' + v / 10);
            text[2 * v + 1] = char('0' + v % 10);
        }
    }
};
inline constexpr DigitPairs kDigitPairs;
} // namespace detail

// Writes v (0 to 99) as two digits at p; returns p + 2.
inline char* Put2(char* p, int v)
{
    std::memcpy(p, detail::kDigitPairs.text + 2 * v, 2);
    return p + 2;
}

// The two digits of v (0 to 99) as the low sixteen bits of a word, in the order a
// store of the word writes them where the first byte of a word is its lowest: texts
// are made in registers from these and stored whole, as two-byte stores read back
// by a wider load soon after would keep the load waiting.
inline std::uint64_t PairBits(unsigned v)
{
    std::uint16_t two;
    std::memcpy(&two, detail::kDigitPairs.text + 2 * v, 2);
    return two;
}
// "YYYY-MM-" of a year of four digits, and the clock "HH:MM:SS", as such words.
inline std::uint64_t DateHeadBits(int year, int month)
{
    return PairBits(unsigned(year / 100)) | PairBits(unsigned(year % 100)) << 16 | std::uint64_t('-') << 32 |
           PairBits(unsigned(month)) << 40 | std::uint64_t('-') << 56;
}
inline std::uint64_t ClockBits(int hour, int minute, int second)
{
    return PairBits(unsigned(hour)) | std::uint64_t(':') << 16 | PairBits(unsigned(minute)) << 24 |
           std::uint64_t(':') << 40 | PairBits(unsigned(second)) << 48;
}

// Writes v (0 to 999, milliseconds) as three digits at p; returns p + 3.
inline char* Put3(char* p, int v)
{
    *p = char('0' + v / 100);
    return Put2(p + 1, v % 100);
}

[[gnu::always_inline]] inline char* FormatOffsetTo(long offsetSeconds, OffsetForm form, char* p)
{
    if (offsetSeconds < 0 && form == OffsetForm::Message) {
        std::memcpy(p, "\u2212", 3);
        p += 3;
    } else {
        *p++ = offsetSeconds < 0 ? '-' : '+';
    }
    const auto m = std::uint32_t(offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60; // whole minutes
    p = Put2(p, int(m / 60 % 100));
    if (form == OffsetForm::Short && m % 60 == 0) return p;
    if (form == OffsetForm::Colon || form == OffsetForm::Message) *p++ = ':';
    return Put2(p, int(m % 60));
}

// A wall-clock date and time, as read from a text or shown to the user.
struct CivilTime {
    int year = 1970;     // [1, 9999]
    int month = 1;       // [1, 12]
    int day = 1;         // [1, 31]
    int hour = 0;        // [0, 23]
    int minute = 0;      // [0, 59]
    int second = 0;      // [0, 59]
    int millisecond = 0; // [0, 999]
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Days in the month; month must be in [1, 12]. DaysInMonth(2000, 2) == 29. Inline
// and without a branch (a leap year chosen by a branch mispredicts on dates that
// vary), as the batch's fixed layout checks a day on every line.
inline int DaysInMonth(int year, int month)
{
    // Divisible by 4, and by 16 when by 100 (so by 400): the low bits tell, negative
    // years included. Whole centuries added make the remainder an unsigned one.
    const bool century = std::uint32_t(year + 32800) % 100 == 0;
    const bool leap = (year & (century ? 15 : 3)) == 0;
    static constexpr unsigned char kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month] + int((month == 2) & leap);
}

// True when year/month/day is a real day of the proleptic Gregorian calendar
// within years 1 to 9999. IsValidDate(2013, 2, 29) is false.
[[gnu::always_inline]] inline bool IsValidDate(int year, int month, int day)
{
    // Days 1 to 28 are in every month: the month's length is looked up for the others.
    return year >= kMinYear && year <= kMaxYear && unsigned(month - 1) < 12 &&
           (unsigned(day - 1) < 28 || unsigned(day - 1) < unsigned(DaysInMonth(year, month)));
}

// Days since 1970-01-01 of a valid date (negative before it).
// DaysFromCivil(2013, 5, 20) == 15845. Inline, with the weekday: the batch's readers
// count a day or two for every line.
inline std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Neri and Schneider's form of the count (as chrono's): the year starts in March,
    // and 82 cycles of 400 years are added so that any year chrono holds is positive
    // and the arithmetic is unsigned, in 32 bits.
    constexpr std::uint32_t kCycles = 82, kMoved = 719469 + 146097 * kCycles;
    const std::uint32_t january = std::uint32_t(month) < 3; // January and February end the year before
    const std::uint32_t y = std::uint32_t(year + 400 * int(kCycles)) - january;
    const std::uint32_t m = std::uint32_t(month) + 12 * january; // [3, 14]
    const std::uint32_t century = y / 100;
    const std::uint32_t days = 1461 * y / 4 - century + century / 4 + (979 * m - 2919) / 32 + std::uint32_t(day);
    return std::int64_t(days) - std::int64_t(kMoved); // [kFirstDay, kLastDay] for years 1..9999
}

// The day of the week of day `days` since 1970-01-01 (as DaysFromCivil counts, of any
// year chrono holds), 0 = Sunday ... 6 = Saturday.
inline int WeekdayFromDays(std::int64_t days)
{
    // 1970-01-01 was a Thursday (4). The day count, ±12 million, is made positive by
    // whole weeks. The quotient by 7 is a product by ceil(2^32 / 7), exact below 2^26:
    // written out, as the compiler made a division of it where it judged the call rare
    // (the weekday check of every line in batch).
    const std::uint32_t x = std::uint32_t(int(days) + 4 + 7 * 2'000'000);   // < 2^26
    return int(x - 7 * std::uint32_t(std::uint64_t(x) * 613566757u >> 32)); // [0, 6]
}

// The day of the week of a valid date, 0 = Sunday ... 6 = Saturday.
inline int WeekdayFromCivil(int year, int month, int day)
{
    return WeekdayFromDays(DaysFromCivil(year, month, day));
}

// Seconds since 1970-01-01 00:00:00 of the wall-clock time t (its millisecond
// ignored), as if it were UTC. SecondsFromCivil({2013,5,20,13,14,15}) == 1369055655.
std::int64_t SecondsFromCivil(const CivilTime& t);
// The same, with the day count of t's date already worked out.
inline std::int64_t SecondsFromCivil(const CivilTime& t, std::int64_t days)
{
    return days * kSecondsPerDay + (t.hour * 3600 + t.minute * 60 + t.second); // the second of the day in [0, 86399]
}

// The date of day `days` since 1970-01-01, one of years 1 to 9999 ([kFirstDay,
// kLastDay]). DateFromDays(15845) == {2013, 5, 20}. Inline: the time writer works out
// the date of every line whose day it has not kept.
struct CivilDate {
    int year, month, day;
};
inline CivilDate DateFromDays(std::int64_t days)
{
    // Neri and Schneider's Euclidean affine functions ("Euclidean affine functions and
    // their application to calendar algorithms", 2022): the day count moved by 82
    // cycles of 400 years to stay positive, then 32-bit products and shifts in place
    // of chrono's divisions. Every day of years 1 to 9999 is tested.
    constexpr std::uint32_t kCycles = 82, kMoved = 719468 + 146097 * kCycles;
    const std::uint32_t n1 = 4 * (std::uint32_t(days) + kMoved) + 3;
    const std::uint32_t century = n1 / 146097, n2 = n1 % 146097 / 4 * 4 + 3;
    const std::uint64_t p2 = std::uint64_t(2939745) * n2;
    const std::uint32_t yearOfCentury = std::uint32_t(p2 >> 32), dayOfYear = std::uint32_t(p2) / 2939745 / 4;
    const std::uint32_t n3 = 2141 * dayOfYear + 197913; // from March 1st
    const bool january = dayOfYear >= 306;              // or February: in the next year
    return {int(100 * century + yearOfCentury - 400 * kCycles + january), int((n3 >> 16) - (january ? 12 : 0)),
            int((n3 & 0xFFFF) / 2141 + 1)};
}

namespace detail {
// DateFromDays for a day outside years 1 to 9999, by chrono.
CivilDate DateBeyondTheYears(std::int64_t days);
} // namespace detail

// The wall-clock time that lies `seconds` after 1970-01-01 00:00:00 (millisecond 0).
// The caller keeps the result within years 1 to 9999 (beyond them it is chrono's
// reckoning, for the caller to refuse). Inline: --format and --iso work one out on
// every line.
inline CivilTime CivilFromSeconds(std::int64_t seconds)
{
    const auto [dayCount, secondOfDay] = FloorDivide(seconds, kSecondsPerDay);
    const CivilDate date =
        dayCount >= kFirstDay && dayCount <= kLastDay ? DateFromDays(dayCount) : detail::DateBeyondTheYears(dayCount);
    const auto second = std::uint32_t(secondOfDay); // [0, 86399]: 32-bit products
    return {date.year, date.month, date.day, int(second / 3600), int(second / 60 % 60), int(second % 60), 0};
}

// Writes the date "YYYY-MM-DD" at p (the year of four digits); returns p + 10.
inline char* FormatDateTo(int year, int month, int day, char* p)
{
    p = Put2(p, year / 100);
    p = Put2(p, year % 100);
    *p++ = '-';
    p = Put2(p, month);
    *p++ = '-';
    return Put2(p, day);
}

// Writes the clock "HH:MM:SS" at p; returns p + 8.
inline char* FormatClockTo(int hour, int minute, int second, char* p)
{
    p = Put2(p, hour);
    *p++ = ':';
    p = Put2(p, minute);
    *p++ = ':';
    return Put2(p, second);
}

// Writes t as "YYYY-MM-DD HH:MM:SS" (19 characters, the year always four digits).
// FormatCivil({2013,5,20,13,14,15}) == "2013-05-20 13:14:15".
std::string FormatCivil(const CivilTime& t);

// The same layout into buf, which must hold 19 characters; returns buf + 19.
char* FormatCivilTo(const CivilTime& t, char* buf);

} // namespace tarnik
