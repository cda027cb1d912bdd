#include "sim/roll_state.h"

#include <algorithm>

#include "geometry/angles.h"
#include "geometry/extended_sum.h"

namespace kurvolant {

namespace {
constexpr int kTraceSlack = 600;  // storage beyond the start width
constexpr int kLimitSlack = 590;  // trace length beyond it that survives a wrap
}  // namespace

void RollState::StartRoll(int w0) {
    w0 = std::max(w0, 0);
    roll_param_ = kHalfPi;
    trace_points_.assign(static_cast<std::size_t>(w0 + kTraceSlack), TracePoint{});
    trace_points_.shrink_to_fit();
    trace_limit_ = w0 + kLimitSlack;
    start_width_ = w0;
    trace_count_ = 0;
}

void RollState::TickRoll() {
    // 0.025 held to a 64-bit significand, the sum rounded to 64 bits and then to a double.
    roll_param_ = AddExtended(kExtended0025, roll_param_);
}

void RollState::ResetRoll() {
    roll_param_ = kHalfPi;
    trace_count_ = 0;
}

void RollState::ClearTrace() {
    trace_count_ = 0;
}

void RollState::AppendTrace(TracePoint p) {
    // Normally WrapTrace has run since the last append; if a pass ended early it has not.
    if (trace_count_ > trace_limit_) trace_count_ = 0;
    if (Used() >= trace_points_.size()) return;  // released (or never started)
    trace_points_[Used()] = p;
    ++trace_count_;
}

void RollState::WrapTrace() {
    if (trace_count_ > trace_limit_) trace_count_ = 0;
}

bool RollState::RunOffCheck(int a, int b, int w, double L) {
    if (!(std::max(a, b) + w < L)) return false;
    roll_param_ = 0.0;
    trace_count_ = 0;
    return true;
}

void RollState::Restore(double roll_param, std::span<const TracePoint> trace) {
    roll_param_ = roll_param;
    const std::size_t n = std::min(trace.size(), trace_points_.size());
    std::copy_n(trace.begin(), n, trace_points_.begin());
    trace_count_ = static_cast<std::int32_t>(n);
}

void RollState::ReleaseTrace() {
    trace_points_.clear();
    trace_points_.shrink_to_fit();
    trace_count_ = 0;
}

}  // namespace kurvolant
