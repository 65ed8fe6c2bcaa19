// Line breaks for the texts the dialogs show (message boxes, hints, the help), alike
// on every system: the text is broken here, at the width the window gives it, rather
// than by each toolkit's own rules, which break inside "tarnik-cli --help" or after
// the dash of "（0–23）".
//   - A line may break between two CJK characters, but not before closing
//     punctuation (，。、）” ...) nor after opening punctuation (（“ ...).
//   - A run of other characters (Latin letters, digits, ASCII punctuation and the
//     blanks between them: an option, a number, a range, a command) is never broken
//     while it fits on a line of its own; one that does not is broken at its blanks,
//     and a word wider than a line where it must be.
//   - "\n" in the text always breaks. A line broken at blanks ends with them (unseen,
//     and not counted in its width), so that the text less the "\n"s put in is the
//     text as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnik {

// utf8 with "\n" inserted so that no line is wider than maxWidth, as `width` measures
// a piece of text (in the font it is shown in: pixels, or columns).
std::string BreakLines(std::string_view utf8, int maxWidth, const std::function<int(std::string_view)>& width);

} // namespace tarnik
