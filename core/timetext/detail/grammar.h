// The date-time reader's grammar, as one class over the text's characters, one
// byte each: the constructor folds full-width forms and blanks to ASCII, turns each
// Chinese mark the grammar knows into one byte above 0x7F (any other character into
// kOther) and applies the 年/slash rewriting, so the grammar speaks only of bytes, and
// a place in it is the position, in characters, that a message names. Its parts
// live in a file each: the whole text, its characters and the checks in
// reader.cpp; dates and weekdays in dates.cpp; clocks and parts of
// the day in clock.cpp; zones and trailers in zones.cpp (all in core/timetext/).
//
// The grammar, each form a function named for it, in the order it is tried at each
// place (the words and marks it names are the tables of timetext/detail/names.h):
//   text     := "@" seconds                                   ReadEpochSeconds
//             | [weekday] clock gap ["on"] [weekday] date zones   ReadTimeFirst
//             | [weekday] date [between] [time zones] [year zones] trailers
//   text     ... [weekday] after the time too                 ReadTrailingWeekday
//   date     := monthname day [ordinal | 日] gap [year [era]]  ReadMonthNameFirstDate
//             | YYYY 年 M 月 D 日|号                              ReadYearFirstDate,
//             | YYYY sep M sep D | YYYY (" "|"-"|".") monthname (" "|"-"|".") day
//             | 〇〇〇〇 年 M 月 D 日 (numerals)                      ReadChineseYearDate
//             | YYYYMMDD ["T" HHMM[SS[fraction]] | "T" clock] | YYYYMMDDHHMM[SS]   ReadCompactDate
//             | D sep monthname sep YYYY | N sep N sep YYYY     ReadDayOrMonthFirstDate
//             | D[ordinal] ["of"] monthname gap (YYYY [era] | clock year) | D monthname YYYY
//   monthname:= an English name, or 一月 … 十二月                   MonthName
//   gap      := blanks | [blanks] "," [blanks]   (、 and ， read as ",")
//   between  := blanks | "T" (ISO) | "," | ":" (nginx), then "(" weekday ")", weekday,
//               "at" or a zone                                ReadBetweenDateAndTime
//   clock    := [part] H [":" M [":" S [fraction]] | (时|点) [M [分 [S 秒]] | 半]] [part]
//               (a part after the clock only if it may follow it; the hour checked
//               against the part's hours)                      ReadClock, ReadDayPart
//               (M, D, H and the minutes and seconds after marks: digits or numerals)
//   zones    := { Z | UTC[±H[H][[:]MM]] | ±H[H][[:]MM] | zone name | Area/City
//               | CLDR name | ("(" | "[") CLDR name (")" | "]") | "(" comment ")" }
//               (a lone letter but Z is refused)          ReadZones, ReadZoneName
//   (a CLDR name, or GMT+8, may also stand between date and time, against the time:
//   2013/5/20 日本时间14:14:15)
//   trailers := ["[" zones | zone id "]"] ["m=" ±seconds]    (Java, Go)    ReadTrailers
// A zone id and a CLDR name are applied once the wall time is known (ApplyZoneId,
// ApplyZoneNames).
// Internal to core/.
#pragma once

#include "text/ansi.h"
#include "conversion_error.h"
#include "timetext/detail/names.h"
#include "timetext/reader.h"
#include "zone/time_zone.h"
#include "timetext/detail/recording.h"
#include "zone/names.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnik::detail {

// How far the grammar looks past the reading place: PeekWord's longest word.
inline constexpr int kLookAhead = 17;

inline std::string Num(int v)
{
    return std::to_string(v);
}

class TimeTextReader {
public:
    TimeTextReader(std::string_view text, const ReadOptions& options, Recording* recording = nullptr);
    TimeTextReading Read();

private:
    TimeTextReading ReadGrammar();
    std::string_view Original(int k) const;

    void Rewrite();
    bool NamesWeekdayAt(int k) const;

    // The character k places ahead; 0 past the end (the text is followed by zeros).
    unsigned char Peek(int k = 0) const { return m_c[size_t(m_pos + k)]; }
    static bool IsDigit(unsigned char c) { return c - unsigned('0') < 10; }
    static bool IsLetter(unsigned char c) { return unsigned(c | 0x20) - unsigned('a') < 26; }
    bool SkipBlanks()
    {
        const int start = m_pos;
        int p = start;
        while (m_c[size_t(p)] == ' ') ++p; // stops at the zeros
        m_pos = p;
        return p != start;
    }
    bool Accept(unsigned char c)
    {
        if (Peek() != c) return false;
        ++m_pos;
        return true;
    }
    void Expect(unsigned char c)
    {
        if (!Accept(c)) FailAt();
    }
    int DigitsAhead() const
    {
        int n = 0;
        while (IsDigit(Peek(n))) ++n;
        return n;
    }

    // Reads 1 to maxDigits digits; fails where no digit stands, and where more
    // digits follow than the field takes (a number is never split in two).
    [[gnu::always_inline]] int Number(int maxDigits)
    {
        const unsigned char* p = &m_c[size_t(m_pos)];
        unsigned v = 0; // wraps harmlessly on a run too long to be taken
        int n = 0;
        for (; IsDigit(p[n]); ++n) v = v * 10 + unsigned(p[n] - '0'); // stops at the zeros
        if (n == 0) FailAt();
        if (n > maxDigits) FailAt(m_pos + maxDigits, "数字位数过多");
        m_pos += n;
        return int(v);
    }
    // Number, noting what the digits are.
    int NumberAs(Role role, int maxDigits)
    {
        const int at = m_pos;
        const int v = Number(maxDigits);
        Note(role, at);
        return v;
    }
    // Notes that the characters from `at` to the reading place were read as `role`.
    void Note(Role role, int at)
    {
        if (m_rec) m_rec->fields.push_back(FieldNote{role, at, m_pos - at});
    }
    // Reads exactly n digits, which the caller has seen.
    int Digits(int n)
    {
        int v = 0;
        for (int k = 0; k < n; ++k) v = v * 10 + int(m_c[m_pos++] - '0');
        return v;
    }
    int Year();
    [[noreturn]] void FailTwoDigitYear(int at) const;

    // The run of ASCII letters at the reading place, lower-cased (empty if none).
    std::string_view PeekWord()
    {
        int n = 0;
        while (n < int(m_word.size()) && IsLetter(Peek(n))) { // stops at the zeros
            m_word[size_t(n)] = char(Peek(n) | 0x20);
            ++n;
        }
        return {m_word.data(), size_t(n)};
    }
    void Unwrap();
    void RefuseCount() const;
    int DigitsAt(int at, int n) const
    {
        int v = 0;
        for (int k = 0; k < n; ++k) v = v * 10 + int(m_c[size_t(at + k)] - '0');
        return v;
    }
    bool IsCompactDateTime(int at, int digits) const;

    int ReadWeekday();
    int ReadBareChineseWeekday();
    bool TakeBracketedWeekday(int& weekday);
    void TakeWeekday(int& weekday);

    // ---- numbers in Chinese numerals ------------------------------------------------
    static bool IsNumeral(unsigned char c) { return NumeralValue(c) >= 0; }
    int ChineseNumber(Role role);
    void NoteNumerals(Role role, int at)
    {
        if (m_rec) m_rec->fields.push_back(FieldNote{role, at, m_pos - at, true});
    }
    int MarkedNumber(Role role);
    int ChineseYear();
    bool IsMonthNameAhead(int k = 0) const;
    int MonthName();
    // Blanks, or a comma with blanks around it, between fields; whether any stood.
    bool SkipGap()
    {
        bool gap = SkipBlanks();
        if (Accept(',')) {
            SkipBlanks();
            gap = true;
        }
        return gap;
    }
    void ReadOrdinalEnding(int day);
    int YearOfEra();
    bool TextAhead(std::string_view chars) const;
    bool ReadEra();
    bool ReadRocDate();
    bool ReadDate();
    bool ReadMonthNameFirstDate();
    bool ReadDayOrMonthFirstDate();
    bool ReadCompactDate(int digits);
    // Exactly n digits, which the caller has seen, noted as `role`.
    int NumberOfDigits(Role role, int n)
    {
        const int at = m_pos;
        const int v = Digits(n);
        Note(role, at);
        return v;
    }

    bool ReadMarkedMonthAndDay();
    int MarkedMonth();
    bool ReadChineseYearDate();
    bool ReadYearFirstDate();
    void SetDayAndMonth(int first, int second, unsigned char sep);
    int DigitsAheadAt(int at) const
    {
        int n = 0;
        while (at + n < m_end && IsDigit(m_c[at + n])) ++n;
        return n;
    }

    bool IsYearAhead() const;

    const DayPart* ReadDayPart(bool afterClock);
    bool ReadBetweenDateAndTime(int& weekday);
    void ReadBasicTime();
    void ReadFraction();
    void ReadTime(bool yearPending, int& weekday);
    void ReadClock(bool isoT);
    bool ReadMarkedMinutes();
    int HourOfPart(int hour, const DayPart& part) const;

    bool IsClockAhead() const;
    void ReadTimeFirst(int& weekday);
    void ReadTrailingWeekday(int& weekday);
    void RefuseTimeRange();
    void ReadEpochSeconds();
    void SetOffset(int minutes, const char* name, int fieldsSign = 0);
    void ReadZones();
    int ReadOffset();
    void ReadZoneComment();
    int ZoneIdAhead(bool bracketed) const;
    void ReadZoneId(int length);
    void ApplyZoneId();
    size_t ByteAt(int k) const;
    bool ReadZoneName();
    bool ReadBracketedZoneName();
    bool KeepNameToCheck(const std::string& name, std::optional<int> ownMinutes = std::nullopt);
    void ApplyZoneNames();
    void ReadTrailers();
    void Validate(int weekday) const;

    // The text as given (blanks around it left out), for messages.
    std::string Given() const { return std::string(m_text); }

    [[noreturn, gnu::cold]] void FailAt() const { FailAt(m_pos); }
    [[noreturn, gnu::cold]] void FailAt(int pos, const std::string& expected = {}) const
    {
        throw ConversionError(ErrorCode::UnreadableTimeText, Given(), expected, pos);
    }
    [[noreturn, gnu::cold]] void FailRange(const std::string& what) const
    {
        throw ConversionError(ErrorCode::FieldOutOfRange, Given(), what);
    }

    std::string_view m_text;
    const ReadOptions& m_options;
    Recording* m_rec;                 // nullptr unless asked to record
    int m_offsetFields[2] = {-1, -1}; // the fields of the offset read last, as m_rec holds them
    // Filled up to m_n by the constructor, and left uninitialised past it on purpose:
    // each character as the grammar reads it, then zeros from m_end on.
    std::array<unsigned char, kMaxTimeTextChars + kLookAhead> m_c;
    bool m_ascii = false;        // every character one byte of printable ASCII
    std::array<char, 16> m_word; // PeekWord's lower-cased letters
    int m_n = 0;
    int m_pos = 0;
    int m_end = 0;
    bool m_yearMarks = false;         // 年, 月 and 日 rewritten (see the header)
    bool m_isoDate = false;           // YYYY-MM-DD, which "T" may follow
    bool m_basicDate = false;         // YYYYMMDD, which "T" and HHMMSS may follow
    bool m_compactTime = false;       // YYYYMMDDHHMM[SS]: the time follows the date's digits
    bool m_chineseDate = false;       // 年月日, which the time may follow without a blank
    bool m_logDate = false;           // 20/May/2013, which ":" and the time may follow
    bool m_chineseMonth = false;      // 五月 outside 年月日, which 日 may follow the day
    bool m_offsetBeforeClock = false; // reading an offset that a clock follows (GMT+813:14:15)
    const char* m_zoneName = nullptr; // how the text named its zone first (nullptr: by its offset)
    int m_zoneMinutes = 0;
    std::optional<TimeZone> m_zoneId; // a zone named by its id (Asia/Shanghai)
    std::string m_zoneIdName;
    // Zone names of CLDR's (中国标准时间, CDT beside -0500), each checked once the wall
    // time is known: as written, and what the table makes of it.
    struct SaidName {
        std::string text;
        ZoneNameMatch match;
        std::optional<int> ownMinutes = std::nullopt; // an abbreviation's offset in the reader's own table (CST's)
    };
    std::vector<SaidName> m_names;
    TimeTextReading m_r;
};

} // namespace tarnik::detail
