#pragma once
// The arc length's integrand and one node of its quadrature, as plain inline arithmetic: each
// vector path of the node loop (geometry/arc_paths.cpp) compiles this same sequence.

#include <cmath>

#include "geometry/trig.h"

namespace kurvolant {

// The ellipse's speed over a, in the shifted body parameter v = u + pi/2: sqrt(1 - e2 sin^2 v).
inline double ArcIntegrand(double v, double e2) {
    const double s = Sin(v);
    return std::sqrt(1.0 - s * s * e2);
}

// The integrand at the panel node mid + offset h/2, offset a node of the rule on [-1, 1], times
// weight. The quadrature passes weight 1 and applies h/5 to the panel's sum, as it always has.
inline double QuadratureNode(double mid, double h, double offset, double weight, double e2) {
    return ArcIntegrand(mid + offset * h / 2, e2) * weight;
}

}  // namespace kurvolant
