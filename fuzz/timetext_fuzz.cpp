// Fuzzes the date-time reader: any bytes either fail with ConversionError or give
// valid fields; a valid reading written back in the fixed layout reads the same; and
// blanks around a text change nothing, neither a count nor a refusal. The same bytes
// also pick the parts of a composed text (timetext_composer.h), which must read as
// the instant its parts denote, or be refused where they disagree.
#include "civil.h"
#include "conversion_error.h"
#include "convert.h"
#include "timetext_composer.h"
#include "timetext_reader.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const tarnik::TimeTextReading r = tarnik::ReadTimeText(text);
        const tarnik::CivilTime& t = r.time;
        if (!tarnik::IsValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
            t.millisecond < 0 || t.millisecond > 999)
            std::abort();
        tarnik::CivilTime whole = t;
        whole.millisecond = 0;
        if (tarnik::ReadTimeText(tarnik::FormatCivil(whole)).time != whole) std::abort();
        (void)tarnik::MillisFromReading(r);
    } catch (const tarnik::ConversionError&) {
    }
    auto millis = [](std::string_view t) -> std::optional<std::int64_t> {
        try {
            return tarnik::MillisFromTimeText(t);
        } catch (const tarnik::ConversionError&) {
            return std::nullopt;
        }
    };
    const std::optional<std::int64_t> bare = millis(text);
    const std::string wrapped = " \t" + std::string(text) + "\xE3\x80\x80 "; // ... an ideographic space too
    if (millis(wrapped) != bare) std::abort();

    size_t next = 0;
    auto pick = [&](unsigned n) { return next < size ? unsigned(data[next++]) % n : 0u; };
    const composer::Composed c = composer::Compose(pick);
    const std::optional<std::int64_t> got = millis(c.text);
    if (c.millis ? got != c.millis : got.has_value()) std::abort();
    return 0;
}
