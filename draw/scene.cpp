#include "draw/scene.h"

#include <cmath>

#include "geometry/roll_pose.h"

namespace kurvolant {

Scene BuildScene(const FrameRecord& record) {
    Scene s;
    s.width = record.size.width;
    s.height = record.size.height;
    s.a = record.values.a;
    s.b = record.values.b;
    s.d = record.values.d;
    s.draw_curve = record.values.draw_curve;
    s.draw_ellipse = record.values.draw_ellipse;

    const FramePoints& frame = record.points;
    s.ground_row = frame.pose.y0;
    s.centre = BodyToScreen(frame.pose, 0.0, 0.0);
    // The body's first axis (1, 0) lands on (cos psi, sin psi) in paint-area coordinates.
    s.rotation = std::atan2(frame.pose.spsi, frame.pose.cpsi);
    s.markers = frame.markers;
    s.trace.assign(record.trace.begin(), record.trace.end());
    return s;
}

}  // namespace kurvolant
