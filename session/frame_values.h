#pragma once
// What the user sets for a frame, and the ranges the three values are held to. The window's
// fields, the page's, the command line and the exports take their ranges from here.

#include <array>

namespace kurvolant {

inline constexpr int kAxisMin = 25;  // a and b: 25..160; d: 0..160
inline constexpr int kOffsetMin = 0;
inline constexpr int kParamMax = 160;

// The three fields, in the strip's order.
enum class Field : int { kA = 0, kB = 1, kD = 2 };
inline constexpr int kFieldCount = 3;
// The two check boxes: "Kurve zeichnen", "Ellipse zeichnen".
enum class Box : int { kCurve = 0, kEllipse = 1 };

struct FieldRange {
    int lo = 0;
    int hi = 0;
};
// a and b: 25..160; d: 0..160.
constexpr FieldRange RangeOf(Field f) {
    return f == Field::kD ? FieldRange{kOffsetMin, kParamMax} : FieldRange{kAxisMin, kParamMax};
}

// The three parameters and the two toggles. The defaults are the window's start.
struct FrameValues {
    int a = 100;
    int b = 70;
    int d = 50;
    bool draw_curve = true;
    bool draw_ellipse = true;

    int Value(Field f) const { return f == Field::kA ? a : f == Field::kB ? b : d; }
    bool operator==(const FrameValues&) const = default;
};

}  // namespace kurvolant
