// The animation's ticks at whatever pace the window wakes up: every tick runs once, in order,
// at its time or later, and a stall is caught up at most 50 ticks at once.

#include "session/tick_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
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

// At every pace the catch-up is counted in that pace's ticks: up to 50 at once, then one.
TEST(TickClockTest, EachPaceCatchesUpAtMostFiftyOfItsTicks) {
    for (const std::int64_t period : {10 * kMs, 20 * kMs, 40 * kMs}) {
        for (const auto& [stall, first] :
             {std::pair<std::int64_t, std::int64_t>{20, 20}, {50, 50}, {51, 1}, {400, 1}}) {
            SCOPED_TRACE(::testing::Message() << period / kMs << " ms, " << stall << " ticks");
            TickClock clock(period);
            clock.Start(0);
            ASSERT_EQ(clock.TakeDue(period), 1);
            const std::int64_t after = period + stall * period;
            EXPECT_EQ(clock.TakeDue(after), first);
            EXPECT_EQ(clock.TakeDue(after + period - 1), 0);
            EXPECT_EQ(clock.TakeDue(after + period), 1);
        }
    }
}

// A change of period while the wake-ups go on (every 3 ms): no tick is lost or bunched. Between
// two ticks lies at least the shorter and at most the longer period (and a wake-up's delay),
// and from one longer period on the ticks keep the new period's count.
TEST(TickClockTest, AChangeOfPeriodBunchesAndSkipsNothing) {
    const std::int64_t periods[] = {10 * kMs, 20 * kMs, 40 * kMs};
    for (const std::int64_t from : periods) {
        for (const std::int64_t to : periods) {
            for (const std::int64_t at : {0 * kMs, 1 * kMs, 9 * kMs, 13 * kMs, 39 * kMs}) {
                SCOPED_TRACE(::testing::Message()
                             << from / kMs << " to " << to / kMs << " ms, at +" << at / kMs);
                TickClock clock(from);
                clock.Start(0);
                std::vector<std::int64_t> ticks;  // the wake-ups that ran one
                const std::int64_t change = 200 * kMs + at;
                bool changed = false;
                for (std::int64_t now = 0; now <= 1200 * kMs; now += 3 * kMs) {
                    if (!changed && now >= change) {
                        clock.ChangeTick(to, change);
                        changed = true;
                    }
                    const std::int64_t due = clock.TakeDue(now);
                    ASSERT_LE(due, 1) << "at " << now / kMs;
                    if (due == 1) ticks.push_back(now);
                }
                const std::int64_t shorter = std::min(from, to), longer = std::max(from, to);
                for (std::size_t i = 1; i < ticks.size(); ++i) {
                    const std::int64_t gap = ticks[i] - ticks[i - 1];
                    EXPECT_GE(gap, shorter - 3 * kMs) << "at " << ticks[i] / kMs;
                    EXPECT_LE(gap, longer + 3 * kMs) << "at " << ticks[i] / kMs;
                }
                const auto later = std::count_if(ticks.begin(), ticks.end(), [&](std::int64_t t) {
                    return t > change + longer;
                });
                // Each end of the span may cut one tick.
                const std::int64_t span = 1200 * kMs - (change + longer);
                EXPECT_LE(std::abs(later - span / to), 2);
            }
        }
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
