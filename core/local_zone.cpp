// TZif reading (RFC 8536, version 2 and later: the 64-bit section) for the change
// instants, and the interval cache over localtime_r.
#include "local_zone.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>
#include <string>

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

// An open file descriptor, closed when it goes.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Opens path for reading when it is a regular file; never waits (a FIFO, a device).
int OpenRegular(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Appends exactly n bytes from fd to data; false when the file ends first.
bool ReadMore(int fd, std::string& data, size_t n)
{
    const size_t start = data.size();
    data.resize(start + n);
    size_t done = 0;
    while (done < n) {
        const ssize_t r = ::read(fd, data.data() + start + done, n - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += size_t(r);
    }
    return true;
}

constexpr size_t kHeader = 44;
// Counts beyond what any zone needs (RFC 8536 lets a reader refuse them): a file
// that claims more is no zone file to trust, and is never read that far.
constexpr std::uint32_t kMaxTimes = 1 << 16, kMaxTypes = 256, kMaxChars = 1 << 12, kMaxLeaps = 1 << 12;
constexpr size_t kMaxFooter = 512;

// The six counts of the header at data[at]: isutcnt, isstdcnt, leapcnt, timecnt,
// typecnt, charcnt; false when it is no TZif header or claims too much.
bool Counts(const std::string& data, size_t at, std::uint32_t c[6])
{
    if (at + kHeader > data.size() || data.compare(at, 4, "TZif") != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + at;
    for (int k = 0; k < 6; ++k) c[k] = Be32(p + 20 + 4 * k);
    return c[0] <= kMaxTypes && c[1] <= kMaxTypes && c[2] <= kMaxLeaps && c[3] <= kMaxTimes && c[4] <= kMaxTypes &&
           c[5] <= kMaxChars;
}

} // namespace

std::string ZoneFileOf(const char* tz)
{
    if (!tz) return "/etc/localtime";
    std::string name = tz;
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    if (name.empty()) return {}; // UTC, with no file
    if (name[0] == '/') return name;
    const char* dir = std::getenv("TZDIR");
    return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
}

bool IsZoneFile(const std::string& path)
{
    Fd f{OpenRegular(path)};
    std::string head;
    return f.fd >= 0 && ReadMore(f.fd, head, 4) && head == "TZif";
}

std::string LocalAbbreviation(std::int64_t seconds)
{
    const std::time_t t = seconds;
    std::tm tm{};
    if (!localtime_r(&t, &tm) || !tm.tm_zone) return {};
    return tm.tm_zone;
}

bool IsDatabaseZone(const char* tz)
{
    const std::string path = ZoneFileOf(tz);
    return !path.empty() && IsZoneFile(path);
}

void SetZoneVariable(const std::string& tz)
{
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

LocalZoneCache::LocalZoneCache()
{
    const std::string path = ZoneFileOf(std::getenv("TZ"));
    if (path.empty()) return;
    Fd f{OpenRegular(path)};
    if (f.fd < 0) return;
    // Header by header, no more than the counts say: the version 1 block is skipped,
    // the version 2 block holds the 64-bit change instants, then the footer line.
    std::string data;
    std::uint32_t c[6];
    if (!ReadMore(f.fd, data, kHeader) || !Counts(data, 0, c) || data[4] < '2') return;
    const size_t v1 = size_t(c[3]) * 5 + size_t(c[4]) * 6 + c[5] + size_t(c[2]) * 8 + c[1] + c[0];
    if (!ReadMore(f.fd, data, v1 + kHeader)) return;
    const size_t second = kHeader + v1;
    if (!Counts(data, second, c) || c[2] != 0) return; // leap seconds: localtime_r alone
    const size_t body = second + kHeader;
    const size_t v2 = size_t(c[3]) * 9 + size_t(c[4]) * 6 + c[5] + c[1] + c[0];
    if (!ReadMore(f.fd, data, v2)) return;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    m_changes.reserve(c[3]);
    for (std::uint32_t k = 0; k < c[3]; ++k) m_changes.push_back(Be64(p + body + 8 * k));
    if (!std::is_sorted(m_changes.begin(), m_changes.end())) return;
    // The footer: "\n" POSIX-TZ "\n", read a byte at a time up to its end.
    std::string footer;
    if (ReadMore(f.fd, footer, 1)) {
        if (footer != "\n") return;
        footer.clear();
        std::string byte;
        while (footer.size() < kMaxFooter && ReadMore(f.fd, byte, 1) && byte.back() != '\n') footer += byte.back();
        if (byte.empty() || byte.back() != '\n') return;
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

bool LocalZoneCache::ToLocal(std::int64_t seconds, CivilTime& out, long* gmtoff)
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
            if (gmtoff) *gmtoff = m_offsets[i];
            return true;
        }
    }
    long offset = 0;
    if (!LocalTimeOf(seconds, out, &offset)) return false;
    if (gmtoff) *gmtoff = offset;
    const bool ruled = i == m_changes.size() && !m_constantAfterLast; // daylight saving rules decide
    if (cacheable && !ruled) m_offsets[i] = offset;
    return true;
}

} // namespace tarnik
