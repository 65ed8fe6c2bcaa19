// Output buffering and messages, and the reading of standard input: for the line
// commands a byte-order mark is dropped and UTF-16 input (what Notepad's "Unicode"
// and PowerShell 5's ">" write) becomes UTF-8 here, so the readers after it see
// UTF-8 or GB18030 bytes only; scan gets its input as it is, and a UTF-16 text back
// as UTF-16. The system calls are in io_posix.cpp and io_win32.cpp.
#include "io.h"

#include "io_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tarnik::cli {

using sys::Stream;

Output::Output() : m_lineBuffered(sys::IsTerminal(Stream::Out)), m_sameFile(sys::OutAndErrAreOne()) {}

void Output::WriteInParts(std::string_view s)
{
    while (!s.empty()) {
        if (m_len == sizeof m_buf) Flush();
        const size_t n = std::min(s.size(), sizeof m_buf - m_len);
        std::memcpy(m_buf + m_len, s.data(), n);
        m_len += n;
        s.remove_prefix(n);
    }
}

void Output::Flush()
{
    if (m_len == 0) return;
    const size_t len = m_len;
    m_len = 0; // what failed to be written is not tried again
    if (m_sink) return m_sink->Bytes(std::string_view(m_buf, len));
    int error = 0;
    if (!sys::WriteAll(Stream::Out, m_buf, len, error)) throw WriteFailed{error};
}

void Output::Pass(std::string_view bytes)
{
    if (bytes.size() < sizeof m_buf / 4 || m_sink) return Write(bytes);
    Flush();
    int error = 0;
    if (!sys::WriteAll(Stream::Out, bytes.data(), bytes.size(), error)) throw WriteFailed{error};
}

void Output::LineMessage(unsigned long long number, std::string_view what)
{
    if (!m_sink) return Message(LinePlace(number) + std::string(what));
    Flush();
    m_sink->Message(OutputSink::Kind::Line, what, number);
}

void Output::Hint(std::string_view text)
{
    if (m_sink) {
        Flush();
        return m_sink->Message(OutputSink::Kind::Hint, text, 0);
    }
    if (!std::exchange(m_hinted, true)) Message(text);
}

void Output::Message(std::string_view text)
{
    if (m_sink) {
        Flush(); // in its place among the bytes
        return m_sink->Message(OutputSink::Kind::Plain, text, 0);
    }
    if (m_sameFile) Flush();
    std::string line = "tarnik-cli: ";
    line += text;
    line += '\n';
    // A message that cannot be written has nowhere else to go.
    int error = 0;
    (void)sys::WriteAll(Stream::Err, line.data(), line.size(), error);
}

namespace {

// Whether bytes after a UTF-16 mark read as UTF-16 text: every surrogate paired (a
// high one at the end may wait for the next read) and some unit of ASCII text (a
// tab, a line end, a printable character), as every log has. Latin-1's "ÿþ" before
// ASCII text pairs its bytes into CJK units and binary data into lone surrogates,
// so neither reads so.
bool ReadsAsUtf16(std::string_view bytes, bool little)
{
    bool ascii = false, high = false;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        const unsigned unit = little ? unsigned(b0) | unsigned(b1) << 8 : unsigned(b0) << 8 | b1;
        const bool isHigh = unit >= 0xD800 && unit < 0xDC00, isLow = unit >= 0xDC00 && unit < 0xE000;
        if (high != isLow) return false; // a high half without its low one, or the other way
        high = isHigh;
        ascii = ascii || unit == '\t' || unit == '\n' || unit == '\r' || (unit >= 0x20 && unit < 0x7F);
    }
    return ascii;
}

// How much of a text behind a UTF-16 mark is looked at before it is taken as
// UTF-16 (less when a line ends sooner): the mark and 64 units.
constexpr size_t kUtf16Look = 2 + 128;

// Reads until the first bytes say what the input is: a UTF-8 mark (dropped when
// decoding), a UTF-16 mark (for AsItIs, with the first line or so after it, to see
// that UTF-16 text follows), or anything else, taken as bytes. Reads no further
// than it must, so a slow pipe's first line is not held back.

} // namespace

void Output::EncodeSince(size_t mark, const Utf16Encoder& encoder)
{
    const size_t n = m_len - mark;
    if (n == 0) return;
    // Each byte at most one unit; on the stack for what a mark holds room for.
    unsigned char onStack[2 * kMaxEncoded];
    std::vector<unsigned char> onHeap(n > kMaxEncoded ? 2 * n : 0);
    unsigned char* const units = n > kMaxEncoded ? onHeap.data() : onStack;
    size_t used = 0;
    size_t out = encoder.Encode(m_buf + mark, n, units, used);
    for (; used < n; ++used) { // a sequence cut short: each byte as its Latin-1 unit
        size_t one = 0;
        out += encoder.Encode(m_buf + mark + used, 1, units + out, one);
    }
    m_len = mark;
    Write(std::string_view(reinterpret_cast<const char*>(units), out));
}

StandardInput::StandardInput(InputForm form, InputSource* source, Encoding known)
    : m_form(form), m_source(source), m_encoding(known)
{
    if (form == InputForm::Decoded && (known == Encoding::Utf16Le || known == Encoding::Utf16Be))
        m_utf16.emplace(known == Encoding::Utf16Le);
}

long StandardInput::ReadRaw(char* buf, size_t n, int& error)
{
    return m_source ? m_source->Read(buf, n, error) : sys::ReadIn(buf, n, error);
}

std::optional<StandardInput::Start> StandardInput::FindStart()
{
    int error = 0;
    if (m_encoding == Encoding::Unknown && !FindEncoding(error)) {
        errno = error;
        return std::nullopt;
    }
    return Start{m_encoding, m_dropped};
}

bool StandardInput::FindEncoding(int& error)
{
    auto readMore = [&](size_t want) {
        char buf[512];
        const long r = ReadRaw(buf, std::min(want, sizeof buf), error);
        if (r < 0) return false;
        if (r == 0) m_atEnd = true;
        m_head.append(buf, size_t(r));
        return true;
    };
    for (;;) {
        const auto* h = reinterpret_cast<const unsigned char*>(m_head.data());
        const size_t size = m_head.size();
        if (size >= 1 && h[0] != 0xEF && h[0] != 0xFF && h[0] != 0xFE) break;
        if (size >= 2 && ((h[0] == 0xFF && h[1] == 0xFE) || (h[0] == 0xFE && h[1] == 0xFF))) {
            const bool little = h[0] == 0xFF;
            if (m_form == InputForm::AsItIs) {
                if (!m_atEnd && size < kUtf16Look && m_head.find('\n', 2) == std::string::npos) {
                    if (!readMore(kUtf16Look - size)) return false;
                    continue;
                }
                if (!ReadsAsUtf16(std::string_view(m_head).substr(2), little)) break;
            }
            m_encoding = little ? Encoding::Utf16Le : Encoding::Utf16Be;
            if (m_form == InputForm::AsItIs) return true; // the units as they came, mark and all
            m_utf16.emplace(little);
            m_head.erase(0, 2);
            m_dropped = 2;
            return true;
        }
        if (size >= 2 && h[0] != 0xEF) break;
        if (size >= 3) {
            if (h[1] == 0xBB && h[2] == 0xBF && m_form == InputForm::Decoded) {
                m_head.erase(0, 3);
                m_dropped = 3;
            }
            break;
        }
        if (m_atEnd) break;
        if (!readMore(3 - size)) return false;
    }
    m_encoding = Encoding::Bytes;
    return true;
}

long StandardInput::Read(char* buf, size_t n, Output& out)
{
    if (m_head.empty() && !m_source && sys::InputWouldWait()) out.Flush(); // show what is done before waiting
    int error = 0;
    auto failed = [&] {
        errno = error;
        return -1L;
    };
    if (m_encoding == Encoding::Unknown && !FindEncoding(error)) return failed();
    if (m_encoding == Encoding::Bytes || m_form == InputForm::AsItIs) {
        if (!m_head.empty()) { // what finding out read comes first
            const size_t k = std::min(n, m_head.size());
            m_head.copy(buf, k);
            m_head.erase(0, k);
            return long(k);
        }
        if (m_atEnd) return 0;
        const long r = ReadRaw(buf, n, error);
        return r < 0 ? failed() : r;
    }
    // UTF-16: raw units in, UTF-8 out, until some text comes or the input ends.
    for (;;) {
        unsigned char raw[1 << 15];
        const size_t room = std::min(sizeof raw, (n - 8) / 3 * 2); // what comes out fits in n
        long r = 0;
        if (!m_head.empty()) {
            r = long(std::min(room, m_head.size()));
            m_head.copy(reinterpret_cast<char*>(raw), size_t(r));
            m_head.erase(0, size_t(r));
        } else if (!m_atEnd) {
            r = ReadRaw(reinterpret_cast<char*>(raw), room, error);
            if (r < 0) return failed();
            if (r == 0) m_atEnd = true;
        }
        char* end = m_utf16->Decode(raw, size_t(r), buf);
        if (m_atEnd && m_head.empty()) end = m_utf16->Finish(end); // halves left over at the end
        if (end > buf || (m_atEnd && m_head.empty())) return long(end - buf);
    }
}

bool StandardInput::IsUtf16(bool& littleEndian) const
{
    littleEndian = m_encoding == Encoding::Utf16Le;
    return m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
}

std::string DescribeErrno(int error)
{
    switch (error) {
    case ENOSPC: return "磁盘空间不足（ENOSPC）";
#ifdef EDQUOT
    case EDQUOT: return "超出磁盘配额（EDQUOT）";
#endif
    case EFBIG: return "文件超出允许的大小（EFBIG）";
    case EPIPE: return "读取端已关闭（EPIPE）";
    case EIO: return "输入输出错误（EIO）";
    case EBADF: return "没有打开（EBADF）";
    case EACCES: return "没有权限（EACCES）";
    case EROFS: return "文件系统只读（EROFS）";
    case ENXIO: return "设备不存在（ENXIO）";
    case EAGAIN: return "是非阻塞的，暂时无法读写（EAGAIN）";
    case EISDIR: return "是一个目录（EISDIR）";
    case ENOENT: return "没有这个文件（ENOENT）";
    default: return "系统错误 " + std::to_string(error) + "（" + std::strerror(error) + "）";
    }
}

namespace {

std::string g_inputName; // "" while standard input is read
bool g_colorOut = false, g_colorErr = false;

bool ColorFor(ColorWhen when, Stream s)
{
    if (when == ColorWhen::Never) return false;
    if (when == ColorWhen::Auto) {
        const char* noColor = std::getenv("NO_COLOR");
        if ((noColor && *noColor) || !sys::IsTerminal(s)) return false;
    }
    return sys::EnableColor(s);
}

} // namespace

void SetColors(ColorWhen when)
{
    g_colorOut = ColorFor(when, Stream::Out);
    g_colorErr = ColorFor(when, Stream::Err);
}

bool ColorsOut()
{
    return g_colorOut;
}

bool ForEachInput(const std::vector<std::string>& files, Output& out, const std::function<void()>& read)
{
    if (files.empty()) {
        read();
        return true;
    }
    bool allOpened = true;
    for (const std::string& file : files) {
        int error = 0;
        if (!sys::SwitchInput(file, error)) {
            out.Message("无法读取 " + file + "：" + DescribeErrno(error));
            allOpened = false;
            continue;
        }
        g_inputName = file == "-" ? std::string() : file;
        read();
    }
    int ignored = 0;
    sys::SwitchInput({}, ignored); // back to standard input, the last file closed
    g_inputName.clear();
    return allOpened;
}

std::string LinePlace(unsigned long long number)
{
    if (g_inputName.empty()) return "第 " + std::to_string(number) + " 行：";
    if (!g_colorErr) return g_inputName + ":" + std::to_string(number) + ": ";
    const std::string colon = std::string(kSeparatorColor) + ":" + std::string(kColorEnd);
    return std::string(kFileColor) + g_inputName + std::string(kColorEnd) + colon + std::string(kLineColor) +
           std::to_string(number) + std::string(kColorEnd) + colon + " ";
}

std::string ReadFailure()
{
    const int error = errno;
    return (g_inputName.empty() ? std::string("读取标准输入") : "读取 " + g_inputName + " ") + "失败：" +
           DescribeErrno(error);
}

} // namespace tarnik::cli
