#pragma once
// The animation's pace: how much wall time lies between two ticks. Every tick still advances t by
// 0.025, so the frame after N ticks is the same at every pace; only the clock differs.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kurvolant {

// 1, 0.5 and 0.25 of the normal pace: a tick every 10, 20 or 40 ms.
enum class Pace { kFull, kHalf, kQuarter };

inline constexpr Pace kPaces[] = {Pace::kFull, Pace::kHalf, Pace::kQuarter};

// The wall time between two ticks.
constexpr std::int64_t PaceTickNs(Pace pace) {
    return pace == Pace::kFull ? 10'000'000 : pace == Pace::kHalf ? 20'000'000 : 40'000'000;
}
// How many ticks of the normal pace one tick of this pace lasts: 1, 2 or 4.
constexpr int PaceStretch(Pace pace) {
    return pace == Pace::kFull ? 1 : pace == Pace::kHalf ? 2 : 4;
}
// The pace's factor as the command line, the page's address and the scripts write it: "1",
// "0.5", "0.25".
constexpr std::string_view PaceWord(Pace pace) {
    return pace == Pace::kFull ? "1" : pace == Pace::kHalf ? "0.5" : "0.25";
}
// The pace a word names ("1", "0.5", "0.25"); nothing for any other text.
constexpr std::optional<Pace> PaceNamed(std::string_view word) {
    for (const Pace p : kPaces)
        if (PaceWord(p) == word) return p;
    return std::nullopt;
}

}  // namespace kurvolant
