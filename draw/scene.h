#pragma once
// One frame described as shapes rather than pixels, for vector output. Coordinates are those of
// the drawing pass: logical pixels, a pixel's index standing for its centre.

#include <array>
#include <vector>

#include "geometry/points.h"
#include "session/frame_record.h"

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

// The frame PaintFrame(record) paints, as shapes.
Scene BuildScene(const FrameRecord& record);

}  // namespace kurvolant
