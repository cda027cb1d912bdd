#include "session/moment_log.h"

#include "geometry/angles.h"
#include "session/pass_step.h"

namespace kurvolant {

void MomentLog::Clear() {
    points_.clear();
    t_.clear();
    count_.clear();
    before_ = 0;
    ended_ = false;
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
