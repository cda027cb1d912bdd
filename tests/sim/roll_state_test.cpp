/*
 * Drives RollState through its roll and trace calls, first one rule at a time, then as whole
 * animated passes. StartRoll comes first and sets up the trace storage, and each pass then ticks
 * the roll, computes the frame from the new parameter, appends its tracer point, wraps a full
 * trace and checks for run-off. A run-off restarts the parameter at zero, so later runs on the
 * same state start from a different angle than the first.
 */
#include "sim/roll_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/angles.h"
#include "geometry/roll_pose.h"

namespace kurvolant {
namespace {

constexpr int kWidth = 1006;
constexpr int kHeight = 497;

TEST(RollState, StartSizesTheStorageFromTheWidth) {
    RollState s;
    s.StartRoll(kWidth);
    EXPECT_EQ(s.RollParam(), kHalfPi);
    // Storage is the width plus 600 and the limit ten less: 1006 gives 1606 slots and a limit of
    // 1596.
    EXPECT_EQ(s.TracePoints().size(), 1606u);
    EXPECT_EQ(s.TraceLimit(), 1596);
    EXPECT_EQ(s.TraceCount(), 0);
}

TEST(RollState, TickResetAndClear) {
    RollState s;
    s.StartRoll(kWidth);
    s.TickRoll();
    EXPECT_EQ(s.RollParam(), 0.025 + kHalfPi);
    s.AppendTrace({1, 2});
    s.AppendTrace({3, 4});
    s.ClearTrace();  // leaves t
    EXPECT_EQ(s.TraceCount(), 0);
    EXPECT_EQ(s.RollParam(), 0.025 + kHalfPi);
    s.AppendTrace({5, 6});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(s.Trace()[0], (TracePoint{5, 6}));
    s.ResetRoll();
    EXPECT_EQ(s.RollParam(), kHalfPi);
    EXPECT_EQ(s.TraceCount(), 0);
}

TEST(RollState, TheAppendPastTheLimitIsKeptUntilTheWrap) {
    RollState s;
    s.StartRoll(kWidth);
    for (int i = 0; i < 1597; ++i) {
        s.AppendTrace({double(i), 0});
        // These wraps must change nothing: after i = 1595 the count is 1596, equal to the limit,
        // and only a count above it restarts the trace.
        if (i < 1596) s.WrapTrace();
    }
    // The 1597th point is there to be drawn once, at index 1596, the highest ever written.
    EXPECT_EQ(s.TraceCount(), 1597);
    EXPECT_EQ(s.Trace().back().X, 1596.0);
    s.WrapTrace();
    EXPECT_EQ(s.TraceCount(), 0);
    s.AppendTrace({7, 7});
    EXPECT_EQ(s.TraceCount(), 1);
    EXPECT_EQ(s.TracePoints()[0], (TracePoint{7, 7}));
    EXPECT_EQ(s.TracePoints()[1596].X, 1596.0);  // old points stay stored, unused
}

TEST(RollState, RunOffIsStrictAndRestartsAtZero) {
    RollState s;
    s.StartRoll(kWidth);
    s.AppendTrace({1, 1});
    // The bound is the larger half-axis plus the width, 100 + 1006 = 1106, whichever of a and b is
    // larger; the next call swaps them.
    EXPECT_FALSE(s.RunOffCheck(100, 70, kWidth, 1106.0));  // equal is not beyond
    EXPECT_EQ(s.TraceCount(), 1);
    EXPECT_TRUE(s.RunOffCheck(70, 100, kWidth, 1106.0000001));
    EXPECT_EQ(s.RollParam(), 0.0);
    EXPECT_EQ(s.TraceCount(), 0);
}

// The mended fault: passes that end between append and wrap must not write past the storage.
TEST(RollState, AppendsWithoutWrapStayInsideTheStorage) {
    RollState s;
    s.StartRoll(10);  // 610 slots, limit 600
    for (int i = 0; i < 5000; ++i) {
        s.AppendTrace({double(i), 0});
        ASSERT_LE(s.TraceCount(), s.TraceLimit() + 1);
        ASSERT_LE(std::size_t(s.TraceCount()), s.TracePoints().size());
    }
    EXPECT_EQ(s.TracePoints().size(), 610u);
    // A full trace restarts before the next write: 5000 = 8 * 601 + 192.
    EXPECT_EQ(s.TraceCount(), 192);
    EXPECT_EQ(s.Trace().back().X, 4999.0);
}

TEST(RollState, NothingIsWrittenAfterRelease) {
    RollState s;
    s.StartRoll(kWidth);
    s.AppendTrace({1, 1});
    s.ReleaseTrace();
    EXPECT_TRUE(s.TracePoints().empty());
    s.AppendTrace({2, 2});
    s.WrapTrace();
    EXPECT_EQ(s.TraceCount(), 0);
    EXPECT_TRUE(s.TracePoints().empty());
    EXPECT_TRUE(s.Trace().empty());

    // Without StartRoll there are no slots at all, so an append has to drop its point.
    RollState never_started;
    never_started.AppendTrace({3, 3});
    EXPECT_EQ(never_started.TraceCount(), 0);
}

// One animated pass at the designed size, in the drawing pass's order of state changes.
struct PassResult {
    FramePoints frame;
    bool wrapped = false;
    bool ran_off = false;
};

PassResult TickPass(RollState& s, int a, int b, int d) {
    s.TickRoll();
    PassResult r{ComputeFramePoints(a, b, d, s.RollParam(), kHeight)};
    s.AppendTrace(r.frame.tracer);
    // Read between append and wrap, because WrapTrace sets the count back to zero and hides that
    // the trace was full.
    r.wrapped = s.TraceCount() > s.TraceLimit();
    s.WrapTrace();
    // Comes last, since a run-off zeroes the parameter and empties the trace the frame's point has
    // just joined.
    r.ran_off = s.RunOffCheck(a, b, kWidth, r.frame.pose.L);
    return r;
}

struct RunStats {
    int ticks = 0;
    int wraps = 0;
    bool rested = true;  // every frame's lowest outline vertex on the ground row
};

RunStats RunUntilRunOff(RollState& s, int a, int b) {
    RunStats run;
    for (;;) {
        const PassResult r = TickPass(s, a, b, 50);
        ++run.ticks;
        run.wraps += r.wrapped;
        // Rows grow downwards, so the lowest vertex on screen has the largest Y.
        const auto lowest = std::max_element(r.frame.outline.begin(), r.frame.outline.end(),
                                             [](TPoint p, TPoint q) { return p.Y < q.Y; });
        run.rested = run.rested && lowest->Y == r.frame.pose.y0;
        // The cap ends a roll that never runs off; the longest listed run takes 1650 ticks.
        if (r.ran_off || run.ticks > 5000) return run;
    }
}

struct RunCase {
    int a, b;
    // First runs start at pi/2 and later ones at 0, which costs 63 more ticks of 0.025. For the
    // circle of 25, 25 t must pass 1031, so t must pass 41.24: tick 1587 from pi/2, tick 1650 from
    // 0. Only the second exceeds the 1597 appends that wrap the trace.
    int first_ticks, later_ticks;
    int later_wraps;
};

TEST(RollState, WholeRunsEndAtTheRightTickAndRestOnTheGround) {
    const RunCase cases[] = {
        {100, 70, 457, 520, 0}, {25, 25, 1587, 1650, 1}, {160, 160, 229, 292, 0}};
    for (const RunCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        RollState s;
        s.StartRoll(kWidth);
        const RunStats first = RunUntilRunOff(s, c.a, c.b);
        EXPECT_EQ(first.ticks, c.first_ticks);
        EXPECT_EQ(first.wraps, 0);
        EXPECT_EQ(s.RollParam(), 0.0);
        const RunStats later = RunUntilRunOff(s, c.a, c.b);
        EXPECT_EQ(later.ticks, c.later_ticks);
        EXPECT_EQ(later.wraps, c.later_wraps);
        EXPECT_TRUE(first.rested);
        EXPECT_TRUE(later.rested);
    }
}

TEST(RollState, EveryShapeRestsOnTheGroundThroughTwoWholeRuns) {
    for (int a : {25, 61, 113, 160}) {
        for (int b : {25, 47, 138, 160}) {
            SCOPED_TRACE(testing::Message() << a << "/" << b);
            RollState s;
            s.StartRoll(kWidth);
            EXPECT_TRUE(RunUntilRunOff(s, a, b).rested);
            // Continues on the same state, so this run covers the shape from t = 0 as well.
            EXPECT_TRUE(RunUntilRunOff(s, a, b).rested);
        }
    }
}

}  // namespace
}  // namespace kurvolant
