// tarnik-cli's system calls over memory, for what runs a command in process (the web
// module, the tests, the fuzz targets): standard input from a buffer, standard
// output and error into strings.
#include "io_memory.h"

#include "io_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnik::cli {

MemoryStreams g_memory;
std::atomic<unsigned long> g_readsAt{0};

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

bool InputIsFile(long long& offset, long long& size)
{
    offset = (long long)g_memory.at;
    size = (long long)g_memory.in.size();
    return g_memory.file;
}

long ReadInAt(char* buf, size_t n, long long offset, int&)
{
    // Also in pieces: a block's reads then end anywhere, as ReadIn's do.
    ++g_readsAt;
    const size_t at = std::min(size_t(offset), g_memory.in.size());
    const size_t k = std::min({n, g_memory.in.size() - at, g_memory.piece});
    std::memcpy(buf, g_memory.in.data() + at, k);
    return long(k);
}

void SeekInput(long long offset)
{
    g_memory.at = size_t(offset);
}

unsigned UsableProcessors()
{
    return 4;
}

} // namespace sys

} // namespace tarnik::cli
