#include "geometry/arc_length.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/arc_quadrature.h"

namespace kurvolant {

namespace {
constexpr int kPanelCount = 2500;
constexpr double kMinPanelWidth = 0.001;
}  // namespace

ArcQuadrature IntegrateArc(int a, int b, double t) {
    if (t == 0.0) return {};

    // Negative when b > a; the radicand below is then >= 1, so no case is special.
    const double e2 = static_cast<double>(a * a - b * b) / static_cast<double>(a * a);
    // Integrand in the shifted variable v = u + pi/2: a*sqrt(1 - e2 sin^2 v) is the speed.
    const auto integrand = [e2](double v) {
        const double s = std::sin(v);
        return std::sqrt(1.0 - s * s * e2);
    };

    // Nodes of the five-point equal-weight Chebyshev rule on [-1, 1]; the fifth is 0.
    const double r = std::sqrt(11.0) / 12.0;
    const double z1 = std::sqrt(5.0 / 12.0 - r);
    const double z2 = std::sqrt(5.0 / 12.0 + r);

    const double upper = kHalfPi + t;
    const double start = kHalfPi;
    double h = (upper - start) / kPanelCount;
    if (h < kMinPanelWidth) h = kMinPanelWidth;

    const double half = h / 2;
    const double weight = h / 5;
    const double o1 = z1 * h / 2;
    const double o2 = z2 * h / 2;

    ArcQuadrature out;
    double g = start;
    double sum = 0.0;
    do {
        const double mid = half + g;
        const double v = integrand(mid + o1) + integrand(mid - o1) + integrand(mid + o2) +
                         integrand(mid - o2) + integrand(mid);
        sum = v * weight + sum;
        g = g + h;
        ++out.panels;
    } while (upper - half >= g);

    out.length = a * sum;
    return out;
}

double ArcLength(int a, int b, double t) {
    return IntegrateArc(a, b, t).length;
}

}  // namespace kurvolant
