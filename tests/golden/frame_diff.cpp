// Compares pictures pixel for pixel (anything Qt reads: PNG, PPM, ...), ignoring their format:
//   kurvolant_frame_diff A B [A B ...]
// Prints each pair that differs with the number of pixels and the first of them; exits 1 if any
// pair differs or cannot be read.

#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

#include "tests/golden/same_pixels.h"

namespace {

// True when a and b have the same size and the same colour in every pixel.
bool Same(const char* path_a, const char* path_b) {
    const QImage a(QString::fromLocal8Bit(path_a)), b(QString::fromLocal8Bit(path_b));
    if (a.isNull() || b.isNull()) {
        std::printf("cannot read %s\n", a.isNull() ? path_a : path_b);
        return false;
    }
    const std::string difference = kurvolant::PixelDifference(a, b);
    if (difference.empty()) return true;
    std::printf("%s and %s %s\n", path_a, path_b, difference.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s A B [A B ...]\n", argc > 0 ? argv[0] : "frame_diff");
        return 2;
    }
    bool all_same = true;
    for (int i = 1; i + 1 < argc; i += 2) all_same = Same(argv[i], argv[i + 1]) && all_same;
    return all_same ? 0 : 1;
}
