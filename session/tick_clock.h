#pragma once
// Which animation ticks have fallen due: tick k at k tick periods after the start (k >= 1),
// counted on a monotonic clock in nanoseconds, whatever pace the caller wakes up at. A caller
// that was held up catches up at most kMaxCatchUp ticks at once; beyond that it goes on from
// where it was with one tick. The session's clock; plain arithmetic.

#include <cstdint>

namespace kurvolant {

class TickClock {
public:
    static constexpr std::int64_t kMaxCatchUp = 50;

    explicit TickClock(std::int64_t tick_ns) : tick_ns_(tick_ns > 0 ? tick_ns : 1) {}
    void SetTick(std::int64_t tick_ns) { tick_ns_ = tick_ns > 0 ? tick_ns : 1; }
    std::int64_t Tick() const { return tick_ns_; }
    // A new period from now on, nothing skipped and nothing bunched: the ticks due by now at the
    // old period stay due (up to kMaxCatchUp - 1), and the next falls one new period after the
    // last of them, or at once when a whole new period has passed since.
    void ChangeTick(std::int64_t tick_ns, std::int64_t now);
    // Tick 0 is at now; none has run.
    void Start(std::int64_t now);
    // The ticks due by now that have not run yet (at most kMaxCatchUp, after a longer stall 1),
    // counted as run.
    std::int64_t TakeDue(std::int64_t now);

private:
    std::int64_t tick_ns_;
    std::int64_t start_ = 0;  // when tick 0 was
    std::int64_t run_ = 0;    // ticks run since start_ (less those owed from before a change)
};

}  // namespace kurvolant
