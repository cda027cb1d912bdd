#include "geometry/extended_sum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/angles.h"

namespace kurvolant {
namespace {

// Checked by hand: 0.025 * 3 is 0.075 in extended precision, which rounds to the double below
// 0.075's nearest, and so on. The plain double sums give 0.07500000000000001, 0.1, 0.125.
TEST(AddExtended, FirstTicksFromZero) {
    const double expected[] = {0.025, 0.05, 0.075, 0.09999999999999999, 0.12499999999999999};
    double t = 0.0;
    for (double e : expected) {
        t = AddExtended(kExtended0025, t);
        EXPECT_EQ(t, e) << std::hexfloat << t;
    }
}

TEST(AddExtended, TheConstantIs0025ToTheNearest64Bits) {
    // 5 * m = 2^66 + 1 (it wraps to 1 in 64 bits): m * 2^-69 is 1/40 + 2^-69 / 5, the nearest.
    EXPECT_GE(kExtended0025.significand, std::uint64_t{1} << 63);
    EXPECT_EQ(kExtended0025.significand * 5u, 1u);
    EXPECT_EQ(kExtended0025.exponent, -69);
}

TEST(AddExtended, EdgesOfTheDomain) {
    EXPECT_EQ(AddExtended(kExtended0025, 0.0), 0.025);
    // Far below the constant's last bit the sum is the constant's own double.
    EXPECT_EQ(AddExtended(kExtended0025, 0x1p-200), 0.025);
    EXPECT_EQ(AddExtended(kExtended0025, std::numeric_limits<double>::denorm_min()), 0.025);
    // Far above, the constant only decides a tie; at 2^60 it is below half a unit of both.
    EXPECT_EQ(AddExtended(kExtended0025, 0x1p60), 0x1p60);
    EXPECT_EQ(AddExtended(kExtended0025, INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(AddExtended(kExtended0025, -1.0)));
    EXPECT_TRUE(std::isnan(AddExtended(kExtended0025, NAN)));
}

#if LDBL_MANT_DIG == 64
// Where long double is the 64-bit-significand extended type (x86-64), the hardware is the oracle.
double HardwareSum(long double c, double x) {
    volatile long double sum = c + static_cast<long double>(x);  // stored: rounded to 64 bits
    return static_cast<double>(sum);
}

ExtendedConstant FromLongDouble(long double c) {
    int e = 0;
    const long double f = std::frexp(c, &e);
    return {static_cast<std::uint64_t>(std::ldexp(f, 64)), e - 64};
}

TEST(AddExtended, TickSequencesMatchTheExtendedUnit) {
    for (double start : {0.0, kHalfPi}) {
        double t = start;
        double hw = start;
        for (int tick = 1; tick <= 2000; ++tick) {
            t = AddExtended(kExtended0025, t);
            hw = HardwareSum(0.025L, hw);
            ASSERT_EQ(t, hw) << "start " << start << " tick " << tick;
        }
    }
}

// Random sums over many magnitudes (tiny, comparable and huge against the constant), with
// constants whose bits below the double's matter.
TEST(AddExtended, ArbitrarySumsMatchTheExtendedUnit) {
    const long double constants[] = {0.025L,      0.1L,          1.0L / 3.0L,
                                     2.0L / 7.0L, 1e-10L / 3.0L, 12345.678L / 11.0L};
    std::uint64_t state = 88172645463325252u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int unlike_double_sum = 0;
    for (long double c : constants) {
        const ExtendedConstant ext = FromLongDouble(c);
        ASSERT_EQ(static_cast<long double>(ext.significand) * std::ldexp(1.0L, ext.exponent), c);
        for (int i = 0; i < 40000; ++i) {
            const double x =
                std::ldexp(static_cast<double>(next() >> 11), static_cast<int>(next() % 140) - 120);
            const double got = AddExtended(ext, x);
            ASSERT_EQ(got, HardwareSum(c, x)) << std::hexfloat << "c=" << double(c) << " x=" << x;
            unlike_double_sum += got != static_cast<double>(c) + x;
        }
    }
    EXPECT_GT(unlike_double_sum, 100);  // the cases reached do tell the two rules apart
}
#endif

}  // namespace
}  // namespace kurvolant
