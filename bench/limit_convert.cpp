// The practical limit for the batch benchmark: a converter that knows one layout and
// one fixed offset only, with the same streaming I/O as tarnik-cli.
//   limit_convert millis   "YYYY-MM-DD HH:MM:SS" lines (UTC+8) -> milliseconds
//   limit_convert time     millisecond lines -> "YYYY-MM-DD HH:MM:SS" at UTC+8
// No checks beyond what keeps it from reading out of bounds: a yardstick, not a tool.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Days since 1970-01-01 from a civil date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);                         // [0, 399]
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1; // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);                            // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                    // [0, 11]
    d = doy - (153 * mp + 2) / 5 + 1;                                           // [1, 31]
    m = mp < 10 ? mp + 3 : mp - 9;                                              // [1, 12]
    y = int(yoe + era * 400 + (m <= 2));
}

unsigned N(const char* p, int n)
{
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + unsigned(p[i] - '0');
    return v;
}

char* Put2(char* p, unsigned v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
    return p + 2;
}

char* Line(bool toMillis, const char* s, size_t n, char* out)
{
    if (toMillis) {
        if (n < 19) return out;
        const std::int64_t secs = DaysFromCivil(N(s, 4), N(s + 5, 2), N(s + 8, 2)) * 86400 + N(s + 11, 2) * 3600 +
                                  N(s + 14, 2) * 60 + N(s + 17, 2) - 28800;
        return std::to_chars(out, out + 20, secs * 1000).ptr;
    }
    bool neg = n && s[0] == '-';
    std::int64_t ms = 0;
    for (size_t i = neg; i < n; ++i) ms = ms * 10 + (s[i] - '0');
    if (neg) ms = -ms;
    std::int64_t secs = (ms >= 0 ? ms / 1000 : (ms - 999) / 1000) + 28800;
    std::int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    const unsigned sod = unsigned(secs - days * 86400);
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    out = Put2(Put2(out, unsigned(y) / 100), unsigned(y) % 100);
    *out++ = '-';
    out = Put2(out, m);
    *out++ = '-';
    out = Put2(out, d);
    *out++ = ' ';
    out = Put2(out, sod / 3600);
    *out++ = ':';
    out = Put2(out, sod / 60 % 60);
    *out++ = ':';
    return Put2(out, sod % 60);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const bool toMillis = std::strcmp(argv[1], "millis") == 0;
    static char in[1 << 16], out[1 << 17];
    size_t keep = 0, outLen = 0; // keep: bytes of a line cut by the end of a read
    for (;;) {
        const ssize_t n = read(0, in + keep, sizeof in - keep);
        if (n <= 0) break;
        const char* p = in;
        const char* end = in + keep + n;
        while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) {
            outLen = size_t(Line(toMillis, p, size_t(nl - p), out + outLen) - out);
            out[outLen++] = '\n';
            p = nl + 1;
            if (outLen > sizeof out - 64) {
                fwrite(out, 1, outLen, stdout);
                outLen = 0;
            }
        }
        keep = size_t(end - p);
        std::memmove(in, p, keep);
    }
    fwrite(out, 1, outLen, stdout);
    return 0;
}
