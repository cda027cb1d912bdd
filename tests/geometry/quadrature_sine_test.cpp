#include "geometry/quadrature_sine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

#include "geometry/angles.h"
#include "geometry/arc_quadrature.h"

namespace kurvolant {
namespace {

// Distance in units in the last place between two finite doubles.
std::int64_t Ulps(double p, double q) {
    const auto ordered = [](double d) {
        const auto i = std::bit_cast<std::int64_t>(d);
        return i < 0 ? INT64_MIN - i : i;
    };
    return std::llabs(ordered(p) - ordered(q));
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

// Against the long double sine rounded to double (64 or 113 bits, far closer than an ulp), and
// against the platform's double sin, over the quadrature's own arguments and the multiples of
// pi/2 where the reduction cancels most.
TEST(QuadratureSine, WithinAnUlpOverTheQuadraturesArguments) {
    std::vector<double> args;
    for (double t : SampleRolls()) {
        const std::vector<double> more = QuadratureArguments(t);
        args.insert(args.end(), more.begin(), more.end());
    }
    for (int k = 1; k <= 32; ++k) {
        double x = k * kHalfPi;
        for (int step = 0; step < 8; ++step) {
            args.push_back(x);
            x = std::nextafter(x, 0.0);
        }
    }
    std::map<std::int64_t, long> from_libm;
    std::int64_t worst = 0;
    for (double x : args) {
        const double ours = QuadratureSine(x);
        const auto exact = static_cast<double>(std::sin(static_cast<long double>(x)));
        worst = std::max(worst, Ulps(ours, exact));
        ++from_libm[Ulps(ours, std::sin(x))];
    }
    EXPECT_LE(worst, 1);
    std::cout << args.size() << " arguments; ulps from the platform's sin:";
    for (const auto& [ulps, count] : from_libm) std::cout << " " << ulps << ": " << count;
    std::cout << "\n";
}

TEST(QuadratureSine, SignsAndZerosInEveryQuadrant) {
    EXPECT_EQ(QuadratureSine(0.0), 0.0);
    for (int k = -8; k <= 8; ++k) {
        const double x = k * kHalfPi + 0.3;
        EXPECT_NEAR(QuadratureSine(x), std::sin(x), 1e-15) << "k=" << k;
    }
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

TEST(QuadratureSine, ArcLengthsStayWithin1e12OfTheLibmSums) {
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
