// Batch reading at nearly the speed of a fixed layout. The lines of a log or a table
// are laid out alike: the reader's reading of one line is remembered as which bytes
// hold which field, and each later line laid out the same way is read again straight
// from its bytes. What the reader's path depends on is checked first: every other
// byte as it was, digits and letters where the fields stand, and the values' own
// rules (ranges, the weekday, day-or-month order, the zone's offsets). So a line reads
// exactly as ReadTimeText reads it; whatever is in doubt goes to the reader, which
// also words every error.
#pragma once

#include "timetext/reader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tarnik {

namespace detail {
struct Recording;
}

class TimeTextLayouts {
public:
    // fixedTriedFirst: the caller has tried ReadFixedLayout on each text already, so
    // Read does not try it again (it only saves time: the layouts read the fixed
    // layout alike).
    explicit TimeTextLayouts(const ReadOptions& options = {}, bool fixedTriedFirst = false);
    ~TimeTextLayouts();
    TimeTextLayouts(const TimeTextLayouts&) = delete;
    TimeTextLayouts& operator=(const TimeTextLayouts&) = delete;

    // ReadTimeText(utf8, options): the same reading, or the same ConversionError.
    TimeTextReading Read(std::string_view utf8);

    // How many lines the layouts read (for the tests: the replay was taken).
    unsigned long long Replayed() const { return m_replayed; }

private:
    struct Layout;
    static std::uint64_t Shape(std::string_view text);
    void Learn(std::string_view text, std::uint64_t shape, const detail::Recording& recording);
    // Keeps a layout learnt from a text of this shape, making room when all are taken.
    void Keep(std::unique_ptr<Layout> layout, std::uint64_t shape);
    // Whether a line no layout reads is learnt. When all the places are taken, the
    // layouts start again only once those kept have read enough lines to pay for
    // learning as many again; until then nothing more is learnt, so a batch of more
    // layouts than are kept (Chinese numerals, whose lengths vary with their values)
    // costs the reader's time, not learning's as well.
    bool Learning() const
    {
        return m_layouts.size() < kMaxLayouts || m_replayed - m_replayedAtStart >= 4 * kMaxLayouts;
    }
    // Layouts kept: enough for a batch whose numbers are written without leading zeros
    // (2013年5月20日 8时5分3秒 takes 32 layouts), few enough to look through quickly.
    static constexpr size_t kMaxLayouts = 48;

    ReadOptions m_options;
    bool m_fixedTriedFirst;
    std::vector<std::unique_ptr<Layout>> m_layouts;
    // The layouts by the shape of the text each was learnt from, at the shape's place
    // or the first free one after it; as many places as layouts kept, and some more.
    struct ShapeEntry {
        std::uint64_t shape;
        int layout;            // -1: a free place
        const Layout* pointer; // m_layouts[layout], kept here: one load less on the way to it
    };
    std::array<ShapeEntry, 128> m_byShapeTable;
    static size_t Place(std::uint64_t shape) { return size_t(shape >> 57); } // of 128
    // The layouts that read the lines of one length before, the last first, and whether
    // the last such line's layout was found by its shape (lines of this length keep
    // changing layout), not as one of these. Kept by length, in 64 places: a field of
    // one digit or two changes a line's length, and its layout with it.
    struct Recent {
        std::array<size_t, 2> layouts{};
        bool byShape = false;
    };
    std::array<Recent, 64> m_recent{};
    static size_t LengthPlace(size_t length) { return length % 64; }
    unsigned long long m_replayed = 0;
    unsigned long long m_replayedAtStart = 0; // m_replayed when the layouts started again
};

} // namespace tarnik
