// Icon 128: the program's picture, drawn in code at 48 x 48 with 32-bit colour.
#pragma once

#include <QImage>

QImage DrawAppIcon();
