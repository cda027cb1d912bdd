#include "draw/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/roll_pose.h"
#include "tests/draw/stub_letters.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

std::vector<TracePoint> Stored(const RollState& s, std::size_t n) {
    const auto all = s.TracePoints();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
}

// The scene of a pass's record holds exactly the trace that pass draws, including the full trace
// drawn once before a wrap, the trace of a run-off frame, and a trace that a pass ended early left
// beyond its limit.
TEST(SceneTest, TraceIsWhatThePassDraws) {
    struct Case {
        const char* name;
        int width;
        const char* a;
        int passes;
        bool ticking;  // timer on: run-offs; off: the trace fills and wraps
        std::function<void(RollState&)> prepare;
    };
    const std::vector<Case> cases = {
        {"stationary passes until the trace wraps", 120, "40", 730, false, nullptr},
        {"ticks through run-offs", 120, "160", 400, true, nullptr},
        {"a pass that died before its wrap", 120, "40", 3, false,
         [](RollState& s) {
             while (s.TraceCount() <= s.TraceLimit()) s.AppendTrace({1.0, 2.0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RollState state;
        state.StartRoll(c.width);
        if (c.prepare) c.prepare(state);
        const PassInputs in{c.a, "30", "20", true, true, c.ticking, c.width, 300};
        int restarts = 0;
        for (int i = 0; i < c.passes; ++i) {
            const std::int32_t count = state.TraceCount();
            const FrameRecord record = Step(state, in);
            const Scene scene = BuildScene(record);
            const auto n = scene.trace.size();
            ASSERT_EQ(scene.markers, record.points.markers) << i;
            ASSERT_GE(n, 1u) << i;
            // Drawn: the stored points up to this pass's, which the state may already have
            // dropped again (wrap, run-off).
            ASSERT_TRUE(state.TraceCount() == static_cast<std::int32_t>(n) ||
                        state.TraceCount() == 0)
                << i;
            ASSERT_EQ(scene.trace, Stored(state, n)) << i;
            // The cases must reach what they are about: a trace dropped after it was drawn, or
            // one that starts afresh although the state held points.
            restarts += state.TraceCount() == 0 || (n == 1 && count > 0);
            if (c.ticking) state.TickRoll();
        }
        EXPECT_GT(restarts, 0);
    }
}

// The exact ellipse of the scene passes through the pass's rounded outline vertices, for poses in
// and out of the half-turn windows, and its centre rounds to the marker M.
TEST(SceneTest, ExactEllipseFitsThePixelOutline) {
    for (const double t : {1.5707963267948966, 1.0, 4.0, 7.7, 20.3}) {
        for (const auto& [a, b] : {std::pair{100, 70}, std::pair{40, 150}, std::pair{90, 90}}) {
            SCOPED_TRACE(testing::Message() << "t=" << t << " a=" << a << " b=" << b);
            RollState state;
            state.StartRoll(1006);
            for (int i = 0; state.RollParam() < t && i < 1000; ++i) state.TickRoll();
            const std::string ta = std::to_string(a), tb = std::to_string(b);
            const PassInputs in{ta, tb, "50", true, true, false, 1006, 497};
            const Scene s = BuildScene(Step(state, in));
            const FramePoints f = ComputeFramePoints(a, b, 50, state.RollParam(), 497);
            EXPECT_EQ(RoundToPixel(s.centre), f.markers[kMarkerM]);
            const double c = std::cos(s.rotation), sn = std::sin(s.rotation);
            for (const TPoint& v : f.outline) {
                // Into the ellipse's own frame; there F = (u/a)^2 + (w/b)^2 - 1 vanishes on the
                // ellipse, and |F| / |grad F| is the distance to it to first order.
                const double dx = v.X - s.centre.X, dy = v.Y - s.centre.Y;
                const double u = dx * c + dy * sn, w = -dx * sn + dy * c;
                const double F = (u * u) / (a * a) + (w * w) / (b * b) - 1.0;
                const double grad = 2.0 * std::hypot(u / (a * a), w / (b * b));
                EXPECT_LT(std::abs(F) / grad, 0.75) << v.X << "," << v.Y;
            }
        }
    }
}

}  // namespace
}  // namespace kurvolant
