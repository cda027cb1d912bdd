/*
 * Turns the roll parameter into a placement of the ellipse and then into the points of one frame.
 * ComputeFramePoints gets the pose once and sends every outline vertex and marker through
 * BodyToScreen with it, so all share one rotation and contact point. Rounding comes last, on
 * copies.
 */
#include "geometry/roll_pose.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/arc_length.h"
#include "geometry/trig.h"

namespace kurvolant {

namespace {
constexpr int kBranchWindows = 7;
constexpr int kGroundOffset = 80;
constexpr double kOutlineStep = 0.1;
}  // namespace

bool InBranchWindow(double t) {
    // Windows ascend, so the first bound above t decides: t = 8 passes pi/2, 3pi/2 and 5pi/2
    // (7.85) but not 7pi/2 (11.0), giving true.
    for (int i = 0; i < kBranchWindows; ++i) {
        if (!AtLeastHalfPiMultiple(t, 4 * i + 1)) return false;  // below this window
        if (!AtLeastHalfPiMultiple(t, 4 * i + 3)) return true;   // inside it
    }
    // Reached from 27pi/2 (about 42.4) on.
    return false;
}

RollPose ComputeRollPose(int a, int b, double t, int H) {
    RollPose p;
    p.flag = InBranchWindow(t);
    const double st = Sin(t);
    const double ct = Cos(t);
    // Never a division by zero: no double is an odd multiple of pi/2.
    p.phi = Atan((a * st) / (b * ct));
    // Inside the windows cos t < 0; the half turn supplies what the principal arctangent lacks.
    p.psi = p.flag ? p.phi - kHalfPi : p.phi + kHalfPi;
    p.spsi = Sin(p.psi);
    p.cpsi = Cos(p.psi);
    p.L = ArcLength(a, b, t);
    p.xc = a * ct;
    p.yc = b * st;
    p.y0 = H - kGroundOffset;
    return p;
}

// The contact point has u = v = 0 and lands on (L, y0); subtracting from y0 turns Y up into Y
// down.
TracePoint BodyToScreen(const RollPose& pose, double X, double Y) {
    const double u = X - pose.xc;
    const double v = Y - pose.yc;
    const double x = u * pose.cpsi + v * pose.spsi + pose.L;
    const double y = pose.y0 - (-u * pose.spsi + v * pose.cpsi);
    return {x, y};
}

FramePoints ComputeFramePoints(int a, int b, int d, double t, int H) {
    FramePoints f;
    f.pose = ComputeRollPose(a, b, t, H);

    double s = 0.0;
    // The last s, about 6.3, lies just past 2pi, so the vertices go fully round.
    for (int i = 0; i < kOutlineVertices; ++i) {
        f.outline_exact[i] = BodyToScreen(f.pose, a * Cos(s), b * Sin(s));
        f.outline[i] = RoundToPixel(f.outline_exact[i]);
        s = s + kOutlineStep;
    }

    f.markers_exact[kMarkerM] = BodyToScreen(f.pose, 0.0, 0.0);
    // Choosing by the longer axis keeps the radicand non-negative: a = 50, b = 30 gives (40, 0); a
    // circle gives its centre.
    f.markers_exact[kMarkerF] =
        a >= b ? BodyToScreen(f.pose, std::sqrt(static_cast<double>(a * a - b * b)), 0.0)
               : BodyToScreen(f.pose, 0.0, std::sqrt(static_cast<double>(b * b - a * a)));
    f.tracer = BodyToScreen(f.pose, d, 0.0);
    f.markers_exact[kMarkerP] = f.tracer;
    for (int i : {kMarkerM, kMarkerP, kMarkerF}) f.markers[i] = RoundToPixel(f.markers_exact[i]);
    return f;
}

}  // namespace kurvolant
