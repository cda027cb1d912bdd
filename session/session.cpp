#include "session/session.h"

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

void Session::Create(int width) {
    state_.StartRoll(width);
}

void Session::Close() {
    closed_ = true;
    running_ = false;
    state_.ReleaseTrace();
    shown_.trace = {};
}

Outcome Session::Pass() {
    if (closed_) return {};
    const PassSize size = view_ ? view_->NextPassSize() : size_;
    // The frame first: one that cannot be had leaves the state as it was.
    if (view_) view_->PrepareFrame(size);
    // The run-off rule applies while the roll runs, to every pass.
    StepResult step = PassStep(state_, values_, size, running_);
    shown_ = step.record;
    Outcome out;
    out.passed = true;
    out.restarted = step.restarted;
    if (view_) view_->ShowFrame(shown_);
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
    Outcome out = Pass();
    out.curve_cleared = curve_lost;
    return out;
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
    return Pass();
}

Outcome Session::Repaint() {
    return Pass();
}

Outcome Session::Reset() {
    if (closed_) return {};
    state_.ResetRoll();
    Outcome out = Pass();
    out.reset = true;
    return out;
}

Outcome Session::SetRunning(bool running, std::int64_t now_ns) {
    if (closed_) return {};
    Outcome out;
    if (running) clock_.Start(now_ns);
    if (running == running_) return out;
    running_ = running;
    out.started = running;
    out.stopped = !running;
    return out;
}

Outcome Session::Tick() {
    if (closed_) return {};
    state_.TickRoll();
    return Pass();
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
    return {texts_[0], texts_[1],  texts_[2], v.a,  v.b, v.d, v.draw_curve, v.draw_ellipse,
            running_,  r.roll_param, r.size.width};
}

}  // namespace kurvolant
