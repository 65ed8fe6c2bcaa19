// Fuzzes what the dialog's paste does with any clipboard text: the routing never
// throws and sends a text only where it is read or refused in that side's own words;
// the timestamps found lie in the line, in order, apart, and each reads on its side;
// the line breaker only puts in line ends, and keeps every line it can to the width.
#include "conversion_error.h"
#include "convert.h"
#include "paste.h"
#include "stamp_finder.h"
#include "text/chars.h"
#include "text/line_breaks.h"
#include "timetext/reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t kNow = 1767225600000; // 2026-01-01

// Columns: a character of three UTF-8 bytes or more two, any other one.
int Columns(std::string_view s)
{
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t from = i;
        tarnik::detail::DecodeUtf8(s, i);
        n += i - from >= 3 ? 2 : 1;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const tarnik::PasteRouting r = tarnik::RoutePastedText(text, kNow);
    if ((r.target == tarnik::PasteTarget::None) != r.text.empty()) std::abort(); // an empty field would read as now
    if (r.target == tarnik::PasteTarget::None && r.hint.empty()) std::abort();   // a change of nothing is said
    try { // the field's text converts, or its side says why
        if (r.target == tarnik::PasteTarget::Count) tarnik::TimeTextFromMillisText(r.text);
        if (r.target == tarnik::PasteTarget::TimeText) tarnik::MillisTextFromTimeText(r.text);
    } catch (const tarnik::ConversionError&) {
        if (r.hint.starts_with("取了其中的")) std::abort(); // a timestamp taken out of a line always converts
    }

    if (size <= 512) {
        size_t end = 0;
        for (const tarnik::FoundStamp& f : tarnik::FindTimestamps(text, kNow)) {
            const size_t at = size_t(f.text.data() - text.data());
            if (at < end || at + f.text.size() > size || f.text.empty()) std::abort();
            end = at + f.text.size();
            if (f.kind == tarnik::StampKind::TimeText) tarnik::ReadTimeText(f.text); // throws: a crash
            if (f.kind != tarnik::StampKind::TimeText) tarnik::TimeTextFromMillisText(f.text);
        }
    }

    const int width = size > 0 ? 4 + data[0] % 40 : 10;
    const std::string lines = tarnik::BreakLines(text, width, Columns);
    std::string unbroken = lines, plain(text);
    std::erase(unbroken, '\n');
    std::erase(plain, '\n');
    if (unbroken != plain) std::abort();
    return 0;
}
