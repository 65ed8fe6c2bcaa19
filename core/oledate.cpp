// Date values from calendar fields, through the day count of civil.h.
#include "oledate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tarnik {

namespace {
constexpr double kMillisPerDayD = double(kMillisPerDay);
} // namespace

double OleDateFromCivil(const CivilTime& t)
{
    const std::int64_t day = DaysFromCivil(t.year, t.month, t.day) - kOleEpochDay; // [-693593, 2958465]
    const double fraction =
        double(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond) / kMillisPerDayD; // [0, 1)
    // Before the epoch day the integer part steps backwards, the fraction forwards.
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

double LinearOleDate(double v)
{
    if (v >= 0) return v;
    const double whole = std::ceil(v);
    return whole - (v - whole);
}

char* WriteShortest(double v, char* p)
{
    if (std::isnan(v) || std::isinf(v)) {
        const char* text = std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : v < 0 ? "-inf" : "inf";
        const size_t n = std::strlen(text);
        std::memcpy(p, text, n);
        return p + n;
    }
    // The fewest significant digits that read back as v: printf's correctly rounded
    // digits of that many are the nearest such text, so the one to_chars chooses.
    char e[40];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(e, sizeof e, "%.*e", precision, v);
        if (std::strtod(e, nullptr) == v) break;
    }
    // e is "-d.ddde-XX": its sign, digits and exponent.
    const char* q = e;
    const bool negative = *q == '-';
    if (negative) ++q;
    std::string digits;
    for (; *q != 'e'; ++q)
        if (*q != '.') digits += *q;
    const int exponent = std::atoi(q + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back(); // "1.0e+00" at precision 0 is "1e+00"
    if (v == 0) digits = "0";
    const int n = int(digits.size());
    // The exponent form, as printf's %e writes it: two digits of exponent at least.
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char power[8];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += power;
    // The fixed form with the same digits; a whole number with all its digits, as
    // printf's %.0f writes it (1e21 has twenty zeros, 2^70 every digit it has).
    std::string fixed;
    if (exponent >= n - 1) {
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
        fixed = whole;
    } else if (exponent < 0) {
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    }
    const std::string& text = fixed.size() <= scientific.size() ? fixed : scientific;
    if (negative) *p++ = '-';
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

} // namespace tarnik
