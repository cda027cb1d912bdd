#include "session/tick_clock.h"

namespace kurvolant {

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
