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

} // namespace

size_t FormatPortable(const std::string& spec, const TimeFields& t, char* buf, size_t capacity)
{
    Writer w(buf, capacity);
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;

    // A text, padded on the left to the width, with zeros for "0" and blanks
    // otherwise. "^" makes it upper case and "#" swaps its case as glibc does: upper
    // for names, lower for %p and %Z, where lower case wins over "^", nothing for
    // the conversions made of others. What is no conversion keeps its case.
    enum class Case { Name, LowerOnSwap, Lower, UpperOnly, Keep };
    auto text = [&](const Conversion& c, std::string s, Case rule = Case::Name) {
        const bool lower = rule == Case::Lower || (rule == Case::LowerOnSwap && c.swapCase);
        const bool upper = !lower && rule != Case::Keep && (c.upper || (rule == Case::Name && c.swapCase));
        for (char& ch : s)
            ch = char(lower   ? std::tolower(static_cast<unsigned char>(ch))
                      : upper ? std::toupper(static_cast<unsigned char>(ch))
                              : ch);
        const char fill = c.pad == '0' ? '0' : ' ';
        for (int k = int(s.size()); k < c.width; ++k)
            if (!w.Put(fill)) return false;
        for (char ch : s)
            if (!w.Put(ch)) return false;
        return true;
    };
    // A number of at least `digits` digits, padded with zeros (blanks for
    // `blankPad` ones such as %e, and with "_"); "-" drops that padding, and a width
    // pads it further, with blanks after "-".
    auto number = [&](const Conversion& c, std::int64_t v, int digits, bool blankPad = false) {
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
            if (!w.Put(ch)) return false;
        return true;
    };
    // A conversion made of others (%c, %D, %F, ...), its whole text padded and cased.
    auto sub = [&](const Conversion& c, const char* format) {
        char part[64];
        const size_t n = FormatPortable(format, t, part, sizeof part - 1);
        return n != kTooLong && text(c, std::string(part, n), Case::UpperOnly);
    };

    for (size_t i = 0; i < spec.size(); ++i) {
        if (spec[i] != '%') {
            if (!w.Put(spec[i])) return kTooLong;
            continue;
        }
        const size_t start = i++;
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
        if (i >= spec.size()) { // a "%" at the end stands as written, padded
            if (!text(c, spec.substr(start), Case::Keep)) return kTooLong;
            break;
        }
        bool ok = true;
        int isoYear = 0, isoWeek = 0;
        switch (spec[i]) {
        case '%': ok = text(c, "%"); break;
        case 'a': ok = text(c, std::string(kDays[t.weekday], 3)); break;
        case 'A': ok = text(c, kDays[t.weekday]); break;
        case 'b':
        case 'h': ok = text(c, std::string(kMonths[t.month - 1], 3)); break;
        case 'B': ok = text(c, kMonths[t.month - 1]); break;
        case 'c': ok = sub(c, "%a %b %e %H:%M:%S %Y"); break;
        case 'C': ok = number(c, t.year / 100, 1); break; // glibc: not padded
        case 'd': ok = number(c, t.day, 2); break;
        case 'D': ok = sub(c, "%m/%d/%y"); break;
        case 'e': ok = number(c, t.day, 2, true); break;
        case 'F': ok = sub(c, "%Y-%m-%d"); break;
        case 'g':
            IsoWeek(t, isoYear, isoWeek);
            ok = number(c, (isoYear % 100 + 100) % 100, 2);
            break;
        case 'G':
            IsoWeek(t, isoYear, isoWeek);
            ok = number(c, isoYear, 1);
            break;
        case 'H': ok = number(c, t.hour, 2); break;
        case 'I': ok = number(c, hour12, 2); break;
        case 'j': ok = number(c, t.yearDay + 1, 3); break;
        case 'k': ok = number(c, t.hour, 2, true); break;
        case 'l': ok = number(c, hour12, 2, true); break;
        case 'm': ok = number(c, t.month, 2); break;
        case 'M': ok = number(c, t.minute, 2); break;
        case 'n': ok = text(c, "\n"); break;
        case 'p': ok = text(c, t.hour < 12 ? "AM" : "PM", Case::LowerOnSwap); break;
        case 'P': ok = text(c, t.hour < 12 ? "am" : "pm", Case::Lower); break;
        case 'r': ok = sub(c, "%I:%M:%S %p"); break;
        case 'R': ok = sub(c, "%H:%M"); break;
        case 'S': ok = number(c, t.second, 2); break;
        case 't': ok = text(c, "\t"); break;
        case 'T': ok = sub(c, "%H:%M:%S"); break;
        case 'u': ok = number(c, t.weekday == 0 ? 7 : t.weekday, 1); break;
        case 'U': ok = number(c, (t.yearDay - t.weekday + 7) / 7, 2); break;
        case 'V':
            IsoWeek(t, isoYear, isoWeek);
            ok = number(c, isoWeek, 2);
            break;
        case 'w': ok = number(c, t.weekday, 1); break;
        case 'W': ok = number(c, (t.yearDay - (t.weekday - 1 + 7) % 7 + 7) / 7, 2); break;
        case 'x': ok = sub(c, "%m/%d/%y"); break;
        case 'X': ok = sub(c, "%H:%M:%S"); break;
        case 'y': ok = number(c, (t.year % 100 + 100) % 100, 2); break;
        case 'Y': ok = number(c, t.year, 1); break;
        case 'z': {
            const long m = (t.offset < 0 ? -t.offset : t.offset) / 60;
            // glibc pads the sign to the width, then the number.
            ok = text(c, t.offset < 0 ? "-" : "+", Case::Keep) && number(c, m / 60 * 100 + m % 60, 4);
            break;
        }
        case 'Z': ok = text(c, t.zone, Case::LowerOnSwap); break;
        default: // not a conversion: written as it stands, padded
            ok = text(c, spec.substr(start, i + 1 - start), Case::Keep);
        }
        if (!ok) return kTooLong;
    }
    return w.Length();
}

} // namespace tarnik::cli
