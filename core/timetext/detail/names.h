// The words and marks the date-time reader knows, as tables: the bytes it reads the
// Chinese marks and numerals as, English month and weekday names, zone names, the
// parts of the day (凌晨, 晚上, ...), the ordinal endings (20th) and the words that tie
// a text to today. The grammar that puts them together is reader.cpp.
// Internal to core/.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <string_view>

namespace tarnik::detail {

// ---- Chinese characters, each read as one byte above ASCII -------------------------
// Every other character above ASCII is kOther, which the grammar never accepts; the
// ideographic comma 、 is read as ",".
// (clang-format: rows of the characters they stand for)
// clang-format off
enum : unsigned char {
    kYearMark = 0x80, kMonthMark, kDayMark, kDayMark2,        // 年 月 日 号(號)
    kHourMark, kHourMark2, kMinuteMark, kSecondMark,          // 时(時) 点(點) 分 秒
    kXing, kQi, kLi, kBai, kZhou, kTian,                      // 星 期 礼(禮) 拜 周(週) 天
    kZero, kOne, kTwo, kThree, kFour, kFive, kSix,            // 〇(零) 一 二 三 四 五 六
    kSeven, kEight, kNine, kTen, kTwenty, kThirty, kLiang,    // 七 八 九 十 廿 卅 两(兩)
    kHalf,                                                    // 半
    kShang, kXia, kNoon, kZhong,                              // 上 下 午 中
    kZao, kChen, kLing, kWan, kBang, kQing,                   // 早 晨 凌 晚 傍 清
    kOpenQuote, kCloseQuote,                                  // “ ”
    kOther = 0xFF,
};
// clang-format on

// The byte a character is read as, once folded (see FoldChar).
unsigned char ByteOf(char32_t c);

// 〇 to 九 (and 零) as the digit they are, else -1: the numerals a year is written in.
inline int DigitNumeral(unsigned char b)
{
    return b >= kZero && b <= kNine ? b - kZero : -1;
}

// The length of the word that opens a Chinese weekday at p: 2 for 星期 and 礼拜, 1 for
// 周, 0 for anything else. The reader reads weekdays by it, and the 年 rewriting leaves
// the 日 that follows one.
inline int WeekdayWordLength(const unsigned char* p)
{
    return (p[0] == kXing && p[1] == kQi) || (p[0] == kLi && p[1] == kBai) ? 2 : p[0] == kZhou ? 1 : 0;
}

// The value of a Chinese numeral's byte: 0 to 9 for 〇 to 九 (两 is 2), 10, 20 and 30
// for 十, 廿 and 卅; -1 for any other byte. From a table of every byte: one load, where
// choosing among the numerals by branches mispredicted on numbers that vary.
inline constexpr auto kNumeralValues = [] {
    std::array<signed char, 256> v{};
    v.fill(-1);
    for (int d = 0; d <= 9; ++d) v[size_t(kZero + d)] = static_cast<signed char>(d);
    v[kTen] = 10;
    v[kTwenty] = 20;
    v[kThirty] = 30;
    v[kLiang] = 2;
    return v;
}();
inline int NumeralValue(unsigned char b)
{
    return kNumeralValues[b];
}

// The Chinese number at p, read as far as it goes: 五, 十, 十四, 二十, 廿一, 卅, 五十九,
// 零五 (5), 两 (2, alone); a field's value up to 99. Sets `length` to the characters
// read, 0 when p holds no numeral. Both the reader and the layouts' replay read by it,
// so the two agree on where a number ends.
inline int ChineseNumberAt(const unsigned char* p, int& length)
{
    const auto digit = DigitNumeral;
    int v = NumeralValue(p[0]);
    length = v < 0 ? 0 : 1;
    if (v < 0 || p[0] == kLiang) return v;
    if (v == 0 || v >= 10) { // 零五; 十四, 廿一
        if (digit(p[1]) > 0) {
            v += digit(p[1]);
            length = 2;
        }
    } else if (p[1] == kTen) { // 二十, 五十九
        v *= 10;
        length = 2;
        if (digit(p[2]) > 0) {
            v += digit(p[2]);
            length = 3;
        }
    }
    return v;
}

// ---- parts of the day and designators -------------------------------------------
// What may stand beside a clock time and says which hours of the day it holds: the
// designators AM and PM (A.M., pm, ...; only these may also follow the clock) and
// the parts of the day said before it. An hour written in its hours is kept
// (晚上21:30, PM 13:00); one on the 12-hour clock is taken into them (晚上9:30 is
// 21:30, 12 AM and 凌晨12点 are 0 h); any other contradicts it and is refused
// (AM 14:00, 0:45 PM, 凌晨15点). One table, one check, for all of them.
struct DayPart {
    unsigned char first, second; // its bytes; second 0 for a part of one character, both 0 for a word
    std::string_view name;       // as messages name it
    int from, to;                // its hours, [from, to] on the 24-hour clock
    bool afterClock;             // may also follow the clock ("1:14 PM", "14:00 上午")
};
// (clang-format: a table, aligned by hand)
// clang-format off
inline constexpr DayPart kDayParts[] = {
    {kShang, kNoon, "上午", 0, 11, true}, {kXia, kNoon, "下午", 12, 23, true},
    {kLing, kChen, "凌晨", 0, 6, false},  {kZao, kShang, "早上", 4, 11, false}, {kZao, kChen, "早晨", 4, 11, false},
    {kZhong, kNoon, "中午", 11, 14, false}, {kBang, kWan, "傍晚", 16, 19, false}, {kWan, kShang, "晚上", 17, 23, false},
    {kQing, kChen, "清晨", 4, 11, false}, // ICU's zh_Hant day period
    {kZao, 0, "早", 4, 11, false},        {kWan, 0, "晚", 17, 23, false},
    {0, 0, "AM", 0, 11, true},            {0, 0, "PM", 12, 23, true},
};
// clang-format on
inline constexpr const DayPart& kAm = kDayParts[std::size(kDayParts) - 2];
inline constexpr const DayPart& kPm = kDayParts[std::size(kDayParts) - 1];

// The hour of the day an hour written beside the part stands for, or -1 when the
// part does not hold it. The 12-hour clock's hours are 1 to 12, so 0 is never moved,
// but after 下午: ICU's Chinese clock counts them from 0, and 下午0:05 is 12:05.
inline int HourInPart(int hour, const DayPart& part)
{
    const bool fromZero = hour == 0 && part.first == kXia && part.second == kNoon;
    const int candidates[] = {hour, (hour >= 1 && hour < 12) || fromZero ? hour + 12 : -1, hour == 12 ? 0 : -1};
    for (const int h : candidates)
        if (h >= part.from && h <= part.to) return h;
    return -1;
}

// ---- English words -----------------------------------------------------------------
inline constexpr std::string_view kMonthNames[] = {"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};
inline constexpr std::string_view kWeekdayNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                                     "thursday", "friday", "saturday"};

// The ending an ordinal day takes: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st.
inline std::string_view OrdinalEnding(int day)
{
    if (day % 100 / 10 == 1) return "th";
    switch (day % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}
inline bool IsOrdinalEnding(std::string_view w)
{
    return w == "st" || w == "nd" || w == "rd" || w == "th";
}

// A word's first three letters, lower-cased, as one number, for finding its name
// quickly.
constexpr std::uint32_t Key3(std::string_view w)
{
    return std::uint32_t(static_cast<unsigned char>(w[0]) | 0x20) |
           std::uint32_t(static_cast<unsigned char>(w[1]) | 0x20) << 8 |
           std::uint32_t(static_cast<unsigned char>(w[2]) | 0x20) << 16;
}
template <size_t N> constexpr std::array<std::uint32_t, N> Keys3(const std::string_view (&names)[N])
{
    std::array<std::uint32_t, N> keys{};
    for (size_t i = 0; i < N; ++i) keys[i] = Key3(names[i]);
    return keys;
}
inline constexpr auto kMonthKeys = Keys3(kMonthNames);
inline constexpr auto kWeekdayKeys = Keys3(kWeekdayNames);

// Names found by their key in one step: the top `Bits` bits of key × multiplier are a
// different slot for every name, and the slot holds the name's index (or -1).
template <size_t N, unsigned Bits = 4> struct NameTable {
    std::uint32_t multiplier = 0;
    std::array<signed char, size_t(1) << Bits> slot{};

    static constexpr unsigned SlotOf(std::uint32_t key, std::uint32_t multiplier)
    {
        return unsigned((key * multiplier) >> (32 - Bits));
    }
    constexpr explicit NameTable(const std::array<std::uint32_t, N>& keys)
    {
        for (std::uint32_t m = 0x9E3779B1u;; m += 2) { // the first odd multiplier that separates them
            slot.fill(-1);
            bool distinct = true;
            for (size_t i = 0; i < N && distinct; ++i) {
                signed char& s = slot[SlotOf(keys[i], m)];
                distinct = s < 0;
                s = static_cast<signed char>(i);
            }
            if (distinct) {
                multiplier = m;
                return;
            }
        }
    }
};
inline constexpr NameTable<12> kMonthTable(kMonthKeys);
inline constexpr NameTable<7> kWeekdayTable(kWeekdayKeys);

// Three bytes (a character of three bytes of UTF-8) as one number, the first in the
// low eight bits.
constexpr std::uint32_t CharKey(const char* p)
{
    return std::uint32_t(static_cast<unsigned char>(p[0])) | std::uint32_t(static_cast<unsigned char>(p[1])) << 8 |
           std::uint32_t(static_cast<unsigned char>(p[2])) << 16;
}

// The Chinese numerals, each with the byte ByteOf reads it as, and looked up by its
// three bytes of UTF-8 as one number (CharKey).
struct Numeral {
    const char* utf8;
    unsigned char byte;
};
inline constexpr Numeral kNumerals[] = {
    {"〇", kZero},   {"零", kZero},   {"一", kOne},   {"二", kTwo},   {"三", kThree}, {"四", kFour},
    {"五", kFive},   {"六", kSix},    {"七", kSeven}, {"八", kEight}, {"九", kNine},  {"十", kTen},
    {"廿", kTwenty}, {"卅", kThirty}, {"两", kLiang}, {"兩", kLiang},
};
inline constexpr auto kNumeralKeys = [] {
    std::array<std::uint32_t, std::size(kNumerals)> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = CharKey(kNumerals[i].utf8);
    return keys;
}();
inline constexpr NameTable<std::size(kNumerals), 6> kNumeralTable(kNumeralKeys);

// The numerals by their slots in kNumeralTable: each slot a numeral's key in the low
// 24 bits and its byte in the top 8, or 0 with kOther for an empty slot. One load
// finds both, where the index, then the key and the byte, were two in a row.
inline constexpr auto kNumeralSlots = [] {
    std::array<std::uint32_t, kNumeralTable.slot.size()> slots{};
    for (size_t s = 0; s < slots.size(); ++s) {
        const int i = kNumeralTable.slot[s];
        slots[s] =
            i < 0 ? std::uint32_t(kOther) << 24 : kNumeralKeys[size_t(i)] | std::uint32_t(kNumerals[i].byte) << 24;
    }
    return slots;
}();

// The byte ByteOf reads the three bytes at p as when they are a Chinese numeral, else
// kOther: one product and one load, with no branch on the character. The layouts'
// replay reads numerals by it.
inline unsigned char NumeralByteAt(const char* p)
{
    const std::uint32_t key = CharKey(p);
    const std::uint32_t e = kNumeralSlots[decltype(kNumeralTable)::SlotOf(key, kNumeralTable.multiplier)];
    // All ones (kOther) when the slot's key is not this one, by arithmetic: as a select
    // the compiler made it a branch on the character. An empty slot's key, 0, is no
    // character's, and its byte is kOther anyway.
    static_assert(kOther == 0xFF);
    return static_cast<unsigned char>(e >> 24 | (unsigned((e & 0xFFFFFF) == key) - 1));
}

// The index of the name that the letters w (of any case) are, or begin with three
// letters or more; else -1. Inlined: the layouts' replay looks up two names a line.
template <size_t N> [[gnu::always_inline]] inline int MatchName(const std::string_view (&names)[N],
                                                                const std::array<std::uint32_t, N>& keys,
                                                                const NameTable<N>& table, std::string_view w)
{
    if (w.size() < 3) return -1;
    // No two names share three letters: the one whose key is w's, or none.
    const std::uint32_t key = Key3(w);
    const int i = table.slot[NameTable<N>::SlotOf(key, table.multiplier)];
    if (i < 0 || keys[size_t(i)] != key || w.size() > names[size_t(i)].size()) return -1;
    for (size_t k = 3; k < w.size(); ++k)
        if ((w[k] | 0x20) != names[size_t(i)][k]) return -1;
    return i;
}

// ---- zones ---------------------------------------------------------------------------
// Zone abbreviations with one meaning where this program's users meet them. CST is
// China Standard Time, the zone every text without a zone is read in: Java, Go, GNU
// date, macOS and PostgreSQL print it on machines in China.
struct ZoneName {
    std::string_view name; // as the reader's words are, lower-case
    const char* upper;     // as messages name it
    int offsetMinutes;
};

// The zone a lower-case word names, or nullptr.
const ZoneName* FindZoneName(std::string_view w);
// Whether a lower-case word is an abbreviation in use for more than one zone (IST,
// BST, ...): reading it either way could be wrong.
bool IsAmbiguousZone(std::string_view w);

// ---- words of days relative to today ----------------------------------------------
// Whether a text without a year (four digits in a row) holds a word that ties it to
// the day it is read on ("3天前", "昨天", "next Monday").
bool NamesRelativeTime(std::string_view utf8);

} // namespace tarnik::detail
