#pragma once
// Sine, cosine and arctangent to about 100 bits in double-double arithmetic, as the reference the
// core's own functions are measured against: no library function and no long double, so the
// reference is the same on every target. Needs -ffp-contract=off (the error-free sums and
// products rely on each operation being rounded on its own).

#include <cmath>
#include <cstdint>

namespace kurvolant::reference {

// hi + lo with |lo| <= half an ulp of hi.
struct DD {
    double hi = 0.0;
    double lo = 0.0;
};

inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

inline DD FastTwoSum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly (Dekker: each factor split into two halves of 26 bits).
inline DD TwoProd(double a, double b) {
    const auto split = [](double v) {
        const double c = 0x1.0000002p27 * v;
        const double high = c - (c - v);
        return DD{high, v - high};
    };
    const double p = a * b;
    const DD sa = split(a);
    const DD sb = split(b);
    return {p, ((sa.hi * sb.hi - p) + sa.hi * sb.lo + sa.lo * sb.hi) + sa.lo * sb.lo};
}

inline DD operator-(DD a) {
    return {-a.hi, -a.lo};
}

inline DD operator+(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(s.hi, s.lo + t.lo);
}

inline DD operator-(DD a, DD b) {
    return a + -b;
}

inline DD operator*(DD a, DD b) {
    const DD p = TwoProd(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DD operator/(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    const DD r1 = a - b * DD{q1, 0.0};
    const double q2 = r1.hi / b.hi;
    const DD r2 = r1 - b * DD{q2, 0.0};
    const double q3 = r2.hi / b.hi;
    return FastTwoSum(q1, q2) + DD{q3, 0.0};
}

// One Newton step from the double square root (exact in IEEE) doubles its bits.
inline DD Sqrt(DD a) {
    const double s = std::sqrt(a.hi);
    const DD rest = a - TwoProd(s, s);
    return FastTwoSum(s, rest.hi / (2.0 * s));
}

// pi/2 in three doubles, about 160 bits.
inline constexpr double kHalfPi1 = 0x1.921fb54442d18p0;
inline constexpr double kHalfPi2 = 0x1.1a62633145c07p-54;
inline constexpr double kHalfPi3 = -0x1.f1976b7ed8fbcp-110;

inline DD HalfPi() {
    return DD{kHalfPi1, kHalfPi2} + DD{kHalfPi3, 0.0};
}

namespace detail {

struct Reduced {
    DD r;             // x - k pi/2, |r| <= about pi/4
    std::uint64_t k;  // k modulo 2^64; its low two bits give the quadrant
};

inline Reduced ReduceHalfPi(DD x) {
    constexpr double kShift = 0x1.8p52;
    const double k = (x.hi * 0x1.45f306dc9c883p-1 + kShift) - kShift;
    // Each product exact, each sum to 106 bits of its result: the cancellation near a multiple
    // of pi/2 happens in the first, exact step.
    const DD r = ((x - TwoProd(k, kHalfPi1)) - TwoProd(k, kHalfPi2)) - DD{k * kHalfPi3, 0.0};
    return {r, static_cast<std::uint64_t>(static_cast<std::int64_t>(k))};
}

inline DD SinSeries(DD r) {
    const DD r2 = r * r;
    DD term = r;
    DD sum = r;
    for (int n = 1; n <= 16; ++n) {
        term = term * r2 / DD{-static_cast<double>((2 * n) * (2 * n + 1)), 0.0};
        sum = sum + term;
    }
    return sum;
}

inline DD CosSeries(DD r) {
    const DD r2 = r * r;
    DD term{1.0, 0.0};
    DD sum{1.0, 0.0};
    for (int n = 1; n <= 16; ++n) {
        term = term * r2 / DD{-static_cast<double>((2 * n - 1) * (2 * n)), 0.0};
        sum = sum + term;
    }
    return sum;
}

inline DD SinQuarterTurns(DD x, std::uint64_t turns) {
    const Reduced red = ReduceHalfPi(x);
    switch ((red.k + turns) & 3) {
        case 0:
            return SinSeries(red.r);
        case 1:
            return CosSeries(red.r);
        case 2:
            return -SinSeries(red.r);
        default:
            return -CosSeries(red.r);
    }
}

}  // namespace detail

inline DD Sin(DD x) {
    return detail::SinQuarterTurns(x, 0);
}

inline DD Cos(DD x) {
    return detail::SinQuarterTurns(x, 1);
}

// arctan x: beyond 1 through pi/2 - arctan(1/x); then four halvings, arctan u =
// 2 arctan(u / (1 + sqrt(1 + u^2))), bring |u| below 0.05, where the Taylor series converges fast.
inline DD Atan(double x) {
    const bool negative = x < 0.0;
    DD u{negative ? -x : x, 0.0};
    const bool inverted = u.hi > 1.0;
    const DD one{1.0, 0.0};
    if (inverted) u = one / u;
    for (int i = 0; i < 4; ++i) u = u / (one + Sqrt(one + u * u));
    const DD u2 = u * u;
    DD power = u;
    DD sum = u;
    for (int n = 1; n <= 20; ++n) {
        power = -(power * u2);
        sum = sum + power / DD{static_cast<double>(2 * n + 1), 0.0};
    }
    DD result{16.0 * sum.hi, 16.0 * sum.lo};
    if (inverted) result = HalfPi() - result;
    return negative ? -result : result;
}

}  // namespace kurvolant::reference
