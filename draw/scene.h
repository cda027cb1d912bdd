#pragma once
// One frame described as shapes rather than pixels, for vector output. Coordinates are those of
// the drawing pass: logical pixels, a pixel's index standing for its centre.

#include <array>
#include <span>
#include <vector>

#include "draw/paint_pass.h"
#include "geometry/points.h"
#include "sim/roll_state.h"

namespace kurvolant {

struct Scene {
    int width = 0;  // drawing area, logical pixels
    int height = 0;
    int a = 0;  // clamped semi-axes and offset, as the pass reads them
    int b = 0;
    int d = 0;
    bool draw_curve = true;
    bool draw_ellipse = true;
    int ground_row = 0;     // contact row, the band's first; the ground line covers it and the next
    TracePoint centre;      // M, unrounded
    double rotation = 0.0;  // direction of the first axis, radians from +x towards +y (down)
    std::array<TPoint, 3> markers{};  // M, P, F as drawn (geometry's MarkerIndex)
    std::vector<TracePoint> trace;    // the curve's points, unrounded, oldest first
};

// The frame that PaintFrame(state, in) paints, without changing the state.
Scene BuildScene(const RollState& state, const PassInputs& in);
// The frame a pass painted at roll parameter t, given the trace points it drew (its own tracing
// point last): what a window that has run the pass still holds, without a copy of its state.
Scene BuildScene(const PassInputs& in, double t, std::span<const TracePoint> drawn);

}  // namespace kurvolant
