#pragma once
// ArcLength with the number of quadrature panels it used, for checking the panel rule.

#include "geometry/arc_paths.h"

namespace kurvolant {

struct ArcQuadrature {
    double length = 0.0;
    int panels = 0;
};

// Up to 2500 panels of width t/2500, but never narrower than 0.001; t == 0 uses none.
ArcQuadrature IntegrateArc(int a, int b, double t);
// On the given path of the node loop (geometry/arc_paths.h).
ArcQuadrature IntegrateArc(ArcPath path, int a, int b, double t);

}  // namespace kurvolant
