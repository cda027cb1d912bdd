#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/angles.h"
#include "geometry/arc_length.h"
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
void BM_OwnSinSqrtFloor(benchmark::State& state) {
    constexpr std::size_t kEvaluations = 12500;
    std::vector<double> x(kEvaluations);
    std::vector<double> y(kEvaluations);
    for (std::size_t i = 0; i < kEvaluations; ++i) x[i] = kHalfPi + 10.0 * i / kEvaluations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kEvaluations; ++i) {
            const double s = Sin(x[i]);
            y[i] = std::sqrt(1.0 - s * s * 0.51);
        }
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OwnSinSqrtFloor);

}  // namespace
}  // namespace kurvolant
