// Writes the application icon as a PNG file, so the build can ship it next to the program.

#include <QImage>
#include <QString>
#include <cstdio>

#include "app/star_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argc > 0 ? argv[0] : "kurvolant_make_icon");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!kurvolant::MakeStarIcon().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
