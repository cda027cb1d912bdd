#include "geometry/arc_length.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/angles.h"
#include "geometry/arc_paths.h"
#include "geometry/arc_quadrature.h"
#include "geometry/vector_state.h"

namespace kurvolant {

namespace {
constexpr int kPanelCount = 2500;
constexpr double kMinPanelWidth = 0.001;
constexpr std::size_t kNodesPerPanel = kArcPanelNodes;
constexpr std::size_t kChunkPanels = kArcChunkPanels;
}  // namespace

ArcQuadrature IntegrateArc(ArcPath path, int a, int b, double t) {
    if (t == 0.0) return {};
    const ArcNodeLoop node_loop = ArcNodeLoopOf(path);
    // The arguments and the sums below are SSE in the x86-64 build; whatever ran before may have
    // left AVX state (the wider paths' own loops clear it on leaving).
    ClearUpperVectorState();

    // Negative when b > a; the radicand below is then >= 1, so no case is special.
    const double e2 = static_cast<double>(a * a - b * b) / static_cast<double>(a * a);

    // Nodes of the five-point equal-weight Chebyshev rule on [-1, 1]; the fifth is 0. Their
    // offsets z h/2 from the panel's middle come out as they did when computed once here: -z
    // gives -(z h/2) and mid + 0 is mid.
    const double r = std::sqrt(11.0) / 12.0;
    const double z1 = std::sqrt(5.0 / 12.0 - r);
    const double z2 = std::sqrt(5.0 / 12.0 + r);
    const double rule[kNodesPerPanel] = {z1, -z1, z2, -z2, 0.0};

    const double upper = kHalfPi + t;
    const double start = kHalfPi;
    double h = (upper - start) / kPanelCount;
    if (h < kMinPanelWidth) h = kMinPanelWidth;

    const double half = h / 2;
    const double weight = h / 5;

    // Panels go in chunks: their middles first (g is a serial recurrence), then the integrand
    // at every node of the chunk in vectorised loops, then the sums in the panels' order. A short
    // last chunk evaluates stale middles too; they are not added.
    std::array<double, kChunkPanels> mids{};
    std::array<double, kChunkPanels * kNodesPerPanel> values{};
    ArcQuadrature out;
    double g = start;
    double sum = 0.0;
    bool more = true;
    while (more) {
        std::size_t filled = 0;
        while (more && filled < kChunkPanels) {
            mids[filled] = half + g;
            g = g + h;
            ++filled;
            more = upper - half >= g;
        }
        node_loop(mids.data(), rule, h, e2, values.data());
        for (std::size_t p = 0; p < filled; ++p) {
            const double v = values[p] + values[kChunkPanels + p] + values[2 * kChunkPanels + p] +
                             values[3 * kChunkPanels + p] + values[4 * kChunkPanels + p];
            sum = v * weight + sum;
        }
        out.panels += static_cast<int>(filled);
    }

    out.length = a * sum;
    return out;
}

ArcQuadrature IntegrateArc(int a, int b, double t) {
    return IntegrateArc(ChosenArcPath(), a, b, t);
}

double ArcLength(ArcPath path, int a, int b, double t) {
    return IntegrateArc(path, a, b, t).length;
}

double ArcLength(int a, int b, double t) {
    return IntegrateArc(a, b, t).length;
}

}  // namespace kurvolant
