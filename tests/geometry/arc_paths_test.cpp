// Every path of the arc length's node loop that this CPU has gives the baseline's bits.

#include "geometry/arc_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "geometry/arc_length.h"
#include "geometry/arc_quadrature.h"
#include "geometry/bit_cast.h"
#include "tests/geometry/arc_samples.h"

namespace kurvolant {
namespace {

// The wider paths, if any; each test compares them with the baseline.
std::vector<ArcPath> WiderPaths() {
    const auto paths = AvailableArcPaths();
    return {paths.begin() + 1, paths.end()};
}

bool Has(ArcPath path) {
    const auto paths = AvailableArcPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(ArcPaths, BaselineFirstAndTheChosenOneAmongThem) {
    const auto paths = AvailableArcPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), ArcPath::kBaseline);
    EXPECT_TRUE(Has(ChosenArcPath()));
#if defined(__x86_64__)
    // A CPU with the wider registers gets their paths: otherwise this file tests nothing here.
    EXPECT_EQ(Has(ArcPath::kAvx2), __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(Has(ArcPath::kAvx512), __builtin_cpu_supports("avx512f") != 0);
#endif
    for (ArcPath path : paths) std::cout << "arc path available: " << ArcPathName(path) << "\n";
}

// Bits rather than values: a -0 for +0 or a NaN would differ too.
::testing::AssertionResult SameBits(ArcPath path, const ArcSample& s, double base) {
    const double wide = ArcLength(path, s.a, s.b, s.t);
    if (BitCast<std::uint64_t>(wide) == BitCast<std::uint64_t>(base)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ArcPathName(path) << " a=" << s.a << " b=" << s.b << " t=" << std::hexfloat << s.t
           << ": " << wide << " against the baseline's " << base << std::defaultfloat;
}

// The ends of the range both ways round, the panel rule's edge at t = 2.5 and the largest t a
// run reaches (the reference table's cases run on every path in arc_length_test.cpp).
TEST(ArcPaths, WiderPathsGiveTheBaselinesBitsAtTheEdges) {
    if (WiderPaths().empty()) GTEST_SKIP() << "this CPU has the baseline only";
    const ArcSample cases[] = {
        {25, 160, 43.0},
        {160, 25, 43.0},
        {160, 160, 45.9},
        {25, 25, 45.9},
        {160, 25, 0.0005},
        {25, 160, 1e-300},
        {77, 33, 2.5},
        {77, 33, std::nextafter(2.5, 0.0)},
        {77, 33, std::nextafter(2.5, 3.0)},
        {159, 160, 10.0},
        {160, 159, 10.0},
        {26, 25, 30.0},
    };
    for (ArcPath path : WiderPaths()) {
        for (const ArcSample& c : cases) {
            const ArcQuadrature base = IntegrateArc(ArcPath::kBaseline, c.a, c.b, c.t);
            EXPECT_TRUE(SameBits(path, c, base.length));
            EXPECT_EQ(IntegrateArc(path, c.a, c.b, c.t).panels, base.panels);
        }
        EXPECT_EQ(ArcLength(path, 100, 70, 0.0), 0.0);
    }
}

// 10^4 random shapes and roll parameters; scripts/arc_paths_check.sh runs 10^7.
TEST(ArcPaths, WiderPathsGiveTheBaselinesBitsOverRandomRolls) {
    const std::vector<ArcPath> wider = WiderPaths();
    if (wider.empty()) GTEST_SKIP() << "this CPU has the baseline only";
    constexpr std::uint64_t kSeed = 41;  // the first of the long check's too
    std::vector<int> differing(wider.size());
    for (std::uint64_t i = 0; i < 10000; ++i) {
        const ArcSample s = ArcSampleAt(kSeed, i);
        const double base = ArcLength(ArcPath::kBaseline, s.a, s.b, s.t);
        for (std::size_t k = 0; k < wider.size(); ++k) {
            const ::testing::AssertionResult same = SameBits(wider[k], s, base);
            if (!same && ++differing[k] <= 5) ADD_FAILURE() << same.message();
        }
    }
    for (std::size_t k = 0; k < wider.size(); ++k) {
        EXPECT_EQ(differing[k], 0) << ArcPathName(wider[k]);
    }
}

}  // namespace
}  // namespace kurvolant
