#pragma once
// Letters for tests without a font: each letter a hollow box as wide as 0.6 of the pixel size,
// its cell a little wider and taller, with a pixel reaching out of the cell to the left.

#include <map>
#include <utility>

#include "draw/letters.h"

namespace kurvolant {

class StubLetters : public Letters {
public:
    const GlyphMask& Get(char letter, int pixel_size) override {
        auto [it, made] = masks_.try_emplace({letter, pixel_size});
        if (!made) return it->second;
        GlyphMask& m = it->second;
        const int w = pixel_size * 3 / 5, h = pixel_size;
        m.advance = w + 2;
        m.height = h + 2;
        m.runs.push_back({1, -1, w});
        for (int y = 2; y < h; ++y) {
            m.runs.push_back({y, 0, 0});
            m.runs.push_back({y, w, w});
        }
        m.runs.push_back({h, 0, w});
        m.extent = Rect{-1, 0, m.advance + 1, m.height};
        ++made_;
        return m;
    }
    int Made() const { return made_; }

private:
    std::map<std::pair<char, int>, GlyphMask> masks_;
    int made_ = 0;
};

}  // namespace kurvolant
