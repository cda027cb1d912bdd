#pragma once
// A sine of our own for the arc-length quadrature: plain double arithmetic, no library call and no
// table, so that a loop of it vectorises and gives the same bits with or without vector units.

#include <bit>
#include <cstdint>

namespace kurvolant {

// sin x for |x| < 10^5, within about an ulp of the exact sine (the quadrature needs |x| < 50).
inline double QuadratureSine(double x) {
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kRoundShift = 0x1.8p52;  // adding it rounds to an integer, ties to even
    // pi/2 in three parts; the first two have 33 bits, so k times each is exact for our k.
    constexpr double kHalfPiHi = 0x1.921fb544p0;
    constexpr double kHalfPiMid = 0x1.0b4611a6p-34;
    constexpr double kHalfPiLo = 0x1.3198a2e037073p-69;

    // x = k pi/2 + r with |r| <= pi/4; the low bits of the shifted sum are k's.
    const double shifted = x * kTwoOverPi + kRoundShift;
    const double k = shifted - kRoundShift;
    const std::uint64_t quadrant = std::bit_cast<std::uint64_t>(shifted);
    const double w = x - k * kHalfPiHi;  // exact (Sterbenz)
    const double m = k * kHalfPiMid;
    const double hi = w - m;  // hi + err == w - m exactly (two-sum)
    const double back = hi - w;
    const double err = (w - (hi - back)) + (-m - back);
    const double lo = err - k * kHalfPiLo;
    const double r = hi + lo;  // r + y: the reduced argument to about 2^-100
    const double y = (hi - r) + lo;

    // Minimax kernels on [-pi/4, pi/4] with the tail y folded in (the classic fdlibm ones).
    const double z = r * r;
    const double v = z * r;
    const double sp =
        0x1.111111110f8a6p-7 + z * (-0x1.a01a019c161d5p-13 +
                                    z * (0x1.71de357b1fe7dp-19 +
                                         z * (-0x1.ae5e68a2b9cebp-26 + z * 0x1.5d93a5acfd57cp-33)));
    const double sin_r = r - ((z * (0.5 * y - v * sp) - y) - v * -0x1.5555555555549p-3);
    const double cp =
        z * (0x1.555555555554cp-5 +
             z * (-0x1.6c16c16c15177p-10 +
                  z * (0x1.a01a019cb159p-16 +
                       z * (-0x1.27e4f809c52adp-22 +
                            z * (0x1.1ee9ebdb4b1c4p-29 + z * -0x1.8fae9be8838d4p-37)))));
    const double hz = 0.5 * z;
    const double one_minus = 1.0 - hz;
    const double cos_r = one_minus + (((1.0 - one_minus) - hz) + (z * cp - r * y));

    // sin x = sin r, cos r, -sin r, -cos r by quadrant; chosen by bit masks, not branches.
    const std::uint64_t odd = 0 - (quadrant & 1);
    const std::uint64_t chosen =
        (std::bit_cast<std::uint64_t>(cos_r) & odd) | (std::bit_cast<std::uint64_t>(sin_r) & ~odd);
    return std::bit_cast<double>(chosen ^ ((quadrant & 2) << 62));
}

}  // namespace kurvolant
