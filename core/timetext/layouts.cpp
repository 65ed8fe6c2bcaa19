// A layout is the text it was learnt from, which of its bytes must stand again, and
// the fields the reader found there, as byte places. Replaying one reads the fields,
// checking each digit and name, and applies to them the rules the reader applies to
// values (timetext/detail/recording.h).
#include "timetext/layouts.h"

#include "text/chars.h"
#include "timetext/detail/recording.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnik {

using detail::Role;
using detail::ZoneNote;

namespace {

// A number's slot: one per role, then one for each offset field.
constexpr int kRoles = int(Role::ChineseWeekday) + 1;
constexpr size_t kSlots = kRoles + 8;

// Two bytes read as one number, the first byte in the low eight bits.
constexpr std::uint16_t LittleEndian(std::uint16_t w)
{
    if constexpr (std::endian::native == std::endian::little)
        return w;
    else
        return std::uint16_t(w >> 8 | w << 8);
}

using detail::CharKey;
constexpr std::uint32_t kSunday = CharKey("日");

// The weekday of the character 日, 一 … 六 or 天 at p (three bytes of UTF-8), or -1:
// 一 to 六 by the numerals' table, 日 and 天 by two comparisons.
int ChineseWeekday(const char* p)
{
    const int numeral = int(detail::NumeralByteAt(p)) - int(detail::kOne); // 0 to 5 for 一 to 六
    const std::uint32_t key = CharKey(p);
    const int sunday = int(key == kSunday) | int(key == CharKey("天"));
    return unsigned(numeral) <= 5 ? numeral + 1 : sunday - 1;
}

} // namespace

// A number that texts laid out alike share: a hash of the high three bits of each byte
// (a digit's are always 001, as a blank's and most punctuation's; a letter's say only
// its case, so that the names of months and weekdays do not change it), eight bytes
// at a time. Texts that differ elsewhere than in digits and names may share it too;
// Fits tells them apart.
std::uint64_t TimeTextLayouts::Shape(std::string_view s)
{
    constexpr std::uint64_t kHigh = 0xE0E0E0E0E0E0E0E0, kOdd = 0x9E3779B97F4A7C15;
    // Each word hashed on its own, so that the words' products are worked out at once.
    std::uint64_t h = s.size() * kOdd;
    if (s.size() < 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, s.data(), s.size());
        h += (w & kHigh) * 0xD6E8FEB86659FD93;
    } else {
        for (size_t k = 0; k < s.size(); k += 8) {
            // The last eight bytes overlap the eight before them.
            std::uint64_t w;
            std::memcpy(&w, s.data() + std::min(k, s.size() - 8), 8);
            h += ((w & kHigh) ^ k) * (0xD6E8FEB86659FD93 + 2 * k);
        }
    }
    return h; // its high bits, the best mixed of a product's, pick its place (Place)
}

struct TimeTextLayouts::Layout {
    std::string bytes; // the text it was learnt from
    // Per byte: which bits must be as in `bytes` (all of them, the high four where a
    // digit stands: 3 for 0-9, 9 for the last byte of ０-９; none under a name), and
    // 0x10 where a digit stands, whose low four bits must then be at most 9.
    std::string check, digit;
    // The numbers, each into its slot: a role's (see Role), or for an offset's
    // hours and minutes one of its own after them.
    struct Number {
        std::uint16_t at; // the byte of the first digit
        std::uint8_t digits;
        std::uint8_t stride; // bytes from one digit to the next: 1, or 3 for full-width digits
        std::uint8_t slot;
    };
    std::vector<Number> numbers;
    // Numbers of one or two ASCII digits, most numbers are: kept apart, read two bytes
    // at a time; for one digit, the byte before it and the digit, the byte masked out.
    // So the layouts of a batch whose numbers have one digit or two take one path.
    struct Pair {
        std::uint16_t at;
        std::uint16_t mask; // of the two bytes as one number: 0x0F0F, or 0x0F00 for one digit
        std::uint8_t slot;
    };
    std::vector<Pair> pairs;
    // The names and Chinese weekdays, which the replay looks up.
    struct Name {
        Role role;
        std::uint16_t at;
        std::uint8_t letters;
    };
    std::vector<Name> names;
    // Numbers in Chinese numerals (二十, 二〇一三), three bytes a character, decoded
    // and read as the reader reads them.
    struct Numerals {
        std::uint16_t at;
        std::uint8_t chars;
        std::uint8_t slot;
        bool year; // four numerals, digit by digit
    };
    std::vector<Numerals> numerals;
    std::vector<ZoneNote> zones;
    const detail::DayPart* dayPart = nullptr;
    bool halfPast = false;
    int ordinalAt = -1; // the byte of an ordinal day's ending (20th), of any letters here: it must be the day's
    unsigned char dateSeparator = 0;
    int weekday = -1;
    int fractionScale = 1;                // 100 for one digit after the seconds, 10 for two
    int yearOffset = 0;                   // 1911 for a year of 民國
    std::optional<TimeZone> zone;         // named by its id, as the text it was learnt from did
    std::vector<ZoneNameMatch> zoneNames; // CLDR's names it gave (中国标准时间), at the same bytes

    // Takes in the field `note` of the text it is learnt from (whose characters start
    // at the bytes `start` gives), into `slot`; false for a field that cannot be
    // replayed, and the text is then left to the reader.
    bool AddField(std::string_view text, const std::vector<std::uint16_t>& start, const detail::FieldNote& note,
                  int slot);

    // Whether every byte outside the fields is as it was, and a digit stands at each
    // digit's place: sixteen bytes at a time with SSE2, else eight (no byte's sum
    // carries into the next), with no branch until the end. The last bytes are looked
    // at in a block that overlaps the one before it.
    bool Fits(std::string_view s) const
    {
        if (s.size() != bytes.size()) return false;
#if defined(__SSE2__)
        if (s.size() >= 16) {
            auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
            const __m128i low = _mm_set1_epi8(0x0F), six = _mm_set1_epi8(6);
            auto wrong = [&](size_t k) {
                const __m128i w = load(&s[k]);
                const __m128i other = _mm_and_si128(_mm_xor_si128(w, load(&bytes[k])), load(&check[k]));
                const __m128i over9 = _mm_and_si128(_mm_add_epi8(_mm_and_si128(w, low), six), load(&digit[k]));
                return _mm_or_si128(other, over9);
            };
            __m128i any = wrong(s.size() - 16);
            for (size_t k = 0; k + 16 <= s.size(); k += 16) any = _mm_or_si128(any, wrong(k));
            return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
        }
#endif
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
        std::uint64_t any = wrong(s.size() - 8);
        for (size_t k = 0; k + 8 <= s.size(); k += 8) any |= wrong(k);
        return any == 0;
    }

    // The value of the numerals at p, as the reader reads them; false when a character
    // there is no numeral, or the reader would end the number elsewhere.
    static bool ReadNumerals(std::string_view s, const Numerals& n, int& value)
    {
        if (n.chars == 1 && !n.year) { // 五, 十 (most months): no numeral follows, so its value is the number's
            value = detail::NumeralValue(detail::NumeralByteAt(s.data() + n.at));
            return value >= 0;
        }
        // The characters as the reader's bytes, then a 0. A character that is no
        // numeral (or not of three bytes, as numerals are) is kOther, where the
        // reader's number would end early.
        std::array<unsigned char, 5> b{};
        for (size_t k = 0; k < n.chars; ++k) b[k] = detail::NumeralByteAt(s.data() + n.at + 3 * k);
        if (n.year) {
            value = 0;
            for (int k = 0; k < 4; ++k) {
                const int d = detail::DigitNumeral(b[size_t(k)]);
                if (d < 0) return false;
                value = value * 10 + d;
            }
            return true;
        }
        int length = 0;
        value = detail::ChineseNumberAt(b.data(), length);
        return length == n.chars;
    }

    // Sets r to the reading the reader would give s; false, when the fields' values
    // or names need the reader to decide (or to word an error).
    // One function of about 90 lines, for speed: it is the batch's path for most
    // lines, and cut into steps (digits, names, the reading) it ran 8% slower on
    // RFC 2822 lines, even with the steps inlined.
    bool Replay(std::string_view s, const ReadOptions& options, TimeTextReading& r) const
    {
        // Each slot as the reader starts it.
        const CivilTime start;
        std::array<int, kSlots> slot{};
        slot[size_t(Role::Year)] = start.year;
        slot[size_t(Role::Month)] = start.month;
        slot[size_t(Role::Day)] = start.day;
        for (const Pair& n : pairs) {
            // The first digit in the low byte, the second in the high one; times 0x0A01
            // the byte above them is 10 × first + second (no byte carries into it).
            std::uint16_t w;
            std::memcpy(&w, s.data() + n.at, 2);
            w = std::uint16_t(LittleEndian(w) & n.mask);
            slot[n.slot] = int((unsigned(w) * 0x0A01u) >> 8 & 0xFF);
        }
        for (const Number& n : numbers) {
            // Each a digit, as Fits has seen: its value is in its low four bits.
            const auto* q = reinterpret_cast<const unsigned char*>(s.data()) + n.at;
            const int stride = n.stride;
            auto d = [&](int k) { return int(q[k * stride] & 0x0F); };
            int v;
            if (n.digits == 1) {
                v = d(0);
            } else if (n.digits == 4) {
                v = d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3);
            } else if (n.digits == 2) {
                v = d(0) * 10 + d(1);
            } else {
                v = 0;
                for (int k = 0; k < n.digits; ++k) v = v * 10 + d(k);
            }
            slot[n.slot] = v;
        }
        for (const Numerals& n : numerals)
            if (!ReadNumerals(s, n, slot[n.slot])) return false;
        int weekday = this->weekday;
        for (const Name& n : names) {
            const char* p = s.data() + n.at;
            if (n.role == Role::ChineseWeekday) {
                weekday = ChineseWeekday(p);
                if (weekday < 0) return false;
                continue;
            }
            const std::string_view w(p, n.letters);
            // A word is never both a month's name and a weekday's (the reader checks
            // as it is built), so the reader reads it as the same one of the two.
            if (n.role == Role::MonthName) {
                const int month = detail::MonthOfName(w);
                if (month < 0) return false;
                slot[size_t(Role::Month)] = month + 1;
            } else {
                weekday = detail::WeekdayOfName(w);
                if (weekday < 0) return false;
            }
        }
        CivilTime& t = r.time;
        r.dayCount = kDayCountUnknown; // a layout tried before may have set it
        t.year = slot[size_t(Role::Year)] + yearOffset;
        t.month = slot[size_t(Role::Month)];
        t.day = slot[size_t(Role::Day)];
        t.hour = dayPart ? detail::HourInPart(slot[size_t(Role::Hour)], *dayPart) : slot[size_t(Role::Hour)];
        if (t.hour < 0) return false;
        t.minute = halfPast ? 30 : slot[size_t(Role::Minute)];
        t.second = slot[size_t(Role::Second)];
        t.millisecond = slot[size_t(Role::Fraction)] * fractionScale;
        if (dateSeparator) {
            const int first = slot[size_t(Role::First)], second = slot[size_t(Role::Second2)];
            const std::optional<bool> dayFirst = detail::DayFirst(first, second, dateSeparator, options.order);
            if (!dayFirst) return false;
            t.day = *dayFirst ? first : second;
            t.month = *dayFirst ? second : first;
        }
        if (ordinalAt >= 0) { // as the reader compares it: lower-cased
            const std::string_view ending = detail::OrdinalEnding(t.day);
            if ((s[size_t(ordinalAt)] | 0x20) != ending[0] || (s[size_t(ordinalAt) + 1] | 0x20) != ending[1])
                return false;
        }
        std::optional<int> offset;
        for (const ZoneNote& z : zones) {
            const std::optional<int> minutes =
                z.fromFields ? OffsetMinutes(z.sign, slot[size_t(z.hoursField)],
                                             z.minutesField >= 0 ? slot[size_t(z.minutesField)] : 0)
                             : std::optional<int>(z.minutes);
            if (!minutes || (offset && *offset != *minutes)) return false;
            offset = minutes;
        }
        r.offsetSeconds = offset ? std::optional<int>(*offset * 60) : std::nullopt;
        if (detail::FindFault(t, -1) != detail::Fault::None) return false;
        // The day count, where a weekday or a zone asks for it or the count will (an
        // offset given): worked out once, and handed on with the reading.
        if (weekday < 0 && !zone && !offset && zoneNames.empty()) return true;
        const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
        if (weekday >= 0 && WeekdayFromDays(days) != weekday) return false;
        r.dayCount = days;
        if (zone) r.offsetSeconds = detail::OffsetInZone(*zone, SecondsFromCivil(t, days), r.offsetSeconds);
        if (zone && !r.offsetSeconds) return false;
        // As the reader applies them; what they do not settle the reader refuses, saying why.
        const std::int64_t wall = SecondsFromCivil(t, days);
        ZoneNameOffsets found;
        for (const ZoneNameMatch& name : zoneNames)
            if (!detail::ApplyZoneName(name, wall, r.offsetSeconds, found)) return false;
        return true;
    }
};

TimeTextLayouts::TimeTextLayouts(const ReadOptions& options, bool fixedTriedFirst)
    : m_options(options), m_fixedTriedFirst(fixedTriedFirst)
{
    static_assert(std::tuple_size_v<decltype(m_byShapeTable)> > kMaxLayouts, "a free place is always left");
    m_byShapeTable.fill({0, -1, nullptr});
}
TimeTextLayouts::~TimeTextLayouts() = default;

TimeTextReading TimeTextLayouts::Read(std::string_view utf8)
{
    TimeTextReading r;
    if (!m_fixedTriedFirst && ReadFixedLayout(utf8, r)) return r;
    const std::string_view text = TrimBlanks(utf8);
    Recent& recent = m_recent[LengthPlace(text.size())];
    std::array<size_t, 2>& last = recent.layouts;
    auto replayAt = [&](const Layout& l, size_t i) {
        if (!l.Fits(text) || !l.Replay(text, m_options, r)) return false;
        if (i != last[0]) last = {i, last[0]};
        ++m_replayed;
        return true;
    };
    auto replay = [&](size_t i) { return replayAt(*m_layouts[i], i); };
    // Most lines are laid out as one of the two lines of their length before (AM and
    // PM take two layouts; a day of one digit or two, two lengths); the others are
    // found by their shape, and so is every line while lines keep changing layout.
    if (!recent.byShape)
        for (const size_t i : last)
            if (i < m_layouts.size())
                if (replay(i)) return r;
    const std::uint64_t shape = Shape(text);
    for (size_t k = Place(shape);; ++k) {
        const ShapeEntry& e = m_byShapeTable[k % m_byShapeTable.size()];
        if (e.layout < 0) break;
        const size_t i = size_t(e.layout);
        const bool tried = !recent.byShape && (i == last[0] || i == last[1]);
        if (e.shape != shape || tried) continue;
        const bool again = i == last[0]; // as the line of its length before: lines may have settled
        if (replayAt(*e.pointer, i)) {
            recent.byShape = !again;
            return r;
        }
    }
    if (!Learning()) {
        r = ReadTimeText(text, m_options);
        return r; // r on every path, so that it is built in the caller's reading, not copied there
    }
    detail::Recording recording;
    r = detail::ReadAndRecord(text, m_options, recording);
    Learn(text, shape, recording);
    return r;
}

bool TimeTextLayouts::Layout::AddField(std::string_view text, const std::vector<std::uint16_t>& start,
                                       const detail::FieldNote& note, int slot)
{
    const size_t first = start[size_t(note.at)];
    const size_t size = start[size_t(note.at + 1)] - first; // of each character
    if (note.role == Role::ChineseWeekday) {
        if (size != 3) return false;
        check.replace(first, 3, 3, '\0');
        names.push_back({note.role, std::uint16_t(first), 3});
        return true;
    }
    if (note.numerals) {
        if (size != 3 || note.length > 4 || start[size_t(note.at + note.length)] - first != size_t(3 * note.length))
            return false;
        check.replace(first, size_t(3 * note.length), size_t(3 * note.length), '\0');
        numerals.push_back(
            {std::uint16_t(first), std::uint8_t(note.length), std::uint8_t(slot), note.role == Role::Year});
        return true;
    }
    const bool name = note.role == Role::MonthName || note.role == Role::WeekdayName;
    if (note.length > 255 || (name && note.length > 16)) return false; // as the reader reads names
    for (int c = note.at; c < note.at + note.length; ++c) {
        const size_t at = start[size_t(c)];
        const auto b = static_cast<unsigned char>(text[at]);
        if (start[size_t(c + 1)] - at != size) return false; // full-width and ASCII mixed
        if (name) {
            if (size != 1 || unsigned(b | 0x20) - 'a' > 25) return false;
            check[at] = '\0';
            continue;
        }
        size_t digitAt = 0;
        if (size == 1 && b - unsigned('0') <= 9)
            digitAt = at;
        else if (size == 3 && b == 0xEF && static_cast<unsigned char>(text[at + 1]) == 0xBC &&
                 static_cast<unsigned char>(text[at + 2]) - 0x90u <= 9)
            digitAt = at + 2; // ０ to ９ are EF BC 90 to EF BC 99
        else
            return false;
        check[digitAt] = '\xF0';
        digit[digitAt] = '\x10';
    }
    if (name) {
        names.push_back({note.role, std::uint16_t(first), std::uint8_t(note.length)});
    } else if (note.role != Role::Fraction && note.length == 2 && size == 1) {
        pairs.push_back({std::uint16_t(first), 0x0F0F, std::uint8_t(slot)});
    } else if (note.role != Role::Fraction && note.length == 1 && size == 1 && first > 0) {
        pairs.push_back({std::uint16_t(first - 1), 0x0F00, std::uint8_t(slot)});
    } else if (note.role != Role::Fraction) {
        numbers.push_back(
            {std::uint16_t(first + size - 1), std::uint8_t(note.length), std::uint8_t(size), std::uint8_t(slot)});
    } else { // to the millisecond: the first three digits, scaled
        numbers.push_back({std::uint16_t(first + size - 1), std::uint8_t(std::min(note.length, 3)), std::uint8_t(size),
                           std::uint8_t(slot)});
        for (int k = note.length; k < 3; ++k) fractionScale *= 10;
    }
    return true;
}

void TimeTextLayouts::Learn(std::string_view text, std::uint64_t shape, const detail::Recording& recording)
{
    if (!recording.replayable) return;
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
    // Each field's slot; an offset's fields take the slots after the roles', in order.
    std::vector<int> slotOf(recording.fields.size());
    int offsetSlots = 0;
    for (size_t i = 0; i < recording.fields.size(); ++i) {
        const Role role = recording.fields[i].role;
        const bool ofOffset = role == Role::OffsetHours || role == Role::OffsetMinutes;
        slotOf[i] = ofOffset ? kRoles + offsetSlots++ : int(role);
    }
    if (kRoles + offsetSlots > int(kSlots)) return;
    for (size_t i = 0; i < recording.fields.size(); ++i)
        if (!l.AddField(text, start, recording.fields[i], slotOf[i])) return;
    l.zones = recording.zones;
    for (ZoneNote& z : l.zones) {
        if (!z.fromFields) continue;
        z.hoursField = slotOf[size_t(z.hoursField)];
        if (z.minutesField >= 0) z.minutesField = slotOf[size_t(z.minutesField)];
    }
    l.dayPart = recording.dayPart;
    l.halfPast = recording.halfPast;
    l.zone = recording.zone;
    l.zoneNames = recording.names;
    l.yearOffset = recording.yearOffset;
    if (recording.ordinalAt >= 0) {
        l.ordinalAt = start[size_t(recording.ordinalAt)];
        l.check.replace(size_t(l.ordinalAt), 2, 2, '\0');
    }
    l.dateSeparator = recording.dateSeparator;
    l.weekday = recording.weekday;
    Keep(std::move(layout), shape);
}

void TimeTextLayouts::Keep(std::unique_ptr<Layout> layout, std::uint64_t shape)
{
    if (m_layouts.size() == kMaxLayouts) { // a batch of many layouts: start again (see Learning)
        m_replayedAtStart = m_replayed;
        m_layouts.clear();
        m_byShapeTable.fill({0, -1, nullptr});
        m_recent.fill({});
    }
    size_t k = Place(shape);
    while (m_byShapeTable[k % m_byShapeTable.size()].layout >= 0) ++k;
    m_byShapeTable[k % m_byShapeTable.size()] = {shape, int(m_layouts.size()), layout.get()};
    std::array<size_t, 2>& last = m_recent[LengthPlace(layout->bytes.size())].layouts;
    last = {m_layouts.size(), last[0]};
    m_layouts.push_back(std::move(layout));
}

} // namespace tarnik
