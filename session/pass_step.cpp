#include "session/pass_step.h"

namespace kurvolant {

StepResult PassStep(RollState& state, const FrameValues& values, const PassSize& size,
                    bool run_off) {
    StepResult out;
    FrameRecord& r = out.record;
    r.valid = true;
    r.values = values;
    r.size = size;
    r.roll_param = state.RollParam();
    r.points = ComputeFramePoints(values.a, values.b, values.d, r.roll_param, size.height);
    // The trace is drawn before it wraps, so a full trace shows once with its newest point; the
    // frame of a roll that runs off still shows it where it left.
    state.AppendTrace(r.points.tracer);
    r.trace = state.Trace();
    state.WrapTrace();
    if (run_off) out.restarted = state.RunOffCheck(values.a, values.b, size.width, r.points.pose.L);
    r.trace_after = state.TraceCount();
    return out;
}

}  // namespace kurvolant
