// A file read in blocks on several threads against one thread, in process over
// memory: every command line of memory_run.h, over generated inputs of every shape
// (from one byte to many blocks, UTF-16 and marks among them, a line longer than many
// blocks) and over the fuzz corpora, cut into blocks of a few sizes, must give the
// same output, messages and status, byte for byte.
#include "memory_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace tarnik::cli;

namespace {

struct Input {
    std::string name, bytes;
};

std::string Joined(const std::vector<std::string>& words)
{
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// Some bytes of a text from `at`, line ends and other controls escaped.
std::string Excerpt(const std::string& s, size_t at)
{
    std::string e;
    for (const char c : s.substr(at, 60)) {
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            e += c;
        } else {
            static const char kHex[] = "0123456789abcdef";
            e += c == '\n'   ? std::string("\\n")
                 : c == '\r' ? std::string("\\r")
                             : std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        }
    }
    return e;
}

// Where two texts first differ, with some bytes of each from there.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    const size_t at =
        size_t(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
    return "at byte " + std::to_string(at) + ": one thread \"" + Excerpt(a, at) + "\", blocks \"" + Excerpt(b, at) +
           "\"";
}

// Each command line over each input, read by one thread and then in blocks of each
// size on three threads, its reads `piece` bytes at most.
void ExpectBlocksAsOneThread(const std::vector<Input>& inputs, const std::vector<size_t>& blockSizes,
                             size_t piece = 1 << 16)
{
    for (const std::vector<std::string>& words : CommandLines()) {
        Options options = ParsedOptions(words);
        const Zones zones = ZonesOf(options);
        for (const Input& input : inputs) {
            options.threads = 1;
            const MemoryRun one = RunInMemory(options, zones, input.bytes, false, piece);
            options.threads = 3;
            for (const size_t block : blockSizes) {
                options.blockBytes = block;
                g_readsAt = 0;
                const MemoryRun blocks = RunInMemory(options, zones, input.bytes, true, piece);
                const std::string where = Joined(words) + ", " + input.name + ", blocks of " + std::to_string(block);
                if (input.bytes.size() >= 2 * ((block + 1) & ~size_t(1))) { // two blocks: read as blocks
                    EXPECT_GT(g_readsAt.load(), 0u) << where << ": the blocks were not read";
                }
                EXPECT_EQ(blocks.status, one.status) << where;
                if (blocks.out != one.out)
                    ADD_FAILURE() << where << ": output " << FirstDifference(one.out, blocks.out);
                if (blocks.err != one.err)
                    ADD_FAILURE() << where << ": messages " << FirstDifference(one.err, blocks.err);
            }
        }
    }
}

std::string Utf16(const std::string& utf8, bool little)
{
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) { // the ASCII and CJK of these texts
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            units += char16_t(c);
            i += 1;
        } else {
            units += char16_t((c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F));
            i += 3;
        }
    }
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : units) {
        const char lo = char(u & 0xFF), hi = char(u >> 8);
        bytes += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
}

// Lines for each command: what converts, what fails and why, what hints, blanks and
// CR LF, a line too long to read, bytes that are not UTF-8, and no last line end.
const std::string kCounts = "1369026855000\n"
                            "  1369026855123\t\r\n"
                            "1369026855\n" // seconds' size: the hint, once
                            "\n"
                            "-1000\n"
                            "abc\n"
                            "1369026855000000\n"
                            "1369026855000000000\n"
                            "99999999999999999999\n"
                            "1,369,026,855,000\n"
                            "1369026855.5\n"
                            "1700000000\n" +
                            std::string(5000, '7') + "\n" +
                            "\xD6\xD0\xCE\xC4\n"
                            "1234567890123\r\n"
                            "1369026855000";
const std::string kTexts = "2013-05-20 13:14:15\n"
                           "2013-05-20 13:14:16\n"
                           "2013-05-20T13:14:15.250+08:00\n"
                           "05/06/2013 10:00\n"
                           "2013年5月20日 13时14分15秒\n"
                           "Mon, 20 May 2013 13:14:15 GMT\n"
                           "2013-02-30 00:00:00\n"
                           "2013-05-21 13:14:15 星期一\n"
                           "1369026855000\n"
                           "  2013-05-20 13:14:15  \r\n"
                           "\xB2\xE2\xCA\xD4 2013\n"
                           "2013-05-20 13:14:17";
const std::string kLog = R"({"ts":1369026855000,"id":"0188e8b4-6a2c-7000-8000-000000000000","msg":"登录"})"
                         "\n"
                         R"({"ts":1369026855,"oid":"5199b1270000000000000000","n":1.1369026855000})"
                         "\n"
                         "GET /a?t=1369026855000&u=01H5ZQ4K9Y0000000000000000 200\n"
                         "1369026855000 9999999999999 1369026855000123 x1369026855000 1369026855000.5\n"
                         "[1369026855000,1369026856000]\n" +
                         std::string(300, '9') + " 1369026855000\n" + "\xFF\xFE not a mark here 1369026855000\n" +
                         "末行 1369026855000";

// The inputs: each text as it is, with a UTF-8 mark, and as UTF-16 of both orders;
// some of their starts, from one byte; and a line that spans many blocks.
std::vector<Input> GeneratedInputs()
{
    std::vector<Input> inputs;
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"counts", kCounts}, {"texts", kTexts}, {"log", kLog}}) {
        inputs.push_back({name, text});
        inputs.push_back({name + " after a UTF-8 mark", "\xEF\xBB\xBF" + text});
        inputs.push_back({name + " in UTF-16LE", Utf16(text, true)});
        inputs.push_back({name + " in UTF-16BE", Utf16(text, false)});
        for (const size_t n : {1, 2, 3, 14, 15, 40, 100})
            inputs.push_back({name + "'s first " + std::to_string(n) + " bytes", text.substr(0, n)});
    }
    std::string longLine = "1369026855000 ";
    while (longLine.size() < 3000) longLine += "x 1369026855000 2013-05-20 13:14:15 ";
    inputs.push_back({"a line of many blocks", "1369026855000\n" + longLine + "\n1369026855000\n"});
    inputs.push_back({"a line of many blocks, in UTF-16LE", Utf16("1369026855000\n" + longLine + "\n2013\n", true)});
    return inputs;
}

TEST(Blocks, GeneratedInputsAsOneThread)
{
    ExpectBlocksAsOneThread(GeneratedInputs(), {5, 64, 1000});
}

TEST(Blocks, GeneratedInputsInSmallReadsAsOneThread)
{
    // Reads that end anywhere: a UTF-16 unit cut in two, a line end in the next read.
    ExpectBlocksAsOneThread(GeneratedInputs(), {7, 64}, 5);
}

TEST(Blocks, FuzzCorporaAsOneThread)
{
    std::vector<Input> inputs;
    for (const auto& dir : std::filesystem::directory_iterator(TARNIK_FUZZ_CORPORA)) {
        std::string all; // the corpus's files one after another, a line each
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            std::ifstream in(file.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        ASSERT_FALSE(all.empty()) << dir.path();
        inputs.push_back({dir.path().filename().string() + " corpus", all});
    }
    ASSERT_GE(inputs.size(), 8u);
    ExpectBlocksAsOneThread(inputs, {3, 100, 4096});
}

} // namespace
