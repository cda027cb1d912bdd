#include "geometry/trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "geometry/angles.h"
#include "geometry/arc_quadrature.h"
#include "geometry/bit_cast.h"
#include "geometry/extended_sum.h"
#include "geometry/roll_pose.h"
#include "tests/geometry/reference_trig.h"

namespace kurvolant {
namespace {

using reference::DD;

// Distance in units in the last place between two finite doubles.
std::int64_t Ulps(double p, double q) {
    const auto ordered = [](double d) {
        const auto i = BitCast<std::int64_t>(d);
        return i < 0 ? INT64_MIN - i : i;
    };
    return std::llabs(ordered(p) - ordered(q));
}

// The spacing of the doubles just above |v| (v finite and not the largest).
double UlpAbove(double v) {
    const double m = std::abs(v);
    return BitCast<double>(BitCast<std::uint64_t>(m) + 1) - m;
}

// How far our results lie from the reference: the correctly rounded value is its high part (the
// pair is normalised), unless the exact value lies too near a midpoint to tell (counted).
struct Measure {
    long count = 0;
    long off_by_one = 0;       // one ulp from the correctly rounded value
    long worse = 0;            // further than that
    long undecided = 0;        // the reference too near a midpoint
    double worst_error = 0.0;  // largest |ours - exact| in ulps of the correctly rounded value

    void Add(double ours, DD exact) {
        ++count;
        if (exact.hi == 0.0) {
            if (ours != 0.0) ++worse;
            return;
        }
        const double ulp = UlpAbove(exact.hi);
        // The spacing on the side of the low part is half as large below a power of two.
        const bool below_power =
            exact.lo * exact.hi < 0.0 && BitCast<std::uint64_t>(std::abs(exact.hi)) << 12 == 0;
        const double half_gap = (below_power ? ulp / 2 : ulp) / 2;
        if (std::abs(std::abs(exact.lo) - half_gap) < 0x1p-90 * std::abs(exact.hi)) ++undecided;
        const std::int64_t ulps = Ulps(ours, exact.hi);
        off_by_one += ulps == 1 ? 1 : 0;
        worse += ulps > 1 ? 1 : 0;
        worst_error = std::max(worst_error, std::abs((ours - exact.hi) - exact.lo) / ulp);
    }

    void Expect(const std::string& name) const {
        EXPECT_EQ(worse, 0) << name;
        EXPECT_EQ(undecided, 0) << name;
        std::cout << name << ": " << count << " arguments, " << off_by_one
                  << " one ulp from the correctly rounded value, error at most " << worst_error
                  << " ulp\n";
    }
};

// The shapes of the golden runs; arctan's argument depends on a/b only.
struct AxisPair {
    int a, b;
};
constexpr AxisPair kShapes[] = {{25, 25}, {100, 70}, {70, 100}, {25, 160}, {160, 25}, {77, 33}};

// Roll parameters as the ticks make them, from the start pose and from a run-off, to beyond the
// largest any run reaches (about 43 for a circle of radius 25).
std::vector<double> TickedRolls() {
    std::vector<double> ts;
    for (double start : {kHalfPi, 0.0}) {
        for (double t = start; t < 46.0; t = AddExtended(kExtended0025, t)) ts.push_back(t);
    }
    return ts;
}

// Every sine, cosine and arctangent the pose takes: of t, of the ellipse's turn psi, and of the
// outline's body parameters.
TEST(Trig, WithinAnUlpOverThePosesArguments) {
    Measure sin_m, cos_m, atan_m;
    const auto sin_cos = [&](double x) {
        sin_m.Add(Sin(x), reference::Sin(DD{x, 0.0}));
        cos_m.Add(Cos(x), reference::Cos(DD{x, 0.0}));
    };
    for (double t : TickedRolls()) {
        sin_cos(t);
        const bool flag = InBranchWindow(t);
        for (const AxisPair& s : kShapes) {
            const double q = (s.a * Sin(t)) / (s.b * Cos(t));
            const double phi = Atan(q);
            atan_m.Add(phi, reference::Atan(q));
            sin_cos(flag ? phi - kHalfPi : phi + kHalfPi);
        }
    }
    double s = 0.0;
    for (int i = 0; i < kOutlineVertices; ++i) {
        sin_cos(s);
        s = s + 0.1;
    }
    sin_m.Expect("sin");
    cos_m.Expect("cos");
    atan_m.Expect("atan");
}

// The arguments the quadrature evaluates for roll parameter t (panel rule and nodes as used).
std::vector<double> QuadratureArguments(double t) {
    const double r = std::sqrt(11.0) / 12.0;
    const double z1 = std::sqrt(5.0 / 12.0 - r);
    const double z2 = std::sqrt(5.0 / 12.0 + r);
    const double upper = kHalfPi + t;
    const double h = std::max((upper - kHalfPi) / 2500, 0.001);
    std::vector<double> args;
    double g = kHalfPi;
    do {
        const double mid = h / 2 + g;
        for (double o : {z1 * h / 2, -z1 * h / 2, z2 * h / 2, -z2 * h / 2, 0.0}) {
            args.push_back(mid + o);
        }
        g = g + h;
    } while (upper - h / 2 >= g);
    return args;
}

// Roll parameters along both kinds of run: from pi/2 and from 0, in steps of 40 ticks.
std::vector<double> SampleRolls() {
    std::vector<double> ts;
    for (double t = kHalfPi; t < 46.0; t += 1.0) ts.push_back(t);
    for (double t = 0.025; t < 46.0; t += 1.0) ts.push_back(t);
    return ts;
}

// The arc length's sines, and both functions where the reduction cancels most: next to the
// multiples of pi/2, of both signs.
TEST(Trig, WithinAnUlpOverTheQuadratureAndNearMultiplesOfHalfPi) {
    Measure quadrature_m, sin_m, cos_m;
    for (double t : SampleRolls()) {
        const std::vector<double> args = QuadratureArguments(t);
        // Every seventh: the nodes of neighbouring panels lie too close to add anything.
        for (std::size_t i = 0; i < args.size(); i += 7) {
            quadrature_m.Add(Sin(args[i]), reference::Sin(DD{args[i], 0.0}));
        }
    }
    for (int k = -32; k <= 32; ++k) {
        double x = k * kHalfPi;
        for (int step = 0; step < 8; ++step) {
            for (double v : {x, -x}) {
                sin_m.Add(Sin(v), reference::Sin(DD{v, 0.0}));
                cos_m.Add(Cos(v), reference::Cos(DD{v, 0.0}));
            }
            x = std::nextafter(x, 0.0);
        }
    }
    quadrature_m.Expect("sin, quadrature");
    sin_m.Expect("sin, near k pi/2");
    cos_m.Expect("cos, near k pi/2");
    EXPECT_EQ(Sin(0.0), 0.0);
    EXPECT_EQ(Cos(0.0), 1.0);
}

// arctan over every magnitude from 2^-40 to 2^80, both signs, with the edges of its argument
// ranges and their neighbours.
TEST(Trig, AtanWithinAnUlpOverEveryMagnitude) {
    std::vector<double> args;
    for (int e = -40; e <= 80; ++e) {
        for (int m = 0; m < 64; ++m) args.push_back(std::ldexp(1.0 + m / 64.0 + 1e-3, e));
    }
    for (double edge : {0x1p-27, 0.4375, 0.6875, 1.1875, 2.4375, 0x1p66}) {
        args.insert(args.end(), {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300)});
    }
    Measure m;
    for (double x : args) {
        m.Add(Atan(x), reference::Atan(x));
        m.Add(Atan(-x), reference::Atan(-x));
    }
    m.Expect("atan, all magnitudes");

    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Atan(inf), kHalfPi);
    EXPECT_EQ(Atan(-inf), -kHalfPi);
    EXPECT_TRUE(std::signbit(Atan(-0.0)));
    EXPECT_EQ(Atan(0.0), 0.0);
    EXPECT_TRUE(std::isnan(Atan(std::numeric_limits<double>::quiet_NaN())));
}

// The reference itself: its identities hold to about 100 bits, and its pi/2 (a constant) equals
// twice the arctangent of 1 (a series).
TEST(Trig, ReferenceKeepsItsIdentities) {
    const auto near_zero = [](DD v, double scale) { return std::abs(v.hi) <= 0x1p-98 * scale; };
    const DD one{1.0, 0.0};
    for (double x : {1e-9, 0.3, 0.7853981, 1.0, 2.5, kHalfPi, 10.0, 44.0, -3.0}) {
        const DD s = reference::Sin(DD{x, 0.0});
        const DD c = reference::Cos(DD{x, 0.0});
        EXPECT_TRUE(near_zero(s * s + c * c - one, 1.0)) << x;
    }
    for (double q : {1e-6, 0.1, 0.9, 1.0, 3.0, 1e5, -2.0}) {
        const DD y = reference::Atan(q);
        const DD residue = reference::Sin(y) - DD{q, 0.0} * reference::Cos(y);
        EXPECT_TRUE(near_zero(residue, std::abs(q) + 1.0)) << q;
    }
    const DD a1 = reference::Atan(1.0);
    EXPECT_TRUE(near_zero(DD{2 * a1.hi, 2 * a1.lo} - reference::HalfPi(), 1.0));
}

// Today's quadrature with the platform's sin, the reference the vectorised one must stay near.
double LibmArcLength(int a, int b, double t) {
    const double e2 = static_cast<double>(a * a - b * b) / static_cast<double>(a * a);
    const std::vector<double> args = QuadratureArguments(t);
    const double h = std::max((kHalfPi + t - kHalfPi) / 2500, 0.001);
    double sum = 0.0;
    for (std::size_t i = 0; i < args.size(); i += 5) {
        double v = 0.0;
        for (std::size_t j = i; j < i + 5; ++j) {
            const double s = std::sin(args[j]);
            v = v + std::sqrt(1.0 - s * s * e2);
        }
        sum = v * (h / 5) + sum;
    }
    return a * sum;
}

TEST(Trig, ArcLengthsStayWithin1e12OfTheLibmSums) {
    double worst = 0.0;
    for (int a : {25, 70, 100, 160}) {
        for (int b : {25, 70, 100, 160}) {
            for (double t : SampleRolls()) {
                const double ours = IntegrateArc(a, b, t).length;
                const double libm = LibmArcLength(a, b, t);
                const double rel = std::abs(ours - libm) / libm;
                ASSERT_LE(rel, 1e-12) << a << "/" << b << " t=" << t;
                worst = std::max(worst, rel);
            }
        }
    }
    std::cout << "largest relative difference " << worst << "\n";
}

}  // namespace
}  // namespace kurvolant
