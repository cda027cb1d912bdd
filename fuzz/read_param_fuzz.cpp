// Differential fuzz target: ReadParam against a deliberately plain model of the same conversion.
// Input: 8 bytes giving two int32 bounds (when present), then the text.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "session/read_param.h"

namespace {

constexpr std::int64_t kTwo32 = std::int64_t{1} << 32;
constexpr std::int64_t kTwo31 = std::int64_t{1} << 31;

// Reduces v modulo 2^32 into the int32 range, spelled out rather than left to a cast.
std::int32_t Wrap(std::int64_t v) {
    v %= kTwo32;
    if (v < 0) v += kTwo32;
    if (v >= kTwo31) v -= kTwo32;
    return static_cast<std::int32_t>(v);
}

// Value of c as a digit of base, or -1.
int Digit(unsigned char c, int base) {
    constexpr std::string_view kUpper = "0123456789ABCDEF";
    constexpr std::string_view kLower = "0123456789abcdef";
    const std::string_view digits = kUpper.substr(0, static_cast<std::size_t>(base));
    const std::string_view lower = kLower.substr(0, static_cast<std::size_t>(base));
    std::size_t at = digits.find(static_cast<char>(c));
    if (at == std::string_view::npos) at = lower.find(static_cast<char>(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// One byte at a time through explicit states; a fault returns the magnitude read so far.
std::int32_t ModelConvert(std::string_view text) {
    enum class State { kBlanks, kZero, kDecimal, kHex };
    State state = State::kBlanks;
    std::int64_t value = 0;
    bool negative = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (state) {
            case State::kBlanks:
                if (c == ' ') break;
                if (c == '$' || c == 'x' || c == 'X') {
                    state = State::kHex;
                } else if (c == '0') {
                    state = State::kZero;  // "0x" or an ordinary leading zero
                } else if (c == '-' || c == '+') {
                    negative = c == '-';
                    state = State::kDecimal;
                } else if (Digit(c, 10) >= 0) {
                    value = Digit(c, 10);
                    state = State::kDecimal;
                } else {
                    return Wrap(value);
                }
                break;
            case State::kZero:
                if (c == 'x' || c == 'X') {
                    state = State::kHex;
                } else if (Digit(c, 10) >= 0) {
                    value = Digit(c, 10);
                    state = State::kDecimal;
                } else {
                    return Wrap(value);
                }
                break;
            case State::kDecimal:
                if (Digit(c, 10) < 0 || value > 214748364) return Wrap(value);
                value = value * 10 + Digit(c, 10);
                break;
            case State::kHex:
                if (Digit(c, 16) < 0 || value > 0x0FFFFFFF) return Wrap(value);
                value = value * 16 + Digit(c, 16);
                break;
        }
    }
    return Wrap(negative ? -value : value);
}

std::int32_t ModelClamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t lo = INT_MIN;
    std::int32_t hi = INT_MAX;
    if (size >= 8) {
        std::memcpy(&lo, data, 4);
        std::memcpy(&hi, data + 4, 4);
        if (lo > hi) std::swap(lo, hi);
        data += 8;
        size -= 8;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t model = ModelConvert(text);

    Check(kurvolant::ReadParam(text, INT_MIN, INT_MAX) == model);

    const int r = kurvolant::ReadParam(text, lo, hi);
    Check(lo <= r && r <= hi);
    Check(r == ModelClamp(model, lo, hi));

    // The bounds the other way round: raised first, then lowered, so hi wins.
    Check(kurvolant::ReadParam(text, hi, lo) == ModelClamp(model, hi, lo));
    return 0;
}
