// strftime's conversions as glibc writes them in the C locale: the flags "_", "-",
// "0", "^" and "#", a field width, and the E and O modifiers (which change nothing
// in the C locale).
#include "time_format.h"

#include "civil.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace tarnik::cli {

namespace {

constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsLeap(int year)
{
    return DaysInMonth(year, 2) == 29;
}

// Days since the Monday of the year's first ISO week (which holds a Thursday).
int IsoWeekDays(int yearDay, int weekday)
{
    constexpr int kBigEnoughMultipleOf7 = (366 / 7 + 2) * 7;
    return yearDay - (yearDay - weekday + 4 + kBigEnoughMultipleOf7) % 7 + 4 - 1;
}

// The ISO 8601 week-based year and week of a day.
void IsoWeek(const TimeFields& t, int& year, int& week)
{
    year = t.year;
    int days = IsoWeekDays(t.yearDay, t.weekday);
    if (days < 0) {
        --year;
        days = IsoWeekDays(t.yearDay + (IsLeap(year) ? 366 : 365), t.weekday);
    } else {
        const int next = IsoWeekDays(t.yearDay - (IsLeap(year) ? 366 : 365), t.weekday);
        if (next >= 0) {
            ++year;
            days = next;
        }
    }
    week = days / 7 + 1;
}

class Writer {
public:
    Writer(char* buf, size_t capacity) : m_buf(buf), m_capacity(capacity) {}
    bool Put(char c)
    {
        if (m_len == m_capacity) return false;
        m_buf[m_len++] = c;
        return true;
    }
    size_t Length() const { return m_len; }
    // Counts n bytes written in place at buf + Length().
    void Skip(size_t n) { m_len += n; }

private:
    char* m_buf;
    size_t m_capacity;
    size_t m_len = 0;
};

struct Conversion {
    char pad = 0; // '_', '-', '0' or 0 for the conversion's own
    bool upper = false, swapCase = false;
    int width = -1;
};

// How a text takes "^" and "#": upper case for names on either, lower case on "#"
// for %p and %Z (where lower case wins over "^"), always lower for %P, only "^" for
// the conversions made of others, neither for what is no conversion.
enum class Case { Name, LowerOnSwap, Lower, UpperOnly, Keep };

// One conversion letter: a number of at least `digits` digits (blank-padded for %e,
// %k and %l), a text cased by `rule`, or the text of other conversions (`of`).
struct ConversionRow {
    char letter;
    int digits = 0;                                      // a number's
    bool blankPad = false;                               // a number's: blanks for "_"
    std::int64_t (*number)(const TimeFields&) = nullptr; // else a text
    std::string (*text)(const TimeFields&) = nullptr;
    Case rule = Case::Name;   // a text's
    const char* of = nullptr; // made of these conversions
};

int Hour12(const TimeFields& t)
{
    return t.hour % 12 == 0 ? 12 : t.hour % 12;
}
int IsoYear(const TimeFields& t)
{
    int year = 0, week = 0;
    IsoWeek(t, year, week);
    return year;
}
int IsoWeekNumber(const TimeFields& t)
{
    int year = 0, week = 0;
    IsoWeek(t, year, week);
    return week;
}

using T = const TimeFields&;
// clang-format off
constexpr ConversionRow kConversions[] = {
    {.letter = 'a', .text = [](T t) { return std::string(kDays[t.weekday], 3); }},
    {.letter = 'A', .text = [](T t) { return std::string(kDays[t.weekday]); }},
    {.letter = 'b', .text = [](T t) { return std::string(kMonths[t.month - 1], 3); }},
    {.letter = 'h', .text = [](T t) { return std::string(kMonths[t.month - 1], 3); }},
    {.letter = 'B', .text = [](T t) { return std::string(kMonths[t.month - 1]); }},
    {.letter = 'c', .of = "%a %b %e %H:%M:%S %Y"},
    {.letter = 'C', .digits = 1, .number = [](T t) { return std::int64_t(t.year / 100); }}, // glibc: not padded
    {.letter = 'd', .digits = 2, .number = [](T t) { return std::int64_t(t.day); }},
    {.letter = 'D', .of = "%m/%d/%y"},
    {.letter = 'e', .digits = 2, .blankPad = true, .number = [](T t) { return std::int64_t(t.day); }},
    {.letter = 'F', .of = "%Y-%m-%d"},
    {.letter = 'g', .digits = 2, .number = [](T t) { return std::int64_t((IsoYear(t) % 100 + 100) % 100); }},
    {.letter = 'G', .digits = 1, .number = [](T t) { return std::int64_t(IsoYear(t)); }},
    {.letter = 'H', .digits = 2, .number = [](T t) { return std::int64_t(t.hour); }},
    {.letter = 'I', .digits = 2, .number = [](T t) { return std::int64_t(Hour12(t)); }},
    {.letter = 'j', .digits = 3, .number = [](T t) { return std::int64_t(t.yearDay + 1); }},
    {.letter = 'k', .digits = 2, .blankPad = true, .number = [](T t) { return std::int64_t(t.hour); }},
    {.letter = 'l', .digits = 2, .blankPad = true, .number = [](T t) { return std::int64_t(Hour12(t)); }},
    {.letter = 'm', .digits = 2, .number = [](T t) { return std::int64_t(t.month); }},
    {.letter = 'M', .digits = 2, .number = [](T t) { return std::int64_t(t.minute); }},
    {.letter = 'n', .text = [](T) { return std::string("\n"); }},
    {.letter = 'p', .text = [](T t) { return std::string(t.hour < 12 ? "AM" : "PM"); }, .rule = Case::LowerOnSwap},
    {.letter = 'P', .text = [](T t) { return std::string(t.hour < 12 ? "am" : "pm"); }, .rule = Case::Lower},
    {.letter = 'r', .of = "%I:%M:%S %p"},
    {.letter = 'R', .of = "%H:%M"},
    {.letter = 'S', .digits = 2, .number = [](T t) { return std::int64_t(t.second); }},
    {.letter = 't', .text = [](T) { return std::string("\t"); }},
    {.letter = 'T', .of = "%H:%M:%S"},
    {.letter = 'u', .digits = 1, .number = [](T t) { return std::int64_t(t.weekday == 0 ? 7 : t.weekday); }},
    {.letter = 'U', .digits = 2, .number = [](T t) { return std::int64_t((t.yearDay - t.weekday + 7) / 7); }},
    {.letter = 'V', .digits = 2, .number = [](T t) { return std::int64_t(IsoWeekNumber(t)); }},
    {.letter = 'w', .digits = 1, .number = [](T t) { return std::int64_t(t.weekday); }},
    {.letter = 'W', .digits = 2, .number = [](T t) { return std::int64_t((t.yearDay - (t.weekday - 1 + 7) % 7 + 7) / 7); }},
    {.letter = 'x', .of = "%m/%d/%y"},
    {.letter = 'X', .of = "%H:%M:%S"},
    {.letter = 'y', .digits = 2, .number = [](T t) { return std::int64_t((t.year % 100 + 100) % 100); }},
    {.letter = 'Y', .digits = 1, .number = [](T t) { return std::int64_t(t.year); }},
    {.letter = 'Z', .text = [](T t) { return t.zone; }, .rule = Case::LowerOnSwap},
    {.letter = '%', .text = [](T) { return std::string("%"); }},
};
// clang-format on

const ConversionRow* ConversionOf(char letter)
{
    for (const ConversionRow& row : kConversions)
        if (row.letter == letter) return &row;
    return nullptr;
}

// Reads the flags, width and modifier after a "%" at spec[i]; i ends at the letter
// (or at the end).
Conversion ReadConversion(const std::string& spec, size_t& i)
{
    Conversion c;
    for (; i < spec.size(); ++i) {
        const char f = spec[i];
        if (f == '_' || f == '-' || f == '0')
            c.pad = f;
        else if (f == '^')
            c.upper = true;
        else if (f == '#')
            c.swapCase = true;
        else
            break;
    }
    if (i < spec.size() && std::isdigit(static_cast<unsigned char>(spec[i]))) {
        c.width = 0;
        while (i < spec.size() && std::isdigit(static_cast<unsigned char>(spec[i])))
            c.width = std::min(c.width * 10 + (spec[i++] - '0'), 1 << 20);
    }
    if (i < spec.size() && (spec[i] == 'E' || spec[i] == 'O')) ++i;
    return c;
}

// Writes conversions into the output as glibc does.
class PortableWriter {
public:
    PortableWriter(const TimeFields& t, char* buf, size_t capacity) : m_t(t), m_w(buf, capacity) {}
    size_t Length() const { return m_w.Length(); }

    bool Put(char c) { return m_w.Put(c); }

    bool Convert(const Conversion& c, const ConversionRow& row)
    {
        if (row.of) return Sub(c, row.of);
        if (row.number) return Number(c, row.number(m_t), row.digits, row.blankPad);
        return Text(c, row.text(m_t), row.rule);
    }

    // %z: glibc pads the sign to the width, then the number.
    bool Offset(const Conversion& c)
    {
        const long m = (m_t.offset < 0 ? -m_t.offset : m_t.offset) / 60;
        return Text(c, m_t.offset < 0 ? "-" : "+", Case::Keep) && Number(c, m / 60 * 100 + m % 60, 4, false);
    }

    // A text, padded on the left to the width, with zeros for "0" and blanks
    // otherwise, cased by `rule`.
    bool Text(const Conversion& c, std::string s, Case rule = Case::Name)
    {
        const bool lower = rule == Case::Lower || (rule == Case::LowerOnSwap && c.swapCase);
        const bool upper = !lower && rule != Case::Keep && (c.upper || (rule == Case::Name && c.swapCase));
        for (char& ch : s)
            ch = char(lower   ? std::tolower(static_cast<unsigned char>(ch))
                      : upper ? std::toupper(static_cast<unsigned char>(ch))
                              : ch);
        const char fill = c.pad == '0' ? '0' : ' ';
        for (int k = int(s.size()); k < c.width; ++k)
            if (!m_w.Put(fill)) return false;
        for (char ch : s)
            if (!m_w.Put(ch)) return false;
        return true;
    }

private:
    // A number of at least `digits` digits, padded with zeros (blanks for
    // `blankPad` ones such as %e, and with "_"); "-" drops that padding, and a width
    // pads it further, with blanks after "-".
    bool Number(const Conversion& c, std::int64_t v, int digits, bool blankPad)
    {
        const bool negative = v < 0;
        const std::string s = std::to_string(negative ? -v : v);
        const char pad = c.pad ? c.pad : blankPad ? '_' : '0';
        const int width = pad == '-' ? c.width : std::max(digits, c.width);
        const int room = std::max(width - int(s.size()) - (negative ? 1 : 0), 0);
        std::string out;
        if (pad == '0') {
            if (negative) out += '-';
            out.append(size_t(room), '0');
        } else {
            out.append(size_t(room), ' ');
            if (negative) out += '-';
        }
        out += s;
        for (char ch : out)
            if (!m_w.Put(ch)) return false;
        return true;
    }

    // A conversion made of others (%c, %D, %F, ...), its whole text padded and cased.
    bool Sub(const Conversion& c, const char* format)
    {
        char part[64];
        const size_t n = FormatPortable(format, m_t, part, sizeof part - 1);
        return n != kTooLong && Text(c, std::string(part, n), Case::UpperOnly);
    }

    const TimeFields& m_t;
    Writer m_w;
};

} // namespace

size_t FormatPortable(const std::string& spec, const TimeFields& t, char* buf, size_t capacity)
{
    PortableWriter w(t, buf, capacity);
    for (size_t i = 0; i < spec.size(); ++i) {
        if (spec[i] != '%') {
            if (!w.Put(spec[i])) return kTooLong;
            continue;
        }
        const size_t start = i++;
        const Conversion c = ReadConversion(spec, i);
        if (i >= spec.size()) { // a "%" at the end stands as written, padded
            if (!w.Text(c, spec.substr(start), Case::Keep)) return kTooLong;
            break;
        }
        const ConversionRow* row = ConversionOf(spec[i]);
        const bool ok = spec[i] == 'z' ? w.Offset(c)
                        : row          ? w.Convert(c, *row)
                                       : w.Text(c, spec.substr(start, i + 1 - start), Case::Keep); // no conversion
        if (!ok) return kTooLong;
    }
    return w.Length();
}

} // namespace tarnik::cli
