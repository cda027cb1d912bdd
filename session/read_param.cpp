#include "session/read_param.h"

#include <cstddef>
#include <cstdint>

namespace kurvolant {

namespace {

// Beyond these another digit may no longer fit the 32 bits, so the conversion gives up.
constexpr std::uint32_t kDecimalLimit = 214748364;
constexpr std::uint32_t kHexLimit = 0x0FFFFFFF;

int DigitValue(char c, std::uint32_t base) {
    int d = -1;
    if (c >= '0' && c <= '9') {
        d = c - '0';
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
    }
    return d;
}

// The wrapped conversion; a fault stops it and keeps the magnitude read so far.
std::int32_t Convert(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    std::uint32_t base = 10;
    bool negative = false;
    if (i < text.size()) {
        const char c = text[i];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            i += 1;
        } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            base = 16;
            i += 2;
        } else if (c == '-' || c == '+') {
            negative = c == '-';
            i += 1;
        }
    }

    const std::uint32_t limit = base == 16 ? kHexLimit : kDecimalLimit;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0 || value > limit) return static_cast<std::int32_t>(value);
        value = value * base + static_cast<std::uint32_t>(d);
    }
    if (negative) value = 0u - value;
    // Modular since C++20, so a wrapped value reads as the negative number it stands for.
    return static_cast<std::int32_t>(value);
}

}  // namespace

int ReadParam(std::string_view text, int lo, int hi) {
    int v = Convert(text);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

}  // namespace kurvolant
