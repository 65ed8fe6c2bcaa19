// The portable --format writer (what the Windows build uses) against glibc's
// strftime in the C locale: every conversion, with flags and widths, over moments
// that reach the edges of weeks, years and the 12-hour clock.
#include "time_format.h"

#include "civil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

using namespace tarnik;
using namespace tarnik::cli;

namespace {

TimeFields FieldsOf(std::int64_t seconds, long offset, const char* zone)
{
    return TimeFieldsOf(CivilFromSeconds(seconds + offset), offset, zone);
}

} // namespace

TEST(TimeFormat, PortableWriterAgreesWithGlibc)
{
    std::setlocale(LC_TIME, "C");
    std::vector<std::string> specs;
    for (const char* conv : {"a", "A", "b", "B", "h", "c", "C", "d", "D", "e", "F",  "g",  "G", "H", "I",
                             "j", "k", "l", "m", "M", "n", "p", "P", "r", "R", "S",  "t",  "T", "u", "U",
                             "V", "w", "W", "x", "X", "y", "Y", "z", "Z", "%", "Ey", "OH", "Q", "5"})
        for (const char* flag : {"", "-", "_", "0", "^", "#", "10", "-3", "_5", "^#", "01"})
            specs.push_back(std::string("%") + flag + conv);
    specs.insert(specs.end(), {"", "%", "plain 年月日", "%Y年%m月%d日 %H:%M:%S", "100%", "%%Y", "%E", "%-"});

    std::vector<std::int64_t> moments = {
        0,         -1, 1369026855, 253402300799, -62135596800, 946684800, 1104537600 /* 2005-01-01, ISO week of 2004 */,
        1230681600 /* 2008-12-31 */};
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> any(-62135596800, 253402300799);
    for (int k = 0; k < 300; ++k) moments.push_back(any(rng));
    struct Zone {
        long offset;
        const char* name;
    } zones[] = {{28800, "CST"}, {0, "UTC"}, {-16200, "-0430"}, {19800, "IST"}};

    int differences = 0;
    for (const std::int64_t s : moments)
        for (const Zone& z : zones) {
            const TimeFields t = FieldsOf(s, z.offset, z.name);
            for (const std::string& spec : specs) {
                char a[256], b[256];
                const size_t na = FormatTime(spec, t, a, sizeof a - 1), nb = FormatPortable(spec, t, b, sizeof b - 1);
                const std::string glibc = na == kTooLong ? "<too long>" : std::string(a, na);
                const std::string portable = nb == kTooLong ? "<too long>" : std::string(b, nb);
                if (glibc != portable && ++differences <= 40)
                    ADD_FAILURE() << "\"" << spec << "\" at " << s << " in " << z.name << ": glibc \"" << glibc
                                  << "\", portable \"" << portable << "\"";
            }
        }
    EXPECT_EQ(differences, 0);

    // Too long for the room is said so by both.
    const TimeFields t = FieldsOf(0, 0, "UTC");
    char small[8];
    EXPECT_EQ(FormatPortable("%Y-%m-%d", t, small, 7), kTooLong);
    EXPECT_EQ(FormatTime("%Y-%m-%d", t, small, 7), kTooLong);
    EXPECT_EQ(FormatPortable("%Y-%m", t, small, 7), 7u);
}
