#pragma once
// Rolled distance of the ellipse: its arc length from body parameter 0 to t.

namespace kurvolant {

// Arc length in pixels of the ellipse with semi-axes a, b (25..160) from the body point of
// parameter 0 to that of parameter t >= 0, by composite five-point Chebyshev quadrature.
double ArcLength(int a, int b, double t);

}  // namespace kurvolant
