// A test fixture preloaded into tarnik-cli (LD_PRELOAD): the Nth write to standard
// output, N from TARNIK_FAIL_WRITE_AT, fails with ENOSPC, as a disk filling up in
// the middle of a run would make it.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void* buf, size_t n)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    static int count = 0;
    if (fd == STDOUT_FILENO) {
        const char* at = std::getenv("TARNIK_FAIL_WRITE_AT");
        if (at && ++count == std::atoi(at)) {
            errno = ENOSPC;
            return -1;
        }
    }
    return real(fd, buf, n);
}
