// The conversions over the readers, the calendar and the C library's local time.
#include "convert.h"

#include "ansi.h"
#include "conversion_error.h"
#include "count_reader.h"
#include "local_zone.h"
#include "timetext_reader.h"

#include <charconv>
#include <ctime>

namespace tarnik {

namespace {

CivilTime CivilFromTm(const std::tm& tm)
{
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

std::int64_t FloorDiv1000(std::int64_t ms)
{
    std::int64_t q = ms / 1000;
    if (ms % 1000 < 0) --q;
    return q;
}

} // namespace

std::string CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm) || tm.tm_year + 1900 < kMinYear || tm.tm_year + 1900 > kMaxYear) return {};
    return FormatCivil(CivilFromTm(tm));
}

std::string CurrentMillisText()
{
    return FormatMillis(std::int64_t(std::time(nullptr)) * 1000);
}

std::string NormaliseTimeText(std::string_view s)
{
    static constexpr std::string_view kYear = "\xC4\xEA", kMonth = "\xD4\xC2", kDay = "\xC8\xD5"; // 年 月 日
    if (s.size() >= 6 && s.substr(4, 2) == kYear)
        return ReplaceAnsi(ReplaceAnsi(ReplaceAnsi(s, kYear, "-"), kMonth, "-"), kDay, " ");
    if (s.size() >= 5 && s[4] == '/') return ReplaceAnsi(s, "/", "-");
    return std::string(s);
}

std::int64_t MillisFromTimeText(std::string_view utf8)
{
    return MillisFromReading(ReadTimeText(utf8), kTimeTextOffsetSeconds);
}

std::int64_t MillisFromTypedText(std::string_view utf8)
{
    // Plain ASCII is its own CP936 form; only a slash at byte 4 can change it.
    if (!(utf8.size() >= 5 && utf8[4] == '/') && IsAscii(utf8)) return MillisFromTimeText(utf8);
    return MillisFromTimeText(Utf8FromAnsi(NormaliseTimeText(AnsiFromUtf8(utf8))));
}

std::string MillisTextFromTimeText(std::string_view ansi)
{
    return FormatMillis(MillisFromTimeText(Utf8FromAnsi(ansi)));
}

CivilTime LocalTimeFromMillis(std::int64_t ms, LocalZoneCache* cache)
{
    const std::int64_t seconds = FloorDiv1000(ms);
    CivilTime t;
    bool ok;
    if (cache) {
        ok = cache->ToLocal(seconds, t);
    } else {
        const std::time_t time = seconds;
        std::tm tm{};
        ok = localtime_r(&time, &tm) && tm.tm_year <= kMaxYear - 1900 && tm.tm_year >= kMinYear - 1900;
        if (ok) t = CivilFromTm(tm);
    }
    if (!ok || t.year < kMinYear || t.year > kMaxYear)
        throw ConversionError(ErrorCode::CountOutOfRange,
                              "毫秒数 " + FormatMillis(ms) + " 对应的时间超出可显示的范围（公元 1 年至 9999 年）");
    return t;
}

std::string TimeTextFromMillisText(std::string_view ansi)
{
    return FormatCivil(LocalTimeFromMillis(ReadMillisCount(Utf8FromAnsi(ansi))));
}

char* FormatMillisTo(std::int64_t ms, char* buf)
{
    // Seconds, then the three millisecond digits: half the work of printing ms whole.
    const std::int64_t seconds = ms / 1000;              // toward zero, like the sign
    const int millis = int(ms < 0 ? -(ms % 1000) : ms % 1000); // [0, 999]
    if (seconds == 0) {
        if (ms < 0) *buf++ = '-';
        return std::to_chars(buf, buf + 3, millis).ptr;
    }
    buf = std::to_chars(buf, buf + 17, seconds).ptr; // "-9223372036854775" at most
    buf[0] = char('0' + millis / 100);
    buf[1] = char('0' + millis / 10 % 10);
    buf[2] = char('0' + millis % 10);
    return buf + 3;
}

std::string FormatMillis(std::int64_t ms)
{
    char buf[21];
    return std::string(buf, FormatMillisTo(ms, buf));
}

} // namespace tarnik
