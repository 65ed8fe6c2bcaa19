// CP936 ("ANSI code page 936") byte strings, the form in which the dialog's fields
// hold their texts whatever the machine's locale. Lengths and offsets of such a text
// are byte counts; a character is one byte below 0x81, or a lead byte 0x81..0xFE and
// the byte after it. Conversions go through glibc's iconv.
#pragma once

#include <string>
#include <string_view>

namespace tarnik {

// UTF-8 to CP936. A character CP936 cannot hold, or a byte that is not UTF-8,
// becomes "?". AnsiFromUtf8("年") == "\xC4\xEA".
std::string AnsiFromUtf8(std::string_view utf8);

// CP936 to UTF-8. A byte sequence that is not CP936 becomes "?".
// Utf8FromAnsi("\xC4\xEA") == "年".
std::string Utf8FromAnsi(std::string_view ansi);

// True when every byte is below 0x80, where CP936 and UTF-8 agree.
bool IsAscii(std::string_view s);

// Replaces every occurrence of `from` in the CP936 text s by `to`, scanning left to
// right character by character, so a match never starts on the second byte of a
// two-byte character. ReplaceAnsi("\xB0\xC4\xEA", "\xC4\xEA", "-") changes nothing.
std::string ReplaceAnsi(std::string_view s, std::string_view from, std::string_view to);

} // namespace tarnik
