#include "draw/scene.h"

#include <cmath>

#include "draw/frame_style.h"
#include "session/read_param.h"
#include "geometry/roll_pose.h"

namespace kurvolant {

namespace {

Scene SceneWithoutTrace(const PassInputs& in, double t, TracePoint* tracer) {
    Scene s;
    s.width = in.width;
    s.height = in.height;
    s.a = ReadParam(in.text_a, kAxisMin, kParamMax);
    s.b = ReadParam(in.text_b, kAxisMin, kParamMax);
    s.d = ReadParam(in.text_d, kOffsetMin, kParamMax);
    s.draw_curve = in.draw_curve;
    s.draw_ellipse = in.draw_ellipse;

    const FramePoints frame = ComputeFramePoints(s.a, s.b, s.d, t, in.height);
    s.ground_row = frame.pose.y0;
    s.centre = BodyToScreen(frame.pose, 0.0, 0.0);
    // The body's first axis (1, 0) lands on (cos psi, sin psi) in paint-area coordinates.
    s.rotation = std::atan2(frame.pose.spsi, frame.pose.cpsi);
    s.markers = frame.markers;
    if (tracer) *tracer = frame.tracer;
    return s;
}

}  // namespace

Scene BuildScene(const RollState& state, const PassInputs& in) {
    TracePoint tracer;
    Scene s = SceneWithoutTrace(in, state.RollParam(), &tracer);
    // The pass's own append rule decides what the curve holds, wraps and all.
    RollState next = state;
    next.AppendTrace(tracer);
    const auto trace = next.Trace();
    s.trace.assign(trace.begin(), trace.end());
    return s;
}

Scene BuildScene(const PassInputs& in, double t, std::span<const TracePoint> drawn) {
    Scene s = SceneWithoutTrace(in, t, nullptr);
    s.trace.assign(drawn.begin(), drawn.end());
    return s;
}

}  // namespace kurvolant
