// How a message shows the text a person gave: between “ and ”, every character a
// reader could not see or that would disturb the terminal or the message box named
// instead (<U+200F> for a right-to-left mark, <U+0000> for a NUL, \xFF for a byte
// that is not UTF-8), and a long text shortened to its start and end with "…"
// between, so that the message stays readable whatever was pasted.
#pragma once

#include <string>
#include <string_view>

namespace tarnik {

// The most characters of a text a message quotes; a longer one keeps its first
// kQuotedHead and last kQuotedTail characters.
inline constexpr size_t kQuotedHead = 40;
inline constexpr size_t kQuotedTail = 20;

// QuoteText("\u200F2013-05-20") == "“<U+200F>2013-05-20”".
std::string QuoteText(std::string_view utf8);

// True for a character that shows nothing, or shows as something else: control
// characters, format marks (U+200B..U+200F, U+2066..U+2069, U+FEFF, ...), and the
// blanks other than the plain and ideographic space (U+00A0, U+2009, U+202F, ...).
bool IsInvisibleChar(char32_t c);

} // namespace tarnik
