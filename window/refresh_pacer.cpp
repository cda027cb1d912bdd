/*
 * Cuts the clock into numbered refresh periods: MayShow compares the current number with the one
 * Shown stored, so Shown has to follow each frame that goes out.
 */
#include "window/refresh_pacer.h"

#include <cmath>

namespace kurvolant {

namespace {
constexpr double kImmediateHz = 100.0;  // the animation's own pace: every frame can be seen
constexpr double kDefaultHz = 60.0;
}  // namespace

void RefreshPacer::SetRefreshRate(double hz) {
    // The negated test also catches NaN.
    if (!(hz > 0)) hz = kDefaultHz;
    // 60 Hz gives 16666667 ns; 0 stands for immediate, so Immediate() is checked before Refresh()
    // divides.
    const std::int64_t period = hz >= kImmediateHz ? 0 : std::llround(1e9 / hz);
    if (period == period_ns_) return;
    period_ns_ = period;
    shown_ = false;  // refreshes are counted anew
}

bool RefreshPacer::MayShow(std::int64_t now) const {
    return Immediate() || !shown_ || Refresh(now) != shown_refresh_;
}

void RefreshPacer::Shown(std::int64_t now) {
    if (Immediate()) return;
    shown_ = true;
    shown_refresh_ = Refresh(now);
}

std::int64_t RefreshPacer::NextRefresh(std::int64_t now) const {
    if (Immediate()) return now;
    return (Refresh(now) + 1) * period_ns_;
}

}  // namespace kurvolant
