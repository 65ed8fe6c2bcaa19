// Fuzzes the layout memory against the reader: a text, then texts laid out like it
// (its digits changed, numbers of one or two digits written with the other width,
// its month and weekday names, designators, Chinese weekdays and numerals, parts of
// the day, ordinal endings, tz database names and zone names in words swapped), read one
// after another through one TimeTextLayouts, must each give what ReadTimeText gives:
// the same reading, or the same error in the same words; and a day count handed on
// with a reading is its date's.
#include "conversion_error.h"
#include "timetext/layouts.h"
#include "timetext/reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Outcome {
    bool ok = false;
    tarnik::TimeTextReading reading;
    std::string error;
    bool operator==(const Outcome& o) const
    {
        return ok == o.ok && reading.time == o.reading.time && reading.offsetSeconds == o.reading.offsetSeconds &&
               error == o.error;
    }
    // A day count handed on with the reading is its date's.
    bool DayCountHolds() const
    {
        const tarnik::CivilTime& t = reading.time;
        return reading.dayCount == tarnik::kDayCountUnknown ||
               reading.dayCount == tarnik::DaysFromCivil(t.year, t.month, t.day);
    }
};

template <class F> Outcome Try(F read)
{
    Outcome o;
    try {
        o.reading = read();
        o.ok = true;
    } catch (const tarnik::ConversionError& e) {
        o.error = e.what();
    }
    return o;
}

// Every occurrence of each word of a group replaced by the next one of the group.
void Swap(std::string& s, const std::vector<std::string_view>& group, size_t by)
{
    for (size_t i = 0; i < group.size(); ++i) {
        const std::string_view from = group[i], to = group[(i + by) % group.size()];
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    }
}

// Runs of one or two digits written with the other width ("5" as "05" or "15",
// "05" as "5"), each run as the bits of `which` pick.
void Rewiden(std::string& s, unsigned which)
{
    auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    unsigned run = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        if (!digit(k) || (k > 0 && digit(k - 1))) continue;
        const size_t n = digit(k + 1) ? (digit(k + 2) ? 3 : 2) : 1;
        if (n < 3 && (which >> (run++ % 16) & 1)) {
            if (n == 2)
                s.erase(k, 1);
            else
                s.insert(k, 1, which & 0x10000 ? '0' : '1');
        }
        while (digit(k + 1)) ++k;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const unsigned seed = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const std::vector<std::string_view> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const std::vector<std::string_view> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const std::vector<std::string_view> kDesignators = {"AM", "PM"};
    static const std::vector<std::string_view> kChinese = {"日", "一", "二", "三", "四", "五", "六", "天"};
    static const std::vector<std::string_view> kNumerals = {"十", "廿", "〇", "两", "七", "九"};
    static const std::vector<std::string_view> kDayParts = {"早上", "晚上", "凌晨", "中午", "傍晚", "上午", "下午"};
    static const std::vector<std::string_view> kEndings = {"st", "nd", "rd", "th"};
    static const std::vector<std::string_view> kZoneIds = {"Asia/Shanghai", "America/New_York", "Europe/London",
                                                           "Asia/Tokyo"};
    static const std::vector<std::string_view> kZoneNames = {
        "中国标准时间", "中国夏令时间", "北美东部时间", "北美中部夏令时间", "Pacific Daylight Time", "日本时间"};

    std::vector<std::string> texts = {text};
    for (unsigned k = 1; k <= 6; ++k) {
        std::string v = text;
        const unsigned delta = (seed + k * 37) % 10, only = (seed >> 4) + k; // all digits, or one
        unsigned digit = 0;
        for (char& c : v)
            if (c >= '0' && c <= '9' && (k % 2 == 0 || digit++ % 8 == only % 8)) c = char('0' + (c - '0' + delta) % 10);
        Swap(v, kMonths, seed % 12 + k);
        Swap(v, kWeekdays, seed % 7 + k);
        Swap(v, kDesignators, k);
        Swap(v, kChinese, seed + k);
        Swap(v, kNumerals, seed / 3 + k);
        Swap(v, kDayParts, seed / 5 + k);
        Swap(v, kEndings, seed / 7 + k);
        Swap(v, kZoneIds, seed / 11 + k);
        Swap(v, kZoneNames, seed / 13 + k);
        if (k >= 4) Rewiden(v, (seed * 0x9E37u + k * 0x5BD1u) ^ (k << 16));
        texts.push_back(v);
    }
    for (const auto order : {tarnik::DateOrder::Refuse, tarnik::DateOrder::DayFirst}) {
        tarnik::ReadOptions options;
        options.order = order;
        tarnik::TimeTextLayouts layouts(options);
        for (const std::string& t : texts) {
            const Outcome remembered = Try([&] { return layouts.Read(t); });
            const Outcome read = Try([&] { return tarnik::ReadTimeText(t, options); });
            if (!(remembered == read) || !remembered.DayCountHolds() || !read.DayCountHolds()) std::abort();
        }
    }
    return 0;
}
