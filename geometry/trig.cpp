#include "geometry/trig.h"

namespace kurvolant {

namespace {

// arctan of 0.5, 1, 1.5 and infinity, each as a double and the rest.
constexpr double kAtanHi[] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1, 0x1.f730bd281f69bp-1,
                              0x1.921fb54442d18p0};
constexpr double kAtanLo[] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55, 0x1.007887af0cbbdp-56,
                              0x1.1a62633145c07p-54};

double Magnitude(double x) {
    return BitCast<double>(BitCast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
}

}  // namespace

double Atan(double x) {
    if (x != x) return x + x;
    const double ax = Magnitude(x);
    const bool negative = x < 0.0;
    // Beyond 2^66 arctan x rounds to +-pi/2 (tail included so that it rounds correctly).
    if (ax >= 0x1p66) return negative ? -kAtanHi[3] - kAtanLo[3] : kAtanHi[3] + kAtanLo[3];
    if (ax < 0x1p-27) return x;  // x^3/3 is below half an ulp of x

    // arctan x = arctan c + arctan u with u = (x - c) / (1 + c x) small: |u| <= 7/16.
    int id = -1;
    double u = x;
    if (ax >= 0.4375) {
        if (ax < 0.6875) {
            id = 0;
            u = (2.0 * ax - 1.0) / (2.0 + ax);
        } else if (ax < 1.1875) {
            id = 1;
            u = (ax - 1.0) / (ax + 1.0);
        } else if (ax < 2.4375) {
            id = 2;
            u = (ax - 1.5) / (1.0 + 1.5 * ax);
        } else {
            id = 3;
            u = -1.0 / ax;
        }
    }

    // arctan u = u - u^3 (a0 + a1 u^2 + ...), the odd and even coefficients in two chains
    // (the fdlibm minimax polynomial).
    const double z = u * u;
    const double w = z * z;
    const double odd =
        z * (0x1.555555555550dp-2 +
             w * (0x1.24924920083ffp-3 +
                  w * (0x1.745cdc54c206ep-4 +
                       w * (0x1.10d66a0d03d51p-4 +
                            w * (0x1.97b4b24760debp-5 + w * 0x1.0ad3ae322da11p-6)))));
    const double even = w * (-0x1.999999998ebc4p-3 +
                             w * (-0x1.c71c6fe231671p-4 +
                                  w * (-0x1.3b0f2af749a6dp-4 +
                                       w * (-0x1.dde2d52defd9ap-5 + w * -0x1.2b4442c6a6c2fp-5))));
    if (id < 0) return u - u * (odd + even);
    const double magnitude = kAtanHi[id] - ((u * (odd + even) - kAtanLo[id]) - u);
    return negative ? -magnitude : magnitude;
}

}  // namespace kurvolant
