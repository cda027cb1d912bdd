/*
 * Looks a letter up in the baked tables once per size and keeps the unpacked mask, so the returned
 * references stay valid as long as the object lives.
 */
#include "draw/baked_letters.h"

#include <algorithm>
#include <cstring>

namespace kurvolant {

namespace {

GlyphMask Unpack(const BakedGlyph& g) {
    GlyphMask mask;
    mask.advance = g.advance;
    mask.height = g.height;
    mask.extent = {g.extent_x, g.extent_y, g.extent_width, g.extent_height};
    const auto runs = BakedRunTable().subspan(static_cast<std::size_t>(g.first_run),
                                              static_cast<std::size_t>(g.run_count));
    mask.runs.reserve(runs.size());
    for (const BakedRun& r : runs) mask.runs.push_back({r.y, r.x0, r.x1});
    return mask;
}

}  // namespace

const GlyphMask& BakedLetters::Get(char letter, int pixel_size) {
    // strchr also matches the set's terminating zero, which would index past the last letter's
    // slots.
    const char* found = letter ? std::strchr(kBakedLetterSet, letter) : nullptr;
    if (!found) return none_;
    const int size = std::clamp(pixel_size, kMinBakedPixelSize, kMaxBakedPixelSize);
    // Each letter has a block of 42 sizes: M at 11 pixels takes slot 1 * 42 + 11 - 3 = 50.
    std::optional<GlyphMask>& slot = masks_[static_cast<std::size_t>(
        (found - kBakedLetterSet) * kSizes + size - kMinBakedPixelSize)];
    if (!slot) {
        const auto table = BakedGlyphTable();
        const auto g = std::find_if(table.begin(), table.end(), [&](const BakedGlyph& b) {
            return b.letter == letter && b.pixel_size == size;
        });
        // A missing entry is kept as an empty mask, so the search is not repeated.
        slot = g == table.end() ? GlyphMask{} : Unpack(*g);
    }
    return *slot;
}

}  // namespace kurvolant
