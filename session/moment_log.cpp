#include "session/moment_log.h"

#include <algorithm>

#include "geometry/angles.h"
#include "geometry/arc_length.h"
#include "session/pass_step.h"

namespace kurvolant {

void MomentLog::Clear() {
    points_.clear();
    t_.clear();
    count_.clear();
    before_ = 0;
    ended_ = false;
    length_.reset();
    ahead_.clear();
    ahead_from_ = 0;
}

void MomentLog::Begin(const FrameRecord& record, double t_after, bool run_off) {
    Clear();
    values_ = record.values;
    size_ = record.size;
    // The trace as drawn is the trace before the pass and the pass's own point.
    points_.assign(record.trace.begin(), record.trace.end());
    before_ = points_.empty() ? 0 : points_.size() - 1;
    t_.push_back(record.roll_param);
    count_.push_back(record.trace_after);
    t_after0_ = t_after;
    run_off0_ = run_off;
}

void MomentLog::Add(const FrameRecord& record) {
    points_.push_back(record.points.tracer);
    t_.push_back(record.roll_param);
    count_.push_back(record.trace_after);
}

int MomentLog::Length() {
    if (t_.empty()) return 0;
    if (ended_) return Count();
    if (!length_) {
        // The t of every tick after the last kept moment, up to the last moment looked ahead to.
        RollState scratch;
        const int k = Count() - 1;
        scratch.Restore(k == 0 ? t_after0_ : t_.back(), {});
        ahead_.clear();
        ahead_from_ = k + 1;
        for (int m = ahead_from_; m <= kMomentsAhead; ++m) {
            scratch.TickRoll();
            ahead_.push_back(scratch.RollParam());
        }
        // The rolled distance only grows with t: the first tick that runs off is found by
        // halving, by the state's own rule.
        const auto runs_off = [this](std::size_t i) {
            RollState rule;
            return rule.RunOffCheck(values_.a, values_.b, size_.width,
                                    ArcLength(values_.a, values_.b, ahead_[i]));
        };
        std::size_t lo = 0, hi = ahead_.size();  // the first that runs off lies in [lo, hi]
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (runs_off(mid)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        length_ = ahead_from_ + static_cast<int>(lo);
    }
    return std::max(*length_, Count());
}

double MomentLog::DrawnT(int k) const {
    if (k < Count()) return t_[static_cast<std::size_t>(k)];
    return ahead_[static_cast<std::size_t>(k - ahead_from_)];
}

void MomentLog::Extend(int last, int start_width) {
    if (t_.empty() || ended_ || Count() > last) return;
    RollState scratch;
    scratch.StartRoll(start_width);
    const int k = Count() - 1;
    scratch.Restore(k == 0 ? t_after0_ : t_.back(), TraceAfter(k));
    while (Count() <= last) {
        scratch.TickRoll();
        const StepResult step = PassStep(scratch, values_, size_, true);
        if (step.restarted) {
            ended_ = true;
            return;
        }
        Add(step.record);
    }
}

bool MomentLog::FromStart() const {
    return !t_.empty() && before_ == 0 && t_[0] == kHalfPi && t_after0_ == kHalfPi;
}

std::span<const TracePoint> MomentLog::TraceAfter(int k) const {
    const std::size_t end = before_ + static_cast<std::size_t>(k) + 1;
    const auto n = static_cast<std::size_t>(count_[static_cast<std::size_t>(k)]);
    if (n == 0) return {};
    return {points_.data() + (end - n), n};
}

void MomentLog::StateBefore(int k, RollState& state) const {
    if (k == 0) {
        state.Restore(t_[0], {points_.data(), before_});
    } else {
        state.Restore(t_[static_cast<std::size_t>(k)], TraceAfter(k - 1));
    }
}

}  // namespace kurvolant
