#pragma once
// The pixels of a rasterised text, as runs of set pixels relative to its text cell.

#include <vector>

#include "draw/pixel_image.h"

namespace kurvolant {

// The pixels of one text, relative to the top-left corner of its text cell.
struct GlyphMask {
    struct Run {
        int y, x0, x1;  // x0..x1 inclusive
    };
    int advance = 0;  // width of the text cell
    int height = 0;   // height of the text cell
    Rect extent;      // the cell and every pixel set, which may lie outside it
    std::vector<Run> runs;
};

}  // namespace kurvolant
