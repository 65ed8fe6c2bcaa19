// The date-time reader: the whole text (blanks, quotes, a count pasted in the wrong
// field), its characters as the grammar reads them, the checks on the fields read,
// and the entry points with the fixed layout's fast path. The grammar's parts are
// declared in timetext/detail/grammar.h.
#include "timetext/detail/grammar.h"

#include "text/chars.h"

#include <algorithm>
#include <cstring>

namespace tarnik {

namespace detail {

TimeTextReader::TimeTextReader(std::string_view text, const ReadOptions& options, Recording* recording)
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
TimeTextReading TimeTextReader::Read()
{
    try {
        return ReadGrammar();
    } catch (const ConversionError& e) {
        if (e.code() == ErrorCode::UnreadableTimeText && NamesRelativeTime(m_text))
            throw ConversionError(ErrorCode::RelativeTime, m_text);
        throw;
    }
}

TimeTextReading TimeTextReader::ReadGrammar()
{
    Unwrap();
    if (m_pos == m_end) throw ConversionError(ErrorCode::EmptyText, m_text);
    if (Peek() == '@') {
        ReadEpochSeconds();
        return m_r;
    }
    RefuseCount();
    int weekday = ReadWeekday();
    if (weekday < 0) weekday = ReadBareChineseWeekday();
    if (m_rec) m_rec->weekday = weekday;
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
    ApplyZoneId();
    ApplyZoneNames();
    if (m_rec)
        for (const SaidName& n : m_names) m_rec->names.push_back(n.match);
    return m_r;
}

// ---- characters ---------------------------------------------------------------
// Where character k starts in the text.
size_t TimeTextReader::ByteAt(int k) const
{
    if (m_ascii) return size_t(k);
    size_t i = 0;
    for (int j = 0; j < k; ++j) DecodeUtf8(m_text, i);
    return i;
}

// The text as typed at character k. Seldom asked, so found by decoding again.
std::string_view TimeTextReader::Original(int k) const
{
    if (m_ascii) return m_text.substr(size_t(k), 1);
    const size_t start = ByteAt(k);
    size_t i = start;
    DecodeUtf8(m_text, i);
    return m_text.substr(start, i - start);
}

// Whether the 日 at k is the day of 星期日, 礼拜日 or 周日: the rewriting leaves it,
// since a day's 日 follows its number, never these.
bool TimeTextReader::NamesWeekdayAt(int k) const
{
    return (k >= 1 && WeekdayWordLength(&m_c[size_t(k - 1)]) == 1) ||
           (k >= 2 && WeekdayWordLength(&m_c[size_t(k - 2)]) == 2);
}

// The rewriting picked by the character at CP936 byte offset 4 (see the header).
// It goes by what was typed: "／" folds to "/" but is no slash here.
void TimeTextReader::Rewrite()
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
            if (c == kYearMark || c == kMonthMark)
                c = '-';
            else if (c == kDayMark && !NamesWeekdayAt(j) && FindZoneNameAt(m_text.substr(ByteAt(j))).bytes == 0)
                c = ' '; // but the 日 of 日本时间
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

int TimeTextReader::Year()
{
    const int n = DigitsAhead();
    if (n == 0) FailAt();
    if (n <= 2) FailTwoDigitYear(m_pos);
    if (n != 4) FailAt(m_pos, "年份要写四位数字");
    const int at = m_pos;
    const int year = Digits(4);
    Note(Role::Year, at);
    return year;
}

// A year of one or two digits at `at`: said so, unless four digits stand elsewhere in
// the text, which is then a form the reader does not know, refused where it stopped.
void TimeTextReader::FailTwoDigitYear(int at) const
{
    for (int k = 0, run = 0; k <= m_end; ++k) { // the zero after the text ends the last run
        if (IsDigit(m_c[size_t(k)])) {
            ++run;
        } else {
            if (run == 4) FailAt(at);
            run = 0;
        }
    }
    throw ConversionError(ErrorCode::TwoDigitYear, Given());
}

// ---- the whole text -----------------------------------------------------------
// Blanks, then quotes (" ' ` “”) or brackets around the text and a comma after it.
void TimeTextReader::Unwrap()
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
        if ((open == '"' && close == '"') || (open == '\'' && close == '\'') || (open == '`' && close == '`') ||
            (open == kOpenQuote && close == kCloseQuote) || (open == '[' && close == ']')) {
            ++m_pos;
            --m_end;
            trim();
        }
    }
    std::fill_n(m_c.begin() + m_end, kLookAhead, 0);
}

// Ten digits or more and nothing else: a count pasted into the wrong field, unless
// its fourteen or twelve digits are a valid YYYYMMDDHHMMSS or YYYYMMDDHHMM, as payment
// and banking APIs write.
void TimeTextReader::RefuseCount() const
{
    const bool sign = m_c[m_pos] == '-' || m_c[m_pos] == '+';
    int k = m_pos + (sign ? 1 : 0);
    const int digitsFrom = k;
    while (k < m_end && IsDigit(m_c[k])) ++k;
    if (k != m_end || k - digitsFrom < 10) return;
    if (!sign && IsCompactDateTime(digitsFrom, k - digitsFrom)) return;
    throw ConversionError(ErrorCode::CountNotTime, Given());
}

bool TimeTextReader::IsCompactDateTime(int at, int digits) const
{
    if (digits != 14 && digits != 12) return false;
    const int year = DigitsAt(at, 4), month = DigitsAt(at + 4, 2);
    return year >= kMinYear && month >= 1 && month <= 12 && DigitsAt(at + 6, 2) >= 1 &&
           DigitsAt(at + 6, 2) <= DaysInMonth(year, month) && DigitsAt(at + 8, 2) <= 23 && DigitsAt(at + 10, 2) <= 59 &&
           (digits == 12 || DigitsAt(at + 12, 2) <= 59);
}

// ---- checks -------------------------------------------------------------------
void TimeTextReader::Validate(int weekday) const
{
    const CivilTime& t = m_r.time;
    switch (FindFault(t, weekday)) {
    case Fault::None: return;
    case Fault::Year: FailRange("年份 " + Num(t.year) + " 超出范围（" + Num(kMinYear) + "–" + Num(kMaxYear) + "）");
    case Fault::Month: FailRange("月份 " + Num(t.month) + " 超出范围（1–12）");
    case Fault::Day: FailRange(Num(t.year) + " 年 " + Num(t.month) + " 月没有 " + Num(t.day) + " 日");
    case Fault::Hour: FailRange("小时 " + Num(t.hour) + " 超出范围（0–23）");
    case Fault::Minute: FailRange("分钟 " + Num(t.minute) + " 超出范围（0–59）");
    case Fault::Second: FailRange("秒 " + Num(t.second) + " 超出范围（0–59）");
    case Fault::Weekday: {
        static const char* const kChinese[] = {"日", "一", "二", "三", "四", "五", "六"};
        throw ConversionError(ErrorCode::WeekdayMismatch, Given(),
                              Num(t.year) + " 年 " + Num(t.month) + " 月 " + Num(t.day) + " 日是星期" +
                                  kChinese[WeekdayFromCivil(t.year, t.month, t.day)]);
    }
    }
}

} // namespace detail

namespace {

// Out of line, so the fast path below stays small enough to inline at its callers.
[[gnu::noinline]] TimeTextReading ReadWithGrammar(std::string_view utf8, const ReadOptions& options)
{
    return detail::TimeTextReader(TrimBlanks(utf8), options).Read();
}

} // namespace

namespace detail {

TimeTextReading ReadAndRecord(std::string_view trimmedUtf8, const ReadOptions& options, Recording& recording)
{
    return TimeTextReader(trimmedUtf8, options, &recording).Read();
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

TimeTextReading ReadTimeText(std::string_view utf8, const ReadOptions& options)
{
    TimeTextReading r;
    if (ReadFixedLayout(utf8, r)) return r; // "-" at byte 4: nothing to rewrite
    return ReadWithGrammar(utf8, options);
}

} // namespace tarnik
