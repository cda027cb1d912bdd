#include "draw/shortest_number.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kurvolant {

std::string ShortestNumber(double v) {
    // The fewest significant digits that read back, correctly rounded by printf's %e ...
    std::array<char, 40> buf{};
    int digits = 1;
    for (;; ++digits) {
        std::snprintf(buf.data(), buf.size(), "%.*e", digits - 1, v);
        if (digits >= 17 || std::strtod(buf.data(), nullptr) == v) break;
    }
    // ... split into sign, digits and exponent ("-d.ddde+XX").
    const std::string e_form = buf.data();
    const bool negative = e_form[0] == '-';
    const std::size_t e_pos = e_form.find('e');
    std::string mantissa = e_form.substr(negative ? 1 : 0, e_pos - (negative ? 1 : 0));
    std::string significand;
    for (const char c : mantissa) {
        if (c != '.') significand += c;
    }
    const int exponent = std::atoi(e_form.c_str() + e_pos + 1);
    const std::string sign = negative ? "-" : "";

    // The same digits written out without an exponent.
    std::string fixed;
    const int n = int(significand.size());
    if (exponent >= n - 1) {
        // A whole number: its exact digits, as to_chars writes them (same length as the padded
        // significand).
        std::array<char, 330> whole{};
        std::snprintf(whole.data(), whole.size(), "%.0f", negative ? -v : v);
        fixed = whole.data();
    } else if (exponent >= 0) {
        fixed = significand.substr(0, std::size_t(exponent + 1)) + "." +
                significand.substr(std::size_t(exponent + 1));
    } else {
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + significand;
    }
    const std::string scientific = e_form.substr(negative ? 1 : 0);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace kurvolant
