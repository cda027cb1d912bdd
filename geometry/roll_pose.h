#pragma once
// How the rolling ellipse lies on the ground for roll parameter t, and the points of a frame.

#include <array>
#include <cstdint>

#include "geometry/points.h"

namespace kurvolant {

// Placement of the ellipse (semi-axes a, b) whose body point (a cos t, b sin t) touches the
// ground row y0 = H - 80 at x = L, turned so that this point is the lowest.
struct RollPose {
    bool flag = false;  // half-turn branch: t in one of the seven windows [(4i+1)pi/2, (4i+3)pi/2)
    double phi = 0.0;   // arctan((a sin t) / (b cos t)), principal value
    double psi = 0.0;   // rotation of the ellipse: phi -/+ pi/2
    double spsi = 0.0;  // sin psi
    double cpsi = 0.0;  // cos psi
    double xc = 0.0;    // contact point, body coordinates
    double yc = 0.0;
    double L = 0.0;       // rolled distance, ArcLength(a, b, t)
    std::int32_t y0 = 0;  // ground row of the contact point
};

// True when t lies in one of the seven branch windows, decided exactly.
bool InBranchWindow(double t);

RollPose ComputeRollPose(int a, int b, double t, int H);

// Maps a body point (ellipse frame, Y up) into paint-area coordinates, unrounded.
TracePoint BodyToScreen(const RollPose& pose, double X, double Y);

inline constexpr int kOutlineVertices = 64;

// Indices into MarkerPoints.
enum MarkerIndex : int { kMarkerM = 0, kMarkerP = 1, kMarkerF = 2 };

// The ellipse's outline in pixels: body parameters s = 0, 0.1, ..., 6.3, the last past 2 pi.
using OutlinePoints = std::array<TPoint, kOutlineVertices>;
// The three markers in pixels: centre M, tracing point P, focus F (MarkerIndex).
using MarkerPoints = std::array<TPoint, 3>;

// Everything one frame needs from the geometry.
struct FramePoints {
    RollPose pose;
    OutlinePoints outline{};
    MarkerPoints markers{};
    TracePoint tracer;                               // P unrounded, for the trace
    // The same outline and markers unrounded, for drawing at another pixel density.
    std::array<TracePoint, kOutlineVertices> outline_exact{};
    std::array<TracePoint, 3> markers_exact{};
};

// The pose for (a, b, t, H), the rounded outline, M, F (on the longer axis) and P = (d, 0).
FramePoints ComputeFramePoints(int a, int b, int d, double t, int H);

}  // namespace kurvolant
