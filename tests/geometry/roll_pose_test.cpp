/*
 * Tests where an ellipse with semi-axes a and b, rolling along a ground row, appears on screen.
 * ComputeRollPose turns t into a rotation psi, a rolled length L and a ground row y0; BodyToScreen
 * carries body points through that pose, and ComputeFramePoints must yield the same points rounded
 * to pixels. The remaining tests pin the windows of t between odd multiples of pi/2, checking the
 * neighbouring doubles on either side of each bound.
 */
#include "geometry/roll_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/angles.h"

namespace kurvolant {
namespace {

constexpr int kHeight = 497;  // designed drawing area: y0 = 417

struct Xy {
    double x, y;
};

struct PoseCase {
    // d is the distance of P from the centre along the body's first axis, the one with semi-axis
    // a.
    int a, b, d;
    double t;
    bool flag;
    double psi, L;
    Xy m, f, p;
};

constexpr double kPi = std::numbers::pi;

// Screen Y grows downwards. At t = 0 the first axis points straight down (psi = pi/2), so the
// centre is at 417 - 100 = 317 and P at 317 + 50 = 367. At pi/2 it points left, which puts P at X
// = 134.580 - 50 = 84.580.
const PoseCase kPoseCases[] = {
    {100,
     70,
     50,
     kHalfPi,
     false,
     kPi,
     134.5796,
     {134.580, 347.000},
     {63.165, 347.000},
     {84.580, 347.000}},
    {100, 70, 50, 0.0, false, kPi / 2, 0.0, {0.000, 317.000}, {0.000, 388.414}, {0.000, 367.000}},
    {100,
     70,
     50,
     1.0,
     false,
     2.719184,
     78.9962,
     {104.130, 341.124},
     {38.992, 370.401},
     {58.524, 361.622}},
    {100,
     70,
     50,
     4.0,
     true,
     -0.543783,
     335.3166,
     {363.844, 337.847},
     {424.957, 300.899},
     {406.632, 311.978}},
    {70,
     100,
     50,
     kHalfPi,
     false,
     kPi,
     134.5735,
     {134.573, 317.000},
     {134.573, 388.414},
     {84.573, 317.000}},
    {70,
     100,
     50,
     1.0,
     false,
     2.399315,
     92.5769,
     {63.568, 329.424},
     {111.841, 382.051},
     {26.721, 363.222}},
    {70,
     100,
     50,
     4.0,
     true,
     -0.889701,
     350.0816,
     {320.096, 333.802},
     {264.616, 288.836},
     {351.579, 294.958}},
};

void ExpectNear(TracePoint got, Xy want) {
    // Half a unit in the third decimal, the precision of the tabulated points.
    EXPECT_NEAR(got.X, want.x, 5e-4);
    EXPECT_NEAR(got.Y, want.y, 5e-4);
}

TEST(RollPose, ReferenceTable) {
    for (const PoseCase& c : kPoseCases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b << " t=" << c.t);
        const RollPose pose = ComputeRollPose(c.a, c.b, c.t, kHeight);
        EXPECT_EQ(pose.flag, c.flag);
        EXPECT_NEAR(pose.psi, c.psi, 5e-7);
        EXPECT_NEAR(pose.L, c.L, 5e-5);
        EXPECT_EQ(pose.y0, 417);
        ExpectNear(BodyToScreen(pose, 0, 0), c.m);
        const double focus = std::sqrt(std::abs(c.a * c.a - c.b * c.b));
        // The focus lies on the longer axis: for 70/100 that is the body's second axis, sqrt(5100)
        // = 71.414 from the centre.
        const TracePoint f =
            c.a >= c.b ? BodyToScreen(pose, focus, 0) : BodyToScreen(pose, 0, focus);
        ExpectNear(f, c.f);
        ExpectNear(BodyToScreen(pose, c.d, 0), c.p);

        // The frame's markers are the same points, rounded; P is also kept unrounded.
        const FramePoints frame = ComputeFramePoints(c.a, c.b, c.d, c.t, kHeight);
        ExpectNear(frame.tracer, c.p);
        EXPECT_EQ(frame.markers[kMarkerP], RoundToPixel(frame.tracer));
        EXPECT_EQ(frame.markers[kMarkerM], RoundToPixel(BodyToScreen(pose, 0, 0)));
        EXPECT_EQ(frame.markers[kMarkerF], RoundToPixel(f));
    }
}

// Rolling without slipping keeps the touching point at a screen X equal to the rolled length. Of
// these values 4.0 and 41.0 lie inside a branch window and the rest outside, so both branches are
// exercised.
TEST(RollPose, ContactPointMapsOntoTheGroundRow) {
    for (double t : {0.0, kHalfPi, 1.0, 4.0, 20.0, 41.0}) {
        const RollPose pose = ComputeRollPose(100, 70, t, kHeight);
        const TracePoint c = BodyToScreen(pose, pose.xc, pose.yc);
        EXPECT_DOUBLE_EQ(c.X, pose.L);
        EXPECT_DOUBLE_EQ(c.Y, pose.y0);
    }
}

TEST(RollPose, StartOutlineBeginsAtTheLeftOfTheFirstAxis) {
    const FramePoints f = ComputeFramePoints(100, 70, 50, kHalfPi, kHeight);
    // The first sample is the body point (100, 0): 134.58 - 100 = 34.58 rounds to 35. Samples are
    // 0.1 apart, so the next is 134.58 - 100 cos 0.1 = 35.08 and 347 + 70 sin 0.1 = 353.99, pixel
    // (35, 354).
    EXPECT_EQ(f.outline[0], (TPoint{35, 347}));
    EXPECT_EQ(f.outline[1], (TPoint{35, 354}));
    EXPECT_EQ(f.outline[2], (TPoint{37, 361}));
    // The 64th sample, s = 6.3, lies just past the start.
    EXPECT_NE(f.outline[63], f.outline[0]);
}

TEST(RollPose, CircleHasItsFocusAtTheCentreAndZeroOffsetPutsPThere) {
    const FramePoints f = ComputeFramePoints(80, 80, 0, 3.0, kHeight);
    EXPECT_EQ(f.markers[kMarkerF], f.markers[kMarkerM]);
    EXPECT_EQ(f.markers[kMarkerP], f.markers[kMarkerM]);
}

// Odd multiples k of pi/2, the double nearest to each, and whether that double lies above.
struct BoundCase {
    int k;
    double nearest;
    // pi is irrational, so no double equals a bound; the nearest one is strictly on one side, and
    // this says which answer the comparison must give there.
    bool above;
};

const BoundCase kBounds[] = {
    {1, 0x1.921fb54442d18p+0, false}, {3, 0x1.2d97c7f3321d2p+2, false},
    {5, 0x1.f6a7a2955385ep+2, false}, {7, 0x1.5fdbbe9bba775p+3, false},
    {9, 0x1.c463abeccb2bbp+3, false}, {11, 0x1.1475cc9eedf01p+4, true},
    {13, 0x1.46b9c347764a4p+4, true}, {15, 0x1.78fdb9effea47p+4, true},
    {17, 0x1.ab41b09886feap+4, true}, {19, 0x1.dd85a7410f58dp+4, true},
    {21, 0x1.07e4cef4cbd98p+5, true}, {23, 0x1.2106ca4910069p+5, false},
    {25, 0x1.3a28c59d5433bp+5, true}, {27, 0x1.534ac0f19860cp+5, false},
    {29, 0x1.6c6cbc45dc8dep+5, true},  // only 6.2e-19 above
};

TEST(BranchWindows, DecideExactlyAtEveryBound) {
    for (const BoundCase& c : kBounds) {
        SCOPED_TRACE(testing::Message() << "k=" << c.k);
        const double below = std::nextafter(c.nearest, 0.0);
        const double above = std::nextafter(c.nearest, 100.0);
        EXPECT_FALSE(AtLeastHalfPiMultiple(below, c.k));
        EXPECT_EQ(AtLeastHalfPiMultiple(c.nearest, c.k), c.above);
        EXPECT_TRUE(AtLeastHalfPiMultiple(above, c.k));

        // Lower bounds open a window (k = 4i+1), upper ones close it; none opens past 29.
        const bool opens = c.k % 4 == 1 && c.k < 29;
        // For k = 1 the nearest double is below the opening bound, hence still outside; for k = 3
        // it is below the closing bound, hence still inside.
        EXPECT_EQ(InBranchWindow(c.nearest), opens == c.above);
        EXPECT_EQ(InBranchWindow(above), opens);
        EXPECT_EQ(InBranchWindow(below), !opens && c.k < 29);
    }
}

TEST(BranchWindows, StartValueTakesTheClearBranch) {
    EXPECT_FALSE(InBranchWindow(kHalfPi));
    // The double kHalfPi is slightly less than pi/2, so the very next double is already inside the
    // first window.
    EXPECT_TRUE(InBranchWindow(std::nextafter(kHalfPi, 2.0)));
    EXPECT_FALSE(InBranchWindow(0.0));
    EXPECT_TRUE(InBranchWindow(4.0));
    EXPECT_FALSE(InBranchWindow(6.0));
    EXPECT_FALSE(InBranchWindow(46.0));  // past 29 pi/2 there is no window, though cos t < 0
}

}  // namespace
}  // namespace kurvolant
