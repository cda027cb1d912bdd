#include "geometry/arc_length.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/angles.h"
#include "geometry/arc_quadrature.h"
#include "geometry/trig.h"
#include "geometry/vector_state.h"

namespace kurvolant {

namespace {
constexpr int kPanelCount = 2500;
constexpr double kMinPanelWidth = 0.001;
constexpr int kNodesPerPanel = 5;
constexpr int kChunkPanels = 32;
constexpr std::size_t kChunkNodes = kChunkPanels * kNodesPerPanel;
}  // namespace

ArcQuadrature IntegrateArc(int a, int b, double t) {
    if (t == 0.0) return {};
    ClearUpperVectorState();  // the loop below is SSE; whatever ran before may have left AVX state

    // Negative when b > a; the radicand below is then >= 1, so no case is special.
    const double e2 = static_cast<double>(a * a - b * b) / static_cast<double>(a * a);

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

    // Panels go in chunks: their node arguments first (g is a serial recurrence), then the
    // integrand over the whole chunk in one loop the compiler vectorises, then the sums in the
    // panels' order. A short last chunk evaluates stale arguments too; they are not added.
    std::array<double, kChunkNodes> nodes{};
    std::array<double, kChunkNodes> values{};
    ArcQuadrature out;
    double g = start;
    double sum = 0.0;
    bool more = true;
    while (more) {
        int filled = 0;
        while (more && filled < kChunkPanels) {
            const double mid = half + g;
            double* node = &nodes[static_cast<std::size_t>(filled) * kNodesPerPanel];
            node[0] = mid + o1;
            node[1] = mid - o1;
            node[2] = mid + o2;
            node[3] = mid - o2;
            node[4] = mid;
            g = g + h;
            ++filled;
            more = upper - half >= g;
        }
        // The integrand in the shifted variable v = u + pi/2: a*sqrt(1 - e2 sin^2 v) is the speed.
        for (std::size_t i = 0; i < kChunkNodes; ++i) {
            const double s = Sin(nodes[i]);
            values[i] = std::sqrt(1.0 - s * s * e2);
        }
        for (int p = 0; p < filled; ++p) {
            const double* f = &values[static_cast<std::size_t>(p) * kNodesPerPanel];
            const double v = f[0] + f[1] + f[2] + f[3] + f[4];
            sum = v * weight + sum;
        }
        out.panels += filled;
    }

    out.length = a * sum;
    return out;
}

double ArcLength(int a, int b, double t) {
    return IntegrateArc(a, b, t).length;
}

}  // namespace kurvolant
