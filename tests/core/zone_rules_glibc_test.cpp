// Holds ZoneRules to glibc's localtime_r on every zone file installed, so that the
// Windows build, which reads the same tzdata with ZoneRules, shows what Linux shows.
#include "civil.h"
#include "pinned_environment.h"
#include "zone/rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

using namespace tarnik;

namespace {

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What localtime_r gives as the offset and abbreviation under the TZ value `tz`.
class Glibc {
public:
    explicit Glibc(const std::string& tz) : m_pinned(tz.c_str()) {}
    static bool Offset(std::int64_t s, long& offset, std::string* abbreviation = nullptr)
    {
        const std::time_t t = s;
        std::tm tm{};
        if (!localtime_r(&t, &tm)) return false;
        offset = tm.tm_gmtoff;
        if (abbreviation) *abbreviation = tm.tm_zone ? tm.tm_zone : "";
        return true;
    }

private:
    PinnedZone m_pinned;
};

void ExpectAgreement(const ZoneRules& z, const std::string& tz, std::mt19937_64& rng)
{
    const Glibc pinned(tz);
    std::uniform_int_distribution<std::int64_t> modern(-2208988800, 4102444800);   // 1900 .. 2100
    std::uniform_int_distribution<std::int64_t> whole(-62135596800, 253402300799); // years 1 .. 9999
    int failures = 0;
    auto check = [&](std::int64_t s) {
        long expected = 0;
        std::string name;
        if (!Glibc::Offset(s, expected, &name) || failures > 5) return;
        const ZoneRules::Local got = z.LocalAt(s);
        if (got.offset != expected || got.abbreviation != name) ++failures;
        EXPECT_EQ(got.offset, expected) << tz << " at " << s << " (" << FormatCivil(CivilFromSeconds(s)) << " UTC)";
        EXPECT_EQ(got.abbreviation, name) << tz << " at " << s << " (" << FormatCivil(CivilFromSeconds(s)) << " UTC)";
    };
    for (int k = 0; k < 3000; ++k) check(modern(rng));
    for (int k = 0; k < 500; ++k) check(whole(rng));
    // Each second around the changes of 2013 and of the year 2100, where the rules
    // of the file's closing TZ string decide.
    for (std::int64_t day = 0; day < 366; ++day)
        for (std::int64_t base : {1356998400LL, 4102444800LL}) {
            const std::int64_t s = base + day * 86400;
            long a = 0, b = 0;
            if (Glibc::Offset(s, a) && Glibc::Offset(s + 86400, b) && a != b)
                for (std::int64_t t = s; t < s + 86400; t += 900) check(t);
        }
}

} // namespace

TEST(ZoneRulesGlibc, AgreesInEveryInstalledZone)
{
    const std::filesystem::path root = "/usr/share/zoneinfo";
    std::mt19937_64 rng(20130520);
    int zones = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (!entry.is_regular_file() || name.starts_with("right/") || name.starts_with("posix/")) continue;
        const std::string data = ReadFile(entry.path());
        if (!data.starts_with("TZif")) continue;
        const std::optional<ZoneRules> z = ZoneRules::FromTzif(data);
        if (name == "posixrules" || name == "localtime") continue;
        ASSERT_TRUE(z) << name;
        ExpectAgreement(*z, name, rng);
        ++zones;
    }
    EXPECT_GT(zones, 300); // Debian's tzdata is installed
}

// Every string with its rules written out. The one exception to agreement is left
// out on purpose: a string that names daylight saving without dates ("CST-8CDT"),
// where glibc borrows the dates of its posixrules file (New York's) and the engine
// takes POSIX's default rule, M3.2.0,M11.1.0, on both systems (time_zone_test.cpp).
TEST(ZoneRulesGlibc, AgreesOnPosixStrings)
{
    std::mt19937_64 rng(1);
    for (const char* tz : {"CST-8", "EST5EDT,M3.2.0,M11.1.0", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                           "IST-1GMT0,M10.5.0,M3.5.0/1", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0", "<+0545>-5:45",
                           "NZST-12NZDT,M9.5.0,M4.1.0/3", "EST5EDT,0/0,J365/25", "WART4WARST,J1/0,J365/25"}) {
        const std::optional<ZoneRules> z = ZoneRules::FromPosix(tz);
        ASSERT_TRUE(z) << tz;
        ExpectAgreement(*z, tz, rng);
    }
}
