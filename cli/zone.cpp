// Zones for tarnik-cli: the C library's, through the cache, or a fixed offset; the
// check of TZ; local wall-clock time back to UTC for --zone.
#include "zone.h"

#include "conversion_error.h"
#include "quoting.h"

#include <cstdlib>
#include <cstdio>
#include <string>

namespace tarnik::cli {

namespace {

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads up to maxDigits digits at s[i] into v; false when none stand there.
bool Digits(std::string_view s, size_t& i, int maxDigits, int& v)
{
    v = 0;
    int n = 0;
    while (i < s.size() && n < maxDigits && IsDigit(s[i])) v = v * 10 + (s[i++] - '0'), ++n;
    return n > 0;
}

// [+-]hh[:mm[:ss]], hh up to maxHours.
bool PosixOffset(std::string_view s, size_t& i, int maxHours)
{
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int v = 0;
    if (!Digits(s, i, 3, v) || v > maxHours) return false;
    for (int part = 0; part < 2 && i < s.size() && s[i] == ':'; ++part) {
        ++i;
        if (!Digits(s, i, 2, v) || v > 59) return false;
    }
    return true;
}

// An abbreviation: three letters or more, or <...> of letters, digits and signs.
bool PosixName(std::string_view s, size_t& i)
{
    const size_t start = i;
    if (i < s.size() && s[i] == '<') {
        ++i;
        while (i < s.size() && (IsAlpha(s[i]) || IsDigit(s[i]) || s[i] == '+' || s[i] == '-')) ++i;
        if (i >= s.size() || s[i] != '>' || i - start - 1 < 3) return false;
        ++i;
        return true;
    }
    while (i < s.size() && IsAlpha(s[i])) ++i;
    return i - start >= 3;
}

// Jn, n or Mm.w.d, perhaps with /time.
bool PosixRule(std::string_view s, size_t& i)
{
    int v = 0;
    if (i < s.size() && s[i] == 'J') {
        ++i;
        if (!Digits(s, i, 3, v) || v < 1 || v > 365) return false;
    } else if (i < s.size() && s[i] == 'M') {
        ++i;
        int m = 0, w = 0, d = 0;
        if (!Digits(s, i, 2, m) || m < 1 || m > 12 || i >= s.size() || s[i++] != '.') return false;
        if (!Digits(s, i, 1, w) || w < 1 || w > 5 || i >= s.size() || s[i++] != '.') return false;
        if (!Digits(s, i, 1, d) || d > 6) return false;
    } else if (!Digits(s, i, 3, v) || v > 365) {
        return false;
    }
    if (i < s.size() && s[i] == '/') return PosixOffset(s, ++i, 167);
    return true;
}

std::string OffsetAbbreviation(long offset)
{
    if (offset == 0) return "UTC";
    const long m = (offset < 0 ? -offset : offset) / 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%02ld%02ld", offset < 0 ? '-' : '+', m / 60, m % 60);
    std::string s = buf;
    if (s.size() == 5 && s.compare(3, 2, "00") == 0) s.resize(3); // "+08"
    return s;
}

// "+08:00", "-0530", "+8", "UTC+8": seconds east of UTC; nullopt when not an offset.
std::optional<int> OffsetNamed(std::string_view s)
{
    if (s.substr(0, 3) == "UTC" || s.substr(0, 3) == "GMT") s.remove_prefix(3);
    if (s.empty()) return 0;
    if (s[0] != '+' && s[0] != '-') return std::nullopt;
    const int sign = s[0] == '-' ? -1 : 1;
    size_t i = 1;
    int h = 0, m = 0;
    const size_t start = i;
    if (!Digits(s, i, 2, h)) return std::nullopt;
    if (i < s.size() && s[i] == ':') ++i;
    if (i < s.size() && !(Digits(s, i, 2, m) && i - start >= 3)) return std::nullopt;
    if (i != s.size() || m > 59 || h * 60 + m > 14 * 60) return std::nullopt;
    return sign * (h * 3600 + m * 60);
}

// A name as the tz database spells them: letters, digits, "_", "-", "+" in parts
// joined by "/"; no "." parts, so nothing outside the database is reached.
bool IsZoneName(std::string_view s)
{
    if (s.empty() || s.size() > 255 || s.front() == '/' || s.back() == '/') return false;
    char previous = '/';
    for (char c : s) {
        if (c == '/' && previous == '/') return false;
        if (!(IsAlpha(c) || IsDigit(c) || c == '_' || c == '-' || c == '+' || c == '/')) return false;
        if (previous == '/' && (c == '-' || c == '+')) return false;
        previous = c;
    }
    return true;
}

} // namespace

bool IsPosixTzString(std::string_view tz)
{
    size_t i = 0;
    if (!PosixName(tz, i) || !PosixOffset(tz, i, 24)) return false;
    if (i == tz.size()) return true;
    if (!PosixName(tz, i)) return false;
    if (i < tz.size() && tz[i] != ',' && !PosixOffset(tz, i, 24)) return false;
    if (i == tz.size()) return true;
    if (tz[i++] != ',' || !PosixRule(tz, i) || i >= tz.size() || tz[i++] != ',' || !PosixRule(tz, i)) return false;
    return i == tz.size();
}

std::optional<std::string> CheckTzVariable()
{
    const char* tz = std::getenv("TZ");
    if (!tz || !*tz) return std::nullopt; // /etc/localtime, or UTC
    if (IsDatabaseZone(tz)) return std::nullopt;
    if (IsPosixTzString(tz[0] == ':' ? tz + 1 : tz)) return std::nullopt;
    return "环境变量 TZ 的值" + QuoteText(tz) +
           "既不是时区数据库里的时区，也不是有效的 POSIX TZ 字符串，时间按 UTC 显示；"
           "请改正 TZ（如 Asia/Shanghai），或用 --zone 指定时区";
}

Zone Zone::Machine()
{
    Zone z;
    z.m_cache = std::make_shared<LocalZoneCache>();
    return z;
}

Zone Zone::Fixed(int offsetSeconds)
{
    Zone z;
    z.m_fixed = offsetSeconds;
    return z;
}

std::optional<Zone> Zone::Named(std::string_view name)
{
    if (name == "Z" || name == "UTC" || name == "GMT") return Fixed(0);
    if (const std::optional<int> offset = OffsetNamed(name)) return Fixed(*offset);
    if (!IsZoneName(name)) return std::nullopt;
    const std::string tz(name);
    if (!IsDatabaseZone(tz.c_str())) return std::nullopt;
    SetZoneVariable(tz);
    return Machine();
}

bool Zone::ToLocal(std::int64_t seconds, CivilTime& out, long& offset)
{
    if (m_cache) return m_cache->ToLocal(seconds, out, &offset);
    constexpr std::int64_t kSane = 400'000'000'000;
    if (seconds < -kSane || seconds > kSane) return false;
    offset = m_fixed;
    out = CivilFromSeconds(seconds + m_fixed);
    return true;
}

std::string Zone::Abbreviation(std::int64_t seconds) const
{
    if (!m_cache) return OffsetAbbreviation(m_fixed);
    return LocalAbbreviation(seconds);
}

std::int64_t Zone::FromLocal(const CivilTime& wall, std::string_view text) const
{
    const std::int64_t w = SecondsFromCivil(wall);
    if (!m_cache) return w - m_fixed;
    // The offsets the zone has within a day either side are the only candidates:
    // an offset o fits when the zone's offset at w - o is o.
    auto offsetAt = [](std::int64_t utc) -> std::optional<long> {
        CivilTime t;
        long off = 0;
        if (!LocalTimeOf(utc, t, &off)) return std::nullopt;
        return off;
    };
    long fits[2] = {};
    int n = 0;
    for (std::int64_t probe : {w - 86400, w, w + 86400}) {
        const std::optional<long> o = offsetAt(probe);
        if (o && offsetAt(w - *o) == o && (n == 0 || fits[0] != *o) && n < 2) fits[n++] = *o;
    }
    auto name = [](long o) { return o == 0 ? std::string("+00") : OffsetAbbreviation(o); };
    if (n == 0)
        throw ConversionError(ErrorCode::FieldOutOfRange, text, "这个时区在夏令时切换时跳过了这个时刻");
    if (n == 2)
        throw ConversionError(ErrorCode::FieldOutOfRange, text,
                              "这个时区在夏令时切换时这个时刻出现两次（UTC" + name(fits[0]) + " 和 UTC" +
                                  name(fits[1]) + "）；请写上时区偏移");
    return w - fits[0];
}

} // namespace tarnik::cli
