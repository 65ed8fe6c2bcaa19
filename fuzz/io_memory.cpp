// tarnik-cli's system calls over memory, for fuzz targets that run a command in
// process: standard input from a buffer, standard output into a string.
#include "io_memory.h"

#include "io_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnik::cli {

MemoryStreams g_memory;

namespace sys {

bool IsTerminal(Stream)
{
    return false;
}

bool EnableColor(Stream)
{
    return true;
}

bool OutAndErrAreOne()
{
    return false;
}

bool WriteAll(Stream s, const char* p, size_t n, int&)
{
    (s == Stream::Out ? g_memory.out : g_memory.err).append(p, n);
    return true;
}

bool SwitchInput(const std::string& utf8Path, int& error)
{
    if (utf8Path.empty() || utf8Path == "-") return true;
    error = ENOENT; // no files here
    return false;
}

bool InputWouldWait()
{
    return false;
}

long ReadIn(char* buf, size_t n, int&)
{
    // Pieces of at most `piece` bytes, as a slow pipe hands them over.
    const size_t k = std::min({n, g_memory.in.size() - g_memory.at, g_memory.piece});
    std::memcpy(buf, g_memory.in.data() + g_memory.at, k);
    g_memory.at += k;
    return long(k);
}

} // namespace sys

} // namespace tarnik::cli
