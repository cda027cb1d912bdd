#pragma once
// Sine, cosine and arctangent of our own: plain double arithmetic, no library call and no table,
// so that every CPU and compiler gives the same bits, and a loop of sines vectorises. Each result
// is within an ulp of the correctly rounded value.

#include <cstdint>

#include "geometry/bit_cast.h"

namespace kurvolant {

namespace trig_detail {

// x = k pi/2 + (r + y) with |r| <= pi/4 (a little more at worst), r + y to about 2^-100.
struct HalfPiReduced {
    double r = 0.0;
    double y = 0.0;
    std::uint64_t quadrant = 0;  // k modulo 4 in the low two bits
};

inline HalfPiReduced ReduceHalfPi(double x) {
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kRoundShift = 0x1.8p52;  // adding it rounds to an integer, ties to even
    // pi/2 in three parts; the first two have 33 bits, so k times each is exact for our k.
    constexpr double kHalfPiHi = 0x1.921fb544p0;
    constexpr double kHalfPiMid = 0x1.0b4611a6p-34;
    constexpr double kHalfPiLo = 0x1.3198a2e037073p-69;

    // The low bits of the shifted sum are k's.
    const double shifted = x * kTwoOverPi + kRoundShift;
    const double k = shifted - kRoundShift;
    const double w = x - k * kHalfPiHi;  // exact (Sterbenz)
    const double m = k * kHalfPiMid;
    const double hi = w - m;  // hi + err == w - m exactly (two-sum)
    const double back = hi - w;
    const double err = (w - (hi - back)) + (-m - back);
    const double lo = err - k * kHalfPiLo;
    const double r = hi + lo;
    return {r, (hi - r) + lo, BitCast<std::uint64_t>(shifted)};
}

// Minimax kernels on [-pi/4, pi/4] with the tail y folded in (the classic fdlibm ones).
inline double SinKernel(double r, double y) {
    const double z = r * r;
    const double v = z * r;
    const double sp =
        0x1.111111110f8a6p-7 + z * (-0x1.a01a019c161d5p-13 +
                                    z * (0x1.71de357b1fe7dp-19 +
                                         z * (-0x1.ae5e68a2b9cebp-26 + z * 0x1.5d93a5acfd57cp-33)));
    return r - ((z * (0.5 * y - v * sp) - y) - v * -0x1.5555555555549p-3);
}

inline double CosKernel(double r, double y) {
    const double z = r * r;
    const double cp =
        z * (0x1.555555555554cp-5 +
             z * (-0x1.6c16c16c15177p-10 +
                  z * (0x1.a01a019cb159p-16 +
                       z * (-0x1.27e4f809c52adp-22 +
                            z * (0x1.1ee9ebdb4b1c4p-29 + z * -0x1.8fae9be8838d4p-37)))));
    const double hz = 0.5 * z;
    const double one_minus = 1.0 - hz;
    return one_minus + (((1.0 - one_minus) - hz) + (z * cp - r * y));
}

// sin(x + quarter_turns pi/2): sin r, cos r, -sin r, -cos r by quadrant, chosen by bit masks
// rather than branches so that the sine's loop vectorises.
inline double SinQuarterTurns(double x, std::uint64_t quarter_turns) {
    const HalfPiReduced red = ReduceHalfPi(x);
    const std::uint64_t quadrant = red.quadrant + quarter_turns;
    const std::uint64_t odd = 0 - (quadrant & 1);
    const std::uint64_t chosen = (BitCast<std::uint64_t>(CosKernel(red.r, red.y)) & odd) |
                                 (BitCast<std::uint64_t>(SinKernel(red.r, red.y)) & ~odd);
    return BitCast<double>(chosen ^ ((quadrant & 2) << 62));
}

}  // namespace trig_detail

// sin x for |x| < 10^5.
inline double Sin(double x) {
    return trig_detail::SinQuarterTurns(x, 0);
}

// cos x for |x| < 10^5.
inline double Cos(double x) {
    return trig_detail::SinQuarterTurns(x, 1);
}

// arctan x in [-pi/2, pi/2] for every double x (NaN gives NaN).
double Atan(double x);

}  // namespace kurvolant
