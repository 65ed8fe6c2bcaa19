// --format as steps, worked out once; each line writes them.
#include "compiled_format.h"

#include "time_format.h"

#include "digits.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace tarnik::cli {

namespace {

// The conversions of our own, which strftime does not know; %s is strftime's too,
// but it would take the moment as local time, not the count's own seconds.
enum class Own { Seconds, Millis, ColonOffset };

// Splits format f into strftime's format and our own conversions, in order: text
// (calls onText) and %3N, %:z and %s (calls onOwn). Every other "%" and the byte after
// it go to strftime together, so "%%s" is strftime's "%%" and an "s".
template <class OnText, class OnOwn> void SplitOwn(const std::string& f, OnText&& onText, OnOwn&& onOwn)
{
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 == f.size()) {
            onText(std::string_view(&f[i], 1));
        } else if (f.compare(i, 3, "%3N") == 0) {
            onOwn(Own::Millis);
            i += 2;
        } else if (f.compare(i, 3, "%:z") == 0) {
            onOwn(Own::ColonOffset);
            i += 2;
        } else if (f[i + 1] == 's') {
            onOwn(Own::Seconds);
            ++i;
        } else {
            onText(std::string_view(&f[i], 2));
            ++i;
        }
    }
}

char* PutNumber(char* p, std::int64_t v)
{
    return std::to_chars(p, p + 20, v).ptr;
}

// A year as strftime writes it: as many digits as it has.
[[gnu::always_inline]] inline char* PutYear(char* p, int year)
{
    return year >= 1000 ? Put2(Put2(p, year / 100), year % 100) : PutNumber(p, year);
}

// Two digits, or a blank and a digit for `blank`.
char* PutTwo(char* p, int v, bool blank)
{
    p = Put2(p, v);
    if (blank && v < 10) p[-2] = ' ';
    return p;
}

} // namespace

void CompiledFormat::Add(Kind kind, Field field, std::string text)
{
    const bool afterText = !m_steps.empty() && m_steps.back().kind == Kind::Text;
    if (kind == Kind::Text && afterText) {
        m_steps.back().text += text;
        return;
    }
    Step step{kind, field, std::move(text)};
    if (afterText && m_steps.back().text.size() <= kPrefix) { // the text goes before this step
        const std::string& before = m_steps.back().text;
        step.prefixLength = std::uint8_t(before.size());
        std::copy(before.begin(), before.end(), step.prefix.begin());
        m_steps.pop_back();
    }
    m_steps.push_back(std::move(step));
}

bool CompiledFormat::AddConversions(const std::string& spec, bool last)
{
    for (size_t i = 0; i < spec.size(); ++i) {
        if (spec[i] != '%') {
            Add(Kind::Text, kYear, std::string(1, spec[i]));
            continue;
        }
        // As strftime reads a conversion: flags, a width, an E or O, the letter.
        const size_t start = i++;
        while (i < spec.size() && spec[i] && std::strchr("_-0^#", spec[i])) ++i;
        while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9') ++i;
        if (i < spec.size() && (spec[i] == 'E' || spec[i] == 'O')) ++i;
        if (i == spec.size()) { // cut off: strftime writes it as it stands, unless more follows
            if (!last) return false;
            Add(Kind::Strftime, kYear, spec.substr(start));
            break;
        }
        const bool plain = i == start + 1;
        switch (plain ? spec[i] : '\0') {
        case 'Y': Add(Kind::Year); break;
        case 'C': Add(Kind::Century); break;
        case 'y': Add(Kind::Two, kYear); break;
        case 'm': Add(Kind::Two, kMonth); break;
        case 'd': Add(Kind::Two, kDay); break;
        case 'e': Add(Kind::Blank, kDay); break;
        case 'H': Add(Kind::Two, kHour); break;
        case 'k': Add(Kind::Blank, kHour); break;
        case 'I': Add(Kind::Two, kHour12); break;
        case 'l': Add(Kind::Blank, kHour12); break;
        case 'M': Add(Kind::Two, kMinute); break;
        case 'S': Add(Kind::Two, kSecond); break;
        case 'j': Add(Kind::YearDay); break;
        case 'F': Add(Kind::Date); break;
        case 'T': Add(Kind::Clock); break;
        case 'R': // %H:%M
            Add(Kind::Two, kHour);
            Add(Kind::Text, kYear, ":");
            Add(Kind::Two, kMinute);
            break;
        case 'D': // %m/%d/%y
            Add(Kind::Two, kMonth);
            Add(Kind::Text, kYear, "/");
            Add(Kind::Two, kDay);
            Add(Kind::Text, kYear, "/");
            Add(Kind::Two, kYear);
            break;
        case 'z': Add(Kind::Offset); break;
        case 'Z': Add(Kind::Zone); break;
        case 'n': Add(Kind::Text, kYear, "\n"); break;
        case 't': Add(Kind::Text, kYear, "\t"); break;
        case '%': Add(Kind::Text, kYear, "%"); break;
        default: Add(Kind::Strftime, kYear, spec.substr(start, i + 1 - start)); break;
        }
    }
    return true;
}

CompiledFormat::CompiledFormat(const std::string& format)
    : m_format(format), m_withZone(format.find('Z') != std::string::npos) // as %Z, %#Z, %^Z
{
    std::string spec; // strftime's, up to the next conversion of our own
    bool whole = false;
    SplitOwn(
        format, [&](std::string_view s) { spec += s; },
        [&](Own own) {
            whole = whole || !AddConversions(spec, false);
            spec.clear();
            Add(own == Own::Seconds ? Kind::Seconds : own == Own::Millis ? Kind::Millis : Kind::ColonOffset);
        });
    whole = whole || !AddConversions(spec, true);
    // A conversion that runs into one of ours ("%-%3N") is read by strftime with the
    // digits put in: the format goes to strftime whole, as written.
    if (whole) {
        m_steps.clear();
        m_steps.push_back({Kind::Whole, kYear, {}});
    }
    // "%F %T", the most common format's start, as one step.
    for (size_t k = 0; k + 1 < m_steps.size(); ++k) {
        const Step& clock = m_steps[k + 1];
        if (m_steps[k].kind == Kind::Date && clock.kind == Kind::Clock && clock.prefixLength == 1 &&
            clock.prefix[0] == ' ') {
            m_steps[k].kind = Kind::DateClock;
            m_steps.erase(m_steps.begin() + long(k) + 1);
        }
    }
    auto ofTheZone = [](const Step& s) {
        return s.kind == Kind::Text || s.kind == Kind::Offset || s.kind == Kind::ColonOffset || s.kind == Kind::Zone;
    };
    m_zoneTail = m_steps.size();
    while (m_zoneTail > 0 && ofTheZone(m_steps[m_zoneTail - 1])) --m_zoneTail;
    if (std::all_of(m_steps.begin() + long(m_zoneTail), m_steps.end(),
                    [](const Step& s) { return s.kind == Kind::Text; }))
        m_zoneTail = m_steps.size(); // text alone: nothing to keep
}

char* CompiledFormat::Write(const FormatMoment& m, char* p, char* end) const
{
    p = WriteMomentSteps(m, p, end);
    return p ? WriteZoneSteps(m, p, end) : nullptr;
}

bool CompiledFormat::FixedLayoutFirst() const
{
    return m_zoneTail == 1 && m_steps[0].kind == Kind::DateClock && m_steps[0].prefixLength == 0;
}

// One function of about 90 lines, for speed: its four copies of the step writer's
// switch (below) must each be inlined where they stand, and the writer shares the
// moment's fields and the room with them.
char* CompiledFormat::WriteSteps(size_t first, size_t last, const FormatMoment& m, char* p, char* end) const
{
    const CivilTime& t = m.time;
    std::optional<TimeFields> fields; // for strftime, worked out at its first step
    // %F and %T: of a year of four digits, words of eight bytes made in registers
    // (the room has kSlack more).
    auto PutDate = [&](char* q) __attribute__((always_inline))
    {
        if (kLowFirst && t.year >= 1000) {
            const std::uint64_t head = DateHeadBits(t.year, t.month);
            std::memcpy(q, &head, 8);
            return Put2(q + 8, t.day);
        }
        q = PutYear(q, t.year);
        *q++ = '-';
        q = Put2(q, t.month);
        *q++ = '-';
        return Put2(q, t.day);
    };
    auto PutClock = [&](char* q) __attribute__((always_inline))
    {
        if constexpr (kLowFirst) {
            const std::uint64_t clock = ClockBits(t.hour, t.minute, t.second);
            std::memcpy(q, &clock, 8);
            return q + 8;
        }
        return FormatClockTo(t.hour, t.minute, t.second, q);
    };
    // One step; false when it would go past end.
    auto write = [&](const Step& s) __attribute__((always_inline))
    {
        if (s.prefixLength) { // the whole block: the room has kSlack bytes more
            if (s.prefixLength > size_t(end - p)) return false;
            std::memcpy(p, s.prefix.data(), kPrefix);
            p += s.prefixLength;
        }
        switch (s.kind) {
        case Kind::Text:
            if (s.text.size() > size_t(end - p)) return false;
            p = std::copy(s.text.begin(), s.text.end(), p);
            return true; // no more than the room
        case Kind::Year: p = PutYear(p, t.year); break;
        case Kind::Century: p = PutNumber(p, t.year / 100); break;
        case Kind::Two:
        case Kind::Blank: {
            const int values[] = {t.year % 100, t.month, t.day, t.hour, t.hour % 12 == 0 ? 12 : t.hour % 12,
                                  t.minute,     t.second};
            p = PutTwo(p, values[s.field], s.kind == Kind::Blank);
            break;
        }
        case Kind::YearDay:
            p = Put3(p, int(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1)) + 1);
            break;
        case Kind::Date: p = PutDate(p); break;
        case Kind::Clock: p = PutClock(p); break;
        case Kind::DateClock:
            p = PutDate(p);
            *p++ = ' ';
            p = PutClock(p);
            break;
        case Kind::Offset: p = FormatOffsetTo(m.offset, OffsetForm::Basic, p); break;
        case Kind::ColonOffset: p = FormatOffsetTo(m.offset, OffsetForm::Colon, p); break;
        case Kind::Zone: {
            const std::string_view name = m.abbreviation;
            if (name.size() > size_t(end - p)) return false;
            p = std::copy(name.begin(), name.end(), p);
            return true;
        }
        case Kind::Seconds: p = PutNumber(p, m.seconds); break;
        case Kind::Millis: p = Put3(p, m.subMillis); break;
        case Kind::Strftime: {
            if (!fields) fields = TimeFieldsOf(t, m.offset, m_withZone ? std::string(m.abbreviation) : "");
            const size_t n = FormatTime(s.text, *fields, p, size_t(end - p));
            if (n == kTooLong) return false;
            p += n;
            return true;
        }
        case Kind::Whole: p = WriteWhole(m, p, end); return p != nullptr;
        }
        return p <= end;
    };
    // Four steps to a round, each written out in its own copy of the switch: a format's
    // steps come in the same order on every line, and so each copy's jump goes where
    // it went the line before, which a processor foresees; one switch for all the steps
    // would jump somewhere else each time.
    size_t k = first;
    for (; k + 4 <= last; k += 4)
        if (!write(m_steps[k]) || !write(m_steps[k + 1]) || !write(m_steps[k + 2]) || !write(m_steps[k + 3]))
            return nullptr;
    for (; k < last; ++k)
        if (!write(m_steps[k])) return nullptr;
    return p;
}

char* CompiledFormat::WriteWhole(const FormatMoment& m, char* p, char* end) const
{
    std::string spec;
    SplitOwn(
        m_format, [&](std::string_view s) { spec += s; },
        [&](Own own) {
            char buf[24];
            char* q = own == Own::Seconds  ? PutNumber(buf, m.seconds)
                      : own == Own::Millis ? Put3(buf, m.subMillis)
                                           : FormatOffsetTo(m.offset, OffsetForm::Colon, buf);
            spec.append(buf, q);
        });
    const TimeFields fields = TimeFieldsOf(m.time, m.offset, m_withZone ? std::string(m.abbreviation) : "");
    const size_t n = FormatTime(spec, fields, p, size_t(end - p));
    return n == kTooLong ? nullptr : p + n;
}

} // namespace tarnik::cli
