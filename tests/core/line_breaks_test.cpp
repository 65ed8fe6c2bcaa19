// Line breaks as the dialogs show texts: measured in columns here (a CJK character
// two, any other one), as a fixed-pitch CJK font measures them.
#include "text/line_breaks.h"

#include "text/chars.h"

#include <gtest/gtest.h>

using namespace tarnik;

namespace {

int Columns(std::string_view s)
{
    int n = 0;
    for (size_t i = 0; i < s.size();) n += detail::DecodeUtf8(s, i) >= 0x1100 ? 2 : 1;
    return n;
}

} // namespace

TEST(LineBreaks, NeverInsideARunThatFitsNorBesideClingingPunctuation)
{
    const struct {
        const char* text;
        int columns;
        const char* lines;
    } cases[] = {
        {"短文本", 20, "短文本"},
        {"一二三四五六七八", 8, "一二三四\n五六七八"},
        // a command and a range go to the next line whole
        {"用法见 tarnik-cli --help。", 20, "用法见 \ntarnik-cli --help。"},
        {"小时 25 超出范围（0–23）", 22, "小时 25 超出范围\n（0–23）"},
        // closing punctuation stays with what it closes, opening with what it opens
        {"一二三，四五", 6, "一二\n三，四\n五"},
        {"一二（三四", 6, "一二\n（三四"},
        {"请用下方“从整型到时间”转换", 12, "请用下方“从\n整型到时间”\n转换"},
        // a run wider than a line: at its blanks, then a word where it must
        {"aaa bbb ccc", 7, "aaa bbb \nccc"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        // "\n" breaks and keeps the indent of the line after it
        {"例如：\n    2013-05-20 13:14:15", 30, "例如：\n    2013-05-20 13:14:15"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        const std::string got = BreakLines(c.text, c.columns, Columns);
        EXPECT_EQ(got, c.lines) << c.text;
        std::string unbroken = got;
        std::erase(unbroken, '\n');
        std::string plain = c.text;
        std::erase(plain, '\n');
        EXPECT_EQ(unbroken, plain) << "only line breaks are put in";
        size_t from = 0;
        for (size_t to; (to = got.find('\n', from)) != std::string::npos || from <= got.size(); from = to + 1) {
            if (to == std::string::npos) to = got.size();
            std::string_view line = std::string_view(got).substr(from, to - from);
            while (line.ends_with(' ')) line.remove_suffix(1);
            EXPECT_LE(Columns(line), c.columns) << c.text;
            if (to == got.size()) break;
        }
    }
}
