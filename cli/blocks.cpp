// The blocks of a file on disk, their threads and the ordered writing of what they
// wrote (blocks.h). The workers read the file at offsets of their own (sys::ReadInAt);
// only the calling thread writes, so a failed write stops the run where one thread's
// would, with everything before it written.
#include "blocks.h"

#include "io_system.h"
#include "thread_cache.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tarnik::cli {

namespace {

// Where the text's lines end: at a byte "\n", or, in UTF-16, at a unit of it an even
// number of bytes from the text's start.
struct LineEnds {
    long long origin;
    size_t width; // bytes a unit: 1 or 2
    bool little;

    // The first line end in buf[0, n), which was read from `at`, that starts at or after
    // `from`: its index, or n when there is none.
    size_t Find(const char* buf, size_t n, long long at, long long from) const
    {
        size_t i = from > at ? size_t(from - at) : 0;
        if (i >= n) return n;
        if (width == 1) {
            const void* nl = std::memchr(buf + i, '\n', n - i);
            return nl ? size_t(static_cast<const char*>(nl) - buf) : n;
        }
        if ((at + (long long)i - origin) & 1) ++i;
        const char first = little ? '\n' : '\0', second = little ? '\0' : '\n';
        for (; i + 1 < n; i += 2)
            if (buf[i] == first && buf[i + 1] == second) return i;
        return n;
    }

    // Reads up to `want` bytes from `at`, whole units of UTF-16 unless the file ends
    // within one (or one byte is all that is wanted), so that no line end is cut in two.
    long Read(char* buf, size_t want, long long at, int& error) const
    {
        if (width == 2 && want > 1) want &= ~size_t(1);
        long r = sys::ReadInAt(buf, want, at, error);
        while (r > 0 && width == 2 && (r & 1)) {
            const long more = sys::ReadInAt(buf + r, 1, at + r, error);
            if (more < 0) return -1;
            if (more == 0) break;
            r += more;
        }
        return r;
    }
};

// One block as an input: from `from` to the end of the first line end that starts
// at or after `limit`, and not past `cap`; with no limit and no cap, to the file's end.
class Block final : public InputSource {
public:
    Block(const LineEnds& ends, long long from, long long limit, long long cap, bool followsCrLf)
        : m_ends(ends), m_at(from), m_limit(limit), m_cap(cap), m_followsCrLf(followsCrLf)
    {
    }
    bool FollowsCrLf() const override { return m_followsCrLf; }

    long Read(char* buf, size_t n, int& error) override
    {
        if (m_done) return 0;
        const size_t want = size_t(std::min<long long>((long long)n, m_cap - m_at));
        if (want == 0) {
            m_done = true;
            return 0;
        }
        long r = m_ends.Read(buf, want, m_at, error);
        if (r <= 0) {
            m_done = r == 0;
            return r;
        }
        if (m_at + r > m_limit) {
            const size_t end = m_ends.Find(buf, size_t(r), m_at, m_limit);
            if (end < size_t(r)) {
                r = long(end + m_ends.width);
                m_done = true;
            }
        }
        m_at += r;
        return r;
    }
    long long At() const { return m_at; }

private:
    const LineEnds& m_ends;
    long long m_at;
    const long long m_limit, m_cap;
    const bool m_followsCrLf;
    bool m_done = false;
};

// Where a block after the first starts: after the first line end that starts in
// [from, until), from being its place in the grid and until the next block's;
// kNoLineStart when none does (no line starts in the block), -1 when reading failed.
constexpr long long kNoLineStart = LLONG_MAX;
long long FindBlockStart(const LineEnds& ends, long long from, long long until, std::vector<char>& buf, int& error)
{
    for (long long at = from; at < until;) {
        const long r = ends.Read(buf.data(), buf.size(), at, error);
        if (r < 0) return -1;
        if (r == 0) break;
        const size_t end = ends.Find(buf.data(), size_t(r), at, from);
        if (end < size_t(r)) return at + (long long)end < until ? at + (long long)(end + ends.width) : kNoLineStart;
        at += r;
    }
    return kNoLineStart;
}

// A piece of a block's output: bytes, or a message in its place among them.
struct Piece {
    bool message;
    OutputSink::Kind kind;
    std::string text;
    unsigned long long line;
};

// A block's run as the writer sees it.
struct Slot {
    std::vector<Piece> pieces; // written, not yet taken by the writer
    size_t bytes = 0;          // of those
    bool done = false;
    InputRun result;
    std::exception_ptr error; // what the run threw
    long long end = 0;        // where its reading ended
};

// A worker's run is stopped, the writer having stopped.
struct Stopped {};

class Blocks {
public:
    Blocks(InputForm form, const RunOver& run, const LineEnds& ends, StandardInput::Start start, long long size,
           size_t blockBytes, size_t count, unsigned threads)
        : m_form(form), m_run(run), m_ends(ends), m_start(start), m_size(size), m_blockBytes(blockBytes),
          m_count(count), m_slots(std::min<size_t>(count, 2 * size_t(threads)))
    {
        m_maxWaiting = std::max<size_t>(4 * blockBytes, 1 << 16);
        const size_t workers = std::min<size_t>(threads, count);
        try {
            for (size_t i = 0; i < workers; ++i)
                m_workers.emplace_back([this] {
                    Work();
                    ReleaseThreadCaches(); // what the conversions kept for this thread
                });
        } catch (...) {
            Stop();
            throw;
        }
    }
    ~Blocks() { Stop(); }

    // Writes the blocks' output in order; what the runs came to.
    InputRun Write(Output& out);

private:
    class Sink;

    void Work();
    void RunBlock(size_t k, Slot& slot, Output& out);
    void Stop();
    Slot& SlotOf(size_t k) { return m_slots[k % m_slots.size()]; }

    const InputForm m_form;
    const RunOver& m_run;
    const LineEnds m_ends;
    const StandardInput::Start m_start;
    const long long m_size;
    const size_t m_blockBytes, m_count;
    size_t m_maxWaiting; // bytes a block not being written keeps waiting before its thread waits

    std::mutex m_mutex;
    std::condition_variable m_forWriter, m_forWorkers;
    std::vector<Slot> m_slots;        // block k's at k % size: as many as may be begun ahead
    std::vector<std::string> m_spare; // pieces written, for the next to reuse
    size_t m_next = 0;                // the next block to begin
    size_t m_head = 0;                // the block being written
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

// A block's Output hands its pieces to its slot; past the limit, its thread waits
// until the block is the one being written.
class Blocks::Sink final : public OutputSink {
public:
    explicit Sink(Blocks& blocks) : m_blocks(blocks) {}
    // The block whose output follows.
    void Start(size_t k)
    {
        m_k = k;
        m_slot = &m_blocks.SlotOf(k);
    }

    void Bytes(std::string_view bytes) override
    {
        std::string text;
        {
            std::unique_lock<std::mutex> lock(m_blocks.m_mutex);
            m_blocks.m_forWorkers.wait(lock, [&] {
                return m_blocks.m_stop || m_k == m_blocks.m_head || m_slot->bytes < m_blocks.m_maxWaiting;
            });
            if (!m_blocks.m_spare.empty()) { // a piece written before: its memory in use already
                text = std::move(m_blocks.m_spare.back());
                m_blocks.m_spare.pop_back();
            }
        }
        text.assign(bytes);
        Add(Piece{false, Kind::Plain, std::move(text), 0});
    }
    void Message(Kind kind, std::string_view text, unsigned long long line) override
    {
        Add(Piece{true, kind, std::string(text), line});
    }

private:
    void Add(Piece piece)
    {
        std::unique_lock<std::mutex> lock(m_blocks.m_mutex);
        if (m_blocks.m_stop) throw Stopped{};
        m_slot->bytes += piece.text.size();
        m_slot->pieces.push_back(std::move(piece));
        const bool head = m_k == m_blocks.m_head;
        lock.unlock();
        if (head) m_blocks.m_forWriter.notify_one();
    }

    Blocks& m_blocks;
    size_t m_k = 0;
    Slot* m_slot = nullptr;
};

void Blocks::Work()
{
    Sink sink(*this);
    const auto out = std::make_unique<Output>(sink); // large: not on the stack
    for (;;) {
        size_t k = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_forWorkers.wait(lock, [&] { return m_stop || m_next >= m_count || m_next < m_head + m_slots.size(); });
            if (m_stop || m_next >= m_count) return;
            k = m_next++;
        }
        Slot& slot = SlotOf(k);
        try {
            sink.Start(k);
            RunBlock(k, slot, *out);
        } catch (const Stopped&) {
            return;
        } catch (...) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            slot.error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            slot.done = true;
        }
        m_forWriter.notify_one();
    }
}

void Blocks::RunBlock(size_t k, Slot& slot, Output& out)
{
    const bool last = k + 1 == m_count;
    const long long grid = m_ends.origin + (long long)(k * m_blockBytes);
    const long long next = last ? m_size : grid + (long long)m_blockBytes;
    long long from = m_ends.origin + (long long)m_start.dropped;
    if (k > 0) {
        std::vector<char> buf(1 << 14);
        int error = 0;
        from = FindBlockStart(m_ends, grid, next, buf, error);
        if (from < 0) {
            errno = error;
            out.Message(ReadFailure());
            out.Flush();
            slot.result.readFailed = true;
            return;
        }
        if (from == kNoLineStart) {
            if (!last) return; // the block before reads on to the next one's start
            from = m_size;     // what is added to the file while it is read, if anything
        }
    }
    // The unit before the line end before the block: a CR, or not.
    bool followsCrLf = false;
    if (k > 0 && from - 2 * (long long)m_ends.width >= m_ends.origin) {
        char before[2] = {};
        int error = 0;
        const long long at = from - 2 * (long long)m_ends.width;
        if (m_ends.Read(before, m_ends.width, at, error) == long(m_ends.width))
            followsCrLf = m_ends.width == 1
                              ? before[0] == '\r'
                              : before[m_ends.little ? 0 : 1] == '\r' && before[m_ends.little ? 1 : 0] == 0;
    }
    Block block(m_ends, from, last ? LLONG_MAX : next, last ? LLONG_MAX : m_size, followsCrLf);
    StandardInput input(m_form, &block, m_start.encoding);
    slot.result = m_run(input, out);
    out.Flush();
    slot.end = block.At();
}

void Blocks::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_forWorkers.notify_all();
    for (std::thread& t : m_workers)
        if (t.joinable()) t.join();
    m_workers.clear();
}

InputRun Blocks::Write(Output& out)
{
    InputRun all;
    long long end = m_ends.origin;
    for (size_t k = 0; k < m_count; ++k) {
        Slot& slot = SlotOf(k);
        for (bool done = false; !done;) {
            std::vector<Piece> taken;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_forWriter.wait(lock, [&] { return !slot.pieces.empty() || slot.done; });
                taken.swap(slot.pieces);
                slot.bytes = 0;
                done = slot.done;
            }
            for (Piece& piece : taken) {
                if (!piece.message) {
                    out.Pass(piece.text);
                } else if (piece.kind == OutputSink::Kind::Line) {
                    out.LineMessage(all.lines + piece.line, piece.text);
                } else if (piece.kind == OutputSink::Kind::Hint) {
                    out.Hint(piece.text);
                } else {
                    out.Message(piece.text);
                }
            }
            // Kept for reuse, so that their memory is not given back and taken again:
            // no more than the pieces in memory at once, which the limits bound.
            const std::lock_guard<std::mutex> lock(m_mutex);
            for (Piece& piece : taken)
                if (!piece.message) m_spare.push_back(std::move(piece.text));
        }
        if (slot.error) std::rethrow_exception(slot.error);
        all.failed = all.failed || slot.result.failed;
        all.lines += slot.result.lines;
        end = std::max(end, slot.end);
        if (slot.result.readFailed) {
            all.readFailed = true;
            break;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            slot = Slot();
            ++m_head;
        }
        m_forWorkers.notify_all();
    }
    out.Flush();
    sys::SeekInput(end);
    return all;
}

} // namespace

std::optional<InputRun> RunInBlocks(const Options& options, InputForm form, Output& out, const RunOver& run)
{
    // By default, of more than four processors one is left for the writing thread,
    // which the others wait for (measured: with every one converting, a run takes
    // longer); of fewer, the writing's share runs among the conversions well enough.
    const unsigned usable = sys::UsableProcessors();
    const unsigned threads = options.threads ? options.threads : usable > 4 ? usable - 1 : usable;
    long long origin = 0, size = 0;
    const size_t blockBytes = std::max<size_t>(2, (options.blockBytes + 1) & ~size_t(1)); // even, for UTF-16
    if (threads < 2 || !sys::InputIsFile(origin, size) || size - origin < 2 * (long long)blockBytes)
        return std::nullopt;
    // How the text starts, read as one thread reads it; the blocks then know.
    const LineEnds bytes{origin, 1, false};
    Block head(bytes, origin, LLONG_MAX, LLONG_MAX, false);
    StandardInput first(form, &head);
    const std::optional<StandardInput::Start> start = first.FindStart();
    if (!start) return std::nullopt; // one thread reads it again, and says what failed
    const bool utf16 =
        start->encoding == StandardInput::Encoding::Utf16Le || start->encoding == StandardInput::Encoding::Utf16Be;
    const LineEnds ends{origin, utf16 ? 2u : 1u, start->encoding == StandardInput::Encoding::Utf16Le};
    const size_t count = size_t((size - origin + (long long)blockBytes - 1) / (long long)blockBytes);
    Blocks blocks(form, run, ends, *start, size, blockBytes, count, threads);
    return blocks.Write(out);
}

int RunEachInput(const Options& options, InputForm form, Output& out, const RunOver& run)
{
    bool anyFailed = false;
    const bool opened = ForEachInput(options.files, out, [&] {
        std::optional<InputRun> done = RunInBlocks(options, form, out, run);
        if (!done) {
            StandardInput input(form);
            done = run(input, out);
        }
        anyFailed = anyFailed || done->failed || done->readFailed;
    });
    return opened && !anyFailed ? 0 : 1;
}

} // namespace tarnik::cli
