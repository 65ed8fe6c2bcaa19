// Zones' data on Linux: the tz database's files, read only when they are regular
// files of a sane size, so that a TZ naming /dev/stdin, a FIFO or a directory is
// never read (nor waited on) and is reported as naming no zone.
#include "zone/detail/source.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnik {

namespace {

// Larger than any zone file (the largest of tzdata is under 10 KB).
constexpr off_t kMaxZoneFile = 1 << 20;

// The bytes of a regular file of at most kMaxZoneFile bytes; nullopt for anything
// else. Opening never blocks: O_NONBLOCK returns at once for a FIFO, which fstat
// then refuses.
std::optional<std::string> ReadRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> data;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxZoneFile) {
        std::string bytes(size_t(st.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t r = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            done += size_t(r);
        }
        if (done == bytes.size()) data = std::move(bytes);
    }
    ::close(fd);
    return data;
}

std::optional<ZoneRules> RulesOfFile(const std::string& path)
{
    const std::optional<std::string> data = ReadRegularFile(path);
    if (!data) return std::nullopt;
    return ZoneRules::FromTzif(*data);
}

} // namespace

std::optional<ZoneRules> SystemZoneNamed(std::string_view name)
{
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') return RulesOfFile(std::string(name));
    const char* dir = std::getenv("TZDIR");
    return RulesOfFile(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + std::string(name));
}

ZoneRules SystemMachineZone()
{
    if (std::optional<ZoneRules> rules = RulesOfFile("/etc/localtime")) return std::move(*rules);
    return ZoneRules::Fixed(0, "UTC");
}

} // namespace tarnik
