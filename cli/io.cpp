// Output buffering and messages, and the reading of standard input: a byte-order
// mark is dropped, and UTF-16 input (what Notepad's "Unicode" and PowerShell 5's
// ">" write) becomes UTF-8 here, so the readers after it see UTF-8 or GB18030 bytes
// only. The system calls are in io_posix.cpp and io_win32.cpp.
#include "io.h"

#include "io_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace tarnik::cli {

using sys::Stream;

Output::Output() : m_lineBuffered(sys::IsTerminal(Stream::Out)), m_sameFile(sys::OutAndErrAreOne()) {}

void Output::Write(std::string_view s)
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
    int error = 0;
    if (!sys::WriteAll(Stream::Out, m_buf, len, error)) throw WriteFailed{error};
}

void Output::Message(std::string_view text)
{
    if (m_sameFile) Flush();
    std::string line = "tarnik-cli: ";
    line += text;
    line += '\n';
    // A message that cannot be written has nowhere else to go.
    int error = 0;
    (void)sys::WriteAll(Stream::Err, line.data(), line.size(), error);
}

namespace {

// What standard input turned out to be, from its first bytes.
enum class Encoding { Unknown, Bytes, Utf16Le, Utf16Be };

struct Input {
    Encoding encoding = Encoding::Unknown;
    std::string head;      // bytes read while finding out, not yet handed on
    int oddByte = -1;      // UTF-16: the first byte of a unit cut by a read
    unsigned high = 0;     // UTF-16: a high surrogate waiting for its low half
    bool atEnd = false;
};

char* PutUtf8(char* p, unsigned c)
{
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | c >> 6);
        *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = char(0xE0 | c >> 12);
        *p++ = char(0x80 | (c >> 6 & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xF0 | c >> 18);
        *p++ = char(0x80 | (c >> 12 & 0x3F));
        *p++ = char(0x80 | (c >> 6 & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

// UTF-16 code units to UTF-8, halves of a pair or of a unit carried between calls;
// a surrogate without its other half becomes U+FFFD. Writes at most 3 bytes for
// every 2 read, plus 4 for what was carried.
char* Utf16ToUtf8(Input& in, const unsigned char* p, size_t n, char* out)
{
    const bool little = in.encoding == Encoding::Utf16Le;
    for (size_t i = 0; i < n; ++i) {
        if (in.oddByte < 0) {
            in.oddByte = p[i];
            continue;
        }
        const unsigned unit = little ? unsigned(in.oddByte) | unsigned(p[i]) << 8 : unsigned(in.oddByte) << 8 | p[i];
        in.oddByte = -1;
        if (unit >= 0xDC00 && unit < 0xE000 && in.high) {
            out = PutUtf8(out, 0x10000 + ((in.high - 0xD800) << 10) + (unit - 0xDC00));
            in.high = 0;
            continue;
        }
        if (in.high) out = PutUtf8(out, 0xFFFD), in.high = 0;
        if (unit >= 0xD800 && unit < 0xDC00)
            in.high = unit;
        else
            out = PutUtf8(out, unit >= 0xDC00 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

// Reads until the first bytes say what the input is: a UTF-8 mark (dropped), a
// UTF-16 mark, or anything else, taken as bytes. Reads no further than it must, so
// a slow pipe's first line is not held back.
bool FindEncoding(Input& in, int& error)
{
    for (;;) {
        const auto* h = reinterpret_cast<const unsigned char*>(in.head.data());
        const size_t size = in.head.size();
        if (size >= 1 && h[0] != 0xEF && h[0] != 0xFF && h[0] != 0xFE) break;
        if (size >= 2 && h[0] == 0xFF && h[1] == 0xFE) {
            in.encoding = Encoding::Utf16Le;
            in.head.erase(0, 2);
            return true;
        }
        if (size >= 2 && h[0] == 0xFE && h[1] == 0xFF) {
            in.encoding = Encoding::Utf16Be;
            in.head.erase(0, 2);
            return true;
        }
        if (size >= 2 && h[0] != 0xEF) break;
        if (size >= 3) {
            if (h[1] == 0xBB && h[2] == 0xBF) in.head.erase(0, 3);
            break;
        }
        if (in.atEnd) break;
        char buf[4];
        const long r = sys::ReadIn(buf, 3 - size, error);
        if (r < 0) return false;
        if (r == 0) in.atEnd = true;
        in.head.append(buf, size_t(r));
    }
    in.encoding = Encoding::Bytes;
    return true;
}

} // namespace

long ReadInput(char* buf, size_t n, Output& out)
{
    static Input in;
    if (in.head.empty() && sys::InputWouldWait()) out.Flush(); // show what is done before waiting
    int error = 0;
    auto failed = [&] {
        errno = error;
        return -1L;
    };
    if (in.encoding == Encoding::Unknown && !FindEncoding(in, error)) return failed();
    if (in.encoding == Encoding::Bytes) {
        if (!in.head.empty()) { // what finding out read comes first
            const size_t k = std::min(n, in.head.size());
            in.head.copy(buf, k);
            in.head.erase(0, k);
            return long(k);
        }
        if (in.atEnd) return 0;
        const long r = sys::ReadIn(buf, n, error);
        return r < 0 ? failed() : r;
    }
    // UTF-16: raw units in, UTF-8 out, until some text comes or the input ends.
    for (;;) {
        unsigned char raw[1 << 15];
        const size_t room = std::min(sizeof raw, (n - 8) / 3 * 2); // what comes out fits in n
        long r = 0;
        if (!in.head.empty()) {
            r = long(std::min(room, in.head.size()));
            in.head.copy(reinterpret_cast<char*>(raw), size_t(r));
            in.head.erase(0, size_t(r));
        } else if (!in.atEnd) {
            r = sys::ReadIn(reinterpret_cast<char*>(raw), room, error);
            if (r < 0) return failed();
            if (r == 0) in.atEnd = true;
        }
        char* end = Utf16ToUtf8(in, raw, size_t(r), buf);
        if (in.atEnd && in.head.empty()) { // halves left over at the end
            if (in.oddByte >= 0 || in.high) end = PutUtf8(end, 0xFFFD);
            in.oddByte = -1;
            in.high = 0;
        }
        if (end > buf || (in.atEnd && in.head.empty())) return long(end - buf);
    }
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
    case EAGAIN: return "是非阻塞的，暂时无法写入（EAGAIN）";
    case EISDIR: return "是一个目录（EISDIR）";
    default: return "系统错误 " + std::to_string(error) + "（" + std::strerror(error) + "）";
    }
}

} // namespace tarnik::cli
