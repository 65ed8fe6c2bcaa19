// tarnik-cli scan on a small log: JSON lines, an nginx line, a line with no counts,
// seconds and milliseconds side by side, and a line of binary bytes.
#include "byte_search.h"
#include "run_cli.h"
#include "scan_annotations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string kLog = SlurpFile(TARNIK_FIXTURES "/app.log");

CliResult Scan(std::vector<std::string> options, const std::string& input = kLog)
{
    CliRun run;
    run.args = {"scan"};
    run.args.insert(run.args.end(), options.begin(), options.end());
    run.input = input;
    return RunCli(run);
}

} // namespace

TEST(Scan, AddsTheTimeAfterEachWholeCountAndKeepsEveryOtherByte)
{
    const CliResult r = Scan({});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"ts\":1369026855000 [2013-05-20 13:14:15],\"level\":\"info\",\"msg\":\"user 12345 logged in\","
              "\"trace\":\"a1369026855000b\"}\n"
              "{\"ts\":1369026855123 [2013-05-20 13:14:15],\"dur_ms\":1369026855000.5,\"id\":\"13690268550001\"}\n"
              "127.0.0.1 - - [20/May/2013:13:14:15 +0800] \"GET /api?t=1369026855000 [2013-05-20 13:14:15]&v=2 "
              "HTTP/1.1\" 200 512\n"
              "no counts here, only 2013 and 42\n"
              "seconds 1369026855 and ms 1369026855000 [2013-05-20 13:14:15]\n"
              "bin\x00\xff\xfe 1369026855000 [2013-05-20 13:14:15]\x01\x80\n"s);
}

TEST(Scan, UnitsReplaceAndFormats)
{
    const std::string line = "seconds 1369026855 and ms 1369026855123\n";
    struct Case {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--unit", "s"}, "seconds 1369026855 [2013-05-20 13:14:15] and ms 1369026855123\n"},
        {{"--unit", "auto"}, "seconds 1369026855 [2013-05-20 13:14:15] and ms 1369026855123 [2013-05-20 13:14:15]\n"},
        {{"--replace"}, "seconds 1369026855 and ms 2013-05-20 13:14:15\n"},
        {{"--iso", "--zone", "UTC"}, "seconds 1369026855 and ms 1369026855123 [2013-05-20T05:14:15.123+00:00]\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = Scan(c.options, line);
        EXPECT_EQ(r.out, c.out) << c.options[0];
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // Nanoseconds: 19 digits, where the largest such numbers are beyond a 64-bit count
    // and are left as they are.
    const CliResult ns = Scan({"--unit", "ns", "--zone", "UTC"}, "1369026855123456789 9999999999999999999\n");
    EXPECT_EQ(ns.out, "1369026855123456789 [2013-05-20 05:14:15] 9999999999999999999\n");
    EXPECT_EQ(ns.status, 0) << ns.err;
}

// A count that falls across the scanner's blocks (64 KiB and a little) is found
// whole, wherever the cut, and a line far longer than a block passes through
// unchanged around it.
TEST(Scan, CountsAcrossBlocksAndLongLines)
{
    for (size_t pad = 65536 - 20; pad < 65536 + 60; pad += 3) {
        const std::string input = std::string(pad, 'x') + " 1369026855000 " + std::string(200000, 'y');
        const CliResult r = Scan({}, input);
        EXPECT_EQ(r.out, std::string(pad, 'x') + " 1369026855000 [2013-05-20 13:14:15] " + std::string(200000, 'y'))
            << pad << ": " << Describe(r);
    }
}

// --ids: the IDs of a log line annotated, and the counts between them, those without
// a time, of other lengths or of implausible years left alone; JSON stays JSON under
// --replace.
TEST(Scan, IdsAndJsonValues)
{
    const std::string line =
        "{\"id\":\"5199b1270000000000000000\",\"n\":1369026855000,\"req\":\"017f22e2-79b0-7cc3-98c4-dc0c0c07398f\","
        "\"v4\":\"9b2c5d8e-4f1a-4b3c-8d2e-1f0a9b8c7d6e\",\"ulid\":\"01ARYZ6S41TSV4RRFFQ69G5FAV\","
        "\"md5\":\"d41d8cd98f00b204e9800998ecf8427e\",\"old\":\"0000000a0000000000000000\","
        "\"x\":\"a5199b1270000000000000000\",\"v1\":\"c232ab00-9414-11ec-b3c8-9f6bdeced846\",\"ts\":1369026855000}\n";
    const CliResult ids = Scan({"--ids"}, line);
    EXPECT_EQ(
        ids.out,
        "{\"id\":\"5199b1270000000000000000 [2013-05-20 13:14:15]\",\"n\":1369026855000 [2013-05-20 13:14:15],"
        "\"req\":\"017f22e2-79b0-7cc3-98c4-dc0c0c07398f [2022-02-23 03:22:22]\","
        "\"v4\":\"9b2c5d8e-4f1a-4b3c-8d2e-1f0a9b8c7d6e\",\"ulid\":\"01ARYZ6S41TSV4RRFFQ69G5FAV [2016-07-31 06:36:16]\","
        "\"md5\":\"d41d8cd98f00b204e9800998ecf8427e\",\"old\":\"0000000a0000000000000000\","
        "\"x\":\"a5199b1270000000000000000\",\"v1\":\"c232ab00-9414-11ec-b3c8-9f6bdeced846 [2022-02-23 03:22:22]\","
        "\"ts\":1369026855000 [2013-05-20 13:14:15]}\n");
    EXPECT_EQ(ids.status, 0) << ids.err;
    EXPECT_EQ(Scan({}, line).out.find("[2022"), std::string::npos) << "IDs only with --ids";

    const struct {
        std::string in, out;
    } json[] = {
        {"{\"ts\":1369026855000,\"n\": 1369026855000 }\n",
         "{\"ts\":\"2013-05-20 13:14:15\",\"n\": \"2013-05-20 13:14:15\" }\n"},
        {"[1369026855000,1369026855000]\n", "[\"2013-05-20 13:14:15\",\"2013-05-20 13:14:15\"]\n"},
        {"a,1369026855000,b\n", "a,\"2013-05-20 13:14:15\",b\n"},
        {"{\"s\":\"at 1369026855000 ok\"}\n", "{\"s\":\"at 2013-05-20 13:14:15 ok\"}\n"},
        {"ts=1369026855000 x\n", "ts=2013-05-20 13:14:15 x\n"},
    };
    for (const auto& j : json) EXPECT_EQ(Scan({"--replace"}, j.in).out, j.out) << j.in;
    // An ID that the scanner's blocks cut is found whole.
    for (size_t pad = 65536 - 100; pad < 65536 + 100; ++pad) {
        const std::string input = std::string(pad, ' ') + "c232ab00-9414-11ec-b3c8-9f6bdeced846\n";
        const CliResult r = Scan({"--ids"}, input);
        EXPECT_EQ(r.out, std::string(pad, ' ') + "c232ab00-9414-11ec-b3c8-9f6bdeced846 [2022-02-23 03:22:22]\n")
            << pad << ": " << Describe(r);
    }
}

namespace {

std::string Utf16Be(const std::string& ascii)
{
    std::string s;
    for (char c : ascii) s += {'\0', c};
    return s;
}

} // namespace

// scan copies what it reads: a UTF-8 mark stays, bytes that only look like a UTF-16
// mark (Latin-1 "ÿþ", a binary file) stay bytes and are annotated as bytes, and a
// UTF-16 text comes back in UTF-16, annotations too.
TEST(Scan, KeepsTheInputsEncoding)
{
    const std::string note = " [2013-05-20 13:14:15]";
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"a UTF-8 mark", "\xEF\xBB\xBFts=1369026855000\n", "\xEF\xBB\xBFts=1369026855000" + note + "\n"},
        {"Latin-1 ÿþ before ASCII",
         "\xFF\xFE"
         "1369026855000\n",
         "\xFF\xFE"
         "1369026855000" +
             note + "\n"},
        {"FE FF before bytes", "\xFE\xFF\x01\x02 1369026855000", "\xFE\xFF\x01\x02 1369026855000" + note},
        {"binary with lone surrogates", "\xFF\xFE\x00\xD8\x00\xD8 1369026855000\n"s,
         "\xFF\xFE\x00\xD8\x00\xD8 1369026855000"s + note + "\n"},
        {"UTF-16LE", "\xFF\xFE" + Utf16Le("ts=1369026855000\r\n"),
         "\xFF\xFE" + Utf16Le("ts=1369026855000" + note + "\r\n")},
        {"UTF-16LE, a lone surrogate past its first line and an odd last byte",
         "\xFF\xFE" + Utf16Le(std::string(80, '.') + "\nt 1369026855000\n") + "\x00\xDC\x41"s,
         "\xFF\xFE" + Utf16Le(std::string(80, '.') + "\nt 1369026855000" + note + "\n") + "\x00\xDC\x41"s},
        {"a lone surrogate on the first line: bytes", "\xFF\xFE" + Utf16Le("t ") + "\x00\xDC"s + " 1369026855000\n",
         "\xFF\xFE" + Utf16Le("t ") + "\x00\xDC"s + " 1369026855000" + note + "\n"},
        {"UTF-16BE", "\xFE\xFF" + Utf16Be("1369026855000\n"), "\xFE\xFF" + Utf16Be("1369026855000" + note + "\n")},
    };
    for (const auto& c : cases) {
        const CliResult r = Scan({}, c.in);
        EXPECT_EQ(r.out, c.out) << c.what << ": " << Describe(r);
        EXPECT_EQ(r.status, 0) << c.what << ": " << Describe(r);
    }
}

// Whatever the input (random bytes, marks, NUL, CR LF, counts and IDs inside, UTF-16
// texts), the output less its annotations is the input, byte for byte.
TEST(Scan, OutputLessItsAnnotationsIsTheInput)
{
    std::mt19937 rng(20130520);
    const std::string pieces[] = {"1369026855000",
                                  "1369026855",
                                  "5199b1270000000000000000",
                                  "017f22e2-79b0-7cc3-98c4-dc0c0c07398f",
                                  "\r\n",
                                  "\n",
                                  std::string(1, '\0'),
                                  "\xFF\xFE",
                                  "\xEF\xBB\xBF",
                                  "时间",
                                  "\xE4\xB8",
                                  "99999999999999999999",
                                  " ",
                                  "{\"t\":",
                                  " []",
                                  " [2013-05-20 13:14:15]",
                                  " [2013-05-20 13:14:15 CST | 05:14:15 UTC]"}; // text that looks like an annotation
    const int runs = CliIsWindows() ? 60 : 400; // each a start of the program, a second's tenth under Wine
    for (int k = 0; k < runs; ++k) {
        std::string body;
        const int parts = int(rng() % 12);
        for (int p = 0; p < parts; ++p) {
            if (rng() % 3 == 0)
                for (unsigned n = rng() % 6; n > 0; --n) body += char(rng());
            else
                body += pieces[rng() % std::size(pieces)];
        }
        std::string in;
        switch (rng() % 4) {
        case 0: in = "\xFF\xFE" + Utf16Le(body); break; // text as Notepad's "Unicode" writes it
        case 1: in = "\xFF\xFE" + body; break;
        default: in = body;
        }
        // in three zones every fourth run: the columns mended in place
        const CliResult r =
            k % 4 ? Scan({"--ids"}, in)
                  : Scan({"--ids", "--zone", "Asia/Shanghai", "--zone", "UTC", "--zone", "America/New_York"}, in);
        EXPECT_TRUE(ScanKeptInput(in, r.out)) << "input " << ::testing::PrintToString(in) << " gave "
                                              << ::testing::PrintToString(r.out) << ", " << Describe(r);
    }
}

TEST(Scan, ByteSearchesFindWhatTheByteLoopsFind)
{
    // Each byte value at each place of a run of word bytes and of blanks, searched from
    // every start: the vector's sixteen bytes (32 for a line's end), its tail and the
    // byte loop agree.
    using namespace tarnik::cli;
    using Find = const unsigned char* (*)(const unsigned char*, const unsigned char*);
    const Find newline = [](const unsigned char* p, const unsigned char* end) {
        const char* nl = FindNewline(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end));
        return nl ? reinterpret_cast<const unsigned char*>(nl) : end;
    };
    const Find newlineBytewise = [](const unsigned char* p, const unsigned char* end) {
        while (p < end && *p != '\n') ++p;
        return p;
    };
    const std::pair<Find, Find> searches[] = {{FindDigit, FindDigitBytewise},
                                              {FindDigitsEnd, FindDigitsEndBytewise},
                                              {FindWordEnd, FindWordEndBytewise},
                                              {FindIdWordEnd, FindIdWordEndBytewise},
                                              {newline, newlineBytewise}};
    for (const unsigned char fill : {'7', 'a', ' ', '-'})
        for (int value = 0; value < 256; ++value)
            for (size_t at = 0; at < 40; ++at) {
                unsigned char text[40];
                std::fill(std::begin(text), std::end(text), fill);
                text[at] = static_cast<unsigned char>(value);
                for (const auto& [fast, bytewise] : searches)
                    for (size_t from = 0; from <= at; ++from)
                        ASSERT_EQ(fast(text + from, text + 40), bytewise(text + from, text + 40))
                            << "byte " << value << " at " << at << " in '" << fill << "', from " << from;
            }
}

TEST(Scan, NarrowedUnitsAreTheUnitsBelow256)
{
    // Each unit at each place of forty, in both byte orders: a unit below 256 is its
    // value, any other 0xFF, by the vector and by the unit loop.
    using namespace tarnik::cli;
    std::vector<unsigned> values;
    for (unsigned u = 0; u < 0x200; ++u) values.push_back(u);
    for (unsigned high = 2; high < 256; ++high) values.push_back(high << 8 | '7');
    for (const bool little : {true, false})
        for (const unsigned u : values)
            for (size_t at = 0; at < 40; ++at) {
                unsigned char bytes[80];
                for (size_t k = 0; k < 40; ++k) {
                    const unsigned unit = k == at ? u : 'a';
                    bytes[2 * k + !little] = (unsigned char)(unit & 0xFF);
                    bytes[2 * k + little] = (unsigned char)(unit >> 8);
                }
                unsigned char fast[40], plain[40];
                NarrowUnits(bytes, 40, little, fast);
                NarrowUnitsBytewise(bytes, 40, little, plain);
                ASSERT_EQ(fast[at], u < 256 ? u : 0xFF) << "unit " << u << " at " << at;
                ASSERT_TRUE(std::equal(fast, fast + 40, plain)) << "unit " << u << " at " << at;
            }
}

// Whether the words Fast finds in text of a wanted length (and those at the end) are
// those Plain, its byte loop, finds.
template <class Fast, class Plain> bool SameWords(const std::string& text, bool afterWord, std::uint64_t lengths)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    auto wanted = [&](const unsigned char* start, const unsigned char* stop) {
        return (stop - start < 64 && lengths >> (stop - start) & 1) || stop + 1 >= p + size;
    };
    std::vector<std::pair<size_t, size_t>> fast, plain;
    Fast words(p, p + size, afterWord, lengths);
    Plain bytewise(p, p + size, afterWord);
    const unsigned char *start, *stop;
    while (words.Next(start, stop))
        if (wanted(start, stop)) fast.push_back({start - p, stop - p});
    while (bytewise.Next(start, stop))
        if (wanted(start, stop)) plain.push_back({start - p, stop - p});
    return fast == plain;
}

TEST(Scan, WordRunsFindTheWordsTheByteLoopFinds)
{
    // Texts of digits, letters, hyphens, blanks, dots and UTF-8 bytes, of every length
    // across three 64-byte blocks, with runs of one byte to a hundred: the classed
    // blocks give the words of a wanted length (and those at the end) the byte loop
    // gives, of digits alone and of ID bytes.
    using namespace tarnik::cli;
    std::mt19937 random(29);
    const char alphabet[] = "0123456789a_- .\x80";
    for (int round = 0; round < 20000; ++round) {
        const size_t size = random() % 200;
        std::string text;
        while (text.size() < size) {
            const size_t run = 1 + random() % (random() % 4 == 0 ? 100 : 14);
            const char c = alphabet[random() % (sizeof alphabet - 1)];
            const bool digits = c >= '0' && c <= '9';
            for (size_t k = 0; k < run && text.size() < size; ++k)
                text += digits ? char('0' + random() % 10) : alphabet[random() % (sizeof alphabet - 1)];
        }
        const bool afterWord = random() % 2;
        const std::uint64_t countLengths =
            random() % 3 == 0 ? (1u << 10 | 1u << 13) : std::uint64_t(1) << (1 + random() % 19);
        const std::uint64_t idLengths = random() % 3 == 0
                                            ? (std::uint64_t(1) << 24 | 1u << 26 | std::uint64_t(1) << 36)
                                            : std::uint64_t(1) << (24 + random() % 39); // IDs are 24 bytes or more
        const char* const after = afterWord ? " after a word" : "";
        ASSERT_TRUE((SameWords<DigitWords, DigitWordsBytewise>(text, afterWord, countLengths)))
            << "digits of " << ::testing::PrintToString(text) << after << ", lengths " << countLengths;
        ASSERT_TRUE((SameWords<IdWords, IdWordsBytewise>(text, afterWord, idLengths)))
            << "ID words of " << ::testing::PrintToString(text) << after << ", lengths " << idLengths;
    }
}
