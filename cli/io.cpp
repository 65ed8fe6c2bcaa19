// Reads and writes with read(2) and write(2), retried where interrupted or short,
// and checked.
#include "io.h"

#include <cerrno>
#include <poll.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnik::cli {

namespace {

// Writes all of [p, p + n) to fd; false with errno set when a write fails.
bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool SameFile(int a, int b)
{
    struct stat sa {}, sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

Output::Output() : m_lineBuffered(isatty(STDOUT_FILENO) == 1), m_sameFile(SameFile(STDOUT_FILENO, STDERR_FILENO)) {}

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
    if (!WriteAll(STDOUT_FILENO, m_buf, len)) throw WriteFailed{errno};
}

void Output::Message(std::string_view text)
{
    if (m_sameFile) Flush();
    std::string line = "tarnik-cli: ";
    line += text;
    line += '\n';
    // A message that cannot be written has nowhere else to go.
    (void)WriteAll(STDERR_FILENO, line.data(), line.size());
}

long ReadInput(char* buf, size_t n, Output& out)
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) == 0) out.Flush(); // nothing ready: show what is done before waiting
    for (;;) {
        const ssize_t r = ::read(STDIN_FILENO, buf, n);
        if (r >= 0 || errno != EINTR) return long(r);
    }
}

std::string DescribeErrno(int error)
{
    switch (error) {
    case ENOSPC: return "磁盘空间不足（ENOSPC）";
    case EDQUOT: return "超出磁盘配额（EDQUOT）";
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
