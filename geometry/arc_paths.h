#pragma once
// The arc length's node loop, built for each vector width of x86-64 CPUs next to the baseline;
// ArcLength runs the one chosen once from the CPU's features. Every path gives the same bits
// (docs/exactness.md); tests and benchmarks run each path the machine has.

#include <cstddef>
#include <span>

namespace kurvolant {

enum class ArcPath {
    kBaseline,  // the build's own target: SSE2 on x86-64, NEON on aarch64, SIMD128 on the page
    kAvx2,      // four doubles a register, without FMA
    kAvx512,    // eight doubles a register, without FMA
};

// Panels per call of the node loop, and nodes per panel.
inline constexpr std::size_t kArcChunkPanels = 32;
inline constexpr std::size_t kArcPanelNodes = 5;

// The paths this CPU can run, the baseline first.
std::span<const ArcPath> AvailableArcPaths();

// The path ArcLength takes on this CPU, read once from its features.
ArcPath ChosenArcPath();

// "baseline", "avx2", "avx512".
const char* ArcPathName(ArcPath path);

// A path's node loop over a chunk of panels, node by node of the rule so that each inner loop
// has one offset: values[k * kArcChunkPanels + p] = QuadratureNode(mids[p], h, rule[k], 1, e2)
// for p < kArcChunkPanels, k < kArcPanelNodes.
using ArcNodeLoop = void (*)(const double* mids, const double* rule, double h, double e2,
                             double* values);

// The node loop of path, which must be one of AvailableArcPaths(): any other aborts.
ArcNodeLoop ArcNodeLoopOf(ArcPath path);

}  // namespace kurvolant
