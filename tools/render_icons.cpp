// Build tool: writes the program's icon as PNG files for the desktop's icon theme,
// one per size, all drawn from DrawAppIcon.
//   usage: tarnik_render_icons OUT_DIR SIZE...   (writes OUT_DIR/SIZExSIZE.png)
#include "app_icon.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: tarnik_render_icons OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    for (int k = 2; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        const QString path = QStringLiteral("%1/%2x%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (size < 1 || !DrawAppIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "tarnik_render_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
