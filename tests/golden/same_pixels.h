#pragma once
// Whether two pictures show the same colours, pixel for pixel, whatever their formats (a PPM
// has no alpha, a PNG of the export may have one): the frame matrix's tools share this.

#include <QImage>
#include <QRgb>
#include <cstdio>
#include <string>

namespace kurvolant {

// Empty when a and b have the same size and the same colour in every pixel; else what differs,
// as "are 10x10 and 12x10" or "differ in N pixels, the first at X,Y: #rrggbb and #rrggbb".
inline std::string PixelDifference(QImage a, QImage b) {
    char text[128];
    if (a.size() != b.size()) {
        std::snprintf(text, sizeof text, "are %dx%d and %dx%d", a.width(), a.height(), b.width(),
                      b.height());
        return text;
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
    if (differ == 0) return {};
    std::snprintf(text, sizeof text, "differ in %lld pixels, the first at %d,%d: #%06x and #%06x",
                  differ, first_x, first_y, a.pixel(first_x, first_y) & 0xFFFFFFu,
                  b.pixel(first_x, first_y) & 0xFFFFFFu);
    return text;
}

}  // namespace kurvolant
