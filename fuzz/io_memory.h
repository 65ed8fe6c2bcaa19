// Memory in place of standard input and output (io_memory.cpp), for fuzz targets.
#pragma once

#include <cstddef>
#include <string>

namespace tarnik::cli {

struct MemoryStreams {
    std::string in;         // standard input
    size_t at = 0;          // how much of it has been read
    size_t piece = 1 << 16; // the most one read hands over
    std::string out, err;   // standard output and error
};
extern MemoryStreams g_memory;

} // namespace tarnik::cli
