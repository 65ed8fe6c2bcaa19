// Date-time texts put together from parts, each with the instant its parts denote,
// worked out here from the calendar alone and never by the reader: a date in one of
// several forms, a clock with or without a designator or part of the day (before or
// after it, with or without a blank), a weekday plain or in brackets, right or
// wrong, a zone of one of the kinds the reader knows, or a letter that names none,
// and a zone's name in words after it or alone (after the time, before it, or
// against it), agreeing with its offset or not. Used by the reader's property test and its fuzz target: every text composed
// must read as exactly that instant, or be refused where its parts disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace composer {

// What a text denotes: the instant in milliseconds since 1970 UTC, or nothing when
// its parts contradict each other (the reader must then refuse it).
struct Composed {
    std::string text;
    std::optional<std::int64_t> millis;
};

// Days since 1970-01-01 of a proleptic Gregorian date, by counting: years of 365 or
// 366 days, then the months before. Slow and plain, so unlike the engine's formula.
inline std::int64_t DaysSince1970(int y, int m, int d)
{
    auto leap = [](int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; };
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t days = 0;
    for (int year = 1970; year < y; ++year) days += leap(year) ? 366 : 365;
    for (int year = y; year < 1970; ++year) days -= leap(year) ? 366 : 365;
    for (int month = 1; month < m; ++month) days += kMonthDays[month - 1] + (month == 2 && leap(y) ? 1 : 0);
    return days + d - 1;
}

// Choices come from `pick(n)`, a number below n: a seeded generator in the test, the
// fuzzer's bytes in its target.
template <class Pick> Composed Compose(Pick&& pick)
{
    static const char* const kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kChineseMonths[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                                 "七月", "八月", "九月", "十月", "十一月", "十二月"};
    static const char* const kEnglishDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kChineseDays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

    Composed c;
    bool contradiction = false;
    const int year = 1990 + int(pick(40)), month = 1 + int(pick(12)), day = 1 + int(pick(28));
    const std::int64_t days = DaysSince1970(year, month, day);
    const int weekday = int((days % 7 + 11) % 7); // 1970-01-01 was a Thursday

    // The weekday: none, before the date, or in brackets after it; one in four wrong.
    const unsigned weekdayAt = pick(3);
    const bool wrongDay = pick(4) == 0;
    const int shownDay = wrongDay ? (weekday + 1 + int(pick(6))) % 7 : weekday;
    if (weekdayAt != 0 && wrongDay) contradiction = true;
    const bool chineseDay = pick(2) == 0;
    const std::string dayName = chineseDay ? kChineseDays[shownDay] : kEnglishDays[shownDay];
    if (weekdayAt == 1) c.text += dayName + (chineseDay ? " " : ", ");

    const std::string y = std::to_string(year), m = std::to_string(month), d = std::to_string(day);
    auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    switch (pick(7)) {
    case 0: c.text += y + "-" + two(month) + "-" + two(day); break;
    case 1: c.text += y + "/" + m + "/" + d; break;
    case 2: c.text += y + "年" + m + "月" + d + "日"; break;
    case 3: c.text += d + " " + kEnglishMonths[month - 1] + " " + y; break;
    case 4: c.text += std::string(kEnglishMonths[month - 1]) + " " + d + ", " + y; break;
    case 5: c.text += d + " " + kChineseMonths[month - 1] + " " + y; break;
    default: c.text += y + "." + kEnglishMonths[month - 1] + "." + d; break;
    }
    if (weekdayAt == 2) c.text += chineseDay ? "（" + dayName + "）" : " (" + dayName + ")";

    // The clock: the hour meant, written on the 24-hour or the 12-hour clock, and
    // what stands beside it with the hours it holds.
    struct Part {
        const char* text;
        int from, to;
        bool after; // may follow the clock
    };
    static const Part kParts[] = {
        {"", 0, 23, false},     {"AM", 0, 11, true},     {"PM", 12, 23, true},    {"a.m.", 0, 11, true},
        {"P.M.", 12, 23, true}, {"上午", 0, 11, true},   {"下午", 12, 23, true},  {"凌晨", 0, 6, false},
        {"早上", 4, 11, false}, {"中午", 11, 14, false}, {"傍晚", 16, 19, false}, {"晚上", 17, 23, false},
        {"晚", 17, 23, false},
    };
    const Part& part = kParts[pick(std::size(kParts))];
    const int written = int(pick(24)); // the hour as the text writes it
    const int minute = int(pick(60)), second = int(pick(60));
    // What the written hour means beside the part: itself when the part holds it, else
    // its afternoon or (for 12) midnight reading when the part holds that; else nothing.
    int hour = -1;
    if (written >= part.from && written <= part.to)
        hour = written;
    else if (written >= 1 && written <= 11 && written + 12 >= part.from && written + 12 <= part.to)
        hour = written + 12;
    else if (written == 12 && part.from == 0)
        hour = 0;
    else if (written == 0 && std::string(part.text) == "下午") // ICU's Chinese clock: 下午0:05 is 12:05
        hour = 12;
    if (hour < 0) contradiction = true;
    const bool partAfter = part.after && pick(2) == 0;
    const std::string blank = pick(3) == 0 ? "" : " ";
    std::string clock = std::to_string(written) + ":" + two(minute) + ":" + two(second);
    if (pick(4) == 0)
        clock = std::to_string(written) + "点" + std::to_string(minute) + "分" + std::to_string(second) + "秒";
    std::string time;
    if (*part.text && !partAfter) time += part.text + blank;
    time += clock;
    if (*part.text && partAfter) time += blank + part.text;

    // The zone: its offset east of UTC in minutes, or none that a text can name.
    struct Zone {
        const char* text;
        int minutes;
        bool known;
        bool summerOnly; // its offset holds only from June to August (daylight saving)
    };
    static const Zone kZones[] = {
        {"", 480, true, false},
        {" Z", 0, true, false},
        {" UTC", 0, true, false},
        {" +08:00", 480, true, false},
        {" -0500", -300, true, false},
        {" CST", 480, true, false},
        {" JST", 540, true, false},
        {" GMT+2", 120, true, false},
        {" Asia/Shanghai", 480, true, false},
        {" America/New_York", -240, true, true},
        {" P", 0, false, false},
        {" A", 0, false, false},
        {" M", 0, false, false},
    };
    const Zone& zone = kZones[pick(std::size(kZones))];
    // A zone's name in words after the zone, or alone: the offsets it may have beside
    // an offset (CST is China's, and North America's Central standard time somewhere
    // all year), and the one it gives alone.
    struct Name {
        const char* text;
        int alone;
        int beside[2];
        bool summerOnly;
        bool china;    // China's own name, whose standard time Shanghai left in its summers of 1986–1991
        bool winnipeg; // one of the offsets is North America's Central time, which Winnipeg, still
                       // in its metazone, leaves for −05:00 from 2026 on
    };
    static const Name kNames[] = {
        {"", 0, {}, false, false, false},
        {" (中国标准时间)", 480, {480, 480}, false, true, false},
        {" [中國標準時間]", 480, {480, 480}, false, true, false},
        {" China Standard Time", 480, {480, 480}, false, true, false},
        {" (UTC)", 0, {0, 0}, false, false, false},
        {" (Coordinated Universal Time)", 0, {0, 0}, false, false, false},
        {" (GMT)", 0, {0, 0}, false, false, false},
        {" 日本时间", 540, {540, 540}, false, false, false},
        {" (CST)", 480, {480, -360}, false, false, true},
        {" (Pacific Daylight Time)", -420, {-420, -420}, true, false, false},
        {" 北美中部夏令时间", -300, {-300, -300}, true, false, false},
    };
    const Name& name = kNames[pick(4) != 0 ? 0 : pick(std::size(kNames))];
    // Shanghai kept daylight saving from 1986 to 1991, from mid-April to mid-September.
    const bool shanghaiSummer = year <= 1991 && month >= 4 && month <= 9;
    if ((zone.summerOnly || name.summerOnly) && (month < 6 || month > 8))
        return Compose(pick); // another text: this one's offset varies
    if (shanghaiSummer && (std::string(zone.text) == " Asia/Shanghai" || name.china)) return Compose(pick);
    if (name.winnipeg && year >= 2026) return Compose(pick);
    // A name in words alone may also stand before the time, as ICU's Chinese long
    // forms put it, and a Chinese one against it (日本时间14:14:15).
    const bool plainName = *name.text && name.text[1] != '(' && name.text[1] != '[';
    const unsigned place = plainName && !*zone.text ? pick(3) : 0;
    if (place == 0) {
        c.text += " " + time + zone.text + name.text;
    } else {
        const bool against = place == 2 && static_cast<unsigned char>(name.text[1]) >= 0x80;
        c.text += std::string(name.text) + (against ? "" : " ") + time;
    }
    if (!zone.known) contradiction = true;
    int minutes = zone.minutes;
    if (*name.text) {
        const bool offsetGiven = *zone.text != '\0';
        if (!offsetGiven)
            minutes = name.alone;
        else if (zone.minutes != name.beside[0] && zone.minutes != name.beside[1])
            contradiction = true;
    }

    if (!contradiction) c.millis = ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000 - minutes * 60000LL;
    return c;
}

} // namespace composer
