#pragma once
// The marker letters' masks as constant tables, generated at build time from the pinned font
// (render/bake_letters.cpp writes draw/baked_letter_masks.cpp). Read through BakedLetters.

#include <cstdint>
#include <span>

namespace kurvolant {

// The letters and pixel sizes baked: every size that scales 0.25 to 4 give the canvas's 11-pixel
// font (11 * scale rounded half up). Sizes from kScaleOneBakedPixelSize up serve scales 1 to 4.
inline constexpr char kBakedLetterSet[] = "FMP";
inline constexpr int kMinBakedPixelSize = 3;
inline constexpr int kScaleOneBakedPixelSize = 11;
inline constexpr int kMaxBakedPixelSize = 44;
// The pinned font's ascent at the surface font's 11 pixels: how far a letter's baseline lies
// below the top of its cell, for output that places letters by their baseline (the SVG).
inline constexpr int kBakedLetterAscent = 10;

// A run of set pixels in one row, relative to the text cell's top-left corner; x0..x1 inclusive.
struct BakedRun {
    std::int16_t y, x0, x1;
};

// One letter at one pixel size: its text cell, the rectangle of cell and pixels, and its runs
// (run_count of them from first_run in the run table).
struct BakedGlyph {
    char letter;
    std::int16_t pixel_size;
    std::int16_t advance, height;
    std::int16_t extent_x, extent_y, extent_width, extent_height;
    std::int32_t first_run, run_count;
};

// The sizes from kScaleOneBakedPixelSize up by letter, then pixel size; then the smaller sizes
// the same way, so that the entries of scales 1 to 4 keep their places whatever sizes follow.
std::span<const BakedGlyph> BakedGlyphTable();
std::span<const BakedRun> BakedRunTable();

}  // namespace kurvolant
