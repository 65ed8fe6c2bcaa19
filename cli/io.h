// Standard input (or the files read in its place) and output for tarnik-cli. Input is read in blocks; before a read
// that would wait for more, what is buffered for output is written, so results come
// as their lines do from a slow pipe. Every byte written to standard output is
// written or the run ends. Output is buffered in 64 KiB and written when the buffer fills,
// before a read would wait for more input, after every line when standard output is
// a terminal, and at the end; a write that fails throws WriteFailed at once. Messages
// go to standard error after the results written before them, also when both
// streams are the same file.
#pragma once

#include "text/utf16.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnik::cli {

// The longest line, in bytes, not counting blanks around it, that a command reads;
// also the most a written time text may take.
inline constexpr size_t kMaxLineBytes = 4096;

// A write to standard output failed; error is its errno.
struct WriteFailed {
    int error;
};

// Where the Output of one block of a file (blocks.h) sends what it would write: its
// bytes, and its messages in their places among them, to be written in the file's
// order by the thread that writes.
class OutputSink {
public:
    enum class Kind {
        Plain, // a message as it stands
        Line,  // of a line: `line` is its number within the block
        Hint,  // said once a run
    };
    virtual void Bytes(std::string_view bytes) = 0;
    virtual void Message(Kind kind, std::string_view text, unsigned long long line) = 0;

protected:
    ~OutputSink() = default;
};

class Output {
public:
    Output();
    // An Output that hands everything to `sink` in place of writing it.
    explicit Output(OutputSink& sink) : m_sink(&sink) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for n bytes (n <= 8192) at the end of the buffer; Commit says how much
    // of it was used.
    char* Reserve(size_t n)
    {
        if (m_len + n > sizeof m_buf) Flush();
        return m_buf + m_len;
    }
    void Commit(char* end) { m_len = size_t(end - m_buf); }
    void Write(std::string_view s)
    {
        if (s.size() <= sizeof m_buf - m_len) { // most writes: one copy
            std::memcpy(m_buf + m_len, s.data(), s.size());
            m_len += s.size();
        } else {
            WriteInParts(s);
        }
    }
    // Ends a line, with CR LF or LF: written at once on a terminal.
    void EndLine(bool crlf = false)
    {
        if (crlf) m_buf[m_len++] = '\r';
        m_buf[m_len++] = '\n';
        if (m_lineBuffered || m_len > sizeof m_buf - 4096) Flush();
    }
    // Writes what is buffered; throws WriteFailed.
    void Flush();
    // Bytes made elsewhere (a block's), written as they are; a large piece without
    // copying it into the buffer.
    void Pass(std::string_view bytes);

    // For text put in among UTF-16 bytes (scan's annotations of a UTF-16 input): the
    // place where it starts, with room for kMaxEncoded bytes of UTF-8 and their UTF-16
    // after it, so that no flush comes between for an annotation (at most a line's
    // 4096 bytes and its brackets); then EncodeSince makes what was written since the
    // mark UTF-16.
    static constexpr size_t kMaxEncoded = 8192;
    size_t MarkForEncoding()
    {
        if (m_len + 2 * kMaxEncoded > sizeof m_buf) Flush();
        return m_len;
    }
    void EncodeSince(size_t mark, const Utf16Encoder& encoder);
    // For text mended in place after it is written (the columns of several zones,
    // within room that MarkForEncoding made): the bytes from `at` on; the n bytes at
    // `at` replaced by `text`; everything from `at` on taken back.
    std::string_view Since(size_t at) const { return {m_buf + at, m_len - at}; }
    void Splice(size_t at, size_t n, std::string_view text)
    {
        std::memmove(m_buf + at + text.size(), m_buf + at + n, m_len - at - n);
        if (!text.empty()) std::memcpy(m_buf + at, text.data(), text.size());
        m_len = m_len - n + text.size();
    }
    void Truncate(size_t at) { m_len = at; }

    // Writes a message line to standard error ("tarnik-cli: " is put before it),
    // after the results so far when both streams are one file.
    void Message(std::string_view text);
    // The message of the input's line `number`: where it is (LinePlace), then `what`.
    void LineMessage(unsigned long long number, std::string_view what);
    // A message given once a run, however many times it is asked for.
    void Hint(std::string_view text);

private:
    void WriteInParts(std::string_view s);

    char m_buf[1 << 16];
    size_t m_len = 0;
    OutputSink* const m_sink = nullptr;
    bool m_lineBuffered = false;
    bool m_sameFile = false; // standard output and standard error are one file
    bool m_hinted = false;
};

// How standard input is handed on: Decoded for the line commands (a byte-order mark
// dropped, UTF-16 with its mark as UTF-8, U+FFFD for a unit with no character);
// AsItIs for scan, which copies its input: every byte as it came, a UTF-16 text
// (its mark, then what reads as UTF-16 text) too, which IsUtf16 then tells.
enum class InputForm { Decoded, AsItIs };

// What a StandardInput reads in place of the system's input: one block of a file
// (blocks.cpp), which never keeps a read waiting.
class InputSource {
public:
    // As sys::ReadIn: up to n bytes, 0 at the end, -1 with an errno value in `error`.
    virtual long Read(char* buf, size_t n, int& error) = 0;
    // Whether the line before its first byte ended in CR LF (a block after the first).
    virtual bool FollowsCrLf() const = 0;

protected:
    ~InputSource() = default;
};

// Standard input, read in blocks in one of those forms; one per run of a command.
class StandardInput {
public:
    // What the input turned out to be, from its first bytes.
    enum class Encoding { Unknown, Bytes, Utf16Le, Utf16Be };
    // How the input starts: its encoding and how many bytes of its mark the form drops.
    struct Start {
        Encoding encoding;
        size_t dropped;
    };

    // Reads the system's input, or `source`; an input whose start is `known` is read
    // as that encoding, without looking at its first bytes (a block after the first).
    explicit StandardInput(InputForm form, InputSource* source = nullptr, Encoding known = Encoding::Unknown);

    // Reads only what it must of the input's first bytes to know how it starts (less
    // than a line or so); nullopt, with errno, when a read fails.
    std::optional<Start> FindStart();

    // Reads up to n bytes (n >= 64) into buf, retrying when interrupted; 0 at the
    // input's end, -1 with errno on failure. Flushes `out` first when no input is
    // ready.
    long Read(char* buf, size_t n, Output& out);

    // Whether the line before the input's first byte ended in CR LF.
    bool FollowsCrLf() const { return m_source && m_source->FollowsCrLf(); }

    // After the first Read: whether the input is UTF-16 (AsItIs: a real UTF-16
    // text), and in which byte order.
    bool IsUtf16(bool& littleEndian) const;

private:
    bool FindEncoding(int& error);
    long ReadRaw(char* buf, size_t n, int& error);

    InputForm m_form;
    InputSource* const m_source;
    size_t m_dropped = 0; // bytes of a mark dropped
    Encoding m_encoding = Encoding::Unknown;
    std::string m_head; // bytes read while finding out, not yet handed on
    std::optional<Utf16Decoder> m_utf16;
    bool m_atEnd = false;
};

// The Chinese description of a system error: "磁盘空间不足（ENOSPC）".
std::string DescribeErrno(int error);

// --color: colour on a terminal (unless NO_COLOR is set and not empty), always, or
// never; a Windows console that takes no escape sequences is never coloured.
enum class ColorWhen { Auto, Always, Never };
// Settles whether what goes to standard output (scan's annotations) and to standard
// error (a line's file and number) is coloured; once, before anything is written.
void SetColors(ColorWhen when);
bool ColorsOut();
// The escape sequences of scan's annotations, and of a message's file, line and
// colons (grep's colours: magenta, green, cyan), "" when not coloured.
inline constexpr std::string_view kAnnotationColor = "\x1b[32m", kFileColor = "\x1b[35m", kLineColor = "\x1b[32m",
                                  kSeparatorColor = "\x1b[36m", kColorEnd = "\x1b[m";

// Calls read() once for each of `files` in turn, the input (StandardInput) switched to
// it, or once for standard input when there are none ("-" is standard input too). A
// file that cannot be opened is named in a message ("无法读取 app.log：没有这个文件
// （ENOENT）") and passed over. False when any could not be opened.
bool ForEachInput(const std::vector<std::string>& files, Output& out, const std::function<void()>& read);
// Where a line's message starts: "app.log:12: " in a file, "第 12 行：" in standard input.
std::string LinePlace(unsigned long long number);
// "读取标准输入失败：…" or "读取 app.log 失败：…", of errno.
std::string ReadFailure();

} // namespace tarnik::cli
