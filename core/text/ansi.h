// The dialog's texts: CP936 ("ANSI code page 936") byte strings, whatever the
// machine's locale, so that lengths and offsets are the byte counts the program
// works with. A character CP936 lacks (Korean, emoji, an invisible mark) is kept in
// its GB18030 four-byte form instead of becoming "?": GB18030 extends CP936 and
// agrees with it on every character CP936 has, so nothing typed is lost. A
// character is one byte below 0x80, two (lead byte 0x81..0xFE), or four.
// Conversions go through the system's GB18030 step (text/detail/ansi_system.h: glibc's iconv on
// Linux, the tables built into the program on Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnik {

// UTF-8 to CP936. A byte that is not UTF-8 becomes "?". Throws std::runtime_error
// when the system has no GB18030 conversion (Linux without glibc's gconv modules;
// AnsiWidth then guesses instead).
// AnsiFromUtf8("年") == "\xC4\xEA".
std::string AnsiFromUtf8(std::string_view utf8);

// CP936 to UTF-8. A byte sequence that is neither CP936 nor GB18030 becomes "?".
// Utf8FromAnsi("\xC4\xEA") == "年".
std::string Utf8FromAnsi(std::string_view ansi);

// The bytes the character c takes in CP936: 2 for a character of CP936's two-byte
// set, else 1 (ASCII, or the "?" that CP936 writes for a character it lacks).
// AnsiWidth(U'年') == 2.
int AnsiWidth(char32_t c);

// The length of a text of this form in CP936 bytes, each character counted as
// AnsiWidth counts it. AnsiLength("2013\xC4\xEA") == 6.
size_t AnsiLength(std::string_view ansi);

// True when every byte is below 0x80, where CP936 and UTF-8 agree.
bool IsAscii(std::string_view s);

// True when s is well-formed UTF-8.
bool IsUtf8(std::string_view s);

// The UTF-8 form of a text that is wholly valid GB18030 (so CP936 too); nullopt for
// one that is not, or when the system cannot convert it.
// Utf8FromGb18030("\xC4\xEA") == "年".
std::optional<std::string> Utf8FromGb18030(std::string_view s);

} // namespace tarnik
