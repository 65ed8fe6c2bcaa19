// The portable --format writer (what the Windows build uses) against glibc's
// strftime in the C locale, and --format's steps against the writer of the build:
// every conversion, with flags and widths, over moments that reach the edges of
// weeks, years and the 12-hour clock.
#include "time_format.h"

#include "civil.h"
#include "compiled_format.h"
#include "zone/time_zone.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

using namespace tarnik;
using namespace tarnik::cli;

namespace {

// Shifts the instant by the offset in seconds before splitting it into civil fields, so the fields
// hold local time: 1369026855 with 28800 gives 2013-05-20 13:14:15.
TimeFields FieldsOf(std::int64_t seconds, long offset, const char* zone)
{
    return TimeFieldsOf(CivilFromSeconds(seconds + offset), offset, zone);
}

} // namespace

// Every conversion, alone and with flags and widths, and some whole formats.
std::vector<std::string> Specs()
{
    std::vector<std::string> specs;
    // Every conversion is paired with every flag, so odd specs arise too: flag "10" with "5" makes
    // "%105", a width with no conversion after it. The writers must agree on these as well.
    for (const char* conv : {"a", "A", "b", "B", "h", "c", "C", "d", "D", "e", "F",  "g",  "G", "H", "I",
                             "j", "k", "l", "m", "M", "n", "p", "P", "r", "R", "S",  "t",  "T", "u", "U",
                             "V", "w", "W", "x", "X", "y", "Y", "z", "Z", "%", "Ey", "OH", "Q", "5"})
        for (const char* flag : {"", "-", "_", "0", "^", "#", "10", "-3", "_5", "^#", "01"})
            specs.push_back(std::string("%") + flag + conv);
    // Some of these end in the middle of a conversion ("%", "%E", "%-"), and "Z%" has a Z that is
    // no conversion.
    specs.insert(specs.end(), {"", "%", "plain 年月日", "%Y年%m月%d日 %H:%M:%S", "100%", "%%Y", "%E", "%-",
                               "%F %T %z %Z", "%c|%D|%R|%e|%k|%l|%j", "Z%", "%C%y"});
    return specs;
}

// Moments at the edges of the range, of weeks and of years, and some anywhere.
std::vector<std::int64_t> Moments()
{
    // The third to fifth values include both ends of years 1 to 9999 in UTC. A zone's offset can
    // push them outside: -62135596800 at -04:30 falls in year 0, and 253402300799 at +08:00 in
    // year 10000.
    std::vector<std::int64_t> moments = {0,
                                         -1,
                                         1369026855,
                                         253402300799,
                                         -62135596800,
                                         946684800,
                                         1104537600 /* 2005-01-01, ISO week of 2004 */,
                                         1230681600 /* 2008-12-31 */,
                                         -59011459200 /* 100-01-01 */,
                                         -30610224000 /* 1000-01-01 */};
    std::mt19937_64 rng(7);
    // A day's margin at each end keeps the random moments within years 1 to 9999 in every zone
    // used here.
    std::uniform_int_distribution<std::int64_t> any(-62135596800 + 86400, 253402300799 - 86400);
    for (int k = 0; k < 300; ++k) moments.push_back(any(rng));
    return moments;
}

TEST(TimeFormat, PortableWriterAgreesWithGlibc)
{
    std::setlocale(LC_TIME, "C");
    const std::vector<std::string> specs = Specs();
    const std::vector<std::int64_t> moments = Moments();
    struct Zone {
        long offset;
        const char* name;
    } zones[] = {{28800, "CST"}, {0, "UTC"}, {-16200, "-0430"}, {19800, "IST"}};

    // Counts every difference, though only the first 40 are reported, so a broad failure doesn't
    // flood the log.
    int differences = 0;
    for (const std::int64_t s : moments)
        for (const Zone& z : zones) {
            const TimeFields t = FieldsOf(s, z.offset, z.name);
            for (const std::string& spec : specs) {
                char a[256], b[256];
                // Both writers get the same room of 255, so a text too long for one must be too
                // long for the other.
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
    // "1970-01" is exactly 7 characters: the room counts characters of text, and filling it is not
    // an overflow.
    EXPECT_EQ(FormatPortable("%Y-%m", t, small, 7), 7u);
    EXPECT_EQ(FormatTime("%Y-%m", t, small, 7), 7u);
    // An empty text has length 0, which must stay distinct from kTooLong; strftime itself returns
    // 0 for both.
    EXPECT_EQ(FormatTime("", t, small, 7), 0u);
}

TEST(TimeFormat, StepsWriteWhatTheWholeFormatWrites)
{
    std::setlocale(LC_TIME, "C");
    const std::vector<std::int64_t> moments = Moments();
    const TimeZone zones[] = {*TimeZone::Named("Asia/Shanghai"), *TimeZone::Named("America/New_York"),
                              *TimeZone::Named("Asia/Kolkata"), *TimeZone::Named("Europe/Dublin"),
                              TimeZone::Fixed(-16200)};
    int differences = 0;
    for (const std::string& spec : Specs()) {
        // Compiled once and reused for every zone and moment, so one Write must not affect the
        // next.
        const CompiledFormat steps(spec);
        for (const TimeZone& zone : zones)
            for (const std::int64_t s : moments) {
                CivilTime t;
                long offset = 0;
                // Local times outside the supported years are skipped, such as the first second of
                // year 1 UTC seen in New York.
                if (!zone.ToLocal(s, t, &offset) || t.year < kMinYear || t.year > kMaxYear) continue;
                // Looks for the letter anywhere, so "Z%" counts too. Without a Z the reference
                // gets an empty name while the steps still get the real one, so it must not show
                // in the output.
                const bool named = spec.find('Z') != std::string::npos;
                char a[256], b[256 + CompiledFormat::kSlack];
                const size_t na = FormatTime(
                    spec, TimeFieldsOf(t, offset, named ? std::string(zone.Abbreviation(s)) : ""), a, sizeof a - 1);
                // Write returns the end of the text, or null when it does not fit. Its limit is
                // 255 bytes, as for FormatTime, though the buffer has kSlack more.
                const char* nb = steps.Write({t, offset, s, 0, zone.Abbreviation(s)}, b, b + 255);
                const std::string whole = na == kTooLong ? "<too long>" : std::string(a, na);
                const std::string written = nb ? std::string(b, size_t(nb - b)) : "<too long>";
                if (whole != written && ++differences <= 40)
                    ADD_FAILURE() << "\"" << spec << "\" at " << s << ": strftime \"" << whole << "\", steps \""
                                  << written << "\"";
            }
    }
    EXPECT_EQ(differences, 0);
}

TEST(TimeFormat, StepsWriteTheCountsOwnConversions)
{
    const TimeZone zone = *TimeZone::Named("Asia/Shanghai");
    const CivilTime t{2013, 5, 20, 13, 14, 15};
    const FormatMoment m{t, 28800, 1369026855, 7, zone.Abbreviation(1369026855)};
    char buf[64 + CompiledFormat::kSlack];
    auto write = [&](const std::string& format, size_t room = 64) {
        const char* end = CompiledFormat(format).Write(m, buf, buf + room);
        return end ? std::string(buf, size_t(end - buf)) : "<too long>";
    };
    // The 7 milliseconds are padded to three digits, and the offset 28800 becomes +08:00.
    EXPECT_EQ(write("%s.%3N %:z %Z"), "1369026855.007 +08:00 CST");
    EXPECT_EQ(write("%%s %%3N %%:z"), "%s %3N %:z");
    EXPECT_EQ(write("%F %T.%3N"), "2013-05-20 13:14:15.007");
    // Milliseconds of 999 leave the seconds untouched: -1 is written as "-1", two characters.
    EXPECT_EQ(CompiledFormat("%s").Write({t, 28800, -1, 999, "CST"}, buf, buf + 64) - buf, 2);
    // A conversion that runs into one of the count's is read with its digits put in.
    char a[64];
    const size_t n = FormatTime("%-007 %", TimeFieldsOf(t, 28800, ""), a, sizeof a - 1);
    EXPECT_EQ(write("%-%3N %"), n == kTooLong ? "<too long>" : std::string(a, n));
    // The room is kept to the byte, by every kind of step.
    EXPECT_EQ(write("%F", 10), "2013-05-20");
    // Each of these makes at least 10 characters, one or more beyond the room: "%Y%m%d%H" makes
    // 10, "%:z%:z" 12.
    for (const char* format : {"%F", "%Y-%m-%d", "%Y%m%d%H", "%:z%:z", "%Z%Z%Z%Z", "%3N%3N%3N%3N", "%10Y"})
        EXPECT_EQ(write(format, 9), "<too long>") << format;
    EXPECT_EQ(write("%s", 10), "1369026855");
    // 4 digits, 10 spaces and 2 digits fill 16 exactly. With room for 13, the literal spaces
    // already overflow, since the year and spaces take 14.
    EXPECT_EQ(write("%Y          %m", 16), "2013          05");
    EXPECT_EQ(write("%Y          %m", 13), "<too long>");
    // Eight digits of padded year and three of milliseconds fill the 11 exactly.
    EXPECT_EQ(write("%8Y%3N", 11), "000020130"
                                   "07");
}
