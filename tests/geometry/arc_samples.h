#pragma once
// Random shapes and roll parameters over the whole range, the i-th always the same on every
// target (a counter through SplitMix64, no library distribution), so that a long check can be cut
// into slices that run side by side.

#include <cstdint>

namespace kurvolant {

struct ArcSample {
    int a, b;
    double t;
};

inline std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15u;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

// a, b in 25..160; t in [0, 46), beyond the largest a run reaches (about 43, a circle of radius
// 25), every eighth in [0, 2.5), where panels are wider than t/2500 and the last chunk is short.
inline ArcSample ArcSampleAt(std::uint64_t seed, std::uint64_t i) {
    const std::uint64_t ra = SplitMix64(seed ^ SplitMix64(i));
    const std::uint64_t rb = SplitMix64(ra);
    const std::uint64_t rt = SplitMix64(rb);
    const double unit = static_cast<double>(rt >> 11) * 0x1p-53;  // [0, 1) from 53 bits
    const double t_end = (rt & 7) == 0 ? 2.5 : 46.0;
    return {25 + static_cast<int>(ra % 136), 25 + static_cast<int>(rb % 136), unit * t_end};
}

}  // namespace kurvolant
