#pragma once
// Where the marker letters' pixels come from: one mask per letter and pixel size, drawn
// without antialiasing. The drawing core asks; the platform or a baked table answers.

#include "draw/glyph_mask.h"

namespace kurvolant {

class Letters {
public:
    virtual ~Letters() = default;
    // The mask of letter at the font's pixel size as drawn (11 at scale 1). The reference stays
    // valid as long as this object.
    virtual const GlyphMask& Get(char letter, int pixel_size) = 0;
};

}  // namespace kurvolant
