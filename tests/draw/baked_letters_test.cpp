// BakedLetters serves the baked table: every letter and size as baked, the nearest baked size
// for others, nothing for letters that were not baked. (tests/render/ compares the table with Qt.)

#include "draw/baked_letters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kurvolant {
namespace {

bool SameRuns(const GlyphMask& mask, const BakedGlyph& g) {
    const auto runs = BakedRunTable().subspan(static_cast<std::size_t>(g.first_run),
                                              static_cast<std::size_t>(g.run_count));
    return std::equal(mask.runs.begin(), mask.runs.end(), runs.begin(), runs.end(),
                      [](const GlyphMask::Run& m, const BakedRun& b) {
                          return m.y == b.y && m.x0 == b.x0 && m.x1 == b.x1;
                      });
}

const BakedGlyph* Entry(char letter, int size) {
    for (const BakedGlyph& g : BakedGlyphTable())
        if (g.letter == letter && g.pixel_size == size) return &g;
    return nullptr;
}

TEST(BakedLettersTest, EveryLetterAndSizeAsBakedAndTheNearestBeyond) {
    BakedLetters letters;
    for (const char* letter = kBakedLetterSet; *letter; ++letter) {
        // Sizes below and above the table are asked for as a scale below 0.25 or above 4 gives
        // them.
        for (int size : {1, 2, 3, 4, 10, 11, 12, 27, 43, 44, 45, 300}) {
            SCOPED_TRACE(::testing::Message() << *letter << " at " << size);
            const BakedGlyph* g = Entry(*letter, std::clamp(size, 3, 44));
            ASSERT_NE(g, nullptr);
            const GlyphMask& mask = letters.Get(*letter, size);
            EXPECT_EQ(mask.advance, g->advance);
            EXPECT_EQ(mask.height, g->height);
            EXPECT_EQ(mask.extent,
                      (Rect{g->extent_x, g->extent_y, g->extent_width, g->extent_height}));
            EXPECT_FALSE(mask.runs.empty());
            EXPECT_TRUE(SameRuns(mask, *g));
            // Asked again, the same mask.
            EXPECT_EQ(&letters.Get(*letter, size), &mask);
        }
    }
    // Larger sizes draw larger letters: the table is not one size repeated.
    EXPECT_LT(letters.Get('M', 3).extent.height, letters.Get('M', 11).extent.height);
    EXPECT_LT(letters.Get('M', 11).extent.height, letters.Get('M', 44).extent.height);
}

TEST(BakedLettersTest, LettersNotBakedDrawNothing) {
    BakedLetters letters;
    for (char other : {'A', 'm', ' ', '\0'}) {
        const GlyphMask& none = letters.Get(other, 11);
        EXPECT_TRUE(none.runs.empty()) << int{other};
        EXPECT_EQ(none.advance, 0);
    }
}

}  // namespace
}  // namespace kurvolant
