// The reader's clocks: the time after or before a date, its designator or part of
// the day, ISO 8601's basic time, and GNU date's seconds since 1970.
#include "timetext/detail/grammar.h"

namespace tarnik::detail {

// ---- the time -----------------------------------------------------------------
// A designator or part of the day (timetext/detail/names.h): before the clock any of them,
// after it only those that may follow it. AM and PM in any case, with dots (A.M.,
// p.m.); a letter alone is no designator (RFC 822's zone letters A and P).
// nullptr when none stands here.
const DayPart* TimeTextReader::ReadDayPart(bool afterClock)
{
    const DayPart* found = nullptr;
    const std::string_view w = PeekWord();
    if (w == "am" || w == "pm") {
        found = w == "am" ? &kAm : &kPm;
        m_pos += 2;
        Accept('.');
    } else if ((w == "a" || w == "p") && Peek(1) == '.' && (Peek(2) | 0x20) == 'm' && !IsLetter(Peek(3))) {
        found = w == "a" ? &kAm : &kPm;
        m_pos += 3;
        Accept('.');
    } else if (w.empty()) {
        for (const DayPart& part : kDayParts) {
            if (part.first == 0 || Peek() != part.first || (part.second != 0 && Peek(1) != part.second)) continue;
            if (afterClock && !part.afterClock) break;
            m_pos += part.second != 0 ? 2 : 1;
            found = &part;
            break;
        }
    }
    if (found && m_rec) m_rec->dayPart = found;
    return found;
}

// What may stand between date and time; false when the time cannot follow here.
bool TimeTextReader::ReadBetweenDateAndTime(int& weekday)
{
    bool separated = SkipBlanks();
    if (Accept(',') || (m_logDate && Accept(':'))) {
        SkipBlanks();
        separated = true;
    }
    if (!separated && !m_chineseDate && Peek() != '(') return false; // (Mon) may follow the date at once
    for (;;) {
        const int before = m_pos;
        if (TakeBracketedWeekday(weekday)) SkipGap(); // 2013年5月20日(月) 13時14分, 2013年5月20日（星期一），13:14
        TakeWeekday(weekday);
        const std::string_view w = PeekWord();
        if (w == "at") {
            m_pos += 2;
            if (!SkipBlanks()) FailAt();
        } else if (ReadZoneName()) { // ICU's 2013年5月20日星期一 中国标准时间 13:14:15, 日本时间14:14:15
            SkipBlanks();
        } else if ((!w.empty() && FindZoneName(w) && !IsLetter(Peek(int(w.size())))) ||
                   ((w == "gmt" || w == "utc") && (Peek(3) == '+' || Peek(3) == '-' || Peek(3) == ' '))) {
            // Java's zh_CN: 2013年5月20日 CST 下午1:14:15; ICU's zh: 2013/5/20 GMT+8 13:14:15, and its
            // GMT+813:14:15, where the clock's two digits of hour follow the offset's at once.
            m_offsetBeforeClock = true;
            ReadZones();
            m_offsetBeforeClock = false;
            SkipBlanks();
        }
        if (m_pos == before) return true;
    }
}

// ISO 8601's basic time after a basic date: T131415, T1314, with a fraction;
// right after the date's digits in 20130520131415; T13:14:15 as many programs mix them.
void TimeTextReader::ReadBasicTime()
{
    CivilTime& t = m_r.time;
    if (!m_compactTime) ++m_pos; // the "T"
    const int n = DigitsAhead();
    if (!m_compactTime && n <= 2 && Peek(n) == ':') { // an extended time: 20130520T13:14:15.123
        ReadClock(true);
        ReadZones();
        return;
    }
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
void TimeTextReader::ReadFraction()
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
void TimeTextReader::ReadTime(bool yearPending, int& weekday)
{
    CivilTime& t = m_r.time;
    if (m_compactTime || (m_basicDate && (Peek() == 'T' || Peek() == 't') && IsDigit(Peek(1)))) return ReadBasicTime();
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
// 时 or 点 [M [分 [S 秒]] | 半]] [designator], the hour checked against what stands
// beside it. After ISO's "T" the hour may stand alone; elsewhere only with a
// designator ("1 PM").
void TimeTextReader::ReadClock(bool isoT)
{
    CivilTime& t = m_r.time;
    const DayPart* part = isoT ? nullptr : ReadDayPart(false);
    if (part) SkipBlanks();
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
    if (!part && !isoT) {
        const int before = m_pos;
        SkipBlanks();
        part = ReadDayPart(true);
        if (!part) m_pos = before;
    }
    if (hourAlone && !part && !isoT) FailAt();
    if (part) t.hour = HourOfPart(t.hour, *part);
    if (!withSeconds && !isoT) RefuseTimeRange();
}

// After 时 or 点: 14分, 14分15秒, 05 (10点05), 半 (half past); true when the
// seconds were given.
bool TimeTextReader::ReadMarkedMinutes()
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
int TimeTextReader::HourOfPart(int hour, const DayPart& part) const
{
    if (hour > 23) return hour; // no hour of any day: the range check names it
    const int h = HourInPart(hour, part);
    if (h >= 0) return h;
    const char* is = part.first == 0 ? " 是 " : "是 "; // AM 是, 凌晨是
    throw ConversionError(ErrorCode::DayPartMismatch, Given(),
                          std::string(part.name) + is + Num(part.from) + " 点至 " + Num(part.to) + " 点，" + Num(hour) +
                              " 点不在其中");
}

// "1:14 PM on May 20, 2013", "13:14:15, 2013-05-20", "下午1:14 2013年5月20日": a time
// before the date, perhaps after a part of the day.
bool TimeTextReader::IsClockAhead() const
{
    int k = 0;
    for (const DayPart& part : kDayParts)
        if (part.first != 0 && Peek() == part.first && (part.second == 0 || Peek(1) == part.second)) {
            k = part.second != 0 ? 2 : 1;
            while (Peek(k) == ' ') ++k;
            break;
        }
    int n = 0;
    while (IsDigit(Peek(k + n))) ++n;
    return (n == 1 || n == 2) && Peek(k + n) == ':' && IsDigit(Peek(k + n + 1));
}

void TimeTextReader::ReadTimeFirst(int& weekday)
{
    ReadClock(false);
    const bool gap = SkipGap();
    if (m_pos == m_end) throw ConversionError(ErrorCode::MissingDate, Given());
    if (!gap) FailAt();
    if (PeekWord() == "on") {
        m_pos += 2;
        if (!SkipBlanks()) FailAt();
    }
    TakeWeekday(weekday);
    if (ReadDate()) throw ConversionError(ErrorCode::MissingYear, Given());
    ReadZones();
}

// "09:00-17:00": after a time without seconds, a "-" and another time is a range,
// and so is a "-" and one digit right after it ("9:00-5"). A "+" there begins an
// offset (13:14 +08:00): nobody writes a range with it.
void TimeTextReader::RefuseTimeRange()
{
    int k = m_pos;
    while (k < m_end && m_c[k] == ' ') ++k;
    if (k < m_end && m_c[k] == '-') {
        const bool attached = k == m_pos;
        ++k;
        while (k < m_end && m_c[k] == ' ') ++k;
        const int digits = DigitsAheadAt(k);
        if ((digits >= 1 && digits <= 2 && k + digits < m_end && m_c[k + digits] == ':') || (attached && digits == 1))
            throw ConversionError(ErrorCode::PossibleTimeRange, Given());
    }
}

// GNU date's @1369026855: seconds since 1970-01-01 00:00:00 UTC, perhaps with a
// sign and a fraction (kept to the millisecond).
void TimeTextReader::ReadEpochSeconds()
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
    if (millis < kFirst || millis > kLast) FailRange(std::string("秒数超出范围（") + kYearRangeText + "）");
    const std::int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    m_r.time = CivilFromSeconds(seconds);
    m_r.time.millisecond = int(millis - seconds * 1000);
    m_r.offsetSeconds = 0;
}

} // namespace tarnik::detail
