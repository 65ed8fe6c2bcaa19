// Whole files on disk, on several threads. A file (named, or standard input
// redirected from one) is cut at line ends into blocks; worker threads run the
// command over the blocks, each into memory, and the calling thread writes what they
// wrote in the file's order, so that standard output and the messages are byte for
// byte what one thread writes. Block k starts after the first line end at or after
// k × blockBytes from the text's start (the first after the file's start), so each
// block's start is found by reading near it alone, and a line longer than a block
// goes whole to the block it starts in. Memory stays bounded whatever the file's
// size: a block's results wait in memory only up to a limit (then its thread waits
// for its turn to be written), and only a few blocks a thread are begun ahead of the
// one being written.
#pragma once

#include "command_line.h"
#include "io.h"

#include <functional>
#include <optional>

namespace tarnik::cli {

// What a command's run over an input, a whole one or a block, came to.
struct InputRun {
    bool failed = false;          // a line or a count failed
    bool readFailed = false;      // reading failed, and the rest of the input was left
    unsigned long long lines = 0; // the lines read, for the numbers in later blocks' messages
};

// The command's run over `input`, writing to `out`.
using RunOver = std::function<InputRun(StandardInput& input, Output& out)>;

// When the input is a file on disk of two blocks or more and more than one thread is
// allowed: runs `run` over its blocks as above, leaves the input where reading it
// through would have, and returns what the runs came to (the lines of all). Otherwise
// nullopt, having read nothing: the caller reads the input as a stream. Throws
// WriteFailed as Output does, and what a block's run threw, once the blocks before it
// are written.
std::optional<InputRun> RunInBlocks(const Options& options, InputForm form, Output& out, const RunOver& run);

// A command's run over each of its inputs in turn (ForEachInput): in blocks where it
// can be, else as a stream. The exit status: 0, or 1 when an input could not be
// opened or read, or a line or count failed.
int RunEachInput(const Options& options, InputForm form, Output& out, const RunOver& run);

} // namespace tarnik::cli
