// Standard input, the files read in its place, and the output on Linux: open(2),
// read(2) and write(2), retried where interrupted or short, and checked. A stream left non-blocking by the program
// before (EAGAIN) is waited for with poll(2), so no byte is lost to it.
#include "io_system.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnik::cli::sys {

namespace {

int Fd(Stream s)
{
    return s == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

// After EAGAIN: waits until fd is ready for `events`; false with errno when poll fails.
bool WaitFor(int fd, short events)
{
    for (;;) {
        pollfd p{fd, events, 0};
        if (::poll(&p, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

bool IsTerminal(Stream s)
{
    return isatty(Fd(s)) == 1;
}

bool EnableColor(Stream)
{
    return true; // a terminal takes them as it comes
}

bool OutAndErrAreOne()
{
    struct stat a = {}, b = {};
    return fstat(STDOUT_FILENO, &a) == 0 && fstat(STDERR_FILENO, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool WriteAll(Stream s, const char* p, size_t n, int& error)
{
    while (n > 0) {
        const ssize_t w = ::write(Fd(s), p, n);
        if (w < 0) {
            if (errno == EINTR || (WouldBlock(errno) && WaitFor(Fd(s), POLLOUT))) continue;
            error = errno;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

namespace {

int g_in = STDIN_FILENO;
// A file on disk never keeps a read waiting (nor can poll say otherwise): one fstat
// a switch spares the batch loops a poll a block.
bool IsRegular(int fd)
{
    struct stat st = {};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}
bool g_inRegular = IsRegular(STDIN_FILENO);

} // namespace

bool SwitchInput(const std::string& utf8Path, int& error)
{
    if (g_in != STDIN_FILENO) ::close(g_in);
    g_in = STDIN_FILENO;
    g_inRegular = IsRegular(STDIN_FILENO);
    if (utf8Path.empty() || utf8Path == "-") return true;
    int fd = -1;
    do {
        fd = ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st = {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return false;
    }
    g_in = fd;
    g_inRegular = S_ISREG(st.st_mode);
    return true;
}

bool InputWouldWait()
{
    if (g_inRegular) return false;
    pollfd p{g_in, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

long ReadIn(char* buf, size_t n, int& error)
{
    for (;;) {
        const ssize_t r = ::read(g_in, buf, n);
        if (r >= 0) return long(r);
        if (errno != EINTR && !(WouldBlock(errno) && WaitFor(g_in, POLLIN))) {
            error = errno;
            return -1;
        }
    }
}

bool InputIsFile(long long& offset, long long& size)
{
    struct stat st = {};
    if (!g_inRegular || fstat(g_in, &st) != 0) return false;
    const off_t at = ::lseek(g_in, 0, SEEK_CUR);
    if (at < 0) return false;
    offset = at;
    size = st.st_size;
    return true;
}

long ReadInAt(char* buf, size_t n, long long offset, int& error)
{
    for (;;) {
        const ssize_t r = ::pread(g_in, buf, n, off_t(offset));
        if (r >= 0) return long(r);
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

void SeekInput(long long offset)
{
    (void)::lseek(g_in, off_t(offset), SEEK_SET);
}

unsigned UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return unsigned(CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? unsigned(online) : 1;
}

} // namespace tarnik::cli::sys
