#include <benchmark/benchmark.h>

#include "bench/core/full_roll.h"
#include "draw/canvas.h"
#include "geometry/arc_length.h"
#include "render/qt_frame.h"
#include "session/pass_step.h"

namespace kurvolant {
namespace {

// Arguments: logical width and height, device pixel ratio in percent.
void BM_WholePass(benchmark::State& state) {
    const RollState full = FullRoll();
    const PassSize size{int(state.range(0)), int(state.range(1)), state.range(2) / 100.0};
    for (auto _ : state) {
        RollState s = full;
        benchmark::DoNotOptimize(PaintFrameImage(PassStep(s, {}, size, true).record));
    }
}
BENCHMARK(BM_WholePass)
    ->Args({1006, 497, 100})
    ->Args({1006, 497, 200})
    ->Args({3840, 2160, 100})
    ->Unit(benchmark::kMicrosecond);

// The floor: a fresh white image of the same size (device pixels) and format plus a full-width
// arc length.
void BM_PassFloor(benchmark::State& state) {
    volatile double t = 10.0;
    const int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(NewFrameImage(w, h));
        benchmark::DoNotOptimize(ArcLength(100, 70, t));
    }
}
BENCHMARK(BM_PassFloor)->Args({1006, 497})->Args({2012, 994})->Unit(benchmark::kMicrosecond);

// Consecutive animated passes as the window runs them, tick after tick from the start pose;
// every 200 ticks a reset, so that every variant sees the same sequence of poses. Each pass a
// fresh frame (as a window without a kept frame) ...
constexpr int kTicksPerRun = 200;
constexpr PassSize kWindowArea{1006, 497};

void AnimatedTick(RollState& s, int& ticks) {
    if (++ticks % kTicksPerRun == 0) {
        s.ResetRoll();
    } else {
        s.TickRoll();
    }
}

void BM_AnimatedFreshPasses(benchmark::State& state) {
    RollState s;
    s.StartRoll(1006);
    int ticks = 0;
    for (auto _ : state) {
        AnimatedTick(s, ticks);
        benchmark::DoNotOptimize(PaintFrameImage(PassStep(s, {}, kWindowArea, true).record));
    }
}
BENCHMARK(BM_AnimatedFreshPasses)->Iterations(4 * kTicksPerRun)->Unit(benchmark::kMicrosecond);

// ... and into one kept frame, repainting what changed.
void BM_AnimatedKeptPasses(benchmark::State& state) {
    RollState s;
    s.StartRoll(1006);
    QtFrameRenderer renderer;
    int ticks = 0;
    for (auto _ : state) {
        AnimatedTick(s, ticks);
        renderer.Paint(PassStep(s, {}, kWindowArea, true).record);
        benchmark::DoNotOptimize(renderer.Frame().constBits());
    }
}
BENCHMARK(BM_AnimatedKeptPasses)->Iterations(4 * kTicksPerRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kurvolant
