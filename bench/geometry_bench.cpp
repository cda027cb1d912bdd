#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/angles.h"
#include "geometry/arc_length.h"
#include "geometry/arc_paths.h"
#include "geometry/trig.h"

namespace kurvolant {
namespace {

void BM_ArcLength(benchmark::State& state, double t) {
    volatile double tt = t;  // keeps the argument opaque to the optimiser
    for (auto _ : state) benchmark::DoNotOptimize(ArcLength(100, 70, tt));
}
BENCHMARK_CAPTURE(BM_ArcLength, half_pi, kHalfPi);
BENCHMARK_CAPTURE(BM_ArcLength, one, 1.0);
BENCHMARK_CAPTURE(BM_ArcLength, ten, 10.0);

// The full-width arc length on each path of its node loop; a path the CPU lacks is skipped.
void BM_ArcLengthOnPath(benchmark::State& state, ArcPath path) {
    const auto paths = AvailableArcPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        state.SkipWithError("this CPU lacks the path");
        return;
    }
    volatile double tt = 10.0;
    for (auto _ : state) benchmark::DoNotOptimize(ArcLength(path, 100, 70, tt));
}
BENCHMARK_CAPTURE(BM_ArcLengthOnPath, ten_baseline, ArcPath::kBaseline);
BENCHMARK_CAPTURE(BM_ArcLengthOnPath, ten_avx2, ArcPath::kAvx2);
BENCHMARK_CAPTURE(BM_ArcLengthOnPath, ten_avx512, ArcPath::kAvx512);

// What 12,500 sines and square roots cost through the platform's sin, one call at a time.
void BM_LibmSinSqrtFloor(benchmark::State& state) {
    constexpr int kEvaluations = 12500;
    const double step = 10.0 / kEvaluations;
    for (auto _ : state) {
        volatile double start = kHalfPi;
        double x = start;
        double sum = 0.0;
        for (int i = 0; i < kEvaluations; ++i) {
            const double s = std::sin(x);
            sum += std::sqrt(1.0 - s * s * 0.51);
            x += step;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LibmSinSqrtFloor);

// The floor of a full-width arc length: 12,500 of its own sines and square roots over an array,
// vectorised as the quadrature's loop is, without the node arithmetic and the sums.
// Rounded up to whole vectors of eight: -O2 vectorises a loop only where no scalar remainder is
// left, so at 12,500 the AVX-512 build would fall back to four doubles a register.
constexpr std::size_t kFloorEvaluations = 12504;

[[gnu::always_inline]] inline void FloorLoop(const double* __restrict x, double* __restrict y) {
    for (std::size_t i = 0; i < kFloorEvaluations; ++i) {
        const double s = Sin(x[i]);
        y[i] = std::sqrt(1.0 - s * s * 0.51);
    }
}

// The floor per path, built as the arc length's paths are (geometry/arc_paths.cpp).
void BaselineFloor(const double* x, double* y) {
    FloorLoop(x, y);
}
#if defined(__x86_64__)
[[gnu::target("avx2")]] void Avx2Floor(const double* x, double* y) {
    FloorLoop(x, y);
}
[[gnu::target("avx512f")]] void Avx512Floor(const double* x, double* y) {
    FloorLoop(x, y);
}
#endif

void RunFloor(benchmark::State& state, void (*floor)(const double*, double*)) {
    std::vector<double> x(kFloorEvaluations);
    std::vector<double> y(kFloorEvaluations);
    for (std::size_t i = 0; i < kFloorEvaluations; ++i) {
        x[i] = kHalfPi + 10.0 * i / kFloorEvaluations;
    }
    for (auto _ : state) {
        floor(x.data(), y.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
}

void BM_OwnSinSqrtFloor(benchmark::State& state) {
    RunFloor(state, BaselineFloor);
}
BENCHMARK(BM_OwnSinSqrtFloor);

void BM_OwnSinSqrtFloorOnPath(benchmark::State& state, ArcPath path) {
    const auto paths = AvailableArcPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        state.SkipWithError("this CPU lacks the path");
        return;
    }
    switch (path) {
#if defined(__x86_64__)
        case ArcPath::kAvx2:
            RunFloor(state, Avx2Floor);
            return;
        case ArcPath::kAvx512:
            RunFloor(state, Avx512Floor);
            return;
#endif
        default:
            RunFloor(state, BaselineFloor);
            return;
    }
}
BENCHMARK_CAPTURE(BM_OwnSinSqrtFloorOnPath, avx2, ArcPath::kAvx2);
BENCHMARK_CAPTURE(BM_OwnSinSqrtFloorOnPath, avx512, ArcPath::kAvx512);

}  // namespace
}  // namespace kurvolant
