// GB18030 (which extends CP936) <-> UTF-8 from tables built into the program, for
// systems whose own conversions lack it (Windows has no code page 54936 under Wine,
// and its code page 936 writes "?" for what CP936 lacks). The tables are glibc's
// GB18030, generated at build time (tools/embed_tables.cpp), so both builds turn
// every text into the same bytes. Internal to core/; text/ansi.h is the interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnik::detail {

struct Gb18030Range {
    std::uint32_t code;   // first code point of the run
    std::uint32_t linear; // its four-byte code's index: ((b1-0x81)*10 + b2-0x30)*1260 + (b3-0x81)*10 + b4-0x30
    std::uint32_t length;
};
extern const std::uint16_t kGb18030TwoByte[126 * 191]; // [lead-0x81][trail-0x40]: code point, 0 for none
extern const Gb18030Range kGb18030Ranges[];            // four-byte codes of the BMP, ascending
extern const std::size_t kGb18030RangeCount;

// UTF-8 to GB18030; a byte that is not UTF-8 becomes "?".
// Gb18030FromUtf8("年") == "\xC4\xEA".
std::string Gb18030FromUtf8(std::string_view utf8);

// GB18030 to UTF-8; a sequence that is not GB18030 becomes "?" (and `clean`, when
// given, false). Utf8FromGb18030Table("\xC4\xEA") == "年".
std::string Utf8FromGb18030Table(std::string_view gb, bool* clean = nullptr);

} // namespace tarnik::detail
