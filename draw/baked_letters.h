#pragma once
// The marker letters from masks baked into the program from one pinned font (DejaVu Sans), so
// that every machine and platform draws the same pixels whatever fonts it has installed.

#include <array>
#include <optional>

#include "draw/baked_letter_table.h"
#include "draw/letters.h"

namespace kurvolant {

class BakedLetters final : public Letters {
public:
    // Letters M, F and P at pixel sizes 3 to 44; another size gets the nearest of those, another
    // letter an empty mask (nothing drawn). Masks are unpacked on first use.
    const GlyphMask& Get(char letter, int pixel_size) override;

private:
    static constexpr int kSizes = kMaxBakedPixelSize - kMinBakedPixelSize + 1;
    static constexpr int kLetterCount = sizeof kBakedLetterSet - 1;

    std::array<std::optional<GlyphMask>, kLetterCount * kSizes> masks_;
    GlyphMask none_;
};

}  // namespace kurvolant
