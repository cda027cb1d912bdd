#pragma once
// Rolled distance of the ellipse: its arc length from body parameter 0 to t.

#include "geometry/arc_paths.h"

namespace kurvolant {

// Arc length in pixels of the ellipse with semi-axes a, b (25..160) from the body point of
// parameter 0 to that of parameter t >= 0, by composite five-point Chebyshev quadrature.
double ArcLength(int a, int b, double t);

// The same on the given path of the node loop, one of AvailableArcPaths(); every path gives the
// same bits, and ArcLength(a, b, t) takes ChosenArcPath().
double ArcLength(ArcPath path, int a, int b, double t);

}  // namespace kurvolant
