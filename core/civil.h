// Civil calendar arithmetic on the proleptic Gregorian calendar, years 1 to 9999:
// calendar fields to a count of seconds since 1970-01-01 00:00:00 and back, and the
// fixed date-time layout the program writes. Whole-second, integer arithmetic only.
#pragma once

#include <cstdint>
#include <string>

namespace tarnik {

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;
// Those years as messages name them.
inline constexpr const char* kYearRangeText = "公元 1 年至 9999 年";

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

// True when year/month/day is a real day of the proleptic Gregorian calendar
// within years 1 to 9999. IsValidDate(2013, 2, 29) is false.
bool IsValidDate(int year, int month, int day);

// Days in the month; month must be in [1, 12]. DaysInMonth(2000, 2) == 29.
int DaysInMonth(int year, int month);

// Days since 1970-01-01 of a valid date (negative before it).
// DaysFromCivil(2013, 5, 20) == 15845.
std::int64_t DaysFromCivil(int year, int month, int day);

// The day of the week of a valid date, 0 = Sunday ... 6 = Saturday.
int WeekdayFromCivil(int year, int month, int day);

// Seconds since 1970-01-01 00:00:00 of the wall-clock time t (its millisecond
// ignored), as if it were UTC. SecondsFromCivil({2013,5,20,13,14,15}) == 1369055655.
std::int64_t SecondsFromCivil(const CivilTime& t);

// The wall-clock time that lies `seconds` after 1970-01-01 00:00:00 (millisecond 0).
// The caller keeps the result within years 1 to 9999.
CivilTime CivilFromSeconds(std::int64_t seconds);

// Writes t as "YYYY-MM-DD HH:MM:SS" (19 characters, the year always four digits).
// FormatCivil({2013,5,20,13,14,15}) == "2013-05-20 13:14:15".
std::string FormatCivil(const CivilTime& t);

// The same layout into buf, which must hold 19 characters; returns buf + 19.
char* FormatCivilTo(const CivilTime& t, char* buf);

} // namespace tarnik
