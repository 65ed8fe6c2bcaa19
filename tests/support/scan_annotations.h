// scan's output without its annotations (" [2013-05-20 13:14:15]" after a count or
// an ID, " []" where a count has no time): what must be the input, byte for byte.
// The annotations of a UTF-16 output are in UTF-16, so the stripping is tried on
// the bytes and, where the output has a UTF-16 mark, on its text as well.
#pragma once

#include "utf16.h"

#include <regex>
#include <string>
#include <vector>

// Every way of reading `out` without its annotations: as bytes, then (for an output
// that starts with a UTF-16 mark) as UTF-16 text, put back into UTF-16 exactly.
inline std::vector<std::string> ScanOutputsWithoutAnnotations(const std::string& out)
{
    static const std::regex note(R"( \[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)?\])");
    std::vector<std::string> readings{std::regex_replace(out, note, "")};
    const bool le = out.compare(0, 2, "\xFF\xFE") == 0, be = out.compare(0, 2, "\xFE\xFF") == 0;
    if (!le && !be) return readings;
    tarnik::Utf16Decoder decoder(le, true);
    std::string text(out.size() * 3 + 8, '\0');
    char* end = decoder.Decode(reinterpret_cast<const unsigned char*>(out.data()) + 2, out.size() - 2, text.data());
    text.resize(size_t(decoder.Finish(end) - text.data()));
    text = std::regex_replace(text, note, "");
    std::string back(2 * text.size(), '\0');
    size_t used = 0;
    back.resize(tarnik::Utf16Encoder(le).Encode(text.data(), text.size(),
                                                reinterpret_cast<unsigned char*>(back.data()), used));
    readings.push_back(out.substr(0, 2) + back);
    return readings;
}

// True when one reading of `out` without its annotations is `in`.
inline bool ScanKeptInput(const std::string& in, const std::string& out)
{
    for (const std::string& r : ScanOutputsWithoutAnnotations(out))
        if (r == in) return true;
    return false;
}
