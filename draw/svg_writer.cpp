#include "draw/svg_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <version>

#include "draw/canvas.h"
#include "draw/frame_style.h"
#include "draw/shortest_number.h"
#include "geometry/roll_pose.h"

namespace kurvolant {

namespace {

// Shortest text that reads back as the same double.
std::string Num(double v) {
#if defined(__cpp_lib_to_chars)
    std::array<char, 32> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
    return std::string(buf.data(), end);
#else
    return ShortestNumber(v);
#endif
}

// A pixel index stands for the pixel's centre, half a unit inside its square.
std::string Centre(double v) {
    return Num(v + 0.5);
}

std::string Hex(Color c) {
    std::array<char, 8> buf{};
    std::snprintf(buf.data(), buf.size(), "#%02x%02x%02x", c & 0xFFu, (c >> 8) & 0xFFu,
                  (c >> 16) & 0xFFu);
    return buf.data();
}

// The band's forward-diagonal hatch as plain segments (viewers differ in their support of
// patterns): lines through the centres of the pixels with x - y = 0 (mod 8), anchored at the
// picture's top-left corner, from the band's top row to the bottom and right edges.
std::string HatchPath(const Scene& s) {
    std::string d;
    const int top = s.ground_row, bottom = s.height, right = s.width;
    // The line x - y = k meets the band where y lies in [max(top, -k), min(bottom, right - k)].
    for (int k = -(bottom / kHatchPeriod + 1) * kHatchPeriod; k <= right - top; k += kHatchPeriod) {
        const int y0 = std::max(top, -k), y1 = std::min(bottom, right - k);
        if (y0 >= y1) continue;
        if (!d.empty()) d += ' ';
        d += "M" + Num(y0 + k) + "," + Num(y0) + " L" + Num(y1 + k) + "," + Num(y1);
    }
    return d;
}

class Svg {
public:
    void Line(const std::string& text) {
        out_ += text;
        out_ += '\n';
    }
    std::string Text() && { return std::move(out_); }

private:
    std::string out_;
};

void Marker(Svg& svg, TPoint p, char letter, int ascent) {
    svg.Line("<circle cx=\"" + Centre(p.X) + "\" cy=\"" + Centre(p.Y) + "\" r=\"" +
             Num(kMarkerRadius) + "\" fill=\"" + Hex(clYellow) + "\" stroke=\"" + Hex(clBlack) +
             "\" stroke-width=\"1\"/>");
    // The letter's cell has its top-left corner at the pixel 4 right of and 4 below the point.
    svg.Line("<text x=\"" + Num(p.X + kMarkerRadius) + "\" y=\"" +
             Num(p.Y + kMarkerRadius + ascent) + "\">" + letter + "</text>");
}

}  // namespace

std::string WriteSvg(const Scene& s, int ascent) {
    const std::string w = Num(s.width), h = Num(s.height);
    const std::string blue = Hex(clBlue), black = Hex(clBlack);
    Svg svg;
    svg.Line(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)");
    svg.Line(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")" + w +
             "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">");
    svg.Line("<title>Kurvolant: a = " + Num(s.a) + ", b = " + Num(s.b) + ", d = " + Num(s.d) +
             "</title>");
    svg.Line("<rect id=\"background\" x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
             "\" fill=\"" + Hex(clWhite) + "\"/>");
    svg.Line("<path id=\"ground\" fill=\"none\" stroke=\"" + Hex(kGroundHatch) +
             "\" stroke-width=\"1\" d=\"" + HatchPath(s) + "\"/>");
    // Two pixel rows: the band's first row and the one below it.
    svg.Line("<line id=\"ground-line\" x1=\"0\" y1=\"" + Num(s.ground_row + 1) + "\" x2=\"" + w +
             "\" y2=\"" + Num(s.ground_row + 1) + "\" stroke=\"" + blue +
             "\" stroke-width=\"2\"/>");

    if (s.draw_ellipse) {
        const std::string cx = Centre(s.centre.X), cy = Centre(s.centre.Y);
        svg.Line("<ellipse id=\"ellipse\" cx=\"" + cx + "\" cy=\"" + cy + "\" rx=\"" + Num(s.a) +
                 "\" ry=\"" + Num(s.b) + "\" transform=\"rotate(" +
                 Num(s.rotation * 180.0 / std::numbers::pi) + " " + cx + " " + cy + ")\" fill=\"" +
                 Hex(kEllipseFill) + "\" stroke=\"" + black + "\" stroke-width=\"1\"/>");
    }
    if (s.draw_curve && s.trace.size() > 1) {
        std::string points;
        for (const TracePoint& q : s.trace) {
            if (!points.empty()) points += ' ';
            points += Centre(q.X) + "," + Centre(q.Y);
        }
        svg.Line("<polyline id=\"trace\" fill=\"none\" stroke=\"" + blue +
                 "\" stroke-width=\"1\" stroke-linejoin=\"round\" points=\"" + points + "\"/>");
    }
    if (s.draw_ellipse) {
        const TPoint m = s.markers[kMarkerM], pt = s.markers[kMarkerP];
        svg.Line("<line id=\"spoke\" x1=\"" + Centre(m.X) + "\" y1=\"" + Centre(m.Y) + "\" x2=\"" +
                 Centre(pt.X) + "\" y2=\"" + Centre(pt.Y) + "\" stroke=\"" + blue +
                 "\" stroke-width=\"1\"/>");
        std::string families;
        for (const std::string_view family : kLetterFamilies)
            families += "'" + std::string(family) + "', ";
        svg.Line("<g id=\"markers\" font-family=\"" + families + "sans-serif\" font-size=\"" +
                 Num(kSurfaceFontPixels) + "\" fill=\"" + Hex(clWindowText) + "\">");
        Marker(svg, m, 'M', ascent);
        Marker(svg, s.markers[kMarkerF], 'F', ascent);
        Marker(svg, pt, 'P', ascent);
        svg.Line("</g>");
    }
    svg.Line("</svg>");
    return std::move(svg).Text();
}

}  // namespace kurvolant
