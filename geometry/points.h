#pragma once
// Point types shared by the geometry, the trace store and the drawing pass.

#include <cmath>
#include <cstdint>

namespace kurvolant {

// A pixel position in paint-area coordinates (origin top left, Y down).
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// An unrounded tracing-point position in paint-area coordinates.
struct TracePoint {
    double X = 0.0;
    double Y = 0.0;
    friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

// Nearest pixel, ties to even (the default rounding mode), as a 32-bit integer.
inline std::int32_t RoundToPixel(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}

inline TPoint RoundToPixel(TracePoint p) {
    return {RoundToPixel(p.X), RoundToPixel(p.Y)};
}

}  // namespace kurvolant
