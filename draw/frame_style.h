#pragma once
// What a frame looks like, shared by the pixel pass and the scene it describes for SVG:
// parameter ranges and start values, the ground band, colours and the marker size, in logical
// pixels. The command line and the window's fields take their ranges from here.

#include <array>
#include <string_view>

#include "draw/canvas.h"

namespace kurvolant {

inline constexpr int kAxisMin = 25;  // a and b: 25..160; d: 0..160
inline constexpr int kOffsetMin = 0;
inline constexpr int kParamMax = 160;

// What the user sets for a frame: the three parameters and the two toggles. The defaults are
// the window's start.
struct FrameValues {
    int a = 100;
    int b = 70;
    int d = 50;
    bool draw_curve = true;
    bool draw_ellipse = true;
};
inline constexpr int kGroundBand = 80;  // rows of hatched ground below the contact row
inline constexpr Color kGroundHatch = 0xFF8080;
inline constexpr Color kEllipseFill = 0xD0FFFF;
inline constexpr int kMarkerRadius = 4;  // a marker dot is 2 * 4 + 1 pixels across
// The marker letters' font: the first of these families that is installed, without
// antialiasing, kSurfaceFontPixels high at scale 1.
inline constexpr std::array<std::string_view, 4> kLetterFamilies{
    "MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"};

}  // namespace kurvolant
