#pragma once
// The record of one pass: everything its frame shows, as numbers. The session's step makes it;
// the pixel pass, the vector scene, the description, the menu and the exports read it.

#include <cstdint>
#include <span>

#include "geometry/points.h"
#include "geometry/roll_pose.h"
#include "session/frame_values.h"

namespace kurvolant {

// The drawing area a pass draws for: logical pixels and device pixels per logical pixel.
struct PassSize {
    int width = 0;
    int height = 0;
    double scale = 1.0;
    bool operator==(const PassSize&) const = default;
};

struct FrameRecord {
    bool valid = false;  // false before the first pass
    FrameValues values;  // a, b, d as the pass read them, and the toggles
    PassSize size;
    double roll_param = 0.0;  // t of the frame
    FramePoints points;       // pose, outline, markers, the tracing point
    // The trace as drawn: the store's first points, this pass's tracing point last. They stay
    // in the store until the next pass; empty once the store is released.
    std::span<const TracePoint> trace;
    // The store's count after the pass's wrap and run-off: what the next pass appends to.
    std::int32_t trace_after = 0;
};

}  // namespace kurvolant
