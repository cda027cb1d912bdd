// Frames at the display's pace: ticks every 10 ms against refresh clocks of several rates.

#include "window/refresh_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace kurvolant {
namespace {

constexpr std::int64_t kMs = 1'000'000;

// A second of passes every 10 ms (with a small offset, as a real timer has), each shown when
// the pacer allows it. Checks that no refresh shows two frames and that a frame left waiting is
// due no later than the start of the next refresh; returns the frames shown.
int ShownInASecond(double hz) {
    RefreshPacer pacer;
    pacer.SetRefreshRate(hz);
    const std::int64_t period = hz >= 100 ? 0 : std::llround(1e9 / (hz > 0 ? hz : 60));
    int shown = 0;
    std::int64_t last_refresh = -1;
    for (int tick = 0; tick < 100; ++tick) {
        const std::int64_t now = 7 * kMs + tick * 10 * kMs + (tick % 3) * 137'000;
        if (pacer.MayShow(now)) {
            if (period > 0) {
                EXPECT_GT(now / period, last_refresh) << "two frames in one refresh at " << now;
                last_refresh = now / period;
            }
            pacer.Shown(now);
            ++shown;
        } else {
            const std::int64_t due = pacer.NextRefresh(now);
            EXPECT_GT(due, now);
            EXPECT_LE(due - now, period);
        }
    }
    return shown;
}

TEST(RefreshPacerTest, ShowsAtMostOneFrameARefreshAndAllAtAHundredHertz) {
    const struct {
        double hz;
        int shown;
    } cases[] = {
        {60.0, 60},   {50.0, 50},   {75.0, 75},   {0.0, 60},  // an unknown rate counts as 60 Hz
        {100.0, 100}, {144.0, 100}, {240.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(ShownInASecond(c.hz), c.shown);
    }
}

TEST(RefreshPacerTest, AFrameAfterAQuietSpellGoesAtOnce) {
    RefreshPacer pacer;
    pacer.SetRefreshRate(60.0);
    EXPECT_TRUE(pacer.MayShow(0));
    pacer.Shown(5 * kMs);
    EXPECT_FALSE(pacer.MayShow(16 * kMs));
    EXPECT_EQ(pacer.NextRefresh(16 * kMs), 16'666'667);  // the second refresh's start
    EXPECT_TRUE(pacer.MayShow(17 * kMs));
    EXPECT_TRUE(pacer.MayShow(3'000 * kMs));
    // A new rate counts refreshes anew: nothing shown in them yet.
    pacer.SetRefreshRate(30.0);
    EXPECT_TRUE(pacer.MayShow(16 * kMs));
}

}  // namespace
}  // namespace kurvolant
