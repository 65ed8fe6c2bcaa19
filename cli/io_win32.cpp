// Standard input and output on Windows. A console is written and read as UTF-16
// (WriteConsoleW, ReadConsoleW), so Chinese shows right whatever its code page;
// files and pipes get the UTF-8 bytes as they are. Windows' errors are turned into
// the errno values the messages name.
#include "io_system.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <windows.h>

namespace tarnik::cli::sys {

namespace {

HANDLE Handle(Stream s)
{
    return GetStdHandle(s == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE h)
{
    DWORD mode = 0;
    return h && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE; // the reading end was closed
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    default: return EIO;
    }
}

// How many bytes at the end of [p, p + n) start a UTF-8 sequence that is not
// complete yet (0 to 3).
size_t IncompleteTail(const char* p, size_t n)
{
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(p[n - back]);
        if ((c & 0xC0) == 0x80) continue; // a continuation byte: look further back
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

bool WriteConsoleUtf8(HANDLE h, std::string& pending, const char* p, size_t n, int& error)
{
    pending.append(p, n);
    const size_t whole = pending.size() - IncompleteTail(pending.data(), pending.size());
    size_t done = 0;
    while (done < whole) {
        // Pieces of at most 16 KiB, cut where a character starts.
        size_t piece = std::min<size_t>(whole - done, 16384);
        if (done + piece < whole) piece -= IncompleteTail(pending.data() + done, piece);
        wchar_t wide[16384];
        const int count = MultiByteToWideChar(CP_UTF8, 0, pending.data() + done, int(piece), wide, 16384);
        DWORD written = 0;
        for (int at = 0; at < count; at += int(written))
            if (!WriteConsoleW(h, wide + at, DWORD(count - at), &written, nullptr) || written == 0) {
                error = ErrnoOf(GetLastError());
                pending.clear();
                return false;
            }
        done += piece;
    }
    pending.erase(0, whole);
    return true;
}

} // namespace

bool IsTerminal(Stream s)
{
    return IsConsole(Handle(s));
}

bool EnableColor(Stream s)
{
    const HANDLE h = Handle(s);
    DWORD mode = 0;
    if (!GetConsoleMode(h, &mode)) return true; // a file or a pipe: the bytes as they are
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
           SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN);
}

bool OutAndErrAreOne()
{
    const HANDLE out = Handle(Stream::Out), err = Handle(Stream::Err);
    if (IsConsole(out) && IsConsole(err)) return true;
    // Where the files cannot be told apart (Wine cannot, for the files of a Unix
    // shell), they are taken as one: messages then wait for the results before them.
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (!GetFileInformationByHandle(out, &a) || !GetFileInformationByHandle(err, &b)) return true;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

bool WriteAll(Stream s, const char* p, size_t n, int& error)
{
    // Asked once per stream: each question is a round trip to the system (Wine's
    // server, under Wine), and messages are written line by line.
    static const HANDLE handles[2] = {Handle(Stream::Out), Handle(Stream::Err)};
    static const bool consoles[2] = {IsConsole(handles[0]), IsConsole(handles[1])};
    const HANDLE h = handles[s == Stream::Out ? 0 : 1];
    if (consoles[s == Stream::Out ? 0 : 1]) {
        static std::string pending[2]; // a character the last write cut, per stream
        return WriteConsoleUtf8(h, pending[s == Stream::Out ? 0 : 1], p, n, error);
    }
    while (n > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(n, 1u << 30));
        if (!WriteFile(h, p, chunk, &written, nullptr)) {
            error = ErrnoOf(GetLastError());
            return false;
        }
        p += written;
        n -= written;
    }
    return true;
}

namespace {

HANDLE g_file = INVALID_HANDLE_VALUE; // the file SwitchInput opened, if any

HANDLE InputHandle()
{
    return g_file != INVALID_HANDLE_VALUE ? g_file : GetStdHandle(STD_INPUT_HANDLE);
}

} // namespace

bool SwitchInput(const std::string& utf8Path, int& error)
{
    if (g_file != INVALID_HANDLE_VALUE) CloseHandle(g_file);
    g_file = INVALID_HANDLE_VALUE;
    if (utf8Path.empty() || utf8Path == "-") return true;
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8Path.data(), int(utf8Path.size()), nullptr, 0);
    std::wstring path(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8Path.data(), int(utf8Path.size()), path.data(), n);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = EISDIR;
        return false;
    }
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ErrnoOf(GetLastError());
        return false;
    }
    g_file = file;
    return true;
}

bool InputWouldWait()
{
    const HANDLE in = InputHandle();
    switch (GetFileType(in)) {
    case FILE_TYPE_DISK: return false;
    case FILE_TYPE_PIPE: { // a pipe that cannot say what it holds is taken as empty
        DWORD available = 0;
        return !PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr) || available == 0;
    }
    default: return true; // a console: show what is done before the user types more
    }
}

long ReadIn(char* buf, size_t n, int& error)
{
    const HANDLE in = InputHandle();
    if (IsConsole(in)) {
        // Typed text as UTF-16, a surrogate that ends one read kept for the next;
        // Ctrl+Z at the start of a line ends the input, as for other console programs.
        static wchar_t carried = 0;
        wchar_t wide[4096];
        size_t have = 0;
        if (carried) wide[have++] = carried, carried = 0;
        DWORD got = 0;
        const DWORD room = DWORD(std::min<size_t>(n / 3, 4096) - have);
        if (!ReadConsoleW(in, wide + have, room, &got, nullptr)) {
            error = ErrnoOf(GetLastError());
            return -1;
        }
        have += got;
        if (have == 0 || wide[0] == 0x1A) return 0;
        if (have > 1 && wide[have - 1] >= 0xD800 && wide[have - 1] < 0xDC00) carried = wide[--have];
        return WideCharToMultiByte(CP_UTF8, 0, wide, int(have), buf, int(n), nullptr, nullptr);
    }
    DWORD got = 0;
    if (!ReadFile(in, buf, DWORD(std::min<size_t>(n, 1u << 30)), &got, nullptr)) {
        const DWORD e = GetLastError();
        if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) return 0; // the writer has finished
        error = ErrnoOf(e);
        return -1;
    }
    return long(got);
}

bool InputIsFile(long long& offset, long long& size)
{
    const HANDLE in = InputHandle();
    LARGE_INTEGER at{}, length{};
    if (GetFileType(in) != FILE_TYPE_DISK || IsConsole(in)) return false;
    if (!SetFilePointerEx(in, LARGE_INTEGER{}, &at, FILE_CURRENT) || !GetFileSizeEx(in, &length)) return false;
    offset = at.QuadPart;
    size = length.QuadPart;
    return true;
}

long ReadInAt(char* buf, size_t n, long long offset, int& error)
{
    // A read at an offset of its own: the handle's own place is not used (it is
    // moved, and SeekInput sets it at the end).
    OVERLAPPED at{};
    at.Offset = DWORD(offset & 0xFFFFFFFF);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(InputHandle(), buf, DWORD(std::min<size_t>(n, 1u << 30)), &got, &at)) {
        const DWORD e = GetLastError();
        if (e == ERROR_HANDLE_EOF) return 0;
        error = ErrnoOf(e);
        return -1;
    }
    return long(got);
}

void SeekInput(long long offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    (void)SetFilePointerEx(InputHandle(), to, nullptr, FILE_BEGIN);
}

unsigned UsableProcessors()
{
    DWORD_PTR process = 0, system = 0;
    unsigned n = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process; process &= process - 1) ++n;
    if (n == 0) {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        n = unsigned(info.dwNumberOfProcessors);
    }
    return n > 0 ? n : 1;
}

} // namespace tarnik::cli::sys
