// What tarnik-cli's input and output need of the system, one file per system:
// io_posix.cpp (read, write, poll) and io_win32.cpp (the console as UTF-16, files
// and pipes as bytes). Errors are errno values on both, so messages are the same.
#pragma once

#include <cstddef>
#include <string>

namespace tarnik::cli::sys {

enum class Stream { Out, Err };

// True when the stream is a terminal (a console on Windows): output goes line by line.
bool IsTerminal(Stream s);
// Makes the stream take colour's escape sequences, where it is a terminal that can
// (a Windows console in virtual-terminal mode); false where it cannot.
bool EnableColor(Stream s);
// True when standard output and standard error are the same file or terminal.
bool OutAndErrAreOne();
// Writes all of [p, p + n) of UTF-8; false with an errno value in `error` when a write
// fails (EPIPE when the reader has gone).
bool WriteAll(Stream s, const char* p, size_t n, int& error);

// The input that the reads below take from: standard input, or a file that
// SwitchInput opened, until the next switch. utf8Path "" or "-" is standard input
// again; any other is opened (closing the file before), or false with an errno value
// in `error` (ENOENT, EACCES, EISDIR for a directory) and the input is standard input.
bool SwitchInput(const std::string& utf8Path, int& error);

// True when a read of the input would wait for more.
bool InputWouldWait();
// Reads up to n bytes of the input, retrying when interrupted (from a console on
// Windows, the typed text as UTF-8); 0 at its end, -1 with an errno value in `error`
// on failure.
long ReadIn(char* buf, size_t n, int& error);

// For reading the input in blocks on several threads (blocks.h): true when it is a
// file on disk, with the offset the next read would start at and its size now.
bool InputIsFile(long long& offset, long long& size);
// Reads up to n bytes of that file from `offset`, on any thread, without moving
// where ReadIn reads; 0 at its end, -1 with an errno value in `error` on failure.
long ReadInAt(char* buf, size_t n, long long offset, int& error);
// Leaves the input where reading it through to `offset` would have.
void SeekInput(long long offset);
// The processors the process may run on, at least 1.
unsigned UsableProcessors();

} // namespace tarnik::cli::sys
