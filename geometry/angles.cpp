#include "geometry/angles.h"

#include <cmath>

namespace kurvolant {

namespace {
// pi/2 - kHalfPi, so that kHalfPi + kHalfPiTail carries pi/2 to about 107 bits.
constexpr double kHalfPiTail = 0x1.1a62633145c07p-54;
}  // namespace

bool AtLeastHalfPiMultiple(double t, int k) {
    // k*pi/2 = p + e + k*tail, with p + e == k*kHalfPi exactly (fma gives the rounding error).
    const double kd = static_cast<double>(k);
    const double p = kd * kHalfPi;
    const double e = std::fma(kd, kHalfPi, -p);
    const double rest = e + kd * kHalfPiTail;
    // Near the bound t - p is exact (Sterbenz); far from it the sign is obvious. The rest is
    // known to about 1e-31, far closer than any double of our range comes to k*pi/2.
    return (t - p) >= rest;
}

}  // namespace kurvolant
