// A hand-written recursive-descent reader over the text's characters, one byte each:
// a first pass folds full-width forms and blanks to ASCII, turns each Chinese mark
// the grammar knows into one byte above 0x7F (any other character into kOther) and
// applies the 年/slash rewriting, so the grammar below speaks only of bytes, and a
// place in it is the position, in characters, that a message names.
//
// The grammar, each form a function named for it, in the order it is tried at each
// place (the words and marks it names are the tables of timetext_names.h):
//   text     := "@" seconds                                   ReadEpochSeconds
//             | [weekday] clock gap ["on"] [weekday] date zones   ReadTimeFirst
//             | [weekday] date [between] [time zones] [year zones] trailers
//   text     ... [weekday] after the time too                 ReadTrailingWeekday
//   date     := monthname day [ordinal] gap [year [era]]      ReadMonthNameFirstDate
//             | YYYY 年 M 月 D 日|号                              ReadYearFirstDate,
//             | YYYY sep M sep D | YYYY (" "|"-") monthname (" "|"-") day   ...
//             | 〇〇〇〇 年 M 月 D 日 (numerals)                      ReadChineseYearDate
//             | YYYYMMDD ["T" HHMM[SS[fraction]]] | YYYYMMDDHHMMSS   ReadCompactDate
//             | D sep monthname sep YYYY | N sep N sep YYYY     ReadDayOrMonthFirstDate
//             | D[ordinal] ["of"] monthname gap YYYY [era] | D monthname YYYY (20MAY2013)
//   gap      := blanks | [blanks] "," [blanks]
//   between  := blanks | "T" (ISO) | "," | ":" (nginx), then weekday, "at" or a zone
//   clock    := [designator | part of day] H [":" M [":" S [fraction]]    ReadClock
//               | (时|点) [M [分 [S 秒]] | 半]] [designator]      ReadMarkedMinutes
//               (M, D, H and the minutes and seconds after marks: digits or numerals)
//   zones    := { Z | UTC[±H[H][[:]MM]] | ±H[H][[:]MM] | zone name | "(" comment ")" }
//   trailers := ["[" zone id "]"] ["m=" ±seconds]    (Java, Go)
#include "timetext_reader.h"

#include "ansi.h"
#include "conversion_error.h"
#include "text_chars.h"
#include "timetext_names.h"
#include "timetext_recording.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace tarnik {

namespace {

using namespace detail; // the tables of timetext_names.h, the notes of timetext_recording.h

// How far the grammar looks past the reading place: PeekWord's longest word.
constexpr int kLookAhead = 17;

std::string Num(int v)
{
    return std::to_string(v);
}

// "+08:00"
std::string OffsetText(int minutes)
{
    const int m = minutes < 0 ? -minutes : minutes;
    std::string s = minutes < 0 ? "−" : "+";
    s += char('0' + m / 600);
    s += char('0' + m / 60 % 10);
    s += ':';
    s += char('0' + m % 60 / 10);
    s += char('0' + m % 10);
    return s;
}

class Reader {
public:
    Reader(std::string_view text, const ReadOptions& options, Recording* recording = nullptr)
        : m_text(text), m_options(options), m_rec(recording)
    {
        if (text.size() <= kMaxTimeTextChars) {
            // Printable ASCII only, as most texts are: each byte is its character. The
            // check is one loop without an early exit, which the compiler vectorises.
            unsigned char top = 0; // the highest byte less 0x20, so 0x20 to 0x7E is 0 to 0x5E
            for (const char c : text) top = std::max(top, static_cast<unsigned char>(c - 0x20));
            std::memcpy(m_c.data(), text.data(), text.size());
            if (top <= 0x5E) {
                m_ascii = true;
                m_n = m_end = int(text.size());
                Rewrite();
                return;
            }
        }
        size_t n = 0;
        for (size_t i = 0; i < text.size(); ++n) {
            if (n == kMaxTimeTextChars)
                throw ConversionError(ErrorCode::TextTooLong, text, "超过 " + Num(kMaxTimeTextChars) + " 个字符");
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte - 0x20u < 0x5Fu) { // printable ASCII, most of any text, is itself
                m_c[n] = byte;
                ++i;
            } else {
                m_c[n] = ByteOf(DecodeUtf8(text, i));
            }
        }
        m_n = m_end = int(n);
        Rewrite();
    }

    // The text's reading, by the grammar; a text it cannot read that is said
    // relative to today is refused as such.
    TimeTextReading Read()
    {
        try {
            return ReadGrammar();
        } catch (const ConversionError& e) {
            if (e.code() == ErrorCode::UnreadableTimeText && NamesRelativeTime(m_text))
                throw ConversionError(ErrorCode::RelativeTime, m_text);
            throw;
        }
    }

private:
    TimeTextReading ReadGrammar()
    {
        Unwrap();
        if (m_pos == m_end) throw ConversionError(ErrorCode::EmptyText, m_text);
        if (Peek() == '@') {
            ReadEpochSeconds();
            return m_r;
        }
        RefuseCount();
        int weekday = ReadWeekday();
        if (m_rec) {
            m_rec->weekday = weekday;
            m_rec->yearMarks = m_yearMarks;
        }
        if (IsClockAhead()) {
            ReadTimeFirst(weekday);
        } else {
            const bool yearPending = ReadDate();
            ReadTime(yearPending, weekday);
        }
        ReadTrailingWeekday(weekday);
        ReadTrailers();
        SkipBlanks();
        if (m_pos != m_end) FailAt();
        Validate(weekday);
        return m_r;
    }

private:
    // ---- characters ---------------------------------------------------------------
    // The text as typed at character k. Seldom asked, so found by decoding again.
    std::string_view Original(int k) const
    {
        if (m_ascii) return m_text.substr(size_t(k), 1);
        size_t i = 0;
        for (int j = 0; j < k; ++j) DecodeUtf8(m_text, i);
        const size_t start = i;
        DecodeUtf8(m_text, i);
        return m_text.substr(start, i - start);
    }

    // The rewriting picked by the character at CP936 byte offset 4 (see the header).
    // It goes by what was typed: "／" folds to "/" but is no slash here.
    void Rewrite()
    {
        int k = 4, offset = 4; // one byte each
        size_t i = 4;          // where character k starts in m_text
        if (!m_ascii) {
            k = offset = 0;
            i = 0;
            for (; k < m_n && offset < 4; ++k) {
                const size_t start = i;
                const char32_t c = DecodeUtf8(m_text, i);
                offset += i - start == 1 ? 1 : AnsiWidth(c);
            }
        }
        if (k >= m_n || offset != 4) return;
        if (m_c[size_t(k)] == kYearMark) {
            m_yearMarks = true;
            for (int j = 0; j < m_n; ++j) {
                unsigned char& c = m_c[size_t(j)];
                if (c == kYearMark || c == kMonthMark) c = '-';
                else if (c == kDayMark) c = ' ';
            }
        } else if (m_c[size_t(k)] == '/' && m_text[i] == '/') {
            if (m_ascii) {
                std::replace(m_c.begin(), m_c.begin() + m_n, '/', '-');
                return;
            }
            i = 0;
            for (int j = 0; j < m_n; ++j) {
                const size_t start = i;
                DecodeUtf8(m_text, i);
                if (m_c[size_t(j)] == '/' && i - start == 1) m_c[size_t(j)] = '-';
            }
        }
    }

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
    int Year()
    {
        const int n = DigitsAhead();
        if (n == 0) FailAt();
        if (n <= 2) throw ConversionError(ErrorCode::TwoDigitYear, Given());
        if (n != 4) FailAt(m_pos, "年份要写四位数字");
        const int at = m_pos;
        const int year = Digits(4);
        Note(Role::Year, at);
        return year;
    }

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
    // ---- the whole text -----------------------------------------------------------
    // Blanks, then quotes or brackets around the text and a comma after it.
    void Unwrap()
    {
        // The zeros after the text first: SkipBlanks stops at them, also in a text of
        // nothing at all.
        std::fill_n(m_c.begin() + m_end, kLookAhead, 0);
        auto trim = [&] {
            SkipBlanks();
            while (m_end > m_pos && m_c[m_end - 1] == ' ') --m_end;
        };
        trim();
        for (int round = 0; round < 2; ++round) {
            if (m_end > m_pos && m_c[m_end - 1] == ',') {
                --m_end;
                trim();
            }
            if (m_end - m_pos < 2) break;
            const unsigned char open = m_c[size_t(m_pos)], close = m_c[size_t(m_end - 1)];
            if ((open == '"' && close == '"') || (open == '\'' && close == '\'') ||
                (open == kOpenQuote && close == kCloseQuote) || (open == '[' && close == ']')) {
                ++m_pos;
                --m_end;
                trim();
            }
        }
        std::fill_n(m_c.begin() + m_end, kLookAhead, 0);
    }

    // Ten digits or more and nothing else: a count pasted into the wrong field, unless
    // its fourteen digits are a valid YYYYMMDDHHMMSS, as payment and banking APIs write.
    void RefuseCount() const
    {
        const bool sign = m_c[m_pos] == '-' || m_c[m_pos] == '+';
        int k = m_pos + (sign ? 1 : 0);
        const int digitsFrom = k;
        while (k < m_end && IsDigit(m_c[k])) ++k;
        if (k != m_end || k - digitsFrom < 10) return;
        if (!sign && k - digitsFrom == 14 && IsCompactDateTime(digitsFrom)) return;
        throw ConversionError(ErrorCode::CountNotTime, Given());
    }
    int DigitsAt(int at, int n) const
    {
        int v = 0;
        for (int k = 0; k < n; ++k) v = v * 10 + int(m_c[size_t(at + k)] - '0');
        return v;
    }
    bool IsCompactDateTime(int at) const
    {
        const int year = DigitsAt(at, 4), month = DigitsAt(at + 4, 2);
        return year >= kMinYear && month >= 1 && month <= 12 && DigitsAt(at + 6, 2) >= 1 &&
               DigitsAt(at + 6, 2) <= DaysInMonth(year, month) && DigitsAt(at + 8, 2) <= 23 &&
               DigitsAt(at + 10, 2) <= 59 && DigitsAt(at + 12, 2) <= 59;
    }

    // ---- weekdays -----------------------------------------------------------------
    // Mon, Monday, 星期一, 周一, 礼拜一 (and 日 or 天 for Sunday), with a comma or
    // blanks after it; -1 when none stands here.
    int ReadWeekday()
    {
        int wd = -1;
        const std::string_view w = PeekWord();
        if (const int english = MatchName(kWeekdayNames, kWeekdayKeys, kWeekdayTable, w); english >= 0) {
            const int at = m_pos;
            m_pos += int(w.size());
            Note(Role::WeekdayName, at);
            Accept('.');
            wd = english;
        } else {
            const int len = (Peek() == kXing && Peek(1) == kQi) || (Peek() == kLi && Peek(1) == kBai) ? 2
                            : Peek() == kZhou                                                 ? 1
                                                                                              : 0;
            if (len == 0 || m_pos + len >= m_end) return -1;
            static constexpr unsigned char kDays[] = {kDayMark, kOne, kTwo, kThree, kFour, kFive, kSix};
            const unsigned char day = Peek(len);
            for (int d = 0; d < 7; ++d)
                if (day == kDays[d]) wd = d;
            // As typed: the 年月日 rewriting has made the 日 of 星期日 a blank.
            if (day == kTian || (m_yearMarks && Original(m_pos + len) == "日")) wd = 0;
            if (wd < 0) return -1;
            m_pos += len + 1;
            // Not a 日 that rewriting made a blank: there the character decides where
            // the text ends.
            if (!m_yearMarks || day != ' ') Note(Role::ChineseWeekday, m_pos - 1);
        }
        SkipGap();
        return wd;
    }
    void TakeWeekday(int& weekday)
    {
        const int at = m_pos;
        const int wd = ReadWeekday();
        if (wd < 0) return;
        if (weekday >= 0) FailAt(at, "星期写了两次");
        weekday = wd;
        if (m_rec) m_rec->weekday = wd;
    }

    // ---- numbers in Chinese numerals ------------------------------------------------
    static bool IsNumeral(unsigned char c) { return NumeralValue(c) >= 0; }
    // A field's value in Chinese numerals (ChineseNumberAt), noted as `role`. A
    // numeral that follows is left for the caller, which fails at it.
    int ChineseNumber(Role role)
    {
        const int at = m_pos;
        int length = 0;
        const int v = ChineseNumberAt(&m_c[size_t(m_pos)], length);
        if (length == 0) FailAt();
        m_pos += length;
        NoteNumerals(role, at);
        return v;
    }
    void NoteNumerals(Role role, int at)
    {
        if (m_rec) m_rec->fields.push_back(FieldNote{role, at, m_pos - at, true});
    }
    // A field in digits, or in Chinese numerals where a mark follows it.
    int MarkedNumber(Role role)
    {
        return IsNumeral(Peek()) ? ChineseNumber(role) : NumberAs(role, 2);
    }
    // 二〇一三: four numerals of one digit each.
    int ChineseYear()
    {
        int year = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = DigitNumeral(Peek(k));
            if (d < 0) FailAt(m_pos + k, "年份要写四位数字");
            year = year * 10 + d;
        }
        if (DigitNumeral(Peek(4)) >= 0) FailAt(m_pos + 4, "年份要写四位数字");
        m_pos += 4;
        NoteNumerals(Role::Year, m_pos - 4);
        return year;
    }

    // ---- the date -----------------------------------------------------------------
    int MonthName()
    {
        const std::string_view w = PeekWord();
        const int m = MatchName(kMonthNames, kMonthKeys, kMonthTable, w);
        if (m < 0) FailAt();
        const int at = m_pos;
        m_pos += int(w.size());
        Note(Role::MonthName, at);
        Accept('.');
        return m + 1;
    }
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
    // The ending of an ordinal day (20th), which must be the day's own.
    void ReadOrdinalEnding(int day)
    {
        const std::string_view w = PeekWord();
        if (!IsOrdinalEnding(w)) return;
        const std::string_view right = OrdinalEnding(day);
        if (w != right) FailAt(m_pos, Num(day) + " 的序数要写作 " + Num(day) + std::string(right));
        if (m_rec) m_rec->ordinalAt = m_pos;
        m_pos += 2;
    }
    // The year, and AD, A.D. or CE after it; BC is before the years a count can show.
    int YearOfEra()
    {
        const int year = Year();
        const int before = m_pos;
        SkipBlanks();
        const std::string_view w = PeekWord();
        const bool dotted = w.size() == 1 && Peek(1) == '.' && IsLetter(Peek(2)) && Peek(3) == '.';
        const unsigned char second = dotted ? Peek(2) | 0x20 : 0;
        if (w == "ad" || w == "ce" || (dotted && w == "a" && second == 'd')) {
            m_pos += dotted ? 4 : 2;
        } else if (w == "bc" || w == "bce" || (dotted && w == "b" && second == 'c')) {
            FailRange(std::string("公元前的年份不在可换算的范围内（") + kYearRangeText + "）");
        } else {
            m_pos = before;
        }
        return year;
    }

    // Reads the date; true when the year is still to come (Java's "May 20 13:14 2013").
    bool ReadDate()
    {
        if (IsLetter(Peek())) return ReadMonthNameFirstDate();
        const int n = DigitsAhead();
        if (n == 4) return ReadYearFirstDate();
        if (n == 8 || n == 14) return ReadCompactDate(n);
        if (n == 0 && DigitNumeral(Peek()) >= 0) return ReadChineseYearDate();
        if (n == 0) FailAt();
        if (n > 2) FailAt(m_pos + (n > 4 ? 4 : 2), "数字位数过多");
        return ReadDayOrMonthFirstDate();
    }

    // May 20, 2013; May 20th 2013; May 20 13:14:15 2013 (the year after the time).
    bool ReadMonthNameFirstDate()
    {
        CivilTime& t = m_r.time;
        t.month = MonthName();
        if (!SkipBlanks()) Expect('-');
        t.day = NumberAs(Role::Day, 2);
        ReadOrdinalEnding(t.day);
        const int afterDay = m_pos;
        const bool gap = SkipGap();
        if (Peek() == '-' && !gap) ++m_pos;
        if (IsYearAhead()) {
            t.year = YearOfEra();
            return false;
        }
        m_pos = afterDay;
        return true;
    }

    // 05/20/2013, 20/05/2013, 20-May-2013, 20 May 2013, 20th of May 2013, 20MAY2013.
    bool ReadDayOrMonthFirstDate()
    {
        CivilTime& t = m_r.time;
        const int firstAt = m_pos;
        const int first = Number(2);
        const int firstEnd = m_pos;
        auto noteFirst = [&](Role role) {
            if (m_rec) m_rec->fields.push_back(FieldNote{role, firstAt, firstEnd - firstAt});
        };
        const unsigned char sep = Peek();
        if (sep == '-' || sep == '/' || sep == '.') {
            ++m_pos;
            if (IsLetter(Peek())) {
                t.day = first;
                noteFirst(Role::Day);
                t.month = MonthName();
                m_logDate = sep == '/'; // 20/May/2013:13:14:15, as web servers log
            } else {
                noteFirst(Role::First);
                const int second = NumberAs(Role::Second2, 2);
                SetDayAndMonth(first, second, sep);
            }
            Expect(sep);
            t.year = Year();
            return false;
        }
        t.day = first;
        noteFirst(Role::Day);
        if (IsLetter(Peek()) && !IsOrdinalEnding(PeekWord())) { // 20MAY2013, as military and banking forms write
            t.month = MonthName();
            SkipBlanks();
            t.year = YearOfEra();
            return false;
        }
        ReadOrdinalEnding(first);
        if (!SkipBlanks()) FailAt();
        if (PeekWord() == "of") { // 20th of May
            m_pos += 2;
            if (!SkipBlanks()) FailAt();
        }
        t.month = MonthName();
        if (!SkipBlanks()) Accept('-');
        SkipGap();
        t.year = YearOfEra();
        return false;
    }

    // 20130520 (ISO 8601's basic format, which "T" and a time may follow) and
    // 20130520131415, with the time.
    bool ReadCompactDate(int digits)
    {
        CivilTime& t = m_r.time;
        t.year = NumberOfDigits(Role::Year, 4);
        t.month = NumberOfDigits(Role::Month, 2);
        t.day = NumberOfDigits(Role::Day, 2);
        m_basicDate = true;
        m_compactTime = digits == 14;
        return false;
    }
    // Exactly n digits, which the caller has seen, noted as `role`.
    int NumberOfDigits(Role role, int n)
    {
        const int at = m_pos;
        const int v = Digits(n);
        Note(role, at);
        return v;
    }

    // 月 D 日 after 年: the month and day in digits or numerals (2013年五月二十日).
    bool ReadMarkedMonthAndDay()
    {
        CivilTime& t = m_r.time;
        SkipBlanks(); // GNU date writes "2013年 05月 20日"
        t.month = MarkedMonth();
        Expect(kMonthMark);
        SkipBlanks();
        t.day = MarkedNumber(Role::Day);
        if (!Accept(kDayMark)) Expect(kDayMark2);
        m_chineseDate = true;
        return false;
    }
    // The month before 月, checked at once: 二〇一三年十三月 is refused for its month,
    // not for the day it lacks.
    int MarkedMonth()
    {
        const int month = m_r.time.month = MarkedNumber(Role::Month);
        if (month < 1 || month > 12) Validate(-1); // the year's fault first, as always
        return month;
    }
    // 二〇一三年五月二十日
    bool ReadChineseYearDate()
    {
        m_r.time.year = ChineseYear();
        Expect(kYearMark);
        return ReadMarkedMonthAndDay();
    }

    // 2013-05-20, 2013/5/20, 2013.05.20, 2013年5月20日, 2013 May 20
    bool ReadYearFirstDate()
    {
        CivilTime& t = m_r.time;
        t.year = Digits(4);
        Note(Role::Year, m_pos - 4);
        if (Accept(kYearMark)) return ReadMarkedMonthAndDay();
        const unsigned char sep = Peek();
        if ((sep == ' ' || sep == '-') && IsLetter(Peek(1))) { // 2013 May 20, 2013-May-20
            ++m_pos;
            t.month = MonthName();
            if (sep == '-') Expect(sep);
            else if (!SkipBlanks()) FailAt();
            t.day = NumberAs(Role::Day, 2);
            ReadOrdinalEnding(t.day);
            return false;
        }
        if (sep != '-' && sep != '/' && sep != '.') FailAt();
        const bool marks = m_yearMarks && Original(m_pos) == "年"; // rewritten: blanks may follow each mark
        ++m_pos;
        if (marks) SkipBlanks();
        t.month = marks ? MarkedMonth() : NumberAs(Role::Month, 2);
        Expect(sep);
        if (marks) SkipBlanks();
        t.day = marks ? MarkedNumber(Role::Day) : NumberAs(Role::Day, 2);
        if (marks) {
            Accept(kDayMark2); // 2013年5月20号
            m_chineseDate = true;
        }
        m_isoDate = sep == '-' && !marks;
        return false;
    }

    // The two numbers before the year, in the order DayFirst gives; where it gives
    // none, refused with both readings named.
    void SetDayAndMonth(int first, int second, unsigned char sep)
    {
        CivilTime& t = m_r.time;
        if (m_rec) m_rec->dateSeparator = sep;
        const std::optional<bool> dayFirst = detail::DayFirst(first, second, sep, m_options.order);
        if (!dayFirst) {
            // The advice names the text's own year: a year of one or two digits is
            // the fault to report first; with none, the year is left for the reader.
            const int yearAt = m_pos + 1;
            const int yearDigits = m_c[m_pos] == sep ? DigitsAheadAt(yearAt) : 0;
            if (yearDigits >= 1 && yearDigits <= 2) throw ConversionError(ErrorCode::TwoDigitYear, Given());
            std::string year = "YYYY";
            if (yearDigits == 4)
                for (int k = 0; k < 4; ++k) year[size_t(k)] = char(m_c[yearAt + k]);
            auto two = [](int v) { return std::string(v < 10 ? "0" : "") + Num(v); };
            throw ConversionError(ErrorCode::AmbiguousDate, Given(),
                                  Num(first) + " 月 " + Num(second) + " 日，或 " + Num(second) + " 月 " + Num(first) +
                                      " 日；请写成 " + year + "-" + two(first) + "-" + two(second) + " 或 " + year +
                                      "-" + two(second) + "-" + two(first) + (yearDigits == 4 ? "" : "（YYYY 为四位年份）"));
        }
        t.day = *dayFirst ? first : second;
        t.month = *dayFirst ? second : first;
    }
    int DigitsAheadAt(int at) const
    {
        int n = 0;
        while (at + n < m_end && IsDigit(m_c[at + n])) ++n;
        return n;
    }

    // Four digits that are not the start of a time ("2013" rather than "13:14").
    bool IsYearAhead() const
    {
        for (int k = 0; k < 4; ++k)
            if (!IsDigit(Peek(k))) return false;
        return !IsDigit(Peek(4)) && Peek(4) != ':' && Peek(4) != kHourMark && Peek(4) != kHourMark2;
    }

    // ---- the time -----------------------------------------------------------------
    Designator ReadDesignator()
    {
        if ((Peek() == kShang || Peek() == kXia) && Peek(1) == kNoon) {
            const Designator d = Peek() == kShang ? Designator::Am : Designator::Pm;
            m_pos += 2;
            return d;
        }
        const std::string_view w = PeekWord();
        Designator d = Designator::None;
        if (w == "am" || w == "a") d = Designator::Am;
        if (w == "pm" || w == "p") d = Designator::Pm;
        if (d != Designator::None) {
            m_pos += int(w.size());
            if (w.size() == 2) {
                Accept('.');
            } else if (Peek() == '.' && (Peek(1) | 0x20) == 'm' && !IsLetter(Peek(2))) { // A.M., p.m.
                m_pos += 2;
                Accept('.');
            }
        }
        return d;
    }
    // 凌晨, 早上, 中午, 傍晚, 晚上, ... (timetext_names.h); nullptr when none stands here.
    const DayPart* ReadDayPart()
    {
        for (const DayPart& part : kDayParts) {
            if (Peek() != part.first || (part.second != 0 && Peek(1) != part.second)) continue;
            m_pos += part.second != 0 ? 2 : 1;
            if (m_rec) m_rec->dayPart = &part;
            return &part;
        }
        return nullptr;
    }

    // What may stand between date and time; false when the time cannot follow here.
    bool ReadBetweenDateAndTime(int& weekday)
    {
        bool separated = SkipBlanks();
        if (Accept(',') || (m_logDate && Accept(':'))) {
            SkipBlanks();
            separated = true;
        }
        if (!separated && !m_chineseDate) return false;
        for (;;) {
            const int before = m_pos;
            TakeWeekday(weekday);
            const std::string_view w = PeekWord();
            if (w == "at") {
                m_pos += 2;
                if (!SkipBlanks()) FailAt();
            } else if (!w.empty() && FindZoneName(w) && !IsLetter(Peek(int(w.size())))) {
                ReadZones(); // Java's zh_CN: 2013年5月20日 CST 下午1:14:15
                SkipBlanks();
            }
            if (m_pos == before) return true;
        }
    }

    // ISO 8601's basic time after a basic date: T131415, T1314, with a fraction;
    // right after the date's digits in 20130520131415.
    void ReadBasicTime()
    {
        CivilTime& t = m_r.time;
        if (!m_compactTime) ++m_pos; // the "T"
        const int n = DigitsAhead();
        if (n != 6 && n != 4) FailAt(m_pos, "时间要写作 HHMMSS 或 HHMM");
        t.hour = NumberOfDigits(Role::Hour, 2);
        t.minute = NumberOfDigits(Role::Minute, 2);
        if (n == 6) {
            t.second = NumberOfDigits(Role::Second, 2);
            ReadFraction();
        }
        ReadZones();
    }
    // The fraction of a second after its "." or ",", kept to the millisecond.
    void ReadFraction()
    {
        CivilTime& t = m_r.time;
        if ((Peek() == '.' || Peek() == ',') && IsDigit(Peek(1))) {
            ++m_pos;
            const int at = m_pos;
            int scale = 100;
            while (IsDigit(Peek())) { // digits past the millisecond are dropped
                t.millisecond += int(Peek() - '0') * scale;
                scale /= 10;
                ++m_pos;
            }
            Note(Role::Fraction, at);
        }
    }

    // The time after the date, its zones, and a year that Java's Date puts after them.
    void ReadTime(bool yearPending, int& weekday)
    {
        CivilTime& t = m_r.time;
        if (m_compactTime || (m_basicDate && (Peek() == 'T' || Peek() == 't') && IsDigit(Peek(1))))
            return ReadBasicTime();
        const bool isoT = m_isoDate && (Peek() == 'T' || Peek() == 't') && IsDigit(Peek(1));
        if (isoT) {
            ++m_pos;
        } else {
            if (!ReadBetweenDateAndTime(weekday) && m_pos != m_end) FailAt();
            if (m_pos == m_end) { // a date alone: midnight
                if (yearPending) throw ConversionError(ErrorCode::MissingYear, Given());
                return;
            }
        }
        ReadClock(isoT);
        ReadZones();
        if (yearPending) {
            const bool blank = SkipBlanks();
            if (m_pos == m_end) throw ConversionError(ErrorCode::MissingYear, Given());
            if (!blank || !IsDigit(Peek())) FailAt();
            t.year = YearOfEra();
            ReadZones(); // git and PostgreSQL: Mon May 20 13:14:15 2013 +0800
        }
    }

    // The clock time: [designator or part of the day] H [":" M [":" S [fraction]] |
    // 时 or 点 [M [分 [S 秒]] | 半]] [designator]. After ISO's "T" the hour may stand
    // alone; elsewhere only with a designator ("1 PM").
    void ReadClock(bool isoT)
    {
        CivilTime& t = m_r.time;
        const DayPart* part = isoT ? nullptr : ReadDayPart();
        Designator d = isoT || part ? Designator::None : ReadDesignator();
        if (part || d != Designator::None) SkipBlanks();
        const bool numerals = IsNumeral(Peek());
        t.hour = numerals ? ChineseNumber(Role::Hour) : NumberAs(Role::Hour, 2);
        bool hourAlone = false, withSeconds = false;
        if (!numerals && Accept(':')) {
            t.minute = NumberAs(Role::Minute, 2);
            if (Accept(':')) {
                t.second = NumberAs(Role::Second, 2);
                withSeconds = true;
                ReadFraction();
            }
        } else if (Accept(kHourMark) || Accept(kHourMark2)) {
            withSeconds = ReadMarkedMinutes();
        } else if (numerals) {
            FailAt(); // 一 alone is no hour: 一点
        } else {
            hourAlone = true;
        }
        if (d == Designator::None && !isoT && !part) {
            const int before = m_pos;
            SkipBlanks();
            d = ReadDesignator();
            if (d == Designator::None) m_pos = before;
        }
        if (hourAlone && d == Designator::None && !isoT) FailAt();
        t.hour = part ? HourOfPart(t.hour, *part) : detail::HourOfDay(t.hour, d);
        if (m_rec) m_rec->designator = d;
        if (!withSeconds && !isoT) RefuseTimeRange();
    }
    // After 时 or 点: 14分, 14分15秒, 05 (10点05), 半 (half past); true when the
    // seconds were given.
    bool ReadMarkedMinutes()
    {
        CivilTime& t = m_r.time;
        if (Accept(kHalf)) {
            t.minute = 30;
            if (m_rec) m_rec->halfPast = true;
            return false;
        }
        if (!IsDigit(Peek()) && !IsNumeral(Peek())) return false;
        t.minute = MarkedNumber(Role::Minute);
        if (!Accept(kMinuteMark) || (!IsDigit(Peek()) && !IsNumeral(Peek()))) return false;
        t.second = MarkedNumber(Role::Second);
        Expect(kSecondMark);
        return true;
    }
    // The hour of the day that an hour said in a part of the day is, or the refusal.
    int HourOfPart(int hour, const DayPart& part) const
    {
        const int h = HourInPart(hour, part);
        if (h >= 0) return h;
        throw ConversionError(ErrorCode::DayPartMismatch, Given(),
                              std::string(part.name) + "是 " + Num(part.from) + " 点至 " + Num(part.to) + " 点，" +
                                  Num(hour) + " 点不在其中");
    }

    // "1:14 PM on May 20, 2013", "13:14:15, 2013-05-20": a time before the date.
    bool IsClockAhead() const
    {
        const int n = DigitsAhead();
        return (n == 1 || n == 2) && Peek(n) == ':' && IsDigit(Peek(n + 1));
    }
    void ReadTimeFirst(int& weekday)
    {
        ReadClock(false);
        if (!SkipGap()) FailAt();
        if (PeekWord() == "on") {
            m_pos += 2;
            if (!SkipBlanks()) FailAt();
        }
        TakeWeekday(weekday);
        if (ReadDate()) throw ConversionError(ErrorCode::MissingYear, Given());
        ReadZones();
    }

    // A weekday after the time (and its zone), as some logs write it:
    // 2013-05-20 13:14:15 星期一, ... Mon.
    void ReadTrailingWeekday(int& weekday)
    {
        const int before = m_pos;
        if (!SkipBlanks()) return;
        const int at = m_pos;
        TakeWeekday(weekday);
        if (m_pos == at) m_pos = before;
    }

    // "09:00-17:00": after a time without seconds, a sign and another time is a range,
    // and so is a sign and one digit right after it ("9:00-5").
    void RefuseTimeRange()
    {
        int k = m_pos;
        while (k < m_end && m_c[k] == ' ') ++k;
        if (k < m_end && (m_c[k] == '-' || m_c[k] == '+')) {
            const bool attached = k == m_pos;
            ++k;
            while (k < m_end && m_c[k] == ' ') ++k;
            const int digits = DigitsAheadAt(k);
            if ((digits >= 1 && digits <= 2 && k + digits < m_end && m_c[k + digits] == ':') ||
                (attached && digits == 1))
                throw ConversionError(ErrorCode::PossibleTimeRange, Given());
        }
    }

    // GNU date's @1369026855: seconds since 1970-01-01 00:00:00 UTC, perhaps with a
    // sign and a fraction (kept to the millisecond).
    void ReadEpochSeconds()
    {
        ++m_pos; // the "@"
        if (m_rec) m_rec->replayable = false;
        const int sign = Accept('-') ? -1 : 1;
        if (sign > 0) Accept('+');
        const int n = DigitsAhead();
        if (n == 0) FailAt();
        if (n > 12) FailAt(m_pos + 12, "数字位数过多");
        std::int64_t millis = 0;
        for (int k = 0; k < n; ++k) millis = millis * 10 + (m_c[m_pos++] - '0');
        millis *= 1000;
        if ((Peek() == '.' || Peek() == ',') && IsDigit(Peek(1))) {
            ++m_pos;
            for (int scale = 100; IsDigit(Peek()); ++m_pos, scale /= 10) millis += (Peek() - '0') * scale;
        }
        if (m_pos != m_end) FailAt();
        millis *= sign;
        static const std::int64_t kFirst = SecondsFromCivil({kMinYear, 1, 1}) * 1000,
                                  kLast = SecondsFromCivil({kMaxYear, 12, 31, 23, 59, 59}) * 1000 + 999;
        if (millis < kFirst || millis > kLast)
            FailRange(std::string("秒数超出范围（") + kYearRangeText + "）");
        const std::int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
        m_r.time = CivilFromSeconds(seconds);
        m_r.time.millisecond = int(millis - seconds * 1000);
        m_r.offsetSeconds = 0;
    }

    // ---- zones --------------------------------------------------------------------
    // The zone as the text has named it so far, checked against what it says now:
    // name is how it says it ("CST", "UTC"), or nullptr for an offset alone.
    void SetOffset(int minutes, const char* name, int fieldsSign = 0)
    {
        if (m_rec) m_rec->zones.push_back(ZoneNote{fieldsSign != 0, minutes, fieldsSign, m_offsetFields[0], m_offsetFields[1]});
        if (m_r.offsetSeconds && *m_r.offsetSeconds != minutes * 60) {
            auto said = [](const char* n, int m) { return n ? std::string(n) : OffsetText(m); };
            throw ConversionError(ErrorCode::ZoneMismatch, Given(),
                                  said(m_zoneName, m_zoneMinutes) + " 与 " + said(name, minutes) + "（" +
                                      OffsetText(minutes) + "）不是同一时区");
        }
        if (!m_r.offsetSeconds) {
            m_zoneName = name;
            m_zoneMinutes = minutes;
        }
        m_r.offsetSeconds = minutes * 60;
    }

    // Any number of zone parts, each perhaps after blanks: Z, UTC or GMT (perhaps
    // with an offset), an offset, a zone name, or a comment in brackets.
    void ReadZones()
    {
        for (;;) {
            const int before = m_pos;
            const bool blank = SkipBlanks();
            const std::string_view w = PeekWord();
            if (w == "z" || w == "utc" || w == "gmt" || w == "ut") {
                const char* name = w == "gmt" ? "GMT" : "UTC";
                m_pos += int(w.size());
                if (Peek() == '+' || Peek() == '-') {
                    const int sign = Peek() == '-' ? -1 : 1;
                    SetOffset(ReadOffset(), name, sign); // UTC+8: the offset is the zone
                } else {
                    SetOffset(0, name);
                }
            } else if (const ZoneName* z = w.empty() ? nullptr : FindZoneName(w); z && !IsLetter(Peek(int(w.size())))) {
                m_pos += int(w.size());
                SetOffset(z->offsetMinutes, z->upper);
            } else if (!w.empty() && IsAmbiguousZone(w)) {
                std::string upper(w);
                for (char& c : upper) c = char(c & ~0x20);
                throw ConversionError(ErrorCode::AmbiguousZone, Given(), upper);
            } else if ((Peek() == '+' || Peek() == '-') && IsDigit(Peek(1))) {
                const int sign = Peek() == '-' ? -1 : 1;
                SetOffset(ReadOffset(), nullptr, sign);
            } else if (blank && Peek() == '(' && m_r.offsetSeconds) { // (中国标准时间), (CST): the zone's name
                int p = m_pos;
                while (p < m_end && m_c[size_t(p)] != ')') ++p;
                m_pos = p;
                Expect(')');
            } else {
                m_pos = before;
                return;
            }
        }
    }
    // ±H, ±HH, ±HHMM or ±HH:MM (UTC+8, +0800, -5), in minutes east of UTC.
    int ReadOffset()
    {
        const int signAt = m_pos;
        const int sign = Peek() == '-' ? -1 : 1;
        ++m_pos;
        const int n = DigitsAhead();
        int hours = 0, minutes = 0;
        m_offsetFields[1] = -1;
        auto digits = [&](Role role, int count, int& index) {
            const int at = m_pos;
            const int v = Digits(count);
            index = m_rec ? int(m_rec->fields.size()) : -1;
            Note(role, at);
            return v;
        };
        if (n == 4) {
            hours = digits(Role::OffsetHours, 2, m_offsetFields[0]);
            minutes = digits(Role::OffsetMinutes, 2, m_offsetFields[1]);
        } else if (n == 2 || n == 1) {
            hours = digits(Role::OffsetHours, n, m_offsetFields[0]);
            if (Peek() == ':') {
                ++m_pos;
                if (DigitsAhead() != 2) FailAt(m_pos, "时区偏移要写作 ±HH:MM");
                minutes = digits(Role::OffsetMinutes, 2, m_offsetFields[1]);
            }
        } else {
            FailAt(signAt, "时区偏移要写作 ±H、±HH、±HHMM 或 ±HH:MM");
        }
        const std::optional<int> total = detail::OffsetMinutes(sign, hours, minutes);
        if (!total) FailRange("时区偏移超出范围（−12:00 至 +14:00）");
        return *total;
    }

    // Java's "[Asia/Shanghai]" right after the offset, Go's "m=+0.000012345" reading
    // of its monotonic clock.
    void ReadTrailers()
    {
        if (Peek() == '[' && m_r.offsetSeconds) {
            while (m_pos < m_end && Peek() != ']' && Peek() != ' ') ++m_pos;
            Expect(']');
        }
        const int before = m_pos;
        if (SkipBlanks() && Peek() == 'm' && Peek(1) == '=' && (Peek(2) == '+' || Peek(2) == '-')) {
            m_pos += 3;
            NumberAs(Role::Ignored, 20);
            if (Accept('.')) NumberAs(Role::Ignored, 20);
        } else {
            m_pos = before;
        }
    }

    // ---- checks -------------------------------------------------------------------
    void Validate(int weekday) const
    {
        const CivilTime& t = m_r.time;
        switch (detail::FindFault(t, weekday)) {
        case detail::Fault::None: return;
        case detail::Fault::Year: FailRange("年份 " + Num(t.year) + " 超出范围（1–9999）");
        case detail::Fault::Month: FailRange("月份 " + Num(t.month) + " 超出范围（1–12）");
        case detail::Fault::Day: FailRange(Num(t.year) + " 年 " + Num(t.month) + " 月没有 " + Num(t.day) + " 日");
        case detail::Fault::Hour: FailRange("小时 " + Num(t.hour) + " 超出范围（0–23）");
        case detail::Fault::Minute: FailRange("分钟 " + Num(t.minute) + " 超出范围（0–59）");
        case detail::Fault::Second: FailRange("秒 " + Num(t.second) + " 超出范围（0–59）");
        case detail::Fault::Weekday: {
            static const char* const kChinese[] = {"日", "一", "二", "三", "四", "五", "六"};
            throw ConversionError(ErrorCode::WeekdayMismatch, Given(),
                                  Num(t.year) + " 年 " + Num(t.month) + " 月 " + Num(t.day) + " 日是星期" +
                                      kChinese[WeekdayFromCivil(t.year, t.month, t.day)]);
        }
        }
    }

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
    Recording* m_rec; // nullptr unless asked to record
    int m_offsetFields[2] = {-1, -1}; // the fields of the offset read last, as m_rec holds them
    // Filled up to m_n by the constructor, and left uninitialised past it on purpose:
    // each character as the grammar reads it, then zeros from m_end on.
    std::array<unsigned char, kMaxTimeTextChars + kLookAhead> m_c;
    bool m_ascii = false;        // every character one byte of printable ASCII
    std::array<char, 16> m_word; // PeekWord's lower-cased letters
    int m_n = 0;
    int m_pos = 0;
    int m_end = 0;
    bool m_yearMarks = false;    // 年, 月 and 日 rewritten (see the header)
    bool m_isoDate = false;      // YYYY-MM-DD, which "T" may follow
    bool m_basicDate = false;    // YYYYMMDD, which "T" and HHMMSS may follow
    bool m_compactTime = false;  // YYYYMMDDHHMMSS: the time follows the date's digits
    bool m_chineseDate = false;  // 年月日, which the time may follow without a blank
    bool m_logDate = false;      // 20/May/2013, which ":" and the time may follow
    const char* m_zoneName = nullptr; // how the text named its zone first (nullptr: by its offset)
    int m_zoneMinutes = 0;
    TimeTextReading m_r;

};

// Out of line, so the fast path below stays small enough to inline at its callers.
[[gnu::noinline]] TimeTextReading ReadWithGrammar(std::string_view utf8, const ReadOptions& options)
{
    return Reader(detail::TrimBlanks(utf8), options).Read();
}

} // namespace

namespace detail {

TimeTextReading ReadAndRecord(std::string_view trimmedUtf8, const ReadOptions& options, Recording& recording)
{
    return Reader(trimmedUtf8, options, &recording).Read();
}

std::optional<bool> DayFirst(int first, int second, unsigned char separator, DateOrder order)
{
    if (separator == '.' || first > 12) return true;
    if (second > 12 || first == second || first < 1 || second < 1) return false;
    if (order == DateOrder::Refuse) return std::nullopt;
    return order == DateOrder::DayFirst;
}

Fault FindFault(const CivilTime& t, int weekday)
{
    if (t.year < kMinYear || t.year > kMaxYear) return Fault::Year;
    if (t.month < 1 || t.month > 12) return Fault::Month;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return Fault::Day;
    if (t.hour > 23) return Fault::Hour;
    if (t.minute > 59) return Fault::Minute;
    if (t.second > 59) return Fault::Second;
    if (weekday >= 0 && weekday != WeekdayFromCivil(t.year, t.month, t.day)) return Fault::Weekday;
    return Fault::None;
}

int MonthOfName(std::string_view letters)
{
    return MatchName(kMonthNames, kMonthKeys, kMonthTable, letters);
}

int WeekdayOfName(std::string_view letters)
{
    return MatchName(kWeekdayNames, kWeekdayKeys, kWeekdayTable, letters);
}

} // namespace detail

// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" exactly, the layout the program writes and
// by far the most common input, read without the grammar. Anything else, including
// an out-of-range field, goes to the Reader, which also words the error.
bool ReadFixedLayout(std::string_view s, TimeTextReading& r)
{
    if (s.size() != 19 && s.size() != 10) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    auto d = [p](size_t i) { return unsigned(p[i] - '0'); }; // a digit is [0, 9]
    auto no = [&](size_t i) { return unsigned(d(i) > 9); }; // 0 or 1, so "|" takes no branch
    auto two = [&](size_t i) { return d(i) * 10 + d(i + 1); };
    if (no(0) | no(1) | no(2) | no(3) | no(5) | no(6) | no(8) | no(9) || p[4] != '-' || p[7] != '-') return false;
    CivilTime& t = r.time;
    t.year = int(two(0) * 100 + two(2)); // [0, 9999]
    t.month = int(two(5));               // [0, 99]
    t.day = int(two(8));                 // [0, 99]
    if (s.size() == 19) {
        if (no(11) | no(12) | no(14) | no(15) | no(17) | no(18) || p[10] != ' ' || p[13] != ':' || p[16] != ':')
            return false;
        t.hour = int(two(11));
        t.minute = int(two(14));
        t.second = int(two(17));
    }
    return t.hour < 24 && t.minute < 60 && t.second < 60 && IsValidDate(t.year, t.month, t.day);
}

TimeTextReading ReadTimeText(std::string_view utf8, const ReadOptions& options)
{
    TimeTextReading r;
    if (ReadFixedLayout(utf8, r)) return r; // "-" at byte 4: nothing to rewrite
    return ReadWithGrammar(utf8, options);
}

} // namespace tarnik
