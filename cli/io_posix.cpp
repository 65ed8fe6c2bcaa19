// Standard input and output on Linux: read(2) and write(2), retried where
// interrupted or short, and checked.
#include "io_system.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnik::cli::sys {

namespace {

int Fd(Stream s)
{
    return s == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

} // namespace

bool IsTerminal(Stream s)
{
    return isatty(Fd(s)) == 1;
}

bool OutAndErrAreOne()
{
    struct stat a {}, b {};
    return fstat(STDOUT_FILENO, &a) == 0 && fstat(STDERR_FILENO, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool WriteAll(Stream s, const char* p, size_t n, int& error)
{
    while (n > 0) {
        const ssize_t w = ::write(Fd(s), p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool InputWouldWait()
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

long ReadIn(char* buf, size_t n, int& error)
{
    for (;;) {
        const ssize_t r = ::read(STDIN_FILENO, buf, n);
        if (r >= 0) return long(r);
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

} // namespace tarnik::cli::sys
