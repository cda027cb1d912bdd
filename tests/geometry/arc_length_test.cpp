/*
 * Checks the arc length of an ellipse with half-axes a and b over the parameter range 0 to t. A
 * reference table pins length and panel count, and ties ArcLength and each available node-loop
 * path to the result of the default IntegrateArc. The other tests cover zero roll, swapped axes
 * and growth with t.
 */
#include "geometry/arc_length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "geometry/arc_paths.h"
#include "geometry/arc_quadrature.h"
#include "geometry/bit_cast.h"

namespace kurvolant {
namespace {

struct ArcCase {
    int a, b;
    double t;
    double length;
    // Panels are 0.001 wide up to t = 2.5, so pi/2 gives 1571; t = 10 still has 2500, averaging
    // 0.004 each.
    int panels;
};

constexpr double kPi2 = std::numbers::pi / 2;

// Reference lengths to four decimals; the panel rule adds up to half a panel past t below 2.5.
const ArcCase kArcCases[] = {
    {100, 70, kPi2, 134.5796, 1571}, {100, 70, 1.0, 78.9962, 1000},
    {100, 70, 2.5, 221.4038, 2500},  {100, 70, 10.0, 849.6918, 2500},
    {70, 100, kPi2, 134.5735, 1571}, {160, 25, kPi2, 165.4284, 1571},
    {100, 100, kPi2, 157.1, 1571},   {100, 100, 2.5, 250.0, 2500},
    {25, 25, 1.0, 25.0, 1000},       {100, 70, 0.025, 1.7502, 25},
    {100, 70, 0.0005, 0.07, 1},
};

// On every path of the node loop this CPU has (geometry/arc_paths.h), to the bit.
TEST(ArcLength, ReferenceTableWithPanelCounts) {
    for (const ArcCase& c : kArcCases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " t=" << c.t);
        const ArcQuadrature q = IntegrateArc(c.a, c.b, c.t);
        // Half a unit of the table's fourth decimal.
        EXPECT_NEAR(q.length, c.length, 5e-5);
        EXPECT_EQ(q.panels, c.panels);
        EXPECT_EQ(ArcLength(c.a, c.b, c.t), q.length);
        for (ArcPath path : AvailableArcPaths()) {
            const ArcQuadrature on_path = IntegrateArc(path, c.a, c.b, c.t);
            // Comparing bits also tells 0.0 from -0.0, which compare equal as doubles.
            EXPECT_EQ(BitCast<std::uint64_t>(on_path.length), BitCast<std::uint64_t>(q.length))
                << ArcPathName(path);
            EXPECT_EQ(on_path.panels, c.panels) << ArcPathName(path);
        }
    }
}

TEST(ArcLength, ZeroRollIsExactlyZeroWithoutPanels) {
    for (int a : {25, 100, 160}) {
        for (int b : {25, 70, 160}) {
            const ArcQuadrature q = IntegrateArc(a, b, 0.0);
            EXPECT_EQ(q.length, 0.0);
            EXPECT_EQ(q.panels, 0);
        }
    }
}

TEST(ArcLength, QuarterPerimeterIsTheSameWhicheverAxisIsLonger) {
    // Both include the 0.000204 of the last panel beyond pi/2, scaled by a.
    const double quarter = 134.5592;
    // The last panel ends at 1.571, 0.000204 past pi/2: 100 times that is 0.0204, 70 times 0.0143.
    EXPECT_NEAR(ArcLength(100, 70, kPi2) - 0.0204, quarter, 2e-4);
    EXPECT_NEAR(ArcLength(70, 100, kPi2) - 0.0143, quarter, 2e-4);
}

TEST(ArcLength, GrowsWithTAndIsFiniteOverTheWholeRange) {
    for (int a : {25, 160}) {
        for (int b : {25, 160}) {
            double previous = 0.0;
            // Steps of 0.5 dwarf the rounding to whole panels, which could give two close t the
            // same length; they also cross the cap between 2.025 and 2.525.
            for (double t = 0.025; t < 45.0; t += 0.5) {
                const double L = ArcLength(a, b, t);
                ASSERT_TRUE(std::isfinite(L));
                EXPECT_GT(L, previous) << "a=" << a << " b=" << b << " t=" << t;
                previous = L;
            }
        }
    }
}

}  // namespace
}  // namespace kurvolant
