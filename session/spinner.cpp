#include "session/spinner.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kurvolant {

namespace {

// The value of a plain decimal integer (optional sign, ASCII digits only), saturated far outside
// the int range so that huge numbers still clamp to the right end; nothing for any other text.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min(value * 10 + (c - '0'), kSaturation);
    }
    return negative ? -value : value;
}

}  // namespace

int SpinTarget(std::string_view text, int position, int steps, FieldRange range) {
    const int hi = std::max(range.lo, range.hi);
    std::int64_t start = position;
    if (const auto typed = ParseDecimal(text)) start = *typed;
    start = std::clamp<std::int64_t>(start, range.lo, hi);
    return static_cast<int>(std::clamp<std::int64_t>(start + steps, range.lo, hi));
}

}  // namespace kurvolant
