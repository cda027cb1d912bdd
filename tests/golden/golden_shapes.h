#pragma once
// The shapes whose whole runs are kept as the golden record, in the designed drawing area; the
// frame matrix draws them too.

namespace kurvolant {

inline constexpr int kGoldenWidth = 1006;
inline constexpr int kGoldenHeight = 497;

struct GoldenShape {
    int a, b, d;
};

// Circles at both ends of the range, the usual ellipse both ways round, and odd ones: a long
// thin ellipse both ways, P outside the ellipse, P at the centre.
inline constexpr GoldenShape kGoldenShapes[] = {{25, 25, 25},  {160, 160, 160}, {100, 70, 50},
                                                {70, 100, 50}, {25, 160, 160},  {160, 25, 0},
                                                {77, 33, 101}};

}  // namespace kurvolant
