// The animation's ticks at whatever pace the window wakes up: every tick runs once, in order,
// at its time or later, and a stall is caught up at most 50 ticks at once.

#include "session/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kurvolant {
namespace {

constexpr std::int64_t kMs = 1'000'000;

// Wake-ups every period (with a jitter of up to 3 ms) for a second: the ticks run equal the
// ticks due, each wake-up runs at most the ticks that fell due since the last one, and none is
// run early.
TEST(TickClockTest, WakeUpsAtAnyPaceRunEveryTickDueOnce) {
    for (const std::int64_t period : {10 * kMs, 17 * kMs, 7 * kMs, 33 * kMs}) {
        SCOPED_TRACE(period);
        TickClock clock(10 * kMs);
        clock.Start(5 * kMs);
        std::int64_t run = 0, most = 0;
        for (std::int64_t now = 5 * kMs; now < 1005 * kMs + period; now += period) {
            const std::int64_t t = now + (now / period % 4) * kMs;
            const std::int64_t due = clock.TakeDue(t);
            run += due;
            most = std::max(most, due);
            EXPECT_EQ(run, (t - 5 * kMs) / (10 * kMs)) << "at " << t;
        }
        EXPECT_GE(run, 100);
        EXPECT_LE(most, period / (10 * kMs) + 1);
    }
}

// A stall: up to 50 ticks are made up for at once; after a longer one the clock goes on from
// where it was with one tick, and the next tick is due one interval later.
TEST(TickClockTest, AStallIsCaughtUpAtMostFiftyTicks) {
    struct Case {
        std::int64_t stall_ms;
        std::int64_t first, next_after_10ms;
    };
    const std::vector<Case> cases = {{200, 20, 1}, {500, 50, 1}, {510, 1, 1}, {5000, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stall_ms);
        TickClock clock(10 * kMs);
        clock.Start(0);
        ASSERT_EQ(clock.TakeDue(10 * kMs), 1);
        const std::int64_t after = 10 * kMs + c.stall_ms * kMs;
        EXPECT_EQ(clock.TakeDue(after), c.first);
        EXPECT_EQ(clock.TakeDue(after), 0);
        EXPECT_EQ(clock.TakeDue(after + 10 * kMs), c.next_after_10ms);
    }
}

TEST(TickClockTest, NothingIsDueBeforeTheFirstInterval) {
    TickClock clock(10 * kMs);
    clock.Start(1000 * kMs);
    EXPECT_EQ(clock.TakeDue(1000 * kMs), 0);
    EXPECT_EQ(clock.TakeDue(1009 * kMs), 0);
    EXPECT_EQ(clock.TakeDue(1010 * kMs), 1);
}

}  // namespace
}  // namespace kurvolant
