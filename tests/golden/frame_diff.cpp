// Compares pictures pixel for pixel (anything Qt reads: PNG, PPM, ...), ignoring their format:
//   kurvolant_frame_diff A B [A B ...]
// Prints each pair that differs with the number of pixels and the first of them; exits 1 if any
// pair differs or cannot be read.

#include <QImage>
#include <QString>
#include <cstdio>

namespace {

// True when a and b have the same size and the same colour in every pixel.
bool Same(const char* path_a, const char* path_b) {
    QImage a(QString::fromLocal8Bit(path_a)), b(QString::fromLocal8Bit(path_b));
    if (a.isNull() || b.isNull()) {
        std::printf("cannot read %s\n", a.isNull() ? path_a : path_b);
        return false;
    }
    if (a.size() != b.size()) {
        std::printf("%s is %dx%d, %s is %dx%d\n", path_a, a.width(), a.height(), path_b, b.width(),
                    b.height());
        return false;
    }
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    long long differ = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qRgb(qRed(ra[x]), qGreen(ra[x]), qBlue(ra[x])) ==
                qRgb(qRed(rb[x]), qGreen(rb[x]), qBlue(rb[x])))
                continue;
            if (differ++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    }
    if (differ == 0) return true;
    std::printf("%s and %s differ in %lld pixels, the first at %d,%d: #%06x and #%06x\n", path_a,
                path_b, differ, first_x, first_y, a.pixel(first_x, first_y) & 0xFFFFFFu,
                b.pixel(first_x, first_y) & 0xFFFFFFu);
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
