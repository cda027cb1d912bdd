#pragma once
// What a frame looks like, shared by the pixel pass and the scene it describes for SVG: the
// ground band, colours and the marker size, in logical pixels (the values' ranges with them).

#include <array>
#include <string_view>

#include "draw/canvas.h"
#include "session/frame_values.h"

namespace kurvolant {

inline constexpr int kGroundBand = 80;  // rows of hatched ground below the contact row
inline constexpr Color kGroundHatch = 0xFF8080;
inline constexpr Color kEllipseFill = 0xD0FFFF;
inline constexpr int kMarkerRadius = 4;  // a marker dot is 2 * 4 + 1 pixels across
// The marker letters' font: the first of these families that is installed, without
// antialiasing, kSurfaceFontPixels high at scale 1.
inline constexpr std::array<std::string_view, 4> kLetterFamilies{
    "MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"};

}  // namespace kurvolant
