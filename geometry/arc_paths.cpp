#include "geometry/arc_paths.h"

#include <array>
#include <cstdlib>

#include "geometry/arc_integrand.h"

// The wider paths are the same source under a target attribute: AVX2 and AVX-512F only, never
// FMA, and the core's -ffp-contract=off besides, so each lane runs today's sequence of roundings.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KURVOLANT_ARC_WIDE_PATHS 1
#endif

namespace kurvolant {

namespace {

// Inlined into each path's function below, so that each compiles it for its own target.
[[gnu::always_inline]] inline void NodeLoopBody(const double* __restrict mids,
                                                const double* __restrict rule, double h, double e2,
                                                double* __restrict values) {
    for (std::size_t k = 0; k < kArcPanelNodes; ++k) {
        const double offset = rule[k];
        double* node = values + k * kArcChunkPanels;
        for (std::size_t p = 0; p < kArcChunkPanels; ++p) {
            node[p] = QuadratureNode(mids[p], h, offset, 1.0, e2);
        }
    }
}

void BaselineNodes(const double* mids, const double* rule, double h, double e2, double* values) {
    NodeLoopBody(mids, rule, h, e2, values);
}

#ifdef KURVOLANT_ARC_WIDE_PATHS
[[gnu::target("avx2")]] void Avx2Nodes(const double* mids, const double* rule, double h, double e2,
                                       double* values) {
    NodeLoopBody(mids, rule, h, e2, values);
}

[[gnu::target("avx512f")]] void Avx512Nodes(const double* mids, const double* rule, double h,
                                            double e2, double* values) {
    NodeLoopBody(mids, rule, h, e2, values);
}
#endif

struct Paths {
    std::array<ArcPath, 3> list{};
    std::size_t count = 0;
    ArcPath chosen = ArcPath::kBaseline;
};

Paths ReadPaths() {
    Paths p;
    p.list[p.count++] = ArcPath::kBaseline;
#ifdef KURVOLANT_ARC_WIDE_PATHS
    // This may run among the static constructors, before the one that reads the CPU; the
    // features include the operating system's support for the wider registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        p.list[p.count++] = ArcPath::kAvx2;
        p.chosen = ArcPath::kAvx2;
    }
    if (__builtin_cpu_supports("avx512f")) {
        p.list[p.count++] = ArcPath::kAvx512;
        p.chosen = ArcPath::kAvx512;
    }
#endif
    return p;
}

const Paths& CpuPaths() {
    static const Paths paths = ReadPaths();
    return paths;
}

// Read at start-up rather than in the first frame's arc length.
[[maybe_unused]] const Paths& kPathsAtStartUp = CpuPaths();

}  // namespace

ArcNodeLoop ArcNodeLoopOf(ArcPath path) {
    for (std::size_t i = 0; i < CpuPaths().count; ++i) {
        if (CpuPaths().list[i] != path) continue;
        switch (path) {
            case ArcPath::kBaseline:
                return BaselineNodes;
#ifdef KURVOLANT_ARC_WIDE_PATHS
            case ArcPath::kAvx2:
                return Avx2Nodes;
            case ArcPath::kAvx512:
                return Avx512Nodes;
#endif
            default:
                break;
        }
    }
    std::abort();
}

std::span<const ArcPath> AvailableArcPaths() {
    return {CpuPaths().list.data(), CpuPaths().count};
}

ArcPath ChosenArcPath() {
    return CpuPaths().chosen;
}

const char* ArcPathName(ArcPath path) {
    switch (path) {
        case ArcPath::kBaseline:
            return "baseline";
        case ArcPath::kAvx2:
            return "avx2";
        case ArcPath::kAvx512:
            return "avx512";
    }
    return "?";
}

}  // namespace kurvolant
