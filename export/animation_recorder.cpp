#include "export/animation_recorder.h"

#include <QSize>
#include <algorithm>
#include <string>

#include "draw/frame_style.h"
#include "render/qt_frame.h"

namespace kurvolant {

FramePlan PlanAnimation(const AnimationSettings& s) {
    // The pass reads the values clamped; the roll's length must see the same ones.
    const int a = std::clamp(s.a, kAxisMin, kParamMax), b = std::clamp(s.b, kAxisMin, kParamMax);
    FramePlan plan;
    plan.ticks = s.ticks ? std::max(*s.ticks, 0) : WholeRollTicks(a, b, std::max(s.width, 0));
    plan.pass_step = s.fps == 100 ? 1 : 2;
    return plan;
}

RecordOutcome RecordAnimation(const AnimationSettings& s, AnimationFormat format, int fd,
                              const AnimationProgress& progress) {
    return RecordAnimation(
        s, [&](QSize size) { return OpenEncoder(format, fd, size, s.fps); }, progress);
}

RecordOutcome RecordAnimation(const AnimationSettings& s, const EncoderFactory& open,
                              const AnimationProgress& progress) {
    const FramePlan plan = PlanAnimation(s);
    const int total = plan.Frames();
    const auto go_on = [&](int done) { return !progress || progress(done, total); };
    if (!go_on(0)) return RecordOutcome::Cancelled;

    const std::string a = std::to_string(s.a), b = std::to_string(s.b), d = std::to_string(s.d);
    PassInputs in{a, b, d, s.draw_curve, s.draw_ellipse, false, s.width, s.height};
    in.scale = s.scale;
    RollState state;
    state.StartRoll(s.trace_width > 0 ? s.trace_width : s.width);
    QtFrameRenderer renderer;

    // The first paint, as after a reset while stopped; the encoder learns the frame's size.
    renderer.Paint(state, in);
    const QImage& frame = renderer.Frame();
    const auto encoder = open(frame.size());
    QRect changed = renderer.Damage();
    int done = 0;
    for (int pass = 0;; ++pass) {
        if (pass > 0) {
            state.TickRoll();
            in.timer_enabled = true;
            renderer.Paint(state, in);
            changed |= renderer.Damage();
        }
        if (pass % plan.pass_step != 0) continue;
        encoder->Add(frame, changed);
        changed = QRect();
        if (!go_on(++done)) return RecordOutcome::Cancelled;
        if (done == total) break;
    }
    encoder->Finish();
    return RecordOutcome::Done;
}

}  // namespace kurvolant
