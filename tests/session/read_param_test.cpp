#include "session/read_param.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace kurvolant {
namespace {

// The ranges of the ellipse's semi-axes a, b and of the traced point's distance d.
constexpr int kAxisLo = 25;
constexpr int kAxisHi = 160;
constexpr int kDistLo = 0;
constexpr int kDistHi = 160;

struct Case {
    std::string_view text;
    int raw;   // the conversion alone, over the whole int range
    int axis;  // clamped to the a/b range
    int dist;  // clamped to the d range
};

constexpr Case kCases[] = {
    // Empty or nothing but a prefix: zero.
    {"", 0, 25, 0},
    {"-", 0, 25, 0},
    {"0", 0, 25, 0},
    {"0x", 0, 25, 0},
    {"x", 0, 25, 0},
    {"$", 0, 25, 0},
    // Plain decimal, signs and leading blanks.
    {"80", 80, 80, 80},
    {"   80", 80, 80, 80},
    {"+12", 12, 25, 12},
    {"-30", -30, 25, 0},
    {"  -45", -45, 25, 0},
    {"500", 500, 160, 160},
    {"012", 12, 25, 12},
    // A fault keeps the digits read so far and drops the sign.
    {"-30 ", 30, 30, 30},
    {"10 ", 10, 25, 10},
    {"12a", 12, 25, 12},
    {"-7x", 7, 25, 7},
    {"- 5", 0, 25, 0},
    {"\t5", 0, 25, 0},
    {"-$10", 0, 25, 0},
    {"+0x10", 0, 25, 0},
    {"00x5", 0, 25, 0},
    // Hexadecimal, every prefix, either case.
    {"$A0", 160, 160, 160},
    {"$a0", 160, 160, 160},
    {"x1f", 31, 31, 31},
    {"X10", 16, 25, 16},
    {"0x1F", 31, 31, 31},
    {"0X1f", 31, 31, 31},
    {"$1G", 1, 25, 1},
    {"0xg", 0, 25, 0},
    // 32-bit wrap of decimal texts.
    {"2147483647", INT_MAX, 160, 160},
    {"2147483648", INT_MIN, 25, 0},
    {"2147483649", INT_MIN + 1, 25, 0},
    {"-2147483648", INT_MIN, 25, 0},
    {"-2147483649", INT_MAX, 160, 160},
    // Past 214748364 the next digit is refused.
    {"2147483650", 214748365, 160, 160},
    {"4294967295", 429496729, 160, 160},
    {"12345678901", 1234567890, 160, 160},
    {"-12345678901", 1234567890, 160, 160},
    // Hexadecimal wraps too; past $0FFFFFFF the next digit is refused.
    {"$7fffffff", INT_MAX, 160, 160},
    {"$80000000", INT_MIN, 25, 0},
    {"$FFFFFFFF", -1, 25, 0},
    {"$0FFFFFFFF", -1, 25, 0},
    {"$100000000", 0x10000000, 160, 160},
    // Non-ASCII bytes are not digits.
    {"１２", 0, 25, 0},
    {"ä5", 0, 25, 0},
    {"5ä", 5, 25, 5},
};

TEST(ReadParam, ConvertsAndClamps) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << '"');
        EXPECT_EQ(ReadParam(c.text, INT_MIN, INT_MAX), c.raw);
        EXPECT_EQ(ReadParam(c.text, kAxisLo, kAxisHi), c.axis);
        EXPECT_EQ(ReadParam(c.text, kDistLo, kDistHi), c.dist);
    }
}

TEST(ReadParam, RaisesBeforeLoweringSoAnEmptyRangeGivesHi) {
    for (std::string_view text : {"-5", "5", "100", "500"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadParam(text, 160, 25), 25);
    }
    EXPECT_EQ(ReadParam("100", 40, 40), 40);
}

}  // namespace
}  // namespace kurvolant
