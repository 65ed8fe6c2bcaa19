// The reader's zones: offsets, UTC, zone names and comments after a time, checked
// against each other, and the trailers Java and Go write after them.
#include "timetext_grammar.h"


namespace tarnik::detail {

namespace {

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

} // namespace

// ---- zones --------------------------------------------------------------------
// The zone as the text has named it so far, checked against what it says now:
// name is how it says it ("CST", "UTC"), or nullptr for an offset alone.
void TimeTextReader::SetOffset(int minutes, const char* name, int fieldsSign)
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
void TimeTextReader::ReadZones()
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
int TimeTextReader::ReadOffset()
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
    const std::optional<int> total = OffsetMinutes(sign, hours, minutes);
    if (!total) FailRange("时区偏移超出范围（−12:00 至 +14:00）");
    return *total;
}

// Java's "[Asia/Shanghai]" right after the offset, Go's "m=+0.000012345" reading
// of its monotonic clock.
void TimeTextReader::ReadTrailers()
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

} // namespace tarnik::detail
