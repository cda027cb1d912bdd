#include "session/session.h"

#include <algorithm>

#include "geometry/angles.h"
#include "session/pass_step.h"
#include "session/read_param.h"
#include "session/spinner.h"

namespace kurvolant {

Session::Session(const FrameValues& start) : values_(start) {
    for (const Field f : {Field::kA, Field::kB, Field::kD}) {
        texts_[Index(f)] = std::to_string(start.Value(f));
        positions_[Index(f)] = start.Value(f);
    }
}

namespace {

// Whether the run-off rule would have restarted the roll at the pass that made record.
bool WouldRunOff(const FrameRecord& record) {
    RollState scratch;
    return scratch.RunOffCheck(record.values.a, record.values.b, record.size.width,
                               record.points.pose.L);
}

// Where t stands from the nearest multiple of pi/2.
double FromAxisEnd(double t) {
    return t - std::nearbyint(t / kHalfPi) * kHalfPi;
}

// Moment k of log shows the ellipse on an end of an axis: of the ticks around it, 0.025 apart,
// its t is the nearest to the multiple of pi/2, the earlier one on a tie.
bool AxisEnd(const MomentLog& log, int k) {
    const double e = FromAxisEnd(log.DrawnT(k));
    return e >= -0.0125 && e < 0.0125;
}

}  // namespace

void Session::Create(int width) {
    state_.StartRoll(width);
    log_.Clear();
    moment_.reset();
    fresh_ = true;
}

void Session::Close() {
    closed_ = true;
    running_ = false;
    state_.ReleaseTrace();
    shown_.trace = {};
    explored_.reset();
    log_.Clear();
    moment_.reset();
}

Outcome Session::Pass(bool run_off, int back_to, bool tick) {
    if (closed_) return {};
    const PassSize size = view_ ? view_->NextPassSize() : size_;
    // The frame first: one that cannot be had leaves the state as it was.
    if (view_) view_->PrepareFrame(size);
    if (tick) state_.TickRoll();
    if (back_to >= 0) {
        log_.StateBefore(back_to, state_);
        run_off = log_.RunOff(back_to);
    }
    StepResult step = PassStep(state_, values_, size, run_off);
    shown_ = step.record;
    if (explored_ && *explored_ >= static_cast<int>(shown_.trace.size())) explored_.reset();
    Outcome out;
    out.passed = true;
    out.restarted = step.restarted;
    if (view_) view_->ShowFrame(shown_);
    return out;
}

void Session::BeginCount(bool counted, bool run_off) {
    log_.Begin(shown_, state_.RollParam(), run_off);
    moment_ = counted ? std::optional<int>(0) : std::nullopt;
    fresh_ = false;
}

void Session::CountTick(Outcome& out, bool run_off) {
    if (!out.passed) return;
    if (out.restarted) {
        BeginCount(true, true);
        return;
    }
    // A tick by hand that the rule would have restarted leaves the roll's moments behind.
    if (!run_off && WouldRunOff(shown_)) {
        BeginCount(false, false);
        return;
    }
    const int k = moment_.value_or(0) + 1;
    // Further moments may be known already (worked out ahead, or gone back from): the same.
    if (log_.Count() == k) log_.Add(shown_);
    moment_ = k;
}

Outcome Session::Told(Outcome out) const {
    out.moment = moment_.value_or(-1);
    return out;
}

Outcome Session::Edit(Field field, std::string_view text) {
    if (closed_) return {};
    const std::size_t i = Index(field);
    texts_[i].assign(text);
    const FieldRange range = RangeOf(field);
    const int value = ReadParam(text, range.lo, range.hi);
    if (field == Field::kA) values_.a = value;
    if (field == Field::kB) values_.b = value;
    if (field == Field::kD) values_.d = value;
    // A stopped roll's trace is its one point: only a curve is a loss worth saying.
    const bool curve_lost = state_.TraceCount() > 1;
    state_.ClearTrace();
    Outcome out = Pass(running_);
    out.curve_cleared = curve_lost;
    if (out.passed) BeginCount(true, running_);
    return Told(out);
}

Outcome Session::Spin(Field field, int steps) {
    if (closed_) return {};
    const std::size_t i = Index(field);
    const int position = SpinTarget(texts_[i], positions_[i], steps, RangeOf(field));
    positions_[i] = position;
    const std::string text = std::to_string(position);
    if (text == texts_[i]) return {};
    return Edit(field, text);
}

Outcome Session::Toggle(Box box, bool on) {
    if (closed_) return {};
    (box == Box::kCurve ? values_.draw_curve : values_.draw_ellipse) = on;
    Outcome out = Pass(running_);
    if (out.passed) BeginCount(fresh_ || out.restarted, running_);
    return Told(out);
}

Outcome Session::Repaint() {
    Outcome out = Pass(running_);
    if (out.passed) BeginCount(fresh_ || out.restarted, running_);
    return Told(out);
}

Outcome Session::Reset() {
    if (closed_) return {};
    state_.ResetRoll();
    Outcome out = Pass(running_);
    out.reset = true;
    if (out.passed) BeginCount(true, running_);
    return Told(out);
}

Outcome Session::SetRunning(bool running, std::int64_t now_ns) {
    if (closed_) return {};
    Outcome out;
    if (running) clock_.Start(now_ns);
    if (running == running_) return out;
    running_ = running;
    out.started = running;
    out.stopped = !running;
    return Told(out);
}

Outcome Session::Tick() {
    if (closed_) return {};
    const bool run_off = running_;
    Outcome out = Pass(run_off, -1, true);
    CountTick(out, run_off);
    return Told(out);
}

Outcome Session::StepForward() {
    if (closed_ || running_) return {};
    Outcome out = Pass(true, -1, true);
    CountTick(out, true);
    out.stepped = out.passed;
    return Told(out);
}

Outcome Session::StepBack() {
    if (closed_ || running_ || moment_.value_or(0) == 0) return {};
    const int k = *moment_ - 1;
    Outcome out = Pass(true, k);
    // Moment 0 of a roll begun by a run-off is that run-off's frame again: no new roll.
    out.restarted = false;
    moment_ = k;
    out.stepped_back = true;
    return Told(out);
}

Outcome Session::GoToMoment(int k) {
    if (closed_ || running_) return {};
    const int moments = RollMoments();
    if (moments == 0) return {};
    k = std::clamp(k, 0, moments - 1);
    if (moment_ == k) return {};
    log_.Extend(k, state_.StartWidth());
    Outcome out = Pass(true, k);
    out.restarted = false;
    moment_ = k;
    out.reached = true;
    return Told(out);
}

Outcome Session::SetPace(Pace pace, std::int64_t now_ns) {
    if (closed_ || pace == pace_) return {};
    pace_ = pace;
    if (running_) {
        clock_.ChangeTick(PaceTickNs(pace), now_ns);
    } else {
        clock_.SetTick(PaceTickNs(pace));
    }
    Outcome out;
    out.paced = true;
    out.pace = pace;
    return Told(out);
}

std::optional<int> Session::LinkTicks() const {
    if (running_ || !RollFromStart() || *moment_ > kMomentsAhead) return std::nullopt;
    return moment_;
}

bool Session::LinkLosesFrame() const {
    if (running_ || LinkTicks()) return false;
    const auto trace = state_.Trace();
    const bool at_start =
        state_.RollParam() == kHalfPi &&
        std::all_of(trace.begin(), trace.end(), [&](const TracePoint& p) { return p == trace[0]; });
    return !at_start;
}

int Session::RollMoments() const {
    if (closed_) return 0;
    return log_.Length();
}

std::optional<int> Session::NextAxisEnd() const {
    const int moments = RollMoments();
    for (int k = moment_.value_or(0) + 1; k < moments; ++k)
        if (AxisEnd(log_, k)) return k;
    return std::nullopt;
}

std::optional<int> Session::PreviousAxisEnd() const {
    RollMoments();
    for (int k = moment_.value_or(0) - 1; k >= 0; --k)
        if (AxisEnd(log_, k)) return k;
    return std::nullopt;
}

std::int64_t Session::TakeDueTicks(std::int64_t now_ns) {
    if (!running_ || closed_) return 0;
    return clock_.TakeDue(now_ns);
}

Outcome Session::RunDueTicks(std::int64_t now_ns) {
    Outcome out;
    // A tick may stop the roll (a failed frame throws, leaving the rest undone).
    for (std::int64_t due = TakeDueTicks(now_ns); due > 0 && running_; --due) out |= Tick();
    return out;
}

void Session::Resume(std::int64_t now_ns) {
    clock_.Start(now_ns);
}

SceneFacts Session::Facts() const {
    const FrameRecord& r = shown_;
    const FrameValues& v = r.valid ? r.values : values_;
    SceneFacts facts{texts_[0],    texts_[1],      texts_[2], v.a,          v.b,          v.d,
                     v.draw_curve, v.draw_ellipse, running_,  r.roll_param, r.size.width, {}};
    // Only a stopped description says the curve in words: a running one is read every frame.
    if (r.valid && !running_) facts.curve = CurveFactsOf(r);
    return facts;
}

CurveFacts Session::Curve() const {
    return CurveFactsOf(shown_);
}

std::optional<int> Session::Explore(int steps) {
    const int count = static_cast<int>(shown_.trace.size());
    if (closed_ || count == 0) return std::nullopt;
    const long long from = explored_.value_or(count - 1);
    explored_ = static_cast<int>(std::clamp<long long>(from + steps, 0, count - 1));
    return explored_;
}

std::optional<PointFacts> Session::ExploredPoint() const {
    if (!explored_) return std::nullopt;
    return PointFactsOf(shown_, *explored_);
}

std::optional<double> Session::ToneNow() const {
    if (!tone_ || !shown_.valid) return std::nullopt;
    const FrameValues& v = shown_.values;
    const HeightRange range = TracerHeightRange(v.a, v.b, v.d);
    if (const auto point = ExploredPoint()) return ToneHertz(point->height, range);
    return ToneHertz(shown_.points.pose.y0 - shown_.points.tracer.Y, range);
}

}  // namespace kurvolant
