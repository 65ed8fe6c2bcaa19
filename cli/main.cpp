// tarnik-cli: the converter for terminals and scripts.
//   tarnik-cli millis [TEXT...]   date-time text -> milliseconds (UTC+8 unless named)
//   tarnik-cli time [COUNT...]    milliseconds -> local date-time text
// Without TEXT or COUNT it converts standard input line by line, streaming, and
// writes exactly one output line per input line.
#include "civil.h"
#include "conversion_error.h"
#include "convert.h"
#include "count_reader.h"
#include "local_zone.h"
#include "tarnik_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace tarnik;

constexpr const char* kVersion = TARNIK_VERSION;
constexpr size_t kMaxLineBytes = 4096;

enum class Direction { ToMillis, ToTime };

void PrintHelp()
{
    std::fputs(
        "用法：tarnik-cli millis [时间文本]\n"
        "      tarnik-cli time [毫秒数]\n"
        "\n"
        "在日期时间文本与 1970-01-01 00:00:00 UTC 起的毫秒数之间转换。\n"
        "\n"
        "  millis  把时间文本按 UTC+8 的钟点读成毫秒数（文本自带时区时按其时区），\n"
        "          例如 tarnik-cli millis 2013-05-20 13:14:15 输出 1369026855000。\n"
        "  time    把毫秒数显示为本机时区（TZ）的时间，格式 YYYY-MM-DD HH:MM:SS，\n"
        "          例如 tarnik-cli time 1369026855000；负数也是毫秒数，如 -1000。\n"
        "\n"
        "文本为空（\"\"）表示当前时刻。不给文本时从标准输入逐行读取，每行输出一行结果；\n"
        "无法转换的行输出空行，并在标准错误上说明原因；空白行原样输出为空行。\n"
        "\n"
        "  -h, --help     显示本帮助\n"
        "  -V, --version  显示版本\n"
        "\n"
        "退出状态：0 全部转换成功，1 有无法转换的项，2 用法错误。\n",
        stdout);
}

int UsageError(const std::string& what)
{
    std::fprintf(stderr, "tarnik-cli: %s\n请用 tarnik-cli --help 查看用法。\n", what.c_str());
    return 2;
}

constexpr size_t kMaxResultBytes = 20; // "-9223372036854775808", or 19 for a time

// Writes the result of one item at out (no line end) and returns its end; throws
// ConversionError.
char* Convert(Direction d, std::string_view item, char* out, LocalZoneCache* zone = nullptr)
{
    if (d == Direction::ToMillis) return FormatMillisTo(MillisFromTimeText(item), out);
    return FormatCivilTo(LocalTimeFromMillis(ReadMillisCount(item), zone), out);
}

// The one-item form: an empty item means now, as in the dialog.
int ConvertArgument(Direction d, const std::string& item)
{
    std::string out;
    try {
        if (item.empty())
            out = d == Direction::ToMillis ? MillisTextFromTimeText(CurrentTimeText())
                                           : TimeTextFromMillisText(CurrentMillisText());
        else {
            char buf[kMaxResultBytes];
            out.assign(buf, Convert(d, item, buf));
        }
    } catch (const ConversionError& e) {
        std::fprintf(stderr, "tarnik-cli: %s\n", e.what());
        return 1;
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Streams standard input through the conversion, one output line per input line,
// in fixed memory: a line longer than kMaxLineBytes is refused, not buffered.
int ConvertStream(Direction d)
{
    static char in[1 << 16];
    static char out[1 << 16]; // output waiting to be written
    size_t outLen = 0;
    std::optional<LocalZoneCache> zone;
    if (d == Direction::ToTime) zone.emplace();
    std::string line;         // a line that spans two reads, at most kMaxLineBytes
    bool tooLong = false;
    bool anyFailed = false;
    unsigned long long lineNo = 0;

    // item is the whole line, in `in` or in `line`.
    auto finishLine = [&](std::string_view item) {
        ++lineNo;
        if (!item.empty() && item.back() == '\r') item.remove_suffix(1);
        if (tooLong) {
            std::fprintf(stderr, "tarnik-cli: 第 %llu 行：文本过长（超过 %zu 字节）\n", lineNo, kMaxLineBytes);
            anyFailed = true;
        } else if (!item.empty()) {
            try {
                outLen = size_t(Convert(d, item, out + outLen, zone ? &*zone : nullptr) - out);
            } catch (const ConversionError& e) {
                // A line of blanks (as the readers count them) passes through as blank.
                if (e.code() != ErrorCode::EmptyText) {
                    std::fprintf(stderr, "tarnik-cli: 第 %llu 行：%s\n", lineNo, e.what());
                    anyFailed = true;
                }
            }
        }
        out[outLen++] = '\n';
        line.clear();
        tooLong = false;
        if (outLen > sizeof out - kMaxResultBytes - 1) {
            std::fwrite(out, 1, outLen, stdout);
            outLen = 0;
        }
    };

    for (;;) {
        const ssize_t n = read(STDIN_FILENO, in, sizeof in);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "tarnik-cli: 读取标准输入失败：%s\n", std::strerror(errno));
            return 1;
        }
        if (n == 0) break;
        const char* p = in;
        const char* end = in + n;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = nl ? nl : end;
            if (!tooLong) {
                if (line.size() + size_t(stop - p) > kMaxLineBytes + 1) // +1: a CR before the line end
                    tooLong = true;
                else if (!nl || !line.empty())
                    line.append(p, stop);
            }
            if (!nl) break;
            finishLine(line.empty() ? std::string_view(p, size_t(nl - p)) : std::string_view(line));
            p = nl + 1;
        }
    }
    if (!line.empty() || tooLong) finishLine(line); // a last line with no line end
    std::fwrite(out, 1, outLen, stdout);
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tarnik-cli: 写入标准输出失败：%s\n", std::strerror(errno));
        return 1;
    }
    return anyFailed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return UsageError("缺少命令：millis 或 time");
    const std::string_view command = argv[1];
    if (command == "-h" || command == "--help") {
        PrintHelp();
        return 0;
    }
    if (command == "-V" || command == "--version") {
        std::printf("tarnik-cli %s\n", kVersion);
        return 0;
    }
    Direction d;
    if (command == "millis")
        d = Direction::ToMillis;
    else if (command == "time")
        d = Direction::ToTime;
    else
        return UsageError("未知命令“" + std::string(command) + "”：应为 millis 或 time");

    // Everything after the command is the item, so "-1000" is a count, and an
    // unquoted "2013-05-20 13:14:15" arrives as two words joined by a blank.
    int first = 2;
    if (first < argc && std::string_view(argv[first]) == "--") ++first;
    if (first == argc) return ConvertStream(d);
    if (argc == 3 && (std::string_view(argv[2]) == "-h" || std::string_view(argv[2]) == "--help")) {
        PrintHelp();
        return 0;
    }
    std::string item = argv[first];
    for (int i = first + 1; i < argc; ++i) (item += ' ') += argv[i];
    return ConvertArgument(d, item);
}
