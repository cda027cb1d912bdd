// Drawing passes that die halfway: after appending their point, before wrapping the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/roll_pose.h"
#include "render/qt_frame.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

// A pass that throws between its append and its wrap leaves the trace unwrapped, possibly full.
// Runs of such passes, from none to more than two whole traces long, alternate with whole passes:
// every append restarts a full trace before writing, so the storage is neither overrun nor moved
// (the sanitizer build sees any stray write), and the trace holds exactly the points since its
// last restart, in order.
TEST(DeadPasses, AppendsWithoutWrapAmongWholePassesKeepTheTraceInBounds) {
    RollState state;
    state.StartRoll(10);  // 610 slots, limit 600: many restarts in a short run
    const std::int32_t limit = state.TraceLimit();
    const TracePoint* const storage = state.TracePoints().data();
    const std::size_t slot_count = state.TracePoints().size();
    const PassInputs in{"40", "30", "20", true, true, false, 160, 120};

    std::vector<TracePoint> kept;
    const auto keep = [&](TracePoint p) {
        if (static_cast<std::int32_t>(kept.size()) > limit) kept.clear();
        kept.push_back(p);
    };
    const auto holds = [&]() -> testing::AssertionResult {
        if (state.TraceCount() < 0 || state.TraceCount() > limit + 1)
            return testing::AssertionFailure() << "count " << state.TraceCount();
        if (state.TracePoints().data() != storage || state.TracePoints().size() != slot_count)
            return testing::AssertionFailure() << "storage moved or resized";
        const auto trace = state.Trace();
        if (!std::equal(trace.begin(), trace.end(), kept.begin(), kept.end()))
            return testing::AssertionFailure()
                   << "trace of " << trace.size() << " points, " << kept.size() << " expected";
        return testing::AssertionSuccess();
    };

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> dead_run(0, 1500);
    std::uniform_int_distribution<int> whole_run(0, 4);
    double dead_id = 0.0;
    int full_before_append = 0;  // appends that found an unwrapped full trace
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        for (int n = dead_run(rng); n > 0; --n) {
            const TracePoint p{-1.0 - dead_id++, 0.0};  // told apart from every real point
            full_before_append += state.TraceCount() > limit;
            state.AppendTrace(p);
            keep(p);
            ASSERT_TRUE(holds());
        }
        for (int n = whole_run(rng); n > 0; --n) {
            state.TickRoll();
            full_before_append += state.TraceCount() > limit;
            keep(ComputeFramePoints(40, 30, 20, state.RollParam(), in.height).tracer);
            PaintFrameImage(Step(state, in));
            if (static_cast<std::int32_t>(kept.size()) > limit) kept.clear();  // its own wrap
            ASSERT_TRUE(holds());
        }
    }
    EXPECT_GT(full_before_append, 50);
}

}  // namespace
}  // namespace kurvolant
