// TZif reading (RFC 8536, version 2 and later: the 64-bit section) for the change
// instants, and the interval cache over localtime_r.
#include "local_zone.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace tarnik {

namespace {

// The file the C library reads for the zone: TZ unset is /etc/localtime; ":" may
// lead; a relative name is looked up under TZDIR or /usr/share/zoneinfo.
std::string ZoneFilePath()
{
    const char* tz = std::getenv("TZ");
    if (!tz) return "/etc/localtime";
    std::string name = tz;
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    if (name.empty()) return {}; // UTC, with no file
    if (name[0] == '/') return name;
    const char* dir = std::getenv("TZDIR");
    return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
}

std::uint32_t Be32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::int64_t Be64(const unsigned char* p)
{
    return std::int64_t(std::uint64_t(Be32(p)) << 32 | Be32(p + 4));
}

// True when a POSIX TZ footer ("CST-8", "<+08>-8") names a standard time only.
bool FooterHasNoRules(const std::string& footer)
{
    size_t i = 0;
    if (i < footer.size() && footer[i] == '<') {
        i = footer.find('>');
        if (i == std::string::npos) return false;
        ++i;
    } else {
        while (i < footer.size() && std::isalpha(static_cast<unsigned char>(footer[i]))) ++i;
    }
    while (i < footer.size() && (std::isdigit(static_cast<unsigned char>(footer[i])) || footer[i] == '+' ||
                                 footer[i] == '-' || footer[i] == ':'))
        ++i;
    return i == footer.size();
}

} // namespace

LocalZoneCache::LocalZoneCache()
{
    const std::string path = ZoneFilePath();
    if (path.empty()) return;
    std::ifstream f(path, std::ios::binary);
    if (!f) return;
    const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = data.size();
    constexpr size_t kHeader = 44;
    auto counts = [&](size_t at, std::uint32_t c[6]) {
        if (at + kHeader > size || data.compare(at, 4, "TZif") != 0) return false;
        for (int k = 0; k < 6; ++k) c[k] = Be32(p + at + 20 + 4 * k);
        return true;
    };
    std::uint32_t c[6]; // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    if (!counts(0, c) || p[4] < '2') return;
    const size_t v1 = size_t(c[3]) * 5 + size_t(c[4]) * 6 + c[5] + size_t(c[2]) * 8 + c[1] + c[0];
    const size_t second = kHeader + v1;
    if (!counts(second, c) || c[2] != 0) return; // leap seconds: localtime_r alone
    const size_t body = second + kHeader;
    const size_t v2 = size_t(c[3]) * 9 + size_t(c[4]) * 6 + c[5] + c[1] + c[0];
    if (body + v2 > size) return;
    m_changes.reserve(c[3]);
    for (std::uint32_t k = 0; k < c[3]; ++k) m_changes.push_back(Be64(p + body + 8 * k));
    if (!std::is_sorted(m_changes.begin(), m_changes.end())) return;
    std::string footer;
    const size_t at = body + v2;
    if (at < size && data[at] == '\n') {
        const size_t end = data.find('\n', at + 1);
        if (end == std::string::npos) return;
        footer = data.substr(at + 1, end - at - 1);
    }
    m_constantAfterLast = FooterHasNoRules(footer);
    m_offsets.assign(m_changes.size() + 1, kUnknown);
    m_usable = true;
}

bool LocalTimeOf(std::int64_t seconds, CivilTime& out, long* gmtoff)
{
    const std::time_t t = seconds;
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return false;
    out = CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
    if (gmtoff) *gmtoff = tm.tm_gmtoff;
    return true;
}

bool LocalZoneCache::ToLocal(std::int64_t seconds, CivilTime& out)
{
    // Far beyond years 1 to 9999 the sum below could overflow; localtime_r decides.
    constexpr std::int64_t kSane = 400'000'000'000;
    const bool cacheable = m_usable && seconds > -kSane && seconds < kSane;
    size_t i = 0; // the interval of `seconds`: m_changes[i - 1] <= seconds < m_changes[i]
    if (cacheable) {
        auto inInterval = [&](size_t k) {
            return (k == 0 || m_changes[k - 1] <= seconds) && (k == m_changes.size() || seconds < m_changes[k]);
        };
        i = inInterval(m_last) ? m_last
                               : size_t(std::upper_bound(m_changes.begin(), m_changes.end(), seconds) -
                                        m_changes.begin());
        m_last = i;
        if (m_offsets[i] != kUnknown) {
            out = CivilFromSeconds(seconds + m_offsets[i]);
            return true;
        }
    }
    long offset = 0;
    if (!LocalTimeOf(seconds, out, &offset)) return false;
    const bool ruled = i == m_changes.size() && !m_constantAfterLast; // daylight saving rules decide
    if (cacheable && !ruled) m_offsets[i] = offset;
    return true;
}

} // namespace tarnik
