// A layout is the text it was learnt from, which of its bytes must stand again, and
// the fields the reader found there, as byte places. Replaying one reads the fields,
// checking each digit and name, and applies to them the rules the reader applies to
// values (timetext_recording.h).
#include "timetext_layouts.h"

#include "text_chars.h"
#include "timetext_recording.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace tarnik {

using detail::Designator;
using detail::Role;
using detail::ZoneNote;

namespace {

// Layouts kept: enough for a batch whose numbers are written without leading zeros
// (2013年5月20日 8时5分3秒 takes 32 layouts), few enough to look through quickly.
constexpr size_t kMaxLayouts = 48;
// Fields of one layout; a text with more is not learnt.
constexpr size_t kMaxFields = 16;

// The weekday of the character 日, 一 … 六 or 天 in UTF-8, or -1.
int ChineseWeekday(std::string_view c)
{
    static constexpr std::string_view kDays[] = {"日", "一", "二", "三", "四", "五", "六", "天"};
    for (int d = 0; d < 8; ++d)
        if (c == kDays[d]) return d % 7;
    return -1;
}

} // namespace

struct TimeTextLayouts::Layout {
    std::string bytes; // the text it was learnt from
    // Per byte: which bits must be as in `bytes` (all of them, the high four where a
    // digit stands: 3 for 0-9, 9 for the last byte of ０-９; none under a name), and
    // 0x10 where a digit stands, whose low four bits must then be at most 9.
    std::string check, digit;
    struct Field {
        Role role;
        std::uint16_t at;    // the byte of the first digit or letter
        std::uint8_t chars;  // how many characters
        std::uint8_t stride; // bytes from one to the next: 1, or 3 for full-width digits
    };
    std::vector<Field> fields;
    std::vector<ZoneNote> zones;
    Designator designator = Designator::None;
    unsigned char dateSeparator = 0;
    int weekday = -1;
    bool yearMarks = false;

    // Whether every byte outside the fields is as it was, and a digit stands at each
    // digit's place: eight bytes at a time (no byte's sum carries into the next).
    bool Fits(std::string_view s) const
    {
        if (s.size() != bytes.size()) return false;
        constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0F, kSix = 0x0606060606060606;
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        auto wrong = [&](size_t k) {
            const std::uint64_t w = word(&s[k]);
            return ((w ^ word(&bytes[k])) & word(&check[k])) | (((w & kLow) + kSix) & word(&digit[k]));
        };
        if (s.size() < 8) {
            for (size_t k = 0; k < s.size(); ++k) {
                const auto b = static_cast<unsigned char>(s[k]);
                if ((b ^ static_cast<unsigned char>(bytes[k])) & static_cast<unsigned char>(check[k])) return false;
                if (((b & 0x0F) + 6) & static_cast<unsigned char>(digit[k])) return false;
            }
            return true;
        }
        for (size_t k = 0; k + 8 <= s.size(); k += 8)
            if (wrong(k)) return false; // most layouts that do not fit differ early
        return wrong(s.size() - 8) == 0; // the last eight, overlapping, for the rest
    }

    // The reading the reader would give s, or nullopt when the fields' values or
    // letters need the reader to decide (or to word an error).
    std::optional<TimeTextReading> Replay(std::string_view s, const ReadOptions& options) const
    {
        // Each role's value, as the reader starts them; then each field's, for the offsets.
        const CivilTime start;
        std::array<int, size_t(Role::ChineseWeekday) + 1> role{};
        role[size_t(Role::Year)] = start.year;
        role[size_t(Role::Month)] = start.month;
        role[size_t(Role::Day)] = start.day;
        std::array<int, kMaxFields> values;
        int wd = weekday;
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            const char* p = s.data() + f.at;
            if (f.role == Role::ChineseWeekday) {
                wd = ChineseWeekday(std::string_view(p, 3));
                // Where 日 is read as a blank, 星期日 is no weekday the layout knows.
                if (wd < 0 || (yearMarks && p[0] == "日"[0] && std::string_view(p, 3) == "日")) return std::nullopt;
            } else if (f.role == Role::MonthName || f.role == Role::WeekdayName) {
                std::array<char, 16> word;
                for (int k = 0; k < f.chars; ++k) word[size_t(k)] = char(p[k] | 0x20);
                const std::string_view w(word.data(), f.chars);
                // A word is never both a month's name and a weekday's (the reader checks
                // as it is built), so the reader reads it as the same one of the two.
                if (f.role == Role::MonthName) {
                    const int month = detail::MonthOfName(w);
                    if (month < 0) return std::nullopt;
                    role[size_t(Role::Month)] = month + 1;
                } else {
                    wd = detail::WeekdayOfName(w);
                    if (wd < 0) return std::nullopt;
                }
            } else {
                // Each a digit, as Fits has seen: its value is in its low four bits.
                const auto* q = reinterpret_cast<const unsigned char*>(p);
                const int stride = f.stride;
                auto d = [&](int k) { return int(q[k * stride] & 0x0F); };
                int v;
                if (f.role == Role::Fraction) { // to the millisecond: the first three digits count
                    v = d(0) * 100 + (f.chars > 1 ? d(1) * 10 : 0) + (f.chars > 2 ? d(2) : 0);
                } else if (f.chars == 2) {
                    v = d(0) * 10 + d(1);
                } else if (f.chars == 4) {
                    v = d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3);
                } else {
                    v = 0;
                    for (int k = 0; k < f.chars; ++k) v = v * 10 + d(k);
                }
                values[i] = v;
                role[size_t(f.role)] = v;
            }
        }
        TimeTextReading r;
        CivilTime& t = r.time;
        t.year = role[size_t(Role::Year)];
        t.month = role[size_t(Role::Month)];
        t.day = role[size_t(Role::Day)];
        t.hour = detail::HourOfDay(role[size_t(Role::Hour)], designator);
        t.minute = role[size_t(Role::Minute)];
        t.second = role[size_t(Role::Second)];
        t.millisecond = role[size_t(Role::Fraction)];
        if (dateSeparator) {
            const int first = role[size_t(Role::First)], second = role[size_t(Role::Second2)];
            const std::optional<bool> dayFirst = detail::DayFirst(first, second, dateSeparator, options.order);
            if (!dayFirst) return std::nullopt;
            t.day = *dayFirst ? first : second;
            t.month = *dayFirst ? second : first;
        }
        std::optional<int> offset;
        for (const ZoneNote& z : zones) {
            const std::optional<int> minutes =
                z.fromFields ? detail::OffsetMinutes(z.sign, values[size_t(z.hoursField)],
                                                     z.minutesField >= 0 ? values[size_t(z.minutesField)] : 0)
                             : std::optional<int>(z.minutes);
            if (!minutes || (offset && *offset != *minutes)) return std::nullopt;
            offset = minutes;
        }
        if (offset) r.offsetSeconds = *offset * 60;
        if (detail::FindFault(t, wd) != detail::Fault::None) return std::nullopt;
        return r;
    }
};

TimeTextLayouts::TimeTextLayouts(const ReadOptions& options) : m_options(options) {}
TimeTextLayouts::~TimeTextLayouts() = default;

TimeTextReading TimeTextLayouts::Read(std::string_view utf8)
{
    TimeTextReading r;
    if (ReadFixedLayout(utf8, r)) return r;
    const std::string_view text = detail::TrimBlanks(utf8);
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        if (!m_layouts[i]->Fits(text)) continue;
        if (std::optional<TimeTextReading> replayed = m_layouts[i]->Replay(text, m_options)) {
            if (i) {
                const auto at = m_layouts.begin() + std::ptrdiff_t(i);
                std::rotate(m_layouts.begin(), at, at + 1);
            }
            ++m_replayed;
            return *replayed;
        }
    }
    detail::Recording recording;
    r = detail::ReadAndRecord(text, m_options, recording);
    Learn(text, recording);
    return r;
}

void TimeTextLayouts::Learn(std::string_view text, const detail::Recording& recording)
{
    if (recording.fields.size() > kMaxFields) return;
    // Where each character starts, as the reader counts characters.
    std::vector<std::uint16_t> start;
    for (size_t i = 0; i < text.size();) {
        start.push_back(std::uint16_t(i));
        detail::DecodeUtf8(text, i);
    }
    start.push_back(std::uint16_t(text.size()));

    auto layout = std::make_unique<Layout>();
    Layout& l = *layout;
    l.bytes = text;
    l.check.assign(text.size(), '\xFF');
    l.digit.assign(text.size(), '\0');
    auto digitAt = [&](size_t k) {
        l.check[k] = '\xF0';
        l.digit[k] = '\x10';
    };
    for (const detail::FieldNote& note : recording.fields) {
        const size_t first = start[size_t(note.at)];
        const size_t bytes = start[size_t(note.at + 1)] - first;
        Layout::Field f{note.role, std::uint16_t(first), std::uint8_t(note.length), std::uint8_t(bytes)};
        if (note.role == Role::ChineseWeekday) {
            if (bytes != 3) return;
            l.check.replace(first, 3, 3, '\0');
            l.fields.push_back(f);
            continue;
        }
        if (note.length > 16) return;
        for (int c = note.at; c < note.at + note.length; ++c) {
            const size_t at = start[size_t(c)], size = start[size_t(c + 1)] - at;
            const auto b = static_cast<unsigned char>(text[at]);
            if (size != bytes) return; // full-width and ASCII mixed
            if (note.role == Role::MonthName || note.role == Role::WeekdayName) {
                if (size != 1 || unsigned(b | 0x20) - 'a' > 25) return;
                l.check[at] = '\0';
            } else if (size == 1 && b - unsigned('0') <= 9) {
                digitAt(at);
            } else if (size == 3 && b == 0xEF && static_cast<unsigned char>(text[at + 1]) == 0xBC &&
                       static_cast<unsigned char>(text[at + 2]) - 0x90u <= 9) {
                digitAt(at + 2); // ０ to ９ are EF BC 90 to EF BC 99
                f.at = std::uint16_t(start[size_t(note.at)] + 2);
            } else {
                return;
            }
        }
        l.fields.push_back(f);
    }
    l.zones = recording.zones;
    l.designator = recording.designator;
    l.dateSeparator = recording.dateSeparator;
    l.weekday = recording.weekday;
    l.yearMarks = recording.yearMarks;
    if (m_layouts.size() == kMaxLayouts) m_layouts.pop_back();
    m_layouts.insert(m_layouts.begin(), std::move(layout));
}

} // namespace tarnik
