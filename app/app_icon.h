// Icon 128: the program's picture, drawn in code with 32-bit colour. The picture is
// laid out on a 48 x 48 grid and drawn at any size from it; the build renders the
// installed icon files from this one source (render_icons.cpp).
#pragma once

#include <QImage>

inline constexpr int kAppIconSize = 48; // the icon resource's own size

QImage DrawAppIcon(int size = kAppIconSize);
