// Where a dialog's hint (ShowBalloonTip) stands, alike on every system: inside the
// client area, in a band that no control reaches (a group box with its title
// counts as a control), the band nearest the field the hint speaks of, hugging the
// field's side of it, and from the field's left edge where the width allows.
// Coordinates are the dialog's client pixels; right and bottom are exclusive.
#pragma once

#include <span>

struct HintRect {
    int left, top, right, bottom;
};

// The rectangle of a hint of width x height that keeps `margin`
// pixels from every control and from the client area's edges. When no band is tall
// enough, the tallest band's top: the hint then covers what it must, least.
HintRect PlaceHint(const HintRect& client, std::span<const HintRect> controls, const HintRect& field, int width,
                   int height, int margin);
