// TZif reading (the 64-bit section of version 2 and later) and POSIX TZ strings,
// each step as glibc's tzfile.c and tzset.c take it, so that both builds agree.
#include "zone/rules.h"

#include "civil.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <utility>

namespace tarnik {

namespace {

std::uint32_t Be32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::int64_t Be64(const unsigned char* p)
{
    return std::int64_t(std::uint64_t(Be32(p)) << 32 | Be32(p + 4));
}

// A cursor over a TZ string.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    bool Take(char c)
    {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // Up to `maxDigits` decimal digits; false when there is none.
    bool Number(int& out, int maxDigits = 3)
    {
        int n = 0, digits = 0;
        while (digits < maxDigits && Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + (s[i++] - '0');
            ++digits;
        }
        out = n;
        return digits > 0;
    }
};

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A zone name: three or more letters, or three or more letters, digits, "+" and
// "-" between "<" and ">" (given without them).
bool Name(Cursor& c, std::string& name)
{
    const size_t start = c.i;
    if (c.Take('<')) {
        while (IsLetter(c.Peek()) || (c.Peek() >= '0' && c.Peek() <= '9') || c.Peek() == '+' || c.Peek() == '-') ++c.i;
        name = c.s.substr(start + 1, c.i - start - 1);
        return c.i - start >= 4 && c.Take('>');
    }
    while (IsLetter(c.Peek())) ++c.i;
    name = c.s.substr(start, c.i - start);
    return c.i - start >= 3;
}

// [+-]hh[:mm[:ss]] in seconds, hours at most maxHours.
bool Duration(Cursor& c, int maxHours, long& out)
{
    const bool negative = c.Take('-');
    if (!negative) c.Take('+');
    int h = 0, m = 0, s = 0;
    if (!c.Number(h) || h > maxHours) return false;
    if (c.Take(':') && (!c.Number(m, 2) || m > 59 || (c.Take(':') && (!c.Number(s, 2) || s > 59)))) return false;
    out = (negative ? -1 : 1) * (long(h) * 3600 + m * 60 + s);
    return true;
}

} // namespace

namespace {

constexpr size_t kTzifHeader = 44;

// The six counts of the TZif header at data[at] (isutcnt, isstdcnt, leapcnt,
// timecnt, typecnt, charcnt); false when none stands there or it claims more than
// any zone needs.
bool TzifCounts(std::string_view data, size_t at, std::uint32_t c[6])
{
    if (at + kTzifHeader > data.size() || data.compare(at, 4, "TZif") != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    for (int k = 0; k < 6; ++k) c[k] = Be32(p + 20 + 4 * k);
    return c[4] >= 1 && c[4] <= 256 && c[3] <= (1u << 20) && c[5] <= (1u << 16) && c[2] <= (1u << 16) && c[0] <= c[4] &&
           c[1] <= c[4];
}

} // namespace

std::optional<size_t> ZoneRules::TzifSecondHeader(std::string_view data)
{
    std::uint32_t c[6];
    if (!TzifCounts(data, 0, c) || data[4] < '2') return std::nullopt;
    const size_t second = kTzifHeader + size_t(c[3]) * 5 + size_t(c[4]) * 6 + c[5] + size_t(c[2]) * 8 + c[1] + c[0];
    if (!TzifCounts(data, second, c)) return std::nullopt;
    return second;
}

std::optional<ZoneRules> ZoneRules::FromTzif(std::string_view data)
{
    constexpr size_t kHeader = kTzifHeader;
    const std::optional<size_t> secondHeader = TzifSecondHeader(data);
    std::uint32_t c[6];
    if (!secondHeader || !TzifCounts(data, *secondHeader, c) || c[2] != 0) return std::nullopt;
    const size_t second = *secondHeader;
    const size_t times = second + kHeader, indices = times + size_t(c[3]) * 8, types = indices + c[3];
    const size_t end = types + size_t(c[4]) * 6 + c[5] + c[1] + c[0];
    if (end > data.size()) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());

    struct Type {
        long offset;
        bool isDst;
        std::uint32_t name; // in m_chars
    };
    ZoneRules z;
    // The abbreviations, NUL-ended; an index past the last NUL reads as empty.
    z.m_chars.assign(data.substr(types + size_t(c[4]) * 6, c[5]));
    z.m_chars += '\0';
    std::vector<Type> typeList;
    for (std::uint32_t k = 0; k < c[4]; ++k) {
        const auto offset = std::int32_t(Be32(p + types + 6 * k));
        if (offset < -25 * 3600 || offset > 26 * 3600) return std::nullopt;
        const unsigned name = p[types + 6 * k + 5];
        typeList.push_back(
            {long(offset), p[types + 6 * k + 4] != 0, std::uint32_t(name < c[5] ? name : z.m_chars.size() - 1)});
    }
    for (std::uint32_t k = 0; k < c[3]; ++k) {
        const std::uint8_t index = p[indices + k];
        if (index >= typeList.size()) return std::nullopt;
        z.m_changes.push_back(Be64(p + times + 8 * k));
        z.m_offsets.push_back(typeList[index].offset);
        z.m_names.push_back(typeList[index].name);
        z.m_daylight.push_back(typeList[index].isDst);
    }
    if (!std::is_sorted(z.m_changes.begin(), z.m_changes.end())) return std::nullopt;
    // Before the first change (or with none): the first standard-time type, else type 0.
    const auto standard = std::find_if(typeList.begin(), typeList.end(), [](const Type& t) { return !t.isDst; });
    const Type& before = standard != typeList.end() ? *standard : typeList[0];
    z.m_before = before.offset;
    z.m_beforeName = before.name;
    // The closing "\n" TZ "\n" rules the instants from the last change on.
    if (end < data.size() && data[end] == '\n') {
        const size_t close = data.find('\n', end + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (close > end + 1 && !z.m_changes.empty()) z.m_tail = ParsePosix(data.substr(end + 1, close - end - 1));
    }
    return z;
}

std::optional<ZoneRules> ZoneRules::FromPosix(std::string_view tz)
{
    std::optional<PosixRule> rule = ParsePosix(tz);
    if (!rule) return std::nullopt;
    ZoneRules z;
    z.m_before = rule->stdOffset;
    z.m_chars = rule->stdName + '\0';
    if (rule->hasDst) {
        // Ruled from the start of time: one change at the earliest instant.
        z.m_changes.push_back(std::numeric_limits<std::int64_t>::min());
        z.m_offsets.push_back(rule->stdOffset);
        z.m_names.push_back(0);
        z.m_daylight.push_back(false);
        z.m_tail = rule;
    }
    return z;
}

ZoneRules ZoneRules::Fixed(long offsetSeconds, std::string_view abbreviation)
{
    ZoneRules z;
    z.m_before = offsetSeconds;
    z.m_chars = std::string(abbreviation) + '\0';
    return z;
}

std::optional<ZoneRules::PosixRule> ZoneRules::ParsePosix(std::string_view tz)
{
    Cursor c{tz};
    PosixRule r;
    long west = 0;
    if (!Name(c, r.stdName) || !Duration(c, 24, west)) return std::nullopt;
    r.stdOffset = r.dstOffset = -west;
    if (c.AtEnd()) return r;
    if (!Name(c, r.dstName)) return std::nullopt;
    r.hasDst = true;
    r.dstOffset = r.stdOffset + 3600;
    if (c.Peek() != ',' && !c.AtEnd()) {
        if (!Duration(c, 24, west)) return std::nullopt;
        r.dstOffset = -west;
    }
    auto changeDay = [&](ChangeDay& d) {
        if (c.Take('M')) {
            d.kind = ChangeDay::MonthWeekDay;
            if (!c.Number(d.month, 2) || d.month < 1 || d.month > 12 || !c.Take('.') || !c.Number(d.week, 1) ||
                d.week < 1 || d.week > 5 || !c.Take('.') || !c.Number(d.weekday, 1) || d.weekday > 6)
                return false;
        } else if (c.Take('J')) {
            d.kind = ChangeDay::Julian1;
            if (!c.Number(d.n) || d.n < 1 || d.n > 365) return false;
        } else {
            d.kind = ChangeDay::Julian0;
            if (!c.Number(d.n) || d.n > 365) return false;
        }
        return !c.Take('/') || Duration(c, 167, d.time);
    };
    if (c.AtEnd()) { // no dates: the United States' rules
        r.start = {ChangeDay::MonthWeekDay, 0, 3, 2, 0};
        r.end = {ChangeDay::MonthWeekDay, 0, 11, 1, 0};
        return r;
    }
    if (!c.Take(',') || !changeDay(r.start) || !c.Take(',') || !changeDay(r.end) || !c.AtEnd()) return std::nullopt;
    return r;
}

std::int64_t ZoneRules::DayOfChange(const ChangeDay& c, int year)
{
    const bool leap = DaysInMonth(year, 2) == 29;
    switch (c.kind) {
    case ChangeDay::Julian1: return c.n - 1 + (leap && c.n >= 60 ? 1 : 0); // [0, 365]
    case ChangeDay::Julian0: return c.n;
    case ChangeDay::MonthWeekDay: break;
    }
    const int length = DaysInMonth(year, c.month);
    int day = (c.weekday - WeekdayFromCivil(year, c.month, 1) + 7) % 7;       // [0, 6], from the 1st
    for (int w = 1; w < c.week && day + 7 < length; ++w) day += 7;            // week 5: the last such day
    return DaysFromCivil(year, c.month, 1) - DaysFromCivil(year, 1, 1) + day; // [0, 365]
}

ZoneRules::PosixRule::Span ZoneRules::PosixRule::SpanAt(std::int64_t seconds) const
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min(),
                           kMax = std::numeric_limits<std::int64_t>::max();
    if (!hasDst) return {kMin, kMax, false};
    if (seconds <= -kZoneRange) return {kMin, -kZoneRange + 1, false};
    if (seconds >= kZoneRange) return {kZoneRange, kMax, false};
    // The changes of the UTC year of `seconds`: a start (in standard time) and an end
    // (in daylight time); an end before the start is the southern hemisphere's year.
    // As glibc does, a year before 1970 takes its changes at 1970's start: the rules
    // of a bare TZ string begin in 1970.
    const int year = CivilFromSeconds(seconds).year;
    const std::int64_t first = DaysFromCivil(year, 1, 1);
    const std::int64_t jan1 = year > 1970 ? first : 0;
    const std::int64_t begins = (jan1 + DayOfChange(start, year)) * kSecondsPerDay + start.time - stdOffset;
    const std::int64_t ends = (jan1 + DayOfChange(end, year)) * kSecondsPerDay + end.time - dstOffset;
    const bool dst = begins > ends ? (seconds < ends || seconds >= begins) : (seconds >= begins && seconds < ends);
    // The year's stretch, cut at the changes on either side of `seconds`.
    Span span{first * kSecondsPerDay, DaysFromCivil(year + 1, 1, 1) * kSecondsPerDay, dst};
    for (const std::int64_t change : {begins, ends}) {
        if (change <= seconds)
            span.from = std::max(span.from, change);
        else
            span.until = std::min(span.until, change);
    }
    return span;
}

std::ptrdiff_t ZoneRules::InForce(std::int64_t seconds) const
{
    if (m_changes.empty() || seconds < m_changes.front()) return kBeforeChanges;
    if (m_tail && seconds >= m_changes.back()) return kTail;
    // m_changes[i] <= seconds < m_changes[i + 1]
    return std::upper_bound(m_changes.begin(), m_changes.end(), seconds) - m_changes.begin() - 1;
}

std::uint64_t ZoneRules::NextId()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The stretch around `seconds` with one offset, kept per thread for the next call:
// the zone engine asks about instants a day or so apart several times a conversion,
// and a log's lines lie near each other too.
const ZoneRules::Stretch& ZoneRules::StretchAt(std::int64_t seconds) const
{
    thread_local Stretch last;
    if (last.rules == m_id && seconds >= last.from && seconds < last.until) return last;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min(),
                           kMax = std::numeric_limits<std::int64_t>::max();
    const std::ptrdiff_t i = InForce(seconds);
    auto name = [this](std::uint32_t at) { return std::pair(at, std::uint32_t(std::strlen(m_chars.c_str() + at))); };
    if (i == kBeforeChanges) {
        const auto [at, length] = name(m_beforeName);
        last = {m_id, kMin, m_changes.empty() ? kMax : m_changes.front(), m_before, at, length};
    } else if (i == kTail) {
        const PosixRule::Span span = m_tail->SpanAt(seconds);
        last = {m_id,
                std::max(span.from, m_changes.back()),
                span.until,
                span.dst ? m_tail->dstOffset : m_tail->stdOffset,
                span.dst ? kTailDst : kTailStd,
                0};
    } else {
        const size_t k = size_t(i);
        const auto [at, length] = name(m_names[k]);
        last = {m_id, m_changes[k], k + 1 < m_changes.size() ? m_changes[k + 1] : kMax, m_offsets[k], at, length};
    }
    return last;
}

long ZoneRules::OffsetAt(std::int64_t seconds) const
{
    return StretchAt(seconds).offset;
}

ZoneRules::OffsetSpan ZoneRules::SpanAt(std::int64_t seconds) const
{
    const Stretch& s = StretchAt(seconds);
    return {s.from, s.until, s.offset, NameOf(s)};
}

std::optional<long> ZoneRules::OffsetThroughout(std::int64_t from, std::int64_t until) const
{
    const Stretch& s = StretchAt(from);
    if (until < s.until) return s.offset;
    return std::nullopt;
}

ZoneRules::Local ZoneRules::LocalAt(std::int64_t seconds) const
{
    const Stretch& s = StretchAt(seconds);
    return {s.offset, NameOf(s)};
}

bool ZoneRules::IsDaylightAt(std::int64_t seconds) const
{
    const std::ptrdiff_t i = InForce(seconds);
    if (i == kBeforeChanges) return false; // the first standard-time type
    if (i == kTail) {
        const bool marked = m_tail->SpanAt(seconds).dst;
        return m_tail->dstOffset < m_tail->stdOffset ? !marked : marked;
    }
    // Marked daylight but behind the standard time beside it (or marked standard but
    // ahead of the daylight time beside it): a negative saving. A zone that keeps its
    // summer offset for good (Winnipeg's EST from 2026) keeps its marks.
    const size_t k = size_t(i);
    const bool marked = m_daylight[k];
    for (const size_t n : {k + 1, k - 1}) {
        if (n >= m_changes.size() || m_daylight[n] == marked) continue;
        return marked ? m_offsets[k] >= m_offsets[n] : m_offsets[k] > m_offsets[n];
    }
    return marked;
}

std::string_view ZoneRules::NameOf(const Stretch& s) const
{
    if (s.nameAt == kTailStd) return m_tail->stdName;
    if (s.nameAt == kTailDst) return m_tail->dstName;
    return std::string_view(m_chars.data() + s.nameAt, s.nameLength);
}

} // namespace tarnik
