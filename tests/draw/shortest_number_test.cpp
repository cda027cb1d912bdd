// Numbers in the SVG must read the same on every platform, also where the C++ library lacks
// floating-point to_chars and ShortestNumber stands in for it.

#include "draw/shortest_number.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <version>

namespace kurvolant {
namespace {

TEST(ShortestNumber, WritesWhatToCharsWrites) {
    // What std::to_chars gives for them: fixed unless scientific is shorter, fixed on a tie.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {120.0, "120"},
        {70.0, "70"},
        {480.5, "480.5"},
        {-3.25, "-3.25"},
        {0.5, "0.5"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {1e7, "1e+07"},
        {1234567.0, "1234567"},
        {1e21, "1e+21"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortestNumber(c.v), c.text) << c.text;
}

#if defined(__cpp_lib_to_chars)
// Against the library itself, over numbers of every size and the kind the SVG writes.
TEST(ShortestNumber, AgreesWithToCharsOverManyNumbers) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
    for (int i = 0; i < 200000; ++i) {
        double v;
        if (i % 2 == 0) {
            v = coordinate(random);
        } else {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v)) continue;
        }
        std::array<char, 40> buf{};
        const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
        ASSERT_EQ(ShortestNumber(v), std::string(buf.data(), end)) << i;
    }
}
#endif

}  // namespace
}  // namespace kurvolant
