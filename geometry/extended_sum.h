#pragma once
// Sums as an x87-style extended unit forms them (64-bit significand), computed exactly in integer
// arithmetic so that every compiler and CPU gives the same double.

#include <cstdint>

namespace kurvolant {

// A constant held to a 64-bit significand: significand * 2^exponent, significand >= 2^63.
struct ExtendedConstant {
    std::uint64_t significand = 0;
    int exponent = 0;
};

// 0.025 rounded to a 64-bit significand: round(2^69 / 40) * 2^-69.
inline constexpr ExtendedConstant kExtended0025{0xCCCCCCCCCCCCCCCDu, -69};

// c + x, the exact sum rounded to a 64-bit significand and then to a double, ties to even both
// times. x must be finite and >= 0; an infinite x is returned as it is, a negative one gives NaN.
double AddExtended(ExtendedConstant c, double x);

}  // namespace kurvolant
