#pragma once
// What a frame looks like, shared by the pixel pass and the scene it describes for SVG:
// parameter ranges, the ground band, colours and the marker size, in logical pixels.

#include "render/canvas.h"

namespace kurvolant {

inline constexpr int kAxisMin = 25;  // a and b: 25..160; d: 0..160
inline constexpr int kParamMax = 160;
inline constexpr int kGroundBand = 80;  // rows of hatched ground below the contact row
inline constexpr Color kGroundHatch = 0xFF8080;
inline constexpr Color kEllipseFill = 0xD0FFFF;
inline constexpr int kMarkerRadius = 4;  // a marker dot is 2 * 4 + 1 pixels across

}  // namespace kurvolant
