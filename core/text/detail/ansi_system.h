// The one system-specific step of text/ansi.h, GB18030 <-> UTF-8: glibc's iconv on
// Linux (ansi_iconv.cpp), the tables built into the program on Windows
// (ansi_tables.cpp over text/gb18030.h). Internal to core/.
#pragma once

#include <string>
#include <string_view>

namespace tarnik::detail {

// UTF-8 to GB18030; a byte that is not UTF-8, or a character GB18030 lacks, is "?".
// Throws std::runtime_error when the system has no GB18030 conversion.
std::string SystemGb18030FromUtf8(std::string_view utf8);

// GB18030 to UTF-8. With `clean` null, a sequence that does not convert becomes
// "?" and reading goes on past it (Gb18030CharBytes tells how far); otherwise the
// conversion stops there and *clean is set false. Throws std::runtime_error when
// the system has no GB18030 conversion.
std::string SystemUtf8FromGb18030(std::string_view gb, bool* clean);

// Bytes of the GB18030 character at the start of s (not empty): four when the
// second byte is a digit, as in a four-byte sequence, else two after a lead byte,
// else one.
size_t Gb18030CharBytes(std::string_view s);

} // namespace tarnik::detail
