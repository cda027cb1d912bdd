#include "geometry/extended_sum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kurvolant {

namespace {

__extension__ using U128 = unsigned __int128;

// The value significand * 2^exponent.
struct Scaled {
    U128 significand = 0;
    int exponent = 0;
};

int BitWidth(U128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(v));
}

// Rounds to `bits` significant bits, ties to even. A carry may leave 2^bits, which is exact.
Scaled RoundToBits(Scaled v, int bits) {
    const int drop = BitWidth(v.significand) - bits;
    if (drop <= 0) return v;
    U128 kept = v.significand >> drop;
    const U128 rest = v.significand & ((U128{1} << drop) - 1);
    const U128 half = U128{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    return {kept, v.exponent + drop};
}

// v as a multiple of 2^e: shifted up exactly (the caller keeps that shift below 64), or shifted
// down with every lost bit folded into the lowest kept one. The folded value lies strictly between
// the same two even integers as the exact one, and every rounding boundary of the sum lies on an
// even integer far above, so both roundings decide as for the exact sum.
U128 AtExponent(Scaled v, int e) {
    if (e <= v.exponent) return v.significand << (v.exponent - e);
    const int down = e - v.exponent;
    if (down >= 128) return v.significand != 0 ? 1 : 0;
    const U128 kept = v.significand >> down;
    const bool lost = (kept << down) != v.significand;
    return kept | (lost ? 1 : 0);
}

}  // namespace

double AddExtended(ExtendedConstant c, double x) {
    if (std::isinf(x)) return x;
    if (!(x >= 0.0)) return std::numeric_limits<double>::quiet_NaN();

    Scaled sum{c.significand, c.exponent};
    if (x != 0.0) {
        int top = 0;
        const double fraction = std::frexp(x, &top);  // in [0.5, 1): 53 bits after scaling
        const Scaled sx{static_cast<U128>(std::ldexp(fraction, 53)), top - 53};
        // Both significands have at most 64 bits; a common exponent at most 63 below the larger
        // of the two keeps the sum inside 128 bits.
        const int e =
            std::max(std::min(sum.exponent, sx.exponent), std::max(sum.exponent, sx.exponent) - 63);
        sum = {AtExponent(sum, e) + AtExponent(sx, e), e};
    }

    const Scaled twice = RoundToBits(RoundToBits(sum, 64), 53);
    return std::ldexp(static_cast<double>(twice.significand), twice.exponent);
}

}  // namespace kurvolant
