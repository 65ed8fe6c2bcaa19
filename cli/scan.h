// tarnik-cli scan: copies its input (the files named, in turn, each with its own
// encoding, or standard input) to standard output unchanged and, after
// every whole number that is a plausible epoch count, adds its local time in
// brackets (or, with --replace, puts the time in its place). A count is 13 digits
// (milliseconds) by default; 10 (seconds) with --unit s; 10 or 13 with --unit auto;
// 16 with us, 19 with ns. It is whole when no letter, digit, "_" or "." stands
// right before it, and no letter, digit, "_" or decimal fraction right after.
// With --ids it also annotates the UUIDs (versions 1, 6 and 7, with hyphens), ULIDs
// and ObjectIds made in plausible years. A count that --replace replaces where a
// JSON value stands becomes a JSON string. Streams in fixed memory whatever the line
// lengths, and passes every other byte, UTF-8 or not, as it came.
#pragma once

#include "io.h"
#include "options.h"
#include "zone.h"

namespace tarnik::cli {

int Scan(const Options& options, const Zones& zones, Output& out);

} // namespace tarnik::cli
