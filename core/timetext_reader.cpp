// A hand-written recursive-descent reader over the text's characters. Full-width
// forms are folded to ASCII first, so the grammar below speaks only of ASCII and the
// few Chinese marks; positions in messages count the characters of the text as given.
#include "timetext_reader.h"

#include "ansi.h"
#include "conversion_error.h"
#include "quoting.h"
#include "text_chars.h"

#include <array>
#include <string>

namespace tarnik {

namespace {

using detail::AppendUtf8;
using detail::DecodeUtf8;
using detail::FoldChar;

constexpr char32_t kYearMark = U'年', kMonthMark = U'月', kDayMark = U'日', kDayMark2 = U'号';
constexpr char32_t kHourMark = U'时', kHourMark2 = U'点', kMinuteMark = U'分', kSecondMark = U'秒';

constexpr const char* kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};
constexpr const char* kWeekdayNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                         "thursday", "friday", "saturday"};
// Abbreviations in use for more than one zone: reading them either way could be wrong.
constexpr const char* kAmbiguousZones[] = {"cst", "cdt", "ist", "bst", "ast", "adt", "est",
                                           "edt", "pst", "mst", "sst", "gst", "ect", "amt"};

enum class Designator { None, Am, Pm };

// The rewriting of a typed text, picked by the character at CP936 byte offset 4,
// right after a four-digit year: 年 turns every 年 and 月 into "-" and every 日 into
// a blank; "/" turns every "/" into "-".
enum class Rewrite { None, YearMarks, Slashes };

class Reader {
public:
    Reader(std::string_view text, bool typed)
    {
        size_t i = 0;
        while (i < text.size()) {
            if (m_n == kMaxTimeTextChars)
                throw ConversionError(ErrorCode::TextTooLong,
                                      "日期时间文本过长（超过 " + std::to_string(kMaxTimeTextChars) + " 个字符）");
            m_original[m_n++] = DecodeUtf8(text, i);
        }
        const Rewrite rewrite = typed ? RewriteOf() : Rewrite::None;
        for (int k = 0; k < m_n; ++k) m_c[k] = FoldChar(Rewritten(m_original[k], rewrite));
    }

    TimeTextReading Read()
    {
        SkipBlanks();
        if (m_pos == m_n) throw ConversionError(ErrorCode::EmptyText, "日期时间文本为空");
        const int weekday = ReadWeekday();
        const bool yearPending = ReadDate();
        ReadTimeAndZone(yearPending);
        SkipBlanks();
        if (m_pos != m_n) FailAt();
        Validate(weekday);
        return m_r;
    }

private:
    // ---- characters ---------------------------------------------------------------
    Rewrite RewriteOf() const
    {
        int offset = 0; // the CP936 byte offset of character k
        for (int k = 0; k < m_n && offset <= 4; offset += AnsiWidth(m_original[k++]))
            if (offset == 4) return m_original[k] == kYearMark ? Rewrite::YearMarks
                                    : m_original[k] == '/'     ? Rewrite::Slashes
                                                               : Rewrite::None;
        return Rewrite::None;
    }
    static char32_t Rewritten(char32_t c, Rewrite rewrite)
    {
        if (rewrite == Rewrite::YearMarks) return c == kYearMark || c == kMonthMark ? U'-' : c == kDayMark ? U' ' : c;
        if (rewrite == Rewrite::Slashes) return c == '/' ? U'-' : c;
        return c;
    }

    char32_t Peek(int k = 0) const { return m_pos + k < m_n ? m_c[m_pos + k] : 0; }
    static bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool SkipBlanks()
    {
        const int start = m_pos;
        while (m_pos < m_n && m_c[m_pos] == ' ') ++m_pos;
        return m_pos != start;
    }
    bool Accept(char32_t c)
    {
        if (Peek() != c) return false;
        ++m_pos;
        return true;
    }
    void Expect(char32_t c)
    {
        if (!Accept(c)) FailAt();
    }

    // Reads 1 to maxDigits digits; fails where no digit stands.
    int Number(int maxDigits, int* digits = nullptr)
    {
        int v = 0, n = 0;
        while (n < maxDigits && IsDigit(Peek())) {
            v = v * 10 + int(Peek() - '0');
            ++m_pos;
            ++n;
        }
        if (n == 0) FailAt();
        if (digits) *digits = n;
        return v;
    }
    int Year()
    {
        int digits = 0;
        const int y = Number(4, &digits);
        if (digits != 4) FailAt();
        return y;
    }

    // The run of ASCII letters at the reading place, lower-cased (empty if none).
    std::string_view PeekWord()
    {
        int n = 0;
        while (IsLetter(Peek(n))) {
            m_word[n] = char(Peek(n) | 0x20);
            ++n;
        }
        return {m_word.data(), size_t(n)};
    }
    // The index of the name that w is, or begins with three letters or more; else -1.
    template <size_t N> static int MatchName(const char* const (&names)[N], std::string_view w)
    {
        if (w.size() < 3) return -1;
        for (size_t i = 0; i < N; ++i)
            if (std::string_view(names[i]).substr(0, w.size()) == w) return int(i);
        return -1;
    }

    // ---- grammar ------------------------------------------------------------------
    int ReadWeekday()
    {
        const std::string_view w = PeekWord();
        const int wd = MatchName(kWeekdayNames, w);
        if (wd < 0) return -1;
        m_pos += int(w.size());
        Accept('.');
        Accept(',');
        SkipBlanks();
        return wd;
    }

    int MonthName()
    {
        const std::string_view w = PeekWord();
        const int m = MatchName(kMonthNames, w);
        if (m < 0) FailAt();
        m_pos += int(w.size());
        Accept('.');
        return m + 1;
    }

    // Reads the date; true when the year is still to come (Java's "May 20 13:14 2013").
    bool ReadDate()
    {
        CivilTime& t = m_r.time;
        if (IsLetter(Peek())) { // May 20, 2013
            t.month = MonthName();
            if (!SkipBlanks()) Expect('-');
            t.day = Number(2);
            const int afterDay = m_pos;
            Accept(',');
            const bool blank = SkipBlanks();
            if (Peek() == '-' && !blank) ++m_pos;
            if (IsYearAhead()) {
                t.year = Year();
                return false;
            }
            m_pos = afterDay;
            return true;
        }
        int digits = 0;
        const int first = Number(4, &digits);
        if (digits == 4) { // 2013-05-20, 2013年5月20日
            t.year = first;
            if (Accept(kYearMark)) {
                t.month = Number(2);
                Expect(kMonthMark);
                t.day = Number(2);
                if (!Accept(kDayMark)) Expect(kDayMark2);
                m_chineseDate = true;
                return false;
            }
            const char32_t sep = Peek();
            if (sep != '-' && sep != '/' && sep != '.') FailAt();
            ++m_pos;
            t.month = Number(2);
            Expect(sep);
            t.day = Number(2);
            m_isoDate = sep == '-';
            return false;
        }
        if (digits > 2) FailAt(m_pos - 1);
        const char32_t sep = Peek();
        if (sep == '-' || sep == '/' || sep == '.') { // 05/20/2013, 20/05/2013, 20-May-2013
            ++m_pos;
            if (IsLetter(Peek())) {
                t.day = first;
                t.month = MonthName();
            } else {
                const int second = Number(2);
                t.month = first <= 12 ? first : second;
                t.day = first <= 12 ? second : first;
            }
            Expect(sep);
            t.year = Year();
            return false;
        }
        if (!SkipBlanks()) FailAt(); // 20 May 2013
        t.day = first;
        t.month = MonthName();
        if (!SkipBlanks()) Accept('-');
        Accept(',');
        SkipBlanks();
        t.year = Year();
        return false;
    }

    // Four digits that are not the start of a time ("2013" rather than "13:14").
    bool IsYearAhead() const
    {
        for (int k = 0; k < 4; ++k)
            if (!IsDigit(Peek(k))) return false;
        return !IsDigit(Peek(4)) && Peek(4) != ':' && Peek(4) != kHourMark && Peek(4) != kHourMark2;
    }

    Designator ReadDesignator()
    {
        if (Peek() == U'上' && Peek(1) == U'午') {
            m_pos += 2;
            return Designator::Am;
        }
        if (Peek() == U'下' && Peek(1) == U'午') {
            m_pos += 2;
            return Designator::Pm;
        }
        const std::string_view w = PeekWord();
        Designator d = Designator::None;
        if (w == "am" || w == "a") d = Designator::Am;
        if (w == "pm" || w == "p") d = Designator::Pm;
        if (d != Designator::None) {
            m_pos += int(w.size());
            if (w.size() == 2) Accept('.');
        }
        return d;
    }

    void ReadTimeAndZone(bool yearPending)
    {
        CivilTime& t = m_r.time;
        const bool blank = SkipBlanks();
        if (m_pos == m_n && !yearPending) return; // a date alone: midnight
        const bool isoT = !blank && m_isoDate && (Peek() == 'T' || Peek() == 't') && IsDigit(Peek(1));
        if (isoT)
            ++m_pos;
        else if (!blank && !m_chineseDate)
            FailAt();

        Designator d = isoT ? Designator::None : ReadDesignator();
        if (d != Designator::None) SkipBlanks();
        t.hour = Number(2);
        bool hourAlone = false;
        if (Accept(':')) {
            t.minute = Number(2);
            if (Accept(':')) {
                t.second = Number(2);
                if ((Peek() == '.' || Peek() == ',') && IsDigit(Peek(1))) {
                    ++m_pos;
                    int scale = 100;
                    while (IsDigit(Peek())) { // digits past the millisecond are dropped
                        t.millisecond += int(Peek() - '0') * scale;
                        scale /= 10;
                        ++m_pos;
                    }
                }
            }
        } else if (Accept(kHourMark) || Accept(kHourMark2)) {
            if (IsDigit(Peek())) {
                t.minute = Number(2);
                Expect(kMinuteMark);
                if (IsDigit(Peek())) {
                    t.second = Number(2);
                    Expect(kSecondMark);
                }
            }
        } else {
            hourAlone = true; // "1 PM": only with a designator
        }
        if (d == Designator::None && !isoT) {
            const int before = m_pos;
            SkipBlanks();
            d = ReadDesignator();
            if (d == Designator::None) m_pos = before;
        }
        if (hourAlone && d == Designator::None) FailAt();
        if (d != Designator::None && t.hour <= 12) {
            if (d == Designator::Am && t.hour == 12) t.hour = 0;
            if (d == Designator::Pm && t.hour < 12) t.hour += 12;
        }
        if (ReadZone()) ReadZoneComment();
        if (yearPending) {
            if (!SkipBlanks()) FailAt();
            t.year = Year();
        }
    }

    // Z, UTC, GMT, UT, each perhaps with an offset, or an offset alone.
    bool ReadZone()
    {
        const int before = m_pos;
        SkipBlanks();
        const std::string_view w = PeekWord();
        if (w == "z") {
            ++m_pos;
            m_r.offsetSeconds = 0;
            return true;
        }
        if (w == "utc" || w == "gmt" || w == "ut") {
            m_pos += int(w.size());
            m_r.offsetSeconds = 0;
            if (Peek() == '+' || Peek() == '-') ReadOffset();
            return true;
        }
        if (!w.empty()) {
            for (const char* z : kAmbiguousZones)
                if (w == z) {
                    std::string abbr(w);
                    for (char& c : abbr) c = char(c & ~0x20);
                    throw ConversionError(ErrorCode::AmbiguousZone,
                                          "日期时间" + Quoted() + "中的时区缩写“" + abbr +
                                              "”在不同地区代表不同的时区，无法确定；请改用 UTC 偏移，如 +08:00");
                }
        }
        if (Peek() == '+' || Peek() == '-') {
            ReadOffset();
            return true;
        }
        m_pos = before;
        return false;
    }

    void ReadOffset()
    {
        const int sign = Peek() == '-' ? -1 : 1;
        ++m_pos;
        int digits = 0;
        m_offsetHours = Number(2, &digits);
        int minutes = 0;
        if (digits == 2 && IsDigit(Peek())) { // +HHMM
            minutes = Number(2, &digits);
            if (digits != 2) FailAt();
        } else if (Accept(':')) {
            minutes = Number(2, &digits);
            if (digits != 2) FailAt();
        }
        m_offsetMinutes = minutes;
        m_r.offsetSeconds = sign * (m_offsetHours * 3600 + minutes * 60);
    }

    // "(中国标准时间)" after a zone, as JavaScript writes it: a name for the offset.
    void ReadZoneComment()
    {
        const int before = m_pos;
        SkipBlanks();
        if (!Accept('(')) {
            m_pos = before;
            return;
        }
        while (m_pos < m_n && Peek() != ')') ++m_pos;
        Expect(')');
    }

    // ---- checks -------------------------------------------------------------------
    void Validate(int weekday) const
    {
        const CivilTime& t = m_r.time;
        if (t.year < kMinYear || t.year > kMaxYear)
            FailRange("年份 " + std::to_string(t.year) + " 超出范围（1–9999）");
        if (t.month < 1 || t.month > 12) FailRange("月份 " + std::to_string(t.month) + " 超出范围（1–12）");
        if (t.day < 1 || t.day > DaysInMonth(t.year, t.month))
            FailRange(std::to_string(t.year) + " 年 " + std::to_string(t.month) + " 月没有 " +
                      std::to_string(t.day) + " 日");
        if (t.hour > 23) FailRange("小时 " + std::to_string(t.hour) + " 超出范围（0–23）");
        if (t.minute > 59) FailRange("分钟 " + std::to_string(t.minute) + " 超出范围（0–59）");
        if (t.second > 59) FailRange("秒 " + std::to_string(t.second) + " 超出范围（0–59）");
        if (m_r.offsetSeconds && (m_offsetHours > 18 || m_offsetMinutes > 59))
            FailRange("时区偏移超出范围（−18:00 至 +18:00）");
        if (weekday >= 0 && weekday != WeekdayFromCivil(t.year, t.month, t.day)) {
            static const char* const kChinese[] = {"日", "一", "二", "三", "四", "五", "六"};
            throw ConversionError(ErrorCode::WeekdayMismatch,
                                  "日期时间" + Quoted() + "中的星期与日期不符：" + std::to_string(t.year) +
                                      " 年 " + std::to_string(t.month) + " 月 " + std::to_string(t.day) +
                                      " 日是星期" + kChinese[WeekdayFromCivil(t.year, t.month, t.day)]);
        }
    }

    // The text as given, quoted for a message.
    std::string Quoted() const
    {
        std::string s;
        for (int i = 0; i < m_n; ++i) AppendUtf8(s, m_original[i]);
        return QuoteText(s);
    }

    [[noreturn]] void FailAt() const { FailAt(m_pos); }
    [[noreturn]] void FailAt(int pos) const
    {
        const std::string where = pos < m_n ? "第 " + std::to_string(pos + 1) + " 个字符起无法读取"
                                            : "在第 " + std::to_string(m_n) + " 个字符后缺少内容";
        throw ConversionError(ErrorCode::UnreadableTimeText, "无法识别的日期时间" + Quoted() + "：" + where);
    }
    [[noreturn]] void FailRange(const std::string& what) const
    {
        throw ConversionError(ErrorCode::FieldOutOfRange, "日期时间" + Quoted() + "无效：" + what);
    }

    // Filled up to m_n by the constructor; left uninitialised past it on purpose.
    std::array<char32_t, kMaxTimeTextChars> m_original;
    std::array<char32_t, kMaxTimeTextChars> m_c;
    std::array<char, kMaxTimeTextChars> m_word; // PeekWord's lower-cased letters
    int m_n = 0;
    int m_pos = 0;
    bool m_isoDate = false;
    bool m_chineseDate = false;
    int m_offsetHours = 0;
    int m_offsetMinutes = 0;
    TimeTextReading m_r;
};

// Out of line, so the fast path below stays small enough to inline at its callers.
[[gnu::noinline]] TimeTextReading ReadWithGrammar(std::string_view utf8, bool typed)
{
    return Reader(utf8, typed).Read();
}

} // namespace

// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" exactly, the layout the program writes and
// by far the most common input, read without the grammar. Anything else, including
// an out-of-range field, goes to the Reader, which also words the error.
bool ReadFixedLayout(std::string_view s, TimeTextReading& r)
{
    if (s.size() != 19 && s.size() != 10) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    auto d = [p](size_t i) { return unsigned(p[i] - '0'); }; // a digit is [0, 9]
    auto no = [&](size_t i) { return d(i) > 9; };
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

TimeTextReading ReadTimeText(std::string_view utf8)
{
    TimeTextReading r;
    if (ReadFixedLayout(utf8, r)) return r;
    return ReadWithGrammar(utf8, false);
}

TimeTextReading ReadTypedTimeText(std::string_view utf8)
{
    TimeTextReading r;
    if (ReadFixedLayout(utf8, r)) return r; // "-" at offset 4: nothing to rewrite
    return ReadWithGrammar(utf8, true);
}

std::int64_t MillisFromReading(const TimeTextReading& r, int defaultOffsetSeconds)
{
    const std::int64_t seconds = SecondsFromCivil(r.time) - r.offsetSeconds.value_or(defaultOffsetSeconds);
    return seconds * 1000 + r.time.millisecond;
}

} // namespace tarnik
