// Fuzzes the zone engine, which reads the TZif file that TZ names, and the zone
// rules under it. Two ways, chosen by the first byte:
//   even: the bytes are the zone file; the engine reads it (AddressSanitizer
//     watches that it reads no more than the file's header says it holds). The C
//     library is not asked: on a malformed file its tzset may ask for gigabytes,
//     and its localtime_r crash or answer from memory it never filled.
//   odd:  the bytes describe a well-formed zone (changes, offsets, a footer rule),
//     written as a TZif file; the engine must then give what localtime_r, the
//     oracle, gives for every change, the moments either side of it and a few more.
#include "civil.h"
#include "zone/time_zone.h"
#include "zone/rules.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Takes numbers from the input, zeros once it runs out.
struct Bytes {
    const std::uint8_t* p;
    size_t n;
    std::uint64_t Take(int bytes)
    {
        std::uint64_t v = 0;
        for (int k = 0; k < bytes; ++k) {
            v = v << 8 | (n ? *p : 0);
            if (n) ++p, --n;
        }
        return v;
    }
};

void Be(std::string& out, std::uint64_t v, int bytes)
{
    for (int k = bytes - 1; k >= 0; --k) out += char(v >> (8 * k));
}

std::string Header(std::uint32_t timecnt, std::uint32_t typecnt, std::uint32_t charcnt)
{
    std::string h = "TZif2";
    h.append(15, '\0');
    for (std::uint32_t c : {0u, 0u, 0u, timecnt, typecnt, charcnt}) Be(h, c, 4);
    return h;
}

// A well-formed TZif version 2 file: an empty version 1 block, then the changes.
std::string ZoneFile(Bytes& in, std::vector<std::int64_t>& changes)
{
    static const char* const kFooters[] = {"",         "CST-8", "EST5EDT,M3.2.0,M11.1.0",
                                           "<+13>-13", "XYZ-3", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"};
    const std::uint32_t types = 1 + std::uint32_t(in.Take(1) % 4);
    const std::uint32_t count = std::uint32_t(in.Take(1) % 24);
    std::int64_t t = std::int64_t(in.Take(5) % 12'000'000'000) - 6'000'000'000;
    for (std::uint32_t k = 0; k < count; ++k) {
        changes.push_back(t);
        t += 1 + std::int64_t(in.Take(4) % 400'000'000);
    }
    std::string f = Header(0, 1, 4);
    f.append("\0\0\0\0\0\0XYZ\0", 10); // the version 1 block: one type at UTC
    f += Header(count, types, 4);
    for (std::int64_t c : changes) Be(f, std::uint64_t(c), 8);
    for (std::uint32_t k = 0; k < count; ++k) f += char(in.Take(1) % types);
    for (std::uint32_t k = 0; k < types; ++k) {
        const std::int32_t offset = std::int32_t(in.Take(2) % (26 * 60)) * 60 - 12 * 3600; // −12:00 .. +14:00
        Be(f, std::uint32_t(offset), 4);
        f += char(in.Take(1) & 1); // daylight saving
        f += '\0';                 // abbreviation at 0
    }
    f.append("XYZ\0", 4);
    f += '\n';
    f += kFooters[in.Take(1) % std::size(kFooters)];
    f += '\n';
    return f;
}

struct Answer {
    bool ok = false;
    tarnik::CivilTime t;
    long offset = 0;
    bool operator==(const Answer& o) const { return ok == o.ok && (!ok || (t == o.t && offset == o.offset)); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool wellFormed = data[0] & 1;
    Bytes in{data + 1, size - 1};
    std::vector<std::int64_t> changes;
    const std::string file =
        wellFormed ? ZoneFile(in, changes) : std::string(reinterpret_cast<const char*>(data + 1), size - 1);

    // A fresh name each run: the C library keeps a zone file it has read while the
    // name, inode and modification second stay the same.
    static unsigned long run = 0;
    const std::string path = "/tmp/tarnik-zone-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(run++);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) std::abort();
    if (wellFormed) { // a plain zone between runs, as a program starts with one
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    setenv("TZ", path.c_str(), 1);
    if (wellFormed) tzset(); // on a malformed file even tzset may ask for gigabytes

    const tarnik::TimeZone zone = tarnik::TimeZone::FromTzValue(path.c_str());
    const std::optional<tarnik::ZoneRules> rules = tarnik::ZoneRules::FromTzif(file);
    if (!wellFormed && rules)
        for (std::int64_t s : {std::int64_t(0), std::int64_t(-62135596800), std::int64_t(253402300799)})
            rules->OffsetAt(s);
    if (wellFormed && !rules) {
        std::fputs("the rules refuse a well-formed zone file\n", stderr);
        std::abort();
    }
    if (wellFormed) {
        std::vector<std::int64_t> moments = {0, -1, 1369026855, -62135596800, 253402300799};
        for (std::int64_t c : changes)
            for (std::int64_t d : {-3601, -1, 0, 1, 86400}) moments.push_back(c + d);
        moments.push_back(changes.empty() ? 4102444800 : changes.back() + 400'000'000); // past the last change
        if (!zone.Known()) {
            std::fputs("the engine refuses a well-formed zone file\n", stderr);
            std::abort();
        }
        for (std::int64_t s : moments) {
            Answer a, b;
            a.ok = zone.ToLocal(s, a.t, &a.offset);
            const std::time_t t = s;
            std::tm tm{};
            b.ok = localtime_r(&t, &tm) != nullptr;
            b.t = tarnik::CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
            b.offset = tm.tm_gmtoff;
            if (!(a == b)) {
                std::fprintf(stderr, "moment %lld: engine %+ld, localtime_r %+ld\n", (long long)s, a.offset, b.offset);
                std::abort();
            }
        }
    }
    std::remove(path.c_str());
    return 0;
}
