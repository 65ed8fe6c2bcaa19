// Memory in place of standard input and output (io_memory.cpp), for what runs a
// command in process: the web module, the tests and the fuzz targets.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace tarnik::cli {

struct MemoryStreams {
    std::string in;         // standard input
    size_t at = 0;          // how much of it has been read
    size_t piece = 1 << 16; // the most one read hands over
    bool file = false;      // standard input is a file on disk, which can be read in blocks
    std::string out, err;   // standard output and error
};
extern MemoryStreams g_memory;
// The reads of standard input at offsets, as a file's blocks are read (from any thread).
extern std::atomic<unsigned long> g_readsAt;

} // namespace tarnik::cli
