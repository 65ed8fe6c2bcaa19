// Whether scan's output is its input with annotations put in (" [2013-05-20 13:14:15]"
// after a count or an ID, " [2013-05-20 13:14:15 CST | 05:14:15 UTC]" in several zones,
// " []" where a count has no time), and nothing else changed.
// The input may itself hold text that looks like an annotation, so the check aligns
// the two, removing from the output only what the input does not have at that point.
// The annotations of a UTF-16 output are in UTF-16: each character is two bytes.
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scan_annotations_detail {

// The length in bytes of the annotation at out[j] (0 when there is none), each of
// its characters `width` bytes wide: 1, or 2 in UTF-16 (little-endian when `le`).
inline size_t AnnotationAt(const std::string& out, size_t j, size_t width, bool le)
{
    size_t k = 0;
    auto next = [&](char& c) {
        const size_t at = j + k * width;
        if (at + width > out.size()) return false;
        if (width == 2 && out[le ? at + 1 : at] != '\0') return false;
        c = out[width == 2 && !le ? at + 1 : at];
        ++k;
        return true;
    };
    char c;
    if (!next(c) || c != ' ' || !next(c) || c != '[') return 0;
    if (!next(c)) return 0;
    if (c == ']') return k * width;
    // The annotation's text, up to its "]": one zone's "2013-05-20 13:14:15", or
    // several zones' "2013-05-20 13:14:15 CST | 05:14:15 UTC | 2013-05-19 20:00:00 EDT".
    std::string text(1, c);
    while (text.size() < 200 && next(c) && c != ']') text += c;
    if (c != ']') return 0;
    size_t at = 0;
    auto shape = [&](const char* model) { // 'd' a digit
        for (const char* m = model; *m; ++m, ++at)
            if (at >= text.size() || (*m == 'd' ? (text[at] < '0' || text[at] > '9') : text[at] != *m)) return false;
        return true;
    };
    auto name = [&] { // " CST", " +08", " UTC"
        const size_t from = at;
        if (at >= text.size() || text[at] != ' ') return false;
        while (++at < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '+' || text[at] == '-')) {}
        return at > from + 1;
    };
    if (!shape("dddd-dd-dd dd:dd:dd")) return 0;
    if (at == text.size()) return k * width;
    if (!name()) return 0;
    while (at < text.size()) {
        if (!shape(" | ")) return 0;
        const size_t column = at;
        if (!shape("dddd-dd-dd ")) at = column; // the date once where it is the first's
        if (!shape("dd:dd:dd") || !name()) return 0;
    }
    return k * width;
}

} // namespace scan_annotations_detail

// True when removing annotations from `out` can give `in`. Every way is tried (the
// input may match the output past an annotation-like text of its own), each pair of
// positions once.
inline bool ScanKeptInput(const std::string& in, const std::string& out)
{
    using scan_annotations_detail::AnnotationAt;
    const bool le = out.compare(0, 2, "\xFF\xFE") == 0, be = out.compare(0, 2, "\xFE\xFF") == 0;
    std::vector<std::pair<size_t, size_t>> todo{{0, 0}};
    std::set<std::pair<size_t, size_t>> seen;
    while (!todo.empty()) {
        auto [i, j] = todo.back();
        todo.pop_back();
        while (true) {
            if (!seen.insert({i, j}).second) break;
            if (i == in.size() && j == out.size()) return true;
            // A UTF-16 output's annotations are in UTF-16 when its text is; a UTF-16
            // mark before bytes leaves them one byte a character.
            for (size_t width : {size_t(1), size_t(2)}) {
                if (width == 2 && (!(le || be) || j % 2 != 0)) continue;
                if (const size_t n = AnnotationAt(out, j, width, le)) todo.push_back({i, j + n});
            }
            if (i < in.size() && j < out.size() && in[i] == out[j]) {
                ++i;
                ++j;
            } else {
                break;
            }
        }
    }
    return false;
}
