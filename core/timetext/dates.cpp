// The reader's dates and weekdays: the date forms of the grammar (timetext/detail/grammar.h),
// the numbers and names they are written with, and a weekday wherever it stands.
#include "timetext/detail/grammar.h"

#include <algorithm>
#include <iterator>

namespace tarnik::detail {

// ---- weekdays -----------------------------------------------------------------
// Mon, Monday, 星期一, 周一, 礼拜一 (and 日 or 天 for Sunday), with a comma or
// blanks after it; -1 when none stands here.
int TimeTextReader::ReadWeekday()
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
        const int len = WeekdayWordLength(&m_c[size_t(m_pos)]);
        if (len == 0 || m_pos + len >= m_end) return -1;
        static constexpr unsigned char kDays[] = {kDayMark, kOne, kTwo, kThree, kFour, kFive, kSix};
        const unsigned char day = Peek(len);
        for (int d = 0; d < 7; ++d)
            if (day == kDays[d]) wd = d;
        if (day == kTian) wd = 0;
        if (wd < 0) return -1;
        m_pos += len + 1;
        Note(Role::ChineseWeekday, m_pos - 1);
    }
    SkipGap();
    return wd;
}

// A weekday of one character before a month's name, as glibc's Chinese locales write
// %a: 一 5月 20 13:14:15 CST 2013. -1, reading nothing, when none stands here.
int TimeTextReader::ReadBareChineseWeekday()
{
    static constexpr unsigned char kDays[] = {kDayMark, kOne, kTwo, kThree, kFour, kFive, kSix};
    const unsigned char* day = std::find(std::begin(kDays), std::end(kDays), Peek());
    if (day == std::end(kDays) || Peek(1) != ' ') return -1;
    int k = 1;
    while (Peek(k) == ' ') ++k;
    if (!IsMonthNameAhead(k)) return -1;
    ++m_pos;
    Note(Role::ChineseWeekday, m_pos - 1);
    SkipBlanks();
    return int(day - std::begin(kDays));
}

// A weekday in brackets after a date: (Mon), （星期一）, and Japanese's (月) or (火).
// False, reading nothing, when none stands here.
bool TimeTextReader::TakeBracketedWeekday(int& weekday)
{
    if (Peek() != '(') return false;
    const int at = m_pos++;
    static constexpr std::string_view kJapanese[] = {"日", "月", "火", "水", "木", "金", "土"};
    int wd = -1;
    if (Peek(1) == ')')
        for (int d = 0; d < 7; ++d)
            if (Original(m_pos) == kJapanese[d]) wd = d;
    if (wd >= 0) {
        ++m_pos;
        if (m_rec) m_rec->replayable = false; // a character the layouts do not read
    } else {
        wd = ReadWeekday();
    }
    if (wd < 0 || !Accept(')')) {
        m_pos = at;
        return false;
    }
    if (weekday >= 0) FailAt(at, "星期写了两次");
    weekday = wd;
    if (m_rec) m_rec->weekday = wd;
    return true;
}

void TimeTextReader::TakeWeekday(int& weekday)
{
    const int at = m_pos;
    const int wd = ReadWeekday();
    if (wd < 0) return;
    if (weekday >= 0) FailAt(at, "星期写了两次");
    weekday = wd;
    if (m_rec) m_rec->weekday = wd;
}

// A field's value in Chinese numerals (ChineseNumberAt), noted as `role`. A
// numeral that follows is left for the caller, which fails at it.
int TimeTextReader::ChineseNumber(Role role)
{
    const int at = m_pos;
    int length = 0;
    const int v = ChineseNumberAt(&m_c[size_t(m_pos)], length);
    if (length == 0) FailAt();
    m_pos += length;
    NoteNumerals(role, at);
    return v;
}

// A field in digits, or in Chinese numerals where a mark follows it.
int TimeTextReader::MarkedNumber(Role role)
{
    return IsNumeral(Peek()) ? ChineseNumber(role) : NumberAs(role, 2);
}

// 二〇一三: four numerals of one digit each.
int TimeTextReader::ChineseYear()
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
// Whether a month's name stands k characters ahead: English letters, or 一月 to
// 十二月 as Java's and JavaScript's Chinese locales write them outside 年月日, or
// 5月 as glibc's Chinese locales do (周一 5月 20 13:14:15 CST 2013).
bool TimeTextReader::IsMonthNameAhead(int k) const
{
    if (IsLetter(Peek(k))) return true;
    if (IsDigit(Peek(k))) return Peek(k + 1) == kMonthMark || (IsDigit(Peek(k + 1)) && Peek(k + 2) == kMonthMark);
    int length = 0;
    ChineseNumberAt(&m_c[size_t(m_pos + k)], length);
    return length > 0 && Peek(k + length) == kMonthMark;
}

// May, Sept., 五月, 5月: the month it names, 1 to 12.
int TimeTextReader::MonthName()
{
    if (!IsLetter(Peek())) {
        const int month = IsDigit(Peek()) ? NumberAs(Role::Month, 2) : ChineseNumber(Role::Month);
        Expect(kMonthMark);
        if (month < 1 || month > 12) FailRange("月份 " + Num(month) + " 超出范围（1–12）");
        m_chineseMonth = true;
        return month;
    }
    const std::string_view w = PeekWord();
    const int m = MatchName(kMonthNames, kMonthKeys, kMonthTable, w);
    if (m < 0) FailAt();
    const int at = m_pos;
    m_pos += int(w.size());
    Note(Role::MonthName, at);
    if (Peek() == '.' && !IsDigit(Peek(1))) ++m_pos; // Sept. 1, not the "." of 2013.May.20
    return m + 1;
}

// The ending of an ordinal day (20th), which must be the day's own.
void TimeTextReader::ReadOrdinalEnding(int day)
{
    const std::string_view w = PeekWord();
    if (!IsOrdinalEnding(w)) return;
    const std::string_view right = OrdinalEnding(day);
    if (w != right) FailAt(m_pos, Num(day) + " 的序数要写作 " + Num(day) + std::string(right));
    if (m_rec) m_rec->ordinalAt = m_pos;
    m_pos += 2;
}

// The year, and AD, A.D. or CE after it; BC is before the years a count can show.
int TimeTextReader::YearOfEra()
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

// Whether the characters from the reading place on are `chars`, as typed.
bool TimeTextReader::TextAhead(std::string_view chars) const
{
    return m_text.substr(ByteAt(m_pos)).substr(0, chars.size()) == chars;
}

// An era's name before the year: 公元 and 西元 (the Common Era, as Java's G and zh_TW's
// date write it) are let go; 民國 (or 民国) years, as Taiwan's software prints them,
// count from 1912 (民國102年 is 2013); another calendar's era (令和, 平成) is
// refused, named. False when no era stands here; true for 民國.
bool TimeTextReader::ReadEra()
{
    if (Peek() != kOther) return false; // no era's first character is one the grammar knows
    if (TextAhead("公元") || TextAhead("西元")) {
        m_pos += 2;
        SkipBlanks();
        return false;
    }
    if (TextAhead("民國") || TextAhead("民国")) {
        m_pos += 2;
        SkipBlanks();
        if (m_rec) m_rec->yearOffset = 1911; // 民國102年 is 2013
        return true;
    }
    static constexpr std::string_view kOtherEras[] = {"令和", "平成", "昭和", "大正", "明治", "皇紀", "檀紀", "主体"};
    for (const std::string_view era : kOtherEras)
        if (TextAhead(era))
            FailAt(m_pos, std::string(era) + "是另一种历法的纪年，无法换算；请写公历年份，如 2013年5月20日");
    return false;
}

// 民國102年5月20日: the year of the Republic of China's calendar, then 月 and 日.
bool TimeTextReader::ReadRocDate()
{
    const int at = m_pos;
    const int n = DigitsAhead();
    if (n == 0) FailAt();
    if (n > 3) FailAt(m_pos + 3, "民國年份最多三位数字");
    const int year = Number(3) + 1911; // [1912, 2910]
    Note(Role::Year, at);
    m_r.time.year = year;
    Expect(kYearMark);
    return ReadMarkedMonthAndDay();
}

// Reads the date; true when the year is still to come (Java's "May 20 13:14 2013").
bool TimeTextReader::ReadDate()
{
    if (ReadEra()) return ReadRocDate();
    if (IsMonthNameAhead()) return ReadMonthNameFirstDate();
    const int n = DigitsAhead();
    if (n == 4) return ReadYearFirstDate();
    if (n == 8 || n == 12 || n == 14) return ReadCompactDate(n);
    if (n == 0 && DigitNumeral(Peek()) >= 0) return ReadChineseYearDate();
    if (n == 0) FailAt();
    if (n > 2) FailAt(m_pos + (n > 4 ? 4 : 2), "数字位数过多");
    return ReadDayOrMonthFirstDate();
}

// May 20, 2013; May 20th 2013; May 20 13:14:15 2013 (the year after the time);
// 五月 20日 2013.
bool TimeTextReader::ReadMonthNameFirstDate()
{
    CivilTime& t = m_r.time;
    t.month = MonthName();
    if (!SkipBlanks() && !m_chineseMonth) Expect('-'); // 五月20日, 5月20日 need no blank
    t.day = NumberAs(Role::Day, 2);
    ReadOrdinalEnding(t.day);
    if (m_chineseMonth && !Accept(kDayMark)) Accept(kDayMark2);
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
bool TimeTextReader::ReadDayOrMonthFirstDate()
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
        if (IsMonthNameAhead()) {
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
    if (IsMonthNameAhead() && !IsOrdinalEnding(PeekWord())) { // 20MAY2013, as military and banking forms write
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
    const int afterMonth = m_pos;
    if (!SkipBlanks()) Accept('-');
    SkipGap();
    if (!IsYearAhead() && IsClockAhead()) { // PostgreSQL's DMY style: Mon 20 May 13:14:15 2013 CST
        m_pos = afterMonth;
        return true;
    }
    t.year = YearOfEra();
    return false;
}

// 20130520 (ISO 8601's basic format, which "T" and a time may follow),
// 20130520131415 and 201305201314, with the time.
bool TimeTextReader::ReadCompactDate(int digits)
{
    CivilTime& t = m_r.time;
    t.year = NumberOfDigits(Role::Year, 4);
    t.month = NumberOfDigits(Role::Month, 2);
    t.day = NumberOfDigits(Role::Day, 2);
    m_basicDate = true;
    m_compactTime = digits != 8;
    return false;
}

// 月 D 日 after 年: the month and day in digits or numerals (2013年五月二十日).
bool TimeTextReader::ReadMarkedMonthAndDay()
{
    CivilTime& t = m_r.time;
    SkipGap(); // GNU date writes "2013年 05月 20日", people "二〇一六年，九月三日"
    t.month = MarkedMonth();
    Expect(kMonthMark);
    SkipGap();
    t.day = MarkedNumber(Role::Day);
    if (!Accept(kDayMark)) Expect(kDayMark2);
    m_chineseDate = true;
    return false;
}

// The month before 月, checked at once: 二〇一三年十三月 is refused for its month,
// not for the day it lacks.
int TimeTextReader::MarkedMonth()
{
    const int month = m_r.time.month = MarkedNumber(Role::Month);
    if (month < 1 || month > 12) Validate(-1); // the year's fault first, as always
    return month;
}

// 二〇一三年五月二十日
bool TimeTextReader::ReadChineseYearDate()
{
    m_r.time.year = ChineseYear();
    Expect(kYearMark);
    return ReadMarkedMonthAndDay();
}

// 2013-05-20, 2013/5/20, 2013.05.20, 2013年5月20日, 2013 May 20, 2013.May.20
bool TimeTextReader::ReadYearFirstDate()
{
    CivilTime& t = m_r.time;
    t.year = Digits(4);
    Note(Role::Year, m_pos - 4);
    if (Accept(kYearMark)) return ReadMarkedMonthAndDay();
    const unsigned char sep = Peek();
    if ((sep == ' ' || sep == '-' || sep == '.') && IsMonthNameAhead(1)) { // 2013 May 20, 2013-May-20
        ++m_pos;
        t.month = MonthName();
        if (sep != ' ')
            Expect(sep);
        else if (!SkipBlanks())
            FailAt();
        t.day = NumberAs(Role::Day, 2);
        ReadOrdinalEnding(t.day);
        return false;
    }
    if (sep != '-' && sep != '/' && sep != '.') FailAt();
    const bool marks = m_yearMarks && Original(m_pos) == "年"; // rewritten: blanks may follow each mark
    ++m_pos;
    if (marks) SkipGap();
    t.month = marks ? MarkedMonth() : NumberAs(Role::Month, 2);
    Expect(sep);
    if (marks) SkipGap();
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
void TimeTextReader::SetDayAndMonth(int first, int second, unsigned char sep)
{
    CivilTime& t = m_r.time;
    if (m_rec) m_rec->dateSeparator = sep;
    const std::optional<bool> dayFirst = DayFirst(first, second, sep, m_options.order);
    if (!dayFirst) {
        // The advice names the text's own year: a year of one or two digits is
        // the fault to report first; with none, the year is left for the reader.
        const int yearAt = m_pos + 1;
        const int yearDigits = m_c[m_pos] == sep ? DigitsAheadAt(yearAt) : 0;
        if (yearDigits >= 1 && yearDigits <= 2) FailTwoDigitYear(yearAt);
        std::string year = "YYYY";
        if (yearDigits == 4)
            for (int k = 0; k < 4; ++k) year[size_t(k)] = char(m_c[yearAt + k]);
        auto two = [](int v) { return std::string(v < 10 ? "0" : "") + Num(v); };
        throw ConversionError(ErrorCode::AmbiguousDate, Given(),
                              Num(first) + " 月 " + Num(second) + " 日，或 " + Num(second) + " 月 " + Num(first) +
                                  " 日；请写成 " + year + "-" + two(first) + "-" + two(second) + " 或 " + year + "-" +
                                  two(second) + "-" + two(first) + (yearDigits == 4 ? "" : "（YYYY 为四位年份）"));
    }
    t.day = *dayFirst ? first : second;
    t.month = *dayFirst ? second : first;
}

// Four digits that are not the start of a time ("2013" rather than "13:14").
bool TimeTextReader::IsYearAhead() const
{
    for (int k = 0; k < 4; ++k)
        if (!IsDigit(Peek(k))) return false;
    return !IsDigit(Peek(4)) && Peek(4) != ':' && Peek(4) != kHourMark && Peek(4) != kHourMark2;
}

// A weekday after the time (and its zone), as some logs write it:
// 2013-05-20 13:14:15 星期一, ... Mon.
void TimeTextReader::ReadTrailingWeekday(int& weekday)
{
    const int before = m_pos;
    if (!SkipBlanks()) return;
    const int at = m_pos;
    TakeWeekday(weekday);
    if (m_pos == at) m_pos = before;
}

} // namespace tarnik::detail
