#include "session/tick_clock.h"

#include <algorithm>

namespace kurvolant {

void TickClock::ChangeTick(std::int64_t tick_ns, std::int64_t now) {
    tick_ns = tick_ns > 0 ? tick_ns : 1;
    const std::int64_t passed = (now - start_) / tick_ns_;
    const std::int64_t owed = std::clamp(passed - run_, std::int64_t{0}, kMaxCatchUp - 1);
    // When the last tick of the old period fell due; the new period counts from there.
    const std::int64_t last = start_ + std::max(passed, run_) * tick_ns_;
    tick_ns_ = tick_ns;
    start_ = std::max(last, now - tick_ns);
    run_ = -owed;
}

void TickClock::Start(std::int64_t now) {
    start_ = now;
    run_ = 0;
}

std::int64_t TickClock::TakeDue(std::int64_t now) {
    std::int64_t due = (now - start_) / tick_ns_ - run_;
    if (due <= 0) return 0;
    if (due > kMaxCatchUp) {
        // The stall is not made up for: the clock moves on so that the next tick is due now.
        start_ += (due - 1) * tick_ns_;
        due = 1;
    }
    run_ += due;
    return due;
}

}  // namespace kurvolant
