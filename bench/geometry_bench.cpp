#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/angles.h"
#include "geometry/arc_length.h"

namespace kurvolant {
namespace {

void BM_ArcLength(benchmark::State& state, double t) {
    volatile double tt = t;  // keeps the argument opaque to the optimiser
    for (auto _ : state) benchmark::DoNotOptimize(ArcLength(100, 70, tt));
}
BENCHMARK_CAPTURE(BM_ArcLength, half_pi, kHalfPi);
BENCHMARK_CAPTURE(BM_ArcLength, one, 1.0);
BENCHMARK_CAPTURE(BM_ArcLength, ten, 10.0);

// The floor: the 12,500 sines and square roots a full-width arc length cannot avoid.
void BM_SinSqrtFloor(benchmark::State& state) {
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
BENCHMARK(BM_SinSqrtFloor);

}  // namespace
}  // namespace kurvolant
